/*
 * Checks the serial port dialog against empty device files in a temporary folder, which the scan
 * options point the device listing at. Each test plugs devices, sets the global CommPortNo and
 * builds the dialog. It then reads the combo entries, PortID and device label, calls the refresh
 * slot or presses OK or Cancel, and reads back the comPort value kept in mysetup.ini. The storing
 * tests add FaultyFileSystem so the write fails, and they expect a scripted prompt that gives the
 * reason.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "FaultyFileSystem.h"
#include "ProgramSandbox.h"
#include "core/SharedState.h"
#include "link/ComPorts.h"
#include "link/ui/FrmComSet.h"
#include "platform/ProfileString.h"
#include "platform/SerialDevices.h"
#include "platform/save/Ownership.h"

namespace {

class FrmComSetTest : public testing::Test {
protected:
    // An empty file with the device's name is enough for the listing to count it as a plugged
    // port.
    void Plug(const char* name) { devices_.write(name, ""); }
    void Unplug(const char* name) { std::filesystem::remove(devices_.file(name)); }
    // Reads the comPort entry of the language section, which is nullopt when nothing has been
    // stored.
    std::optional<std::string> StoredPort() {
        return platform::ReadProfileValue("language", "comPort", MySetupPath());
    }
    static QComboBox* Combo(FrmComSet& d) { return d.findChild<QComboBox*>("Combo1"); }
    static QStringList Entries(FrmComSet& d) {
        QStringList l;
        for (int i = 0; i < Combo(d)->count(); ++i) l << Combo(d)->itemText(i);
        return l;
    }
    static QString Device(FrmComSet& d) { return d.findChild<QLabel*>("LabelDevice")->text(); }
    static void Click(FrmComSet& d, const char* name) { d.findChild<QPushButton*>(name)->click(); }

    ProgramSandbox program_;
    TempDir devices_;
    // Must stay declared after devices_: members are built in declaration order, and this one
    // reads devices_.path() when it is built.
    platform::ScopedSerialScanOptions scan_{{devices_.path(), false}};
};

TEST_F(FrmComSetTest, StoredPortIsChosenAndOkStoresIt) {
    Plug("ttyUSB2");  // COM3
    Plug("ttyUSB9");  // COM10
    CommPortNo = 10;
    FrmComSet dialog;
    // Entries are in port-number order, not text order: COM3 comes before COM10 although "COM10"
    // sorts first as text.
    EXPECT_EQ(Entries(dialog), (QStringList{"COM3", "COM10"}));
    EXPECT_EQ(Combo(dialog)->currentText(), "COM10");
    EXPECT_EQ(dialog.PortID, 10);
    EXPECT_EQ(Device(dialog).toStdString(), devices_.file("ttyUSB9"));
    auto* timer = dialog.findChild<QTimer*>("ReShowComPortTimer");
    // The refresh timer runs every 1000 ms while the dialog is open, and OK stops it.
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);

    Combo(dialog)->setCurrentIndex(0);
    EXPECT_EQ(dialog.PortID, 3);
    EXPECT_EQ(Device(dialog).toStdString(), devices_.file("ttyUSB2"));
    Click(dialog, "CommandOK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(timer->isActive());
    // OK sets the global port number and also stores it as decimal text.
    EXPECT_EQ(CommPortNo, 3);
    EXPECT_EQ(StoredPort(), "3");
}

TEST_F(FrmComSetTest, AMissingStoredPortFallsToTheFirstEntry) {
    // ttyACM0 is plugged first but maps to COM101, so COM1 still heads the list, and the absent
    // port 7 falls back to that first entry.
    Plug("ttyACM0");  // COM101
    Plug("ttyUSB0");  // COM1
    CommPortNo = 7;
    FrmComSet dialog;
    EXPECT_EQ(Combo(dialog)->currentText(), "COM1");
    EXPECT_EQ(dialog.PortID, 1);
    Click(dialog, "CommandOK");
    EXPECT_EQ(CommPortNo, 1);
    EXPECT_EQ(StoredPort(), "1");
}

TEST_F(FrmComSetTest, RefreshShowsNewPortsAndKeepsTheChoiceWhileListed) {
    Plug("ttyUSB0");
    Plug("ttyUSB4");
    CommPortNo = 1;
    FrmComSet dialog;
    Combo(dialog)->setCurrentIndex(1);
    ASSERT_EQ(dialog.PortID, 5);

    Plug("ttyACM1");
    Plug("ttyUSB2");
    // Calls the timer's slot directly instead of waiting a second for it.
    dialog.ReShowComPortTimer_Timer();
    EXPECT_EQ(Entries(dialog), (QStringList{"COM1", "COM3", "COM5", "COM102"}));
    EXPECT_EQ(Combo(dialog)->currentText(), "COM5");
    EXPECT_EQ(dialog.PortID, 5);
    EXPECT_EQ(Device(dialog).toStdString(), devices_.file("ttyUSB4"));

    Unplug("ttyUSB4");
    dialog.ReShowComPortTimer_Timer();
    // Once the chosen port is gone, the choice drops to the first remaining entry.
    EXPECT_EQ(Combo(dialog)->currentText(), "COM1");
    EXPECT_EQ(dialog.PortID, 1);

    Unplug("ttyUSB0");
    Unplug("ttyUSB2");
    Unplug("ttyACM1");
    dialog.ReShowComPortTimer_Timer();
    // With no devices the list is empty, PortID is 0 and the label is cleared.
    EXPECT_EQ(Combo(dialog)->count(), 0);
    EXPECT_EQ(dialog.PortID, 0);
    EXPECT_TRUE(Device(dialog).isEmpty());
}

// A file a run of the program as another user took from this one says
// whose it is: "Permission denied" alone would not tell him.
TEST_F(FrmComSetTest, AChoiceThatCannotBeStoredNamesWhoseTheFileIs) {
    Plug("ttyUSB0");
    Plug("ttyUSB1");
    CommPortNo = 1;
    ASSERT_TRUE(platform::WriteProfileString("language", "comPort", "1", MySetupPath()));
    // The expected prompt names the user whose id is one above the effective id as the file's
    // owner, and the running user as the one whose files are written.
    std::filesystem::permissions(MySetupPath(), std::filesystem::perms::owner_read);
    FaultyFileSystem seam;
    seam.ForeignOwner("mysetup.ini");
    FrmComSet dialog;
    Combo(dialog)->setCurrentIndex(1);
    program_.prompts.expect("The port choice could not be stored in " + MySetupPath() + ".\nThis file is " +
                                platform::traces::UserName(::geteuid() + 1) + "'s, and this program writes over only " +
                                platform::traces::UserName(::geteuid()) + "'s own files; nothing was changed",
                            platform::Buttons::Ok, platform::Answer::Ok);
    Click(dialog, "CommandOK");
    EXPECT_TRUE(program_.prompts.allAnswered());
    EXPECT_EQ(StoredPort(), "1");
}

// The reason is the failed write's own: a read-only file system leaves the
// file looking writable to any look taken afterwards. The port choice is
// said at every OK that fails, once each time.
TEST_F(FrmComSetTest, AChoiceThatCannotBeStoredSaysWhyTheWriteFailedAtEveryOk) {
    Plug("ttyUSB0");
    Plug("ttyUSB1");
    CommPortNo = 1;
    ASSERT_TRUE(platform::WriteProfileString("language", "comPort", "1", MySetupPath()));
    FaultyFileSystem seam;
    seam.ReadOnlyFolder(program_.path());
    // Two dialogs in turn, each with a failing OK, show that the prompt comes every time and not
    // only the first.
    for (int ok = 0; ok < 2; ++ok) {
        FrmComSet dialog;
        Combo(dialog)->setCurrentIndex(1);
        program_.prompts.expect("The port choice could not be stored in " + MySetupPath() +
                                    ".\nRead-only file system",
                                platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::Exclamation, true);
        Click(dialog, "CommandOK");
        EXPECT_TRUE(program_.prompts.allAnswered()) << ok;
        // The in-memory choice still becomes port 2 although nothing reached the file.
        EXPECT_EQ(CommPortNo, 2) << ok;
    }
    EXPECT_EQ(StoredPort(), "1");
}

TEST_F(FrmComSetTest, CancelChangesNothing) {
    Plug("ttyUSB0");
    Plug("ttyUSB1");
    CommPortNo = 1;
    FrmComSet dialog;
    Combo(dialog)->setCurrentIndex(1);
    Click(dialog, "CommandCancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(CommPortNo, 1);
    EXPECT_EQ(StoredPort(), std::nullopt);
}

TEST_F(FrmComSetTest, WithoutPortsOkSetsNoPortAndStoresNothing) {
    CommPortNo = 4;
    FrmComSet dialog;
    EXPECT_EQ(Combo(dialog)->count(), 0);
    EXPECT_EQ(dialog.PortID, 0);
    Click(dialog, "CommandOK");
    // OK with an empty list sets port 0 and writes no entry.
    EXPECT_EQ(CommPortNo, 0);
    EXPECT_EQ(StoredPort(), std::nullopt);
}

TEST(ComPortsTest, PortNumberOfEntryText) {
    struct Case {
        const char* text;
        std::optional<int16_t> number;
    };
    // "COM1000" reads as 100 and a space before the number is accepted; an empty, non-numeric or
    // partly numeric suffix gives nullopt.
    const Case cases[] = {{"COM3", 3}, {"COM12", 12}, {"COM1000", 100}, {"COM 7", 7},
                          {"COM", std::nullopt}, {"COMx", std::nullopt}, {"COM1a", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(PortNumberOfText(c.text), c.number) << c.text;
}

TEST_F(FrmComSetTest, StartUpChecks) {
    EXPECT_EQ(GetFirstComPort(platform::ListSerialDevices()), 0);
    EXPECT_FALSE(IsComPortExist(0, platform::ListSerialDevices()));
    Plug("ttyACM0");
    Plug("ttyUSB3");
    const auto ports = platform::ListSerialDevices();
    // COM4 (ttyUSB3) comes first because it is below COM101 (ttyACM0), whatever the plug order.
    EXPECT_EQ(GetFirstComPort(ports), 4);
    EXPECT_TRUE(IsComPortExist(101, ports));
    EXPECT_FALSE(IsComPortExist(1, ports));
}

}  // namespace
