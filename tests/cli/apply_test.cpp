// Presets through the whole program on an in-memory file system: show --ini
// of one executable applied to another, of either build, and the presets
// that apply refuses.

#include <gtest/gtest.h>

#include <random>

#include "cli/preset.h"
#include "cli/program.h"
#include "core/executable/conversions.h"
#include "core/executable/game_builds.h"
#include "core/executable/value_rules.h"
#include "core/map/map_data_reader.h"
#include "tests/cli/in_process.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/synthetic_executable.h"

namespace quelltide {
namespace {

using testing::FakeFileSystem;
using testing::GameFile;
using testing::InProcessRun;
using testing::runInProcess;

// The text of each field of an executable file, in the layout of its size.
std::map<int, std::string> textsOf(const GameFile& file) {
    const Layout layout = requireLayout(file.size());
    std::map<int, std::string> texts;
    for (const Field& field : kFields)
        texts[field.number] = displayText(field, file.read(field.offset(layout), field.readWidth));
    return texts;
}

// A synthetic executable of the build with random texts in its slots, or
// with `takeable` only texts that the game can take, and level files named
// in the game's folder (where there are none), so that the map's count is
// complete and nothing.
GameFile withRandomSlots(const GameBuild& build, std::mt19937& random, bool takeable = false) {
    GameFile file = testing::makeSyntheticExecutable(build, static_cast<std::uint32_t>(random()));
    for (const Field& field : kFields) {
        Bytes bytes(field.readWidth);
        for (std::uint8_t& byte : bytes)
            byte = static_cast<std::uint8_t>(random());
        if (field.kind == FieldKind::Name) {
            if (takeable && (field.number == kDefaultDatField || field.number == kGta3DatField))
                for (std::uint8_t& byte : bytes)
                    byte = static_cast<std::uint8_t>('A' + random() % 26);
            // Names of any length: a zero byte ends one early.
            bytes[random() % (takeable ? field.writeWidth : bytes.size())] = 0;
        } else if (takeable) {
            const auto value = static_cast<std::uint32_t>(19 + random() % 109); // every pool, every byte
            bytes = saveBytes(field, std::to_string(value));
        }
        file.write(field.offset(build.layout), bytes);
    }
    return file;
}

// For any two executables A and B, of either build, show --ini A then apply
// B - gives each field of B the text that A shows, as Save writes it into B's
// slot: the same text wherever it fits. Without --force the whole preset is
// refused where the game cannot take a text, and B stays as it was.
TEST(CliApply, ShowIniOfOneExecutableAppliedToAnotherGivesItTheSameTexts) {
    std::mt19937 random(1251);
    for (int round = 0; round < 60; ++round) {
        const GameBuild& buildA = kGameBuilds[random() % kGameBuilds.size()];
        const GameBuild& buildB = kGameBuilds[random() % kGameBuilds.size()];
        SCOPED_TRACE(std::string(buildA.name) + " onto " + std::string(buildB.name) + ", round " +
                     std::to_string(round));
        FakeFileSystem fileSystem;
        fileSystem.logCalls = false;
        fileSystem.files["a/gta3.exe"] = withRandomSlots(buildA, random, round % 2 == 0);
        const GameFile b = withRandomSlots(buildB, random);
        fileSystem.files["b/gta3.exe"] = b;
        const std::map<int, std::string> textsOfA = textsOf(fileSystem.files["a/gta3.exe"]);

        const InProcessRun shown = runInProcess(fileSystem, {"show", "--ini", "a"});
        ASSERT_EQ(shown.status, 0) << shown.err;

        bool gameTakesAll = true;
        GameFile expected = b;
        for (const Field& field : kFields) {
            const std::string& text = textsOfA.at(field.number);
            gameTakesAll = gameTakesAll && !valueProblem(field, text);
            saveFieldText(expected, buildB.layout, field, text);
        }
        EXPECT_EQ(gameTakesAll, round % 2 == 0) << "the rounds try both";
        const InProcessRun careful = runInProcess(fileSystem, {"apply", "b", "-"}, shown.out);
        EXPECT_EQ(careful.status, gameTakesAll ? 0 : 1) << careful.err;
        EXPECT_EQ(fileSystem.files["b/gta3.exe"], gameTakesAll ? expected : b);

        const InProcessRun forced = runInProcess(fileSystem, {"apply", "--force", "b", "-"}, shown.out);
        EXPECT_EQ(forced.status, 0) << forced.err;
        ASSERT_EQ(fileSystem.files["b/gta3.exe"], expected);
        const std::map<int, std::string> textsOfB = textsOf(fileSystem.files["b/gta3.exe"]);
        for (const Field& field : kFields) {
            const std::string& text = textsOfA.at(field.number);
            // A text fits when Save leaves a zero after it, or fills the whole slot that Open reads.
            const bool fits = text.size() < field.writeWidth || text.size() == field.readWidth;
            if (fits && field.kind == FieldKind::Name) {
                EXPECT_EQ(textsOfB.at(field.number), text) << field.number;
            }
        }
    }
}

TEST(CliApply, AMalformedPresetNamesItsLineAndWritesNothing) {
    const std::string good = "[limits]\npeds = 200\n[names]\nmain.scm = mymain.scm\n";
    const struct {
        std::string preset;
        std::string where; // the line, as the failure names it
        std::string what;
    } cases[] = {
        {good + "treatables = 2\n", ":5", "unknown field 'treatables'; did you mean 'treadables'?"},
        {good + "[limits]\npeds = 2\n", ":6", "'peds' is given more than once (first on line 2)"},
        {good + "vehicles = 2\n", ":5", "'vehicles' belongs under [limits], not [names]"},
        {good + "user.files = \"GTA3\n", ":5", "the quote is not closed"},
        {good + "user.files = \"\\n\"\n", ":5", "unknown escape \\n; a quoted value takes \\\\, \\\" and \\xHH"},
        {"peds = 0x\n" + good, ":1", "'0x' is not a valid integer value"},
        {good + "vehicles 5\n", ":5", "'vehicles 5' is neither a comment, a [section] nor key = value"},
        {"# nothing\n", "", "names no field"},
    };
    for (const bool fromStandardInput : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.preset + (fromStandardInput ? " from standard input" : " from a file"));
            FakeFileSystem fileSystem;
            const GameFile original = testing::makeSyntheticExecutable(kGameBuilds[1], 7);
            fileSystem.files["game/gta3.exe"] = original;
            fileSystem.files["mods/preset.ini"] = GameFile(Bytes(c.preset.begin(), c.preset.end()));
            const InProcessRun refused =
                fromStandardInput ? runInProcess(fileSystem, {"apply", "--force", "game", "-"}, c.preset)
                                  : runInProcess(fileSystem, {"apply", "--force", "game", "mods/preset.ini"});
            const std::string preset = fromStandardInput ? "standard input" : "mods/preset.ini";
            EXPECT_EQ(refused.status, 1);
            EXPECT_EQ(refused.err, "quelltide-cli: " + preset + c.where + ": " + c.what + "\n");
            EXPECT_EQ(fileSystem.files["game/gta3.exe"], original);
        }
    }
}

