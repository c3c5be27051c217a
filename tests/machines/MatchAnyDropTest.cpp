// The match-any machine's drop and explosion visuals on the engine's clock: when the new board's fall hands
// over to the search (and the wilds' reveal in between), which landings sound, the outline before an explosion,
// which exploding item starts the refill, the pop and poof under a theme without frames, the cascade's amount on
// the board, and the visual mode off, where every step hands back in the same frame and touches nothing.

#include <gtest/gtest.h>

#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "labels/LabelBMFont.h"
#include "machines/GridMachineFixture.h"
#include "machines/MatchAnyFixture.h"
#include "machines/grid/MatchAnyMachine.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"

namespace {

// The machine with the hand-backs counted: the search, the explosion and the win label stop there.
class DropProbe : public MatchAnyMachine {
public:
    static DropProbe* create() { return qx::createWith(new (std::nothrow) DropProbe()); }
    // The call is counted first and goes no further unless searchForReal is set, so a drop or
    // refill can be timed to its hand-over without a real search changing the board.
    void explodeMatchingCells() override {
        ++searches;
        if (searchForReal) MatchAnyMachine::explodeMatchingCells();
    }
    // Unlike the search, the reveal still runs for real after the count, because the tests also
    // time how it passes on to the search.
    void revealWildsOnDropEnd() override {
        ++reveals;
        MatchAnyMachine::revealWildsOnDropEnd();
    }
    // Stops at the count by default, which leaves the cells and runs in place for the checks. With
    // explodeForReal set, the chain runs on through the refill to the next search.
    void explodeCells() override {
        ++explosions;
        if (explodeForReal) MatchAnyMachine::explodeCells();
    }
    void refreshWinLabel() override {
        ++winRefreshes;
        MatchAnyMachine::refreshWinLabel();
    }
    // Keeps the corners in call order (top-left, top-right, bottom-right, bottom-left) before the
    // real drawing, so the geometry can be checked without reading it back from moving emitters.
    void drawHighLightParticleRectangle(const qx::Vec2& topLeft, const qx::Vec2& topRight, const qx::Vec2& bottomRight,
                                        const qx::Vec2& bottomLeft) override {
        rectangles.push_back({topLeft, topRight, bottomRight, bottomLeft});
        MatchAnyMachine::drawHighLightParticleRectangle(topLeft, topRight, bottomRight, bottomLeft);
    }
    using MatchAnyMachine::explodeVisibleMatchingCells;
    // Stands in for the spin's own result: a drop started with this flag on goes through the
    // reveal, with it off straight to the search.
    void setWildsGenerated(bool wilds) { m_bWildsGeneratedThisSpin = wilds; }
    // Replaces the whole list. The order given matters: explodeVisibleMatchingCells treats the
    // last place as the item whose end starts the refill.
    void setCellsToExplode(const std::vector<std::pair<int, int>>& places) {
        m_vCellsToExplode.clear();
        for (const auto& [row, column] : places) m_vCellsToExplode.push_back(getCell(row, column));
    }
    // The item's place in the machine's space.
    qx::Vec2 placeOf(int row, int column) {
        // The Vec2 passed in carries row and column, not a point. The item's position is relative
        // to the grid, so the grid's own position is added to compare it with corners drawn on the
        // machine.
        return m_pGrid->getPosition() + getItemPositionAtGridwithIndex(qx::Vec2(float(row), float(column)));
    }
    // Finds the amount by z-order and type among the direct children. Null means that no amount is
    // showing, which is how the cascade test sees that the label has gone.
    qx::LabelBMFont* amountLabel() const {
        for (qx::Node* child : getChildren()) {
            if (child->getZOrder() == kWinAmountZOrder) {
                if (auto* label = dynamic_cast<qx::LabelBMFont*>(child)) return label;
            }
        }
        return nullptr;
    }
    // Emitters on the machine at that z-order.
    int emittersAt(int z) const {
        // Both the z-order and the type must match, so sprites or labels sharing the z-order are
        // not counted.
        int count = 0;
        for (qx::Node* child : getChildren()) {
            if (child->getZOrder() == z && dynamic_cast<qx::ParticleSystemQuad*>(child)) ++count;
        }
        return count;
    }
    int searches = 0;
    int reveals = 0;
    int explosions = 0;
    int winRefreshes = 0;
    bool searchForReal = false;
    bool explodeForReal = false;
    // Grows with each outline and is not emptied between calls, so a test that highlights twice
    // compares totals.
    std::vector<std::vector<qx::Vec2>> rectangles;

protected:
    DropProbe() = default;
};

// Each test starts with a fresh probe on dragon_match whose board holds no run, so matches, wilds
// and explosions are just those the test sets up.
class MatchAnyDropTest : public gridtest::GridMachineTest {
protected:
    void SetUp() override {
        GridMachineTest::SetUp();
        machine = open<DropProbe>("dragon_match");
        ASSERT_NE(machine, nullptr);
        machine->setGridItems(matchany::stillBoard());
    }
    // The name stops before the variant number, so the count takes in the different impact sounds
    // together.
    size_t impactSounds() const { return played("match_any_machine_sound_item_impact_"); }
    // The theme is a downloaded package: the package's frames of one sequence go where the download puts them.
    void install(const std::string& file) {
        const std::string folder = Tools::getAssetsPathByStage("dragon_match");
        std::ifstream in(qxtest::packageDir() + "/Images/Big/Stage/Dragon_match/" + file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // A file that could not be opened also leaves the stream empty, so a missing package file
        // fails here with its name rather than later as a missing picture.
        ASSERT_FALSE(bytes.str().empty()) << file;
        // rfind from position 0 is a prefix test: the folder must lie under the writable path, or
        // the substr below would cut the wrong part off.
        ASSERT_EQ(folder.rfind(writablePath(), 0), 0u);
        writeFile(folder.substr(writablePath().size()) + file, bytes.str());
        // A lookup made before the file was written may be remembered, so the cache is emptied for
        // the new file to be found.
        qx::FileUtils::getInstance()->purgeCachedEntries();
    }
    // Frame numbers start at 1 and include the count: base item_1 with 19 installs item_1_1 up to
    // item_1_19.
    void installFrames(const std::string& base, int count) {
        for (int i = 1; i <= count; ++i) install(base + "_" + std::to_string(i) + "_dragon_match-hd.png");
    }
    DropProbe* machine = nullptr;
};

TEST_F(MatchAnyDropTest, TheDropHandsOverWhenTheTopRightItemHasLandedAndTheWildsHaveShown) {
    struct Case {
        bool wilds;
        double search;  // seconds after the drop started
    };
    // Without wilds the search is due at 1.9 s. With them the reveal comes at that point instead
    // and puts the search off by 2.5 s, to 4.4 s.
    for (const Case c : {Case{false, 1.9}, Case{true, 1.9 + 2.5}}) {
        SCOPED_TRACE(c.wilds);
        machine->setGridItems(matchany::stillBoard());
        machine->getCell(2, 2)->setIsWild(c.wilds);
        machine->setWildsGenerated(c.wilds);
        // The machine is shared by both cases, so the counters start again with each.
        machine->searches = machine->reveals = 0;
        qx::Sprite* last = machine->getCell(0, 5)->getSprite();
        qx::Sprite* first = machine->getCell(5, 0)->getSprite();
        // The resting place has to be read before the drop, which lifts the sprites at once.
        const qx::Vec2 lastPlace = last->getPosition();
        machine->dropAllVisualItemsOnGrid();
        // The lift is six rows of kItemSize, so the whole board starts above its place and keeps
        // its spacing.
        EXPECT_FLOAT_EQ(last->getPositionY(), lastPlace.y + 6 * MatchAnyMachine::kItemSize) << "a board higher";
        advanceSeconds(0.4);
        EXPECT_FLOAT_EQ(first->getPositionY(), machine->getCell(5, 0)->getSprite()->getPositionY());
        EXPECT_LT(first->getPositionY(), lastPlace.y) << "the bottom-left item falls first";
        advanceSeconds(1.3);  // 1.7 s: the last has landed, the settle runs
        EXPECT_FLOAT_EQ(last->getPositionY(), lastPlace.y);
        // Landing alone hands nothing over: at 1.7 s the last item is in place but neither the
        // reveal nor the search has been called.
        EXPECT_EQ(machine->reveals + machine->searches, 0);
        advanceSeconds(0.25);  // 1.95 s
        EXPECT_EQ(machine->reveals, c.wilds ? 1 : 0);
        EXPECT_EQ(machine->searches, c.wilds ? 0 : 1);
        if (c.wilds) {
            EXPECT_EQ(played("sound_item_wild_reveal.mp3"), 1u);
            EXPECT_EQ(machine->getCell(2, 2)->getSprite()->getZOrder(), 3) << "the turning wild over its neighbours";
            // 4.4 - 1.95 - 0.1 = 2.35 s brings the clock to 4.3 s, just short of the search; the
            // 0.2 s after it reaches 4.5 s, just past.
            advanceSeconds(c.search - 1.95 - 0.1);
            EXPECT_EQ(machine->searches, 0);
            advanceSeconds(0.2);
            EXPECT_EQ(machine->searches, 1);
        }
        // Long enough for a second hand-over to show, for example if more than one landing item
        // called the search.
        advanceSeconds(3.0);
        EXPECT_EQ(machine->searches, 1) << "once";
    }
}

TEST_F(MatchAnyDropTest, CornersAlwaysSoundOnLandingTheRestOfTheTopAndBottomRowsNever) {
    struct Case {
        int row;
        int column;
        uint32_t draw;
        bool sounds;
    };
    // The corners draw 1, an odd number like those that silence inner cells, to show that the draw
    // has no say there. The other edge cells draw even numbers, which would sound in rows 1 to 4:
    // (1,0) with 2 sounds, (2,2) with 5 does not.
    const Case cases[] = {{0, 0, 1, true},  {0, 5, 1, true},  {5, 0, 1, true},  {5, 5, 1, true},
                          {0, 1, 0, false}, {0, 4, 2, false}, {5, 2, 0, false}, {5, 3, 4, false},
                          {1, 0, 2, true},  {3, 4, 7, false}, {4, 5, 10, true}, {2, 2, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        RandomSource::setScriptedSequence({c.draw});
        EXPECT_EQ(machine->shouldCellPlayDroppedSound(machine->getCell(c.row, c.column)), c.sounds);
        // A case settled by its position may leave its draw unused, so the script is cleared
        // before the next one.
        RandomSource::clearScriptedSequence();
    }
    // The draw counts from 0 and the files from 1, so a draw of 3 plays impact_4.
    RandomSource::setScriptedSequence({3});
    machine->playRandomItemHitSound();
    RandomSource::clearScriptedSequence();
    EXPECT_EQ(played("match_any_machine_sound_item_impact_4.mp3"), 1u);

    // A whole drop: the four corners at least, never more than the corners and the 24 cells between.
    machine->dropAllVisualItemsOnGrid();
    advanceSeconds(1.7);
    // The leading 1 is the impact_4 played directly above. The range is therefore 5 to 29: four
    // corners, plus at most the 4 inner rows of 6 cells.
    EXPECT_GE(impactSounds(), 1u + 4u);
    EXPECT_LE(impactSounds(), 1u + 4u + 24u);
}

TEST_F(MatchAnyDropTest, TheOutlineRunsRoundEachRunThenTheCellsExplodeASecondLater) {
    // Row 2 columns 1..3 of kind 0 and column 4 rows 3..5 of kind 1 (the rest does not match).
    std::vector<int> items = matchany::stillBoard();
    // The board is a flat list by rows, index = row * 6 + column: this run takes 13 to 15, the
    // column below takes 22, 28 and 34.
    for (int column = 1; column <= 3; ++column) items[2 * 6 + column] = 0;
    for (int row = 3; row <= 5; ++row) items[row * 6 + 4] = 1;
    // The cell before the row run and the one after it get other kinds, so neither run can grow.
    // Cell (2,4) does double duty, as it also lies directly above the column run.
    items[2 * 6 + 0] = 3;
    items[2 * 6 + 4] = 5;
    machine->setGridItems(items);
    // The comets are built from this particle file, so it must be in place before the outline is
    // drawn.
    install("particle_commet_dragon_match-hd.plist");
    // Finds the matches without exploding them, filling both the cells and the runs that the
    // outline needs: 3 + 3 cells in 2 runs.
    machine->processBoardMatches();
    ASSERT_EQ(machine->getCellsToExplode().size(), 6u);
    ASSERT_EQ(machine->getRunsFound().size(), 2u);

    machine->highlightExplodingCellsBeforeExploding();
    EXPECT_EQ(played("sound_highlight_explolding_item_group.mp3"), 1u) << "one sound for every run";
    ASSERT_EQ(machine->rectangles.size(), 2u);
    const float half = MatchAnyMachine::kItemSize / 2;
    // The row's rectangle: from the top-left of its leftmost item to the bottom-right of its rightmost.
    const std::vector<qx::Vec2> row =
        machine->rectangles[0][0].y > machine->rectangles[1][0].y ? machine->rectangles[0] : machine->rectangles[1];
    // The order of the runs is not assumed. y grows upwards, so the rectangle with the higher top
    // edge belongs to row 2 and the other to the column starting at row 3.
    const std::vector<qx::Vec2> column =
        row == machine->rectangles[0] ? machine->rectangles[1] : machine->rectangles[0];
    // Item positions are centres, so the outline lies half an item further out on each side: a run
    // of three in a row gives a rectangle three items wide and one high.
    const auto expectRectangle = [half](const std::vector<qx::Vec2>& corners, qx::Vec2 topLeftItem,
                                        qx::Vec2 bottomRightItem) {
        const qx::Vec2 tl = topLeftItem + qx::Vec2(-half, half);
        const qx::Vec2 br = bottomRightItem + qx::Vec2(half, -half);
        EXPECT_NEAR(corners[0].x, tl.x, 0.01f);
        EXPECT_NEAR(corners[0].y, tl.y, 0.01f);
        EXPECT_NEAR(corners[1].x, br.x, 0.01f);
        EXPECT_NEAR(corners[1].y, tl.y, 0.01f);
        EXPECT_NEAR(corners[2].x, br.x, 0.01f);
        EXPECT_NEAR(corners[2].y, br.y, 0.01f);
        EXPECT_NEAR(corners[3].x, tl.x, 0.01f);
        EXPECT_NEAR(corners[3].y, br.y, 0.01f);
    };
    expectRectangle(row, machine->placeOf(2, 1), machine->placeOf(2, 3));
    expectRectangle(column, machine->placeOf(3, 4), machine->placeOf(5, 4));
    EXPECT_EQ(machine->emittersAt(MatchAnyMachine::kCometZOrder), 4) << "two comets a run";

    // 0.95 s and 1.05 s close in on the one-second wait. The probe only counts the explosion, so
    // the cells stay as they were.
    advanceSeconds(0.95);
    EXPECT_EQ(machine->explosions, 0);
    advanceSeconds(0.1);
    EXPECT_EQ(machine->explosions, 1);
    advanceSeconds(0.3);  // 1.35 s: the comets are gone
    EXPECT_EQ(machine->emittersAt(MatchAnyMachine::kCometZOrder), 0);

    // No run (cells given by a side experience): no sound, no outline, and still the explosion a second later.
    machine->setGridItems(matchany::stillBoard());
    // Searching a board without matches clears the earlier runs. The cells are then set by hand,
    // which gives cells to explode with no run to outline.
    machine->processBoardMatches();
    EXPECT_TRUE(machine->getRunsFound().empty());
    machine->setCellsToExplode({{0, 0}, {4, 4}});
    machine->highlightExplodingCellsBeforeExploding();
    EXPECT_EQ(played("sound_highlight_explolding_item_group.mp3"), 1u);
    // Still the two rectangles of the first half: nothing was added.
    EXPECT_EQ(machine->rectangles.size(), 2u);
    advanceSeconds(1.05);
    EXPECT_EQ(machine->explosions, 2);
}

TEST_F(MatchAnyDropTest, OnlyTheLastExplodingItemStartsTheRefill) {
    struct Case {
        std::string theme;
        bool wild;
        double ends;  // when the last item's explosion is over
        bool poofs;
    };
    // The three ways an item can go, each with its own length: downloaded frames, a wild, which
    // pops even though its kind has frames, and a theme that has no frames at all.
    const Case cases[] = {
        {"dragon_match", false, 0.6, false}, {"dragon_match", true, 0.4, true}, {"classic_vegas", false, 0.5, true}};
    // The last exploding item is an item_1: its frames are downloaded, the other kinds' are not (they pop).
    installFrames("item_1", 19);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme + (c.wild ? " wild" : ""));
        // The same machine is kept and only the global theme changes, since the explosion looks
        // the theme up when it runs.
        g_sCurrentTheme = c.theme;
        machine->setGridItems(matchany::stillBoard());
        machine->searches = 0;
        machine->setCellsToExplode({{5, 0}, {5, 1}, {5, 2}});
        machine->getCell(5, 2)->setIsWild(c.wild);
        // The sound record runs on across the cases, so each case compares with its own starting
        // count.
        const size_t sounds = played("match_any_machine_sound_item_disappear.mp3");
        qx::Sprite* exploding = machine->getCell(5, 2)->getSprite();
        // The refill takes the sprite off the board, which could free it. This reference keeps it
        // alive for the parent check and is given back by the release below.
        exploding->retain();
        machine->explodeVisibleMatchingCells();
        EXPECT_EQ(played("match_any_machine_sound_item_disappear.mp3"), sounds + 3u);
        EXPECT_FALSE(machine->getCell(5, 2)->getIsWild()) << "an exploded item is no wild any more";
        // The two steps close in on the end: for 0.6 s the checks fall at 0.52 s, with the list
        // still full, and at 0.62 s, with it emptied by the refill.
        advanceSeconds(c.ends - 0.08);
        EXPECT_EQ(machine->getCellsToExplode().size(), 3u) << "the refill waits for the last item";
        // A popped item has shrunk to nothing and left an emitter behind, while one with frames
        // plays them in place.
        if (c.poofs) {
            EXPECT_FLOAT_EQ(exploding->getScale(), 0.f);
            EXPECT_GE(machine->emittersAt(0), 1);
        }
        advanceSeconds(0.1);
        EXPECT_TRUE(machine->getCellsToExplode().empty());
        EXPECT_EQ(exploding->getParent(), nullptr) << "the exploded picture went with the refill";
        exploding->release();
        // The refill: one hit sound for the pass, then the next search 0.3 s after the last item landed.
        const size_t hits = impactSounds();
        // The clock is already 0.02 s past the explosion's end. The wait covers the fall of 0.075
        // s, the 0.3 s before the search and a small margin.
        advanceSeconds(0.075 + 0.3 + 0.05);
        EXPECT_EQ(impactSounds(), hits + 1u);
        EXPECT_EQ(machine->searches, 1);
        advanceSeconds(1.0);
        EXPECT_EQ(machine->searches, 1) << "the refill ran once";
    }
    // Nothing to explode: nothing starts.
    machine->setCellsToExplode({});
    machine->explodeVisibleMatchingCells();
    advanceSeconds(1.0);
    // The 1 is left from the last case, whose counter was reset before it: the empty list added no
    // search.
    EXPECT_EQ(machine->searches, 1);
}

TEST_F(MatchAnyDropTest, TheCascadeAmountFliesFromTheBoardToTheWinLabel) {
    install("font_ui_dragon_match-hd.fnt");
    install("font_ui_dragon_match-hd_0.png");
    // An amount of zero is shown and flown like any other, so the win label is refreshed in that
    // case too.
    for (const auto& [amount, text] : {std::pair<double, std::string>{250.0, "+250"}, {0.0, "+0"}}) {
        SCOPED_TRACE(text);
        machine->winRefreshes = 0;
        machine->showWinAmountOnGrid(amount);
        qx::LabelBMFont* label = machine->amountLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), text);
        EXPECT_NEAR(label->getPositionX(), machine->getTheCenterOfTheBoard().x, 0.01f);
        EXPECT_NEAR(label->getPositionY(), machine->getTheCenterOfTheBoard().y, 0.01f);
        EXPECT_EQ(machine->winRefreshes, 0);
        // The flight ends between 0.7 s and 0.8 s. The win label is refreshed on arrival, not at
        // the start, and the flying label is removed by then.
        advanceSeconds(0.7);
        EXPECT_EQ(machine->winRefreshes, 0);
        EXPECT_EQ(machine->amountLabel(), label);
        advanceSeconds(0.1);
        EXPECT_EQ(machine->winRefreshes, 1);
        EXPECT_EQ(machine->amountLabel(), nullptr);
    }
    // Where the four middle items meet.
    const qx::Vec2 centre = machine->getTheCenterOfTheBoard();
    // Cell (3,3) is the lower right of the four middle items, so the board's centre lies half an
    // item to its left and half an item above its centre.
    const qx::Vec2 middle = machine->placeOf(3, 3);
    EXPECT_NEAR(centre.x, middle.x - MatchAnyMachine::kItemSize / 2, 0.01f);
    EXPECT_NEAR(centre.y, middle.y + MatchAnyMachine::kItemSize / 2, 0.01f);
}

