#pragma once
// A set of three files saved, recovered and loaded as one, for tests of
// what a save cut short, a second program or an odd folder does to it.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "FaultyFileSystem.h"
#include "FolderContents.h"
#include "platform/save/SaveRecord.h"
#include "platform/save/SaveRecovery.h"
#include "platform/save/StagedFiles.h"

// Finishes the saves cut short of the files `paths` as the next save of them
// does, saving nothing; why not, where it cannot.
inline std::optional<platform::FileProblem> FinishSavesOf(const std::vector<std::string>& paths) {
    platform::StagedFiles files;
    if (files.Reserve(paths)) return std::nullopt;
    return files.Problem();
}

// A set of three files in versions named by a letter; each version differs
// in every file, and in length.
struct SetOfFiles {
    std::string folder;
    std::array<std::string, 3> names{"a.fre", "a.ted", "a.dat"};

    FolderContents Version(char v) const {
        FolderContents out;
        for (std::size_t i = 0; i < names.size(); ++i)
            out[names[i]] = names[i] + " " + std::string(i + 1 + static_cast<std::size_t>(v - 'a'), v);
        return out;
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        for (const std::string& name : names) out.push_back(folder + "/" + name);
        return out;
    }
    // Saves version `v`: nothing when saved, else the problem's text.
    std::string Save(char v) const {
        platform::StagedFiles files;
        const FolderContents bytes = Version(v);
        bool saved = files.Reserve(Paths());
        for (const std::string& name : names) saved = saved && files.Stage(folder + "/" + name, Bytes(bytes.at(name)));
        saved = saved && files.Commit();
        return saved ? "" : files.Problem() ? files.Problem()->Text() : "not saved";
    }
    // What each file holds now, "<name>=<bytes>" a line, as a load reads it.
    std::string ReadNow() const {
        std::string out;
        for (const std::string& name : names) out += name + "=" + ReadWithoutWaiting(folder + "/" + name) + "\n";
        return out;
    }
    // What a load reads while it holds the set, or why it was refused.
    std::string Load() const {
        const auto read = platform::ReadSteadily(Paths(), [&] { return ReadNow(); });
        if (const auto* refused = std::get_if<platform::FileProblem>(&read)) return "refused: " + refused->Text();
        return std::get<std::string>(read);
    }
    std::string Loaded(char v) const {
        std::string out;
        for (const auto& name : names) out += name + "=" + Version(v).at(name) + "\n";
        return out;
    }
    // The folder holds version `v` and nothing else, and no record of a save
    // stands in the user's state folder.
    void Reset(char v) const {
        for (const auto& e : std::filesystem::directory_iterator(folder)) std::filesystem::remove(e.path());
        for (const auto& [name, bytes] : Version(v)) TempDirWrite(name, bytes);
        ForgetSaves();
    }
    static void ForgetSaves() {
        const char* state = std::getenv("XDG_STATE_HOME");
        std::error_code ignored;
        if (state && *state)
            for (const auto& e : std::filesystem::directory_iterator(std::string(state) + "/kq314", ignored))
                if (e.path().extension() == ".save") std::filesystem::remove(e.path(), ignored);
    }
    void TempDirWrite(const std::string& name, const std::string& bytes) const {
        const int fd = ::open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }
};

// Saves version 'n' over 'o', dying after step `n`, on a file system set up
// by `as`; whether it got that far.
inline bool SaveDyingAfter(const SetOfFiles& set, int n, const std::function<void(FaultyFileSystem&)>& as) {
    FaultyFileSystem faults;
    if (as) as(faults);
    faults.DieAfter(n);
    set.Save('n');
    return faults.steps > n;
}
inline bool SaveDyingAfter(const SetOfFiles& set, int n, bool hardLinks = true) {
    return SaveDyingAfter(set, n, [&](FaultyFileSystem& faults) {
        if (!hardLinks) faults.NoHardLinks();
    });
}

// The steps of a save of 'n' over 'o' (with the set at 'o' before and
// after), on a file system set up by `as` (a folder that cannot be listed or
// held takes fewer steps), a log line each.
inline std::vector<std::string> SaveLog(const SetOfFiles& set, const std::function<void(FaultyFileSystem&)>& as = {}) {
    // The user's first save makes his state folder: the count is of any other.
    platform::traces::ReachState(true);
    set.Reset('o');
    std::vector<std::string> log;
    {
        FaultyFileSystem counting;
        if (as) as(counting);
        set.Save('n');
        log = counting.log;
    }
    set.Reset('o');
    return log;
}

// The step of such a save whose rename ends in `to`; 0 when there is none.
inline int RenameStep(const SetOfFiles& set, const std::string& to,
                      const std::function<void(FaultyFileSystem&)>& as = {}) {
    int step = 0;
    for (const std::string& line : SaveLog(set, as))
        if (line.find(": rename ") != std::string::npos && line.ends_with(to)) step = std::stoi(line);
    return step;
}

// The step of a save's `log` that commits it: the first write after its new
// files went in, which records the commit with the save's record.
inline int CommitStep(const std::vector<std::string>& log) {
    int renamed = 0;
    for (const std::string& line : log) {
        const auto to = line.rfind(" -> ");
        if (line.find(": rename ") != std::string::npos && to != std::string::npos &&
            !IsSaveTraceName(std::filesystem::path(line.substr(to + 4)).filename().string()))
            renamed = std::stoi(line);
    }
    for (const std::string& line : log)
        if (std::stoi(line) > renamed && line.ends_with(": write")) return std::stoi(line);
    return 0;
}
inline int CommitStep(const SetOfFiles& set, const std::function<void(FaultyFileSystem&)>& as = {}) {
    return CommitStep(SaveLog(set, as));
}

// Saves version 'n' over 'o', dying just after the new a.fre went in, on a
// file system set up by `as`; whether it got that far.
inline bool SaveDyingAfterItsFirstFileWentIn(const SetOfFiles& set,
                                             const std::function<void(FaultyFileSystem&)>& as = {}) {
    const int renamed = RenameStep(set, "-> " + set.folder + "/a.fre", as);
    return renamed > 0 && SaveDyingAfter(set, renamed, as);
}

// Saves version 'n' over 'o', dying once everything but its renames is
// done (its record whole, its markers written, its backups kept), before
// it changes any file of the set; whether it got that far.
inline bool SaveDyingBeforeItsRenames(const SetOfFiles& set) {
    const int renamed = RenameStep(set, "-> " + set.folder + "/a.fre");
    return renamed > 1 && SaveDyingAfter(set, renamed - 1);
}
