// Reading the map's data files of a game folder the size of the game's own
// (about 40 files and 15,000 lines, made by the tests' generator), from a
// temporary folder on the disk and from memory, with the platform calls it
// makes: a listing for each folder, an open for each file, the reads.

#include <benchmark/benchmark.h>

#include "bench/counting_file_system.h"
#include "core/map/map_data_reader.h"
#include "tests/support/data_tree.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/temp_folder.h"

namespace quelltide::bench {
namespace {

// 2 level files, default.ide and 16 more, object.dat, 22 IPL files.
const testing::DataTreeShape kGameSized{16, 22, 400, false};

const testing::DataTree& gameSizedTree() {
    static const testing::DataTree tree = testing::randomDataTree(3, kGameSized);
    return tree;
}

void reportReading(benchmark::State& state, const MapDataReport& report, const CallCounts& counts) {
    const auto perIteration = [&](long calls) {
        return static_cast<double>(calls) / static_cast<double>(state.iterations());
    };
    state.counters["files"] = static_cast<double>(report.filesRead.size());
    state.counters["lines"] = static_cast<double>(gameSizedTree().lines);
    state.counters["placed"] = static_cast<double>(report.placed.total());
    state.counters["lists"] = perIteration(counts.list);
    state.counters["opens"] = perIteration(counts.open);
    state.counters["reads"] = perIteration(counts.read);
}

void ReadMapDataOnDisk(benchmark::State& state) {
    const testing::TempFolder folder;
    gameSizedTree().writeTo(folder.path());
    CountingFileSystem fileSystem(platformFileSystem());
    const std::string path = testing::utf8Path(folder.path());
    MapDataReport report;
    for (auto _ : state)
        report = readMapData(fileSystem, path, gameSizedTree().names);
    if (!report.problems.empty()) state.SkipWithError("the generated folder reads with problems");
    reportReading(state, report, fileSystem.counts);
}
BENCHMARK(ReadMapDataOnDisk)->Unit(benchmark::kMillisecond);

// The same files in memory: what the reading costs without the disk.
void ReadMapDataInMemory(benchmark::State& state) {
    testing::FakeFileSystem memory;
    gameSizedTree().writeTo(memory, "game");
    CountingFileSystem fileSystem(memory);
    MapDataReport report;
    for (auto _ : state) {
        memory.calls.clear();
        report = readMapData(fileSystem, "game", gameSizedTree().names);
    }
    if (!report.problems.empty()) state.SkipWithError("the generated folder reads with problems");
    reportReading(state, report, fileSystem.counts);
}
BENCHMARK(ReadMapDataInMemory)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quelltide::bench
