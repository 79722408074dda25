// A save keeps whose its files are: a run of the program as the superuser
// (for the serial port), or a save by another member of a shared set's
// group, leaves every file with the owner and group it had, so their users
// keep their set; the traces of a save cut short belong to whom the files
// belong, whose program finishes it. A file system that keeps no owners
// saves all the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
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
#include "ScopedSudo.h"
#include "TempDir.h"
#include "platform/ProfileString.h"
#include "platform/ProgramFolder.h"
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

// A set in a folder of its own in `dir`, which anyone may enter.
SetOfFiles SetInFolder(const TempDir& dir, const std::string& name) {
    EXPECT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    SetOfFiles set{dir.file(name)};
    fs::create_directory(set.folder);
    return set;
}

void Own(const std::string& path, const Whose& w) {
    ASSERT_EQ(::chown(path.c_str(), w.user, w.group), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), w.mode), 0) << path;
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

// The superuser saves a user's set in the user's folder, whatever their
// permissions: every file stays the user's, with its group and mode, and the
// user saves it again.
TEST(SaveOwnership, ASaveAsTheSuperuserLeavesEveryFileItsOwners) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to save another user's files";
    TempDir dir;
    const SetOfFiles set = SetInFolder(dir, "home");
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
    const SetOfFiles set = SetInFolder(dir, "home");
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

// Under sudo the superuser saves for the user who ran it, and only what he
// could change himself, leaving every file as his own run would: a set in a
// folder he may not write is refused before anything is written, saying
// so, and so is a set whose files he may not write, or one of another
// user's missing a file he could not make that user's; another user's set
// in a shared folder is refused for the reason his own run gives, the
// folder's rule, naming the set's owner. His own set, and another user's
// whose files he may write, are saved, each file staying its owner's; a
// login as the superuser saves root's set, and so does a run under sudo of
// the program's own files beside it.
TEST(SaveOwnership, UnderSudoASaveChangesOnlyWhatTheUserWhoRanItCould_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to run as under sudo";
    TempDir dir;
    const SetOfFiles set = SetInFolder(dir, "roots");
    constexpr uid_t kUser = 65533;
    const std::string user = platform::traces::UserName(kUser), theirs = platform::traces::UserName(kNobody);
    const std::string forHim =
        " (the program runs as the superuser for " + user + ", and saves only what he could change himself)";
    struct Case {
        const char* what;
        bool sudo;
        mode_t folderMode;  // of root's folder
        bool program;       // the folder is the program's own
        std::string says;   // "" when it saves
        std::optional<Whose> files = std::nullopt;  // whose the files are: root's, 0644, where not given
        const char* missing = nullptr;              // a file of the set that is not there
    };
    const Case cases[] = {
        {"under sudo, in a folder of root's he may not write", true, 0755, false, "Permission denied" + forHim},
        {"under sudo, his set in a folder anyone may write", true, 0777, false, "", Whose{kUser, kUser, 0644}},
        {"under sudo, root's set in a folder anyone may write", true, 0777, false,
         "Permission denied (the file belongs to root)" + forHim},
        {"under sudo, another user's set he may write", true, 0777, false, "", Whose{kNobody, kNoGroup, 0666}},
        {"under sudo, another user's set missing a file", true, 0777, false,
         "The set belongs to " + theirs + ", and this save cannot make a file new to it his; only " + theirs +
             " can save it while this file is missing, so nothing was changed",
         Whose{kNobody, kNoGroup, 0666}, "a.fre"},
        {"under sudo, another user's set in a shared folder", true, 01777, false,
         "This shared folder lets only the file's owner (" + theirs + ") replace it (Operation not permitted)",
         Whose{kNobody, kNoGroup, 0666}},
        {"a login as the superuser", false, 0755, false, ""},
        {"under sudo, the program's own files", true, 0755, true, ""},
    };
    for (const Case& c : cases) {
        set.Reset('o');
        Own(set.folder, {0, 0, c.folderMode});
        if (c.files)
            for (const std::string& path : set.Paths()) Own(path, *c.files);
        if (c.missing) fs::remove(set.folder + "/" + c.missing);
        const FolderContents before = Contents(set.folder);
        const platform::ScopedProgramFolder program(c.program ? set.folder : dir.file("program"));
        const ScopedSudo sudo(c.sudo ? std::optional<uid_t>(kUser) : std::nullopt);
        const std::string saved = set.Save('n');
        if (c.says.empty()) {
            EXPECT_EQ(saved, "") << c.what;
            EXPECT_EQ(set.Load(), set.Loaded('n')) << c.what;
            for (const std::string& path : set.Paths())
                EXPECT_EQ(Text(WhoseIs(path)), Text(c.files.value_or(Whose{0, 0, 0644}))) << c.what << ": " << path;
            continue;
        }
        EXPECT_EQ(saved, set.Paths()[0] + ": " + c.says) << c.what;
        EXPECT_EQ(Contents(set.folder), before) << c.what;
    }
}

// Sets the umask for the life of the object.
struct Umask {
    explicit Umask(mode_t mask) : previous(::umask(mask)) {}
    ~Umask() { ::umask(previous); }
    mode_t previous;
};

