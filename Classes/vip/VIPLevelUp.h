#pragma once
// The level-250 celebration that opens the VIP lounge. startUnlockExperience marks the lounge unlocked and
// plays the celebration; closing it (once) tells the registered responder, or else the open machine's
// removeLevelComplete().

#include "app/ModalLayer.h"
#include "base/Selectors.h"

class VIPLevelUp : public ModalLayer {
public:
    static VIPLevelUp* create();
    bool init() override;
    void registerResponder(qx::Ref* target, qx::SEL_CallFunc selector);
    void startUnlockExperience();
    void onClose(qx::Ref* sender = nullptr);
    bool isClosed() const { return m_bClosed; }

protected:
    VIPLevelUp() = default;

    qx::Ref* m_pResponderTarget = nullptr;
    qx::SEL_CallFunc m_pfnResponderSelector = nullptr;
    bool m_bClosed = false;
};
