// One set of files saved, recovered and loaded by two processes at once, or
// by one after another died: at every step of a save or of a recovery, a
// load reads one whole set and leaves a save under way alone, a save never
// mixes with another or is undone after it, and a save cut short keeps
// nobody from the other files of its folder, nor from its own set for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "FaultyFileSystem.h"
#include "FolderContents.h"
#include "RecordedSaves.h"
#include "SaveMessageTexts.h"
#include "SavedSet.h"
#include "ScopedStateHome.h"
#include "TempDir.h"
#include "platform/save/CutShort.h"
#include "platform/save/FolderLocks.h"
#include "platform/save/SaveRecord.h"
#include "platform/save/SaveRecovery.h"
#include "platform/save/SaveTraces.h"
#include "platform/save/StagedFiles.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kBusy = "Another program is saving this file; try again when it is done";

// Saves version `v`, telling the test once it waits for another program.
std::string SaveSayingWhenItWaits(const SetOfFiles& set, char v, ChildProcess::Parent& parent) {
    FaultyFileSystem watched;
    bool said = false;
    watched.onPause = [&] {
        if (!said) parent.Send("waiting");
        said = true;
    };
    return set.Save(v);
}

TEST(SaveRecovery, ARecoveryCutShortAtAnyOfItsStepsIsFinishedByTheNextAndLocksNothingOut) {
    FaultyFileSystem quick;  // counts no kill and skips the syncs, which would only slow each step down
    TempDir dir;
    const SetOfFiles set{dir.path()};
    const SetOfFiles other{dir.path(), {"b.fre", "b.dat", "b.cb"}};
    for (bool hardLinks : {true, false})
        for (int n = 1;; ++n) {
            set.Reset('o');
            if (!SaveDyingAfter(set, n, hardLinks)) break;
            for (int m = 0;; ++m) {
                SCOPED_TRACE("save killed after step " + std::to_string(n) + ", its recovery after step " +
                             std::to_string(m) + (hardLinks ? "" : ", without hard links"));
                set.Reset('o');
                SaveDyingAfter(set, n, hardLinks);
                int steps = 0;
                {
                    // What a dead process would have waited for is nobody's.
                    platform::ScopedLockPatience impatient{0ms};
                    FaultyFileSystem faults;
                    if (!hardLinks) faults.NoHardLinks();
                    faults.DieAfter(m);
                    set.Load();  // the load's recovery is cut short
                    steps = faults.steps;
                }
                const std::string loaded = set.Load();
                EXPECT_TRUE(loaded == set.Loaded('o') || loaded == set.Loaded('n')) << loaded;
                EXPECT_TRUE(NoTemporaryFiles(dir));
                // Every other file of the folder still saves.
                EXPECT_EQ(other.Save('b'), "");
                for (const auto& name : other.names) fs::remove(dir.file(name));
                if (steps <= m) break;
            }
        }
}

TEST(SaveRecovery, TwoLoadsAfterACrashReadTheSameWholeSet) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    // Each load's steps are slow, so one comes by while the other recovers.
    const auto load = [&](int, ChildProcess::Parent&) {
        FaultyFileSystem slow;
        slow.beforeStep = [](int) { std::this_thread::sleep_for(1ms); };
        return set.Load();
    };
    ChildProcess first(load), second(load);
    for (int n = 1;; ++n) {
        SCOPED_TRACE("save killed after step " + std::to_string(n));
        set.Reset('o');
        if (!SaveDyingAfter(set, n)) break;
        first.Start(0);
        second.Start(0);
        const std::string a = first.Receive(), b = second.Receive();
        EXPECT_TRUE(a == set.Loaded('o') || a == set.Loaded('n')) << a;
        EXPECT_EQ(a, b);
        EXPECT_TRUE(NoTemporaryFiles(dir));
    }
}

