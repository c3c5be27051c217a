/*
 * Builds a dimmed popup from a window picture and two buttons, and tells its owner when the tour
 * is chosen. create() runs init(), which lays everything out through initLoad(); the owner then
 * registers its callback on the finished layer. Both buttons end in close(), which takes the popup
 * out of its parent, but the tour button fires the callback on the way.
 */
#include "events/christmas/ChristmasInfoLayer.h"

#include <new>
#include <string>
#include <vector>

#include "base/Director.h"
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
    return ChristmasHomeArt::picture(name, "ChristmasInfoLayer");
}

MenuItem* button(const char* normal, const char* pressed, Ref* target, SEL_MenuHandler selector) {
    return ChristmasHomeArt::button(normal, pressed, target, selector, "ChristmasInfoLayer");
}

constexpr const char* kWindowPicture = "cm_fux_info_screen_window_bg";
constexpr const char* kTourPicture = "cm_fux_info_screen_take_tour_button_static";
constexpr const char* kTourPressedPicture = "cm_fux_info_screen_take_tour_button_pressed";
constexpr const char* kClosePicture = "cm_ffss_x_static";
constexpr const char* kClosePressedPicture = "cm_ffss_x_pressed";

void playClick() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
}

}  // namespace

std::vector<std::string> ChristmasInfoLayer::pictures() {
    std::vector<std::string> names;
    for (const char* name : {kWindowPicture, kTourPicture, kTourPressedPicture, kClosePicture, kClosePressedPicture})
        names.push_back(Tools::imageNameByStage(name));
    return names;
}

// The layer comes back autoreleased, so the caller has to add it to a parent or retain it to keep
// it.
ChristmasInfoLayer* ChristmasInfoLayer::create() {
    auto* layer = new (std::nothrow) ChristmasInfoLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ChristmasInfoLayer::init() {
    if (!ModalLayer::init()) return false;
    initLoad();
    return true;
}

void ChristmasInfoLayer::initLoad() {
    Tools::initOpaqueBGEffectModalLayer(this, kDimSeconds, kDimOpacity);
    const Size win = Director::getInstance()->getWinSize();
    background = picture(kWindowPicture);
    background->setPosition(Vec2(win.width / 2.f, win.height / 2.f));
    addChild(background, 1);
    const Size box = background->getContentSize();
    tourButton = button(kTourPicture, kTourPressedPicture, this, menu_selector(ChristmasInfoLayer::takeTheTour));
    tourButton->setPosition(Vec2(win.width / 2.f, 0.2f * box.height));
    closeButton = button(kClosePicture, kClosePressedPicture, this, menu_selector(ChristmasInfoLayer::closeWindow));
    // Sideways the button is offset from the screen's centre, while its height is a share of the
    // window picture's: for a picture of 1000 by 600 it is 425 right of the centre, at a height of
    // 522.
    closeButton->setPosition(Vec2(win.width / 2.f + 0.425f * box.width, 0.87f * box.height));
    menu = Menu::create(tourButton, closeButton, nullptr);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    addChild(menu, 2);
}

void ChristmasInfoLayer::registerOnTakeTourCallback(Ref* target, SEL_CallFunc selector) {
    takeTourCallback.registerRemoveCallback(target, selector);
}

// The flag is set before the callback runs, so a further press cannot fire it again. close() comes
// last because removal may destroy the layer.
void ChristmasInfoLayer::takeTheTour(Ref*) {
    if (pressed) return;
    pressed = true;
    playClick();
    takeTourCallback.fire();
    Tools::logEvent(kTakeTourEvent);
    close();
}

void ChristmasInfoLayer::closeWindow(Ref*) {
    playClick();
    close();
}

// Without a parent there is nothing to remove, so a repeated call is harmless.
void ChristmasInfoLayer::close() {
    if (getParent()) removeFromParentAndCleanup(true);
}
