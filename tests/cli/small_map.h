#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/executable/conversions.h"
#include "core/executable/game_builds.h"
#include "tests/support/data_report.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/synthetic_executable.h"

namespace quelltide::testing {

inline const GameBuild& kBuild = kGameBuilds[0];

// A small game folder in memory, with the level files, an IDE, a collision
// file, object.dat and an IPL file, beside a synthetic executable of the 1.0
// build that names them.
class SmallMapFolder : public ::testing::Test {
protected:
    FakeFileSystem fileSystem;
    GameFile original;

    // 600 buildings of boxes 2 by 2 in one sector each, 10 dummys of boxes
    // 60 by 60 across four sectors each: PtrNode 640, EntryInfoNode 40.
    void SetUp() override {
        const auto text = [](std::string_view content) { return GameFile(Bytes(content.begin(), content.end())); };
        fileSystem.files["game/data/default.dat"] = text("IDE DATA\\A.IDE\nCOLFILE 0 DATA\\A.COL\n");
        fileSystem.files["game/data/gta3.dat"] = text("IPL DATA\\A.IPL\n");
        fileSystem.files["game/data/a.ide"] = text("objs\n1, crate, t, 1, 50, 0\n2, barrel, t, 1, 50, 0\nend\n");
        fileSystem.files["game/data/a.col"] = text(collisionEntry("crate", {{-1, -1, -1}, {1, 1, 1}}) +
                                                   collisionEntry("barrel", {{-30, -30, -1}, {30, 30, 1}}));
        fileSystem.files["game/data/object.dat"] = text("barrel\n*\n");
        std::string ipl = "inst\n";
        for (int i = 0; i < 600; ++i)
            ipl += "1, crate, 20, 20, 0, 1, 1, 1, 0, 0, 0, 1\n";
        for (int i = 0; i < 10; ++i)
            ipl += "2, barrel, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1\n";
        fileSystem.files["game/data/a.ipl"] = text(ipl);
        original = makeSyntheticExecutable(kBuild, 21);
        for (const Field& field : kFields)
            if (field.key == "default.dat" || field.key == "gta3.dat")
                saveFieldText(original, kBuild.layout, field, field.defaultText);
        setLimits({{3, 30000}, {4, 5400}, {7, 500}, {8, 1214}, {10, 5}});
    }

    void setLimits(const std::map<int, std::int32_t>& limits) {
        for (const auto& [number, limit] : limits)
            saveFieldText(original, kBuild.layout, fieldByNumber(number), std::to_string(limit));
        fileSystem.files["game/gta3.exe"] = original;
    }

    // `original` with these limits written as fit writes them.
    GameFile raised(const std::map<int, std::int32_t>& limits) const {
        GameFile expected = original;
        for (const auto& [number, limit] : limits)
            saveFieldText(expected, kBuild.layout, fieldByNumber(number), std::to_string(limit));
        return expected;
    }
};

} // namespace quelltide::testing
