// Data files: saving and loading in every version, the refused files that
// must leave everything as it was, safe saves, and the default data files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/acl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CaseIgnoringFolder.h"
#include "ChildProcess.h"
#include "CoreDataFixture.h"
#include "EarlierJournals.h"
#include "FaultyFileSystem.h"
#include "FifoWatchdog.h"
#include "FileAttributes.h"
#include "FolderContents.h"
#include "RecordedSaves.h"
#include "SaveMessageTexts.h"
#include "SavedSet.h"
#include "ScopedStateHome.h"
#include "ScopedSudo.h"
#include "Umask.h"
#include "core/DataFiles.h"
#include "core/Defaults.h"
#include "core/FactoryDataHooks.h"
#include "core/MainWindowHooks.h"
#include "core/SavedCopy.h"
#include "core/StartupState.h"
#include "platform/ProgramFolder.h"
#include "platform/save/Ownership.h"
#include "platform/save/SaveRecord.h"
#include "platform/save/StagedFiles.h"

using namespace std::string_literals;
using platform::Answer;
using platform::Buttons;

namespace {

// Writes little-endian integers and texts at the offsets a layout table gives.
struct FixtureBytes {
    std::string b;
    explicit FixtureBytes(std::size_t size) : b(size, '\0') {}
    void i16(std::size_t at, int16_t v) {
        b[at] = static_cast<char>(v & 0xFF);
        b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    }
    void text(std::size_t at, std::string_view t) { b.replace(at, t.size(), t); }
};

// One channel record of a .fre file: number, used flag, scan skip, codes.
std::string FreRecord(int16_t no, std::string_view rx) {
    FixtureBytes r(89);
    r.i16(0, no);
    r.i16(2, 1);
    r.text(6, rx);
    r.text(15, "000000000");
    r.text(24, "CH" + std::to_string(no));
    r.i16(87, 1511);
    return r.b;
}

class DataFiles : public CoreData {
protected:
    // A configuration with something in every area a file carries.
    void BuildConfiguration() {
        NewRadioData();
        CurData.CHCount = 0;
        for (int16_t no : {7, 2, 12, 1}) AddChannel(no, "145.5000");
        UFreList[1].CHName = "TWO";
        CurData.FunSet.DTMF.DTMFSelfID = "123";
        CurData.FunSet.Tone5.Tone5List[3].Name = "FIVE";
        CurData.CommuBook[4].Name = "BOOK";
        CurData.LimitCH[2].UsedFlag = 1;
        CurData.Hyper[1].HCH[9].CHName = "HYPER";
        CurData.TV[5].Freq = "01450000";
        CurData.Note[3] = "NOTE";
        CurData.NoteIndex = 3;
        CurData.HyperMode[1] = 2;
        CurData.BeepVolume = 1;
        CurData.ExtSpeaker = 1;
    }

    // Everything a refused load or a failed save must leave alone.
    struct Snapshot {
        RadioData cur, old;
        std::array<UFreData, kMaxChannels> list, oldList;
        std::string name;
        int16_t isNew;
        int16_t band;
    };
    static Snapshot Take() { return {CurData, OldData, UFreList, OldUFreList, DataFileName, IsNewFile, PCBand}; }
    static void ExpectUnchanged(const Snapshot& s, const std::string& what) {
        EXPECT_TRUE(CurData == s.cur) << what;
        EXPECT_TRUE(OldData == s.old) << what;
        EXPECT_TRUE(UFreList == s.list) << what;
        EXPECT_TRUE(OldUFreList == s.oldList) << what;
        EXPECT_EQ(DataFileName, s.name) << what;
        EXPECT_EQ(IsNewFile, s.isNew) << what;
        EXPECT_EQ(PCBand, s.band) << what;
    }

    // Saves to `name` as Save As does, whatever stands there.
    std::string Save(const std::string& name) {
        DataFileName = dir.file(name);
        EXPECT_TRUE(WriteDatFile(SaveTarget::ChosenName));
        return DataFileName;
    }
};

TEST_F(DataFiles, ASavedFileLoadsBackAsItWasAndSavesToTheSameBytes) {
    BuildConfiguration();
    PCBand = 1;
    IsNewFile = -1;
    const std::string path = Save("radio.dat");
    EXPECT_EQ(IsNewFile, 0);
    EXPECT_TRUE(IsDataSame());
    const std::string dat = dir.read("radio.dat");
    const std::string fre = dir.read("radio.fre");
    ASSERT_EQ(dat.size(), 13111u);
    EXPECT_EQ(dat.substr(0, 4), "V200");
    EXPECT_EQ(dat.substr(4, 2), "\x01\x00"s);  // the band plan of the data
    EXPECT_EQ(fre.size(), 4u * 89u);
    const RadioData saved = CurData;

    // Spoil the working copy, then load.
    NewRadioData();
    PCBand = 0;
    EXPECT_TRUE(ReadDatFile(path));
    EXPECT_TRUE(CurData == saved);
    EXPECT_EQ(ChannelNumbers(), (std::vector<int16_t>{7, 2, 12, 1}));
    EXPECT_EQ(UFreList[1].CHName.value(), "TWO");
    EXPECT_EQ(PCBand, 1);
    EXPECT_EQ(DataFileName, path);
    EXPECT_EQ(IsNewFile, 0);
    EXPECT_TRUE(IsDataSame());

    Save("again.dat");
    EXPECT_EQ(dir.read("again.dat"), dat);
    EXPECT_EQ(dir.read("again.fre"), fre);
}

// The test builds an old file from the layout table, loads it, and saves it
// as V200: every member lands where the current layout has it.
TEST_F(DataFiles, AV101FileLoadsAndSavesAsV200WithTheSameMembers) {
    BuildConfiguration();
    SaveOldRadioData();
    FixtureBytes v101(13107);
    v101.i16(0, 1);                // Band
    v101.text(2 + 506, "456");     // DTMFSelfID
    v101.i16(6908, 2);             // CHCount
    v101.i16(6910 + 14 * 3, 3);    // CommuBook(3).No
    v101.b[8310] = 7;              // Tone5DecodeTime
    v101.i16(8311 + 89 * 9, 10);   // LimitCH(9).CHNo
    v101.i16(9201 + 1110 + 576 + 89 * 5, 12);  // bank 2 row 12
    v101.text(11421 + 12 * 128 + 4, "01080000");
    v101.text(12969 + 8 * 15, "LAST");  // Note(15)
    v101.i16(12969 + 128, 15);     // NoteIndex
    v101.i16(13099 + 2, 1);        // HyperMode(1)
    v101.i16(13103, 1);            // BeepVolume
    v101.i16(13105, 1);            // ExtSpeaker
    const std::string path = dir.write("old.dat", v101.b);
    dir.write("old.fre", FreRecord(5, "014500000") + FreRecord(3, "043000000"));

    ASSERT_TRUE(ReadDatFile(path));
    EXPECT_EQ(CurData.Version.raw(), "V200");
    EXPECT_EQ(PCBand, 1);
    EXPECT_EQ(CurData.FunSet.DTMF.DTMFSelfID.raw(), "456");
    EXPECT_EQ(ChannelNumbers(), (std::vector<int16_t>{5, 3}));
    EXPECT_EQ(CurData.Hyper[1].HCH[11].CHNo, 12);
    EXPECT_EQ(CurData.Note[15].value(), "LAST");
    EXPECT_EQ(CurData.NoteIndex, 15);
    EXPECT_EQ(CurData.HyperMode[1], 1);
    EXPECT_EQ(CurData.ExtSpeaker, 1);

    Save("new.dat");
    EXPECT_EQ(dir.read("new.dat"), "V200" + v101.b);
    EXPECT_EQ(dir.read("new.fre"), FreRecord(5, "014500000") + FreRecord(3, "043000000"));
}

TEST_F(DataFiles, AV100FileGetsDefaultUpperHyperRowsAndKeepsTheSavedEventRecords) {
    BuildConfiguration();
    SaveOldRadioData();
    const RadioData before = OldData;
    FixtureBytes v100(11901);
    v100.i16(6908, 1);                    // CHCount
    v100.i16(9201 + 534 + 2 * 3, 7);      // bank 1 setting NormalIDL
    v100.i16(9201 + 576, 1);              // bank 2 row 1 CHNo
    v100.text(9201 + 576 + 24, "ROW1");   // its name
    v100.i16(9201 + 576 + 534 + 2 * 14, 0);  // bank 2 MainSel
    v100.text(10353 + 12 * 128 + 4, "04300000");
    const std::string path = dir.write("v100.dat", v100.b);
    dir.write("v100.fre", FreRecord(9, "043000000"));

    ASSERT_TRUE(ReadDatFile(path));
    EXPECT_EQ(CurData.Version.raw(), "V200");
    EXPECT_EQ(CurData.Hyper[0].Setting.NormalIDL, 7);
    EXPECT_EQ(CurData.Hyper[1].CH[0].CHName.value(), "ROW1");
    EXPECT_EQ(CurData.TV[128].Freq.raw(), "04300000");
    // Rows 7..12 of both banks are the defaults, whatever the saved copy held.
    const char* rx[] = {"010800000", "022000000", "035000000", "040000000", "013600000", "040000000"};
    for (int b = 0; b < 2; ++b)
        for (int row = 7; row <= 12; ++row) {
            const UFreData& ch = CurData.Hyper[static_cast<std::size_t>(b)].HCH[row - 1];
            EXPECT_EQ(ch.CHNo, row);
            EXPECT_EQ(ch.RxFre.raw(), rx[(row - 1) % 6]);
            EXPECT_EQ(ch.CHName.value(), "");
        }
    // What the old file does not hold stays as the saved copy had it.
    EXPECT_TRUE(CurData.Note == before.Note);
    EXPECT_EQ(CurData.NoteIndex, before.NoteIndex);
    EXPECT_TRUE(CurData.HyperMode == before.HyperMode);
    EXPECT_EQ(CurData.BeepVolume, before.BeepVolume);
    EXPECT_EQ(CurData.ExtSpeaker, before.ExtSpeaker);
    EXPECT_TRUE(IsDataSame());
}

TEST_F(DataFiles, ExtraChannelRecordsInTheChannelFileAreIgnored) {
    FixtureBytes dat(13111);
    dat.text(0, "V200");
    dat.i16(6912, 1);
    const std::string path = dir.write("more.dat", dat.b);
    dir.write("more.fre", FreRecord(4, "014500000") + FreRecord(8, "014600000") + "xyz");
    ASSERT_TRUE(ReadDatFile(path));
    EXPECT_EQ(ChannelNumbers(), (std::vector<int16_t>{4}));
}

TEST_F(DataFiles, AFileThatCannotBeLoadedChangesNothing) {
    FixtureBytes good(13111);
    good.text(0, "V200");
    good.i16(6912, 3);
    const std::string threeChannels = FreRecord(1, "014500000") + FreRecord(2, "014500000") + FreRecord(3, "014500000");
    auto withCount = [&](int16_t n) {
        FixtureBytes f = good;
        f.i16(6912, n);
        return f.b;
    };
    const std::string versionError = "File Version Error!\r\nFile Version Is V300";
    const auto fileError = [&](std::string_view name, std::string_view reason) {
        return "file error.\n" + dir.file(name) + ": " + std::string(reason);
    };
    struct Case {
        const char* what;
        std::string dat;             // "" = no file
        std::optional<std::string> fre;
        std::string message;
        std::string name = "bad.dat";
    };
    const Case cases[] = {
        {"missing file", "", threeChannels, fileError("bad.dat", "No such file or directory")},
        {"shorter than a V200 record", good.b.substr(0, 13110), threeChannels,
         fileError("bad.dat", "Shorter than its 13111-byte record")},
        {"a V101 record cut short", "V101" + std::string(100, '\0'), threeChannels,
         fileError("bad.dat", "Shorter than its 13107-byte record")},
        {"no version text, unknown length", std::string(13108, '\x01'), threeChannels,
         "The file is no data file of this program."},
        {"a V101 length plus one byte", std::string(13107 + 1, '\x02'), threeChannels,
         "The file is no data file of this program."},
        {"shorter than a version text", "V2", threeChannels, "The file is no data file of this program."},
        {"unknown version", "V300" + good.b.substr(4), threeChannels, versionError},
        {"channel count above 758", withCount(759), threeChannels,
         fileError("bad.dat", "Its channel count lies outside 0 to 758")},
        {"negative channel count", withCount(-1), threeChannels,
         fileError("bad.dat", "Its channel count lies outside 0 to 758")},
        {"no channel file", good.b, std::nullopt, fileError("bad.fre", "No such file or directory")},
        {"channel file one record short", good.b, threeChannels.substr(0, 2 * 89),
         fileError("bad.fre", "Holds 2 of the 3 channel records")},
        {"channel file one byte short", good.b, threeChannels.substr(0, 3 * 89 - 1),
         fileError("bad.fre", "Holds 2 of the 3 channel records")},
        {"data file named like its channel file", good.b, std::nullopt,
         fileError("bad.fre", "The name leaves no name for its channel file"), "bad.fre"},
    };
    BuildConfiguration();
    SaveOldRadioData();
    CurData.CHCount = 3;  // the working copy differs from the saved one
    DataFileName = "current.dat";
    IsNewFile = -1;
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir.file("bad.dat"));
        std::filesystem::remove_all(dir.file("bad.fre"));
        if (!c.dat.empty()) dir.write(c.name, c.dat);
        if (c.fre) dir.write("bad.fre", *c.fre);
        const Snapshot before = Take();
        prompts.expect(c.message, Buttons::Ok, Answer::Ok);
        EXPECT_FALSE(ReadDatFile(dir.file(c.name))) << c.what;
        ExpectUnchanged(before, c.what);
    }
}

TEST_F(DataFiles, RefusedTestDataRefusesTheWholeLoad) {
    bool committed = false;
    FactoryHooks().enabled = [] { return true; };
    FactoryHooks().parse = [](const std::string&, std::optional<std::span<const uint8_t>> bytes) {
        return bytes && bytes->size() == 48;
    };
    FactoryHooks().commitParsed = [&] { committed = true; };
    FactoryHooks().pack = [] { return std::vector<uint8_t>(48, 0xAB); };

    BuildConfiguration();
    const std::string path = Save("factory.dat");
    EXPECT_EQ(dir.read("factory.ted"), std::string(48, '\xAB'));
    ASSERT_TRUE(ReadDatFile(path));
    EXPECT_TRUE(committed);

    committed = false;
    dir.write("factory.ted", "short");
    const Snapshot before = Take();
    prompts.expect("file error.\n" + dir.file("factory.ted") + ": Shorter than its 48-byte record", Buttons::Ok,
                   Answer::Ok);
    EXPECT_FALSE(ReadDatFile(path));
    EXPECT_FALSE(committed);
    ExpectUnchanged(before, "short test data");
}

TEST_F(DataFiles, AFailedSaveIsReportedAndLeavesTheOldFilesAndTheSavedCopy) {
    BuildConfiguration();
    Save("keep.dat");
    const std::string oldDat = dir.read("keep.dat");
    CurData.FunSet.DTMF.DTMFSelfID = "999";
    AddChannel(30, "146.0000");
    IsNewFile = -1;

    // The channel file cannot be put in place: a folder stands there.
    std::filesystem::remove(dir.file("keep.fre"));
    std::filesystem::create_directory(dir.file("keep.fre"));
    const Snapshot before = Take();
    prompts.expect("file error.\n" + dir.file("keep.fre") + ": Is a directory", Buttons::Ok, Answer::Ok);
    EXPECT_FALSE(WriteDatFile());
    ExpectUnchanged(before, "channel file blocked");
    EXPECT_EQ(dir.read("keep.dat"), oldDat);
    EXPECT_TRUE(IsDataChanged());

    // No folder to write into.
    DataFileName = dir.file("missing/keep.dat");
    prompts.expect("file error.\n" + dir.file("missing/keep.dat") + ": No such file or directory", Buttons::Ok,
                   Answer::Ok);
    EXPECT_FALSE(WriteDatFile());
    EXPECT_TRUE(IsDataChanged());

    // A name whose channel file would be itself.
    DataFileName = dir.file("keep.fre");
    prompts.expect("file error.\n" + dir.file("keep.fre") + ": The name leaves no name for its channel file",
                   Buttons::Ok, Answer::Ok);
    EXPECT_FALSE(WriteDatFile());

    // No temporary file stays behind.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_FALSE(IsSaveTraceName(e.path().filename().string())) << e.path();
}

