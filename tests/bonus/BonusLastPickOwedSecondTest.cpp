// A bonus game's win owed from its last pick: each game opened by a machine and played to the moment its
// score is final (before its collect button, its end animation or its delay) owes the machine's win for
// that score at once. A stop then pays it once at the next launch; without a stop the same prize stays owed
// until the close, whose win popup shows it and whose OK pays it once, nothing left owed.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <new>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "base/Director.h"
#include "bonus/FeaturePackage.h"
#include "bonus/action/GemMinerIntroLayer.h"
#include "bonus/action/GemMinerLayer.h"
#include "bonus/action/TntNuggetsBonus.h"
#include "bonus/action/VelloraBlocksBonus.h"
#include "bonus/action/VelloraBlocksCrane.h"
#include "bonus/arcade/IntroPickSnailLayer.h"
#include "bonus/arcade/KronosFireBonus.h"
#include "bonus/arcade/PiratesCannon.h"
#include "bonus/arcade/PiratesCannonIntroLayer.h"
#include "bonus/arcade/Snail.h"
#include "bonus/arcade/SnailRace.h"
#include "bonus/arcade/SnailRaceRankingsLayer.h"
#include "bonus/arcade/TrickOrTreatTrampoline.h"
#include "bonus/arcade/TrickOrTreatTrampolineIntroLayer.h"
#include "bonus/common/BonusPhysics.h"
#include "bonus/common/BonusWinLayer.h"
#include "bonus/common/HiLoGame.h"
#include "bonus/common/HomeWorldPortalBonus.h"
#include "bonus/common/MatchBonus.h"
#include "bonus/common/MoneyCount.h"
#include "bonus/common/RoyalJackpotBonus.h"
#include "bonus/common/WishingWell.h"
#include "data/OwedPrizes.h"
#include "events/christmas/ChristmasBaseStage.h"
#include "events/christmas/FallingGifts.h"
#include "events/christmas/FallingGiftsIntroLayer.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "side_experiences/PackageHostFixture.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

namespace fs = std::filesystem;

// A machine that opens the game a case makes, at a line bet the case sets.
class LastPickStage : public BaseStage {
public:
    static LastPickStage* create() { return qx::createWith(new (std::nothrow) LastPickStage()); }
    // Called by createBonusGame when the machine starts its bonus, so it has to be set before
    // startBonus. While it is empty the base machine makes its own game for the kind.
    std::function<qx::Node*()> makeGame;
    // Served through getLineBetInCurrentCurrency, so it takes effect only if it is set before the
    // bonus starts. It stays 10 unless openGame is given another bet.
    double lineBet = 10.0;
    double getLineBetInCurrentCurrency() override { return lineBet; }
    qx::Node* createBonusGame(int kind) override { return makeGame ? makeGame() : BaseStage::createBonusGame(kind); }

protected:
    LastPickStage() = default;
};

// One row of the table. play calls open, then toLastPick, then toClose if there is one, and it
// goes through each row twice. Each function must therefore put its packages, pictures and
// scripted draws in place again instead of relying on an earlier run.
struct LastPickCase {
    const char* name;
    // Opens the machine and its game on it; the game, or null.
    std::function<qx::Node*()> open;
    // Plays the game to the moment its score is final: the score it will close with (-1 when it did not get
    // there).
    std::function<double(qx::Node*)> toLastPick;
    // What closes the game after that; null when it closes by itself.
    std::function<void(qx::Node*)> toClose;
};

class BonusLastPickOwedSecondTest : public stagetest::StageFixture {
protected:
    // Runs once, after the whole table and not between rows, which is why play clears the scripted
    // draws itself before each run. The package goes before the base fixture is torn down.
    void TearDown() override {
        RandomSource::clearScriptedSequence();
        package.remove();
        StageFixture::TearDown();
    }

