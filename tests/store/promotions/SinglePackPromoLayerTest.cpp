// The single-pack offer popup: its frame styles, its picture and texts, its entrance, the buy area's lock,
// the purchase that is its own, the countdown on screen, the close that acts once, and its count as an open
// popup and its kind's shown flag however it goes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/ImageParameters.h"
#include "data/PurchaseLedger.h"
#include "data/ShellGlobals.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "lobby/LobbyFixture.h"
#include "lobby/StageSelectLayer.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/LayerColor.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "store/StoreFixture.h"
#include "store/inbox/SinglePackPromoData.h"
#include "store/promotions/OfferPopupFixture.h"
#include "store/promotions/SinglePackPromoLayer.h"
#include "tools/ModalLayer.h"

namespace {

// Shared by the offers in these tests, so a popup cannot tell its own purchase from another
// offer's by the product: the completion event has to be matched by promo id.
constexpr const char* kProduct = "com.kestrova.quorvex.coinpack4";

PromotionsManager* promotions() {
    return PromotionsManager::getPromotionsManager();
}

void post(const char* name, qx::Ref* object = nullptr) {
    qx::NotificationCenter::getInstance()->postNotification(name, object);
}

// The popup asks for its picture and the download answers with these bytes (placed once decoded, in the next frame).
void deliverPicture(SinglePackPromoLayer* popup, const std::string& url, const std::string& bytes) {
    // The request goes first, then the answer is handed in directly, so no network is involved.
    // Callers still have to run handOverDecodes before the picture is on the popup.
    popup->loadPromoImage(url);
    auto* picture = new ImageParameters("downloaded.png", 0, "", bytes);
    // Hands the reference from new to the autorelease pool, so nothing here has to release the
    // picture.
    picture->autorelease();
    popup->setImageTexture(picture);
}

// The id is the first member and the rest have defaults, so Offer{"waiting"} names an offer and
// leaves it untimed, frameless and of type 0.
struct Offer {
    std::string id = "sp-1";
    bool oldBorder = false;
    bool timed = false;
    int duration = 0;
    int postDuration = 0;
    int offerType = 0;
};

// Starts each test with a fresh manager that is allowed to display, and with the store calls
// recorded and not carried out. listed() stops at a popup waiting in the manager's list; shown()
// takes the same popup on through its display and entrance.
class SinglePackPromoTest : public storetest::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Released before anything is set on it: enableDisplay below must reach the new manager,
        // not one left from an earlier test.
        PromotionsManager::releasePromotionsManager();
        AppSettings::setSeenFirstExperienceOnStageSelectLobby(true);
        promotions()->enableDisplay();
        g_nPageState = 1;
        javaTakesPurchases();
    }
    void TearDown() override {
        // The manager and the popups it holds go before the base fixture takes down what they were
        // built on.
        PromotionsManager::releasePromotionsManager();
        g_nPageState = 0;
        StoreTest::TearDown();
    }

    // A popup of the offer, in the manager's list, its picture delivered.
    SinglePackPromoLayer* listed(const Offer& offer) {
        // packTerms fills in the rest of the offer, such as the 5000 coins that the purchase test
        // expects; only what these tests vary is set here.
        PackOfferTerms terms = offertest::packTerms(offer.id);
        terms.productId = kProduct;
        terms.gems = 2;
        terms.dynamicText = true;
        terms.timed = offer.timed;
        terms.timerDuration = offer.duration;
        terms.timerPostDuration = offer.postDuration;
        terms.offerType = offer.offerType;
        SinglePackPromoData* record = SinglePackPromoData::createWithCoinPack(terms, offer.oldBorder);
        SinglePackPromoLayer* popup = SinglePackPromoLayer::createWithPromoData(record);
        promotions()->appendSinglePackPromo(popup);
        deliverPicture(popup, record->imageUrl, pngBytes(400, 300));
        // The picture is placed after its decode is handed over; until then the popup has neither
        // picture nor the texts laid out on it.
        handOverDecodes();
        return popup;
    }
    // The same, put on screen by the manager, its entrance over.
    SinglePackPromoLayer* shown(const Offer& offer) {
        SinglePackPromoLayer* popup = listed(offer);
        promotions()->dequeuePromotionsUnder(scene, 17);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_EQ(popup->getParent(), scene);
        // Runs past the entrance, during which the menu ignores taps and the close button is
        // transparent.
        advanceSeconds(0.7);
        return popup;
    }
    static size_t soundsOf(const std::string& name) {
        size_t count = 0;
        for (const qx::AudioEvent& event : qx::AudioEngine::getInstance()->getRecord()) {
            // A match on part of the path. Callers include the extension, so a search for
            // "single_pack_promo_popup.mp3" does not also count the sound ending in "_close.mp3".
            if (event.path.find(name) != std::string::npos) ++count;
        }
        return count;
    }
};

}  // namespace

