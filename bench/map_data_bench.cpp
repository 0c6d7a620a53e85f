// Reading the map's data files of a game folder: one the size of the game's
// own (some 40 files, 16,000 instances and thousands of collision entries,
// made by the tests' generator), from a temporary folder on the disk and from
// memory, with the platform calls it makes; and files of a million lines and
// of 200 MB, whose reading must stay linear in time and bounded in memory.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>

#include "bench/counting_file_system.h"
#include "core/map/map_data_reader.h"
#include "tests/support/data_report.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/random_game_folder.h"
#include "tests/support/temp_folder.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace quelltide::bench {
namespace {

// The most memory this process held at any time, as a counter.
void reportPeakMemory(benchmark::State& state) {
#ifndef _WIN32
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak memory MB"] = static_cast<double>(usage.ru_maxrss) / 1e3;
#else
    (void)state;
#endif
}

double placedIn(const MapDataReport& report) {
    return static_cast<double>(report.placed[Pool::Buildings] + report.placed[Pool::Treadables] +
                               report.placed[Pool::Dummys]);
}

// An IDE file of 200 MB on the disk: the memory the reading takes at most, in
// all, against the file's size, when it runs alone in its process.
void ReadHugeIdeOnDisk(benchmark::State& state) {
    const testing::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "data");
    std::ofstream(folder.path() / "data" / "default.dat") << "IDE DATA\\HUGE.IDE\n";
    std::ofstream(folder.path() / "data" / "gta3.dat");
    std::uint64_t size = 0;
    {
        std::ofstream ide(folder.path() / "data" / "huge.ide", std::ios::binary);
        ide << "objs\n";
        const std::string block = [] {
            std::string lines;
            for (int i = 0; i < 1000; ++i)
                lines += std::to_string(i % 5500) + ", a_rather_long_model_name, its_textures, 1, 150, 0\n";
            return lines;
        }();
        for (; size < 200u * 1024 * 1024; size += block.size())
            ide << block;
    }
    const std::string path = testing::utf8Path(folder.path());
    MapDataReport report;
    for (auto _ : state)
        report = readMapData(platformFileSystem(), path, {"DATA\\DEFAULT.DAT", "DATA\\GTA3.DAT"});
    state.counters["file MB"] = static_cast<double>(size) / 1e6;
    reportPeakMemory(state);
}
BENCHMARK(ReadHugeIdeOnDisk)->Unit(benchmark::kMillisecond)->Iterations(1);

// A game folder on the disk whose gta3.dat names one file on `lines` lines:
// the game reads it each time, and so does the count, unless nothing it
// depends on changed since, when what it did is done again without reading
// it. The time goes with the lines, the memory with the game's tables.
void readRepeatedLines(benchmark::State& state, const std::string& line, std::size_t lines,
                       const std::map<std::string, std::string>& files, const std::string& before = {}) {
    const testing::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "data");
    std::uint64_t size = 0;
    {
        std::ofstream level(folder.path() / "data" / "gta3.dat", std::ios::binary);
        level << before;
        for (std::size_t i = 0; i < lines; ++i)
            level << line;
        size = static_cast<std::uint64_t>(level.tellp());
    }
    std::ofstream(folder.path() / "data" / "default.dat");
    for (const auto& [name, content] : files)
        std::ofstream(folder.path() / "data" / name, std::ios::binary) << content;
    const std::string path = testing::utf8Path(folder.path());
    MapDataReport report;
    for (auto _ : state)
        report = readMapData(platformFileSystem(), path, {"DATA\\DEFAULT.DAT", "DATA\\GTA3.DAT"});
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["level MB"] = static_cast<double>(size) / 1e6;
    state.counters["placed"] = placedIn(report);
    state.counters["per line"] = benchmark::Counter(
        static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    reportPeakMemory(state);
}

// 2.5 million lines that name one empty IDE file: 37 MB of level file.
void ReadRepeatedEmptyIde(benchmark::State& state) {
    readRepeatedLines(state, "IDE DATA\\A.IDE\n", 2500000, {{"a.ide", ""}});
}
BENCHMARK(ReadRepeatedEmptyIde)->Unit(benchmark::kMillisecond)->Iterations(1);

// 10,000 lines that name one IPL file of 580 KB, 10,000 placements.
void ReadRepeatedIpl(benchmark::State& state) {
    std::string ipl = "inst\n";
    for (int i = 0; ipl.size() < 580000; ++i)
        ipl += "1, crate, " + std::to_string(-1900 + i % 3800) + ", " + std::to_string(-1900 + (i * 7) % 3800) +
               ", 10.5, 1, 1, 1, 0, 0, 0, 1\n";
    const std::map<std::string, std::string> files = {
        {"a.ide", "objs\n1, crate, generic, 1, 50, 0\nend\n"},
        {"a.col", testing::collisionEntry("crate", {{-1, -1, -1}, {1, 1, 1}})},
        {"big.ipl", ipl + "end\n"}};
    readRepeatedLines(state, "IPL DATA\\BIG.IPL\n", 10000, files, "IDE DATA\\A.IDE\nCOLFILE 0 DATA\\A.COL\n");
}
BENCHMARK(ReadRepeatedIpl)->Unit(benchmark::kMillisecond)->Iterations(1);

