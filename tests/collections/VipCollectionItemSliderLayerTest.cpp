// The VIP collection hall's item drawer: its six pages and arrows, the new ribbons and the page that opens,
// the page kept on closing, dragging items out into the hall and back, the clamping and tint of a drag, the
// buy button of a locked item, and picking up placed items whatever page the drawer shows.

#include <gtest/gtest.h>

#include <string>

#include "collections/VipCollectionItemSliderLayer.h"
#include "collections/VipCollectionTools.h"
#include "collections/VipLoungeCollectionZoneLayer.h"
#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "stage/VipCollectionRatesService.h"
#include "vip/LoungeFixture.h"

namespace {

using Drawer = VipCollectionItemSliderLayer;
using Store = VipCollectionTools;

// Indexes count from 0 and the names from 1, so itemTag(6) is VipItem07. The same index picks an
// item in the store, in the drawer's pictures and among the moveable sprites.
std::string itemTag(int index) {
    return VipCollectionRatesService::itemName(index);
}

// The tests set up the store first and build the hall after it, because the hall and its drawer
// read the held, new and placed states while they are built. The store outlives a hall, so a
// second openHall() in one test shows what the first one left behind.
class VipCollectionItemSliderLayerTest : public viptest::LoungeFixture {
protected:
    void SetUp() override {
        viptest::LoungeFixture::SetUp();
        scene = runScene();
        // Past the first visit, whose info screen would hold the drawer.
        AppSettings::setDidEnterVIPCollectionHall(true);
    }

    // Every item held and seen but the given new ones.
    static void holdAll(std::initializer_list<int> newIndexes = {}, int held = 30) {
        // With held at 20, indexes 0 to 19 are held and 20 to 29 stay locked. The new flag is
        // cleared by hand, so it is off whatever the add leaves in it.
        for (int index = 0; index < held; ++index) {
            Store::addVipCollectionItem(itemTag(index));
            Store::saveVipCollectionItemNewState(itemTag(index), false);
        }
        // Has to follow the loop above, which would clear these flags again.
        for (int index : newIndexes) Store::saveVipCollectionItemNewState(itemTag(index), true);
    }

    // A hall on the scene, its drawer's opening move ended.
    VipLoungeCollectionZoneLayer* openHall() {
        // The old hall goes before the new one is made, so only one drawer answers touches.
        // Sprites and nodes fetched from the old hall must not be used after this; fetch them
        // again through staticItem() and moveableItem().
        if (hall) hall->removeFromParentAndCleanup(true);
        hall = VipLoungeCollectionZoneLayer::create();
        EXPECT_NE(hall, nullptr);
        // ASSERT macros need a function that returns void, so a failure is handed back as null and
        // each test stops on it with its own ASSERT_NE.
        if (!hall) return nullptr;
        scene->addChild(hall);
        drawer = hall->getDrawer();
        EXPECT_NE(drawer, nullptr);
        advanceSeconds(1.0);
        return hall;
    }

    // Waits for the move to end, since a toggle during the move is ignored. A test that wants to
    // look at the moving drawer taps the button itself.
    void toggle() {
        tapItem(drawer->getToggleButton());
        advanceSeconds(1.0);
    }

