#include "platform/save/SaveJournal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <map>
#include <string_view>
#include <variant>

#include <fcntl.h>
#include <unistd.h>

#include "platform/ActingUser.h"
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
// over it, "W" written over the file itself. Version 6 drops the owner and
// the how (a new file always goes in by a rename) and ends with a line that
// marked it under a key of the user's. This version drops that line and
// begins with a line "S" naming the save it belongs to, whose record in the
// user's state folder is what carries it out.
constexpr std::string_view kHead = "KQSAVE 7\n";
constexpr std::string_view kMarkedHead = "KQSAVE 6\n";
constexpr std::string_view kHowHead = "KQSAVE 5\n";
constexpr std::string_view kOwnerHead = "KQSAVE 4\n";
constexpr std::string_view kFingerprintHead = "KQSAVE 3\n";
constexpr std::string_view kRelativeHead = "KQSAVE 2\n";
constexpr std::string_view kAbsoluteHead = "KQSAVE 1\n";
constexpr std::string_view kSave = "S";
constexpr std::string_view kWriter = "W";
constexpr std::string_view kEnd = "END\n";
static_assert(kHead.size() == kMarkedHead.size() && kHead.size() == kHowHead.size() &&
              kHead.size() == kOwnerHead.size() && kHead.size() == kFingerprintHead.size() &&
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

// What stands at an entry's name, looked at once for every decision about
// it.
struct AtName {
    Holding holds = Holding::Unknown;
    struct stat st {};
    std::optional<FileProblem> problem;
};

AtName LookAt(const JournalEntry& e) {
    AtName at;
    if (!e.fresh) {
        at.problem = {FileProblem::Kind::Failed, e.target, "its record does not say what the file held"};
        return at;
    }
    TraceFile now = OpenTrace(e.Target());
    at.holds = WhatHolds(e, now, at.problem);
    at.st = now.st;
    now.Close();
    if (at.holds == Holding::Unknown && !at.problem) at.problem = ProblemOf(e.target, EIO);
    return at;
}

std::vector<AtName> LookAtAll(const std::vector<const JournalEntry*>& entries) {
    std::vector<AtName> looks;
    for (const JournalEntry* e : entries) looks.push_back(LookAt(*e));
    return looks;
}

std::vector<const JournalEntry*> All(const std::vector<JournalEntry>& entries) {
    std::vector<const JournalEntry*> all;
    for (const JournalEntry& e : entries) all.push_back(&e);
    return all;
}

// Whether the backup open in `backup` holds the entry's old contents.
bool HoldsOld(const JournalEntry& e, const TraceFile& backup) { return e.old && Holds(backup.fd, backup.st, *e.old); }

// Whether the backup open in `backup` is what the save kept of the old
// file, and the user's own: the old file itself, whatever other names it
// has (the user's own links, a snapshot of the folder); else a file no
// other name shares, as a copy is: another file linked there would go on
// being that file too once put in the old one's place.
bool IsKeptOld(const JournalEntry& e, const TraceFile& backup) {
    return UsersOwn(backup.st, backup.folder) &&
           ((e.oldFile && IdentityOf(backup.st) == *e.oldFile) || backup.OneName());
}

// The entry's backup, open, when it is what the save kept of the old file
// and holds the old contents; else not open, and `why` says what stands
// there instead.
TraceFile OldContents(const JournalEntry& e, std::string& why) {
    TraceFile b = OpenTrace(e.Backup());
    const std::string backup = "its backup " + NameOf(e.backup);
    if (!b.odd.empty()) {
        why = backup + " is " + b.odd + ", not its old contents";
    } else if (b.fd < 0 && b.error == ENOENT) {
        why = "its old contents are missing";
    } else if (b.fd < 0) {
        why = backup + " cannot be read: " + ProblemOf(e.backup, b.error).reason;
    } else if (!IsKeptOld(e, b)) {
        why = backup + " is another user's file, or a file with another name as well, not its old contents";
        b.Close();
    } else if (!HoldsOld(e, b)) {
        why = backup + " does not hold its old contents";
        b.Close();
    }
    return b;
}

// The entry's temporary file, open, when it is the user's own, has no other
// name and holds the new contents; else not open, and `why` says so.
TraceFile NewContents(const JournalEntry& e, std::string& why) {
    TraceFile t = OpenTrace(e.Temp());
    if (t.fd >= 0 && UsersOwn(t.st, t.folder) && t.OneName() && e.fresh && Holds(t.fd, t.st, *e.fresh)) return t;
    t.Close();
    why = "its new contents are missing";
    return t;
}

// A change that makes one name of a set whole: its file removed, or the
// old or new one put there.
struct Change {
    const JournalEntry* entry;
    TraceFile from;  // open: the file to put at the name; not open: the name's file goes
    Place source;    // where that file stands
};

void Close(std::vector<Change>& changes) {
    for (Change& c : changes) c.from.Close();
}

enum class Way { Back, Forward };

// What makes every name of `entries` hold what it held before the save
// (Back) or what the save left (Forward), judged on what `looks` found
// there; or why it cannot, said of the file that stands in the way. Only
// the fingerprints decide: a temporary file found at a name proves nothing
// (anyone who may write the folder can put one there). Carrying out the
// user's record of his save, a file that holds neither the old nor the new
// contents came from a later save, or from no save, and stays; at his word
// it stands in the way, as does any file at a name that is not his own.
std::variant<std::vector<Change>, FileProblem> PlanOf(const std::vector<const JournalEntry*>& entries,
                                                      const std::vector<AtName>& looks, Way way, CarriedOutBy by) {
    std::vector<Change> changes;
    const auto blocked = [&](const std::string& path, const std::string& why) {
        Close(changes);
        return FileProblem{FileProblem::Kind::Failed, path, why};
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const JournalEntry& e = *entries[i];
        const AtName& at = looks[i];
        const bool fresh = at.holds == Holding::Fresh, none = at.holds == Holding::Nothing;
        if (at.holds == Holding::Unknown) return blocked(at.problem->path, at.problem->reason);
        if (at.holds == Holding::Other && (by == CarriedOutBy::HisWord || way == Way::Forward))
            return blocked(e.target, "it holds neither what that save found there nor what it left");
        std::string why;
        if (way == Way::Forward) {
            if (fresh) continue;
            TraceFile temp = NewContents(e, why);
            if (temp.fd < 0) return blocked(e.target, why);
            changes.push_back({&e, std::move(temp), e.Temp()});
        } else if ((fresh || none) && e.hadOld) {
            TraceFile backup = OldContents(e, why);
            if (backup.fd < 0) return blocked(e.target, why);
            changes.push_back({&e, std::move(backup), e.Backup()});
        } else if (fresh) {
            if (by != CarriedOutBy::ItsSave && !UsersOwn(at.st, e.folder))
                return blocked(e.target, "it is " + UserName(at.st.st_uid) + "'s, not " +
                                             UserName(ActingFor().user) + "'s");
            changes.push_back({&e, {}, {}});
        }
    }
    return changes;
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

void SyncFolders(const std::vector<JournalEntry>& entries, const Place& journal) {
    std::map<std::string, Folder> folders;
    for (const JournalEntry& e : entries) folders.emplace(FolderOf(e.target), e.folder);
    if (journal.folder) folders.emplace(journal.folder->path(), journal.folder);
    for (const auto& [path, folder] : folders) SyncFolder(folder);
}

// Removes the file at `path`; nothing when done or gone already, else the
// system's error.
int Remove(const Place& place) {
    return Files().UnlinkAt(place.At(), place.name) == 0 || errno == ENOENT ? 0 : errno;
}

// Removes an entry's trace of `kind` (its temporary file or its backup)
// where it is what the journal's save left: a temporary file nobody holds,
// a backup that holds the old contents, the user's own. Anything else there
// is not this save's and stays. The save itself made its temporary files
// and removes them without a look; a backup's name may hold whatever kept
// the save from making it, so the save removes only what it kept there,
// told by which file it is, without reading the old file again.
int RemoveLeftover(const JournalEntry& e, Kind kind, const Carrier& carrier) {
    const Place place = kind == Kind::Temp ? e.Temp() : e.Backup();
    const bool itsSave = carrier.by == CarriedOutBy::ItsSave;
    if (kind == Kind::Temp && itsSave) return Remove(place);
    TraceFile found = kind == Kind::Temp ? LockIfAbandoned(place, NoLocks::Take) : OpenTrace(place);
    const bool its = found.fd >= 0 && (itsSave ? IsKeptOld(e, found)
                                               : UsersOwn(found.st, found.folder) &&
                                                     (kind == Kind::Temp || HoldsOld(e, found)));
    const int error = its ? Remove(place) : 0;
    found.Close();
    return error;
}

// Whether the open file `file` holds just `bytes`, read once: a journal its
// load or save read already is not read again.
bool HoldsJust(const TraceFile& file, const Place& at, std::span<const uint8_t> bytes, JournalReads* reads) {
    if (file.fd < 0 || static_cast<uint64_t>(file.st.st_size) != bytes.size()) return false;
    if (const JournalFile* known = reads ? reads->Find(file.st, at) : nullptr)
        return std::equal(known->bytes.begin(), known->bytes.end(), bytes.begin(), bytes.end());
    const auto read = ReadOpen(file.fd, bytes.size());
    return read && std::equal(read->begin(), read->end(), bytes.begin(), bytes.end());
}

// Removes the journal under its own name and under an earlier version's
// committed one (whoever may rename files in its folder may have moved it
// there) where the user's own file there holds what the carrier says it
// does; the journal's own save removes it without a look.
int RemoveJournal(const Place& journal, const Carrier& carrier) {
    if (carrier.by == CarriedOutBy::ItsSave) return Remove(journal);
    for (Kind kind : {Kind::Journal, Kind::Committed}) {
        const Place name = Renamed(journal, kind);
        TraceFile found = OpenTrace(name);
        const bool its = found.fd >= 0 && UsersOwn(found.st, found.folder) &&
                         HoldsJust(found, name, carrier.journal, carrier.reads) && StillAt(found, name);
        const int error = its ? Remove(name) : 0;
        found.Close();
        if (error) return error;
    }
    return 0;
}

// The traces the save left beside its files (every temporary file before
// any backup, so a backup goes only once nothing else stands in the way),
// then the journal, then the markers that lead to it: a run cut short still
// finds the journal, and a marker whose journal is gone leads nowhere. One
// sync of each folder makes it all last; what a power cut brings back is
// finished again while the user's record of the save stands, and nothing
// else of his then vouches for it.
std::optional<FileProblem> RemoveTraces(const std::vector<JournalEntry>& entries, const Place& journal,
                                        const Carrier& carrier) {
    for (Kind kind : {Kind::Temp, Kind::Backup})
        for (const JournalEntry& e : entries)
            if (const int error = RemoveLeftover(e, kind, carrier)) {
                const std::string& path = kind == Kind::Temp ? e.temp : e.backup;
                return Unfinished(path, journal.Path(), carrier.set, ProblemOf(path, error).reason);
            }
    if (const int error = RemoveJournal(journal, carrier))
        return Unfinished(journal.Path(), journal.Path(), carrier.set, ProblemOf(journal.Path(), error).reason);
    // A marker that stays names a journal that is gone: whoever meets it
    // next takes it for what it is.
    for (const JournalEntry& e : entries) {
        if (carrier.by == CarriedOutBy::ItsSave)
            Remove(MarkerOf(e.Target()));
        else
            RemoveMarker(e.Target(), journal);
    }
    SyncFolders(entries, journal);
    return std::nullopt;
}

// Makes the changes planned (the last file first, as the save put them in
// the other way round), then removes the traces.
std::optional<FileProblem> Apply(std::vector<Change> changes, const std::vector<JournalEntry>& entries,
                                 const Place& journal, const Carrier& carrier) {
    FileSystem& fs = Files();
    const auto refuse = [&](const std::string& path, const std::string& why) {
        Close(changes);
        return Unfinished(path, journal.Path(), carrier.set, why);
    };
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        const JournalEntry& e = *it->entry;
        const Place target = e.Target();
        const bool put = it->from.fd >= 0;
        const Place& source = it->source;
        // A backup that is a hard link of the file in place stays beside it
        // after the rename (both names are one file) and goes with the traces.
        const int done = put ? fs.RenameAt(source.At(), source.name, target.At(), target.name)
                             : fs.UnlinkAt(target.At(), target.name);
        if (done != 0) return refuse(e.target, ProblemOf(e.target, errno).reason);
        // Whoever may replace the file meanwhile could have swapped another
        // in: then the set is not what the journal says, and it stays.
        if (put && !StillAt(it->from, target))
            return refuse(e.target, NameOf(source.name) + " was replaced while it was put in place");
    }
    Close(changes);
    SyncFolders(entries, {});
    return RemoveTraces(entries, journal, carrier);
}

std::string_view AsText(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// "a, b and c".
std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return out;
}

// " on 2026-12-13 at 09:41, by process 1234 on this machine": when the
// journal was written and by which program, as far as it says; an earlier
// version's is said to be one.
std::string WhenAndWho(const JournalFile& j) {
    std::string out;
    const std::time_t written = j.st.st_mtim.tv_sec;
    std::tm local {};
    char when[64] = {};
    if (written > 0 && ::localtime_r(&written, &local) &&
        std::strftime(when, sizeof when, " on %Y-%m-%d at %H:%M", &local) > 0)
        out += when;
    if (j.writer) out += (out.empty() ? " " : ", ") + std::string("by ") + Described(*j.writer);
    if (j.earlier) out += (out.empty() ? " " : ", ") + std::string("in an earlier version of this program");
    return out;
}

}  // namespace

