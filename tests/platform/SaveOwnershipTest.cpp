// A save keeps whose its files are: a run of the program as the superuser
// (for the serial port), or a save by another member of a shared set's
// group, leaves every file with the owner and group it had, so their users
// keep their set; the traces of a save cut short belong to whom the files
// belong, whose program finishes it. A file system that keeps no owners
// saves all the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <grp.h>
#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "FaultyFileSystem.h"
#include "FolderContents.h"
#include "SavedSet.h"
#include "TempDir.h"
#include "platform/ProfileString.h"
#include "platform/SafeFile.h"
#include "platform/save/Ownership.h"
#include "platform/save/SaveTraces.h"
#include "platform/save/StagedFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
// A group of the system's users that no account needs to have.
constexpr gid_t kRadioGroup = 4242;

struct Whose {
    uid_t user;
    gid_t group;
    mode_t mode;
    bool operator==(const Whose&) const = default;
};

Whose WhoseIs(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {0, 0, 0};
    return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

ino_t InodeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::string Text(const Whose& w) {
    return std::to_string(w.user) + ":" + std::to_string(w.group) + " " + std::to_string(w.mode);
}

// Makes this process (a ChildProcess's) the user `user` with `groups`, for
// good; whether it is that user.
bool Become(uid_t user, gid_t group, std::vector<gid_t> groups = {}) {
    if (::geteuid() == user) return true;  // from an earlier request
    return ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(group) == 0 && ::setuid(user) == 0;
}

void Own(const std::string& path, const Whose& w) {
    ASSERT_EQ(::chown(path.c_str(), w.user, w.group), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), w.mode), 0) << path;
}

// The superuser saves a user's set in the user's folder, whatever their
// permissions: every file stays the user's, with its group and mode, and the
// user saves it again.
TEST(SaveOwnership, ASaveAsTheSuperuserLeavesEveryFileItsOwners) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to save another user's files";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const SetOfFiles set{dir.file("home")};
    fs::create_directory(set.folder);
    ChildProcess owner([&](int, ChildProcess::Parent&) -> std::string {
        if (!Become(kNobody, kNoGroup)) return "still the superuser";
        const std::string saved = set.Save('c');
        return saved.empty() ? set.Load() : saved;
    });
    for (const mode_t mode : {0644, 0600}) {
        SCOPED_TRACE("files of mode " + std::to_string(mode));
        set.Reset('o');
        Own(set.folder, {kNobody, kNoGroup, 0755});
        for (const std::string& path : set.Paths()) Own(path, {kNobody, kNoGroup, mode});
        EXPECT_EQ(set.Save('n'), "");
        for (const std::string& path : set.Paths())
            EXPECT_EQ(Text(WhoseIs(path)), Text({kNobody, kNoGroup, mode})) << path;
        EXPECT_EQ(owner.Run(0), set.Loaded('c'));
    }
}

// A file new to the set is given to whom the set's first file belongs, and
// so are the journal, the markers and the temporary files of a save: a
// save of the superuser's cut short at any step is finished by the owner's
// own program, which reads the set whole and clears it all away.
TEST(SaveOwnership, TheTracesOfASaveBelongToTheSetsOwnerWhoFinishesItCutShort) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to save another user's files";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const SetOfFiles set{dir.file("home")};
    fs::create_directory(set.folder);
    const Whose theirs{kNobody, kNoGroup, 0640};
    ChildProcess owner([&](int, ChildProcess::Parent&) -> std::string {
        if (!Become(kNobody, kNoGroup)) return "still the superuser";
        return set.Load();
    });
    int traces = 0;
    // Where the file system makes no hard links a marker is renamed to its
    // name, or created there: it is the owner's before it stands there.
    for (const bool hardLinks : {true, false})
    for (int n = 1;; ++n) {
        SCOPED_TRACE("the superuser's save killed after step " + std::to_string(n) +
                     (hardLinks ? "" : ", without hard links"));
        set.Reset('o');
        fs::remove(set.folder + "/a.ted");  // new to the set
        Own(set.folder, {kNobody, kNoGroup, 0755});
        for (const char* name : {"a.fre", "a.dat"}) Own(set.folder + "/" + name, theirs);
        const bool cutShort = SaveDyingAfter(set, n, hardLinks);
        for (const auto& [name, bytes] : Contents(set.folder)) {
            const auto kind = platform::traces::KindOf(name);
            const Whose w = WhoseIs(set.folder + "/" + name);
            // A temporary file the save died in before it could give it
            // away stays the superuser's, and only takes room.
            if (kind == platform::traces::Kind::Temp && w.user == 0) continue;
            if (kind) ++traces;
            EXPECT_EQ(w.user, kNobody) << name;
            EXPECT_EQ(w.group, kNoGroup) << name;
        }
        const std::string loaded = owner.Run(0);
        const std::string old = "a.fre=" + set.Version('o').at("a.fre") + "\na.ted=\na.dat=" +
                                set.Version('o').at("a.dat") + "\n";
        EXPECT_TRUE(loaded == set.Loaded('n') || loaded == old) << loaded;
        for (const auto& [name, bytes] : Contents(set.folder)) {
            const auto kind = platform::traces::KindOf(name);
            EXPECT_TRUE(!kind || (kind == platform::traces::Kind::Temp && WhoseIs(set.folder + "/" + name).user == 0))
                << name << " left";
        }
        if (!cutShort) break;
    }
    EXPECT_GT(traces, 0);
    EXPECT_EQ(Text(WhoseIs(set.folder + "/a.ted")), Text({kNobody, kNoGroup, WhoseIs(set.folder + "/a.ted").mode}));
}

