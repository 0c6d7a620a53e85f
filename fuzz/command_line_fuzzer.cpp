// The whole command line: the input is an argument vector, its arguments
// separated by zero bytes, run by the program's own entry point over a file
// system in memory that holds executables of both builds, damaged ones and
// files of other sizes. After two zero bytes in a row comes a preset, which
// both standard input and /mods/preset.ini hold. An input that starts with
// '!' first names a platform call to fail and the error it fails with (two
// bytes), as a full disk or a held file would.

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/preset.h"
#include "cli/program.h"
#include "cli/texts/safe_text.h"
#include "core/executable/field_table.h"
#include "core/executable/game_builds.h"
#include "core/map/map_data_reader.h"
#include "core/platform/errors.h"
#include "core/text/utf8.h"
#include "fuzz/properties.h"
#include "tests/cli/in_process.h"
#include "tests/support/data_report.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/game_file.h"
#include "tests/support/random_game_folder.h"
#include "tests/support/synthetic_executable.h"

namespace {

using namespace quelltide;
using quelltide::testing::FakeFileSystem;
using quelltide::testing::GameFile;
using quelltide::testing::makeSyntheticExecutable;
using quelltide::testing::StringInput;
using quelltide::testing::StringOutput;

// Errors that the platform calls fail with: codes of the table, a held file,
// and POSIX numbers with their words.
IoError faultError(int selector) {
    switch (selector % 6) {
    case 0: return IoError::fromPosix(2, IoError::kFileNotFound, "No such file or directory", false);
    case 1: return IoError::fromPosix(13, IoError::kAccessDenied, "Permission denied", false);
    case 2: return IoError::fromWindows(IoError::kSharingViolation, "The process cannot access the file", true);
    case 3: return IoError(IoError::kSharingViolation);
    case 4: return IoError::fromPosix(26, std::nullopt, "Text file busy\x1B[2J", true);
    default: return IoError::fromPosix(5, std::nullopt, "Input/output error", false);
    }
}

// Where the preset of a run lies, beside standard input.
const std::string kPresetPath = "/mods/preset.ini";

// The executables every run starts from: both builds, damaged ones, files of
// other sizes, and a folder that holds gta3.exe in two letter cases.
const FakeFileSystem& pristine() {
    static const FakeFileSystem fileSystem = [] {
        const GameBuild& build10 = kGameBuilds[0];
        const GameBuild& build11 = kGameBuilds[1];
        FakeFileSystem made;
        made.files["/g10/gta3.exe"] = makeSyntheticExecutable(build10, 1);
        // The 1.1 build with data files beside it, which check reads and set weighs pool limits against.
        quelltide::testing::RandomFolderShape shape;
        shape.areas = 2;
        const quelltide::testing::GameFolder map = quelltide::testing::randomGameFolder(11, shape);
        quelltide::testing::writeTo(map, made, "/g11");
        GameFile withMap = makeSyntheticExecutable(build11, 2);
        saveFieldText(withMap, build11.layout, fieldByNumber(kDefaultDatField), map.defaultDat);
        saveFieldText(withMap, build11.layout, fieldByNumber(kGta3DatField), map.gta3Dat);
        made.files["/g11/GTA3.EXE"] = withMap;
        made.files["/broken/gta3.exe"] = quelltide::testing::damaged(makeSyntheticExecutable(build10, 3),
                                                                     quelltide::testing::HeaderDamage::NoPeSignature);
        made.files["/moved/gta3.exe"] =
            quelltide::testing::withPeHeader(makeSyntheticExecutable(build11, 4), build11.entryPoint + 0x10);
        GameFile changedSite = makeSyntheticExecutable(build10, 5);
        changedSite.write(expectedSite(fieldByNumber(6), build10.layout)->beforeOffset, Bytes{kPushImm32});
        made.files["/opcode/gta3.exe"] = changedSite;
        GameFile longer = makeSyntheticExecutable(build10, 6);
        longer.resize(longer.size() + 1);
        made.files["/longer/gta3.exe"] = longer;
        GameFile shorter = makeSyntheticExecutable(build11, 7);
        shorter.resize(4096);
        made.files["/short/gta3.exe"] = shorter;
        made.files["/empty/gta3.exe"] = GameFile();
        made.files["/two/gta3.exe"] = makeSyntheticExecutable(build10, 8);
        made.files["/two/Gta3.exe"] = makeSyntheticExecutable(build10, 9);
        made.files[kPresetPath] = GameFile();
        made.logCalls = false;
        return made;
    }();
    return fileSystem;
}

// The arguments, separated by zero bytes, up to two zero bytes in a row; the
// rest is the preset that standard input and kPresetPath hold.
std::pair<std::vector<std::string>, std::string_view> argumentsAndPresetOf(std::string_view input) {
    std::string_view preset;
    if (const std::size_t end = input.find(std::string_view("\0\0", 2)); end != std::string_view::npos) {
        preset = input.substr(end + 2);
        input = input.substr(0, end);
    }
    std::vector<std::string> arguments;
    if (input.empty()) return {arguments, preset};
    for (std::size_t start = 0;;) {
        const std::size_t end = input.find('\0', start);
        arguments.emplace_back(input.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return {arguments, preset};
}

// The fields a command may write: those that set names, that the preset of
// apply names, those of the group that reset restores, or the pool limits
// that fit raises.
std::set<int> writableFields(const cli::CommandLine& command, std::string_view preset) {
    std::set<int> fields;
    switch (command.action) {
    case cli::Action::Set:
        for (const cli::Assignment& assignment : command.assignments)
            fields.insert(assignment.field);
        break;
    case cli::Action::Reset:
        for (const Field& field : kFields)
            if (command.groups.includes(field.group())) fields.insert(field.number);
        break;
    case cli::Action::Apply:
        try {
            for (const auto& [field, text] : cli::readPreset(preset))
                fields.insert(field);
        } catch (const cli::PresetError&) {
        }
        break;
    case cli::Action::Fit:
        for (const MapPool& pool : kMapPools)
            fields.insert(pool.field);
        break;
    default: break;
    }
    return fields;
}

// The byte ranges that a command may write in a file of `size` bytes: the
// slots of the fields it may write.
std::vector<std::pair<std::uint64_t, std::uint64_t>> writableRanges(const cli::CommandLine& command,
                                                                    std::string_view preset, std::uint64_t size) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    const auto layout = layoutForSize(size);
    if (!layout) return ranges;
    for (const int number : writableFields(command, preset)) {
        const Field& field = fieldByNumber(number);
        ranges.emplace_back(field.offset(*layout), field.offset(*layout) + field.writeWidth);
    }
    return ranges;
}

// No text that a preset gives holds a zero byte, raw or escaped: in a slot
// it would end the name early.
void checkNoZeroByteTaken(const cli::CommandLine& command, std::string_view preset) {
    if (command.action != cli::Action::Apply) return;
    try {
        for (const auto& [field, text] : cli::readPreset(preset))
            FUZZ_CHECK(text.find('\0') == std::string::npos);
    } catch (const cli::PresetError&) {
    }
}

// Every file keeps its size; a command that failed changed no byte, one that
// succeeded only bytes of the slots it may write.
void checkFiles(const FakeFileSystem& fileSystem, const std::optional<cli::CommandLine>& succeeded,
                std::string_view preset) {
    for (const std::string& path : fileSystem.writtenFiles) {
        const GameFile& file = fileSystem.files.at(path);
        const GameFile& before = pristine().files.at(path);
        FUZZ_CHECK(file.size() == before.size());
        const auto ranges = succeeded ? writableRanges(*succeeded, preset, before.size())
                                      : std::vector<std::pair<std::uint64_t, std::uint64_t>>{};
        for (const std::uint64_t at : differingOffsets(file, before)) {
            FUZZ_CHECK(std::any_of(ranges.begin(), ranges.end(),
                                   [&](const auto& range) { return at >= range.first && at < range.second; }));
        }
    }
}

// The file system of one run: the pristine one, to which it returns when the
// run ends, the files that the run wrote copied back. Within the run, so that
// what it allocates it frees, and libFuzzer looks for no leak.
class RunFileSystem {
public:
    RunFileSystem() = default;
    RunFileSystem(const RunFileSystem&) = delete;
    RunFileSystem& operator=(const RunFileSystem&) = delete;
    ~RunFileSystem() {
        for (const std::string& path : fileSystem_.writtenFiles)
            fileSystem_.files[path] = pristine().files.at(path);
        fileSystem_.files[kPresetPath] = GameFile();
        fileSystem_.writtenFiles.clear();
        fileSystem_.openedForWriting.clear();
        fileSystem_.lastOtherWriters.reset();
        fileSystem_.fault.reset();
        fileSystem_.callCount = 0;
        fileSystem_.openFiles = 0;
    }
    FakeFileSystem& get() { return fileSystem_; }

private:
    static inline FakeFileSystem fileSystem_ = pristine();
};

// Valid UTF-8 in which nothing but line ends is unsafe on a terminal: no
// control character (C0, DEL, C1) and no format character.
FUZZ_UNCOVERED bool isSafeOnTerminal(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte >= 0x20 && byte < 0x7F) { // most of it: spare the decoder
            ++pos;
            continue;
        }
        const auto codePoint = nextUtf8(text, pos);
        if (!codePoint || (*codePoint != '\n' && cli::texts::isUnsafeOnTerminal(*codePoint))) return false;
    }
    return true;
}