TEST_F(MatchAnyDropTest, WithTheVisualModeOffEveryStepHandsBackInTheSameFrameAndTouchesNothing) {
    machine->getCell(1, 1)->setIsWild(true);
    machine->setVisualMode(false);
    // Lets the chain run to its end within one call. The clock is not advanced anywhere in this
    // test, so whatever is counted happened synchronously.
    machine->explodeForReal = true;
    std::vector<qx::Vec2> places;
    // i / 6 is the row and i % 6 the column, so entry 35 is the bottom-right cell (5,5).
    for (int i = 0; i < 36; ++i) places.push_back(machine->getCell(i / 6, i % 6)->getSprite()->getPosition());
    // Both baselines are taken before the first step, so a sound or a child added by a later step
    // shows up at the end.
    const size_t audio = audioRecord().size();
    const size_t children = machine->getChildrenCount();

    machine->setWildsGenerated(false);
    machine->dropAllVisualItemsOnGrid();
    EXPECT_EQ(machine->searches, 1);
    machine->setWildsGenerated(true);
    machine->dropAllVisualItemsOnGrid();
    EXPECT_EQ(machine->reveals, 1);
    // The reveal hands on to the search within the same call, so both counters move.
    EXPECT_EQ(machine->searches, 2);
    machine->setCellsToExplode({{0, 0}, {0, 1}});
    machine->highlightExplodingCellsBeforeExploding();
    EXPECT_EQ(machine->explosions, 1);
    EXPECT_EQ(machine->searches, 3) << "explosion, refill and the next search at once";
    machine->drawHighLightParticleRectangle({0, 0}, {10, 0}, {10, -10}, {0, -10});
    machine->revealWildOnCell(machine->getCell(1, 1));
    machine->setCellsToExplode({{1, 1}});
    // The second argument says whether this is the last exploding item. With false the wild mark
    // is still cleared but the list stays; with true the refill empties it and searches again.
    machine->runExplodeAnimationOnCell(machine->getCell(1, 1), false);
    EXPECT_FALSE(machine->getCell(1, 1)->getIsWild());
    EXPECT_EQ(machine->getCellsToExplode().size(), 1u) << "not the last: no refill";
    machine->runExplodeAnimationOnCell(machine->getCell(1, 1), true);
    EXPECT_TRUE(machine->getCellsToExplode().empty());
    EXPECT_EQ(machine->searches, 4);
    // The real explosions above may have refreshed the label already, so only the difference is
    // checked.
    const int refreshes = machine->winRefreshes;
    machine->showWinAmountOnGrid(250.0);
    EXPECT_EQ(machine->winRefreshes, refreshes + 1);

    EXPECT_EQ(audioRecord().size(), audio) << "no sound";
    EXPECT_EQ(machine->getChildrenCount(), children) << "no comet, poof or amount";
    for (int i = 0; i < 36; ++i) {
        qx::Sprite* sprite = machine->getCell(i / 6, i % 6)->getSprite();
        if (!sprite) continue;  // refilled cells have none with the visual mode off
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
        EXPECT_FLOAT_EQ(sprite->getScale(), 1.f);
    }
    // No cell of this column exploded, so the item must still be where it was before the first
    // step.
    EXPECT_EQ(machine->getCell(5, 5)->getSprite()->getPosition().y, places[35].y);
}

