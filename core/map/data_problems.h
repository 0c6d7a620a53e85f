#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "core/map/kept_list.h"

namespace quelltide {

// What the count tells beside the crashes and hazards: what the game ignores,
// where it reads lines otherwise than they look, and where what it does
// depends on its memory rather than on the files (the count then goes on as
// the game would have, had it survived). None of it stops the reading.
enum class DataProblemKind {
    // Of a file that a line or a name slot names; `token` is the path as written.
    ObjectDatMissing, // the game's reading of it then depends on its memory
    AmbiguousName,    // several entries of a folder differ only in letter case: `path` is the one read
    DeviceName,       // names a device of Windows (`path`: "NUL"), which opens and holds nothing for the game

    // Of a file's bytes as a whole, at line 0.
    Utf16Text, // UTF-16, of the byte order `number` (0 little-endian, 1 big-endian), which the game reads as bytes
    CarriageReturnsOnly, // lines that end in a carriage return alone, which ends no line for the game

    // Of a line; `token` is what the game's line reader kept of it.
    LineSplit,            // more than 255 bytes: the rest is read as a line of its own
    DirectiveCase,        // a directive in other than capitals, which the game passes over
    UnknownDirective,     // no directive the game knows
    ExitNotAlone,         // EXIT with the line break after it, which ends nothing
    DirectiveWithoutPath, // ends before the path's place: the game reads what its buffer held
    SectionWordCase,      // a section word in other than lower case, which opens nothing
    OutsideSection,       // a line outside any section
    EndNotLowerCase,      // END or End, which the game reads as a line of the section
    TooFewValues,         // fewer values than the game needs (`number`); it reads nothing of it
    UnknownModelId,       // an instance of an id no model has yet; it places nothing
    NotPlaceable,         // an instance of a hier, cars or peds model
    DrawDistanceUnset,    // atomics outside 1 to 3, or no first draw distance
    NameTooLong,          // a name of 24 bytes or more, longer than the game's buffers
    PathTypeUnset,        // a path group whose type word is neither ped nor car, before any other
    NodeTypeUnset,        // a group's first node line without its type
    LightWithoutNames,    // a light without its two quoted texture names
    CarLineShort,         // a cars line without the values its type needs
    PedsWithoutModel199,  // a peds line while no model has id 199, whose collision it sets
    TooManyEntries,       // the first entry past a table of the game's (`token`), of `number` entries

    // Of object.dat.
    ObjectDatUnended,  // no "*" ends it
    ObjectDatLongLine, // a line of 1,024 bytes or more
    ObjectDatNoName,   // its first line names no model

    // Of a collision file, at the byte `number` where the entry starts.
    CollisionHeaderCut,  // the file ends inside an entry's header
    CollisionPastEnd,    // an entry's size reaches past the end of the file
    CollisionEntryShort, // an entry too short for the parts the game reads
    CollisionNameLong,   // a name that fills its 24 bytes without a zero
};

struct DataProblem {
    DataProblem(DataProblemKind kind, std::string file, std::uint64_t line, std::string token)
        : kind(kind), file(std::move(file)), line(line), token(std::move(token)) {}

    DataProblemKind kind;
    // Where the problem was met: the data file as opened, and its physical
    // line from 1. Empty and 0 for a level file that a name slot names.
    std::string file;
    std::uint64_t line = 0;
    // The name slot (its field number, 24 or 25) that names the file, when `file` is empty.
    int nameField = 0;
    std::string token; // UTF-8
    std::int64_t number = 0;
    std::string path; // AmbiguousName: the path opened; DeviceName: the device
};

using DataProblems = KeptList<DataProblem>;

} // namespace quelltide