// What the superuser makes is made for whom the program acts. Under sudo a
// new set is the user's who ran it (with the folder's group where the
// folder hands its group down, as his own file would get it), in whoever's
// folder it stands. A file new to another user's set is that user's, with
// his group, as the superuser's own run makes it; under sudo for someone
// else it is refused, as his own run would be. A set whose files are not
// one user's is saved by neither. A login as the superuser makes his own.
// The program's own settings files new to its folder (a first start under
// sudo) take the folder's owner and group either way; in the superuser's
// own folder they stay his, and a file that exists keeps whose it is.
TEST(SaveOwnership, WhatTheSuperuserMakesIsTheUsersItActsFor_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to make files in another user's folder";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string home = dir.file("home");
    // The folder is nobody's; the user who runs sudo another.
    constexpr uid_t kUser = 65533;
    constexpr gid_t kUsersGroup = 65533;
    const Whose folderOwner{kNobody, kNoGroup, 0};
    const auto bytes = Bytes("0123");
    using Made = std::vector<std::pair<std::string, Whose>>;  // in home/, with owner, group and (where not 0) mode
    struct Case {
        const char* what;
        bool sudo;
        std::function<bool()> make;
        Made made;
        mode_t folderMode = 0777;
        bool program = false;  // home/ is the program's folder
        bool saves = true;
    };
    const auto save = [&](std::vector<std::string> names) {
        platform::StagedFiles files;
        std::vector<std::string> paths;
        for (const std::string& name : names) paths.push_back(home + "/" + name);
        bool saved = files.Reserve(paths);
        for (const std::string& path : paths) saved = saved && files.StageHead(path, Bytes(path));
        return saved && files.Commit();
    };
    const auto settings = [&](bool sudo) {
        const char* what = sudo ? "settings files, under sudo" : "settings files";
        return std::vector<Case>{
            {what, sudo, [&] { return !platform::ReplaceFile(home + "/Setting.ini", {}); },
             {{"Setting.ini", folderOwner}}, 0755, true},
            {what, sudo, [&] { return !platform::WriteFileHead(home + "/BatchFun.ini", bytes); },
             {{"BatchFun.ini", folderOwner}}, 0755, true},
            {what, sudo,
             [&] {
                 fs::create_directory(home + "/language");
                 Own(home + "/language", {kNobody, kNoGroup, 0755});
                 return platform::WriteProfileString("language", "comPort", "3", home + "/language/mysetup.ini");
             },
             {{"language/mysetup.ini", folderOwner}}, 0755, true},
        };
    };
    // Nobody's channel file, of the radio group; its data file missing.
    const Whose channels{kNobody, kRadioGroup, 0640};
    const auto withCompanion = [&](std::vector<std::string> names) {
        const std::string fre = home + "/cfg.fre";
        ::close(::creat(fre.c_str(), 0600));
        Own(fre, channels);
        return save(std::move(names));
    };
    // Nobody's data file, and another user's file at its channel file's name.
    const Whose data{kNobody, kNoGroup, 0600}, planted{65532, 65532, 0666};
    const auto besidePlanted = [&] {
        const std::string dat = home + "/cfg.dat", fre = home + "/cfg.fre";
        ::close(::creat(dat.c_str(), 0600));
        Own(dat, data);
        ::close(::creat(fre.c_str(), 0666));
        Own(fre, planted);
        return save({"cfg.dat", "cfg.fre"});
    };
    std::vector<Case> cases = settings(false);
    for (Case& c : settings(true)) cases.push_back(std::move(c));
    const auto newSet = [&] { return save({"new.dat", "new.fre"}); };
    const auto both = [](const Whose& w) { return Made{{"new.dat", w}, {"new.fre", w}}; };
    const Case sets[] = {
        {"a new set", false, newSet, both({0, 0, 0})},
        {"a new set, under sudo", true, newSet, both({kUser, kUsersGroup, 0})},
        {"a new set, under sudo, in a folder that hands down its group", true, newSet, both({kUser, kRadioGroup, 0}),
         02777},
        {"a set whose data file is missing beside another user's channel file", false,
         [&] { return withCompanion({"cfg.dat", "cfg.fre"}); },
         {{"cfg.dat", {kNobody, kNoGroup, 0644}}, {"cfg.fre", channels}}},
        {"a set whose data file is missing, in a folder that hands down its group", false,
         [&] { return withCompanion({"cfg.dat", "cfg.fre"}); },
         {{"cfg.dat", {kNobody, kRadioGroup, 0644}}, {"cfg.fre", channels}}, 02777},
        {"a set whose data file is missing beside another user's channel file, under sudo", true,
         [&] { return withCompanion({"cfg.dat", "cfg.fre"}); }, {{"cfg.fre", channels}}, 0777, false, false},
        {"a user's set with another user's channel file", false, besidePlanted,
         {{"cfg.dat", data}, {"cfg.fre", planted}}, 0777, false, false},
        {"a user's set with another user's channel file, under sudo", true, besidePlanted,
         {{"cfg.dat", data}, {"cfg.fre", planted}}, 0777, false, false},
    };
    cases.insert(cases.end(), std::begin(sets), std::end(sets));
    const Umask mask(022);
    for (const Case& c : cases) {
        fs::remove_all(home);
        fs::create_directory(home);
        Own(home, {kNobody, c.folderMode & 02000 ? kRadioGroup : kNoGroup, c.folderMode});
        const platform::ScopedProgramFolder program(c.program ? home : dir.file("program"));
        const ScopedSudo sudo(c.sudo ? std::optional<uid_t>(kUser) : std::nullopt, kUsersGroup);
        EXPECT_EQ(c.make(), c.saves) << c.what;
        for (const auto& [name, whose] : c.made) {
            const Whose w = WhoseIs(home + "/" + name);
            EXPECT_EQ(Text(w), Text({whose.user, whose.group, whose.mode ? whose.mode : w.mode}))
                << c.what << ": " << name;
        }
        // Refused, it made nothing.
        if (c.saves) continue;
        std::vector<std::string> there, made;
        for (const auto& e : fs::directory_iterator(home)) there.push_back(e.path().filename().string());
        for (const auto& [name, whose] : c.made) made.push_back(name);
        std::sort(there.begin(), there.end());
        EXPECT_EQ(there, made) << c.what;
    }
    // A file that exists stays whose it is, and the superuser's own folder
    // gets his own files.
    const platform::ScopedProgramFolder program(home);
    ::close(::creat((home + "/new.dat").c_str(), 0600));
    Own(home + "/new.dat", {kNobody, kRadioGroup, 0600});
    ASSERT_TRUE(!platform::ReplaceFile(home + "/new.dat", bytes));
    EXPECT_EQ(Text(WhoseIs(home + "/new.dat")), Text({kNobody, kRadioGroup, 0600}));
    ASSERT_TRUE(!platform::ReplaceFile(dir.file("root.ini"), bytes));
    EXPECT_EQ(WhoseIs(dir.file("root.ini")).user, 0u);
}

