#include "platform/save/SaveMarkers.h"

#include <algorithm>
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
#include "platform/save/Ownership.h"
#include "platform/save/CutShort.h"
#include "platform/save/EarlierJournal.h"

namespace platform::traces {

namespace {

namespace fsys = std::filesystem;

// "KQMARK 4", its file's name as a field, then "W" and the program. The
// versions before named a journal beside the set: 1 and 3 with the journal
// and the file as fields, 2 the same and then a line that marked it under a
// key of the user's.
constexpr std::string_view kHead = "KQMARK 4\n";
constexpr std::string_view kEarlierHeads[] = {"KQMARK 3\n", "KQMARK 2\n", "KQMARK 1\n"};
// A marker holds a file name and a program, or (an earlier version's) a
// path to a journal; anything longer is no marker.
constexpr std::size_t kMarkerLimit = 4 * PATH_MAX + 256;
// Rounds a placing may take without waiting (a marker removed or replaced
// between two looks) once its patience is over.
constexpr int kQuickRounds = 100;

std::string_view AsText(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string Capitalized(std::string text) {
    if (!text.empty()) text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
    return text;
}

// What is no marker of the user's own (a link, a folder, a pipe, another
// user's file) stays, and keeps the save from the name.
FileProblem InTheWay(const Place& marker, const std::string& name, const std::string& why = "") {
    struct stat st {};
    const bool his = Files().StatusAt(marker.At(), marker.name, st) == 0 && st.st_uid == ActingFor().user;
    // Another user's file may be his to move alone (in a folder with the
    // sticky bit): the set can still be saved elsewhere.
    return {his ? FileProblem::Kind::Failed : FileProblem::Kind::SaveElsewhere, marker.Path(),
            WhatStandsAt(marker) + " stands where the save marker of " + name + " goes" + why + "; nothing was changed" +
                (his ? ": move it elsewhere, then save again" : "")};
}

// The journal an earlier version's marker at `at` names for `target`, where
// it stands (under its name, or the one that version committed it under)
// and names the file, or cannot be read to tell: what it says of who wrote
// it and when. Nothing where it tells of no save of the file.
struct EarlierJournal {
    std::optional<Writer> writer;
    struct stat st {};
};
std::optional<EarlierJournal> EarlierJournalOf(std::string_view t, const Place& at, const std::string& target,
                                               Folders& folders) {
    const auto journal = TakeField(t);
    const auto name = journal ? TakeField(t) : std::nullopt;
    if (!name || !t.starts_with('\n') || journal->starts_with('/') || NameOf(target) != *name) return std::nullopt;
    const std::string path = (fsys::path(at.folder->path()) / std::string(*journal)).lexically_normal().string();
    if (KindOf(NameOf(path)) != Kind::Journal) return std::nullopt;
    Folder home = at.folder;
    if (FolderOf(path) != at.folder->path()) {
        auto reached = folders.Get(FolderOf(path));
        if (!std::holds_alternative<Folder>(reached)) return std::nullopt;
        home = std::get<Folder>(reached);
    }
    for (Kind kind : {Kind::Journal, Kind::Committed}) {
        TraceFile file = OpenTrace({home, NameOf(Renamed(path, kind))});
        if (!file.odd.empty() || (file.fd < 0 && file.error == ENOENT)) continue;
        EarlierJournal found{std::nullopt, file.st};
        const auto bytes = file.fd >= 0 ? ReadOpen(file.fd, kSmallFileLimit) : std::nullopt;
        file.Close();
        // One that cannot be read may name any file of its own folder.
        if (!bytes) return home == at.folder ? std::optional(found) : std::nullopt;
        const auto read = ReadEarlierJournal(*bytes, FolderOf(path));
        if (!read || std::find(read->files.begin(), read->files.end(), target) == read->files.end())
            return std::nullopt;
        found.writer = read->writer;
        return found;
    }
    return std::nullopt;
}

// Creates the marker at its name, exclusively and empty: 0 when placed
// (open and locked in `fd`), else the system's error (EEXIST while something
// stands there). Its permissions and group are given before it says
// anything.
int CreateMarker(const Place& marker, mode_t mode, std::optional<gid_t> group, int& fd) {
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
    const int error = group ? KeepGroup(fd, *group) : 0;
    fs.ChangeMode(fd, mode);
    if (error == 0) return 0;
    fs.UnlinkAt(marker.At(), marker.name);
    CloseLock(fd);
    return error == EEXIST || error == ENOENT ? EIO : error;
}

}  // namespace

std::vector<uint8_t> EncodeMarker(const std::string& target, const Writer& writer) {
    std::string text(kHead);
    AppendField(text, NameOf(target));
    text += "\nW";
    AppendWriter(text, writer);
    text += "\n";
    return {text.begin(), text.end()};
}

std::optional<Writer> DecodeMarker(std::span<const uint8_t> bytes, const std::string& target) {
    std::string_view t = AsText(bytes);
    if (!TakeTag(t, kHead)) return std::nullopt;
    const auto name = TakeField(t);
    if (!name || *name != NameOf(target) || !TakeTag(t, "\nW")) return std::nullopt;
    auto writer = TakeWriter(t);
    if (!writer || t != "\n") return std::nullopt;
    return writer;
}

std::string WhatStandsAt(const Place& place) {
    struct stat st {};
    if (Files().StatusAt(place.At(), place.name, st) != 0) return "Something";
    const std::string odd = OddFileAt(place);
    const std::string what = odd.empty() ? "a file" : odd;
    const std::string whose = st.st_uid == ActingFor().user ? "" : " of " + UserName(st.st_uid) + "'s";
    return Capitalized(what + whose);
}

MarkerLook LookAtMarker(const Place& target, Folders& folders) {
    MarkerLook look;
    look.target = target.Path();
    look.place = MarkerOf(target);
    // Nothing there, a folder that cannot be searched (which hides the set's
    // own files too, whose reads then say why), anything but a file, a file
    // this user may not read (his program makes none), or an empty one (its
    // save died before it changed any file): no save of this program's
    // stands. A look that failed otherwise tells nothing.
    struct stat st {};
    const int looked = LookAt(look.place, &st);
    if (looked == ENOENT || looked == EACCES || (!looked && (!S_ISREG(st.st_mode) || st.st_size == 0))) return look;
    look.st = st;
    TraceFile found = OpenTrace(look.place);
    const int error = found.error;
    // Any other reason it cannot be opened (a disk error) may hide a save.
    if (found.fd < 0 && error != ENOENT && error != EACCES && error != EPERM && found.odd.empty()) {
        look.state = MarkerLook::State::Unreadable;
        look.problem = ProblemOf(look.place.Path(), error);
        return look;
    }
    if (found.fd < 0) return look;
    look.st = found.st;
    const bool locked = Files().TryLockShared(found.fd) == 0;
    const bool noLocks = !locked && IsNoLockError(errno);
    if (!locked && !noLocks) {
        found.Close();
        look.state = MarkerLook::State::Running;
        return look;
    }
    const auto bytes = ReadOpen(found.fd, kMarkerLimit);
    found.Close();
    if (!bytes) return look;
    const std::string_view text = AsText(*bytes);
    if (text.starts_with(kHead)) {
        look.writer = DecodeMarker(*bytes, look.target);
        if (!look.writer) return look;  // half written: its save had changed no file
    } else {
        const auto head = std::find_if(std::begin(kEarlierHeads), std::end(kEarlierHeads),
                                       [&](std::string_view h) { return text.starts_with(h); });
        if (head == std::end(kEarlierHeads)) return look;
        const auto journal = EarlierJournalOf(text.substr(head->size()), look.place, look.target, folders);
        if (!journal) return look;  // its journal is gone: that save is over
        look.earlier = true;
        look.writer = journal->writer;
        if (journal->st.st_mtim.tv_sec > 0) look.st.st_mtim = journal->st.st_mtim;
    }
    look.state = MarkerLook::State::Left;
    // Where the file system keeps no locks, only the program it names tells
    // whether its save still runs.
    if (noLocks) {
        const WriterState writer = look.writer ? StateOf(*look.writer) : WriterState::Unknown;
        if (writer == WriterState::Running) look.state = MarkerLook::State::Running;
        if (writer == WriterState::Unknown) {
            look.state = MarkerLook::State::Unsure;
            look.problem = MayBeUnderWay(look.place.Path(), NameOf(look.target), look.writer);
        }
    }
    return look;
}

std::optional<FileProblem> PlaceMarker(const Place& target, mode_t mode, std::optional<gid_t> group, int& fd,
                                       std::chrono::steady_clock::time_point deadline, const std::string& forPath) {
    FileSystem& fs = Files();
    const Place marker = MarkerOf(target);
    const std::string& name = target.name;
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
        const int error = CreateMarker(marker, readable, group, fd);
        if (error == ENOENT) continue;
        if (error == 0) return done(std::nullopt);
        if (error != EEXIST) return done(ProblemOf(forPath, error));
        TraceFile found = LockIfAbandoned(marker);
        // Where the file system keeps no locks, nothing but the program a
        // marker names tells whether its save still runs.
        const bool unlocked = found.fd < 0 && IsNoLockError(found.error);
        if (unlocked) found = LockIfAbandoned(marker, NoLocks::Take);
        if (!found.odd.empty()) return done(InTheWay(marker, name));
        if (found.fd < 0) {
            if (found.error == ENOENT) continue;
            // Nothing tells what a marker this user may not open stands for.
            if (found.error == EACCES || found.error == EPERM)
                return done(InTheWay(marker, name, ", and this user may not read it"));
            if (found.error != EWOULDBLOCK) return done(ProblemOf(marker.Path(), found.error));
            // A save under way holds it; another user's file is none of a
            // save of the user's, whoever holds it.
            struct stat held {};
            if (fs.StatusAt(marker.At(), marker.name, held) == 0 && !UsersOwn(held, marker.folder))
                return done(InTheWay(marker, name));
            if (!wait()) return done(SavingElsewhere(forPath));
            continue;
        }
        const auto bytes = unlocked ? ReadOpen(found.fd, kMarkerLimit) : std::nullopt;
        const auto writer = bytes ? DecodeMarker(*bytes, target.Path()) : std::nullopt;
        const WriterState state = writer ? StateOf(*writer) : WriterState::Gone;
        bool again = false;
        if (!UsersOwn(found.st, found.folder)) {
            problem = InTheWay(marker, name);
        } else if (state == WriterState::Running) {
            again = wait();
            if (!again) problem = MayBeUnderWay(forPath, name, writer);
        } else if (state == WriterState::Unknown) {
            problem = MayBeUnderWay(marker.Path(), name, writer);
        }
        // Else it is the user's own, and no save holds it: its save died
        // before it changed any file, or was cut short where nothing of his
        // finishes it, and a load has told him so. It is replaced.
        else if (fs.UnlinkAt(marker.At(), marker.name) != 0 && errno != ENOENT) {
            problem = ProblemOf(marker.Path(), errno);
        }
        found.Close();
        if (problem) return done(problem);
    }
}

int FillMarker(int fd, const Place& target, const Writer& writer) {
    const int error = WriteAll(fd, EncodeMarker(target.Path(), writer));
    if (error) return error;
    return Files().Sync(fd) == 0 ? 0 : errno;
}

}  // namespace platform::traces
