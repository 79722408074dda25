#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "FaultyFileSystem.h"
#include "FifoWatchdog.h"
#include "ProgramSandbox.h"
#include "ScopedStateHome.h"
#include "ScopedSudo.h"
#include "channels/BatchFun.h"
#include "app/Startup.h"
#include "core/LangText.h"
#include "core/MsgText.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "platform/LateWork.h"
#include "platform/ProfileString.h"
#include "platform/SerialDevices.h"
#include "platform/save/Ownership.h"
#include "printing/ReportText.h"

namespace {

// Start-up sees a program folder with the shipped language files and column
// map and the given mysetup.ini (none when null), a device folder with the
// given serial devices and the given locale.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(std::string(KQ_SOURCE_DIR) + "/data/language/MainShowList.ini",
                                   folder.file("language/MainShowList.ini"));
        saveLang("LC_ALL");
        saveLang("LC_MESSAGES");
        saveLang("LANG");
        setLocale("en_US.UTF-8");
    }
    void TearDown() override {
        for (auto& [name, value] : savedEnv) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    void saveLang(const char* name) {
        const char* v = std::getenv(name);
        savedEnv.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    void setLocale(const char* name) {
        unsetenv("LC_MESSAGES");
        unsetenv("LANG");
        setenv("LC_ALL", name, 1);
    }
    void addDevice(const std::string& name) { devices.write(name, ""); }
    // The message that says `what` could not be stored in `file`, and why.
    void expectNotStored(const std::string& what, const std::string& file, const std::string& reason) {
        folder.prompts.expect(what + " could not be stored in " + folder.file(file) + ".\n" + reason,
                              platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::Exclamation, true);
    }
    std::string setup(const std::string& key) {
        return platform::ReadProfileString("language", key, "<none>",
                                           folder.file("language/mysetup.ini"));
    }

    ProgramSandbox folder;
    TempDir devices;
    std::optional<platform::ScopedSerialScanOptions> scan_{std::in_place, platform::SerialScanOptions{devices.path(), false}};
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnv;
};

}  // namespace

TEST_F(Startup, OnlyTheTaiwanLocaleChoosesChinese) {
    struct Case { const char* locale; int16_t index; const char* file; };
    const Case cases[] = {
        {"zh_TW.UTF-8", 2, "language/Tchinese.ini"},
        {"zh_CN.UTF-8", 1, "language/english.ini"},
        {"en_GB.UTF-8", 1, "language/english.ini"},
    };
    for (const auto& c : cases) {
        setLocale(c.locale);
        Main();
        EXPECT_EQ(LangIndex, c.index) << c.locale;
        EXPECT_EQ(LangFilePath, c.file) << c.locale;
    }
}

TEST_F(Startup, FirstRunIsClearedAndTheCheckedPortWrittenBack) {
    folder.write("language/mysetup.ini",
                 "[language]\nIsFirstRun=1\nSkin=0\ncomPort=7\nHandshaking=0\nStopBit=0\nFactoryFres=0\n");
    addDevice("ttyUSB2");  // COM3
    addDevice("ttyACM0");  // COM101
    bool shown = false;
    Main([&] { shown = true; });
    EXPECT_TRUE(shown);
    EXPECT_EQ(CommPortNo, 3);  // port 7 is not listed: the first listed port
    EXPECT_EQ(setup("IsFirstRun"), "0");
    EXPECT_EQ(setup("comPort"), "3");
    EXPECT_EQ(setup("Skin"), "0");  // other keys kept
}

TEST_F(Startup, AListedPortIsKeptAndNoPortGivesZero) {
    folder.write("language/mysetup.ini", "[language]\nIsFirstRun=0\ncomPort=101\n");
    addDevice("ttyACM0");
    Main();
    EXPECT_EQ(CommPortNo, 101);
    EXPECT_EQ(setup("IsFirstRun"), "0");

    TempDir empty;
    scan_.emplace(platform::SerialScanOptions{empty.path(), false});
    Main();
    EXPECT_EQ(CommPortNo, 0);
    EXPECT_EQ(setup("comPort"), "0");
}

