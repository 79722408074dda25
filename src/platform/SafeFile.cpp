/*
 * Opens, reads and replaces regular files that are first reached through ReachFile's checked walk,
 * with every system call going through Files(). Reads open the reached place, check the kind on
 * the open descriptor, then read in 64 KiB blocks up to a wanted count. ReadFileUpTo and
 * ReadWholeFile are built on ReadFileHead. Writes compare the current bytes first, then hand the
 * new bytes to StagedFiles, which reserves, stages and commits. Problems found at a reached place
 * are retold with the path the caller gave.
 */
#include "platform/SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/save/Ownership.h"
#include "platform/save/StagedFiles.h"

namespace platform {

FileProblem ProblemOf(const std::string& path, int error) {
    FileProblem p;
    // Only ENOENT counts as Missing. Every other errno is Failed, with the system's message as the
    // reason.
    p.kind = error == ENOENT ? FileProblem::Kind::Missing : FileProblem::Kind::Failed;
    p.path = path;
    p.reason = std::error_code(error, std::generic_category()).message();
    return p;
}

int OpenRegularFile(const Place& place, std::optional<FileProblem>& problem) {
    FileSystem& fs = Files();
    const std::string path = place.Path();
    const int fd = fs.OpenAt(place.At(), place.name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW, 0);
    if (fd < 0) {
        problem = ProblemOf(path, errno);
        return -1;
    }
    struct stat st {};
    // The kind is judged on the descriptor already open, so the file checked is the one returned.
    // A failed status or a wrong kind closes the descriptor before -1 is returned.
    if (fs.Status(fd, st) != 0) problem = ProblemOf(path, errno);
    else if (S_ISDIR(st.st_mode)) problem = ProblemOf(path, EISDIR);
    else if (!S_ISREG(st.st_mode)) problem = FileProblem{FileProblem::Kind::Failed, path, "Not a regular file"};
    if (!problem) return fd;
    fs.Close(fd);
    return -1;
}

int OpenRegularFile(const std::string& path, std::optional<FileProblem>& problem) {
    auto place = ReachFile(path);
    if (auto* refused = std::get_if<FileProblem>(&place)) {
        problem = std::move(*refused);
        return -1;
    }
    const int fd = OpenRegularFile(std::get<Place>(place), problem);
    // Told of the name the caller gave.
    if (problem) problem->path = path;
    return fd;
}

FileBytes ReadFileHead(const Place& place, std::size_t wanted) { return ReadFileHead(place, wanted, {}); }

FileBytes ReadFileHead(const Place& place, std::size_t wanted, const std::function<void(int fd)>& opened) {
    FileBytes out;
    FileSystem& fs = Files();
    const int fd = OpenRegularFile(place, out.problem);
    if (fd < 0) return out;
    // The hook sees the same descriptor before any byte is read.
    if (opened) opened(fd);
    uint8_t buffer[65536];
    // For example, wanted 100000 reads at most 65536 bytes, then at most 34464. A read returning 0
    // ends the loop early at end of file, and EINTR retries the same read.
    while (out.bytes.size() < wanted) {
        const std::size_t room = std::min(sizeof buffer, wanted - out.bytes.size());
        const ssize_t n = fs.Read(fd, buffer, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.problem = ProblemOf(place.Path(), errno);
            break;
        }
        if (n == 0) break;
        out.bytes.insert(out.bytes.end(), buffer, buffer + n);
    }
    fs.Close(fd);
    // A read error discards partial bytes, so a result either has bytes or a problem, never both.
    if (out.problem) out.bytes.clear();
    return out;
}

FileBytes ReadFileHead(const std::string& path, std::size_t wanted) {
    auto place = ReachFile(path);
    if (auto* refused = std::get_if<FileProblem>(&place)) return {{}, std::move(*refused)};
    FileBytes out = ReadFileHead(std::get<Place>(place), wanted);
    if (out.problem) out.problem->path = path;
    return out;
}

FileBytes ReadFileUpTo(const std::string& path, std::size_t limit) {
    // One byte more than the limit is enough to know a file is too long, so a
    // huge file costs no more than a valid one.
    FileBytes out = ReadFileHead(path, limit == SIZE_MAX ? limit : limit + 1);
    // With limit SIZE_MAX, adding one would wrap to 0, so the limit itself is requested and
    // TooLong can never be set. With limit 10, an 11-byte file reads 11 bytes, and 11 > 10 gives
    // TooLong.
    if (!out.problem && out.bytes.size() > limit)
        out.problem = FileProblem{FileProblem::Kind::TooLong, path,
                                  "Longer than " + std::to_string(limit) + " bytes"};
    if (out.problem) out.bytes.clear();
    return out;
}

std::optional<std::vector<std::byte>> ReadWholeFile(const std::string& path, std::size_t limit) {
    FileBytes read = ReadFileUpTo(path, limit);
    // Every problem, including Missing and TooLong, collapses to nullopt.
    if (!read.ok()) return std::nullopt;
    std::vector<std::byte> data(read.bytes.size());
    std::transform(read.bytes.begin(), read.bytes.end(), data.begin(), [](uint8_t b) { return std::byte{b}; });
    return data;
}

namespace {

// The problem of a write of `file`, told of the name its caller gave.
std::optional<FileProblem> NamedAs(std::optional<FileProblem> problem, const Place& file, const std::string& path) {
    // Only a problem told of the reached place's own path is renamed. A problem about any other
    // path keeps that path.
    if (problem && problem->path == file.Path()) problem->path = path;
    return problem;
}

// Writes `data` over the file at `file` (with `head`, over its first bytes
// only), staged in the folder reached: what was compared is what is
// replaced.
std::optional<FileProblem> Write(const Place& file, std::span<const uint8_t> data, bool head) {
    StagedFiles files;
    const Place set[] = {file};
    // Staging runs only after Reserve succeeds. If any step fails, Problem() reports it.
    const bool staged =
        files.Reserve(set) && (head ? files.StageHead(file.Path(), data) : files.Stage(file.Path(), data));
    if (staged && files.Commit()) return std::nullopt;
    return files.Problem();
}

}  // namespace

std::optional<FileProblem> ReplaceFile(const std::string& path, std::span<const uint8_t> data) {
    auto reached = ReachFile(path);
    if (auto* refused = std::get_if<FileProblem>(&reached)) return std::move(*refused);
    const Place& file = std::get<Place>(reached);
    // Writing what a file holds already would only give it to whoever runs
    // the program now. A byte past `data` tells a longer file.
    const FileBytes old = ReadFileHead(file, data.size() + 1);
    // If the old bytes could not be read, the code goes on to the full write rather than returning
    // early.
    if (old.ok() && std::ranges::equal(old.bytes, data)) return NamedAs(ReplaceProblem(file), file, path);
    return NamedAs(Write(file, data, false), file, path);
}

bool WriteFileAtomically(const std::string& path, std::span<const std::byte> data) {
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    // Returns true only when ReplaceFile reports no problem.
    return !ReplaceFile(path, bytes);
}

std::optional<FileProblem> WriteFileHead(const std::string& path, std::span<const uint8_t> head) {
    auto reached = ReachFile(path);
    if (auto* refused = std::get_if<FileProblem>(&reached)) return std::move(*refused);
    const Place& file = std::get<Place>(reached);
    // A file shorter than `head` yields fewer bytes, so the comparison below fails and the head is
    // written.
    const FileBytes old = ReadFileHead(file, head.size());
    // A missing file falls through to Write, which creates it. Any other read failure returns
    // before anything is written.
    if (!old.ok() && old.problem->kind != FileProblem::Kind::Missing) return NamedAs(old.problem, file, path);
    // A file that already starts with these bytes has nothing to change.
    if (old.ok() && std::ranges::equal(old.bytes, head)) return NamedAs(ReplaceProblem(file), file, path);
    return NamedAs(Write(file, head, true), file, path);
}

bool FileExists(const std::string& path) {
    const auto place = ReachFile(path);
    struct stat st {};
    // Returns false when the walk is refused, when the status call fails, or when the name is
    // anything but a regular file, such as a folder.
    return std::holds_alternative<Place>(place) &&
           Files().StatusAt(std::get<Place>(place).At(), std::get<Place>(place).name, st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace platform
