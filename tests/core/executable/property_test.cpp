// Seeded random rounds of the whole road: a random game file of either size,
// Open, random edits in every syntax the fields take, Save with random check
// boxes. The expected bytes are worked out here from the file format, not by
// the program's own conversions: every written slot holds exactly them, and
// every other byte of the file is unchanged.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <iterator>
#include <random>

#include "core/executable/patcher.h"
#include "tests/support/fake_file_system.h"
#include "tests/support/game_file.h"
#include "tests/support/recording_window.h"
#include "tests/support/same_content.h"
#include "tests/support/temp_folder.h"

namespace quelltide {
namespace {

using testing::FakeFileSystem;
using testing::GameFile;
using testing::RecordingWindow;
using testing::sameContent;
using testing::sizeOf;
using testing::TempFolder;

// mt19937's output is fixed by the standard, so every platform runs the same rounds.
class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}
    std::uint32_t bits() { return static_cast<std::uint32_t>(engine_()); }
    std::size_t below(std::size_t bound) { return bits() % bound; }
    bool oneIn(std::size_t n) { return below(n) == 0; }

private:
    std::mt19937 engine_;
};

Bytes littleEndian(std::uint32_t bits, std::size_t width) {
    Bytes bytes;
    for (std::size_t i = 0; i < width; ++i)
        bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    return bytes;
}

std::string hexDigits(std::uint32_t bits, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), digits[bits % 16]);
        bits /= 16;
    } while (bits != 0);
    return text;
}

// A limit text in one of the syntaxes the grammar allows, with the value it stands for.
struct IntegerText {
    std::string text;
    std::int32_t value;
};

IntegerText randomIntegerText(Random& random) {
    static const std::int32_t kEdges[] = {0, 1, -1, 127, 128, 255, 256, -256, 30000, INT32_MAX, INT32_MIN};
    const std::int32_t value =
        random.oneIn(3) ? kEdges[random.below(std::size(kEdges))] : static_cast<std::int32_t>(random.bits());
    const auto bits = static_cast<std::uint32_t>(value);
    std::string text(random.below(3), ' ');
    if (random.oneIn(2)) {
        // Decimal: a sign, leading zeros, the magnitude (2147483648 for the smallest value).
        if (value < 0)
            text += '-';
        else if (random.oneIn(2))
            text += '+';
        text += std::string(random.below(3), '0') + std::to_string(value < 0 ? 0u - bits : bits);
    } else {
        // Hexadecimal: the 32 bits themselves, or "-" before the bits of the negated value.
        static const char* const kPrefixes[] = {"$", "x", "X", "0x", "0X"};
        const bool negated = random.oneIn(2);
        if (negated)
            text += '-';
        else if (random.oneIn(3))
            text += '+';
        text += kPrefixes[random.below(std::size(kPrefixes))];
        text += std::string(random.below(3), '0') + hexDigits(negated ? 0u - bits : bits, random.oneIn(2));
    }
    return {text, value};
}

// Any bytes but zero, which no edit box holds, high Windows-1251 bytes included.
std::string randomName(Random& random) {
    std::string text(random.below(21), '\0');
    for (char& c : text)
        c = static_cast<char>(1 + random.below(255));
    return text;
}

// What Open must show for the bytes at a slot.
std::string shownText(const Field& field, const std::uint8_t* slot) {
    switch (field.kind) {
    case FieldKind::Int32: {
        const std::int64_t unsignedValue = slot[0] | slot[1] << 8 | slot[2] << 16 | std::int64_t{slot[3]} << 24;
        return std::to_string(slot[3] >= 0x80 ? unsignedValue - 0x100000000LL : unsignedValue);
    }
    case FieldKind::Int8: return std::to_string(slot[0]);
    case FieldKind::Name: break;
    }
    return std::string(slot, std::find(slot, slot + field.readWidth, 0));
}

