// The Christmas workshop on scripted windows: a gift cycle of 37 spins at the default odds (its stations in
// order, the gift screen after the 37th, 37 coins paid and 37 saved at 100 a spin), the prize floor and the
// saved-wins cap, spins while the gift moves, each station's pace, the state kept across visits, the
// first-visit information screen, the delay beside a flying sack, the server's percent taken every tenth
// spin, and the way in through the Christmas home and back.

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/OwedPrizes.h"
#include "data/String.h"
#include "events/christmas/ChristmasGiftSendLayer.h"
#include "events/christmas/ChristmasHomeLayer.h"
#include "events/christmas/ChristmasWorkShopCascadingStage.h"
#include "events/christmas/ChristmasWorkShopOddsService.h"
#include "machines/ScriptedCascadeProbe.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "nodes/TransitionScene.h"
#include "platform/KeyValueStore.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "store/promotions/PromotionsManager.h"
#include "support/ScreenPictures.h"
#include "tools/StageFactoryTable.h"
#include "tools/Tools.h"

namespace {

using Workshop = ChristmasWorkShopCascadingStage;

class ProbeWorkshop : public cascadetest::ScriptedCascade<ChristmasWorkShopCascadingStage> {
public:
    static ProbeWorkshop* create() { return qx::createWith(new (std::nothrow) ProbeWorkshop()); }

    // The surprises draw from the same source as the windows: kept off unless a case puts a sack up.
    void processFlyingSack() override {}
    void processFlyingDiamond() override {}
    bool isFlyingSackDisplayed() override { return sackShown; }
    bool sackShown = false;
};

constexpr const char* kQuietWindow =
    "12345"
    "67890"
    "34567";
const std::vector<int> kQuietRefill = {9, 8, 7, 6, 9};

class ChristmasWorkShopCascadingStageTest : public stagetest::StageFixture {
protected:
    void SetUp() override {
        stagetest::StageFixture::SetUp();
        AppSettings::setDidEnterChristmas_2014Stage(true);
    }

    // The workshop's stored state, as an earlier visit left it.
    static void storeWorkshop(int stage, int spinsLeft) {
        AppSettings::setChristmasProductionCurrentStage(stage);
        AppSettings::setChristmasProductionNumberOfSpinsNeededForNextStage(spinsLeft);
    }

    // Opened with the lines and line bet whose total bet is `totalBet` (20 lines).
    ProbeWorkshop* openWorkshop(double lineBet = 5.0) {
        ProbeWorkshop* stage = openAs<ProbeWorkshop>(Workshop::kTheme);
        if (!stage) return nullptr;
        qxtest::putWallet(1e12, 0, 0);
        stage->callLineSystem(20);
        stage->setBet(static_cast<float>(lineBet));
        return stage;
    }

    // One spin with a window that wins nothing, stopped at once.
    void spin(ProbeWorkshop* stage) {
        stage->drawn.clear();
        stage->processSpin();
        ASSERT_TRUE(stage->getSpinFlag());
        stage->setWindow(kQuietWindow);
        stage->drawn = kQuietRefill;
        stage->drawIndex = 0;
        stage->immediateStopReels();
    }

    bool untilIdle(ProbeWorkshop* stage) {
        return runUntil([stage] { return stage->isContinueProcess() && stage->isGiftReady(); });
    }

    void spinWhenReady(ProbeWorkshop* stage) {
        ASSERT_TRUE(untilIdle(stage));
        spin(stage);
    }

