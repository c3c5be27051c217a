// The shuffle machine: the odds reply, the decision after a losing spin, the offer holding the machine, the
// wilds and the passes on scripted draws, the shuffled window paid and reported, the wand and the info popup.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/LastSpinResultData.h"
#include "machines/reels/ShuffleStage.h"
#include "menus/MenuItem.h"
#include "net/NetFixture.h"
#include "nodes/Scene.h"
#include "renderer/TextureCache.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "support/ScreenPictures.h"
#include "tools/RandomSource.h"

namespace {

// No two neighbouring reels share a symbol: nothing wins. Reels 1 to 5 hold {0,1,2}, {3,4,6}, {7,8,9},
// {0,1,2}, {3,4,6} from the top.
const std::vector<int> kLosingGrid = {0, 3, 7, 0, 3, 1, 4, 8, 1, 4, 2, 6, 9, 2, 6};

// The grid comes in by value, so a case can change one cell while the shared kLosingGrid stays as
// it is for the next case.
std::vector<int> withCell(std::vector<int> grid, size_t cell, int type) {
    grid[cell] = type;
    return grid;
}

// An empty cell or a symbol without info reads as -1, which can't be confused with type 0, a real
// symbol.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? info->getNType() : -1;
}

class ShuffleStageTest : public stagetest::StageFixture {
protected:
    // Marks the machine as already visited, so the first-visit info popup doesn't open over the
    // cases. The popup test turns the flag back off.
    void SetUp() override {
        StageFixture::SetUp();
        AppSettings::setDidEnterShuffleStage(true);
    }

    // The odds request of the opening fails at once here; its reply (odds 5) is let in before the test sets
    // odds of its own.
    ShuffleStage* openShuffle(const std::string& tag = "fairytale") {
        ShuffleStage* stage = openAs<ShuffleStage>(tag);
        drainRequests();
        advance();
        return stage;
    }

    static void reply(ShuffleStage* stage, int status, const std::string& body) {
        // Hands the reply straight to the stage's handler with its own tag, so no request has to
        // be in flight and the status and body are entirely the test's choice.
        stage->responseServer(HttpResponse::create(status, body, ShuffleStage::kReplyTag));
    }

    static std::vector<int> window(ShuffleStage* stage) {
        std::vector<int> types;
        // Cells run row by row from the top, five to a row, the same order as kLosingGrid, so the
        // result compares directly with a grid.
        for (int cell = 0; cell < 15; ++cell) types.push_back(typeOf(stage->getSymbolAtIndex(cell)));
        return types;
    }

    // Spins onto the grid with the decision's draw scripted; true once the stop has been handled.
    bool spinOnto(ShuffleStage* stage, const std::vector<int>& grid, uint32_t decisionDraw) {
        if (!placeNextGrid(stage, grid)) return false;
        stage->onSpinPressed();
        // A press that was refused leaves the spin flag down. Returning here keeps the wait below
        // from taking a spin that never started for one that has stopped.
        if (!stage->getSpinFlag()) return false;
        // The reels are filled; the next draw is the decision's.
        RandomSource::setScriptedSequence({decisionDraw});
        const bool stopped = runUntil([stage] { return !stage->getSpinFlag(); });
        // Cleared on a timeout too, so the fixed draw can't leak into whatever the test does next.
        RandomSource::clearScriptedSequence();
        return stopped;
    }

    // Spins onto a losing grid with odds 1 and waits for the shuffle button.
    bool offer(ShuffleStage* stage, const std::vector<int>& grid = kLosingGrid) {
        // With odds 1 the decision can't fail, since any draw is 0 modulo 1. The draw of 0 passed
        // below is therefore only a filler.
        reply(stage, 200, R"({"shuffleodds":1})");
        if (!spinOnto(stage, grid, 0)) return false;
        // The button appears some time after the stop, so the end of the spin alone isn't enough
        // to wait for.
        return runUntil([stage] { return stage->getShuffleButton() != nullptr; });
    }
};

