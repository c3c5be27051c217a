// The VIP collection hall: its first-visit info screen, the info button against the drawer, the buy-with-gems
// popup at enough and too few gems, the sale of the last item, refused sales that cost nothing, the top bar's
// slides, the hall no longer answered once gone, the stores opened over the offer, the completion celebration
// (each button paying once, with its flags) and the snapshot popup (save once, share refused, close once).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "collections/VipCollectionItemSliderLayer.h"
#include "collections/VipCollectionTools.h"
#include "collections/VipLoungeCollectionZoneLayer.h"
#include "data/AppSettings.h"
#include "data/ShellGlobals.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "renderer/RenderTexture.h"
#include "renderer/TextureCache.h"
#include "social/ImageCapturer.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/VipCollectionRatesService.h"
#include "store/CoinStoreLayer.h"
#include "support/FileSizeLimit.h"
#include "support/ScreenPictures.h"
#include "support/StoreProbe.h"
#include "tools/CShadowLayer.h"
#include "tools/Tools.h"
#include "vip/LoungeFixture.h"
#include "vip/LoungePackage.h"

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

// The pictures the hall declares are those it opens with, whatever it shows: the first visit's info screen, items
// held new, placed or locked, the celebration when it is due. Its opener decodes them ahead, so a picture left
// out would be decoded on the game thread in the frame that shows the hall.
TEST_F(VipCollectionHallTest, TheHallDeclaresEveryPictureItOpensWith) {
    const struct {
        const char* what;
        bool firstVisit;
        int held;
        bool placeFirst;
        bool celebrate;
    } cases[] = {
        {"nothing held, first visit", true, 0, false, false},
        {"some held, one new, one placed", false, 4, true, false},
        {"all held, the celebration due", false, 30, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int index = 0; index < c.held; ++index) {
            Store::addVipCollectionItem(itemTag(index));
            Store::saveVipCollectionItemNewState(itemTag(index), index == 1);
        }
        if (c.placeFirst) Store::saveItem(itemTag(0), qx::Vec2(300.f, 300.f));
        Store::setDoesNeedToShowVipCollectionCompletionCelebration(c.celebrate);
        AppSettings::setDidEnterVIPCollectionHall(!c.firstVisit);
        const std::vector<std::string> declared = Hall::pictures();
        hall = Hall::create();
        ASSERT_NE(hall, nullptr);
        scene->addChild(hall, Hall::kPopupZOrder);
        EXPECT_EQ(hall->getInfoScreen() != nullptr, c.firstVisit);
        EXPECT_EQ(hall->isCelebrating(), c.celebrate);
        size_t shown = 0;
        EXPECT_EQ(qxtest::undeclaredPictures(hall, declared, &shown), std::vector<std::string>());
        EXPECT_GT(shown, 20u);
        hall->removeFromParentAndCleanup(true);
        advance();
    }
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
    // The celebration starts at once and keeps the hall still, the closed offer's popup notwithstanding.
    EXPECT_TRUE(hall->isCelebrating());
    EXPECT_NE(hall->getCelebrationPopup(), nullptr);
    EXPECT_FALSE(hall->getBackButton()->isEnabled());
}

// The offer holds the bought item's look decoded, and the celebration's pictures when the item is the last one
// missing: the unlock button's tap shows them without decoding a picture, even after a purge.
TEST_F(VipCollectionHallTest, ASaleShowsTheItemAndTheCelebrationDecodedAhead) {
    for (int held : {28, 29}) {
        SCOPED_TRACE(held);
        AppSettings::resetCollection(Store::kCollectionTag);
        AppSettings::setDoesNeedToShowVipCollectionCompletionCelebration(false);
        hold(held);
        qxtest::putWallet(1000.0, 500, 0);
        ASSERT_NE(openHall(), nullptr);
        offer(29);
        ASSERT_TRUE(hall->isGemLockPopupOpen());
        qx::TextureCache* cache = qx::TextureCache::getInstance();
        cache->waitForAsyncLoads();
        advance();
        cache->removeUnusedTextures();
        const uint64_t decodes = cache->decodesInPlace();
        tapItem(item(hall->getGemLockPopup(), Hall::kGemUnlockTag));
        EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
        EXPECT_EQ(Store::getNumberOfCollectedVipCollectionItems(), held + 1);
        EXPECT_EQ(hall->isCelebrating(), held == 29);
        hall->removeFromParentAndCleanup(true);
        advance();
    }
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
        advance();  // the store comes the frame after its pictures are decoded
        ASSERT_TRUE(hall->isStoreOpen());
        EXPECT_EQ(qxtest::StoreProbe::pageOf(hall->getStoreLayer()), Page::GEMS);
        CShadowLayer* dim = hall->getStoreDim();
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->getZOrder(), Hall::kStoreDimZOrder);
        EXPECT_EQ(hall->getStoreLayer()->getZOrder(), Hall::kStoreZOrder);
        EXPECT_TRUE(logged(R"(eventTag: GEM_STORE_OPEN]  [parameters: parameters={"location":"vip_collection_hall"})"));

        qxtest::StoreProbe::pressTab(hall->getStoreLayer());
        advance();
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

