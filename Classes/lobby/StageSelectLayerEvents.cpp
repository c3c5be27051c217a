// The lobby's side of the special timed events: the strip under the level counter that rotates through the
// events shown in the lobby (remaining time, name, time again), the ten-second check of the turbo-collect
// icon, and the chain of information prompts the player has not seen yet, one at a time.

#include <functional>
#include <string>

#include "actions/Actions.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "lobby/StageSelectLayer.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "tools/SpecialTimedEvent.h"
#include "tools/SpecialTimedEventManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// manageSpecialEvents is the entry point: it rebuilds the strip from the first queued event,
// starts the one-second tick and the slower icon check, and asks for the next prompt. The tick
// adds up elapsed time, and when an event's text cycle ends it moves the strip to the following
// event or takes the strip down. The strip node, the current event and the elapsed time describe
// one state and have to change together. Prompts run as a separate chain, in which closing one
// asks for the next.
constexpr int kLobbyPlace = 1;
constexpr int kTurboCollectType = 2;
constexpr float kStripTick = 1.0f;
constexpr float kIndicationCheck = 10.0f;
constexpr int kTransitionFrameCount = 29;
constexpr const char* kStripTickKey = "StageSelectLayer::specialEventLabel";
constexpr const char* kIndicationCheckKey = "StageSelectLayer::specialEventIndication";
constexpr const char* kTransitionFrames = "Others/SpecialEvents/qx_events_in_machine_event_icon_transition_animation";
constexpr const char* kStripPicture = "Others/SpecialEvents/qx_events_indication";
constexpr const char* kStripFont = "qx_events_timer_font";

// The 29 frames of the icon transition, each loaded once and kept in the frame cache under its own name.
Animation* transitionAnimation() {
    Array* frames = Tools::cachedFramesOfSequence(kTransitionFrames, kTransitionFrameCount);
    // Without frames there is no animation, and the strip changes its icon without the transition.
    if (frames->count() == 0) return nullptr;
    Animation* animation = Tools::buildAnimationWithSpriteFrames(frames, 1.f);
    if (animation) animation->setRestoreOriginalFrame(false);
    return animation;
}

}  // namespace

// The cast is unchecked. It holds because the functions here store nothing but a SpecialTimedEvent
// in that reference, so new code must keep to that.
SpecialTimedEvent* StageSelectLayer::getCurrentSpecialEvent() const {
    return static_cast<SpecialTimedEvent*>(_currentSpecialEvent.get());
}

// Names the same strip picture and font that manageSpecialEvents builds from. If one changes, the
// other has to follow, or the wrong pictures are decoded ahead.
std::vector<std::string> StageSelectLayer::specialEventStripPictures() {
    std::vector<std::string> pictures = {Tools::imageNameForUniAssetSizeName(kStripPicture)};
    BMFontConfiguration::addPagePicturesOf(pictures, Tools::fontNameNameForUniAssetSizeName(kStripFont));
    return pictures;
}

