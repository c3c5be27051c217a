#pragma once
// "Merry Christmas": the lobby's greeting on a day of the Christmas 2014 season once the player has been
// to the Christmas home (the rule is ChristmasTools'). Take me there opens the Christmas home when the
// popup stands on the lobby; later closes it. It opens in the lobby, so its pictures name the home's
// theme, "christmas_2014", themselves. Rendering thread only.

#include "tools/ModalLayer.h"

namespace qx {
class Menu;
class MenuItem;
class Sprite;
}  // namespace qx

class ChristmasMorningLayer : public ModalLayer {
public:
    static constexpr const char* kStage = "christmas_2014";
    static constexpr float kDimSeconds = 0.5f;
    static constexpr float kDimOpacity = 200.f;

    static ChristmasMorningLayer* create();
    bool init() override;
    ~ChristmasMorningLayer() override = default;

    void initLoad();
    // Both close the popup with the click sound; take me there first opens the home from the lobby.
    void takeMeThere(qx::Ref* sender = nullptr);
    void close(qx::Ref* sender = nullptr);

    qx::Sprite* getBackground() const { return background; }
    qx::MenuItem* getTakeMeThereButton() const { return takeMeThereButton; }
    qx::MenuItem* getLaterButton() const { return laterButton; }

protected:
    ChristmasMorningLayer() = default;

private:
    qx::Sprite* background = nullptr;
    qx::MenuItem* takeMeThereButton = nullptr;
    qx::MenuItem* laterButton = nullptr;
    qx::Menu* menu = nullptr;
};