// ---- the completion celebration -----------------------------------------------------------------------------

namespace {

class VipCollectionCelebrationTest : public VipCollectionHallTest {
protected:
    // The whole set held and its celebration due, the hall open on it and its buttons up.
    Hall* openOnCelebration() {
        hold(30);
        AppSettings::setDoesNeedToShowVipCollectionCompletionCelebration(true);
        if (!openHall()) return nullptr;
        advanceSeconds(1.5);
        return hall;
    }
    bool celebrated() const { return AppSettings::getDidUserCelebrateVipCollectionCompletion(); }
    bool due() const { return AppSettings::getDoesNeedToShowVipCollectionCompletionCelebration(); }
};

}  // namespace

// Collect and close both pay the prize, once: the coins and the two flags are stored in one step, and a second
// press of either pays nothing. A stored prize stands; with none the rates' 100,000,000 do.
TEST_F(VipCollectionCelebrationTest, CollectAndCloseEachPayThePrizeOnce) {
    const struct {
        const char* name;
        int pressed;
        double storedPrize;
        int64_t prize;
        const char* label;
    } cases[] = {
        {"collect, default prize", Hall::kCelebrationCollectTag, 0.0, 100000000, "100,000,000"},
        {"close, default prize", Hall::kCelebrationCloseTag, 0.0, 100000000, "100,000,000"},
        {"collect, stored prize", Hall::kCelebrationCollectTag, 250000.0, 250000, "250,000"},
        {"close, stored prize", Hall::kCelebrationCloseTag, 250000.0, 250000, "250,000"},
        {"an unusable stored prize", Hall::kCelebrationCollectTag, 1e300, 100000000, "100,000,000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qxtest::putWallet(1000.0, 50, 0);
        AppSettings::setVipCollectionCompletedWinningCoinsAmount(c.storedPrize);
        AppSettings::setDidUserCelebrateVipCollectionCompletion(false);
        ASSERT_NE(openOnCelebration(), nullptr);
        ASSERT_TRUE(hall->isCelebrating());
        ModalLayer* popup = hall->getCelebrationPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getZOrder(), Hall::kCelebrationPopupZOrder);
        for (int tag : {Hall::kCelebrationStarsTag, Hall::kCelebrationLightsTag, Hall::kCelebrationParticleTag}) {
            EXPECT_NE(hall->getChildByTag(tag), nullptr) << tag;
        }
        EXPECT_EQ(hall->getPrizeLabel()->getString(), c.label);
        EXPECT_FALSE(hall->getBackButton()->isEnabled());
        EXPECT_FALSE(hall->getSnapshotButton()->isEnabled());

        qx::MenuItem* other = item(popup, c.pressed == Hall::kCelebrationCollectTag ? Hall::kCelebrationCloseTag
                                                                                    : Hall::kCelebrationCollectTag);
        tapItem(item(popup, c.pressed));
        EXPECT_DOUBLE_EQ(g_rMyBalance, 1000.0 + static_cast<double>(c.prize));
        qxtest::expectWalletStored();
        EXPECT_TRUE(celebrated());
        EXPECT_FALSE(due());
        EXPECT_TRUE(
            logged("eventTag: VIP_COLLECTION_USER_COMPLETED_VIP_COLLECTION]  [parameters: parameters={"
                   "\"winAmount\":\"" +
                   std::to_string(c.prize) + "\"}"));
        // The other button, pressed as the screen shrinks, pays nothing more.
        if (other) hall->removeVipCollectionCompletedCelebrationAndAddWonCoins(other);
        EXPECT_DOUBLE_EQ(g_rMyBalance, 1000.0 + static_cast<double>(c.prize));

        advanceSeconds(1.1);
        for (int tag : {Hall::kCelebrationStarsTag, Hall::kCelebrationLightsTag, Hall::kCelebrationParticleTag,
                        Hall::kCelebrationPopupTag}) {
            EXPECT_EQ(hall->getChildByTag(tag), nullptr) << tag;
        }
        EXPECT_FALSE(hall->isCelebrating());
        EXPECT_TRUE(hall->getBackButton()->isEnabled());
        hall->removeFromParentAndCleanup(true);
        advance();
    }
}