    // The picture in the drawer; moveableItem() gives the sprite of the same index that is dragged
    // and stands in the hall. Both read the current drawer, and at() throws on an index out of
    // range.
    qx::Sprite* staticItem(int index) const { return drawer->getStaticItems().at(static_cast<size_t>(index)); }
    qx::Sprite* moveableItem(int index) const { return drawer->getMoveableItems().at(static_cast<size_t>(index)); }
    // A node's position is in its parent's space, so the parent converts it. For a picture in the
    // drawer the point depends on the page shown: turn to the item's page before asking for it.
    static qx::Vec2 onScreen(qx::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

    // A drag from one point to another in one move, then the lift.
    void drag(const qx::Vec2& from, const qx::Vec2& to, bool lift = true) {
        // A frame runs after each touch event so that its effect can be checked. With lift false
        // the touch stays down for checks in the middle of a drag, and the test has to end it
        // itself.
        touchBegan(from);
        advance();
        touchMoved(to);
        advance();
        if (lift) {
            touchEnded(to);
            advance();
        }
    }

    qx::Scene* scene = nullptr;
    VipLoungeCollectionZoneLayer* hall = nullptr;
    Drawer* drawer = nullptr;
};

}  // namespace

TEST_F(VipCollectionItemSliderLayerTest, ThirtyItemsMakeSixPagesWithArrowsHiddenAtTheEnds) {
    holdAll();
    ASSERT_NE(openHall(), nullptr);
    EXPECT_FALSE(drawer->isSliderOpen()) << "nothing new: the drawer stays closed";
    // Five items make a page, so an item's page is index / 5 + 1: index 6 is on page 2, 17 on page
    // 4 and 22 on page 5.
    EXPECT_EQ(drawer->getPageCount(), 6);
    ASSERT_NE(drawer->getCountLabel(), nullptr);
    EXPECT_EQ(drawer->getCountLabel()->getString(), "30/");
    EXPECT_GE(postCount(Drawer::kRefreshCountEvent), 1u);
    toggle();
    ASSERT_TRUE(drawer->isSliderOpen());
    // The order of the rows matters: 7 and 0 come after 6 and are refused, so both expect the
    // arrows of page 6.
    const struct {
        int page;
        bool left, right;
    } cases[] = {{1, false, true}, {2, true, true},  {5, true, true},
                 {6, true, false}, {7, true, false}, {0, true, false}};
    int expected = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        drawer->onGoToPage(c.page);
        advanceSeconds(0.1);
        if (c.page >= 1 && c.page <= 6) expected = c.page;  // a page outside the six is not taken
        EXPECT_EQ(drawer->getCurrentPage(), expected);
        EXPECT_EQ(drawer->getLeftArrow()->isVisible(), c.left);
        EXPECT_EQ(drawer->getRightArrow()->isVisible(), c.right);
        // A page is 1664 wide and the strip moves left by the pages before the current one: page 1
        // is at 0, page 3 at -3328, page 6 at -8320.
        EXPECT_FLOAT_EQ(drawer->getItemStrip()->getPositionX(), -(expected - 1) * 1664.f);
    }
    // The arrows page one at a time, at half a second a page.
    tapItem(drawer->getLeftArrow());
    // The page number changes with the tap, before the strip has finished its move; the strip's
    // position is checked only after the wait.
    EXPECT_EQ(drawer->getCurrentPage(), 5);
    advanceSeconds(0.6);
    EXPECT_FLOAT_EQ(drawer->getItemStrip()->getPositionX(), -4 * 1664.f);
}

TEST_F(VipCollectionItemSliderLayerTest, NewItemsOnPagesTwoAndFourOpenPageTwoAndKeepPageFourNew) {
    holdAll({6, 17});  // VipItem07 on page 2, VipItem18 on page 4
    ASSERT_NE(openHall(), nullptr);
    EXPECT_TRUE(drawer->isSliderOpen());
    // Of the pages with new items the lowest one opens. Showing it clears the new flags of that
    // page alone, so item 17 stays new for the next build.
    EXPECT_EQ(drawer->getCurrentPage(), 2);
    EXPECT_FALSE(Store::getVipCollectionItemIsNewState(itemTag(6)));
    EXPECT_TRUE(Store::getVipCollectionItemIsNewState(itemTag(17)));
    EXPECT_NE(staticItem(6)->getChildByTag(Drawer::kNewRibbonTag), nullptr) << "the ribbon stays until the next build";

    // The next build: page 2's ribbon is gone, page 4's is still there and that page opens now.
    ASSERT_NE(openHall(), nullptr);
    EXPECT_EQ(staticItem(6)->getChildByTag(Drawer::kNewRibbonTag), nullptr);
    EXPECT_NE(staticItem(17)->getChildByTag(Drawer::kNewRibbonTag), nullptr);
    // Item 6 was marked seen by the first build, which leaves item 17 as the only new one.
    EXPECT_EQ(drawer->getCurrentPage(), 4);
    EXPECT_FALSE(Store::getVipCollectionItemIsNewState(itemTag(17)));
}

TEST_F(VipCollectionItemSliderLayerTest, PagingRightMarksEveryPagePassedSeen) {
    holdAll({22});  // page 5
    // The flag is off while the hall is built, otherwise the drawer would open by itself on page 5
    // and mark the item seen before any paging. It is set again once the hall stands.
    Store::saveVipCollectionItemNewState(itemTag(22), false);
    ASSERT_NE(openHall(), nullptr);
    Store::saveVipCollectionItemNewState(itemTag(22), true);
    drawer->refreshItems();  // as after a purchase: the ribbon is built again
    // Building the ribbons again does not count as seeing the item.
    EXPECT_TRUE(Store::getVipCollectionItemIsNewState(itemTag(22)));
    toggle();
    // Four steps lead from page 1 to page 5.
    for (int step = 0; step < 4; ++step) tapItem(drawer->getRightArrow());
    EXPECT_EQ(drawer->getCurrentPage(), 5);
    EXPECT_FALSE(Store::getVipCollectionItemIsNewState(itemTag(22)));
}

