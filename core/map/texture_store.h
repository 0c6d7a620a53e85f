#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quelltide {

// The game's texture dictionary store: a pool of as many slots as field 14
// says, each taken by a dictionary's name, which finds it again in any ASCII
// letter case. The game looks a name up by a scan of every slot; a hash here,
// so that a hundred thousand names cost no more than their reading.
class TextureStore {
public:
    struct Slot {
        // The game's number for it. The pool steps before it looks for a free
        // slot: the k-th slot handed out is number k, and the pool's last one,
        // which the step finds after wrapping around, number 0.
        std::int32_t number;
        std::size_t index; // in the order handed out, from 0
    };

    // A store of `size` slots; a size of 0 or less holds none.
    explicit TextureStore(std::int64_t size);

    std::optional<Slot> find(std::string_view name) const;
    // A new slot for a name the store does not hold; none when it is full.
    std::optional<Slot> add(std::string_view name);
    std::size_t inUse() const { return slots_.size(); }

private:
    std::int64_t size_;
    std::unordered_map<std::string, Slot> slots_; // by name, A to Z lowered
};

} // namespace quelltide
