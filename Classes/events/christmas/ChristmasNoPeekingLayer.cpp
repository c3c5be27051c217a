/*
 * Shows a popup of one background picture and one button over a dimmed screen, and takes it off
 * its parent when the button is pressed. create() runs init(), which leaves the building to
 * initLoad(); a press goes through closeWindow() to close(). pictures() names the same three
 * images that initLoad() uses, so a changed picture must change in both places.
 */
#include "events/christmas/ChristmasNoPeekingLayer.h"

#include <new>
#include <string>
#include <vector>

#include "base/Director.h"
#include "events/christmas/ChristmasHomeArt.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "sprites/Sprite.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kBackgroundPicture = "cm_no_peeking_screen_bg";
constexpr const char* kWaitPicture = "cm_no_peeking_screen_wait_button_static";
constexpr const char* kWaitPressedPicture = "cm_no_peeking_screen_wait_button_pressed";

Sprite* picture(const std::string& name) {
    return ChristmasHomeArt::picture(name, "ChristmasNoPeekingLayer");
}

}  // namespace

std::vector<std::string> ChristmasNoPeekingLayer::pictures() {
    return {Tools::imageNameByStage(kBackgroundPicture), Tools::imageNameByStage(kWaitPicture),
            Tools::imageNameByStage(kWaitPressedPicture)};
}

ChristmasNoPeekingLayer* ChristmasNoPeekingLayer::create() {
    auto* layer = new (std::nothrow) ChristmasNoPeekingLayer();
    // A layer whose init() fails has not reached the autorelease pool, so it is deleted below.
    // After success the pool holds the creation reference, and the caller must add the layer to a
    // parent to keep it.
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ChristmasNoPeekingLayer::init() {
    if (!ModalLayer::init()) return false;
    initLoad();
    return true;
}

void ChristmasNoPeekingLayer::initLoad() {
    Tools::initOpaqueBGEffectModalLayer(this, kDimSeconds, kDimOpacity);
    const Size win = Director::getInstance()->getWinSize();
    background = picture(kBackgroundPicture);
    background->setPosition(Vec2(win.width / 2.f, win.height / 2.f));
    addChild(background, 1);
    waitButton = PictureButton::create(
        Tools::imageNameByStage(kWaitPicture), Tools::imageNameByStage(kWaitPressedPicture), this,
        menu_selector(ChristmasNoPeekingLayer::closeWindow), Size(260.f, 80.f), "ChristmasNoPeekingLayer");
    // In a window 640 high the background is centred at 320 and the button at about 237, in the
    // lower half of the picture.
    waitButton->setPosition(Vec2(win.width / 2.f, win.height / 2.7f));
    menu = Menu::create(waitButton, nullptr);
    // The menu sits at the origin, so the button's window coordinates need no offset.
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    addChild(menu, 2);
}

void ChristmasNoPeekingLayer::closeWindow(Ref*) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    close();
}

void ChristmasNoPeekingLayer::close() {
    // A layer that is already off its parent ignores a second close. The removal may destroy this
    // object, so no member may be touched after it.
    if (getParent()) removeFromParentAndCleanup(true);
}
