// The match-any machine's special-event badge (the 17-tick cycle of its 1.0 s schedule over one and over
// several events, its end with the events) and its jackpot header (the slide, the 7 s close after an opening,
// a double tap, the close at a spin's start).

#include <cmath>
#include <string>
#include <vector>

#include "base/WallClock.h"
#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "machines/GridMachineFixture.h"
#include "menus/MenuItem.h"
#include "sprites/Sprite.h"
#include "tools/SpecialTimedEvent.h"
#include "tools/SpecialTimedEventManager.h"
#include "tools/Tools.h"

namespace {

const char* const kIcons[] = {"qx_events_icon_double_xp", "qx_events_icon_level_up_bonus",
                              "qx_events_icon_turbo_collect"};

class MatchAnyEventsTest : public gridtest::GridMachineTest {
protected:
    void SetUp() override {
        GridMachineTest::SetUp();
        SpecialTimedEventManager::sharedManager()->removeAllEvents();
    }
    void TearDown() override {
        if (machine) machine->endSpecialEventUpdate();
        SpecialTimedEventManager::sharedManager()->removeAllEvents();
        GridMachineTest::TearDown();
    }
    SpecialTimedEvent* addEvent(const std::string& name, long seconds, int icon, std::vector<int> places = {0}) {
        SpecialTimedEvent* event = SpecialTimedEvent::create(
            name, Tools::imageNameForUniAssetSizeName(std::string("Others/SpecialEvents/") + kIcons[icon]),
            qx::WallClock::now() + seconds, places);
        SpecialTimedEventManager::sharedManager()->addEvent(event);
        return event;
    }
    qx::LabelBMFont* label() const {
        qx::Node* badge = machine ? machine->getSpecialEventIndication() : nullptr;
        return badge
                   ? dynamic_cast<qx::LabelBMFont*>(badge->getChildByTag(SpecialTimedEventManager::kIndicationLabelTag))
                   : nullptr;
    }
    // The label shows the event's remaining time (taken up to a second before).
    bool showsTimeOf(SpecialTimedEvent* event) const {
        qx::LabelBMFont* text = label();
        if (!text) return false;
        const long left = event->getRemainingDuration();
        return text->getString() == Tools::parseHourlyTimeAsFloatToString(static_cast<float>(left)) ||
               text->getString() == Tools::parseHourlyTimeAsFloatToString(static_cast<float>(left + 1));
    }
    // One tick of the 1.0 s schedule by hand, then the label's half-second fades.
    void tick() {
        machine->onSpecialEventLabelUpdate(1.f);
        advanceSeconds(0.6);
    }
    gridtest::BetMatchMachine* machine = nullptr;
};

// A spin counts its total bet towards the level times the running double-experience event's multiplier, one of
// 1 to 10: the largest double would make the experience infinite and every spin level up.
TEST_F(MatchAnyEventsTest, ASpinCountsItsBetTimesAnExperienceMultiplierOfOneToTen) {
    const struct {
        const char* name;
        double multiplier;
        double expected;
    } cases[] = {
        {"double", 2.0, 2.0}, {"the largest double", 1e308, 1.0},  {"negative", -1.0, 1.0},
        {"zero", 0.0, 1.0},   {"not a number", std::nan(""), 1.0},
    };
    SpecialTimedEventManager* events = SpecialTimedEventManager::sharedManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_nLevel = 100;
        machine = openMatch();
        ASSERT_NE(machine, nullptr);
        machine->setVisualMode(false);
        events->removeAllEvents();
        events->addEvent(
            SpecialTimedEvent::create(c.name, "", qx::WallClock::now() + 3600, {}, EVENT_TYPE_DOUBLE_XP, c.multiplier));
        g_rSumTotalBet = 0.0;
        machine->simulateSpin();
        events->removeAllEvents();
        EXPECT_TRUE(std::isfinite(g_rSumTotalBet));
        EXPECT_GT(machine->getTotalBet(), 0.0);
        EXPECT_DOUBLE_EQ(g_rSumTotalBet, machine->getTotalBet() * c.expected);
        machine->removeFromParentAndCleanup(true);
        machine = nullptr;
    }
}

