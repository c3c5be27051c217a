/*
 * Shows a dimmed greeting with two buttons, both of which play the click and remove the popup from
 * its parent. create() runs init(), and that has initLoad() place the window and the menu. No
 * callback is involved: the popup looks at its own parent to decide whether it may open the stage.
 * Pictures are requested for kStage by name, through the two helpers below.
 */
#include "events/christmas/ChristmasMorningLayer.h"

#include <new>
#include <string>

#include "base/Director.h"
#include "data/LobbyScreen.h"
#include "data/SmartLogger.h"
#include "events/christmas/ChristmasHomeArt.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

Sprite* picture(const char* name) {
    return ChristmasHomeArt::picture(name, "ChristmasMorningLayer", ChristmasMorningLayer::kStage);
}

MenuItem* button(const char* normal, const char* pressed, Ref* target, SEL_MenuHandler selector) {
    return ChristmasHomeArt::button(normal, pressed, target, selector, "ChristmasMorningLayer",
                                    ChristmasMorningLayer::kStage);
}

void playClick() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
}

}  // namespace

ChristmasMorningLayer* ChristmasMorningLayer::create() {
    auto* layer = new (std::nothrow) ChristmasMorningLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ChristmasMorningLayer::init() {
    if (!ModalLayer::init()) return false;
    initLoad();
    return true;
}

void ChristmasMorningLayer::initLoad() {
    Tools::initOpaqueBGEffectModalLayer(this, kDimSeconds, kDimOpacity);
    const Size win = Director::getInstance()->getWinSize();
    background = picture("cm_merry_christmas_screen_window_bg");
    background->setPosition(Vec2(win.width / 2.f, win.height / 2.f));
    addChild(background, 1);
    takeMeThereButton = button("cm_mcs_take_me_there_button_static", "cm_mcs_take_me_there_button_pressed", this,
                               menu_selector(ChristmasMorningLayer::takeMeThere));
    laterButton = button("cm_mcs_later_button_static", "cm_mcs_later_button_pressed", this,
                         menu_selector(ChristmasMorningLayer::close));
    // The two buttons side by side, meeting at the middle.
    const float half = takeMeThereButton->getContentSize().width / 2.f;
    // Each centre is half a button from the middle: with buttons 240 wide on a screen of 1000,
    // they stand at 380 and 620 and touch at 500. The half width comes from the first button, so
    // the two meet exactly when they are equally wide.
    takeMeThereButton->setPosition(Vec2(win.width / 2.f - half, 0.15f * win.height));
    laterButton->setPosition(Vec2(win.width / 2.f + half, 0.15f * win.height));
    menu = Menu::create(takeMeThereButton, laterButton, nullptr);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    addChild(menu, 2);
}

void ChristmasMorningLayer::takeMeThere(Ref*) {
    playClick();
    // The parent has to be examined before the removal below, which cuts the link to it. On any
    // other parent the press simply closes the popup.
    if (LobbyScreen::of(getParent())) Tools::openStage(kStage, this);
    if (getParent()) removeFromParentAndCleanup(true);
}

void ChristmasMorningLayer::close(Ref*) {
    playClick();
    // The parent check lets a second press in the same frame pass without effect.
    if (getParent()) removeFromParentAndCleanup(true);
}
