// The server's spin-result queue and the first-run result sets: the frequency and queue replies (good,
// missing members, wrong types, short arrays, out-of-range symbols, a full queue), one result per spin,
// the fetch countdown against the local game server, and the scripted first-run spin with its stored
// choice.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/Plist.h"
#include "data/String.h"
#include "net/NetFixture.h"
#include "net/TaskManager.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/SyncCounters.h"
#include "stage/GameStats.h"
#include "stage/SpecialSpinResultController.h"
#include "support/BackgroundWriterGate.h"
#include "support/LocalGameServer.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

using qxtest::LocalGameServer;
using Controller = SpecialSpinResultController;

// Runs the controller both through replies handed straight to its handlers and through requests to
// a local server. A frequency reply switches the queue on and sets the countdown to the next
// fetch, and a queue reply adds results. reportSpinGenerationStarts takes the next result for the
// spin, getSymbolIdxRow then gives the forced symbol of a cell, or 17 where nothing is forced, and
// reportSpinGenerationEnds drops the result again. The first-run choice lives apart from the
// controller object, in a file and a stored spin number, and is made by the first cell lookup that
// finds none.
class SpecialSpinResultControllerTest : public nettest::NetTest {
protected:
    // The server has to run before make(), because a new controller asks for its frequency without
    // further calls. The casino theme keeps the scripted first-run spin out of tests that do not
    // switch to retro.
    void SetUp() override {
        NetTest::SetUp();
        g_sCurrentTheme = "casino";
        ASSERT_TRUE(startServer());
    }
    // The controller goes before the task manager and the base fixture it works with. It is null
    // in tests that use only the static lookups.
    void TearDown() override {
        if (controller) controller->release();
        controller = nullptr;
        TaskManager::purgeTaskManager();
        NetTest::TearDown();
    }

    // Overwrites the pointer without releasing the old controller, so a test that calls this in a
    // loop releases the previous one first.
    Controller* make() {
        controller = Controller::create();
        return controller;
    }

    // Builds a response for a direct handler call, so a test can choose body and status without a
    // round trip to the server.
    static HttpResponse* reply(const std::string& body, int64_t status = 200) {
        return HttpResponse::create(status, body, "test");
    }

    // Goes through the real reply handler, so its limits apply: 0 or -4 passed here ends up as a
    // frequency of 1.
    void enable(int frequency) {
        controller->responseFrequenciesOfSpinResultsPoll(
            reply("{\"enabled\":true,\"frequency\":" + std::to_string(frequency) + "}"));
    }

    // The 15 forced cells of the spin being filled.
    static std::vector<int> visibleCells() {
        // Cells are listed row by row, so a cell's index is row * 5 + reel: the middle row starts
        // at 5 and the last cell is 14. Results list their symbols in the same order.
        std::vector<int> cells;
        for (int row = 0; row < 3; ++row)
            for (int reel = 0; reel < 5; ++reel) cells.push_back(Controller::getSymbolIdxRow(row, reel));
        return cells;
    }

    // The first-run choice made, for a spin number that is never the lifetime count of these tests.
    static void firstRunChoiceOutOfTheWay() { Controller::disableFirstExperienceSpin(); }

    // Null until make() is called; the fixture holds one reference and gives it up in TearDown.
    Controller* controller = nullptr;
};

// R1 has a different symbol in every cell, so a swapped row or reel would show. It skips 10, which
// the controller refuses as a symbol, and R2 includes 17, which is accepted and leaves its cells
// unforced.
const char* kThreeResults = R"([{"symbols":[0,1,2,3,4,5,6,7,8,9,11,12,13,14,15],"id":"R1"},)"
                            R"({"symbols":[15,15,15,15,15,17,17,17,17,17,1,1,1,1,1],"id":"R2"},)"
                            R"({"symbols":[2,2,2,2,2,2,2,2,2,2,2,2,2,2,2],"id":"R3"}])";

