#pragma once
// Whom each change a save or a recovery makes is made for, and whether he
// could make it himself.
//
// A save is made for the user the program acts for (platform/ActingUser.h)
// by this process, whose every step the system judges. A set belongs to
// whoever owns its data file; where it has none yet, to the user saving it
// (under sudo, the user who ran it). A recovery carries out the save its
// journal records for that journal's writer: each change it makes there is
// made only where the writer could have made it himself, judged as the
// system would judge him (his groups, the sticky bit, access control lists),
// so nothing another user leaves beside a set makes this user's program
// change a file that user could not change. For the file layer's own use.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/FileProblem.h"
#include "platform/FileSystem.h"
#include "platform/OpenFolder.h"
#include "platform/save/Ownership.h"

namespace platform::traces {

// Someone a change is made for, with every group the system counts him in.
struct Person {
    uid_t user = 0;
    std::vector<gid_t> groups;

    // The user `user`, his groups from the system's list of users.
    static Person Of(uid_t user);
    // This process, with the groups it holds.
    static Person Me();
    bool In(gid_t group) const;
};

// What an access control list counts: 4 read, 2 write, 1 search (or run).
inline constexpr unsigned kRead = 4, kWrite = 2, kSearch = 1;

// Whether the file whose status is `st` and whose list is `list` (empty:
// its mode says all) lets `who` do all of `wanted`, as the system decides
// it: its owner by the owner's entry; anyone else by his own named entry,
// else by every entry of a group of his (any one that lets him is enough,
// but one that names him shuts out the others' entry), else by the others'
// entry; named entries and groups only as far as the mask lets through.
// The superuser may read and write anything, and search any folder.
bool Permits(const Person& who, const struct stat& st, std::span<const AccessEntry> list, unsigned wanted);

// Why `who` could not add, replace or remove the name `place` (told as
// `named`) himself; nothing when he could. He may where he may search and
// write its folder, and where the folder has the sticky bit (a shared
// folder such as /tmp) he owns what stands there, or the folder: else the
// reason is the folder's rule, naming the file's owner, as the system's
// refusal of his own rename would be.
std::optional<FileProblem> NameRefused(const Person& who, const Place& place, const std::string& named);
inline bool CouldChangeName(const Person& who, const Place& place) { return !NameRefused(who, place, place.Path()); }

// Whether `who` may write the regular file open in `fd`, judged on that very
// file as it stands (its owner, mode and access control list), however it
// was reached.
bool MayWrite(const Person& who, int fd);

// Whether a folder of mode `folderMode` owned by `folderOwner` lets `user`
// rename over (or remove) a file of `fileOwner`: in a folder with the sticky
// bit only the file's owner, the folder's owner and the superuser may.
bool StickyFolderLets(mode_t folderMode, uid_t folderOwner, uid_t fileOwner, uid_t user);
// Why a shared folder keeps whoever is not `owner` (nor the folder's owner)
// from replacing the file at `path`.
FileProblem OnlyItsOwnerMayReplace(const std::string& path, uid_t owner);

// The owner and group of a set's files in `folder` where the set has no
// data file yet to take them from: under sudo, the user who ran it, with the
// folder's group where the folder hands its group down (as his own file
// would get it); nothing for this process's own (the user's, with the group
// the system gives). The program's own files beside it (in its folder or
// one inside it) keep to whom they went before sudo acted for anyone: made
// by the superuser in a folder that is not his, the folder's owner and
// group.
std::optional<Owner> NewSetOwner(const Folder& folder);

// Why a save may not change the name `place` (told as `named`) for the user
// it acts for; nothing when it may. Under sudo the superuser saves for the
// user who ran it, and only where that user could change the name himself,
// and a refusal gives the reason that holds for him, as his own run would;
// the program's own files beside it, and a run without sudo, are the
// system's to judge.
std::optional<FileProblem> NotTheActingUsersToChange(const Place& place, const std::string& named);

// Lets `owner` into the file open in `fd` with `permissions` where it does
// not let him yet: the file a saver made for a set of `owner`'s that the
// saver could not give him (a colleague the set's list lets write it)
// gets an entry for him in its access control list. 0, or why not.
int LetIn(int fd, const Person& owner, unsigned permissions);
// Why a save could not let the set's owner into a file it makes, said of
// `path`.
FileProblem NotLetIn(const std::string& path, uid_t owner, int error);

}  // namespace platform::traces
