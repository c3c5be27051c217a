#pragma once
// The mystery-box prize popup. Its close calls the open stage's removeMysteryWinLayer(), which removes it
// and pays the prize; a second close is ignored, so the prize is paid once.

#include "app/ModalLayer.h"

class MysteryBoxWinLayer : public ModalLayer {
public:
    static MysteryBoxWinLayer* create();
    bool init() override;
    void setLabel(float prize) { m_fPrize = prize; }
    float getLabel() const { return m_fPrize; }
    void onClose(qx::Ref* sender = nullptr);

protected:
    float m_fPrize = 0.f;
    bool m_bClosed = false;
};
