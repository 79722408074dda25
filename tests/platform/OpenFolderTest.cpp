// The walk every load, save and recovery reaches its files by: where the
// links it follows lead, which links it refuses, and how it ends on a loop.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/acl.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "FaultyFileSystem.h"
#include "HangLimit.h"
#include "ScopedSudo.h"
#include "TempDir.h"
#include "platform/OpenFolder.h"
#include "platform/save/Ownership.h"

namespace {

namespace fs = std::filesystem;

using Links = std::vector<std::pair<std::string, std::string>>;  // name, target

// Folders to walk to, and links made for one case.
class OpenFolder : public testing::Test {
protected:
    void SetUp() override {
        dir.write("real/cfg.dat", "");
        fs::create_directories(dir.file("real/sub"));
        dir.write("media/stick/radio/cfg.dat", "");
        fs::create_directories(dir.file("home"));
    }
    void Make(const Links& links) {
        for (const auto& [name, target] : links) fs::create_symlink(target, dir.file(name));
    }
    void Remove(const Links& links) {
        for (const auto& [name, target] : links) fs::remove(dir.file(name));
    }
    // Where the walk to `asked` (under the test's folder unless absolute)
    // ends, or why it stopped.
    std::string Reached(const std::string& asked) const {
        auto place = platform::ReachFile(asked.front() == '/' ? asked : dir.file(asked));
        if (const auto* refused = std::get_if<platform::FileProblem>(&place)) return "refused: " + refused->Text();
        return std::get<platform::Place>(place).Path();
    }
    // The path the walk gives `name` of the test's folder: its own, without
    // links.
    std::string Real(const std::string& name) const { return fs::weakly_canonical(dir.file(name)).string(); }

