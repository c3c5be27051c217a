// The puzzle experience on its machines: which machines it serves, the welcome popup and the board's touch,
// the piece's draw and its symbol, the landing sound on the piece's reel, the stop held through the flight
// and given back once, the prize of a complete board by the machine's currency (paid once, at the press),
// the exits with and without pieces and the level-up transition.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "collections/PuzzleExperienceManager.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/OwedPrizes.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/CascadingSymbolsStage.h"
#include "menus/MenuItem.h"
#include "net/DownloadManager.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/PuzzleExperience.h"
#include "stage/PuzzleRatesService.h"
#include "stage/StageFixture.h"
#include "stage/SymbolSprite.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

using Manager = PuzzleExperienceManager;

// A plain machine whose total bet the case sets.
class PuzzleStage : public BaseStage {
public:
    static PuzzleStage* create() { return qx::createWith(new (std::nothrow) PuzzleStage()); }
    double totalBet = 250.0;
    double getTotalBet() override { return totalBet; }
};

qx::MenuItem* buttonOf(qx::Node* node, int tag) {
    if (!node) return nullptr;
    for (qx::Node* child : node->getChildren()) {
        if (child->getTag() == tag) {
            if (auto* item = dynamic_cast<qx::MenuItem*>(child)) return item;
        }
        if (qx::MenuItem* found = buttonOf(child, tag)) return found;
    }
    return nullptr;
}

// The package where its download puts it.
std::string downloadedFolder() {
    return qx::FileUtils::getInstance()->getWritablePath() + "featureAssets" + Tools::getDeviceSuffix() + "/" +
           Manager::kFeature + "/" + AppSettings::getRequiredVersionOfFeatureAssets(Manager::kFeature) + "/";
}

void installPackage() {
    namespace fs = std::filesystem;
    fs::create_directories(downloadedFolder());
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(qxtest::packageDir()) / "Images/Big/Feature/Puzzle_experience")) {
        fs::copy_file(entry.path(), fs::path(downloadedFolder()) / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    }
}

constexpr const char* kRatesOfOne =
    R"({"puzzle_vellora_rate_array":[1,1,1,1,1,1,1,1,1,1],"puzzle_lady_bug_rate_array":[1,1,1,1,1,1,1,1,1,1],)"
    R"("puzzle_texas_drill_rate_array":[1,1,1,1,1,1,1,1,1,1]})";

}  // namespace

class PuzzleExperienceManagerTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        stagetest::StageFixture::SetUp();
        AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);
        g_isInChallenge = false;
        installPackage();
    }
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        if (manager()->isRegistered()) manager()->unregisterStageManager();
        close();
        g_isInChallenge = false;
        stagetest::StageFixture::TearDown();
    }

    static Manager* manager() { return Manager::sharedManager(); }
    static PuzzleExperience* board() { return manager()->getBoard(); }

    // A puzzle machine with the manager attached (its rates request failed: the defaults hold); the welcome
    // popup's play button pressed when `play`.
    PuzzleStage* openPuzzle(const std::string& tag = "ladybug", bool play = true) {
        PuzzleStage* stage = openAs<PuzzleStage>(tag);
        if (!stage) return nullptr;
        manager()->registerStageManager();
        drainRequests();
        if (play) tapButton(buttonOf(stage->getChildByTag(Manager::kWelcomePopupTag), Manager::kWelcomePlayButtonTag));
        return stage;
    }

    void setRates(const std::string& body) {
        manager()->getRatesService()->responseServer(HttpResponse::create(200, body, "x"));
    }

    void tapButton(qx::MenuItem* button) {
        ASSERT_NE(button, nullptr);
        tapCentreOf(button);
    }

    size_t soundsPlayed(const std::string& name) const {
        size_t n = 0;
        for (const auto& event : audioRecord()) n += event.path.find(name) != std::string::npos ? 1 : 0;
        return n;
    }

    // One spin's start with these draws (the piece chance, then the symbol); with a piece, its stop and the
    // whole flight up to the landing step.
    void spin(const std::vector<uint32_t>& draws) {
        RandomSource::setScriptedSequence(draws);
        manager()->onResultSymbolProcessed();
        RandomSource::clearScriptedSequence();
        if (!manager()->isPiecePending()) return;
        manager()->onProcessStopSpin();
        advanceSeconds(7.6);
    }

    // Spins until the board holds `pieces`: each spin with a piece after `every` - 1 without.
    void collectPieces(int pieces, int every) {
        for (int piece = 0; piece < pieces; ++piece) {
            for (int miss = 1; miss < every; ++miss) spin({1});
            spin({0, 3});
        }
    }
};

