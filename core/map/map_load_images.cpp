// MapLoad's images: their directories, the texture dictionary store, the
// streaming table, the extra objects and the cutscene directory.

#include "core/map/map_load.h"

#include <algorithm>

#include "core/text/ascii_case.h"
#include "core/text/windows1251.h"

namespace quelltide {

namespace {

// A path as the game keeps it, as a line shows it: without the blanks at its end, in UTF-8.
std::string shownPath(std::string_view path) {
    while (!path.empty() && path.back() == ' ')
        path.remove_suffix(1);
    return windows1251ToUtf8(path);
}

// An entry's file name as its directory writes it, in UTF-8.
std::string entryName(const DirectoryEntry& entry) {
    return windows1251ToUtf8(entry.name) + "." + windows1251ToUtf8(entry.extension);
}

// A crash or hazard of a directory's entry: in its file, at no line.
LoadEvent entryEvent(LoadCause cause, const std::string& directory, const DirectoryEntry& entry) {
    LoadEvent event(cause, directory, 0);
    event.entry = entry.number;
    return event;
}

} // namespace

MapLoad::NamedAt MapLoad::namedAt(const LinePlace& place) {
    // The lines of one file come one after another: one copy of its path serves them all.
    if (namingFiles_.empty() || namingFiles_.back() != place.file) namingFiles_.push_back(place.file);
    return {namingFiles_.size() - 1, place.line};
}

void MapLoad::cutsceneEntry(const std::string& directory, std::uint64_t entry) {
    changed();
    if (++cutsceneEntries_ <= static_cast<std::uint64_t>(std::max(sizes_.cutsceneDirectory, 0))) return;
    LoadEvent event(LoadCause::CutsceneDirectory, directory, 0);
    event.entry = entry;
    event.number = static_cast<std::int64_t>(cutsceneEntries_);
    hazard(std::move(event));
}

void MapLoad::ownModelsNameTheirTextures() {
    const std::string noFile;
    for (std::size_t model = 0; model < game::kOwnModelBoxes.size(); ++model)
        nameTextures(game::kOwnModelTextures, {noFile, 0}, 0);
}

MapLoad::TextureSlot* MapLoad::nameTextures(std::string_view name, const LinePlace& place, std::uint64_t entry) {
    if (const auto found = textures_.find(name)) return &textureSlots_[found->index];
    const auto eventAtPlace = [&](LoadCause cause) {
        LoadEvent event(cause, place.file, place.line);
        event.entry = entry;
        event.subject = windows1251ToUtf8(name);
        return event;
    };
    changed();
    const auto slot = textures_.add(name);
    if (!slot) {
        // The game writes the name through the pool's null and keeps it nowhere:
        // the next time the name comes, the store is asked again.
        texturesPastStore_.insert(lowerAsciiCopy(name));
        ++crashesALimitMends_;
        crash(eventAtPlace(LoadCause::TextureStore));
        return nullptr;
    }
    if (name.size() > game::kLongestTextureName) {
        LoadEvent event = eventAtPlace(LoadCause::NameLength);
        event.number = static_cast<std::int64_t>(name.size());
        hazard(std::move(event));
    }
    TextureSlot added;
    added.name = std::string(name);
    added.number = slot->number;
    textureSlots_.push_back(std::move(added));
    return &textureSlots_.back();
}

std::size_t MapLoad::addImage(std::string_view path, bool textureImage, const LinePlace& place) {
    changed();
    images_.push_back({shownPath(path), textureImage, {}});
    const auto imageEvent = [&](LoadCause cause, std::int64_t number) {
        LoadEvent event(cause, place.file, place.line);
        event.subject = images_.back().path;
        event.number = number;
        return event;
    };
    if (images_.size() > game::kImages)
        hazard(imageEvent(LoadCause::ImageCount, static_cast<std::int64_t>(images_.size())));
    if (path.size() > game::kLongestImagePath) {
        LoadEvent event = imageEvent(LoadCause::NameLength, static_cast<std::int64_t>(path.size()));
        event.imagePath = true;
        hazard(std::move(event));
    }
    return images_.size() - 1;
}

bool MapLoad::stream(StreamedFile& file, std::size_t image, const DirectoryEntry& entry, const std::string& directory) {
    // An entry of size 0 leaves nothing the game counts: a later one is taken too.
    if (!file.heldFrom) {
        changed();
        if (entry.size != 0) file.heldFrom = image;
        return true;
    }
    if (!file.repeatTold) {
        file.repeatTold = true;
        DataProblem repeated(DataProblemKind::EntryGivenBefore, directory, 0, entryName(entry));
        repeated.number = static_cast<std::int64_t>(entry.number);
        repeated.path = images_[*file.heldFrom].directory;
        problems_.add(std::move(repeated));
    }
    return false;
}

void MapLoad::directoryEntry(std::size_t image, const std::string& directory, const DirectoryEntry& entry) {
    images_[image].directory = directory;
    const auto problem = [&](DataProblemKind kind) {
        const bool named = entry.kind != EntryKind::NoDot;
        DataProblem told(kind, directory, 0, named ? entryName(entry) : std::string());
        told.number = static_cast<std::int64_t>(entry.number);
        problems_.add(std::move(told));
    };
    if (entry.cut) problem(DataProblemKind::EntryCut);
    switch (entry.kind) {
    case EntryKind::NoDot: return problem(DataProblemKind::EntryWithoutDot);
    case EntryKind::Unended: return problem(DataProblemKind::EntryUnended);
    case EntryKind::Other: return;
    case EntryKind::Model: break;
    case EntryKind::Textures: {
        TextureSlot* slot = nameTextures(entry.name, {directory, 0}, entry.number);
        if (!slot) return;
        if (images_[image].textures) {
            if (slot->textureImageEntry == 0) slot->textureImageEntry = entry.number;
        } else {
            slot->inOtherImage = true;
        }
        if (stream(slot->file, image, entry, directory) && slot->number >= game::kStreamedTextureSlots) {
            LoadEvent event = entryEvent(LoadCause::StreamingTable, directory, entry);
            event.subject = windows1251ToUtf8(entry.name);
            event.number = slot->number;
            hazard(std::move(event));
        }
        return;
    }
    }
    if (const auto id = models_.lowestIdNamed(entry.name)) {
        stream(modelFiles_[static_cast<std::size_t>(*id)], image, entry, directory);
        return;
    }
    // A model file that no model takes goes to the extra objects directory.
    changed();
    if (++extraObjects_ <= static_cast<std::uint64_t>(std::max(sizes_.extraObjects, 0))) return;
    LoadEvent event = entryEvent(LoadCause::ExtraObjects, directory, entry);
    event.subject = entryName(entry);
    event.number = static_cast<std::int64_t>(extraObjects_);
    hazard(std::move(event));
}

void MapLoad::endOfDirectories() {
    const auto problemAt = [&](DataProblemKind kind, const NamedAt& at, std::string token) {
        return DataProblem(kind, namingFiles_[at.file], at.line, std::move(token));
    };
    for (const std::int32_t id : placedIds_) {
        if (modelFiles_[static_cast<std::size_t>(id)].heldFrom) continue;
        const Model* model = models_.find(id);
        DataProblem missing = problemAt(DataProblemKind::ModelWithoutFile, firstPlaced_.at(id),
                                        model ? windows1251ToUtf8(model->name) : std::string());
        missing.number = id;
        problems_.add(std::move(missing));
    }
    for (const TextureSlot& slot : textureSlots_)
        if (!slot.own && slot.firstNamed && !slot.file.heldFrom)
            problems_.add(
                problemAt(DataProblemKind::DictionaryWithoutFile, *slot.firstNamed, windows1251ToUtf8(slot.name)));
    for (const Image& image : images_) {
        if (!image.textures) continue;
        for (const TextureSlot& slot : textureSlots_) {
            if (slot.textureImageEntry == 0 || slot.inOtherImage) continue;
            DataProblem stale(DataProblemKind::StaleTextureImage, image.directory, 0, windows1251ToUtf8(slot.name));
            stale.number = static_cast<std::int64_t>(slot.textureImageEntry);
            problems_.add(std::move(stale));
        }
    }
}

} // namespace quelltide