TEST_F(DataFiles, ChannelFilesAreReadOnlyWhenTheyHoldEveryRecord) {
    for (int16_t no : {4, 9, 2}) AddChannel(no, "145.0000");
    SaveOldRadioData();
    const std::string path = dir.file("ch.dat");
    ASSERT_TRUE(WriteFreFile(path, 3));
    EXPECT_EQ(dir.read("ch.fre").size(), 3u * 89u);
    OldUFreList = {};
    EXPECT_FALSE(ReadFreFile(path, 4));
    EXPECT_EQ(OldUFreList[0].CHNo, 0);
    ASSERT_TRUE(ReadFreFile(path, 3));
    EXPECT_EQ(OldUFreList[2].CHNo, 2);
    EXPECT_FALSE(WriteFreFile(dir.file("ch.fre"), 3));  // would be its own channel file
}

struct RecordingView : MainWindowView {
    std::string calls;
    void ReShowListByData() override { calls += "list;"; }
    void ShowMainTxt() override { calls += "title;"; }
};

TEST_F(DataFiles, TheMainWindowRedrawsAfterEachFileCommand) {
    RecordingView view;
    ScopedMainView installed(view);
    NewDataFile();
    const std::string path = Save("shown.dat");
    ASSERT_TRUE(ReadDatFile(path));
    DataFileName = dir.file("nofolder/x.dat");
    prompts.expectAny(Answer::Ok);
    EXPECT_FALSE(WriteDatFile());
    EXPECT_EQ(view.calls, "list;title;list;");
}

TEST_F(DataFiles, CompanionNames) {
    struct Companion { const char* what; const char* dat; std::optional<std::string> fre; };
    const Companion companions[] = {
        {"extension replaced", "/x/radio.dat", "/x/radio.fre"},
        {"in any case", "/x/radio.DAT", "/x/radio.fre"},
        {"any extension", "/x/radio.cfg", "/x/radio.fre"},
        {"only the last one", "/x/a.b.dat", "/x/a.b.fre"},
        {"none: appended", "/d/data/ab", "/d/data/ab.fre"},
        {"a short name", "ab", "ab.fre"},
        {"a dot in the folder only", "/d/v1.2/radio", "/d/v1.2/radio.fre"},
        {"a name that starts with a dot", "/d/.radio", "/d/.radio.fre"},
        {"no file named", "/d/data/", std::nullopt},
        {"nothing at all", "", std::nullopt},
    };
    for (const Companion& c : companions) EXPECT_EQ(CompanionPath(c.dat, "fre"), c.fre) << c.what;

    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"/x/radio", "/x/radio.dat"},
        {"/x/radio.dat", "/x/radio.dat"},
        {"/x/RADIO.DAT", "/x/RADIO.DAT"},
        {"/x/radio.fre", "/x/radio.fre.dat"},
        {"/x/radio.data", "/x/radio.data.dat"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithDatExtension(c.in), c.out) << c.in;
}

// ---- default data files --------------------------------------------------

class InitFiles : public DataFiles {
protected:
    // A default data file whose DTMF own ID marks it, with the channels given.
    void WriteInitFile(const std::string& name, std::vector<int16_t> channels) {
        FixtureBytes dat(13111);
        dat.text(0, "V200");
        dat.i16(4, 1);  // a band plan the load replaces with PCBand
        dat.text(6 + 506, name.substr(0, 3));
        dat.i16(6912, static_cast<int16_t>(channels.size()));
        std::string fre;
        for (int16_t no : channels) fre += FreRecord(no, "014500000");
        dir.write("Init/" + name + ".dat", dat.b);
        dir.write("Init/" + name + ".fre", fre);
    }
};

TEST_F(InitFiles, OnlyChannelsOneToFourOfTheDefaultFileAreKept) {
    WriteInitFile("314KTR_0", {1, 2, 3, 5, 4, 6});
    NewRadioData();
    EXPECT_EQ(CurData.FunSet.DTMF.DTMFSelfID.raw(), "314");
    EXPECT_EQ(ChannelNumbers(), (std::vector<int16_t>{1, 2, 3, 4}));
    EXPECT_EQ(CurData.Band, 0);
    EXPECT_TRUE(IsDataSame());
    EXPECT_EQ(DataFileName, "new.dat");
    EXPECT_EQ(IsNewFile, -1);

    for (int16_t* flag : {&FactoryFresFlag, &InitDataMode}) {
        *flag = 1;
        NewRadioData();
        EXPECT_EQ(ChannelNumbers(), (std::vector<int16_t>{1, 2, 3, 5, 4, 6}));
        *flag = 0;
    }
}

TEST_F(InitFiles, WithoutTheModelsOwnFileTheFallbackStartsFromChannelOne) {
    WriteInitFile("314KTR_0", {2, 3});
    // A model code that is no plain name never reaches outside the folder.
    dir.write("trap/X_0.dat", "V200" + std::string(13107, '\0'));
    dir.write("trap/X_0.fre", "");
    for (const char* model : {"OTHER", "../trap/X", "a b", ""}) {
        RadioModel = model;
        NewRadioData();
        EXPECT_EQ(CurData.FunSet.DTMF.DTMFSelfID.raw(), "314") << model;
        ASSERT_EQ(CurData.CHCount, 1) << model;
        EXPECT_EQ(UFreList[0].CHNo, 1);
        EXPECT_EQ(UFreList[0].RxFre.raw(), "043000000");
        EXPECT_TRUE(IsDataSame()) << model;
    }
}

TEST_F(InitFiles, AModelFileOfTheBandPlanIsUsed) {
    WriteInitFile("314KTR_0", {1});
    WriteInitFile("XYZ_1", {3, 9});
    RadioModel = "XYZ";
    PCBand = 1;
    NewRadioData();
    EXPECT_EQ(CurData.FunSet.DTMF.DTMFSelfID.raw(), "XYZ");
    EXPECT_EQ(ChannelNumbers(), (std::vector<int16_t>{3}));
    EXPECT_EQ(CurData.Band, 1);
}

TEST_F(InitFiles, ADamagedDefaultFileLeavesTheDefaultsSilently) {
    dir.write("Init/314KTR_0.dat", "V200 too short");
    NewRadioData();
    EXPECT_EQ(CurData.FunSet.DTMF.DTMFSelfID.raw(), "000");
    EXPECT_EQ(ChannelNumbers(), (std::vector<int16_t>{1}));
    EXPECT_TRUE(IsDataSame());

    WriteInitFile("314KTR_0", {1, 2});
    std::filesystem::remove(dir.file("Init/314KTR_0.fre"));
    NewRadioData();
    EXPECT_EQ(CurData.FunSet.DTMF.DTMFSelfID.raw(), "000");
    EXPECT_TRUE(IsDataSame());
}

}  // namespace

// ---- saves as one set, and reads that stay small -----------------------

class DataFileSets : public DataFiles {
protected:
    // Every file of the folder with its bytes.
    std::map<std::string, std::string> Folder() const {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            if (name != "language") out[name] = dir.read(name);
        }
        return out;
    }
    void RestoreFolder(const std::map<std::string, std::string>& files) {
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename() != "language") std::filesystem::remove(e.path());
        for (const auto& [name, bytes] : files) dir.write(name, bytes);
    }
    // Factory mode with a test record of one byte value, so every save
    // writes three files.
    void ThreeFileSaves() {
        FactoryHooks().enabled = [] { return true; };
        FactoryHooks().pack = [this] { return std::vector<uint8_t>(48, testByte); };
        FactoryHooks().parse = [this](const std::string&, std::optional<std::span<const uint8_t>> bytes) {
            if (bytes) loadedTestByte = (*bytes)[0];
            return !bytes || bytes->size() == 48;
        };
    }
    // What `step` returns, every question it asks (two at most) answered
    // `answer`, whatever it says.
    template <class Step>
    auto Answering(Answer answer, Step step) {
        prompts.expectAny(answer);
        prompts.expectAny(answer);
        const auto result = step();
        while (!prompts.allAnswered()) platform::MsgBox("", platform::Buttons::Ok);  // use the answers up
        return result;
    }
    // Saves to DataFileName as Save As does (the folder is put back between
    // two tries), dying after step `n` whatever it says; the steps it tried.
    // A killed process says nothing; here the save may say that it failed,
    // and that its record could not be written.
    int SaveDyingAfter(int n) {
        FaultyFileSystem faults;
        faults.DieAfter(n);
        Answering(Answer::Ok, [] { return WriteDatFile(SaveTarget::ChosenName); });
        return faults.steps;
    }
    // The inode of the file at the name `name` of the folder, and how many
    // names it has: whether it is still the file that stood there.
    std::pair<ino_t, nlink_t> FileAt(const std::string& name) const {
        struct stat st {};
        return ::lstat(dir.file(name).c_str(), &st) == 0 ? std::pair{st.st_ino, st.st_nlink} : std::pair{ino_t{}, nlink_t{}};
    }
    // " on 2026-12-13 at 09:41, by this program on this machine": when the
    // file at `path` (a marker beside the set, or the user's record of the
    // save) was written, and that this program wrote it.
    static std::string WrittenBy(const std::string& path) {
        return When(path) + ", by this program on this machine";
    }
    // The last step for which `is` holds of a save of the data at
    // DataFileName, as Save As makes it; the folder is put back after, the
    // data stays, and no set is open (the files that save wrote are gone).
    int StepOf(const std::function<bool(const std::string& step)>& is) {
        int step = 0;
        for (const std::string& line : SaveLog())
            if (is(line)) step = std::stoi(line);
        return step;
    }
    // The steps of such a save, on a file system set up by `as`.
    std::vector<std::string> SaveLog(const std::function<void(FaultyFileSystem&)>& as = {}) {
        const auto before = Folder();
        const Snapshot data = Take();
        std::vector<std::string> log;
        {
            FaultyFileSystem counting;
            if (as) as(counting);
            EXPECT_TRUE(WriteDatFile(SaveTarget::ChosenName));
            log = counting.log;
        }
        RestoreFolder(before);
        CurData = data.cur, OldData = data.old, UFreList = data.list, OldUFreList = data.oldList;
        IsNewFile = data.isNew;
        ForgetOpenSet();
        return log;
    }
    // The step of such a save that renames the new file `name` into place.
    int RenameStepOf(const std::string& name) {
        return StepOf([&](const std::string& step) {
            return step.find(": rename ") != std::string::npos && step.ends_with("-> " + dir.file(name));
        });
    }
    // Whether a step of a save opens a marker.
    static bool OpensAMarker(const std::string& step) {
        return step.find(": open ") != std::string::npos && step.ends_with(".mrk");
    }
    // An edit that changes both files of the set (its record and its first
    // channel), and the step at which a save of it renames the new channel
    // file into place; Redo puts the edit back where a save cut short and a
    // load undid it.
    struct EditOfBoth {
        RadioData data;
        std::array<UFreData, kMaxChannels> list;
        int freIn;
    };
    EditOfBoth EditBothFiles() {
        CurData.FunSet.DTMF.DTMFSelfID = "999";
        UFreList[0].CHName = "NEWNAME";
        return {CurData, UFreList, RenameStepOf("set.fre")};
    }
    static void Redo(const EditOfBoth& edit) { CurData = edit.data, UFreList = edit.list; }
    // The names of the folder whose files are not as in `before`: added,
    // changed or gone.
    std::vector<std::string> ChangedSince(const std::map<std::string, std::string>& before) const {
        const auto now = Folder();
        std::vector<std::string> out;
        for (const auto& [name, bytes] : now)
            if (!before.contains(name) || before.at(name) != bytes) out.push_back(name);
        for (const auto& [name, bytes] : before)
            if (!now.contains(name)) out.push_back(name + " (gone)");
        return out;
    }
    // The files of the folder that a save leaves beside a set, of `kind`.
    std::map<std::string, std::string> Traces(platform::traces::Kind kind) const {
        std::map<std::string, std::string> out;
        for (const auto& [name, bytes] : Folder())
            if (platform::traces::KindOf(name) == kind) out[name] = bytes;
        return out;
    }
    // What File > Open says of a save of set.dat and set.fre cut short that
    // no record of the user's finishes, his state folder being `state`.
    std::string NoRecordOfTheSave(const std::string& state) const {
        const std::string me = platform::traces::UserName(::geteuid());
        return "A save of set.dat and set.fre was cut short" + WrittenBy(platform::traces::MarkerOf(dir.file("set.dat"))) +
               ". " + me + "'s record of that save is not in his state folder (" + state + "): " + kStateFolderLost +
               ". " + kCannotTell;
    }
    // File > Open of set.dat where a save of it was cut short: it must ask
    // `told` once, as a question titled as one, answered `answer`; whether
    // the set was opened.
    bool OpenAnswering(const std::string& told, Answer answer) {
        const std::size_t before = prompts.asked().size();
        prompts.expect(dir.file("set.dat") + ": " + told +
                           "\n\nOpen the set as it stands? Yes opens its files as they are now; No opens nothing and "
                           "changes nothing.",
                       Buttons::YesNo, answer, platform::Icon::Question, true);
        const bool opened = ReadDatFile(dir.file("set.dat"));
        EXPECT_EQ(prompts.asked().size(), before + 1);
        if (prompts.asked().size() > before)
            EXPECT_EQ(prompts.asked()[before].title, "Open the set as it stands?");
        return opened;
    }
    // File > Save of what is loaded, then File > Open of `path`: it reads what
    // was saved, and no marker stands beside the set.
    void ExpectSavedWhole(const std::string& path) {
        EXPECT_TRUE(WriteDatFile());
        const RadioData saved = CurData;
        NewRadioData();
        EXPECT_TRUE(ReadDatFile(path));
        EXPECT_TRUE(CurData == saved);
        EXPECT_TRUE(Traces(platform::traces::Kind::Marker).empty());
    }
    uint8_t testByte = 0x11;
    uint8_t loadedTestByte = 0;
};

