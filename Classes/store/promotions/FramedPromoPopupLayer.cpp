/*
 * Builds the common frame of the picture offer popups and plays its entrance, closing and currency
 * flights. initFramedPopup lays out the backdrop, two holders of one size and the menu; its last
 * step, updateBorder, gives the menu its parent according to the old-border flag. A later
 * placePromoPicture puts the picture under that same holder, so both share one coordinate space.
 * Closing switches the buttons off and drops the backdrop before the popup moves. The node
 * pointers are plain ones into the node tree, so a pointer to a removed node has to be cleared.
 */
#include "store/promotions/FramedPromoPopupLayer.h"

#include <string>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/LayerColor.h"
#include "sprites/Sprite.h"
#include "tools/CShadowLayer.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kLandingSound = "Sound/StageSelect/coin_collect.mp3";

// A picture the package lacks still gives a node to lay the popup out with (logged).
Sprite* frameSprite(const std::string& name) {
    if (Sprite* sprite = Sprite::create(Tools::imageNameForName(name))) return sprite;
    SmartLogger::log("FramedPromoPopupLayer - no picture %s", name.c_str());
    return Sprite::create();
}

}  // namespace

bool FramedPromoPopupLayer::initFramedPopup(const char* folder, bool oldBorder_, float backdropOpacity,
                                            bool shadowBackdrop, bool withBorder, const char* closePressed) {
    if (!initPromoPopup()) return false;
    oldBorder = oldBorder_;
    const Size window = Director::getInstance()->getWinSize();
    const Vec2 centre(window.width / 2.f, window.height / 2.f);

    background = shadowBackdrop ? static_cast<Node*>(Tools::initOpaqueBGEffect(this, 0.3f, backdropOpacity, true))
                                : static_cast<Node*>(Tools::initOpaqueBGEffectModalLayer(this, 0.3f, backdropOpacity));

    container = LayerColor::create(Color4B(255, 255, 255, 0), window.width, window.height);
    container->setPosition(Vec2(0.f, 0.f));
    addChild(container, 1);
    // Shares the container's size and position, so a point such as the window's centre means the
    // same in either holder and the layout does not depend on the flag.
    contentNode = Node::create();
    contentNode->setContentSize(window);
    contentNode->setPosition(container->getPosition());
    addChild(contentNode, 1);

    const std::string art = folder;
    backImage = frameSprite(art + "sale_back_image");
    backImage->setPosition(centre);
    container->addChild(backImage);
    if (withBorder) {
        border = frameSprite(art + "sale_border");
        border->setPosition(centre);
        container->addChild(border, 3);
    }

    // Falls back to the window's size when the art is missing, so the close button and the action
    // area still get a usable place and extent.
    const Size back = backSize();
    const std::string closeImage = Tools::imageNameForName(art + "sale_close");
    const std::string pressedImage = closePressed ? Tools::imageNameForName(art + closePressed) : closeImage;
    closeButton = MenuItemImage::create(closeImage, pressedImage, this, menu_selector(FramedPromoPopupLayer::onClose));
    if (!closeButton) {
        SmartLogger::log("FramedPromoPopupLayer - no picture %s", closeImage.c_str());
        closeButton =
            MenuItemSprite::create(Sprite::create(), nullptr, this, menu_selector(FramedPromoPopupLayer::onClose));
    }
    // For a 600 x 300 back image in a 1000 x 700 window the centre is (500, 350): the close button
    // sits at (800, 500) and the action area spans x 200 to 800 and y 200 to 300.
    closeButton->setPosition(Vec2(centre.x + back.width / 2.f, centre.y + back.height / 2.f));

    actionButton = MenuItem::create(this, menu_selector(FramedPromoPopupLayer::onAction));
    actionButton->setContentSize(Size(back.width, back.height / 3.f));
    // Anchored at its bottom middle, so the position below names the back image's lower edge and
    // the area grows upward from it.
    actionButton->setAnchorPoint(Vec2(0.5f, 0.f));
    actionButton->setPosition(Vec2(centre.x, centre.y - back.height / 2.f));

    // The menu serves the lowest z first: the close button, which overlaps no area, still goes first.
    menu = Menu::create();
    menu->setPosition(Vec2(0.f, 0.f));
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    menu->addChild(closeButton, 0);
    menu->addChild(actionButton, 1);
    // The menu has no parent until this call, which also settles the container's visibility for
    // the first time.
    updateBorder();
    return true;
}

