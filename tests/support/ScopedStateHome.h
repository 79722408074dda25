#pragma once
// The state folder (XDG_STATE_HOME) in which the program keeps the key that
// marks a user's saves, changed for the life of the object: a test that acts
// for several users in one process gives each his own, as each has in his
// home, and one that plays another user's program, or another machine's,
// marks its saves under another key. The key read is forgotten on the way
// in and on the way out.
#include <cstdlib>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "TempDir.h"
#include "platform/save/SaveMark.h"

class ScopedStateHome {
public:
    // A fresh folder of its own, which anyone may pass through; what the
    // program makes inside is private.
    ScopedStateHome() : fresh_(std::in_place) {
        ::chmod(fresh_->path().c_str(), 0755);
        Enter(fresh_->path());
    }
    // `folder`; nothing: unset, so the home the system's list of users gives
    // counts.
    explicit ScopedStateHome(const std::optional<std::string>& folder) { Enter(folder); }
    ~ScopedStateHome() { Set(previous_); }
    ScopedStateHome(const ScopedStateHome&) = delete;
    ScopedStateHome& operator=(const ScopedStateHome&) = delete;

    std::string path() const { return fresh_ ? fresh_->path() : ""; }

private:
    void Enter(const std::optional<std::string>& folder) {
        if (const char* was = std::getenv("XDG_STATE_HOME")) previous_ = was;
        Set(folder);
    }
    static void Set(const std::optional<std::string>& folder) {
        if (folder) ::setenv("XDG_STATE_HOME", folder->c_str(), 1);
        else ::unsetenv("XDG_STATE_HOME");
        platform::traces::ForgetMarkKey();
    }
    std::optional<TempDir> fresh_;
    std::optional<std::string> previous_;
};