// A save that fails at any step, or is killed after it, leaves the set
// whole: a failure puts the old files back at once; a kill leaves the user's
// record of the save, which the next load carries out (undone before the
// commit, finished after it), so the load reads one whole set, asks nothing
// and leaves nothing beside it.
TEST_F(DataFileSets, AFailedOrKilledSaveLeavesTheOldSetOrTheNewOneWhole) {
    ThreeFileSaves();
    BuildConfiguration();
    const std::string path = Save("set.dat");
    const RadioData oldData = CurData;
    const auto oldFiles = Folder();
    ASSERT_EQ(oldFiles.size(), 3u);

    // The new configuration differs in every file.
    AddChannel(30, "146.0000");
    CurData.FunSet.DTMF.DTMFSelfID = "999";
    testByte = 0x22;
    const RadioData newData = CurData;
    const auto newChannels = ChannelNumbers();
    const std::string fileError = "file error.\n";

    for (bool kill : {false, true}) {
        for (int n = kill ? 0 : 1; n < 300; ++n) {
            SCOPED_TRACE((kill ? "killed after step " : "failed step ") + std::to_string(n));
            RestoreFolder(oldFiles);
            CurData = newData;
            OldData = oldData;
            int steps = 0;
            bool saved = false;
            {
                FaultyFileSystem faults;
                if (kill) faults.DieAfter(n);
                else faults.FailStep(n);
                // A step of the record of the save that fails leaves it
                // unrecorded, which the user is told once a run.
                platform::traces::ForgetSaveState();
                const auto asked = [&, before = prompts.asked().size()] {
                    std::vector<std::string> texts;
                    for (std::size_t i = before; i < prompts.asked().size(); ++i)
                        if (!prompts.asked()[i].text.empty()) texts.push_back(prompts.asked()[i].text);
                    return texts;
                };
                saved = Answering(Answer::Ok, [] { return WriteDatFile(SaveTarget::ChosenName); });
                steps = faults.steps;
                if (saved) {
                    for (const std::string& text : asked())
                        EXPECT_TRUE(text.starts_with("The set was saved.")) << text;
                } else {
                    ASSERT_FALSE(asked().empty());
                    const std::string text = asked().back();
                    EXPECT_EQ(text.substr(0, fileError.size()), fileError);
                    EXPECT_NE(text.find(dir.path()), std::string::npos) << text;
                    // The saved copy still says the data changed.
                    EXPECT_TRUE(IsDataChanged());
                }
            }
            if (!kill && !saved) EXPECT_EQ(Folder(), oldFiles);

            // The next load sees one whole set and leaves no trace of the save.
            ASSERT_TRUE(ReadDatFile(path));
            const bool isNew = ChannelNumbers() == newChannels;
            EXPECT_EQ(CurData.FunSet.DTMF.DTMFSelfID.raw(), isNew ? "999" : "123");
            EXPECT_EQ(loadedTestByte, isNew ? 0x22 : 0x11);
            if (!kill) EXPECT_EQ(isNew, saved);
            for (const auto& [name, bytes] : Folder()) EXPECT_FALSE(IsSaveTraceName(name)) << name;
            if (steps <= n) break;  // this save was never cut short
        }
    }
}

// A stick pulled out at any step of File > Save of the set open from it
// (every call on it failing from that step on: ENOTCONN, as where its driver
// is gone, or EIO), and put back holding what it held at its last sync. The
// save says it saved only where the new set reached the stick, else what
// could not be reached and why, and "nothing was changed" nowhere a file of
// the set was replaced; the user's record stays until the save's files
// were seen, so the next File > Open asks nothing, reads one whole set (the
// new one where the save said it saved, else the old one) and leaves
// nothing beside it. The same where the stick is pulled out at any step of
// the load that finishes a save killed with its first file in, or killed
// once committed.
TEST_F(DataFileSets, AStickPulledOutAtAnyStepOfASaveOrOfItsRecoveryLeavesAWholeSet) {
    const ScopedStateHome state;
    // A marker that cannot be looked into is waited for as one being written.
    const platform::ScopedLockPatience impatient{std::chrono::milliseconds(0)};
    BuildConfiguration();
    const std::string path = Save("set.dat");
    const auto oldFiles = Folder();
    const EditOfBoth edit = EditBothFiles();
    const std::function<void(FaultyFileSystem&)> stick = [](FaultyFileSystem& faults) {
        faults.MountMode(0777, EPERM);
        faults.NoHardLinks();
    };
    DataFileName = path;
    const auto log = SaveLog(stick);
    const int freIn = [&] {
        for (const std::string& line : log)
            if (line.find(": rename ") != std::string::npos && line.ends_with("-> " + dir.file("set.fre")))
                return std::stoi(line);
        return 0;
    }();
    const int committed = CommitStep(log);
    ASSERT_GT(freIn, 0);
    ASSERT_GT(committed, freIn);
    // Whether a step before `n` of `log` replaced a file of the set.
    const auto replacedBefore = [&](const std::vector<std::string>& steps, int n) {
        return std::any_of(steps.begin(), steps.end(), [&](const std::string& line) {
            return std::stoi(line) < n && line.find(": rename ") != std::string::npos &&
                   (line.ends_with("-> " + dir.file("set.fre")) || line.ends_with("-> " + dir.file("set.dat")));
        });
    };
    // The texts of what was said from the `from`-th prompt on.
    const auto saidSince = [&](std::size_t from) {
        std::vector<std::string> texts;
        for (std::size_t i = from; i < prompts.asked().size(); ++i)
            if (!prompts.asked()[i].text.empty()) texts.push_back(prompts.asked()[i].text);
        return texts;
    };
    // The set open, edited, with `killedAfter` a save of it killed after that step.
    const auto edited = [&](int killedAfter) {
        RestoreFolder(oldFiles);
        SetOfFiles::ForgetSaves();
        {
            FaultyFileSystem opening;
            stick(opening);
            ASSERT_TRUE(ReadDatFile(path));
        }
        Redo(edit);
        if (killedAfter == 0) return;
        FaultyFileSystem faults;
        stick(faults);
        faults.DieAfter(killedAfter);
        Answering(Answer::Ok, [] { return WriteDatFile(); });
    };
    // Once the stick is back: the next File > Open asks nothing and reads
    // one whole set, the new one or not, and nothing stands beside it.
    const auto opensWhole = [&](bool isNew) {
        FaultyFileSystem back;
        stick(back);
        back.Renumber(dir.path(), 1000);
        NewRadioData();
        const std::size_t asked = prompts.asked().size();
        ASSERT_TRUE(ReadDatFile(path));
        EXPECT_EQ(saidSince(asked), std::vector<std::string>{});
        EXPECT_EQ(CurData.FunSet.DTMF.DTMFSelfID.raw(), isNew ? "999" : "123");
        EXPECT_EQ(UFreList[0].CHName.value() == "NEWNAME", isNew);
        for (const auto& [name, bytes] : Folder()) EXPECT_FALSE(IsSaveTraceName(name)) << name;
        EXPECT_TRUE(RecordsIn(state.path()).empty());
    };
    struct Row {
        const char* what;
        int killedAfter;  // 0: the save itself meets the stick pulled out
        bool isNew;       // what a killed save left, once finished
    };
    const Row rows[] = {
        {"a save", 0, false},
        {"the load that finishes a save killed with set.fre in", freIn, false},
        {"the load that finishes a save killed once committed", committed, true},
    };
    for (const Row& row : rows) {
        for (const int error : {ENOTCONN, EIO}) {
            for (int n = 1;; ++n) {
                SCOPED_TRACE(std::string(row.what) + ", the stick pulled out at step " + std::to_string(n) +
                             (error == EIO ? " (EIO)" : " (ENOTCONN)"));
                edited(row.killedAfter);
                bool done = false, out = false, replaced = false;
                const std::size_t asked = prompts.asked().size();
                {
                    FaultyFileSystem faults;
                    stick(faults);
                    faults.PullOut(dir.path(), n, error);
                    done = row.killedAfter ? Answering(Answer::No, [&] { return ReadDatFile(path); })
                                           : Answering(Answer::Ok, [] { return WriteDatFile(); });
                    out = faults.Out();
                    replaced = replacedBefore(faults.log, n);
                    faults.Heal();
                }
                // A save that replaced a file of the set and did not say it
                // saved keeps the record that finishes it.
                if (replaced && !done && !row.killedAfter) EXPECT_FALSE(RecordsIn(state.path()).empty());
                for (const std::string& text : saidSince(asked)) {
                    if (replaced) EXPECT_EQ(text.find("othing was changed"), std::string::npos) << text;
                    if (done && !row.killedAfter) EXPECT_TRUE(text.starts_with("The set was saved.")) << text;
                    // A save that failed says what could not be reached, and why.
                    if (!done && !row.killedAfter) EXPECT_NE(text.find(std::strerror(error)), std::string::npos) << text;
                }
                opensWhole(row.killedAfter ? row.isNew : done);
                if (!out) break;
            }
        }
    }
}

TEST_F(DataFileSets, AReadOnlyFolderAFullDiskOrAFileSizeLimitChangeNothing) {
    BuildConfiguration();
    const std::string path = Save("set.dat");
    const auto oldFiles = Folder();
    AddChannel(30, "146.0000");
    const Snapshot before = Take();
    {
        FaultyFileSystem faults;
        faults.ReadOnlyFolder(dir.path());
        prompts.expect("file error.\n" + dir.file("set.fre") + ": Read-only file system", Buttons::Ok, Answer::Ok);
        EXPECT_FALSE(WriteDatFile());
        faults.Heal();
        faults.DiskFull(1000);
        prompts.expect("file error.\n" + dir.file("set.dat") + ": No space left on device", Buttons::Ok, Answer::Ok);
        EXPECT_FALSE(WriteDatFile());
    }
    ExpectUnchanged(before, "refused saves");
    EXPECT_EQ(Folder(), oldFiles);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 8000;  // below the data file's 13,111 bytes
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    prompts.expect("file error.\n" + dir.file("set.dat") + ": File too large", Buttons::Ok, Answer::Ok);
    const bool written = WriteDatFile();
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    ExpectUnchanged(before, "file-size limit");
    EXPECT_EQ(Folder(), oldFiles);
}

TEST_F(DataFileSets, LongestNamesAndLinksSaveAndLoad) {
    BuildConfiguration();
    for (const std::size_t length : {248u, 255u}) {
        const std::string name = std::string(length - 4, 'n') + ".dat";
        const std::string path = Save(name);
        ASSERT_EQ(dir.read(name).size(), 13111u) << length;
        EXPECT_TRUE(ReadDatFile(path)) << length;
        std::filesystem::remove(path);
        std::filesystem::remove(dir.file(std::string(length - 4, 'n') + ".fre"));
    }

    // Saving through a link writes the file it points to and keeps the link.
    dir.write("real/radio.dat", "old");
    std::filesystem::create_symlink("real/radio.dat", dir.file("link.dat"));
    const std::string link = Save("link.dat");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(dir.read("real/radio.dat").size(), 13111u);
    EXPECT_TRUE(ReadDatFile(link));
    EXPECT_TRUE(IsDataSame());
}

// A save killed at any step, its folder then renamed: the user's record
// knows the folder by which folder it is, not only by its path, so the load
// at the new path carries it out there, reads one whole set without a
// question and leaves nothing beside it.
TEST_F(DataFileSets, ASaveKilledAtAnyStepIsPutRightByALoadInTheFolderItWasMovedTo) {
    ThreeFileSaves();
    BuildConfiguration();
    namespace fs = std::filesystem;
    fs::create_directories(dir.file("set"));
    DataFileName = dir.file("set/cfg.dat");
    ASSERT_TRUE(WriteDatFile());
    std::map<std::string, std::string> oldFiles;
    for (const char* name : {"cfg.dat", "cfg.fre", "cfg.ted"}) oldFiles[name] = dir.read(std::string("set/") + name);
    AddChannel(30, "146.0000");
    CurData.FunSet.DTMF.DTMFSelfID = "999";
    testByte = 0x22;
    const RadioData newData = CurData;
    const auto newChannels = ChannelNumbers();

    for (int n = 0;; ++n) {
        SCOPED_TRACE("killed after step " + std::to_string(n));
        fs::remove_all(dir.file("set"));
        fs::remove_all(dir.file("moved"));
        for (const auto& [name, bytes] : oldFiles) dir.write("set/" + name, bytes);
        DataFileName = dir.file("set/cfg.dat");
        CurData = newData;
        const int steps = SaveDyingAfter(n);
        fs::rename(dir.file("set"), dir.file("moved"));
        ASSERT_TRUE(ReadDatFile(dir.file("moved/cfg.dat")));
        const bool isNew = ChannelNumbers() == newChannels;
        EXPECT_EQ(CurData.FunSet.DTMF.DTMFSelfID.raw(), isNew ? "999" : "123");
        EXPECT_EQ(loadedTestByte, isNew ? 0x22 : 0x11);
        for (const auto& e : fs::directory_iterator(dir.file("moved")))
            EXPECT_FALSE(IsSaveTraceName(e.path().filename().string())) << e.path();
        if (steps <= n) break;  // this save was never cut short
    }
}

// A save cut short while it renamed its files, the user's record of it left
// in a state folder he no longer uses: nothing of his says which files hold
// what. File > Open tells him so and asks one question, titled as one. No
// opens nothing and changes nothing; Yes reads the files as they stand,
// mixed, and changes none of them; File > Save then writes the set whole
// without a question, the next File > Open asks nothing, and what that save
// left beside the set that may be the only copy of a file stays.
TEST_F(DataFileSets, ASetCutShortThatNoRecordOfHisFinishesOpensAsItStandsAtHisWordAndSavesWhole) {
    BuildConfiguration();
    const std::string path = Save("set.dat");
    {
        const ScopedStateHome then;
        // The new set differs in its record and in its first channel.
        const int freIn = EditBothFiles().freIn;
        ASSERT_GT(freIn, 0);
        SaveDyingAfter(freIn);
    }
    const auto cut = Folder();
    ASSERT_EQ(Traces(platform::traces::Kind::Marker).size(), 2u);
    const std::string told = NoRecordOfTheSave(StateFolder());

    NewRadioData();
    DataFileName = dir.file("current.dat");
    IsNewFile = -1;
    const Snapshot before = Take();
    EXPECT_FALSE(OpenAnswering(told, Answer::No));
    ExpectUnchanged(before, "No");
    EXPECT_EQ(ChangedSince(cut), std::vector<std::string>{});

    ASSERT_TRUE(OpenAnswering(told, Answer::Yes));
    EXPECT_EQ(DataFileName, path);
    EXPECT_EQ(CurData.FunSet.DTMF.DTMFSelfID.raw(), "123") << "the old data file";
    EXPECT_EQ(UFreList[0].CHName.value(), "NEWNAME") << "the new channel file";
    EXPECT_EQ(ChangedSince(cut), std::vector<std::string>{});

    ExpectSavedWhole(path);
    // The old files' second names and the new data file nobody put in.
    for (const auto kind : {platform::traces::Kind::Backup, platform::traces::Kind::Temp}) {
        const auto left = Traces(kind);
        EXPECT_FALSE(left.empty());
        for (const auto& [name, bytes] : left) EXPECT_EQ(cut.at(name), bytes) << name;
    }
}

// The user's record of a save cut short while it renamed its files cannot
// put back the old channel file: its second name was removed, or another
// file holding the same bytes stands there (a copy is never the file the
// save kept, whatever it holds). File > Open says what stands and asks as
// above; the record keeps no save from the set, nor from another set of the
// folder; Yes reads the set as it stands, and File > Save writes it whole,
// after which no record of that save and no question remain. The copies
// stay: nothing of the user's says they are the save's.
TEST_F(DataFileSets, ARecordOfHisThatCannotFinishItsSaveIsToldAndKeepsNoSaveFromTheSet) {
    const ScopedStateHome state;
    BuildConfiguration();
    const std::string path = Save("set.dat");
    const auto oldFiles = Folder();
    const EditOfBoth edit = EditBothFiles();
    ASSERT_GT(edit.freIn, 0);
    const std::string me = platform::traces::UserName(::geteuid());
    for (const bool copied : {true, false}) {
        SCOPED_TRACE(copied ? "its backups replaced by copies" : "its backups removed");
        RestoreFolder(oldFiles);
        Redo(edit);
        DataFileName = path;
        SaveDyingAfter(edit.freIn);
        const auto backups = Traces(platform::traces::Kind::Backup);
        ASSERT_EQ(backups.size(), 2u);
        // A copy is made while the file it copies still stands, as anyone's
        // would be: it is another file, not one that took its number after.
        for (const auto& [name, bytes] : backups) {
            if (copied) std::filesystem::rename(dir.write("copy", bytes), dir.file(name));
            else std::filesystem::remove(dir.file(name));
        }
        ASSERT_EQ(RecordsIn(state.path()).size(), 1u);
        const std::string told = "A save of set.fre and set.dat was cut short" +
                                 WrittenBy(state.path() + "/kq314/" + RecordsIn(state.path()).begin()->first) +
                                 ", and " + me + "'s record of it cannot finish it: set.fre holds that save's new "
                                 "contents; set.dat holds its old contents; the old contents of set.fre are missing. "
                                 "Nothing was changed.";

        // Another set of the folder saves and loads without a word of it.
        const std::string other = Save("other.dat");
        EXPECT_TRUE(ReadDatFile(other));
        const auto cut = Folder();
        const Snapshot before = Take();
        EXPECT_FALSE(OpenAnswering(told, Answer::No));
        ExpectUnchanged(before, "No");
        EXPECT_EQ(ChangedSince(cut), std::vector<std::string>{});
        EXPECT_EQ(RecordsIn(state.path()).size(), 1u);

        ASSERT_TRUE(OpenAnswering(told, Answer::Yes));
        EXPECT_EQ(CurData.FunSet.DTMF.DTMFSelfID.raw(), "123");
        EXPECT_EQ(UFreList[0].CHName.value(), "NEWNAME");
        EXPECT_EQ(ChangedSince(cut), std::vector<std::string>{});

        EXPECT_TRUE(WriteDatFile());
        const RadioData saved = CurData;
        for (int load = 0; load < 2; ++load) {
            NewRadioData();
            EXPECT_TRUE(ReadDatFile(path));
            EXPECT_TRUE(CurData == saved);
        }
        EXPECT_TRUE(RecordsIn(state.path()).empty());
        EXPECT_EQ(Traces(platform::traces::Kind::Backup), copied ? backups : decltype(backups){});
        EXPECT_TRUE(Traces(platform::traces::Kind::Marker).empty());
    }
}

