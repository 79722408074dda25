/*
 * Describes the main window's menus, tool buttons and tree as tables of entries, each tied to a
 * MainCommand, and carries out the file commands New, Init, Open, Save and Save As. Menu items and
 * tree nodes are shown or hidden from the feature switches read each time the tables are built, so
 * they follow the switches' values at that moment. The file commands share one rule: changed data
 * is offered for saving first, and a Yes whose save does not happen stops the command.
 * HyperNormalChannelLists derives two sorted channel-number lists from the loaded channels.
 */
#include "mainwindow/MainCommands.h"

#include <algorithm>
#include <array>

#include "core/BandPlan.h"
#include "core/DataFiles.h"
#include "core/FreCodec.h"
#include "core/LangText.h"
#include "core/MsgText.h"
#include "core/NumericText.h"
#include "core/SavedCopy.h"
#include "core/SharedState.h"
#include "core/TextCodec.h"
#include "platform/FileDialogs.h"
#include "platform/Prompts.h"

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// Feature switches are numbers: any non-zero value counts as on.
bool On(int16_t featureSwitch) { return featureSwitch != 0; }

// Only spaces are trimmed, at both ends: "  Save? " gives "Save?", and a text of spaces alone
// gives an empty text.
std::string TrimBlanks(std::string text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// The question before data that changed is replaced. Yes saves first; the
// command goes on only when that save really happened, since going on
// would otherwise lose the data the user meant to keep.
enum class SaveFirst { GoOn, Stop };
// Unchanged data asks nothing. No goes on without saving, and Cancel goes on too unless
// cancelStops, so the command stops only on Yes with a save that did not happen, or on Cancel when
// cancelStops.
SaveFirst AskSaveFirst(const std::string& question, bool cancelStops) {
    if (!IsDataChanged()) return SaveFirst::GoOn;
    switch (platform::MsgBox(question, Buttons::YesNoCancel, Icon::Exclamation)) {
        case Answer::Yes: return FileSave() ? SaveFirst::GoOn : SaveFirst::Stop;
        case Answer::Cancel: return cancelStops ? SaveFirst::Stop : SaveFirst::GoOn;
        default: return SaveFirst::GoOn;
    }
}

// New and Init share everything but the clearing question and whether
// Cancel at the first question stops.
void NewData(bool cancelStops) {
    const std::string question = TrimBlanks(GetMsgText("9001"));
    if (AskSaveFirst(question, cancelStops) == SaveFirst::Stop) return;
    // InitDataMode is 0 except while SetInit runs, so New puts the clear-all question and Init
    // skips it; anything but OK there stops before the data is cleared.
    if (InitDataMode == 0 &&
        platform::MsgBox(MsgText().MsgClearAll, Buttons::OkCancel, Icon::Exclamation) != Answer::Ok)
        return;
    NewDataFile();
}

}  // namespace

namespace {

// The builders differ in what they fix: only Item gives a shortcut and a command with a
// visibility, and only Check sets the last field true.
MenuEntry Menu(std::string_view name, std::string_view parent, int16_t caption) {
    return {name, parent, caption, {}, true, MainCommand::None, false};
}
MenuEntry Bar(std::string_view name, std::string_view parent, bool shown = true) {
    return {name, parent, 0, {}, shown, MainCommand::None, false};
}
MenuEntry Item(std::string_view name, std::string_view parent, int16_t caption, MainCommand command,
               bool shown = true, std::string_view shortcut = {}) {
    return {name, parent, caption, shortcut, shown, command, false};
}
MenuEntry Check(std::string_view name, std::string_view parent, int16_t caption, MainCommand command) {
    return {name, parent, caption, {}, true, command, true};
}
// A gap has no key, caption or image, and no command.
ToolButtonEntry Gap() { return {{}, 0, 0, MainCommand::None}; }

}  // namespace

