// A save goes over the files of the user the program acts for, and only
// his: a run of the program as the superuser at his own login, or a save by
// another member of a shared set's group, leaves another user's set as it
// was and says whose it is, while a run under sudo saves the set of the user
// who ran it, each file keeping its owner, group, mode and lists. The traces
// of a save cut short are his, and his own program finishes it. A file
// system that keeps no owners (a stick) counts every file as his.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "FaultyFileSystem.h"
#include "FileAttributes.h"
#include "FolderContents.h"
#include "SavedSet.h"
#include "ScopedSudo.h"
#include "TempDir.h"
#include "Umask.h"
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

std::string Text(const Whose& w) {
    return std::to_string(w.user) + ":" + std::to_string(w.group) + " " + std::to_string(w.mode);
}

std::string Name(uid_t user) { return platform::traces::UserName(user); }

// Makes this process (a ChildProcess's) the user `user` with `groups`, for
// good, his program keeping the records of his saves in `state`, a folder of
// his own; whether it is that user.
bool Become(uid_t user, gid_t group, const std::string& state, std::vector<gid_t> groups = {}) {
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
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

// A state folder in `dir` (which anyone may enter) that is `user`'s alone,
// where his program keeps the records of his saves.
std::string StateFolder(const TempDir& dir, uid_t user, gid_t group) {
    const std::string state = dir.file("state-" + std::to_string(user));
    fs::create_directory(state);
    EXPECT_EQ(::chown(state.c_str(), user, group), 0) << state;
    EXPECT_EQ(::chmod(state.c_str(), 0700), 0) << state;
    return state;
}

// XDG_STATE_HOME is `folder` for the life of the object, where one is
// given. Under sudo the records of a save are kept in the state folder of
// the user who ran it, and made his: his own program, run as him, finds
// them there.
struct StateHomeAt {
    explicit StateHomeAt(std::optional<std::string> folder) {
        if (!folder) return;
        if (const char* was = std::getenv("XDG_STATE_HOME")) previous = was;
        ::setenv("XDG_STATE_HOME", folder->c_str(), 1);
        platform::traces::ForgetSaveState();
        set = true;
    }
    ~StateHomeAt() {
        if (!set) return;
        if (previous) ::setenv("XDG_STATE_HOME", previous->c_str(), 1);
        else ::unsetenv("XDG_STATE_HOME");
        platform::traces::ForgetSaveState();
    }
    StateHomeAt(const StateHomeAt&) = delete;
    StateHomeAt& operator=(const StateHomeAt&) = delete;
    std::optional<std::string> previous;
    bool set = false;
};

// What a save refused over files that are not `user`'s says, `what` naming
// them.
std::string NotHis(const std::string& first, const std::string& what, uid_t user) {
    return first + ": " + what + ", and this program writes over only " + Name(user) +
           "'s own files; nothing was changed";
}

// What a save refused over a file of the user's says where a new file
// cannot be given the file's `what` (its owner or its group).
std::string NotKept(const std::string& path, const std::string& what) {
    return path + ": A new file here cannot be given this file's " + what +
           ", and it is not saved over; nothing was changed";
}

std::string TextOf(const std::optional<platform::FileProblem>& problem) { return problem ? problem->Text() : ""; }

// Saves version `v` of `set` as its Save does, on a file system set up by
// `as`; where it is refused, tells after its problem each step that wrote
// to a file or moved one before: a refusal that comes only once files are
// staged has changed the folder, though it cleared it again.
std::string SaveTellingWrites(const SetOfFiles& set, char v, const std::function<void(FaultyFileSystem&)>& as = {}) {
    FaultyFileSystem seam;
    if (as) as(seam);
    std::string out = set.Save(v);
    if (out.empty()) return out;
    for (const std::string& step : seam.log)
        if (step.find(": write") != std::string::npos || step.find(": rename ") != std::string::npos ||
            step.find(": link ") != std::string::npos)
            out += "\nwritten first: " + step;
    return out;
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

// A login as the superuser saves the superuser's files: a user's set in his
// folder is refused before anything is written, naming whose the files
// are, however open they are to the superuser. Run under sudo by that user
// the program saves it for him: every file stays his, with its group and
// mode, and his own run saves it again and reads it, in the state folder
// the superuser's run made his.
TEST(SaveOwnership, ALoginAsTheSuperuserSavesNoUsersSetWhichSudoSavesForHim_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to save another user's files";
    TempDir dir;
    const SetOfFiles set = SetInFolder(dir, "home");
    const std::string state = StateFolder(dir, kNobody, kNoGroup);
    ChildProcess owner([&](int, ChildProcess::Parent&) -> std::string {
        if (!Become(kNobody, kNoGroup, state)) return "still the superuser";
        const std::string saved = set.Save('c');
        return saved.empty() ? set.Load() : saved;
    });
    for (const mode_t mode : {0644, 0600}) {
        SCOPED_TRACE("files of mode " + std::to_string(mode));
        set.Reset('o');
        Own(set.folder, {kNobody, kNoGroup, 0755});
        for (const std::string& path : set.Paths()) Own(path, {kNobody, kNoGroup, mode});
        const FolderContents before = Contents(set.folder);
        EXPECT_EQ(SaveTellingWrites(set, 'n'),
                  NotHis(set.Paths()[0],
                         "The set holds files of other users (a.fre is nobody's, a.ted is nobody's, a.dat is nobody's)",
                         0));
        EXPECT_EQ(Contents(set.folder), before);
        {
            const StateHomeAt home(state);
            const ScopedSudo sudo(kNobody);
            EXPECT_EQ(set.Save('n'), "");
            EXPECT_EQ(set.Load(), set.Loaded('n'));
        }
        for (const std::string& path : set.Paths())
            EXPECT_EQ(Text(WhoseIs(path)), Text({kNobody, kNoGroup, mode})) << path;
        EXPECT_EQ(owner.Run(0), set.Loaded('c'));
    }
    EXPECT_EQ(Text(WhoseIs(state + "/kq314")), Text({kNobody, kNoGroup, 0700}));
    EXPECT_EQ(Contents(state + "/kq314"), FolderContents{}) << "a save's record goes with it";
}

// Under sudo a file new to the set is the user's, and so is everything the
// save makes beside the set (its temporary files, markers and backups) and
// its record in his state folder, begun with the first temporary file: a
// save of his cut short at any step is finished by his own program, which
// reads the old set or the new one and clears it all away.
TEST(SaveOwnership, TheTracesOfASaveUnderSudoAreTheUsersWhoFinishesItCutShort_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to run as under sudo";
    TempDir dir;
    const SetOfFiles set = SetInFolder(dir, "home");
    const std::string state = StateFolder(dir, kNobody, kNoGroup);
    const Whose his{kNobody, kNoGroup, 0640};
    ChildProcess owner([&](int, ChildProcess::Parent&) -> std::string {
        if (!Become(kNobody, kNoGroup, state)) return "still the superuser";
        return set.Load();
    });
    int traces = 0;
    // Where the file system makes no hard links the save keeps a copy of
    // each old file, which it makes.
    for (const bool hardLinks : {true, false}) {
        bool committed = false;  // a kill at an earlier step left the new set
        for (int n = 1;; ++n) {
            SCOPED_TRACE("the save under sudo killed after step " + std::to_string(n) +
                         (hardLinks ? "" : ", without hard links"));
            set.Reset('o');
            fs::remove(set.folder + "/a.ted");  // new to the set
            Own(set.folder, {kNobody, kNoGroup, 0755});
            for (const char* name : {"a.fre", "a.dat"}) Own(set.folder + "/" + name, his);
            bool cutShort = false;
            {
                const StateHomeAt home(state);
                const ScopedSudo sudo(kNobody);
                cutShort = SaveDyingAfter(set, n, hardLinks);
            }
            FolderContents records;
            if (fs::is_directory(state + "/kq314")) records = Contents(state + "/kq314");
            for (const auto& [name, bytes] : records)
                EXPECT_EQ(Text(WhoseIs(state + "/kq314/" + name)), Text({kNobody, kNoGroup, 0600})) << name;
            for (const auto& [name, bytes] : Contents(set.folder)) {
                const auto kind = platform::traces::KindOf(name);
                const Whose w = WhoseIs(set.folder + "/" + name);
                if (kind) ++traces;
                EXPECT_EQ(w.user, kNobody) << name;
                EXPECT_EQ(w.group, kNoGroup) << name;
                // No temporary file or backup holds a byte before his record
                // names it.
                if ((kind == platform::traces::Kind::Temp || kind == platform::traces::Kind::Backup) && !bytes.empty())
                    EXPECT_TRUE(std::any_of(records.begin(), records.end(),
                                            [&](const auto& r) { return r.second.find(name) != std::string::npos; }))
                        << name << " is named by no record of his";
            }
            const std::string loaded = owner.Run(0);
            const std::string old = "a.fre=" + set.Version('o').at("a.fre") + "\na.ted=\na.dat=" +
                                    set.Version('o').at("a.dat") + "\n";
            EXPECT_TRUE(loaded == set.Loaded('n') || loaded == old) << loaded;
            // Once the save went far enough to be finished, a later kill never
            // brings the old set back.
            if (committed || !cutShort) EXPECT_EQ(loaded, set.Loaded('n'));
            committed = committed || loaded == set.Loaded('n');
            EXPECT_TRUE(NoTemporaryFiles(set.folder));
            if (fs::is_directory(state + "/kq314")) EXPECT_EQ(Contents(state + "/kq314"), FolderContents{});
            if (!cutShort) break;
        }
    }
    EXPECT_GT(traces, 0);
    EXPECT_EQ(Text(WhoseIs(set.folder + "/a.ted")), Text({kNobody, kNoGroup, WhoseIs(set.folder + "/a.ted").mode}));
}

// Under sudo the superuser saves for the user who ran it, and only where he
// could save himself: a set in a folder he may not write, or not search, is
// refused before anything is written, saying so; one of root's or another
// user's, whatever he may do with its files, is refused as not his; the
// program's own files beside it are no exception. His own set is saved, in
// a shared folder too, each file staying his; a login as the superuser
// saves root's set.
TEST(SaveOwnership, UnderSudoASaveChangesOnlyWhatTheUserWhoRanItCould_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to run as under sudo";
    TempDir dir;
    const SetOfFiles set = SetInFolder(dir, "roots");
    constexpr uid_t kUser = 65533;
    const std::string state = StateFolder(dir, kUser, kUser);
    const std::string forHim =
        " (the program runs as the superuser for " + Name(kUser) + ", and saves only where he could save himself)";
    const auto allOf = [&](uid_t owner) {
        const std::string his = Name(owner);
        return NotHis(set.Paths()[0],
                      "The set holds files of other users (a.fre is " + his + "'s, a.ted is " + his + "'s, a.dat is " +
                          his + "'s)",
                      kUser);
    };
    const Whose hisFiles{kUser, kUser, 0644};
    struct Case {
        const char* what;
        bool sudo;
        mode_t folderMode;  // of root's folder
        bool program;       // the folder is the program's own
        std::string says;   // "" when it saves
        std::optional<Whose> files = std::nullopt;  // whose the files are: root's, 0644, where not given
    };
    const Case cases[] = {
        {"under sudo, in a folder of root's he may not write", true, 0755, false,
         set.Paths()[0] + ": Permission denied" + forHim},
        {"under sudo, his set in a folder he may write but not search", true, 0776, false,
         set.Paths()[0] + ": Permission denied" + forHim, hisFiles},
        {"under sudo, his set in a folder anyone may write", true, 0777, false, "", hisFiles},
        {"under sudo, his set in a shared folder", true, 01777, false, "", hisFiles},
        {"under sudo, root's set in a folder anyone may write", true, 0777, false, allOf(0)},
        {"under sudo, another user's set he may write", true, 0777, false, allOf(kNobody),
         Whose{kNobody, kNoGroup, 0666}},
        {"a login as the superuser", false, 0755, false, ""},
        {"under sudo, the program's own files in root's folder", true, 0755, true,
         set.Paths()[0] + ": Permission denied" + forHim},
    };
    for (const Case& c : cases) {
        set.Reset('o');
        Own(set.folder, {0, 0, c.folderMode});
        if (c.files)
            for (const std::string& path : set.Paths()) Own(path, *c.files);
        const FolderContents before = Contents(set.folder);
        const platform::ScopedProgramFolder program(c.program ? set.folder : dir.file("program"));
        const StateHomeAt home(c.sudo ? std::optional(state) : std::nullopt);
        const ScopedSudo sudo(c.sudo ? std::optional<uid_t>(kUser) : std::nullopt);
        const std::string saved = SaveTellingWrites(set, 'n');
        if (c.says.empty()) {
            EXPECT_EQ(saved, "") << c.what;
            EXPECT_EQ(set.Load(), set.Loaded('n')) << c.what;
            for (const std::string& path : set.Paths())
                EXPECT_EQ(Text(WhoseIs(path)), Text(c.files.value_or(Whose{0, 0, 0644}))) << c.what << ": " << path;
            continue;
        }
        EXPECT_EQ(saved, c.says) << c.what;
        EXPECT_EQ(Contents(set.folder), before) << c.what;
    }
}

// Runs the system's program `argv[0]` (a full path) with `argv`, its output
// dropped; whether it exited with 0.
bool RunQuietly(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// An account in the system's lists, with a primary group of its own and one
// more (his team's), for the life of the object: a user with no entry has
// no groups but the one sudo names, so only a real account shows whether a
// save takes the others. Whatever a test met, all of it is removed again.
class TemporaryAccount {
public:
    TemporaryAccount() {
        const std::string tag = std::to_string(::getpid());
        const std::string ownName = "kqown" + tag, teamName = "kqteam" + tag;
        for (const std::string& name : {ownName, teamName}) {
            if (!RunQuietly({"/usr/sbin/groupadd", name})) {
                Cannot("groupadd " + name);
                return;
            }
            groups_.push_back(name);
        }
        name_ = "kquser" + tag;
        if (!RunQuietly({"/usr/sbin/useradd", "-M", "-N", "-g", ownName, "-G", teamName, "-s", "/usr/sbin/nologin",
                         name_})) {
            Cannot("useradd " + name_);
            return;
        }
        made_ = true;
        const passwd* entry = ::getpwnam(name_.c_str());
        const ::group* teams = ::getgrnam(teamName.c_str());
        if (!entry || !teams) {
            Cannot("a look-up of " + name_);
            return;
        }
        user = entry->pw_uid, own = entry->pw_gid, team = teams->gr_gid;
    }
    ~TemporaryAccount() {
        if (made_) RunQuietly({"/usr/sbin/userdel", name_});
        for (auto g = groups_.rbegin(); g != groups_.rend(); ++g) RunQuietly({"/usr/sbin/groupdel", *g});
    }
    TemporaryAccount(const TemporaryAccount&) = delete;
    TemporaryAccount& operator=(const TemporaryAccount&) = delete;

    std::string whyNot;  // why it could not be made; "" where it was
    uid_t user = 0;
    gid_t own = 0, team = 0;  // his primary group, and his team's

private:
    void Cannot(const std::string& what) { whyNot = what + " failed: no account can be made here"; }
    std::string name_;
    bool made_ = false;
    std::vector<std::string> groups_;
};

// Under sudo a save takes every group of the user who ran it, not only his
// own: a folder of root's that only his team's group may write takes his
// new set, whose files are his, with his own group or the team's where the
// folder hands its group down.
TEST(SaveOwnership, UnderSudoASaveWritesWhereOnlyAnotherOfHisGroupsMay_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to make an account and run as under sudo";
    const TemporaryAccount his;
    if (!his.whyNot.empty()) GTEST_SKIP() << his.whyNot;
    TempDir dir;
    const SetOfFiles set = SetInFolder(dir, "team");
    const std::string state = StateFolder(dir, his.user, his.own);
    for (const mode_t folderMode : {0770, 02770}) {
        SCOPED_TRACE(folderMode & S_ISGID ? "a folder that hands down its group" : "a folder of his team's");
        for (const auto& e : fs::directory_iterator(set.folder)) fs::remove(e.path());
        Own(set.folder, {0, his.team, folderMode});
        {
            const StateHomeAt home(state);
            const ScopedSudo sudo(his.user, his.own);
            EXPECT_EQ(set.Save('n'), "");
            EXPECT_EQ(set.Load(), set.Loaded('n'));
        }
        const gid_t group = folderMode & S_ISGID ? his.team : his.own;
        for (const std::string& path : set.Paths())
            EXPECT_EQ(Text(WhoseIs(path)), Text({his.user, group, WhoseIs(path).mode})) << path;
    }
}

// What the superuser makes is made for whom the program acts. Under sudo a
// new set is the user's who ran it (with the folder's group where the
// folder hands its group down, as his own file would get it), in whoever's
// folder it stands: the save makes it with his ids, so it is his also where
// the system gives away nothing the superuser makes. Another user's file at a name of a set, or
// beside a set new to a shared folder, is saved over by neither a login as
// the superuser nor sudo. A login as the superuser makes his own. The
// program's own settings files new to its folder are no exception, in
// whoever's folder it is: under sudo (a first start) the user's who ran it,
// at a login as the superuser his.
TEST(SaveOwnership, WhatTheSuperuserMakesIsTheUsersItActsFor_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to make files in another user's folder";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string home = dir.file("home");
    // The folder is nobody's; the user who runs sudo another, and a third
    // puts his file beside theirs.
    constexpr uid_t kUser = 65533, kOther = 65532;
    constexpr gid_t kUsersGroup = 65533;
    const std::string state = StateFolder(dir, kUser, kUsersGroup);
    const auto bytes = Bytes("0123");
    using Made = std::vector<std::pair<std::string, Whose>>;  // in home/, with owner, group and (where not 0) mode
    struct Case {
        const char* what;
        bool sudo;
        std::function<std::string()> make;  // why it was refused; "" where it made its files
        Made made;
        mode_t folderMode = 0777;
        bool program = false;  // home/ is the program's folder
        std::string says = "";  // "" when it saves
    };
    const auto save = [&](std::vector<std::string> names) -> std::string {
        platform::StagedFiles files;
        std::vector<std::string> paths;
        for (const std::string& name : names) paths.push_back(home + "/" + name);
        bool saved = files.Reserve(paths);
        for (const std::string& path : paths) saved = saved && files.StageHead(path, Bytes(path));
        saved = saved && files.Commit();
        return saved ? "" : TextOf(files.Problem());
    };
    const auto settings = [&](bool sudo) {
        const char* what = sudo ? "settings files, under sudo" : "settings files";
        const Whose made = sudo ? Whose{kUser, kUsersGroup, 0} : Whose{0, 0, 0};
        return std::vector<Case>{
            {what, sudo, [&] { return TextOf(platform::ReplaceFile(home + "/Setting.ini", {})); },
             {{"Setting.ini", made}}, 0777, true},
            {what, sudo, [&] { return TextOf(platform::WriteFileHead(home + "/BatchFun.ini", bytes)); },
             {{"BatchFun.ini", made}}, 0777, true},
            {what, sudo,
             [&] {
                 fs::create_directory(home + "/language");
                 Own(home + "/language", {kNobody, kNoGroup, 0777});
                 return TextOf(platform::WriteProfileValue("language", "comPort", "3", home + "/language/mysetup.ini"));
             },
             {{"language/mysetup.ini", made}}, 0777, true},
        };
    };
    // Another user's channel file, of the radio group; its data file missing.
    const Whose channels{kOther, kRadioGroup, 0640};
    const auto withCompanion = [&] {
        const std::string fre = home + "/cfg.fre";
        ::close(::creat(fre.c_str(), 0600));
        Own(fre, channels);
        return save({"cfg.dat", "cfg.fre"});
    };
    // Nobody's data file, and another user's file at its channel file's name.
    const Whose data{kNobody, kNoGroup, 0600}, planted{kOther, kOther, 0666};
    const auto besidePlanted = [&] {
        const std::string dat = home + "/cfg.dat", fre = home + "/cfg.fre";
        ::close(::creat(dat.c_str(), 0600));
        Own(dat, data);
        ::close(::creat(fre.c_str(), 0666));
        Own(fre, planted);
        return save({"cfg.dat", "cfg.fre"});
    };
    // As on a file system that gives no file away: what the superuser makes
    // stays his.
    const auto givingNothing = [&](std::function<std::string()> make) {
        return [make] {
            FaultyFileSystem seam;
            seam.NoOwners();
            return make();
        };
    };
    // A data file of the user's, and his channel file new to the set.
    const Whose his{kUser, kUsersGroup, 0640};
    const auto hisFile = [&] {
        const std::string dat = home + "/new.dat";
        ::close(::creat(dat.c_str(), 0600));
        Own(dat, his);
        return save({"new.dat", "new.fre"});
    };
    std::vector<Case> cases = settings(false);
    for (Case& c : settings(true)) cases.push_back(std::move(c));
    const auto newSet = [&] { return save({"new.dat", "new.fre"}); };
    const auto both = [](const Whose& w) { return Made{{"new.dat", w}, {"new.fre", w}}; };
    const std::string companion = "The set holds a file of another user's (cfg.fre is " + Name(kOther) + "'s)";
    const std::string two =
        "The set holds files of other users (cfg.dat is " + Name(kNobody) + "'s, cfg.fre is " + Name(kOther) + "'s)";
    const Case sets[] = {
        {"a new set", false, newSet, both({0, 0, 0})},
        {"a new set, under sudo", true, newSet, both({kUser, kUsersGroup, 0})},
        {"a new set, under sudo, in a folder that hands down its group", true, newSet, both({kUser, kRadioGroup, 0}),
         02777},
        {"a new set, under sudo, where what the superuser makes stays his", true, givingNothing(newSet),
         both({kUser, kUsersGroup, 0})},
        {"his set, under sudo, where what the superuser makes stays his", true, givingNothing(hisFile),
         {{"new.dat", his}, {"new.fre", {kUser, kUsersGroup, 0}}}},
        {"a new set beside another user's channel file in a shared folder", false, withCompanion,
         {{"cfg.fre", channels}}, 01777, false, NotHis(home + "/cfg.dat", companion, 0)},
        {"a new set beside another user's channel file in a shared folder, under sudo", true, withCompanion,
         {{"cfg.fre", channels}}, 01777, false, NotHis(home + "/cfg.dat", companion, kUser)},
        {"a user's set with another user's channel file", false, besidePlanted,
         {{"cfg.dat", data}, {"cfg.fre", planted}}, 0777, false, NotHis(home + "/cfg.dat", two, 0)},
        {"a user's set with another user's channel file, under sudo", true, besidePlanted,
         {{"cfg.dat", data}, {"cfg.fre", planted}}, 0777, false, NotHis(home + "/cfg.dat", two, kUser)},
    };
    cases.insert(cases.end(), std::begin(sets), std::end(sets));
    const Umask mask(022);
    for (const Case& c : cases) {
        fs::remove_all(home);
        fs::create_directory(home);
        Own(home, {kNobody, c.folderMode & 02000 ? kRadioGroup : kNoGroup, c.folderMode});
        const platform::ScopedProgramFolder program(c.program ? home : dir.file("program"));
        const StateHomeAt stateHome(c.sudo ? std::optional(state) : std::nullopt);
        const ScopedSudo sudo(c.sudo ? std::optional<uid_t>(kUser) : std::nullopt, kUsersGroup);
        EXPECT_EQ(c.make(), c.says) << c.what;
        for (const auto& [name, whose] : c.made) {
            const Whose w = WhoseIs(home + "/" + name);
            EXPECT_EQ(Text(w), Text({whose.user, whose.group, whose.mode ? whose.mode : w.mode}))
                << c.what << ": " << name;
        }
        // Refused, it made nothing, and wrote nothing over.
        if (c.says.empty()) continue;
        FolderContents there;
        for (const auto& [name, whose] : c.made) there[name] = "";
        EXPECT_EQ(Contents(home), there) << c.what;
    }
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
        if (c.folderDefault && !SetAccessList(set.folder, c.folderDefault, ACL_TYPE_DEFAULT))
            GTEST_SKIP() << "the file system here keeps no access control lists";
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
    const std::string state = StateFolder(dir, kNobody, kNoGroup);
    struct Case {
        mode_t folderMode;
        bool inFoldersGroup;
        gid_t group;  // of his new files
    };
    for (const Case& c : {Case{0777, false, kNoGroup}, Case{0777, true, kNoGroup}, Case{02777, false, kRadioGroup}}) {
        ChildProcess user([&](int, ChildProcess::Parent&) -> std::string {
            const std::vector<gid_t> groups = c.inFoldersGroup ? std::vector<gid_t>{kNoGroup, kRadioGroup}
                                                               : std::vector<gid_t>{kNoGroup};
            if (!Become(kNobody, kNoGroup, state, groups)) return "not the user";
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
TEST(SaveOwnership, ASaveKeepsTheFilesAccessControlListAndAttributes_NeedsLists) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    set.Reset('o');
    const std::string shared = "user::rw-,user:65533:rw-,group::---,mask::rw-,other::---";
    for (const std::string& path : set.Paths()) {
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        if (!SetAccessList(path, shared.c_str()) || ::setxattr(path.c_str(), "user.radio", "club", 4, 0) != 0)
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

// A disk error while a new file is given its old one's permissions (with
// its list) or attributes is not a file system that keeps none: a save that
// went on would put in files that no longer let in whom the old ones did,
// and say it saved. It fails, whichever file it was, and the set stays as
// it was, with its list and attributes.
TEST(SaveOwnership, ASaveThatCannotGiveANewFileTheOldOnesListOrAttributesFails) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    // Private but for one colleague, and marked, where the file system
    // keeps lists and attributes.
    const auto prepare = [&] {
        set.Reset('o');
        for (const std::string& path : set.Paths()) {
            ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
            SetAccessList(path, "user::rw-,user:65533:rw-,group::---,mask::rw-,other::---");
            ::setxattr(path.c_str(), "user.radio", "club", 4, 0);
        }
    };
    for (const std::string what : {"copy permissions", "copy attributes"}) {
        // The step that copies it onto each new file, in the order staged.
        std::vector<int> steps;
        prepare();
        {
            FaultyFileSystem counting;
            EXPECT_EQ(set.Save('n'), "");
            for (const std::string& line : counting.log)
                if (line.ends_with(": " + what)) steps.push_back(std::stoi(line));
        }
        ASSERT_EQ(steps.size(), set.names.size()) << what;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(what + " failing for " + set.names[i]);
            prepare();
            const FolderContents before = Contents(dir);
            std::vector<std::string> lists, attributes;
            for (const std::string& path : set.Paths()) {
                lists.push_back(AccessListOf(path));
                attributes.push_back(AttributeOf(path, "user.radio"));
            }
            {
                FaultyFileSystem seam;
                seam.FailStep(steps[i], EIO);
                EXPECT_EQ(set.Save('n'), set.Paths()[i] + ": Input/output error");
            }
            EXPECT_EQ(Contents(dir), before);
            for (std::size_t f = 0; f < set.names.size(); ++f) {
                EXPECT_EQ(AccessListOf(set.Paths()[f]), lists[f]) << set.names[f];
                EXPECT_EQ(AttributeOf(set.Paths()[f], "user.radio"), attributes[f]) << set.names[f];
                EXPECT_EQ(WhoseIs(set.Paths()[f]).mode & 0700, 0600u) << set.names[f];
            }
        }
    }
}

// Only the superuser may give a file a group its owner is not in. Where a
// new file cannot be given the group of the user's own file (a group he
// left, or one the superuser gave it), the file would take from that group
// what it let them: the save is refused at that file, naming the group,
// before any file of the set is written over, in place or by a rename.
TEST(SaveOwnership, AUsersFileOfAGroupHeIsNotInIsNotSavedOver) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    const std::string me = Name(::geteuid());
    const std::string group = platform::traces::GroupName(FaultyFileSystem::kForeignGroup);
    // The first file staged, and the last, once the others are staged.
    for (const char* name : {"a.fre", "a.dat"}) {
        SCOPED_TRACE(std::string(name) + " of a group he is not in");
        set.Reset('o');
        std::vector<ino_t> files;
        for (const std::string& path : set.Paths()) files.push_back(InodeOf(path));
        const FolderContents before = Contents(dir);
        {
            FaultyFileSystem seam;
            seam.NoOwners();
            seam.ForeignGroup(std::string("/") + name);
            EXPECT_EQ(set.Save('n'),
                      NotKept(dir.file(name), "group (" + group + ", which is not one of " + me + "'s)"));
            for (const std::string& step : seam.log)
                for (const std::string& path : set.Paths())
                    EXPECT_FALSE(step.ends_with(" " + path)) << step;
        }
        EXPECT_EQ(Contents(dir), before);
        for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(InodeOf(set.Paths()[i]), files[i]) << set.names[i];
    }
}

// A file of the user's given another of his groups (his team's) keeps it
// when the set is saved: the new file is made with his own group, and is
// given the old one's.
TEST(SaveOwnership, AUsersFileOfAnotherOfHisGroupsKeepsIt) {
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    // The superuser may give a file any group.
    if (::geteuid() == 0) groups.push_back(kRadioGroup);
    const auto other = std::find_if(groups.begin(), groups.end(), [](gid_t g) { return g != ::getegid(); });
    if (other == groups.end()) GTEST_SKIP() << "this user is in no group but his own, to give his file another";
    TempDir dir;
    const SetOfFiles set{dir.path()};
    set.Reset('o');
    const std::string team = set.Paths()[1];
    ASSERT_EQ(::chown(team.c_str(), static_cast<uid_t>(-1), *other), 0);
    ASSERT_EQ(::chmod(team.c_str(), 0660), 0);
    EXPECT_EQ(set.Save('n'), "");
    EXPECT_EQ(set.Load(), set.Loaded('n'));
    EXPECT_EQ(Text(WhoseIs(team)), Text({::geteuid(), *other, 0660}));
}

// Another user's file at a name of a user's set (put there in a folder both
// may write) is not his to save over, whether the user's data file stands
// or not: it is neither written over (which would hand him the set's new
// contents) nor replaced, lends the other files nothing, and the refusal
// names it and whose it is, whether the user may read it or not, before
// anything is written.
TEST(SaveOwnership, AnotherUsersFileAtANameOfTheSetIsNotSavedOver) {
    TempDir dir;
    const SetOfFiles set{dir.path()};
    const uid_t me = ::geteuid(), him = ::geteuid() + 1;
    const std::string his = Name(him);
    struct Case {
        const char* what;
        std::vector<std::string> planted;  // the names that hold his files
        bool newSet;                       // the user's data file not there yet
        bool readable;
        std::string says;
    };
    const Case cases[] = {
        {"his file at the test-data file's name", {"a.ted"}, false, true,
         "The set holds a file of another user's (a.ted is " + his + "'s)"},
        {"his file at the test-data file's name of a new set", {"a.ted"}, true, true,
         "The set holds a file of another user's (a.ted is " + his + "'s)"},
        {"his file, which the user may not read", {"a.ted"}, false, false,
         "The set holds a file of another user's (a.ted is " + his + "'s)"},
        {"his file at the channel file's name", {"a.fre"}, false, true, "This file is " + his + "'s"},
        {"his files at two names", {"a.fre", "a.dat"}, false, true,
         "The set holds files of other users (a.fre is " + his + "'s, a.dat is " + his + "'s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set.Reset('o');
        for (const std::string& path : set.Paths()) ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        if (c.newSet) fs::remove(set.Paths()[2]);
        // His, open to anyone, with an entry for himself where lists are kept.
        for (const std::string& name : c.planted) {
            ASSERT_EQ(::chmod(dir.file(name).c_str(), 0666), 0);
            SetAccessList(dir.file(name), "user::rw-,user:65533:rw-,group::rw-,mask::rw-,other::rw-");
        }
        const FolderContents before = Contents(dir.path());
        std::vector<std::string> lists;
        std::vector<ino_t> files;
        for (const std::string& path : set.Paths()) {
            lists.push_back(AccessListOf(path));
            files.push_back(InodeOf(path));
        }
        const auto hisFiles = [&](FaultyFileSystem& seam) {
            for (const std::string& name : c.planted) seam.ForeignOwner("/" + name);
            if (!c.readable) seam.Unopenable("/" + c.planted.front());
        };
        EXPECT_EQ(SaveTellingWrites(set, 'n', hisFiles), NotHis(set.Paths()[0], c.says, me));
        EXPECT_EQ(Contents(dir.path()), before);
        for (std::size_t i = 0; i < set.names.size(); ++i) {
            EXPECT_EQ(InodeOf(set.Paths()[i]), files[i]) << set.names[i];
            EXPECT_EQ(AccessListOf(set.Paths()[i]), lists[i]) << set.names[i];
        }
        for (const std::string& name : c.planted) EXPECT_EQ(WhoseIs(dir.file(name)).mode & 0777, 0666u) << name;
    }
}

// A snapshot of the set kept as hard links shares its files: the save puts
// a new file at each name of the set, as for any file of the user's, and
// leaves every other name the old file.
TEST(SaveOwnership, AFileWithOtherNamesIsReplacedLeavingItsOtherNamesAsTheyWere) {
    TempDir dir;
    const SetOfFiles set{dir.file("set")};
    fs::create_directory(set.folder);
    set.Reset('o');
    fs::create_directory(dir.file("snap"));
    std::vector<ino_t> files;
    for (const std::string& name : set.names) {
        fs::create_hard_link(set.folder + "/" + name, dir.file("snap/" + name));
        files.push_back(InodeOf(set.folder + "/" + name));
    }
    const FolderContents kept = Contents(dir.file("snap"));
    EXPECT_EQ(set.Save('n'), "");
    EXPECT_EQ(set.Load(), set.Loaded('n'));
    EXPECT_EQ(Contents(dir.file("snap")), kept);
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(InodeOf(dir.file("snap/" + set.names[i])), files[i]) << set.names[i];
        EXPECT_NE(InodeOf(set.Paths()[i]), files[i]) << set.names[i] << " written over in place";
    }
    EXPECT_TRUE(NoTemporaryFiles(set.folder));
}

// A colleague saves a set he shares with its owner, by its group or by its
// lists: none of its files is his, so the save is refused before anything
// is written, naming whose they are, whatever the folder lets him do (a
// shared folder, his group's, one whose list lets him in) and whether a
// file of the set was lost or not. Save As writes his own copy beside it.
TEST(SaveOwnership, AColleagueSavesNoneOfTheOwnersFilesAndSaveAsWritesHisOwnCopy_NeedsRootAndLists) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to be two users sharing a set";
    TempDir dir;
    const SetOfFiles set = SetInFolder(dir, "shared");
    const SetOfFiles copy{set.folder, {"b.fre", "b.ted", "b.dat"}};
    constexpr uid_t kColleague = 65533;
    const std::string state = StateFolder(dir, kColleague, kColleague);
    const std::string hisFileEntry = "user::rw-,user:65533:rw-,group::---,mask::rw-,other::---";
    const std::string hisFolderEntry = "user::rwx,user:65533:rwx,group::---,mask::rwx,other::---";
    struct Case {
        const char* what;
        Whose folder, files;
        std::vector<gid_t> colleaguesGroups;
        const char* lost = nullptr;  // a file of the set that is missing
        std::optional<std::string> folderList = std::nullopt;  // none where not given
        std::optional<std::string> filesList = std::nullopt;
    };
    const Whose groupsFiles{kNobody, kRadioGroup, 0660}, privateFiles{kNobody, kNoGroup, 0600};
    // Those shared by lists come last: where the file system keeps none the
    // others have run.
    const Case cases[] = {
        {"the group's set in the group's folder", {0, kRadioGroup, 0770}, groupsFiles, {kRadioGroup}},
        {"the group's set in a shared folder", {0, 0, 01777}, groupsFiles, {kRadioGroup}},
        {"the group's set, its test-data file lost", {0, kRadioGroup, 0770}, groupsFiles, {kRadioGroup}, "a.ted"},
        {"a set shared by its lists, in a folder anyone may write", {kNobody, kNoGroup, 0777}, privateFiles, {},
         nullptr, std::nullopt, hisFileEntry},
        {"a set and its folder shared by their lists", {kNobody, kNoGroup, 0700}, privateFiles, {}, nullptr,
         hisFolderEntry, hisFileEntry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set.Reset('o');
        if (c.lost) fs::remove(set.folder + "/" + c.lost);
        Own(set.folder, c.folder);
        if (c.folderList && !SetAccessList(set.folder, c.folderList->c_str()))
            GTEST_SKIP() << "the file system here keeps no access control lists";
        std::vector<std::string> paths, lists;
        std::vector<Whose> whose;
        std::vector<ino_t> files;
        for (const std::string& path : set.Paths()) {
            if (!fs::exists(path)) continue;
            Own(path, c.files);
            if (c.filesList && !SetAccessList(path, c.filesList->c_str()))
                GTEST_SKIP() << "the file system here keeps no access control lists";
            paths.push_back(path);
            lists.push_back(AccessListOf(path));
            whose.push_back(WhoseIs(path));
            files.push_back(InodeOf(path));
        }
        const FolderContents before = Contents(set.folder);
        ChildProcess colleague([&](int, ChildProcess::Parent&) -> std::string {
            if (!Become(kColleague, kColleague, state, c.colleaguesGroups)) return "not the colleague";
            const std::string out = SaveTellingWrites(set, 'n');
            const std::string copied = copy.Save('n');
            return out + "\n" + (copied.empty() ? copy.Load() : copied);
        });
        const std::string owners = c.lost ? "a.fre is nobody's, a.dat is nobody's"
                                          : "a.fre is nobody's, a.ted is nobody's, a.dat is nobody's";
        EXPECT_EQ(colleague.Run(0),
                  NotHis(set.Paths()[0], "The set holds files of other users (" + owners + ")", kColleague) + "\n" +
                      copy.Loaded('n'));
        FolderContents now = before;
        for (const auto& [name, bytes] : copy.Version('n')) now[name] = bytes;
        EXPECT_EQ(Contents(set.folder), now);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            EXPECT_EQ(Text(WhoseIs(paths[i])), Text(whose[i])) << paths[i];
            EXPECT_EQ(AccessListOf(paths[i]), lists[i]) << paths[i];
            EXPECT_EQ(InodeOf(paths[i]), files[i]) << paths[i];
        }
        for (const std::string& path : copy.Paths()) EXPECT_EQ(WhoseIs(path).user, kColleague) << path;
    }
}

// Saves version 'n' of `set` on a stick, new there or over version 'o',
// and reads it back: "" where it holds 'n' and nothing else of the save is
// left, else what went wrong. Mounted for everyone every file shows the
// superuser's with mode 0777; mounted for one user, every file shows his.
std::string SaveOnStick(const SetOfFiles& set, bool forEveryone, uid_t mountedFor, bool newSet) {
    set.Reset('o');
    if (newSet)
        for (const std::string& path : set.Paths()) fs::remove(path);
    // Whatever they show, the files on a stick are his to write.
    if (::geteuid() == 0)
        for (const std::string& path : set.Paths())
            if (fs::exists(path)) ::chown(path.c_str(), mountedFor, mountedFor);
    FaultyFileSystem stick;
    if (forEveryone) stick.MountMode(0777);
    stick.MountOwner(forEveryone ? 0 : mountedFor);
    const std::string saved = set.Save('n');
    if (!saved.empty()) return saved;
    const std::string loaded = set.Load();
    if (loaded != set.Loaded('n')) return "saved, then read " + loaded;
    return NoTemporaryFiles(set.folder) ? "" : "saved, leaving its traces";
}

struct Stick {
    const char* what;
    bool forEveryone;
    bool newSet;
};
const Stick kSticks[] = {
    {"a new set on a stick mounted for everyone", true, true},
    {"a set on a stick mounted for everyone", true, false},
    {"a new set on a stick mounted for him", false, true},
    {"a set on a stick mounted for him", false, false},
};

// A stick keeps no owners: every file on it is the user's whoever it shows
// as its owner, the superuser (mounted for everyone) or himself (mounted
// for him), and an ordinary user saves a set there, new or not.
TEST(SaveOwnership, AnOrdinaryUserSavesASetOnAStickWhoeverItsFilesShow) {
    TempDir dir;
    const SetOfFiles set = SetInFolder(dir, "stick");
    // Where the tests run as the superuser the ordinary user is nobody, in
    // a process of his.
    const bool superuser = ::geteuid() == 0;
    std::string state;
    if (superuser) {
        Own(set.folder, {kNobody, kNoGroup, 0755});
        state = StateFolder(dir, kNobody, kNoGroup);
    }
    ChildProcess nobody([&](int request, ChildProcess::Parent&) -> std::string {
        if (!Become(kNobody, kNoGroup, state)) return "not the user";
        const Stick& s = kSticks[request];
        return SaveOnStick(set, s.forEveryone, kNobody, s.newSet);
    });
    for (std::size_t i = 0; i < std::size(kSticks); ++i) {
        const Stick& s = kSticks[i];
        const std::string saved =
            superuser ? nobody.Run(static_cast<int>(i)) : SaveOnStick(set, s.forEveryone, ::geteuid(), s.newSet);
        EXPECT_EQ(saved, "") << s.what;
    }
}

// Under sudo the same: the stick's files are the user's who ran it, though
// mounted for everyone they show the superuser's.
TEST(SaveOwnership, UnderSudoASetOnAStickIsSavedForTheUserWhoRanIt_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to run as under sudo";
    TempDir dir;
    const SetOfFiles set = SetInFolder(dir, "stick");
    constexpr uid_t kUser = 65533;
    ASSERT_EQ(::chmod(set.folder.c_str(), 0777), 0);
    const StateHomeAt home(StateFolder(dir, kUser, kUser));
    const ScopedSudo sudo(kUser);
    for (const Stick& s : kSticks) EXPECT_EQ(SaveOnStick(set, s.forEveryone, kUser, s.newSet), "") << s.what;
}

// The start-up writes the port back to a settings file unchanged: a write
// of what the file holds leaves it as it is, the very file, untouched.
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
}

// A settings file beside the program is a file like any other: a login as
// the superuser does not write the user's, even unchanged, and under sudo
// for him the program writes it, leaving it his with its permissions, and
// writing nothing where it would change nothing.
TEST(SaveOwnership, AUsersSettingsFileBesideTheProgramIsWrittenUnderSudoForHimAlone_NeedsRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to write another user's file";
    TempDir dir;
    Own(dir.path(), {kNobody, kNoGroup, 0755});
    const std::string ini = dir.write("mysetup.ini", "[language]\ncomPort=3\n");
    Own(ini, {kNobody, kNoGroup, 0644});
    const ino_t file = InodeOf(ini);
    const platform::ScopedProgramFolder program(dir.path());
    for (const char* port : {"3", "5"})
        EXPECT_EQ(TextOf(platform::WriteProfileValue("language", "comPort", port, ini)),
                  NotHis(ini, "This file is nobody's", 0))
            << port;
    EXPECT_EQ(platform::ReadProfileValue("language", "comPort", ini), "3");
    EXPECT_EQ(InodeOf(ini), file);

    const StateHomeAt home(StateFolder(dir, kNobody, kNoGroup));
    const ScopedSudo sudo(kNobody);
    EXPECT_EQ(TextOf(platform::WriteProfileValue("language", "comPort", "3", ini)), "");
    EXPECT_EQ(InodeOf(ini), file) << "replaced";
    EXPECT_EQ(TextOf(platform::WriteProfileValue("language", "comPort", "5", ini)), "");
    EXPECT_EQ(Text(WhoseIs(ini)), Text({kNobody, kNoGroup, 0644}));
    EXPECT_EQ(platform::ReadProfileValue("language", "comPort", ini), "5");
}

}  // namespace
