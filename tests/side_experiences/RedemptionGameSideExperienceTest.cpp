// The redemption game on "arcade" and "lady_claus": the trigger count of a spin (once per symbol, a poofed
// cell's newcomer again, the sounds of many), the prizes (their floor and text, the draw over the total
// bet), count 2 against 3 at the last point, the light chase and its wrap, the stop and the collect each
// acting once, the payment by currency, a whole spin through the host, and leaving while the light runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/ScriptedCascadeProbe.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Layer.h"
#include "platform/AudioEngine.h"
#include "platform/FileUtils.h"
#include "side_experiences/PackageHostFixture.h"
#include "side_experiences/RedemptionGameSideExperience.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "stage/StageFixture.h"
#include "stage/SymbolSprite.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"

namespace {

using Game = RedemptionGameSideExperience;
using State = RedemptionGameSideExperience::GameState;

class RedemptionHost : public cascadetest::ScriptedCascade<CascadingSymbolStageWithSideExperienceEntryPoints> {
public:
    using CascadingSymbolStageWithSideExperienceEntryPoints::m_dTotalBet;
    static RedemptionHost* create() { return qx::createWith(new (std::nothrow) RedemptionHost()); }
    void onNextSideExperienceEnded() override {
        ++callbacks;
        CascadingSymbolStageWithSideExperienceEntryPoints::onNextSideExperienceEnded();
    }
    Game* game() const {
        for (SideExperience* experience : getSideExperiences()) {
            if (auto* found = dynamic_cast<Game*>(experience)) return found;
        }
        return nullptr;
    }
    int callbacks = 0;
};

// A game of the test beside the host's own, registered the same way; the case fires it and unregisters it.
class ProbeGame : public RedemptionGameSideExperience {
public:
    static ProbeGame* create() { return qx::createWith(new (std::nothrow) ProbeGame()); }
    void setCount(int count) { m_nCount = count; }
    void setTheme(const std::string& tag) { m_sTheme = tag; }
};

class Plain : public qx::Layer {
public:
    static Plain* create() { return qx::createWith(new (std::nothrow) Plain()); }
    void onDone() { ++calls; }
    int calls = 0;
};

// The triggers (0) stand on reels 1, 3 and 5; reel 2 shares no symbol with reel 1, so nothing lines up on
// these and no cascade follows.
constexpr const char* kThreeTriggers =
    "03080"
    "14692"
    "25713";
constexpr const char* kTwoTriggers =
    "03086"
    "14692"
    "25713";
constexpr const char* kFiveTriggers =
    "03080"
    "04092"
    "25713";

class RedemptionGameSideExperienceTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
        qx::FileUtils::getInstance()->setSearchPaths({"Images/Big", "Fonts/Big"});
        for (const char* tag : {"arcade", "lady_claus"}) sidetest::installPackage(tag);
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        StageFixture::TearDown();
    }

    RedemptionHost* openHost(const std::string& tag, int speed = 0) {
        RedemptionHost* host = openAs<RedemptionHost>(tag);
        if (!host) return nullptr;
        drainRequests();
        advance();
        qxtest::putWallet(1e9, 1000000, 0);
        // The machines bet gems: the one-time confirmation of that would refuse the first spin.
        AppSettings::setDidSeeAboutToBetWithGemsPopup(true);
        host->m_nSpinSpeed = speed;
        host->setSpinSpeedState(speed);
        return host;
    }

    ProbeGame* addGame(RedemptionHost* host) {
        ProbeGame* probe = ProbeGame::create();
        if (!probe) return nullptr;
        probe->registerSideExperience(
            host, callfunc_selector(CascadingSymbolStageWithSideExperienceEntryPoints::onNextSideExperienceEnded));
        return probe;
    }

    size_t sounds(const std::string& name) const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord()) {
            if (event.kind == qx::AudioEventKind::PLAY_EFFECT && event.path.find(name) != std::string::npos) ++count;
        }
        return count;
    }
    size_t winReports() const {
        size_t count = 0;
        for (const std::string& line : logLines()) {
            if (line.find("[eventTag: REDEMPTION_GAME_WIN]") != std::string::npos) ++count;
        }
        return count;
    }

    // Fires point 4 with the count and runs until the light runs.
    void startChase(RedemptionHost* host, ProbeGame* game, int count) {
        host->setWindow(kThreeTriggers);
        game->setCount(count);
        game->fireExperience(ENTRY_POINT_ALL_CASCADES_END);
        ASSERT_EQ(game->getGameState(), State::Opening);
        ASSERT_TRUE(runUntil([game] { return game->getGameState() == State::Chasing; }, 120));
    }
};

