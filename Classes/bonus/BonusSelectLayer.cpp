#include "bonus/BonusSelectLayer.h"

#include <new>

#include "data/AppSettings.h"
#include "net/SmartLogger.h"
#include "stage/BaseStage.h"

BonusSelectLayer* BonusSelectLayer::create() {
    auto* layer = new (std::nothrow) BonusSelectLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool BonusSelectLayer::init() {
    if (!ModalLayer::init()) return false;
    m_nThemedBonus = -1;
    m_bPicked = false;
    return true;
}

void BonusSelectLayer::initWithThemedBonus(const std::string& tag) {
    if (AppSettings::isChristmasMachine(tag)) {
        m_nThemedBonus = 29;
    } else if (AppSettings::isVipLoungeTheme(tag)) {
        m_nThemedBonus = 8;
    } else if (AppSettings::isVipTheme(tag)) {
        m_nThemedBonus = 7;
    } else if (tag == "kronos_mystery") {
        m_nThemedBonus = 23;
    } else {
        m_nThemedBonus = 15;
    }
}

void BonusSelectLayer::initWithoutThemedBonus() {
    m_nThemedBonus = -1;
}

void BonusSelectLayer::selectBonus(int kind) {
    if (m_bPicked) return;
    m_bPicked = true;
    BaseStage* stage = dynamic_cast<BaseStage*>(getParent());
    if (!stage) {
        SmartLogger::log("BonusSelectLayer::selectBonus - not on a machine, pick %d dropped", kind);
        return;
    }
    stage->removeBonusBoxedLayer(kind);
}

#ifndef NDEBUG
void BonusSelectLayer::onDebugSkip(qx::Ref*) {
    if (m_bPicked) return;
    m_bPicked = true;
    if (BaseStage* stage = dynamic_cast<BaseStage*>(getParent())) stage->debugBlock(this);
}
#endif
