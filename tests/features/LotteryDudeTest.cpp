// The lottery phone call: the odds reply (every member missing, null, of a wrong type or out of range
// keeping what it had), the call and prize draws, the machines it serves, no call before its package, the
// call on a spinning machine (holds, ringing, answer, check, collect, one payment, the analytics text), one
// call per spin, the cascading machines' end of spin, leaving before collecting (paid once, a later collect
// pays nothing) and the share while the player is not connected.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/GameConstants.h"
#include "data/HttpResponse.h"
#include "data/OwedPrizes.h"
#include "data/ResourceManager.h"
#include "data/String.h"
#include "features/LotteryDudeManager.h"
#include "features/LotteryDudeManagerService.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "net/ContentManager.h"
#include "nodes/Layer.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "social/FacebookConnectMessageLayer.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "stage/EvaluationStage.h"
#include "stage/StageFixture.h"
#include "support/LocalGameServer.h"
#include "support/ScreenPictures.h"
#include "support/WorkerWait.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

using Service = LotteryDudeManagerService;

// The two ends of the prize draw. The service scales a 31-bit draw over the range, so 0 gives the
// minimum factor and 0x7fffffff the maximum.
constexpr uint32_t kLowestDraw = 0u;
constexpr uint32_t kHighestDraw = 0x7fffffffu;

// Feeds a response straight into the service's handler, with no server or frame in between, so a
// case can read the new odds on the next line.
void reply(Service* service, const std::string& body, int status = 200) {
    service->responsePollServer(HttpResponse::create(status, body, Service::kReplyTag));
}

// Searches depth first below the node; the node's own tag is not tested. A null node gives false,
// so a layer that is already gone counts as holding nothing.
bool hasDescendantWithTag(qx::Node* node, int tag) {
    if (!node) return false;
    for (qx::Node* child : node->getChildren()) {
        if (child->getTag() == tag || hasDescendantWithTag(child, tag)) return true;
    }
    return false;
}

// Counts the effects played whose path ends with the given file name, whatever folder stands
// before it. The length test comes first because the subtraction is unsigned and would wrap for a
// shorter path.
size_t countOf(const std::vector<qx::AudioEvent>& events, const std::string& sound) {
    size_t count = 0;
    for (const qx::AudioEvent& event : events) {
        if (event.kind == qx::AudioEventKind::PLAY_EFFECT && event.path.size() >= sound.size() &&
            event.path.compare(event.path.size() - sound.size(), sound.size(), sound) == 0)
            ++count;
    }
    return count;
}

}  // namespace

// Runs the call on a real machine stage, frame by frame. The helpers build on each other:
// openWithCall attaches the manager, everySpinCalls makes the draw certain, spinUntilTheCall and
// untilTheCheck move to the two points the cases start from, and runUntilIdle finishes the spin.
class LotteryDudeTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        stagetest::StageFixture::SetUp();
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
        // The manager refuses to serve a machine while this global is set, so it is cleared before
        // each case.
        g_isInChallenge = false;
    }
    // The stage goes first, then a manager that is still attached is detached, then one frame runs
    // before the base fixture cleans up. After an exit notice the manager is already gone, hence
    // the null test.
    void TearDown() override {
        close();
        if (LotteryDudeManager* manager = LotteryDudeManager::currentManager()) manager->unregisterStageManager();
        advance();
        stagetest::StageFixture::TearDown();
    }

    // The feature package where a download puts it, with the package's pictures.
    void installPackage() {
        namespace fs = std::filesystem;
        // File names are appended to this path as it stands, so it has to end with a separator.
        const std::string to = Tools::getAssetsPathByFeature(LotteryDudeManager::kFeatureTag);
        ASSERT_TRUE(qx::FileUtils::getInstance()->createDirectory(to));
        // With an error code passed, a source folder that cannot be opened gives an empty loop
        // instead of an exception.
        std::error_code error;
        const fs::path from = fs::path(qxtest::packageDir()) / "Images/Big/Feature/Lottery_dude";
        for (const auto& file : fs::directory_iterator(from, error))
            fs::copy_file(file.path(), to + file.path().filename().string(), fs::copy_options::overwrite_existing,
                          error);
        // Announced as the unpacking of a download announces it, which is what the game waits for.
        ASSERT_NE(ContentManager::sharedContentManager()->getFeatureDownloadManager(), nullptr);
        qx::NotificationCenter::getInstance()->postNotification("FEATURE_DOWNLOAD_FINISHED_EVENT",
                                                                qx::String::create(LotteryDudeManager::kFeatureTag));
        // A fatal assertion in a helper leaves only the helper; the test that called it runs on,
        // marked as failed.
        ASSERT_TRUE(LotteryDudeManager::isLotteryDudeAvailable());
    }

    // The machine opened as the factory opens it, the call attached, its requests answered (failed) first so
    // that no late reply changes the odds a case sets.
    template <typename Stage = BaseStage>
    Stage* openWithCall(const std::string& tag = "casino") {
        // A stage that fails to open is returned as null before the manager is touched, so each
        // caller has to test the pointer. The drain comes after the attach because both making the
        // service and attaching the manager send a request.
        Stage* stage = openAs<Stage>(tag);
        if (!stage) return nullptr;
        LotteryDudeManager::sharedManager()->registerStageManager();
        drainRequests();
        return stage;
    }

    // Looked up anew on each use, since leaving the machine detaches the manager and this turns
    // null. A case that needs the manager after the exit notice keeps its own pointer.
    LotteryDudeManager* manager() const { return LotteryDudeManager::currentManager(); }

    // With odds of 1 every draw wins. The reply names no other member, so the prize range stays at
    // 500 to 1500 and the cap at 1e9.
    void everySpinCalls() { reply(manager()->getOddsService(), R"({"spinsToWin":1})"); }

    // Frames until the stage is idle after a spin; what waits for the player (a win celebration) is tapped.
    bool runUntilIdle(BaseStage* stage) {
        // Counts frames across the calls of the predicate, so that a tap goes out on every 30th
        // frame at most instead of on each one.
        int frames = 0;
        return runUntil(
            [this, stage, &frames] {
                // Taps only when the stage is neither idle nor spinning and no call is active; a
                // tap during a call would answer the phone and change what the case measures.
                if (++frames % 30 == 0 && !stage->isContinueProcess() && !stage->getSpinFlag() &&
                    !manager()->isLotteryActive())
                    tap({568.f, 320.f});
                return stage->isContinueProcess();
            },
            60 * 600);
    }

    // A spin up to the start of its call.
    bool spinUntilTheCall(BaseStage* stage) {
        // The press only starts the spin. The call is drawn when the reels stop, so frames have to
        // run until the manager reports it active. The manager must be attached, as its pointer is
        // used without a test.
        stage->onSpinPressed();
        return runUntil([this] { return manager()->isLotteryActive(); });
    }

    // The call up to its check, with the Collect button popped in.
    bool untilTheCheck() {
        // The button is null until the check is built and then grows to its size. Waiting for a
        // scale of exactly 1 means that the pop-in has ended. If nobody taps, this wait also runs
        // through the whole ringing.
        return runUntil([this] {
            qx::MenuItem* button = manager()->getCollectButton();
            return button && button->getScale() == 1.f;
        });
    }

    // False when there is no manager, no scene layer, or a layer that hangs elsewhere, so it also
    // serves to show that the scene was torn down.
    bool sceneOnStage(BaseStage* stage) const {
        qx::Layer* layer = manager() ? manager()->getSceneLayer() : nullptr;
        return layer && layer->getParent() == stage;
    }
};

