// The Easter board machine: its own tables (weights, ring, pictures, bunny), the egg to find and its chance,
// the die-or-egg choice of a spin, the egg's spin held until the egg screens call back once, the tenth egg's
// completed-hunt popup, the reset from the gallery, prizes reckoned in double, the bunny's pace and no move
// reports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collections/Collection.h"
#include "collections/Collections.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/OwedPrizes.h"
#include "data/Values.h"
#include "machines/BoardMachineFixture.h"
#include "machines/WildMachineProbe.h"
#include "machines/hosts/EasterEggCollectedScreen.h"
#include "machines/hosts/EasterEggCollectionCompleted.h"
#include "machines/hosts/EasterEggGallery.h"
#include "machines/hosts/GameBoardStage.h"
#include "menus/MenuItem.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/StageFixture.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"

namespace {

using Board = GameBoardWithoutCollectionStage;

// The order is part of the data: winEggs marks a prefix of this list and the tests expect the
// board to look for the first entry not yet marked. The strings are the keys handed to AppSettings
// and compared with getCurrentEgg, so their spelling has to match the machine's own exactly.
const std::vector<std::string> kHunt = {"casino",  "egytian", "jungle", "custom",     "pirates",
                                        "surfing", "alien",   "farm",   "underwater", "rich"};

// Opens the stage's protected members to the tests and replaces its random choice of symbols by a
// scripted one. The fixture runs the real spin; only the step that lays a die or an egg on the
// reels goes through the override below.
class EasterProbe : public boardtest::BoardProbe<GameBoardStage, EasterProbe> {
public:
    using GameBoardStage::clearEggMarks;
    using GameBoardStage::clearReelMarks;
    using GameBoardStage::getTileMultiplier;
    using GameBoardStage::getTilePictureName;
    using GameBoardStage::getWalkFrameCount;
    using GameBoardStage::m_dBet;
    using GameBoardStage::m_nEggChance;
    using GameBoardStage::m_nPawnPosition;
    using GameBoardStage::m_sCurrentEgg;

    // -2: the machine's own draws; -1: neither die nor egg; 0 to 14: the egg on that cell.
    int scriptedEggCell = -2;

    // Left at -2 the stage draws for itself, which the tests of weights and chances need. Any
    // other value skips those draws, so a spin onto a fixed grid gives the same outcome each time.
    void addSymbolsToReels() override {
        if (scriptedEggCell == -2) {
            GameBoardStage::addSymbolsToReels();
            return;
        }
        // The stage's own draws are skipped on this path, so both flags are set here; otherwise
        // the values of the spin before would carry over.
        m_bDieSymbolThisSpin = false;
        m_bEggWon = scriptedEggCell >= 0;
        if (!m_bEggWon) return;
        // The single scripted value answers the cell draw inside addEggToWinningSymbols: 14 puts
        // the egg on cell 14. The sequence is cleared straight after, so later draws of the spin
        // are random again.
        RandomSource::setScriptedSequence({static_cast<uint32_t>(scriptedEggCell)});
        addEggToWinningSymbols();
        RandomSource::clearScriptedSequence();
    }
};

using boardtest::kWinningGrid;

// Marks the first eggs in hunt order, with count at most 10, the length of the list. It adds to
// what is already marked, so a test that needs a smaller number resets the collection first.
void winEggs(size_t count) {
    for (size_t i = 0; i < count; ++i) AppSettings::setWonEggOnTheme(kHunt[i]);
}

// Each test starts with an empty hunt that is not completed and with the machine already visited,
// so neither an earlier test's eggs nor the first-visit info screen gets in its way.
class GameBoardStageTest : public boardtest::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        AppSettings::setDidEnterEasterStage(true);
        AppSettings::resetCollection(GameBoardStage::kHuntCollection);
        AppSettings::setEasterEggHuntingCompleted(false);
    }

    EasterProbe* openEaster() { return openBoardAs<EasterProbe>("easter"); }

    // The cell is set before the spin because addSymbolsToReels reads it while the spin runs. It
    // stays set afterwards, so a later spin on the same board repeats it unless it is changed.
    bool spinOnto(EasterProbe* board, const std::vector<int>& grid, int eggCell) {
        board->scriptedEggCell = eggCell;
        return spinOntoGrid(board, grid);
    }
};

