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
#include "platform/save/SaveJournal.h"
#include "platform/save/Ownership.h"
#include "platform/save/SaveMarkers.h"
#include "platform/save/SaveRecord.h"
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

// What may go on while a trace stays: a load may read a set that stands
// whole, a save may replace only files no trace of a save cut short names;
// at the user's word, the set is made whole.
enum class Purpose { Reading, Saving, MakingWhole };

// A journal found through the markers of a set's files, read. Nothing of it
// is authority: a save of the user's own under way is carried out from his
// record of it (FoundSave), whatever stands beside the set.
struct FoundJournal : traces::JournalFile {
    bool committed = false;            // under an earlier version's committed name
    std::vector<std::string> ledFrom;  // the files whose markers lead to it
    bool vouched = false;              // a record of the user's holds it: its save is carried out from that

    FoundJournal(traces::JournalFile file, std::string from, std::span<const Place> files)
        : JournalFile(std::move(file)),
          committed(traces::KindOf(traces::NameOf(path)) == Kind::Committed),
          ledFrom{std::move(from)} {
        if (entries) traces::BindTo(*entries, files);
    }

    bool Names(std::span<const std::string> files) const {
        return std::any_of(files.begin(), files.end(), [&](const std::string& f) { return JournalFile::Names(f); });
    }
    bool His() const { return traces::UsersOwn(st, place.folder); }
    bool IsJournal(const std::string& other) const {
        return traces::Renamed(path, Kind::Journal) == traces::Renamed(other, Kind::Journal);
    }
    // How a message names the set and where the journal stands: nothing it
    // says is quoted, so its set is named by the files that led to it, and
    // the journal only where it stands beside them.
    std::string Set() const { return traces::SetNames(ledFrom); }
    std::string Where() const {
        if (traces::FolderOf(path) == traces::FolderOf(ledFrom.front())) return path;
        return traces::MarkerOf(ledFrom.front());
    }
};

// A save of the user's own under way, as his record of it says, that
// touches the set: its journal as the record holds it, in the folder of the
// set that is the one the save wrote it in (by its path, or by its identity
// where it was moved).
struct FoundSave {
    traces::FoundRecord found;
    Place journal;
    std::vector<JournalEntry> entries;
    std::optional<traces::Writer> writer;
    const traces::SaveRecord& Record() const { return *found.record; }
    std::string Set() const { return traces::SetNames(entries); }
    // Whether `files` are kept from a save or a load while it stays: a save
    // of any file it names, a load of a set that does not stand as a
    // roll-back would leave it, and neither once it was committed.
    bool Keeps(std::span<const std::string> files, Purpose purpose) const {
        return !Record().committed && (purpose == Purpose::Saving || !traces::Whole(entries, files));
    }
};

// The user's records of saves under way that touch `files`; those that are
// no whole record go to `broken`, and the temporary files every record
// names (any set's: a save cut short may be put forward from them) to
// `named`.
void FindSaves(std::span<const Place> files, std::vector<FoundSave>& saves, std::vector<Place>& broken,
               std::set<std::string>& named) {
    const std::vector<std::string> paths = PathsOf(files);
    for (traces::FoundRecord& found : traces::RecordsUnderWay()) {
        if (!found.record) {
            broken.push_back(found.place);
            continue;
        }
        const traces::SaveRecord& record = *found.record;
        auto journal = traces::DecodeJournal(record.bytes, record.folder);
        // A record holds its own save's journal, which names it.
        if (!journal || journal->id != record.id) continue;
        for (const JournalEntry& e : journal->entries) named.insert(e.temp);
        const auto in = std::find_if(files.begin(), files.end(), [&](const Place& file) {
            const traces::Identity identity = traces::IdentityOf(file.folder);
            return file.folder->path() == record.folder || (!identity.unknown && identity == record.folderIdentity);
        });
        if (in == files.end()) continue;
        const Folder& folder = in->folder;
        // A folder moved on its device names its files from where it is now.
        if (folder->path() != record.folder) journal = traces::DecodeJournal(record.bytes, folder->path());
        for (JournalEntry& e : journal->entries)
            if (traces::FolderOf(e.target) == folder->path()) e.folder = folder;
        traces::BindTo(journal->entries, files);
        if (std::none_of(journal->entries.begin(), journal->entries.end(),
                         [&](const JournalEntry& e) { return Contains(paths, e.target); }))
            continue;
        Place at{folder, record.journal};  // before the record is moved along
        saves.push_back({std::move(found), std::move(at), std::move(journal->entries), std::move(journal->writer)});
    }
}

