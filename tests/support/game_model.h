#pragma once

#include <array>

#include "tests/support/game_load.h"

namespace quelltide::testing {

// A second reading of the game's map load, written apart from the program's
// own reader and deliberately plain, step by step as the game goes: its own
// texture dictionaries and the cutscene directory, the two level files, the
// line reader, the IDE, IPL, collision and object.dat files, then the images'
// directories; the pools and tables they fill, and the crashes and hazards
// they give. The tests hold the reader to it.
//
// Where the game's behaviour depends on memory contents (a line that ends
// before its directive's path, an object.dat line with no word before any had
// one, a collision entry cut short, a directory entry without a '.' in its
// name ...) the model takes the quietest course: it reads nothing more of it
// and reports nothing.
GameLoad modelGameLoad(const GameFolder& folder);

// The collision boxes the game makes itself before it reads the map
// (CTempColModels): those of ids 190-197, the one every hier model shares
// and the one every peds model and model 199 share.
struct GameBox {
    std::array<float, 3> min;
    std::array<float, 3> max;
};
constexpr int kFirstGameOwnModel = 190; // car door, bumper, panel, bonnet, boot, wheel, body parts A and B
const std::array<GameBox, 8>& gameOwnModelBoxes();
const GameBox& hierModelBox();
const GameBox& pedModelBox();

} // namespace quelltide::testing
