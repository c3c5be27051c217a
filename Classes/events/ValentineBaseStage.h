#pragma once
// The Valentine machine's stage, in the part its personal goal needs: when the heart tank reaches the goal the
// spin's result display is held and the personal-goal popup (ValentinePersonalWinLayer) is shown as a child of
// the stage; its collect pays the prize through the wallet, empties the tank and shows the held result.
// The prize is paid once per goal: onPersonalGoalCollect acts only while a goal is reached.

#include "stage/BaseStage.h"

class ValentineBaseStage : public BaseStage {
public:
    static constexpr int kPersonalGoalPopupZOrder = 21;

    static qx::Scene* scene();
    static ValentineBaseStage* create();
    bool init() override;

    // The heart tank reached its goal with this prize: the popup opens; the result display waits for it.
    virtual void dispPersonalWinLayer(int prize);
    // Pays the prize (coins), empties the tank, shows the held result. Nothing (logged) without a goal.
    virtual void onPersonalGoalCollect(double prize);
    void dispMatchingInfo() override;

    bool isPersonalGoalReached() const { return m_bPersonalGoalReached; }
    int getHeartsCollected() const { return m_nHeartsCollected; }
    void setHeartsCollected(int hearts) { m_nHeartsCollected = hearts; }

protected:
    ValentineBaseStage() = default;

    bool m_bPersonalGoalReached = false;
    // The spin's result display waits for the collect.
    bool m_bResultHeld = false;
    int m_nHeartsCollected = 0;
};
