#include "platform/Renamers.h"

#include <cerrno>
#include <vector>

#include <grp.h>
#include <pwd.h>

#include "platform/FileSystem.h"
#include "platform/save/Authority.h"
#include "platform/save/Ownership.h"

namespace platform {

namespace {

// No user: whom a folder lets in by its classes alone, as neither its owner
// nor one its list names.
constexpr uid_t kSomeoneElse = static_cast<uid_t>(-1);

// A rename takes leave to write the folder and to search it.
bool LetsRename(const traces::Person& who, const struct stat& st, std::span<const AccessEntry> list) {
    return traces::Permits(who, st, list, traces::kWrite | traces::kSearch);
}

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
    // on a file system that keeps none.
    std::vector<AccessEntry> list;
    if (Files().AccessList(folder, list) != 0) list.clear();
    if (LetsRename({kSomeoneElse, {}}, st, list)) return "anyone";
    std::vector<gid_t> groups{st.st_gid};
    for (const AccessEntry& e : list) {
        if (e.tag == AccessEntry::Tag::Group) groups.push_back(static_cast<gid_t>(e.id));
        if (e.tag != AccessEntry::Tag::User || e.id == owner || e.id == 0) continue;
        if (LetsRename({static_cast<uid_t>(e.id), {}}, st, list)) return traces::UserName(static_cast<uid_t>(e.id));
    }
    for (const gid_t id : groups)
        if (LetsRename({kSomeoneElse, {id}}, st, list) && HasAnotherMember(id, owner)) return "the group " + traces::GroupName(id);
    return std::nullopt;
}

}  // namespace platform
