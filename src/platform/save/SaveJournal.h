#pragma once
// A save's journal: which files a set's save replaces, where their new and
// old contents stand meanwhile, whether an old file existed and what it
// held; and the two ways of carrying it out once its save is gone. For the
// file layer's own use.
//
// A journal ends with the mark of this user's program (platform/save/
// SaveMark.h) over all it says. Only a journal that carries it is ever
// carried out: one of another user's, one planted or copied beside a set
// (a copy makes every file the copier's), one written under another key
// (another machine) or by an earlier version changes nothing; where the
// files it names stand whole as it left them, a load reads them and leaves
// it alone.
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

// Why a journal does not carry this user's mark.
enum class Unmarked {
    None,           // it carries it
    EarlierVersion, // an earlier version of this program wrote it, without marks
    NoKey,          // its program could not keep its user's key
    OtherKey,       // another user's key, or another machine's
};

// What a journal records: the program that wrote it (earlier versions did
// not say), the files its save replaces, and whether it carries the mark.
struct JournalRecord {
    std::optional<Writer> writer;
    std::vector<JournalEntry> entries;
    Unmarked unmarked = Unmarked::None;
};

// Names are stored relative to the journal's folder, so a folder renamed or
// mounted elsewhere is recovered all the same; texts carry their length, so
// any name fits. The last line is the mark of all the others.
std::vector<uint8_t> EncodeJournal(const std::vector<JournalEntry>& entries, const std::string& folder,
                                   const Writer& writer);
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
    struct stat st {};  // of the file read: whose it is, and which
    std::optional<std::vector<JournalEntry>> entries;  // nothing: it cannot be read
    std::optional<Writer> writer;                      // who wrote it, where it says
    std::optional<FileProblem> unreadable;             // then why
    Unmarked unmarked = Unmarked::None;
    bool Names(const std::string& target) const;
    // Whether this user's program wrote it: only such a journal is carried out.
    bool Marked() const { return entries && unmarked == Unmarked::None; }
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

// Why a journal that does not carry this user's mark keeps the save or load
// of `set` (said of `path`): it names the journal and whose file it is,
// where its save can be finished (the program and machine that wrote it,
// as far as it says), and that nothing was changed. Nothing read from it is
// quoted but the name of the machine, where it is one.
FileProblem LeftAlone(const std::string& path, const std::string& set, const JournalFile& journal);
// The one line a load says where it read a set such a journal names, since
// the set stands whole as its save left it either way.
FileProblem ReadBesideIt(const std::string& path, const std::string& set, const JournalFile& journal);

// Why a save of `set` that `journal` records is not finished now, where the
// file system keeps no locks, said of `path`: it runs on this machine, or
// it may still run on another (or in a program that is not known), which
// only that machine can tell.
FileProblem MayBeUnderWay(const std::string& path, const std::string& set, const JournalFile& journal);

// Whether every file of `files` that an uncommitted journal of this user's
// program names holds what a roll-back would leave there: the set is whole
// as it stands, though the journal's traces are still to be removed.
bool Whole(const std::vector<JournalEntry>& entries, std::span<const std::string> files);
// Whether the files of `files` a journal names hold, one and all, what it
// says they held before its save, or one and all what they hold after it:
// the set is whole either way, whatever became of the save.
bool WholeEitherWay(const std::vector<JournalEntry>& entries, std::span<const std::string> files);

// Who carries a journal out: the save that wrote it, which placed every
// marker (platform/save/SaveMarkers.h) and wrote every trace it names and
// removes them without a look; or a recovery, which removes only what the
// journal's save could have written (a marker of this user's program that
// names the journal and nobody holds, a temporary file nobody holds, a
// backup that holds the old contents).
enum class CarriedOutBy { Recovery, ItsSave };
struct Carrier {
    CarriedOutBy by = CarriedOutBy::Recovery;
    std::string set;  // how messages name the set
};
// The journal's own save.
Carrier ItsSave(const std::vector<JournalEntry>& entries);

// Puts every old file back and removes the new ones the save put in place,
// then its temporary files, its backups, the journal, and last its markers:
// the journal goes before the markers that lead to it, and a backup only
// once every file is back. An old file kept under a second name (or as a
// copy) is renamed back, where it is the user's own. Changes nothing when
// an old file is to be put back and its backup is not the old file itself
// (or a copy of it no other file shares) holding the old contents. Nothing
// when done and the journal is gone.
std::optional<FileProblem> RollBack(const std::vector<JournalEntry>& entries, const Place& journal,
                                    const Carrier& carrier);
// Every new file is in place: removes what is left of the save, then the
// journal, then its markers.
std::optional<FileProblem> RollForward(const std::vector<JournalEntry>& entries, const Place& journal,
                                       const Carrier& carrier);

}  // namespace platform::traces
