#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "EarlierJournals.h"
#include "FaultyFileSystem.h"
#include "FolderContents.h"
#include "RecordedSaves.h"
#include "SaveMessageTexts.h"
#include "SavedSet.h"
#include "ScopedStateHome.h"
#include "TempDir.h"
#include "platform/OpenFolder.h"
#include "platform/save/SaveMarkers.h"
#include "platform/save/SaveRecovery.h"
#include "platform/save/SaveTraces.h"
#include "platform/save/StagedFiles.h"

namespace {

namespace fs = std::filesystem;

TEST(StagedFiles, AllFilesChangeOnlyAtCommit) {
    TempDir dir;
    dir.write("a.fre", "old channels");
    dir.write("a.dat", "old data");
    platform::StagedFiles files;
    ASSERT_TRUE(files.Stage(dir.file("a.fre"), Bytes("new channels")));
    ASSERT_TRUE(files.Stage(dir.file("a.dat"), Bytes("new data")));
    EXPECT_EQ(dir.read("a.fre"), "old channels");
    EXPECT_EQ(dir.read("a.dat"), "old data");
    ASSERT_TRUE(files.Commit());
    EXPECT_EQ(dir.read("a.fre"), "new channels");
    EXPECT_EQ(dir.read("a.dat"), "new data");
    EXPECT_TRUE(NoTemporaryFiles(dir));
}

// Each sync waits for the disk: a save of a data file and its channel file
// takes no more than it needs to survive a power cut at any instant. They
// buy each new file's contents (2); the user's record of the save and its
// folder, whole on the disk before any file of the set changes (2); each
// marker, written before any rename (2); the folder, so that the backups
// and the markers' names stand before the renames (1); the renames (1); the
// commit, in the record (1); and the clean-up (1).
TEST(StagedFiles, ASaveOfTwoFilesSyncsTenTimes) {
    TempDir dir;
    dir.write("a.fre", "old channels");
    dir.write("a.dat", "old data");
    FaultyFileSystem counting;
    platform::StagedFiles files;
    ASSERT_TRUE(files.Reserve(std::vector<std::string>{dir.file("a.dat"), dir.file("a.fre")}))
        << files.Problem()->Text();
    ASSERT_TRUE(files.Stage(dir.file("a.fre"), Bytes("new channels")));
    ASSERT_TRUE(files.Stage(dir.file("a.dat"), Bytes("new data")));
    ASSERT_TRUE(files.Commit());
    EXPECT_EQ(std::count_if(counting.log.begin(), counting.log.end(),
                            [](const std::string& step) { return step.ends_with(": sync"); }),
              10);
}

TEST(StagedFiles, ASaveThatNeverReachesItsRenamesLeavesTheOldFiles) {
    TempDir dir;
    dir.write("a.dat", "old data");
    {
        platform::StagedFiles files;
        ASSERT_TRUE(files.Stage(dir.file("a.fre"), Bytes("new channels")));
        ASSERT_TRUE(files.Stage(dir.file("a.dat"), Bytes("new data")));
    }
    EXPECT_EQ(dir.read("a.dat"), "old data");
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.fre")));
    EXPECT_TRUE(NoTemporaryFiles(dir));
}

TEST(StagedFiles, AFolderInAFilesPlaceIsNeverMovedAway) {
    TempDir dir;
    dir.write("a.dat", "old data");
    std::filesystem::create_directory(dir.file("a.fre"));
    platform::StagedFiles files;
    EXPECT_FALSE(files.Stage(dir.file("a.fre"), Bytes("new channels")));
    ASSERT_TRUE(files.Problem());
    EXPECT_EQ(files.Problem()->Text(), dir.file("a.fre") + ": Is a directory");
    EXPECT_TRUE(fs::is_directory(dir.file("a.fre")));
    EXPECT_EQ(dir.read("a.dat"), "old data");
}

// Two files with old contents and one new file, saved as one set.
struct SetOfThree {
    TempDir dir;
    FolderContents old, now;
    SetOfThree() {
        dir.write("a.fre", "old channels");
        dir.write("a.dat", "old data");
        old = Contents(dir);
        now = {{"a.fre", "new channels"}, {"a.dat", "new data"}, {"a.ted", "new test data"}};
    }
    std::vector<std::string> Paths() const { return {dir.file("a.fre"), dir.file("a.ted"), dir.file("a.dat")}; }
    // Stages and commits the new set; false when any step failed.
    bool Save() {
        platform::StagedFiles files;
        for (const char* name : {"a.fre", "a.ted", "a.dat"})
            if (!files.Stage(dir.file(name), Bytes(now.at(name)))) return false;
        return files.Commit();
    }
    void Restore() {
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
        for (const auto& [name, bytes] : old) dir.write(name, bytes);
    }
};

// A save that fails at any step before its commit puts the old set back and
// leaves nothing of its own, beside the set or in the user's state folder.
TEST(StagedFiles, AFailureAtAnyStepLeavesTheOldSetWhole) {
    ScopedStateHome state;
    SetOfThree set;
    int total = 0;
    for (int n = 1; n < 200; ++n) {
        set.Restore();
        FaultyFileSystem faults;
        faults.FailStep(n);
        const bool saved = set.Save();
        if (faults.steps < n) {  // the save went through without reaching step n
            total = n - 1;
            EXPECT_TRUE(saved);
            break;
        }
        SCOPED_TRACE("failed " + faults.log[static_cast<std::size_t>(n - 1)]);
        if (!saved) {
            EXPECT_EQ(Contents(set.dir), set.old);
            EXPECT_TRUE(RecordsIn(state.path()).empty());
            continue;
        }
        // Past the commit point only the clean-up can fail: the new set stands,
        // and what is left of the save goes with the next one.
        faults.Heal();
        EXPECT_FALSE(FinishSavesOf(set.Paths()));
        EXPECT_EQ(Contents(set.dir), set.now);
        EXPECT_TRUE(RecordsIn(state.path()).empty());
    }
    EXPECT_GT(total, 20);
}

// A save killed after any of its steps is finished by the next recovery
// or save of its set, as the user's record of it says: the set stands whole,
// old or new, and nothing of the save is left beside it, nor its record.
TEST(StagedFiles, AKillAtAnyStepIsFinishedWholeByTheNextSaveOrRecovery) {
    ScopedStateHome state;
    SetOfThree set;
    for (int n = 0; n < 200; ++n) {
        set.Restore();
        int steps = 0;
        {
            FaultyFileSystem faults;
            faults.DieAfter(n);
            set.Save();
            steps = faults.steps;
        }
        SCOPED_TRACE("killed after step " + std::to_string(n));
        const FolderContents left = Contents(set.dir);
        if (n % 2 == 0) {
            EXPECT_FALSE(FinishSavesOf(set.Paths()));
            const FolderContents after = Contents(set.dir);
            EXPECT_TRUE(after == set.old || after == set.now) << "left " << left.size() << " entries";
            EXPECT_TRUE(NoTemporaryFiles(set.dir));
        } else {
            // The next save of the set finishes the old one first, and a
            // save of another file of the folder meets none of it.
            platform::StagedFiles other;
            ASSERT_TRUE(other.Stage(set.dir.file("other.txt"), Bytes("x")));
            ASSERT_TRUE(other.Commit());
            fs::remove(set.dir.file("other.txt"));
            EXPECT_TRUE(set.Save());
            EXPECT_EQ(Contents(set.dir), set.now) << "left " << left.size() << " entries";
            EXPECT_TRUE(NoTemporaryFiles(set.dir));
        }
        EXPECT_TRUE(RecordsIn(state.path()).empty());
        if (steps <= n) break;  // the save was never cut short
    }
}

TEST(StagedFiles, AFullDiskOrAReadOnlyFolderChangesNothing) {
    SetOfThree set;
    {
        FaultyFileSystem faults;
        faults.DiskFull(20);
        EXPECT_FALSE(set.Save());
    }
    EXPECT_EQ(Contents(set.dir), set.old);
    {
        FaultyFileSystem faults;
        faults.ReadOnlyFolder(set.dir.path());
        platform::StagedFiles files;
        EXPECT_FALSE(files.Stage(set.dir.file("a.dat"), Bytes("new")));
        ASSERT_TRUE(files.Problem());
        EXPECT_EQ(files.Problem()->Text(), set.dir.file("a.dat") + ": Read-only file system");
    }
    EXPECT_EQ(Contents(set.dir), set.old);
}

TEST(StagedFiles, WritingPastTheFileSizeLimitFailsWithoutEndingTheProgram) {
    SetOfThree set;
    set.now["a.dat"] = std::string(64 * 1024, 'd');
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    platform::StagedFiles files;
    const bool staged = files.Stage(set.dir.file("a.dat"), Bytes(set.now["a.dat"]));
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(staged);
    ASSERT_TRUE(files.Problem());
    EXPECT_EQ(files.Problem()->Text(), set.dir.file("a.dat") + ": File too large");
    EXPECT_EQ(Contents(set.dir), set.old);
}

TEST(StagedFiles, NamesOfTheLongestLengthStillSave) {
    TempDir dir;
    const std::string name = std::string(251, 'n') + ".dat";  // 255 bytes
    dir.write(name, "old");
    platform::StagedFiles files;
    ASSERT_TRUE(files.Stage(dir.file(name), Bytes("new")));
    ASSERT_TRUE(files.Stage(dir.file(std::string(251, 'n') + ".fre"), Bytes("channels")));
    ASSERT_TRUE(files.Commit());
    EXPECT_EQ(dir.read(name), "new");
    EXPECT_TRUE(NoTemporaryFiles(dir));
}

TEST(StagedFiles, ALinkKeepsPointingAtTheFileItNames) {
    TempDir dir;
    dir.write("real/radio.dat", "old");
    ::chmod(dir.file("real/radio.dat").c_str(), 0640);
    fs::create_symlink("real/radio.dat", dir.file("link.dat"));
    ASSERT_FALSE(platform::ReplaceFile(dir.file("link.dat"), Bytes("new")));
    EXPECT_TRUE(fs::is_symlink(dir.file("link.dat")));
    EXPECT_EQ(dir.read("real/radio.dat"), "new");
    // The file keeps its permissions.
    EXPECT_EQ(fs::status(dir.file("real/radio.dat")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A trace file of a save under way: open and locked for as long as it lives.
struct HeldTrace {
    int fd;
    explicit HeldTrace(const std::string& path) : fd(::open(path.c_str(), O_RDONLY)) { ::flock(fd, LOCK_EX); }
    ~HeldTrace() { ::close(fd); }
};

// The step of a save of 'n' over 'o' after which the user's record names
// its first temporary file, still empty: the first write after that file
// was made.
int FirstTemporaryFileNamedStep(const SetOfFiles& set) {
    int made = 0, named = 0;
    for (const std::string& line : SaveLog(set)) {
        const int step = std::stoi(line);
        if (!made && line.find(": open ") != std::string::npos && line.ends_with(".tmp")) made = step;
        if (made && !named && step > made && line.ends_with(": write")) named = step;
    }
    return named;
}

// What a save left beside a set goes with the next save in its folder only
// where it holds nothing: an empty temporary file or marker of the user's
// own that no save holds and no record of his names (its save died before
// it wrote a byte there). That the process its name gives still runs says
// nothing (this one does). A temporary file or backup that is not empty may
// be the only copy of a file's new or old contents, and a marker that says
// something tells of a save cut short: they stay, as does a held one,
// another user's, and an earlier version's journal. One a record names
// stays until its record is carried out.
TEST(StagedFiles, OnlyAnEmptyTraceNobodyHoldsOrNamesGoesWhateverItsProcessId) {
    TempDir dir;
    const auto reached = platform::ReachFolder(dir.path());
    ASSERT_TRUE(std::holds_alternative<platform::Folder>(reached));
    const auto newName = [&](platform::traces::Kind kind) {
        return platform::traces::NewName(std::get<platform::Folder>(reached), kind).name;
    };
    const auto markerOf = [&](const char* file) {
        return platform::traces::NameOf(platform::traces::MarkerOf(dir.file(file)));
    };
    using platform::traces::Kind;
    // A save of other files of the folder, killed once its record named its
    // first temporary file, before a byte went in.
    const SetOfFiles other{dir.path(), {"b.fre", "b.ted", "b.dat"}};
    const int named = FirstTemporaryFileNamedStep(other);
    ASSERT_GT(named, 0);
    ASSERT_TRUE(SaveDyingAfter(other, named));
    const FolderContents traces = [&] {
        FolderContents all = Contents(dir);
        std::erase_if(all, [](const auto& e) { return !IsSaveTraceName(e.first); });
        return all;
    }();
    ASSERT_EQ(traces.size(), 1u);
    const std::string recorded = traces.begin()->first;
    ASSERT_EQ(platform::traces::KindOf(recorded), Kind::Temp);
    ASSERT_EQ(traces.begin()->second, "");
    const std::string his = ".kq-4242-3.tmp", hisMarker = markerOf("h.dat");
    struct Case {
        const char* what;
        std::string name;
        std::string holds;
        bool goes;
        bool held = false;
    };
    const Case cases[] = {
        {"an empty temporary file of this user's program", newName(Kind::Temp), "", true},
        {"an empty temporary file named by this process's id", ".kq-" + std::to_string(::getpid()) + "-999999.tmp",
         "", true},
        {"an empty temporary file named by the id of a process that always runs", ".kq-1-5.tmp", "", true},
        {"an empty marker", markerOf("c.dat"), "", true},
        {"a temporary file that holds something", newName(Kind::Temp), "half a file", false},
        {"a backup", newName(Kind::Backup), "old contents", false},
        {"an empty backup", newName(Kind::Backup), "", false},
        {"a marker that says something", markerOf("d.dat"), "half a marker", false},
        {"an empty temporary file held by a save under way", newName(Kind::Temp), "", false, true},
        {"an empty marker held by a save under way", markerOf("e.dat"), "", false, true},
        {"another user's empty temporary file", his, "", false},
        {"another user's empty marker", hisMarker, "", false},
        {"an earlier version's journal", ".kq-1-7.jnl", "KQSAVE 7\n", false},
        {"an empty temporary file the user's record of a save cut short names", recorded, "", false},
    };
    {
        std::vector<std::unique_ptr<HeldTrace>> running;
        for (const Case& c : cases) {
            if (c.name != recorded) dir.write(c.name, c.holds);
            if (c.held) running.push_back(std::make_unique<HeldTrace>(dir.file(c.name)));
        }
        FaultyFileSystem seam;
        seam.ForeignOwner(his);
        seam.ForeignOwner(hisMarker);
        EXPECT_FALSE(platform::ReplaceFile(dir.file("a.dat"), Bytes("new")));
    }
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(dir.file(c.name)), !c.goes) << c.what;
        EXPECT_TRUE(IsSaveTraceName(c.name)) << c.what;
    }
    EXPECT_FALSE(IsSaveTraceName("a.dat"));
    // The record finishes its own save, its temporary file too.
    EXPECT_EQ(other.Load(), other.Loaded('o'));
    EXPECT_FALSE(fs::exists(dir.file(recorded)));
}

// An earlier version's marker led to a journal beside the set; where that
// journal cannot be read (a disk error, or a file this user may not open),
// the marker still tells of a save of its file cut short. A load says so
// and asks, and at the user's word reads the set as it stands; the journal
// is never carried out, so no file moves or goes either way, and the next
// save of the set replaces the marker. A file no marker leads to is never
// kept from its user.
TEST(StagedFiles, AnEarlierVersionsMarkerWhoseJournalCannotBeReadIsToldAndMovesNothing) {
    const std::string journal = ".kq-1-7.jnl";
    struct Case {
        const char* what;
        std::function<void(FaultyFileSystem&)> seam;
    };
    const Case cases[] = {
        {"reading it fails", [&](FaultyFileSystem& seam) { seam.FailReads(journal); }},
        {"it cannot be opened", [&](FaultyFileSystem& seam) { seam.Unopenable(journal); }},
    };
    const std::string told = "A save of a.dat was cut short on 2026-12-13 at 09:41, by an earlier version of this "
                             "program. " + platform::traces::UserName(::geteuid()) +
                             "'s record of that save is not in his state folder (" +
                             platform::traces::StatePathForMessages() +
                             "): " + kEarlierVersion + ". " + kCannotTell;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("a.dat", "old data");
        dir.write("a.fre", "new channels");
        dir.write("b.dat", "other data");
        dir.write(journal, "KQSAVE 3\n");
        dir.write(".kq-1-8.tmp", "may be named in it");
        const std::string marker = platform::traces::NameOf(platform::traces::MarkerOf(dir.file("a.dat")));
        dir.write(marker, earlier_journals::EarlierMarker(journal, "a.dat", 1));
        // When that save was cut short, as its files tell it.
        for (const std::string& name : {journal, marker}) ASSERT_NO_FATAL_FAILURE(CutShortAt0941(dir.file(name)));
        const FolderContents old = Contents(dir);
        const std::vector<std::string> set{dir.file("a.dat"), dir.file("a.fre")};
        const auto load = [&](bool asItStands) {
            return platform::ReadSteadily(
                set, [&] { return dir.read("a.dat") + "|" + dir.read("a.fre"); }, nullptr, asItStands);
        };
        FaultyFileSystem seam;
        c.seam(seam);
        const auto asked = load(false);
        ASSERT_TRUE(std::holds_alternative<platform::FileProblem>(asked));
        const auto& problem = std::get<platform::FileProblem>(asked);
        EXPECT_EQ(problem.kind, platform::FileProblem::Kind::CutShort);
        EXPECT_EQ(problem.Text(), dir.file("a.dat") + ": " + told);
        const auto read = load(true);
        ASSERT_TRUE(std::holds_alternative<std::string>(read));
        EXPECT_EQ(std::get<std::string>(read), "old data|new channels");
        EXPECT_EQ(Contents(dir), old);

        // No marker of b.dat leads to it.
        const auto other = platform::ReadSteadily(std::vector<std::string>{dir.file("b.dat")}, [&] { return dir.read("b.dat"); });
        EXPECT_TRUE(std::holds_alternative<std::string>(other));
        EXPECT_FALSE(platform::ReplaceFile(dir.file("b.dat"), Bytes("new")));
        EXPECT_EQ(dir.read("b.dat"), "new");

        // A save of the set replaces the marker; what it cannot know holds
        // nothing stays.
        platform::StagedFiles files;
        EXPECT_TRUE(files.Stage(dir.file("a.dat"), Bytes("newer data")) &&
                    files.Stage(dir.file("a.fre"), Bytes("newer channels")) && files.Commit());
        EXPECT_EQ(WithoutTraces(Contents(dir)),
                  (FolderContents{{"a.dat", "newer data"}, {"a.fre", "newer channels"}, {"b.dat", "new"}}));
        EXPECT_FALSE(fs::exists(dir.file(marker)));
        EXPECT_EQ(dir.read(journal), "KQSAVE 3\n");
        EXPECT_EQ(dir.read(".kq-1-8.tmp"), "may be named in it");
        const auto after = load(false);
        ASSERT_TRUE(std::holds_alternative<std::string>(after));
        EXPECT_EQ(std::get<std::string>(after), "newer data|newer channels");
    }
}

// A process that saves on request and dies in each save after a given step
// (every later change refused, its files closed, so its locks are gone), yet
// runs on: the id in its traces stays alive, as a killed save's id does once
// another process has it.
class KilledSavesInAChild {
public:
    KilledSavesInAChild(bool hardLinks, const std::function<bool()>& save) {
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(up[0]);
            ::close(down[1]);
            for (int n = 0; ::read(down[0], &n, sizeof n) == sizeof n && n > 0;) {
                char reached = 0;
                {
                    FaultyFileSystem faults;
                    if (!hardLinks) faults.NoHardLinks();
                    faults.DieAfter(n);
                    save();
                    reached = faults.steps > n ? 1 : 0;
                }
                (void)::write(up[1], &reached, 1);
            }
            ::_exit(0);
        }
        ::close(up[1]);
        ::close(down[0]);
        fromChild_ = up[0];
        toChild_ = down[1];
    }
    ~KilledSavesInAChild() {
        ::close(toChild_);  // the child ends
        ::close(fromChild_);
        ::waitpid(pid_, nullptr, 0);
    }
    // Whether the save got past step `n` (else it ended before).
    bool SaveDyingAfter(int n) {
        char reached = 0;
        return ::write(toChild_, &n, sizeof n) == sizeof n && ::read(fromChild_, &reached, 1) == 1 && reached;
    }

private:
    pid_t pid_ = 0;
    int fromChild_ = -1, toChild_ = -1;
};