const testing::GameFolder& gameSizedFolder() {
    static const testing::GameFolder folder = testing::randomGameFolder(3, testing::vanillaSizedShape());
    return folder;
}

std::uint64_t linesOf(const testing::GameFolder& folder) {
    std::uint64_t lines = 0;
    for (const auto& [path, content] : folder.files)
        lines += static_cast<std::uint64_t>(std::count(content.begin(), content.end(), '\n'));
    return lines;
}

void reportReading(benchmark::State& state, const MapDataReport& report, const CallCounts& counts,
                   std::uint64_t lines) {
    const auto perIteration = [&](long calls) {
        return static_cast<double>(calls) / static_cast<double>(state.iterations());
    };
    state.counters["files"] = static_cast<double>(report.filesRead.size());
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["placed"] = placedIn(report);
    state.counters["ptrnodes"] = static_cast<double>(report.placed[Pool::PtrNode]);
    state.counters["lists"] = perIteration(counts.list);
    state.counters["opens"] = perIteration(counts.open);
    state.counters["reads"] = perIteration(counts.read);
    // Time a line, for comparing folders of any size.
    state.counters["per line"] = benchmark::Counter(
        static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ReadMapDataOnDisk(benchmark::State& state) {
    const testing::TempFolder folder;
    testing::writeTo(gameSizedFolder(), folder.path());
    CountingFileSystem fileSystem(platformFileSystem());
    const std::string path = testing::utf8Path(folder.path());
    const LevelFileNames names{gameSizedFolder().defaultDat, gameSizedFolder().gta3Dat};
    MapDataReport report;
    for (auto _ : state)
        report = readMapData(fileSystem, path, names);
    if (!report.crashes.empty()) state.SkipWithError("the generated folder crashes the game");
    reportReading(state, report, fileSystem.counts, linesOf(gameSizedFolder()));
}
BENCHMARK(ReadMapDataOnDisk)->Unit(benchmark::kMillisecond);

// The same files in memory: what the reading costs without the disk.
void ReadMapDataInMemory(benchmark::State& state) {
    testing::FakeFileSystem memory;
    memory.logCalls = false;
    testing::writeTo(gameSizedFolder(), memory, "game");
    CountingFileSystem fileSystem(memory);
    const LevelFileNames names{gameSizedFolder().defaultDat, gameSizedFolder().gta3Dat};
    MapDataReport report;
    for (auto _ : state)
        report = readMapData(fileSystem, "game", names);
    if (!report.crashes.empty()) state.SkipWithError("the generated folder crashes the game");
    reportReading(state, report, fileSystem.counts, linesOf(gameSizedFolder()));
}
BENCHMARK(ReadMapDataInMemory)->Unit(benchmark::kMillisecond);

// An IDE file of `lines` definitions that all name one model (ids 0 to 5,499
// over and over), an object.dat that names it on every line, and an IPL file
// that places it at every line: the look-ups by name the worst a folder asks.
testing::GameFolder oneNameEverywhere(std::size_t lines) {
    testing::GameFolder folder{"DATA\\DEFAULT.DAT", "DATA\\GTA3.DAT", {}};
    std::string ide = "objs\n", objectDat, ipl = "inst\n";
    for (std::size_t i = 0; i < lines; ++i) {
        ide += std::to_string(i % 5500) + ", crate, generic, 1, 50, 0\n";
        objectDat += "crate, 10\n";
        ipl += std::to_string(i % 5500) + ", crate, 20, 20, 0, 1, 1, 1, 0, 0, 0, 1\n";
    }
    folder.files["data/default.dat"] = "IDE DATA\\A.IDE\nIPL DATA\\A.IPL\n";
    folder.files["data/gta3.dat"] = "";
    folder.files["data/a.ide"] = ide + "end\n";
    folder.files["data/object.dat"] = objectDat + "*\n";
    folder.files["data/a.ipl"] = ipl + "end\n";
    return folder;
}

void ReadOneNameEverywhere(benchmark::State& state) {
    const testing::GameFolder folder = oneNameEverywhere(static_cast<std::size_t>(state.range(0)));
    testing::FakeFileSystem memory;
    memory.logCalls = false;
    testing::writeTo(folder, memory, "game");
    CountingFileSystem fileSystem(memory);
    MapDataReport report;
    for (auto _ : state)
        report = readMapData(fileSystem, "game", {folder.defaultDat, folder.gta3Dat});
    reportReading(state, report, fileSystem.counts, linesOf(folder));
}
BENCHMARK(ReadOneNameEverywhere)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quelltide::bench
