// The faction battle of "valor_and_glory" on the cascading host, on scripted windows and draws: the offers and
// consolations (single-precision share, truncation, steps of 100,000), recruitment (each sprite once, a collapsed
// and refilled cell again, counts that never fall, the badges), the call-back delays by speed, no battle below
// three a side, and whole battles: the pick and its guards, strict alternation after the drawn first attacker,
// hits 60 in 100, criticals only against two or more, the payment once with its spin report (read field by field
// from the local test server) and analytics event, the host called back 2 s after the press, the screen gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/ScriptedCascadeProbe.h"
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"
#include "menus/MenuItemImage.h"
#include "nodes/Layer.h"
#include "renderer/TextureCache.h"
#include "side_experiences/FactionCombatSideExperience.h"
#include "side_experiences/PackageHostFixture.h"
#include "stage/EvaluationStage.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"

namespace {

using Faction = FactionCombatSideExperience;

class ProbeValorHost : public cascadetest::ScriptedCascade<CascadingSymbolStageWithSideExperienceEntryPoints> {
public:
    static ProbeValorHost* create() { return qx::createWith(new (std::nothrow) ProbeValorHost()); }
    void onNextSideExperienceEnded() override {
        ++callbacks;
        CascadingSymbolStageWithSideExperienceEntryPoints::onNextSideExperienceEnded();
    }
    double getCurrentSpinTotalBet() override {
        return bet >= 0.0 ? bet : CascadingSymbolStageWithSideExperienceEntryPoints::getCurrentSpinTotalBet();
    }
    // A new symbol in one cell of the window (a refill), the others left as they are.
    void setCell(int g, char code) {
        this->addSymbolAt(2 - g / 5, m_pReelSymbols[g % 5], g % 5 + 1, cascadetest::typeOfCode(code));
    }
    // The completion operation of the experiences a case registers itself.
    void onExtraEnded() { ++extraCallbacks; }
    int callbacks = 0;
    int extraCallbacks = 0;
    double bet = -1.0;
};

class Plain : public qx::Layer {
public:
    static Plain* create() { return qx::createWith(new (std::nothrow) Plain()); }
    void onDone() { ++done; }
    int done = 0;
};

// The payment by the machine's currency kind, which "valor_and_glory" does not vary.
class CurrencyProbe : public FactionCombatSideExperience {
public:
    static CurrencyProbe* create() { return qx::createWith(new (std::nothrow) CurrencyProbe()); }
    void set(int currency, int64_t amount) {
        betCurrency = currency;
        winAmount = amount;
    }
};

// A window (top row first) with `left` type-1 and `right` type-0 symbols on the four outer reels, the middle
// reel wild and the other cells of types that are no faction.
std::string armies(int left, int right) {
    std::string window = "23W4567W8923W45";
    const int outer[] = {0, 1, 3, 4, 5, 6, 8, 9, 10, 11, 13, 14};
    int n = 0;
    for (int i = 0; i < left; ++i) window[static_cast<size_t>(outer[n++])] = '1';
    for (int i = 0; i < right; ++i) window[static_cast<size_t>(outer[n++])] = '0';
    return window;
}

class FactionCombatSideExperienceTest : public stagetest::MachineTest<ProbeValorHost> {
protected:
    void beforeOpening() override {
        g_sCurrentTheme = "valor_and_glory";
        sidetest::installPackage("valor_and_glory");
    }
    void SetUp() override {
        MachineTest::SetUp();
        drainRequests();
        qxtest::putWallet(1e9, 1000000, 0);
        AppSettings::setDidSeeAboutToBetWithGemsPopup(true);
        stage->callLineSystem(stage->getMaxLines());
        faction = factionOf(stage);
        ASSERT_NE(faction, nullptr);
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        MachineTest::TearDown();
    }
    static Faction* factionOf(ProbeValorHost* host) {
        for (SideExperience* side : host->getSideExperiences()) {
            if (auto* found = dynamic_cast<Faction*>(side)) return found;
        }
        return nullptr;
    }
    // A spin's armies counted at the drop.
    void recruit(int left, int right) {
        faction->onSpinStarts();
        stage->setWindow(armies(left, right));
        faction->countSpecialSymbols();
    }
    // Long waits of a battle in frames of 1/20 s: every step checked lies 0.1 s or more from its time.
    void wait(double seconds) { advanceSeconds(seconds, 0.05f); }
    // Frames until the condition holds, at most `seconds`.
    template <typename Condition>
    bool waitUntil(Condition condition, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (condition()) return true;
            advance();
        }
        return condition();
    }
    static std::string text(qx::LabelBMFont* label) { return label ? label->getString() : "<none>"; }
    size_t logged(const std::string& part) const {
        const std::vector<std::string> lines = logLines();
        return static_cast<size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }

