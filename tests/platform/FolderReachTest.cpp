// Saves, loads and their recoveries in every kind of folder: one that may be
// entered but not listed, one on a file system without locks, one reached
// under two names, one the reader may not write, one shared by several users,
// one whose path changes meanwhile, one copied as a snapshot of hard links.
// A load never reads a set half saved without the user's word, a save never
// mixes with another, only the user's own record finishes a save cut short,
// and a set left whole is not locked out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "FaultyFileSystem.h"
#include "FolderContents.h"
#include "RecordedSaves.h"
#include "SaveMessageTexts.h"
#include "SavedSet.h"
#include "ScopedStateHome.h"
#include "TempDir.h"
#include "platform/save/FolderLocks.h"
#include "platform/save/Ownership.h"
#include "platform/save/SaveRecord.h"
#include "platform/save/SaveRecovery.h"
#include "platform/save/SaveTraces.h"
#include "platform/save/SaveWriter.h"
#include "platform/save/StagedFiles.h"

namespace platform::traces {

// A failed check names the state it met.
static void PrintTo(WriterState state, std::ostream* os) {
    *os << (state == WriterState::Gone ? "Gone" : state == WriterState::Running ? "Running" : "Unknown");
}

}  // namespace platform::traces

namespace platform {

static void PrintTo(FileProblem::Kind kind, std::ostream* os) {
    constexpr const char* kNames[] = {"Missing", "TooLong", "Failed", "SaveElsewhere", "CutShort"};
    *os << kNames[static_cast<int>(kind)];
}

}  // namespace platform

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kBusy = "Another program is saving this file; try again when it is done";

// "a, b and c".
std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return out;
}

// The records of saves of the user's under way in his state folder that
// name files, by their paths.
std::vector<std::string> Records() {
    std::vector<std::string> records;
    for (const auto& [name, bytes] : RecordsIn(std::getenv("XDG_STATE_HOME")))
        if (fs::path(name).extension() == ".save" && NamesAFile(bytes)) records.push_back(StateFolder() + "/" + name);
    return records;
}

// The files the records of the user's saves under way name, by name, in
// the order they name them.
std::vector<std::string> Recorded() {
    std::vector<std::string> names;
    for (const std::string& path : Records()) {
        const auto record = platform::traces::DecodeRecord(Bytes(ReadWithoutWaiting(path)));
        for (const auto& f : record->files) names.push_back(platform::traces::NameOf(f.target));
    }
    return names;
}

// The set's files whose marker says something (an empty one says nothing:
// its save changed no file), in the set's order.
std::vector<std::string> Marked(const SetOfFiles& set) {
    std::vector<std::string> marked;
    for (const std::string& name : set.names)
        if (!ReadWithoutWaiting(platform::traces::MarkerOf(set.folder + "/" + name)).empty()) marked.push_back(name);
    return marked;
}

// The entries of a folder that hold something: what a load may remove
// beside a set holds nothing.
FolderContents Filled(FolderContents contents) {
    std::erase_if(contents, [](const auto& e) { return e.second.empty(); });
    return contents;
}

// What a load reads of the set where its files hold `files`.
std::string Reads(const SetOfFiles& set, const FolderContents& files) {
    std::string out;
    for (const std::string& name : set.names) {
        const auto at = files.find(name);
        out += name + "=" + (at == files.end() ? "" : at->second) + "\n";
    }
    return out;
}

// Why a load of `set` is refused where the save of its files `marked` (the
// ones whose markers say something) that this process killed was cut short
// and nothing of the reader's finishes it, `why` saying whose record it
// would take.
std::string CutShortSaying(const SetOfFiles& set, const std::vector<std::string>& marked, const std::string& why) {
    return "refused: " + set.Paths()[0] + ": A save of " + Joined(marked) + " was cut short" +
           When(platform::traces::MarkerOf(set.folder + "/" + marked.front())) + ", by this program on this machine. " + why + " " + kCannotTell;
}
// Why, where it was the user's own save, recorded in another state folder
// (where it was another's: HisSave).
std::string NotInHisStateFolder() {
    return Me() + "'s record of that save is not in his state folder (" + StateFolder() + "): " + kStateFolderLost +
           ".";
}

// Why a load of the set is refused; nothing where it reads the set.
std::optional<platform::FileProblem> LoadRefused(const SetOfFiles& set) {
    const auto read = platform::ReadSteadily(set.Paths(), [] { return 0; });
    if (const auto* refused = std::get_if<platform::FileProblem>(&read)) return *refused;
    return std::nullopt;
}

// What `saver`'s save of the set in `folder` is told where every file of it
// is `owner`'s.
std::string NotTheSaversOwn(const std::string& folder, const std::string& owner, const std::string& saver) {
    return folder + "/a.fre: The set holds files of other users (a.fre is " + owner + "'s, a.ted is " + owner +
           "'s, a.dat is " + owner + "'s), and this program writes over only " + saver +
           "'s own files; nothing was changed";
}

// The steps in `log` that change something, the closes aside, one a line,
// with the temporary file the first of them opens in `folder` named
// "<probe>": a save that stops at asking whether the folder keeps owners
// makes that one file and removes it again.
std::string ChangesBesideCloses(const std::vector<std::string>& log, const std::string& folder) {
    std::string probe, changes;
    for (const std::string& line : log) {
        std::string step = line.substr(line.find(' ') + 1);
        if (step == "close") continue;
        const std::string path = step.substr(step.find(' ') + 1);
        if (probe.empty() && step.starts_with("open ") && platform::traces::FolderOf(path) == folder &&
            platform::traces::KindOf(platform::traces::NameOf(path)) == platform::traces::Kind::Temp)
            probe = path;
        if (!probe.empty() && path == probe) step = step.substr(0, step.find(' ')) + " <probe>";
        changes += step + "\n";
    }
    return changes;
}
const std::string kProbed = "open <probe>\nchmod\nunlink <probe>\n";

// The first step of a save of 'n' over 'o' (the set at 'o' before and
// after) whose log line holds `part`, on a file system set up by `as`; 0
// when there is none.
int FirstStep(const SetOfFiles& set, const std::string& part, const std::function<void(FaultyFileSystem&)>& as = {}) {
    for (const std::string& line : SaveLog(set, as))
        if (line.find(part) != std::string::npos) return std::stoi(line);
    return 0;
}

// Makes the process (a ChildProcess's: the test's own stays the superuser)
// user 65534, nobody, a member of `groups` beside his own; whether it
// worked.
bool BecomeNobody(const std::vector<gid_t>& groups = {}) {
    static const bool became =
        ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
    return became;
}

// A state folder of nobody's own, where his program keeps the records of his
// saves, as in his home: the test's own (the superuser's) is no place he may
// keep them. Only the superuser can give it to him.
struct NobodysState {
    TempDir dir;
    NobodysState() { ::chown(dir.path().c_str(), 65534, 65534); }
    std::string path() const { return dir.path(); }
};

// The job of a ChildProcess that loads the set as nobody (a member of
// `groups` too), his state folder `state`, without waiting: what it reads,
// with what it says it left alone beside the set; or why it was refused.
// A request of 1 is his word to read a set a save cut short as it stands.
ChildProcess::Job NobodyLoading(const SetOfFiles& set, const std::string& state, std::vector<gid_t> groups = {}) {
    return [&set, state, groups](int asItStands, ChildProcess::Parent&) -> std::string {
        if (!BecomeNobody(groups)) return "still the superuser";
        const ScopedStateHome his(state);
        platform::ScopedLockPatience impatient{0ms};
        return LoadSaying(set, asItStands == 1);
    };
}

