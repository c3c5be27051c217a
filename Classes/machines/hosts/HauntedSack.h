#pragma once
// The catch game of the flying-sack ghost: a popup layer (it swallows every touch while it exists) that
// flies the ghost, its hands holding the sack, on a zigzag from the right edge to the left, and pays the
// prize once when the player touches the ghost within eight seconds.
//
// The sack is a child of its ghost; the ghost's parent is the stage that is paid. The end callback (a
// target and a selector, not retained: the ghost, which removes the sack) runs exactly once, whichever of
// the 8-second time-out, the 3-second pause after a catch or the end of the path comes first. The path
// takes a second per curve and crosses the design widths (1136 and 1664 points) in eight curves or more,
// so the time-out comes no later than the path's end. Game thread only.

#include "base/Selectors.h"
#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class ParticleSystemQuad;
class Sprite;
}  // namespace qx
class HauntedGhost;

class HauntedSack : public ModalLayer {
public:
    static constexpr float kCatchTime = 8.f;
    static constexpr float kEndAfterCatch = 3.f;
    static constexpr int kCoins = 20;

    static HauntedSack* create();
    bool init() override;
    ~HauntedSack() override;

    // From now on the ghost's hands are the sack picture.
    void addParentGhost(HauntedGhost* ghost, qx::Ref* target, qx::SEL_CallFunc selector);
    void setPotentialWin(double win) { m_dPotentialWin = win; }
    double getPotentialWin() const { return m_dPotentialWin; }
    void startMoving();

    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    // A touch at that world point: the catch when it hits the ghost. Whether it hit and paid.
    bool catchAt(const qx::Vec2& point);
    void shootCoinsAtBalance(int count);
    void onSackExperienceEnded();
    void onSackTimeOut(float dt);
    void removeLayer();
    void removeSprite(qx::Node* coin);

    bool isActive() const { return m_bActive; }
    bool isCaught() const { return m_bCaught; }
    bool isEnded() const { return m_bEnded; }
    qx::LabelBMFont* getWinLabel() const { return m_pWinLabel; }
    qx::Sprite* getSackPicture() const { return m_pSackPicture; }
    qx::ParticleSystemQuad* getTrail() const { return m_pTrail; }

private:
    HauntedSack() = default;
    void payStage(double win);
    void stopFlight();

    qx::Sprite* m_pSackPicture = nullptr;
    HauntedGhost* m_pGhost = nullptr;
    // Retained for the sack's lifetime; it hangs under the sack picture once the flight starts.
    qx::ParticleSystemQuad* m_pTrail = nullptr;
    qx::LabelBMFont* m_pWinLabel = nullptr;
    float m_fLabelScale = 1.f;
    double m_dPotentialWin = 0.0;
    bool m_bActive = false;
    bool m_bCaught = false;
    bool m_bEnded = false;
    bool m_bSeen = false;
    bool m_bToggle = true;
    bool m_bTouchesOn = true;
    float m_fStep = 0.f;
    qx::Ref* m_pTarget = nullptr;
    qx::SEL_CallFunc m_selector = nullptr;
};
