/*
 * Lays an invisible menu item over an existing control and, on its first tap, removes the layer
 * and notifies one stored target. The caller adds the layer, sets the target and loads the button
 * and the hand in the order it likes, but the layer and the control must already be in place when
 * the button is loaded, because its position is computed once.
 */
#include "lobby/FirstExperienceLayer.h"

#include <new>

#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

FirstExperienceLayer* FirstExperienceLayer::create() {
    auto* layer = new (std::nothrow) FirstExperienceLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool FirstExperienceLayer::init() {
    return ModalLayer::init();
}

FirstExperienceLayer::~FirstExperienceLayer() {
    m_pCompletionTarget = nullptr;
    m_pfnCompletionSelector = nullptr;
}

void FirstExperienceLayer::loadProceedButton(Ref* item) {
    auto* node = dynamic_cast<Node*>(item);
    if (!node || m_pProceedButton) return;
    m_pProceedButton = MenuItem::create(this, menu_selector(FirstExperienceLayer::onProceed));
    const Size size = node->getContentSize();
    m_pProceedButton->setContentSize(size);
    const Vec2 centre = node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
    m_pProceedButton->setPosition(convertToNodeSpace(centre));
    Menu* menu = Menu::create(m_pProceedButton, nullptr);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    addChild(menu, 2);
}

Sprite* FirstExperienceLayer::loadHand() {
    if (m_pHand) return m_pHand;
    m_pHand = Sprite::create(Tools::imageNameForName("first_experience_hand"));
    // A missing picture gives an empty sprite, so callers can move the hand without a null check.
    if (!m_pHand) m_pHand = Sprite::create();
    addChild(m_pHand, 3);
    return m_pHand;
}

void FirstExperienceLayer::performOnCompletionTarget(Ref* target, SEL_CallFunc selector) {
    // The target is not retained, so it must still be alive when the player taps.
    m_pCompletionTarget = target;
    m_pfnCompletionSelector = selector;
}

void FirstExperienceLayer::onProceed(Ref*) {
    if (m_bProceeded) return;
    m_bProceeded = true;
    // Removal comes before the callback and may drop the last reference, hence the retain and the
    // local copies.
    retain();
    Ref* target = m_pCompletionTarget;
    SEL_CallFunc selector = m_pfnCompletionSelector;
    m_pCompletionTarget = nullptr;
    m_pfnCompletionSelector = nullptr;
    removeFromParentAndCleanup(true);
    if (target && selector) (target->*selector)();
    release();
}
