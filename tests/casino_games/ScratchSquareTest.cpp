// A scratch square as a finger and a card use it: where a touch counts, the touch that began while the
// square was off, a finger moving over the cover, the reveal 0.2 s after a touch or an automatic request
// and its flip-book, the pulses and their end, and the square after its card's tear-down.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/TouchDispatcher.h"
#include "casino_games/ScratchCardFixture.h"
#include "casino_games/scratch_off/ScratchOffCardLayer.h"
#include "casino_games/scratch_off/ScratchSquare.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "tools/RandomSource.h"

namespace {

using scratchtest::kRevealSettled;
using scratchtest::kWindowCentre;

// Each test puts a square on a board of its own, drives it with simulated touches or direct calls
// and lets time pass with advanceSeconds. The outcome is read from the square's state, from the
// reveals and posts counted since the last mark, and from the flip-book sprites laid on its
// symbol. mark therefore comes before the action under test; in the loops it also keeps an earlier
// case's reveal out of the next case's count.
class ScratchSquareTest : public scratchtest::ScratchCardTest {
protected:
    // A square of the nine-square card's pictures on a board node at the window's centre, its cover
    // centred on the board's origin.
    ScratchSquare* makeSquare(const std::string& symbol = "scratch_off_card_symbol_cherry") {
        // A board for each square lets a test drop the square with everything on it by removing
        // its parent.
        qx::Node* board = qx::Node::create();
        board->setPosition(kWindowCentre);
        scene->addChild(board);
        ScratchSquare* square = ScratchSquare::createScratchableSquareWithSymbol(
            ScratchOffCardLayer::imagePath(symbol), ScratchOffCardLayer::imagePath(ScratchOffCardLayer::kCoverImage),
            qx::Vec2::ZERO);
        // An ASSERT cannot be used in a function that returns a value, so a null square is only
        // reported here and the callers assert on it themselves.
        EXPECT_NE(square, nullptr);
        if (square) board->addChild(square, 1);
        return square;
    }
    static bool registered(ScratchSquare* square) {
        return qx::Director::getInstance()->getTouchDispatcher()->isDelegateRegistered(square);
    }
    // A reveal adds its flip-book as a child of the symbol, so the child count tells how many
    // reveals were laid.
    static size_t revealSprites(const ScratchSquare* square) { return square->getSymbolSprite()->getChildrenCount(); }
};

TEST_F(ScratchSquareTest, ATouchCountsOnTheCoverWithItsEdgesAndTheRevealFollows02SecondsLater) {
    struct Case {
        const char* name;
        float x, y;
        bool counts;
    };
    // The cover is 100 by 100 and its edges belong to it: 0 and 100 count, -1 and 101 do not.
    const std::vector<Case> cases = {
        {"centre", 50.f, 50.f, true},
        {"lower-left corner", 0.f, 0.f, true},
        {"upper-right corner", 100.f, 100.f, true},
        {"a point left of it", -1.f, 50.f, false},
        {"a point above it", 50.f, 101.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchSquare* square = makeSquare();
        ASSERT_NE(square, nullptr);
        ASSERT_EQ(square->getCoverTexture()->getSprite()->getContentSize(), qx::Size(100.f, 100.f));
        EXPECT_TRUE(square->isEnabled());
        EXPECT_TRUE(registered(square)) << "a new square takes touches";
        mark();
        touchBegan(onCover(square, c.x, c.y));
        EXPECT_EQ(square->isScratched(), c.counts) << "scratched at the touch";
        touchEnded(onCover(square, c.x, c.y));
        // The two waits stand on either side of the 0.2 s delay: at 0.15 s nothing is revealed, at
        // 0.25 s the reveal has begun.
        advanceSeconds(0.15);
        EXPECT_EQ(reveals(), 0u) << "not yet revealed";
        EXPECT_TRUE(square->getCoverTexture()->isVisible());
        advanceSeconds(0.1);
        EXPECT_EQ(reveals(), c.counts ? 1u : 0u);
        EXPECT_EQ(square->getCoverTexture()->isVisible(), !c.counts);
        EXPECT_EQ(revealSprites(square), c.counts ? 1u : 0u);
        // All the squares lie at the window's centre; one left on the scene would still be there
        // for the next case's touches.
        square->getParent()->removeFromParentAndCleanup(true);
    }
}

TEST_F(ScratchSquareTest, ATouchBegunWhileTheSquareWasOffIsNeverItsOwn) {
    ScratchSquare* square = makeSquare();
    ASSERT_NE(square, nullptr);
    square->setEnable(false);
    EXPECT_FALSE(registered(square));
    mark();
    const qx::Vec2 centre = coverCentre(square);
    touchBegan(centre);
    square->setEnable(true);
    // Enabling an enabled square must change nothing: the scratch at the end still gives exactly
    // one reveal.
    square->setEnable(true);
    EXPECT_TRUE(registered(square));
    // The move and the end both fall on the cover of a square that is now enabled, so only the
    // missed beginning keeps them from counting.
    touchMoved(centre + qx::Vec2(3.f, 0.f));
    touchEnded(centre + qx::Vec2(3.f, 0.f));
    advanceSeconds(kRevealSettled);
    EXPECT_FALSE(square->isScratched());
    EXPECT_EQ(reveals(), 0u);

    scratch(square);
    EXPECT_TRUE(square->isScratched());
    EXPECT_EQ(reveals(), 1u) << "the next touch is its own";
}

TEST_F(ScratchSquareTest, AFingerMovingOnTheCoverRevealsItAgainAndOffTheCoverChangesNothing) {
    ScratchSquare* square = makeSquare();
    ASSERT_NE(square, nullptr);
    mark();
    const qx::Vec2 centre = coverCentre(square);
    touchBegan(centre);
    advanceSeconds(0.1);
    // The touch asks for a reveal at 0.2 s and this move for another at 0.3 s. At 0.35 s both
    // times have passed, yet only the first has happened.
    touchMoved(centre + qx::Vec2(5.f, 0.f));
    advanceSeconds(0.25);
    EXPECT_EQ(reveals(), 1u) << "the first reveal stopped the start the move had asked for";

    touchMoved(centre + qx::Vec2(10.f, 0.f));
    advanceSeconds(kRevealSettled);
    EXPECT_EQ(reveals(), 2u);
    EXPECT_EQ(revealSprites(square), 2u) << "each reveal lays its own flip-book over the symbol";

    // The cover reaches 50 to each side of its centre, so 80 to the right is off it though the
    // finger is still down.
    touchMoved(centre + qx::Vec2(80.f, 0.f));
    advanceSeconds(0.5);
    touchEnded(centre + qx::Vec2(80.f, 0.f));
    advanceSeconds(0.5);
    EXPECT_EQ(reveals(), 2u);
}

TEST_F(ScratchSquareTest, AnAutomaticRevealPlaysTheDrawnVariantAndStaysOnItsLastFrame) {
    struct Case {
        uint32_t draw;
        int variant, other;
    };
    qx::SpriteFrameCache* cache = qx::SpriteFrameCache::getInstance();
    // An even draw (0, 6) gives variant 1 and an odd one (1) variant 2.
    for (const Case& c : {Case{0, 1, 2}, Case{1, 2, 1}, Case{6, 1, 2}}) {
        SCOPED_TRACE("draw " + std::to_string(c.draw));
        // With the cache emptied, a frame found later was loaded by this case's reveal, and the
        // other variant's absence shows that it was never loaded.
        cache->removeSpriteFrames();
        ScratchSquare* square = makeSquare();
        ASSERT_NE(square, nullptr);
        square->setEnable(false);
        mark();
        RandomSource::setScriptedSequence({c.draw});
        square->startAutoScratchAnimationWithDuration(1.5f);
        // The script ends as soon as the request returns, so the variant has to be drawn in the
        // request itself and not when the reveal begins 0.2 s later.
        RandomSource::clearScriptedSequence();
        advanceSeconds(0.15);
        EXPECT_FALSE(square->isScratched()) << "counted only when the reveal begins";
        advanceSeconds(0.1);
        EXPECT_TRUE(square->isScratched());
        EXPECT_EQ(reveals(), 1u) << "disabled or not, it is revealed";
        EXPECT_FALSE(square->getCoverTexture()->isVisible());

        // The flip-book begins at 0.2 s and lasts 1.5 s, so it ends at 1.7 s; this wait brings the
        // time to 1.85 s.
        advanceSeconds(1.6);
        const std::string last = "scratch_off_card_anim" + std::to_string(c.variant) + "_35";
        ASSERT_EQ(revealSprites(square), 1u);
        auto* reveal = dynamic_cast<qx::Sprite*>(square->getSymbolSprite()->getChildren().front());
        ASSERT_NE(reveal, nullptr);
        ASSERT_NE(cache->findSpriteFrame(last), nullptr);
        EXPECT_EQ(reveal->getTexture(), cache->findSpriteFrame(last)->getTexture());
        EXPECT_EQ(cache->findSpriteFrame("scratch_off_card_anim" + std::to_string(c.other) + "_1"), nullptr);
        square->getParent()->removeFromParentAndCleanup(true);
    }

    // A variant it does not know is the first.
    cache->removeSpriteFrames();
    ScratchSquare* square = makeSquare();
    // Called directly, the reveal has no 0.2 s delay, and its frames are in the cache when the
    // call returns.
    square->runAnimationFlashOnSprite(square->getSymbolSprite(), 7, 0.5f);
    EXPECT_NE(cache->findSpriteFrame("scratch_off_card_anim1_35"), nullptr);
    EXPECT_EQ(cache->findSpriteFrame("scratch_off_card_anim7_1"), nullptr);
}

TEST_F(ScratchSquareTest, ACountedPulsePostsOnceAtItsEndAnEndlessOneNeverAndARevealStopsIt) {
    ScratchSquare* counted = makeSquare();
    ScratchSquare* endless = makeSquare("scratch_off_card_symbol_crown");
    ASSERT_NE(counted, nullptr);
    ASSERT_NE(endless, nullptr);
    mark();
    counted->pumpAndFadeoutSymbol(3);
    // A count of 0 means pulsing without end.
    endless->pumpAndFadeoutSymbol(0);
    advanceSeconds(0.35);
    EXPECT_EQ(counted->getCoverTexture()->getSprite()->getOpacity(), 0) << "a cover still showing fades";
    // The time since the start is now 4.4 s, just short of the 4.5 s that three pulses take; the
    // next 0.2 s passes it.
    advanceSeconds(4.4 - 0.35);
    EXPECT_TRUE(counted->isPulsing());
    EXPECT_EQ(posts(ScratchSquare::kFinishedPulsingEvent), 0u);
    advanceSeconds(0.2);
    EXPECT_EQ(posts(ScratchSquare::kFinishedPulsingEvent), 1u) << "three pulses of 1.5 s";
    EXPECT_FALSE(counted->isPulsing());
    EXPECT_TRUE(counted->hasFinishedPulsing());
    EXPECT_FLOAT_EQ(counted->getSymbolSprite()->getScale(), 1.f);

    // Long enough for over a dozen more pulses: the endless square posts nothing and the counted
    // one does not post again.
    advanceSeconds(20.0);
    EXPECT_EQ(posts(ScratchSquare::kFinishedPulsingEvent), 1u);
    EXPECT_TRUE(endless->isPulsing());
    endless->startAutoScratchAnimationWithDuration(1.5f);
    advanceSeconds(kRevealSettled);
    EXPECT_FALSE(endless->isPulsing()) << "a reveal stops the pulse";
}

TEST_F(ScratchSquareTest, OffTheSceneItTakesNoTouchAndBackOnItDoesWhileEnabled) {
    ScratchSquare* square = makeSquare();
    ASSERT_NE(square, nullptr);
    // Off the board the square has no parent to hold it, so this reference keeps it alive until it
    // is added again.
    qx::RefPtr<ScratchSquare> keep(square);
    qx::Node* board = square->getParent();
    square->removeFromParentAndCleanup(false);
    EXPECT_FALSE(registered(square));
    board->addChild(square, 1);
    EXPECT_TRUE(registered(square));
    mark();
    scratch(square);
    EXPECT_EQ(reveals(), 1u);

    // Returning to the scene registers the square only if it is enabled, so the disabled state has
    // to outlast the removal.
    square->setEnable(false);
    square->removeFromParentAndCleanup(false);
    board->addChild(square, 1);
    EXPECT_FALSE(registered(square)) << "a disabled square stays off";
}

TEST_F(ScratchSquareTest, ARevealWhosePicturesAreMissingStillTellsTheCard) {
    // The downloaded package without the first variant's frames.
    for (int n = 0; n <= ScratchSquare::kRevealFrames; ++n) {
        std::filesystem::remove(ScratchOffCardLayer::imagePath("scratch_off_card_anim1_" + std::to_string(n)));
    }
    ScratchSquare* square = makeSquare();
    ASSERT_NE(square, nullptr);
    mark();
    square->runAnimationFlashOnSprite(square->getSymbolSprite(), 1, 1.5f);
    advanceSeconds(0.1);
    EXPECT_TRUE(square->isScratched());
    // The card must hear of the reveal even with no flip-book to play, and the cover must still
    // go.
    EXPECT_EQ(reveals(), 1u);
    EXPECT_FALSE(square->getCoverTexture()->isVisible());
    EXPECT_TRUE(logged("ScratchSquare - reveal picture scratch_off_card_anim1_35 missing"));
}

TEST_F(ScratchSquareTest, AfterItsTearDownTheSquareTakesNoTouchAndLaterCallsDoNothing) {
    ScratchSquare* square = makeSquare();
    ASSERT_NE(square, nullptr);
    // Read before the tear-down, because the square has no cover afterwards.
    const qx::Vec2 centre = coverCentre(square);
    square->removeSceneCache();
    EXPECT_FALSE(registered(square));
    EXPECT_FALSE(square->isEnabled());
    EXPECT_EQ(square->getSymbolSprite(), nullptr);
    EXPECT_EQ(square->getCoverTexture(), nullptr);
    mark();
    tap(centre);
    square->startAutoScratchAnimationWithDuration(1.5f);
    square->pumpAndFadeoutSymbol(1);
    // Long enough for a reveal due at 0.2 s and for the end of a single 1.5 s pulse, had either
    // call started anything.
    advanceSeconds(2.0);
    EXPECT_FALSE(square->isScratched());
    EXPECT_EQ(reveals(), 0u);
    EXPECT_EQ(posts(ScratchSquare::kFinishedPulsingEvent), 0u);
}

}  // namespace
