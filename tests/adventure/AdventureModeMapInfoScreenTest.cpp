// The adventure map's help: six pages (the last one numbered 07), the arrows hidden at the ends, the dots
// that jump to a page (the marker itself asks for none), swipes of more than 60 points changing one page per
// touch, and the close button taking the screen away.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adventure/AdventureModeMapInfoScreen.h"
#include "base/Director.h"
#include "collections/DragonEggsFixture.h"
#include "data/Array.h"
#include "menus/MenuItem.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

namespace {

using Screen = AdventureModeMapInfoScreen;

// The tests share one pattern: show() puts a screen into the fixture's scene, a tap, a touch path
// or a direct call changes its page, and expectPage() then compares the page number, picture,
// arrows and marker together.
class AdventureModeMapInfoScreenTest : public eggstest::DragonEggsFixture {
protected:
    Screen* show() {
        // A failed create() comes back as null, so callers assert on the result before they touch
        // the screen.
        Screen* screen = Screen::create();
        if (screen) scene->addChild(screen, 6);
        advance();
        return screen;
    }
    static qx::MenuItem* dot(Screen* screen, int page) {
        // The cast is unchecked and a negative page would turn into a huge index, so page has to
        // lie between 0 and the number of dots minus one.
        return static_cast<qx::MenuItem*>(screen->getDots()->objectAtIndex(static_cast<size_t>(page)));
    }
    // The page shows its own picture, the arrows their ends, the marker its dot.
    static void expectPage(Screen* screen, int page) {
        EXPECT_EQ(screen->getCurrentPage(), page);
        qx::Sprite* picture = qx::Sprite::create(screen->pagePicture(page));
        ASSERT_NE(picture, nullptr);
        // The comparison is between texture objects, not names: it needs both sprites to hold the
        // same texture for the same picture.
        EXPECT_EQ(screen->getPopup()->getTexture(), picture->getTexture());
        EXPECT_EQ(screen->getLeftArrow()->isVisible(), page != 0);
        // With six pages, page 0 hides the left arrow, page 5 hides the right one, and pages 1 to
        // 4 show both.
        EXPECT_EQ(screen->getRightArrow()->isVisible(), page != screen->getPageCount() - 1);
        EXPECT_EQ(screen->getMarker()->getPosition(), dot(screen, page)->getPosition());
    }
    // Needs at least one point, since front() and back() are read unconditionally. The touch
    // starts at the first point, gets a frame after each move, and ends where the last move left
    // it.
    void swipe(const std::vector<qx::Vec2>& points) {
        touchBegan(points.front());
        for (size_t i = 1; i < points.size(); ++i) {
            touchMoved(points[i]);
            advance();
        }
        touchEnded(points.back());
        advance();
    }
};

TEST_F(AdventureModeMapInfoScreenTest, SixPagesWithTheirDotsCentredUnderThePopup) {
    Screen* screen = show();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getPopup(), nullptr);
    EXPECT_EQ(screen->getPageNames(), (std::vector<std::string>{"info-popup_01", "info-popup_02", "info-popup_03",
                                                                "info-popup_04", "info-popup_05", "info-popup_07"}));
    // Index and file number part ways here: index 5 shows the picture numbered 07.
    EXPECT_EQ(screen->pagePicture(5), Tools::imageNameByStageWithStage("info-popup_07", "adventure_world"));
    EXPECT_EQ(screen->pagePicture(6), "");
    ASSERT_EQ(screen->getDots()->count(), 6u);
    const float half = qx::Director::getInstance()->getWinSize().width * 0.5f;
    // Dot i stands at half + 25 * (i - 3), so dot 3 is at half the window width.
    const float offsets[] = {-75.f, -50.f, -25.f, 0.f, 25.f, 50.f};
    // Half the popup's height leads from its centre to its lower edge, and 1/150 of the height
    // goes below that: a popup 600 high puts the row 304 under its position.
    const float rowY =
        screen->getPopup()->getPositionY() - screen->getPopup()->getContentSize().height * (0.5f + 1.f / 150.f);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(dot(screen, i)->getPositionX(), half + offsets[i]);
        EXPECT_FLOAT_EQ(dot(screen, i)->getPositionY(), rowY);
        // The tags run on without gaps, so a dot's tag minus kFirstDotTag is its page.
        EXPECT_EQ(dot(screen, i)->getTag(), Screen::kFirstDotTag + i);
    }
    expectPage(screen, 0);
    EXPECT_EQ(screen->getCloseButton()->getTag(), Screen::kCloseTag);
    EXPECT_EQ(screen->getLeftArrow()->getTag(), Screen::kLeftArrowTag);
    EXPECT_EQ(screen->getRightArrow()->getTag(), Screen::kRightArrowTag);
}