// File > Save asks nothing, whatever a save cut short left beside the set:
// the user's own markers that no save holds (empty, or telling of a save
// whose record is in a state folder he no longer uses) are replaced, before
// the set's files changed or after. A marker of another user's keeps File >
// Open from nothing (only the user's own saves change his files: it says so
// in a line each), but refuses a save of the set while it stands, offering
// Save As, which writes a copy elsewhere.
TEST_F(DataFileSets, FileSaveAsksNothingWhateverStandsBesideTheSet) {
    BuildConfiguration();
    const std::string path = Save("set.dat");
    const auto oldFiles = Folder();
    CurData.FunSet.DTMF.DTMFSelfID = "999";
    const RadioData newData = CurData;
    // The steps of a save after which its markers stand empty, stand telling
    // of it, and its new channel file is in.
    int markersMade = 0, freIn = 0;
    {
        const ScopedStateHome then;
        freIn = RenameStepOf("set.fre");
        markersMade = StepOf(OpensAMarker);
    }
    ASSERT_GT(markersMade, 0);
    ASSERT_GT(freIn, markersMade);
    const std::string me = platform::traces::UserName(::geteuid());
    const std::string theirs = platform::traces::UserName(::geteuid() + 1);
    struct Case {
        const char* what;
        int dieAfter;
        bool foreign = false;
    };
    const Case cases[] = {
        {"his empty markers", markersMade},
        {"his markers of a save cut short before it changed a file", freIn - 1},
        {"his markers of a save cut short with its new channel file in", freIn},
        {"another user's markers", freIn - 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestoreFolder(oldFiles);
        // Opened before the save is cut short: File > Save goes over what the
        // load read.
        ForgetOpenSet();
        ASSERT_TRUE(ReadDatFile(path));
        CurData = newData;
        {
            const ScopedStateHome then;
            SaveDyingAfter(c.dieAfter);
        }
        const bool changed = c.dieAfter >= freIn;
        FaultyFileSystem seam;
        if (c.foreign)
            for (const char* file : {"set.dat", "set.fre"}) seam.ForeignOwner(platform::traces::MarkerOf(dir.file(file)));
        if (!c.foreign) {
            // A set changed since it was opened goes only by Save As.
            EXPECT_TRUE(WriteDatFile(changed ? SaveTarget::ChosenName : SaveTarget::OpenSet));
            EXPECT_TRUE(Traces(platform::traces::Kind::Marker).empty());
            NewRadioData();
            EXPECT_TRUE(ReadDatFile(path));
            EXPECT_TRUE(CurData == newData);
            continue;
        }
        const auto cut = Folder();
        for (const char* file : {"set.dat", "set.fre"})
            prompts.expect(path + ": " + LeftAlone(file, theirs, me), Buttons::Ok, Answer::Ok);
        EXPECT_TRUE(ReadDatFile(path));
        CurData = newData;
        const std::string refused = "file error.\n" + platform::traces::MarkerOf(path) + ": A file of " + theirs +
                                    "'s stands where the save marker of set.dat goes; nothing was changed, and Save "
                                    "As to another name writes a copy that is " + me + "'s own";
        for (const SaveTarget target : {SaveTarget::OpenSet, SaveTarget::ChosenName}) {
            prompts.expect(refused, Buttons::Ok, Answer::Ok);
            EXPECT_FALSE(WriteDatFile(target));
        }
        EXPECT_EQ(ChangedSince(cut), std::vector<std::string>{});
        Save("copy.dat");
        EXPECT_TRUE(ReadDatFile(dir.file("copy.dat")));
        EXPECT_TRUE(CurData == newData);
    }
}

TEST_F(DataFileSets, TheSetStandsBesideTheFileItsNameResolvesTo) {
    ThreeFileSaves();
    BuildConfiguration();
    namespace fs = std::filesystem;
    dir.write("real/cfg.dat", "");
    fs::create_directories(dir.file("link"));
    fs::create_symlink("../real/cfg.dat", dir.file("link/mine.dat"));
    fs::create_directories(dir.file("rel"));
    const fs::path workingFolder = fs::current_path();
    fs::current_path(dir.path());
    struct Case { const char* what; std::string name; const char* folder; const char* stem; };
    const Case cases[] = {
        {"through a link whose target has another name", dir.file("link/mine.dat"), "real", "cfg"},
        {"by a path relative to the working folder", "rel/cfg.dat", "rel", "cfg"},
    };
    for (const Case& c : cases) {
        DataFileName = c.name;
        EXPECT_TRUE(WriteDatFile()) << c.what;
        EXPECT_EQ(DataFileName, c.name) << c.what;
        const std::string stem = std::string(c.folder) + "/" + c.stem;
        EXPECT_EQ(dir.read(stem + ".dat").size(), 13111u) << c.what;
        EXPECT_EQ(dir.read(stem + ".fre").size(), 4u * 89u) << c.what;
        EXPECT_EQ(dir.read(stem + ".ted").size(), 48u) << c.what;
        const RadioData saved = CurData;
        NewRadioData();
        EXPECT_TRUE(ReadDatFile(c.name)) << c.what;
        EXPECT_TRUE(CurData == saved) << c.what;
        EXPECT_EQ(ChannelNumbers(), (std::vector<int16_t>{7, 2, 12, 1})) << c.what;
    }
    fs::current_path(workingFolder);
    EXPECT_TRUE(fs::is_symlink(dir.file("link/mine.dat")));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.file("link")), fs::directory_iterator()), 1)
        << "nothing beside the link";
}

TEST_F(DataFileSets, AReadOnlyFileOfTheSetIsNotReplaced) {
    BuildConfiguration();
    Save("set.dat");
    AddChannel(30, "146.0000");
    const auto oldFiles = Folder();
    for (const char* name : {"set.dat", "set.fre"}) {
        ASSERT_EQ(::chmod(dir.file(name).c_str(), 0444), 0);
        const Snapshot before = Take();
        prompts.expect("file error.\n" + dir.file(name) + ": Permission denied", Buttons::Ok, Answer::Ok);
        EXPECT_FALSE(WriteDatFile(SaveTarget::ChosenName)) << name;
        ExpectUnchanged(before, name);
        EXPECT_EQ(Folder(), oldFiles) << name;
        ASSERT_EQ(::chmod(dir.file(name).c_str(), 0644), 0);
    }
}

TEST_F(DataFileSets, AFifoInTheSetIsRefusedWithoutWaiting) {
    BuildConfiguration();
    Save("set.dat");
    struct Case { const char* fifo; const char* dataFile; };
    for (const Case& c : {Case{"fifo.dat", "fifo.dat"}, Case{"set.fre", "set.dat"}}) {
        std::filesystem::remove(dir.file(c.fifo));
        FifoWatchdog watchdog({dir.file(c.fifo)});
        const std::string refused = "file error.\n" + dir.file(c.fifo) + ": Not a regular file";
        DataFileName = dir.file(c.dataFile);
        const Snapshot before = Take();
        prompts.expect(refused, Buttons::Ok, Answer::Ok);
        EXPECT_FALSE(ReadDatFile()) << c.fifo;
        prompts.expect(refused, Buttons::Ok, Answer::Ok);
        EXPECT_FALSE(WriteDatFile(SaveTarget::ChosenName)) << c.fifo;
        // The set saved as set.dat is the one open: a save of it says that
        // the pipe took the channel file's name since.
        if (c.dataFile == std::string("set.dat")) {
            prompts.expect("file error.\n" + dir.file(c.fifo) +
                               ": A named pipe has taken this name since the set was opened, and the set is not "
                               "saved over it; nothing was changed, and Save As can write the set elsewhere",
                           Buttons::Ok, Answer::Ok);
            EXPECT_FALSE(WriteDatFile()) << c.fifo;
        }
        ExpectUnchanged(before, c.fifo);
        EXPECT_FALSE(watchdog.fired()) << c.fifo;
    }
}

TEST_F(DataFileSets, HugeFilesCostNoMoreThanTheirRecordsAndUnreadableOnesAreRefused) {
    BuildConfiguration();
    const std::string path = Save("set.dat");
    const RadioData saved = CurData;
    // Sparse files: three gigabytes that take no room.
    const auto huge = [&](const std::string& name, const std::string& from) {
        std::filesystem::copy_file(from, dir.file(name));
        std::filesystem::resize_file(dir.file(name), 3ull << 30);
        return dir.file(name);
    };
    const std::string hugeDat = huge("hugedat.dat", path);
    std::filesystem::copy_file(dir.file("set.fre"), dir.file("hugedat.fre"));
    const std::string hugeFre = dir.file("hugefre.dat");
    std::filesystem::copy_file(path, hugeFre);
    huge("hugefre.fre", dir.file("set.fre"));
    // Only their records are read.
    for (const std::string& name : {hugeDat, hugeFre}) {
        NewRadioData();
        EXPECT_TRUE(ReadDatFile(name)) << name;
        EXPECT_TRUE(CurData == saved) << name;
    }

    // Without a version text, the length says what a file is; a huge one is
    // none of ours.
    const std::string unknown = dir.file("unknown.dat");
    std::filesystem::copy_file(dir.file("set.fre"), dir.file("unknown.fre"));
    {
        std::ofstream(unknown, std::ios::binary) << "V1";
    }
    std::filesystem::resize_file(unknown, 3ull << 30);
    const Snapshot before = Take();
    prompts.expect("The file is no data file of this program.", Buttons::Ok, Answer::Ok);
    EXPECT_FALSE(ReadDatFile(unknown));
    {
        FaultyFileSystem faults;
        faults.FailReads("set.fre");
        prompts.expect("file error.\n" + dir.file("set.fre") + ": Input/output error", Buttons::Ok, Answer::Ok);
        EXPECT_FALSE(ReadDatFile(path));
        faults.FailReads("set.dat", 0, true);
        prompts.expect("file error.\n" + path + ": Not enough memory", Buttons::Ok, Answer::Ok);
        EXPECT_FALSE(ReadDatFile(path));
    }
    ExpectUnchanged(before, "refused loads");
}

TEST_F(DataFileSets, LongerFilesKeepWhatFollowsTheirRecords) {
    ThreeFileSaves();
    BuildConfiguration();
    // Left over from a longer list and from other programs: five bytes past
    // the record, 40 channel records, 28 bytes past the test record.
    Save("long.dat");
    const std::string datTail = "tail!", tedTail(28, 't');
    std::string fre;
    for (int16_t no = 1; no <= 40; ++no) fre += FreRecord(no, "014500000");
    dir.write("long.dat", dir.read("long.dat") + datTail);
    dir.write("long.fre", fre);
    dir.write("long.ted", dir.read("long.ted") + tedTail);

    CurData.FunSet.DTMF.DTMFSelfID = "999";
    testByte = 0x22;
    const RadioData saved = CurData;
    ASSERT_TRUE(WriteDatFile(SaveTarget::ChosenName));
    EXPECT_EQ(dir.read("long.dat").size(), 13116u);
    EXPECT_EQ(dir.read("long.dat").substr(13111), datTail);
    EXPECT_EQ(dir.read("long.fre").size(), 40u * 89u);
    EXPECT_EQ(dir.read("long.fre").substr(4 * 89), fre.substr(4 * 89)) << "records 5 to 40 as they were";
    EXPECT_EQ(dir.read("long.ted"), std::string(48, '\x22') + tedTail);

    // The files load back as they were saved, and save to the same bytes.
    const std::map<std::string, std::string> files = Folder();
    NewRadioData();
    ASSERT_TRUE(ReadDatFile(dir.file("long.dat")));
    EXPECT_TRUE(CurData == saved);
    EXPECT_EQ(loadedTestByte, 0x22);
    ASSERT_TRUE(WriteDatFile());
    EXPECT_EQ(Folder(), files);
}

// A set whose channel file is a link into another folder, its save killed
// at any step: the user's record names the file the link leads to, so the
// load carries the save out in both folders, the set reads whole without a
// question, and saves again through the link.
TEST_F(DataFileSets, ASetWhoseChannelFileLinksIntoAnotherFolderIsWholeAfterAKillAtAnyStep) {
    namespace fs = std::filesystem;
    BuildConfiguration();
    // cfg.dat in one folder; its channel file a link into another.
    fs::create_directories(dir.file("data"));
    fs::create_directories(dir.file("channels"));
    DataFileName = dir.file("data/cfg.dat");
    ASSERT_TRUE(WriteDatFile());
    fs::rename(dir.file("data/cfg.fre"), dir.file("channels/list.fre"));
    fs::create_symlink("../channels/list.fre", dir.file("data/cfg.fre"));
    const std::string oldDat = dir.read("data/cfg.dat"), oldFre = dir.read("channels/list.fre");
    const RadioData oldData = CurData;
    const auto oldList = UFreList;
    // The new set differs in both files: its record, and its first channel.
    AddChannel(30, "146.0000");
    CurData.FunSet.DTMF.DTMFSelfID = "999";
    UFreList[0].CHName = "NEWNAME";
    const RadioData newData = CurData;
    const auto newList = UFreList;

    for (int n = 0;; ++n) {
        SCOPED_TRACE("killed after step " + std::to_string(n));
        dir.write("data/cfg.dat", oldDat);
        dir.write("channels/list.fre", oldFre);
        for (const char* folder : {"data", "channels"})
            for (const auto& e : fs::directory_iterator(dir.file(folder)))
                if (IsSaveTraceName(e.path().filename().string())) fs::remove(e.path());
        CurData = newData;
        UFreList = newList;
        const int steps = SaveDyingAfter(n);
        // The load puts right both folders before it reads.
        ASSERT_TRUE(ReadDatFile(dir.file("data/cfg.dat")));
        const bool isNew = CurData.FunSet.DTMF.DTMFSelfID.raw() == "999";
        EXPECT_TRUE(CurData == (isNew ? newData : oldData));
        const auto& list = isNew ? newList : oldList;
        EXPECT_TRUE(std::equal(list.begin(), list.begin() + CurData.CHCount, UFreList.begin()))
            << "its first channel is named " << UFreList[0].CHName.raw();
        // And the set saves again.
        CurData = newData;
        UFreList = newList;
        EXPECT_TRUE(WriteDatFile());
        EXPECT_TRUE(fs::is_symlink(dir.file("data/cfg.fre")));
        if (steps <= n) break;  // this save was never cut short
    }
}

