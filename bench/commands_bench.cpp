// Open and Save of the window, and show, set and reset of quelltide-cli, on a
// game executable in a temporary folder, and the number of platform file calls
// each makes, beside the least that any program doing the same work could
// make: for Open one open, one size and a position and a read per field; for
// Save one open, a position and a write per field, one flush and one close. The CLI is
// given the folder: it lists it once to find gta3.exe, then opens the file,
// measures it, reads or writes at a position per field, flushes what it wrote
// and closes it; set and reset also read the head and, at a position, the
// pool sites, which they check before they write.

#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>

#include "bench/counting_file_system.h"
#include "cli/patching.h"
#include "core/executable/game_builds.h"
#include "core/executable/patcher.h"
#include "tests/support/game_file.h"
#include "tests/support/synthetic_executable.h"
#include "tests/support/temp_folder.h"

namespace quelltide::bench {
namespace {

constexpr long kOpenFloor = 1 + 1 + 2 * kFieldCount;
constexpr long kSaveFloor = 1 + 2 * kFieldCount + 1 + 1;

// A folder listing, an open, a size, a position and a read or write per field, a close.
constexpr long cliFloor(long fields) {
    return 1 + 1 + 1 + 2 * fields + 1;
}

// The same with the checks before a write (a read of the head, a position and
// a read of the pool sites) and the flush after it.
constexpr long checkedWriteFloor(long fields) {
    return cliFloor(fields) + 1 + 2 + 1;
}

// A main window that answers as a user who chose the file and checked both boxes.
class QuietWindow : public WindowOperations {
public:
    explicit QuietWindow(std::string path) : path_(std::move(path)) {}

    void setFieldText(int field, const std::string& text) override { texts_.at(field - 1) = text; }
    std::string fieldText(int field) override { return texts_.at(field - 1); }
    std::optional<std::string> chooseFile(const std::string&) override { return path_; }
    void openCancelled() override {}
    void fileChosen(const std::string&) override {}
    void fileOpened() override {}
    void openFinished() override {}
    FieldGroups groupsToSave() override { return FieldGroups::both(); }
    void saved() override {}

private:
    std::string path_;
    std::array<std::string, kFieldCount> texts_;
};

// A game executable of the 0x246000 build in a folder of its own, reached
// through a file system that counts the calls.
struct Scene {
    testing::TempFolder folder;
    CountingFileSystem fileSystem{platformFileSystem()};
    QuietWindow window{folder.file("gta3.exe")};

    Scene() { testing::writeFile(folder.path() / "gta3.exe", testing::makeSyntheticExecutable(kGameBuilds[0])); }
};

void reportCalls(benchmark::State& state, long calls, long floor) {
    state.counters["calls"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
    state.counters["floor"] = static_cast<double>(floor);
}

// The first Open of a run of the program.
void OpenOnRealFile(benchmark::State& state) {
    Scene scene;
    long calls = 0;
    for (auto _ : state) {
        auto patcher = std::make_unique<Patcher>(scene.window, scene.fileSystem);
        const long before = scene.fileSystem.counts.total();
        patcher->open();
        calls += scene.fileSystem.counts.total() - before;
        state.PauseTiming();
        patcher.reset(); // releases the handle that Open leaves open
        state.ResumeTiming();
    }
    reportCalls(state, calls, kOpenFloor);
}
BENCHMARK(OpenOnRealFile);

// Save right after Open: it first closes the handle that Open left open.
void SaveAfterOpenOnRealFile(benchmark::State& state) {
    Scene scene;
    long calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Patcher patcher(scene.window, scene.fileSystem);
        patcher.open();
        const long before = scene.fileSystem.counts.total();
        state.ResumeTiming();
        patcher.save();
        calls += scene.fileSystem.counts.total() - before;
    }
    reportCalls(state, calls, kSaveFloor);
}
BENCHMARK(SaveAfterOpenOnRealFile);

// A further Save: the working file is closed already. With the argument 0
// the flush is left out, to tell what getting the bytes to the disk costs.
void SaveAgainOnRealFile(benchmark::State& state) {
    Scene scene;
    scene.fileSystem.passFlushes = state.range(0) != 0;
    Patcher patcher(scene.window, scene.fileSystem);
    patcher.open();
    patcher.save();
    const long before = scene.fileSystem.counts.total();
    for (auto _ : state)
        patcher.save();
    reportCalls(state, scene.fileSystem.counts.total() - before, kSaveFloor);
}
BENCHMARK(SaveAgainOnRealFile)->ArgName("flush")->Arg(1)->Arg(0);

// Runs `command` once an iteration, counting the platform calls it makes.
template <class Command> void runCliCommand(benchmark::State& state, long floor, Command command) {
    Scene scene;
    const std::string folder = testing::utf8Path(scene.folder.path());
    const long before = scene.fileSystem.counts.total();
    for (auto _ : state)
        command(scene.fileSystem, folder);
    reportCalls(state, scene.fileSystem.counts.total() - before, floor);
}

void CliShow(benchmark::State& state) {
    runCliCommand(state, cliFloor(kFieldCount), [](FileSystem& fileSystem, const std::string& folder) {
        benchmark::DoNotOptimize(cli::readFields(fileSystem, folder));
    });
}
BENCHMARK(CliShow);

void CliSetOfFourFields(benchmark::State& state) {
    const std::map<int, std::string> texts = {{5, "200"}, {6, "120"}, {14, "900"}, {27, "mymain.scm"}};
    runCliCommand(state, checkedWriteFloor(4), [&](FileSystem& fileSystem, const std::string& folder) {
        cli::writeFields(fileSystem, folder, texts, {});
    });
}
BENCHMARK(CliSetOfFourFields);

void CliResetAll(benchmark::State& state) {
    const std::map<int, std::string> texts = cli::defaultTexts({true, true});
    runCliCommand(state, checkedWriteFloor(kFieldCount), [&](FileSystem& fileSystem, const std::string& folder) {
        cli::writeFields(fileSystem, folder, texts, {});
    });
}
BENCHMARK(CliResetAll);

} // namespace
} // namespace quelltide::bench
