#pragma once
// The prize popup of the eight-look collection bar ("christmas2016", "latino"): a window-sized popup over a
// dark overlay that counts the prize up in its box and offers a collect button.
//
// On "christmas2016" snow falls and Santa's sledge with four reindeer flies a 4 s curve across the screen
// trailing two gift emitters; the win screen then comes and the sledge rides small into it. On "latino" the
// win screen comes at once, with Santa's picture turning where the title stands. On any other theme the win
// screen comes at once without those extras (the title stays at scale 0).
//
// The count-up: 200 steps of duration / 200 each add prize / 200 (single precision) to the shown value, and
// a last step shows the prize itself, so the label always ends on the exact prize. The collect calls the
// selector on the target once (when both are set), then removes the popup, which stops the count-up. The
// popup keeps a reference to its target until it is destroyed, so the call always finds it alive. The
// pictures, particles and skeletons are the open machine's; a missing one is logged and left out (pictures
// get a stand-in of their size).

#include "base/Selectors.h"
#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class Node;
class ParticleSystemQuad;
class Sprite;
}  // namespace qx

class CShadowLayer;

class Christmas2016WinLayer : public ModalLayer {
public:
    static constexpr int kCollectButtonTag = 2207021;
    static constexpr float kSledgeSeconds = 4.f;
    static constexpr int kCountUpSteps = 200;
    static constexpr float kCountUpSeconds = 2.f;
    static constexpr float kCollectButtonDelay = 1.85f;

    // Not yet attached; nullptr when it cannot be initialised.
    static Christmas2016WinLayer* createWithPrize(double prize, qx::Ref* target, qx::SEL_CallFunc selector);
    ~Christmas2016WinLayer() override;

    bool initWithPrize(double prize, qx::Ref* target, qx::SEL_CallFunc selector);
    void initLoad();
    qx::Node* createSpinNode();
    void startWinCoinCountToValue(double value, qx::LabelBMFont* label, float duration);
    void onCollect(qx::Ref* sender = nullptr);

    double getPrize() const { return m_dPrize; }
    float getCountedValue() const { return m_fCountedValue; }
    bool isCollected() const { return m_bCollected; }
    bool isWinScreenShown() const { return m_bWinScreenShown; }
    // Visible from the start of the win screen (it grows in after 1.85 s).
    qx::MenuItem* getCollectButton() const { return m_pCollectItem; }
    qx::LabelBMFont* getPrizeLabel() const { return m_pPrizeLabel; }
    qx::Sprite* getPrizeBox() const { return m_pPrizeBoxSprite; }
    qx::Sprite* getBackground() const { return m_pBackgroundSprite; }
    qx::Sprite* getTitle() const { return m_pHohohoSprite; }
    qx::Sprite* getGifts() const { return m_pGiftsSprite; }
    qx::Sprite* getSanta() const { return m_pSantaSprite; }
    // The sledge node on "christmas2016", else nullptr.
    qx::Node* getSledge() const { return m_pSledge; }

protected:
    Christmas2016WinLayer() = default;

private:
    void buildWinScreen();
    void showWinScreen();
    void countStep();
    qx::ParticleSystemQuad* emitter(const char* name);

    float m_fCountedValue = 0.f;
    float m_fCountStep = 0.f;
    qx::Size m_winSize;
    double m_dPrize = 0.0;
    qx::Sprite* m_pBackgroundSprite = nullptr;
    qx::Sprite* m_pHohohoSprite = nullptr;
    qx::Sprite* m_pPrizeBoxSprite = nullptr;
    qx::Sprite* m_pGiftsSprite = nullptr;
    qx::Sprite* m_pSantaSprite = nullptr;
    qx::LabelBMFont* m_pPrizeLabel = nullptr;
    qx::MenuItem* m_pCollectItem = nullptr;
    CShadowLayer* m_pOpaqueLayer = nullptr;
    qx::Ref* m_pTarget = nullptr;
    qx::SEL_CallFunc m_pSelector = nullptr;
    bool m_bCollected = false;
    bool m_bWinScreenShown = false;
    qx::Node* m_pSledge = nullptr;
    qx::ParticleSystemQuad* m_pGiftEmitters[2] = {};
};
