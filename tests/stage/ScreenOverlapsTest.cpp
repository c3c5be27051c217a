// What a player sees of the machine frame on the package's own pictures: the jackpot header stays off the
// reels once it has closed (as it does at every spin) and shows its amount below the top bar when opened,
// and the level percentage is written on its progress bar. Besides the node boxes, a few pixels of a captured
// frame show what is actually drawn there: a box can be right while a picture's transparent margin or the
// draw order hides what it holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>

#include "base/Director.h"
#include "base/Ref.h"
#include "labels/LabelBMFont.h"
#include "nodes/Layer.h"
#include "nodes/ProgressTimer.h"
#include "renderer/Image.h"
#include "renderer/ScreenCapture.h"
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

// The frame as the player sees it, read at world points (design points: the capture is at one pixel per
// point, its rows counted from the top). It holds its picture across frames.
class Frame {
public:
    Frame() : _image(qx::ScreenCapture::captureRunningScene()) {}
    bool valid() const { return _image.get() != nullptr; }
    qx::Color4B at(const qx::Vec2& point) const {
        return _image->getPixel(static_cast<int>(point.x), _image->getHeight() - 1 - static_cast<int>(point.y));
    }

private:
    qx::RefPtr<qx::Image> _image;
};

// The frame drawn again without the node: whatever differs at a point is that node's doing there.
Frame frameWithout(qx::Node* node) {
    node->setVisible(false);
    Frame frame;
    node->setVisible(true);
    return frame;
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

TEST_F(ScreenOverlapsTest, CapturedFramesShowTheReelUnderTheClosedHeaderAndTheTextsOverTheirPanels) {
    OverlapProbe* stage = openAs<OverlapProbe>("retro");
    ASSERT_NE(stage, nullptr);
    qx::Sprite* header = stage->m_pJackpotHeader;
    qx::LabelBMFont* amount = stage->getJackpotLabel();
    ASSERT_NE(header, nullptr);
    ASSERT_NE(amount, nullptr);
    // At the lowest bets the header is masked and shows no amount.
    stage->setBetIndexWithouNotification(7);
    stage->processJackpotEligiblity();
    ASSERT_TRUE(amount->isVisible());

    stage->hideJackpotBarAfterSpinOrTimout();
    settle(stage);
    ASSERT_FALSE(stage->isJackpotHeaderShown());
    // Just below the top edge of the top symbol of the third reel.
    qx::Rect topSymbol;
    for (int row = 0; row < 3; ++row) {
        SymbolSprite* symbol = stage->getSymbolAtRow(row, 2);
        if (!symbol || !symbol->getM_sprite()) continue;
        const qx::Rect box = worldBox(symbol->getM_sprite());
        if (box.getMaxY() > topSymbol.getMaxY()) topSymbol = box;
    }
    ASSERT_GT(topSymbol.size.height, 8.f);
    const qx::Vec2 reelPoint(topSymbol.getMidX(), topSymbol.getMaxY() - 4.f);

    Frame closed;
    ASSERT_TRUE(closed.valid());
    EXPECT_EQ(closed.at(reelPoint), frameWithout(header).at(reelPoint)) << "the closed header is drawn over the reel";

    // Opened, the amount's glyphs are seen along its middle row, each over the panel (not over the screen
    // the panel would leave).
    stage->toggleJackpotHeader();
    settle(stage);
    ASSERT_TRUE(stage->isJackpotHeaderShown());
    Frame opened;
    const Frame noAmount = frameWithout(amount);
    const Frame noHeader = frameWithout(header);
    EXPECT_NE(opened.at(reelPoint), noHeader.at(reelPoint)) << "the point is not where the open header hangs";
    const qx::Rect text = worldBox(amount);
    int glyphPixels = 0;
    for (float x = text.getMinX() + 0.5f; x < text.getMaxX(); x += 1.f) {
        const qx::Vec2 point(x, text.getMidY());
        if (opened.at(point) == noAmount.at(point)) continue;
        ++glyphPixels;
        EXPECT_NE(noAmount.at(point), noHeader.at(point)) << "no panel under the amount at x " << x;
    }
    EXPECT_GT(glyphPixels, 0) << "the open header's amount is not seen";
}

TEST_F(ScreenOverlapsTest, TheLevelPercentagesPixelsAreDrawnInsideItsBar) {
    BaseStage* stage = open("retro");
    ASSERT_NE(stage, nullptr);
    qx::ProgressTimer* bar = stage->getLevelProgressBar();
    qx::LabelBMFont* percent = stage->getScoreLabel();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(percent, nullptr);
    Frame frame;
    ASSERT_TRUE(frame.valid());
    const Frame noPercent = frameWithout(percent);
    // The ink of the text, looked for in its box and a margin around it (a glyph drawn off its box counts).
    const qx::Rect text = worldBox(percent);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (float y = text.getMinY() - 8.f; y < text.getMaxY() + 8.f; y += 1.f) {
        for (float x = text.getMinX() - 8.f; x < text.getMaxX() + 8.f; x += 1.f) {
            if (frame.at(qx::Vec2(x, y)) == noPercent.at(qx::Vec2(x, y))) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    ASSERT_LE(minX, maxX) << "the percentage is not seen";
    // The font's ink sits a little high in its line, so its top may stand up to 3 points over the bar's edge.
    constexpr float kInkSlack = 3.f;
    const qx::Rect barBox = worldBox(bar);
    EXPECT_GE(minX, barBox.getMinX());
    EXPECT_LE(maxX, barBox.getMaxX());
    EXPECT_GE(minY, barBox.getMinY() - kInkSlack);
    EXPECT_LE(maxY, barBox.getMaxY() + kInkSlack);
}

}  // namespace

// A dark layer laid over the machine (the puzzle's, under its flying piece) darkens the whole window: on a
// window wider than the design area too, where the overlay's own stand-back by the side margin would leave a
// bright strip on the right.
TEST_F(ScreenOverlapsTest, AStagesDarkLayerCoversTheWholeWindow) {
    BaseStage* stage = open("retro");
    ASSERT_NE(stage, nullptr);
    ASSERT_GT(Tools::getLeftMargin(), 0.f) << "a window wider than the design area";
    qx::Layer* layer = stage->addDarkLayerOnZOrder(19, 0.5f, 150.f);
    ASSERT_NE(layer, nullptr);
    qx::Node* overlay = layer->getChildByTag(Tools::kOverlayTag);
    ASSERT_NE(overlay, nullptr);
    const qx::Rect box = worldBox(overlay);
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    EXPECT_LE(box.getMinX(), 0.f);
    EXPECT_LE(box.getMinY(), 0.f);
    EXPECT_GE(box.getMaxX(), window.width);
    EXPECT_GE(box.getMaxY(), window.height);
}
