// Finding a file as a file system that ignores the case of names would: the
// set a Windows program wrote as CLUB.DAT and CLUB.FRE, opened here.
#include <gtest/gtest.h>

#include <filesystem>
#include <variant>

#include "FaultyFileSystem.h"
#include "TempDir.h"
#include "platform/NameCase.h"

namespace {

TEST(NameCase, ANameDifferingOnlyInTheCaseOfAsciiLettersIsTakenWhenItIsTheOnlyOne) {
    struct Case {
        const char* what;
        std::string name;
        std::vector<std::string> folder;
        std::string found;
        std::vector<std::string> clashes;
    };
    const Case cases[] = {
        {"nothing like it", "CLUB.fre", {"CLUB.DAT", "other.fre"}, "CLUB.fre", {}},
        {"the name itself", "CLUB.fre", {"CLUB.DAT", "CLUB.fre"}, "CLUB.fre", {}},
        {"one in capitals", "CLUB.fre", {"CLUB.DAT", "CLUB.FRE"}, "CLUB.FRE", {}},
        {"one in small letters", "CLUB.fre", {"club.fre"}, "club.fre", {}},
        {"the name itself beside others", "CLUB.fre", {"CLUB.FRE", "CLUB.fre", "club.FRE"}, "CLUB.fre", {}},
        {"two, named in order", "CLUB.fre", {"CLUB.Fre", "CLUB.DAT", "CLUB.FRE"}, "CLUB.fre", {"CLUB.FRE", "CLUB.Fre"}},
        {"longer, shorter or other letters", "CLUB.fre", {"CLUB.FRE.bak", "CLUB.FR", "CLUB_FRE", "CLUE.FRE"},
         "CLUB.fre", {}},
        // '[' and '{' lie 32 apart as 'A' and 'a' do, yet are no letters.
        {"signs 32 apart", "CLUB[1].fre", {"CLUB{1}.fre"}, "CLUB[1].fre", {}},
        // Systems fold the letters past ASCII each their own way.
        {"letters past ASCII", "CLUB.fr\xC3\xA9", {"CLUB.FR\xC3\x89"}, "CLUB.fr\xC3\xA9", {}},
    };
    for (const Case& c : cases) {
        const platform::CaseMatch match = platform::MatchIgnoringCase(c.name, c.folder);
        EXPECT_EQ(match.name, c.found) << c.what;
        EXPECT_EQ(match.clashes, c.clashes) << c.what;
    }
}

// The folder at `path`, reached by the walk.
platform::Folder Reached(const std::string& path) {
    auto folder = platform::ReachFolder(path);
    EXPECT_TRUE(std::holds_alternative<platform::Folder>(folder)) << path;
    return std::holds_alternative<platform::Folder>(folder) ? std::get<platform::Folder>(folder) : nullptr;
}

TEST(NameCase, AFolderIsLookedAtOnlyWhenNothingStandsAtTheName) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("set"));
    dir.write("set/CLUB.FRE", "");
    const platform::Folder set = Reached(dir.file("set"));
    ASSERT_TRUE(set);
    platform::FileProblem problem;
    EXPECT_EQ(platform::NameIgnoringCase(set, "CLUB.fre", problem), "CLUB.FRE");

    // A link whose file is missing stands at its name all the same.
    std::filesystem::create_symlink("nowhere", dir.file("set/CLUB.fre"));
    EXPECT_EQ(platform::NameIgnoringCase(set, "CLUB.fre", problem), "CLUB.fre");
    std::filesystem::remove(dir.file("set/CLUB.fre"));

    // A folder of mode 0711 to this user hides what it holds.
    FaultyFileSystem seam;
    seam.Unlistable(dir.file("set"));
    EXPECT_EQ(platform::NameIgnoringCase(set, "CLUB.fre", problem), "CLUB.fre");
}

TEST(NameCase, TwoOrMoreNamesDifferingOnlyInCaseAreRefusedNamed) {
    struct Case {
        std::vector<std::string> files;
        std::string reason;
    };
    const Case cases[] = {
        {{"CLUB.FRE", "CLUB.Fre"}, "CLUB.FRE and CLUB.Fre both differ from CLUB.fre only in case; rename one"},
        {{"CLUB.FRE", "CLUB.Fre", "club.fre"},
         "CLUB.FRE, CLUB.Fre and club.fre all differ from CLUB.fre only in case; rename all but one"},
        {{"CLUB.FRE", "CLUB.FrE", "CLUB.Fre", "club.fre", "cLUB.fre"},
         "CLUB.FRE, CLUB.FrE, CLUB.Fre and 2 more all differ from CLUB.fre only in case; rename all but one"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        for (const std::string& name : c.files) dir.write(name, "");
        platform::FileProblem problem;
        EXPECT_EQ(platform::NameIgnoringCase(Reached(dir.path()), "CLUB.fre", problem), std::nullopt) << c.reason;
        EXPECT_EQ(problem.Text(), dir.file("CLUB.fre") + ": " + c.reason);
    }
}

}  // namespace
