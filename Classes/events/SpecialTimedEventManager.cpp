/*
 * Keeps the queue of events, answers which are active now, and drives the badge and prompts that
 * show them. Queries walk the queue in order and ask each event they reach, so one past its end
 * stays stored but is skipped until removeAllEvents drops it. A machine screen adds a badge and
 * then ticks it; the tick writes the cycle's text and, once the cycle is over, picks the following
 * event and swaps icon and time. The badge's label and icon are found by tag, while the owner
 * holds the current event and elapsed seconds between ticks.
 */
#include "events/SpecialTimedEventManager.h"

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Ref.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/SpecialTimedEvent.h"
#include "events/SpecialTimedEventPromptLayer.h"
#include "labels/LabelBMFont.h"
#include "net/SmartLogger.h"
#include "net/TaskManager.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

namespace {

constexpr const char* kEventsEndpoint = "getspecialtimedevents.php";

// The target the request hub hands the reply to; lives for the process.
class SpecialTimedEventsResponder : public qx::Ref {
public:
    static SpecialTimedEventsResponder* shared() {
        static SpecialTimedEventsResponder* responder = new SpecialTimedEventsResponder();
        return responder;
    }
    // The manager does not derive from Ref and so cannot be a callfuncO target itself; this object
    // takes the reply and passes it on.
    void onReply(qx::Ref* reply) { SpecialTimedEventManager::sharedManager()->onPollReply(reply); }
};

}  // namespace

SpecialTimedEventManager* SpecialTimedEventManager::sharedManager() {
    static SpecialTimedEventManager* manager = new SpecialTimedEventManager();
    return manager;
}

void SpecialTimedEventManager::addEvent(SpecialTimedEvent* event) {
    if (!event) return;
    // Events come autoreleased from create, so this reference is what keeps them alive in the
    // queue. Duplicates are not checked: an event added twice is retained twice here and released
    // twice by removeAllEvents.
    event->retain();
    m_vEvents.push_back(event);
}

void SpecialTimedEventManager::removeAllEvents() {
    std::vector<SpecialTimedEvent*> events;
    // The queue is emptied before the first release, so nothing that runs during a release can
    // find a dying event in it.
    events.swap(m_vEvents);
    for (SpecialTimedEvent* event : events) event->release();
}

bool SpecialTimedEventManager::areSpecialEventsActive() const {
    for (SpecialTimedEvent* event : m_vEvents) {
        if (event->isActive()) return true;
    }
    return false;
}

bool SpecialTimedEventManager::areSpecialEventsActiveWithIndicationAt(int place) const {
    return getFirstEventInQueueWithIndicationAppearAt(place) != nullptr;
}

SpecialTimedEvent* SpecialTimedEventManager::getFirstEventInQueueWithIndicationAppearAt(int place) const {
    for (SpecialTimedEvent* event : m_vEvents) {
        if (event->isActive() && event->showsIndicationAt(place)) return event;
    }
    return nullptr;
}

SpecialTimedEvent* SpecialTimedEventManager::getFollowingEventInQueueAfterEvent(SpecialTimedEvent* event,
                                                                                int place) const {
    const size_t count = m_vEvents.size();
    size_t start = count;
    for (size_t i = 0; i < count; ++i) {
        if (m_vEvents[i] == event) start = i;
    }
    // Covers a null event, one no longer in the queue, and an empty queue, where start and count
    // are both 0; returning here also keeps the modulo below from dividing by zero.
    if (start == count) return getFirstEventInQueueWithIndicationAppearAt(place);
    // Steps run up to count, not count - 1, so the event itself is tried last. With 3 events and
    // start 2, the order is 0, 1, 2.
    for (size_t step = 1; step <= count; ++step) {
        SpecialTimedEvent* candidate = m_vEvents[(start + step) % count];
        if (candidate->isActive() && candidate->showsIndicationAt(place)) return candidate;
    }
    return nullptr;
}

bool SpecialTimedEventManager::isEventTypeActive(int type) const {
    return getActiveEventOfType(type) != nullptr;
}

SpecialTimedEvent* SpecialTimedEventManager::getActiveEventOfType(int type) const {
    for (SpecialTimedEvent* event : m_vEvents) {
        if (event->isActive() && event->getType() == type) return event;
    }
    return nullptr;
}

SpecialTimedEvent* SpecialTimedEventManager::firstEventWithUnseenPrompt() const {
    for (SpecialTimedEvent* event : m_vEvents) {
        // The seen mark is looked up by name, so two events with the same name share it: once one
        // was shown, the other counts as seen too.
        if (event->isActive() && !AppSettings::getIsSeenSpecialTimedEventPrompt(event->getEventName())) return event;
    }
    return nullptr;
}

bool SpecialTimedEventManager::areThereSpecialEventPromptsNotSeenByUser() const {
    return firstEventWithUnseenPrompt() != nullptr;
}