// A link another user put at a name of the set, or at a folder on its path,
// in a folder he may write (even his own), could make a save replace any
// file of the user's: it is followed only when it belongs to the user or to
// the superuser.
TEST_F(DataFileSets, ALinkAnotherUserPutAtANameOfTheSetIsNotFollowed) {
    namespace fs = std::filesystem;
    BuildConfiguration();
    DataFileName = dir.file("real/cfg.dat");
    fs::create_directories(dir.file("real"));
    ASSERT_TRUE(WriteDatFile());
    dir.write("private/notes.txt", "keep me");
    dir.write("theirs/cfg.dat", dir.read("real/cfg.dat"));
    fs::create_directories(dir.file("team"));
    struct Case {
        const char* what;
        const char* link;  // the link's name, beside the data file the user names
        const char* to;
        const char* named;  // the data file the user names
        const char* foreign = nullptr;  // what belongs to the other user: the link where none is given
    };
    const Case cases[] = {
        {"the data file", "set.dat", "real/cfg.dat", "set.dat"},
        {"a missing channel file", "real/cfg.fre", "../private/notes.txt", "real/cfg.dat"},
        // His own folder's, though the set is the user's.
        {"a channel file in the link's owner's folder", "theirs/cfg.fre", "../private/notes.txt", "theirs/cfg.dat",
         "theirs"},
        // Swapped in for the folder the user keeps his set in.
        {"a folder on the path", "team/radio", "../private", "team/radio/cfg.dat"},
    };
    for (const Case& c : cases) {
        fs::remove(dir.file(c.link));
        fs::create_symlink(c.to, dir.file(c.link));
        const auto before = Folder();
        const FolderContents real = Contents(dir.file("real"));
        const FolderContents kept = Contents(dir.file("private"));
        FaultyFileSystem seam;
        seam.ForeignOwner(c.foreign ? c.foreign : c.link);
        const std::string refused = "file error.\n" + dir.file(c.link) + ": This name is a symbolic link of " +
                                    platform::traces::UserName(::geteuid() + 1) +
                                    "'s, and a link another user made is not followed";
        DataFileName = dir.file(c.named);
        prompts.expect(refused, Buttons::Ok, Answer::Ok);
        EXPECT_FALSE(WriteDatFile()) << c.what;
        prompts.expect(refused, Buttons::Ok, Answer::Ok);
        EXPECT_FALSE(ReadDatFile(dir.file(c.named))) << c.what;
        EXPECT_EQ(Folder(), before) << c.what;
        EXPECT_EQ(Contents(dir.file("real")), real) << c.what;
        EXPECT_EQ(Contents(dir.file("private")), kept) << c.what;
        fs::remove(dir.file(c.link));
    }
    // The user's own links are followed, at the file's name and on its path.
    fs::create_symlink("real/cfg.dat", dir.file("mine.dat"));
    fs::create_symlink("../real", dir.file("team/mine"));
    for (const char* named : {"mine.dat", "team/mine/cfg.dat"}) {
        DataFileName = dir.file(named);
        EXPECT_TRUE(WriteDatFile()) << named;
        EXPECT_TRUE(ReadDatFile(dir.file(named))) << named;
    }
}

namespace {

// A load reads each file of the set once, and what it remembers of the set
// is what it read; a save reads each file it replaces once to check it (and
// of a longer file only what lies past its record, to keep it).
TEST_F(DataFileSets, ALoadReadsEachFileOnceAndASaveChecksEachOnce) {
    BuildConfiguration();
    const std::string path = Save("set.dat");
    std::string tail(1000, 't');
    std::ofstream(dir.file("set.fre"), std::ios::binary | std::ios::app) << tail;
    const auto size = [&](const char* name) { return std::filesystem::file_size(dir.file(name)); };
    const std::size_t records = std::filesystem::file_size(dir.file("set.fre")) - tail.size();
    {
        FaultyFileSystem counting;
        ASSERT_TRUE(ReadDatFile(path));
        EXPECT_EQ(counting.BytesReadOf(dir.file("set.dat")), size("set.dat"));
        EXPECT_EQ(counting.BytesReadOf(dir.file("set.fre")), records);
    }
    AddChannel(30, "146.0000");
    for (const char* round : {"over what the load read", "over what the last save wrote"}) {
        SCOPED_TRACE(round);
        const auto dat = size("set.dat"), fre = size("set.fre");
        // What lies past the channels written is read again to be kept.
        const std::size_t kept = fre - static_cast<std::size_t>(CurData.CHCount) * UFreData::kPackedSize;
        FaultyFileSystem counting;
        ASSERT_TRUE(WriteDatFile());
        EXPECT_EQ(counting.BytesReadOf(dir.file("set.dat")), dat);
        EXPECT_EQ(counting.BytesReadOf(dir.file("set.fre")), fre + kept);
        // Nor is an old file read again under its second name once the
        // set is in place.
        EXPECT_EQ(counting.ReadsOf(".bak"), 0);
        AddChannel(31, "146.5000");
    }
}

// A first save of a new set is killed once both its files went in, before
// it ended; the user's record of it stays in the state folder that run used.
// Runs with another state folder open the set and save it again, which
// clears what that save left beside it. Copies of everything that save left
// beside the set, taken while it stood, are put back. A run with the first
// state folder meets the old record: it removes and replaces no file of the
// set, whatever the copies hold, leaves the copies (no save of his made
// them), and the record goes.
TEST_F(DataFileSets, AStaleRecordRemovesNoFileOfTheSetWhateverCopiesArePutBackBesideIt) {
    const ScopedStateHome first;
    BuildConfiguration();
    DataFileName = dir.file("set.dat");
    const int bothIn = std::max(RenameStepOf("set.dat"), RenameStepOf("set.fre"));
    ASSERT_GT(bothIn, 0);
    SaveDyingAfter(bothIn);
    const auto cut = Folder();
    ASSERT_TRUE(cut.contains("set.dat") && cut.contains("set.fre"));
    RadioData saved;
    {
        const ScopedStateHome second;
        NewRadioData();
        ASSERT_TRUE(Answering(Answer::Yes, [&] { return ReadDatFile(dir.file("set.dat")); }));
        saved = CurData;
        ASSERT_TRUE(Answering(Answer::Ok, [] { return WriteDatFile(); }));
    }
    for (const auto& [name, bytes] : cut)
        if (name.starts_with(".kq-")) {
            std::filesystem::remove(dir.file(name));
            dir.write(name, bytes);
        }
    const auto before = Folder();
    const auto dat = FileAt("set.dat"), fre = FileAt("set.fre");

    NewRadioData();
    const std::size_t asked = prompts.asked().size();
    EXPECT_TRUE(Answering(Answer::Yes, [&] { return ReadDatFile(dir.file("set.dat")); }));
    EXPECT_EQ(ChangedSince(before), std::vector<std::string>{});
    EXPECT_EQ(FileAt("set.dat"), dat);
    EXPECT_EQ(FileAt("set.fre"), fre);
    EXPECT_TRUE(CurData == saved);
    EXPECT_TRUE(std::filesystem::is_empty(first.path() + "/kq314"));
    // His copies of its markers tell of a save that no record of his finishes.
    ASSERT_GT(prompts.asked().size(), asked);
    EXPECT_EQ(prompts.asked()[asked].title, "Open the set as it stands?");
}

// Beside his set stand a journal of an earlier version and its markers,
// saying a save of the set was cut short with its new channel file in and
// the old one kept at a backup's name. The journal and the backup are second
// names of files of his that another user may write (shr.dat, shr.fre), the
// backup holding what that user chose. File > Open asks; at No and at Yes
// alike no file of the set changes or gains a name. File > Save then writes
// the set anew, no name of a shared file, and leaves the shared files as
// they were.
TEST_F(DataFileSets, FilesOfHisLinkedAtTraceNamesBesideTheSetNeverGoIntoIt) {
    using namespace earlier_journals;
    BuildConfiguration();
    const std::string path = Save("set.dat");
    const RadioData saved = CurData;
    const std::string dat = dir.read("set.dat"), fre = dir.read("set.fre");
    const std::string journal = ".kq-1-3.jnl", backup = ".kq-1-2.bak";
    // The journal names the shared file as the channel file the save kept.
    struct stat shr {};
    ASSERT_EQ(::stat(dir.write("shr.fre", "his channels").c_str(), &shr), 0);
    const std::string kept = std::to_string(shr.st_dev) + ":" + std::to_string(shr.st_ino);
    dir.write("shr.dat", JournalText({{"set.dat", ".kq-1-1.tmp", ".kq-1-4.bak", Print(dat), Print("new data")},
                                      {"set.fre", ".kq-1-5.tmp", backup, Print("his channels"), Print(fre), kept}},
                                     7, GoneWriter()));
    ASSERT_EQ(::link(dir.file("shr.dat").c_str(), dir.file(journal).c_str()), 0);
    ASSERT_EQ(::link(dir.file("shr.fre").c_str(), dir.file(backup).c_str()), 0);
    for (const char* name : {"set.dat", "set.fre"}) {
        const std::string marker = platform::traces::MarkerOf(dir.file(name));
        dir.write(platform::traces::NameOf(marker), EarlierMarker(journal, name));
    }
    const auto before = Folder();
    const auto datAt = FileAt("set.dat"), freAt = FileAt("set.fre"), shared = FileAt("shr.fre");

    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
        NewRadioData();
        const std::size_t asked = prompts.asked().size();
        EXPECT_EQ(Answering(answer, [&] { return ReadDatFile(path); }), answer == Answer::Yes);
        EXPECT_EQ(ChangedSince(before), std::vector<std::string>{});
        EXPECT_EQ(FileAt("set.dat"), datAt);
        EXPECT_EQ(FileAt("set.fre"), freAt);
        EXPECT_EQ(FileAt("shr.fre"), shared);
        ASSERT_GT(prompts.asked().size(), asked);
        EXPECT_EQ(prompts.asked()[asked].title, "Open the set as it stands?");
    }
    EXPECT_TRUE(CurData == saved);
    EXPECT_TRUE(WriteDatFile());
    EXPECT_EQ(FileAt("set.fre").second, 1u);
    EXPECT_EQ(FileAt("set.dat").second, 1u);
    EXPECT_EQ(dir.read("shr.fre"), "his channels");
    EXPECT_EQ(FileAt("shr.fre"), shared);
    EXPECT_EQ(dir.read(journal), before.at("shr.dat"));
}

// Where the user's state folder cannot hold the records of his saves (none
// he may make), his saves go on, and he is told once a run, by name, what a
// save then cut short means; "The set was saved." leads it only where the
// save went through. A save cut short while it renamed its files is met at
// the next File > Open by the question, since no record of his says what
// stands: Yes reads the set as it stands, changing no file, and his next
// save writes it whole without a question. A save killed before its markers
// told of it brings no question: its empty markers go with the next load.
TEST_F(DataFileSets, WhereNoStateCanBeKeptSavesGoOnAndOneCutShortOpensAsItStandsAtHisWord) {
    const ScopedStateHome state;
    ::setenv("XDG_STATE_HOME", "/dev/null/state", 1);
    platform::traces::ForgetSaveState();
    BuildConfiguration();
    const std::string path = dir.file("set.dat");
    DataFileName = path;
    const std::string me = platform::traces::UserName(::geteuid());
    const std::string notice = "The saves of " + me +
                               " cannot be recorded in his state folder, so a save of his cut short is not finished "
                               "on its own: the next File > Open of its set says so and asks whether to open it as it "
                               "stands.\n/dev/null/state/kq314: Not a directory";
    prompts.expect("The set was saved. " + notice, Buttons::Ok, Answer::Ok);
    EXPECT_TRUE(WriteDatFile(SaveTarget::ChosenName));
    AddChannel(30, "146.0000");
    EXPECT_TRUE(WriteDatFile()) << "said once a run";
    const auto oldSet = Folder();
    const RadioData oldData = CurData;
    const EditOfBoth edit = EditBothFiles();
    ASSERT_GT(edit.freIn, 0);

    // In the next run, a save that fails says it too, before why it failed.
    platform::traces::ForgetSaveState();
    {
        FaultyFileSystem faults;
        faults.FailStep(edit.freIn);
        prompts.expect(notice, Buttons::Ok, Answer::Ok);
        prompts.expect("file error.\n" + dir.file("set.fre") + ": Input/output error", Buttons::Ok, Answer::Ok);
        EXPECT_FALSE(WriteDatFile());
    }
    EXPECT_EQ(ChangedSince(oldSet), std::vector<std::string>{});

    // Killed before its markers told of it.
    prompts.expectAny(Answer::Ok);  // the next run's notice
    platform::traces::ForgetSaveState();
    const int markersMade = StepOf(OpensAMarker);
    ASSERT_GT(markersMade, 0);
    SaveDyingAfter(markersMade);
    ASSERT_EQ(Traces(platform::traces::Kind::Marker).size(), 2u);
    NewRadioData();
    EXPECT_TRUE(ReadDatFile(path));
    EXPECT_TRUE(CurData == oldData);
    EXPECT_TRUE(Traces(platform::traces::Kind::Marker).empty());

    // Killed with its new channel file in.
    Redo(edit);
    SaveDyingAfter(edit.freIn);
    const auto cut = Folder();
    ASSERT_TRUE(OpenAnswering(NoRecordOfTheSave("/dev/null/state/kq314"), Answer::Yes));
    EXPECT_EQ(CurData.FunSet.DTMF.DTMFSelfID.raw(), "123");
    EXPECT_EQ(UFreList[0].CHName.value(), "NEWNAME");
    EXPECT_EQ(ChangedSince(cut), std::vector<std::string>{});
    // The run after the one killed says again that its saves are not
    // recorded.
    prompts.expect("The set was saved. " + notice, Buttons::Ok, Answer::Ok);
    ExpectSavedWhole(path);
}

TEST_F(DataFileSets, AFolderAnotherProgramHoldsIsWaitedForThenRefusedWithWhy) {
    BuildConfiguration();
    const std::string path = Save("set.dat");
    AddChannel(30, "146.0000");
    const auto oldFiles = Folder();
    const Snapshot before = Take();
    platform::ScopedLockPatience briefly{std::chrono::milliseconds(50)};
    struct Case { platform::FolderLocks::Mode held; const char* loadSays; const char* saveSays; };
    const Case cases[] = {
        {platform::FolderLocks::Mode::Exclusive, "saving", "saving"},
        {platform::FolderLocks::Mode::Shared, nullptr, "reading"},
    };
    for (const Case& c : cases) {
        // As another copy of the program would hold it.
        platform::FolderLocks other;
        ASSERT_FALSE(other.Take(dir.path(), c.held, platform::LockDeadline(), dir.path()));
        const auto why = [&](const char* doing, const char* name) {
            return "file error.\n" + dir.file(name) + ": Another program is " + doing +
                   " this file; try again when it is done";
        };
        if (c.loadSays) {
            prompts.expect(why(c.loadSays, "set.dat"), Buttons::Ok, Answer::Ok);
            EXPECT_FALSE(ReadDatFile(path));
        } else {
            EXPECT_TRUE(ReadDatFile(path)) << "loads read side by side";
            CurData = before.cur;
            UFreList = before.list;
        }
        prompts.expect(why(c.saveSays, "set.dat"), Buttons::Ok, Answer::Ok);
        EXPECT_FALSE(WriteDatFile());
        EXPECT_EQ(Folder(), oldFiles);
    }
    ExpectUnchanged(before, "refused while held");
}

// ---- a save of the set that is open goes where its load went -----------

