#pragma once
// What the program tells of a save cut short, written out word for word as
// the tests expect it (never built by the program's own message code, so
// that a change of wording fails them): whose save it was, when it was cut
// short, where the user's records are kept, and the sentences that recur.
#include <cstdlib>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/save/SaveTraces.h"

// How a message names the user the tests run as.
inline std::string Me() { return platform::traces::UserName(::geteuid()); }

// " on 2026-12-13 at 09:41": when the file at `path` was last written, as a
// message tells when a save was cut short.
inline std::string When(const std::string& path) {
    struct stat st {};
    std::tm local {};
    char when[64] = {};
    if (::stat(path.c_str(), &st) != 0 || !::localtime_r(&st.st_mtime, &local) ||
        std::strftime(when, sizeof when, " on %Y-%m-%d at %H:%M", &local) == 0)
        return "<nothing at " + path + ">";
    return when;
}

// Sets the time of the file at `path` to 2026-12-13 09:41, local time, as
// a message tells it.
inline void CutShortAt0941(const std::string& path) {
    std::tm cut{};
    cut.tm_year = 2026 - 1900, cut.tm_mon = 11, cut.tm_mday = 13, cut.tm_hour = 9, cut.tm_min = 41, cut.tm_isdst = -1;
    const timespec when[2] = {{std::mktime(&cut), 0}, {std::mktime(&cut), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), when, 0), 0) << path;
}

// The user's state folder of the program, where his records are kept, as a
// message names it.
inline std::string StateFolder() { return std::string(std::getenv("XDG_STATE_HOME")) + "/kq314"; }

// The sentence that ends what a load says of a save cut short that nothing
// of the user's finishes.
inline const std::string kCannotTell =
    "This program cannot tell which of them hold their old contents and which their new; nothing was changed.";
// Why the user's record of a save is not in his state folder, where his own
// save made it; and where an earlier version made the save.
inline const std::string kStateFolderLost =
    "the folder was removed, made anew or put back from a copy since, the save was made with another state folder "
    "(a run under sudo uses the one in his home), or none could be kept then";
inline const std::string kEarlierVersion =
    "that save was made by an earlier version of this program, which kept no such record";

// Why no record of the user's says how a save of `owner`'s stands.
inline std::string HisSave(const std::string& owner) {
    return "It was " + owner + "'s save, and only his own record of it says how it stands.";
}

// The line a load says where another user's file (`owner`'s) stands at the
// marker's name of `file`, a file of `user`'s.
inline std::string LeftAlone(const std::string& file, const std::string& owner, const std::string& user = Me()) {
    return "A file of " + owner + "'s stands where the save marker of " + file + " goes. " + file + " is " + user +
           "'s, and only his own saves change it, so the set was read as it stands; a save of it is refused while "
           "that file stands there";
}