qx::Node* SpecialTimedEventManager::getNextEventNotSeenPromptToListener(qx::Node* listener, qx::SEL_CallFunc selector) {
    SpecialTimedEvent* event = firstEventWithUnseenPrompt();
    if (!event) return nullptr;
    SpecialTimedEventPromptLayer* prompt = SpecialTimedEventPromptLayer::create(event, listener, selector);
    if (!prompt) {
        SmartLogger::log("SpecialTimedEventManager::getNextEventNotSeenPromptToListener - no prompt for %s",
                         event->getEventName().c_str());
        return nullptr;
    }
    // Marked only after the prompt exists, so an event whose prompt could not be made stays unseen
    // and is offered again on the next call.
    AppSettings::setIsSeenSpecialTimedEventPrompt(event->getEventName(), true);
    return prompt;
}

void SpecialTimedEventManager::pollServerForEvents() {
    if (m_bPolling) {
        SmartLogger::log("SpecialTimedEventManager::pollServerForEvents - a poll is under way");
        return;
    }
    // Set before the request goes out, so that a reply arriving during postURL would still find
    // the flag set and clear it; set afterwards, it would stay true and block later polls.
    m_bPolling = true;
    TaskManager::getTaskManager()->postURL(
        g_baseApiUrl + kEventsEndpoint, Tools::mapToPOST(AppSettings::getDefaultServerParams()), "SpecialTimedEvents",
        SpecialTimedEventsResponder::shared(), callfuncO_selector(SpecialTimedEventsResponder::onReply));
}

void SpecialTimedEventManager::onPollReply(qx::Ref* reply) {
    (void)reply;
    m_bPolling = false;
}

std::string SpecialTimedEventManager::indicationTimeText(SpecialTimedEvent* event) {
    return Tools::parseHourlyTimeAsFloatToString(static_cast<float>(event->getRemainingDuration()));
}

void SpecialTimedEventManager::fadeIndicationTextTo(qx::LabelBMFont* label, const std::string& text) {
    // Half a second out and half a second in make 1 s, with the text changed while the label is
    // invisible. The lambda holds its own copy of the text, since the caller's string may be gone
    // by then.
    label->runAction(qx::Sequence::create(qx::FadeOut::create(0.5f),
                                          qx::CallFunc::create([label, text] { label->setString(text); }),
                                          qx::FadeIn::create(0.5f), nullptr));
}

bool SpecialTimedEventManager::showIndicationTextOfCycle(qx::LabelBMFont* label, SpecialTimedEvent* event,
                                                         double elapsed) {
    const std::string time = indicationTimeText(event);
    // Meant for ticks about 1 s apart: every tick that lands in (5, 6] or (9, 10] starts a fade,
    // so at that pace each fade starts once per cycle. The label may be null, and the cycle is
    // still timed; the event may not.
    if (elapsed <= 5.0) {
        if (label) label->setString(time);
    } else if (elapsed <= 6.0) {
        if (label) {
            label->setString(time);
            fadeIndicationTextTo(label, event->getEventName());
        }
    } else if (elapsed <= 9.0) {
        // The name stays.
    } else if (elapsed <= 10.0) {
        if (label) fadeIndicationTextTo(label, time);
    } else {
        if (label) label->setString(time);
        // The test is strict: with 1 s ticks from 0, a tick at 16 still returns false and the one
        // at 17 ends the cycle.
        return elapsed > 16.0;
    }
    return false;
}

namespace {

const char* const kIndicationBackground = "Others/SpecialEvents/qx_events_indication";
const char* const kIndicationTransition = "Others/SpecialEvents/qx_events_in_machine_event_icon_transition_animation";
const char* const kIndicationTimerFont = "qx_events_timer_font";
constexpr float kIndicationTransitionSeconds = 1.f;

}  // namespace

qx::Node* SpecialTimedEventManager::addMachineIndicationBadge(qx::Node* anchor, qx::Node* fallbackParent,
                                                              SpecialTimedEvent* event) {
    using namespace qx;
    if (!event) return nullptr;
    Sprite* background = Sprite::create(Tools::imageNameForUniAssetSizeName(kIndicationBackground));
    if (!background) SmartLogger::log("SpecialTimedEventManager::addMachineIndicationBadge - no badge picture");
    Node* badge = Node::create();
    if (!badge) return nullptr;
    // Without a picture the size is zero, so the offsets below vanish and label and icon share the
    // badge's origin.
    const Size size = background ? background->getContentSize() : Size();
    // An anchor without a parent still gives its position and z. If there is no fallback parent
    // either, the badge is returned unattached.
    Node* parent = anchor && anchor->getParent() ? anchor->getParent() : fallbackParent;
    const Vec2 base = anchor ? anchor->getPosition() : Vec2();
    // For a picture of 200 by 40, the badge lies 85 right of the anchor and 54 below it.
    badge->setPosition(Vec2(base.x + 0.425f * size.width, base.y - 1.35f * size.height));
    if (parent) parent->addChild(badge, (anchor ? anchor->getZOrder() : 0) + 1);

    const Vec2 b = background ? background->getPosition() : Vec2();
    if (background) badge->addChild(background, 0);
    LabelBMFont* label =
        LabelBMFont::create(indicationTimeText(event), Tools::fontNameNameForUniAssetSizeName(kIndicationTimerFont));
    if (label) {
        // Anchored at its right edge, the text grows to the left as it gets longer and keeps its
        // distance from the picture's right end.
        label->setAnchorPoint(Vec2(1.f, 0.5f));
        label->setPosition(Vec2(b.x + 0.48f * size.width, b.y));
        badge->addChild(label, 0, kIndicationLabelTag);
    } else {
        SmartLogger::log("SpecialTimedEventManager::addMachineIndicationBadge - the timer font cannot be read");
    }
    if (Sprite* icon = event->getIconCopyAsASprite()) {
        icon->setPosition(Vec2(b.x - 0.45f * size.width, b.y));
        badge->addChild(icon, 1, kIndicationIconTag);
    }
    return badge;
}

