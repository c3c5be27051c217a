// The dice-and-pawn board machine: the deal and its weights, the ring's layout, the board file and what is
// done with a stored board that cannot be played, the die on the reels (normal symbols only, the decoy on
// the run-up), the cut of the line wins at the die's reel, the roll with its tumbling faces, the move, each
// tile's effect and report, the goal once per lap, the end of the spin after the move, and the automatic
// rolls of free spins and auto spin, which use no free spin and wait for another feature's hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Values.h"
#include "machines/BoardMachineFixture.h"
#include "machines/WildMachineProbe.h"
#include "machines/hosts/GameBoardWithoutCollectionStage.h"
#include "menus/MenuItem.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/StageFixture.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "stage/WinInfo.h"
#include "support/ScreenPictures.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"

namespace {

using Board = GameBoardWithoutCollectionStage;

// Opens the board's protected members to the tests and lets them choose the die's cell. A test
// that wants the machine's own draws regardless of the script calls Board::addSymbolsToReels by
// its qualified name, which goes past the override.
class BoardProbe : public boardtest::BoardProbe<GameBoardWithoutCollectionStage, BoardProbe> {
public:
    using Board::m_bFreeSpinMode;
    using Board::m_bLevelCompleteDisplayed;
    using Board::m_dBet;
    using Board::m_eBetCurrencyType;
    using Board::m_nFreeSpinsLeft;
    using Board::m_nPawnPosition;
    using Board::m_nWaitCount;
    using Board::m_pSymbolRatesService;
    using Board::m_pWinInfoArray;
    using Board::m_vTiles;

    // -2: the machine's own draw; -1: no die; 0 to 14: the die on that cell.
    int scriptedDieCell = -2;

    // With -1 neither branch runs and the reels stay without a die or a decoy. A cell from 0 to 14
    // is handed to the stage's own placeDieOnCell, so the rest of the spin treats it like a drawn
    // die.
    void addSymbolsToReels() override {
        if (scriptedDieCell == -2) {
            Board::addSymbolsToReels();
        } else if (scriptedDieCell >= 0) {
            placeDieOnCell(scriptedDieCell);
        }
    }
};

using boardtest::kWinningGrid;
// No two alike from the left on any line.
const std::vector<int> kLosingGrid = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4};

// Lets a test move the pawn without a prize or a teleport getting in the way; tests then set just
// the tiles they are about.
std::vector<int> emptyBoard() {
    return std::vector<int>(Board::kTileCount, Board::TILE_EMPTY);
}

// Opens the golden_bat board with its first-visit screen out of the way, and adds helpers for a
// scripted spin and for reading the move reports out of the log.
class GameBoardWithoutCollectionStageTest : public boardtest::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // The info screen of the first visit is shown once; the cases start past it.
        AppSettings::setDidEnterStageForThemeTag("golden_bat", true);
    }

    BoardProbe* openBoard() { return openBoardAs<BoardProbe>("golden_bat"); }

    // The die's cell has to be set before the spin, which reads it while laying the symbols. It
    // stays in force for later spins, so tests that let the machine go on set it back to -1.
    bool spinOnto(BoardProbe* board, const std::vector<int>& grid, int dieCell) {
        board->scriptedDieCell = dieCell;
        return spinOntoGrid(board, grid);
    }

    // The "GAME_BOARD_MOVE" reports logged since the mark.
    std::vector<std::string> moveReports(size_t from) const {
        // The mark is the number of log lines before the action, so reports of earlier moves are
        // left out. A line counts only when it holds both the event's parameter text and the
        // experiencetype key.
        std::vector<std::string> out;
        const std::vector<std::string> lines = logLines();
        for (size_t i = from; i < lines.size(); ++i) {
            if (lines[i].find("AnalyticX::reportQXEvent - parameters:") != std::string::npos &&
                lines[i].find("experiencetype") != std::string::npos) {
                out.push_back(lines[i]);
            }
        }
        return out;
    }

    static bool has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }
};

