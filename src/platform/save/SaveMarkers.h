#pragma once
// A save's markers: one beside each file a save of a set replaces, from
// before the save changes the first file of the set until it has removed
// what it kept beside them, locked by the save while it runs. A marker says
// only whose save of its file is under way (it is his file), since when
// (when it was written) and by which program: what a reader tells the user
// who finds a save of the set cut short without his record of it (another
// user, or the user himself once his state folder is lost), and what tells
// a dead save from a running one where the file system keeps no locks. Its
// name follows from its file's (platform/save/SaveTraces.h, MarkerOf), so a
// process that cannot list a folder, or hold it, still finds a save of its
// files under way or cut short. The marker is also what keeps two saves of
// one file apart where a folder cannot be held. For the file layer's own
// use.
//
// A marker is made empty and held, then written once the user's record of
// the save names it (platform/save/SaveRecord.h) and the old files are
// kept, just before the first file of the set changes: an empty one is a
// save's that died before it changed any file, and says nothing. Nothing in a
// marker instructs: it moves no file, and a marker found on disk is
// untrusted input, read only for what it tells.
//
// An earlier version's marker named a journal beside the set; it tells of a
// save cut short only where that journal stands and names the marker's
// file, and then says when and by which program, as far as the journal
// does. Nothing else of that journal is read.
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/OpenFolder.h"
#include "platform/SafeFile.h"
#include "platform/save/SaveTraces.h"
#include "platform/save/SaveWriter.h"

namespace platform::traces {

// What a marker holds: the name of its file and the program that saves it.
std::vector<uint8_t> EncodeMarker(const std::string& target, const Writer& writer);
// The program a marker at `marker` names, where it is a marker of this
// version for the file `target` (absolute); nothing otherwise.
std::optional<Writer> DecodeMarker(std::span<const uint8_t> bytes, const std::string& target);

// What stands at a file's marker.
struct MarkerLook {
    enum class State {
        None,        // no save of the file stands (no marker, an empty one, or one that tells of none)
        Running,     // a save under way holds it
        Left,        // a save that is gone left it
        Unsure,      // no locks here, and the program it names may still run: `problem` says so
        Unreadable,  // it cannot be looked into (a disk error): `problem` says why
    };
    State state = State::None;
    std::string target;             // the file it stands for
    Place place;                    // the marker
    struct stat st {};              // the marker's: whose, which, and since when (an earlier version's journal's)
    std::optional<Writer> writer;   // the program that saved, where it says
    bool earlier = false;           // an earlier version of this program left it
    std::optional<FileProblem> problem;
};
// A journal an earlier version's marker names in another folder is reached
// through `folders`.
MarkerLook LookAtMarker(const Place& target, Folders& folders);

// Makes `target`'s marker, empty, readable by whoever may read a file of
// mode `mode` and group `group` where this process may give it, open and
// locked in `fd`; waits until `deadline` while another save holds it. The
// user's own marker that no save holds (an earlier version's, or one his
// record of its save was lost for) is replaced. Whatever else stands in the
// way (another user's file, anything but a file, a file this user may not
// read) is named in the refusal at once; nothing when placed.
std::optional<FileProblem> PlaceMarker(const Place& target, mode_t mode, std::optional<gid_t> group, int& fd,
                                       std::chrono::steady_clock::time_point deadline, const std::string& forPath);
// Writes into the marker placed for `target` (open in `fd`) what it says,
// and syncs it: 0, or the system's error.
int FillMarker(int fd, const Place& target, const Writer& writer);

// What stands at `place` when it is in a save's way, as a message names it:
// "A symbolic link of bob's", "A folder", "A file".
std::string WhatStandsAt(const Place& place);

}  // namespace platform::traces
