// The promo carousel of machine pages: the order its moves leave the pages in, its own movement and how
// swipes and the lock pause it, the lock marks, the tap's current machine, an empty carousel, and that the
// pages are drawn only inside the strip's view.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/MachineKindTable.h"
#include "menus/Menu.h"
#include "nodes/Scene.h"
#include "renderer/Renderer.h"
#include "renderer/ScreenCapture.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "store/promotions/PromoItem.h"
#include "store/promotions/PromoSelectionScrollLayer.h"
#include "store/promotions/PromoThemeSelectionItem.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

// It derives from qx::Ref so that it can be the target of a menu selector. The sender is ignored,
// because the tests only need the number of taps.
class TapRecorder : public qx::Ref {
public:
    void onTap(qx::Ref*) { ++taps; }
    int taps = 0;
};

// Each test starts with an empty carousel on a running scene, so that advancing the game's time
// also drives the carousel's own movement.
class PromoThemeSelectionItemTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        scene = runScene();
        recorder = new TapRecorder();
        makeCarousel();
    }
    // A new carousel on the scene in place of the last one.
    void makeCarousel() {
        // There is no menu yet on the first call. On later calls, taking the menu off the scene
        // takes its carousel with it, so the old one does not go on beside the new one.
        if (menu) menu->removeFromParent();
        const std::string frame = Tools::imageNameForName("Others/SinglePackPromo/sale_back_image");
        carousel = PromoThemeSelectionItem::create(frame, frame, frame, recorder, menu_selector(TapRecorder::onTap));
        ASSERT_NE(carousel, nullptr);
        menu = qx::Menu::create();
        // With the menu at the origin, the carousel's position in the menu is also its position in
        // the scene.
        menu->setPosition(qx::Vec2(0, 0));
        menu->addChild(carousel);
        carousel->setPosition(qx::Vec2(400, 300));
        scene->addChild(menu);
        width = carousel->getContentSize().width;
        // The tests measure slots and dot places in this width, and rowOrder divides by it, so it
        // must not be zero.
        ASSERT_GT(width, 0.f);
    }
    void TearDown() override {
        // The director and the renderer are shared by all tests. Their state is put back here
        // rather than in a test body, which a failed assertion can leave early.
        qx::Director::getInstance()->setContentScaleFactor(1.f);
        qx::Renderer::getInstance()->setRecording(false);
        qx::Renderer::getInstance()->clearDrawCalls();
        qxtest::GameTest::TearDown();
        // This gives back the reference from new in SetUp. It comes last, so the menu's target
        // still exists while the base class tears down.
        recorder->release();
    }

    // The count must equal the number of tags, so this expects a carousel that has no pages yet.
    void addPages(const std::vector<std::string>& tags) {
        for (const std::string& tag : tags) carousel->addThemePromo(tag);
        ASSERT_EQ(carousel->getPages()->count(), tags.size());
    }
    // The index follows the order in which the pages were added, not their places along the row,
    // and must be below the page count.
    PromoItem* page(size_t index) const { return static_cast<PromoItem*>(carousel->getPages()->objectAtIndex(index)); }
    qx::Sprite* dot(size_t index) const { return static_cast<qx::Sprite*>(carousel->getDots()->objectAtIndex(index)); }
    // The pages' texts in the order of their places along the row, after the slide has ended.
    std::vector<std::string> rowOrder() const {
        // Every slot starts as an empty text. If two pages share a slot, another slot stays empty
        // and the comparison with the expected row fails.
        std::vector<std::string> row(carousel->getPages()->count());
        for (size_t i = 0; i < row.size(); ++i) {
            const float x = page(i)->getPosition().x;
            // Adding a half rounds to the nearest slot: 1.98 widths becomes 2.48 and then slot 2,
            // where plain truncation would give 1. A page at minus one width also lands on slot 0,
            // and the distance check below then reports it.
            const int slot = static_cast<int>(x / width + 0.5f);
            EXPECT_NEAR(x, slot * width, 0.01f) << page(i)->getText();
            // A page beyond either end of the row is left out instead of being written outside the
            // vector.
            if (slot >= 0 && static_cast<size_t>(slot) < row.size())
                row[static_cast<size_t>(slot)] = page(i)->getText();
        }
        return row;
    }

    qx::Scene* scene = nullptr;
    qx::Menu* menu = nullptr;
    TapRecorder* recorder = nullptr;
    PromoThemeSelectionItem* carousel = nullptr;
    float width = 0.f;
};