// Checks the table that turns a draw into a tile code and the geometry that turns a tile index
// into a place on the window and a view of the pawn.
TEST_F(GameBoardWithoutCollectionStageTest, TheTablesOfWeightsLayoutAndOrientation) {
    int sum = 0;
    for (int weight : Board::tileProbabilities) sum += weight;
    EXPECT_EQ(sum, 22);
    EXPECT_EQ(Board::tileProbabilities[Board::TILE_MONEY_3], 1);
    EXPECT_EQ(Board::tileProbabilities[Board::TILE_EMPTY], 10);
    // A draw r below 22 takes the first code whose running weight exceeds it.
    const std::vector<int> expected = {0, 0, 1, 1, 2, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
    // The running sums are 2, 4, 5, 7, 12 and 22. A draw of 4 is the only one to give code 2,
    // since 4 is not below the running sum 4 but is below 5; draws from 12 up give the empty tile.
    for (uint32_t r = 0; r < 22; ++r) {
        RandomSource::setScriptedSequence({r});
        EXPECT_EQ(Board::getRandomTile(), expected[r]) << r;
    }
    // Cleared before the board opens, so that a deal at opening does not take the scripted value.
    RandomSource::clearScriptedSequence();

    BoardProbe* board = openBoard();
    ASSERT_NE(board, nullptr);
    const qx::Size window = qx::Director::getInstance()->getWinSize();
    // The expected positions are worked out here on their own. The cell width is fixed at 0.079 *
    // 1090 = 86.11, while the cell height follows the window; the board's left edge starts from a
    // 960 wide area centred in the window.
    const float cellWidth = 0.079f * 1090.f;
    const float cellHeight = 0.127f * window.height;
    const float left = (window.width - 960.f) * 0.5f + 48.5f;
    struct Spot {
        int tile;
        float mx;
        float my;
        const char* orientation;
    };
    // The end tiles of each side, where the pawn's view changes: 6 to 7 turns from left to back,
    // 20 to 21 from right to front, and 26 to 27 from front to left again.
    for (const Spot& spot : {Spot{0, 6.68f, 0.5f, "pawn_left"}, Spot{6, 1.47f, 0.5f, "pawn_left"},
                             Spot{7, 0.8f, 0.86f, "pawn_back"}, Spot{13, 1.56f, 5.62f, "pawn_right"},
                             Spot{20, 7.56f, 5.62f, "pawn_right"}, Spot{21, 8.17f, 5.42f, "pawn_front"},
                             Spot{26, 8.25f, 0.86f, "pawn_front"}, Spot{27, 7.56f, 0.5f, "pawn_left"}}) {
        SCOPED_TRACE(spot.tile);
        const qx::Vec2 at = board->getBoardPositionByTileIndex(spot.tile);
        // The half cell added to the multiplier gives the middle of the cell. For tile 0 that is
        // 6.68 + 0.5 = 7.18 widths, about 618.27 to the right of the left edge.
        EXPECT_NEAR(at.x, left + cellWidth * (spot.mx + 0.5f), 0.01f);
        EXPECT_NEAR(at.y, 0.085f * window.height + cellHeight * (spot.my + 0.5f), 0.01f);
        EXPECT_EQ(board->getPawnOrientationForTileIndex(spot.tile), spot.orientation);
    }
}

// A deal must never put anything on the start or under the pawn; both stay empty whatever is
// drawn.
TEST_F(GameBoardWithoutCollectionStageTest, ADealKeepsTheStartAndThePawnsTileEmptyAndShowsTheOtherCodes) {
    BoardProbe* board = openBoard();
    ASSERT_NE(board, nullptr);
    // Moves the pawn off the start, so that the two tiles to be left empty are different ones.
    board->m_nPawnPosition = 9;
    // Every drawn tile takes r = 4, a money tile of 80 line bets.
    RandomSource::setScriptedSequence({4});
    board->makeBoard();
    RandomSource::clearScriptedSequence();
    const std::vector<int>& tiles = board->getTiles();
    ASSERT_EQ(tiles.size(), 28u);
    for (int i = 0; i < 28; ++i) {
        EXPECT_EQ(tiles[static_cast<size_t>(i)], i == 0 || i == 9 ? Board::TILE_EMPTY : Board::TILE_MONEY_3) << i;
    }
    // 28 tiles less the start and the pawn's tile; empty tiles have no sprite.
    ASSERT_EQ(board->getBoardSprites()->count(), 26u);
    // Leaves the dealt pictures time to reach their resting scale of 0.7 before it is read.
    advanceSeconds(2.0);
    qx::Sprite* onTile = board->getSpriteOnTile(5);
    ASSERT_NE(onTile, nullptr);
    EXPECT_NEAR(onTile->getScale(), 0.7f, 0.01f);
    EXPECT_EQ(board->getSpriteOnTile(9), nullptr);
    EXPECT_EQ(board->getSpriteOnTile(0), nullptr);
}

// Leaving and opening again must restore the codes, the pawn's index and the sprites from what was
// stored, without a new deal.
TEST_F(GameBoardWithoutCollectionStageTest, TheBoardAndThePawnComeBackAfterLeavingTheMachine) {
    BoardProbe* board = openBoard();
    ASSERT_NE(board, nullptr);
    std::vector<int> codes = emptyBoard();
    codes[3] = Board::TILE_TELEPORT;
    codes[17] = Board::TILE_MONEY;
    codes[25] = 9;  // an unknown code is kept, shown without a picture
    board->setBoard(codes, 11);
    close();
    BoardProbe* again = openBoard();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getTiles(), codes);
    EXPECT_EQ(again->getPawnPositionIndex(), 11);
    // Only tiles 3 and 17 have a picture. Tile 25 keeps its unknown code in the list but adds no
    // sprite, so the list and the sprites differ in number on purpose.
    EXPECT_EQ(again->getBoardSprites()->count(), 2u);
    // The index alone is not enough: the pawn's sprite must stand on tile 11 as well when the
    // board opens.
    const qx::Vec2 tile = again->getBoardPositionByTileIndex(11);
    EXPECT_NEAR(again->getPawnSprite()->getPosition().x, tile.x, 0.01f);
    EXPECT_NEAR(again->getPawnSprite()->getPosition().y, tile.y, 0.01f);
}

