#include "platform/save/Authority.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/ActingUser.h"

namespace platform::traces {

namespace {

// Whether the user `acting` may write and search the folder open in
// `folder`, as the system judges him: a child process takes his ids and
// groups and asks, so his groups, the folder's access control list and
// whatever else the system weighs all count, and nothing is judged here.
bool HeMayWriteIn(const Folder& folder, const ActingUser& acting) {
    std::vector<gid_t> groups(64);
    std::string name;
    gid_t primary = acting.group;
    int count = static_cast<int>(groups.size());
    if (UserEntry(acting.user, name, primary) &&
        ::getgrouplist(name.c_str(), acting.group, groups.data(), &count) < 0) {
        groups.resize(static_cast<std::size_t>(count));
        if (::getgrouplist(name.c_str(), acting.group, groups.data(), &count) < 0) count = 0;
    }
    groups.resize(name.empty() ? 0 : static_cast<std::size_t>(count));
    if (groups.empty()) groups.push_back(acting.group);
    // Only system calls in the child, which shares nothing it could wait on.
    const pid_t child = ::fork();
    if (child == 0) {
        const bool may = ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(acting.group) == 0 &&
                         ::setuid(acting.user) == 0 && ::faccessat(folder->fd(), ".", W_OK | X_OK, 0) == 0;
        ::_exit(may ? 0 : 1);
    }
    if (child < 0) return false;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::optional<Owner> NewFileOwner(const Folder& folder) {
    const ActingUser acting = ActingFor();
    if (!acting.underSudo) return std::nullopt;
    struct stat st {};
    const bool handsDown = folder && folder->Status(st) && (st.st_mode & S_ISGID);
    return Owner{acting.user, handsDown ? st.st_gid : acting.group};
}

std::optional<FileProblem> NotTheActingUsersToChange(const Place& place, const std::string& named) {
    const ActingUser acting = ActingFor();
    if (!acting.underSudo || (place.folder && HeMayWriteIn(place.folder, acting))) return std::nullopt;
    FileProblem problem = ProblemOf(named, EACCES);
    problem.reason += " (the program runs as the superuser for " + UserName(acting.user) +
                      ", and saves only where he could save himself)";
    return problem;
}

}  // namespace platform::traces
