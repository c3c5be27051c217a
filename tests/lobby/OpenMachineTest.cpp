// A press on a banner: an enterable machine is entered through the transition and reported as
// "STAGE_ENTER"; a locked one, a pending banner or a press that was a drag or came after a hold opens
// nothing. A long press opens the favourites popup for an unlocked machine.

#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "lobby/BannerBandFixture.h"
#include "lobby/PanZoomScrollLayer.h"
#include "net/ContentManager.h"
#include "net/ThemeDownloadManager.h"
#include "platform/KeyValueStore.h"
#include "stage/BaseStage.h"
#include "vip/FavoritesLayer.h"

using lobbytest::BannerBandFixture;

// Each test decides which machines have a banner picture and a package on the device, opens a
// lobby and acts on a banner or tag. The opening flag and the "STAGE_ENTER" line appear at once,
// whereas the scene changes only after the transition, so the tests look at the first two directly
// and run frames before judging the scene. A refusal has to leave the flag down and write no such
// line.
class OpenMachineTest : public BannerBandFixture {
protected:
    size_t stageEnterReports() const { return logCount("[eventTag: STAGE_ENTER]"); }
    // Gives the first report in the log, or an empty text if there is none, so it suits tests that
    // open a single machine.
    std::string stageEnterLine() const {
        for (const std::string& line : logLines()) {
            if (line.find("[eventTag: STAGE_ENTER]") != std::string::npos) return line;
        }
        return std::string();
    }
};

TEST_F(OpenMachineTest, ATapOnAnEnterableMachineReportsAndEntersIt) {
    bannerOnDevice("casino");
    bannerOnDevice("egytian");
    // Only this machine gets a package; the other has just its banner, so the band mixes both
    // kinds.
    packageOnDevice("egytian");
    ASSERT_TRUE(Tools::canEnterTheme("egytian"));
    StageSelectLayer* lobby = openBand({"casino", "egytian"});
    ASSERT_NE(lobby, nullptr);
    qx::MenuItemSprite* banner = lobby->getStageBanner(slotOf(lobby, "egytian"));
    ASSERT_NE(banner, nullptr);

    lobby->onStageWithStageTag(banner);
    EXPECT_TRUE(lobby->isOpeningStage());
    ASSERT_EQ(stageEnterReports(), 1u);
    const std::string line = stageEnterLine();
    EXPECT_NE(line.find("\"themeTag\":\"egytian\""), std::string::npos) << line;
    // Positions count from zero: the second of the two machines is at 1.
    EXPECT_NE(line.find("\"stagePositionOnPage\":1"), std::string::npos) << line;
    EXPECT_NE(line.find("\"lobbyTab\":\"" + lobby->getLobbyTagByType() + "\""), std::string::npos) << line;
    EXPECT_FALSE(logged("entering egytian")) << "the machine opens after the transition";

    // The steps are checked apart: half a second in, the machine is being entered; a second later
    // its scene has taken over.
    advanceSeconds(0.5);
    EXPECT_TRUE(logged("entering egytian"));
    advanceSeconds(1.0);
    EXPECT_EQ(runningLobby(), nullptr) << "the machine's scene replaced the lobby";
    ASSERT_NE(BaseStage::Instance(), nullptr);

    // Back from the machine: a new lobby, not in the opening state.
    BaseStage::Instance()->exit();
    // The way back takes a number of frames the test does not fix, so it waits for the lobby to
    // appear.
    ASSERT_TRUE(runUntil([this] { return runningLobby() != nullptr; }));
    EXPECT_EQ(StageSelectLayer::Instance(), runningLobby());
    EXPECT_FALSE(runningLobby()->isOpeningStage());
}