TEST_F(MatchAnyDropTest, TheFrameTablesOfTheThreeThemes) {
    struct Case {
        std::string theme;
        int kind;
        int explosion;
        int wild;
        bool exploding;
        bool special;
    };
    // The kinds with an explosion also have a wild transform, and those with only a special
    // animation have 0 there. Kind 2 of casino_match has both an explosion and a special. A theme
    // without frames and kinds outside the table (9 and -1) give zeros and false.
    const Case cases[] = {
        {"dragon_match", 0, 19, 42, true, false},         {"dragon_match", 5, 29, 42, true, false},
        {"dragon_match", 2, 24, 42, true, false},         {"dragon_match", 6, 69, 0, false, true},
        {"christmas_2015_match", 3, 31, 61, true, false}, {"christmas_2015_match", 8, 61, 0, false, true},
        {"casino_match", 2, 29, 45, true, true},          {"casino_match", 3, 28, 45, true, false},
        {"casino_match", 7, 45, 0, false, true},          {"classic_vegas", 0, 0, 0, false, false},
        {"classic_vegas", 6, 0, 0, false, false},         {"dragon_match", 9, 0, 0, false, false},
        {"dragon_match", -1, 0, 0, false, false},
    };
    installFrames("item_1", 19);
    installFrames("item_1_transform_wild", 42);
    installFrames("bonus", 69);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme + " " + std::to_string(c.kind));
        g_sCurrentTheme = c.theme;
        // These answers come from the theme's table and not from the files present: most kinds
        // here have no frames installed, yet their counts are expected in full.
        EXPECT_EQ(machine->getItemAnimationFramesForExplosion(c.kind), c.explosion);
        EXPECT_EQ(machine->getItemAnimationFramesForWildTransform(c.kind), c.wild);
        EXPECT_EQ(machine->isItemHasExplosionAnimation(c.kind), c.exploding);
        EXPECT_EQ(machine->isItemHasSpecialAnimation(c.kind), c.special);
    }
    // The builders, on the frames downloaded: animate actions of tag 0; none for a kind without frames.
    g_sCurrentTheme = "dragon_match";
    qx::Action* explosion = machine->getAnimationExplosionForItem(MATCH_ITEM_1);
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->getTag(), 0);
    EXPECT_NE(machine->getAnimationTransformIntoWildForItem(MATCH_ITEM_1), nullptr);
    // The bonus has 69 frames of its own but a wild count of 0, so there is nothing to build a
    // transform from.
    EXPECT_EQ(machine->getAnimationTransformIntoWildForItem(MATCH_ITEM_BONUS), nullptr);
    EXPECT_EQ(machine->getAnimationExplosionForItem(MATCH_ITEM_2), nullptr) << "its frames are not downloaded";
    EXPECT_TRUE(logged("MatchAnyMachine::loadFramesToCache - 24 of the 24 frames of item_2 of dragon_match"));
    // The special animation plays on the kinds that have one.
    g_sCurrentTheme = "dragon_match";
    std::vector<int> items = matchany::stillBoard();
    // Index 0 is cell (0,0), the one whose sprite is checked below.
    items[0] = MATCH_ITEM_BONUS;
    machine->setGridItems(items);
    machine->makeItemsNoticible(MATCH_ITEM_BONUS);
    EXPECT_EQ(machine->getCell(0, 0)->getSprite()->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(logged("frame 69: bonus_69"));
    machine->makeItemsNoticible(MATCH_ITEM_1);
    EXPECT_EQ(machine->getCell(1, 4)->getSprite()->getNumberOfRunningActions(), 0u) << "item_1 has no special";
}

}  // namespace

