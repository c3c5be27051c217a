// The tumbling-reels machine as it stands: the two notifications its neighbours observe, and the factory
// still opening its machines as the plain stage.

#include <gtest/gtest.h>

#include <new>

#include "data/Wallet.h"
#include "machines/CascadingSymbolsStage.h"
#include "stage/StageFixture.h"
#include "tools/StageFactoryTable.h"

namespace {

class ProbeCascadingStage : public CascadingSymbolsStage {
public:
    static ProbeCascadingStage* create() { return qx::createWith(new (std::nothrow) ProbeCascadingStage()); }
};

class CascadingSymbolsStageTest : public stagetest::StageFixture {};

TEST_F(CascadingSymbolsStageTest, ASpinAnnouncesItsResultAndTheLastCascadeItsEnd) {
    ProbeCascadingStage* stage = openAs<ProbeCascadingStage>("atlantis");
    ASSERT_NE(stage, nullptr);
    qxtest::putWallet(1e12, 0, 0);
    stage->processSpin();
    ASSERT_TRUE(stage->getSpinFlag());
    EXPECT_EQ(postCount("BASESTAGE_PROCESS_SPIN_END_EVENT"), 1u);
    EXPECT_EQ(postCount(CascadingSymbolsStage::kProcessSpinEndEvent), 1u);
    EXPECT_EQ(postCount(CascadingSymbolsStage::kEndOfSpinEvent), 0u);
    stage->onAllCascadeEnd();
    EXPECT_EQ(postCount(CascadingSymbolsStage::kEndOfSpinEvent), 1u);
    ASSERT_TRUE(runUntil([stage] { return !stage->getSpinFlag(); }));

    // A spin refused for lack of coins built no result.
    qxtest::putWallet(0.0, 0, 0);
    stage->processSpin();
    EXPECT_FALSE(stage->getSpinFlag());
    EXPECT_EQ(postCount(CascadingSymbolsStage::kProcessSpinEndEvent), 1u);
}

TEST_F(CascadingSymbolsStageTest, TheFactoryDoesNotOpenItYet) {
    const StageScreen& screen = StageFactoryTable::screenForTheme("atlantis");
    EXPECT_STREQ(screen.className, "CascadingSymbolsStage");
    EXPECT_EQ(screen.build, nullptr);
}

}  // namespace
