/*
 * Shows a win amount in a layer that swallows touches and closes on the first one. An amount given
 * at creation is only stored, and reaches the label when startAction runs. Closing sets m_bClosed
 * before it calls closeOnStage on the parent stage, so a second touch during the hand-over does
 * nothing.
 */
#include "stage/AmountWinLayer.h"

#include "app/ModalLayer.h"
#include "base/Director.h"
#include "data/ResourceManager.h"
#include "labels/LabelBMFont.h"
#include "net/SmartLogger.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

using namespace qx;

bool AmountWinLayer::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    m_pLabel = LabelBMFont::create("", Tools::fontNameForName("LobbyFontBig"));
    if (m_pLabel) {
        m_pLabel->setPosition(Vec2(getContentSize().width / 2.f, getContentSize().height / 2.f));
        addChild(m_pLabel, 1);
    }
    return true;
}

void AmountWinLayer::setLabel(double amount) {
    m_dAmount = amount;
    if (m_pLabel)
        m_pLabel->setString(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount));
}

void AmountWinLayer::startAction() {
    setLabel(m_dAmount);
}

bool AmountWinLayer::ccTouchBegan(Touch*, Event*) {
    onRemoveLayer();
    return true;
}

void AmountWinLayer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, ModalLayer::kTouchPriority, true);
}

void AmountWinLayer::onRemoveLayer() {
    if (m_bClosed) return;
    m_bClosed = true;
    SmartLogger::log("%s::onRemoveLayer", layerName());
    // The stage removes this layer while handing over.
    retain();
    // With no parent, or one that is not a BaseStage, nothing is handed over.
    if (BaseStage* stage = dynamic_cast<BaseStage*>(getParent())) closeOnStage(stage);
    release();
}
