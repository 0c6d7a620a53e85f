// The quirk cases of what the game reads besides the map's own files: its
// images' directories, its texture dictionaries, its cutscene directory, and
// the names Windows opens.

#include "tests/support/game_quirk_folders.h"
#include "tests/support/little_endian.h"

namespace quelltide::testing::quirks {

namespace {

GameLoad withExtraObjects(std::uint64_t count, GameLoad load) {
    load.extraObjects = count;
    return load;
}

// An entry cut short: its offset, its size of 1, and the first bytes of a name.
std::string shortEntry(const std::string& nameBytes) {
    std::string bytes;
    appendLittleEndian32(bytes, 0);
    appendLittleEndian32(bytes, 1);
    return bytes + nameBytes;
}

// A level file of the usual map and then `lines`.
GameFolder mapWithLevelLines(const std::string& lines) {
    return with(mapPlacing(inst("1000 box")), kGta3Path, kMapLevel + lines);
}

// objs definitions of model 2000, each naming one more dictionary: t1, t2 ... tN.
std::string manyDictionaries(int count) {
    std::string ide = "objs\n";
    for (int i = 1; i <= count; ++i)
        ide += "2000 m t" + std::to_string(i) + " 1 100 0\n";
    return ide + "end\n";
}

} // namespace

std::vector<QuirkCase> imageCases() {
    std::vector<QuirkCase> cases;
    cases.push_back(
        {"an image's directory: a DFF entry goes to the model of its name, letters in any case; one for no model "
         "goes to the extra objects directory; a TXD entry adds its dictionary unless the store has it",
         with(mapPlacing(inst("1000 box")), kMainDirectoryPath,
              directory({{"BOX.dff"}, {"nosuch.dff"}, {"newtex.txd"}, {"GENERIC.txd"}})),
         withExtraObjects(1, withDictionaries(1, loaded(kOneBuilding)))});
    cases.push_back(
        {"an entry's extension is DFF or dff, TXD or txd, exactly: Dff, DFFX, Txd and any other are skipped",
         with(
             mapPlacing(inst("1000 box")), kMainDirectoryPath,
             directory(
                 {{"a.Dff"}, {"b.DFFX"}, {"c.dff"}, {"d.DFF"}, {"e.Txd"}, {"f.txd"}, {"g.TXD"}, {"h.col"}, {"i.ifp"}})),
         withExtraObjects(2, withDictionaries(2, loaded(kOneBuilding)))});
    cases.push_back({"an entry's name ends at its first '.': lost.old.dff has the extension old.dff and is skipped; "
                     "what follows a name's zero byte is not read",
                     with(mapPlacing(inst("1000 box")), kMainDirectoryPath,
                          directory({{"lost.old.dff"}, {bytes("lost2.dff\0x.txd")}})),
                     withExtraObjects(1, loaded(kOneBuilding))});
    // The game reads every entry into one buffer, and makes the first '.' of
    // each name a zero byte: after roadtex.txd it holds roadtex\0txd. The
    // piece's 9 name bytes abcdefg.t end in the xd left there.
    cases.push_back(
        {"a last entry shorter than 32 bytes keeps the bytes of the entry before where it stops: abcdefg.t "
         "after roadtex.txd reads as abcdefg.txd",
         with(mapPlacing(inst("1000 box")), kMainDirectoryPath, directory({{"roadtex.txd"}}) + shortEntry("abcdefg.t")),
         withDictionaries(2, loaded(kOneBuilding))});
    {
        GameFolder folder = mapWithLevelLines("CDIMAGE MODELS\\MORE.IMG\n");
        folder.extraObjectsSize = 1;
        folder.files["models/more.dir"] = directory({{"box.dff"}, {"lost.dff"}});
        folder.files[kMainDirectoryPath] = directory({{"box.dff"}, {"lost.dff"}});
        cases.push_back({"directories are read from the image added last to the first; a DFF entry for no model joins "
                         "the extra objects directory each time, and past its size writes past it",
                         folder,
                         withExtraObjects(2, loaded(kOneBuilding, {}, {at("extra-objects", kMainDirectoryPath, 2)}))});
    }
    cases.push_back(
        {"models\\txd.img there: MODELS\\TXD.DIR is read first, and its dictionaries take slots though no other "
         "image holds them",
         with(with(mapPlacing(inst("1000 box")), "models/txd.img", "x"), "models/txd.dir",
              directory({{"oldmod.txd"}, {"generic.txd"}})),
         withDictionaries(1, loaded(kOneBuilding))});
    {
        GameFolder folder = with(mapPlacing(inst("1000 box")), "models/txd.dir", directory({{"oldmod.txd"}}));
        folder.txdImg = "models\\other.img";
        folder.txdDir = "models\\other.dir";
        folder.files["models/other.img"] = "x";
        folder.files["models/other.dir"] = directory({{"othermod.txd"}});
        cases.push_back({"the game looks for MODELS\\TXD.IMG by a name of its own: without it, neither txd.dir nor "
                         "what the executable's slots 21 and 22 name is read",
                         folder, loaded(kOneBuilding)});
    }
    cases.push_back({"models\\txd.img without its directory: a crash naming MODELS\\TXD.DIR, at no line",
                     with(mapPlacing(inst("1000 box")), "models/txd.img", "x"),
                     loaded(kOneBuilding, {naming("missing-file", "MODELS\\TXD.DIR")})});
    {
        std::string lines;
        for (int i = 1; i <= 8; ++i)
            lines += "CDIMAGE MODELS\\I" + std::to_string(i) + ".IMG\n";
        GameFolder folder = with(mapWithLevelLines(lines), "models/txd.img", "x");
        for (int i = 1; i <= 8; ++i)
            folder.files["models/i" + std::to_string(i) + ".dir"] = "";
        folder.files["models/txd.dir"] = "";
        // GTA3.IMG, I1-I7 are the 8; I8 on line 11 is the 9th, and TXD.IMG the 10th.
        cases.push_back(
            {"the 9th image and each one after it write past the game's 8: a CDIMAGE line, and TXD.IMG "
             "added after the level files",
             folder,
             loaded(kOneBuilding, {}, {at("image-count", kGta3Path, 11), naming("image-count", "MODELS\\TXD.IMG")})});
    }
    {
        // The path runs to the line's end, the blank the line feed became included: 62 + 1 bytes fit
        // gCdImageNames' 64 with the zero; 63 + 1 do not.
        const std::string fits = "MODELS\\" + std::string(51, 'a') + ".IMG";
        const std::string overruns = "MODELS\\" + std::string(52, 'a') + ".IMG";
        GameFolder folder = mapWithLevelLines("CDIMAGE " + fits + "\nCDIMAGE " + overruns + "\n");
        folder.files["models/" + std::string(51, 'a') + ".dir"] = directory({{"lost1.dff"}});
        folder.files["models/" + std::string(52, 'a') + ".dir"] = directory({{"lost2.dff"}});
        cases.push_back({"a CDIMAGE path of 64 bytes or more, its line's last blank included, runs past the image's "
                         "name; the game goes on with it",
                         folder, withExtraObjects(2, loaded(kOneBuilding, {}, {at("name-length", kGta3Path, 5)}))});
    }
    {
        GameFolder folder = mapWithLevelLines("CDIMAGE MODELS\\A.IMGX\nCDIMAGE MODELS.OLD\\B\nCDIMAGE MODELS\\NODOT\n");
        folder.files["models/a.dirx"] = directory({{"lost1.dff"}});
        folder.files["models.dir/b"] = directory({{"lost2.dff"}});
        cases.push_back(
            {"an image's directory is its path with the 3 bytes after the last '.' made DIR: A.IMGX gives A.DIRX, "
             "MODELS.OLD\\B gives MODELS.DIR\\B, and a path without '.' crashes at its line",
             folder, withExtraObjects(2, loaded(kOneBuilding, {at("missing-file", kGta3Path, 6)}))});
    }
    cases.push_back({"a CDIMAGE image whose directory does not open crashes at its line, the last added first",
                     mapWithLevelLines("CDIMAGE MODELS\\ONE.IMG\nCDIMAGE MODELS\\TWO.IMG\n"),
                     loaded(kOneBuilding, {at("missing-file", kGta3Path, 5), at("missing-file", kGta3Path, 4)})});
    cases.push_back(
        {"without ANIM\\CUTS.DIR and MODELS\\GTA3.DIR the game crashes at no line: the cutscene directory before the "
         "level files, the main image's directory after them",
         without(without(with(mapPlacing(inst("1000 box")), kGta3Path, "IDE DATA\\NOSUCH.IDE\n" + kMapLevel),
                         kMainDirectoryPath),
                 kCutsceneDirectoryPath),
         loaded(kOneBuilding, {naming("missing-file", "ANIM\\CUTS.DIR"), at("missing-file", kGta3Path, 1),
                               naming("missing-file", "MODELS\\GTA3.DIR")})});
    {
        GameFolder folder = with(mapPlacing(inst("1000 box")), kCutsceneDirectoryPath,
                                 directory({{"intro.ifp"}, {"a.dat"}, {"b.dat"}}) + std::string(10, 'x'));
        folder.cutsceneDirectorySize = 2;
        GameLoad load =
            loaded(kOneBuilding, {},
                   {at("cutscene-dir", kCutsceneDirectoryPath, 3), at("cutscene-dir", kCutsceneDirectoryPath, 4)});
        load.cutscenes = 4;
        cases.push_back({"the cutscene directory counts every read of its file, a short last one too: past field 1's "
                         "size each writes past the table",
                         folder, load});
    }
    return cases;
}

std::vector<QuirkCase> dictionaryCases() {
    std::vector<QuirkCase> cases;
    cases.push_back(
        {"every definition names its texture dictionary, letters in any case (GENERIC is the game's generic): objs, "
         "hier, cars and peds lines; 2dfx lines name none",
         map("objs\n1000 box GENERIC 1 100 0\n1001 crate Crates 1 100 0\n1002 other crates 1 100 0\nend\n"
             "hier\n160 clump htex\nend\ncars\n95 car ctex car LANDSTAL LANDSTK null richfamily 10 7 0 250 0.8\nend\n"
             "peds\n10 guy ptex CIVMALE STAT_STREET_GUY man 0\nend\n2dfx\n1000 0 0 1 255 255 255 200 1 2 0 0 1 0.5\n"
             "end\n",
             kBoxAndCrateCollisions, "inst\n" + inst("1000 box") + "end\n"),
         withDictionaries(4, loaded(kOneBuilding))});
    cases.push_back(
        {"a definition with an id past the table names its dictionary all the same; a name of 20 bytes or more runs "
         "past the slot's name when it is added",
         map("objs\n1000 box generic 1 100 0\n6000 far fartex 1 100 0\n1002 long abcdefghijklmnopqrs 1 100 0\n"
             "1003 longer abcdefghijklmnopqrst 1 100 0\n1004 again ABCDEFGHIJKLMNOPQRST 1 100 0\nend\n",
             kBoxAndCrateCollisions, "inst\n" + inst("1000 box") + "end\n"),
         withDictionaries(3, loaded(kOneBuilding, {}, {at("model-id", kIdePath, 3), at("name-length", kIdePath, 5)}))});
    {
        // Of 10 slots the game's own take 1-8, t1 takes 9 and t2 the pool's last, number 0.
        GameFolder folder = map("objs\n1000 box t1 1 100 0\n1001 crate t2 1 100 0\n1002 other t3 1 100 0\n"
                                "1003 more T3 1 100 0\nend\n",
                                kBoxAndCrateCollisions, "inst\n" + inst("1000 box") + "end\n");
        folder.txdStoreSize = 10;
        folder.files[kMainDirectoryPath] = directory({{"t3.txd"}, {"T1.txd"}, {"t4.txd"}});
        cases.push_back({"past the texture store's field 14 slots each new name crashes, every time it is asked, by a "
                         "definition or a directory entry",
                         folder,
                         withDictionaries(4, loaded(kOneBuilding,
                                                    {at("texture-store", kIdePath, 4), at("texture-store", kIdePath, 5),
                                                     at("texture-store", kMainDirectoryPath, 1),
                                                     at("texture-store", kMainDirectoryPath, 3)}))});
    }
    {
        // fonts, hud, skin, splash, frontend and menu fill 6 slots, menu taking number 0. Then
        // CGame::Initialise adds generic and particle, and CModelInfo::Initialise names generic
        // for each of the 8 car parts.
        GameFolder folder = mapPlacing(inst("1000 box"));
        folder.txdStoreSize = 6;
        std::vector<LoadEvent> crashes = {naming("texture-store", "generic"), naming("texture-store", "particle")};
        crashes.insert(crashes.end(), 8, naming("texture-store", "generic"));
        crashes.push_back(at("texture-store", kIdePath, 2));
        crashes.push_back(at("texture-store", kIdePath, 3));
        cases.push_back({"a texture store smaller than the game's own 8: generic and particle find it full, then each "
                         "car part of the game and each line naming generic",
                         folder, loaded(kOneBuilding, crashes)});
    }
    {
        // t1-t842 take slots 9-850: t841 is 849, t842 850, the first past the
        // streaming table; t843, added by the directory, is 851.
        GameFolder folder = map(kBoxAndCrate + manyDictionaries(842), kBoxAndCrateCollisions,
                                "inst\n" + inst("1000 box") + "end\n", kMapLevel + "CDIMAGE MODELS\\MORE.IMG\n");
        folder.txdStoreSize = 900;
        folder.files["models/more.dir"] = directory({{"t842.txd", 0}, {"t842.txd"}, {"t842.txd"}, {"t841.txd"}});
        folder.files[kMainDirectoryPath] = directory({{"t842.txd"}, {"t843.txd"}});
        cases.push_back({"slots are numbered as the pool hands them out: a slot of number 850 or more that gets an "
                         "entry writes past the streaming table, again after an entry of size 0, which leaves it "
                         "without one; the image read first gives the entry",
                         folder,
                         withDictionaries(843, loaded(kOneBuilding, {},
                                                      {at("streaming-table", "models/more.dir", 1),
                                                       at("streaming-table", "models/more.dir", 2),
                                                       at("streaming-table", kMainDirectoryPath, 2)}))});
    }
    return cases;
}

std::vector<QuirkCase> fileNameCases() {
    std::vector<QuirkCase> cases;
    cases.push_back(
        {"a last name that is a DOS device opens the device, whatever the folders before it, with any extension and "
         "letters in any case, and reads as empty; NULL, COM10 and a folder NUL are no devices",
         mapWithLevelLines("IPL NUL\nIPL nul.ipl\nIDE Data\\Nosuch\\com1\nIPL lpt9.TXT\nCOLFILE 0 aux .col\n"
                           "MAPZONE Con\nIPL PRN.\nIPL NULL\nIPL COM10\nIPL NUL\\A.IPL\n"),
         loaded(kOneBuilding, {at("missing-file", kGta3Path, 11), at("missing-file", kGta3Path, 12),
                               at("missing-file", kGta3Path, 13)})});
    cases.push_back({"a folder's name loses one dot at its end, the last name all its dots and blanks: DATA.\\A.IPL "
                     "is DATA\\A.IPL; DATA..\\ and DATA \\ name no folder",
                     with(mapPlacing(inst("1000 box")), kGta3Path,
                          "IDE DATA.\\A.IDE\nCOLFILE 0 DATA.\\A.COL\nIPL DATA.\\A.IPL\nIPL DATA..\\A.IPL\n"
                          "IPL DATA \\A.IPL\nIPL DATA.\\A.IPL . .\n"),
                     loaded({2, 0, 2, 0, 0}, {at("missing-file", kGta3Path, 4), at("missing-file", kGta3Path, 5)})});
    return cases;
}

} // namespace quelltide::testing::quirks