    // The gift screen's collect, and its close.
    void collect(ProbeWorkshop* stage) {
        ChristmasGiftSendLayer* screen = stage->getGiftScreen();
        ASSERT_NE(screen, nullptr);
        screen->onCollect();
        screen->onCollect();
        ASSERT_TRUE(runUntil([stage] { return stage->getGiftScreen() == nullptr; }));
    }
};

TEST_F(ChristmasWorkShopCascadingStageTest, AGiftTakes37SpinsAndPaysAndSavesItsShare) {
    // The last gift was sent: the next spin brings the new box.
    storeWorkshop(PRODUCTION_STAGE_SEND_BOX, 0);
    ProbeWorkshop* stage = openWorkshop();
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->getTotalBet(), 100.0);
    EXPECT_FALSE(stage->getGiftSprite()->isVisible()) << "no gift between the sled and the new box";
    const int giftsBefore = AppSettings::getNumberOfChristmasGifts();
    std::vector<int> stationSpins;
    for (int n = 1; n <= 37; ++n) {
        SCOPED_TRACE(n);
        const int before = stage->getCurrentStage();
        spinWhenReady(stage);
        if (stage->getCurrentStage() != before) stationSpins.push_back(n);
        if (n < 37) {
            ASSERT_EQ(stage->getGiftScreen(), nullptr);
            ASSERT_FALSE(stage->isGiftCompleted());
        }
    }
    EXPECT_EQ(stationSpins, (std::vector<int>{1, 7, 13, 19, 25, 31, 37}));
    EXPECT_EQ(stage->getCurrentStage(), PRODUCTION_STAGE_SEND_BOX);
    EXPECT_EQ(stage->getCycleTotalBet(), 3700);
    ChristmasGiftSendLayer* screen = stage->getGiftScreen();
    ASSERT_NE(screen, nullptr) << "the gift screen opens as the 37th spin stops";
    EXPECT_EQ(screen->getParent(), stage);
    EXPECT_EQ(screen->getPrize(), 37);
    EXPECT_EQ(AppSettings::getChristmasSavedWins(), 37);
    EXPECT_EQ(AppSettings::getNumberOfChristmasGifts(), giftsBefore + 1);
    const std::string ornament = screen->getOrnament();
    EXPECT_EQ(ornament.rfind("ChristmasHomeOrnament", 0), 0u) << ornament;
    // The spin is held until the gift is collected.
    EXPECT_FALSE(stage->isContinueProcess());
    const double balance = g_rMyBalance;
    const double shownWin = stage->getLastWin();
    collect(stage);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 37.0) << "paid once, though collect was pressed twice";
    EXPECT_DOUBLE_EQ(stage->getLastWin(), shownWin + 37.0);
    EXPECT_TRUE(AppSettings::getDidSendChristmasGiftFromstage());
    EXPECT_EQ(AppSettings::getCollectionItemQuantity(ChristmasWorkShopOddsService::kOrnamentCollection, ornament), 1);
    EXPECT_FALSE(stage->isGiftCompleted());
    EXPECT_EQ(stage->getCycleTotalBet(), 0);
    ASSERT_TRUE(untilIdle(stage));
    // The next cycle starts with a new box.
    spin(stage);
    EXPECT_EQ(stage->getCurrentStage(), PRODUCTION_STAGE_NEW_BOX);
    EXPECT_TRUE(stage->getGiftSprite()->isVisible());
    EXPECT_EQ(stage->getCycleTotalBet(), 100);
}

// One spin from the ribbon arm reaches the sled: the cycle's bets are that spin's.
TEST_F(ChristmasWorkShopCascadingStageTest, ThePrizeHasAFloorAndTheSavedWinsACap) {
    struct Case {
        const char* name;
        double lineBet;       // 20 lines
        int64_t savedBefore;  // -1: nothing stored
        int64_t prize;
        int64_t savedAfter;  // -1: still nothing stored
    };
    const Case cases[] = {
        {"a prize below 10 pays 10", 5.0, -1, 10, 1},
        {"a prize of exactly 10 pays 10", 50.0, -1, 10, 10},
        {"above the floor the share itself", 100000.0, -1, 20000, 20000},
        {"nothing to save stores nothing", 1.0, -1, 10, -1},
        {"the saved wins stop at ten billion", 100000.0, 9999999990LL, 20000, 10000000000LL},
        {"past 2^24 no coin is lost", 5.0, 16777216, 10, 16777217},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qx::KeyValueStore::getInstance()->removeKey("ChristmasWorkshopTotalBetCurrentGiftRound");
        if (c.savedBefore >= 0) AppSettings::setChristmasSavedWins(c.savedBefore);
        storeWorkshop(PRODUCTION_STAGE_RIBBON, 0);
        ProbeWorkshop* stage = openWorkshop(c.lineBet);
        ASSERT_NE(stage, nullptr);
        spin(stage);
        ASSERT_NE(stage->getGiftScreen(), nullptr);
        EXPECT_EQ(stage->getGiftScreen()->getPrize(), c.prize);
        if (c.savedAfter < 0) {
            EXPECT_FALSE(qx::KeyValueStore::getInstance()->keyExists("ChristmasWorkshopTotalBetCurrentGiftRound"));
        } else {
            EXPECT_EQ(AppSettings::getChristmasSavedWins(), c.savedAfter);
        }
        collect(stage);
    }
}