TEST_F(SpecialSpinResultControllerTest, FrequencyPollAsksForTheOpenMachineAndEnablesTheQueue) {
    // Registered before make(), so the answer is ready when the new controller's request arrives.
    server.on(Controller::kFrequenciesEndpoint, LocalGameServer::Reply::json(R"({"enabled":true,"frequency":3})"));
    g_sCurrentTheme = "pirates";
    make();
    // The reply comes back over the network, so time is advanced until the handler has switched
    // the queue on.
    ASSERT_TRUE(advanceUntil([this] { return controller->isServerQueueEnabled(); }));
    EXPECT_EQ(controller->getPollFrequency(), 3);
    EXPECT_EQ(controller->getSpinsUntilPoll(), 3);
    const auto requests = server.requestsTo(Controller::kFrequenciesEndpoint);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].field("theme"), "pirates");
    EXPECT_EQ(requests[0].fieldCount("theme"), 1u);
    // No batch is fetched before the countdown runs out.
    EXPECT_EQ(server.requestCount(Controller::kQueueEndpoint), 0u);
}

TEST_F(SpecialSpinResultControllerTest, FrequencyReplyTable) {
    struct Case {
        int64_t status;
        std::string body;
        bool enabled;
        int frequency;
    };
    // While the queue is off, both the frequency and the countdown hold the largest 32-bit int.
    const int never = 2147483647;
    // Only a JSON true enables the queue; 1 and "true" do not. With the queue on, a missing
    // frequency or one that is not a whole number becomes 8, so 2.5 is not cut to 2, and values
    // below 1 are raised to 1. Broken JSON and status 500 leave the queue off.
    const std::vector<Case> cases = {
        {200, R"({"enabled":true,"frequency":5})", true, 5},
        {200, R"({"enabled":true})", true, 8},
        {200, R"({"enabled":true,"frequency":"5"})", true, 8},
        {200, R"({"enabled":true,"frequency":2.5})", true, 8},
        {200, R"({"enabled":true,"frequency":0})", true, 1},
        {200, R"({"enabled":true,"frequency":-2147483648})", true, 1},
        {200, R"({"enabled":false,"frequency":5})", false, never},
        {200, R"({"enabled":"true","frequency":5})", false, never},
        {200, R"({"enabled":1,"frequency":5})", false, never},
        {200, R"({"frequency":5})", false, never},
        {200, R"([{"enabled":true}])", false, never},
        {200, R"({"enabled":true,)", false, never},
        {200, "", false, never},
        {500, R"({"enabled":true,"frequency":5})", false, never},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body + " / " + std::to_string(c.status));
        // A new controller for each case, so a value left by the previous reply cannot pass for
        // the result of this one.
        if (controller) controller->release();
        make();
        controller->responseFrequenciesOfSpinResultsPoll(reply(c.body, c.status));
        EXPECT_EQ(controller->isServerQueueEnabled(), c.enabled);
        EXPECT_EQ(controller->getPollFrequency(), c.frequency);
        EXPECT_EQ(controller->getSpinsUntilPoll(), c.frequency);
    }
}

