#pragma once
// Bonus game number 10, TNT nuggets: three rounds of a timing game in a wild-west mine. A needle swings
// across the power bar (5 % to 95 % of it, 1.5 s a way, fastest in the middle); the fire button or a touch
// on the power bar stops it, Bob works the detonator, the mountain blows up and rocks and nuggets rain down.
// Where the needle stopped gives the round: the centre 13 % of the bar 240 (and a bonus nugget on Bob), the
// middle half 170, the rest 100; the bounds themselves belong to the outer zone. The nuggets fly to the win
// bar while the win counts up in 40 steps of 0.05 s. After the third round the total (300 to 720, in line
// bets) goes back through the bonus base's capped close, 5.5 s after the last round's nuggets.
//
// Touches: the fire button's and the play button's menus at -259; the game's own handler at -260 claims
// only touches on the power bar, ahead of the popup's blocker (at -259 it swallows every touch, so a
// handler behind it would never see one). A touch or press while the game is not armed does nothing, so
// two quick touches detonate once.
//
// Every draw (the throw offsets and delays, the landing sound) goes through RandomSource. Every picture,
// particle system, sound and the font are the "bonus_tnt" feature's; the mountain and its damage image show
// a window-wide, centred cut of their art, so the pieces and the sign placed in their coordinates land
// where the window puts them.

#include <string>
#include <vector>

#include "bonus/common/Bonus.h"

namespace qx {
class LabelBMFont;
class Menu;
class MenuItem;
class Scene;
class Sprite;
}  // namespace qx

class TntNuggetsBonus : public Bonus {
public:
    static constexpr const char* kFeature = "bonus_tnt";
    static constexpr int kRounds = 3;
    static constexpr int kCountUpSteps = 40;
    static constexpr float kCountUpInterval = 0.05f;
    static constexpr int kTouchPriority = -260;
    static constexpr int kPlayButtonTag = 2;
    // For a scripted player's tap-node.
    static constexpr int kFireButtonTag = 21001;

    static TntNuggetsBonus* create();
    // The pictures the game makes sprites of, its blasts' included, for its opener to have decoded first.
    static std::vector<std::string> pictures();
    static qx::Scene* scene();
    ~TntNuggetsBonus() override;

    bool init() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;

    // The fire button's action; nothing unless armed.
    void detonate(qx::Ref* sender = nullptr);
    // The play button's action.
    void startGame(qx::Ref* sender = nullptr);
    // The zone of the needle where it is now: 3 the centre band, 2 the middle band, 1 the rest.
    int getNeedlePosition() const;
    // The round values of the zones 1 to 3.
    static int roundValueOfZone(int zone);
    // The pieces a round of that zone throws, in throwing order.
    static const std::vector<std::string>& piecesOfZone(int zone);

    void setButtonState(bool enabled);
    void showLabels(bool visible);
    void animateFireButton();
    void registerTouchDispatcher();

    // ---- state, for the machine and tests ----------------------------------------------------------------
    int getRound() const { return m_nRound; }
    int getRoundWin() const { return m_nRoundWin; }
    int getTotalWin() const { return m_nTotalWin; }
    bool isArmed() const { return m_bArmed; }
    const std::vector<qx::Sprite*>& getPieces() const { return m_pieces; }
    qx::Sprite* getSplash() const { return m_pSplash; }
    qx::Sprite* getPowerBar() const { return m_pPowerBar; }
    qx::Sprite* getNeedle() const { return m_pNeedle; }
    qx::Sprite* getDetonatedMountain() const { return m_pDetonatedMountain; }
    qx::Sprite* getBob() const { return m_pBob; }
    qx::MenuItem* getFireButton() const { return m_pFireButton; }
    qx::MenuItem* getPlayButton() const { return m_pPlayButton; }
    qx::LabelBMFont* getWinLabel() const { return m_pWinLabel; }
    qx::LabelBMFont* getRoundLabel() const { return m_pRoundLabel; }

protected:
    TntNuggetsBonus() = default;

    void initScene();
    void showInfoScreen();
    void removeSplash();
    void startNewRound();
    void disableFireButon();
    void animateDetonatingBob();
    void showNeedleStopParticle();
    void animateExplosion();
    void vibrateGround();
    void showSmoke();
    void throwNuggets();
    void onPieceLanded();
    void throwNuggetOnBob();
    void moveNuggetsToWinBar();
    void onNuggetArrived(qx::Sprite* nugget, size_t nuggets);
    void countUp(float dt);
    void endGame();

    // A picture of the package; an empty sprite, logged, when the package lacks it.
    qx::Sprite* picture(const std::string& name) const;
    // Shows the package's picture on the sprite, cut to the window's width around its middle.
    void showWindowWide(qx::Sprite* sprite, const std::string& name) const;
    void setLabel(qx::LabelBMFont* label, int value) const;

    qx::Size m_screenSize;
    qx::Sprite* m_pSplash = nullptr;
    qx::Sprite* m_pBob = nullptr;
    qx::Sprite* m_pBobShadow = nullptr;
    qx::Sprite* m_pMountain = nullptr;
    qx::Sprite* m_pGround = nullptr;
    qx::Sprite* m_pDetonatedMountain = nullptr;
    qx::Sprite* m_pKaBoom = nullptr;
    qx::Sprite* m_pTntBar = nullptr;
    qx::Sprite* m_pPowerBar = nullptr;
    qx::Sprite* m_pNeedle = nullptr;
    qx::Sprite* m_pWinBar = nullptr;
    qx::Menu* m_pFireMenu = nullptr;
    qx::MenuItem* m_pFireButton = nullptr;
    qx::Menu* m_pPlayMenu = nullptr;
    qx::MenuItem* m_pPlayButton = nullptr;
    qx::LabelBMFont* m_pWinLabel = nullptr;
    qx::LabelBMFont* m_pRoundLabel = nullptr;
    // Not owned: the scene holds the pieces.
    std::vector<qx::Sprite*> m_pieces;
    int m_nRound = 0;
    int m_nRoundWin = 0;
    int m_nTotalWin = 0;
    int m_nZone = 1;
    int m_nLandedPieces = 0;
    int m_nCountUpStep = 0;
    size_t m_nArrivedNuggets = 0;
    float m_fLabelScale = 1.f;
    bool m_bSplashRemoved = false;
    bool m_bArmed = false;
    bool m_bEnded = false;
};
