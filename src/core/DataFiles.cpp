#include "core/DataFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <new>
#include <variant>

#include "core/ChannelRecord.h"
#include "core/Defaults.h"
#include "core/FactoryDataHooks.h"
#include "core/LangText.h"
#include "core/MainWindowHooks.h"
#include "core/SavedCopy.h"
#include "core/SharedState.h"
#include "core/StartupState.h"
#include "platform/ActingUser.h"
#include "platform/NameCase.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompts.h"
#include "platform/SafeFile.h"
#include "platform/save/CutShort.h"
#include "platform/save/OpenedFiles.h"
#include "platform/save/Ownership.h"
#include "platform/save/SaveRecord.h"
#include "platform/save/SaveRecovery.h"
#include "platform/save/StagedFiles.h"

namespace {

using platform::FileProblem;

constexpr std::string_view kFileError = "file error.";
constexpr std::string_view kVersionText = "V200";
constexpr int16_t kUnknownLengthText = 9065;
// The band plan every model falls back to.
constexpr std::string_view kFallbackInitFile = "Init/314KTR_0.dat";
// The longest record of a data file: a file that says it holds one is read
// only that far, since a save overwrites a longer file and keeps its tail.
constexpr std::size_t kDatRecordLimit = kDatSizeV200;

// "file error." with a second line naming the file and why.
std::string FileErrorText(const FileProblem& problem) { return std::string(kFileError) + "\n" + problem.Text(); }
void ShowFileError(const FileProblem& problem) { platform::MsgBox(FileErrorText(problem), platform::Buttons::Ok); }

FileProblem Problem(const std::string& path, std::string reason) {
    return {FileProblem::Kind::Failed, path, std::move(reason)};
}

// A configuration read from its files, not yet the program's.
struct LoadedData {
    RadioData record;
    std::vector<UFreData> channels;
    // The file read at each name of the set, in the order of Set::files.
    std::vector<platform::FileAtName> files = {};
};

// What the program remembers of the set it has open: the data file's name
// as the user chose it, and the file its load read (or its last save wrote)
// at each name of the set, in the order of Set::files.
struct OpenSet {
    std::string named;
    std::vector<platform::FileAtName> files;
};
OpenSet& TheOpenSet() {
    static OpenSet open;
    return open;
}

// The companion `named` (the data file's path with the companion's
// extension) as the data file's folder holds it, reached from that folder as
// the load or save reached it: a set written where case is ignored keeps
// CLUB.FRE beside CLUB.DAT, and a save replaces that file rather than add a
// CLUB.fre beside it or, on a stick that ignores case, rename it so. Its
// name is decided in the folder the operation holds, so another user who
// swaps a folder of the path meanwhile cannot make it one of his folder's.
// Nothing, and why, when its name is ambiguous or would be the data file's
// own, or it cannot be reached.
struct Companion {
    std::string path;       // as the data file's folder names it
    platform::Place place;  // where it is: a link of the user's may lead elsewhere
};
std::optional<Companion> CompanionOf(const platform::Place& dat, const std::optional<std::string>& named,
                                     std::string_view file, platform::Folders& folders, FileProblem& problem) {
    const std::string name = named ? std::filesystem::path(*named).filename().string() : "";
    if (!name.empty() && name != dat.name) {
        auto found = platform::NameIgnoringCase(dat.folder, name, problem);
        if (!found) return std::nullopt;  // ambiguous: the problem says why
        if (*found != dat.name) {
            auto place = folders.FileIn(dat.folder, *found);
            if (auto* refused = std::get_if<FileProblem>(&place)) {
                problem = std::move(*refused);
                return std::nullopt;
            }
            return Companion{dat.Beside(*found).Path(), std::get<platform::Place>(std::move(place))};
        }
    }
    problem = Problem(dat.Path(), "The name leaves no name for its " + std::string(file));
    return std::nullopt;
}

// The data file `named`, reached through `folders`, under the name its folder
// holds it by: a user who types club.dat for a CLUB.DAT on a stick gets the
// set CLUB.DAT, CLUB.FRE back, not a CLUB.DAT renamed to club.dat by the save.
std::variant<platform::Place, FileProblem> DataFileOf(const std::string& named, platform::Folders& folders) {
    auto reached = folders.File(named);
    if (auto* dat = std::get_if<platform::Place>(&reached)) dat->name = platform::NameAsHeld(dat->folder, dat->name);
    return reached;
}

std::optional<Companion> ChannelFileOf(const platform::Place& dat, platform::Folders& folders, FileProblem& problem) {
    return CompanionOf(dat, CompanionPath(dat.Path(), "fre"), "channel file", folders, problem);
}

// The channel file of the data file `named`, the data file reached through
// `folders`; nothing when either cannot be reached or named.
std::optional<platform::Place> ChannelFileOf(const std::string& named, platform::Folders& folders) {
    auto dat = DataFileOf(named, folders);
    if (!std::holds_alternative<platform::Place>(dat)) return std::nullopt;
    FileProblem ignored;
    auto fre = ChannelFileOf(std::get<platform::Place>(dat), folders, ignored);
    if (!fre) return std::nullopt;
    return std::move(fre->place);
}

// A data file's set as one load or save reached it: the data file once, by
// the walk (which follows only the links it may), and its companions from
// the folder it stands in, so that every step of the operation acts on
// these places and none walks again.
struct Set {
    // The data file, the channel file and, in factory mode, the test-data
    // file: a message about the whole set names the first.
    std::vector<platform::Place> files;
    // In factory mode: the test-data file as the data file's folder names it.
    std::optional<std::string> ted;