// A stored board is taken only with exactly 28 tiles and a pawn from 0 to 27. Anything else is
// dropped whole, pawn included, and logged.
TEST_F(GameBoardWithoutCollectionStageTest, AStoredBoardThatCannotBePlayedIsDealtAnewWithThePawnOnTheStart) {
    // Each case breaks a single rule and keeps the other, so a check that is missing shows up by
    // name.
    struct Case {
        const char* what;
        int pawn;
        std::vector<int> tiles;
    };
    std::vector<int> full(28, 4);
    const Case cases[] = {
        {"27 tiles", 3, std::vector<int>(27, 4)},
        {"29 tiles", 3, std::vector<int>(29, 4)},
        {"the pawn past the last tile", 28, full},
        {"the pawn before the start", -1, full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The stored board is read when a stage opens, so it is written with none open.
        close();
        AppSettings::setGameBoardForStage("golden_bat", c.pawn, c.tiles);
        BoardProbe* board = openBoard();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->getPawnPositionIndex(), 0);
        ASSERT_EQ(board->getTiles().size(), 28u);
        EXPECT_EQ(board->getTiles()[0], Board::TILE_EMPTY);
        EXPECT_TRUE(logged("GameBoardWithoutCollectionStage::init - the stored board of golden_bat"));
    }
}

// Runs the machine's own choice of symbols on strips built by hand. The strip's length decides
// which positions are in view and whether there is a run-up cell for the decoy.
TEST_F(GameBoardWithoutCollectionStageTest, TheDieLiesOnANormalSymbolAndTheDecoyOnTheRunUp) {
    BoardProbe* board = openBoard();
    ASSERT_NE(board, nullptr);
    // Result rows on positions n - 4 (bottom) to n - 2 (top): only the top row of reel 3 is normal.
    for (int reel = 0; reel < 5; ++reel) board->buildStrip(reel, reel == 2 ? "SSSSSS5S" : "WWWWWWWW");
    // 24 < 25: a die; one candidate.
    RandomSource::setScriptedSequence({24, 0});
    // The 24 brings the die and the 0 takes the first candidate. The strip has 8 cells, so
    // positions 4 to 6 are in view; only the 5 at position 6 is normal. That is the top row of the
    // third reel, cell 2.
    board->Board::addSymbolsToReels();
    EXPECT_TRUE(board->hasDieThisSpin());
    EXPECT_EQ(board->getDieCell(), 2);
    qx::Sprite* covered = board->m_pReelSymbols[2][6]->getM_sprite();
    // The strips are rebuilt further down, which may drop this sprite. The extra reference keeps
    // it alive until its opacity has been checked again.
    covered->retain();
    EXPECT_EQ(covered->getOpacity(), 0) << "the die hides the symbol";
    EXPECT_EQ(covered->getChildrenCount(), 1u);

    // No normal symbol in view: no die whatever the draw.
    board->scriptedDieCell = -1;
    board->processSpin();
    ASSERT_TRUE(runUntil([board] { return !board->isReelScheduled(4); }));
    for (int reel = 0; reel < 5; ++reel) board->buildStrip(reel, "WWWWWWWWWWW");
    // A 0 would bring a die if there were a symbol to carry it; with wilds only, the draw alone
    // must not be enough.
    RandomSource::setScriptedSequence({0});
    board->Board::addSymbolsToReels();
    EXPECT_FALSE(board->hasDieThisSpin());
    EXPECT_EQ(covered->getOpacity(), 255) << "the next spin gives the symbol back its picture";
    // Gives back the reference taken above, now that the last check on the sprite is done.
    covered->release();

    // No die (25), a decoy (29 < 30), on reel 2 at 4 + 3 of a strip of 12.
    for (int reel = 0; reel < 5; ++reel) board->buildStrip(reel, "777777777777");
    RandomSource::setScriptedSequence({25, 29, 1, 3});
    board->Board::addSymbolsToReels();
    RandomSource::clearScriptedSequence();
    EXPECT_FALSE(board->hasDieThisSpin());
    ASSERT_NE(board->getDecoySprite(), nullptr);
    // The 1 chose the second reel and the 3 the cell 4 + 3 = 7. On a strip of 12 the rows in view
    // are 8 to 10, so the decoy lies just outside the result.
    EXPECT_EQ(board->getDecoySprite()->getParent(), board->m_pReelSymbols[1][7]->getM_sprite());

    // A strip of 8 cells has no run-up cell: no decoy, nothing drawn past the reel.
    for (int reel = 0; reel < 5; ++reel) board->buildStrip(reel, "77777777");
    RandomSource::setScriptedSequence({25, 29, 1});
    board->Board::addSymbolsToReels();
    // With 8 cells the rows in view begin at position 4, where the run-up would start, so there is
    // nothing to choose from. The draws end after the reel's, at three instead of four.
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 3u);
    RandomSource::clearScriptedSequence();
}

// The board swaps the sprites of the M symbols for its own picture, and the new sprite must end up
// where the old one was.
TEST_F(GameBoardWithoutCollectionStageTest, MysteryBoxesTakeTheBoardsOwnPicture) {
    BoardProbe* board = openBoard();
    ASSERT_NE(board, nullptr);
    board->buildStrip(0, "7M7M7777");
    qx::Sprite* before = board->m_pReelSymbols[0][1]->getM_sprite();
    ASSERT_NE(before, nullptr);
    // The swap takes the old sprite out of the symbol. Without this reference it could be gone
    // before the test compares it with the new one and looks at its parent.
    before->retain();
    qx::Node* parent = before->getParent();
    qx::Sprite* normal = board->m_pReelSymbols[0][0]->getM_sprite();
    board->scaleDownAllMysteryBoxes();
    qx::Sprite* after = board->m_pReelSymbols[0][1]->getM_sprite();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(before->getParent(), nullptr);
    before->release();
    // A symbol's sprite may be without a parent at this point, in which case there is no place to
    // compare.
    if (parent) {
        EXPECT_EQ(after->getParent(), parent) << "in the old picture's place";
    }
    EXPECT_NE(board->m_pReelSymbols[0][3]->getM_sprite(), nullptr);
    EXPECT_EQ(board->m_pReelSymbols[0][0]->getM_sprite(), normal) << "other symbols keep theirs";
}

