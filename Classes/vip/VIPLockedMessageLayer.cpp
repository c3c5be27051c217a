#include "vip/VIPLockedMessageLayer.h"

#include <cstdio>
#include <new>

#include "base/Director.h"
#include "labels/LabelBMFont.h"
#include "tools/Tools.h"

using namespace qx;

VIPLockedMessageLayer* VIPLockedMessageLayer::create(int level) {
    auto* layer = new (std::nothrow) VIPLockedMessageLayer();
    if (layer && layer->initWithLevel(level)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool VIPLockedMessageLayer::initWithLevel(int level) {
    if (!ModalLayer::init()) return false;
    _level = level;
    Tools::initOpaqueBGEffect(this, 0.2f, 200.f, false);
    char text[64];
    std::snprintf(text, sizeof(text), "THE VIP LOUNGE OPENS AT LEVEL %d", level);
    if (LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameForName("LobbyFontBig"))) {
        const Size window = Director::getInstance()->getWinSize();
        label->setPosition(Vec2(window.width / 2.f, window.height / 2.f));
        addChild(label, 1);
    }
    closeOnAnyTap();
    return true;
}
