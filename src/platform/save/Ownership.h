#pragma once
// Whose a file is, and who may change what in a folder. A save keeps each
// file's owner and group: a run of the program as the superuser (for the
// serial port) or by another member of a shared set's group must not take
// the files from the users they belong to. For the file layer's own use.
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

// "bob", or "user 1234" where the system knows no name.
std::string UserName(uid_t user);
// " (the file belongs to bob)" for a file of another user's, said after the
// system's reason so the user learns why; "" for one of his own.
std::string BelongsTo(uid_t owner);

// Whether `user` may add and remove names in the folder `folder` describes,
// by its permission bits for him: as its owner, through one of his groups,
// or as anyone.
bool MayWriteFolder(uid_t user, const struct stat& folder);

}  // namespace platform::traces

namespace platform {

// Whether a folder of mode `folderMode` owned by `folderOwner` lets `user`
// rename over (or remove) a file of `fileOwner`: in a folder with the
// sticky bit (a shared folder such as /tmp) only the file's owner, the
// folder's owner and the superuser may.
bool StickyFolderLets(mode_t folderMode, uid_t folderOwner, uid_t fileOwner, uid_t user);

}  // namespace platform
