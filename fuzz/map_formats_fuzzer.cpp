// The reader of a game folder's data on any bytes. The input is up to six
// files apart by kFileBreak: default.dat, an IDE file, object.dat, an IPL file
// and a collision file, which gta3.dat names in that order after default.dat
// has named what it will, and the game's image's directory. Properties: no
// crash, hang or sanitizer report; no more instances than the reads of the
// files named give, each file read listed once, every place within its file,
// in UTF-8, every list within its bound; the same report however the file
// system cuts its reads (half of the inputs); without object.dat as many
// instances, none of them a dummy (a quarter of them).

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "core/map/map_data_reader.h"
#include "core/text/utf8.h"
#include "fuzz/properties.h"
#include "tests/support/data_report.h"

namespace {

using namespace quelltide;

constexpr std::string_view kFileBreak = "\n@@\n";
constexpr std::array<std::string_view, 6> kInputFiles = {"data/default.dat", "data/a.ide", "data/object.dat",
                                                         "data/a.ipl",       "data/a.col", "models/gta3.dir"};
constexpr std::string_view kGta3Dat = "IDE DATA\\A.IDE\nCOLFILE 0 DATA\\A.COL\nIPL DATA\\A.IPL\n";
constexpr std::string_view kFolder = "game";

testing::GameFolder folderOf(std::string_view input) {
    testing::GameFolder data{"DATA\\DEFAULT.DAT", "DATA\\GTA3.DAT", testing::kGameOwnFiles};
    data.files["data/gta3.dat"] = std::string(kGta3Dat);
    // Each file is there, empty where the input runs out before it.
    for (const std::string_view file : kInputFiles) {
        const std::size_t end = input.find(kFileBreak);
        data.files[std::string(file)] = std::string(input.substr(0, end));
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + kFileBreak.size());
    }
    return data;
}

MapDataReport read(const testing::GameFolder& data, bool inPieces) {
    testing::FakeFileSystem fileSystem;
    fileSystem.logCalls = false;
    std::uint32_t state = 0x9E3779B9u;
    if (inPieces)
        fileSystem.readSize = [&](std::size_t asked) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return std::min<std::size_t>(asked, 1 + state % 97);
        };
    testing::writeTo(data, fileSystem, std::string(kFolder));
    return readMapData(fileSystem, std::string(kFolder), testing::inputsOf(data));
}

std::uint64_t physicalLines(std::string_view text) {
    return static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

void checkBounds(const testing::GameFolder& data, const MapDataReport& report) {
    const std::string prefix = std::string(kFolder) + "/";
    std::map<std::string, std::uint64_t> lines;
    for (const auto& [path, content] : data.files)
        lines[prefix + path] = physicalLines(content);
    const auto linesOf = [&](const std::string& file) -> std::uint64_t {
        const auto found = lines.find(file);
        return found == lines.end() ? 0 : found->second;
    };
    // Each read of a level file names at most one file as an IPL file: the
    // IPL file, or any other, the IDE file or a level file too. It places at
    // most one instance a read of the game's line reader.
    const auto readsOf = [&](const std::string& file) {
        const std::string& content = data.files.at(file);
        return linesOf(prefix + file) + content.size() / 255;
    };
    std::uint64_t mostReads = 0;
    for (const auto& file : data.files)
        mostReads = std::max(mostReads, readsOf(file.first));
    const std::uint64_t iplReads = readsOf("data/default.dat") + readsOf("data/gta3.dat");
    FUZZ_CHECK(report.placed[Pool::Buildings] + report.placed[Pool::Treadables] + report.placed[Pool::Dummys] <=
               iplReads * mostReads);
    FUZZ_CHECK(std::set<std::string>(report.filesRead.begin(), report.filesRead.end()).size() ==
               report.filesRead.size());
    FUZZ_CHECK(report.placed[Pool::Dummys] > 0 || report.placed[Pool::EntryInfoNode] == 0);
    for (const auto* events : {&report.crashes, &report.hazards}) {
        FUZZ_CHECK(events->size() <= KeptList<LoadEvent>::kKept);
        for (const LoadEvent& event : *events) {
            // A level file's slot, start-up, or a place in a file: a line, or a directory's entry.
            if (event.file.empty())
                FUZZ_CHECK(event.slot == 0 || event.slot == kDefaultDatField || event.slot == kGta3DatField);
            else if (event.line == 0)
                FUZZ_CHECK(event.entry >= 1 && event.file.size() > 4 &&
                           event.file.substr(event.file.size() - 4) == ".dir");
            else
                FUZZ_CHECK(event.line <= linesOf(event.file));
            FUZZ_CHECK(isValidUtf8(event.subject));
        }
    }
    FUZZ_CHECK(report.crashesOmitted == 0 || report.crashes.size() == KeptList<LoadEvent>::kKept);
    FUZZ_CHECK(report.hazardsOmitted == 0 || report.hazards.size() == KeptList<LoadEvent>::kKept);
    FUZZ_CHECK(report.problemsOmitted == 0 || report.problems.size() == DataProblems::kKept);
    for (const DataProblem& problem : report.problems) {
        FUZZ_CHECK(isValidUtf8(problem.token));
        FUZZ_CHECK(problem.file.empty() || problem.line <= linesOf(problem.file));
    }
}

bool sameReport(const MapDataReport& a, const MapDataReport& b) {
    const auto sameProblem = [](const DataProblem& x, const DataProblem& y) {
        return x.kind == y.kind && x.file == y.file && x.line == y.line && x.token == y.token && x.number == y.number;
    };
    return a.placed == b.placed && a.filesRead == b.filesRead && a.problemsOmitted == b.problemsOmitted &&
           std::equal(a.problems.begin(), a.problems.end(), b.problems.begin(), b.problems.end(), sameProblem) &&
           testing::gameLoadOf(a, "") == testing::gameLoadOf(b, "");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const testing::GameFolder folder = folderOf(std::string_view(reinterpret_cast<const char*>(data), size));
    const MapDataReport whole = read(folder, false);
    FUZZ_CHECK(whole.holdsDataFiles);
    checkBounds(folder, whole);

    // A further reading costs as much as the first, so each runs for a share
    // of the inputs, told by their length, and never two for one input.
    if (size % 2 == 0) {
        FUZZ_CHECK(sameReport(read(folder, true), whole));
    } else if (size % 4 == 1) {
        testing::GameFolder withoutObjectDat = folder;
        withoutObjectDat.files.erase("data/object.dat");
        const MapDataReport without = read(withoutObjectDat, false);
        const auto placed = [](const MapDataReport& report) {
            return report.placed[Pool::Buildings] + report.placed[Pool::Treadables] + report.placed[Pool::Dummys];
        };
        FUZZ_CHECK(placed(without) == placed(whole));
        FUZZ_CHECK(without.placed[Pool::Dummys] == 0);
    }
    return 0;
}
