#include "vip/VIPLevelUp.h"

#include <new>

#include "data/AppSettings.h"
#include "net/SmartLogger.h"
#include "stage/BaseStage.h"

VIPLevelUp* VIPLevelUp::create() {
    auto* layer = new (std::nothrow) VIPLevelUp();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool VIPLevelUp::init() {
    if (!ModalLayer::init()) return false;
    m_pResponderTarget = nullptr;
    m_pfnResponderSelector = nullptr;
    m_bClosed = false;
    return true;
}

void VIPLevelUp::registerResponder(qx::Ref* target, qx::SEL_CallFunc selector) {
    m_pResponderTarget = target;
    m_pfnResponderSelector = selector;
}

void VIPLevelUp::startUnlockExperience() {
    AppSettings::setIsVIPUnlocked(true);
    SmartLogger::log("VIPLevelUp::startUnlockExperience - the VIP lounge is unlocked");
}

void VIPLevelUp::onClose(qx::Ref*) {
    if (m_bClosed) return;
    m_bClosed = true;
    if (m_pResponderTarget && m_pfnResponderSelector) {
        (m_pResponderTarget->*m_pfnResponderSelector)();
    } else if (BaseStage* stage = BaseStage::Instance()) {
        stage->removeLevelComplete();
    } else {
        SmartLogger::log("VIPLevelUp::onClose - no machine is open");
    }
}
