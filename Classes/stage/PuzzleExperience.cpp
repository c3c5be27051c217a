/*
 * Builds the board as a node that slides as a whole, with the picture in m_pBoard and the pieces,
 * tabs and counter as its children. initWithPuzzle sets the counts and label scale, then
 * loadPuzzleBG makes the children from them. A tab press passes the m_bTouchEnabled gate and goes
 * to showPuzzle or hidePuzzle, which swap the tabs and move the node to the opened or closed
 * point; the owner sets both points before the first slide. addNextPuzzleItem advances the count,
 * the picture and the index together.
 */
#include "stage/PuzzleExperience.h"

#include <cstdio>
#include <new>

#include "actions/Actions.h"
#include "base/Selectors.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kMenuTouchPriority = -259;
// In seconds. The default slide of 0.5 just reaches it, so a tab press is heard while a quick or
// instant placement stays silent.
constexpr float kMinSoundedSlide = 0.5f;
// Seconds of one fade; flashAllActiveNeons chains four, so a flash lasts 3 seconds.
constexpr float kNeonFade = 0.75f;

// Piece positions on the picture, by kind and piece.
const float kPiecePositions[kPuzzleKinds][kPuzzleItemsPerPuzzle][2] = {
    {{324, 240},
     {228, 292},
     {322, 277},
     {372, 250},
     {452, 265},
     {193, 166},
     {326, 170},
     {451, 175},
     {141, 289},
     {530, 240}},
    {{324, 249},
     {281, 305},
     {316, 297},
     {327, 216},
     {222, 199},
     {415, 240},
     {284, 147},
     {384, 165},
     {190, 178},
     {461, 179}},
    {{324, 249},
     {322, 331},
     {316, 262},
     {340, 243},
     {232, 192},
     {400, 198},
     {302, 169},
     {373, 152},
     {283, 207},
     {369, 200}},
};

// PUZZLE is a plain int enum and can hold a value outside its three names; this test keeps such a
// value from indexing kPiecePositions.
bool isKnownKind(PUZZLE kind) {
    return kind >= 0 && kind < kPuzzleKinds;
}

}  // namespace

// The board comes back autoreleased, so the caller has to add it to a parent or retain it to keep
// it. A failed init deletes it and gives null.
PuzzleExperience* PuzzleExperience::createWithPuzzle(PUZZLE kind) {
    auto* board = new (std::nothrow) PuzzleExperience();
    if (board && board->initWithPuzzle(kind)) {
        board->autorelease();
        return board;
    }
    delete board;
    return nullptr;
}

PuzzleExperience::~PuzzleExperience() {
    m_vCollectedItems.clear();
}

bool PuzzleExperience::init() {
    return initWithPuzzle(PUZZLE_VELLORA);
}

bool PuzzleExperience::initWithPuzzle(PUZZLE kind) {
    if (!Node::init()) return false;
    m_ePuzzleType = kind;
    m_nNextCollectedPuzzleItemIndex = 0;
    m_nNumPuzzleItemsCollected = 0;
    m_fSlidingDuration = 0.5f;
    m_bIsPuzzleBoardShown = false;
    // One flag per piece. An unknown kind gets an empty list, on which addNextPuzzleItem returns
    // early and isPuzzleComplete is true.
    m_vCollectedItems.assign(static_cast<size_t>(getPuzzleItemsCount(kind)), false);
    // Has to be set before loadPuzzleBG, which scales the counter with it.
    m_fLabelScale = Tools::isHighRes() ? 1.f : 0.5f;
    loadPuzzleBG();
    m_bTouchEnabled = true;
    // Comes after loadPuzzleBG because the tabs do not exist earlier, and setButtonsEnabled passes
    // over null ones.
    setButtonsEnabled(true);
    return true;
}

