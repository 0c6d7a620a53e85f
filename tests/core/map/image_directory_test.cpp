// The reader of an image's directory: 32-byte entries, the short last one
// that keeps the bytes of the entry before, names cut at their first '.',
// extensions as the game compares them; and the directory's path that the
// game makes of an image's.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/map/image_directory.h"
#include "tests/support/data_report.h"
#include "tests/support/little_endian.h"
#include "tests/support/recorded_entries.h"

namespace quelltide {
namespace {

using testing::directoryEntry;

using Entry = testing::RecordedEntry;

// The entries of `bytes`, handed over in pieces of `piece` bytes.
std::vector<Entry> entriesOf(std::string_view bytes, std::size_t piece = SIZE_MAX) {
    testing::RecordedEntries recording;
    ImageDirectory directory(recording);
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        directory.feed(bytes.substr(at, piece));
    directory.finish();
    return recording.entries;
}

// The first `count` bytes of an entry: what a file that ends inside it gives.
std::string cutEntry(std::string_view name, std::uint32_t size, std::size_t count) {
    return directoryEntry(name, size).substr(0, count);
}

TEST(ImageDirectory, ReadsOneEntryEvery32BytesWithItsNameCutAtTheFirstDot) {
    const std::string twentyOne = "abcdefghijklmnopqrstu";
    const struct {
        const char* name;
        std::string bytes;
        Entry entry; // its number and cut flag: 1 and false
    } cases[] = {
        {"a model", directoryEntry("box.dff", 3), {1, 3, "box", "dff", EntryKind::Model, false}},
        {"a model in capitals", directoryEntry("Box.DFF", 3), {1, 3, "Box", "DFF", EntryKind::Model, false}},
        {"textures", directoryEntry("docks.txd", 9), {1, 9, "docks", "txd", EntryKind::Textures, false}},
        {"textures in capitals", directoryEntry("DOCKS.TXD"), {1, 1, "DOCKS", "TXD", EntryKind::Textures, false}},
        {"Dff is neither spelling", directoryEntry("x.Dff"), {1, 1, "x", "Dff", EntryKind::Other, false}},
        {"more after the word", directoryEntry("x.dffx"), {1, 1, "x", "dffx", EntryKind::Other, false}},
        {"cut at the first dot", directoryEntry("a.b.txd"), {1, 1, "a", "b.txd", EntryKind::Other, false}},
        {"an empty name", directoryEntry(".dff"), {1, 1, "", "dff", EntryKind::Model, false}},
        {"an empty extension", directoryEntry("col."), {1, 1, "col", "", EntryKind::Other, false}},
        {"another file", directoryEntry("anim.ifp", 0), {1, 0, "anim", "ifp", EntryKind::Other, false}},
        {"no dot before the zero byte", directoryEntry("readme"), {1, 1, "", "", EntryKind::NoDot, false}},
        {"no dot in 24 bytes", directoryEntry(std::string(24, 'a')), {1, 1, "", "", EntryKind::NoDot, false}},
        // A name of 23 bytes ends at the 24th; past it the game compares what follows the entry.
        {"a dff of 23 bytes",
         directoryEntry("abcdefghijklmnopqrs.dff"),
         {1, 1, "abcdefghijklmnopqrs", "dff", EntryKind::Model, false}},
        {"an extension unended that may still be dff",
         directoryEntry(twentyOne + ".df"),
         {1, 1, twentyOne, "df", EntryKind::Unended, false}},
        {"an unended dot",
         directoryEntry(std::string(23, 'a') + "."),
         {1, 1, std::string(23, 'a'), "", EntryKind::Unended, false}},
        {"an extension unended that is no word",
         directoryEntry(twentyOne + ".dx"),
         {1, 1, twentyOne, "dx", EntryKind::Other, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entriesOf(c.bytes), (std::vector<Entry>{c.entry})) << c.name;
}

TEST(ImageDirectory, TakesAShortLastEntryWithTheBytesTheEntryBeforeLeft) {
    // rock.dff was cut to "rock", zero, "dff": a last piece of "lamp.d" keeps
    // its "ff" and the zero after them.
    EXPECT_EQ(entriesOf(directoryEntry("rock.dff", 5) + cutEntry("lamp.d", 7, 14)),
              (std::vector<Entry>{{1, 5, "rock", "dff", EntryKind::Model, false},
                                  {2, 7, "lamp", "dff", EntryKind::Model, true}}));
    // "zz" over "rock": the dot it would have had is the zero the cut left.
    EXPECT_EQ(
        entriesOf(directoryEntry("rock.dff", 5) + cutEntry("zz", 7, 10)),
        (std::vector<Entry>{{1, 5, "rock", "dff", EntryKind::Model, false}, {2, 7, "", "", EntryKind::NoDot, true}}));
    // Four bytes: the size is the entry before's too.
    EXPECT_EQ(
        entriesOf(directoryEntry("rock.dff", 5) + cutEntry("", 9, 4)),
        (std::vector<Entry>{{1, 5, "rock", "dff", EntryKind::Model, false}, {2, 5, "", "", EntryKind::NoDot, true}}));
    // A name with no dot was not cut: its bytes stay as they were.
    EXPECT_EQ(
        entriesOf(directoryEntry("readme", 2) + cutEntry("x.", 3, 10)),
        (std::vector<Entry>{{1, 2, "", "", EntryKind::NoDot, false}, {2, 3, "x", "adme", EntryKind::Other, true}}));
    // A first entry cut short has zero bytes after what the file gives.
    EXPECT_EQ(entriesOf(cutEntry("docks.txd", 4, 20)),
              (std::vector<Entry>{{1, 4, "docks", "txd", EntryKind::Textures, true}}));
    EXPECT_EQ(entriesOf("x"), (std::vector<Entry>{{1, 0, "", "", EntryKind::NoDot, true}}));
}

TEST(ImageDirectory, GivesNothingForAnEmptyFileAndEveryEntryInOrder) {
    EXPECT_EQ(entriesOf(""), std::vector<Entry>());
    std::string bytes;
    std::vector<Entry> expected;
    for (std::uint32_t i = 1; i <= 40; ++i) {
        const std::string name = "m" + std::to_string(i);
        bytes += directoryEntry(name + (i % 2 ? ".dff" : ".txd"), i);
        expected.push_back({i, i, name, i % 2 ? "dff" : "txd", i % 2 ? EntryKind::Model : EntryKind::Textures, false});
    }
    EXPECT_EQ(entriesOf(bytes), expected);
}

TEST(ImageDirectory, ReadsTheSameEntriesInPiecesOfAnySize) {
    const std::string bytes = directoryEntry("rock.dff", 5) + directoryEntry("docks.txd", 2) +
                              directoryEntry(std::string(24, 'q')) + cutEntry("lamp.d", 7, 14);
    const std::vector<Entry> whole = entriesOf(bytes);
    ASSERT_EQ(whole.size(), 4u);
    for (std::size_t piece = 1; piece <= bytes.size(); ++piece)
        EXPECT_EQ(entriesOf(bytes, piece), whole) << piece;
}

TEST(ImageDirectory, MakesTheDirectoryPathOfAnImageAsTheGameDoes) {
    const struct {
        const char* image;
        DirectoryPath::Outcome outcome;
        const char* directory;
    } cases[] = {
        {"MODELS\\GTA3.IMG", DirectoryPath::Outcome::Found, "MODELS\\GTA3.DIR"},
        {"models\\mod.img ", DirectoryPath::Outcome::Found, "models\\mod.DIR "},
        {"a.IMGX", DirectoryPath::Outcome::Found, "a.DIRX"},
        {"a.img.bak", DirectoryPath::Outcome::Found, "a.img.DIR"},
        {"my.mods\\x", DirectoryPath::Outcome::Found, "my.DIRs\\x"},
        {"x.im", DirectoryPath::Outcome::ShortExtension, ""},
        {"x.", DirectoryPath::Outcome::ShortExtension, ""},
        {"models\\gta3", DirectoryPath::Outcome::NoDot, ""},
        {"", DirectoryPath::Outcome::NoDot, ""},
    };
    for (const auto& c : cases) {
        const DirectoryPath path = directoryPathOf(c.image);
        EXPECT_EQ(path.outcome, c.outcome) << c.image;
        EXPECT_EQ(path.path, c.directory) << c.image;
    }
}

} // namespace
} // namespace quelltide
