// A save keeps whose its files are: a run of the program as the superuser
// (for the serial port), or a save by another member of a shared set's
// group, leaves every file with the owner and group it had, so their users
// keep their set; the traces of a save cut short belong to whom the files
// belong, whose program finishes it. A file system that keeps no owners
// saves all the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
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
    for (int n = 1;; ++n) {
        SCOPED_TRACE("the superuser's save killed after step " + std::to_string(n));
        set.Reset('o');
        fs::remove(set.folder + "/a.ted");  // new to the set
        Own(set.folder, {kNobody, kNoGroup, 0755});
        for (const char* name : {"a.fre", "a.dat"}) Own(set.folder + "/" + name, theirs);
        const bool cutShort = SaveDyingAfter(set, n);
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
// owner and group, and a file system that keeps no owners (or a user who
// may not give them) saves all the same, with each file's mode kept; a file
// the user may not write is refused naming its owner.
TEST(SaveOwnership, EachNewFileIsGivenItsOldOwnerWhereTheFileSystemLets) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    set.Reset('o');
    ASSERT_EQ(::chmod(set.Paths()[1].c_str(), 0600), 0);
    const std::string user = platform::traces::UserName(::geteuid() + 1);
    {
        RecordedOwners owners;
        owners.ForeignOwner("a.");
        EXPECT_EQ(set.Save('n'), "");
        EXPECT_EQ(set.Load(), set.Loaded('n'));
        // Every file and every trace was asked to be the other user's.
        std::size_t foreign = 0;
        for (const auto& asked : owners.asked)
            if (asked.owner == ::geteuid() + 1) ++foreign;
        EXPECT_GE(foreign, set.names.size() * 2) << "files, markers and the journal";
    }
    EXPECT_EQ(WhoseIs(set.Paths()[1]).mode, 0600u);
    EXPECT_EQ(WhoseIs(set.Paths()[0]).mode, 0644u);
    EXPECT_TRUE(NoTemporaryFiles(dir));

    NoWriteAccessTo refusing("a.ted");
    refusing.ForeignOwner("a.ted");
    EXPECT_EQ(set.Save('b'), dir.file("a.ted") + ": Permission denied (the file belongs to " + user + ")");
    EXPECT_EQ(set.Load(), set.Loaded('n'));
}

}  // namespace
