// The match-any machine's special-event badge under the level label and its jackpot header, which slides down
// from the top bar and back up.

#include <string>

#include "actions/Actions.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/MatchAnyMachine.h"
#include "menus/MenuItem.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "tools/SpecialTimedEvent.h"
#include "tools/SpecialTimedEventManager.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Used in both directions: the dip before a close and the settling back after an opening. A full
// slide either way therefore takes 0.2 + 0.5 = 0.7 seconds.
constexpr float kCloseDipSeconds = 0.2f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kEaseRate = 2.f;

}  // namespace

// ---- the special-event badge -------------------------------------------------------------------------------

SpecialTimedEvent* MatchAnyMachine::getActiveSpecialTimedEvent() const {
    // The cast is unchecked; it holds because this code stores only SpecialTimedEvent pointers in
    // the member. With no event held the result is null.
    return static_cast<SpecialTimedEvent*>(m_pActiveSpecialTimedEvent.get());
}

void MatchAnyMachine::manageSpecialEvents() {
    SpecialTimedEventManager* manager = SpecialTimedEventManager::sharedManager();
    if (!manager->areSpecialEventsActiveWithIndicationAt(kSpecialEventsPlace)) return;
    // One badge at a time: a repeated call leaves the present badge and its clock alone.
    if (m_pSpecialEventIndication) return;
    SpecialTimedEvent* event = manager->getFirstEventInQueueWithIndicationAppearAt(kSpecialEventsPlace);
    if (!event) return;
    m_pActiveSpecialTimedEvent = event;
    m_dSpecialEventIndicationSeconds = 0.0;

    m_pSpecialEventIndication = SpecialTimedEventManager::addMachineIndicationBadge(m_pLblLevel, this, event);
    // Without a badge no tick is scheduled, and since the pointer stays null the next call tries
    // again.
    if (!m_pSpecialEventIndication) return;
    schedule(schedule_selector(MatchAnyMachine::onSpecialEventLabelUpdate), 1.f);
}

void MatchAnyMachine::onSpecialEventLabelUpdate(float dt) {
    SpecialTimedEvent* current = getActiveSpecialTimedEvent();
    // While events are active, a missing badge or event only stops the tick. With none active the
    // call goes on, and a false result from the tick clears everything.
    if (SpecialTimedEventManager::sharedManager()->areSpecialEventsActive() &&
        (!m_pSpecialEventIndication || !current)) {
        unschedule(schedule_selector(MatchAnyMachine::onSpecialEventLabelUpdate));
        return;
    }
    if (!SpecialTimedEventManager::tickMachineIndicationBadge(
            m_pSpecialEventIndication, current, m_dSpecialEventIndicationSeconds, dt, kSpecialEventsPlace)) {
        endSpecialEventUpdate();
        return;
    }
    // The tick works with the local pointer, so a change of event there reaches the member only
    // through this assignment.
    m_pActiveSpecialTimedEvent = current;
}

void MatchAnyMachine::endSpecialEventUpdate() {
    if (m_pSpecialEventIndication) {
        m_pSpecialEventIndication->removeFromParentAndCleanup(true);
        // The null pointer is what lets manageSpecialEvents() put up a new badge later.
        m_pSpecialEventIndication = nullptr;
    }
    m_pActiveSpecialTimedEvent.reset();
    m_dSpecialEventIndicationSeconds = 0.0;
    unschedule(schedule_selector(MatchAnyMachine::onSpecialEventLabelUpdate));
}

// ---- the jackpot header ------------------------------------------------------------------------------------

void MatchAnyMachine::toggleJackpotHeader(Ref*) {
    // The moves are relative, so a second slide started during the first would leave the header
    // off its resting places.
    if (m_bJackpotHeaderBusy) return;
    if (!m_pJackpotHeader) {
        SmartLogger::log("MatchAnyMachine::toggleJackpotHeader - no jackpot header");
        return;
    }
    const float H = m_pJackpotHeader->getContentSize().height;
    // The flag changes only when a slide ends, so until then it tells where the slide began.
    const bool closing = m_bJackpotHeaderOpen;
    if (!m_bVisualMode) {
        // Without pictures the header is where the slide would leave it, at once.
        m_pJackpotHeader->setPosition(m_pJackpotHeader->getPosition() +
                                      Vec2(0.f, (closing ? 1.f : -1.f) * kJackpotHeaderTravel * H));
        if (m_pJackpotHeaderArrow) m_pJackpotHeaderArrow->setRotation(closing ? -180.f : 0.f);
        m_bJackpotHeaderOpen = !closing;
        return;
    }
    m_bJackpotHeaderBusy = true;
    const float overshoot = kJackpotHeaderOvershoot * H;
    // The long move covers the travel plus the overshoot, and the short one takes the overshoot
    // back. With H = 100, a travel of 0.8 and an overshoot of 0.1, opening moves -90 then +10,
    // closing -10 then +90: net 80 either way, as in the branch without pictures.
    const float swing = (kJackpotHeaderTravel + kJackpotHeaderOvershoot) * H;
    FiniteTimeAction* done = TZFuncHelper::create([this] {
        m_bJackpotHeaderOpen = !m_bJackpotHeaderOpen;
        m_bJackpotHeaderBusy = false;
    });
    if (closing) {
        m_pJackpotHeader->runAction(
            Sequence::create({EaseIn::create(MoveBy::create(kCloseDipSeconds, Vec2(0.f, -overshoot)), kEaseRate),
                              EaseInOut::create(MoveBy::create(kSlideSeconds, Vec2(0.f, swing)), kEaseRate), done}));
        if (m_pJackpotHeaderArrow) m_pJackpotHeaderArrow->runAction(RotateTo::create(kSlideSeconds, -180.f));
        return;
    }
    m_pJackpotHeader->runAction(
        Sequence::create({MoveBy::create(kSlideSeconds, Vec2(0.f, -swing)),
                          EaseIn::create(MoveBy::create(kCloseDipSeconds, Vec2(0.f, overshoot)), kEaseRate), done}));
    if (m_pJackpotHeaderArrow) m_pJackpotHeaderArrow->runAction(RotateTo::create(kSlideSeconds, 0.f));
    // Each opening starts the close's clock again.
    if (m_pJackpotHeaderButton) {
        // The clock runs on the button, apart from the header's slide, and this stops any other
        // action there too. It counts from the start of the opening, so the delay must outlast the
        // 0.7-second slide: firing earlier, it would find the flag still false and close nothing.
        m_pJackpotHeaderButton->stopAllActions();
        m_pJackpotHeaderButton->runAction(
            Sequence::create({DelayTime::create(kJackpotHeaderCloseDelay),
                              TZFuncHelper::create([this] { hideJackpotBarAfterSpinOrTimout(); })}));
    }
}

void MatchAnyMachine::hideJackpotBarAfterSpinOrTimout() {
    // Does nothing when the header is closed or still opening; during a close the busy check in
    // toggleJackpotHeader() stops it. A leftover clock is thus harmless after a close by hand.
    if (m_bJackpotHeaderOpen) toggleJackpotHeader();
}
