#include "store/BlackDiamondStoreLayer.h"

#include <new>

#include "base/Director.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemLabel.h"
#include "net/SmartLogger.h"
#include "tools/Tools.h"

using namespace qx;

BlackDiamondStoreLayer* BlackDiamondStoreLayer::createWithResponder(Ref* responder, SEL_CallFunc closed,
                                                                    SEL_CallFunc failed) {
    auto* layer = new (std::nothrow) BlackDiamondStoreLayer();
    if (layer && layer->initWithResponder(responder, closed, failed)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

BlackDiamondStoreLayer* BlackDiamondStoreLayer::s_open = nullptr;

BlackDiamondStoreLayer* BlackDiamondStoreLayer::Instance() {
    return s_open;
}

BlackDiamondStoreLayer::~BlackDiamondStoreLayer() {
    if (s_open == this) s_open = nullptr;
}

bool BlackDiamondStoreLayer::initWithResponder(Ref* responder, SEL_CallFunc closed, SEL_CallFunc failed) {
    if (!ModalLayer::init()) return false;
    s_open = this;
    _responder = responder;
    _closed = closed;
    _failed = failed;
    LabelBMFont* text = LabelBMFont::create("CLOSE", Tools::fontNameForName("LobbyFont"));
    MenuItem* closeItem =
        text ? MenuItemLabel::create(text, this, menu_selector(BlackDiamondStoreLayer::onClose)) : nullptr;
    Menu* menu = closeItem ? Menu::createWithItem(closeItem) : nullptr;
    if (menu) {
        closeItem->setPosition(Tools::getCloseButtonPositionInScreen(closeItem->getContentSize(), 1.5f, 1.5f));
        menu->setPosition(Vec2(Tools::getLeftMargin(), 0.f));
        menu->setTouchPriority(kTouchPriority);
        addChild(menu, 2);
    } else {
        SmartLogger::log("BlackDiamondStoreLayer::initWithResponder - no close button (font LobbyFont missing)");
    }
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void BlackDiamondStoreLayer::close() {
    answer(_closed);
}

void BlackDiamondStoreLayer::failToOpen() {
    answer(_failed);
}

void BlackDiamondStoreLayer::answer(SEL_CallFunc selector) {
    if (_answered) return;
    _answered = true;
    if (s_open == this) s_open = nullptr;
    retain();
    if (_responder && selector) {
        (_responder->*selector)();
    } else {
        removeFromParentAndCleanup(true);
    }
    release();
}
