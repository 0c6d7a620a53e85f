#include "core/map/texture_store.h"

#include "core/text/ascii_case.h"

namespace quelltide {

TextureStore::TextureStore(std::int64_t size) : size_(size) {}

std::optional<TextureStore::Slot> TextureStore::find(std::string_view name) const {
    const auto slot = slots_.find(lowerAsciiCopy(name));
    if (slot == slots_.end()) return std::nullopt;
    return slot->second;
}

std::optional<TextureStore::Slot> TextureStore::add(std::string_view name) {
    const auto handedOut = static_cast<std::int64_t>(slots_.size()) + 1;
    if (handedOut > size_) return std::nullopt;
    const Slot slot{handedOut == size_ ? 0 : static_cast<std::int32_t>(handedOut), slots_.size()};
    slots_.emplace(lowerAsciiCopy(name), slot);
    return slot;
}

} // namespace quelltide
