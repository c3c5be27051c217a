#pragma once
// The mega-win celebration: the stage sets the amount to count to and calls startAction(); on close it calls the
// stage's removeMegaWinLayer() and then setM_fBigWin(false).
// It shows the amount and closes on one touch (AmountWinLayer).

#include "stage/AmountWinLayer.h"

class MegaWinLayer : public AmountWinLayer {
public:
    static MegaWinLayer* create();
    void setTargetAmount(double amount) { m_dAmount = amount; }

protected:
    MegaWinLayer() = default;
    void closeOnStage(BaseStage* stage) override;
    const char* layerName() const override { return "MegaWinLayer"; }

    friend class AmountWinLayer;
};
