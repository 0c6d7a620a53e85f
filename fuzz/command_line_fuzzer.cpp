// The whole command line: the input is an argument vector, its arguments
// separated by zero bytes, run by the program's own entry point over a file
// system in memory that holds executables of both builds, damaged ones and
// files of other sizes. An input that starts with '!' first names a platform
// call to fail and the error it fails with (two bytes), as a full disk or a
// held file would.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/program.h"
#include "cli/texts.h"
#include "core/errors.h"
#include "core/field_table.h"
#include "core/game_builds.h"
#include "fuzz/properties.h"
#include "tests/support/synthetic_executable.h"

namespace {

using namespace quelltide;

// A file as the run found it, and what the run wrote over it: the base is
// made once, and a run costs what it writes, not the file's size.
struct MemoryFile {
    Bytes base;
    std::map<std::uint64_t, std::uint8_t> written;
    std::uint64_t size = 0;

    std::uint8_t at(std::uint64_t offset) const {
        const auto byte = written.find(offset);
        if (byte != written.end()) return byte->second;
        return offset < base.size() ? base[offset] : 0;
    }
    void reset() {
        written.clear();
        size = base.size();
    }
};

struct Fault {
    unsigned call; // counted over every platform call but writes, closes and seeks
    int code;
};

// Errors that the platform calls fail with: codes of the table, a held file
// (Windows numbers, which the core's codes are), and POSIX numbers with their words.
IoError faultError(int selector) {
    switch (selector % 6) {
    case 0: return IoError::withSystemWords(IoError::kFileNotFound, "No such file or directory");
    case 1: return IoError::withSystemWords(IoError::kAccessDenied, "Permission denied");
    case 2: return IoError::withSystemWords(IoError::kSharingViolation, "The process cannot access the file");
    case 3: return IoError(IoError::kSharingViolation);
    case 4: return IoError(26, "Text file busy\x1B[2J");
    default: return IoError(5, "Input/output error");
    }
}

class MemoryFileSystem final : public FileSystem {
public:
    std::map<std::string, MemoryFile> files;
    std::optional<Fault> fault;
    unsigned calls = 0;
    bool wrote = false;

    void reset(std::optional<Fault> nextFault) {
        for (auto& [path, file] : files)
            file.reset();
        fault = nextFault;
        calls = 0;
        wrote = false;
    }

    // Counts a call that may fail; throws when it is the one chosen. Only
    // before the first write: a failure after it leaves the writes made, which
    // the command reports, and which no check here could tell from a fault.
    void enter() {
        if (fault && !wrote && calls++ == fault->call) throw faultError(fault->code);
    }

    std::unique_ptr<PlatformFile> openReadWrite(const std::string& path, OtherWriters) override {
        return open(path, true);
    }
    std::unique_ptr<PlatformFile> openReadOnly(const std::string& path) override { return open(path, false); }

    std::optional<std::vector<std::string>> folderEntries(const std::string& path) override {
        enter();
        const std::string prefix = path.empty() || path.back() == '/' ? path : path + '/';
        std::set<std::string> names;
        for (const auto& [filePath, file] : files) {
            if (filePath.compare(0, prefix.size(), prefix) != 0 || filePath.size() == prefix.size()) continue;
            const std::string rest = filePath.substr(prefix.size());
            names.insert(rest.substr(0, rest.find('/')));
        }
        if (names.empty()) return std::nullopt;
        return std::vector<std::string>(names.begin(), names.end());
    }

    std::string siblingPath(const std::string& path, std::string_view name) const override {
        const auto slash = path.rfind('/');
        return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + std::string(name);
    }

    std::string childPath(const std::string& folder, std::string_view name) const override {
        if (folder.empty() || folder.back() == '/') return folder + std::string(name);
        return folder + '/' + std::string(name);
    }

private:
    class File final : public PlatformFile {
    public:
        File(MemoryFileSystem& fileSystem, MemoryFile& file, bool writable)
            : fileSystem_(fileSystem), file_(file), writable_(writable) {}