    const platform::Place& Dat() const { return files.front(); }
};

// The set of the data file `named`, reached through `folders`; nothing (and
// why) when a file of it cannot be reached or named.
std::optional<Set> SetOf(const std::string& named, platform::Folders& folders, FileProblem& problem) {
    auto reached = DataFileOf(named, folders);
    if (auto* refused = std::get_if<FileProblem>(&reached)) {
        problem = std::move(*refused);
        return std::nullopt;
    }
    Set set{{std::get<platform::Place>(std::move(reached))}, std::nullopt};
    const platform::Place dat = set.Dat();
    auto fre = ChannelFileOf(dat, folders, problem);
    if (!fre) return std::nullopt;
    set.files.push_back(std::move(fre->place));
    if (FactoryDataActive()) {
        const std::string datPath = dat.Path();
        auto ted = CompanionOf(dat,
                               FactoryHooks().companionPath ? FactoryHooks().companionPath(datPath)
                                                            : CompanionPath(datPath, "ted"),
                               "test-data file", folders, problem);
        if (!ted) return std::nullopt;
        set.ted = std::move(ted->path);
        set.files.push_back(std::move(ted->place));
    }
    return set;
}

// The first `size` bytes of the file at `place`; where `at` is given, what
// stood there, as read (a load remembers what it read, with no read of its
// own).
platform::FileBytes ReadHead(const platform::Place& place, std::size_t size, platform::FileAtName* at) {
    return at ? platform::ReadRecorded(place, size, *at) : platform::ReadFileHead(place, size);
}

// The channels of a channel file; nothing (and why) when it cannot be read
// or holds fewer than `count`.
std::optional<std::vector<UFreData>> ReadChannels(const platform::Place& fre, int16_t count, FileProblem& problem,
                                                  platform::FileAtName* at = nullptr) {
    // Records past the count are left over from a longer list, and a file of
    // any length costs no more than the records wanted.
    const std::size_t wanted = static_cast<std::size_t>(std::clamp<int16_t>(count, 0, kMaxChannels));
    platform::FileBytes bytes = ReadHead(fre, wanted * UFreData::kPackedSize, at);
    if (!bytes.ok()) {
        problem = *bytes.problem;
        return std::nullopt;
    }
    auto channels = UnpackFreFile(bytes.bytes, count);
    if (!channels)
        problem = Problem(fre.Path(), "Holds " + std::to_string(bytes.bytes.size() / UFreData::kPackedSize) +
                                          " of the " + std::to_string(count) + " channel records");
    return channels;
}

// Reads the channels and the test data that belong to `record`, from where
// the set's files were reached (`at`, in the order of Set::files); where
// `files` is given, what stood at each of them, as read.
std::optional<LoadedData> ReadCompanions(const Set& set, std::span<const platform::Place> at, RadioData record,
                                         FileProblem& problem, std::vector<platform::FileAtName>* files = nullptr) {
    LoadedData loaded{std::move(record), {}};
    const auto seen = [&](std::size_t i) { return files ? &(*files)[i] : nullptr; };
    if (loaded.record.CHCount > 0) {
        auto channels = ReadChannels(at[1], loaded.record.CHCount, problem, seen(1));
        if (!channels) return std::nullopt;
        loaded.channels = std::move(*channels);
    } else if (files) {
        // Not read: what stands there is looked at all the same.
        (*files)[1] = platform::FileAt(at[1]);
    }
    if (set.ted) {
        // The record is the file's first bytes; a longer file keeps the rest.
        platform::FileBytes ted = ReadHead(at[2], kTestDataSize, seen(2));
        if (!ted.ok() && ted.problem->kind != FileProblem::Kind::Missing) {
            problem = *ted.problem;
            return std::nullopt;
        }
        std::optional<std::span<const uint8_t>> tedBytes;
        if (ted.ok()) tedBytes = std::span<const uint8_t>(ted.bytes);
        if (!FactoryHooks().parse || !FactoryHooks().parse(*set.ted, tedBytes)) {
            problem = Problem(*set.ted,
                              "Shorter than its " + std::to_string(kTestDataSize) + "-byte record");
            return std::nullopt;
        }
    }
    return loaded;
}

// The loaded configuration becomes the saved copy, then the working copy.
void CommitLoaded(const LoadedData& loaded) {
    OldData = loaded.record;
    std::copy(loaded.channels.begin(), loaded.channels.end(), OldUFreList.begin());
    if (FactoryDataActive() && FactoryHooks().commitParsed) FactoryHooks().commitParsed();
    LoadOldRadioData();
}

// The layout of a data file: by its version text, else by its length.
struct Detected {
    std::string version;
    std::optional<DatLayout> layout;
};
std::optional<Detected> DetectVersion(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 4) {
        const std::string head(bytes.begin(), bytes.begin() + 4);
        if (IsVersionText(head)) {
            if (head == "V200") return Detected{head, DatLayout::V200};
            if (head == "V101") return Detected{head, DatLayout::V101};
            if (head == "V100") return Detected{head, DatLayout::V100};
            return Detected{head, std::nullopt};
        }
    }
    if (bytes.size() == kDatSizeV101) return Detected{"V101", DatLayout::V101};
    if (bytes.size() == kDatSizeV100) return Detected{"V100", DatLayout::V100};
    return std::nullopt;
}