TEST_F(GameBoardStageTest, OnlyTheEasterBoardHasACollectionToFind) {
    EXPECT_TRUE(GameBoardStage::hasCollectionToFind("easter"));
    EXPECT_FALSE(GameBoardStage::hasCollectionToFind("golden_bat"));
}

// Checks the values the Easter board puts in place of the base board's, plus the bunny's
// placement, which depends on the side of the ring it stands on.
TEST_F(GameBoardStageTest, TheEasterTablesOfWeightsRingPicturesAndBunny) {
    int sum = 0;
    for (int weight : GameBoardStage::easterTileProbabilities) sum += weight;
    EXPECT_EQ(sum, 22);
    EXPECT_NE(GameBoardStage::easterTileProbabilities, Board::tileProbabilities) << "a table of its own";

    EasterProbe* board = openEaster();
    ASSERT_NE(board, nullptr);
    // One tile of the ring with its expected place, as multipliers of the cell size, and the view
    // of the bunny there.
    struct Spot {
        int tile;
        float mx, my;
        const char* orientation;
    };
    // The tiles are the ends of the four sides, where a boundary that is off by one would show: 0
    // to 6 look left, 7 to 12 back, 13 to 20 right, 21 to 26 front. Tile 27 shares the row of tile
    // 0 (0.3) and looks left again.
    const Spot spots[] = {{0, 7.1f, 0.3f, "bunny_left"},    {6, 1.f, 0.3f, "bunny_left"},
                          {7, 0.f, 0.6f, "bunny_back"},     {8, -0.1f, 1.6f, "bunny_back"},
                          {12, 0.f, 5.52f, "bunny_back"},   {13, 0.9f, 5.72f, "bunny_right"},
                          {20, 8.1f, 5.72f, "bunny_right"}, {21, 8.9f, 5.52f, "bunny_front"},
                          {26, 8.9f, 0.6f, "bunny_front"},  {27, 8.1f, 0.3f, "bunny_left"}};
    for (const Spot& s : spots) {
        EXPECT_FLOAT_EQ(board->getTileMultiplier(s.tile).x, s.mx) << s.tile;
        EXPECT_FLOAT_EQ(board->getTileMultiplier(s.tile).y, s.my) << s.tile;
        EXPECT_EQ(board->getBunnyOrientationFortTileIndex(s.tile), s.orientation) << s.tile;
    }
    // Indexed by tile code, so it needs an entry for each code below kTileCodeCount; the loop
    // reads it without a bounds check.
    const std::vector<std::string> pictures = {"carrot", "basket", "muffin", "money", "coin", ""};
    for (int code = 0; code < Board::kTileCodeCount; ++code) EXPECT_EQ(board->getTilePictureName(code), pictures[code]);
    EXPECT_EQ(board->getWalkFrameCount("bunny_left"), 19);
    EXPECT_EQ(board->getWalkFrameCount("bunny_front"), 6);

    // The side views stand lower on their tile than the front and back views.
    board->setBoard(std::vector<int>(Board::kTileCount, Board::TILE_EMPTY), 3);
    // Tile 3 lies on the bunny_left side and tile 9, set next, on the bunny_back side, so the two
    // calls cover one view of each kind.
    EXPECT_FLOAT_EQ(board->getPawnSprite()->getAnchorPoint().y, 0.3f);
    board->setBoard(std::vector<int>(Board::kTileCount, Board::TILE_EMPTY), 9);
    EXPECT_FLOAT_EQ(board->getPawnSprite()->getAnchorPoint().y, 0.5f);
}

