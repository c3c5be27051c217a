#pragma once
// The picture board of the puzzle side feature: the puzzle picture that slides in from the machine's left
// edge with the pieces collected so far, a "collected / total" counter and the tab that opens and closes it.
// The feature's manager decides when a piece is won, flies it in and pays the completion prize; the board
// only shows, places and counts.
//
// Art, font and sounds come with the feature package "puzzle_experience". A kind outside the three puzzles
// gives a "vellora" board without pieces (0 of 0, complete). Game thread only.

#include <string>
#include <vector>

#include "nodes/Node.h"
#include "stage/PuzzleType.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class Sprite;
}  // namespace qx

class PuzzleExperience : public qx::Node {
public:
    static constexpr const char* kFeature = "puzzle_experience";

    static PuzzleExperience* createWithPuzzle(PUZZLE kind);
    ~PuzzleExperience() override;

    bool init() override;
    bool initWithPuzzle(PUZZLE kind);

    std::string getPuzzleName() const;
    static int getPuzzleItemsCount(PUZZLE kind);
    static qx::Vec2 getCollectedPuzzleItemPositionOnBoard(PUZZLE kind, int index);
    qx::Vec2 getCollectedPuzzleItemPositionOnBoard(int index) const;

    void setClosedPosition(const qx::Vec2& point) { m_ptClosedPosition = point; }
    void setOpenedPosition(const qx::Vec2& point) { m_ptOpenedPosition = point; }
    void setSlidingDuration(float seconds) { m_fSlidingDuration = seconds; }

    void showPuzzle(float duration);
    void hidePuzzle(float duration);
    void movePuzzleTo(const qx::Vec2& point, float duration);

    void onBtnShowPuzzlePressed(qx::Ref* sender);
    void onBtnHidePuzzlePressed(qx::Ref* sender);
    void enableTouch(float dt = 0.f);
    void disableTouch();
    void setButtonsEnabled(bool enabled);
    void hideOpenClosedButtons();

    // A new sprite of the next piece ("puzzle_collection_<name>_item_<index>").
    qx::Sprite* getNextCollectedPuzzleSprite() const;
    void addNextPuzzleItem();
    void setNextPuzzleItem();
    bool isPuzzleComplete() const;
    void updateProgressLabel();
    void flashAllActiveNeons();

    PUZZLE getPuzzleType() const { return m_ePuzzleType; }
    bool getIsPuzzleBoardShown() const { return m_bIsPuzzleBoardShown; }
    bool isTouchEnabled() const { return m_bTouchEnabled; }
    int getNumPuzzleItemsCollected() const { return m_nNumPuzzleItemsCollected; }
    int getNextCollectedPuzzleItemIndex() const { return m_nNextCollectedPuzzleItemIndex; }
    qx::Sprite* getBoard() const { return m_pBoard; }
    qx::LabelBMFont* getProgressLabel() const { return m_pProgressLabel; }
    qx::MenuItem* getShowButton() const { return m_pShowButton; }
    qx::MenuItem* getHideButton() const { return m_pHideButton; }
    qx::Vec2 getOpenButtonGlobalPosition() const;

private:
    PuzzleExperience() = default;
    void loadPuzzleBG();
    std::string image(const std::string& name) const;
    void placeLabelClosed(float dt);

    PUZZLE m_ePuzzleType = PUZZLE_VELLORA;
    int m_nNextCollectedPuzzleItemIndex = 0;
    int m_nNumPuzzleItemsCollected = 0;
    std::vector<bool> m_vCollectedItems;
    float m_fSlidingDuration = 0.5f;
    bool m_bIsPuzzleBoardShown = false;
    bool m_bTouchEnabled = true;
    qx::Sprite* m_pBoard = nullptr;
    qx::MenuItem* m_pShowButton = nullptr;
    qx::MenuItem* m_pHideButton = nullptr;
    qx::Vec2 m_ptClosedPosition;
    qx::Vec2 m_ptOpenedPosition;
    qx::Vec2 m_ptLabelClosedPosition;
    qx::Vec2 m_ptLabelOpenedPosition;
    qx::LabelBMFont* m_pProgressLabel = nullptr;
    float m_fLabelScale = 1.f;
};
