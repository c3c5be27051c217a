#pragma once
// The super spin: the popup that every fifth hourly collect opens over the lobby. Two wheels, one of coin
// amounts and one of multipliers; the spin button turns both and draws where they stop (RandomSource). When it
// closes it fades out over 2 s and then hands both results to the lobby that holds it
// (StageSelectLayer::removeSuperSpinLayer(itself, amount, multiplier)). It pays nothing itself: the lobby
// opens the collect win popup with the total. Game thread only.

#include <vector>

#include "app/ModalLayer.h"

// The super spin or the collect win popup that follows it is on screen; the lobby's other popups wait.
extern bool g_fSuperSpinDisp;

namespace qx {
class LabelBMFont;
class MenuItem;
class Sprite;
}  // namespace qx

class SuperSpinLayer : public ModalLayer {
public:
    static SuperSpinLayer* create();
    bool init() override;

    // The stops of the two wheels, in wheel order.
    static const std::vector<int>& amountStops();
    static const std::vector<int>& multiplierStops();

    // The spin button: draws and turns both wheels; later presses do nothing.
    void onSpin(qx::Ref* sender = nullptr);
    // Fades out, then calls the lobby; only the first call does so.
    void close();

    bool hasSpun() const { return _spun; }
    int getAmount() const { return _amount; }
    int getMultiplier() const { return _multiplier; }
    qx::MenuItem* getSpinButton() const { return _spinButton; }

    static constexpr float kSpinDuration = 3.f;
    static constexpr float kResultPause = 1.5f;
    static constexpr float kFadeOut = 2.f;

protected:
    SuperSpinLayer() = default;

private:
    void showResult();
    void handOver();

    qx::Sprite* _amountWheel = nullptr;
    qx::Sprite* _multiplierWheel = nullptr;
    qx::MenuItem* _spinButton = nullptr;
    qx::LabelBMFont* _resultLabel = nullptr;
    int _amount = 0;
    int _multiplier = 1;
    bool _spun = false;
    bool _closing = false;
};