TEST_F(Startup, MissingOrDamagedSetupFileStartsWithDefaults) {
    struct Case { const char* name; const char* content; };
    const Case cases[] = {
        {"no file", nullptr},
        {"keys missing", "[language]\n"},
        {"values not numbers", "[language]\nIsFirstRun=maybe\ncomPort=x\nFactoryFres=9999999\n"},
    };
    std::filesystem::create_directories(folder.file("language"));  // shipped with the program
    for (const auto& c : cases) {
        if (c.content) folder.write("language/mysetup.ini", c.content);
        Main();
        EXPECT_FALSE(FirstRunFlag) << c.name;
        EXPECT_EQ(FactoryFresFlag, 0) << c.name;
        EXPECT_EQ(setup("comPort"), "0") << c.name;
    }
}

TEST_F(Startup, SettingFileFlagsAndCreation) {
    folder.write("Setting.ini", std::string("\x01\x00\x00\x00\x01\x00\x00\x00", 8));
    Main();
    EXPECT_EQ(SettingFlag, (std::array<int16_t, 4>{1, 0, 1, 0}));

    folder.write("Setting.ini", std::string("\x01\x00", 2));  // too short: zeros
    Main();
    EXPECT_EQ(SettingFlag, (std::array<int16_t, 4>{0, 0, 0, 0}));

    std::remove(folder.file("Setting.ini").c_str());
    Main();
    EXPECT_EQ(folder.read("Setting.ini"), "");  // created empty
    EXPECT_EQ(SettingFlag, (std::array<int16_t, 4>{0, 0, 0, 0}));

    SettingFlag = {1, 1, 0, 1};
    folder.write("Setting.ini", std::string(10, 'x'));
    ASSERT_TRUE(SaveSettingFile());
    EXPECT_EQ(folder.read("Setting.ini"), std::string("\x01\x00\x01\x00\x00\x00\x01\x00xx", 10));
}

TEST_F(Startup, BatchFlagsCreatedOrLoadedWithFlag20Cleared) {
    Main();
    EXPECT_EQ(folder.read("BatchFun.ini"), std::string(20, '\x01') + std::string(1, '\0'));

    std::string stored(21, '\x01');
    stored[3] = '\0';
    folder.write("BatchFun.ini", stored + "extra");
    Main();
    EXPECT_EQ(BatchFunFlag[3], 0);
    EXPECT_EQ(BatchFunFlag[19], 1);
    EXPECT_EQ(BatchFunFlag[20], 0);
    EXPECT_EQ(folder.read("BatchFun.ini"), stored + "extra");  // loading writes nothing
}

TEST_F(Startup, SettingsFilesThatCannotBeReadAreNeverReplaced) {
    const std::string six = "[language]\nIsFirstRun=1\nSkin=0\ncomPort=7\nHandshaking=0\nStopBit=0\nFactoryFres=0\n";
    struct Case { const char* file; std::string bytes; std::function<bool()> write; const char* notStored; };
    const Case cases[] = {
        {"language/mysetup.ini", six, [] { Main(); return true; }, "The port choice"},
        {"Setting.ini", "\x01\x00\x02\x00\x03\x00\x04\x00tail", [] { return SaveSettingFile(); },
         "The radio's identification flags"},
        {"BatchFun.ini", std::string(21, '\x01') + "tail", [] { return SaveBatchFun(); },
         "The batch editor's choices"},
    };
    for (const Case& c : cases) {
        folder.write(c.file, c.bytes);
        SettingFlag = {9, 9, 9, 9};
        BatchFunFlag.fill(0);
        FaultyFileSystem faults;
        faults.FailReads(c.file);
        expectNotStored(c.notStored, c.file, "Input/output error");
        const bool written = c.write();
        EXPECT_TRUE(written == (std::string(c.file) == "language/mysetup.ini")) << c.file;
        EXPECT_EQ(folder.read(c.file), c.bytes) << c.file;
    }
}

