#pragma once
// The teleporting sack: a winged money bag over a darkened, star-filled screen that vanishes and reappears
// five times (a beam closes it from top and bottom in 1 s and opens it elsewhere), each time at another of
// nine places and with another coin prize on its label, then flies away to the left. A tap on it pays the
// prize its label shows at that moment to the parent stage's coin balance (whatever currency the machine
// bets); then coins fly to the balance and the last one ends the sack.
//
// The opener adds it directly on a reel stage (tag kTag), sets the prize range and calls
// startTeleporingRoutine(); the jumps land at 1, 4, 7, 10 and 13 s, the fly-out starts at 16 s. The end asks
// the parent stage's removeFlyingSackLayer() every second until the sack is gone; that operation removes a
// child with kTag. A popup: it swallows every touch below it while it is open. All of its timed steps are
// actions or schedules of the sack or its children and stop with its removal. Game thread only.

#include <vector>

#include "stage/StageHooks.h"
#include "stage/StageScreens.h"
#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class ParticleSystemQuad;
class Sprite;
}  // namespace qx

class SackSprite;

class TeleportingSack : public ModalLayer, public TeleportingSackScreen {
public:
    static constexpr int kTag = StageHooks::kTeleportingSackTag;
    static constexpr int kJumps = 5;
    // Seconds between the starts of two jumps, and from the last landing to the fly-out.
    static constexpr float kJumpInterval = 3.f;
    // Points per second of the fly-out.
    static constexpr float kFlyOutSpeed = 300.f;
    static constexpr int kCoins = 20;

    // Autoreleased; nullptr when it cannot be built.
    static TeleportingSack* create();
    // The pictures of its three looks (a sack and its wings each), one drawn as it is made: its machine has them
    // decoded on the workers as it opens.
    static std::vector<std::string> pictures();
    bool init() override;
    ~TeleportingSack() override;

    // The prize range, whole numbers of coins: a prize is min + a draw below (max - min), both truncated; a
    // range whose whole max is not above its whole min pays min.
    void setWinRange(double min, double max) override;
    void startTeleporingRoutine() override;
    qx::Node* asNode() override { return this; }
    void teleport();
    void TeleportToLocation();
    void delayedSpeedChange();
    void FlyOut();
    void makePotentialWin();
    void setPotentialWin(double win) { m_dPotentialWin = win; }
    double getPotentialWin() const { return m_dPotentialWin; }
    bool isActive() const { return m_bActive; }
    bool isCaught() const { return m_bCaught; }
    void startFlyingAnimation(float period);
    void setWingMoveSpeed(float period);
    void onBagTouch(qx::Ref* sender = nullptr);
    void shootCoinsAtBalance(int count);
    void removeSprite(qx::Node* sprite);
    void removeLayer(qx::Node* sprite);
    void removeLayerOnDelay(float dt);
    void stopMoving();
    void removeSceneCache() {}

    void update(float dt) override;

    SackSprite* getSack() const { return m_pSack; }
    qx::LabelBMFont* getWinLabel() const { return m_pWinLabel; }
    // The places not yet jumped to.
    const std::vector<qx::Vec2>& getFreeLocations() const { return m_vFreeLocations; }
    int getJumpsLeft() const { return m_nJumpsLeft; }
    float getVisiblePercent() const { return m_fVisiblePercent; }
    bool isEnded() const { return m_bEnded; }

protected:
    TeleportingSack() = default;

    float m_fLabelScale = 1.f;
    SackSprite* m_pSack = nullptr;
    qx::Sprite* m_pLeftWing = nullptr;
    qx::Sprite* m_pRightWing = nullptr;
    qx::Node* m_pBackdrop = nullptr;
    double m_dWinMin = 0.0;
    double m_dWinMax = 0.0;
    qx::LabelBMFont* m_pWinLabel = nullptr;
    int m_nJumpsLeft = kJumps - 1;
    float m_fVisiblePercent = 100.f;
    float m_fVisibleRate = 0.f;
    qx::ParticleSystemQuad* m_pBeamTop = nullptr;
    qx::ParticleSystemQuad* m_pBeamBottom = nullptr;
    qx::ParticleSystemQuad* m_pStars = nullptr;
    std::vector<qx::Vec2> m_vFreeLocations;
    bool m_bCaught = false;
    bool m_bActive = false;
    bool m_bEnded = false;
    double m_dPotentialWin = 0.0;
};
