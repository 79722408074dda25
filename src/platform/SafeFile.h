#pragma once
// Reads that never take more than a file of the expected kind can hold, and
// writes that replace a file as one step: the new bytes go to a temporary
// file with a short name in the same folder, which is then renamed over the
// old one, so an interrupted write never leaves a half-written file behind.
// A symbolic link is followed (where platform/OpenFolder.h lets it be): the
// file it points to is replaced and the link stays. Only regular files are
// read or replaced, and no open ever waits (a FIFO in a file's place would
// otherwise hold the program for ever). All calls go through
// platform::Files(), relative to folders reached by a checked walk.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/FileProblem.h"
#include "platform/OpenFolder.h"

namespace platform {

// A whole file's bytes, or why it could not be had.
struct FileBytes {
    std::vector<uint8_t> bytes;
    std::optional<FileProblem> problem;
    bool ok() const { return !problem; }
};

// An open descriptor of the regular file at `place` for reading, or -1
// with `problem` set: anything but a regular file is refused ("Not a
// regular file"; a folder: "Is a directory") once it is open, and the open
// never waits for a writer. A symbolic link there is refused ("Too many
// levels of symbolic links"), not followed: a place is where a walk that
// followed the links it may follow ended.
int OpenRegularFile(const Place& place, std::optional<FileProblem>& problem);
// The same for the file `path` names, reached first.
int OpenRegularFile(const std::string& path, std::optional<FileProblem>& problem);

// The whole file when it holds at most `limit` bytes. A longer file is
// refused (Kind::TooLong) after reading no more than limit + 1 bytes.
FileBytes ReadFileUpTo(const std::string& path, std::size_t limit);

// The first `size` bytes of a file, all of it when it is shorter.
FileBytes ReadFileHead(const std::string& path, std::size_t size);
FileBytes ReadFileHead(const Place& place, std::size_t size);
// The same, handing the file opened to `opened` before a byte is read, so
// that whatever is looked at of it is of the very file read.
FileBytes ReadFileHead(const Place& place, std::size_t size, const std::function<void(int fd)>& opened);

// The same for files of no fixed kind; nothing on any problem.
inline constexpr std::size_t kSmallFileLimit = 1 << 20;
std::optional<std::vector<std::byte>> ReadWholeFile(const std::string& path,
                                                    std::size_t limit = kSmallFileLimit);

// Replaces the file with `data`; nothing on success, else the problem (the
// old file is then as it was). A file that already holds `data` is not
// written again, yet one that could not be written is reported all the same.
std::optional<FileProblem> ReplaceFile(const std::string& path, std::span<const uint8_t> data);
bool WriteFileAtomically(const std::string& path, std::span<const std::byte> data);

// Writes `head` over the start of the file and keeps every byte after it,
// copied in blocks, so a file of any length keeps its length (a missing file
// is created holding `head`). An existing file that cannot be read is left as
// it is and reported, never replaced by `head` alone. A file that already
// starts with `head` is not written again, yet one that could not be written
// is reported all the same.
std::optional<FileProblem> WriteFileHead(const std::string& path, std::span<const uint8_t> head);

bool FileExists(const std::string& path);

}  // namespace platform