        std::uint64_t size() override {
            fileSystem_.enter();
            return file_.size;
        }
        void seek(std::uint32_t offset) override { position_ = offset; }
        std::size_t read(std::uint8_t* buffer, std::size_t count) override {
            fileSystem_.enter();
            const std::uint64_t available = position_ < file_.size ? file_.size - position_ : 0;
            const auto done = static_cast<std::size_t>(std::min<std::uint64_t>(count, available));
            const std::uint64_t baseSize = file_.base.size();
            const auto fromBase =
                static_cast<std::size_t>(position_ < baseSize ? std::min<std::uint64_t>(done, baseSize - position_) : 0);
            std::copy_n(file_.base.data() + std::min(position_, baseSize), fromBase, buffer);
            std::fill(buffer + fromBase, buffer + done, std::uint8_t{0});
            for (auto byte = file_.written.lower_bound(position_);
                 byte != file_.written.end() && byte->first < position_ + done; ++byte)
                buffer[byte->first - position_] = byte->second;
            position_ += done;
            return done;
        }
        std::size_t write(const std::uint8_t* data, std::size_t count) override {
            if (!writable_) throw IoError(IoError::kAccessDenied);
            fileSystem_.wrote = true;
            for (std::size_t i = 0; i < count; ++i)
                file_.written[position_ + i] = data[i];
            position_ += count;
            file_.size = std::max(file_.size, position_);
            return count;
        }
        void flush() override {}
        void close() override {}

    private:
        MemoryFileSystem& fileSystem_;
        MemoryFile& file_;
        bool writable_;
        std::uint64_t position_ = 0;
    };