// The gift owes its coins in the commit of the gift's count: paid once, when the popup's coins arrive or,
// when the app stops with the popup up, at the next launch; the coins arriving after the relaunch pay nothing.
TEST_F(ChristmasWorkShopCascadingStageTest, TheGiftsCoinsArePaidOnceByThePopupOrTheNextLaunch) {
    for (bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped at the popup" : "collected");
        storeWorkshop(PRODUCTION_STAGE_RIBBON, 0);
        ProbeWorkshop* stage = openWorkshop(100000.0);
        ASSERT_NE(stage, nullptr);
        const double balance = g_rMyBalance;
        spin(stage);
        ASSERT_NE(stage->getGiftScreen(), nullptr);
        const double prize = static_cast<double>(stage->getGiftScreen()->getPrize());
        const double bet = stage->getTotalBet();
        ASSERT_EQ(OwedPrizes::owed().size(), 1u);
        EXPECT_DOUBLE_EQ(OwedPrizes::owed().front().credit.coins, prize);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance - bet) << "owed, not paid yet";
        if (stopped) {
            qxtest::relaunchAfterAStop();
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance - bet + prize);
            EXPECT_TRUE(OwedPrizes::owed().empty());
        }
        collect(stage);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance - bet + prize) << "paid once";
        EXPECT_TRUE(OwedPrizes::owed().empty());
        qxtest::expectWalletStored();
    }
}

TEST_F(ChristmasWorkShopCascadingStageTest, ASpinWhileTheGiftMovesCountsItsBetOnly) {
    storeWorkshop(PRODUCTION_STAGE_NEW_BOX, 5);
    ProbeWorkshop* stage = openWorkshop();
    ASSERT_NE(stage, nullptr);
    const qx::Vec2 start = stage->getGiftSprite()->getPosition();
    EXPECT_EQ(start, stage->getGiftStartingPosition());
    const float step = stage->getStepPerSpin();
    EXPECT_GT(step, 0.f);
    spin(stage);
    EXPECT_EQ(stage->getSpinsLeftToNextStage(), 4);
    EXPECT_FALSE(stage->isGiftReady());
    ASSERT_TRUE(runUntil([stage] { return stage->isContinueProcess(); }));
    ASSERT_FALSE(stage->isGiftReady()) << "the spin must end while the gift still moves";
    spin(stage);
    EXPECT_EQ(stage->getSpinsLeftToNextStage(), 4);
    EXPECT_EQ(stage->getCycleTotalBet(), 200);
    ASSERT_TRUE(untilIdle(stage));
    EXPECT_FLOAT_EQ(stage->getGiftSprite()->getPositionY(), start.y + step) << "one step, not two";
    // Five counted steps bring the gift to the coin arm, and the sixth spin reaches it.
    for (int n = 0; n < 4; ++n) spinWhenReady(stage);
    ASSERT_TRUE(untilIdle(stage));
    EXPECT_NEAR(stage->getGiftSprite()->getPositionY(), stage->getArm(0)->getPositionY(), 0.01f);
    spin(stage);
    EXPECT_EQ(stage->getCurrentStage(), PRODUCTION_STAGE_FILL_COINS);
    // A spin during the station's animation neither moves the gift nor counts.
    ASSERT_TRUE(runUntil([stage] { return stage->isContinueProcess(); }));
    ASSERT_FALSE(stage->isGiftReady());
    const int left = stage->getSpinsLeftToNextStage();
    spin(stage);
    EXPECT_EQ(stage->getSpinsLeftToNextStage(), left);
    EXPECT_EQ(stage->getCurrentStage(), PRODUCTION_STAGE_FILL_COINS);
}