// ---- the odds reply ---------------------------------------------------------------------------------

TEST_F(LotteryDudeTest, TheOddsReplyReplacesOnlyGoodMembers) {
    // One reply to a fresh service and the four values expected afterwards; parseError tells
    // whether the reply must also leave a "Parse Error" in the log.
    struct Case {
        const char* what;
        std::string body;
        int status;
        int spinsToWin;
        double min, max, cap;
        bool parseError;
    };
    // The untouched values are 50000, 500, 1500 and 1e9. Members are judged one by one: with the
    // odds as text and a minimum of 700, the odds stay at 50000, the 700 is taken and an error is
    // logged. Missing and null members are skipped silently, and so is a whole reply with status
    // 500. A cap of 5000000000 does not fit in 32 bits and is refused.
    const Case cases[] = {
        {"every member", R"({"spinsToWin":10,"prizeMinValue":600,"prizeMaxValue":900,"prizeMaxPossibleCoins":5000000})",
         200, 10, 600, 900, 5000000, false},
        {"only the odds: the range stays", R"({"spinsToWin":10})", 200, 10, 500, 1500, 1e9, false},
        {"nothing", "{}", 200, 50000, 500, 1500, 1e9, false},
        {"nulls", R"({"spinsToWin":null,"prizeMinValue":null,"prizeMaxValue":null,"prizeMaxPossibleCoins":null})", 200,
         50000, 500, 1500, 1e9, false},
        {"other members", R"({"odds":3,"spinsToWinX":2})", 200, 50000, 500, 1500, 1e9, false},
        {"odds as text", R"({"spinsToWin":"10","prizeMinValue":700})", 200, 50000, 700, 1500, 1e9, true},
        {"a fraction", R"({"prizeMinValue":1.5})", 200, 50000, 500, 1500, 1e9, true},
        {"a boolean", R"({"prizeMaxValue":true})", 200, 50000, 500, 1500, 1e9, true},
        {"a short array", R"({"spinsToWin":[10],"prizeMaxValue":[]})", 200, 50000, 500, 1500, 1e9, true},
        {"an object", R"({"prizeMaxPossibleCoins":{"v":1}})", 200, 50000, 500, 1500, 1e9, true},
        {"beyond 32 bits", R"({"prizeMaxPossibleCoins":5000000000})", 200, 50000, 500, 1500, 1e9, true},
        {"negative odds", R"({"spinsToWin":-5,"prizeMaxValue":2000})", 200, 50000, 500, 2000, 1e9, true},
        {"odds 0 (the default at the draw)", R"({"spinsToWin":0})", 200, 0, 500, 1500, 1e9, false},
        {"an array root", "[1,2]", 200, 50000, 500, 1500, 1e9, true},
        {"not JSON", "spinsToWin=1", 200, 50000, 500, 1500, 1e9, true},
        {"cut short", R"({"spinsToWin":1)", 200, 50000, 500, 1500, 1e9, true},
        {"another status", R"({"spinsToWin":1})", 500, 50000, 500, 1500, 1e9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new service for each row, because a refused member keeps its former value and would
        // otherwise show the row before.
        Service* service = Service::create();
        ASSERT_NE(service, nullptr);
        // The log keeps growing over the rows, so only the change counts. The comparison is "more
        // than", not "one more", because a reply such as the short array has two bad members.
        const size_t errors = logCount("Parse Error");
        reply(service, c.body, c.status);
        EXPECT_EQ(service->getSpinsToWin(), c.spinsToWin);
        EXPECT_DOUBLE_EQ(service->getPrizeMinValue(), c.min);
        EXPECT_DOUBLE_EQ(service->getPrizeMaxValue(), c.max);
        EXPECT_DOUBLE_EQ(service->getPrizeMaxPossibleCoins(), c.cap);
        EXPECT_EQ(logCount("Parse Error") > errors, c.parseError);
    }
}

TEST_F(LotteryDudeTest, ABadValueKeepsTheLastGoodOneAndDefaultsComeBack) {
    Service* service = Service::create();
    reply(service, R"({"spinsToWin":7,"prizeMinValue":100,"prizeMaxValue":200,"prizeMaxPossibleCoins":3000})");
    // Each member is bad in its own way: text, an array, null and a number too large for 32 bits.
    // All four must keep the values of the first reply, not fall back to the defaults.
    reply(service, R"({"spinsToWin":"8","prizeMinValue":[1],"prizeMaxValue":null,"prizeMaxPossibleCoins":1e12})");
    EXPECT_EQ(service->getSpinsToWin(), 7);
    EXPECT_DOUBLE_EQ(service->getPrizeMinValue(), 100);
    EXPECT_DOUBLE_EQ(service->getPrizeMaxValue(), 200);
    EXPECT_DOUBLE_EQ(service->getPrizeMaxPossibleCoins(), 3000);
    // Only this explicit call brings the defaults back; a bad reply does not.
    service->loadDefaults();
    EXPECT_EQ(service->getSpinsToWin(), Service::kDefaultSpinsToWin);
    EXPECT_DOUBLE_EQ(service->getPrizeMaxPossibleCoins(), Service::kDefaultPrizeMaxPossibleCoins);
}

// Against the local game server: the service asks when it is made, again when the manager attaches and
// whenever the machine polls its odds; the server's odds come into force.
TEST_F(LotteryDudeTest, TheServiceAsksTheServerAndTakesItsOdds) {
    qxtest::LocalGameServer server;
    server.on(Service::kEndpoint, qxtest::LocalGameServer::Reply::json(R"({"spinsToWin":1})"));
    ASSERT_TRUE(server.start());
    // Set before the machine opens and the manager is made, because the service sends its first
    // request on creation and would otherwise miss the local server.
    g_baseApiUrl = server.baseUrl();
    // Requests are answered off the game thread, so the wait has to keep running frames for the
    // replies to be handed over.
    auto until = [this](const std::function<bool()>& done) {
        return qxtest::advanceUntilHandedOver(done, [this] { advance(); });
    };
    BaseStage* stage = openAs<BaseStage>("casino");
    ASSERT_NE(stage, nullptr);
    LotteryDudeManager* call = LotteryDudeManager::sharedManager();
    call->registerStageManager();
    // One request from the making of the service and one from the attach. The bound is "at least",
    // so a further poll by the machine does no harm.
    ASSERT_TRUE(until([&] { return server.requestCount(Service::kEndpoint) >= 2u; }));
    ASSERT_TRUE(until([&] { return call->getOddsService()->getSpinsToWin() == 1; }));
    const auto request = server.requestsTo(Service::kEndpoint).at(0);
    // Exactly one: the parameter is neither left out nor added twice.
    EXPECT_EQ(request.fieldCount("device_id"), 1u) << "the common parameters";
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_POLL_SERVER_ODDS_EVENT");
    ASSERT_TRUE(until([&] { return server.requestCount(Service::kEndpoint) >= 3u; }));
    // Open requests are finished and the task manager purged before the server stops, so that no
    // request outlives the server it talks to.
    drainRequests();
    TaskManager::purgeTaskManager();
    server.stop();
}

// ---- the draws --------------------------------------------------------------------------------------

TEST_F(LotteryDudeTest, TheCallFiresOneSpinInSpinsToWin) {
    // The call fires when the draw is a multiple of spinsToWin. With 10, a draw of 20 wins and 21
    // does not; with the default 50000, a draw of 50000 wins and 49999 does not.
    struct Case {
        const char* body;
        uint32_t draw;
        bool wins;
    };
    // Odds of 0 would mean a division by zero, so the draw uses the default 50000 instead: 100000
    // wins and 3 does not.
    const Case cases[] = {
        {R"({"spinsToWin":1})", 0u, true},
        {R"({"spinsToWin":1})", 123457u, true},
        {"{}", 50000u, true},
        {"{}", 1u, false},
        {"{}", 49999u, false},
        {R"({"spinsToWin":0})", 100000u, true},
        {R"({"spinsToWin":0})", 3u, false},
        {R"({"spinsToWin":10})", 20u, true},
        {R"({"spinsToWin":10})", 21u, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.body) + " draw " + std::to_string(c.draw));
        Service* service = Service::create();
        reply(service, c.body);
        // The script replaces the random source with this one value, and the count checked below
        // shows that the decision used exactly one draw. A second draw would shift every later
        // result of a seeded game.
        RandomSource::setScriptedSequence({c.draw});
        EXPECT_EQ(service->shouldWinLottery(), c.wins);
        EXPECT_EQ(RandomSource::scriptedDrawCount(), 1u) << "one draw of the game's source";
    }
    // The script is global, so it is removed before another test draws from it.
    RandomSource::clearScriptedSequence();
}

