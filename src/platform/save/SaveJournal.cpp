#include "platform/save/SaveJournal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <map>
#include <string_view>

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
// the how (a new file always goes in by a rename) and ends with the mark of
// all the rest (SaveTraces.h, AppendMark): only it is ever carried out.
constexpr std::string_view kHead = "KQSAVE 6\n";
constexpr std::string_view kHowHead = "KQSAVE 5\n";
constexpr std::string_view kOwnerHead = "KQSAVE 4\n";
constexpr std::string_view kFingerprintHead = "KQSAVE 3\n";
constexpr std::string_view kRelativeHead = "KQSAVE 2\n";
constexpr std::string_view kAbsoluteHead = "KQSAVE 1\n";
constexpr std::string_view kWriter = "W";
constexpr std::string_view kEnd = "END\n";
static_assert(kHead.size() == kHowHead.size() && kHead.size() == kOwnerHead.size() &&
              kHead.size() == kFingerprintHead.size() && kHead.size() == kRelativeHead.size() &&
              kHead.size() == kAbsoluteHead.size());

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

// What a roll-back does with an entry's file.
enum class Step { Keep, PutBack, Remove, Unknown };

// The step for the file opened at the entry's name (`now`). Only the
// fingerprints decide: a temporary file found at its name proves nothing
// (anyone who may write the folder can put one there), and a file that
// holds neither the old nor the new contents came from a later save, or
// from no save, and stays.
Step RollBackStep(const JournalEntry& e, const TraceFile& now, std::optional<FileProblem>& problem) {
    if (!e.fresh) return Step::Unknown;
    switch (WhatHolds(e, now, problem)) {
        case Holding::Old:
        case Holding::Other: return Step::Keep;
        case Holding::Fresh: return e.hadOld ? Step::PutBack : Step::Remove;
        case Holding::Nothing: return e.hadOld ? Step::PutBack : Step::Keep;
        case Holding::Unknown: break;
    }
    if (!problem) problem = ProblemOf(e.target, EIO);
    return Step::Unknown;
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
// where it is what the journal's save left: a temporary file nobody holds,
// a backup that holds the old contents. Anything else there is not this
// save's and stays. The save itself made its temporary files and removes
// them without a look; a backup's name may hold whatever kept the save from
// making it, so the save removes only what it kept there, told by which
// file it is, without reading the old file again.
int RemoveLeftover(const JournalEntry& e, Kind kind, const Carrier& carrier) {
    const Place place = kind == Kind::Temp ? e.Temp() : e.Backup();
    const bool itsSave = carrier.by == CarriedOutBy::ItsSave;
    if (kind == Kind::Temp && itsSave) return Remove(place);
    TraceFile found = kind == Kind::Temp ? LockIfAbandoned(place, NoLocks::Take) : OpenTrace(place);
    const bool its = found.fd >= 0 && (kind == Kind::Temp || (itsSave ? IsKeptOld(e, found) : HoldsOld(e, found)));
    const int error = its ? Remove(place) : 0;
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

// "bob's file", as a message says whose a journal is.
std::string WhoseFile(const JournalFile& j) { return UserName(j.st.st_uid) + "'s file"; }

// Why a journal does not carry this user's mark, as a message says it.
std::string WhyUnmarked(const JournalFile& j) {
    const std::string user = UserName(ActingFor().user);
    switch (j.unmarked) {
        case Unmarked::EarlierVersion: return "was written by an earlier version of this program, which marked nothing";
        case Unmarked::NoKey: {
            const auto why = KeyProblem();
            return "carries no mark, since the program that wrote it could not keep its key" +
                   (why ? " (" + why->Text() + ")" : std::string());
        }
        case Unmarked::OtherKey:
        case Unmarked::None: break;
    }
    return "does not carry the mark of " + user + "'s program here";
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
        AppendField(text, e.oldFile ? std::to_string(e.oldFile->device) + ":" + std::to_string(e.oldFile->inode) : "-");
        text += "\n";
    }
    text += kEnd;
    AppendMark(text);
    return {text.begin(), text.end()};
}

std::optional<JournalRecord> DecodeJournal(std::span<const uint8_t> bytes, const std::string& folder) {
    std::string_view t = AsText(bytes);
    const std::string_view head = t.substr(0, kHead.size());
    const std::array heads{kHead, kHowHead, kOwnerHead, kFingerprintHead, kRelativeHead, kAbsoluteHead};
    const auto version = std::find(heads.begin(), heads.end(), head);
    if (version == heads.end()) return std::nullopt;
    // Counted from the latest: 0 is this version.
    const auto age = version - heads.begin();
    JournalRecord record;
    record.unmarked = Unmarked::EarlierVersion;
    if (age == 0) {
        const auto marked = SplitMark(t);
        if (!marked) return std::nullopt;
        t = marked->text;
        record.unmarked = marked->mark == "-" ? Unmarked::NoKey : marked->Marked() ? Unmarked::None : Unmarked::OtherKey;
    }
    const bool withFingerprints = age <= 3, withWriter = age <= 2, withOwner = age == 1 || age == 2;
    const bool withIdentity = age <= 1, withHow = age == 1;
    t.remove_prefix(kHead.size());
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
        // How the new contents went in, which only an earlier version said,
        // and which no roll-back reads: only a marked journal is carried out.
        if (withHow && !TakeField(t)) return std::nullopt;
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
            j.unmarked = record->unmarked;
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

FileProblem LeftAlone(const std::string& path, const std::string& set, const JournalFile& journal) {
    const std::string where = journal.writer ? " on " + MachineOf(*journal.writer) : "";
    // A record its own program could not mark is no program's to finish.
    const std::string who = journal.unmarked == Unmarked::NoKey
                                ? "; no program can tell it for its own, so it is left as it was and nothing was changed"
                                : "; only the program that wrote it" + where + " can finish it, and nothing was changed";
    return {FileProblem::Kind::Failed, path,
            "A save of " + set + " was cut short, and its record " + NameOf(journal.path) + " (" + WhoseFile(journal) +
                ") " + WhyUnmarked(journal) + who};
}

FileProblem ReadBesideIt(const std::string& path, const std::string& set, const JournalFile& journal) {
    return {FileProblem::Kind::Failed, path,
            "The set stands whole and was read; the record " + NameOf(journal.path) + " (" + WhoseFile(journal) +
                ") of a save of " + set + " cut short " + WhyUnmarked(journal) + ", and it is left as it was"};
}

bool Whole(const std::vector<JournalEntry>& entries, std::span<const std::string> files) {
    return std::all_of(entries.begin(), entries.end(), [&](const JournalEntry& e) {
        if (std::find(files.begin(), files.end(), e.target) == files.end()) return true;
        std::optional<FileProblem> unread;
        TraceFile now = OpenTrace(e.Target());
        const bool kept = RollBackStep(e, now, unread) == Step::Keep;
        now.Close();
        return kept;
    });
}

bool WholeEitherWay(const std::vector<JournalEntry>& entries, std::span<const std::string> files) {
    bool before = true, after = true;
    for (const JournalEntry& e : entries) {
        if (std::find(files.begin(), files.end(), e.target) == files.end()) continue;
        // A journal that does not say what its files held cannot tell.
        if (!e.fresh || !e.folder) return false;
        std::optional<FileProblem> unread;
        TraceFile now = OpenTrace(e.Target());
        const Holding holds = WhatHolds(e, now, unread);
        now.Close();
        before = before && holds == (e.hadOld ? Holding::Old : Holding::Nothing);
        after = after && holds == Holding::Fresh;
    }
    return before || after;
}

FileProblem MayBeUnderWay(const std::string& path, const std::string& set, const JournalFile& journal) {
    const std::string save = "A save of " + set;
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

Carrier ItsSave(const std::vector<JournalEntry>& entries) { return {CarriedOutBy::ItsSave, SetNames(entries)}; }

std::optional<FileProblem> RollBack(const std::vector<JournalEntry>& entries, const Place& journal,
                                    const Carrier& carrier) {
    // First what must change, and whether it can: nothing changes unless
    // every old file to be put back stands, whole, under its backup name.
    struct Change {
        const JournalEntry* entry;
        TraceFile backup;  // open: the old file, to be put back
    };
    std::vector<Change> changes;
    const auto refuse = [&](const std::string& path, const std::string& why) {
        for (Change& c : changes) c.backup.Close();
        return Unfinished(path, journal.Path(), carrier.set, why);
    };
    for (const JournalEntry& e : entries) {
        std::optional<FileProblem> unread;
        TraceFile now = OpenTrace(e.Target());
        const Step step = RollBackStep(e, now, unread);
        now.Close();
        if (step == Step::Unknown) return refuse(e.target, unread->reason);
        if (step == Step::Keep) continue;
        Change change{&e, {}};
        if (step == Step::PutBack) {
            std::string why;
            change.backup = OldContents(e, why);
            if (change.backup.fd < 0) return refuse(e.target, why);
        }
        changes.push_back(std::move(change));
    }
    FileSystem& fs = Files();
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        const JournalEntry& e = *it->entry;
        const Place target = e.Target(), backup = e.Backup();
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
    for (Change& c : changes) c.backup.Close();
    SyncFolders(entries);
    return RemoveTraces(entries, journal, carrier);
}

std::optional<FileProblem> RollForward(const std::vector<JournalEntry>& entries, const Place& journal,
                                       const Carrier& carrier) {
    return RemoveTraces(entries, journal, carrier);
}

}  // namespace platform::traces