std::vector<MenuEntry> MenuEntries() {
    using C = MainCommand;
    // The switches are read at each call, so a menu built again follows their present values.
    const bool scan = On(ScanEnable);
    const bool alert = On(AlertEnable);
    const bool help = On(HelpEnable);
    const bool factory = TestDataEnable;
    // Entries built with this stay in the table but are never shown.
    constexpr bool kNeverShown = false;
    return {
        Menu("mnuFile", "", 1000),
        Item("mnuFileNew", "mnuFile", 1001, C::FileNew, true, "Ctrl+N"),
        Item("mnuFileOpen", "mnuFile", 1002, C::FileOpen, true, "Ctrl+O"),
        Item("mnuFileSave", "mnuFile", 1003, C::FileSave, true, "Ctrl+S"),
        Item("mnuFileSaveAs", "mnuFile", 1004, C::FileSaveAs),
        Bar("mnuFileBar0", "mnuFile", kNeverShown),
        Item("mnuFilePrint", "mnuFile", 1005, C::FilePrint, kNeverShown),
        Bar("mnuFileBar1", "mnuFile"),
        Item("mnuFileExit", "mnuFile", 1006, C::FileExit),
        Menu("MnuModel", "", 1060),
        Item("MnuModelInfo", "MnuModel", 1061, C::ModelInfo),
        Menu("mnuEdit", "", 1010),
        Menu("mnuEditCH", "mnuEdit", 1011),
        Item("mnuEditCH_Normal", "mnuEditCH", 1070, C::ViewNormal),
        Item("mnuEditCH_Limit", "mnuEditCH", 1071, C::ViewLimit),
        Item("mnuEditCH_Hyper1", "mnuEditCH", 1072, C::ViewHyper1),
        Item("mnuEditCH_Hyper2", "mnuEditCH", 1073, C::ViewHyper2),
        Item("MnuViewSetMode", "mnuEdit", 1021, C::Options),
        Item("MnuViewTV", "mnuEdit", 1022, C::TVList, kNeverShown),
        Item("MnuViewDTMF", "mnuEdit", 1023, C::DTMF),
        Item("MnuView2Tone", "mnuEdit", 1024, C::TwoTone),
        Item("MnuView5Tone", "mnuEdit", 1025, C::FiveTone),
        Item("MnuViewScan", "mnuEdit", 2401, C::Scan, scan),
        Item("MnuViewAlert", "mnuEdit", 2601, C::Alert, alert),
        Item("MnuCommBook", "mnuEdit", 1804, C::CommBook),
        Item("MnuViewNote", "mnuEdit", 3301, C::Note),
        Item("MnuEMg", "mnuEdit", 1028, C::EmbedInfo),
        Item("mnuTestData", "mnuEdit", 8001, C::TestData, factory),
        Bar("mnuEditBar0", "mnuEdit"),
        Item("MnuCHBatch", "mnuEdit", 1029, C::CHBatch),
        Menu("MnuSet", "", 1030),
        Item("MnuSetCom", "MnuSet", 1031, C::SetCom),
        Item("MnuSetLanguage", "MnuSet", 1032, C::SetLanguage),
        Item("MnuSetInit", "MnuSet", 1033, C::SetInit),
        Menu("mnuPro", "", 1040),
        Item("mnuProRead", "mnuPro", 1041, C::ProRead),
        Item("MnuProWrite", "mnuPro", 1042, C::ProWrite),
        Item("MnuProPassWord", "mnuPro", 1043, C::ProPassWord),
        Menu("MnuView", "", 1020),
        Check("MnuViewToolBar", "MnuView", 1026, C::ViewToolBar),
        Check("MnuViewStatusBar", "MnuView", 1027, C::ViewStatusBar),
        Menu("MnuHelp", "", 1050),
        Item("MnuHelpContent", "MnuHelp", 1051, C::HelpContent, help),
        Item("MnuHelpAbout", "MnuHelp", 1052, C::HelpAbout),
    };
}

const std::vector<ToolButtonEntry>& ToolButtonEntries() {
    using C = MainCommand;
    // Built once, on the first call; unlike the menu, no entry here depends on a switch.
    static const std::vector<ToolButtonEntry> entries = {
        Gap(),
        {"TNewFile", 1001, 1, C::FileNew},
        {"TOpenFile", 1002, 2, C::FileOpen},
        {"TSaveFile", 1003, 3, C::FileSave},
        Gap(),
        {"TCommRead", 1041, 5, C::ProRead},
        {"TCommPort", 0, 6, C::SetCom},
        {"TCommWrite", 1042, 7, C::ProWrite},
        Gap(),
        {"TAbout", 1052, 8, C::HelpAbout},
    };
    return entries;
}

MainCommand ToolButtonCommand(std::string_view key) {
    for (const auto& e : ToolButtonEntries())
        if (!e.key.empty() && e.key == key) return e.command;
    return MainCommand::None;
}

namespace {

struct TreeSpec {
    std::string_view key;
    std::string_view parent;
    int16_t text;  // language text; 0 for the two nodes with texts of their own
    MainCommand command;
};

// TreeNodes keeps this order, and every parent here comes before its children.
constexpr std::array kTree{
    TreeSpec{"N0", "", 0, MainCommand::None},
    TreeSpec{"N1", "N0", 0, MainCommand::ShowGrid},
    TreeSpec{"N100", "N1", 5070, MainCommand::ViewNormal},
    TreeSpec{"N101", "N1", 5071, MainCommand::ViewLimit},
    TreeSpec{"N102", "N1", 5072, MainCommand::ViewHyper1},
    TreeSpec{"N103", "N1", 5073, MainCommand::ViewHyper2},
    TreeSpec{"N4", "N0", 5021, MainCommand::Options},
    TreeSpec{"N5", "N0", 5023, MainCommand::DTMF},
    TreeSpec{"N6", "N0", 5024, MainCommand::TwoTone},
    TreeSpec{"N7", "N0", 5025, MainCommand::FiveTone},
    TreeSpec{"N10", "N0", 2400, MainCommand::Scan},
    TreeSpec{"N11", "N0", 2600, MainCommand::Alert},
    TreeSpec{"N8", "N0", 5804, MainCommand::CommBook},
    TreeSpec{"N15", "N0", 3300, MainCommand::Note},
    TreeSpec{"N9", "N0", 5028, MainCommand::EmbedInfo},
    TreeSpec{"N14", "N0", 8000, MainCommand::TestData},
};

// Only the scan, alert and test-data nodes depend on a switch; every other key, an unknown one
// included, exists.
bool NodeExists(std::string_view key) {
    if (key == "N10") return On(ScanEnable);
    if (key == "N11") return On(AlertEnable);
    if (key == "N14") return TestDataEnable;
    return true;
}

}  // namespace

