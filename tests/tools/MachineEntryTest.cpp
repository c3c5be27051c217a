// A tap on a machine: enterable machines open, unlocked ones without their package download or say why,
// locked ones get their locked answer and ask for the locked-machine offer with the machine opened last.
// The lobby tabs' lists keep each machine once.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/Director.h"
#include "data/GameConstants.h"
#include "net/ContentManager.h"
#include "net/ThemeDownloadManager.h"
#include "tools/MachineEntryFixture.h"
#include "vip/VIPLockedMessageLayer.h"

namespace {

// The lobby, the alerts and the popup lookup come from the fixture; this class adds just the way
// to the download manager, so a test can read or set download progress without a tap.
class MachineEntryTest : public tooltest::MachineEntryFixture {
protected:
    // Asked for at each call, so no test holds on to a manager across other steps.
    static ThemeDownloadManager* downloads() {
        return ContentManager::sharedContentManager()->getThemeDownloadManager();
    }
};

using tooltest::Alert;
// Message first, then title. The Java call passes them the other way round and the fixture swaps
// them when it records.
const Alert kDownloading = {"Downloading, please wait", "Download in progress"};
const Alert kOffline = {"Please reconnect to the internet and try again", "Not Connected"};

// Four taps on one machine, each building on the state the last one left: no banner, offline,
// online, already downloading. Moving a step changes what the later ones prove.
TEST_F(MachineEntryTest, AnUnlockedMachineWithoutItsPackageDownloadsOnceOrSaysWhyNot) {
    StageSelectLayer* lobby = openBand({"casino", "egytian"});
    ASSERT_NE(lobby, nullptr);
    // Both conditions have to hold, or the taps would be answered by the locked popup or by
    // entering the machine and never reach the download.
    ASSERT_TRUE(AppSettings::getIsStageUnlocked("egytian"));
    ASSERT_FALSE(Tools::isThemeDownloaded("egytian"));

    // Its lobby banner is still missing: nothing happens.
    Tools::openStage("egytian", lobby);
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(downloads()->isCurrentlyDownloadingPackage("egytian"));
    EXPECT_FALSE(logged("started_download_machine"));

    bannerOnDevice("egytian");
    online = false;
    Tools::openStage("egytian", lobby);
    // Comparing the whole list also proves that the tap raised one alert and no more.
    ASSERT_EQ(alerts, std::vector<Alert>{kOffline});
    EXPECT_TRUE(logged("user received error: no internet connection to download egytian"));
    EXPECT_EQ(downloads()->getPercentForPackage("egytian"), 0);

    online = true;
    // Alerts pile up over the test; without this the offline alert would fail the empty check
    // after the next tap.
    alerts.clear();
    Tools::openStage("egytian", lobby);
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(downloads()->isCurrentlyDownloadingPackage("egytian"));
    EXPECT_EQ(logCount("started_download_machine"), 1u);

    Tools::openStage("egytian", lobby);
    EXPECT_EQ(alerts, std::vector<Alert>{kDownloading});
    EXPECT_TRUE(logged("user received error: already downloading theme egytian"));
    EXPECT_EQ(logCount("started_download_machine"), 1u) << "one download for two taps";
    EXPECT_FALSE(logged("entering egytian"));
}

TEST_F(MachineEntryTest, APackageOnTheDeviceThatIsDownloadingAgainCannotBeEntered) {
    StageSelectLayer* lobby = openBand({"casino", "egytian"});
    ASSERT_NE(lobby, nullptr);
    bannerOnDevice("egytian");
    packageOnDevice("egytian");
    ASSERT_TRUE(Tools::canEnterTheme("egytian"));
    // The progress is set by hand and no download runs. The package is still on the device, so the
    // 40 percent alone turns the answer from true to false.
    downloads()->updateProgressBar("egytian", 40);
    EXPECT_FALSE(Tools::canEnterTheme("egytian"));
    Tools::openStage("egytian", lobby);
    EXPECT_EQ(alerts, std::vector<Alert>{kDownloading});
    EXPECT_FALSE(logged("entering egytian"));
}

TEST_F(MachineEntryTest, GrantsThatMakeAMachineEnterable) {
    ASSERT_FALSE(AppSettings::getIsStageUnlocked("irish"));
    EXPECT_FALSE(Tools::canEnterTheme("irish"));
    // Server-granted free spins open a locked machine, once its package is there.
    qx::KeyValueStore::getInstance()->setStringForKey(
        "admin_free_spins", R"({"message":"Enjoy","themetags":"irish","free_spins":"5","bet":"100","is_vip":"0"})");
    // The package may or may not be there at this point, so the answer is compared with the
    // download state; the next step puts the package in place and expects true.
    EXPECT_EQ(Tools::canEnterTheme("irish"), Tools::isThemeDownloaded("irish"));
    packageOnDevice("irish");
    EXPECT_TRUE(Tools::canEnterTheme("irish"));

    // The VIP lounge whenever it is unlocked and its package is there.
    packageOnDevice("vip_lounge");
    ASSERT_TRUE(Tools::isThemeDownloaded("vip_lounge"));
    // The package stays on the device for both checks, so the unlock flag is the one thing that
    // differs between them.
    AppSettings::setIsVIPUnlocked(false);
    EXPECT_FALSE(Tools::canEnterTheme("vip_lounge"));
    AppSettings::setIsVIPUnlocked(true);
    EXPECT_TRUE(Tools::canEnterTheme("vip_lounge"));
}

TEST_F(MachineEntryTest, LockedMachinesGetTheirAnswerAndTheOfferCarriesTheMachineOpenedLast) {
    StageSelectLayer* lobby = openBand({"casino", "irish"});
    ASSERT_NE(lobby, nullptr);
    giveEveryBanner();
    ASSERT_FALSE(Tools::canEnterTheme("irish"));

    // A third machine, neither the tapped one nor the fixture's casino, so the log line shows
    // which tag the offer took.
    g_sCurrentTheme = "dragon";
    Tools::openStage("irish", lobby);
    EXPECT_TRUE(logged("user received theme locked alert for irish"));
    advance();
    ASSERT_EQ(popupsOn(lobby).size(), 1u);
    EXPECT_EQ(popupsOn(lobby)[0]->getTag(), kUnlockPopupTag);
    EXPECT_EQ(popupsOn(lobby)[0]->getThemeTag(), "irish");
    EXPECT_TRUE(logged("pressed_on_locked_machine theme=dragon")) << "not the tapped machine";
    EXPECT_FALSE(logged("entering irish"));
    // A locked tap is no entry, so the history stays empty.
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getStringForKey("StagesEntryHistory", ""), "");

