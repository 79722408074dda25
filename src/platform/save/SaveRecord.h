#pragma once
// What may finish a save of a set that was cut short: the record of that
// one save, kept in the user's own state folder while the save runs
// ($XDG_STATE_HOME/kq314, else ~/.local/state/kq314 under his home from the
// system's list of users; the folder 0700 and his). Nothing beside a set
// says what to do with it: whatever stands there can be copied, renamed and
// put back by whoever may write the folder. Only the record says that a save
// of his is under way, which files of the set it replaces, which files it
// made or kept beside them (each temporary file, backup and marker, by the
// name it gave it and by which file it is: its device and inode), what the
// old and new files held, and whether it was committed. It names each file
// before the save relies on it, and goes once the save has ended and its
// files are gone. For the file layer's own use.
//
// The record is begun with the save's first temporary file, and names each
// one as soon as it is made, before a byte goes in (so one a kill leaves
// unnamed is empty); it is made whole, and synced, before the first file of
// the set changes, and the commit is a line appended to it.
//
// Under sudo every step in the state folder is taken with the ids of the
// user who ran it: what is made there is his, whenever a kill comes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/FileProblem.h"
#include "platform/OpenFolder.h"
#include "platform/save/SaveTraces.h"
#include "platform/save/SaveWriter.h"

namespace platform::traces {

// A file of the set a save replaces, and what the save makes or keeps
// beside it: its temporary file (which becomes the new file), its backup
// (a second name of the old file, or a copy of it), and its marker.
struct RecordedFile {
    std::string target;   // absolute
    std::string temp;     // its name beside the file
    Identity tempFile;
    // Known once the save goes on to replace the set (SaveRecord::replacing).
    bool hadOld = false;
    std::string backup;   // its name beside the file
    Identity oldFile, backupFile, markerFile;
    // What the old file held, and what the new one holds (known once the
    // temporary file is written).
    std::optional<Fingerprint> old, fresh;
    std::string copy;     // where no second name could be made: the copy's name before it was the backup's
    // The folder of them all, held open; nothing where it was not reached
    // (a file outside the record's own folder that no set being saved or
    // loaded resolves to), and which is then never touched.
    Folder folder;

    Place Target() const;
    Place Temp() const { return {folder, temp}; }
    Place Backup() const { return {folder, backup}; }
    Place Copy() const { return {folder, copy}; }
    Place Marker() const { return MarkerOf(Target()); }
};

// What a record says of its save.
struct SaveRecord {
    std::string id;               // one-time: the record's name
    std::string folder;           // the first file's folder, as the save reached it
    Identity folderIdentity;      // and which folder that was: one moved on its device is still it
    Writer writer;                // the program that made the save
    std::vector<RecordedFile> files;
    bool replacing = false;       // every file is named whole: the save went on to replace the set
    bool committed = false;       // every new file of the set went in
};
// Nothing when the bytes are no record of this version: one the save began
// to write when it was killed, and one of the version before, which named
// no file by which file it is. A record that names anything this file layer
// does not make (a name with a NUL byte or a slash, a trace named as a file
// of the set, a temporary file or backup named as another kind) is none
// either. Its files are named from `folder`, where its folder stands now
// (by default where it stood).
std::optional<SaveRecord> DecodeRecord(std::span<const uint8_t> bytes, const std::string& folder = "");
// Whether the open file `fd` was read and holds no record of this version,
// or one that names no file: false where it cannot be read now.
bool HoldsNoRecord(int fd);

// A one-time id for a save: 32 random hexadecimal digits.
std::string NewSaveId();

// The record of the save this process makes, held (locked) while it runs.
class RecordedSave {
public:
    RecordedSave() = default;
    ~RecordedSave() { CloseLock(lock_); }
    RecordedSave(const RecordedSave&) = delete;
    RecordedSave& operator=(const RecordedSave&) = delete;

    // Begins the record of a save of files in `folder` in the state folder
    // `state` (ReachState). Where the state folder cannot be kept the save
    // goes on unrecorded (Kept() is false; Unkept() says why).
    void Begin(const std::variant<Folder, FileProblem>& state, const Folder& folder);
    bool Begun() const { return begun_; }
    bool Kept() const { return lock_ >= 0; }
    const std::optional<FileProblem>& Unkept() const { return unkept_; }
    // Names the temporary file `temp` (open in `fd`) just made for the file
    // `target`, empty; `written` says whether that could be written. Its
    // index, by which the record names the file from then on.
    std::size_t Staged(const Place& target, const Place& temp, int fd, bool& written);
    // Names what the temporary file of the file staged `index`-th holds,
    // once it is written.
    void Wrote(std::size_t index, const Fingerprint& bytes);
    // Names the rest of every file the save goes on with (by its index),
    // and syncs the record with its folder, before the first file of the set
    // changes.
    bool Replacing(std::span<const std::pair<std::size_t, RecordedFile>> files);
    // Names the copy `copy` (open in `fd`) just made to be the backup of
    // the file staged `index`-th.
    bool Copying(std::size_t index, const Place& copy, int fd);
    // Records that every new file went in: false where that could not be
    // written, and then the save is not committed.
    bool Commit();
    // The save has ended and its files beside the set are gone.
    void End();
    // The save stops here with files left, which the record is to finish.
    void Leave();

private:
    bool Append(const std::string& text, bool sync);
    std::optional<Place> place_;
    std::string folder_;
    int lock_ = -1;
    bool begun_ = false;
    std::size_t staged_ = 0;
    std::optional<FileProblem> unkept_;
};

// A record found in the user's state folder.
struct FoundRecord {
    Place place;
    std::vector<uint8_t> bytes;        // as read
    std::optional<SaveRecord> record;  // nothing: no record of this version
};
// The records in the user's state folder, read; none where it is not there
// or not his alone. `unread` says why the folder, or a record of it, could
// not be read, where one could not: a record of his may be there unseen.
struct RecordsSeen {
    std::vector<FoundRecord> records;
    std::optional<FileProblem> unread;
};
RecordsSeen RecordsUnderWay();
// Removes the record at `place` once its save is over; whether it is gone.
bool RemoveRecord(const Place& place);

// The user's state folder, reached (and where `make` says so, made where
// it is missing) by the walk, which under sudo is the superuser's, before a
// save takes the user's ids; or why it cannot be kept: Missing where no
// record of his can be in it (it is missing, he has no home, it is not his
// alone), else a call on it failed.
std::variant<Folder, FileProblem> ReachState(bool make);
// Where the state folder is, as a message names it.
std::string StatePathForMessages();
// Says, once a run, why the saves of sets cannot be recorded (`why`).
void NoteUnkeptState(const FileProblem& why);
// Why the state folder cannot be kept, the first time a save of a set
// meets that in a run; nothing otherwise.
std::optional<FileProblem> TakeUnkeptStateNotice();
// Forgets whether that was said: part of the program's state reset, and for
// tests that change whom the program acts for or where his state is.
void ForgetSaveState();

}  // namespace platform::traces
