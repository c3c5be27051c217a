#pragma once
// The jackpot win popup: createWithWinningSum(win), setLabel(win); its close calls the stage's removeJackWinLayer().
// It shows the amount and closes on one touch (AmountWinLayer).

#include "stage/AmountWinLayer.h"

class JackpotWinLayer : public AmountWinLayer {
public:
    static JackpotWinLayer* createWithWinningSum(double win);

protected:
    JackpotWinLayer() = default;
    void closeOnStage(BaseStage* stage) override;
    const char* layerName() const override { return "JackpotWinLayer"; }

    friend class AmountWinLayer;
};
