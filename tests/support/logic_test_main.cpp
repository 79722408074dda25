// Logic tests run without an application object: nothing they test may need one.
#include <cstdlib>

#include <gtest/gtest.h>

#include "ScriptedFileDialogs.h"
#include "ScriptedPrompts.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // A test acts for the account it runs as, however the suite was started:
    // one that needs sudo's user sets these itself.
    for (const char* name : {"SUDO_UID", "SUDO_GID", "SUDO_USER"}) unsetenv(name);
    // A question or a file dialog that no test expects fails that test
    // instead of silently taking the first button.
    ScriptedPrompts strictPrompts;
    ScriptedFileDialogs strictFileDialogs;
    return RUN_ALL_TESTS();
}