// What the program makes in a user's folder, as the superuser, is the
// user's: a settings file new to the program folder (a first start under
// sudo) takes the owner and group of the folder, a file new to a set those
// of the set's files that exist, with their permissions. In the
// superuser's own folder it stays his, and a file that exists keeps whose
// it is.
TEST(SaveOwnership, WhatTheSuperuserMakesInAUsersFolderIsTheUsers) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to make files in another user's folder";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string home = dir.file("home");
    const Whose user{kNobody, kNoGroup, 0};
    const auto bytes = Bytes("0123");
    struct Case {
        const char* what;
        std::function<bool()> make;
        std::vector<std::string> made;  // the files made, in home/
        Whose whose;                    // their owner, group and (where not 0) mode
    };
    const auto save = [&](std::vector<std::string> names) {
        platform::StagedFiles files;
        std::vector<std::string> paths;
        for (const std::string& name : names) paths.push_back(home + "/" + name);
        bool saved = files.Reserve(paths);
        for (const std::string& path : paths) saved = saved && files.StageHead(path, Bytes(path));
        return saved && files.Commit();
    };
    const Case cases[] = {
        {"a file replaced whole", [&] { return !platform::ReplaceFile(home + "/Setting.ini", {}); }, {"Setting.ini"},
         user},
        {"a record written at a file's head", [&] { return !platform::WriteFileHead(home + "/BatchFun.ini", bytes); },
         {"BatchFun.ini"}, user},
        {"a profile string in a subfolder of the user's",
         [&] {
             fs::create_directory(home + "/language");
             Own(home + "/language", {kNobody, kNoGroup, 0755});
             return platform::WriteProfileString("language", "comPort", "3", home + "/language/mysetup.ini");
         },
         {"language/mysetup.ini"}, user},
        {"a set whose data file is missing",
         [&] {
             const std::string fre = home + "/cfg.fre";
             ::close(::creat(fre.c_str(), 0600));
             Own(fre, {kNobody, kRadioGroup, 0640});
             return save({"cfg.dat", "cfg.fre"});
         },
         {"cfg.dat"}, {kNobody, kRadioGroup, 0640}},
        {"a new set", [&] { return save({"new.dat", "new.fre"}); }, {"new.dat", "new.fre"}, user},
    };
    for (const Case& c : cases) {
        fs::remove_all(home);
        fs::create_directory(home);
        Own(home, {kNobody, kNoGroup, 0755});
        ASSERT_TRUE(c.make()) << c.what;
        for (const std::string& name : c.made) {
            const Whose w = WhoseIs(home + "/" + name);
            EXPECT_EQ(Text(w), Text({c.whose.user, c.whose.group, c.whose.mode ? c.whose.mode : w.mode}))
                << c.what << ": " << name;
        }
    }
    // A file that exists stays whose it is, and the superuser's own folder
    // gets his own files.
    Own(home + "/new.dat", {kNobody, kRadioGroup, 0600});
    ASSERT_TRUE(!platform::ReplaceFile(home + "/new.dat", bytes));
    EXPECT_EQ(Text(WhoseIs(home + "/new.dat")), Text({kNobody, kRadioGroup, 0600}));
    ASSERT_TRUE(!platform::ReplaceFile(dir.file("root.ini"), bytes));
    EXPECT_EQ(WhoseIs(dir.file("root.ini")).user, 0u);
}

// Sets the umask for the life of the object.
struct Umask {
    explicit Umask(mode_t mask) : previous(::umask(mask)) {}
    ~Umask() { ::umask(previous); }
    mode_t previous;
};

