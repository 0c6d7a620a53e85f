/*
 * Recognizes a game executable by its size and PE entry point, and checks the code around the pool
 * sizes and the values meant for fields. recognizeBuild parses the headers with readPeHeader and
 * looks the result up in kGameBuilds. kPoolSizeSites drives both the site checks, which compare
 * the bytes on either side of an operand, and the pool limits that valueProblem gets from
 * integerRule. No file is opened here: callers pass in the bytes and texts.
 */
#include "game_build.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace quelltide {

namespace {

// Offsets and sizes of the PE format. Header positions are computed in 64
// bits, so no e_lfanew or header size can wrap them around.
constexpr std::uint64_t kDosHeaderSize = 0x40;
constexpr std::uint64_t kSignatureOffsetField = 0x3C; // e_lfanew
constexpr std::uint8_t kPeSignature[] = {'P', 'E', 0, 0};
constexpr std::uint64_t kCoffHeaderSize = 20;
constexpr std::uint64_t kSizeOfOptionalHeaderField = 16; // in the COFF header
// PE32+ images carry another magic and place the image base elsewhere, so the offsets below hold
// for this one only.
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint64_t kEntryPointField = 16; // in the optional header
constexpr std::uint64_t kImageBaseField = 28;
// The image base is the last field taken: 4 bytes at 28 end at 32.
constexpr std::uint64_t kOptionalFieldsEnd = 32;

// Callers have checked that the bytes lie inside `bytes`.
std::uint16_t littleEndian16(const Bytes& bytes, std::uint64_t at) {
    const auto index = static_cast<std::size_t>(at);
    return static_cast<std::uint16_t>(bytes[index] | bytes[index + 1] << 8);
}

std::uint32_t littleEndian32(const Bytes& bytes, std::uint64_t at) {
    // Each half is widened before the shift, as a promoted 16-bit value shifted by 16 could
    // overflow a signed int.
    return static_cast<std::uint32_t>(littleEndian16(bytes, at)) |
           static_cast<std::uint32_t>(littleEndian16(bytes, at + 2)) << 16;
}

const PoolSizeSite* poolSizeSite(int field) {
    const auto site = std::find_if(kPoolSizeSites.begin(), kPoolSizeSites.end(),
                                   [&](const PoolSizeSite& s) { return s.field == field; });
    return site == kPoolSizeSites.end() ? nullptr : &*site;
}

// "Vehicles" for " Vehicles Limit ", "FONTS.TXD" for " FONTS.TXD ".
std::string_view shortName(const Field& field) {
    const std::string_view caption = field.groupCaption;
    const auto first = caption.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    // For " Vehicles Limit " the first non-blank is at 1 and the last at 14, which gives 14
    // characters; dropping " Limit" leaves "Vehicles".
    std::string_view name = caption.substr(first, caption.find_last_not_of(' ') - first + 1);
    constexpr std::string_view kLimit = " Limit";
    if (name.size() > kLimit.size() && name.substr(name.size() - kLimit.size()) == kLimit)
        name.remove_suffix(kLimit.size());
    return name;
}

struct IntegerRule {
    std::int32_t min;
    std::int32_t max;
    std::string_view reason;
};

std::optional<IntegerRule> integerRule(const Field& field) {
    // The pool table is asked before the kind, so a pool field gets the pool limits whatever its
    // kind.
    if (const PoolSizeSite* site = poolSizeSite(field.number)) {
        if (site->pushOpcode == kPushImm8) return IntegerRule{1, 127, "the game reads a push imm8 as signed"};
        return IntegerRule{1, std::numeric_limits<std::int32_t>::max(), "a pool needs at least one slot"};
    }
    if (field.kind == FieldKind::Int8) return IntegerRule{0, 255, "a 1-byte field keeps only the low 8 bits"};
    return std::nullopt;
}

} // namespace