TEST_F(LotteryDudeTest, ThePrizeIsAFactorOfTheTotalBetUpToTheCap) {
    auto* stage = openAs<stagetest::EvaluationStage>("casino");
    ASSERT_NE(stage, nullptr);
    // The prize is totalBet times a factor, cut at the cap. The factor is min + (max - min) * draw
    // / 2147483647, with the draw's top bit masked off.
    struct Case {
        const char* what;
        const char* body;
        double totalBet;
        uint32_t draw;
        double prize;
    };
    // At a total bet of 1000 the range gives 500 * 1000 = 500000 to 1500 * 1000 = 1500000. At
    // 2000000 even the lowest factor reaches 500 * 2000000 = 1e9, the cap. With the server's cap,
    // 1500 * 10000 = 15000000 is cut to 5000000. The reversed range 2000 to 1000 pays 2000 * 1000
    // at both ends of the draw.
    const Case cases[] = {
        {"every factor from 500 reaches the cap at 2,000,000", "{}", 2000000, kLowestDraw, 1e9},
        {"the top of the range, capped", "{}", 2000000, kHighestDraw, 1e9},
        {"the low end", "{}", 1000, kLowestDraw, 500000},
        {"the high end", "{}", 1000, kHighestDraw, 1500000},
        {"the top bit is not drawn", "{}", 1000, 0xffffffffu, 1500000},
        {"the middle keeps its fraction", "{}", 1, 0x40000000u, 500.0 + 1000.0 * (0x40000000 / 2147483647.0)},
        {"a range of one value", R"({"prizeMinValue":800,"prizeMaxValue":800})", 1000, kHighestDraw, 800000},
        {"a reversed range pays its min, never past its max", R"({"prizeMinValue":2000,"prizeMaxValue":1000})", 1000,
         kHighestDraw, 2000000},
        {"a reversed range at its low draw", R"({"prizeMinValue":2000,"prizeMaxValue":1000})", 1000, kLowestDraw,
         2000000},
        {"the server's cap", R"({"prizeMaxPossibleCoins":5000000})", 10000, kHighestDraw, 5000000},
        {"a total bet of 0", "{}", 0, kHighestDraw, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Service* service = Service::create();
        reply(service, c.body);
        // The service is handed no bet; it reads the total bet of the open stage, which is why
        // this test needs a stage and sets the value before asking for the prize.
        stage->m_dTotalBet = c.totalBet;
        RandomSource::setScriptedSequence({c.draw});
        EXPECT_DOUBLE_EQ(service->getPrizeSum(), c.prize);
    }
    RandomSource::clearScriptedSequence();
    EXPECT_TRUE(logged("LotteryDudeManagerService::getPrizeSum - reversed range 2000 to 1000: its min pays"));
}

// ---- the machines and the package --------------------------------------------------------------------

TEST_F(LotteryDudeTest, ItServesTheMachinesWithClassicEventsOutsideTheAdventureMap) {
    // The answer depends on this global, not on the argument: the text "ignored" is accepted while
    // the current theme is a served machine.
    g_sCurrentTheme = "casino";
    EXPECT_TRUE(LotteryDudeManager::doesStageManagerHandleTheme("ignored"));
    g_isInChallenge = true;
    EXPECT_FALSE(LotteryDudeManager::doesStageManagerHandleTheme("casino"));
    g_isInChallenge = false;
    // A machine that bets black diamonds is looked up in the stage list instead of being named
    // here, so the test does not depend on one tag. The assertion below stops the test if the list
    // holds none.
    std::string blackDiamondMachine;
    for (const std::string& tag : GameConstants::getStageTags()) {
        if (AppSettings::getCurrencyBetForTheme(tag) == CURRENCY_BLACK_DIAMONDS) {
            blackDiamondMachine = tag;
            break;
        }
    }
    ASSERT_FALSE(blackDiamondMachine.empty());
    g_sCurrentTheme = blackDiamondMachine;
    EXPECT_FALSE(LotteryDudeManager::doesStageManagerHandleTheme("casino")) << "the current theme is asked";
}

// Odds of 1 would make every spin win, so the missing package is the only thing that holds the
// call back. Not even the win may be logged, which shows that the draw is not reported before the
// package is there.
TEST_F(LotteryDudeTest, NoCallBeforeThePackageWhateverTheOdds) {
    BaseStage* stage = openWithCall();
    ASSERT_NE(stage, nullptr);
    ASSERT_FALSE(LotteryDudeManager::isLotteryDudeAvailable());
    everySpinCalls();
    for (int spin = 0; spin < 3; ++spin) {
        stage->onSpinPressed();
        ASSERT_TRUE(runUntilIdle(stage));
    }
    EXPECT_EQ(postCount(LotteryDudeManager::kEventStart), 0u);
    EXPECT_FALSE(logged("user won Lottery Dude!"));

    // The same manager on the same open stage takes up the package; no new attach is needed, and
    // the next spin already calls.
    installPackage();
    ASSERT_TRUE(spinUntilTheCall(stage));
    EXPECT_EQ(postCount(LotteryDudeManager::kEventStart), 1u);
}

// ---- a call ----------------------------------------------------------------------------------------

TEST_F(LotteryDudeTest, ACallHoldsTheSpinRingsAndPaysOnceOnCollect) {
    // The package is in place before the machine opens, so the first spin can call.
    installPackage();
    auto* stage = openWithCall<stagetest::EvaluationStage>();
    ASSERT_NE(stage, nullptr);
    everySpinCalls();
    ASSERT_TRUE(spinUntilTheCall(stage));
    // The prize is fixed when the call starts. It is kept here because every later balance is
    // compared with it.
    const double prize = manager()->getPrizeCoins();
    const double totalBet = stage->getCurrentSpinTotalBet();
    // The bounds are the default factors. The lower one holds while the cap does not cut in, that
    // is up to a total bet of 1e9 / 500 = 2000000.
    EXPECT_GE(prize, 500.0 * totalBet);
    EXPECT_LE(prize, 1500.0 * totalBet);
    EXPECT_TRUE(logged("user won Lottery Dude!"));
    EXPECT_TRUE(logged("lottery dude event start"));
    EXPECT_EQ(postCount(LotteryDudeManager::kEventStart), 1u);
    // The call holds the spin in two ways, a delayed stop and a wait. Each is taken once and must
    // be given back once; one left over would keep the machine from ending its spin.
    EXPECT_EQ(stage->delayStopSpinCount(), 1);
    EXPECT_EQ(stage->getWaitCount(), 1);
    ASSERT_TRUE(sceneOnStage(stage));
    EXPECT_EQ(manager()->getSceneLayer()->getZOrder(), LotteryDudeManager::kSceneZOrder);

    // Held: the spin does not end while the phone rings, and nothing is paid yet.
    const double balance = g_rMyBalance;
    // Unanswered, the phone rests after 2 s and rings until 10 s, so 6 s falls in the middle of
    // the ringing.
    advanceSeconds(6.0);
    EXPECT_EQ(postCount("BASESTAGE_END_OF_SPIN_EVENT"), 0u);
    EXPECT_TRUE(stage->getSpinFlag());
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);

    ASSERT_TRUE(untilTheCheck());
    EXPECT_EQ(manager()->getPrizeLabel()->getString(),
              ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(prize));
    EXPECT_EQ(manager()->getNameLabel()->getString(), LotteryDudeManager::kDefaultPlayerName);
    EXPECT_EQ(manager()->getCheckLayer()->getZOrder(), LotteryDudeManager::kCheckZOrder);

    // The spin may already have a win of its own, so the prize is checked as a difference.
    const double winBefore = stage->getLastWin();
    // The payment happens inside this call. The checks that follow run before another frame, so no
    // line win of the resumed spin is mixed into the balance.
    manager()->getCollectButton()->activate();
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + prize);
    EXPECT_EQ(postCount(LotteryDudeManager::kEventEnd), 1u);
    EXPECT_EQ(stage->delayStopSpinCount(), 0) << "the reels finish stopping";
    EXPECT_EQ(stage->getWaitCount(), 0);
    EXPECT_DOUBLE_EQ(stage->getLastWin(), winBefore + prize) << "the prize joins the spin's win";
    // The item that takes the answering tap has to go at once and not with the scene's fade, or it
    // would go on swallowing the player's taps.
    EXPECT_FALSE(hasDescendantWithTag(manager()->getSceneLayer(), LotteryDudeManager::kAnswerItemTag))
        << "while the check fades out the machine takes taps again";
    EXPECT_TRUE(logged("AnalyticX::sendToAnalytic - [eventTag: LOTTERY_DUDE_WIN]"));
    EXPECT_TRUE(logged(LotteryDudeManager::analyticsText(false, prize, stage->getBet(), stage->getTotalBet())));

    // Collect again, then share: nothing more is paid.
    manager()->onCollect();
    manager()->onCollectShare();
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + prize);
    ASSERT_TRUE(runUntilIdle(stage));
    EXPECT_EQ(stage->getCurrentlyReportedWinSource(), "BASESTAGE_WIN_SOURCE");
    EXPECT_GE(g_rMyBalance, balance + prize) << "the line wins of the spin come on top";
    EXPECT_EQ(postCount(LotteryDudeManager::kEventEnd), 1u);
    EXPECT_EQ(postCount("BASESTAGE_END_OF_SPIN_EVENT"), 1u);
    EXPECT_FALSE(manager()->isLotteryActive());
    // The scene outlives the end of the call by its fade; only after that do both layers read as
    // null.
    advanceSeconds(1.0);
    EXPECT_EQ(manager()->getSceneLayer(), nullptr) << "the scene is gone after its fade";
    EXPECT_EQ(manager()->getCheckLayer(), nullptr);
    qxtest::expectWalletStored();
}