// What the offer popups share is decoded on the workers as offers are asked for: a pack offer built when the
// reply comes, timed and in either frame style, decodes none of its frame, currency mark or countdown.
TEST_F(SinglePackPromoTest, AskingForOffersDecodesWhatThePopupsShareAhead) {
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    // This request is what starts the loads. They are waited for and then given a frame to be
    // taken over, so the reading of the counter below starts from a filled cache.
    promotions()->getPromoByPlacement("lobby");
    cache->waitForAsyncLoads();
    advance();
    const uint64_t before = cache->decodesInPlace();
    for (bool oldBorder : {false, true}) {
        PackOfferTerms terms = offertest::packTerms(oldBorder ? "ahead-old" : "ahead-new");
        terms.productId = kProduct;
        // Timed, so that the popup builds its countdown as well and its pictures are covered by
        // the check.
        terms.timed = true;
        terms.timerDuration = 600;
        qx::RefPtr<SinglePackPromoLayer> popup(
            SinglePackPromoLayer::createWithPromoData(SinglePackPromoData::createWithCoinPack(terms, oldBorder)));
        ASSERT_NE(popup.get(), nullptr);
    }
    // The message names the last picture decoded in place, which points to the one missing from
    // the list loaded ahead.
    EXPECT_EQ(cache->decodesInPlace(), before) << "the last: " << cache->lastDecodedInPlace();
}

// A coin pack's picture arriving after the offers were asked for lays out its price without decoding the
// price's font: nothing else on a screen change (the lobby's fade) holds it.
TEST_F(SinglePackPromoTest, APackWhosePictureArrivesDecodesNoneOfItsPriceFont) {
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    // The screen left behind let go of every picture no node holds.
    cache->removeUnusedTextures();
    promotions()->getPromoByPlacement("exited_machine");
    cache->waitForAsyncLoads();
    advance();
    // Read before the popup is built, so the building and the later arrival of the picture are
    // both covered.
    const uint64_t before = cache->decodesInPlace();
    PackOfferTerms terms = offertest::packTerms("price-ahead");
    terms.productId = kProduct;
    // Without this the popup draws no price and the font would not be needed at all.
    terms.dynamicText = true;
    SinglePackPromoData* record = SinglePackPromoData::createWithCoinPack(terms, false);
    qx::RefPtr<SinglePackPromoLayer> popup(SinglePackPromoLayer::createWithPromoData(record));
    ASSERT_NE(popup.get(), nullptr);
    deliverPicture(popup.get(), record->imageUrl, pngBytes(400, 300));
    handOverDecodes();
    EXPECT_EQ(cache->decodesInPlace(), before) << "the last: " << cache->lastDecodedInPlace();
}

