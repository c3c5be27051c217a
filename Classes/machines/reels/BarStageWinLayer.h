#pragma once
// The goal popup of the plain bar stage: the prize of the personal goal and a collect button. It is a child
// of its BarStage; the collect pays through the stage (BarStage::onPersonalGoalCollect), once however often
// the button fires, and takes the popup away.

#include <string>

#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class LayerColor;
class MenuItem;
class Sprite;
}  // namespace qx

class BarStageWinLayer : public ModalLayer {
public:
    static BarStageWinLayer* create();
    bool init() override;
    ~BarStageWinLayer() override;

    // Shown with thousands commas and no decimals, at 0.7 of the base scale from 10000 on; paid in full.
    void setWin(double prize);
    void onCollect(qx::Ref* sender);
    void removeLayer();
    void removeSceneCache() {}

    double getWinAmount() const { return winAmount; }
    float getBaseScale() const { return baseScale; }
    qx::LabelBMFont* getWinLabel() const { return winLabel; }
    qx::MenuItem* getCollectButton() const { return collectButton; }
    bool isCollected() const { return collected; }

    // The prize label of the goal popups: the font, else the shared numbers font (logged).
    static qx::LabelBMFont* createPrizeLabel(const std::string& text, const std::string& fontFile, const char* owner);
    // The goal popups' prize font, decoded on the workers (their machines keep it while open): the spin that
    // reaches the goal opens the popup in its frame.
    static std::string prizeFont();
    static void preloadPrizeFont();
    // The collect of the bar stages' goal popups: the first press marks the popup collected, disables its
    // button and pays the prize through the bar stage the popup sits on (logged and unpaid on any other
    // parent). False on a later press: the button may fire again before the popup has gone.
    static bool collectOnStage(qx::Node* popup, qx::MenuItem* button, bool& collected, double prize, const char* owner);

protected:
    BarStageWinLayer() = default;

    float baseScale = 1.f;
    qx::Sprite* backgroundSprite = nullptr;
    qx::LabelBMFont* winLabel = nullptr;
    qx::MenuItem* collectButton = nullptr;
    qx::LayerColor* shadowLayer = nullptr;
    double winAmount = 0.0;
    bool collected = false;
};
