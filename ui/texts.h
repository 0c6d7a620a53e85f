/*
 * Holds the window program's wording as compile-time constants, with a table that finds the limit
 * descriptions by name. The texts are views of string literals, so they need no start-up code and
 * last as long as the program. Sizes count UTF-8 bytes, not characters, and a text must be
 * converted to UTF-16 before it goes to a wide Windows call. Some failure texts are complete,
 * while others end in a space because a name is appended to them.
 */
#pragma once

#include <string_view>

// What the window program shows the user, in UTF-8.
namespace quelltide::ui::texts {

// The caption of every message box and error box once start-up has set it.
inline constexpr std::string_view kApplicationTitle = "GTA III Quelltide";

// The literals join into one text, so each line but the last carries its own CR LF. A line holding
// a single space shows as a blank line.
inline constexpr std::string_view kWelcome = "Вас приветствует первая кривая программа Brannoch\r\n"
                                             "версия 0.2\r\n"
                                             " \r\n"
                                             "используйте только на свой страх и риск\r\n"
                                             " \r\n"
                                             "ОГРОМНАЯ БЛАГОДАРНОСТЬ Daskerel-у\r\n"
                                             "за GTA III KORRIDANE и\r\n"
                                             "ORVENTIS ЗА ТЕСТИРОВАНИЕ";

// What the Open and Save commands tell of their progress.
inline constexpr std::string_view kChoiceRefused = "Сам подумал, что ты сейчас сделал?";
inline constexpr std::string_view kFileOpened = "Исполняемый файл открыт!!!";
// Speaks of all parameters, so it fits only once the whole save has succeeded.
inline constexpr std::string_view kAllSaved = "Все параметры записаны в EXE!!!";
// Open of an executable of a size that no supported build has, before the program ends.
inline constexpr std::string_view kUnsupportedSize = "Данный EXE не поддерживается в этой версии аджустера";

// The file choice of the Open command.
inline constexpr std::string_view kChooseFileTitle = "Выберите ваш проектный файл";
// The leading space is part of the shown name. A Win32 filter string separates name and pattern
// with null characters, and this text contains none, so they have to be added when the filter is
// built.
inline constexpr std::string_view kChooseFileFilterName = " fuck the gta!!!";
// The doubled backslash is one character in the text, which is the root folder of the drive.
inline constexpr std::string_view kChooseFileInitialFolder = "C:\\";

// Failures of the Save command beyond the I/O errors.
inline constexpr std::string_view kFileChanged = "The file has changed since it was opened; open it again";
// Like the other failure texts it has no closing full stop, because errorBoxText adds one: "again"
// is shown as "again.".
inline constexpr std::string_view kOpenUnfinished = "The last Open did not finish; open the file again";

// What each Info button tells of its limit.
inline constexpr std::string_view kPtrNodeInfo = "PtrNode - 4 byte\r\n"
                                                 "Maximum number of pointer nodes\r\n"
                                                 "Default = 30 000\r\n"
                                                 " \r\n"
                                                 "Увеличивает допустимые объёмы\r\n"
                                                 "коллизий на игровой карте";
// The Info texts share one pattern: name and size, meaning in English, default, a blank line, then
// the meaning in Russian. The figures are typed in by hand, so a changed size or default has to be
// changed here as well, and a changed meaning in both languages.
inline constexpr std::string_view kEntryInfoNodeInfo = "EntryInfoNode - 4 byte\r\n"
                                                       "Number of pickups, checkpoints and other pickable items\r\n"
                                                       "that can be create through the script\r\n"
                                                       "Default = 5400\r\n"
                                                       " \r\n"
                                                       "Суммарное количество всех объектов,\r\n"
                                                       "загружаемых скриптами";
// The Russian half is a single line here. The message box wraps it only if it is wider than half
// the screen.
inline constexpr std::string_view kPedsInfo = "Peds - 4 byte\r\n"
                                              "Number of peds that can be create through the script\r\n"
                                              "Default = 140\r\n"
                                              " \r\n"
                                              "Максимальное количество педов, загружаемых скриптами";
// The only limit here described as one byte. A byte holds at most 255, so the default of 110 fits,
// whereas a value such as 5400 would need a wider field.
inline constexpr std::string_view kVehiclesInfo = "Vehicles - 1 byte\r\n"
                                                  "Number of cars that can be create through the script\r\n"
                                                  "Default = 110\r\n"
                                                  " \r\n"
                                                  "Максимальное количество авто, загружаемых скриптам";
// Counts the IPL lines whose objects are not in object.dat. The Dummys text covers those that are,
// so the two descriptions have to stay complementary.
inline constexpr std::string_view kBuildingsInfo = "Buildings - 4 byte\r\n"
                                                   "Number of static objects instances\r\n"
                                                   "(IPL lines of objects not defined in object.dat)\r\n"
                                                   "Default = 5500\r\n"
                                                   " \r\n"
                                                   "Максимальное количество строк в IPL,\r\n"
                                                   "не прописанных в object.dat";
// Narrower than the Buildings text: it speaks only of objects with paths attached in the PATH
// section.
inline constexpr std::string_view kTreatablesInfo = "Treatables - 4 byte\r\n"
                                                    "Number of static objects instances with attached paths\r\n"
                                                    "(IPL lines of objects in section PATH)\r\n"
                                                    "Default = 1214\r\n"
                                                    " \r\n"
                                                    "Максимальное количество строк в IPL,\r\n"
                                                    "имещих прикреплённые пути в секции PATH";
// Concerns objects created by the script, while Dummys concerns objects placed by IPL lines. Both
// give 450 as the default, so that figure does not tell them apart.
inline constexpr std::string_view kObjectsInfo = "Objects - 4 byte\r\n"
                                                 "Number of objects that can be created through the script\r\n"
                                                 "(Those objects defined in the fist section of MAIN.SCM)\r\n"
                                                 "Default = 450\r\n"
                                                 " \r\n"
                                                 "Максимальное количество объектов карты\r\n"
                                                 "загружаемых скриптами";
// The counterpart of the Buildings text, for objects that object.dat does define.
inline constexpr std::string_view kDummysInfo = "Dummys - 4 byte\r\n"
                                                "Number of dynamic objects instances\r\n"
                                                "(IPL lines of objects defined in object.dat)\r\n"
                                                "Default = 450\r\n"
                                                " \r\n"
                                                "Максимальное количество строк в IPL,\r\n"
                                                "прописанных в object.dat";
// The default of 256 is one more than a single byte can hold, which agrees with the four bytes
// stated.
inline constexpr std::string_view kAudioScriptObjInfo = "AudioScriptObj - 4 byte\r\n"
                                                        "Number of sounds that can be create through the script\r\n"
                                                        "Default = 256\r\n"
                                                        " \r\n"
                                                        "Максимальное количество звуков, загружаемых скриптами";

// The Info texts by the names that the form gives them.
struct NamedText {
    // Both members are views that own nothing. They may be kept for the whole run only because the
    // table fills them from literals.
    std::string_view name;
    std::string_view text;
};
// The rows are not in alphabetical order, so a lookup has to scan them and cannot use a binary
// search. A name must match the form's spelling exactly, including case. A new Info text needs its
// own row here, placed after the text's definition.
inline constexpr NamedText kInfoTexts[] = {
    {"PtrNode", kPtrNodeInfo},
    {"EntryInfoNode", kEntryInfoNodeInfo},
    {"Peds", kPedsInfo},
    {"Vehicles", kVehiclesInfo},
    {"Buildings", kBuildingsInfo},
    {"Treatables", kTreatablesInfo},
    {"Objects", kObjectsInfo},
    {"Dummys", kDummysInfo},
    {"AudioScriptObj", kAudioScriptObjInfo},
};

// Failures of the window system, each followed by its error code.
inline constexpr std::string_view kCannotRegisterClass = "Cannot register the window class";
inline constexpr std::string_view kCannotCreateWindow = "Cannot create the window";
// Ends in a space because the name of what could not be created follows.
inline constexpr std::string_view kCannotCreateControl = "Cannot create ";
// Also a prefix with its trailing space, completed by the font.
inline constexpr std::string_view kCannotCreateFont = "Cannot create the font ";
inline constexpr std::string_view kCannotArrangeControls = "Cannot arrange the controls";
// Raised by the message box layout when DrawTextW reports failure.
inline constexpr std::string_view kCannotMeasureText = "Cannot measure a text";
inline constexpr std::string_view kCannotSetText = "Cannot show a text";
// Covers several steps of the message box: creating its controls, placing it, setting its caption
// and running the dialog. The error code is what tells them apart.
inline constexpr std::string_view kCannotShowMessageBox = "Cannot show the message box";
// Used both for reading the system's metrics and for creating the font from them.
inline constexpr std::string_view kCannotReadMessageFont = "Cannot read the message font";
inline constexpr std::string_view kCannotLoadFileDialog = "Cannot load the file dialog";
inline constexpr std::string_view kFileDialogFailed = "The file dialog failed";
// Followed by the name of the resource.
inline constexpr std::string_view kFormMissing = "The form description is missing: ";
// A failure that is no exception of ours.
inline constexpr std::string_view kUnexpectedFailure = "Unexpected failure";

} // namespace quelltide::ui::texts