TEST(SaveRecovery, ASecondSaveWaitsForOneUnderWayOrGivesUpAndNeverMixesWithIt) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    const auto saveB = [&](int patienceMs, ChildProcess::Parent& parent) {
        platform::ScopedLockPatience patience{std::chrono::milliseconds(patienceMs)};
        return SaveSayingWhenItWaits(set, 'b', parent);
    };
    ChildProcess impatient(saveB), patient(saveB);
    for (bool firstDies : {false, true})
        for (int n = 1;; ++n) {
            SCOPED_TRACE("the first save held before step " + std::to_string(n) + (firstDies ? ", then killed" : ""));
            set.Reset('o');
            bool reached = false;
            {
                FaultyFileSystem faults;
                if (firstDies) faults.DieAfter(n - 1);
                faults.beforeStep = [&](int step) {
                    if (step != n) return;
                    reached = true;
                    const FolderContents before = Contents(dir);
                    EXPECT_EQ(impatient.Run(0), dir.file("a.fre") + ": " + kBusy);
                    EXPECT_EQ(Contents(dir), before);
                    patient.Start(10'000);
                    EXPECT_EQ(patient.Receive(), "waiting");
                };
                set.Save('a');
            }
            if (!reached) break;
            // The second save went in after the first one, whole or dead.
            EXPECT_EQ(patient.Receive(), "");
            EXPECT_EQ(Contents(dir), set.Version('b'));
            EXPECT_EQ(set.Load(), set.Loaded('b'));
        }
}

TEST(SaveRecovery, ASaveWaitsWhileAnotherProcessRecoversADeadSaveAndIsNotUndoneByIt) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    // Recovers, stopping before its first step until it is told to go on.
    ChildProcess recovery([&](int, ChildProcess::Parent& parent) {
        FaultyFileSystem faults;
        faults.beforeStep = [&](int step) {
            if (step != 1) return;
            parent.Send("recovering");
            parent.Receive();
        };
        const auto problem = FinishSavesOf(set.Paths());
        return problem ? problem->Text() : "";
    });
    ChildProcess saver([&](int, ChildProcess::Parent& parent) { return SaveSayingWhenItWaits(set, 'b', parent); });
    for (int n = 1;; ++n) {
        SCOPED_TRACE("save killed after step " + std::to_string(n));
        set.Reset('o');
        if (!SaveDyingAfter(set, n)) break;
        recovery.Start(0);
        std::string recovered = recovery.Receive();
        saver.Start(0);
        if (recovered == "recovering") {
            EXPECT_EQ(saver.Receive(), "waiting");
            recovery.Send("go");
            recovered = recovery.Receive();
        }
        EXPECT_EQ(recovered, "");
        EXPECT_EQ(saver.Receive(), "");
        EXPECT_EQ(Contents(dir), set.Version('b'));
        EXPECT_EQ(set.Load(), set.Loaded('b'));
    }
}

TEST(SaveRecovery, LoadsWhileAnotherProcessSavesReadOneWholeSet) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    set.Reset('a');
    // Slow saves one after another until the test has loaded enough, so that
    // many loads come while one is half-way.
    ChildProcess saver([&](int, ChildProcess::Parent& parent) {
        FaultyFileSystem slow;
        slow.beforeStep = [](int) { std::this_thread::sleep_for(200us); };
        parent.Send("saving");
        for (int i = 0; !parent.Pending(); ++i) {
            if (std::string problem = set.Save(i % 2 ? 'a' : 'b'); !problem.empty()) return problem;
            std::this_thread::sleep_for(1ms);
        }
        return std::string();
    });
    saver.Start(0);
    ASSERT_EQ(saver.Receive(), "saving");
    int loads = 0, mixed = 0;
    for (const auto end = std::chrono::steady_clock::now() + 300ms; std::chrono::steady_clock::now() < end; ++loads) {
        const std::string loaded = set.Load();
        if (loaded != set.Loaded('a') && loaded != set.Loaded('b') && mixed++ == 0) ADD_FAILURE() << loaded;
    }
    saver.Send("enough");
    EXPECT_EQ(saver.Receive(), "");
    EXPECT_EQ(mixed, 0) << "of " << loads << " loads";
}