// A symbol under the die does not count, so a run of equal symbols is cut at the die's reel. What
// is left to the left of it wins only if the pay table pays for that length.
TEST_F(GameBoardWithoutCollectionStageTest, TheDieCutsTheLineWinsThroughItsCellAtItsReel) {
    // One spin: its grid, the die's cell, or -1 for none. The winning run lies on cells 5 to 7, so
    // 5 and 7 hit it, 9 is on the same row behind it and 0 is on another row.
    struct Case {
        const char* what;
        std::vector<int> grid;
        int dieCell;
    };
    const Case cases[] = {
        {"no die", kWinningGrid, -1},
        {"a die off the line", kWinningGrid, 0},
        {"a die on the first reel of the line", kWinningGrid, 5},
        {"a die on the third reel of the line", kWinningGrid, 7},
        {"a die past the run", kWinningGrid, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardProbe* board = openBoard();
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(spinOnto(board, c.grid, c.dieCell));
        EXPECT_EQ(board->isRollPending(), c.dieCell >= 0);
        size_t lineWins = 0;
        int match = 0;
        for (qx::Ref* object : *board->m_pWinInfoArray) {
            auto* win = static_cast<WinInfo*>(object);
            // Keeps only wins of symbol types up to 10, so that other entries in the array do not
            // count as line wins.
            if (win->getSymInfo()->getNType() > 10) continue;
            ++lineWins;
            match = win->getNMatchNum();
        }
        if (c.dieCell == 5) {
            EXPECT_EQ(lineWins, 0u) << "a die on the first reel leaves no match";
        } else if (c.dieCell == 7) {
            // A die on the third reel leaves two equal symbols. The rates service is asked whether
            // two pay at least 1, so the test holds whichever way the table is filled.
            const bool twoPay =
                static_cast<int>(board->m_pSymbolRatesService->returnMatchingValueWithType(3, 3, 3)) >= 1;
            EXPECT_EQ(lineWins, twoPay ? 1u : 0u);
            if (twoPay) {
                EXPECT_EQ(match, 2);
            }
        } else {
            EXPECT_EQ(lineWins, 1u);
            EXPECT_EQ(match, 3);
        }
        if (c.dieCell >= 0) {
            EXPECT_TRUE(board->getRollButton()->isVisible());
            // The qualified call reaches the real spin button. The board's own getSpinButton
            // answers with the roll button while a roll waits, as the check below shows.
            EXPECT_FALSE(board->BaseStage::getSpinButton()->isVisible());
            EXPECT_EQ(board->getSpinButton(), board->getRollButton()) << "the roll button takes the spin's presses";
        }
        close();
    }
}

// Follows one roll by the clock: the press, the tumbling faces, the result, the walk, and only
// then the end of the spin that brought the die.
TEST_F(GameBoardWithoutCollectionStageTest, TheRollTumblesEightFacesAndWalksTheResult) {
    BoardProbe* board = openBoard();
    ASSERT_NE(board, nullptr);
    // All tiles are empty, so the walk from 2 to 7 pays nothing and no teleport makes it longer.
    board->setBoard(emptyBoard(), 2);
    const size_t ends = spinEnds();
    ASSERT_TRUE(spinOnto(board, kLosingGrid, 3));
    advanceSeconds(1.0);
    ASSERT_TRUE(board->isRollPending());
    EXPECT_EQ(spinEnds(), ends) << "the spin stays open while the roll waits";
    EXPECT_TRUE(board->isContinueProcess());

    const double balance = g_rMyBalance;
    // Bag draws 0 to 5 of the first six, then two of a new bag; the result 1 + 4.
    RandomSource::setScriptedSequence({0, 4, 0, 2, 1, 0, 5, 5, 4});
    // The press makes all nine draws at once: eight tumbling faces and the result. The sequence
    // can therefore be cleared right after it, and the result is fixed before the first face is
    // shown.
    board->onSpin();
    RandomSource::clearScriptedSequence();
    EXPECT_TRUE(board->isRollInProgress());
    EXPECT_FALSE(board->isContinueProcess());
    EXPECT_EQ(board->getDiceResult(), 5);
    EXPECT_FALSE(board->getRollButton()->isEnabled());
    const std::vector<std::string>& faces = board->getTumbleFaces();
    ASSERT_EQ(faces.size(), 8u);
    EXPECT_EQ(std::set<std::string>(faces.begin(), faces.begin() + 6).size(), 6u) << "the first six are the six";
    // The first draw, 0, takes face 1. From the five faces left, 2 to 6, the draw 4 takes the
    // last, which is 6.
    EXPECT_EQ(faces[0], "dice1");
    EXPECT_EQ(faces[1], "dice6");
    // The seventh and eighth faces come from the same new bag, so they cannot be alike.
    EXPECT_NE(faces[6], faces[7]);
    EXPECT_EQ(g_rMyBalance, balance) << "a roll costs nothing";

    board->onSpin();
    EXPECT_EQ(board->getDiceResult(), 5) << "a second press during the roll does nothing";
    // The last tumbling face is still up at 1.95 s and the result has replaced it at 2.05 s.
    advanceSeconds(1.95);
    EXPECT_EQ(board->getShownDiceFace(), faces[7]);
    advanceSeconds(0.1);
    EXPECT_EQ(board->getShownDiceFace(), "dice5");
    advanceSeconds(2.0);
    EXPECT_EQ(board->getDiceSprite(), nullptr);
    // The index jumps ahead of the sprite, so code that runs during the walk already sees tile 7.
    EXPECT_EQ(board->getPawnPositionIndex(), 7) << "the destination at the start of the move";
    // Five steps of 0.7 s make 3.5 s. Just before that the spin must still be open; 0.6 s after it
    // the spin must have ended and the buttons must have changed back.
    advanceSeconds(5 * 0.7 - 0.1);
    EXPECT_EQ(spinEnds(), ends);
    advanceSeconds(0.2 + 0.5);
    EXPECT_FALSE(board->isRollInProgress());
    EXPECT_FALSE(board->isRollPending());
    EXPECT_EQ(spinEnds(), ends + 1) << "the spin ends after the move";
    EXPECT_FALSE(board->getRollButton()->isVisible());
    EXPECT_EQ(board->getSpinButton(), board->BaseStage::getSpinButton());
    EXPECT_TRUE(board->getSpinButton()->isVisible());
    // The stored board must hold the new tile too, or leaving the machine now would bring the pawn
    // back to where it was before the roll.
    qx::Dictionary* stored = AppSettings::getGameBoardForStage("golden_bat");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(static_cast<qx::Integer*>(stored->objectForKey("pawnPosition"))->getValue(), 7);
}

// Lands the pawn once on each kind of tile that ends a move and checks the three results together:
// the balance, the last win and the single report.
TEST_F(GameBoardWithoutCollectionStageTest, EachTileTakesEffectOnceAndEachLegIsReported) {
    // A move of the given steps onto a tile of the given code, with the prize in line bets and the
    // name the report gives to the tile.
    struct Case {
        const char* what;
        int pawn;
        int steps;
        int code;      // on the destination
        double prize;  // in line bets
        const char* name;
    };
    const Case cases[] = {
        {"money 3", 4, 2, Board::TILE_MONEY_3, 80.0, "MONEY_3_TILE"},
        {"money 2", 4, 3, Board::TILE_MONEY_2, 40.0, "MONEY_2_TILE"},
        {"money", 4, 1, Board::TILE_MONEY, 15.0, "MONEY_TILE"},
        {"nothing", 4, 6, Board::TILE_EMPTY, 0.0, "NOTHING_TILE"},
        {"an unknown code", 4, 6, 7, 0.0, "NOTHING_TILE"},
        {"the start", 22, 6, Board::TILE_EMPTY, 0.0, "GO_TILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardProbe* board = openBoard();
        ASSERT_NE(board, nullptr);
        board->m_dBet = 10.0;
        std::vector<int> codes = emptyBoard();
        // The ring closes after tile 27, so the case of the start goes from 22 by 6 steps to 28 %
        // 28 = 0.
        const int destination = (c.pawn + c.steps) % 28;
        codes[static_cast<size_t>(destination)] = c.code;
        board->setBoard(codes, c.pawn);
        const double balance = g_rMyBalance;
        const double win = board->getLastWin();
        const size_t mark = logLines().size();
        board->movePawn(c.steps);
        // Each step takes 0.7 s, and reaching the start adds a pause of 2 s for the goal.
        advanceSeconds(c.steps * 0.7 + (destination == 0 ? 2.0 : 0.0) + 0.1);
        // The goal pays 5 line bets: 5 * 10 = 50. It is paid for landing on the start as well as
        // for going past it.
        const double goal = destination == 0 ? 50.0 : 0.0;
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + c.prize * 10.0 + goal);
        EXPECT_DOUBLE_EQ(board->getLastWin(), win + c.prize * 10.0 + goal);
        // A tile pays once; left in place, its code would pay again on the next lap.
        EXPECT_EQ(board->getTiles()[static_cast<size_t>(destination)], Board::TILE_EMPTY) << "consumed";
        const std::vector<std::string> reports = moveReports(mark);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_TRUE(has(reports[0], std::string("\"experiencetype\":\"") + c.name + "\"")) << reports[0];
        EXPECT_TRUE(has(reports[0], "\"result\":" + std::to_string(c.steps))) << reports[0];
        EXPECT_TRUE(has(reports[0], destination == 0 ? "\"passed\":true" : "\"passed\":false")) << reports[0];
        close();
    }
}

// Crossing the start pays the goal and deals a new board in the middle of a move. The deal has to
// keep the destination empty, or the pawn would land on a tile that was not there when the die was
// rolled.
TEST_F(GameBoardWithoutCollectionStageTest, ALapPaysTheGoalOnceAndDealsAroundTheDestination) {
    BoardProbe* board = openBoard();
    ASSERT_NE(board, nullptr);
    board->m_dBet = 0.1;  // 5 line bets are 0.5: the goal pays 1
    std::vector<int> codes(28, Board::TILE_MONEY);
    // From 27 the first step reaches the start and the move ends on (27 + 3) % 28 = 2.
    board->setBoard(codes, 27);
    const double balance = g_rMyBalance;
    const size_t mark = logLines().size();
    // The deal on tile 0 draws r = 0 (teleport) everywhere but the start and the destination.
    RandomSource::setScriptedSequence({0});
    board->movePawn(3);
    // Just past the first step of 0.7 s: the goal is paid and the new deal is in place, while the
    // pawn still has two steps to go.
    advanceSeconds(0.75);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 1.0) << "the goal at the first step";
    EXPECT_EQ(board->getTiles()[0], Board::TILE_EMPTY);
    EXPECT_EQ(board->getTiles()[2], Board::TILE_EMPTY) << "the destination stays empty";
    EXPECT_EQ(board->getTiles()[1], Board::TILE_TELEPORT);
    // The pause at the goal, the two steps left and some time to spare.
    advanceSeconds(2.0 + 2 * 0.7 + 0.6);
    RandomSource::clearScriptedSequence();
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + 1.0) << "the lap ends on an empty tile";
    const std::vector<std::string> reports = moveReports(mark);
    // The goal is no report of its own; it goes into the fields of the one report for the whole
    // move.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(has(reports[0], "\"experiencetype\":\"NOTHING_TILE\"")) << reports[0];
    EXPECT_TRUE(has(reports[0], "\"passed\":true")) << reports[0];
    EXPECT_TRUE(has(reports[0], "\"goal_prize\":1")) << reports[0];
}

