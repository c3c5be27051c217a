#pragma once
// The frame several offer popups share: a window-sized, see-through holder with the back image in its
// middle, the close button at the back image's top-right corner and an invisible action area over its
// bottom third, both in a menu at the popups' touch priority; the downloaded picture covers the back image
// exactly, and the closing slides the popup down by the holder's height. Game thread only.

#include <string>

#include "base/Selectors.h"
#include "base/Types.h"

namespace qx {
class LayerColor;
class Menu;
class MenuItem;
class Node;
class Ref;
class Sprite;
}  // namespace qx

struct PromoPopupFrame {
    qx::LayerColor* holder = nullptr;
    qx::Sprite* backImage = nullptr;
    qx::MenuItem* closeButton = nullptr;
    qx::MenuItem* actionButton = nullptr;
    qx::Menu* menu = nullptr;

    // Builds it on the popup: the holder at z 1, the menu in it at z 101, the images "sale_back_image" and
    // "sale_close" of the folder (ending in "/"); a picture the package lacks gives an empty node (logged).
    static PromoPopupFrame build(qx::Node* popup, const std::string& folder, qx::Ref* target,
                                 qx::SEL_MenuHandler onClose, qx::SEL_MenuHandler onAction, int closeTag,
                                 int actionTag);
    // The back image's size; the window's when it has none.
    qx::Size backSize() const;
    // The picture, scaled to cover the back image, on the holder at z 2.
    void coverBackImage(qx::Sprite* picture) const;
    // Both buttons off, the backdrop (when there is one) removed and cleared, and the popup sliding down by
    // the holder's height; the slide's seconds.
    float slideOut(qx::Node* popup, qx::Node*& backdrop) const;
};
