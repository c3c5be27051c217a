// The lobby's tabs: what each tab lists after cleaning, the presses (the shown tab, the first-machine
// guidance), the remembered tab and offsets across lobby visits, back-home, and the server's new popular
// list.

#include <gtest/gtest.h>

#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/GameConstants.h"
#include "data/Rewards.h"
#include "lobby/LobbyFixture.h"
#include "lobby/PanZoomScrollLayer.h"
#include "lobby/ScrollerPictures.h"
#include "menus/MenuItem.h"
#include "platform/KeyValueStore.h"
#include "sprites/Sprite.h"

using Tags = std::vector<std::string>;

namespace {

std::string dateOn(int day) {
    std::tm time{};
    time.tm_mday = day;
    time.tm_mon = 0;
    time.tm_year = 124;
    time.tm_hour = 12;
    return Rewards::tmToString(time);
}

class TabsTest : public lobbytest::LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        lobbytest::addScrollerPictures();
    }
    void TearDown() override {
        LobbyFixture::TearDown();
        lobbytest::removeScrollerPictures();
    }

    StageSelectLayer* open() {
        StageSelectLayer* lobby = openLobby(startDictionary(false, false, 0));
        advanceSeconds(0.5);
        return lobby;
    }

    // Favourites, newest first in the order given.
    static void setFavourites(const Tags& tags) {
        nlohmann::json favourites = nlohmann::json::object();
        int day = 28;
        for (const std::string& tag : tags) favourites[tag] = dateOn(day--);
        qx::KeyValueStore::getInstance()->setStringForKey("StagesFavoritesHistory", favourites.dump());
    }

    size_t tabSounds() const {
        size_t count = 0;
        for (const qx::AudioEvent& event : audioRecord()) count += event.path == "Sound/tabSwitch.mp3";
        return count;
    }
};

TEST_F(TabsTest, CleaningDropsUnknownTagsAndKeepsOrderRepeatsAndLoungeMachines) {
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->cleanStagesFromUndefinedStages(
                  {"medusa", "no_such_machine", "golden_bat", "no_such_machine", "medusa", "kitties", "coming_soon"}),
              (Tags{"medusa", "golden_bat", "medusa", "kitties"}));
    EXPECT_TRUE(lobby->cleanStagesFromUndefinedStages({}).empty());
}

TEST_F(TabsTest, FavouritesTabShowsTheCleanedListAndSavesItForTheReport) {
    setFavourites({"golden_bat", "retired_machine", "medusa"});
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    ASSERT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_POPULAR);
    EXPECT_EQ(nlohmann::json::parse(qx::KeyValueStore::getInstance()->getStringForKey("StagesOnPopularTab", "")),
              nlohmann::json(lobby->getCurrentStageTags()));

    lobby->onFavoritesPressed();
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_FAVORITES);
    EXPECT_EQ(app()->lobbyPlace().tab, StageSelectLayer::SCROLLER_FAVORITES);
    EXPECT_EQ(lobby->getCurrentStageTags(), (Tags{"golden_bat", "medusa"}));
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getStringForKey("StagesOnFavoriteTab", ""),
              "[\"golden_bat\",\"medusa\"]");

    // Pressing the tab shown builds nothing.
    PanZoomScrollLayer* band = lobby->getScroller();
    lobby->onFavoritesPressed();
    EXPECT_EQ(lobby->getScroller(), band);
}

TEST_F(TabsTest, AnEmptyFavouritesTabShowsItsEmptyPicture) {
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(lobby->getFrameSprite(), nullptr);
    EXPECT_EQ(lobby->getFrameSprite()->getChildrenCount(), 0u);  // popular has entries
    lobby->onFavoritesPressed();
    EXPECT_EQ(lobby->getItemCount(), 0);
    qx::Sprite* frame = lobby->getFrameSprite();
    ASSERT_EQ(frame->getChildrenCount(), 1u);
    EXPECT_EQ(frame->getChildren()[0]->getPosition(),
              qx::Vec2(qx::Director::getInstance()->getWinSize().width * 0.5f, frame->getContentSize().height * 0.5f));
}

