// The special timed-events indicator of the machine screen: built only while an event shows in machines,
// its label alternating the remaining time and the event's name within a 16 s cycle, the move to the next
// event at the end of a cycle, and its removal when the events are over.

#include <string>

#include "base/WallClock.h"
#include "labels/LabelBMFont.h"
#include "sprites/Sprite.h"
#include "stage/EvaluationStage.h"
#include "tools/SpecialTimedEvent.h"
#include "tools/SpecialTimedEventManager.h"
#include "tools/Tools.h"

namespace {

class SpecialEventsIndicatorTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        ASSERT_NE(stage, nullptr);
        SpecialTimedEventManager::sharedManager()->removeAllEvents();
    }
    void TearDown() override {
        stage->endSpecialEventUpdate();
        SpecialTimedEventManager::sharedManager()->removeAllEvents();
        StageTest::TearDown();
    }
    SpecialTimedEvent* addEvent(const std::string& name, long seconds, std::vector<int> places = {0}) {
        SpecialTimedEvent* event = SpecialTimedEvent::create(
            name, Tools::imageNameForUniAssetSizeName("Others/AllInOnePromo/all_in_one_black_diamonds_indicator_big"),
            qx::WallClock::now() + seconds, places);
        SpecialTimedEventManager::sharedManager()->addEvent(event);
        return event;
    }
    std::string labelText() {
        qx::Node* indicator = stage->getSpecialTimedEventsIndicationBaseNode();
        auto* label = indicator ? dynamic_cast<qx::LabelBMFont*>(indicator->getChildByTag(0)) : nullptr;
        return label ? label->getString() : "<none>";
    }
    // Builds the indicator; its once-a-second update is then ticked by hand.
    void build() {
        stage->manageSpecialEvents();
        stage->unschedule(schedule_selector(BaseStage::onSpecialEventLabelUpdate));
    }
    // One tick of the once-a-second update, then the label's fades.
    void tick() {
        stage->onSpecialEventLabelUpdate(1.f);
        advanceSeconds(0.6);
    }
};

TEST_F(SpecialEventsIndicatorTest, NoIndicatorWithoutAnEventInMachines) {
    addEvent("lobby_only", 3600, {1});
    stage->manageSpecialEvents();
    EXPECT_EQ(stage->getSpecialTimedEventsIndicationBaseNode(), nullptr);
}

// The indicator hangs under the level label of the top bar, one above it, placed by its background's size.
TEST_F(SpecialEventsIndicatorTest, TheIndicatorHangsUnderTheLevelLabel) {
    addEvent("double_xp", 7200);
    build();
    qx::Node* indicator = stage->getSpecialTimedEventsIndicationBaseNode();
    ASSERT_NE(indicator, nullptr);
    qx::LabelBMFont* level = stage->getLevelLabel();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->getParent(), nullptr);
    EXPECT_EQ(indicator->getParent(), level->getParent());
    EXPECT_EQ(indicator->getZOrder(), level->getZOrder() + 1);
    qx::Sprite* background =
        qx::Sprite::create(Tools::imageNameForUniAssetSizeName("Others/SpecialEvents/qx_events_indication"));
    ASSERT_NE(background, nullptr);
    const qx::Size size = background->getContentSize();
    ASSERT_GT(size.width, 0.f);
    EXPECT_FLOAT_EQ(indicator->getPositionX(), level->getPositionX() + 0.425f * size.width);
    EXPECT_FLOAT_EQ(indicator->getPositionY(), level->getPositionY() - 1.35f * size.height);
    // Label and icon stand on the background: the label's right edge near its right end, the icon at its left.
    auto* label = dynamic_cast<qx::LabelBMFont*>(indicator->getChildByTag(0));
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getPositionX(), 0.48f * size.width);
    qx::Node* icon = indicator->getChildByTag(1);
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(icon->getPositionX(), -0.45f * size.width);
    EXPECT_EQ(icon->getZOrder(), 1);
}

TEST_F(SpecialEventsIndicatorTest, OneEventAlternatesTimeAndName) {
    SpecialTimedEvent* event = addEvent("double_xp", 7200);
    build();
    ASSERT_NE(stage->getSpecialTimedEventsIndicationBaseNode(), nullptr);
    const std::string time = Tools::parseHourlyTimeAsFloatToString(static_cast<float>(event->getRemainingDuration()));
    EXPECT_EQ(labelText(), time);
    qx::Node* icon = stage->getSpecialTimedEventsIndicationBaseNode()->getChildByTag(1);
    std::vector<std::string> texts;
    for (int second = 1; second <= 17; ++second) {
        tick();
        texts.push_back(labelText() == "double_xp" ? "name" : "time");
    }
    // Seconds 1-5 time; 6 (fade to the name) to 9 the name; 10 fades back; then the time.
    const std::vector<std::string> expected = {"time", "time", "time", "time", "time", "name", "name", "name", "name",
                                               "time", "time", "time", "time", "time", "time", "time", "time"};
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(stage->getSpecialTimedEventsIndicationBaseNode()->getChildByTag(1), icon) << "one event: same icon";
}

TEST_F(SpecialEventsIndicatorTest, TwoEventsTakeTurnsAndTheIndicatorGoesWhenTheyEnd) {
    SpecialTimedEvent* first = addEvent("first", 100);
    SpecialTimedEvent* second = addEvent("second", 7000);
    // The label shows an event's time (taken up to a second before the check).
    auto showsTimeOf = [this](SpecialTimedEvent* event) {
        const long left = event->getRemainingDuration();
        const std::string text = labelText();
        return text == Tools::parseHourlyTimeAsFloatToString(static_cast<float>(left)) ||
               text == Tools::parseHourlyTimeAsFloatToString(static_cast<float>(left + 1));
    };
    build();
    ASSERT_NE(stage->getSpecialTimedEventsIndicationBaseNode(), nullptr);
    EXPECT_TRUE(showsTimeOf(first));
    qx::Node* firstIcon = stage->getSpecialTimedEventsIndicationBaseNode()->getChildByTag(1);
    for (int second = 1; second <= 17; ++second) tick();
    EXPECT_TRUE(showsTimeOf(second)) << labelText();
    if (firstIcon) {
        EXPECT_NE(stage->getSpecialTimedEventsIndicationBaseNode()->getChildByTag(1), firstIcon) << "the icon changed";
    }
    for (int second = 1; second <= 17; ++second) tick();
    EXPECT_TRUE(showsTimeOf(first)) << labelText();
    moveCalendar(8000.0);
    stage->onSpecialEventLabelUpdate(1.f);
    EXPECT_EQ(stage->getSpecialTimedEventsIndicationBaseNode(), nullptr) << "the events are over";
}

}  // namespace