// The name becomes part of the art's file names, so a kind outside the list still leads to an
// existing name.
std::string PuzzleExperience::getPuzzleName() const {
    if (m_ePuzzleType == PUZZLE_TEXASDRILL) return "texasdrill";
    if (m_ePuzzleType == PUZZLE_LADYBUG) return "ladybug";
    return "vellora";
}

int PuzzleExperience::getPuzzleItemsCount(PUZZLE kind) {
    return isKnownKind(kind) ? kPuzzleItemsPerPuzzle : 0;
}

// The point is in the picture's own coordinates, as pieces are children of m_pBoard:
// PUZZLE_TEXASDRILL with index 1 gives (322, 331). An unknown kind or index gives (0, 0).
Vec2 PuzzleExperience::getCollectedPuzzleItemPositionOnBoard(PUZZLE kind, int index) {
    if (!isKnownKind(kind) || index < 0 || index >= kPuzzleItemsPerPuzzle) return Vec2(0.f, 0.f);
    return Vec2(kPiecePositions[kind][index][0], kPiecePositions[kind][index][1]);
}

Vec2 PuzzleExperience::getCollectedPuzzleItemPositionOnBoard(int index) const {
    return getCollectedPuzzleItemPositionOnBoard(m_ePuzzleType, index);
}

std::string PuzzleExperience::image(const std::string& name) const {
    return Tools::imageNameByFeatureTag(name, kFeature);
}

void PuzzleExperience::loadPuzzleBG() {
    m_pBoard = Sprite::create(image("puzzle_collection_bg_" + getPuzzleName()));
    // A blank sprite replaces missing art, because the code below and the piece methods use
    // m_pBoard without a null check.
    if (!m_pBoard) m_pBoard = Sprite::create();
    // With its lower left corner on the node's origin, a point on the picture is the same point in
    // the node.
    m_pBoard->setAnchorPoint(Vec2(0.f, 0.f));
    m_pBoard->setPosition(Vec2(0.f, 0.f));
    addChild(m_pBoard);
    const Size picture = m_pBoard->getContentSize();
    setContentSize(picture);

    // The open tab's normal picture is the pressed-looking one, as the art is drawn.
    MenuItemImage* show =
        MenuItemImage::create(image("puzzle_collection_btn_show_pressed"), image("puzzle_collection_btn_show_static"),
                              this, menu_selector(PuzzleExperience::onBtnShowPuzzlePressed));
    // A plain item without art takes the place of a missing image, since showPuzzle and hidePuzzle
    // use both tab pointers unchecked.
    m_pShowButton = show ? static_cast<MenuItem*>(show)
                         : MenuItem::create(this, menu_selector(PuzzleExperience::onBtnShowPuzzlePressed));
    // The tab lies beyond the picture's right edge, so it can stay in view when the picture has
    // slid out to the left. A picture of 600 x 400 puts it at (660, 320).
    const Vec2 tab(1.1f * picture.width, 0.8f * picture.height);
    m_pShowButton->setPosition(tab);

    MenuItemImage* hide =
        MenuItemImage::create(image("puzzle_collection_btn_close_static"), image("puzzle_collection_btn_close_pressed"),
                              this, menu_selector(PuzzleExperience::onBtnHidePuzzlePressed));
    m_pHideButton = hide ? static_cast<MenuItem*>(hide)
                         : MenuItem::create(this, menu_selector(PuzzleExperience::onBtnHidePuzzlePressed));
    // Both tabs share one spot and only one is visible at a time; the board starts closed, so this
    // one starts hidden.
    m_pHideButton->setPosition(tab);
    m_pHideButton->setVisible(false);

    Menu* menu = Menu::create(m_pHideButton, m_pShowButton, nullptr);
    // With the menu at the origin, the tabs' positions are also points on the picture;
    // getOpenButtonGlobalPosition relies on that.
    menu->setPosition(Vec2(0.f, 0.f));
    menu->setTouchPriority(kMenuTouchPriority);
    m_pBoard->addChild(menu);

    // Just below the tab's centre: a tab 100 high puts the counter 15 lower.
    m_ptLabelClosedPosition = Vec2(tab.x, tab.y - 0.15f * m_pHideButton->getContentSize().height);
    m_ptLabelOpenedPosition = Vec2(0.5f * picture.width, 0.15f * picture.height);

    const std::string text =
        std::to_string(m_nNextCollectedPuzzleItemIndex) + " / " + std::to_string(getPuzzleItemsCount(m_ePuzzleType));
    m_pProgressLabel = LabelBMFont::create(
        text, Tools::fontNameByFeatureWithFeatureWithNoCache("puzzle_font_progress_counter", kFeature));
    if (!m_pProgressLabel) {
        // Without the feature's font the counter still shows, in the lobby font.
        SmartLogger::log("PuzzleExperience::loadPuzzleBG - no counter font, the lobby font stands in");
        m_pProgressLabel = LabelBMFont::create(text, Tools::fontNameForName("LobbyFont"));
    }
    // When the lobby font fails too, the board works without a counter, and later uses of the
    // label test for null.
    if (m_pProgressLabel) {
        m_pProgressLabel->setPosition(m_ptLabelClosedPosition);
        m_pProgressLabel->setScale(m_fLabelScale);
        m_pBoard->addChild(m_pProgressLabel, 1);
    }
}

