// The grid machines' stores: the out-of-coins popup and what its buttons do, the coin and gem stores over
// one shading while they switch, the black-diamond store, the failure path offline, the store buttons'
// sounds and reports, and the stores a spin opens when its currency is short.

#include <gtest/gtest.h>

#include <string>

#include "data/Wallet.h"
#include "machines/GridMachineFixture.h"
#include "platform/jni/JniHelper.h"
#include "renderer/TextureCache.h"
#include "store/BlackDiamondStoreLayer.h"
#include "store/CoinStoreLayer.h"
#include "store/DynamicNoMoneyLayer.h"
#include "store/NoMoneyOffer.h"
#include "support/StoreProbe.h"

namespace {

using gridtest::BetDiagonalMachine;
using gridtest::BetMatchMachine;
using qxtest::StoreProbe;
using Page = StoreProbe::Page;

// Opens stores and out-of-coins popups on real machines, with the connection check answered by the
// fixture. The tests find a store through its tag on the machine, and often need a frame between
// the press and the look, because the coin and gem stores are added one frame late.
class GridStoresTest : public gridtest::GridMachineTest {
protected:
    void SetUp() override {
        GridMachineTest::SetUp();
        qx::JniHelper::registerStandIn("com/kestrova/quorvex/utils/Tools", "isConnectedToInternet", "()Z",
                                       [this](const std::vector<qx::JniValue>&) { return qx::JniValue(online); });
    }
    void TearDown() override {
        // The VIP flag is a global setting that would outlast the test that sets it and change the
        // placements and reports the next ones expect.
        AppSettings::setIsVIPUnlocked(false);
        GridMachineTest::TearDown();
    }
    // Null when no store is up, and also when the store under the tag is the black-diamond one,
    // which shares the tag but is another class.
    template <typename T>
    static CoinStoreLayer* opener(T* machine) {
        return dynamic_cast<CoinStoreLayer*>(machine->getChildByTag(T::kStoreTag));
    }
    // The machine in coins left short of its next spin's bet by a spin (`raise` false: the balance pays one and a
    // half bets, the spin ends at once) or by a raised bet (half the raised bet), then the spin the coins cannot
    // pay: it opens the out-of-coins popup, the offer when `offer`, decoding no picture in its frame.
    template <typename T>
    void spinShortOfCoins(T* machine, bool raise, bool offer) {
        ASSERT_NE(machine, nullptr);
        // Plenty of coins: whatever the machine held ahead on showing, it lets go.
        Wallet::putBalance(1e9, "test");
        machine->setCurrency(0);
        // Starting from the lowest allowed bet leaves room for the raise below.
        machine->setBetIndex(machine->getMinBetIndexAllowed());
        machine->updateBetLabel();
        const double bet = machine->getTotalBet();
        ASSERT_GT(bet, 0.0);
        if (raise) {
            // The raised bet is learned while the balance is still large, then taken back. Only
            // then is the balance cut and the bet raised again, so the raise itself happens with
            // too few coins: a raise from 100 to 200 is made with 100 in the wallet.
            machine->onBetPlus();
            const double raised = machine->getTotalBet();
            ASSERT_GT(raised, bet) << "the bet was raised";
            machine->onBetMinus();
            Wallet::putBalance(raised * 0.5, "test");
            machine->onBetPlus();
            ASSERT_DOUBLE_EQ(machine->getTotalBet(), raised);
        } else {
            // With a bet of 100 the balance is 150: the spin takes 100 and leaves 50, too little
            // for the next. A win of 50 or more would make the next spin payable, which the last
            // check of this branch catches.
            Wallet::putBalance(bet * 1.5, "test");
            // Without visuals the spin runs to its end inside the call, so no frames pass before
            // the short balance is checked. They are back on before the spin that opens the popup.
            machine->setVisualMode(false);
            machine->simulateSpin();
            machine->setVisualMode(true);
            ASSERT_FALSE(machine->isSpinInProgress());
            ASSERT_LT(Wallet::balanceOf(0), bet) << "the spin won back its bet";
        }
        qx::TextureCache* textures = qx::TextureCache::getInstance();
        // The count covers the spin's call and the frame after it. Zero means that the popup found
        // its pictures already loaded; on a failure the message names the last one that was not.
        EXPECT_EQ(decodesInPlaceThroughTheNextFrame([machine] { machine->simulateSpin(); }), 0u)
            << "the last: " << textures->lastDecodedInPlace();
        ASSERT_NE(machine->getNoMoneyLayer(), nullptr);
        // Both popups are reached through the same getter, so the class tells the offer from the
        // plain one.
        EXPECT_EQ(dynamic_cast<DynamicNoMoneyLayer*>(machine->getNoMoneyLayer()) != nullptr, offer);
    }
    bool online = true;
};

// Each machine meets both ways of running short and both popups, with the pairing reversed between
// the two machines.
TEST_F(GridStoresTest, TheSpinTheCoinsCannotPayOpensThePopupWithoutDecodingInItsFrame) {
    struct Case {
        const char* name;
        bool diagonal;
        bool raise;
        bool offer;
    };
    const Case cases[] = {
        {"match-any, a spin leaves half a bet: the plain popup", false, false, false},
        {"match-any, a raised bet over the balance: the offer", false, true, true},
        {"diagonal, a spin leaves half a bet: the offer", true, false, true},
        {"diagonal, a raised bet over the balance: the plain popup", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Given before the machine opens, so that the machine can get the offer's picture ready
        // ahead of the spin. The packs are the same in all cases; the picture's path differs, and
        // with it the popup expected.
        storetest::giveNoMoneyOffer(app(), {{"coinpack4", "150000"}, {"coinpack3", "2500000"}}, true,
                                    c.offer ? writablePath() + "nmc.png" : "", pngBytes(300, 200));
        if (c.diagonal) {
            spinShortOfCoins(openDiagonal(), c.raise, c.offer);
        } else {
            spinShortOfCoins(openMatch(), c.raise, c.offer);
        }
        // Takes the machine away together with its popup, and the frame after it lets the next
        // case start on an empty scene.
        scene->removeAllChildrenWithCleanup(true);
        advance();
    }
}

TEST_F(GridStoresTest, TheCoinStoreButtonsOpenTheStoreOverAShadingAndReportWhereFrom) {
    BetMatchMachine* match = openMatch();
    ASSERT_NE(match, nullptr);
    match->onOpenStorePressed();
    advance();  // the store comes the frame after its pictures are decoded
    CoinStoreLayer* store = opener(match);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(StoreProbe::pageOf(store), Page::COINS);
    EXPECT_EQ(store->getZOrder(), MatchAnyMachine::kStoreZOrder);
    // Every player's store from this machine carries the VIP placement; the report tells the truth.
    EXPECT_EQ(store->getOpenedFromSource(), "vip_machine-dragon_match");
    EXPECT_TRUE(logged("\"location\":\"machine\""));
    EXPECT_TRUE(logged(event("COIN_STORE_OPEN")));
    ASSERT_NE(match->getCoinStoreShadingLayer(), nullptr);
    EXPECT_EQ(match->getCoinStoreShadingLayer()->getZOrder(), MatchAnyMachine::kStoreShadingZOrder);
    EXPECT_EQ(played("store_open_popup.mp3"), 1u);
    // Play is blocked in two ways while the store is up: the machine takes no touches, and the
    // spin button is disabled as well.
    EXPECT_FALSE(match->isTouchOn());
    EXPECT_FALSE(match->spinButton()->isEnabled());

    // Unlocked before the second machine opens. The placement and the report differ here too, the
    // other way round: the source reads machine-gears_of_fortune while the logged location is
    // vip_machine.
    AppSettings::setIsVIPUnlocked(true);
    BetDiagonalMachine* diagonal = openDiagonal();
    ASSERT_NE(diagonal, nullptr);
    diagonal->onOpenGemStore();
    advance();
    store = opener(diagonal);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(StoreProbe::pageOf(store), Page::GEMS);
    EXPECT_EQ(store->getZOrder(), DiagonalReelSquareMachine::kStoreZOrder);
    EXPECT_EQ(store->getOpenedFromSource(), "machine-gears_of_fortune");
    EXPECT_TRUE(logged("\"location\":\"vip_machine\""));
    EXPECT_TRUE(logged(event("GEM_STORE_OPEN")));
    EXPECT_EQ(diagonal->getCoinStoreShadingLayer()->getZOrder(), DiagonalReelSquareMachine::kStoreShadingZOrder);
    EXPECT_EQ(played("Sound/AllSound/button_press.mp3"), 1u);
    EXPECT_FALSE(diagonal->isTouchEnabledForPlay());
}

TEST_F(GridStoresTest, SwitchingStoresKeepsTheShadingAndClosingGivesTheButtonsBack) {
    BetMatchMachine* match = openMatch();
    BetDiagonalMachine* diagonal = openDiagonal();
    ASSERT_NE(match, nullptr);
    ASSERT_NE(diagonal, nullptr);
    match->onOpenStore();
    diagonal->onOpenStore();
    advance();
    // Held by reference, because closing a store takes its shading off the machine and the parent
    // checks at the end still read the node. A plain pointer could dangle by then.
    qx::RefPtr<qx::Node> matchShading = match->getCoinStoreShadingLayer();
    qx::RefPtr<qx::Node> diagonalShading = diagonal->getCoinStoreShadingLayer();
    StoreProbe::pressTab(opener(match));
    StoreProbe::pressTab(opener(diagonal));
    advance();
    EXPECT_EQ(StoreProbe::pageOf(opener(match)), Page::GEMS);
    EXPECT_EQ(StoreProbe::pageOf(opener(diagonal)), Page::GEMS);
    EXPECT_EQ(match->getCoinStoreShadingLayer(), matchShading.get()) << "the same shading throughout";
    EXPECT_EQ(diagonal->getCoinStoreShadingLayer(), diagonalShading.get());
    // Being the same node is not enough: it also has to be still attached, so that the machine
    // stays covered and blocked between the two pages.
    EXPECT_EQ(matchShading->getParent(), match);
    EXPECT_FALSE(match->isTouchOn());
    EXPECT_FALSE(diagonal->isTouchEnabledForPlay());
    // Both machines are on the scene at once, each with its own store, so a close that reached the
    // wrong machine would show in the checks below.
    StoreProbe::pressExit(opener(match));
    StoreProbe::pressExit(opener(diagonal));
    advance();
    EXPECT_EQ(opener(match), nullptr);
    EXPECT_EQ(opener(diagonal), nullptr);
    EXPECT_EQ(match->getCoinStoreShadingLayer(), nullptr);
    EXPECT_EQ(matchShading->getParent(), nullptr);
    EXPECT_EQ(diagonalShading->getParent(), nullptr);
    EXPECT_TRUE(match->isTouchOn());
    EXPECT_TRUE(diagonal->isTouchEnabledForPlay());
    EXPECT_TRUE(logged("Match any machine removed coin store"));
    EXPECT_TRUE(logged("Diagonal Reel machine removed coin store"));
}

TEST_F(GridStoresTest, OfflineTheStoresFailQuietlyAndGiveTheButtonsBack) {
    // Cleared before the machines open, so both the machines and their stores find no connection
    // from the start.
    online = false;
    struct Case {
        bool gems;
        const char* currency;
        const char* log;
    };
    const Case cases[] = {{false, "coins", "Match any machine removed coin store"},
                          {true, "gems", "Match any machine removed gem store"}};
    BetMatchMachine* match = openMatch();
    ASSERT_NE(match, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency);
        if (c.gems) {
            match->onOpenGemStorePressed();
        } else {
            match->onOpenStorePressed();
        }
        // No frame is run after the press: the failure is settled inside the call, with the
        // shading gone and touches back on.
        EXPECT_EQ(opener(match), nullptr);
        EXPECT_EQ(match->getCoinStoreShadingLayer(), nullptr);
        EXPECT_TRUE(match->isTouchOn());
        EXPECT_TRUE(logged(std::string("\"currency\":\"") + c.currency + "\""));
        EXPECT_TRUE(logged(c.log));
    }
    // Both failures are logged under the coin store's event, the gem store's too, so the count is
    // two and the currency field tells them apart. The diagonal machine's failure below makes it
    // three.
    EXPECT_EQ(logCount(event("COIN_STORE_FAILED_TO_OPEN")), 2u);
    EXPECT_TRUE(logged("\"location\":\"machine-dragon_match\""));
    EXPECT_EQ(played("store_open_popup"), 0u) << "no opening sound offline";

    BetDiagonalMachine* diagonal = openDiagonal();
    ASSERT_NE(diagonal, nullptr);
    diagonal->onOpenStore();
    EXPECT_EQ(opener(diagonal), nullptr);
    EXPECT_TRUE(diagonal->isTouchEnabledForPlay());
    EXPECT_EQ(logCount(event("COIN_STORE_FAILED_TO_OPEN")), 3u);
}

TEST_F(GridStoresTest, TheBlackDiamondStoreOpensOnceAndItsFailureGivesTheButtonsBack) {
    BetMatchMachine* match = openMatch();
    ASSERT_NE(match, nullptr);
    // Unlike the coin store, this one is on the machine as soon as the call returns, so no frame
    // is needed before looking for it.
    match->onOpenBlackDiamondStore();
    auto* store = dynamic_cast<BlackDiamondStoreLayer*>(match->getChildByTag(MatchAnyMachine::kStoreTag));
    ASSERT_NE(store, nullptr);
    match->onOpenBlackDiamondStore();
    EXPECT_EQ(match->getChildByTag(MatchAnyMachine::kStoreTag), store) << "a second request does nothing";
    EXPECT_EQ(logCount(event("BLACK_DIAMOND_STORE_OPEN")), 1u);
    EXPECT_EQ(played("store_open_popup_bd.mp3"), 2u) << "the button plays, whatever follows";
    EXPECT_TRUE(match->isBlackDiamondStoreOpen());
    EXPECT_FALSE(match->isTouchOn());
    match->removeBlackDiamondStore();
    EXPECT_EQ(match->getChildByTag(MatchAnyMachine::kStoreTag), nullptr);
    EXPECT_EQ(match->getBlackDiamondStoreShadingLayer(), nullptr);
    EXPECT_FALSE(match->isBlackDiamondStoreOpen());
    EXPECT_TRUE(match->isTouchOn());

    // Without its catalogue the store calls its failure a moment later.
    StoreProbe::cataloguesLoaded(false);
    BetDiagonalMachine* diagonal = openDiagonal();
    ASSERT_NE(diagonal, nullptr);
    diagonal->onOpenBlackDiamondStore();
    // The shading is up and touches are off at once, although the store is going to fail. Until
    // the failure comes, within the 0.3 seconds below, the machine stays blocked, and the failure
    // has to undo both.
    ASSERT_NE(diagonal->getBlackDiamondStoreShadingLayer(), nullptr);
    EXPECT_FALSE(diagonal->isTouchEnabledForPlay());
    advanceSeconds(0.3);
    EXPECT_EQ(diagonal->getChildByTag(DiagonalReelSquareMachine::kStoreTag), nullptr);
    EXPECT_EQ(diagonal->getBlackDiamondStoreShadingLayer(), nullptr);
    EXPECT_TRUE(diagonal->isTouchEnabledForPlay());
    EXPECT_TRUE(logged("\"currency\":\"black_diamond\""));
    EXPECT_FALSE(logged("Diagonal Reel Square removed black diamond store")) << "the failure writes no close line";
}

TEST_F(GridStoresTest, OutOfCoinsStopsUnattendedSpinsAndItsButtonsAnswerOnce) {
    BetMatchMachine* match = openMatch();
    BetDiagonalMachine* diagonal = openDiagonal();
    ASSERT_NE(match, nullptr);
    ASSERT_NE(diagonal, nullptr);
    // Two kinds of unattended play are stopped in turn. The second request for the popup comes
    // while the first popup is still up, and has to stop auto spin all the same.
    match->simulate(true);
    match->onNoMoreCoins();
    EXPECT_EQ(match->simulationEnds, 1) << "a simulation ends";
    ASSERT_NE(match->getNoMoneyLayer(), nullptr);
    EXPECT_EQ(match->getNoMoneyLayer()->getTag(), MatchAnyMachine::kOutOfCoinsTag);
    match->setAutoSpin(true);
    match->onNoMoreCoins();
    EXPECT_FALSE(match->isDuringAutoSpin()) << "auto spin stops";

    // The popup's close gives the buttons back once: a second close under a store opened since changes nothing.
    match->disableTouch();
    match->onNoMoreCoinsLayerClosed();
    EXPECT_EQ(match->getNoMoneyLayer(), nullptr);
    EXPECT_TRUE(match->isTouchOn());
    match->onOpenStore();
    // No popup is left to close, so the call may only write its log line. Giving touches back here
    // would let the player spin underneath the open store.
    match->onNoMoreCoinsLayerClosed();
    EXPECT_FALSE(match->isTouchOn());
    EXPECT_TRUE(logged("MatchAnyMachine::onNoMoreCoinsLayerClosed - no popup is shown"));

    // The diagonal machine: auto spin's stop area goes with it; the buy button opens the coin store.
    qxtest::putWallet(0.0, 0, 0);
    diagonal->onAutoSpin();
    EXPECT_TRUE(diagonal->isAutoSpinOn());
    diagonal->onNoMoreCoins();
    EXPECT_FALSE(diagonal->isAutoSpinOn());
    EXPECT_EQ(diagonal->getChildByTag(DiagonalReelSquareMachine::kAutoSpinStopMenuTag), nullptr);
    ASSERT_NE(diagonal->getNoMoneyLayer(), nullptr);
    EXPECT_EQ(diagonal->getNoMoneyLayer()->getTag(), DiagonalReelSquareMachine::kOutOfCoinsTag);
    // The store takes the popup's place, but arrives a frame later. The popup's own close call
    // then comes too late, and has to leave the store's block on touches alone.
    diagonal->onNoMoneyOpenStore();
    advance();
    EXPECT_EQ(diagonal->getNoMoneyLayer(), nullptr);
    EXPECT_EQ(StoreProbe::pageOf(opener(diagonal)), Page::COINS);
    diagonal->onNoMoreCoinsLayerClosed();
    EXPECT_FALSE(diagonal->isTouchEnabledForPlay()) << "the store is still up";
}

TEST_F(GridStoresTest, ASpinShortOfItsCurrencyOpensThatCurrencysStore) {
    struct Case {
        const char* theme;
        int64_t gems;
        int64_t diamonds;
        bool blackDiamondStore;
    };
    // "casino_match" bets gems, "gears_of_fortune" black diamonds.
    const Case cases[] = {{"casino_match", 0, 100, false}, {"gears_of_fortune", 50, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        // Coins are plentiful in both cases, and the other special currency is not empty either,
        // so only the currency the theme bets can be what is missing.
        qxtest::putWallet(100000.0, c.gems, c.diamonds);
        qx::Node* machine = nullptr;
        // Compared as a string, since comparing the two character pointers would compare addresses
        // and not the text.
        if (std::string(c.theme) == "casino_match") {
            BetMatchMachine* match = openMatch(c.theme);
            ASSERT_NE(match, nullptr);
            // The gem store needs a frame before it can be found, while the black-diamond store in
            // the other branch is looked for straight after the spin button.
            match->simulateSpin();
            advance();
            EXPECT_FALSE(match->isSpinInProgress());
            machine = match;
            EXPECT_EQ(StoreProbe::pageOf(opener(match)), Page::GEMS);
        } else {
            BetDiagonalMachine* diagonal = openDiagonal();
            ASSERT_NE(diagonal, nullptr);
            diagonal->onSpin();
            EXPECT_FALSE(diagonal->isSpinInProgress());
            machine = diagonal;
            EXPECT_NE(
                dynamic_cast<BlackDiamondStoreLayer*>(diagonal->getChildByTag(DiagonalReelSquareMachine::kStoreTag)),
                nullptr);
        }
        // A refused spin must not charge: the zero stays zero instead of going negative, and the
        // currency that was not bet keeps its amount.
        EXPECT_EQ(g_rMyGems, c.gems) << "nothing taken";
        EXPECT_EQ(g_rMyBlackDiamonds, c.diamonds);
        machine->removeFromParent();
    }
}

}  // namespace
