#include "platform/save/SaveRecovery.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "platform/ActingUser.h"
#include "platform/FileSystem.h"
#include "platform/save/CarryOut.h"
#include "platform/save/CutShort.h"
#include "platform/save/Ownership.h"
#include "platform/save/SaveMarkers.h"
#include "platform/save/SaveRecord.h"
#include "platform/save/SaveTraces.h"

namespace platform {

namespace {

using traces::Kind;
using traces::RecordedFile;
using Clock = std::chrono::steady_clock;

std::vector<std::string> PathsOf(std::span<const Place> files) {
    std::vector<std::string> paths;
    for (const Place& f : files) paths.push_back(f.Path());
    return paths;
}

bool Contains(std::span<const std::string> files, const std::string& file) {
    return std::find(files.begin(), files.end(), file) != files.end();
}

// A save of the user's own under way, as his record of it says, that
// touches the set: its files bound to the folders reached, the record's own
// folder being the set's that is the one the save reached (by its path, or
// by its identity where it was moved).
struct FoundSave {
    traces::FoundRecord found;
    const traces::SaveRecord& Record() const { return *found.record; }
    std::string Set() const {
        std::vector<std::string> targets;
        for (const RecordedFile& f : Record().files) targets.push_back(f.target);
        return traces::SetNames(targets);
    }
    bool Names(const std::string& file) const {
        return std::any_of(Record().files.begin(), Record().files.end(),
                           [&](const RecordedFile& f) { return f.target == file; });
    }
};

// What a look at a set's folders, at its files' markers and at the user's
// records finds.
struct Found {
    std::vector<FoundSave> saves;
    std::vector<Place> strays;        // empty temporary files and markers of his that no record names
    std::vector<Place> broken;        // records of his that are none of this version, or name no file
    std::vector<traces::MarkerLook> left;  // markers of saves that are gone
    bool running = false;             // a marker of a save under way
    std::optional<FileProblem> unlookable;  // a marker that cannot be looked into
    std::optional<FileProblem> unsure;      // a marker whose save may still run, where nothing tells
    std::optional<FileProblem> unread;      // why his records could not all be read

