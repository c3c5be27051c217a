// Every bonus game on a machine owes its win from the moment its score is final (its last pick, the end of
// its clock), not only from the machine's win popup after the close: a stop between the two (the animations,
// the delay to the close) pays it at the next launch, once. From then until the close what is owed is, frame
// by frame, the win of the score the game would close with (a prize still flying to the score adds to it);
// the close takes the same prize over, and its popup's OK pays it once, leaving nothing owed.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/Director.h"
#include "bonus/FeaturePackage.h"
#include "bonus/action/Collectable.h"
#include "bonus/action/CutTheRopeLayer.h"
#include "bonus/action/DivingUnderwaterBonus.h"
#include "bonus/action/FlyingSantaBonusLayer.h"
#include "bonus/action/FlyingSantaIntro.h"
#include "bonus/arcade/BubblesCannon.h"
#include "bonus/arcade/CatchTheDwarfBonus.h"
#include "bonus/arcade/ClawCrane.h"
#include "bonus/arcade/ClawCraneBodyData.h"
#include "bonus/arcade/CoinFlow.h"
#include "bonus/arcade/DragonHunt.h"
#include "bonus/arcade/DragonReward.h"
#include "bonus/arcade/EgyptMatchBonusIntro.h"
#include "bonus/arcade/EgyptMatchBonusLayer.h"
#include "bonus/common/BonusBallLayer.h"
#include "bonus/common/BonusPhysics.h"
#include "bonus/common/BonusVaultLayer.h"
#include "bonus/common/BonusWheel.h"
#include "bonus/common/BonusWheelLayer.h"
#include "bonus/common/BonusWinLayer.h"
#include "bonus/common/Bubbles.h"
#include "bonus/common/Diamond.h"
#include "bonus/common/DiamondCutter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/OwedPrizes.h"
#include "events/christmas/ChristmasBaseStage.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "platform/KeyValueStore.h"
#include "stage/BaseStage.h"
#include "stage/StageFixture.h"
#include "tools/RandomSource.h"

namespace {

class BonusLastPickOwedTest : public stagetest::StageFixture {
protected:
    // One game as a machine opens it, and a player that plays it to its end.
    struct Game {
        const char* name;
        // Makes the machine ready (packages, draws) and opens the game on it; null when it cannot.
        std::function<qx::Node*()> open;
        // The player's first step (the intro's go button), then one step every tenth of a second until
        // something is owed.
        std::function<void(qx::Node*)> start;
        std::function<void(qx::Node*)> move;
        // The play is over: no pick, catch or shot can score any more.
        std::function<bool(qx::Node*)> ended;
        // The score the game would close with now.
        std::function<double(qx::Node*)> closingScore;
    };

    // A plain machine of the theme, the game of that kind opened on it as the chest screen would.
    qx::Node* onMachine(const std::string& theme, int kind) {
        stage = openAs<BaseStage>(theme);
        if (!stage) return nullptr;
        stage->startBonus(kind);
        return stage->getBonusGame(kind);
    }
    static qx::Vec2 worldOf(qx::Node* node) {
        return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    }
    static std::vector<Game> games(BonusLastPickOwedTest& test);
    // Opens the game on its machine and plays it to its last pick; then either the app stops and launches
    // again, or the game plays on to its close and the win popup's OK.
    void play(const Game& game, bool stopped);

