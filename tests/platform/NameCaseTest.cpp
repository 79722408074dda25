// Finding a file as a file system that ignores the case of names would: the
// set a Windows program wrote as CLUB.DAT and CLUB.FRE, opened here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <variant>

#include "CaseIgnoringFolder.h"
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

// A stick that lists the name it holds after every other, so that a look
// which took the first name listed, or the first that starts like the name,
// takes the wrong one.
class ListedLast : public CaseIgnoringFolder {
public:
    ListedLast(const std::string& folder, std::string last) : CaseIgnoringFolder(folder), last_(std::move(last)) {}
    int ListFolder(int folder, std::vector<std::string>& names) override {
        const int result = CaseIgnoringFolder::ListFolder(folder, names);
        std::ranges::stable_partition(names, [&](const std::string& name) { return name != last_; });
        return result;
    }

private:
    std::string last_;
};

// A stick holds each file under one spelling and finds it under any: a name
// that stands there is the one it holds, however it was asked for, whether
// the stick shows the file under one inode number or, mounted through a
// driver in user space, under one for each spelling.
TEST(NameCase, AFolderThatIgnoresCaseGivesTheSpellingItHolds) {
    struct Case {
        const char* what;
        std::string stored;
        std::string asked;
        std::string held;
        std::vector<std::string> listedFirst = {};  // other files of the stick
    };
    const Case cases[] = {
        {"held in capitals", "CLUB.FRE", "CLUB.fre", "CLUB.FRE"},
        {"held in small letters", "club.fre", "CLUB.FRE", "club.fre"},
        {"held mixed", "Club.Fre", "cLUB.fRE", "Club.Fre"},
        {"asked as held", "CLUB.FRE", "CLUB.FRE", "CLUB.FRE"},
        {"no letter to tell by", "1234.567", "1234.567", "1234.567"},
        {"nothing there", "OTHER.FRE", "CLUB.fre", "CLUB.fre"},
        {"beside names like it", "CLUB.FRE", "club.fre", "CLUB.FRE", {"club.txt", "CLUB.FR", "CLUB.FRE2"}},
    };
    for (const bool inodeForEachSpelling : {false, true})
        for (const Case& c : cases) {
            const std::string what = c.what + std::string(inodeForEachSpelling ? ", an inode for each spelling" : "");
            TempDir dir;
            for (const std::string& name : c.listedFirst) dir.write("stick/" + name, "");
            dir.write("stick/" + c.stored, "");
            ListedLast stick(dir.file("stick"), c.stored);
            if (inodeForEachSpelling) stick.InodeForEachSpelling();
            const platform::Folder folder = Reached(dir.file("stick"));
            platform::FileProblem problem;
            EXPECT_EQ(platform::NameAsHeld(folder, c.asked), c.held) << what;
            EXPECT_EQ(platform::NameIgnoringCase(folder, c.asked, problem), c.held) << what;
        }

    // A stick whose folder this user may not list: the name as asked, which
    // finds the file all the same.
    for (const bool inodeForEachSpelling : {false, true}) {
        TempDir dir;
        dir.write("stick/CLUB.FRE", "");
        CaseIgnoringFolder stick(dir.file("stick"));
        if (inodeForEachSpelling) stick.InodeForEachSpelling();
        stick.Unlistable(dir.file("stick"));
        EXPECT_EQ(platform::NameAsHeld(Reached(dir.file("stick")), "CLUB.fre"), "CLUB.fre") << inodeForEachSpelling;
    }
}

// A folder that heeds case is listed for a name that stands in it only where
// something stands at the name's other spelling too (another file, or a hard
// link of the same), as on a stick; the listing shows the name itself, which
// is kept.
TEST(NameCase, AFolderThatHeedsCaseIsNotListedForANameThatStands) {
    enum class Other { Nothing, AnotherFile, HardLink };
    struct Case {
        const char* what;
        Other other;  // what stands at the name's other spelling
        bool listed;
    };
    const Case cases[] = {
        {"nothing", Other::Nothing, false},
        {"another file", Other::AnotherFile, true},
        {"a hard link", Other::HardLink, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("set/CLUB.fre", "");
        if (c.other == Other::HardLink)
            std::filesystem::create_hard_link(dir.file("set/CLUB.fre"), dir.file("set/club.FRE"));
        if (c.other == Other::AnotherFile) dir.write("set/club.FRE", "");
        const platform::Folder folder = Reached(dir.file("set"));
        ListingsCounted seam;
        platform::FileProblem problem;
        EXPECT_EQ(platform::NameAsHeld(folder, "CLUB.fre"), "CLUB.fre") << c.what;
        EXPECT_EQ(platform::NameIgnoringCase(folder, "CLUB.fre", problem), "CLUB.fre") << c.what;
        EXPECT_EQ(seam.listings, c.listed ? 2 : 0) << c.what;  // once by each look
    }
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
