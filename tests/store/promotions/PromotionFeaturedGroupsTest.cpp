// The reply's groups that make no popup of the manager's own: the lobby's featured offers, the scratch-off card
// offer (started at once or held for the dequeue, with the 120-second duplicate test) and the inbox messages
// handed to the inbox in one notification, with the messages that are left out and the values that are mended.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "casino_games/scratch_off/ScratchOffCardLayer.h"
#include "casino_games/scratch_off/ScratchOffManager.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ObjectWrapper.h"
#include "data/String.h"
#include "platform/FileUtils.h"
#include "platform/jni/JniHelper.h"
#include "store/inbox/InboxMessageData.h"
#include "store/promotions/LobbyFeaturedPromoData.h"
#include "store/promotions/OfferPopupFixture.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/ScratchOffCardPromoData.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

namespace {

// A featured offer that passes the keep test; extra members, written first, replace the usual ones.
std::string featured(const std::string& id, const std::string& extra = "") {
    // The extra members carry no comma at their end, since one is added here. With "coins":0 as
    // extra, the object holds coins twice, first 0 and then 2500, and the replacement relies on
    // the reader taking the first.
    return "{" + (extra.empty() ? "" : extra + ",") + R"("coinpack":"coinpack2","promoid":")" + id +
           R"(","image":"https://cdn/f/)" + id + R"(.png","coins":2500,"promo_type":0})";
}

std::string scratchOff(const std::string& extra = "", const std::string& id = "sc1") {
    // Extra members work as in featured: they come first and end without a comma. The usual values
    // keep each lowest value below its highest, so a case can break one rule at a time.
    return "{" + (extra.empty() ? "" : extra + ",") + R"("promoid":")" + id +
           R"(","coin_pack_id":"coinpack5","jackpot_symbol_odds_rate":4,"jackpot_multiplier_min":2,)"
           R"("jackpot_multiplier_max":5,"is_prize_gems":false,"base_prize_min":100,"base_prize_max":900,)"
           R"("award_5th_card_prize_coins":5000,"award_5th_card_prize_gems":3})";
}

// A message that passes every test of its kind; extra members, written first, replace the usual ones.
std::string message(const std::string& id, const std::string& type, const std::string& extra = "") {
    // The type decides which members are added at the end: a gift gets gems, a pack gets coins and
    // its tag, and the two machine kinds get a machine. Other types such as NEWS get none of
    // these. The picture's address is on the local machine, so the tests need no outside server.
    return "{" + (extra.empty() ? "" : extra + ",") + R"("inbox_id":7,"promoid":")" + id + R"(","promo_type":")" +
           type +
           R"(","cta":"Collect","message_duration":"3600","show_timer":"1","message":"Hi",)"
           R"("image_url":"http://127.0.0.1:1/m.png")" +
           (type == "GIFT" ? R"(,"gems":5)" : "") +
           (type == "SINGLE" ? R"(,"coins":"1000","coinpack":"coinpack1")" : "") +
           ((type == "SNEAK_PEEK" || type == "OPEN_MACHINE") ? R"(,"machinetag":"casino")" : "") + "}";
}

// The fixture listens for the inbox notification and keeps what each one carried, so a test can
// check both the messages and whether anything was posted at all.
class PromotionFeaturedGroupsTest : public offertest::OfferPopupTest<> {
protected:
    void SetUp() override {
        OfferPopupTest::SetUp();
        scene = runScene();
        qx::NotificationCenter::getInstance()->addObserver(
            &listener, PromotionsManager::kInboxReceivedEvent, [this](qx::Ref* object) {
                // The entry is added before the object is checked, so received grows by one with
                // each notification, even one that carries the wrong kind of object.
                received.emplace_back();
                auto* wrapper = dynamic_cast<ObjectWrapper*>(object);
                ASSERT_NE(wrapper, nullptr);
                // The references keep the dictionaries alive after the notification has ended. An
                // element that is not a dictionary is stored as null.
                for (qx::Ref* element : wrapper->getObjects())
                    received.back().emplace_back(dynamic_cast<qx::Dictionary*>(element));
            });
    }
    void TearDown() override {
        // The observer's function captures this fixture, so it has to be removed before the
        // fixture goes away.
        qx::NotificationCenter::getInstance()->removeAllObservers(&listener);
        // The shared manager would otherwise carry a running card into the next test.
        ScratchOffManager::purgeSharedScratchOffManager();
        OfferPopupTest::TearDown();
    }

