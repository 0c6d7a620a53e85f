#include "tests/support/game_model.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "core/text/ascii_case.h"
#include "tests/support/game_model_files.h"
#include "tests/support/game_model_images.h"
#include "tests/support/game_model_text.h"

namespace quelltide::testing {

namespace {

using game::DataLine;
using game::Fields;
using game::GameFiles;
using game::LineReader;
using game::TextureStore;

// The game's fixed tables.
constexpr int kModelIds = 5500;   // MODELINFOSIZE
constexpr int kPathGroups = 4500; // AllocatePathFindInfoMem(4500)
constexpr int kPathNodesPerGroup = 12;
constexpr std::uint64_t kMapObjects = 1250; // CPathFind::m_mapObjects
constexpr int kObjectInfos = 168;           // NUMOBJECTINFO
constexpr int kEffectStore = 2000;
constexpr int kLowPolyGuy = 199; // MI_LOPOLYGUY
constexpr float kBigBuildingDistance = 300.0f;
constexpr double kWorldMin = -2000.0;
constexpr double kSectorSize = 40.0;
constexpr int kSectors = 100;

// The texture dictionaries the game adds itself before the map, in its order:
// CFont, CHud and CPlayerSkin::Initialise; LoadSplash at the first loading
// screen; CMenuManager::LoadAllTextures; CGame::Initialise.
constexpr std::string_view kGameOwnDictionaries[] = {"fonts",    "hud",  "skin",    "splash",
                                                     "frontend", "menu", "generic", "particle"};
constexpr std::string_view kCarPartDictionary = "generic";
// CStreaming::ms_aInfoForModel holds 5,500 models and then 850 dictionaries,
// whatever field 14 says.
constexpr int kStreamedDictionaries = 850;
constexpr std::size_t kImages = 8;          // gImgFiles
constexpr std::size_t kImageNameBytes = 64; // gCdImageNames[][64], the zero included
constexpr std::string_view kMainImage = "MODELS\\GTA3.IMG";
// With the video card unchanged, CStreaming::Init adds this image when it
// opens; the executable's name slots 21 and 22 name the files it would write
// anew otherwise (CreateTxdImageForVideoCard).
constexpr std::string_view kTextureImage = "MODELS\\TXD.IMG";
constexpr std::string_view kCutsceneDirectory = "ANIM\\CUTS.DIR"; // CCutsceneMgr::Initialise

// The stores of the definitions, by kind (objs, tobj, hier, cars, peds), and their sizes.
enum class Kind { Simple, Time, Clump, Vehicle, Ped };
struct StoreSize {
    Kind kind;
    int size;
};
constexpr StoreSize kStores[] = {
    {Kind::Simple, 5000}, {Kind::Time, 30}, {Kind::Clump, 5}, {Kind::Vehicle, 120}, {Kind::Ped, 90},
};

int storeSize(Kind kind) {
    for (const StoreSize& store : kStores)
        if (store.kind == kind) return store.size;
    return 0;
}

// CTempColModels. Indices into the load's collision models, which the models
// that share one point to.
const std::array<GameBox, 8> kGameOwnBoxes = {{
    {{-0.3f, 0.0f, -0.6f}, {0.3f, -1.2f, 0.6f}},   // car door
    {{-1.2f, -0.3f, -0.2f}, {1.2f, 0.3f, 0.2f}},   // bumper
    {{-0.3f, -0.6f, -0.15f}, {0.3f, 0.6f, 0.15f}}, // panel
    {{-0.7f, -0.2f, -0.3f}, {0.7f, 1.2f, 0.3f}},   // bonnet
    {{-0.7f, -0.9f, -0.3f}, {0.7f, 0.2f, 0.3f}},   // boot
    {{-0.7f, -0.4f, -0.4f}, {0.7f, 0.4f, 0.4f}},   // wheel
    {{-0.3f, -0.3f, -0.3f}, {1.1f, 0.3f, 0.3f}},   // body part A
    {{-0.2f, -0.2f, -0.2f}, {0.7f, 0.2f, 0.2f}},   // body part B
}};
const GameBox kHierBox = {{-2.0f, -2.0f, -2.0f}, {2.0f, 2.0f, 2.0f}};
const GameBox kPedBox = {{-0.35f, -0.35f, -1.0f}, {0.35f, 0.35f, 0.9f}};
constexpr std::size_t kHierCollision = 8;
constexpr std::size_t kPedCollision = 9;

struct Model {
    Kind kind = Kind::Simple;
    std::string name;
    // The first draw distance; none when the atomics were outside 1-3 or it did not read.
    std::optional<float> drawDistance;
    bool bigBuilding = false;
    std::optional<std::size_t> collision; // into Load::collisions_, shared by some
    bool hasObjectId = false;
};

// A path group of an IDE file, while its nodes are read.
struct PathGroup {
    enum class Type { None, Ped, Car } type = Type::None; // the file's last type word, none before the first
    int index = -1;                                       // -1: the next line is a header
    int slot = -1; // the group's place in the path table, the 16-bit id; -1 when outside it
};

// The directives of a level file, by the path's offset in the line.
enum class Action { None, Collision, Binary, ObjectTypes, Scene, MapZones, Image };
struct Directive {
    std::string_view word;
    std::size_t pathOffset;
    Action action;
};
constexpr Directive kDirectives[] = {
    {"IMAGEPATH", 0, Action::None},    {"TEXDICTION", 0, Action::None},  {"COLFILE", 10, Action::Collision},
    {"MODELFILE", 10, Action::Binary}, {"HIERFILE", 9, Action::Binary},  {"IDE", 4, Action::ObjectTypes},
    {"IPL", 4, Action::Scene},         {"MAPZONE", 8, Action::MapZones}, {"SPLASH", 0, Action::None},
    {"CDIMAGE", 8, Action::Image},
};

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

float littleEndianFloat(std::string_view bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = bits << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint32_t littleEndianSize(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// (int)((v + 2000) / 40): toward zero. A value past int, or NaN, converts to
// INT_MIN on the game's processor.
int sectorIndex(double v) {
    const double sector = std::trunc((v - kWorldMin) / kSectorSize);
    if (!(sector >= static_cast<double>(INT_MIN) && sector <= static_cast<double>(INT_MAX))) return INT_MIN;
    return static_cast<int>(sector);
}

struct Rectangle {
    double left, right, top, bottom;
};

// Where the game meets an event: a line of a file (or an entry of a
// directory), else only what it names.
struct Place {
    std::optional<std::string> file;
    std::uint64_t line = 0;
    std::string what;

    LoadEvent event(const char* cause) const {
        if (file) return {cause, *file, line, std::nullopt};
        return {cause, std::nullopt, std::nullopt, std::nullopt, what};
    }
};

// An image the game streams from, and the line that added it (none for its own two).
struct Image {
    std::string path; // as the game holds it
    std::optional<std::string> levelFile;
    std::uint64_t line = 0;
};

// CEntity::GetBoundRect: four corners of the box under the instance's matrix
// (RwMatrixRotate about the axis by -2 acos(w) degrees, then the position).
Rectangle boundingRectangle(const GameBox& box, const float position[3], const float rotation[4]) {
    double x = rotation[0], y = rotation[1], z = rotation[2];
    double right[3] = {1, 0, 0}, up[3] = {0, 1, 0}, at[3] = {0, 0, 1};
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length > 0) {
        x /= length;
        y /= length;
        z /= length;
        const double angle = -2.0 * std::acos(static_cast<double>(rotation[3]));
        const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
        const double r[3] = {c + x * x * t, x * y * t + z * s, z * x * t - y * s};
        const double u[3] = {x * y * t - z * s, c + y * y * t, y * z * t + x * s};
        const double a[3] = {z * x * t + y * s, y * z * t - x * s, c + z * z * t};
        std::copy(r, r + 3, right);
        std::copy(u, u + 3, up);
        std::copy(a, a + 3, at);
    }
    const std::array<std::array<float, 3>, 4> corners = {{
        box.min,
        box.max,
        {box.max[0], box.min[1], box.min[2]},
        {box.min[0], box.max[1], box.max[2]},
    }};
    Rectangle rectangle{INFINITY, -INFINITY, INFINITY, -INFINITY};
    for (const auto& p : corners) {
        const double px = p[0] * right[0] + p[1] * up[0] + p[2] * at[0] + position[0];
        const double py = p[0] * right[1] + p[1] * up[1] + p[2] * at[1] + position[1];
        rectangle.left = std::min(rectangle.left, px);
        rectangle.right = std::max(rectangle.right, px);
        rectangle.top = std::min(rectangle.top, py);
        rectangle.bottom = std::max(rectangle.bottom, py);
    }
    return rectangle;
}

class Load {
public:
    explicit Load(const GameFolder& folder) : files_(folder), folder_(folder), textures_(folder.txdStoreSize) {
        collisions_.assign(kGameOwnBoxes.begin(), kGameOwnBoxes.end());
        collisions_.push_back(kHierBox);
        collisions_.push_back(kPedBox);
        // CModelInfo::Initialise: the car parts, simple models without names.
        for (std::size_t part = 0; part < kGameOwnBoxes.size(); ++part) {
            Model model;
            model.drawDistance = 80.0f;
            model.collision = part;
            models_[static_cast<std::size_t>(kFirstGameOwnModel) + part] = model;
            idsByName_[""].insert(kFirstGameOwnModel + static_cast<int>(part));
            ++storeUsed_[Kind::Simple];
        }
    }

    GameLoad run(const GameFolder& folder) {
        const GameFiles::Found levels[] = {files_.open(folder.defaultDat), files_.open(folder.gta3Dat)};
        const auto opened = [](const GameFiles::Found& found) { return found.how == GameFiles::Found::How::Opened; };
        if (!opened(levels[0]) && !opened(levels[1])) return result_;
        result_.holdsData = true;
        for (const std::string_view name : kGameOwnDictionaries)
            nameDictionary(name, Place{std::nullopt, 0, std::string(name)});
        readCutsceneDirectory();
        // CModelInfo::Initialise: each of the car parts names the dictionary generic.
        for (std::size_t part = 0; part < kGameOwnBoxes.size(); ++part)
            nameDictionary(kCarPartDictionary, Place{std::nullopt, 0, std::string(kCarPartDictionary)});
        images_.push_back({std::string(kMainImage), std::nullopt, 0});
        for (int slot = 0; slot < 2; ++slot) {
            if (opened(levels[slot]))
                loadLevel(*levels[slot].path, *levels[slot].bytes);
            else if (levels[slot].how == GameFiles::Found::How::Missing && opened(levels[1 - slot]))
                result_.crashes.push_back({"missing-file", std::nullopt, std::nullopt, 24 + slot});
        }
        // CStreaming::Init, after both level files.
        if (opened(files_.open(kTextureImage))) addImage({std::string(kTextureImage), std::nullopt, 0});
        for (std::size_t image = images_.size(); image-- > 0;)
            readImageDirectory(images_[image]);
        result_.txdSlots = textures_.namesAsked();
        return result_;
    }

private:
    void crash(const char* cause, const std::string& file, std::uint64_t line) {
        result_.crashes.push_back({cause, file, line, std::nullopt});
    }
    void hazard(const char* cause, const std::string& file, std::uint64_t line) {
        result_.hazards.push_back({cause, file, line, std::nullopt});
    }

    // SetTexDictionary or a directory's TXD entry: the slot of that name, found or added.
    std::optional<int> nameDictionary(std::string_view name, const Place& place) {
        const TextureStore::Slot slot = textures_.slotNamed(name);
        if (!slot.number)
            result_.crashes.push_back(place.event("texture-store"));
        else if (slot.nameOverruns)
            result_.hazards.push_back(place.event("name-length"));
        return slot.number;
    }

    // CdStreamAddImage: the image is added whether its file opens or not.
    void addImage(Image image) {
        const Place place{image.levelFile, image.line, image.path};
        if (images_.size() >= kImages) result_.hazards.push_back(place.event("image-count"));
        // As if the game had survived it, the name is kept whole (in the game it runs on into
        // the next image's row of gCdImageNames, which a later image's name overwrites).
        if (image.path.size() >= kImageNameBytes) result_.hazards.push_back(place.event("name-length"));
        images_.push_back(std::move(image));
    }

    // CCutsceneMgr::Initialise, before the level files: CDirectory::ReadDirFile into field 1's entries.
    void readCutsceneDirectory() {
        const GameFiles::Found found = files_.open(kCutsceneDirectory);
        if (found.how != GameFiles::Found::How::Opened) {
            result_.crashes.push_back(Place{std::nullopt, 0, std::string(kCutsceneDirectory)}.event("missing-file"));
            return;
        }
        result_.cutscenes = game::directoryEntryCount(*found.bytes);
        for (std::uint64_t entry = static_cast<std::uint64_t>(std::max<std::int64_t>(0, folder_.cutsceneDirectorySize));
             entry < result_.cutscenes; ++entry)
            hazard("cutscene-dir", *found.path, entry + 1);
    }

    // CStreaming::LoadCdDirectory for one image.
    void readImageDirectory(const Image& image) {
        using Kind = game::ImageDirectory::Kind;
        const game::ImageDirectory directory = game::imageDirectoryOf(image.path);
        if (directory.kind == Kind::Undefined) return;
        // A directory that does not open is read through a null handle.
        const Place added{image.levelFile, image.line, directory.path};
        if (directory.kind == Kind::NoDot) {
            result_.crashes.push_back(added.event("missing-file"));
            return;
        }
        const GameFiles::Found found = files_.open(directory.path);
        if (found.how == GameFiles::Found::How::Outside) return;
        if (found.how == GameFiles::Found::How::Missing) {
            result_.crashes.push_back(added.event("missing-file"));
            return;
        }
        for (const game::DirectoryEntry& entry : game::imageDirectoryEntries(*found.bytes)) {
            const Place place{*found.path, entry.number, {}};
            if (entry.extension == "DFF" || entry.extension == "dff") {
                if (const std::optional<int> id = lowestIdNamed(entry.name)) {
                    // An entry of size 0 leaves the model without one.
                    std::uint32_t& size = modelEntrySizes_[static_cast<std::size_t>(*id)];
                    if (size == 0) size = entry.size;
                } else if (static_cast<std::int64_t>(++result_.extraObjects) > folder_.extraObjectsSize) {
                    hazard("extra-objects", *found.path, entry.number);
                }
            } else if (entry.extension == "TXD" || entry.extension == "txd") {
                const std::optional<int> slot = nameDictionary(entry.name, place);
                if (!slot) continue;
                std::uint32_t& size = dictionaryEntrySizes_[*slot];
                if (size != 0) continue;
                size = entry.size;
                if (*slot >= kStreamedDictionaries) hazard("streaming-table", *found.path, entry.number);
            }
        }
    }

    // CFileLoader::LoadLevel
    void loadLevel(const std::string& path, const std::string& bytes) {
        const std::string text = game::textModeBytes(bytes);
        LineReader reader(text);
        bool objectDataRead = false; // once per level file
        while (const std::optional<DataLine> line = reader.next()) {
            if (startsWith(line->text, "#")) continue;
            // strncmp(line, "EXIT", 9): only a line that is EXIT and nothing more, not even a blank.
            if (line->text == "EXIT") break;
            const Directive* directive = nullptr;
            for (const Directive& candidate : kDirectives)
                if (startsWith(line->text, candidate.word)) {
                    directive = &candidate;
                    break;
                }
            if (!directive || directive->action == Action::None) continue;
            if (directive->action == Action::Scene && !objectDataRead) {
                readObjectData();
                objectDataRead = true;
            }
            // A line ending before the path's offset leaves the game reading an old buffer.
            if (line->text.size() < directive->pathOffset) continue;
            // CDIMAGE: the rest of the line, the blank the line feed became included.
            if (directive->action == Action::Image) {
                addImage({line->text.substr(directive->pathOffset), path, line->physicalLine});
                continue;
            }
            const GameFiles::Found found = files_.open(std::string_view(line->text).substr(directive->pathOffset));
            if (found.how == GameFiles::Found::How::Outside) continue;
            static const std::string kNoBytes;
            const std::string& content = found.how == GameFiles::Found::How::Opened ? *found.bytes : kNoBytes;
            // A missing file is read through a null handle; the count goes on as if it were empty.
            if (found.how == GameFiles::Found::How::Missing) crash("missing-file", path, line->physicalLine);
            const std::string filePath = found.path ? *found.path : std::string();
            switch (directive->action) {
            case Action::Collision: loadCollisionFile(content); break;
            case Action::ObjectTypes: loadObjectTypes(filePath, content); break;
            case Action::Scene: loadScene(filePath, content); break;
            default: break;
            }
        }
    }

    // The lowest id whose model has this name, letters in either case, among those defined now.
    std::optional<int> lowestIdNamed(std::string_view name) const {
        const auto found = idsByName_.find(lowerAsciiCopy(name));
        if (found == idsByName_.end() || found->second.empty()) return std::nullopt;
        return *found->second.begin();
    }
    Model* modelNamed(std::string_view name) {
        const std::optional<int> id = lowestIdNamed(name);
        return id ? &*models_[static_cast<std::size_t>(*id)] : nullptr;
    }

    static bool inModelTable(std::int32_t id) { return id >= 0 && id < kModelIds; }

    // CModelInfo::Add...Model: a new entry of the kind's store, then the table's pointer for the id.
    Model* define(Kind kind, std::int32_t id, const std::string& name, const std::string& file, std::uint64_t line) {
        if (++storeUsed_[kind] > storeSize(kind)) hazard("model-store", file, line);
        if (!inModelTable(id)) {
            hazard("model-id", file, line);
            return nullptr;
        }
        std::optional<Model>& slot = models_[static_cast<std::size_t>(id)];
        if (slot) idsByName_[lowerAsciiCopy(slot->name)].erase(id);
        // A fresh entry: the earlier definition's collision, object id and big-building flag are gone.
        slot = Model{};
        slot->kind = kind;
        slot->name = name;
        idsByName_[lowerAsciiCopy(name)].insert(id);
        return &*slot;
    }

    // CFileLoader::LoadObjectTypes
    void loadObjectTypes(const std::string& file, const std::string& bytes) {
        enum class Section { None, Objs, Tobj, Hier, Cars, Peds, Path, Effects };
        static constexpr std::pair<std::string_view, Section> kSections[] = {
            {"objs", Section::Objs}, {"tobj", Section::Tobj}, {"hier", Section::Hier},    {"cars", Section::Cars},
            {"peds", Section::Peds}, {"path", Section::Path}, {"2dfx", Section::Effects},
        };
        Section section = Section::None;
        PathGroup group;
        LineReader reader(bytes);
        while (const std::optional<DataLine> line = reader.next()) {
            const std::string& text = line->text;
            if (text.empty() || text[0] == '#') continue;
            if (section == Section::None) {
                for (const auto& [word, opened] : kSections)
                    if (startsWith(text, word)) section = opened;
                continue;
            }
            if (startsWith(text, "end")) {
                section = Section::None;
                continue;
            }
            switch (section) {
            case Section::Objs:
                // An MLO line, whose reading depends on memory contents.
                if (startsWith(text, "sta")) break;
                loadSimpleObject(Kind::Simple, text, file, line->physicalLine);
                break;
            case Section::Tobj: loadSimpleObject(Kind::Time, text, file, line->physicalLine); break;
            case Section::Hier: {
                std::int32_t id = 0;
                std::string name, txd;
                if (Fields(text).integer(id).word(name).word(txd).count() != 3) break;
                if (Model* model = define(Kind::Clump, id, name, file, line->physicalLine))
                    model->collision = kHierCollision;
                nameDictionary(txd, Place{file, line->physicalLine, {}});
                break;
            }
            case Section::Cars: {
                // No count check: a line short of its values reads memory contents; with
                // an id and a name it still defines the model, and without a third word
                // names whatever dictionary the buffer held: the model names none.
                std::int32_t id = 0;
                std::string name, txd;
                const int values = Fields(text).integer(id).word(name).word(txd).count();
                if (values < 2) break;
                define(Kind::Vehicle, id, name, file, line->physicalLine);
                if (values == 3) nameDictionary(txd, Place{file, line->physicalLine, {}});
                break;
            }
            case Section::Peds: {
                std::int32_t id = 0;
                std::uint32_t carsCanDrive = 0;
                std::string name, txd, pedType, stats, animations;
                Fields fields(text);
                fields.integer(id).word(name).word(txd).word(pedType).word(stats).word(animations);
                if (fields.hexadecimal(carsCanDrive).count() != 7) break;
                if (Model* model = define(Kind::Ped, id, name, file, line->physicalLine))
                    model->collision = kPedCollision;
                nameDictionary(txd, Place{file, line->physicalLine, {}});
                // LoadPedObject gives model 199 the ped box without looking whether it exists.
                if (std::optional<Model>& lowPolyGuy = models_[kLowPolyGuy]) lowPolyGuy->collision = kPedCollision;
                break;
            }
            case Section::Path: loadPathLine(group, text, file, line->physicalLine); break;
            case Section::Effects: {
                std::int32_t id = 0;
                const bool idRead = Fields(text).integer(id).count() == 1;
                if (++effectsUsed_ > kEffectStore) hazard("model-store", file, line->physicalLine);
                if (!idRead) break;
                if (!inModelTable(id))
                    hazard("model-id", file, line->physicalLine);
                else if (!models_[static_cast<std::size_t>(id)])
                    crash("effect-model", file, line->physicalLine);
                break;
            }
            case Section::None: break;
            }
        }
        // SetupBigBuilding, at the end of every IDE file, for every simple and time model.
        for (std::optional<Model>& model : models_)
            if (model && (model->kind == Kind::Simple || model->kind == Kind::Time) && model->drawDistance &&
                *model->drawDistance > kBigBuildingDistance)
                model->bigBuilding = true;
    }

    // LoadObject and LoadTimeObject.
    void loadSimpleObject(Kind kind, const std::string& text, const std::string& file, std::uint64_t line) {
        std::int32_t id = 0, atomics = 0;
        std::string name, txd;
        float drawDistance = 0;
        Fields fields(text);
        if (fields.integer(id).word(name).word(txd).integer(atomics).count() != 4) return;
        // Atomics outside 1-3 leave the draw distances unset.
        const bool distanceRead = atomics >= 1 && atomics <= 3 && fields.real(drawDistance).count() == 5;
        if (Model* model = define(kind, id, name, file, line))
            if (distanceRead) model->drawDistance = drawDistance;
        // The definition's id is not looked at before: one outside the table names its dictionary too.
        nameDictionary(txd, Place{file, line, {}});
    }

    // A line of a path section: a group's header, then its 12 nodes, which an
    // end does not interrupt.
    void loadPathLine(PathGroup& group, const std::string& text, const std::string& file, std::uint64_t line) {
        if (group.index == -1) {
            std::string type;
            std::int32_t id = 0;
            Fields fields(text);
            const bool idRead = fields.word(type).integer(id).count() >= 2;
            if (type == "ped")
                group.type = PathGroup::Type::Ped;
            else if (type == "car")
                group.type = PathGroup::Type::Car;
            group.slot = -1;
            if (idRead) {
                // The id reaches the path table as a 16-bit value.
                int slot = id & 0xFFFF;
                if (slot >= 0x8000) slot -= 0x10000;
                if (slot >= 0 && slot < kPathGroups)
                    group.slot = slot;
                else
                    hazard("model-id", file, line);
            }
            group.index = 0;
            return;
        }
        if (group.index == 0 && group.slot >= 0 && group.type != PathGroup::Type::None) {
            std::int32_t type = 0; // a node whose type does not read is taken as none
            Fields(text).integer(type);
            int nodeType = type & 0xFF; // stored in a signed byte
            if (nodeType >= 0x80) nodeType -= 0x100;
            auto& table = group.type == PathGroup::Type::Ped ? pedNodeTypes_ : carNodeTypes_;
            table[static_cast<std::size_t>(group.slot)] = static_cast<std::int8_t>(nodeType);
        }
        if (++group.index == kPathNodesPerGroup) group.index = -1;
    }

    bool isPathObject(std::int32_t id) const {
        return id < kPathGroups &&
               (carNodeTypes_[static_cast<std::size_t>(id)] != 0 || pedNodeTypes_[static_cast<std::size_t>(id)] != 0);
    }

    // CObjectData::Initialise("DATA\\OBJECT.DAT")
    void readObjectData() {
        const GameFiles::Found found = files_.open("DATA\\OBJECT.DAT");
        if (found.how != GameFiles::Found::How::Opened) return; // reads memory contents: told as a problem
        const std::string text = game::textModeBytes(*found.bytes);
        std::size_t at = 0;
        std::uint64_t lineFeeds = 0;
        int objectId = 0;                // each read starts again at 0
        std::optional<std::string> name; // not cleared between lines
        const auto step = [&] {
            if (text[at++] == '\n') ++lineFeeds;
        };
        while (at < text.size()) {
            // Blanks, line feeds, CRs and ';' comments, which end at a line feed or a '*'.
            while (at < text.size()) {
                if (text[at] == ';') {
                    while (at < text.size() && text[at] != '\n' && text[at] != '*')
                        step();
                } else if (text[at] == ' ' || text[at] == '\n' || text[at] == '\r') {
                    step();
                } else {
                    break;
                }
            }
            if (at >= text.size() || text[at] == '*') return;
            const std::uint64_t physicalLine = lineFeeds + 1;
            std::string line;
            for (; at < text.size() && text[at] != '\n' && text[at] != '*'; ++at)
                line += text[at] == ',' ? ' ' : text[at];
            std::string word;
            if (Fields(line).word(word).count() == 1) name = word;
            // The entry is written before the name is looked up.
            if (objectId >= kObjectInfos) hazard("object-info", *found.path, physicalLine);
            if (name)
                if (Model* model = modelNamed(*name)) {
                    model->hasObjectId = true;
                    ++objectId;
                }
            if (at >= text.size() || text[at] == '*') return;
            step();
        }
    }

    // CFileLoader::LoadCollisionFile
    void loadCollisionFile(const std::string& bytes) {
        constexpr std::size_t kHeader = 8, kPartsRead = 64, kName = 24;
        std::size_t at = 0;
        while (at < bytes.size()) {
            // An entry cut short, or whose size leaves out the parts read, reads memory contents.
            if (bytes.size() - at < kHeader) return;
            const std::uint32_t size = littleEndianSize(bytes, at + 4);
            at += kHeader;
            if (size < kPartsRead || size > bytes.size() - at) return;
            const std::string_view body = std::string_view(bytes).substr(at, size);
            at += size;
            const std::string_view name = body.substr(0, std::min(body.find('\0'), kName));
            Model* model = modelNamed(name);
            if (!model) continue;
            GameBox box{};
            for (std::size_t axis = 0; axis < 3; ++axis) {
                box.min[axis] = littleEndianFloat(body, 40 + 4 * axis);
                box.max[axis] = littleEndianFloat(body, 52 + 4 * axis);
            }
            // Written into the model's collision in place: models that share it all change.
            if (model->collision) {
                collisions_[*model->collision] = box;
            } else {
                model->collision = collisions_.size();
                collisions_.push_back(box);
            }
        }
    }

    // CFileLoader::LoadScene
    void loadScene(const std::string& file, const std::string& bytes) {
        enum class Section { None, Inst, Zone, Cull, Pick, Path };
        static constexpr std::pair<std::string_view, Section> kSections[] = {
            {"inst", Section::Inst}, {"zone", Section::Zone}, {"cull", Section::Cull},
            {"pick", Section::Pick}, {"path", Section::Path},
        };
        Section section = Section::None;
        LineReader reader(bytes);
        while (const std::optional<DataLine> line = reader.next()) {
            const std::string& text = line->text;
            if (text.empty() || text[0] == '#') continue;
            if (section == Section::None) {
                for (const auto& [word, opened] : kSections)
                    if (startsWith(text, word)) section = opened;
                continue;
            }
            if (startsWith(text, "end"))
                section = Section::None;
            else if (section == Section::Inst)
                placeInstance(text, file, line->physicalLine);
        }
    }

    // CFileLoader::LoadObjectInstance and CWorld::Add
    void placeInstance(const std::string& text, const std::string& file, std::uint64_t line) {
        std::int32_t id = 0;
        std::string name;
        float position[3] = {}, scale[3] = {}, rotation[4] = {};
        Fields fields(text);
        fields.integer(id).word(name);
        for (float& value : position)
            fields.real(value);
        for (float& value : scale)
            fields.real(value);
        for (float& value : rotation)
            fields.real(value);
        if (fields.count() != 12) return;
        if (!inModelTable(id)) {
            hazard("model-id", file, line);
            return;
        }
        const std::optional<Model>& model = models_[static_cast<std::size_t>(id)];
        // Only simple and time models can be placed; another kind reads fields it does not have.
        if (!model || (model->kind != Kind::Simple && model->kind != Kind::Time)) return;

        bool dummy = false;
        if (model->hasObjectId) {
            dummy = true;
            ++result_.dummys;
        } else if (isPathObject(id)) {
            ++result_.treadables;
            // CPathFind::RegisterMapObject: a table of 1,250 and no check.
            if (++mapObjects_ > kMapObjects) hazard("path-objects", file, line);
        } else {
            ++result_.buildings;
        }
        if (!dummy && model->bigBuilding) {
            ++result_.ptrNodes; // the big-buildings list of its level
            return;
        }
        if (!model->collision) {
            crash("no-collision", file, line);
            return;
        }
        const Rectangle bounds = boundingRectangle(collisions_[*model->collision], position, rotation);
        const std::int64_t xStart = sectorIndex(bounds.left), xEnd = sectorIndex(bounds.right);
        const std::int64_t yStart = sectorIndex(bounds.top), yEnd = sectorIndex(bounds.bottom);
        const std::uint64_t sectors = static_cast<std::uint64_t>(std::max<std::int64_t>(0, xEnd - xStart + 1)) *
                                      static_cast<std::uint64_t>(std::max<std::int64_t>(0, yEnd - yStart + 1));
        result_.ptrNodes += sectors;
        if (dummy) result_.entryInfoNodes += sectors;
        if (xStart < 0 || yStart < 0 || xEnd >= kSectors || yEnd >= kSectors) hazard("outside-world", file, line);
    }

    GameFiles files_;
    const GameFolder& folder_;
    TextureStore textures_;
    std::vector<Image> images_;
    // The size of each model's and each dictionary's entry in the images: none until one that is not 0.
    std::vector<std::uint32_t> modelEntrySizes_ = std::vector<std::uint32_t>(kModelIds);
    std::map<int, std::uint32_t> dictionaryEntrySizes_; // by slot number
    std::vector<std::optional<Model>> models_ = std::vector<std::optional<Model>>(kModelIds);
    std::map<std::string, std::set<int>> idsByName_; // by the name with small letters
    std::vector<GameBox> collisions_;
    std::map<Kind, int> storeUsed_;
    int effectsUsed_ = 0;
    std::vector<std::int8_t> carNodeTypes_ = std::vector<std::int8_t>(kPathGroups); // node 0 of each group
    std::vector<std::int8_t> pedNodeTypes_ = std::vector<std::int8_t>(kPathGroups);
    std::uint64_t mapObjects_ = 0;
    GameLoad result_;
};

} // namespace

const std::array<GameBox, 8>& gameOwnModelBoxes() {
    return kGameOwnBoxes;
}

const GameBox& hierModelBox() {
    return kHierBox;
}

const GameBox& pedModelBox() {
    return kPedBox;
}

GameLoad modelGameLoad(const GameFolder& folder) {
    return Load(folder).run(folder);
}

} // namespace quelltide::testing
