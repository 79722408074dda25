#pragma once
// Whom the program acts for. A user who starts it with sudo (for the serial
// port) runs it as the superuser, yet the data files he saves are his, and
// the links he made are followed as the superuser's are: under sudo (the
// superuser's process with SUDO_UID and SUDO_GID set) the program acts for
// the user who ran sudo. A login as the superuser acts for the superuser.
#include <string>
#include <vector>

#include <sys/types.h>

namespace platform {

struct ActingUser {
    uid_t user = 0;
    gid_t group = 0;       // his primary group, which his new files get
    bool underSudo = false;  // the superuser's process, run for him by sudo
};

// Read off the process and its environment at every call: a test may set
// SUDO_UID and SUDO_GID for a while. Values that are no user or group id
// (or the superuser's own) are no sudo.
ActingUser ActingFor();

// While it lives, a process run under sudo takes the ids and groups of the
// user it acts for, so that the system judges what it does, and makes it
// his, as his own run would; anywhere else (and within another) it changes
// nothing. Paths are best walked before, as the superuser walks them: only
// the steps taken in folders held open are his.
class AsTheUser {
public:
    AsTheUser();
    ~AsTheUser();
    AsTheUser(const AsTheUser&) = delete;
    AsTheUser& operator=(const AsTheUser&) = delete;
    // Whether his ids could not be taken: then nothing should be done for him.
    bool Failed() const { return failed_; }
    // Whom it acts for, as the process was when it began.
    const ActingUser& Acting() const { return acting_; }

private:
    ActingUser acting_;
    bool taken_ = false;
    bool failed_ = false;
    gid_t group_ = 0;
    std::vector<gid_t> groups_;
};

// " (the program runs as the superuser for bob)" under sudo, "" otherwise:
// said after a refusal that the user would not meet running it himself.
std::string RunsAsTheSuperuser();

}  // namespace platform
