// The collections' popups: the VIP collection hall over the lounge, the collection zone's dragon eggs, the
// super cards' help pages.

#include <gtest/gtest.h>

#include <string>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "collections/CollectionZone.h"
#include "collections/SuperCardsInfoLayer.h"
#include "collections/VipLoungeCollectionZoneLayer.h"
#include "data/AppSettings.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"
#include "vip/LoungeFixture.h"
#include "vip/VipLounge.h"

namespace {

// Presses the buttons of three collection popups and then reads the node tree, the log and the
// events they post. Buttons are found by tag through itemOf and pressed with tapItem, or their
// handlers are called directly where a press must arrive regardless of the button's state. Popups
// remove themselves on closing, so a test that reads one afterwards retains it first and releases
// it at the end. CloseCounter is the target that counts the closing calls.
class CloseCounter : public qx::Ref {
public:
    // Takes a Ref so that it can be cast to SEL_CallFuncO; the argument itself is not used.
    void onClosedWith(qx::Ref*) { ++closes; }
    int closes = 0;
};

class CollectionPopupsTest : public viptest::LoungeFixture {
protected:
    // Searches the whole subtree, and gives null when the node found is not a menu item.
    qx::MenuItem* itemOf(qx::Node* popup, int tag) {
        return dynamic_cast<qx::MenuItem*>(Tools::getChildByTagRecursive(tag, popup));
    }
};

// The lounge's collection button opens the hall; its back button calls the lounge back, goes and says so.
TEST_F(CollectionPopupsTest, TheHallOpensFromTheLoungeAndItsBackButtonReturns) {
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    // The info screen checked further down belongs to a first visit, so the flag has to be unset
    // here; opening the hall sets it.
    ASSERT_FALSE(AppSettings::getDidEnterVIPCollectionHall());
    tapItem(itemOf(lounge, VipLounge::kCollectionTag));
    VipLoungeCollectionZoneLayer* hall = nullptr;
    for (qx::Node* child : lounge->getChildren()) {
        if (auto* found = dynamic_cast<VipLoungeCollectionZoneLayer*>(child)) hall = found;
    }
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->getZOrder(), VipLounge::kPopupZOrder);
    EXPECT_TRUE(AppSettings::getDidEnterVIPCollectionHall());
    EXPECT_FALSE(lounge->isBusy());
    EXPECT_EQ(hall->getItemNode()->getZOrder(), VipLoungeCollectionZoneLayer::kItemNodeZOrder);
    EXPECT_EQ(hall->getRaisedNode()->getZOrder(), VipLoungeCollectionZoneLayer::kRaisedNodeZOrder);

    // The first visit opens the info screen, which holds the back button until its OK closes it.
    ASSERT_NE(hall->getInfoScreen(), nullptr);
    EXPECT_FALSE(hall->getBackButton()->isEnabled());
    tapItem(itemOf(hall, VipLoungeCollectionZoneLayer::kInfoOkTag));
    // The info screen is checked only after this time has passed, and the back button is tapped
    // after that.
    advanceSeconds(0.2);
    EXPECT_EQ(hall->getInfoScreen(), nullptr);
    tapItem(hall->getBackButton());
    EXPECT_EQ(postCount(VipLoungeCollectionZoneLayer::kExitedEvent), 1u);
    // Looks for the type instead of using the hall pointer, which may no longer be valid once the
    // hall has left its parent.
    for (qx::Node* child : lounge->getChildren()) {
        EXPECT_EQ(dynamic_cast<VipLoungeCollectionZoneLayer*>(child), nullptr) << "the hall is gone";
    }
}

TEST_F(CollectionPopupsTest, TheHallsListenerIsCalledOnceAsItCloses) {
    qx::Scene* scene = runScene();
    // Lives on the stack for the whole test, so it is still there for each call the hall makes.
    CloseCounter listener;
    VipLoungeCollectionZoneLayer* hall = VipLoungeCollectionZoneLayer::create();
    ASSERT_NE(hall, nullptr);
    hall->registerListenerOnLobby(&listener, static_cast<qx::SEL_CallFuncO>(&CloseCounter::onClosedWith));
    scene->addChild(hall);
    advance();
    // The first onBack takes the hall out of the scene; without this reference the second could
    // run on a destroyed object.
    hall->retain();
    hall->onBack(nullptr);
    hall->onBack(nullptr);  // a second press as it goes
    // Two presses, but one listener call and one exit event.
    EXPECT_EQ(listener.closes, 1);
    EXPECT_EQ(hall->getParent(), nullptr);
    EXPECT_EQ(postCount(VipLoungeCollectionZoneLayer::kExitedEvent), 1u);
    hall->release();
}