// A file new to a set (its channel file lost, the first test-data file)
// takes the permissions of the set's files that exist, whatever the umask of
// whoever saves it: the set's other users keep reaching it.
TEST(SaveOwnership, AFileNewToASetTakesThePermissionsOfTheSetsFiles) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    struct Case {
        mode_t umask;
        mode_t mode;          // of the files that exist
        const char* missing;  // the file new to the set
    };
    const Case cases[] = {
        {077, 0660, "a.fre"},
        {022, 0660, "a.fre"},
        {077, 0640, "a.ted"},
        {002, 0600, "a.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("umask " + std::to_string(c.umask) + ", " + c.missing + " new beside files of mode " +
                     std::to_string(c.mode));
        set.Reset('o');
        for (const std::string& path : set.Paths()) ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        fs::remove(dir.file(c.missing));
        const Umask mask(c.umask);
        EXPECT_EQ(set.Save('n'), "");
        for (const std::string& path : set.Paths()) EXPECT_EQ(WhoseIs(path).mode, c.mode) << path;
    }
}

// The access control list of a file, as text; "" where it has none.
std::string AccessListOf(const std::string& path) {
    acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (!acl) return "";
    char* text = ::acl_to_any_text(acl, nullptr, ',', 0);
    std::string out = text ? text : "";
    ::acl_free(text);
    ::acl_free(acl);
    return out;
}

std::string AttributeOf(const std::string& path, const char* name) {
    char value[64] = {};
    const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? "" : std::string(value, static_cast<std::size_t>(n));
}

// A user shares his private set with one colleague through an access
// control list, and marks it with an attribute of his own: a save keeps
// both on every file, and gives a file new to the set the list of the set's
// files.
TEST(SaveOwnership, ASaveKeepsTheFilesAccessControlListAndAttributes) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    set.Reset('o');
    const std::string shared = "user::rw-,user:65533:rw-,group::---,mask::rw-,other::---";
    for (const std::string& path : set.Paths()) {
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        acl_t acl = ::acl_from_text(shared.c_str());
        const int listed = ::acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl);
        ::acl_free(acl);
        if (listed != 0 || ::setxattr(path.c_str(), "user.radio", "club", 4, 0) != 0)
            GTEST_SKIP() << "the file system here keeps no access control lists or user attributes";
    }
    const std::string kept = AccessListOf(set.Paths()[0]);
    ASSERT_NE(kept.find("user:65533:rw-"), std::string::npos) << kept;
    fs::remove(dir.file("a.ted"));
    EXPECT_EQ(set.Save('n'), "");
    for (const std::string& path : set.Paths()) {
        EXPECT_EQ(AccessListOf(path), kept) << path;
        EXPECT_EQ(WhoseIs(path).mode, WhoseIs(set.Paths()[0]).mode) << path;
        if (path != dir.file("a.ted")) EXPECT_EQ(AttributeOf(path, "user.radio"), "club") << path;
    }
    EXPECT_EQ(set.Load(), set.Loaded('n'));
}

// The colleague, who may write the set's files through the list but cannot
// give a new file their owner or group, saves it: each file is written over
// in place, so it stays the owner's with its group, list and attributes, and
// both still reach the set. Killed at any step, his save leaves the old set
// or the new one, whose files are still the owner's, and his own program
// finishes it.
TEST(SaveOwnership, AColleagueWhoCannotGiveTheFilesAwayWritesThemOverInPlace) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to be two users sharing a set";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const SetOfFiles set{dir.file("shared")};
    fs::create_directory(set.folder);
    constexpr uid_t kColleague = 65533;
    const std::string shared = "user::rw-,user:65533:rw-,group::---,mask::rw-,other::---";
    const auto share = [&] {
        set.Reset('o');
        Own(set.folder, {kNobody, kNoGroup, 0777});
        for (const std::string& path : set.Paths()) {
            Own(path, {kNobody, kNoGroup, 0600});
            acl_t acl = ::acl_from_text(shared.c_str());
            const int listed = ::acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl);
            ::acl_free(acl);
            if (listed != 0) return false;
        }
        return true;
    };
    if (!share()) GTEST_SKIP() << "the file system here keeps no access control lists";
    const std::string kept = AccessListOf(set.Paths()[0]);
    ChildProcess colleague([&](int dieAfter, ChildProcess::Parent&) -> std::string {
        if (!Become(kColleague, kColleague)) return "not the colleague";
        if (dieAfter > 0) return SaveDyingAfter(set, dieAfter) ? "cut short" : "saved";
        const std::string loaded = set.Load();
        return loaded == set.Loaded('o') || loaded == set.Loaded('n') ? "whole" : loaded;
    });
    ChildProcess owner([&](int, ChildProcess::Parent&) -> std::string {
        if (!Become(kNobody, kNoGroup)) return "not the owner";
        return set.Load();
    });
    for (int n = 1;; ++n) {
        SCOPED_TRACE("the colleague's save killed after step " + std::to_string(n));
        ASSERT_TRUE(share());
        std::vector<ino_t> now;
        for (const std::string& path : set.Paths()) now.push_back(InodeOf(path));
        const std::string saved = colleague.Run(n);
        EXPECT_EQ(colleague.Run(0), "whole");
        for (std::size_t i = 0; i < set.names.size(); ++i) {
            const std::string path = set.Paths()[i];
            EXPECT_EQ(Text(WhoseIs(path)), Text({kNobody, kNoGroup, WhoseIs(path).mode})) << path;
            EXPECT_EQ(AccessListOf(path), kept) << path;
            EXPECT_EQ(InodeOf(path), now[i]) << path << " replaced";
        }
        const std::string loaded = owner.Run(0);
        EXPECT_TRUE(loaded == set.Loaded('o') || loaded == set.Loaded('n')) << loaded;
        EXPECT_TRUE(NoTemporaryFiles(set.folder));
        if (saved == "saved") {
            EXPECT_EQ(loaded, set.Loaded('n'));
            break;
        }
    }
}