TEST_F(PuzzleExperienceManagerTest, ServesItsThreeMachinesWithItsArtOutsideChallenges) {
    const struct {
        const char* tag;
        bool handled;
    } cases[] = {{"ladybug", true},  {"texas", true},   {"japan", true},    {"Japan", false},
                 {"texas_2", false}, {"casino", false}, {"ladybug ", false}};
    for (const auto& c : cases) EXPECT_EQ(Manager::doesStageManagerHandleTheme(c.tag), c.handled) << c.tag;
    g_isInChallenge = true;
    EXPECT_FALSE(Manager::doesStageManagerHandleTheme("japan"));
    g_isInChallenge = false;
    std::filesystem::remove_all(downloadedFolder());
    DownloadManager::notePackagesChanged();
    EXPECT_FALSE(Manager::doesStageManagerHandleTheme("ladybug")) << "without the package's art";
}

TEST_F(PuzzleExperienceManagerTest, EveryVisitWelcomesWithTheButtonsOffAndPlayOpensTheBoard) {
    for (const char* tag : {"japan", "japan"}) {
        SCOPED_TRACE(tag);
        PuzzleStage* stage = openPuzzle(tag, false);
        ASSERT_NE(stage, nullptr);
        qx::Node* welcome = stage->getChildByTag(Manager::kWelcomePopupTag);
        ASSERT_NE(welcome, nullptr);
        EXPECT_EQ(welcome->getZOrder(), Manager::kWelcomePopupZOrder);
        EXPECT_FALSE(stage->areButtonsEnabled());
        ASSERT_NE(board(), nullptr);
        EXPECT_EQ(stage->getChildByTag(Manager::kBoardTag), board());
        EXPECT_EQ(board()->getZOrder(), Manager::kBoardZOrder);
        EXPECT_FLOAT_EQ(board()->getPositionX(), -0.5f * board()->getContentSize().width) << "closed, off the edge";
        EXPECT_FALSE(board()->isTouchEnabled()) << "the board's tab waits for the machine's buttons";

        tapButton(buttonOf(welcome, Manager::kWelcomePlayButtonTag));
        EXPECT_EQ(stage->getChildByTag(Manager::kWelcomePopupTag), nullptr);
        EXPECT_TRUE(stage->areButtonsEnabled());
        EXPECT_TRUE(board()->isTouchEnabled());
        EXPECT_TRUE(board()->getIsPuzzleBoardShown());
        advanceSeconds(1.0);
        EXPECT_FLOAT_EQ(board()->getPositionX(), 0.5f * stage->getContentSize().width);
        manager()->unregisterStageManager();
    }
}

