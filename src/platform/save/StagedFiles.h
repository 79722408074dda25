#pragma once
// Several files that must change together (a data file and its companions),
// as one transaction: after any failure, or a kill at any instant, each
// folder holds either every old file or every new one, and every name of the
// set holds a whole file at every instant.
//
// A save reaches each file's folder once (platform/OpenFolder.h: a symbolic
// link anywhere on a path is followed only when it is the user's own or the
// superuser's) and takes every later step relative to the folder reached. It
// holds the folder of each file it stages exclusively
// (platform/save/FolderLocks.h) from its first Stage there until it ends, and
// finishes first any save cut short that touches the file
// (platform/save/SaveRecovery.h). The save is recorded in the user's own
// state folder (platform/save/SaveRecord.h) from its first Stage on. Stage
// writes the file in full to a temporary file with a short name in the
// folder of the file it replaces (which the record names as soon as it is
// made), and syncs it. Commit then puts an empty marker beside each file
// (platform/save/SaveMarkers.h), waiting while another save's stands there,
// makes the record whole (which file each old one is, what it held and what
// each new one holds, which file each marker is) and syncs it, keeps each
// old file under a backup name (a hard link, or a copy where the file system
// has none), writes the markers, renames each new one over its old one,
// records the commit, and only then deletes the backups, the markers and
// last the record. A failure before the commit puts the old files back the
// way a recovery would. Whether every file may be replaced is known before
// anything is written, and before the record is made whole each file is
// checked to be the one that was (no file appeared, went, changed hands or
// was written meanwhile).
//
// A save writes over, replaces or removes only the files of the user the
// program acts for (platform/ActingUser.h: under sudo the user who ran it,
// at a login as the superuser the superuser): a set that holds another
// user's file at any of its names is refused before anything is written.
// Where the file system keeps no owners (a stick), every file there counts
// as his. Every new file of a file of the set is his, as the old one was,
// and is given the old one's group, permissions, access control list and
// extended attributes before it goes in: what lets others into his files is
// his to set, and stays. A file the set's opening did not read lends them
// only where it has no other name; else the new one is made as a file new
// to the set.
// Where it cannot be given them (his own file of a group he is not in,
// which only the superuser could give it), the save is refused before
// anything is written. A file new to the set is his own new file, made with
// his umask and what the folder hands down. Under sudo every step in the
// folders reached is taken with his ids and groups (platform/ActingUser.h,
// AsTheUser), so the system judges it and makes what it makes his, as his
// own run would. The traces of
// a save are his too. The saving process also holds a lock on its record,
// markers and temporary files for as long as the save runs. A folder that cannot be
// held (one the user may write but not list) is still saved into: its
// markers keep the save apart from others and tell it of a save of its
// files cut short. The program's own settings files beside it are no
// exception.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/save/FolderLocks.h"
#include "platform/save/OpenedFiles.h"
#include "platform/save/Ownership.h"
#include "platform/SafeFile.h"
#include "platform/save/SaveRecord.h"
#include "platform/save/SaveRecovery.h"
#include "platform/save/SaveTraces.h"

namespace platform {

class StagedFiles {
public:
    StagedFiles() = default;
    ~StagedFiles();  // removes what was staged and not committed
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // Reaches the files of the set (platform/OpenFolder.h), holds their
    // folders at once (in the one order every save takes them, so two saves
    // cannot wait on each other) and finishes the saves cut short that touch
    // them, before anything is staged. Optional: Stage does the same for its
    // own file. False when a link on a path is not followed, another program
    // keeps a folder busy, or a save of one of the files that was cut short
    // cannot be finished.
    bool Reserve(std::span<const std::string> paths);
    // The same for files reached already, in the folders their caller holds
    // (each kept for every later step): no walk is taken again. A file is
    // staged and named in messages by its place's Path().
    bool Reserve(std::span<const Place> places);
    // The same for a save of a set that was opened, which goes over it only
    // while it holds what its load read: `opened` says, for each place, what
    // the load read there (or what the last save wrote), or that it found
    // none. Once the saves cut short are finished, every place must still
    // hold a file with those contents, owner, group, permissions and access
    // control list (or still none), in a folder with the owner, group,
    // permissions and lists it had, and the very file so looked at must
    // stand there until the set is committed; anything else refuses the save
    // before anything is written, naming the file or folder and what changed.
    bool Reserve(std::span<const Place> places, std::span<const FileAtName> opened);
    // After a Commit that succeeded: what stands at each of the set's names
    // now, the files the save wrote, in the order reserved.
    const std::vector<FileAtName>& Written() const { return written_; }

