// The VIP collection hall: its first-visit info screen, the info button against the drawer, the buy-with-gems
// popup at enough and too few gems, the sale of the last item, refused sales that cost nothing, the top bar's
// slides, the hall no longer answered once gone, and the stores opened over the offer.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/ShellGlobals.h"
#include "collections/VipCollectionItemSliderLayer.h"
#include "collections/VipCollectionTools.h"
#include "collections/VipLoungeCollectionZoneLayer.h"
#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "sprites/Sprite.h"
#include "stage/VipCollectionRatesService.h"
#include "store/CoinStoreLayer.h"
#include "support/StoreProbe.h"
#include "tools/CShadowLayer.h"
#include "tools/Tools.h"
#include "vip/LoungeFixture.h"

namespace {

using Hall = VipLoungeCollectionZoneLayer;
using Store = VipCollectionTools;

constexpr const char* kSaleLog = "eventTag: VIP_COLLECTION_UNLOCKED_ITEM_WITH_GEMS";
constexpr const char* kGemStoreLog = "eventTag: GEM_STORE_OPEN";

std::string itemTag(int index) {
    return VipCollectionRatesService::itemName(index);
}

class VipCollectionHallTest : public viptest::LoungeFixture {
protected:
    void SetUp() override {
        viptest::LoungeFixture::SetUp();
        scene = runScene();
    }

    // The first `held` items held and seen.
    static void hold(int held) {
        for (int index = 0; index < held; ++index) {
            Store::addVipCollectionItem(itemTag(index));
            Store::saveVipCollectionItemNewState(itemTag(index), false);
        }
    }

    Hall* openHall(bool firstVisit = false) {
        AppSettings::setDidEnterVIPCollectionHall(!firstVisit);
        hall = Hall::create();
        EXPECT_NE(hall, nullptr);
        if (!hall) return nullptr;
        scene->addChild(hall, Hall::kPopupZOrder);
        advanceSeconds(1.0);
        return hall;
    }

    qx::MenuItem* item(qx::Node* root, int tag) {
        return dynamic_cast<qx::MenuItem*>(Tools::getChildByTagRecursive(tag, root));
    }

    // The drawer opened on the page of a locked item, and its buy button tapped.
    void offer(int index) {
        VipCollectionItemSliderLayer* drawer = hall->getDrawer();
        if (!drawer->isSliderOpen()) {
            tapItem(drawer->getToggleButton());
            advanceSeconds(1.0);
        }
        drawer->onGoToPage(index / VipCollectionItemSliderLayer::kItemsPerPage + 1);
        advanceSeconds(0.1);
        qx::Sprite* picture = drawer->getStaticItems().at(static_cast<size_t>(index));
        tap(picture->getParent()->convertToWorldSpace(picture->getPosition()));
    }

    float topBarY() const { return hall->getTopBar()->getPositionY(); }
    float topBarShownY() const { return 640.f - hall->getTopBar()->getContentSize().height; }

    qx::Scene* scene = nullptr;
    Hall* hall = nullptr;
};

}  // namespace

TEST_F(VipCollectionHallTest, TheFirstVisitOpensTheInfoScreenWhichADoubleOkClosesOnce) {
    ASSERT_NE(openHall(true), nullptr);
    EXPECT_TRUE(AppSettings::getDidEnterVIPCollectionHall());
    ASSERT_NE(hall->getInfoScreen(), nullptr);
    for (qx::MenuItem* button : {hall->getBackButton(), hall->getInfoButton(), hall->getSnapshotButton()}) {
        EXPECT_FALSE(button->isEnabled());
    }
    qx::MenuItem* ok = item(hall->getInfoScreen(), Hall::kInfoOkTag);
    ASSERT_NE(ok, nullptr);
    hall->onPressedOkInfo(ok);
    hall->onPressedOkInfo(ok);
    advanceSeconds(0.3);
    EXPECT_EQ(hall->getInfoScreen(), nullptr);
    EXPECT_TRUE(hall->getBackButton()->isEnabled());
    EXPECT_TRUE(hall->getInfoButton()->isEnabled());

    // The info button opens it again; a later hall does not.
    tapItem(hall->getInfoButton());
    EXPECT_NE(hall->getInfoScreen(), nullptr);
    hall->removeFromParentAndCleanup(true);
    ASSERT_NE(openHall(), nullptr);
    EXPECT_EQ(hall->getInfoScreen(), nullptr);
}

