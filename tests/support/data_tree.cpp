/*
 * Generates a random game data folder from a seed, together with the result that reading it should
 * give. TreeBuilder writes each file's text and notes, as a list of Effects, what its lines do.
 * Oracle then applies those lists in load order to get the pool counts, the files read and the
 * problems. The two must stay in step: a new sort of line needs its effect recorded, or the
 * expected result no longer fits the text. Every choice draws from one Random, so adding or
 * dropping a single draw changes all that comes after it for the same seed.
 */
#include "tests/support/data_tree.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>

#include "core/text/windows1251.h"

namespace quelltide::testing {

void DataTree::writeTo(FakeFileSystem& fileSystem, const std::string& folder) const {
    for (const auto& [path, content] : files)
        fileSystem.files[fileSystem.childPath(folder, path)] = GameFile(Bytes(content.begin(), content.end()));
}

// Binary mode matters because the generator mixes LF and CRLF on purpose and counts lines itself.
// The paths in `files` are UTF-8, as diskPath makes them, hence u8path for the Cyrillic folder.
void DataTree::writeTo(const std::filesystem::path& folder) const {
    for (const auto& [path, content] : files) {
        const std::filesystem::path file = folder / std::filesystem::u8path(path);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out.flush()) throw std::runtime_error("cannot write " + path);
    }
}

// Stores the names as the slots spell them, with random case and separators where they were
// changed, not as the files are spelled on disk.
void DataTree::nameIn(GameFile& executable, Layout layout) const {
    saveFieldText(executable, layout, fieldByNumber(kDefaultDatField), names.defaultDat);
    saveFieldText(executable, layout, fieldByNumber(kGta3DatField), names.gta3Dat);
}

namespace {

// mt19937's output is fixed by the standard, so a seed makes the same tree everywhere.
class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}
    // A plain remainder, because the results of std::uniform_int_distribution differ between
    // standard libraries. `bound` must not be 0, so pick from a vector needs one that isn't empty,
    // and callers check that first.
    std::size_t below(std::size_t bound) { return engine_() % bound; }
    bool oneIn(std::size_t n) { return below(n) == 0; }
    template <typename T, std::size_t N> const T& pick(const T (&items)[N]) { return items[below(N)]; }
    template <typename T> const T& pick(const std::vector<T>& items) { return items[below(items.size())]; }

private:
    std::mt19937 engine_;
};

// Windows-1251 letters: A to Z, and Cyrillic, whose capitals lie 0x20 below the small letters.
char withRandomCase(Random& random, char c) {
    const auto byte = static_cast<unsigned char>(c);
    const bool small = (byte >= 'a' && byte <= 'z') || byte >= 0xE0;
    const bool capital = (byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte < 0xE0);
    // Only letters cost a draw, since the test for a letter comes first. 'a' (0x61) may become
    // 0x41, and 0xEA may become 0xCA. The Cyrillic letter io, at 0xA8 and 0xB8, lies outside both
    // ranges and keeps its case.
    if ((small || capital) && random.oneIn(2)) return static_cast<char>(small ? byte - 0x20 : byte + 0x20);
    return c;
}

std::string randomCase(Random& random, std::string_view text) {
    std::string cased;
    for (char c : text)
        cased += withRandomCase(random, c);
    return cased;
}

// Leaves bytes above 0x7F alone, which is enough for the model names and directive words it is
// used on.
std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
    return lower;
}

// Any bytes but the line feed, for comments and for lines that place nothing.
std::string strayBytes(Random& random, std::size_t count) {
    std::string bytes;
    while (bytes.size() < count) {
        const char c = static_cast<char>(random.below(256));
        // A line feed is drawn again, not replaced, so the result has exactly `count` bytes. One
        // inside a line would split it and put every later line number out by one.
        if (c != '\n') bytes += c;
    }
    return bytes;
}

std::string comment(Random& random, char mark) {
    return std::string(1, mark) + (random.oneIn(3) ? strayBytes(random, random.below(40)) : " a comment");
}

// The separator is left out while the result is still empty, so an empty first value would lose
// the separator after it. The callers here pass no empty values.
std::string join(const std::vector<std::string>& values, std::string_view separator) {
    std::string line;
    for (const std::string& value : values)
        line += (line.empty() ? "" : std::string(separator)) + value;
    return line;
}

std::string trimmedOfSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    // A text of blanks alone gives an empty string. Without this return, substr would get npos as
    // its start and throw.
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// One file's text, line by line, with the line breaks that the file uses:
// LF, CRLF or either at random, and the last one sometimes left off.
class TextFile {
public:
    // Both draws are made here, in the order the members are declared: the sort of line break,
    // then the one chance in four that the last break is left off.
    explicit TextFile(Random& random)
        : random_(random), breaks_(static_cast<int>(random.below(3))), lastBreak_(!random.oneIn(4)) {}

