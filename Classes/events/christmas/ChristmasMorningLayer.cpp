#include "events/christmas/ChristmasMorningLayer.h"

#include <new>
#include <string>

#include "base/Director.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "net/SmartLogger.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

std::string image(const char* name) {
    return Tools::imageNameForName(std::string(ChristmasMorningLayer::kFolder) + name);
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
    Tools::initOpaqueBGEffect(this, 0.3f, 200.f, false);
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width * 0.5f, win.height * 0.5f);
    Size box(win.width * 0.6f, win.height * 0.6f);
    if (Sprite* background = Sprite::create(image("christmas_morning_bg"))) {
        background->setPosition(centre);
        addChild(background, 1);
        box = background->getContentSize();
    } else {
        SmartLogger::log("ChristmasMorningLayer::init - no background picture");
    }
    closeButton = MenuItemImage::create(image("christmas_morning_btn_ok"), image("christmas_morning_btn_ok_pressed"),
                                        this, menu_selector(ChristmasMorningLayer::onClose));
    if (closeButton) {
        closeButton->setPosition(Vec2(centre.x, centre.y - box.height * 0.38f));
        Menu* menu = Menu::create(closeButton, nullptr);
        menu->setPosition(Vec2::ZERO);
        menu->setTouchPriority(ModalLayer::kTouchPriority);
        addChild(menu, 2);
    }
    return true;
}

void ChristmasMorningLayer::onClose(Ref*) {
    if (getParent()) removeFromParentAndCleanup(true);
}
