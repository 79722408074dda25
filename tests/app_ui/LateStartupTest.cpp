// The running program leaves start-up's port check, the write-back of
// mysetup.ini and the filling of the grid editors' lists until its window
// has painted; they still come before anything the user does, and are never
// skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QAction>
#include <QApplication>

#include <sys/stat.h>
#include <unistd.h>

#include "FaultyFileSystem.h"
#include "ProgramSandbox.h"
#include "WaitFor.h"
#include "app/Startup.h"
#include "app/ui/ShowMainWindow.h"
#include "core/SharedState.h"
#include "mainwindow/ui/frmMain.h"
#include "platform/LateWork.h"
#include "platform/ProfileString.h"
#include "platform/SerialDevices.h"
#include "platform/save/Ownership.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FirstPaint.h"

namespace {

class LateStartup : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(std::string(KQ_SOURCE_DIR) + "/data/language/MainShowList.ini",
                                   folder.file("language/MainShowList.ini"));
        devices.write("ttyUSB2", "");  // COM3
    }
    std::string Setup(const char* key) {
        return platform::ReadProfileString("language", key, "<none>", folder.file("language/mysetup.ini"));
    }

    ProgramSandbox folder;
    TempDir devices;
    platform::ScopedSerialScanOptions scan{platform::SerialScanOptions{devices.path(), false}};
};

// Lets `window` paint, and waits until what waited for its first paint has
// run: asked for after the program's own, this runs after them.
void Paint(frmMain& window) {
    const auto painted = std::make_shared<bool>(false);
    platform::AfterFirstPaint([&window](const QWidget& w) { return &w == &window; }, [painted] { *painted = true; });
    EXPECT_TRUE(WaitFor([&] { return *painted; })) << "the window never painted";
}

}  // namespace

TEST_F(LateStartup, WhatWaitsForTheFirstPaintComesBeforeTheUser) {
    struct Case {
        const char* what;
        std::function<void(frmMain&)> act;
    };
    const Case cases[] = {
        {"the window painted", Paint},
        {"a command before it painted", [](frmMain& w) { w.RunCommand(MainCommand::TVList); }},
        {"a double-click on the grid before it painted", [](frmMain& w) { w.MSFlexGrid1_DblClick(0); }},
        {"the window closed before it painted", [](frmMain& w) { w.close(); }},
    };
    for (const Case& c : cases) {
        folder.Reset();
        folder.write("language/mysetup.ini",
                     "[language]\nIsFirstRun=1\nSkin=0\ncomPort=7\nHandshaking=0\nStopBit=0\nFactoryFres=0\n");
        platform::ScopedHoldLateWork hold(true);  // as the program does
        frmMain* window = nullptr;
        Main([&] { window = ShowMainWindow(); });
        ASSERT_TRUE(window);
        auto* dcs = platform::Ctl<platform::ComboBox>(window, "ComboDe_CDCSS");
        EXPECT_EQ(CommPortNo, 7) << c.what << ": the port is checked later";
        EXPECT_EQ(Setup("comPort"), "7") << c.what;
        EXPECT_EQ(dcs->ListCount(), 0) << c.what << ": the editors' lists are filled later";

        c.act(*window);
        EXPECT_EQ(CommPortNo, 3) << c.what << ": port 7 is not listed, the first listed port is";
        EXPECT_EQ(Setup("comPort"), "3") << c.what;
        EXPECT_EQ(Setup("IsFirstRun"), "0") << c.what;
        EXPECT_EQ(dcs->ListCount(), 1024) << c.what;
        if (!window->isHidden()) window->close();  // deletes itself
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A program folder of another user's, where an earlier run left the settings
// files: start-up writes only mysetup.ini of them, yet says the folder once
// its window has painted, with all that will therefore not be kept. File >
// Exit, which writes Setting.ini again, says nothing more, whether the file
// refuses him on its own or the folder refuses the new flags.
TEST_F(LateStartup, AFolderItMayNotWriteIsSaidOnceFromStartToExit) {
    const std::string flags(8, '\0');
    struct Case {
        const char* name;
        bool batchFunLeft;  // BatchFun.ini too, or start-up makes it
        mode_t flagsMode;   // 0444: Setting.ini refuses the exit's write of itself
        bool flagsRead;     // a radio's reply changed the flags before the exit
    };
    const Case cases[] = {
        {"Setting.ini left, which he may not write", false, 0444, false},
        {"every file left, Setting.ini one he may not write", true, 0444, false},
        {"every file left, the flags read from a radio since", true, 0644, true},
    };
    for (const Case& c : cases) {
        folder.Reset();
        folder.write("language/mysetup.ini", "[language]\nIsFirstRun=0\ncomPort=7\n");
        folder.write("Setting.ini", flags);
        ASSERT_EQ(::chmod(folder.file("Setting.ini").c_str(), c.flagsMode), 0) << c.name;
        std::filesystem::remove(folder.file("BatchFun.ini"));
        if (c.batchFunLeft) folder.write("BatchFun.ini", std::string(21, '\x01'));
        FaultyFileSystem faults;
        faults.ReadOnlyFolder(folder.path(), EACCES);
        faults.ForeignOwner(folder.path());
        folder.prompts.expect("The program may not write in its folder " + folder.path() + " (it belongs to " +
                                  platform::traces::UserName(::geteuid() + 1) +
                                  "), so it will not keep the batch editor's choices, the radio's identification "
                                  "flags and the port choice after it ends.",
                              platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::Exclamation, true);
        const std::size_t askedBefore = folder.prompts.asked().size();
        platform::ScopedHoldLateWork hold(true);
        frmMain* window = nullptr;
        Main([&] { window = ShowMainWindow(); });
        ASSERT_TRUE(window) << c.name;
        Paint(*window);
        EXPECT_TRUE(folder.prompts.allAnswered()) << c.name;

        if (c.flagsRead) SettingFlag = {1, 0, 1, 0};
        window->MenuItem("mnuFileExit")->trigger();
        EXPECT_TRUE(window->isHidden()) << c.name;
        EXPECT_EQ(folder.prompts.asked().size(), askedBefore + 1) << c.name << ": the exit says the folder again";
        EXPECT_EQ(folder.read("Setting.ini"), flags) << c.name;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
