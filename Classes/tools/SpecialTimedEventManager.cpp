/*
 * Keeps the queue of running promotions and feeds it from the server. A poll's reply is checked
 * and turned into events on a loading list; each event fetches its pictures and reports back,
 * which moves it into the queue with its timer started or drops it. Both lists own one reference
 * to each event they hold, and dropping an event stops its timer before that reference goes.
 * Screens ask the queue for events by kind or place, open one announcement prompt at a time, and
 * drive a machine badge that cycles through the events.
 */
#include "tools/SpecialTimedEventManager.h"

#include <algorithm>
#include <cfloat>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/NotificationCenter.h"
#include "base/Ref.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "net/TaskManager.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "tools/SpecialTimedEvent.h"
#include "tools/SpecialTimedEventLevelup.h"
#include "tools/SpecialTimedEventPromptLayer.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

namespace {

constexpr const char* kEventsEndpoint = "getspecialtimedevents.php";
constexpr const char* kWhere = "SpecialTimedEventManager::onPollReply";
constexpr float kPromptListenerDelay = 0.01f;
// The members every event object must have, not null.
const char* const kRequiredKeys[] = {"event_name",
                                     "UUID",
                                     "indication_appears_at",
                                     "event_type",
                                     "remaining_duration",
                                     "update_frequency",
                                     "special_multiplier",
                                     "popup_image_url",
                                     "icon_image_url"};

// The target the request hub hands the reply to; lives for the process.
class SpecialTimedEventsResponder : public qx::Ref {
public:
    static SpecialTimedEventsResponder* shared() {
        static SpecialTimedEventsResponder* responder = new SpecialTimedEventsResponder();
        return responder;
    }
    void onReply(qx::Ref* reply) { SpecialTimedEventManager::sharedManager()->onPollReply(reply); }
};

// Reads one text member and logs a failure with the event's index. False makes readEvents give up
// the whole reply, not just this event.
bool readText(const rapidjson::Value& object, const char* key, std::string& out, rapidjson::SizeType index) {
    if (ReplyReader::readString(object, key, out)) return true;
    SmartLogger::log("%s - event %u: %s is no text, the rest is not read", kWhere, index, key);
    return false;
}

// The widest finite range is allowed, because the limits that matter differ by member and are
// applied later: toSeconds for the durations, the setter for the multiplier.
bool readNumber(const rapidjson::Value& object, const char* key, double& out, rapidjson::SizeType index) {
    if (ReplyReader::readNumber(object, key, -DBL_MAX, DBL_MAX, out)) return true;
    SmartLogger::log("%s - event %u: %s is no number, the rest is not read", kWhere, index, key);
    return false;
}

// A duration in seconds as the countdown keeps it: a value beyond a float's range counts as endless.
float toSeconds(double value) {
    // Just under the largest float (about 3.4e38), since converting a double beyond that range is
    // undefined. A reply of 1e39 becomes 3.0e38 seconds, and -1e39 becomes -3.0e38.
    constexpr double kLargest = 3.0e38;
    return static_cast<float>(std::min(std::max(value, -kLargest), kLargest));
}

}  // namespace

// Made on first use and never deleted, so the events and the request hub can call it until the
// process ends. The lambda runs init once, before anyone gets the pointer.
SpecialTimedEventManager* SpecialTimedEventManager::sharedManager() {
    static SpecialTimedEventManager* manager = [] {
        auto* made = new SpecialTimedEventManager();
        made->init();
        return made;
    }();
    return manager;
}

bool SpecialTimedEventManager::init() {
    m_nEventsExpected = 0;
    m_nEventsFinished = 0;
    m_bPolling = false;
    return true;
}

void SpecialTimedEventManager::dropEvent(SpecialTimedEvent* event) {
    // Stopped before the release: the scheduler holds no reference and would tick a freed event.
    event->stopTimer();
    event->release();
}