    Faction* faction = nullptr;
};

TEST_F(FactionCombatSideExperienceTest, OffersAndConsolationsRoundDownToTheStep) {
    struct Case {
        int count, total;
        double bet;
        int64_t prize;
    };
    const Case offers[] = {
        // 3 against 6 at 1,000: raw 999,999.94 and 499,999.97, not a million and half a million.
        {3, 9, 1000.0, 900000},
        {6, 9, 1000.0, 400000},
        {3, 6, 1000.0, 700000},
        {3, 6, 2000.0, 1500000},
        {5, 8, 1000.0, 500000},
        {3, 8, 1000.0, 900000},
        // Below one step: nothing.
        {3, 6, 50.0, 0},
        {3, 0, 1000.0, 0},
    };
    for (const Case& c : offers) {
        EXPECT_EQ(Faction::prizeFor(c.count, c.total, c.bet), c.prize) << c.count << "/" << c.total << " at " << c.bet;
    }
    const int64_t consolations[][2] = {{2500000, 300000}, {600000, 0}, {700000, 100000}, {900000, 100000}, {0, 0}};
    for (const auto& c : consolations) EXPECT_EQ(Faction::consolationFor(c[0]), c[1]) << c[0];

    for (const char* tag : {"valor_and_glory", "Valor_and_glory", "valor_and_glory ", "chess", ""}) {
        const bool valor = std::string(tag) == "valor_and_glory";
        EXPECT_EQ(Faction::doesSideExperienceAppearsOnTheme(tag), valor) << tag;
        EXPECT_EQ(Faction::getTriggeringSymbolsTypeForStage(tag), valor ? std::vector<int>({0, 1}) : std::vector<int>())
            << tag;
    }
    for (int point = 0; point <= 7; ++point) {
        EXPECT_EQ(faction->shouldFireNow(static_cast<SIDE_EXPERIENCE_ENTRY_POINTS>(point)), point >= 2 && point <= 4)
            << point;
    }
    // On the gem machine, with its own odds that the server does not override.
    EXPECT_EQ(faction->getBetCurrency(), 1);
    ASSERT_NE(stage->getSymbolRatesService(), nullptr);
    EXPECT_EQ(stage->getSymbolRatesService()->getOddsType(), ODDS_TYPE_FACTION_COMBAT);
    EXPECT_EQ(faction->getParent(), stage);
    EXPECT_EQ(faction->getZOrder(), Faction::kZOrder);
}

