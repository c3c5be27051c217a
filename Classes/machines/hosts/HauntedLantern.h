#pragma once
// The lantern of the haunted-house machine: it holds up to six caught ghosts, each shown as a lit cell,
// sucks a ghost in with its beam, blows one out when full, and now and then jumps while it holds ghosts.
// It knows nothing of spins: the stage asks for an animation and is called back once when it ends.
//
// A suck asked while a suck or a blow runs is dropped without a callback; a blow-out always runs. The count
// rises by one at the end of each suck (never past 6) and only the stage resets it. Every draw of the idle
// jump goes through RandomSource. Game thread only.

#include <vector>

#include "base/Selectors.h"
#include "nodes/Node.h"

namespace qx {
class LabelBMFont;
class Sprite;
}  // namespace qx
class HauntedGhost;

class HauntedLantern : public qx::Node {
public:
    static constexpr int kCells = 6;
    static constexpr float kIdleCheckInterval = 3.f;

    static HauntedLantern* create();
    bool init() override;

    void setNumberOfGhosts(int count);
    void lightUpGlow(int cell);
    bool isFull() const { return m_nGhostCount >= kCells; }
    int getGhostCount() const { return m_nGhostCount; }
    void resetGhostCount() { m_nGhostCount = 0; }
    bool isBusy() const { return m_bBusy; }

    void animateSuck(HauntedGhost* ghost, qx::Ref* target, qx::SEL_CallFunc selector);
    void animateBlowOut(HauntedGhost* ghost, qx::Ref* target, qx::SEL_CallFunc selector);
    void onSuckAnimationEnd();
    void onBlowAnimatioEnd();

    void fadeOutAll();
    void fadeInAll();
    void onFadeInEnd();
    void playSuckInEffect();
    void playBlowOutEffect();
    void playLatchCloseEffect();
    void removeNode(qx::Node* child);

    void checkShouldPlayIdleAnimation(float dt);
    void playJumpAnimation();

    qx::Sprite* getBody() const { return m_pBody; }
    qx::Sprite* getBeam() const { return m_pBeam; }
    qx::Sprite* getLid() const { return m_pLid; }
    qx::Sprite* getBackgroundGlow() const { return m_pBackgroundGlow; }
    qx::Sprite* getInnerGlow() const { return m_pInnerGlow; }
    qx::Sprite* getCellGlow(int cell) const;
    // The "n/6" label of the last suck, while it shows.
    qx::LabelBMFont* getCountLabel() const { return m_pCountLabel; }

private:
    HauntedLantern() = default;
    // Points the beam at the ghost; the distance from the beam to the ghost.
    float aimBeam(HauntedGhost* ghost);
    void callBack();

    int m_nGhostCount = 0;
    bool m_bBusy = false;
    qx::Ref* m_pTarget = nullptr;
    qx::SEL_CallFunc m_selector = nullptr;
    qx::Node* m_pContainer = nullptr;
    qx::Sprite* m_pBackgroundGlow = nullptr;
    qx::Sprite* m_pLid = nullptr;
    qx::Sprite* m_pBeam = nullptr;
    qx::Sprite* m_pBody = nullptr;
    qx::Sprite* m_pInnerGlow = nullptr;
    std::vector<qx::Sprite*> m_vCellGlows;
    qx::LabelBMFont* m_pCountLabel = nullptr;
    qx::Vec2 m_lidStart;
    qx::Vec2 m_containerStart;
};
