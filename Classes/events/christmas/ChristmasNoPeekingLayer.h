#pragma once
// "No peeking": the Christmas home's answer to a player who tries to open the gifts before Christmas day.
// One button, wait, closes it. Rendering thread only.

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

namespace qx {
class Menu;
class MenuItem;
class Sprite;
}  // namespace qx

class ChristmasNoPeekingLayer : public ModalLayer {
public:
    static constexpr float kDimSeconds = 0.5f;
    static constexpr float kDimOpacity = 200.f;

    static ChristmasNoPeekingLayer* create();
    // The pictures it shows (its background and button), for its opener to have decoded first
    // (openScreenWhenDecoded).
    static std::vector<std::string> pictures();
    bool init() override;
    ~ChristmasNoPeekingLayer() override = default;

    void initLoad();
    // The wait button: the click sound, then the popup goes.
    void closeWindow(qx::Ref* sender = nullptr);
    // Goes without the sound.
    void close();

    qx::Sprite* getBackground() const { return background; }
    qx::MenuItem* getWaitButton() const { return waitButton; }

protected:
    ChristmasNoPeekingLayer() = default;

private:
    qx::Sprite* background = nullptr;
    qx::MenuItem* waitButton = nullptr;
    qx::Menu* menu = nullptr;
};
