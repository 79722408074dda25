#pragma once
// A save's markers: one beside each file a save of a set replaces, from
// before the save changes the first file of the set until after it removed
// its journal, naming the save's journal and locked by the save while it
// runs. Their names follow from their files' (platform/save/SaveTraces.h,
// MarkerOf), so a process that cannot list a folder, or hold it, still finds
// a save of its files under way or cut short. The marker is also what keeps
// two saves of one file apart where a folder cannot be held. For the file
// layer's own use.
//
// A marker found on disk is untrusted input: it counts only where a regular
// file stands at the name that nobody but its owner may have written (or,
// where the file system shows a file made for its owner only as anyone's,
// that has no other name: TraceFile::Written) and names a journal that
// names the marker's file (or one of its own folder that cannot be read).
// Any other is no marker of a save of the file. A journal is found only
// through the markers that lead to it: one that no marker of a set leads to
// concerns no file of that set.
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <sys/types.h>

#include "platform/SafeFile.h"
#include "platform/save/Ownership.h"
#include "platform/save/SaveJournal.h"

namespace platform::traces {

// What a marker holds: the journal (its name as written, uncommitted) and
// the file it stands for, both named from the marker's folder.
std::vector<uint8_t> EncodeMarker(const std::string& journal, const std::string& target);
// What a marker at `marker` holds: the journal it names (absolute, its
// uncommitted name) and its file; nothing when the bytes are no marker, name
// anything but a journal by a path from the marker's folder, or a file whose
// marker has another name.
struct MarkerRecord {
    std::string journal, target;
};
std::optional<MarkerRecord> DecodeMarker(std::span<const uint8_t> bytes, const std::string& marker);

// What stands at a file's marker.
struct MarkerLook {
    enum class State {
        None,        // no save of the file stands (no marker, or none that counts)
        Running,     // a save under way holds it
        Left,        // a save that is gone left it: `journal` is its journal, read
        Unreadable,  // it cannot be looked into: `problem` says why
    };
    State state = State::None;
    std::string target;  // the file it stands for
    std::optional<JournalFile> journal;
    std::optional<FileProblem> problem;
};
// A journal in another folder is reached through `folders`; `reads`, when
// given, holds the journals read already.
MarkerLook LookAtMarker(const Place& target, Folders& folders, JournalReads* reads = nullptr);

// Puts `target`'s marker in place, naming `journal`, readable by whoever may
// read a file of mode `mode` and owned as `owner` where this process may
// give it (or else letting in whom `letIn` names), open and locked in `fd`; waits until `deadline` while another
// save holds it. A marker is whole, with its owner and permissions, before
// it stands at its name. One left by a save that is gone and that leads to
// no journal is replaced: this user's, or another user's where the folder
// is not a shared one. Whatever else stands in the way (a save of the file
// cut short, another user's marker, anything but a file, a file this user
// may not read) is named in the refusal at once; nothing when placed.
std::optional<FileProblem> PlaceMarker(const Place& target, const Place& journal, mode_t mode,
                                       const std::optional<Owner>& owner, const std::optional<Person>& letIn, int& fd,
                                       std::chrono::steady_clock::time_point deadline, const std::string& forPath,
                                       Folders& folders);

// Whether `target`'s marker counts and names `journal` (under either of its
// names) and its file: the save the journal records had the file among its
// set.
bool LeadsTo(const Place& target, const Place& journal);
// Removes `target`'s marker when it names `journal` (under either of its
// names) and its file, nobody else may have written it and nobody holds
// it; leaves any other.
void RemoveMarker(const Place& target, const Place& journal);
// Removes the marker at `marker` when nobody holds it, this user's program
// left it (a file of his nobody else may have written), and it leads to no
// journal: a save that died before it wrote its journal changed nothing,
// and one whose journal is gone is done. Whether it was removed.
bool RemoveIfStale(const Place& marker, Folders& folders);

// The name the journal `journal` stands under now (uncommitted or
// committed), or nothing when it is gone. Where a file stands under both,
// the one of this user's counts; of two alike, the uncommitted one.
std::optional<Place> JournalNow(const Place& journal);

// What stands at `place` when it is in a save's way, as a message names it:
// "A symbolic link of bob's", "A folder", "A file".
std::string WhatStandsAt(const Place& place);

}  // namespace platform::traces