// A set in team/set, opened by a load and changed in the program, and
// whatever another user or another program did there before the save.
class OpenedSets : public DataFileSets {
protected:
    void SetUp() override {
        DataFileSets::SetUp();
        namespace fs = std::filesystem;
        for (const char* folder : {"team/set", "private/old", "elsewhere"}) fs::create_directories(dir.file(folder));
        dir.write("team/readme.txt", "readme");
        dir.write("private/old/cfg.dat", "archived");
        dir.write("private/old/cfg.fre", "archived channels");
    }
    // Saves a set there, opens it and changes it; with `withoutChannels`,
    // a set of no channels whose channel file is not there. What the
    // program remembers of the set is what the load read.
    void Open(bool withoutChannels = false) {
        BuildConfiguration();
        if (withoutChannels) CurData.CHCount = 0;
        DataFileName = dat;
        ASSERT_TRUE(WriteDatFile(SaveTarget::ChosenName));
        if (withoutChannels) std::filesystem::remove(fre);
        ForgetOpenSet();
        ASSERT_TRUE(ReadDatFile(dat));
        AddChannel(30, "146.0000");
    }
    // What the folders hold, to compare before and after a refused save.
    FolderContents Everything() const {
        FolderContents all;
        for (const char* folder : {"team", "team/set", "private/old"})
            for (const auto& [name, bytes] : Contents(dir.file(folder))) all[std::string(folder) + "/" + name] = bytes;
        return all;
    }
    // The access control list of the file at `path`, as text.
    static std::string AccessListText(const std::string& path) {
        acl_t list = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
        char* text = list ? ::acl_to_any_text(list, nullptr, ',', 0) : nullptr;
        const std::string out = text ? text : "";
        ::acl_free(text);
        ::acl_free(list);
        return out;
    }
    const std::string dat = dir.file("team/set/cfg.dat"), fre = dir.file("team/set/cfg.fre");
    const std::string afterwards =
        ", and the set is not saved over it; nothing was changed, and Save As can write the set elsewhere";
};

// Between the load and the save, whoever may rename names in team/ puts
// another file at a name of the set, takes one away, or puts another folder
// (a link of the user's own to his archive, or a folder of other
// permissions holding the very same files) at the folder's name; or a
// second copy of the program saves the set, or a file is written over in
// place (far into its record too) or given other permissions (its mode,
// group or access list), or the folder another owner, group or default list,
// each alone (a change of owner only where the tests run as the
// superuser). File > Save is then refused before anything is written,
// naming the file or folder and what changed; the data stays in the
// program, and Save As writes it elsewhere. What holds what the load read
// passes however its numbers changed: the set or its folder moved away and
// back as copies (a stick put back), or a file the user's own failed save
// put back as a copy where there are no hard links. The set's own saves go
// on: each time over what the last one wrote.
TEST_F(OpenedSets, ASaveOfTheOpenSetGoesOnlyWhereItsLoadWent) {
    namespace fs = std::filesystem;
    const auto swapIn = [&](const std::string& path, const std::string& bytes) {
        dir.write("team/swap", bytes);
        fs::rename(dir.file("team/swap"), path);
    };
    const auto writeOver = [&](const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out) << bytes;
    };
    const auto copiedBack = [&] {
        for (const std::string& path : {dat, fre}) {
            fs::copy_file(path, path + ".away");
            fs::remove(path);
            fs::copy_file(path + ".away", path);
            fs::remove(path + ".away");
        }
    };
    const auto flipByte = [&](const std::string& path, std::streamoff at) {
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekg(at);
        const char byte = static_cast<char>(file.get() ^ 1);
        file.seekp(at);
        file.put(byte);
    };
    const auto folderCopiedBack = [&](mode_t mode) {
        fs::rename(dir.file("team/set"), dir.file("team/set-away"));
        fs::create_directory(dir.file("team/set"));
        fs::permissions(dir.file("team/set"), static_cast<fs::perms>(mode));
        for (const char* name : {"cfg.dat", "cfg.fre"})
            fs::copy_file(dir.file(std::string("team/set-away/") + name), dir.file(std::string("team/set/") + name));
        for (const std::string& path : {dat, fre})
            fs::permissions(path, fs::status(dir.file("team/set-away/" + fs::path(path).filename().string())).permissions());
    };
    const mode_t folderMode = static_cast<mode_t>(fs::status(dir.file("team/set")).permissions());
    const std::string changed = "This file has changed since the set was opened";
    const std::string permissions = "This file's permissions have changed since the set was opened";
    const std::string folderPermissions = "This folder's permissions have changed since the set was opened";
    std::optional<FaultyFileSystem> faults;
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        std::string refused;    // after the file's path; "" when the save goes through
        std::string named = ""; // the file named: the data file where empty
        bool withoutChannels = false;
        bool superuser = false;  // only the superuser can bring it about: passed over for anyone else
    };
    const std::string theFolder = dir.file("team/set");
    const Case cases[] = {
        {"nothing changed", [] {}, ""},
        {"another data file in the data file's place", [&] { swapIn(dat, "someone's data"); }, changed},
        {"another file of the user's moved to the channel file's name",
         [&] { fs::rename(dir.file("team/readme.txt"), fre); }, changed, fre},
        {"a file linked at the channel file's name, where the load found none",
         [&] { fs::create_hard_link(dir.file("team/readme.txt"), fre); },
         "A file was put at this name since the set was opened", fre, true},
        {"the channel file removed", [&] { fs::remove(fre); }, "This file was removed since the set was opened",
         fre},
        {"a link of the user's own to another folder at the folder's name",
         [&] {
             fs::rename(dir.file("team/set"), dir.file("team/set-away"));
             fs::create_directory_symlink("../private/old", dir.file("team/set"));
         },
         changed, dir.file("private/old/cfg.dat")},
        {"a second copy of the program saved the set",
         [&] {
             platform::StagedFiles other;
             const std::vector<std::string> files{dat, fre};
             ASSERT_TRUE(other.Reserve(files) && other.Stage(dat, Bytes("its data")) &&
                         other.Stage(fre, Bytes("its channels")) && other.Commit());
         },
         changed},
        {"the data file written over in place", [&] { writeOver(dat, "V200 an older copy"); }, changed},
        {"a byte of the data file changed far into its record", [&] { flipByte(dat, 5000); }, changed},
        {"the channel file opened to anyone", [&] { fs::permissions(fre, fs::perms::all); }, permissions, fre},
        {"the channel file given another group, its bytes the same",
         [&] { faults.emplace().ForeignGroup("team/set/cfg.fre"); }, permissions, fre},
        {"the channel file given an access list, its bytes the same",
         [&] { faults.emplace().ListedUser("team/set/cfg.fre", 4242); }, permissions, fre},
        {"another folder holding the very same files, of other permissions, at the folder's name",
         [&] { folderCopiedBack(0700); }, folderPermissions, dir.file("team/set")},
        {"the folder given a default access list", [&] { faults.emplace().ListedUser("team/set", 4242); },
         folderPermissions, dir.file("team/set")},
        // Each part of what the load recorded of the folder counts on its
        // own: the files and the rest of the record stay as they were.
        {"the folder given another group", [&] { faults.emplace().ForeignGroupFolder(theFolder); },
         folderPermissions, theFolder},
        {"the folder given a default access list alone, its own list the same",
         [&] { faults.emplace().DefaultListedUser(theFolder, 4242); }, folderPermissions, theFolder},
        {"the folder given to another user (as the superuser only)",
         [&] { ASSERT_EQ(::chown(theFolder.c_str(), 65534, static_cast<gid_t>(-1)), 0); },
         "This folder's owner has changed since the set was opened (it is now " + platform::traces::UserName(65534) +
             "'s)",
         theFolder, false, true},
        {"the folder moved away and back as a copy", [&] { folderCopiedBack(folderMode); }, ""},
        // The seam refuses the open as the system refuses an ordinary user.
        {"the channel file made unreadable",
         [&] {
             fs::permissions(fre, fs::perms::none);
             faults.emplace().Unopenable("team/set/cfg.fre");
         },
         "This file cannot be read now to tell whether it has changed since the set was opened", fre},
        {"the set moved away and back as copies", copiedBack, ""},
        {"the user's own save failed after a rename and was undone without hard links",
         [&] {
             FaultyFileSystem seam;
             seam.NoHardLinks();
             seam.beforeStep = [&](int n) {
                 if (seam.log.back().find(": rename ") != std::string::npos && seam.log.back().ends_with("-> " + dat))
                     seam.FailStep(n);
             };
             prompts.expectAny(Answer::Ok);
             EXPECT_FALSE(WriteDatFile());
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.superuser && ::geteuid() != 0) continue;
        faults.reset();
        fs::remove_all(dir.file("team/set-away"));
        if (fs::is_symlink(dir.file("team/set"))) fs::remove(dir.file("team/set"));  // left by a case
        fs::remove_all(dir.file("team/set"));
        fs::create_directories(dir.file("team/set"));
        dir.write("team/readme.txt", "readme");
        Open(c.withoutChannels);
        c.meanwhile();
        if (c.refused.empty()) {
            EXPECT_TRUE(WriteDatFile());
            AddChannel(31, "146.5000");
            EXPECT_TRUE(WriteDatFile());
            EXPECT_FALSE(IsDataChanged());
            continue;
        }
        const FolderContents before = Everything();
        const Snapshot data = Take();
        prompts.expect("file error.\n" + (c.named.empty() ? dat : c.named) + ": " + c.refused + afterwards,
                       Buttons::Ok, Answer::Ok);
        EXPECT_FALSE(WriteDatFile());
        EXPECT_EQ(Everything(), before);
        ExpectUnchanged(data, c.what);
        // Save As writes it elsewhere, and that set saves again.
        DataFileName = dir.file("elsewhere/cfg.dat");
        EXPECT_TRUE(WriteDatFile(SaveTarget::ChosenName));
        EXPECT_TRUE(WriteDatFile());
        EXPECT_FALSE(IsDataChanged());
        EXPECT_EQ(Everything(), before);
    }
    faults.reset();

    // What a save wrote is what the next save expects: a change after it
    // refuses that one. Another user's file with the very same bytes and
    // permissions is another file all the same.
    std::filesystem::remove_all(dir.file("team/set"));
    std::filesystem::create_directories(dir.file("team/set"));
    Open();
    ASSERT_TRUE(WriteDatFile());
    writeOver(fre, "channels of another program");
    prompts.expect("file error.\n" + fre + ": " + changed + afterwards, Buttons::Ok, Answer::Ok);
    EXPECT_FALSE(WriteDatFile());
    Open();
    FaultyFileSystem seam;
    seam.ForeignOwner("/team/set/cfg.dat");
    prompts.expect("file error.\n" + dat + ": This file is " + platform::traces::UserName(::geteuid() + 1) +
                       "'s, and this program writes over only " + platform::traces::UserName(::geteuid()) +
                       "'s own files; nothing was changed, and Save As to another name writes a copy that is " +
                       platform::traces::UserName(::geteuid()) + "'s own",
                   Buttons::Ok, Answer::Ok);
    EXPECT_FALSE(WriteDatFile());
}