TEST_F(PuzzleExperienceManagerTest, TheBoardsTouchFollowsTheMachinesButtons) {
    PuzzleStage* stage = openPuzzle();
    ASSERT_NE(stage, nullptr);
    const struct {
        const char* what;
        const char* event;
        qx::Ref* state;
        bool enabled;
    } cases[] = {
        {"off", "BASESTAGE_SET_BTN_STATES", qx::Bool::create(false), false},
        {"on", "BASESTAGE_SETBTNENABLED", qx::Bool::create(true), true},
        {"no state", "BASESTAGE_SET_BTN_STATES", nullptr, false},
        {"on again", "BASESTAGE_SET_BTN_STATES", qx::Bool::create(true), true},
        {"a state of a wrong type", "BASESTAGE_SETBTNENABLED", qx::String::create("true"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qx::Dictionary* info = qx::Dictionary::create();
        if (c.state) info->setObject(c.state, "state");
        qx::NotificationCenter::getInstance()->postNotification(c.event, info);
        EXPECT_EQ(board()->isTouchEnabled(), c.enabled);
    }
    // The VIP panel's opening closes an open board.
    ASSERT_TRUE(board()->getIsPuzzleBoardShown());
    qx::NotificationCenter::getInstance()->postNotification("ON_VIP_SLIDING_PROMO_OPENED");
    EXPECT_FALSE(board()->getIsPuzzleBoardShown());
}

TEST_F(PuzzleExperienceManagerTest, ThePieceRidesTheDrawnSymbolAndSoundsAsItsReelStops) {
    PuzzleStage* stage = openPuzzle();
    ASSERT_NE(stage, nullptr);
    setRates(kRatesOfOne);
    ASSERT_TRUE(board()->getIsPuzzleBoardShown());
    // Rate 1: any draw wins; symbol 7 of the 15 is on reel 2, the third. The piece and its backdrop were decoded
    // on the workers as the machine opened: none in the spin's frame.
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    cache->waitForAsyncLoads();
    advance();
    const uint64_t decodes = cache->decodesInPlace();
    RandomSource::setScriptedSequence({5, 7});
    manager()->onResultSymbolProcessed();
    RandomSource::clearScriptedSequence();
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    EXPECT_FALSE(board()->getIsPuzzleBoardShown()) << "the board closes as the reels start";
    ASSERT_TRUE(manager()->isPiecePending());
    EXPECT_EQ(manager()->getPieceReel(), 2);
    const std::vector<SymbolSprite*> symbols = stage->getAllNextResultSymbolsArray();
    ASSERT_EQ(symbols.size(), 15u);
    ASSERT_NE(manager()->getPiece(), nullptr);
    EXPECT_EQ(manager()->getPiece()->getParent(), symbols[7]->getM_sprite());
    EXPECT_DOUBLE_EQ(manager()->getTotalBetOnPuzzleSoFar(), 250.0);

    for (int reel = 1; reel <= 5; ++reel) {
        qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_REEL_" + std::to_string(reel) +
                                                                "_SYMBOL_ANIMATION_ENDED");
        EXPECT_EQ(soundsPlayed("puzzle_item_appearance_on_reel"), reel >= 3 ? 1u : 0u) << "reel " << reel;
    }
    EXPECT_EQ(stage->getWaitCount(), 0) << "nothing is held before the stop";
}

TEST_F(PuzzleExperienceManagerTest, OnTumblingReelsThePieceFliesWithoutALandingSound) {
    CascadingSymbolsStage* stage = openAs<CascadingSymbolsStage>("atlantis");
    ASSERT_NE(stage, nullptr);
    manager()->registerStageManager();
    drainRequests();
    manager()->onWelcomePromoClosedWithPlay();
    setRates(kRatesOfOne);
    RandomSource::setScriptedSequence({0, 2});
    qx::NotificationCenter::getInstance()->postNotification(CascadingSymbolsStage::kProcessSpinEndEvent);
    RandomSource::clearScriptedSequence();
    ASSERT_TRUE(manager()->isPiecePending());
    for (int reel = 1; reel <= 5; ++reel) {
        qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_REEL_" + std::to_string(reel) +
                                                                "_SYMBOL_ANIMATION_ENDED");
    }
    EXPECT_EQ(soundsPlayed("puzzle_item_appearance_on_reel"), 0u);
    stage->delayStopSpin();
    qx::NotificationCenter::getInstance()->postNotification("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT");
    EXPECT_TRUE(manager()->isHoldingSpin());
    advanceSeconds(7.6);
    EXPECT_FALSE(manager()->isHoldingSpin());
    EXPECT_EQ(board()->getNumPuzzleItemsCollected(), 1);
    EXPECT_EQ(stage->delayStopSpinCount(), 1);
    stage->continueStopSpin();
}

TEST_F(PuzzleExperienceManagerTest, EverySpinAtRateOneFliesAPieceWhileTheStopIsHeld) {
    PuzzleStage* stage = openPuzzle();
    ASSERT_NE(stage, nullptr);
    setRates(kRatesOfOne);
    for (int piece = 1; piece <= 2; ++piece) {
        SCOPED_TRACE(piece);
        stage->onSpinPressed();
        ASSERT_TRUE(runUntil([] { return manager()->isHoldingSpin(); }));
        EXPECT_EQ(stage->delayStopSpinCount(), 1);
        EXPECT_EQ(stage->getWaitCount(), 1);
        EXPECT_NE(stage->getChildByTag(Manager::kFlyingPieceTag), nullptr);
        EXPECT_FALSE(board()->isTouchEnabled());
        // Still held after 7.4 s; the board has the piece from 5.5 s on, the stop is given back at 7.5 s.
        advanceSeconds(7.4);
        EXPECT_TRUE(manager()->isHoldingSpin());
        EXPECT_EQ(board()->getNumPuzzleItemsCollected(), piece);
        ASSERT_TRUE(runUntilIdle(stage));
        EXPECT_FALSE(manager()->isHoldingSpin());
        EXPECT_EQ(stage->delayStopSpinCount(), 0);
        EXPECT_EQ(stage->getWaitCount(), 0);
        EXPECT_EQ(manager()->getPiece(), nullptr);
        EXPECT_EQ(manager()->getDarkOverlay(), nullptr);
        EXPECT_TRUE(board()->isTouchEnabled());
    }
    EXPECT_EQ(board()->getProgressLabel()->getString(), "2 / 10");
}

