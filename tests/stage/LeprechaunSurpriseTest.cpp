// The leprechaun's show: the coins it places over the symbols of a losing spin, the payment of a tapped
// coin by the machine's currency, the symbols given back when the tapping ends and the stop processing run
// again, the first-time guidance and the number of coins for the odds service's bounds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/SymbolType.h"
#include "menus/MenuItem.h"
#include "platform/PackageManifest.h"
#include "stage/RotatingEventsService.h"
#include "stage/SurpriseShowStage.h"
#include "stage/SymbolSprite.h"
#include "tools/FirstExperienceLayer.h"
#include "tools/RandomSource.h"

namespace {

using stagetest::SurpriseShowStage;

// Three rows of five, split by bars, each digit the symbol type at one place. Places count row by
// row from 0, so place 7 holds type 7 and place 14, the last, holds type 0; visibleTypes() reads
// the stage back in the same order.
constexpr const char* kLosingGrid = "01234|56789|12340";

// Each test enters the show through showCoins(), except the two that need the real stop processing
// or only the count. When showCoins() returns, 13.6 s of the show have run and about 0.1 s of the
// 5 s tapping window is used, which the waits in the tests allow for.
class LeprechaunSurpriseTest : public stagetest::SurpriseShowTest {
protected:
    // A losing spin on the grid, the leprechaun fired and shown until its coins are placed.
    void showCoins(int minWilds, int maxWilds, bool seenBefore) {
        // Has to be set before the show starts: with false the guidance opens along with the coins
        // and the tapping window stays shut until onProceed(). Tests that measure the window or
        // tap a coin pass true.
        AppSettings::setSeenLeprechaunSurprise(seenBefore);
        stage->setParam(FP_LEPRECHAUN_MIN_WILDS, minWilds);
        // The upper bound is exclusive, so callers pass neighbouring numbers to fix the count
        // without scripting the random source: 3 and 4 give 3 + r mod 1 = 3.
        stage->setParam(FP_LEPRECHAUN_MAX_WILDS, maxWilds);
        stage->useTestTable();
        stage->setNumberOfBetLines(1);
        // A coin pays half of this, hence the 500 in the payment checks.
        stage->m_dTotalBet = 1000.0;
        stage->setGrid(kLosingGrid);
        // Set by hand because the show is called directly here, not reached through
        // processStopSpin().
        stage->m_bLeprechaunDisplayed = true;
        stage->dispLeprechaunSurprise();
        advanceSeconds(13.4);
        // A failed ASSERT leaves only this helper; the calling test carries on and fails at its
        // own coin checks.
        ASSERT_EQ(stage->getLeprechaunCoinCount(), 0) << "the coins come at 13.5 s";
        advanceSeconds(0.2);
    }

    // The stage point of a coin, for a tap.
    qx::Vec2 coinPoint(int place) {
        // Valid only while the coin is there: the item is null once it has been tapped.
        qx::MenuItem* item = stage->getLeprechaunCoinItem(place);
        return centreOf(item);
    }

    // The places that hold a coin, in ascending order. Which places are drawn is random, so tests
    // pick from this list instead of naming a place.
    std::vector<int> coinPlaces() {
        std::vector<int> places;
        for (int place = 0; place < 15; ++place) {
            if (stage->getLeprechaunCoinItem(place)) places.push_back(place);
        }
        return places;
    }

    // Searches all that posted() holds, so it tells that a notification came, not when or how
    // often.
    bool postedNamed(const std::string& name) {
        for (const auto& notification : posted()) {
            if (notification.name == name) return true;
        }
        return false;
    }

    // The casts are unchecked: place must lie within 0 to 14 and the array must hold symbol
    // sprites, as it does once the coins are placed.
    int typeAt(int place) {
        auto* symbol = static_cast<SymbolSprite*>(stage->m_pSurpriseSymbols->objectAtIndex(static_cast<size_t>(place)));
        return symbol->getSymbolInfo()->getNType();
    }
};

TEST_F(LeprechaunSurpriseTest, TappedCoinPaysHalfTheTotalBetOnceAndTurnsWild) {
    showCoins(3, 4, true);
    ASSERT_EQ(stage->getLeprechaunCoinCount(), 3);
    EXPECT_TRUE(postedNamed("BASESTAGE_LEPRECHAUN_EVENT_START"));

    const std::vector<int> places = coinPlaces();
    const double balance = g_rMyBalance;
    const double win = stage->getLastWin();
    // Kept before the tap, since the coin's item no longer exists for the second one.
    const qx::Vec2 point = coinPoint(places[0]);
    tap(point);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 500.0);
    EXPECT_DOUBLE_EQ(stage->getLastWin(), win + 500.0);
    EXPECT_EQ(typeAt(places[0]), WILD_SYMBOL);
    EXPECT_EQ(stage->getLeprechaunCoinItem(places[0]), nullptr);