void PuzzleExperience::onBtnShowPuzzlePressed(Ref*) {
    if (!m_bTouchEnabled) return;
    m_bTouchEnabled = false;
    // The gate opens again when the slide is due to end, so presses during the slide are ignored.
    scheduleOnce(schedule_selector(PuzzleExperience::enableTouch), m_fSlidingDuration);
    showPuzzle(m_fSlidingDuration);
}

void PuzzleExperience::onBtnHidePuzzlePressed(Ref*) {
    if (!m_bTouchEnabled) return;
    m_bTouchEnabled = false;
    scheduleOnce(schedule_selector(PuzzleExperience::enableTouch), m_fSlidingDuration);
    hidePuzzle(m_fSlidingDuration);
}

void PuzzleExperience::enableTouch(float) {
    m_bTouchEnabled = true;
}

// Starts no timer of its own: the tabs' handlers return at once until enableTouch runs.
void PuzzleExperience::disableTouch() {
    m_bTouchEnabled = false;
}

void PuzzleExperience::showPuzzle(float duration) {
    if (duration >= kMinSoundedSlide)
        getSharedSoundHelper()->playFeatureEffect("puzzle_board_move_whoosh_open.mp3", kFeature);
    if (m_pProgressLabel) {
        // The counter moves onto the picture at the start of the opening slide, while closing
        // moves it back only at the end.
        m_pProgressLabel->setPosition(m_ptLabelOpenedPosition);
        m_pProgressLabel->setScale(m_fLabelScale);
    }
    m_bIsPuzzleBoardShown = true;
    m_pShowButton->setVisible(false);
    m_pHideButton->setVisible(true);
    // Ends a slide still under way, so that two moves do not pull the node to different points;
    // the new one starts from wherever the node is.
    stopAllActions();
    runAction(MoveTo::create(duration, m_ptOpenedPosition));
}

void PuzzleExperience::placeLabelClosed(float) {
    if (!m_pProgressLabel) return;
    m_pProgressLabel->setPosition(m_ptLabelClosedPosition);
    // Beside the tab the counter is half its size on the open board: 0.5 in high resolution,
    // otherwise 0.25.
    m_pProgressLabel->setScale(0.5f * m_fLabelScale);
}

void PuzzleExperience::hidePuzzle(float duration) {
    if (duration >= kMinSoundedSlide)
        getSharedSoundHelper()->playFeatureEffect("puzzle_board_move_whoosh_closed.mp3", kFeature);
    if (duration > 0.f) {
        // The counter rides along on the picture until the slide is over, then jumps to the tab.
        scheduleOnce(schedule_selector(PuzzleExperience::placeLabelClosed), duration);
    } else {
        placeLabelClosed(0.f);
    }
    m_bIsPuzzleBoardShown = false;
    m_pShowButton->setVisible(true);
    m_pHideButton->setVisible(false);
    stopAllActions();
    if (duration > 0.f) {
        runAction(MoveTo::create(duration, m_ptClosedPosition));
    } else {
        // Without a duration the node is placed at once, which suits setting up a closed board.
        setPosition(m_ptClosedPosition);
    }
}