// The hyper rows 7..12 a new configuration starts with (they come from the
// defaults, which work on the working copy).
std::array<HyperData, 2> DefaultUpperRows() {
    const std::array<HyperData, 2> kept = CurData.Hyper;
    InitHyperUpperCH();
    std::array<HyperData, 2> rows = CurData.Hyper;
    CurData.Hyper = kept;
    return rows;
}

bool IsSafeModelCode(std::string_view code) {
    return !code.empty() && std::all_of(code.begin(), code.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

std::optional<std::string> ModelInitFile() {
    if (!IsSafeModelCode(RadioModel)) return std::nullopt;
    return platform::BesideProgram("Init/" + RadioModel + "_" + std::to_string(PCBand) + ".dat");
}

// A default data file: the V200 layout without a version test, over the
// defaults just built.
std::optional<LoadedData> ReadInitFiles(const std::string& path) {
    platform::Folders folders;
    FileProblem ignored;
    const auto set = SetOf(path, folders, ignored);
    if (!set) return std::nullopt;
    const platform::FileBytes bytes = platform::ReadFileHead(set->Dat(), kDatRecordLimit);
    if (!bytes.ok()) return std::nullopt;
    auto record = UnpackDatFile(bytes.bytes, DatLayout::V200, CurData);
    if (!record) return std::nullopt;
    record->Band = PCBand;
    return ReadCompanions(*set, set->files, std::move(*record), ignored);
}

// Only channels 1 to 4 of a default file stand in a new configuration,
// unless the whole file is wanted.
void KeepFirstChannels(LoadedData& loaded) {
    if (FactoryFresFlag != 0 || InitDataMode != 0) return;
    std::erase_if(loaded.channels, [](const UFreData& ch) { return ch.CHNo > 4; });
    loaded.record.CHCount = static_cast<int16_t>(loaded.channels.size());
}

void LoadInitDatFile(const std::string& path) {
    auto loaded = ReadInitFiles(path);
    if (!loaded) {
        SaveOldRadioData();
        return;
    }
    KeepFirstChannels(*loaded);
    CommitLoaded(*loaded);
}

void LoadDefaultInitFile(const std::string& path) {
    const auto loaded = ReadInitFiles(path);
    if (!loaded) {
        SaveOldRadioData();
        return;
    }
    CommitLoaded(*loaded);
    // Another model's channels do not fit this one: it starts from channel 1.
    CurData.CHCount = 0;
    AddDefaultCH();
    SaveOldRadioData();
}

}  // namespace

std::optional<std::string> CompanionPath(std::string_view datPath, std::string_view extension) {
    std::filesystem::path path{std::string(datPath)};
    if (!path.has_filename()) return std::nullopt;
    path.replace_extension(extension);
    return path.string();
}

std::string WithDatExtension(std::string_view path) {
    std::string lower(path.size() >= 4 ? path.substr(path.size() - 4) : path);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string result(path);
    if (lower != ".dat") result += ".dat";
    return result;
}

std::vector<uint8_t> PackDatFile(const RadioData& record) {
    std::vector<uint8_t> out;
    out.reserve(kDatSizeV200);
    ByteWriter w(out);
    Pack(w, record, DatLayout::V200);
    return out;
}

std::vector<uint8_t> PackFreFile(std::span<const UFreData> channels) {
    std::vector<uint8_t> out;
    out.reserve(channels.size() * UFreData::kPackedSize);
    ByteWriter w(out);
    for (const UFreData& ch : channels) Pack(w, ch);
    return out;
}

std::optional<RadioData> UnpackDatFile(std::span<const uint8_t> bytes, DatLayout layout,
                                       const RadioData& base) {
    if (bytes.size() < DatSize(layout)) return std::nullopt;
    RadioData record = base;
    ByteReader r(bytes);
    Unpack(r, record, layout);
    if (record.CHCount < 0 || record.CHCount > kMaxChannels) return std::nullopt;
    return record;
}

std::optional<std::vector<UFreData>> UnpackFreFile(std::span<const uint8_t> bytes, int16_t count) {
    if (count < 0 || count > kMaxChannels) return std::nullopt;
    const auto n = static_cast<std::size_t>(count);
    if (bytes.size() / UFreData::kPackedSize < n) return std::nullopt;
    std::vector<UFreData> channels(n);
    ByteReader r(bytes);
    for (UFreData& ch : channels) Unpack(r, ch);
    return channels;
}

void ConvertFileVersion(std::string_view version, RadioData& record) {
    if (version != "V101" && version != "V100") return;
    record.Version = kVersionText;
    if (version == "V100") {
        const std::array<HyperData, 2> defaults = DefaultUpperRows();
        for (std::size_t b = 0; b < record.Hyper.size(); ++b) record.Hyper[b].HCH = defaults[b].HCH;
    }
}

bool WriteFreFile(const std::string& named, int16_t count) {
    if (count < 0 || count > kMaxChannels) return false;
    platform::Folders folders;
    const auto fre = ChannelFileOf(named, folders);
    if (!fre) return false;
    const auto bytes = PackFreFile(std::span<const UFreData>(OldUFreList).first(static_cast<std::size_t>(count)));
    // Records past `count` keep what they held.
    platform::StagedFiles files;
    return files.Reserve(std::span(&*fre, 1)) && files.StageHead(fre->Path(), bytes) && files.Commit();
}

bool ReadFreFile(const std::string& named, int16_t count) {
    platform::Folders folders;
    const auto fre = ChannelFileOf(named, folders);
    if (!fre) return false;
    FileProblem ignored;
    const auto channels = ReadChannels(*fre, count, ignored);
    if (!channels) return false;
    std::copy(channels->begin(), channels->end(), OldUFreList.begin());
    return true;
}

void NewDataFile() {
    NewRadioData();
    MainView().ReShowListByData();
}

namespace {

// What a save of `set`, named `named`, expects at each of its names: for
// the set the program has open, the file its opening found there (none at a
// name it did not look at); nothing for a name the user chose, or while the
// data has no file of its own.
std::vector<platform::FileAtName> OpenedAt(const Set& set, const std::string& named, SaveTarget target) {
    const OpenSet& open = TheOpenSet();
    if (target != SaveTarget::OpenSet || IsNewFile != 0 || open.named != named || open.files.empty()) return {};
    std::vector<platform::FileAtName> opened;
    for (std::size_t i = 0; i < set.files.size(); ++i)
        opened.push_back(i < open.files.size() ? open.files[i] : platform::NoFileAt(set.files[i]));
    return opened;
}

// The save itself; a problem leaves every old file in place. The set stands
// beside the file the name resolves to, so a data file reached through a
// link keeps its companions beside it. Each file is written from its start
// and keeps what a longer old file holds past the new bytes. The files
// written go to `written`.
std::optional<FileProblem> SaveFiles(const std::string& named, SaveTarget target,
                                     std::vector<platform::FileAtName>& written) {
    // A link another user put at the name chosen, or on its path, would pick
    // the folder of the whole set: the walk refuses it.
    platform::Folders folders;
    FileProblem problem;
    const auto set = SetOf(named, folders, problem);
    if (!set) return problem;
    const std::string path = set->Dat().Path();
    RadioData record = CurData;
    record.Band = PCBand;
    record.Version = kVersionText;
    const auto count = static_cast<std::size_t>(std::clamp<int16_t>(record.CHCount, 0, kMaxChannels));
    record.CHCount = static_cast<int16_t>(count);
    if (set->ted && !FactoryHooks().pack) return Problem(*set->ted, "No test data to write");

    // Staged where the set was reached: no file is walked to again.
    platform::StagedFiles files;
    bool saved = files.Reserve(set->files, OpenedAt(*set, named, target)) &&
                 files.StageHead(set->files[1].Path(), PackFreFile(std::span<const UFreData>(UFreList).first(count)));
    if (saved && set->ted) saved = files.StageHead(set->files[2].Path(), FactoryHooks().pack());
    saved = saved && files.StageHead(path, PackDatFile(record)) && files.Commit();
    if (!saved) return files.Problem().value_or(Problem(path, "Not written"));
    written = files.Written();
    return std::nullopt;
}

// Reads the set of a data file as it stands where the caller holds it
// steady (`at`, in the order of Set::files).
std::variant<LoadedData, std::string> ReadHeldSet(const Set& set, std::span<const platform::Place> at) {
    const std::string path = set.Dat().Path();
    // What stands at the set's names while it is held is what is read, and
    // what the load remembers of them.
    std::vector<platform::FileAtName> files(at.size());
    // One byte past the longest record tells a file of unknown length.
    const platform::FileBytes bytes = platform::ReadRecorded(at[0], kDatRecordLimit + 1, files[0]);
    if (!bytes.ok()) return FileErrorText(*bytes.problem);
    const auto detected = DetectVersion(bytes.bytes);
    if (!detected) return GetLangText(kUnknownLengthText);
    if (!detected->layout) return "File Version Error!\r\nFile Version Is " + detected->version;
    const std::size_t size = DatSize(*detected->layout);
    if (bytes.bytes.size() < size)
        return FileErrorText(Problem(path, "Shorter than its " + std::to_string(size) + "-byte record"));
    // An older layout is read over the saved copy: what it lacks keeps the
    // saved copy's values.
    auto record = UnpackDatFile(bytes.bytes, *detected->layout, OldData);
    if (!record) return FileErrorText(Problem(path, "Its channel count lies outside 0 to " + std::to_string(kMaxChannels)));
    ConvertFileVersion(detected->version, *record);
    FileProblem problem;
    auto loaded = ReadCompanions(set, at, std::move(*record), problem, &files);
    if (!loaded) return FileErrorText(problem);
    loaded->files = std::move(files);
    return std::move(*loaded);
}

// Reads the set of the data file `named` while no save changes it, and says
// nothing: the loaded configuration, or the message that refuses it (shown
// once the files are let go, so a message left open keeps no other program
// waiting), or where a save of the set was cut short and nothing of the
// user's finishes it, what stands (a CutShort problem), unless `asItStands`
// (his word to read it as it stands). What the load left alone beside the
// set goes to `leftAlone`, a line each.
std::variant<LoadedData, std::string, FileProblem> ReadSet(const std::string& named,
                                                           std::vector<FileProblem>& leftAlone, bool asItStands) {
    platform::Folders folders;
    FileProblem problem;
    const auto set = SetOf(named, folders, problem);
    if (!set) return FileErrorText(problem);
    // A save of the set that was cut short is finished first, and a set a
    // save changed while it was read is read again, so the files read are
    // one whole set. Every file is held and read where the set was reached:
    // no round walks to it again.
    auto read = platform::ReadSteadily(
        std::span<const platform::Place>(set->files),
        [&](std::span<const platform::Place> at) { return ReadHeldSet(*set, at); }, &leftAlone, asItStands);
    if (const auto* refused = std::get_if<FileProblem>(&read)) {
        if (refused->kind == FileProblem::Kind::CutShort) return *refused;
        return FileErrorText(*refused);
    }
    auto& held = std::get<0>(read);
    if (auto* message = std::get_if<std::string>(&held)) return std::move(*message);
    return std::move(std::get<LoadedData>(held));
}

// Asks the user, where a save of a set was cut short and nothing of his
// finishes it, whether to open the set as it stands; whether he said so.
bool OpenAsItStands(const FileProblem& cutShort) {
    return platform::MsgBoxTitled(cutShort.Text() + "\n\n" + platform::traces::kOpenAsItStands,
                                  platform::traces::kOpenAsItStandsTitle, platform::Buttons::YesNo,
                                  platform::Icon::Question) == platform::Answer::Yes;
}

// The load itself; nothing of the program's data changes unless it succeeds.
bool LoadFiles(const std::string& named) {
    std::vector<FileProblem> leftAlone;
    auto read = ReadSet(named, leftAlone, false);
    if (const auto* cutShort = std::get_if<FileProblem>(&read)) {
        if (!OpenAsItStands(*cutShort)) return false;
        read = ReadSet(named, leftAlone, true);
    }
    if (const auto* refused = std::get_if<std::string>(&read)) {
        platform::MsgBox(*refused, platform::Buttons::Ok);
        return false;
    }
    if (const auto* still = std::get_if<FileProblem>(&read)) {
        ShowFileError(*still);
        return false;
    }
    for (const FileProblem& left : leftAlone) platform::MsgBox(left.Text(), platform::Buttons::Ok);
    CommitLoaded(std::get<LoadedData>(read));
    DataFileName = named;
    TheOpenSet() = {named, std::move(std::get<LoadedData>(read).files)};
    IsNewFile = 0;
    MainView().ReShowListByData();
    return true;
}

}  // namespace

bool WriteDatFile(SaveTarget target) {
    const std::string path = DataFileName;
    std::optional<FileProblem> problem;
    std::vector<platform::FileAtName> written;
    try {
        problem = SaveFiles(path, target, written);
    } catch (const std::bad_alloc&) {
        problem = Problem(path, "Not enough memory");
    }
    // Saves go on where the user's state folder cannot hold their records;
    // he learns once what that means should one be cut short.
    if (const auto unkept = platform::traces::TakeUnkeptStateNotice()) {
        const std::string user = platform::traces::UserName(platform::ActingFor().user);
        platform::MsgBox(std::string(problem ? "" : "The set was saved. ") + "The saves of " + user +
                             " cannot be recorded in his state folder, so a save of his cut short is not finished "
                             "on its own: the next File > Open of its set says so and asks whether to open it as it "
                             "stands.\n" + unkept->Text(),
                         platform::Buttons::Ok);
    }
    if (problem) {
        // What keeps this name from a save does not keep another: the data
        // stays, and a copy of the user's own can be written there.
        if (problem->kind == FileProblem::Kind::SaveElsewhere)
            problem->reason += ", and Save As to another name writes a copy that is " +
                               platform::traces::UserName(platform::ActingFor().user) + "'s own";
        ShowFileError(*problem);
        return false;
    }
    TheOpenSet() = {path, std::move(written)};
    CurData.Version = kVersionText;
    SaveOldRadioData();
    IsNewFile = 0;
    MainView().ShowMainTxt();
    return true;
}

void ForgetOpenSet() { TheOpenSet() = {}; }

bool ReadDatFile() { return ReadDatFile(DataFileName); }

bool ReadDatFile(const std::string& path) {
    try {
        return LoadFiles(path);
    } catch (const std::bad_alloc&) {
        ShowFileError(Problem(path, "Not enough memory"));
        return false;
    }
}

void LoadInitFile() {
    const auto own = ModelInitFile();
    if (own && platform::FileExists(*own)) LoadInitDatFile(*own);
    else LoadDefaultInitFile(platform::BesideProgram(kFallbackInitFile));
}