void StageSelectLayer::manageSpecialEvents(Ref* object) {
    (void)object;
    SpecialTimedEventManager* manager = SpecialTimedEventManager::sharedManager();
    // With no event to show yet and no strip up, the pictures are decoded in advance, so they can
    // be ready when a later call finds an event.
    if (!manager->areSpecialEventsActiveWithIndicationAt(kLobbyPlace) && !_specialEventStrip) {
        _specialEventStripAhead.decode(specialEventStripPictures());
        // The prompt those events bring with the strip.
        manager->decodePromptAhead();
    }
    if (manager->areSpecialEventsActiveWithIndicationAt(kLobbyPlace)) {
        // A repeated call while events are active starts over: the old strip goes, and the cycle
        // begins again at 0 with the first event in the queue.
        if (_specialEventStrip) {
            _specialEventStrip->removeFromParentAndCleanup(true);
            _specialEventStrip = nullptr;
        }
        SpecialTimedEvent* event = manager->getFirstEventInQueueWithIndicationAppearAt(kLobbyPlace);
        _currentSpecialEvent = event;
        _specialEventElapsed = 0.0;

        Sprite* strip = Sprite::create(Tools::imageNameForUniAssetSizeName(kStripPicture));
        Node* container = Node::create();
        if (container && event) {
            const Size size = strip ? strip->getContentSize() : Size();
            Node* parent = _levelLabel && _levelLabel->getParent() ? _levelLabel->getParent() : this;
            const Vec2 level = _levelLabel ? _levelLabel->getPosition() : Vec2();
            // For a strip of 200 by 50 and a level label at (300, 600), the container lands at
            // (266, 520): 34 to the left and 80 down. Without a label the lobby itself is the
            // parent and the offsets count from its origin.
            container->setPosition(Vec2(level.x - 0.17f * size.width, level.y - 1.6f * size.height));
            parent->addChild(container, (_levelLabel ? _levelLabel->getZOrder() : 0) + 1);
            _specialEventStrip = container;
            if (strip) container->addChild(strip);
            const Vec2 at = strip ? strip->getPosition() : Vec2();
            LabelBMFont* label = LabelBMFont::create(SpecialTimedEventManager::indicationTimeText(event),
                                                     Tools::fontNameNameForUniAssetSizeName(kStripFont));
            if (label) {
                // Anchored at its right edge, so the text grows to the left, towards the icon,
                // when the time or name gets longer. On a strip 200 wide that edge is 96 right of
                // the centre and the icon 90 left of it.
                label->setAnchorPoint(Vec2(1.f, 0.5f));
                label->setPosition(Vec2(at.x + 0.48f * size.width, at.y));
                container->addChild(label, 0, kSpecialEventLabelTag);
            }
            if (Sprite* icon = event->getIconCopyAsASprite()) {
                icon->setPosition(Vec2(at.x - 0.45f * size.width, at.y));
                container->addChild(icon, 1, kSpecialEventIconTag);
            }
            schedule([this](float dt) { onSpecialEventLabelUpdate(dt); }, kStripTick, kStripTickKey);
        }
    }
    manageSpecialTimedEventsOnEnter();
    refreshTurboCollectButton();
}

// Clears the whole strip state in one go, so that no later tick finds an event without its strip.
// It is also called from inside the tick it cancels.
void StageSelectLayer::endSpecialEventStrip() {
    if (_specialEventStrip) {
        _specialEventStrip->removeFromParentAndCleanup(true);
        _specialEventStrip = nullptr;
    }
    _currentSpecialEvent.reset();
    _specialEventElapsed = 0.0;
    unschedule(kStripTickKey);
}

void StageSelectLayer::onSpecialEventLabelUpdate(float dt) {
    if (!SpecialTimedEventManager::sharedManager()->areSpecialEventsActive()) {
        endSpecialEventStrip();
        return;
    }
    SpecialTimedEvent* current = getCurrentSpecialEvent();
    // The strip can be gone while the tick still runs, for instance when manageSpecialEvents
    // removed it and got no event to build a new one from. The tick then cancels itself.
    if (!_specialEventStrip || !current) {
        unschedule(kStripTickKey);
        return;
    }
    _specialEventElapsed += dt;
    const double t = _specialEventElapsed;
    auto* label = dynamic_cast<LabelBMFont*>(_specialEventStrip->getChildByTag(kSpecialEventLabelTag));
    // Until the event's cycle is over this returns false and the tick ends here. Once it is over,
    // the time restarts at 0 and the queue is asked for the following event; if that is the same
    // event, the strip stays as it is and simply runs another cycle.
    if (!SpecialTimedEventManager::showIndicationTextOfCycle(label, current, t)) return;
    _specialEventElapsed = 0.0;
    SpecialTimedEvent* next =
        SpecialTimedEventManager::sharedManager()->getFollowingEventInQueueAfterEvent(current, kLobbyPlace);
    if (!next) {
        endSpecialEventStrip();
        return;
    }
    if (next != current) moveSpecialEventStripTo(next);
}

