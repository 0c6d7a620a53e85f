#include "ui/button_commands.h"

#include <algorithm>

namespace quelltide::ui {

const std::array<InfoButton, 9> kInfoButtons = {{
    {4, "PtrNode - 4 byte\r\n"
        "Maximum number of pointer nodes\r\n"
        "Default = 30 000\r\n"
        " \r\n"
        "Увеличивает допустимые объёмы\r\n"
        "коллизий на игровой карте"},
    {7, "EntryInfoNode - 4 byte\r\n"
        "Number of pickups, checkpoints and other pickable items\r\n"
        "that can be create through the script\r\n"
        "Default = 5400\r\n"
        " \r\n"
        "Суммарное количество всех объектов,\r\n"
        "загружаемых скриптами"},
    {9, "Peds - 4 byte\r\n"
        "Number of peds that can be create through the script\r\n"
        "Default = 140\r\n"
        " \r\n"
        "Максимальное количество педов, загружаемых скриптами"},
    {11, "Vehicles - 1 byte\r\n"
         "Number of cars that can be create through the script\r\n"
         "Default = 110\r\n"
         " \r\n"
         "Максимальное количество авто, загружаемых скриптам"},
    {13, "Buildings - 4 byte\r\n"
         "Number of static objects instances\r\n"
         "(IPL lines of objects not defined in object.dat)\r\n"
         "Default = 5500\r\n"
         " \r\n"
         "Максимальное количество строк в IPL,\r\n"
         "не прописанных в object.dat"},
    {15, "Treatables - 4 byte\r\n"
         "Number of static objects instances with attached paths\r\n"
         "(IPL lines of objects in section PATH)\r\n"
         "Default = 1214\r\n"
         " \r\n"
         "Максимальное количество строк в IPL,\r\n"
         "имещих прикреплённые пути в секции PATH"},
    {17, "Objects - 4 byte\r\n"
         "Number of objects that can be created through the script\r\n"
         "(Those objects defined in the fist section of MAIN.SCM)\r\n"
         "Default = 450\r\n"
         " \r\n"
         "Максимальное количество объектов карты\r\n"
         "загружаемых скриптами"},
    {19, "Dummys - 4 byte\r\n"
         "Number of dynamic objects instances\r\n"
         "(IPL lines of objects defined in object.dat)\r\n"
         "Default = 450\r\n"
         " \r\n"
         "Максимальное количество строк в IPL,\r\n"
         "прописанных в object.dat"},
    {21, "AudioScriptObj - 4 byte\r\n"
         "Number of sounds that can be create through the script\r\n"
         "Default = 256\r\n"
         " \r\n"
         "Максимальное количество звуков, загружаемых скриптами"},
}};

const DefaultButton* defaultButton(int button) {
    const auto it = std::find_if(kDefaultButtons.begin(), kDefaultButtons.end(),
                                 [button](const DefaultButton& row) { return row.button == button; });
    return it == kDefaultButtons.end() ? nullptr : &*it;
}

const InfoButton* infoButton(int button) {
    const auto it = std::find_if(kInfoButtons.begin(), kInfoButtons.end(),
                                 [button](const InfoButton& row) { return row.button == button; });
    return it == kInfoButtons.end() ? nullptr : &*it;
}

} // namespace quelltide::ui
