// Writes one of the tests' random game folders to disk, with a synthetic
// gta3.exe whose name slots name its level files: a game to run a
// quelltide-cli on from outside the build tree, for the examples of the pages
// and for comparing two builds of the program.
//
//   write_random_game_folder FOLDER SEED [small|vanilla]
//
// small is the tests' default shape, damaged in every way the generator
// knows; vanilla is about the size of the game's own map, undamaged. Exit
// status: 0 written, 1 the folder could not be written, 2 a usage error.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/executable/field_table.h"
#include "core/executable/game_builds.h"
#include "core/map/map_data_reader.h"
#include "tests/support/data_report.h"
#include "tests/support/random_game_folder.h"
#include "tests/support/synthetic_executable.h"

int main(int argc, char** argv) {
    using namespace quelltide;
    const std::string_view shapeName = argc > 3 ? argv[3] : "small";
    if (argc < 3 || argc > 4 || (shapeName != "small" && shapeName != "vanilla")) {
        std::fputs("usage: write_random_game_folder FOLDER SEED [small|vanilla]\n", stderr);
        return 2;
    }
    try {
        const auto seed = static_cast<std::uint32_t>(std::stoul(argv[2]));
        const testing::RandomFolderShape shape =
            shapeName == "vanilla" ? testing::vanillaSizedShape() : testing::RandomFolderShape{};
        const testing::GameFolder data = testing::randomGameFolder(seed, shape);
        const std::filesystem::path folder = std::filesystem::u8path(argv[1]);
        testing::writeTo(data, folder);
        const GameBuild& build = kGameBuilds[0];
        testing::GameFile executable = testing::makeSyntheticExecutable(build, seed);
        saveFieldText(executable, build.layout, fieldByNumber(kDefaultDatField), data.defaultDat);
        saveFieldText(executable, build.layout, fieldByNumber(kGta3DatField), data.gta3Dat);
        testing::writeFile(folder / "gta3.exe", executable);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "write_random_game_folder: %s\n", error.what());
        return 1;
    }
}
