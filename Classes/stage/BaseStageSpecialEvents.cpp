// BaseStage: the special timed-events indicator under the level label. The label shows the running event's
// remaining time, then its name (from the tick after 5 s to the tick after 9 s of a cycle), then the time
// again; after 16 s the indicator moves to the following event of the queue, if there is another.

#include <string>

#include "actions/Actions.h"
#include "data/Array.h"
#include "data/SpecialTimedEvent.h"
#include "events/SpecialTimedEventManager.h"
#include "labels/LabelBMFont.h"
#include "net/SmartLogger.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kMachinePlace = 0;
constexpr int kLabelTag = 0;
constexpr int kIconTag = 1;
const char* const kTransitionFrames = "Others/SpecialEvents/qx_events_in_machine_event_icon_transition_animation";

}  // namespace

Node* BaseStage::getSpecialEventsAnchorNode() {
    return m_pLevelLabel;
}

void BaseStage::manageSpecialEvents() {
    SpecialTimedEventManager* manager = SpecialTimedEventManager::sharedManager();
    if (!manager->areSpecialEventsActiveWithIndicationAt(kMachinePlace)) return;
    if (m_pSpecialTimedEventsIndicationBaseNode) return;
    m_pSpecialTimedEvent = manager->getFirstEventInQueueWithIndicationAppearAt(kMachinePlace);
    m_dSpecialEventLabelTime = 0.0;
    if (!m_pSpecialTimedEvent) return;

    Sprite* background =
        Sprite::create(Tools::imageNameForUniAssetSizeName("Others/SpecialEvents/qx_events_indication"));
    Node* indicator = Node::create();
    if (!indicator) return;
    const Size size = background ? background->getContentSize() : Size();
    Node* anchor = getSpecialEventsAnchorNode();
    Node* parent = anchor && anchor->getParent() ? anchor->getParent() : this;
    const Vec2 base = anchor ? anchor->getPosition() : Vec2();
    indicator->setPosition(Vec2(base.x + 0.425f * size.width, base.y - 1.35f * size.height));
    parent->addChild(indicator, (anchor ? anchor->getZOrder() : 0) + 1);
    m_pSpecialTimedEventsIndicationBaseNode = indicator;

    const Vec2 b = background ? background->getPosition() : Vec2();
    if (background) indicator->addChild(background, 0);
    LabelBMFont* label = LabelBMFont::create(SpecialTimedEventManager::indicationTimeText(m_pSpecialTimedEvent),
                                             Tools::fontNameNameForUniAssetSizeName("qx_events_timer_font"));
    if (label) {
        label->setAnchorPoint(Vec2(1.f, 0.5f));
        label->setPosition(Vec2(b.x + 0.48f * size.width, b.y));
        indicator->addChild(label, 0, kLabelTag);
    }
    if (Sprite* icon = m_pSpecialTimedEvent->getIconCopyAsASprite()) {
        icon->setPosition(Vec2(b.x - 0.45f * size.width, b.y));
        indicator->addChild(icon, 1, kIconTag);
    }
    schedule(schedule_selector(BaseStage::onSpecialEventLabelUpdate), 1.f);
}

void BaseStage::onSpecialEventLabelUpdate(float dt) {
    if (!SpecialTimedEventManager::sharedManager()->areSpecialEventsActive()) {
        endSpecialEventUpdate();
        return;
    }
    if (!m_pSpecialTimedEventsIndicationBaseNode || !m_pSpecialTimedEvent) {
        unschedule(schedule_selector(BaseStage::onSpecialEventLabelUpdate));
        return;
    }
    const double t = m_dSpecialEventLabelTime + dt;
    m_dSpecialEventLabelTime = t;
    Node* indicator = m_pSpecialTimedEventsIndicationBaseNode;
    auto* label = dynamic_cast<LabelBMFont*>(indicator->getChildByTag(kLabelTag));
    if (SpecialTimedEventManager::showIndicationTextOfCycle(label, m_pSpecialTimedEvent, t)) {
        m_dSpecialEventLabelTime = 0.0;
        SpecialTimedEvent* next = SpecialTimedEventManager::sharedManager()->getFollowingEventInQueueAfterEvent(
            m_pSpecialTimedEvent, kMachinePlace);
        if (!next) {
            endSpecialEventUpdate();
            return;
        }
        if (next == m_pSpecialTimedEvent) return;
        Node* oldIcon = indicator->getChildByTag(kIconTag);
        Sprite* newIcon = next->getIconCopyAsASprite();
        if (oldIcon) {
            const Vec2 place = oldIcon->getPosition();
            const int z = oldIcon->getZOrder();
            // The new icon waits in the indicator at scale 0 until the old one has shrunk away.
            if (newIcon) {
                newIcon->setPosition(place);
                newIcon->setScale(0.f);
                indicator->addChild(newIcon, z);
            }
            oldIcon->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.2f, 0.f),
                                                TZFuncHelper::create(std::function<void()>([oldIcon, newIcon]() {
                                                    oldIcon->removeFromParentAndCleanup(true);
                                                    if (!newIcon) return;
                                                    newIcon->setTag(kIconTag);
                                                    newIcon->runAction(Sequence::create(
                                                        DelayTime::create(0.4f), ScaleTo::create(0.2f, 1.1f),
                                                        ScaleTo::create(0.1f, 1.f), nullptr));
                                                })),
                                                nullptr));
            Array* frames = Tools::cachedFramesOfSequence(kTransitionFrames, 29);
            Sprite* transition =
                Sprite::create(Tools::imageNameForUniAssetSizeName(std::string(kTransitionFrames) + "_0"));
            Animation* animation = frames->count() > 0 ? Tools::buildAnimationWithSpriteFrames(frames, 1.f) : nullptr;
            if (transition && animation) {
                animation->setRestoreOriginalFrame(false);
                transition->setPosition(place);
                indicator->addChild(transition, z + 1);
                transition->runAction(Sequence::create(Animate::create(animation), RemoveSelf::create(), nullptr));
            }
        } else if (newIcon) {
            indicator->addChild(newIcon, 1, kIconTag);
        }
        if (label) SpecialTimedEventManager::fadeIndicationTextTo(label, SpecialTimedEventManager::indicationTimeText(next));
        m_pSpecialTimedEvent = next;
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