    bool Any() const { return !saves.empty() || !strays.empty() || !broken.empty(); }
};

// The user's records (of saves under way that touch `files`, and those that
// are none, which go), and the temporary files any of his records names.
void FindSaves(std::span<const Place> files, Found& found, std::set<std::string>& named) {
    const std::vector<std::string> paths = PathsOf(files);
    traces::RecordsSeen seen = traces::RecordsUnderWay();
    found.unread = std::move(seen.unread);
    for (traces::FoundRecord& record : seen.records) {
        // One that is none, or names no file yet (its save died before it
        // made one), is over.
        if (!record.record || record.record->files.empty()) {
            found.broken.push_back(record.place);
            continue;
        }
        traces::SaveRecord& r = *record.record;
        const auto name = [&] {
            for (const RecordedFile& f : r.files) {
                named.insert(traces::FolderOf(f.target) + "/" + f.temp);
                if (!f.copy.empty()) named.insert(traces::FolderOf(f.target) + "/" + f.copy);
            }
        };
        const auto in = std::find_if(files.begin(), files.end(), [&](const Place& file) {
            const traces::Identity identity = traces::IdentityOf(file.folder);
            return file.folder->path() == r.folder || (!identity.unknown && identity == r.folderIdentity);
        });
        if (in == files.end()) {
            name();
            continue;
        }
        const Folder& folder = in->folder;
        // A folder moved on its device names its files from where it is now.
        if (folder->path() != r.folder) {
            auto moved = traces::DecodeRecord(record.bytes, folder->path());
            if (moved) r = std::move(*moved);
        }
        name();
        for (RecordedFile& f : r.files) {
            if (traces::FolderOf(f.target) == folder->path()) f.folder = folder;
            for (const Place& file : files)
                if (!f.folder && file.Path() == f.target) f.folder = file.folder;
        }
        if (std::none_of(r.files.begin(), r.files.end(), [&](const RecordedFile& f) { return Contains(paths, f.target); }))
            continue;
        found.saves.push_back({std::move(record)});
    }
}

// Whether `place` may be a leftover: an empty temporary file or marker of
// the user's own that no record names. It holds nothing: its save died
// before it wrote it. One that is not empty may be the only copy of a file's
// new contents, or tell of a save cut short, and stays.
bool MayBeStray(const Place& place, const std::set<std::string>& named) {
    struct stat st {};
    return !named.contains(place.Path()) && Files().StatusAt(place.At(), place.name, st) == 0 && S_ISREG(st.st_mode) &&
           st.st_size == 0 && traces::UsersOwn(st, place.folder);
}

// The leftovers a folder's list shows.
void ListStrays(const Folder& folder, const std::set<std::string>& named, Found& found) {
    std::vector<std::string> names;
    if (Files().ListFolder(folder->fd(), names) != 0) return;
    for (const std::string& name : names) {
        const auto kind = traces::KindOf(name);
        const Place place{folder, name};
        if ((kind == Kind::Temp || kind == Kind::Marker) && MayBeStray(place, named)) found.strays.push_back(place);
    }
}

// Whether the marker `look` found is another user's, beside a file of the
// user's own.
bool OthersBesideHis(const traces::MarkerLook& look) {
    const Folder& folder = look.place.folder;
    if (traces::UsersOwn(look.st, folder)) return false;
    struct stat file {};
    const Place target{folder, traces::NameOf(look.target)};
    return Files().StatusAt(target.At(), target.name, file) == 0 && file.st_uid != look.st.st_uid &&
           traces::UsersOwn(file, folder);
}

// What the markers of `files` say, what the folders' lists show, and the
// user's saves under way that touch them.
Found Survey(std::span<const Folder> folders, std::span<const Place> files, Folders& reached) {
    Found found;
    std::set<std::string> named;
    FindSaves(files, found, named);
    for (const Folder& folder : folders) ListStrays(folder, named, found);
    for (const Place& file : files) {
        // A folder that cannot be listed still shows a file's marker.
        const Place marker = traces::MarkerOf(file);
        if (MayBeStray(marker, named) &&
            std::none_of(found.strays.begin(), found.strays.end(), [&](const Place& p) { return p.Path() == marker.Path(); }))
            found.strays.push_back(marker);
        traces::MarkerLook look = traces::LookAtMarker(file, reached);
        using State = traces::MarkerLook::State;
        // Only the user's own saves change his files: another user's marker
        // beside one of them, whoever holds it, keeps no load waiting, and
        // is told as one left alone.
        if (look.state != State::None && look.state != State::Left && OthersBesideHis(look))
            look.state = State::Left;
        if (look.state == State::Running) found.running = true;
        if (look.state == State::Unreadable && !found.unlookable) found.unlookable = look.problem;
        if (look.state == State::Unsure && !found.unsure) found.unsure = look.problem;
        if (look.state == State::Left) found.left.push_back(std::move(look));
    }
    return found;
}

// The folders of `places`, once each, in the order every process takes them.
std::vector<Folder> FoldersOf(const std::vector<Folder>& places) {
    std::vector<std::pair<std::pair<traces::Identity, std::string>, Folder>> folders;
    for (const Folder& f : places)
        if (f) folders.push_back({{traces::IdentityOf(f), f->path()}, f});
    std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Folder> out;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const auto& [id, path] = folders[i].first;
        const auto& before = folders[i > 0 ? i - 1 : 0].first;
        const bool same = i > 0 && before.first == id && (!id.unknown || before.second == path);
        if (!same) out.push_back(folders[i].second);
    }
    return out;
}

std::vector<Folder> FoldersOf(std::span<const Place> files) {
    std::vector<Folder> folders;
    for (const Place& f : files) folders.push_back(f.folder);
    return FoldersOf(folders);
}

std::optional<FileProblem> TakeAll(std::span<const Folder> folders, FolderLocks& locks, FolderLocks::Mode mode,
                                   Clock::time_point deadline, const std::string& forPath) {
    for (const Folder& folder : folders)
        if (auto busy = locks.Take(folder, mode, deadline, forPath)) return busy;
    return std::nullopt;
}

// The user's record at `place`, open and locked, once the save that holds
// it is done; not open when it is gone meanwhile, or with `problem` set.
// Where the file system keeps no locks, the program the record names says
// whether its save still runs: only one known to be gone is taken. `read`
// is the record as it was read, which must be the one locked, still under
// its name.
traces::TraceFile LockRecord(const Place& place, const struct stat& read, const traces::Writer& writer,
                             const std::string& set, Clock::time_point deadline, const std::string& forPath,
                             std::optional<FileProblem>& problem) {
    for (;;) {
        traces::TraceFile lock = traces::LockIfAbandoned(place);
        if (lock.fd < 0 && traces::IsNoLockError(lock.error)) {
            const auto state = traces::StateOf(writer);
            if (state == traces::WriterState::Gone) {
                lock = traces::LockIfAbandoned(place, traces::NoLocks::Take);
            } else if (state == traces::WriterState::Running && Clock::now() < deadline) {
                Files().Pause();
                continue;
            } else {
                problem = traces::MayBeUnderWay(forPath, set, writer);
                return lock;
            }
        }
        if (lock.fd >= 0) {
            const int left = traces::LeftAt(lock, place);
            if (lock.st.st_dev == read.st_dev && lock.st.st_ino == read.st_ino && !left) return lock;
            lock.Close();
            if (left && left != ENOENT) problem = traces::Unfinished(forPath, set, ProblemOf(place.Path(), left).reason);
            return lock;
        }
        if (lock.error == ENOENT || !lock.odd.empty()) return lock;
        if (lock.error != EWOULDBLOCK) {
            problem = traces::Unfinished(forPath, set, ProblemOf(place.Path(), lock.error).reason);
            return lock;
        }
        if (Clock::now() >= deadline) {
            problem = SavingElsewhere(forPath);
            return lock;
        }
        Files().Pause();
    }
}

// Why a record of the user's cannot finish its save (`why`), as a load
// tells it: what stands (`changed`: since the load changed a name of the
// set), and the question that follows.
FileProblem CannotFinish(const FoundSave& save, const std::string& forPath, const FileProblem& why, bool changed) {
    traces::CutShortSave told;
    for (const RecordedFile& f : save.Record().files) told.files.push_back(f.target);
    told.writer = save.Record().writer;
    struct stat st {};
    if (Files().StatusAt(save.found.place.At(), save.found.place.name, st) == 0) told.when = st.st_mtim;
    // That an old file is missing is said with what stands.
    const std::string stopped = why.kind == FileProblem::Kind::Missing ? "" : traces::NameOf(why.path) + ": " + why.reason;
    return traces::RecordCannotFinish(forPath, told, traces::WhatStands(save.Record().files), stopped, changed);
}

// Carries out a save of the user's own cut short, as his record of it says,
// once it holds every folder its record touches; nothing when it is done
// and its record gone (or gone meanwhile). `held` tells whether it held the
// record, so that what failed was the carrying out itself.
std::optional<FileProblem> Finish(const FoundSave& save, FolderLocks& locks, Clock::time_point deadline,
                                  const std::string& forPath, bool& held, bool& removed, bool& changed) {
    held = false;
    removed = true;
    changed = false;
    const std::string set = save.Set();
    const traces::SaveRecord& record = save.Record();
    std::vector<Folder> folders;
    for (const RecordedFile& f : record.files)
        if (f.folder) folders.push_back(f.folder);
    if (auto busy = TakeAll(FoldersOf(folders), locks, FolderLocks::Mode::Exclusive, deadline, forPath)) return busy;
    std::optional<FileProblem> problem;
    struct stat read {};
    if (Files().StatusAt(save.found.place.At(), save.found.place.name, read) != 0) return std::nullopt;
    traces::TraceFile lock = LockRecord(save.found.place, read, record.writer, set, deadline, forPath, problem);
    if (lock.fd < 0) return problem;
    held = true;
    // A record whose save left nothing of its own here is over: a later
    // save replaced its markers (his state restored from a copy, or another
    // state folder of his used meanwhile), or this is another folder at its
    // path or with its number. A set that merely holds what it wrote is
    // never undone, nor one its save never went on to change.
    if (!traces::ItsFilesStand(record.files, record.writer)) problem.reset();
    else if (record.committed) problem = traces::RollForward(record.files, record.writer, changed);
    else if (!record.replacing) problem = traces::RemoveMade(record.files, record.writer);
    else problem = traces::RollBack(record.files, record.writer, changed);
    // A record that cannot go now (a state folder he may not write) is
    // over all the same: its save left nothing.
    if (!problem) removed = traces::RemoveRecord(save.found.place);
    lock.Close();
    return problem;
}

// Removes an empty temporary file or marker of the user's own that nobody
// holds.
bool RemoveStray(const Place& stray) {
    traces::TraceFile lock = traces::LockIfAbandoned(stray);
    const bool removed = lock.fd >= 0 && lock.st.st_size == 0 && traces::UsersOwn(lock.st, lock.folder) &&
                         !traces::LeftAt(lock, stray) && Files().UnlinkAt(stray.At(), stray.name) == 0;
    lock.Close();
    return removed;
}

// What one round of recovery found that keeps the set from its purpose.
struct Recovered {
    std::optional<FileProblem> busy;        // another program holds it, or it may still run
    std::optional<FileProblem> cannot;      // a record of his that cannot finish its save, told
    std::set<std::string> unfinished;       // the ids of such records
};

// Carries out every save of the user's own under way that touches `files`,
// as his records say, removes his empty leftovers and his records that are
// none.
Recovered Recover(std::span<const Folder> folders, std::span<const Place> files, FolderLocks& locks,
                  Folders& reached, Clock::time_point deadline, const std::string& forPath) {
    Recovered out;
    const Found found = Survey(folders, files, reached);
    for (const FoundSave& save : found.saves) {
        bool held = false, removed = true, changed = false;
        auto problem = Finish(save, locks, deadline, forPath, held, removed, changed);
        // Carried out, but its record stays: it is not to be carried out
        // again and again.
        if (!problem && !removed) out.unfinished.insert(save.Record().id);
        if (!problem) continue;
        if (!held) {
            if (!out.busy) out.busy = problem;
            continue;
        }
        out.unfinished.insert(save.Record().id);
        // A set its save left whole is read as it stands, though what the
        // save made beside it cannot go now (a folder the user may only
        // read).
        const traces::SaveRecord& record = save.Record();
        if (!out.cannot && record.replacing && !traces::LeftWhole(record.files, record.committed))
            out.cannot = CannotFinish(save, forPath, *problem, changed);
    }
    // A record carried out names its files no longer: what it could not
    // know as its own, and left, is looked at again.
    const Found after = found.saves.empty() ? Found{} : Survey(folders, files, reached);
    const std::vector<Place>& strays = found.saves.empty() ? found.strays : after.strays;
    std::map<std::string, Folder> touched;
    for (const Place& stray : strays)
        if (RemoveStray(stray)) touched.emplace(stray.folder->path(), stray.folder);
    for (const auto& [path, folder] : touched) traces::SyncFolder(folder);
    // A record that was none when looked at may have been written whole
    // since, by a save that was beginning it then: it goes only where it is
    // still none, and nobody holds it.
    for (const Place& record : found.broken) {
        traces::TraceFile lock = traces::LockIfAbandoned(record);
        if (lock.fd >= 0 && traces::HoldsNoRecord(lock.fd)) traces::RemoveRecord(record);
        lock.Close();
    }
    return out;
}

Recovered RecoverFor(std::span<const Place> files, FolderLocks& locks, Folders& reached, Clock::time_point deadline,
                     const std::string& forPath) {
    const std::vector<Folder> folders = FoldersOf(files);
    if (auto busy = TakeAll(folders, locks, FolderLocks::Mode::Exclusive, deadline, forPath)) return {busy, {}, {}};
    // Under sudo the recovery's steps are the user's, as his own run's
    // would be: it removes and renames only what he may.
    const AsTheUser ids;
    if (ids.Failed()) return {ProblemOf(forPath, EPERM), {}, {}};
    return Recover(folders, files, locks, reached, deadline, forPath);
}

// The markers of saves that are gone that no record of the user's names:
// what the load tells of them (a CutShort problem), or nothing, and the
// lines it says of those it leaves alone.
std::optional<FileProblem> Unrecorded(const Found& found, const std::string& forPath, std::vector<FileProblem>& lines) {
    const uid_t user = ActingFor().user;
    std::optional<traces::CutShortSave> told;
    std::optional<uid_t> whose;
    for (const traces::MarkerLook& look : found.left) {
        if (std::any_of(found.saves.begin(), found.saves.end(), [&](const FoundSave& s) { return s.Names(look.target); }))
            continue;
        const Folder& folder = look.place.folder;
        const bool his = traces::UsersOwn(look.st, folder);
        // Whose file the marker stands beside: only its owner saves it.
        struct stat file {};
        const Place target{folder, traces::NameOf(look.target)};
        const bool stands = Files().StatusAt(target.At(), target.name, file) == 0;
        if (!his && !(stands && file.st_uid == look.st.st_uid)) {
            if (stands && traces::UsersOwn(file, folder))
                lines.push_back(traces::LeftAloneBeside(forPath, look.target, traces::UserName(look.st.st_uid)));
            continue;
        }
        const uid_t owner = his ? user : look.st.st_uid;
        if (told && whose != owner) continue;
        if (!told) {
            told = traces::CutShortSave{{}, look.st.st_mtim, look.writer, look.earlier, std::nullopt, std::nullopt};
            if (!his) told->whose = traces::UserName(owner);
            whose = owner;
        }
        told->files.push_back(look.target);
    }
    if (!told) return std::nullopt;
    told->unread = found.unread;
    return traces::NoRecordOf(forPath, *told);
}

}  // namespace