// A teleport sends the pawn on by 5 tiles plus a draw, and its destination may be another
// teleport. Each leg is reported by itself, with the tile on which it ended.
TEST_F(GameBoardWithoutCollectionStageTest, ATeleportChainSendsOneReportPerLeg) {
    BoardProbe* board = openBoard();
    ASSERT_NE(board, nullptr);
    board->m_dBet = 10.0;
    std::vector<int> codes = emptyBoard();
    codes[3] = Board::TILE_TELEPORT;   // 3 + 5 + 2 = 10
    codes[10] = Board::TILE_TELEPORT;  // 10 + 5 + 0 = 15
    codes[15] = Board::TILE_MONEY_2;
    board->setBoard(codes, 1);
    const size_t mark = logLines().size();
    const size_t ends = spinEnds();
    // One value for each teleport: 2 makes the first jump 7 tiles long, 0 makes the second 5.
    RandomSource::setScriptedSequence({2, 0});
    board->movePawn(2);
    // Two steps at 0.7 s, then each teleport waits 0.7 s and runs its 7 and 5 steps at the faster
    // 0.3 s each; the last second is spare.
    advanceSeconds(2 * 0.7 + 0.7 + 7 * 0.3 + 0.7 + 5 * 0.3 + 1.0);
    RandomSource::clearScriptedSequence();
    EXPECT_EQ(board->getPawnPositionIndex(), 15);
    const std::vector<std::string> reports = moveReports(mark);
    ASSERT_EQ(reports.size(), 3u);
    // Only the leg started by the die is not boosted. The second was started by the teleport on 3
    // and ended on the one on 10; the third ended on the money tile, which pays 40 * 10 = 400.
    EXPECT_TRUE(has(reports[0], "TELEPORT_TILE") && has(reports[0], "\"is_boosted\":false")) << reports[0];
    EXPECT_TRUE(has(reports[1], "TELEPORT_TILE") && has(reports[1], "\"is_boosted\":true")) << reports[1];
    EXPECT_TRUE(has(reports[1], "\"result\":7")) << reports[1];
    EXPECT_TRUE(has(reports[2], "MONEY_2_TILE") && has(reports[2], "\"prize\":400")) << reports[2];
    EXPECT_EQ(board->getSpriteOnTile(3), nullptr);
    (void)ends;
}

