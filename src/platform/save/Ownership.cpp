#include "platform/save/Ownership.h"

#include <algorithm>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/FileSystem.h"

namespace platform::traces {

namespace {

// The user's entry in the system's list of users; false when it has none.
bool UserEntry(uid_t user, std::string& name, gid_t& group) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return false;
    name = found->pw_name;
    group = found->pw_gid;
    return true;
}

bool InGroup(uid_t user, gid_t group) {
    std::string name;
    gid_t primary = 0;
    if (!UserEntry(user, name, primary)) return false;
    if (primary == group) return true;
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    if (::getgrouplist(name.c_str(), primary, groups.data(), &count) < 0) {
        groups.resize(static_cast<std::size_t>(count));
        if (::getgrouplist(name.c_str(), primary, groups.data(), &count) < 0) return false;
    }
    groups.resize(static_cast<std::size_t>(count));
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

}  // namespace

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

bool MayWriteFolder(uid_t user, const struct stat& folder) {
    if (user == 0) return true;
    constexpr mode_t kOwner = S_IWUSR | S_IXUSR, kGroup = S_IWGRP | S_IXGRP, kAnyone = S_IWOTH | S_IXOTH;
    // As the system does: the first class the user is in decides.
    if (folder.st_uid == user) return (folder.st_mode & kOwner) == kOwner;
    if (InGroup(user, folder.st_gid)) return (folder.st_mode & kGroup) == kGroup;
    return (folder.st_mode & kAnyone) == kAnyone;
}

}  // namespace platform::traces

namespace platform {

bool StickyFolderLets(mode_t folderMode, uid_t folderOwner, uid_t fileOwner, uid_t user) {
    return (folderMode & S_ISVTX) == 0 || user == 0 || user == fileOwner || user == folderOwner;
}

}  // namespace platform