// A file new to a set (its channel file lost, the first test-data file) is
// made as any new file of the user's there: with the permissions his umask
// leaves, or where the folder has a default access control list, with that
// list. No other file of the set lends it its permissions, and each other
// file keeps its own.
TEST(SaveOwnership, AFileNewToASetGetsWhatANewFileGetsInItsFolder) {
    TempDir dir;
    const SetOfFiles set{dir.file("set")};
    fs::create_directory(set.folder);
    struct Case {
        mode_t umask;
        mode_t mode;          // of the files that exist
        const char* missing;  // the file new to the set
        mode_t made;          // its permissions
        const char* folderDefault = nullptr;  // the folder's default list, where it has one
    };
    const Case cases[] = {
        {077, 0660, "a.ted", 0600},
        {022, 0640, "a.dat", 0644},
        {002, 0600, "a.dat", 0664},
        {077, 0644, "a.fre", 0660, "user::rw-,user:65533:rw-,group::---,mask::rw-,other::---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("umask " + std::to_string(c.umask) + ", " + c.missing + " new beside files of mode " +
                     std::to_string(c.mode) + (c.folderDefault ? ", the folder's default list " : "") +
                     (c.folderDefault ? c.folderDefault : ""));
        fs::remove_all(set.folder);
        fs::create_directory(set.folder);
        set.Reset('o');
        for (const std::string& path : set.Paths()) ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        const std::string lists = AccessListOf(set.Paths()[0]);
        fs::remove(set.folder + "/" + c.missing);
        if (c.folderDefault) {
            acl_t acl = ::acl_from_text(c.folderDefault);
            const int listed = ::acl_set_file(set.folder.c_str(), ACL_TYPE_DEFAULT, acl);
            ::acl_free(acl);
            if (listed != 0) GTEST_SKIP() << "the file system here keeps no access control lists";
        }
        const Umask mask(c.umask);
        EXPECT_EQ(set.Save('n'), "");
        for (const std::string& path : set.Paths()) {
            const bool made = path == set.folder + "/" + c.missing;
            EXPECT_EQ(WhoseIs(path).mode, made ? c.made : c.mode) << path;
            if (made && c.folderDefault) EXPECT_EQ(AccessListOf(path), c.folderDefault) << path;
            if (!made) EXPECT_EQ(AccessListOf(path), lists) << path;
        }
        EXPECT_EQ(set.Load(), set.Loaded('n'));
    }
}

// A user's new set is his, with the group the system gives his new files,
// whoever owns the folder it is saved in: not the folder's group where it
// does not hand it down, though he is in that group too.
TEST(SaveOwnership, AnOrdinaryUsersNewSetIsHisWhoeverOwnsTheFolder_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to be a user in another user's folder";
    TempDir dir;
    const SetOfFiles set = SetInFolder(dir, "team");
    struct Case {
        mode_t folderMode;
        bool inFoldersGroup;
        gid_t group;  // of his new files
    };
    for (const Case& c : {Case{0777, false, kNoGroup}, Case{0777, true, kNoGroup}, Case{02777, false, kRadioGroup}}) {
        ChildProcess user([&](int, ChildProcess::Parent&) -> std::string {
            const std::vector<gid_t> groups = c.inFoldersGroup ? std::vector<gid_t>{kNoGroup, kRadioGroup}
                                                               : std::vector<gid_t>{kNoGroup};
            if (!Become(kNobody, kNoGroup, groups)) return "not the user";
            return set.Save('n');
        });
        for (const auto& e : fs::directory_iterator(set.folder)) fs::remove(e.path());
        Own(set.folder, {0, kRadioGroup, c.folderMode});
        EXPECT_EQ(user.Run(0), "");
        for (const std::string& path : set.Paths())
            EXPECT_EQ(Text(WhoseIs(path)), Text({kNobody, c.group, WhoseIs(path).mode})) << path;
    }
}