    // The number of the line added.
    std::uint64_t add(std::string_view line) {
        // 0 means LF throughout, 1 means CRLF throughout, and 2 draws for each line.
        const std::string_view lineBreak = breaks_ == 0 || (breaks_ == 2 && random_.oneIn(2)) ? "\n" : "\r\n";
        text_ += line;
        text_ += lineBreak;
        lastBreakLength_ = lineBreak.size();
        // Numbers start at 1 and count the calls, so a caller must pass one line without a line
        // feed in it.
        return ++lines_;
    }
    std::uint64_t lines() const { return lines_; }
    // The last break is one or two bytes long, so its own length is taken off. With no lines added
    // that length is 0 and the text stays empty.
    std::string text() const { return lastBreak_ ? text_ : text_.substr(0, text_.size() - lastBreakLength_); }

private:
    Random& random_;
    int breaks_;
    bool lastBreak_;
    std::string text_;
    std::size_t lastBreakLength_ = 0;
    std::uint64_t lines_ = 0;
};

// What reading a file does, as the generator decided it line by line.
struct Effect {
    // Which fields count depends on the kind: Define uses id and name, PathObject only the id,
    // DynamicName only the name. Effects are built by position, with {} or 0 for skipped fields,
    // so the order of the fields must not change.
    enum class Kind { Define, PathObject, Place, DynamicName, Problem };
    Kind kind = Kind::Problem;
    std::int32_t id = 0;
    std::string name = {};  // Define, DynamicName
    std::uint64_t line = 0; // Place, Problem
    std::string token = {}; // Place: the id as written; Problem: the problem's token (UTF-8)
    DataProblemKind problem = DataProblemKind::UnreadableLine;
    bool cut = false; // Place: the line is too long, and `content` is what the problem names
    std::string content = {};
};

// A file's effects are kept in line order and apart from its text, so an IPL file that is named
// again can be replayed without being written again.
struct GeneratedFile {
    std::string diskPath;
    std::vector<Effect> effects;
};

// The game's load, step by step, on the effects of each file.
class Oracle {
public:
    PoolCounts placed;
    std::vector<std::string> filesRead;
    std::vector<std::string> problems;

    // Called once for each time a file is loaded. A repeated file is therefore listed again, and
    // its placements and problems count again.
    void read(const GeneratedFile& file) {
        filesRead.push_back(file.diskPath);
        for (const Effect& effect : file.effects)
            apply(file.diskPath, effect);
    }

    void problem(const std::string& where, DataProblemKind kind, std::string_view token) {
        problems.push_back(where + " " + std::string(kindName(kind)) + " '" + std::string(token) + "'");
    }

private:
    struct Model {
        std::string lowerName;
        bool dynamic = false;
    };

    void apply(const std::string& file, const Effect& effect) {
        const std::string where = file + ":" + std::to_string(effect.line);
        switch (effect.kind) {
        // Defining an id again replaces the whole model, so the name changes and the dynamic mark
        // is lost.
        case Effect::Kind::Define: models_[effect.id] = Model{lowerAscii(effect.name)}; break;
        // The id is kept whether or not a model has it yet, so path nodes may come before the
        // definition.
        case Effect::Kind::PathObject: pathObjects_.insert(effect.id); break;
        case Effect::Kind::DynamicName:
            // Marks every model defined so far that has this name, in whatever case. A model
            // defined later with the same name stays undynamic, which is why the moment object.dat
            // is read matters.
            for (auto& [id, model] : models_)
                if (model.lowerName == lowerAscii(effect.name)) model.dynamic = true;
            break;
        case Effect::Kind::Problem: problem(where, effect.problem, effect.token); break;
        case Effect::Kind::Place: {
            // A line that is too long is reported and still places its object, because the id
            // stands in the part that is kept. If that id is unknown as well, only the length is
            // reported.
            if (effect.cut) problem(where, DataProblemKind::LineTooLong, effect.content);
            const auto model = models_.find(effect.id);
            if (model == models_.end()) {
                if (!effect.cut) problem(where, DataProblemKind::UnknownModelId, effect.token);
            } else if (model->second.dynamic) {
                placed.add(Pool::Dummys);
            } else {
                // Dynamic is tested before path nodes, so a dynamic model that also has nodes
                // counts in Dummys. Otherwise nodes make it a Treadable, and the rest are
                // Buildings.
                placed.add(pathObjects_.count(effect.id) ? Pool::Treadables : Pool::Buildings);
            }
            break;
        }
        }
    }

    std::map<std::int32_t, Model> models_;
    std::set<std::int32_t> pathObjects_;
};

