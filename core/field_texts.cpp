/*
 * Reads the table's fields from an open executable as display texts, and writes texts back by way
 * of a plan. A text source, perhaps narrowed by textsOfGroups, feeds planWrites, which converts
 * everything in memory; applyPlan then writes entry by entry, and its count lets progressAfter
 * part the finished fields from the rest.
 */
#include "field_texts.h"

#include <utility>

#include "errors.h"

namespace quelltide {

void readFieldTexts(WorkingFile& file, Layout layout,
                    const std::function<void(const Field&, std::string text)>& shown) {
    for (const Field& field : kFields) {
        file.position(field.offset(layout));
        shown(field, displayText(field, file.read(field.readWidth)));
    }
}

FieldTextSource textsOfGroups(FieldGroups groups, const FieldTextSource& textOf) {
    return [groups, textOf](const Field& field) -> std::optional<std::string> {
        if (!groups.includes(field.group())) return std::nullopt;
        return textOf(field);
    };
}

WritePlan planWrites(Layout layout, const FieldTextSource& textOf) {
    WritePlan plan;
    for (const Field& field : kFields) {
        // A missing text leaves the field out of the plan, while an empty string is still a text
        // and goes through saveBytes.
        if (const auto text = textOf(field))
            plan.push_back({field.number, field.offset(layout), saveBytes(field, *text)});
    }
    return plan;
}

namespace {

// With three entries and `written` 1, the first field is done and the other two are not.
WritesInterrupted progressAfter(const WritePlan& plan, std::size_t written) {
    std::vector<int> done, notDone;
    for (std::size_t i = 0; i < plan.size(); ++i)
        (i < written ? done : notDone).push_back(plan[i].field);
    return {std::move(done), std::move(notDone)};
}

void expectSize(WorkingFile& file, std::uint64_t checkedSize) {
    if (file.size() != checkedSize) throw FileChangedError();
}

} // namespace

void applyPlan(WorkingFile& file, const WritePlan& plan, std::uint64_t checkedSize) {
    if (plan.empty()) return;
    std::size_t written = 0;
    try {
        for (const PlannedWrite& write : plan) {
            // Another program may have cut the file since the last look: a
            // write past its end would fill the gap with zeros.
            if (write.offset + std::uint64_t{write.bytes.size()} > checkedSize) throw FileChangedError();
            expectSize(file, checkedSize);
            file.position(write.offset);
            file.write(write.bytes);
            ++written;
        }
        file.flush();
        // A mismatch here is reported with every planned field as done, since the loop has
        // finished.
        expectSize(file, checkedSize);
    } catch (const IoError& error) {
        if (written == 0) throw;
        throw PartialWriteIoError(error, progressAfter(plan, written));
    } catch (const FileChangedError&) {
        // This error arises before a write starts or after the flush, so a zero count means no
        // byte was written.
        if (written == 0) throw;
        throw PartialWriteFileChangedError(progressAfter(plan, written));
    }
}

} // namespace quelltide
