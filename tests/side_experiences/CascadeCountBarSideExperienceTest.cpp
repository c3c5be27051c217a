// The cascade count bar on its cascading machines: one step per cascade up to the bar's length, cleared at
// the next drop; the free-spins screen of "cavemen" and "jungle_fever" (4 steps give 5, 8 give 50, under the
// threshold nothing) collected once; the "wolfpack" multiplier (its cascade sounds, the extra paid into the
// black diamonds before the spin ends); the odds the bar sets; nothing on another host.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "machines/ScriptedCascadeProbe.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"
#include "menus/MenuItem.h"
#include "platform/FileUtils.h"
#include "side_experiences/CascadeCountBarSideExperience.h"
#include "side_experiences/PackageHostFixture.h"
#include "stage/OddsType.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/Tools.h"

namespace {

class BarHost : public cascadetest::ScriptedCascade<CascadingSymbolStageWithSideExperienceEntryPoints> {
public:
    static BarHost* create() { return qx::createWith(new (std::nothrow) BarHost()); }
    CascadeCountBarSideExperience* bar() const {
        for (SideExperience* experience : getSideExperiences()) {
            if (auto* found = dynamic_cast<CascadeCountBarSideExperience*>(experience)) return found;
        }
        return nullptr;
    }
};

// The middle and top rows win on every line through them; the bottom row does not line up.
constexpr const char* kTwoRowWin =
    "00000"
    "00000"
    "67892";
// Refill rows (positions 3, 4, 5 of reels 0 to 4) after which nothing lines up.
const std::vector<int> kQuietRefill = {9, 8, 7, 6, 9, 1, 3, 5, 7, 7, 2, 4, 6, 8, 8};

// Refill draws that make the spin cascade exactly `cascades` times from kTwoRowWin.
std::vector<int> refillFor(int cascades) {
    std::vector<int> draws(static_cast<size_t>(15 * (cascades - 1)), 0);
    draws.insert(draws.end(), kQuietRefill.begin(), kQuietRefill.end());
    return draws;
}

class CascadeCountBarSideExperienceTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
        qx::FileUtils::getInstance()->setSearchPaths({"Images/Big", "Fonts/Big"});
        // The machines' packages as a download leaves them: the bar's pictures and fonts are in them.
        for (const char* tag : {"cavemen", "jungle_fever", "wolfpack"}) sidetest::installPackage(tag);
    }

    BarHost* openHost(const std::string& tag) {
        BarHost* host = openAs<BarHost>(tag);
        if (!host) return nullptr;
        drainRequests();
        advance();
        qxtest::putWallet(1e9, 0, 1000000000);
        host->callLineSystem(host->getMaxLines());
        // Quick spins: a cascade's win display ends after one pass, so long chains of cascades stay short.
        host->m_nSpinSpeed = 1;
        host->setSpinSpeedState(1);
        return host;
    }

    // A spin that cascades that many times; the frames run until its end (or the bar's screen holds it).
    void spinCascading(BarHost* host, int cascades) {
        host->drawn.clear();
        host->processSpin();
        ASSERT_TRUE(host->getSpinFlag());
        host->setWindow(kTwoRowWin);
        host->drawn = refillFor(cascades);
        host->drawIndex = 0;
        host->immediateStopReels();
        const size_t collapses = postCount("CASCADING_COLLAPSE_SYMBOLS");
        ASSERT_TRUE(runUntil([&] {
            return postCount("CASCADING_COLLAPSE_SYMBOLS") >= collapses + static_cast<size_t>(cascades) - 1 &&
                   (host->getCurrentEntryPoint() == ENTRY_POINT_ALL_CASCADES_END || !host->isSpinInProgress());
        }));
    }

    size_t soundCount(const std::string& name) const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord()) {
            if (event.path.size() >= name.size() &&
                event.path.compare(event.path.size() - name.size(), name.size(), name) == 0) {
                ++count;
            }
        }
        return count;
    }
};