// Offers asked for together (the lobby's three as it comes back from a home) are answered one by one: the
// frame is held until the last reply is read, through the lobby's purge between them, then let go.
TEST_F(SinglePackPromoTest, TheSharedFrameIsHeldUntilTheLastReplyAwaitedIsRead) {
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    // One picture of the frame is enough to follow: it is looked up in the cache at the end to see
    // whether the hold has ended.
    const std::string border = FramedPromoPopupLayer::framePictures(FramedPromoPopupLayer::kSinglePackFrameFolder)[1];
    promotions()->getPromoByPlacement("exited_machine");
    // Two requests are now open, so the first reply must not end the hold on the frame.
    promotions()->getPromoByPlacement("theme_selection_screen");
    handOverDecodes();
    // An empty reply brings no offer but still counts as the answer for its placement.
    promotions()->responseGetPromo(HttpResponse::create(200, "{}", "exited_machine"));
    // A purge drops pictures that nothing holds, so the frame can only outlast this if the manager
    // is still holding it for the second reply.
    qx::Director::getInstance()->purgeCachedData();
    const uint64_t before = cache->decodesInPlace();
    {
        // The block ends the popup's life before the last reply. A popup still alive would keep
        // the border in use and the final check could not tell who was holding it.
        PackOfferTerms terms = offertest::packTerms("second-reply");
        terms.productId = kProduct;
        qx::RefPtr<SinglePackPromoLayer> popup(
            SinglePackPromoLayer::createWithPromoData(SinglePackPromoData::createWithCoinPack(terms, false)));
        ASSERT_NE(popup.get(), nullptr);
    }
    EXPECT_EQ(cache->decodesInPlace(), before) << "the last: " << cache->lastDecodedInPlace();

    promotions()->responseGetPromo(HttpResponse::create(200, "{}", "theme_selection_screen"));
    // A frame is run before the purge so that the hold has been let go by the time unused pictures
    // are dropped.
    advance();
    qx::Director::getInstance()->purgeCachedData();
    EXPECT_EQ(cache->loadedImage(border), nullptr) << "held after the last reply";
}

TEST_F(SinglePackPromoTest, TheFrameStyleAndThePictureAtTheBackImagesSize) {
    for (bool oldBorder : {true, false}) {
        SCOPED_TRACE(oldBorder ? "old border" : "frameless");
        Offer offer;
        offer.oldBorder = oldBorder;
        // Never put on screen: frame, picture and buttons are laid out while the popup is still
        // waiting in the list.
        SinglePackPromoLayer* popup = listed(offer);
        EXPECT_EQ(popup->getContainer()->isVisible(), oldBorder) << "back image and border only in the old style";
        // The old style hangs its parts on the visible container. The frameless style hides that
        // container, so menu and picture must sit on the content node or they would vanish with
        // it.
        qx::Node* holder = oldBorder ? static_cast<qx::Node*>(popup->getContainer()) : popup->getContentNode();
        EXPECT_EQ(popup->getMenu()->getParent(), holder);
        EXPECT_EQ(popup->getMenu()->getZOrder(), SinglePackPromoLayer::kMenuZOrder);
        ASSERT_TRUE(popup->isImageLoaded());
        qx::Sprite* picture = popup->getPromoPicture();
        EXPECT_EQ(picture->getParent(), holder);
        // The delivered picture is 400 by 300 and is scaled on each axis separately to this size.
        // The back image gives the measure even in the frameless style, where it is not seen.
        const qx::Size back = popup->getBackImage()->getContentSize();
        EXPECT_FLOAT_EQ(picture->getContentSize().width * picture->getScaleX(), back.width);
        EXPECT_FLOAT_EQ(picture->getContentSize().height * picture->getScaleY(), back.height);
        EXPECT_EQ(popup->getOfferContent().kind, PackOfferContent::Kind::Single);
        EXPECT_EQ(popup->getBuyButton()->getTag(), SinglePackPromoLayer::kBuyButtonTag);
        EXPECT_EQ(popup->getCloseButton()->getTag(), SinglePackPromoLayer::kCloseButtonTag);
        // The close button sits on the top right corner: the back image's position is its centre,
        // so half its size is added on both axes.
        const qx::Vec2 corner = popup->getBackImage()->getPosition() + qx::Vec2(back.width / 2.f, back.height / 2.f);
        EXPECT_FLOAT_EQ(popup->getCloseButton()->getPositionX(), corner.x);
        EXPECT_FLOAT_EQ(popup->getCloseButton()->getPositionY(), corner.y);
    }
    // One event for each of the two popups, posted once the picture is in.
    EXPECT_EQ(postCount(SinglePackPromoLayer::kReadyEvent), 2u);
}