// What a look at a set's folders, at its files' markers and at the user's
// records finds.
struct Found {
    std::vector<FoundSave> saves;
    std::vector<FoundJournal> journals;
    std::vector<Place> strays;  // temporary files and markers of the folders listed
    std::vector<Place> broken;  // records of the user's that are not whole
    std::set<std::string> recorded;  // the temporary files the user's records name
    std::vector<std::string> listed;  // the journals the folders' lists show
    bool running = false;       // a marker of a save under way
    std::optional<FileProblem> unlookable;  // a marker that cannot be looked into

    bool Any() const { return !saves.empty() || !strays.empty() || !broken.empty(); }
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
    // The journals nothing of the user's vouches for.
    std::vector<const FoundJournal*> Unvouched() const {
        std::vector<const FoundJournal*> out;
        for (const FoundJournal& j : journals)
            if (!j.vouched) out.push_back(&j);
        return out;
    }
};

// The traces a folder's list shows that may be left over: temporary files
// and markers. Journals are not read from it: a journal concerns only the
// files whose markers lead to it. A folder that cannot be listed hides
// nothing that matters: a save of a set's file has a marker beside the file.
void ListTraces(const Folder& folder, Found& found) {
    std::vector<std::string> names;
    if (Files().ListFolder(folder->fd(), names) != 0) return;
    for (const std::string& name : names) {
        const auto kind = traces::KindOf(name);
        if (kind == Kind::Temp || kind == Kind::Marker) found.strays.push_back({folder, name});
        if (kind == Kind::Journal || kind == Kind::Committed)
            found.listed.push_back(traces::Renamed(Place{folder, name}.Path(), Kind::Journal));
    }
}

