#pragma once
// The frame an offer popup's picture sits in: a dark backdrop over the window, a window-size colour layer
// (white, clear) with the back image "sale_back_image" and its border "sale_border" in the middle, a plain
// window-size node beside it, the close button "sale_close" at the back image's top-right corner and an
// invisible action area over the back image's bottom third, both in one menu of touch priority -259.
// Frame images come from "Others/SinglePackPromo/"; one the package lacks is drawn as an empty node
// (logged), so the popup still lays out.
//
// Old style: the menu and the picture live in the colour layer, which shows the back image and border.
// New style: they live in the plain node and the colour layer is hidden, so only the picture, the close
// image and the invisible area show. Game thread only.

#include <string>

#include "base/Ref.h"
#include "base/Selectors.h"
#include "base/Types.h"

namespace qx {
class LayerColor;
class Menu;
class MenuItem;
class Node;
class Sprite;
}  // namespace qx

class PromoFrame {
public:
    // Builds the frame on the popup: the backdrop fades in over 0.3 s to the opacity; the close button calls
    // onClose and the action area onAction on the target. False when a node cannot be made.
    bool build(qx::Node* popup, float backdropOpacity, bool oldBorder, qx::Ref* target, qx::SEL_MenuHandler onClose,
               qx::SEL_MenuHandler onAction);
    // The menu into the holder the style names (z-order 101), the colour layer shown in the old style only.
    void applyBorder(bool oldBorder);
    // The picture, scaled in x and y to the back image's size, in the holder at the colour layer's centre
    // (z-order 2); the plain node is shown. False for a picture without size.
    bool placePicture(qx::Sprite* picture);
    // Both buttons on or off.
    void enableButtons(bool enabled);
    // The backdrop goes (once).
    void removeBackdrop();
    // The holder of the menu and the picture in the current style.
    qx::Node* holder() const;
    // The action area's centre in the popup's own space.
    qx::Vec2 actionAreaCentreIn(qx::Node* popup) const;

    qx::Node* backdrop = nullptr;
    qx::LayerColor* frameLayer = nullptr;
    qx::Node* contentNode = nullptr;
    qx::Sprite* backImage = nullptr;
    qx::MenuItem* closeButton = nullptr;
    qx::MenuItem* actionArea = nullptr;
    qx::Menu* menu = nullptr;
    bool oldBorder = false;
};