// Puts a ready event straight into the queue, past the loading list and its counters. The queue
// takes its own reference, which dropEvent gives back, so the caller keeps its own. Null is
// ignored; no check for a repeated id is made here.
void SpecialTimedEventManager::addEvent(SpecialTimedEvent* event) {
    if (!event) return;
    event->retain();
    m_vEvents.push_back(event);
    event->startTimer();
}

// Empties both lists. The prompt closes first, while its event is still in the queue, and each
// list is swapped into a local so the members are already empty while the events are being stopped
// and released.
void SpecialTimedEventManager::removeAllEvents() {
    onEventPromptClose();
    std::vector<SpecialTimedEvent*> events;
    events.swap(m_vEvents);
    for (SpecialTimedEvent* event : events) dropEvent(event);
    std::vector<SpecialTimedEvent*> loading;
    loading.swap(m_vLoading);
    for (SpecialTimedEvent* event : loading) dropEvent(event);
    m_nEventsExpected = 0;
    m_nEventsFinished = 0;
}

// Asks each event instead of testing for an empty queue, because a calendar event turns inactive
// by its end time alone.
bool SpecialTimedEventManager::areSpecialEventsActive() const {
    for (SpecialTimedEvent* event : m_vEvents) {
        if (event->isActive()) return true;
    }
    return false;
}

bool SpecialTimedEventManager::areSpecialEventsActiveWithIndicationAt(int place) const {
    return getFirstEventInQueueWithIndicationAppearAt(place) != nullptr;
}

// Queue order decides: with two running events for the same place, the one that joined first is
// returned. The pointer is not retained, so it lasts only as long as something else holds the
// event.
SpecialTimedEvent* SpecialTimedEventManager::getFirstEventInQueueWithIndicationAppearAt(int place) const {
    for (SpecialTimedEvent* event : m_vEvents) {
        if (event->isActive() && event->isAppearanceIndicationAt(place)) return event;
    }
    return nullptr;
}

// Walks the queue as a ring from the event's neighbour. In a queue of A, B, C, starting from C
// (position 2) gives (2 + 1) % 3 = 0, so A is tried first. An event missing from the queue has no
// neighbour and gives null.
SpecialTimedEvent* SpecialTimedEventManager::getFollowingEventInQueueAfterEvent(SpecialTimedEvent* event,
                                                                                int place) const {
    if (!event || m_vEvents.empty()) return nullptr;
    const auto found = std::find(m_vEvents.begin(), m_vEvents.end(), event);
    if (found == m_vEvents.end()) return nullptr;
    const size_t count = m_vEvents.size();
    size_t position = static_cast<size_t>(found - m_vEvents.begin());
    // Round the queue; the event itself is met again after a full cycle.
    for (int step = 0; step < kFollowingEventSearchLimit; ++step) {
        position = (position + 1) % count;
        SpecialTimedEvent* candidate = m_vEvents[position];
        if (candidate->isActive() && candidate->isAppearanceIndicationAt(place)) return candidate;
    }
    return nullptr;
}

bool SpecialTimedEventManager::isEventTypeActive(int type) const {
    return getActiveEventOfType(type) != nullptr;
}

// The first running event of the kind wins; multipliers of two such events are not combined.
SpecialTimedEvent* SpecialTimedEventManager::getActiveEventOfType(int type) const {
    for (SpecialTimedEvent* event : m_vEvents) {
        if (event->isActive() && event->getEventType() == type) return event;
    }
    return nullptr;
}

// Gives 1, the neutral factor, when no such event runs, so callers can multiply without a test.
// The event's own value passes its range check again here, and the caller's name goes along for
// the log.
double SpecialTimedEventManager::levelProgressMultiplier(const char* where) const {
    const SpecialTimedEvent* event = getActiveEventOfType(EVENT_TYPE_DOUBLE_XP);
    return event ? event->usableMultiplier(where) : 1.0;
}