// A load in another process while a save runs leaves the save alone at
// every step: it waits, then says another program is saving, and removes
// nothing, neither the save's files nor its record; the save then finishes
// as if alone. Where the load cannot hold the folder (one it may enter but
// not list), the save's hold on its record and markers keeps it off; where
// the file system keeps no locks, the program the record or a marker names
// is running, so the load waits all the same. Such a load reads the set
// only at a step where no record of the save names a file yet, or any
// longer: the set is whole then.
TEST(SaveRecovery, ALoadInAnotherProcessLeavesARunningSaveAndItsRecordAlone) {
    ScopedStateHome state;
    TempDir dir;
    const SetOfFiles set{dir.path()};
    enum Loader { HoldsTheFolder, CannotHoldTheFolder, WithoutLocks };
    ChildProcess load([&](int loader, ChildProcess::Parent&) {
        platform::ScopedLockPatience impatient{0ms};
        FaultyFileSystem seam;
        if (loader == CannotHoldTheFolder) seam.Unlistable(dir.path());
        if (loader == WithoutLocks) seam.NoLocks();
        return set.Load();
    });
    const std::string busy = "refused: " + dir.file("a.fre") + ": " + kBusy;
    const std::string byThisProcess = " by process " + std::to_string(::getpid()) +
                                      " on this machine is under way; try again when it is done";
    const auto saidBusy = [&](Loader loader, const std::string& loaded) {
        if (loaded == busy) return true;
        // Where nothing is locked, the program the record names says so.
        return loader == WithoutLocks && loaded.starts_with("refused: " + dir.file("a.fre") + ": A save of ") &&
               loaded.ends_with(byThisProcess);
    };
    struct Case {
        const char* what;
        Loader loader;
    };
    const Case cases[] = {
        {"the load holds the folder", HoldsTheFolder},
        {"the load cannot hold the folder", CannotHoldTheFolder},
        {"the load's file system keeps no locks", WithoutLocks},
    };
    for (const Case& c : cases)
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(c.what) + ", the save held before step " + std::to_string(n));
            set.Reset('o');
            bool reached = false;
            {
                FaultyFileSystem watched;
                watched.beforeStep = [&](int step) {
                    if (step != n) return;
                    reached = true;
                    const FolderContents before = Contents(dir), records = Contents(StateFolder());
                    const std::string loaded = load.Run(c.loader);
                    if (c.loader == HoldsTheFolder ||
                        std::any_of(records.begin(), records.end(), [](const auto& r) { return NamesAFile(r.second); }))
                        EXPECT_TRUE(saidBusy(c.loader, loaded)) << loaded;
                    else
                        EXPECT_TRUE(loaded == set.Loaded('o') || loaded == set.Loaded('n')) << loaded;
                    EXPECT_EQ(Contents(dir), before);
                    EXPECT_EQ(Contents(StateFolder()), records);
                };
                EXPECT_EQ(set.Save('n'), "");
            }
            if (!reached) break;
            EXPECT_EQ(Contents(dir), set.Version('n'));
            EXPECT_TRUE(Contents(StateFolder()).empty());
        }
}

