#pragma once
// Files that come from a file system which ignores the case of names (a set
// saved on Windows, or copied from a FAT stick) keep whatever case they got
// there: a name made from another file's name ("CLUB.fre" from "CLUB.DAT")
// then meets "CLUB.FRE", which such a system would have taken for it. These
// look at a folder the way that system does. Only ASCII letters count, as
// every such system folds them alike and the others differently. All calls go
// through platform::Files().
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/OpenFolder.h"
#include "platform/SafeFile.h"

namespace platform {

// What a system that ignores case finds for `name` among the `names` of its
// folder: `name` itself when it is one of them or none differs from it only
// in the case of ASCII letters, else the one that does. When two or more do,
// none of them is taken: `clashes` holds them all, sorted.
struct CaseMatch {
    std::string name;
    std::vector<std::string> clashes;
};
CaseMatch MatchIgnoringCase(std::string_view name, std::span<const std::string> names);

// `name` as `folder` holds it. A folder that ignores case finds a file at
// any spelling of its name, and a file put in place under the spelling asked
// keeps that one: where a look at the name with the case of its ASCII
// letters changed finds anything, the folder is listed, and where the
// listing lacks `name` but holds one other spelling of it, that is the
// spelling held. What the look finds is not compared with the file: a stick
// mounted through a driver in user space numbers each spelling apart.
// `name` itself where nothing stands at it, or at its other spelling (a
// folder that heeds case is not listed then), or the folder cannot be
// listed.
std::string NameAsHeld(const Folder& folder, const std::string& name);

// The name `name` stands for in `folder`: as the folder holds it when
// anything stands at it (NameAsHeld), else the one file of the folder whose
// name differs from it only in case (`name` when none does): looked for in
// the folder itself, so that the name found is one of the folder a load or
// save holds. Nothing, with `problem` naming them, when two or more do. A
// folder that cannot be listed, or a name that cannot be looked at, leaves
// `name`: its open says what is wrong.
std::optional<std::string> NameIgnoringCase(const Folder& folder, const std::string& name, FileProblem& problem);

}  // namespace platform