// A user shares his private set with one colleague through an access
// control list, and marks it with an attribute of his own: a save keeps
// both on every file, and lends neither to a file new to the set.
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
        const bool made = path == dir.file("a.ted");
        EXPECT_EQ(AccessListOf(path) == kept, !made) << path;
        EXPECT_EQ(AttributeOf(path, "user.radio"), made ? "" : "club") << path;
    }
    EXPECT_EQ(set.Load(), set.Loaded('n'));
}

// Copies `folder` to `to` as a backup restored or a copy to a new disk
// keeps it: owners, permissions, access control lists, attributes and hard
// links, under new numbers.
bool CopyKeepingOwners(const std::string& folder, const std::string& to) {
    fs::remove_all(to);
    return std::system(("cp -a '" + folder + "' '" + to + "'").c_str()) == 0;
}

// The colleague, who may write the set's files through the list but cannot
// give a new file their owner or group, saves it: each file is written over
// in place, so it stays the owner's with its group, list and attributes, and
// both still reach the set. Killed at any step, his save leaves the old set
// or the new one, whose files are still the owner's; the traces he leaves
// let the owner read them, and the owner's own next load finishes or undoes
// his save (every change of it one the colleague could make himself),
// whether the folder is open to anyone or shared with him by its list alone.
// The folder copied then with its owners (new numbers for every file) is
// finished the same way by the owner's load, and the colleague's own load
// there undoes his save without giving him the owner's files.
TEST(SaveOwnership, AColleagueWhoCannotGiveTheFilesAwayWritesThemOverInPlace_NeedsRootAndLists) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to be two users sharing a set";
    TempDir dir;
    const SetOfFiles set = SetInFolder(dir, "shared");
    constexpr uid_t kColleague = 65533;
    const std::string shared = "user::rw-,user:65533:rw-,group::---,mask::rw-,other::---";
    struct Folder {
        const char* what;
        Whose whose;
        const char* list;  // the folder's access control list; none where null
    };
    const Folder folders[] = {
        {"a folder anyone may write", {kNobody, kNoGroup, 0777}, nullptr},
        {"a folder shared with him by its list", {kNobody, kNoGroup, 0700},
         "user::rwx,user:65533:rwx,group::---,mask::rwx,other::---"},
        {"a folder of a group he is not in, shared with him by its list", {kNobody, kRadioGroup, 0770},
         "user::rwx,user:65533:rwx,group::rwx,mask::rwx,other::---"},
    };
    const auto setList = [](const std::string& path, const char* text) {
        acl_t acl = ::acl_from_text(text);
        const int listed = ::acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl);
        ::acl_free(acl);
        return listed == 0;
    };
    const auto share = [&](const Folder& folder) {
        set.Reset('o');
        Own(set.folder, folder.whose);
        if (folder.list && !setList(set.folder, folder.list)) return false;
        for (const std::string& path : set.Paths()) {
            Own(path, {kNobody, kNoGroup, 0600});
            if (!setList(path, shared.c_str())) return false;
        }
        return true;
    };
    if (!share(folders[0])) GTEST_SKIP() << "the file system here keeps no access control lists";
    const std::string kept = AccessListOf(set.Paths()[0]);
    // Copies for the owner's load and for the colleague's.
    const SetOfFiles ownersCopy{dir.file("owners-copy")}, colleaguesCopy{dir.file("colleagues-copy")};
    // Past 0: saves, killed after that step; 0: loads the set; -1: loads his copy.
    ChildProcess colleague([&](int dieAfter, ChildProcess::Parent&) -> std::string {
        if (!Become(kColleague, kColleague)) return "not the colleague";
        if (dieAfter > 0) return SaveDyingAfter(set, dieAfter) ? "cut short" : "saved";
        return (dieAfter < 0 ? colleaguesCopy : set).Load();
    });
    // 0: loads the set; 1: saves version 'c' of it, then loads it; 2: loads
    // the owner's copy.
    ChildProcess owner([&](int request, ChildProcess::Parent&) -> std::string {
        if (!Become(kNobody, kNoGroup)) return "not the owner";
        if (request == 2) return ownersCopy.Load();
        const std::string saved = request == 1 ? set.Save('c') : "";
        return saved.empty() ? set.Load() : saved;
    });
    // Whole, the owner's with what lets its users in, and no trace of the
    // save left but its temporary files and markers.
    const auto finished = [&](const SetOfFiles& s, const std::string& loaded) {
        EXPECT_TRUE(loaded == s.Loaded('o') || loaded == s.Loaded('n')) << s.folder << ": " << loaded;
        for (const auto& [name, bytes] : Contents(s.folder)) {
            const auto kind = platform::traces::KindOf(name);
            EXPECT_TRUE(kind != platform::traces::Kind::Journal && kind != platform::traces::Kind::Committed &&
                        kind != platform::traces::Kind::Backup)
                << s.folder << ": " << name << " left after the load";
        }
        for (const std::string& path : s.Paths()) {
            EXPECT_EQ(Text(WhoseIs(path)), Text({kNobody, kNoGroup, WhoseIs(path).mode})) << path;
            EXPECT_EQ(AccessListOf(path), kept) << path;
        }
    };
    for (const Folder& folder : folders)
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(folder.what) + ": the colleague's save killed after step " + std::to_string(n));
            ASSERT_TRUE(share(folder));
            std::vector<ino_t> now;
            for (const std::string& path : set.Paths()) now.push_back(InodeOf(path));
            const std::string saved = colleague.Run(n);
            ASSERT_TRUE(CopyKeepingOwners(set.folder, ownersCopy.folder));
            ASSERT_TRUE(CopyKeepingOwners(set.folder, colleaguesCopy.folder));
            // The owner comes first: nothing waits for the colleague's
            // program, and nothing of his save that changed a file stays.
            const std::string loaded = owner.Run(0);
            finished(set, loaded);
            for (std::size_t i = 0; i < set.names.size(); ++i)
                EXPECT_EQ(InodeOf(set.Paths()[i]), now[i]) << set.Paths()[i] << " replaced";
            finished(ownersCopy, owner.Run(2));
            EXPECT_EQ(ownersCopy.Load(), loaded) << "the copy as the folder";
            finished(colleaguesCopy, colleague.Run(-1));
            EXPECT_EQ(owner.Run(1), set.Loaded('c'));
            EXPECT_EQ(colleague.Run(0), set.Loaded('c'));
            EXPECT_TRUE(NoTemporaryFiles(set.folder));
            if (saved == "saved") {
                EXPECT_EQ(loaded, set.Loaded('n'));
                break;
            }
        }
}

