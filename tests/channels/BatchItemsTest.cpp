// The edit items: which flag byte each box sets, which controls it shows, and
// BatchFun.ini rewritten on every click.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BatchFixture.h"
#include "FaultyFileSystem.h"
#include "channels/BatchFun.h"
#include "channels/BatchItems.h"

namespace {

using BatchItems = BatchData;

TEST_F(BatchItems, EachBoxSetsItsOwnFlagByteAndRewritesTheFile) {
    struct Case {
        int box;
        int byte;
    };
    // Box numbers map to flag bytes, not always the same index: box 11 sets byte 13, and box 20
    // sets byte 14.
    const Case cases[] = {{0, 0}, {10, 10}, {11, 13}, {12, 11}, {13, 12}, {14, 15},
                          {15, 16}, {16, 17}, {17, 18}, {19, 20}, {20, 14}};
    for (const Case& c : cases) {
        // Clearing every flag first makes the expected file exactly one 1 among zeros, so a byte
        // left over from an earlier case would show.
        BatchFunFlag.fill(0);
        SetBatchItemFromBox(c.box, 1);
        // BatchFun.ini holds 21 bytes, one for each flag index from 0 to 20.
        std::string expected(21, '\0');
        expected[static_cast<std::size_t>(c.byte)] = 1;
        EXPECT_EQ(sandbox.read("BatchFun.ini"), expected) << "box " << c.box;
        // Clearing the box must clear that same byte and rewrite the file to all zeros.
        SetBatchItemFromBox(c.box, 0);
        EXPECT_EQ(sandbox.read("BatchFun.ini"), std::string(21, '\0')) << "box " << c.box;
    }
}

TEST_F(BatchItems, TheTalkAroundBoxChangesNoFlagButStillRewritesTheFile) {
    BatchFunFlag[19] = 1;
    // The rewrite replaces only the first 21 bytes with the in-memory flags and keeps the bytes
    // after them ("tail").
    sandbox.write("BatchFun.ini", std::string(21, '\x07') + "tail");
    SetBatchItemFromBox(kTalkAroundBox, 0);
    EXPECT_EQ(BatchFunFlag[19], 1);
    std::string expected(21, '\0');
    expected[19] = 1;
    EXPECT_EQ(sandbox.read("BatchFun.ini"), expected + "tail");
}

// Every click writes the file, so one that keeps failing is said at the
// first click only.
TEST_F(BatchItems, AFileThatCannotBeWrittenIsSaidOnceAndKeepsTheFlagsInMemory) {
    sandbox.write("BatchFun.ini", std::string(21, '\0'));
    FaultyFileSystem faults;
    // Failing reads keep the file from being stored, so it stays all zeros while flags 3 and 4
    // still change in memory.
    faults.FailReads("BatchFun.ini");
    sandbox.prompts.expect("The batch editor's choices could not be stored in " +
                               sandbox.file("BatchFun.ini") + ".\nInput/output error",
                           platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::Exclamation, true);
    SetBatchItemFromBox(3, 1);
    EXPECT_TRUE(sandbox.prompts.allAnswered());
    // No prompt is expected for this click, so a second report would fail the test.
    SetBatchItemFromBox(4, 1);
    EXPECT_EQ(BatchFunFlag[3], 1);
    EXPECT_EQ(BatchFunFlag[4], 1);
    EXPECT_EQ(sandbox.read("BatchFun.ini"), std::string(21, '\0'));
}

TEST_F(BatchItems, EveryValueControlBelongsToOneBox) {
    // Any name and index pair that two boxes list makes insert return false.
    std::set<std::pair<std::string, int>> seen;
    for (int box = 0; box < kBatchBoxCount; ++box)
        for (const ControlRef& c : BatchItemControls(box))
            EXPECT_TRUE(seen.insert({std::string(c.name), c.index}).second) << c.name << "(" << c.index << ")";
    EXPECT_TRUE(BatchItemControls(kTalkAroundBox).empty());
    EXPECT_EQ(BatchItemControls(11).front().name, "Label3");
    EXPECT_EQ(BatchItemControls(11).front().index, 12);
    EXPECT_EQ(BatchItemControls(20).back().name, "Text3");
    // Box 21 has no flag byte, which is reported as -1.
    EXPECT_EQ(BatchFlagOfBox(21), -1);
}

}  // namespace
