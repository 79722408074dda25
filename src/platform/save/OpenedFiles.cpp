#include "platform/save/OpenedFiles.h"

#include <cctype>
#include <cerrno>

#include <sys/stat.h>

#include "platform/FileSystem.h"
#include "platform/save/Ownership.h"

namespace platform {

namespace {

// What the user can do instead: nothing of the set is lost.
constexpr const char* kNothingChanged = "; nothing was changed, and Save As can write the set elsewhere";

FileProblem Changed(const std::string& named, const std::string& what) {
    return {FileProblem::Kind::Failed, named, what + kNothingChanged};
}

// "A file of bob's", "A symbolic link of alice's": what stands at `place`
// and whose it is, whoever's it is.
std::string Whose(const Place& place, const struct stat& st) {
    std::string kind = traces::OddFileAt(place);
    if (kind.empty()) kind = "a file";
    kind.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(kind.front())));
    return kind + " of " + traces::UserName(st.st_uid) + "'s";
}

}  // namespace

Which WhichIs(const struct stat& st) { return {traces::IdentityOf(st), st.st_uid, st.st_mode & S_IFMT}; }

FileAtName FileAt(const Place& place) {
    FileAtName at = NoFileAt(place);
    struct stat st {};
    if (Files().StatusAt(place.At(), place.name, st) == 0) at.file = WhichIs(st);
    return at;
}

FileAtName NoFileAt(const Place& place) {
    struct stat folder {};
    return {place.folder && place.folder->Status(folder) ? WhichIs(folder) : Which{}, place.name, std::nullopt};
}

std::vector<FileAtName> FilesAt(std::span<const Place> places) {
    std::vector<FileAtName> files;
    for (const Place& place : places) files.push_back(FileAt(place));
    return files;
}

std::optional<FileProblem> ChangedSinceOpened(const Place& place, const std::string& named, const FileAtName& opened,
                                              const struct stat* there) {
    struct stat folder {};
    if (!place.folder || !place.folder->Status(folder)) return ProblemOf(named, EIO);
    if (WhichIs(folder) != opened.folder)
        return Changed(named, "This file stands in another folder than the one the set was opened from (" +
                                  place.folder->path() + ", a folder of " + traces::UserName(folder.st_uid) +
                                  "'s, has taken that folder's name since)");
    // A name decided apart from case may be another now: what the set's
    // opening found at the name decided now is what counts.
    const std::optional<Which> expected = place.name == opened.name ? opened.file : std::nullopt;
    if (there && (!expected || WhichIs(*there) != *expected))
        return Changed(named, Whose(place, *there) +
                                  " has taken this name since the set was opened, and the set is not saved over it");
    if (!there && opened.file) return Changed(named, "This file was removed since the set was opened");
    return std::nullopt;
}

}  // namespace platform