TEST_F(SpecialSpinResultControllerTest, QueueReplyTable) {
    struct Case {
        std::string body;
        int queued;
    };
    // The top level has to be an array. An element with a short, missing or non-array symbol list
    // still takes a place in the queue, but one without a text id does not. Text that is not
    // complete JSON adds nothing, even when its first element is whole, unlike a type error, which
    // keeps the elements before it.
    const std::vector<Case> cases = {
        {kThreeResults, 3},
        {R"({"symbols":[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1],"id":"X"})", 0},
        {R"([])", 0},
        {R"([{"symbols":[1,2,3],"id":"SHORT"}])", 1},
        {R"([{"id":"NOSYMBOLS"}])", 1},
        {R"([{"symbols":"1,2,3","id":"TEXT"}])", 1},
        // A type error ends the reading at its element; what came before stays.
        {R"([{"symbols":[1],"id":"A"},{"symbols":[1,"2"],"id":"B"},{"symbols":[1],"id":"C"}])", 1},
        {R"([{"symbols":[1],"id":"A"},{"symbols":[1],"id":7},{"symbols":[1],"id":"C"}])", 1},
        {R"([{"symbols":[1],"id":"A"},{"symbols":[1]}])", 1},
        {R"([{"symbols":[1],"id":"A"},5])", 1},
        {R"([{"symbols":[1.5],"id":"A"}])", 0},
        // Symbol numbers outside the symbol table never reach the reels.
        {R"([{"symbols":[1],"id":"A"},{"symbols":[16],"id":"B"}])", 1},
        {R"([{"symbols":[10],"id":"A"}])", 0},
        {R"([{"symbols":[-1],"id":"A"}])", 0},
        {R"([{"symbols":[2147483647],"id":"A"}])", 0},
        {R"([{"symbols":[17,15,11],"id":"A"}])", 1},
        {R"([{"symbols":[1],"id":"A"})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        if (controller) controller->release();
        make();
        controller->responseSpinResults(reply(c.body));
        EXPECT_EQ(controller->getQueuedResultsCount(), c.queued);
    }
    // The last case left this controller's queue empty, so a count of 0 shows that a good body
    // under status 404 adds nothing.
    controller->responseSpinResults(reply(kThreeResults, 404));
    EXPECT_EQ(controller->getQueuedResultsCount(), 0);
}

TEST_F(SpecialSpinResultControllerTest, FullQueueDropsWhatComesAfterTheHundredth) {
    make();
    std::string body = "[";
    // Builds 105 results, five more than fit. The symbol i % 10 stays within 0 to 9, because a
    // refused number such as 10 would end the reading early.
    for (int i = 0; i < 105; ++i) {
        if (i) body += ",";
        body += R"({"symbols":[)" + std::to_string(i % 10) + R"(],"id":"R)" + std::to_string(i) + "\"}";
    }
    body += "]";
    controller->responseSpinResults(reply(body));
    EXPECT_EQ(controller->getQueuedResultsCount(), 100);
    EXPECT_TRUE(logged("trying to enqueue to a full size queue with max size allowed : 100"));
    // Results and ids stay in step: the 100th result comes with its own id.
    firstRunChoiceOutOfTheWay();
    // The countdown of 1000 is longer than the 100 spins below, so no fetch touches the queue
    // while it is emptied.
    enable(1000);
    for (int i = 0; i < 100; ++i) {
        controller->reportSpinGenerationStarts();
        ASSERT_TRUE(controller->isCurrentSpinResultsTakenFromServerQueue());
        // Result 57, for example, has to come with id R57 and symbol 57 % 10 = 7; an id list that
        // kept growing after the results were full would not be caught by the count alone.
        EXPECT_EQ(controller->getCurrentSpinResultsID()->getString(), "R" + std::to_string(i));
        EXPECT_EQ(Controller::getSymbolIdxRow(0, 0), i % 10);
        controller->reportSpinGenerationEnds();
    }
}

TEST_F(SpecialSpinResultControllerTest, EachResultServesOneSpinInOrderThenSpinsAreRandom) {
    firstRunChoiceOutOfTheWay();
    make();
    // Results that arrive before the queue is on wait for it; a disabled controller forces nothing.
    controller->responseSpinResults(reply(kThreeResults));
    // Starting a spin while the queue is off must not use up a result, or the first enabled spin
    // below would get R2.
    controller->reportSpinGenerationStarts();
    EXPECT_FALSE(controller->isCurrentSpinResultsTakenFromServerQueue());
    EXPECT_EQ(visibleCells(), std::vector<int>(15, 17));
    controller->reportSpinGenerationEnds();

    // 50 is well above the spins made here, so no fetch starts in between.
    enable(50);
    const std::vector<std::vector<int>> expected = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15},
        {15, 15, 15, 15, 15, 17, 17, 17, 17, 17, 1, 1, 1, 1, 1},
        std::vector<int>(15, 2),
    };
    const char* ids[] = {"R1", "R2", "R3"};
    for (int spin = 0; spin < 3; ++spin) {
        SCOPED_TRACE(spin);
        controller->reportSpinGenerationStarts();
        ASSERT_TRUE(controller->isCurrentSpinResultsTakenFromServerQueue());
        EXPECT_EQ(controller->getCurrentSpinResultsID()->getString(), ids[spin]);
        EXPECT_EQ(visibleCells(), expected[spin]);
        controller->reportSpinGenerationEnds();
        // Ending the spin clears the flag, the id and the forced cells together, so nothing
        // carries over into a lookup made between spins.
        EXPECT_FALSE(controller->isCurrentSpinResultsTakenFromServerQueue());
        EXPECT_EQ(controller->getCurrentSpinResultsID(), nullptr);
        EXPECT_EQ(Controller::getSymbolIdxRow(0, 0), 17);
    }
    // The fourth spin finds the queue empty and falls back to unforced cells, although the queue
    // is still on.
    controller->reportSpinGenerationStarts();
    EXPECT_FALSE(controller->isCurrentSpinResultsTakenFromServerQueue());
    EXPECT_EQ(visibleCells(), std::vector<int>(15, 17));
    controller->reportSpinGenerationEnds();
}