    // Lands on the same spot, now a wild symbol with no item over it.
    tap(point);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 500.0) << "a coin pays on its first tap only";
}

// All three machines run on one stage, so the wallet is read anew for each case and compared by
// difference.
TEST_F(LeprechaunSurpriseTest, CoinPaysInTheMachinesCurrency) {
    struct Case {
        int currency;
        double coins;
        int64_t blackDiamonds;
    };
    // Gem machines win coins; black-diamond machines whole black diamonds.
    for (const Case& c : {Case{0, 500.0, 0}, Case{1, 500.0, 0}, Case{2, 0.0, 500}}) {
        SCOPED_TRACE(c.currency);
        stage->m_eBetCurrencyType = c.currency;
        showCoins(1, 2, true);
        const std::vector<int> places = coinPlaces();
        ASSERT_EQ(places.size(), 1u);
        const double balance = g_rMyBalance;
        const int64_t gems = g_rMyGems;
        const int64_t blackDiamonds = g_rMyBlackDiamonds;
        // Calls the item directly; the touch path is covered by the test above.
        stage->getLeprechaunCoinItem(places[0])->activate();
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + c.coins);
        EXPECT_EQ(g_rMyBlackDiamonds, blackDiamonds + c.blackDiamonds);
        // Holds for the gem machine too, whose coin pays 500 coins and leaves the gems alone.
        EXPECT_EQ(g_rMyGems, gems);
        // Runs past the end of the tapping window, so the next case starts with the show over.
        advanceSeconds(5.5);
        ASSERT_FALSE(stage->m_bLeprechaunDisplayed);
    }
}

TEST_F(LeprechaunSurpriseTest, UntappedCoinsGiveTheSymbolsBackAndTheStopRunsAgain) {
    showCoins(4, 5, true);
    // kLosingGrid read row by row, as it must look again after the show.
    const std::vector<int> before = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 0};
    ASSERT_EQ(stage->getLeprechaunCoinCount(), 4);
    const int stopRuns = stage->stopSpinRuns;
    const double balance = g_rMyBalance;

    // With the 0.1 s used in showCoins() this reaches 4.9 s of the window, and the next 0.2 s
    // carry it to 5.1 s.
    advanceSeconds(4.8);
    EXPECT_TRUE(stage->m_bLeprechaunDisplayed) << "the tapping lasts 5 s";
    advanceSeconds(0.2);
    EXPECT_FALSE(stage->m_bLeprechaunDisplayed);
    EXPECT_TRUE(postedNamed("BASESTAGE_LEPRECHAUN_EVENT_END"));
    EXPECT_EQ(stage->stopSpinRuns, stopRuns + 1);
    EXPECT_EQ(stage->visibleTypes(), before);
    EXPECT_EQ(stage->getLeprechaunCoinCount(), 0);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
    EXPECT_GE(stage->buttonsOn, 1);
}

TEST_F(LeprechaunSurpriseTest, FirstLeprechaunWaitsForTheGuidance) {
    showCoins(2, 3, false);
    EXPECT_TRUE(AppSettings::getSeenLeprechaunSurprise()) << "saved as soon as the first coin is placed";
    FirstExperienceLayer* guide = nullptr;
    for (qx::Node* child : stage->getChildren()) {
        // The guidance is a direct child of the stage, found by its type; null after the loop
        // means that it never opened.
        if (auto* layer = dynamic_cast<FirstExperienceLayer*>(child)) guide = layer;
    }
    ASSERT_NE(guide, nullptr);
    // Twice the length of the tapping window, so a window running behind the guidance would have
    // closed the show by now.
    advanceSeconds(10.0);
    EXPECT_TRUE(stage->m_bLeprechaunDisplayed) << "no tapping window before the player proceeds";

    // The 5 s start counting here, not when the coins were placed.
    guide->onProceed();
    advanceSeconds(5.1);
    EXPECT_FALSE(stage->m_bLeprechaunDisplayed);
}

// The rainbow, the leprechaun's frames, its diamonds and the first-time guidance's words all come from the
// package: none of them is drawn as a blank.
TEST_F(LeprechaunSurpriseTest, TheFirstShowAsksOnlyForPicturesThePackageHas) {
    qx::PackageManifest* manifest = qx::PackageManifest::getInstance();
    // The manifest is a shared instance: names noted before this test would otherwise count
    // against the show.
    manifest->clearMissingImages();
    showCoins(2, 3, false);
    ASSERT_EQ(stage->getLeprechaunCoinCount(), 2);
    // Compared with an empty list, not by size, so a failure prints the names of the absent
    // pictures.
    EXPECT_EQ(manifest->missingImages(), std::vector<std::string>{});
}

