#pragma once
// Whom each change a save or a recovery makes is made for, and whether he
// could make it himself.
//
// A save is made for the user the program acts for (platform/ActingUser.h)
// by this process, whose every step the system judges. A set belongs to
// the one user whose files it has; where it has none yet, to the user
// saving it (under sudo, the user who ran it). A recovery carries out the save its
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

// Whether `who` could add, replace or remove the name `place` himself: where
// he may search and write its folder, and where the folder has the sticky
// bit (a shared folder such as /tmp) he owns what stands there, or the
// folder.
bool CouldChangeName(const Person& who, const Place& place);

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

// Whose a set in `folder` that has no file yet is: the user the save acts
// for (under sudo, the user who ran it). The program's own files beside it
// (in its folder or one inside it) keep to whom they went before sudo acted
// for anyone: made by the superuser in a folder that is not his, the
// folder's owner's.
uid_t NewSetOwner(const Folder& folder);
// The owner and group a file new to a set of `owner`'s in `folder` is given,
// as his own new file there gets them: his primary group, or the folder's
// where it hands its group down (the program's own files beside it, the
// folder's); nothing where this process makes it his (the system gives
// them). Under sudo, the user who ran it, as his own run would make it.
std::optional<Owner> NewFileOwner(const Folder& folder, uid_t owner);
// Why a save may not make the file `named` new to a set of `owner`'s: it
// cannot make the file his.
FileProblem NotMadeHis(const std::string& named, uid_t owner);

// Why a save may not change the name `place` (told as `named`) for the user
// it acts for; nothing when it may. Under sudo the superuser saves for the
// user who ran it, and only where that user could change the name himself
// and write another user's file that stands there (his own run writes it
// over in place), and a refusal gives the reason that holds for him, as
// his own run would; the program's own files beside it, and a run without
// sudo, are the system's to judge.
std::optional<FileProblem> NotTheActingUsersToChange(const Place& place, const std::string& named);

// Lets `owner` read the file open in `fd` where it is not his and does not
// let him yet: a trace a saver made for a set of `owner`'s that the saver
// could not give him (a colleague the set's list lets write it) gets an
// entry for him in its access control list. 0, or why not.
int LetIn(int fd, const Person& owner);
// Why a save could not let the set's owner into a file it makes, said of
// `path`.
FileProblem NotLetIn(const std::string& path, uid_t owner, int error);

}  // namespace platform::traces