std::optional<PeHeader> readPeHeader(const Bytes& head) {
    const std::uint64_t available = std::min<std::uint64_t>(head.size(), kPeHeadSize);
    // The size test comes first so that a short head is not indexed; 0x40 bytes also cover
    // e_lfanew, whose last byte is at 0x3F.
    if (available < kDosHeaderSize || head[0] != 'M' || head[1] != 'Z') return std::nullopt;

    const std::uint64_t signature = littleEndian32(head, kSignatureOffsetField);
    const std::uint64_t coffHeader = signature + sizeof kPeSignature;
    const std::uint64_t optionalHeader = coffHeader + kCoffHeaderSize;
    // Must precede the signature comparison, which would otherwise read past the buffer. An
    // e_lfanew of 0xFFFFFFFF gives 0x100000017 here and is refused, where a 32-bit sum would wrap
    // to 0x17.
    if (optionalHeader > available) return std::nullopt;
    if (!std::equal(std::begin(kPeSignature), std::end(kPeSignature),
                    head.begin() + static_cast<std::ptrdiff_t>(signature)))
        return std::nullopt;

    const std::uint64_t optionalHeaderSize = littleEndian16(head, coffHeader + kSizeOfOptionalHeaderField);
    const std::uint64_t headersEnd = optionalHeader + optionalHeaderSize;
    // The lower bound makes the header long enough for the magic, entry point and image base, and
    // the upper bound keeps those reads inside the buffer.
    if (optionalHeaderSize < kOptionalFieldsEnd || headersEnd > available) return std::nullopt;
    if (littleEndian16(head, optionalHeader) != kPe32Magic) return std::nullopt;

    const std::uint32_t imageBase = littleEndian32(head, optionalHeader + kImageBaseField);
    const std::uint32_t entryPoint = littleEndian32(head, optionalHeader + kEntryPointField);
    // Added in 64 bits, an image base of 0xFFFFF000 and an entry of 0x2000 make 0x100001000, which
    // is refused.
    if (std::uint64_t{imageBase} + entryPoint > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return PeHeader{static_cast<std::uint32_t>(signature), static_cast<std::uint32_t>(headersEnd), imageBase,
                    entryPoint};
}

// The last number is compared with PeHeader::entryPoint(), so it includes the image base and is
// not the raw header field.
const std::array<GameBuild, 2> kGameBuilds = {{
    {"1.0", "GTA III 1.0", Layout::Size246000, kSizeOf246000Build, 0x5C1E70},
    {"1.1", "GTA III 1.1", Layout::Size245000, kSizeOf245000Build, 0x5C2130},
}};

std::optional<GameBuild> buildFor(std::uint64_t fileSize, std::uint32_t entryPoint) {
    for (const GameBuild& build : kGameBuilds)
        if (build.fileSize == fileSize && build.entryPoint == entryPoint) return build;
    return std::nullopt;
}

BuildRecognition recognizeBuild(std::uint64_t fileSize, const Bytes& head) {
    BuildRecognition recognition{readPeHeader(head), std::nullopt};
    if (recognition.header) recognition.build = buildFor(fileSize, recognition.header->entryPoint());
    return recognition;
}

// Field 6 alone has the one-byte push, hence its upper limit of 127 in integerRule. Each number
// must exist in the field table, because poolSiteRange looks it up with fieldByNumber.
const std::array<PoolSizeSite, 9> kPoolSizeSites = {{
    {3, kPushImm32},
    {4, kPushImm32},
    {5, kPushImm32},
    {6, kPushImm8},
    {7, kPushImm32},
    {8, kPushImm32},
    {9, kPushImm32},
    {10, kPushImm32},
    {11, kPushImm32},
}};

std::string toHex(SiteBytes bytes) {
    const char pair[] = {static_cast<char>(bytes.before), static_cast<char>(bytes.after)};
    // The length is passed because `pair` has no terminating zero and either byte may itself be
    // zero.
    return hexText(std::string_view(pair, sizeof pair));
}

std::optional<SiteExpectation> expectedSite(const Field& field, Layout layout) {
    const PoolSizeSite* site = poolSizeSite(field.number);
    if (!site) return std::nullopt;
    const std::uint32_t offset = field.offset(layout);
    // A 4-byte operand at 0x1000 has its opcode at 0xFFF and the following call at 0x1004.
    return SiteExpectation{offset - 1, offset + field.writeWidth, {site->pushOpcode, kCallRel32}};
}

ByteRange poolSiteRange(Layout layout) {
    std::uint32_t first = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t last = 0;
    for (const PoolSizeSite& site : kPoolSizeSites) {
        // The dereference cannot meet an empty result, as expectedSite searches the same table
        // this loop walks.
        const SiteExpectation expectation = *expectedSite(fieldByNumber(site.field), layout);
        first = std::min(first, expectation.beforeOffset);
        last = std::max(last, expectation.afterOffset);
    }
    // The last site byte is part of the range, hence the 1: from 0xFFF to 0x1004 is 6 bytes.
    return {first, last - first + 1};
}

SiteCheck checkSite(const Field& field, Layout layout, SiteBytes found) {
    const auto site = expectedSite(field, layout);
    if (!site) return {SiteStatus::NotChecked, {}, {}};
    return {found == site->expected ? SiteStatus::Ok : SiteStatus::Unexpected, found, site->expected};
}

SiteCheck checkSite(const Field& field, Layout layout, const Bytes& rangeBytes) {
    const ByteRange range = poolSiteRange(layout);
    // Tested before the field is looked up, so a wrong count throws even for a field without a
    // site. The right count keeps both indexes below in range, as the range spans every site.
    if (rangeBytes.size() != range.size)
        throw std::invalid_argument("site bytes: " + std::to_string(rangeBytes.size()) + " given, " +
                                    std::to_string(range.size) + " needed");
    const auto site = expectedSite(field, layout);
    if (!site) return {SiteStatus::NotChecked, {}, {}};
    return checkSite(
        field, layout,
        SiteBytes{rangeBytes[site->beforeOffset - range.offset], rangeBytes[site->afterOffset - range.offset]});
}

std::string fieldLabel(const Field& field) {
    return "field " + std::to_string(field.number) + " (" + std::string(shortName(field)) + ")";
}

std::optional<std::string> valueProblem(const Field& field, std::string_view text) {
    const std::string label = fieldLabel(field) + ": ";
    if (field.kind == FieldKind::Name) {
        if (text.size() <= field.writeWidth) return std::nullopt;
        return label + std::to_string(text.size()) + " bytes do not fit its " + std::to_string(field.writeWidth) +
               "-byte slot";
    }
    // Parsed before the rule is looked up, so a text that is no integer throws even for a field
    // without limits.
    const std::int32_t value = parseInteger(text);
    const auto rule = integerRule(field);
    if (!rule || (value >= rule->min && value <= rule->max)) return std::nullopt;
    // No value can exceed INT32_MAX, so under such a rule a refused value is below the minimum: 0
    // for a pool with a 4-byte push is "below 1", while 128 for field 6 is "outside 1 to 127".
    const std::string range = rule->max == std::numeric_limits<std::int32_t>::max()
                                  ? " is below " + decimalText(rule->min)
                                  : " is outside " + decimalText(rule->min) + " to " + decimalText(rule->max);
    return label + decimalText(value) + range + "; " + std::string(rule->reason);
}

} // namespace quelltide