TEST_F(RedemptionGameSideExperienceTest, PrizesAreFlooredAndWrittenByTheirSize) {
    struct Case {
        int64_t raw;
        int64_t value;
        const char* text;
    };
    const Case cases[] = {
        {34000, 34000, "34K"},
        {34500, 34000, "34K"},
        {999999, 999000, "999K"},
        {1000000, 1000000, "1M"},
        {2350000, 2300000, "2.3M"},
        {2050000, 2000000, "2M"},
        {999999999, 999900000, "999.9M"},
        {1000000000, 1000000000, "1B"},
        {1550000000, 1500000000, "1.5B"},
        {2050000000, 2000000000, "2B"},
        {600, 0, "0K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(Game::floorPrize(c.raw), c.value);
        EXPECT_EQ(Game::formatPrize(c.raw), c.text);
    }
}

// m = 34 + one draw below 15, times the total bet as a whole number, floored.
TEST_F(RedemptionGameSideExperienceTest, APrizeIsTheWholeTotalBetTimes34To48Floored) {
    struct Case {
        double totalBet;
        uint32_t draw;
        int64_t prize;
    };
    const Case cases[] = {
        {1000.0, 0, 34000}, {50000.0, 13, 2300000}, {50000.9, 13, 2300000}, {1000.0, 14, 48000}, {1000.0, 15, 34000},
        {0.0, 3, 0},        {-20.0, 3, 0},
    };
    RedemptionHost* host = openHost("arcade");
    ASSERT_NE(host, nullptr);
    Game* game = host->game();
    ASSERT_NE(game, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.totalBet) + " " + std::to_string(c.draw));
        host->m_dTotalBet = c.totalBet;
        RandomSource::setScriptedSequence({c.draw});
        EXPECT_EQ(game->getRandomPrize(), c.prize);
        RandomSource::clearScriptedSequence();
    }
}

TEST_F(RedemptionGameSideExperienceTest, TheHostAttachesItWithItsThemesCounter) {
    struct Case {
        const char* tag;
        float labelHeight;
    };
    const Case cases[] = {{"arcade", 0.5f}, {"lady_claus", 0.4f}};
    EXPECT_FALSE(Game::doesSideExperienceAppearsOnTheme("Arcade"));
    EXPECT_TRUE(Game::getTriggeringSymbolsTypeForStage("tesla_coil").empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(Game::getTriggeringSymbolsTypeForStage(c.tag), std::vector<int>{0});
        RedemptionHost* host = openHost(c.tag);
        ASSERT_NE(host, nullptr);
        Game* game = host->game();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(host->getSideExperiences().size(), 1u);
        EXPECT_EQ(game->getParent(), host);
        EXPECT_EQ(game->getZOrder(), Game::kLayerZOrder);
        const qx::Size window = qx::Director::getInstance()->getWinSize();
        ASSERT_NE(game->getCounterSprite(), nullptr);
        EXPECT_FLOAT_EQ(game->getCounterSprite()->getPosition().x, 0.05f * window.width);
        EXPECT_FLOAT_EQ(game->getCounterSprite()->getPosition().y, 0.85f * window.height);
        qx::LabelBMFont* label = game->getCounterLabel();
        ASSERT_NE(label, nullptr) << "the theme's counter font is in its package";
        EXPECT_EQ(label->getString(), "");
        EXPECT_FLOAT_EQ(label->getScale(), 0.8f);
        EXPECT_FLOAT_EQ(label->getPosition().y, c.labelHeight * game->getCounterSprite()->getContentSize().height);
        close();
    }
}