TEST_F(AdventureModeMapInfoScreenTest, ArrowsAndDotsTurnThePages) {
    Screen* screen = show();
    ASSERT_NE(screen, nullptr);
    enum Press { kRight, kLeft, kDot, kMarker };
    // The steps build on one another on a single screen, so their order matters: the pages go 1,
    // 2, 5, 5, 4, 0, 0. The dotIndex is read for kDot alone.
    const struct {
        const char* name;
        Press press;
        int dotIndex;
        int page;
    } steps[] = {
        {"right arrow", kRight, 0, 1},
        {"right arrow again", kRight, 0, 2},
        {"the last dot", kDot, 5, 5},
        {"the marker asks for no page", kMarker, 0, 5},
        {"left arrow", kLeft, 0, 4},
        {"the first dot", kDot, 0, 0},
        {"the first page's own dot", kDot, 0, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        qx::MenuItem* item = s.press == kRight  ? screen->getRightArrow()
                             : s.press == kLeft ? screen->getLeftArrow()
                             : s.press == kDot  ? dot(screen, s.dotIndex)
                                                : screen->getMarker();
        if (s.press == kDot && s.dotIndex == screen->getCurrentPage()) {
            item->activate();  // under the marker: only a call reaches it
        } else {
            tapItem(item);
        }
        expectPage(screen, s.page);
    }
    screen->setPage(-1);
    // One past the last page is ignored, not clamped: a clamp would end on page 5 and fail the
    // check below.
    screen->setPage(6);
    expectPage(screen, 0);
}

TEST_F(AdventureModeMapInfoScreenTest, ASwipeOfMoreThanSixtyPointsTurnsOnePagePerTouch) {
    Screen* screen = show();
    ASSERT_NE(screen, nullptr);
    const qx::Vec2 c(832.f, 200.f);  // below the arrows, away from every button
    // Each path starts from the page the one before left. A move of exactly 60 does nothing while
    // 61 turns the page, and the long path goes from 1 to 2 because the touch is used up at -70.
    // Only the horizontal distance counts, so going up first does not use up the touch.
    const struct {
        const char* name;
        std::vector<qx::Vec2> path;
        int page;
    } swipes[] = {
        {"to the right on the first page: nothing before it", {c, c + qx::Vec2(61.f, 0.f)}, 0},
        {"60 points is not enough", {c, c + qx::Vec2(-60.f, 0.f)}, 0},
        {"to the left: the next page", {c, c + qx::Vec2(-61.f, 0.f)}, 1},
        {"a long one crossing 60 twice: still one page",
         {c, c + qx::Vec2(-70.f, 0.f), c + qx::Vec2(-140.f, 0.f), c + qx::Vec2(-300.f, 0.f)},
         2},
        {"straight up changes nothing, however long", {c, c + qx::Vec2(0.f, 100.f), c + qx::Vec2(0.f, 300.f)}, 2},
        {"straight up, then left in the same touch", {c, c + qx::Vec2(0.f, 100.f), c + qx::Vec2(-80.f, 100.f)}, 3},
        {"back to the right", {c, c + qx::Vec2(65.f, 10.f)}, 2},
    };
    for (const auto& s : swipes) {
        SCOPED_TRACE(s.name);
        swipe(s.path);
        expectPage(screen, s.page);
    }
}

TEST_F(AdventureModeMapInfoScreenTest, AnArrowPulsesWithEachPageItTurns) {
    Screen* screen = show();
    ASSERT_NE(screen, nullptr);
    qx::MenuItem* right = screen->getRightArrow();
    screen->swipeRight(nullptr);
    advanceSeconds(0.3);
    // The peak is read with a tolerance because the frames need not land exactly on it; 0.2
    // seconds later the scale must be back at 1.
    EXPECT_NEAR(right->getScale(), 1.3f, 0.02f);
    advanceSeconds(0.2);
    EXPECT_FLOAT_EQ(right->getScale(), 1.f);
}

TEST_F(AdventureModeMapInfoScreenTest, TheCloseButtonTakesTheScreenAway) {
    Screen* screen = show();
    ASSERT_NE(screen, nullptr);
    // Closing ends the scene's hold on the screen, so this reference must be taken before the tap
    // to keep the later checks on a living object.
    screen->retain();
    tapItem(screen->getCloseButton());
    EXPECT_TRUE(logged("closing adventure map info"));
    EXPECT_EQ(screen->getParent(), nullptr);
    EXPECT_FALSE(screen->getCloseButton()->isEnabled());
    screen->release();
}

}  // namespace