// A member of a shared set's group saves it: he cannot give the files away,
// but they keep their group, and with it the other members keep the set.
TEST(SaveOwnership, AMemberOfTheFilesGroupLeavesThemToTheGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to be users of a group";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const SetOfFiles set{dir.file("shared")};
    fs::create_directory(set.folder);
    set.Reset('o');
    Own(set.folder, {0, kRadioGroup, 0770});
    for (const std::string& path : set.Paths()) Own(path, {kNobody, kRadioGroup, 0660});
    const auto member = [&](uid_t user, char v) {
        return [&set, user, v](int, ChildProcess::Parent&) -> std::string {
            if (!Become(user, user, {kRadioGroup})) return "not that user";
            const std::string saved = set.Save(v);
            return saved.empty() ? set.Load() : saved;
        };
    };
    ChildProcess first(member(65533, 'a')), second(member(65532, 'b'));
    EXPECT_EQ(first.Run(0), set.Loaded('a'));
    for (const std::string& path : set.Paths()) {
        EXPECT_EQ(WhoseIs(path).group, kRadioGroup) << path;
        EXPECT_EQ(WhoseIs(path).mode, 0660u) << path;
    }
    EXPECT_EQ(second.Run(0), set.Loaded('b'));
}

// The start-up writes the port back to a settings file unchanged; a run as
// the superuser that writes what the file holds leaves it as it is, and one
// that changes it leaves it its owner's.
TEST(SaveOwnership, AWriteOfWhatAFileHoldsLeavesItAsItIs) {
    TempDir dir;
    const std::string ini = dir.write("mysetup.ini", "[language]\ncomPort=3\n");
    struct stat before {};
    ASSERT_EQ(::stat(ini.c_str(), &before), 0);
    ASSERT_TRUE(platform::WriteProfileString("language", "comPort", "3", ini));
    struct stat after {};
    ASSERT_EQ(::stat(ini.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "replaced";
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    if (::geteuid() != 0) GTEST_SKIP() << "the rest needs the superuser, to write another user's file";
    Own(ini, {kNobody, kNoGroup, 0644});
    ASSERT_TRUE(platform::WriteProfileString("language", "comPort", "3", ini));
    ASSERT_TRUE(platform::WriteProfileString("language", "comPort", "5", ini));
    EXPECT_EQ(Text(WhoseIs(ini)), Text({kNobody, kNoGroup, 0644}));
    EXPECT_EQ(platform::ReadProfileValue("language", "comPort", ini), "5");
}

// Writes refused for paths containing `part`, as for a file a user may not
// write.
struct NoWriteAccessTo : FaultyFileSystem {
    explicit NoWriteAccessTo(std::string part) : part(std::move(part)) {}
    int AccessAt(int folder, const std::string& name, int mode) override {
        if ((mode & W_OK) && PathOf(folder, name).find(part) != std::string::npos) return errno = EACCES, -1;
        return FaultyFileSystem::AccessAt(folder, name, mode);
    }
    std::string part;
};

// Owner changes are recorded, and fail as on a file system without owners.
struct RecordedOwners : FaultyFileSystem {
    int ChangeOwner(int fd, uid_t owner, gid_t group) override {
        struct stat st {};
        FaultyFileSystem::Status(fd, st);
        asked.push_back({owner, group, st.st_ino});
        errno = EPERM;
        return -1;
    }
    struct Asked {
        uid_t owner;
        gid_t group;
        ino_t file;
    };
    std::vector<Asked> asked;
};

// Without the superuser: each new file is asked to be given its old file's
// owner and group, a file new to the set those of the set's first file, and
// every trace those of the file it stands for; where the owner cannot be
// given, the group alone is asked for. A file system that keeps no owners
// (or a user who may not give them) saves all the same, with each file's
// mode kept, writing over in place the files whose owner could not be kept;
// a file the user may not write is refused naming its owner.
TEST(SaveOwnership, EachNewFileIsGivenItsOldOwnerWhereTheFileSystemLets) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    set.Reset('o');
    ASSERT_EQ(::chmod(set.Paths()[0].c_str(), 0600), 0);
    fs::remove(dir.file("a.ted"));  // new to the set
    const std::string user = platform::traces::UserName(::geteuid() + 1);
    const ino_t channels = InodeOf(dir.file("a.fre"));
    {
        RecordedOwners owners;
        // The set's first file is another user's, of another group; the
        // data file is this user's own.
        owners.ForeignOwner("/a.fre");
        owners.ForeignGroup("/a.fre");
        EXPECT_EQ(set.Save('n'), "");
        EXPECT_EQ(set.Load(), set.Loaded('n'));
        std::map<ino_t, std::vector<std::pair<uid_t, gid_t>>> byFile;
        for (const auto& asked : owners.asked) byFile[asked.file].emplace_back(asked.owner, asked.group);
        const std::vector<std::pair<uid_t, gid_t>> theirs = {{::geteuid() + 1, FaultyFileSystem::kForeignGroup},
                                                             {static_cast<uid_t>(-1), FaultyFileSystem::kForeignGroup}};
        // The channel file's and the new test-data file's new contents,
        // their markers, the journal and the copy of the old channel file
        // kept aside: each asked for the owner, then for the group alone.
        EXPECT_EQ(byFile.size(), 6u);
        for (const auto& [file, asked] : byFile) EXPECT_EQ(asked, theirs) << "file " << file;
    }
    EXPECT_EQ(InodeOf(dir.file("a.fre")), channels) << "written over in place";
    EXPECT_EQ(WhoseIs(dir.file("a.fre")).mode, 0600u);
    EXPECT_EQ(WhoseIs(dir.file("a.dat")).mode, 0644u);
    EXPECT_EQ(WhoseIs(dir.file("a.ted")).mode, 0600u);
    EXPECT_TRUE(NoTemporaryFiles(dir));

    NoWriteAccessTo refusing("a.ted");
    refusing.ForeignOwner("a.ted");
    EXPECT_EQ(set.Save('b'), dir.file("a.ted") + ": Permission denied (the file belongs to " + user + ")");
    EXPECT_EQ(set.Load(), set.Loaded('n'));
}

// A file whose owner or group the saver cannot give a new file (another
// user's he may write) is written over in place: killed at any step, the
// save leaves every file the very file it was, holding the old set or the
// new one, and the next load finishes it.
TEST(SaveOwnership, ASaveWritingOverAFileInPlaceLeavesItWholeWhereverItIsCutShort) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    for (const bool hardLinks : {true, false})
        for (int n = 1;; ++n) {
            SCOPED_TRACE("killed after step " + std::to_string(n) + (hardLinks ? "" : ", without hard links"));
            set.Reset('o');
            std::vector<ino_t> files;
            for (const std::string& path : set.Paths()) files.push_back(InodeOf(path));
            const auto theirs = [&](FaultyFileSystem& faults) {
                faults.NoOwners();
                faults.ForeignGroup("/a.");
                if (!hardLinks) faults.NoHardLinks();
            };
            const bool cutShort = SaveDyingAfter(set, n, theirs);
            {
                FaultyFileSystem seam;
                seam.ForeignGroup("/a.");
                const std::string loaded = set.Load();
                EXPECT_TRUE(loaded == set.Loaded('o') || loaded == set.Loaded('n')) << loaded;
                if (!cutShort) EXPECT_EQ(loaded, set.Loaded('n'));
            }
            EXPECT_TRUE(NoTemporaryFiles(dir));
            for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(InodeOf(set.Paths()[i]), files[i]) << set.names[i];
            if (!cutShort) break;
        }
}

}  // namespace