TEST_F(VipCollectionHallTest, TheInfoButtonAnswersOnlyWhileTheDrawerIsClosed) {
    hold(30);
    ASSERT_NE(openHall(), nullptr);
    VipCollectionItemSliderLayer* drawer = hall->getDrawer();
    ASSERT_FALSE(drawer->isSliderOpen());
    EXPECT_TRUE(hall->getInfoButton()->isEnabled());
    tapItem(drawer->getToggleButton());
    advanceSeconds(1.0);
    ASSERT_TRUE(drawer->isSliderOpen());
    EXPECT_FALSE(hall->getInfoButton()->isEnabled());
    tapItem(drawer->getToggleButton());
    advanceSeconds(1.0);
    ASSERT_FALSE(drawer->isSliderOpen());
    EXPECT_TRUE(hall->getInfoButton()->isEnabled());
}

// "VipItem30" costs 100 gems: exactly 100 buy it and leave none; 99 open the gem store, take nothing and keep
// the offer up for another try.
TEST_F(VipCollectionHallTest, TheLastItemSellsAtOneHundredGemsAndNinetyNineOpenTheGemStore) {
    const struct {
        int64_t gems;
        bool sold;
    } cases[] = {{100, true}, {99, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gems);
        AppSettings::resetCollection(Store::kCollectionTag);
        AppSettings::setDoesNeedToShowVipCollectionCompletionCelebration(false);
        hold(28);  // VipItem29 and VipItem30 are still locked
        qxtest::putWallet(1000.0, c.gems, 0);
        const size_t sales = logCount(kSaleLog);
        const size_t stores = logCount(kGemStoreLog);
        ASSERT_NE(openHall(), nullptr);
        offer(29);
        ASSERT_TRUE(hall->isGemLockPopupOpen());
        EXPECT_EQ(hall->getOfferedItemTag(), itemTag(29));
        ASSERT_NE(hall->getGemLockPopup(), nullptr);
        EXPECT_FALSE(hall->getBackButton()->isEnabled()) << "the hall waits under the offer";
        qx::MenuItem* unlock = item(hall->getGemLockPopup(), Hall::kGemUnlockTag);
        ASSERT_NE(unlock, nullptr);
        qx::LabelBMFont* price = nullptr;
        for (qx::Node* child : unlock->getChildren()) {
            if (auto* label = dynamic_cast<qx::LabelBMFont*>(child)) price = label;
        }
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->getString(), "100");
        tapItem(unlock);
        advance();

        EXPECT_EQ(static_cast<int64_t>(g_rMyGems), c.sold ? 0 : 99);
        EXPECT_EQ(AppSettings::getGems(), c.sold ? 0 : 99);
        EXPECT_EQ(Store::getNumberOfCollectedVipCollectionItems(), c.sold ? 29 : 28);
        // The drawer is built again on the page shown: the item bought is there to drag.
        VipCollectionItemSliderLayer* drawer = hall->getDrawer();
        EXPECT_EQ(drawer->getCurrentPage(), 6);
        EXPECT_EQ(drawer->isDraggable(drawer->getStaticItems().at(29)), c.sold);
        EXPECT_EQ(hall->isGemLockPopupOpen(), !c.sold);
        EXPECT_EQ(hall->getGemLockPopup() != nullptr, !c.sold);
        EXPECT_EQ(logCount(kSaleLog) - sales, c.sold ? 1u : 0u);
        EXPECT_EQ(logCount(kGemStoreLog) - stores, c.sold ? 0u : 1u);
        EXPECT_FALSE(AppSettings::getDoesNeedToShowVipCollectionCompletionCelebration()) << "one item still missing";
        if (c.sold) {
            EXPECT_TRUE(hall->getBackButton()->isEnabled());
            EXPECT_EQ(hall->getOfferedItemTag(), "");
        } else {
            // Whether the store opened or could not (no catalogue here), the offer is there to press again.
            if (hall->isStoreOpen()) hall->removeStore(nullptr);
            EXPECT_FALSE(hall->isStoreOpen());
            EXPECT_FALSE(hall->getBackButton()->isEnabled());
            EXPECT_EQ(hall->getOfferedItemTag(), itemTag(29));
        }
        hall->removeFromParentAndCleanup(true);
        advance();
    }
}

TEST_F(VipCollectionHallTest, SellingTheLastMissingItemCallsForTheCelebration) {
    hold(29);
    qxtest::putWallet(1000.0, 500, 0);
    ASSERT_NE(openHall(), nullptr);
    ASSERT_FALSE(AppSettings::getDoesNeedToShowVipCollectionCompletionCelebration());
    offer(29);
    tapItem(item(hall->getGemLockPopup(), Hall::kGemUnlockTag));
    EXPECT_EQ(static_cast<int64_t>(g_rMyGems), 400);
    EXPECT_TRUE(Store::isVipCollectionCompleted());
    EXPECT_TRUE(AppSettings::getDoesNeedToShowVipCollectionCompletionCelebration());
    EXPECT_TRUE(hall->getBackButton()->isEnabled()) << "the hall's input is back under the celebration";
}