// Moves the node only: the shown flag, the tabs and the counter stay as they are.
void PuzzleExperience::movePuzzleTo(const Vec2& point, float duration) {
    stopAllActions();
    runAction(MoveTo::create(duration, point));
}

void PuzzleExperience::setButtonsEnabled(bool enabled) {
    if (m_pShowButton) m_pShowButton->setEnabled(enabled);
    if (m_pHideButton) m_pHideButton->setEnabled(enabled);
}

// Lasts until the next showPuzzle or hidePuzzle, each of which sets the visibility of both tabs.
void PuzzleExperience::hideOpenClosedButtons() {
    if (m_pShowButton) m_pShowButton->setVisible(false);
    if (m_pHideButton) m_pHideButton->setVisible(false);
}

// Leaves the index alone, so repeated calls give new sprites of the same piece. Missing art gives
// a blank sprite, which callers can place without a null check.
Sprite* PuzzleExperience::getNextCollectedPuzzleSprite() const {
    char name[96];
    std::snprintf(name, sizeof name, "puzzle_collection_%s_item_%d", getPuzzleName().c_str(),
                  m_nNextCollectedPuzzleItemIndex);
    Sprite* piece = Sprite::create(image(name));
    return piece ? piece : Sprite::create();
}

void PuzzleExperience::addNextPuzzleItem() {
    // A board without pieces has nothing to add.
    if (m_vCollectedItems.empty()) return;
    ++m_nNumPuzzleItemsCollected;
    updateProgressLabel();
    Sprite* piece = getNextCollectedPuzzleSprite();
    piece->setPosition(getCollectedPuzzleItemPositionOnBoard(m_nNextCollectedPuzzleItemIndex));
    m_pBoard->addChild(piece);
    // Picture, position and flag all use the current index, so it may advance only after this
    // line. The tenth piece completes the list and the index stays at 9.
    m_vCollectedItems[static_cast<size_t>(m_nNextCollectedPuzzleItemIndex)] = true;
    if (!isPuzzleComplete()) setNextPuzzleItem();
}

void PuzzleExperience::setNextPuzzleItem() {
    // The index names a piece: it never runs past the last one.
    const int last = static_cast<int>(m_vCollectedItems.size()) - 1;
    if (m_nNextCollectedPuzzleItemIndex < last) ++m_nNextCollectedPuzzleItemIndex;
}

bool PuzzleExperience::isPuzzleComplete() const {
    for (bool collected : m_vCollectedItems) {
        if (!collected) return false;
    }
    return true;
}

void PuzzleExperience::updateProgressLabel() {
    if (!m_pProgressLabel) return;
    m_pProgressLabel->setString(std::to_string(m_nNumPuzzleItemsCollected) + " / " +
                                std::to_string(getPuzzleItemsCount(m_ePuzzleType)));
}

// Runs on the picture's children except the counter, so the tabs' menu gets the action as well.
// The chain ends with a fade in, which leaves the pieces visible.
void PuzzleExperience::flashAllActiveNeons() {
    for (Node* child : m_pBoard->getChildren()) {
        if (child == m_pProgressLabel) continue;
        child->runAction(Sequence::create(FadeOut::create(kNeonFade), FadeIn::create(kNeonFade),
                                          FadeOut::create(kNeonFade), FadeIn::create(kNeonFade), nullptr));
    }
}

Vec2 PuzzleExperience::getOpenButtonGlobalPosition() const {
    return m_pBoard->convertToWorldSpace(m_pShowButton->getPosition());
}