// The chance belongs to the egg being looked for: it goes from 40 for the first to 50 for the
// second and 100 for the last, and loadCurrentEgg sets both together.
TEST_F(GameBoardStageTest, TheEggToFindIsTheFirstNotFoundWithItsChance) {
    EasterProbe* board = openEaster();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getCurrentEgg(), "casino");
    EXPECT_EQ(board->getEggChance(), 40);
    winEggs(1);
    // The eggs are marked directly in AppSettings, so the board has to be told to choose again.
    board->loadCurrentEgg();
    EXPECT_EQ(board->getCurrentEgg(), "egytian");
    EXPECT_EQ(board->getEggChance(), 50);
    // Marks indices 1 to 8; index 0 is marked already, which leaves only index 9, "rich".
    for (size_t i = 1; i < 9; ++i) AppSettings::setWonEggOnTheme(kHunt[i]);
    board->loadCurrentEgg();
    EXPECT_EQ(board->getCurrentEgg(), "rich");
    EXPECT_EQ(board->getEggChance(), 100);
    AppSettings::setWonEggOnTheme("rich");
    board->loadCurrentEgg();
    EXPECT_EQ(board->getCurrentEgg(), "rich") << "with every egg found the last one stays";
    AppSettings::resetCollection(GameBoardStage::kHuntCollection);
    board->loadCurrentEgg();
    EXPECT_EQ(board->getCurrentEgg(), "casino");
}

// Feeds scripted draws to the machine's own choice and checks how many it used. The count shows
// which draws were skipped, which the flags alone could not tell.
TEST_F(GameBoardStageTest, ASpinBringsADieOrElseAnEggOneInNOrNothing) {
    EasterProbe* board = openEaster();
    ASSERT_NE(board, nullptr);
    // One scripted choice and its outcome. In {25, 40, 7, 30} the 25 is not below 25, so there is
    // no die; 40 wins the egg at a chance of 40; 7 is its cell; 30 is not below 30, so no decoy:
    // four draws. In {24, 0} the die takes its cell and neither an egg nor a decoy is drawn: two
    // draws.
    struct Case {
        const char* name;
        std::vector<uint32_t> draws;
        int huntFound;  // eggs already found
        int chance;     // -1: the machine's own
        bool die;
        bool egg;
        size_t drawn;
    };
    // Draws: r (die when below 25), [die cell | egg draw, egg cell], decoy draw (a decoy below 30).
    const Case cases[] = {
        {"a die, no egg", {24, 0}, 0, -1, true, false, 2},
        {"the egg of casino: 1 in 40", {25, 40, 7, 30}, 0, -1, false, true, 4},
        {"no egg", {25, 39, 30}, 0, -1, false, false, 3},
        {"the hunt is complete: no egg draw", {25, 30}, 10, -1, false, false, 2},
        {"an egg without a chance: none", {25, 30}, 0, 0, false, false, 2},
    };
    // The cases share one board, so the collection is emptied before the case's eggs are marked;
    // the case with ten found would otherwise close the hunt for the one after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::resetCollection(GameBoardStage::kHuntCollection);
        winEggs(static_cast<size_t>(c.huntFound));
        board->loadCurrentEgg();
        // Has to follow loadCurrentEgg, which sets the chance of the egg it picks and would
        // overwrite this one.
        if (c.chance >= 0) board->m_nEggChance = c.chance;
        for (int reel = 0; reel < 5; ++reel) board->buildStrip(reel, "777777777777");
        RandomSource::setScriptedSequence(c.draws);
        board->addEasterSymbolsToReels();
        EXPECT_EQ(RandomSource::scriptedDrawCount(), c.drawn);
        RandomSource::clearScriptedSequence();
        EXPECT_EQ(board->hasDieThisSpin(), c.die);
        EXPECT_EQ(board->isEggWon(), c.egg);
        EXPECT_EQ(board->getReelEgg() != nullptr, c.egg);
        if (c.egg) {
            // Cell 7: row 1 of reel 2, strip position 12 - 2 - 1.
            EXPECT_EQ(board->getEggCell(), 7);
            // Cells count row by row, five to a row: 7 = 1 * 5 + 2. The egg is a child of the
            // symbol's sprite, so the symbol is hidden by its own opacity while the egg on it
            // stays on show.
            qx::Sprite* covered = board->m_pReelSymbols[2][9]->getM_sprite();
            EXPECT_EQ(board->getReelEgg()->getParent(), covered);
            EXPECT_EQ(covered->getOpacity(), 0) << "the egg hides the symbol";
        }
        // Takes the die or egg of this case off the reels, so the next case does not find it still
        // there.
        board->clearReelMarks();
        board->clearEggMarks();
    }
}