// The colleague's save is cut short once it has written over a file, and the
// owner then stops sharing the set with him (his entry removed, or the files
// made private). The owner's load does not carry out what the colleague may
// no longer do: it says so, and that the colleague's program finishes it
// once he may again, never that he can while he cannot. Once his access is
// back, his load finishes it, and the owner's reads the set whole.
TEST(SaveOwnership, AColleaguesSaveCutShortAfterSharingEndsIsFinishedOnceHisAccessIsBack_NeedsRootAndLists) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to be two users sharing a set";
    TempDir dir;
    const SetOfFiles set = SetInFolder(dir, "shared");
    constexpr uid_t kColleague = 65533;
    const std::string him = platform::traces::UserName(kColleague);
    const auto setList = [](const std::string& path, const std::string& text) {
        acl_t acl = ::acl_from_text(text.c_str());
        const int listed = ::acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl);
        ::acl_free(acl);
        return listed == 0;
    };
    const std::string shared = "user::rw-,user:65533:rw-,group::---,mask::rw-,other::---";
    const auto share = [&] {
        bool listed = true;
        for (const std::string& path : set.Paths()) {
            Own(path, {kNobody, kNoGroup, 0600});
            listed = listed && setList(path, shared);
        }
        return listed;
    };
    set.Reset('o');
    Own(set.folder, {kNobody, kNoGroup, 0700});
    if (!setList(set.folder, "user::rwx,user:65533:rwx,group::---,mask::rwx,other::---") || !share())
        GTEST_SKIP() << "the file system here keeps no access control lists";
    // The step after which the colleague's save has written over its first file.
    int written = 0;
    {
        ChildProcess counting([&](int, ChildProcess::Parent&) -> std::string {
            if (!Become(kColleague, kColleague)) return "not the colleague";
            FaultyFileSystem seam;
            const std::string saved = set.Save('n');
            // Its first write after it opened a.fre itself to write over it.
            bool opened = false;
            for (const std::string& step : seam.log) {
                opened = opened || step.ends_with(": open " + set.folder + "/a.fre");
                if (opened && step.ends_with(": write")) return step.substr(0, step.find(':'));
            }
            return "never wrote over a.fre: " + saved;
        });
        const std::string step = counting.Run(0);
        written = std::atoi(step.c_str());
        ASSERT_GT(written, 0) << step;
    }
    ChildProcess colleague([&](int dieAfter, ChildProcess::Parent&) -> std::string {
        if (!Become(kColleague, kColleague)) return "not the colleague";
        if (dieAfter > 0) return SaveDyingAfter(set, dieAfter) ? "cut short" : "saved";
        return set.Load();
    });
    ChildProcess owner([&](int, ChildProcess::Parent&) -> std::string {
        if (!Become(kNobody, kNoGroup)) return "not the owner";
        return set.Load();
    });
    struct Ending {
        const char* what;
        std::function<void()> unshare;
    };
    const Ending endings[] = {
        {"his entry removed",
         [&] {
             for (const std::string& path : set.Paths()) ASSERT_TRUE(setList(path, "user::rw-,group::---,other::---"));
         }},
        {"the files made private", [&] {
             for (const std::string& path : set.Paths()) ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
         }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.what);
        set.Reset('o');
        ASSERT_TRUE(share());
        EXPECT_EQ(colleague.Run(written), "cut short");
        ending.unshare();
        const FolderContents cutShort = Contents(set.folder);
        const std::string refused = owner.Run(0);
        EXPECT_NE(refused.find("by " + him + " was cut short, and " + him + " may not write a.fre now: once he may, "
                               "it is finished by his program opening the file"),
                  std::string::npos)
            << refused;
        EXPECT_EQ(refused.find("only " + him + " can"), std::string::npos) << refused;
        EXPECT_EQ(Contents(set.folder), cutShort);
        ASSERT_TRUE(share());
        const std::string his = colleague.Run(0);
        EXPECT_EQ(his, set.Loaded('o'));
        EXPECT_EQ(owner.Run(0), his);
        EXPECT_TRUE(NoTemporaryFiles(set.folder));
    }
}