TEST_F(ChristmasWorkShopCascadingStageTest, ARefusedSpinNeitherCountsNorAddsItsBet) {
    storeWorkshop(PRODUCTION_STAGE_NEW_BOX, 5);
    ProbeWorkshop* stage = openWorkshop();
    ASSERT_NE(stage, nullptr);
    qxtest::putWallet(50.0, 0, 0);
    stage->processSpin();
    ASSERT_FALSE(stage->getSpinFlag());
    EXPECT_EQ(stage->getSpinsLeftToNextStage(), 5);
    EXPECT_EQ(stage->getCycleTotalBet(), 0);
    EXPECT_TRUE(stage->isGiftReady());
    EXPECT_EQ(AppSettings::getChristmasProductionNumberOfSpinsNeededForNextStage(), 5);
}

// How long each station keeps the gift from moving, from the spin that reaches it.
TEST_F(ChristmasWorkShopCascadingStageTest, EachStationTakesItsTime) {
    struct Case {
        int station;
        double seconds;
        const char* picture;  // the gift's picture once the station is done
    };
    const Case cases[] = {
        {PRODUCTION_STAGE_NEW_BOX, 1.7, "opened"},
        {PRODUCTION_STAGE_FILL_COINS, 2.0, "opened_with_coins"},
        {PRODUCTION_STAGE_CLOSE_BOX, 3.0, "closed"},
        {PRODUCTION_STAGE_TELEPORT_DOOR, 2.0, "closed"},
        {PRODUCTION_STAGE_WRAPPING, 3.0, "closed_after_wrapping"},
        {PRODUCTION_STAGE_RIBBON, 2.0, "closed_with_ribbon"},
        {PRODUCTION_STAGE_SEND_BOX, 2.8, "closed_with_ribbon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        storeWorkshop(c.station == 0 ? PRODUCTION_STAGE_SEND_BOX : c.station - 1, 0);
        ProbeWorkshop* stage = openWorkshop();
        ASSERT_NE(stage, nullptr);
        spin(stage);
        ASSERT_EQ(stage->getCurrentStage(), c.station);
        int frames = 0;
        while (!stage->isGiftReady() && frames < 600) {
            advance();
            ++frames;
        }
        EXPECT_NEAR(frames / 60.0, c.seconds, 2.0 / 60.0);
        EXPECT_NE(stage->giftPictureName(stage->getGiftType()).find(c.picture), std::string::npos);
        if (c.station == PRODUCTION_STAGE_TELEPORT_DOOR) {
            EXPECT_FLOAT_EQ(stage->getGiftSprite()->getPositionX(), stage->getTrapDoor(true)->getPositionX());
        }
        if (stage->getGiftScreen()) collect(stage);
    }
}

// The machine's own layout places the reels; the floor stands beside the board, the right side mirroring the
// left, the doors above the belts and the box and the sled below them.
TEST_F(ChristmasWorkShopCascadingStageTest, TheFloorStandsBesideTheReels) {
    ProbeWorkshop* stage = openWorkshop();
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(logged("PositionSetting::defineUserDefaults - StageInfo/christmas_2014_pts.plist"));
    EXPECT_FALSE(logged("christmas_2014_pts.plist is missing"));
    qx::Sprite* left = stage->getLeftBelt();
    qx::Sprite* right = stage->getRightBelt();
    const float window = qx::Director::getInstance()->getWinSize().width;
    const float beltHalf = 0.5f * left->getContentSize().width;
    EXPECT_GE(left->getPositionX() - beltHalf, 0.f);
    EXPECT_LE(right->getPositionX() + beltHalf, window);
    EXPECT_LT(left->getPositionX() + beltHalf, stage->cellCentre(0, 0).x - 75.f) << "left of the first reel";
    EXPECT_GT(right->getPositionX() - beltHalf, stage->cellCentre(4, 0).x + 75.f) << "right of the last reel";
    EXPECT_FLOAT_EQ(right->getRotation(), 180.f);
    EXPECT_FLOAT_EQ(left->getPositionY(), right->getPositionY());
    const float top = left->getPositionY() + 0.5f * left->getContentSize().height;
    const float bottom = left->getPositionY() - 0.5f * left->getContentSize().height;
    EXPECT_GT(stage->getTrapDoor(false)->getPositionY(), top);
    EXPECT_FLOAT_EQ(stage->getTrapDoor(true)->getPositionY(), stage->getTrapDoor(false)->getPositionY());
    EXPECT_LT(stage->getProductionBox()->getPositionY(), bottom);
    EXPECT_LT(stage->getSled()->getPositionY(), bottom);
    EXPECT_FLOAT_EQ(stage->getSled()->getPositionX(), right->getPositionX());
    // Up the left belt past the coin arm, then the closing arm; down the right past wrapping, then ribbon.
    EXPECT_LT(stage->getArm(0)->getPositionY(), stage->getArm(1)->getPositionY());
    EXPECT_GT(stage->getArm(2)->getPositionY(), stage->getArm(3)->getPositionY());
    EXPECT_EQ(stage->getConveyorNode()->getParent(), stage);
}

TEST_F(ChristmasWorkShopCascadingStageTest, TheWorkshopIsKeptAcrossVisitsButNotTheCyclesBets) {
    storeWorkshop(PRODUCTION_STAGE_CLOSE_BOX, 3);
    ProbeWorkshop* stage = openWorkshop();
    ASSERT_NE(stage, nullptr);
    spinWhenReady(stage);
    spinWhenReady(stage);
    ASSERT_TRUE(untilIdle(stage));
    EXPECT_EQ(stage->getCycleTotalBet(), 200);
    const qx::Vec2 position = stage->getGiftSprite()->getPosition();
    const int type = stage->getGiftType();
    close();
    ProbeWorkshop* again = openWorkshop();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getCurrentStage(), PRODUCTION_STAGE_CLOSE_BOX);
    EXPECT_EQ(again->getNextStageField(), PRODUCTION_STAGE_TELEPORT_DOOR);
    EXPECT_EQ(again->getSpinsLeftToNextStage(), 1);
    // Kept as text of six digits.
    EXPECT_NEAR(again->getGiftSprite()->getPositionX(), position.x, 0.01f);
    EXPECT_NEAR(again->getGiftSprite()->getPositionY(), position.y, 0.01f);
    EXPECT_EQ(again->getGiftType(), type);
    EXPECT_EQ(again->getCycleTotalBet(), 0);
    // The last step goes the rest of the way to the trap door.
    EXPECT_NEAR(again->getStepPerSpin(), again->getTrapDoor(false)->getPositionY() - position.y, 0.01f);
}

