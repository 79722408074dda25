/*
 * The real file system behind FileSystem: each method hands its arguments to the matching POSIX,
 * Linux, libacl or libattr call and returns that call's result with errno as the call left it. The
 * access-list readers turn a libacl list into AccessEntry values, and reach the list of a file
 * opened only to be walked through by its name under /proc/self/fd. Files() gives the FileSystem a
 * test installed, else one real instance made on first use; SetFileSystem swaps the pointer and
 * returns the old one, so a test can put it back.
 */
#include "platform/FileSystem.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <acl/libacl.h>
#include <attr/libattr.h>

namespace platform {

int FileSystem::OpenAt(int folder, const std::string& name, int flags, mode_t mode) {
    // O_CLOEXEC is added to every open, so no descriptor stays open in a program this process
    // runs.
    return ::openat(folder, name.c_str(), flags | O_CLOEXEC, mode);
}
ssize_t FileSystem::Read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }
ssize_t FileSystem::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int FileSystem::Sync(int fd) { return ::fsync(fd); }
int FileSystem::Close(int fd) { return ::close(fd); }
int FileSystem::ChangeMode(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileSystem::ChangeOwner(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
// The system's own copies, as a copy that keeps a file's permissions makes
// them: which attributes go with a file is the system's list to say.
int FileSystem::CopyPermissions(int from, int to) { return ::perm_copy_fd("", from, "", to, nullptr); }
int FileSystem::CopyAttributes(int from, int to) { return ::attr_copy_fd("", from, "", to, nullptr, nullptr); }
namespace {

using Tag = AccessEntry::Tag;

unsigned PermissionsOf(acl_entry_t entry) {
    acl_permset_t set = nullptr;
    if (::acl_get_permset(entry, &set) != 0) return 0;
    // Read, write and run become the mode's bits 4, 2 and 1: read and run give 5. An entry whose
    // set cannot be read counts as 0, and acl_get_perm answering -1 counts as not granted.
    return (::acl_get_perm(set, ACL_READ) == 1 ? 4u : 0u) | (::acl_get_perm(set, ACL_WRITE) == 1 ? 2u : 0u) |
           (::acl_get_perm(set, ACL_EXECUTE) == 1 ? 1u : 0u);
}

// The list of a file opened in any way: one opened only to be walked
// through has no list of its own to the system's call, but its name in the
// process's table of open files leads to it.
acl_t ListOf(int fd, acl_type_t type) {
    if (type == ACL_TYPE_ACCESS) {
        acl_t acl = ::acl_get_fd(fd);
        // Only EBADF, which an open made only for walking gives here, falls through to the /proc
        // name; a list or any other error is returned as it is.
        if (acl || errno != EBADF) return acl;
    }
    // A default list always comes this way, since acl_get_fd reads only the access list.
    return ::acl_get_file(("/proc/self/fd/" + std::to_string(fd)).c_str(), type);
}

// Closes over a list on every way out.
struct HeldList {
    acl_t acl;
    ~HeldList() {
        if (acl) ::acl_free(acl);
    }
};

// The entries of the list of type `type` of the file or folder open in `fd`.
int EntriesOf(int fd, acl_type_t type, std::vector<AccessEntry>& entries) {
    entries.clear();
    HeldList held{ListOf(fd, type)};
    // A file system that keeps no lists counts as an empty list and success; any other failure is
    // -1 with the library's errno.
    if (!held.acl) return errno == ENOTSUP || errno == ENOSYS ? 0 : -1;
    // A list of the three entries the mode holds says nothing more.
    if (type == ACL_TYPE_ACCESS && ::acl_equiv_mode(held.acl, nullptr) == 0) return 0;
    acl_entry_t entry = nullptr;
    // acl_get_entry gives 1 for each entry and 0 at the end or -1 on error; either stops the loop,
    // and the entries read so far are returned with 0.
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(held.acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (::acl_get_tag_type(entry, &tag) != 0) return -1;
        AccessEntry e;
        e.permissions = PermissionsOf(entry);
        switch (tag) {
            case ACL_USER_OBJ: e.tag = Tag::Owner; break;
            case ACL_GROUP_OBJ: e.tag = Tag::OwningGroup; break;
            case ACL_MASK: e.tag = Tag::Mask; break;
            case ACL_OTHER: e.tag = Tag::Others; break;
            case ACL_USER:
            case ACL_GROUP: {
                e.tag = tag == ACL_USER ? Tag::User : Tag::Group;
                void* id = ::acl_get_qualifier(entry);
                // The qualifier is a copy of the id that acl_free must release; null means it
                // could not be read.
                if (!id) return -1;
                e.id = tag == ACL_USER ? *static_cast<uid_t*>(id) : *static_cast<gid_t*>(id);
                ::acl_free(id);
                break;
            }
            // A tag other than the six is skipped; continue still moves the loop on to the next
            // entry.
            default: continue;
        }
        entries.push_back(e);
    }
    return 0;
}

}  // namespace

int FileSystem::AccessList(int fd, std::vector<AccessEntry>& entries) {
    return EntriesOf(fd, ACL_TYPE_ACCESS, entries);
}

int FileSystem::DefaultAccessList(int folder, std::vector<AccessEntry>& entries) {
    return EntriesOf(folder, ACL_TYPE_DEFAULT, entries);
}

int FileSystem::MakeFolderAt(int folder, const std::string& name, mode_t mode) {
    return ::mkdirat(folder, name.c_str(), mode);
}

int FileSystem::RenameAt(int fromFolder, const std::string& from, int toFolder, const std::string& to,
                         unsigned flags) {
    // Without flags the plain renameat is used; renameat2 only when a flag is asked for.
    if (flags == 0) return ::renameat(fromFolder, from.c_str(), toFolder, to.c_str());
    return ::renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), flags);
}
int FileSystem::UnlinkAt(int folder, const std::string& name) { return ::unlinkat(folder, name.c_str(), 0); }
int FileSystem::LinkAt(int fromFolder, const std::string& from, int toFolder, const std::string& to) {
    return ::linkat(fromFolder, from.c_str(), toFolder, to.c_str(), 0);
}
int FileSystem::TryLock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB); }
int FileSystem::TryLockShared(int fd) { return ::flock(fd, LOCK_SH | LOCK_NB); }
int FileSystem::Status(int fd, struct stat& st) { return ::fstat(fd, &st); }
int FileSystem::BirthTime(int fd, struct timespec& born) {
    struct statx st {};
    // An empty name with AT_EMPTY_PATH makes statx look at the open file itself.
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &st) != 0) return -1;
    // The mask says whether the file system filled the birth time in at all.
    if ((st.stx_mask & STATX_BTIME) == 0) {
        errno = ENODATA;
        return -1;
    }
    born = {static_cast<time_t>(st.stx_btime.tv_sec), static_cast<long>(st.stx_btime.tv_nsec)};
    return 0;
}
int FileSystem::StatusAt(int folder, const std::string& name, struct stat& st) {
    return ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW);
}
int FileSystem::ReadLink(int link, std::string& target) {
    char buffer[4096];
    const ssize_t n = ::readlinkat(link, "", buffer, sizeof buffer);
    if (n < 0) return -1;
    // A target that fills the buffer may have been cut, so the longest target read is 4095 bytes.
    if (static_cast<std::size_t>(n) == sizeof buffer) {
        errno = ENAMETOOLONG;
        return -1;
    }
    target.assign(buffer, static_cast<std::size_t>(n));
    return 0;
}
int FileSystem::AccessAt(int folder, const std::string& name, int mode) {
    // AT_EACCESS judges by the effective ids, the ones AsTheUser changes, not the real ones.
    return ::faccessat(folder, name.c_str(), mode, AT_EACCESS | AT_SYMLINK_NOFOLLOW);
}

int FileSystem::ListFolder(int folder, std::vector<std::string>& names) {
    names.clear();
    // The listing needs an open of its own: `folder` may be open only to be
    // walked through.
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        // errno is kept across close, which may set it anew.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    for (;;) {
        // readdir returns null both at the end and on an error; only errno, cleared before each
        // call, tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) break;
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    // 0 here means the listing reached its end; it is saved before closedir can change it.
    const int error = errno;
    ::closedir(dir);
    if (error == 0) return 0;
    errno = error;
    return -1;
}

void FileSystem::Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }

namespace {
FileSystem& RealFiles() {
    static FileSystem real;
    return real;
}
// The test's file system, never deleted here; null while the real one is in use.
FileSystem* installed = nullptr;
}  // namespace

FileSystem& Files() { return installed ? *installed : RealFiles(); }

FileSystem* SetFileSystem(FileSystem* fs) {
    FileSystem* previous = installed;
    installed = fs;
    return previous;
}

}  // namespace platform
