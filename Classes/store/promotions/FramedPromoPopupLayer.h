#pragma once
// The frame the picture-only offer popups share (informational, open link, conversion): a dark backdrop, a
// window-sized transparent container holding the back image and border of the frame's art folder, a plain
// content node of the same size, the downloaded picture stretched to the back image's size, a close button at
// the back image's top-right corner and an invisible action area over part of the picture, both in one menu
// at the popups' touch priority (-259). With the record's old-border flag the menu and picture live in the
// container (frame shown); without it they live in the content node and the container stays hidden.
//
// A popup of this frame counts as an open popup from show() (the manager's display calls it) until it leaves
// the scene. Leaving the scene by any path also frees its kind: a popup whose screen was replaced before it
// closed lets the next offer of its kind come. Game thread only.

#include "store/promotions/PromoPopupLayer.h"

namespace qx {
class LayerColor;
class Menu;
class MenuItem;
class Node;
}  // namespace qx

class FramedPromoPopupLayer : public PromoPopupLayer {
public:
    static constexpr const char* kSinglePackFrameFolder = "Others/SinglePackPromo/";

    // Counts the popup as open and makes it visible; no entrance of its own.
    void show() override;
    void onExit() override;
    // The close button: closes once.
    virtual void onClose(qx::Ref* sender);
    // The action area.
    virtual void onAction(qx::Ref* sender) = 0;
    // Puts the menu where the old-border flag says and shows or hides the container.
    void updateBorder();

    bool hasOldBorder() const { return oldBorder; }
    qx::LayerColor* getContainer() const { return container; }
    qx::Node* getContentNode() const { return contentNode; }
    qx::Sprite* getBackImage() const { return backImage; }
    qx::MenuItem* getCloseButton() const { return closeButton; }
    qx::MenuItem* getActionButton() const { return actionButton; }
    qx::Menu* getMenu() const { return menu; }
    qx::Node* getBackground() const { return background; }
    // The container with the old border, else the content node: where the picture and the menu go.
    qx::Node* pictureHolder() const;

protected:
    FramedPromoPopupLayer() = default;

    // Builds the frame from the folder's "sale_back_image", "sale_border" and "sale_close"; the action area
    // covers the bottom third of the back image (a popup may move it). shadowBackdrop picks the spotlight
    // shadow over the plain dark layer.
    bool initFramedPopup(const char* folder, bool oldBorder, float backdropOpacity, bool shadowBackdrop = false);
    // The picture stretched to the back image, at the window's centre, in the picture holder; the content
    // node is shown.
    bool placePromoPicture(qx::Sprite* picture) override;
    virtual int pictureZOrder() const { return 2; }
    // Both buttons off and the backdrop gone, then the popup slides down by the container's height (0.5 s).
    float runClosing() override;
    void disableButtons();
    void removeBackground();
    // The back image's size, the window's when the art has none.
    qx::Size backSize() const;

    bool oldBorder = false;
    bool shownOnScreen = false;
    qx::Node* background = nullptr;
    qx::LayerColor* container = nullptr;
    qx::Node* contentNode = nullptr;
    qx::Sprite* backImage = nullptr;
    qx::MenuItem* closeButton = nullptr;
    qx::MenuItem* actionButton = nullptr;
    qx::Menu* menu = nullptr;
};
