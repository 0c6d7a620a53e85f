// Every answer exactly true, for people and installers alike: what the
// program says of presets, of input it echoes, of a file it does not know,
// of two names for one executable, of counts, and of a Vehicles limit the
// game cannot start with. The whole program on an in-memory file system.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cli/texts/usage_texts.h"
#include "core/executable/game_builds.h"
#include "core/map/map_data_reader.h"
#include "tests/cli/in_process.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/game_file.h"
#include "tests/support/synthetic_executable.h"

namespace quelltide {
namespace {

using testing::FakeFileSystem;
using testing::GameFile;

const GameBuild& kBuild = kGameBuilds[0];

GameFile textFile(std::string_view content) {
    return GameFile(Bytes(content.begin(), content.end()));
}

// An executable of the build whose fields hold their default texts but for `texts`.
GameFile executableWith(const std::map<int, std::string>& texts = {}) {
    GameFile file = testing::makeSyntheticExecutable(kBuild, 3);
    for (const Field& field : kFields) {
        const auto text = texts.find(field.number);
        saveFieldText(file, kBuild.layout, field, text == texts.end() ? field.defaultText : text->second);
    }
    return file;
}

// The game folders of every case:
//   g       the executable the writing cases write, alone
//   two     gta3.exe and GTA3.EXE
//   odd     1,234,567 bytes; tiny: 1 byte
//   soft    a soft hyphen (0xAD) in the user.files slot
//   level   DATA\DEFAULT.DAT beside the executable, and no GTA3.DAT
//   g\xFF   the same, in a folder whose name is not UTF-8
FakeFileSystem gameFolders() {
    FakeFileSystem fileSystem;
    fileSystem.logCalls = false;
    fileSystem.files["g/gta3.exe"] = executableWith();
    fileSystem.files["two/gta3.exe"] = executableWith();
    fileSystem.files["two/GTA3.EXE"] = executableWith();
    fileSystem.files["odd/gta3.exe"] = GameFile(1234567, 5);
    fileSystem.files["tiny/gta3.exe"] = GameFile(1, 6);
    fileSystem.files["soft/gta3.exe"] = executableWith({{38, "a\xAD"
                                                             "b"}});
    for (const std::string folder : {"level", "g\xFF"}) {
        fileSystem.files[folder + "/gta3.exe"] = executableWith();
        fileSystem.files[folder + "/data/default.dat"] = textFile("# no map\n");
    }
    return fileSystem;
}

const std::string kPrefix = "quelltide-cli: ";
const std::string kOneMillion(1000000, 'a');
const std::string kCutMillion = "'" + std::string(80, 'a') + "…' (1,000,000 bytes)";
const std::string kSizes = " is neither GTA III 1.0 (2,383,872 bytes) nor 1.1 (2,379,776 bytes); ";
const std::string kVehiclesTooFew =
    "field 6 (vehicles): 10 is outside 19 to 127; the game adds 13 trains and 6 planes when it starts";

TEST(CliExactWords, EachCaseGivesTheDocumentedAnswer) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::string input; // standard input
        int status;
        std::string err; // whole; after a usage error's line the usage follows
        std::vector<std::string> outHolds = {};
        std::map<int, std::string> written = {}; // the texts that g/gta3.exe holds after; none: no file changed
    };
    const Case cases[] = {
        // A preset never puts a zero byte into a slot, and names the line of one.
        {"raw zero byte in a value",
         {"apply", "g", "-"},
         std::string("[names]\nmain.scm = ab\0cd\n", 25),
         1,
         kPrefix + "standard input:2: 'ab\\x00cd' holds a zero byte\n"},
        {"raw zero byte in a quoted value",
         {"apply", "g", "-"},
         std::string("user.files = \"ab\0cd\"\n", 21),
         1,
         kPrefix + "standard input:1: '\"ab\\x00cd\"' holds a zero byte\n"},
        {"raw zero byte in a limit",
         {"apply", "g", "-"},
         std::string("peds = 2\0 00\n", 13),
         1,
         kPrefix + "standard input:1: '2\\x00 00' holds a zero byte\n"},
        // Input in a line is quoted whole and safe, a zero byte as \x00.
        {"zero byte in a set text",
         {"set", "g", std::string("5=2\0 00", 7)},
         "",
         1,
         kPrefix + "g: '2\\x00 00' holds a zero byte\n"},
        {"UTF-16 preset",
         {"apply", "g", "-"},
         std::string("\xFF\xFEp\0e\0d\0s\0 \0=\0 \0"
                     "2\0\n\0",
                     20),
         1,
         kPrefix +
             "standard input:1: unknown field '\\xFF\\xFEp\\x00e\\x00d\\x00s\\x00 \\x00'; did you mean 'peds'?\n"},
        {"zero byte in a section",
         {"apply", "g", "-"},
         std::string("[li\0mits]\npeds = 1\n", 19),
         1,
         kPrefix + "standard input:1: unknown section '[li\\x00mits]'; a preset has [limits] and [names]\n"},
        // A long piece of input is cut, with its length.
        {"a million-byte key in a preset",
         {"apply", "g", "-"},
         kOneMillion + " = 1\n",
         1,
         kPrefix + "standard input:1: unknown field " + kCutMillion + "; did you mean 'treadables'?\n"},
        {"a million-byte FIELD",
         {"set", "g", kOneMillion + "=1"},
         "",
         2,
         kPrefix + "unknown field " + kCutMillion + "; did you mean 'treadables'?\n"},
        {"a million-byte text",
         {"set", "g", "peds=" + kOneMillion},
         "",
         1,
         kPrefix + "g: " + kCutMillion + " is not a valid integer value\n"},
        {"a million-byte option",
         {"show", "--" + kOneMillion.substr(2), "g"},
         "",
         2,
         kPrefix + "show has no option '--" + std::string(78, 'a') + "…' (1,000,000 bytes)\n"},
        // An empty PATH or PRESET is a usage error.
        {"empty PATH",
         {"apply", "", "-"},
         "",
         2,
         kPrefix + "PATH is empty: give gta3.exe or the folder that holds it\n"},
        {"empty PRESET",
         {"apply", "g", ""},
         "",
         2,
         kPrefix + "PRESET is empty: give a preset's file, or - for standard input\n"},
        // A preset names a field by its number as set does; a line it cannot read is quoted.
        {"keys by number", {"apply", "g", "-"}, "5 = 200\n[names]\n027 = x\n", 0, "", {}, {{5, "200"}, {27, "x"}}},
        {"no key", {"apply", "g", "-"}, "  = 200\n", 1, kPrefix + "standard input:1: '= 200': no key before '='\n"},
        {"no key = value",
         {"apply", "g", "-"},
         "peds 200\n",
         1,
         kPrefix + "standard input:1: 'peds 200' is neither a comment, a [section] nor key = value\n"},
        {"no such field number",
         {"apply", "g", "-"},
         "39 = 1\n",
         1,
         kPrefix + "standard input:1: unknown field '39'; a field is named by its key or its number from 1 to 38\n"},
        // A file of another size, in English, with the sizes and what was not done.
        {"show of another size", {"show", "odd"}, "", 1, kPrefix + "odd: 1,234,567 bytes" + kSizes + "nothing read\n"},
        {"set of another size",
         {"set", "--force", "odd", "5=1"},
         "",
         1,
         kPrefix + "odd: 1,234,567 bytes" + kSizes + "nothing written\n"},
        {"apply of another size",
         {"apply", "odd", "-"},
         "peds = 1\n",
         1,
         kPrefix + "odd: 1,234,567 bytes" + kSizes + "nothing written\n"},
        {"check of another size",
         {"check", "odd"},
         "",
         1,
         kPrefix + "odd: 1,234,567 bytes" + kSizes + "no field checked\n",
         {"size: 1234567 bytes (0x12d687)\n",
          "\nfields: none checked, for no build of the game has this size\nverdict: nothing checked: no build of "
          "the game has this size\n"}},
        {"check of one byte",
         {"check", "tiny"},
         "",
         1,
         kPrefix + "tiny: 1 byte" + kSizes + "no field checked\n",
         {"size: 1 byte (0x1)\nbuild: not a PE executable\n"}},
        // Two names for one executable are refused, naming both, though one is exact.
        {"show of two names",
         {"show", "two"},
         "",
         1,
         kPrefix + "two: holds both 'GTA3.EXE' and 'gta3.exe': name one\n"},
        {"set of two names",
         {"set", "two", "5=1"},
         "",
         1,
         kPrefix + "two: holds both 'GTA3.EXE' and 'gta3.exe': name one\n"},
        // Counts in the singular for one, a format character escaped, a path's exact bytes.
        // A folder of default.dat alone: the game crashes at the missing gta3.dat.
        {"one file read",
         {"check", "level"},
         "",
         1,
         kPrefix + "level: the game crashes while loading this data (1 crash, listed above)\n",
         {"\ndata: 1 file read, from DATA\\DEFAULT.DAT and DATA\\GTA3.DAT on\n"}},
        {"soft hyphen in plain show", {"show", "soft"}, "", 0, "", {"\n38  GTA3 USER FILES        a\\xadb\n"}},
        {"a path that is not UTF-8",
         {"check", "--json", "g\xFF"},
         "",
         1,
         kPrefix + "g\\xFF: the game crashes while loading this data (1 crash, listed above)\n",
         {"\"files\": [\n      \"g\\ufffd/data/default.dat\"\n    ],\n"
          "    \"filesHex\": [\n      \"67ff2f646174612f64656661756c742e646174\"\n    ],\n"}},
        // The game puts 19 vehicles into the pool when it starts.
        {"vehicles below 19",
         {"set", "g", "vehicles=10"},
         "",
         1,
         kPrefix + "g: " + kVehiclesTooFew + "\n" + kPrefix + "g: nothing written; --force writes anyway\n"},
        {"vehicles at 19", {"set", "g", "vehicles=19"}, "", 0, "", {}, {{6, "19"}}},
        {"vehicles below 19 forced",
         {"set", "--force", "g", "vehicles=10"},
         "",
         0,
         kPrefix + "g: " + kVehiclesTooFew + "\n" + kPrefix + "g: written anyway, as --force asks\n",
         {},
         {{6, "10"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFileSystem fileSystem = gameFolders();
        const testing::InProcessRun run = testing::runInProcess(fileSystem, c.arguments, c.input);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.status == 2 ? c.err + "\n" + std::string(cli::texts::kUsage) : c.err);
        for (const std::string& held : c.outHolds)
            EXPECT_NE(run.out.find(held), std::string::npos) << held << " in:\n" << run.out;
        if (c.written.empty()) {
            EXPECT_TRUE(fileSystem.writtenFiles.empty());
        } else {
            EXPECT_EQ(fileSystem.writtenFiles, std::set<std::string>{"g/gta3.exe"});
            std::map<int, std::string> texts;
            for (const Field& field : kFields)
                texts[field.number] = std::string(field.defaultText);
            for (const auto& [number, text] : c.written)
                texts[number] = text;
            EXPECT_EQ(fileSystem.files["g/gta3.exe"], executableWith(texts));
        }
    }
}

} // namespace
} // namespace quelltide