TEST(StagedFiles, EveryNameStaysWholeAndOnlyADeadSaveIsFinishedWhereverItsFolderWent) {
    enum class Stop { LeftRunning, DiedThoughItsIdLives, DiedAndItsFolderMoved };
    TempDir dir;
    const std::string folder = dir.file("set"), moved = dir.file("moved");
    const FolderContents old = {{"a.fre", "old channels"}, {"a.dat", "old data"}};
    const FolderContents now = {{"a.fre", "new channels"}, {"a.dat", "new data"}, {"a.ted", "new test data"}};
    const auto save = [&] {
        platform::StagedFiles files;
        for (const char* name : {"a.fre", "a.ted", "a.dat"})
            if (!files.Stage(folder + "/" + name, Bytes(now.at(name)))) return false;
        return files.Commit();
    };
    const auto paths = [](const std::string& in) {
        return std::vector<std::string>{in + "/a.fre", in + "/a.ted", in + "/a.dat"};
    };
    // Every name holds a whole file, old or new.
    const auto expectWhole = [&](const FolderContents& left) {
        for (const auto& [name, bytes] : now) {
            const auto at = left.find(name);
            const bool whole = at == left.end() ? !old.contains(name)
                                                : at->second == bytes || (old.contains(name) && at->second == old.at(name));
            EXPECT_TRUE(whole) << name << " holds \"" << (at == left.end() ? "" : at->second) << "\"";
        }
    };
    for (bool hardLinks : {true, false})
        for (Stop stop : {Stop::LeftRunning, Stop::DiedThoughItsIdLives, Stop::DiedAndItsFolderMoved}) {
            std::optional<KilledSavesInAChild> child;
            if (stop == Stop::DiedThoughItsIdLives) child.emplace(hardLinks, save);
            for (int n = 1;; ++n) {
                SCOPED_TRACE("step " + std::to_string(n) + (hardLinks ? "" : " without hard links") + ", case " +
                             std::to_string(static_cast<int>(stop)));
                fs::remove_all(folder);
                fs::remove_all(moved);
                for (const auto& [name, bytes] : old) dir.write("set/" + name, bytes);
                bool reached = false;
                if (stop == Stop::LeftRunning) {
                    // Another recovery comes by while the save is at step n:
                    // a running save is nobody else's to finish, and it says
                    // so once it has waited as long as it may.
                    FaultyFileSystem faults;
                    if (!hardLinks) faults.NoHardLinks();
                    faults.beforeStep = [&](int step) {
                        if (step != n || reached) return;
                        reached = true;
                        const FolderContents left = Contents(folder);
                        expectWhole(left);
                        platform::ScopedLockPatience impatient(std::chrono::milliseconds(0));
                        const auto busy = FinishSavesOf(paths(folder));
                        ASSERT_TRUE(busy);
                        EXPECT_EQ(busy->reason, "Another program is saving this file; try again when it is done");
                        EXPECT_EQ(Contents(folder), left);
                    };
                    EXPECT_TRUE(save());
                    if (reached) EXPECT_EQ(Contents(folder), now);
                } else if (stop == Stop::DiedThoughItsIdLives) {
                    reached = child->SaveDyingAfter(n);
                } else {
                    FaultyFileSystem faults;
                    if (!hardLinks) faults.NoHardLinks();
                    faults.DieAfter(n);
                    save();
                    reached = faults.steps > n;
                }
                if (!reached) {
                    EXPECT_EQ(Contents(folder), now);
                    EXPECT_GT(n, 20);
                    break;
                }
                if (stop == Stop::LeftRunning) continue;
                expectWhole(Contents(folder));
                std::string recovered = folder;
                if (stop == Stop::DiedAndItsFolderMoved) {
                    fs::rename(folder, moved);
                    recovered = moved;
                }
                EXPECT_FALSE(FinishSavesOf(paths(recovered)));
                const FolderContents done = Contents(recovered);
                EXPECT_TRUE(done == old || done == now) << done.size() << " entries";
            }
        }
}

