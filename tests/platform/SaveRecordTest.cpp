// What may finish a save cut short is the user's record of that one save,
// kept in his own state folder while the save runs (made for him alone, his
// also where the program runs under sudo, whenever a kill comes) and gone
// once it ends. Where nothing of his vouches for what a save left beside a
// set (his state folder lost or replaced, an earlier version's save), no
// save cut short keeps him from the set for good: a set that stands whole
// is read and saved again, his own leftovers going; one left mixed is made
// whole at his word.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "EarlierVersionSaves.h"
#include "FaultyFileSystem.h"
#include "FolderContents.h"
#include "RecordedSaves.h"
#include "SavedSet.h"
#include "ScopedSudo.h"
#include "TempDir.h"
#include "platform/OpenFolder.h"
#include "platform/save/Ownership.h"
#include "platform/save/SaveJournal.h"
#include "platform/save/SaveRecord.h"
#include "platform/save/SaveRecovery.h"
#include "platform/save/SaveTraces.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// A file's or folder's kind, owner, group and permissions, as one line.
std::string Whose(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "nothing";
    std::ostringstream out;
    out << (S_ISDIR(st.st_mode) ? "folder " : S_ISREG(st.st_mode) ? "file " : "other ") << std::oct
        << (st.st_mode & 07777) << std::dec << " of " << st.st_uid << ":" << st.st_gid;
    return out.str();
}

