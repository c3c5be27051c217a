/*
 * Makes a carousel page from a picture file and keeps at most one lock mark on it.
 */
#include "store/promotions/PromoItem.h"

#include <new>

PromoItem* PromoItem::create(const std::string& imageFile) {
    auto* item = new (std::nothrow) PromoItem();
    if (item && item->initWithFile(imageFile)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

// Takes the old mark off first; null just leaves the page unlocked.
void PromoItem::setLockSprite(qx::Sprite* lock) {
    if (_lockSprite) _lockSprite->removeFromParent();
    _lockSprite = lock;
    _hasLock = lock != nullptr;
    if (lock) addChild(lock);
}
