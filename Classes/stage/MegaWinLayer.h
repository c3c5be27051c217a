#pragma once
// The mega-win celebration: a darkened window, the fire effect, the mega-win picture growing in and the
// amount counted up in a large label while a looped jingle plays. Its timeline from startAction():
//   0.2 s jingle, 0.4 s the picture grows in (2 s), 2.1 s the count starts (50, 100, 150 or 250 ticks of
//   0.05 s by the size of the win), 2.4 s a touch may skip the count; after the count a touch closes.
// Touches before 2.4 s do nothing; a touch during the count shows the full amount at once and the next one
// closes. Closing on a machine screen calls its removeMegaWinLayer() and setM_fBigWin(false); on another
// parent (the grid machines) the close callback is called on the parent, once; without one the layer
// removes itself.
//
// The opener creates it, sets the target amount, calls startAction(), places it and adds it.

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "nodes/Layer.h"

namespace qx {
class LabelBMFont;
class ParticleSystemQuad;
class Sprite;
}  // namespace qx

class MegaWinLayer : public qx::Layer {
public:
    // Its pictures and its font's pages, for a machine to decode ahead when it loads so that the frame that
    // opens it finds them; preloadPictures has the texture cache's worker decode them.
    static std::vector<std::string> pictures();
    static void preloadPictures();
    static MegaWinLayer* create();
    bool init() override;
    ~MegaWinLayer() override;

    void initLoad();
    void startAction();
    void startBigWinSound(float dt);
    void startWinAction(float dt);
    void startLabelAction(float dt);
    void onTimer(float dt);
    void onCallbackFunc();
    void setLabel(double amount);
    void stopAnimation();
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void registerWithTouchDispatcher() override;
    void setOnCloseCallback(qx::SEL_CallFunc selector) { m_pfnCloseCallback = selector; }
    void onRemoveLayer();
    void onExit() override;
    void removeSceneCache();
    void sendPopupNotificationForDebug() {}
    void closePopupInDebug() {}

    // The ticks of the count for a target: 50 below 1,000, 100 below 100,000, 150 below 100,000,000,
    // else 250.
    static int stepCountForTarget(double target);

    void setTargetAmount(double amount) { m_dTargetAmount = amount; }
    double getTargetAmount() const { return m_dTargetAmount; }
    double getShownAmount() const { return m_dShownAmount; }
    double getStep() const { return m_dStep; }
    int getStepCount() const { return m_nStepCount; }
    bool isReadyToClose() const { return m_bReadyToClose; }
    bool canSkip() const { return m_bCanSkip; }
    qx::Sprite* getPicture() const { return m_pPicture; }
    qx::LabelBMFont* getAmountLabel() const { return m_pAmountLabel; }
    qx::ParticleSystemQuad* getFireEffect() const { return m_pFireEffect; }
    float getScaleFactor() const { return m_fScaleFactor; }

protected:
    MegaWinLayer() = default;

private:
    void close();

    qx::Sprite* m_pPicture = nullptr;
    qx::LabelBMFont* m_pAmountLabel = nullptr;
    double m_dTargetAmount = 800.0;
    double m_dShownAmount = 0.0;
    double m_dStep = 0.0;
    int m_nStepCount = 0;
    bool m_bReadyToClose = false;
    bool m_bCanSkip = false;
    qx::ParticleSystemQuad* m_pFireEffect = nullptr;
    qx::SEL_CallFunc m_pfnCloseCallback = nullptr;
    float m_fScaleFactor = 1.f;
    bool m_bClosed = false;
};
