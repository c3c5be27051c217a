/*
 * Shows a bonus win as one number and leaves the screen once, through the machine that holds it.
 * The shown amount is kept beside the label, so it stays readable when no label could be made.
 */
#include "bonus/BonusWinLayer.h"

#include <new>

#include "data/ResourceManager.h"
#include "labels/LabelBMFont.h"
#include "net/SmartLogger.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

BonusWinLayer* BonusWinLayer::createWithBonusType(int kind) {
    auto* layer = new (std::nothrow) BonusWinLayer();
    if (layer && layer->initWithBonusType(kind)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool BonusWinLayer::initWithBonusType(int kind) {
    if (!ModalLayer::init()) return false;
    m_nBonusType = kind;
    m_dWin = 0.0;
    m_bClosed = false;
    m_pWinLabel = qx::LabelBMFont::create("0", Tools::fontNameForName("LobbyFontBig"));
    if (m_pWinLabel) addChild(m_pWinLabel, 2);
    return true;
}

void BonusWinLayer::setLabel(double win) {
    m_dWin = win;
    if (m_pWinLabel) {
        m_pWinLabel->setString(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(win));
    }
}

// A second press finds m_bClosed set and does nothing. With no BaseStage as its parent, the popup
// takes itself off.
void BonusWinLayer::onClose(qx::Ref*) {
    if (m_bClosed) return;
    m_bClosed = true;
    BaseStage* stage = dynamic_cast<BaseStage*>(getParent());
    if (!stage) {
        SmartLogger::log("BonusWinLayer::onClose - not on a machine");
        removeFromParentAndCleanup(true);
        return;
    }
    stage->removeBonusWinLayer();
}
