// Seeded random game folders, damaged and whole, read in memory and on the
// disk: the counts, the files read and the problems must be those that the
// generator decided line by line as it wrote the files.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "core/map/map_data_reader.h"
#include "tests/support/data_tree.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/temp_folder.h"

namespace quelltide {
namespace {

using testing::DataTree;
using testing::DataTreeShape;
using testing::describe;
using testing::FakeFileSystem;
using testing::randomDataTree;
using testing::TempFolder;

DataTreeShape shapeOf(std::uint32_t seed) {
    DataTreeShape shape;
    shape.ideFiles = static_cast<int>(seed % 4);
    shape.iplFiles = static_cast<int>(seed / 4 % 5);
    shape.linesPerFile = 3 + static_cast<int>(seed * 7 % 60);
    shape.damaged = seed % 5 != 0;
    return shape;
}

MapDataReport expectReadAsGenerated(const DataTree& tree, FileSystem& fileSystem, const std::string& folder) {
    const MapDataReport report = readMapData(fileSystem, folder, tree.names);
    const std::string prefix = fileSystem.childPath(folder, "");
    std::vector<std::string> filesRead;
    for (std::string path : report.filesRead) {
        path.erase(0, prefix.size());
        std::replace(path.begin(), path.end(), '\\', '/');
        filesRead.push_back(path);
    }
    std::vector<std::string> problems;
    for (const DataProblem& problem : report.problems)
        problems.push_back(describe(problem, prefix));
    EXPECT_EQ(report.placed, tree.placed);
    EXPECT_EQ(filesRead, tree.filesRead);
    EXPECT_EQ(problems, tree.problems);
    EXPECT_EQ(report.problemsOmitted, 0u);
    EXPECT_EQ(report.holdsDataFiles, tree.holdsDataFiles);
    return report;
}

TEST(MapDataProperty, ReadsRandomFoldersAsTheyWereWritten) {
    std::map<Pool, std::uint64_t> placed;
    std::map<DataProblemKind, int> problemKinds;
    for (std::uint32_t seed = 0; seed < 400; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const DataTree tree = randomDataTree(seed, shapeOf(seed));
        FakeFileSystem fileSystem;
        tree.writeTo(fileSystem, "game");
        const MapDataReport report = expectReadAsGenerated(tree, fileSystem, "game");

        std::map<std::string, int> listings;
        for (const std::string& call : fileSystem.calls)
            if (call.rfind("list ", 0) == 0) ++listings[call];
        for (const auto& [listing, count] : listings)
            EXPECT_EQ(count, 1) << listing;
        for (const MapPool& pool : kMapPools)
            placed[pool.pool] += tree.placed[pool.pool];
        for (const DataProblem& problem : report.problems)
            ++problemKinds[problem.kind];
        if (::testing::Test::HasFailure()) return;
    }
    // The rounds exercise what they are meant to.
    for (const MapPool& pool : kMapPools)
        EXPECT_GT(placed[pool.pool], 100u) << "pool of field " << pool.field;
    for (const DataProblemKind kind : {DataProblemKind::MissingFile, DataProblemKind::UnreadableLine,
                                       DataProblemKind::LineTooLong, DataProblemKind::UnknownModelId})
        EXPECT_GT(problemKinds[kind], 20) << testing::kindName(kind);
}

TEST(MapDataProperty, ReadsRandomFoldersOnDiskAsTheyWereWritten) {
    for (std::uint32_t seed = 1000; seed < 1020; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const DataTree tree = randomDataTree(seed, shapeOf(seed));
        TempFolder folder;
        tree.writeTo(folder.path());
        expectReadAsGenerated(tree, platformFileSystem(), testing::utf8Path(folder.path()));
    }
}

TEST(MapDataProperty, AWholeTreeHasNoProblems) {
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        const DataTree tree = randomDataTree(seed, {4, 4, 40, false});
        EXPECT_EQ(tree.problems, std::vector<std::string>{}) << "seed " << seed;
        EXPECT_GT(tree.placed.total(), 0u) << "seed " << seed;
    }
}

} // namespace
} // namespace quelltide