// A load in a folder it may enter but neither list nor hold, as another
// user's program meets a folder of mode 0711: it waits while a save runs,
// and finds the markers of a save cut short by their names. Where nothing of
// the reader's finishes that save (the user's own save recorded in another
// state folder, or another user's save of his files), the load is refused,
// saying whose save it was, and at the reader's word reads the set as it
// stands; nothing changes. The record of the save finishes it.
TEST(FolderReach, ALoadThatCannotListItsFolderNeverReadsASetHalfSaved) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    // A save stopped between its renames: the load waits, then gives up.
    const int second = RenameStep(set, "-> " + dir.file("a.ted"));
    ASSERT_GT(second, 0);
    std::string during;
    {
        FaultyFileSystem saving;
        saving.beforeStep = [&](int step) {
            if (step != second) return;
            FaultyFileSystem seam;
            seam.Unlistable(dir.path());
            platform::ScopedLockPatience impatient{0ms};
            during = set.Load();
        };
        EXPECT_EQ(set.Save('n'), "");
    }
    EXPECT_EQ(during, "refused: " + dir.file("a.fre") + ": " + kBusy);

    TempDir recordedIn;
    ASSERT_EQ(::mkdir(recordedIn.file("kq314").c_str(), 0700), 0);
    const std::optional<std::string> elsewhere = recordedIn.path();
    struct Case {
        const char* what;
        std::function<void(FaultyFileSystem&)> shown;
        std::string why;
    };
    const Case cases[] = {
        {"his own save, recorded in another state folder", {}, NotInHisStateFolder()},
        {"another user's save of that user's files",
         [](FaultyFileSystem& seam) {
             seam.ForeignOwner("/a.");
             seam.ForeignOwner(".mrk");
         },
         HisSave(platform::traces::UserName(::geteuid() + 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            const ScopedStateHome there(elsewhere);
            ASSERT_TRUE(SaveDyingAfterItsFirstFileWentIn(set));
        }
        const FolderContents left = Contents(dir);
        ASSERT_NE(WithoutTraces(left), set.Version('o'));
        {
            FaultyFileSystem seam;
            seam.Unlistable(dir.path());
            if (c.shown) c.shown(seam);
            EXPECT_EQ(LoadSaying(set), CutShortSaying(set, {"a.fre", "a.ted", "a.dat"}, c.why));
            const auto load = LoadRefused(set);
            ASSERT_TRUE(load);
            EXPECT_EQ(load->kind, platform::FileProblem::Kind::CutShort);
            EXPECT_EQ(LoadSaying(set, true), Reads(set, WithoutTraces(left)));
        }
        EXPECT_EQ(Contents(dir), left);
        const ScopedStateHome there(elsewhere);
        FaultyFileSystem seam;
        seam.Unlistable(dir.path());
        EXPECT_EQ(set.Load(), set.Loaded('o'));
        EXPECT_TRUE(NoTemporaryFiles(dir));
    }
}

// A load that cannot hold its folder reads the set again when a save
// changed it while it was read, until its patience is over.
TEST(FolderReach, ALoadThatCannotHoldItsFolderReadsAgainWhatASaveChangedMeanwhile) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    set.Reset('o');
    FaultyFileSystem seam;
    seam.Unlistable(dir.path());
    int reads = 0;
    const auto read = platform::ReadSteadily(set.Paths(), [&] {
        std::string out;
        for (const std::string& name : set.names) {
            out += name + "=" + ReadWithoutWaiting(set.folder + "/" + name) + "\n";
            if (++reads == 1) EXPECT_EQ(set.Save('n'), "") << "a whole save after the first file was read";
        }
        return out;
    });
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_EQ(std::get<std::string>(read), set.Loaded('n'));
    EXPECT_EQ(reads, 6);

    // Saves that change the set during every read: the load gives up with
    // the file the user asked for named. One that never gave up would read
    // on for good; the saves stop after a hundred reads so that it ends.
    platform::ScopedLockPatience impatient{0ms};
    int saves = 0;
    const auto gaveUp = platform::ReadSteadily(set.Paths(), [&] {
        if (saves < 100) EXPECT_EQ(set.Save(saves++ % 2 ? 'n' : 'o'), "");
        return saves;
    });
    ASSERT_TRUE(std::holds_alternative<platform::FileProblem>(gaveUp)) << "read after " << saves << " saves";
    EXPECT_EQ(std::get<platform::FileProblem>(gaveUp).Text(), dir.file("a.fre") + ": " + kBusy);
}

// A save in a folder it may write but not list finishes a save of its files
// cut short before it saves, as the user's record of it says, so nothing of
// that save is left beside the set; and two such saves of one set never mix.
TEST(FolderReach, ASaveThatCannotListItsFolderFinishesACutShortSaveAndKeepsApartFromAnother) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    set.Reset('o');
    ASSERT_TRUE(SaveDyingAfterItsFirstFileWentIn(set));
    ASSERT_FALSE(Records().empty());
    {
        FaultyFileSystem seam;
        seam.Unlistable(dir.path());
        EXPECT_EQ(set.Save('b'), "");
    }
    EXPECT_TRUE(NoTemporaryFiles(dir));
    EXPECT_EQ(Records(), std::vector<std::string>{});
    EXPECT_EQ(set.Load(), set.Loaded('b'));

    set.Reset('o');
    const int second = RenameStep(set, "-> " + dir.file("a.ted"));
    std::string other;
    FolderContents during;
    {
        FaultyFileSystem seam;
        seam.Unlistable(dir.path());
        bool stopped = false;
        seam.beforeStep = [&](int step) {
            if (step != second || stopped) return;
            stopped = true;
            platform::ScopedLockPatience impatient{0ms};
            during = Contents(dir);
            other = set.Save('b');
            EXPECT_EQ(Contents(dir), during) << "the second save changed nothing";
        };
        EXPECT_EQ(set.Save('n'), "");
    }
    EXPECT_EQ(other, dir.file("a.fre") + ": " + kBusy);
    EXPECT_EQ(set.Load(), set.Loaded('n'));
}

// A load that finishes a save cut short, itself killed at any of its steps,
// in a folder it may neither list nor hold: the record names every file of
// the save, and goes last, so the next load finishes what the first left
// and reads the old set, and the next save goes through.
TEST(FolderReach, ALoadCutShortWhereTheFolderCannotBeListedIsFinishedByTheNext) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    const std::function<void(FaultyFileSystem&)> unlistable = [&](FaultyFileSystem& seam) {
        seam.Unlistable(dir.path());
    };
    for (int m = 0;; ++m) {
        SCOPED_TRACE("the load killed after step " + std::to_string(m));
        set.Reset('o');
        ASSERT_TRUE(SaveDyingAfterItsFirstFileWentIn(set, unlistable));
        int steps = 0;
        {
            // Killed, it waits for nothing.
            platform::ScopedLockPatience dead{0ms};
            FaultyFileSystem seam;
            unlistable(seam);
            seam.DieAfter(m);
            set.Load();
            steps = seam.steps;
        }
        {
            FaultyFileSystem seam;
            unlistable(seam);
            EXPECT_EQ(set.Load(), set.Loaded('o'));
            EXPECT_EQ(set.Save('b'), "");
        }
        EXPECT_EQ(set.Load(), set.Loaded('b'));
        EXPECT_TRUE(NoTemporaryFiles(dir));
        EXPECT_EQ(Records(), std::vector<std::string>{});
        if (steps <= m) break;
    }
}