TEST_F(SinglePackPromoTest, ShownItCountsAsOpenAndNoButtonReactsInTheFirstMoment) {
    const int before = g_nNumOfOpenPopups;
    SinglePackPromoLayer* popup = listed(Offer());
    EXPECT_EQ(g_nNumOfOpenPopups, before) << "waiting in the list: not counted";
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(g_nNumOfOpenPopups, before + 1);
    EXPECT_EQ(soundsOf("single_pack_promo_popup.mp3"), 1u);
    EXPECT_EQ(popup->getCloseButton()->getOpacity(), 0);

    // The first tap comes at 0.5 s and is ignored, the second at 0.8 s and goes through, so the
    // entrance ends somewhere between them.
    advanceSeconds(0.5);
    tap(centreOf(popup->getBuyButton()));
    EXPECT_TRUE(purchases().empty()) << "the menu waits for the entrance";
    advanceSeconds(0.3);
    EXPECT_EQ(popup->getCloseButton()->getOpacity(), 255);
    tap(centreOf(popup->getBuyButton()));
    ASSERT_EQ(purchases().size(), 1u);
    // Besides product, source and placement the call carries the amounts: the 5000 coins from
    // packTerms and the 2 gems set in listed().
    EXPECT_EQ(purchases()[0], (storetest::PurchaseCall{kProduct, "SINGLE_PACK_PROMO", "lobby", 5000, 2, 0}));
    PurchaseOffer recorded;
    // The ledger is searched by product and source together, and the entry must exist although no
    // completion has been reported.
    EXPECT_TRUE(PurchaseLedger::findOffer(kProduct, "SINGLE_PACK_PROMO", recorded)) << "recorded before the store";
    EXPECT_EQ(recorded.coins, 5000);
}

TEST_F(SinglePackPromoTest, TheBuyAreaLocksForTwoSecondsOrUntilACancel) {
    struct Case {
        const char* what;
        bool cancel;
        double wait;
        size_t purchases;
    };
    // Purchases counts both calls of onBuy. The second is refused 0.5 s after the first, accepted
    // at 2.1 s because the lock has run out, and accepted after only 0.1 s when a cancel has
    // lifted it.
    for (const Case& c : std::vector<Case>{
             {"a double tap", false, 0.5, 1}, {"after 2 s", false, 2.1, 2}, {"after a cancel", true, 0.1, 2}}) {
        SCOPED_TRACE(c.what);
        // Calls are counted per case, so those of the case before are wiped.
        qx::JniHelper::clearCallRecord();
        SinglePackPromoLayer* popup = shown(Offer());
        popup->onBuy();
        EXPECT_TRUE(popup->isBuyLocked());
        if (c.cancel) post(StoreLayer::kCancelledEvent);
        advanceSeconds(c.wait);
        popup->onBuy();
        EXPECT_EQ(purchases().size(), c.purchases);
        EXPECT_EQ(popup->getParent(), scene) << "the popup stays while the store is open";
        // Taken off by hand since a purchase that was never completed does not close it; leaving
        // the screen also frees the kind for the next case's popup.
        popup->removeFromParentAndCleanup(true);
    }
}

