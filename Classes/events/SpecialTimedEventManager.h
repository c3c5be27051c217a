#pragma once
// The queue of special timed events (the manager owns them) and where each shows its indication. Events are
// active until their end time on the game's calendar; the queue keeps the order they were added in.

#include <string>
#include <vector>

#include "base/Selectors.h"

namespace qx {
class LabelBMFont;
class Node;
class Ref;
}  // namespace qx

class SpecialTimedEvent;

class SpecialTimedEventManager {
public:
    static SpecialTimedEventManager* sharedManager();

    // Asks the server for the special timed events ("getspecialtimedevents.php", the common parameters),
    // unless a poll is under way; the reply ends the poll.
    void pollServerForEvents();
    void onPollReply(qx::Ref* reply);
    bool isPolling() const { return m_bPolling; }

    // The manager keeps a reference; null is refused.
    void addEvent(SpecialTimedEvent* event);
    void removeAllEvents();

    bool areSpecialEventsActive() const;
    bool areSpecialEventsActiveWithIndicationAt(int place) const;
    SpecialTimedEvent* getFirstEventInQueueWithIndicationAppearAt(int place) const;
    // The next active event showing at the place after the given one, going round to the start of the queue;
    // the event itself when it is the only one; nullptr when none is active there.
    SpecialTimedEvent* getFollowingEventInQueueAfterEvent(SpecialTimedEvent* event, int place) const;
    bool isEventTypeActive(int type) const;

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

    // Prompts: each active event's information prompt shows once; what was seen is kept in the player data
    // by event name.
    bool areThereSpecialEventPromptsNotSeenByUser() const;
    // The prompt of the first active event in the queue whose prompt is unseen, marked seen now; closing it
    // calls the selector on the node 0.01 s later. nullptr (nothing marked) when every prompt was seen.
    // The caller places and adds it.
    qx::Node* getNextEventNotSeenPromptToListener(qx::Node* listener, qx::SEL_CallFunc selector);

private:
    SpecialTimedEventManager() = default;
    SpecialTimedEvent* firstEventWithUnseenPrompt() const;
    std::vector<SpecialTimedEvent*> m_vEvents;
    bool m_bPolling = false;
};