// Copies the queue as it is, without asking isActive. The pointers in the copy are not retained,
// so they should not be kept across a poll or an event's end.
std::vector<SpecialTimedEvent*> SpecialTimedEventManager::getActiveSpecialEvents() const {
    return m_vEvents;
}

// Selects by place alone; unlike getFirstEventInQueueWithIndicationAppearAt it does not ask
// whether an event is still counting.
std::vector<SpecialTimedEvent*> SpecialTimedEventManager::getActiveSpecialEventsWithIndicationAppearAt(
    int place) const {
    std::vector<SpecialTimedEvent*> events;
    for (SpecialTimedEvent* event : m_vEvents) {
        if (event->isAppearanceIndicationAt(place)) events.push_back(event);
    }
    return events;
}

// Compares ids, not pointers: the same promotion sent again by a later reply is a new object with
// the same id.
bool SpecialTimedEventManager::isActiveSpecialEventsContainsEvent(SpecialTimedEvent* event) const {
    if (!event) return false;
    for (SpecialTimedEvent* active : m_vEvents) {
        if (active->getUniqueID() == event->getUniqueID()) return true;
    }
    return false;
}

// The match is exact, including case. Any other text, the empty one too, gives the unknown kind,
// and readEvents then skips the event.
int SpecialTimedEventManager::getEventTypeFromString(const std::string& text) {
    if (text == "EVENT_TYPE_DOUBLE_XP") return EVENT_TYPE_DOUBLE_XP;
    if (text == "EVENT_TYPE_LEVEL_UP_BONUS") return EVENT_TYPE_LEVEL_UP_BONUS;
    if (text == "EVENT_TYPE_TURBO_COLLECT") return EVENT_TYPE_TURBO_COLLECT;
    if (text == "EVENT_TYPE_GENERIC") return EVENT_TYPE_GENERIC;
    return EVENT_TYPE_UNKNOWN;
}

// An unknown place does not reject the event: it is stored as INDICATION_APPEARS_AT_UNKNOWN beside
// the places that were understood.
int SpecialTimedEventManager::getEventAppearanceAtFromString(const std::string& text) {
    if (text == "INDICATION_APPEARS_AT_MACHINE") return INDICATION_APPEARS_AT_MACHINE;
    if (text == "INDICATION_APPEARS_AT_STAGE_SELECT_LAYER") return INDICATION_APPEARS_AT_STAGE_SELECT_LAYER;
    if (text == "INDICATION_APPEARS_AT_ADVENTURE_MAP") return INDICATION_APPEARS_AT_ADVENTURE_MAP;
    return INDICATION_APPEARS_AT_UNKNOWN;
}

// ---- polling -------------------------------------------------------------------------------------------

void SpecialTimedEventManager::pollServerForEvents() {
    // Only one request may be out at a time, since the two counters below belong to a single
    // reply.
    if (m_bPolling) {
        SmartLogger::log("SpecialTimedEventManager::pollServerForEvents - a poll is under way");
        return;
    }
    m_nEventsExpected = 0;
    m_nEventsFinished = 0;
    // Set before the request goes out, so that an answer given from inside the call would still
    // find the flag to clear.
    m_bPolling = true;
    TaskManager::getTaskManager()->postURL(
        g_baseApiUrl + kEventsEndpoint, Tools::mapToPOST(AppSettings::getDefaultServerParams()), kPollTag,
        SpecialTimedEventsResponder::shared(), callfuncO_selector(SpecialTimedEventsResponder::onReply), 0);
}