// A colleague saves a set whose test-data file was lost: a new file he makes
// would be his, as he cannot give it away, and would lend the owner's set
// his permissions; the save is refused before it writes anything, naming
// the owner, whether the set is shared by its lists or by its group. The
// owner's own save then makes the file his.
TEST(SaveOwnership, AColleagueMakesNoFileNewToTheSetThatHeCannotGiveItsOwner_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to be two users sharing a set";
    TempDir dir;
    const SetOfFiles set = SetInFolder(dir, "shared");
    constexpr uid_t kColleague = 65533;
    struct Case {
        const char* what;
        Whose folder, files;
        const char* folderList;  // none where null
        const char* filesList;
        std::vector<gid_t> colleaguesGroups;
    };
    const Case cases[] = {
        {"a set shared by its lists alone", {kNobody, kNoGroup, 0700}, {kNobody, kNoGroup, 0600},
         "user::rwx,user:65533:rwx,group::---,mask::rwx,other::---",
         "user::rw-,user:65533:rw-,group::---,mask::rw-,other::---", {}},
        {"a set shared by its group, the owner's own", {kNobody, kNoGroup, 0770}, {kNobody, kNoGroup, 0660}, nullptr,
         nullptr, {kNoGroup}},
    };
    const std::string owner = platform::traces::UserName(kNobody), made = set.folder + "/a.ted";
    for (const Case& c : cases) {
        set.Reset('o');
        fs::remove(made);
        Own(set.folder, c.folder);
        for (const std::string& path : {set.folder, set.folder + "/a.fre", set.folder + "/a.dat"}) {
            if (path != set.folder) Own(path, c.files);
            const char* text = path == set.folder ? c.folderList : c.filesList;
            if (!text) continue;
            acl_t acl = ::acl_from_text(text);
            const int listed = ::acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl);
            ::acl_free(acl);
            if (listed != 0) GTEST_SKIP() << "the file system here keeps no access control lists";
        }
        const FolderContents before = Contents(set.folder);
        ChildProcess colleague([&](int, ChildProcess::Parent&) -> std::string {
            if (!Become(kColleague, kColleague, c.colleaguesGroups)) return "not the colleague";
            return set.Save('n');
        });
        ChildProcess theOwner([&](int, ChildProcess::Parent&) -> std::string {
            if (!Become(kNobody, kNoGroup)) return "not the owner";
            const std::string saved = set.Save('n');
            return saved.empty() ? set.Load() : saved;
        });
        EXPECT_EQ(colleague.Run(0), made + ": The set belongs to " + owner +
                                        ", and this save cannot make a file new to it his; only " + owner +
                                        " can save it while this file is missing, so nothing was changed")
            << c.what;
        EXPECT_EQ(Contents(set.folder), before) << c.what;
        EXPECT_EQ(theOwner.Run(0), set.Loaded('n')) << c.what;
        EXPECT_EQ(WhoseIs(made).user, kNobody) << c.what;
    }
}

