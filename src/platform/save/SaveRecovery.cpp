#include "platform/save/SaveRecovery.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "platform/FileSystem.h"
#include "platform/save/SaveJournal.h"
#include "platform/save/Ownership.h"
#include "platform/save/SaveMarkers.h"
#include "platform/save/SaveTraces.h"

namespace platform {

namespace {

using traces::JournalEntry;
using traces::Kind;
using Clock = std::chrono::steady_clock;

bool Contains(std::span<const std::string> files, const std::string& file) {
    return std::find(files.begin(), files.end(), file) != files.end();
}

std::vector<std::string> PathsOf(std::span<const Place> files) {
    std::vector<std::string> paths;
    for (const Place& f : files) paths.push_back(f.Path());
    return paths;
}

// What may go on while a journal stays: a load may read a set that stands
// whole, a save may replace only files no journal still needs.
enum class Purpose { Reading, Saving };

// A journal found through the markers of a set's files, read.
struct FoundJournal : traces::JournalFile {
    bool committed = false;
    std::vector<std::string> ledFrom;  // the files whose markers lead to it

    // Its entries that name a file of `files` are reached where that file
    // was: a file outside the journal's own folder is finished only by a
    // save or load of a set that resolves to it.
    FoundJournal(traces::JournalFile file, std::string from, std::span<const Place> files)
        : JournalFile(std::move(file)),
          committed(traces::KindOf(traces::NameOf(path)) == Kind::Committed),
          ledFrom{std::move(from)} {
        if (entries) traces::BindTo(*entries, files);
    }

    bool Names(std::span<const std::string> files) const {
        return std::any_of(files.begin(), files.end(), [&](const std::string& f) { return JournalFile::Names(f); });
    }
    // Whether `files` are kept from a save or a load while the journal
    // stays. A journal that cannot be read may name any file, unless it was
    // committed, which left every file new. This user's own journal keeps
    // only a save, or a load of a set that does not stand as a roll-back
    // would leave it, and no longer once committed. Another program's, never
    // carried out, keeps a save of any file it names, and a load of a set
    // that stands neither as its save found it nor as it left it.
    bool Keeps(std::span<const std::string> files, Purpose purpose) const {
        if (!entries) return !committed;
        if (!Names(files)) return false;
        if (!Marked()) return purpose == Purpose::Saving || !traces::WholeEitherWay(*entries, files);
        return !committed && (purpose == Purpose::Saving || !traces::Whole(*entries, files));
    }
    bool IsJournal(const std::string& other) const {
        return traces::Renamed(path, Kind::Journal) == traces::Renamed(other, Kind::Journal);
    }
    // How a message names the set and where the journal stands: a record
    // another program wrote is not quoted, so its set is named by the files
    // that led to it, and the journal only where it stands beside them.
    std::string Set() const { return Marked() ? traces::SetNames(*entries) : traces::SetNames(ledFrom); }
    std::string Where() const {
        if (Marked() || traces::FolderOf(path) == traces::FolderOf(ledFrom.front())) return path;
        return traces::MarkerOf(ledFrom.front());
    }
};

// What a look at a set's folders and at its files' markers finds.
struct Found {
    std::vector<FoundJournal> journals;
    std::vector<Place> strays;  // temporary files and markers of the folders listed
    bool running = false;       // a marker of a save under way
    std::optional<FileProblem> unlookable;  // a marker that cannot be looked into

