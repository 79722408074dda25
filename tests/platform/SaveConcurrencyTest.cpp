// One set of files saved, recovered and loaded by two processes at once, or
// by one after another died: at every step of a save or of a recovery, a
// load reads one whole set, a save never mixes with another or is undone
// after it, and nothing but the set a dead save names is ever locked out.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "SavedSet.h"
#include "FaultyFileSystem.h"
#include "FolderContents.h"
#include "TempDir.h"
#include "platform/save/FolderLocks.h"
#include "platform/save/SaveRecovery.h"
#include "platform/save/SaveTraces.h"
#include "platform/save/StagedFiles.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kBusy = "Another program is saving this file; try again when it is done";

// The user's own state folder, where a save keeps its record while it runs.
std::string StateFolder() { return std::string(std::getenv("XDG_STATE_HOME")) + "/kq314"; }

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

// A journal the user cannot open keeps him from the set only where nothing
// of his vouches for it: his record of the save holds the journal, so a
// load finishes that save all the same. Once his record is lost, the load
// and the save are refused, saying why, and change nothing.
TEST(SaveRecovery, AJournalThatCannotBeOpenedRefusesTheLoadAndTheSaveUnlessHisRecordHoldsIt) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    set.Reset('o');
    // Killed half-way through putting the new files in place.
    ASSERT_TRUE(SaveDyingAfterItsFirstFileWentIn(set));
    {
        FaultyFileSystem faults;
        faults.Unopenable(".jnl");
        EXPECT_EQ(set.Load(), set.Loaded('o'));
        EXPECT_EQ(set.Save('b'), "");
    }
    EXPECT_EQ(set.Load(), set.Loaded('b'));
    // The journal it could not open is not known to hold what the record
    // held, so it may stay; every other trace is gone, no marker leads to it.
    for (const auto& [name, bytes] : Contents(dir)) {
        const auto kind = platform::traces::KindOf(name);
        EXPECT_TRUE(!kind || *kind == platform::traces::Kind::Journal) << name;
    }

    set.Reset('o');
    ASSERT_TRUE(SaveDyingAfterItsFirstFileWentIn(set));
    SetOfFiles::ForgetSaves();
    const FolderContents halfSaved = Contents(dir);
    {
        // As to another user, when its owner made it private.
        FaultyFileSystem faults;
        faults.Unopenable(".jnl");
        const std::string loaded = set.Load();
        EXPECT_EQ(loaded.substr(0, 9), "refused: ");
        EXPECT_NE(loaded.find("its record cannot be read: Permission denied"), std::string::npos) << loaded;
        EXPECT_NE(set.Save('b').find("Permission denied"), std::string::npos);
        // Another user's, which this user may not read, says whose it is.
        faults.ForeignOwner(".jnl");
        EXPECT_NE(set.Load().find("its record cannot be read: Permission denied (the file belongs to " +
                                  platform::traces::UserName(::geteuid() + 1) + ")"),
                  std::string::npos);
    }
    EXPECT_EQ(Contents(dir), halfSaved);
    // Once it can be read, it is the user's own to have made whole.
    platform::Folders folders;
    std::vector<platform::Place> places;
    for (const std::string& path : set.Paths()) places.push_back(std::get<platform::Place>(folders.File(path)));
    EXPECT_FALSE(platform::MakeWhole(places));
    EXPECT_EQ(set.Load(), set.Loaded('o'));
    EXPECT_TRUE(NoTemporaryFiles(dir));
}