// The same as another user who may enter the folder (mode 0711) but not
// list or write it, while the folder's owner saves: the system's own
// permissions, not a stand-in. He waits while the owner's save runs. What a
// save of the owner's cut short leaves, he is told of, as the owner's save,
// whether it changed a file yet or not, and at his word he reads the set as
// it stands; nothing changes, and the owner's next load finishes it from the
// owner's record.
TEST(FolderReach, AnotherUserReadingAFolderItMayNotListSeesNoHalfSavedSet_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to be another user";
    TempDir dir;
    const SetOfFiles set{dir.file("set")};
    fs::create_directory(set.folder);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
    ASSERT_EQ(::chmod(set.folder.c_str(), 0711), 0);
    const NobodysState state;
    ChildProcess nobody(NobodyLoading(set, state.path()));
    const int second = RenameStep(set, "-> " + set.folder + "/a.ted");
    std::string during;
    {
        FaultyFileSystem saving;
        saving.beforeStep = [&](int step) {
            if (step == second) during = nobody.Run(0);
        };
        EXPECT_EQ(set.Save('n'), "");
    }
    if (during == "still the superuser") GTEST_SKIP() << "the superuser cannot become nobody here";
    EXPECT_EQ(during, "refused: " + set.folder + "/a.fre: " + kBusy);
    EXPECT_EQ(nobody.Run(0), set.Loaded('n'));

    struct Case {
        const char* what;
        std::function<bool()> dieIn;
    };
    const Case cases[] = {
        {"between its renames", [&] { return SaveDyingAfterItsFirstFileWentIn(set); }},
        {"before its renames", [&] { return SaveDyingBeforeItsRenames(set); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set.Reset('o');
        ASSERT_TRUE(c.dieIn());
        const FolderContents left = Contents(set.folder);
        EXPECT_EQ(nobody.Run(0), CutShortSaying(set, {"a.fre", "a.ted", "a.dat"}, HisSave(Me())));
        EXPECT_EQ(nobody.Run(1), Reads(set, WithoutTraces(left)));
        EXPECT_EQ(Contents(set.folder), left);
        EXPECT_EQ(set.Load(), set.Loaded('o'));
        EXPECT_TRUE(NoTemporaryFiles(set.folder));
    }

    // A folder that may not even be entered hides no marker: the files'
    // own reads say what is wrong.
    ASSERT_EQ(::chmod(set.folder.c_str(), 0700), 0);
    EXPECT_EQ(nobody.Run(0), "a.fre=\na.ted=\na.dat=\n");
}

// Whoever may read a set may read the markers its save puts beside it,
// whatever the umask of the program that saves, and whether the old files
// are kept by hard links or copies: another user's load that cannot open a
// marker cannot tell that the set may be half saved. So it is for a set
// anyone may read, and for one only its group may, another of the owner's
// groups than his own: a marker has the files' group. What says how to
// finish the save is the owner's record, kept in his private state folder;
// nothing beside the set but the set's files and the save's temporary
// files, backups and markers. Killed at any step, the save leaves such a
// reader the old set or the new one whole, read, or a set with the owner's
// markers standing, of which he is told that it was the owner's save: he
// never reads a set half saved without his word.
TEST(FolderReach, WhoeverMayReadASetMayReadItsMarkers) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const SetOfFiles set{dir.path()};
    const NobodysState state;
    // Another of the owner's groups: the superuser may give a file any.
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    if (::geteuid() == 0) groups.push_back(4242);
    const auto team = std::find_if(groups.begin(), groups.end(), [](gid_t g) { return g != ::getegid(); });
    // The reader is nobody, a member of the set's group where it has one of
    // the owner's other groups.
    std::optional<ChildProcess> anyone, member;
    if (::geteuid() == 0) {
        anyone.emplace(NobodyLoading(set, state.path()));
        if (team != groups.end()) member.emplace(NobodyLoading(set, state.path(), {*team}));
    }
    struct PrivateUmask {
        const mode_t previous = ::umask(077);
        ~PrivateUmask() { ::umask(previous); }
    } umask;
    struct Case {
        const char* what;
        bool hardLinks;
        mode_t mode;                 // of the set's files
        std::optional<gid_t> group;  // of the set's files, where not the owner's own
    };
    std::vector<Case> cases{{"a set anyone may read", true, 0644, std::nullopt},
                            {"a set anyone may read, without hard links", false, 0644, std::nullopt}};
    if (team != groups.end()) {
        cases.push_back({"a set only its group may read", true, 0640, *team});
        cases.push_back({"a set only its group may read, without hard links", false, 0640, *team});
    }
    for (const Case& c : cases) {
        std::optional<ChildProcess>& nobody = c.group ? member : anyone;
        int markers = 0;
        std::set<std::string> met;  // what the reader got, of each kind
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(c.what) + ", its save killed after step " + std::to_string(n));
            set.Reset('o');
            for (const std::string& path : set.Paths()) {
                if (c.group) ASSERT_EQ(::chown(path.c_str(), static_cast<uid_t>(-1), *c.group), 0);
                ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
            }
            if (!SaveDyingAfter(set, n, c.hardLinks)) break;
            const FolderContents left = Contents(dir);
            for (const auto& [name, bytes] : left) {
                const auto kind = platform::traces::KindOf(name);
                EXPECT_TRUE(std::count(set.names.begin(), set.names.end(), name) == 1 ||
                            kind == platform::traces::Kind::Temp || kind == platform::traces::Kind::Backup ||
                            kind == platform::traces::Kind::Marker)
                    << name << " stands beside the set";
                // A marker is given its permissions before a byte goes in:
                // one killed before that is empty, and says nothing.
                if (kind != platform::traces::Kind::Marker || bytes.empty()) continue;
                ++markers;
                struct stat st {};
                ASSERT_EQ(::stat(dir.file(name).c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 0044, c.mode & 0044) << name << " has mode " << std::oct << (st.st_mode & 07777);
                if (c.group) EXPECT_EQ(st.st_gid, *c.group) << name;
            }
            struct stat own {};
            ASSERT_EQ(::stat(StateFolder().c_str(), &own), 0);
            EXPECT_EQ(own.st_mode & 07777, 0700u);
            for (const std::string& record : Records()) {
                ASSERT_EQ(::stat(record.c_str(), &own), 0);
                EXPECT_EQ(own.st_mode & 0077, 0u) << record;
            }
            if (!nobody) continue;
            const FolderContents files = WithoutTraces(left);
            const std::vector<std::string> marked = Marked(set);
            const char* holds = files == set.Version('o') ? "old" : files == set.Version('n') ? "new" : "half saved";
            std::string expected;
            if (marked.empty()) {
                EXPECT_NE(std::string(holds), "half saved") << "a set half saved with no marker to tell";
                expected = Reads(set, files);
                met.insert(holds);
            } else {
                expected = CutShortSaying(set, marked, HisSave(Me()));
                met.insert(std::string("told, ") + holds);
            }
            const std::string loaded = nobody->Run(0);
            if (loaded == "still the superuser") GTEST_SKIP() << "the superuser cannot become nobody here";
            EXPECT_EQ(loaded, expected);
        }
        EXPECT_GT(markers, 0) << c.what;
        if (nobody)
            EXPECT_EQ(met, (std::set<std::string>{"old", "told, old", "told, half saved", "told, new", "new"}))
                << c.what;
    }
}