// A record of the user's that cannot finish its save (the old contents it
// would put back are gone, as to someone who cleared the folder of hidden
// files) changes nothing. A load of its set is told what stands and asked;
// at his word it reads the set as it stands. A save of the set goes through
// and writes every file anew, and once its record meets a set that holds
// none of its save's files, it goes. The other files of the folder are
// never kept from a load or a save.
TEST(SaveRecovery, ARecordThatCannotFinishItsSaveIsToldAndKeepsNoSaveFromTheSet) {
    ScopedStateHome state;
    TempDir dir;
    const SetOfFiles set{dir.path()};
    set.Reset('o');
    ASSERT_TRUE(SaveDyingAfterItsFirstFileWentIn(set));
    for (const auto& [name, bytes] : Contents(dir))
        if (platform::traces::KindOf(name) == platform::traces::Kind::Backup) fs::remove(dir.file(name));
    const FolderContents records = Contents(StateFolder());
    ASSERT_EQ(records.size(), 1u);
    CutShortAt0941(StateFolder() + "/" + records.begin()->first);
    const FolderContents mixed = Contents(dir);
    {
        platform::SetReading reading;
        const auto told = reading.Hold(set.Paths(), platform::LockDeadline());
        ASSERT_TRUE(told);
        EXPECT_EQ(told->kind, platform::FileProblem::Kind::CutShort);
        EXPECT_EQ(told->Text(),
                  dir.file("a.fre") + ": A save of a.fre, a.ted and a.dat was cut short on 2026-12-13 at 09:41, by "
                  "this program on this machine, and " +
                  platform::traces::UserName(::geteuid()) + "'s record of it cannot finish it: a.fre holds that "
                  "save's new contents; a.ted and a.dat hold their old contents; the old contents of a.fre are "
                  "missing. Nothing was changed.");
    }
    std::string asItStands;
    for (const auto& name : set.names)
        asItStands += name + "=" + (name == "a.fre" ? set.Version('n') : set.Version('o')).at(name) + "\n";
    EXPECT_EQ(LoadSaying(set, true), asItStands);
    EXPECT_EQ(Contents(dir), mixed);
    EXPECT_EQ(Contents(StateFolder()), records);

    const SetOfFiles other{dir.path(), {"b.fre", "b.ted", "b.dat"}};
    EXPECT_EQ(other.Save('b'), "");
    EXPECT_EQ(other.Load(), other.Loaded('b'));
    EXPECT_FALSE(platform::WriteFileHead(dir.file("c.cb"), Bytes("book")));
    for (const char* name : {"b.fre", "b.ted", "b.dat", "c.cb"}) fs::remove(dir.file(name));

    EXPECT_EQ(set.Save('b'), "");
    EXPECT_EQ(set.Load(), set.Loaded('b'));
    EXPECT_EQ(Contents(dir), set.Version('b'));
    EXPECT_TRUE(Contents(StateFolder()).empty());
}

// Every read of a file whose path holds `part` fails with EIO once the file
// is open, as on a disk with a bad block.
struct FailingReads : FaultyFileSystem {
    explicit FailingReads(std::string part) : part(std::move(part)) {}
    int OpenAt(int folder, const std::string& name, int flags, mode_t mode) override {
        const int fd = FaultyFileSystem::OpenAt(folder, name, flags, mode);
        if (fd >= 0 && PathOf(folder, name).find(part) != std::string::npos) failing.insert(fd);
        return fd;
    }
    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        if (failing.contains(fd)) return errno = EIO, -1;
        return FaultyFileSystem::Read(fd, buffer, size);
    }
    int Close(int fd) override {
        failing.erase(fd);
        return FaultyFileSystem::Close(fd);
    }
    std::string part;
    std::set<int> failing;
};