TEST_F(LotteryDudeTest, UnansweredThePhoneRingsFourTimesATapStillGivesOneRing) {
    installPackage();
    BaseStage* stage = openWithCall();
    ASSERT_NE(stage, nullptr);
    everySpinCalls();
    const std::string ring = "lottery_dude_phone_ring.mp3";

    // The phone comes to rest 2.0 s after the call starts, rings at once, then every 2 s.
    ASSERT_TRUE(spinUntilTheCall(stage));
    // The audio record may already hold rings, so each count below is relative to this one.
    size_t rings = countOf(audioRecord(), ring);
    // The extra 0.05 s puts the check just after the ring at 2.0 s and not on its very frame.
    advanceSeconds(2.05);
    EXPECT_EQ(countOf(audioRecord(), ring), rings + 1);
    advanceSeconds(6.0);
    EXPECT_EQ(countOf(audioRecord(), ring), rings + 4);
    // The count trails the sound by one step: rings sound at 2, 4, 6 and 8 s, and at 8.05 s it
    // still stands at 3. The step at 10 s raises it to 4, which ends the ringing without a fifth
    // sound.
    EXPECT_EQ(manager()->getRingCount(), 3) << "not answered yet";
    advanceSeconds(2.0);
    EXPECT_EQ(manager()->getRingCount(), 4) << "answered 8 s after it came to rest";
    EXPECT_EQ(countOf(audioRecord(), ring), rings + 4);
    // This flag marks a tap. A phone that was answered because its rings ran out leaves it false.
    EXPECT_FALSE(manager()->isPhoneAnswered());
    ASSERT_TRUE(untilTheCheck());
    manager()->onCollect();
    ASSERT_TRUE(runUntilIdle(stage));

    // The next spin calls again; a tap while the phone slides in answers after its first ring.
    ASSERT_TRUE(spinUntilTheCall(stage));
    EXPECT_EQ(postCount(LotteryDudeManager::kEventStart), 2u);
    rings = countOf(audioRecord(), ring);
    // Half a second into the slide of 2 s, so the tap arrives before any ring has sounded.
    advanceSeconds(0.5);
    tap({568.f, 320.f});
    EXPECT_TRUE(manager()->isPhoneAnswered());
    // 0.5 + 1.6 = 2.1 s: the phone has just come to rest and rung its first time, in spite of the
    // earlier tap.
    advanceSeconds(1.6);
    EXPECT_EQ(countOf(audioRecord(), ring), rings + 1);
    // Now at 4.1 s, past the step at 4 s. That step finds the phone answered and sets the count to
    // 4 straight away, instead of ringing again.
    advanceSeconds(2.0);
    EXPECT_EQ(manager()->getRingCount(), 4);
    EXPECT_EQ(countOf(audioRecord(), ring), rings + 1) << "answered at the next step";
}

