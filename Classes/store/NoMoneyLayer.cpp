/*
 * Builds the popup's background and its two-button menu once, during init, and sends a tap either
 * to the registered responder or, without one, to the parent stage. pictures() names the images
 * that initLoad draws, so a picture added to one belongs in the other too, or it is first decoded
 * when the popup opens. Both tap handlers can end with the popup taken off its parent, which is
 * why they hold a reference to it while they run.
 */
#include "store/NoMoneyLayer.h"

#include <new>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/PictureButton.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

std::string image(const char* name) {
    return Tools::imageNameForName(std::string("Others/NoMoneyScreen/") + name);
}

}  // namespace

std::vector<std::string> NoMoneyLayer::pictures() {
    return {image("Bg_06"), image("bt_exit"), image("btBuyCoins6_off"), image("btBuyCoins6_on")};
}

void NoMoneyLayer::preloadPictures() {
    TextureCache::getInstance()->preloadImages(pictures());
}

// Gives nullptr when init fails. The popup comes back autoreleased, so the caller has to add it to
// a parent or retain it.
NoMoneyLayer* NoMoneyLayer::create() {
    auto* layer = new (std::nothrow) NoMoneyLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool NoMoneyLayer::init() {
    if (!ModalLayer::init()) return false;
    // Set before initLoad, which places the background and the buttons from it.
    m_origin = Vec2(8.f * g_rX + Tools::getLeftMargin(), 2.5f * g_rY);
    initLoad();
    return true;
}

void NoMoneyLayer::initLoad() {
    m_pBackground = Sprite::create(image("Bg_06"));
    if (m_pBackground) {
        m_pBackground->setAnchorPoint(Vec2::ZERO);
        m_pBackground->setPosition(m_origin);
        addChild(m_pBackground, 1);
    } else {
        SmartLogger::log("NoMoneyLayer::initLoad - missing picture %s", image("Bg_06").c_str());
    }

    m_pExitButton =
        PictureButton::create(image("bt_exit"), image("bt_exit"), this, menu_selector(NoMoneyLayer::onClose),
                              PictureButton::fingerSize(), "NoMoneyLayer");
    m_pBuyButton =
        PictureButton::create(image("btBuyCoins6_off"), image("btBuyCoins6_on"), this,
                              menu_selector(NoMoneyLayer::onBuyCoins), Size(180.f * g_rX, 50.f * g_rY), "NoMoneyLayer");
    if (!m_pExitButton || !m_pBuyButton) {
        SmartLogger::log("NoMoneyLayer::initLoad - the buttons cannot be made");
        return;
    }
    m_pExitButton->setTag(kExitButtonTag);
    m_pBuyButton->setTag(kBuyButtonTag);
    m_pExitButton->setAnchorPoint(Vec2(0.5f, 1.f));
    m_pExitButton->setPosition(Vec2(456.f * g_rX + m_origin.x, 321.f * g_rY - m_origin.y));
    const Vec2 bgAt = m_pBackground ? m_pBackground->getPosition() : m_origin;
    // Without the picture a size of 464 by 315 design points stands in, so the buy button keeps
    // its place: with g_rX 1 and no left margin its x is 8 + 232 = 240.
    const Size bg = m_pBackground ? m_pBackground->getContentSize() : Size(464.f * g_rX, 315.f * g_rY);
    m_pBuyButton->setPosition(Vec2(bgAt.x + 0.5f * bg.width, bgAt.y + m_pBuyButton->getContentSize().height));

    // The exit button first: the menu's own order, the one a tap on the popup reaches first.
    Menu* menu = Menu::create(m_pExitButton, m_pBuyButton, nullptr);
    if (!menu) return;
    // At zero the buttons' positions count in the popup's own coordinates.
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    addChild(menu, 2);
}

void NoMoneyLayer::onExit() {
    SmartLogger::log("NoMoneyLayer::onExit");
    ModalLayer::onExit();
}

// A later call replaces the earlier responder; a null one gives the taps back to the parent stage.
void NoMoneyLayer::registerResponder(Ref* responder, SEL_CallFunc closed, SEL_CallFunc buy) {
    m_pResponder = responder;
    m_pfnClosed = closed;
    m_pfnBuy = buy;
}

void NoMoneyLayer::onClose(Ref*) {
    // The receiver removes (and may free) this popup.
    RefPtr<NoMoneyLayer> keep(this);
    if (m_pResponder) {
        // A registered responder takes the tap over entirely: even with a null callback the stage
        // is not asked.
        if (m_pfnClosed) (m_pResponder->*m_pfnClosed)();
        return;
    }
    if (BaseStage* stage = parentMachine("onClose")) stage->removeNoMoneyLayer();
}

void NoMoneyLayer::onBuyCoins(Ref*) {
    RefPtr<NoMoneyLayer> keep(this);
    if (m_pResponder) {
        if (m_pfnBuy) (m_pResponder->*m_pfnBuy)();
        return;
    }
    BaseStage* stage = parentMachine("onBuyCoins");
    if (!stage) return;
    // The stage stays alive through both calls: this popup is its child only until the first.
    RefPtr<BaseStage> machine(stage);
    // The popup goes first and the store opens second; from here on getParent() no longer leads to
    // the stage, so the local pointer is used.
    stage->removeNoMoneyLayer();
    stage->dispCoinStoreLayer();
}

BaseStage* NoMoneyLayer::parentMachine(const char* button) {
    // A popup without a parent also ends up here as nullptr. The removal below can drop the last
    // reference, so the caller must hold one.
    BaseStage* stage = dynamic_cast<BaseStage*>(getParent());
    if (!stage) {
        // Nothing else would ever take the popup away, and it keeps every touch from the screen below.
        SmartLogger::log("NoMoneyLayer::%s - not on a machine, the popup removes itself", button);
        removeFromParentAndCleanup(true);
    }
    return stage;
}
