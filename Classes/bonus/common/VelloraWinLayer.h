#pragma once
// The celebration of the top tier of spin wins: the title drops in, the framed counter counts up to the
// amount (50 ticks of 0.05 s below 1,000, 100 below 100,000, else 150), a pile of coins (black diamonds on
// machines that bet them) rises from below, currency streams, light bursts and fireworks play over a looping
// jingle. It pays nothing: the machine paid the win before it opened the celebration.
//
// Touches (priority -260, every one swallowed): none count in the first 2 s; while counting a touch shows
// the amount at once; once counted a touch sends everything off screen and 3 s later hands back, once: to a
// parent machine screen (removeVelloraWinLayer, then setM_fBigWin(false)), otherwise to the parent's close
// callback (setOnCloseCallback). The layer never removes itself.
//
//   layer->setM_rNumber(win); layer->startAction(); parent->addChild(layer);

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "renderer/PicturesAhead.h"
#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class LayerColor;
class Sprite;
}  // namespace qx

class VelloraWinLayer : public ModalLayer {
public:
    static constexpr int kTouchPriority = -260;
    static constexpr float kTick = 0.05f;
    static constexpr float kStartDelay = 2.f;
    static constexpr float kCloseDelay = 3.f;

    // The screen's pictures and its font's pages, for a machine to decode ahead when it loads so that the
    // frame that opens it finds them; preloadPictures has the texture cache's worker decode them.
    static std::vector<std::string> pictures();
    static void preloadPictures();
    static VelloraWinLayer* create();
    // Made at the left edge, counting up to the win; nullptr when it cannot be made.
    static VelloraWinLayer* createCounting(double win);
    bool init() override;
    ~VelloraWinLayer() override;

    virtual double getM_rNumber() { return m_rNumber; }
    virtual void setM_rNumber(double amount) { m_rNumber = amount; }
    void setOnCloseCallback(qx::SEL_CallFunc selector) { m_pfnOnCloseSelector = selector; }

    void startAction();
    void setLabel(double amount);
    void stopAnimation();
    void onRemoveLayer();
    void removeWin();
    void startWinAction();
    void stopStreams();
    void removeSceneCache();

    // The ticks of a count to this amount.
    static int countStepsForAmount(double amount);

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;

    double getShownAmount() const { return m_dShownAmount; }
    int getCountSteps() const { return m_nCountSteps; }
    bool isCountFinished() const { return m_bCountFinished; }
    bool isAnimationStarted() const { return m_bAnimationStarted; }
    bool isClosing() const { return m_bClosing; }
    bool isHandedBack() const { return m_bHandedBack; }
    qx::LabelBMFont* getAmountLabel() const { return m_pAmountLabel; }
    qx::Sprite* getPile() const { return m_pPile; }
    qx::Sprite* getTextFrame() const { return m_pTextFrame; }
    float getLabelScale() const { return m_fLabelScale; }

protected:
    VelloraWinLayer() = default;

    void initLoad();
    void blinkLights(float dt);
    void displayFireWork(float dt);
    void addStreams();
    void pileOfCoinsRiseTick(float dt);
    void setAnimationStart(float dt);
    void startBigWinSound();
    void startLabelAction(float dt);
    void onTimer(float dt);
    void playWhoosh();
    void playDing();
    void startClosing();

    float m_fLabelScale = 1.f;
    double m_rNumber = 0.0;
    qx::Sprite* m_pTitle = nullptr;
    qx::Sprite* m_pTextFrame = nullptr;
    qx::Sprite* m_pPile = nullptr;
    qx::LayerColor* m_pBackdrop = nullptr;
    qx::LabelBMFont* m_pAmountLabel = nullptr;
    double m_dShownAmount = 0.0;
    double m_dCountStep = 0.0;
    int m_nCountSteps = 0;
    bool m_bCountFinished = false;
    bool m_bAnimationStarted = false;
    bool m_bClosing = false;
    bool m_bLightsPhase = false;
    qx::SEL_CallFunc m_pfnOnCloseSelector = nullptr;
    // Set by the first hand-back: a second one (a late call) does nothing.
    bool m_bHandedBack = false;
    qx::PicturesAhead m_picturesAhead;
};
