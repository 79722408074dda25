#pragma once
// A save's journal: which files a set's save replaces, where their new and
// old contents stand meanwhile, whether an old file existed and what it
// held; and the two ways of carrying it out once its save is gone. For the
// file layer's own use.
//
// Every step of both is safe to repeat: each entry's state is read off the
// disk, and only the fingerprints decide it (a file's name holds the old
// contents, the new ones, or what some later save put there), so a run cut
// short at any of its own steps is finished by the next run. The journal
// goes once every file is whole and every other trace is gone, and the
// markers that lead to it after it.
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
    // Whose the old file was; earlier versions did not say.
    std::optional<uid_t> oldOwner;
    // Which file the old one was: its backup is that very file where the
    // file system makes hard links, whatever other names it has. Earlier
    // versions did not say.
    std::optional<Identity> oldFile;
    // Whether the save writes the new contents over the old file itself,
    // which keeps everything that lets its users in, rather than renaming a
    // new file over it: a saver who cannot give a new file the old one's
    // owner or group does. Its backup is then a copy.
    bool inPlace = false;
    // The folder of the three, held open; nothing where it was not reached
    // (a file outside the journal's own folder that no set being saved or
    // loaded resolves to), and which is then never touched.
    Folder folder;

    Place Target() const;
    Place Temp() const;
    Place Backup() const;
};

// What a journal records: the program that wrote it (earlier versions did
// not say) and the files its save replaces.
struct JournalRecord {
    std::optional<Writer> writer;
    std::vector<JournalEntry> entries;
};

// Names are stored relative to the journal's folder, so a folder renamed or
// mounted elsewhere is recovered all the same; texts carry their length, so
// any name fits.
std::vector<uint8_t> EncodeJournal(const std::vector<JournalEntry>& entries, const std::string& folder,
                                   const Writer& writer);
// Nothing when the bytes are no journal (of this or an earlier version), or
// when they name anything the file layer never writes: a name holding a NUL
// byte, a file named like a trace or a folder, a temporary file or backup
// that is no trace beside the file it stands for, an entry of this version
// without the fingerprints its save records. A journal is carried out by
// whoever comes by, so one it did not write must not move or remove anything
// else.
std::optional<JournalRecord> DecodeJournal(std::span<const uint8_t> bytes, const std::string& folder);

// A journal found on disk, read through the file it was opened as; its
// entries in its own folder are bound to that folder.
struct JournalFile {
    Place place;
    std::string path;
    struct stat st {};  // of the file read: whose it is, and which
    std::optional<std::vector<JournalEntry>> entries;  // nothing: it cannot be read
    std::optional<Writer> writer;                      // who wrote it, where it says
    std::optional<FileProblem> unreadable;             // then why
    bool Names(const std::string& target) const;
    bool Own() const;  // whether it belongs to the user this program runs as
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

private:
    std::vector<JournalFile> read_;
};

// The journal at `place`; nothing when no journal of this file layer's can
// stand there: no regular file (a link, a named pipe, a folder or a
// device), or one another user may have written and that is linked there
// from elsewhere (TraceFile::Written). `reads`, when given, holds the
// journals read already.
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

// Why this user's program may not carry the journal out, said of `path`
// naming the set `set`; nothing where it may: it is his, or another user's
// who could have made every rename and removal the carrying out makes
// (platform/save/Authority.h), each in a folder both he and this user may
// write that is not a shared one, and no two of whose entries name one file
// (a step whose file another step brings cannot be judged before any is
// taken). Its writes over files in place are judged by RollBack on each
// file as it is opened for the step. So it changes nothing its writer could
// not have changed.
std::optional<FileProblem> NotCarriedOut(const JournalFile& journal, const std::string& path, const std::string& set);

// "only bob can finish it, by opening the file in this program": who can
// put right a save of `writer`'s that was cut short, and how.
std::string OnlyHeCanFinish(uid_t writer);
// Why this user's program leaves a save of `set` by `writer` as it was cut
// short, said of `path`: nothing read from his journal is quoted.
FileProblem CutShortBy(const std::string& path, const std::string& set, uid_t writer);
// The same where the writer may not write `what` now (the set's owner
// stopped sharing it with him): what gives the set back is his access,
// then his program; nothing says that he can while he cannot.
FileProblem NoLongerHis(const std::string& path, const std::string& set, uid_t writer, const std::string& what);

// Why a save of `set` that `journal` records is not finished now, where the
// file system keeps no locks, said of `path`: it runs on this machine, or
// it may still run on another (or in a program that is not known), which
// only that machine can tell. Another user's journal is named by its owner
// alone: nothing read from it is quoted.
FileProblem MayBeUnderWay(const std::string& path, const std::string& set, const JournalFile& journal);

// Whether every file of `files` (every file, when none are given) that an
// uncommitted journal names holds what a roll-back would leave there: the
// set is whole as it stands, though the journal's traces are still to be
// removed.
bool Whole(const std::vector<JournalEntry>& entries, std::span<const std::string> files = {});

// Who carries a journal out: the save that wrote it, which placed every
// marker (platform/save/SaveMarkers.h) and wrote every trace it names and
// removes them without a look; or a recovery, which removes only what the
// journal's save could have written (a marker that names the journal and
// nobody holds, a temporary file of the journal's owner nobody holds, a
// backup that holds the old contents).
enum class CarriedOutBy { Recovery, ItsSave };
struct Carrier {
    CarriedOutBy by = CarriedOutBy::Recovery;
    uid_t owner = 0;  // whose the journal is: its save's temporary files are his
    std::string set;  // how messages name the set
};
// The journal's own save.
Carrier ItsSave(const std::vector<JournalEntry>& entries);

// Puts every old file back and removes the new ones the save put in place,
// then its temporary files, its backups, the journal, and last its markers:
// the journal goes before the markers that lead to it, and a backup only
// once every file is back. An old file kept under a second name is renamed
// back. A file its save wrote over in place is judged by what it holds as
// opened for the step (its new contents, or a write of one over the other
// cut short, get the old ones written back through it), so it stays the
// file it was, whatever names a snapshot gave it, and a copy of the folder
// kept with its owners recovers as the folder does; where none stands, none
// is put there. For another user's journal each such step is judged on that
// file before anything changes: where he may write it and its marker leads
// to the journal; else nothing changes, and the refusal names him
// (CutShortBy, or NoLongerHis where he may not write it). Changes nothing
// when an old file is to be put back and its backup is not the old file
// itself (or a copy of it no other file shares) holding the old contents,
// but for another user's that an earlier version's save replaced and he took
// away, backup and all. Nothing when done and the journal is gone.
std::optional<FileProblem> RollBack(const std::vector<JournalEntry>& entries, const Place& journal,
                                    const Carrier& carrier);
// Every new file is in place: removes what is left of the save, then the
// journal, then its markers.
std::optional<FileProblem> RollForward(const std::vector<JournalEntry>& entries, const Place& journal,
                                       const Carrier& carrier);

}  // namespace platform::traces
