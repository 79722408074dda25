// Writing the head of a file: the rest of the file stays, and a file that
// already holds the head is not written at all; a whole file is written
// unless it holds exactly the new bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "FaultyFileSystem.h"
#include "FifoWatchdog.h"
#include "TempDir.h"
#include "platform/SafeFile.h"
#include "platform/save/StagedFiles.h"

namespace {

// Copies the characters of `s` into a byte vector, the form in which WriteFileHead and ReplaceFile
// take their new bytes.
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Every case writes "abc", as a head with WriteFileHead or, when `whole` is set, as the whole file
// with ReplaceFile, and checks the file's contents and whether a rename took place.
TEST(WriteFileHead, ReplacesTheHeadAndKeepsTheRest) {
    struct Case {
        const char* what;
        bool exists;
        std::string before;
        std::string after;
        bool written;
        bool whole = false;  // the file replaced whole (ReplaceFile)
    };
    const Case cases[] = {
        {"a missing file is created", false, "", "abc", true},
        {"a shorter file is extended", true, "x", "abc", true},
        {"a longer file keeps its tail", true, "xyzTAIL", "abcTAIL", true},
        {"a file holding the head is left alone", true, "abcTAIL", "abcTAIL", false},
        {"a file that is exactly the head is left alone", true, "abc", "abc", false},
        {"a whole file: a missing one is created", false, "", "abc", true, true},
        {"a whole file: a longer one that starts with the bytes loses its tail", true, "abcTAIL", "abc", true, true},
        {"a whole file: one that holds exactly the bytes is left alone", true, "abc", "abc", false, true},
    };
    // A fresh TempDir for each case, so no case sees the file another left behind.
    for (const Case& c : cases) {
        TempDir dir;
        if (c.exists) dir.write("f.ini", c.before);
        // Only the log of this FaultyFileSystem is used: a step holding ": rename " counts as the
        // file having been written.
        FaultyFileSystem counting;
        // An empty optional means no problem, so EXPECT_FALSE checks for success.
        EXPECT_FALSE(c.whole ? platform::ReplaceFile(dir.file("f.ini"), Bytes("abc"))
                             : platform::WriteFileHead(dir.file("f.ini"), Bytes("abc")))
            << c.what;
        EXPECT_EQ(dir.read("f.ini"), c.after) << c.what;
        const auto isRename = [](const std::string& step) { return step.find(": rename ") != std::string::npos; };
        EXPECT_EQ(std::any_of(counting.log.begin(), counting.log.end(), isRename), c.written) << c.what;
    }
}

// With the folder read-only, the unchanged head "abc" succeeds without writing, while "abd" must
// report a problem and leave "abcTAIL" as it was.
TEST(WriteFileHead, AnUnchangedHeadNeedsNoWritableFolderButAChangedOneDoes) {
    TempDir dir;
    dir.write("f.ini", "abcTAIL");
    FaultyFileSystem faults;
    faults.ReadOnlyFolder(dir.path());
    EXPECT_FALSE(platform::WriteFileHead(dir.file("f.ini"), Bytes("abc")));
    EXPECT_TRUE(platform::WriteFileHead(dir.file("f.ini"), Bytes("abd")));
    EXPECT_EQ(dir.read("f.ini"), "abcTAIL");
}

TEST(WriteFileHead, AFileThatCannotBeReadIsNeverReplaced) {
    TempDir dir;
    dir.write("f.ini", "xyzTAIL");
    FaultyFileSystem faults;
    // Once reads fail, the write must stop with a problem; Heal lets the test read the file back
    // afterwards.
    faults.FailReads("f.ini");
    EXPECT_TRUE(platform::WriteFileHead(dir.file("f.ini"), Bytes("abc")));
    faults.Heal();
    EXPECT_EQ(dir.read("f.ini"), "xyzTAIL");
}

// Fails step n for n = 1, 2, ... in turn, until a write finishes in fewer steps than n.
TEST(WriteFileHead, AFileOfAnyLengthKeepsItsRestWholeEvenWhenAStepFails) {
    TempDir dir;
    // 2 MiB plus 123 bytes in a pattern that varies along the file, so a block copied to the wrong
    // offset would show in the comparison.
    std::string old(2 * 1024 * 1024 + 123, '\0');
    for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<char>(i * 7 % 251);
    const std::string head(1400, 'h');
    // The expected result: 1400 'h' bytes followed by `old` from offset 1400 on, the same length
    // as `old`.
    const std::string now = head + old.substr(head.size());
    int steps = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("failed step " + std::to_string(n));
        dir.write("big.cb", old);
        std::optional<platform::FileProblem> problem;
        {
            FaultyFileSystem faults;
            faults.FailStep(n);
            problem = platform::WriteFileHead(dir.file("big.cb"), Bytes(head));
            // Read inside the block, before `faults` goes out of scope.
            steps = faults.steps;
        }
        const bool written = !problem;
        const std::string after = dir.read("big.cb");
        EXPECT_EQ(after.size(), old.size()) << "never shorter";
        // A sync of the folder that failed once the new file went in leaves
        // it there, and says that it may not be on the disk.
        const bool unsynced = problem && problem->reason.ends_with("but may not have reached the disk");
        // Success, or a problem saying only that the folder sync may not have reached the disk,
        // means the new head is in place; any other failure must leave `old` whole.
        EXPECT_TRUE(written || unsynced ? after == now : after == old) << (problem ? problem->Text() : "");
        // When the write took fewer steps than n, the failure was never reached, so the write must
        // have succeeded and every step has been tried.
        if (steps < n) {
            EXPECT_TRUE(written);
            break;
        }
    }
    // More than 30 steps shows that the large file was copied in blocks rather than all at once.
    EXPECT_GT(steps, 30) << "copied in blocks";
}

TEST(SafeFile, AFifoInAFilesPlaceIsRefusedWithoutWaiting) {
    TempDir dir;
    const std::string fifo = dir.file("f.ini");
    FifoWatchdog watchdog({fifo});
    const std::string refused = fifo + ": Not a regular file";
    // Every reading and writing call must refuse the FIFO with the same text; fired() staying
    // false shows that none of them blocked on it.
    const auto head = platform::ReadFileHead(fifo, 21);
    ASSERT_TRUE(head.problem);
    EXPECT_EQ(head.problem->Text(), refused);
    const auto upTo = platform::ReadFileUpTo(fifo, 100);
    ASSERT_TRUE(upTo.problem);
    EXPECT_EQ(upTo.problem->Text(), refused);
    EXPECT_FALSE(platform::ReadWholeFile(fifo));
    const auto written = platform::WriteFileHead(fifo, Bytes("abc"));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->Text(), refused);
    const auto replaced = platform::ReplaceFile(fifo, Bytes("abc"));
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->Text(), refused);
    EXPECT_FALSE(watchdog.fired());
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

}  // namespace
