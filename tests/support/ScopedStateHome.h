#pragma once
// The state folder (XDG_STATE_HOME) in which the program keeps the records
// of a user's saves under way, changed for the life of the object: a test
// that acts for several users in one process gives each his own, as each
// has in his home, and one that plays another user's program, another
// machine's, or his own after his state was lost, records its saves
// elsewhere. Whether the folder's loss was said is forgotten on the way in
// and on the way out.
#include <cstdlib>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "TempDir.h"
#include "platform/save/SaveRecord.h"

class ScopedStateHome {
public:
    // A fresh folder of its own, which anyone may pass through; what the
    // program makes inside is private. Where `owner` is given (the user a
    // test acts for under sudo), the folder is his, as his home is.
    struct OwnedBy {
        uid_t owner;
    };
    ScopedStateHome() : ScopedStateHome(OwnedBy{::geteuid()}) {}
    // The program's own folder in it is made at once, as a user's first
    // save makes it, so that a test that counts a save's steps counts those
    // of any save.
    explicit ScopedStateHome(OwnedBy his) : fresh_(std::in_place) {
        ::chmod(fresh_->path().c_str(), 0755);
        const std::string own = fresh_->path() + "/kq314";
        if (::mkdir(own.c_str(), 0700) != 0) std::abort();
        for (const std::string& folder : {fresh_->path(), own})
            if (his.owner != ::geteuid() && ::chown(folder.c_str(), his.owner, static_cast<gid_t>(-1)) != 0)
                std::abort();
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
        platform::traces::ForgetSaveState();
    }
    std::optional<TempDir> fresh_;
    std::optional<std::string> previous_;
};
