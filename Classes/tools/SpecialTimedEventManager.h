#pragma once
// The single source of the special timed events: asks the server which run now ("getspecialtimedevents.php"),
// makes their records, has them fetch their pictures and keeps those whose pictures arrived in the queue of
// active events (in the order the downloads finished) until their time is up. The screens only ask: whether a
// kind runs and with which multiplier, which event shows at a place and which comes next, and which prompts
// the player has not seen (one per unique id, remembered under "SPECIAL_EVENTS_SEEN").
//
// The manager holds one reference to each event of the queue and of the loading list; an event leaving
// either has its timer stopped first, so no tick ever reaches a released event.

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Selectors.h"
#include "renderer/PicturesAhead.h"

namespace qx {
class LabelBMFont;
class Node;
class Ref;
}  // namespace qx

class SpecialTimedEvent;

class SpecialTimedEventManager : public qx::Ref {
public:
    static constexpr const char* kPollTag = "POLL_SERVER_FOR_EVENTS";
    static constexpr const char* kDisplayTimerNotification =
        "SPECIAL_TIMED_EVENTS_DISPLAY_EVENT_TIMER_IN_STAGE_SELECT_NOTIFICATION";
    static constexpr int kPromptTimeLabelTag = 535342;
    static constexpr int kFollowingEventSearchLimit = 100;

    static SpecialTimedEventManager* sharedManager();
    bool init();

    // Asks the server for the special timed events ("getspecialtimedevents.php", the common parameters),
    // unless a poll is under way; the reply ends the poll.
    void pollServerForEvents();
    // The reply: a readable "active_events" list with at least one event object replaces the queue (the new
    // events join it as their pictures arrive); anything else keeps the running events. An event object
    // lacking one of its nine members, or of an unknown kind, is skipped; a member of the wrong type ends the
    // reading where it is met, the queue unchanged.
    void onPollReply(qx::Ref* reply);
    bool isPolling() const { return m_bPolling; }

    // Puts an event straight into the queue, its timer started (the screens' local events and the debug
    // tools); null is refused.
    void addEvent(SpecialTimedEvent* event);
    // Empties the queue and the loading list (their timers stopped) and closes an open prompt.
    void removeAllEvents();

    bool areSpecialEventsActive() const;
    bool areSpecialEventsActiveWithIndicationAt(int place) const;
    SpecialTimedEvent* getFirstEventInQueueWithIndicationAppearAt(int place) const;
    // The next active event showing at the place after the given one, going round to the start of the queue;
    // the event itself when it is the only one; nullptr when none is active there.
    SpecialTimedEvent* getFollowingEventInQueueAfterEvent(SpecialTimedEvent* event, int place) const;
    bool isEventTypeActive(int type) const;
    std::vector<SpecialTimedEvent*> getActiveSpecialEvents() const;
    std::vector<SpecialTimedEvent*> getActiveSpecialEventsWithIndicationAppearAt(int place) const;
    // An event of the same unique id is in the queue.
    bool isActiveSpecialEventsContainsEvent(SpecialTimedEvent* event) const;
    const std::vector<SpecialTimedEvent*>& getLoadingEvents() const { return m_vLoading; }

    // An event's two download steps are done: success moves it from the loading list to the end of the queue
    // and starts its timer, failure drops it; an event whose unique id is already in the queue stays loading.
    // The last event of the reply posts kDisplayTimerNotification.
    void onSpecialTimedEventFinisedLoading(SpecialTimedEvent* event, bool success);
    void fetchURLImagesforAllEvents();
    bool isAllEventsHandled() const;
    // An event's time is up: it leaves the queue (its prompt closed first).
    void onSpecialEventEnd(qx::Ref* event);
    void onSpecialEventUpdate(qx::Ref* event);

    static int getEventTypeFromString(const std::string& text);
    static int getEventAppearanceAtFromString(const std::string& text);

