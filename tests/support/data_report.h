#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "core/map/data_problems.h"
#include "core/map/game_facts.h"
#include "core/map/map_data_reader.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/game_load.h"

// How the tests hand the reader a game folder and spell out what it gives.
namespace quelltide::testing {

// The level-file slots of an executable that names the default level files.
inline const LevelFileNames kDefaultLevelFiles{"DATA\\DEFAULT.DAT", "DATA\\GTA3.DAT"};

// The folder's files, in memory under `folder` or on a disk.
void writeTo(const GameFolder& data, FakeFileSystem& fileSystem, const std::string& folder);
void writeTo(const GameFolder& data, const std::filesystem::path& folder);

// What loading a folder gave, in the tests' terms: files relative to the
// folder (`folderPrefix` comes off the front) with "/" between names.
GameLoad gameLoadOf(const MapDataReport& report, std::string_view folderPrefix);

// Reads a folder held in memory, as the reader of the program reads it.
MapDataReport readInMemory(const GameFolder& data);
GameLoad loadInMemory(const GameFolder& data);

// A collision file's entry: "COLL", its size, a body of the name, the
// bounding sphere and box, and no parts.
std::string collisionEntry(std::string_view name, const game::Box& box);

std::string_view kindName(DataProblemKind kind);

// A problem in one line for comparing: "data/gta3.dat:7 LineSplit 'IDE DATA\X.IDE'", or
// "field 24 FileUnreadable 'DATA\DEFAULT.DAT'" for a level file that a name slot names.
// `folderPrefix` comes off the front of the file's path, and "\" between names reads as "/".
std::string describe(const DataProblem& problem, std::string_view folderPrefix = {});
// A file not read, alike: "data/gta3.dat:1 OutsideFolder '..\x.ipl'", "field 25 NotARegularFile 'DATA\GTA3.DAT'".
std::string describe(const UncheckedFile& file, std::string_view folderPrefix = {});

} // namespace quelltide::testing