std::vector<TreeNodeEntry> TreeNodes() {
    std::vector<TreeNodeEntry> nodes;
    for (const TreeSpec& s : kTree) {
        if (!NodeExists(s.key)) continue;
        // The root shows the model name, the channel node the fixed text CH, and every other node
        // its language text.
        std::string text = s.key == "N0" ? ModelName : s.key == "N1" ? std::string("CH") : GetLangText(s.text);
        // The last field is true only for the root and the channel node.
        nodes.push_back({std::string(s.key), std::string(s.parent), std::move(text), s.command,
                         s.key == "N0" || s.key == "N1"});
    }
    return nodes;
}

// Looks only at kTree, not at NodeExists, so the key of a switched-off node still gives its
// command.
MainCommand TreeNodeCommand(std::string_view key) {
    for (const TreeSpec& s : kTree)
        if (s.key == key) return s.command;
    return MainCommand::None;
}

// A description and a pattern joined by '|': the data-file text followed by " (*.dat)", then the
// pattern *.dat.
std::string DataFileFilter() { return MsgText().MsgDataFile + " (*.dat)|*.dat"; }

std::string OverwriteQuestion(std::string_view dataFileName) {
    // Example: a file title of ABC gives "ABC" in quotes, followed directly by the overwrite text.
    return "\"" + GetFileTitle(dataFileName) + "\"" + MsgText().MsgOverwrite;
}

void FileNew() { NewData(false); }

// Mode -1 makes NewData skip the clear-all question, and Cancel at the save question stops; the
// mode is set back to 0 on return.
void SetInit() {
    InitDataMode = -1;
    NewData(true);
    InitDataMode = 0;
}

void FileOpen() {
    if (AskSaveFirst(MsgText().MsgFileModified, true) == SaveFirst::Stop) return;
    platform::FileDialogRequest request;
    request.filter = DataFileFilter();
    const auto path = platform::OpenFileDialog(request);
    if (!path) return;
    ReadDatFile(*path);
}

bool FileSave() {
    // While IsNewFile is non-zero the save always goes through Save As, which asks for a name;
    // otherwise the user must confirm overwriting DataFileName.
    if (IsNewFile != 0) return FileSaveAs();
    if (platform::MsgBox(OverwriteQuestion(DataFileName), Buttons::OkCancel, Icon::Question) != Answer::Ok)
        return false;
    return WriteDatFile();
}

bool FileSaveAs() {
    platform::FileDialogRequest request;
    request.filter = DataFileFilter();
    request.initialName = DataFileName;
    const auto path = platform::SaveFileDialog(request);
    // An empty path counts as a cancelled dialog.
    if (!path || path->empty()) return false;
    const std::string previous = DataFileName;
    DataFileName = WithDatExtension(*path);
    if (WriteDatFile(SaveTarget::ChosenName)) return true;
    // A failed write puts the previous name back, so a failed Save As leaves DataFileName as it
    // was.
    DataFileName = previous;
    return false;
}

HyperChannelLists HyperNormalChannelLists() {
    HyperChannelLists lists;
    // A negative count lists nothing, and a count above kMaxChannels is cut to it.
    const auto count = std::clamp<int16_t>(CurData.CHCount, 0, kMaxChannels);
    for (int16_t i = 0; i < count; ++i) {
        const UFreData& ch = UFreList[static_cast<std::size_t>(i)];
        lists.left.push_back(ch.CHNo);
        // A damaged code lists the channel on the left only, without a message.
        const std::string code = ch.RxFre.value();
        const auto rx = IsNumericText(code) ? ReadFre(CodeToFre(code)) : std::nullopt;
        // Every channel goes on the left; only one whose receive frequency decodes and passes
        // IsStdTxFre goes on the right as well.
        if (rx && IsStdTxFre(*rx)) lists.right.push_back(ch.CHNo);
    }
    // Both lists are sorted with duplicates removed: channel numbers 5, 2, 5 give 2, 5.
    for (auto* list : {&lists.left, &lists.right}) {
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    return lists;
}
