#include "platform/save/OpenedFiles.h"

#include <cerrno>

#include "platform/save/Ownership.h"
#include "platform/save/SaveMarkers.h"

namespace platform {

namespace {

// A load reads, and a save writes over, no more than a set's records; past
// them a save keeps what a file holds, so a change there loses nothing.
constexpr uint64_t kHeadRead = 256 * 1024;

// What the user can do instead: nothing of the set is lost.
constexpr const char* kNothingChanged =
    ", and the set is not saved over it; nothing was changed, and Save As can write the set elsewhere";

FileProblem Changed(const std::string& named, const std::string& what) {
    return {FileProblem::Kind::Failed, named, what + kNothingChanged};
}

bool SameFile(const FileAtName& a, const FileAtName& b) {
    return a.st.st_uid == b.st.st_uid && a.st.st_gid == b.st.st_gid && a.st.st_mode == b.st.st_mode &&
           a.st.st_size == b.st.st_size && a.list == b.list && a.head == b.head;
}

}  // namespace

FileAtName FileAt(const Place& place) {
    FileAtName at = NoFileAt(place);
    traces::TraceFile file = traces::OpenTrace(place);
    if (file.fd < 0) {
        // Whatever else stands there is looked at, never opened.
        if (Files().StatusAt(place.At(), place.name, at.st) == 0) at.stood = FileAtName::Stood::Unknown;
        return at;
    }
    at.st = file.st;
    if (Files().AccessList(file.fd, at.list) != 0) at.list.clear();
    const auto head = traces::FingerprintOfHead(file.fd, kHeadRead);
    at.stood = head ? FileAtName::Stood::File : FileAtName::Stood::Unknown;
    if (head) at.head = *head;
    file.Close();
    return at;
}

FileAtName NoFileAt(const Place& place) {
    FileAtName none;
    none.name = place.name;
    return none;
}

std::vector<FileAtName> FilesAt(std::span<const Place> places) {
    std::vector<FileAtName> files;
    for (const Place& place : places) files.push_back(FileAt(place));
    return files;
}

std::optional<FileProblem> ChangedSinceOpened(const Place& place, const std::string& named, const FileAtName& opened,
                                              const FileAtName& now) {
    using Stood = FileAtName::Stood;
    // A name decided apart from case may be another now: what the set's
    // opening found at the name decided now is what counts.
    const Stood expected = place.name == opened.name ? opened.stood : Stood::Nothing;
    if (expected == Stood::Nothing && now.stood == Stood::Nothing) return std::nullopt;
    if (expected == Stood::File && S_ISREG(now.st.st_mode)) {
        if (now.stood == Stood::File && SameFile(opened, now)) return std::nullopt;
        // A file that cannot be read now may still hold what the load read.
        const std::string what = now.stood == Stood::File ? "This file has changed since the set was opened"
                                                          : "This file cannot be read now to tell whether it has "
                                                            "changed since the set was opened";
        const bool handed = now.st.st_uid != opened.st.st_uid;
        return Changed(named, what + (handed ? " (it is now " + traces::UserName(now.st.st_uid) + "'s)" : ""));
    }
    if (now.stood == Stood::Nothing) return Changed(named, "This file was removed since the set was opened");
    return Changed(named, traces::WhatStandsAt(place) +
                              (expected == Stood::Nothing ? " was put at this name" : " has taken this name") +
                              " since the set was opened");
}

}  // namespace platform