// Each tick of a cycle: the time for five, the name from the 6th to the 9th, the time again to the 17th, after
// which the next event of the queue follows (the first again after the last); a single event starts its cycle
// again with the same icon.
TEST_F(MatchAnyEventsTest, TheBadgeCyclesEveryEventInSeventeenTicks) {
    struct Case {
        const char* name;
        int events;
    };
    for (const Case c : {Case{"one event", 1}, Case{"three events", 3}}) {
        SCOPED_TRACE(c.name);
        SpecialTimedEventManager::sharedManager()->removeAllEvents();
        std::vector<SpecialTimedEvent*> events;
        for (int i = 0; i < c.events; ++i) events.push_back(addEvent("event_" + std::to_string(i), 7200 + 100 * i, i));
        machine = openMatch();
        ASSERT_NE(machine, nullptr);
        ASSERT_NE(machine->getSpecialEventIndication(), nullptr);
        EXPECT_TRUE(machine->isScheduled(schedule_selector(MatchAnyMachine::onSpecialEventLabelUpdate)));
        machine->unschedule(schedule_selector(MatchAnyMachine::onSpecialEventLabelUpdate));
        EXPECT_EQ(machine->getActiveSpecialTimedEvent(), events[0]);
        EXPECT_TRUE(showsTimeOf(events[0]));

        for (int cycle = 0; cycle < 3; ++cycle) {
            SpecialTimedEvent* shown = events[static_cast<size_t>(cycle % c.events)];
            ASSERT_EQ(machine->getActiveSpecialTimedEvent(), shown) << "cycle " << cycle;
            qx::Node* icon =
                machine->getSpecialEventIndication()->getChildByTag(SpecialTimedEventManager::kIndicationIconTag);
            ASSERT_NE(icon, nullptr);
            for (int t = 1; t <= 16; ++t) {
                tick();
                const bool name = t >= 6 && t <= 9;
                EXPECT_EQ(label()->getString() == shown->getEventName(), name) << "cycle " << cycle << ", tick " << t;
                if (!name) {
                    EXPECT_TRUE(showsTimeOf(shown)) << "cycle " << cycle << ", tick " << t;
                }
            }
            // The 17th tick hands over: another event's icon shrinks away under the transition frames.
            machine->onSpecialEventLabelUpdate(1.f);
            SpecialTimedEvent* next = events[static_cast<size_t>((cycle + 1) % c.events)];
            EXPECT_EQ(machine->getActiveSpecialTimedEvent(), next);
            EXPECT_EQ(machine->getSpecialEventIndication()->getChildren().size(), c.events == 1 ? 3u : 5u);
            EXPECT_DOUBLE_EQ(machine->getSpecialEventIndicationSeconds(), 0.0);
            advanceSeconds(0.6);
            EXPECT_TRUE(showsTimeOf(next)) << "cycle " << cycle << ": " << label()->getString();
            advanceSeconds(0.6);
            qx::Node* nowIcon =
                machine->getSpecialEventIndication()->getChildByTag(SpecialTimedEventManager::kIndicationIconTag);
            if (c.events == 1) {
                EXPECT_EQ(nowIcon, icon) << "a single event keeps its icon";
            } else {
                EXPECT_NE(nowIcon, icon) << "the next event's icon came in";
                ASSERT_NE(nowIcon, nullptr);
                EXPECT_FLOAT_EQ(nowIcon->getScale(), 1.f);
            }
            // The transition frames played once and went.
            EXPECT_EQ(machine->getSpecialEventIndication()->getChildren().size(), 3u);
        }
        machine->endSpecialEventUpdate();
        machine->removeFromParentAndCleanup(true);
        machine = nullptr;
    }
}

// The badge stands under the level label; only events shown in machines make one, and it goes at the tick
// after they are over.
TEST_F(MatchAnyEventsTest, TheBadgeHangsUnderTheLevelLabelUntilTheEventsEnd) {
    addEvent("lobby_only", 3600, 0, {1});
    machine = openMatch();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->getSpecialEventIndication(), nullptr);
    machine->removeFromParentAndCleanup(true);

    addEvent("double_xp", 600, 0);
    machine = openMatch();
    ASSERT_NE(machine, nullptr);
    qx::Node* badge = machine->getSpecialEventIndication();
    ASSERT_NE(badge, nullptr);
    qx::LabelBMFont* level = machine->getLevelLabel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(badge->getParent(), level->getParent());
    EXPECT_EQ(badge->getZOrder(), level->getZOrder() + 1);
    qx::Sprite* background =
        qx::Sprite::create(Tools::imageNameForUniAssetSizeName("Others/SpecialEvents/qx_events_indication"));
    ASSERT_NE(background, nullptr);
    const qx::Size size = background->getContentSize();
    EXPECT_FLOAT_EQ(badge->getPositionX(), level->getPositionX() + 0.425f * size.width);
    EXPECT_FLOAT_EQ(badge->getPositionY(), level->getPositionY() - 1.35f * size.height);
    ASSERT_NE(label(), nullptr);
    EXPECT_FLOAT_EQ(label()->getPositionX(), 0.48f * size.width);
    qx::Node* icon = badge->getChildByTag(SpecialTimedEventManager::kIndicationIconTag);
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(icon->getPositionX(), -0.45f * size.width);

    // Dropped by the manager while shown: the badge holds its event until its next tick ends it.
    moveCalendar(700.0);
    SpecialTimedEventManager::sharedManager()->removeAllEvents();
    advanceSeconds(1.1);
    EXPECT_EQ(machine->getSpecialEventIndication(), nullptr);
    EXPECT_EQ(machine->getActiveSpecialTimedEvent(), nullptr);
    EXPECT_FALSE(machine->isScheduled(schedule_selector(MatchAnyMachine::onSpecialEventLabelUpdate)));
}

