// check for a person: the fields that have something to say, the crashes and
// hazards each kind once a file after the first crash, and a verdict that says
// what to do; --all for every entry, and --json as it was.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/executable/game_builds.h"
#include "core/map/map_data_reader.h"
#include "core/text/ascii_case.h"
#include "tests/cli/in_process.h"
#include "tests/support/data_report.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/random_game_folder.h"
#include "tests/support/synthetic_executable.h"

namespace quelltide {
namespace {

using testing::FakeFileSystem;
using testing::GameFile;
using testing::InProcessRun;
using testing::runInProcess;

const GameBuild& kBuild = kGameBuilds[0];

GameFile textFile(std::string_view content) {
    return GameFile(Bytes(content.begin(), content.end()));
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// A known build with the default pool limits but for `texts`, whose name
// slots name the level files `defaultDat` and `gta3Dat`.
GameFile executableNaming(const std::string& defaultDat, const std::string& gta3Dat,
                          const std::map<int, std::string>& texts = {}) {
    GameFile executable = testing::makeSyntheticExecutable(kBuild, 8);
    saveFieldText(executable, kBuild.layout, fieldByNumber(kDefaultDatField), defaultDat);
    saveFieldText(executable, kBuild.layout, fieldByNumber(kGta3DatField), gta3Dat);
    for (const auto& [number, text] : texts)
        saveFieldText(executable, kBuild.layout, fieldByNumber(number), text);
    return executable;
}

// Six buildings and two dynamic objects, each in one sector: PtrNode 8,
// EntryInfoNode 2, Buildings 6, Dummys 2; their files and dictionary in the
// game's image, and the texture store holding 9 of its 850.
FakeFileSystem smallGame() {
    FakeFileSystem fileSystem;
    fileSystem.logCalls = false;
    fileSystem.files["game/data/default.dat"] = textFile("IDE DATA\\A.IDE\nCOLFILE 0 DATA\\A.COL\n");
    fileSystem.files["game/data/gta3.dat"] = textFile("IPL DATA\\A.IPL\n");
    fileSystem.files["game/data/a.ide"] = textFile("objs\n1, crate, t, 1, 50, 0\n2, barrel, t, 1, 50, 0\nend\n");
    fileSystem.files["game/data/a.col"] = textFile(testing::collisionEntry("crate", {{-1, -1, -1}, {1, 1, 1}}) +
                                                   testing::collisionEntry("barrel", {{-1, -1, -1}, {1, 1, 1}}));
    fileSystem.files["game/data/object.dat"] = textFile("barrel\n*\n");
    std::string ipl = "inst\n";
    for (int i = 0; i < 6; ++i)
        ipl += "1, crate, 20, 20, 0, 1, 1, 1, 0, 0, 0, 1\n";
    ipl += "2, barrel, 20, 20, 0, 1, 1, 1, 0, 0, 0, 1\n2, barrel, 20, 20, 0, 1, 1, 1, 0, 0, 0, 1\n";
    fileSystem.files["game/data/a.ipl"] = textFile(ipl);
    for (const auto& [path, content] : testing::kGameOwnFiles)
        fileSystem.files["game/" + path] = textFile(content);
    fileSystem.files["game/models/gta3.dir"] = textFile(testing::directoryOf({"crate.dff", "barrel.dff", "t.txd"}));
    fileSystem.files["game/gta3.exe"] = executableNaming("DATA\\DEFAULT.DAT", "DATA\\GTA3.DAT");
    return fileSystem;
}

// The last line check prints, for each case of its verdict, on the small game changed so.
TEST(CliReport, TheLastLineIsAVerdictThatSaysWhatToDo) {
    const auto limits = [](const std::map<int, std::string>& texts) {
        return [texts](FakeFileSystem& game) {
            game.files["game/gta3.exe"] = executableNaming("DATA\\DEFAULT.DAT", "DATA\\GTA3.DAT", texts);
        };
    };
    const struct {
        const char* what;
        std::function<void(FakeFileSystem&)> change;
        int status;
        std::string verdict;
    } cases[] = {
        {"the map fits", [](FakeFileSystem&) {}, 0,
         "verdict: the map fits: the tightest pool is TxdStore, 9 placed of 850 (841 to spare)"},
        {"the map fits, but without fit's margin", limits({{7, "6"}}), 0,
         "verdict: the map fits: the tightest pool is Buildings, 6 placed of 6 (none to spare); fit raises 1 limit "
         "to 10 % to spare, for what the game adds in play"},
        {"a limit too low", limits({{7, "5"}, {10, "1"}}), 1,
         "verdict: the game will crash while loading: 2 pool limits are below what the map places (field 7 "
         "(buildings), field 10 (dummys)); fit raises them, 10 % to spare"},
        {"a limit too low, and one that fits without room", limits({{7, "5"}, {3, "8"}}), 1,
         "verdict: the game will crash while loading: a pool limit is below what the map places (field 7 "
         "(buildings)); fit raises it, 10 % to spare (and 1 more limit with less room than that)"},
        {"a limit too low in an executable that fit refuses",
         [](FakeFileSystem& game) {
             GameFile executable = executableNaming("DATA\\DEFAULT.DAT", "DATA\\GTA3.DAT", {{7, "5"}});
             executable = testing::withPeHeader(executable, kBuild.entryPoint + 1);
             game.files["game/gta3.exe"] = executable;
         },
         1,
         "verdict: the game will crash while loading: a pool limit is below what the map places (field 7 "
         "(buildings)); fit raises it, 10 % to spare, but only with --force: the executable is not as the game's "
         "(see above)"},
        {"a texture store too small, a crash that a limit mends", limits({{14, "8"}}), 1,
         "verdict: the game will crash while loading: a pool limit is below what the map places (field 14 "
         "(txdstore)); fit raises it, 10 % to spare"},
        {"a crash, before a limit too low",
         [&](FakeFileSystem& game) {
             limits({{7, "5"}})(game);
             game.files["game/data/gta3.dat"] = textFile("IPL DATA\\A.IPL\nIPL DATA\\GONE.IPL\nIPL DATA\\LOST.IPL\n");
         },
         1,
         "verdict: the game will crash while loading: first at data/gta3.dat:2, on a file that cannot be opened, and "
         "1 more crash follows; no limit mends a crash: mend the data, then check again"},
        {"a file not read, before a limit too low",
         [&](FakeFileSystem& game) {
             limits({{7, "5"}})(game);
             game.files["game/data/gta3.dat"] = textFile("IPL DATA\\A.IPL\nIPL DATA\\..\\..\\X.IPL\nIPL ..\\Y.IPL\n");
         },
         1,
         "verdict: the data was not all checked: 'DATA\\..\\..\\X.IPL' (data/gta3.dat:2) leads out of the game's "
         "folder, and 1 more file not read: the count is incomplete, and no pool can be said to fit"},
        {"no map data",
         [](FakeFileSystem& game) { game.files["game/gta3.exe"] = executableNaming("NONE.DAT", "NONE.DAT"); }, 0,
         "verdict: no map data to check beside this executable"},
        {"no build of this size", [](FakeFileSystem& game) { game.files["game/gta3.exe"] = GameFile(1000, 3); }, 1,
         "verdict: nothing checked: no build of the game has this size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFileSystem game = smallGame();
        c.change(game);
        const InProcessRun checked = runInProcess(game, {"check", "game"});
        EXPECT_EQ(checked.status, c.status) << checked.err;
        const std::vector<std::string> lines = linesOf(checked.out);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.verdict);
        EXPECT_EQ(linesOf(runInProcess(game, {"check", "--all", "game"}).out).back(), c.verdict) << "--all too";
    }
}

// A number with its thousands apart, as the report writes counts and lines.
std::string grouped(std::uint64_t number) {
    std::string digits = std::to_string(number);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

// A crash or hazard of check's JSON as check --all prints it.
std::string eventLine(const std::string& kind, const nlohmann::json& event) {
    const std::string file = event.at("file").get<std::string>().substr(std::string("game/").size());
    return kind + ": " + file + ":" + std::to_string(event.at("line").get<std::uint64_t>()) + ": " +
           event.at("what").get<std::string>();
}

// A broken install of a map the size of the game's own: one area's collision file missing.
class CliReportOfABrokenInstall : public ::testing::Test {
protected:
    FakeFileSystem fileSystem;
    std::string missing; // the collision file's name, in lower case

    void SetUp() override {
        testing::GameFolder data = testing::randomGameFolder(2001, testing::vanillaSizedShape());
        const auto collision = std::find_if(data.files.begin(), data.files.end(), [](const auto& file) {
            const std::string name = lowerAsciiCopy(file.first.substr(file.first.rfind('/') + 1));
            return name.size() > 4 && name.substr(name.size() - 4) == ".col" && name != "generic.col";
        });
        ASSERT_NE(collision, data.files.end());
        missing = lowerAsciiCopy(collision->first.substr(collision->first.rfind('/') + 1));
        data.files.erase(collision);
        // The game's own files, where the folder does not give its own.
        data.files.insert(testing::kGameOwnFiles.begin(), testing::kGameOwnFiles.end());
        fileSystem.logCalls = false;
        testing::writeTo(data, fileSystem, "game");
        fileSystem.files["game/gta3.exe"] = executableNaming(data.defaultDat, data.gta3Dat);
    }
};

TEST_F(CliReportOfABrokenInstall, PlainCheckFitsOnAScreenWithTheMissingFileFirstAndEachFileOnce) {
    const InProcessRun checked = runInProcess(fileSystem, {"check", "game"});
    const nlohmann::json data =
        nlohmann::json::parse(runInProcess(fileSystem, {"check", "--json", "game"}).out).at("data");
    EXPECT_EQ(checked.status, 1);
    const std::vector<std::string> out = linesOf(checked.out);
    EXPECT_LT(out.size() + linesOf(checked.err).size(), 80u) << checked.out << checked.err;

    // The game stops at the missing file: its line comes first among the crashes, marked.
    const nlohmann::json& crashes = data.at("crashes");
    ASSERT_FALSE(crashes.empty());
    EXPECT_EQ(crashes[0].at("cause"), "missing-file");
    EXPECT_NE(lowerAsciiCopy(crashes[0].at("what").get<std::string>()).find(missing), std::string::npos);
    const auto firstCrash =
        std::find_if(out.begin(), out.end(), [](const std::string& line) { return line.rfind("crash", 0) == 0; });
    ASSERT_NE(firstCrash, out.end());
    const std::string firstLine = eventLine("crash", crashes[0]);
    EXPECT_EQ(*firstCrash, "crash, where the game stops loading: " + firstLine.substr(std::string("crash: ").size()));

    // The placements without collision, file by file in the order met: the
    // first two files each as their first line and how many more on which
    // lines, the other files on one line.
    std::vector<std::string> files;
    std::map<std::string, std::vector<const nlohmann::json*>> byFile;
    for (const nlohmann::json& crash : crashes) {
        if (crash.at("cause") != "no-collision") continue;
        const std::string file = crash.at("file").get<std::string>().substr(std::string("game/").size());
        if (byFile[file].empty()) files.push_back(file);
        byFile[file].push_back(&crash);
    }
    ASSERT_GT(files.size(), 2u);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < 2; ++i) {
        const std::vector<const nlohmann::json*>& placements = byFile[files[i]];
        expected.push_back(eventLine("crash", *placements[0]));
        if (placements.size() < 2) continue;
        std::uint64_t first = ~std::uint64_t{0}, last = 0;
        for (std::size_t j = 1; j < placements.size(); ++j) {
            first = std::min(first, placements[j]->at("line").get<std::uint64_t>());
            last = std::max(last, placements[j]->at("line").get<std::uint64_t>());
        }
        expected.push_back(
            "crash: … and " + grouped(placements.size() - 1) + " more of this kind in " + files[i] +
            (first == last ? ", line " + grouped(first) : ", lines " + grouped(first) + "–" + grouped(last)));
    }
    std::size_t rest = 0;
    for (std::size_t i = 2; i < files.size(); ++i)
        rest += byFile[files[i]].size();
    expected.push_back("crash: … and " + grouped(rest) + " more of this kind in " + std::to_string(files.size() - 2) +
                       " more files");
    const auto placementLines = std::find(out.begin(), out.end(), expected.front());
    ASSERT_NE(placementLines, out.end()) << expected.front();
    EXPECT_EQ(std::vector<std::string>(placementLines, placementLines + static_cast<std::ptrdiff_t>(expected.size())),
              expected);

    // The last line says what to do, and names the crash.
    EXPECT_EQ(out.back().rfind("verdict: the game will crash while loading: first at " +
                                   firstLine.substr(7, firstLine.find(": ", 7) - 7) +
                                   ", on a file that cannot be opened",
                               0),
              0u)
        << out.back();
}

// Standard output and error on one terminal: the verdict is the last line written to either.
TEST_F(CliReportOfABrokenInstall, TheVerdictIsWrittenAfterTheLinesOfStandardError) {
    testing::StringInput in;
    testing::StringOutput both;
    EXPECT_EQ(cli::runProgram({"check", "game"}, fileSystem, in, both, both), 1);
    const std::vector<std::string> lines = linesOf(both.text);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("verdict: the game will crash while loading", 0), 0u) << lines.back();
    EXPECT_NE(both.text.find("quelltide-cli: game: "), std::string::npos) << "standard error has lines";
}

TEST_F(CliReportOfABrokenInstall, CheckAllPrintsEveryCrashHazardAndProblemOneLineEach) {
    const InProcessRun every = runInProcess(fileSystem, {"check", "--all", "game"});
    const nlohmann::json data =
        nlohmann::json::parse(runInProcess(fileSystem, {"check", "--json", "game"}).out).at("data");
    EXPECT_EQ(every.status, 1);
    std::vector<std::string> expected;
    for (const auto& [kind, list, more] :
         {std::tuple{"crash", "crashes", "moreCrashes"}, {"hazard", "hazards", "moreHazards"}}) {
        for (const nlohmann::json& event : data.at(list))
            expected.push_back(eventLine(kind, event));
        if (data.at(more) > 0)
            expected.push_back(std::string(kind) + ": " + grouped(data.at(more).get<std::uint64_t>()) + " more " +
                               (std::string(kind) == "crash" ? "crashes" : "hazards"));
    }
    std::vector<std::string> printed;
    for (const std::string& line : linesOf(every.out))
        if (line.rfind("crash: ", 0) == 0 || line.rfind("hazard: ", 0) == 0) printed.push_back(line);
    EXPECT_EQ(printed, expected);
    // Every problem on a line of its own, after what makes check fail.
    const std::size_t failures = 3; // two limits too low, and the crashes
    EXPECT_EQ(linesOf(every.err).size(), failures + data.at("problems").size() + (data.at("moreProblems") > 0 ? 1 : 0));
}

// A write refused over files not read names them as check does: grouped, or every one with --all.
TEST(CliReport, AWriteRefusedOverFilesNotReadNamesThemGroupedOrEveryOneWithAll) {
    FakeFileSystem game = smallGame();
    game.files["game/data/gta3.dat"] = textFile("IPL DATA\\A.IPL\nIPL ..\\X.IPL\nIPL ..\\Y.IPL\nIPL ..\\Z.IPL\n");
    const auto notRead = [](const std::string& line, const std::string& file) {
        return "quelltide-cli: game: not checked: data/gta3.dat:" + line + ": '..\\" + file +
               ".IPL': it leads out of the game's folder (the game would try it); not read, so the count is not "
               "complete\n";
    };
    const std::string ending = "quelltide-cli: game: the data was not all read (3 files not checked, listed above): "
                               "what it needs is at least what is counted\n"
                               "quelltide-cli: game: nothing written; --force writes anyway\n";
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"set", "game", "buildings=100"},
         notRead("2", "X") +
             "quelltide-cli: game: not checked: … and 2 more of this kind in data/gta3.dat, lines 3–4\n" + ending},
        {{"set", "--all", "game", "buildings=100"}, notRead("2", "X") + notRead("3", "Y") + notRead("4", "Z") + ending},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const InProcessRun refused = runInProcess(game, c.arguments);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, c.err);
        EXPECT_TRUE(game.writtenFiles.empty());
    }
}

