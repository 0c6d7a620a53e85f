#include "ui/button_commands.h"

#include <stdexcept>
#include <string>

#include "ui/texts.h"

namespace quelltide::ui {

namespace {
constexpr ButtonCommand defaults(int first, int last) {
    return ButtonCommand::defaults(first, last);
}
constexpr ButtonCommand defaults(int field) {
    return ButtonCommand::defaults(field, field);
}
constexpr ButtonCommand info(std::string_view text) {
    return ButtonCommand::info(text);
}
} // namespace

// clang-format off
const std::array<ButtonCommand, kButtonCount> kButtonCommands = {{
    ButtonCommand::open(),        //  1
    ButtonCommand::save(),        //  2
    // The Limits page: a Default button per group box, an Info button per pool.
    defaults(3),                  //  3  PtrNode
    info(texts::kPtrNodeInfo),    //  4
    defaults(1, 2),               //  5  Unknown Limits
    defaults(4),                  //  6  EntryInfoNode
    info(texts::kEntryInfoNodeInfo),
    defaults(5),                  //  8  Peds
    info(texts::kPedsInfo),
    defaults(6),                  // 10  Vehicles
    info(texts::kVehiclesInfo),
    defaults(7),                  // 12  Buildings
    info(texts::kBuildingsInfo),
    defaults(8),                  // 14  Treatables
    info(texts::kTreatablesInfo),
    defaults(9),                  // 16  Objects
    info(texts::kObjectsInfo),
    defaults(10),                 // 18  Dummys
    info(texts::kDummysInfo),
    defaults(11),                 // 20  AudioScriptObj
    info(texts::kAudioScriptObjInfo),
    defaults(12, 13),             // 22  Adding Unknown Limits, by rows
    defaults(14, 15),
    defaults(16, 17),
    defaults(1, 17),              // 25  the whole page
    // The Patchs page.
    defaults(18),                 // 26  FONTS.TXD
    defaults(19),                 // 27  HUD.TXD
    defaults(20),                 // 28  MENU.TXD
    defaults(21, 22),             // 29  TXD.IMG
    defaults(18, 38),             // 30  the whole page
    defaults(23),                 // 31  CARCOLS.DAT
    defaults(24),                 // 32  DEFAULT.DAT
    defaults(25),                 // 33  GTA3.DAT
    defaults(26),                 // 34  HANDLING.CFG
    defaults(27),                 // 35  MAIN.SCM
    defaults(28),                 // 36  WEAPON.DAT
    defaults(29, 37),             // 37  RADIO PATCHS
    defaults(38),                 // 38  GTA3 USER FILES
}};
// clang-format on

const ButtonCommand& buttonCommand(int button) {
    if (button < 1 || button > kButtonCount) throw std::out_of_range("no button number " + std::to_string(button));
    return kButtonCommands[static_cast<std::size_t>(button - 1)];
}

} // namespace quelltide::ui
