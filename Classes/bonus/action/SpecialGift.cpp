/*
 * Builds a Collectable with its own value, picture and bob period; init fails without a sprite.
 */
#include "bonus/action/SpecialGift.h"

#include <new>

using namespace qx;

SpecialGift* SpecialGift::create() {
    return createWith(new (std::nothrow) SpecialGift());
}

bool SpecialGift::init() {
    if (!Collectable::init()) return false;
    m_nValue = kValue;
    setLook(kPicture, Size(90.f, 90.f), kBobPeriod);
    return m_pSprite != nullptr;
}