// A member of a shared set's group saves it: he cannot give the files away,
// but they keep their group, and with it the other members keep the set.
TEST(SaveOwnership, AMemberOfTheFilesGroupLeavesThemToTheGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to be users of a group";
    TempDir dir;
    const SetOfFiles set = SetInFolder(dir, "shared");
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
// owner and group, and every trace those of the file it stands for; where
// the owner cannot be given, the group alone is asked for. A file system
// that keeps no owners (or a user who may not give them) saves all the
// same, with each file's mode kept, writing over in place the files whose
// owner could not be kept; the traces, which the saver could not give the
// set's owner, let him in by an entry of their own, and where the file
// system keeps no lists the save is refused, naming him. A file new to the
// set, which the saver could not make the owner's, is refused naming him,
// and so is a file of the set the user may not write.
TEST(SaveOwnership, EachNewFileIsGivenItsOldOwnerWhereTheFileSystemLets) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    set.Reset('o');
    ASSERT_EQ(::chmod(set.Paths()[0].c_str(), 0600), 0);
    const uid_t theOwner = ::geteuid() + 1;
    const std::string user = platform::traces::UserName(theOwner);
    const ino_t channels = InodeOf(dir.file("a.fre")), data = InodeOf(dir.file("a.dat"));
    // The set is another user's, of another group than this user's.
    const auto theirs = [](FaultyFileSystem& seam) {
        for (const char* part : {"/a.fre", "/a.ted", "/a.dat"}) {
            seam.ForeignOwner(part);
            seam.ForeignGroup(part);
        }
    };
    {
        RecordedOwners owners;
        theirs(owners);
        EXPECT_EQ(set.Save('n'), "");
        EXPECT_EQ(set.Load(), set.Loaded('n'));
        std::map<ino_t, std::vector<std::pair<uid_t, gid_t>>> byFile;
        for (const auto& asked : owners.asked) byFile[asked.file].emplace_back(asked.owner, asked.group);
        const std::vector<std::pair<uid_t, gid_t>> asked = {{theOwner, FaultyFileSystem::kForeignGroup},
                                                            {static_cast<uid_t>(-1), FaultyFileSystem::kForeignGroup}};
        // The three files' new contents, their markers, the journal and
        // the copies of the three old files kept aside: each asked for the
        // owner, then for the group alone.
        EXPECT_EQ(byFile.size(), 10u);
        for (const auto& [file, each] : byFile) EXPECT_EQ(each, asked) << "file " << file;
    }
    EXPECT_EQ(InodeOf(dir.file("a.fre")), channels) << "written over in place";
    EXPECT_EQ(InodeOf(dir.file("a.dat")), data) << "written over in place";
    EXPECT_EQ(WhoseIs(dir.file("a.fre")).mode, 0600u);
    EXPECT_EQ(WhoseIs(dir.file("a.dat")).mode, 0644u);
    EXPECT_EQ(AccessListOf(dir.file("a.fre")).find("user:" + user), std::string::npos) << "no entry added";
    EXPECT_TRUE(NoTemporaryFiles(dir));

    // Where the file system keeps no lists, nothing would let the owner in
    // to the traces: the save is refused, naming him.
    {
        RecordedOwners noLists;
        theirs(noLists);
        noLists.NoAccessLists();
        EXPECT_EQ(set.Save('c'), dir.file("a.fre") + ": Operation not supported (the set belongs to " + user +
                                     ", whom this save cannot let into the files it makes here, so nothing was "
                                     "changed)");
        EXPECT_EQ(set.Load(), set.Loaded('n'));
    }
    EXPECT_TRUE(NoTemporaryFiles(dir));

    // A file new to the set would be this user's.
    fs::remove(dir.file("a.ted"));
    {
        RecordedOwners owners;
        theirs(owners);
        EXPECT_EQ(set.Save('c'), dir.file("a.ted") + ": The set belongs to " + user +
                                     ", and this save cannot make a file new to it his; only " + user +
                                     " can save it while this file is missing, so nothing was changed");
    }
    EXPECT_FALSE(fs::exists(dir.file("a.ted")));
    EXPECT_TRUE(NoTemporaryFiles(dir));
    set.TempDirWrite("a.ted", set.Version('n').at("a.ted"));

    NoWriteAccessTo refusing("a.ted");
    theirs(refusing);
    EXPECT_EQ(set.Save('b'), dir.file("a.ted") + ": Permission denied (the file belongs to " + user + ")");
    EXPECT_EQ(set.Load(), set.Loaded('n'));
}

// A file whose owner or group the saver cannot give a new file (another
// user's he may write) is written over in place: killed at any step, the
// save leaves every file the very file it was, holding the old set or the
// new one, and the next load finishes it. A snapshot of the folder taken
// then as hard links (a backup job's) gives the half-written file and the
// save's traces other names: the save is undone all the same, and every
// name of the file holds it whole again.
TEST(SaveOwnership, ASaveWritingOverAFileInPlaceLeavesItWholeWhereverItIsCutShort) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    const std::string snap = dir.file("snap");
    for (const bool snapshot : {false, true})
    for (const bool hardLinks : {true, false})
        for (int n = 1;; ++n) {
            SCOPED_TRACE("killed after step " + std::to_string(n) + (hardLinks ? "" : ", without hard links") +
                         (snapshot ? ", then a snapshot taken" : ""));
            fs::remove_all(snap);
            set.Reset('o');
            std::vector<ino_t> files;
            for (const std::string& path : set.Paths()) files.push_back(InodeOf(path));
            const auto theirs = [&](FaultyFileSystem& faults) {
                faults.NoOwners();
                faults.ForeignGroup("/a.");
                if (!hardLinks) faults.NoHardLinks();
            };
            const bool cutShort = SaveDyingAfter(set, n, theirs);
            if (snapshot) {
                fs::create_directory(snap);
                for (const auto& e : fs::directory_iterator(dir.path()))
                    if (e.is_regular_file()) fs::create_hard_link(e.path(), snap + "/" + e.path().filename().string());
            }
            {
                FaultyFileSystem seam;
                seam.ForeignGroup("/a.");
                const std::string loaded = set.Load();
                EXPECT_TRUE(loaded == set.Loaded('o') || loaded == set.Loaded('n')) << loaded;
                if (!cutShort) EXPECT_EQ(loaded, set.Loaded('n'));
            }
            if (snapshot)
                for (const std::string& name : set.names)
                    EXPECT_EQ(ReadWithoutWaiting(snap + "/" + name), ReadWithoutWaiting(set.folder + "/" + name)) << name;
            EXPECT_TRUE(NoTemporaryFiles(dir));
            for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(InodeOf(set.Paths()[i]), files[i]) << set.names[i];
            if (!cutShort) break;
        }
}