TEST_F(ChristmasWorkShopCascadingStageTest, StoredStatesOpenWhereTheyLeftOff) {
    struct Case {
        const char* name;
        int stage;
        int spins;  // -1: nothing stored
        int next;
        int spinsLeft;
        bool giftShown;
    };
    const Case cases[] = {
        {"a first visit", -100, -1, PRODUCTION_STAGE_FILL_COINS, 5, true},
        {"between two stations", PRODUCTION_STAGE_WRAPPING, 2, PRODUCTION_STAGE_RIBBON, 2, true},
        {"after the sled", PRODUCTION_STAGE_SEND_BOX, 0, PRODUCTION_STAGE_NEW_BOX, 0, false},
        {"a stage outside the seven travels to the new box", 9, 0, PRODUCTION_STAGE_NEW_BOX, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stage == -100) {
            qx::KeyValueStore::getInstance()->removeKey("ChristmasWorkshopCurrentStage");
            qx::KeyValueStore::getInstance()->removeKey("ChristmasWorkshopSpinsNeededForNextStage");
        } else {
            storeWorkshop(c.stage, c.spins);
        }
        ProbeWorkshop* stage = openWorkshop();
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->getNextStageField(), c.next);
        EXPECT_EQ(stage->getSpinsLeftToNextStage(), c.spinsLeft);
        EXPECT_EQ(stage->getGiftSprite()->isVisible(), c.giftShown);
        if (c.stage == PRODUCTION_STAGE_WRAPPING) {
            EXPECT_FLOAT_EQ(stage->getGiftSprite()->getPositionX(), stage->getTrapDoor(true)->getPositionX());
        }
        if (c.stage == 9) {
            EXPECT_EQ(stage->giftPictureName(0), "box0_opened");
            spin(stage);
            EXPECT_EQ(stage->getCurrentStage(), PRODUCTION_STAGE_NEW_BOX);
        }
    }
}