// Diamonds are whole numbers, so a prize of 15 * 0.25 = 3.75 credits 3. The remainder is dropped
// and does not turn up in the coin balance either.
TEST_F(GameBoardWithoutCollectionStageTest, ABlackDiamondMachineCreditsTheWholePartOfAPrize) {
    BoardProbe* board = openBoard();
    ASSERT_NE(board, nullptr);
    board->m_eBetCurrencyType = 2;
    board->m_dBet = 0.25;
    const int64_t diamonds = g_rMyBlackDiamonds;
    const double balance = g_rMyBalance;
    board->onMoneyTileWin(4, 15);  // 3.75
    EXPECT_EQ(g_rMyBlackDiamonds, diamonds + 3);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
    board->m_eBetCurrencyType = 0;
}

// The amount travels as an object beside the sender and may be null. The callback has to log that
// and return without touching the balance.
TEST_F(GameBoardWithoutCollectionStageTest, AGoalWithoutItsAmountIsReportedAndPaysNothing) {
    BoardProbe* board = openBoard();
    ASSERT_NE(board, nullptr);
    const double balance = g_rMyBalance;
    board->onGoalPassWithSender(board, nullptr);
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance);
    EXPECT_TRUE(logged(Board::kNullGoalError));
}

// The stores too: their buttons' inactive twins answer while the roll waits, and a store's close switches the
// machine's buttons on under the roll.
TEST_F(GameBoardWithoutCollectionStageTest, WhileTheRollWaitsTheBetsTheMenuTheInfoAndTheStoresAreIgnored) {
    BoardProbe* board = openBoard();
    ASSERT_NE(board, nullptr);
    board->setBoard(emptyBoard(), 2);
    ASSERT_TRUE(spinOnto(board, kLosingGrid, 3));
    advanceSeconds(1.0);
    ASSERT_TRUE(board->isRollPending());
    const int betIndex = board->getBetIndex();
    // There must be room for a higher bet; at the maximum, a press that was wrongly taken would
    // leave the index unchanged and go unnoticed.
    ASSERT_LT(betIndex, board->getMaxBetIndex());
    // The handlers are called directly, without going through the buttons, so each must check for
    // the waiting roll itself; hiding or disabling a button would not be enough.
    board->onBet();
    board->onMaxBet();
    board->onInfo();
    board->onBuy();
    board->onBuyGems();
    board->onBuyBlackDiamonds();
    EXPECT_EQ(board->getInfoLayer(), nullptr);
    EXPECT_EQ(board->getBetIndex(), betIndex);
    EXPECT_FALSE(board->getInfoButton()->isVisible());
    EXPECT_FALSE(board->isCoinStoreOpen());
    EXPECT_FALSE(board->isBlackDiamondStoreOpen());
    // None of the ignored presses may use up or cancel the roll.
    EXPECT_TRUE(board->isRollPending());
}