TEST_F(TabsTest, ScrollOffsetsAreRememberedAcrossLobbyVisits) {
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    lobby->onAllPressed();
    advance();
    ASSERT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_ALL);
    EXPECT_EQ(lobby->getScroller()->getContentOffset().x, -1.f);  // first visit: the start
    advanceSeconds(0.5);

    // A drag on the band: every moving step stores the offset.
    touchBegan({700.f, 300.f});
    for (int step = 1; step <= 5; ++step) touchMoved({700.f - 40.f * step, 300.f});
    touchEnded({500.f, 300.f});
    const float dragged = lobby->getScroller()->getContentOffset().x;
    ASSERT_LT(dragged, -100.f);
    EXPECT_FLOAT_EQ(app()->lobbyPlace().all, dragged);
    lobby->getScroller()->unschedule(schedule_selector(PanZoomScrollLayer::decelerateScrolling));

    // Leaving the tab stores it too; the next lobby reopens the tab shown last, and the all-machines band
    // at its offset.
    lobby->onPopularPressed();
    closeLobby();
    lobby = open();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_POPULAR);
    lobby->onAllPressed();
    advance();
    EXPECT_FLOAT_EQ(lobby->getScroller()->getContentOffset().x, dragged);
}

TEST_F(TabsTest, ABandReopensAtItsTabsRememberedOffset) {
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    app()->lobbyPlace().popular = -300.f;
    lobby->initScrollerMain({"medusa", "golden_bat", "christmas_nights", "spooky_treats", "frozen_christmas"});
    EXPECT_FLOAT_EQ(lobby->getScroller()->getContentOffset().x, -300.f);
    app()->lobbyPlace().popular = -300.f;
    lobby->initScrollerMain({"medusa", "golden_bat"});
    EXPECT_FLOAT_EQ(lobby->getScroller()->getContentOffset().x, 0.f);
}

TEST_F(TabsTest, BackHomeOpensAllMachinesAtTheStartWithoutTheTabSound) {
    setFavourites({"golden_bat", "medusa", "christmas_nights"});
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    app()->lobbyPlace().all = -500.f;
    lobby->onFavoritesPressed();
    advanceSeconds(0.2);
    const size_t sounds = tabSounds();
    lobby->onBackHomeClicked();
    EXPECT_TRUE(lobby->isBackHomePending());
    advance();
    advance();
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_ALL);
    EXPECT_FALSE(lobby->isBackHomePending());
    EXPECT_EQ(lobby->getScroller()->getContentOffset().x, -1.f);
    EXPECT_EQ(tabSounds(), sounds);
    // Another tab press sounds again.
    advanceSeconds(0.2);
    lobby->onPopularPressed();
    EXPECT_EQ(tabSounds(), sounds + 1);
}

TEST_F(TabsTest, TheTabStripTakesTapsOnItsAreasAndSwallowsTheRest) {
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    const qx::Vec2 popular = centreOf(lobby->getTabItem(StageSelectLayer::SCROLLER_POPULAR));
    const qx::Vec2 favourites = centreOf(lobby->getTabItem(StageSelectLayer::SCROLLER_FAVORITES));
    const qx::Vec2 recent = centreOf(lobby->getTabItem(StageSelectLayer::SCROLLER_RECENT));

    tap((popular + favourites) * 0.5f);  // between two areas: the blocker takes it
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_POPULAR);
    tap(favourites);
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_FAVORITES);
    // Right after a build the tabs refuse presses for 0.1 s.
    tap(recent);
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_FAVORITES);
    advanceSeconds(0.2);
    tap(recent);
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_RECENT);
}

TEST_F(TabsTest, FirstMachineGuidanceLeavesOnlyThePopularTab) {
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    lobby->onRecentPressed();
    ASSERT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_RECENT);

    app()->launch().fireFirstExperienceInMachine = true;
    lobby->onFavoritesPressed();
    lobby->onAllPressed();
    advance();
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_RECENT);
    lobby->onPopularPressed();
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_POPULAR);
    lobby->onRecentPressed();
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_POPULAR);
    app()->launch().fireFirstExperienceInMachine = false;
}

TEST_F(TabsTest, ANewPopularListRebuildsOnlyThePopularTabAndSilently) {
    StageSelectLayer* lobby = open();
    ASSERT_NE(lobby, nullptr);
    ASSERT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_POPULAR);
    const size_t sounds = tabSounds();
    // The count of builds tells a rebuild: a freed band's address may well come back for the new one.
    const int builds = lobby->getScrollerBuilds();
    qx::NotificationCenter::getInstance()->postNotification("POPULAR_STAGES_FROM_SERVER_CHANGED");
    EXPECT_EQ(lobby->getScrollerBuilds(), builds + 1);
    EXPECT_NE(lobby->getScroller(), nullptr);
    EXPECT_EQ(tabSounds(), sounds);

    lobby->onFavoritesPressed();
    const int favourites = lobby->getScrollerBuilds();
    qx::NotificationCenter::getInstance()->postNotification("POPULAR_STAGES_FROM_SERVER_CHANGED");
    EXPECT_EQ(lobby->getScrollerBuilds(), favourites);
    EXPECT_EQ(lobby->getScrollerType(), StageSelectLayer::SCROLLER_FAVORITES);
}

}  // namespace
