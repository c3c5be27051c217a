// The spin-start, spin-end and level-up frames the host keeps: the percentile is the nearest rank (a session's
// few frames must not average the worst away), the frames past the goal and the pictures decoded in them are
// counted, and the cause named is that of the longest frame of each kind.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "TaggedFrames.h"

namespace {

using host::TaggedFrames;

TEST(TaggedFrames, ThePercentileIsTheNearestRankOfTheKindsOwnFrames) {
    struct Case {
        int frames;  // times 1, 2, ... frames microseconds, added from the longest down
        double p99;
    };
    for (const Case& c : {Case{1, 1}, Case{99, 99}, Case{100, 99}, Case{101, 100}, Case{200, 198}}) {
        TaggedFrames tagged;
        for (int us = c.frames; us >= 1; --us) tagged.add(TaggedFrames::kSpinEnd, us, 0);
        tagged.add(TaggedFrames::kSpinStart, 9000.0, 0);
        EXPECT_EQ(tagged.p99Us(TaggedFrames::kSpinEnd), c.p99) << c.frames << " frames";
        EXPECT_EQ(tagged.longestUs(TaggedFrames::kSpinEnd), c.frames);
        EXPECT_EQ(tagged.count(TaggedFrames::kSpinEnd), c.frames);
    }
    EXPECT_EQ(TaggedFrames().p99Us(TaggedFrames::kLevelUp), 0.0);
}

TEST(TaggedFrames, TheSummaryCountsThePastTheGoalAndNamesTheLongestsCause) {
    TaggedFrames tagged;
    tagged.add(TaggedFrames::kSpinStart, 300.0, 10);
    tagged.setLongestCause(TaggedFrames::kSpinStart, "first");
    ASSERT_TRUE(tagged.wouldBeLongest(TaggedFrames::kSpinStart, 650.0));
    tagged.setLongestCause(TaggedFrames::kSpinStart, "line 7: spin 3");
    tagged.add(TaggedFrames::kSpinStart, 650.0, 20);
    EXPECT_FALSE(tagged.wouldBeLongest(TaggedFrames::kSpinStart, 650.0));
    // Exactly the goal is within it.
    tagged.add(TaggedFrames::kSpinStart, TaggedFrames::kLimitUs, 30);
    tagged.add(TaggedFrames::kLevelUp, 501.0, 20, 2);
    tagged.add(TaggedFrames::kLevelUp, 20.0, 40, 1);
    EXPECT_EQ(tagged.summaryFields(),
              "spin-start-frames=3 spin-start-max-us=650 spin-start-p99-us=650 spin-start-over-500us=1 "
              "spin-start-pictures-decoded=0 "
              "spin-end-frames=0 spin-end-max-us=0 spin-end-p99-us=0 spin-end-over-500us=0 spin-end-pictures-decoded=0 "
              "level-up-frames=2 level-up-max-us=501 level-up-p99-us=501 level-up-over-500us=1 "
              "level-up-pictures-decoded=3 "
              "spin-start-cause=\"line 7: spin 3\" spin-end-cause=\"-\" level-up-cause=\"-\"");

    const std::string path = (std::filesystem::temp_directory_path() / "tagged-frames-test.txt").string();
    ASSERT_TRUE(tagged.write(path));
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text,
              "spin-start 300.0 10\nspin-start 650.0 20\nspin-start 500.0 30\nlevel-up 501.0 20\nlevel-up 20.0 40\n");
    std::remove(path.c_str());
}

}  // namespace
