#pragma once
// What a set's names held when the program read it or last wrote it, so
// that a later save of the same set goes over it only while it still holds
// that: the same bytes, owner, group, permissions and access control list
// at each name (or still no file). Numbers a file system hands out (device
// and inode) do not tell it: a number goes to a new file once the old one
// is gone, a file written over in place keeps its number, and a stick put
// back, or an old file put back as a copy, gives the very same contents new
// numbers. Whoever may rename names in the folder could otherwise swap a
// file in between, a colleague's save or a copy put back meanwhile would be
// silently overwritten, and the set's files would take a stranger's
// permissions.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/FileProblem.h"
#include "platform/FileSystem.h"
#include "platform/OpenFolder.h"
#include "platform/save/SaveTraces.h"

namespace platform {

// What stood at a name of a set.
struct FileAtName {
    enum class Stood {
        Nothing,  // no file
        File,     // a regular file, read
        Unknown,  // anything else, or a file that could not be read: never what a load read
    };
    std::string name;
    Stood stood = Stood::Nothing;
    // Of what stands there: its status (whose it is, its permissions and
    // length; which file it is counts only within the operation that
    // looked); of a file read, its access control list and what its first
    // bytes hold (as far as a load reads and a save writes over; a save
    // keeps what lies past them).
    struct stat st {};
    std::vector<AccessEntry> list;
    traces::Fingerprint head;
};

// What stands at `place` now, read through the file opened there (a link,
// a named pipe or a device is never opened).
FileAtName FileAt(const Place& place);
// No file at `place`: what a save expects at a name its set's opening did
// not look at.
FileAtName NoFileAt(const Place& place);
std::vector<FileAtName> FilesAt(std::span<const Place> places);

// Why `place` (told as `named`), where `now` stands, no longer holds what
// `opened` says stood there when the set was opened: the file was changed,
// replaced (by whoever's), removed, cannot be read now, or one was put where
// none stood.
// Nothing when it holds the same contents, owner, group, permissions and
// access control list, or still no file.
std::optional<FileProblem> ChangedSinceOpened(const Place& place, const std::string& named, const FileAtName& opened,
                                              const FileAtName& now);

}  // namespace platform
