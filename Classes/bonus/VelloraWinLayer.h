#pragma once
// The top-tier win celebration: setM_rNumber(win), startAction(); when the player closes it, it calls the stage's
// removeVelloraWinLayer() and then setM_fBigWin(false). The layer shows the amount; a touch on it closes it, claimed,
// once. Touch priority -259, as every in-machine popup.

#include "nodes/Layer.h"

namespace qx {
class LabelBMFont;
}

class VelloraWinLayer : public qx::Layer {
public:
    static VelloraWinLayer* create();
    void setM_rNumber(double amount) { m_dAmount = amount; }
    bool init() override;
    void setLabel(float amount);
    void startAction();
    double getAmount() const { return m_dAmount; }
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void registerWithTouchDispatcher() override;
    // Closes as a touch does.
    void onRemoveLayer();

protected:
    VelloraWinLayer() = default;

    qx::LabelBMFont* m_pLabel = nullptr;
    double m_dAmount = 0.0;
    bool m_bClosed = false;
};