TEST(SaveRecovery, ASaveThatCannotBeFinishedLocksOutOnlyTheFilesItNames) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    set.Reset('o');
    ASSERT_TRUE(SaveDyingAfterItsFirstFileWentIn(set));
    // The old files' second names are lost, as to someone who cleared the
    // folder of hidden files.
    std::string journal;
    for (const auto& [name, bytes] : Contents(dir)) {
        if (name.ends_with(".bak")) fs::remove(dir.file(name));
        if (name.ends_with(".jnl")) journal = name;
    }
    const FolderContents mixed = Contents(dir);
    const std::string why = ": An interrupted save of a.fre, a.ted, a.dat could not be finished (its old contents "
                            "are missing); " + journal + " keeps its record: a.fre holds its new contents; a.ted and "
                            "a.dat hold their old contents; made whole again, the set stands as that save left it";
    EXPECT_EQ(set.Load(), "refused: " + dir.file("a.fre") + why);
    EXPECT_EQ(set.Save('b'), dir.file("a.fre") + why);
    EXPECT_EQ(Contents(dir), mixed);

    const SetOfFiles other{dir.path(), {"b.fre", "b.ted", "b.dat"}};
    EXPECT_EQ(other.Save('b'), "");
    EXPECT_EQ(other.Load(), other.Loaded('b'));
    EXPECT_FALSE(platform::WriteFileHead(dir.file("c.cb"), Bytes("book")));

    // Until the user has the set made whole, as that save left it: then
    // nothing of the save is left, its record neither.
    platform::Folders folders;
    std::vector<platform::Place> places;
    for (const std::string& path : set.Paths()) places.push_back(std::get<platform::Place>(folders.File(path)));
    const auto made = platform::MakeWhole(places);
    EXPECT_FALSE(made) << made->Text();
    EXPECT_EQ(set.Load(), set.Loaded('n'));
    EXPECT_TRUE(NoTemporaryFiles(dir));
    EXPECT_TRUE(Contents(StateFolder()).empty());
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

// Every time a load lists the folder and finds no journal there, a save of
// the set has been cut short again: the state `left` stands once more, with
// the user's records `records` of it.
struct CutShortAgainAndAgain : FaultyFileSystem {
    CutShortAgainAndAgain(std::string folder, FolderContents left, FolderContents records)
        : folder(std::move(folder)), left(std::move(left)), records(std::move(records)) {}
    int ListFolder(int listed, std::vector<std::string>& names) override {
        if (PathOf(listed, ".") == folder && TraceIn(folder, platform::traces::Kind::Journal).empty()) {
            ++rounds;
            WriteAnew(folder, left, 0644);
            WriteAnew(StateFolder(), records, 0600);
        }
        return FaultyFileSystem::ListFolder(listed, names);
    }
    std::string folder;
    FolderContents left, records;
    int rounds = 0;
};

// Every wait of a save or a load ends with its patience, whatever stands in
// its way: each case runs in a process of its own, so one that waited for
// good would fail the case instead of hanging the test. Each case tells how
// it got there where it could give up the same way without having waited.
TEST(SaveRecovery, EveryWaitEndsWithThePatience) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    set.Reset('o');
    ASSERT_TRUE(SaveDyingAfterItsFirstFileWentIn(set));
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
             WriteAnew(dir.path(), cutShort, 0644);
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
             CutShortAgainAndAgain again(dir.path(), cutShort, records);
             std::string loaded = set.Load();
             if (again.rounds < 2) loaded += " after " + std::to_string(again.rounds) + " rounds";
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

// However many of a set's markers lead to the journal of a save cut short,
// the load or save that finishes it reads the journal once.
TEST(SaveRecovery, AJournalIsReadOnceHoweverManyMarkersLeadToIt) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    struct Case {
        const char* what;
        std::function<std::string()> run;
        std::string says;
        char then;  // the version the set then holds
    };
    const Case cases[] = {
        {"a load", [&] { return set.Load(); }, set.Loaded('o'), 'o'},
        {"a save", [&] { return set.Save('b'); }, "", 'b'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set.Reset('o');
        ASSERT_TRUE(SaveDyingAfterItsFirstFileWentIn(set));
        const std::string journal = platform::traces::NameOf(TraceIn(dir.path(), platform::traces::Kind::Journal));
        int markers = 0;
        for (const auto& [name, bytes] : Contents(dir))
            markers += platform::traces::KindOf(name) == platform::traces::Kind::Marker &&
                       bytes.find(journal) != std::string::npos;
        ASSERT_EQ(markers, 3);
        int reads = 0;
        {
            FaultyFileSystem counting;
            EXPECT_EQ(c.run(), c.says);
            reads = counting.ReadsOf(journal);
        }
        // A journal this small comes in one read.
        EXPECT_EQ(reads, 1);
        EXPECT_EQ(set.Load(), set.Loaded(c.then));
        EXPECT_TRUE(NoTemporaryFiles(dir));
    }
}

}  // namespace