    BaseStage* stage = nullptr;
    bonustest::FeaturePackage package;
};

template <typename T>
T* as(qx::Node* node) {
    return dynamic_cast<T*>(node);
}

std::vector<BonusLastPickOwedTest::Game> BonusLastPickOwedTest::games(BonusLastPickOwedTest& t) {
    const auto nothing = [](qx::Node*) {};
    return {
        {"the wheel: its third wheel at rest", [&t] { return t.onMachine("casino", 1); },
         [](qx::Node* game) { as<BonusWheelLayer>(game)->spin(nullptr); },
         [](qx::Node* game) { as<BonusWheelLayer>(game)->stop(nullptr); },
         [](qx::Node* game) { return as<BonusWheelLayer>(game)->getWheel(3)->isAtRest(); },
         [](qx::Node* game) { return static_cast<double>(as<BonusWheelLayer>(game)->getScore()); }},
        {"the ball drop: its last ball in a box",
         [&t] {
             if (!t.package.install(BonusBallLayer::kFeature, "Mega_ball")) return static_cast<qx::Node*>(nullptr);
             return t.onMachine("casino", 2);
         },
         nothing,
         [&t](qx::Node* node) {
             auto* game = as<BonusBallLayer>(node);
             if (!game->getCanFire() || game->getBallsLeft() == 0) return;
             t.tap(qx::Vec2(qx::Director::getInstance()->getWinSize().width / 2, 300.f));
             // The ball at rest in the pink box (120): the next frame lands it.
             const float column = qx::Director::getInstance()->getWinSize().width / BonusBallLayer::kBoxCount;
             const qx::Vec2 inBox((static_cast<float>(game->getColumnOfSlot(1)) + 0.5f) * column, 60.f);
             if (!game->getBall()) return;
             game->getBall()->SetTransform(BonusPhysics::toMetres(inBox), 0.f);
             game->getBall()->SetLinearVelocity(b2Vec2(0.f, 0.f));
         },
         [](qx::Node* game) { return as<BonusBallLayer>(game)->isGameOver(); },
         [](qx::Node* game) { return static_cast<double>(as<BonusBallLayer>(game)->getScore()); }},
        {"the vault: the clock's 61st tick", [&t] { return t.onMachine("casino", 3); },
         [](qx::Node* game) { as<BonusVaultLayer>(game)->onStart(nullptr); },
         [](qx::Node* node) {
             // A coin bag falling on the box from 3 m (it bounces off and so leaves it), until one is caught.
             auto* game = as<BonusVaultLayer>(node);
             if (game->getBoxValue() > 0 || game->getTimeLeft() < 10) return;
             const qx::Vec2 top = game->getBoxBottom()->getPosition();
             game->createCoinBodyWithPosition(qx::Vec2(top.x, top.y + 38.4f + 96.f), 4);
         },
         [](qx::Node* game) { return as<BonusVaultLayer>(game)->getTimeLeft() < 0; },
         [](qx::Node* game) { return static_cast<double>(as<BonusVaultLayer>(game)->getBoxValue()); }},
        {"the bubbles: the clock's end, raised to 200", [&t] { return t.onMachine("casino", 0); },
         [](qx::Node* game) { as<Bubbles>(game)->removeIntro(); }, nothing,
         [](qx::Node* game) { return as<Bubbles>(game)->getTimeLeft() < 0; },
         [](qx::Node* game) {
             return static_cast<double>(std::max(as<Bubbles>(game)->getScore(), Bubbles::kMinScore));
         }},
        {"the bubbles cannon: the clock's end, topped up to 300",
         [&t] {
             if (!t.package.install(BubblesCannon::kFeature, "Bubbles_cannon_bonus"))
                 return static_cast<qx::Node*>(nullptr);
             return t.onMachine("casino", 25);
         },
         [](qx::Node* game) { as<BubblesCannon>(game)->onInfoClosed(nullptr); }, nothing,
         [](qx::Node* game) { return as<BubblesCannon>(game)->isGameOver(); },
         [](qx::Node* game) { return static_cast<double>(as<BubblesCannon>(game)->getClosingScore()); }},
        {"catch the dwarf: the clock's end, raised to 300",
         [&t] {
             if (!t.package.install(CatchTheDwarfBonus::kFeature, "Bonus_catch_the_dwarf"))
                 return static_cast<qx::Node*>(nullptr);
             return t.onMachine("casino", 12);
         },
         [](qx::Node* game) { as<CatchTheDwarfBonus>(game)->startGame(nullptr); }, nothing,
         [](qx::Node* game) { return as<CatchTheDwarfBonus>(game)->isGameOver(); },
         [](qx::Node* game) { return static_cast<double>(as<CatchTheDwarfBonus>(game)->getScore()); }},
        {"the claw crane: the clock's end",
         [&t] {
             bonustest::installMachinePackage("candy");
             return t.onMachine("candy", 21);
         },
         [](qx::Node* game) { as<ClawCrane>(game)->onStart(nullptr); },
         [](qx::Node* node) {
             // A plain cake carried up, once.
             auto* game = as<ClawCrane>(node);
             if (game->getScore() > 0 || !game->isRunning()) return;
             for (b2Body* body = game->getPhysics()->getWorld()->GetBodyList(); body; body = body->GetNext()) {
                 ClawCraneBodyData* data = ClawCrane::dataOf(body);
                 if (!data || data->category != ClawCraneBodyData::kCupcake || data->points <= 0 ||
                     data->kind == ClawCraneBodyData::kVacuumGlassKind || data->state != ClawCraneBodyData::kFree)
                     continue;
                 game->pickUpCupcake(body);
                 return;
             }
         },
         [](qx::Node* game) { return as<ClawCrane>(game)->getHalfSecondsLeft() < 0; },
         [](qx::Node* game) { return static_cast<double>(as<ClawCrane>(game)->getScore()); }},
        {"the coin flow: the stream's end, growing while it drains",
         [&t] {
             // Plain draws: no bell, multiplier 1; the stream falls straight into the glasses passing under it.
             RandomSource::setScriptedSequence({50u});
             return t.onMachine("casino", 7);
         },
         [](qx::Node* game) { as<CoinFlow>(game)->onStart(nullptr); }, nothing,
         [](qx::Node* game) { return as<CoinFlow>(game)->getHalfSecondsLeft() < 0; },
         [](qx::Node* game) { return static_cast<double>(as<CoinFlow>(game)->getScore()); }},
        {"cut the rope: the prize the fallen chest shows", [&t] { return t.onMachine("casino", 6); }, nothing,
         [&t](qx::Node* node) {
             auto* game = as<CutTheRopeLayer>(node);
             if (game->isCut()) return;
             const qx::Rect area = CutTheRopeLayer::ropeArea(game->getChest(2));
             const qx::Vec2 on = game->convertToWorldSpace(qx::Vec2(area.getMidX(), area.getMidY()));
             t.touchBegan(qx::Vec2(on.x - 60.f, on.y));
             t.touchMoved(qx::Vec2(on.x - 30.f, on.y));
             t.touchMoved(on);
             t.touchEnded(qx::Vec2(on.x + 30.f, on.y));
         },
         [](qx::Node* game) { return as<CutTheRopeLayer>(game)->getPrize() > 0; },
         [](qx::Node* game) { return static_cast<double>(as<CutTheRopeLayer>(game)->getPrize()); }},
        {"the diamond cutter: the clock's end",
         [&t] {
             bonustest::installMachinePackage(DiamondCutter::kStageTag);
             return t.onMachine("casino", 8);
         },
         [](qx::Node* game) { as<DiamondCutter>(game)->onGoButtonPressed(nullptr); },
         [](qx::Node* node) {
             // A swipe over the first diamond in the air, until one scores.
             auto* game = as<DiamondCutter>(node);
             if (game->getScore() > 0 || game->getLiveDiamonds().empty()) return;
             game->checkForCollision(worldOf(game->getLiveDiamonds().front()));
         },
         [](qx::Node* game) {
             return !as<DiamondCutter>(game)->isPlaying() && as<DiamondCutter>(game)->getTimeLeft() < 0;
         },
         [](qx::Node* game) { return static_cast<double>(as<DiamondCutter>(game)->getScore()); }},
        {"diving underwater: the clock's end, topped up to 300",
         [&t] {
             if (!t.package.install(DivingUnderwaterBonus::kFeature, "Diving_underwater"))
                 return static_cast<qx::Node*>(nullptr);
             return t.onMachine("casino", 27);
         },
         [](qx::Node* game) { as<DivingUnderwaterBonus>(game)->startGame(nullptr); }, nothing,
         [](qx::Node* game) { return as<DivingUnderwaterBonus>(game)->isGameOver(); },
         [](qx::Node* game) {
             return static_cast<double>(
                 std::max(as<DivingUnderwaterBonus>(game)->getScore(), DivingUnderwaterBonus::kFloorScore));
         }},
        {"the dragon hunt: the clock's end",
         [&t] {
             bonustest::installMachinePackage("dragon");
             return t.onMachine("dragon", 20);
         },
         [](qx::Node* game) { as<DragonHunt>(game)->onInstructionsLayerClosed(); },
         [](qx::Node* node) {
             // A treasure of 5 reaching the board; in the last second, gold coins that reach it after the clock's
             // end (their flight takes 1.5 s).
             auto* game = as<DragonHunt>(node);
             if (game->getState() != DragonHunt::STATE_PLAYING) return;
             if (game->getScore() == 0) {
                 game->addScore(nullptr, 5);
             } else if (game->getTimeLeft() == 1 && game->getScore() == 5) {
                 game->dropItem(DRAGON_REWARD_GOLD_COIN, qx::Vec2(500.f, 400.f));
             }
         },
         [](qx::Node* game) { return as<DragonHunt>(game)->getState() == DragonHunt::STATE_OVER; },
         [](qx::Node* game) { return static_cast<double>(as<DragonHunt>(game)->getScore()); }},
        {"the Egyptian match: the pick that fills a row",
         [&t] {
             bonustest::installMachinePackage("egytian");
             return t.onMachine("egytian", 18);
         },
         [&t](qx::Node* game) {
             for (qx::Node* child : game->getChildren()) {
                 auto* intro = dynamic_cast<EgyptMatchBonusIntro*>(child);
                 if (intro && intro->getOkButton()) t.tap(worldOf(intro->getOkButton()));
             }
         },
         [&t](qx::Node* node) {
             auto* game = as<EgyptMatchBonusLayer>(node);
             if (game->getState() != EgyptMatchBonusLayer::State::Waiting) return;
             if (qx::Node* scroll = game->getGrid()->getChildByTag(EgyptMatchBonusLayer::kScrollTag))
                 t.tap(worldOf(scroll));
         },
         [](qx::Node* game) {
             return as<EgyptMatchBonusLayer>(game)->getState() == EgyptMatchBonusLayer::State::Ended;
         },
         [](qx::Node* game) { return static_cast<double>(as<EgyptMatchBonusLayer>(game)->getTotal()); }},
        {"the flying Santa: the clock's end",
         [&t]() -> qx::Node* {
             g_sCurrentTheme = "christmas";
             bonustest::installMachinePackage("christmas");
             auto* machine = t.openAs<ChristmasBaseStage>("christmas");
             t.stage = machine;
             if (!machine) return nullptr;
             machine->removeBonusBoxedLayer(ChristmasBaseStage::kFlyingSantaChoice);
             return machine->getFlyingSantaLayer();
         },
         [](qx::Node* game) { as<FlyingSantaBonusLayer>(game)->getIntro()->getStartButton()->activate(); },
         [](qx::Node* node) {
             // The first item in the air caught, until something scores.
             auto* game = as<FlyingSantaBonusLayer>(node);
             qx::Array* items = game->getCollectables();
             if (game->getScore() > 0 || !game->isPlaying() || items->count() == 0) return;
             game->pickupCollectable(static_cast<Collectable*>(items->objectAtIndex(0)));
         },
         [](qx::Node* game) { return as<FlyingSantaBonusLayer>(game)->isEnded(); },
         [](qx::Node* game) { return static_cast<double>(as<FlyingSantaBonusLayer>(game)->getScore()); }},
    };
}

double owedCoins() {
    const std::vector<OwedPrizes::Prize> owed = OwedPrizes::owed();
    return owed.size() == 1 ? owed.front().credit.coins : -1.0;
}

void BonusLastPickOwedTest::play(const Game& game, bool stopped) {
    RandomSource::clearScriptedSequence();
    qx::Node* node = game.open();
    ASSERT_NE(node, nullptr);
    ASSERT_NE(stage, nullptr);
    runFrames(2);
    game.start(node);
    const double coins = g_rMyBalance;

    // To the last pick: nothing is owed while the game plays.
    for (int step = 0; step < 1500 && OwedPrizes::owed().empty(); ++step) {
        game.move(node);
        advanceSeconds(0.1);
    }
    ASSERT_EQ(OwedPrizes::owed().size(), 1u) << "owed at the last pick";
    ASSERT_EQ(stage->getBonusWinLayer(), nullptr) << "before the close";
    EXPECT_TRUE(game.ended(node)) << "not before the play is over";
    const double owed = owedCoins();
    EXPECT_GT(owed, 0.0);
    EXPECT_DOUBLE_EQ(owed, stage->getBonusWinForScore(game.closingScore(node)));
    EXPECT_DOUBLE_EQ(g_rMyBalance, coins) << "nothing is paid before the win popup's OK";

    if (stopped) {
        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(g_rMyBalance, coins + owed);
        EXPECT_TRUE(OwedPrizes::owed().empty());
        qxtest::expectWalletStored();
        return;
    }

    // To the close: what is owed follows the score the game would close with, frame by frame.
    int framesOff = 0;
    for (int frame = 0; frame < 60 * 20 && !stage->getBonusWinLayer(); ++frame) {
        if (owedCoins() != stage->getBonusWinForScore(game.closingScore(node))) ++framesOff;
        advance();
    }
    EXPECT_EQ(framesOff, 0) << "frames where the owed prize was not the win of the closing score";
    auto* popup = dynamic_cast<BonusWinLayer*>(stage->getBonusWinLayer());
    ASSERT_NE(popup, nullptr) << "the game closed";
    const double shown = popup->getShownWin();
    EXPECT_DOUBLE_EQ(owedCoins(), shown) << "the close takes the same prize over";
    EXPECT_GE(shown, owed);
    EXPECT_DOUBLE_EQ(g_rMyBalance, coins);
    // A second OK (the popup held on to) pays nothing more.
    qx::RefPtr<BonusWinLayer> held(popup);
    popup->onClose();
    popup->onClose();
    EXPECT_DOUBLE_EQ(g_rMyBalance, coins + shown);
    EXPECT_TRUE(OwedPrizes::owed().empty());
    qxtest::expectWalletStored();
    advanceSeconds(0.2);
}

TEST_F(BonusLastPickOwedTest, TheWinIsOwedFromTheLastPickAndPaidOnce) {
    for (const Game& game : games(*this)) {
        for (bool stopped : {true, false}) {
            SCOPED_TRACE(std::string(game.name) + (stopped ? ", the app stopped before the close" : ""));
            play(game, stopped);
            // The game goes with its machine (a stopped app's with the app); a case that failed leaves nothing
            // owed to the next.
            close();
            stage = nullptr;
            for (const OwedPrizes::Prize& prize : OwedPrizes::owed()) OwedPrizes::withdraw(prize.id);
            qx::KeyValueStore::getInstance()->flush();
        }
    }
}

}  // namespace
