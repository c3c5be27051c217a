#pragma once
// The collect win popup that follows the super spin: the wheel's amount, the level's collect value, the
// multiplier and the total rise in four labels; the collect button pays the total into the balance
// (g_rMyBalance, saved at once), flies coins to the balance and then hands back to the lobby that holds it
// (StageSelectLayer::removeCollectWinLayer(itself)). The total is paid once, however often the button is
// pressed. Game thread only.

#include "app/ModalLayer.h"

namespace qx {
class LabelBMFont;
class MenuItem;
}  // namespace qx

class CollectWinLayer : public ModalLayer {
public:
    static CollectWinLayer* create();
    bool init() override;

    // Where the coins fly to, in world coordinates.
    void setBalanceLocation(const qx::Vec2& location) { _balanceLocation = location; }
    const qx::Vec2& getBalanceLocation() const { return _balanceLocation; }
    void setLabelsBonus(double amount, double levelValue, int multiplier, double total);

    // The collect button: pays, flies the coins, and after the flight hands back to the lobby.
    void onCollect(qx::Ref* sender = nullptr);

    double getTotal() const { return _total; }
    bool isPaid() const { return _paid; }
    qx::MenuItem* getCollectButton() const { return _collectButton; }
    qx::LabelBMFont* getTotalLabel() const { return _labels[3]; }

    static constexpr float kCountDuration = 1.f;
    static constexpr float kFlightPause = 1.5f;

protected:
    CollectWinLayer() = default;

private:
    void onCountTick(float dt);
    void showValues(float fraction);
    void handOver();

    qx::LabelBMFont* _labels[4] = {};
    qx::MenuItem* _collectButton = nullptr;
    qx::Vec2 _balanceLocation;
    double _values[4] = {0.0, 0.0, 0.0, 0.0};
    float _elapsed = 0.f;
    double _total = 0.0;
    bool _paid = false;
};
