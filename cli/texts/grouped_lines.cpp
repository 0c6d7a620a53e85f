#include "cli/texts/grouped_lines.h"

#include <algorithm>
#include <iterator>

#include "cli/texts/count_texts.h"
#include "cli/texts/safe_text.h"

namespace quelltide::cli::texts {

namespace {

// The entries of one kind in one place.
struct Group {
    const ListEntry* first;
    std::uint64_t more = 0;
    std::uint64_t firstLine = 0; // of the more, when they have lines
    std::uint64_t lastLine = 0;
};

// The entries of one kind, place by place in the order met.
struct KindGroups {
    int kind;
    std::vector<Group> groups;
};

std::string lineSpan(const Group& group) {
    if (group.firstLine == 0) return {};
    if (group.firstLine == group.lastLine) return ", line " + groupedNumber(group.firstLine);
    return ", lines " + groupedNumber(group.firstLine) + "\xE2\x80\x93" + groupedNumber(group.lastLine); // –
}

} // namespace

std::vector<std::string> groupedLines(const std::vector<ListEntry>& entries, std::size_t filesPerKind) {
    std::vector<KindGroups> kinds;
    for (const ListEntry& entry : entries) {
        auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const KindGroups& k) { return k.kind == entry.kind; });
        if (kind == kinds.end()) {
            kinds.push_back({entry.kind, {}});
            kind = std::prev(kinds.end());
        }
        auto group = std::find_if(kind->groups.begin(), kind->groups.end(),
                                  [&](const Group& g) { return g.first->place == entry.place; });
        if (group == kind->groups.end()) {
            kind->groups.push_back({&entry});
            continue;
        }
        ++group->more;
        if (entry.line == 0) continue;
        // A file that the data names twice is read twice: its lines need not rise.
        group->firstLine = group->firstLine == 0 ? entry.line : std::min(group->firstLine, entry.line);
        group->lastLine = std::max(group->lastLine, entry.line);
    }

    std::vector<std::string> lines;
    for (const KindGroups& kind : kinds) {
        const std::size_t shown = std::min(filesPerKind, kind.groups.size());
        for (std::size_t i = 0; i < shown; ++i) {
            const Group& group = kind.groups[i];
            lines.push_back(group.first->text);
            if (group.more > 0)
                lines.push_back(std::string(kEllipsis) + " and " + groupedNumber(group.more) +
                                " more of this kind in " + group.first->place + lineSpan(group));
        }
        if (shown == kind.groups.size()) continue;
        std::uint64_t rest = 0;
        for (std::size_t i = shown; i < kind.groups.size(); ++i)
            rest += 1 + kind.groups[i].more;
        lines.push_back(std::string(kEllipsis) + " and " + groupedNumber(rest) + " more of this kind in " +
                        counted(kind.groups.size() - shown, "more file", "more files"));
    }
    return lines;
}

} // namespace quelltide::cli::texts