// Another user's file at a name of the user's set is never written over,
// replaced or removed, whoever put it there and whenever: his copies of the
// user's own files put in their place before the set was opened (the user
// sees his own channels), a file put there while the set is open, the
// user's set saved at a login as the superuser, or a companion another user
// left where a new set is saved. File > Save and Save As over it are
// refused before anything is written, naming each such file and whose it
// is; the files keep their owners, permissions and lists, and Save As to
// another name writes a copy that is the user's own.
TEST_F(OpenedSets, AnotherUsersFileAtANameOfTheSetIsNeverWrittenOver_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to give files to other users";
    namespace fs = std::filesystem;
    using platform::traces::UserName;
    constexpr uid_t kTheirs = 65534, kUser = 65533;
    struct Case {
        const char* what;
        std::optional<uid_t> sudoFor;      // whom the program acts for; nothing: a login as the superuser
        uid_t setOwner;                    // whose the set's files are
        std::vector<std::string> planted;  // his files put at these names
        bool whileOpen = false;
        const char* newSet = nullptr;      // a new set saved under this name, beside his file
    };
    const Case cases[] = {
        {"his copies of both files, anyone's to write, put in their place before the set is opened", kUser, kUser,
         {"cfg.dat", "cfg.fre"}},
        {"his copy of the data file put in its place while the set is open", kUser, kUser, {"cfg.dat"}, true},
        {"his access-listed copy of the channel file put in its place", kUser, kUser, {"cfg.fre"}},
        {"the user's set saved at a login as the superuser", std::nullopt, kUser, {}},
        {"a new set saved at a login as the superuser beside his channel file", std::nullopt, 0, {"new.fre"}, false,
         "new.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir.file("team/set"));
        fs::remove_all(dir.file("elsewhere"));
        fs::create_directories(dir.file("team/set"));
        fs::create_directories(dir.file("elsewhere"));
        for (const char* folder : {"team/set", "elsewhere"}) ASSERT_EQ(::chmod(dir.file(folder).c_str(), 0777), 0);
        // Each user keeps his state in his own.
        const ScopedStateHome state(ScopedStateHome::OwnedBy{c.sudoFor.value_or(0)});
        const ScopedSudo acting(c.sudoFor);
        const uid_t user = c.sudoFor.value_or(0);
        const auto plant = [&] {
            for (const std::string& name : c.planted) {
                const std::string at = dir.file("team/set/" + name);
                dir.write("team/his", fs::exists(at) ? dir.read("team/set/" + name) : "his channels");
                ASSERT_EQ(::chown(dir.file("team/his").c_str(), kTheirs, kTheirs), 0);
                ASSERT_EQ(::chmod(dir.file("team/his").c_str(), 0666), 0);
                if (name == "cfg.fre") {
                    acl_t acl = ::acl_from_text("user::rw-,user:65534:rw-,group::rw-,mask::rw-,other::rw-");
                    const int listed = ::acl_set_file(dir.file("team/his").c_str(), ACL_TYPE_ACCESS, acl);
                    ::acl_free(acl);
                    if (listed != 0) GTEST_SKIP() << "the file system here keeps no access control lists";
                }
                fs::rename(dir.file("team/his"), at);
            }
        };
        if (c.newSet) {
            BuildConfiguration();
            plant();
            DataFileName = dir.file(std::string("team/set/") + c.newSet);
        } else {
            Open();
            for (const std::string& path : {dat, fre}) {
                ASSERT_EQ(::chown(path.c_str(), c.setOwner, c.setOwner), 0);
                ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
            }
            if (!c.whileOpen) plant();
            ASSERT_TRUE(ReadDatFile(dat));
            AddChannel(31, "146.5000");
            if (c.whileOpen) plant();
        }
        // Each file not the user's, named with whose it is.
        std::vector<std::pair<std::string, uid_t>> others;
        for (const auto& [name, bytes] : Contents(dir.file("team/set"))) {
            struct stat st {};
            ASSERT_EQ(::stat(dir.file("team/set/" + name).c_str(), &st), 0);
            if (st.st_uid != user) others.emplace_back(name, st.st_uid);
        }
        ASSERT_FALSE(others.empty());
        const std::string named = c.newSet ? DataFileName : dat;
        std::string what = "This file is " + UserName(others.front().second) + "'s";
        if (others.size() > 1 || others.front().first != fs::path(named).filename().string()) {
            std::string whose;
            for (const auto& [name, owner] : others) whose += (whose.empty() ? "" : ", ") + name + " is " + UserName(owner) + "'s";
            what = (others.size() == 1 ? "The set holds a file of another user's (" : "The set holds files of other users (") +
                   whose + ")";
        }
        const std::string refused = "file error.\n" + named + ": " + what + ", and this program writes over only " +
                                    UserName(user) + "'s own files; nothing was changed, and Save As to another name " +
                                    "writes a copy that is " + UserName(user) + "'s own";
        const FolderContents before = Everything();
        std::map<std::string, std::string> lists;
        for (const auto& [name, bytes] : Contents(dir.file("team/set"))) lists[name] = AccessListText(dir.file("team/set/" + name));
        const Snapshot data = Take();
        if (!c.newSet) {
            prompts.expect(refused, Buttons::Ok, Answer::Ok);
            EXPECT_FALSE(WriteDatFile());
        }
        prompts.expect(refused, Buttons::Ok, Answer::Ok);
        EXPECT_FALSE(WriteDatFile(SaveTarget::ChosenName));
        EXPECT_EQ(Everything(), before);
        for (const auto& [name, list] : lists) EXPECT_EQ(AccessListText(dir.file("team/set/" + name)), list) << name;
        ExpectUnchanged(data, c.what);
        // Save As to another name writes a copy that is the user's own.
        DataFileName = dir.file("elsewhere/cfg.dat");
        EXPECT_TRUE(WriteDatFile(SaveTarget::ChosenName));
        for (const char* name : {"elsewhere/cfg.dat", "elsewhere/cfg.fre"}) {
            struct stat st {};
            ASSERT_EQ(::stat(dir.file(name).c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, user) << name;
        }
    }
}

// The user keeps a link to his archive (in his private folder) in a team
// folder a colleague may write too. The colleague renames the folder of the
// set aside and the link to the set's name, before the set is opened or
// while it is open: the load, File > Save and Save As to the same name are
// all refused, naming the link and who else may rename it, and the archive
// is left as it was. The same under sudo, for a link of the user who ran it.
TEST_F(OpenedSets, ALinkOfTheUsersOwnThatOthersMayRenameIsNotFollowed_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to give the team folder a group with a colleague in it";
    namespace fs = std::filesystem;
    constexpr uid_t kUser = 65533;
    constexpr gid_t kTeam = 65534;  // the colleague's (nobody's) group
    const group* team = ::getgrgid(kTeam);
    ASSERT_NE(team, nullptr);
    const std::string refused = "file error.\n" + dir.file("team/set") +
                                ": This name is a symbolic link in a folder that the group " + team->gr_name +
                                " may write too, and a link others may rename is not followed";
    ASSERT_EQ(::chmod(dir.file("private").c_str(), 0700), 0);
    for (const bool sudo : {false, true}) {
        SCOPED_TRACE(sudo ? "under sudo" : "as the user");
        fs::remove_all(dir.file("team"));
        fs::create_directories(dir.file("team/set"));
        Open();
        fs::create_directory_symlink("../private/old", dir.file("team/archive"));
        ASSERT_EQ(::lchown(dir.file("team/archive").c_str(), sudo ? kUser : 0, sudo ? kUser : 0), 0);
        ASSERT_EQ(::chown(dir.file("team").c_str(), 0, kTeam), 0);
        ASSERT_EQ(::chmod(dir.file("team").c_str(), 0775), 0);
        const ScopedSudo acting(sudo ? std::optional<uid_t>(kUser) : std::nullopt);
        // The colleague's renames.
        fs::rename(dir.file("team/set"), dir.file("team/set-away"));
        fs::rename(dir.file("team/archive"), dir.file("team/set"));
        const FolderContents archive = Contents(dir.file("private/old"));
        const FolderContents away = Contents(dir.file("team/set-away"));
        const Snapshot data = Take();
        prompts.expect(refused, Buttons::Ok, Answer::Ok);
        EXPECT_FALSE(WriteDatFile());
        ExpectUnchanged(data, "File > Save");
        prompts.expect(refused, Buttons::Ok, Answer::Ok);
        EXPECT_FALSE(WriteDatFile(SaveTarget::ChosenName));
        ExpectUnchanged(data, "Save As");
        prompts.expect(refused, Buttons::Ok, Answer::Ok);
        EXPECT_FALSE(ReadDatFile(dat));
        ExpectUnchanged(data, "the load");
        EXPECT_EQ(Contents(dir.file("private/old")), archive);
        EXPECT_EQ(Contents(dir.file("team/set-away")), away);
    }
}

// In a folder where another user may add names (a shared sticky folder, or
// the user's team folder, where the colleague may rename his files too),
// that user gives a file of the user's that he may write (shared with him
// by its list, or by the team's group) a second name at a name of the set,
// before Save As writes it. The file the save makes there is made as any
// new file of the user's (his umask, the group the folder gives, no list),
// and the other user cannot read it (where the tests run as the superuser,
// to be him), whether it is the channel file, the test-data file a factory
// save adds to a set, or a save under sudo. Save As over his own set shared
// by its lists, each file of one name, and File > Save of the set he opened,
// whose files his snapshot names too, keep their lists.
TEST_F(OpenedSets, AFileOfHisGivenASecondNameAtANameOfTheSetLendsItsNewFileNothing_NeedsLists) {
    namespace fs = std::filesystem;
    const bool root = ::geteuid() == 0;
    constexpr uid_t kOther = 65534, kUser = 65533;
    // Groups the other user is in, where the tests can be him: the team's,
    // and another that the user shares a document with, which no new file
    // in the team's folder gets.
    const gid_t team = root ? 4242 : ::getegid(), colleagues = root ? 4243 : ::getegid();
    const std::string shared = "user::rw-,user:65534:rw-,group::---,mask::rw-,other::---";
    const std::string doc = dir.file("team/shared.doc"), ted = dir.file("team/set/cfg.ted");
    // The names of the document and of the set the other user can read.
    std::optional<ChildProcess> other;
    if (root)
        other.emplace([&](int, ChildProcess::Parent&) -> std::string {
            const gid_t groups[] = {team, colleagues};
            if (::geteuid() != kOther && (::setgroups(2, groups) != 0 || ::setgid(kOther) != 0 || ::setuid(kOther) != 0))
                return "not the other user";
            std::string readable;
            for (const std::string& path : {doc, dat, fre, ted}) {
                const int fd = ::open(path.c_str(), O_RDONLY);
                if (fd < 0) continue;
                ::close(fd);
                readable += (readable.empty() ? "" : " ") + fs::path(path).filename().string();
            }
            return readable;
        });
    // Whose a file is, and whom its mode and list let in.
    const auto lets = [](const std::string& path) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return std::string("nothing");
        char mode[8];
        std::snprintf(mode, sizeof mode, "%o", st.st_mode & 07777);
        return std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid) + " " + mode + " " + AccessListText(path);
    };
    struct Case {
        const char* what;
        bool teamFolder = false;          // else a sticky folder anyone may add names to
        bool hisSet = false;              // his private set of cfg.dat and cfg.fre stands there first
        bool setShared = false;           // shared with the other user by its lists
        const char* linked = nullptr;     // where the document gets its second name (what stood there moved aside)
        bool factory = false;
        bool sudo = false;                // for kUser, as the superuser
        bool fileSave = false;            // File > Save of his set, opened, his snapshot naming its files
        std::vector<std::string> fresh;   // the files made as new files of his; the others keep what they let
        const char* readable = "";        // by the other user after the save
    };
    const Case cases[] = {
        {.what = "a sticky folder, at the channel file of a new set", .linked = "cfg.fre",
         .fresh = {"cfg.dat", "cfg.fre"}, .readable = "shared.doc"},
        {.what = "a sticky folder, at the test-data file a factory save adds to his set", .hisSet = true,
         .linked = "cfg.ted", .factory = true, .fresh = {"cfg.ted"}, .readable = "shared.doc"},
        {.what = "a sticky folder, at the channel file of a new set, under sudo", .linked = "cfg.fre", .sudo = true,
         .fresh = {"cfg.dat", "cfg.fre"}, .readable = "shared.doc"},
        {.what = "his team folder, at the channel file of his private set", .teamFolder = true, .hisSet = true,
         .linked = "cfg.fre", .fresh = {"cfg.fre"}, .readable = "shared.doc"},
        {.what = "Save As over his shared set", .hisSet = true, .setShared = true, .fresh = {},
         .readable = "shared.doc cfg.dat cfg.fre"},
        {.what = "File > Save of his shared set", .hisSet = true, .setShared = true, .fileSave = true, .fresh = {},
         .readable = "shared.doc cfg.dat cfg.fre"},
    };
    const Umask mask(077);
    for (const std::string& folder : {dir.path(), dir.file("team")}) ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    for (const Case& c : cases) {
        if (c.sudo && !root) continue;  // only the superuser runs under sudo
        SCOPED_TRACE(c.what);
        fs::remove_all(dir.file("team/set"));
        fs::remove_all(dir.file("team/snap"));
        fs::create_directories(dir.file("team/set"));
        const std::string folder = dir.file("team/set");
        ASSERT_EQ(::chown(folder.c_str(), ::geteuid(), c.teamFolder ? team : ::getegid()), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.teamFolder ? 02775 : 01777), 0);
        const uid_t user = c.sudo ? kUser : ::geteuid();
        const gid_t group = c.teamFolder ? team : c.sudo ? kUser : ::getegid();
        fs::remove(doc);
        dir.write("team/shared.doc", "his notes");
        ASSERT_EQ(::chown(doc.c_str(), user, c.teamFolder ? colleagues : group), 0);
        ASSERT_EQ(::chmod(doc.c_str(), 0660), 0);
        if (!c.teamFolder && !SetAccessList(doc, shared.c_str()))
            GTEST_SKIP() << "the file system here keeps no access control lists";
        std::optional<ScopedStateHome> state;
        if (c.sudo) state.emplace(ScopedStateHome::OwnedBy{kUser});
        const ScopedSudo acting(c.sudo ? std::optional<uid_t>(kUser) : std::nullopt);
        FactoryHooks().enabled = [] { return false; };
        BuildConfiguration();
        DataFileName = dat;
        if (c.hisSet) {
            ASSERT_TRUE(WriteDatFile(SaveTarget::ChosenName));
            for (const std::string& path : {dat, fre})
                if (c.setShared) ASSERT_TRUE(SetAccessList(path, shared.c_str())) << path;
        }
        if (c.fileSave) {
            fs::create_directory(dir.file("team/snap"));
            for (const char* name : {"cfg.dat", "cfg.fre"})
                fs::create_hard_link(folder + "/" + name, dir.file("team/snap/") + name);
            ForgetOpenSet();
            ASSERT_TRUE(ReadDatFile(dat));
            AddChannel(30, "146.0000");
        }
        if (c.linked) {
            const std::string at = folder + "/" + c.linked;
            if (fs::exists(at)) fs::rename(at, at + ".away");
            fs::create_hard_link(doc, at);
        }
        if (c.factory) ThreeFileSaves();
        std::map<std::string, std::string> kept;
        for (const char* name : {"cfg.dat", "cfg.fre"})
            if (fs::exists(folder + "/" + name) && std::ranges::find(c.fresh, name) == c.fresh.end())
                kept[name] = lets(folder + "/" + name);
        EXPECT_TRUE(WriteDatFile(c.fileSave ? SaveTarget::OpenSet : SaveTarget::ChosenName));
        for (const std::string& name : c.fresh) {
            char made[64];
            std::snprintf(made, sizeof made, "%u:%u 600 user::rw-,group::---,other::---", user, group);
            EXPECT_EQ(lets(folder + "/" + name), made) << name;
        }
        for (const auto& [name, was] : kept) EXPECT_EQ(lets(folder + "/" + name), was) << name;
        EXPECT_EQ(dir.read("team/shared.doc"), "his notes");
        if (other) EXPECT_EQ(other->Run(0), c.readable);
    }
}

// A second copy of the program saves the open set meanwhile and is killed
// at any step. Where its save was undone (the first copy's own save finishes
// it first), the files back at the set's names are the very files the load
// read, and the save goes through; wherever it went in, the first copy's
// save is refused and leaves it as it is: no save is silently lost.
TEST_F(OpenedSets, ASecondCopysSaveIsNeverSilentlyOverwritten) {
    const std::vector<std::string> files{dat, fre};
    const auto secondCopy = [&] {
        platform::StagedFiles other;
        return other.Reserve(files) && other.Stage(dat, Bytes("its data")) &&
               other.Stage(fre, Bytes("its channels")) && other.Commit();
    };
    // The step at which it is committed.
    Open();
    int commit = 0;
    {
        FaultyFileSystem counting;
        ASSERT_TRUE(secondCopy());
        commit = CommitStep(counting.log);
    }
    ASSERT_GT(commit, 0);
    for (int n = 0;; ++n) {
        SCOPED_TRACE("the second copy killed after step " + std::to_string(n));
        Open();
        int steps = 0;
        {
            FaultyFileSystem faults;
            faults.DieAfter(n);
            secondCopy();
            steps = faults.steps;
        }
        const bool committed = n >= commit;
        if (committed)
            prompts.expect("file error.\n" + dat + ": This file has changed since the set was opened" + afterwards,
                           Buttons::Ok, Answer::Ok);
        EXPECT_EQ(WriteDatFile(), !committed);
        if (committed) EXPECT_EQ(dir.read("team/set/cfg.dat"), "its data");
        else EXPECT_TRUE(ReadDatFile(dat) && ChannelNumbers().back() == 30);
        EXPECT_TRUE(NoTemporaryFiles(dir.file("team/set")));
        if (steps <= n) break;  // never cut short
    }
}

// ---- sets written where the case of names is ignored --------------------

// Windows takes CLUB.FRE for the CLUB.fre a data file's name leads to, so a
// set saved there (or copied from a FAT stick) often reads CLUB.DAT,
// CLUB.FRE, CLUB.TED. Its companions are found under those names, and a save
// replaces them rather than adding lower-case ones beside them.
class SetsInCapitals : public DataFileSets {
protected:
    // The set saved as it is now, copied into `folder` under `names` (the
    // data file, the channel file, the test-data file).
    void WriteSet(const std::string& folder, const std::array<std::string, 3>& names) {
        Save("saved.dat");
        const char* saved[] = {"saved.dat", "saved.fre", "saved.ted"};
        for (std::size_t i = 0; i < names.size(); ++i) dir.write(folder + "/" + names[i], dir.read(saved[i]));
        for (const char* name : saved) std::filesystem::remove(dir.file(name));
    }
    std::vector<std::string> Names(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : Contents(dir.file(folder))) names.push_back(name);
        return names;
    }
};

TEST_F(SetsInCapitals, LoadAndSaveUnderTheNamesTheFolderHolds) {
    namespace fs = std::filesystem;
    ThreeFileSaves();
    BuildConfiguration();
    Save("first.dat");  // the configuration as a save leaves it
    const RadioData saved = CurData;
    fs::create_directories(dir.file("link"));
    fs::create_symlink("../win/CLUB.DAT", dir.file("link/club.dat"));
    struct Case { const char* what; const char* named; bool stick; bool inodeForEachSpelling = false; };
    // The set stands beside the file the name resolves to. A stick that
    // ignores case finds every name in any case, and keeps the spelling a
    // file is put in place under. Mounted through a driver in user space, it
    // shows each spelling of a name under an inode number of its own.
    const Case cases[] = {
        {"named itself", "win/CLUB.DAT", false},
        {"through a link of another name", "link/club.dat", false},
        {"on a stick, named itself", "win/CLUB.DAT", true},
        {"on a stick, named in small letters", "win/club.dat", true},
        {"on a stick, through a link of another name", "link/club.dat", true},
        {"on a stick in user space, named itself", "win/CLUB.DAT", true, true},
        {"on a stick in user space, named in small letters", "win/club.dat", true, true},
    };
    for (const Case& c : cases) {
        CurData = saved;
        testByte = 0x33;
        fs::remove_all(dir.file("win"));
        WriteSet("win", {"CLUB.DAT", "CLUB.FRE", "CLUB.TED"});
        std::optional<CaseIgnoringFolder> stick;
        if (c.stick) stick.emplace(dir.file("win"));
        if (c.inodeForEachSpelling) stick->InodeForEachSpelling();
        NewRadioData();
        loadedTestByte = 0;
        ASSERT_TRUE(ReadDatFile(dir.file(c.named))) << c.what;
        EXPECT_TRUE(CurData == saved) << c.what;
        EXPECT_EQ(ChannelNumbers(), (std::vector<int16_t>{7, 2, 12, 1})) << c.what;
        EXPECT_EQ(loadedTestByte, 0x33) << c.what;

        AddChannel(30, "146.0000");
        testByte = 0x44;
        ASSERT_TRUE(WriteDatFile()) << c.what;
        stick.reset();
        EXPECT_EQ(Names("win"), (std::vector<std::string>{"CLUB.DAT", "CLUB.FRE", "CLUB.TED"})) << c.what;
        EXPECT_EQ(dir.read("win/CLUB.FRE").size(), 5u * 89u) << c.what;
        EXPECT_EQ(dir.read("win/CLUB.TED"), std::string(48, '\x44')) << c.what;
        EXPECT_EQ(Names("link"), (std::vector<std::string>{"club.dat"})) << c.what;
    }

    // The channel file on its own as well.
    for (const Case& c : {cases[0], cases[3], cases[6]}) {
        std::optional<CaseIgnoringFolder> stick;
        if (c.stick) stick.emplace(dir.file("win"));
        if (c.inodeForEachSpelling) stick->InodeForEachSpelling();
        OldUFreList = {};
        ASSERT_TRUE(ReadFreFile(dir.file(c.named), 5)) << c.what;
        EXPECT_EQ(OldUFreList[4].CHNo, 30) << c.what;
        ASSERT_TRUE(WriteFreFile(dir.file(c.named), 5)) << c.what;
        stick.reset();
        EXPECT_EQ(Names("win"), (std::vector<std::string>{"CLUB.DAT", "CLUB.FRE", "CLUB.TED"})) << c.what;
    }
}