// Each sprite counts once per spin; a cell that collapses and is refilled by a faction symbol counts again; the
// counts never fall; the badges show the counts once the marks land and "0" at the next spin start.
TEST_F(FactionCombatSideExperienceTest, RecruitsEachSoldierOnceAndACollapsedCellAgain) {
    faction->onSpinStarts();
    stage->setWindow(
        "10W23"
        "01W45"
        "11W67");
    faction->fireExperience(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
    EXPECT_EQ(faction->getLeftFactionCount(), 4);
    EXPECT_EQ(faction->getRightFactionCount(), 2);
    EXPECT_EQ(faction->getSymbolsSentCount(), 6);
    const std::vector<SymbolSprite*> window = stage->getResultSymbolSprites();
    EXPECT_EQ(faction->getLeftFactionSymbols(),
              (std::vector<SymbolSprite*>{window[0], window[6], window[10], window[11]}));
    EXPECT_EQ(faction->getRightFactionSymbols(), (std::vector<SymbolSprite*>{window[1], window[5]}));
    // The labels change when the marks land (1 s of pop, 0.5 s of flight).
    EXPECT_EQ(text(faction->getLeftBadgeLabel()), "0");
    advanceSeconds(1.7);
    EXPECT_EQ(text(faction->getLeftBadgeLabel()), "4");
    EXPECT_EQ(text(faction->getRightBadgeLabel()), "2");
    EXPECT_EQ(stage->callbacks, 1);

    // The same symbols after a cascade that left them in place: nobody new.
    faction->fireExperience(ENTRY_POINT_CASCADE_END);
    EXPECT_EQ(faction->getLeftFactionCount(), 4);
    EXPECT_EQ(faction->getSymbolsSentCount(), 6);

    // Collapses of a left and a right cell, and notifications that name no cell.
    auto poof = [](qx::Ref* object) {
        qx::NotificationCenter::getInstance()->postNotification(CascadingSymbolsStage::kSymbolPoofEvent, object);
    };
    poof(qx::Integer::create(0));
    poof(qx::Integer::create(5));
    poof(qx::Integer::create(15));
    poof(qx::Integer::create(-1));
    poof(nullptr);
    EXPECT_EQ(faction->getLeftFactionSymbols(), (std::vector<SymbolSprite*>{window[6], window[10], window[11]}));
    EXPECT_EQ(faction->getRightFactionSymbols(), (std::vector<SymbolSprite*>{window[1]}));
    EXPECT_EQ(faction->getLeftFactionCount(), 4);
    EXPECT_EQ(faction->getRightFactionCount(), 2);
    // The refill brings a new left soldier into cell 0 and a non-faction symbol into cell 5.
    stage->setCell(0, '1');
    stage->setCell(5, '9');
    ASSERT_EQ(stage->windowText(),
              "10W23"
              "91W45"
              "11W67");
    faction->fireExperience(ENTRY_POINT_CASCADE_END);
    EXPECT_EQ(faction->getLeftFactionCount(), 5);
    EXPECT_EQ(faction->getRightFactionCount(), 2);

    qx::NotificationCenter::getInstance()->postNotification(CascadingSymbolsStage::kProcessSpinEndEvent);
    EXPECT_EQ(faction->getLeftFactionCount(), 0);
    EXPECT_EQ(faction->getRightFactionCount(), 0);
    EXPECT_TRUE(faction->getLeftFactionSymbols().empty());
    EXPECT_EQ(text(faction->getLeftBadgeLabel()), "0");
    EXPECT_EQ(text(faction->getRightBadgeLabel()), "0");
    EXPECT_EQ(faction->getSymbolsSentCount(), 7);
}

// The call back after a settle: 0.5 s (0.3 s quick or turbo) until the first mark has flown, 1.7 s (1.55 s) from
// then on, also when nothing new was recruited. One experience a case, so its count of marks starts at 0.
TEST_F(FactionCombatSideExperienceTest, TheSettleCallBackBySpeedAndMarksSent) {
    struct Case {
        int speed;
        const char* window;
        double early, late;
    };
    const Case cases[] = {
        {0, "23W4567W8923W45", 0.45, 0.55},
        {1, "23W4567W8923W45", 0.25, 0.35},
        {0, "13W4567W8923W45", 1.65, 1.75},
        {2, "13W4567W8923W45", 1.5, 1.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        stage->setSpinSpeedState(c.speed);
        Faction* extra = Faction::create();
        ASSERT_NE(extra, nullptr);
        extra->registerSideExperience(stage, callfunc_selector(ProbeValorHost::onExtraEnded));
        stage->extraCallbacks = 0;
        stage->setWindow(c.window);
        extra->fireExperience(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
        advanceSeconds(c.early);
        EXPECT_EQ(stage->extraCallbacks, 0);
        advanceSeconds(c.late - c.early);
        EXPECT_EQ(stage->extraCallbacks, 1);
        wait(2.0);
        EXPECT_EQ(stage->extraCallbacks, 1);
        extra->unregisterSideExperience();
    }
    stage->setSpinSpeedState(0);
}

// Below three on either side there is no battle: the host goes on about 0.2 s later, the counts stay until the
// next spin. On any other target only the badges are built: nothing is counted.
TEST_F(FactionCombatSideExperienceTest, NoBattleBelowThreeASideAndNothingOffTheHost) {
    for (auto [left, right] : {std::make_pair(3, 2), std::make_pair(2, 3), std::make_pair(0, 0)}) {
        SCOPED_TRACE(std::to_string(left) + " v " + std::to_string(right));
        recruit(left, right);
        stage->callbacks = 0;
        faction->fireExperience(ENTRY_POINT_ALL_CASCADES_END);
        EXPECT_FALSE(faction->isBattleUnderway());
        advanceSeconds(0.15);
        EXPECT_EQ(stage->callbacks, 0);
        advanceSeconds(0.15);
        EXPECT_EQ(stage->callbacks, 1);
        EXPECT_EQ(faction->getLeftFactionCount(), left);
        EXPECT_EQ(faction->getRightFactionCount(), right);
    }

    Plain* plain = Plain::create();
    scene->addChild(plain);
    Faction* off = Faction::create();
    ASSERT_NE(off, nullptr);
    off->retain();
    off->registerSideExperience(plain, callfunc_selector(Plain::onDone));
    EXPECT_EQ(off->getParent(), plain);
    EXPECT_NE(off->getLeftBadge(), nullptr);
    EXPECT_NE(off->getRightBadge(), nullptr);
    stage->setWindow(armies(5, 5));
    EXPECT_TRUE(off->getAffectedSymbols().empty());
    off->fireExperience(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
    EXPECT_EQ(off->getLeftFactionCount(), 0);
    advanceSeconds(0.6);
    EXPECT_EQ(plain->done, 1);
    off->unregisterSideExperience();
    EXPECT_EQ(off->getParent(), nullptr);
    off->release();
    plain->removeFromParentAndCleanup(true);
}

// Whole battles on scripted draws: the first attacker (0 left, 1 right), then per attack the roll (below 60
// hits) and, only on a hit against two or more, the critical draw (0 takes two).
TEST_F(FactionCombatSideExperienceTest, ABattlePaysThePickedSidesPrizeOrConsolationOnce) {
    struct Case {
        const char* name;
        int left, right;
        double bet;
        bool pickLeft;
        std::vector<uint32_t> draws;
        // The counts (left, right) after each attack.
        std::vector<std::pair<int, int>> trace;
        int64_t paid;
        bool consolation;
    };
    const Case cases[] = {
        {"3 v 6, left picked and wins with criticals",
         3,
         6,
         1000.0,
         true,
         {0, 0, 1, 60, 0, 0, 60, 0, 1, 60, 0, 0},
         {{3, 5}, {3, 5}, {3, 3}, {3, 3}, {3, 2}, {3, 2}, {3, 0}},
         900000,
         false},
        {"3 v 3, right picked and loses: the consolation of 700,000",
         3,
         3,
         1000.0,
         false,
         {1, 60, 0, 1, 0, 1, 0, 0},
         {{3, 3}, {3, 2}, {2, 2}, {2, 0}},
         100000,
         true},
        {"a critical against exactly two ends it; 59 hits, 99 misses",
         3,
         3,
         1000.0,
         true,
         {0, 0, 1, 99, 59, 0},
         {{3, 2}, {3, 2}, {3, 0}},
         700000,
         false},
        {"against one soldier no critical is drawn",
         3,
         3,
         1000.0,
         true,
         {0, 0, 1, 60, 0, 1, 60, 0},
         {{3, 2}, {3, 2}, {3, 1}, {3, 1}, {3, 0}},
         700000,
         false},
        {"right picked and wins at a bet too small for a step: 0 paid, still reported",
         4,
         3,
         50.0,
         false,
         {1, 0, 1, 60, 0, 1, 60, 0, 1, 60, 0},
         {{3, 3}, {3, 3}, {2, 3}, {2, 3}, {1, 3}, {1, 3}, {0, 3}},
         0,
         false},
    };
    size_t reports = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage->bet = c.bet;
        recruit(c.left, c.right);
        stage->callbacks = 0;
        const double balance = g_rMyBalance;
        const int64_t gems = g_rMyGems;
        const double shown = stage->getLastWin();
        RandomSource::setScriptedSequence(c.draws);
        faction->fireExperience(ENTRY_POINT_ALL_CASCADES_END);
        EXPECT_EQ(faction->getLeftPrize(), Faction::prizeFor(c.left, c.left + c.right, c.bet));
        EXPECT_EQ(faction->getRightPrize(), Faction::prizeFor(c.right, c.left + c.right, c.bet));
        // A battle waits for its close: the battle check itself never calls back.
        EXPECT_FALSE(faction->isBattleUnderway());
        ASSERT_NE(faction->getLeftFace(), nullptr);
        ASSERT_NE(faction->getRightFace(), nullptr);
        // The faces take no press before their pop-in has ended.
        wait(1.0);
        faction->getLeftFace()->activate();
        faction->getRightFace()->activate();
        EXPECT_FALSE(faction->isPickedLeft() || faction->isPickedRight());
        wait(1.6);
        (c.pickLeft ? faction->getLeftFace() : faction->getRightFace())->activate();
        EXPECT_TRUE(faction->isBattleUnderway());
        // A second pick, by the other face or by the call, changes nothing.
        (c.pickLeft ? faction->getRightFace() : faction->getLeftFace())->activate();
        if (c.pickLeft) {
            faction->pickRight();
        } else {
            faction->pickLeft();
        }
        EXPECT_EQ(faction->isPickedLeft(), c.pickLeft);
        EXPECT_EQ(faction->isPickedRight(), !c.pickLeft);

        wait(3.5);
        EXPECT_EQ(RandomSource::scriptedDrawCount(), 0u);
        for (size_t i = 0; i < c.trace.size(); ++i) {
            wait(1.0);
            EXPECT_EQ(faction->getLeftFactionCount(), c.trace[i].first) << "after attack " << i + 1;
            EXPECT_EQ(faction->getRightFactionCount(), c.trace[i].second) << "after attack " << i + 1;
        }
        EXPECT_EQ(RandomSource::scriptedDrawCount(), c.draws.size());
        RandomSource::clearScriptedSequence();
        // The result screen after 1.5 s; its button is pressable 6 s later.
        wait(1.2);
        ASSERT_NE(faction->getResultButton(), nullptr);
        EXPECT_EQ(faction->getWinAmount(), c.paid);
        wait(5.0);
        EXPECT_FALSE(faction->getResultButton()->isEnabled());
        wait(1.0);
        ASSERT_TRUE(faction->getResultButton()->isEnabled());
        EXPECT_EQ(g_rMyBalance, balance);
        EXPECT_EQ(stage->callbacks, 0);

        qx::MenuItemImage* button = faction->getResultButton();
        button->activate();
        button->activate();
        if (c.consolation) {
            faction->onContinue();
        } else {
            faction->onCollectLeft();
            faction->onCollectRight();
        }
        // Coins on the gem machine, once; the shown win grows by the same.
        EXPECT_EQ(g_rMyBalance - balance, static_cast<double>(c.paid));
        EXPECT_EQ(g_rMyGems, gems);
        EXPECT_EQ(stage->getLastWin() - shown, static_cast<double>(c.paid));
        ++reports;
        ASSERT_TRUE(advanceUntil([&] { return server.requestCount("reportlastspinresult.php") >= reports; }, 10.0));
        const auto request = server.requestsTo("reportlastspinresult.php").at(reports - 1);
        EXPECT_EQ(request.field("winamount"), std::to_string(c.paid) + ".000000");
        EXPECT_EQ(request.field("resultsymbols"), "BATTLE_RESULT");
        EXPECT_EQ(request.field("bet"), "0.000000");
        EXPECT_EQ(request.field("original_bet"), std::to_string(stage->getTotalBet()));
        EXPECT_EQ(request.field("lines"), std::to_string(stage->getNumberOfBetLines()));
        EXPECT_EQ(request.field("bet_index"), std::to_string(stage->getBetIndex()));
        EXPECT_EQ(request.field("odds_id"), stage->getSpinResultOddsID());
        EXPECT_EQ(logged(Faction::kResultEvent), reports);
        const std::vector<std::string> lines = logLines();
        auto last = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) {
            return l.find(Faction::kResultEvent) != std::string::npos;
        });
        ASSERT_NE(last, lines.rend());
        EXPECT_NE(last->find("valor_and_glory"), std::string::npos) << *last;
        EXPECT_NE(last->find(std::to_string(c.paid)), std::string::npos) << *last;
        EXPECT_NE(last->find(c.pickLeft ? "Left" : "Right"), std::string::npos) << *last;
        EXPECT_NE(last->find(c.consolation ? "\"consolationPrize\":\"1\"" : "\"consolationPrize\":\"0\""),
                  std::string::npos)
            << *last;

        // The screen goes at 1.6 s and the state resets; the host hears at 2.0 s, once.
        wait(1.7);
        EXPECT_EQ(faction->getChildrenCount(), 2u);
        EXPECT_EQ(faction->getLeftFactionCount(), 0);
        EXPECT_FALSE(faction->isBattleUnderway() || faction->isPickedLeft() || faction->isPickedRight());
        EXPECT_EQ(stage->callbacks, 0);
        wait(0.4);
        EXPECT_EQ(stage->callbacks, 1);
        wait(2.0);
        EXPECT_EQ(stage->callbacks, 1);
        EXPECT_EQ(g_rMyBalance - balance, static_cast<double>(c.paid));
        EXPECT_EQ(server.requestCount("reportlastspinresult.php"), reports);
    }
}

// Coins for a coin or a gem machine, black diamonds for a black-diamond one, nothing for an unknown kind; the
// shown win grows in every case, and every payment is reported.
TEST_F(FactionCombatSideExperienceTest, ThePaymentGoesToTheMachinesCurrency) {
    struct Case {
        int currency;
        double coins;
        int64_t blackDiamonds;
    };
    const Case cases[] = {{0, 700000.0, 0}, {1, 700000.0, 0}, {2, 0.0, 700000}, {7, 0.0, 0}};
    CurrencyProbe* probe = CurrencyProbe::create();
    ASSERT_NE(probe, nullptr);
    probe->retain();
    probe->registerSideExperience(stage, callfunc_selector(ProbeValorHost::onExtraEnded));
    const size_t before = server.requestCount("reportlastspinresult.php");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency);
        const double balance = g_rMyBalance;
        const int64_t diamonds = g_rMyBlackDiamonds;
        const double shown = stage->getLastWin();
        probe->set(c.currency, 700000);
        probe->addToBalanceAndReport();
        EXPECT_EQ(g_rMyBalance - balance, c.coins);
        EXPECT_EQ(g_rMyBlackDiamonds - diamonds, c.blackDiamonds);
        EXPECT_EQ(stage->getLastWin() - shown, 700000.0);
    }
    EXPECT_TRUE(advanceUntil(
        [&] { return server.requestCount("reportlastspinresult.php") >= before + std::size(cases); }, 10.0));
    probe->unregisterSideExperience();
    probe->release();
}

