/*
 * Builds a centred box with one button and passes the button's press to a single stored target and
 * selector. Subscribing again replaces the earlier pair, and a press without one does nothing.
 */
#include "bonus/arcade/InstructionsLayer.h"

#include <new>

#include "base/Director.h"
#include "bonus/common/BonusArt.h"
#include "menus/Menu.h"
#include "sprites/Sprite.h"
#include "tools/PictureButton.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

const Size kBoxStandIn(700.f, 420.f);
const Size kGoStandIn(200.f, 80.f);

}  // namespace

InstructionsLayer* InstructionsLayer::create() {
    auto* layer = new (std::nothrow) InstructionsLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool InstructionsLayer::init() {
    if (!Layer::init()) return false;
    const Size window = Director::getInstance()->getWinSize();
    box =
        BonusArt::spriteOrStandIn(Tools::imageNameByStage("popup-box"), "InstructionsLayer", "popup-box", kBoxStandIn);
    box->setAnchorPoint(Vec2(0.5f, 0.5f));
    box->setPosition(Vec2(0.5f * window.width, 0.5f * window.height));
    addChild(box);
    goItem = PictureButton::create(Tools::imageNameByStage("go-released"), Tools::imageNameByStage("go-pressed"), this,
                                   menu_selector(InstructionsLayer::onGoPressed), kGoStandIn, "InstructionsLayer");
    // Without its button the panel could not be left, so the init fails and create deletes the
    // layer.
    if (!goItem) return false;
    goItem->setTag(kGoButtonTag);
    goItem->setPosition(Vec2(0.5f * box->getContentSize().width + 4.f, goItem->getContentSize().height + 3.f));
    Menu* menu = Menu::createWithItem(goItem);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kMenuTouchPriority);
    box->addChild(menu);
    return true;
}

// The pair is copied and cleared before the call, so a second press finds nothing to call, and a
// subscriber that subscribes anew inside the call keeps its new pair.
void InstructionsLayer::onGoPressed(Ref*) {
    Ref* target = goTarget;
    const SEL_CallFunc selector = goSelector;
    goTarget = nullptr;
    goSelector = nullptr;
    if (target && selector) (target->*selector)();
}

void InstructionsLayer::subscribeToGoButtonPressed(Ref* target, SEL_CallFunc selector) {
    goTarget = target;
    goSelector = selector;
}