TEST_F(OpenMachineTest, PressesThatMustNotOpenAMachine) {
    bannerOnDevice("casino");
    bannerOnDevice("irish");
    packageOnDevice("casino");
    packageOnDevice("irish");
    // Three reasons to refuse sit in one band: "irish" is locked although its package is present,
    // "themepark" has no banner yet, and "casino" could be entered, so only the kind of press can
    // stop it.
    StageSelectLayer* lobby = openBand({"casino", "irish", "themepark"});
    ASSERT_NE(lobby, nullptr);
    qx::MenuItemSprite* casino = lobby->getStageBanner(slotOf(lobby, "casino"));
    qx::MenuItemSprite* irish = lobby->getStageBanner(slotOf(lobby, "irish"));
    qx::MenuItemSprite* pending = lobby->getStageBanner(slotOf(lobby, "themepark"));
    ASSERT_TRUE(casino && irish && pending);

    lobby->onStageWithStageTag(irish);
    EXPECT_TRUE(logged("user received theme locked alert for irish"));

    lobby->onStageWithStageTag(pending);
    EXPECT_FALSE(logged("user clicked open theme: themepark")) << "its banner is still downloading";

    // Marks the press as a drag. The flag is cleared afterwards so that the next refusal can only
    // come from the disabled touch.
    lobby->getScroller()->touchMoved = true;
    lobby->onStageWithStageTag(casino);
    lobby->getScroller()->touchMoved = false;

    lobby->disableStageTouch();
    lobby->onStageWithStageTag(casino);
    lobby->enableStageTouch();

    EXPECT_FALSE(lobby->isOpeningStage());
    EXPECT_EQ(stageEnterReports(), 0u);
    // Gives a transition started by mistake time to replace the lobby.
    advanceSeconds(1.0);
    EXPECT_EQ(runningLobby(), lobby);
}

TEST_F(OpenMachineTest, AMachineOutsideTheBandIsReportedAtPositionMinusOne) {
    packageOnDevice("casino");
    bannerOnDevice("casino");
    bannerOnDevice("egytian");
    StageSelectLayer* lobby = openBand({"egytian", "Africa"});
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->getStageLocationInScrollerByTag("casino"), -1);
    // openStage takes a tag and needs no banner, so a machine missing from the band can still be
    // entered. Its position is then reported as -1 rather than the report being dropped.
    lobby->openStage("casino");
    EXPECT_NE(stageEnterLine().find("\"stagePositionOnPage\":-1"), std::string::npos) << stageEnterLine();
}

TEST_F(OpenMachineTest, LongPressOpensFavouritesForAnUnlockedMachineOnly) {
    bannerOnDevice("casino");
    bannerOnDevice("irish");
    packageOnDevice("casino");
    StageSelectLayer* lobby = openBand({"casino", "irish"});
    ASSERT_NE(lobby, nullptr);
    qx::MenuItemSprite* casino = lobby->getStageBanner(slotOf(lobby, "casino"));
    qx::MenuItemSprite* irish = lobby->getStageBanner(slotOf(lobby, "irish"));
    ASSERT_TRUE(casino && irish);

    lobby->onHold(irish);
    EXPECT_FALSE(lobby->isHoldOpen());
    EXPECT_EQ(lobby->getFavoritesLayer(), nullptr);

    // The hold menu announces the held banner.
    qx::NotificationCenter::getInstance()->postNotification("MENUITEM_HOLD_ACTIVATED", casino);
    // The popup is looked for only after a frame has run.
    advance();
    ASSERT_NE(lobby->getFavoritesLayer(), nullptr);
    EXPECT_TRUE(lobby->isHoldOpen());
    EXPECT_EQ(lobby->getFavoritesLayer()->getThemeTag(), "casino");
    EXPECT_EQ(lobby->getFavoritesLayer()->getParent(), lobby);

    // The release that ends the hold is no tap.
    lobby->onStageWithStageTag(casino);
    EXPECT_FALSE(lobby->isOpeningStage());

    lobby->getFavoritesLayer()->close();
    EXPECT_FALSE(lobby->isHoldOpen());
    EXPECT_EQ(lobby->getFavoritesLayer(), nullptr);
    // Closing clears the hold state at once; after one more frame the same banner takes an
    // ordinary tap again.
    advance();
    lobby->onStageWithStageTag(casino);
    EXPECT_TRUE(lobby->isOpeningStage());
}