// Follows a won egg from the stop of the reels through the big egg, the popup and the gallery to
// the delayed evaluation. The line win must wait for the last screen and then be paid exactly
// once.
TEST_F(GameBoardStageTest, AnEggHoldsTheSpinUntilTheScreensCallBackOnce) {
    EasterProbe* board = openEaster();
    ASSERT_NE(board, nullptr);
    const size_t ends = spinEnds();
    ASSERT_TRUE(spinOnto(board, kWinningGrid, 0));
    advanceSeconds(0.5);
    // Read with the spin already held, so the comparisons below measure only what is paid after
    // the hold.
    const double heldBalance = g_rMyBalance;
    EXPECT_TRUE(board->isSpinHeldForEgg());
    EXPECT_TRUE(AppSettings::getWonEggOnTheme("casino")) << "recorded when the reels stop";
    EXPECT_EQ(board->getLastWin(), 0.0) << "the held spin is not evaluated";
    ASSERT_NE(board->getBigEgg(), nullptr);
    // The big egg has taken the place of the one on the reels.
    EXPECT_EQ(board->getReelEgg(), nullptr);

    // The popup comes up within 4.1 s of the spin's stop (0.5 + 3.6), and the big egg leaves
    // within the next 0.2 s.
    advanceSeconds(3.6);
    EasterEggCollectedScreen* found = board->getEggCollectedScreen();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getZOrder(), GameBoardStage::kEggZOrder);
    EXPECT_EQ(found->getTag(), "casino");
    advanceSeconds(0.2);
    EXPECT_EQ(board->getBigEgg(), nullptr) << "the big egg goes once the popup is up";
    EXPECT_EQ(spinEnds(), ends);
    EXPECT_EQ(g_rMyBalance, heldBalance);

    // With one egg of ten found the popup leads to the gallery; only the tenth egg leads
    // elsewhere.
    found->onClose();
    EasterEggGallery* gallery = board->getEggGallery();
    ASSERT_NE(gallery, nullptr);
    EXPECT_FALSE(gallery->getPlayMachineButton()->isVisible()) << "the player is in a machine";
    // Gallery indices follow the hunt order: 0 is "casino", just found, and 1 is "egytian".
    EXPECT_TRUE(gallery->isEggShownFound(0));
    EXPECT_FALSE(gallery->isEggShownFound(1));
    // The release and the evaluation happen inside this call: the win is checked below without any
    // time passing.
    gallery->onBack();
    EXPECT_FALSE(board->isSpinHeldForEgg());
    EXPECT_GT(board->getLastWin(), 0.0);
    const double paid = g_rMyBalance;
    EXPECT_GT(paid, heldBalance) << "the line win is paid after the screens";
    EXPECT_EQ(board->getCurrentEgg(), "egytian");
    // Payment and end of spin are two moments: the balance has already grown here, while the end
    // is reported only later.
    EXPECT_TRUE(runUntil([&] { return spinEnds() == ends + 1; }, 60 * 10));

    // A second call back finds no held spin: nothing is evaluated or paid again.
    board->eggGalleryRemoved();
    // The ways back into the spin are called directly, in a row; each must notice that the hold is
    // gone. The wait of 2 s leaves room for a late payment to show.
    board->onBackFromGallery();
    board->resumeSpin();
    advanceSeconds(2.0);
    EXPECT_EQ(g_rMyBalance, paid);
    EXPECT_EQ(spinEnds(), ends + 1);
    EXPECT_TRUE(logged("GameBoardStage::eggGalleryRemoved - no spin is held for an egg"));

    // The egg covered a symbol without changing it: the same grid without an egg wins the same.
    const double withEgg = board->getLastWin();
    // -1 also rules out a die, so the egg is the only difference between the two spins being
    // compared.
    ASSERT_TRUE(spinOnto(board, kWinningGrid, -1));
    EXPECT_TRUE(runUntil([&] { return spinEnds() == ends + 2; }, 60 * 10));
    EXPECT_EQ(board->getLastWin(), withEgg);
}