TEST_F(ShuffleStageTest, OddsRepliesSetKeepOrResetTheOdds) {
    ShuffleStage* stage = openShuffle();
    ASSERT_NE(stage, nullptr);
    // 5 is what the failed opening request leaves behind, and it is also the value the resetting
    // replies below return to.
    EXPECT_EQ(stage->getShuffleOdds(), 5u);
    // In order: each reply acts on what the one before left.
    const struct {
        // Good replies such as 2, 4 and 6 are placed between the bad ones so that keeping can be
        // told from resetting. After 2, unparsable text and a bare array leave 2, while a server
        // error, a string, a fraction, a missing key or 4294967296 (one past the 32-bit unsigned
        // range) gives 5.
        int status;
        const char* body;
        unsigned int odds;
        // Null where the case checks no log line.
        const char* log;
    } cases[] = {
        {200, R"({"shuffleodds":3})", 3, "Got ShuffleStage data"},
        {500, R"({"shuffleodds":2})", 5, "ShuffleStage::responseServer - event error"},
        {200, R"({"shuffleodds":2})", 2, nullptr},
        {200, "not json", 2, "ShuffleStage::responseServer - Parse Error"},
        {200, "[7]", 2, "ShuffleStage::responseServer - Parse Error"},
        {200, R"({"shuffleodds":"3"})", 5, "ShuffleStage::responseServer - JSON Value Exception in: "},
        {200, R"({"shuffleodds":4})", 4, nullptr},
        {200, R"({"shuffleodds":1.5})", 5, nullptr},
        {200, R"({"shuffleodds":0})", 0, nullptr},
        {200, R"({"shuffleodds":4294967296})", 5, nullptr},
        {200, R"({"shuffleodds":6})", 6, nullptr},
        {200, R"({"other":1})", 5, nullptr},
        {200, R"({"shuffleodds":9})", 9, nullptr},
        {404, "", 5, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        reply(stage, c.status, c.body);
        EXPECT_EQ(stage->getShuffleOdds(), c.odds);
        if (c.log) {
            EXPECT_TRUE(logged(c.log));
        }
    }
}

TEST_F(ShuffleStageTest, OnlyALosingSpinWithoutWildsThatWinsTheDrawIsOffered) {
    // Five 5s fill the top row, so this grid wins whatever the decision draw would say.
    const std::vector<int> winning = {5, 5, 5, 5, 5, 1, 4, 8, 1, 4, 2, 6, 9, 2, 6};
    const struct {
        const char* name;
        std::vector<int> grid;
        const char* odds;
        // An offer needs a draw that is a multiple of the odds: 10 mod 5 is 0 and offers, 7 mod 5
        // is 2 and doesn't. Odds 0 never offer here, even with draw 0, so zero must be handled
        // before any modulo.
        uint32_t draw;
        bool offered;
    } cases[] = {
        {"winning", winning, "1", 0, false},
        {"losing with a wild", withCell(kLosingGrid, 7, 15), "1", 0, false},
        {"losing, odds 1", kLosingGrid, "1", 12345, true},
        {"losing, odds 0", kLosingGrid, "0", 0, false},
        {"losing, draw 10 of 5", kLosingGrid, "5", 10, true},
        {"losing, draw 7 of 5", kLosingGrid, "5", 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens its own stage and closes it at the end, because an offered spin stays
        // locked and would block the next case.
        ShuffleStage* stage = openShuffle();
        ASSERT_NE(stage, nullptr);
        reply(stage, 200, std::string(R"({"shuffleodds":)") + c.odds + "}");
        ASSERT_TRUE(spinOnto(stage, c.grid, c.draw));
        EXPECT_EQ(stage->isShuffleLocked(), c.offered);
        EXPECT_EQ(stage->isShuffleSpinActive(), c.offered) << "an offered spin stays active";
        // Gives the button time to appear. It also makes the negative cases meaningful, as right
        // after the stop there would be no button in either kind of case.
        advanceSeconds(0.6);
        EXPECT_EQ(stage->getShuffleButton() != nullptr, c.offered);
        if (!c.offered) {
            EXPECT_TRUE(stage->isSpinEndNotified());
        }
        close();
    }
}

TEST_F(ShuffleStageTest, WhileOfferedTheMachineWaitsForThePress) {
    ShuffleStage* stage = openShuffle();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(offer(stage));
    EXPECT_FALSE(stage->isSpinEndNotified()) << "the spin ends with the shuffled result";
    advanceSeconds(2.0);
    EXPECT_FALSE(stage->isBtnEnabled());
    // Read after the offered spin has taken its bet, so only a second bet could change it.
    const double balance = g_rMyBalance;
    stage->onSpinPressed();
    // Called directly as well as through the press, so the lock has to hold in the spin itself and
    // not just in the button's handler.
    stage->processSpin();
    EXPECT_FALSE(stage->getSpinFlag());
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance) << "no spin while the shuffle is offered";
    advanceSeconds(30.0);
    EXPECT_NE(stage->getShuffleButton(), nullptr) << "the offer has no time limit";
}

TEST_F(ShuffleStageTest, ThePressPopsTwoToFourDistinctWildsAndShufflesTheWindow) {
    // In the first case 0 mod 3 + 2 asks for two wilds; 3 is taken, its two repeats are skipped
    // and 11 completes the pair. In the second, 19 mod 15 is 4 again, so 9 and 13 follow. In the
    // third, the second 7 is skipped.
    const struct {
        std::vector<uint32_t> draws;  // the count (mod 3, + 2), then the cells (mod 15)
        std::vector<int> wilds;
    } cases[] = {
        {{0, 3, 3, 3, 11}, {3, 11}},
        {{1, 4, 19, 9, 13}, {4, 9, 13}},
        {{2, 0, 14, 7, 7, 1}, {0, 14, 7, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wilds.size());
        ShuffleStage* stage = openShuffle();
        ASSERT_NE(stage, nullptr);
        ASSERT_TRUE(offer(stage));
        // The button exists before it is enabled, so waiting for its presence alone could press
        // too early.
        ASSERT_TRUE(runUntil([stage] { return stage->getShuffleButton() && stage->getShuffleButton()->isEnabled(); }));
        std::vector<int> popped = kLosingGrid;
        for (int cell : c.wilds) popped[static_cast<size_t>(cell)] = ShuffleStage::kWildType;

        // The log carries over from case to case, so the report is checked as an increase over
        // this count.
        const size_t reports = logCount("[eventTag: SHUFFLE_GOT_SHUFFLE]");
        RandomSource::setScriptedSequence(c.draws);
        stage->onButtonShufflePressed();
        // The second press must do nothing: another start would consume more of the scripted draws
        // and change the wild cells.
        stage->onButtonShufflePressed();
        // The copies are made once every wild has popped: the cells hold the popped window then.
        ASSERT_TRUE(runUntil([stage] { return !stage->getShuffleSprites().empty(); }));
        EXPECT_EQ(window(stage), popped) << "wilds on the drawn cells, once";
        RandomSource::clearScriptedSequence();

        ASSERT_TRUE(runUntil([stage] { return stage->isSpinEndNotified(); }));
        const std::vector<int> shuffled = window(stage);
        // Sorted copies compare which symbols are present without regard to place, so a lost or
        // doubled symbol shows up while a moved one doesn't.
        std::vector<int> sortedShuffled = shuffled;
        std::vector<int> sortedPopped = popped;
        std::sort(sortedShuffled.begin(), sortedShuffled.end());
        std::sort(sortedPopped.begin(), sortedPopped.end());
        EXPECT_EQ(sortedShuffled, sortedPopped) << "a permutation of the popped window";
        EXPECT_NE(shuffled, popped) << "these draws move the symbols";
        EXPECT_EQ(stage->getPassesLeft(), 0);
        EXPECT_TRUE(stage->getShuffleSprites().empty());
        EXPECT_FALSE(stage->isShuffleLocked());
        EXPECT_FALSE(stage->isShuffleSpinActive());
        ASSERT_NE(stage->getLastSpinResultData(), nullptr);
        EXPECT_EQ(stage->getLastSpinResultData()->getResultSymbols(), shuffled) << "paid on that arrangement";
        for (int cell = 0; cell < 15; ++cell) {
            SymbolSprite* symbol = stage->getSymbolAtIndex(cell);
            ASSERT_NE(symbol, nullptr);
            // The moving copies are gone by now, so the symbols in the cells themselves have to be
            // showing again.
            EXPECT_TRUE(symbol->getM_fVisible());
        }
        // The report comes with the end of the spin, once.
        const int wilds = static_cast<int>(std::count(shuffled.begin(), shuffled.end(), ShuffleStage::kWildType));
        // kLosingGrid holds no wild of its own, so the wilds in the final window are exactly those
        // that popped.
        EXPECT_EQ(wilds, static_cast<int>(c.wilds.size()));
        EXPECT_EQ(logCount("[eventTag: SHUFFLE_GOT_SHUFFLE]"), reports + 1);
        EXPECT_TRUE(logged("\"wildsadded\":" + std::to_string(wilds) + "}"));
        EXPECT_FALSE(stage->isShuffleHappened());
        close();
    }
}

TEST_F(ShuffleStageTest, TheReportTextFollowsTheSpinRecord) {
    ShuffleStage* stage = openShuffle();
    ASSERT_NE(stage, nullptr);
    LastSpinResultData* record = stage->getLastSpinResultData();
    if (!record) {
        // Odds are still 5 here and 1 mod 5 isn't 0, so this spin ends without an offer and simply
        // leaves a record to fill in.
        ASSERT_TRUE(spinOnto(stage, kLosingGrid, 1));
        record = stage->getLastSpinResultData();
    }
    ASSERT_NE(record, nullptr);
    // 1250.25 is exact in binary, so one decimal place is a true tie; the expected text has it as
    // 1250.2, not 1250.3.
    record->setWinAmount(1250.25);
    record->setTotalBet(300.0);
    // Type 10 is written as two characters, 11 to 15 as S, B, J, M and W, and the out-of-range 16
    // and -1 as nothing. The 15 entries thus give 14 characters, and the two 15s give the wild
    // count of 2.
    record->setResultSymbols({0, 15, 11, 12, 13, 14, 10, 9, 15, 3, 16, -1, 4, 5, 6});
    EXPECT_EQ(stage->shuffleEventParameters(),
              R"(parameters={"winAmount":1250.2,"resultsymbols":"0WSBJM109W3456","totalbet":300.0,"wildsadded":2})");
}

TEST_F(ShuffleStageTest, ARefusedSpinLeavesTheMachineFreeToSpin) {
    ShuffleStage* stage = openShuffle();
    ASSERT_NE(stage, nullptr);
    qxtest::putWallet(0.0, 0, 0);
    stage->onSpinPressed();
    EXPECT_FALSE(stage->getSpinFlag());
    // The refusal must also take back the active shuffle state, or the funded spin below could be
    // held up by a spin that never ran.
    EXPECT_FALSE(stage->isShuffleSpinActive());
    qxtest::putWallet(100000.0, 0, 0);
    stage->processSpin();
    EXPECT_TRUE(stage->getSpinFlag());
}

TEST_F(ShuffleStageTest, DrawsMakeUniformPermutationsAndDistinctCells) {
    // A one-value script repeats, so each entry swaps with its right neighbour and 0 is carried to
    // the end: 1 0 2 3 4, then 1 2 0 3 4, 1 2 3 0 4 and 1 2 3 4 0.
    RandomSource::setScriptedSequence({1});
    std::vector<int> order = {0, 1, 2, 3, 4};
    ShuffleStage::shuffle(order);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 0})) << "entry i swaps with i + draw mod (n - i)";
    // Draw 0 swaps each entry with itself, so the order from the step before must come back
    // unchanged.
    RandomSource::setScriptedSequence({0});
    ShuffleStage::shuffle(order);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 0}));

    ShuffleStage* stage = openShuffle();
    ASSERT_NE(stage, nullptr);
    // The script yields only cells 7 and 3 however often it repeats, so the third cell is the
    // lowest free one, 0.
    RandomSource::setScriptedSequence({7, 22, 3});
    EXPECT_EQ(stage->choosenWhereToPopWilds(3), (std::vector<int>{7, 3, 0})) << "22 is 7 again";
    // A source stuck on one value does not hold the machine: the missing cells are taken in order.
    RandomSource::setScriptedSequence({5});
    EXPECT_EQ(stage->choosenWhereToPopWilds(4), (std::vector<int>{5, 0, 1, 2}));
    // This draw lies half way through a 31-bit range, which gives the midpoint of 2 and 4.
    RandomSource::setScriptedSequence({1u << 30});
    EXPECT_FLOAT_EQ(ShuffleStage::randomFloatBetween(2.f, 4.f), 3.f);
    RandomSource::clearScriptedSequence();
}

