// The lobby's special timed events: the strip under the level counter (its time / name / time cycle, the
// turn to the next lobby event, its end), the ten-second check of the turbo-collect icon, and the chain of
// information prompts, each shown once and one at a time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/WallClock.h"
#include "data/AppSettings.h"
#include "labels/LabelBMFont.h"
#include "lobby/LobbyFixture.h"
#include "platform/FileUtils.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "tools/ModalLayer.h"
#include "tools/SpecialTimedEvent.h"
#include "tools/SpecialTimedEventManager.h"
#include "tools/SpecialTimedEventPromptLayer.h"
#include "tools/Tools.h"

namespace {

using lobbytest::LobbyFixture;

constexpr int kMachine = 0;
constexpr int kLobby = 1;

class LobbySpecialEventsTest : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        SpecialTimedEventManager::sharedManager()->removeAllEvents();
    }
    void TearDown() override {
        LobbyFixture::TearDown();
        SpecialTimedEventManager::sharedManager()->removeAllEvents();
    }

    static SpecialTimedEvent* addEvent(const std::string& name, long seconds, std::vector<int> places = {kLobby},
                                       int type = 0) {
        SpecialTimedEvent* event = SpecialTimedEvent::create(
            name, Tools::imageNameForUniAssetSizeName("Others/AllInOnePromo/all_in_one_black_diamonds_indicator_big"),
            qx::WallClock::now() + seconds, places, type);
        SpecialTimedEventManager::sharedManager()->addEvent(event);
        return event;
    }
    static void markPromptsSeen(const std::vector<std::string>& names) {
        for (const std::string& name : names) AppSettings::setIsSeenSpecialTimedEventPrompt(name, true);
    }
    static qx::LabelBMFont* stripLabel(StageSelectLayer* lobby) {
        qx::Node* strip = lobby->getSpecialEventStrip();
        return strip ? dynamic_cast<qx::LabelBMFont*>(strip->getChildByTag(StageSelectLayer::kSpecialEventLabelTag))
                     : nullptr;
    }
    static std::string stripText(StageSelectLayer* lobby) {
        qx::LabelBMFont* label = stripLabel(lobby);
        return label ? label->getString() : "<none>";
    }
    static SpecialTimedEventPromptLayer* prompt(StageSelectLayer* lobby) {
        return dynamic_cast<SpecialTimedEventPromptLayer*>(
            lobby->getChildByTag(StageSelectLayer::kSpecialEventPromptTag));
    }
    static size_t promptCount(StageSelectLayer* lobby) {
        size_t count = 0;
        for (qx::Node* child : lobby->getChildren()) {
            count += dynamic_cast<SpecialTimedEventPromptLayer*>(child) != nullptr ? 1 : 0;
        }
        return count;
    }
    // The name the prompt shows (its first label).
    static std::string promptName(SpecialTimedEventPromptLayer* popup) {
        if (!popup) return "<none>";
        for (qx::Node* child : popup->getChildren()) {
            if (auto* label = dynamic_cast<qx::LabelBMFont*>(child)) return label->getString();
        }
        return "<no label>";
    }
};

