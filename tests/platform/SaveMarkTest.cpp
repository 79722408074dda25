// The key that marks what a save leaves beside a set: made at the user's
// first save in his own state folder, for him alone (his also where the
// program runs under sudo), read again by every later run and never
// replaced. A key or folder that others may read, or that is damaged, marks
// nothing; where no key can be kept, saves go on unmarked, the user is told
// once, and no load ever carries out what such a save left cut short.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "FolderContents.h"
#include "MarkedSaves.h"
#include "SavedSet.h"
#include "ScopedSudo.h"
#include "TempDir.h"
#include "platform/SafeFile.h"
#include "platform/save/Ownership.h"
#include "platform/save/SaveMark.h"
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

// The journal a save left in the folder, by name; "" when there is none.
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

TEST(SaveMark, TheFirstSaveMakesTheUsersKeyForHimAloneAndLaterRunsKeepIt) {
    TempDir dir;
    const std::string state = dir.file("state");
    const std::string key = state + "/kq314/key";
    const SetOfFiles set = SetIn(dir);
    {
        const ScopedStateHome home(state);
        // A load marks nothing and needs no key: it makes none.
        EXPECT_EQ(set.Load(), set.Loaded('o'));
        EXPECT_EQ(Whose(state), "nothing");
        EXPECT_EQ(set.Save('n'), "");
        EXPECT_EQ(Whose(state), Mine("folder", 0700));
        EXPECT_EQ(Whose(state + "/kq314"), Mine("folder", 0700));
        EXPECT_EQ(Whose(key), Mine("file", 0600));
        EXPECT_EQ(Read(key).size(), 32u);
        EXPECT_FALSE(platform::traces::KeyProblem());
        EXPECT_FALSE(platform::traces::TakeUnkeptKeyNotice());
    }
    // The next run reads it and replaces nothing; another state folder (as
    // another user's or another machine's) gets a key of its own.
    const std::string made = Read(key);
    {
        const ScopedStateHome home(state);
        EXPECT_EQ(set.Save('b'), "");
        EXPECT_EQ(Read(key), made);
    }
    const std::string elsewhere = dir.file("elsewhere");
    {
        const ScopedStateHome home(elsewhere);
        EXPECT_EQ(set.Save('n'), "");
    }
    EXPECT_EQ(Read(elsewhere + "/kq314/key").size(), 32u);
    EXPECT_NE(Read(elsewhere + "/kq314/key"), made);
    EXPECT_EQ(Whose(state + "/kq314"), Mine("folder", 0700));
}

// Run under sudo, the program makes the key, and every folder on its way it
// had to make, the user's who ran it, so that his own runs use it; what
// stood before keeps its owner.
TEST(SaveMark, UnderSudoTheKeyAndEachFolderMadeForItAreTheUsersWhoRanIt_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to run as sudo runs the program";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
    const std::string state = dir.file("made/state");
    const SetOfFiles set{dir.file("set")};
    fs::create_directory(set.folder);
    ASSERT_EQ(::chown(set.folder.c_str(), kNobody, kNoGroup), 0);
    const ScopedStateHome home(state);
    std::string mark;
    {
        const ScopedSudo sudo(kNobody, kNoGroup);
        EXPECT_EQ(set.Save('n'), "");
        mark = platform::traces::MarkOf("a text");
    }
    const std::string nobodys = "of " + std::to_string(kNobody) + ":" + std::to_string(kNoGroup);
    EXPECT_EQ(Whose(dir.file("made")), "folder 700 " + nobodys);
    EXPECT_EQ(Whose(state), "folder 700 " + nobodys);
    EXPECT_EQ(Whose(state + "/kq314"), "folder 700 " + nobodys);
    EXPECT_EQ(Whose(state + "/kq314/key"), "file 600 " + nobodys);
    EXPECT_EQ(Whose(dir.path()), "folder 711 of 0:0");

    ChildProcess his([&](int, ChildProcess::Parent&) -> std::string {
        if (!BecomeNobody()) return "still the superuser";
        const ScopedStateHome same(state);
        const std::string own = platform::traces::MarkOf("a text", platform::traces::KeyNeed::Existing);
        const auto problem = platform::traces::KeyProblem();
        return problem ? problem->Text() : own;
    });
    EXPECT_EQ(his.Run(0), mark) << "his own run marks with the key made for him";
}

