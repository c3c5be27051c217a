// One special timed event: its countdown by ticks on the deterministic clock (what each tick leaves, when it
// ends, who hears it), the level spread it stores, the multiplier it refuses, and its pictures as sprites.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "events/SpecialTimedEventFixture.h"
#include "sprites/Sprite.h"
#include "tools/SpecialTimedEventLevelup.h"

namespace {

// Hears an event's ticks and its end.
class Ears : public qx::Ref {
public:
    void onUpdate(qx::Ref* event) { left.push_back(static_cast<SpecialTimedEvent*>(event)->getRemainingDuration()); }
    void onEnd(qx::Ref*) { ++ends; }
    std::vector<long> left;
    int ends = 0;
};

class SpecialTimedEventTest : public qxtest::SpecialTimedEventFixture {
protected:
    static qx::RefPtr<SpecialTimedEvent> make(float remaining, float frequency, int type = EVENT_TYPE_DOUBLE_XP) {
        return qx::RefPtr<SpecialTimedEvent>(SpecialTimedEvent::createWithEventType(
            type, remaining, frequency, "", "", "name", "id", {INDICATION_APPEARS_AT_MACHINE}));
    }
};

TEST_F(SpecialTimedEventTest, TheCountdownFollowsTheTicks) {
    struct Case {
        const char* what;
        float remaining;
        float frequency;
        std::vector<long> left;  // the time each tick leaves, as the listener sees it
    };
    const Case cases[] = {
        {"10 by 3: 7, 4, 1, then over at the fourth tick", 10.f, 3.f, {7, 4, 1, 0}},
        {"nothing left ends at the first tick", 0.f, 2.f, {0}},
        {"less than nothing too", -5.f, 2.f, {0}},
        {"59.9 by 30 shows 29 (cut toward zero)", 59.9f, 30.f, {29, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qx::RefPtr<SpecialTimedEvent> event = make(c.remaining, c.frequency);
        Ears ears;
        event->registerListener(&ears, callfuncO_selector(Ears::onUpdate), callfuncO_selector(Ears::onEnd));
        event->startTimer();
        event->startTimer();  // a second start while it runs changes nothing
        advanceSeconds(c.frequency * (c.left.size() + 3) + 0.1);
        EXPECT_EQ(ears.left, c.left);
        EXPECT_EQ(ears.ends, 1);
        EXPECT_EQ(event->getRemainingDuration(), 0);
        EXPECT_FALSE(event->isTimerRunning());
        EXPECT_FALSE(event->isActive());
        event->unregisterListener();
    }
}

TEST_F(SpecialTimedEventTest, AZeroFrequencyTicksEveryFrameAndNeverEnds) {
    qx::RefPtr<SpecialTimedEvent> event = make(10.f, 0.f);
    Ears ears;
    event->registerListener(&ears, callfuncO_selector(Ears::onUpdate), callfuncO_selector(Ears::onEnd));
    event->startTimer();
    advanceSeconds(30.0);
    EXPECT_FALSE(ears.left.empty());
    EXPECT_EQ(ears.ends, 0);
    EXPECT_EQ(event->getRemainingDuration(), 10);
    EXPECT_TRUE(event->isTimerRunning());
    event->stopTimer();
    event->unregisterListener();
}

// A server's duration beyond what the countdown's whole seconds hold reads as the longest countdown, and the event
// stays on.
TEST_F(SpecialTimedEventTest, ADurationPastTheLongestCountdownReadsAsTheLongest) {
    for (float remaining : {1e30f, std::numeric_limits<float>::infinity()}) {
        qx::RefPtr<SpecialTimedEvent> event = make(remaining, 1.f);
        EXPECT_EQ(event->getRemainingDuration(), std::numeric_limits<long>::max()) << remaining;
        EXPECT_TRUE(event->isActive()) << remaining;
    }
}

// A running event released by its last holder takes its timer with it: no tick reaches the freed event.
TEST_F(SpecialTimedEventTest, AReleasedEventStopsTicking) {
    qx::RefPtr<SpecialTimedEvent> event = make(100.f, 1.f);
    event->startTimer();
    advanceSeconds(1.5);
    ASSERT_EQ(event->getRemainingDuration(), 99);
    event = nullptr;
    advanceSeconds(3.0);
}

TEST_F(SpecialTimedEventTest, TheLevelSpreadIsAtLeastOne) {
    struct Case {
        int given;
        int stored;
    };
    const Case cases[] = {{0, 1}, {-5, 1}, {1, 1}, {2, 2}, {5, 5}};
    for (const Case& c : cases) {
        qx::RefPtr<SpecialTimedEventLevelup> event(
            SpecialTimedEventLevelup::createWithEventType(EVENT_TYPE_LEVEL_UP_BONUS, 60.f, 1.f, "", "", "n", "id", {}));
        EXPECT_EQ(event->getModuloForLevelupBonusLevelSpread(), 1) << "1 when made";
        event->setModuloForLevelupBonusLevelSpread(c.given);
        EXPECT_EQ(event->getModuloForLevelupBonusLevelSpread(), c.stored) << c.given;
    }
}

// The experience and the level-up bonus take a factor of 1 to 10; the turbo collect any positive finite one.
TEST_F(SpecialTimedEventTest, AMultiplierMustBeWithinTheRangeOfItsKind) {
    struct Case {
        int type;
        double given;
        double kept;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    const Case cases[] = {
        {EVENT_TYPE_DOUBLE_XP, 2.5, 2.5},       {EVENT_TYPE_DOUBLE_XP, 10.0, 10.0},
        {EVENT_TYPE_DOUBLE_XP, 1.0, 1.0},       {EVENT_TYPE_DOUBLE_XP, 10.5, 1.0},
        {EVENT_TYPE_DOUBLE_XP, 1e308, 1.0},     {EVENT_TYPE_DOUBLE_XP, 0.5, 1.0},
        {EVENT_TYPE_DOUBLE_XP, 0.0, 1.0},       {EVENT_TYPE_DOUBLE_XP, -1.0, 1.0},
        {EVENT_TYPE_DOUBLE_XP, nan, 1.0},       {EVENT_TYPE_DOUBLE_XP, inf, 1.0},
        {EVENT_TYPE_LEVEL_UP_BONUS, 3.0, 3.0},  {EVENT_TYPE_LEVEL_UP_BONUS, 1e308, 1.0},
        {EVENT_TYPE_LEVEL_UP_BONUS, -1.0, 1.0}, {EVENT_TYPE_TURBO_COLLECT, 0.5, 0.5},
        {EVENT_TYPE_TURBO_COLLECT, 0.0, 1.0},   {EVENT_TYPE_TURBO_COLLECT, -2.0, 1.0},
        {EVENT_TYPE_TURBO_COLLECT, nan, 1.0},   {EVENT_TYPE_TURBO_COLLECT, -inf, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.given));
        qx::RefPtr<SpecialTimedEvent> event = make(60.f, 1.f, c.type);
        const size_t refusals = logCount("refused multiplier");
        event->setSpecialMultiplier(c.given);
        EXPECT_DOUBLE_EQ(event->getSpecialMultiplier(), c.kept);
        EXPECT_EQ(logCount("refused multiplier") - refusals, c.kept == c.given ? 0u : 1u);
    }
    // A calendar event made with an unusable multiplier is not trusted at its use either.
    qx::RefPtr<SpecialTimedEvent> calendar(SpecialTimedEvent::create("e", "", 0, {}, EVENT_TYPE_DOUBLE_XP, 1e308));
    EXPECT_DOUBLE_EQ(calendar->usableMultiplier("Test::use"), 1.0);
    EXPECT_TRUE(logged("Test::use - unusable event multiplier"));
}

TEST_F(SpecialTimedEventTest, PicturesBecomeSpritesOnlyWhenPresent) {
    qx::RefPtr<SpecialTimedEvent> generic = make(60.f, 1.f, EVENT_TYPE_GENERIC);
    EXPECT_EQ(generic->getInfoPopupCopyAsASprite(), nullptr);
    EXPECT_EQ(generic->getIconCopyAsASprite(), nullptr) << "a generic event has no icon, whatever its places";
    qx::RefPtr<qx::Image> picture(qx::Image::create());
    const std::string bytes = pngBytes(30, 10);
    ASSERT_TRUE(picture->initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    generic->setImages(picture.get(), nullptr);
    qx::Sprite* popup = generic->getInfoPopupCopyAsASprite();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getContentSize().width, 30.f);
    EXPECT_EQ(generic->getIconCopyAsASprite(), nullptr);
}

}  // namespace