const std::string kModelWords[] = {"lamp", "crate", "barrier", "bench", "tree", "bin", "cone", "hydrant", "sign"};
const std::string kModelSuffixes[] = {"", "01", "_a", "2"};
const std::string kFileWords[] = {"industne", "comntop", "suburbs", "props", "docks", "park"};
const std::string kDefinitionSections[] = {"objs", "tobj", "hier", "cars", "peds"};
const std::string kSkippedIplSections[] = {"zone", "cull", "pick", "path"};
const std::string kPlacesNothing[] = {"TEXDICTION MODELS\\MISC.TXD",
                                      "COLFILE 0 MODELS\\COLL\\GENERIC.COL",
                                      "MODELFILE MODELS\\GENERIC\\AIR.DFF",
                                      "HIERFILE MODELS\\X.DFF",
                                      "SPLASH loadsc0",
                                      "CDIMAGE MODELS\\EXTRA.IMG",
                                      "MAPZONE DATA\\MAP.ZON"};
const std::string kUnknownDirectives[] = {"IMG MODELS\\GTA3.IMG", "IPLX DATA\\A.IPL", "LEVEL 1"};
const std::string kStrayLines[] = {"garbage here", "end", "ins 1 2", "1, lamp, 0, 0, 0"};
const std::string kIndents[] = {"", " ", "\t", "  \t"};
const std::string kPathGroupTypes[] = {"ped", "car"};
const std::string kSeparators[] = {", ", ",", " ", "\t", " ,\t", ",  "};
const std::string kNumbers[] = {"0", "-12.5", "1e2", ".5", "3.", "1234.5678", "-0.001", "+7", "2.5E-3"};
const std::string kNotNumbers[] = {"1.2.3", "abc", "0x10", "1.5f", "nan"};
// "карты" in Windows-1251.
const std::string kCyrillicFolder = "\xEA\xE0\xF0\xF2\xFB";
constexpr std::int32_t kUnknownIds = 900000; // and up: no model ever has them

// One entry per directive to write in a level file. The Missing steps name a file that is not put
// in the tree, and RepeatIpl names an IPL file that has already been loaded.
enum class Step { Ide, Ipl, MissingIde, MissingIpl, RepeatIpl, UnknownDirective };

class TreeBuilder {
public:
    TreeBuilder(std::uint32_t seed, const DataTreeShape& shape) : random_(seed), shape_(shape) {
        // The start lies between 100 and 1099, and freshId adds before it returns, so the lowest
        // id handed out is 101.
        nextId_ = static_cast<std::int32_t>(100 + random_.below(1000));
    }

