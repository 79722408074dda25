#pragma once
// One folder that ignores the case of names as a FAT or exFAT stick does,
// made of a real folder of a file system that heeds it, for the life of the
// object: a look at a name, an open, a rename or an unlink finds the entry
// stored under any spelling of it; a rename over an entry stores the
// spelling it was given; a listing shows the spellings stored; hard links
// are refused. The folder must hold no two names differing only in case.
// A file shows one inode number under every spelling, as the kernel's own
// drivers show it, or, with InodeForEachSpelling, one for each spelling.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "FaultyFileSystem.h"

// Counts the listings of every folder, and those made before anything is
// locked: a load or a save names its set before it locks the set's folder
// and lists it for what a save left there.
class ListingsCounted : public FaultyFileSystem {
public:
    int listings = 0;
    int beforeLocking = 0;

    int ListFolder(int folder, std::vector<std::string>& names) override {
        ++listings;
        if (!locked_) ++beforeLocking;
        return FaultyFileSystem::ListFolder(folder, names);
    }
    int TryLock(int fd) override {
        locked_ = true;
        return FaultyFileSystem::TryLock(fd);
    }
    int TryLockShared(int fd) override {
        locked_ = true;
        return FaultyFileSystem::TryLockShared(fd);
    }

private:
    bool locked_ = false;
};

class CaseIgnoringFolder : public ListingsCounted {
public:
    explicit CaseIgnoringFolder(const std::string& folder)
        : folder_(std::filesystem::weakly_canonical(folder).string()) {}

    // Each spelling of a name shows an inode number of its own, and a file
    // opened by one shows that one, as under a driver in user space
    // (exfat-fuse, fusefat) which numbers each name it is asked for.
    void InodeForEachSpelling() { inodeForEachSpelling_ = true; }

    int StatusAt(int folder, const std::string& name, struct stat& st) override {
        const std::string stored = Stored(folder, name);
        const int result = FaultyFileSystem::StatusAt(folder, stored, st);
        if (result == 0 && inodeForEachSpelling_ && stored != name) st.st_ino = SpellingInode(st.st_ino, name);
        return result;
    }
    int Status(int fd, struct stat& st) override {
        const int result = FaultyFileSystem::Status(fd, st);
        const auto spelled = spelledOpens_.find(fd);
        if (result == 0 && spelled != spelledOpens_.end()) st.st_ino = SpellingInode(st.st_ino, spelled->second);
        return result;
    }
    int OpenAt(int folder, const std::string& name, int flags, mode_t mode) override {
        const std::string stored = Stored(folder, name);
        const int fd = FaultyFileSystem::OpenAt(folder, stored, flags, mode);
        if (fd < 0) return fd;
        spelledOpens_.erase(fd);
        if (inodeForEachSpelling_ && stored != name) spelledOpens_[fd] = name;
        return fd;
    }
    int Close(int fd) override {
        spelledOpens_.erase(fd);
        return FaultyFileSystem::Close(fd);
    }
    int AccessAt(int folder, const std::string& name, int mode) override {
        return FaultyFileSystem::AccessAt(folder, Stored(folder, name), mode);
    }
    int UnlinkAt(int folder, const std::string& name) override {
        return FaultyFileSystem::UnlinkAt(folder, Stored(folder, name));
    }
    int LinkAt(int fromFolder, const std::string& from, int toFolder, const std::string& to) override {
        if (Ignores(fromFolder) || Ignores(toFolder)) return Refused(EPERM);
        return FaultyFileSystem::LinkAt(fromFolder, from, toFolder, to);
    }
    int RenameAt(int fromFolder, const std::string& from, int toFolder, const std::string& to,
                 unsigned flags = 0) override {
        const std::string source = Stored(fromFolder, from), stored = Stored(toFolder, to);
        if (stored == to) return FaultyFileSystem::RenameAt(fromFolder, source, toFolder, to, flags);
        // Another spelling of an entry there: the entry itself, spelled anew,
        // or one the rename replaces.
        const bool itself = PathOf(fromFolder, source) == PathOf(toFolder, stored);
        if (!itself && flags != 0) return Refused(EEXIST);
        if (!itself && FaultyFileSystem::RenameAt(fromFolder, source, toFolder, stored) != 0) return -1;
        return FileSystem::RenameAt(toFolder, stored, toFolder, to);
    }

private:
    static int Refused(int error) {
        errno = error;
        return -1;
    }
    bool Ignores(int folder) const { return PathOf(folder, ".") == folder_; }
    static bool SameIgnoringCase(std::string_view a, std::string_view b) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
    }
    // The entry `name` finds in `folder`: `name` itself unless the folder is
    // the one that ignores case and holds it under another spelling.
    std::string Stored(int folder, const std::string& name) {
        if (name.find('/') != std::string::npos || !Ignores(folder)) return name;
        std::vector<std::string> names;
        if (FileSystem::ListFolder(folder, names) != 0 || std::ranges::find(names, name) != names.end()) return name;
        const auto held = std::ranges::find_if(names, [&](const std::string& n) { return SameIgnoringCase(n, name); });
        return held == names.end() ? name : *held;
    }
    // The number `spelling` shows for the file of number `inode` stored
    // under another: never that one, and another for each spelling.
    static ino_t SpellingInode(ino_t inode, const std::string& spelling) {
        return inode ^ static_cast<ino_t>(std::hash<std::string>{}(spelling) | 1);
    }

    std::string folder_;
    bool inodeForEachSpelling_ = false;
    std::map<int, std::string> spelledOpens_;  // by descriptor: the spelling a file was opened by
};
