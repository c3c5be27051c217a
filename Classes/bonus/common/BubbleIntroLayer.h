#pragma once
// The instructions popup of the bubbles game: what to pop, the three specials and the Go button. Go hands
// the start to the game that holds the popup (its parent, a Bubbles), which removes the popup. The Go menu
// takes touches at -260, one step ahead of the game's own handler.

#include "tools/ModalLayer.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class BubbleIntroLayer : public ModalLayer {
public:
    static constexpr int kGoMenuPriority = -260;
    static constexpr int kGoTag = 1;

    static BubbleIntroLayer* create();

    bool init() override;
    ~BubbleIntroLayer() override;

    void onStart(qx::Ref* sender);
    qx::MenuItem* getGoItem() const { return m_pGoItem; }

protected:
    BubbleIntroLayer() = default;

    qx::Sprite* m_pIntroBox = nullptr;
    qx::Sprite* m_pCollectText = nullptr;
    qx::Sprite* m_pPopAsManyText = nullptr;
    qx::Sprite* m_pBombBox = nullptr;
    qx::Sprite* m_pTimeBox = nullptr;
    qx::Sprite* m_pGemBox = nullptr;
    qx::MenuItem* m_pGoItem = nullptr;
};
