/*
 * Shows a start popup over the money game and, when its button is pressed, hands itself to
 * leaveIntroForGame, which is told the game's type. init builds the picture and the button's menu,
 * and pictures names the same three images init uses, so the two must change together.
 */
#include "bonus/action/MoneyGrabbersIntroLayer.h"

#include <new>

#include "base/Director.h"
#include "bonus/action/MoneyGrabbersLayer.h"
#include "bonus/common/BonusIntro.h"
#include "menus/Menu.h"
#include "sprites/Sprite.h"
#include "tools/PictureButton.h"
#include "tools/Tools.h"

using namespace qx;

MoneyGrabbersIntroLayer* MoneyGrabbersIntroLayer::create() {
    auto* intro = new (std::nothrow) MoneyGrabbersIntroLayer();
    if (intro && intro->init()) {
        intro->autorelease();
        return intro;
    }
    delete intro;
    return nullptr;
}

namespace {

constexpr const char* kPopup = "Others/MoneyGrabbers/moneygrabbers_popup";
constexpr const char* kGo = "Others/MoneyGrabbers/moneygrabbers_go";
constexpr const char* kGoPressed = "Others/MoneyGrabbers/moneygrabbers_go-1";

}  // namespace

std::vector<std::string> MoneyGrabbersIntroLayer::pictures() {
    return {Tools::imageNameForName(kPopup), Tools::imageNameForName(kGo), Tools::imageNameForName(kGoPressed)};
}

bool MoneyGrabbersIntroLayer::init() {
    if (!ModalLayer::init()) return false;
    const Size window = Director::getInstance()->getWinSize();
    // A missing popup picture only leaves the button without its backdrop; init carries on.
    if (Sprite* popup = Sprite::create(Tools::imageNameForName(kPopup))) {
        popup->setPosition(Vec2(window.width * 0.5f, window.height * 0.5f));
        addChild(popup, 1);
    }
    // Without its pictures the button is still there to press: the game must be able to start.
    MenuItem* go = PictureButton::create(Tools::imageNameForName(kGo), Tools::imageNameForName(kGoPressed), this,
                                         menu_selector(MoneyGrabbersIntroLayer::onStart), Size(220.f, 90.f),
                                         "MoneyGrabbersIntroLayer::init");
    if (!go) return true;
    go->setTag(MoneyGrabbersLayer::kStartButtonTag);
    go->setPosition(Vec2(window.width * 0.5f, window.height * 0.3f));
    if (Menu* menu = Menu::create(go, nullptr)) {
        // With the menu's position and anchor at the origin, the button's position reads as window
        // coordinates: in a window 1000 by 600 its centre is at 500, 180.
        menu->setPosition(Vec2::ZERO);
        menu->setAnchorPoint(Vec2::ZERO);
        menu->setTouchPriority(kTouchPriority);
        // One level above the popup picture, so the button is drawn over it.
        addChild(menu, 2);
    }
    return true;
}

void MoneyGrabbersIntroLayer::onStart(Ref*) {
    leaveIntroForGame<MoneyGrabbersLayer>(this);
}