TEST_F(PuzzleExperienceManagerTest, ACompleteBoardPaysItsShareOfTheBetsByTheMachinesCurrency) {
    const struct {
        const char* what;
        const char* tag;
        const char* currencyTheme;  // the machine whose bet currency pays
        const char* factor;         // the server's, or none
        double totalBet;
        double coins;
        int64_t blackDiamonds;
        double shownWin;
        const char* label;
    } cases[] = {
        {"40 spins at 250", "ladybug", "ladybug", nullptr, 250.0, 1000.0, 0, 1000.0, "1,000"},
        {"a factor of 0.25 still pays 0.1", "texas", "texas", "0.25", 250.0, 1000.0, 0, 1000.0, "1,000"},
        {"a factor of 0.05", "japan", "japan", "0.05", 250.0, 500.0, 0, 500.0, "500"},
        {"black diamonds, cut to whole ones", "ladybug", "winner", nullptr, 3.225, 0.0, 12, 12.9, "12"},
        {"a gem machine pays coins", "ladybug", "arcade", nullptr, 250.0, 1000.0, 0, 1000.0, "1,000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qxtest::putWallet(5000.0, 7, 30);
        PuzzleStage* stage = openPuzzle(c.tag);
        ASSERT_NE(stage, nullptr);
        stage->totalBet = c.totalBet;
        g_sCurrentTheme = c.currencyTheme;
        if (c.factor) {
            const std::string fifties = "[50,50,50,50,50,50,50,50,50,50]";
            setRates(R"({"puzzle_vellora_rate_array":)" + fifties + R"(,"puzzle_lady_bug_rate_array":)" + fifties +
                     R"(,"puzzle_texas_drill_rate_array":)" + fifties + R"(,"total_bet_factor_for_completion_prize":)" +
                     c.factor + "}");
        }
        // Another holder keeps the stop, so its release ends nowhere but in the count.
        stage->delayStopSpin();
        // A piece every fourth spin: the tenth on the fortieth.
        collectPieces(9, 4);
        for (int miss = 0; miss < 3; ++miss) spin({1});
        spin({0, 3});
        EXPECT_TRUE(board()->isPuzzleComplete()) << board()->getNumPuzzleItemsCollected();
        EXPECT_EQ(stage->getChildByTag(Manager::kWinPopupTag), nullptr);
        advanceSeconds(2.4);
        qx::Node* popup = stage->getChildByTag(Manager::kWinPopupTag);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(manager()->isHoldingSpin()) << "the spin waits for the collect";
        auto* label = dynamic_cast<qx::LabelBMFont*>(popup->getChildByTag(Manager::kWinPrizeLabelTag));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.label);

        qx::MenuItem* collect = buttonOf(popup, Manager::kCollectButtonTag);
        ASSERT_NE(collect, nullptr);
        advanceSeconds(2.7);
        EXPECT_FALSE(collect->isEnabled()) << "not before 2.8 s";
        advanceSeconds(0.2);
        ASSERT_TRUE(collect->isEnabled());
        const double lastWin = stage->getLastWin();
        tapButton(collect);
        // Paid at the press; a second press pays nothing.
        EXPECT_NEAR(g_rMyBalance, 5000.0 + c.coins, 1e-6);
        EXPECT_EQ(g_rMyBlackDiamonds, 30 + c.blackDiamonds);
        EXPECT_EQ(g_rMyGems, 7);
        manager()->onPuzzleWinScreenClosedWithCollect();
        EXPECT_NE(board(), nullptr);
        EXPECT_EQ(board()->getNumPuzzleItemsCollected(), 0) << "a new puzzle";
        EXPECT_DOUBLE_EQ(manager()->getTotalBetOnPuzzleSoFar(), 0.0);
        advanceSeconds(1.1);
        EXPECT_EQ(stage->getChildByTag(Manager::kWinPopupTag), nullptr);
        EXPECT_NEAR(stage->getLastWin(), lastWin + c.shownWin, 1e-6);
        EXPECT_NEAR(g_rMyBalance, 5000.0 + c.coins, 1e-6);
        EXPECT_EQ(g_rMyBlackDiamonds, 30 + c.blackDiamonds);
        EXPECT_FALSE(manager()->isHoldingSpin());
        EXPECT_EQ(stage->delayStopSpinCount(), 1) << "its own hold given back once, the other one kept";
        EXPECT_EQ(stage->getWaitCount(), 0);
        EXPECT_EQ(manager()->getDarkOverlay(), nullptr);
        stage->continueStopSpin();
        manager()->unregisterStageManager();
    }
}