// A reader who may not change the folder (no write permission, a read-only
// mount) reads a set a dead save left whole, old or, once the user's record
// of it says it was committed, new, and leaves the save's files for a
// writer. A set that needs restoring is told as the record tells it (why it
// cannot put it back now, and what each file holds) and read as it stands
// only at his word. A writer then finishes the save.
TEST(FolderReach, AReaderWhoCannotWriteTheFolderReadsASetLeftWholeAndIsAskedAboutOneThatNeedsRestoring) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    const int commit = CommitStep(set);
    ASSERT_GT(commit, 0);
    struct Case {
        const char* what;
        std::function<bool()> dieIn;
        char reads;  // the version a load reads; 0: it is asked
        char finished;
    };
    const Case cases[] = {
        {"before its renames", [&] { return SaveDyingBeforeItsRenames(set); }, 'o', 'o'},
        {"between its renames", [&] { return SaveDyingAfterItsFirstFileWentIn(set); }, 0, 'o'},
        {"once committed", [&] { return SaveDyingAfter(set, commit); }, 'n', 'n'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set.Reset('o');
        ASSERT_TRUE(c.dieIn());
        const FolderContents left = Contents(dir);
        const std::vector<std::string> records = Records();
        ASSERT_EQ(records.size(), 1u);
        {
            FaultyFileSystem faults;
            faults.ReadOnlyFolder(dir.path());
            if (c.reads) {
                EXPECT_EQ(LoadSaying(set), set.Loaded(c.reads));
            } else {
                const std::string stands =
                    "a.fre holds that save's new contents; a.ted and a.dat hold their old contents";
                EXPECT_EQ(LoadSaying(set), "refused: " + dir.file("a.fre") +
                                               ": A save of a.fre, a.ted and a.dat was cut short" + When(records[0]) +
                                               ", by this program on this machine, and " +
                                               Me() + "'s record of it cannot finish it (a.fre: Read-only file "
                                               "system): " + stands +
                                               ". Nothing was changed.");
                const auto load = LoadRefused(set);
                ASSERT_TRUE(load);
                EXPECT_EQ(load->kind, platform::FileProblem::Kind::CutShort);
                EXPECT_EQ(LoadSaying(set, true), Reads(set, WithoutTraces(left)));
            }
        }
        EXPECT_EQ(Contents(dir), left);
        EXPECT_EQ(set.Load(), set.Loaded(c.finished));
        EXPECT_TRUE(NoTemporaryFiles(dir));
    }
}

// A file of the set that a recovery cannot open (a disk error) may hold
// the save's new contents as well as its old: a save cut short is finished
// only once the recovery can tell, so the load is refused, and neither the
// file's backup nor the record goes, nor is any other file put back. Once
// the file can be read, the next load finishes the save.
TEST(FolderReach, AFileTheRecoveryCannotOpenKeepsItFromLeavingTheSetHalfSaved) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    const int second = RenameStep(set, "-> " + dir.file("a.ted"));
    ASSERT_GT(second, 0);
    ASSERT_TRUE(SaveDyingAfter(set, second));
    const FolderContents left = Contents(dir);
    ASSERT_EQ(left.at("a.ted"), set.Version('n').at("a.ted"));
    std::string loaded;
    {
        FaultyFileSystem faults;
        faults.FailReads(dir.file("a.ted"), EIO);
        loaded = set.Load();
    }
    EXPECT_TRUE(loaded.starts_with("refused: ")) << loaded;
    EXPECT_EQ(Contents(dir), left);
    EXPECT_EQ(set.Load(), set.Loaded('o'));
    EXPECT_TRUE(NoTemporaryFiles(dir));
}

// The program a save records (in its markers and record), installed for the
// life of the object; nothing: this process.
struct RecordedWriter {
    const platform::traces::Writer* previous;
    explicit RecordedWriter(const platform::traces::Writer* writer)
        : previous(platform::traces::SetThisWriter(writer)) {}
    ~RecordedWriter() { platform::traces::SetThisWriter(previous); }
};

// This process as it reads itself on a machine where it can read every id:
// its own process id and start, with ids of the test's making, so that what
// the test gives a writer of this machine or of another is the same here as
// anywhere.
platform::traces::Writer ThisProcessOnVm() {
    platform::traces::Writer me = platform::traces::ThisProcess();
    me.host = "vm";
    me.machine = "9a1f3c5e7b2d4f60818293a4b5c6d7e8";
    me.boot = "3c2b1a09-this-boot";
    me.processes = "pid:[4026531836]";
    return me;
}

// The id of a process of this boot that has ended.
long EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child ? child : 0;
}