TEST_F(OpenMachineTest, ClosingFavouritesRebuildsOnlyTheFavouritesTab) {
    bannerOnDevice("casino");
    packageOnDevice("casino");
    FavoritesLayer::AddStageToFavorites("casino");
    for (bool onFavouritesTab : {false, true}) {
        SCOPED_TRACE(onFavouritesTab);
        StageSelectLayer* lobby = openLobby(startDictionary(false, false, 0));
        ASSERT_NE(lobby, nullptr);
        if (onFavouritesTab) lobby->onFavoritesPressed();
        runFrames(2);
        const auto shownTab = lobby->getScrollerType();
        lobby->displayFavoritesScreen("casino");
        advance();
        ASSERT_NE(lobby->getFavoritesLayer(), nullptr);
        // Taken after the tab switch, as building a tab can itself log a refresh. Only refreshes
        // caused by closing the popup count.
        const size_t builds = logCount("LOBBY_REFRESHED");
        lobby->getFavoritesLayer()->close();
        runFrames(2);
        EXPECT_EQ(lobby->getScrollerType(), shownTab);
        EXPECT_EQ(logCount("LOBBY_REFRESHED") > builds, onFavouritesTab);
        closeLobby();
    }
}

TEST_F(OpenMachineTest, LobbyRefreshedReportsTheThreeTabListsAsHashSeparatedTags) {
    StageSelectLayer* lobby = openLobby(startDictionary(false, false, 0));
    ASSERT_NE(lobby, nullptr);
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    // Each tag is followed by a hash, the last one included, so two tags give "casino#egytian#".
    // An empty list and a text that cannot be read as a list both give an empty value.
    store->setStringForKey("StagesOnPopularTab", R"(["casino","egytian"])");
    store->setStringForKey("StagesOnFavoriteTab", "[]");
    store->setStringForKey("StagesOnRecentTab", "not a list");
    lobby->reportLobbyRefreshedEvent();
    std::string line;
    // Runs through the whole log and keeps the last match, because opening the lobby may already
    // have written a report of its own.
    for (const std::string& logLine : logLines()) {
        if (logLine.find("[eventTag: LOBBY_REFRESHED]") != std::string::npos) line = logLine;
    }
    EXPECT_NE(line.find("\"stages_on_popular_tab\":\"casino#egytian#\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"stages_on_favorites_tab\":\"\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"stages_on_recent_tab\":\"\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"session_id\""), std::string::npos) << line;
}

TEST_F(OpenMachineTest, AnUnlockedMachineWithoutItsPackageIsDownloadedOrExplained) {
    ThemeDownloadManager* themes = ContentManager::sharedContentManager()->getThemeDownloadManager();
    bannerOnDevice("casino");
    bannerOnDevice("egytian");
    StageSelectLayer* lobby = openBand({"casino", "egytian"});
    ASSERT_NE(lobby, nullptr);

    // Three taps on the same machine give three answers: offline, an error and no download;
    // online, a download; during that download, a second error. None of them enters the machine.
    online = false;
    lobby->openStage("casino");
    EXPECT_TRUE(logged("user received error: no internet connection to download casino"));
    EXPECT_FALSE(themes->isCurrentlyDownloadingPackage("casino"));

    online = true;
    lobby->openStage("casino");
    EXPECT_EQ(themes->getCurrentDownload(), "casino");
    EXPECT_TRUE(themes->isCurrentlyDownloadingPackage("casino"));
    lobby->openStage("casino");
    EXPECT_TRUE(logged("user received error: already downloading theme casino"));
    EXPECT_FALSE(lobby->isOpeningStage());
    EXPECT_EQ(stageEnterReports(), 0u);

    // The package arrives: the next tap enters.
    const size_t finished = postCount("THEME_DOWNLOAD_FINISHED_EVENT");
    // Full progress does not end the download on the spot, so frames are run until a new finish
    // event is posted.
    themes->updateProgressBar("casino", 100);
    ASSERT_TRUE(runUntil([&] { return postCount("THEME_DOWNLOAD_FINISHED_EVENT") > finished; }));
    EXPECT_TRUE(themes->getCurrentDownload().empty());
    // The package has to be in place before the tap, or openStage would take the download path
    // again.
    packageOnDevice("casino");
    lobby->openStage("casino");
    EXPECT_TRUE(lobby->isOpeningStage());
}