TEST_F(Startup, SettingsFilesMadeReadOnlyAreLeftAsTheyAre) {
    const std::string six = "[language]\nIsFirstRun=1\nSkin=0\ncomPort=7\nHandshaking=0\nStopBit=0\nFactoryFres=0\n";
    const std::string setup = folder.file("language/mysetup.ini");
    struct Case { const char* file; std::string bytes; std::function<bool()> write; const char* notStored; };
    const Case cases[] = {
        {"language/mysetup.ini", six,
         [&] {
             Main();  // writes back what it checked, in vain
             return platform::WriteProfileString("language", "comPort", "3", setup);
         },
         "The port choice"},
        {"Setting.ini", "\x01\x00\x02\x00\x03\x00\x04\x00tail",
         [] {
             SettingFlag = {9, 9, 9, 9};
             return SaveSettingFile();
         },
         "The radio's identification flags"},
        {"BatchFun.ini", std::string(21, '\x01') + "tail",
         [] {
             BatchFunFlag.fill(0);
             return SaveBatchFun();
         },
         "The batch editor's choices"},
    };
    for (const Case& c : cases) {
        folder.write(c.file, c.bytes);
        ASSERT_EQ(::chmod(folder.file(c.file).c_str(), 0444), 0);
        expectNotStored(c.notStored, c.file, "Permission denied");
        EXPECT_FALSE(c.write()) << c.file;
        EXPECT_EQ(folder.read(c.file), c.bytes) << c.file;
    }
}

// A user whose program folder a run under sudo took learns at start-up, in
// one message and only once the window is up, that the folder may not be
// written and what will therefore not be kept; it is the folder that
// refuses, not the files, which mostly do not exist yet. Start-up goes on,
// and later writes of the same files in the run say no more.
TEST_F(Startup, AStartInAFolderItMayNotWriteSaysOnceWhatItWillNotKeepAndGoesOn) {
    const std::string setupFile = "[language]\nIsFirstRun=1\ncomPort=7\n";
    const std::string others = platform::traces::UserName(::geteuid() + 1);
    struct Case {
        const char* name;
        int error;
        bool foreign;        // the folder belongs to another user
        bool held;           // late work waits for the window, as in the program
        std::string refusal; // said after the folder's name
    };
    const Case cases[] = {
        {"a folder this user may not write", EACCES, false, false, ""},
        {"the same while the window paints first", EACCES, false, true, ""},
        {"another user's folder", EACCES, true, true, " (it belongs to " + others + ")"},
        {"a read-only file system", EROFS, false, false, " (Read-only file system)"},
    };
    for (const Case& c : cases) {
        folder.Reset();
        folder.write("language/mysetup.ini", setupFile);
        std::filesystem::remove(folder.file("BatchFun.ini"));
        std::filesystem::remove(folder.file("Setting.ini"));
        FaultyFileSystem faults;
        faults.ReadOnlyFolder(folder.path(), c.error);
        if (c.foreign) faults.ForeignOwner(folder.path());
        folder.prompts.expect("The program may not write in its folder " + folder.path() + c.refusal +
                                  ", so it will not keep the batch editor's choices, the radio's identification "
                                  "flags and the port choice after it ends.",
                              platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::Exclamation, true);
        const std::size_t askedBefore = folder.prompts.asked().size();
        std::optional<platform::ScopedHoldLateWork> hold;
        if (c.held) hold.emplace(true);
        bool shown = false;
        Main([&] { shown = true; });
        EXPECT_TRUE(shown) << c.name;
        if (c.held) {
            EXPECT_EQ(folder.prompts.asked().size(), askedBefore) << c.name << ": nothing is said before the window";
            platform::RunLateWork();  // the window has painted
        }
        EXPECT_TRUE(folder.prompts.allAnswered()) << c.name;
        EXPECT_EQ(folder.prompts.asked().size(), askedBefore + 1) << c.name;
        EXPECT_TRUE(FirstRunFlag) << c.name;
        EXPECT_EQ(BatchFunFlag[0], 1) << c.name << ": the defaults hold though the file was not created";

        // A click in the batch editor, the window's closing, another write-back.
        EXPECT_FALSE(SaveBatchFun()) << c.name;
        EXPECT_FALSE(SaveSettingFile()) << c.name;
        WriteBackSetupFile();
        EXPECT_EQ(folder.read("language/mysetup.ini"), setupFile) << c.name;
        EXPECT_FALSE(std::filesystem::exists(folder.file("BatchFun.ini"))) << c.name;
        EXPECT_FALSE(std::filesystem::exists(folder.file("Setting.ini"))) << c.name;
    }
}

