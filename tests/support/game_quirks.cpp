#include "tests/support/game_quirks.h"

#include "tests/support/game_model.h"
#include "tests/support/game_quirk_folders.h"

namespace quelltide::testing {

namespace {

using namespace quirks;

// Twelve nodes of a path group, node 0 of type `first`.
std::string nodes(const std::string& first, int count = 12) {
    std::string out = first + " -1 0 0 0 0 1\n";
    return out + repeated("0 -1 0 0 0 0 1\n", count - 1);
}

std::vector<QuirkCase> levelFileCases() {
    std::vector<QuirkCase> cases;
    {
        GameFolder folder = map(kBoxAndCrate, kBoxAndCrateCollisions, "inst\n" + inst("1000 box") + "end\n");
        folder.defaultDat = "DATA\\NOSUCH1.DAT";
        folder.gta3Dat = "DATA\\NOSUCH2.DAT";
        cases.push_back({"neither level file exists: no data", folder, GameLoad{}});
    }
    cases.push_back({"DEFAULT.DAT missing while GTA3.DAT exists: a crash for slot 24, and GTA3.DAT is read",
                     without(mapPlacing(inst("1000 box")), kDefaultPath), loaded(kOneBuilding, {slot(24)})});
    cases.push_back(
        {"GTA3.DAT missing while DEFAULT.DAT exists: a crash for slot 25 after DEFAULT.DAT is read",
         with(without(mapPlacing(inst("1000 box")), kGta3Path), kDefaultPath, "IDE DATA\\NOSUCH.IDE\n" + kMapLevel),
         loaded(kOneBuilding, {at("missing-file", kDefaultPath, 1), slot(25)})});
    {
        GameFolder folder = without(mapPlacing(inst("1000 box")), kGta3Path);
        // ДАННЫЕ on disk; данные, in Windows-1251, in the slot.
        folder.files["\xD0\x94\xD0\x90\xD0\x9D\xD0\x9D\xD0\xAB\xD0\x95/GTA3.DAT"] = kMapLevel;
        folder.gta3Dat = "\xE4\xE0\xED\xED\xFB\xE5/gta3.dat";
        cases.push_back({"a slot's name opens in any letter case, Cyrillic letters too", folder, loaded(kOneBuilding)});
    }
    cases.push_back({"slot 24 is read before slot 25: a scene in DEFAULT.DAT finds no model GTA3.DAT defines",
                     with(with(mapPlacing(inst("1000 box")), kDefaultPath, "IPL DATA\\A.IPL\n"), kGta3Path,
                          "IDE DATA\\A.IDE\nCOLFILE 0 DATA\\A.COL\n"),
                     loaded({})});
    {
        GameFolder folder = mapPlacing(inst("1000 box"));
        folder.defaultDat = kGta3Dat;
        cases.push_back({"both slots name one level file: it is read twice", folder, loaded({2, 0, 2, 0, 0})});
    }
    cases.push_back({"a # starts a comment only as a line's first byte; after a path it is part of the path",
                     with(mapPlacing(inst("1000 box")), kGta3Path,
                          "  # IDE DATA\\NOSUCH.IDE\nIDE DATA\\A.IDE # note\n" + kMapLevel),
                     loaded(kOneBuilding, {at("missing-file", kGta3Path, 2)})});
    cases.push_back(
        {"EXIT ends a level file only when the line kept is exactly EXIT: 251 blanks and EXIT fill the "
         "255 bytes, CR LF being one byte",
         with(mapPlacing(inst("1000 box")), kGta3Path,
              kMapLevel + "EXIT\r\nIPL DATA\\A.IPL\r\n" + std::string(251, ' ') + "EXIT\r\nIPL DATA\\A.IPL\r\n"),
         loaded({2, 0, 2, 0, 0})});
    cases.push_back({"EXIT followed by a zero byte ends a level file: the line ends at the zero",
                     with(mapPlacing(inst("1000 box")), kGta3Path, kMapLevel + bytes("EXIT\0 more\nIPL DATA\\A.IPL\n")),
                     loaded(kOneBuilding)});
    cases.push_back({"directives are upper-case prefixes: IDEX is IDE; ide and Ipl are not directives",
                     with(mapPlacing(inst("1000 box")), kGta3Path,
                          "ide DATA\\NOSUCH.IDE\nIDEXDATA\\A.IDE\nCOLFILE 0 DATA\\A.COL\nIPL DATA\\A.IPL\n"
                          "Ipl DATA\\A.IPL\nipl DATA\\NOSUCH.IPL\n"),
                     loaded(kOneBuilding)});
    {
        GameFolder folder = with(mapPlacing(inst("1000 box")), kGta3Path,
                                 "IDE  DATA\\A.IDE\nIDE DATA\\A.IDE\nCOLFILE 12 DATA\\A.COL\nCOLFILE 2 DATA\\A.COL\n"
                                 "MODELFILE DATA\\M.DFF\nHIERFILE DATA\\H.DFF\nMAPZONE DATA\\M.ZON\nIPL DATA\\A.IPL\n");
        folder.files["DATA/M.DFF"] = "dff";
        folder.files["DATA/H.DFF"] = "dff";
        folder.files["DATA/M.ZON"] = "zone\nend\n";
        cases.push_back(
            {"a path starts at its directive's offset: IDE 4 (two blanks make a leading blank), COLFILE 10, "
             "MODELFILE 10, HIERFILE 9, MAPZONE 8",
             folder, loaded(kOneBuilding, {at("missing-file", kGta3Path, 1), at("missing-file", kGta3Path, 3)})});
    }
    cases.push_back({"Windows opens a path in any letter case, with / or \\, runs of them, . and .., and without its "
                     "trailing blanks and dots (a byte 0x80-0xFF at the end is a blank)",
                     with(mapPlacing(inst("1000 box")), kGta3Path,
                          "IDE data//a.ide . \nCOLFILE 0 DATA\\SUB\\..\\.\\A.COL.\nIPL Data/A.IPL\xA0\n"),
                     loaded(kOneBuilding)});
    cases.push_back({"a path ending in a separator, or naming a folder, does not open",
                     with(mapPlacing(inst("1000 box")), kGta3Path,
                          "IDE DATA\\A.IDE\\\nIDE DATA\\A.IDE\nCOLFILE 0 DATA\\A.COL\nIPL DATA\nIPL DATA\\A.IPL\n"),
                     loaded(kOneBuilding, {at("missing-file", kGta3Path, 1), at("missing-file", kGta3Path, 4)})});
    cases.push_back({"a lone CR in a level file (text mode) is a byte of the line: a blank inside the path",
                     with(mapPlacing(inst("1000 box")), kGta3Path, "IDE DATA\\\rA.IDE\n" + kMapLevel),
                     loaded(kOneBuilding, {at("missing-file", kGta3Path, 1)})});
    cases.push_back({"IDE with nothing after it but the line end names an empty path, which does not open",
                     with(mapPlacing(inst("1000 box")), kGta3Path, "IDE\n" + kMapLevel),
                     loaded(kOneBuilding, {at("missing-file", kGta3Path, 1)})});
    cases.push_back(
        {"TEXDICTION, IMAGEPATH and SPLASH naming missing files never crash, nor CDIMAGE naming a missing image "
         "whose directory is there",
         with(with(mapPlacing(inst("1000 box")), kGta3Path,
                   "TEXDICTION MODELS\\NOSUCH.TXD\nIMAGEPATH NOSUCH\nSPLASH loadsc0\nCDIMAGE MODELS\\NOSUCH.IMG\n" +
                       kMapLevel),
              "models/nosuch.dir", ""),
         loaded(kOneBuilding)});
    cases.push_back({"a missing IDE, IPL, COLFILE, MAPZONE, MODELFILE or HIERFILE file crashes at its line, and reads "
                     "as empty",
                     with(mapPlacing(inst("1000 box")), kGta3Path,
                          "IDE DATA\\NOSUCH.IDE\nIPL DATA\\NOSUCH.IPL\nCOLFILE 0 DATA\\NOSUCH.COL\n"
                          "MAPZONE DATA\\NOSUCH.ZON\nMODELFILE DATA\\NOSUCH.DFF\nHIERFILE DATA\\NOSUCH.DFF\n" +
                              kMapLevel),
                     loaded(kOneBuilding, {at("missing-file", kGta3Path, 1), at("missing-file", kGta3Path, 2),
                                           at("missing-file", kGta3Path, 3), at("missing-file", kGta3Path, 4),
                                           at("missing-file", kGta3Path, 5), at("missing-file", kGta3Path, 6)})});
    cases.push_back({"a # comment of 255 bytes in a level file runs into a directive on the same line: the directive "
                     "is read",
                     with(mapPlacing(inst("1000 box")), kGta3Path, "#" + std::string(254, 'c') + kMapLevel),
                     loaded(kOneBuilding)});
    return cases;
}

std::vector<QuirkCase> lineReaderCases() {
    std::vector<QuirkCase> cases;
    cases.push_back({"255 blanks then an instance on one line: the blanks are one line, the instance the next",
                     mapPlacing(std::string(255, ' ') + inst("1000 box")), loaded(kOneBuilding)});
    cases.push_back({"a # comment of 255 bytes runs into an instance: it is placed, at the comment's physical line",
                     mapPlacing("#" + std::string(254, 'c') + inst("6000 far") + inst("1000 box")),
                     loaded(kOneBuilding, {}, {at("model-id", kIplPath, 2)})});
    cases.push_back({"an instance line cut by the 255-byte rule reads as two lines, neither with 12 values",
                     mapPlacing(std::string(255 - 14, ' ') + inst("1000 box")), loaded({})});
    {
        std::string cut = "6000 far 20 20 0 1 1 1 0 0 0 1";
        cut.resize(255, ' ');
        cases.push_back({"both parts of a line cut by the 255-byte rule keep its physical line",
                         mapPlacing(cut + inst("7000 far") + inst("1000 box")),
                         loaded(kOneBuilding, {}, {at("model-id", kIplPath, 2), at("model-id", kIplPath, 2)})});
    }
    cases.push_back({"IPL files are read in binary: a lone CR does not end a line, so the second instance is values "
                     "past the twelfth",
                     map(kBoxAndCrate, kBoxAndCrateCollisions,
                         "inst\r\n1000 box 20 20 0 1 1 1 0 0 0 1\r1000 box 60 20 0 1 1 1 0 0 0 1\r\nend\r\n"),
                     loaded(kOneBuilding)});
    cases.push_back(
        {"a line ends at its first zero byte",
         mapPlacing(bytes("1000 box 20 20 0\0 1 1 1 0 0 0 1\n") + bytes("1000 box 20 20 0 1 1 1 0 0 0 1\0junk\n")),
         loaded(kOneBuilding)});
    cases.push_back({"control bytes, bytes 0x80-0xFF, tabs and commas read as blanks; leading blanks are skipped",
                     mapPlacing(" \t\xFF"
                                "1000,box,\t20\x01 20\xA0 0, 1,1,1 ,0,0,0,1\n"),
                     loaded(kOneBuilding)});
    // 1000, b, 40, 20, 20, 0, 1, 1, 1, 0, 0, 0: at (40, 20, 20), turned half a turn about x.
    cases.push_back({"a byte 0x80-0xFF inside a name splits it in two and moves every value after it one place on",
                     mapPlacing("1000 b\xE9"
                                "40 20 20 0 1 1 1 0 0 0 1\n"),
                     loaded({2, 0, 1, 0, 0})});
    cases.push_back({"%d takes a sign and leading zeros: +1000 and 01000 are model 1000",
                     mapPlacing(inst("+1000 box") + inst("01000 box")), loaded({2, 0, 2, 0, 0})});
    cases.push_back({"%d stops at the first byte that is not a digit: 1000box is model 1000 named box",
                     mapPlacing("1000box 20 20 0 1 1 1 0 0 0 1\n"), loaded(kOneBuilding)});
    cases.push_back({"%d adds up in 32 bits and wraps: 4294968296 is model 1000", mapPlacing(inst("4294968296 box")),
                     loaded(kOneBuilding)});
    cases.push_back({"%f takes an exponent only with a digit after it: 2e1 is 20; in 20e the e is left to the next "
                     "value, which fails",
                     mapPlacing(inst("1000 box", "2e1 20") + inst("1000 box", "20e 20")), loaded(kOneBuilding)});
    return cases;
}

std::vector<QuirkCase> objectDataCases() {
    std::vector<QuirkCase> cases;
    const auto objects = [](const std::string& objectData, const std::string& instances) {
        return with(mapPlacing(instances), kObjectDataPath, objectData);
    };
    cases.push_back(
        {"object.dat is read at a level file's first IPL line even when that IPL file is missing: before box is "
         "defined",
         with(with(objects("box\n*\n", inst("1000 box")), kDefaultPath, "IPL DATA\\NOSUCH.IPL\n" + kMapLevel),
              kGta3Path, ""),
         loaded(kOneBuilding, {at("missing-file", kDefaultPath, 1)})});
    {
        std::string objectData = "box\n";
        for (int i = 0; i < 168; ++i)
            objectData += i % 2 ? "\t\n" : ",,,\n";
        objectData += "*\n";
        cases.push_back(
            {"object.dat is read at each level file's first IPL line, its ids from 0 each time: a line with no word "
             "takes the last word, and the 169th line writes past the table of 168",
             with(with(objects(objectData, inst("1000 box")), kDefaultPath, kMapLevel), kGta3Path, "IPL DATA\\A.IPL\n"),
             loaded({2, 2, 0, 0, 2}, {},
                    {at("object-info", kObjectDataPath, 169), at("object-info", kObjectDataPath, 169)})});
    }
    cases.push_back(
        {"object.dat: a line that names no model still takes an entry first: the 169th writes past the table",
         objects("box\n" + repeated(",,,\n", 167) + "nosuch\n*\n", inst("1000 box")),
         loaded({1, 1, 0, 0, 1}, {}, {at("object-info", kObjectDataPath, 169)})});
    cases.push_back({"a model named in object.dat is a Dummy: a PtrNode and an EntryInfoNode per sector",
                     objects("box\n*\n", inst("1000 box", "40 20")), loaded({2, 2, 0, 0, 1})});
    cases.push_back({"object.dat: a ; comment ends at a line feed or at a *, and a * there ends the file",
                     objects("; a comment * here\nbox\n*\n", inst("1000 box")), loaded(kOneBuilding)});
    cases.push_back({"object.dat: a ; after a word is part of the line: box;x names no model, crate ;x names crate",
                     objects("box;x\ncrate ;x\n*\n", inst("1000 box") + inst("1001 crate")), loaded({2, 1, 1, 0, 1})});
    cases.push_back({"object.dat: a * ends a line and the file: box 1 2 * crate names box, and crate is never read",
                     objects("box 1 2 * crate\ncrate\n*\n", inst("1000 box") + inst("1001 crate")),
                     loaded({2, 1, 1, 0, 1})});
    cases.push_back({"object.dat: a tab before a name is not skipped as a blank, but sscanf skips it",
                     objects("\tbox\n*\n", inst("1000 box")), loaded({1, 1, 0, 0, 1})});
    cases.push_back({"object.dat: a name finds the lowest id of that name, letters in any case",
                     with(objects("bOX\n*\n", inst("1000 box") + inst("1002 BOX")), kIdePath,
                          "objs\n1000 box generic 1 100 0\n1002 BOX generic 1 500 0\nend\n"),
                     loaded({2, 1, 1, 0, 1})});
    {
        GameFolder folder = objects("box\n*\n", inst("1000 box"));
        folder.files[kDefaultPath] = "IDE DATA\\A.IDE\nCOLFILE 0 DATA\\A.COL\nIPL DATA\\EMPTY.IPL\n";
        folder.files[kGta3Path] = "IDE DATA\\B.IDE\nCOLFILE 0 DATA\\B.COL\nIPL DATA\\A.IPL\n";
        folder.files["DATA/EMPTY.IPL"] = "";
        folder.files["DATA/B.IDE"] = "objs\n1000 box2 generic 1 100 0\nend\n";
        folder.files["DATA/B.COL"] = collision("box2", kUnitBox);
        cases.push_back({"an id defined again is a fresh model without the object id object.dat gave it", folder,
                         loaded(kOneBuilding)});
    }
    return cases;
}

std::vector<QuirkCase> objectTypeCases() {
    std::vector<QuirkCase> cases;
    const auto types = [](const std::string& ide, const std::string& instances,
                          const std::string& collisions = kBoxAndCrateCollisions) {
        return map(ide, collisions, "inst\n" + instances + "end\n");
    };
    cases.push_back({"section words by their first four small letters: objsX opens objs; OBJS opens nothing",
                     types("OBJS\n1000 box generic 1 100 0\nend\nobjsX\n1001 crate generic 1 100 0\nend\n",
                           inst("1000 box") + inst("1001 crate")),
                     loaded(kOneBuilding)});
    cases.push_back({"end closes a section by its first three letters, endx too; END is read as a line of the section",
                     types("objs\n1000 box generic 1 100 0\nEND\n1001 crate generic 1 100 0\nendx\n"
                           "1002 other generic 1 100 0\nend\n",
                           inst("1000 box") + inst("1001 crate") + inst("1002 other"),
                           kBoxAndCrateCollisions + collision("other", kUnitBox)),
                     loaded({2, 0, 2, 0, 0})});
    cases.push_back({"a definition with an id past the table is a hazard and defines nothing",
                     types("objs\n5500 far generic 1 100 0\n-1 neg generic 1 100 0\n1000 box generic 1 100 0\nend\n",
                           inst("1000 box")),
                     loaded(kOneBuilding, {}, {at("model-id", kIdePath, 2), at("model-id", kIdePath, 3)})});
    cases.push_back({"big buildings: a first draw distance over 300 as a 32-bit float; 300.00001 is 300.0 and not big, "
                     "300.0001 is big, and a big building needs no collision",
                     types("objs\n1000 box generic 1 300.00001 0\n1001 crate generic 1 300.0001 0\n"
                           "1003 bigone generic 1 500 0\nend\n",
                           inst("1000 box", "40 20") + inst("1001 crate", "40 20") + inst("1003 bigone", "40 20")),
                     loaded({4, 0, 3, 0, 0})});
    cases.push_back({"only the first draw distance makes a building big",
                     types("objs\n1000 box generic 2 100 500 0\n1001 crate generic 2 500 100 0\nend\n",
                           inst("1000 box", "40 20") + inst("1001 crate", "40 20")),
                     loaded({3, 0, 2, 0, 0})});
    cases.push_back({"a big model named in object.dat is a Dummy: nodes per sector, and it needs a collision",
                     with(types("objs\n1003 bigone generic 1 500 0\n1004 bigtwo generic 1 500 0\nend\n",
                                inst("1003 bigone") + inst("1004 bigtwo", "40 20"), collision("bigtwo", kUnitBox)),
                          kObjectDataPath, "bigone\nbigtwo\n*\n"),
                     loaded({2, 2, 0, 0, 2}, {at("no-collision", kIplPath, 2)})});
    cases.push_back({"a definition read again is a fresh model: no collision until a collision entry names it again",
                     with(types(kBoxAndCrate, inst("1000 box")), kGta3Path,
                          "IDE DATA\\A.IDE\nCOLFILE 0 DATA\\A.COL\nIDE DATA\\A.IDE\nIPL DATA\\A.IPL\n"),
                     loaded({0, 0, 1, 0, 0}, {at("no-collision", kIplPath, 2)})});
    cases.push_back(
        {"a draw distance cut at its point by the 255-byte rule loses its fraction: 300.5 read as 300 is not big",
         types("objs\n" + std::string(255 - 22, ' ') +
                   "1000 box generic 1 300.5 0\n"
                   "1001 crate generic 1 300.5 0\nend\n",
               inst("1000 box", "40 20") + inst("1001 crate", "40 20")),
         loaded({3, 0, 2, 0, 0})});
    cases.push_back(
        {"ids 190-197 take 8 entries of the simple store: the 4,993rd objs definition is past it, and still "
         "defines its model",
         types("objs\n" + repeated("2000 s generic 1 100 0\n", 4992) + "1000 box generic 1 100 0\nend\n",
               inst("1000 box")),
         loaded(kOneBuilding, {}, {at("model-store", kIdePath, 4994)})});
    cases.push_back(
        {"the 31st tobj definition is past the time store; a definition takes its store entry before its id "
         "is checked",
         types("tobj\n" + repeated("2000 t generic 1 100 0 5 20\n", 30) +
                   "6000 late generic 1 100 0 5 20\n"
                   "1000 box generic 1 100 0 5 20\nend\n",
               inst("1000 box")),
         loaded(kOneBuilding, {},
                {at("model-store", kIdePath, 32), at("model-id", kIdePath, 32), at("model-store", kIdePath, 33)})});
    cases.push_back(
        {"the 6th hier, 91st peds and 121st cars definition and the 2,001st 2dfx line are past their stores",
         with(types("hier\n" + repeated("100 clump generic\n", 6) + "end\npeds\n" +
                        repeated("10 guy guy CIVMALE STAT_STREET_GUY man 0\n", 91) + "end\ncars\n" +
                        repeated("95 car car car LANDSTAL LANDSTK null richfamily 10 7 0 250 0.8\n", 121) +
                        "end\n2dfx\n" + repeated("100 0 0 1 255 255 255 200 1 2 0 0 1 0.5\n", 2001) + "end\n",
                    ""),
              kGta3Path, "IDE DATA\\A.IDE\n"),
         // guy and car besides the game's generic
         withDictionaries(2, loaded({}, {},
                                    {at("model-store", kIdePath, 7), at("model-store", kIdePath, 100),
                                     at("model-store", kIdePath, 223), at("model-store", kIdePath, 2226)}))});
    cases.push_back({"the game's own car parts 190-197 are simple models with boxes of their own: placed with no IDE",
                     with(types("", inst("190 door") + inst("197 part")), kGta3Path, "IPL DATA\\A.IPL\n"),
                     loaded({2, 0, 2, 0, 0})});
    cases.push_back({"a collision entry named \"\" goes to model 190, the first model without a name",
                     types("", inst("190 door") + inst("191 bumper"), collision("", kWideBox)),
                     loaded({10, 0, 2, 0, 0})});
    cases.push_back(
        {"a peds line gives model 199 the ped box: a simple model 199 defined before it has a collision",
         types("objs\n199 lopoly generic 1 100 0\nend\npeds\n10 guy guy CIVMALE STAT_STREET_GUY man 0\nend\n",
               inst("199 lopoly"), ""),
         withDictionaries(1, loaded(kOneBuilding))});
    cases.push_back(
        {"a peds line before model 199 is defined gives it nothing",
         types("peds\n10 guy guy CIVMALE STAT_STREET_GUY man 0\nend\nobjs\n199 lopoly generic 1 100 0\nend\n",
               inst("199 lopoly"), ""),
         withDictionaries(1, loaded({0, 0, 1, 0, 0}, {at("no-collision", kIplPath, 2)}))});
    cases.push_back(
        {"a collision entry for a peds model is written into the box every peds model and model 199 share",
         types("objs\n199 lopoly generic 1 100 0\nend\npeds\n10 guy guy CIVMALE STAT_STREET_GUY man 0\nend\n",
               inst("199 lopoly"), collision("GUY", kWideBox)),
         withDictionaries(1, loaded({9, 0, 1, 0, 0}))});
    cases.push_back(
        {"2dfx: a line for a model not defined by then crashes; an id past the table is a hazard",
         types("2dfx\n1000 0 0 1 255 255 255 200 1 2 0 0 1 0.5\n6000 0 0 1 255 255 255 200 1 2 0 0 1 0.5\nend\n" +
                   kBoxAndCrate + "2dfx\n1000 0 0 1 255 255 255 200 1 2 0 0 1 0.5\nend\n",
               inst("1000 box")),
         loaded(kOneBuilding, {at("effect-model", kIdePath, 2)}, {at("model-id", kIdePath, 3)})});
    return cases;
}

std::vector<QuirkCase> collisionCases() {
    std::vector<QuirkCase> cases;
    cases.push_back(
        {"a collision entry for a model not defined yet is ignored",
         with(mapPlacing(inst("1000 box")), kGta3Path, "COLFILE 0 DATA\\A.COL\nIDE DATA\\A.IDE\nIPL DATA\\A.IPL\n"),
         loaded({0, 0, 1, 0, 0}, {at("no-collision", kIplPath, 2)})});
    cases.push_back({"a later collision entry for the same model replaces its box",
                     map(kBoxAndCrate, collision("box", kUnitBox) + collision("box", kWideBox),
                         "inst\n" + inst("1000 box") + "end\n"),
                     loaded({9, 0, 1, 0, 0})});
    cases.push_back(
        {"a collision entry goes to the lowest id of its name, of any kind, letters in any case",
         map("cars\n95 box box car LANDSTAL LANDSTK null richfamily 10 7 0 250 0.8\nend\n"
             "objs\n1000 BOX generic 1 100 0\n1001 crate generic 1 100 0\n1002 CRATE generic 1 100 0\nend\n",
             collision("Box", kUnitBox) + collision("crate", kUnitBox),
             "inst\n" + inst("1000 box") + inst("1001 crate") + inst("1002 crate") + "end\n"),
         // the cars line names the dictionary box
         withDictionaries(
             1, loaded({1, 0, 3, 0, 0}, {at("no-collision", kIplPath, 2), at("no-collision", kIplPath, 4)}))});
    cases.push_back({"a collision entry's name ends at its first zero, its tag is not checked, its size skips what "
                     "follows its parts, and an entry for no model is ignored",
                     map(kBoxAndCrate,
                         collision(bytes("box\0zzzz"), kUnitBox, "XXXX", 16) + collision("nosuch", kWideBox) +
                             collision("crate", kUnitBox),
                         "inst\n" + inst("1000 box") + inst("1001 crate") + "end\n"),
                     loaded({2, 0, 2, 0, 0})});
    return cases;
}

std::vector<QuirkCase> pathCases() {
    std::vector<QuirkCase> cases;
    const auto paths = [](const std::string& groups, const std::string& instances) {
        return map(kBoxAndCrate + "path\n" + groups + "end\n", kBoxAndCrateCollisions, "inst\n" + instances + "end\n");
    };
    cases.push_back({"node 0 of a path group makes its id a path object, placed as a Treadable",
                     paths("ped 1000 box\n" + nodes("1"), inst("1000 box")), loaded({1, 0, 0, 1, 0})});
    cases.push_back({"a node's type is a signed byte: 256 is 0, and -1 is not 0",
                     paths("ped 1000 box\n" + nodes("256") + "car 1001 crate\n" + nodes("-1"),
                           inst("1000 box") + inst("1001 crate")),
                     loaded({2, 0, 1, 1, 0})});
    cases.push_back(
        {"an end does not end a path group: its remaining nodes are the first lines of the next path section",
         map("path\nped 1000 box\n" + nodes("0", 4) + "end\n" + kBoxAndCrate + "path\n" +
                 repeated("0 -1 0 0 0 0 1\n", 8) + "car 1001 crate\n" + nodes("1") + "end\n",
             kBoxAndCrateCollisions, "inst\n" + inst("1000 box") + inst("1001 crate") + "end\n"),
         loaded({2, 0, 1, 1, 0})});
    cases.push_back(
        {"a type word other than ped or car keeps the type of the file's group before",
         paths("ped 1000 box\n" + nodes("0") + "PED 1001 crate\n" + nodes("1"), inst("1000 box") + inst("1001 crate")),
         loaded({2, 0, 1, 1, 0})});
    cases.push_back({"a later group of the same kind and id overwrites its nodes",
                     paths("ped 1000 box\n" + nodes("1") + "ped 1000 box\n" + nodes("0"), inst("1000 box")),
                     loaded(kOneBuilding)});
    cases.push_back({"a path group id past 4,499 is a hazard at its header; model 5,266's instances are Buildings",
                     map("objs\n5266 pier generic 1 100 0\nend\npath\ncar 5266 pier\n" + nodes("1") + "end\n",
                         collision("pier", kUnitBox), "inst\n" + inst("5266 pier") + "end\n"),
                     loaded(kOneBuilding, {}, {at("model-id", kIdePath, 5)})});
    cases.push_back({"a path group id reaches the path table as 16 bits: 66,536 is 1,000",
                     paths("ped 66536 box\n" + nodes("1"), inst("1000 box")), loaded({1, 0, 0, 1, 0})});
    {
        GameFolder folder = with(mapPlacing(inst("1000 box")), kGta3Path, "IDE DATA\\P.IDE\n" + kMapLevel);
        folder.files["DATA/P.IDE"] = "path\ncar 1000 box\n" + nodes("2") + "end\n";
        cases.push_back({"path groups are kept by id: a group read before its model is defined still counts", folder,
                         loaded({1, 0, 0, 1, 0})});
    }
    cases.push_back(
        {"the 1,251st treadable writes past the path finder's 1,250 map objects; path-objects comes before "
         "outside-world",
         paths("ped 1000 box\n" + nodes("1"), repeated(inst("1000 box"), 1250) + inst("1000 box", "2020 20")),
         loaded({1251, 0, 0, 1251, 0}, {}, {at("path-objects", kIplPath, 1252), at("outside-world", kIplPath, 1252)})});
    return cases;
}

std::vector<QuirkCase> sceneCases() {
    std::vector<QuirkCase> cases;
    const auto scene = [](const std::string& ipl) { return map(kBoxAndCrate, kBoxAndCrateCollisions, ipl); };
    cases.push_back({"INST opens nothing; instances opens inst; END inside inst places nothing and does not close it",
                     scene("INST\n" + inst("1000 box") + "end\ninstances\n" + inst("1000 box") + "END\n" +
                           inst("1000 box") + "end\n"),
                     loaded({2, 0, 2, 0, 0})});
    cases.push_back({"only inst places: instance lines in zone, cull, pick and path sections place nothing",
                     scene("zone\n" + inst("1000 box") + "end\ncull\n" + inst("1000 box") + "end\npick\n" +
                           inst("1000 box") + "end\npath\n" + inst("1000 box") + "end\n"),
                     loaded({})});
    cases.push_back({"an inst line needs 12 values; values after them are ignored",
                     mapPlacing("1000 box 20 20 0 1 1 1 0 0 0\n1000 box 20 20 0 1 1 1 0 0 0 1 junk 5\n"),
                     loaded(kOneBuilding)});
    cases.push_back({"an instance with an id past the table is a hazard; one with no model places nothing",
                     mapPlacing(inst("6000 far") + inst("1005 none")), loaded({}, {}, {at("model-id", kIplPath, 2)})});
    cases.push_back({"an instance of a model without collision takes its slot but no node, and crashes",
                     map(kBoxAndCrate, collision("crate", kUnitBox), "inst\n" + inst("1000 box") + "end\n"),
                     loaded({0, 0, 1, 0, 0}, {at("no-collision", kIplPath, 2)})});
    return cases;
}

std::vector<QuirkCase> sectorCases() {
    std::vector<QuirkCase> cases;
    const auto placing = [](const GameBox& box, const std::string& instances) {
        return map(kBoxAndCrate, collision("box", box), "inst\n" + instances + "end\n");
    };
    // Turned 45 degrees about x, a box of +-30 in y and z would reach 42 m
    // either way in y; the four corners the game takes all lie at y = 0.
    cases.push_back(
        {"the rectangle holds four corners of the box only: turned 45 degrees about x, a box of +-30 covers "
         "one sector",
         placing({{-1, -30, -30}, {1, 30, 30}}, inst("1000 box", "20 20", "0 1 1 1 -0.3826834 0 0 0.9238795")),
         loaded(kOneBuilding)});
    cases.push_back(
        {"sector indices are truncated toward zero: x = -2,020 is sector 0; x = -2,060 is outside the world",
         placing(kUnitBox, inst("1000 box", "-2020 20") + inst("1000 box", "-2060 20")),
         loaded({2, 0, 2, 0, 0}, {}, {at("outside-world", kIplPath, 3)})});
    cases.push_back(
        {"a rectangle reaching sector row 100 is outside the world and takes all its nodes; scale is ignored",
         placing(kWideBox, inst("1000 box", "20 1985", "0 5 5 5 0 0 0 1")),
         loaded({9, 0, 1, 0, 0}, {}, {at("outside-world", kIplPath, 2)})});
    return cases;
}

} // namespace

const std::vector<QuirkCase>& gameQuirkCases() {
    static const std::vector<QuirkCase> kCases = [] {
        std::vector<QuirkCase> cases;
        for (auto part : {levelFileCases, lineReaderCases, objectDataCases, objectTypeCases, collisionCases, pathCases,
                          sceneCases, sectorCases, imageCases, dictionaryCases, fileNameCases}) {
            std::vector<QuirkCase> more = part();
            cases.insert(cases.end(), more.begin(), more.end());
        }
        return cases;
    }();
    return kCases;
}

} // namespace quelltide::testing