std::vector<std::string> FramedPromoPopupLayer::framePictures(const char* folder) {
    std::vector<std::string> names;
    for (const char* name : {"sale_back_image", "sale_border", "sale_close", "sale_close_pressed"})
        names.push_back(Tools::imageNameForName(std::string(folder) + name));
    return names;
}

// The credit is reset first, so nothing a caller left in it survives. Amounts of (0, 25, -3) give
// 25 gems alone and true; (0, 0, 0) gives an empty credit and false.
bool FramedPromoPopupLayer::offerCredit(int64_t coins, int64_t gems, int64_t blackDiamonds, Wallet::Credit& credit) {
    credit = Wallet::Credit();
    if (coins >= 1) credit.coins = static_cast<double>(coins);
    if (gems >= 1) credit.gems = gems;
    if (blackDiamonds >= 1) credit.blackDiamonds = blackDiamonds;
    return credit.coins > 0.0 || credit.gems > 0 || credit.blackDiamonds > 0;
}

// Both sides must be above 0: an empty sprite from frameSprite must not collapse the layout or
// lead placePromoPicture to a zero scale.
Size FramedPromoPopupLayer::backSize() const {
    const Size back = backImage ? backImage->getContentSize() : Size();
    if (back.width > 0.f && back.height > 0.f) return back;
    return Director::getInstance()->getWinSize();
}

Node* FramedPromoPopupLayer::pictureHolder() const {
    return oldBorder ? static_cast<Node*>(container) : contentNode;
}

// Goes through world space because the button's parent is the menu, which can sit under either
// holder, and the holders can be shifted within the popup. Without a parent there is no space to
// convert from, so the origin is returned.
Vec2 FramedPromoPopupLayer::actionAreaCentre() const {
    if (!actionButton || !actionButton->getParent()) return Vec2(0.f, 0.f);
    const Rect area = actionButton->getBoundingBox();
    const Vec2 centre(area.getMidX(), area.getMidY());
    return convertToNodeSpace(actionButton->getParent()->convertToWorldSpace(centre));
}

// The extra reference keeps the menu alive between its two parents, and detaching without cleanup
// leaves its running actions alone. Only the menu moves: a picture placed earlier stays under its
// old holder, so the flag should be settled before placePromoPicture.
void FramedPromoPopupLayer::updateBorder() {
    if (!menu) return;
    menu->retain();
    if (menu->getParent()) menu->removeFromParentAndCleanup(false);
    container->setVisible(oldBorder);
    pictureHolder()->addChild(menu, kMenuZOrder);
    menu->release();
}

// Each axis is scaled on its own, so proportions may change: an 800 x 600 picture on a 600 x 300
// back image gets 0.75 across and 0.5 up. The picture's width and height are divisors and must not
// be 0.
bool FramedPromoPopupLayer::placePromoPicture(Sprite* picture) {
    const Size window = Director::getInstance()->getWinSize();
    const Size back = backSize();
    const Size size = picture->getContentSize();
    picture->setScaleX(back.width / size.width);
    picture->setScaleY(back.height / size.height);
    picture->setPosition(Vec2(window.width / 2.f, window.height / 2.f));
    picture->setVisible(true);
    contentNode->setVisible(true);
    pictureHolder()->addChild(picture, pictureZOrder());
    return true;
}

void FramedPromoPopupLayer::onClose(Ref*) {
    closePromo();
}

void FramedPromoPopupLayer::disableButtons() {
    closeButton->setEnabled(false);
    actionButton->setEnabled(false);
}

