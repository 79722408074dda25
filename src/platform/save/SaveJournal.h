#pragma once
// A save's journal: which files a set's save replaces, where their new and
// old contents stand meanwhile, whether an old file existed and what it
// held; and the ways of carrying it out once its save is gone. For the file
// layer's own use.
//
// The journal beside a set tells whoever reads the set (another user, a
// load with no record of the save) what stands: a save cut short, and
// whether the set is whole as it found it or as it left it. It is never
// authority: a save is finished or undone only where the user's own record
// of it (platform/save/SaveRecord.h) says it is under way, from what that
// record holds. One nothing vouches for is carried out only at the user's
// word (MakeWhole), and only where every file it would put at a name of the
// set is his own and holds what it records.
//
// Every step of carrying a journal out is safe to repeat: each entry's state
// is read off the disk, and only the fingerprints decide it (a file's name
// holds the old contents, the new ones, or what some later save put there),
// so a run cut short at any of its own steps is finished by the next run.
// The journal goes once every file is whole and every other trace is gone,
// and the markers that lead to it after it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/SafeFile.h"
#include "platform/save/SaveTraces.h"
#include "platform/save/SaveWriter.h"

namespace platform::traces {

struct JournalEntry {
    bool hadOld = false;
    std::string target, temp, backup;  // absolute
    // What the old file held and what the new one holds; journals of
    // earlier versions did not say.
    std::optional<Fingerprint> old, fresh;
    // Which file the old one was: its backup is that very file where the
    // file system makes hard links, whatever other names it has. Earlier
    // versions did not say.
    std::optional<Identity> oldFile;
    // The folder of the three, held open; nothing where it was not reached
    // (a file outside the journal's own folder that no set being saved or
    // loaded resolves to), and which is then never touched.
    Folder folder;

