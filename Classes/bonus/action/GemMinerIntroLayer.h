#pragma once
// The gem miner's instructions popup, shown over the game before it starts: the box with its text, a
// screenshot and two gem pictures, and the Go button (tag kGoButtonTag, in a menu at the popup's priority,
// asked before the popup's blocker). Go plays the start-up sound and asks the game screen, its parent, to
// remove it and start.

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

namespace qx {
class Menu;
class MenuItem;
class Sprite;
}  // namespace qx

class GemMinerIntroLayer : public ModalLayer {
public:
    static constexpr int kGoButtonTag = 4401;

    static GemMinerIntroLayer* create();
    // The pictures it makes sprites of, for its game's opener to have decoded first.
    static std::vector<std::string> pictures();
    bool init() override;
    ~GemMinerIntroLayer() override;

    void onStart(qx::Ref* sender);
    void removeSceneCache();

    qx::MenuItem* getGoButton() const { return goItem; }

protected:
    GemMinerIntroLayer() = default;

    qx::Sprite* box = nullptr;
    qx::Sprite* text = nullptr;
    qx::Sprite* screenshot = nullptr;
    qx::Sprite* gemBox1 = nullptr;
    qx::Sprite* gemBox2 = nullptr;
    qx::MenuItem* goItem = nullptr;
};