TEST_F(SpecialSpinResultControllerTest, ShortResultLeavesItsMissingCellsRandom) {
    firstRunChoiceOutOfTheWay();
    make();
    enable(50);
    controller->responseSpinResults(reply(R"([{"symbols":[3,4,5],"id":"SHORT"}])"));
    controller->reportSpinGenerationStarts();
    // The three symbols fill reels 0 to 2 of the top row; the other twelve cells stay at 17.
    std::vector<int> expected(15, 17);
    expected[0] = 3;
    expected[1] = 4;
    expected[2] = 5;
    EXPECT_EQ(visibleCells(), expected);
    // Cells outside the window are never forced.
    EXPECT_EQ(Controller::getSymbolIdxRow(3, 0), 17);
    EXPECT_EQ(Controller::getSymbolIdxRow(0, 5), 17);
    EXPECT_EQ(Controller::getSymbolIdxRow(-1, 0), 17);
    controller->reportSpinGenerationEnds();
}

TEST_F(SpecialSpinResultControllerTest, BatchesAreFetchedEveryFrequencySpinsAndServeLaterSpins) {
    firstRunChoiceOutOfTheWay();
    // The controller's own frequency request is answered too, here with the queue off, so that the
    // test decides when it goes on.
    server.on(Controller::kFrequenciesEndpoint, LocalGameServer::Reply::json(R"({"enabled":false})"));
    server.on(Controller::kQueueEndpoint, LocalGameServer::Reply::json(kThreeResults));
    make();
    // That answer has to be handled before enable(3); arriving later, it would switch the queue
    // off again.
    ASSERT_TRUE(advanceUntil([this] { return server.replyCount(Controller::kFrequenciesEndpoint) == 1; }));
    advance();
    enable(3);
    // With a frequency of 3, these two spins bring the countdown from 3 to 1, one short of a
    // fetch.
    for (int spin = 1; spin <= 2; ++spin) {
        controller->reportSpinGenerationStarts();
        controller->reportSpinGenerationEnds();
    }
    EXPECT_EQ(server.requestCount(Controller::kQueueEndpoint), 0u);
    // The third spin starts the fetch; its own result is already decided (random).
    controller->reportSpinGenerationStarts();
    EXPECT_FALSE(controller->isCurrentSpinResultsTakenFromServerQueue());
    controller->reportSpinGenerationEnds();
    // The batch arrives after the spin that asked for it has ended, so its results are there from
    // the fourth spin on.
    ASSERT_TRUE(advanceUntil([this] { return controller->getQueuedResultsCount() == 3; }));
    const auto requests = server.requestsTo(Controller::kQueueEndpoint);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].field("theme"), "casino");
    // The countdown starts again at the full frequency once the fetch is made.
    EXPECT_EQ(controller->getSpinsUntilPoll(), 3);
    controller->reportSpinGenerationStarts();
    EXPECT_EQ(controller->getCurrentSpinResultsID()->getString(), "R1");
    controller->reportSpinGenerationEnds();
}

TEST_F(SpecialSpinResultControllerTest, FrequencyOfZeroOrLessFetchesOnEverySpin) {
    firstRunChoiceOutOfTheWay();
    // An empty batch keeps the queue empty, so only the number of requests matters here.
    server.on(Controller::kQueueEndpoint, LocalGameServer::Reply::json("[]"));
    for (int frequency : {1, 0, -4}) {
        SCOPED_TRACE(frequency);
        if (controller) controller->release();
        make();
        enable(frequency);
        // Drops the requests of the previous frequency, so the count of 3 below belongs to this
        // round alone.
        server.clearRequests();
        for (int spin = 0; spin < 3; ++spin) {
            controller->reportSpinGenerationStarts();
            controller->reportSpinGenerationEnds();
        }
        // Three spins have to make three fetches, as 0 and -4 are both treated as 1.
        ASSERT_TRUE(advanceUntil([this] { return server.requestCount(Controller::kQueueEndpoint) == 3; }));
    }
}

