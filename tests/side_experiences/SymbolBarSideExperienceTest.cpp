// The jackpot-symbol bar of "mad_scatter": its theme, the prize text, the count and pool of a firing (198
// plus 3 jackpot symbols fills the bar with two tenths of the total bet and opens the win screen), the pool
// paid once on Collect and the bar emptied and stored, the stored values, and the how-to-play popup kept
// away while the VIP sliding offer is out or the stage's buttons are disabled.

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/ResourceManager.h"
#include "labels/LabelBMFont.h"
#include "machines/SideExperienceProbe.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "menus/MenuItem.h"
#include "nodes/Layer.h"
#include "platform/KeyValueStore.h"
#include "side_experiences/SymbolBarSideExperience.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "store/promotions/VipSlidingPromoLayer.h"

namespace {

using ProbeHost = sidetest::ProbeLineHost;

// Each case opens the machine through `openBar`, which fills `host` and `bar`; the last case does
// without both and builds its own objects. Values meant to be found in the store have to be
// written before `openBar`.
class SymbolBarSideExperienceTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
    }

    // Returns null when the machine does not open or the bar cannot be made, so callers assert on
    // the result before touching `bar`. The how-to-play popup is already up on return, and the
    // cases that spin close it first.
    SymbolBarSideExperience* openBar() {
        host = openAs<ProbeHost>("mad_scatter");
        if (!host) return nullptr;
        qxtest::putWallet(1e9, 0, 0);
        drainRequests();
        advance();
        bar = SymbolBarSideExperience::create();
        if (bar) host->adopt(bar);
        return bar;
    }

    // The cell code of a symbol of the type in the machine's table; -1 when it has none.
    int indexOfType(int type) {
        // Grids are written in cell codes, not symbol types, so a type has to be looked up first.
        // Codes without an entry are skipped and the lowest match wins.
        for (int index = 0; index < 20; ++index) {
            SymbolInfo* info = host->getSymbolInfoAt(index);
            if (info && info->getNType() == type) return index;
        }
        return -1;
    }

    // Writes the machine's own keys directly, with no range check, so a case can also plant a
    // count that the bar must refuse.
    static void store(int counted, double pool) {
        qx::KeyValueStore::getInstance()->setIntegerForKey("mad_scatter/CurrentCountedSymbols", counted);
        qx::KeyValueStore::getInstance()->setDoubleForKey("mad_scatter/BarPrizePool", pool);
    }

    ProbeHost* host = nullptr;
    SymbolBarSideExperience* bar = nullptr;
};

TEST_F(SymbolBarSideExperienceTest, OnlyMadScatterHasTheBarAndItsPrizeText) {
    EXPECT_TRUE(SymbolBarSideExperience::doesSideExperienceAppearsOnTheme("mad_scatter"));
    // A capital letter or a trailing digit is enough to be refused: the tag has to match exactly.
    for (const char* tag : {"Mad_scatter", "mad_scatter2", "", "latino"}) {
        EXPECT_FALSE(SymbolBarSideExperience::doesSideExperienceAppearsOnTheme(tag)) << tag;
    }
    EXPECT_EQ(SymbolBarSideExperience::getTriggeringSymbolsTypeForStage("mad_scatter"), std::vector<int>{13});
    EXPECT_TRUE(SymbolBarSideExperience::getTriggeringSymbolsTypeForStage("latino").empty());
    // Just under ten million the amount is written out with separators; 12,500,000 is shortened to
    // whole millions and loses its half million.
    EXPECT_EQ(SymbolBarSideExperience::prizeText(9999999.0), "9,999,999");
    EXPECT_EQ(SymbolBarSideExperience::prizeText(12500000.0), "12M");
    EXPECT_EQ(SymbolBarSideExperience::prizeText(0.0), "0");
}

TEST_F(SymbolBarSideExperienceTest, TheHowToPlayPopupOpensAtEntryUnlessTheOfferIsOutOrTheButtonsAreOff) {
    ASSERT_NE(openBar(), nullptr);
    ASSERT_NE(bar->getPopup(), nullptr) << "opens when the machine opens";
    EXPECT_TRUE(bar->isInfoShown());
    bar->onPlayButtonPressed(bar->getPlayButton());
    EXPECT_EQ(bar->getPopup(), nullptr);
    EXPECT_FALSE(bar->isInfoShown());

    VipSlidingPromoLayer* promo = VipSlidingPromoLayer::create();
    ASSERT_NE(promo, nullptr);
    // The first toggle brings the offer out and the second puts it away. The bar is handed nothing
    // here and still has to report the change.
    promo->onToggleActive();
    EXPECT_TRUE(bar->isPromoOpen());
    bar->showInfoScreen();
    EXPECT_EQ(bar->getPopup(), nullptr) << "not while the VIP sliding offer is out";
    promo->onToggleActive();
    EXPECT_FALSE(bar->isPromoOpen());

    // The offer is back in by now, so this refusal can only come from the disabled buttons.
    // Enabling them again and getting a popup shows that neither refusal was lasting.
    bar->disableBarPress();
    bar->showInfoScreen();
    EXPECT_EQ(bar->getPopup(), nullptr) << "not while the stage's buttons are disabled";
    bar->enableBarPress();
    bar->showInfoScreen();
    EXPECT_NE(bar->getPopup(), nullptr);
}