TEST_F(LotteryDudeTest, OneCallPerSpinAtMost) {
    installPackage();
    BaseStage* stage = openWithCall();
    ASSERT_NE(stage, nullptr);
    everySpinCalls();
    // Two rounds, because the guard against a second call has to hold within a spin and still be
    // reset for the next one.
    for (int spin = 1; spin <= 2; ++spin) {
        SCOPED_TRACE(spin);
        ASSERT_TRUE(spinUntilTheCall(stage));
        ASSERT_TRUE(untilTheCheck());
        manager()->onCollect();
        // The release stops the reels again: the second stop of the spin draws no second call.
        ASSERT_TRUE(runUntilIdle(stage));
        // The totals grow by one per round; a second draw at the repeated stop would win with
        // these odds and show up here as an extra start.
        EXPECT_EQ(postCount(LotteryDudeManager::kEventStart), static_cast<size_t>(spin));
        EXPECT_EQ(postCount(LotteryDudeManager::kEventEnd), static_cast<size_t>(spin));
        EXPECT_EQ(logCount("user won Lottery Dude!"), static_cast<size_t>(spin));
    }
}

TEST_F(LotteryDudeTest, ACascadingMachineEndsTheCallAtItsOwnEndOfSpin) {
    std::string cascading;
    // The machine must have cascading reels and also support the classic events, since the manager
    // would not serve it otherwise.
    for (const std::string& tag : GameConstants::getStageTags()) {
        if (AppSettings::isCascadingReels(tag) && AppSettings::isClassicEventsSupported(tag)) {
            cascading = tag;
            break;
        }
    }
    ASSERT_FALSE(cascading.empty());
    installPackage();
    BaseStage* stage = openWithCall(cascading);
    ASSERT_NE(stage, nullptr);
    everySpinCalls();
    // The stop handler is called directly, so the call starts without a real spin and the two end
    // events below can be posted in a controlled order.
    manager()->onProcessStopSpinStartEvent();
    ASSERT_TRUE(manager()->isLotteryActive());
    // A cascading machine must not take this event as the end of its call; only its own event,
    // posted next, ends it.
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_END_OF_SPIN_EVENT");
    EXPECT_TRUE(manager()->isLotteryActive());
    qx::NotificationCenter::getInstance()->postNotification("CASCADING_END_OF_SPIN_EVENT");
    EXPECT_FALSE(manager()->isLotteryActive());
}