// In free spins nobody presses the roll button, so continueFreeSpinIfNeeded starts the roll. It
// has to come before the next free spin and give way to a hold.
TEST_F(GameBoardWithoutCollectionStageTest, InFreeSpinsTheRollIsAutomaticUsesNoFreeSpinAndWaitsForAHold) {
    BoardProbe* board = openBoard();
    ASSERT_NE(board, nullptr);
    board->setBoard(emptyBoard(), 2);
    ASSERT_TRUE(spinOnto(board, kLosingGrid, 3));
    ASSERT_TRUE(board->isRollPending());
    // Free spins are switched on by hand after the reels have stopped, so the test decides when
    // the run is asked to go on.
    board->m_bFreeSpinMode = true;
    board->m_nFreeSpinsLeft = 3;
    // Another feature holds the machine: no roll, no free spin.
    board->startWaiting();
    // The same call is made twice, with the hold and without it, so the hold is the only thing
    // that can account for the different outcome.
    board->continueFreeSpinIfNeeded();
    EXPECT_FALSE(board->isRollInProgress());
    board->stopWaiting();
    board->continueFreeSpinIfNeeded();
    EXPECT_TRUE(board->isRollInProgress()) << "rolled without a press";
    EXPECT_EQ(board->m_nFreeSpinsLeft, 3) << "the roll uses no free spin";
    // Takes the run back before the board is closed, so no free spin is left to start.
    board->m_bFreeSpinMode = false;
    board->m_nFreeSpinsLeft = 0;
}

// Auto spin has to roll a die that is already waiting, finish that spin and only then start the
// next one.
TEST_F(GameBoardWithoutCollectionStageTest, AutoSpinRollsByItselfAndGoesOnAfterTheMove) {
    BoardProbe* board = openBoard();
    ASSERT_NE(board, nullptr);
    board->setBoard(emptyBoard(), 2);
    ASSERT_TRUE(spinOnto(board, kLosingGrid, 3));
    ASSERT_TRUE(board->isRollPending());
    // The next automatic spin should bring no die; with cell 3 still set it would end in another
    // roll.
    board->scriptedDieCell = -1;
    const size_t ends = spinEnds();
    const int spins = board->getSessionSpins();
    // Switching auto spin on while the roll waits rolls at once.
    qx::NotificationCenter::getInstance()->postNotification(SpinOptionsLayer::kAutoSpinPressedEvent);
    ASSERT_TRUE(board->isDuringAutoSpin());
    EXPECT_TRUE(board->isRollInProgress());
    ASSERT_TRUE(runUntil([board] { return !board->isRollInProgress(); }, 60 * 20));
    // The end of the old spin and the start of the next come in the same stretch: one more end is
    // counted and one more spin is running.
    EXPECT_EQ(spinEnds(), ends + 1);
    EXPECT_TRUE(board->getSpinFlag()) << "the next automatic spin runs";
    EXPECT_EQ(board->getSessionSpins(), spins + 1);
    // Stops the chain here, which would otherwise go on spinning until the board is closed.
    board->getSpinOptionsLayer()->stopAutoSpin();
}

