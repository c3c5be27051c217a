#pragma once
// The introduction of Falling Gifts: the "catch" picture over the game and a go button (in its own menu at
// -260, above the game's touches); the button removes the introduction and starts the game's clock.

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

class FallingGifts;

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class FallingGiftsIntroLayer : public ModalLayer {
public:
    static constexpr int kStartButtonTag = 2207011;

    static FallingGiftsIntroLayer* create();
    // Its picture and the go button's.
    static std::vector<std::string> pictures();
    ~FallingGiftsIntroLayer() override;
    bool init() override;

    void onStart(qx::Ref* sender = nullptr);

    qx::Sprite* getPicture() const { return m_pPicture; }
    qx::MenuItem* getStartButton() const { return m_pStartButton; }

protected:
    FallingGiftsIntroLayer() = default;

    qx::Sprite* m_pPicture = nullptr;
    qx::MenuItem* m_pStartButton = nullptr;
};