// A folder that refuses the user only after start-up (remounted read-only)
// is said by whichever write meets it first, in that file's words, and by
// no later write of another file there, nor of one in the language folder
// within it. Once the folder may be written again, a file that fails does
// so for a reason of its own, and is said.
TEST_F(Startup, AFolderItMayNotWriteIsSaidByWhicheverWriteMeetsItFirst) {
    struct Write { const char* file; const char* notStored; std::function<bool()> write; };
    const Write writes[] = {
        {"BatchFun.ini", "The batch editor's choices",
         [] {
             ++BatchFunFlag[0];  // something new to store at every call
             return SaveBatchFun();
         }},
        {"Setting.ini", "The radio's identification flags",
         [] {
             ++SettingFlag[0];
             return SaveSettingFile();
         }},
    };
    for (const bool flagsFirst : {false, true}) {
        const Write& first = writes[flagsFirst ? 1 : 0];
        const Write& other = writes[flagsFirst ? 0 : 1];
        folder.Reset();
        folder.write("language/mysetup.ini", "[language]\nIsFirstRun=0\ncomPort=0\n");
        Main();
        FaultyFileSystem faults;
        faults.ReadOnlyFolder(folder.path());
        expectNotStored(first.notStored, first.file, "Read-only file system");
        EXPECT_FALSE(first.write()) << first.file;
        EXPECT_TRUE(folder.prompts.allAnswered()) << first.file;
        EXPECT_FALSE(other.write()) << first.file << " first";
        CommPortNo = 5;
        WriteBackSetupFile();
        EXPECT_EQ(setup("comPort"), "0") << first.file << " first";

        faults.Heal();
        faults.DiskFull(0);
        expectNotStored(other.notStored, other.file, "No space left on device");
        EXPECT_FALSE(other.write()) << first.file << " first";
        EXPECT_TRUE(folder.prompts.allAnswered()) << first.file << " first";
    }
}

// Where the folder may be written, a file that fails for a reason of its
// own is said in the same one message, after what the folders keep from
// being stored, by its name and the system's reason.
TEST_F(Startup, AStartSaysTheFolderItMayNotWriteAndAFileThatFailedOnItsOwnInOneMessage) {
    folder.write("language/mysetup.ini", "[language]\nIsFirstRun=1\ncomPort=7\n");
    std::filesystem::remove(folder.file("BatchFun.ini"));
    FaultyFileSystem faults;
    faults.ReadOnlyFolder(folder.file("language"), EACCES);
    faults.DiskFull(0);
    folder.prompts.expect("The program may not write in its folder " + folder.file("language") +
                              ", so it will not keep the port choice after it ends.\n\n"
                              "The batch editor's choices could not be stored in " +
                              folder.file("BatchFun.ini") + ".\nNo space left on device",
                          platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::Exclamation, true);
    Main();
    EXPECT_TRUE(folder.prompts.allAnswered());
}

// A file a run as another user took names him, since "Permission denied"
// alone would not tell the user why. A write that works says nothing, one
// that fails is said once a run, and said again in the next.
TEST_F(Startup, ASettingsFileAnotherUserTookIsSaidWithItsOwnerOnceARun) {
    struct Case { const char* file; std::function<void()> write; const char* notStored; };
    const Case cases[] = {
        {"language/mysetup.ini", WriteBackSetupFile, "The port choice"},
        {"Setting.ini", [] { SaveSettingFile(); }, "The radio's identification flags"},
        {"BatchFun.ini", [] { SaveBatchFun(); }, "The batch editor's choices"},
    };
    for (const Case& c : cases) {
        folder.write(c.file, "");
        c.write();
        const std::string written = folder.read(c.file);
        ASSERT_NE(written, "") << c.file;

        ASSERT_EQ(::chmod(folder.file(c.file).c_str(), 0444), 0);
        FaultyFileSystem faults;
        faults.ForeignOwner(c.file);
        const std::string reason = "This file is " + platform::traces::UserName(::geteuid() + 1) +
                                   "'s, and this program writes over only " + platform::traces::UserName(::geteuid()) +
                                   "'s own files; nothing was changed";
        expectNotStored(c.notStored, c.file, reason);
        c.write();
        EXPECT_TRUE(folder.prompts.allAnswered()) << c.file;
        c.write();  // said already
        folder.Reset();  // a new run
        expectNotStored(c.notStored, c.file, reason);
        c.write();
        EXPECT_TRUE(folder.prompts.allAnswered()) << c.file;
        EXPECT_EQ(folder.read(c.file), written) << c.file;
    }
}