    TempDir dir;
};

// The user's own links, wherever they stand, lead where the system would
// take them: an absolute target from the root, a relative one from the
// link's folder, ".." from the folder a link led to.
TEST_F(OpenFolder, TheUsersOwnLinksLeadWhereTheSystemWouldTakeThem) {
    struct Case {
        const char* what;
        Links links;
        std::string asked;
        std::string reaches;
    };
    const Case cases[] = {
        {"a folder linked to an absolute path", {{"home/radio", dir.file("media/stick/radio")}}, "home/radio/cfg.dat",
         "media/stick/radio/cfg.dat"},
        {"the file linked to an absolute path", {{"home/abs.dat", dir.file("media/stick/radio/cfg.dat")}},
         "home/abs.dat", "media/stick/radio/cfg.dat"},
        {"a folder linked by a relative path", {{"home/rel", "../real"}}, "home/rel/cfg.dat", "real/cfg.dat"},
        {"the file linked by a relative path", {{"home/rel.dat", "../real/cfg.dat"}}, "home/rel.dat", "real/cfg.dat"},
        {"a link to a link", {{"home/chain", "rel"}, {"home/rel", "../real"}}, "home/chain/cfg.dat", "real/cfg.dat"},
        {"a link to a file not made yet", {{"home/new.dat", "../real/new.dat"}}, "home/new.dat", "real/new.dat"},
        {"\"..\" on the path", {}, "real/sub/../cfg.dat", "real/cfg.dat"},
        {"\"..\" past a linked folder, from where it led", {{"home/deep", dir.file("real/sub")}},
         "home/deep/../cfg.dat", "real/cfg.dat"},
        {"\".\" and \"..\" in a link's target", {{"home/dots", "./../real/./sub/.."}}, "home/dots/cfg.dat",
         "real/cfg.dat"},
        {"\"..\" above the root", {}, "/../.." + dir.file("real/cfg.dat"), "real/cfg.dat"},
    };
    for (const Case& c : cases) {
        Make(c.links);
        EXPECT_EQ(Reached(c.asked), Real(c.reaches)) << c.what;
        Remove(c.links);
    }
}

// A loop of links ends the walk with the system's own reason, as an open of
// the path would; a long chain that is no loop is followed as far as the
// system follows one. Walked in a child process, so that a walk that never
// ends fails the test instead of hanging it.
TEST_F(OpenFolder, ALoopOfLinksEndsWithTheSystemsReason) {
    Links chain, tooLong;
    for (int i = 1; i <= 40; ++i)
        chain.emplace_back("home/c" + std::to_string(i), i == 40 ? "../real/cfg.dat" : "c" + std::to_string(i + 1));
    for (int i = 1; i <= 41; ++i)
        tooLong.emplace_back("home/t" + std::to_string(i), i == 41 ? "../real/cfg.dat" : "t" + std::to_string(i + 1));
    const std::string loop = ": " + std::error_code(ELOOP, std::generic_category()).message();
    struct Case {
        const char* what;
        std::string asked;
        std::string ends;
    };
    const Case cases[] = {
        {"a link to itself", "home/self", "refused: " + dir.file("home/self") + loop},
        {"two links to each other, at the file's name", "home/a", "refused: " + dir.file("home/a") + loop},
        {"two links to each other, on the path", "home/a/cfg.dat", "refused: " + dir.file("home/a/cfg.dat") + loop},
        {"a folder linked into itself", "home/up/cfg.dat", "refused: " + dir.file("home/up/cfg.dat") + loop},
        {"forty links in a row", "home/c1", Real("real/cfg.dat")},
        {"forty-one links in a row", "home/t1", "refused: " + dir.file("home/t1") + loop},
    };
    Make({{"home/self", "self"}, {"home/a", "b"}, {"home/b", "a"}, {"home/up", "../home/up/x"}});
    Make(chain);
    Make(tooLong);
    ChildProcess walker([&](int, ChildProcess::Parent&) {
        std::string ends;
        for (const Case& c : cases) ends += Reached(c.asked) + "\n";
        return ends;
    });
    std::string expected;
    for (const Case& c : cases) expected += c.ends + "\n";
    walker.Start(0);
    EXPECT_EQ(walker.Receive(kHangLimit), expected);
    for (const Case& c : cases) {
        // Each as the system sees it.
        const bool opens = ::access(dir.file(c.asked).c_str(), F_OK) == 0;
        EXPECT_EQ(opens ? "" : std::string(": ") + std::strerror(errno), c.ends.starts_with("refused") ? loop : "")
            << c.what;
    }
}

// Another user's link, at the file's name, at a folder on its path, or
// where one of the user's own links leads, could point at any file of the
// user's: the walk stops there, naming the link and its owner.
TEST_F(OpenFolder, AnotherUsersLinkIsRefusedNamingItsOwner) {
    struct Case {
        const char* what;
        Links links;
        std::string theirs;  // the link that is another user's
        std::string asked;
    };
    const Case cases[] = {
        {"at the file's name", {{"home/theirs.dat", "../real/cfg.dat"}}, "home/theirs.dat", "home/theirs.dat"},
        {"at a folder on the path", {{"home/team", "../real"}}, "home/team", "home/team/cfg.dat"},
        {"where the user's own link leads", {{"home/mine.dat", "theirs.dat"}, {"home/theirs.dat", "../real/cfg.dat"}},
         "home/theirs.dat", "home/mine.dat"},
        {"on the path of the user's own link's target", {{"home/via.dat", "../linked/cfg.dat"}, {"linked", "real"}},
         "linked", "home/via.dat"},
        {"to a file not made yet", {{"home/none.dat", "../real/none.dat"}}, "home/none.dat", "home/none.dat"},
    };
    const std::string owner = platform::traces::UserName(::geteuid() + 1);
    for (const Case& c : cases) {
        Make(c.links);
        {
            FaultyFileSystem seam;
            seam.ForeignOwner(dir.file(c.theirs));
            EXPECT_EQ(Reached(c.asked), "refused: " + dir.file(c.theirs) + ": This name is a symbolic link of " +
                                            owner + "'s, and a link another user made is not followed")
                << c.what;
        }
        Remove(c.links);
    }
}

// The refusal of a link of the user's own whose folder lets `who` rename it.
std::string OthersMayRename(const std::string& link, const std::string& who) {
    return "refused: " + link + ": This name is a symbolic link in a folder that " + who +
           " may write too, and a link others may rename is not followed";
}

// A link of the user's own, at the file's name or at a folder on its path,
// is followed only where nobody else may rename it: anyone who may could
// put it at the name of the user's set. A folder of his that only he
// writes, and a shared folder whose sticky bit leaves each name to its
// owner, keep it his; a folder others may write does not.
TEST_F(OpenFolder, TheUsersOwnLinkIsFollowedOnlyWhereNobodyElseMayRenameIt) {
    struct Case {
        const char* what;
        mode_t mode;      // of the link's folder, the user's own
        const char* who;  // who else may rename the link; nobody where null
    };
    const Case cases[] = {
        {"his own folder", 0755, nullptr},
        {"his own private folder", 0700, nullptr},
        {"a shared folder with the sticky bit", 01777, nullptr},
        {"a folder anyone may write", 0777, "anyone"},
        {"a folder anyone may write, but not search", 0756, nullptr},
    };
    struct Where {
        const char* what;
        Links link;
        std::string asked;
    };
    const Where places[] = {
        {"at the file's name", {{"shared/cfg.dat", "../real/cfg.dat"}}, "shared/cfg.dat"},
        {"at a folder on the path", {{"shared/radio", "../real"}}, "shared/radio/cfg.dat"},
    };
    fs::create_directories(dir.file("shared"));
    for (const Case& c : cases)
        for (const Where& w : places) {
            Make(w.link);
            fs::permissions(dir.file("shared"), static_cast<fs::perms>(c.mode));
            EXPECT_EQ(Reached(w.asked),
                      c.who ? OthersMayRename(dir.file(w.link[0].first), c.who) : Real("real/cfg.dat"))
                << c.what << ", " << w.what;
            fs::permissions(dir.file("shared"), static_cast<fs::perms>(0700));
            Remove(w.link);
        }
}

// A user and a group of the system's lists whose only member he is: by the
// group's list of members, or as his primary group; none where the system
// has no such pair.
struct AloneInAGroup {
    uid_t user = 0;
    gid_t group = 0;
};

std::optional<AloneInAGroup> AloneInAGroupBy(bool listed) {
    std::vector<std::pair<uid_t, gid_t>> users;  // with their primary groups
    std::map<std::string, uid_t> byName;
    ::setpwent();
    while (const passwd* u = ::getpwent()) users.emplace_back(u->pw_uid, u->pw_gid), byName[u->pw_name] = u->pw_uid;
    ::endpwent();
    const auto primaryOf = [&](gid_t group) {
        std::vector<uid_t> found;
        for (const auto& [user, primary] : users)
            if (primary == group) found.push_back(user);
        return found;
    };
    std::optional<AloneInAGroup> alone;
    ::setgrent();
    while (const group* g = ::getgrent()) {
        std::vector<uid_t> members = primaryOf(g->gr_gid);
        for (char** name = g->gr_mem; *name; ++name) members.push_back(byName.count(*name) ? byName[*name] : 0);
        const bool byList = g->gr_mem[0] != nullptr;
        if (members.size() == 1 && members[0] != 0 && byList == listed) {
            alone = AloneInAGroup{members[0], g->gr_gid};
            break;
        }
    }
    ::endgrent();
    return alone;
}

std::string GroupName(gid_t id) {
    const group* g = ::getgrgid(id);
    return g ? g->gr_name : std::to_string(id);
}

// Who else may rename a link of the user's own (or the superuser's, or under
// sudo the user's who ran it) is told by its folder: the folder's owner,
// who may give himself leave to write it whenever he likes, sticky bit or
// not; a group the folder lets write it, where it has a member besides the
// link's owner (named in the group's list or by his primary group); and a
// user or group its access control list lets write it through the mask.
TEST_F(OpenFolder, WhoElseMayRenameALinkIsToldByItsFolder_NeedsRootAndLists) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to give folders and links owners and groups";
    constexpr uid_t kNobody = 65534, kNamed = 65533;
    constexpr gid_t kNoGroup = 65534, kNoAccountsGroup = 4242;
    struct Case {
        std::string what;
        uid_t owner;  // of the folder
        gid_t group;
        mode_t mode;
        const char* list;  // the folder's access control list; none where null
        std::optional<AloneInAGroup> sudoFor;  // whose link it is under sudo; the superuser's where none
        std::string who;                       // who else may rename it; "" where nobody
    };
    std::vector<Case> cases = {
        {"another user's folder", kNobody, 0, 0755, nullptr, {}, platform::traces::UserName(kNobody)},
        {"another user's shared folder with the sticky bit", kNobody, 0, 01777, nullptr, {},
         platform::traces::UserName(kNobody)},
        {"a folder of the superuser's, the user's under sudo", 0, 0, 0755, nullptr, AloneInAGroup{kNamed, kNamed}, ""},
        {"a folder its group may write, which has another member", 0, kNoGroup, 0775, nullptr, {},
         "the group " + GroupName(kNoGroup)},
        {"a folder a group no account is in may write", 0, kNoAccountsGroup, 0775, nullptr, {}, ""},
        {"a named user entry that lets him write", 0, 0, 0755,
         "user::rwx,user:65533:rwx,group::r-x,mask::rwx,other::r-x", {}, platform::traces::UserName(kNamed)},
        {"a named user entry the mask keeps from writing", 0, 0, 0755,
         "user::rwx,user:65533:rwx,group::r-x,mask::r-x,other::r-x", {}, ""},
        {"a named group entry, of a group with another member", 0, 0, 0755,
         "user::rwx,group::r-x,group:65534:rwx,mask::rwx,other::r-x", {}, "the group " + GroupName(kNoGroup)},
    };
    // Groups whose only member the link's owner is, where the system has
    // them: such a folder is his alone.
    for (const bool listed : {false, true}) {
        const auto alone = AloneInAGroupBy(listed);
        if (!alone) continue;
        const std::string by = listed ? " by its list" : " by his primary group";
        cases.push_back({"a folder its group may write, the link's owner its only member" + by, 0, alone->group, 0775,
                         nullptr, alone, ""});
        cases.push_back({"a folder its group may write, another user its only member" + by, 0, alone->group, 0775,
                         nullptr, {}, "the group " + GroupName(alone->group)});
    }
    const std::string shared = dir.file("shared");
    for (const Case& c : cases) {
        fs::remove_all(shared);
        fs::create_directories(shared);
        ASSERT_EQ(::chown(shared.c_str(), c.owner, c.group), 0) << c.what;
        ASSERT_EQ(::chmod(shared.c_str(), c.mode), 0) << c.what;
        if (c.list) {
            acl_t acl = ::acl_from_text(c.list);
            const int listed = ::acl_set_file(shared.c_str(), ACL_TYPE_ACCESS, acl);
            ::acl_free(acl);
            if (listed != 0) GTEST_SKIP() << "the file system here keeps no access control lists";
        }
        Make({{"shared/radio", "../real"}});
        const uid_t linkOwner = c.sudoFor ? c.sudoFor->user : 0;
        ASSERT_EQ(::lchown(dir.file("shared/radio").c_str(), linkOwner, linkOwner), 0) << c.what;
        ScopedSudo sudo(c.sudoFor ? std::optional<uid_t>(c.sudoFor->user) : std::nullopt,
                        c.sudoFor ? std::optional<gid_t>(c.sudoFor->group) : std::nullopt);
        EXPECT_EQ(Reached("shared/radio/cfg.dat"),
                  c.who.empty() ? Real("real/cfg.dat") : OthersMayRename(dir.file("shared/radio"), c.who))
            << c.what;
    }
}

