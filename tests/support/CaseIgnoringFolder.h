#pragma once
// One folder that ignores the case of names as a FAT or exFAT stick does,
// made of a real folder of a file system that heeds it, for the life of the
// object: a look at a name, an open, a rename or an unlink finds the entry
// stored under any spelling of it; a rename over an entry stores the
// spelling it was given; a listing shows the spellings stored; hard links
// are refused. The folder must hold no two names differing only in case.
#include <algorithm>
#include <cerrno>
#include <filesystem>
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

    int StatusAt(int folder, const std::string& name, struct stat& st) override {
        return FaultyFileSystem::StatusAt(folder, Stored(folder, name), st);
    }
    int OpenAt(int folder, const std::string& name, int flags, mode_t mode) override {
        return FaultyFileSystem::OpenAt(folder, Stored(folder, name), flags, mode);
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

    std::string folder_;
};