// The first start of the program under sudo (for the serial port) in a
// user's program folder makes the settings files it lacks the user's who ran
// sudo, so his own program goes on storing them; a start under sudo after
// his own changes no owner.
TEST_F(Startup, AStartUnderSudoMakesTheSettingsFilesItLacksTheUsersWhoRanIt_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to start in another user's folder";
    constexpr uid_t kUser = 65534;
    constexpr gid_t kGroup = 65534;
    const ScopedStateHome state;
    const ScopedSudo acting(kUser, kGroup);
    const char* const made[] = {"language/mysetup.ini", "BatchFun.ini", "Setting.ini"};
    for (const char* file : made) std::filesystem::remove(folder.file(file));
    for (const std::string& path : {folder.path(), folder.file("language")})
        ASSERT_EQ(::chown(path.c_str(), kUser, kGroup), 0) << path;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder.path()))
        ASSERT_EQ(::lchown(e.path().c_str(), kUser, kGroup), 0) << e.path();
    for (const bool again : {false, true}) {
        Main();
        for (const char* file : made) {
            struct stat st {};
            ASSERT_EQ(::stat(folder.file(file).c_str(), &st), 0) << file;
            EXPECT_EQ(st.st_uid, kUser) << file << (again ? ", started again" : "");
            EXPECT_EQ(st.st_gid, kGroup) << file << (again ? ", started again" : "");
        }
        EXPECT_TRUE(folder.prompts.allAnswered());
    }
}

TEST_F(Startup, FifosInPlaceOfItsFilesNeitherHoldNorStopIt) {
    std::vector<std::string> fifos;
    for (const char* name : {"language/mysetup.ini", "language/MainShowList.ini", "language/english.ini",
                             "BatchFun.ini", "Setting.ini", "TestData.ini"}) {
        std::filesystem::remove(folder.file(name));
        fifos.push_back(folder.file(name));
    }
    FifoWatchdog watchdog(fifos);
    folder.prompts.expect("错误！打开“MainShowList.ini”文件失败！", platform::Buttons::Ok, platform::Answer::Ok);
    // What start-up could not store is said last, once it has tried all.
    expectNotStored("The port choice", "language/mysetup.ini", "Not a regular file");
    bool shown = false;
    Main([&] { shown = true; });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(folder.prompts.allAnswered());
    EXPECT_EQ(CommPortNo, 0);
    EXPECT_EQ(BatchFunFlag, decltype(BatchFunFlag){}) << "unreadable: the flags stay as they were";
    EXPECT_EQ(SettingFlag, (std::array<int16_t, 4>{0, 0, 0, 0}));
    EXPECT_FALSE(TestDataEnable);
    // The window gets its texts from the file and waits for none of them.
    EXPECT_EQ(GetLangText(101), "");
    EXPECT_FALSE(watchdog.fired());
    for (const std::string& f : fifos) EXPECT_TRUE(std::filesystem::is_fifo(f)) << f;
}

TEST_F(Startup, StartValuesAndTables) {
    Main();
    EXPECT_EQ(RadioModel, "314KTR");
    EXPECT_EQ(ModelName, "KQ-314");
    EXPECT_EQ(RadioVersion, "V200");
    EXPECT_EQ(PCBand, 0);
    EXPECT_EQ(FreLimitText[0], "Rx(108 - 180 MHz) Tx(136 - 174 MHz)");
    EXPECT_EQ(HyperRangeText[1], "108 - 180 MHz");
    EXPECT_EQ(ReadBlockSize, 16);
    EXPECT_EQ(ScanEnable, 0);
    EXPECT_EQ(AlertEnable, -1);
    EXPECT_EQ(MsgText().MsgFileErr, "file error.");
    EXPECT_EQ(ReportText().ReportTitle.shown(), "KQ_314 Radio Programming Information");
    EXPECT_EQ(CurData.CHCount, 1);  // the default channel
    EXPECT_FALSE(TestDataEnable);
}

TEST_F(Startup, TheMarkerFileSwitchesFactoryModeOn) {
    folder.write("TestData.ini", "ZL627PQ_4418_Service_CheckSetBits");
    Main();
    EXPECT_TRUE(TestDataEnable);
    EXPECT_EQ(TestData, TestRecord{});
}