// Covers the other way out of the egg popup: the last egg opens the completed-hunt screen in place
// of the gallery, and the spin stays held until that screen has finished.
TEST_F(GameBoardStageTest, TheTenthEggShowsTheCompletedHuntOnceAndEndsTheDraws) {
    // Marked before the board opens, so the board picks "rich" by itself while opening and no
    // loadCurrentEgg is needed.
    winEggs(9);
    EasterProbe* board = openEaster();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getCurrentEgg(), "rich");
    const size_t ends = spinEnds();
    ASSERT_TRUE(spinOnto(board, kWinningGrid, 14));
    // The sum of the waits in the test above, 0.5 + 3.6 + 0.2, which brings the popup up.
    advanceSeconds(4.3);
    ASSERT_NE(board->getEggCollectedScreen(), nullptr);
    board->getEggCollectedScreen()->onClose();
    EXPECT_EQ(board->getEggGallery(), nullptr);
    EXPECT_TRUE(AppSettings::getEasterEggHuntingCompleted());
    EasterEggCollectionCompleted* completed = nullptr;
    // The completed-hunt screen is looked up among the board's children by its type.
    for (qx::Node* child : board->getChildren()) {
        if (auto* c = dynamic_cast<EasterEggCollectionCompleted*>(child)) completed = c;
    }
    ASSERT_NE(completed, nullptr);
    EXPECT_TRUE(board->isSpinHeldForEgg());
    // Taken just before the press, so the difference is the prize alone; the held line win comes
    // only once the hold ends.
    const double beforePrize = g_rMyBalance;
    completed->onOK();
    EXPECT_EQ(g_rMyBalance, beforePrize + EasterEggCollectionCompleted::prize()) << "paid at the press";
    EXPECT_TRUE(board->isSpinHeldForEgg()) << "the spin waits for the last coin";
    EXPECT_TRUE(runUntil([&] { return !board->isSpinHeldForEgg(); }, 60 * 5));
    EXPECT_TRUE(runUntil([&] { return spinEnds() == ends + 1; }, 60 * 10));
    EXPECT_TRUE(Collections::getCollectionByTag(GameBoardStage::kHuntCollection)->isComplete());

    // No egg once every egg is found.
    for (int reel = 0; reel < 5; ++reel) board->buildStrip(reel, "777777777777");
    // The 25 gives no die. With the hunt complete no egg is drawn, so 30 goes to the decoy draw
    // and misses: two draws in all.
    RandomSource::setScriptedSequence({25, 30});
    board->addEasterSymbolsToReels();
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 2u);
    RandomSource::clearScriptedSequence();
    EXPECT_FALSE(board->isEggWon());

    // The gallery's reset starts the hunt again.
    board->showEggGallery();
    ASSERT_NE(board->getEggGallery(), nullptr);
    ASSERT_NE(board->getEggGallery()->getResetButton(), nullptr);
    EXPECT_FALSE(board->getEggGallery()->getResetButton()->isVisible()) << "the start-over stays hidden";
    // Called on the gallery directly, since its button is hidden. It has to empty the collection
    // and clear the completed flag together; a flag left set would contradict an empty hunt.
    board->getEggGallery()->onReset();
    EXPECT_TRUE(Collections::getCollectionByTag(GameBoardStage::kHuntCollection)->isCollectionEmpty());
    EXPECT_FALSE(AppSettings::getEasterEggHuntingCompleted());
    EXPECT_EQ(spinEnds(), ends + 1) << "a reset without a held spin evaluates nothing";
}