TEST(StagedFiles, ARelativePathSavesFromTheWorkingFolder) {
    TempDir dir;
    dir.write("d/a.dat", "old data");
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    bool saved = false;
    std::string problem;
    {
        platform::StagedFiles files;
        saved = files.Stage("d/a.fre", Bytes("new channels")) && files.Stage("d/a.dat", Bytes("new data"));
        // The names were taken from the working folder as it stood.
        fs::current_path(before);
        saved = saved && files.Commit();
        if (files.Problem()) problem = files.Problem()->Text();
    }
    EXPECT_TRUE(saved) << problem;
    EXPECT_EQ(Contents(dir.file("d")), (FolderContents{{"a.fre", "new channels"}, {"a.dat", "new data"}}));
}

// Writes are refused for paths ending in `name`, as for a file whose owner
// is someone else.
struct NoWriteAccessTo : FaultyFileSystem {
    explicit NoWriteAccessTo(std::string name) : name(std::move(name)) {}
    int AccessAt(int folder, const std::string& file, int mode) override {
        if ((mode & W_OK) && PathOf(folder, file).ends_with(name)) return errno = EACCES, -1;
        return FaultyFileSystem::AccessAt(folder, file, mode);
    }
    std::string name;
};

TEST(StagedFiles, AFileTheUserMayNotWriteIsNeitherReplacedNorRewritten) {
    struct Case { const char* what; mode_t mode; bool systemRefuses; };
    const Case cases[] = {
        // The mode decides even for the superuser, whom the system lets write.
        {"no write permission for anyone", 0444, false},
        {"the system refuses to open it for writing", 0644, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("a.fre", "old channels");
        dir.write("a.dat", "old data");
        ASSERT_EQ(::chmod(dir.file("a.dat").c_str(), c.mode), 0);
        const FolderContents old = Contents(dir);
        std::optional<NoWriteAccessTo> refusing;
        if (c.systemRefuses) refusing.emplace("a.dat");
        const std::string denied = dir.file("a.dat") + ": Permission denied";
        {
            platform::StagedFiles files;
            ASSERT_TRUE(files.Stage(dir.file("a.fre"), Bytes("new channels"))) << c.what;
            EXPECT_FALSE(files.Stage(dir.file("a.dat"), Bytes("new data"))) << c.what;
            ASSERT_TRUE(files.Problem()) << c.what;
            EXPECT_EQ(files.Problem()->Text(), denied) << c.what;
        }
        for (const char* head : {"new", "old"}) {  // an unchanged head is refused all the same
            const auto problem = platform::WriteFileHead(dir.file("a.dat"), Bytes(head));
            ASSERT_TRUE(problem) << c.what << ", " << head;
            EXPECT_EQ(problem->Text(), denied) << c.what << ", " << head;
        }
        EXPECT_EQ(Contents(dir), old) << c.what;
    }
}

TEST(StagedFiles, AFolderThatDoesNotExistCannotBeStaged) {
    TempDir dir;
    platform::StagedFiles files;
    EXPECT_FALSE(files.Stage(dir.file("no/such/folder.dat"), Bytes("x")));
}

}  // namespace

