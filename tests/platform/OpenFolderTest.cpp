// The walk every load, save and recovery reaches its files by: where the
// links it follows lead, which links it refuses, and how it ends on a loop.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include <stdlib.h>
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
