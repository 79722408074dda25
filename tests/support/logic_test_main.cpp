// Logic tests run without an application object: nothing they test may need one.
#include <cstdlib>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "ScriptedFileDialogs.h"
#include "ScriptedPrompts.h"
#include "TempDir.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // A test acts for the account it runs as, however the suite was started:
    // one that needs sudo's user sets these itself.
    for (const char* name : {"SUDO_UID", "SUDO_GID", "SUDO_USER"}) unsetenv(name);
    // The records of saves under way are kept in a state folder of the
    // tests' own, never in the home of whoever runs them.
    const TempDir state;
    setenv("XDG_STATE_HOME", state.path().c_str(), 1);
    // Made as a user's first save makes it, so that a test that counts a
    // save's steps counts those of any save.
    mkdir((state.path() + "/kq314").c_str(), 0700);
    // A question or a file dialog that no test expects fails that test
    // instead of silently taking the first button.
    ScriptedPrompts strictPrompts;
    ScriptedFileDialogs strictFileDialogs;
    return RUN_ALL_TESTS();
}