// A record of the user's that cannot be read now (a disk error, or a file
// he may not open) is still his: a load keeps it and changes nothing, and
// does not read the set as whole, since it cannot tell; once the record can
// be read, it finishes its save.
TEST(SaveRecovery, ARecordThatCannotBeReadNowIsKeptUntilItCanBe) {
    ScopedStateHome state;
    TempDir dir;
    const SetOfFiles set{dir.path()};
    struct Case {
        const char* what;
        bool opens;  // else it cannot be opened, as a file another user made private
    };
    const Case cases[] = {
        {"reading it fails", true},
        {"it cannot be opened", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set.Reset('o');
        ASSERT_TRUE(SaveDyingAfterItsFirstFileWentIn(set));
        const FolderContents mixed = Contents(dir), records = Contents(StateFolder());
        ASSERT_EQ(records.size(), 1u);
        {
            FailingReads seam(".save");
            if (!c.opens) seam.Unopenable(".save");
            const std::string loaded = set.Load();
            EXPECT_TRUE(loaded.starts_with("refused: ")) << loaded;
        }
        EXPECT_EQ(Contents(dir), mixed);
        EXPECT_EQ(Contents(StateFolder()), records);
        EXPECT_EQ(set.Load(), set.Loaded('o'));
        EXPECT_TRUE(NoTemporaryFiles(dir));
        EXPECT_TRUE(Contents(StateFolder()).empty());
    }
}

// A record whose save is over (rolled back or finished, nothing of it left
// beside the set) but that cannot be removed now (a state folder that
// refuses it, or one whose disk was remounted read-only) keeps no load from
// the set: the set is whole, nothing else saves it, and the load does not
// wait for a save that does not run. The record goes once it can.
TEST(SaveRecovery, ARecordThatIsOverButCannotBeRemovedKeepsNoLoadFromTheSet) {
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "a read-only state folder" : "a record the state folder keeps");
        ScopedStateHome state;
        TempDir dir;
        const SetOfFiles set{dir.path()};
        set.Reset('o');
        ASSERT_TRUE(SaveDyingAfterItsFirstFileWentIn(set));
        {
            platform::ScopedLockPatience impatient{0ms};
            FaultyFileSystem seam;
            if (readOnly)
                seam.ReadOnlyFolder(StateFolder());
            else
                seam.Undeletable(".save");
            EXPECT_EQ(set.Load(), set.Loaded('o'));
        }
        EXPECT_EQ(Contents(dir), set.Version('o'));
        EXPECT_EQ(set.Load(), set.Loaded('o'));
        EXPECT_TRUE(Contents(StateFolder()).empty());
    }
}

// A trace file another process holds: open and locked while it lives.
struct HeldTrace {
    int fd;
    explicit HeldTrace(const std::string& path) : fd(::open(path.c_str(), O_RDONLY)) { ::flock(fd, LOCK_EX); }
    ~HeldTrace() { ::close(fd); }
};

// The file, by name, that the folder holds of a kind of trace; "" when none.
std::string TraceIn(const std::string& folder, platform::traces::Kind kind) {
    for (const auto& [name, bytes] : Contents(folder))
        if (platform::traces::KindOf(name) == kind) return folder + "/" + name;
    return "";
}

// Something at every marker's name whenever a save makes its marker there,
// and gone whenever it looks: the name keeps changing hands.
struct ChangingMarkers : FaultyFileSystem {
    static bool IsMarker(const std::string& path) {
        return platform::traces::KindOf(platform::traces::NameOf(path)) == platform::traces::Kind::Marker;
    }
    int OpenAt(int folder, const std::string& name, int flags, mode_t mode) override {
        if (IsMarker(name) && (flags & O_CREAT)) return ++tries, errno = EEXIST, -1;
        return FaultyFileSystem::OpenAt(folder, name, flags, mode);
    }
    int StatusAt(int folder, const std::string& name, struct stat& st) override {
        if (IsMarker(name)) return errno = ENOENT, -1;
        return FaultyFileSystem::StatusAt(folder, name, st);
    }
    int tries = 0;  // makings of a marker at its name
};

// Writes `files` into `folder` anew, each with the mode `mode`.
void WriteAnew(const std::string& folder, const FolderContents& files, mode_t mode) {
    for (const auto& [name, bytes] : files) {
        ::unlink((folder + "/" + name).c_str());
        const int fd = ::open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            ADD_FAILURE() << name;
        ::close(fd);
    }
}

// Gives every file `from` holds a second name in `to`, in place of whatever
// stood there: the very files, which a record knows by which file they are.
void LinkEach(const std::string& from, const std::string& to) {
    for (const auto& e : fs::directory_iterator(from)) {
        const std::string name = e.path().filename().string();
        ::unlink((to + "/" + name).c_str());
        if (::link(e.path().c_str(), (to + "/" + name).c_str()) != 0) ADD_FAILURE() << name;
    }
}