TEST_F(LobbySpecialEventsTest, TheStripHangsUnderTheLevelCounterOnlyForLobbyEvents) {
    struct Case {
        const char* what;
        std::vector<int> places;
        bool strip;
    };
    const Case cases[] = {
        {"lobby", {kLobby}, true}, {"machines only", {kMachine}, false}, {"both", {kMachine, kLobby}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpecialTimedEventManager::sharedManager()->removeAllEvents();
        addEvent("double_xp", 7200, c.places);
        markPromptsSeen({"double_xp"});
        StageSelectLayer* lobby = openLobby();
        ASSERT_NE(lobby, nullptr);
        qx::Node* strip = lobby->getSpecialEventStrip();
        ASSERT_EQ(strip != nullptr, c.strip);
        if (!strip) continue;
        qx::LabelBMFont* level = lobby->getLevelLabel();
        ASSERT_TRUE(level && level->getParent());
        EXPECT_EQ(strip->getParent(), level->getParent());
        EXPECT_EQ(strip->getZOrder(), level->getZOrder() + 1);
        qx::Sprite* picture =
            qx::Sprite::create(Tools::imageNameForUniAssetSizeName("Others/SpecialEvents/qx_events_indication"));
        ASSERT_NE(picture, nullptr);
        const qx::Size size = picture->getContentSize();
        EXPECT_FLOAT_EQ(strip->getPositionX(), level->getPositionX() - 0.17f * size.width);
        EXPECT_FLOAT_EQ(strip->getPositionY(), level->getPositionY() - 1.6f * size.height);
        ASSERT_NE(stripLabel(lobby), nullptr);
        EXPECT_FLOAT_EQ(stripLabel(lobby)->getPositionX(), 0.48f * size.width);
        qx::Node* icon = strip->getChildByTag(StageSelectLayer::kSpecialEventIconTag);
        ASSERT_NE(icon, nullptr);
        EXPECT_FLOAT_EQ(icon->getPositionX(), -0.45f * size.width);
        EXPECT_EQ(icon->getZOrder(), 1);
    }
}

// One event: time for 5 s, its name from the tick after 5 s to the tick after 9 s, then the time again, and
// the cycle starts over with the same icon.
TEST_F(LobbySpecialEventsTest, OneEventCyclesTimeNameTimeWithTheSameIcon) {
    addEvent("double_xp", 7200);
    markPromptsSeen({"double_xp"});
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->getSpecialEventStrip(), nullptr);
    qx::Node* icon = lobby->getSpecialEventStrip()->getChildByTag(StageSelectLayer::kSpecialEventIconTag);
    advanceSeconds(0.6);  // each look comes 0.6 s after a tick, once the label's fades are done
    std::vector<std::string> seen;
    for (int second = 1; second <= 33; ++second) {
        advanceSeconds(1.0);
        seen.push_back(stripText(lobby) == "double_xp" ? "name" : "time");
    }
    std::vector<std::string> cycle = {"time", "time", "time", "time", "time", "name", "name", "name", "name",
                                      "time", "time", "time", "time", "time", "time", "time", "time"};
    std::vector<std::string> expected = cycle;
    expected.insert(expected.end(), cycle.begin(), cycle.end() - 1);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(lobby->getSpecialEventStrip()->getChildByTag(StageSelectLayer::kSpecialEventIconTag), icon);
    EXPECT_EQ(lobby->getCurrentSpecialEvent()->getEventName(), "double_xp");
}

TEST_F(LobbySpecialEventsTest, TwoLobbyEventsTakeTurnsAndTheStripGoesWhenTheyEnd) {
    SpecialTimedEvent* first = addEvent("first", 100);
    addEvent("machine_only", 7000, {kMachine});
    SpecialTimedEvent* second = addEvent("second", 40);
    markPromptsSeen({"first", "machine_only", "second"});
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    qx::Node* strip = lobby->getSpecialEventStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(lobby->getCurrentSpecialEvent(), first);
    qx::Node* firstIcon = strip->getChildByTag(StageSelectLayer::kSpecialEventIconTag);
    const size_t children = strip->getChildrenCount();

    advanceSeconds(17.05);
    EXPECT_EQ(lobby->getCurrentSpecialEvent(), second) << "the machine-only event is passed over";
    EXPECT_GT(strip->getChildrenCount(), children) << "the transition frames play over the icon";
    advanceSeconds(1.2);
    qx::Node* secondIcon = strip->getChildByTag(StageSelectLayer::kSpecialEventIconTag);
    ASSERT_NE(secondIcon, nullptr);
    EXPECT_NE(secondIcon, firstIcon);
    EXPECT_FLOAT_EQ(secondIcon->getScale(), 1.f);
    EXPECT_EQ(strip->getChildrenCount(), children) << "the transition is gone, one icon left";

    advanceSeconds(16.0);
    EXPECT_EQ(lobby->getCurrentSpecialEvent(), first) << "back to the start of the queue";
    // The second ends at 40 s and the first at 100 s: past that the next tick takes the strip away.
    advanceSeconds(70.0);
    EXPECT_EQ(lobby->getSpecialEventStrip(), nullptr);
    EXPECT_EQ(lobby->getCurrentSpecialEvent(), nullptr);
}