// Where no state folder is named, the key is kept under the home the
// system's list of users gives the user the program acts for, not the one
// the environment names (under sudo, often the superuser's). The list is
// the test's own, in a mount namespace of its own, so that no real home is
// touched.
TEST(SaveMark, WithoutAStateFolderTheKeyIsKeptInTheHomeTheListOfUsersGives_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to give a user a home of the test's";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
    const std::string home = dir.file("home/nobody");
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
        const auto problem = platform::traces::KeyProblem();
        return saved + (problem ? problem->Text() : "");
    });
    const std::string saved = child.Run(0);
    if (saved == "no mounts here") GTEST_SKIP() << "this system lets no test mount a file";
    EXPECT_EQ(saved, "");
    const std::string nobodys = "of " + std::to_string(kNobody) + ":" + std::to_string(kNoGroup);
    for (const std::string& folder : {dir.file("home"), home, home + "/.local", home + "/.local/state",
                                      home + "/.local/state/kq314"})
        EXPECT_EQ(Whose(folder), "folder 700 " + nobodys) << folder;
    EXPECT_EQ(Whose(home + "/.local/state/kq314/key"), "file 600 " + nobodys);
    EXPECT_EQ(Whose(dir.file("not-this-home")), "nothing");
}

// A key kept as it is made: 32 bytes in a folder of the user's alone, read
// and written by him alone. `setUp` then spoils it.
struct KeptKey {
    TempDir dir;
    std::string state = dir.file("state"), folder = state + "/kq314", key = folder + "/key";
    explicit KeptKey(const std::function<void(KeptKey&)>& setUp) {
        fs::create_directories(folder);
        ::chmod(state.c_str(), 0700);
        ::chmod(folder.c_str(), 0700);
        dir.write("state/kq314/key", std::string(32, 'k'));
        ::chmod(key.c_str(), 0600);
        setUp(*this);
    }
};

// Says what a save makes of a key that is no key of the user's own: it is
// not used (the save's journal carries no mark), the user is told why, once,
// and nothing of it, nor of its folder, is changed or replaced. The saves
// go on.
void ExpectNotUsed(KeptKey& kept, const std::string& why) {
    const std::string folderWas = Whose(kept.folder), keyWas = Whose(kept.key), bytes = Read(kept.key);
    const ScopedStateHome home(kept.state);
    const SetOfFiles set = SetIn(kept.dir);
    EXPECT_EQ(set.Save('n'), "");
    const auto problem = platform::traces::KeyProblem();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Text(), why);
    const auto notice = platform::traces::TakeUnkeptKeyNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->Text(), why);
    EXPECT_FALSE(platform::traces::TakeUnkeptKeyNotice()) << "told once a run";
    ASSERT_TRUE(SaveDyingBeforeItsRenames(set));
    EXPECT_TRUE(kept.dir.read("set/" + JournalIn(set.folder)).ends_with("\nEND\nM -\n"));
    EXPECT_EQ(Whose(kept.folder), folderWas);
    EXPECT_EQ(Whose(kept.key), keyWas);
    EXPECT_EQ(Read(kept.key), bytes);
}

TEST(SaveMark, AKeyOrKeyFolderOthersMayUseOrADamagedKeyMarksNothingAndIsKept) {
    const std::string me = platform::traces::UserName(::geteuid());
    const std::string sharedFolder = ": This folder is not " + me + "'s alone, so no key is kept in it";
    const std::string sharedKey = ": This key is not " + me + "'s alone, so it marks nothing";
    const std::string damaged = ": This key is damaged: it does not hold 32 bytes";
    struct Case {
        const char* what;
        std::function<void(KeptKey&)> setUp;
        std::string why;  // after the folder's path, or the key's
        bool ofTheKey;
    };
    const auto mode = [](mode_t folder, mode_t key) {
        return [=](KeptKey& k) {
            ::chmod(k.folder.c_str(), folder);
            ::chmod(k.key.c_str(), key);
        };
    };
    const auto holding = [](std::size_t bytes) {
        return [=](KeptKey& k) { k.dir.write("state/kq314/key", std::string(bytes, 'k')); };
    };
    const Case cases[] = {
        {"a folder its group may search", mode(0710, 0600), sharedFolder, false},
        {"a folder others may read", mode(0704, 0600), sharedFolder, false},
        {"a key its group may read", mode(0700, 0640), sharedKey, true},
        {"a key others may write", mode(0700, 0602), sharedKey, true},
        {"a key of 31 bytes", holding(31), damaged, true},
        {"a key of 33 bytes", holding(33), damaged, true},
        {"an empty key", holding(0), damaged, true},
        {"a link to a key of the user's", [](KeptKey& k) {
             fs::rename(k.key, k.folder + "/real");
             fs::create_symlink("real", k.key);
         }, ": This key is a symbolic link, so it marks nothing", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeptKey kept(c.setUp);
        ExpectNotUsed(kept, (c.ofTheKey ? kept.key : kept.folder) + c.why);
    }
}

// The same where the key or its folder is another user's, whatever its
// permissions.
TEST(SaveMark, AKeyOrKeyFolderOfAnotherUsersMarksNothingAndIsKept_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to give a file to another user";
    const std::string me = platform::traces::UserName(::geteuid());
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "the folder is another user's" : "the key is another user's");
        KeptKey kept([&](KeptKey& k) {
            ASSERT_EQ(::chown((folder ? k.folder : k.key).c_str(), kNobody, kNoGroup), 0);
        });
        ExpectNotUsed(kept, folder ? kept.folder + ": This folder is not " + me + "'s alone, so no key is kept in it"
                                   : kept.key + ": This key is not " + me + "'s alone, so it marks nothing");
    }
}