// Needs a strip in place, which the tick has checked. The old icon shrinks away in 0.3 seconds;
// the new one then waits 0.4, grows for 0.2 and settles for 0.1, reaching full size after 1
// second, while the transition plays above them.
void StageSelectLayer::moveSpecialEventStripTo(SpecialTimedEvent* next) {
    Node* strip = _specialEventStrip;
    auto* label = dynamic_cast<LabelBMFont*>(strip->getChildByTag(kSpecialEventLabelTag));
    Node* oldIcon = strip->getChildByTag(kSpecialEventIconTag);
    // Held by the swap until the old icon has shrunk away.
    RefPtr<Sprite> newIcon(next->getIconCopyAsASprite());
    if (oldIcon) {
        const Vec2 place = oldIcon->getPosition();
        const int z = oldIcon->getZOrder();
        // The sequence runs on the old icon, a child of the strip, so removing the strip with
        // cleanup stops it before the captured strip pointer can go stale.
        oldIcon->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.2f, 0.f),
                                            CallFunc::create([strip, oldIcon, newIcon, place, z] {
                                                // The old icon leaves before the new one takes over
                                                // its tag, so the next lookup by that tag finds only
                                                // one icon.
                                                oldIcon->removeFromParentAndCleanup(true);
                                                Sprite* icon = newIcon.get();
                                                if (!icon) return;
                                                icon->setPosition(place);
                                                icon->setScale(0.f);
                                                strip->addChild(icon, z, kSpecialEventIconTag);
                                                icon->runAction(Sequence::create(DelayTime::create(0.4f),
                                                                                 ScaleTo::create(0.2f, 1.1f),
                                                                                 ScaleTo::create(0.1f, 1.f), nullptr));
                                            }),
                                            nullptr));
        Sprite* transition = Sprite::create(Tools::imageNameForUniAssetSizeName(std::string(kTransitionFrames) + "_0"));
        Animation* animation = transition ? transitionAnimation() : nullptr;
        if (transition && animation) {
            transition->setPosition(place);
            strip->addChild(transition, z + 1);
            transition->runAction(Sequence::create(Animate::create(animation), RemoveSelf::create(), nullptr));
        }
    } else if (newIcon) {
        // With no old icon to shrink, the new one is added directly, without an animation.
        strip->addChild(newIcon.get(), 1, kSpecialEventIconTag);
    }
    if (label)
        SpecialTimedEventManager::fadeIndicationTextTo(label, SpecialTimedEventManager::indicationTimeText(next));
    // Replacing the reference may release the earlier event, so the caller must not use its own
    // pointer to it after this call.
    _currentSpecialEvent = next;
}

void StageSelectLayer::manageSpecialTimedEventsOnEnter() {
    schedule([this](float dt) { onSpecialEventIndicationUpdate(dt); }, kIndicationCheck, kIndicationCheckKey);
    promptNextSpecialEventInfo();
}

void StageSelectLayer::onSpecialEventIndicationUpdate(float dt) {
    (void)dt;
    SpecialTimedEventManager* manager = SpecialTimedEventManager::sharedManager();
    // Runs before the check below may cancel the schedule, so the last pass, when no events are
    // left, still removes the icon.
    if (!manager->isEventTypeActive(kTurboCollectType) && getChildByTag(kTurboCollectIconTag)) {
        removeChildByTag(kTurboCollectIconTag, true);
    }
    if (!manager->areSpecialEventsActive()) unschedule(kIndicationCheckKey);
}

void StageSelectLayer::promptNextSpecialEventInfo() {
    // One prompt at a time. The special gift takes every touch ahead of a prompt's button, so a prompt drawn
    // over it could never be closed: the prompt waits until the gift has gone (removeSpecialGiftLayer asks
    // again), and its event is not marked seen before it shows.
    SpecialTimedEventManager* manager = SpecialTimedEventManager::sharedManager();
    // The tag lookup is what keeps prompts to one at a time, so a prompt has to be added under
    // this tag.
    if (!manager->areThereSpecialEventPromptsNotSeenByUser() || getChildByTag(kSpecialEventPromptTag)) return;
    if (specialGiftLayer) {
        SmartLogger::log("StageSelectLayer::promptNextSpecialEventInfo - the special gift is up: the prompt waits");
        manager->decodePromptAhead();
        return;
    }
    Node* prompt = manager->getNextEventNotSeenPromptToListener(
        this, callfunc_selector(StageSelectLayer::onNextSpecialEventPromptClosed));
    if (!prompt) return;
    prompt->setPosition(Vec2::ZERO);
    addChild(prompt, kSpecialEventPromptZOrder, kSpecialEventPromptTag);
}

void StageSelectLayer::onNextSpecialEventPromptClosed() {
    // The closed prompt has to go first: while a child still carries its tag,
    // promptNextSpecialEventInfo returns at once and the chain would stop.
    removeChildByTag(kSpecialEventPromptTag, true);
    promptNextSpecialEventInfo();
}
