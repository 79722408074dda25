#pragma once
// A file system that fails on cue, installed for the life of the object.
// Every call that changes something on disk (an open for writing, a write, a
// cut, a sync, a change of mode, owner, permissions, access list or
// attributes, the close of a file, a rename, an unlink, a hard link) is one
// step, counted from 1; opening or closing a folder only to walk through it
// is none. A test can fail one step, stop the "process" after a step (every
// later change does nothing and fails, as if the program had been killed
// there; its files are closed, so their locks go as a dead process's do),
// refuse every change in one folder, fill the disk, fail reads, refuse hard
// links as a FAT file system does, refuse changes of permissions, keep no
// access lists, show every file with one mode and one owner whatever it was given, as a
// FAT, exFAT or NTFS stick does, give files another owner or group (a folder
// alone another group, or a default access list), or act between a look at
// a name and the open that follows. Every call names a file by an open
// folder and a name; the fake tells them by the whole path they stand for.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstddef>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/FileSystem.h"
#include "platform/save/SaveRecord.h"
#include "platform/save/SaveWriter.h"

class FaultyFileSystem : public platform::FileSystem {
public:
    // The group ForeignGroup gives a file: one no account of the system has.
    static constexpr gid_t kForeignGroup = 4243;

    FaultyFileSystem() : previous_(platform::SetFileSystem(this)) {}
    ~FaultyFileSystem() override {
        if (previousWriter_) platform::traces::SetThisWriter(*previousWriter_);
        platform::SetFileSystem(previous_);
        // A killed process tells nobody that it could not record its save.
        if (dieAfter_ >= 0 && steps > dieAfter_) platform::traces::ForgetSaveState();
    }
    FaultyFileSystem(const FaultyFileSystem&) = delete;
    FaultyFileSystem& operator=(const FaultyFileSystem&) = delete;