// Where the file system keeps no locks, the program a marker or record
// names counts as gone only where this process can tell it has ended: a
// process of its boot that no longer runs, or any process of an earlier
// boot of this machine, which may come back under a new host name or a new
// machine id, though hardly both. A boot that either side cannot read may be
// this one; a process of another process id space or another machine
// cannot be looked up. A message names this machine as this machine,
// whatever ids it had then.
TEST(FolderReach, ASavesWriterCountsAsGoneOnlyWhereThisProcessCanTellItHasEnded) {
    using platform::traces::WriterState;
    const platform::traces::Writer here = ThisProcessOnVm();
    const long ended = EndedProcess();
    ASSERT_GT(ended, 0);
    struct Case {
        const char* what;
        std::function<void(platform::traces::Writer& recorded, platform::traces::Writer& self)> differ;
        WriterState state;
        std::string machine;  // as a message names the writer's
    };
    const Case cases[] = {
        {"this process", [](auto&, auto&) {}, WriterState::Running, "this machine"},
        {"an earlier boot, the machine since named anew",
         [](auto& recorded, auto&) { recorded.boot = "0b5e1c7a-earlier-boot", recorded.host = "vm-old"; },
         WriterState::Gone, "this machine"},
        {"an earlier boot, the machine's id since made anew",
         [](auto& recorded, auto&) {
             recorded.boot = "0b5e1c7a-earlier-boot", recorded.machine = "1e2d3c4b5a69788796a5b4c3d2e1f0a9";
         },
         WriterState::Gone, "this machine"},
        {"another machine",
         [](auto& recorded, auto&) {
             recorded.boot = "7e1f2a3b-another-boot", recorded.machine = "5d0c6f0e2a3b4c5d6e7f8091a2b3c4d5",
             recorded.host = "vm2";
         },
         WriterState::Unknown, "the machine vm2"},
        {"another machine, where neither has a lasting id or a host name",
         [](auto& recorded, auto& self) {
             recorded.boot = "7e1f2a3b-another-boot", recorded.machine = recorded.host = "";
             self.machine = self.host = "";
         },
         WriterState::Unknown, "another machine"},
        {"another machine that shares only the name every machine starts with",
         [](auto& recorded, auto& self) {
             recorded.boot = "7e1f2a3b-another-boot", recorded.machine = "5d0c6f0e2a3b4c5d6e7f8091a2b3c4d5";
             recorded.host = self.host = "localhost";
         },
         WriterState::Unknown, "the machine localhost"},
        {"this boot, a process id no process can have", [](auto& recorded, auto&) { recorded.pid = 1L << 40; },
         WriterState::Unknown, "this machine"},
        {"this process, which cannot read its boot", [](auto&, auto& self) { self.boot = ""; },
         WriterState::Unknown, "this machine"},
        {"an earlier boot, where this process cannot read its own",
         [](auto& recorded, auto& self) { recorded.boot = "0b5e1c7a-earlier-boot", self.boot = ""; },
         WriterState::Unknown, "this machine"},
        {"a writer recorded without its boot, a process that has ended",
         [&](auto& recorded, auto&) { recorded.boot = "", recorded.pid = ended; }, WriterState::Unknown,
         "this machine"},
        {"this boot, a process that has ended", [&](auto& recorded, auto&) { recorded.pid = ended; },
         WriterState::Gone, "this machine"},
        {"this boot, this process's id, started at another time", [](auto& recorded, auto&) { ++recorded.started; },
         WriterState::Gone, "this machine"},
        {"this boot, another process id space, a process that has ended",
         [&](auto& recorded, auto&) { recorded.processes = "pid:[4026532999]", recorded.pid = ended; },
         WriterState::Unknown, "this machine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::traces::Writer recorded = here, self = here;
        c.differ(recorded, self);
        const platform::traces::ScopedThisProcess reads(self);
        EXPECT_EQ(platform::traces::StateOf(recorded), c.state);
        EXPECT_EQ(platform::traces::MachineOf(recorded), c.machine);
        EXPECT_EQ(platform::traces::OnThisMachine(recorded), c.machine == "this machine");
    }
}

// Where the file system keeps no locks, only the program a save records (in
// its markers and its record) tells a save under way from a dead one. A
// save whose program is known to have ended is finished by the next load as
// where locks tell: the load reads the old set or, once the record says it
// was committed, the new one, leaves nothing of the save that holds
// anything, the record neither, and the next save goes through. One whose
// program may still run is left as it stands while its record or a marker
// that says something stands: the load and a save are refused, naming the
// program and where the file is to be opened to finish the save, and change
// nothing; no step that replaces the set is advised. What it left before
// its record named anything, or after the record went, locks nothing out.
TEST(FolderReach, WhereTheFileSystemKeepsNoLocksASaveKilledAtAnyStepLocksNothingOut) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    const std::function<void(FaultyFileSystem&)> noLocks = [](FaultyFileSystem& faults) { faults.NoLocks(); };
    const int commit = CommitStep(set, noLocks);
    ASSERT_GT(commit, 0);
    const platform::traces::Writer here = ThisProcessOnVm();
    platform::traces::Writer bootUnread = here;
    bootUnread.boot = "";
    platform::traces::Writer ended = here;
    ended.pid = EndedProcess();
    ASSERT_GT(ended.pid, 0);
    platform::traces::Writer earlierBoot = here;
    earlierBoot.boot = "0b5e1c7a-earlier-boot";
    platform::traces::Writer renamed = earlierBoot;
    renamed.host = "vm-old";
    platform::traces::Writer elsewhere = here;
    elsewhere.host = "vm2";
    elsewhere.machine = "5d0c6f0e2a3b4c5d6e7f8091a2b3c4d5";
    elsewhere.boot = "7e1f2a3b-another-boot";
    elsewhere.pid = 4321;
    struct MayStillRun {
        std::string writer;  // as a message names it
        std::string there;   // where the file is to be opened
    };
    struct Case {
        const char* what;
        const platform::traces::Writer* writer;  // nothing: the killed process, whose start the seam changed
        const platform::traces::Writer* self;    // this process as it reads itself
        std::optional<MayStillRun> mayStillRun;  // nothing: finished
    };
    const Case cases[] = {
        {"this process, ended", nullptr, &here, std::nullopt},
        {"a process of this boot that has ended", &ended, &here, std::nullopt},
        {"a process of an earlier boot of this machine", &earlierBoot, &here, std::nullopt},
        {"a process of an earlier boot of this machine, since named anew", &renamed, &here, std::nullopt},
        {"a process on another machine", &elsewhere, &here,
         MayStillRun{"process 4321 on the machine vm2", "on the machine vm2"}},
        // Its boot may be this one.
        {"this process, ended, which cannot read its boot", nullptr, &bootUnread,
         MayStillRun{"process " + std::to_string(::getpid()) + " on this machine", "where that program ran"}},
    };
    for (const Case& c : cases)
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string("save of ") + c.what + " killed after step " + std::to_string(n));
            const platform::traces::ScopedThisProcess reads(*c.self);
            set.Reset('o');
            bool reached = false;
            {
                RecordedWriter writer(c.writer);
                reached = SaveDyingAfter(set, n, noLocks);
            }
            if (!reached) break;
            const bool committed = n >= commit;
            FaultyFileSystem faults;
            faults.NoLocks();
            const FolderContents left = Contents(dir);
            const std::vector<std::string> marked = Marked(set), recorded = Recorded();
            const std::string loaded = set.Load();
            if (c.mayStillRun) {
                const std::string underWay = " by " + c.mayStillRun->writer +
                                             " may still be under way, and this file system keeps no locks that "
                                             "would tell; once that program has ended, open the file " +
                                             c.mayStillRun->there + " to finish the save";
                const std::string recordSays = dir.file("a.fre") + ": A save of " + Joined(recorded) + underWay;
                if (!marked.empty())
                    EXPECT_EQ(loaded, "refused: " + platform::traces::MarkerOf(dir.file(marked.front())) +
                                          ": A save of " + marked.front() + underWay);
                else if (!recorded.empty())
                    EXPECT_EQ(loaded, "refused: " + recordSays);
                else
                    EXPECT_EQ(loaded, Reads(set, WithoutTraces(left)));
                EXPECT_EQ(Contents(dir), left);
                // A save is refused as well while its record stands, and
                // changes nothing.
                EXPECT_EQ(set.Save('b'), recorded.empty() ? "" : recordSays);
                if (!recorded.empty()) EXPECT_EQ(Contents(dir), left);
                continue;
            }
            // Rolled back unless the record says it was committed.
            EXPECT_EQ(loaded, set.Loaded(committed ? 'n' : 'o'));
            EXPECT_EQ(Records(), std::vector<std::string>{});
            EXPECT_EQ(Filled(Contents(dir)), set.Version(committed ? 'n' : 'o'));
            EXPECT_EQ(set.Save('b'), "");
            EXPECT_EQ(set.Load(), set.Loaded('b'));
        }
}

