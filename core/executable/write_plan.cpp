/*
 * Saves in two stages: planWrites converts the given texts to bytes in memory, then applyPlan puts
 * them into an open file and counts the finished writes. On failure, progressAfter turns that
 * count and the partial-write flag into the lists of field numbers that the exception carries.
 */
#include "core/executable/write_plan.h"

#include <utility>

#include "core/executable/failures.h"
#include "core/platform/errors.h"

namespace quelltide {

FieldTextSource textsOfGroups(FieldGroups groups, const FieldTextSource& textOf) {
    // Both arguments are captured by value, so the returned source does not depend on the caller's
    // `textOf` staying alive.
    return [groups, textOf](const Field& field) -> std::optional<std::string> {
        if (!groups.includes(field.group())) return std::nullopt;
        return textOf(field);
    };
}

WritePlan planWrites(Layout layout, const FieldTextSource& textOf) {
    WritePlan plan;
    for (const Field& field : kFields) {
        if (const auto text = textOf(field))
            plan.push_back({field.number, field.offset(layout), saveBytes(field, *text)});
    }
    return plan;
}

namespace {

// Where a plan stood when it stopped: `written` writes made whole, and the
// next one, when `partly`, made in part.
WriteProgress progressAfter(const WritePlan& plan, std::size_t written, bool partly) {
    WriteProgress progress;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        // For three writes with `written` 1 and `partly` true, the first field is written, the
        // second partly written and the third not written.
        auto& fields = i < written              ? progress.written
                       : i == written && partly ? progress.partlyWritten
                                                : progress.notWritten;
        fields.push_back(plan[i].field);
    }
    return progress;
}

void expectSize(WorkingFile& file, std::uint64_t checkedSize) {
    if (file.size() != checkedSize) throw FileChangedError();
}

} // namespace

void applyPlan(WorkingFile& file, const WritePlan& plan, std::uint64_t checkedSize) {
    if (plan.empty()) return;
    std::size_t written = 0;
    bool partly = false;
    bool flushing = false;
    const auto progress = [&] {
        WriteProgress made = progressAfter(plan, written, partly);
        // Still true only when flush itself threw; a size mismatch found after the flush reports
        // it as false.
        made.unflushed = flushing;
        return made;
    };
    try {
        for (const PlannedWrite& write : plan) {
            // Another program may have cut the file since the last look: a
            // write past its end would fill the gap with zeros.
            if (write.offset + std::uint64_t{write.bytes.size()} > checkedSize) throw FileChangedError();
            expectSize(file, checkedSize);
            file.position(write.offset);
            try {
                file.write(write.bytes);
            } catch (const ShortWriteError& shortWrite) {
                // A short write that moved no byte changed nothing, so it does not count as
                // partial. The rethrow goes on to the IoError handler below.
                partly = shortWrite.bytesWritten() > 0;
                throw;
            }
            // Counted only after a whole write, so on a throw inside the loop `written` is also
            // the index of the failing entry.
            ++written;
        }
        flushing = true;
        file.flush();
        flushing = false;
        expectSize(file, checkedSize);
    } catch (const IoError& error) {
        if (written == 0 && !partly) throw;
        throw PartialWriteIoError(error, progress());
    } catch (const FileChangedError&) {
        if (written == 0) throw;
        throw PartialWriteFileChangedError(progress());
    }
}

} // namespace quelltide
