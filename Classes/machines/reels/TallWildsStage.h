#pragma once
// The reel stage of the tall-wild machines (AppSettings::isTallWilds). Everything of BaseStage stays; on
// top of it every wild laid on a fresh strip becomes one picture three cells high, and the two cells above
// it become wilds too (fewer at the top of a strip). A tall wild that covers the three result rows exactly
// is animated when a line win reaches its column; the others only make their cells wild.
//
// Positions: a strip of n cells has its result rows at n - 4 (bottom) to n - 2 (top), n - 1 above the
// window; a tall wild starting at cell i starts at row i - (n - 4). Columns are 1 to 5 in the lists.
//
// The lists live from one spin to the next: filled as the strips are laid, read by that spin's stop and
// by the next spin's start, then emptied. The tall pictures are children of reel cell pictures and go with
// those cells; the list keeps a reference so that a stop reached late never touches a freed picture.

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "stage/BaseStage.h"

namespace qx {
class Animate;
class Sprite;
}  // namespace qx

class TallWildsStage : public BaseStage {
public:
    static constexpr int kWildType = 15;
    // How long the stop waits for an animated tall wild before the result is shown.
    static constexpr float kAnimatedStopDelay = 1.5f;

    static qx::Scene* scene();
    static TallWildsStage* create();
    bool init() override;
    ~TallWildsStage() override;

    // The music plays through the spin; the stage decides itself when it fades.
    void playBackgroundMusic() override {}
    void stopBackgroundMusic() override {}
    void setBtnStates(bool enabled) override;
    void initSymbolRatesService() override;
    // The paytable shows the machine's tall wild in place of the common one.
    void openInfoScreen() override;
    std::vector<std::string> infoScreenPictures() override;
    void preloadSpinStartPictures() override;
    void stopHighlightSpin() override;
    void processGenie() override {}
    void processSpin() override;
    void processStopSpin() override;
    void resetPosition1() override;
    void resetPosition2() override;
    void resetPosition3() override;
    void resetPosition4() override;
    void resetPosition5() override;
    // The number of lines cannot be changed on these machines.
    void onLine(qx::Ref* sender = nullptr) override;
    // Each reel makes its own stop sound as it stops (playStopSound).
    void playWheelStopSound() override {}

    void preloadAnimations();
    // The tall wilds of the strips just built: last spin's covered kept cells hidden, the lists emptied and
    // filled again from columns 1 to 5.
    void layTallWilds();
    // The kept cells that lie under a tall picture of the last spin which reached above the window.
    void hideSymbolsOnTopOfTalls();
    // Lays the tall wilds of one strip (column 1 to 5); nothing on a strip shorter than six cells.
    void addTallSymbols(SymbolSprite** cells, int cellCount, int column);
    void TallWildsStopSpin();
    void TallWildsEnd(float dt = 0.f);
    void animateTallSymbol(qx::Sprite* picture, int kind);
    // An animate action over the cached frames of the kind (missing ones left out), kept on its last frame.
    qx::Animate* getAnimationForTallSymbol(int kind);
    // The frame count of the kind on this machine; any kind other than 1 counts as 2.
    int getNumberOfAnimationFrames(int kind);
    float getAnimationStep();
    bool hasTallWildAnimation(int index);
    SymbolSprite** getColumnByIndex(int column);
    bool checkForSpecialWins();
    void playStopSound();

    const std::vector<qx::Vec2>& getTallStartPositions() const { return m_vTallStartPositions; }
    const std::vector<qx::RefPtr<qx::Sprite>>& getTallSprites() const { return m_vTallSprites; }
    const std::vector<int>& getTallKinds() const { return m_vTallKinds; }
    const std::vector<int>& getTallColumns() const { return m_vTallColumns; }

protected:
    TallWildsStage() = default;
    // A new picture of the kind; a stand-in of three cells when the machine's art is not there, so that a
    // machine without its download still lays and animates its tall wilds.
    qx::Sprite* createTallPicture(int kind, qx::Sprite* cellPicture);
    void makeCellWild(SymbolSprite* cell);
    void fadeMusicIfDone();

    // x = column 1 to 5, y = start row.
    std::vector<qx::Vec2> m_vTallStartPositions;
    std::vector<qx::RefPtr<qx::Sprite>> m_vTallSprites;
    std::vector<int> m_vTallKinds;
    std::vector<int> m_vTallColumns;
};