// The egg to find, and the screens its win brings (the last egg's: the completed hunt's too), are decoded on the
// workers as the egg is chosen and held: however full the cache, neither the egg on the reels nor its screens
// decode a picture in their frames.
TEST_F(GameBoardStageTest, TheEggAndItsScreensDecodeNothingInTheirFrames) {
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    // None found gives the first egg with only its own popup; nine found gives the last egg, which
    // brings the completed-hunt screen as well.
    for (size_t won : {size_t(0), size_t(9)}) {
        SCOPED_TRACE(won);
        AppSettings::resetCollection(GameBoardStage::kHuntCollection);
        winEggs(won);
        EasterProbe* board = openEaster();
        ASSERT_NE(board, nullptr);
        // The order matters: the workers finish, a frame passes, then whatever is unused leaves
        // the cache. Pictures found after that are really being held for the egg, not just left
        // over from loading.
        cache->waitForAsyncLoads();
        advance();
        cache->removeUnusedTextures();
        std::vector<std::string> screens = EasterEggCollectedScreen::pictures(board->getCurrentEgg());
        if (won == 9) {
            const std::vector<std::string> completed = EasterEggCollectionCompleted::pictures();
            screens.insert(screens.end(), completed.begin(), completed.end());
        }
        for (const std::string& picture : screens) EXPECT_NE(cache->loadedImage(picture), nullptr) << picture;
        // The counter runs on across the whole program, so only its growth from here is compared.
        const uint64_t before = cache->decodesInPlace();
        board->scriptedEggCell = 3;
        // The steps of an egg win are called one after another without a spin, so any decode
        // counted below belongs to them.
        board->addSymbolsToReels();
        ASSERT_NE(board->getReelEgg(), nullptr);
        board->startEggWin();
        board->showEggCollectedScreen();
        ASSERT_NE(board->getEggCollectedScreen(), nullptr);
        if (won == 9) ASSERT_NE(EasterEggCollectionCompleted::create(), nullptr);
        EXPECT_EQ(cache->decodesInPlace() - before, 0u) << "the last: " << cache->lastDecodedInPlace();
    }
}

// The tenth egg completes the hunt and owes its prize in that commit: paid once, by the completed hunt's
// Collect or, when the app stops before it (the egg's screens, the completed hunt's screen up), at the next
// launch; the Collect then pays nothing, and the completed hunt shows no second time.
TEST_F(GameBoardStageTest, TheCompletedHuntsPrizeIsPaidOnceByTheCollectOrTheNextLaunch) {
    // The moment at which the app is stopped: not at all, with the egg's popup up, or with the
    // completed-hunt screen up.
    enum class Stop { None, AtTheEggScreen, AtTheHuntScreen };
    const struct {
        const char* what;
        Stop stop;
    } cases[] = {{"collected", Stop::None},
                 {"stopped at the egg's screen", Stop::AtTheEggScreen},
                 {"stopped at the completed hunt", Stop::AtTheHuntScreen}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before has completed the hunt, so the flag and the collection both go back
        // before nine eggs are marked again.
        AppSettings::setEasterEggHuntingCompleted(false);
        AppSettings::resetCollection(GameBoardStage::kHuntCollection);
        winEggs(9);
        EasterProbe* board = openEaster();
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(spinOnto(board, kWinningGrid, 14));
        advanceSeconds(4.3);
        ASSERT_NE(board->getEggCollectedScreen(), nullptr);
        const double prize = EasterEggCollectionCompleted::prize();
        EXPECT_TRUE(AppSettings::getEasterEggHuntingCompleted()) << "completed with the last egg";
        // The prize is already on the owed list while the egg's popup is still open. That record
        // is what lets a later launch pay it if Collect is never pressed.
        EXPECT_DOUBLE_EQ(OwedPrizes::owedCredit(EasterEggCollectionCompleted::kPrizeId).coins, prize);
        const double balance = g_rMyBalance;
        // Acts out a stop and a new launch, which must credit the prize and empty the owed list.
        // The board object lives on, so the test can still press Collect afterwards and see that
        // nothing more is paid.
        auto relaunch = [&] {
            qxtest::relaunchAfterAStop();
            EXPECT_DOUBLE_EQ(g_rMyBalance, balance + prize);
            EXPECT_TRUE(OwedPrizes::owed().empty());
        };
        if (c.stop == Stop::AtTheEggScreen) relaunch();
        board->getEggCollectedScreen()->onClose();
        EasterEggCollectionCompleted* completed = nullptr;
        for (qx::Node* child : board->getChildren()) {
            if (auto* found = dynamic_cast<EasterEggCollectionCompleted*>(child)) completed = found;
        }
        ASSERT_NE(completed, nullptr);
        if (c.stop == Stop::AtTheHuntScreen) relaunch();
        // With no stop this press pays the owed prize; after a relaunch nothing is owed any more.
        // Either way the balance ends at the starting value plus one prize.
        completed->onOK();
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + prize) << "paid once";
        EXPECT_TRUE(OwedPrizes::owed().empty());
        qxtest::expectWalletStored();
        EXPECT_TRUE(runUntil([&] { return !board->isSpinHeldForEgg(); }, 60 * 5));
        board->showEggGallery();
        EXPECT_NE(board->getEggGallery(), nullptr) << "the gallery, not the completed hunt again";
        close();
    }
}

