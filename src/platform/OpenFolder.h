#pragma once
// Folders reached once and held open, so that every step of a load, a save
// or a recovery is taken relative to the folder that was checked
// (platform/FileSystem.h names every file by an open folder and a name).
//
// The walk to a folder looks at every name on the path. A symbolic link,
// whether it stands for the file itself or for any folder on its path, is
// followed only when it belongs to the user this program runs as, to the
// user it acts for under sudo (platform/ActingUser.h) or to the superuser:
// anyone else's could point at any file of the user's (another user who may
// rename names in a folder of the path could swap a folder of it for a link
// to the user's private folder). Anything else stops the walk with a
// problem that names the link and its owner and, under sudo, says that the
// program runs as the superuser. Even such a link is followed only where
// nobody else may rename it (platform/Renamers.h): one who may could put
// the user's link to his archive at the name of the set he works on.
// Elsewhere the walk stops with a problem that names the link and who else
// may rename it.
#include <map>
#include <memory>
#include <string>
#include <variant>

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/FileProblem.h"

namespace platform {

// A folder open for the system's calls relative to it (not for listing: it
// is opened only to be walked through, which a folder that may be entered
// but not read allows), and the path it was reached by: absolute, without
// links, "." or "..".
class OpenFolder {
public:
    OpenFolder(int fd, std::string path);
    ~OpenFolder();
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // The folder's status now (its owner, its mode), read off the open
    // folder; false when it cannot be had.
    bool Status(struct stat& st) const;

private:
    int fd_;
    std::string path_;
};
using Folder = std::shared_ptr<const OpenFolder>;

// A name in an open folder: where a file is, or is to be.
struct Place {
    Folder folder;
    std::string name;

    // The folder's path and the name: how records and messages name it.
    std::string Path() const;
    int At() const;  // the folder's descriptor
    // Another name in the same folder.
    Place Beside(std::string other) const { return {folder, std::move(other)}; }
};

// The folder `path` names (absolute, or from the working folder), reached by
// the walk; or why not.
std::variant<Folder, FileProblem> ReachFolder(const std::string& path);
// The file `path` names: its folder reached by the walk, and its own name
// followed where it is a symbolic link the rule lets the walk follow (a
// link whose target does not exist leads to that target's place). A name
// that holds nothing yet is the place of a new file.
std::variant<Place, FileProblem> ReachFile(const std::string& path);

// The folders one load, save or recovery has reached, by the path each was
// reached by: a folder is walked to once, and every later step in it uses
// the folder then reached, whatever happens to the names on its path.
class Folders {
public:
    std::variant<Folder, FileProblem> Get(const std::string& path);
    // The file `path` names, reached through the folders held.
    std::variant<Place, FileProblem> File(const std::string& path);
    // The file `name` names in `folder` (a folder reached before, which is
    // held from now on), walked to from there: a name decided in a folder
    // is reached in that folder, whatever stands on its path by now. A link
    // there is followed as the walk follows one.
    std::variant<Place, FileProblem> FileIn(const Folder& folder, const std::string& name);
    // The folder reached by `path` already; nothing when none was.
    Folder Find(const std::string& path) const;
    void Keep(const Folder& folder);

private:
    std::map<std::string, Folder> reached_;
};

}  // namespace platform
