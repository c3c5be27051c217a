/*
 * Assembles the node tree of an offer popup's frame and moves its shared parts between two
 * parents. build creates the layers, images and both buttons, then lets applyBorder attach the
 * finished menu. holder picks the parent from the oldBorder flag, and both applyBorder and
 * placePicture go through it. applyBorder moves the menu but not a picture, so the style has to be
 * settled before placePicture runs.
 */
#include "store/promotions/PromoFrame.h"

#include "app/ModalLayer.h"
#include "base/Director.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/SmartLogger.h"
#include "nodes/LayerColor.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kBackImage = "Others/SinglePackPromo/sale_back_image";
constexpr const char* kBorder = "Others/SinglePackPromo/sale_border";
constexpr const char* kCloseImage = "Others/SinglePackPromo/sale_close";
constexpr int kMenuZOrder = 101;

Sprite* frameImage(const char* name) {
    if (Sprite* sprite = Sprite::create(Tools::imageNameForName(name))) return sprite;
    SmartLogger::log("PromoFrame::build - no picture %s", name);
    return Sprite::create();
}

}  // namespace

// A false return undoes nothing: nodes attached before the failing step stay on the popup, and the
// members already set keep their values.
bool PromoFrame::build(Node* popup, float backdropOpacity, bool oldBorder_, Ref* target, SEL_MenuHandler onClose,
                       SEL_MenuHandler onAction) {
    if (!popup) return false;
    oldBorder = oldBorder_;
    const Size window = Director::getInstance()->getWinSize();
    backdrop = Tools::initOpaqueBGEffectModalLayer(popup, 0.3f, backdropOpacity);
    if (backdrop) backdrop->setPositionX(0.f);

    frameLayer = LayerColor::create(Color4B(255, 255, 255, 0), window.width, window.height);
    contentNode = Node::create();
    backImage = frameImage(kBackImage);
    Sprite* border = frameImage(kBorder);
    // Checked before the first addChild, so a failure here leaves none of these four on the popup.
    if (!frameLayer || !contentNode || !backImage || !border) return false;
    frameLayer->setPosition(Vec2(0.f, 0.f));
    popup->addChild(frameLayer, 1);
    contentNode->setContentSize(window);
    contentNode->setPosition(Vec2(0.f, 0.f));
    popup->addChild(contentNode);
    const Vec2 centre(window.width / 2.f, window.height / 2.f);
    backImage->setPosition(centre);
    frameLayer->addChild(backImage);
    border->setPosition(centre);
    // Z-order 3 puts the border above the picture, which placePicture adds at 2, so in the old
    // style it overlaps the picture's edges.
    frameLayer->addChild(border, 3);

    const Size back = backImage->getContentSize();
    closeButton = MenuItemImage::create(Tools::imageNameForName(kCloseImage), Tools::imageNameForName(kCloseImage),
                                        target, onClose);
    if (!closeButton) {
        SmartLogger::log("PromoFrame::build - no picture %s", kCloseImage);
        closeButton = MenuItemSprite::create(Sprite::create(), nullptr, target, onClose);
    }
    actionArea = MenuItem::create(target, onAction);
    if (!closeButton || !actionArea) return false;
    // With a 1000 by 600 window and a 600 by 300 back image, the close button is centred at (800,
    // 450). The action area is 600 by 100 around (500, 200), covering y 150 to 250.
    closeButton->setPosition(Vec2(centre.x + back.width / 2.f, centre.y + back.height / 2.f));
    actionArea->setContentSize(Size(back.width, back.height / 3.f));
    actionArea->setAnchorPoint(Vec2(0.5f, 0.5f));
    actionArea->setPosition(Vec2(centre.x, centre.y - back.height / 3.f));

    menu = Menu::create(closeButton, actionArea);
    if (!menu) return false;
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    menu->setPosition(Vec2(0.f, 0.f));
    // Must come last: this call is what first puts the menu into the tree.
    applyBorder(oldBorder);
    return true;
}

// Before build has made the menu this only records the style, and build then overwrites it with
// its own argument.
void PromoFrame::applyBorder(bool oldBorder_) {
    oldBorder = oldBorder_;
    if (!menu) return;
    // Removal from the parent may drop the last reference, so the menu is retained until the new
    // holder owns it. Passing false keeps its actions and callbacks through the move.
    menu->retain();
    if (menu->getParent()) menu->removeFromParentAndCleanup(false);
    holder()->addChild(menu, kMenuZOrder);
    menu->release();
    // Hiding the layer hides the back image and border with it; the menu has already moved to the
    // plain node by then.
    frameLayer->setVisible(oldBorder);
}

Node* PromoFrame::holder() const {
    return oldBorder ? static_cast<Node*>(frameLayer) : contentNode;
}

// On false the picture is left unchanged and without a parent from here.
bool PromoFrame::placePicture(Sprite* picture) {
    if (!picture || !backImage) return false;
    const Size size = picture->getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) return false;
    Size back = backImage->getContentSize();
    if (back.width <= 0.f || back.height <= 0.f) back = frameLayer->getContentSize();
    contentNode->setVisible(true);
    picture->setVisible(true);
    // The axes scale separately, so proportions may change: a 300 by 200 picture over a 600 by 300
    // back image gets 2 and 1.5.
    picture->setScaleX(back.width / size.width);
    picture->setScaleY(back.height / size.height);
    const Size frame = frameLayer->getContentSize();
    // One position serves both holders, since both are window-size and sit at the popup's origin.
    picture->setPosition(Vec2(frame.width / 2.f, frame.height / 2.f));
    holder()->addChild(picture, 2);
    return true;
}

void PromoFrame::enableButtons(bool enabled) {
    if (closeButton) closeButton->setEnabled(enabled);
    if (actionArea) actionArea->setEnabled(enabled);
}

void PromoFrame::removeBackdrop() {
    if (!backdrop) return;
    backdrop->removeFromParentAndCleanup(true);
    backdrop = nullptr;
}

// The area's position is in the menu's space, so it goes through world space to reach the popup's.
// Gives (0, 0) while the area has no parent.
Vec2 PromoFrame::actionAreaCentreIn(Node* popup) const {
    if (!actionArea || !actionArea->getParent() || !popup) return Vec2(0.f, 0.f);
    return popup->convertToNodeSpace(actionArea->getParent()->convertToWorldSpace(actionArea->getPosition()));
}