// Takes the reply through three steps: check it, build its events on the loading list, then
// replace the queue. The queue is not touched until the whole list has been read, so an unreadable
// reply leaves the running events alone.
void SpecialTimedEventManager::onPollReply(qx::Ref* reply) {
    rapidjson::Document document;
    const bool readable = ReplyReader::read(reply, document, kWhere) != nullptr;
    // Cleared before the result is looked at, so a failed reply does not block the next poll. The
    // later steps need it cleared too: the notification that all events are handled is held back
    // while it is set.
    m_bPolling = false;
    if (!readable) return;
    const auto list = document.FindMember("active_events");
    if (list == document.MemberEnd() || !list->value.IsArray()) {
        SmartLogger::log("%s - active_events is no list: the running events stay", kWhere);
        return;
    }
    // An empty list replaces nothing; the running events go on until their own end.
    if (list->value.Empty()) return;
    if (!readEvents(list->value)) return;
    // The new reply replaces the running events; they join again as their pictures arrive.
    std::vector<SpecialTimedEvent*> dropped;
    // The queue is emptied before the pictures are fetched. Otherwise a promotion that is sent
    // again would meet its older self by id and not be taken in.
    dropped.swap(m_vEvents);
    // The prompt's event may be among the dropped ones, so the listener is unregistered and the
    // prompt's state cleared before they go.
    if (m_pPromptEvent) onEventPromptClose();
    for (SpecialTimedEvent* event : dropped) dropEvent(event);
    fetchURLImagesforAllEvents();
}

// Builds events in the order of the reply and knows two grades of trouble. An element that is no
// object, lacks a member or has an unknown kind is skipped and the loop goes on; a member of the
// wrong type returns false and ends the read.
bool SpecialTimedEventManager::readEvents(const rapidjson::Value& events) {
    for (rapidjson::SizeType i = 0; i < events.Size(); ++i) {
        const rapidjson::Value& object = events[i];
        if (!object.IsObject()) {
            SmartLogger::log("%s - event %u is no object, skipped", kWhere, i);
            continue;
        }
        const char* lacking = nullptr;
        // Stops at the first absent or null member, so the log names one key even when several are
        // lacking. Having passed this, the plain object[key] lookup further down cannot miss.
        for (const char* key : kRequiredKeys) {
            const auto member = object.FindMember(key);
            if (member == object.MemberEnd() || member->value.IsNull()) {
                lacking = key;
                break;
            }
        }
        if (lacking) {
            SmartLogger::log("%s - event %u lacks %s, skipped", kWhere, i, lacking);
            continue;
        }
        std::string name, uniqueId, typeText, popupUrl, iconUrl;
        double remaining = 0.0, frequency = 0.0, multiplier = 1.0;
        // The chain stops at the first member that fails, so one bad event writes one line to the
        // log.
        if (!readText(object, "event_name", name, i) || !readText(object, "UUID", uniqueId, i) ||
            !readText(object, "event_type", typeText, i) || !readText(object, "popup_image_url", popupUrl, i) ||
            !readText(object, "icon_image_url", iconUrl, i) ||
            !readNumber(object, "remaining_duration", remaining, i) ||
            !readNumber(object, "update_frequency", frequency, i) ||
            !readNumber(object, "special_multiplier", multiplier, i)) {
            return false;
        }
        std::vector<int> indications;
        const rapidjson::Value& places = object["indication_appears_at"];
        // A single text is taken as a list of one place.
        if (places.IsString()) {
            indications.push_back(getEventAppearanceAtFromString(places.GetString()));
        } else if (places.IsArray()) {
            for (rapidjson::SizeType p = 0; p < places.Size(); ++p) {
                if (!places[p].IsString()) {
                    SmartLogger::log("%s - event %u: indication %u is no text, the rest is not read", kWhere, i, p);
                    return false;
                }
                indications.push_back(getEventAppearanceAtFromString(places[p].GetString()));
            }
        } else {
            SmartLogger::log("%s - event %u: indication_appears_at is no list, the rest is not read", kWhere, i);
            return false;
        }
        const int type = getEventTypeFromString(typeText);
        if (type == EVENT_TYPE_UNKNOWN) {
            SmartLogger::log("%s - event %u: unknown kind \"%s\", skipped", kWhere, i, typeText.c_str());
            continue;
        }
        // Written as a negated comparison so that a NaN is caught as well as a negative value.
        if (!(frequency >= 0.0)) {
            // A negative tick would count the time up and the event would never end.
            SmartLogger::log("%s - event %u: update_frequency %f below 0, ticks of 1 s", kWhere, i, frequency);
            frequency = 1.0;
        }
        SpecialTimedEvent* event = nullptr;
        if (type == EVENT_TYPE_LEVEL_UP_BONUS) {
            double spread = 0.0;
            // Asked of this kind only, which is why the key is not among the required ones that
            // every event must have.
            if (!ReplyReader::readNumber(object, "modulo_for_level_up_spread", -DBL_MAX, DBL_MAX, spread)) {
                SmartLogger::log("%s - event %u: modulo_for_level_up_spread is no number, the rest is not read", kWhere,
                                 i);
                return false;
            }
            // The range is checked before the cast, as a double outside an int's range cannot be
            // converted. The fraction is cut: 5.9 gives 5, while 0.5 and 2.0e9 both give 1,
            // meaning every level.
            const int whole = spread >= 1.0 && spread <= 1.0e9 ? static_cast<int>(spread) : 1;
            SpecialTimedEventLevelup* levelup = SpecialTimedEventLevelup::createWithEventType(
                type, toSeconds(remaining), toSeconds(frequency), popupUrl, iconUrl, name, uniqueId, indications);
            if (levelup) levelup->setModuloForLevelupBonusLevelSpread(whole);
            event = levelup;
        } else {
            // A generic event is an announcement: it has no icon, whatever the reply names.
            event = SpecialTimedEvent::createWithEventType(type, toSeconds(remaining), toSeconds(frequency), popupUrl,
                                                           type == EVENT_TYPE_GENERIC ? "" : iconUrl, name, uniqueId,
                                                           indications);
        }
        if (!event) continue;
        // Counted only once the event exists, so skipped elements do not raise the number of
        // reports waited for.
        ++m_nEventsExpected;
        // The factory's object is autoreleased; this reference belongs to the loading list and
        // later passes to the queue.
        event->retain();
        m_vLoading.push_back(event);
        // A multiplier outside the kind's range is refused by the setter, and the event runs with
        // its initial 1.
        event->setSpecialMultiplier(multiplier);
    }
    return true;
}