    static void installFeature(const char* tag) {
        // Creating the feature's directory is enough for the game to treat the package as being on
        // the device; no files are needed in it.
        ASSERT_TRUE(qx::FileUtils::getInstance()->createDirectory(Tools::getAssetsPathByFeature(tag)));
    }
    static std::vector<std::string> featuredIds() {
        // The ids come in the order of the manager's list, which the tests compare as it is.
        std::vector<std::string> ids;
        for (LobbyFeaturedPromoData* record : promotions()->getLobbyFeaturedPromos())
            ids.push_back(record->getPromoId());
        return ids;
    }
    // The ids of the messages of the latest hand-over, or none when nothing was handed over.
    std::vector<std::string> inboxIds() const {
        std::vector<std::string> ids;
        // Without this check, back() would be called on an empty vector when nothing was posted.
        if (received.empty()) return ids;
        for (const qx::RefPtr<qx::Dictionary>& entry : received.back())
            ids.push_back(InboxMessageData::textOf(entry.get(), "promoid"));
        return ids;
    }
    void answerInbox(const std::vector<std::string>& messages) {
        std::string list;
        // The comma goes before every message but the first, so an empty list still makes a valid
        // array.
        for (const std::string& entry : messages) list += (list.empty() ? "" : ",") + entry;
        answer(R"({"inboxpromos":[)" + list + "]}", "inbox");
    }

    // The listener has no code of its own. Its address is the key under which the observer is
    // added and later removed.
    struct Listener : qx::Ref {
    } listener;
    std::vector<std::vector<qx::RefPtr<qx::Dictionary>>> received;
};

// ---- the lobby's featured offers ------------------------------------------------------------------------

