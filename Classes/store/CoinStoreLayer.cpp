#include "store/CoinStoreLayer.h"

#include <new>

#include "base/Director.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemLabel.h"
#include "net/SmartLogger.h"
#include "tools/Tools.h"

using namespace qx;

CoinStoreLayer* CoinStoreLayer::s_open = nullptr;

CoinStoreLayer* CoinStoreLayer::Instance() {
    return s_open;
}

std::string CoinStoreLayer::getPurchaseSource() {
    return s_open ? s_open->_openedFromSource : std::string();
}

CoinStoreLayer::~CoinStoreLayer() {
    if (s_open == this) s_open = nullptr;
}

CoinStoreLayer* CoinStoreLayer::create() {
    return createWith(new (std::nothrow) CoinStoreLayer());
}

bool CoinStoreLayer::init() {
    if (!ModalLayer::init()) return false;
    const Size window = Director::getInstance()->getWinSize();
    LabelBMFont* text = LabelBMFont::create("CLOSE", Tools::fontNameForName("LobbyFont"));
    MenuItem* closeItem = text ? MenuItemLabel::create(text, this, menu_selector(CoinStoreLayer::onClose)) : nullptr;
    Menu* menu = closeItem ? Menu::createWithItem(closeItem) : nullptr;
    if (menu) {
        closeItem->setPosition(Tools::getCloseButtonPositionInScreen(closeItem->getContentSize(), 1.5f, 1.5f));
        menu->setPosition(Vec2(Tools::getLeftMargin(), 0.f));
        menu->setTouchPriority(kTouchPriority);
        addChild(menu, 2);
    } else {
        SmartLogger::log("CoinStoreLayer::init - no close button (font LobbyFont missing)");
    }
    setContentSize(window);
    return true;
}

void CoinStoreLayer::openCoinsStore(Ref* target, SEL_StoreClosed closed, SEL_MenuHandler switchStore,
                                    SEL_CallFunc failed) {
    open(Page::COINS, target, closed, switchStore, failed);
}

void CoinStoreLayer::openGemsStore(Ref* target, SEL_StoreClosed closed, SEL_MenuHandler switchStore,
                                   SEL_CallFunc failed) {
    open(Page::GEMS, target, closed, switchStore, failed);
}

void CoinStoreLayer::open(Page page, Ref* target, SEL_StoreClosed closed, SEL_MenuHandler switchStore,
                          SEL_CallFunc failed) {
    _page = page;
    _target = target;
    _closed = closed;
    _switchStore = switchStore;
    _failed = failed;
    _answered = false;
    s_open = this;
    SmartLogger::log("CoinStoreLayer::open - %s store from %s", page == Page::GEMS ? "gem" : "coin",
                     _openedFromSource.c_str());
}

void CoinStoreLayer::close(bool keepOverlay) {
    answerOnce(_closed, nullptr, keepOverlay);
}

void CoinStoreLayer::switchToOtherStore() {
    if (_answered) return;
    Ref* target = _target;
    SEL_MenuHandler switchStore = _switchStore;
    retain();
    if (target) target->retain();
    close(true);
    if (target && switchStore) (target->*switchStore)(this);
    if (target) target->release();
    release();
}

void CoinStoreLayer::failToOpen() {
    answerOnce(nullptr, _failed, false);
}

// The store answers its opener once, with the closed or the failed answer (the one given): the opener's
// answer removes it, or, without one, it removes itself.
void CoinStoreLayer::answerOnce(SEL_StoreClosed closed, SEL_CallFunc failed, bool keepOverlay) {
    if (_answered) return;
    _answered = true;
    if (s_open == this) s_open = nullptr;
    retain();
    if (_target && closed) {
        (_target->*closed)(keepOverlay);
    } else if (_target && failed) {
        (_target->*failed)();
    } else {
        removeFromParentAndCleanup(true);
    }
    release();
}
