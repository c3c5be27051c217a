// What a banner shows over its picture: lock marks, colour, download marks and the timer badge, per machine
// state; and the mark tables refuse slots outside them.

#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "data/ServerMachineData.h"
#include "data/String.h"
#include "lobby/BannerBandFixture.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/RotatingEventsService.h"

using lobbytest::BannerBandFixture;

// Puts machines into a given state, opens a lobby band from a short list of tags and reads back
// what the lobby drew on each banner. The state comes from the server lists and gem flag in
// AppSettings, from the pictures on the device and from the fixture's connection, and it is set
// before openBand so that the first drawing already uses it. Later steps change one of these and
// call a single lobby method to see what it recomputes. Slots are looked up by tag after each
// opening, since the marks are kept per slot and not per machine.
class BannerStatesTest : public BannerBandFixture {
protected:
    // Both lists are reached through static calls, so an entry left in them could open or lock a
    // machine in the next case. gtest runs this after a failed ASSERT too, which covers cases that
    // stop halfway.
    void TearDown() override {
        AppSettings::setServerUnlockedMachines({});
        AppSettings::setServerLockedMachines({});
        BannerBandFixture::TearDown();
    }
};

namespace {

// A missing node counts as not shown: EXPECT_FALSE accepts a mark that was never made as well as a
// hidden one, while EXPECT_TRUE needs the mark to exist.
bool visible(qx::Node* node) {
    return node && node->isVisible();
}

}  // namespace

