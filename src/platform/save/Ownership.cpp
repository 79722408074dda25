#include "platform/save/Ownership.h"

#include <cerrno>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/ActingUser.h"
#include "platform/FileSystem.h"

namespace platform::traces {

namespace {

// What a change of owner says where it may not be made, by this user or on
// this file system.
bool NotAllowed(int error) {
    return error == EPERM || error == EACCES || error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP ||
           error == ENOSYS || error == EROFS;
}

}  // namespace

bool UserEntry(uid_t user, std::string& name, gid_t& group, std::string* home) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return false;
    name = found->pw_name;
    group = found->pw_gid;
    if (home) *home = found->pw_dir ? found->pw_dir : "";
    return true;
}

int KeepGroup(int fd, gid_t group) {
    FileSystem& fs = Files();
    struct stat st {};
    if (fs.Status(fd, st) != 0) return errno;
    if (st.st_gid == group || fs.ChangeOwner(fd, static_cast<uid_t>(-1), group) == 0 || NotAllowed(errno)) return 0;
    return errno;
}

std::string UserName(uid_t user) {
    std::string name;
    gid_t group = 0;
    if (UserEntry(user, name, group) && !name.empty()) return name;
    return "user " + std::to_string(user);
}

std::string GroupName(gid_t id) {
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    // A group of many members does not fit the first buffer.
    int error = 0;
    while ((error = ::getgrgid_r(id, &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (std::size_t{1} << 24))
        buffer.resize(buffer.size() * 4);
    return found && found->gr_name && *found->gr_name ? found->gr_name : std::to_string(id);
}

}  // namespace platform::traces