std::string Mine(const char* kind, mode_t mode) {
    std::ostringstream out;
    out << kind << " " << std::oct << mode << std::dec << " of " << ::geteuid() << ":" << ::getegid();
    return out.str();
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Makes the process (a ChildProcess's: the test's own stays the superuser)
// user 65534, nobody; whether it worked.
bool BecomeNobody() {
    static const bool became = ::setgroups(0, nullptr) == 0 && ::setgid(kNoGroup) == 0 && ::setuid(kNobody) == 0;
    return became;
}

std::string JournalIn(const std::string& folder) {
    for (const auto& [name, bytes] : Contents(folder))
        if (name.ends_with(".jnl") || name.ends_with(".jok")) return name;
    return "";
}

// A set in a folder of its own in `dir`, holding version 'o'.
SetOfFiles SetIn(const TempDir& dir) {
    const SetOfFiles set{dir.file("set")};
    fs::create_directory(set.folder);
    set.Reset('o');
    return set;
}

// What a load of the set reads, or why it was refused.
std::variant<std::string, platform::FileProblem> LoadOrWhy(const SetOfFiles& set) {
    auto read = platform::ReadSteadily(set.Paths(), [&] {
        std::string out;
        for (const std::string& name : set.names) out += name + "=" + ReadWithoutWaiting(set.folder + "/" + name) + "\n";
        return out;
    });
    if (auto* refused = std::get_if<platform::FileProblem>(&read)) return *refused;
    return std::get<std::string>(read);
}

// The set made whole at the user's word, as the question after a refused
// load or save does it.
std::optional<platform::FileProblem> MakeWhole(const SetOfFiles& set) {
    platform::Folders folders;
    std::vector<platform::Place> places;
    for (const std::string& path : set.Paths()) places.push_back(std::get<platform::Place>(folders.File(path)));
    return platform::MakeWhole(places);
}

// Says how a set a save cut short, that nothing of the user's vouches for,
// stands to its load, and that it keeps him neither from the set nor from
// saving it: a load reads it whole (`readAs`, 'o' or 'n'), or refuses it,
// changing nothing, with a problem that he may answer by having it made
// whole, which leaves it 'o' where the old files all stand, else 'n'. Then
// it saves and loads again, and nothing of the save cut short is left.
void ExpectNeverKeptFromIt(const SetOfFiles& set) {
    const FolderContents left = Contents(set.folder);
    const auto loaded = LoadOrWhy(set);
    if (const auto* read = std::get_if<std::string>(&loaded)) {
        EXPECT_TRUE(*read == set.Loaded('o') || *read == set.Loaded('n')) << *read;
    } else {
        const platform::FileProblem& refused = std::get<platform::FileProblem>(loaded);
        EXPECT_EQ(refused.kind, platform::FileProblem::Kind::CutShort) << refused.Text();
        EXPECT_EQ(refused.reason.find("only the program"), std::string::npos) << refused.Text();
        EXPECT_NE(refused.reason.find("nothing was changed"), std::string::npos) << refused.Text();
        EXPECT_EQ(Contents(set.folder), left);
        const bool back = refused.reason.ends_with("as it was before that save");
        EXPECT_FALSE(MakeWhole(set));
        EXPECT_EQ(set.Load(), set.Loaded(back ? 'o' : 'n'));
    }
    EXPECT_EQ(set.Save('b'), "");
    EXPECT_EQ(set.Load(), set.Loaded('b'));
    EXPECT_TRUE(NoTemporaryFiles(set.folder)) << ::testing::PrintToString(Contents(set.folder));
}

// A save is recorded in the user's state folder, made at his first save for
// him alone, while it runs: the record holds the journal the save writes
// beside the set, and goes with the save. A load records nothing and makes
// no folder.
TEST(SaveRecord, ASaveIsRecordedForHimAloneWhileItRunsAndItsRecordGoesWithIt) {
    TempDir dir;
    const std::string state = dir.file("state");
    const SetOfFiles set = SetIn(dir);
    const ScopedStateHome home(std::optional<std::string>{state});
    EXPECT_EQ(set.Load(), set.Loaded('o'));
    EXPECT_EQ(Whose(state), "nothing");
    const int commit = CommitStep(set);
    std::vector<std::string> seen;
    {
        FaultyFileSystem watching;
        watching.beforeStep = [&](int step) {
            if (step != commit) return;
            for (const auto& [name, bytes] : Contents(state + "/kq314")) {
                seen.push_back(Whose(state + "/kq314/" + name));
                const auto record = platform::traces::DecodeRecord(Bytes(bytes));
                ASSERT_TRUE(record);
                EXPECT_EQ(name, record->id + ".save");
                EXPECT_FALSE(record->committed);
                const std::string journal = JournalIn(set.folder);
                EXPECT_EQ(record->journal, journal);
                EXPECT_EQ(record->folder, set.folder);
                EXPECT_EQ(std::string(record->bytes.begin(), record->bytes.end()), Read(set.folder + "/" + journal));
            }
        };
        EXPECT_EQ(set.Save('n'), "");
    }
    EXPECT_EQ(seen, std::vector<std::string>{Mine("file", 0600)});
    EXPECT_EQ(Whose(state), Mine("folder", 0700));
    EXPECT_EQ(Whose(state + "/kq314"), Mine("folder", 0700));
    EXPECT_EQ(Contents(state + "/kq314"), FolderContents{});
    EXPECT_FALSE(platform::traces::TakeUnkeptStateNotice());
}

// Run under sudo, the program makes the state folder, and every folder on
// its way it has to make, with the ids of the user who ran it: a kill at any
// step of it leaves nothing of the superuser's in his state path, so his own
// runs keep their records there and finish his saves cut short.
TEST(SaveRecord, UnderSudoTheStateFolderIsMadeHisWhereverASaveIsKilled_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to run as sudo runs the program";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
    const std::string home = dir.file("home");
    const std::string state = home + "/made/state";
    const SetOfFiles set{dir.file("set")};
    fs::create_directory(set.folder);
    ChildProcess his([&](int, ChildProcess::Parent&) -> std::string {
        if (!BecomeNobody()) return "still the superuser";
        const ScopedStateHome same(std::optional<std::string>{state});
        // A save of his own cut short between its renames is finished by his
        // own next load.
        if (!SaveDyingAfterItsFirstFileWentIn(set)) return "not cut short";
        return set.Load();
    });
    const std::string nobodys = "of " + std::to_string(kNobody) + ":" + std::to_string(kNoGroup);
    for (int n = 0;; ++n) {
        SCOPED_TRACE("the save under sudo killed after step " + std::to_string(n));
        fs::remove_all(home);
        fs::create_directory(home);
        ASSERT_EQ(::chown(home.c_str(), kNobody, kNoGroup), 0);
        ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
        set.Reset('o');
        for (const std::string& path : set.Paths()) ASSERT_EQ(::chown(path.c_str(), kNobody, kNoGroup), 0);
        ASSERT_EQ(::chown(set.folder.c_str(), kNobody, kNoGroup), 0);
        bool cutShort = false;
        {
            const ScopedStateHome at(std::optional<std::string>{state});
            const ScopedSudo sudo(kNobody, kNoGroup);
            cutShort = SaveDyingAfter(set, n);
        }
        for (const std::string& folder : {home + "/made", home + "/made/state", state + "/kq314"}) {
            const std::string whose = Whose(folder);
            EXPECT_TRUE(whose == "nothing" || whose == "folder 700 " + nobodys) << folder << ": " << whose;
        }
        if (fs::is_directory(state + "/kq314"))
            for (const auto& [name, bytes] : Contents(state + "/kq314"))
                EXPECT_EQ(Whose(state + "/kq314/" + name), "file 600 " + nobodys) << name;
        set.Reset('o');
        for (const std::string& path : set.Paths()) ASSERT_EQ(::chown(path.c_str(), kNobody, kNoGroup), 0);
        EXPECT_EQ(his.Run(0), set.Loaded('o'));
        if (!cutShort) break;
    }
}

// Under sudo a load's clearing is the user's too: what his own run could not
// remove (his leftover in a folder of the superuser's he may only read)
// stays, and the set is read all the same.
TEST(SaveRecord, UnderSudoALoadRemovesOnlyWhatTheUserCould_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to run as sudo runs the program";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const SetOfFiles set = SetIn(dir);
    const std::string stray = set.folder + "/.kq-1-1.tmp";
    dir.write("set/.kq-1-1.tmp", "left by a save of his that died");
    for (const std::string& path : set.Paths()) ASSERT_EQ(::chown(path.c_str(), kNobody, kNoGroup), 0);
    ASSERT_EQ(::chown(stray.c_str(), kNobody, kNoGroup), 0);
    ASSERT_EQ(::chmod(set.folder.c_str(), 0755), 0);
    const ScopedStateHome state(ScopedStateHome::OwnedBy{kNobody});
    {
        const ScopedSudo sudo(kNobody, kNoGroup);
        EXPECT_EQ(set.Load(), set.Loaded('o'));
    }
    EXPECT_TRUE(fs::exists(stray)) << "his own run could not have removed it";
    // Nor does it write in such a folder as the superuser to tell whose a
    // trace beside a set is: asking the folder whether it keeps owners is
    // his step too.
    const SetOfFiles copy{dir.file("copy")};
    fs::create_directory(copy.folder);
    {
        const ScopedStateHome theirs;
        ASSERT_TRUE(SaveDyingBeforeItsRenames(copy));
    }
    for (const auto& [name, bytes] : Contents(copy.folder))
        ASSERT_EQ(::chown((copy.folder + "/" + name).c_str(), 4321, 4321), 0);
    ASSERT_EQ(::chmod(copy.folder.c_str(), 0755), 0);
    {
        const ScopedSudo sudo(kNobody, kNoGroup);
        FaultyFileSystem watching;
        std::vector<std::string> asTheSuperuser;
        watching.beforeStep = [&](int) {
            if (::geteuid() == 0 && !watching.log.back().ends_with(": close")) asTheSuperuser.push_back(watching.log.back());
        };
        const std::string loaded = LoadSaying(copy);
        EXPECT_EQ(loaded.substr(0, copy.Loaded('o').size()), copy.Loaded('o'));
        EXPECT_NE(loaded.find("user 4321's file"), std::string::npos) << loaded;
        EXPECT_EQ(asTheSuperuser, std::vector<std::string>{});
    }
    // Where he may write the folder, it goes.
    ASSERT_EQ(::chown(set.folder.c_str(), kNobody, kNoGroup), 0);
    {
        const ScopedSudo sudo(kNobody, kNoGroup);
        EXPECT_EQ(set.Load(), set.Loaded('o'));
    }
    EXPECT_FALSE(fs::exists(stray));
}

// Where no state folder is named, it is kept under the home the system's
// list of users gives the user the program acts for, not the one the
// environment names (under sudo, often the superuser's). The list is the
// test's own, in a mount namespace of its own, so that no real home is
// touched.
TEST(SaveRecord, WithoutAStateFolderItIsKeptInTheHomeTheListOfUsersGives_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to give a user a home of the test's";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
    const std::string home = dir.file("home/nobody");
    fs::create_directories(home);
    ASSERT_EQ(::chown(dir.file("home").c_str(), kNobody, kNoGroup), 0);
    ASSERT_EQ(::chown(home.c_str(), kNobody, kNoGroup), 0);
    const SetOfFiles set{dir.file("set")};
    fs::create_directory(set.folder);
    ASSERT_EQ(::chown(set.folder.c_str(), kNobody, kNoGroup), 0);
    std::string others;
    {
        std::istringstream list(Read("/etc/passwd"));
        for (std::string line; std::getline(list, line);)
            if (line.find(":" + std::to_string(kNobody) + ":") == std::string::npos) others += line + "\n";
    }
    const std::string passwd =
        dir.write("passwd", others + "nobody:x:65534:65534:nobody:" + home + ":/usr/sbin/nologin\n");
    ASSERT_EQ(::chmod(passwd.c_str(), 0644), 0);
    ChildProcess child([&](int, ChildProcess::Parent&) -> std::string {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(passwd.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0)
            return "no mounts here";
        const ScopedStateHome none(std::nullopt);
        ::setenv("HOME", dir.file("not-this-home").c_str(), 1);
        const ScopedSudo sudo(kNobody, kNoGroup);
        const std::string saved = set.Save('n');
        const auto unkept = platform::traces::TakeUnkeptStateNotice();
        return saved + (unkept ? unkept->Text() : "");
    });
    const std::string saved = child.Run(0);
    if (saved == "no mounts here") GTEST_SKIP() << "this system lets no test mount a file";
    EXPECT_EQ(saved, "");
    const std::string nobodys = "of " + std::to_string(kNobody) + ":" + std::to_string(kNoGroup);
    for (const std::string& folder : {home + "/.local", home + "/.local/state", home + "/.local/state/kq314"})
        EXPECT_EQ(Whose(folder), "folder 700 " + nobodys) << folder;
    EXPECT_EQ(Whose(dir.file("not-this-home")), "nothing");
}

// A state folder that others may use holds no record of his: whoever may
// write there could plant one, or learn where his sets are. It is left as it is, the
// user is told once why, and the saves go on unrecorded.
TEST(SaveRecord, AStateFolderOthersMayUseHoldsNoRecordAndSavesGoOn) {
    const std::string me = platform::traces::UserName(::geteuid());
    struct Case {
        const char* what;
        std::function<void(const std::string& state)> setUp;
        std::string why;  // after the folder's path
    };
    const std::string notHis = ": This folder is not " + me + "'s alone, so no record of his saves is kept in it";
    const auto mode = [](mode_t m) { return [=](const std::string& state) { ::chmod((state + "/kq314").c_str(), m); }; };
    const Case cases[] = {
        {"a folder its group may search", mode(0710), notHis},
        {"a folder others may read", mode(0704), notHis},
        {"a folder anyone may write", mode(0777), notHis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string state = dir.file("state");
        fs::create_directories(state + "/kq314");
        ::chmod((state + "/kq314").c_str(), 0700);
        c.setUp(state);
        const std::string was = Whose(state + "/kq314");
        const ScopedStateHome home(std::optional<std::string>{state});
        const SetOfFiles set = SetIn(dir);
        EXPECT_EQ(set.Save('n'), "");
        const auto notice = platform::traces::TakeUnkeptStateNotice();
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->Text(), state + "/kq314" + c.why);
        EXPECT_EQ(set.Save('b'), "");
        EXPECT_FALSE(platform::traces::TakeUnkeptStateNotice()) << "told once a run";
        EXPECT_EQ(Whose(state + "/kq314"), was);
        EXPECT_EQ(Contents(state + "/kq314"), FolderContents{});
    }
}

// His own save cut short at any step, after which his record of it is lost
// (his state folder removed, or made anew, or the save made under another
// state folder than the one his next run uses), keeps him neither from the
// set nor from saving it.
TEST(SaveRecord, ASaveCutShortWhoseRecordIsLostKeepsNoSetFromHim) {
    TempDir dir;
    const SetOfFiles set = SetIn(dir);
    const std::string state = dir.file("state"), elsewhere = dir.file("elsewhere");
    struct Case {
        const char* what;
        std::function<void()> lose;
    };
    const Case cases[] = {
        {"his state folder removed", [&] { fs::remove_all(state + "/kq314"); }},
        {"his state folder made anew", [&] {
             fs::remove_all(state + "/kq314");
             fs::create_directory(state + "/kq314");
             ::chmod((state + "/kq314").c_str(), 0700);
         }},
        {"the save made under another state folder", [&] { ::setenv("XDG_STATE_HOME", elsewhere.c_str(), 1); }},
    };
    int refused = 0;
    for (const Case& c : cases)
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(c.what) + ", the save killed after step " + std::to_string(n));
            const ScopedStateHome home(std::optional<std::string>{state});
            set.Reset('o');
            const bool cutShort = SaveDyingAfter(set, n);
            c.lose();
            if (LoadOrWhy(set).index() == 1) ++refused;
            ExpectNeverKeptFromIt(set);
            if (!cutShort) break;
        }
    EXPECT_GT(refused, 0) << "some states leave the set mixed";
}