std::vector<uint8_t> EncodeJournal(const std::vector<JournalEntry>& entries, const std::string& folder,
                                   const Writer& writer, const std::string& id) {
    std::string text(kHead);
    text += kSave;
    AppendField(text, id);
    text += "\n";
    text += kWriter;
    AppendWriter(text, writer);
    text += "\n";
    for (const JournalEntry& e : entries) {
        text += e.hadOld ? "E1" : "E0";
        for (const std::string* s : {&e.target, &e.temp, &e.backup})
            AppendField(text, fsys::path(*s).lexically_relative(folder).string());
        for (const auto* f : {&e.old, &e.fresh}) AppendField(text, *f ? (*f)->Text() : "-");
        AppendField(text, e.oldFile ? IdentityText(*e.oldFile) : "-");
        text += "\n";
    }
    text += kEnd;
    return {text.begin(), text.end()};
}

std::optional<JournalRecord> DecodeJournal(std::span<const uint8_t> bytes, const std::string& folder) {
    std::string_view t = AsText(bytes);
    const std::string_view head = t.substr(0, kHead.size());
    const std::array heads{kHead,         kMarkedHead,  kHowHead,     kOwnerHead,
                           kFingerprintHead, kRelativeHead, kAbsoluteHead};
    const auto version = std::find(heads.begin(), heads.end(), head);
    if (version == heads.end()) return std::nullopt;
    // Counted from the latest: 0 is this version.
    const auto age = version - heads.begin();
    JournalRecord record;
    record.earlier = age > 0;
    if (age == 1) {
        // Its mark, under a key no version since keeps, says nothing here.
        const std::string_view unmarked = WithoutMarkLine(t);
        if (unmarked.size() == t.size()) return std::nullopt;
        t = unmarked;
    }
    const bool withFingerprints = age <= 4, withWriter = age <= 3, withOwner = age == 2 || age == 3;
    const bool withIdentity = age <= 2, withHow = age == 2;
    t.remove_prefix(kHead.size());
    if (age == 0) {
        if (!t.starts_with(kSave)) return std::nullopt;
        t.remove_prefix(kSave.size());
        const auto id = TakeField(t);
        if (!id || !t.starts_with('\n')) return std::nullopt;
        record.id = *id;
        t.remove_prefix(1);
    }
    if (withWriter) {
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
        // The old file's owner, which no version since reads.
        if (withOwner && !TakeField(t)) return std::nullopt;
        if (withIdentity) {
            const auto identity = TakeField(t);
            if (!identity) return std::nullopt;
            if (*identity != "-") {
                e.oldFile = ParseIdentity(*identity);
                if (!e.oldFile) return std::nullopt;
            }
        }
        // How the new contents went in, which only an earlier version said:
        // this version's saves always rename a new file into place.
        if (withHow && !TakeField(t)) return std::nullopt;
        // A save since the third version records what every new file holds,
        // and what every old one held.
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

const Standing* JournalReads::Said(const std::string& key) const {
    const auto known = std::find_if(said_.begin(), said_.end(), [&](const auto& said) { return said.first == key; });
    return known == said_.end() ? nullptr : &known->second;
}

void JournalReads::KeepSaid(const std::string& key, const Standing& standing) { said_.emplace_back(key, standing); }

std::optional<JournalFile> ReadJournalFile(const Place& place, JournalReads* reads) {
    TraceFile file = OpenTrace(place);
    if (!file.odd.empty() || (file.fd < 0 && file.error == ENOENT)) return std::nullopt;
    const std::string path = place.Path();
    if (const JournalFile* known = file.fd >= 0 && reads ? reads->Find(file.st, place) : nullptr) {
        JournalFile j = *known;
        j.place = place;
        j.path = path;
        j.st = file.st;
        file.Close();
        return j;
    }
    JournalFile j;
    j.place = place;
    j.path = path;
    j.st = file.st;
    std::string why = "its record cannot be read";
    if (file.fd < 0) {
        why += ": " + ProblemOf(path, file.error).reason;
        // One this user may not read, in his own folder too, says whose it is.
        struct stat st {};
        if (Files().StatusAt(place.At(), place.name, st) == 0) why += BelongsTo(st.st_uid);
    } else if (auto bytes = ReadOpen(file.fd, kSmallFileLimit)) {
        if (auto record = DecodeJournal(*bytes, FolderOf(path))) {
            j.entries = std::move(record->entries);
            j.writer = std::move(record->writer);
            j.earlier = record->earlier;
            // Its own folder's files are reached through the folder it
            // was read from; any other only through a set that resolves
            // to it.
            for (JournalEntry& e : *j.entries)
                if (FolderOf(e.target) == place.folder->path()) e.folder = place.folder;
        }
        j.bytes = std::move(*bytes);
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

Standing StandingOf(const std::vector<JournalEntry>& entries, std::span<const std::string> files) {
    Standing standing;
    std::vector<const JournalEntry*> named;
    for (const JournalEntry& e : entries)
        if (e.folder && std::find(files.begin(), files.end(), e.target) != files.end()) named.push_back(&e);
    const std::vector<AtName> looks = LookAtAll(named);
    // "a.fre holds its new contents; a.ted and a.dat hold their old contents".
    enum Told { New, Old, Lost, None, Neither, Unsaid, Unread, Kinds };
    std::array<std::vector<std::string>, Kinds> told;
    bool matches = false, hadOld = false;
    for (std::size_t i = 0; i < named.size(); ++i) {
        const JournalEntry& e = *named[i];
        const Holding holds = looks[i].holds;
        standing.before = standing.before && holds == (e.hadOld ? Holding::Old : Holding::Nothing);
        standing.after = standing.after && holds == Holding::Fresh;
        matches = matches || holds == Holding::Old || holds == Holding::Fresh ||
                  (holds == Holding::Unknown && e.fresh);
        hadOld = hadOld || e.hadOld;
        told[holds == Holding::Fresh     ? New
             : holds == Holding::Old     ? Old
             : holds == Holding::Nothing ? (e.hadOld ? Lost : None)
             : holds == Holding::Other   ? Neither
             : !e.fresh                  ? Unsaid
                                         : Unread]
            .push_back(NameOf(e.target));
    }
    for (int kind = New; kind < Kinds; ++kind) {
        const std::vector<std::string>& names = told[static_cast<std::size_t>(kind)];
        if (names.empty()) continue;
        const bool one = names.size() == 1;
        const std::string holds = one ? "holds " : "hold ", its = one ? "its " : "their ", has = one ? "has " : "have ";
        const std::string what = kind == New       ? holds + its + "new contents"
                                 : kind == Old     ? holds + its + "old contents"
                                 : kind == Lost    ? has + "no file, where that save found one"
                                 : kind == None    ? has + "no file, as before that save"
                                 : kind == Neither ? holds + "neither"
                                 : kind == Unsaid  ? "the record does not say what that save found or left in"
                                                   : "cannot be read";
        standing.told += (standing.told.empty() ? "" : "; ") +
                         (kind == Unsaid ? what + " " + Joined(names) : Joined(names) + " " + what);
    }
    if (named.empty()) standing.before = standing.after = false;
    standing.stale = !named.empty() && !matches && !standing.before;
    // Back where there are old files to put back; a set saved anew is made
    // whole as its save left it where it can be, rather than removed.
    const std::array order = hadOld ? std::array{Way::Back, Way::Forward} : std::array{Way::Forward, Way::Back};
    for (Way way : order) {
        auto plan = PlanOf(named, looks, way, CarriedOutBy::HisWord);
        if (auto* changes = std::get_if<std::vector<Change>>(&plan)) {
            for (const Change& c : *changes)
                if (c.from.fd < 0) standing.goes.push_back(NameOf(c.entry->target));
            Close(*changes);
            standing.back = way == Way::Back;
            standing.blocked.reset();
            return standing;
        }
        if (!standing.blocked) standing.blocked = std::get<FileProblem>(plan);
    }
    return standing;
}

Standing StandingOf(const JournalFile& journal, std::span<const std::string> files, JournalReads& reads) {
    const auto state = [](const struct stat& st) {
        return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
               std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ":" +
               std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec) + ";";
    };
    std::string key = journal.path + ";" + state(journal.st);
    for (const JournalEntry& e : *journal.entries) {
        struct stat st {};
        if (e.folder && Files().StatusAt(e.Target().At(), e.Target().name, st) == 0) key += state(st);
        else key += "-;";
    }
    for (const std::string& file : files) key += file + ";";
    if (const Standing* said = reads.Said(key)) return *said;
    const Standing standing = StandingOf(*journal.entries, files);
    reads.KeepSaid(key, standing);
    return standing;
}

std::string MadeWhole(const Standing& standing) {
    if (!standing.back) return "as that save left it";
    if (standing.goes.empty()) return "as it was before that save";
    return "as it was before that save, without " + Joined(standing.goes) + ", which that save made";
}

FileProblem ReadBesideIt(const std::string& path, const std::string& set, const JournalFile& journal,
                         const Standing& standing) {
    const std::string record = NameOf(journal.path) + " (" + WhoseFile(journal.st, journal.place.folder) + ")";
    const std::string vouches = "nothing of " + UserName(ActingFor().user) + "'s vouches for it";
    // A record that no file matches tells of a save the set has outlived:
    // whether it was cut short, nothing here says.
    if (!standing.before && !standing.after)
        return {FileProblem::Kind::Failed, path,
                "The set was read as it stands. The record " + record + " of a save of " + set + WhenAndWho(journal) +
                    " is left as it was: no file of the set holds what that save found or left, and " + vouches};
    return {FileProblem::Kind::Failed, path,
            "The set stands whole and was read. A save of " + set + " was cut short" + WhenAndWho(journal) +
                ", and its record " + record + " is left as it was: " + vouches};
}

FileProblem NotVouched(const std::string& path, const std::string& set, const JournalFile& journal,
                       const Standing& standing, bool saving) {
    const std::string user = UserName(ActingFor().user);
    const bool his = UsersOwn(journal.st, journal.place.folder);
    const std::string whose = WhoseFile(journal.st, journal.place.folder) +
                              (his ? ", which nothing of " + user + "'s vouches for"
                                   : ", which this program neither carries out nor removes");
    std::string text = standing.stale ? "The record " + NameOf(journal.path) + " of a save of " + set +
                                            WhenAndWho(journal) + " stands beside the set, and is " + whose +
                                            ": no file of the set holds what that save found or left; "
                                      : "A save of " + set + " was cut short" + WhenAndWho(journal) +
                                            ", and its record " + NameOf(journal.path) + " is " + whose + ": " +
                                            (standing.told.empty() ? "" : standing.told + "; ");
    text += "nothing was changed";
    if (!his) return {saving ? FileProblem::Kind::SaveElsewhere : FileProblem::Kind::Failed, path, text};
    if (standing.blocked)
        return {FileProblem::Kind::Failed, path,
                text + ". It cannot be made whole again: " + NameOf(standing.blocked->path) + " stands in the way (" +
                    standing.blocked->reason + ")"};
    return {FileProblem::Kind::CutShort, path, text + ". Made whole again, the set stands " + MadeWhole(standing)};
}

FileProblem MayBeUnderWay(const std::string& path, const std::string& set, const std::optional<Writer>& by) {
    const std::string save = "A save of " + set;
    if (!by)
        return {FileProblem::Kind::Failed, path,
                save + " may still be under way: this file system keeps no locks that would tell, and its record "
                       "does not say which program makes it"};
    const Writer& writer = *by;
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

bool Whole(const std::vector<JournalEntry>& entries, std::span<const std::string> files) {
    return std::all_of(entries.begin(), entries.end(), [&](const JournalEntry& e) {
        if (std::find(files.begin(), files.end(), e.target) == files.end()) return true;
        const Holding holds = LookAt(e).holds;
        return holds == Holding::Old || holds == Holding::Other || (holds == Holding::Nothing && !e.hadOld);
    });
}

Carrier ItsSave(const std::vector<JournalEntry>& entries) { return {CarriedOutBy::ItsSave, SetNames(entries)}; }

namespace {

// First what must change, and whether it can: nothing changes unless every
// file to be put at a name stands, whole, under its backup or temporary
// name; then the changes.
std::optional<FileProblem> Carry(const std::vector<JournalEntry>& entries, const Place& journal,
                                 const Carrier& carrier, Way way) {
    const auto all = All(entries);
    auto plan = PlanOf(all, LookAtAll(all), way, carrier.by);
    if (auto* refused = std::get_if<FileProblem>(&plan))
        return Unfinished(refused->path, journal.Path(), carrier.set, refused->reason);
    return Apply(std::move(std::get<std::vector<Change>>(plan)), entries, journal, carrier);
}

}  // namespace

bool ItsTracesStand(const std::vector<JournalEntry>& entries, const Place& journal, const Carrier& carrier) {
    for (Kind kind : {Kind::Journal, Kind::Committed}) {
        const Place name = Renamed(journal, kind);
        TraceFile found = OpenTrace(name);
        const bool its = found.fd >= 0 && HoldsJust(found, name, carrier.journal, carrier.reads);
        found.Close();
        if (its) return true;
    }
    return std::any_of(entries.begin(), entries.end(), [](const JournalEntry& e) {
        if (!e.folder) return true;
        std::string why;
        TraceFile temp = NewContents(e, why), backup = e.hadOld ? OldContents(e, why) : TraceFile{};
        const bool stands = temp.fd >= 0 || backup.fd >= 0;
        temp.Close();
        backup.Close();
        return stands;
    });
}

std::optional<FileProblem> RollBack(const std::vector<JournalEntry>& entries, const Place& journal,
                                    const Carrier& carrier) {
    return Carry(entries, journal, carrier, Way::Back);
}

std::optional<FileProblem> RollForward(const std::vector<JournalEntry>& entries, const Place& journal,
                                       const Carrier& carrier) {
    return RemoveTraces(entries, journal, carrier);
}

std::optional<FileProblem> PutForward(const std::vector<JournalEntry>& entries, const Place& journal,
                                      const Carrier& carrier) {
    return Carry(entries, journal, carrier, Way::Forward);
}

}  // namespace platform::traces