std::optional<FileProblem> RecoverSavesOf(std::span<const Place> files, FolderLocks& locks, Folders& folders,
                                          std::chrono::steady_clock::time_point deadline) {
    return RecoverFor(files, locks, folders, deadline, files.front().Path()).busy;
}

SetReading::Seen SetReading::Look(const Place& file) {
    struct stat st {};
    if (Files().StatusAt(file.At(), file.name, st) != 0) return {};
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
}

std::optional<FileProblem> SetReading::Hold(std::span<const std::string> named, Clock::time_point deadline,
                                            bool asItStands) {
    // A file of the set may be a link into another folder, whose saves
    // concern the set as much as those beside the data file; a link another
    // user put at one of its names is not followed.
    std::vector<Place> places;
    for (const std::string& path : named) {
        auto place = folders_.File(path);
        if (auto* refused = std::get_if<FileProblem>(&place)) return *refused;
        places.push_back(std::get<Place>(place));
    }
    return HoldAt(std::move(places), named.front(), deadline, asItStands);
}

std::optional<FileProblem> SetReading::Hold(std::span<const Place> files, Clock::time_point deadline,
                                            bool asItStands) {
    for (const Place& file : files) folders_.Keep(file.folder);
    return HoldAt({files.begin(), files.end()}, files.front().Path(), deadline, asItStands);
}

