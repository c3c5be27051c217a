// The puzzle board: its build by kind, the slides with their sounds and the label's scale, the tabs locked
// while a slide runs, and the pieces up to a complete puzzle.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "sprites/Sprite.h"
#include "stage/PuzzleExperience.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

class PuzzleBoardTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = runScene();
        // The feature's package in its downloaded folder: every picture is the same small PNG.
        const std::string picture = qx::FileUtils::getInstance()->fullPathForFilename("Fonts/Big/LobbyFont_0.png");
        // The folder is taken from the path of a made-up name, so it follows the naming rule of
        // the feature tag. It has to exist before the copies, as copy_file creates no directories.
        const std::string folder = std::filesystem::path(art("x")).parent_path().string();
        std::filesystem::create_directories(folder);
        // Overwriting is needed because copy_file throws when the target is already there, for
        // example after an earlier test.
        for (const char* name : {"puzzle_collection_bg_vellora", "puzzle_collection_bg_ladybug",
                                 "puzzle_collection_bg_texasdrill", "puzzle_collection_btn_show_pressed",
                                 "puzzle_collection_btn_show_static", "puzzle_collection_btn_close_static",
                                 "puzzle_collection_btn_close_pressed", "puzzle_collection_vellora_item_0"})
            std::filesystem::copy_file(picture, art(name), std::filesystem::copy_options::overwrite_existing);
        // Measured on the source picture; the copies are identical, so the layout checks can use
        // this size for every board.
        pictureSize = qx::Sprite::create(picture)->getContentSize();
    }
    static std::string art(const std::string& name) {
        return Tools::imageNameByFeatureTag(name, PuzzleExperience::kFeature);
    }
    // Can return null when the board cannot be made. Both positions are set before a slide is
    // asked for, because slides move between them.
    PuzzleExperience* board(PUZZLE kind) {
        PuzzleExperience* made = PuzzleExperience::createWithPuzzle(kind);
        if (made) {
            made->setClosedPosition(qx::Vec2(-300.f, 320.f));
            made->setOpenedPosition(qx::Vec2(568.f, 320.f));
            scene->addChild(made, 20);
        }
        return made;
    }
    // Counts matches over the whole record, not since the last call, so expected values are
    // running totals.
    size_t soundsPlayed(const std::string& name) const {
        size_t n = 0;
        for (const auto& event : audioRecord()) n += event.path.find(name) != std::string::npos ? 1 : 0;
        return n;
    }

    qx::Scene* scene = nullptr;
    qx::Size pictureSize;
};

TEST_F(PuzzleBoardTest, BoardByKind) {
    PuzzleExperience* ladybug = board(PUZZLE_LADYBUG);
    ASSERT_NE(ladybug, nullptr);
    EXPECT_EQ(ladybug->getPuzzleName(), "ladybug");
    ASSERT_GT(pictureSize.width, 0.f);
    EXPECT_FLOAT_EQ(ladybug->getContentSize().width, pictureSize.width);
    EXPECT_FALSE(ladybug->getIsPuzzleBoardShown());
    EXPECT_FALSE(ladybug->isPuzzleComplete());
    ASSERT_NE(ladybug->getProgressLabel(), nullptr);
    EXPECT_EQ(ladybug->getProgressLabel()->getString(), "0 / 10");
    // The tab sticks out beyond the picture's right edge; the close tab sits on it, hidden.
    EXPECT_FLOAT_EQ(ladybug->getShowButton()->getPosition().x, 1.1f * pictureSize.width);
    EXPECT_FLOAT_EQ(ladybug->getShowButton()->getPosition().y, 0.8f * pictureSize.height);
    EXPECT_TRUE(ladybug->getShowButton()->isVisible());
    EXPECT_FALSE(ladybug->getHideButton()->isVisible());
    // The member form uses the board's own kind, while the static form takes the kind and needs no
    // board.
    EXPECT_EQ(ladybug->getCollectedPuzzleItemPositionOnBoard(5), qx::Vec2(415.f, 240.f));
    EXPECT_EQ(PuzzleExperience::getCollectedPuzzleItemPositionOnBoard(PUZZLE_TEXASDRILL, 9), qx::Vec2(369.f, 200.f));
    EXPECT_EQ(PuzzleExperience::getCollectedPuzzleItemPositionOnBoard(PUZZLE_VELLORA, 0), qx::Vec2(324.f, 240.f));
    // Pieces are numbered 0 to 9; an index past the end gives the zero point instead of reading
    // beyond the table.
    EXPECT_EQ(ladybug->getCollectedPuzzleItemPositionOnBoard(10), qx::Vec2(0.f, 0.f));

    // Another kind: a "vellora" board without pieces, complete from the start.
    PuzzleExperience* other = board(static_cast<PUZZLE>(7));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getPuzzleName(), "vellora");
    EXPECT_EQ(PuzzleExperience::getPuzzleItemsCount(other->getPuzzleType()), 0);
    EXPECT_TRUE(other->isPuzzleComplete());
    EXPECT_EQ(other->getProgressLabel()->getString(), "0 / 0");
    EXPECT_EQ(other->getCollectedPuzzleItemPositionOnBoard(0), qx::Vec2(0.f, 0.f));
    // Adding to a board without pieces must leave the count at 0.
    other->addNextPuzzleItem();
    EXPECT_EQ(other->getNumPuzzleItemsCollected(), 0);
}

