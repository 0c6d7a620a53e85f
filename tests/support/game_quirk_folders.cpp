#include "tests/support/game_quirk_folders.h"

#include "tests/support/little_endian.h"

namespace quelltide::testing::quirks {

std::string collision(const std::string& name, const GameBox& box, const std::string& tag, std::size_t extra) {
    std::string body = name;
    body.resize(24, '\0');
    for (int i = 0; i < 4; ++i)
        appendFloat(body, 1.0f);
    for (const float value : box.min)
        appendFloat(body, value);
    for (const float value : box.max)
        appendFloat(body, value);
    for (int count = 0; count < 5; ++count)
        appendLittleEndian32(body, 0);
    body.append(extra, '\x55');
    std::string entry = tag;
    appendLittleEndian32(entry, static_cast<std::uint32_t>(body.size()));
    return entry + body;
}

std::string directory(const std::vector<DirectoryEntry>& entries) {
    std::string bytes;
    std::uint32_t offset = 0;
    for (const DirectoryEntry& entry : entries) {
        appendLittleEndian32(bytes, offset);
        appendLittleEndian32(bytes, entry.size);
        std::string name = entry.name;
        name.resize(24, '\0');
        bytes += name;
        offset += entry.size;
    }
    return bytes;
}

std::string inst(const std::string& idAndName, const std::string& xy, const std::string& rest) {
    return idAndName + " " + xy + " " + rest + "\n";
}

std::string repeated(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += line;
    return out;
}

GameFolder map(const std::string& ide, const std::string& collisions, const std::string& ipl, const std::string& gta3) {
    GameFolder folder;
    folder.defaultDat = kDefaultDat;
    folder.gta3Dat = kGta3Dat;
    folder.files = {
        {kDefaultPath, ""}, {kGta3Path, gta3},        {kIdePath, ide},          {"DATA/A.COL", collisions},
        {kIplPath, ipl},    {kObjectDataPath, "*\n"}, {kMainDirectoryPath, ""}, {kCutsceneDirectoryPath, ""}};
    return folder;
}

GameFolder mapPlacing(const std::string& instances) {
    return map(kBoxAndCrate, kBoxAndCrateCollisions, "inst\n" + instances + "end\n");
}

GameFolder with(GameFolder folder, const std::string& path, const std::string& bytes) {
    folder.files[path] = bytes;
    return folder;
}

GameFolder without(GameFolder folder, const std::string& path) {
    folder.files.erase(path);
    return folder;
}

GameLoad loaded(Counts counts, std::vector<LoadEvent> crashes, std::vector<LoadEvent> hazards) {
    GameLoad load;
    load.holdsData = true;
    load.ptrNodes = counts.ptrNodes;
    load.entryInfoNodes = counts.entryInfoNodes;
    load.buildings = counts.buildings;
    load.treadables = counts.treadables;
    load.dummys = counts.dummys;
    load.txdSlots = kGameOwnDictionaries;
    load.crashes = std::move(crashes);
    load.hazards = std::move(hazards);
    return load;
}

GameLoad withDictionaries(std::uint64_t more, GameLoad load) {
    load.txdSlots = kGameOwnDictionaries + more;
    return load;
}

LoadEvent at(const char* cause, const std::string& file, std::uint64_t line) {
    return {cause, file, line, std::nullopt};
}

LoadEvent slot(int number) {
    return {"missing-file", std::nullopt, std::nullopt, number};
}

LoadEvent naming(const char* cause, const std::string& what) {
    return {cause, std::nullopt, std::nullopt, std::nullopt, what};
}

} // namespace quelltide::testing::quirks
