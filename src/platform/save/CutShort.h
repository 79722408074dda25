#pragma once
// What the program tells a user who meets a save cut short, in his words:
// which files it replaced, when and by which program, what his record of it
// says stands (where he has one), and what the answers to the question that
// follows do. For the file layer's own use.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/FileProblem.h"
#include "platform/save/SaveWriter.h"

namespace platform::traces {

// "a.fre, a.ted and a.dat": the files of a set, as a message names them;
// past a few, how many more.
std::string SetNames(std::span<const std::string> files);
// "a, b and c".
std::string Joined(const std::vector<std::string>& names);

// " on 2026-12-13 at 09:41, by this program on this machine": when a save
// was made (`when`, a file's time of change) and by which program, as far
// as that is known; `earlier` where an earlier version of this program
// made it.
std::string WhenAndWho(const struct timespec& when, const std::optional<Writer>& writer, bool earlier);

// Why a save of `set` could not be finished now (`why`), said of `path`.
FileProblem Unfinished(const std::string& path, const std::string& set, const std::string& why);

// Why a save of `set` a marker or record says `writer` made is not finished
// now, where the file system keeps no locks, said of `path`: it runs on this
// machine, or it may still run on another (or in a program that is not
// known), which only that machine can tell.
FileProblem MayBeUnderWay(const std::string& path, const std::string& set, const std::optional<Writer>& writer);

// What a load tells where a save of `set` (`files`, said of `path`) was cut
// short and nothing the user has finishes it: a CutShort problem, which asks
// whether to open the set as it stands. `whose` is the user whose save it
// was, where he is not the one the program acts for (a file of a stick
// names nobody); `unread` why his state folder, or a record in it, could
// not be read, where that is so.
struct CutShortSave {
    std::vector<std::string> files;
    struct timespec when {};
    std::optional<Writer> writer;
    bool earlier = false;
    std::optional<std::string> whose;
    std::optional<FileProblem> unread;
};
FileProblem NoRecordOf(const std::string& path, const CutShortSave& save);
// The same where the user's record of the save cannot finish it: `stands`
// says what stands (platform/save/CarryOut.h, WhatStands), `stopped` where
// it stopped and why, where that is not an old file missing ("" then), and
// `changed` whether the load changed a name of the set before it stopped.
FileProblem RecordCannotFinish(const std::string& path, const CutShortSave& save, const std::string& stands,
                               const std::string& stopped, bool changed);

// The question that follows either, with its title.
extern const char* const kOpenAsItStands;
extern const char* const kOpenAsItStandsTitle;

// The one line a load says where another user's marker stands beside a file
// of the set that is the user's own (`file`), which only his own saves
// change: the set was read as it stands.
FileProblem LeftAloneBeside(const std::string& path, const std::string& file, const std::string& markerOwner);

}  // namespace platform::traces
