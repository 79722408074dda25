#pragma once
// The system calls every file the program reads or writes goes through (and
// the direct write to a serial device), so tests can make one of them fail
// (a rename refused, a full disk, a folder that cannot be written or listed,
// a device with no room, a process killed half-way) or act between two of
// them without changing the code that production runs. The base class is the
// real file system; a test installs a subclass for the length of one test.
//
// A file is named by an open folder and a name in it, never by a path: the
// folder was reached once, by a walk that checks every link on the way
// (platform/OpenFolder.h), so a name changed on the path afterwards cannot
// send a later step elsewhere. AT_FDCWD stands for the working folder.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// An entry of a file's access control list: whom it names (its tag, and for
// a named user or group, which) and what it lets him do (4 read, 2 write,
// 1 search or run).
struct AccessEntry {
    enum class Tag { Owner, User, OwningGroup, Group, Mask, Others };
    Tag tag = Tag::Others;
    unsigned id = 0;
    unsigned permissions = 0;
    bool operator==(const AccessEntry&) const = default;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Each returns what the system call returns and leaves errno set on failure.
    virtual int OpenAt(int folder, const std::string& name, int flags, mode_t mode);
    virtual ssize_t Read(int fd, void* buffer, std::size_t size);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int ChangeMode(int fd, mode_t mode);
    // (uid_t)-1 or (gid_t)-1 leaves that one as it is.
    virtual int ChangeOwner(int fd, uid_t owner, gid_t group);
    // Gives the open file `to` the permissions of the open file `from`: its
    // mode and its access control list, where the file system keeps one.
    virtual int CopyPermissions(int from, int to);
    // Gives the open file `to` the extended attributes of the open file
    // `from` that a copy keeps (the system's list of those that belong to
    // the file, not to where it stands).
    virtual int CopyAttributes(int from, int to);
    // The entries of the access control list of the open file or folder
    // `fd`, opened in any way (only to be walked through, too): none where
    // its mode says all (it has no list, or the file system keeps none).
    virtual int AccessList(int fd, std::vector<AccessEntry>& entries);
    // The same for the default list of the open folder `folder`, which a
    // file made in it gets: none where it has none.
    virtual int DefaultAccessList(int folder, std::vector<AccessEntry>& entries);
    // With `flags` RENAME_NOREPLACE, fails with EEXIST where `to` exists.
    virtual int RenameAt(int fromFolder, const std::string& from, int toFolder, const std::string& to,
                         unsigned flags = 0);
    virtual int UnlinkAt(int folder, const std::string& name);
    virtual int LinkAt(int fromFolder, const std::string& from, int toFolder, const std::string& to);
    virtual int MakeFolderAt(int folder, const std::string& name, mode_t mode);
    // Takes the exclusive advisory lock of an open file without waiting: -1
    // with EWOULDBLOCK while another open of it holds the lock, even one of
    // this process. The system drops the lock when its holder dies.
    virtual int TryLock(int fd);
    // The same for a shared lock, which any number of opens may hold at once
    // while nobody holds the exclusive one.
    virtual int TryLockShared(int fd);
    virtual int Status(int fd, struct stat& st);
    // When the open file was made, where the file system keeps that; -1
    // (ENODATA) where it does not.
    virtual int BirthTime(int fd, struct timespec& born);
    // Of what stands at the name: a link itself, not what it points to.
    virtual int StatusAt(int folder, const std::string& name, struct stat& st);
    // The target of the symbolic link open in `link` (opened with O_PATH |
    // O_NOFOLLOW), so that the link read is the one looked at.
    virtual int ReadLink(int link, std::string& target);
    // Whether this process may open the file at the name with `mode` (W_OK,
    // R_OK); a link there is not followed.
    virtual int AccessAt(int folder, const std::string& name, int mode);
    // The names in the open folder (without "." and ".."); -1 with errno
    // set when it cannot be listed, even part-way.
    virtual int ListFolder(int folder, std::vector<std::string>& names);
    // Waits a moment before a lock is tried again.
    virtual void Pause();
};

// The file system in use: the real one unless a test installed another.
FileSystem& Files();
// Installs `fs` (nullptr: the real one again) and returns the one it replaces.
FileSystem* SetFileSystem(FileSystem* fs);

}  // namespace platform
