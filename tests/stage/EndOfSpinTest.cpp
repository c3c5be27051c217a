// The end of a spin: it runs once, when the last presentation closes; the low-balance promotions by the
// machine's own currency; the hold counter; the end-of-spin dictionary; and whole spins played through the
// spin cycle on fixed grids, each ending with exactly one "BASESTAGE_END_OF_SPIN_EVENT" and one spin report
// whose fields the local game server checks.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/LastSpinResultData.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "net/NetFixture.h"
#include "nodes/Scene.h"
#include "stage/EvaluationStage.h"
#include "stage/SymbolRatesService.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

using stagetest::EvaluationStage;

// The window's symbols by type as one text: "type:x,y;x,y;|type:...", in the dictionary's order.
std::string symbolsText(qx::Dictionary* symbols) {
    std::string text;
    if (!symbols) return "<none>";
    for (const qx::DictElement& type : *symbols) {
        text += type.getStrKey() + ":";
        auto* corners = dynamic_cast<qx::Array*>(type.getObject());
        if (!corners) return "<not an array>";
        for (qx::Ref* object : *corners) {
            auto* corner = dynamic_cast<qx::Dictionary*>(object);
            if (!corner) return "<not a dictionary>";
            text += corner->valueForKey("x_pos")->getString() + "," + corner->valueForKey("y_pos")->getString() + ";";
        }
        text += "|";
    }
    return text;
}

constexpr const char* kEndOfSpin = "BASESTAGE_END_OF_SPIN_EVENT";

// Keeps what the end-of-spin notifications carried, read while they are delivered.
class EndOfSpinListener : public qx::Ref {
public:
    struct Seen {
        std::string name;
        bool winning = false;
        std::vector<std::string> keys;
        // Retained, and not opened while the notification is delivered: a reader may keep it for later.
        qx::Dictionary* info = nullptr;
        qx::Dictionary* symbols() const {
            return info ? dynamic_cast<qx::Dictionary*>(info->objectForKey("symbolsCountDictionary")) : nullptr;
        }
    };
    EndOfSpinListener() {
        qx::NotificationCenter::getInstance()->addObserver(this, kEndOfSpin, [this](qx::Ref* object) {
            Seen seen;
            auto* info = dynamic_cast<qx::Dictionary*>(object);
            if (info) {
                if (auto* name = dynamic_cast<qx::String*>(info->objectForKey("notificationName"))) {
                    seen.name = name->getCString();
                }
                if (auto* winning = dynamic_cast<qx::Bool*>(info->objectForKey("isWinningSpin"))) {
                    seen.winning = winning->getValue();
                }
                seen.info = info;
                info->retain();
            }
            this->seen.push_back(seen);
        });
    }
    ~EndOfSpinListener() override {
        qx::NotificationCenter::getInstance()->removeAllObservers(this);
        for (Seen& s : seen) {
            if (s.info) s.info->release();
        }
    }
    std::vector<Seen> seen;
};

class EndOfSpinTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        listener = new EndOfSpinListener();
    }
    void TearDown() override {
        StageTest::TearDown();
        delete listener;
    }

    // The state processSpin leaves for the end of the spin: the spin under way, its end not run yet.
    void startSpin() {
        stage->m_bSpinEndNotified = false;
        stage->m_bSpinFlag = true;
    }

    size_t ends() const { return listener->seen.size(); }

    bool playSpin() {
        const size_t before = ends();
        stage->onSpin();
        // A win layer or a level-up popup waits for the player: close it as the player would.
        return advanceUntil(
            [&] {
                stage->closeWinLayers();
                if (stage->m_bLevelCompleteDisplayed) stage->removeLevelComplete();
                return ends() > before && stage->isContinueProcess();
            },
            60.0);
    }

    EndOfSpinListener* listener = nullptr;
};