// The pointer is cleared because removal may free the node; a second call, or a later
// shiftByLeftMargin, then skips it.
void FramedPromoPopupLayer::removeBackground() {
    if (!background) return;
    background->removeFromParentAndCleanup(true);
    background = nullptr;
}

void FramedPromoPopupLayer::shiftByLeftMargin() {
    const float margin = Tools::getLeftMargin();
    for (Node* node : {background, static_cast<Node*>(container), contentNode}) {
        if (node) node->setPositionX(node->getPositionX() - margin);
    }
}

float FramedPromoPopupLayer::runClosing() {
    disableButtons();
    removeBackground();
    constexpr float kSlide = 0.5f;
    runAction(MoveBy::create(kSlide, Vec2(0.f, -container->getContentSize().height)));
    // The same constant drives the slide and the returned closing time, so the two cannot drift
    // apart.
    return kSlide;
}

// The whole menu is off, so neither button answers before the close button is visible: 0.38 s of
// waiting plus 0.3 s of fading. Without a picture the buttons still wake on the same schedule.
void FramedPromoPopupLayer::runPopEntrance(const char* sound) {
    menu->setEnabled(false);
    playPromoSound(sound);
    if (promoPicture) {
        Tools::scaleRecursivelyFrom(promoPicture, 0.28f, 1.08f, 0.f);
        Tools::fadeRecursivelyFrom(promoPicture, 0.35f, 135.f, 0.f);
    }
    // Cleared at once, or the button would be seen during the wait before its fade.
    closeButton->setOpacity(0);
    Menu* buttons = menu;
    closeButton->runAction(Sequence::create(DelayTime::create(0.38f), FadeTo::create(0.3f, 255),
                                            CallFunc::create([this, buttons] {
                                                // The closing may have begun during the wait; the
                                                // menu then stays off.
                                                if (!closing) buttons->setEnabled(true);
                                            }),
                                            nullptr));
}

void FramedPromoPopupLayer::runShrinkAway(const char* sound) {
    playPromoSound(sound);
    closeButton->runAction(ScaleTo::create(0.12f, 0.5f));
    Node* shrunk = promoPicture ? static_cast<Node*>(promoPicture) : this;
    // ScaleTo takes a final scale, so the quarter is taken of the picture's own two scales: a
    // picture stretched to 0.75 by 0.5 ends at 0.1875 by 0.125 and keeps its shape. A fixed 0.25
    // would distort it.
    FiniteTimeAction* shrink = promoPicture
                                   ? static_cast<FiniteTimeAction*>(ScaleTo::create(
                                         0.15f, promoPicture->getScaleX() * 0.25f, promoPicture->getScaleY() * 0.25f))
                                   : static_cast<FiniteTimeAction*>(DelayTime::create(0.15f));
    // The sequence runs on the shrinking node, but the fade it starts covers the whole popup;
    // together they last 0.15 + 0.14 = 0.29 s.
    shrunk->runAction(
        Sequence::create(shrink, CallFunc::create([this] { Tools::fadeRecursively(this, 0.14f, 0.f); }), nullptr));
}

void FramedPromoPopupLayer::shootCurrency(const std::string& kind, int count, const Vec2& target) {
    const char* icon = nullptr;
    if (kind == "coins") {
        icon = "Others/SelectThemeScreen/collectCoin";
    } else if (kind == "gems") {
        icon = "Others/CurrencySymbols/gem";
    } else if (kind == "black_diamonds") {
        icon = "Others/GenericUI/generic_ui_blackDiamond";
    } else {
        // An unknown kind leaves before any flight starts, so no icon lands and this call does not
        // lead to closePromo.
        return;
    }
    Tools::shootSurpriseCoins(this, actionAreaCentre(), target, Tools::imageNameForName(icon), count,
                              [this](Node* arrived, bool last) {
                                  // The landing callback removes the icon itself and plays the
                                  // sound per icon, while only the one flagged as last asks for
                                  // the closing.
                                  arrived->removeFromParentAndCleanup(true);
                                  playPromoSound(kLandingSound);
                                  if (last) closePromo();
                              });
}