// Leaving before collecting pays the prize once, straight into the balance; a later collect pays nothing.
TEST_F(LotteryDudeTest, LeavingBeforeCollectingPaysThePrizeOnce) {
    installPackage();
    struct Case {
        const char* when;
        double seconds;
    };
    // Two moments on either side of the ringing: at 0.5 s the phone is still sliding in, and at 16
    // s the ringing, over at 10 s, has given way to the check.
    for (const Case& c : {Case{"while the phone slides in", 0.5}, Case{"with the check shown", 16.0}}) {
        SCOPED_TRACE(c.when);
        BaseStage* stage = openWithCall();
        ASSERT_NE(stage, nullptr);
        everySpinCalls();
        ASSERT_TRUE(spinUntilTheCall(stage));
        // Kept because the exit detaches the manager and the lookup then gives null. The pointer
        // is not used after close().
        LotteryDudeManager* call = manager();
        const double prize = call->getPrizeCoins();
        ASSERT_GT(prize, 0.0);
        advanceSeconds(c.seconds);
        // Read after the wait and right before the exit, so the difference is the prize alone.
        const double balance = g_rMyBalance;
        // Both cases add to the same record of posts, so the end event is counted from here.
        const size_t ends = postCount(LotteryDudeManager::kEventEnd);
        qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_PREPARE_TO_EXIT_MACHINE", stage);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + prize);
        qxtest::expectWalletStored();
        EXPECT_TRUE(call->isPrizePaid());
        EXPECT_EQ(postCount(LotteryDudeManager::kEventEnd), ends + 1);
        EXPECT_FALSE(sceneOnStage(stage)) << "the scene is torn down";
        EXPECT_TRUE(logged("the player left before collecting"));

        // Three more ways to the payment after it was made: the collect, the reward itself and a
        // second exit notice. All of them must find the prize already paid.
        call->onCollect();
        call->giveRewardPrize();
        qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_PREPARE_TO_EXIT_MACHINE", stage);
        close();
        advance();
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + prize) << "nothing pays it again";
        EXPECT_EQ(LotteryDudeManager::currentManager(), nullptr) << "the exit detached the manager";
    }
}

// The call's prize is owed from the call's start: a stop while the phone rings or the check shows pays it once
// at the relaunch, and the collect of the check the stopped app still showed pays nothing more. Collected
// without a stop it is paid once and nothing stays owed.
TEST_F(LotteryDudeTest, AStopDuringTheCallPaysThePrizeOnceAtTheRelaunch) {
    installPackage();
    struct Case {
        const char* when;
        double seconds;
        bool stop;
    };
    // The first two rows are paid by the relaunch and the third by the collect. The later steps
    // are the same for all three, so each payment is followed by the other attempts.
    for (const Case& c :
         {Case{"a stop while the phone rings", 2.0, true}, Case{"a stop with the check shown", 16.0, true},
          Case{"collected without a stop", 16.0, false}}) {
        SCOPED_TRACE(c.when);
        BaseStage* stage = openWithCall();
        ASSERT_NE(stage, nullptr);
        everySpinCalls();
        ASSERT_TRUE(spinUntilTheCall(stage));
        LotteryDudeManager* call = manager();
        const double prize = call->getPrizeCoins();
        ASSERT_GT(prize, 0.0);
        // Exactly one debt, recorded as soon as the call starts. It also shows that the case
        // before left none behind.
        ASSERT_EQ(OwedPrizes::owed().size(), 1u);
        EXPECT_DOUBLE_EQ(OwedPrizes::owed().front().credit.coins, prize);
        advanceSeconds(c.seconds);
        const double balance = g_rMyBalance;
        if (c.stop) {
            // The stage and the manager of this test live on through the simulated relaunch, which
            // is what allows the old check to be collected afterwards.
            qxtest::relaunchAfterAStop();
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance + prize);
            EXPECT_TRUE(OwedPrizes::owed().empty());
        }
        // After a stop the debt is already settled and this adds nothing; without a stop this is
        // the payment. Either way the balance is higher by one prize.
        call->onCollect();
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + prize) << "paid once";
        EXPECT_TRUE(OwedPrizes::owed().empty());
        // With nothing owed, a further relaunch has nothing to pay. It would pay again if the
        // collect had left its debt in place.
        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + prize);
        qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_PREPARE_TO_EXIT_MACHINE", stage);
        close();
        advance();
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + prize);
    }
}