TEST_F(ShuffleStageTest, OnlyTheFairytaleHasTheWand) {
    ShuffleStage* fairytale = openShuffle("fairytale");
    ASSERT_NE(fairytale, nullptr);
    EXPECT_NE(fairytale->getWand(), nullptr);
    ShuffleStage* other = openShuffle("casino");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getWand(), nullptr);
    // The shuffle itself is the same.
    ASSERT_TRUE(offer(other));
}

TEST_F(ShuffleStageTest, TheInfoPopupOpensOnTheFirstVisitAndLaterFromTheInfoButton) {
    // Undoes the flag set in SetUp, so that this opening counts as the first visit.
    AppSettings::setDidEnterShuffleStage(false);
    qxtest::installThemePackage("fairytale");
    ShuffleStage* stage = openShuffle();
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(stage->getInfoLayer(), nullptr) << "the first visit";
    EXPECT_TRUE(AppSettings::getDidEnterShuffleStage());
    stage->onInfoPlayNow();
    EXPECT_EQ(stage->getInfoLayer(), nullptr);
    // The info button's popup opens the frame after its pictures are decoded on the workers: none in its frame.
    EXPECT_EQ(decodesInPlaceThroughTheNextFrame([stage] { stage->onInfo(); }), 0u)
        << "the last: " << qx::TextureCache::getInstance()->lastDecodedInPlace();
    ASSERT_NE(stage->getInfoLayer(), nullptr);
    // An empty list means the popup uses no picture missing from infoPictures(); one left out
    // there would not be decoded ahead of the opening.
    EXPECT_EQ(qxtest::undeclaredPictures(stage->getInfoLayer(), ShuffleStage::infoPictures()),
              std::vector<std::string>());
    stage->displayPayTable();
    EXPECT_EQ(stage->getInfoLayer(), nullptr);

    stage->onSpinPressed();
    ASSERT_TRUE(stage->getSpinFlag());
    stage->onInfo();
    // The popup opens a frame after the button, so without this step the check would pass before a
    // popup could have appeared.
    advance();
    EXPECT_EQ(stage->getInfoLayer(), nullptr) << "not during a spin";
}

