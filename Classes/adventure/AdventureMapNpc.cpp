#include "adventure/AdventureMapNpc.h"

#include <new>

#include "sprites/Sprite.h"

AdventureMapNpc* AdventureMapNpc::createWithSprite(qx::Sprite* sprite, const std::string& name) {
    auto* npc = new (std::nothrow) AdventureMapNpc();
    if (!npc) return nullptr;
    npc->p_Sprite = sprite;
    QX_SAFE_RETAIN(npc->p_Sprite);
    npc->s_Name = name;
    npc->autorelease();
    return npc;
}

AdventureMapNpc::~AdventureMapNpc() {
    QX_SAFE_RELEASE_NULL(p_Sprite);
}
