/*
 * Builds the popup in init, picture first because the button is placed from the picture's bounds,
 * and passes the button's press on to the CoinFlow game. The finished layer is autoreleased, so
 * whoever creates it must add it to a parent or retain it.
 */
#include "bonus/arcade/CoinFlowIntroLayer.h"

#include <new>

#include "base/Director.h"
#include "bonus/arcade/BonusGameLayer.h"
#include "bonus/arcade/CoinFlow.h"
#include "bonus/common/BonusArt.h"
#include "bonus/common/BonusIntro.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "sprites/Sprite.h"
#include "tools/PictureButton.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

const Size kIntroStandIn(640.f, 420.f);
const Size kGoStandIn(220.f, 90.f);

}  // namespace

CoinFlowIntroLayer* CoinFlowIntroLayer::create() {
    auto* intro = new (std::nothrow) CoinFlowIntroLayer();
    if (intro && intro->init()) {
        intro->autorelease();
        return intro;
    }
    delete intro;
    return nullptr;
}

CoinFlowIntroLayer::~CoinFlowIntroLayer() {
    SmartLogger::log("CoinFlowIntroLayer::~CoinFlowIntroLayer");
}

bool CoinFlowIntroLayer::init() {
    if (!ModalLayer::init()) return false;
    const Size window = Director::getInstance()->getWinSize();
    introSprite = BonusArt::spriteOrStandIn(Tools::imageNameForName("Others/CoinFlow/coinflow_intro"),
                                            "CoinFlowIntroLayer::init", "coinflow_intro", kIntroStandIn);
    introSprite->setPosition(Vec2(window.width * 0.5f, window.height * 0.5f));
    addChild(introSprite, 1);

    // Without its pictures the button is still there to press: the game must be able to start.
    goItem = PictureButton::create(Tools::imageNameForName("Others/CoinFlow/coinflow_go"),
                                   Tools::imageNameForName("Others/CoinFlow/coinflow_go-pressed"), this,
                                   menu_selector(CoinFlowIntroLayer::onStart), kGoStandIn, "CoinFlowIntroLayer::init");
    // Init succeeds even so: the popup then shows its picture alone and getGoItem returns null.
    if (!goItem) return true;
    goItem->setTag(CoinFlow::kStartButtonTag);
    const Rect intro = introSprite->getBoundingBox();
    // Measured up from the picture's lower edge: with a 420 high picture centred in a 640 high
    // window that edge is at 110, and a button 90 high goes 72 above it, at 182.
    goItem->setPosition(Vec2(introSprite->getPositionX(), intro.getMinY() + goItem->getContentSize().height / 1.25f));
    if (Menu* menu = Menu::create(goItem, nullptr)) {
        // With the menu at the origin, the button's position counts in the layer's own
        // coordinates, the same ones the picture's bounds were taken in.
        menu->setPosition(Vec2::ZERO);
        menu->setAnchorPoint(Vec2::ZERO);
        menu->setTouchPriority(BonusGameLayer::kGameTouchPriority);
        addChild(menu, 2);
    }
    return true;
}

void CoinFlowIntroLayer::onStart(Ref*) {
    leaveIntroForGame<CoinFlow>(this);
}