// What the markers of `files` lead to, what the folders' lists show, and
// the user's saves under way that touch them.
Found Survey(std::span<const Folder> folders, std::span<const Place> files, Folders& reached,
             traces::JournalReads& reads) {
    Found found;
    for (const Folder& folder : folders) ListTraces(folder, found);
    for (const Place& file : files) found.Add(traces::LookAtMarker(file, reached, &reads), files);
    FindSaves(files, found.saves, found.broken, found.recorded);
    for (const FoundSave& save : found.saves)
        for (FoundJournal& j : found.journals)
            if (j.place.folder == save.journal.folder && j.IsJournal(save.journal.Path()) &&
                j.bytes == save.Record().bytes)
                j.vouched = true;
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

// Holds the folders of every entry (all of them reached) exclusively.
std::optional<FileProblem> TakeFoldersOf(const std::vector<JournalEntry>& entries, const Place& journal,
                                         const std::string& set, FolderLocks& locks, Clock::time_point deadline,
                                         const std::string& forPath) {
    std::vector<Folder> folders;
    for (const JournalEntry& e : entries) {
        // Neither in its journal's folder nor of the set at hand.
        if (!e.folder)
            return traces::Unfinished(e.target, journal.Path(), set,
                                      "it stands in another folder; opening it finishes the save");
        folders.push_back(e.folder);
    }
    return TakeAll(FoldersOf(folders), locks, FolderLocks::Mode::Exclusive, deadline, forPath);
}

// The trace at `place` (a journal, or the user's record of a save), open and
// locked, once the save or recovery that holds it is done; not open when it
// is gone meanwhile, or with `problem` set (said of `where`, the journal at
// `journal` recording a save of `set`). Where the file system keeps no
// locks, what the journal records of its writer says whether its save
// still runs: only one whose program is known to be gone is taken. `read`
// is the file as it was read, which must be the one locked, still under its
// name: a save that cleared it just before it died took it away.
traces::TraceFile LockTrace(const Place& place, const struct stat& read, const std::optional<traces::Writer>& writer,
                            const std::string& where, const std::string& journal, const std::string& set,
                            Clock::time_point deadline, const std::string& forPath,
                            std::optional<FileProblem>& problem) {
    for (;;) {
        traces::TraceFile lock = traces::LockIfAbandoned(place);
        if (lock.fd < 0 && traces::IsNoLockError(lock.error)) {
            const auto state = writer ? traces::StateOf(*writer) : traces::WriterState::Unknown;
            if (state == traces::WriterState::Gone) {
                lock = traces::LockIfAbandoned(place, traces::NoLocks::Take);
            } else if (state == traces::WriterState::Running && Clock::now() < deadline) {
                Files().Pause();
                continue;
            } else {
                problem = traces::MayBeUnderWay(state == traces::WriterState::Running ? forPath : where, set, writer);
                return lock;
            }
        }
        if (lock.fd >= 0) {
            if (lock.st.st_dev == read.st_dev && lock.st.st_ino == read.st_ino && traces::StillAt(lock, place))
                return lock;
            lock.Close();
            return lock;
        }
        if (lock.error == ENOENT || !lock.odd.empty()) return lock;
        if (lock.error != EWOULDBLOCK) {
            problem = traces::Unfinished(where, journal, set, ProblemOf(place.Path(), lock.error).reason);
            return lock;
        }
        if (Clock::now() >= deadline) {
            problem = SavingElsewhere(forPath);
            return lock;
        }
        Files().Pause();
    }
}

// Why a save of the user's own cut short stays, where his record of it
// could not be carried out (`why`): said, where the set can be made whole
// at his word, as a save nothing carries out is, with what that would do.
FileProblem Stays(const FoundSave& save, std::span<const std::string> files, FileProblem why) {
    const traces::Standing standing = traces::StandingOf(save.entries, files);
    if (standing.blocked) return why;
    why.kind = FileProblem::Kind::CutShort;
    why.reason += ": " + standing.told + "; made whole again, the set stands " + traces::MadeWhole(standing);
    return why;
}

// A save that died before its commit, or whose journal nothing vouches for,
// made whole at the user's word: back where every old file stands, else as
// the save left it, as the question said.
std::optional<FileProblem> PutWhole(const std::vector<JournalEntry>& entries, const Place& journal,
                                    std::span<const std::string> files, const traces::Carrier& carrier) {
    const traces::Standing standing = traces::StandingOf(entries, files);
    if (standing.blocked) return traces::Unfinished(standing.blocked->path, journal.Path(), carrier.set,
                                                     standing.blocked->reason);
    return standing.back ? traces::RollBack(entries, journal, carrier) : traces::PutForward(entries, journal, carrier);
}

// Carries out a save of the user's own cut short, as his record of it says,
// once it holds every folder its journal touches (where it cannot, and the
// set is to be made whole, as a save nothing vouches for is); nothing when
// it is done and its record gone (or gone meanwhile). `held` tells whether
// it held the record, so that what failed was the carrying out itself.
std::optional<FileProblem> Finish(const FoundSave& save, std::span<const std::string> files, Purpose purpose,
                                  FolderLocks& locks, Clock::time_point deadline, const std::string& forPath,
                                  traces::JournalReads& reads, bool& held) {
    held = false;
    const std::string set = save.Set();
    if (auto busy = TakeFoldersOf(save.entries, save.journal, set, locks, deadline, forPath)) return busy;
    std::optional<FileProblem> problem;
    struct stat read {};
    if (Files().StatusAt(save.found.place.At(), save.found.place.name, read) != 0) return std::nullopt;
    const std::string journal = save.journal.Path();
    traces::TraceFile lock =
        LockTrace(save.found.place, read, save.writer, journal, journal, set, deadline, forPath, problem);
    if (lock.fd < 0) return problem;
    held = true;
    traces::Carrier carrier{traces::CarriedOutBy::Recovery, set, save.Record().bytes, &reads};
    // A record whose save left nothing here is over: a later save cleared
    // its traces (his state restored from a copy, or another state folder
    // of his used meanwhile), or this is another folder at its path or with
    // its number. A set that merely holds what it wrote is never undone.
    if (!traces::ItsTracesStand(save.entries, save.journal, carrier)) problem.reset();
    else if (save.Record().committed) problem = traces::RollForward(save.entries, save.journal, carrier);
    else problem = traces::RollBack(save.entries, save.journal, carrier);
    carrier.by = traces::CarriedOutBy::HisWord;
    if (problem && purpose == Purpose::MakingWhole) problem = PutWhole(save.entries, save.journal, files, carrier);
    if (!problem) traces::RemoveRecord(save.found.place);
    lock.Close();
    return problem;
}

// Clears or makes whole, at the user's word, a journal nothing of his
// vouches for, where it is his own.
std::optional<FileProblem> AtHisWord(const FoundJournal& j, std::span<const std::string> files, FolderLocks& locks,
                                     Clock::time_point deadline, const std::string& forPath,
                                     traces::JournalReads& reads) {
    const std::string set = j.Set();
    if (auto busy = TakeFoldersOf(*j.entries, j.place, set, locks, deadline, forPath)) return busy;
    std::optional<FileProblem> problem;
    traces::TraceFile lock = LockTrace(j.place, j.st, j.writer, j.Where(), j.path, set, deadline, forPath, problem);
    if (lock.fd < 0) return problem;
    // Beside a set that stands whole either way, only its traces go.
    const traces::Carrier carrier{traces::CarriedOutBy::HisWord, set, j.bytes, &reads};
    problem = traces::StandingOf(j, files, reads).Whole() ? traces::RollForward(*j.entries, j.place, carrier)
                                                            : PutWhole(*j.entries, j.place, files, carrier);
    lock.Close();
    return problem;
}

// Removes a temporary file or marker nobody holds and nobody needs, where it
// is the user's own; whether it did.
bool RemoveStray(const Place& stray, Folders& folders, traces::JournalReads& reads) {
    if (traces::KindOf(stray.name) == Kind::Marker) return traces::RemoveIfStale(stray, folders, &reads);
    // A temporary file that stays takes room and nothing else.
    traces::TraceFile lock = traces::LockIfAbandoned(stray);
    const bool removed = lock.fd >= 0 && traces::UsersOwn(lock.st, lock.folder) &&
                         Files().UnlinkAt(stray.At(), stray.name) == 0;
    lock.Close();
    return removed;
}

// Why a journal nothing vouches for keeps `files` from a load or a save;
// nothing where it does not.
std::optional<FileProblem> KeptBy(const FoundJournal& j, std::span<const std::string> files, Purpose purpose,
                                  traces::JournalReads& reads) {
    // One that cannot be read may name any file, unless an earlier version
    // committed it, which left every file new.
    if (!j.entries) {
        if (j.committed) return std::nullopt;
        FileProblem unreadable = *j.unreadable;
        unreadable.path = j.Where();
        return unreadable;
    }
    if (!j.Names(files)) return std::nullopt;
    const traces::Standing standing = traces::StandingOf(j, files, reads);
    // Another user's trace is never removed, so it refuses a save of the set
    // while it stands; a load reads a set that stands whole either way.
    const bool saving = purpose == Purpose::Saving;
    if (standing.Whole() && !(saving && !j.His())) return std::nullopt;
    return traces::NotVouched(j.Where(), j.Set(), j, standing, saving);
}

// Carries out every save of the user's own under way that touches `files`,
// as his records say; clears, for a save, the journals of his own nothing
// vouches for beside a set that stands whole either way; and removes the
// strays nobody holds or needs. The first reason `files` are kept from the
// purpose, where they are.
std::optional<FileProblem> Recover(std::span<const Folder> folders, std::span<const Place> files,
                                   FolderLocks& locks, Folders& reached, Clock::time_point deadline,
                                   const std::string& forPath, Purpose purpose, traces::JournalReads& reads) {
    const std::vector<std::string> paths = PathsOf(files);
    Found found = Survey(folders, files, reached, reads);
    std::optional<FileProblem> kept;
    std::set<std::string> gone;  // the journals of the saves finished or cleared
    for (const FoundSave& save : found.saves) {
        bool held = false;
        auto problem = Finish(save, paths, purpose, locks, deadline, forPath, reads, held);
        if (!problem) gone.insert(save.journal.Path());
        // A save under way, or one that may be, is nobody's to make whole.
        else if (!kept && save.Keeps(paths, purpose)) kept = held ? Stays(save, paths, *problem) : problem;
    }
    // What a save finished took away (its markers, its journal) leads no
    // longer to what stands beside the set: the set is looked at again.
    if (!found.saves.empty()) {
        Found after = Survey(folders, files, reached, reads);
        found.journals = std::move(after.journals);
        found.strays = std::move(after.strays);
        found.listed = std::move(after.listed);
    }
    for (const FoundJournal* j : found.Unvouched()) {
        const bool names = j->entries && j->Names(paths);
        const bool whole = names && traces::StandingOf(*j, paths, reads).Whole();
        // His own leftover beside a set that stands whole: the save clears
        // it rather than be kept from the set for good; and the set it left
        // mixed is made whole at his word.
        if (names && j->His() &&
            ((purpose == Purpose::Saving && whole) || (purpose == Purpose::MakingWhole && !whole))) {
            auto problem = AtHisWord(*j, paths, locks, deadline, forPath, reads);
            if (!problem) gone.insert(traces::Renamed(j->path, Kind::Journal));
            else if (!kept) kept = problem;
        } else if (!kept) {
            kept = KeptBy(*j, paths, purpose, reads);
        }
    }
    // A temporary file goes only where no journal stands in its folder (it
    // may name any of them, an unreadable one too) and no record of the
    // user's names it (a set's new files may be put in from them at his
    // word); a marker only where it leads nowhere.
    std::set<std::string> journalsStay;
    for (const std::string& journal : found.listed)
        if (!gone.contains(journal)) journalsStay.insert(traces::FolderOf(journal));
    std::map<std::string, Folder> touched;
    for (const Place& stray : found.strays) {
        const std::string folder = stray.folder->path();
        if (traces::KindOf(stray.name) == Kind::Temp &&
            (journalsStay.contains(folder) || found.recorded.contains(stray.Path())))
            continue;
        if (RemoveStray(stray, reached, reads)) touched.emplace(folder, stray.folder);
    }
    for (const auto& [path, folder] : touched) traces::SyncFolder(folder);
    // A record that was no whole one when looked at may have been written
    // whole since, by a save that was making it then: it goes only where it
    // is still none, and nobody holds it.
    for (const Place& record : found.broken) {
        traces::TraceFile lock = traces::LockIfAbandoned(record);
        if (lock.fd >= 0 && !traces::ReadRecord(lock.fd)) traces::RemoveRecord(record);
        lock.Close();
    }
    return kept;
}

std::optional<FileProblem> RecoverFor(std::span<const Place> files, FolderLocks& locks, Folders& reached,
                                      Clock::time_point deadline, const std::string& forPath, Purpose purpose,
                                      traces::JournalReads& reads) {
    const std::vector<Folder> folders = FoldersOf(files);
    if (auto busy = TakeAll(folders, locks, FolderLocks::Mode::Exclusive, deadline, forPath)) return busy;
    // Under sudo the recovery's steps are the user's, as his own run's
    // would be: it removes and renames only what he may.
    const AsTheUser ids;
    if (ids.Failed()) return ProblemOf(forPath, EPERM);
    return Recover(folders, files, locks, reached, deadline, forPath, purpose, reads);
}

}  // namespace