    // Taken down by the server: the maintenance alert only.
    AppSettings::setServerLockedMachines({ServerMachineData("irish", "UNKNOWN_DATE")});
    Tools::openStage("irish", lobby);
    advance();
    // This is still the popup of the first tap; the maintenance answer added none. The alert count
    // of 1 likewise shows that the first tap raised no alert.
    EXPECT_EQ(popupsOn(lobby).size(), 1u);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Down For Maintenance\u2026");

    // The VIP lounge itself, below its level: its own message on the screen that holds it.
    AppSettings::setIsVIPUnlocked(false);
    // Back to casino, so that the last log check cannot be met by the dragon line of the first
    // tap.
    g_sCurrentTheme = "casino";
    Tools::openStage("vip_lounge", lobby);
    advance();  // the message opens the frame after its pictures are decoded
    qx::Node* message = lobby->getChildByTag(kVipLockedMessageTag);
    // The type is checked here, which also covers a missing child, because the static_cast below
    // relies on it.
    ASSERT_NE(dynamic_cast<VIPLockedMessageLayer*>(message), nullptr);
    EXPECT_EQ(message->getZOrder(), 17);
    EXPECT_EQ(static_cast<VIPLockedMessageLayer*>(message)->getLevel(),
              GameConstants::sharedGameConstants()->returnLevelNumForStageUnlockByTag("vip_lounge"));
    EXPECT_TRUE(logged("QXANALYTIC_VIP_ACCESS_DENIED"));
    EXPECT_TRUE(logged("\"level\":10"));
    EXPECT_TRUE(logged("pressed_on_locked_machine theme=casino"));
}

TEST_F(MachineEntryTest, ALockedLoungeMachineGetsTheUnlockPopupInPlace) {
    StageSelectLayer* lobby = openBand({"casino"});
    ASSERT_NE(lobby, nullptr);
    // The machine belongs to the lounge but is not the lounge itself, so it gets the unlock popup
    // and not the VIP message layer.
    ASSERT_TRUE(AppSettings::isVipLoungeTheme("kitties"));
    ASSERT_FALSE(Tools::canEnterTheme("kitties"));
    Tools::openStage("kitties", lobby);
    EXPECT_TRUE(logged("user received VIP locked alert for kitties"));
    advance();
    ASSERT_EQ(popupsOn(lobby).size(), 1u);
    EXPECT_FLOAT_EQ(popupsOn(lobby)[0]->getPositionX(), 0.f);
}

TEST_F(MachineEntryTest, TabListsKeepEachMachineOnceInOrder) {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    // The first occurrence decides the place: casino at index 0 stays and the one at index 2 is
    // dropped. Tab 0 writes the popular list and tab 2 the recent one.
    Tools::AddStagesFromTabToDefaults(0, {"casino", "dragon", "casino"});
    EXPECT_EQ(store->getStringForKey("StagesOnPopularTab"), R"(["casino","dragon"])");
    Tools::AddStagesFromTabToDefaults(2, {"irish", "casino", "irish", "casino"});
    EXPECT_EQ(store->getStringForKey("StagesOnRecentTab"), R"(["irish","casino"])");
    // The store has nothing pending after the two calls, although the test itself asks for no
    // flush.
    EXPECT_EQ(store->getPendingCount(), 0u);
}

TEST_F(MachineEntryTest, NoSpecialAreaOpensForAnyTag) {
    runScene();
    for (const char* tag : {"casino", "christmas", ""}) Tools::openSpecialArea(tag);
    // No frame is advanced before this check, so a switch asked for by one of the three calls
    // would still show as pending.
    EXPECT_FALSE(qx::Director::getInstance()->isSceneSwitchPending());
}

}  // namespace