TEST_F(VipCollectionItemSliderLayerTest, ThePageShownOnClosingIsTheOneThatOpens) {
    holdAll();
    ASSERT_NE(openHall(), nullptr);
    toggle();
    drawer->onGoToPage(3);
    advanceSeconds(0.1);
    toggle();
    EXPECT_FALSE(drawer->isSliderOpen());
    // The page to come back to is kept apart from getCurrentPage(), which reads 1 while the drawer
    // is closed; the next opening brings page 3 back.
    EXPECT_EQ(drawer->getCurrentPage(), 1) << "while closed the strip rests on page 1";
    EXPECT_FLOAT_EQ(drawer->getItemStrip()->getPositionX(), 0.f);
    toggle();
    EXPECT_TRUE(drawer->isSliderOpen());
    EXPECT_EQ(drawer->getCurrentPage(), 3);
}

TEST_F(VipCollectionItemSliderLayerTest, ASecondToggleDuringAMoveIsIgnored) {
    holdAll();
    ASSERT_NE(openHall(), nullptr);
    // Not toggle(), which would wait until the move is over.
    tapItem(drawer->getToggleButton());
    EXPECT_TRUE(drawer->isAnimating());
    // Both ways into the toggle are tried during the move, and the drawer still ends open as the
    // first tap asked.
    drawer->onToggleActive();
    drawer->toggleActive();
    advanceSeconds(1.0);
    EXPECT_TRUE(drawer->isSliderOpen());
    EXPECT_FALSE(drawer->isAnimating());
    EXPECT_GT(drawer->getPositionY(), 100.f);
}

TEST_F(VipCollectionItemSliderLayerTest, AnItemDroppedInTheHallStaysThereAcrossBuilds) {
    // Item 2 is new and on page 1, so the drawer opens by itself with the item in view.
    holdAll({2});
    ASSERT_NE(openHall(), nullptr);
    ASSERT_TRUE(drawer->isSliderOpen());
    // Picked from the drawer, the item shows at its home place and follows the finger from there.
    const qx::Vec2 grab = onScreen(staticItem(2));
    touchBegan(grab);
    advance();
    ASSERT_EQ(drawer->getSelectedItem(), moveableItem(2));
    EXPECT_EQ(moveableItem(2)->getParent(), hall->getRaisedNode()) << "raised above the drawer while dragged";
    // Read after the touch began, because the item then shows at its home place and not under the
    // finger.
    const qx::Vec2 start = onScreen(moveableItem(2));
    const qx::Vec2 drop(900.f, 420.f);
    // The item keeps its distance to the finger, standing at start + (finger - grab). Moving the
    // finger by drop - start therefore puts the item exactly on drop.
    touchMoved(grab + (drop - start));
    advanceSeconds(1.0);
    EXPECT_FALSE(drawer->isSliderOpen()) << "dragged off the drawer, the drawer closes";
    touchEnded(grab + (drop - start));
    advance();
    EXPECT_EQ(moveableItem(2)->getParent(), hall->getItemNode());
    EXPECT_FLOAT_EQ(moveableItem(2)->getRotation(), 0.f);
    ASSERT_TRUE(Store::getVipCollectionItemSavedState(itemTag(2)));
    EXPECT_NEAR(Store::getPositionOfItem(itemTag(2)).x, drop.x, 0.5f);
    EXPECT_NEAR(Store::getPositionOfItem(itemTag(2)).y, drop.y, 0.5f);

    // The second hall knows the item's place only from the store, so this checks what was saved
    // and not what the sprite still held.
    ASSERT_NE(openHall(), nullptr);
    EXPECT_TRUE(moveableItem(2)->isVisible());
    EXPECT_NEAR(moveableItem(2)->getPositionX(), drop.x, 0.5f);
    EXPECT_EQ(staticItem(2)->getOpacity(), 0) << "the drawer's picture has the placed look";
    EXPECT_NE(staticItem(2)->getChildByTag(Drawer::kPlacedBadgeTag), nullptr);
    EXPECT_EQ(staticItem(2)->getChildByTag(Drawer::kNewRibbonTag), nullptr);
    // A placed item cannot be taken from the drawer a second time, so it stands in the hall once
    // at most.
    EXPECT_FALSE(drawer->isDraggable(staticItem(2)));
}