TEST_F(SinglePackPromoTest, OnlyItsOwnPurchaseOnScreenClosesItAndFliesTheCurrency) {
    // Listed first and so shown second: the newer offer is taken from the list and this one stays
    // behind as a bystander that hears the same events.
    SinglePackPromoLayer* waiting = listed(Offer{"waiting"});
    Offer own;
    own.id = "own";
    SinglePackPromoLayer* popup = listed(own);
    promotions()->dequeuePromotionsUnder(scene, 17);
    ASSERT_EQ(popup->getParent(), scene) << "the newest first";
    advanceSeconds(0.7);
    // Flying currency would be added as children of the scene, so an unchanged count means that
    // nothing took off.
    auto flying = [&] { return scene->getChildren().size(); };
    const size_t before = flying();

    // The id is right but onBuy has not been called, so the popup must not take the purchase for
    // its own.
    post(StoreLayer::kCompletedEvent, qx::String::create("own"));
    post(SinglePackPromoLayer::kShootCoinsEvent, qx::String::create("paramString"));
    advanceSeconds(1.0);
    EXPECT_EQ(popup->getParent(), scene) << "a purchase it did not start";
    EXPECT_EQ(flying(), before);

    // From here the popup has a purchase under way, so only the event's text can rule out the next
    // two completions.
    popup->onBuy();
    post(StoreLayer::kCompletedEvent, qx::String::create("coins,120000"));
    post(StoreLayer::kCompletedEvent, qx::String::create("waiting"));
    advanceSeconds(1.0);
    EXPECT_EQ(popup->getParent(), scene) << "a store's purchase, another offer's";
    EXPECT_NE(placement(), "purchase_success");

    // Closing takes the popup off the scene, which would otherwise end its life before the last
    // checks. The release at the end pairs with this.
    popup->retain();
    post(StoreLayer::kCompletedEvent, qx::String::create("own"));
    // The completion asks for offers again under a new placement, at once and not when the popup
    // has closed.
    EXPECT_EQ(placement(), "purchase_success");
    advanceSeconds(0.4);
    EXPECT_FALSE(popup->isClosing()) << "it closes 0.5 s after the purchase";
    // 0.4 s and 0.2 s make 0.6 s, just past the delay of 0.5 s.
    advanceSeconds(0.2);
    EXPECT_TRUE(popup->isClosing());
    advanceSeconds(0.5);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_FALSE(promotions()->isPromoShown(PromoKind::SinglePack));
    EXPECT_EQ(waiting->getParent(), nullptr) << "the waiting offer was not touched";
    EXPECT_FALSE(waiting->isClosing());
    popup->release();
}

TEST_F(SinglePackPromoTest, TheCountdownRunsOnScreenAndEndsTheOffer) {
    Offer offer;
    offer.timed = true;
    offer.duration = 10;
    offer.postDuration = 5;
    SinglePackPromoLayer* popup = listed(offer);
    // Twice the 15 s of both durations together, so a countdown running in the list would have
    // ended the offer by now.
    advanceSeconds(30.0);
    EXPECT_EQ(popup->getCountdown().getSecondsLeft(), 10) << "an offer waiting in its list does not count down";
    promotions()->dequeuePromotionsUnder(scene, 17);
    popup->retain();
    // Counted from the display, with no separate wait for the entrance. The label reaches zero
    // after 10 s; the checks then fall at 15.05 s, still open, and at 16.05 s, closing: one second
    // more than the 10 and 5 added up.
    advanceSeconds(10.05);
    EXPECT_EQ(popup->getCountdown().getLabel()->getString(), "0:00:00");
    EXPECT_FALSE(popup->isClosing());
    advanceSeconds(5.0);
    EXPECT_FALSE(popup->isClosing());
    advanceSeconds(1.0);
    EXPECT_TRUE(popup->isClosing()) << "16 s after it appeared";
    advanceSeconds(0.5);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
}

