/*
 * Records what stands at a name of a set and later checks a fresh record against it, so that a set
 * changed since it was opened is not saved over. For the folder it keeps the owner, group,
 * permission bits and access lists. For the file it keeps the status, access list, leading bytes
 * and, when asked, a fingerprint of all its bytes. FileAt, ReadRecorded and WrittenAt each start
 * from NoFileAt and FolderAt before filling in the file's part. ChangedSinceOpened compares an
 * opened record with a current one and returns a Failed problem, which always ends with
 * kNothingChanged.
 */
#include "platform/save/OpenedFiles.h"

#include <algorithm>
#include <cerrno>

#include "platform/save/Ownership.h"
#include "platform/save/SaveMarkers.h"

namespace platform {

namespace {

// What the user can do instead: nothing of the set is lost.
constexpr const char* kNothingChanged =
    ", and the set is not saved over it; nothing was changed, and Save As can write the set elsewhere";

FileProblem Changed(const std::string& named, const std::string& what) {
    return {FileProblem::Kind::Failed, named, what + kNothingChanged};
}

// A null folder, or one whose status cannot be read, gives a record with `known` unset.
// ChangedSinceOpened then skips the folder check.
FolderAtName FolderAt(const Folder& folder) {
    FolderAtName at;
    struct stat st {};
    if (!folder || !folder->Status(st)) return at;
    // Only permission and special bits are kept: mode 040755 becomes 0755. A list that cannot be
    // read is stored as empty.
    at = {true, st.st_uid, st.st_gid, st.st_mode & 07777, {}, {}};
    FileSystem& fs = Files();
    if (fs.AccessList(folder->fd(), at.list) != 0) at.list.clear();
    if (fs.DefaultAccessList(folder->fd(), at.defaults) != 0) at.defaults.clear();
    return at;
}

// Its status and access control list, of the file open in `fd`.
void Record(FileAtName& at, int fd) {
    // A failed status is zeroed, so S_ISREG is false for it later.
    if (Files().Status(fd, at.st) != 0) at.st = {};
    if (Files().AccessList(fd, at.list) != 0) at.list.clear();
}

std::string NowWhose(const struct stat& now, const struct stat& opened) {
    // Text is given only when the owner changed; otherwise the string is empty.
    return now.st_uid != opened.st_uid ? " (it is now " + traces::UserName(now.st_uid) + "'s)" : "";
}

}  // namespace

// `head` caps how many leading bytes are kept. `whole` also fingerprints every byte.
FileAtName FileAt(const Place& place, uint64_t head, bool whole) {
    FileAtName at = NoFileAt(place);
    at.folder = FolderAt(place.folder);
    traces::TraceFile file = traces::OpenTrace(place);
    if (file.fd < 0) {
        // Whatever else stands there is looked at, never opened.
        const int looked = traces::LookAt(place, &at.st);
        // A name that holds nothing (ENOENT) keeps the state NoFileAt gave it. Any other error
        // marks the name Unknown and keeps the errno.
        if (looked != ENOENT) at.stood = FileAtName::Stood::Unknown, at.error = looked;
        return at;
    }
    Record(at, file.fd);
    traces::Fingerprint all = traces::FingerprintOfBytes({});
    // With head 0 and whole unset, nothing is read. Example with head 10: a 6-byte block keeps 6
    // bytes and the read goes on; an 8-byte block then keeps 4 and the read stops, unless `whole`
    // is set.
    const int error = head == 0 && !whole ? 0 : traces::ReadOpenBlocks(file.fd, [&](std::span<const uint8_t> block) {
        const auto more = std::min<uint64_t>(block.size(), head - at.head.size());
        at.head.insert(at.head.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(more));
        if (whole) traces::AddToFingerprint(all, block);
        return whole || at.head.size() < head;
    });
    at.stood = error ? FileAtName::Stood::Unknown : FileAtName::Stood::File;
    // The fingerprint is stored only when the whole read succeeded.
    if (whole && !error) at.whole = all;
    file.Close();
    return at;
}

FileBytes ReadRecorded(const Place& place, std::size_t limit, FileAtName& at) {
    at = NoFileAt(place);
    at.folder = FolderAt(place.folder);
    // The callback runs with the file open, so its status and list describe the very file read.
    FileBytes read = ReadFileHead(place, limit, [&](int fd) {
        Record(at, fd);
        at.stood = FileAtName::Stood::File;
    });
    if (read.ok()) {
        at.head = read.bytes;
    } else if (read.problem->kind != FileProblem::Kind::Missing) {
        at.stood = FileAtName::Stood::Unknown;
        // If the open showed no regular file, the name's own status is taken instead, without
        // opening it.
        if (!S_ISREG(at.st.st_mode)) Files().StatusAt(place.At(), place.name, at.st);
    }
    return read;
}

FileAtName WrittenAt(const Place& place, int fd, std::vector<uint8_t> written) {
    FileAtName at = NoFileAt(place);
    at.folder = FolderAt(place.folder);
    Record(at, fd);
    at.head = std::move(written);
    struct stat there {};
    // The name counts as holding this file only if `fd` is valid and the name's device and inode
    // still match those of `fd`.
    const bool put = fd >= 0 && Files().StatusAt(place.At(), place.name, there) == 0 &&
                     traces::IdentityOf(there) == traces::IdentityOf(at.st);
    at.stood = put ? FileAtName::Stood::File : FileAtName::Stood::Unknown;
    return at;
}

FileAtName NoFileAt(const Place& place) {
    FileAtName none;
    none.name = place.name;
    return none;
}

std::optional<FileProblem> ChangedSinceOpened(const Place& place, const std::string& named, const FileAtName& opened,
                                              const FileAtName& now) {
    using Stood = FileAtName::Stood;
    // A folder another user swapped in, or one whose permissions changed,
    // would give a file new to the set what it lets.
    if (opened.folder.known && now.folder.known && opened.folder != now.folder) {
        const bool handed = now.folder.owner != opened.folder.owner;
        return Changed(place.folder->path(),
                       handed ? "This folder's owner has changed since the set was opened (it is now " +
                                    traces::UserName(now.folder.owner) + "'s)"
                              : "This folder's permissions have changed since the set was opened");
    }
    // A name decided apart from case may be another now: what the set's
    // opening found at the name decided now is what counts.
    const Stood expected = place.name == opened.name ? opened.stood : Stood::Nothing;
    // The expected state comes from the opened record only when the name is spelled the same.
    // Nothing expected and nothing found means no change.
    if (expected == Stood::Nothing && now.stood == Stood::Nothing) return std::nullopt;
    // The file checks run in order: readable now, then size and leading bytes, then owner, then
    // group, mode and access list. Only the first difference found is reported.
    if (expected == Stood::File && S_ISREG(now.st.st_mode)) {
        const std::string whose = NowWhose(now.st, opened.st);
        // A file that cannot be read now may still hold what the load read.
        if (now.stood != Stood::File)
            return Changed(named, "This file cannot be read now to tell whether it has changed since the set was "
                                  "opened" + whose);
        if (now.st.st_size != opened.st.st_size || now.head != opened.head)
            return Changed(named, "This file has changed since the set was opened" + whose);
        if (!whose.empty()) return Changed(named, "This file's owner has changed since the set was opened" + whose);
        if (now.st.st_gid != opened.st.st_gid || now.st.st_mode != opened.st.st_mode || now.list != opened.list)
            return Changed(named, "This file's permissions have changed since the set was opened");
        return std::nullopt;
    }
    // Anything else standing at the name is described by WhatStandsAt. The wording depends on
    // whether the name held nothing when the set was opened.
    if (now.stood == Stood::Nothing) return Changed(named, "This file was removed since the set was opened");
    return Changed(named, traces::WhatStandsAt(place) +
                              (expected == Stood::Nothing ? " was put at this name" : " has taken this name") +
                              " since the set was opened");
}

}  // namespace platform