// The price is taken only for an item that was added: an item held already, a tag outside the catalogue or an
// unreadable list of held items costs nothing (taking the gems first lost them when the add was refused).
TEST_F(VipCollectionHallTest, ASaleThatAddsNothingTakesNoGems) {
    const struct {
        const char* name;
        std::string tag;
        bool breakList;
    } cases[] = {
        {"held already", itemTag(3), false},
        {"outside the catalogue", "VipItem31", false},
        {"no tag", "", false},
        {"held list unreadable", itemTag(20), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::resetCollection(Store::kCollectionTag);
        hold(10);
        qxtest::putWallet(1000.0, 300, 0);
        ASSERT_NE(openHall(), nullptr);
        if (c.breakList) {
            const std::string path = writablePath() + Store::kCollectionTag + ".json";
            const std::string broken = "{\"VIP_COLLECTION_TAG\":[\"VipItem01\",\"VipIt";
            std::ofstream(path, std::ios::binary) << broken;
            qx::KeyValueStore::getInstance()->setStringForKey(path, broken);
            ASSERT_TRUE(Store::isHeldListUnreadable());
        }
        hall->buyItemWithGems(c.tag);
        advance();
        EXPECT_EQ(static_cast<int64_t>(g_rMyGems), 300);
        EXPECT_FALSE(hall->isStoreOpen());
        EXPECT_FALSE(logged(kSaleLog));
        hall->removeFromParentAndCleanup(true);
        advance();
    }
}

// In while the offer is up; after a sale it stays 3 s, then slides out; an offer made again during a slide out
// brings it back in when that slide ends.
TEST_F(VipCollectionHallTest, TheTopBarSlidesInForTheOfferAndStaysThreeSecondsAfterASale) {
    hold(20);
    qxtest::putWallet(1000.0, 1000, 0);
    ASSERT_NE(openHall(), nullptr);
    ASSERT_NE(hall->getTopBar(), nullptr);
    EXPECT_FLOAT_EQ(topBarY(), 640.f) << "hidden just above the window";
    EXPECT_EQ(hall->getGemsLabel()->getString(), "1,000");

    offer(20);
    EXPECT_TRUE(hall->isTopBarMoving());
    advanceSeconds(1.4);
    EXPECT_FALSE(hall->isTopBarMoving());
    EXPECT_FLOAT_EQ(topBarY(), topBarShownY());

    tapItem(item(hall->getGemLockPopup(), Hall::kGemUnlockTag));
    advanceSeconds(2.9);
    EXPECT_FLOAT_EQ(topBarY(), topBarShownY()) << "still in view within the 3 s";
    advanceSeconds(1.15);
    const float hiddenY = 640.f + 0.1f * hall->getTopBar()->getContentSize().height;
    EXPECT_FLOAT_EQ(topBarY(), hiddenY) << "slid out";
    ASSERT_TRUE(hall->isTopBarMoving()) << "its slide is settling";
    // A new offer within the slide: taken when the slide ends, the bar comes back.
    offer(21);
    ASSERT_TRUE(hall->isGemLockPopupOpen());
    EXPECT_FLOAT_EQ(topBarY(), hiddenY);
    advanceSeconds(1.6);
    EXPECT_FLOAT_EQ(topBarY(), topBarShownY());
    EXPECT_EQ(Store::getGemsPriceForItem(itemTag(20)), 45);
    EXPECT_EQ(hall->getGemsLabel()->getString(), "955") << "the bar follows the wallet";
}

TEST_F(VipCollectionHallTest, TheHallIsNoLongerAnsweredOnceGone) {
    ASSERT_NE(openHall(), nullptr);
    EXPECT_EQ(Hall::Instance(), hall);
    EXPECT_EQ(Hall::Instance()->getSliderInstance(), hall->getDrawer());
    tapItem(hall->getBackButton());
    EXPECT_EQ(postCount(Hall::kExitedEvent), 1u);
    advance();  // the autorelease pool lets the hall go
    EXPECT_EQ(Hall::Instance(), nullptr);
}

namespace {

class VipCollectionHallStoresTest : public VipCollectionHallTest {
protected:
    void SetUp() override {
        VipCollectionHallTest::SetUp();
        qx::JniHelper::registerStandIn("com/kestrova/quorvex/utils/Tools", "isConnectedToInternet", "()Z",
                                       [this](const std::vector<qx::JniValue>&) { return qx::JniValue(online); });
        qxtest::StoreProbe::cataloguesLoaded();
        hold(20);
        qxtest::putWallet(1000.0, 10, 0);  // below every price from VipItem21 on
        ASSERT_NE(openHall(), nullptr);
        offer(20);
        ASSERT_NE(hall->getGemLockPopup(), nullptr);
        unlock = item(hall->getGemLockPopup(), Hall::kGemUnlockTag);
        ASSERT_NE(unlock, nullptr);
    }

    // The offer is still up, only its own buttons answering.
    void expectOfferWaiting() {
        EXPECT_FALSE(hall->isStoreOpen());
        EXPECT_EQ(hall->getStoreLayer(), nullptr);
        EXPECT_EQ(hall->getStoreDim(), nullptr);
        ASSERT_NE(hall->getGemLockPopup(), nullptr);
        EXPECT_TRUE(hall->isGemLockPopupOpen());
        EXPECT_FALSE(hall->getBackButton()->isEnabled());
        EXPECT_EQ(static_cast<int64_t>(g_rMyGems), 10);
        EXPECT_EQ(Store::getNumberOfCollectedVipCollectionItems(), 20);
    }

    bool online = true;
    qx::MenuItem* unlock = nullptr;
};

}  // namespace

// Short of gems the gem store opens over the offer; its coin tab and back keep one darkened background, and
// once it closes the offer is there to press again.
TEST_F(VipCollectionHallStoresTest, TheGemStoreOpensOverTheOfferAndLeavesItForAnotherTry) {
    using Page = qxtest::StoreProbe::Page;
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        tapItem(unlock);
        ASSERT_TRUE(hall->isStoreOpen());
        EXPECT_EQ(qxtest::StoreProbe::pageOf(hall->getStoreLayer()), Page::GEMS);
        CShadowLayer* dim = hall->getStoreDim();
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->getZOrder(), Hall::kStoreDimZOrder);
        EXPECT_EQ(hall->getStoreLayer()->getZOrder(), Hall::kStoreZOrder);
        EXPECT_TRUE(logged(R"(eventTag: GEM_STORE_OPEN]  [parameters: parameters={"location":"vip_collection_hall"})"));

        qxtest::StoreProbe::pressTab(hall->getStoreLayer());
        ASSERT_TRUE(hall->isStoreOpen());
        EXPECT_EQ(qxtest::StoreProbe::pageOf(hall->getStoreLayer()), Page::COINS);
        EXPECT_EQ(hall->getStoreDim(), dim) << "the switch keeps the background";
        qxtest::StoreProbe::pressExit(hall->getStoreLayer());
        expectOfferWaiting();
        EXPECT_TRUE(logged("VIP Collection hall removed coin store"));
    }
}