// A load there that comes by while a save of this very program runs leaves
// the save alone, which then goes through: from the save's first temporary
// file on it is refused, naming the process whose save is under way, or,
// once the save's markers say so, as a save under way; it changes nothing.
TEST(FolderReach, WhereTheFileSystemKeepsNoLocksALoadLeavesASaveUnderWayAlone) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    const std::function<void(FaultyFileSystem&)> noLocks = [](FaultyFileSystem& faults) { faults.NoLocks(); };
    struct Case {
        const char* what;
        int step;  // the save's step the load comes before
        std::string refused;
    };
    const int markers = FirstStep(set, ".mrk", noLocks);
    const int backups = FirstStep(set, ": link ", noLocks);
    const int first = RenameStep(set, "-> " + dir.file("a.fre"), noLocks);
    const int second = RenameStep(set, "-> " + dir.file("a.ted"), noLocks);
    ASSERT_GT(markers, 0);
    ASSERT_GT(backups, markers);
    ASSERT_GT(first, backups);
    ASSERT_GT(second, first);
    const std::string underWay = dir.file("a.fre") + ": A save of a.fre, a.ted and a.dat by process " +
                                 std::to_string(::getpid()) +
                                 " on this machine is under way; try again when it is done";
    const std::string busy = dir.file("a.fre") + ": " + kBusy;
    const Case cases[] = {
        {"once its record names every file, before its markers stand", markers, underWay},
        {"while it keeps the old files, its markers still empty", backups, underWay},
        {"once its markers are written, before it changed a file", first, busy},
        {"between its renames", second, busy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set.Reset('o');
        std::string loaded;
        FolderContents before, after;
        {
            FaultyFileSystem saving;
            saving.NoLocks();
            saving.beforeStep = [&](int step) {
                if (step != c.step) return;
                FaultyFileSystem seam;
                seam.NoLocks();
                platform::ScopedLockPatience impatient{0ms};
                before = Contents(dir);
                loaded = set.Load();
                after = Contents(dir);
            };
            EXPECT_EQ(set.Save('n'), "");
        }
        EXPECT_EQ(loaded, "refused: " + c.refused);
        EXPECT_EQ(after, before);
        EXPECT_EQ(set.Load(), set.Loaded('n'));
        EXPECT_TRUE(NoTemporaryFiles(dir));
    }
}

// On a stick that keeps no permissions every file shows the mode it was
// mounted with, the save's markers too, anyone's to write; a change of mode
// is refused (the kernel's FAT) or ignored (a file system in user space, a
// network share), with or without hard links. A save killed at any step
// there is finished all the same from the user's record, kept on his own
// disk: the next load reads the old set unless the record says the save was
// committed, and leaves no trace of it.
TEST(FolderReach, OnAMountThatShowsEveryFileWithItsModeASaveKilledAtAnyStepIsFinished) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    struct Case {
        const char* what;
        int chmodError;
        bool hardLinks;
        mode_t mode = 0777;  // every file's
    };
    const Case cases[] = {
        {"refusing a change of mode, without hard links", EPERM, false},
        {"ignoring a change of mode, without hard links", 0, false},
        {"ignoring a change of mode, with hard links", 0, true},
        {"showing every file to its group alone, ignoring a change of mode", 0, false, 0770},
    };
    for (const Case& c : cases) {
        const std::function<void(FaultyFileSystem&)> mount = [&](FaultyFileSystem& faults) {
            faults.MountMode(c.mode, c.chmodError);
            if (!c.hardLinks) faults.NoHardLinks();
        };
        const int commit = CommitStep(set, mount);
        ASSERT_GT(commit, 0) << c.what;
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string("a mount ") + c.what + ", the save killed after step " + std::to_string(n));
            set.Reset('o');
            if (!SaveDyingAfter(set, n, mount)) break;
            FaultyFileSystem seam;
            mount(seam);
            EXPECT_EQ(set.Load(), set.Loaded(n >= commit ? 'n' : 'o'));
            EXPECT_TRUE(NoTemporaryFiles(dir));
            EXPECT_EQ(set.Save('b'), "");
            EXPECT_EQ(set.Load(), set.Loaded('b'));
        }
    }
}

// A stick pulled out while a save to it runs, at any step, and put back,
// which numbers its files anew: the user's record knows the save's files
// there by their names and what they hold, so the next load finishes the
// save as where the files kept their numbers (the old set unless the record
// says it was committed), and what the save left beside the set, though it
// changed no file yet, goes with it.
TEST(FolderReach, ASaveCutShortByAStickPulledOutIsFinishedOnceTheStickIsBack) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    const std::function<void(FaultyFileSystem&)> stick = [](FaultyFileSystem& faults) {
        faults.MountMode(0777, EPERM);
        faults.NoHardLinks();
    };
    const int commit = CommitStep(set, stick);
    ASSERT_GT(commit, 0);
    for (int n = 1;; ++n) {
        SCOPED_TRACE("the stick pulled out after step " + std::to_string(n));
        set.Reset('o');
        if (!SaveDyingAfter(set, n, stick)) break;
        FaultyFileSystem back;
        stick(back);
        back.Renumber(dir.path(), 1000);
        EXPECT_EQ(set.Load(), set.Loaded(n >= commit ? 'n' : 'o'));
        EXPECT_EQ(Records(), std::vector<std::string>{});
        EXPECT_EQ(set.Save('b'), "");
        EXPECT_TRUE(NoTemporaryFiles(dir));
    }
}

// In a folder anyone may write, shared (mode 1777, as /tmp) or not (0777),
// another user's save of the owner's files is refused before it writes
// anything, whatever the files' permissions let others write: a save
// writes over only the files of the user it is made for. All it does first
// is ask the folder whether it keeps owners, with a file of its own made
// there and removed at once; it begins no record. The owner's saves go on.
TEST(FolderReach, AnotherUsersSaveInASharedFolderIsRefusedBeforeItChangesAnything_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to be another user";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const SetOfFiles set{dir.file("set")};
    fs::create_directory(set.folder);
    const NobodysState state;
    ChildProcess nobody([&](int, ChildProcess::Parent&) -> std::string {
        if (!BecomeNobody()) return "still the superuser";
        const ScopedStateHome his(state.path());
        platform::ScopedLockPatience impatient{0ms};
        FaultyFileSystem watching;
        const std::string saved = set.Save('n');
        return saved + "\n" + ChangesBesideCloses(watching.log, fs::canonical(set.folder).string());
    });
    const std::string refused = NotTheSaversOwn(set.folder, platform::traces::UserName(::geteuid()),
                                                platform::traces::UserName(65534));
    struct Case {
        const char* what;
        mode_t mode;
    };
    const Case cases[] = {
        {"shared, as /tmp (1777)", 01777},
        {"anyone's to write, not shared (0777)", 0777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chmod(set.folder.c_str(), c.mode), 0);
        set.Reset('o');
        for (const std::string& path : set.Paths()) ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        const FolderContents before = Contents(set.folder);
        const std::string saved = nobody.Run(0);
        if (saved == "still the superuser") GTEST_SKIP() << "the superuser cannot become nobody here";
        EXPECT_EQ(saved, refused + "\n" + kProbed);
        EXPECT_EQ(Contents(set.folder), before);
        EXPECT_EQ(set.Save('b'), "");
        EXPECT_EQ(set.Load(), set.Loaded('b'));
    }
}

// A folder that belongs to a user other than the one this program runs as.
struct AnotherUsersFolder : FaultyFileSystem {
    explicit AnotherUsersFolder(std::string folder) : folder(std::move(folder)) {}
    int Status(int fd, struct stat& st) override {
        const int result = FaultyFileSystem::Status(fd, st);
        if (result == 0 && S_ISDIR(st.st_mode) && PathOf(fd, ".") == folder) st.st_uid = ::geteuid() + 2;
        return result;
    }
    std::string folder;
};

