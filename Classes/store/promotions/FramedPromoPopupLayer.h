#pragma once
// The frame the picture offer popups share (informational, open link, conversion, single pack, gift, open
// machine, social connect, rewarded video): a dark backdrop, a window-sized transparent container holding
// the back image and border of the frame's art folder, a plain content node of the same size, the downloaded
// picture stretched to the back image's size, a close button at the back image's top-right corner and an
// invisible action area over the back image's bottom third, both in one menu at the popups' touch priority
// (-259). With the record's old-border flag the menu and picture live in the container (frame shown);
// without it they live in the content node and the container stays hidden.
//
// A popup of this frame counts as an open popup from show() (the manager's display calls it); by default its
// entrance is the protocol's (runPopEntrance is the pop-in with a delayed close button a popup may choose)
// and its closing slides it down (runShrinkAway is the shrinking a popup may choose). Game thread only.

#include <string>
#include <vector>

#include "data/Wallet.h"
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
    static constexpr int kMenuZOrder = 101;

    // The close button: closes once.
    virtual void onClose(qx::Ref* sender);
    // The action area.
    virtual void onAction(qx::Ref* sender) = 0;
    // Puts the menu where the old-border flag says and shows or hides the container.
    void updateBorder();
    // count icons of the kind ("coins", "gems", "black_diamonds") fly from the action area's centre to the
    // target; each lands with the collect sound, and the last icon of the first flight to end closes the
    // popup.
    void shootCurrency(const std::string& kind, int count, const qx::Vec2& target);

    // The pictures of a frame's art folder: its back image, border and close button, pressed too.
    static std::vector<std::string> framePictures(const char* folder);

    // An offer's amounts of at least 1 as one credit (the others 0); false when none is.
    static bool offerCredit(int64_t coins, int64_t gems, int64_t blackDiamonds, Wallet::Credit& credit);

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
    // The action area's centre in the popup's own space.
    qx::Vec2 actionAreaCentre() const;
    // The back image's size, the window's when the art has none.
    qx::Size backSize() const;

protected:
    FramedPromoPopupLayer() = default;

    // Builds the frame from the folder's "sale_back_image", "sale_border" (unless withBorder is false) and
    // "sale_close" (pressed: closePressed of the folder, else the same picture); the action area covers the
    // bottom third of the back image (a popup may move it). shadowBackdrop picks the spotlight shadow over the
    // plain dark layer.
    bool initFramedPopup(const char* folder, bool oldBorder, float backdropOpacity, bool shadowBackdrop = false,
                         bool withBorder = true, const char* closePressed = nullptr);
    // The picture stretched to the back image, at the window's centre, in the picture holder; the content
    // node is shown.
    bool placePromoPicture(qx::Sprite* picture) override;
    virtual int pictureZOrder() const { return 2; }
    // Both buttons off and the backdrop gone, then the popup slides down by the container's height (0.5 s).
    float runClosing() override;
    // The pop-in: the menu off, the sound, the picture scaling and fading in, the close button fading in
    // after 0.38 s, then the menu on (unless closing by then).
    void runPopEntrance(const char* sound);
    // The shrinking: the sound, the close button shrinking, the picture shrinking to a quarter in 0.15 s (a
    // popup without its picture waits as long) and then the whole popup fading out in 0.14 s.
    void runShrinkAway(const char* sound);
    void disableButtons();
    void removeBackground();
    // For a popup laid out on the screen's content width: the backdrop, the container and the content node
    // move left by the screen's left margin.
    void shiftByLeftMargin();

    bool oldBorder = false;
    qx::Node* background = nullptr;
    qx::LayerColor* container = nullptr;
    qx::Node* contentNode = nullptr;
    qx::Sprite* backImage = nullptr;
    qx::Sprite* border = nullptr;
    qx::MenuItem* closeButton = nullptr;
    qx::MenuItem* actionButton = nullptr;
    qx::Menu* menu = nullptr;
};