    // Plans the steps of both level files first, then writes them. Call it once per builder: the
    // finished tree is moved out at the end, and the oracle's counts and the ids carry on from one
    // step to the next.
    DataTree build() {
        const bool defaultDatChanged = random_.oneIn(3);
        const bool gta3DatChanged = random_.oneIn(3);
        const std::vector<std::string> defaultDat = defaultDatChanged
                                                        ? std::vector<std::string>{"data", "levels", "base.dat"}
                                                        : std::vector<std::string>{"data", "default.dat"};
        const std::vector<std::string> gta3Dat = gta3DatChanged ? std::vector<std::string>{"maps2", "main.dat"}
                                                                : std::vector<std::string>{"data", "gta3.dat"};
        // A changed name is spelled at random in the slot, while the same list of names later
        // gives the path on disk. An unchanged slot gets the fixed default spelling.
        tree_.names.defaultDat = defaultDatChanged ? reference(defaultDat) : "DATA\\DEFAULT.DAT";
        tree_.names.gta3Dat = gta3DatChanged ? reference(gta3Dat) : "DATA\\GTA3.DAT";

        // The default level file has an IDE step of its own, on top of the `ideFiles` steps that
        // go into the other one.
        std::vector<Step> defaultSteps{Step::Ide};
        std::vector<Step> gta3Steps(static_cast<std::size_t>(shape_.ideFiles), Step::Ide);
        int ipls = shape_.iplFiles;
        if (ipls > 0 && random_.oneIn(8)) {
            defaultSteps.push_back(Step::Ipl);
            // The placement file moves to the default level file instead of being added, so the
            // total stays at `iplFiles`.
            --ipls;
        }
        // Starts with all definitions before all placements. The pass below can carry the last IDE
        // step past several IPL steps: IDE IPL IPL may end as IPL IPL IDE after two swaps.
        gta3Steps.insert(gta3Steps.end(), static_cast<std::size_t>(ipls), Step::Ipl);
        // Item definitions after the first placements: their models are never dynamic.
        for (std::size_t i = 0; i + 1 < gta3Steps.size(); ++i)
            if (gta3Steps[i] == Step::Ide && gta3Steps[i + 1] == Step::Ipl && random_.oneIn(3))
                std::swap(gta3Steps[i], gta3Steps[i + 1]);
        if (shape_.damaged) {
            // Each sort of damage is put in at most once, at any place from the front to the very
            // end. A repeat that lands before the first IPL step writes nothing.
            for (const Step damage : {Step::MissingIde, Step::MissingIpl, Step::RepeatIpl, Step::UnknownDirective})
                if (random_.oneIn(3))
                    gta3Steps.insert(
                        gta3Steps.begin() + static_cast<std::ptrdiff_t>(random_.below(gta3Steps.size() + 1)), damage);
            if (random_.oneIn(6)) defaultSteps.push_back(Step::UnknownDirective);
        }

        // Testing `damaged` first means that an undamaged tree has no missing files and spends no
        // draws on them.
        const bool defaultDatMissing = shape_.damaged && random_.oneIn(12);
        const bool gta3DatMissing = shape_.damaged && random_.oneIn(12);
        objectDatMissing_ = shape_.damaged && random_.oneIn(10);
        // The default level file must be written first, as the oracle's state is built up in load
        // order. If it is missing, its steps are dropped, and the first IDE step of the other file
        // becomes default.ide.
        levelFile(kDefaultDatField, defaultDat, defaultDatMissing, defaultSteps);
        levelFile(kGta3DatField, gta3Dat, gta3DatMissing, gta3Steps);
        // One level file that can be found is enough.
        tree_.holdsDataFiles = !defaultDatMissing || !gta3DatMissing;

        tree_.placed = oracle_.placed;
        tree_.filesRead = oracle_.filesRead;
        tree_.problems = oracle_.problems;
        return std::move(tree_);
    }

private:
    // The path on disk of a file whose names (in Windows-1251, small letters)
    // are `names`: each folder keeps the case it was first given, each file
    // gets its own.
    std::string diskPath(const std::vector<std::string>& names) {
        std::string path;
        std::string key;
        for (std::size_t i = 0; i < names.size(); ++i) {
            key += "/" + names[i];
            const bool folder = i + 1 < names.size();
            auto known = folderNames_.find(key);
            // A folder is looked up by its path in small letters, so "data" and "data/maps" are
            // spelled one way across the tree and don't split into several folders on a
            // case-sensitive disk. A file gets a new spelling on each call, so callers ask once
            // and keep the path.
            if (!folder || known == folderNames_.end())
                known = folderNames_.insert_or_assign(key, windows1251ToUtf8(randomCase(random_, names[i]))).first;
            path += (path.empty() ? "" : "/") + known->second;
        }
        return path;
    }

    // How a data file or a name slot writes the path: letters in any case,
    // "\" or "/" between names, now and then a "." or a step out and back in.
    std::string reference(std::vector<std::string> names) {
        if (names.size() >= 2 && random_.oneIn(12)) {
            // Picks one of the folders, not the file name. {"data", "maps", "x.ide"} with folder 1
            // becomes data, maps, "..", maps, x.ide, which leads to the same place.
            const std::size_t folder = random_.below(names.size() - 1);
            names.insert(names.begin() + static_cast<std::ptrdiff_t>(folder) + 1, {"..", names[folder]});
        }
        // The index is below the size, so the "." can stand first or between names but not after
        // the file name.
        if (random_.oneIn(12))
            names.insert(names.begin() + static_cast<std::ptrdiff_t>(random_.below(names.size())), ".");
        std::string path;
        for (const std::string& name : names) {
            // Three separators in four are backslashes, and one in twenty of those is doubled. The
            // result is in Windows-1251, so it is converted before it goes into an expected
            // problem.
            if (!path.empty()) path += random_.oneIn(4) ? "/" : random_.oneIn(20) ? "\\\\" : "\\";
            path += randomCase(random_, name);
        }
        return path;
    }

    // Nine words and four suffixes give only 36 names, so the names in object.dat often match
    // those of models, and several models can share one name.
    std::string modelName() { return randomCase(random_, random_.pick(kModelWords) + random_.pick(kModelSuffixes)); }

    // Rises by 1 to 3 at a time, so no id is handed out twice and gaps are left between ids.
    std::int32_t freshId() { return nextId_ += static_cast<std::int32_t>(1 + random_.below(3)); }

    std::int32_t unknownId() { return kUnknownIds + static_cast<std::int32_t>(random_.below(100000)); }

    std::string indent() { return random_.pick(kIndents); }

    // The blank before the mark keeps the comment apart from the last value of the line.
    std::string withComment(std::string line, char mark) {
        if (random_.oneIn(6)) line += (random_.oneIn(2) ? " " : "\t") + comment(random_, mark);
        return line;
    }

