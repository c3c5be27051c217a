#pragma once
// The start popup of the coin flow: its picture in the middle of the screen and, at its foot, the go button
// (tag CoinFlow::kStartButtonTag, in a menu at -260, ahead of the game's own touches) that removes the popup
// and starts play on the game under it.

#include "tools/ModalLayer.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class CoinFlowIntroLayer : public ModalLayer {
public:
    static CoinFlowIntroLayer* create();
    ~CoinFlowIntroLayer() override;
    bool init() override;
    void onStart(qx::Ref* sender);

    qx::MenuItem* getGoItem() const { return goItem; }

protected:
    CoinFlowIntroLayer() = default;

    qx::Sprite* introSprite = nullptr;
    qx::MenuItem* goItem = nullptr;
};
