#pragma once
// Who besides a name's owner may rename it in its folder. A link of the
// user's own is safe to follow only where nobody else may: anyone who may
// rename names in its folder could put it at the name of the user's set
// (his archive linked there, say) and have the next save write over what
// it points at. Judged on the folder as it is held open (its owner, mode
// and access control list) and on the system's lists of users and groups.
#include <optional>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

// Someone other than `owner` and the superuser who may rename a name of
// `owner`'s in the folder open in `folder`, whose status is `st`, as a
// refusal names him: "bob" (the folder's owner, who may give himself leave
// to write it, or a user the folder's list lets write it), "the group
// staff" (a group the folder lets write it that has another member) or
// "anyone" (its others may write it). Nothing where nobody else may: the
// folder is written by none but them, or it has the sticky bit (a shared
// folder such as /tmp) and is `owner`'s or the superuser's.
std::optional<std::string> AnotherWhoMayRename(int folder, const struct stat& st, uid_t owner);

}  // namespace platform