    // Step `n` fails with `error` and changes nothing; the others work.
    void FailStep(int n, int error = EIO) { failStep_ = n, failError_ = error; }
    // Steps after `n` change nothing and fail; what a save records of the
    // program that makes it tells of a process that has ended.
    void DieAfter(int n) {
        dieAfter_ = n;
        dead_ = platform::traces::ThisWriter();
        ++dead_.started;
        if (!previousWriter_) previousWriter_ = platform::traces::SetThisWriter(&dead_);
    }
    // Every change of a file in `folder` (a path starting with it) fails,
    // and so does asking whether the folder may be written.
    void ReadOnlyFolder(std::string folder, int error = EROFS) { readOnly_ = std::move(folder), readOnlyError_ = error; }
    // Writes fail with ENOSPC once `bytes` more have been written.
    void DiskFull(std::size_t bytes) { spaceLeft_ = bytes; }
    // Reads of files whose path contains `part` fail with `error`; with
    // `outOfMemory` they throw std::bad_alloc instead.
    void FailReads(std::string part, int error = EIO, bool outOfMemory = false) {
        readPart_ = std::move(part), readError_ = error, readThrows_ = outOfMemory;
    }
    // Every open of a path containing `part` fails with EACCES, as for a
    // file another user made private.
    void Unopenable(std::string part) { unopenable_ = std::move(part); }
    // Hard links fail with EPERM.
    void NoHardLinks() { noHardLinks_ = true; }
    // Permission changes fail with `error` (ENOSYS, EPERM); files still show
    // the permissions they were made with.
    void NoModes(int error) { modeError_ = error; }
    // Every file and folder shows `mode` whatever it was made with or given,
    // and keeps no access list, as on a mount that keeps no permissions: a
    // change of them does nothing, and succeeds (as one in user space, or a
    // share, ignores it) or with `chmodError` fails (as the kernel's FAT
    // refuses it, EPERM).
    void MountMode(mode_t mode, int chmodError = 0) {
        mountMode_ = mode & 07777, modeError_ = chmodError, noLists_ = true;
    }
    // Every file and folder shows `owner` whoever made it, and a change of
    // owner does nothing and succeeds, as a stick mounted for one user (or
    // for everyone, as the superuser's) shows it.
    void MountOwner(uid_t owner) { mountOwner_ = owner; }
    // Every lock fails with `error` (ENOLCK), as where the file system keeps
    // no locks.
    void NoLocks(int error = ENOLCK) { lockError_ = error; }
    // `folder` may be entered but neither listed nor opened, as a folder of
    // mode 0711 to a user who does not own it; each call adds one.
    void Unlistable(std::string folder) { unlistable_.push_back(std::move(folder)); }
    // Removing a file whose path contains `part` fails with EPERM, as for
    // another user's file in a shared folder.
    void Undeletable(std::string part) { undeletable_ = std::move(part); }
    // Files whose path contains `part` belong to another user; each call
    // adds one.
    void ForeignOwner(std::string part) { foreign_.push_back(std::move(part)); }
    // Files whose path contains `part` belong to another group than any of
    // this user's; each call adds one.
    void ForeignGroup(std::string part) { foreignGroup_.push_back(std::move(part)); }
    // The folder `folder` itself, not what it holds, belongs to another
    // group than any of this user's; each call adds one.
    void ForeignGroupFolder(std::string folder) { foreignGroupFolders_.push_back(std::move(folder)); }
    // Files and folders whose path starts with `folder` show their inode
    // numbers moved by `by`, as a FAT or exFAT stick numbers its files anew
    // each time it is mounted; 0 shows them as they are again.
    void Renumber(std::string folder, ino_t by) { renumbered_ = {std::move(folder), by}; }
    // `folder` has the sticky bit, as a shared folder such as /tmp.
    void Sticky(std::string folder) { sticky_.push_back(std::move(folder)); }
    // Renames that must replace nothing fail with EINVAL, as on a file
    // system that cannot rename so.
    void NoExclusiveRenames() { noExclusiveRenames_ = true; }
    // Owner changes fail with `error`, as on a file system that keeps no
    // owners (EPERM) or for a user who may not give a file away.
    void NoOwners(int error = EPERM) { ownerError_ = error; }
    // Access control lists read as none and cannot be given, as on a file
    // system that keeps none.
    void NoAccessLists() { noLists_ = true; }
    // Files and folders whose path contains `part` show an access control
    // list with an entry that lets `user` read them, and such a folder a
    // default list with one.
    void ListedUser(std::string part, uid_t user) { listed_ = {std::move(part), user}; }
    // The folder `folder` itself shows a default access control list with an
    // entry that lets `user` read what is made in it; its own list, and what
    // it holds, stay as they are.
    void DefaultListedUser(std::string folder, uid_t user) { defaultListed_ = {std::move(folder), user}; }
    // From step `from` on, every call on `folder` or on a file in it fails
    // with `error` (ENOTCONN, EIO), as where a stick was pulled out. Heal
    // puts the stick back holding what it held at its last successful sync
    // there (of the folder or of any file in it), or when this was called:
    // what a stick keeps of the changes made on it. From step 0 it is out
    // at once.
    void PullOut(std::string folder, int from, int error) {
        pulled_ = Pulled{std::move(folder), from, error, from <= steps, {}};
        pulled_->kept = Held(pulled_->folder);
    }
    // Whether the stick is out.
    bool Out() const { return pulled_ && pulled_->out; }
    void Heal() {
        if (pulled_) PutBack(pulled_->folder, pulled_->kept);
        pulled_.reset();
        failStep_ = dieAfter_ = -1;
        readOnly_.clear();
        spaceLeft_.reset();
        readPart_.clear();
        unopenable_.clear();
        unlistable_.clear();
        undeletable_.clear();
        foreign_.clear();
        foreignGroup_.clear();
        foreignGroupFolders_.clear();
        sticky_.clear();
        lockError_ = 0;
    }

    int steps = 0;            // changes attempted so far
    // Called with each step's number before the step is taken.
    std::function<void(int)> beforeStep;
    // Called whenever a wait for a lock pauses: the process is waiting now.
    std::function<void()> onPause;
    // Called with its path before every open: a test may change what stands
    // there between a look and the open that follows it.
    std::function<void(const std::string&)> beforeOpen;
    std::vector<std::string> log;  // what each step was, for failure messages
    std::vector<std::string> locked;  // what was locked, in order, by the path it was opened by
    std::vector<std::string> reads;   // each read that brought bytes, by the path its file was opened by
    std::map<std::string, std::size_t> bytesRead;  // by the path its file was opened by

