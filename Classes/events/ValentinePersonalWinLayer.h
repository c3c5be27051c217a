#pragma once
// The Valentine machine's personal-goal popup: hearts and coins over the prize and a collect button. A child
// of its ValentineBaseStage; the collect pays through the stage (ValentineBaseStage::onPersonalGoalCollect)
// once, however often the button fires, and takes the popup away.

#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class LayerColor;
class MenuItem;
class Sprite;
}  // namespace qx

class ValentinePersonalWinLayer : public ModalLayer {
public:
    static ValentinePersonalWinLayer* create();
    bool init() override;
    ~ValentinePersonalWinLayer() override;

    // Above 9999 the label shows at 0.7 of the base scale.
    void setWin(int prize);
    void onCollect(qx::Ref* sender);
    void removeLayer();
    // Takes the popup's pictures, label and button off (the destructor runs it).
    void removeSceneCache();

    double getWinAmount() const { return winAmount; }
    float getBaseScale() const { return baseScale; }
    qx::LabelBMFont* getWinLabel() const { return winLabel; }
    qx::MenuItem* getCollectButton() const { return collectButton; }

protected:
    ValentinePersonalWinLayer() = default;

    float baseScale = 1.f;
    qx::Sprite* backgroundSprite = nullptr;
    qx::Sprite* winTextSprite = nullptr;
    qx::Sprite* heartSprite = nullptr;
    qx::Sprite* heartsAndCoinsSprite = nullptr;
    qx::LabelBMFont* winLabel = nullptr;
    qx::MenuItem* collectButton = nullptr;
    qx::LayerColor* shadowLayer = nullptr;
    double winAmount = 0.0;
    bool collected = false;
};
