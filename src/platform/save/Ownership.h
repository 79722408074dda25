#pragma once
// Whose a file is. A save keeps each file's owner and group: a run of the
// program as the superuser (for the serial port) or by another member of a
// shared set's group must not take the files from the users they belong
// to. Who may change what is platform/save/Authority.h's to say. For the
// file layer's own use.
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

namespace platform::traces {

struct Owner {
    uid_t user = 0;
    gid_t group = 0;
    bool operator==(const Owner&) const = default;
};
inline Owner OwnerOf(const struct stat& st) { return {st.st_uid, st.st_gid}; }

// Gives the open file `fd` the owner `owner.user` where this process may
// (the superuser may) and the group `owner.group` where it may (a member of
// that group may); otherwise it keeps what it has. A file system that keeps
// no owners (FAT, exFAT) refuses both, which is no reason to fail a save.
void KeepOwner(int fd, const Owner& owner);

// The user's name and primary group from the system's list of users;
// false when it has no entry for him.
bool UserEntry(uid_t user, std::string& name, gid_t& group);
// "bob", or "user 1234" where the system knows no name.
std::string UserName(uid_t user);
// " (the file belongs to bob)" for a file of another user's, said after the
// system's reason so the user learns why; "" for one of his own.
std::string BelongsTo(uid_t owner);

}  // namespace platform::traces