    int OpenAt(int folder, const std::string& name, int flags, mode_t mode) override {
        const std::string path = PathOf(folder, name);
        if (beforeOpen) beforeOpen(path);
        if (IsOut(path)) return Failed(pulled_->error);
        // A walk passes through a folder without opening it to read.
        const bool walking = (flags & O_PATH) != 0;
        // An exclusive creation meets an existing file before its permissions.
        struct stat there {};
        if ((flags & O_CREAT) && (flags & O_EXCL) && ::fstatat(folder, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0)
            return Failed(EEXIST);
        if (!walking && !unopenable_.empty() && path.find(unopenable_) != std::string::npos) return Failed(EACCES);
        if (!walking && IsUnlistable(path)) return Failed(EACCES);
        if ((flags & (O_WRONLY | O_RDWR | O_CREAT)) == 0) {
            if (!walking && ReadFails(path)) return -1;
            const int fd = Opened(Opened(FileSystem::OpenAt(folder, name, flags, mode), path, readPaths_), path, openPaths_);
            if (fd >= 0 && walking) walks_.insert(fd);
            return fd;
        }
        if (const int e = Step("open " + path, path)) return Failed(e);
        if (IsOut(path)) return Failed(pulled_->error);
        return Opened(FileSystem::OpenAt(folder, name, flags, mode), path, openPaths_);
    }
    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        const bool known = fd >= 0 && static_cast<std::size_t>(fd) < readPaths_.size();
        if (IsOut(fd)) return Failed(pulled_->error);
        if (known && ReadFails(readPaths_[fd])) return -1;
        const ssize_t n = FileSystem::Read(fd, buffer, size);
        if (known && n > 0) {
            reads.push_back(readPaths_[fd]);
            bytesRead[readPaths_[fd]] += static_cast<std::size_t>(n);
        }
        return n;
    }
    // How many bytes were read of the file at `path`, whatever opens read them.
    std::size_t BytesReadOf(const std::string& path) const {
        const auto read = bytesRead.find(path);
        return read == bytesRead.end() ? 0 : read->second;
    }
    // How many reads that brought bytes were made of files whose path
    // contains `part`.
    int ReadsOf(const std::string& part) const {
        return static_cast<int>(std::count_if(reads.begin(), reads.end(), [&](const std::string& path) {
            return path.find(part) != std::string::npos;
        }));
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (const int e = Step("write", "")) return Failed(e);
        if (IsOut(fd)) return Failed(pulled_->error);
        if (spaceLeft_) {
            if (*spaceLeft_ == 0) return Failed(ENOSPC);
            size = std::min(size, *spaceLeft_);
            *spaceLeft_ -= size;
        }
        return FileSystem::Write(fd, data, size);
    }
    // A sync is a step, but not carried out: no test cuts the power, and
    // the disk would only slow every step down.
    int Sync(int fd) override {
        if (const int e = Step("sync", "")) return Failed(e);
        if (IsOut(fd)) return Failed(pulled_->error);
        if (pulled_ && IsIn(PathOfOpen(fd), pulled_->folder)) pulled_->kept = Held(pulled_->folder);
        return fd >= 0 ? 0 : Failed(EBADF);
    }
    int Close(int fd) override {
        const bool out = IsOut(fd);
        for (auto* paths : {&readPaths_, &openPaths_})
            if (fd >= 0 && static_cast<std::size_t>(fd) < paths->size()) (*paths)[fd].clear();
        // A folder or link opened only to walk through holds nothing.
        if (walks_.erase(fd) > 0) return FileSystem::Close(fd);
        // A killed process's files are closed all the same.
        const int e = Step("close", "");
        const int result = FileSystem::Close(fd);
        return e ? Failed(e) : out ? Failed(pulled_->error) : result;
    }
    int ChangeMode(int fd, mode_t mode) override {
        if (const int e = Step("chmod", "")) return Failed(e);
        if (IsOut(fd)) return Failed(pulled_->error);
        if (modeError_) return Failed(modeError_);
        if (mountMode_) return 0;
        return FileSystem::ChangeMode(fd, mode);
    }
    int ChangeOwner(int fd, uid_t owner, gid_t group) override {
        if (const int e = Step("chown", "")) return Failed(e);
        if (IsOut(fd)) return Failed(pulled_->error);
        if (ownerError_) return Failed(ownerError_);
        if (mountOwner_) return 0;
        return FileSystem::ChangeOwner(fd, owner, group);
    }
    int CopyPermissions(int from, int to) override {
        if (const int e = Step("copy permissions", "")) return Failed(e);
        if (IsOut(from) || IsOut(to)) return Failed(pulled_->error);
        if (modeError_) return Failed(modeError_);
        if (mountMode_) return 0;
        return FileSystem::CopyPermissions(from, to);
    }
    int AccessList(int fd, std::vector<platform::AccessEntry>& entries) override {
        if (IsOut(fd)) return Failed(pulled_->error);
        if (noLists_) return entries.clear(), 0;
        if (Listed(fd)) return entries = ListFor(listed_->second), 0;
        return FileSystem::AccessList(fd, entries);
    }
    int DefaultAccessList(int folder, std::vector<platform::AccessEntry>& entries) override {
        if (IsOut(folder)) return Failed(pulled_->error);
        if (noLists_) return entries.clear(), 0;
        if (Listed(folder)) return entries = ListFor(listed_->second), 0;
        if (defaultListed_ && IsFolder(folder, defaultListed_->first))
            return entries = ListFor(defaultListed_->second), 0;
        return FileSystem::DefaultAccessList(folder, entries);
    }
    int MakeFolderAt(int folder, const std::string& name, mode_t mode) override {
        const std::string path = PathOf(folder, name);
        if (const int e = Step("mkdir " + path, path)) return Failed(e);
        if (IsOut(path)) return Failed(pulled_->error);
        return FileSystem::MakeFolderAt(folder, name, mode);
    }
    int CopyAttributes(int from, int to) override {
        if (const int e = Step("copy attributes", "")) return Failed(e);
        if (IsOut(from) || IsOut(to)) return Failed(pulled_->error);
        return FileSystem::CopyAttributes(from, to);
    }
    void Pause() override {
        if (onPause) onPause();
        FileSystem::Pause();
    }
    int TryLock(int fd) override {
        if (IsOut(fd)) return Failed(pulled_->error);
        return Locked(fd, lockError_ ? Failed(lockError_) : FileSystem::TryLock(fd)); }
    int TryLockShared(int fd) override {
        if (IsOut(fd)) return Failed(pulled_->error);
        return Locked(fd, lockError_ ? Failed(lockError_) : FileSystem::TryLockShared(fd));
    }
    int Status(int fd, struct stat& st) override {
        if (IsOut(fd)) return Failed(pulled_->error);
        const int result = FileSystem::Status(fd, st);
        const bool known = fd >= 0 && static_cast<std::size_t>(fd) < openPaths_.size();
        if (result == 0) ShowMountMode(known ? openPaths_[fd] : "", st);
        if (result == 0 && known) Renumbered(openPaths_[fd], st);
        if (result == 0 && fd >= 0 && static_cast<std::size_t>(fd) < readPaths_.size()) Disown(readPaths_[fd], st);
        return result;
    }
    int StatusAt(int folder, const std::string& name, struct stat& st) override {
        if (IsOut(PathOf(folder, name))) return Failed(pulled_->error);
        const int result = FileSystem::StatusAt(folder, name, st);
        if (result == 0) ShowMountMode(PathOf(folder, name), st);
        if (result == 0) Renumbered(PathOf(folder, name), st);
        if (result == 0) Disown(PathOf(folder, name), st);
        return result;
    }
    int BirthTime(int fd, struct timespec& born) override {
        if (IsOut(fd)) return Failed(pulled_->error);
        return FileSystem::BirthTime(fd, born);
    }
    int ReadLink(int link, std::string& target) override {
        if (IsOut(link)) return Failed(pulled_->error);
        return FileSystem::ReadLink(link, target);
    }
    // A read-only folder, and every folder in it, refuses to be written;
    // what a look says of the files in them stays the system's, since a save
    // looks at them before it writes.
    int AccessAt(int folder, const std::string& name, int mode) override {
        const std::string path = PathOf(folder, name);
        if (IsOut(path)) return Failed(pulled_->error);
        struct stat st {};
        if ((mode & W_OK) != 0 && !readOnly_.empty() && (SameFolder(path, readOnly_) || In(path, readOnly_)) &&
            FileSystem::StatusAt(folder, name, st) == 0 && S_ISDIR(st.st_mode))
            return Failed(readOnlyError_);
        return FileSystem::AccessAt(folder, name, mode);
    }
    int ListFolder(int folder, std::vector<std::string>& names) override {
        if (IsOut(PathOf(folder, "."))) return Failed(pulled_->error);
        if (IsUnlistable(PathOf(folder, "."))) return Failed(EACCES);
        return FileSystem::ListFolder(folder, names);
    }
    int RenameAt(int fromFolder, const std::string& from, int toFolder, const std::string& to,
                 unsigned flags = 0) override {
        const std::string source = PathOf(fromFolder, from), target = PathOf(toFolder, to);
        if (const int e = Step("rename " + source + " -> " + target, target, source)) return Failed(e);
        if (IsOut(source) || IsOut(target)) return Failed(pulled_->error);
        if (flags != 0 && noExclusiveRenames_) return Failed(EINVAL);
        return FileSystem::RenameAt(fromFolder, from, toFolder, to, flags);
    }
    int UnlinkAt(int folder, const std::string& name) override {
        const std::string path = PathOf(folder, name);
        if (const int e = Step("unlink " + path, path)) return Failed(e);
        if (IsOut(path)) return Failed(pulled_->error);
        if (!undeletable_.empty() && path.find(undeletable_) != std::string::npos) return Failed(EPERM);
        return FileSystem::UnlinkAt(folder, name);
    }
    int LinkAt(int fromFolder, const std::string& from, int toFolder, const std::string& to) override {
        const std::string source = PathOf(fromFolder, from), target = PathOf(toFolder, to);
        if (const int e = Step("link " + source + " -> " + target, target, source)) return Failed(e);
        if (IsOut(source) || IsOut(target)) return Failed(pulled_->error);
        if (noHardLinks_) return Failed(EPERM);
        return FileSystem::LinkAt(fromFolder, from, toFolder, to);
    }

