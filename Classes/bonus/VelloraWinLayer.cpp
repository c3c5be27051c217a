#include "bonus/VelloraWinLayer.h"

#include <new>

#include "app/ModalLayer.h"
#include "base/Director.h"
#include "data/ResourceManager.h"
#include "labels/LabelBMFont.h"
#include "net/SmartLogger.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

using namespace qx;

VelloraWinLayer* VelloraWinLayer::create() {
    VelloraWinLayer* layer = new (std::nothrow) VelloraWinLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool VelloraWinLayer::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    m_pLabel = LabelBMFont::create("", Tools::fontNameForName("LobbyFontBig"));
    if (m_pLabel) {
        m_pLabel->setPosition(Vec2(getContentSize().width / 2.f, getContentSize().height / 2.f));
        addChild(m_pLabel, 1);
    }
    return true;
}

void VelloraWinLayer::setLabel(float amount) {
    m_dAmount = amount;
    if (m_pLabel)
        m_pLabel->setString(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount));
}

void VelloraWinLayer::startAction() {
    setLabel(static_cast<float>(m_dAmount));
}

bool VelloraWinLayer::ccTouchBegan(Touch*, Event*) {
    onRemoveLayer();
    return true;
}

void VelloraWinLayer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, ModalLayer::kTouchPriority, true);
}

void VelloraWinLayer::onRemoveLayer() {
    if (m_bClosed) return;
    m_bClosed = true;
    SmartLogger::log("VelloraWinLayer::onRemoveLayer");
    retain();
    if (BaseStage* stage = dynamic_cast<BaseStage*>(getParent())) {
        stage->removeVelloraWinLayer();
        stage->setM_fBigWin(false);
    }
    release();
}