TEST_F(EndOfSpinTest, RunsOnceWhenTheLastPresentationCloses) {
    using Step = std::function<void(EvaluationStage*)>;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // The count of ends after each step.
        std::vector<size_t> ends;
    };
    const Case cases[] = {
        {"a losing spin ends when the flag clears",
         {[](EvaluationStage* s) { s->setSpinFlag(false), s->notifyIfSpinEnd(); },
          [](EvaluationStage* s) { s->notifyIfSpinEnd(); }},
         {1, 1}},
        {"a big win and a jackpot: the end follows the last of the two layers",
         {[](EvaluationStage* s) { s->setM_fBigWin(true); }, [](EvaluationStage* s) { s->setJackpotIsDisplayed(true); },
          [](EvaluationStage* s) { s->setSpinFlag(false), s->notifyIfSpinEnd(); },
          [](EvaluationStage* s) { s->setM_fBigWin(false); },
          [](EvaluationStage* s) { s->setJackpotIsDisplayed(false); },
          [](EvaluationStage* s) { s->setM_fBigWin(false); }},
         {0, 0, 0, 0, 1, 1}},
        {"pending wins hold the end as their layers do",
         {[](EvaluationStage* s) { s->setSpinFlag(false), s->m_bBonusPending = true, s->notifyIfSpinEnd(); },
          [](EvaluationStage* s) { s->m_bBonusPending = false, s->setBonusIsDiplayed(true); },
          [](EvaluationStage* s) { s->setBonusIsDiplayed(false); }},
         {0, 0, 1}},
        {"the flying sack and the flying diamond",
         {[](EvaluationStage* s) { s->setFlyingSackIsDisplayed(true), s->setFlyingDiamondIsDisplayed(true); },
          [](EvaluationStage* s) { s->setSpinFlag(false), s->setFlyingSackIsDisplayed(false); },
          [](EvaluationStage* s) { s->setFlyingDiamondIsDisplayed(false); },
          [](EvaluationStage* s) { s->setMysteryBoxIsDisplayed(false), s->setScatterIsDisplayed(false); }},
         {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = ends();
        startSpin();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i](stage);
            EXPECT_EQ(ends() - before, c.ends[i]) << "after step " << i + 1;
        }
    }
}

TEST_F(EndOfSpinTest, NothingEndsBeforeTheFirstSpin) {
    stage->setM_fBigWin(true);
    stage->setM_fBigWin(false);
    stage->notifyIfSpinEnd();
    EXPECT_EQ(ends(), 0u);
    EXPECT_EQ(server.requestCount("reportlastspinresult.php"), 0u);
}

TEST_F(EndOfSpinTest, LowBalancePromotionsInTheMachinesCurrency) {
    struct Case {
        const char* name;
        int currency;
        double coins;
        int64_t gems;
        int64_t blackDiamonds;
        double bet;  // m_dBet
        int lines;
        const char* placement;
    };
    const Case cases[] = {
        {"coins below one total bet", 0, 99.0, 0, 0, 5.0, 20, "not_enough_coins_for_next_spin"},
        {"coins of exactly one total bet", 0, 100.0, 0, 0, 5.0, 20, "enough_coins_for_only_one_spin"},
        {"coins just below two total bets", 0, 199.0, 0, 0, 5.0, 20, "enough_coins_for_only_one_spin"},
        {"coins of exactly two total bets", 0, 200.0, 0, 0, 5.0, 20, nullptr},
        // A gem machine: its gems against its gem bet, whatever the coins (the coin value of 10 gems is
        // 100000 coins, which 150 coins would not reach).
        {"gems below the gem bet", 1, 1e9, 9, 0, 10.0, 20, "not_enough_coins_for_next_spin"},
        {"gems for one spin, few coins", 1, 150.0, 15, 0, 10.0, 20, "enough_coins_for_only_one_spin"},
        {"gems for two spins, no coins", 1, 0.0, 20, 0, 10.0, 20, nullptr},
        {"black diamonds below the total bet", 2, 1e9, 0, 19, 1.0, 20, "not_enough_coins_for_next_spin"},
        {"black diamonds for two spins", 2, 0.0, 0, 40, 1.0, 20, nullptr},
    };
    const char* const kPlacements[] = {"not_enough_coins_for_next_spin", "enough_coins_for_only_one_spin"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage->m_eBetCurrencyType = c.currency;
        stage->m_dBet = c.bet;
        stage->m_nNumberOfBetLines = c.lines;
        stage->calculateTotalBet();
        Wallet::putBalance(c.coins, "test");
        Wallet::putGems(c.gems, "test");
        Wallet::putBlackDiamonds(c.blackDiamonds, "test");
        size_t before[2];
        for (int p = 0; p < 2; ++p) {
            before[p] = logCount(std::string("PromotionsManager::getPromoByPlacement - ") + kPlacements[p]);
        }
        startSpin();
        stage->setSpinFlag(false);
        stage->notifyIfSpinEnd();
        for (int p = 0; p < 2; ++p) {
            const bool expected = c.placement && std::string(c.placement) == kPlacements[p];
            EXPECT_EQ(logCount(std::string("PromotionsManager::getPromoByPlacement - ") + kPlacements[p]),
                      before[p] + (expected ? 1 : 0))
                << kPlacements[p];
        }
    }
    stage->m_eBetCurrencyType = 0;
}