void SpecialTimedEventManager::fetchURLImagesforAllEvents() {
    // A copy: an event without picture addresses reports (and may leave the list) from inside the call.
    std::vector<qx::RefPtr<SpecialTimedEvent>> loading(m_vLoading.begin(), m_vLoading.end());
    for (const auto& event : loading) event->fetchURLImages();
}

// True before the first poll as well, since 0 of 0 events are outstanding; false while a reply is
// awaited.
bool SpecialTimedEventManager::isAllEventsHandled() const {
    return m_nEventsFinished == m_nEventsExpected && !m_bPolling;
}

// Called once an event's picture steps are done. With success the event moves from the loading
// list to the queue and starts counting only now, so loading time is not taken off its duration.
void SpecialTimedEventManager::onSpecialTimedEventFinisedLoading(SpecialTimedEvent* event, bool success) {
    const auto found = std::find(m_vLoading.begin(), m_vLoading.end(), event);
    if (found != m_vLoading.end() && !isActiveSpecialEventsContainsEvent(event)) {
        m_vLoading.erase(found);
        if (success) {
            m_vEvents.push_back(event);  // the loading list's reference moves with it
            event->startTimer();
        } else {
            SmartLogger::log(
                "SpecialTimedEventManager::onSpecialTimedEventFinisedLoading - %s has no pictures: dropped",
                event->getUniqueID().c_str());
            dropEvent(event);
        }
    }
    // Failures count like successes, or the total would never be reached: with 3 events expected
    // and one without pictures, the third report still sends the notification.
    ++m_nEventsFinished;
    if (m_nEventsFinished == m_nEventsExpected && !m_bPolling) {
        qx::NotificationCenter::getInstance()->postNotification(kDisplayTimerNotification);
    }
}