TEST_F(SymbolBarSideExperienceTest, ThreeJackpotSymbolsOn198FillTheBarAndTheCollectPaysThePoolOnce) {
    // Stored before the machine opens, because the bar takes up its count and pool on opening. 198
    // leaves room for two of the three symbols to come.
    store(198, 5000.0);
    ASSERT_NE(openBar(), nullptr);
    EXPECT_EQ(bar->getCountedSymbols(), 198);
    EXPECT_EQ(bar->getCounterLabel()->getString(), "198/200");
    bar->onPlayButtonPressed(bar->getPlayButton());
    const int jackpot = indexOfType(13);
    ASSERT_GE(jackpot, 0);
    // Codes 0 to 9 fill the rest of the grid. If one of them were a jackpot symbol, the window
    // would hold more than the three placed at cells 0, 7 and 14.
    for (int index = 0; index < 10; ++index) ASSERT_NE(host->getSymbolInfoAt(index)->getNType(), 13);
    ASSERT_TRUE(placeNextGrid(host, {jackpot, 1, 2, 3, 4, 5, 6, jackpot, 8, 9, 0, 1, 2, 3, jackpot}));
    host->onSpinPressed();
    ASSERT_TRUE(host->getSpinFlag());
    ASSERT_TRUE(runUntil([this] { return bar->isFiring(); }));
    const double totalBet = host->getCurrentSpinTotalBet();
    ASSERT_TRUE(runUntil([this] { return bar->getCollectButton() && bar->getCollectButton()->isVisible(); }));
    EXPECT_EQ(bar->getCountedSymbols(), 200) << "the third mark adds nothing to a full bar";
    // With a total bet of 1,000 the pool would go from 5,000 to 5,200. The count goes from 198 to
    // 200, not 201, as the bar is capped.
    EXPECT_DOUBLE_EQ(bar->getPrizePool(), 5000.0 + 0.2 * totalBet);
    EXPECT_EQ(bar->getAmountLabel()->getString(),
              ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(5000.0 + 0.2 * totalBet))
        << "the count-up ends on the exact pool";
    EXPECT_EQ(host->ends, 0) << "the host waits for the collect";

    // Balance and pool are read before the press, since collecting empties the pool.
    const double before = g_rMyBalance;
    const double pool = bar->getPrizePool();
    bar->onCollectButtonPressed(bar->getCollectButton());
    // No frame runs between the two presses, so the guard against paying twice has to be in place
    // before the first call returns.
    bar->onCollectButtonPressed(bar->getCollectButton());
    EXPECT_DOUBLE_EQ(g_rMyBalance, before + pool) << "paid once";
    EXPECT_EQ(bar->getCountedSymbols(), 0);
    // The default of -1 tells a zero that was written from a key that is absent.
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getIntegerForKey("mad_scatter/CurrentCountedSymbols", -1), 0);
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getDoubleForKey("mad_scatter/BarPrizePool", -1.0), 0.0);
    // The callback comes some frames after the payment, so the case waits for exactly one end and
    // for the host to drop its wait.
    ASSERT_TRUE(runUntil([this] { return host->ends == 1 && !host->isHoldingWait(); }));
    EXPECT_EQ(bar->getPopup(), nullptr);
}

TEST_F(SymbolBarSideExperienceTest, ASpinWithoutJackpotSymbolsDoesNotFireAndABadStoreStartsEmpty) {
    store(250, 10.0);
    ASSERT_NE(openBar(), nullptr);
    // 250 is above the 200 the bar holds. It starts again at 0 and is not cut to 200, which would
    // present a full bar nobody had earned.
    EXPECT_EQ(bar->getCountedSymbols(), 0) << "a count past the bar is refused";
    bar->onPlayButtonPressed(bar->getPlayButton());
    ASSERT_TRUE(placeNextGrid(host, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4}));
    host->onSpinPressed();
    // Reel 4 is the last of the five. Once it is no longer scheduled the reels have stopped, so a
    // firing for this window would have had its chance.
    ASSERT_TRUE(runUntil([this] { return !host->isReelScheduled(4); }));
    EXPECT_FALSE(bar->shouldFireNow(ENTRY_POINT_PRE_SPIN_STOPPED));
    EXPECT_FALSE(bar->isFiring());
    EXPECT_EQ(host->ends, 0);
}

TEST_F(SymbolBarSideExperienceTest, OnAnotherHostItBuildsNothingAndNeverFires) {
    // The right theme is open, so the refusals below come from the kind of host and not from the
    // theme.
    g_sCurrentTheme = "mad_scatter";
    qx::Layer* other = qx::Layer::create();
    SymbolBarSideExperience* experience = SymbolBarSideExperience::create();
    ASSERT_NE(experience, nullptr);
    experience->registerSideExperience(other, nullptr);
    EXPECT_EQ(experience->getParent(), nullptr);
    EXPECT_EQ(experience->getPopup(), nullptr);
    EXPECT_EQ(experience->getBar(), nullptr);
    // Runs over the raw values 0 to 7, the full range of entry points, and relies on the enum
    // staying contiguous.
    for (int point = 0; point <= 7; ++point) {
        EXPECT_FALSE(experience->shouldFireNow(static_cast<SIDE_EXPERIENCE_ENTRY_POINTS>(point)));
    }
    // Unregistering has to work even though registration attached nothing to the layer, and it
    // must leave no target behind.
    experience->unregisterSideExperience();
    EXPECT_EQ(experience->getTarget(), nullptr);
}

}  // namespace
