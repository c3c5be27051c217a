#pragma once
// The dragon hunt's intro panel: "popup-box" at the window centre with its go button (tag kGoButtonTag)
// in a menu at touch priority -259. The button calls its subscriber once.

#include "base/Selectors.h"
#include "nodes/Layer.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class InstructionsLayer : public qx::Layer {
public:
    static constexpr int kGoButtonTag = 311710801;
    static constexpr int kMenuTouchPriority = -259;

    static InstructionsLayer* create();
    bool init() override;

    void onGoPressed(qx::Ref* sender = nullptr);
    // The subscriber is the game under the panel: it is not retained.
    void subscribeToGoButtonPressed(qx::Ref* target, qx::SEL_CallFunc selector);

    qx::Sprite* getBox() const { return box; }
    qx::MenuItem* getGoItem() const { return goItem; }

protected:
    InstructionsLayer() = default;

    qx::Sprite* box = nullptr;
    qx::MenuItem* goItem = nullptr;
    qx::Ref* goTarget = nullptr;
    qx::SEL_CallFunc goSelector = nullptr;
};