TEST_F(EndOfSpinTest, TwoHoldsNeedTwoStops) {
    stage->m_bWillDispFreeSpinsWon = true;
    stage->m_bWinningSpin = true;
    stage->startWaiting();
    stage->startWaiting();
    EXPECT_EQ(stage->getWaitCount(), 2);
    EXPECT_FALSE(stage->isContinueProcess()) << "a hold keeps the machine busy";
    stage->stopWaiting();
    EXPECT_EQ(stage->freeWonSpinsStarted, 0);
    stage->stopWaiting();
    EXPECT_EQ(stage->freeWonSpinsStarted, 1);
    // Without a matching startWaiting the count stays at 0 and the steps still run.
    stage->stopWaiting();
    EXPECT_EQ(stage->getWaitCount(), 0);
    EXPECT_EQ(stage->freeWonSpinsStarted, 2);
    // The popup of won free spins, or a big win layer, starts them itself.
    stage->m_bFreeSpinWonDisplayed = true;
    stage->stopWaiting();
    EXPECT_EQ(stage->freeWonSpinsStarted, 2);
    stage->m_bFreeSpinWonDisplayed = false;
    stage->m_bWillDispFreeSpinsWon = false;
}

TEST_F(EndOfSpinTest, TheLastStopAfterALosingSpinContinuesOnce) {
    for (bool winning : {false, true}) {
        SCOPED_TRACE(winning ? "winning spin" : "losing spin");
        stage->m_bWinningSpin = winning;
        const int before = stage->continuations;
        stage->startWaiting();
        stage->stopWaiting();
        // onDelayNonMatch after the long no-win delay (0.5 s), once.
        advanceSeconds(0.4);
        EXPECT_EQ(stage->continuations, before);
        advanceSeconds(0.2);
        EXPECT_EQ(stage->continuations, before + (winning ? 0 : 1));
        advanceSeconds(2.0);
        EXPECT_EQ(stage->continuations, before + (winning ? 0 : 1));
    }
}

TEST_F(EndOfSpinTest, VisibleSymbolsByType) {
    stage->setGrid("W0W12|3S4W5|67890");
    qx::Dictionary* symbols = stage->gatherVisibleSymbols();
    ASSERT_NE(symbols, nullptr);
    auto* wilds = dynamic_cast<qx::Array*>(symbols->objectForKey("15"));
    ASSERT_NE(wilds, nullptr);
    EXPECT_EQ(wilds->count(), 3u);
    auto* scatters = dynamic_cast<qx::Array*>(symbols->objectForKey("11"));
    ASSERT_NE(scatters, nullptr);
    EXPECT_EQ(scatters->count(), 1u);
    EXPECT_EQ(symbols->objectForKey("12"), nullptr) << "no bonus, no key";
    // Row by row from the bottom: the first wild is the middle row's, on reel 4.
    SymbolSprite* first = stage->getSymbolAtRow(1, 3);
    const qx::Rect rect = first->getRect();
    auto* corner = dynamic_cast<qx::Dictionary*>(wilds->objectAtIndex(0));
    ASSERT_NE(corner, nullptr);
    char x[32], y[32];
    std::snprintf(x, sizeof x, "%f", rect.origin.x);
    std::snprintf(y, sizeof y, "%f", rect.origin.y + rect.size.height);
    EXPECT_EQ(dynamic_cast<qx::String*>(corner->objectForKey("x_pos"))->getCString(), std::string(x));
    EXPECT_EQ(dynamic_cast<qx::String*>(corner->objectForKey("y_pos"))->getCString(), std::string(y));
    stage->setGrid("01234|56789|01234");
    EXPECT_EQ(stage->gatherVisibleSymbols()->objectForKey("11"), nullptr);
}