class MatchAnyJackpotHeaderTest : public gridtest::GridMachineTest {
protected:
    float headerY() const { return machine->getJackpotHeader()->getPositionY(); }
    float travel() const {
        return MatchAnyMachine::kJackpotHeaderTravel * machine->getJackpotHeader()->getContentSize().height;
    }
    void tapHeaderButton() { machine->getJackpotHeaderButton()->activate(); }
    gridtest::BetMatchMachine* machine = nullptr;
};

// Open at the start; a tap closes it (0.6 of its height up, the arrow turned over), a tap opens it, and 7 s
// after that opening it closes by itself. Two taps in quick succession make one slide.
TEST_F(MatchAnyJackpotHeaderTest, TheHeaderSlidesClosesSevenSecondsAfterOpeningAndTakesOneTapAtATime) {
    machine = openMatch();
    ASSERT_NE(machine, nullptr);
    ASSERT_NE(machine->getJackpotHeader(), nullptr);
    const float open = headerY();
    EXPECT_TRUE(machine->isJackpotHeaderOpen());

    tapHeaderButton();
    tapHeaderButton();
    EXPECT_TRUE(machine->isJackpotHeaderBusy());
    advanceSeconds(0.75);
    EXPECT_FALSE(machine->isJackpotHeaderBusy());
    EXPECT_FALSE(machine->isJackpotHeaderOpen()) << "the second tap came during the slide";
    EXPECT_NEAR(headerY(), open + travel(), 0.01f);
    EXPECT_NEAR(machine->getJackpotHeaderArrow()->getRotation(), -180.f, 0.01f);

    tapHeaderButton();
    advanceSeconds(0.25);
    tapHeaderButton();
    advanceSeconds(0.5);
    EXPECT_TRUE(machine->isJackpotHeaderOpen());
    EXPECT_NEAR(headerY(), open, 0.01f);
    EXPECT_NEAR(machine->getJackpotHeaderArrow()->getRotation(), 0.f, 0.01f);

    // Closed 7 s after the opening tap, whatever else happened meanwhile.
    advanceSeconds(6.1);
    EXPECT_TRUE(machine->isJackpotHeaderOpen());
    advanceSeconds(0.2);
    EXPECT_TRUE(machine->isJackpotHeaderBusy());
    advanceSeconds(0.75);
    EXPECT_FALSE(machine->isJackpotHeaderOpen());
    EXPECT_NEAR(headerY(), open + travel(), 0.01f);
}

// A spin closes an open header at its start and leaves a closed one closed; without pictures the header is
// where the slide would leave it at once.
TEST_F(MatchAnyJackpotHeaderTest, ASpinClosesAnOpenHeaderOnly) {
    struct Case {
        const char* name;
        bool visual;
        bool openBefore;
    };
    for (const Case c : {Case{"open, pictures", true, true}, Case{"closed, pictures", true, false},
                         Case{"open, no pictures", false, true}}) {
        SCOPED_TRACE(c.name);
        machine = openMatch();
        ASSERT_NE(machine, nullptr);
        const float open = headerY();
        if (!c.openBefore) {
            tapHeaderButton();
            advanceSeconds(0.75);
        }
        machine->setVisualMode(c.visual);
        machine->simulateSpin();
        if (c.visual) advanceSeconds(0.75);
        EXPECT_FALSE(machine->isJackpotHeaderOpen());
        EXPECT_NEAR(headerY(), open + travel(), 0.01f);
        advanceSeconds(8.0);
        EXPECT_FALSE(machine->isJackpotHeaderOpen()) << "only an opening starts the 7 s close";
        machine->removeFromParentAndCleanup(true);
    }
}

}  // namespace
