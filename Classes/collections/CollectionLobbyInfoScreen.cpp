/*
 * Builds a modal help picture with one close button, whose tap takes the screen off its parent.
 * create() runs init() and hands out either a complete autoreleased screen or nullptr, never a
 * half-built one. pictures() resolves the same three names that init() loads, through shared
 * constants, so the list decoded beforehand stays in step with what is shown.
 */
#include "collections/CollectionLobbyInfoScreen.h"

#include <new>
#include <string>
#include <vector>

#include "base/Director.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "sprites/Sprite.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

CollectionLobbyInfoScreen* CollectionLobbyInfoScreen::create() {
    auto* screen = new (std::nothrow) CollectionLobbyInfoScreen();
    // With nothrow a failed allocation gives nullptr, so the pointer is tested before init() is
    // called; deleting a null pointer below does nothing.
    if (screen && screen->init()) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

namespace {

const char* const kPicture = "Collection-Lobby_info_screen";
const char* const kClosePicture = "Collection-Lobby_x_btn_01";
const char* const kClosePressedPicture = "Collection-Lobby_x_btn_02";

}  // namespace

std::vector<std::string> CollectionLobbyInfoScreen::pictures() {
    return {Tools::imageNameForUniAssetSizeName(kPicture), Tools::imageNameForName(kClosePicture),
            Tools::imageNameForName(kClosePressedPicture)};
}

bool CollectionLobbyInfoScreen::init() {
    if (!ModalLayer::init()) return false;
    _windowSize = Director::getInstance()->getWinSize();
    _centre = Vec2(0.5f * _windowSize.width, 0.5f * _windowSize.height);
    _picture = Sprite::create(Tools::imageNameForUniAssetSizeName(kPicture));
    _closeItem =
        MenuItemImage::create(Tools::imageNameForName(kClosePicture), Tools::imageNameForName(kClosePressedPicture),
                              this, menu_selector(CollectionLobbyInfoScreen::onClose));
    // Both are checked before anything is added to the layer, so create() has only the bare screen
    // to delete on failure.
    if (!_picture || !_closeItem) {
        SmartLogger::log("CollectionLobbyInfoScreen::init - no picture or close button");
        return false;
    }
    Tools::initOpaqueBGEffect(this, 0.3f, 180.f, true);
    _picture->setPosition(_centre);
    addChild(_picture, -1);
    const Size picture = _picture->getContentSize();
    const Size button = _closeItem->getContentSize();
    _closeItem->setTag(kCloseTag);
    // Measured from the middle of the window: with the centre at (640, 360), a 1000 x 600 picture
    // and a button 100 wide, x is 640 + 350 - 130 = 860 and y is 360 + 240 = 600.
    _closeItem->setPosition(
        Vec2(_centre.x + 0.35f * picture.width - 1.3f * button.width, _centre.y + 0.4f * picture.height));
    _menu = Menu::createWithItem(_closeItem);
    _menu->setPosition(Vec2::ZERO);
    _menu->setAnchorPoint(Vec2::ZERO);
    _menu->setTouchPriority(kTouchPriority);
    addChild(_menu);
    return true;
}

void CollectionLobbyInfoScreen::onClose(Ref*) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    removeFromParentAndCleanup(true);
}
