#pragma once
// The jackpot win popup: createWithWinningSum(win), setLabel(win); its close calls the stage's removeJackWinLayer().
// The layer shows the amount; a touch on it closes it, claimed, once. Touch priority -259, as every
// in-machine popup.

#include "nodes/Layer.h"

namespace qx {
class LabelBMFont;
}

class JackpotWinLayer : public qx::Layer {
public:
    static JackpotWinLayer* createWithWinningSum(double win);
    bool init() override;
    void setLabel(float amount);
    void startAction();
    double getAmount() const { return m_dAmount; }
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void registerWithTouchDispatcher() override;
    // Closes as a touch does.
    void onRemoveLayer();

protected:
    JackpotWinLayer() = default;

    qx::LabelBMFont* m_pLabel = nullptr;
    double m_dAmount = 0.0;
    bool m_bClosed = false;
};
