#pragma once
// The top-tier win celebration: setM_rNumber(win), startAction(); when the player closes it, it calls the stage's
// removeVelloraWinLayer() and then setM_fBigWin(false).
// It shows the amount and closes on one touch (AmountWinLayer).

#include "stage/AmountWinLayer.h"

class VelloraWinLayer : public AmountWinLayer {
public:
    static VelloraWinLayer* create();
    void setM_rNumber(double amount) { m_dAmount = amount; }

protected:
    VelloraWinLayer() = default;
    void closeOnStage(BaseStage* stage) override;
    const char* layerName() const override { return "VelloraWinLayer"; }

    friend class AmountWinLayer;
};