// The same where the files and their folder only look another user's: a
// save of them is refused at the same point, shared (sticky) or not.
TEST(FolderReach, ASaveOfAnotherUsersFileInASharedFolderIsRefusedBeforeAnyStep) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const SetOfFiles set{dir.file("set")};
    fs::create_directory(set.folder);
    ASSERT_EQ(::chmod(set.folder.c_str(), 0777), 0);
    set.Reset('o');
    for (const std::string& path : set.Paths()) ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    const std::string folder = fs::canonical(set.folder).string();
    const FolderContents before = Contents(set.folder);
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared" : "not shared");
        std::string saved, changes;
        {
            AnotherUsersFolder seam(folder);
            seam.ForeignOwner("/set/a.");
            if (shared) seam.Sticky(folder);
            saved = set.Save('n');
            changes = ChangesBesideCloses(seam.log, folder);
        }
        EXPECT_EQ(saved, NotTheSaversOwn(set.folder, platform::traces::UserName(::geteuid() + 1),
                                         platform::traces::UserName(::geteuid())));
        EXPECT_EQ(changes, kProbed);
        EXPECT_EQ(Contents(set.folder), before);
    }
}

// Every save places a set's markers in one order, whatever order it staged
// its files in, so two saves of one set that cannot hold its folders (the
// markers then stand in for their locks) cannot each hold a marker the other
// waits for.
TEST(FolderReach, ASetsMarkersArePlacedInOneOrderWhateverOrderItsFilesWereStagedIn) {
    TempDir dir;
    for (const char* folder : {"p", "q"}) fs::create_directory(dir.file(folder));
    const std::vector<std::string> files{dir.file("q/b.dat"), dir.file("p/b.fre"), dir.file("q/a.fre"),
                                         dir.file("p/a.ted")};
    const auto markersPlaced = [&](const std::vector<std::string>& staged) {
        FaultyFileSystem watching;
        platform::StagedFiles save;
        bool saved = true;
        for (const std::string& f : staged) saved = saved && save.Stage(f, Bytes("new"));
        EXPECT_TRUE(saved && save.Commit()) << (save.Problem() ? save.Problem()->Text() : "");
        // Each marker is made at its name.
        std::vector<std::string> placed;
        for (const std::string& step : watching.log) {
            const std::string path = step.substr(step.rfind(' ') + 1);
            if (step.find(": open ") != std::string::npos &&
                platform::traces::KindOf(platform::traces::NameOf(path)) == platform::traces::Kind::Marker)
                placed.push_back(path);
        }
        return placed;
    };
    const std::vector<std::string> inOrder = markersPlaced(files);
    EXPECT_EQ(inOrder.size(), files.size());
    EXPECT_EQ(markersPlaced({files.rbegin(), files.rend()}), inOrder);
}

// One folder reached under two names (a bind mount), with two sets whose
// files are linked crosswise: both saves take the folders in one order, so
// neither can hold one while the other holds the second. Where the folders
// cannot be held, the same holds for the markers that stand in for them.
TEST(FolderReach, FoldersAreTakenInOneOrderWhateverNameReachesThem) {
    TempDir dir;
    for (const char* folder : {"p", "z", "q"}) fs::create_directory(dir.file(folder));
    ChildProcess mounted([&](int, ChildProcess::Parent&) -> std::string {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(dir.file("p").c_str(), dir.file("z").c_str(), nullptr, MS_BIND, nullptr) != 0)
            return "no mounts here";
        std::map<std::pair<dev_t, ino_t>, char> letters;
        struct stat st {};
        for (const auto& [name, letter] : {std::pair{"p", 'P'}, std::pair{"q", 'Q'}})
            if (::stat(dir.file(name).c_str(), &st) == 0) letters[{st.st_dev, st.st_ino}] = letter;
        const auto letter = [&](const std::string& folder) -> std::string {
            if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !letters.contains({st.st_dev, st.st_ino}))
                return "";
            return std::string(1, letters[{st.st_dev, st.st_ino}]);
        };
        // The folders each save holds, in the order it took them; where
        // they cannot be held, the folders of the markers it placed (each
        // made at its name).
        const auto order = [&](const std::vector<std::string>& files, bool held) {
            FaultyFileSystem watching;
            if (!held)
                for (const char* folder : {"p", "q", "z"}) watching.Unlistable(dir.file(folder));
            platform::StagedFiles save;
            bool saved = save.Reserve(files);
            for (const std::string& f : files) saved = saved && save.Stage(f, Bytes("new"));
            saved = saved && save.Commit();
            std::string taken = saved ? "" : "not saved: ";
            if (held)
                for (const std::string& path : watching.locked) taken += letter(path);
            else
                for (const std::string& step : watching.log) {
                    const std::string path = step.substr(step.rfind(' ') + 1);
                    const bool marker = platform::traces::KindOf(platform::traces::NameOf(path)) ==
                                        platform::traces::Kind::Marker;
                    if (step.find(": open ") != std::string::npos && marker)
                        taken += letter(platform::traces::FolderOf(path));
                }
            return taken;
        };
        std::string taken;
        for (bool held : {true, false})
            taken += order({dir.file("p/x.dat"), dir.file("q/x.fre")}, held) + " " +
                     order({dir.file("q/y.dat"), dir.file("z/y.fre")}, held) + " ";
        return taken;
    });
    const std::string taken = mounted.Run(0);
    if (taken == "no mounts here") GTEST_SKIP() << "this system lets no test mount a folder";
    std::vector<std::string> orders;
    for (std::size_t at = 0, space; (space = taken.find(' ', at)) != std::string::npos; at = space + 1)
        orders.push_back(taken.substr(at, space - at));
    ASSERT_EQ(orders.size(), 4u) << taken;
    EXPECT_EQ(orders[0], orders[1]) << "folders";
    EXPECT_EQ(orders[0].size(), 2u) << taken;
    EXPECT_EQ(orders[2], orders[3]) << "markers";
    EXPECT_EQ(orders[2].size(), 2u) << taken;
}

// What a load of the set reads, reading each file where the load's hold
// reached it; or why it was refused.
std::string LoadWhereHeld(const SetOfFiles& set) {
    const auto read = platform::ReadSteadily(set.Paths(), [&](std::span<const platform::Place> at) {
        std::string out;
        for (std::size_t i = 0; i < at.size(); ++i) {
            const platform::FileBytes file = platform::ReadFileHead(at[i], 1 << 16);
            out += set.names[i] + "=" + std::string(file.bytes.begin(), file.bytes.end()) + "\n";
        }
        return out;
    });
    if (const auto* refused = std::get_if<platform::FileProblem>(&read)) return "refused: " + refused->Text();
    return std::get<std::string>(read);
}

// Another user who may rename names in the folder above swaps the user's
// folder for a link to the user's private one, at any step of a save or of
// the recovery a load runs: every step stays in the folder it reached, and
// the private folder is never touched.
TEST(FolderReach, ASaveOrARecoveryStaysInTheFolderItReachedWhateverHappensToItsPath) {
    TempDir dir;
    const SetOfFiles set{dir.file("team/radio")};
    const std::string moved = dir.file("team/moved");
    const FolderContents notes = {{"notes.txt", "keep me"}};
    for (const bool recovering : {false, true})
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(recovering ? "a load's recovery" : "a save") + ", the folder swapped before step " +
                         std::to_string(n));
            fs::remove_all(dir.file("team"));
            fs::create_directories(set.folder);
            dir.write("private/notes.txt", "keep me");
            set.Reset('o');
            if (recovering) ASSERT_TRUE(SaveDyingAfterItsFirstFileWentIn(set));
            bool reached = false;
            std::string result;
            {
                FaultyFileSystem faults;
                faults.beforeStep = [&](int step) {
                    if (step != n || reached) return;
                    reached = true;
                    fs::rename(set.folder, moved);
                    fs::create_symlink("../private", set.folder);
                };
                result = recovering ? LoadWhereHeld(set) : set.Save('n');
            }
            if (!reached) break;
            EXPECT_EQ(Contents(dir.file("private")), notes);
            const char v = recovering ? 'o' : 'n';
            EXPECT_EQ(result, recovering ? set.Loaded(v) : "");
            EXPECT_EQ(Contents(moved), set.Version(v));
        }
}

