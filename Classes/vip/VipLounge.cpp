#include "vip/VipLounge.h"

#include <new>

#include "net/SmartLogger.h"
#include "nodes/Scene.h"

namespace {
VipLounge* s_lounge = nullptr;
}

qx::Scene* VipLounge::scene() {
    qx::Scene* scene = qx::Scene::create();
    VipLounge* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

VipLounge* VipLounge::create() {
    auto* layer = new (std::nothrow) VipLounge();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool VipLounge::init() {
    if (!qx::Layer::init()) return false;
    s_lounge = this;
    return true;
}

VipLounge::~VipLounge() {
    if (s_lounge == this) s_lounge = nullptr;
}

VipLounge* VipLounge::Instance() {
    return s_lounge;
}

void VipLounge::emailEditBoxCallbackFunc(const std::string& text) {
    _email = text;
    SmartLogger::log("VipLounge::emailEditBoxCallbackFunc - an address of %zu characters", text.size());
}
