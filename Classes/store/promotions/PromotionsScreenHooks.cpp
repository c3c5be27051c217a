#include "store/promotions/PromotionsScreenHooks.h"

PromotionsScreenHooks& PromotionsScreenHooks::get() {
    static PromotionsScreenHooks hooks;
    return hooks;
}

VideoPokerScreen* PromotionsScreenHooks::currentVideoPoker() {
    const PromotionsScreenHooks& hooks = get();
    return hooks.videoPoker ? hooks.videoPoker() : nullptr;
}

bool PromotionsScreenHooks::isOnAdventureMap(qx::Node* node) {
    const PromotionsScreenHooks& hooks = get();
    return hooks.isAdventureMap && hooks.isAdventureMap(node);
}
