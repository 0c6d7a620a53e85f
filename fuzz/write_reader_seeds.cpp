// Writes the seeds of the fuzz targets of the game's formats: every file of
// the quirks table's folders (tests/support/game_quirks.*) to the target of
// its format, cut at the longest input that the target's options let
// libFuzzer try, each content once, named after the first quirk that holds
// it (the empty one, which libFuzzer tries of itself, aside); and a few
// files of what the table holds none of. The seeds it wrote
// before (named quirk_* and more_*) go first.
//
//   write_reader_seeds fuzz/corpus
//
// Exit status: 0 written, 1 a file could not be written, 2 a usage error.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/ascii_case.h"
#include "tests/support/game_quirks.h"
#include "tests/support/little_endian.h"

namespace {

using namespace quelltide;
namespace fs = std::filesystem;

constexpr std::string_view kQuirkPrefix = "quirk_";
constexpr std::string_view kMorePrefix = "more_";

// The target that reads a file of the game's folder, by its name; none for
// what no target reads (model files).
std::optional<std::string> targetOf(const std::string& path) {
    const std::string name = lowerAsciiCopy(fs::path(path).filename().string());
    const std::string extension = lowerAsciiCopy(fs::path(path).extension().string());
    if (name == "object.dat") return "object_dat_file";
    if (extension == ".dat") return "level_file";
    if (extension == ".ide") return "ide_file";
    // A map zone file is read as an IPL file's zone section is.
    if (extension == ".ipl" || extension == ".zon") return "ipl_file";
    if (extension == ".col") return "collision_file";
    return std::nullopt;
}

// A quirk's name as a file's: small letters and digits, one "_" between words.
std::string fileNameOf(std::string_view quirk) {
    std::string name;
    for (const char c : quirk) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        const bool capital = c >= 'A' && c <= 'Z';
        if (letter || capital)
            name += capital ? static_cast<char>(c - 'A' + 'a') : c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
        if (name.size() >= 60) break;
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}

// The -max_len of a target's options, if they set one.
std::optional<std::size_t> longestInput(const fs::path& options) {
    std::ifstream in(options);
    constexpr std::string_view kFlag = "-max_len=";
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, kFlag.size(), kFlag) == 0) return std::stoul(line.substr(kFlag.size()));
    return std::nullopt;
}

// A collision entry: "COLL", the size, the name in 24 bytes, a sphere and a
// box of +-1, the five counts, each followed by its parts' bytes, all zero.
std::string collisionEntry(std::string_view name, const std::int16_t (&counts)[5]) {
    static constexpr std::uint32_t kPartBytes[] = {20, 24, 28, 12, 16};
    std::string body(name);
    body.resize(24, '\0');
    for (const float value : {1.0f, 0.0f, 0.0f, 0.0f, -1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f})
        testing::appendFloat(body, value);
    for (int i = 0; i < 5; ++i) {
        testing::appendLittleEndian32(body, static_cast<std::uint16_t>(counts[i]));
        if (counts[i] > 0) body.append(kPartBytes[i] * static_cast<std::size_t>(counts[i]), '\0');
    }
    std::string entry = "COLL";
    testing::appendLittleEndian32(entry, static_cast<std::uint32_t>(body.size()));
    return entry + body;
}

struct Seed {
    std::string target;
    std::string name;
    std::string bytes;
};

// What the quirks table holds none of: parts in collision entries, their
// damage, object.dat's and IPL files' own lines, and a text's shape past
// where the game stops reading.
std::vector<Seed> moreSeeds() {
    const std::string whole = collisionEntry("box", {0, 0, 0, 0, 0});
    std::string shortEntry = whole.substr(0, 8 + 16);
    shortEntry[4] = 16;
    std::string huge = whole;
    huge[7] = '\x7F';
    return {
        {"collision_file", "parts", collisionEntry("parts", {1, 1, 1, 3, 1}) + whole},
        {"collision_file", "negative_and_huge_counts", collisionEntry("counts", {-1, 0x7FFF, 0, 0, 0}) + whole},
        {"collision_file", "short_entry_between_whole_ones", whole + shortEntry + whole},
        {"collision_file", "size_past_the_end", whole + huge + whole},
        {"collision_file", "header_cut", whole + "COLL\x10"},
        {"object_dat_file", "long_line", "box " + std::string(1100, 'x') + "\ncrate\n*\n"},
        {"object_dat_file", "line_ends_and_comments",
         "; name, mass * \r\nbox, 1, 2\rcrate\r\n\tbarrel\n,,,\n;*\ncone\n"},
        {"object_dat_file", "unended", "box\ncrate 5 ; x\n"},
        {"object_dat_file", "shape_past_the_end", std::string("box*\r\0x\0", 8)},
        {"level_file", "shape_past_exit", std::string("EXIT\0", 5) + std::string(250, 'x') + "\r"},
        {"ipl_file", "zones_and_cull_zones",
         "zone\nbeach 0 -100 -100 -10 100 100 10 1\nend\ncull\n0 0 0 -10 -10 -10 10 10 10 0 0\nend\n"},
        {"ipl_file", "numbers_past_a_float",
         "inst\n190 door 1e39 -1e39 0 1 1 1 0 0 0 1\n191 bumper 3.4e38 -3.4e38 0 1 1 1 1 1 1 -2\n"
         "192 panel 20 20 0 1 1 1 0 0 1e-50 1\nend\n"},
    };
}

std::vector<Seed> quirkSeeds() {
    std::vector<Seed> seeds;
    for (const testing::QuirkCase& quirk : testing::gameQuirkCases())
        for (const auto& [path, bytes] : quirk.folder.files)
            // libFuzzer tries the empty input of itself.
            if (const auto target = targetOf(path); target && !bytes.empty())
                seeds.push_back(
                    {*target, fileNameOf(quirk.name) + "-" + lowerAsciiCopy(fs::path(path).stem().string()), bytes});
    return seeds;
}

bool write(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    out.close();
    if (out) return true;
    std::fprintf(stderr, "write_reader_seeds: cannot write %s\n", file.string().c_str());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: write_reader_seeds CORPUS_FOLDER\n", stderr);
        return 2;
    }
    fs::path corpus = fs::path(argv[1]).lexically_normal();
    if (!corpus.has_filename()) corpus = corpus.parent_path();
    std::vector<Seed> seeds;
    for (auto& [prefix, part] : {std::pair{kQuirkPrefix, quirkSeeds()}, std::pair{kMorePrefix, moreSeeds()}})
        for (const Seed& seed : part)
            seeds.push_back({seed.target, std::string(prefix) + seed.name, seed.bytes});

    std::set<std::string> targets;
    for (const Seed& seed : seeds)
        targets.insert(seed.target);
    for (const std::string& target : targets) {
        fs::create_directories(corpus / target);
        for (const fs::directory_entry& entry : fs::directory_iterator(corpus / target)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(kQuirkPrefix, 0) == 0 || name.rfind(kMorePrefix, 0) == 0) fs::remove(entry.path());
        }
    }
    std::map<std::string, std::set<std::string>> written; // each target's contents
    int status = 0;
    for (Seed& seed : seeds) {
        if (const auto most = longestInput(corpus.parent_path() / (seed.target + ".options")))
            if (seed.bytes.size() > *most) seed.bytes.resize(*most);
        if (!written[seed.target].insert(seed.bytes).second) continue;
        if (!write(corpus / seed.target / seed.name, seed.bytes)) status = 1;
    }
    return status;
}