// A prize the store cannot take with its flags is not paid: the screen stays for another press, which pays.
TEST_F(VipCollectionCelebrationTest, APrizeThatCannotBeStoredIsNotPaidAndTheScreenWaits) {
    qxtest::putWallet(1000.0, 50, 0);
    ASSERT_NE(openOnCelebration(), nullptr);
    {
        qxtest::FileSizeLimit full(0);
        hall->removeVipCollectionCompletedCelebrationAndAddWonCoins();
    }
    EXPECT_DOUBLE_EQ(g_rMyBalance, 1000.0);
    qxtest::expectWalletStored();
    EXPECT_TRUE(due());
    EXPECT_FALSE(celebrated());
    EXPECT_TRUE(hall->isCelebrating());
    ASSERT_NE(hall->getCelebrationPopup(), nullptr);
    tapItem(item(hall->getCelebrationPopup(), Hall::kCelebrationCollectTag));
    EXPECT_DOUBLE_EQ(g_rMyBalance, 1000.0 + 100000000.0);
    EXPECT_TRUE(celebrated());
}

// A win screen that cannot be shown (its picture, or both its buttons', missing on the device) would hold the
// hall still for good: the prize is paid at once instead, and when even that cannot be stored the hall goes
// on with the celebration still due.
TEST_F(VipCollectionCelebrationTest, AWinScreenThatCannotShowPaysAtOnceOrStaysDue) {
    const struct {
        const char* name;
        std::vector<const char*> missing;
        bool storeFull;
    } cases[] = {
        {"no win screen", {"vip_collection_win_screen"}, false},
        {"no buttons", {"vip_collection_collect_button_static", "vip_collection_snapshot_x_button_static"}, false},
        {"no win screen, full store", {"vip_collection_win_screen"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        viptest::installLoungePackage();
        for (const char* name : c.missing) {
            const std::string path = Tools::imageNameByStageWithStage(name, Hall::kStage);
            std::filesystem::remove(path);
            std::filesystem::remove(path.substr(0, path.size() - 4) + "-hd.png");
        }
        qxtest::putWallet(1000.0, 50, 0);
        AppSettings::setDidUserCelebrateVipCollectionCompletion(false);
        hold(30);
        AppSettings::setDoesNeedToShowVipCollectionCompletionCelebration(true);
        {
            std::optional<qxtest::FileSizeLimit> full;
            if (c.storeFull) full.emplace(0);
            hall = Hall::create();
        }
        ASSERT_NE(hall, nullptr);
        scene->addChild(hall, Hall::kPopupZOrder);
        advanceSeconds(1.0);
        EXPECT_FALSE(hall->isCelebrating());
        EXPECT_EQ(hall->getCelebrationPopup(), nullptr);
        EXPECT_TRUE(hall->getBackButton()->isEnabled());
        EXPECT_DOUBLE_EQ(g_rMyBalance, c.storeFull ? 1000.0 : 1000.0 + 100000000.0);
        qxtest::expectWalletStored();
        EXPECT_EQ(celebrated(), !c.storeFull);
        EXPECT_EQ(due(), c.storeFull);
        hall->removeFromParentAndCleanup(true);
        advance();
    }
}

// Once paid it never runs again, even with its flag set again: the hall plays its music instead.
TEST_F(VipCollectionCelebrationTest, AHallOpenedAfterThePrizeShowsNoCelebration) {
    hold(30);
    AppSettings::setDidUserCelebrateVipCollectionCompletion(true);
    AppSettings::setDoesNeedToShowVipCollectionCompletionCelebration(true);
    const double before = g_rMyBalance;
    ASSERT_NE(openHall(), nullptr);
    EXPECT_FALSE(hall->isCelebrating());
    EXPECT_EQ(hall->getCelebrationPopup(), nullptr);
    EXPECT_TRUE(hall->getBackButton()->isEnabled());
    bool music = false;
    for (const qx::AudioEvent& e : audioRecord()) {
        music |= e.kind == qx::AudioEventKind::PLAY_MUSIC && e.path.find(Hall::kMusic) != std::string::npos;
    }
    EXPECT_TRUE(music);
    EXPECT_DOUBLE_EQ(g_rMyBalance, before);
}

// The collect button's shine: its 32 frames in the frame cache, running for ever over the button.
TEST_F(VipCollectionCelebrationTest, TheCollectButtonShinesAndBreathesOnceUp) {
    ASSERT_NE(openOnCelebration(), nullptr);
    qx::MenuItem* collect = hall->getCelebrationCollectButton();
    ASSERT_NE(collect, nullptr);
    EXPECT_FLOAT_EQ(hall->getCelebrationCloseButton()->getScale(), 1.f);
    size_t running = 0;
    for (qx::Node* child : collect->getChildren()) running += child->getNumberOfRunningActions();
    EXPECT_EQ(running, 1u) << "the shine runs over the button";
    EXPECT_NE(qx::SpriteFrameCache::getInstance()->findSpriteFrame("vip_collection_collect_button_shine_32"), nullptr);
    advanceSeconds(0.35);
    EXPECT_LT(collect->getScale(), 1.f) << "it breathes";
    EXPECT_GT(collect->getScale(), 0.95f);
}

// ---- the snapshot -------------------------------------------------------------------------------------------

namespace {

class VipCollectionSnapshotTest : public VipCollectionHallTest {
protected:
    void SetUp() override {
        VipCollectionHallTest::SetUp();
        qx::JniHelper::registerStandIn("com/kestrova/quorvex/utils/Tools", "isConnectedToInternet", "()Z",
                                       [this](const std::vector<qx::JniValue>&) { return qx::JniValue(online); });
        qx::JniHelper::registerStandIn(ImageCapturer::kImageSaverClass, ImageCapturer::kImageSaverMethod,
                                       ImageCapturer::kImageSaverSignature,
                                       [](const std::vector<qx::JniValue>&) { return qx::JniValue(); });
        ASSERT_NE(openHall(), nullptr);
    }

    // The snapshot button pressed, the flash over and the popup up.
    void snap() {
        tapItem(hall->getSnapshotButton());
        advanceSeconds(0.3);
        ASSERT_NE(hall->getScreenShotPopup(), nullptr);
    }

    std::vector<std::string> savedPaths() const {
        std::vector<std::string> paths;
        for (const qx::JniCall& call : jniCalls()) {
            if (call.className == ImageCapturer::kImageSaverClass &&
                call.methodName == ImageCapturer::kImageSaverMethod && !call.args.empty()) {
                paths.push_back(call.args[0].asString());
            }
        }
        return paths;
    }

    bool online = true;
};

}  // namespace

TEST_F(VipCollectionSnapshotTest, TheSnapshotShowsTheHallsPictureWithTheHallStill) {
    snap();
    EXPECT_NE(hall->getCapturedTexture(), nullptr);
    ASSERT_NE(hall->getCapturedSprite(), nullptr);
    EXPECT_EQ(hall->getCapturedSprite()->getParent(), hall->getScreenShotPopup());
    EXPECT_NEAR(hall->getCapturedSprite()->getScale(), 0.53f, 1e-4);
    EXPECT_EQ(hall->getScreenShotPopup()->getZOrder(), Hall::kPopupZOrder);
    // The hall's buttons are shown again over the picture, but answer nothing while it is up.
    EXPECT_TRUE(hall->getBackButton()->isVisible());
    EXPECT_TRUE(hall->getDrawer()->isVisible());
    EXPECT_FALSE(hall->getBackButton()->isEnabled());
    EXPECT_FALSE(hall->getSnapshotButton()->isEnabled());
}

// Save keeps the popup and saves once however often it is pressed; share after it still posts. Share offline
// or without the social network leaves the popup and its picture as they were.
// The hall holds the pictures of what it opens over itself later: the info screen, the buy-with-gems offer,
// the snapshot's popup and its saved look show without decoding a picture in their frames, even after a purge.
TEST_F(VipCollectionSnapshotTest, TheHallsLaterScreensShowWithTheirPicturesDecodedAhead) {
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    cache->waitForAsyncLoads();  // as the host does between frames
    advance();
    cache->removeUnusedTextures();
    const uint64_t before = cache->decodesInPlace();
    tapItem(hall->getInfoButton());
    ASSERT_NE(hall->getInfoScreen(), nullptr);
    tapItem(item(hall->getInfoScreen(), Hall::kInfoOkTag));
    advanceSeconds(0.5);
    ASSERT_EQ(hall->getInfoScreen(), nullptr);
    offer(29);
    ASSERT_TRUE(hall->isGemLockPopupOpen());
    hall->removeItemLockedPopup(nullptr);
    tapItem(hall->getDrawer()->getToggleButton());
    advanceSeconds(1.0);
    snap();
    tapItem(hall->getSnapshotSaveButton());
    EXPECT_TRUE(hall->isSnapshotSaved());
    EXPECT_EQ(cache->decodesInPlace() - before, 0u) << "the last: " << cache->lastDecodedInPlace();
}

TEST_F(VipCollectionSnapshotTest, SaveSavesOnceAndShareNeedsBothConnections) {
    snap();
    tapItem(hall->getSnapshotSaveButton());
    tapItem(hall->getSnapshotSaveButton());
    hall->onPressedSaveImageToDevice();
    EXPECT_EQ(savedPaths(), std::vector<std::string>{writablePath() + "ChristmasScreenshot.jpg"});
    EXPECT_TRUE(qx::FileUtils::getInstance()->isFileExist(writablePath() + "ChristmasScreenshot.jpg"));
    EXPECT_TRUE(hall->isSnapshotSaved());
    EXPECT_FALSE(hall->getSnapshotSaveButton()->isEnabled());
    ASSERT_NE(hall->getScreenShotPopup(), nullptr);

    const struct {
        const char* name;
        bool online;
        const char* message;
    } refusals[] = {
        {"offline", false, "Please connect to the internet to share on facebook"},
        {"no social network", true, "Please connect to facebook first in order to share your image."},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        online = r.online;
        tapItem(hall->getSnapshotShareButton());
        EXPECT_TRUE(logged(r.message));
        EXPECT_NE(hall->getScreenShotPopup(), nullptr);
        EXPECT_NE(hall->getCapturedTexture(), nullptr);
        EXPECT_FALSE(logged("eventTag: VIP_COLLECTION_SHARED_PHOTO"));
    }
}

// Close lets the picture go once, however often it is pressed, and gives the hall back.
TEST_F(VipCollectionSnapshotTest, CloseReleasesThePictureOnceAndGivesTheHallBack) {
    snap();
    qx::RenderTexture* texture = hall->getCapturedTexture();
    ASSERT_NE(texture, nullptr);
    texture->retain();
    const unsigned int held = texture->getReferenceCount();
    tapItem(hall->getSnapshotCloseButton());
    hall->onPressedCancelScreenShot();
    EXPECT_EQ(texture->getReferenceCount(), held - 1);
    EXPECT_EQ(hall->getCapturedTexture(), nullptr);
    EXPECT_TRUE(hall->isSnapshotClosing());
    EXPECT_FALSE(hall->getSnapshotSaveButton()->isEnabled());
    advanceSeconds(0.2);
    texture->release();
    EXPECT_EQ(hall->getScreenShotPopup(), nullptr);
    EXPECT_FALSE(hall->isSnapshotClosing());
    EXPECT_TRUE(hall->getBackButton()->isEnabled());
    EXPECT_TRUE(hall->getSnapshotButton()->isEnabled());
    EXPECT_TRUE(savedPaths().empty());
    // And a second snapshot opens as the first did.
    snap();
    EXPECT_NE(hall->getCapturedTexture(), nullptr);
}