// Takes a finished event out of the queue. An object of another type, null, or an event not in the
// queue is ignored.
void SpecialTimedEventManager::onSpecialEventEnd(qx::Ref* ended) {
    auto* event = dynamic_cast<SpecialTimedEvent*>(ended);
    const auto found = std::find(m_vEvents.begin(), m_vEvents.end(), event);
    if (!event || found == m_vEvents.end()) return;
    // Closing the prompt releases the prompt's reference only; the queue's reference keeps the
    // event valid for the lines below.
    if (event == m_pPromptEvent) onEventPromptClose();
    // Searched again instead of using the earlier iterator, because closing the prompt came in
    // between.
    m_vEvents.erase(std::find(m_vEvents.begin(), m_vEvents.end(), event));
    dropEvent(event);
}

// Refreshes the remaining time on the open prompt. The label is looked up by tag on each tick, so
// a prompt without one is simply left as it is.
void SpecialTimedEventManager::onSpecialEventUpdate(qx::Ref* updated) {
    if (!updated || updated != m_pPromptEvent || !m_pPromptPicture) return;
    if (auto* label = dynamic_cast<qx::LabelBMFont*>(m_pPromptPicture->getChildByTag(kPromptTimeLabelTag))) {
        label->setString(indicationTimeText(m_pPromptEvent));
    }
}

// The comparison lets a late call from an older prompt pass without closing the one now open.
void SpecialTimedEventManager::onPromptLayerGone(qx::Node* prompt) {
    if (!prompt || prompt != m_pPromptLayer) return;
    // The listener owned the prompt and may be gone with it: nobody is called.
    m_pPromptListener = nullptr;
    m_pPromptSelector = nullptr;
    onEventPromptClose();
}

// ---- prompts -------------------------------------------------------------------------------------------

SpecialTimedEvent* SpecialTimedEventManager::getNextUnPromptEvent() const {
    for (SpecialTimedEvent* event : m_vEvents) {
        if (event->isActive() && !AppSettings::getIsSeenSpecialTimedEventPrompt(event->getUniqueID())) return event;
    }
    return nullptr;
}

bool SpecialTimedEventManager::areThereSpecialEventPromptsNotSeenByUser() const {
    return getNextUnPromptEvent() != nullptr;
}

// Builds the prompt for the first unseen running event and returns it for the caller to show. The
// manager keeps what it needs to update the time and to call the selector on closing. Null means
// there is nothing to announce or the prompt could not be made.
qx::Node* SpecialTimedEventManager::getNextEventNotSeenPromptToListener(qx::Node* listener, qx::SEL_CallFunc selector) {
    SpecialTimedEvent* event = getNextUnPromptEvent();
    if (!event) return nullptr;
    // One prompt at a time: an open one is closed (its listener called) before the next is built.
    if (m_pPromptEvent) onEventPromptClose();
    SpecialTimedEventPromptLayer* prompt = SpecialTimedEventPromptLayer::create(event, listener);
    // Nothing has been stored yet at this point, so the event stays unseen and is offered again on
    // the next call.
    if (!prompt) {
        SmartLogger::log("SpecialTimedEventManager::getNextEventNotSeenPromptToListener - no prompt for %s",
                         event->getUniqueID().c_str());
        return nullptr;
    }
    event->retain();  // alive while its prompt is open, even out of the queue
    m_pPromptEvent = event;
    // While the prompt is open the manager itself listens: each tick refreshes the time, and the
    // end takes the event out of the queue and closes the prompt.
    event->registerListener(this, callfuncO_selector(SpecialTimedEventManager::onSpecialEventUpdate),
                            callfuncO_selector(SpecialTimedEventManager::onSpecialEventEnd));
    m_pPromptPicture = prompt->getPicture();
    m_pPromptLayer = prompt;
    m_pPromptListener = listener;
    m_pPromptSelector = selector;
    m_promptPictures.letGo();  // its nodes hold them now
    // Seen once shown, before the player closes it.
    AppSettings::setIsSeenSpecialTimedEventPrompt(event->getUniqueID(), true);
    return prompt;
}