// What a line says in words of its own at the most, beside the input it
// quotes and the paths it names: every field of a command that failed part of
// the way with the system's words and a hint, or a data file's problem.
constexpr std::size_t kLongestWords = 400;
// A quoted piece of input at its longest: the cut's characters at four bytes
// each, the quotes, "…" and the length in bytes.
constexpr std::size_t kLongestQuoted =
    2 + 4 * cli::texts::kQuoteCut + std::string_view("\xE2\x80\xA6 (18,446,744,073,709,551,615 bytes)").size();

// The longest a line of standard error may be, whatever the input it quotes:
// the program's prefix, the paths it names (a data file's problem names
// PATH's folder up to three times: the line's, the file's and the file read
// instead; a preset's line names the preset), its own words, and at most two
// quoted pieces of input.
std::size_t longestLine(const std::optional<cli::CommandLine>& command) {
    const std::size_t paths =
        command ? 3 * cli::texts::shownSafely(command->path).size() + cli::texts::shownSafely(command->preset).size()
                : 0;
    return std::string_view("quelltide-cli: ").size() + paths + kLongestWords + 2 * kLongestQuoted;
}

// Standard error: whole lines, safe on a terminal, none longer than what
// quoting cuts allows. A usage error's lines end where the usage starts.
FUZZ_UNCOVERED void checkErrorText(const std::string& err, const std::optional<cli::CommandLine>& command) {
    FUZZ_CHECK(isSafeOnTerminal(err));
    FUZZ_CHECK(err.empty() || err.back() == '\n');
    const std::size_t longest = longestLine(command);
    const std::size_t end = std::min(err.find("\nUsage:\n"), err.size());
    for (std::size_t start = 0; start < end;) {
        const std::size_t lineEnd = std::min(err.find('\n', start), end);
        FUZZ_CHECK(lineEnd - start <= longest);
        start = lineEnd + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    RunFileSystem run;
    FakeFileSystem& fileSystem = run.get();
    if (input.size() >= 3 && input[0] == '!') {
        // Only before the first write: a failure after it leaves the writes
        // made, which the command reports, and which no check here could tell from a fault.
        fileSystem.fault = FakeFileSystem::Fault{static_cast<unsigned char>(input[1]) % 16u,
                                                 faultError(static_cast<unsigned char>(input[2])), true};
        input.remove_prefix(3);
    }
    const auto [arguments, preset] = argumentsAndPresetOf(input);
    if (arguments.size() > 48) return -1; // longer vectors say nothing new
    fileSystem.files[kPresetPath] = GameFile(Bytes(preset.begin(), preset.end()));

    StringInput in{std::string(preset)};
    StringOutput out;
    StringOutput err;
    const int status = cli::runProgram(arguments, fileSystem, in, out, err);

    FUZZ_CHECK(status == 0 || status == 1 || status == 2);
    // Exit status 2 is a usage error, and any other status a command line that reads.
    std::optional<cli::CommandLine> command;
    if (status != 2) {
        try {
            command = cli::parseArguments(arguments);
        } catch (const cli::UsageError&) {
            FUZZ_CHECK(!"a usage error exits with status 2");
        }
    } else {
        FUZZ_CHECK(err.text.find("\nUsage:\n") != std::string::npos);
    }
    checkFiles(fileSystem, status == 0 ? command : std::nullopt, preset);
    // A dry run opens nothing for writing, changes no byte, and says so last.
    if (command && command->dryRun) {
        FUZZ_CHECK(fileSystem.openedForWriting.empty() && fileSystem.writtenFiles.empty());
        constexpr std::string_view kLastLine = "quelltide-cli: nothing written (--dry-run)\n";
        FUZZ_CHECK(err.text.size() >= kLastLine.size() &&
                   err.text.compare(err.text.size() - kLastLine.size(), kLastLine.size(), kLastLine) == 0);
    }
    if (command) checkNoZeroByteTaken(*command, preset);
    checkErrorText(err.text, command);
    FUZZ_CHECK(isValidUtf8(out.text));
    if (command && command->json && !out.text.empty()) {
        FUZZ_CHECK(isSafeOnTerminal(out.text));
        FUZZ_CHECK(nlohmann::json::accept(out.text));
    }
    return 0;
}