// A user who runs the program with sudo runs it as the superuser, yet the
// links he made are his own: the walk follows them as the superuser's. He
// could follow them as the superuser anyway. Anyone else's is refused as
// ever, and the refusal says the program runs as the superuser, which the
// user would not meet running it himself.
TEST_F(OpenFolder, UnderSudoTheSuperusersWalkFollowsTheLinksOfTheUserWhoRanIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser, to run as under sudo and to give links owners";
    constexpr uid_t kUser = 4242, kOther = 4243;
    const auto refused = [&](const std::string& link, uid_t owner, const std::string& after) {
        return "refused: " + dir.file(link) + ": This name is a symbolic link of " +
               platform::traces::UserName(owner) + "'s, and a link another user made is not followed" + after;
    };
    const std::string forUser = " (the program runs as the superuser for " + platform::traces::UserName(kUser) + ")";
    struct Case {
        const char* what;
        std::optional<uid_t> sudoFor;
        uid_t owner;  // of the link
        std::string link, asked;
        std::string ends;
    };
    const Case cases[] = {
        {"his link at a folder on the path", kUser, kUser, "home/radio", "home/radio/cfg.dat", Real("real/cfg.dat")},
        {"his link at the file's name", kUser, kUser, "home/his.dat", "home/his.dat", Real("real/cfg.dat")},
        {"the superuser's link", kUser, 0, "home/root.dat", "home/root.dat", Real("real/cfg.dat")},
        {"another user's link", kUser, kOther, "home/theirs", "home/theirs/cfg.dat",
         refused("home/theirs", kOther, forUser)},
        {"his link, where the superuser logged in without sudo", std::nullopt, kUser, "home/his", "home/his/cfg.dat",
         refused("home/his", kUser, "")},
    };
    for (const Case& c : cases) {
        Make({{c.link, c.link.ends_with(".dat") ? "../real/cfg.dat" : "../real"}});
        ASSERT_EQ(::lchown(dir.file(c.link).c_str(), c.owner, c.owner), 0) << c.what;
        {
            ScopedSudo sudo(c.sudoFor);
            EXPECT_EQ(Reached(c.asked), c.ends) << c.what;
        }
        fs::remove(dir.file(c.link));
    }
}

}  // namespace