// Decodes the prompt's pictures early and holds them until the next prompt is built, which then
// lets go of them.
void SpecialTimedEventManager::decodePromptAhead() {
    m_promptPictures.decode(SpecialTimedEventPromptLayer::pictures());
}

// Ends the prompt's bookkeeping and calls its listener. Without an open prompt it does nothing, so
// a second call does no harm.
void SpecialTimedEventManager::onEventPromptClose(qx::Ref* sender) {
    (void)sender;
    SpecialTimedEvent* event = m_pPromptEvent;
    if (!event) return;
    event->unregisterListener();
    // Copied to locals so that all the prompt's members are cleared before anything is started; a
    // new prompt can then be opened without meeting old state.
    qx::Node* listener = m_pPromptListener;
    qx::SEL_CallFunc selector = m_pPromptSelector;
    m_pPromptListener = nullptr;
    m_pPromptSelector = nullptr;
    m_pPromptEvent = nullptr;
    m_pPromptPicture = nullptr;
    m_pPromptLayer = nullptr;
    // The call runs as an action of the listener, so it dies with the listener.
    if (listener && selector) {
        // The short delay puts the selector's call after this method has returned, so the listener
        // may open the next prompt from it.
        listener->runAction(qx::Sequence::create(qx::DelayTime::create(kPromptListenerDelay),
                                                 qx::CallFunc::create(listener, selector), nullptr));
    }
    // Gives back the reference taken when the prompt was opened. It comes last because this may be
    // the final one.
    event->release();
}

std::string SpecialTimedEventManager::indicationTimeText(SpecialTimedEvent* event) {
    return Tools::parseHourlyTimeAsFloatToString(static_cast<float>(event->getRemainingDuration()));
}

// The text changes halfway, when the label is invisible: 0.5 s out, the new text, 0.5 s in.
void SpecialTimedEventManager::fadeIndicationTextTo(qx::LabelBMFont* label, const std::string& text) {
    label->runAction(qx::Sequence::create(qx::FadeOut::create(0.5f),
                                          qx::CallFunc::create([label, text] { label->setString(text); }),
                                          qx::FadeIn::create(0.5f), nullptr));
}

