#include "platform/OpenFolder.h"

#include <cerrno>
#include <deque>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "platform/ActingUser.h"
#include "platform/FileSystem.h"
#include "platform/Renamers.h"
#include "platform/save/Ownership.h"

namespace platform {

OpenFolder::OpenFolder(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

OpenFolder::~OpenFolder() {
    if (fd_ >= 0) Files().Close(fd_);
}

bool OpenFolder::Status(struct stat& st) const { return Files().Status(fd_, st) == 0; }

std::string Place::Path() const {
    const std::string& folderPath = folder ? folder->path() : std::string(".");
    if (name.empty()) return folderPath;
    return folderPath == "/" ? "/" + name : folderPath + "/" + name;
}

// A place without a folder is in no folder: every call there fails.
int Place::At() const { return folder ? folder->fd() : -1; }

namespace {

// Links followed on one walk before it is taken for a loop, as the system
// counts them.
constexpr int kMaxLinks = 40;

// Why a walk stopped: the system's error (told of the whole path asked for,
// as the system tells it) or a link it may not follow (told of the link).
struct Stopped {
    FileProblem problem;
};

template <class T>
using Walked = std::variant<T, Stopped>;

std::deque<std::string> Names(const std::string& path) {
    std::deque<std::string> names;
    std::size_t at = 0;
    while (at <= path.size()) {
        const std::size_t slash = path.find('/', at);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > at) names.emplace_back(path.substr(at, end - at));
        if (slash == std::string::npos) break;
        at = slash + 1;
    }
    return names;
}

std::string Joined(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string ParentOf(const std::string& folder) {
    const std::size_t slash = folder.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

// The path from the working folder made absolute, as written: its links and
// ".." are the walk's to follow.
std::string Absolute(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec) return path;
    return path.empty() ? here.string() : (here / path).string();
}

class Walk {
public:
    Walk(std::string asked, Folders* cache) : asked_(std::move(asked)), cache_(cache) {}

    // The folder the names lead to from `from` (nothing: from the root).
    Walked<Folder> Through(Folder from, std::deque<std::string> names) {
        if (!from) {
            auto root = Root();
            if (auto* stopped = std::get_if<Stopped>(&root)) return std::move(*stopped);
            from = std::get<Folder>(root);
        }
        Folder at = std::move(from);
        while (!names.empty()) {
            const std::string name = std::move(names.front());
            names.pop_front();
            if (name.empty() || name == ".") continue;
            if (name == "..") {
                if (at->path() == "/") continue;
                auto up = Open(at, "..", ParentOf(at->path()));
                if (auto* stopped = std::get_if<Stopped>(&up)) return std::move(*stopped);
                at = std::get<Folder>(up);
                continue;
            }
            const std::string path = Joined(at->path(), name);
            if (auto known = Cached(path)) {
                at = known;
                continue;
            }
            FileSystem& fs = Files();
            const int fd = fs.OpenAt(at->fd(), name, O_PATH | O_NOFOLLOW, 0);
            if (fd < 0) return Failed(errno);
            struct stat st {};
            if (fs.Status(fd, st) != 0) return Closed(fd, Failed(errno));
            if (S_ISLNK(st.st_mode)) {
                std::string target;
                auto followed = Follow(*at, fd, st, path, target);
                fs.Close(fd);
                if (followed) return std::move(*followed);
                std::deque<std::string> more = Names(target);
                names.insert(names.begin(), more.begin(), more.end());
                if (target.front() == '/') {
                    auto root = Root();
                    if (auto* stopped = std::get_if<Stopped>(&root)) return std::move(*stopped);
                    at = std::get<Folder>(root);
                }
                continue;
            }
            if (!S_ISDIR(st.st_mode)) return Closed(fd, Failed(ENOTDIR));
            at = Kept(std::make_shared<const OpenFolder>(fd, path));
        }
        return at;
    }

    // The place of `name` in `folder`, its links followed.
    Walked<Place> To(Folder folder, std::string name) {
        FileSystem& fs = Files();
        for (;;) {
            if (name == "." || name == "..") return Failed(EISDIR);
            struct stat st {};
            // Whatever else stands there, or nothing, is the place: the
            // open that follows tells what it is.
            if (fs.StatusAt(folder->fd(), name, st) != 0 || !S_ISLNK(st.st_mode)) return Place{folder, name};
            const std::string path = Joined(folder->path(), name);
            const int fd = fs.OpenAt(folder->fd(), name, O_PATH | O_NOFOLLOW, 0);
            if (fd < 0) return Failed(errno);
            if (fs.Status(fd, st) != 0) return Closed(fd, Failed(errno));
            // Replaced by something else since it was looked at: looked at again.
            if (!S_ISLNK(st.st_mode)) {
                fs.Close(fd);
                continue;
            }
            std::string target;
            auto followed = Follow(*folder, fd, st, path, target);
            fs.Close(fd);
            if (followed) return std::move(*followed);
            std::deque<std::string> names = Names(target);
            if (names.empty()) return Failed(EISDIR);
            name = names.back();
            names.pop_back();
            auto reached = Through(target.front() == '/' ? nullptr : folder, std::move(names));
            if (auto* stopped = std::get_if<Stopped>(&reached)) return std::move(*stopped);
            folder = std::get<Folder>(reached);
        }
    }

private:
    Walked<Folder> Root() {
        if (auto known = Cached("/")) return known;
        const int fd = Files().OpenAt(AT_FDCWD, "/", O_PATH | O_DIRECTORY, 0);
        if (fd < 0) return Failed(errno);
        return Kept(std::make_shared<const OpenFolder>(fd, "/"));
    }

    Walked<Folder> Open(const Folder& at, const std::string& name, const std::string& path) {
        if (auto known = Cached(path)) return known;
        const int fd = Files().OpenAt(at->fd(), name, O_PATH | O_DIRECTORY | O_NOFOLLOW, 0);
        if (fd < 0) return Failed(errno);
        return Kept(std::make_shared<const OpenFolder>(fd, path));
    }

    // Reads the link open in `fd`, which stands in `in`, into `target` where
    // the rule lets it be followed; else why not.
    std::optional<Stopped> Follow(const OpenFolder& in, int fd, const struct stat& st, const std::string& path,
                                  std::string& target) {
        if (++links_ > kMaxLinks) return Failed(ELOOP);
        // Under sudo the user's own links are his, whom the program acts
        // for: he could follow them as the superuser anyway.
        if (st.st_uid != ::geteuid() && st.st_uid != 0 && st.st_uid != ActingFor().user)
            return Stopped{{FileProblem::Kind::Failed, path,
                            "This name is a symbolic link of " + traces::UserName(st.st_uid) +
                                "'s, and a link another user made is not followed" + RunsAsTheSuperuser()}};
        // His own link is no safer than its folder: whoever else may rename
        // it there could put it at the name of his set. The refusal holds
        // as much for a user who runs the program himself, so it says
        // nothing of sudo.
        struct stat folder {};
        if (!in.Status(folder)) return Failed(errno);
        if (const auto who = AnotherWhoMayRename(in.fd(), folder, st.st_uid))
            return Stopped{{FileProblem::Kind::Failed, path,
                            "This name is a symbolic link in a folder that " + *who +
                                " may write too, and a link others may rename is not followed"}};
        if (Files().ReadLink(fd, target) != 0) return Failed(errno);
        if (target.empty()) return Failed(ENOENT);
        return std::nullopt;
    }

    Folder Cached(const std::string& path) const {
        return cache_ ? cache_->Find(path) : nullptr;
    }
    Folder Kept(Folder folder) {
        if (cache_) cache_->Keep(folder);
        return folder;
    }
    Stopped Failed(int error) const { return {ProblemOf(asked_, error)}; }
    static Stopped Closed(int fd, Stopped stopped) {
        Files().Close(fd);
        return stopped;
    }

    std::string asked_;
    Folders* cache_;
    int links_ = 0;
};

template <class T>
std::variant<T, FileProblem> Told(Walked<T> walked) {
    if (auto* stopped = std::get_if<Stopped>(&walked)) return std::move(stopped->problem);
    return std::get<T>(std::move(walked));
}

// The place `names` lead to from `from` (nothing: from the root), told of
// `asked` where the walk stops.
std::variant<Place, FileProblem> FileThrough(Folder from, const std::string& names, const std::string& asked,
                                             Folders* cache) {
    std::deque<std::string> folders = Names(names);
    if (folders.empty()) return ProblemOf(asked, EISDIR);
    const std::string name = folders.back();
    folders.pop_back();
    Walk walk(asked, cache);
    auto folder = walk.Through(std::move(from), std::move(folders));
    if (auto* stopped = std::get_if<Stopped>(&folder)) return std::move(stopped->problem);
    return Told(walk.To(std::get<Folder>(folder), name));
}

}  // namespace

std::variant<Folder, FileProblem> ReachFolder(const std::string& path) {
    return Told(Walk(path, nullptr).Through(nullptr, Names(Absolute(path))));
}

std::variant<Place, FileProblem> ReachFile(const std::string& path) {
    return FileThrough(nullptr, Absolute(path), path, nullptr);
}

std::variant<Folder, FileProblem> Folders::Get(const std::string& path) {
    if (Folder known = Find(path)) return known;
    auto reached = Told(Walk(path, this).Through(nullptr, Names(Absolute(path))));
    if (const Folder* folder = std::get_if<Folder>(&reached)) reached_.emplace(path, *folder);
    return reached;
}

std::variant<Place, FileProblem> Folders::File(const std::string& path) {
    return FileThrough(nullptr, Absolute(path), path, this);
}

std::variant<Place, FileProblem> Folders::FileIn(const Folder& folder, const std::string& name) {
    Keep(folder);
    const bool fromRoot = !name.empty() && name.front() == '/';
    return FileThrough(fromRoot ? nullptr : folder, name, fromRoot ? name : Joined(folder->path(), name), this);
}

Folder Folders::Find(const std::string& path) const {
    const auto known = reached_.find(path);
    return known == reached_.end() ? nullptr : known->second;
}

void Folders::Keep(const Folder& folder) {
    if (folder) reached_.emplace(folder->path(), folder);
}

}  // namespace platform