TEST_F(CollectionPopupsTest, TheDragonEggsStayClosedBeforeTheVolcanoChapter) {
    // Makes this a later visit, so no first-visit help lies over the pedestals when one is tapped.
    AppSettings::setHasEnteredToCollectionZone(true);
    qx::Scene* scene = runScene();
    auto* zone = new CollectionZone();
    ASSERT_TRUE(zone->init());
    zone->autorelease();
    scene->addChild(zone);
    advance();
    // The pedestal kinds double as indexes into the row.
    tapItem(zone->getPedestals()[CollectionZone::kDragonEggs]);
    EXPECT_TRUE(logged("Reach the volcano chapter in the Vellora Trail to unlock this collection"));
    EXPECT_FALSE(logged(" opened Dragon Eggs collection in Collection Zone"));
    zone->retain();
    tapItem(zone->getBackButton());
    EXPECT_EQ(zone->getParent(), nullptr);
    zone->release();
}

// Two pages, never below the first nor past the second, each with its picture, its one arrow and its marked
// indicator; the close button posts with the popup and removes it.
TEST_F(CollectionPopupsTest, TheSuperCardsHelpTurnsItsTwoPagesAndCloses) {
    // The help's pictures are read from this feature's folder, so they are installed before the
    // layer is created.
    viptest::installPackage("Images/Big/Feature/Super_cards",
                            Tools::getAssetsPathByFeature(SuperCardsInfoLayer::kFeature));
    qx::Scene* scene = runScene();
    SuperCardsInfoLayer* help = SuperCardsInfoLayer::create();
    ASSERT_NE(help, nullptr);
    scene->addChild(help);
    advance();
    ASSERT_EQ(help->getIndicators().size(), 2u);
    ASSERT_NE(help->getMarker(), nullptr);
    const std::string firstPicture = help->getPagePicture()->getTexture()->getName();
    EXPECT_NE(firstPicture.find("super_cards_Info_01-popup-bg"), std::string::npos) << firstPicture;
    // Tag 0 presses nothing and checks the page as opened. Left on page 1 and the second right on
    // page 2 must change nothing, and the last left goes back to 1.
    const struct {
        int tag;
        int page;
    } presses[] = {{0, 1},
                   {SuperCardsInfoLayer::kLeftTag, 1},
                   {SuperCardsInfoLayer::kRightTag, 2},
                   {SuperCardsInfoLayer::kRightTag, 2},
                   {SuperCardsInfoLayer::kLeftTag, 1}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.page);
        // Called directly because the arrow for a page that does not exist is hidden, and these
        // presses must still reach the handler.
        if (press.tag == SuperCardsInfoLayer::kLeftTag) help->onLeft(nullptr);
        if (press.tag == SuperCardsInfoLayer::kRightTag) help->onRight(nullptr);
        EXPECT_EQ(help->getPage(), press.page);
        const std::string picture = help->getPagePicture()->getTexture()->getName();
        EXPECT_NE(picture.find(press.page == 1 ? "_Info_01-" : "_Info_02-"), std::string::npos) << picture;
        EXPECT_EQ(help->getPagePicture()->getZOrder(), -1);
        EXPECT_EQ(itemOf(help, SuperCardsInfoLayer::kLeftTag)->isVisible(), press.page == 2);
        EXPECT_EQ(itemOf(help, SuperCardsInfoLayer::kRightTag)->isVisible(), press.page == 1);
        // Pages count from 1 and indicators from 0, so page 2 has the marker on indicator 1.
        EXPECT_EQ(help->getMarker()->getPosition(), help->getIndicators()[press.page - 1]->getPosition());
    }
    // An arrow takes taps a little beyond its picture: 1.3 times its width, 1.2 times its height.
    qx::MenuItem* right = itemOf(help, SuperCardsInfoLayer::kRightTag);
    const qx::Size picture = qx::Size(right->getContentSize().width / 1.3f, right->getContentSize().height / 1.2f);
    // An item's position is in its parent's space, so the parent does the conversion.
    const qx::Vec2 at = right->getParent()->convertToWorldSpace(right->getPosition());
    // For a picture 100 wide and 100 high the item is 130 by 120 and reaches 65 and 60 from its
    // centre. The tap lands 60 and 55 away: outside the picture, which ends at 50, yet inside the
    // item.
    tap(qx::Vec2(at.x + picture.width * 0.6f, at.y + picture.height * 0.55f));
    EXPECT_EQ(help->getPage(), 2) << "the arrow takes a tap beside its picture";
    qx::Ref* closedWith = nullptr;
    // Serves only as the key under which the observer is added and removed; the lambda does the
    // recording.
    CloseCounter observer;
    qx::NotificationCenter::getInstance()->addObserver(&observer, SuperCardsInfoLayer::kCloseEvent,
                                                       [&closedWith](qx::Ref* object) { closedWith = object; });
    help->retain();
    tapItem(itemOf(help, SuperCardsInfoLayer::kCloseTag));
    EXPECT_EQ(closedWith, help);
    EXPECT_EQ(help->getParent(), nullptr);
    help->release();
    // The lambda holds a reference to the local closedWith, so it must not stay registered after
    // the test returns.
    qx::NotificationCenter::getInstance()->removeObserver(&observer, SuperCardsInfoLayer::kCloseEvent);
}

}  // namespace