std::optional<FileProblem> SetReading::HoldAt(std::vector<Place> files, const std::string& forPath,
                                            Clock::time_point deadline, bool asItStands) {
    files_ = std::move(files);
    const std::vector<Folder> folders = FoldersOf(files_);
    // What a dead save left is cleared away once; after that only a save of
    // these files cut short again calls for another round.
    bool cleared = false;
    Recovered recovered;
    for (;;) {
        locks_.ReleaseAll();
        if (auto busy = TakeAll(folders, locks_, FolderLocks::Mode::Shared, deadline, forPath)) return busy;
        seen_.clear();
        for (const Place& file : files_) seen_.push_back(Look(file));
        const Found found = Survey(folders, files_, folders_);
        if (found.unsure) return found.unsure;
        const bool waiting = found.running || found.unlookable;
        // A record the last round could not finish is told; any other is
        // still to be carried out.
        const bool pending = std::any_of(found.saves.begin(), found.saves.end(), [&](const FoundSave& save) {
            return !recovered.unfinished.contains(save.Record().id);
        });
        if (!waiting && (cleared ? !pending : !found.Any())) {
            leftAlone_.clear();
            auto told = recovered.cannot;
            if (!told) told = Unrecorded(found, forPath, leftAlone_);
            if (told && !asItStands) return told;
            return std::nullopt;
        }
        locks_.ReleaseAll();
        if (!waiting) {
            // A save of these files cut short again and again is as good as
            // one under way.
            if (cleared && Clock::now() >= deadline) return SavingElsewhere(forPath);
            recovered = RecoverFor(files_, locks_, folders_, deadline, forPath);
            if (recovered.busy) return recovered.busy;
            cleared = true;
            continue;
        }
        if (Clock::now() >= deadline) return found.unlookable.value_or(SavingElsewhere(forPath));
        Files().Pause();
    }
}

bool SetReading::Unchanged() const {
    for (std::size_t i = 0; i < files_.size(); ++i)
        if (!(Look(files_[i]) == seen_[i])) return false;
    return true;
}

}  // namespace platform