TEST_F(PuzzleExperienceManagerTest, LeavingAsksOnlyWithPiecesOnTheBoard) {
    enum class Answer { None, Stay, Close, Leave };
    const struct {
        const char* what;
        int pieces;
        Answer answer;
        bool stays;
    } cases[] = {
        {"no piece: no prompt", 0, Answer::None, false},
        {"stay keeps the board", 2, Answer::Stay, true},
        {"close is stay", 1, Answer::Close, true},
        {"leave loses the puzzle", 1, Answer::Leave, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PuzzleStage* stage = openPuzzle();
        ASSERT_NE(stage, nullptr);
        stage->delayStopSpin();
        collectPieces(c.pieces, 1);
        stage->continueStopSpin();
        const double staked = manager()->getTotalBetOnPuzzleSoFar();
        // With a piece on the board the prompt's pictures were decoded on the workers: none as it opens.
        qx::TextureCache* cache = qx::TextureCache::getInstance();
        cache->waitForAsyncLoads();
        advance();
        const uint64_t decodes = cache->decodesInPlace();
        stage->exitTo("stage_select_layer");
        qx::Node* prompt = stage->getChildByTag(Manager::kExitPromptTag);
        if (c.answer == Answer::None) {
            EXPECT_EQ(prompt, nullptr);
            EXPECT_FALSE(stage->isExitDelayed());
            EXPECT_FALSE(manager()->isRegistered());
            EXPECT_EQ(stage->getChildByTag(Manager::kBoardTag), nullptr);
            continue;
        }
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
        EXPECT_EQ(prompt->getZOrder(), Manager::kExitPromptZOrder);
        EXPECT_TRUE(stage->isExitDelayed());
        // A second exit notification meanwhile is ignored.
        manager()->onMachineExitPressed();
        const int tag = c.answer == Answer::Stay    ? Manager::kExitStayButtonTag
                        : c.answer == Answer::Close ? Manager::kExitCloseButtonTag
                                                    : Manager::kExitLeaveButtonTag;
        tapButton(buttonOf(prompt, tag));
        EXPECT_EQ(stage->getChildByTag(Manager::kExitPromptTag), nullptr);
        EXPECT_FALSE(stage->isExitDelayed());
        EXPECT_EQ(manager()->isRegistered(), c.stays);
        EXPECT_FALSE(manager()->isExitPromptShown());
        if (c.stays) {
            EXPECT_EQ(board()->getNumPuzzleItemsCollected(), c.pieces);
            EXPECT_DOUBLE_EQ(manager()->getTotalBetOnPuzzleSoFar(), staked);
            EXPECT_TRUE(stage->areButtonsEnabled());
            manager()->unregisterStageManager();
        } else {
            EXPECT_EQ(stage->getChildByTag(Manager::kBoardTag), nullptr);
            EXPECT_TRUE(stage->isExiting() || logged("User exited machine to stage_select_layer"));
        }
    }
}

TEST_F(PuzzleExperienceManagerTest, TheLevelUpTransitionDetachesWithoutAPrompt) {
    PuzzleStage* stage = openPuzzle();
    ASSERT_NE(stage, nullptr);
    stage->delayStopSpin();
    collectPieces(3, 1);
    stage->continueStopSpin();
    qx::NotificationCenter::getInstance()->postNotification("STAGE_TRANSITION_AFTER_LEVEL_UP");
    EXPECT_FALSE(manager()->isRegistered());
    EXPECT_EQ(manager()->getParent(), nullptr);
    EXPECT_EQ(manager()->getRatesService(), nullptr);
    EXPECT_EQ(stage->getChildByTag(Manager::kExitPromptTag), nullptr);
    // Detached, it no longer answers the machine.
    stage->exitTo("stage_select_layer");
    EXPECT_EQ(stage->getChildByTag(Manager::kExitPromptTag), nullptr);
}

// The last piece owes the board's prize: paid once, by the popup's Collect or, when the app stops before it
// (the board completing or the popup up), at the next launch; the Collect then pays nothing a second time.
TEST_F(PuzzleExperienceManagerTest, TheCompleteBoardsPrizeIsPaidOnceByTheCollectOrTheNextLaunch) {
    const struct {
        const char* what;
        double stopAfter;  // seconds after the last piece; negative: no stop
    } cases[] = {{"collected", -1.0}, {"stopped as the board completes", 0.0}, {"stopped at the popup", 2.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qxtest::putWallet(5000.0, 0, 0);
        PuzzleStage* stage = openPuzzle("ladybug");
        ASSERT_NE(stage, nullptr);
        stage->totalBet = 250.0;
        stage->delayStopSpin();
        collectPieces(10, 4);
        ASSERT_TRUE(board()->isPuzzleComplete());
        EXPECT_DOUBLE_EQ(g_rMyBalance, 5000.0) << "owed, not paid yet";
        EXPECT_EQ(OwedPrizes::owed().size(), 1u);
        if (c.stopAfter >= 0.0) {
            advanceSeconds(c.stopAfter);
            qxtest::relaunchAfterAStop();
            EXPECT_DOUBLE_EQ(g_rMyBalance, 6000.0);
            EXPECT_TRUE(OwedPrizes::owed().empty());
            ASSERT_FALSE(toastsShown().empty());
            EXPECT_EQ(toastsShown().back(), "Your prize from last time: 1,000 coins");
        }
        advanceSeconds(5.4 - std::max(c.stopAfter, 0.0));
        qx::MenuItem* collect = buttonOf(stage->getChildByTag(Manager::kWinPopupTag), Manager::kCollectButtonTag);
        ASSERT_NE(collect, nullptr);
        ASSERT_TRUE(collect->isEnabled());
        tapButton(collect);
        manager()->onPuzzleWinScreenClosedWithCollect();
        advanceSeconds(1.1);
        EXPECT_DOUBLE_EQ(g_rMyBalance, 6000.0) << "paid once";
        EXPECT_TRUE(OwedPrizes::owed().empty());
        qxtest::expectWalletStored();
        EXPECT_FALSE(manager()->isHoldingSpin());
        stage->continueStopSpin();
        manager()->unregisterStageManager();
    }
}

TEST_F(PuzzleExperienceManagerTest, APopupWithoutItsPicturesLeavesNothingWaiting) {
    // Each popup would be the only way on: without it the machine's buttons, the held spin or the held exit
    // would wait for ever.
    const char* const missing[] = {"puzzle_pop_up_on_welcome_btn_play_static", "puzzle_pop_up_win_bg",
                                   "puzzle_pop_up_on_exit_bg"};
    for (const char* art : missing) {
        SCOPED_TRACE(art);
        installPackage();
        std::filesystem::remove(downloadedFolder() + art + "-hd.png");
        qxtest::putWallet(5000.0, 0, 0);
        PuzzleStage* stage = openPuzzle("ladybug", false);
        ASSERT_NE(stage, nullptr);
        if (art == missing[0]) {
            EXPECT_EQ(stage->getChildByTag(Manager::kWelcomePopupTag), nullptr);
            advance();
            EXPECT_TRUE(stage->areButtonsEnabled());
            EXPECT_TRUE(board()->getIsPuzzleBoardShown());
            manager()->unregisterStageManager();
            continue;
        }
        manager()->onWelcomePromoClosedWithPlay();
        stage->delayStopSpin();
        if (art == missing[1]) {
            collectPieces(10, 1);
            advanceSeconds(2.4);
            EXPECT_NEAR(g_rMyBalance, 5000.0 + 250.0, 1e-6) << "ten spins at 250, paid at once";
            EXPECT_FALSE(manager()->isHoldingSpin());
            EXPECT_EQ(stage->delayStopSpinCount(), 1);
            stage->continueStopSpin();
            manager()->unregisterStageManager();
            continue;
        }
        collectPieces(1, 1);
        stage->continueStopSpin();
        stage->exitTo("stage_select_layer");
        EXPECT_EQ(stage->getChildByTag(Manager::kExitPromptTag), nullptr);
        EXPECT_FALSE(stage->isExitDelayed()) << "the player's exit goes on";
        EXPECT_FALSE(manager()->isRegistered());
    }
}
