// BaseStage: the special timed-events indicator under the level label. The label shows the running event's
// remaining time, then its name (from the tick after 5 s to the tick after 9 s of a cycle), then the time
// again; after 16 s the indicator moves to the following event of the queue, if there is another.

#include <string>

#include "actions/Actions.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/SpecialTimedEvent.h"
#include "tools/SpecialTimedEventManager.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kMachinePlace = 0;

}  // namespace

Node* BaseStage::getSpecialEventsAnchorNode() {
    return m_pLevelLabel;
}

void BaseStage::manageSpecialEvents() {
    SpecialTimedEventManager* events = SpecialTimedEventManager::sharedManager();
    if (!events->areSpecialEventsActiveWithIndicationAt(kMachinePlace)) return;
    if (m_pSpecialTimedEventsIndicationBaseNode) return;
    m_pSpecialTimedEvent = events->getFirstEventInQueueWithIndicationAppearAt(kMachinePlace);
    m_dSpecialEventLabelTime = 0.0;
    if (!m_pSpecialTimedEvent) return;

    m_pSpecialTimedEventsIndicationBaseNode =
        SpecialTimedEventManager::addMachineIndicationBadge(getSpecialEventsAnchorNode(), this, m_pSpecialTimedEvent);
    if (!m_pSpecialTimedEventsIndicationBaseNode) return;
    schedule(schedule_selector(BaseStage::onSpecialEventLabelUpdate), 1.f);
}

void BaseStage::onSpecialEventLabelUpdate(float dt) {
    if (SpecialTimedEventManager::sharedManager()->areSpecialEventsActive() &&
        (!m_pSpecialTimedEventsIndicationBaseNode || !m_pSpecialTimedEvent)) {
        unschedule(schedule_selector(BaseStage::onSpecialEventLabelUpdate));
        return;
    }
    if (!SpecialTimedEventManager::tickMachineIndicationBadge(m_pSpecialTimedEventsIndicationBaseNode,
                                                              m_pSpecialTimedEvent, m_dSpecialEventLabelTime, dt,
                                                              kMachinePlace)) {
        endSpecialEventUpdate();
    }
}

void BaseStage::endSpecialEventUpdate() {
    if (m_pSpecialTimedEventsIndicationBaseNode) {
        m_pSpecialTimedEventsIndicationBaseNode->removeFromParentAndCleanup(true);
        m_pSpecialTimedEventsIndicationBaseNode = nullptr;
    }
    m_pSpecialTimedEvent = nullptr;
    m_dSpecialEventLabelTime = 0.0;
    unschedule(schedule_selector(BaseStage::onSpecialEventLabelUpdate));
}
