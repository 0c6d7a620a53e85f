// What check, fit and the writing commands say of a file that a level file
// names: one the game cannot open either is a crash, with the system's
// reason; one this program does not read leaves the count incomplete, and
// nothing then "fits"; a device of Windows opens and holds nothing; a file in
// a shape the game reads otherwise than it looks is told so.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "tests/cli/in_process.h"
#include "tests/cli/small_map.h"

namespace quelltide {
namespace {

using testing::FakeFileSystem;
using testing::GameFile;
using testing::runInProcess;

GameFile text(std::string_view content) {
    return GameFile(Bytes(content.begin(), content.end()));
}

class CliFilesNotRead : public testing::SmallMapFolder {
protected:
    void SetUp() override {
        SmallMapFolder::SetUp();
        setLimits({{7, 5000}, {10, 50}});
    }

    // gta3.dat names `path` after the fixture's IPL file, on its line 2.
    void nameOnLine2(const std::string& directive) {
        fileSystem.files["game/data/gta3.dat"] = text("IPL DATA\\A.IPL\n" + directive + "\n");
    }

    // The platform call `after` calls after `call` fails with `code`, in the next run.
    void failCall(const std::string& call, int code, std::size_t after = 0) {
        fileSystem.beforeCall = [this, call, code, after](std::size_t index) {
            if (fileSystem.calls[index] == call) fileSystem.fault = FakeFileSystem::failing(index + after, code);
        };
    }
};

const std::string kNotAllRead =
    "quelltide-cli: game: the data was not all read (1 file not checked, listed above): what it needs is at least "
    "what is counted\n";

TEST_F(CliFilesNotRead, CheckTellsAFileTheGameCannotOpenFromOneItDoesNotRead) {
    const struct {
        const char* name;
        std::string directive;
        std::function<void()> setUp;
        int status;
        std::string out; // a line of standard output
        std::string err; // a line of standard error, or none
    } cases[] = {
        {"not there", "IPL DATA\\X.IPL", nullptr, 1,
         "crash, where the game stops loading: data/gta3.dat:2: DATA\\X.IPL cannot be opened; the game crashes while "
         "loading it",
         "quelltide-cli: game: the game crashes while loading this data (1 crash, listed above)\n"},
        {"a link to nothing", "IPL DATA\\X.IPL",
         [this] {
             fileSystem.files["game/data/x.ipl"] = text("");
             failCall("open game/data/x.ipl", IoError::kFileNotFound);
         },
         1,
         "crash, where the game stops loading: data/gta3.dat:2: DATA\\X.IPL cannot be opened: File not found (error "
         "2); the game crashes",
         ""},
        {"one this user may not read", "IPL DATA\\X.IPL",
         [this] {
             fileSystem.files["game/data/x.ipl"] = text("");
             failCall("open game/data/x.ipl", IoError::kAccessDenied);
         },
         1,
         "crash, where the game stops loading: data/gta3.dat:2: DATA\\X.IPL cannot be opened: File access denied "
         "(error 5); the game",
         ""},
        {"a folder", "IPL DATA\\X.IPL", [this] { fileSystem.files["game/data/x.ipl/inside"] = text(""); }, 1,
         "crash, where the game stops loading: data/gta3.dat:2: DATA\\X.IPL cannot be opened: it is a folder; the game "
         "crashes while loading it",
         ""},
        {"a read that fails", "IPL DATA\\X.IPL",
         [this] {
             fileSystem.files["game/data/x.ipl"] = text("inst\n");
             failCall("open game/data/x.ipl", 23, 1);
         },
         1, "not checked: data/gta3.dat:2: 'DATA\\X.IPL': I/O error 23; not read, so the count is not complete",
         kNotAllRead},
        {"out of the game's folder", "IPL ..\\X.IPL", nullptr, 1,
         "not checked: data/gta3.dat:2: '..\\X.IPL': it leads out of the game's folder (the game would try it); "
         "not read, so the count is not complete",
         kNotAllRead},
        {"a device", "IPL nul.ipl", nullptr, 0, "Buildings      placed 600  limit 5,000  fits",
         "quelltide-cli: game: data/gta3.dat:2: 'nul.ipl': Windows' device NUL, no file: the game opens it and "
         "reads nothing from it\n"},
        {"a folder's name ending in a dot", "IPL DATA.\\A.IPL", nullptr, 0,
         "Buildings      placed 1,200  limit 5,000  fits", ""},
        {"UTF-16", "IPL DATA\\X.IPL",
         [this] { fileSystem.files["game/data/x.ipl"] = text(std::string("\xFF\xFEi\0n\0", 6)); }, 0,
         "Buildings      placed 600  limit 5,000  fits",
         "quelltide-cli: game: data/x.ipl: UTF-16 (little-endian): the game reads it byte by byte, and a zero "
         "byte ends the text of each line, so it reads almost nothing of it: save it as plain text\n"},
        {"UTF-16 of the other byte order", "IPL DATA\\X.IPL",
         [this] { fileSystem.files["game/data/x.ipl"] = text(std::string("\0i\0n\0s\0t", 8)); }, 0,
         "Buildings      placed 600  limit 5,000  fits", "UTF-16 (big-endian): the game reads it byte by byte"},
        {"lines that end in a carriage return alone", "IPL DATA\\X.IPL",
         [this] {
             fileSystem.files["game/data/x.ipl"] = text("inst\r1, crate, 20, 20, 0, 1, 1, 1, 0, 0, 0, 1\rend\r");
         },
         0, "Buildings      placed 600  limit 5,000  fits",
         "quelltide-cli: game: data/x.ipl: its lines end in a carriage return alone, which ends no line for the "
         "game: it reads the file as one line\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fileSystem = FakeFileSystem();
        SetUp();
        nameOnLine2(c.directive);
        if (c.setUp) c.setUp();
        const testing::InProcessRun run = runInProcess(fileSystem, {"check", "game"});
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(("\n" + run.out).find("\n" + c.out), std::string::npos) << run.out;
        EXPECT_EQ(run.err.find("fits"), std::string::npos) << run.err;
        if (!c.err.empty()) {
            EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        }
        if (c.status == 0 || c.out.rfind("crash", 0) == 0) continue;
        // Nothing fits over data not all read.
        EXPECT_EQ(run.out.find("  fits\n"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Buildings      placed 600  limit 5,000  holds what was read, but the data was not "
                               "all read\n"),
                  std::string::npos)
            << run.out;
    }
}

TEST_F(CliFilesNotRead, NoPoolFitsInJsonOverDataNotAllReadUnlessItIsTooSmallAlready) {
    nameOnLine2("IPL ..\\X.IPL");
    setLimits({{7, 100}, {10, 50}});
    const testing::InProcessRun run = runInProcess(fileSystem, {"check", "--json", "game"});
    EXPECT_EQ(run.status, 1);
    const nlohmann::json data = nlohmann::json::parse(run.out).at("data");
    for (const nlohmann::json& pool : data.at("pools"))
        EXPECT_EQ(pool.at("fits"), pool.at("field") == 7 ? nlohmann::json(false) : nlohmann::json(nullptr)) << pool;
    EXPECT_EQ(data.at("unchecked"),
              nlohmann::json::parse(R"([{"file": "game/data/gta3.dat", "line": 2, "slot": null, "path": null,
                  "what": "'..\\X.IPL': it leads out of the game's folder (the game would try it); not read, so the count is not complete"}])"));
    EXPECT_EQ(data.at("moreUnchecked"), 0);
}

TEST_F(CliFilesNotRead, FitAndAPoolLimitWrittenAreRefusedOverDataNotAllReadUnlessForced) {
    nameOnLine2("IPL ..\\X.IPL");
    setLimits({{7, 500}, {10, 50}});
    const std::string notChecked =
        "quelltide-cli: game: not checked: data/gta3.dat:2: '..\\X.IPL': it leads out of "
        "the game's folder (the game would try it); not read, so the count is not complete\n";
    const std::string refused =
        notChecked + kNotAllRead + "quelltide-cli: game: nothing written; --force writes anyway\n";
    const struct {
        std::vector<std::string> arguments;
        std::string err;
        int status;
        std::map<int, std::int32_t> written;
    } cases[] = {
        {{"fit", "game"}, refused, 1, {}},
        {{"set", "game", "buildings=9000"}, refused, 1, {}},
        {{"set", "game", "peds=9"}, "", 0, {{5, 9}}},
        {{"fit", "--force", "game"},
         notChecked + kNotAllRead + "quelltide-cli: game: written anyway, as --force asks\n",
         0,
         {{7, 660}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        fileSystem.files["game/gta3.exe"] = original;
        const testing::InProcessRun run = runInProcess(fileSystem, c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(fileSystem.files["game/gta3.exe"], raised(c.written));
    }
}

// fit and set let the executable go while they read the map, which takes
// seconds on a big one: an executable changed or put in its place meanwhile
// is never written, and no value read before is reported as its.
TEST_F(CliFilesNotRead, AnExecutableThatChangesWhileTheMapIsReadIsNotWritten) {
    setLimits({{7, 500}, {10, 50}});
    // Another program raises a limit, or puts another executable in its place.
    GameFile raisedElsewhere = original;
    saveFieldText(raisedElsewhere, testing::kBuild.layout, fieldByNumber(7), "9000");
    const GameFile otherBuild = testing::makeSyntheticExecutable(kGameBuilds[1], 5);
    for (const GameFile* changed : std::initializer_list<const GameFile*>{&raisedElsewhere, &otherBuild}) {
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"fit", "game"}, std::vector<std::string>{"set", "game", "buildings=700"}}) {
            SCOPED_TRACE(::testing::PrintToString(arguments));
            fileSystem.files["game/gta3.exe"] = original;
            fileSystem.beforeCall = [&](std::size_t index) {
                if (fileSystem.calls[index] == "open game/data/a.ipl") fileSystem.files["game/gta3.exe"] = *changed;
            };
            const testing::InProcessRun run = runInProcess(fileSystem, arguments);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "quelltide-cli: game: the file changed while the map was read: nothing written; run "
                               "the command again\n");
            EXPECT_EQ(fileSystem.files["game/gta3.exe"], *changed);
        }
    }
}

TEST_F(CliFilesNotRead, FitTellsANeedPastALimitFromAMarginPastIt) {
    std::string big = "inst\n";
    for (int i = 0; i < 100000; ++i)
        big += "1, crate, 20, 20, 0, 1, 1, 1, 0, 0, 0, 1\n";
    fileSystem.files["game/data/big.ipl"] = text(big);
    std::string level = "IPL DATA\\A.IPL\n";
    for (int i = 0; i < 2000; ++i)
        level += "IPL DATA\\BIG.IPL\n";
    fileSystem.files["game/data/gta3.dat"] = text(level);
    setLimits({{3, 300000000}, {7, 5000}, {10, 50}});
    const testing::InProcessRun refused = runInProcess(fileSystem, {"fit", "--margin", "1000", "game"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "quelltide-cli: game: field 3 (ptrnode): the map places 200,000,640, which a limit holds, "
                           "but 1000 % more is 2,200,007,040, more than a limit holds (2,147,483,647): a smaller "
                           "--margin fits; nothing written\n");
    EXPECT_EQ(fileSystem.files["game/gta3.exe"], original);
    const testing::InProcessRun fitted = runInProcess(fileSystem, {"fit", "--margin", "0", "game"});
    EXPECT_EQ(fitted.status, 0) << fitted.err;
    EXPECT_EQ(fitted.out, "field 7 (buildings): 5000 -> 200000600 (200,000,600 placed + 0 %)\n");
}

} // namespace
} // namespace quelltide
