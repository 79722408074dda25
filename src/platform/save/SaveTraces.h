#pragma once
// The files a save leaves beside the files it replaces while it runs (its
// temporary files, the old files' second names or copies, its markers), and
// the steps the save and the recovery of a save cut short both take with
// them. For the file layer's own use. Every step is taken relative to a
// folder held open (platform/OpenFolder.h).
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/OpenFolder.h"
#include "platform/SafeFile.h"
#include "platform/save/Ownership.h"

namespace platform::traces {

enum class Kind {
    Temp,       // a new file being written, or written and not yet in place
    Backup,     // an old file's second name (or copy) while a set is replaced
    Journal,    // an earlier version's journal of a save, beside the set
    Committed,  // an earlier version's name for its journal once every new file was in place
    Marker,     // beside a file a save replaces, while the save stands
};

// ".kq-<pid>-<n>.<kind>", new in `folder`: no trace of any kind has the name
// yet, so neither a leftover of an earlier process with the same id nor an
// earlier version's committed journal can be in the way. Short enough for a
// folder whose files already have names of the longest length the system
// allows.
Place NewName(const Folder& folder, Kind kind);
// The kind of a trace's file name (an earlier version's, which carried a
// mark in it, too); nothing for any other name.
std::optional<Kind> KindOf(std::string_view fileName);
// A journal's name (or path) with its kind changed to `kind`: an earlier
// version renamed its journal to commit it.
std::string Renamed(const std::string& journal, Kind kind);
// ".kq-m<hash of the file's name>.mrk" beside `target`: a name that follows
// from the file's, so it is found without listing the folder, and short
// whatever the length of the file's name.
Place MarkerOf(const Place& target);
std::string MarkerOf(const std::string& target);

// Where a file or folder is, whatever name it is reached by: its device and
// inode (unknown: after every known one, by name). Every process takes
// folders and markers in this order, so two cannot each hold one and wait
// for the other.
struct Identity {
    bool unknown = true;
    dev_t device = 0;
    ino_t inode = 0;
    // When the file was made, in nanoseconds, where the file system says
    // (-1: it does not): a number goes to a new file once the old one is
    // gone, the time it was made does not come back with it.
    long long born = -1;
    auto operator<=>(const Identity&) const = default;
};
Identity IdentityOf(const Folder& folder);
Identity IdentityOf(const struct stat& st);
// The identity of the open file `fd`, when it was made too.
Identity IdentityOfOpen(int fd);
// Whether `now` is the file `recorded` names: the same device and inode,
// made at the same time where both say when.
bool SameFile(const Identity& recorded, const Identity& now);
// "<device>:<inode>[:<born>]" ("-" where unknown), as a record keeps it,
// and back.
std::string IdentityText(const Identity& identity);
std::optional<Identity> ParseIdentity(std::string_view text);

std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);
// What a look at the name tells: 0 where anything (a dangling link too)
// stands there, with what it is in `st` where given; ENOENT where nothing
// does (a path through a file, too); else why the look failed: only "no
// such file" says there is none.
int LookAt(const Place& place, struct stat* st = nullptr);

void CloseLock(int& fd);
// Whether a hard link failed because the file system has none (FAT).
bool IsNoHardLinkError(int error);
// Whether a lock failed because the file system keeps no locks (some
// network mounts), rather than because someone holds it.
bool IsNoLockError(int error);
// What to do with a trace where the file system keeps no locks, so nothing
// tells a running save from a dead one: leave it (a temporary file only
// takes room), or take it all the same (a marker left alone would keep its
// file from every save for good).
enum class NoLocks { Leave, Take };
// A trace of a save found on disk, opened. Only a regular file is ever a
// trace of this file layer's: a symbolic link, a folder, a named pipe or a
// device at a trace's name is never opened, followed, moved or removed.
struct TraceFile {
    int fd = -1;             // open when >= 0
    int error = 0;           // else why not: ENOENT when nothing stands there
    std::string odd;         // else what stands there instead ("a symbolic link")
    struct stat st {};       // of the file opened: whose it is, and which
    Folder folder;           // the folder it was opened in
    // Whether the file has no name but this one.
    bool OneName() const { return fd >= 0 && st.st_nlink == 1; }
    void Close();
};
// The regular file at `place`, opened for reading without following a link
// and without waiting.
TraceFile OpenTrace(const Place& place);
// The same, locked by this process; not opened (`error` EWOULDBLOCK) while
// someone holds it, and not when it cannot be locked and `noLocks` leaves it
// (`error` the lock's).
TraceFile LockIfAbandoned(const Place& place, NoLocks noLocks = NoLocks::Leave);
// What stands at `place` when it is no regular file ("a symbolic link", "a
// folder", "a named pipe", "a device", "a socket"); empty for a regular file
// or nothing.
std::string OddFileAt(const Place& place);
// Why `trace` did not open the file at `place` where that may be one of
// the user's own that cannot be read now (a disk error): the open's error,
// or the look's. 0 where it is open, or nothing stands there, or no regular
// file, or another user's.
int Unopened(const TraceFile& trace, const Place& place);
// Whether the name `place` still stands for the file open in `trace`: 0
// where it does, ENOENT where it stands for another file or none, else why
// that could not be told.
int LeftAt(const TraceFile& trace, const Place& place);
// Up to `limit` bytes of an open file, from where it stands; nothing when
// it cannot be read, or holds more (a file longer than that is not read).
std::optional<std::vector<uint8_t>> ReadOpen(int fd, std::size_t limit);