// The die arrives during a free spin run, so the spin, its roll and the walk must count as one
// free spin.
TEST_F(GameBoardWithoutCollectionStageTest, AFreeSpinWithADieEndsAfterItsMoveBeforeTheNextFreeSpinStarts) {
    BoardProbe* board = openBoard();
    ASSERT_NE(board, nullptr);
    board->setBoard(emptyBoard(), 2);
    board->simulateFreeSpinsWin(3);
    board->scriptedDieCell = 3;
    // The grid and the die's cell are both set before processSpin, which uses them while it builds
    // the reels.
    ASSERT_TRUE(placeNextGrid(board, kLosingGrid));
    const size_t ends = spinEnds();
    board->processSpin();
    ASSERT_TRUE(board->getSpinFlag());
    ASSERT_TRUE(runUntil([board] { return !board->isReelScheduled(4); }));
    // Changed only once the last reel has stopped: this spin keeps its die and the free spin after
    // the move gets none.
    board->scriptedDieCell = -1;
    ASSERT_TRUE(runUntil([board] { return board->isRollInProgress(); }, 120)) << "rolled without a press";
    // The count is still 3 during the roll; it drops to 2 only when the next free spin starts,
    // after the move.
    EXPECT_EQ(board->getFreeSpinsLeft(), 3);
    ASSERT_NE(board->returnRemainFreeSpinLayer(), nullptr);
    // The display of the remaining free spins makes way for the roll and is back once the run goes
    // on.
    EXPECT_FALSE(board->returnRemainFreeSpinLayer()->isVisible());
    EXPECT_EQ(spinEnds(), ends);
    ASSERT_TRUE(runUntil([board] { return !board->isRollInProgress(); }, 60 * 20));
    EXPECT_EQ(spinEnds(), ends + 1) << "the spin that brought the die has ended";
    EXPECT_TRUE(board->getSpinFlag()) << "and the next free spin runs";
    EXPECT_EQ(board->getFreeSpinsLeft(), 2) << "one free spin counted for the spin and its move";
    EXPECT_TRUE(board->returnRemainFreeSpinLayer()->isVisible());
}

// The roll stops a winning spin's win display: a level-up popup up when the move ends holds the next free spin,
// and its close is all that is left to start it.
TEST_F(GameBoardWithoutCollectionStageTest, ALevelUpUpWhenAFreeSpinsMoveEndsLetsTheRunGoOnAtItsClose) {
    BoardProbe* board = openBoard();
    ASSERT_NE(board, nullptr);
    board->setBoard(emptyBoard(), 2);
    board->simulateFreeSpinsWin(3);
    board->scriptedDieCell = 3;
    ASSERT_TRUE(placeNextGrid(board, kWinningGrid));
    board->processSpin();
    ASSERT_TRUE(runUntil([board] { return !board->isReelScheduled(4); }));
    board->scriptedDieCell = -1;
    ASSERT_TRUE(runUntil([board] { return board->isRollInProgress(); }, 120));
    // Stands for a level-up popup that opened during the roll; the board reads this flag before it
    // starts another free spin.
    board->m_bLevelCompleteDisplayed = true;
    ASSERT_TRUE(runUntil([board] { return !board->isRollInProgress(); }, 60 * 20));
    // Long enough for a delayed start to show itself if the popup did not hold the run.
    advanceSeconds(5.0);
    ASSERT_FALSE(board->getSpinFlag()) << "the popup holds the run";
    ASSERT_EQ(board->getFreeSpinsLeft(), 3);
    // No further call follows from the test, so the run has to be picked up by the close of the
    // popup itself.
    board->removeLevelComplete();
    advanceSeconds(5.0);
    // Asks for fewer than 3 and not for exactly 2, because more than one free spin may start
    // within the 5 s.
    EXPECT_LT(board->getFreeSpinsLeft(), 3) << "the run goes on";
    EXPECT_TRUE(board->isFreeSpinMode());
}

// The screen opens by itself only while the theme has not been marked as visited, and the mark has
// to last beyond the closing of the machine.
TEST_F(GameBoardWithoutCollectionStageTest, TheFirstVisitShowsTheInfoScreenOnce) {
    // Takes back what SetUp has marked, for this theme only.
    AppSettings::setDidEnterStageForThemeTag("golden_bat", false);
    BoardProbe* board = openBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->getInfoLayer(), nullptr);
    EXPECT_EQ(board->getInfoLayer()->getZOrder(), 21);
    board->onInfoPlayNow();
    EXPECT_EQ(board->getInfoLayer(), nullptr);
    EXPECT_TRUE(AppSettings::getDidEnterStageForThemeTag("golden_bat"));
    close();
    board = openBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getInfoLayer(), nullptr);
}

// The info button's screen opens the frame after its pictures are decoded on the workers: none in its frame.
TEST_F(GameBoardWithoutCollectionStageTest, TheInfoButtonsScreenDecodesNothingInItsFrame) {
    qxtest::installThemePackage("golden_bat");
    BoardProbe* board = openBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->getInfoLayer(), nullptr);
    // Drops the info screen's pictures if nothing on the board uses them, so that the press really
    // has to load them.
    dropPicturesNoNodeHolds();
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    const uint64_t decodes = cache->decodesInPlace();
    // The press only starts the loading; the screen opens in a later frame, so a null layer
    // straight after it is expected.
    board->onInfo();
    EXPECT_EQ(board->getInfoLayer(), nullptr) << "not in the press's frame";
    advance();
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    ASSERT_NE(board->getInfoLayer(), nullptr);
    // The pictures to load beforehand come from infoPictures. A picture the screen shows but the
    // list lacks would be decoded while the screen opens, so nothing may be left over here.
    EXPECT_EQ(qxtest::undeclaredPictures(board->getInfoLayer(), GameBoardWithoutCollectionStage::infoPictures()),
              std::vector<std::string>());
}

}  // namespace