TEST_F(LobbySpecialEventsTest, ASecondDisplayNotificationReplacesTheStripAndRestartsTheCycle) {
    SpecialTimedEvent* first = addEvent("first", 7200);
    addEvent("second", 7200);
    markPromptsSeen({"first", "second"});
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    advanceSeconds(17.5);
    ASSERT_NE(lobby->getCurrentSpecialEvent(), first);
    qx::Node* parent = lobby->getSpecialEventStrip()->getParent();
    qx::NotificationCenter::getInstance()->postNotification(
        "SPECIAL_TIMED_EVENTS_DISPLAY_EVENT_TIMER_IN_STAGE_SELECT_NOTIFICATION");
    qx::Node* strip = lobby->getSpecialEventStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(lobby->getCurrentSpecialEvent(), first);
    EXPECT_EQ(lobby->getSpecialEventElapsed(), 0.0);
    // A strip is a node holding the timer label and the icon.
    size_t strips = 0;
    for (qx::Node* child : parent->getChildren()) {
        const bool label =
            dynamic_cast<qx::LabelBMFont*>(child->getChildByTag(StageSelectLayer::kSpecialEventLabelTag));
        strips += label && child->getChildByTag(StageSelectLayer::kSpecialEventIconTag) ? 1 : 0;
    }
    EXPECT_EQ(strips, 1u) << "one strip";
    EXPECT_EQ(strip->getParent(), parent);
}

// A lobby opened before any event holds the strip's picture and font, and the prompt's, decoded: the events the poll
// brings later show their strip (and prompt) without decoding a picture in that frame or the next.
TEST_F(LobbySpecialEventsTest, AStripThatComesAfterTheLobbyOpensDecodesNothing) {
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_EQ(lobby->getSpecialEventStrip(), nullptr);
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    textures->waitForAsyncLoads();  // as the host does between frames
    advance();
    dropPicturesNoNodeHolds();
    // The prompt those events bring is held too.
    for (const std::string& name : SpecialTimedEventPromptLayer::pictures()) {
        if (qx::FileUtils::getInstance()->isFileExist(name)) EXPECT_NE(textures->loadedImage(name), nullptr) << name;
    }
    addEvent("later", 7200);
    markPromptsSeen({"later"});
    // The event's own icon, in before it joined the queue.
    textures->addImage(
        Tools::imageNameForUniAssetSizeName("Others/AllInOnePromo/all_in_one_black_diamonds_indicator_big"));
    const uint64_t decodes = textures->decodesInPlace();
    qx::NotificationCenter::getInstance()->postNotification(
        "SPECIAL_TIMED_EVENTS_DISPLAY_EVENT_TIMER_IN_STAGE_SELECT_NOTIFICATION");
    ASSERT_NE(lobby->getSpecialEventStrip(), nullptr);
    advance();
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
}

TEST_F(LobbySpecialEventsTest, TheTenSecondCheckRemovesTheTurboIconOnceItsEventIsOver) {
    addEvent("turbo", 15, {kMachine}, 2);
    addEvent("generic", 35, {kMachine}, 3);
    markPromptsSeen({"turbo", "generic"});
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->getChildByTag(StageSelectLayer::kTurboCollectIconTag), nullptr);
    advanceSeconds(10.5);
    EXPECT_NE(lobby->getChildByTag(StageSelectLayer::kTurboCollectIconTag), nullptr) << "still on at 10 s";
    advanceSeconds(10.0);
    EXPECT_EQ(lobby->getChildByTag(StageSelectLayer::kTurboCollectIconTag), nullptr) << "gone at the check after 15 s";
}