// Checks amounts above and below the limits of the arithmetic, then a plain move with this board's
// timing and without a report.
TEST_F(GameBoardStageTest, PrizesAreReckonedInDoubleAndNoMoveIsReported) {
    EasterProbe* board = openEaster();
    ASSERT_NE(board, nullptr);
    // 2^24 + 1 has no single-precision form: a float would lose the last unit.
    board->m_dBet = 16777217.0;
    const double balance = g_rMyBalance;
    // 16777217 * 80 = 1342177360; rounded to 16777216 first, it would be 1342177280. The goal
    // below adds 5 line bets, 83885085 + 1000 = 83886085.
    EXPECT_EQ(board->onMoneyTileWin(3, 80), 1342177360.0);
    board->onGoalPass();
    EXPECT_EQ(g_rMyBalance, balance + 1342177360.0 + 83886085.0);
    board->m_dBet = 0.1;
    const double before = g_rMyBalance;
    // Five line bets of 0.1 are 0.5, which is raised to the minimum of 1.
    board->onGoalPass();
    EXPECT_EQ(g_rMyBalance, before + 1.0) << "at least 1";

    // Three normal steps of 0.3 s and a pause of 0.1 s each land on the empty tile 5, unreported.
    board->m_dBet = 1.0;
    board->setBoard(std::vector<int>(Board::kTileCount, Board::TILE_EMPTY), 2);
    board->movePawn(3);
    // The position is the destination at once, while the sprite is still walking. At 1.05 s of the
    // 1.2 s it still has actions running; by 1.35 s it has arrived.
    EXPECT_EQ(board->getPawnPositionIndex(), 5);
    advanceSeconds(3 * 0.4 - 0.15);
    EXPECT_FALSE(board->getPawnSprite()->getNumberOfRunningActions() == 0);
    advanceSeconds(0.3);
    EXPECT_FALSE(logged("GAME_BOARD_MOVE"));
    EXPECT_TRUE(board->getWalkAnimationShown().empty()) << "the bunny stands still on its tile";
}

TEST_F(GameBoardStageTest, TheFirstVisitOfTheEasterMachineShowsTheInfoOnce) {
    // Undoes the flag that SetUp has set, so this opening counts as the first visit.
    AppSettings::setDidEnterEasterStage(false);
    EasterProbe* board = openEaster();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->getInfoLayer(), nullptr);
    EXPECT_TRUE(AppSettings::getDidEnterEasterStage());
    board->onInfoPlayNow();
    close();
    board = openEaster();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getInfoLayer(), nullptr);
}

}  // namespace