// Every time a load lists the folder and finds no backup there, a save of
// the set has been cut short again: what `left` holds (second names of that
// save's files) stands in it once more, with the user's records `records`
// of it.
struct CutShortAgainAndAgain : FaultyFileSystem {
    CutShortAgainAndAgain(std::string folder, std::string left, FolderContents records)
        : folder(std::move(folder)), left(std::move(left)), records(std::move(records)) {}
    int ListFolder(int listed, std::vector<std::string>& names) override {
        if (PathOf(listed, ".") == folder && TraceIn(folder, platform::traces::Kind::Backup).empty()) {
            ++rounds;
            LinkEach(left, folder);
            WriteAnew(StateFolder(), records, 0600);
        }
        return FaultyFileSystem::ListFolder(listed, names);
    }
    std::string folder, left;
    FolderContents records;
    int rounds = 0;
};

// Every wait of a save or a load ends with its patience, whatever stands in
// its way: each case runs in a process of its own, so one that waited for
// good would fail the case instead of hanging the test. Each case tells how
// it got there where it could give up the same way without having waited.
TEST(SaveRecovery, EveryWaitEndsWithThePatience) {
    ScopedStateHome state;
    TempDir dir, left;
    const SetOfFiles set{dir.path()};
    set.Reset('o');
    ASSERT_TRUE(SaveDyingAfterItsFirstFileWentIn(set));
    // Kept as the very files, which the record names by which file they are.
    LinkEach(dir.path(), left.path());
    const FolderContents cutShort = Contents(dir), records = Contents(StateFolder());
    ASSERT_EQ(records.size(), 1u);
    const std::string record = StateFolder() + "/" + records.begin()->first;
    struct Case {
        const char* what;
        std::function<std::string()> run;  // in the child, with a patience of 0
        std::string says;
    };
    const Case cases[] = {
        {"a save meets a marker another save holds",
         [&] {
             set.Reset('o');
             const std::string marker = platform::traces::MarkerOf(dir.file("a.fre"));
             dir.write(platform::traces::NameOf(marker), "held");
             HeldTrace held(marker);
             FolderContents standing = set.Version('o');
             standing[platform::traces::NameOf(marker)] = "held";
             std::string saved = set.Save('n');
             // The markers it placed before it met the held one are gone again.
             if (Contents(dir) != standing) saved += " leaving traces";
             return saved;
         },
         dir.file("a.fre") + ": " + kBusy},
        {"a save meets a marker's name that keeps changing hands",
         [&] {
             set.Reset('o');
             ChangingMarkers changing;
             std::string saved = set.Save('n');
             // It tried again and again while the name kept changing hands.
             if (changing.tries < 3) saved += " after " + std::to_string(changing.tries) + " tries";
             return saved;
         },
         dir.file("a.fre") + ": " + kBusy},
        {"a load meets a save cut short whose record another process holds",
         [&] {
             set.Reset('o');
             LinkEach(left.path(), dir.path());
             WriteAnew(StateFolder(), records, 0600);
             HeldTrace held(record);
             std::string loaded = set.Load();
             if (Contents(dir) != cutShort) loaded += " having changed the folder";
             return loaded;
         },
         "refused: " + dir.file("a.fre") + ": " + kBusy},
        {"a load meets a save of the set cut short again after each round",
         [&] {
             set.Reset('o');
             LinkEach(left.path(), dir.path());
             WriteAnew(StateFolder(), records, 0600);
             CutShortAgainAndAgain again(dir.path(), left.path(), records);
             std::string loaded = set.Load();
             // It finished the save, met it cut short again, and gave up.
             if (again.rounds < 1) loaded += " after " + std::to_string(again.rounds) + " rounds";
             return loaded;
         },
         "refused: " + dir.file("a.fre") + ": " + kBusy},
    };
    for (const Case& c : cases) {
        ChildProcess child([&](int, ChildProcess::Parent&) {
            platform::ScopedLockPatience impatient{0ms};
            return c.run();
        });
        EXPECT_EQ(child.Run(0), c.says) << c.what;
    }
    // Once nothing stands in its way, the save cut short is finished.
    EXPECT_EQ(set.Load(), set.Loaded('o'));
    EXPECT_TRUE(NoTemporaryFiles(dir));
    EXPECT_TRUE(Contents(StateFolder()).empty());
}

}  // namespace
