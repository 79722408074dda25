#include "platform/Renamers.h"

#include <cerrno>
#include <utility>
#include <vector>

#include <grp.h>
#include <pwd.h>

#include "platform/FileSystem.h"
#include "platform/save/Ownership.h"

namespace platform {

namespace {

// A rename takes leave to write the folder and to search it (2 and 1).
bool LetsRename(unsigned permissions) { return (permissions & 3u) == 3u; }

// What the classic mode bits give one of the three classes.
unsigned ModeBits(mode_t mode, int shift) { return static_cast<unsigned>(mode >> shift) & 7u; }

// Calls `look` with ever larger buffers while it says ERANGE (a group of
// many members does not fit the first); what it returns last.
template <class Look>
int WithRoom(std::vector<char>& buffer, Look look) {
    for (;;) {
        const int error = look();
        if (error != ERANGE || buffer.size() >= (std::size_t{1} << 24)) return error;
        buffer.resize(buffer.size() * 4);
    }
}

// What a look-up that found nothing may say besides 0, as the system's
// lists tell it.
bool NotListed(int error) { return error == 0 || error == ENOENT || error == ESRCH; }

// Whether a name listed in a group is a user other than `owner` and the
// superuser. A name the system knows no user by is no one's (a member left
// behind when his account went); a list that cannot be read is taken to
// name someone else.
bool IsAnotherUser(const char* name, uid_t owner) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    const int error = WithRoom(buffer, [&] { return ::getpwnam_r(name, &entry, buffer.data(), buffer.size(), &found); });
    if (!found) return !NotListed(error);
    return found->pw_uid != owner && found->pw_uid != 0;
}

// Whether a user whose primary group is `id` is another than `owner` and
// the superuser: the group's list does not name those users.
bool HasAnotherByPrimaryGroup(gid_t id, uid_t owner) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    bool another = false;
    ::setpwent();
    while (!another &&
           WithRoom(buffer, [&] { return ::getpwent_r(&entry, buffer.data(), buffer.size(), &found); }) == 0 && found)
        another = found->pw_gid == id && found->pw_uid != owner && found->pw_uid != 0;
    ::endpwent();
    return another;
}

// Whether the group `id` has a member other than `owner` and the superuser:
// one its entry in the system's list of groups names, or one whose primary
// group it is. The list of users is read only where the group's own names
// none.
bool HasAnotherMember(gid_t id, uid_t owner) {
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    const int error = WithRoom(buffer, [&] { return ::getgrgid_r(id, &entry, buffer.data(), buffer.size(), &found); });
    if (!found && !NotListed(error)) return true;
    if (found)
        for (char** member = found->gr_mem; member && *member; ++member)
            if (IsAnotherUser(*member, owner)) return true;
    return HasAnotherByPrimaryGroup(id, owner);
}

}  // namespace

std::optional<std::string> AnotherWhoMayRename(int folder, const struct stat& st, uid_t owner) {
    // Its owner may change its mode whenever he likes, so what the mode
    // says now does not keep him out; and a sticky bit does not either.
    if (st.st_uid != owner && st.st_uid != 0) return traces::UserName(st.st_uid);
    // A shared folder (the sticky bit) lets only a name's owner and its own
    // owner rename a name.
    if ((st.st_mode & S_ISVTX) != 0) return std::nullopt;
    // A list that cannot be read leaves it to the mode, as the system does
    // on a file system that keeps none. Without a list its three classes
    // hold all; with one, a user or group it names and its owning group let
    // through no more than its mask.
    std::vector<AccessEntry> list;
    if (Files().AccessList(folder, list) != 0) list.clear();
    using Tag = AccessEntry::Tag;
    unsigned mask = 7u, others = ModeBits(st.st_mode, 0);
    for (const AccessEntry& e : list) {
        if (e.tag == Tag::Mask) mask = e.permissions;
        if (e.tag == Tag::Others) others = e.permissions;
    }
    if (LetsRename(others)) return "anyone";
    std::vector<std::pair<gid_t, unsigned>> groups;
    if (list.empty()) groups.emplace_back(st.st_gid, ModeBits(st.st_mode, 3));
    for (const AccessEntry& e : list) {
        if (e.tag == Tag::OwningGroup) groups.emplace_back(st.st_gid, e.permissions & mask);
        if (e.tag == Tag::Group) groups.emplace_back(static_cast<gid_t>(e.id), e.permissions & mask);
        if (e.tag == Tag::User && e.id != owner && e.id != 0 && LetsRename(e.permissions & mask))
            return traces::UserName(static_cast<uid_t>(e.id));
    }
    for (const auto& [id, permissions] : groups)
        if (LetsRename(permissions) && HasAnotherMember(id, owner)) return "the group " + traces::GroupName(id);
    return std::nullopt;
}

}  // namespace platform