TEST_F(PromotionFeaturedGroupsTest, FeaturedOffersAreAllReadAndTheKeptOnesReported) {
    // The second offer has no coins and no gems and is dropped. The third has no coins either but
    // gives 4 gems, and one of the two is enough.
    answer(R"({"lobbyfeaturedpromos":[)" + featured("f1") + "," + featured("f2", R"("coins":0)") + "," +
           featured("f3", R"("gems":4,"coins":0,"promo_type":1,"machine_tag":"casino","url":"https://x")") +
           R"(],"conversionpromos":[{"promoid":"c"}]})");
    ASSERT_EQ(featuredIds(), (std::vector<std::string>{"f1", "f3"}));
    // The third offer sent is the second one kept, hence index 1.
    LobbyFeaturedPromoData* third = promotions()->getLobbyFeaturedPromos()[1];
    EXPECT_EQ(third->getGems(), 4);
    EXPECT_EQ(third->getCoinPack(), "coinpack2") << "the tag, not a product id";
    EXPECT_EQ(third->getPromoType(), LOBBY_FEATURED_PROMO_OPEN_MACHINE);
    EXPECT_EQ(third->getMachineTag(), "casino");
    EXPECT_EQ(third->getPlacement(), "lobby");
    ASSERT_EQ(reports("FEATURED_PROMO_LOAD").size(), 1u);
    // The report numbers the offers by their place in the reply, not in the kept list, so f3
    // appears as 2. One report covers the whole reply.
    EXPECT_NE(reports("FEATURED_PROMO_LOAD")[0].find(R"({"promos_loaded":" Promo 0 - f1 Promo 2 - f3"})"),
              std::string::npos);
    EXPECT_TRUE(promotions()->getConversionPromoLayers().empty()) << "the chain ends at the featured group";

    // The second reply is added to the kept offers instead of replacing them, so f1 is listed
    // twice.
    answer(R"({"lobbyfeaturedpromos":[)" + featured("f1") + "]}");
    EXPECT_EQ(featuredIds(), (std::vector<std::string>{"f1", "f3", "f1"})) << "no duplicate test";
}

TEST_F(PromotionFeaturedGroupsTest, AFeaturedOfferThatFailsItsTestIsDroppedAlone) {
    struct Case {
        const char* what;
        std::string offer;
    };
    // The usual 2500 coins stay in each offer that does not replace them. The offer with gems of
    // 4294967296, one more than 32 bits can hold, is therefore dropped for that value alone and
    // not for giving nothing.
    const std::vector<Case> cases = {
        {"no members", "{}"},
        {"not an object", "5"},
        {"nothing given", featured("x", R"("coins":0)")},
        {"negative coins", featured("x", R"("coins":-2500)")},
        {"gems past 32 bits", featured("x", R"("gems":4294967296)")},
        {"a kind the lobby does not know", featured("x", R"("promo_type":9)")},
        {"no picture", featured("x", R"("image":"")")},
        {"a pack tag that is not a text", featured("x", R"("coinpack":2)")},
        {"an id that is not a text", featured("x", R"("promoid":12)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Featured offers pile up over replies, so without the reset the "ok" of the case before
        // would still be listed.
        promotions()->resetAllPromotions();
        // The bad offer stands before the good one, so a reader that gave up at the first failure
        // would lose "ok" too.
        answer(R"({"lobbyfeaturedpromos":[)" + c.offer + "," + featured("ok") + "]}");
        EXPECT_EQ(featuredIds(), std::vector<std::string>{"ok"});
    }
}

// ---- the scratch-off card -------------------------------------------------------------------------------

TEST_F(PromotionFeaturedGroupsTest, AScratchOffOfferIsKeptOnlyWhenItMakesACard) {
    struct Case {
        const char* what;
        std::string extra;
        bool kept;
    };
    // The two ranges follow different rules: multipliers of 2 and 2 are accepted, while base
    // prizes of 100 and 100 are not. A lowest multiplier of 6 above the highest of 5 is refused.
    const std::vector<Case> cases = {
        {"as sent", "", true},
        {"equal jackpot multipliers", R"("jackpot_multiplier_max":2)", true},
        {"equal base prizes", R"("base_prize_max":100)", false},
        {"a lowest multiplier above the highest", R"("jackpot_multiplier_min":6)", false},
        {"no odds", R"("jackpot_symbol_odds_rate":0)", false},
        {"an unknown pack", R"("coin_pack_id":"coinpack99")", false},
        {"a pack that is not a text", R"("coin_pack_id":5)", false},
        {"no fifth-card gems", R"("award_5th_card_prize_gems":0)", false},
        {"negative fifth-card coins", R"("award_5th_card_prize_coins":-5000)", false},
        {"no id", R"("promoid":"")", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        promotions()->resetAllPromotions();
        answer(R"({"scratchoffcardpromos":[)" + scratchOff(c.extra) + "]}");
        ASSERT_EQ(promotions()->getScratchOffCardPromos().size(), c.kept ? 1u : 0u);
        // The display has not been enabled in this test, so a kept offer stays in the list and is
        // also reported as ready.
        EXPECT_EQ(promotions()->isPromoReady(PromoKind::ScratchOffCard), c.kept);
    }
    promotions()->resetAllPromotions();
    answer(R"({"scratchoffcardpromos":[)" + scratchOff() + "]}");
    ASSERT_EQ(promotions()->getScratchOffCardPromos().size(), 1u);
    ScratchOffCardPromoData* record = promotions()->getScratchOffCardPromos()[0];
    EXPECT_EQ(record->promoId, "sc1");
    // A card offer holds the full product id made from the pack tag, unlike a featured offer,
    // which keeps the tag itself.
    EXPECT_EQ(record->productId, "com.kestrova.quorvex.coinpack5");
    EXPECT_EQ(record->jackpotSymbolOddsRate, 4);
    // Exact comparison is fine here, because small whole numbers have exact floating-point values.
    EXPECT_EQ(record->jackpotMultiplierMin, 2.0);
    EXPECT_EQ(record->jackpotMultiplierMax, 5.0);
    EXPECT_EQ(record->basePrizeMin, 100.0);
    EXPECT_EQ(record->basePrizeMax, 900.0);
    EXPECT_EQ(record->award5thCardPrizeCoins, 5000.0);
    EXPECT_EQ(record->award5thCardPrizeGems, 3);
    EXPECT_EQ(record->placement, "lobby");
}

TEST_F(PromotionFeaturedGroupsTest, AHeldScratchOffOfferAgesLikeThePopups) {
    const std::string body = R"({"scratchoffcardpromos":[)" + scratchOff() + "]}";
    answer(body);
    // The creation date shows which of two offers with the same id was kept, since the count is 1
    // either way.
    const std::string firstMade = promotions()->getScratchOffCardPromos()[0]->creationDate;
    moveCalendar(119.0);
    answer(body);
    ASSERT_EQ(promotions()->getScratchOffCardPromos().size(), 1u) << "119 s: still on hand";
    EXPECT_EQ(promotions()->getScratchOffCardPromos()[0]->creationDate, firstMade);
    // This brings the age to exactly 120 s, where the offer is replaced. The age runs from the
    // first offer: the duplicate that came at 119 s did not restart it.
    moveCalendar(1.0);
    answer(body);
    ASSERT_EQ(promotions()->getScratchOffCardPromos().size(), 1u) << "120 s: the older gives way";
    EXPECT_NE(promotions()->getScratchOffCardPromos()[0]->creationDate, firstMade);
}

TEST_F(PromotionFeaturedGroupsTest, AScratchOffOfferStartsAtOnceOrFromTheDequeueWhileItsPackageIsThere) {
    AppSettings::setSeenFirstExperienceOnStageSelectLobby(true);
    const std::string body = R"({"scratchoffcardpromos":[)" + scratchOff() + "]}";
    promotions()->enableDisplay();
    answer(body);
    // Even with the display on, the offer is dropped for good when the package is absent, so
    // installing the package later does not bring it back.
    EXPECT_EQ(ScratchOffManager::sharedScratchOffManager()->getBaseLayer(), nullptr) << "no package: nothing starts";
    EXPECT_TRUE(promotions()->getScratchOffCardPromos().empty()) << "nor is it held";

    // From here on the package counts as present, and the same kind of reply starts a card at
    // once.
    installFeature(ScratchOffManager::kFeatureTag);
    answer(R"({"scratchoffcardpromos":[)" + scratchOff("", "sc2") + "]}");
    ModalLayer* flow = ScratchOffManager::sharedScratchOffManager()->getBaseLayer();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->getParent(), scene);
    EXPECT_EQ(flow->getZOrder(), 17);
    // Two offers have been sent by now, but only the one that started a card is reported as
    // displayed.
    ASSERT_EQ(reports("PROMOTION_DISPLAYED").size(), 1u);
    EXPECT_NE(reports("PROMOTION_DISPLAYED")[0].find(R"({"promo_id":"sc2"})"), std::string::npos);
    // Ending the running card clears the way for the next one, since an open flow keeps other card
    // offers waiting.
    ScratchOffManager::purgeSharedScratchOffManager();
    advance();  // the card's screen, on its way while its pictures were decoded, is dropped

    // Held while the display is off, then taken by the dequeue, one at a time.
    promotions()->disableDisplay();
    answer(R"({"scratchoffcardpromos":[)" + scratchOff("", "sc3") + "]}");
    answer(R"({"scratchoffcardpromos":[)" + scratchOff("", "sc4") + "]}");
    // The 120-second test compares offers with the same id, so sc3 and sc4 are both held although
    // no time passed between them.
    ASSERT_EQ(promotions()->getScratchOffCardPromos().size(), 2u);
    promotions()->enableDisplay();
    promotions()->dequeuePromotionsUnder(scene, 30);
    ASSERT_NE(ScratchOffManager::sharedScratchOffManager()->getPromoData(), nullptr);
    // The dequeue takes sc4, the last to arrive, and leaves sc3 in the list.
    EXPECT_EQ(ScratchOffManager::sharedScratchOffManager()->getPromoData()->promoId, "sc4") << "the newest first";
    EXPECT_TRUE(promotions()->isPromoShown(PromoKind::ScratchOffCard));
    advance();  // the card's first screen comes
    promotions()->dequeuePromotionsUnder(scene, 30);
    EXPECT_EQ(promotions()->getScratchOffCardPromos().size(), 1u) << "not while a card runs";
    // Ready means more than held: sc3 is still in the list, but it cannot be shown while sc4 runs.
    EXPECT_FALSE(promotions()->isPromoReady(PromoKind::ScratchOffCard));
}

// The player is in the store buying a card when the game comes back to the foreground and its offers arrive:
// the flow that asked the store stays for the answer, and the new offer waits, held.
TEST_F(PromotionFeaturedGroupsTest, AScratchOffOfferArrivingWhileACardIsBeingBoughtWaitsForThatFlow) {
    AppSettings::setSeenFirstExperienceOnStageSelectLobby(true);
    installFeature(ScratchOffManager::kFeatureTag);
    qx::JniHelper::registerStandIn(ScratchOffManager::kJavaClass, ScratchOffManager::kPurchaseMethod,
                                   ScratchOffManager::kPurchaseSignature,
                                   [](const std::vector<qx::JniValue>&) { return qx::JniValue(); });
    promotions()->enableDisplay();
    answer(R"({"scratchoffcardpromos":[)" + scratchOff("", "sc2") + "]}");
    ScratchOffManager* manager = ScratchOffManager::sharedScratchOffManager();
    ModalLayer* flow = manager->getBaseLayer();
    ASSERT_NE(flow, nullptr);
    // The flow is taken from its introduction to the purchase screen first, as it would be when a
    // player buys a card.
    manager->removeIntroductionScreenAndDisplayPurchaseScreen();
    manager->purchaseAScratchOffCard();
    // The rest of the test is about a pending purchase, so it stops here if there is none.
    ASSERT_TRUE(manager->isPurchasePending());

    answer(R"({"scratchoffcardpromos":[)" + scratchOff("", "sc5") + "]}", "will_enter_foreground");
    // The same layer, still on the scene and still under the id sc2, shows that the flow was
    // neither rebuilt nor taken over by the new offer.
    EXPECT_EQ(manager->getBaseLayer(), flow);
    EXPECT_EQ(flow->getParent(), scene);
    EXPECT_EQ(manager->getPromoId(), "sc2");
    ASSERT_EQ(promotions()->getScratchOffCardPromos().size(), 1u) << "the new offer waits";
    // The second way to start a card is tried too. The offer must survive a dequeue that cannot
    // use it.
    promotions()->dequeuePromotionsUnder(scene, 17);
    EXPECT_EQ(manager->getBaseLayer(), flow) << "nor does the dequeue start it over the open flow";
    EXPECT_EQ(promotions()->getScratchOffCardPromos().size(), 1u);

    // The store's answer carries the id of the card that was paid for. It can only be used because
    // the flow for sc2 is still there.
    qx::NotificationCenter::getInstance()->postNotification(ScratchOffManager::kCompletedEvent,
                                                            qx::String::create("sc2"));
    EXPECT_TRUE(manager->isShowingPreScratch()) << "the paid card is shown";
    qx::JniHelper::unregisterStandIn(ScratchOffManager::kJavaClass, ScratchOffManager::kPurchaseMethod,
                                     ScratchOffManager::kPurchaseSignature);
}

// ---- the inbox messages -------------------------------------------------------------------------------

TEST_F(PromotionFeaturedGroupsTest, InboxMessagesReachTheInboxAsTextsWithTheirBundle) {
    // The message itself is good, so the missing package is the only reason why nothing is posted.
    answerInbox({message("m1", "GIFT")});
    EXPECT_TRUE(received.empty()) << "the inbox is not on the device";

    installFeature("inbox");
    answerInbox(
        {message("g", "GIFT", R"("coins":1500.5,"black_diamonds":2)"),
         message("s", "SINGLE",
                 R"("bundle_data":{"text_alignment":"1","bundle_with_gift":true,)"
                 R"("bundle_pack1":{"type":"coins","amount":"10"},"bundle_pack2":{"type":"gems","amount":"2"}})"),
         message("p", "SNEAK_PEEK"), message("o", "OPEN_MACHINE"), message("i", "NEWS")});
    // All five arrive in one notification and in the order sent. The assertion also guards the
    // fixed indexes used below.
    ASSERT_EQ(inboxIds(), (std::vector<std::string>{"g", "s", "p", "o", "i"}));
    const auto& messages = received.back();
    const auto textOf = [&messages](size_t at, const char* key) {
        return InboxMessageData::textOf(messages[at].get(), key);
    };
    // Numbers become texts: one with a fraction gets six decimals, so 1500.5 reads "1500.500000",
    // while the whole number 5 reads "5".
    EXPECT_EQ(textOf(0, "coins"), "1500.500000");
    EXPECT_EQ(textOf(0, "gems"), "5");
    EXPECT_EQ(textOf(0, "black_diamonds"), "2");
    EXPECT_EQ(textOf(0, "image_url"), "http://127.0.0.1:1/m.png");
    EXPECT_EQ(textOf(0, "cta"), "Collect");
    EXPECT_EQ(textOf(0, "message_duration"), "3600");
    EXPECT_EQ(textOf(1, "coinpack"), "coinpack1") << "the tag as sent";
    EXPECT_EQ(textOf(2, "machinetag"), "casino");
    // The reply's bundle_data reaches the inbox under the key coinpackdata, as a dictionary and
    // not as text.
    auto* bundle = dynamic_cast<qx::Dictionary*>(messages[1]->objectForKey("coinpackdata"));
    ASSERT_NE(bundle, nullptr);
    EXPECT_NE(bundle->objectForKey("bundle_pack1"), nullptr);
    // A message without bundle data still has this key, with an empty dictionary, so a reader
    // finds an object there and not null.
    auto* none = dynamic_cast<qx::Dictionary*>(messages[0]->objectForKey("coinpackdata"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->count(), 0u) << "empty without bundle data";
}

TEST_F(PromotionFeaturedGroupsTest, AnInboxMessageThatFailsItsTestIsLeftOutAlone) {
    installFeature("inbox");
    struct Case {
        const char* what;
        std::string message;
    };
    // Each case breaks one rule of an otherwise good message. A NEWS message needs no machine, but
    // one that it names must still be known. Coins of "12abc" are refused although the text starts
    // with a number, and one negative amount inside the bundle drops the whole message.
    const std::vector<Case> cases = {
        {"no inbox id", R"({"promoid":"x","promo_type":"NEWS","cta":"Go","message_duration":"1","show_timer":"0"})"},
        {"not an object", "[1]"},
        {"no button text", message("x", "NEWS", R"("cta":"")")},
        {"no timer flag", message("x", "NEWS", R"("show_timer":null)")},
        {"no type", message("x", "", "")},
        {"a gift that gives nothing", message("x", "GIFT", R"("gems":null)")},
        {"a pack without its tag", message("x", "SINGLE", R"("coinpack":"")")},
        {"a pack that gives nothing", message("x", "SINGLE", R"("coins":"")")},
        {"a machine message without machine", message("x", "SNEAK_PEEK", R"("machinetag":"")")},
        {"a machine the lobby does not have", message("x", "OPEN_MACHINE", R"("machinetag":"../../data")")},
        {"any message naming an unknown machine", message("x", "NEWS", R"("machinetag":"nowhere")")},
        {"negative gems", message("x", "GIFT", R"("gems":-5)")},
        {"coins that are no number", message("x", "SINGLE", R"("coins":"lots")")},
        {"coins followed by letters", message("x", "GIFT", R"("coins":"12abc")")},
        {"a negative bundle amount",
         message("x", "SINGLE",
                 R"("bundle_data":{"text_alignment":"1","bundle_with_gift":true,)"
                 R"("bundle_pack1":{"type":"coins","amount":"-10"},"bundle_pack2":{"type":"gems","amount":"2"}})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // inboxIds reads the latest hand-over, so without this a case that posted nothing would
        // pass on the "ok" left by the case before.
        received.clear();
        answerInbox({c.message, message("ok", "NEWS")});
        EXPECT_EQ(inboxIds(), std::vector<std::string>{"ok"});
    }
    received.clear();
    // With the only message refused, the manager posts no notification at all rather than one with
    // an empty list.
    answerInbox({message("x", "GIFT", R"("gems":-5)")});
    EXPECT_TRUE(received.empty()) << "no message left: nothing is posted";
}

TEST_F(PromotionFeaturedGroupsTest, ABadDurationReadsZeroAndTheTwoPackGroupComesFirst) {
    installFeature("inbox");
    struct Case {
        const char* duration;
        const char* read;
    };
    // The durations are written as raw JSON, so both the text "90" and the number 90 are tried.
    // Words, negative numbers and 1e999, which is too large for a double, all read as "0", and the
    // message is kept in each case.
    const Case cases[] = {{R"("90")", "90"}, {"90", "90"}, {R"("soon")", "0"}, {"-30", "0"}, {R"("1e999")", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        // The first part is made a std::string because two plain character pointers cannot be
        // added.
        answerInbox({message("d", "NEWS", std::string(R"("message_duration":)") + c.duration)});
        ASSERT_EQ(inboxIds(), std::vector<std::string>{"d"});
        EXPECT_EQ(InboxMessageData::textOf(received.back()[0].get(), "message_duration"), c.read);
    }

    // The loop has left hand-overs behind, and the last check needs an empty list to show that
    // nothing new was posted.
    received.clear();
    // The package is installed and the message is good, so the two-pack group in the same reply is
    // what keeps the inbox group from being read.
    answer(R"({"doublepackpromos":[{"promoid":"dp"}],"inboxpromos":[)" + message("m", "NEWS") + "]}", "inbox");
    EXPECT_TRUE(received.empty()) << "the two-pack group is read instead";
}

}  // namespace
