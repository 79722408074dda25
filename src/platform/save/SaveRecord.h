#pragma once
// What may finish a save of a set that was cut short: the record of that
// one save, kept in the user's own state folder while the save runs
// ($XDG_STATE_HOME/kq314, else ~/.local/state/kq314 under his home from the
// system's list of users; the folder 0700 and his). Whatever a save leaves
// beside a set (its journal, markers, backups) stands where others may copy,
// rename and put it back, and a copy proves nothing of whose it is: only
// what stands in a folder nobody else may write says that a save of his is
// under way, which save it is (a one-time id, written into its journal too),
// where (its journal's folder and name) and what it records (the journal
// itself), and whether it was committed. The record goes once the save has
// ended and its traces are gone, so a journal put back later, or copied to
// another folder, is nobody's to carry out. For the file layer's own use.
//
// Under sudo every step in the state folder is taken with the ids of the
// user who ran it: what is made there is his, whenever a kill comes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/FileProblem.h"
#include "platform/OpenFolder.h"
#include "platform/save/SaveTraces.h"

namespace platform::traces {

// What a record says of its save.
struct SaveRecord {
    std::string id;               // one-time: the record's name, and in its journal
    std::string folder;           // the journal's folder, as the save reached it
    Identity folderIdentity;      // and which folder that was: one moved on its device is still it
    std::string journal;          // the journal's name there
    std::vector<uint8_t> bytes;   // the journal as it was written beside the set
    bool committed = false;       // every new file of the set went in
};
std::vector<uint8_t> EncodeRecord(const SaveRecord& record);
// Nothing when the bytes are no whole record (a save killed while it wrote
// it had changed no file of its set yet).
std::optional<SaveRecord> DecodeRecord(std::span<const uint8_t> bytes);
// The record the open file `fd` holds; nothing where it holds no whole one.
std::optional<SaveRecord> ReadRecord(int fd);

// A one-time id for a save: 32 random hexadecimal digits.
std::string NewSaveId();

// The record of the save this process makes, held (locked) while it runs.
class RecordedSave {
public:
    RecordedSave() = default;
    ~RecordedSave() { CloseLock(lock_); }
    RecordedSave(const RecordedSave&) = delete;
    RecordedSave& operator=(const RecordedSave&) = delete;

    // Writes the record in the state folder `state` (ReachState), synced
    // with its folder, before the first file of the set changes. Where the
    // state folder cannot be kept the save goes on unrecorded (Kept() is
    // false), and the user is told once (TakeUnkeptStateNotice).
    void Begin(const std::variant<Folder, FileProblem>& state, const SaveRecord& record);
    bool Kept() const { return lock_ >= 0; }
    // Records that every new file went in: false where that could not be
    // written, and then the save is not committed.
    bool Commit();
    // The save has ended and its traces are gone.
    void End();
    // The save stops here with traces left, which the record is to finish.
    void Leave();

private:
    std::optional<Place> place_;
    int lock_ = -1;
};

// A record found in the user's state folder.
struct FoundRecord {
    Place place;
    std::optional<SaveRecord> record;  // nothing: no whole record
};
// The records in the user's state folder, read; none where it is not there
// or not his alone.
std::vector<FoundRecord> RecordsUnderWay();
// Removes the record at `place` once its save is over.
void RemoveRecord(const Place& place);

// The user's state folder, reached (and where `make` says so, made where
// it is missing) by the walk, which under sudo is the superuser's, before a
// save takes the user's ids; or why it cannot be kept: it is missing, he has
// no home, or it is not his alone.
std::variant<Folder, FileProblem> ReachState(bool make);
// Why the state folder cannot be kept, the first time a save meets that in
// a run; nothing otherwise.
std::optional<FileProblem> TakeUnkeptStateNotice();
// Forgets whether that was said: part of the program's state reset, and for
// tests that change whom the program acts for or where his state is.
void ForgetSaveState();

}  // namespace platform::traces
