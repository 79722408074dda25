/*
 * Lets the user pick the serial port. The list comes from ChooseComPort, the chosen entry's device
 * path shows beside it, and PortID follows the entry in hand. A one-second timer reads the ports
 * again through ChooseComPort(PortID), so ports that appear or vanish show up while the dialog is
 * open, and the user's pick stays chosen while it is listed. OK passes the chosen entry's text to
 * AcceptComPort. The timer runs from Form_Load until done() ends the dialog.
 */
#include "link/ui/FrmComSet.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "core/SharedState.h"
#include "link/ComPorts.h"
#include "platform/Prompts.h"
#include "platform/TextConvert.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/GuardedSlots.h"
#include "platform/ui/Lang.h"

namespace {

using platform::Kind;
using platform::Row;

// How often, in milliseconds, the port list is read again; each read is a full ChooseComPort call.
constexpr int kRefreshMs = 1000;

constexpr platform::ControlRow kRows[] = {
    Row(Kind::Label, "Label1").At(0, 270).Text(1402).Before("Combo1", -1, 100),
    Row(Kind::List, "Combo1").At(1080, 240, 1335).Tab(0),
    Row(Kind::Label, "LabelDevice").At(2520, 270, 2175),
    Row(Kind::CommandButton, "CommandOK").At(1200, 780, 1215).Tab(1).Text(101),
    Row(Kind::CommandButton, "CommandCancel").At(2640, 780, 1215).Tab(2).Text(102),
};

// Enter presses OK, as it always did.
constexpr auto kForm = platform::Form("FrmComSet").Text(1401).Size(4815, 1335).EnterPressesDefault();

}  // namespace

FrmComSet::FrmComSet(QWidget* parent) : QDialog(parent) {
    platform::BuildForm(*this, kForm, kRows);
    auto* ok = platform::Ctl<QPushButton>(this, "CommandOK");
    ok->setDefault(true);
    auto* timer = platform::Named(new QTimer(this), "ReShowComPortTimer");
    timer->setInterval(kRefreshMs);

    platform::OnEvent(platform::Ctl<platform::ComboBox>(this, "Combo1"), &QComboBox::currentIndexChanged, this,
                      "Combo1_Click", [this] { Combo1_Click(); });
    platform::OnEvent(ok, &QPushButton::clicked, this, "CommandOK_Click", [this] { CommandOK_Click(); });
    platform::OnEvent(platform::Ctl<QPushButton>(this, "CommandCancel"), &QPushButton::clicked, this,
                      "CommandCancel_Click", [this] { CommandCancel_Click(); });
    platform::OnEvent(timer, &QTimer::timeout, this, "ReShowComPortTimer_Timer",
                      [this] { ReShowComPortTimer_Timer(); });

    Form_Load();
}

void FrmComSet::InitComSetShow() {
    setWindowTitle(platform::Lang(1401));
    platform::Ctl<QLabel>(this, "Label1")->setText(platform::Lang(1402));
    platform::PlaceLabels(*this);
    SetOKCancelCaption(this);
}

void FrmComSet::Form_Load() {
    InitComSetShow();
    // The list opens on the stored CommPortNo; when that port is not listed the first entry is
    // chosen, and PortID takes the chosen entry's number, not the stored one.
    const auto choice = ChooseComPort(CommPortNo);
    ShowList(choice.entries, choice.paths, choice.index);
    PortID = choice.portId;
    platform::Ctl<QTimer>(this, "ReShowComPortTimer")->start();
}

void FrmComSet::ShowList(const std::vector<std::string>& entries, const std::vector<std::string>& paths,
                         int index) {
    auto* combo = platform::Ctl<platform::ComboBox>(this, "Combo1");
    // paths_ is kept in step with the entries so ShowDevice can show the path of any chosen index.
    paths_ = paths;
    std::vector<std::string> shown;
    for (int i = 0; i < combo->ListCount(); ++i) shown.push_back(combo->List(i));
    // The items are rebuilt only when the ports changed, so a timer tick that finds the same ports
    // leaves the list's items alone.
    if (shown != entries) {
        // Clear() emits no change and the first item added selects nothing.
        combo->Clear();
        for (const auto& e : entries) combo->AddItem(e);
    }
    combo->SetListIndex(index);
    ShowDevice();
}

void FrmComSet::ShowDevice() {
    const int i = platform::Ctl<platform::ComboBox>(this, "Combo1")->ListIndex();
    platform::Ctl<QLabel>(this, "LabelDevice")
        ->setText(i >= 0 && i < static_cast<int>(paths_.size()) ? platform::QText(paths_[static_cast<std::size_t>(i)])
                                                               : QString());
}

void FrmComSet::Combo1_Click() {
    auto* combo = platform::Ctl<platform::ComboBox>(this, "Combo1");
    const int i = combo->ListIndex();
    // An entry whose text is no number gives PortID 0, as no selection does.
    PortID = i < 0 ? 0 : PortNumberOfText(combo->List(i)).value_or(0);
    ShowDevice();
}

void FrmComSet::ReShowComPortTimer_Timer() {
    // Asked with PortID rather than CommPortNo, so the entry the user picked stays chosen across
    // refreshes for as long as its port is listed.
    const auto choice = ChooseComPort(PortID);
    ShowList(choice.entries, choice.paths, choice.index);
    PortID = choice.portId;
}

void FrmComSet::CommandOK_Click() {
    auto* combo = platform::Ctl<platform::ComboBox>(this, "Combo1");
    std::optional<std::string> chosen;
    if (combo->ListIndex() >= 0) chosen = combo->List(combo->ListIndex());
    // Said at every choice that fails, not once a run as the start-up
    // write-back of the same file is: the user asked for this one.
    if (const auto problem = AcceptComPort(chosen))
        platform::MsgBox(PortNotStoredText(*problem), platform::Buttons::Ok, platform::Icon::Exclamation);
    // The dialog closes even when the choice could not be stored.
    accept();
}

void FrmComSet::CommandCancel_Click() { reject(); }

void FrmComSet::done(int result) {
    // OK, Cancel and closing the window all end here, so the timer stops however the dialog ends.
    platform::Ctl<QTimer>(this, "ReShowComPortTimer")->stop();
    QDialog::done(result);
}
