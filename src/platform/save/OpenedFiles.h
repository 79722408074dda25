#pragma once
// What a set's names and folders held when the program read it or last
// wrote it, so that a later save of the same set goes over it only while it
// still holds that: the same bytes, owner, group, permissions and access
// control list at each name (or still no file), in a folder with the same
// owner, group, permissions and access control lists (its default list
// too, which a file new to the set gets). Numbers a file system hands out
// (device and inode) do not tell it: a number goes to a new file once the
// old one is gone, a file written over in place keeps its number, and a
// stick put back, or an old file put back as a copy, gives the very same
// contents new numbers. Whoever may rename names in the folder could
// otherwise swap a file or a folder in between, a second copy's save or a
// copy put back meanwhile would be silently overwritten, and a file new to
// the set would take a stranger's permissions.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/FileProblem.h"
#include "platform/FileSystem.h"
#include "platform/OpenFolder.h"
#include "platform/SafeFile.h"
#include "platform/save/SaveTraces.h"

namespace platform {

// What the folder of a name of a set let, and whom.
struct FolderAtName {
    bool known = false;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    std::vector<AccessEntry> list, defaults;
    bool operator==(const FolderAtName&) const = default;
};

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
    // looked); of a file read, its access control list and its first bytes
    // (as far as a load read it, or a save wrote over it: a save keeps what
    // lies past them, and its length tells a file grown or cut), kept as they
    // are: comparing them costs a load nothing.
    struct stat st {};
    std::vector<AccessEntry> list;
    std::vector<uint8_t> head;
    // What all of it holds, where a save looked (to name in its record);
    // never compared with what a load read.
    std::optional<traces::Fingerprint> whole;
    FolderAtName folder;
    int error = 0;  // where a look at the name failed: why (it tells nothing of what stands there)
};

// What stands at `place` now, read through the file opened there (a link,
// a named pipe or a device is never opened): its first `head` bytes, and
// with `whole` all of it, in one read.
FileAtName FileAt(const Place& place, uint64_t head = 0, bool whole = false);
// The first `limit` bytes of the file at `place`, as ReadFileHead reads
// them, and in `at` what stood there: what a load read is what it
// remembers, with no read of its own.
FileBytes ReadRecorded(const Place& place, std::size_t limit, FileAtName& at);
// What a save put at `place`: the file open in `fd`, which starts with
// `written`; Unknown where that file no longer stands there.
FileAtName WrittenAt(const Place& place, int fd, std::vector<uint8_t> written);
// No file at `place`: what a save expects at a name its set's opening did
// not look at.
FileAtName NoFileAt(const Place& place);

// Why `place` (told as `named`), where `now` stands, no longer holds what
// `opened` says stood there when the set was opened: the file's contents,
// owner or permissions changed, it was replaced (by whoever's), removed or
// cannot be read now, one was put where none stood, or its folder's owner or
// permissions changed. Nothing when it holds the same. Each refusal names
// Save As as the way on.
std::optional<FileProblem> ChangedSinceOpened(const Place& place, const std::string& named, const FileAtName& opened,
                                              const FileAtName& now);

}  // namespace platform
