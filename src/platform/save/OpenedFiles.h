#pragma once
// Which files a set's names held when the program read it or last wrote it,
// so that a later save of the same set goes only where its load went: to
// the same folder, and over those very files (Which). Whoever
// may rename names in the folder could otherwise swap a file of his own, or
// another file of the user's, in between, and the save would write the
// user's data into it, or give the new files its owner and permissions; and
// a second copy of the program, or a save under sudo, that replaced the set
// meanwhile would be silently overwritten.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/FileProblem.h"
#include "platform/OpenFolder.h"
#include "platform/save/SaveTraces.h"

namespace platform {

// Which file or folder: where it is (device and inode), whose it is and of
// what kind. A number of a file that is gone may be given to a new one: the
// new one is another user's, or another kind of file, or was made while the
// old one still stood (a save's temporary file), so the three together
// tell them apart.
struct Which {
    traces::Identity at;
    uid_t owner = 0;
    mode_t kind = 0;
    bool operator==(const Which&) const = default;
};
Which WhichIs(const struct stat& st);

// What stood at a name of a set: the folder it was reached in, the name,
// and the file there, or none.
struct FileAtName {
    Which folder;
    std::string name;
    std::optional<Which> file;
    bool operator==(const FileAtName&) const = default;
};

// What stands at `place` now.
FileAtName FileAt(const Place& place);
// No file at `place`: what a save expects at a name its set's opening did
// not look at.
FileAtName NoFileAt(const Place& place);
std::vector<FileAtName> FilesAt(std::span<const Place> places);

// Why `place` (told as `named`) no longer holds what `opened` says stood
// there when the set was opened: another folder took its folder's name,
// another file (whoever's) took the file's name, or the file is gone.
// Judged on what one look at the name found: `there` is its status, nullptr
// where nothing stands. Nothing when it holds that very file, or still none.
std::optional<FileProblem> ChangedSinceOpened(const Place& place, const std::string& named, const FileAtName& opened,
                                              const struct stat* there);

}  // namespace platform
