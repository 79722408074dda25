#pragma once
// What the user is told when one of the program's own settings files beside
// it (language/mysetup.ini, BatchFun.ini, Setting.ini) cannot be written: a
// run of the program as another user may have taken them, and without a
// word he would never learn why his choices are not kept.
#include <optional>
#include <string>
#include <string_view>

#include "platform/SafeFile.h"

// "<what> could not be stored in <path>.\n<why>": the system's reason, or the
// whole problem where it concerns another file than `path` (something in the
// way of the write).
std::string NotStoredText(std::string_view what, const std::string& path, const platform::FileProblem& problem);

// Whether the write of `path` that gave `problem` worked. Where it failed,
// NotStoredText is said in a message box, unless a failed write of `path`
// was said already in this run (a file that keeps failing, as the batch
// editor's flags written at every click, is said once), or the user was told
// already that its folder may not be written and it still may not: the
// folder is said once a run, by whichever file meets it first, for every
// file in it. `what` names, in words the user knows, what the file keeps
// ("The port choice").
bool SettingsStored(std::string_view what, const std::string& path,
                    const std::optional<platform::FileProblem>& problem);

// Start-up writes each settings file, so a program folder the user may not
// write would give him a box per file, before its window is even up. From
// GatherNotStored() until SayGatheredNotStored() a failed write is kept
// instead of said (and counts as said), and SayGatheredNotStored() says all
// of them in one message: the folder that may not be written and what will
// therefore not be kept, then each file that failed for a reason of its own.
void GatherNotStored();
void SayGatheredNotStored();
// A settings file start-up finds and does not write (an earlier run made
// it): where its folder may not be written, what it keeps is named in the
// one message with the rest, and its folder with them, so that its first
// later write says nothing more. Outside GatherNotStored() ..
// SayGatheredNotStored(), nothing.
void GatherUnwritten(std::string_view what, const std::string& path);

// Forgets which files were said and what was gathered, for the program's
// state reset.
void ResetNotStoredFiles();