    // Blank lines, comments (some longer than a line keeps) and, in level
    // files, directives that place nothing.
    void filler(TextFile& text, bool levelFile) {
        for (std::size_t i = random_.below(3); i > 0; --i) {
            switch (random_.below(levelFile ? 4 : 3)) {
            case 0: text.add(indent()); break;
            case 1: text.add(indent() + comment(random_, '#')); break;
            case 2:
                if (random_.oneIn(4)) {
                    // Longer than kMaxLineLength whatever is drawn. As no problem is recorded, a
                    // comment over the limit is expected to pass in silence.
                    text.add("#" + std::string(kMaxLineLength + random_.below(300), 'c'));
                    break;
                }
                text.add(indent() + comment(random_, '#'));
                break;
            default: text.add(withComment(indent() + random_.pick(kPlacesNothing), '#')); break;
            }
        }
    }

    // A repeated IPL file is not stored a second time, so its lines count once in the total.
    void store(const std::string& path, const TextFile& text) {
        tree_.files[path] = text.text();
        tree_.lines += text.lines();
    }

    void levelFile(int field, const std::vector<std::string>& names, bool missing, const std::vector<Step>& steps) {
        if (missing) {
            // The problem names the slot's field in place of a file and line, and gives the path
            // as the slot spells it, in UTF-8.
            oracle_.problem(
                "field " + std::to_string(field), DataProblemKind::MissingFile,
                windows1251ToUtf8(field == kDefaultDatField ? tree_.names.defaultDat : tree_.names.gta3Dat));
            return;
        }
        const std::string path = diskPath(names);
        // Listed before the steps run, so that the level file stands ahead of the files it names.
        oracle_.filesRead.push_back(path);
        TextFile text(random_);
        for (const Step step : steps) {
            filler(text, true);
            levelStep(text, path, step);
        }
        filler(text, true);
        store(path, text);
    }

    // The word is written either as given or all in small letters. The path keeps the spelling
    // that reference gave it.
    std::string directive(std::string_view word, const std::string& path) {
        return withComment(indent() + (random_.oneIn(5) ? lowerAscii(word) : std::string(word)) +
                               (random_.oneIn(3) ? "\t" : " ") + path,
                           '#');
    }

    // Writes one directive, generates the file it names and applies that file's effects at once.
    // The level file's text stays open meanwhile, so the oracle meets files and lines in the order
    // of the load.
    void levelStep(TextFile& text, const std::string& levelPath, Step step) {
        const auto where = [&](std::uint64_t line) { return levelPath + ":" + std::to_string(line); };
        switch (step) {
        case Step::Ide: {
            // An empty extension asks for default.ide, so the first IDE file written in the tree
            // is that one.
            const std::vector<std::string> names = nextFileNames(defaultIdeDone_ ? ".ide" : "");
            const std::string path = diskPath(names);
            text.add(directive("IDE", reference(names)));
            oracle_.read(ide(path));
            break;
        }
        case Step::Ipl: {
            const std::vector<std::string> names = nextFileNames(".ipl");
            const std::string path = diskPath(names);
            const std::uint64_t line = text.add(directive("IPL", reference(names)));
            // Must come before the file is generated and applied: object.dat decides which models
            // are dynamic, and placements counted earlier would land in the wrong pool.
            objectDatOnce(where(line));
            namesOnDisk_.emplace(path, names);
            ipls_.push_back(ipl(path));
            oracle_.read(ipls_.back());
            break;
        }
        case Step::MissingIde:
        case Step::MissingIpl: {
            const std::string written =
                reference({"data", random_.oneIn(2) ? "maps" : "nowhere",
                           "absent" + std::to_string(fileCount_++) + (step == Step::MissingIde ? ".ide" : ".ipl")});
            const std::uint64_t line = text.add(directive(step == Step::MissingIde ? "IDE" : "IPL", written));
            // A directive for a missing IPL file sets off the reading of object.dat too, and the
            // problems of that reading come before the missing file itself.
            if (step == Step::MissingIpl) objectDatOnce(where(line));
            oracle_.problem(where(line), DataProblemKind::MissingFile, windows1251ToUtf8(written));
            break;
        }
        case Step::RepeatIpl: {
            // Nothing to repeat yet, so no line is written. Once there is an IPL file, object.dat
            // has been dealt with, and objectDatOnce isn't needed here.
            if (ipls_.empty()) break;
            const GeneratedFile& again = random_.pick(ipls_);
            // Spells the same path anew from its small-letter names, so the repeat usually differs
            // in case or separators from the first mention.
            text.add(directive("IPL", reference(namesOnDisk_.at(again.diskPath))));
            // The old effects meet the models as they stand now. An object whose model was
            // redefined since the first load may go into another pool this time.
            oracle_.read(again);
            break;
        }
        case Step::UnknownDirective: {
            const std::string line = random_.pick(kUnknownDirectives);
            // The expected token is the directive without its indent and comment.
            oracle_.problem(where(text.add(withComment(indent() + line, '#'))), DataProblemKind::UnreadableLine, line);
            break;
        }
        }
    }

