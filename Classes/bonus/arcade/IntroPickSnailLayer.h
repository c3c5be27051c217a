#pragma once
// The snail race's first screen: a box with the four snails to back, each a button tagged by its colour
// (SNAIL_COLOR) in a menu at the popups' priority. A press hands the colour to the race (its parent), which
// starts, and empties this layer; the empty layer stays on the race until the race is removed.

#include <string>
#include <vector>

#include "nodes/Layer.h"

namespace qx {
class Menu;
class Sprite;
}  // namespace qx

class IntroPickSnailLayer : public qx::Layer {
public:
    static IntroPickSnailLayer* create();
    // The pictures the box and its four snails are made of.
    static std::vector<std::string> pictures();
    bool init() override;
    void onStart(qx::Ref* item);

    qx::Sprite* getBox() const { return box; }
    qx::Menu* getMenu() const { return menu; }

protected:
    IntroPickSnailLayer() = default;

    qx::Sprite* box = nullptr;
    qx::Menu* menu = nullptr;
};