class ShuffleStageServerTest : public nettest::NetTest {};

TEST_F(ShuffleStageServerTest, TheOddsAreAskedForTheMachineAndTaken) {
    ASSERT_TRUE(startServer());
    // The reply is registered before the stage is created, because opening the machine is what
    // sends the request.
    server.on("shuffle/getshuffleodds.php", qxtest::LocalGameServer::Reply::json(R"({"shuffleodds":2})"));
    qx::Scene* scene = runScene();
    AppSettings::setDidEnterShuffleStage(true);
    // This fixture doesn't open stages by tag, so the theme is set by hand; the request is
    // expected to carry it.
    g_sCurrentTheme = "fairytale";
    ShuffleStage* stage = ShuffleStage::create();
    ASSERT_NE(stage, nullptr);
    scene->addChild(stage);
    // 2 differs from the fallback of 5, so reaching it shows the server's reply was taken and not
    // a default.
    ASSERT_TRUE(advanceUntil([stage] { return stage->getShuffleOdds() == 2u; }));
    const auto requests = server.requestsTo("shuffle/getshuffleodds.php");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].field("theme"), "fairytale");
    EXPECT_EQ(requests[0].fieldCount("deviceid"), 1u);
    stage->removeFromParentAndCleanup(true);
}

}  // namespace
