#pragma once
// The goal popup of the bet-dependent bar stages: the prize pot beside a coin icon, an entrance, a pulsing
// collect button and a 0.6 s exit. A child of its stage; the collect pays through the stage
// (BarStage::onPersonalGoalCollect) once, however often the button fires during the exit.

#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class Node;
class Sprite;
}  // namespace qx

class BetDependentBarStageWinLayer : public ModalLayer {
public:
    static BetDependentBarStageWinLayer* create();
    bool init() override;
    ~BetDependentBarStageWinLayer() override;

    void setWin(double prize);
    void onCollect(qx::Ref* sender);
    void removeLayer();
    void initCallBack();
    void scaleWinLabel();
    void removeLayerCallBack();
    void removeSceneCache() {}

    double getWinAmount() const { return winAmount; }
    bool isCollected() const { return collected; }
    qx::LabelBMFont* getWinLabel() const { return winLabel; }
    qx::MenuItem* getCollectButton() const { return collectButton; }
    qx::Sprite* getCoinSprite() const { return coinSprite; }

protected:
    BetDependentBarStageWinLayer() = default;

    float baseScale = 1.f;
    qx::Sprite* backgroundSprite = nullptr;
    qx::Sprite* coinSprite = nullptr;
    qx::LabelBMFont* winLabel = nullptr;
    qx::MenuItem* collectButton = nullptr;
    qx::Node* shadowLayer = nullptr;
    double winAmount = 0.0;
    bool collected = false;
};