TEST_F(VipCollectionItemSliderLayerTest, ADropOnAHallButtonReturnsTheItemAndErasesItsPlace) {
    holdAll();
    Store::saveItem(itemTag(4), qx::Vec2(900.f, 400.f));
    ASSERT_NE(openHall(), nullptr);
    qx::MenuItem* back = hall->getBackButton();
    const qx::Vec2 button = onScreen(back);
    // The touch stays down so that the tint can be checked on the button, off it and, by the
    // release, on it again.
    drag(qx::Vec2(900.f, 400.f), button, false);
    ASSERT_EQ(drawer->getSelectedItem(), moveableItem(4));
    EXPECT_EQ(moveableItem(4)->getColor(), qx::Color3B(255, 0, 0)) << "over a hall button the item turns red";
    touchMoved(qx::Vec2(900.f, 400.f));
    advance();
    // The tint follows the item's present spot: leaving the button takes the red away, and the
    // drop is still open until the finger lifts.
    EXPECT_EQ(moveableItem(4)->getColor(), qx::Color3B(255, 255, 255));
    touchMoved(button);
    advance();
    touchEnded(button);
    advance();
    // The store and the drawer's picture change with the drop itself, while the sprite needs a
    // moment to travel home. It is hidden and back in place only after the wait below.
    EXPECT_FALSE(Store::getVipCollectionItemSavedState(itemTag(4)));
    EXPECT_TRUE(drawer->isDraggable(staticItem(4)));
    EXPECT_EQ(staticItem(4)->getOpacity(), 255);
    EXPECT_EQ(staticItem(4)->getChildByTag(Drawer::kPlacedBadgeTag), nullptr);
    EXPECT_NE(hall->getParent(), nullptr) << "the drop does not press the button";
    advanceSeconds(0.3);
    EXPECT_FALSE(moveableItem(4)->isVisible());
    EXPECT_EQ(moveableItem(4)->getPosition(), drawer->homePosition(4));
}

TEST_F(VipCollectionItemSliderLayerTest, AnItemDraggedOntoTheDrawerOpensItAndDroppedThereClosesIt) {
    holdAll();
    Store::saveItem(itemTag(9), qx::Vec2(800.f, 400.f));
    ASSERT_NE(openHall(), nullptr);
    ASSERT_FALSE(drawer->isSliderOpen());
    // The finger goes down to y 30, where the closed drawer lies, and stays down while the drawer
    // opens beneath the item.
    drag(qx::Vec2(800.f, 400.f), qx::Vec2(800.f, 30.f), false);
    advanceSeconds(1.0);
    EXPECT_TRUE(drawer->isSliderOpen());
    touchEnded(qx::Vec2(800.f, 30.f));
    advanceSeconds(1.0);
    EXPECT_FALSE(drawer->isSliderOpen());
    // A drop on the drawer gives the item back, so its saved place is erased.
    EXPECT_FALSE(Store::getVipCollectionItemSavedState(itemTag(9)));
}

