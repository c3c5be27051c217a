/*
 * Builds an autoreleased prize node, or nullptr when init fails, and lets it hold at most one
 * picture child, which a null sprite clears.
 */
#include "bonus/common/WishingWellItem.h"

#include <new>

#include "sprites/Sprite.h"

using namespace qx;

WishingWellItem* WishingWellItem::create() {
    auto* item = new (std::nothrow) WishingWellItem();
    if (item && item->init()) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

void WishingWellItem::setSprite(Sprite* sprite) {
    if (m_pSprite) removeChild(m_pSprite, true);
    m_pSprite = sprite;
    if (!sprite) return;
    sprite->setPosition(Vec2::ZERO);
    addChild(sprite, 0);
}
