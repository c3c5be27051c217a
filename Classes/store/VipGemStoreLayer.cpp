/*
 * Gives the gem store its VIP look and keeps track of the current VIP instance. The base class
 * drives the store and reads its art, texts and positions through look(), while this class
 * registers itself, names the pictures its tab needs and gives its cached nodes back on
 * destruction.
 */
#include "store/VipGemStoreLayer.h"

#include <new>

#include "data/ResourceManager.h"
#include "sprites/Sprite.h"
#include "store/VipCoinStoreLayer.h"

namespace {

VipGemStoreLayer* s_current = nullptr;

}  // namespace

// Filled by position, so a value added or moved must follow the order of Look's fields.
const GemCoinStoreLayer::Look VipGemStoreLayer::kVipLook = {
    "VipGemStoreLayer",
    "VIP_GEM_STORE",
    "VIP GEMSTORE",
    "Opened VIP Gem coins store",
    "vip gem store closed",
    "Please connect to the internet to access the VIP store",
    "bg_coin_vip_gem_vip_lounge",
    "bt_exit_vip_vip_lounge",
    "bt_exit_vip_vip_lounge",
    "vipGemStore_btn_price_static",
    "vipGemStore_btn_price_pressed",
    true,
    false,
    0.5f,
    0.2f,
    {{false, -0.205f}, {false, 0.204f}},
    {{false, -0.025f}, {false, -0.445f}},
    false,
    {{false, -0.19f}, {false, 0.21f}},
    {{false, 0.1f}, {false, -0.33f}},
    {{{false, -0.21f}, {false, 0.18f}},
     {{false, 0.21f}, {false, 0.18f}},
     {{false, -0.215f}, {false, -0.28f}},
     {{false, 0.215f}, {false, -0.28f}}},
};

VipGemStoreLayer* VipGemStoreLayer::createWithResponder(qx::Ref* responder, qx::SEL_CallFuncO closed,
                                                        qx::SEL_CallFuncO coinStore) {
    return initialised(new (std::nothrow) VipGemStoreLayer(), responder, closed, coinStore);
}

VipGemStoreLayer* VipGemStoreLayer::Instance() {
    return s_current;
}

std::vector<std::string> VipGemStoreLayer::tabStorePictures() const {
    return VipCoinStoreLayer::pictures();
}

void VipGemStoreLayer::registerInstance() {
    s_current = this;
}

VipGemStoreLayer::~VipGemStoreLayer() {
    // Clears the pointer only if no newer store has registered since.
    if (s_current == this) s_current = nullptr;
    // Inside a destructor a virtual call resolves to this class's own version.
    removeSceneCache();
}

void VipGemStoreLayer::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    resources->removeSprite(background);
    resources->removeMenuItem(exitButton);
    // Nulled once handed to the manager, so later code cannot use the old pointers.
    background = nullptr;
    exitButton = nullptr;
}
