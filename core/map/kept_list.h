#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <utility>
#include <vector>

namespace quelltide {

// What the reading of a game folder finds, in the order met. Damaged files of
// any size must not make a list of any size: past kKept entries only the
// number of the rest is kept, which the front ends report in their place.
template <class T> class KeptList {
public:
    static constexpr std::size_t kKept = 1000;

    void add(T entry) {
        if (kept_.size() < kKept)
            kept_.push_back(std::move(entry));
        else
            ++omitted_;
    }
    // Entries met past the kept ones, counted only: a read done again
    // without its entries (see FileEffect) adds them so.
    void addOmitted(std::uint64_t count) { omitted_ += count; }
    // How many more entries would be kept.
    std::size_t room() const { return kKept - kept_.size(); }
    // A deque, not a vector: a list that grows moves nothing and takes no
    // more memory than it holds.
    const std::deque<T>& kept() const { return kept_; }
    std::uint64_t omitted() const { return omitted_; }
    std::uint64_t total() const { return kept_.size() + omitted_; }

    // The entries kept, moved out.
    std::vector<T> take() {
        std::vector<T> taken(std::make_move_iterator(kept_.begin()), std::make_move_iterator(kept_.end()));
        kept_.clear();
        return taken;
    }

private:
    std::deque<T> kept_;
    std::uint64_t omitted_ = 0;
};

} // namespace quelltide
