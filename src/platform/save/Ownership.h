#pragma once
// Whose a file is. A save writes over only the files of the user the
// program acts for (platform/ActingUser.h), with his own ids, so a new file
// is his as the old one was; of what it had, only its group (any of his
// groups) is given it. For the file layer's own use.
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

namespace platform::traces {

// Gives the open file `fd` the group `group` where this process may (a
// member of that group may); otherwise it keeps what it has. 0, or the
// error of a change that failed for another reason than that it may not be
// made (a file system that keeps no owners refuses it too, which is no
// reason to fail a save; a disk error is).
int KeepGroup(int fd, gid_t group);

// The user's name and primary group (and, where `home` is given, his home
// folder) from the system's list of users; false when it has no entry for
// him.
bool UserEntry(uid_t user, std::string& name, gid_t& group, std::string* home = nullptr);
// "bob", or "user 1234" where the system knows no name.
std::string UserName(uid_t user);
// "staff", or "1234" where the system knows no name.
std::string GroupName(gid_t group);

}  // namespace platform::traces