    // The names of the next IDE or IPL file: default.ide first, then files in
    // data\maps, some in a Cyrillic folder of it.
    std::vector<std::string> nextFileNames(const std::string& extension) {
        std::vector<std::string> names;
        if (extension.empty()) {
            defaultIdeDone_ = true;
            names = {"data", "default.ide"};
        } else {
            names = {"data", "maps"};
            if (random_.oneIn(4)) names.push_back(kCyrillicFolder);
            names.push_back(random_.pick(kFileWords) + std::to_string(fileCount_++) + extension);
        }
        return names;
    }

    void objectDatOnce(const std::string& firstIpl) {
        if (objectDatRead_) return;
        // Set before the test for a missing file, so that a missing object.dat is reported once,
        // at the first IPL directive, and not at each one.
        objectDatRead_ = true;
        if (objectDatMissing_) {
            oracle_.problem(firstIpl, DataProblemKind::MissingFile, std::string(kObjectDatPath));
            return;
        }
        const std::string path = diskPath({"data", "object.dat"});
        oracle_.read(objectDat(path));
    }

    // Writes 3 to 14 lines after two comments. Each line that has a name records it as dynamic,
    // whether or not a model has that name.
    GeneratedFile objectDat(const std::string& path) {
        GeneratedFile file{path, {}};
        TextFile text(random_);
        text.add(";" + strayBytes(random_, random_.below(30)));
        text.add("; (A) name, (B) mass, (C) turn mass");
        for (std::size_t i = 3 + random_.below(12); i > 0; --i) {
            if (random_.oneIn(5)) {
                text.add(random_.oneIn(2) ? indent() : indent() + comment(random_, ';'));
                continue;
            }
            const std::string name = modelName();
            const std::string separator = random_.pick(kSeparators);
            std::string line = indent() + name + separator + "100" + separator + "50" + separator + "0.99";
            if (shape_.damaged && random_.oneIn(12)) {
                // Adds values until the line is over the limit. The name stands at the front, in
                // the part that is kept, so the line gives both a problem and a dynamic name.
                while (line.size() <= kMaxLineLength)
                    line += separator + "1.0";
                const std::uint64_t number = text.add(line);
                file.effects.push_back({Effect::Kind::Problem,
                                        0,
                                        {},
                                        number,
                                        trimmedOfSpaces(line.substr(0, kMaxLineLength)),
                                        DataProblemKind::LineTooLong});
            } else {
                text.add(withComment(line, ';'));
            }
            file.effects.push_back({Effect::Kind::DynamicName, 0, name});
        }
        // One file in five has no star and simply ends.
        if (!random_.oneIn(5)) {
            text.add(random_.oneIn(2) ? "*" : "* the end");
            // Never read: the game stops at the star.
            for (std::size_t i = random_.below(4); i > 0; --i)
                text.add(modelName() + ", 100, 50" + (random_.oneIn(2) ? std::string(kMaxLineLength, ' ') + "x" : ""));
        }
        store(path, text);
        return file;
    }

    // Writes a line that the reader should report and go past. The token is the content without
    // the indent, and no comment is added, as it would have to be in the token as well.
    void unreadable(GeneratedFile& file, TextFile& text, const std::string& content) {
        file.effects.push_back({Effect::Kind::Problem,
                                0,
                                {},
                                text.add(indent() + content),
                                windows1251ToUtf8(content),
                                DataProblemKind::UnreadableLine});
    }

    std::string sectionLine(const std::string& word) { return withComment(indent() + randomCase(random_, word), '#'); }

    // Sections of an IDE or IPL file, the first always of `first`'s kind, the
    // last sometimes left open; stray lines between them when damaged.
    template <typename WriteSection> void sections(GeneratedFile& file, TextFile& text, WriteSection writeSection) {
        const int count = 1 + static_cast<int>(random_.below(4));
        // Whole division with at least one line: 10 lines over 4 sections give 2 each, so a file
        // can end up shorter than asked.
        const int linesPerSection = std::max(1, shape_.linesPerFile / count);
        for (int i = 0; i < count; ++i) {
            filler(text, false);
            if (shape_.damaged && random_.oneIn(6)) unreadable(file, text, random_.pick(kStrayLines));
            // Only the last section may stay open, one time in four. An earlier one without its
            // "end" would take the next stray line or section word as its own data.
            const bool closed = i + 1 < count || !random_.oneIn(4);
            // Kind 0 picks the first branch in both callers, so an IDE file starts with
            // definitions and an IPL file with instances.
            writeSection(i == 0 ? 0 : random_.below(10), linesPerSection, closed);
            if (closed) text.add(withComment(indent() + randomCase(random_, "end"), '#'));
        }
    }