// Leaving the machine mid-battle pays, reports and sends nothing: the layer goes with its actions.
TEST_F(FactionCombatSideExperienceTest, LeavingMidBattlePaysNothing) {
    stage->bet = 1000.0;
    recruit(3, 3);
    RandomSource::setScriptedSequence({0, 0, 0});
    faction->fireExperience(ENTRY_POINT_ALL_CASCADES_END);
    wait(2.6);
    faction->pickLeft();
    const double balance = g_rMyBalance;
    const size_t before = server.requestCount("reportlastspinresult.php");
    faction->retain();
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_PREPARE_TO_EXIT_MACHINE");
    EXPECT_EQ(faction->getLeftBadge(), nullptr);
    stage->unregisterSideExperiences();
    EXPECT_EQ(faction->getParent(), nullptr);
    wait(20.0);
    EXPECT_EQ(g_rMyBalance, balance);
    EXPECT_EQ(logged(Faction::kResultEvent), 0u);
    EXPECT_EQ(stage->callbacks, 0);
    runFrames(5);
    EXPECT_EQ(server.requestCount("reportlastspinresult.php"), before);
    faction->release();
    faction = nullptr;
}

// Through the host: a spin that lands three and four soldiers opens the battle after its last cascade, and the
// spin ends only once the result is collected, with the prize in the balance and the shown win.
TEST_F(FactionCombatSideExperienceTest, TheHostsSpinWaitsForTheBattleAndEndsAfterTheCollect) {
    stage->bet = 1000.0;
    stage->drawn.clear();
    stage->processSpin();
    ASSERT_TRUE(stage->getSpinFlag());
    // No payline win (reels 0 and 1 share no type), so the last point follows the drop.
    stage->setWindow(
        "10W10"
        "10W08"
        "23W45");
    const size_t ends = postCount(CascadingSymbolsStage::kEndOfSpinEvent);
    stage->immediateStopReels();
    ASSERT_TRUE(waitUntil([this] { return faction->getLeftFace() != nullptr; }, 30.0));
    EXPECT_EQ(faction->getLeftFactionCount(), 3);
    EXPECT_EQ(faction->getRightFactionCount(), 4);
    EXPECT_EQ(faction->getLeftPrize(), 800000);
    EXPECT_TRUE(stage->isBusy());
    EXPECT_EQ(stage->getCurrentSideExperience(), faction);
    EXPECT_EQ(stage->getCurrentEntryPoint(), ENTRY_POINT_ALL_CASCADES_END);
    wait(2.6);
    faction->getLeftFace()->activate();
    ASSERT_TRUE(faction->isPickedLeft());
    ASSERT_TRUE(waitUntil(
        [this] { return faction->getResultButton() != nullptr && faction->getResultButton()->isEnabled(); }, 120.0));
    EXPECT_EQ(postCount(CascadingSymbolsStage::kEndOfSpinEvent), ends);
    const double balance = g_rMyBalance;
    const double shown = stage->getLastWin();
    const int64_t paid = faction->getWinAmount();
    EXPECT_TRUE(paid == 800000 || paid == Faction::consolationFor(800000)) << paid;
    faction->getResultButton()->activate();
    EXPECT_EQ(g_rMyBalance - balance, static_cast<double>(paid));
    EXPECT_EQ(stage->getLastWin() - shown, static_cast<double>(paid));
    wait(1.9);
    EXPECT_EQ(postCount(CascadingSymbolsStage::kEndOfSpinEvent), ends);
    ASSERT_TRUE(waitUntil([&] { return postCount(CascadingSymbolsStage::kEndOfSpinEvent) > ends; }, 10.0));
    EXPECT_EQ(postCount(CascadingSymbolsStage::kEndOfSpinEvent), ends + 1);
    EXPECT_EQ(g_rMyBalance - balance, static_cast<double>(paid));
    EXPECT_TRUE(waitUntil([this] { return !stage->isBusy(); }, 10.0));
}

}  // namespace