// How many characters a line shows: its UTF-8 sequences.
std::size_t charactersOf(const std::string& line) {
    return static_cast<std::size_t>(
        std::count_if(line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// An executable whose name slots are filled to their end, the game reading
// on past the level files' into 2,100 bytes more; `gta3Dat`, when given, in
// its slot instead.
GameFile filledExecutable(const std::optional<std::string>& gta3Dat = std::nullopt) {
    GameFile executable = testing::makeSyntheticExecutable(kBuild, 9);
    for (const Field& field : kFields)
        if (field.kind == FieldKind::Name) executable.write(field.offset(kBuild.layout), Bytes(field.readWidth, '<'));
    executable.write(fieldByNumber(kDefaultDatField).offset(kBuild.layout), Bytes(2100, '<'));
    if (gta3Dat) saveFieldText(executable, kBuild.layout, fieldByNumber(kGta3DatField), *gta3Dat);
    return executable;
}

// Data whose paths and names are long: folders of 180 characters, a model's
// name of 200, lines past the game's 255 bytes, two files of one name in
// different letter case; a file missing, one out of the game's folder,
// placements without collision and outside the world, and more buildings
// than the executable's limit.
void writeLongData(FakeFileSystem& fileSystem, const std::string& game) {
    const std::string folder(180, 'm');
    const std::string name(200, 'n');
    const std::string maps = "DATA\\MAPS\\" + folder + "\\";
    fileSystem.files[game + "/data/gta3.dat"] =
        textFile("IDE " + maps + "A.IDE\nCOLFILE 0 DATA\\A.COL\nIPL " + maps + "A.IPL\nIPL " + maps + "GONE" +
                 std::string(40, 'g') + ".IPL\nIPL " + maps + "TWICE.IPL\nIPL ..\\" + std::string(200, 'o') + ".IPL\n");
    fileSystem.files[game + "/data/a.col"] = textFile(testing::collisionEntry("crate", {{-1, -1, -1}, {1, 1, 1}}));
    fileSystem.files[game + "/data/maps/" + folder + "/a.ide"] =
        textFile("objs\n1, " + name + ", t, 1, 50, 0\n2, crate, t, 1, 50, 0\n" + std::string(300, 'x') + "\nend\n");
    std::string ipl = "inst\n";
    for (int i = 0; i < 12; ++i)
        ipl += "1, " + name + ", 20, 20, 0, 1, 1, 1, 0, 0, 0, 1\n2, crate, 5000, 20, 0, 1, 1, 1, 0, 0, 0, 1\n";
    fileSystem.files[game + "/data/maps/" + folder + "/a.ipl"] = textFile(ipl + std::string(400, 'y') + "\n");
    fileSystem.files[game + "/data/maps/" + folder + "/twice.ipl"] = textFile("inst\n");
    fileSystem.files[game + "/data/maps/" + folder + "/TWICE.IPL"] = textFile("inst\n");
}

// Whatever the executable's slots or the data hold, no line of any command is
// longer than a person can read: JSON, for scripts, gives the data whole.
TEST(CliReport, NoLineOfAnyCommandIsLongerThan300Characters) {
    FakeFileSystem fileSystem;
    fileSystem.logCalls = false;
    fileSystem.files["filled/gta3.exe"] = filledExecutable();
    fileSystem.files["long/gta3.exe"] = executableNaming("DATA\\DEFAULT.DAT", "DATA\\GTA3.DAT", {{7, "3"}});
    fileSystem.files["long/data/default.dat"] = textFile("# the map is in gta3.dat\n");
    writeLongData(fileSystem, "long");
    // The default.dat slot reads on into a name no file has; gta3.dat is there.
    fileSystem.files["half/gta3.exe"] = filledExecutable("DATA\\GTA3.DAT");
    writeLongData(fileSystem, "half");
    const std::string preset = "[limits]\nbuildings = 2\n[names]\nuser.files = " + std::string(16, '<') + "\n";
    const std::vector<std::vector<std::string>> commands = {
        {"show", "{}"},
        {"show", "--ini", "{}"},
        {"check", "{}"},
        {"check", "--all", "{}"},
        {"set", "{}", "peds=5", "user.files=x"},
        {"set", "{}", "buildings=1", "gta3.dat=" + std::string(14, '<')},
        {"set", "--force", "--dry-run", "{}", "buildings=1", "vehicles=10"},
        {"reset", "{}", "names"},
        {"reset", "--force", "--dry-run", "{}", "all"},
        {"apply", "{}", "-"},
        {"apply", "--force", "--dry-run", "{}", "-"},
        {"fit", "{}"},
        {"fit", "--all", "{}"},
        {"fit", "--force", "--dry-run", "{}"},
        {"fit", "--force", "--dry-run", "--all", "{}"},
        {"defaults"},
    };
    std::size_t longest = 0;
    for (const std::string game : {"filled", "long", "half"}) {
        for (std::vector<std::string> arguments : commands) {
            std::replace(arguments.begin(), arguments.end(), std::string("{}"), game);
            SCOPED_TRACE(::testing::PrintToString(arguments));
            FakeFileSystem copy = fileSystem;
            const InProcessRun run = runInProcess(copy, arguments, preset);
            if (game == "long" && arguments == std::vector<std::string>{"check", game}) {
                for (const char* told : {"crash: ", "hazard: ", "not checked: ", "verdict: "})
                    EXPECT_NE(run.out.find(told), std::string::npos) << told << " in\n" << run.out;
            }
            for (const std::string* text : {&run.out, &run.err})
                for (const std::string& line : linesOf(*text)) {
                    EXPECT_LE(charactersOf(line), 300u) << line;
                    longest = std::max(longest, charactersOf(line));
                }
        }
    }
    // The data's own lengths reach the lines: they are bounded, not left out.
    EXPECT_GT(longest, 200u);
}

} // namespace
} // namespace quelltide
