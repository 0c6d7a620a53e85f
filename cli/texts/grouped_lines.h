#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How the command line prints a long list of the same few kinds of entry
// (the crashes, the hazards, the problems of the data files) for a person.
namespace quelltide::cli::texts {

// How check and fit print such a list.
enum class Listing {
    Grouped, // each kind once a file, in the first files it is in
    Every,   // every entry, one line each (--all)
};

// One entry of such a list.
struct ListEntry {
    int kind;           // its cause or kind: the entries of one kind are told together
    std::string place;  // the file it is in, as a line shows it, or the name slot that names it
    std::uint64_t line; // its line in that file; 0 for none
    std::string text;   // its line in full
};

// The lines of `entries` for a person. The kinds come in the order of their
// first entries, and each in the first `filesPerKind` places it is in, in
// the order met: its first entry there in full and, when there are more,
// how many more of the kind the place holds and on which lines ("… and 546
// more of this kind in data/maps/x.ipl, lines 4–540"); then how many more
// the other places hold ("… and 12 more of this kind in 3 more files").
std::vector<std::string> groupedLines(const std::vector<ListEntry>& entries, std::size_t filesPerKind);

} // namespace quelltide::cli::texts