TEST_F(LotteryDudeTest, TheAnalyticsTextCarriesTheAmountsWithOneDecimal) {
    // The share flag is written as 0 or 1. 1234567.25 lies exactly between two tenths and comes
    // out as 1234567.2, since a tie is rounded to the even digit.
    EXPECT_EQ(LotteryDudeManager::analyticsText(false, 750000.0, 1000.0, 20000.0),
              R"(parameters={"did_share":0,"reward":750000.0,"bet":1000.0,"total_bet":20000.0})");
    EXPECT_EQ(LotteryDudeManager::analyticsText(true, 1234567.25, 0.5, 10.0),
              R"(parameters={"did_share":1,"reward":1234567.2,"bet":0.5,"total_bet":10.0})");
    // A prize of 0 is valid, as a total bet of 0 gives it; a value that is not a number is
    // refused.
    EXPECT_TRUE(LotteryDudeManager::verifyPrizeSum(0.0));
    EXPECT_FALSE(LotteryDudeManager::verifyPrizeSum(std::nan("")));
}

TEST_F(LotteryDudeTest, ShareWhileNotConnectedAsksToConnectAndPaysNothingOnRefusal) {
    installPackage();
    BaseStage* stage = openWithCall();
    ASSERT_NE(stage, nullptr);
    everySpinCalls();
    ASSERT_TRUE(spinUntilTheCall(stage));
    ASSERT_TRUE(untilTheCheck());
    const double balance = g_rMyBalance;
    // The popup was decoded on the workers while the check showed: none of its pictures in the share's frame.
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    // Pictures that no node uses are dropped first, so the popup finds only what is deliberately
    // kept ready for it. The counter is read after that and before the button, so it covers the
    // share's frame alone.
    dropPicturesNoNodeHolds();
    const uint64_t decodes = textures->decodesInPlace();
    manager()->getShareButton()->activate();
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
    // Both buttons are off while the popup is open, so the prize cannot be collected behind it.
    EXPECT_FALSE(manager()->getCollectButton()->isEnabled());
    EXPECT_FALSE(manager()->getShareButton()->isEnabled());
    // The connect popup's tree hangs in a holder on the check.
    const auto shownPopup = [this] {
        // Looks at fixed depths: a holder on the check, a child of the holder, and the tagged
        // popup in that child. It gives null when no popup is open.
        qx::Node* popup = nullptr;
        for (qx::Node* holder : manager()->getCheckLayer()->getChildren()) {
            for (qx::Node* child : holder->getChildren()) {
                if (qx::Node* found = child->getChildByTag(FacebookConnectMessageLayer::kPopupTag)) popup = found;
            }
        }
        return popup;
    };
    qx::Node* popup = shownPopup();
    ASSERT_NE(popup, nullptr);
    // The number of pictures found is checked as well, because an empty list of undeclared ones
    // would also come from a popup that shows nothing.
    size_t shown = 0;
    EXPECT_EQ(qxtest::undeclaredPictures(popup, FacebookConnectMessageLayer::pictures(), &shown),
              std::vector<std::string>());
    EXPECT_EQ(shown, 7u);
    // The popup's opening animation has to finish before its buttons are used; the extra 0.05 s
    // clears its last frame.
    advanceSeconds(FacebookConnectMessageLayer::kAnimationSeconds + 0.05);
    // Connect, no thanks and close, in that order, in the popup's menu.
    std::vector<qx::MenuItem*> buttons;
    // The buttons are collected in child order, so index 0 is connect and index 1 is no thanks.
    // The count of three guards those positions.
    for (qx::Node* child : popup->getChildren()) {
        if (auto* menu = dynamic_cast<qx::Menu*>(child)) {
            for (qx::Node* item : menu->getChildren()) buttons.push_back(dynamic_cast<qx::MenuItem*>(item));
        }
    }
    ASSERT_EQ(buttons.size(), 3u);
    // The social network refuses the login: the popup stays for another try, the buttons stay off.
    const size_t logins = logCount("FacebookManager::loginFB - source Lottery_Dude");
    // The log line shows that a login was really tried, so the unchanged popup is the result of
    // the refusal and not of a dead button.
    buttons[0]->activate();
    EXPECT_EQ(logCount("FacebookManager::loginFB - source Lottery_Dude"), logins + 1);
    EXPECT_NE(popup->getParent(), nullptr);
    EXPECT_FALSE(manager()->getShareButton()->isEnabled());
    // No thanks: the buttons come back and the prize waits for the player.
    buttons[1]->activate();
    // The buttons are checked after the closing animation has had time to run.
    advanceSeconds(FacebookConnectMessageLayer::kAnimationSeconds + 0.05);
    EXPECT_TRUE(manager()->getCollectButton()->isEnabled());
    EXPECT_TRUE(manager()->getShareButton()->isEnabled());
    // Refusing to connect is not a collect: the prize is neither paid nor lost.
    EXPECT_FALSE(manager()->isPrizeCollected());
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
    // Asked again on the same check once the bound has let go of what no node holds: still nothing decoded.
    dropPicturesNoNodeHolds();
    const uint64_t again = textures->decodesInPlace();
    manager()->getShareButton()->activate();
    EXPECT_EQ(textures->decodesInPlace(), again) << "the last: " << textures->lastDecodedInPlace();
    advanceSeconds(FacebookConnectMessageLayer::kAnimationSeconds + 0.05);
    // The first popup was closed, so its pointer is stale and the new one has to be looked up.
    popup = shownPopup();
    ASSERT_NE(popup, nullptr);
    // Found by its tag this time, in whichever child of the popup holds it.
    qx::Node* noThanks = nullptr;
    for (qx::Node* child : popup->getChildren()) {
        if (child->getChildByTag(FacebookConnectMessageLayer::kNoThanksButtonTag))
            noThanks = child->getChildByTag(FacebookConnectMessageLayer::kNoThanksButtonTag);
    }
    ASSERT_NE(dynamic_cast<qx::MenuItem*>(noThanks), nullptr);
    static_cast<qx::MenuItem*>(noThanks)->activate();
    advanceSeconds(FacebookConnectMessageLayer::kAnimationSeconds + 0.05);
    EXPECT_TRUE(manager()->getCollectButton()->isEnabled());
    // After two refusals the ordinary collect still pays the full prize, once.
    manager()->getCollectButton()->activate();
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + manager()->getPrizeCoins());
}