    // The machine with the game of that kind open, made by make (on theme's pictures when given).
    template <typename Game>
    Game* openGame(int kind, std::function<Game*()> make, const char* theme = nullptr, double lineBet = 10.0) {
        LastPickStage* stage = openAs<LastPickStage>("electric");
        // Stored before the game is made because a maker may need it: the crane blocks' maker
        // passes machine to create while startBonus is running.
        machine = stage;
        if (!stage) return nullptr;
        // The theme changes once the machine is open and before startBonus, so the game is created
        // with that theme's pictures while the machine itself was opened as electric.
        if (theme) g_sCurrentTheme = theme;
        stage->lineBet = lineBet;
        stage->setNumberOfBetLines(25);
        // make is captured by value because the stage keeps this function after openGame has
        // returned. The cast gives every game the one return type that makeGame holds.
        stage->makeGame = [make] { return static_cast<qx::Node*>(make()); };
        stage->startBonus(kind);
        // Asks the machine for its game instead of trusting the maker. A missing game, or one of
        // another type, comes back as null and stops the case at play's first check.
        return dynamic_cast<Game*>(stage->getBonusGame(kind));
    }
    // Frames until the condition holds, at most that many seconds of them; whether it held.
    bool framesUntil(const std::function<bool()>& done, double seconds) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more at the end, so one that comes true on the last frame still counts. A limit of
        // 2.0 gives at most 120 frames. The condition is called repeatedly and must change
        // nothing.
        for (int frame = 0; frame < seconds * 60 && !done(); ++frame) advance();
        return done();
    }
    static void copyFolder(const std::string& from, const fs::path& to) {
        fs::create_directories(to);
        // Existing files are overwritten because each row is opened twice, and the second copy
        // lands on a folder that the first has already filled.
        fs::copy(qxtest::sourceDir() + "/data/Images/Big/" + from, to,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // The crane blocks on the machine, from its package, its first draw scripted; null without the package.
    VelloraBlocksBonus* openCraneBlocks() {
        if (!package.install(VelloraBlocksBonus::kFeature, "Bonus_vellora_blocks")) return nullptr;
        return openGame<VelloraBlocksBonus>(13, [this] {
            // Scripted inside the maker, right before create, so that the machine's own opening
            // cannot use up the draw meant for the game. The other makers that script their draws
            // do the same.
            RandomSource::setScriptedSequence({0u});
            return VelloraBlocksBonus::create(machine);
        });
    }
    // The crane blocks' play button, pressed; false without one.
    static bool startCraneBlocks(VelloraBlocksBonus* game) {
        // Each step down to the button may give null: no info screen, no menu under its tag, or a
        // child of another type. All of them end as false, which the cases turn into -1.
        qx::Node* info = game->getInfoScreen();
        auto* menu = info ? dynamic_cast<qx::Menu*>(info->getChildByTag(VelloraBlocksBonus::kInfoMenuTag)) : nullptr;
        auto* play =
            menu ? dynamic_cast<qx::MenuItem*>(menu->getChildByTag(VelloraBlocksBonus::kPlayButtonTag)) : nullptr;
        if (!play) return false;
        play->activate();
        return true;
    }
    // The one prize owed (all 0 when there is not exactly one).
    static OwedPrizes::Prize onlyPrize() {
        const std::vector<OwedPrizes::Prize> owed = OwedPrizes::owed();
        // An empty id is the sign of failure here. Two owed prizes give the same empty answer as
        // none, so a win owed twice fails the same checks as a win not owed at all.
        return owed.size() == 1 ? owed[0] : OwedPrizes::Prize{};
    }

    // One case: the game played to its last pick, then the app stopped there, or the game played on to its
    // close and its win popup's OK.
    void play(const LastPickCase& c, bool stopped) {
        // Draws left over from the run before would otherwise feed the opening of this one.
        RandomSource::clearScriptedSequence();
        qx::Node* game = c.open();
        // This check comes before the one on machine: when a package cannot be installed, openGame
        // is never reached and machine is not set for this run.
        ASSERT_NE(game, nullptr);
        ASSERT_NE(machine, nullptr);
        // Holds a reference so that the game pointer stays valid for toLastPick and toClose even
        // if the machine lets go of the game meanwhile.
        qx::RefPtr<qx::Node> keep(game);
        const double score = c.toLastPick(game);
        // A step that went wrong inside toLastPick arrives here as -1, since those functions
        // return a score and cannot use ASSERT themselves. The failure leaves only this run, and
        // the table goes on with the next one.
        ASSERT_GE(score, 0.0) << "the game did not get to its last pick";
        // A win popup already on screen would mean that the close made the prize, and the checks
        // below would then prove nothing about the last pick.
        ASSERT_EQ(machine->getBonusWinLayer(), nullptr) << "the game has not closed yet";
        const OwedPrizes::Prize prize = onlyPrize();
        ASSERT_FALSE(prize.id.empty()) << "the win is owed at the last pick";
        const double win = prize.credit.coins;
        EXPECT_GT(win, 0.0);
        // The expected amount is worked out by the same machine from the score the case returned,
        // so a prize noted from an earlier, lower score fails here.
        EXPECT_DOUBLE_EQ(win, machine->getBonusWinForScore(score)) << "the machine's win for the closing score";
        // Read after the last pick and before anything is paid. Both endings compare against it,
        // so whatever opening the machine or the game did to the balance does not count.
        const double coins = g_rMyBalance;

        if (stopped) {
            // The popup has not been shown at this point, so the only thing that can bring the
            // coins is the owed prize being paid at the launch.
            qxtest::relaunchAfterAStop();
            EXPECT_DOUBLE_EQ(g_rMyBalance, coins + win);
            EXPECT_TRUE(OwedPrizes::owed().empty());
            // The stopped app's machine and game are gone with it.
            close();
            return;
        }

        // The same prize, the same amount, up to the close; the close takes it over.
        bool kept = true;
        // The id is compared as well as the amount: a prize dropped and replaced by another of the
        // same value would pass on coins alone. No prize, or more than one, gives an empty id,
        // which cannot match because prize.id was checked above.
        auto held = [&] {
            const OwedPrizes::Prize now = onlyPrize();
            return now.id == prize.id && now.credit.coins == win;
        };
        // Only the snail race has such a step, its ranking board's continue button. The other
        // games are left to run until they close.
        if (c.toClose) c.toClose(game);
        // At most 3600 frames, a minute at 60 a second. The prize is checked before every frame,
        // the first check coming right after toClose, so a change that lasts a single frame is
        // still caught. When the time runs out, the popup check below fails.
        for (int frame = 0; frame < 60 * 60 && !machine->getBonusWinLayer(); ++frame) {
            // Once false it stays false, and held is not asked again. The result is reported once
            // after the loop instead of at each frame.
            kept = kept && held();
            advance();
        }
        EXPECT_TRUE(kept) << "the owed prize changed before the close";
        auto* popup = dynamic_cast<BonusWinLayer*>(machine->getBonusWinLayer());
        ASSERT_NE(popup, nullptr);
        // Keeps the popup alive through its first onClose, since the second is called on the same
        // object.
        qx::RefPtr<BonusWinLayer> shown(popup);
        EXPECT_DOUBLE_EQ(popup->getShownWin(), win);
        // With the popup up there must still be exactly one prize, with the same id. A close that
        // added a second one would make onlyPrize answer empty.
        EXPECT_TRUE(held()) << "the close owes the same prize, once";
        EXPECT_DOUBLE_EQ(g_rMyBalance, coins) << "nothing paid before the OK";
        popup->onClose();
        // The second press stands for a double tap on OK. The balance below must have grown by the
        // win once, not twice.
        popup->onClose();
        EXPECT_DOUBLE_EQ(g_rMyBalance, coins + win);
        EXPECT_TRUE(OwedPrizes::owed().empty());
        close();
    }

    // The machine of the current run. Each row's open sets it, through openGame or, for the
    // falling gifts, directly; play and some of the cases use it to turn a score into a win.
    BaseStage* machine = nullptr;
    bonustest::FeaturePackage package;
};

// A trampoline that drops nothing by itself: the case drops its own items.
class QuietTrampoline : public TrickOrTreatTrampoline {
public:
    static QuietTrampoline* create() { return qx::createWith(new (std::nothrow) QuietTrampoline()); }
    // Only the game's own drops stop with this. The clock still runs, and the case depends on that
    // when it waits for the last second and then for the end.
    void update(float) override {}

protected:
    QuietTrampoline() = default;
};

TEST_F(BonusLastPickOwedSecondTest, EachGameOwesItsWinFromItsLastPickAndPaysItOnce) {
    // Each toLastPick must stop between the moment the score is final and the moment the win popup
    // opens. The waits are therefore as short as the step allows or end on a condition. The static
    // casts inside are sound because open has already checked the type of the game it returns.
    const LastPickCase cases[] = {
        {"gem miner: the clock's end",
         [this] {
             return openGame<GemMinerLayer>(4, [] {
                 RandomSource::setScriptedSequence({60u});  // small asteroids only, no saucer
                 return GemMinerLayer::create();
             });
         },
         [this](qx::Node* node) -> double {
             auto* game = static_cast<GemMinerLayer*>(node);
             if (!game->getIntro()) return -1.0;
             game->getIntro()->getGoButton()->activate();
             // With the generator off no further gem is made, so nothing new can be caught while
             // the clock runs down. The game must be seen playing first, because one that never
             // started would meet the end condition at once.
             game->unschedule(schedule_selector(GemMinerLayer::gemGenerator));
             // No catch: the score is raised to the minimum.
             return game->isPlaying() && framesUntil([game] { return !game->isPlaying(); }, 40.0)
                        ? GemMinerLayer::kMinScore
                        : -1.0;
         },
         nullptr},
        {"higher or lower: the fifth guess",
         [this] {
             // The null is cast because a lambda without a stated return type needs the same type
             // from each of its returns.
             if (!package.install(HiLoGame::kFeature, "Hilogame")) return static_cast<HiLoGame*>(nullptr);
             return openGame<HiLoGame>(26, [] { return HiLoGame::create(); });
         },
         [this](qx::Node* node) -> double {
             auto* game = static_cast<HiLoGame*>(node);
             if (game->getDrawnCards().size() < 2) return -1.0;
             game->onInitialCardWasPicked(game->getDrawnCards()[1]);
             advanceSeconds(3.1);
             for (int turn = 1; turn <= HiLoGame::kTurns; ++turn) {
                 // Odd turns press lower and even ones higher. Whether the guesses are right does
                 // not matter, since the case reads whatever win results.
                 qx::MenuItem* button = turn % 2 ? game->getLowerButton() : game->getHigherButton();
                 // A disabled button means the turn before has not settled yet, so the waits in
                 // this loop no longer fit the game.
                 if (!button || !button->isEnabled()) return -1.0;
                 button->activate();
                 // The fifth guess scores 1 s after its press; the end comes 3.5 s after it resolves.
                 advanceSeconds(turn < HiLoGame::kTurns ? 2.6 : 1.1);
             }
             // A win below the minimum is closed at the minimum, so the larger of the two is the
             // score to expect.
             return std::max(game->getWin(), HiLoGame::kMinimumWin);
         },
         nullptr},
        {"home world portal: the jump home",
         [this] {
             if (!package.install(HomeWorldPortalBonus::kFeatureTag, "Home_world_portal"))
                 return static_cast<HomeWorldPortalBonus*>(nullptr);
             return openGame<HomeWorldPortalBonus>(28, [] {
                 RandomSource::setScriptedSequence({0u});  // grid 0 is the home-world portal
                 return HomeWorldPortalBonus::create();
             });
         },
         [this](qx::Node* node) -> double {
             auto* game = static_cast<HomeWorldPortalBonus*>(node);
             if (!game->getPlayButton()) return -1.0;
             game->getPlayButton()->activate();
             game->getPortalAt(0)->activate();
             // isMoving is read right after the press, so a portal that did not react fails
             // instead of passing for a jump already over. The score must then be exactly 750.
             return game->isMoving() && framesUntil([game] { return !game->isMoving(); }, 4.0) &&
                            game->getScore() == 750.0
                        ? 750.0
                        : -1.0;
         },
         nullptr},
        {"Kronos fire: the clock's end",
         [this] {
             sidetest::installPackage(KronosFireBonus::kStageTag);
             // The theme is the stage tag whose package was installed just above, so the game
             // finds its pictures under the current theme.
             return openGame<KronosFireBonus>(
                 23, [] { return KronosFireBonus::create(); }, KronosFireBonus::kStageTag);
         },
         [this](qx::Node* node) -> double {
             auto* game = static_cast<KronosFireBonus*>(node);
             if (!game->getOkButton()) return -1.0;
             game->getOkButton()->activate();
             // No shot: the score is raised to the minimum.
             return framesUntil([game] { return game->isGameOver(); }, 40.0) ? KronosFireBonus::kMinWin : -1.0;
         },
         nullptr},
        {"match bonus: the butterfly's multiplier",
         [this] {
             bonustest::installMachinePackage("flowers");
             return openGame<MatchBonus>(
                 22, [] { return MatchBonus::create(); }, "flowers");
         },
         [this](qx::Node* node) -> double {
             auto* game = static_cast<MatchBonus*>(node);
             if (!game->getStartButton()) return -1.0;
             game->getStartButton()->activate();
             const std::vector<int>& weights = game->getItemWeights();
             // The sum of the weights ahead of ITEM_4 is the first draw that falls to it. If the
             // weights ahead were 5, 3 and 2, draws 0 to 9 would belong to the earlier items and
             // 10 would give ITEM_4. Computing it keeps the case right when the weights change.
             const auto draw =
                 static_cast<uint32_t>(std::accumulate(weights.begin(), weights.begin() + MatchBonus::ITEM_4, 0));
             for (int n = 0; n < 2; ++n) {
                 auto* cell = game->getHiddenItemsMenu()
                                  ? dynamic_cast<qx::MenuItem*>(
                                        game->getHiddenItemsMenu()->getChildByTag(MatchBonus::kHiddenItemTag))
                                  : nullptr;
                 if (!cell) return -1.0;
                 // Set again before each press so that both cells reveal the same item, which
                 // makes the match.
                 RandomSource::setScriptedSequence({draw});
                 cell->activate();
             }
             advanceSeconds(6.2);
             // The three butterflies must be there before the middle one, child 1, is taken. Fewer
             // or more would mean that the wait was wrong or that no match was made.
             if (!game->getButterflyMenu() || game->getButterflyMenu()->getChildren().size() != 3) return -1.0;
             RandomSource::setScriptedSequence({0, 2, 0});  // the middle one is 4X
             auto* butterfly = dynamic_cast<qx::MenuItem*>(game->getButterflyMenu()->getChildren()[1]);
             if (!butterfly) return -1.0;
             butterfly->activate();
             advanceSeconds(2.7);
             // The 4X has been applied by now: 800 is four times 200.
             return game->getScore() == 800.0 ? 800.0 : -1.0;
         },
         nullptr},
        {"money count: the amount taken",
         [this] {
             return openGame<MoneyCount>(9, [] {
                 RandomSource::setScriptedSequence({100u});  // 350
                 return MoneyCount::create();
             });
         },
         [this](qx::Node* node) -> double {
             auto* game = static_cast<MoneyCount*>(node);
             if (!game->getGoItem()) return -1.0;
             game->getGoItem()->activate();
             // One frame passes before the lock is polled. framesUntil tests before its first
             // frame and would otherwise read the state just as the press left it.
             advance();
             if (!framesUntil([game] { return !game->isLocked(); }, 10.0)) return -1.0;
             game->getTakeWinItem()->activate();
             // The lock coming back shows that the take was accepted. 350 is what the scripted
             // draw gives.
             return game->isLocked() ? 350.0 : -1.0;
         },
         nullptr},
        {"pirates' cannon: the clock's end",
         [this] {
             bonustest::installMachinePackage(PiratesCannon::kStage);
             return openGame<PiratesCannon>(19, [] { return PiratesCannon::create(); });
         },
         [this](qx::Node* node) -> double {
             auto* game = static_cast<PiratesCannon*>(node);
             if (!game->getIntroLayer() || !game->getIntroLayer()->getStartButton()) return -1.0;
             game->getIntroLayer()->getStartButton()->activate();
             // Below zero, not at zero, is the end of this clock. The running check comes first so
             // that a start button that did nothing fails at once.
             if (!game->isRunning() || !framesUntil([game] { return game->getHalfSecondsLeft() < 0; }, 35.0))
                 return -1.0;
             // A ship set on fire after the clock: owed at the clock as the score stood, then as it grew.
             const int atClock = game->getScore();
             // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile
             // in a function that returns a double.
             EXPECT_DOUBLE_EQ(onlyPrize().credit.coins, machine->getBonusWinForScore(atClock));
             b2Body* ship = game->createShipBodyWithPosition(
                 {game->getContentSize().width / 2.f, game->getContentSize().height / 2.5f}, {1.f, 0.f}, 1);
             if (!ship) return -1.0;
             game->torchShip(ship);
             // The burning ship adds 10 after the clock. The higher score is returned, so play
             // then requires that the one owed prize has grown with it and that no second prize
             // was added.
             return game->getScore() == atClock + 10 ? game->getScore() : -1.0;
         },
         nullptr},
        {"royal jackpot: the fourth mini",
         [this] {
             if (!package.install(RoyalJackpotBonus::kFeatureTag, "Royal_jackpot_bonus"))
                 return static_cast<RoyalJackpotBonus*>(nullptr);
             // The null theme is passed only to reach the last argument, a line bet of 20000 in
             // place of 10.
             return openGame<RoyalJackpotBonus>(
                 24,
                 [] {
                     RandomSource::setScriptedSequence({0u});  // crown k hides tier k mod 4
                     return RoyalJackpotBonus::create();
                 },
                 nullptr, 20000.0);
         },
         [this](qx::Node* node) -> double {
             auto* game = static_cast<RoyalJackpotBonus*>(node);
             // With tier k mod 4 behind crown k, crowns 0, 4, 8 and 12 all hide tier 0, so the
             // fourth pick completes the set.
             for (int crown : {0, 4, 8, 12}) {
                 if (game->isPickInProgress()) return -1.0;
                 game->onCrownClicked(game->getCrownItems().at(static_cast<size_t>(crown)));
                 // Waits out the reveal and the flight with a tenth of a second to spare, so the
                 // next pick is not made while the last is still in progress.
                 advanceSeconds(RoyalJackpotBonus::kRevealTime + RoyalJackpotBonus::kFlightTime + 0.1);
             }
             return game->isGameOver() && game->getWin() == 5000000.0 ? 5000000.0 : -1.0;
         },
         nullptr},
        {"snail race: the ranking board",
         [this] {
             const fs::path folder = Tools::getAssetsPathByStage("ladybug");
             fs::create_directories(folder);
             for (const auto& entry : fs::directory_iterator(qxtest::sourceDir() + "/data/Images/Big/Stage/Ladybug")) {
                 // Only the files with snail in their name are copied into the theme's folder.
                 if (entry.path().filename().string().find("snail") != std::string::npos)
                     fs::copy_file(entry.path(), folder / entry.path().filename(),
                                   fs::copy_options::overwrite_existing);
             }
             return openGame<SnailRace>(
                 15,
                 [] {
                     std::vector<uint32_t> draws = {10, 20, 30, 40};  // places 4, 3, 2, 1: 311, 421, 531, 641
                     // Pads the four chosen draws with zeros to 4 + 4 + 9 + 4 = 21 numbers, so the
                     // seventeen after the prizes are fixed too.
                     draws.resize(4 + 4 + 9 + 4, 0);
                     RandomSource::setScriptedSequence(draws);
                     return SnailRace::create();
                 },
                 "ladybug");
         },
         [this](qx::Node* node) -> double {
             auto* game = static_cast<SnailRace*>(node);
             qx::Menu* menu = game->getIntro() ? game->getIntro()->getMenu() : nullptr;
             auto* blue = menu ? dynamic_cast<qx::MenuItem*>(menu->getChildByTag(SNAIL_COLOR_BLUE)) : nullptr;
             if (!blue) return -1.0;
             blue->activate();
             // Replaces the opening's script, so that the draws of the race itself are fixed as
             // well.
             RandomSource::setScriptedSequence({0});
             for (int lane = 0; lane < 4; ++lane) game->getMysteryBox(lane)->setVisible(false);
             // Green first, blue second, yellow third: the board comes at the next tick.
             qx::Sprite* line = game->getFinishLine();
             // The offset is how far past the line each snail is put, so the largest is first.
             // With a line at 900 that is 40 wide and snails 74 wide, the crossing point is 900 -
             // 20 - 20 = 860, and lanes 2, 0 and 1 stand at 1016, 916 and 866. Lane 3 is not
             // moved.
             for (const auto& [lane, past] : {std::pair{2, 156.f}, std::pair{0, 56.f}, std::pair{1, 6.f}}) {
                 Snail* snail = game->getSnail(lane);
                 // A crawl still running would go on moving the snail and undo the position set
                 // next.
                 snail->stopActionByTag(Snail::kCrawlActionTag);
                 snail->setPositionX(line->getPositionX() - line->getContentSize().width / 2.f -
                                     snail->getContentSize().width / 3.7f + past);
             }
             // 531 is the prize drawn for second place, where the blue snail was put. Any other
             // order of arrival would give another amount.
             return framesUntil([game] { return game->getRankings() != nullptr; }, 2.0) && game->getPlayerWin() == 531.0
                        ? 531.0
                        : -1.0;
         },
         [](qx::Node* node) { static_cast<SnailRace*>(node)->getRankings()->getContinueButton()->activate(); }},
        {"TNT nuggets: the third blast",
         [this] {
             copyFolder("Feature/Bonus_tnt", Tools::getAssetsPathByFeature(TntNuggetsBonus::kFeature));
             return openGame<TntNuggetsBonus>(10, [] {
                 RandomSource::setScriptedSequence({0u});
                 return TntNuggetsBonus::create();
             });
         },
         [this](qx::Node* node) -> double {
             auto* game = static_cast<TntNuggetsBonus*>(node);
             if (!game->getPlayButton()) return -1.0;
             game->getPlayButton()->activate();
             for (int round = 1; round <= TntNuggetsBonus::kRounds; ++round) {
                 if (!game->isArmed()) return -1.0;
                 // The outer zone: 100 a round.
                 qx::Sprite* bar = game->getPowerBar();
                 // Four tenths of the bar's width left of its position. On a bar 500 wide at 400
                 // the needle stands at 200.
                 game->getNeedle()->setPositionX(bar->getPositionX() - 0.4f * bar->getContentSize().width);
                 game->getFireButton()->activate();
                 // Between rounds the game is ready when it arms again. After the last round the
                 // case watches the total instead, which reaches 300 from three rounds of 100.
                 const bool played = round < TntNuggetsBonus::kRounds
                                         ? framesUntil([game] { return game->isArmed(); }, 30.0)
                                         : framesUntil([game] { return game->getTotalWin() == 300; }, 30.0);
                 if (!played) return -1.0;
             }
             return 300.0;
         },
         nullptr},
        {"trick or treat: the clock's end, then the items still in the air",
         [this] {
             copyFolder("Stage/Haunted", Tools::getAssetsPathByStage(TrickOrTreatTrampoline::kStage));
             return openGame<TrickOrTreatTrampoline>(17, [] {
                 RandomSource::setScriptedSequence({5u});
                 return QuietTrampoline::create();
             });
         },
         [this](qx::Node* node) -> double {
             auto* game = static_cast<TrickOrTreatTrampoline*>(node);
             if (!game->getIntroLayer() || !game->getIntroLayer()->getGoButton()) return -1.0;
             game->getIntroLayer()->getGoButton()->activate();
             game->dropItem(HAUNTED_ITEM_CANDY_1);
             advanceSeconds(2.4);
             // Taken after the first candy has had 2.4 s to land. It is the score that must be
             // owed when the clock ends.
             const int landed = game->getScore();
             // One more that lands after the clock: owed at the end as the score stood, then as it grew.
             if (!framesUntil([game] { return game->getSecondsLeft() <= 1; }, 40.0)) return -1.0;
             // Dropped with at most a second on the clock, so it is still in the air when the game
             // ends. The unchanged score checked below confirms that.
             game->dropItem(HAUNTED_ITEM_CANDY_1);
             if (!framesUntil([game] { return game->isGameOver(); }, 2.0)) return -1.0;
             EXPECT_EQ(game->getScore(), landed);
             EXPECT_DOUBLE_EQ(onlyPrize().credit.coins, machine->getBonusWinForScore(landed));
             // An empty item list means that nothing can score any more. The score must also have
             // risen, or the late candy would have proved nothing.
             return framesUntil([game] { return game->getItems().empty(); }, 3.0) && game->getScore() > landed
                        ? game->getScore()
                        : -1.0;
         },
         nullptr},
        {"crane blocks: the clock's end", [this] { return openCraneBlocks(); },
         [this](qx::Node* node) -> double {
             auto* game = static_cast<VelloraBlocksBonus*>(node);
             if (!startCraneBlocks(game)) return -1.0;
             // No block is dropped here, so only the clock can end the game. A score below 300
             // would mean that the minimum was not applied.
             return framesUntil([game] { return game->isGameOver(); }, 50.0) && game->getScore() >= 300
                        ? game->getScore()
                        : -1.0;
         },
         nullptr},
        {"crane blocks: the tenth block, its low score raised", [this] { return openCraneBlocks(); },
         [this](qx::Node* node) -> double {
             auto* game = static_cast<VelloraBlocksBonus*>(node);
             if (!startCraneBlocks(game)) return -1.0;
             auto bodyOf = [game](int id) -> b2Body* {
                 // Walks Box2D's linked list of bodies. Those that carry no block are passed over,
                 // and an id not found gives null.
                 for (b2Body* body = game->getPhysics()->getWorld()->GetBodyList(); body; body = body->GetNext()) {
                     const auto* block = BonusPhysics::userDataOf<TowerBlock>(body);
                     if (block && block->id == id) return body;
                 }
                 return nullptr;
             };
             // Blocks 500 wide take 100 each off the score; the tenth ends the game below 300, raised to it.
             for (int landing = 1; landing <= 9 && !game->isGameOver(); ++landing) {
                 // Nine landings at most, which together with block 0 make the ten blocks. The
                 // loop also stops as soon as the game is over, so no block is hung on a finished
                 // game.
                 game->spawnNewBlock();
                 if (!game->getHangingBlock()) return -1.0;
                 game->getHangingBlock()->sprite->setContentSize(qx::Size(500.f, 60.f));
                 game->getCrane()->setPositionX(qx::Director::getInstance()->getWinSize().width / 2.f);
                 if (!game->ccTouchBegan(nullptr, nullptr)) return -1.0;
                 // The landing is reported directly, without waiting for the physics to drop the
                 // block. It hits block 0 each time, whatever was stacked before.
                 game->onBlockHitTower(bodyOf(game->getTopBlock()->id), bodyOf(0));
             }
             // Exactly 300 is required: the penalties took the score below it, so this value can
             // only come from the raise.
             return game->isGameOver() && game->getScore() == 300 ? 300.0 : -1.0;
         },
         nullptr},
        {"wishing well: the chest after the scroll",
         [this] {
             if (!package.install(WishingWell::kFeature, "Wishing_well")) return static_cast<WishingWell*>(nullptr);
             return openGame<WishingWell>(14, [] {
                 // A fixed seed instead of a script: the layout is the same in both runs, and the
                 // case reads from the game where the chest is.
                 RandomSource::seed(5);
                 return WishingWell::create();
             });
         },
         [this](qx::Node* node) -> double {
             auto* game = static_cast<WishingWell*>(node);
             if (!game->getGoButton()) return -1.0;
             game->getGoButton()->activate();
             advanceSeconds(1.0);
             const int hole = game->getChestHole();
             if (hole < 0) return -1.0;
             // Added up before the press, while the hole still holds its items. The case then
             // waits for the game's win to reach this sum.
             const int win = WishingWell::sumItemsOnWell(game->getItemsOfHole(hole)) + WishingWell::kChestPayout;
             if (hole == 0) game->leftWellPressed();
             if (hole == 1) game->centerWellPressed();
             if (hole == 2) game->rightWellPressed();
             return game->isWellChosen() && framesUntil([game, win] { return game->getWin() == win; }, 15.0) ? win
                                                                                                             : -1.0;
         },
         nullptr},
        {"falling gifts: the clock's end",
         [this]() -> qx::Node* {
             bonustest::installMachinePackage("christmas");
             auto* christmas = openAs<ChristmasBaseStage>("christmas");
             // This machine does not go through openGame, so the field is set here. Its bet is
             // left as it is, since play asks the same machine what a score is worth.
             machine = christmas;
             if (!christmas) return nullptr;
             // Taking the choice box away with this choice is what opens the falling gifts, so the
             // layer is fetched only afterwards.
             christmas->removeBonusBoxedLayer(ChristmasBaseStage::kFallingGiftsChoice);
             return christmas->getFallingGiftsLayer();
         },
         [this](qx::Node* node) -> double {
             auto* game = static_cast<FallingGifts*>(node);
             if (!game->getIntro() || !game->getIntro()->getStartButton()) return -1.0;
             game->getIntro()->getStartButton()->activate();
             // A gold gift: 20.
             if (!game->createGiftBodyWithPosition({400.f, 300.f}, 5) || !game->touchAt({400.f, 300.f})) return -1.0;
             // The single gift is the whole score, so exactly 20 is expected once the clock has
             // stopped.
             return framesUntil([game] { return !game->isClockRunning(); }, 35.0) && game->getScore() == 20 ? 20.0
                                                                                                            : -1.0;
         },
         nullptr},
    };

    for (const LastPickCase& c : cases) {
        // Each game is first played through to its popup and then, opened afresh, stopped at its
        // last pick.
        for (bool stopped : {false, true}) {
            // Adds the row's name to the message of any failure inside play, including those in
            // its helpers, and ends with this run.
            SCOPED_TRACE(std::string(c.name) + (stopped ? ", the app stopped at the last pick" : ""));
            play(c, stopped);
        }
    }
}

}  // namespace
