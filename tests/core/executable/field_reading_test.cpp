// What the game reads of a level file's name slot: its C string, which runs
// past the slot when the name fills it.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/executable/field_reading.h"
#include "core/executable/game_builds.h"
#include "core/executable/working_file.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/synthetic_executable.h"

namespace quelltide {
namespace {

using testing::FakeFileSystem;

TEST(SlotNames, AreTheBytesUpToTheFirstZeroAsTheGameReadsThem) {
    const GameBuild& build = kGameBuilds[0];
    const Field& gta3Dat = fieldByNumber(25); // reads 16 bytes, writes 14
    const std::uint32_t offset = gta3Dat.offset(build.layout);
    const struct {
        const char* name;
        std::string inFile; // from the slot's start
        std::optional<std::string> written;
        std::string read;
    } cases[] = {
        {"a short name", std::string("DATA\\GTA3.DAT\0\0\0", 16), std::nullopt, "DATA\\GTA3.DAT"},
        {"a name filling the slot and the bytes after it", "DATA\\MYMAP.DATAB" + std::string("CD\0", 3), std::nullopt,
         "DATA\\MYMAP.DATABCD"},
        {"a shorter name written", "DATA\\MYMAP.DATAB" + std::string("CD\0", 3), "DATA\\X.DAT", "DATA\\X.DAT"},
        // A text as long as the 14 bytes the slot takes reads on into its two last bytes and past them.
        {"a name written to the slot's end", std::string("DATA\\GTA3.DAT\0AB\0", 17), "DATA\\MYMAP.DAT",
         "DATA\\MYMAP.DATAB"},
        {"a name longer than the slot, written cut", std::string(16, '\0'), "DATA\\MYMAP.DATXYZ", "DATA\\MYMAP.DAT"},
    };
    for (const auto& c : cases) {
        testing::GameFile content = testing::makeSyntheticExecutable(build, 3);
        for (std::size_t i = 0; i < c.inFile.size(); ++i)
            content = testing::withLittleEndian(content, offset + static_cast<std::uint32_t>(i),
                                                static_cast<unsigned char>(c.inFile[i]), 1);
        FakeFileSystem fileSystem;
        fileSystem.files["gta3.exe"] = content;
        WorkingFile file(fileSystem);
        file.openReadOnly("gta3.exe");
        EXPECT_EQ(slotNameAsTheGameReads(file, content.size(), build.layout, gta3Dat, c.written), c.read) << c.name;
    }
}

} // namespace
} // namespace quelltide
