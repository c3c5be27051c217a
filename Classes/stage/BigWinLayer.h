#pragma once
// The lowest win celebration: a coin (or black-diamond) fountain, the big-win title and a label counting up to
// the win. Counting (touches ignored) -> pulsing from 2 s (a touch jumps to the final state) -> done (a touch
// closes). The count lasts at least 2.5 s, so the layer always takes two touches.
//
// Closing calls the parent stage's removeWinLayer() and then setM_fBigWin(false); a parent that is not a
// stage gets the close selector instead (setOnCloseCallback).

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "nodes/Layer.h"

namespace qx {
class LabelBMFont;
class ParticleSystemQuad;
class Sprite;
}  // namespace qx

class BigWinLayer : public qx::Layer {
public:
    // Its pictures and its font's pages, for a machine to decode ahead when it loads so that the frame that
    // opens it finds them; preloadPictures has the texture cache's worker decode them.
    static std::vector<std::string> pictures();
    static void preloadPictures();
    static BigWinLayer* create();
    bool init() override;
    ~BigWinLayer() override;

    void initLoad();
    // Starts the celebration; set m_dTargetAmount first.
    void startAction();
    void setLabel(double amount);
    void stopAnimation();
    void onRemoveLayer();
    void setOnCloseCallback(qx::SEL_CallFunc selector) { m_pfnCloseSelector = selector; }
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void registerWithTouchDispatcher() override;
    void onExit() override;
    void removeSceneCache();
    void sendPopupNotificationForDebug() {}
    void closePopupInDebug() {}

    // The tick count of a target (50 below 1,000, 100 below 100,000, 150 below 100,000,000, else 250).
    static int countTicksForTarget(double target);

    double m_dTargetAmount = 800.0;
    double getCountedAmount() const { return m_dCountedAmount; }
    bool isCountDone() const { return m_bCountDone; }
    bool isPulsing() const { return m_bPulsing; }
    qx::LabelBMFont* getWinLabel() const { return m_pWinLabel; }
    qx::ParticleSystemQuad* getFountain() const { return m_pFountain; }

protected:
    BigWinLayer() = default;
    void onCountTick(float dt);
    void startPulse();
    void startJingle();
    void close();

    qx::Sprite* m_pWinSprite = nullptr;
    qx::LabelBMFont* m_pWinLabel = nullptr;
    qx::ParticleSystemQuad* m_pFountain = nullptr;
    double m_dCountedAmount = 0.0;
    double m_dCountStep = 0.0;
    float m_fBaseScale = 1.f;
    bool m_bCountDone = false;
    bool m_bPulsing = false;
    bool m_bClosed = false;
    int m_nDigits = 0;
    qx::SEL_CallFunc m_pfnCloseSelector = nullptr;
};
