/*
 * Builds a picture popup on a modal layer, with a close button and, in the active state alone, a
 * store button. displayTooltip creates the layer, sprite and menu and keeps plain pointers to
 * them; closeTooltip removes these nodes and clears the pointers, and m_bShown turns away a second
 * opening in between. onStore just posts a notification and leaves the popup standing, so closing
 * it is up to the listener.
 */
#include "machines/reels/PurchaseDependentTooltip.h"

#include <new>

#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "sprites/Sprite.h"
#include "tools/CShadowLayer.h"
#include "tools/ModalLayer.h"
#include "tools/PictureButton.h"
#include "tools/Tools.h"

using namespace qx;

// The new node is autoreleased, so the caller has to add it to a parent or retain it. A failed
// init deletes it and gives nullptr.
PurchaseDependentTooltip* PurchaseDependentTooltip::create() {
    auto* tooltip = new (std::nothrow) PurchaseDependentTooltip();
    if (tooltip && tooltip->init()) {
        tooltip->autorelease();
        return tooltip;
    }
    delete tooltip;
    return nullptr;
}

PurchaseDependentTooltip::~PurchaseDependentTooltip() = default;

bool PurchaseDependentTooltip::init() {
    if (!Node::init()) return false;
    m_bShown = false;
    // Hidden while no tooltip is open, so nothing reads it as a popup on screen.
    setVisible(false);
    return true;
}

void PurchaseDependentTooltip::displayTooltip(PURCHASE_BAR_STATE state) {
    // The bar never asks while not available; a stray request opens nothing.
    if (m_bShown || state == PURCHASE_BAR_STATE_NOT_AVAILABLE) return;
    ModalLayer* layer = ModalLayer::create();
    if (!layer) return;
    // Set once the layer exists: after a failed creation the tooltip still counts as closed and a
    // later request can try again.
    m_bShown = true;
    setVisible(true);
    m_pPopupLayer = layer;
    layer->setPosition(Vec2(0.f, 0.f));
    addChild(layer);

    const char* picture =
        state == PURCHASE_BAR_STATE_NO_CONNECTION ? "multiplier_noconnection_tooltip" : "multiplier_bar_tooltip";
    m_pBackdrop = Tools::initOpaqueBGEffect(layer, 0.5f, 50.f, false);
    m_pTooltipSprite = Sprite::create(Tools::imageNameByStage(picture));
    // The buttons are children of this sprite and the layout reads its size, so a missing picture
    // is replaced by an empty sprite.
    if (!m_pTooltipSprite) m_pTooltipSprite = Sprite::create();
    const Size box = layer->getContentSize();
    const Size sprite = m_pTooltipSprite->getContentSize();
    // A picture 400 wide is placed 20 to the left of the layer's middle.
    m_pTooltipSprite->setPosition(Vec2(box.width * 0.5f - sprite.width * 0.05f, box.height * 0.5f));
    layer->addChild(m_pTooltipSprite);

    m_pMenu = Menu::create();
    if (!m_pMenu) return;
    // The close button stays (a stand-in) while the machine's package is not on the device: the tooltip's
    // only way out.
    if (MenuItem* close = PictureButton::create(Tools::imageNameByStage("multiplier_x_static"),
                                                Tools::imageNameByStage("multiplier_x_pressed"), this,
                                                menu_selector(PurchaseDependentTooltip::closeTooltip),
                                                PictureButton::fingerSize(), "PurchaseDependentTooltip")) {
        close->setPosition(Vec2(sprite.width * 0.95f, sprite.height * 0.9f));
        m_pMenu->addChild(close);
    }
    if (state == PURCHASE_BAR_STATE_ACTIVE) {
        if (MenuItemImage* store = MenuItemImage::create(Tools::imageNameByStage("multiplier_store_static"),
                                                         Tools::imageNameByStage("multiplier_store_pressed"), this,
                                                         menu_selector(PurchaseDependentTooltip::onStore))) {
            store->setPosition(Vec2(sprite.width * 0.53f, sprite.height * 0.05f));
            m_pMenu->addChild(store);
        }
    }
    // At zero, the item positions count from the sprite's own origin: on a 400 x 300 picture the
    // close button is at (380, 270).
    m_pMenu->setPosition(Vec2(0.f, 0.f));
    m_pMenu->setTouchPriority(kMenuTouchPriority);
    m_pTooltipSprite->addChild(m_pMenu);
}

void PurchaseDependentTooltip::closeTooltip(Ref*) {
    m_bShown = false;
    setVisible(false);
    // From the inside out: the menu lies on the sprite and the sprite on the layer, so no pointer
    // is used after its parent has gone. A second call finds null pointers and removes nothing.
    if (m_pMenu) m_pMenu->removeFromParentAndCleanup(true);
    if (m_pTooltipSprite) m_pTooltipSprite->removeFromParentAndCleanup(true);
    if (m_pPopupLayer) m_pPopupLayer->removeFromParentAndCleanup(true);
    m_pMenu = nullptr;
    m_pTooltipSprite = nullptr;
    m_pPopupLayer = nullptr;
    m_pBackdrop = nullptr;
}

void PurchaseDependentTooltip::onStore(Ref*) {
    NotificationCenter::getInstance()->postNotification("PURCHASE_DEPENDANT_BAR_REQUEST_STORE_OPEN");
}