    std::unique_ptr<PlatformFile> open(const std::string& path, bool writable) {
        enter();
        const auto file = files.find(path);
        if (file == files.end()) {
            if (folderEntries(path)) throw NotARegularFileError(FileKind::Folder);
            throw IoError::withSystemWords(IoError::kFileNotFound, "No such file or directory");
        }
        return std::make_unique<File>(*this, file->second, writable);
    }
};

class StringOutput final : public cli::TextOutput {
public:
    std::string text;
    void write(std::string_view more) override { text += more; }
};

Bytes bytesOf(const quelltide::testing::GameFile& file) {
    return file.bytes();
}

MemoryFileSystem& fixtures() {
    static MemoryFileSystem fileSystem = [] {
        using quelltide::testing::makeSyntheticExecutable;
        const GameBuild& build10 = kGameBuilds[0];
        const GameBuild& build11 = kGameBuilds[1];
        MemoryFileSystem made;
        const auto add = [&](const std::string& path, Bytes bytes) { made.files[path].base = std::move(bytes); };
        add("/g10/gta3.exe", bytesOf(makeSyntheticExecutable(build10, 1)));
        add("/g11/GTA3.EXE", bytesOf(makeSyntheticExecutable(build11, 2)));
        add("/broken/gta3.exe",
            bytesOf(quelltide::testing::damaged(makeSyntheticExecutable(build10, 3), quelltide::testing::HeaderDamage::NoPeSignature)));
        add("/moved/gta3.exe",
            bytesOf(quelltide::testing::withPeHeader(makeSyntheticExecutable(build11, 4), build11.entryPoint + 0x10)));
        Bytes changedSite = bytesOf(makeSyntheticExecutable(build10, 5));
        changedSite[expectedSite(fieldByNumber(6), build10.layout)->beforeOffset] = kPushImm32;
        add("/opcode/gta3.exe", std::move(changedSite));
        Bytes longer = bytesOf(makeSyntheticExecutable(build10, 6));
        longer.push_back(0);
        add("/longer/gta3.exe", std::move(longer));
        Bytes shorter = bytesOf(makeSyntheticExecutable(build11, 7));
        shorter.resize(4096);
        add("/short/gta3.exe", std::move(shorter));
        add("/empty/gta3.exe", {});
        add("/two/gta3.exe", bytesOf(makeSyntheticExecutable(build10, 8)));
        add("/two/Gta3.exe", bytesOf(makeSyntheticExecutable(build10, 9)));
        for (auto& [path, file] : made.files)
            file.reset();
        return made;
    }();
    return fileSystem;
}

std::vector<std::string> argumentsOf(std::string_view input) {
    std::vector<std::string> arguments;
    if (input.empty()) return arguments;
    for (std::size_t start = 0;;) {
        const std::size_t end = input.find('\0', start);
        arguments.emplace_back(input.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return arguments;
}

// The byte ranges that a command may write in a file of `size` bytes: the
// slots of the fields it names, or of the group it resets.
std::vector<std::pair<std::uint64_t, std::uint64_t>> writableRanges(const cli::Command& command, std::uint64_t size) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    const auto layout = layoutForSize(size);
    if (!layout) return ranges;
    for (const Field& field : kFields) {
        const bool named =
            command.action == cli::Action::Set
                ? std::any_of(command.assignments.begin(), command.assignments.end(),
                              [&](const cli::Assignment& assignment) { return assignment.field == field.number; })
                : command.action == cli::Action::Reset && command.groups.includes(field.group());
        if (named) ranges.emplace_back(field.offset(*layout), field.offset(*layout) + field.writeWidth);
    }
    return ranges;
}

void checkFiles(const MemoryFileSystem& fileSystem, const std::optional<cli::Command>& succeeded) {
    for (const auto& [path, file] : fileSystem.files) {
        FUZZ_CHECK(file.size == file.base.size());
        if (file.written.empty()) continue;
        // Writes that put back what was there change nothing.
        const auto ranges = succeeded ? writableRanges(*succeeded, file.base.size())
                                      : std::vector<std::pair<std::uint64_t, std::uint64_t>>{};
        for (const auto& [at, byte] : file.written) {
            const std::uint64_t offset = at;
            if (offset < file.base.size() && file.base[offset] == byte) continue;
            FUZZ_CHECK(std::any_of(ranges.begin(), ranges.end(),
                                   [&](const auto& range) { return offset >= range.first && offset < range.second; }));
        }
    }
}

// Standard error: whole lines of valid UTF-8 without a control character but their line ends.
void checkErrorText(const std::string& err) {
    FUZZ_CHECK(cli::texts::isValidUtf8(err));
    FUZZ_CHECK(std::none_of(err.begin(), err.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\n') || byte == 0x7F;
    }));
    FUZZ_CHECK(err.empty() || err.back() == '\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::optional<Fault> fault;
    if (input.size() >= 3 && input[0] == '!') {
        fault = Fault{static_cast<unsigned char>(input[1]) % 16u, static_cast<unsigned char>(input[2])};
        input.remove_prefix(3);
    }
    const std::vector<std::string> arguments = argumentsOf(input);
    if (arguments.size() > 48) return -1; // longer vectors say nothing new

    MemoryFileSystem& fileSystem = fixtures();
    fileSystem.reset(fault);
    StringOutput out;
    StringOutput err;
    const int status = cli::runProgram(arguments, fileSystem, out, err);

    FUZZ_CHECK(status == 0 || status == 1 || status == 2);
    std::optional<cli::Command> command;
    try {
        command = cli::parseArguments(arguments);
    } catch (const cli::UsageError&) {
        FUZZ_CHECK(status == 2);
    }
    checkFiles(fileSystem, status == 0 ? command : std::nullopt);
    checkErrorText(err.text);
    FUZZ_CHECK(cli::texts::isValidUtf8(out.text));
    if (command && command->json && !out.text.empty() &&
        (command->action == cli::Action::Show || command->action == cli::Action::Check))
        FUZZ_CHECK(nlohmann::json::accept(out.text));
    return 0;
}