TEST_F(LobbySpecialEventsTest, UnseenPromptsShowOneAtATimeAndOnlyOnce) {
    addEvent("first", 7200);
    addEvent("seen_before", 7200);
    addEvent("second", 7200, {kMachine});
    markPromptsSeen({"seen_before"});
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    const std::vector<std::string> expected = {"first", "second"};
    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        SpecialTimedEventPromptLayer* popup = prompt(lobby);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(promptCount(lobby), 1u);
        EXPECT_EQ(popup->getZOrder(), StageSelectLayer::kSpecialEventPromptZOrder);
        EXPECT_EQ(popup->getPosition(), qx::Vec2::ZERO);
        EXPECT_EQ(promptName(popup), name);
        EXPECT_TRUE(AppSettings::getIsSeenSpecialTimedEventPrompt(name)) << "seen once shown";
        tap(qx::Vec2(568.f, 320.f));
        advanceSeconds(0.05);
    }
    EXPECT_EQ(promptCount(lobby), 0u);
    EXPECT_FALSE(SpecialTimedEventManager::sharedManager()->areThereSpecialEventPromptsNotSeenByUser());
    // Back in the lobby nothing is prompted again.
    lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(promptCount(lobby), 0u);
}

// The prompt is drawn over the offers that come after it (z-order 19 over 17): its tap still closes it, and the
// offer below takes taps again once it is gone.
TEST_F(LobbySpecialEventsTest, APromptDrawnOverAnOfferThatCameAfterItTakesTheTap) {
    addEvent("first", 7200);
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    SpecialTimedEventPromptLayer* popup = prompt(lobby);
    ASSERT_NE(popup, nullptr);
    ModalLayer* offer = ModalLayer::create();
    ASSERT_NE(offer, nullptr);
    offer->closeOnAnyTap();
    offer->retain();
    lobby->addChild(offer, StageSelectLayer::kPromotionZOrder);
    // Held across the taps: a popup that closes leaves the lobby and is freed in that frame.
    popup->retain();
    tap(qx::Vec2(568.f, 320.f));
    EXPECT_TRUE(popup->isClosed()) << "the tap lands on the prompt drawn on top";
    popup->release();
    EXPECT_EQ(offer->getParent(), lobby);
    advanceSeconds(0.05);
    EXPECT_EQ(promptCount(lobby), 0u);
    tap(qx::Vec2(568.f, 320.f));
    EXPECT_EQ(offer->getParent(), nullptr) << "then the offer's own tap closes it";
    offer->release();
}

// Two closes of one prompt (a second tap, or a touch landing with the first) call the lobby once: the next
// event's prompt is not skipped.
TEST_F(LobbySpecialEventsTest, APromptClosedTwiceCallsTheLobbyOnce) {
    addEvent("first", 7200);
    addEvent("second", 7200);
    addEvent("third", 7200);
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    SpecialTimedEventPromptLayer* popup = prompt(lobby);
    ASSERT_NE(popup, nullptr);
    popup->onTapToClose(nullptr);
    popup->onTapToClose(nullptr);
    EXPECT_FALSE(popup->isVisible()) << "hidden at once, taken away by the lobby";
    advanceSeconds(0.05);
    EXPECT_EQ(promptName(prompt(lobby)), "second");
    EXPECT_EQ(promptCount(lobby), 1u);
    EXPECT_FALSE(AppSettings::getIsSeenSpecialTimedEventPrompt("third"));
}

// The lobby goes while a closed prompt's call is pending: the call goes with it.
TEST_F(LobbySpecialEventsTest, APendingPromptCallDiesWithTheLobby) {
    addEvent("first", 7200);
    addEvent("second", 7200);
    StageSelectLayer* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(prompt(lobby), nullptr);
    prompt(lobby)->onTapToClose(nullptr);
    lobby->removeFromParentAndCleanup(true);
    advanceSeconds(0.1);
    EXPECT_FALSE(AppSettings::getIsSeenSpecialTimedEventPrompt("second"));
}

}  // namespace
