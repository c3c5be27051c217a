#pragma once
// The win popup of the eight-look bar ("latino", "christmas2016"): a window-sized popup over a darkened
// background that shows the prize counted up in its box and a collect button. On "christmas2016" Santa's
// sledge crosses the screen first and the box comes after it; on any other theme the box shows at once.
//
// The collect acts once: it calls the selector on the target, then removes the popup. The popup keeps a
// reference to its target until it is destroyed, so the call always finds it alive.

#include "app/ModalLayer.h"
#include "base/Selectors.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class Sprite;
}  // namespace qx

class Christmas2016WinLayer : public ModalLayer {
public:
    static constexpr float kSledgeSeconds = 4.f;
    static constexpr int kCountUpSteps = 40;
    static constexpr float kCountUpStepSeconds = 0.04f;

    // Not yet attached; nullptr when it cannot be initialised.
    static Christmas2016WinLayer* createWithPrize(double prize, qx::Ref* target, qx::SEL_CallFunc selector);
    ~Christmas2016WinLayer() override;

    void onCollect(qx::Ref* sender);

    double getPrize() const { return m_dPrize; }
    bool isCollected() const { return m_bCollected; }
    // Visible once the count-up has reached the prize.
    qx::MenuItem* getCollectButton() const { return m_pCollectButton; }
    qx::LabelBMFont* getPrizeLabel() const { return m_pPrizeLabel; }
    qx::Sprite* getPrizeBox() const { return m_pPrizeBox; }
    qx::Sprite* getSledge() const { return m_pSledge; }

protected:
    Christmas2016WinLayer() = default;
    bool initWithPrize(double prize, qx::Ref* target, qx::SEL_CallFunc selector);

private:
    void showPrizeBox();
    void setShownAmount(double amount);

    double m_dPrize = 0.0;
    qx::Ref* m_pTarget = nullptr;
    qx::SEL_CallFunc m_pSelector = nullptr;
    bool m_bCollected = false;
    int m_nCountUpStep = 0;
    qx::Sprite* m_pPrizeBox = nullptr;
    qx::Sprite* m_pSledge = nullptr;
    qx::LabelBMFont* m_pPrizeLabel = nullptr;
    qx::MenuItem* m_pCollectButton = nullptr;
};
