#pragma once
// The collection lobby's help: one picture that explains the collections over a darkened screen. The player
// taps its close button (kCloseTag) to return to the collection lobby. Game thread only.

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

namespace qx {
class Menu;
class MenuItem;
class Sprite;
}  // namespace qx

class CollectionLobbyInfoScreen : public ModalLayer {
public:
    static constexpr int kCloseTag = 2212405;

    // Autoreleased; nullptr when the picture or its close button cannot be loaded.
    static CollectionLobbyInfoScreen* create();
    // The pictures it shows, decoded before the collection lobby opens it.
    static std::vector<std::string> pictures();
    bool init() override;
    void onClose(qx::Ref* sender = nullptr);

protected:
    CollectionLobbyInfoScreen() = default;

private:
    qx::Size _windowSize;
    qx::Vec2 _centre;
    qx::Sprite* _picture = nullptr;
    qx::Menu* _menu = nullptr;
    qx::MenuItem* _closeItem = nullptr;
};
