/*
 * Builds a popup frame and returns it as a small struct of plain pointers. The holder hangs on the
 * popup, and the back image and menu hang on the holder, so the node tree owns them and copying
 * the struct copies no nodes. The other methods use these pointers mostly unchecked, so they need
 * a frame that build returned and whose popup still lives. backSize feeds both the button layout
 * and the picture's scale, which keeps the two in agreement.
 */
#include "store/promotions/PromoPopupFrame.h"

#include "actions/ActionsInterval.h"
#include "app/ModalLayer.h"
#include "base/Director.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/SmartLogger.h"
#include "nodes/LayerColor.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

PromoPopupFrame PromoPopupFrame::build(Node* popup, const std::string& folder, Ref* target, SEL_MenuHandler onClose,
                                       SEL_MenuHandler onAction, int closeTag, int actionTag) {
    PromoPopupFrame frame;
    const Size window = Director::getInstance()->getWinSize();
    frame.holder = LayerColor::create(Color4B(255, 255, 255, 0), window.width, window.height);
    frame.holder->setPosition(Vec2(0.f, 0.f));
    popup->addChild(frame.holder, 1);

    const std::string backName = Tools::imageNameForName(folder + "sale_back_image");
    frame.backImage = Sprite::create(backName);
    if (!frame.backImage) {
        SmartLogger::log("PromoPopupFrame::build - no picture %s", backName.c_str());
        frame.backImage = Sprite::create();
    }
    frame.backImage->setPosition(Vec2(window.width / 2.f, window.height / 2.f));
    frame.holder->addChild(frame.backImage);
    // Read through backSize so that an empty back image still gives the buttons a usable area: in
    // a 1000 by 600 window the close button then sits at (1000, 600).
    const Size back = frame.backSize();
    const Vec2 centre = frame.backImage->getPosition();

    const std::string closeName = Tools::imageNameForName(folder + "sale_close");
    frame.closeButton = MenuItemImage::create(closeName, closeName, target, onClose);
    if (!frame.closeButton) {
        SmartLogger::log("PromoPopupFrame::build - no picture %s", closeName.c_str());
        frame.closeButton = MenuItemSprite::create(Sprite::create(), nullptr, target, onClose);
    }
    frame.closeButton->setPosition(Vec2(centre.x + back.width / 2.f, centre.y + back.height / 2.f));
    frame.closeButton->setTag(closeTag);

    frame.actionButton = MenuItem::create(target, onAction);
    frame.actionButton->setContentSize(Size(back.width, back.height / 3.f));
    // Anchored at its bottom middle, so the y below is the lower edge: a 600 by 300 back image in
    // that window gives y 150 to 250.
    frame.actionButton->setAnchorPoint(Vec2(0.5f, 0.f));
    frame.actionButton->setPosition(Vec2(centre.x, centre.y - back.height / 2.f));
    frame.actionButton->setTag(actionTag);

    frame.menu = Menu::create();
    frame.menu->setPosition(Vec2(0.f, 0.f));
    frame.menu->setTouchPriority(ModalLayer::kTouchPriority);
    frame.menu->addChild(frame.closeButton, 0);
    frame.menu->addChild(frame.actionButton, 1);
    // Far above the picture's z-order 2, so the picture cannot cover the close button.
    frame.holder->addChild(frame.menu, 101);
    return frame;
}

Size PromoPopupFrame::backSize() const {
    const Size back = backImage ? backImage->getContentSize() : Size();
    // One side of zero is enough to switch both to the window's size.
    if (back.width <= 0.f || back.height <= 0.f) return Director::getInstance()->getWinSize();
    return back;
}

// The picture needs a width and height above 0, because both scales divide by them.
void PromoPopupFrame::coverBackImage(Sprite* picture) const {
    const Size back = backSize();
    const Size size = picture->getContentSize();
    picture->setScaleX(back.width / size.width);
    picture->setScaleY(back.height / size.height);
    // Both are children of the holder, so the position carries over without conversion.
    picture->setPosition(backImage->getPosition());
    holder->addChild(picture, 2);
}

// The buttons go off first so that no tap starts a second action during the slide. The backdrop
// comes by reference, which clears the caller's own pointer too. The popup is not removed here;
// the returned seconds tell the caller when the slide ends.
float PromoPopupFrame::slideOut(Node* popup, Node*& backdrop) const {
    closeButton->setEnabled(false);
    actionButton->setEnabled(false);
    if (backdrop) {
        backdrop->removeFromParentAndCleanup(true);
        backdrop = nullptr;
    }
    constexpr float kSeconds = 0.5f;
    // MoveBy is relative, so the popup drops by the full holder height from wherever it stands.
    popup->runAction(MoveBy::create(kSeconds, Vec2(0.f, -holder->getContentSize().height)));
    return kSeconds;
}