// A save of the version before this one (which marked its traces under a
// key and carried out only what carried the mark) killed at any step, as
// that version left the folder: after an upgrade nothing vouches for it, and
// still it keeps the user neither from the set nor from saving it. His old
// key, still in his state folder, counts for nothing.
TEST(SaveRecord, AnEarlierVersionsSaveCutShortKeepsNoSetFromHim) {
    TempDir dir;
    const SetOfFiles set = SetIn(dir);
    const ScopedStateHome home;
    LayDownEarlierVersionKey(home.path());
    int refused = 0, states = 0;
    for (const EarlierVersionSave& save : EarlierVersionSaves()) {
        SCOPED_TRACE("killed after step " + std::to_string(save.killedAfter.front()) +
                     (save.hardLinks ? "" : ", without hard links"));
        set.Reset('o');
        LayDown(save, set.folder);
        ++states;
        if (LoadOrWhy(set).index() == 1) ++refused;
        ExpectNeverKeptFromIt(set);
    }
    EXPECT_GT(states, 100);
    EXPECT_GT(refused, 0) << "some states leave the set mixed";
}

// The journals and markers in the folder `from` moved to `to`, as whoever
// may rename names in a shared folder may move them aside and back.
void MoveTraces(const std::string& from, const std::string& to) {
    for (const auto& [name, bytes] : Contents(from)) {
        const auto kind = platform::traces::KindOf(name);
        if (kind == platform::traces::Kind::Journal || kind == platform::traces::Kind::Marker)
            fs::rename(from + "/" + name, to + "/" + name);
    }
}