    // The indication's text, shared by the lobby's strip and the machine's: the remaining time, fading to the
    // event's name after 5 s of its 16 s cycle and back after 9 s. Runs on each tick with the seconds of the
    // cycle so far; true once the cycle is over (the caller starts the next, with the next event).
    static bool showIndicationTextOfCycle(qx::LabelBMFont* label, SpecialTimedEvent* event, double elapsed);
    // The remaining time as the indication shows it, and the half-second fade out and in to a new text.
    static std::string indicationTimeText(SpecialTimedEvent* event);
    static void fadeIndicationTextTo(qx::LabelBMFont* label, const std::string& text);
    // The machines' badge (a reel stage's and the match-any machine's): a node below and right of the anchor
    // (the level label) in the anchor's parent (or the fallback parent without one), one z above the anchor,
    // holding the badge picture, the event's remaining time (kIndicationLabelTag) and its icon
    // (kIndicationIconTag). A missing picture or font is logged and left out.
    static qx::Node* addMachineIndicationBadge(qx::Node* anchor, qx::Node* fallbackParent, SpecialTimedEvent* event);
    // The badge moves on to the next event: the old icon shrinks away under the transition's 29 frames (1 s)
    // while the new one waits at scale 0 and then grows in; the time label fades to the next event's time.
    static void showNextEventOnMachineIndicationBadge(qx::Node* badge, SpecialTimedEvent* next);
    // One tick (dt seconds) of a machine badge's cycle, shared by every machine screen: the text of the cycle
    // so far; at its end the next event with an indication at the place takes the badge (current and seconds
    // move on; a single event starts its cycle again). False when the badge's events are over (events
    // switched off, or none left at the place): the owner removes the badge.
    static bool tickMachineIndicationBadge(qx::Node* badge, SpecialTimedEvent*& current, double& seconds, float dt,
                                           int place);
    static constexpr int kIndicationLabelTag = 0;
    static constexpr int kIndicationIconTag = 1;
    static constexpr int kIndicationTransitionFrames = 29;
    SpecialTimedEvent* getActiveEventOfType(int type) const;
    // What a bet counts for towards the next level: the running double-experience event's multiplier, 1
    // without one (or with an unusable one, logged for where).
    double levelProgressMultiplier(const char* where) const;

    // Prompts: each event's announcement shows once per unique id; what was seen is kept in the player data.
    bool areThereSpecialEventPromptsNotSeenByUser() const;
    SpecialTimedEvent* getNextUnPromptEvent() const;
    // The prompt of the first event in the queue whose prompt is unseen, marked seen now; closing it (its
    // button, or the end of its event) calls the selector on the listener 0.01 s later. nullptr (nothing
    // marked) when every prompt was seen. The caller adds it and takes it off when called back.
    qx::Node* getNextEventNotSeenPromptToListener(qx::Node* listener, qx::SEL_CallFunc selector);
    void onEventPromptClose(qx::Ref* sender = nullptr);
    // A prompt due later (a screen has it wait for a popup over it): its pictures decoded on the workers and
    // held until the next prompt is built.
    void decodePromptAhead();
    // The prompt went with its screen before it was closed: closed without calling anyone.
    void onPromptLayerGone(qx::Node* prompt);
    SpecialTimedEvent* getPromptEvent() const { return m_pPromptEvent; }
    qx::Node* getPromptPicture() const { return m_pPromptPicture; }

private:
    SpecialTimedEventManager() = default;
    // Reads the event objects; false when a member of the wrong type ended the reading.
    bool readEvents(const rapidjson::Value& events);
    // Stops the timer and drops the manager's reference.
    static void dropEvent(SpecialTimedEvent* event);
    std::vector<SpecialTimedEvent*> m_vEvents;
    std::vector<SpecialTimedEvent*> m_vLoading;
    qx::Node* m_pPromptListener = nullptr;
    qx::SEL_CallFunc m_pPromptSelector = nullptr;
    SpecialTimedEvent* m_pPromptEvent = nullptr;
    qx::Node* m_pPromptPicture = nullptr;
    // Not retained: it tells the manager when it goes.
    qx::Node* m_pPromptLayer = nullptr;
    qx::PicturesAhead m_promptPictures;
    int m_nEventsExpected = 0;
    int m_nEventsFinished = 0;
    bool m_bPolling = false;
};
