#pragma once
// SUDO_UID and SUDO_GID as sudo sets them for the program it starts, for the
// life of the object; nothing: a login as the superuser, without sudo.
#include <cstdlib>
#include <optional>
#include <string>

#include <sys/types.h>

struct ScopedSudo {
    explicit ScopedSudo(std::optional<uid_t> user, std::optional<gid_t> group = std::nullopt) {
        if (!user) return;
        ::setenv("SUDO_UID", std::to_string(*user).c_str(), 1);
        ::setenv("SUDO_GID", std::to_string(group.value_or(*user)).c_str(), 1);
    }
    ~ScopedSudo() {
        ::unsetenv("SUDO_UID");
        ::unsetenv("SUDO_GID");
    }
    ScopedSudo(const ScopedSudo&) = delete;
    ScopedSudo& operator=(const ScopedSudo&) = delete;
};
