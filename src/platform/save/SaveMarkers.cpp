#include "platform/save/SaveMarkers.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <string_view>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ActingUser.h"
#include "platform/FileSystem.h"
#include "platform/save/FolderLocks.h"
#include "platform/save/SaveTraces.h"

namespace platform::traces {

namespace {

namespace fsys = std::filesystem;

// Version 2 ended with a mark under a key of the user's, which versions 1
// and 3 do not have.
constexpr std::string_view kHead = "KQMARK 3\n";
constexpr std::string_view kMarkedHead = "KQMARK 2\n";
constexpr std::string_view kFirstHead = "KQMARK 1\n";
// A marker holds the name of its file and a path from its folder to the
// journal's, which two absolute paths bound; anything longer is no marker.
constexpr std::size_t kMarkerLimit = 4 * PATH_MAX + 256;
// Rounds a placing may take without waiting (a marker removed or replaced
// between two looks) once its patience is over.
constexpr int kQuickRounds = 100;

// What the marker open in `marker`, at `at`, holds.
std::optional<MarkerRecord> ReadMarker(const TraceFile& marker, const Place& at) {
    const auto bytes = ReadOpen(marker.fd, kMarkerLimit);
    return bytes ? DecodeMarker(*bytes, at.Path()) : std::nullopt;
}

// The journal the marker `record` (read at `at`) leads to, read, when it
// counts for the file `target` (for the file the marker names, without
// one): a journal that names the file, or one of the marker's own folder
// that cannot be read. A marker with another name is some other file linked
// there, and leads nowhere.
std::optional<JournalFile> CountingJournal(const std::optional<MarkerRecord>& record, const Place& at,
                                           const std::string* target, Folders& folders, JournalReads* reads) {
    if (!record || (target && record->target != *target)) return std::nullopt;
    // A journal beside the marker is reached through the marker's folder;
    // one elsewhere by a walk that follows only the links it may.
    Folder home = at.folder;
    if (FolderOf(record->journal) != at.folder->path()) {
        auto reached = folders.Get(FolderOf(record->journal));
        if (!std::holds_alternative<Folder>(reached)) return std::nullopt;
        home = std::get<Folder>(reached);
    }
    auto journal = JournalNow({home, NameOf(record->journal)}, reads);
    if (!journal) return std::nullopt;
    const bool counts = journal->entries ? journal->Names(record->target) : home == at.folder;
    if (!counts) return std::nullopt;
    return journal;
}

std::string Capitalized(std::string text) {
    if (!text.empty()) text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
    return text;
}

// What is no marker of the user's own and leads nowhere (a link, a folder,
// a pipe, another user's file) is the user's to move away: nothing of a
// save is lost with it.
FileProblem InTheWay(const Place& marker, const std::string& name, const std::string& why = "") {
    struct stat st {};
    const bool his = Files().StatusAt(marker.At(), marker.name, st) == 0 && st.st_uid == ActingFor().user;
    // Another user's file may be his to move alone (in a folder with the
    // sticky bit): the set can still be saved elsewhere.
    return {his ? FileProblem::Kind::Failed : FileProblem::Kind::SaveElsewhere, marker.Path(),
            WhatStandsAt(marker) + " stands where the save marker of " + name + " goes" + why + "; nothing was changed" +
                (his ? ": move it elsewhere, then save again" : "")};
}

// A save cut short whose journal stands (the user's own, which a save over
// a set standing whole removes before it places its markers, or another
// user's, which this program never removes).
FileProblem CutShort(const Place& marker, const std::string& name, const JournalFile& journal) {
    if (!UsersOwn(journal.st, journal.place.folder))
        return {FileProblem::Kind::SaveElsewhere, marker.Path(),
                "A save of " + name + " that was cut short stands in the way: its record " + NameOf(journal.path) +
                    " is " + WhoseFile(journal.st, journal.place.folder) +
                    ", which this program neither carries out nor removes; nothing was changed"};
    return {FileProblem::Kind::Failed, marker.Path(),
            "A save of " + name + " that was cut short stands in the way (" + NameOf(journal.path) +
                " keeps its record); open the file to make it whole, then save again"};
}

MarkerLook Look(const Place& marker, const std::string& target, Folders& folders, JournalReads* reads) {
    // Nothing there, a folder that cannot be searched (which hides the set's
    // own files too, whose reads then say why), anything but a file, or a
    // file this user may not read (his program makes none): no save of this
    // program's stands. Nor does an empty marker, whoever's: its save died,
    // or has yet to write it, before it wrote its journal, and so before it
    // changed any file.
    struct stat st {};
    if (Files().StatusAt(marker.At(), marker.name, st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return {};
    TraceFile found = OpenTrace(marker);
    const int error = found.error;
    // Any other reason it cannot be opened (a disk error) may hide a save.
    if (found.fd < 0 && error != ENOENT && error != EACCES && error != EPERM && found.odd.empty())
        return {MarkerLook::State::Unreadable, target, std::nullopt, ProblemOf(marker.Path(), error)};
    if (found.fd < 0) return {};
    MarkerLook look{MarkerLook::State::None, target, std::nullopt, std::nullopt};
    if (Files().TryLockShared(found.fd) != 0 && !IsNoLockError(errno)) {
        look.state = MarkerLook::State::Running;
    } else if (auto journal = CountingJournal(ReadMarker(found, marker), marker, &target, folders, reads)) {
        look.state = MarkerLook::State::Left;
        look.journal = std::move(journal);
    }
    found.Close();
    return look;
}

// Creates the marker at its name, exclusively: 0 when placed (open and
// locked in `fd`), else the system's error (EEXIST while something stands
// there). Its permissions and group are given before a byte goes in: an
// empty or half-written marker (its save died in between) says nothing,
// leads nowhere, and is the user's own, which his next save replaces.
int CreateMarker(const Place& marker, std::span<const uint8_t> bytes, mode_t mode, std::optional<gid_t> group,
                 int& fd) {
    FileSystem& fs = Files();
    fd = fs.OpenAt(marker.At(), marker.name, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_NOFOLLOW, mode);
    if (fd < 0) return errno;
    struct stat st {};
    const int locked = fs.TryLock(fd) == 0 ? 0 : errno;
    // Whoever found it before it was locked may have taken it for a dead
    // save's and removed it: then another is placed.
    if (!((locked == 0 && fs.Status(fd, st) == 0 && st.st_nlink > 0) || IsNoLockError(locked))) {
        CloseLock(fd);
        return ENOENT;
    }
    int error = group ? KeepGroup(fd, *group) : 0;
    fs.ChangeMode(fd, mode);
    if (error == 0) error = WriteAll(fd, bytes);
    if (error == 0 && fs.Sync(fd) != 0) error = errno;
    if (error == 0) return 0;
    fs.UnlinkAt(marker.At(), marker.name);
    CloseLock(fd);
    return error == EEXIST || error == ENOENT ? EIO : error;
}

}  // namespace

std::vector<uint8_t> EncodeMarker(const std::string& journal, const std::string& target) {
    const std::string folder = FolderOf(target);
    std::string text(kHead);
    AppendField(text, fsys::path(journal).lexically_relative(folder).string());
    AppendField(text, NameOf(target));
    text += "\n";
    return {text.begin(), text.end()};
}

std::optional<MarkerRecord> DecodeMarker(std::span<const uint8_t> bytes, const std::string& marker) {
    std::string_view t(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (t.starts_with(kMarkedHead)) {
        const std::string_view unmarked = WithoutMarkLine(t);
        if (unmarked.size() == t.size()) return std::nullopt;
        t = unmarked;
    } else if (!t.starts_with(kHead) && !t.starts_with(kFirstHead)) {
        return std::nullopt;
    }
    t.remove_prefix(kHead.size());
    const auto journal = TakeField(t);
    const auto name = journal ? TakeField(t) : std::nullopt;
    if (!name || t != "\n") return std::nullopt;
    // Both are named from the marker's folder: the journal by a relative
    // path, the file by its bare name.
    if (journal->starts_with('/') || name->find('/') != std::string_view::npos) return std::nullopt;
    const fsys::path folder = FolderOf(marker);
    MarkerRecord record{(folder / std::string(*journal)).lexically_normal().string(),
                        (folder / std::string(*name)).lexically_normal().string()};
    if (KindOf(NameOf(record.journal)) != Kind::Journal || FolderOf(record.target) != folder ||
        MarkerOf(record.target) != marker)
        return std::nullopt;
    return record;
}

std::optional<JournalFile> JournalNow(const Place& journal, JournalReads* reads) {
    // An earlier version committed a journal by renaming it; this one's
    // keeps its name, and the commit in the user's record of the save.
    for (Kind kind : {Kind::Journal, Kind::Committed}) {
        const Place name = Renamed(journal, kind);
        if (!Exists(name)) continue;
        if (auto found = ReadJournalFile(name, reads)) return found;
    }
    return std::nullopt;
}

std::string WhatStandsAt(const Place& place) {
    struct stat st {};
    if (Files().StatusAt(place.At(), place.name, st) != 0) return "Something";
    const std::string odd = OddFileAt(place);
    const std::string what = odd.empty() ? "a file" : odd;
    const std::string whose = st.st_uid == ActingFor().user ? "" : " of " + UserName(st.st_uid) + "'s";
    return Capitalized(what + whose);
}

MarkerLook LookAtMarker(const Place& target, Folders& folders, JournalReads* reads) {
    return Look(MarkerOf(target), target.Path(), folders, reads);
}

std::optional<FileProblem> PlaceMarker(const Place& target, const Place& journal, mode_t mode,
                                       std::optional<gid_t> group, int& fd,
                                       std::chrono::steady_clock::time_point deadline, const std::string& forPath,
                                       Folders& folders) {
    FileSystem& fs = Files();
    const Place marker = MarkerOf(target);
    const std::string targetPath = target.Path();
    const std::string& name = target.name;
    const std::vector<uint8_t> bytes = EncodeMarker(journal.Path(), targetPath);
    // Whoever may read the file may read its marker, whatever the umask.
    const mode_t readable = 0600 | (mode & 0044);
    std::optional<FileProblem> problem;
    const auto done = [&](std::optional<FileProblem> result) {
        if (result) CloseLock(fd);
        return result;
    };
    const auto wait = [&] {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        fs.Pause();
        return true;
    };
    for (int round = 0;; ++round) {
        // Whatever keeps changing at the marker's name, the loop ends with
        // the patience.
        if (round >= kQuickRounds && std::chrono::steady_clock::now() >= deadline)
            return done(SavingElsewhere(forPath));
        const int error = CreateMarker(marker, bytes, readable, group, fd);
        if (error == ENOENT) continue;
        if (error == 0) return done(std::nullopt);
        if (error != EEXIST) return done(ProblemOf(forPath, error));
        TraceFile found = LockIfAbandoned(marker);
        // Where the file system keeps no locks, nothing but a journal's
        // record tells whether its save still runs.
        const bool unlocked = found.fd < 0 && IsNoLockError(found.error);
        if (unlocked) found = LockIfAbandoned(marker, NoLocks::Take);
        if (!found.odd.empty()) return done(InTheWay(marker, name));
        if (found.fd < 0) {
            if (found.error == ENOENT) continue;
            // Nothing tells what a marker this user may not open stands for.
            if (found.error == EACCES || found.error == EPERM)
                return done(InTheWay(marker, name, ", and this user may not read it"));
            if (found.error != EWOULDBLOCK) return done(ProblemOf(marker.Path(), found.error));
            // A save under way holds it.
            if (!wait()) return done(SavingElsewhere(forPath));
            continue;
        }
        const auto record = ReadMarker(found, marker);
        const auto left = CountingJournal(record, marker, &targetPath, folders, nullptr);
        // With locks, the one taken says its save is gone.
        const WriterState writer = left && unlocked ? (left->writer ? StateOf(*left->writer) : WriterState::Unknown)
                                                    : WriterState::Gone;
        bool again = false;
        if (left && !left->entries) {
            problem = *left->unreadable;
        } else if (left && writer == WriterState::Running) {
            again = wait();
            if (!again) problem = MayBeUnderWay(forPath, name, left->writer);
        } else if (left && writer == WriterState::Unknown) {
            problem = MayBeUnderWay(marker.Path(), SetNames(*left->entries), left->writer);
        } else if (left) {
            // A save that is gone, committed or not: whoever reads the set
            // learns of it only through its markers, so they stay while its
            // journal does.
            problem = CutShort(marker, name, *left);
        } else if (!UsersOwn(found.st, found.folder)) {
            problem = InTheWay(marker, name);
        }
        // Else it is the user's own, and it leads nowhere (its save died
        // before its journal, or while it wrote the marker, or its journal is
        // gone): it is replaced.
        else if (fs.UnlinkAt(marker.At(), marker.name) != 0 && errno != ENOENT) {
            problem = ProblemOf(marker.Path(), errno);
        }
        found.Close();
        if (problem) return done(problem);
    }
}

namespace {

// Whether the marker open in `found` (at `target`'s marker) is the user's
// own and names `journal` (under either of its names) and its file.
bool Names(const TraceFile& found, const Place& target, const Place& journal) {
    if (found.fd < 0 || !UsersOwn(found.st, found.folder)) return false;
    const auto record = ReadMarker(found, MarkerOf(target));
    return record && record->target == target.Path() && record->journal == Renamed(journal.Path(), Kind::Journal);
}

}  // namespace

void RemoveMarker(const Place& target, const Place& journal) {
    const Place marker = MarkerOf(target);
    TraceFile found = LockIfAbandoned(marker, NoLocks::Take);
    if (Names(found, target, journal)) Files().UnlinkAt(marker.At(), marker.name);
    found.Close();
}

bool RemoveIfStale(const Place& marker, Folders& folders, JournalReads* reads) {
    // Without locks a running save's marker cannot be told from a stale one.
    TraceFile found = LockIfAbandoned(marker);
    const bool his = found.fd >= 0 && UsersOwn(found.st, found.folder);
    const auto record = his ? ReadMarker(found, marker) : std::nullopt;
    // One that is no whole marker (its save died as it wrote it, on a file
    // system that gives it its name first) leads nowhere either.
    const bool removed = his && !CountingJournal(record, marker, nullptr, folders, reads) &&
                         Files().UnlinkAt(marker.At(), marker.name) == 0;
    found.Close();
    return removed;
}

}  // namespace platform::traces