// The player is at level 10: "casino" opens at 1, "irish" at 12.
TEST_F(BannerStatesTest, MarksFollowTheMachineState) {
    struct Case {
        const char* name;
        const char* tag;
        bool serverOpened;
        // Sets two things at once: the gem flag and an entry in the server's lock list.
        bool serverLockedAfterGems;
        bool lockShown;
        bool grey;
        // Expected only where the server's opening is what opens the machine; "casino" is open by
        // level anyway, so its server entry brings no badge.
        bool timerBadge;
    };
    // Level 10 is below the 12 of "irish", so it is locked and grey until the server row opens it.
    // The last row shows which rule wins: level 10 is enough for "casino" and it was bought with
    // gems, yet the server's lock still closes it.
    const Case cases[] = {
        {"open by level", "casino", false, false, false, false, false},
        {"locked by level", "irish", false, false, true, true, false},
        {"opened only by the server", "irish", true, false, false, false, true},
        {"open by level and by the server", "casino", true, false, false, false, false},
        {"bought with gems, then locked by the server", "casino", false, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round replaces both lists, with an empty one where the row asks for nothing, so no
        // row inherits the entry of the row before.
        AppSettings::setServerUnlockedMachines(c.serverOpened ? std::vector<ServerMachineData>{{c.tag, "2030-01-01"}}
                                                              : std::vector<ServerMachineData>{});
        AppSettings::setServerLockedMachines(c.serverLockedAfterGems
                                                 ? std::vector<ServerMachineData>{{c.tag, "UNKNOWN_DATE"}}
                                                 : std::vector<ServerMachineData>{});
        AppSettings::setIsStageGemUnlocked(c.tag, c.serverLockedAfterGems);
        // With the picture present the banner is not pending, which is why both download marks are
        // expected to be off below.
        bannerOnDevice(c.tag);
        StageSelectLayer* lobby = openBand({"egytian", c.tag});
        ASSERT_NE(lobby, nullptr);
        const int slot = slotOf(lobby, c.tag);
        ASSERT_GE(slot, 0);
        // Recomputing again and again changes nothing.
        lobby->loadStageStates();
        // A pass that added marks without looking for old ones would leave two or three badges
        // here; the check below counts badges and does not just look for one.
        lobby->loadStageStates();
        qx::MenuItemSprite* banner = lobby->getStageBanner(slot);
        EXPECT_EQ(visible(lobby->getLockMark(slot)), c.lockShown);
        EXPECT_FALSE(visible(lobby->getGemLockMark(slot))) << "no machine has a gem price here";
        EXPECT_FALSE(visible(lobby->getDownloadSpinner(slot)));
        EXPECT_FALSE(visible(lobby->getNoConnectionMark(slot)));
        // Only red is compared: 255 is the untinted picture, 166 the greyed one.
        EXPECT_EQ(banner->getColor().r, c.grey ? 166 : 255);
        EXPECT_EQ(childCountWithTag(banner, StageSelectLayer::kTimerBadgeTag), c.timerBadge ? 1 : 0);
        // TearDown empties the server lists but not this flag, so it is put back here for the tag
        // just used.
        AppSettings::setIsStageGemUnlocked(c.tag, false);
        closeLobby();
    }
}

TEST_F(BannerStatesTest, PendingBannerShowsTheSpinnerOnlineAndTheNoConnectionMarkOffline) {
    bannerOnDevice("casino");
    StageSelectLayer* lobby = openBand({"casino", "themepark"});
    ASSERT_NE(lobby, nullptr);
    const int slot = slotOf(lobby, "themepark");
    ASSERT_GE(slot, 0);
    EXPECT_TRUE(visible(lobby->getDownloadSpinner(slot)));
    EXPECT_FALSE(visible(lobby->getNoConnectionMark(slot)));

    online = false;
    // Hidden by hand so that neither download mark is on when the offline pass starts; the mark
    // seen next is then the work of that pass.
    lobby->getDownloadSpinner(slot)->setVisible(false);
    lobby->loadStageStateForStageIndex(slot);
    EXPECT_TRUE(visible(lobby->getNoConnectionMark(slot)));

    // Once the banner is on the device its download marks go.
    bannerOnDevice("themepark");
    // The connection is still off here, so the mark must go because the picture has arrived, not
    // because the machine is online again.
    lobby->loadStageStateForStageIndex(slot);
    EXPECT_FALSE(visible(lobby->getNoConnectionMark(slot)));
    EXPECT_FALSE(visible(lobby->getDownloadSpinner(slot)));
    EXPECT_TRUE(visible(lobby->getLockMark(slot))) << "themepark opens at level 13";
}

TEST_F(BannerStatesTest, TimerBadgesAreRebuiltWhenTheOpenedMachinesChange) {
    bannerOnDevice("casino");
    bannerOnDevice("irish");
    // Set before the band opens: "irish" is closed at level 10, so this entry is what gives its
    // banner a badge from the start.
    AppSettings::setServerUnlockedMachines({{"irish", "2030-01-01"}});
    StageSelectLayer* lobby = openBand({"casino", "irish"});
    ASSERT_NE(lobby, nullptr);
    qx::MenuItemSprite* irish = lobby->getStageBanner(slotOf(lobby, "irish"));
    ASSERT_NE(irish, nullptr);
    ASSERT_EQ(childCountWithTag(irish, StageSelectLayer::kTimerBadgeTag), 1);

    // Must end with one badge again; adding without first removing would make it two.
    lobby->resetUnlockedIndicationOnStageBanners();
    EXPECT_EQ(childCountWithTag(irish, StageSelectLayer::kTimerBadgeTag), 1);

    lobby->removeUnlockedIndicationFromStageBanners();
    EXPECT_EQ(childCountWithTag(irish, StageSelectLayer::kTimerBadgeTag), 0);

    // The badge is already gone, so the add call must find nothing to put back once the list is
    // empty. The colour is read as well, because losing the server's opening has to bring back the
    // grey of a locked banner.
    AppSettings::setServerUnlockedMachines({});
    lobby->addUnlockedIndicationOnUnlockedStageBanners();
    EXPECT_EQ(childCountWithTag(irish, StageSelectLayer::kTimerBadgeTag), 0);
    EXPECT_EQ(irish->getColor().r, 166) << "locked again";
}

TEST_F(BannerStatesTest, SlotsOutsideTheMarkTablesAreLoggedAndDropped) {
    bannerOnDevice("casino");
    StageSelectLayer* lobby = openBand({"casino", "egytian"});
    ASSERT_NE(lobby, nullptr);
    // One slot below the tables and two above, one of them far out, go through every call that
    // would write a mark. The getters must answer null for them and not read past the tables.
    for (int slot : {-1, 400, 100000}) {
        lobby->addLockOnItemCell(slot, "casino", 1);
        lobby->loadStageStateForStageIndex(slot);
        lobby->addUnlockedIndicationOnStageBanner(slot, "casino");
        lobby->removeUnlockedIndicationFromStageBanner(slot);
        lobby->loadDownloadProgressBarForStageIndex(slot);
        lobby->setProgressBarPercentage(40, slot);
        EXPECT_EQ(lobby->getLockMark(slot), nullptr);
        EXPECT_EQ(lobby->getProgressBox(slot), nullptr);
    }
    // Six calls are made per slot but exactly two lines are expected, so the others have to stay
    // silent; a new log line in any of them changes this count.
    EXPECT_EQ(logCount("slot 400 is outside the banner tables: dropped"), 2u);
    EXPECT_EQ(logCount("slot -1 is outside the banner tables: dropped"), 2u);
}

TEST_F(BannerStatesTest, AFinishedBannerDownloadTakesThePictureAndTheState) {
    bannerOnDevice("casino");
    StageSelectLayer* lobby = openBand({"casino", "themepark"});
    ASSERT_NE(lobby, nullptr);
    const int slot = slotOf(lobby, "themepark");
    ASSERT_GE(slot, 0);
    ASSERT_TRUE(visible(lobby->getDownloadSpinner(slot)));

    bannerOnDevice("themepark");
    advance();
    // Empties the cache of unused pictures, so the new banner has to be decoded after the event
    // and cannot be found ready.
    dropPicturesNoNodeHolds();
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    // The counter keeps running for the whole process, so the later check compares it with this
    // value and not with zero.
    const uint64_t decodes = textures->decodesInPlace();
    qx::NotificationCenter::getInstance()->postNotification("BANNER_DOWNLOAD_FINISHED_EVENT",
                                                            qx::String::create("themepark"));
    EXPECT_FALSE(logged("loaded banner image for themepark")) << "the frame after its picture is decoded";
    textures->waitForAsyncLoads();  // as the host does between frames
    advance();
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
    EXPECT_TRUE(logged("loaded banner image for themepark"));
    EXPECT_FALSE(visible(lobby->getDownloadSpinner(slot)));
    EXPECT_TRUE(visible(lobby->getLockMark(slot))) << "themepark opens at level 13";

    // An unknown tag must end in a log line, with no banner touched.
    qx::NotificationCenter::getInstance()->postNotification("BANNER_DOWNLOAD_FINISHED_EVENT",
                                                            qx::String::create("no_such_machine"));
    EXPECT_TRUE(logged("the theme: no_such_machine is not found!"));
}

TEST_F(BannerStatesTest, TodaysLeprechaunAndHotMachineAreDecoratedOncePerBand) {
    addPicture(Tools::imageNameForName("Others/LeprechaunSurprise/tiny-lep"), 40, 40);
    addPicture(Tools::imageNameForName("Others/hot_machine_theme_hot_lobby"), 50, 30);
    addPicture(Tools::imageNameForName("Others/hot_machine_theme_hot_lobby2"), 40, 20);
    for (const char* tag : {"casino", "egytian", "Africa"}) bannerOnDevice(tag);
    // The lobby is opened without a band, so that the two event tags can be set before
    // initScrollerMain builds the banners that read them.
    StageSelectLayer* lobby = openLobby(startDictionary(false, false, 0));
    ASSERT_NE(lobby, nullptr);
    RotatingEventsService* events = RotatingEventsService::sharedRotatingEventsService();
    events->setLeprechaunThemeTag("casino");
    events->setHotMachineThemeTag("egytian");
    lobby->initScrollerMain({"Africa", "casino", "egytian"});
    events->clearEvents();
    qx::MenuItemSprite* casino = lobby->getStageBanner(slotOf(lobby, "casino"));
    qx::MenuItemSprite* egytian = lobby->getStageBanner(slotOf(lobby, "egytian"));
    qx::MenuItemSprite* africa = lobby->getStageBanner(slotOf(lobby, "Africa"));
    ASSERT_TRUE(casino && egytian && africa);
    EXPECT_EQ(casino->getZOrder(), 100) << "the leprechaun's banner is raised above its neighbours";
    EXPECT_NE(egytian->getZOrder(), 100);

    // All children are counted, whatever their tag, so any decoration added twice shows up.
    // "Africa" has no event and serves as the control.
    const size_t casinoChildren = casino->getChildrenCount();
    const size_t egytianChildren = egytian->getChildrenCount();
    const size_t africaChildren = africa->getChildrenCount();
    // The tags are given again after clearEvents; without them the second pass would have nothing
    // to decorate and equal counts would prove nothing.
    events->setLeprechaunThemeTag("casino");
    events->setHotMachineThemeTag("egytian");
    lobby->addSpecialDetailsToThemeOnLoad();
    events->clearEvents();
    EXPECT_EQ(casino->getChildrenCount(), casinoChildren);
    EXPECT_EQ(egytian->getChildrenCount(), egytianChildren);
    EXPECT_EQ(africa->getChildrenCount(), africaChildren);
}
