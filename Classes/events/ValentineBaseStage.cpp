#include "events/ValentineBaseStage.h"

#include <new>

#include "actions/Actions.h"
#include "machines/ValentinePersonalWinLayer.h"
#include "net/SmartLogger.h"
#include "nodes/Scene.h"
#include "stage/StageScene.h"
#include "tools/Tools.h"

using namespace qx;

Scene* ValentineBaseStage::scene() { return sceneHoldingStage<ValentineBaseStage>("ValentineBaseStage"); }

ValentineBaseStage* ValentineBaseStage::create() {
    auto* stage = new (std::nothrow) ValentineBaseStage();
    if (stage && stage->init()) {
        stage->autorelease();
        return stage;
    }
    delete stage;
    return nullptr;
}

bool ValentineBaseStage::init() {
    if (!BaseStage::init()) return false;
    m_bPersonalGoalReached = false;
    m_bResultHeld = false;
    return true;
}

void ValentineBaseStage::dispMatchingInfo() {
    if (m_bPersonalGoalReached) {
        m_bResultHeld = true;
        return;
    }
    BaseStage::dispMatchingInfo();
}

void ValentineBaseStage::dispPersonalWinLayer(int prize) {
    ValentinePersonalWinLayer* popup = ValentinePersonalWinLayer::create();
    m_bPersonalGoalReached = true;
    if (!popup) {
        SmartLogger::log("ValentineBaseStage::dispPersonalWinLayer - no popup, the prize is collected");
        onPersonalGoalCollect(prize);
        return;
    }
    popup->setWin(prize);
    popup->setScale(0.7f);
    addChild(popup, kPersonalGoalPopupZOrder);
    popup->runAction(ScaleTo::create(0.15f, 1.f));
}

void ValentineBaseStage::onPersonalGoalCollect(double prize) {
    if (!m_bPersonalGoalReached) {
        SmartLogger::log("ValentineBaseStage::onPersonalGoalCollect - no goal reached, %.2f not paid", prize);
        return;
    }
    m_bPersonalGoalReached = false;
    SmartLogger::log("ValentineBaseStage::onPersonalGoalCollect - %.0f coins, %d hearts emptied", prize,
                     m_nHeartsCollected);
    m_nHeartsCollected = 0;
    if (prize > 0) addToBalanceAndSave(prize, "ValentineBaseStage::onPersonalGoalCollect personal goal");
    if (m_bResultHeld) {
        m_bResultHeld = false;
        BaseStage::dispMatchingInfo();
    }
}