TEST_F(PromoThemeSelectionItemTest, MovesLeaveThePagesInARowFromTheCurrentOne) {
    struct Case {
        const char* name;
        std::vector<std::string> pages;
        std::string moves;  // L next page, R previous page
        // The row lists the expected texts from left to right, while current is an index into
        // pages. After "R" the current page is number 2, "wolf", and it stands in slot 0.
        std::vector<std::string> row;
        int current;
    };
    const std::vector<Case> cases = {
        {"left from the first", {"casino", "retro", "wolf"}, "L", {"retro", "wolf", "casino"}, 1},
        {"right from the first", {"casino", "retro", "wolf"}, "R", {"wolf", "casino", "retro"}, 2},
        {"left round to the first", {"casino", "retro", "wolf"}, "LLL", {"casino", "retro", "wolf"}, 0},
        {"left then right", {"casino", "retro", "wolf"}, "LR", {"casino", "retro", "wolf"}, 0},
        {"right twice", {"casino", "retro", "wolf"}, "RR", {"retro", "wolf", "casino"}, 1},
        {"one page left", {"casino"}, "L", {"casino"}, 0},
        {"one page right", {"casino"}, "R", {"casino"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeCarousel();
        // The lock stops the automatic move and the swipes but not moveItemsLeft and
        // moveItemsRight, so only the listed moves change the row.
        carousel->lockMovement();
        addPages(c.pages);
        for (char move : c.moves) {
            if (move == 'L') carousel->moveItemsLeft();
            if (move == 'R') carousel->moveItemsRight();
            // The slide must have ended before the next move, and before rowOrder reads positions
            // that have to lie on whole slots.
            advanceSeconds(0.6);
        }
        EXPECT_EQ(rowOrder(), c.row);
        EXPECT_EQ(carousel->getCurrentIndex(), c.current);
        // The shown machine is looked up in the order of adding. With three pages, "LLL" steps
        // through 1 and 2 and wraps back to 0.
        EXPECT_EQ(carousel->getCurrentThemeDisplayed(), c.pages[static_cast<size_t>(c.current)]);
        EXPECT_TRUE(carousel->isCurrentThemeDisplayed(c.pages[static_cast<size_t>(c.current)]));
        EXPECT_EQ(carousel->getCurrentIndicator()->getPosition(), dot(static_cast<size_t>(c.current))->getPosition());
    }
}

TEST_F(PromoThemeSelectionItemTest, TheDotsAreACentredRowAlongTheBottom) {
    addPages({"casino", "retro", "wolf"});
    const float d = carousel->getCurrentIndicator()->getContentSize().width;
    for (size_t i = 0; i < 3; ++i) {
        // With a strip 300 wide and dots 10 wide, the places are 135, 145 and 155. Three dot
        // widths counted from 135 end at 165, which centres them on 150.
        EXPECT_FLOAT_EQ(dot(i)->getPosition().x, width / 2.f - d * 1.5f + d * static_cast<float>(i));
        EXPECT_FLOAT_EQ(dot(i)->getPosition().y, 0.f);
    }
    EXPECT_EQ(carousel->getCurrentIndicator()->getPosition(), dot(0)->getPosition());
    // One switch hides both the row of dots and the marker of the current one.
    carousel->setScrollIndicatorsVisible(false);
    EXPECT_FALSE(carousel->getCurrentIndicator()->isVisible());
    EXPECT_FALSE(dot(2)->isVisible());
}

// It moves every 4 s; a swipe moves at once and the next automatic move comes 8 s later (4 s of pause, then
// the 4 s interval); a lock stops both until 4 s after the unlock.
TEST_F(PromoThemeSelectionItemTest, ItMovesByItselfAndSwipesAndTheLockPauseIt) {
    addPages({"casino", "retro", "wolf"});
    advanceSeconds(3.9);
    EXPECT_EQ(carousel->getCurrentIndex(), 0);
    // The total is now 4.1 s, just past the first interval.
    advanceSeconds(0.2);
    EXPECT_EQ(carousel->getCurrentIndex(), 1);

    // The index changes within the call, so it can be read without advancing time. The swipe comes
    // at about 4.1 s, which puts the next automatic move at about 12.1 s: the checks at 11.9 s and
    // 12.3 s lie on either side of it.
    carousel->swipeItemsRight();
    EXPECT_EQ(carousel->getCurrentIndex(), 0);
    advanceSeconds(7.8);
    EXPECT_EQ(carousel->getCurrentIndex(), 0);
    advanceSeconds(0.4);
    EXPECT_EQ(carousel->getCurrentIndex(), 1);

    carousel->swipeItemsLeft();
    EXPECT_EQ(carousel->getCurrentIndex(), 2);

    carousel->lockMovement();
    carousel->swipeItemsLeft();
    carousel->swipeItemsRight();
    // Twenty seconds would hold five automatic moves if the lock did not stop them.
    advanceSeconds(20.0);
    EXPECT_EQ(carousel->getCurrentIndex(), 2);
    EXPECT_TRUE(carousel->isMovementLocked());

    carousel->unlockMovement();
    EXPECT_FALSE(carousel->isMovementLocked());
    advanceSeconds(7.8);
    EXPECT_EQ(carousel->getCurrentIndex(), 2);
    // The move after the unlock goes from the last page, 2, round to the first, 0.
    advanceSeconds(0.4);
    EXPECT_EQ(carousel->getCurrentIndex(), 0);
}

TEST_F(PromoThemeSelectionItemTest, AnEmptyCarouselHasNoPageAndDoesNotMove) {
    // The index reads 0 even with no page, so a null current item is what tells an empty carousel
    // from one on its first page.
    EXPECT_EQ(carousel->getCurrentPromoItem(), nullptr);
    EXPECT_EQ(carousel->getCurrentThemeDisplayed(), "");
    // The getter returns an empty text here, yet asking for the empty text must not count as a
    // match.
    EXPECT_FALSE(carousel->isCurrentThemeDisplayed(""));
    carousel->moveItemsLeft();
    carousel->moveItemsRight();
    carousel->swipeItemsLeft();
    carousel->swipeItemsRight();
    // Naming a machine that has no page must do nothing.
    carousel->setLockState("casino", false);
    // Ten seconds cover two automatic intervals, so the timed move also has to cope with a page
    // count of zero.
    advanceSeconds(10.0);
    EXPECT_EQ(carousel->getCurrentIndex(), 0);
    EXPECT_EQ(carousel->getCurrentPromoItem(), nullptr);
    // A picture that does not load adds no page.
    carousel->addPromoItem("", PROMO_ACTION_MACHINE, "casino");
    EXPECT_EQ(carousel->getPages()->count(), 0u);
    // Pages and dots are added in pairs, so a page that fails must not leave a dot behind.
    EXPECT_EQ(carousel->getDots()->count(), 0u);
    // The first page added later is the current one.
    addPages({"retro"});
    EXPECT_EQ(carousel->getCurrentPromoItem(), page(0));
    EXPECT_EQ(carousel->getCurrentThemeDisplayed(), "retro");
}

TEST_F(PromoThemeSelectionItemTest, AMachinePageCarriesItsLockOrVipMark) {
    std::string vipMachine;
    for (const std::string& tag : MachineKindTable::vipLoungeMachines()) {
        // The machine is taken from the game's own tables, so the test does not depend on one
        // particular tag. The two assertions after the loop make sure that pages 0 and 1 really
        // differ in kind.
        if (AppSettings::isVipTheme(tag)) vipMachine = tag;
    }
    ASSERT_FALSE(vipMachine.empty());
    ASSERT_FALSE(AppSettings::isVipTheme("casino"));
    addPages({"casino", vipMachine, "rich"});

    struct Mark {
        size_t page;
        std::string picture;
        // The mark's place is a fraction of the page's size: on a page 200 wide, 0.8 puts it at
        // 160.
        float x, y;
    };
    for (const Mark& m : {Mark{0, "ThemeLock", 0.8f, 0.7f}, Mark{1, "vip", 0.5f, 0.4f}}) {
        SCOPED_TRACE(m.picture);
        PromoItem* shown = page(m.page);
        EXPECT_EQ(shown->getAction(), PROMO_ACTION_MACHINE);
        ASSERT_TRUE(shown->hasLock());
        qx::Sprite* lock = shown->getLockSprite();
        EXPECT_EQ(lock->getParent(), shown);
        EXPECT_TRUE(lock->isVisible());
        EXPECT_NE(lock->getTexture()->getName().find("SelectThemeScreen/" + m.picture), std::string::npos);
        EXPECT_FLOAT_EQ(lock->getPosition().x, shown->getContentSize().width * m.x);
        EXPECT_FLOAT_EQ(lock->getPosition().y, shown->getContentSize().height * m.y);
    }
    // The state is set by tag, so the other page's mark must not change. The mark is hidden rather
    // than removed, and locking again shows it.
    carousel->setLockState("casino", false);
    EXPECT_FALSE(page(0)->getLockSprite()->isVisible());
    EXPECT_TRUE(page(1)->getLockSprite()->isVisible());
    carousel->setLockState("casino", true);
    EXPECT_TRUE(page(0)->getLockSprite()->isVisible());

    // "rich" shows the banner of "rich_1x" and keeps its own tag.
    EXPECT_EQ(page(2)->getText(), "rich");
    // The expected picture is found through the same lookup by banner tag, so the test names no
    // file.
    qx::Sprite* banner = qx::Sprite::create(Tools::imageNameByBannerTag("rich_1x"));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(page(2)->getTexture()->getName(), banner->getTexture()->getName());
}

TEST_F(PromoThemeSelectionItemTest, ATapCallsTheScreenWhichReadsTheMachineShown) {
    addPages({"casino", "retro"});
    // The lock keeps the automatic move from changing the page between the slide and the tap.
    carousel->lockMovement();
    carousel->moveItemsLeft();
    advanceSeconds(0.6);
    const qx::Vec2 centre = carousel->convertToWorldSpace(
        qx::Vec2(carousel->getContentSize().width / 2, carousel->getContentSize().height / 2));
    ASSERT_EQ(menu->getChildByTag(PromoThemeSelectionItem::kItemTag), carousel);
    tap(centre);
    // The callback does not say which page was tapped. The screen has to ask the carousel, which
    // now shows the second page.
    EXPECT_EQ(recorder->taps, 1);
    EXPECT_EQ(carousel->getCurrentThemeDisplayed(), "retro");
}

TEST_F(PromoThemeSelectionItemTest, ThePagesAreDrawnOnlyInsideTheStripsView) {
    addPages({"casino", "retro"});
    PromoSelectionScrollLayer* strip = carousel->getStrip();
    const float height = carousel->getContentSize().height;
    EXPECT_EQ(strip->getViewSize(), qx::Size(width * 0.99f, height));
    // The view leaves out the first hundredth of the width: on a strip 200 wide it starts at 2 and
    // is 198 wide, ending at 200.
    const qx::Vec2 corner = strip->convertToWorldSpace(qx::Vec2(width * 0.01f, 0));
    const qx::Rect expected(corner.x, corner.y, width * 0.99f, height);
    EXPECT_EQ(strip->getClipRect(), expected);

    qx::Renderer* renderer = qx::Renderer::getInstance();
    // The draw calls under the strip's scissor in one frame.
    auto clippedDrawCalls = [&] {
        // Calls of earlier frames are dropped first, and recording is on only during the capture,
        // so the count covers exactly one frame.
        renderer->clearDrawCalls();
        renderer->setRecording(true);
        qx::Image* picture = qx::ScreenCapture::captureRunningScene(1.f);
        renderer->setRecording(false);
        EXPECT_NE(picture, nullptr);
        size_t clipped = 0;
        for (const qx::Renderer::DrawCall& call : renderer->getDrawCalls()) {
            if (call.scissored && call.scissor == expected) ++clipped;
        }
        // A scissor left on after the frame would clip whatever is drawn next.
        EXPECT_FALSE(renderer->hasScissor());
        return clipped;
    };
    EXPECT_GT(clippedDrawCalls(), 0u) << "the pages are drawn under the strip's scissor";
    // With the strip hidden the count falls to zero, which shows that the calls counted before
    // came from the strip.
    strip->setVisible(false);
    EXPECT_EQ(clippedDrawCalls(), 0u) << "a hidden strip draws nothing";
}

}  // namespace