// A record outlives its save where its traces went another way: his state
// folder put back from a copy, another state folder of his used meanwhile
// (his shell names one, sudo clears it), another folder put at the set's
// path. Its save left nothing beside the set then, and a set that merely
// holds what it wrote is never undone: the record is over, and goes.
TEST(SaveRecord, ARecordWhoseSaveLeftNothingBesideTheSetUndoesNothing) {
    TempDir dir;
    const SetOfFiles set{dir.file("set")};
    const std::string state = dir.file("state"), other = dir.file("other");
    const auto copyState = [&] {
        fs::remove_all(dir.file("kept"));
        fs::copy(state + "/kq314", dir.file("kept"), fs::copy_options::recursive);
    };
    const auto putStateBack = [&] {
        fs::remove_all(state + "/kq314");
        fs::copy(dir.file("kept"), state + "/kq314", fs::copy_options::recursive);
        ::chmod((state + "/kq314").c_str(), 0700);
    };
    struct Case {
        const char* what;
        bool newSet;                       // a Save As of files that did not stand
        std::function<void()> meanwhile;   // after the save was cut short and its record kept
    };
    const Case cases[] = {
        {"a new set's save, his state folder put back from a copy", true,
         [&] {
             EXPECT_EQ(set.Save('n'), "");  // finishes it, and saves again
             putStateBack();
         }},
        {"a save over a set, his state folder put back from a copy", false,
         [&] {
             EXPECT_EQ(set.Save('n'), "");
             putStateBack();
         }},
        {"a new set's save, another state folder of his used meanwhile", true,
         [&] {
             ::setenv("XDG_STATE_HOME", other.c_str(), 1);
             EXPECT_EQ(MakeWhole(set), std::nullopt);
             EXPECT_EQ(set.Save('n'), "");
             ::setenv("XDG_STATE_HOME", state.c_str(), 1);
         }},
        {"another folder at the set's path, holding copies of what the save wrote", true,
         [&] {
             fs::rename(set.folder, dir.file("was"));
             fs::create_directory(set.folder);
             for (const std::string& name : set.names)
                 fs::copy_file(dir.file("was/" + name), set.folder + "/" + name);
             for (const std::string& name : set.names) fs::remove(dir.file("was/" + name));
             fs::remove_all(dir.file("was"));
             EXPECT_EQ(set.Save('n'), "");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedStateHome home(std::optional<std::string>{state});
        fs::remove_all(set.folder);
        fs::create_directory(set.folder);
        set.Reset('o');
        if (c.newSet)
            for (const std::string& path : set.Paths()) fs::remove(path);
        const int last = RenameStep(set, "-> " + set.folder + "/a.dat");
        ASSERT_GT(last, 0);
        set.Reset('o');
        if (c.newSet)
            for (const std::string& path : set.Paths()) fs::remove(path);
        ASSERT_TRUE(SaveDyingAfter(set, last));
        copyState();
        c.meanwhile();
        EXPECT_EQ(LoadSaying(set), set.Loaded('n'));
        EXPECT_EQ(set.Save('b'), "");
        EXPECT_EQ(set.Load(), set.Loaded('b'));
        EXPECT_EQ(Contents(state + "/kq314"), FolderContents{}) << "the record is over";
    }
}

// A trace that no file of the set matches (the user's own journal and
// markers that another user kept aside while his save ran and put back
// after a later save; an earliest version's journal that says nothing of
// what its files held) tells nothing of the set: the load reads it as it
// stands, saying so in one line, and the user's next save clears his own;
// another user's is never removed, and refuses his save while it stands.
// The set's files are looked at for it once a load, as is the journal.
TEST(SaveRecord, ATraceNoFileOfTheSetMatchesKeepsNoSetFromHim) {
    TempDir dir;
    fs::create_directory(dir.file("aside"));
    const SetOfFiles set = SetIn(dir);
    const ScopedStateHome home;
    const int journalWritten = RenameStep(set, ".jnl");
    ASSERT_GT(journalWritten, 0);
    const auto keptAside = [&] {
        set.Reset('o');
        FaultyFileSystem seam;
        seam.beforeStep = [&](int step) {
            if (step == journalWritten + 1) MoveTraces(set.folder, dir.file("aside"));
        };
        EXPECT_EQ(set.Save('n'), "");
        EXPECT_EQ(set.Save('b'), "");
        MoveTraces(dir.file("aside"), set.folder);
    };
    // An earliest version's journal, and markers that lead to it.
    const auto earliest = [&] {
        set.Reset('b');
        std::string journal = "KQSAVE 2\n";
        for (const std::string& name : set.names)
            journal += "E1 " + std::to_string(name.size()) + ":" + name + " 11:.kq-7-1.tmp 11:.kq-7-2.bak\n";
        set.TempDirWrite(".kq-7-9.jnl", journal + "END\n");
        for (const std::string& name : set.names)
            set.TempDirWrite(platform::traces::NameOf(platform::traces::MarkerOf(set.folder + "/" + name)),
                             "KQMARK 1\n 11:.kq-7-9.jnl " + std::to_string(name.size()) + ":" + name + "\n");
    };
    struct Case {
        const char* what;
        std::function<void()> leave;
        bool another = false;
    };
    const Case cases[] = {
        {"his own journal, put back after a later save", keptAside},
        {"another user's, put back after a later save", keptAside, true},
        {"an earliest version's, which says nothing of what its files held", earliest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.leave();
        const std::string journal = JournalIn(set.folder);
        ASSERT_FALSE(journal.empty());
        FaultyFileSystem seam;
        if (c.another) seam.ForeignOwner(".jnl"), seam.ForeignOwner(".mrk");
        const std::string loaded = LoadSaying(set);
        EXPECT_EQ(loaded.substr(0, set.Loaded('b').size()), set.Loaded('b'));
        EXPECT_NE(loaded.find(": The set was read as it stands."), std::string::npos) << loaded;
        EXPECT_EQ(loaded.find("was cut short"), std::string::npos) << loaded;
        EXPECT_EQ(seam.ReadsOf(journal), 1);
        for (const std::string& path : set.Paths()) EXPECT_LE(seam.ReadsOf(path), 1) << path;
        if (c.another) {
            const FolderContents before = Contents(set.folder);
            const std::string saved = set.Save('c');
            EXPECT_NE(saved.find(journal + " of a save of a.fre, a.ted, a.dat"), std::string::npos) << saved;
            EXPECT_NE(saved.find("is " + platform::traces::UserName(::geteuid() + 1) + "'s file, which this program "
                                 "neither carries out nor removes"),
                      std::string::npos)
                << saved;
            EXPECT_EQ(Contents(set.folder), before);
            continue;
        }
        seam.Heal();
        EXPECT_EQ(set.Save('c'), "");
        EXPECT_EQ(set.Load(), set.Loaded('c'));
        EXPECT_TRUE(NoTemporaryFiles(set.folder));
    }
}

// Made whole at his word, a set saved anew keeps the new files its save put
// in, where all of them stand: only where there are old files to put back
// does it go back, and what would then go that the save made is named.
TEST(SaveRecord, MadeWholeASetSavedAnewKeepsItsNewFilesAndWhatGoesIsNamed) {
    TempDir dir;
    const SetOfFiles set = SetIn(dir);
    const ScopedStateHome home;
    struct Case {
        const char* what;
        std::vector<std::string> new_;  // files that did not stand before the save
        const char* cutAfter;          // the file whose going in the save was cut short after
        std::string says;              // how the question says the set will stand
        char becomes;                  // what it then holds, where it holds one version
    };
    const Case cases[] = {
        {"a new set", {"a.fre", "a.ted", "a.dat"}, "a.fre", "as that save left it", 'n'},
        {"a set with one file new to it", {"a.ted"}, "a.ted",
         "as it was before that save, without a.ted, which that save made", 'o'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto prepare = [&] {
            set.Reset('o');
            for (const std::string& name : c.new_) fs::remove(set.folder + "/" + name);
        };
        prepare();
        int step = 0;
        {
            FaultyFileSystem counting;
            ASSERT_EQ(set.Save('n'), "");
            for (const std::string& line : counting.log)
                if (line.find(": rename ") != std::string::npos && line.ends_with("-> " + set.folder + "/" + c.cutAfter))
                    step = std::stoi(line);
        }
        prepare();
        ASSERT_TRUE(SaveDyingAfter(set, step));
        SetOfFiles::ForgetSaves();
        const auto loaded = LoadOrWhy(set);
        ASSERT_EQ(loaded.index(), 1u);
        const platform::FileProblem& refused = std::get<platform::FileProblem>(loaded);
        EXPECT_EQ(refused.kind, platform::FileProblem::Kind::CutShort);
        EXPECT_TRUE(refused.reason.ends_with("Made whole again, the set stands " + c.says)) << refused.reason;
        EXPECT_FALSE(MakeWhole(set));
        FolderContents expected = set.Version(c.becomes);
        if (c.becomes == 'o')
            for (const std::string& name : c.new_) expected.erase(name);
        EXPECT_EQ(Contents(set.folder), expected);
    }
}

// A record that was no whole one when a load of another set listed it (a
// save of the user's other copy of the program was making it) and was
// written whole since, is not taken for a dead save's that changed nothing:
// it stays, and finishes its own save.
TEST(SaveRecord, ARecordWrittenWholeSinceItWasFoundEmptyStays) {
    TempDir dir;
    const SetOfFiles set = SetIn(dir);
    fs::create_directory(dir.file("other"));
    const SetOfFiles other{dir.file("other"), {"b.fre", "b.ted", "b.dat"}};
    const ScopedStateHome home;
    ASSERT_TRUE(SaveDyingAfterItsFirstFileWentIn(set));
    const std::string folder = home.path() + "/kq314";
    ASSERT_EQ(Contents(folder).size(), 1u);
    const auto [name, whole] = *Contents(folder).begin();
    fs::resize_file(folder + "/" + name, 0);
    // The load of the other set looks at the record as it lists the user's
    // records, twice (before and while it clears what was left); then the
    // record is whole.
    int opens = 0;
    {
        FaultyFileSystem seam;
        seam.beforeOpen = [&](const std::string& path) {
            if (path == folder + "/" + name && ++opens >= 3) std::ofstream(path, std::ios::binary) << whole;
        };
        for (const auto& [file, bytes] : other.Version('o')) other.TempDirWrite(file, bytes);
        EXPECT_EQ(other.Load(), other.Loaded('o'));
    }
    EXPECT_GE(opens, 3);
    EXPECT_EQ(Read(folder + "/" + name), whole);
    EXPECT_EQ(set.Load(), set.Loaded('o'));
    EXPECT_EQ(Contents(folder), FolderContents{});
}

// On a stick that keeps no owners nothing tells whose a trace is, so what
// is said of one names no owner, whoever the stick shows as its files'.
TEST(SaveRecord, OnAStickThatKeepsNoOwnersATraceNamesNoOwner) {
    TempDir dir;
    const SetOfFiles set = SetIn(dir);
    const std::function<void(FaultyFileSystem&)> stick = [](FaultyFileSystem& faults) {
        faults.MountOwner(::geteuid() + 1);
        faults.MountMode(0755);
    };
    const std::string other = platform::traces::UserName(::geteuid() + 1);
    ASSERT_TRUE(SaveDyingBeforeItsRenames(set));
    SetOfFiles::ForgetSaves();
    {
        FaultyFileSystem seam;
        stick(seam);
        const std::string loaded = LoadSaying(set);
        EXPECT_NE(loaded.find(" (a file) is left as it was"), std::string::npos) << loaded;
        EXPECT_EQ(loaded.find(other), std::string::npos) << loaded;
    }
    set.Reset('o');
    ASSERT_TRUE(SaveDyingAfterItsFirstFileWentIn(set));
    SetOfFiles::ForgetSaves();
    FaultyFileSystem seam;
    stick(seam);
    const std::string loaded = set.Load();
    EXPECT_NE(loaded.find(" is a file, which nothing of "), std::string::npos) << loaded;
    EXPECT_EQ(loaded.find(other), std::string::npos) << loaded;
}

// On a stick that has no hard links and renames nothing exclusively, a
// marker is made at its own name and written there: a save killed then
// leaves it empty, or written in part, or whole with no journal to lead to.
// Whether the stick shows every file as the user's, or as another's that
// it keeps no owners of, it is his own, and his next save replaces it; a
// load reads the set, which no step before the marker changed. Another
// user's such file, where the folder keeps owners, is named and stays.
TEST(SaveRecord, AMarkerASaveLeftEmptyOrHalfWrittenIsReplacedByTheNext) {
    TempDir dir;
    const SetOfFiles set = SetIn(dir);
    const std::function<void(FaultyFileSystem&)> stick = [](FaultyFileSystem& faults) {
        faults.NoHardLinks();
        faults.NoExclusiveRenames();
    };
    // The step that opens a.fre's marker at its name, and the one that
    // writes it.
    const std::string marker = platform::traces::MarkerOf(set.folder + "/a.fre");
    int opened = 0, written = 0;
    {
        FaultyFileSystem counting;
        stick(counting);
        set.Reset('o');
        ASSERT_EQ(set.Save('n'), "");
        for (std::size_t i = 0; i < counting.log.size(); ++i)
            if (counting.log[i].ends_with(": open " + marker)) {
                opened = std::stoi(counting.log[i]);
                for (std::size_t j = i + 1; j < counting.log.size() && !written; ++j)
                    if (counting.log[j].ends_with(": write")) written = std::stoi(counting.log[j]);
            }
        set.Reset('o');
    }
    ASSERT_GT(opened, 0);
    ASSERT_GT(written, opened);
    struct Case {
        const char* what;
        int dieAfter;
        std::size_t keep = std::string::npos;  // bytes of the marker left
        std::function<void(FaultyFileSystem&)> shows = {};
        bool another = false;
    };
    const Case cases[] = {
        {"killed once it opened the marker", opened},
        {"killed once it wrote the marker, cut to half", written, 10},
        {"killed once it wrote the marker", written},
        {"on a stick that shows every file as another user's", opened, std::string::npos,
         [](FaultyFileSystem& f) { f.MountOwner(::geteuid() + 1); }},
        {"another user's, where the folder keeps owners", opened, std::string::npos,
         [&](FaultyFileSystem& f) { f.ForeignOwner(marker); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set.Reset('o');
        ASSERT_TRUE(SaveDyingAfter(set, c.dieAfter, stick));
        ASSERT_TRUE(fs::exists(marker));
        if (c.keep != std::string::npos) fs::resize_file(marker, c.keep);
        FaultyFileSystem seam;
        stick(seam);
        if (c.shows) c.shows(seam);
        EXPECT_EQ(set.Load(), set.Loaded('o'));
        const FolderContents left = Contents(set.folder);
        if (c.another) {
            EXPECT_EQ(set.Save('b'), marker + ": A file of " + platform::traces::UserName(::geteuid() + 1) +
                                         "'s stands where the save marker of a.fre goes; nothing was changed");
            EXPECT_EQ(Contents(set.folder), left);
            continue;
        }
        EXPECT_EQ(set.Save('b'), "");
        EXPECT_EQ(set.Load(), set.Loaded('b'));
        EXPECT_TRUE(NoTemporaryFiles(set.folder));
    }
}

}  // namespace
