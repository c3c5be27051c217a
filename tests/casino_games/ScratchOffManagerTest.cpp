// The scratch-off flow from the offer to the bought card: the Java half's purchase call, which completions
// count, a cancelled purchase, a bought card that survives the flow's end, and the kept card's reading.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "casino_games/ScratchOffFlowFixture.h"
#include "data/Wallet.h"
#include "menus/Menu.h"

namespace {

using scratchofftest::kProduct;

// The fixture adds two read-only views to the shared flow helpers: the recorded purchase calls and
// the buy menu in the node tree. The tests call the manager's methods in the order the screens
// would, then deliver a completion or post the cancel event, and read the outcome from the
// manager, the settings and the kept and asked-for state.
class ScratchOffManagerTest : public scratchofftest::ScratchOffFlowTest {
protected:
    // Filters by method name alone, so a test that cares about the class or signature has to check
    // them itself. The result is a copy taken at the time of the call: after another press it must
    // be fetched again.
    std::vector<qx::JniCall> purchaseCalls() const {
        std::vector<qx::JniCall> calls;
        for (const qx::JniCall& call : jniCalls()) {
            if (call.methodName == Manager::kPurchaseMethod) calls.push_back(call);
        }
        return calls;
    }
    // Walks two tags down from the base layer, so it needs an open flow. It gives null when the
    // background or the menu is not there, or when the tagged node is no Menu; callers assert on
    // that before they use it.
    qx::Menu* buyMenu() const {
        qx::Node* back = manager()->getBaseLayer()->getChildByTag(Manager::kBackgroundTag);
        return back ? dynamic_cast<qx::Menu*>(back->getChildByTag(Manager::kBuyMenuTag)) : nullptr;
    }
};

TEST_F(ScratchOffManagerTest, BuyingCallsPurchaseItemWithTheOffersProductAndSourceOnce) {
    start(offer("sc-1"));
    EXPECT_TRUE(manager()->isShowingIntroduction());
    EXPECT_TRUE(logged("[eventTag: SCRATCH_OFF_CARD_OPENED]"));
    ASSERT_EQ(manager()->getBaseLayer()->getParent(), scene);
    EXPECT_EQ(manager()->getBaseLayer()->getZOrder(), 17);
    EXPECT_EQ(manager()->getBaseLayer()->getTag(), Manager::kBaseLayerTag);

    buy();
    const std::vector<qx::JniCall> calls = purchaseCalls();
    // An ASSERT, as the lines after it index the first call. The size of args is asserted for the
    // same reason before its six entries are read.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].className, "com/kestrova/quorvex/utils/Tools");
    // In JNI notation this is three Strings, then long, int, long, returning void. The accessors
    // below follow that order: asString for 0 to 2, asLong for 3 and 5, asInt for 4.
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;JIJ)V");
    EXPECT_TRUE(calls[0].found);
    ASSERT_EQ(calls[0].args.size(), 6u);
    EXPECT_EQ(calls[0].args[0].asString(), kProduct);
    EXPECT_EQ(calls[0].args[1].asString(), "SCRATCH_CARD");
    EXPECT_EQ(calls[0].args[2].asString(), "SCRATCH_OFF_CARD-sc-1");
    EXPECT_EQ(calls[0].args[3].asLong(), 0);
    EXPECT_EQ(calls[0].args[4].asInt(), 0);
    EXPECT_EQ(calls[0].args[5].asLong(), 0);
    // The store's settlement finds the offer through the app.
    EXPECT_EQ(app()->offerPurchase().currentScratchOffCardPromoId, "sc-1");
    EXPECT_EQ(app()->offerPurchase().currentScratchOffCardProductId, kProduct);

    EXPECT_TRUE(manager()->isPurchasePending());
    ASSERT_NE(buyMenu(), nullptr);
    EXPECT_FALSE(buyMenu()->isEnabled()) << "close and buy wait for the store";
    // Calls the manager directly, past the disabled menu, so it is the manager's own pending state
    // that has to refuse the second purchase.
    manager()->purchaseAScratchOffCard();
    EXPECT_EQ(purchaseCalls().size(), 1u) << "a second press starts nothing";
}