// Point 2 counts each new trigger once; up to three sparks play the sound, of more each on an even draw (the
// draws alternate with each spark's flight time). The host is called back after 0.5 s (0.3 s quick, turbo).
TEST_F(RedemptionGameSideExperienceTest, TriggersAreCountedOnceAndTheHostCalledBackAfterTheDelay) {
    struct Case {
        const char* name;
        const char* window;
        int speed;
        std::vector<uint32_t> draws;
        int count;
        size_t sounds;
        double callbackAt;
    };
    const Case cases[] = {
        {"two", kTwoTriggers, 0, {}, 2, 2, 0.5},
        {"three, quick", kThreeTriggers, 1, {}, 3, 3, 0.3},
        {"three, turbo", kThreeTriggers, 2, {}, 3, 3, 0.3},
        {"five, even draws for sparks 0, 2, 4", kFiveTriggers, 0, {0, 7, 1, 7, 0, 7, 1, 7, 0, 7}, 5, 3, 0.5},
        {"five, odd draws", kFiveTriggers, 0, {1, 7}, 5, 0, 0.5},
        {"none",
         "93986"
         "14692"
         "25713",
         0,
         {},
         0,
         0,
         0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RedemptionHost* host = openHost("arcade", c.speed);
        ASSERT_NE(host, nullptr);
        ProbeGame* game = addGame(host);
        ASSERT_NE(game, nullptr);
        host->setWindow(c.window);
        qx::AudioEngine::getInstance()->clearRecord();
        if (!c.draws.empty()) RandomSource::setScriptedSequence(c.draws);
        ASSERT_TRUE(game->shouldFireNow(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED));
        game->fireExperience(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
        RandomSource::clearScriptedSequence();
        EXPECT_EQ(game->getCount(), c.count);
        EXPECT_EQ(sounds("symbol_collection_side_experience_collection_sound.mp3"), c.sounds);
        advanceSeconds(c.callbackAt - 0.05);
        EXPECT_EQ(host->callbacks, 0);
        advanceSeconds(0.1);
        EXPECT_EQ(host->callbacks, 1);
        // The sparks have landed: the counter shows the count.
        advanceSeconds(1.0);
        EXPECT_EQ(game->getCounterLabel()->getString(), c.count ? "X" + std::to_string(c.count) : std::string());
        // The same symbols at the next point add nothing.
        game->fireExperience(ENTRY_POINT_CASCADE_END);
        EXPECT_EQ(game->getCount(), c.count);
        ASSERT_TRUE(runUntil([host] { return host->callbacks == 2; }));
        game->unregisterSideExperience();
        close();
    }
}

TEST_F(RedemptionGameSideExperienceTest, APoofedTriggersNewcomerCountsAgainAndASpinStartClearsTheCount) {
    RedemptionHost* host = openHost("lady_claus");
    ASSERT_NE(host, nullptr);
    ProbeGame* game = addGame(host);
    ASSERT_NE(game, nullptr);
    host->setWindow(kTwoTriggers);
    game->fireExperience(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
    EXPECT_EQ(game->getCount(), 2);
    // Cell 2 (a trigger) poofs and a trigger takes its place; cell 6 turns into a trigger: both count, the
    // trigger of cell 0 not again.
    qx::NotificationCenter::getInstance()->postNotification(CascadingSymbolsStage::kSymbolPoofEvent,
                                                            qx::Integer::create(2));
    EXPECT_EQ(game->getCountedSymbols().size(), 1u);
    // A poof of no cell (a bad payload) changes nothing.
    qx::NotificationCenter::getInstance()->postNotification(CascadingSymbolsStage::kSymbolPoofEvent,
                                                            qx::Integer::create(40));
    qx::NotificationCenter::getInstance()->postNotification(CascadingSymbolsStage::kSymbolPoofEvent);
    EXPECT_EQ(game->getCountedSymbols().size(), 1u);
    host->changeSymbol(host->getResultSymbolSprites()[6], 0);
    game->fireExperience(ENTRY_POINT_CASCADE_END);
    EXPECT_EQ(game->getCount(), 4);
    ASSERT_TRUE(runUntil([host] { return host->callbacks == 2; }));
    advanceSeconds(1.0);
    EXPECT_EQ(game->getCounterLabel()->getString(), "X4");
    qx::NotificationCenter::getInstance()->postNotification(CascadingSymbolsStage::kProcessSpinEndEvent);
    EXPECT_EQ(game->getCount(), 0);
    EXPECT_TRUE(game->getCountedSymbols().empty());
    EXPECT_EQ(game->getCounterLabel()->getString(), "");
    game->unregisterSideExperience();
}

// At the last point a count of 2 only ends after the delay; 3 opens the game and holds the host.
TEST_F(RedemptionGameSideExperienceTest, TheLastPointPlaysFromACountOfThree) {
    struct Case {
        int count;
        int speed;
        bool plays;
        double callbackAt;
    };
    const Case cases[] = {{2, 0, false, 0.5}, {2, 1, false, 0.3}, {3, 0, true, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        RedemptionHost* host = openHost("arcade", c.speed);
        ASSERT_NE(host, nullptr);
        ProbeGame* game = addGame(host);
        ASSERT_NE(game, nullptr);
        host->setWindow(kThreeTriggers);
        game->setCount(c.count);
        game->fireExperience(ENTRY_POINT_ALL_CASCADES_END);
        if (c.plays) {
            EXPECT_EQ(game->getGameState(), State::Opening);
            advanceSeconds(0.4);
            EXPECT_EQ(game->getLights().size(), 15u);
            EXPECT_EQ(game->getPrizeValues().size(), 15u);
            EXPECT_EQ(game->getPrizeLabels().size(), 15u);
            for (SymbolSprite* symbol : host->getResultSymbolSprites())
                EXPECT_FLOAT_EQ(symbol->getM_sprite()->getScale(), 0.f);
            advanceSeconds(10.0);
            EXPECT_EQ(game->getGameState(), State::Chasing);
            EXPECT_EQ(host->callbacks, 0) << "the host waits for the player";
        } else {
            EXPECT_EQ(game->getGameState(), State::Idle);
            advanceSeconds(c.callbackAt - 0.05);
            EXPECT_EQ(host->callbacks, 0);
            advanceSeconds(0.1);
            EXPECT_EQ(host->callbacks, 1);
            EXPECT_TRUE(game->getLights().empty());
        }
        game->unregisterSideExperience();
        close();
    }
}

// The first step lights cell 1; the light wraps from 14 to 0; every second step plays the move sound. The
// stop buttons sit on the stage above the reels.
TEST_F(RedemptionGameSideExperienceTest, TheLightRunsRoundTheCellsAndWraps) {
    RedemptionHost* host = openHost("arcade");
    ASSERT_NE(host, nullptr);
    ProbeGame* game = addGame(host);
    ASSERT_NE(game, nullptr);
    startChase(host, game, 3);
    EXPECT_EQ(game->getCurrentLight(), 0);
    advance();
    EXPECT_EQ(game->getCurrentLight(), 1);
    const std::vector<qx::Sprite*>& lights = game->getLights();
    ASSERT_EQ(lights.size(), 15u);
    EXPECT_TRUE(lights[1]->isFrameDisplayed(game->getLightOnTexture()));
    EXPECT_TRUE(lights[0]->isFrameDisplayed(game->getLightOffTexture()));
    ASSERT_NE(game->getStopMenu(), nullptr);
    EXPECT_EQ(game->getStopMenu()->getParent(), host);
    EXPECT_EQ(game->getStopMenu()->getZOrder(), Game::kButtonsZOrder);
    EXPECT_NE(game->getStopMenu()->getChildByTag(Game::kStopButtonTag), nullptr);
    EXPECT_NE(game->getStopMenu()->getChildByTag(Game::kBoardButtonTag), nullptr);
    // Steps by hand from here: the running one is stopped so the frames do not step too.
    game->stopActionByTag(Game::kChaseActionTag);
    qx::AudioEngine::getInstance()->clearRecord();
    for (int step = 0; step < 13; ++step) game->chaseStep();
    EXPECT_EQ(game->getCurrentLight(), 14);
    game->chaseStep();
    EXPECT_EQ(game->getCurrentLight(), 0);
    EXPECT_TRUE(lights[0]->isFrameDisplayed(game->getLightOnTexture()));
    EXPECT_TRUE(lights[14]->isFrameDisplayed(game->getLightOffTexture()));
    EXPECT_EQ(std::count_if(lights.begin(), lights.end(),
                            [game](qx::Sprite* light) { return light->isFrameDisplayed(game->getLightOnTexture()); }),
              1);
    // Steps 2 to 15: the even ones, 2, 4, ..., 14.
    EXPECT_EQ(sounds("redemption_move.mp3"), 7u);
    game->unregisterSideExperience();
    EXPECT_EQ(host->getChildByTag(Game::kStopMenuTag), nullptr) << "the stop buttons go with it";
}

// The stop acts once (the board and the button in one frame); the summary pops after 1.33 s with the prize,
// the count and the result; the collect pays once, in the theme's currency and into the spin's win, reports
// once, cleans up and calls the host back 0.33 s later.
TEST_F(RedemptionGameSideExperienceTest, TheStopAndTheCollectActOnceAndPayThePrizeTimesTheCount) {
    struct Case {
        const char* theme;  // the currency the game pays in
        bool blackDiamonds;
    };
    const Case cases[] = {{"arcade", false}, {"lady_claus", false}, {"wolfpack", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        RedemptionHost* host = openHost(std::string(c.theme) == "lady_claus" ? "lady_claus" : "arcade");
        ASSERT_NE(host, nullptr);
        host->m_dTotalBet = 1000.0;
        ProbeGame* game = addGame(host);
        ASSERT_NE(game, nullptr);
        game->setTheme(c.theme);
        startChase(host, game, 4);
        const int stopped = game->getCurrentLight();
        const int64_t prize = game->getPrizeValues()[static_cast<size_t>(stopped)];
        EXPECT_GE(prize, 34000);
        EXPECT_LE(prize, 48000);
        qx::RefPtr<qx::MenuItem> board(
            static_cast<qx::MenuItem*>(game->getStopMenu()->getChildByTag(Game::kBoardButtonTag)));
        qx::RefPtr<qx::MenuItem> stop(
            static_cast<qx::MenuItem*>(game->getStopMenu()->getChildByTag(Game::kStopButtonTag)));
        board->activate();
        stop->activate();
        EXPECT_EQ(game->getGameState(), State::Stopped);
        EXPECT_EQ(host->getChildByTag(Game::kStopMenuTag), nullptr);
        advanceSeconds(1.0);
        EXPECT_EQ(game->getCurrentLight(), stopped) << "the light stays where it stopped";
        EXPECT_EQ(game->getSummary(), nullptr);
        advanceSeconds(0.4);
        ASSERT_NE(game->getSummary(), nullptr);
        EXPECT_EQ(game->getChildByTag(Game::kSummaryTag), game->getSummary());
        EXPECT_EQ(game->getSummary()->getZOrder(), Game::kSummaryZOrder);
        ASSERT_NE(game->getSummaryModalLayer(), nullptr);
        EXPECT_EQ(game->getSummaryModalLayer()->getZOrder(), Game::kModalZOrder);
        EXPECT_GT(game->getZOrder(), 9) << "the summary shows above the stage's bars";
        advanceSeconds(3.5);

        const double balance = g_rMyBalance;
        const int64_t diamonds = g_rMyBlackDiamonds;
        const double win = host->getLastWin();
        const size_t reports = winReports();
        qx::Node* collect = nullptr;
        for (qx::Node* child : game->getSummary()->getChildren()) {
            if (auto* menu = dynamic_cast<qx::Menu*>(child)) collect = menu->getChildByTag(Game::kCollectButtonTag);
        }
        ASSERT_NE(collect, nullptr);
        EXPECT_FLOAT_EQ(collect->getScale(), 1.f) << "it has popped in";
        qx::RefPtr<qx::MenuItem> button(static_cast<qx::MenuItem*>(collect));
        button->activate();
        button->activate();
        game->onCloseSummary();
        const int64_t result = prize * 4;
        EXPECT_EQ(game->getLastPayment(), result);
        if (c.blackDiamonds) {
            EXPECT_EQ(g_rMyBlackDiamonds, diamonds + result);
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
        } else {
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance + static_cast<double>(result));
            EXPECT_EQ(g_rMyBlackDiamonds, diamonds);
        }
        EXPECT_DOUBLE_EQ(host->getLastWin(), win + static_cast<double>(result));
        EXPECT_EQ(winReports(), reports + 1);
        EXPECT_TRUE(
            logged("\"multiplier\":4,\"value\":" + std::to_string(prize) + ",\"result\":" + std::to_string(result)));
        EXPECT_EQ(game->getSummary(), nullptr);
        EXPECT_TRUE(game->getLights().empty());
        EXPECT_TRUE(game->getPrizeLabels().empty());
        EXPECT_EQ(game->getCounterLabel()->getString(), "");
        EXPECT_EQ(game->getZOrder(), Game::kLayerZOrder);
        advanceSeconds(0.3);
        EXPECT_EQ(host->callbacks, 0);
        advanceSeconds(0.1);
        EXPECT_EQ(host->callbacks, 1);
        for (SymbolSprite* symbol : host->getResultSymbolSprites())
            EXPECT_FLOAT_EQ(symbol->getM_sprite()->getScale(), 1.f);
        advanceSeconds(2.0);
        EXPECT_EQ(host->callbacks, 1);
        game->unregisterSideExperience();
        close();
    }
}

// A whole spin through the host: three triggers land, the light runs at the end of the spin, and the spin
// ends only once the prize is collected.
TEST_F(RedemptionGameSideExperienceTest, ASpinWithThreeTriggersEndsAfterTheCollect) {
    RedemptionHost* host = openHost("arcade");
    ASSERT_NE(host, nullptr);
    Game* game = host->game();
    ASSERT_NE(game, nullptr);
    const size_t ends = postCount(CascadingSymbolsStage::kEndOfSpinEvent);
    host->processSpin();
    ASSERT_TRUE(host->getSpinFlag());
    host->setWindow(kThreeTriggers);
    host->drawn = {9, 8, 9, 8, 9};
    host->immediateStopReels();
    EXPECT_EQ(game->getCount(), 3);
    ASSERT_TRUE(runUntil([game] { return game->getGameState() == State::Chasing; }, 60 * 10));
    EXPECT_TRUE(host->isBusy());
    advanceSeconds(5.0);
    EXPECT_EQ(postCount(CascadingSymbolsStage::kEndOfSpinEvent), ends);
    const double balance = g_rMyBalance;
    game->onStopClick();
    ASSERT_TRUE(runUntil([game] { return game->getSummary() != nullptr; }, 120));
    const int64_t paid = game->getPrizeValues()[static_cast<size_t>(game->getCurrentLight())] * 3;
    game->onCloseSummary();
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + static_cast<double>(paid));
    ASSERT_TRUE(runUntil([&] { return postCount(CascadingSymbolsStage::kEndOfSpinEvent) == ends + 1; }));
    EXPECT_FALSE(host->isBusy());
}

// Off the cascading host nothing is counted and nothing is shot; the points still end after the delay.
TEST_F(RedemptionGameSideExperienceTest, OnAnotherHostItCountsNothingAndOnlyEnds) {
    RedemptionHost* host = openHost("arcade");
    ASSERT_NE(host, nullptr);
    host->setWindow(kThreeTriggers);
    Plain* other = Plain::create();
    host->addChild(other);
    ProbeGame* game = ProbeGame::create();
    ASSERT_NE(game, nullptr);
    game->registerSideExperience(other, callfunc_selector(Plain::onDone));
    EXPECT_EQ(game->getContainer(), nullptr);
    EXPECT_EQ(game->getParent(), other);
    EXPECT_TRUE(game->getAffectedSymbols().empty());
    game->fireExperience(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
    EXPECT_EQ(game->getCount(), 0);
    game->setCount(5);
    advanceSeconds(0.6);
    EXPECT_EQ(other->calls, 1);
    game->fireExperience(ENTRY_POINT_ALL_CASCADES_END);
    EXPECT_EQ(game->getGameState(), State::Idle);
    advanceSeconds(0.6);
    EXPECT_EQ(other->calls, 2);
    game->unregisterSideExperience();
}

// Leaving the machine while the light runs: the stop buttons leave the stage and nothing calls back later.
TEST_F(RedemptionGameSideExperienceTest, LeavingWhileTheLightRunsCancelsTheGame) {
    RedemptionHost* host = openHost("arcade");
    ASSERT_NE(host, nullptr);
    ProbeGame* game = addGame(host);
    ASSERT_NE(game, nullptr);
    game->retain();
    startChase(host, game, 3);
    qx::RefPtr<qx::Menu> menu(game->getStopMenu());
    game->unregisterSideExperience();
    EXPECT_EQ(menu->getParent(), nullptr);
    game->onStopClick();
    close();
    advanceSeconds(5.0);
    EXPECT_EQ(game->getSummary(), nullptr);
    game->release();
}

}  // namespace

namespace {

// The game's lights, stop button, summary and collect come in the frames of a cascade's end and of the stop:
// they are decoded on the workers as the game joins the machine and kept while it is there.
TEST_F(RedemptionGameSideExperienceTest, TheGamesPicturesAreKeptWhileOnTheMachine) {
    ASSERT_NE(openHost("arcade"), nullptr);
    EXPECT_EQ(sidetest::picturesLetGo(Game::gamePictures("arcade"), [this] { advance(); }), std::vector<std::string>());
}

}  // namespace
