// The element crosses of "elemental" on the cascading host, on scripted windows: which lines a window holds
// (same element, equal types, wilds anywhere in the line, no wrap, overlapping lines) with the effect each
// line plays, the pay of a vanishing symbol (row, reel, both), the call back by spin speed and the area
// effect's draws, and a whole spin in which a line vanishes without a winning payline.

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Values.h"
#include "machines/ScriptedCascadeProbe.h"
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"
#include "particles/ParticleSystemQuad.h"
#include "side_experiences/CascadeColsRowsCrossSideExperience.h"
#include "side_experiences/PackageHostFixture.h"
#include "side_experiences/SymbolChangeFixture.h"
#include "stage/StageFixture.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"

namespace {

using Cross = CascadeColsRowsCrossSideExperience;

class ProbeElementalHost : public sidetest::ProbeCascadeHost {
public:
    static ProbeElementalHost* create() { return qx::createWith(new (std::nothrow) ProbeElementalHost()); }
    void collapseSymbols() override {
        ++collapses;
        CascadingSymbolStageWithSideExperienceEntryPoints::collapseSymbols();
    }
    int collapses = 0;
};

// No line of any kind, and no payline win: reel 0 shares no type with reel 1 and there is no wild.
constexpr const char* kQuiet =
    "80319"
    "9182-"
    "-2938";

std::vector<int> cellsOf(ProbeElementalHost* host, const std::vector<qx::RefPtr<SymbolSprite>>& list) {
    const std::vector<SymbolSprite*> window = host->getResultSymbolSprites();
    std::vector<int> cells;
    for (const auto& symbol : list) {
        auto at = std::find(window.begin(), window.end(), symbol.get());
        cells.push_back(at == window.end() ? -1 : static_cast<int>(at - window.begin()));
    }
    return cells;
}

class CascadeColsRowsCrossSideExperienceTest : public sidetest::SymbolChangeFixture {
protected:
    // The machine on its own package (the effects' files).
    ProbeElementalHost* openElemental(int speed = 0) {
        sidetest::installPackage("elemental");
        ProbeElementalHost* host = openAs<ProbeElementalHost>("elemental");
        if (!host) return nullptr;
        drainRequests();
        advance();
        qxtest::putWallet(1e9, 1000000, 0);
        // The machine bets gems: the one-time confirmation of that would refuse the first spin.
        AppSettings::setDidSeeAboutToBetWithGemsPopup(true);
        host->m_nSpinSpeed = speed;
        host->setSpinSpeedState(speed);
        host->callLineSystem(host->getMaxLines());
        return host;
    }
    static Cross* crossOf(ProbeElementalHost* host) { return experienceOf<Cross>(host); }
    // The award of one line for a symbol type, as the machine pays it.
    static double amountFor(ProbeElementalHost* host, int type) {
        const float product = static_cast<float>(host->getTotalBet() * host->getScoreValueForSymbol(type, 2));
        return host->getLineBetInCurrentCurrency() * static_cast<double>(product) * Cross::kAwardFactor;
    }
};

TEST_F(CascadeColsRowsCrossSideExperienceTest, ItAppearsOnElementalOnlyAndElementsPairUp) {
    for (const char* tag : {"elemental", "Elemental", "elemental ", "chess", ""}) {
        EXPECT_EQ(Cross::doesSideExperienceAppearsOnTheme(tag), std::string(tag) == "elemental") << tag;
    }
    // 0/4 fire, 1/5 water, 2/6 earth, 3/7 air; equal types always match; a wild only a wild.
    const std::vector<int> types = {0, 4, 1, 5, 2, 6, 3, 7, 8, 8, 15, 15, 0};
    EXPECT_TRUE(Cross::areSymbolsFromTheSameElement(types, 0, 1));
    EXPECT_TRUE(Cross::areSymbolsFromTheSameElement(types, 3, 2));
    EXPECT_TRUE(Cross::areSymbolsFromTheSameElement(types, 4, 5));
    EXPECT_TRUE(Cross::areSymbolsFromTheSameElement(types, 7, 6));
    EXPECT_TRUE(Cross::areSymbolsFromTheSameElement(types, 8, 9));
    EXPECT_TRUE(Cross::areSymbolsFromTheSameElement(types, 10, 11));
    EXPECT_FALSE(Cross::areSymbolsFromTheSameElement(types, 0, 2));
    EXPECT_FALSE(Cross::areSymbolsFromTheSameElement(types, 1, 7));
    EXPECT_FALSE(Cross::areSymbolsFromTheSameElement(types, 10, 12));
    EXPECT_FALSE(Cross::areSymbolsFromTheSameElement(types, 8, 12));
}

TEST_F(CascadeColsRowsCrossSideExperienceTest, TheLinesOfAWindowAndTheirEffects) {
    struct Effect {
        Cross::Element element;
        bool column;
        std::vector<int> cells;
    };
    struct Case {
        const char* name;
        const char* window;
        std::vector<int> rows;
        std::vector<int> columns;
        std::vector<Effect> effects;
    };
    // One window a line, top row first.
    // clang-format off
    const Case cases[] = {
        {"nothing", kQuiet, {}, {}, {}},
        {"fire 0 4 0 in a row", "80409" "9182-" "-2938", {1, 2, 3}, {}, {{Cross::FIRE, false, {2}}}},
        {"0 1 0 is no line", "80109" "9182-" "-2938", {}, {}, {}},
        {"three scatters: a line without an effect", "8SSS9" "9182-" "-2938", {1, 2, 3}, {}, {}},
        {"no line over a row's end", "80300" "0182-" "-2938", {}, {}, {}},
        {"a wild middle takes its right neighbour's element", "81W59" "9182-" "-2938", {1, 2, 3}, {},
         {{Cross::WATER, false, {2}}}},
        {"a wild first", "8W269" "9182-" "-2938", {1, 2, 3}, {}, {{Cross::EARTH, false, {2}}}},
        {"two wilds and another: no line", "8WW39" "9182-" "-2938", {}, {}, {}},
        {"three wilds: a line without an effect", "8WWW9" "9182-" "-2938", {1, 2, 3}, {}, {}},
        {"four in a row: two lines", "80404" "9182-" "-2938", {1, 2, 3, 4}, {}, {{Cross::FIRE, false, {2, 3}}}},
        {"fire down a reel", "81019" "9142-" "-2038", {}, {2, 7, 12}, {{Cross::FIRE, true, {7}}}},
        {"a wild reel middle takes the element below", "80119" "91W2-" "-2538", {}, {2, 7, 12},
         {{Cross::WATER, true, {7}}}},
        {"a row and a reel crossing", "81019" "9404-" "-2038", {6, 7, 8}, {2, 7, 12},
         {{Cross::FIRE, true, {7}}, {Cross::FIRE, false, {7}}}},
    };
    // clang-format on
    ProbeElementalHost* host = openElemental();
    ASSERT_NE(host, nullptr);
    Cross* cross = crossOf(host);
    ASSERT_NE(cross, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cross->onSpinStarts();
        host->setWindow(c.window);
        EXPECT_EQ(cross->shouldFireNow(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED), !c.rows.empty() || !c.columns.empty());
        EXPECT_EQ(cellsOf(host, cross->getRowSymbols()), c.rows);
        EXPECT_EQ(cellsOf(host, cross->getColumnSymbols()), c.columns);
        for (Cross::Element element : {Cross::FIRE, Cross::WATER, Cross::EARTH, Cross::AIR}) {
            for (bool column : {false, true}) {
                std::vector<int> expected;
                for (const Effect& e : c.effects) {
                    if (e.element == element && e.column == column) expected = e.cells;
                }
                EXPECT_EQ(cellsOf(host, cross->getEffectSymbols(element, column)), expected)
                    << "element " << element << (column ? " column" : " row");
            }
        }
    }
    // Only the two settle points, and only on the cascading host.
    cross->onSpinStarts();
    host->setWindow(
        "80409"
        "9182-"
        "-2938");
    for (SIDE_EXPERIENCE_ENTRY_POINTS point : {ENTRY_POINT_CASCADING_SPIN_STARTED, ENTRY_POINT_ALL_CASCADES_END,
                                               ENTRY_POINT_PRE_SPIN_STOPPED, ENTRY_POINT_PRE_LINE_WIN_CALCULATED}) {
        EXPECT_FALSE(cross->shouldFireNow(point)) << point;
    }
    EXPECT_TRUE(cross->shouldFireNow(ENTRY_POINT_CASCADE_END));
}

// A vanishing symbol is paid once for its row line and the running sum again for its reel line: three times
// the amount at a crossing; a symbol of no line, or one already paid, gets nothing. Gems machine: the balance.
TEST_F(CascadeColsRowsCrossSideExperienceTest, AVanishingSymbolPaysForEachOfItsLines) {
    ProbeElementalHost* host = openElemental();
    ASSERT_NE(host, nullptr);
    Cross* cross = crossOf(host);
    ASSERT_NE(cross, nullptr);
    host->setWindow(
        "81019"
        "9404-"
        "-2038");
    ASSERT_TRUE(cross->shouldFireNow(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED));
    const double fire0 = amountFor(host, 0);
    const double fire4 = amountFor(host, 4);
    ASSERT_GT(fire0, 0.0);
    struct Case {
        int cell;
        double paid;
    };
    const Case cases[] = {{7, 3 * fire0}, {6, fire4}, {2, fire0}, {0, 0.0}, {7, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const double balance = g_rMyBalance;
        const double shown = host->getLastWin();
        qx::NotificationCenter::getInstance()->postNotification(CascadingSymbolsStage::kSymbolPoofEvent,
                                                                qx::Integer::create(c.cell));
        EXPECT_NEAR(g_rMyBalance - balance, c.paid, 1e-6 + 1e-6 * c.paid);
        EXPECT_NEAR(host->getLastWin() - shown, c.paid, 1e-6 + 1e-6 * c.paid);
    }
    EXPECT_EQ(cellsOf(host, cross->getRowSymbols()), (std::vector<int>{8}));
    EXPECT_EQ(cellsOf(host, cross->getColumnSymbols()), (std::vector<int>{12}));
}

// The call back comes once, 0.12 s after the firing (0.08 s at the quick and turbo speeds); the area effect
// plays on four draws in ten, where its kind says.
TEST_F(CascadeColsRowsCrossSideExperienceTest, TheCallBackByTheSpeedAndTheAreaEffectByTheDraws) {
    struct Case {
        int speed;
        std::vector<uint32_t> draws;
        // Where the area effect plays, in window fractions; none when negative.
        float x, y;
    };
    const Case cases[] = {
        {0, {0, 5}, -1.f, -1.f},
        {1, {1, 6}, 0.5f, 0.5f},
        {2, {2, 9}, 0.5f, 0.95f},
        {0, {7, 16}, 0.8f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        ProbeElementalHost* host = openElemental(c.speed);
        ASSERT_NE(host, nullptr);
        Cross* cross = crossOf(host);
        ASSERT_NE(cross, nullptr);
        host->setWindow(
            "80409"
            "9182-"
            "-2938");
        ASSERT_TRUE(cross->shouldFireNow(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED));
        const auto before = host->getChildren();
        RandomSource::setScriptedSequence(c.draws);
        cross->fireExperience(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
        RandomSource::clearScriptedSequence();
        EXPECT_EQ(host->getRequestedCascadePositions(), (std::vector<int>{1, 2, 3}));
        qx::ParticleSystemQuad* area = nullptr;
        for (qx::Node* child : host->getChildren()) {
            if (std::find(before.begin(), before.end(), child) != before.end()) continue;
            auto* effect = dynamic_cast<qx::ParticleSystemQuad*>(child);
            if (effect && effect->getZOrder() == Cross::kAreaEffectDepth) area = effect;
        }
        if (c.x < 0.f) {
            EXPECT_EQ(area, nullptr);
        } else {
            ASSERT_NE(area, nullptr);
            const qx::Size window = qx::Director::getInstance()->getWinSize();
            EXPECT_NEAR(area->getPosition().x, c.x * window.width, 0.5f);
            EXPECT_NEAR(area->getPosition().y, c.y * window.height, 0.5f);
            EXPECT_EQ(area->getZOrder(), Cross::kAreaEffectDepth);
        }
        const double early = c.speed == 0 ? 0.1 : 0.06;
        advanceSeconds(early);
        EXPECT_EQ(host->callbacks, 0);
        advanceSeconds(0.05);
        EXPECT_EQ(host->callbacks, 1);
        advanceSeconds(0.5);
        EXPECT_EQ(host->callbacks, 1);
        close();
    }
}

// Through the host: the line of the landed window vanishes in a cascade without a winning payline, each of its
// symbols paid as it goes, and the refill brings no line, so the spin ends.
TEST_F(CascadeColsRowsCrossSideExperienceTest, ALineVanishesInTheHostsCascadeAndPays) {
    ProbeElementalHost* host = openElemental();
    ASSERT_NE(host, nullptr);
    const double fire0 = amountFor(host, 0);
    const double fire4 = amountFor(host, 4);
    host->drawn.clear();
    host->processSpin();
    ASSERT_TRUE(host->getSpinFlag());
    host->setWindow(
        "80409"
        "9182-"
        "-2938");
    // The refill of reels 1 to 3: no line with what stays.
    host->drawn = {3, 1, 0};
    host->drawIndex = 0;
    const double balance = g_rMyBalance;
    const size_t poofs = postCount(CascadingSymbolsStage::kSymbolPoofEvent);
    host->immediateStopReels();
    ASSERT_TRUE(runUntil([this] { return postCount(CascadingSymbolsStage::kEndOfSpinEvent) >= 1; }));
    EXPECT_EQ(host->windowText(),
              "81039"
              "9182-"
              "-2938");
    EXPECT_EQ(host->collapses, 1);
    EXPECT_EQ(postCount(CascadingSymbolsStage::kSymbolPoofEvent) - poofs, 3u);
    // Each award is credited as a float.
    EXPECT_NEAR(g_rMyBalance - balance, 2 * fire0 + fire4, 1e-6 * (2 * fire0 + fire4));
    EXPECT_FALSE(host->isBusy());
    Cross* cross = crossOf(host);
    ASSERT_NE(cross, nullptr);
    EXPECT_TRUE(cross->getRowSymbols().empty());
}

}  // namespace