// ---- first-run result sets ------------------------------------------------------------------------------

std::string chosenPath() {
    // The chosen set is kept in the writable folder, apart from the package file that holds all
    // the sets.
    return qx::FileUtils::getInstance()->getWritablePath() + Controller::kChosenSetFile;
}

TEST_F(SpecialSpinResultControllerTest, FirstLookupChoosesTheSetAndTheSpinAndKeepsThem) {
    EXPECT_TRUE(shouldCreateResultSetAndSpinNumber());
    // Set 14 - 1 + ... : 16 % 14 + 1 = 3; spin (5 & 1) + 1 = 2.
    RandomSource::setScriptedSequence({16, 5});
    // This lookup makes the choice, yet returns 17: the machine is casino, where the scripted spin
    // does not play.
    EXPECT_EQ(Controller::getSymbolIdxRow(0, 0), 17);
    RandomSource::clearScriptedSequence();
    EXPECT_FALSE(shouldCreateResultSetAndSpinNumber());
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getIntegerForKey(Controller::kSpinNumberKey), 2);
    qx::Dictionary* file = qx::Plist::readDictionary(chosenPath());
    auto* set = dynamic_cast<qx::Dictionary*>(file->objectForKey(Controller::kChosenSetKey));
    ASSERT_NE(set, nullptr);
    // The names count from symbol1 row by row, so symbol8 is index 7: middle row, middle reel.
    auto* middle = dynamic_cast<qx::String*>(set->objectForKey("symbol8"));
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->getString(), "NORMAL_SYMBOL3");
    // Made once: later lookups draw nothing.
    RandomSource::setScriptedSequence({0});
    Controller::getSymbolIdxRow(1, 1);
    // The count of draws from the new script stays at 0, which shows that the stored choice was
    // used.
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 0u);
}

// The choice is written by the background writer on the game thread, and holds before it reaches the disk:
// a second lookup meanwhile must not choose again.
TEST_F(SpecialSpinResultControllerTest, ChosenSetIsKeptWithoutASyncOnTheGameThread) {
    // Marks this thread as the one whose file syncs are counted; the count taken next is the base
    // for the comparison below.
    qx::SyncCounters::setGameThread();
    const uint64_t syncs = qx::SyncCounters::gameThreadFileSyncs();
    {
        // Holds back the background writer until the block ends, which gives a span where the
        // choice is made but not yet on disk.
        qxtest::BackgroundWriterGate gate;
        RandomSource::setScriptedSequence({16, 5});
        EXPECT_EQ(Controller::getSymbolIdxRow(0, 0), 17);
        RandomSource::clearScriptedSequence();
        EXPECT_FALSE(std::filesystem::exists(chosenPath()));
        // The file is not there yet, so this answer has to come from the pending choice.
        EXPECT_FALSE(shouldCreateResultSetAndSpinNumber());
        RandomSource::setScriptedSequence({0});
        EXPECT_EQ(Controller::getSymbolIdxRow(0, 0), 17);
        EXPECT_EQ(RandomSource::scriptedDrawCount(), 0u);
        RandomSource::clearScriptedSequence();
    }
    // The gate is open again here; the wait lets the write finish before the file is looked for.
    qx::BackgroundFileWriter::getInstance()->waitUntilIdle();
    // Compared before the mark is cleared, and after the write, so a sync made by this thread at
    // either point would show.
    EXPECT_EQ(qx::SyncCounters::gameThreadFileSyncs(), syncs);
    qx::SyncCounters::clearGameThread();
    EXPECT_TRUE(std::filesystem::exists(chosenPath()));
    EXPECT_FALSE(shouldCreateResultSetAndSpinNumber());
    EXPECT_EQ(Controller::getSymbolIdxRow(0, 0), 17);
}