std::optional<FileProblem> RecoverSavesOf(std::span<const Place> files, FolderLocks& locks, Folders& folders,
                                          std::chrono::steady_clock::time_point deadline) {
    traces::JournalReads reads;
    return RecoverFor(files, locks, folders, deadline, files.front().Path(), Purpose::Saving, reads);
}

std::optional<FileProblem> MakeWhole(std::span<const Place> files) {
    FolderLocks locks;
    Folders reached;
    for (const Place& file : files) reached.Keep(file.folder);
    traces::JournalReads reads;
    return RecoverFor(files, locks, reached, LockDeadline(), files.front().Path(), Purpose::MakingWhole, reads);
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
        const std::vector<const FoundJournal*> unvouched = found.Unvouched();
        const bool kept =
            std::any_of(found.saves.begin(), found.saves.end(),
                        [&](const FoundSave& save) { return save.Keeps(paths, Purpose::Reading); }) ||
            std::any_of(unvouched.begin(), unvouched.end(),
                        [&](const FoundJournal* j) { return KeptBy(*j, paths, Purpose::Reading, reads).has_value(); });
        if (!waiting && !kept && (cleared || !found.Any())) {
            leftAlone_.clear();
            for (const FoundJournal* j : unvouched)
                if (j->entries && j->Names(paths))
                    leftAlone_.push_back(traces::ReadBesideIt(j->Where(), j->Set(), *j, traces::StandingOf(*j, paths, reads)));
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