// Whether files in `folder` keep their owners, told by what the folder does
// with a file made there for its owner only, at its creation and again by a
// change of mode: whether it then shows that nobody else may use it and
// that it is this process's. A stick mounted for one user, or for
// everyone, shows every file with the mode and the owner it was mounted
// with, whoever made it; so does a share mounted with one owner for all. A
// folder where no file can be made says nothing of it, and counts as
// keeping them.
bool KeepsOwners(const Folder& folder);
// Whether files in `folder` are known by their names and what they hold
// rather than by which file they are (device and inode): a FAT or exFAT
// stick, in the kernel or through a driver in user space, numbers its files
// anew at every mount, and a save cut short by a stick pulled out is
// finished once it is put back. Such a stick is told by what it does: it
// keeps no owners (KeepsOwners), or makes no second name for a file, which
// also keeps a file of another user's from being linked in.
bool KnownByName(const Folder& folder);
// Whether the file whose status is `st`, in `folder`, is the user's own:
// the user the program acts for owns it, or the folder keeps no owners
// (every file of a stick counts as his). The folder is asked only for a
// file that shows another owner.
bool UsersOwn(const struct stat& st, const Folder& folder);

// What tells one version of a file from another: its length and a hash of
// its bytes.
struct Fingerprint {
    uint64_t size = 0;
    uint64_t hash = 0;
    bool operator==(const Fingerprint&) const = default;
    std::string Text() const;
    static std::optional<Fingerprint> Parse(std::string_view text);
};
Fingerprint FingerprintOfBytes(std::span<const uint8_t> bytes);
// The fingerprint so far, with `block` the next bytes.
void AddToFingerprint(Fingerprint& fingerprint, std::span<const uint8_t> block);
// The fingerprint of what the open file holds from where it stands; nothing
// when it cannot be read, or holds more than `limit` bytes (no more than a
// block past them is read).
std::optional<Fingerprint> FingerprintOfOpen(int fd, uint64_t limit = UINT64_MAX);
// Whether the open file, whose status is `st`, holds what `fingerprint`
// tells: its length is compared first, and no more than that many bytes are
// ever read, however long the file.
bool Holds(int fd, const struct stat& st, const Fingerprint& fingerprint);
// Reads the open file from where it stands a block at a time, handing each
// block to `use`, which returns whether to read on; 0, or the system's
// error.
int ReadOpenBlocks(int fd, const std::function<bool(std::span<const uint8_t>)>& use);

// What a new file holds: `data`, then perhaps what the open file `restOf`
// holds past as many bytes; with the permissions `mode` and the group
// `group` where the file system keeps them and this process may give them,
// and the access control list (with `attributes`, the extended
// attributes too) of the open file `like`. Where `fingerprint` is given, it
// gets the fingerprint of all the new file holds. Where `made` is given, it
// is told of the file as soon as it is made, empty (a record names it then):
// false stops the write.
struct Contents {
    std::span<const uint8_t> data;
    int restOf = -1;
    std::optional<mode_t> mode = std::nullopt;
    std::optional<gid_t> group = std::nullopt;
    int like = -1;
    bool attributes = false;
    Fingerprint* fingerprint = nullptr;
    std::function<bool(const Place&, int)> made = {};
};
// A new temporary file in `folder` holding `contents`, with its group,
// permissions and attributes, synced and left open with its lock in `fd`;
// its place, or nothing and why (told under `name`). A file system that
// keeps no permissions, lists, attributes or owners is no reason to fail;
// a change of them that fails for another reason (a disk error) is, since
// the new file would lose what let its users in.
std::optional<Place> WriteLocked(const Folder& folder, const Contents& contents, int& fd, const std::string& name,
                                 std::optional<FileProblem>& problem);

// Writes all of `data` to `fd`; 0, or the system's error.
int WriteAll(int fd, std::span<const uint8_t> data);

// A field of a record or marker: " <length>:<text>", so any name fits.
void AppendField(std::string& text, std::string_view field);
// The next field of `text`, taken off it; nothing when there is none, or
// when it holds a NUL byte: the system would see a name only up to it, which
// is not the name that was checked.
std::optional<std::string_view> TakeField(std::string_view& text);
// Takes `tag` off the front of `text`, where it stands there.
bool TakeTag(std::string_view& text, std::string_view tag);

// Makes renames in a folder survive a power cut: 0, or why they may not
// have reached the disk. A folder this user may not read, or a file system
// that syncs no folders, says nothing of that.
int SyncFolder(const Folder& folder);

// Keeps the old file `target` under the name `backup` while its set is
// replaced: a second name where the file system makes hard links, else a
// copy with the old file's permissions, group and attributes, whole
// before it gets the name, which `made` is told of as soon as it is made.
// Problems are told under `name`.
std::optional<FileProblem> KeepOld(const Place& target, const Place& backup, const std::string& name,
                                   const std::function<bool(const Place&, int)>& made);

}  // namespace platform::traces