namespace {

// The battle's screens are built in the frames of the cascade that completes the factions, of the pick and of
// the battle's end: their pictures are decoded on the workers ahead (the pick screen's as the experience joins
// the machine, the battle's and both results' while the pick screen is up), so no frame of a battle won or
// lost decodes one on the game thread.
TEST_F(FactionCombatSideExperienceTest, NoFrameOfABattleDecodesItsPictures) {
    struct Case {
        const char* name;
        int left, right;
        bool pickLeft;
        std::vector<uint32_t> draws;
    };
    const Case cases[] = {
        {"won", 3, 6, true, {0, 0, 1, 60, 0, 0, 60, 0, 1, 60, 0, 0}},
        {"lost", 3, 3, false, {1, 60, 0, 1, 0, 1, 0, 0}},
    };
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    textures->waitForAsyncLoads();
    advance();
    stage->bet = 1000.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recruit(c.left, c.right);
        RandomSource::setScriptedSequence(c.draws);
        const uint64_t before = textures->decodesInPlace();
        faction->fireExperience(ENTRY_POINT_ALL_CASCADES_END);
        ASSERT_NE(faction->getLeftFace(), nullptr);
        // The host lets the workers finish before every frame.
        textures->waitForAsyncLoads();
        wait(2.6);
        (c.pickLeft ? faction->getLeftFace() : faction->getRightFace())->activate();
        ASSERT_TRUE(
            waitUntil([&] { return faction->getResultButton() && faction->getResultButton()->isEnabled(); }, 30.0));
        EXPECT_EQ(textures->decodesInPlace(), before) << "the last: " << textures->lastDecodedInPlace();
        RandomSource::clearScriptedSequence();
        faction->getResultButton()->activate();
        wait(4.0);
    }
}

}  // namespace
