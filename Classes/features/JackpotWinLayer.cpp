#include "features/JackpotWinLayer.h"

#include <new>

#include "app/ModalLayer.h"
#include "base/Director.h"
#include "data/ResourceManager.h"
#include "labels/LabelBMFont.h"
#include "net/SmartLogger.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

using namespace qx;

JackpotWinLayer* JackpotWinLayer::createWithWinningSum(double win) {
    JackpotWinLayer* layer = new (std::nothrow) JackpotWinLayer();
    if (layer && layer->init()) {
        layer->m_dAmount = win;
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool JackpotWinLayer::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    m_pLabel = LabelBMFont::create("", Tools::fontNameForName("LobbyFontBig"));
    if (m_pLabel) {
        m_pLabel->setPosition(Vec2(getContentSize().width / 2.f, getContentSize().height / 2.f));
        addChild(m_pLabel, 1);
    }
    return true;
}

void JackpotWinLayer::setLabel(float amount) {
    m_dAmount = amount;
    if (m_pLabel)
        m_pLabel->setString(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount));
}

void JackpotWinLayer::startAction() {
    setLabel(static_cast<float>(m_dAmount));
}

bool JackpotWinLayer::ccTouchBegan(Touch*, Event*) {
    onRemoveLayer();
    return true;
}

void JackpotWinLayer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, ModalLayer::kTouchPriority, true);
}

void JackpotWinLayer::onRemoveLayer() {
    if (m_bClosed) return;
    m_bClosed = true;
    SmartLogger::log("JackpotWinLayer::onRemoveLayer");
    retain();
    if (BaseStage* stage = dynamic_cast<BaseStage*>(getParent())) {
        stage->removeJackWinLayer();
    }
    release();
}