// The user keeps a second name of one of his files elsewhere (a hard link):
// it is still that file, which the record names, so a save cut short at any
// step, or one whose last rename fails, is finished by the next load as any
// other (rolled back unless committed), and the second name keeps the old
// file.
TEST(FolderReach, ASecondNameTheUserKeepsOfAFileNeverKeepsASaveCutShortFromBeingFinished) {
    TempDir dir;
    const SetOfFiles set{dir.file("set")};
    fs::create_directories(set.folder);
    fs::create_directories(dir.file("keep"));
    const auto keep = [&] {
        fs::remove(dir.file("keep/a.fre"));
        fs::create_hard_link(set.folder + "/a.fre", dir.file("keep/a.fre"));
    };
    const std::string kept = set.Version('o').at("a.fre");
    // Counted with the second name there: a file of more names lends its
    // new one nothing, which takes fewer steps.
    const auto withSecondName = [&](FaultyFileSystem&) { keep(); };
    const int lastRename = RenameStep(set, "-> " + set.folder + "/a.dat", withSecondName);
    const int commit = CommitStep(set, withSecondName);
    ASSERT_GT(lastRename, 0);
    ASSERT_GT(commit, lastRename);
    keep();
    {
        FaultyFileSystem faults;
        faults.FailStep(lastRename);
        EXPECT_NE(set.Save('n'), "");
    }
    EXPECT_EQ(set.Load(), set.Loaded('o'));
    EXPECT_TRUE(NoTemporaryFiles(set.folder));
    for (int n = 1;; ++n) {
        SCOPED_TRACE("killed after step " + std::to_string(n));
        set.Reset('o');
        keep();
        const bool cutShort = SaveDyingAfter(set, n);
        EXPECT_EQ(set.Load(), set.Loaded(n >= commit ? 'n' : 'o'));
        EXPECT_TRUE(NoTemporaryFiles(set.folder));
        EXPECT_EQ(dir.read("keep/a.fre"), kept);
        if (!cutShort) break;
    }
}

// A copy of a folder made of hard links (as snapshot backups make) while a
// save in it was cut short: every file in the copy is a second name of one
// in the folder, at names the user's record does not give. No load carries
// the save out there, before or after the folder recovers: read at the
// user's word, the copy is read as it stands. The folder is finished from
// the record, and its recovery leaves the copy as it was. Once the folder's
// markers are gone, the copy's tell of the save cut short, as any the
// user's record does not name, until he saves the copy anew, which leaves
// the folder as it was.
TEST(FolderReach, ASnapshotOfAFolderMadeOfHardLinksIsNeverCarriedOutWhileTheFolderRecovers) {
    TempDir dir;
    const SetOfFiles set{dir.file("set")}, snapshot{dir.file("snapshot")};
    fs::create_directories(set.folder);
    const int commit = CommitStep(set);
    ASSERT_GT(commit, 0);
    std::set<std::string> met;  // how the copy stood, of each kind
    for (int n = 1;; ++n) {
        SCOPED_TRACE("the save killed after step " + std::to_string(n));
        fs::remove_all(snapshot.folder);
        set.Reset('o');
        const bool cutShort = SaveDyingAfter(set, n);
        fs::create_directories(snapshot.folder);
        for (const auto& e : fs::directory_iterator(set.folder))
            fs::create_hard_link(e.path(), snapshot.folder + "/" + e.path().filename().string());
        const FolderContents copied = Contents(snapshot.folder), files = WithoutTraces(copied);
        EXPECT_EQ(LoadSaying(snapshot, true), Reads(snapshot, files));
        EXPECT_EQ(Filled(Contents(snapshot.folder)), Filled(copied));
        const FolderContents copyLeft = Contents(snapshot.folder);

        // The folder: rolled back unless the record says it was committed.
        const std::string recovered = set.Load();
        EXPECT_EQ(recovered, set.Loaded(n >= commit ? 'n' : 'o'));
        EXPECT_TRUE(NoTemporaryFiles(set.folder));
        EXPECT_EQ(Records(), std::vector<std::string>{});
        EXPECT_EQ(Contents(snapshot.folder), copyLeft);

        const std::vector<std::string> marked = Marked(snapshot);
        if (marked.empty()) {
            const bool old = files == set.Version('o');
            EXPECT_TRUE(old || files == set.Version('n')) << "a copy half saved with no marker to tell";
            EXPECT_EQ(LoadSaying(snapshot), Reads(snapshot, files));
            met.insert(old ? "old" : "new");
        } else {
            EXPECT_EQ(LoadSaying(snapshot), CutShortSaying(snapshot, marked, NotInHisStateFolder()));
            EXPECT_EQ(Contents(snapshot.folder), copyLeft);
            met.insert(files == set.Version('o')   ? "told, old"
                       : files == set.Version('n') ? "told, new"
                                                   : "told, mixed");
        }
        EXPECT_EQ(snapshot.Save('b'), "");
        EXPECT_EQ(snapshot.Load(), snapshot.Loaded('b'));
        EXPECT_EQ(set.Load(), recovered);
        if (!cutShort) break;
    }
    EXPECT_EQ(met, (std::set<std::string>{"old", "told, old", "told, mixed", "told, new", "new"}));
}

// The same snapshot gives every marker of the save a second name. Where no
// record of the user's names that save (his state folder lost or made anew,
// another one used), the markers still tell of it: neither the folder nor
// the copy is read half saved without his word, and nothing changes.
TEST(FolderReach, ASaveCutShortIsToldThoughASnapshotGaveItsMarkersSecondNames) {
    TempDir dir;
    const SetOfFiles set{dir.file("set")}, snapshot{dir.file("snapshot")};
    fs::create_directories(set.folder);
    set.Reset('o');
    {
        const ScopedStateHome lost;
        ASSERT_TRUE(SaveDyingAfterItsFirstFileWentIn(set));
    }
    fs::create_directories(snapshot.folder);
    for (const auto& e : fs::directory_iterator(set.folder))
        fs::create_hard_link(e.path(), snapshot.folder + "/" + e.path().filename().string());
    const FolderContents left = Contents(set.folder), copied = Contents(snapshot.folder);
    ASSERT_NE(WithoutTraces(left), set.Version('o'));
    const std::vector<std::string> all{"a.fre", "a.ted", "a.dat"};
    EXPECT_EQ(LoadSaying(set), CutShortSaying(set, all, NotInHisStateFolder()));
    EXPECT_EQ(LoadSaying(snapshot), CutShortSaying(snapshot, all, NotInHisStateFolder()));
    EXPECT_EQ(Contents(set.folder), left);
    EXPECT_EQ(Contents(snapshot.folder), copied);
}

}  // namespace