GameFile randomFile(Random& random, Layout layout) {
    GameFile content(sizeOf(layout), random.bits());
    // Slots that end early, are empty or are full, beside random ones.
    for (const Field& field : kFields) {
        const std::uint32_t slot = field.offset(layout);
        switch (random.below(4)) {
        case 0: content.write(slot + static_cast<std::uint32_t>(random.below(field.readWidth)), Bytes{0}); break;
        case 1: content.write(slot, Bytes(field.readWidth, 0x00)); break;
        case 2: content.write(slot, Bytes(field.readWidth, 0xFF)); break;
        default: break;
        }
    }
    return content;
}

// Where the file of one round lives: in memory or on disk.
struct Storage {
    FileSystem& fileSystem;
    std::string path;
    std::function<void(const GameFile&)> store;
    std::function<GameFile()> load;
};

void checkOneRound(Random& random, const Storage& storage) {
    const Layout layout = random.oneIn(2) ? Layout::Size246000 : Layout::Size245000;
    const GameFile original = randomFile(random, layout);
    storage.store(original);
    RecordingWindow window;
    window.choice = storage.path;
    Patcher patcher(window, storage.fileSystem);

    patcher.open();

    ASSERT_TRUE(window.saveEnabled);
    window.choices = {random.oneIn(2), random.oneIn(2)};
    GameFile expected = original;
    for (const Field& field : kFields) {
        SCOPED_TRACE(field.number);
        const std::uint32_t offset = field.offset(layout);
        const Bytes slotBytes = original.read(offset, field.readWidth);
        const std::uint8_t* slot = slotBytes.data();
        std::string& text = window.field(field.number);
        ASSERT_EQ(text, shownText(field, slot));
        const bool chosen = window.choices.includes(field.group());

        Bytes written;
        if (field.kind == FieldKind::Name) {
            if (random.oneIn(2)) text = randomName(random);
            // The text, cut to the write width or padded with zeros.
            written.assign(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(
                                                            std::min<std::size_t>(text.size(), field.writeWidth)));
            written.resize(field.writeWidth, 0);
        } else if (!chosen && random.oneIn(3)) {
            static const char* const kNotIntegers[] = {"", "abc", "1.5", "42 ", "--1", "$"};
            text = kNotIntegers[random.below(std::size(kNotIntegers))];
        } else if (random.oneIn(2)) {
            const IntegerText typed = randomIntegerText(random);
            text = typed.text;
            written = littleEndian(static_cast<std::uint32_t>(typed.value), field.writeWidth);
        } else {
            written.assign(slot, slot + field.writeWidth); // shown and saved unchanged
        }
        if (chosen) expected.write(offset, written);
    }

    patcher.save();

    const GameFile saved = storage.load();
    for (const Field& field : kFields) {
        const std::uint32_t at = field.offset(layout);
        EXPECT_EQ(saved.read(at, field.readWidth), expected.read(at, field.readWidth))
            << "field " << field.number << ": " << window.field(field.number);
    }
    EXPECT_TRUE(sameContent(saved, expected));
    EXPECT_FALSE(patcher.workingFile().isOpen());
}

TEST(RandomRounds, OpenEditAndSaveChangeOnlyTheChosenSlotsInMemory) {
    Random random(20240611);
    FakeFileSystem fileSystem;
    const std::string path = "game/gta3.exe";
    const Storage storage{fileSystem, path, [&](const GameFile& content) { fileSystem.files[path] = content; },
                          [&] { return fileSystem.files[path]; }};
    for (int round = 0; round < 300 && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        checkOneRound(random, storage);
    }
}

TEST(RandomRounds, OpenEditAndSaveChangeOnlyTheChosenSlotsOnDisk) {
    Random random(611);
    TempFolder folder;
    const auto file = folder.path() / "gta3.exe";
    const Storage storage{platformFileSystem(), folder.file("gta3.exe"),
                          [&](const GameFile& content) { testing::writeFile(file, content.bytes()); },
                          [&] { return GameFile(testing::readFile(file)); }};
    for (int round = 0; round < 12 && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        checkOneRound(random, storage);
    }
}

} // namespace
} // namespace quelltide