TEST_F(SinglePackPromoTest, ItClosesOnceAndOnlyWhenShown) {
    SinglePackPromoLayer* unshown = listed(Offer{"unshown"});
    // The popup is only in the manager's list, so the call must do nothing, not even start the
    // closing state.
    unshown->closePromo();
    EXPECT_FALSE(unshown->isClosing()) << "a popup the manager did not show stays";

    SinglePackPromoLayer* popup = shown(Offer{"shown"});
    popup->retain();
    // The kind's flag cleared under it (all offers reset): its own close still works.
    promotions()->setPromoShown(PromoKind::SinglePack, false);
    tap(centreOf(popup->getCloseButton()));
    EXPECT_TRUE(popup->isClosing());
    // Two more closes through different entries while the first is running. The single closing
    // sound shows that both were ignored.
    popup->onClose();
    popup->closePromo();
    EXPECT_EQ(soundsOf("single_pack_promo_popup_close.mp3"), 1u);
    popup->onBuy();
    EXPECT_TRUE(purchases().empty()) << "no purchase while closing";
    // Still there at 0.25 s and gone at 0.35 s, either side of the closing time.
    advanceSeconds(0.25);
    EXPECT_EQ(popup->getParent(), scene);
    advanceSeconds(0.1);
    EXPECT_EQ(popup->getParent(), nullptr) << "gone about 0.31 s after the close";
    // The popup object is alive only through the retain above; it has already dropped its data on
    // leaving.
    EXPECT_EQ(popup->getPromoData(), nullptr) << "the record let go";
    popup->release();
}

TEST_F(SinglePackPromoTest, AShownPopupThatLeavesWithItsScreenGivesBackItsCountAndFlag) {
    const int before = g_nNumOfOpenPopups;
    SinglePackPromoLayer* popup = shown(Offer());
    EXPECT_EQ(g_nNumOfOpenPopups, before + 1);
    EXPECT_TRUE(promotions()->isPromoShown(PromoKind::SinglePack));
    // No close is asked for here, so count and flag have to be given back by the popup's leaving
    // itself. The test holds no reference, so the pointer must not be used after this line.
    scene->removeAllChildren();
    EXPECT_EQ(g_nNumOfOpenPopups, before);
    EXPECT_FALSE(promotions()->isPromoShown(PromoKind::SinglePack));
    (void)popup;

    // If the flag had stayed set, the kind would still look occupied and this popup would wait in
    // the list.
    SinglePackPromoLayer* next = listed(Offer{"next"});
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(next->getParent(), scene) << "the next single pack still comes";
}

TEST_F(SinglePackPromoTest, ABoostBeforeThePictureIsDrawnOnlyOnAnAllInOneOffer) {
    // Type 2 is the all-in-one offer, 0 an ordinary one. Both get an all-in-one dictionary below,
    // so only the type can make the difference.
    for (int offerType : {2, 0}) {
        SCOPED_TRACE(offerType);
        PackOfferTerms terms = offertest::packTerms("b");
        terms.productId = kProduct;
        terms.dynamicText = true;
        terms.allInOneData = qx::Dictionary::create();
        terms.offerType = offerType;
        SinglePackPromoData* record = SinglePackPromoData::createWithCoinPack(terms, false);
        SinglePackPromoLayer* popup = SinglePackPromoLayer::createWithPromoData(record);
        qx::Dictionary* boost = qx::Dictionary::create();
        boost->setObject(qx::String::create("scratch_card"), "boost_type");
        // Called before the picture is there. The patch is drawn on the picture, so the boost can
        // only be remembered at this point, and it is remembered for both types.
        popup->addBoostPatchAllInOne(boost);
        EXPECT_TRUE(popup->hasPendingBoost());
        EXPECT_EQ(popup->getBoostPatch(), nullptr);
        deliverPicture(popup, "https://cdn/o/b.png", pngBytes(400, 300));
        handOverDecodes();
        // The type is checked when the picture is placed: the ordinary offer drops the remembered
        // boost without drawing it.
        EXPECT_EQ(popup->getBoostPatch() != nullptr, offerType == 2);
        if (popup->getBoostPatch()) {
            EXPECT_EQ(popup->getBoostPatch()->getParent(), popup->getPromoPicture());
        }
    }
}