// Items standing in the hall are found where the hall shows them, whether the drawer is open or not and
// whichever page it shows (shifting the touch by the drawer's page lost them, or picked another).
TEST_F(VipCollectionItemSliderLayerTest, PlacedItemsArePickedWhereverTheDrawerIs) {
    holdAll();
    const qx::Vec2 place(820.f, 420.f);
    Store::saveItem(itemTag(12), place);
    // A decoy for page 3: it stands at x 820 + 3328 = 4148, which is where a touch at 820 would
    // land if the strip's shift of two pages were added to it.
    Store::saveItem(itemTag(0), place + qx::Vec2(1664.f * 2.f, 0.f));  // off the window, two pages to the right
    const struct {
        const char* name;
        bool open;
        int page;
    } cases[] = {
        {"closed", false, 1}, {"open on page 1", true, 1}, {"open on page 3", true, 3}, {"open on page 6", true, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(openHall(), nullptr);
        if (c.open) toggle();
        drawer->onGoToPage(c.page);
        advanceSeconds(0.1);
        // A touch without a move, so the item is let go where it stood and the next round finds it
        // at the same place.
        touchBegan(place);
        advance();
        EXPECT_EQ(drawer->getSelectedItem(), moveableItem(12));
        touchEnded(place);
        advance();
    }
}

TEST_F(VipCollectionItemSliderLayerTest, ADraggedItemStaysInTheWindow) {
    holdAll();
    Store::saveItem(itemTag(3), qx::Vec2(800.f, 300.f));
    ASSERT_NE(openHall(), nullptr);
    // Taken from the built sprite, so the expected limits follow the size of its picture.
    const qx::Size box = moveableItem(3)->getBoundingBox().size;
    // The first value is an offset added to the start, far past the window's edges. Sideways the
    // whole item stays inside: one 100 wide would stop at x 50 and x 1564. Upwards it stops half
    // its height below 640, but downwards its position may reach y 0, so the lower limit has no
    // half height in it.
    const struct {
        qx::Vec2 to;
        qx::Vec2 expected;
    } cases[] = {
        {{5000.f, 5000.f}, {1664.f - box.width / 2.f, 640.f - box.height / 2.f}},
        {{-5000.f, -5000.f}, {box.width / 2.f, 0.f}},
    };
    for (const auto& c : cases) {
        // Stored anew for each round, since the release that ends a round is a drop too and may
        // save another place.
        Store::saveItem(itemTag(3), qx::Vec2(800.f, 300.f));
        ASSERT_NE(openHall(), nullptr);
        drag(qx::Vec2(800.f, 300.f), qx::Vec2(800.f, 300.f) + c.to, false);
        EXPECT_NEAR(moveableItem(3)->getPositionX(), c.expected.x, 3.f);
        EXPECT_NEAR(moveableItem(3)->getPositionY(), c.expected.y, 3.f);
        touchEnded(qx::Vec2(800.f, 300.f));
        advance();
    }
}

TEST_F(VipCollectionItemSliderLayerTest, ALockedItemOffersItselfForGemsAndATouchOnNothingSelectsNothing) {
    holdAll({}, 20);  // pages 5 and 6 hold locked items
    ASSERT_NE(openHall(), nullptr);
    EXPECT_EQ(drawer->getCountLabel()->getString(), "20/");
    toggle();
    drawer->onGoToPage(5);
    advanceSeconds(0.1);
    // Item 21 is the second on page 5, and its point is on the window only because that page was
    // opened first.
    tap(onScreen(staticItem(21)));
    EXPECT_EQ(hall->getOfferedItemTag(), itemTag(21));
    EXPECT_EQ(drawer->getSelectedItem(), nullptr) << "a locked item is not dragged";
    // The offer holds the drawer until it is closed.
    ASSERT_NE(hall->getGemLockPopup(), nullptr);
    tapItem(dynamic_cast<qx::MenuItem*>(
        Tools::getChildByTagRecursive(VipLoungeCollectionZoneLayer::kGemLockCloseTag, hall->getGemLockPopup())));
    EXPECT_EQ(hall->getGemLockPopup(), nullptr);

    // A point in the hall with neither an item nor the drawer under it. The drawer closes after
    // this touch, though nothing was picked.
    touchBegan(qx::Vec2(1000.f, 500.f));
    advance();
    EXPECT_EQ(drawer->getSelectedItem(), nullptr);
    touchEnded(qx::Vec2(1000.f, 500.f));
    advanceSeconds(1.0);
    EXPECT_FALSE(drawer->isSliderOpen()) << "a touch off the open drawer closes it";
}

namespace {

// The callback is a target with a member selector, so the catcher has to be a Ref and onDrop has
// to take one Ref pointer, here the dropped sprite.
struct DropCatcher : qx::Ref {
    void onDrop(qx::Ref* item) {
        ++drops;
        last = item;
    }
    int drops = 0;
    qx::Ref* last = nullptr;
};

}  // namespace

TEST_F(VipCollectionItemSliderLayerTest, ARegisteredDropCallbackTakesTheNextDropInsteadOfTheStoreOnce) {
    holdAll();
    Store::saveItem(itemTag(7), qx::Vec2(800.f, 300.f));
    ASSERT_NE(openHall(), nullptr);
    DropCatcher catcher;
    drawer->registerDropCallback(&catcher, callfuncO_selector(DropCatcher::onDrop));
    // The sprite stays at (900, 350) although the store still says 800, which is why the next drag
    // starts from the new point.
    drag(qx::Vec2(800.f, 300.f), qx::Vec2(900.f, 350.f));
    EXPECT_EQ(catcher.drops, 1);
    EXPECT_EQ(catcher.last, moveableItem(7));
    EXPECT_NEAR(Store::getPositionOfItem(itemTag(7)).x, 800.f, 0.5f) << "the handed drop is not stored";
    // The first drop used the callback up, so this one goes to the store again and saves x 1000.
    drag(qx::Vec2(900.f, 350.f), qx::Vec2(1000.f, 350.f));
    EXPECT_EQ(catcher.drops, 1) << "once";
    EXPECT_NEAR(Store::getPositionOfItem(itemTag(7)).x, 1000.f, 0.5f);
}
