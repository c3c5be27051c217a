#pragma once
// The claw crane's intro: its "Collect-the-cupcakes" picture and the go button (tag ClawCrane::kStartButtonTag,
// in a menu at -260, ahead of the game's own touch handler). The button takes the intro away and starts the
// play. A plain popup: the game under it holds the promotion popups back, and the intro leaving must not
// let them out again.

#include "tools/ModalLayer.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class ClawCraneIntroLayer : public ModalLayer {
public:
    static constexpr int kMenuTouchPriority = -260;

    static ClawCraneIntroLayer* create();
    ~ClawCraneIntroLayer() override;
    bool init() override;
    void onStart(qx::Ref* sender);
    void removeSceneCache();
    qx::MenuItem* getStartButton() const { return m_pStartButton; }

protected:
    ClawCraneIntroLayer() = default;

    qx::Sprite* m_pCollect = nullptr;
    qx::MenuItem* m_pStartButton = nullptr;
};
