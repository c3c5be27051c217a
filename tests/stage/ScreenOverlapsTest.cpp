// What a player sees of the machine frame on the package's own pictures: the jackpot header stays off the
// reels once it has closed (as it does at every spin) and shows its amount below the top bar when opened,
// and the level percentage is written on its progress bar.

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "labels/LabelBMFont.h"
#include "nodes/ProgressTimer.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "stage/SymbolSprite.h"

namespace {

class OverlapProbe : public BaseStage {
public:
    static OverlapProbe* create() { return qx::createWith(new (std::nothrow) OverlapProbe()); }

    using BaseStage::m_pJackpotHeader;
};

// A node's box in world coordinates (its content rectangle, through every parent's transform).
qx::Rect worldBox(const qx::Node* node) {
    const qx::Size size = node->getContentSize();
    const qx::Vec2 a = node->convertToWorldSpace(qx::Vec2(0.f, 0.f));
    const qx::Vec2 b = node->convertToWorldSpace(qx::Vec2(size.width, size.height));
    return qx::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

class ScreenOverlapsTest : public stagetest::StageFixture {
protected:
    // The top edge of the three visible rows of symbols: what the frame must leave free.
    static float reelTop(BaseStage* stage) {
        float top = 0.f;
        for (int reel = 0; reel < 5; ++reel) {
            for (int row = 0; row < 3; ++row) {
                SymbolSprite* symbol = stage->getSymbolAtRow(row, reel);
                if (symbol && symbol->getM_sprite()) top = std::max(top, worldBox(symbol->getM_sprite()).getMaxY());
            }
        }
        return top;
    }

    // Frames until the header stops moving (its slides take 0.7 s).
    void settle(BaseStage* stage) {
        ASSERT_TRUE(runUntil([stage] { return !stage->isJackpotHeaderMoving(); }, 120));
    }
};

TEST_F(ScreenOverlapsTest, TheClosedJackpotHeaderLeavesTheReelsFreeAndOpensWithItsAmountBelowTheBar) {
    for (const char* tag : {"retro", "casino"}) {
        SCOPED_TRACE(tag);
        OverlapProbe* stage = openAs<OverlapProbe>(tag);
        ASSERT_NE(stage, nullptr);
        qx::Sprite* header = stage->m_pJackpotHeader;
        qx::LabelBMFont* amount = stage->getJackpotLabel();
        ASSERT_NE(header, nullptr);
        ASSERT_NE(amount, nullptr);
        const float barBottom = worldBox(stage->getUpBar()).getMinY();
        ASSERT_GT(reelTop(stage), 0.f);

        // A spin start closes the header; closed, no part of it hangs over a symbol.
        stage->hideJackpotBarAfterSpinOrTimout();
        settle(stage);
        ASSERT_FALSE(stage->isJackpotHeaderShown());
        EXPECT_GE(worldBox(header).getMinY(), reelTop(stage)) << "the closed header covers the top row";

        // Opened again by its button: the amount stands in the header, below the top bar.
        stage->toggleJackpotHeader();
        settle(stage);
        ASSERT_TRUE(stage->isJackpotHeaderShown());
        const qx::Rect box = worldBox(header);
        const qx::Vec2 centre = amount->convertToWorldSpaceAR(qx::Vec2::ZERO);
        EXPECT_LT(centre.y, barBottom) << "the amount is behind the top bar";
        EXPECT_TRUE(box.containsPoint(centre)) << "the amount is outside its header";
    }
}

TEST_F(ScreenOverlapsTest, TheLevelPercentageIsWrittenOnTheMiddleOfItsBar) {
    // The percentage is drawn over the bar (it is above it in z) by design: the two must share a centre,
    // not sit half on the bar and half beside it.
    for (const char* tag : {"retro", "casino"}) {
        SCOPED_TRACE(tag);
        BaseStage* stage = open(tag);
        ASSERT_NE(stage, nullptr);
        qx::ProgressTimer* bar = stage->getLevelProgressBar();
        qx::LabelBMFont* percent = stage->getScoreLabel();
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(percent, nullptr);
        ASSERT_GT(percent->getZOrder(), bar->getZOrder());
        const qx::Rect box = worldBox(bar);
        const qx::Vec2 centre = percent->convertToWorldSpaceAR(qx::Vec2::ZERO);
        EXPECT_NEAR(centre.x, box.getMidX(), 1.f);
        EXPECT_NEAR(centre.y, box.getMidY(), 1.f);
    }
}

}  // namespace