namespace {

TEST(StagedFiles, AFileSystemThatKeepsNoPermissionsStillSaves) {
    for (int error : {ENOSYS, EPERM}) {
        SetOfThree set;
        ::chmod(set.dir.file("a.dat").c_str(), 0600);
        FaultyFileSystem faults;
        faults.NoModes(error);
        EXPECT_TRUE(set.Save()) << error;
        EXPECT_EQ(Contents(set.dir), set.now) << error;
        // The new file was born with the old one's permissions all the same.
        EXPECT_EQ(fs::status(set.dir.file("a.dat")).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << error;
    }
}

}  // namespace

namespace {

// The user's record alone moves a file of his set, and it names only what
// this file layer gives a save: each temporary file and backup by a name of
// its kind beside the file it stands for, each file of the set by a name
// that is no trace's, and no name with a NUL byte. A record that names
// anything else was written by no save of this program's: it is no record,
// moves and removes nothing, and goes. Where the record named a file of its
// own save, each case names another name of that very file in its place,
// so that carrying it out would move or remove that name; the record as its
// save wrote it puts the old set back.
TEST(StagedFiles, ARecordNamingWhatNoSaveMakesIsNoRecordMovesNothingAndGoes) {
    ScopedStateHome state;
    enum class Field { None, Temp, Backup, File };
    struct Case {
        const char* what;
        std::size_t file;  // of the set, whose line the record gives otherwise
        Field field;
        std::function<std::string(const std::string& own)> instead;  // the name given in place of `own`
        bool linked;  // that name is another name of the very file the record named
    };
    const Case cases[] = {
        {"the record as its save wrote it", 0, Field::None, {}, false},
        {"a temporary file in another folder", 1, Field::Temp,
         [](const std::string& own) { return "../victim/" + own; }, true},
        {"a backup in another folder", 0, Field::Backup, [](const std::string& own) { return "../victim/" + own; },
         true},
        {"a backup that is a plain file", 0, Field::Backup, [](const std::string&) { return std::string("plain.txt"); },
         true},
        {"a temporary file named as a backup", 1, Field::Temp,
         [](const std::string&) { return std::string(".kq-1-9.bak"); }, true},
        {"a file of the set whose name holds a NUL byte", 1, Field::File,
         [](const std::string& own) { return own + std::string(1, '\0') + "x"; }, false},
        {"a file of the set named as a trace", 1, Field::File,
         [](const std::string&) { return std::string(".kq-1-9.jnl"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("victim/notes.txt", "keep me");
        fs::create_directory(dir.file("set"));
        const SetOfFiles set{dir.file("set")};
        set.Reset('o');
        ASSERT_TRUE(SaveDyingAfterItsFirstFileWentIn(set));
        const FolderContents records = RecordsIn(state.path());
        ASSERT_EQ(records.size(), 1u);
        std::string text = records.begin()->second;
        const auto record = platform::traces::DecodeRecord(Bytes(text));
        ASSERT_TRUE(record);
        ASSERT_EQ(record->files.size(), 3u);
        const platform::traces::RecordedFile& f = record->files[c.file];
        if (c.field != Field::None) {
            const std::string own = c.field == Field::Temp     ? f.temp
                                    : c.field == Field::Backup ? f.backup
                                                               : platform::traces::NameOf(f.target);
            const std::string instead = c.instead(own);
            const auto field = [](const std::string& name) { return " " + std::to_string(name.size()) + ":" + name + " "; };
            const std::size_t at = text.find(field(own));
            ASSERT_NE(at, std::string::npos);
            ASSERT_EQ(text.find(field(own), at + 1), std::string::npos);
            text.replace(at, field(own).size(), field(instead));
            if (c.linked) ASSERT_EQ(::link((set.folder + "/" + own).c_str(), (set.folder + "/" + instead).c_str()), 0);
            dir.write("record", text);
            fs::rename(dir.file("record"), state.path() + "/kq314/" + records.begin()->first);
        }
        const FolderContents cutShort = Contents(set.folder), victim = Contents(dir.file("victim"));
        const std::string loaded = LoadSaying(set);
        if (c.field == Field::None) {
            EXPECT_EQ(loaded, set.Loaded('o'));
            EXPECT_EQ(Contents(set.folder), set.Version('o'));
        } else {
            // Nothing of his says how the set stands: he is asked.
            EXPECT_EQ(loaded.substr(0, loaded.find(" was cut short")),
                      "refused: " + set.folder + "/a.fre: A save of a.fre, a.ted and a.dat");
            EXPECT_NE(loaded.find("record of that save is not in his state folder"), std::string::npos) << loaded;
            EXPECT_EQ(Contents(set.folder), cutShort);
        }
        EXPECT_EQ(Contents(dir.file("victim")), victim);
        EXPECT_TRUE(RecordsIn(state.path()).empty());
    }
}

}  // namespace

namespace {

// A file of the set that appears, goes or changes hands while the set is
// saved (another user's, in a folder he may write) is not the file the save
// checked: the save is refused before its record is whole, leaves none of
// its traces, and the file stays as whoever changed it left it; once his
// file is gone, the set saves again. Whatever stands at a name the save
// gives one of its traces is named as that trace, and the set's file only
// as the file.
TEST(StagedFiles, WhatChangesAtTheSetsNamesWhileItIsSavedIsNamedAndChangesNothing) {
    const std::string other = platform::traces::UserName(::geteuid() + 1);
    struct Case {
        const char* what;
        bool hadChannels;  // a.fre stood when the save began
        // What happens at a.fre (or at the name it shows) when the save
        // places its first marker, or its first backup.
        std::function<void(const TempDir&, const std::string& trace)> meanwhile;
        bool atBackup;
        std::string says;  // after the path of a.fre or of the trace
        std::string foreign = "";
    };
    const Case cases[] = {
        {"another user's file appears where the set had none", false,
         [](const TempDir& dir, const std::string&) { dir.write("a.fre", "his"); }, false,
         "A file of " + other + "'s was put at this name while it was being saved; nothing was changed", "a.fre"},
        {"the file is removed", true, [](const TempDir& dir, const std::string&) { fs::remove(dir.file("a.fre")); },
         false, "This file was removed while it was being saved; nothing was changed"},
        {"another file takes its place", true,
         [](const TempDir& dir, const std::string&) {
             dir.write("x", "his");
             fs::rename(dir.file("x"), dir.file("a.fre"));
         },
         false, "A file took this file's place while it was being saved; nothing was changed"},
        {"a link takes its place", true,
         [](const TempDir& dir, const std::string&) {
             fs::remove(dir.file("a.fre"));
             fs::create_symlink("a.dat", dir.file("a.fre"));
         },
         false, "A symbolic link took this file's place while it was being saved; nothing was changed"},
        {"the file changes hands", true, [](const TempDir&, const std::string&) {}, false,
         "A file of " + other + "'s took this file's place while it was being saved; nothing was changed", "a.fre"},
        {"a file stands at its backup's name", true,
         [](const TempDir&, const std::string& backup) {
             const int fd = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
             ASSERT_GE(fd, 0);
             ::close(fd);
         },
         true, "A file stands where the save of a.fre keeps the old file; nothing was changed, save again"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        if (c.hadChannels) dir.write("a.fre", "old channels");
        dir.write("a.dat", "old data");
        std::string trace;
        FolderContents during;
        std::optional<platform::FileProblem> problem;
        {
            FaultyFileSystem seam;
            bool done = false;
            seam.beforeStep = [&](int) {
                const std::string& step = seam.log.back();
                const auto kind = platform::traces::KindOf(platform::traces::NameOf(step.substr(step.rfind(' ') + 1)));
                const bool there = c.atBackup ? step.find(": link " + dir.file("a.fre")) != std::string::npos &&
                                                    kind == platform::traces::Kind::Backup
                                              : step.find(": open ") != std::string::npos &&
                                                    kind == platform::traces::Kind::Marker;
                if (done || !there) return;
                done = true;
                trace = step.substr(step.rfind(' ') + 1);
                // The other user's program changes the name before this step.
                if (!c.foreign.empty()) seam.ForeignOwner(c.foreign);
                c.meanwhile(dir, trace);
                during = WithoutTraces(Contents(dir));
            };
            platform::StagedFiles files;
            ASSERT_TRUE(files.Stage(dir.file("a.fre"), Bytes("new channels"))) << c.what;
            ASSERT_TRUE(files.Stage(dir.file("a.dat"), Bytes("new data"))) << c.what;
            EXPECT_FALSE(files.Commit()) << c.what;
            problem = files.Problem();
            ASSERT_TRUE(done) << c.what;
        }
        ASSERT_TRUE(problem) << c.what;
        EXPECT_EQ(problem->Text(), (c.atBackup ? trace : dir.file("a.fre")) + ": " + c.says) << c.what;
        // Nothing of the save's is left but what stood in its way.
        FolderContents left = Contents(dir);
        if (c.atBackup) left.erase(platform::traces::NameOf(trace));
        EXPECT_EQ(left, during) << c.what;
        EXPECT_EQ(dir.read("a.dat"), "old data") << c.what;

        // Once what came in the way is gone, the set saves.
        if (c.atBackup) fs::remove(trace);
        fs::remove(dir.file("a.fre"));
        platform::StagedFiles again;
        EXPECT_TRUE(again.Stage(dir.file("a.fre"), Bytes("new channels")) &&
                    again.Stage(dir.file("a.dat"), Bytes("new data")) && again.Commit())
            << c.what;
        EXPECT_EQ(dir.read("a.fre"), "new channels") << c.what;
        EXPECT_TRUE(NoTemporaryFiles(dir)) << c.what;
    }

    // A file saved alone goes in without markers or backups: what stands at
    // its name is looked at once more before the rename.
    TempDir dir;
    dir.write("a.fre", "old channels");
    platform::StagedFiles files;
    ASSERT_TRUE(files.Stage(dir.file("a.fre"), Bytes("new channels")));
    dir.write("x", "his");
    fs::rename(dir.file("x"), dir.file("a.fre"));
    EXPECT_FALSE(files.Commit());
    ASSERT_TRUE(files.Problem());
    EXPECT_EQ(files.Problem()->Text(),
              dir.file("a.fre") + ": A file took this file's place while it was being saved; nothing was changed");
    EXPECT_EQ(dir.read("a.fre"), "his");
    EXPECT_TRUE(NoTemporaryFiles(dir));
}

// The user's own file of a group he is not in: only the superuser could give
// a new file that group, and a new file without it would shut out those the
// group lets in. The save is refused when the file is staged, whole or by
// its head, and leaves nothing in the folder: no file is written over in
// place.
TEST(StagedFiles, AFileWhoseGroupANewFileCannotBeGivenIsRefusedWhenStaged) {
    const std::string me = platform::traces::UserName(::geteuid());
    const std::string refused = ": A new file here cannot be given this file's group (" +
                                platform::traces::GroupName(FaultyFileSystem::kForeignGroup) +
                                ", which is not one of " + me + "'s), and it is not saved over; nothing was changed";
    for (const bool head : {false, true}) {
        SCOPED_TRACE(head ? "its head staged" : "staged whole");
        TempDir dir;
        dir.write("a.fre", "old channels");
        dir.write("a.dat", "old data");
        const FolderContents old = Contents(dir);
        {
            FaultyFileSystem seam;
            seam.NoOwners();
            seam.ForeignGroup("/a.dat");
            platform::StagedFiles files;
            ASSERT_TRUE(files.Stage(dir.file("a.fre"), Bytes("new channels")));
            EXPECT_FALSE(head ? files.StageHead(dir.file("a.dat"), Bytes("new"))
                              : files.Stage(dir.file("a.dat"), Bytes("new data")));
            ASSERT_TRUE(files.Problem());
            EXPECT_EQ(files.Problem()->Text(), dir.file("a.dat") + refused);
            // Where a save under another name goes.
            EXPECT_EQ(files.Problem()->kind, platform::FileProblem::Kind::SaveElsewhere);
            EXPECT_EQ(WithoutTraces(Contents(dir)), old);
        }
        EXPECT_EQ(Contents(dir), old);
    }
}

}  // namespace
