#pragma once
// The mega-win celebration: the stage sets the amount to count to and calls startAction(); on close it calls the
// stage's removeMegaWinLayer() and then setM_fBigWin(false). The layer shows the amount; a touch on it closes it,
// claimed, once. Touch priority -259, as every in-machine popup.

#include "nodes/Layer.h"

namespace qx {
class LabelBMFont;
}

class MegaWinLayer : public qx::Layer {
public:
    static MegaWinLayer* create();
    void setTargetAmount(double amount) { m_dAmount = amount; }
    bool init() override;
    void setLabel(float amount);
    void startAction();
    double getAmount() const { return m_dAmount; }
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void registerWithTouchDispatcher() override;
    // Closes as a touch does.
    void onRemoveLayer();

protected:
    MegaWinLayer() = default;

    qx::LabelBMFont* m_pLabel = nullptr;
    double m_dAmount = 0.0;
    bool m_bClosed = false;
};