namespace {

// Uses a real lobby in place of a bare scene, because the currency needs the lobby's balance to
// fly to. The purchase and manager state set by the test is not known to the lobby fixture, so it
// is undone here.
class SinglePackPromoOverLobbyTest : public lobbytest::LobbyFixture {
protected:
    void TearDown() override {
        storetest::forgetPurchases();
        PromotionsManager::releasePromotionsManager();
        g_nPageState = 0;
        LobbyFixture::TearDown();
    }
    // The sprites on the node at that z-order: flying currency.
    static size_t spritesAt(qx::Node* node, int zOrder) {
        size_t count = 0;
        for (qx::Node* child : node->getChildren()) {
            // Both conditions are needed, as other nodes than sprites may share the z-order.
            if (dynamic_cast<qx::Sprite*>(child) && child->getZOrder() == zOrder) ++count;
        }
        return count;
    }
};

}  // namespace

TEST_F(SinglePackPromoOverLobbyTest, ItsOwnPurchaseFliesTheBoughtCurrenciesToTheLobbysBalance) {
    giveEveryBanner();
    storetest::javaTakesPurchases();
    StageSelectLayer* lobby = openLobby(startDictionary(false, false, 0));
    ASSERT_NE(lobby, nullptr);
    // The same preparations as in the other fixture's SetUp, made here because this one derives
    // from the lobby's fixture.
    g_nPageState = 1;
    AppSettings::setSeenFirstExperienceOnStageSelectLobby(true);
    promotions()->enableDisplay();
    PackOfferTerms terms = offertest::packTerms("own");
    terms.productId = kProduct;
    terms.gems = 2;
    terms.dynamicText = true;
    SinglePackPromoData* record = SinglePackPromoData::createWithCoinPack(terms, false);
    SinglePackPromoLayer* popup = SinglePackPromoLayer::createWithPromoData(record);
    promotions()->appendSinglePackPromo(popup);
    deliverPicture(popup, record->imageUrl, pngBytes(400, 300));
    handOverDecodes();
    promotions()->dequeuePromotionsUnder(lobby, 17);
    ASSERT_EQ(popup->getParent(), lobby);
    advanceSeconds(0.7);
    const int z = popup->getZOrder();
    // The lobby may have sprites of its own at these z-orders, so the flights are counted as an
    // increase over these values.
    const size_t coinsBefore = spritesAt(lobby, z);
    const size_t gemsBefore = spritesAt(lobby, z + 9);

    // Sent before any tap on buy: the popup must ignore a shoot event while it has no completed
    // purchase.
    post(SinglePackPromoLayer::kShootCoinsEvent, qx::String::create("paramString"));
    EXPECT_EQ(spritesAt(lobby, z), coinsBefore) << "no purchase of its own yet";

    qx::RefPtr<SinglePackPromoLayer> held(popup);
    popup->onBuy();
    post(StoreLayer::kCompletedEvent, qx::String::create("own"));
    // Coins and gems have separate events, and each sends off 20 sprites. They are added to the
    // lobby and not to the popup, which is why they can go on flying after it closes.
    post(SinglePackPromoLayer::kShootCoinsEvent, qx::String::create("paramString"));
    post(SinglePackPromoLayer::kShootGemsEvent, qx::String::create("paramString"));
    EXPECT_EQ(spritesAt(lobby, z), coinsBefore + 20) << "coins at the popup's z-order";
    EXPECT_EQ(spritesAt(lobby, z + 9), gemsBefore + 20) << "gems 9 above it";
    // Long enough for the delay of 0.5 s, the close itself and the landing of the sprites.
    advanceSeconds(3.0);
    EXPECT_EQ(popup->getParent(), nullptr) << "closed after the purchase";
    EXPECT_EQ(spritesAt(lobby, z), coinsBefore) << "the flights outlive the popup and land";
}
