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
// was said already in this run: a file that keeps failing (the batch editor
// writes its flags at every click) is said once.
bool SettingsStored(std::string_view what, const std::string& path,
                    const std::optional<platform::FileProblem>& problem);

// Forgets which files were said, for the program's state reset.
void ResetNotStoredFiles();
