#include "platform/ActingUser.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

#include <grp.h>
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

AsTheUser::AsTheUser() : acting_(ActingFor()) {
    const ActingUser& acting = acting_;
    if (!acting.underSudo) return;
    std::string name;
    gid_t primary = acting.group;
    std::vector<gid_t> his(64);
    int count = static_cast<int>(his.size());
    if (traces::UserEntry(acting.user, name, primary) &&
        ::getgrouplist(name.c_str(), acting.group, his.data(), &count) < 0) {
        his.resize(static_cast<std::size_t>(count));
        if (::getgrouplist(name.c_str(), acting.group, his.data(), &count) < 0) count = 0;
    }
    his.resize(name.empty() ? 0 : static_cast<std::size_t>(count));
    if (his.empty()) his.push_back(acting.group);
    groups_.resize(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    group_ = ::getegid();
    failed_ = ::getgroups(static_cast<int>(groups_.size()), groups_.data()) < 0;
    // The groups and the group before the user: the superuser may set them,
    // he may not.
    taken_ = !failed_ && ::setgroups(his.size(), his.data()) == 0;
    failed_ = !taken_ || ::setegid(acting.group) != 0 || ::seteuid(acting.user) != 0;
}

AsTheUser::~AsTheUser() {
    if (!taken_) return;
    // The superuser's id first: only he may give back the groups.
    if (::seteuid(0) != 0 || ::setegid(group_) != 0 || ::setgroups(groups_.size(), groups_.data()) != 0) std::abort();
}

std::string RunsAsTheSuperuser() {
    const ActingUser acting = ActingFor();
    return acting.underSudo ? " (the program runs as the superuser for " + traces::UserName(acting.user) + ")" : "";
}

}  // namespace platform
