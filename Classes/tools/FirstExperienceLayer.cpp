/*
 * Guides the player to one button by laying a proxy menu item over it and passing the press on.
 * loadProceedButton copies the geometry of the given node and keeps a reference to it if it is a
 * menu item; onProceed later uses that reference and the stored completion. Background, proxy menu
 * and hand sit at z orders 1, 2 and 3, so the hand stays above the others whatever the order of
 * the load calls.
 */
#include "tools/FirstExperienceLayer.h"

#include <new>

#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {
constexpr const char* kFolder = "Others/FirstExperience/";
}  // namespace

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
    if (m_pRealItem) m_pRealItem->release();
    m_pCompletionTarget = nullptr;
    m_pfnCompletionSelector = nullptr;
}

void FirstExperienceLayer::loadBackground(const std::string& name) {
    Sprite* background = Sprite::create(Tools::imageNameForName(kFolder + name));
    if (!background) {
        SmartLogger::log("FirstExperienceLayer::loadBackground - no picture %s", name.c_str());
        return;
    }
    const Size size = getContentSize();
    background->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    addChild(background, 1);
    m_pBackground = background;
}

// A null item or one that is no node adds nothing, and once a proxy exists further calls are
// ignored. A node that is no menu item still gets a proxy, but then only the completion runs on a
// press.
void FirstExperienceLayer::loadProceedButton(Ref* item) {
    auto* node = dynamic_cast<Node*>(item);
    if (!node || m_pProceedButton) return;
    m_pProceedButton = MenuItem::create(this, menu_selector(FirstExperienceLayer::onProceed));
    m_pProceedButton->setContentSize(node->getContentSize());
    m_pProceedButton->setAnchorPoint(node->getAnchorPoint());
    const Vec2 world =
        node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    m_pProceedButton->setPosition(world);
    // The real button is pressed when the player proceeds, possibly after its screen let it go.
    if (auto* real = dynamic_cast<MenuItem*>(item)) {
        real->retain();
        if (m_pRealItem) m_pRealItem->release();
        m_pRealItem = real;
    }
    Menu* menu = Menu::create(m_pProceedButton, nullptr);
    // With the menu at the origin, the proxy's world position also serves as its local one,
    // provided the layer itself is not moved or scaled.
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    addChild(menu, 2);
}

std::string FirstExperienceLayer::handPicture() {
    return Tools::imageNameForName(std::string(kFolder) + "firstexperience_hand");
}

Sprite* FirstExperienceLayer::loadHand() {
    if (m_pHand) return m_pHand;
    m_pHand = Sprite::create(handPicture());
    // An empty sprite stands in for a missing picture, so callers can still place and animate the
    // hand.
    if (!m_pHand) m_pHand = Sprite::create();
    if (Texture2D* texture = m_pHand->getTexture()) texture->setAntiAliasTexParameters();
    addChild(m_pHand, 3);
    return m_pHand;
}

// The target is not retained, so it must stay alive until the player proceeds.
void FirstExperienceLayer::performOnCompletionTarget(Ref* target, SEL_CallFunc selector) {
    m_pCompletionTarget = target;
    m_pfnCompletionSelector = selector;
    m_bCompletionArmed = true;
}

void FirstExperienceLayer::onProceed(Ref*) {
    if (m_bProceeded) return;
    m_bProceeded = true;
    // Removal from the parent may drop the last other reference; this one keeps the layer, and
    // through it the real button, alive until both calls below are done.
    retain();
    Ref* target = m_bCompletionArmed ? m_pCompletionTarget : nullptr;
    SEL_CallFunc selector = m_pfnCompletionSelector;
    MenuItem* real = m_pRealItem;
    m_pCompletionTarget = nullptr;
    m_pfnCompletionSelector = nullptr;
    m_bCompletionArmed = false;
    removeFromParentAndCleanup(true);
    if (real) real->activate();
    if (target && selector) (target->*selector)();
    release();
}
