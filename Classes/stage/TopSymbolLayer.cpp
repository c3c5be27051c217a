/*
 * Builds a layer around a single band picture; the offset is stored before init() runs, because
 * init() reads it to place the band.
 */
#include "stage/TopSymbolLayer.h"

#include <cmath>
#include <new>

#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

TopSymbolLayer* TopSymbolLayer::create() {
    return createWithOffset(0.f);
}

TopSymbolLayer* TopSymbolLayer::createWithOffset(float offset) {
    auto* layer = new (std::nothrow) TopSymbolLayer();
    if (!layer) return nullptr;
    layer->m_fOffset = offset;
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool TopSymbolLayer::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    m_pBand = Sprite::create(Tools::imageNameForName("Others/SymbolStoreScreen/BgTop_19"));
    if (!m_pBand) {
        // A missing picture does not fail the layer: it is still created, and getBand() answers
        // null.
        SmartLogger::log("TopSymbolLayer::init - no band");
        return true;
    }
    // The half height is cut to a whole number: a band 75 high stands at 37, not 37.5.
    m_pBand->setPosition(Vec2(240.f * g_rX + m_fOffset, std::trunc(m_pBand->getContentSize().height / 2.f)));
    addChild(m_pBand);
    return true;
}
