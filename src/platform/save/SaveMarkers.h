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
// A marker found on disk is untrusted input: it leads to a journal only
// where a regular file stands at the name and names a journal that names
// the marker's file (or one of its own folder that cannot be read); any
// other is no marker of a save of the file. A journal is found only through
// the markers that lead to it: one that no marker of a set leads to
// concerns no file of that set. Only a marker of the user's own is ever
// removed or replaced, and then only where nobody holds it and the journal
// it names is gone.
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

// What a marker holds: the journal (its name as written) and the file it
// stands for, both named from the marker's folder.
std::vector<uint8_t> EncodeMarker(const std::string& journal, const std::string& target);
// What a marker at `marker` holds (this version's or an earlier one's): the
// journal it names (absolute, its uncommitted name) and its file; nothing
// when the bytes are no marker, name anything but a journal by a path from
// the marker's folder, or a file whose marker has another name.
struct MarkerRecord {
    std::string journal, target;
};
std::optional<MarkerRecord> DecodeMarker(std::span<const uint8_t> bytes, const std::string& marker);

// What stands at a file's marker.
struct MarkerLook {
    enum class State {
        None,        // no save of the file stands (no marker, or none that leads to a journal)
        Running,     // a save under way holds it
        Left,        // a save that is gone left it: `journal` is its journal, read
        Unreadable,  // it cannot be looked into (a disk error): `problem` says why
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
// read a file of mode `mode` and group `group` where this process may give
// it, open and locked in `fd`; waits until `deadline` while another
// save holds it. A marker is made at its name and given its permissions
// before a byte goes in. One of the user's own that leads to no journal (an
// empty or half-written one too) is replaced. Whatever else stands in the way (a save
// of the file cut short, another user's file, anything but a file, a file
// this user may not read) is named in the refusal at once; nothing when
// placed.
std::optional<FileProblem> PlaceMarker(const Place& target, const Place& journal, mode_t mode,
                                       std::optional<gid_t> group, int& fd,
                                       std::chrono::steady_clock::time_point deadline, const std::string& forPath,
                                       Folders& folders);

// Removes `target`'s marker when it is the user's own, names `journal`
// (under either of its names) and its file, and nobody holds it; leaves any
// other.
void RemoveMarker(const Place& target, const Place& journal);
// Removes the marker at `marker` when nobody holds it, it is the user's own
// and it leads to no journal: a save that died before it wrote its journal
// changed nothing, and one whose journal is gone is done. Whether it was
// removed.
bool RemoveIfStale(const Place& marker, Folders& folders, JournalReads* reads = nullptr);

// The journal `journal` names now, read (under its own name, else an
// earlier version's committed one), or nothing when it is gone.
std::optional<JournalFile> JournalNow(const Place& journal, JournalReads* reads = nullptr);

// What stands at `place` when it is in a save's way, as a message names it:
// "A symbolic link of bob's", "A folder", "A file".
std::string WhatStandsAt(const Place& place);

}  // namespace platform::traces