TEST_F(VipCollectionHallStoresTest, AStoreThatCannotOpenReportsAndReturnsToTheOffer) {
    online = false;
    tapItem(unlock);
    EXPECT_TRUE(logged(
        R"(eventTag: COIN_STORE_FAILED_TO_OPEN]  [parameters: parameters={"location":"vip_collection_hall","currency":"gems"})"));
    expectOfferWaiting();
    tapItem(item(hall->getGemLockPopup(), Hall::kGemLockCloseTag));
    EXPECT_EQ(hall->getGemLockPopup(), nullptr);
    EXPECT_TRUE(hall->getBackButton()->isEnabled());
}

// The hall plays its own music, looped, and stops it as it goes.
TEST_F(VipCollectionHallTest, TheHallPlaysItsMusicAndStopsItAsItGoes) {
    auto musicEvents = [this](qx::AudioEventKind kind, const std::string& part) {
        size_t count = 0;
        for (const qx::AudioEvent& e : audioRecord()) count += e.kind == kind && e.path.find(part) != std::string::npos;
        return count;
    };
    ASSERT_NE(openHall(), nullptr);
    EXPECT_EQ(musicEvents(qx::AudioEventKind::PLAY_MUSIC, "vip_collection_bg_music"), 1u);
    bool looped = false;
    for (const qx::AudioEvent& e : audioRecord()) {
        if (e.kind == qx::AudioEventKind::PLAY_MUSIC && e.path.find("vip_collection_bg_music") != std::string::npos)
            looped = e.loop;
    }
    EXPECT_TRUE(looped);
    const size_t stops = musicEvents(qx::AudioEventKind::STOP_MUSIC, "");
    tapItem(hall->getBackButton());
    EXPECT_GT(musicEvents(qx::AudioEventKind::STOP_MUSIC, ""), stops);
}
