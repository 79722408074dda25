#include "platform/ActingUser.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

#include <unistd.h>

#include "platform/save/Ownership.h"

namespace platform {

namespace {

// A decimal id as sudo writes it; nothing for anything else, or for the
// value that means "no id" to the system calls.
template <class Id>
std::optional<Id> IdFrom(const char* text) {
    if (!text || !*text) return std::nullopt;
    const std::string_view s(text);
    unsigned long long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    if (value >= static_cast<unsigned long long>(static_cast<Id>(-1))) return std::nullopt;
    return static_cast<Id>(value);
}

}  // namespace

ActingUser ActingFor() {
    ActingUser me{::geteuid(), ::getegid(), false};
    if (me.user != 0) return me;
    const auto user = IdFrom<uid_t>(std::getenv("SUDO_UID"));
    const auto group = IdFrom<gid_t>(std::getenv("SUDO_GID"));
    if (!user || !group || *user == 0) return me;
    return {*user, *group, true};
}

std::string RunsAsTheSuperuser() {
    const ActingUser acting = ActingFor();
    return acting.underSudo ? " (the program runs as the superuser for " + traces::UserName(acting.user) + ")" : "";
}

}  // namespace platform