    GeneratedFile ide(const std::string& path) {
        GeneratedFile file{path, {}};
        TextFile text(random_);
        // Of ten kinds, six are definitions, three path groups and one 2dfx. No effects are
        // recorded for 2dfx, so those lines are expected to do nothing.
        sections(file, text, [&](std::size_t kind, int lines, bool closed) {
            if (kind < 6)
                definitions(file, text, lines);
            else if (kind < 9)
                pathGroups(file, text, lines, closed);
            else
                effects2d(text, lines);
        });
        store(path, text);
        return file;
    }

    void definitions(GeneratedFile& file, TextFile& text, int lines) {
        text.add(sectionLine(random_.pick(kDefinitionSections)));
        for (int i = 0; i < lines; ++i) {
            // Of twenty kinds, 0 defines an old id again, 1 and 2 spoil the line and 3 writes
            // filler. In an undamaged tree 1 and 2 are plain definitions.
            const std::size_t kind = random_.below(20);
            const std::int32_t id = kind == 0 && !definedIds_.empty() ? random_.pick(definedIds_) : freshId();
            const std::string separator = random_.pick(kSeparators);
            const std::string name = modelName();
            if (shape_.damaged && kind == 1) {
                // The "x" spoils the id, as in "x105, lamp, generic". The id is used up but not
                // added to definedIds_, so it isn't placed later as a known model.
                unreadable(file, text, "x" + std::to_string(id) + separator + name + separator + "generic");
            } else if (shape_.damaged && kind == 2) {
                unreadable(file, text, std::to_string(id));
            } else if (kind == 3) {
                filler(text, false);
            } else {
                const std::uint64_t line = text.add(withComment(
                    indent() + join({std::to_string(id), name, "generic", "1", "50", "0"}, separator), '#'));
                file.effects.push_back({Effect::Kind::Define, id, name, line});
                // Only ids with a readable definition get here, so a placement that picks from
                // this list finds its model. An id defined again is in the list twice and is
                // picked more often.
                definedIds_.push_back(id);
            }
        }
    }

    void pathGroups(GeneratedFile& file, TextFile& text, int lines, bool closed) {
        text.add(sectionLine("path"));
        // Counts thirteen lines to a group, so 40 lines make 3 groups, and fewer than 26 make one.
        const int groups = std::max(1, lines / 13);
        for (int group = 0; group < groups; ++group) {
            std::int32_t id = unknownId();
            if (random_.oneIn(2) && !definedIds_.empty())
                id = random_.pick(definedIds_);
            else if (random_.oneIn(2))
                id = nextId_ + static_cast<std::int32_t>(1 + random_.below(4)); // a model defined after its nodes
            const std::string header = random_.pick(kPathGroupTypes) + ", ";
            // The nodes of a spoiled header are still written below, and only the header is
            // recorded as a problem.
            if (shape_.damaged && random_.oneIn(8)) {
                unreadable(file, text, header + "x" + std::to_string(id) + ", " + modelName());
            } else {
                text.add(withComment(indent() + header + std::to_string(id) + ", " + modelName(), '#'));
                file.effects.push_back({Effect::Kind::PathObject, id});
            }
            // The last group of a closed section may stop short: its "end" still closes the section.
            const bool last = group + 1 == groups;
            // A group in the middle must be full, or the next header would be taken for one of its
            // nodes. The short form has 0 to 11 nodes.
            const int nodes = last && closed && random_.oneIn(4) ? static_cast<int>(random_.below(12))
                                                                 : IdeReader::kPathNodesPerGroup;
            for (int node = 0; node < nodes; ++node) {
                // Filler between nodes isn't counted by this loop, so the group still gets its
                // full number of node lines.
                if (random_.oneIn(8)) filler(text, false);
                text.add("\t" + join({std::to_string(random_.below(3)), "-1", "0", random_.pick(kNumbers),
                                      random_.pick(kNumbers), "0", "160", "1", "1"},
                                     random_.pick(kSeparators)));
            }
        }
    }

    // The number in front keeps a line from starting like an "end" or a comment, however the stray
    // bytes fall.
    void effects2d(TextFile& text, int lines) {
        text.add(sectionLine("2dfx"));
        for (int i = 0; i < lines; ++i)
            text.add(indent() + std::to_string(random_.below(5000)) +
                     (random_.oneIn(3) ? " " + strayBytes(random_, 10)
                                       : ", 0, 0, 1.5, 255, 255, 255, 200, 0, coronastar, shad_exp, 50, 5, 1, 0, 0"));
    }