TEST_F(ChristmasWorkShopCascadingStageTest, TheFirstVisitShowsThePlayButtonAndLaterThePaytable) {
    AppSettings::setDidEnterChristmas_2014Stage(false);
    ProbeWorkshop* stage = openWorkshop();
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(stage->getMachineInfoLayer(), nullptr);
    EXPECT_TRUE(AppSettings::getDidEnterChristmas_2014Stage());
    EXPECT_TRUE(logged("play_machine_button_static")) << "the first visit's button";
    stage->onInfoPlayNow();
    EXPECT_EQ(stage->getMachineInfoLayer(), nullptr);
    close();
    const size_t paytableButtons = logCount("pay_table_button_static");
    ProbeWorkshop* again = openWorkshop();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getMachineInfoLayer(), nullptr);
    ASSERT_TRUE(untilIdle(again));
    again->onInfo();
    advance();  // the frame after its pictures are decoded on the workers
    ASSERT_NE(again->getMachineInfoLayer(), nullptr);
    EXPECT_GT(logCount("pay_table_button_static"), paytableButtons);
    again->removeMachineInfo();
    EXPECT_EQ(again->getMachineInfoLayer(), nullptr);
}

// With the package on the device, the info button's popup opens the frame after its pictures are decoded on the
// workers: none in the frame that shows it.
TEST_F(ChristmasWorkShopCascadingStageTest, TheInfoButtonDecodesNothingInTheFrameOfItsPopup) {
    AppSettings::setDidEnterChristmas_2014Stage(true);
    qxtest::installThemePackage(Workshop::kTheme);
    ProbeWorkshop* stage = openWorkshop();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(untilIdle(stage));
    EXPECT_EQ(decodesInPlaceThroughTheNextFrame([stage] { stage->onInfo(); }), 0u)
        << "the last: " << qx::TextureCache::getInstance()->lastDecodedInPlace();
    ASSERT_NE(stage->getMachineInfoLayer(), nullptr);
    size_t shown = 0;
    EXPECT_EQ(qxtest::undeclaredPictures(stage->getMachineInfoLayer(), ChristmasWorkShopCascadingStage::infoPictures(),
                                         &shown),
              std::vector<std::string>());
    EXPECT_EQ(shown, 5u) << "the picture and both looks of its two buttons";
}

TEST_F(ChristmasWorkShopCascadingStageTest, BesideAFlyingSackTheGiftScreenWaitsThreeSeconds) {
    storeWorkshop(PRODUCTION_STAGE_RIBBON, 0);
    ProbeWorkshop* stage = openWorkshop();
    ASSERT_NE(stage, nullptr);
    stage->sackShown = true;
    spin(stage);
    EXPECT_EQ(stage->getGiftScreen(), nullptr);
    advanceSeconds(2.9);
    EXPECT_EQ(stage->getGiftScreen(), nullptr);
    advanceSeconds(0.2);
    ASSERT_NE(stage->getGiftScreen(), nullptr);
    stage->sackShown = false;
    collect(stage);
}

