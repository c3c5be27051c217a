// The two-pack offer: its reply group read after the chain (lenient types, the keep test, range checks,
// the 120-second duplicate test), the popup ready once its view is built, shown one at a time and counted
// from its display, its two purchases with their lock, and a completion that closes it only for its own
// purchase while it shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adventure/AdventureMapLayer.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/ImageParameters.h"
#include "data/PurchaseLedger.h"
#include "data/ShellGlobals.h"
#include "data/String.h"
#include "menus/MenuItem.h"
#include "nodes/LayerColor.h"
#include "nodes/TransitionScene.h"
#include "sprites/Sprite.h"
#include "store/StoreFixture.h"
#include "store/inbox/DoublePackPromoData.h"
#include "store/inbox/DoublePackPromoLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

namespace {

// The offers carry bare pack tags, while records and purchases carry full product ids, so the
// checks join the two: "coinpack5" in a reply becomes "com.kestrova.quorvex.coinpack5" in the
// record.
constexpr const char* kPrefix = "com.kestrova.quorvex.";
// Matched as one piece of log text, so the order of the parameters counts. It names offer "dp1" at
// placement "lobby", which are the defaults of doublePack and answer; a press on any other offer
// is not counted by it.
constexpr const char* kPressReport =
    R"([eventTag: PROMOTION_ACTION_PERFORMED]  [parameters: parameters={"promoId":"dp1","placement":"lobby"}])";

// A two-pack offer that passes the keep test; extra members, written first, replace the usual ones.
std::string doublePack(const std::string& extra = "", const std::string& id = "dp1") {
    return "{" + (extra.empty() ? "" : extra + ",") +
           R"("coin_pack_id_right":"coinpack5","coin_pack_id_left":"gempack2",)" +
           R"("image":"https://cdn/o/double.png","promoid":")" + id +
           R"(","right_pack_amount":5000,"left_pack_amount":40,"right_currency_type":"coins",)" +
           R"("left_currency_type":"gems"})";
}
// The offer is pasted in as it is, so it may also be something other than an object; the string
// "dp1" is passed this way to test that an element of the wrong type is dropped.
std::string reply(const std::string& offer) {
    return R"({"doublepackpromos":[)" + offer + "]}";
}

}  // namespace

// Each test starts with a fresh promotions manager, the lobby as the current page and the
// first-experience step already seen. The tests then drive the manager by hand: answer feeds it a
// reply, deliverPicture makes a popup ready and dequeuePromotionsUnder shows it.
class DoublePackPromoTest : public storetest::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Released before enableDisplay, because display is enabled on the manager object itself.
        // The other way round, the permission would go with the old manager and the new one would
        // show nothing.
        PromotionsManager::releasePromotionsManager();
        AppSettings::setSeenFirstExperienceOnStageSelectLobby(true);
        promotions()->enableDisplay();
        g_nPageState = 1;
    }
    void TearDown() override {
        // The manager goes first, with the popups it lists, while the scene and the services of
        // the base fixture still exist.
        PromotionsManager::releasePromotionsManager();
        g_nPageState = 0;
        StoreTest::TearDown();
    }

    static PromotionsManager* promotions() { return PromotionsManager::getPromotionsManager(); }
    // This is the manager's own list, not a copy, so its size and order change with each reply and
    // dequeue. Pointers taken from it are good only while the manager or a node holds the popup;
    // tests that look at a popup after that keep a RefPtr.
    static const std::vector<DoublePackPromoLayer*>& held() { return promotions()->getDoublePackPromoLayers(); }

    // The placement is asked for and this reply of it handled.
    static void answer(const std::string& body, const std::string& placement = "lobby") {
        // The same placement goes into the request and the reply. The record takes it over, and
        // purchases and press reports later carry it.
        promotions()->getPromoByPlacement(placement);
        promotions()->responseGetPromo(HttpResponse::create(200, body, placement));
    }

    // Plays the download without a network: the load is started for the record's own address, then
    // an 80x40 PNG is handed in as its result. The popup builds its view and posts its ready event
    // only once the decoding is handed over, so leaving out the last step would leave it not
    // ready.
    void deliverPicture(DoublePackPromoLayer* popup) {
        popup->loadPromoImage(popup->getPromoData()->imageUrl);
        qx::RefPtr<ImageParameters> picture(
            new ImageParameters(writablePath() + "double.png", 0, "", pngBytes(80, 40)));
        // The RefPtr has taken its own reference beside the one from new. Giving that first one
        // back leaves the RefPtr as the only owner here, so the picture is freed once nobody else
        // keeps it.
        picture->release();
        popup->setImageTexture(picture.get());
        handOverDecodes();
    }

    // The offer of the reply, its picture in, shown by the manager over the scene, its entrance played out.
    DoublePackPromoLayer* shown(const std::string& offer = doublePack()) {
        answer(reply(offer));
        EXPECT_FALSE(held().empty());
        if (held().empty()) return nullptr;
        DoublePackPromoLayer* popup = held().back();
        deliverPicture(popup);
        promotions()->dequeuePromotionsUnder(scene, 17);
        EXPECT_EQ(popup->getParent(), scene);
        advanceSeconds(0.6);
        return popup;
    }

    // The product id travels as the object of the notification, and the popup compares it with the
    // id it is waiting for. An empty text is a valid argument, used to show that it matches
    // nothing.
    static void completed(const std::string& productId) {
        qx::NotificationCenter::getInstance()->postNotification(DoublePackPromoLayer::kCompletedEvent,
                                                                qx::String::create(productId));
    }
};