TEST_F(SpecialSpinResultControllerTest, ScriptedSpinPlaysOnItsLifetimeSpinOnTheRetroMachineOnly) {
    // Set 8: middle row NORMAL_SYMBOL2, WILD, NORMAL_SYMBOL2, NORMAL_SYMBOL2, RANDOM_SYMBOL; spin 1.
    RandomSource::setScriptedSequence({7, 0});
    g_sCurrentTheme = "retro";
    make();
    enable(50);
    controller->responseSpinResults(reply(kThreeResults));
    EXPECT_EQ(Controller::getSymbolIdxRow(0, 0), 17);  // the choice is made at the first lookup
    RandomSource::clearScriptedSequence();

    // The scripted spin plays when the lifetime count equals the stored spin number, here 1, so
    // the count is raised before the spin starts.
    GameStats::incrementTotalSpinsEver();  // lifetime spin 1
    controller->reportSpinGenerationStarts();
    // The middle row begins at index 5. NORMAL_SYMBOL2 is symbol 1, one below the number in its
    // name, WILD is 15, and RANDOM_SYMBOL leaves index 9 at 17.
    std::vector<int> expected(15, 17);
    expected[5] = 1;
    expected[6] = 15;
    expected[7] = 1;
    expected[8] = 1;
    // The scripted set wins over the queued result of this spin.
    EXPECT_EQ(visibleCells(), expected);
    controller->reportSpinGenerationEnds();

    GameStats::incrementTotalSpinsEver();  // lifetime spin 2: the queue again
    controller->reportSpinGenerationStarts();
    // R2 and not R1: the scripted spin took R1 from the queue although its symbols were not shown.
    EXPECT_EQ(controller->getCurrentSpinResultsID()->getString(), "R2");
    EXPECT_EQ(Controller::getSymbolIdxRow(0, 0), 15);
    controller->reportSpinGenerationEnds();
}

TEST_F(SpecialSpinResultControllerTest, ScriptedSpinDoesNotHappenOnAnotherMachine) {
    RandomSource::setScriptedSequence({0, 0});  // set 1, spin 1
    g_sCurrentTheme = "casino";
    // Called for its side effect, the choice. No controller is created in this test; the lookup
    // works without one.
    Controller::getSymbolIdxRow(0, 0);
    RandomSource::clearScriptedSequence();
    GameStats::incrementTotalSpinsEver();
    // The lifetime count matches the chosen spin 1, so the casino theme alone keeps the cells
    // unforced.
    EXPECT_EQ(visibleCells(), std::vector<int>(15, 17));
    g_sCurrentTheme = "retro";
    // The count is still 1, so on retro the same spin now plays set 1: the lookup on the other
    // machine did not use it up.
    EXPECT_EQ(Controller::getSymbolIdxRow(1, 0), 0);
}

TEST_F(SpecialSpinResultControllerTest, MissingNamesAndAnUnreadableChosenFile) {
    // A chosen set whose names are missing or unknown plays those cells at random.
    qx::Dictionary* set = qx::Dictionary::create();
    set->setObject(qx::String::create("SCATTER_SYMBOL"), "symbol1");
    set->setObject(qx::String::create("RANDOM_SYMBOL"), "symbol2");
    set->setObject(qx::String::create("NOT_A_SYMBOL"), "symbol3");
    set->setObject(qx::Dictionary::create(), "symbol4");
    qx::Dictionary* file = qx::Dictionary::create();
    file->setObject(set, Controller::kChosenSetKey);
    // File and spin number are written by hand, and together they count as a finished choice that
    // no lookup replaces.
    ASSERT_TRUE(qx::Plist::writeDictionary(file, chosenPath()));
    qx::KeyValueStore::getInstance()->setIntegerForKey(Controller::kSpinNumberKey, 1);
    EXPECT_FALSE(shouldCreateResultSetAndSpinNumber());
    g_sCurrentTheme = "retro";
    GameStats::incrementTotalSpinsEver();
    std::vector<int> expected(15, 17);
    // SCATTER_SYMBOL is symbol 11. RANDOM_SYMBOL, the unknown name, the dictionary in place of a
    // text and the absent names all give 17.
    expected[0] = 11;
    EXPECT_EQ(visibleCells(), expected);

    // A chosen file without its set counts as no choice: the next lookup makes a new one.
    qx::Dictionary* empty = qx::Dictionary::create();
    // The spin number 1 is still stored, but without a set in the file it does not count as a
    // choice.
    ASSERT_TRUE(qx::Plist::writeDictionary(empty, chosenPath()));
    EXPECT_TRUE(shouldCreateResultSetAndSpinNumber());
    std::remove(chosenPath().c_str());
    EXPECT_TRUE(shouldCreateResultSetAndSpinNumber());
    // 13 % 14 + 1 = 14 is the highest set, and (1 & 1) + 1 = 2 the later of the two possible
    // spins.
    RandomSource::setScriptedSequence({13, 1});  // set 14, spin 2
    Controller::getSymbolIdxRow(0, 0);
    RandomSource::clearScriptedSequence();
    EXPECT_FALSE(shouldCreateResultSetAndSpinNumber());
    // The new choice also replaces the spin number 1 stored earlier in this test.
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getIntegerForKey(Controller::kSpinNumberKey), 2);
}