TEST_F(CascadeCountBarSideExperienceTest, TheBarTakesItsThemesSettingsAndOdds) {
    struct Case {
        const char* tag;
        int steps;
        int threshold;
        OddsType odds;
    };
    const Case cases[] = {{"cavemen", 8, 4, ODDS_TYPE_CASCADE_BAR_FREE_SPINS},
                          {"jungle_fever", 8, 4, ODDS_TYPE_CASCADE_BAR_FREE_SPINS},
                          {"wolfpack", 5, 2, ODDS_TYPE_CASCADE_BAR_WIN_MULTIPLIER}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        BarHost* host = openHost(c.tag);
        ASSERT_NE(host, nullptr);
        CascadeCountBarSideExperience* bar = host->bar();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isAttached());
        EXPECT_EQ(bar->getParent(), host);
        EXPECT_EQ(bar->getZOrder(), CascadeCountBarSideExperience::kLayerZOrder);
        EXPECT_EQ(bar->getStepCount(), c.steps);
        EXPECT_EQ(bar->getFiringThreshold(), c.threshold);
        ASSERT_NE(host->getSymbolRatesService(), nullptr);
        EXPECT_EQ(host->getSymbolRatesService()->getOddsType(), c.odds);
        EXPECT_TRUE(host->getSymbolRatesService()->getShouldOverrideServerOdds());
        ASSERT_NE(bar->getBarBackground(), nullptr);
        for (int step = 0; step < c.steps; ++step) {
            ASSERT_NE(bar->getBarBackground()->getChildByTag(step), nullptr) << step;
            EXPECT_EQ(bar->getBarBackground()->getChildByTag(step)->getZOrder(), c.steps - step);
        }
        EXPECT_EQ(bar->getCurrentContentSizeForStep(c.steps).width, 0.f);
        close();
    }
}

TEST_F(CascadeCountBarSideExperienceTest, OnAnotherHostTheBarIsNotBuiltAndNeverFires) {
    g_sCurrentTheme = "cavemen";
    BaseStageWithSideExperienceEntryPoints* other = BaseStageWithSideExperienceEntryPoints::create();
    ASSERT_NE(other, nullptr);
    other->retain();
    CascadeCountBarSideExperience* bar = CascadeCountBarSideExperience::create();
    bar->registerSideExperience(other, nullptr);
    for (int i = 0; i < 6; ++i) qx::NotificationCenter::getInstance()->postNotification("CASCADING_COLLAPSE_SYMBOLS");
    EXPECT_FALSE(bar->isAttached());
    EXPECT_EQ(bar->getLitSteps(), 0);
    EXPECT_EQ(bar->getBarContainer(), nullptr);
    EXPECT_FALSE(bar->shouldFireNow(ENTRY_POINT_ALL_CASCADES_END));
    bar->unregisterSideExperience();
    other->release();
}

// "cavemen" and "jungle_fever": cascades light steps up to 8; at least 4 open the screen, whose collect grants
// the free spins once and then lets the host end the spin.
TEST_F(CascadeCountBarSideExperienceTest, CascadeStepsGrantFreeSpinsThroughTheWinScreen) {
    struct Case {
        const char* tag;
        int cascades;
        int lit;
        int freeSpins;  // 0: the bar does not fire
    };
    const Case cases[] = {
        {"jungle_fever", 3, 3, 0}, {"cavemen", 4, 4, 5}, {"cavemen", 6, 6, 10}, {"jungle_fever", 11, 8, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.cascades));
        BarHost* host = openHost(c.tag);
        ASSERT_NE(host, nullptr);
        CascadeCountBarSideExperience* bar = host->bar();
        ASSERT_NE(bar, nullptr);
        const size_t ends = postCount(CascadingSymbolsStage::kEndOfSpinEvent);
        spinCascading(host, c.cascades);
        EXPECT_EQ(bar->getLitSteps(), c.lit);
        if (c.freeSpins == 0) {
            EXPECT_EQ(bar->getBarContainer()->getChildByTag(CascadeCountBarSideExperience::kWinScreenTag), nullptr);
            EXPECT_EQ(postCount(CascadingSymbolsStage::kEndOfSpinEvent), ends + 1);
        } else {
            ASSERT_TRUE(runUntil([&] {
                return bar->getBarContainer()->getChildByTag(CascadeCountBarSideExperience::kWinScreenTag) != nullptr;
            }));
            // The host waits while the screen is open.
            advanceSeconds(5.0);
            EXPECT_TRUE(host->isBusy());
            EXPECT_EQ(postCount(CascadingSymbolsStage::kEndOfSpinEvent), ends);
            const int before = host->getFreeSpinNum();
            bar->onWinScreenClosed();
            bar->onWinScreenClosed();
            EXPECT_EQ(host->getFreeSpinNum(), before + c.freeSpins);
            ASSERT_TRUE(runUntil([&] { return postCount(CascadingSymbolsStage::kEndOfSpinEvent) == ends + 1; }));
            EXPECT_FALSE(host->isBusy());
            EXPECT_TRUE(logged("free spins win screen was open user got " + std::to_string(c.freeSpins)));
        }
        // The next drop clears the bar.
        qx::NotificationCenter::getInstance()->postNotification(CascadingSymbolsStage::kProcessSpinEndEvent);
        EXPECT_EQ(bar->getLitSteps(), 0);
        close();
    }
}