TEST_F(LeprechaunSurpriseTest, LosingSpinOnTheLeprechaunMachineEndsOnceAfterTheShow) {
    // Today's leprechaun machine is the open one, for this case only.
    struct TodaysLeprechaunMachine {
        // Members are initialised in the order they are declared: events has to come before
        // savedEventsTag, which reads through it, and both old tags are saved before the
        // constructor's body overwrites them.
        RotatingEventsService* events = RotatingEventsService::sharedRotatingEventsService();
        std::string savedTag = g_nLeprechaunThemeTag;
        std::string savedEventsTag = events->getLeprechaunThemeTag();
        TodaysLeprechaunMachine() {
            g_nLeprechaunThemeTag = "casino";
            events->setLeprechaunThemeTag("casino");
        }
        // Runs also when an ASSERT leaves the test early, so the changed tags never reach the next
        // test.
        ~TodaysLeprechaunMachine() {
            g_nLeprechaunThemeTag = savedTag;
            events->setLeprechaunThemeTag(savedEventsTag);
        }
    } today;
    AppSettings::setSeenLeprechaunSurprise(true);
    stage->runTriggers = true;
    stage->setParam(FP_GENIE_PROBABILITY, 0);
    stage->setParam(FP_BEHIND_REELS_PROBABILITY, 0);
    stage->setParam(FP_LEPRECHAUN_PROBABILITY, 1);
    stage->setParam(FP_SPINS_WITHOUT_LEPRECHAUN, 0);
    stage->setParam(FP_LEPRECHAUN_MIN_WILDS, 2);
    stage->setParam(FP_LEPRECHAUN_MAX_WILDS, 3);
    stage->useTestTable();
    stage->setNumberOfBetLines(1);
    stage->m_dTotalBet = 1000.0;
    stage->setGrid(kLosingGrid);
    // The value expected later in g_nSpinsCountOnLeprechaun, which records the spin the leprechaun
    // came on.
    g_nSpinCount = 10;
    // Cleared so that the flag, once true, can only come from this spin's end.
    stage->m_bSpinEndNotified = false;
    stage->m_bSpinFlag = true;

    stage->processStopSpin();
    EXPECT_TRUE(stage->m_bLeprechaunDisplayed);
    EXPECT_FALSE(stage->isSpinEndNotified()) << "the spin waits for the leprechaun";
    // The coins are there by 14.6 s, so a window opened with them ends by 19.6 s; the 5.2 s waited
    // after the tap reach 19.8 s.
    advanceSeconds(14.6);
    ASSERT_EQ(stage->getLeprechaunCoinCount(), 2);
    const double balance = g_rMyBalance;
    stage->getLeprechaunCoinItem(coinPlaces()[0])->activate();
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 500.0);
    EXPECT_EQ(g_nSpinsCountOnLeprechaun, 10);

    advanceSeconds(5.2);
    EXPECT_FALSE(stage->m_bLeprechaunDisplayed);
    EXPECT_TRUE(stage->isSpinEndNotified());
    advanceSeconds(20.0);
    EXPECT_FALSE(stage->m_bLeprechaunDisplayed) << "the stop run again does not bring it back";
}

TEST_F(LeprechaunSurpriseTest, CoinCountFollowsTheBoundsAndTheCandidates) {
    struct Case {
        int min;
        int max;
        int candidates;
        uint32_t draw;
        int expected;
    };
    const Case cases[] = {
        {2, 5, 10, 1, 3},   // min + r mod (max - min)
        {2, 5, 10, 5, 4},   // never max itself
        {3, 3, 10, 7, 3},   // max not above min: min
        {5, 2, 10, 7, 5},   // bounds out of order: min
        {0, 0, 10, 0, 1},   // at least one coin
        {-4, 3, 10, 1, 2},  // a min below one counts as one
        {3, 6, 2, 0, 2},    // no more than the candidates
        {3, 6, 0, 0, 0},    // nothing to cover
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " over " << c.candidates);
        stage->setParam(FP_LEPRECHAUN_MIN_WILDS, c.min);
        stage->setParam(FP_LEPRECHAUN_MAX_WILDS, c.max);
        // Makes r known. For the second row 5 mod (5 - 2) is 2 and 2 + 2 gives 4; for the row with
        // -4 the min becomes 1 and 1 + 1 mod 2 gives 2.
        RandomSource::setScriptedSequence({c.draw});
        // EXPECT, not ASSERT, so a wrong count still gets to the line that clears the script.
        EXPECT_EQ(stage->drawLeprechaunCoinCount(c.candidates), c.expected);
        RandomSource::clearScriptedSequence();
    }
}

}  // namespace