    // Writes `data` beside `path`; false when it cannot be written, when the
    // file there may not be replaced (ReplaceProblem), or when it cannot be
    // reserved.
    bool Stage(const std::string& path, std::span<const uint8_t> data);
    // The same with `head` in place of the file's first bytes and every byte
    // after them kept, copied in blocks: the file never gets shorter.
    bool StageHead(const std::string& path, std::span<const uint8_t> head);
    // Puts every staged file in place, or none; false on failure, after the
    // old files were put back.
    bool Commit();

    // Why the last Stage or Commit failed.
    const std::optional<FileProblem>& Problem() const { return problem_; }

private:
    // What the record says of a file, and what only the saving process
    // knows.
    struct Entry : traces::RecordedFile {
        std::string path;   // as the caller named it, for messages
        std::size_t index = 0;  // how the record names it
        int tempLock = -1;  // the temporary file, open and locked
        mode_t mode = 0;    // the new file's permissions
        std::optional<gid_t> group;  // the old file's, which the new one keeps; nothing: as the folder gives
        std::optional<traces::Fingerprint> seenHolds;  // what the old file held when it was looked at
        std::vector<uint8_t> wrote;                    // the bytes written over its start
        // What stood at the file's name when it was staged: what the save
        // replaces.
        struct stat seen {};
        bool existed = false;
    };
    // A file reached and recovered: as named, where it is, what the set's
    // load read there (where the save is of a set that was opened), and what
    // a look found there once the saves cut short were finished, which is
    // what the save stages over.
    struct Reserved {
        std::string named;
        Place place;
        std::optional<FileAtName> opened;
        FileAtName found;
    };
    bool Hold(const std::vector<std::string>& named);
    bool Hold(const std::vector<std::string>& named, const std::vector<Place>& targets,
              std::span<const FileAtName> opened = {});
    // Refuses the save where a name reserved from `first` on holds another
    // user's file.
    bool OnlyTheUsersOwn(std::size_t first);
    bool StageFile(const std::string& path, std::span<const uint8_t> data, bool keepRest);
    bool CommitOne(Entry& e);
    // Whether every file still is the one staged over, and what it holds.
    bool StillAsStaged();
    bool PlaceMarkers();
    bool FillMarkers();
    bool KeepOldFiles();
    // What stands at each reserved name once the set is committed.
    void KeepWritten();
    std::vector<traces::RecordedFile> Recorded() const;
    void Release();
    bool Fail(const std::string& path, int error);
    bool Fail(FileProblem problem);
    // Puts the old files back after a failure (the problem, when given, is
    // the reason); what cannot be undone now stays in the record.
    bool Abort(std::optional<FileProblem> problem);
    // Says in `problem` what the save did, where it replaced a file of the
    // set or `left` the record to finish what it began.
    void Told(FileProblem& problem, const std::optional<FileProblem>& left) const;

    struct HeldMarker {
        Place place;
        Place target;  // the file it stands for
        int lock = -1;
    };

    std::vector<Entry> staged_;
    std::vector<HeldMarker> markers_;
    bool replacing_ = false;  // the record is whole: the set may have changed
    std::size_t renamed_ = 0;  // the files of the set replaced so far, in the order staged
    traces::RecordedSave record_;
    std::string named_;  // the first file named, for messages about the whole set
    Folders folders_;
    FolderLocks locks_;
    std::vector<Reserved> reserved_;
    std::vector<FileAtName> written_;
    std::optional<FileProblem> problem_;
};

// Why the file at `file` (reached by the walk, which follows no link it may
// not) may not be replaced; nothing when it may, or when there is none. A
// folder or a device in a file's place is never replaced, nor another
// user's file, nor one the user may not write: one whose open for writing
// would fail, or that has no write permission for anyone (which holds for
// the superuser too, whom the system would let write it). A refusal names
// the file by its place's Path(), and its owner where he is not the user.
std::optional<FileProblem> ReplaceProblem(const Place& file);

}  // namespace platform