// Covers durations 0, 1, 0.3 and 0.5 s in one run. The order matters, since each slide starts from
// the state the one before left and the sound totals carry on.
TEST_F(PuzzleBoardTest, SlidesTheirSoundsAndTheLabelScale) {
    PuzzleExperience* puzzle = board(PUZZLE_VELLORA);
    const float scale = puzzle->getProgressLabel()->getScale();
    // A duration of zero takes effect within the call: position and label scale are final without
    // any time passing.
    puzzle->hidePuzzle(0.f);
    EXPECT_EQ(puzzle->getPosition(), qx::Vec2(-300.f, 320.f));
    EXPECT_FLOAT_EQ(puzzle->getProgressLabel()->getScale(), 0.5f * scale);
    EXPECT_EQ(soundsPlayed("puzzle_board_move_whoosh_closed.mp3"), 0u);

    puzzle->showPuzzle(1.f);
    EXPECT_EQ(soundsPlayed("puzzle_board_move_whoosh_open.mp3"), 1u);
    // Opening restores the label's full scale at the start of the slide, while closing halves it
    // at the end, so the label is never small on a moving board.
    EXPECT_FLOAT_EQ(puzzle->getProgressLabel()->getScale(), scale);
    // The shown flag and the two tabs switch when the slide begins, not when the board arrives.
    EXPECT_TRUE(puzzle->getIsPuzzleBoardShown());
    EXPECT_FALSE(puzzle->getShowButton()->isVisible());
    EXPECT_TRUE(puzzle->getHideButton()->isVisible());
    advanceSeconds(1.1);
    EXPECT_EQ(puzzle->getPosition(), qx::Vec2(568.f, 320.f));

    // A slide shorter than 0.5 s is silent; the label halves when the slide is over.
    puzzle->hidePuzzle(0.3f);
    EXPECT_EQ(soundsPlayed("puzzle_board_move_whoosh_closed.mp3"), 0u);
    EXPECT_FLOAT_EQ(puzzle->getProgressLabel()->getScale(), scale);
    advanceSeconds(0.4);
    EXPECT_FLOAT_EQ(puzzle->getProgressLabel()->getScale(), 0.5f * scale);
    EXPECT_EQ(puzzle->getPosition(), qx::Vec2(-300.f, 320.f));
    // The limit is inclusive: exactly 0.5 s is heard. The board is already closed here and the
    // sound still plays, bringing the total to 1 after two silent closings.
    puzzle->hidePuzzle(0.5f);
    EXPECT_EQ(soundsPlayed("puzzle_board_move_whoosh_closed.mp3"), 1u);
}

// The handlers are called directly with a null sender, so the lock must sit in the handlers
// themselves; a disabled touch flag alone would not stop these calls.
TEST_F(PuzzleBoardTest, TabsAreIgnoredWhileASlideRuns) {
    PuzzleExperience* puzzle = board(PUZZLE_TEXASDRILL);
    puzzle->hidePuzzle(0.f);
    puzzle->onBtnShowPuzzlePressed(nullptr);
    EXPECT_TRUE(puzzle->getIsPuzzleBoardShown());
    EXPECT_FALSE(puzzle->isTouchEnabled());
    puzzle->onBtnHidePuzzlePressed(nullptr);
    // The press during the opening slide is dropped, not queued: the board ends up at its opened
    // position and stays shown.
    EXPECT_TRUE(puzzle->getIsPuzzleBoardShown());
    // The slide started by a tab must be over within 0.55 s, and its end is what enables touch
    // again.
    advanceSeconds(0.55);
    EXPECT_TRUE(puzzle->isTouchEnabled());
    EXPECT_EQ(puzzle->getPosition(), qx::Vec2(568.f, 320.f));
    // With the slide finished the same press is accepted, and the flag falls at once.
    puzzle->onBtnHidePuzzlePressed(nullptr);
    EXPECT_FALSE(puzzle->getIsPuzzleBoardShown());
}

TEST_F(PuzzleBoardTest, TenPiecesCompleteThePuzzle) {
    PuzzleExperience* puzzle = board(PUZZLE_VELLORA);
    // Taken before the first piece, so the later check sees just the nodes that the pieces add,
    // one for each.
    const size_t children = puzzle->getBoard()->getChildrenCount();
    for (int piece = 0; piece < 10; ++piece) {
        EXPECT_FALSE(puzzle->isPuzzleComplete());
        // Before each addition the next index equals the number of pieces already on the board.
        EXPECT_EQ(puzzle->getNextCollectedPuzzleItemIndex(), piece);
        puzzle->addNextPuzzleItem();
    }
    EXPECT_TRUE(puzzle->isPuzzleComplete());
    // Index and count part ways at the end: the index stops at 9 while the count reaches 10, so
    // completeness cannot be told from the index.
    EXPECT_EQ(puzzle->getNextCollectedPuzzleItemIndex(), 9);
    EXPECT_EQ(puzzle->getNumPuzzleItemsCollected(), 10);
    EXPECT_EQ(puzzle->getProgressLabel()->getString(), "10 / 10");
    EXPECT_EQ(puzzle->getBoard()->getChildrenCount(), children + 10);
    // The next index names a piece: it never runs past the last one.
    puzzle->setNextPuzzleItem();
    EXPECT_EQ(puzzle->getNextCollectedPuzzleItemIndex(), 9);

    puzzle->flashAllActiveNeons();
    // The flash must leave the progress label alone.
    EXPECT_EQ(puzzle->getProgressLabel()->getNumberOfRunningActions(), 0u);
    // No check follows; the time lets whatever the flash started run on a full board.
    advanceSeconds(3.1);
}

}  // namespace