TEST_F(ScratchOffManagerTest, WithoutTheJavaMethodNoPurchaseStartsAndTheButtonsStayUsable) {
    qx::JniHelper::unregisterStandIn(Manager::kJavaClass, Manager::kPurchaseMethod, Manager::kPurchaseSignature);
    start(offer());
    buy();
    EXPECT_TRUE(logged("---JNI METHOD NOT FOUND---"));
    // With no Java call made, no completion or cancel event would come to end a pending state, so
    // none may begin; otherwise close and buy would stay disabled.
    EXPECT_FALSE(manager()->isPurchasePending());
    ASSERT_NE(buyMenu(), nullptr);
    EXPECT_TRUE(buyMenu()->isEnabled());
}

TEST_F(ScratchOffManagerTest, OnlyTheFlowsOwnPendingPurchaseBringsACardAndOnlyOne) {
    // One row: a setup, the completion texts delivered after it, and the three outcomes. Shown,
    // kept as bought and still asked for are separate, because a card can be bought without being
    // shown.
    struct Case {
        const char* name;
        std::function<void()> before;
        std::vector<std::string> completions;
        bool card;
        bool bought;      // the card is kept as bought, shown or not (the next start reopens it)
        bool askedStill;  // the card stays asked for: no completion of its own came
    };
    const std::vector<Case> cases = {
        {"no flow open", [] {}, {"sc-1"}, false, false, false},
        {"the flow ended, its base layer gone with the scene's children",
         [this] {
             // The purchase is pending when the scene loses its children. The completion then
             // finds no layer to show a card on, yet the card was paid for, so it is kept: card is
             // false and bought is true.
             start(offer("sc-1"));
             buy();
             scene->removeAllChildren();
         },
         {"sc-1"},
         false,
         true,
         false},
        {"nothing bought yet", [this] { start(offer("sc-1")); }, {"sc-1"}, false, false, false},
        {"another offer's purchase",
         [this] {
             // A completion that names another offer must leave this purchase waiting, so the card
             // is neither shown nor kept as bought and stays asked for.
             start(offer("sc-1"));
             buy();
         },
         {"sc-2", ""},
         false,
         false,
         true},
        {"the offer's, delivered twice",
         [this] {
             // The second delivery finds nothing pending any more. The consecutive count checked
             // below is therefore 1 after two completions, not 2.
             start(offer("sc-1"));
             buy();
         },
         {"sc-1", "sc-1"},
         true,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count and the kept offer outlive the manager. Without this reset, the card left
        // bought by the second row would be reopened by the third row's start in place of its
        // introduction.
        AppSettings::setNumberOfCardsScratched(0);
        Manager::clearKeptOffer();
        c.before();
        for (const std::string& text : c.completions) complete(text);
        EXPECT_EQ(manager()->isShowingPreScratch(), c.card);
        EXPECT_EQ(AppSettings::getNumberOfCardsScratched(), 0) << "a card counts when it is scratched to its win";
        EXPECT_EQ(manager()->getNumConsecutiveScratches(), c.card ? 1 : 0);
        EXPECT_EQ(kept(), c.bought);
        EXPECT_EQ(asked(), c.askedStill);
        if (c.card) {
            EXPECT_FALSE(manager()->isShowingPurchase());
            EXPECT_NE(manager()->getCard(), nullptr) << "the preview card";
        }
        // Ends the row's flow together with its pending state. The row with another offer's
        // purchase is still waiting here, and a waiting manager would refuse the next row's start.
        Manager::purgeSharedScratchOffManager();
        scene->removeAllChildren();
    }
}

// A card being bought is kept as asked for from the ask (as bought only from its completion), and the flow
// that asked stays until the answer comes, whatever offer arrives meanwhile.
TEST_F(ScratchOffManagerTest, ACardBeingBoughtIsKeptAsAskedForAndItsFlowIsNotReplaced) {
    start(offer("sc-1"));
    buy();
    ASSERT_TRUE(manager()->isPurchasePending());
    EXPECT_TRUE(asked()) << "asked for before the store answers";
    EXPECT_FALSE(kept()) << "not bought before the store answers";
    // Holds a reference, so that the layer can still be compared and asked for its parent after a
    // later offer has replaced it.
    qx::RefPtr<ModalLayer> flow(manager()->getBaseLayer());
    // While a purchase is pending the start returns false and changes nothing: same base layer,
    // same parent, same promo id. A completion for sc-1 can then still find its flow.
    EXPECT_FALSE(manager()->startScratchOffWithParentNode(scene, 17, offer("sc-2")));
    EXPECT_EQ(manager()->getBaseLayer(), flow.get());
    EXPECT_EQ(flow->getParent(), scene);
    EXPECT_EQ(manager()->getPromoId(), "sc-1");
    EXPECT_TRUE(manager()->isPurchasePending());
    complete("sc-1");
    EXPECT_TRUE(manager()->isShowingPreScratch()) << "the paid card is shown";
    EXPECT_TRUE(kept());
    EXPECT_FALSE(asked());

    // With no purchase pending, a new offer replaces the flow (its kept card let go, so that the new offer's
    // introduction shows rather than the card reopened).
    Manager::clearKeptOffer();
    start(offer("sc-3"));
    EXPECT_EQ(manager()->getPromoId(), "sc-3");
    // The old layer has left the scene; it is still readable here through the reference held
    // above.
    EXPECT_EQ(flow->getParent(), nullptr);

    // A purchase that is cancelled or cannot start owes nothing.
    struct Case {
        const char* what;
        bool javaMethod;
    };
    for (const Case& c : {Case{"cancelled", true}, Case{"no Java method", false}}) {
        SCOPED_TRACE(c.what);
        if (!c.javaMethod)
            qx::JniHelper::unregisterStandIn(Manager::kJavaClass, Manager::kPurchaseMethod,
                                             Manager::kPurchaseSignature);
        start(offer("sc-4"));
        buy();
        // Straight after the press the two rows differ: with the method the card is asked for
        // until the cancel event, without it the ask has already been withdrawn.
        EXPECT_EQ(asked(), c.javaMethod) << "asked for while the store is asked";
        if (c.javaMethod) qx::NotificationCenter::getInstance()->postNotification(Manager::kCancelledEvent);
        EXPECT_FALSE(manager()->isPurchasePending());
        EXPECT_FALSE(asked());
        EXPECT_FALSE(kept());
    }
}

TEST_F(ScratchOffManagerTest, ACancelledPurchaseFreesCloseAndBuy) {
    start(offer("sc-1"));
    // Posted here without an object and further down with a String as its object, so the handler
    // has to cope with both forms.
    qx::NotificationCenter::getInstance()->postNotification(Manager::kCancelledEvent);
    EXPECT_TRUE(manager()->isShowingIntroduction()) << "nothing pending: nothing changes";

    buy();
    ASSERT_FALSE(buyMenu()->isEnabled());
    qx::NotificationCenter::getInstance()->postNotification(Manager::kCancelledEvent,
                                                            qx::String::create(Manager::kCancelledEvent));
    EXPECT_FALSE(manager()->isPurchasePending());
    EXPECT_TRUE(buyMenu()->isEnabled());
    // A completion that comes after the cancel has no pending purchase to match, even though its
    // id is that of the open offer.
    complete("sc-1");
    EXPECT_FALSE(manager()->isShowingPreScratch()) << "a cancelled purchase brings no card";

    manager()->purchaseAScratchOffCard();
    // Two calls in total: the cancelled one and this new one. The cancel must therefore clear the
    // pending state, or the press would be ignored as a repeat.
    EXPECT_EQ(purchaseCalls().size(), 2u);
    complete("sc-1");
    EXPECT_TRUE(manager()->isShowingPreScratch());
}

TEST_F(ScratchOffManagerTest, ABoughtCardIsKeptUntilItsPrizeIsCreditedAndAStartReopensIt) {
    start(offer("sc-1"));
    buy();
    complete("sc-1");
    ASSERT_TRUE(kept());
    // The game goes before the card is scratched.
    scene->removeAllChildren();
    Manager::purgeSharedScratchOffManager();

    // The start passes sc-9, but a kept card goes first: the promo id below is sc-1 and the
    // introduction is skipped, so a paid card is not lost to a newer offer.
    start(offer("sc-9"));
    EXPECT_FALSE(manager()->isShowingIntroduction());
    EXPECT_TRUE(manager()->isShowingPreScratch()) << "the bought card is back";
    EXPECT_EQ(manager()->getPromoId(), "sc-1");
    EXPECT_EQ(AppSettings::getNumberOfCardsScratched(), 0) << "not counted before its win";

    // Taken before the scratching, since the prize is credited at the win and not at collect. The
    // difference afterwards must equal the won prize.
    const double before = g_rMyBalance;
    scratchToWin();
    EXPECT_FALSE(kept()) << "the prize is paid: nothing to keep";
    EXPECT_EQ(AppSettings::getNumberOfCardsScratched(), 1) << "counted once, at its win";
    EXPECT_GT(manager()->getWonPrize(), 0.0);
    EXPECT_NEAR(g_rMyBalance - before, manager()->getWonPrize(), 1e-6) << "credited when drawn";
    const double paid = g_rMyBalance;
    // The flow stops before collect: nothing is lost, nothing is paid twice.
    scene->removeAllChildren();
    // Gives any step still waiting from the win screen time to run. If one credited the prize
    // again, the balance would differ from the amount noted above.
    advanceSeconds(3.0);
    EXPECT_DOUBLE_EQ(g_rMyBalance, paid);
    qxtest::expectWalletStored();
}

TEST_F(ScratchOffManagerTest, TheClosesOfTheLoopAndTheBoughtCardsScreen) {
    start(offer());
    manager()->removeIntroductionScreenAndExit();
    EXPECT_FALSE(manager()->isFlowOpen());

    start(offer());
    buy();
    complete("sc-1");
    // The bought card's close starts scratching by finger: it cannot be left unscratched.
    manager()->removePreScratchCardScreenAndDisplayScratchCardScreen();
    EXPECT_TRUE(manager()->isShowingScratchCard());
    EXPECT_TRUE(manager()->isFlowOpen());
    ScratchOffCardLayer* card = manager()->getCard();
    ASSERT_NE(card, nullptr);
    // The card starts scratching at the smaller size and grows: 0.83 in the frame of the change,
    // full size 0.6 seconds later.
    EXPECT_FLOAT_EQ(card->getScale(), 0.83f);
    advanceSeconds(0.6);
    EXPECT_FLOAT_EQ(card->getScale(), 1.f);
    EXPECT_TRUE(qx::NotificationCenter::getInstance()->isObserving(manager(), Manager::kCardWonEvent));

    // Another card's win (the bundle boost's) is not this flow's.
    ScratchOffCardLayer* other = ScratchOffCardLayer::createWithJackpotOddsRate(1);
    qx::NotificationCenter::getInstance()->postNotification(Manager::kCardWonEvent, other);
    EXPECT_EQ(manager()->getWonPrize(), 0.0);
    EXPECT_TRUE(manager()->isShowingScratchCard());

    // The manager goes while its card is scratched: the flow goes with it, nothing calls the freed manager.
    manager()->getCard()->startAutoScratchAnimation();
    Manager::purgeSharedScratchOffManager();
    EXPECT_EQ(scene->getChildByTag(Manager::kBaseLayerTag), nullptr);
    // Runs the clock on after the purge, so that a callback still scheduled would come due here.
    advanceSeconds(16.0);
}

TEST_F(ScratchOffManagerTest, AKeptCardIsReadBackWithTheCompiledInValueOfEveryUnusableField) {
    // The numbers all differ, so two fields swapped in writing or in reading would show up in the
    // comparison below.
    ScratchOffCardPromoData::Terms terms;
    terms.promoId = "sc-3";
    terms.placement = "machine";
    terms.productId = kProduct;
    terms.jackpotSymbolOddsRate = 4;
    terms.jackpotMultiplierMin = 2.5;
    terms.jackpotMultiplierMax = 6.0;
    terms.isPrizeGems = true;
    terms.basePrizeMin = 120.0;
    terms.basePrizeMax = 480.0;
    terms.award5thCardPrizeCoins = 9000.0;
    terms.award5thCardPrizeGems = 3;
    ScratchOffCardPromoData* original = ScratchOffCardPromoData::createWithPromoId(terms);
    ScratchOffCardPromoData* back = ScratchOffCardPromoData::createFromKeptText(original->toKeptText());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->promoId, "sc-3");
    EXPECT_EQ(back->placement, "machine");
    EXPECT_EQ(back->productId, kProduct);
    EXPECT_EQ(back->jackpotSymbolOddsRate, 4);
    EXPECT_DOUBLE_EQ(back->jackpotMultiplierMin, 2.5);
    EXPECT_DOUBLE_EQ(back->jackpotMultiplierMax, 6.0);
    EXPECT_TRUE(back->isPrizeGems);
    EXPECT_DOUBLE_EQ(back->basePrizeMin, 120.0);
    EXPECT_DOUBLE_EQ(back->basePrizeMax, 480.0);
    EXPECT_DOUBLE_EQ(back->award5thCardPrizeCoins, 9000.0);
    EXPECT_EQ(back->award5thCardPrizeGems, 3);

    using Data = ScratchOffCardPromoData;
    // The two ids a kept card cannot do without, as members without braces. A row adds the braces
    // and whatever further members it tests; the rows that lack an id or give it another type
    // yield no card.
    const std::string ids = R"("promoid":"sc-3","product_id":"p")";
    // card says whether a record comes back at all. check looks at the fields of a record that
    // does, and is null where there is nothing more to compare.
    struct Case {
        std::string text;
        bool card;
        std::function<void(const Data&)> check;
    };
    const std::vector<Case> cases = {
        {"not json", false, nullptr},
        {"[1,2]", false, nullptr},
        {qxtest::deeplyNested(), false, nullptr},
        {"{" + ids + R"(,"note":)" + qxtest::deeplyNested() + "}", true, nullptr},
        {R"({"product_id":"p"})", false, nullptr},
        {R"({"promoid":7,"product_id":"p"})", false, nullptr},
        {R"({"promoid":"sc-3","product_id":["p"]})", false, nullptr},
        {"{" + ids + "}", true,
         [](const Data& d) {
             EXPECT_EQ(d.jackpotSymbolOddsRate, Data::kDefaultOddsRate);
             EXPECT_DOUBLE_EQ(d.basePrizeMin, Data::kDefaultPrizeMin);
             EXPECT_DOUBLE_EQ(d.basePrizeMax, Data::kDefaultPrizeMax);
             EXPECT_FALSE(d.isPrizeGems);
             EXPECT_EQ(d.award5thCardPrizeGems, Data::kDefaultAwardGems);
         }},
        {"{" + ids + R"(,"jackpot_symbol_odds_rate":"3","is_prize_gems":"yes","award_5th_card_prize_gems":0})", true,
         [](const Data& d) {
             // A value of the wrong type is not converted: the text "3" does not become the rate
             // 3, and "yes" does not become true. A gems award of 0 has the right type but is
             // unusable, so it too gets the default.
             EXPECT_EQ(d.jackpotSymbolOddsRate, Data::kDefaultOddsRate);
             EXPECT_FALSE(d.isPrizeGems);
             EXPECT_EQ(d.award5thCardPrizeGems, Data::kDefaultAwardGems);
         }},
        {"{" + ids +
             R"(,"jackpot_multiplier_min":9,"jackpot_multiplier_max":3,"base_prize_min":500,"base_prize_max":500})",
         true,
         [](const Data& d) {
             // The multiplier range 9 to 3 runs backwards and the prize range 500 to 500 has no
             // width. In both cases the two ends are replaced by the defaults.
             EXPECT_DOUBLE_EQ(d.jackpotMultiplierMin, Data::kDefaultMultiplierMin);
             EXPECT_DOUBLE_EQ(d.jackpotMultiplierMax, Data::kDefaultMultiplierMax);
             EXPECT_DOUBLE_EQ(d.basePrizeMin, Data::kDefaultPrizeMin);
             EXPECT_DOUBLE_EQ(d.basePrizeMax, Data::kDefaultPrizeMax);
         }},
        {"{" + ids + R"(,"base_prize_min":-4,"base_prize_max":300,"award_5th_card_prize_coins":"lots"})", true,
         [](const Data& d) {
             // Only the minimum of -4 is unusable, but keeping 300 beside a default minimum would
             // mix two ranges, so the maximum goes as well.
             EXPECT_DOUBLE_EQ(d.basePrizeMin, Data::kDefaultPrizeMin);
             EXPECT_DOUBLE_EQ(d.basePrizeMax, Data::kDefaultPrizeMax) << "a range is kept or replaced whole";
             EXPECT_DOUBLE_EQ(d.award5thCardPrizeCoins, Data::kDefaultAwardCoins);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        // Counted anew for each row: every text here, including those that still give a card, must
        // add at least one log line.
        const size_t before = logLines().size();
        Data* read = Data::createFromKeptText(c.text);
        EXPECT_EQ(read != nullptr, c.card);
        EXPECT_GT(logLines().size(), before) << "logged";
        if (read && c.check) c.check(*read);
    }

    // A kept text that cannot be read opens the usual flow.
    qx::KeyValueStore::getInstance()->setStringForKey(Manager::kKeptOfferKey, "{broken");
    start(offer("sc-5"));
    EXPECT_TRUE(manager()->isShowingIntroduction());
    EXPECT_EQ(manager()->getPromoId(), "sc-5");
}

}  // namespace
