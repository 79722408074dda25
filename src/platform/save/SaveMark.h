#pragma once
// The mark this user's program puts on what it leaves beside a set while it
// saves it, so that a later load acts only on what his own program wrote. A
// file's owner proves nothing: a copy (cp -a, tar, a FAT stick) makes every
// file the copier's, and another user who may write a team folder can put a
// journal, a backup and markers beside a set there. The mark is an
// HMAC-SHA256 under a key of the user's own: 32 random bytes, made at his
// first save, kept in his state folder ($XDG_STATE_HOME/kq314, else
// ~/.local/state/kq314, the home taken from the system's list of users for
// the user the program acts for), the folder 0700 and the key 0600, both
// his, also when made under sudo. Another machine, or another user, has
// another key. For the file layer's own use.
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileProblem.h"

namespace platform::traces {

enum class KeyNeed {
    Existing,  // a load: a key that is not there yet marks nothing it finds
    Made,      // a save: made where it is not there yet
};

// The mark of `text` under the user's key ("" where there is none, or it
// cannot be kept), as hexadecimal digits.
std::string MarkOf(std::string_view text, KeyNeed need = KeyNeed::Made);
// Whether `mark` is the mark of `text` under the user's key.
bool CarriesMark(std::string_view text, std::string_view mark);
// Reads the user's key, making it where there is none yet: under sudo, as
// the superuser, before a save takes the user's ids.
void ReadyKey();

// Why the user's key cannot be kept or read, where it cannot (looked at
// without making it); nothing where it can, or where it is only not made
// yet.
std::optional<FileProblem> KeyProblem();
// The same, once a run: what a save tells the user the first time its key
// cannot be kept (saves go on, but one cut short cannot be finished).
std::optional<FileProblem> TakeUnkeptKeyNotice();

// Forgets the key read and whether its problem was said: part of the
// program's state reset, and for tests that change whom it acts for.
void ForgetMarkKey();

}  // namespace platform::traces
