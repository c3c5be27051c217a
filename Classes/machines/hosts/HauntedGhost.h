#pragma once
// The ghost of the haunted-house machine: a body that bobs, hands that wave and a head that nods with a
// sound now and then. It roams over the reels, can be touched, is sucked into and blown out of the lantern,
// flies into a point and bursts (the possession), and carries the money sack of the flying-sack ghost.
//
// Callbacks (touch, movement, special experience) are a target and a selector, not retained: the target is
// the stage that owns the ghost, whose removal stops the ghost's actions first. Each is called at most once
// per request and then cleared. The pictures are the machine's ("ghost_Body", "ghost_Head", "ghost_Hands",
// "ghost_Spread", "ghost_FlyingSack", "ghost_bonus"); a missing one is drawn as a stand-in of its size.
// Every draw goes through RandomSource. Game thread only.

#include "base/Selectors.h"
#include "nodes/Node.h"

namespace qx {
class Sprite;
}
class HauntedSack;

class HauntedGhost : public qx::Node {
public:
    static constexpr float kRoamingSpeed = 150.f;
    static constexpr int kSackZOrder = 1000;

    static HauntedGhost* create();
    // Has the texture cache decode ahead the ghost's pictures: a ghost comes in the frame its spin starts.
    static void preloadPictures();
    bool init() override;

    void showGhostAt(const qx::Vec2& point) { setPosition(point); }
    void hideGhost();
    void fadeOut(float delay, float duration);
    void fadeIn(float delay, float duration);
    void setGhostType(int type) { m_nGhostType = type; }
    int getGhostType() const { return m_nGhostType; }
    qx::Sprite* getGhostBodySprite() const { return m_pBody; }
    qx::Sprite* getGhostHandsSprite() const { return m_pHands; }
    qx::Sprite* getGhostHeadSprite() const { return m_pHead; }
    qx::Sprite* getGhostSpreadSprite() const { return m_pSpread; }
    qx::Size getGhostSize() const;
    void enableSound() { m_bSoundOn = true; }
    void disableSound() { m_bSoundOn = false; }
    bool isSoundOn() const { return m_bSoundOn; }

    // Touch on, with an invisible menu item over the body that calls onTouch.
    void subscribeToOnTouch(qx::Ref* target, qx::SEL_CallFunc selector);
    void onTouch();
    void onTouchItem(qx::Ref*) { onTouch(); }
    void disableTouch() { m_bTouchOn = false; }
    bool isTouchOn() const { return m_bTouchOn; }

    // A point in the window's middle band: x from 0.1 to 0.9 of the width, y from 0.4 to 0.8 of the height.
    qx::Vec2 getRandomPositon();
    // The body's visual centre in world space.
    qx::Vec2 getGhostPosition() const;
    void startRandomMovement();
    bool isRoaming() const { return m_bRoaming; }
    bool isMirrored() const { return m_bMirrored; }
    // Faces the way of travel and moves at `speed` points per second; the callback when it arrives.
    void moveGhostTo(const qx::Vec2& point, qx::Ref* target, qx::SEL_CallFunc selector, float speed);
    void onMoveEnd();
    void bobHead(float delay, int kind);
    int getHeadNodKind() const { return m_nHeadNodKind; }
    void playHeadSound();
    void onHeadMovementEnd();

    // Flies to the world point, bursts and calls back.
    void runPossessAnimation(const qx::Vec2& point, qx::Ref* target, qx::SEL_CallFunc selector);
    void onGhostSuckEnd();

    // The flying sack: the ghost flies off the right edge, turns and carries the sack across; the callback
    // when the sack experience ends (once).
    void StartFlyingSackExperience(qx::Ref* target, qx::SEL_CallFunc selector, double win);
    void bringFlyingSack();
    void onSpecialGhostExperienceEnd();
    HauntedSack* getFlyingSack() const { return m_pSack; }

    void holdFlyingSack(bool on);
    void changeHandsToPointAtBonus(bool on);
    void fadeOutSpecialGhost();

private:
    HauntedGhost() = default;
    void callMovementCallback();

    int m_nGhostType = 0;
    bool m_bSoundOn = true;
    bool m_bTouchOn = false;
    bool m_bRoaming = false;
    bool m_bMirrored = false;
    int m_nHeadNodKind = 0;
    qx::Vec2 m_headStart;
    qx::Vec2 m_handsStart;
    qx::Ref* m_pTouchTarget = nullptr;
    qx::SEL_CallFunc m_touchSelector = nullptr;
    qx::Ref* m_pMoveTarget = nullptr;
    qx::SEL_CallFunc m_moveSelector = nullptr;
    qx::Ref* m_pSpecialTarget = nullptr;
    qx::SEL_CallFunc m_specialSelector = nullptr;
    HauntedSack* m_pSack = nullptr;
    qx::Node* m_pContainer = nullptr;
    qx::Sprite* m_pSpread = nullptr;
    qx::Sprite* m_pBody = nullptr;
    qx::Sprite* m_pHead = nullptr;
    qx::Sprite* m_pHands = nullptr;
};
