#include "platform/FileSystem.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <acl/libacl.h>
#include <attr/libattr.h>

namespace platform {

int FileSystem::OpenAt(int folder, const std::string& name, int flags, mode_t mode) {
    return ::openat(folder, name.c_str(), flags | O_CLOEXEC, mode);
}
ssize_t FileSystem::Read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }
ssize_t FileSystem::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int FileSystem::Truncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int FileSystem::Sync(int fd) { return ::fsync(fd); }
int FileSystem::Close(int fd) { return ::close(fd); }
int FileSystem::ChangeMode(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileSystem::ChangeOwner(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
// The system's own copies, as a copy that keeps a file's permissions makes
// them: which attributes go with a file is the system's list to say.
int FileSystem::CopyPermissions(int from, int to) { return ::perm_copy_fd("", from, "", to, nullptr); }
int FileSystem::CopyAttributes(int from, int to) { return ::attr_copy_fd("", from, "", to, nullptr, nullptr); }
int FileSystem::RenameAt(int fromFolder, const std::string& from, int toFolder, const std::string& to,
                         unsigned flags) {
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
int FileSystem::StatusAt(int folder, const std::string& name, struct stat& st) {
    return ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW);
}
int FileSystem::ReadLink(int link, std::string& target) {
    char buffer[4096];
    const ssize_t n = ::readlinkat(link, "", buffer, sizeof buffer);
    if (n < 0) return -1;
    if (static_cast<std::size_t>(n) == sizeof buffer) {
        errno = ENAMETOOLONG;
        return -1;
    }
    target.assign(buffer, static_cast<std::size_t>(n));
    return 0;
}
int FileSystem::AccessAt(int folder, const std::string& name, int mode) {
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
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) break;
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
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
FileSystem* installed = nullptr;
}  // namespace

FileSystem& Files() { return installed ? *installed : RealFiles(); }

FileSystem* SetFileSystem(FileSystem* fs) {
    FileSystem* previous = installed;
    installed = fs;
    return previous;
}

}  // namespace platform
