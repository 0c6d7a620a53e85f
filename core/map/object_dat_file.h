#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/map/byte_pieces.h"
#include "core/map/map_load.h"

namespace quelltide {

// object.dat, which the game reads whole at the first IPL directive of each
// level file, in text mode (give it the bytes through TextMode). Blanks, line
// breaks and ";" comments come between its lines; a "*" there, even inside a
// comment, ends the file. A line runs to the next line feed or "*" (and that
// "*" ends the file after it); its first word names a model, or, with none,
// the line before's word does again.
class ObjectDatFile final : public ByteSink {
public:
    ObjectDatFile(MapEntrySink& load, std::string file);

    bool feed(std::string_view piece) override;
    void finish() override;

private:
    enum class State { Between, Comment, Line, Ended };
    void endLine();
    void problem(DataProblemKind kind, std::uint64_t line, std::string token = {});

    MapEntrySink& load_;
    std::string file_;
    State state_ = State::Between;
    std::uint64_t lineFeeds_ = 0;
    std::uint64_t lineStart_ = 0; // the physical line where the line being read starts
    std::string line_;            // its first kLineBytes bytes
    bool lineTooLong_ = false;
    std::string name_; // the last word read, which a line without one takes again
    bool named_ = false;
};

} // namespace quelltide