    bool Any() const { return !journals.empty() || !strays.empty(); }
    void Add(traces::MarkerLook look, std::span<const Place> files) {
        using State = traces::MarkerLook::State;
        if (look.state == State::Running) running = true;
        if (look.state == State::Unreadable && !unlookable) unlookable = look.problem;
        if (look.state != State::Left) return;
        const auto same = std::find_if(journals.begin(), journals.end(),
                                       [&](const FoundJournal& k) { return k.IsJournal(look.journal->path); });
        if (same == journals.end())
            journals.emplace_back(std::move(*look.journal), std::move(look.target), files);
        else if (!Contains(same->ledFrom, look.target))
            same->ledFrom.push_back(std::move(look.target));
    }
};

// The traces a folder's list shows that may be left over: temporary files
// whose names carry this user's mark, and markers. Journals are not read
// from it: a journal concerns only the files whose markers lead to it. A
// folder that cannot be listed hides nothing that matters: a save of a
// set's file has a marker beside the file.
void ListTraces(const Folder& folder, Found& found) {
    std::vector<std::string> names;
    if (Files().ListFolder(folder->fd(), names) != 0) return;
    // Temporary files first: a marker whose save died while placing it still
    // has its temporary name too, and counts as one only once that is gone.
    for (const std::string& name : names)
        if (traces::KindOf(name) == Kind::Temp && traces::NameCarriesMark(name)) found.strays.push_back({folder, name});
    for (const std::string& name : names)
        if (traces::KindOf(name) == Kind::Marker) found.strays.push_back({folder, name});
}

// What the markers of `files` lead to, and what the folders' lists show.
Found Survey(std::span<const Folder> folders, std::span<const Place> files, Folders& reached,
             traces::JournalReads& reads) {
    Found found;
    for (const Folder& folder : folders) ListTraces(folder, found);
    for (const Place& file : files) found.Add(traces::LookAtMarker(file, reached, &reads), files);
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

// The journal, open and locked, once the save or recovery that holds it is
// done; not open when it is gone meanwhile, or with `problem` set. Where the
// file system keeps no locks, its record says whether its save still runs:
// only one whose program is known to be gone is taken.
traces::TraceFile LockJournal(const FoundJournal& j, Clock::time_point deadline, const std::string& forPath,
                              std::optional<FileProblem>& problem) {
    for (;;) {
        traces::TraceFile lock = traces::LockIfAbandoned(j.place);
        if (lock.fd < 0 && traces::IsNoLockError(lock.error)) {
            const auto state = j.writer ? traces::StateOf(*j.writer) : traces::WriterState::Unknown;
            if (state == traces::WriterState::Gone) {
                lock = traces::LockIfAbandoned(j.place, traces::NoLocks::Take);
            } else if (state == traces::WriterState::Running && Clock::now() < deadline) {
                Files().Pause();
                continue;
            } else {
                const bool running = state == traces::WriterState::Running;
                problem = traces::MayBeUnderWay(running ? forPath : j.Where(), j.Set(), j);
                return lock;
            }
        }
        if (lock.fd >= 0) {
            // The file read must be the one locked, still under its name: a
            // save that committed it just before it died has renamed it, and
            // the journal read then is no longer the journal.
            if (lock.st.st_dev == j.st.st_dev && lock.st.st_ino == j.st.st_ino && traces::StillAt(lock, j.place))
                return lock;
            lock.Close();
            return lock;
        }
        if (lock.error == ENOENT || !lock.odd.empty()) return lock;
        if (lock.error != EWOULDBLOCK) {
            problem = traces::Unfinished(j.Where(), j.path, j.Set(), ProblemOf(j.path, lock.error).reason);
            return lock;
        }
        if (Clock::now() >= deadline) {
            problem = SavingElsewhere(forPath);
            return lock;
        }
        Files().Pause();
    }
}

// Carries out a journal once it holds every folder the journal touches;
// nothing when it is done and gone (or gone meanwhile). Only a journal that
// carries this user's mark is carried out, and its files outside its folder
// only where they belong to the set `files` being saved or loaded.
std::optional<FileProblem> Finish(const FoundJournal& j, FolderLocks& locks, Clock::time_point deadline,
                                  const std::string& forPath) {
    if (!j.entries) {
        FileProblem unreadable = *j.unreadable;
        unreadable.path = j.Where();
        return unreadable;
    }
    if (!j.Marked()) return traces::LeftAlone(j.Where(), j.Set(), j);
    const std::string set = j.Set();
    std::vector<Folder> folders;
    for (const JournalEntry& e : *j.entries) {
        // Neither in its own folder nor of the set at hand.
        if (!e.folder)
            return traces::Unfinished(e.target, j.path, set,
                                      "it stands in another folder; opening it finishes the save");
        folders.push_back(e.folder);
    }
    if (auto busy = TakeAll(FoldersOf(folders), locks, FolderLocks::Mode::Exclusive, deadline, forPath)) return busy;
    std::optional<FileProblem> problem;
    traces::TraceFile lock = LockJournal(j, deadline, forPath, problem);
    if (lock.fd < 0) return problem;
    const traces::Carrier carrier{traces::CarriedOutBy::Recovery, set};
    problem = j.committed ? traces::RollForward(*j.entries, j.place, carrier)
                          : traces::RollBack(*j.entries, j.place, carrier);
    lock.Close();
    return problem;
}

// Removes a temporary file or marker nobody holds and nobody needs, when
// this user's program left it (it carries his mark); whether it did.
bool RemoveStray(const Place& stray, Folders& folders) {
    if (traces::KindOf(stray.name) == Kind::Marker) return traces::RemoveIfStale(stray, folders);
    // A temporary file that stays takes room and nothing else.
    traces::TraceFile lock = traces::LockIfAbandoned(stray);
    const bool removed = lock.fd >= 0 && Files().UnlinkAt(stray.At(), stray.name) == 0;
    lock.Close();
    return removed;
}

// Carries out every journal the markers of `files` lead to, holding
// `folders` exclusively, and removes the strays nobody holds or needs; the
// journals that stay, with why.
std::vector<std::pair<FoundJournal, FileProblem>> Recover(std::span<const Folder> folders,
                                                          std::span<const Place> files, FolderLocks& locks,
                                                          Folders& reached, Clock::time_point deadline,
                                                          const std::string& forPath, traces::JournalReads& reads) {
    const Found found = Survey(folders, files, reached, reads);
    std::vector<std::pair<FoundJournal, FileProblem>> stayed;
    for (const FoundJournal& j : found.journals)
        if (auto problem = Finish(j, locks, deadline, forPath)) stayed.emplace_back(j, std::move(*problem));

    // A journal that stays may still need its temporary files and markers;
    // one that cannot be read may name any of its folder's.
    std::set<std::string> needed, closed;
    for (const auto& [j, problem] : stayed) {
        if (!j.entries) {
            closed.insert(traces::FolderOf(j.path));
            continue;
        }
        for (const JournalEntry& e : *j.entries) needed.insert({e.temp, traces::MarkerOf(e.target)});
    }
    std::map<std::string, Folder> touched;
    for (const Place& stray : found.strays) {
        const std::string folder = stray.folder->path();
        if (needed.contains(stray.Path()) || closed.contains(folder)) continue;
        if (RemoveStray(stray, reached)) touched.emplace(folder, stray.folder);
    }
    for (const auto& [path, folder] : touched) traces::SyncFolder(folder);
    return stayed;
}

std::optional<FileProblem> RecoverFor(std::span<const Place> files, FolderLocks& locks, Folders& reached,
                                      Clock::time_point deadline, const std::string& forPath, Purpose purpose,
                                      traces::JournalReads& reads) {
    const std::vector<Folder> folders = FoldersOf(files);
    if (auto busy = TakeAll(folders, locks, FolderLocks::Mode::Exclusive, deadline, forPath)) return busy;
    const std::vector<std::string> paths = PathsOf(files);
    for (const auto& [j, problem] : Recover(folders, files, locks, reached, deadline, forPath, reads))
        if (j.Keeps(paths, purpose)) return problem;
    return std::nullopt;
}

}  // namespace

std::optional<FileProblem> RecoverSavesOf(std::span<const Place> files, FolderLocks& locks, Folders& folders,
                                          std::chrono::steady_clock::time_point deadline) {
    traces::JournalReads reads;
    return RecoverFor(files, locks, folders, deadline, files.front().Path(), Purpose::Saving, reads);
}

SetReading::Seen SetReading::Look(const Place& file) {
    struct stat st {};
    if (Files().StatusAt(file.At(), file.name, st) != 0) return {};
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
}

std::optional<FileProblem> SetReading::Hold(std::span<const std::string> named, Clock::time_point deadline) {
    // A file of the set may be a link into another folder, whose saves
    // concern the set as much as those beside the data file; a link another
    // user put at one of its names is not followed.
    std::vector<Place> places;
    for (const std::string& path : named) {
        auto place = folders_.File(path);
        if (auto* refused = std::get_if<FileProblem>(&place)) return *refused;
        places.push_back(std::get<Place>(place));
    }
    return HoldAt(std::move(places), named.front(), deadline);
}

std::optional<FileProblem> SetReading::Hold(std::span<const Place> files, Clock::time_point deadline) {
    for (const Place& file : files) folders_.Keep(file.folder);
    return HoldAt({files.begin(), files.end()}, files.front().Path(), deadline);
}

std::optional<FileProblem> SetReading::HoldAt(std::vector<Place> files, const std::string& forPath,
                                            Clock::time_point deadline) {
    files_ = std::move(files);
    const std::vector<Folder> folders = FoldersOf(files_);
    const std::vector<std::string> paths = PathsOf(files_);
    // What a dead save left is cleared away once; after that only a save of
    // these files cut short again calls for another round.
    bool cleared = false;
    traces::JournalReads reads;
    for (;;) {
        locks_.ReleaseAll();
        if (auto busy = TakeAll(folders, locks_, FolderLocks::Mode::Shared, deadline, forPath)) return busy;
        seen_.clear();
        for (const Place& file : files_) seen_.push_back(Look(file));
        const Found found = Survey(folders, files_, folders_, reads);
        const bool waiting = found.running || found.unlookable;
        const bool kept = std::any_of(found.journals.begin(), found.journals.end(),
                                      [&](const FoundJournal& j) { return j.Keeps(paths, Purpose::Reading); });
        if (!waiting && !kept && (cleared || !found.Any())) {
            leftAlone_.clear();
            for (const FoundJournal& j : found.journals)
                if (!j.Marked() && j.entries && j.Names(paths)) leftAlone_.push_back(traces::ReadBesideIt(j.Where(), j.Set(), j));
            return std::nullopt;
        }
        locks_.ReleaseAll();
        if (!waiting) {
            // A save of these files cut short again and again is as good as
            // one under way.
            if (cleared && Clock::now() >= deadline) return SavingElsewhere(forPath);
            if (auto problem = RecoverFor(files_, locks_, folders_, deadline, forPath, Purpose::Reading, reads))
                return problem;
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