// Another user's file at a name of a user's set (put there in a folder both
// may write) makes a set of two users' files, whether the user's data file
// stands or not: it is not saved over, by a save that could give a new file
// any owner or by one that could not. His file is neither written over in
// place (which would hand him the set's new contents) nor replaced, lends
// the other files nothing, and the refusal names each file and whose it is,
// whether the saver may read his file or not.
TEST(SaveOwnership, ASetWhoseFilesAreNotOneUsersIsNotSavedOver) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    const std::string planted = dir.file("a.ted"), me = platform::traces::UserName(::geteuid()),
                      his = platform::traces::UserName(::geteuid() + 1);
    for (const bool newSet : {false, true})
        for (const bool readable : {true, false}) {
            SCOPED_TRACE(std::string(newSet ? "a new set" : "a set whose data file stands") +
                         (readable ? "" : ", his file unreadable"));
            set.Reset('o');
            for (const std::string& path : set.Paths()) ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
            if (newSet) fs::remove(set.Paths()[2]);
            // His, open to anyone, with an entry for himself where lists are kept.
            ASSERT_EQ(::chmod(planted.c_str(), 0666), 0);
            acl_t acl = ::acl_from_text("user::rw-,user:65533:rw-,group::rw-,mask::rw-,other::rw-");
            ::acl_set_file(planted.c_str(), ACL_TYPE_ACCESS, acl);
            ::acl_free(acl);
            const FolderContents before = Contents(dir.path());
            const std::string list = AccessListOf(planted), ownList = AccessListOf(set.Paths()[0]);
            const ino_t hisFile = InodeOf(planted);
            {
                const Umask mask(022);
                RecordedOwners seam;  // no owner can be given, as for a colleague
                seam.ForeignOwner("/a.ted");
                if (!readable) seam.Unopenable("/a.ted");
                EXPECT_EQ(set.Save('n'), set.Paths()[0] + ": The files of this set belong to more than one user (a.fre is " +
                                             me + "'s, a.ted is " + his + "'s" +
                                             (newSet ? "" : ", a.dat is " + me + "'s") +
                                             "), and it is not saved over; nothing was changed");
            }
            EXPECT_EQ(Contents(dir.path()), before);
            EXPECT_EQ(InodeOf(planted), hisFile);
            EXPECT_EQ(AccessListOf(planted), list);
            EXPECT_EQ(WhoseIs(planted).mode & 0777, 0666u);
            EXPECT_EQ(AccessListOf(set.Paths()[0]), ownList);
            EXPECT_EQ(WhoseIs(set.Paths()[0]).mode, 0600u);
        }
}

// Writing over a file in place changes it under every name it has: a
// snapshot of the set kept as hard links would change with it, or a file
// another user linked at a name of the set. A save that could only write a
// file in place is refused while the file has other names, saying so and
// who can save it; the owner's own save, which renames, leaves the
// snapshot as it was.
TEST(SaveOwnership, AFileWithOtherNamesIsNeverWrittenOverInPlace) {
    TempDir dir;
    const SetOfFiles set{dir.file("set")};
    fs::create_directory(set.folder);
    const std::string other = platform::traces::UserName(::geteuid() + 1);
    struct Case {
        const char* what;
        bool foreignOwner;  // the set is another user's too, not only of another group
        std::string only;
    };
    const Case cases[] = {
        {"a set of a group this user is not in", false, "the superuser"},
        {"a colleague's set", true, "its owner (" + other + ")"},
    };
    for (const Case& c : cases) {
        set.Reset('o');
        fs::remove_all(dir.file("snap"));
        fs::create_directory(dir.file("snap"));
        fs::create_hard_link(set.folder + "/a.fre", dir.file("snap/a.fre"));
        const FolderContents kept = Contents(dir.file("snap"));
        {
            FaultyFileSystem seam;
            seam.NoOwners();
            seam.ForeignGroup("/set/a.");
            if (c.foreignOwner) seam.ForeignOwner("/set/a.");
            EXPECT_EQ(set.Save('n'), set.folder + "/a.fre: This file has other names (a snapshot or a link) that "
                                                  "writing over it would change as well, and a new file cannot be "
                                                  "given its owner and group; only " +
                                                  c.only + " can save it")
                << c.what;
        }
        EXPECT_EQ(set.Load(), set.Loaded('o')) << c.what;
        EXPECT_EQ(Contents(dir.file("snap")), kept) << c.what;
        EXPECT_TRUE(NoTemporaryFiles(set.folder)) << c.what;
    }
    // Nor once a snapshot is taken while it is saved: what the save opens to
    // write over is looked at as it opens it.
    {
        set.Reset('o');
        fs::remove_all(dir.file("snap"));
        fs::create_directory(dir.file("snap"));
        FaultyFileSystem seam;
        seam.NoOwners();
        seam.ForeignGroup("/set/a.");
        seam.beforeStep = [&](int) {
            if (seam.log.back().ends_with("open " + set.folder + "/a.fre") && !fs::exists(dir.file("snap/a.fre")))
                fs::create_hard_link(set.folder + "/a.fre", dir.file("snap/a.fre"));
        };
        EXPECT_EQ(set.Save('n'), set.folder + "/a.fre: This file has other names (a snapshot or a link) that "
                                              "writing over it would change as well, and a new file cannot be "
                                              "given its owner and group; only the superuser can save it");
        ASSERT_TRUE(fs::exists(dir.file("snap/a.fre")));
    }
    EXPECT_EQ(set.Load(), set.Loaded('o'));
    EXPECT_EQ(dir.read("snap/a.fre"), set.Version('o').at("a.fre"));
    EXPECT_TRUE(NoTemporaryFiles(set.folder));

    EXPECT_EQ(set.Save('n'), "");
    EXPECT_EQ(set.Load(), set.Loaded('n'));
    EXPECT_EQ(dir.read("snap/a.fre"), set.Version('o').at("a.fre"));
}

}  // namespace