    // The path `name` in the open folder `folder` stands for.
    static std::string PathOf(int folder, const std::string& name) {
        if (!name.empty() && name.front() == '/') return name;
        std::string base;
        if (folder == AT_FDCWD) {
            char here[4096] = {};
            if (::getcwd(here, sizeof here - 1)) base = here;
        } else {
            char link[4096] = {};
            const std::string proc = "/proc/self/fd/" + std::to_string(folder);
            const ssize_t n = ::readlink(proc.c_str(), link, sizeof link - 1);
            if (n > 0) base.assign(link, static_cast<std::size_t>(n));
        }
        if (name.empty() || name == ".") return base;
        return base == "/" ? "/" + name : base + "/" + name;
    }

private:
    // What a stick pulled out keeps: each file of its folder and its bytes.
    using Kept = std::map<std::string, std::string>;
    struct Pulled {
        std::string folder;
        int from, error;
        bool out;
        Kept kept;
    };
    static Kept Held(const std::string& folder) {
        Kept kept;
        std::error_code ignored;
        for (const auto& e : std::filesystem::directory_iterator(folder, ignored))
            if (e.is_regular_file() && !e.is_symlink()) {
                std::ifstream in(e.path(), std::ios::binary);
                kept[e.path().filename().string()].assign(std::istreambuf_iterator<char>(in), {});
            }
        return kept;
    }
    static void PutBack(const std::string& folder, const Kept& kept) {
        for (const auto& [name, bytes] : Held(folder)) std::filesystem::remove(folder + "/" + name);
        for (const auto& [name, bytes] : kept) std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    }
    static bool IsIn(const std::string& path, const std::string& folder) {
        return SameFolder(path, folder) || In(path, folder);
    }
    // Whether a call on `path` (or on the open file `fd`) meets the stick
    // pulled out; errno is set then.
    bool IsOut(const std::string& path) const { return Out() && IsIn(path, pulled_->folder); }
    bool IsOut(int fd) const { return Out() && IsIn(PathOfOpen(fd), pulled_->folder); }
    std::string PathOfOpen(int fd) const {
        return fd >= 0 && static_cast<std::size_t>(fd) < openPaths_.size() ? openPaths_[fd] : "";
    }
    // The errno this step fails with, or 0 when it goes ahead.
    int Step(std::string what, const std::string& path, const std::string& other = "") {
        ++steps;
        log.push_back(std::to_string(steps) + ": " + what);
        if (beforeStep) beforeStep(steps);
        if (pulled_ && steps >= pulled_->from) pulled_->out = true;
        if (dieAfter_ >= 0 && steps > dieAfter_) return EIO;
        if (steps == failStep_) return failError_;
        if (!readOnly_.empty() && (In(path, readOnly_) || In(other, readOnly_))) return readOnlyError_;
        return 0;
    }
    int Locked(int fd, int result) {
        if (result == 0 && fd >= 0 && static_cast<std::size_t>(fd) < openPaths_.size()) locked.push_back(openPaths_[fd]);
        return result;
    }
    static bool SameFolder(std::string a, std::string b) {
        while (a.size() > 1 && a.back() == '/') a.pop_back();
        while (b.size() > 1 && b.back() == '/') b.pop_back();
        return a == b;
    }
    bool IsUnlistable(std::string path) const {
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        return std::find(unlistable_.begin(), unlistable_.end(), path) != unlistable_.end();
    }
    // A stick is mounted where the sets are: the user's state folder stays
    // on his own disk.
    void ShowMountMode(const std::string& path, struct stat& st) const {
        const char* state = std::getenv("XDG_STATE_HOME");
        if (state && *state && (path == state || In(path, state))) return;
        if (mountMode_ && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
            st.st_mode = (st.st_mode & S_IFMT) | *mountMode_;
        if (mountOwner_ && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) st.st_uid = *mountOwner_;
    }
    void Renumbered(const std::string& path, struct stat& st) const {
        if (renumbered_.second != 0 && (path == renumbered_.first || In(path, renumbered_.first)))
            st.st_ino += renumbered_.second;
    }
    void Disown(std::string path, struct stat& st) const {
        for (const std::string& part : foreign_)
            if (path.find(part) != std::string::npos) st.st_uid = ::geteuid() + 1;
        for (const std::string& part : foreignGroup_)
            if (path.find(part) != std::string::npos) st.st_gid = kForeignGroup;
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        if (S_ISDIR(st.st_mode) && std::find(sticky_.begin(), sticky_.end(), path) != sticky_.end())
            st.st_mode |= S_ISVTX;
        if (S_ISDIR(st.st_mode) &&
            std::find(foreignGroupFolders_.begin(), foreignGroupFolders_.end(), path) != foreignGroupFolders_.end())
            st.st_gid = kForeignGroup;
    }
    bool Listed(int fd) const {
        return listed_ && fd >= 0 && static_cast<std::size_t>(fd) < readPaths_.size() &&
               readPaths_[fd].find(listed_->first) != std::string::npos;
    }
    // Whether `fd` is the folder `folder` opened.
    bool IsFolder(int fd, const std::string& folder) const {
        return fd >= 0 && static_cast<std::size_t>(fd) < readPaths_.size() && !readPaths_[fd].empty() &&
               SameFolder(readPaths_[fd], folder);
    }
    static std::vector<platform::AccessEntry> ListFor(uid_t user) {
        using Tag = platform::AccessEntry::Tag;
        return {{Tag::Owner, 0, 6}, {Tag::User, user, 4}, {Tag::OwningGroup, 0, 4}, {Tag::Mask, 0, 4}, {Tag::Others, 0, 4}};
    }
    static int Opened(int fd, const std::string& path, std::vector<std::string>& paths) {
        if (fd >= 0) paths.resize(std::max<std::size_t>(paths.size(), fd + 1)), paths[fd] = path;
        return fd;
    }
    static bool In(const std::string& path, const std::string& folder) {
        return !path.empty() && path.rfind(folder + "/", 0) == 0;
    }
    bool ReadFails(const std::string& path) {
        if (readPart_.empty() || path.find(readPart_) == std::string::npos) return false;
        if (readThrows_) throw std::bad_alloc();
        errno = readError_;
        return true;
    }
    static int Failed(int error) {
        errno = error;
        return -1;
    }

    platform::FileSystem* previous_;
    platform::traces::Writer dead_;
    std::optional<const platform::traces::Writer*> previousWriter_;
    int failStep_ = -1, failError_ = EIO;
    int dieAfter_ = -1;
    std::string readOnly_;
    int readOnlyError_ = EROFS;
    std::optional<std::size_t> spaceLeft_;
    std::string readPart_;
    int readError_ = EIO;
    bool readThrows_ = false;
    bool noHardLinks_ = false;
    int modeError_ = 0;
    std::optional<mode_t> mountMode_;
    std::optional<uid_t> mountOwner_;
    std::optional<std::pair<std::string, uid_t>> listed_, defaultListed_;
    std::pair<std::string, ino_t> renumbered_{"", 0};
    int lockError_ = 0;
    int ownerError_ = 0;
    bool noExclusiveRenames_ = false;
    bool noLists_ = false;
    std::string unopenable_, undeletable_;
    std::vector<std::string> unlistable_, foreign_, foreignGroup_, foreignGroupFolders_, sticky_;
    // The path each open descriptor was opened by: those opened for reading,
    // and all of them.
    std::vector<std::string> readPaths_, openPaths_;
    std::set<int> walks_;  // descriptors opened only to walk through
    std::optional<Pulled> pulled_;
};