    GeneratedFile ipl(const std::string& path) {
        GeneratedFile file{path, {}};
        TextFile text(random_);
        // Seven kinds in ten are instances and three are sections that place nothing. Neither
        // branch needs to know whether the section is closed.
        sections(file, text, [&](std::size_t kind, int lines, bool) {
            if (kind < 7)
                instances(file, text, lines);
            else
                skipped(text, lines);
        });
        store(path, text);
        return file;
    }

    // Twelve values: id, name and ten numbers. The name is drawn anew and need not be the model's
    // own, because the oracle goes by the id.
    std::vector<std::string> instanceValues(std::int32_t id) {
        std::vector<std::string> values{std::to_string(id), modelName()};
        for (int i = 0; i < 10; ++i)
            values.push_back(random_.pick(kNumbers));
        return values;
    }

    void instances(GeneratedFile& file, TextFile& text, int lines) {
        text.add(sectionLine("inst"));
        for (int i = 0; i < lines; ++i) {
            // Of twenty-four kinds, 0 to 3 are sorts of damage and make plain placements in an
            // undamaged tree. 4 adds a value, 5 writes filler and 6 puts zeros before the id.
            const std::size_t kind = random_.below(24);
            const bool unknown = definedIds_.empty() || (shape_.damaged && kind == 2);
            // With no model defined yet, an undamaged tree can't place anything without an unknown
            // id, so it gets filler instead.
            if (unknown && !shape_.damaged) {
                filler(text, false);
                continue;
            }
            const std::int32_t id = unknown ? unknownId() : random_.pick(definedIds_);
            std::vector<std::string> values = instanceValues(id);
            const std::string separator = random_.pick(kSeparators);
            if (shape_.damaged && kind == 0) {
                // Leaves eleven values, one too few for a placement.
                values.pop_back();
                unreadable(file, text, join(values, separator));
            } else if (shape_.damaged && kind == 1) {
                // Index 2 to 11, so the id and the name stay good and one of the ten numbers is
                // spoiled.
                values[2 + random_.below(10)] = random_.pick(kNotNumbers);
                unreadable(file, text, join(values, separator));
            } else if (kind == 5) {
                filler(text, false);
            } else {
                Effect place{Effect::Kind::Place, id, {}, 0, values[0]};
                if (kind == 4) values.push_back("0"); // a thirteenth value, not read
                // The token must change along with the value, since a problem quotes the id as
                // written: "00105" still means id 105.
                if (kind == 6) values[0] = place.token = "00" + values[0];
                std::string line = indent() + join(values, separator);
                if (shape_.damaged && kind == 3) {
                    place.cut = true;
                    place.content = trimmedOfSpaces(line);
                    // The blanks alone fill the limit, so the "x" falls beyond it whatever the
                    // line's length. What is kept is the values and some blanks, which trim back
                    // to `content`. A comment here would end up in that text too.
                    line += std::string(kMaxLineLength, ' ') + "x";
                } else {
                    line = withComment(line, '#');
                }
                // The number is known only once the line is added, so it is filled in just before
                // the effect is copied into the list.
                place.line = text.add(line);
                file.effects.push_back(place);
            }
        }
    }

    // Half the lines look like placements of known models, so a reader that took them for
    // instances would count too many. No effects are recorded for this section.
    void skipped(TextFile& text, int lines) {
        text.add(sectionLine(random_.pick(kSkippedIplSections)));
        for (int i = 0; i < lines; ++i) {
            if (!definedIds_.empty() && random_.oneIn(2))
                text.add(indent() + join(instanceValues(random_.pick(definedIds_)), ", "));
            else
                text.add(indent() + std::to_string(random_.below(100)) + " " + strayBytes(random_, 12));
        }
    }

    // Each TextFile holds a reference to this generator, so all files share one sequence of draws.
    Random random_;
    DataTreeShape shape_;
    DataTree tree_;
    Oracle oracle_;
    // From a path in small Windows-1251 letters, such as "/data/maps", to the last name of it as
    // spelled on disk, in UTF-8.
    std::map<std::string, std::string> folderNames_;
    // From an IPL file's path on disk to its names in small letters, which RepeatIpl needs for a
    // new spelling.
    std::map<std::string, std::vector<std::string>> namesOnDisk_;
    std::vector<GeneratedFile> ipls_;
    // Grows across files, so a placement can use a model from any IDE file written before it.
    std::vector<std::int32_t> definedIds_;
    // The last id handed out, not the next one.
    std::int32_t nextId_ = 0;
    int fileCount_ = 0;
    bool defaultIdeDone_ = false;
    bool objectDatRead_ = false;
    bool objectDatMissing_ = false;
};

} // namespace

// A new builder for each call, so nothing carries over from one tree to another.
DataTree randomDataTree(std::uint32_t seed, const DataTreeShape& shape) {
    return TreeBuilder(seed, shape).build();
}

} // namespace quelltide::testing
