#include "platform/save/Ownership.h"

#include <vector>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/FileSystem.h"

namespace platform::traces {

bool UserEntry(uid_t user, std::string& name, gid_t& group) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return false;
    name = found->pw_name;
    group = found->pw_gid;
    return true;
}

void KeepOwner(int fd, const Owner& owner) {
    FileSystem& fs = Files();
    struct stat st {};
    if (fs.Status(fd, st) != 0 || OwnerOf(st) == owner) return;
    // The owner only where the group comes with it: a file given to its
    // owner keeps the group its owner's files have.
    if (fs.ChangeOwner(fd, owner.user, owner.group) == 0) return;
    if (st.st_gid != owner.group) fs.ChangeOwner(fd, static_cast<uid_t>(-1), owner.group);
}

std::string UserName(uid_t user) {
    std::string name;
    gid_t group = 0;
    if (UserEntry(user, name, group) && !name.empty()) return name;
    return "user " + std::to_string(user);
}

std::string BelongsTo(uid_t owner) {
    return owner == ::geteuid() ? "" : " (the file belongs to " + UserName(owner) + ")";
}

}  // namespace platform::traces