// The social-network player on the check: the name at once, the picture when its download announces it.
TEST_F(LotteryDudeTest, TheCheckCarriesTheSocialNetworkPlayerAndTheirPicture) {
    installPackage();
    FacebookManager* social = FacebookManager::getInstance();
    // Saved before the call, because the name is already expected to be set when the call starts.
    social->saveUserData(R"({"uid":"7","name":"Ada Lovelace","pic_big":"http://127.0.0.1:1/ada_n.jpg"})");
    BaseStage* stage = openWithCall();
    ASSERT_NE(stage, nullptr);
    everySpinCalls();
    ASSERT_TRUE(spinUntilTheCall(stage));
    EXPECT_EQ(manager()->getPlayerName(), "Ada Lovelace");
    ASSERT_TRUE(untilTheCheck());
    EXPECT_EQ(manager()->getNameLabel()->getString(), "Ada Lovelace");

    // The download's file (here the package's own picture) replaces the placeholder, a square of 0.2 H.
    const std::string picture = Tools::imageNameByFeatureTag("lottery_dude_dude1", LotteryDudeManager::kFeatureTag);
    // The test announces the picture itself instead of waiting for a download; the notification
    // carries the path of the file.
    qx::NotificationCenter::getInstance()->postNotification("facebookAvatar", qx::String::create(picture));
    qx::Sprite* avatar = nullptr;
    // The picture is told apart from the other children of the check by its z order of -1.
    for (qx::Node* child : manager()->getPrizeCheck()->getChildren()) {
        if (child->getZOrder() == -1) avatar = dynamic_cast<qx::Sprite*>(child);
    }
    ASSERT_NE(avatar, nullptr);
    // The displayed size is the content size times the scale, so the square must come out the same
    // whatever the file's dimensions. With a window 640 high the side is 0.2 * 640 = 128.
    const float side = 0.2f * qx::Director::getInstance()->getWinSize().height;
    EXPECT_NEAR(avatar->getContentSize().width * avatar->getScaleX(), side, 0.5f);
    EXPECT_NEAR(avatar->getContentSize().height * avatar->getScaleY(), side, 0.5f);
    // A path that does not load (and no fallback file) changes nothing.
    qx::NotificationCenter::getInstance()->postNotification("facebookAvatar", qx::String::create("/no/such.png"));
    // The earlier picture stays in place at its size after the failed load.
    EXPECT_NEAR(avatar->getContentSize().width * avatar->getScaleX(), side, 0.5f);
    manager()->onCollect();
    // The user sits in a shared manager and would give a later test this name where it expects the
    // default one.
    social->deleteUser();
}

namespace {

// A call's pictures come from the decode workers: those of its first frame, which is the frame of the stop
// that wins it, are in while the machine is open, and the rest are asked for as the call starts, so that no
// later frame of the call decodes one on the game thread. The pictures the call shows are those it declares.
TEST_F(LotteryDudeTest, TheCallsPicturesAreDecodedAheadOfItsFrames) {
    installPackage();
    auto* stage = openWithCall<stagetest::EvaluationStage>();
    ASSERT_NE(stage, nullptr);
    everySpinCalls();
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    // The workers are waited for first, then one frame lets the game take over what they finished.
    textures->waitForAsyncLoads();
    advance();
    for (const std::string& picture : LotteryDudeManager::callStartPictures())
        EXPECT_NE(textures->loadedImage(picture), nullptr) << picture << " decoded while the machine is open";
    ASSERT_TRUE(spinUntilTheCall(stage));
    // Read when the call has started, so only decodes made on the game thread after its first
    // frame are counted.
    const uint64_t started = textures->decodesInPlace();
    textures->waitForAsyncLoads();
    // The pictures of the first frame and the later ones are declared in two lists; the scene may
    // show either kind.
    std::vector<std::string> declared = LotteryDudeManager::callStartPictures();
    for (const std::string& picture : LotteryDudeManager::callPictures()) declared.push_back(picture);
    std::vector<std::string> undeclared;
    // Looked at on every frame until the button has popped in, because a picture shown only for a
    // moment during the call would be gone by the time of a single check at the end.
    ASSERT_TRUE(runUntil([&] {
        for (qx::Node* layer : {static_cast<qx::Node*>(manager()->getSceneLayer()), manager()->getCheckLayer()}) {
            for (const std::string& picture : qxtest::undeclaredPictures(layer, declared))
                undeclared.push_back(picture);
        }
        qx::MenuItem* button = manager()->getCollectButton();
        return button && button->getScale() == 1.f;
    }));
    EXPECT_EQ(textures->decodesInPlace(), started) << "the last: " << textures->lastDecodedInPlace();
    EXPECT_EQ(undeclared, std::vector<std::string>());
    // Collecting releases the spin, so the test leaves the machine idle and not in the middle of a
    // held stop.
    manager()->getCollectButton()->activate();
    ASSERT_TRUE(runUntilIdle(stage));
}

}  // namespace