void SpecialTimedEventManager::showNextEventOnMachineIndicationBadge(qx::Node* badge, SpecialTimedEvent* next) {
    using namespace qx;
    if (!badge || !next) return;
    Sprite* newIcon = next->getIconCopyAsASprite();
    Node* oldIcon = badge->getChildByTag(kIndicationIconTag);
    if (oldIcon) {
        const Vec2 place = oldIcon->getPosition();
        const int z = oldIcon->getZOrder();
        // The new icon waits in the badge at scale 0, untagged, until the old one has shrunk away.
        if (newIcon) {
            newIcon->setPosition(place);
            newIcon->setScale(0.f);
            // Added without the icon tag, so a lookup by that tag still finds the old icon during
            // the shrink.
            badge->addChild(newIcon, z);
        }
        // The old icon takes 0.1 + 0.2 = 0.3 s to go; the new one then waits 0.4 s and grows for
        // 0.3 s, so the swap ends at 1 s together with the transition.
        oldIcon->runAction(Sequence::create(
            {ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.2f, 0.f), TZFuncHelper::create([oldIcon, newIcon] {
                 oldIcon->removeFromParentAndCleanup(true);
                 if (!newIcon) return;
                 // The tag moves only once the old icon is out of the badge, so the next swap
                 // finds this icon as its old one.
                 newIcon->setTag(kIndicationIconTag);
                 newIcon->runAction(Sequence::create(
                     {DelayTime::create(0.4f), ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.1f, 1.f)}));
             })}));
        Array* frames = Tools::cachedFramesOfSequence(kIndicationTransition, kIndicationTransitionFrames);
        Sprite* transition =
            Sprite::create(Tools::imageNameForUniAssetSizeName(std::string(kIndicationTransition) + "_0"));
        Animation* animation = frames && frames->count() > 0
                                   ? Tools::buildAnimationWithSpriteFrames(frames, kIndicationTransitionSeconds)
                                   : nullptr;
        if (transition && animation) {
            // Keeps the last frame on screen at the end; restoring the first would flash it just
            // before RemoveSelf takes the sprite away.
            animation->setRestoreOriginalFrame(false);
            transition->setPosition(place);
            // One z above both icons, so the transition covers the change.
            badge->addChild(transition, z + 1);
            transition->runAction(Sequence::create({Animate::create(animation), RemoveSelf::create()}));
        } else {
            SmartLogger::log(
                "SpecialTimedEventManager::showNextEventOnMachineIndicationBadge - no transition frames: "
                "the icon swaps");
        }
    } else if (newIcon) {
        badge->addChild(newIcon, 1, kIndicationIconTag);
    }
    auto* label = dynamic_cast<LabelBMFont*>(badge->getChildByTag(kIndicationLabelTag));
    // The time is fixed when the fade starts; the new cycle's first ticks write the fresh time
    // over it.
    if (label) fadeIndicationTextTo(label, indicationTimeText(next));
}

bool SpecialTimedEventManager::tickMachineIndicationBadge(qx::Node* badge, SpecialTimedEvent*& current,
                                                          double& seconds, float dt, int place) {
    SpecialTimedEventManager* manager = sharedManager();
    // This asks for an active event anywhere, not just at the place. While another event is
    // active, a current one that has ended keeps the badge until its cycle is over, showing a
    // remaining time of 0.
    if (!manager->areSpecialEventsActive() || !badge || !current) return false;
    seconds += dt;
    auto* label = dynamic_cast<qx::LabelBMFont*>(badge->getChildByTag(kIndicationLabelTag));
    // The time, the name, the time again, until the cycle is over.
    if (!showIndicationTextOfCycle(label, current, seconds)) return true;
    // Reset before the next event is chosen, so a new event and a lone one repeating both start
    // their cycle at 0.
    seconds = 0.0;
    SpecialTimedEvent* next = manager->getFollowingEventInQueueAfterEvent(current, place);
    if (!next) return false;
    // A lone event returns here, which spares it the icon swap and lets its text cycle run again.
    if (next == current) return true;
    showNextEventOnMachineIndicationBadge(badge, next);
    // Written through the caller's reference, so the owner's next tick shows the new event.
    current = next;
    return true;
}