TEST(CliApply, APresetThatCannotBeReadIsNamedWithWhy) {
    FakeFileSystem fileSystem;
    const GameFile original = testing::makeSyntheticExecutable(kGameBuilds[0], 8);
    fileSystem.files["game/gta3.exe"] = original;
    fileSystem.files["mods/big.ini"] = GameFile(cli::kPresetSizeLimit + 1, 3);
    const struct {
        std::string preset;
        std::string line;
    } cases[] = {
        {"mods/missing.ini", "quelltide-cli: mods/missing.ini: File not found (error 2)\n"},
        {"mods", "quelltide-cli: mods: not a regular file but a folder\n"},
        {"mods/big.ini", "quelltide-cli: mods/big.ini: larger than 1 MiB, which no preset is\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        const InProcessRun refused = runInProcess(fileSystem, {"apply", "game", c.preset});
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, c.line);
    }
    EXPECT_EQ(fileSystem.files["game/gta3.exe"], original);
}

TEST(CliApply, WritesWithTheChecksAndLinesOfSet) {
    FakeFileSystem fileSystem;
    const GameFile original = testing::makeSyntheticExecutable(kGameBuilds[0], 9);
    fileSystem.files["game/gta3.exe"] = original;
    const std::string preset = "vehicles = 200\nmain.scm = mymain.scm\n";

    const InProcessRun refused = runInProcess(fileSystem, {"apply", "game", "-"}, preset);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "quelltide-cli: game: field 6 (vehicles): 200 is outside 19 to 127; the game reads a push "
                           "imm8 as signed\nquelltide-cli: game: nothing written; --force writes anyway\n");
    EXPECT_EQ(fileSystem.files["game/gta3.exe"], original);

    // What --force writes over, and the bytes written, are those of the same set.
    FakeFileSystem bySet;
    bySet.files["game/gta3.exe"] = original;
    const InProcessRun setRun = runInProcess(bySet, {"set", "--force", "game", "6=200", "27=mymain.scm"});
    const InProcessRun applied = runInProcess(fileSystem, {"apply", "--force", "game", "-"}, preset);
    EXPECT_EQ(applied.status, 0);
    EXPECT_EQ(applied.err, setRun.err);
    EXPECT_EQ(fileSystem.files["game/gta3.exe"], bySet.files["game/gta3.exe"]);
}

} // namespace
} // namespace quelltide
