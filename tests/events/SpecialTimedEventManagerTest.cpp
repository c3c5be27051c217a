// The special timed events' reply against the queue and the loading list it leaves (missing members, wrong
// types, short lists and unknown kinds keep or skip as they should, and log); the pictures that make an
// event active; what the running kinds change (level progress, the level-up bonus, the collect wait); the
// event that follows for a place; and the prompts, one per event id, a prompt due later decoded ahead.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/GameConstants.h"
#include "events/SpecialTimedEventFixture.h"
#include "labels/LabelBMFont.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "renderer/TextureCache.h"
#include "tools/SpecialTimedEventLevelup.h"
#include "tools/SpecialTimedEventPromptLayer.h"
#include "tools/Tools.h"

namespace {

// Takes both callback shapes the tests need, one without an argument for a prompt's close and one
// with a qx::Ref* for the notification center, and counts them in one number. Being a node, it can
// hold a prompt as its child and be held by the scene itself.
class Counter : public qx::Node {
public:
    // The node comes back autoreleased, so nobody owns it yet. The tests that advance the clock
    // add it to the running scene first, which keeps it alive across the frames.
    static Counter* create() {
        auto* counter = new Counter();
        counter->init();
        counter->autorelease();
        return counter;
    }
    void onCalled() { ++calls; }
    void onNotified(qx::Ref*) { ++calls; }
    int calls = 0;
};

class SpecialTimedEventManagerTest : public qxtest::SpecialTimedEventFixture {
protected:
    // A running event from an earlier reply.
    void givePreviousEvent() {
        // The answer only puts the event on the loading list; deliverAll hands in its pictures,
        // and that moves it into the queue. Both steps are needed before "prev" counts as running.
        answer(reply({eventJson("prev")}));
        deliverAll();
        ASSERT_EQ(queueIds(), std::vector<std::string>{"prev"});
    }
};

// Three outcomes are told apart. A reply with nothing usable as a whole (no JSON, a failed status,
// no list, an empty list) leaves the queue alone. An event that lacks a member, has an unknown
// kind or is no object is skipped, and the reply still replaces the queue, even with nothing. A
// member of the wrong type stops the reading, and the queue stays.
TEST_F(SpecialTimedEventManagerTest, RepliesKeepReplaceOrSkipAsTheyShould) {
    // A null log means that the case does not look at the log, not that nothing may be logged. The
    // other texts are fragments to be found in it.
    struct Case {
        const char* what;
        int status;
        std::string body;
        std::vector<std::string> queue;    // after the reply
        std::vector<std::string> loading;  // made from it
        const char* log;
    };
    // The case of a duration as text shows how far a stopped reading gets: "a" was made before the
    // bad "c" and stays on the loading list, "d" after it is not made, and "prev" is still in the
    // queue.
    const Case cases[] = {
        {"an empty list keeps the running events", 200, R"({"active_events":[]})", {"prev"}, {}, nullptr},
        {"no JSON keeps them", 200, "active_events", {"prev"}, {}, "Parse Error"},
        {"a body nested very deep keeps them", 200, std::string(150000, '['), {"prev"}, {}, "Parse Error"},
        {"a list at the top keeps them", 200, "[" + eventJson("a") + "]", {"prev"}, {}, "Parse Error"},
        {"a failed status keeps them", 500, reply({eventJson("a")}), {"prev"}, {}, nullptr},
        {"a list that is no list keeps them",
         200,
         R"({"active_events":{"UUID":"a"}})",
         {"prev"},
         {},
         "active_events is no list"},
        {"the only event lacking UUID empties the queue",
         200,
         reply({EventJson("a").without("UUID")}),
         {},
         {},
         "lacks UUID"},
        {"a null member skips its event",
         200,
         reply({EventJson("a").with("remaining_duration", "null"), eventJson("b")}),
         {},
         {"b"},
         "lacks remaining_duration"},
        {"an unknown kind is skipped, the others used",
         200,
         reply({eventJson("a", "EVENT_TYPE_MEGA"), eventJson("b", "EVENT_TYPE_TURBO_COLLECT")}),
         {},
         {"b"},
         "unknown kind"},
        {"a non-object is skipped", 200, R"({"active_events":[7,)" + eventJson("b") + "]}", {}, {"b"}, "is no object"},
        {"a duration as text ends the reading, the queue unchanged",
         200,
         reply({eventJson("a"), EventJson("c").with("remaining_duration", "\"5\""), eventJson("d")}),
         {"prev"},
         {"a"},
         "remaining_duration is no number"},
        {"an indication that is no text ends the reading",
         200,
         reply({eventJson("a", "EVENT_TYPE_DOUBLE_XP", R"(["INDICATION_APPEARS_AT_MACHINE",3])")}),
         {"prev"},
         {},
         "indication 1 is no text"},
        {"a level-up event without its spread ends the reading",
         200,
         reply({eventJson("a", "EVENT_TYPE_LEVEL_UP_BONUS")}),
         {"prev"},
         {},
         "modulo_for_level_up_spread"},
        {"a spread as text ends it too",
         200,
         reply({EventJson("a").type("EVENT_TYPE_LEVEL_UP_BONUS").with("modulo_for_level_up_spread", "\"5\"")}),
         {"prev"},
         {},
         "modulo_for_level_up_spread"},
        {"a name that is no text ends it",
         200,
         reply({EventJson("a").with("event_name", "5")}),
         {"prev"},
         {},
         "event_name is no text"},
        {"every kind with its members",
         200,
         reply({eventJson("a"),
                EventJson("b").type("EVENT_TYPE_LEVEL_UP_BONUS").with("modulo_for_level_up_spread", "5"),
                eventJson("c", "EVENT_TYPE_TURBO_COLLECT"), eventJson("d", "EVENT_TYPE_GENERIC")}),
         {},
         {"a", "b", "c", "d"},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left, such as "b" still waiting for its pictures, so that
        // the row starts from "prev" alone.
        manager()->removeAllEvents();
        givePreviousEvent();
        // No pictures are delivered after this reply. New events can therefore show up only in the
        // loading list, and an empty queue means that "prev" went at the reply itself, not when
        // its successor became active.
        answer(c.body, c.status);
        // Polling has to be over whatever the reply was, a failed status and a stopped reading
        // included.
        EXPECT_FALSE(manager()->isPolling());
        EXPECT_EQ(queueIds(), c.queue);
        EXPECT_EQ(loadingIds(), c.loading);
        if (c.log) {
            EXPECT_TRUE(logged(c.log)) << c.log;
        }
    }
}

// The values are read from the loading list, so no picture is needed: an event is filled from the
// reply before its downloads finish.
TEST_F(SpecialTimedEventManagerTest, TheRecordsTakeTheReplysValues) {
    answer(
        reply({EventJson("lv").type("EVENT_TYPE_LEVEL_UP_BONUS").with("modulo_for_level_up_spread", "0"),
               eventJson("gen", "EVENT_TYPE_GENERIC", R"("INDICATION_APPEARS_AT_STAGE_SELECT_LAYER")"),
               EventJson("bad").with("special_multiplier", "-3"), EventJson("zero").with("special_multiplier", "0"),
               EventJson("huge").with("special_multiplier", "1e308"),
               EventJson("levels")
                   .type("EVENT_TYPE_LEVEL_UP_BONUS")
                   .with("modulo_for_level_up_spread", "5")
                   .with("special_multiplier", "1e308"),
               eventJson("all", "EVENT_TYPE_TURBO_COLLECT",
                         R"(["INDICATION_APPEARS_AT_ADVENTURE_MAP","INDICATION_APPEARS_AT_MACHINE","ELSEWHERE"])")}));
    const std::vector<SpecialTimedEvent*> events = manager()->getLoadingEvents();
    // The loading list keeps the order of the reply. The checks below go by index, so a different
    // list has to end the test here.
    ASSERT_EQ(ids(events), (std::vector<std::string>{"lv", "gen", "bad", "zero", "huge", "levels", "all"}));

    auto* levelup = dynamic_cast<SpecialTimedEventLevelup*>(events[0]);
    ASSERT_NE(levelup, nullptr) << "a level-up event is a SpecialTimedEventLevelup";
    EXPECT_EQ(levelup->getModuloForLevelupBonusLevelSpread(), 1) << "a spread of 0 is stored as 1";
    EXPECT_DOUBLE_EQ(levelup->getSpecialMultiplier(), 2.0);
    EXPECT_EQ(levelup->getEventName(), "name lv");
    EXPECT_EQ(levelup->getRemainingDuration(), 3600);

    EXPECT_EQ(events[1]->getEventType(), EVENT_TYPE_GENERIC);
    EXPECT_EQ(events[1]->getIconImageUrl(), "") << "a generic event has no icon, whatever the reply names";
    EXPECT_EQ(events[1]->getIndications(), std::vector<int>{INDICATION_APPEARS_AT_STAGE_SELECT_LAYER})
        << "a single text is a list of one";

    // Indices 2 to 5 are "bad" (-3), "zero" (0), "huge" (1e308) and "levels" (1e308 again, but on
    // a level-up event), so the refusal is seen on both kinds that take a factor of 1 to 10.
    for (size_t i : {2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(events[i]->getUniqueID());
        EXPECT_DOUBLE_EQ(events[i]->getSpecialMultiplier(), 1.0) << "a multiplier outside 1 to 10 keeps 1";
    }
    EXPECT_TRUE(logged("refused multiplier"));
    // A place that is text but not known, here "ELSEWHERE", is kept as
    // INDICATION_APPEARS_AT_UNKNOWN in its position. Three entries stay three; only an entry that
    // is no text ends the reading.
    EXPECT_EQ(events[6]->getIndications(),
              (std::vector<int>{INDICATION_APPEARS_AT_ADVENTURE_MAP, INDICATION_APPEARS_AT_MACHINE,
                                INDICATION_APPEARS_AT_UNKNOWN}));
}

// Which pictures make an event active: both, or a generic event's popup alone.
TEST_F(SpecialTimedEventManagerTest, AnEventIsActiveOnceItsPicturesAreIn) {
    using P = Picture;
    struct Case {
        const char* what;
        std::string event;
        P popup;
        P icon;
        bool active;
    };
    // In the last row both pictures are set to Good, yet the event must not run: a double-XP event
    // needs an icon, and an empty address gives it none. The generic rows show the opposite, where
    // a failed icon does not matter.
    const Case cases[] = {
        {"both pictures", eventJson("a"), P::Good, P::Good, true},
        {"the icon failed", eventJson("a"), P::Good, P::Failed, false},
        {"the popup is no picture", eventJson("a"), P::Broken, P::Good, false},
        {"a generic event with its popup", eventJson("a", "EVENT_TYPE_GENERIC"), P::Good, P::Failed, true},
        {"a generic event without its popup", eventJson("a", "EVENT_TYPE_GENERIC"), P::Failed, P::Failed, false},
        {"a double-XP event without an icon address", EventJson("a").with("icon_image_url", "\"\""), P::Good, P::Good,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager()->removeAllEvents();
        answer(reply({c.event}));
        deliverAll(c.popup, c.icon);
        EXPECT_EQ(queueIds().size(), c.active ? 1u : 0u);
        EXPECT_TRUE(loadingIds().empty()) << "a failed event is dropped";
        EXPECT_EQ(manager()->areSpecialEventsActive(), c.active);
        if (c.active) {
            // The test starts no timer itself; becoming active is what sets the countdown going.
            EXPECT_TRUE(manager()->getActiveSpecialEvents().front()->isTimerRunning());
        }
    }
}

TEST_F(SpecialTimedEventManagerTest, TwoEventsOfOneIdActivateTheFirstToFinish) {
    Counter* listener = Counter::create();
    qx::NotificationCenter::getInstance()->addObserver(listener, notification_selector(Counter::onNotified),
                                                       SpecialTimedEventManager::kDisplayTimerNotification);
    answer(reply({eventJson("same"), eventJson("same", "EVENT_TYPE_TURBO_COLLECT")}));
    // Holds both events by reference count, so that the pointers compared below stay valid while
    // the manager moves events between its lists.
    std::vector<qx::RefPtr<SpecialTimedEvent>> made(manager()->getLoadingEvents().begin(),
                                                    manager()->getLoadingEvents().end());
    ASSERT_EQ(made.size(), 2u);
    // The later event of the reply gets both its pictures first. That separates "first to finish"
    // from "first in the reply": made[1] must win the id, although made[0] stands before it.
    deliver(made[1].get(), true, Picture::Good);
    deliver(made[1].get(), false, Picture::Good);
    EXPECT_EQ(listener->calls, 0) << "posted when the reply's last event is done";
    deliver(made[0].get(), true, Picture::Good);
    deliver(made[0].get(), false, Picture::Good);
    EXPECT_EQ(manager()->getActiveSpecialEvents(), std::vector<SpecialTimedEvent*>{made[1].get()});
    EXPECT_EQ(manager()->getLoadingEvents(), std::vector<SpecialTimedEvent*>{made[0].get()})
        << "the second of the id stays loading";
    EXPECT_TRUE(manager()->isEventTypeActive(EVENT_TYPE_TURBO_COLLECT));
    EXPECT_FALSE(manager()->isEventTypeActive(EVENT_TYPE_DOUBLE_XP));
    EXPECT_EQ(listener->calls, 1);
    // Handled means that the pictures of the reply's events are settled, not that the loading list
    // is empty: made[0] is still on it here.
    EXPECT_TRUE(manager()->isAllEventsHandled());
    // The center is shared through getInstance, so the listener signs off before the test ends and
    // no later notification is sent to it.
    qx::NotificationCenter::getInstance()->removeAllObservers(listener);
}

// An event of the queue or of the loading list that a new reply drops stops counting before it goes: its
// timer would otherwise tick on a freed event.
TEST_F(SpecialTimedEventManagerTest, DroppedEventsStopTheirTimers) {
    answer(reply({eventJson("old")}));
    deliverAll();
    // The extra reference keeps the event alive after the manager drops it, so its timer can still
    // be asked. Setting it to null further down gives up this hold before the clock moves on.
    qx::RefPtr<SpecialTimedEvent> old(manager()->getActiveSpecialEvents().at(0));
    ASSERT_TRUE(old->isTimerRunning());
    answer(reply({eventJson("new")}));
    EXPECT_FALSE(old->isTimerRunning()) << "out of the queue";
    // The old event leaves with the reply, while the new one waits for its pictures. Between the
    // two the queue is empty.
    EXPECT_EQ(queueIds(), std::vector<std::string>{});
    deliverAll();
    EXPECT_EQ(queueIds(), std::vector<std::string>{"new"});
    old = nullptr;
    advanceSeconds(3.0);  // a timer left on the freed event would be caught here
    // The new event counts from the delivery of its pictures: 3600 less three ticks of one second
    // is 3597.
    EXPECT_EQ(manager()->getActiveSpecialEvents().at(0)->getRemainingDuration(), 3597);
}

TEST_F(SpecialTimedEventManagerTest, RunningKindsChangeWhatTheyShould) {
    // Read before any event runs, as the measure for the waits below.
    const int plainWait = GameConstants::sharedGameConstants()->returnBonusInitSec();
    answer(reply({eventJson("generic", "EVENT_TYPE_GENERIC")}));
    deliverAll();
    ASSERT_TRUE(manager()->areSpecialEventsActive());
    for (int kind : {EVENT_TYPE_DOUBLE_XP, EVENT_TYPE_LEVEL_UP_BONUS, EVENT_TYPE_TURBO_COLLECT})
        EXPECT_FALSE(manager()->isEventTypeActive(kind)) << kind;
    EXPECT_EQ(GameConstants::sharedGameConstants()->returnBonusInitSec(), plainWait) << "a generic event changes none";

    // A turbo multiplier below 1 is valid and shortens the wait: 0.5 halves it once the event is
    // active. The level-up event next to it doubles the bonus at levels divisible by its spread of
    // 5.
    answer(reply({EventJson("turbo").type("EVENT_TYPE_TURBO_COLLECT").with("special_multiplier", "0.5"),
                  EventJson("lv").type("EVENT_TYPE_LEVEL_UP_BONUS").with("modulo_for_level_up_spread", "5")}));
    EXPECT_EQ(GameConstants::sharedGameConstants()->returnBonusInitSec(), plainWait) << "until the pictures are in";
    deliverAll();
    EXPECT_EQ(GameConstants::sharedGameConstants()->returnBonusInitSec(), plainWait / 2);
    struct Level {
        int level;
        double factor;
    };
    // Level 10 is divisible by 5, so (50 x 10 + 300) x 2 = 1600. Level 12 is not and stays at 50 x
    // 12 + 300 = 900.
    for (const Level& row : {Level{5, 2.0}, Level{10, 2.0}, Level{15, 2.0}, Level{12, 1.0}, Level{4, 1.0}}) {
        SCOPED_TRACE(row.level);
        // Tools::getLevelUpBonusAmount takes no argument; it reads the player's level from this
        // global.
        g_nLevel = row.level;
        EXPECT_DOUBLE_EQ(Tools::getLevelUpBonusAmount(), (50.0 * row.level + 300.0) * row.factor);
    }
}

TEST_F(SpecialTimedEventManagerTest, TheFollowingEventGoesRoundThePlace) {
    const std::string lobby = R"(["INDICATION_APPEARS_AT_STAGE_SELECT_LAYER"])";
    const std::string machine = R"(["INDICATION_APPEARS_AT_MACHINE"])";
    answer(reply({eventJson("first", "EVENT_TYPE_DOUBLE_XP", lobby),
                  eventJson("second", "EVENT_TYPE_TURBO_COLLECT", machine),
                  eventJson("third", "EVENT_TYPE_GENERIC", lobby)}));
    deliverAll();
    const std::vector<SpecialTimedEvent*> q = manager()->getActiveSpecialEvents();
    ASSERT_EQ(ids(q), (std::vector<std::string>{"first", "second", "third"}));
    struct Case {
        SpecialTimedEvent* from;
        int place;
        SpecialTimedEvent* following;
    };
    // From "first" the search passes over "second", which shows only at the machine, and finds
    // "third"; from "third" it wraps round to "first". The only event of a place follows itself. A
    // place without events, or no event to start from, gives null.
    const Case cases[] = {
        {q[0], INDICATION_APPEARS_AT_STAGE_SELECT_LAYER, q[2]},
        {q[2], INDICATION_APPEARS_AT_STAGE_SELECT_LAYER, q[0]},
        {q[1], INDICATION_APPEARS_AT_MACHINE, q[1]},
        {q[0], INDICATION_APPEARS_AT_ADVENTURE_MAP, nullptr},
        {nullptr, INDICATION_APPEARS_AT_MACHINE, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manager()->getFollowingEventInQueueAfterEvent(c.from, c.place), c.following)
            << (c.from ? c.from->getUniqueID() : "none") << " at " << c.place;
    }
    EXPECT_EQ(manager()->getFirstEventInQueueWithIndicationAppearAt(INDICATION_APPEARS_AT_MACHINE), q[1]);

    // The reference is taken before the event ends, because ending takes it out of the queue and
    // it is still used as the starting point afterwards.
    qx::RefPtr<SpecialTimedEvent> gone(q[1]);
    gone->onTimedEventComplete();
    EXPECT_EQ(queueIds(), (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(manager()->getFollowingEventInQueueAfterEvent(gone.get(), INDICATION_APPEARS_AT_MACHINE), nullptr)
        << "an event out of the queue has no following one";
    EXPECT_FALSE(manager()->areSpecialEventsActiveWithIndicationAt(INDICATION_APPEARS_AT_MACHINE));
}

TEST_F(SpecialTimedEventManagerTest, EachEventIdIsPromptedOnce) {
    qx::Scene* scene = runScene();
    Counter* listener = Counter::create();
    scene->addChild(listener);
    // The seen flag is stored per event id, so "seen" is passed over although its pictures arrive
    // like the others'.
    AppSettings::setIsSeenSpecialTimedEventPrompt("seen", true);
    // Two events of one name but different ids are two prompts; an id seen before none.
    answer(reply({eventJson("seen"), eventJson("one"), eventJson("two")}));
    deliverAll();
    std::vector<std::string> prompted;
    // The manager hands out one prompt per call and returns null when no unseen event is left,
    // which ends the loop after "one" and "two".
    while (qx::Node* prompt =
               manager()->getNextEventNotSeenPromptToListener(listener, callfunc_selector(Counter::onCalled))) {
        ASSERT_NE(dynamic_cast<SpecialTimedEventPromptLayer*>(prompt), nullptr);
        prompted.push_back(manager()->getPromptEvent()->getUniqueID());
        qx::Node* picture = manager()->getPromptPicture();
        ASSERT_NE(picture, nullptr) << "the downloaded popup picture";
        EXPECT_NE(picture->getChildByTag(SpecialTimedEventManager::kPromptTimeLabelTag), nullptr);
        listener->addChild(prompt);
        const int before = listener->calls;
        // Closing twice in a row must still give one callback. It comes 0.01 s later, so nothing
        // has arrived after 0.005 s and exactly one call after a further 0.05 s.
        manager()->onEventPromptClose();
        manager()->onEventPromptClose();
        advanceSeconds(0.005);
        EXPECT_EQ(listener->calls, before) << "called 0.01 s later";
        advanceSeconds(0.05);
        EXPECT_EQ(listener->calls, before + 1) << "and once";
        prompt->removeFromParentAndCleanup(true);
    }
    EXPECT_EQ(prompted, (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(AppSettings::getIsSeenSpecialTimedEventPrompt("two"));
    EXPECT_FALSE(manager()->areThereSpecialEventPromptsNotSeenByUser());

    // A new reply with the same ids prompts nothing again; a new id does.
    answer(reply({eventJson("one"), eventJson("three")}));
    deliverAll();
    EXPECT_EQ(manager()->getNextUnPromptEvent()->getUniqueID(), "three");
}

// A prompt that waits (a popup over its screen) has its button, strip and time's font decoded ahead and held
// through the lobby's purge and the texture cache's bound: the frame that builds it decodes none of them.
TEST_F(SpecialTimedEventManagerTest, APromptDueLaterIsBuiltWithoutDecodingAPicture) {
    qx::Scene* scene = runScene();
    Counter* listener = Counter::create();
    scene->addChild(listener);
    answer(reply({eventJson("later")}));
    deliverAll();
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    manager()->decodePromptAhead();
    // These two calls stand in for the purge and the cache's bound. What decodePromptAhead still
    // holds survives them; anything it missed would have to be decoded again below.
    dropPicturesNoNodeHolds();
    cache->removeUnusedTextures();
    // The count is taken after the purge and compared once the prompt is in the scene, so both
    // building it and adding it are covered.
    const uint64_t decodes = cache->decodesInPlace();
    qx::Node* prompt = manager()->getNextEventNotSeenPromptToListener(listener, callfunc_selector(Counter::onCalled));
    ASSERT_NE(prompt, nullptr);
    ASSERT_NE(manager()->getPromptPicture(), nullptr) << "the picture form";
    listener->addChild(prompt);
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    manager()->onEventPromptClose();
    prompt->removeFromParentAndCleanup(true);
}

TEST_F(SpecialTimedEventManagerTest, APromptClosedByItsEventsEndCallsBackOnce) {
    qx::Scene* scene = runScene();
    Counter* listener = Counter::create();
    scene->addChild(listener);
    answer(reply({EventJson("short").with("remaining_duration", "2")}));
    deliverAll();
    qx::Node* prompt = manager()->getNextEventNotSeenPromptToListener(listener, callfunc_selector(Counter::onCalled));
    ASSERT_NE(prompt, nullptr);
    listener->addChild(prompt);
    // The label is looked up while the prompt is open and read again after the first tick, so it
    // must be the same label that the ticks update.
    auto* time = dynamic_cast<qx::LabelBMFont*>(
        manager()->getPromptPicture()->getChildByTag(SpecialTimedEventManager::kPromptTimeLabelTag));
    ASSERT_NE(time, nullptr);
    // The 0.02 s lets the first tick pass: 2 - 1 leaves one second. The second tick, at 2 s,
    // leaves zero, which ends the event, takes it out of the queue and clears the prompt's event.
    advanceSeconds(1.02);
    EXPECT_EQ(time->getString(), "00:00:01") << "the prompt's time follows the ticks";
    advanceSeconds(1.0);
    EXPECT_FALSE(manager()->areSpecialEventsActive());
    EXPECT_EQ(manager()->getPromptEvent(), nullptr);
    // Long enough for the delayed callback to arrive. The test does not close the prompt itself,
    // so the single call comes from the event's end.
    advanceSeconds(0.5);
    EXPECT_EQ(listener->calls, 1);
}

}  // namespace