namespace {

// Every frame asks for the total bet's display: an unchanged stake keeps its sign, a new one gets its own.
TEST_F(MatchAnyDropTest, TheBigNumberSignIsRebuiltOnlyWhenTheStakeChanges) {
    // The second number is the total stake, 36 times the first: 2800 * 36 = 100800. The label
    // shows this total.
    machine->setBets(2800.0, 100800.0);
    advance();
    qx::LabelBMFont* label = machine->getTotalBetLabel();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getParent(), nullptr);
    // The sign is a sibling of the label under the same parent, found by its tag.
    qx::Node* sign = label->getParent()->getChildByTag(MatchAnyMachine::kBigNumberSymbolTag);
    ASSERT_NE(sign, nullptr);
    const std::string text = label->getString();
    advance();
    // The same pointer means that the sign was left alone, not replaced by an equal one.
    EXPECT_EQ(label->getParent()->getChildByTag(MatchAnyMachine::kBigNumberSymbolTag), sign);
    EXPECT_EQ(label->getString(), text);
    // A bet label written elsewhere is written over again, with its sign.
    label->setString("100,800");
    // The next frame compares the label's text too, so a foreign text is noticed even though the
    // stake is unchanged.
    advance();
    EXPECT_EQ(label->getString(), text);
    // Only its presence is checked, because the rewrite may have made a new sign.
    EXPECT_NE(label->getParent()->getChildByTag(MatchAnyMachine::kBigNumberSymbolTag), nullptr);
    machine->setBets(3000.0, 108000.0);
    advance();
    EXPECT_NE(label->getString(), text);
    // A total of 36 is written out in full, so the sign left from the larger stake has to be taken
    // away as well.
    machine->setBets(1.0, 36.0);
    advance();
    EXPECT_EQ(label->getString(), "36");
    EXPECT_EQ(label->getParent()->getChildByTag(MatchAnyMachine::kBigNumberSymbolTag), nullptr);
}

}  // namespace
