// A machine playing the server's queued results and the first-run scripted spin: the forced cells are the
// visible symbols when the reels stop, the spin's report carries the result's id, and a result serves one
// spin only.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "data/HttpResponse.h"
#include "data/LastSpinResultData.h"
#include "stage/GameStats.h"
#include "stage/SpecialSpinResultController.h"
#include "stage/StageFixture.h"
#include "stage/SymbolRatesService.h"
#include "support/LocalGameServer.h"
#include "support/WorkerWait.h"
#include "tools/RandomSource.h"

namespace {

// Runs whole spins on an opened machine. Results reach the controller either by calling its
// response handlers directly or, in the last test, through a local server, and are checked on the
// stopped reels and in the report of the spin.
class ServerSpinResultsStageTest : public stagetest::StageFixture {
protected:
    // The spin and what it shows, a win's celebration closed by a tap now and then.
    bool spinToTheEnd(BaseStage* stage) {
        // Presses spin once, then waits in up to 100 rounds. A round that ends without the machine
        // being ready is followed by a tap, since a celebration can hold it up. The state is read
        // once more after the last tap.
        stage->onSpinPressed();
        for (int round = 0; round < 100; ++round) {
            if (runUntil([stage] { return stage->isContinueProcess(); }, 60 * 10)) return true;
            tap({300.f, 300.f});
        }
        return stage->isContinueProcess();
    }
    static HttpResponse* reply(const std::string& body) { return HttpResponse::create(200, body, "test"); }
};

TEST_F(ServerSpinResultsStageTest, QueuedResultsForceTheVisibleRowsOfOneSpinEach) {
    // The scripted first spin would otherwise compete with the queue for the cells of the first
    // spin.
    SpecialSpinResultController::disableFirstExperienceSpin();
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    SpecialSpinResultController* controller = stage->getSpecialSpinResultController();
    ASSERT_NE(controller, nullptr);
    // The queue is switched on before any results are handed over.
    controller->responseFrequenciesOfSpinResultsPoll(reply(R"({"enabled":true,"frequency":100})"));
    // Fifteen cells, row by row with five reels to a row: 0 1 2 3 4 on top, 5 0 1 2 3 in the
    // middle, 4 5 0 1 2 at the bottom. The same list stands in the reply.
    const std::vector<int> first = {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2};
    const std::vector<int> second = {5, 5, 5, 5, 5, 4, 4, 4, 4, 4, 3, 3, 3, 3, 3};
    controller->responseSpinResults(reply(R"([{"symbols":[0,1,2,3,4,5,0,1,2,3,4,5,0,1,2],"id":"SRV-1"},)"
                                          R"({"symbols":[5,5,5,5,5,4,4,4,4,4,3,3,3,3,3],"id":"SRV-2"}])"));

    ASSERT_TRUE(spinToTheEnd(stage));
    EXPECT_EQ(stage->getResultSymbols(), first);
    ASSERT_NE(stage->getLastSpinResultData(), nullptr);
    EXPECT_EQ(stage->getLastSpinResultData()->getOddsID(), "SRV-1");

    // Results are served in the order received, and the first one must not come back.
    ASSERT_TRUE(spinToTheEnd(stage));
    EXPECT_EQ(stage->getResultSymbols(), second);
    EXPECT_EQ(stage->getLastSpinResultData()->getOddsID(), "SRV-2");

    // The queue is used up: a random spin, reported with the odds id.
    ASSERT_TRUE(spinToTheEnd(stage));
    EXPECT_FALSE(controller->isCurrentSpinResultsTakenFromServerQueue());
    EXPECT_EQ(stage->getLastSpinResultData()->getOddsID(), stage->getCurrentOddsID());
    EXPECT_EQ(controller->getQueuedResultsCount(), 0);
}

TEST_F(ServerSpinResultsStageTest, FirstRunScriptedSpinOnTheRetroMachine) {
    // The choice made ahead: set 3 (NORMAL_SYMBOL3 across the middle row), on lifetime spin 1.
    RandomSource::setScriptedSequence({2, 0});
    SpecialSpinResultController::getSymbolIdxRow(0, 0);
    RandomSource::clearScriptedSequence();
    // The script is meant for lifetime spin 1, so no spin may have been counted yet.
    ASSERT_EQ(GameStats::getTotalSpinsEver(), 0);

    BaseStage* stage = open("retro");
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(spinToTheEnd(stage));
    const std::vector<int> cells = stage->getResultSymbols();
    // Cells 5 to 9 are the middle row, and symbols count from 0, so NORMAL_SYMBOL3 is 2.
    for (int reel = 0; reel < 5; ++reel) EXPECT_EQ(cells[5 + reel], 2) << "reel " << reel;
    EXPECT_EQ(stage->getLastSpinResultData()->getOddsID(), stage->getCurrentOddsID());
}

TEST_F(ServerSpinResultsStageTest, NoScriptedSpinOnAnotherMachine) {
    // The same choice as on the retro machine, so the theme is the only reason for the script not
    // to play.
    RandomSource::setScriptedSequence({2, 0});
    SpecialSpinResultController::getSymbolIdxRow(0, 0);
    RandomSource::clearScriptedSequence();
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(spinToTheEnd(stage));
    const std::vector<int> cells = stage->getResultSymbols();
    int forcedLooking = 0;
    // A random spin may well show some of these symbols in the middle row; only all five together
    // would look like the script.
    for (int reel = 0; reel < 5; ++reel) forcedLooking += cells[5 + reel] == 2 ? 1 : 0;
    EXPECT_LT(forcedLooking, 5);
}

TEST_F(ServerSpinResultsStageTest, OddsAndFeatureRepliesReachTheMachinesOddsService) {
    qxtest::LocalGameServer server;
    ASSERT_TRUE(server.start());
    // Address and replies must be in place before the machine opens, because opening it sends the
    // requests.
    g_baseApiUrl = server.baseUrl();
    server.on("getgameconstants.php",
              qxtest::LocalGameServer::Reply::json(
                  R"({"odds_id":"SRV-ODDS","probabilities":[9,9,9,9,9,9,9,9,9,9,0,0,0,0,0,0,0,0,0,0,1,1,1,1,1],)"
                  R"("genie":{"prob":33,"minwilds":9,"maxwilds":2}})"));
    server.on("getcarddrawodds.php",
              qxtest::LocalGameServer::Reply::json(R"({"carddraw":1,"behindreels":{"prob":31}})"));
    server.on("getmagicalchestparams.php", qxtest::LocalGameServer::Reply::json(R"({"gem_factor":"x"})"));
    server.on("getbehindreelsparams.php",
              qxtest::LocalGameServer::Reply::json(R"({"behindreelsappereance":{"prob":4321}})"));
    BaseStage* stage = open("casino");
    ASSERT_NE(stage, nullptr);
    SymbolRatesService* odds = stage->getSymbolRatesService();
    ASSERT_NE(odds, nullptr);
    // Read before the reply is processed, to compare after its range of 9 to 2 has been refused.
    const int minWilds = odds->returnGenieMinWilds();
    const int maxWilds = odds->returnGenieMaxWilds();
    // Waits for three separate replies. The card draw chance arrives under "behindreels", the
    // behind-reels chance under the key of the other endpoint, so 31 and 4321 must not be mixed
    // up.
    qxtest::advanceUntilHandedOver(
        [&] {
            return stage->getCurrentOddsID() == "SRV-ODDS" && odds->returnCardDrawProbability() == 31 &&
                   odds->returnBehindReelsProbability() == 4321;
        },
        [this] { advance(); });
    EXPECT_EQ(stage->getCurrentOddsID(), "SRV-ODDS");
    EXPECT_EQ(odds->returnNormalSymbolRate(0), 9);
    EXPECT_EQ(odds->returnWildSymbolRate(), 1);
    EXPECT_EQ(odds->returnGenieProbability(), 33);
    // The empty wild range is refused where it arrives.
    EXPECT_EQ(odds->returnGenieMinWilds(), minWilds);
    EXPECT_EQ(odds->returnGenieMaxWilds(), maxWilds);
    EXPECT_EQ(odds->returnCardDrawProbability(), 31);
    EXPECT_EQ(odds->returnBehindReelsProbability(), 4321);
    // Only the odds reply announces itself as loaded; the replies of the other endpoints do not
    // add to the count.
    EXPECT_EQ(postCount(SymbolRatesService::kLoadedFromServerSuccessEvent), 1u);
    ASSERT_EQ(server.requestsTo("getgameconstants.php").size(), 1u);
    EXPECT_EQ(server.requestsTo("getgameconstants.php")[0].field("theme"), "casino");
    // The machine and its pending tasks go first, while the server they talk to is still running.
    close();
    TaskManager::purgeTaskManager();
    server.stop();
}

}  // namespace