// Every case goes through the whole path from reply body to listed popup, so a dropped offer shows
// as an empty list. The amounts of dropped cases are placeholders that are never compared.
TEST_F(DoublePackPromoTest, TheGroupIsReadLenientlyAndAnOfferMissingAPartOrOutOfRangeIsDropped) {
    struct Case {
        const char* what;
        std::string body;
        bool kept;
        int64_t right, left;
    };
    // Amounts may be numbers or texts, and a text is read up to its first non-digit, so "12abc"
    // gives 12. The range depends on the currency: the right side sells coins and takes
    // 5000000000, while the left side sells gems and refuses 3000000000, which is above the 32-bit
    // limit of 2147483647.
    const std::vector<Case> cases = {
        {"a whole offer", reply(doublePack()), true, 5000, 40},
        {"amounts as texts", reply(doublePack(R"("right_pack_amount":"7000","left_pack_amount":"12abc")")), true, 7000,
         12},
        {"no picture still passes", reply(doublePack(R"("image":null)")), true, 5000, 40},
        {"a coin pack past 32 bits", reply(doublePack(R"("right_pack_amount":5000000000)")), true, 5000000000, 40},
        {"a left amount of 0", reply(doublePack(R"("left_pack_amount":0)")), false, 0, 0},
        {"a negative amount", reply(doublePack(R"("right_pack_amount":-5000)")), false, 0, 0},
        {"a fraction", reply(doublePack(R"("right_pack_amount":2.5)")), false, 0, 0},
        {"an amount in a list", reply(doublePack(R"("left_pack_amount":[40])")), false, 0, 0},
        {"a gem pack past 32 bits", reply(doublePack(R"("left_pack_amount":3000000000)")), false, 0, 0},
        {"an unknown pack tag", reply(doublePack(R"("coin_pack_id_left":"coinpack99")")), false, 0, 0},
        {"no promotion id", reply(doublePack(R"("promoid":null)")), false, 0, 0},
        {"no currency", reply(doublePack(R"("right_currency_type":"")")), false, 0, 0},
        {"a currency the store does not sell", reply(doublePack(R"("left_currency_type":"Gems")")), false, 0, 0},
        {"an offer that is not an object", reply(R"("dp1")"), false, 0, 0},
        {"an empty group", R"({"doublepackpromos":[]})", false, 0, 0},
        {"a group that is not a list", R"({"doublepackpromos":{"promoid":"dp1"}})", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Nearly all cases use the id "dp1", so without a new manager the popup of an earlier case
        // would make the next reply a duplicate and hide its result.
        PromotionsManager::releasePromotionsManager();
        answer(c.body, "store_open");
        // An ASSERT, because the lines below take the last element of the list, which must not
        // happen when it is empty.
        ASSERT_EQ(held().size(), c.kept ? 1u : 0u);
        if (!c.kept) continue;
        const DoublePackPromoData* record = held().back()->getPromoData();
        EXPECT_EQ(record->rightProductId, std::string(kPrefix) + "coinpack5");
        EXPECT_EQ(record->leftProductId, std::string(kPrefix) + "gempack2");
        EXPECT_EQ(record->promoId, "dp1");
        EXPECT_EQ(record->rightPackAmount, c.right);
        EXPECT_EQ(record->leftPackAmount, c.left);
        EXPECT_EQ(record->rightCurrencyType, "coins");
        EXPECT_EQ(record->leftCurrencyType, "gems");
        EXPECT_EQ(record->placement, "store_open");
        // No picture was delivered, so the record is complete while the popup is still waiting for
        // its image. Being kept and being ready are separate steps.
        EXPECT_FALSE(held().back()->isImageLoaded());
    }
}

// One reply carries three groups. The gift group yields its popup and the two-pack group is still
// handled after it, whereas the inbox group is passed over because the two-pack group is present.
TEST_F(DoublePackPromoTest, TheTwoPackGroupFollowsTheChainAndTakesThePlaceOfTheInbox) {
    const std::string gift = R"("giftpromos":[{"promoid":"g1","image":"https://cdn/o/gift.png","coins":100}])";
    const std::string inbox = R"("inboxpromos":[{"promoid":"m1"}])";
    answer("{" + gift + R"(,"doublepackpromos":[)" + doublePack() + "]," + inbox + "}");
    EXPECT_EQ(promotions()->getGiftPromoLayers().size(), 1u);
    EXPECT_EQ(held().size(), 1u) << "handled whatever the chain did";
    EXPECT_FALSE(logged("inboxpromos")) << "the inbox group is not read";
    // A second element is never read.
    PromotionsManager::releasePromotionsManager();
    // The first element has an id but no packs, so it fails the keep test. The complete "dp2"
    // behind it would be listed if the reader went on to the next element, so an empty list proves
    // that it stops at the first.
    answer(R"({"doublepackpromos":[{"promoid":"bad"},)" + doublePack("", "dp2") + "]}");
    EXPECT_TRUE(held().empty());
}

// The age is measured from the creation of the held popup to the new reply. The steps add up: 119
// s keeps the old popup, one more second makes 120 and replaces it, so the limit itself already
// counts as old.
TEST_F(DoublePackPromoTest, TheSameOfferIsHeldOnceUntilItsPopupIs120SecondsOld) {
    answer(reply(doublePack()));
    DoublePackPromoLayer* first = held().at(0);
    moveCalendar(119.0);
    answer(reply(doublePack()));
    ASSERT_EQ(held().size(), 1u);
    // Compares the pointer and not just the id, to show that the popup on hand stayed and was not
    // rebuilt from the second reply.
    EXPECT_EQ(held()[0], first) << "119 s: still on hand";
    answer(reply(doublePack("", "dp2")));
    EXPECT_EQ(held().size(), 2u) << "another offer id is no duplicate";
    moveCalendar(1.0);
    answer(reply(doublePack()));
    ASSERT_EQ(held().size(), 2u);
    // The replacement is appended at the end, not put in the old place, so "dp1" moves behind
    // "dp2". This matters because the manager shows the newest ready popup first.
    EXPECT_EQ(held()[0]->getPromoData()->promoId, "dp2");
    EXPECT_EQ(held()[1]->getPromoData()->promoId, "dp1") << "120 s: the older gives way to the new popup";
}

TEST_F(DoublePackPromoTest, APopupIsShownOnceItsViewIsInOneAtATimeAndCountedFromItsDisplay) {
    answer(reply(doublePack()));
    answer(reply(doublePack("", "dp2")));
    DoublePackPromoLayer* older = held().at(0);
    DoublePackPromoLayer* newer = held().at(1);
    // The counter is global and may not start at zero, so the checks are relative to this value.
    const int before = g_nNumOfOpenPopups;
    // An early dequeue with both popups listed but neither picture in; it must leave the list as
    // it was.
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_FALSE(promotions()->isAnyPromoReady()) << "no picture, no view: not ready";
    EXPECT_EQ(newer->getParent(), nullptr);

    const size_t ready = postCount(DoublePackPromoLayer::kReadyEvent);
    deliverPicture(older);
    deliverPicture(newer);
    EXPECT_EQ(postCount(DoublePackPromoLayer::kReadyEvent), ready + 2);
    ASSERT_NE(newer->getPromoPicture(), nullptr) << "the view is in place before the popup is ready";
    EXPECT_EQ(newer->getPromoPicture()->getParent(), newer->getContainer()) << "in the frame, with its border";
    ASSERT_NE(newer->getLeftBuyButton(), nullptr);
    EXPECT_EQ(newer->getLeftBuyButton()->getTag(), DoublePackPromoLayer::kLeftBuyTag);
    EXPECT_EQ(newer->getRightBuyButton()->getTag(), DoublePackPromoLayer::kRightBuyTag);
    EXPECT_EQ(newer->getCloseButton()->getTag(), DoublePackPromoLayer::kCloseTag);
    EXPECT_EQ(g_nNumOfOpenPopups, before) << "listed popups are not counted";

    // Both popups are ready now, and the one at the back of the list is taken. Only at this moment
    // does the open-popup counter go up and the offer's id reach the log.
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(newer->getParent(), scene) << "the newest loaded one";
    EXPECT_EQ(newer->getZOrder(), 17);
    EXPECT_EQ(g_nNumOfOpenPopups, before + 1);
    EXPECT_TRUE(promotions()->isPromoShown(PromoKind::DoublePack));
    EXPECT_TRUE(logged(R"("promo_id":"dp2")"));
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(older->getParent(), nullptr) << "one at a time";

    newer->onClose();
    advanceSeconds(1.0);
    EXPECT_FALSE(promotions()->isPromoShown(PromoKind::DoublePack));
    EXPECT_EQ(g_nNumOfOpenPopups, before);
    // The older popup posted its ready event back when its picture came, so no new event announces
    // it. The mark is set by hand to let the next dequeue look at the list again.
    promotions()->setPromoReady(PromoKind::DoublePack, true);
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(older->getParent(), scene) << "then the older one";
    older->removePromo();
}

TEST_F(DoublePackPromoTest, ThePopupIsPlacedByTheScreenAndARefusedOneLetsTheNextCome) {
    struct Case {
        const char* what;
        int page;
        qx::Node* parent;
        bool placed;
        int z;
        bool shifted;
    };
    // A player who met the map before: its tutorial, which holds the offers back, is behind them.
    AppSettings::setDidEnterAdventureMap(true);
    AppSettings::setSeenSkipAdventureMapChaptersPopup(true);
    AdventureMapLayer* map = AdventureMapLayer::create();
    scene->addChild(map);
    // Kept across the frames the pictures' decoding takes.
    qx::RefPtr<qx::TransitionScene> transition(qx::TransitionScene::create(0.5f, qx::Scene::create()));
    ASSERT_NE(transition.get(), nullptr);
    // Each dequeue below asks for z-order 21, yet the popups over the scene end up at 17 and only
    // the one over the map gets 21. The move by the left margin belongs to the lobby page alone.
    const std::vector<Case> cases = {
        {"over the lobby", 1, scene, true, 17, true},
        {"over the VIP lounge", 2, scene, true, 17, false},
        {"over video poker", 6, scene, true, 17, false},
        {"over the adventure map", 4, map, true, 21, false},
        {"during a scene transition", 1, transition.get(), false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_nPageState = c.page;
        // The name of the case doubles as the promotion id, which keeps the offers from being
        // taken for duplicates of each other within the 120 seconds.
        answer(reply(doublePack("", c.what)));
        DoublePackPromoLayer* popup = held().back();
        deliverPicture(popup);
        // The dequeue takes the popup off the manager's list. A refused one then has no parent to
        // hold it either, so without this reference the checks below could read a freed object.
        qx::RefPtr<DoublePackPromoLayer> kept(popup);
        promotions()->dequeuePromotionsUnder(c.parent, 21);
        EXPECT_TRUE(held().empty()) << "taken, placed or not";
        EXPECT_EQ(promotions()->isPromoShown(PromoKind::DoublePack), c.placed) << "a refused one holds nothing back";
        if (!c.placed) {
            EXPECT_EQ(popup->getParent(), nullptr);
            EXPECT_FALSE(popup->isCounted());
            continue;
        }
        EXPECT_EQ(popup->getParent(), c.parent);
        EXPECT_EQ(popup->getZOrder(), c.z);
        EXPECT_FLOAT_EQ(popup->getPositionX(), c.shifted ? -Tools::getLeftMargin() : 0.f);
        EXPECT_TRUE(popup->isCounted());
        // Ends the shown state, so that the next case is not held back by the rule of one popup at
        // a time.
        popup->removePromo();
    }
}

// The right side is pressed through its method and the left one by a tap at its button, so both
// the purchase code and the button wiring are covered. The right side changes its currency per
// case while the left stays at 40 gems.
TEST_F(DoublePackPromoTest, EachSideBuysItsPackInItsCurrencyAndReportsTheSamePress) {
    javaTakesPurchases();
    struct Case {
        const char* currency;
        storetest::PurchaseCall call;
    };
    const std::string product = std::string(kPrefix) + "coinpack5";
    // The last three numbers are coins, gems and black diamonds. The amount of 5000 must land in
    // the one place that belongs to the currency, with zero in the other two.
    const std::vector<Case> cases = {
        {"coins", {product, "DOUBLE_PACK_PROMO", "lobby", 5000, 0, 0}},
        {"gems", {product, "DOUBLE_PACK_PROMO", "lobby", 0, 5000, 0}},
        {"black_diamonds", {product, "DOUBLE_PACK_PROMO", "lobby", 0, 0, 5000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency);
        PromotionsManager::releasePromotionsManager();
        promotions()->enableDisplay();
        // The record of Java calls runs on across cases; cleared here, purchases()[0] is the first
        // press of this case.
        qx::JniHelper::clearCallRecord();
        DoublePackPromoLayer* popup = shown(doublePack(std::string(R"("right_currency_type":")") + c.currency + "\""));
        ASSERT_NE(popup, nullptr);
        const size_t reports = logCount(kPressReport);
        popup->onBuyRight();
        ASSERT_EQ(purchases().size(), 1u);
        EXPECT_EQ(purchases()[0], c.call);
        EXPECT_EQ(popup->getPendingProductId(), product);
        PurchaseOffer recorded;
        // The ledger must hold the same amounts as the call, so that the purchase can be settled
        // from the recorded offer later.
        ASSERT_TRUE(PurchaseLedger::findOffer(product, "DOUBLE_PACK_PROMO", recorded));
        EXPECT_EQ(recorded.coins, c.call.coins);
        EXPECT_EQ(recorded.gems, c.call.gems);
        EXPECT_EQ(recorded.blackDiamonds, c.call.blackDiamonds);
        // A press locks both sides for two seconds, so the tap on the left side would be ignored
        // without this wait.
        advanceSeconds(2.0);
        // The left side: the same analytics, its own pack.
        tap(centreOf(popup->getLeftBuyButton()));
        ASSERT_EQ(purchases().size(), 2u);
        EXPECT_EQ(purchases()[1],
                  (storetest::PurchaseCall{std::string(kPrefix) + "gempack2", "DOUBLE_PACK_PROMO", "lobby", 0, 40, 0}));
        // Both presses write the identical text, since it names the offer and the placement but
        // not the side. Two more of the same line is therefore the right count.
        EXPECT_EQ(logCount(kPressReport), reports + 2);
        popup->removePromo();
    }
    EXPECT_EQ(g_rMyBalance, kBalance) << "a press credits nothing";

    // A record of another currency text (the reply refuses such offers) buys its amount as coins.
    qx::JniHelper::clearCallRecord();
    // The record is built straight from terms, past the checks of the reply. "Gems" with a capital
    // is not "gems", so the amount falls to coins; the 5000 instead of 1 also shows that the true
    // argument picks the right side.
    DoublePackOfferTerms terms;
    terms.promoId = "dp9";
    terms.placement = "lobby";
    terms.right = {product, 5000, "Gems"};
    terms.left = {product, 1, "coins"};
    DoublePackPromoData* record = DoublePackPromoData::createWithCoinPack(terms);
    qx::RefPtr<DoublePackPromoLayer> popup(DoublePackPromoLayer::createWithPromoData(record));
    popup->purchaseItemFromPromo(record, true);
    ASSERT_EQ(purchases().size(), 1u);
    EXPECT_EQ(purchases()[0], (storetest::PurchaseCall{product, "DOUBLE_PACK_PROMO", "lobby", 5000, 0, 0}));
}

// The lock is shared by the two sides and starts with each accepted press. At 1.9 s a press is
// still refused, at 2.1 s it buys again and starts a new lock.
TEST_F(DoublePackPromoTest, APressLocksBothSidesForTwoSecondsOrUntilACancel) {
    javaTakesPurchases();
    DoublePackPromoLayer* popup = shown();
    popup->onBuyRight();
    popup->onBuyLeft();
    popup->onBuyRight();
    EXPECT_EQ(purchases().size(), 1u) << "one press, one purchase";
    EXPECT_TRUE(popup->isBuyLocked());
    advanceSeconds(1.9);
    popup->onBuyLeft();
    EXPECT_EQ(purchases().size(), 1u);
    advanceSeconds(0.2);
    EXPECT_FALSE(popup->isBuyLocked());
    popup->onBuyLeft();
    ASSERT_EQ(purchases().size(), 2u);

    // Posted right after the third accepted press, while its lock is still on. The cancel must
    // drop both the lock and the awaited product, so that no wait is needed before the next
    // purchase.
    qx::NotificationCenter::getInstance()->postNotification(DoublePackPromoLayer::kCancelledEvent);
    EXPECT_FALSE(popup->isBuyLocked());
    EXPECT_EQ(popup->getPendingProductId(), "");
    popup->onBuyRight();
    EXPECT_EQ(purchases().size(), 3u) << "after a cancel the next press buys at once";
    popup->removePromo();
}

// A completion closes the popup only when three things hold: the popup is on display, it has a
// purchase pending and the product id is the pending one. The steps below break these one after
// another before posting the completion that matches.
TEST_F(DoublePackPromoTest, OnlyItsOwnPurchaseCompletedWhileItShowsClosesThePopup) {
    javaTakesPurchases();
    const std::string right = std::string(kPrefix) + "coinpack5";

    // Listed, not shown: a completion of the same product never reaches it.
    answer(reply(doublePack("", "listed")));
    // This offer sells the same coin pack as the one shown later, so only its being off the screen
    // tells the two apart.
    DoublePackPromoLayer* listed = held().back();
    deliverPicture(listed);
    completed(right);
    EXPECT_FALSE(listed->isClosing());

    DoublePackPromoLayer* popup = shown(doublePack());
    ASSERT_NE(popup, listed);
    completed(right);
    EXPECT_FALSE(popup->isClosing()) << "nothing was bought from it yet";
    popup->onBuyRight();
    completed(std::string(kPrefix) + "coinpack9");
    completed("");
    EXPECT_FALSE(popup->isClosing()) << "another store's or offer's purchase";
    EXPECT_NE(placement(), "purchase_success");

    // The popup takes itself off the scene at the end of its slide, and its position and parent
    // are still read after that.
    qx::RefPtr<DoublePackPromoLayer> kept(popup);
    const float y = popup->getPositionY();
    completed(right);
    EXPECT_EQ(placement(), "purchase_success") << "asked before the slide";
    EXPECT_TRUE(popup->isClosing());
    EXPECT_FLOAT_EQ(popup->getPositionY(), y);
    // A quarter of a second in, the popup is on its way down; after 0.75 s it is gone, having
    // moved by exactly the height of its background. The single log line shows that the removal
    // ran once.
    advanceSeconds(0.25);
    EXPECT_LT(popup->getPositionY(), y);
    advanceSeconds(0.5);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_FLOAT_EQ(popup->getPositionY(), y - popup->backSize().height);
    EXPECT_FALSE(promotions()->isPromoShown(PromoKind::DoublePack));
    EXPECT_EQ(logCount("double pack promo removed"), 1u);
    EXPECT_FALSE(listed->isClosing());
}

TEST_F(DoublePackPromoTest, TheCloseActsOnceAndAFailedStoreCallLeavesThePopupOpen) {
    DoublePackPromoLayer* popup = shown();
    qx::RefPtr<DoublePackPromoLayer> kept(popup);
    // No Java half takes the purchase.
    popup->onBuyRight();
    EXPECT_TRUE(logged("JNI Method not found"));
    EXPECT_EQ(popup->getPendingProductId(), "");
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_FALSE(popup->isClosing());

    ASSERT_NE(popup->getBackground(), nullptr);
    // The tap is made at the centre of the close button, where a buy area lies underneath, so it
    // also tests which of the two gets the touch.
    tap(centreOf(popup->getCloseButton()));
    EXPECT_TRUE(popup->isClosing()) << "the close button wins over the buy area under it";
    EXPECT_EQ(popup->getBackground(), nullptr);
    EXPECT_FALSE(popup->getLeftBuyButton()->isEnabled());
    EXPECT_FALSE(popup->getRightBuyButton()->isEnabled());
    const size_t calls = purchaseCalls().size();
    // Calling the methods directly goes round the disabled buttons, so this checks the guard
    // inside the methods. The second close must not start another slide or another removal.
    popup->onBuyLeft();
    popup->onClose();
    EXPECT_EQ(purchaseCalls().size(), calls) << "no purchase while closing";
    advanceSeconds(1.0);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(logCount("double pack promo removed"), 1u);
}