// Where no key can be kept (the state folder cannot be made), saves go on,
// unmarked, and the user is told once. What a save of his leaves then
// carries no mark, so no load carries it out: one cut short before its
// renames leaves the set whole, which is read with a line that says so;
// one cut short between them leaves it half saved, and loads and saves of
// the set are refused with the reason, changing nothing, also once a key
// can be kept.
TEST(SaveMark, WhereNoKeyCanBeKeptSavesGoOnAndNoneCutShortIsEverCarriedOut) {
    TempDir dir;
    dir.write("file", "no folder");
    const std::string state = dir.file("file/state");
    const std::string me = platform::traces::UserName(::geteuid());
    const SetOfFiles set = SetIn(dir);
    std::optional<ScopedStateHome> home(state);
    EXPECT_EQ(set.Save('n'), "");
    EXPECT_EQ(set.Load(), set.Loaded('n'));
    const auto notice = platform::traces::TakeUnkeptKeyNotice();
    ASSERT_TRUE(notice);
    const std::string unkept = state + "/kq314: Not a directory";
    EXPECT_EQ(notice->Text(), unkept);
    EXPECT_EQ(set.Save('b'), "");
    EXPECT_FALSE(platform::traces::TakeUnkeptKeyNotice()) << "told once a run";
    ASSERT_TRUE(platform::traces::KeyProblem());
    EXPECT_EQ(platform::traces::KeyProblem()->Text(), unkept);

    const std::string noMark = "carries no mark, since the program that wrote it could not keep its key";
    // Its traces' names carry no mark either.
    const std::regex unmarkedJournal(R"(\.kq-[0-9]+-[0-9]+\.jnl)");

    set.Reset('o');
    ASSERT_TRUE(SaveDyingBeforeItsRenames(set));
    std::string journal = JournalIn(set.folder);
    EXPECT_TRUE(std::regex_match(journal, unmarkedJournal)) << journal;
    EXPECT_TRUE(dir.read("set/" + journal).ends_with("\nEND\nM -\n"));
    FolderContents left = Contents(set.folder);
    EXPECT_EQ(LoadSaying(set), set.Loaded('o') + "said: " + set.folder + "/" + journal +
                                   ": The set stands whole and was read; the record " + journal + " (" + me +
                                   "'s file) of a save of a.fre, a.ted, a.dat cut short " + noMark + " (" + unkept +
                                   "), and it is left as it was\n");
    EXPECT_EQ(Contents(set.folder), left);

    set.Reset('o');
    ASSERT_TRUE(SaveDyingAfterItsFirstFileWentIn(set));
    journal = JournalIn(set.folder);
    left = Contents(set.folder);
    // Who could finish it is not this test's to say.
    const auto expectRefused = [&](const std::string& said, const std::string& why) {
        const std::string reason = set.folder + "/" + journal + ": A save of a.fre, a.ted, a.dat was cut short, and " +
                                   "its record " + journal + " (" + me + "'s file) " + why + "; ";
        EXPECT_EQ(said.substr(0, reason.size()), reason) << said;
        EXPECT_TRUE(said.ends_with("nothing was changed")) << said;
        EXPECT_EQ(Contents(set.folder), left);
    };
    std::string loaded = LoadSaying(set);
    ASSERT_TRUE(loaded.starts_with("refused: ")) << loaded;
    expectRefused(loaded.substr(9), noMark + " (" + unkept + ")");
    expectRefused(set.Save('b'), noMark + " (" + unkept + ")");

    home.emplace(dir.file("state"));
    EXPECT_FALSE(platform::ReplaceFile(dir.file("other.txt"), Bytes("another file")));
    EXPECT_EQ(Whose(dir.file("state/kq314/key")), Mine("file", 0600));
    loaded = LoadSaying(set);
    ASSERT_TRUE(loaded.starts_with("refused: ")) << loaded;
    expectRefused(loaded.substr(9), noMark);
    expectRefused(set.Save('b'), noMark);
    EXPECT_FALSE(platform::traces::KeyProblem());
}

}  // namespace
