#pragma once
// Carrying out the user's record of a save (platform/save/SaveRecord.h):
// by the save itself once it fails or has committed, or by a later load or
// save once the save was cut short. For the file layer's own use.
//
// The record alone decides, and it acts only on the files its own save made
// or kept: a file counts only at the name the record gave it, as the very
// file the record names (its device and inode), and while it is still the
// user's own. A copy, another name linked to such a file, a file put back,
// another user's file: never, whatever it holds. Where the folder's files
// are known by name (a stick that numbers them anew at every mount,
// KnownByName), the file at the recorded name that holds the recorded bytes
// counts instead. A file at a name of the set that is neither the old file
// nor the new one came from a later save, or from no save, and stays.
//
// Every step is safe to repeat: each file's state is read off the disk, so
// a run cut short at any of its own steps is finished by the next. The
// temporary files go first, the backups once every file is whole, the
// markers last.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/SafeFile.h"
#include "platform/save/SaveRecord.h"

namespace platform::traces {

// Syncs the folders of the record's files, so that what was renamed there
// is on the disk; why not, said of the folder.
std::optional<FileProblem> SyncFolders(std::span<const RecordedFile> files);
// Whether anything the record's save made or kept beside its files still
// stands there: a temporary file, a backup or a marker of its own.
bool ItsFilesStand(std::span<const RecordedFile> files, const Writer& writer);

// Puts every old file back (its backup renamed over the new file), removes
// each new file the save made where there was none, then what the save made
// beside the files. Changes nothing where a name of the set cannot be looked
// into, or an old file is to be put back and its backup is not there as the
// record names it (a Missing problem, said of the file); else why it
// stopped, said of the file it stopped at. `changed` is set once a name of
// the set changed.
std::optional<FileProblem> RollBack(std::span<const RecordedFile> files, const Writer& writer, bool& changed);
// Finishes a save that went in: where a name holds the old file, or none,
// the save's temporary file, standing at its name holding the new contents,
// goes in; then what the save made beside the files goes. Changes nothing
// where a name cannot be so finished, and says why.
std::optional<FileProblem> RollForward(std::span<const RecordedFile> files, const Writer& writer, bool& changed);
// Removes what the save made beside its files, where it changed none of
// them, or its own process saw every new file in place and on the disk.
std::optional<FileProblem> RemoveMade(std::span<const RecordedFile> files, const Writer& writer);
// Whether a load may read the set though the record cannot be carried out
// now: before the commit, it stands as before that save (a file that holds
// neither stays in either case); after it, no name holds its old file.
bool LeftWhole(std::span<const RecordedFile> files, bool committed);
// "a.fre holds that save's new contents, and its old contents are missing;
// a.dat holds its old contents": what stands at each name of the set, as
// the record tells it.
std::string WhatStands(std::span<const RecordedFile> files);

}  // namespace platform::traces