TEST_F(EndOfSpinTest, SpinsEndOnceEachAndReportTheirFields) {
    struct Case {
        const char* name;
        const char* grid;
        bool winning;
        const char* symbolsText;
    };
    // Casino pays 5 of a kind of item_04 on its middle line.
    const Case cases[] = {
        {"losing spin", "01234|56789|01234", false, "012345678901234"},
        {"winning spin", "01234|33333|56789", true, "012343333356789"},
        {"losing again", "12345|67890|12345", false, "123456789012345"},
    };
    stage->setBetIndex(2);
    stage->setNumberOfBetLines(25);
    stage->calculateTotalBet();
    const double totalBet = stage->getTotalBet();
    ASSERT_GT(totalBet, 0.0);
    const std::string oddsId = stage->getSymbolRatesService()->getOddsID();
    std::vector<std::string> endSymbols;
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        stage->forceGrid(c.grid);
        const double balance = g_rMyBalance;
        ASSERT_TRUE(playSpin());
        // The end ran once for this spin, with its dictionary.
        ASSERT_EQ(ends(), i + 1);
        EXPECT_EQ(listener->seen.back().name, kEndOfSpin);
        EXPECT_EQ(listener->seen.back().winning, c.winning);
        ASSERT_NE(listener->seen.back().info, nullptr);
        const std::vector<std::string> keys = listener->seen.back().info->keys();
        EXPECT_NE(std::find(keys.begin(), keys.end(), "symbolsCountDictionary"), keys.end());
        endSymbols.push_back(symbolsText(stage->gatherVisibleSymbols()));
        EXPECT_EQ(stage->getResultSymbols(), stagetest::gridTypes(c.grid));
        const double win = stage->getLastWin();
        EXPECT_EQ(win > 0.0, c.winning);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance - totalBet + win);
        // Its report, as the server received it.
        ASSERT_TRUE(advanceUntil([&] { return server.requestCount("reportlastspinresult.php") >= i + 1; }));
        const qxtest::LocalGameServer::Request request = server.requestsTo("reportlastspinresult.php").at(i);
        char text[64];
        // The report carries the win of the end of the spin (a level-up bonus shown later joins the meter after).
        std::snprintf(text, sizeof text, "%f", stage->getLastSpinResultData()->getWinAmount());
        EXPECT_EQ(request.field("winamount"), text);
        std::snprintf(text, sizeof text, "%f", totalBet);
        EXPECT_EQ(request.field("bet"), text);
        EXPECT_EQ(request.field("original_bet"), text);
        EXPECT_EQ(request.field("lines"), "25");
        EXPECT_EQ(request.field("theme"), "casino");
        EXPECT_EQ(request.field("bet_currency_type"), "coins");
        EXPECT_EQ(request.field("current_spin_type"), "normal_spin");
        EXPECT_EQ(request.field("odds_id"), oddsId);
        EXPECT_EQ(request.field("resultsymbols"), c.symbolsText);
        EXPECT_EQ(request.field("bet_index"), std::to_string(stage->getBetIndex()));
        EXPECT_EQ(request.field("relative_bet_index"),
                  std::to_string(stage->getBetIndex() - stage->getMinBetIndex() + 1));
        EXPECT_EQ(request.field("multiplier"), "0");
    }
    // Nothing more ends once the spins are over.
    advanceSeconds(3.0);
    EXPECT_EQ(ends(), 3u);
    // Each end's symbols, opened only now that later spins have moved the reels, are those of its own end.
    for (size_t i = 0; i < endSymbols.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(symbolsText(listener->seen.at(i).symbols()), endSymbols[i]);
    }
    EXPECT_NE(endSymbols.front(), endSymbols.at(1));
    EXPECT_EQ(server.requestCount("reportlastspinresult.php"), 3u);
}

TEST_F(EndOfSpinTest, WonFreeSpinsPlayOutWithOneEndEach) {
    // Three scatters on the first spin: the free-spins popup comes up in the win display; once it is closed
    // five free spins follow by themselves, each with its own end.
    stage->playFreeWonSpins = true;
    stage->forceGrid("S0123|45S67|8901S");
    stage->onSpin();
    ASSERT_TRUE(advanceUntil([&] { return stage->returnFreeSpinWonLayer() != nullptr; }, 60.0));
    EXPECT_EQ(ends(), 1u) << "the spin ends once the popup has taken over the scatter win";
    stage->forceGrid("01234|56789|01234");
    stage->removeFreeSpinWonLayer();
    EXPECT_TRUE(stage->isFreeSpinMode());
    ASSERT_TRUE(advanceUntil([&] { return !stage->isFreeSpinMode() && stage->isContinueProcess(); }, 120.0));
    EXPECT_EQ(ends(), 6u) << "the winning spin and its five free spins";
    ASSERT_TRUE(advanceUntil([&] { return server.requestCount("reportlastspinresult.php") >= 6; }));
    const auto requests = server.requestsTo("reportlastspinresult.php");
    EXPECT_EQ(requests.at(0).field("current_spin_type"), "normal_spin");
    EXPECT_EQ(requests.at(1).field("current_spin_type"), "free_spin");
    EXPECT_EQ(requests.at(1).field("bet"), "0.000000") << "a free spin is not charged";
}

}  // namespace
