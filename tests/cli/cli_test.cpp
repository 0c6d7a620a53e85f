// quelltide-cli run as a process against synthetic executables of both builds.

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>

#include "core/executable/conversions.h"
#include "core/executable/field_table.h"
#include "core/executable/game_builds.h"
#include "core/map/map_data_reader.h"
#include "core/text/windows1251.h"
#include "tests/cli/run_program.h"
#include "tests/support/data_report.h"
#include "tests/support/game_file.h"
#include "tests/support/synthetic_executable.h"
#include "tests/support/temp_folder.h"

#ifdef _WIN32
#include "core/platform/win32/system_words.h"
#include "core/platform/win32/unicode.h"
#include "core/platform/win32/unique_handle.h"
#endif

namespace quelltide {
namespace {

// The program's JSON, read back by a parser of its own: members keep their order.
using Json = nlohmann::ordered_json;

// nlohmann's ordered_json iterates members in the order they were parsed, so comparing this list
// with an expected one checks the order of the printed members as well as their names. With the
// plain json type the keys would come back sorted, and a list such as size, build, entryPoint
// could not match.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& member : object.items())
        keys.push_back(member.key());
    return keys;
}

using testing::GameFile;
using testing::makeSyntheticExecutable;
using testing::patched;
using testing::ProgramRun;
using testing::readFile;
using testing::runCli;
using testing::sizeOf;
using testing::TempFolder;
using testing::utf8Path;
using testing::writeFile;

const std::string kUsageStart = "Usage:\n  quelltide-cli show [--json | --ini] PATH\n";
// What a file of a size no supported build has is said to be, before what the command did not do.
std::string unsupportedSize(std::uint64_t size) {
    static const std::map<std::uint64_t, std::string> kSpelled = {
        {0, "0 bytes"},
        {0x244FFF, "2,379,775 bytes"},
        {0x245001, "2,379,777 bytes"},
        {0x245FFF, "2,383,871 bytes"},
        {0x246001, "2,383,873 bytes"},
    };
    return kSpelled.at(size) + " is neither GTA III 1.0 (2,383,872 bytes) nor 1.1 (2,379,776 bytes); ";
}
const std::string kNothingWritten = "nothing written; --force writes anyway";
// What check says of a folder that holds no data files: of the test executables' folders.
const std::string kNoData =
    "data: no DATA\\DEFAULT.DAT or DATA\\GTA3.DAT in this folder: the pools are not checked against the map";
const std::string kNoDataVerdict = "verdict: no map data to check beside this executable";
// What check says of the other fields of the test executables, beside the
// two values planted at the edges of what the fields hold, which the game cannot take.
const std::string kOtherFieldsAsTheGames = "fields: the other 7 pool limits have the game's code around them and "
                                           "values the game takes; the other 29 fields have no code to check";
const std::map<int, std::string> kPlantedValueProblems = {
    {3, "-1 is below 1; a pool needs at least one slot"},
    {6, "255 is outside 19 to 127; the game reads a push imm8 as signed"}};
const std::string kWrittenAnyway = "written anyway, as --force asks";

// A line of standard error on a failure: the program, the path as given, what happened.
std::string failureLine(const std::string& path, const std::string& message) {
    return "quelltide-cli: " + path + ": " + message + "\n";
}

// Problems that refused a command on `path`, one line each, then `conclusion` if given.
std::string refusalLines(const std::string& path, const std::vector<std::string>& problems,
                         const std::string& conclusion = "") {
    std::string lines;
    for (const std::string& problem : problems)
        lines += failureLine(path, problem);
    // The conclusion is a line of its own, after the problems and with the same path before it.
    // Left empty it adds nothing, not even a blank line, which is the form check prints.
    return conclusion.empty() ? lines : lines + failureLine(path, conclusion);
}

// Problems that --force wrote over, each naming `path` as every problem does.
std::string overriddenLines(const std::string& path, const std::vector<std::string>& problems) {
    return refusalLines(path, problems, kWrittenAnyway);
}

// Whether `err` is one line: `start`, then ": " and the system's own words,
// which differ between systems, then `end` and the line end.
::testing::AssertionResult isLineWithSystemWords(const std::string& err, const std::string& start,
                                                 const std::string& end) {
    // The colon belongs to the head and the line end to the tail, so for the start "p: File not
    // found (error 2" and the end ")" the accepted line is "p: File not found (error 2: some
    // words)" with its line end.
    const std::string head = start + ": ";
    const std::string tail = end + "\n";
    // The strict size comparison asks for at least one character of system words, and it stands
    // first because the later err.size() - tail.size() would wrap round on a shorter text. The
    // last condition finds the first line end at the very end, so a second line is refused even
    // when head and tail both match.
    if (err.size() > head.size() + tail.size() && err.compare(0, head.size(), head) == 0 &&
        err.compare(err.size() - tail.size(), tail.size(), tail) == 0 && err.find('\n') == err.size() - 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << err << "\" is not \"" << head << "(words)" << tail << "\"";
}

// The numbers these tests see printed in hexadecimal, spelled out.
std::string hexAddress(std::uint64_t number) {
    // Covers the sizes, 0 for the empty file, and the entry points, which come in pairs 0x10 apart
    // because the unknown-entry-point case adds 0x10 to the build's own. A number not listed
    // throws from at(), so changing that step or adding a size needs a new entry.
    static const std::map<std::uint64_t, std::string> kSpelled = {
        {0x0, "0x0"},           {0x244FFF, "0x244fff"}, {0x245000, "0x245000"}, {0x245001, "0x245001"},
        {0x245FFF, "0x245fff"}, {0x246000, "0x246000"}, {0x246001, "0x246001"}, {0x5C1E70, "0x5c1e70"},
        {0x5C1E80, "0x5c1e80"}, {0x5C2130, "0x5c2130"}, {0x5C2140, "0x5c2140"},
    };
    return kSpelled.at(number);
}

const GameBuild& buildOf(Layout layout) {
    // Relies on the order of kGameBuilds: the 0x246000 build first, the 0x245000 build second.
    // Reordering that table would pair a layout with the other build's size and entry point, here
    // and where ShowIniIsAPreset picks its other build.
    return kGameBuilds[layout == Layout::Size246000 ? 0 : 1];
}

// The lines of a program's output, without their line ends.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    // A line counts only once its line end is found. Output that lacks the last line end yields
    // one line fewer, which the tests' line counts then catch; "a\nb" gives just "a", and an empty
    // text gives no lines.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Field texts planted in the test executable, Windows-1251 bytes; the other
// fields hold their default texts.
const std::map<int, std::string> kPlanted = {
    {3, "-1"},
    {6, "255"},
    {19, "\xCF\xF0\xE8\xE2\xE5\xF2.TXD"}, // "Привет.TXD"
    {20, "say \"hi\"\\x"},
    {21, "a\tb\nc\x01\x7F"},
    {22, "\x98\x88\xAD"}, // the undefined byte, the euro sign and the soft hyphen, a format character
};

std::string plantedText(const Field& field) {
    const auto planted = kPlanted.find(field.number);
    // Planted fields give Windows-1251 bytes, not UTF-8, so a caller that compares with printed
    // text has to convert first, as the JSON test does with windows1251ToUtf8.
    return planted != kPlanted.end() ? planted->second : std::string(field.defaultText);
}

// Every field as `show` prints it for the planted executable, in either layout.
const std::string kShown = " 1  Unknown Limits         512\n"
                           " 2  Unknown Limits         128\n"
                           " 3  PtrNode Limit          -1\n"
                           " 4  EntryInfoNode Limit    5400\n"
                           " 5  Peds Limit             140\n"
                           " 6  Vehicles Limit         255\n"
                           " 7  Buildings Limit        5500\n"
                           " 8  Treatables Limit       1214\n"
                           " 9  Objects Limit          450\n"
                           "10  Dummys Limit           2802\n"
                           "11  AudioScriptObj Limit   256\n"
                           "12  Adding Unknown Limits  16\n"
                           "13  Adding Unknown Limits  17\n"
                           "14  Adding Unknown Limits  850\n"
                           "15  Adding Unknown Limits  170\n"
                           "16  Adding Unknown Limits  174\n"
                           "17  Adding Unknown Limits  179\n"
                           "18  FONTS.TXD              MODELS/FONTS.TXD\n"
                           "19  HUD.TXD                Привет.TXD\n"
                           "20  MENU.TXD               say \"hi\"\\x\n"
                           "21  TXD.IMG                a␉b␊c␁␡\n"
                           "22  TXD.IMG                �€\\xad\n"
                           "23  CARCOLS.DAT            CARCOLS.DAT\n"
                           "24  DEFAULT.DAT            DATA\\DEFAULT.DAT\n"
                           "25  GTA3.DAT               DATA\\GTA3.DAT\n"
                           "26  HANDLING.CFG           HANDLING.DAT\n"
                           "27  MAIN.SCM               main.scm\n"
                           "28  WEAPON.DAT             WEAPON.DAT\n"
                           "29  RADIO PATCHS           AUDIO\\HEAD.WAV\n"
                           "30  RADIO PATCHS           AUDIO\\CLASS.WAV\n"
                           "31  RADIO PATCHS           AUDIO\\KJAH.WAV\n"
                           "32  RADIO PATCHS           AUDIO\\RISE.WAV\n"
                           "33  RADIO PATCHS           AUDIO\\LIPS.WAV\n"
                           "34  RADIO PATCHS           AUDIO\\GAME.WAV\n"
                           "35  RADIO PATCHS           AUDIO\\MSX.WAV\n"
                           "36  RADIO PATCHS           AUDIO\\FLASH.WAV\n"
                           "37  RADIO PATCHS           AUDIO\\CHAT.WAV\n"
                           "38  GTA3 USER FILES        GTA3 User Files\n";

// The bytes that lower-case hexadecimal stands for, two digits a byte.
std::string bytesOfHex(const std::string& hex) {
    std::string bytes;
    // Steps two digits at a time and stops when no full pair is left, so an odd last digit is
    // dropped and "" gives no bytes. "6109" becomes 'a' and a tab. A pair that does not start as a
    // number makes std::stoi throw, which fails the test.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// What JSON calls a field's kind: the three one-byte limits, the other limits, then the names.
std::string kindOf(int field) {
    // Kept apart from the field table, so a kind changed there by mistake shows up as a difference
    // in both JSON tests. A new one-byte field or a moved border between limits and names has to
    // be entered here too.
    if (field == 6 || field == 12 || field == 13) return "int8";
    return field <= 17 ? "int32" : "name";
}

// Whether `line`, a line of show or check about `field`, puts it under `group`.
bool printedUnder(const std::string& line, int field, const std::string& group) {
    const std::string number = (field < 10 ? " " : "") + std::to_string(field);
    // rfind with position 0 tests for a prefix without searching the rest of the line. The number
    // is right-aligned to two places, and the two spaces after the group make sure the whole group
    // name was matched: "Peds" would not pass for "Peds Limit".
    return line.rfind(number + "  " + group + "  ", 0) == 0;
}

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes padded(const std::string& text, std::size_t width) {
    Bytes bytes = bytesOf(text);
    // Fills with zeros up to the slot's write width: "main.scm" at width 14 is its 8 bytes and 6
    // zeros. A longer text would be cut without notice, so the cases that fill or overflow a slot
    // use bytesOf with the exact bytes.
    bytes.resize(width, 0);
    return bytes;
}

// Three crates and a dynamic barrel, boxes of 2 by 2 in one sector each, in
// files named in other letter case than the data names them.
const testing::GameFolder kTown{
    "DATA\\DEFAULT.DAT",
    "DATA\\GTA3.DAT",
    {{"Data/Default.dat", "IDE DATA\\MAPS\\TOWN.IDE\r\nCOLFILE 0 DATA\\MAPS\\TOWN.COL\r\n"},
     {"Data/gta3.DAT", "IPL DATA\\MAPS\\TOWN.IPL\r\n"},
     {"Data/object.dat", "barrel 1\n*\n"},
     {"Data/Maps/town.ide", "objs\n1, crate, t, 1, 50, 0\n2, barrel, t, 1, 50, 0\nend\n"},
     {"Data/Maps/town.col", testing::collisionEntry("crate", {{-1, -1, -1}, {1, 1, 1}}) +
                                testing::collisionEntry("barrel", {{-1, -1, -1}, {1, 1, 1}})},
     {"Data/Maps/TOWN.ipl", "inst\n1 crate 20 20 0 1 1 1 0 0 0 1\n1 crate 60 20 0 1 1 1 0 0 0 1\n"
                            "1 crate 100 20 0 1 1 1 0 0 0 1\n2 barrel 20 60 0 1 1 1 0 0 0 1\nend\n"}}};

const std::vector<std::string> kTownCheck = {"data: 6 files read, from DATA\\DEFAULT.DAT and DATA\\GTA3.DAT on",
                                             "PtrNode        placed 4  limit 30,000  fits",
                                             "EntryInfoNode  placed 1  limit 5,400  fits",
                                             "Buildings      placed 3  limit 5,500  fits",
                                             "Treadables     placed 0  limit 1,214  fits",
                                             "Dummys         placed 1  limit 2,802  fits",
                                             "verdict: the map fits: the tightest pool is Buildings, 3 placed of "
                                             "5,500 (5,497 to spare)"};

std::vector<std::string> lastLines(const std::string& text, std::size_t count) {
    const std::vector<std::string> lines = linesOf(text);
    // The min keeps the start inside the vector: output shorter than asked comes back whole and
    // then differs in the comparison, where an iterator before begin() would be undefined
    // behaviour.
    return std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(std::min(count, lines.size())),
                                    lines.end());
}

// Runs the program as a process on a planted executable in a temporary folder. SetUp builds the
// file for the layout under test and keeps its bytes in original; a test then calls cli() with
// "{PATH}" for the file and compares onDisk() with original or originalWith(). The layout
// parameter selects the build and every offset. A test that changes the file and goes on to
// another case has to write original back first.
class CliOnDisk : public ::testing::TestWithParam<Layout> {
protected:
    TempFolder folder;
    GameFile original;

    std::filesystem::path exe() const { return folder.path() / "gta3.exe"; }
    GameFile onDisk() const { return readFile(exe()); }
    std::uint32_t offset(int field) const { return fieldByNumber(field).offset(GetParam()); }

    const GameBuild& build() const { return buildOf(GetParam()); }

    // Plants by patching bytes directly, not by running the program, so a wrong offset or width in
    // the program's set command cannot hide in the starting file. The file is written last, after
    // each slot has its text, and original stays the reference for the whole test.
    void SetUp() override {
        original = makeSyntheticExecutable(build(), 1998);
        for (const Field& field : kFields)
            original = patched(original, offset(field.number), saveBytes(field, plantedText(field)));
        writeFile(exe(), original);
    }

    // `arguments` with "{PATH}" standing for the executable.
    std::vector<std::string> withPath(std::vector<std::string> arguments) const {
        // Works on its own copy, since the list is taken by value, so the case tables keep
        // "{PATH}" for the trace messages. Only an argument equal to "{PATH}" is replaced; the
        // mark inside a longer argument would reach the program as it stands.
        for (std::string& argument : arguments) {
            if (argument == "{PATH}") argument = folder.file("gta3.exe");
        }
        return arguments;
    }

    // Runs the program with "{PATH}" in the arguments standing for the executable.
    ProgramRun cli(const std::vector<std::string>& arguments, const testing::RunSetup& setup = {}) const {
        // Goes through withPath, while tests that give literal paths call runCli directly. The
        // default setup is an ordinary run; the others set input, a working folder, an output path
        // or a limit.
        return runCli(withPath(arguments), setup);
    }

    // Marks the executable read-only, readable by all in a folder open to all.
    void makeReadOnly() const {
        using std::filesystem::perms;
        // The folder gets read and search rights added to those it has, so a run as a different
        // user can still reach the file. The second call gives no option and therefore replaces
        // the file's permissions, which is what takes the owner's write right away too.
        std::filesystem::permissions(folder.path(), perms::others_read | perms::others_exec,
                                     std::filesystem::perm_options::add);
        std::filesystem::permissions(exe(), perms::owner_read | perms::group_read | perms::others_read);
    }

    // The town's data files beside the executable, which names them and holds
    // the pool limits as the game ships them; the executable as written.
    GameFile withTown() const {
        testing::writeTo(kTown, folder.path());
        GameFile executable = original;
        // The town check needs usable limits and the real data file names, so these fields go back
        // to their defaults. Field 3 makes the difference here: it was planted as -1, and the pool
        // line for PtrNode expects 30,000.
        for (const int number : {3, 4, 7, 8, 10, kDefaultDatField, kGta3DatField}) {
            const Field& field = fieldByNumber(number);
            saveFieldText(executable, GetParam(), field, field.defaultText);
        }
        executable = testing::withLevelFileNameEnds(executable, GetParam());
        writeFile(exe(), executable);
        // Returned because it is no longer equal to original. A test that uses the town and wants
        // to show that nothing was written must compare with this value.
        return executable;
    }

    // `original` with each field's bytes at its offset.
    GameFile originalWith(const std::map<int, Bytes>& writes) const {
        GameFile expected = original;
        // Keys are field numbers, turned into offsets of the layout under test, so one table of
        // expected writes serves both builds. The bytes go in as given, without padding or
        // conversion: a name must be listed at its full write width for its trailing zeros to be
        // expected.
        for (const auto& [field, bytes] : writes)
            expected = patched(expected, offset(field), bytes);
        return expected;
    }
};

// The lambda names the two runs by layout, so a failing test ends in /Size246000 or /Size245000
// instead of an index. Test names may hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BothBuilds, CliOnDisk, ::testing::Values(Layout::Size246000, Layout::Size245000),
                         [](const auto& info) {
                             return info.param == Layout::Size246000 ? "Size246000" : "Size245000";
                         });

TEST_P(CliOnDisk, ShowPrintsEveryFieldTextOneLineEachAndWritesNothing) {
    // ProgramRun holds the exit code, standard output and standard error in that order and is
    // compared whole, so an unexpected line on standard error fails the test even when the output
    // is right.
    EXPECT_EQ(cli({"show", "{PATH}"}), (ProgramRun{0, kShown, ""}));
    EXPECT_EQ(cli({"show", utf8Path(folder.path())}), (ProgramRun{0, kShown, ""})) << "the folder names gta3.exe";
    EXPECT_EQ(onDisk(), original);
}

// A preset of every field, which apply writes into a copy of the other build
// in a folder of any name, through standard input.
TEST_P(CliOnDisk, ShowIniIsAPresetThatApplyWritesBackIntoAnotherBuild) {
    const ProgramRun shown = cli({"show", "--ini", "{PATH}"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const std::vector<std::string> lines = linesOf(shown.out);
    ASSERT_EQ(lines.size(), 1u + 2u + kFields.size());
    EXPECT_EQ(lines[0], "; from " + folder.file("gta3.exe") + ", " + std::string(build().name) + ", by quelltide-cli " +
                            QUELLTIDE_VERSION);
    const std::pair<std::size_t, std::string> spelled[] = {
        {1, "[limits]"},
        {2, "unknown1 = 512"},
        {4, "ptrnode = -1"},
        {7, "vehicles = 255"},
        {19, "[names]"},
        {21, "hud.txd = Привет.TXD"},
        {22, "menu.txd = say \"hi\"\\x"},
        {23, "txd.dir = \"a\\x09b\\x0ac\\x01\\x7f\""},
        {24, "txd.img = \"\\x98€\\xad\""},
        {26, "default.dat = DATA\\DEFAULT.DAT"},
        {40, "user.files = GTA3 User Files"},
    };
    for (const auto& [line, text] : spelled)
        EXPECT_EQ(lines.at(line), text);

    const GameBuild& other = kGameBuilds[GetParam() == Layout::Size246000 ? 1 : 0];
    const std::filesystem::path copy = folder.path() / "Моды" / "GTA3.EXE";
    std::filesystem::create_directory(copy.parent_path());
    const GameFile otherBuild = makeSyntheticExecutable(other, 7);
    writeFile(copy, otherBuild);
    testing::RunSetup fromShow;
    fromShow.input = shown.out;
    EXPECT_EQ(runCli({"apply", "--force", utf8Path(copy.parent_path()), "-"}, fromShow),
              (ProgramRun{0, "",
                          overriddenLines(utf8Path(copy.parent_path()),
                                          {"field 3 (ptrnode): -1 is below 1; a pool needs at least one slot",
                                           "field 6 (vehicles): 255 is outside 19 to 127; the game reads a push "
                                           "imm8 as signed"})}));
    GameFile expected = otherBuild;
    for (const Field& field : kFields)
        saveFieldText(expected, other.layout, field, plantedText(field));
    EXPECT_EQ(readFile(copy), expected);
    EXPECT_EQ(onDisk(), original);
}

TEST_P(CliOnDisk, ShowJsonParsesBackToEveryFieldTextItsBytesAndItsOffset) {
    const ProgramRun run = cli({"show", "--json", "{PATH}"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const Json shown = Json::parse(run.out);

    ASSERT_TRUE(shown.is_array());
    // Checked with ASSERT because the loop below indexes the array by field number minus 1, which
    // also pins the order: entry 0 has to be field 1.
    ASSERT_EQ(shown.size(), kFields.size());
    const std::vector<std::string> shownLines = linesOf(kShown);
    for (const Field& field : kFields) {
        SCOPED_TRACE(field.number);
        const Json& object = shown[static_cast<std::size_t>(field.number - 1)];
        EXPECT_EQ(keysOf(object), (std::vector<std::string>{"field", "key", "group", "kind", "offset", "text", "hex"}));
        EXPECT_EQ(object.at("field"), field.number);
        EXPECT_EQ(object.at("key"), field.key);
        EXPECT_TRUE(printedUnder(shownLines[static_cast<std::size_t>(field.number - 1)], field.number,
                                 object.at("group").get<std::string>()))
            << "the group as show prints it";
        EXPECT_EQ(object.at("kind"), kindOf(field.number));
        EXPECT_EQ(object.at("offset"), offset(field.number));
        // "text" is the UTF-8 form for reading and "hex" the stored Windows-1251 bytes. The two
        // differ in length outside ASCII: "Привет" takes 12 bytes in UTF-8 and 6 in the slot.
        EXPECT_EQ(object.at("text"), windows1251ToUtf8(plantedText(field)));
        EXPECT_EQ(bytesOfHex(object.at("hex").get<std::string>()), plantedText(field));
    }
    EXPECT_EQ(shown[5].at("group"), "Vehicles Limit");
    EXPECT_EQ(shown[20].at("text"), "a\tb\nc\x01\x7F");
    EXPECT_EQ(shown[20].at("hex"), "6109620a63017f");
    EXPECT_EQ(shown[18].at("text"), "Привет.TXD");
    EXPECT_EQ(shown[18].at("hex"), "cff0e8e2e5f22e545844");
    EXPECT_EQ(shown[21].at("text"), "\u0098€\u00AD");
    // Escaped where a terminal could act on them; their bytes stay exact in "hex".
    EXPECT_EQ(run.out.find('\x7F'), std::string::npos);
    EXPECT_EQ(run.out.find("\xC2\x98"), std::string::npos);
    EXPECT_NE(run.out.find(R"("a\tb\nc\u0001\u007f")"), std::string::npos);
    EXPECT_NE(run.out.find(R"("\u0098€\u00ad")"), std::string::npos);
    EXPECT_EQ(onDisk(), original);
}

TEST_P(CliOnDisk, SetWritesExactlyTheNamedFieldsAndNothingElse) {
    struct Case {
        std::vector<std::string> arguments;
        std::map<int, Bytes> written;
        std::vector<std::string> overridden; // what --force writes over
    };
    const Case cases[] = {
        {{"set", "--force", "{PATH}", "3=-1", "6=300", "7= $10", "1=+42"},
         {{3, {0xFF, 0xFF, 0xFF, 0xFF}}, {6, {0x2C}}, {7, {0x10, 0, 0, 0}}, {1, {42, 0, 0, 0}}},
         {"field 3 (ptrnode): -1 is below 1; a pool needs at least one slot",
          "field 6 (vehicles): 300 is outside 19 to 127; the game reads a push imm8 as signed"}},
        {{"set", "{PATH}", "--force", "23=ABCDEFGHIJKLMNOPQRST", "28=WEAPON.DAT", "27=main.scm", "38="},
         {{23, bytesOf("ABCDEFGHIJKL")}, {28, bytesOf("WEAPON.DAT")}, {27, padded("main.scm", 14)}, {38, Bytes(16, 0)}},
         {"field 23 (carcols.dat): 20 bytes do not fit its 12-byte slot"}},
        {{"set", "{PATH}", "19=Ёлки\\палки", "20=a=b", "2=5"},
         {{19, padded("\xA8\xEB\xEA\xE8\\\xEF\xE0\xEB\xEA\xE8", 16)}, {20, padded("a=b", 16)}, {2, {5, 0, 0, 0}}},
         {}},
        {{"set", "--hex", "--force", "{PATH}", "18=c0C1", "5=2d31", "24=4142434445464748494a4b4c4d4e4f5051", "25="},
         {{18, padded("\xC0\xC1", 16)},
          {5, {0xFF, 0xFF, 0xFF, 0xFF}},
          {24, bytesOf("ABCDEFGHIJKLMNOP")},
          {25, Bytes(14, 0)}},
         {"field 5 (peds): -1 is below 1; a pool needs at least one slot",
          "field 24 (default.dat): 17 bytes do not fit its 16-byte slot"}},
        {{"set", "{PATH}", "--hex", "--force", "22=7f98", "13=323536"},
         {{22, padded("\x7F\x98", 16)}, {13, {0x00}}},
         {"field 13 (unknown4): 256 is outside 0 to 255; a 1-byte field keeps only the low 8 bits"}},
        {{"set", "--", "{PATH}", "12=0x11"}, {{12, {0x11}}}, {}},
        // A field by its key, in any letter case, is the field of that number.
        {{"set", "{PATH}", "5=200", "6=120", "27=mymain.scm"},
         {{5, {200, 0, 0, 0}}, {6, {120}}, {27, padded("mymain.scm", 14)}},
         {}},
        {{"set", "{PATH}", "peds=200", "VEHICLES=120", "Main.Scm=mymain.scm"},
         {{5, {200, 0, 0, 0}}, {6, {120}}, {27, padded("mymain.scm", 14)}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        writeFile(exe(), original);
        const std::string err = c.overridden.empty() ? "" : overriddenLines(folder.file("gta3.exe"), c.overridden);
        EXPECT_EQ(cli(c.arguments), (ProgramRun{0, "", err}));
        EXPECT_EQ(onDisk(), originalWith(c.written));
    }
}

TEST_P(CliOnDisk, ResetWritesTheDefaultTextsOfTheChosenGroups) {
    struct Case {
        const char* group;
        int first, last; // the fields written
    };
    // The ranges repeat the border between limits and names, fields 1 to 17 and 18 to 38. Fields
    // outside the range have to keep their scrambled bytes, which the comparison of the whole file
    // shows.
    for (const auto& [group, first, last] : {Case{"limits", 1, 17}, Case{"names", 18, 38}, Case{"all", 1, 38}}) {
        SCOPED_TRACE(group);
        const GameFile scrambled = makeSyntheticExecutable(build(), 7);
        // A file without the planted texts, written again for each group, so that one group's
        // reset cannot supply the defaults that the next one is expected to write.
        writeFile(exe(), scrambled);
        EXPECT_EQ(cli({"reset", "{PATH}", group}), (ProgramRun{0, "", ""}));

        GameFile expected = scrambled;
        for (int n = first; n <= last; ++n)
            expected = patched(expected, offset(n), saveBytes(fieldByNumber(n), fieldByNumber(n).defaultText));
        EXPECT_EQ(onDisk(), expected);
    }
    // Reads the file left by the last case, "all". Field 1 defaults to 512, which is 0x200, so its
    // bytes are 00 02 00 00. The 30 characters compared next are the 27 columns before the text
    // and "512" itself.
    EXPECT_EQ(onDisk().read(offset(1), 4), (Bytes{0x00, 0x02, 0, 0}));
    EXPECT_EQ(cli({"show", "{PATH}"}).out.substr(0, 30), " 1  Unknown Limits         512");
}

TEST_P(CliOnDisk, ARefusedTextWritesNothingAndSaysWhyAsTheWindowWould) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The first case mixes two good texts with a bad one, and neither good one may be written:
    // texts are converted before the file is touched. 2147483648 is one above the largest 32-bit
    // signed value. Byte D0 is a Cyrillic letter in Windows-1251, so the message shows it in
    // UTF-8, and the Arabic digit is refused although it is a digit in Unicode.
    const Case cases[] = {
        {{"set", "{PATH}", "1=7", "5=abc", "18=X"}, "'abc' is not a valid integer value"},
        {{"set", "{PATH}", "17=   "}, "'   ' is not a valid integer value"},
        {{"set", "{PATH}", "4="}, "'' is not a valid integer value"},
        {{"set", "{PATH}", "9=2147483648"}, "'2147483648' is not a valid integer value"},
        {{"set", "{PATH}", "5=٣"}, "'٣' is not a valid integer value"},
        {{"set", "{PATH}", "18=ok", "19=日本"}, "'日本' holds a character that Windows-1251 does not have"},
        {{"set", "--hex", "{PATH}", "18=4100"}, "'4100' holds a zero byte"},
        {{"set", "--hex", "{PATH}", "18=414"}, "'414' is not a text's bytes in hexadecimal"},
        {{"set", "--hex", "{PATH}", "18=zz"}, "'zz' is not a text's bytes in hexadecimal"},
        {{"set", "--hex", "{PATH}", "5=d0"}, "'Р' is not a valid integer value"},
        // Bytes that a terminal would take for a command are shown as escapes, never as themselves.
        {{"set", "{PATH}", "5=\x1B[2J"}, "'\\x1B[2J' is not a valid integer value"},
        {{"set", "--hex", "{PATH}", "5=1b5b324a07"}, "'\\x1B[2J\\x07' is not a valid integer value"},
#ifndef _WIN32
        // Windows passes arguments as UTF-16, which holds no invalid UTF-8.
        {{"set", "{PATH}", "5=\xFF"}, "'\\xFF' is not valid UTF-8"},
        {{"set", "{PATH}", "38=ok\xC3("}, "'ok\\xC3(' is not valid UTF-8"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        // Exit code 1 marks a command that was understood and failed, unlike the 2 of a usage
        // error. The line carries the full path to the file, as given, and no hint at --force,
        // since a text that cannot be converted has no bytes to write.
        EXPECT_EQ(cli(c.arguments), (ProgramRun{1, "", failureLine(folder.file("gta3.exe"), c.message)}));
        EXPECT_EQ(onDisk(), original);
    }
}

TEST_P(CliOnDisk, AFileOfAnotherSizeIsNeitherShownNorPatched) {
    const std::uint64_t size = sizeOf(GetParam());
    for (const std::uint64_t wrongSize : {size - 1, size + 1, std::uint64_t{0}}) {
        SCOPED_TRACE(wrongSize);
        GameFile content = original;
        content.resize(wrongSize);
        writeFile(exe(), content);
        // The file's size and the two that the program knows, then what the command did not do.
        const auto unsupported = [&](const std::string& ending) {
            return failureLine(folder.file("gta3.exe"), unsupportedSize(wrongSize) + ending);
        };
        EXPECT_EQ(cli({"show", "{PATH}"}), (ProgramRun{1, "", unsupported("nothing read")}));
        EXPECT_EQ(cli({"set", "{PATH}", "3=1"}), (ProgramRun{1, "", unsupported("nothing written")}));
        EXPECT_EQ(cli({"reset", "{PATH}", "all"}), (ProgramRun{1, "", unsupported("nothing written")}));
        EXPECT_EQ(cli({"set", "--force", "{PATH}", "3=1"}), (ProgramRun{1, "", unsupported("nothing written")}))
            << "no layout to write in";
        EXPECT_EQ(readFile(exe()), content);

        // check tells what it can: the size and the header, with no site to check.
        const std::string buildLine = wrongSize == 0
                                          ? "build: not a PE executable"
                                          : "build: unknown (entry point " + hexAddress(build().entryPoint) + ")";
        const std::string sizeLine = "size: " + std::to_string(wrongSize) + " bytes (" + hexAddress(wrongSize) + ")";
        const std::string verdict = "verdict: nothing checked: no build of the game has this size";
        const ProgramRun check = cli({"check", "{PATH}"});
        EXPECT_EQ(check.exitCode, 1);
        EXPECT_EQ(check.err, unsupported("no field checked"));
        EXPECT_EQ(linesOf(check.out), (std::vector<std::string>{sizeLine, buildLine,
                                                                "fields: none checked, for no build of the game "
                                                                "has this size",
                                                                verdict}));
        const ProgramRun every = cli({"check", "--all", "{PATH}"});
        EXPECT_EQ(every.err, check.err);
        const std::vector<std::string> lines = linesOf(every.out);
        ASSERT_EQ(lines.size(), 2 + kFields.size() + 1);
        EXPECT_EQ(lines[0], sizeLine);
        EXPECT_EQ(lines[1], buildLine);
        for (std::size_t i = 2; i + 1 < lines.size(); ++i)
            EXPECT_EQ(lines[i].substr(lines[i].size() - 11), "not checked") << lines[i];
        EXPECT_EQ(lines.back(), verdict);
        const ProgramRun checkJson = cli({"check", "--json", "{PATH}"});
        EXPECT_EQ(checkJson.exitCode, 1);
        const Json report = Json::parse(checkJson.out);
        EXPECT_EQ(report.at("size"), wrongSize);
        EXPECT_TRUE(report.at("build").is_null());
        if (wrongSize == 0)
            EXPECT_TRUE(report.at("entryPoint").is_null());
        else
            EXPECT_EQ(report.at("entryPoint"), build().entryPoint);
    }
}

TEST_P(CliOnDisk, PathIsTheExecutableItselfOrAFolderHoldingGta3ExeInAnyCase) {
    // Another executable named by its own path is patched, not gta3.exe beside it.
    writeFile(folder.path() / "copy.exe", original);
    // copy.exe stands beside gta3.exe in the same folder. A program that took the folder of the
    // path and searched it would patch the wrong file, which the comparison of onDisk() with
    // original two lines on would show.
    EXPECT_EQ(cli({"set", folder.file("copy.exe"), "5=1"}), (ProgramRun{0, "", ""}));
    EXPECT_EQ(readFile(folder.path() / "copy.exe"), originalWith({{5, {1, 0, 0, 0}}}));
    EXPECT_EQ(onDisk(), original);

    TempFolder upper;
    writeFile(upper.path() / "GTA3.EXE", original);
    EXPECT_EQ(cli({"set", utf8Path(upper.path()), "5=2"}), (ProgramRun{0, "", ""}));
    EXPECT_EQ(readFile(upper.path() / "GTA3.EXE"), originalWith({{5, {2, 0, 0, 0}}}));
    EXPECT_EQ(cli({"show", utf8Path(upper.path())}).exitCode, 0);

    TempFolder empty;
    const std::vector<std::string> missing[] = {{"show", utf8Path(empty.path())},
                                                {"set", empty.file("gta3.exe"), "5=2"},
                                                {"set", "--force", empty.file("gta3.exe"), "5=2"}};
    for (const auto& arguments : missing) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        // Picks the path out of lists of different shape: index 1 for show with its two arguments,
        // otherwise the one before the last. With --force that is index 2 of four, without it
        // index 1 of three.
        const std::string& path = arguments[arguments.size() == 2 ? 1 : arguments.size() - 2];
        const ProgramRun run = cli(arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(isLineWithSystemWords(run.err, "quelltide-cli: " + path + ": File not found (error 2", ")"))
            << "the path as given, the window's words, then the code with the system's";
    }
    // A failed set must not leave a new file behind, which opening with a mode that creates files
    // would do.
    EXPECT_FALSE(std::filesystem::exists(empty.path() / "gta3.exe"));
}

TEST_P(CliOnDisk, AFolderOfAnyNameIsShownAndPatched) {
    // Characters that a Western system's ANSI code page lacks: Cyrillic, scripts
    // that Windows-1251 lacks as well, and one outside the Basic Multilingual Plane.
    for (const char* name : {"Папка", "Φάκελος 文件夹", "\xF0\x9F\x93\x81 saves"}) {
        SCOPED_TRACE(name);
        // u8path reads the name as UTF-8 on each system. A path built from the plain char string
        // would be read in the ANSI code page on Windows and name another folder.
        const std::filesystem::path named = folder.path() / std::filesystem::u8path(name);
        std::filesystem::create_directory(named);
        writeFile(named / "gta3.exe", original);
        EXPECT_EQ(cli({"show", utf8Path(named)}), (ProgramRun{0, kShown, ""}));
        EXPECT_EQ(cli({"set", utf8Path(named / "gta3.exe"), "5=7", "38=Моды"}), (ProgramRun{0, "", ""}));
        EXPECT_EQ(readFile(named / "gta3.exe"),
                  originalWith({{5, {7, 0, 0, 0}}, {38, padded("\xCC\xEE\xE4\xFB", 16)}}));
    }
    EXPECT_EQ(onDisk(), original);
}

#ifndef _WIN32
// Two names for one executable on Windows: which of them the game runs is
// not the program's to guess, even when one is written exactly.
TEST_P(CliOnDisk, AFolderWithGta3ExeInSeveralCasesIsRefusedNamingThemAll) {
    // Needs a file system that tells letter case apart, so that this becomes a second file beside
    // gta3.exe and does not replace it.
    writeFile(folder.path() / "GTA3.EXE", original);
    const std::string both = failureLine(utf8Path(folder.path()), "holds both 'GTA3.EXE' and 'gta3.exe': name one");
    EXPECT_EQ(cli({"set", utf8Path(folder.path()), "5=3"}), (ProgramRun{1, "", both}));
    EXPECT_EQ(cli({"show", utf8Path(folder.path())}), (ProgramRun{1, "", both}));
    // The ambiguity lies in the search of a folder. A path to the file itself involves no search
    // and is taken even with the other spelling beside it, which has to stay unchanged.
    EXPECT_EQ(cli({"set", "{PATH}", "5=3"}), (ProgramRun{0, "", ""})) << "named, either is taken";
    EXPECT_EQ(onDisk(), originalWith({{5, {3, 0, 0, 0}}}));
    EXPECT_EQ(readFile(folder.path() / "GTA3.EXE"), original);

    // With a third name the message changes form, from "both ... and ..." to a list with commas.
    // The names stand in byte order, capitals before small letters.
    writeFile(folder.path() / "Gta3.exe", original);
    EXPECT_EQ(
        cli({"reset", utf8Path(folder.path()), "all"}),
        (ProgramRun{1, "",
                    failureLine(utf8Path(folder.path()), "holds 'GTA3.EXE', 'Gta3.exe' and 'gta3.exe': name one")}));
    EXPECT_EQ(readFile(folder.path() / "GTA3.EXE"), original);
}
#endif

// The field lines of check --all after its two lines of size and build:
// show's columns, then "ok" for the nine pool sizes, whose sites are known,
// and "not checked" for the rest, unless `unexpected` says otherwise, and
// the values planted that the game cannot take; or for a person only the
// fields with something to say, and a line for the rest.
std::vector<std::string> checkFieldLines(const std::map<int, std::string>& unexpected = {}, bool grouped = false) {
    const std::vector<std::string> shown = linesOf(kShown);
    std::vector<std::string> lines;
    for (const Field& field : kFields) {
        const std::string columns = shown[static_cast<std::size_t>(field.number - 1)].substr(0, 27);
        const auto differing = unexpected.find(field.number);
        const auto planted = kPlantedValueProblems.find(field.number);
        const bool poolSize = field.number >= 3 && field.number <= 11;
        std::string line = columns + (differing != unexpected.end() ? differing->second
                                      : poolSize                    ? "ok"
                                                                    : "not checked");
        if (planted != kPlantedValueProblems.end()) line += "; " + planted->second;
        if (grouped && differing == unexpected.end())
            line = planted == kPlantedValueProblems.end() ? "" : columns + planted->second;
        if (!line.empty()) lines.push_back(line);
    }
    // The changed site of the cases is of a field with a planted value: the same seven others are as the game's.
    if (grouped) lines.push_back(kOtherFieldsAsTheGames);
    return lines;
}

// For a person one line says that every field is as it should be; --all gives one a field.
TEST_P(CliOnDisk, CheckRecognisesTheBuildAndFindsEverySiteAsExpected) {
    const std::vector<std::string> head = {
        "size: " + std::to_string(build().fileSize) + " bytes (" + hexAddress(build().fileSize) + ")",
        "build: " + std::string(build().name) + " (entry point " + hexAddress(build().entryPoint) + ")"};
    std::vector<std::string> every = head;
    for (const std::string& line : checkFieldLines())
        every.push_back(line);
    std::vector<std::string> grouped = head;
    for (const std::string& line : checkFieldLines({}, true))
        grouped.push_back(line);
    for (std::vector<std::string>* lines : {&every, &grouped}) {
        lines->push_back(kNoData);
        lines->push_back(kNoDataVerdict);
    }
    const ProgramRun run = cli({"check", "{PATH}"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(linesOf(run.out), grouped);
    EXPECT_EQ(linesOf(cli({"check", "--all", "{PATH}"}).out), every);
    EXPECT_EQ(cli({"check", utf8Path(folder.path())}), run) << "the folder names gta3.exe";
    EXPECT_EQ(onDisk(), original);
}

TEST_P(CliOnDisk, CheckJsonParsesBackToTheBuildAndEverySite) {
    const ProgramRun run = cli({"check", "--json", "{PATH}"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const Json report = Json::parse(run.out);

    EXPECT_EQ(keysOf(report), (std::vector<std::string>{"size", "build", "entryPoint", "fields", "data"}));
    EXPECT_TRUE(report.at("data").is_null()) << "no data files beside the executable";
    EXPECT_EQ(report.at("size"), build().fileSize);
    EXPECT_EQ(report.at("build"), std::string(build().id));
    EXPECT_EQ(report.at("entryPoint"), build().entryPoint);
    const Json& fields = report.at("fields");
    ASSERT_EQ(fields.size(), kFields.size());
    for (const Field& field : kFields) {
        SCOPED_TRACE(field.number);
        const Json& object = fields[static_cast<std::size_t>(field.number - 1)];
        EXPECT_EQ(keysOf(object), (std::vector<std::string>{"field", "site", "found", "expected"}));
        EXPECT_EQ(object.at("field"), field.number);
        if (field.number >= 3 && field.number <= 11) {
            EXPECT_EQ(object.at("site"), "ok");
            // The four digits are the opcode before the value and the byte after it. 6A is the x86
            // push of a one-byte value, 68 the push of a four-byte value and E8 a call; field 6 is
            // the one pool size stored in one byte.
            EXPECT_EQ(object.at("found"), field.number == 6 ? "6ae8" : "68e8") << "a push, then its call";
            EXPECT_EQ(object.at("expected"), object.at("found"));
        } else {
            EXPECT_EQ(object.at("site"), "not checked");
            // Fields with no known site still have both members, as null, so a reader of the JSON
            // finds the same four keys in each entry.
            EXPECT_TRUE(object.at("found").is_null());
            EXPECT_TRUE(object.at("expected").is_null());
        }
    }
}

// The data files beside the executable on the disk, found in any letter case:
// check weighs each pool against them, set refuses a limit below them.
TEST_P(CliOnDisk, CheckAndSetWeighThePoolsAgainstTheDataFilesBesideTheExecutable) {
    // The executable with the town's settings, which the refused set below must leave unchanged;
    // original would no longer match the file.
    const GameFile executable = withTown();
    const ProgramRun check = cli({"check", "{PATH}"});
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_EQ(lastLines(check.out, kTownCheck.size()), kTownCheck);

    // 2 is a legal pool size by the fixed rules, so the refusal comes from the data alone: the
    // town places three crates. The problem names the field and the count found, and --force is
    // offered as for other refusals.
    EXPECT_EQ(cli({"set", "{PATH}", "buildings=2"}),
              (ProgramRun{1, "",
                          refusalLines(folder.file("gta3.exe"),
                                       {"field 7 (buildings): 2 is below the 3 buildings your data places"},
                                       kNothingWritten)}));
    EXPECT_EQ(readFile(exe()), executable);
}

// The data files are those beside the file that is patched, whatever form
// PATH takes: the folder, the file by a bare name in the folder the run
// starts in, or a symbolic link to it from elsewhere.
TEST_P(CliOnDisk, FindsTheDataFilesBesideTheExecutableWhateverFormPathTakes) {
    withTown();
    testing::RunSetup inFolder;
    // The relative paths make sense only from the executable's folder, so those runs start there.
    // A bare "gta3.exe" has no folder part, and the data files then have to be looked for in the
    // working folder.
    inFolder.workingFolder = utf8Path(folder.path());
    const struct {
        const char* name;
        std::string path;
        testing::RunSetup setup;
    } cases[] = {
        {"the folder", utf8Path(folder.path()), {}},
        {"a bare file name", "gta3.exe", inFolder},
        {"a relative path",
         std::string(".") + static_cast<char>(std::filesystem::path::preferred_separator) + "gta3.exe", inFolder},
    };
    for (const auto& c : cases) {
        const ProgramRun check = runCli({"check", c.path}, c.setup);
        EXPECT_EQ(check.exitCode, 0) << c.name << ": " << check.err;
        EXPECT_EQ(lastLines(check.out, kTownCheck.size()), kTownCheck) << c.name;
    }
#ifndef _WIN32
    // The link stands in a folder with no data files. The expected lines can appear only if the
    // program follows the link to its target and looks there; the link's own folder would give the
    // "not checked against the map" line.
    const TempFolder elsewhere;
    std::filesystem::create_symlink(exe(), elsewhere.path() / "gta3.exe");
    const ProgramRun linked = runCli({"check", elsewhere.file("gta3.exe")});
    EXPECT_EQ(linked.exitCode, 0) << linked.err;
    EXPECT_EQ(lastLines(linked.out, kTownCheck.size()), kTownCheck) << "through a symbolic link";
#endif
}

TEST_P(CliOnDisk, SetAndResetRefuseWhatTheGameCannotTakeWritingNothing) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> problems;
    };
    // The floor of 19 is the sum of 13 trains and 6 planes, hence 18 as a case, and 128 is the
    // first value that a signed byte reads as negative. In the last case the problems come in
    // field order, 3, 6, 12, not in the order given, and fields 1 and 5 are absent because their
    // values break no rule.
    const Case cases[] = {
        {{"set", "{PATH}", "6=0"},
         {"field 6 (vehicles): 0 is outside 19 to 127; the game adds 13 trains and 6 planes when it starts"}},
        {{"set", "{PATH}", "vehicles=18"},
         {"field 6 (vehicles): 18 is outside 19 to 127; the game adds 13 trains and 6 planes when it starts"}},
        {{"set", "{PATH}", "6=128"},
         {"field 6 (vehicles): 128 is outside 19 to 127; the game reads a push imm8 as signed"}},
        {{"set", "{PATH}", "3=0"}, {"field 3 (ptrnode): 0 is below 1; a pool needs at least one slot"}},
        {{"set", "{PATH}", "11=-2147483648"},
         {"field 11 (audioscriptobj): -2147483648 is below 1; a pool needs at least one slot"}},
        {{"set", "{PATH}", "12=256"},
         {"field 12 (unknown3): 256 is outside 0 to 255; a 1-byte field keeps only the low 8 bits"}},
        {{"set", "{PATH}", "13=-1"},
         {"field 13 (unknown4): -1 is outside 0 to 255; a 1-byte field keeps only the low 8 bits"}},
        {{"set", "{PATH}", "23=ABCDEFGHIJKLM"}, {"field 23 (carcols.dat): 13 bytes do not fit its 12-byte slot"}},
        {{"set", "{PATH}", "25=DATA\\GTA3.DAT.X"}, {"field 25 (gta3.dat): 15 bytes do not fit its 14-byte slot"}},
        {{"set", "{PATH}", "38=Ёлки-палки, 2024!"}, {"field 38 (user.files): 17 bytes do not fit its 16-byte slot"}},
        {{"set", "--hex", "{PATH}", "38=4142434445464748494a4b4c4d4e4f5051"},
         {"field 38 (user.files): 17 bytes do not fit its 16-byte slot"}},
        {{"set", "{PATH}", "12=999", "6=200", "1=-5", "5=150", "3=0"},
         {"field 3 (ptrnode): 0 is below 1; a pool needs at least one slot",
          "field 6 (vehicles): 200 is outside 19 to 127; the game reads a push imm8 as signed",
          "field 12 (unknown3): 999 is outside 0 to 255; a 1-byte field keeps only the low 8 bits"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        EXPECT_EQ(cli(c.arguments),
                  (ProgramRun{1, "", refusalLines(folder.file("gta3.exe"), c.problems, kNothingWritten)}));
        EXPECT_EQ(onDisk(), original);
    }
}

TEST_P(CliOnDisk, ValuesAtTheEdgesOfWhatTheGameTakesAreWritten) {
    // Each value is the last one accepted: 127 for a signed byte, 14 bytes for field 25, 16 for
    // field 38. The Cyrillic text is longer than 16 bytes in UTF-8, so it passes only if its
    // length is measured after conversion to Windows-1251.
    EXPECT_EQ(cli({"set", "{PATH}", "6=127", "3=1", "12=0", "13=255", "23=ABCDEFGHIJKL", "25=DATA\\GTA3.DATX",
                   "38=Ёлки-палки, 202!"}),
              (ProgramRun{0, "", ""}));
    EXPECT_EQ(onDisk(), originalWith({{6, {127}},
                                      {3, {1, 0, 0, 0}},
                                      {12, {0}},
                                      {13, {255}},
                                      {23, bytesOf("ABCDEFGHIJKL")},
                                      {25, bytesOf("DATA\\GTA3.DATX")},
                                      {38, bytesOf("\xA8\xEB\xEA\xE8-\xEF\xE0\xEB\xEA\xE8, 202!")}}));
    // The lower end of field 6, in a run of its own because a field may be given just once in a
    // command.
    EXPECT_EQ(cli({"set", "{PATH}", "6=19"}), (ProgramRun{0, "", ""}));
}

TEST_P(CliOnDisk, ForceWritesTheWindowsBytesAndSaysWhatItOverrode) {
    const std::map<int, std::string> texts = {{6, "200"}, {12, "999"}, {23, "ABCDEFGHIJKLMNOP"}, {11, "-1"}};
    std::map<int, Bytes> windowBytes;
    for (const auto& [number, text] : texts)
        windowBytes[number] = saveBytes(fieldByNumber(number), text);
    const std::string overridden =
        overriddenLines(folder.file("gta3.exe"),
                        {"field 6 (vehicles): 200 is outside 19 to 127; the game reads a push imm8 as signed",
                         "field 11 (audioscriptobj): -1 is below 1; a pool needs at least one slot",
                         "field 12 (unknown3): 999 is outside 0 to 255; a 1-byte field keeps only the low 8 bits",
                         "field 23 (carcols.dat): 16 bytes do not fit its 12-byte slot"});

    for (const auto& arguments :
         {std::vector<std::string>{"set", "--force", "{PATH}", "6=200", "12=999", "23=ABCDEFGHIJKLMNOP", "11=-1"},
          std::vector<std::string>{"set", "{PATH}", "6=200", "12=999", "--force", "23=ABCDEFGHIJKLMNOP", "11=-1"}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        writeFile(exe(), original);
        EXPECT_EQ(cli(arguments), (ProgramRun{0, "", overridden}));
        EXPECT_EQ(onDisk(), originalWith(windowBytes));
    }
    EXPECT_EQ(windowBytes[12], Bytes{0xE7}) << "the low byte of 999";

    writeFile(exe(), original);
    EXPECT_EQ(cli({"set", "--force", "{PATH}", "6=abc"}),
              (ProgramRun{1, "", failureLine(folder.file("gta3.exe"), "'abc' is not a valid integer value")}))
        << "a text that is no integer has no bytes to force";
    EXPECT_EQ(onDisk(), original);
}

TEST_P(CliOnDisk, ABrokenHeaderAnUnknownEntryPointOrAChangedOpcodeIsReportedAndRefused) {
    const std::uint32_t otherEntryPoint = build().entryPoint + 0x10;
    const std::uint32_t vehiclesOpcodeAt = expectedSite(fieldByNumber(6), GetParam())->beforeOffset;
    struct Case {
        std::string name;
        GameFile content;
        std::string buildLine;
        std::optional<std::uint32_t> entryPoint; // as check --json gives it
        std::map<int, std::string> unexpectedSites;
        std::string problem;
    };
    const Case cases[] = {
        {"broken header",
         testing::damaged(original, testing::HeaderDamage::NoPeSignature),
         "build: not a PE executable",
         std::nullopt,
         {},
         "not a PE executable: its header is missing or broken"},
        {"unknown entry point",
         testing::withPeHeader(original, otherEntryPoint),
         "build: unknown (entry point " + hexAddress(otherEntryPoint) + ")",
         otherEntryPoint,
         {},
         "unknown build: entry point " + hexAddress(otherEntryPoint) + ", where " + std::string(build().name) +
             " has " + hexAddress(build().entryPoint)},
        {"changed opcode",
         patched(original, vehiclesOpcodeAt, {kPushImm32}),
         "build: " + std::string(build().name) + " (entry point " + hexAddress(build().entryPoint) + ")",
         build().entryPoint,
         {{6, "unexpected: found 68e8, expected 6ae8"}},
         "field 6 (vehicles): unexpected code around it: found 68e8, expected 6ae8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(exe(), c.content);

        const ProgramRun check = cli({"check", "--all", "{PATH}"});
        EXPECT_EQ(check.exitCode, 1);
        EXPECT_EQ(check.err, refusalLines(folder.file("gta3.exe"), {c.problem}));
        std::vector<std::string> lines = linesOf(check.out);
        ASSERT_EQ(lines.size(), 2 + kFields.size() + 2);
        EXPECT_EQ(lines[1], c.buildLine);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end() - 2), checkFieldLines(c.unexpectedSites));
        EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
                  (std::vector<std::string>{kNoData, kNoDataVerdict}));
        // For a person, the fields with something to say, and one line for the rest.
        const ProgramRun grouped = cli({"check", "{PATH}"});
        EXPECT_EQ(grouped.err, check.err);
        const std::vector<std::string> fieldLines = checkFieldLines(c.unexpectedSites, true);
        lines = linesOf(grouped.out);
        ASSERT_EQ(lines.size(), 2 + fieldLines.size() + 2);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end() - 2), fieldLines);

        const ProgramRun checkJson = cli({"check", "--json", "{PATH}"});
        EXPECT_EQ(checkJson.exitCode, 1);
        const Json report = Json::parse(checkJson.out);
        if (c.unexpectedSites.empty())
            EXPECT_TRUE(report.at("build").is_null());
        else
            EXPECT_EQ(report.at("build"), std::string(build().id)) << "the build is known, its code changed";
        if (c.entryPoint)
            EXPECT_EQ(report.at("entryPoint"), *c.entryPoint);
        else
            EXPECT_TRUE(report.at("entryPoint").is_null());
        EXPECT_EQ(report.at("fields")[5].at("site"), c.unexpectedSites.count(6) > 0 ? "unexpected" : "ok");

        const std::string refused = refusalLines(folder.file("gta3.exe"), {c.problem}, kNothingWritten);
        EXPECT_EQ(cli({"set", "{PATH}", "6=100"}), (ProgramRun{1, "", refused}));
        EXPECT_EQ(cli({"reset", "{PATH}", "limits"}), (ProgramRun{1, "", refused}));
        EXPECT_EQ(onDisk(), c.content);

        EXPECT_EQ(cli({"set", "{PATH}", "--force", "6=100"}),
                  (ProgramRun{0, "", overriddenLines(folder.file("gta3.exe"), {c.problem})}));
        EXPECT_EQ(onDisk(), patched(c.content, offset(6), {100}));
    }

    // A site is checked only for a field being written.
    writeFile(exe(), patched(original, vehiclesOpcodeAt, {kPushImm32}));
    EXPECT_EQ(cli({"set", "{PATH}", "5=1"}), (ProgramRun{0, "", ""}));
    EXPECT_EQ(cli({"reset", "{PATH}", "names"}), (ProgramRun{0, "", ""}));
}

// A dry run prints what the command would, then its own line, and changes no
// byte; it opens the file for reading only, so a copy nobody may write is checked too.
TEST_P(CliOnDisk, ADryRunPrintsTheCommandsLinesAndChangesNoByte) {
    const std::string dry = "quelltide-cli: nothing written (--dry-run)\n";
    const std::string tooMany = "field 6 (vehicles): 300 is outside 19 to 127; the game reads a push imm8 as signed";
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        ProgramRun run;
    };
    const Case cases[] = {
        {{"set", "--dry-run", "{PATH}", "5=7", "38=Моды"}, "", {0, "", dry}},
        {{"set", "{PATH}", "6=300", "--dry-run"},
         "",
         {1, "", refusalLines(folder.file("gta3.exe"), {tooMany}, kNothingWritten) + dry}},
        {{"set", "--force", "{PATH}", "--dry-run", "6=300"},
         "",
         {0, "", overriddenLines(folder.file("gta3.exe"), {tooMany}) + dry}},
        {{"reset", "{PATH}", "all", "--dry-run"}, "", {0, "", dry}},
        {{"apply", "--dry-run", "{PATH}", "-"}, "peds = 7\n", {0, "", dry}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        testing::RunSetup setup;
        setup.input = c.input;
        EXPECT_EQ(cli(c.arguments, setup), c.run);
        EXPECT_EQ(onDisk(), original);
    }
    makeReadOnly();
    EXPECT_EQ(cli({"set", "--dry-run", "{PATH}", "5=7"}, testing::unableToWriteReadOnly()), (ProgramRun{0, "", dry}));
    EXPECT_EQ(onDisk(), original);
}

TEST_P(CliOnDisk, AReadOnlyCopyIsShown) {
    makeReadOnly();
    EXPECT_EQ(cli({"show", "{PATH}"}, testing::unableToWriteReadOnly()), (ProgramRun{0, kShown, ""}));
}

TEST_P(CliOnDisk, AReadOnlyCopyIsNeverPatched) {
    makeReadOnly();
    // Without this check, a user who may write read-only files would see set succeed, and the
    // failure would look like a fault in the program and not in how the test was run.
    ASSERT_TRUE(testing::readOnlyIsEnforced(exe()))
        << "this user may write read-only files; run this case as another (root under Wine writes anything)";
    const ProgramRun run = cli({"set", "{PATH}", "5=1"}, testing::unableToWriteReadOnly());
    EXPECT_EQ(run.exitCode, 1);
#ifdef _WIN32
    // What the commonest cause (a game under Program Files) asks of the user.
    const std::string after = "); only an administrator may write there (as in Program Files): run this from an "
                              "elevated prompt, or give your user write access to the file";
#else
    const std::string after = ")";
#endif
    EXPECT_TRUE(isLineWithSystemWords(
        run.err, "quelltide-cli: " + folder.file("gta3.exe") + ": File access denied (error 5", after));
    EXPECT_EQ(onDisk(), original);
}

#ifdef _WIN32
TEST_P(CliOnDisk, AFileThatAnotherProgramHoldsIsNamedWithTheSystemsWordsAndWhatToDo) {
    // As a running game holds its executable: others may read it, nobody may write.
    const std::string path = folder.file("gta3.exe");
    // Shares reading alone, so a later open for writing fails with the sharing violation, error
    // 32, while show still works. The handle must stay open until the last command has run.
    win32::KernelHandle holder(
        CreateFileW(win32::toUtf16(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);

    EXPECT_EQ(cli({"show", "{PATH}"}), (ProgramRun{0, kShown, ""})) << "reading is shared";
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"set", "{PATH}", "5=200"},
                                                      std::vector<std::string>{"set", "--force", "{PATH}", "5=200"},
                                                      std::vector<std::string>{"reset", "{PATH}", "all"}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const ProgramRun run = cli(arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        // The system's words stand in the middle, after "I/O error 32: " and before the advice, so
        // the check fixes both ends and leaves the part that depends on the system's language
        // open.
        EXPECT_TRUE(isLineWithSystemWords(run.err, "quelltide-cli: " + path + ": I/O error 32",
                                          "; close the game (or the program that holds it) and try again"));
    }
    holder.reset();
    EXPECT_EQ(onDisk(), original);
}
#endif

// The usage does not depend on the build: one is enough.
class CliUsage : public CliOnDisk {};
// Deriving from CliOnDisk reuses its SetUp and helpers, but instantiations go by suite name, so
// the BothBuilds list does not apply here and each CliUsage test runs once.
INSTANTIATE_TEST_SUITE_P(OneBuild, CliUsage, ::testing::Values(Layout::Size246000),
                         [](const auto&) { return "Size246000"; });

TEST_P(CliUsage, AUsageErrorExitsWithTwoAndTheUsageTouchingNothing) {
    struct Case {
        std::vector<std::string> arguments;
        std::string problem;
    };
    const Case cases[] = {
        {{}, "no command given"},
        {{"patch", "{PATH}"}, "unknown command 'patch'"},
        {{"\x1B[2J", "{PATH}"}, "unknown command '\\x1B[2J'"},
        {{"show"}, "wrong number of arguments for show"},
        {{"show", "{PATH}", "{PATH}"}, "wrong number of arguments for show"},
        {{"show", "--hex", "{PATH}"}, "show has no option '--hex'"},
        {{"set", "{PATH}"}, "wrong number of arguments for set"},
        {{"set", "{PATH}", "--json", "5=1"}, "set has no option '--json'"},
        {{"set", "{PATH}", "0=1"}, "'0=1' is not FIELD=TEXT with a field's key or its number from 1 to 38"},
        {{"set", "{PATH}", "39=1"}, "'39=1' is not FIELD=TEXT with a field's key or its number from 1 to 38"},
        {{"set", "{PATH}", "+5=1"}, "'+5=1' is not FIELD=TEXT with a field's key or its number from 1 to 38"},
        {{"set", "{PATH}", "5"}, "'5' is not FIELD=TEXT with a field's key or its number from 1 to 38"},
        {{"set", "{PATH}", "=5"}, "'=5' is not FIELD=TEXT with a field's key or its number from 1 to 38"},
        {{"set", "{PATH}", "5=1", "05=2"}, "field 5 is given more than once"},
        {{"set", "{PATH}", "5=1", "0005=2"}, "field 5 is given more than once"}, // one rule whatever the zeros
        {{"set", "{PATH}", "00=1"}, "'00=1' is not FIELD=TEXT with a field's key or its number from 1 to 38"},
        {{"set", "{PATH}", "0039=1"}, "'0039=1' is not FIELD=TEXT with a field's key or its number from 1 to 38"},
        {{"set", "{PATH}", "1000000000000000000005=1"},
         "'1000000000000000000005=1' is not FIELD=TEXT with a field's key or its number from 1 to 38"},
        {{"show", ""}, "PATH is empty: give gta3.exe or the folder that holds it"},
        {{"set", "{PATH}", "treatables=1"}, "unknown field 'treatables'; did you mean 'treadables'?"},
        {{"set", "{PATH}", "main_scm=x"}, "unknown field 'main_scm'; did you mean 'main.scm'?"},
        {{"set", "{PATH}", "peds=1", "5=2"}, "field 5 is given more than once"},
        {{"set", "{PATH}", "PEDS=1", "peds=2"}, "field 5 is given more than once"},
        {{"show", "--json", "--ini", "{PATH}"}, "show takes --json or --ini, not both"},
        {{"apply", "{PATH}"}, "wrong number of arguments for apply"},
        {{"apply", "--hex", "{PATH}", "-"}, "apply has no option '--hex'"},
        {{"apply", "{PATH}", ""}, "PRESET is empty: give a preset's file, or - for standard input"},
        {{"set", "", "5=1"}, "PATH is empty: give gta3.exe or the folder that holds it"},
        {{"reset", "{PATH}"}, "wrong number of arguments for reset"},
        {{"reset", "{PATH}", "everything"}, "reset takes limits, names or all, not 'everything'"},
        {{"defaults", "{PATH}"}, "wrong number of arguments for defaults"},
        {{"check"}, "wrong number of arguments for check"},
        {{"check", "{PATH}", "{PATH}"}, "wrong number of arguments for check"},
        {{"check", "--force", "{PATH}"}, "check has no option '--force'"},
        {{"show", "--force", "{PATH}"}, "show has no option '--force'"},
        {{"reset", "--hex", "{PATH}", "all"}, "reset has no option '--hex'"},
        {{"show", "--dry-run", "{PATH}"}, "show has no option '--dry-run'"},
        {{"check", "--dry-run", "{PATH}"}, "check has no option '--dry-run'"},
        {{"check", "--json", "--all", "{PATH}"}, "check takes --json or --all, not both"},
        {{"show", "--all", "{PATH}"}, "show has no option '--all'"},
        {{"--version", "now"}, "--version takes nothing after it"},
    };
    const std::string usage = cli({"--help"}).out;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        EXPECT_EQ(cli(c.arguments), (ProgramRun{2, "", "quelltide-cli: " + c.problem + "\n\n" + usage}));
    }
    EXPECT_EQ(onDisk(), original);
}

#ifdef _WIN32
TEST(Cli, OutputToAPipeWhoseReaderHasGoneFailsWithTheSystemsWords) {
    // Windows calls it one of two things, depending on how far the pipe is gone.
    const auto lineFor = [](DWORD code) {
        return "quelltide-cli: cannot write the output: " + win32::systemWords(code) + "\n";
    };
    testing::RunSetup setup;
    setup.outputToAPipeNobodyReads = true;
    const ProgramRun run = runCli({"defaults"}, setup);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err == lineFor(ERROR_NO_DATA) || run.err == lineFor(ERROR_BROKEN_PIPE)) << run.err;
}

TEST(Cli, AnArgumentWithoutAUtf8FormIsAUsageError) {
    const std::string usage = runCli({"--help"}).out;
    // D800 is the first half of a UTF-16 pair and has no UTF-8 form alone. The message counts
    // arguments from 1 without the program's name: show is 1, this one is 2.
    EXPECT_EQ(testing::runCliWithWideArguments({L"show", std::wstring(1, static_cast<wchar_t>(0xD800))}),
              (ProgramRun{2, "", "quelltide-cli: argument 2 holds a UTF-16 surrogate without its pair\n\n" + usage}));
}
#else
// Output that does not arrive fails the command: one build is enough.
class CliOutput : public CliOnDisk {};
INSTANTIATE_TEST_SUITE_P(OneBuild, CliOutput, ::testing::Values(Layout::Size246000),
                         [](const auto&) { return "Size246000"; });

TEST_P(CliOutput, OutputToAFullDiskFailsTheCommandWithTheReason) {
    testing::RunSetup toFullDisk;
    toFullDisk.outputPath = "/dev/full";
    const std::string noSpace = "cannot write the output: No space left on device";
    const std::vector<std::string> printing[] = {
        {"--help"},
        {"--version"},
        {"defaults"},
        {"defaults", "--json"},
    };
    for (const auto& arguments : printing) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        EXPECT_EQ(runCli(arguments, toFullDisk), (ProgramRun{1, "", "quelltide-cli: " + noSpace + "\n"}));
    }
    const std::vector<std::string> printingOfTheFile[] = {
        {"show", "{PATH}"},
        {"show", "--json", "{PATH}"},
        {"check", "{PATH}"},
        {"check", "--json", "{PATH}"},
    };
    for (const auto& arguments : printingOfTheFile) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        EXPECT_EQ(runCli(withPath(arguments), toFullDisk),
                  (ProgramRun{1, "", failureLine(folder.file("gta3.exe"), noSpace)}));
    }
    // A command that wrote the file, then could not say so, says what it wrote.
    withTown();
    ASSERT_EQ(cli({"set", "--force", "{PATH}", "buildings=1"}).exitCode, 0);
    EXPECT_EQ(runCli(withPath({"fit", "{PATH}"}), toFullDisk),
              (ProgramRun{1, "", failureLine(folder.file("gta3.exe"), noSpace + "; written: field 7")}));
    EXPECT_EQ(onDisk().read(offset(7), 4), (Bytes{4, 0, 0, 0})) << "3 buildings and 10 % more";
    writeFile(exe(), original);
    // A command that prints nothing does not fail, and a usage error keeps its status.
    EXPECT_EQ(runCli(withPath({"set", "{PATH}", "5=7"}), toFullDisk), (ProgramRun{0, "", ""}));
    EXPECT_EQ(onDisk(), originalWith({{5, {7, 0, 0, 0}}}));
    EXPECT_EQ(runCli({"show"}, toFullDisk).exitCode, 2);
}

// A limit on the size of the files a process may write (ulimit -f) is a
// failure in the system's words, never a death by SIGXFSZ, and the line says
// what became of each field.
TEST_P(CliOutput, AFileSizeLimitFailsTheWritesSayingWhatBecameOfEachField) {
    // Field 38 lies above 0x200000 in both layouts, so a limit can be set between it and field 5,
    // or inside the slot itself.
    const std::uint32_t slot = fieldByNumber(38).offset(GetParam());
    const Bytes peds = {200, 0, 0, 0};
    const struct {
        std::uint64_t limit;
        std::string happened;
        GameFile expected;
    } cases[] = {
        {slot + 5, "Disk full (error 101); written: field 5; partly written: field 38",
         originalWith({{5, peds}, {38, {'A', 'B', 'C', 'D', 'E'}}})},
        {0x100000,
         "I/O error " + std::to_string(EFBIG) + ": " + std::strerror(EFBIG) +
             "; written: field 5; not written: field 38",
         originalWith({{5, peds}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        // The run before left field 5 changed, and part of field 38 in the first case, so the
        // planted file is restored for each limit.
        writeFile(exe(), original);
        testing::RunSetup limited;
        limited.fileSizeLimit = c.limit;
        EXPECT_EQ(cli({"set", "{PATH}", "5=200", "38=ABCDEFGHIJKLMNOP"}, limited),
                  (ProgramRun{1, "", failureLine(folder.file("gta3.exe"), c.happened)}));
        EXPECT_EQ(onDisk(), c.expected);
    }
}
#endif

TEST(Cli, HelpAndVersionGoToStandardOutput) {
    const ProgramRun help = runCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.substr(0, kUsageStart.size()), kUsageStart);
    EXPECT_EQ(help.err, "");
    // --help wins over the rest of the command line: set without a path would otherwise be a usage
    // error with exit code 2.
    EXPECT_EQ(runCli({"set", "--help"}), help);
    EXPECT_EQ(runCli({"--version"}), (ProgramRun{0, std::string("quelltide-cli ") + QUELLTIDE_VERSION + "\n", ""}));
}

TEST(Cli, DefaultsPrintsTheFieldTable) {
    const ProgramRun run = runCli({"defaults"});
    ASSERT_EQ(run.exitCode, 0);
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(run.out.substr(start, end - start));
    // A heading and one line for each field, so lines[n] is field n, with no shift by one. The
    // JSON table has no heading, and its field n is entry n - 1.
    ASSERT_EQ(lines.size(), 1 + kFields.size());
    EXPECT_EQ(lines[0],
              " n  key             group                  kind   offset 0x246000  offset 0x245000  read  write  "
              "default text");
    EXPECT_EQ(lines[1],
              " 1  unknown1        Unknown Limits         int32  0x460c           0x460c              4      4  "
              "512");
    EXPECT_EQ(lines[6],
              " 6  vehicles        Vehicles Limit         int8   0xa17d6          0xa18c6             1      1  "
              "110");
    EXPECT_EQ(lines[11],
              "11  audioscriptobj  AudioScriptObj Limit   int32  0xa1864          0xa1954             4      4  "
              "256");
    // Field 25 is a name whose two widths differ: 16 bytes are read and 14 written. A text longer
    // than 14 bytes is therefore refused by set although show could display it.
    EXPECT_EQ(lines[25],
              "25  gta3.dat        GTA3.DAT               name   0x1f57c4         0x1f55ac           16     14  "
              "DATA\\GTA3.DAT");
    // The last line, so a field table that lost or gained an entry in the middle shows up here as
    // well as in the count.
    EXPECT_EQ(lines[38],
              "38  user.files      GTA3 USER FILES        name   0x20f495         0x20ed5d           16     16  "
              "GTA3 User Files");
}

TEST(Cli, DefaultsJsonParsesBackToTheFieldTable) {
    const ProgramRun run = runCli({"defaults", "--json"});
    ASSERT_EQ(run.exitCode, 0);
    const Json table = Json::parse(run.out);
    ASSERT_EQ(table.size(), kFields.size());
    const std::vector<std::string> textLines = linesOf(runCli({"defaults"}).out);
    for (const Field& field : kFields) {
        SCOPED_TRACE(field.number);
        const Json& object = table[static_cast<std::size_t>(field.number - 1)];
        EXPECT_EQ(keysOf(object), (std::vector<std::string>{"field", "key", "group", "kind", "offset246000",
                                                            "offset245000", "readWidth", "writeWidth", "text", "hex"}));
        EXPECT_EQ(object.at("field"), field.number);
        EXPECT_EQ(object.at("key"), field.key);
        // Indexed by the number itself because of the heading, while object above uses the number
        // minus 1.
        const std::string& line = textLines.at(static_cast<std::size_t>(field.number));
        // The key starts after the two-digit number and two spaces. The extra space compared after
        // it shows that the printed key ends there and is not the start of a longer one.
        EXPECT_EQ(line.substr(4, field.key.size() + 1), std::string(field.key) + " ")
            << "the key as the text prints it";
        EXPECT_NE(line.find("  " + object.at("group").get<std::string>() + "  "), std::string::npos)
            << "the group as the text prints it";
        EXPECT_EQ(object.at("kind"), kindOf(field.number));
        // The offsets are JSON numbers here and hexadecimal in the text table, and they are
        // compared with the field table itself, both layouts side by side.
        EXPECT_EQ(object.at("offset246000"), field.offset246000);
        EXPECT_EQ(object.at("offset245000"), field.offset245000);
        EXPECT_EQ(object.at("readWidth"), field.readWidth);
        EXPECT_EQ(object.at("writeWidth"), field.writeWidth);
        EXPECT_EQ(object.at("text"), std::string(field.defaultText));
        EXPECT_EQ(bytesOfHex(object.at("hex").get<std::string>()), field.defaultText);
    }
    EXPECT_EQ(table[5].at("group"), "Vehicles Limit");
    // Literals for one field, entry 20 being field 21, so that the text and its hex digits are
    // fixed independently of the field table that the loop compares with.
    EXPECT_EQ(table[20].at("text"), "models\\txd.dir");
    EXPECT_EQ(table[20].at("hex"), "6d6f64656c735c7478642e646972");
}

} // namespace
} // namespace quelltide
