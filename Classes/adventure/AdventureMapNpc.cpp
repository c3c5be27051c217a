/*
 * Creates the record autoreleased and keeps one reference to its picture, taken in initWithSprite
 * and given back in the destructor.
 */
#include "adventure/AdventureMapNpc.h"

#include <new>

#include "sprites/Sprite.h"

AdventureMapNpc* AdventureMapNpc::createWithSprite(qx::Sprite* sprite, const std::string& name) {
    auto* npc = new (std::nothrow) AdventureMapNpc();
    if (!npc) return nullptr;
    npc->initWithSprite(sprite, name);
    npc->autorelease();
    return npc;
}

bool AdventureMapNpc::initWithSprite(qx::Sprite* sprite, const std::string& name) {
    // Retaining first keeps the picture alive if it is the one already held.
    QX_SAFE_RETAIN(sprite);
    QX_SAFE_RELEASE(p_Sprite);
    p_Sprite = sprite;
    s_Name = name;
    return true;
}

AdventureMapNpc::~AdventureMapNpc() {
    QX_SAFE_RELEASE_NULL(p_Sprite);
}