// Maps the seconds of a cycle to the label's text and returns true when the cycle is over. With
// ticks of 1 s, the time shows up to 5, 6 fades to the name, 7 to 9 leave it, 10 fades back to the
// time, 11 to 16 refresh it, and 17 ends the cycle. The two fading bands are 1 s wide, so shorter
// ticks would start a fade more than once.
bool SpecialTimedEventManager::showIndicationTextOfCycle(qx::LabelBMFont* label, SpecialTimedEvent* event,
                                                         double elapsed) {
    const std::string time = indicationTimeText(event);
    if (elapsed <= 5.0) {
        if (label) label->setString(time);
    } else if (elapsed <= 6.0) {
        if (label) {
            // Brought up to date first, because the old text stays visible while it fades out.
            label->setString(time);
            fadeIndicationTextTo(label, event->getEventName());
        }
    } else if (elapsed <= 9.0) {
        // The name stays.
    } else if (elapsed <= 10.0) {
        if (label) fadeIndicationTextTo(label, time);
    } else {
        if (label) label->setString(time);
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

// Builds a badge of background, time label and icon beside the anchor and returns it. A part that
// cannot be made is left out and the rest still appears; null comes back only without an event or
// a node.
qx::Node* SpecialTimedEventManager::addMachineIndicationBadge(qx::Node* anchor, qx::Node* fallbackParent,
                                                              SpecialTimedEvent* event) {
    using namespace qx;
    if (!event) return nullptr;
    Sprite* background = Sprite::create(Tools::imageNameForUniAssetSizeName(kIndicationBackground));
    if (!background) SmartLogger::log("SpecialTimedEventManager::addMachineIndicationBadge - no badge picture");
    Node* badge = Node::create();
    if (!badge) return nullptr;
    const Size size = background ? background->getContentSize() : Size();
    // The badge becomes a sibling of the anchor, so the anchor's position can be used directly as
    // the base of its own.
    Node* parent = anchor && anchor->getParent() ? anchor->getParent() : fallbackParent;
    const Vec2 base = anchor ? anchor->getPosition() : Vec2();
    // Offsets scale with the background: for a picture of 200 x 100 and an anchor at (500, 400)
    // the badge lands at (585, 265). Without a picture the size is zero and it sits on the anchor.
    badge->setPosition(Vec2(base.x + 0.425f * size.width, base.y - 1.35f * size.height));
    // One layer above the anchor. If there is neither a parent nor a fallback, the badge is
    // returned unattached.
    if (parent) parent->addChild(badge, (anchor ? anchor->getZOrder() : 0) + 1);

    const Vec2 b = background ? background->getPosition() : Vec2();
    if (background) badge->addChild(background, 0);
    LabelBMFont* label =
        LabelBMFont::create(indicationTimeText(event), Tools::fontNameNameForUniAssetSizeName(kIndicationTimerFont));
    if (label) {
        // Anchored at its right edge, so the text grows to the left and its end stays put as the
        // digits change.
        label->setAnchorPoint(Vec2(1.f, 0.5f));
        label->setPosition(Vec2(b.x + 0.48f * size.width, b.y));
        // The tags are how the later ticks and icon swaps find the label and the icon again.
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

// Swaps the badge's icon and fades its label to the next event's time. The old icon takes 0.3 s to
// shrink; the new one waits 0.4 s and grows for 0.3 s, which together fill the 1 s of the
// transition.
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
            badge->addChild(newIcon, z);
        }
        oldIcon->runAction(Sequence::create(
            {ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.2f, 0.f), TZFuncHelper::create([oldIcon, newIcon] {
                 oldIcon->removeFromParentAndCleanup(true);
                 if (!newIcon) return;
                 // Tagged only after the old icon has left, so the tag names one child at a time.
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
            animation->setRestoreOriginalFrame(false);
            transition->setPosition(place);
            // Above both icons, so that the animation covers the exchange; it removes itself when
            // it has played.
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
    if (label) fadeIndicationTextTo(label, indicationTimeText(next));
}

// Advances a badge by one tick. The caller owns the cycle's seconds and the current event, and
// both are updated through the references. False means there is nothing to go on with: no running
// event, no badge, no current event, or no follower for the place.
bool SpecialTimedEventManager::tickMachineIndicationBadge(qx::Node* badge, SpecialTimedEvent*& current, double& seconds,
                                                          float dt, int place) {
    SpecialTimedEventManager* manager = sharedManager();
    if (!manager->areSpecialEventsActive() || !badge || !current) return false;
    seconds += dt;
    auto* label = dynamic_cast<qx::LabelBMFont*>(badge->getChildByTag(kIndicationLabelTag));
    // The time, the name, the time again, until the cycle is over.
    if (!showIndicationTextOfCycle(label, current, seconds)) return true;
    // Each cycle starts from zero; the part of the last tick beyond the end is not carried over.
    seconds = 0.0;
    SpecialTimedEvent* next = manager->getFollowingEventInQueueAfterEvent(current, place);
    if (!next) return false;
    // The search came round to the same event, the only match for this place, so its cycle just
    // starts again without an icon swap.
    if (next == current) return true;
    showNextEventOnMachineIndicationBadge(badge, next);
    current = next;
    return true;
}
