/*
 * Shows the collection zone's help board over a darkened screen, with an OK button that removes
 * it. The caller constructs it, runs init() and adds it only if that returned true; pictures()
 * names the same three images for decoding beforehand. A missing board is only logged, but a
 * missing OK button fails init(), since the screen could not be closed without it.
 */
#include "collections/CollectionZoneInfoScreen.h"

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

namespace {

std::string infoImage(const std::string& name) {
    return Tools::imageNameForName("Others/Collections/CollectionZone/Info/" + name);
}

constexpr const char* kBoardPicture = "collection_zone_info_bg";
constexpr const char* kOkPicture = "collection_zone_info_btnOK";
constexpr const char* kOkPressedPicture = "collection_zone_info_btnOK-1";

}  // namespace

std::vector<std::string> CollectionZoneInfoScreen::pictures() {
    return {infoImage(kBoardPicture), infoImage(kOkPicture), infoImage(kOkPressedPicture)};
}

bool CollectionZoneInfoScreen::init() {
    if (!ModalLayer::init()) return false;
    Tools::initOpaqueBGEffectModalLayer(this, 0.3f, 180);
    const Size win = Director::getInstance()->getWinSize();
    Vec2 centre(win.width * 0.5f, win.height * 0.5f);
    // Replaced by the board's own size once its picture loads; otherwise the button is placed
    // against the window's bottom edge.
    Size board = win;
    _background = Sprite::create(infoImage(kBoardPicture));
    if (_background) {
        _background->setPosition(centre);
        addChild(_background);
        board = _background->getContentSize();
    } else {
        SmartLogger::log("CollectionZoneInfoScreen::init - no board picture");
    }
    _okButton = MenuItemImage::create(infoImage(kOkPicture), infoImage(kOkPressedPicture), this,
                                      menu_selector(CollectionZoneInfoScreen::onOK));
    if (!_okButton) {
        SmartLogger::log("CollectionZoneInfoScreen::init - no OK button picture");
        return false;
    }
    _okButton->setTag(kOKTag);
    // Leaves half a button's height free under the button: with the centre at y 384, a board 600
    // high and a button 80 high, y is 384 - 300 + 80 = 164, so the button's bottom is at 124 and
    // the board's at 84.
    _okButton->setPosition(Vec2(centre.x, centre.y - board.height / 2 + _okButton->getContentSize().height));
    Menu* menu = Menu::create(_okButton, nullptr);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    addChild(menu);
    return true;
}

void CollectionZoneInfoScreen::onOK(Ref*) {
    getSharedSoundHelper()->playButtonClickSound();
    // Comes last, because losing its parent may destroy the screen.
    removeFromParentAndCleanup(true);
}