    Place Target() const;
    Place Temp() const;
    Place Backup() const;
};

// What a journal records: the save it belongs to (earlier versions did not
// say), the program that wrote it (nor did the earliest), and the files its
// save replaces.
struct JournalRecord {
    std::string id;
    std::optional<Writer> writer;
    std::vector<JournalEntry> entries;
    bool earlier = false;  // an earlier version of this program wrote it
};

// Names are stored relative to the journal's folder, so a folder renamed or
// mounted elsewhere is recovered all the same; texts carry their length, so
// any name fits.
std::vector<uint8_t> EncodeJournal(const std::vector<JournalEntry>& entries, const std::string& folder,
                                   const Writer& writer, const std::string& id);
// Nothing when the bytes are no journal (of this or an earlier version), or
// when they name anything the file layer never writes: a name holding a NUL
// byte, a file named like a trace or a folder, a temporary file or backup
// that is no trace beside the file it stands for, an entry of this version
// without the fingerprints its save records.
std::optional<JournalRecord> DecodeJournal(std::span<const uint8_t> bytes, const std::string& folder);

// A journal found on disk, read through the file it was opened as; its
// entries in its own folder are bound to that folder.
struct JournalFile {
    Place place;
    std::string path;
    struct stat st {};  // of the file read: whose it is, which, and when it was written
    std::vector<uint8_t> bytes;                        // as read
    std::optional<std::vector<JournalEntry>> entries;  // nothing: it cannot be read
    std::optional<Writer> writer;                      // who wrote it, where it says
    std::optional<FileProblem> unreadable;             // then why
    bool earlier = false;
    bool Names(const std::string& target) const;
};

// What a journal nothing vouches for says of the set, among `files`: which
// of them hold what its save found, which what it left, and what making
// the set whole again at the user's word would do.
struct Standing {
    bool before = true, after = true;  // whole as the save found it, or as it left it
    // No file holds what it found or left (or it does not say what they
    // held): the set was saved anew since, or is another, and the trace says
    // nothing of it.
    bool stale = false;
    std::string told;                  // "a.fre holds its new contents; a.dat holds its old contents"
    std::optional<FileProblem> blocked;  // why it cannot be made whole; said of the file in the way
    bool back = false;                   // made whole, it stands as before the save, else as the save left it
    std::vector<std::string> goes;       // made whole, these files the save made go
    bool Whole() const { return before || after || stale; }
};

// The journals one load or save has read, by the file each was read from
// and the folder it was read in, so that a journal several markers lead to,
// or one looked at again after a wait, is read once. A journal is never
// written in place: a file of the same identity, length and time of change
// holds what it held.
class JournalReads {
public:
    const JournalFile* Find(const struct stat& st, const Place& at) const;
    void Keep(const JournalFile& journal);
    // What a journal read said of a set, by the journal and the state of
    // each file it names (which file, its length and times of change): each
    // look at it reads the set's files, which a load reads once.
    const Standing* Said(const std::string& key) const;
    void KeepSaid(const std::string& key, const Standing& standing);

private:
    std::vector<JournalFile> read_;
    std::vector<std::pair<std::string, Standing>> said_;
};

// The journal at `place`; nothing when no regular file stands there (a
// link, a named pipe, a folder or a device is never opened). `reads`, when
// given, holds the journals read already.
std::optional<JournalFile> ReadJournalFile(const Place& place, JournalReads* reads = nullptr);

// Binds the entries of `entries` that name one of `files` (reached places)
// to that file's folder.
void BindTo(std::vector<JournalEntry>& entries, std::span<const Place> files);

// "a.fre, a.dat": the files a journal's save replaces, as a message names
// them; past a few, how many more.
std::string SetNames(const std::vector<JournalEntry>& entries);
std::string SetNames(std::span<const std::string> files);

// Why the save a journal records cannot be finished, said of `path`.
FileProblem Unfinished(const std::string& path, const std::string& journal, const std::string& set,
                       const std::string& why);

Standing StandingOf(const std::vector<JournalEntry>& entries, std::span<const std::string> files);
// The same of a journal read, looked at once while the set stands as it did.
Standing StandingOf(const JournalFile& journal, std::span<const std::string> files, JournalReads& reads);
// "as it was before that save, without a.ted, which that save made": how the
// set stands once made whole.
std::string MadeWhole(const Standing& standing);

// Whether every file of `files` that a journal names holds what a roll-back
// would leave there (a file that holds neither contents stays, as a later
// save's): the set is whole as it stands, though the journal's traces are
// still to be removed.
bool Whole(const std::vector<JournalEntry>& entries, std::span<const std::string> files);

// The one line a load says where it read a set such a journal names, since
// the set stands whole either way (or as `standing` tells, the journal says
// nothing of it).
FileProblem ReadBesideIt(const std::string& path, const std::string& set, const JournalFile& journal,
                         const Standing& standing);
// Why such a journal keeps the load or the save of `set` (said of `path`):
// which save was cut short, when and by which program, as far as it says,
// which files hold what, and that nothing was changed. Where the journal is
// the user's own (or nothing tells whose) and the set can be made whole, the
// problem is a CutShort one that says what making it whole would do; where
// it is another user's, he is named, and it is neither carried out nor
// removed.
FileProblem NotVouched(const std::string& path, const std::string& set, const JournalFile& journal,
                       const Standing& standing, bool saving);

// Why a save of `set` its journal says `writer` made is not finished now,
// where the file system keeps no locks, said of `path`: it runs on this
// machine, or it may still run on another (or in a program that is not
// known), which only that machine can tell.
FileProblem MayBeUnderWay(const std::string& path, const std::string& set, const std::optional<Writer>& writer);

// Who carries a journal out: the save that wrote it, which placed every
// marker (platform/save/SaveMarkers.h) and wrote every trace it names and
// removes them without a look; a recovery, as the user's record of the save
// says; or the user's word, where nothing vouches for the journal. The
// latter two remove only the user's own files, and only what the journal's
// save could have written: a marker that names the journal and nobody
// holds, a temporary file nobody holds, a backup that holds the old
// contents, and the journal itself where it holds `journal` (the record's
// copy, or what was read).
enum class CarriedOutBy { Recovery, ItsSave, HisWord };
struct Carrier {
    CarriedOutBy by = CarriedOutBy::Recovery;
    std::string set;  // how messages name the set
    std::span<const uint8_t> journal = {};
    JournalReads* reads = nullptr;
};
// The journal's own save.
Carrier ItsSave(const std::vector<JournalEntry>& entries);

// Whether anything the journal's save left stands beside its files: the
// journal itself, holding what the carrier says it does (under either of
// its names), or a temporary file holding the new contents or a backup
// holding the old, the user's own.
bool ItsTracesStand(const std::vector<JournalEntry>& entries, const Place& journal, const Carrier& carrier);

// Puts every old file back and removes the new ones the save put in place,
// then its temporary files, its backups, the journal, and last its markers:
// the journal goes before the markers that lead to it, and a backup only
// once every file is back. An old file kept under a second name (or as a
// copy) is renamed back, where it is the user's own. Changes nothing when
// an old file is to be put back and its backup is not the old file itself
// (or a copy of it no other file shares) holding the old contents; at the
// user's word, nor where a file of the set holds neither what the save found
// nor what it left. Nothing when done and the journal is gone.
std::optional<FileProblem> RollBack(const std::vector<JournalEntry>& entries, const Place& journal,
                                    const Carrier& carrier);
// Every new file is in place: removes what is left of the save, then the
// journal, then its markers.
std::optional<FileProblem> RollForward(const std::vector<JournalEntry>& entries, const Place& journal,
                                       const Carrier& carrier);
// At the user's word: the set as the journal's save left it, each new file
// that stands under its temporary name (the user's own, holding the new
// contents) renamed into place, then its traces removed. Changes nothing
// where a new file is missing, or a file of the set holds neither contents.
std::optional<FileProblem> PutForward(const std::vector<JournalEntry>& entries, const Place& journal,
                                      const Carrier& carrier);

}  // namespace platform::traces
