#include "stage/MegaWinLayer.h"

#include <new>

#include "app/ModalLayer.h"
#include "base/Director.h"
#include "data/ResourceManager.h"
#include "labels/LabelBMFont.h"
#include "net/SmartLogger.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

using namespace qx;

MegaWinLayer* MegaWinLayer::create() {
    MegaWinLayer* layer = new (std::nothrow) MegaWinLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool MegaWinLayer::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    m_pLabel = LabelBMFont::create("", Tools::fontNameForName("LobbyFontBig"));
    if (m_pLabel) {
        m_pLabel->setPosition(Vec2(getContentSize().width / 2.f, getContentSize().height / 2.f));
        addChild(m_pLabel, 1);
    }
    return true;
}

void MegaWinLayer::setLabel(float amount) {
    m_dAmount = amount;
    if (m_pLabel)
        m_pLabel->setString(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount));
}

void MegaWinLayer::startAction() {
    setLabel(static_cast<float>(m_dAmount));
}

bool MegaWinLayer::ccTouchBegan(Touch*, Event*) {
    onRemoveLayer();
    return true;
}

void MegaWinLayer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, ModalLayer::kTouchPriority, true);
}

void MegaWinLayer::onRemoveLayer() {
    if (m_bClosed) return;
    m_bClosed = true;
    SmartLogger::log("MegaWinLayer::onRemoveLayer");
    retain();
    if (BaseStage* stage = dynamic_cast<BaseStage*>(getParent())) {
        stage->removeMegaWinLayer();
        stage->setM_fBigWin(false);
    }
    release();
}