TEST_F(SpecialSpinResultControllerTest, DisabledScriptedSpinNeverPlays) {
    Controller::disableFirstExperienceSpin();
    // A lifetime count is never negative, so -1 matches no spin.
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getIntegerForKey(Controller::kSpinNumberKey), -1);
    // A file is written as well, so later lookups find a choice made and do not draw a new one.
    EXPECT_TRUE(qx::FileUtils::getInstance()->isFileExist(chosenPath()));
    EXPECT_FALSE(shouldCreateResultSetAndSpinNumber());
    g_sCurrentTheme = "retro";
    // The draw can only give spin 1 or 2, so three spins on retro go past both.
    for (int spin = 1; spin <= 3; ++spin) {
        GameStats::incrementTotalSpinsEver();
        EXPECT_EQ(visibleCells(), std::vector<int>(15, 17));
    }
}

// A machine that shows before the choice has the package's sets read: the first spin's fill draws from them
// without reading the file again (here gone since).
TEST_F(SpecialSpinResultControllerTest, SetsReadAheadServeTheFirstLookup) {
    qx::FileUtils* files = qx::FileUtils::getInstance();
    // Read while the package root still points at the real package; after the move below, this
    // name would lead to the copy.
    const std::string sets = files->getStringFromFile(files->fullPathForFilename(Controller::kResultSetsFile));
    ASSERT_FALSE(sets.empty());
    writeFile(std::string("package/") + Controller::kResultSetsFile, sets);
    files->setPackageRoot(files->getWritablePath() + "package/");
    // Paths found under the old root may be cached, and would lead past the copy in the new one.
    files->purgeCachedEntries();
    // Has to come before the copy is removed, since this is the one read of the sets from the new
    // root.
    Controller::readFirstRunSetsAhead();
    std::remove((files->getWritablePath() + "package/" + Controller::kResultSetsFile).c_str());
    RandomSource::setScriptedSequence({16, 5});  // set 3, spin 2
    Controller::getSymbolIdxRow(0, 0);
    RandomSource::clearScriptedSequence();
    qx::Dictionary* file = qx::Plist::readDictionary(chosenPath());
    ASSERT_NE(file, nullptr);
    auto* set = dynamic_cast<qx::Dictionary*>(file->objectForKey(Controller::kChosenSetKey));
    ASSERT_NE(set, nullptr);
    auto* middle = dynamic_cast<qx::String*>(set->objectForKey("symbol8"));
    ASSERT_NE(middle, nullptr);
    // Set 3 has NORMAL_SYMBOL3 in the middle. With the copy gone, that name can only come from the
    // sets read ahead.
    EXPECT_EQ(middle->getString(), "NORMAL_SYMBOL3");
}

TEST_F(SpecialSpinResultControllerTest, MissingPackageFileLeavesTheScriptedSpinRandom) {
    // Points the package at a folder that does not exist, so the sets cannot be read when the
    // choice is made.
    qx::FileUtils::getInstance()->setPackageRoot(qx::FileUtils::getInstance()->getWritablePath() + "nowhere/");
    qx::FileUtils::getInstance()->purgeCachedEntries();
    RandomSource::setScriptedSequence({0, 0});
    g_sCurrentTheme = "retro";
    GameStats::incrementTotalSpinsEver();
    // The theme is retro and the draw gives spin 1, which is the lifetime count, so only the
    // missing sets explain the unforced cells.
    EXPECT_EQ(visibleCells(), std::vector<int>(15, 17));
    RandomSource::clearScriptedSequence();
    // The choice is still kept, so the package is not read again on every lookup.
    EXPECT_FALSE(shouldCreateResultSetAndSpinNumber());
}

}  // namespace
