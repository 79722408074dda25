#pragma once
// What the user a save is made for may do himself. A save is made for the
// user the program acts for (platform/ActingUser.h) by this process, whose
// every step the system judges; under sudo that is the superuser's, who may
// do anything, so a save for the user who ran sudo goes only where he could
// save himself, and what it makes is his. For the file layer's own use.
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

// Someone a folder lets in or keeps out, with every group the system counts
// him in.
struct Person {
    uid_t user = 0;
    std::vector<gid_t> groups;

    // The user `user`, his groups from the system's list of users.
    static Person Of(uid_t user);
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

// The owner and group this process gives a file it makes new in `folder`
// (nothing: what the system gives it, this user's). Under sudo, the user
// who ran it, with his primary group or the folder's where the folder hands
// its group down, as his own run would make it.
std::optional<Owner> NewFileOwner(const Folder& folder);

// Why a save may not change the name `place` (told as `named`) for the user
// it acts for; nothing when it may. Under sudo the superuser saves for the
// user who ran it only in a folder he could write and search himself; a run
// without sudo is the system's to judge.
std::optional<FileProblem> NotTheActingUsersToChange(const Place& place, const std::string& named);

}  // namespace platform::traces