// What a load or a save says of a file names it as the folder holds it.
TEST_F(SetsInCapitals, MessagesNameAFileOfAStickAsItHoldsIt) {
    ThreeFileSaves();
    BuildConfiguration();
    struct Case { const char* what; const char* cut; std::string refused; };
    const Case cases[] = {
        {"the data file", "CLUB.DAT", "CLUB.DAT: Shorter than its 13111-byte record"},
        {"the channel file", "CLUB.FRE", "CLUB.FRE: Holds 3 of the 4 channel records"},
    };
    for (const Case& c : cases) {
        WriteSet("win", {"CLUB.DAT", "CLUB.FRE", "CLUB.TED"});
        const std::string cut = dir.read("win/"s + c.cut);
        dir.write("win/"s + c.cut, cut.substr(0, cut.size() - 89));
        CaseIgnoringFolder stick(dir.file("win"));
        prompts.expect("file error.\n" + dir.file("win/" + c.refused), Buttons::Ok, Answer::Ok);
        EXPECT_FALSE(ReadDatFile(dir.file("win/club.dat"))) << c.what;
    }
}

// Where the folder heeds case, a load or a save looks at the names of a set
// that stand there without listing the folder for them; on a stick it lists
// it once for each. Both name the set before they lock its folder.
TEST_F(SetsInCapitals, AFolderIsListedForTheNamesOfTheSetOnlyWhereItIgnoresCase) {
    ThreeFileSaves();
    BuildConfiguration();
    WriteSet("set", {"CLUB.DAT", "CLUB.fre", "CLUB.ted"});
    struct Case { const char* what; bool stick; int listings; bool inodeForEachSpelling = false; };
    const Case cases[] = {
        {"heeding case", false, 0},
        {"on a stick", true, 3},
        {"on a stick in user space", true, 3, true},
    };
    for (const Case& c : cases) {
        const std::function<bool()> operations[] = {[] { return ReadDatFile(); }, [] { return WriteDatFile(); }};
        DataFileName = dir.file("set/CLUB.DAT");
        for (const auto& operation : operations) {
            std::optional<ListingsCounted> ordinary;
            std::optional<CaseIgnoringFolder> stick;
            ListingsCounted& seam = c.stick ? stick.emplace(dir.file("set")) : ordinary.emplace();
            if (c.inodeForEachSpelling) stick->InodeForEachSpelling();
            ASSERT_TRUE(operation()) << c.what;
            EXPECT_EQ(seam.beforeLocking, c.listings) << c.what;
        }
    }
}

TEST_F(SetsInCapitals, ACompanionOfTheNameItselfIsUsedBesideOneInCapitals) {
    ThreeFileSaves();
    BuildConfiguration();
    testByte = 0x33;
    WriteSet("mixed", {"club.dat", "CLUB.FRE", "CLUB.TED"});
    const std::string strayFre = dir.read("mixed/CLUB.FRE"), strayTed = dir.read("mixed/CLUB.TED");
    AddChannel(30, "146.0000");
    testByte = 0x55;
    WriteSet("mixed", {"club.dat", "club.fre", "club.ted"});
    const RadioData saved = CurData;

    NewRadioData();
    ASSERT_TRUE(ReadDatFile(dir.file("mixed/club.dat")));
    EXPECT_TRUE(CurData == saved);
    EXPECT_EQ(loadedTestByte, 0x55);
    testByte = 0x66;
    ASSERT_TRUE(WriteDatFile());
    EXPECT_EQ(dir.read("mixed/club.ted"), std::string(48, '\x66'));
    EXPECT_EQ(dir.read("mixed/CLUB.FRE"), strayFre);
    EXPECT_EQ(dir.read("mixed/CLUB.TED"), strayTed);
}

TEST_F(SetsInCapitals, TwoCompanionsDifferingOnlyInCaseRefuseTheLoadAndTheSave) {
    ThreeFileSaves();
    BuildConfiguration();
    struct Case { const char* what; std::array<std::string, 3> names; const char* second; std::string refused; };
    const Case cases[] = {
        {"channel files", {"CLUB.DAT", "CLUB.FRE", "CLUB.TED"}, "CLUB.Fre",
         "CLUB.fre: CLUB.FRE and CLUB.Fre both differ from CLUB.fre only in case; rename one"},
        {"test-data files", {"CLUB.DAT", "CLUB.FRE", "club.ted"}, "CLUB.TED",
         "CLUB.ted: CLUB.TED and club.ted both differ from CLUB.ted only in case; rename one"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir.file("win"));
        WriteSet("win", c.names);
        dir.write("win/" + std::string(c.second), "another");
        const auto before = Contents(dir.file("win"));
        DataFileName = dir.file("win/CLUB.DAT");
        AddChannel(30, "146.0000");
        const Snapshot unchanged = Take();
        const std::string refused = "file error.\n" + dir.file("win/" + c.refused);
        prompts.expect(refused, Buttons::Ok, Answer::Ok);
        EXPECT_FALSE(ReadDatFile()) << c.what;
        prompts.expect(refused, Buttons::Ok, Answer::Ok);
        EXPECT_FALSE(WriteDatFile()) << c.what;
        ExpectUnchanged(unchanged, c.what);
        EXPECT_EQ(Contents(dir.file("win")), before) << c.what;
    }
}

// Another user who may rename names in team/ swaps the user's radio/ for a
// folder of his own, holding a set of the same name with its channel file in
// capitals (cfg.dat, CFG.FRE), just before any one open of a load or a save,
// and back just before the next. Each operation acts on the folder it
// reached: the companion it takes, whatever its case, is that folder's, and
// what it reads or writes is one whole set of that folder, never the data
// file of one with the channels of the other.
class SwappedOnThePath : public SetsInCapitals {
protected:
    // What the files of a save of the configuration now are, by name.
    FolderContents SavedFiles() {
        DataFileName = dir.file("scratch/cfg.dat");
        std::filesystem::create_directories(dir.file("scratch"));
        EXPECT_TRUE(WriteDatFile(SaveTarget::ChosenName));
        FolderContents files = Contents(dir.file("scratch"));
        std::filesystem::remove_all(dir.file("scratch"));
        return files;
    }
    // The configuration as a load of `files` gives it.
    struct Loaded {
        RadioData record;
        std::vector<UFreData> channels;
        bool operator==(const Loaded&) const = default;
    };
    static Loaded Now() { return {CurData, {UFreList.begin(), UFreList.begin() + CurData.CHCount}}; }

    void SetUp() override {
        SetsInCapitals::SetUp();
        BuildConfiguration();
        mine = SavedFiles();
        CurData.FunSet.DTMF.DTMFSelfID = "666";
        UFreList[0].CHName = "THEIRS";
        const FolderContents theirsSaved = SavedFiles();
        theirs = {{"cfg.dat", theirsSaved.at("cfg.dat")}, {"CFG.FRE", theirsSaved.at("cfg.fre")}};
        for (const auto& [name, bytes] : mine) versions.emplace_back("mine", bytes);
        for (const auto& [name, bytes] : theirs) versions.emplace_back("theirs", bytes);
        Reset();
        ASSERT_TRUE(ReadDatFile(dir.file("team/radio/cfg.dat")));
        mineLoaded = Now();
        ASSERT_TRUE(ReadDatFile(dir.file("team/theirs/cfg.dat")));
        theirsLoaded = Now();
        ASSERT_NE(theirsLoaded, mineLoaded);
        ASSERT_EQ(theirsLoaded.channels.size(), mineLoaded.channels.size()) << "a mixed load reads without a word";
    }
    void Reset() {
        std::filesystem::remove_all(dir.file("team"));
        for (const auto& [name, bytes] : mine) dir.write("team/radio/" + name, bytes);
        for (const auto& [name, bytes] : theirs) dir.write("team/theirs/" + name, bytes);
    }
    // Runs `operation` with radio/ and theirs/ swapped from just before its
    // `n`th open to just before the next; how many opens it made.
    int SwappedAtOpen(int n, const std::function<void()>& operation) {
        namespace fs = std::filesystem;
        bool swapped = false;
        const auto swap = [&] {
            if (!swapped) {
                fs::rename(dir.file("team/radio"), dir.file("team/away"));
                fs::rename(dir.file("team/theirs"), dir.file("team/radio"));
            } else {
                fs::rename(dir.file("team/radio"), dir.file("team/theirs"));
                fs::rename(dir.file("team/away"), dir.file("team/radio"));
            }
            swapped = !swapped;
        };
        int opens = 0;
        {
            FaultyFileSystem seam;
            seam.beforeOpen = [&](const std::string&) {
                ++opens;
                if (opens == n || (opens == n + 1 && swapped)) swap();
            };
            operation();
        }
        if (swapped) swap();
        return opens;
    }

    // Whose each file of `folder` is, for a failure message.
    std::string Whose(const FolderContents& folder) const {
        std::string out;
        for (const auto& [name, bytes] : folder) {
            const auto known = std::find_if(versions.begin(), versions.end(),
                                            [&](const auto& version) { return version.second == bytes; });
            out += " " + name + "=" + (known == versions.end() ? "?" : known->first);
        }
        return out;
    }

    FolderContents mine, theirs;
    Loaded mineLoaded, theirsLoaded;
    std::vector<std::pair<std::string, std::string>> versions;  // what each known file holds
};

TEST_F(SwappedOnThePath, ASaveNamesAndWritesEveryFileInTheFolderItReached) {
    AddChannel(30, "146.0000");
    CurData.FunSet.DTMF.DTMFSelfID = "999";
    UFreList[0].CHName = "NEWNAME";
    const RadioData newData = CurData;
    const auto newList = UFreList;
    const FolderContents saved = SavedFiles();
    const FolderContents mineSaved = saved;
    const FolderContents theirsSaved = {{"cfg.dat", saved.at("cfg.dat")}, {"CFG.FRE", saved.at("cfg.fre")}};
    for (const auto& [name, bytes] : saved) versions.emplace_back("new", bytes);
    for (int n = 1;; ++n) {
        SCOPED_TRACE("swapped before open " + std::to_string(n));
        Reset();
        CurData = newData;
        UFreList = newList;
        DataFileName = dir.file("team/radio/cfg.dat");
        const int opens = SwappedAtOpen(n, [&] { EXPECT_TRUE(WriteDatFile(SaveTarget::ChosenName)); });
        const FolderContents radio = Contents(dir.file("team/radio")), other = Contents(dir.file("team/theirs"));
        EXPECT_TRUE(radio == mine || radio == mineSaved) << "radio/ holds" << Whose(radio);
        EXPECT_TRUE(other == theirs || other == theirsSaved) << "theirs/ holds" << Whose(other);
        EXPECT_NE(radio == mineSaved, other == theirsSaved) << "the new set went into one folder";
        if (opens < n) break;
    }
}

TEST_F(SwappedOnThePath, ALoadReadsEveryFileInTheFolderItReached) {
    for (int n = 1;; ++n) {
        SCOPED_TRACE("swapped before open " + std::to_string(n));
        Reset();
        NewRadioData();
        const int opens = SwappedAtOpen(n, [&] { EXPECT_TRUE(ReadDatFile(dir.file("team/radio/cfg.dat"))); });
        const Loaded loaded = Now();
        EXPECT_TRUE(loaded == mineLoaded || loaded == theirsLoaded)
            << "read " << loaded.record.FunSet.DTMF.DTMFSelfID.raw() << " with channel 1 named "
            << (loaded.channels.empty() ? "" : loaded.channels.front().CHName.raw());
        EXPECT_EQ(Contents(dir.file("team/radio")), mine);
        EXPECT_EQ(Contents(dir.file("team/theirs")), theirs);
        if (opens < n) break;
    }
}

// Every operation on files walks to their folder once and takes each later
// step there, so that nothing swapped on the path between two of its steps
// can make it act in two folders: a load, a save, the channel file on its
// own, and a file written whole or by its head, which is read first to
// compare and then replaced.
TEST_F(SwappedOnThePath, EachOperationWalksToItsFolderOnce) {
    struct WalksCounted : FaultyFileSystem {
        explicit WalksCounted(std::string folder) : folder(std::move(folder)) {}
        int OpenAt(int at, const std::string& name, int flags, mode_t mode) override {
            if ((flags & O_PATH) != 0 && PathOf(at, name) == folder) ++walks;
            return FaultyFileSystem::OpenAt(at, name, flags, mode);
        }
        std::string folder;
        int walks = 0;
    };
    const std::string dat = dir.file("team/radio/cfg.dat"), notes = dir.file("team/radio/notes.txt");
    ThreeFileSaves();
    struct Case {
        const char* what;
        std::function<bool()> operation;
    };
    const Case cases[] = {
        {"a save", [&] { return (DataFileName = dat, WriteDatFile()); }},
        {"a load", [&] { return ReadDatFile(dat); }},
        {"a save of the channel file", [&] { return WriteFreFile(dat, CurData.CHCount); }},
        {"a load of the channel file", [&] { return ReadFreFile(dat, CurData.CHCount); }},
        {"a file replaced", [&] { return !platform::ReplaceFile(notes, Bytes("new notes")); }},
        {"a file replaced by what it holds", [&] { return !platform::ReplaceFile(notes, Bytes("new notes")); }},
        {"a file's head written", [&] { return !platform::WriteFileHead(notes, Bytes("old")); }},
        {"a file's head written as it stands", [&] { return !platform::WriteFileHead(notes, Bytes("old")); }},
    };
    Reset();
    dir.write("team/radio/notes.txt", "notes");
    for (const Case& c : cases) {
        WalksCounted seam(dir.file("team/radio"));
        EXPECT_TRUE(c.operation()) << c.what;
        EXPECT_EQ(seam.walks, 1) << c.what;
    }
}

// A folder this user may enter but not list (mode 0711) keeps the names it
// holds to itself: the name the data file's leads to is the one looked for.
TEST_F(SetsInCapitals, AFolderThatCannotBeListedLeavesTheNameAsMade) {
    BuildConfiguration();
    WriteSet("win", {"CLUB.DAT", "CLUB.FRE", "CLUB.TED"});
    FaultyFileSystem seam;
    seam.Unlistable(dir.file("win"));
    const Snapshot before = Take();
    prompts.expect("file error.\n" + dir.file("win/CLUB.fre") + ": No such file or directory", Buttons::Ok,
                   Answer::Ok);
    EXPECT_FALSE(ReadDatFile(dir.file("win/CLUB.DAT")));
    ExpectUnchanged(before, "unlistable folder");
}

}  // namespace
