#pragma once
// The mini-jackpot win popup of the rotating mini-jackpot machine: create(win), setLabel(win); on close it calls the
// stage's removeJackWinLayer() like JackpotWinLayer.
// It shows the amount and closes on one touch (AmountWinLayer).

#include "stage/AmountWinLayer.h"

class MiniJackpotWinLayer : public AmountWinLayer {
public:
    static MiniJackpotWinLayer* create(double win);

protected:
    MiniJackpotWinLayer() = default;
    void closeOnStage(BaseStage* stage) override;
    const char* layerName() const override { return "MiniJackpotWinLayer"; }

    friend class AmountWinLayer;
};
