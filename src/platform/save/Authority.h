#pragma once
// What a save under sudo may do for the user who ran it. The program then
// runs as the superuser, who may do anything: a save for him goes only
// where he could save himself, and what it makes is his. For the file
// layer's own use.
#include <optional>
#include <string>

#include "platform/FileProblem.h"
#include "platform/OpenFolder.h"
#include "platform/save/Ownership.h"

namespace platform::traces {

// The owner and group this process gives a file it makes new in `folder`
// (nothing: what the system gives it, this user's). Under sudo, the user
// who ran it, with his primary group or the folder's where the folder hands
// its group down, as his own run would make it.
std::optional<Owner> NewFileOwner(const Folder& folder);

// Why a save may not change the name `place` (told as `named`) for the user
// it acts for; nothing when it may. Under sudo the superuser saves for the
// user who ran it only in a folder he could write and search himself, as
// the system judges him; a run without sudo is the system's to judge.
std::optional<FileProblem> NotTheActingUsersToChange(const Place& place, const std::string& named);

}  // namespace platform::traces