// "wolfpack": the win is multiplied by the lit steps (at most 5); the extra is paid into the black diamonds,
// whole, and before the spin ends. Each of the five step sounds plays once, further cascades are silent.
TEST_F(CascadeCountBarSideExperienceTest, WolfpackPaysItsMultipleBeforeTheSpinEnds) {
    struct Case {
        int cascades;
        int multiplier;  // 1: no extra
    };
    const Case cases[] = {{1, 1}, {2, 2}, {7, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cascades);
        // The machine bets black diamonds: its first-bet prompt has been seen.
        AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage("wolfpack", true);
        BarHost* host = openHost("wolfpack");
        ASSERT_NE(host, nullptr);
        ASSERT_EQ(AppSettings::getCurrencyBetForTheme("wolfpack"), 2);
        CascadeCountBarSideExperience* bar = host->bar();
        ASSERT_NE(bar, nullptr);
        const size_t ends = postCount(CascadingSymbolsStage::kEndOfSpinEvent);
        int64_t diamondsAtEnd = -1;
        double winAtEnd = -1.0;
        qx::NotificationCenter::getInstance()->addObserver(host, CascadingSymbolsStage::kEndOfSpinEvent, [&](qx::Ref*) {
            diamondsAtEnd = g_rMyBlackDiamonds;
            winAtEnd = host->getLastWin();
        });
        std::vector<size_t> soundsBefore;
        for (int k = 1; k <= 7; ++k) {
            soundsBefore.push_back(soundCount("cascade_count_bar_multiplier_" + std::to_string(k) + ".mp3"));
        }
        spinCascading(host, c.cascades);
        ASSERT_TRUE(runUntil([&] { return postCount(CascadingSymbolsStage::kEndOfSpinEvent) == ends + 1; }));
        qx::NotificationCenter::getInstance()->removeObserver(host, CascadingSymbolsStage::kEndOfSpinEvent);
        for (int k = 1; k <= 7; ++k) {
            const size_t expected = k <= std::min(c.cascades, 5) ? 1u : 0u;
            EXPECT_EQ(soundCount("cascade_count_bar_multiplier_" + std::to_string(k) + ".mp3") -
                          soundsBefore[static_cast<size_t>(k - 1)],
                      expected)
                << k;
        }
        const int64_t diamondsAfter = g_rMyBlackDiamonds;
        EXPECT_EQ(diamondsAtEnd, diamondsAfter) << "the extra landed after the spin ended";
        if (c.multiplier == 1) {
            EXPECT_DOUBLE_EQ(bar->getLastMultiplierPayment(), 0.0);
        } else {
            const double paid = bar->getLastMultiplierPayment();
            EXPECT_GT(paid, 0.0);
            // The spin's win includes the extra: it was lastWin / m before the extra of (m - 1) of it.
            EXPECT_NEAR(paid, winAtEnd * (c.multiplier - 1) / c.multiplier, 1e-6 * winAtEnd);
        }
        close();
    }
}

TEST_F(CascadeCountBarSideExperienceTest, TheBarOpensThePaytableOnlyWhenTheMachineMayGoOn) {
    BarHost* host = openHost("cavemen");
    ASSERT_NE(host, nullptr);
    CascadeCountBarSideExperience* bar = host->bar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getOpenBarItem(), nullptr);
    host->setBtnEnabled(true);
    EXPECT_EQ(bar->getOpenBarItem()->isEnabled(), host->isContinueProcess());
    host->setBtnEnabled(false);
    EXPECT_FALSE(bar->getOpenBarItem()->isEnabled());
    // A notification without its flag disables it.
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_SETBTNENABLED", qx::Dictionary::create());
    EXPECT_FALSE(bar->getOpenBarItem()->isEnabled());
}

}  // namespace

namespace {

// The cascades of a spin light the bar's steps one by one in their frames: the lit steps are decoded on the
// workers as the bar is built and kept while it is on the machine.
TEST_F(CascadeCountBarSideExperienceTest, TheLitStepsAreKeptWhileTheBarIsOnTheMachine) {
    BarHost* host = openHost("cavemen");
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->bar(), nullptr);
    const std::vector<std::string> lit = host->bar()->litStepPictures();
    ASSERT_EQ(lit.size(), 8u);
    EXPECT_EQ(sidetest::picturesLetGo(lit, [this] { advance(); }), std::vector<std::string>());
}

}  // namespace