// Every tenth spin of the app asks for the odds again and takes the percent the service holds by then.
TEST_F(ChristmasWorkShopCascadingStageTest, TheGiftPercentChangesOnlyEveryTenthSpin) {
    storeWorkshop(PRODUCTION_STAGE_NEW_BOX, 30);
    ProbeWorkshop* stage = openWorkshop();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getGiftWinPercent(), 0.01);
    drainRequests();
    qx::NotificationCenter::getInstance()->postNotification(
        ChristmasWorkShopOddsService::kSuccessEvent,
        qx::String::create(R"({"data":{"spinsperstage":[0,5,5,5,5,5,5],"giftwinpercent":0.5}})"));
    ASSERT_EQ(stage->getOddsService()->getGiftPercent(), 0.5);
    g_nSpinCount = 10;
    spinWhenReady(stage);
    EXPECT_EQ(stage->getGiftWinPercent(), 0.01) << "spin 11";
    g_nSpinCount = 19;
    spinWhenReady(stage);
    EXPECT_EQ(stage->getGiftWinPercent(), 0.5) << "spin 20";
}

TEST_F(ChristmasWorkShopCascadingStageTest, TheMachineOpensOnTheChristmasHomeAndLeavesBackToIt) {
    EXPECT_STREQ(StageFactoryTable::screenForTheme(Workshop::kTheme).className, "ChristmasWorkShopCascadingStage");
    g_sCurrentTheme = Workshop::kTheme;
    qx::Scene* home = StageFactoryTable::screenForTheme(Workshop::kTheme).build(Workshop::kTheme);
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(home->getChildrenCount(), 1u);
    auto* layer = dynamic_cast<ChristmasHomeLayer*>(home->getChildren()[0]);
    ASSERT_NE(layer, nullptr);
    qx::Director::getInstance()->replaceScene(home);
    advance();
    // Play enters only a workshop the player may enter.
    AppSettings::setIsStagePermanentlyUnlocked(Workshop::kTheme, true);
    qxtest::installThemePackage(Workshop::kTheme);
    ASSERT_TRUE(Tools::canEnterTheme(Workshop::kTheme));
    g_sCurrentTheme = "casino";
    layer->getPlayButton()->activate();
    layer->getPlayButton()->activate();
    EXPECT_EQ(g_sCurrentTheme, Workshop::kTheme);
    // The home's 0.3 s cover, then the fade into the machine.
    advanceSeconds(0.35);
    auto* fade = dynamic_cast<qx::TransitionFade*>(qx::Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.3f);
    advanceSeconds(0.5);
    qx::Scene* machine = qx::Director::getInstance()->getRunningScene();
    ASSERT_EQ(machine->getChildrenCount(), 1u);
    auto* workshop = dynamic_cast<Workshop*>(machine->getChildren()[0]);
    ASSERT_NE(workshop, nullptr);

    PromotionsManager::getPromotionsManager()->enableDisplay();
    workshop->exitScene();
    EXPECT_EQ(workshop->getGiftSprite(), nullptr);
    workshop->processSpin();
    EXPECT_FALSE(workshop->getSpinFlag()) << "no spin once the player leaves";
    advanceSeconds(0.35);
    EXPECT_FALSE(PromotionsManager::getPromotionsManager()->isDisplayEnabled());
    advanceSeconds(0.5);
    qx::Scene* back = qx::Director::getInstance()->getRunningScene();
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<ChristmasHomeLayer*>(back->getChildren()[0]), nullptr);
    drainRequests();
}

}  // namespace

namespace {

// The gift is drawn anew at each production stage and its screen opens at a spin's end: the workshop has the
// gift's pictures of every stage and the screen's decoded on the workers while it is open.
TEST_F(ChristmasWorkShopCascadingStageTest, TheGiftsPicturesAndItsScreensAreDecodedWhileTheMachineIsOpen) {
    qxtest::installThemePackage(Workshop::kTheme);
    ProbeWorkshop* stage = openWorkshop();
    ASSERT_NE(stage, nullptr);
    stage->preloadSpinEndPictures();
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    textures->waitForAsyncLoads();
    advance();
    std::vector<std::string> pictures = ChristmasGiftSendLayer::pictures();
    for (int step = PRODUCTION_STAGE_NEW_BOX; step <= PRODUCTION_STAGE_SEND_BOX; ++step)
        pictures.push_back(Tools::imageNameByStage(Workshop::giftPictureNameAt(0, step)));
    for (const std::string& picture : pictures) EXPECT_NE(textures->loadedImage(picture), nullptr) << picture;
}

}  // namespace
