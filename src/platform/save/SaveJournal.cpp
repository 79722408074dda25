#include "platform/save/SaveJournal.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/save/SaveMarkers.h"

namespace platform::traces {

namespace {

namespace fsys = std::filesystem;

// Version 1 named files absolutely, version 2 relatively; version 3 adds the
// fingerprints of the old and the new file, the 4th and 5th fields of an
// entry ("-" for none); version 4 adds a line "W" with the program that
// wrote it (SaveWriter.h) and the old file's owner, an entry's 6th field;
// version 5 adds which file the old one was ("<device>:<inode>", or "-"),
// the 7th, and how its new contents go in, the 8th: "R" a new file renamed
// over it, "W" written over the file itself.
constexpr std::string_view kHead = "KQSAVE 5\n";
constexpr std::string_view kOwnerHead = "KQSAVE 4\n";
constexpr std::string_view kFingerprintHead = "KQSAVE 3\n";
constexpr std::string_view kRelativeHead = "KQSAVE 2\n";
constexpr std::string_view kAbsoluteHead = "KQSAVE 1\n";
constexpr std::string_view kWriter = "W";
constexpr std::string_view kEnd = "END\n";
constexpr std::string_view kRenamed = "R";
constexpr std::string_view kWrittenOver = "W";
static_assert(kHead.size() == kOwnerHead.size() && kHead.size() == kFingerprintHead.size() &&
              kHead.size() == kRelativeHead.size() && kHead.size() == kAbsoluteHead.size());

// What stands at an entry's file, as the journal's fingerprints tell it.
enum class Holding { Nothing, Old, Fresh, Other, Unknown };

// What the file opened at an entry's name holds. Only a file whose length
// is the old or the new one's is read, and no further than that length.
Holding WhatHolds(const JournalEntry& e, const TraceFile& now, std::optional<FileProblem>& problem) {
    // A link, a folder or a device in the file's place is nothing this save
    // wrote, and is never opened.
    if (!now.odd.empty()) return Holding::Other;
    if (now.fd < 0 && now.error == ENOENT) return Holding::Nothing;
    const auto size = static_cast<uint64_t>(now.st.st_size);
    if (now.fd >= 0 && (!e.old || e.old->size != size) && (!e.fresh || e.fresh->size != size)) return Holding::Other;
    const auto print =
        now.fd >= 0 && ::lseek(now.fd, 0, SEEK_SET) == 0 ? FingerprintOfOpen(now.fd, size) : std::nullopt;
    if (!print) {
        problem = ProblemOf(e.target, now.fd < 0 ? now.error : EIO);
        return Holding::Unknown;
    }
    if (e.old && *print == *e.old) return Holding::Old;
    return *print == e.fresh ? Holding::Fresh : Holding::Other;
}

// Whether the file open in `over` holds at each place the byte the old
// contents (its backup) or the new ones (its temporary file) hold there, and
// nothing past the longer of them: a write of one over the other cut short,
// whichever of its blocks reached the disk. A copy of the folder keeps that
// as well as the very file does.
bool HalfWritten(const JournalEntry& e, int over) {
    TraceFile old = OpenTrace(e.Backup()), fresh = OpenTrace(e.Temp());
    std::vector<std::vector<uint8_t>> files;
    for (const int fd : {over, old.fd, fresh.fd}) {
        auto bytes = fd >= 0 && ::lseek(fd, 0, SEEK_SET) == 0 ? ReadOpen(fd, std::max(e.old->size, e.fresh->size))
                                                               : std::nullopt;
        if (bytes) files.push_back(std::move(*bytes));
    }
    old.Close();
    fresh.Close();
    if (files.size() < 3 || FingerprintOfBytes(files[1]) != *e.old || FingerprintOfBytes(files[2]) != *e.fresh)
        return false;
    const auto holds = [&](std::size_t file, std::size_t i) {
        return i < files[file].size() && files[file][i] == files[0][i];
    };
    for (std::size_t i = 0; i < files[0].size(); ++i)
        if (!holds(1, i) && !holds(2, i)) return false;
    return true;
}

// What a roll-back does with an entry's file.
enum class Step { Keep, PutBack, Remove, Unknown };

// The step for the file opened at the entry's name (`now`). Only the
// fingerprints decide: a temporary file found at its name proves nothing
// (anyone who may write the folder can put one there), and a file that
// holds neither the old nor the new contents came from a later save, or
// from no save, and stays; unless the save was writing its new contents
// over the file itself, which a kill leaves half old, half new. Such a file
// gone is not put back: its backup is a copy of the saver's. A journal of
// an earlier version has no fingerprints and can tell only from its traces:
// a temporary file still there was never renamed over its file, and a file
// it cannot tell for its own stays.
Step RollBackStep(const JournalEntry& e, const TraceFile& now, std::optional<FileProblem>& problem) {
    if (!e.fresh) return Exists(e.Temp()) || !e.hadOld ? Step::Keep : Step::PutBack;
    switch (WhatHolds(e, now, problem)) {
        case Holding::Old: return Step::Keep;
        case Holding::Fresh: return e.hadOld ? Step::PutBack : Step::Remove;
        case Holding::Nothing: return e.hadOld && !e.inPlace ? Step::PutBack : Step::Keep;
        case Holding::Other: return e.inPlace && now.fd >= 0 && HalfWritten(e, now.fd) ? Step::PutBack : Step::Keep;
        case Holding::Unknown: break;
    }
    return Step::Unknown;
}

// Whether the backup open in `backup` holds the entry's old contents. An
// earlier version's journal has no fingerprint: there, a file of the
// journal's owner.
bool HoldsOld(const JournalEntry& e, const TraceFile& backup, uid_t owner) {
    if (!e.fresh) return backup.OwnedBy(owner);
    return e.old && Holds(backup.fd, backup.st, *e.old);
}

// Whether the backup open in `backup` is what the save kept of the old
// file: the old file itself, whatever other names it has (the user's own
// links, a snapshot of the folder); else a file no other name shares, as a
// copy is: another file linked there would go on being that file too once
// put in the old one's place. Where the new contents were written over the
// old file, the backup is a copy of the journal's owner's that is only
// read, never put in place: a snapshot taken since may have given it other
// names.
bool IsKeptOld(const JournalEntry& e, const TraceFile& backup, uid_t owner) {
    if (e.inPlace) return backup.OwnedBy(owner);
    return (e.oldFile && IdentityOf(backup.st) == *e.oldFile) || backup.OneName();
}

// The entry's backup, open, when it is what the save kept of the old file
// and holds the old contents; else not open, and `why` says what stands
// there instead.
TraceFile OldContents(const JournalEntry& e, uid_t owner, std::string& why) {
    TraceFile b = OpenTrace(e.Backup());
    const std::string backup = "its backup " + NameOf(e.backup);
    if (!b.odd.empty()) {
        why = backup + " is " + b.odd + ", not its old contents";
    } else if (b.fd < 0 && b.error == ENOENT) {
        why = "its old contents are missing";
    } else if (b.fd < 0) {
        why = backup + " cannot be read: " + ProblemOf(e.backup, b.error).reason;
    } else if (!IsKeptOld(e, b, owner)) {
        why = backup + " is a file with another name as well, not its old contents";
        b.Close();
    } else if (!HoldsOld(e, b, owner)) {
        why = backup + " does not hold its old contents";
        b.Close();
    }
    return b;
}

// Writes the old contents open in `backup` back over the file open in
// `over`, which stays the file it was (its owner, group, permissions and
// attributes); 0, or the system's error.
int WriteBack(int over, const TraceFile& backup) {
    int error = ::lseek(backup.fd, 0, SEEK_SET) != 0 || ::lseek(over, 0, SEEK_SET) != 0 ? errno : 0;
    if (!error) error = CopyOver(backup.fd, over);
    if (!error && Files().Sync(over) != 0) error = errno;
    return error;
}

// A name the file layer gives the files it saves: no trace's, and no name
// of a folder.
bool IsFileName(const std::string& path) {
    const std::string name = NameOf(path);
    return !name.empty() && name != "." && name != ".." && !KindOf(name);
}

// A temporary file or backup the file layer made beside `target`.
bool IsTraceBeside(const std::string& trace, Kind kind, const std::string& target) {
    return KindOf(NameOf(trace)) == kind && FolderOf(trace) == FolderOf(target) && IsFileName(target);
}

void SyncFolders(const std::vector<JournalEntry>& entries) {
    std::map<std::string, Folder> folders;
    for (const JournalEntry& e : entries) folders.emplace(FolderOf(e.target), e.folder);
    for (const auto& [path, folder] : folders) SyncFolder(folder);
}

// Removes the file at `path`; nothing when done or gone already, else the
// system's error.
int Remove(const Place& place) {
    return Files().UnlinkAt(place.At(), place.name) == 0 || errno == ENOENT ? 0 : errno;
}

// Removes an entry's trace of `kind` (its temporary file or its backup)
// where the journal's save could have written what stands at its name: a
// temporary file of the journal's owner that nobody holds, a backup that
// holds the old contents. Anything else there is not this save's and stays.
// The save itself made its temporary files and removes them without a look;
// a backup's name may hold whatever kept the save from making it.
int RemoveLeftover(const JournalEntry& e, Kind kind, const Carrier& carrier) {
    const Place place = kind == Kind::Temp ? e.Temp() : e.Backup();
    if (kind == Kind::Temp && carrier.by == CarriedOutBy::ItsSave) return Remove(place);
    TraceFile found = kind == Kind::Temp ? LockIfAbandoned(place, NoLocks::Take) : OpenTrace(place);
    const bool ours =
        kind == Kind::Temp ? found.OwnedBy(carrier.owner) : found.fd >= 0 && HoldsOld(e, found, carrier.owner);
    const int error = ours ? Remove(place) : 0;
    found.Close();
    return error;
}

// The traces the save left beside its files (every temporary file before
// any backup, so a backup goes only once nothing else stands in the way),
// then the journal, then the markers that lead to it: a run cut short still
// finds the journal, and a marker whose journal is gone leads nowhere.
std::optional<FileProblem> RemoveTraces(const std::vector<JournalEntry>& entries, const Place& journal,
                                        const Carrier& carrier) {
    for (Kind kind : {Kind::Temp, Kind::Backup})
        for (const JournalEntry& e : entries)
            if (const int error = RemoveLeftover(e, kind, carrier)) {
                const std::string& path = kind == Kind::Temp ? e.temp : e.backup;
                return Unfinished(path, journal.Path(), carrier.set, ProblemOf(path, error).reason);
            }
    SyncFolders(entries);
    if (const int error = Remove(journal))
        return Unfinished(journal.Path(), journal.Path(), carrier.set, ProblemOf(journal.Path(), error).reason);
    SyncFolder(journal.folder);
    // A marker that stays names a journal that is gone: whoever meets it
    // next takes it for what it is.
    for (const JournalEntry& e : entries) {
        if (carrier.by == CarriedOutBy::ItsSave)
            Remove(MarkerOf(e.Target()));
        else
            RemoveMarker(e.Target(), journal);
    }
    return std::nullopt;
}

// "<device>:<inode>" as a journal records an old file.
std::optional<Identity> ParseIdentity(std::string_view text) {
    unsigned long long device = 0, inode = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, device);
    if (ec != std::errc() || p == end || *p != ':') return std::nullopt;
    const auto [q, ec2] = std::from_chars(p + 1, end, inode);
    if (ec2 != std::errc() || q != end || q == p + 1) return std::nullopt;
    return Identity{false, static_cast<dev_t>(device), static_cast<ino_t>(inode)};
}

std::string_view AsText(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::vector<uint8_t> EncodeJournal(const std::vector<JournalEntry>& entries, const std::string& folder,
                                   const Writer& writer) {
    std::string text(kHead);
    text += kWriter;
    AppendWriter(text, writer);
    text += "\n";
    for (const JournalEntry& e : entries) {
        text += e.hadOld ? "E1" : "E0";
        for (const std::string* s : {&e.target, &e.temp, &e.backup})
            AppendField(text, fsys::path(*s).lexically_relative(folder).string());
        for (const auto* f : {&e.old, &e.fresh}) AppendField(text, *f ? (*f)->Text() : "-");
        AppendField(text, e.oldOwner ? std::to_string(*e.oldOwner) : "-");
        AppendField(text, e.oldFile ? std::to_string(e.oldFile->device) + ":" + std::to_string(e.oldFile->inode) : "-");
        AppendField(text, e.inPlace ? kWrittenOver : kRenamed);
        text += "\n";
    }
    text += kEnd;
    return {text.begin(), text.end()};
}

std::optional<JournalRecord> DecodeJournal(std::span<const uint8_t> bytes, const std::string& folder) {
    std::string_view t = AsText(bytes);
    const std::string_view head = t.substr(0, kHead.size());
    if (head != kHead && head != kOwnerHead && head != kFingerprintHead && head != kRelativeHead &&
        head != kAbsoluteHead)
        return std::nullopt;
    const bool withFingerprints = head == kHead || head == kOwnerHead || head == kFingerprintHead;
    const bool withOwners = head == kHead || head == kOwnerHead;
    const bool withHow = head == kHead;
    t.remove_prefix(kHead.size());
    JournalRecord record;
    if (withOwners) {
        if (!t.starts_with(kWriter)) return std::nullopt;
        t.remove_prefix(kWriter.size());
        record.writer = TakeWriter(t);
        if (!record.writer || !t.starts_with('\n')) return std::nullopt;
        t.remove_prefix(1);
    }
    while (!t.empty() && t.substr(0, kEnd.size()) != kEnd) {
        if (t.size() < 2 || t[0] != 'E' || (t[1] != '0' && t[1] != '1')) return std::nullopt;
        JournalEntry e;
        e.hadOld = t[1] == '1';
        t.remove_prefix(2);
        for (std::string* s : {&e.target, &e.temp, &e.backup}) {
            const auto field = TakeField(t);
            if (!field) return std::nullopt;
            *s = (fsys::path(folder) / std::string(*field)).lexically_normal().string();
        }
        if (!IsFileName(e.target)) return std::nullopt;
        if (withFingerprints)
            for (auto* f : {&e.old, &e.fresh}) {
                const auto field = TakeField(t);
                if (!field) return std::nullopt;
                if (*field == "-") continue;
                *f = Fingerprint::Parse(*field);
                if (!*f) return std::nullopt;
            }
        if (withOwners) {
            const auto field = TakeField(t);
            if (!field) return std::nullopt;
            if (*field != "-") {
                uid_t owner = 0;
                const auto [p, ec] = std::from_chars(field->data(), field->data() + field->size(), owner);
                if (ec != std::errc() || p != field->data() + field->size()) return std::nullopt;
                e.oldOwner = owner;
            }
        }
        if (withHow) {
            const auto identity = TakeField(t);
            if (!identity) return std::nullopt;
            if (*identity != "-") {
                e.oldFile = ParseIdentity(*identity);
                if (!e.oldFile) return std::nullopt;
            }
            const auto how = TakeField(t);
            if (!how || (*how != kRenamed && *how != kWrittenOver)) return std::nullopt;
            e.inPlace = *how == kWrittenOver;
            // Only over a file that was there, whose copy the save kept.
            if (e.inPlace && !e.hadOld) return std::nullopt;
        }
        // This version's save records what every new file holds, and what
        // every old one held.
        if (withFingerprints && (!e.fresh || e.hadOld != e.old.has_value())) return std::nullopt;
        if (!IsTraceBeside(e.temp, Kind::Temp, e.target) || !IsTraceBeside(e.backup, Kind::Backup, e.target))
            return std::nullopt;
        if (t.substr(0, 1) != "\n") return std::nullopt;
        t.remove_prefix(1);
        record.entries.push_back(std::move(e));
    }
    if (t != kEnd) return std::nullopt;
    return record;
}

Place JournalEntry::Target() const { return {folder, NameOf(target)}; }
Place JournalEntry::Temp() const { return {folder, NameOf(temp)}; }
Place JournalEntry::Backup() const { return {folder, NameOf(backup)}; }

void BindTo(std::vector<JournalEntry>& entries, std::span<const Place> files) {
    for (JournalEntry& e : entries)
        for (const Place& file : files)
            if (!e.folder && file.Path() == e.target) e.folder = file.folder;
}

bool JournalFile::Own() const { return st.st_uid == ::geteuid(); }

bool JournalFile::Names(const std::string& target) const {
    return entries && std::any_of(entries->begin(), entries->end(),
                                  [&](const JournalEntry& e) { return e.target == target; });
}

namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

const JournalFile* JournalReads::Find(const struct stat& st, const Place& at) const {
    // Its names count from its folder: the same file linked into another
    // folder (a snapshot) names that folder's files.
    const auto known = std::find_if(read_.begin(), read_.end(), [&](const JournalFile& j) {
        return SameFile(j.st, st) && j.place.folder->path() == at.folder->path();
    });
    return known == read_.end() ? nullptr : &*known;
}

void JournalReads::Keep(const JournalFile& journal) {
    if (!Find(journal.st, journal.place)) read_.push_back(journal);
}

std::optional<JournalFile> ReadJournalFile(const Place& place, JournalReads* reads) {
    TraceFile file = OpenTrace(place);
    if (!file.odd.empty() || (file.fd < 0 && file.error == ENOENT)) return std::nullopt;
    if (file.fd >= 0 && !file.Written()) {
        file.Close();
        return std::nullopt;
    }
    const std::string path = place.Path();
    if (const JournalFile* known = file.fd >= 0 && reads ? reads->Find(file.st, place) : nullptr) {
        JournalFile j = *known;
        j.place = place;
        j.path = path;
        j.st = file.st;
        file.Close();
        return j;
    }
    JournalFile j{place, path, file.st, std::nullopt, std::nullopt, std::nullopt};
    std::string why = "its record cannot be read";
    if (file.fd < 0) {
        why += ": " + ProblemOf(path, file.error).reason;
        // One this user may not read, in his own folder too, says whose it is.
        struct stat st {};
        if (Files().StatusAt(place.At(), place.name, st) == 0) why += BelongsTo(st.st_uid);
    } else if (const auto bytes = ReadOpen(file.fd, kSmallFileLimit)) {
        if (auto record = DecodeJournal(*bytes, FolderOf(path))) {
            j.entries = std::move(record->entries);
            j.writer = std::move(record->writer);
            // Its own folder's files are reached through the folder it
            // was read from; any other only through a set that resolves
            // to it.
            for (JournalEntry& e : *j.entries)
                if (FolderOf(e.target) == place.folder->path()) e.folder = place.folder;
        }
    }
    if (!j.entries) j.unreadable = Unfinished(path, path, "", why);
    if (file.fd >= 0 && reads) reads->Keep(j);
    file.Close();
    return j;
}

std::string SetNames(std::span<const std::string> files) {
    // A message names a few; a journal may name any number.
    constexpr std::size_t kNamed = 3;
    std::string names;
    for (std::size_t i = 0; i < std::min(files.size(), kNamed); ++i)
        names += (names.empty() ? "" : ", ") + NameOf(files[i]);
    if (files.size() > kNamed) names += " and " + std::to_string(files.size() - kNamed) + " more";
    return names;
}

std::string SetNames(const std::vector<JournalEntry>& entries) {
    std::vector<std::string> files;
    for (const JournalEntry& e : entries) files.push_back(e.target);
    return SetNames(files);
}

FileProblem Unfinished(const std::string& path, const std::string& journal, const std::string& set,
                       const std::string& why) {
    const std::string what = set.empty() ? "An interrupted save" : "An interrupted save of " + set;
    return {FileProblem::Kind::Failed, path,
            what + " could not be finished (" + why + "); " + NameOf(journal) + " keeps its record"};
}

bool Whole(const std::vector<JournalEntry>& entries, std::span<const std::string> files) {
    return std::all_of(entries.begin(), entries.end(), [&](const JournalEntry& e) {
        if (!files.empty() && std::find(files.begin(), files.end(), e.target) == files.end()) return true;
        std::optional<FileProblem> unread;
        TraceFile now = OpenTrace(e.Target());
        const bool kept = RollBackStep(e, now, unread) == Step::Keep;
        now.Close();
        return kept;
    });
}

std::optional<FileProblem> NotCarriedOut(const JournalFile& journal, const std::string& path, const std::string& set) {
    if (!journal.entries) return CutShortBy(path, set, journal.st.st_uid);
    if (journal.Own()) return std::nullopt;
    // Each step is judged on what it acts on before any is taken: a step
    // whose file another step of the same journal brings to its name could
    // not be.
    std::set<std::string> files;
    for (const JournalEntry& e : *journal.entries)
        if (!files.insert(e.target).second) return CutShortBy(path, set, journal.st.st_uid);
    const Person writer = Person::Of(journal.st.st_uid), me = Person::Me();
    // Renames and removals, in folders no shared one: both the writer and
    // this user may make them there, judged on the folders held open. The
    // writes over files in place are judged on each file as it is opened
    // (RollBack).
    std::vector<Place> names{journal.place};
    for (const JournalEntry& e : *journal.entries)
        for (const Place& p : {e.Target(), e.Temp(), e.Backup(), MarkerOf(e.Target())}) names.push_back(p);
    for (const Place& p : names) {
        struct stat folder {};
        if (!p.folder || !p.folder->Status(folder) || (folder.st_mode & S_ISVTX) != 0 || !CouldChangeName(me, p))
            return CutShortBy(path, set, journal.st.st_uid);
        // Where this user may and he may not (the folder's owner stopped
        // sharing it), it is his access that gives the set back.
        if (!CouldChangeName(writer, p)) return NoLongerHis(path, set, journal.st.st_uid, "in " + p.folder->path());
    }
    return std::nullopt;
}

FileProblem CutShortBy(const std::string& path, const std::string& set, uid_t writer) {
    return {FileProblem::Kind::Failed, path,
            "A save of " + set + " by " + UserName(writer) + " was cut short; " + OnlyHeCanFinish(writer)};
}

FileProblem NoLongerHis(const std::string& path, const std::string& set, uid_t writer, const std::string& what) {
    const std::string user = UserName(writer);
    return {FileProblem::Kind::Failed, path,
            "A save of " + set + " by " + user + " was cut short, and " + user + " may not write " + what +
                " now: once he may, it is finished by his program opening the file"};
}

std::string OnlyHeCanFinish(uid_t writer) {
    return "only " + UserName(writer) + " can finish it, by opening the file in this program";
}

FileProblem MayBeUnderWay(const std::string& path, const std::string& set, const JournalFile& journal) {
    const std::string save = "A save of " + set;
    // Another user's record is not quoted: his program is named by whose it
    // is, and only it can finish his save.
    if (!journal.Own())
        return {FileProblem::Kind::Failed, path,
                save + " by " + UserName(journal.st.st_uid) +
                    " may still be under way, and this file system keeps no locks that would tell; once it has "
                    "ended, " + OnlyHeCanFinish(journal.st.st_uid)};
    if (!journal.writer)
        return {FileProblem::Kind::Failed, path,
                save + " may still be under way: this file system keeps no locks that would tell, and its record "
                       "does not say which program makes it"};
    const Writer& writer = *journal.writer;
    if (StateOf(writer) == WriterState::Running)
        return {FileProblem::Kind::Failed, path,
                save + " by " + Described(writer) + " is under way; try again when it is done"};
    // A process of this machine that cannot be looked up runs in another
    // process id space (another container) of it.
    const std::string there = OnThisMachine(writer) ? "where that program ran" : "on " + MachineOf(writer);
    return {FileProblem::Kind::Failed, path,
            save + " by " + Described(writer) +
                " may still be under way, and this file system keeps no locks that would tell; once that program "
                "has ended, open the file " + there + " to finish the save"};
}

Carrier ItsSave(const std::vector<JournalEntry>& entries) {
    return {CarriedOutBy::ItsSave, ::geteuid(), SetNames(entries)};
}

std::optional<FileProblem> RollBack(const std::vector<JournalEntry>& entries, const Place& journal,
                                    const Carrier& carrier) {
    // First what must change, and whether it can: nothing changes unless
    // every old file to be put back stands, whole, under its backup name,
    // and every file to be written over is open, judged as it was opened.
    struct Change {
        const JournalEntry* entry;
        TraceFile backup;  // open: the old file, to be put back
        TraceFile over;    // open: the file its save wrote over, to get its old contents back
    };
    std::vector<Change> changes;
    const auto closeAll = [&] {
        for (Change& c : changes) {
            c.backup.Close();
            c.over.Close();
        }
    };
    const auto refuse = [&](const std::string& path, const std::string& why) {
        closeAll();
        return Unfinished(path, journal.Path(), carrier.set, why);
    };
    // Another user's journal writes back only over the file at its name,
    // where he could write it himself and its marker leads here, judged on
    // the file as it is opened for the step; one whose every such step
    // cannot be judged so before anything changes is his to finish.
    const bool forItsWriter = carrier.by == CarriedOutBy::Recovery && carrier.owner != ::geteuid();
    const Person writer = forItsWriter ? Person::Of(carrier.owner) : Person{};
    const auto hisToWriteOver = [&](const JournalEntry& e, int over) {
        return !forItsWriter || (MayWrite(writer, over) && LeadsTo(e.Target(), journal));
    };
    // He may no longer write a file he wrote over (its owner stopped sharing
    // it), or its marker does not lead here.
    const auto notHis = [&](const JournalEntry& e, TraceFile& over) {
        const bool lost = over.fd >= 0 && !MayWrite(writer, over.fd);
        over.Close();
        closeAll();
        return lost ? NoLongerHis(journal.Path(), carrier.set, carrier.owner, NameOf(e.target))
                    : CutShortBy(journal.Path(), carrier.set, carrier.owner);
    };
    for (const JournalEntry& e : entries) {
        std::optional<FileProblem> unread;
        Change change{&e, {}, {}};
        if (e.inPlace) {
            // Judged on the file as opened for the step, which the step then
            // writes through; where none stands, nothing is put there, and
            // another user's journal is refused whole. One that took the
            // name as it was opened is not the one looked at.
            change.over = OpenTrace(e.Target(), Opening::ToWrite);
            if (change.over.fd < 0 && (change.over.error != ENOENT || (change.over.odd.empty() && Exists(e.Target()))))
                return refuse(e.target, change.over.error == ENOENT ? "another file took its name as it was opened"
                                                                    : ProblemOf(e.target, change.over.error).reason);
            if (forItsWriter && (change.over.fd < 0 || !hisToWriteOver(e, change.over.fd)))
                return notHis(e, change.over);
        }
        TraceFile now = e.inPlace ? TraceFile{} : OpenTrace(e.Target());
        const Step step = RollBackStep(e, e.inPlace ? change.over : now, unread);
        now.Close();
        if (step == Step::Unknown) {
            change.over.Close();
            return refuse(e.target, unread->reason);
        }
        if (step == Step::Keep) {
            change.over.Close();
            continue;
        }
        if (step == Step::PutBack) {
            std::string why;
            change.backup = OldContents(e, carrier.owner, why);
            if (change.backup.fd < 0) {
                change.over.Close();
                // Another user's old file that he took away, backup and all
                // (an earlier version's save replaced it), is left out of
                // the set as he left it.
                const bool goneByItsOwner = change.backup.error == ENOENT && change.backup.odd.empty() &&
                                            e.oldOwner && *e.oldOwner != carrier.owner && !e.inPlace;
                if (!goneByItsOwner) return refuse(e.target, why);
                if (!Exists(e.Target())) continue;
            }
        }
        changes.push_back(std::move(change));
    }
    FileSystem& fs = Files();
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        const JournalEntry& e = *it->entry;
        const Place target = e.Target(), backup = e.Backup();
        // A file whose new contents were written over it gets its old ones
        // written back, through the very file opened for it.
        if (it->over.fd >= 0) {
            if (!hisToWriteOver(e, it->over.fd)) return notHis(e, it->over);
            if (const int error = WriteBack(it->over.fd, it->backup))
                return refuse(e.target, ProblemOf(e.target, error).reason);
            continue;
        }
        // A backup that is a hard link of the file in place stays beside it
        // after the rename (both names are one file) and goes with the traces.
        const bool putBack = it->backup.fd >= 0;
        const int done = putBack ? fs.RenameAt(backup.At(), backup.name, target.At(), target.name)
                                 : fs.UnlinkAt(target.At(), target.name);
        if (done != 0) return refuse(e.target, ProblemOf(e.target, errno).reason);
        // Whoever may replace the backup meanwhile could have swapped another
        // file in: then the set is not what the journal says, and it stays.
        if (putBack && !StillAt(it->backup, target))
            return refuse(e.target, "its backup " + NameOf(e.backup) + " was replaced while it was put back");
    }
    closeAll();
    SyncFolders(entries);
    return RemoveTraces(entries, journal, carrier);
}

std::optional<FileProblem> RollForward(const std::vector<JournalEntry>& entries, const Place& journal,
                                       const Carrier& carrier) {
    return RemoveTraces(entries, journal, carrier);
}

}  // namespace platform::traces
