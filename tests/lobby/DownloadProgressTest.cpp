// The progress box on the banners of a downloading machine, driven by the theme downloader's reports, and
// the theme downloader itself (configuration, one package at a time).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "data/Dictionary.h"
#include "data/String.h"
#include "data/Values.h"
#include "lobby/BannerBandFixture.h"
#include "net/ContentManager.h"
#include "net/ThemeDownloadManager.h"
#include "nodes/ProgressTimer.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "support/PackageWithoutPictures.h"

using lobbytest::BannerBandFixture;

// Feeds percentages to the shared ThemeDownloadManager and checks the box, bar and text that the
// lobby shows on the banners of the machine named. A report goes into updateProgressBar, comes out
// as a notification in a later frame, and the lobby then updates each banner with that tag. The
// manager keeps its percentages between lobbies: a rebuilt band relies on that, and it is also why
// TearDown sets them back to zero. Some cases skip the notification and call the lobby or the
// manager's queue directly.
class DownloadProgressTest : public BannerBandFixture {
protected:
    void SetUp() override {
        BannerBandFixture::SetUp();
        themes = ContentManager::sharedContentManager()->getThemeDownloadManager();
        // Two texts told apart by their size: an update of an older package, and a first download.
        addPicture(Tools::imageNameForName("Others/SelectThemeScreen/text1"), 101, 11);
        // The widths 101 and 202 are what a case reads to learn which of the two texts a banner
        // got.
        addPicture(Tools::imageNameForName("Others/SelectThemeScreen/text2"), 202, 22);
        // With their pictures present these banners are not pending, so the progress box is the
        // only download sign in play.
        for (const char* tag : {"casino", "egytian", "irish"}) bannerOnDevice(tag);
    }
    void TearDown() override {
        // The downloader lives for the process: no percentage may leak into the next case.
        for (const char* tag : {"casino", "egytian", "irish", "queue_first", "queue_second"})
            themes->setProgressBarToZero(tag);
        // The two tags of the lounge case, which come from AppSettings and not from a fixed name.
        // A case that reports for a new tag has to add it to this clean-up.
        themes->setProgressBarToZero(AppSettings::getStageTag(0, 0));
        themes->setProgressBarToZero(AppSettings::getStageTag(0));
        BannerBandFixture::TearDown();
    }

    // A report from the downloader, announced on the game thread in a later frame.
    void report(const std::string& tag, int percent) {
        // 100 or more is announced by the finished event alone, so waiting for the progress event
        // would run out of time.
        const char* event = percent >= 100 ? "THEME_DOWNLOAD_FINISHED_EVENT" : "THEME_DOWNLOAD_PROGRESS_CHANGED";
        // Counted first, so that an earlier post of the same event does not end the wait.
        const size_t before = postCount(event);
        themes->updateProgressBar(tag, percent);
        ASSERT_TRUE(runUntil([&] { return postCount(event) > before; })) << event;
    }

    // The bar is left out on purpose of the three parts checked, since a locked machine shows the
    // box without a moving bar. Only the box is tested for null: the back and the text are taken
    // to exist wherever it does.
    static bool boxShown(StageSelectLayer* lobby, int slot) {
        return lobby->getProgressBox(slot) && lobby->getProgressBox(slot)->isVisible() &&
               lobby->getProgressBarBack(slot)->isVisible() && lobby->getProgressText(slot)->isVisible();
    }

    // Borrowed from ContentManager; it outlives the case and is not released here.
    ThemeDownloadManager* themes = nullptr;
};

TEST_F(DownloadProgressTest, EveryBannerOfTheMachineFollowsTheReportsUntilTheFinish) {
    StageSelectLayer* lobby = openBand({"casino", "egytian", "casino", "irish"});
    ASSERT_NE(lobby, nullptr);
    std::vector<int> casinoSlots;
    // slotOf gives one slot, but "casino" is in this band twice, so the slots are collected by the
    // stage index each banner carries as its tag. Empty slots are passed over.
    for (int slot = 0; slot < StageSelectLayer::kMarkPassSlots; ++slot) {
        if (lobby->getStageBanner(slot) &&
            lobby->getStageBanner(slot)->getTag() == AppSettings::getStageIndex("casino"))
            casinoSlots.push_back(slot);
    }
    // Keeps the loops below from passing on an empty list, and shows that both banners were found.
    ASSERT_EQ(casinoSlots.size(), 2u);
    const int egytian = slotOf(lobby, "egytian");
    for (int slot : casinoSlots) EXPECT_FALSE(boxShown(lobby, slot)) << "nothing is downloading yet";

    report("casino", 40);
    for (int slot : casinoSlots) {
        EXPECT_TRUE(boxShown(lobby, slot)) << slot;
        EXPECT_TRUE(lobby->getProgressTimer(slot)->isVisible());
        EXPECT_FLOAT_EQ(lobby->getProgressTimer(slot)->getPercentage(), 40.f);
    }
    EXPECT_FALSE(boxShown(lobby, egytian)) << "another machine's banner";

    // Takes the other path: the finished event, which has to clear the box and the bar on both
    // banners.
    report("casino", 100);
    for (int slot : casinoSlots) {
        EXPECT_FALSE(boxShown(lobby, slot)) << slot;
        EXPECT_FALSE(lobby->getProgressTimer(slot)->isVisible());
    }
}

// The marker a finished download puts on its banner is decoded on the workers while the download runs, so the
// download's end decodes none in its frame.
TEST_F(DownloadProgressTest, TheFinishedDownloadsMarkerIsDecodedWhileItRuns) {
    AppSettings::setIsStagePermanentlyUnlocked("casino", true);
    StageSelectLayer* lobby = openBand({"casino", "egytian"});
    ASSERT_NE(lobby, nullptr);
    qx::Node* banner = lobby->getStageBanner(slotOf(lobby, "casino"));
    ASSERT_NE(banner, nullptr);
    // The marker is known only by its z-order of 5, so another child placed at 5 would be counted
    // too; the zero below shows there is none at the start.
    auto markers = [banner] {
        int count = 0;
        for (qx::Node* child : banner->getChildren()) count += child->getZOrder() == 5;  // the marker's place
        return count;
    };
    ASSERT_EQ(markers(), 0);
    report("casino", 40);
    qx::TextureCache* textures = qx::TextureCache::getInstance();
    // Done after the first report, so the marker's picture cannot simply be left over in the cache
    // from earlier use. It has to be held for the running download or come from the workers.
    dropPicturesNoNodeHolds();
    const uint64_t decodes = textures->decodesInPlace();
    // The whole finish runs between the two readings of the counter, so a single decode in the
    // frame would show.
    report("casino", 100);
    EXPECT_EQ(markers(), 1) << "the marker is on";
    EXPECT_EQ(textures->decodesInPlace(), decodes) << "the last: " << textures->lastDecodedInPlace();
}

TEST_F(DownloadProgressTest, ALockedMachineShowsTheBoxButKeepsItsBar) {
    StageSelectLayer* lobby = openBand({"casino", "irish"});
    ASSERT_NE(lobby, nullptr);
    const int irish = slotOf(lobby, "irish");
    report("irish", 40);
    EXPECT_TRUE(boxShown(lobby, irish));
    // The report said 40, yet the bar of the locked "irish" stays at 0; only its box tells of the
    // download.
    EXPECT_FLOAT_EQ(lobby->getProgressTimer(irish)->getPercentage(), 0.f);
}

TEST_F(DownloadProgressTest, PercentZeroForAMachineNotDownloadingHidesTheBox) {
    StageSelectLayer* lobby = openBand({"casino", "egytian"});
    ASSERT_NE(lobby, nullptr);
    const int casino = slotOf(lobby, "casino");
    report("casino", 30);
    ASSERT_TRUE(boxShown(lobby, casino));

    // The download stopped (offline): the stage opener resets the package and tells the lobby.
    themes->setProgressBarToZero("casino");
    // Carries the two entries the lobby reads, the machine's tag and the percent. Zero has to mean
    // "no download" and hide the box, not draw an empty bar.
    qx::Dictionary* progress = qx::Dictionary::create();
    progress->setObject(qx::String::create("casino"), "themeTag");
    progress->setObject(qx::Integer::create(0), "percent");
    lobby->downloadProgressChanged(progress);
    EXPECT_FALSE(boxShown(lobby, casino));
}

TEST_F(DownloadProgressTest, ARebuiltBandShowsTheRunningDownloadAtOnce) {
    StageSelectLayer* lobby = openBand({"casino", "egytian"});
    ASSERT_NE(lobby, nullptr);
    report("egytian", 55);
    // No report follows the rebuild, so the 55 on the new banner can only come from what the
    // downloader still holds. The order is swapped, which is why the slot is looked up afterwards.
    lobby->initScrollerMain({"egytian", "casino"});
    const int egytian = slotOf(lobby, "egytian");
    EXPECT_TRUE(boxShown(lobby, egytian));
    EXPECT_FLOAT_EQ(lobby->getProgressTimer(egytian)->getPercentage(), 55.f);
}

TEST_F(DownloadProgressTest, TheTextTellsAnUpdateFromAFirstDownload) {
    // The texts are told apart by the sizes the set-up registers, so the package's own pictures do not count.
    qxtest::usePackageWithoutPictures(writablePath());
    const std::string casinoFolder = writablePath() + "themeAssets" + Tools::getDeviceSuffix() + "/casino/";
    // writeFile takes a path below the writable folder, so that prefix is cut off. One file is
    // enough to give "casino" a package folder, while "egytian" has none.
    writeFile(casinoFolder.substr(writablePath().size()) + "old.txt", "an older package");
    StageSelectLayer* lobby = openBand({"casino", "egytian"});
    ASSERT_NE(lobby, nullptr);
    // Nothing is downloading: the text is chosen when the band is built, and the box merely keeps
    // it hidden.
    EXPECT_FLOAT_EQ(lobby->getProgressText(slotOf(lobby, "casino"))->getContentSize().width, 101.f);
    EXPECT_FLOAT_EQ(lobby->getProgressText(slotOf(lobby, "egytian"))->getContentSize().width, 202.f);
}

TEST_F(DownloadProgressTest, TheThemeDownloaderTakesOnePackageAtATime) {
    ASSERT_NE(themes, nullptr);
    EXPECT_EQ(themes, ThemeDownloadManager::sharedDownloadManager());
    EXPECT_EQ(themes->getPackageKind(), "theme");
    EXPECT_EQ(themes->getProgressChangedEvent(), "THEME_DOWNLOAD_PROGRESS_CHANGED");
    EXPECT_EQ(themes->getFinishedEvent(), "THEME_DOWNLOAD_FINISHED_EVENT");

    themes->downloadSinglePackage("queue_first");
    themes->downloadSinglePackage("queue_second");
    // Asked for twice while waiting, it must still stand in the queue once, as the list below
    // shows.
    themes->downloadSinglePackage("queue_second");
    EXPECT_EQ(themes->getPercentForPackage("queue_first"), 1) << "a requested download reports 1";
    EXPECT_TRUE(themes->isCurrentlyDownloadingPackage("queue_first"));
    // So a percent of 1 does not tell a running package from a waiting one; getCurrentDownload and
    // the queue do.
    EXPECT_TRUE(themes->isCurrentlyDownloadingPackage("queue_second")) << "a waiting package reports 1 too";
    EXPECT_EQ(themes->getQueuedDownloads(), std::vector<std::string>{"queue_second"});

    // The finish is what starts the next package: "queue_second" leaves the queue and becomes the
    // current one without a new request.
    report("queue_first", 100);
    EXPECT_EQ(themes->getCurrentDownload(), "queue_second");
    EXPECT_EQ(themes->getPercentForPackage("queue_second"), 1);
    report("queue_second", 100);
    EXPECT_TRUE(themes->getCurrentDownload().empty());
    EXPECT_TRUE(themes->getQueuedDownloads().empty());
}

TEST_F(DownloadProgressTest, AVipLoungeMachineFollowsItsOwnTagOnly) {
    // Both tags have number 0, one in the lounge and one in the main list, so matching by number
    // alone would confuse them.
    const std::string vip = AppSettings::getStageTag(0, 0);
    const std::string sameNumber = AppSettings::getStageTag(0);
    ASSERT_TRUE(AppSettings::isVipLoungeTheme(vip));
    ASSERT_NE(sameNumber, vip);
    // The lounge's package with the machine's lobby banner, a real picture.
    packageOnDevice("vip_lounge");
    const std::string picture = Tools::imageNameByStageWithStage("ThemeBackLobby_" + vip, "vip_lounge");
    // Any real PNG will do as the banner. copy_file without options fails if the target exists, so
    // the package folder must not hold this picture yet.
    std::filesystem::copy_file(qxtest::packageDir() + "/Fonts/Big/LobbyFontBig_0.png", picture);
    StageSelectLayer* lobby = openBand({"casino", vip});
    ASSERT_NE(lobby, nullptr);
    // Stops the case before front() is called on an empty list.
    ASSERT_EQ(lobby->getVipBannerSlots().size(), 1u);
    const int slot = lobby->getVipBannerSlots().front();
    ASSERT_NE(lobby->getProgressBox(slot), nullptr);

    // Sent first, while the lounge banner is still bare, so a box showing here could only come
    // from the wrong machine's report.
    report(sameNumber, 30);
    EXPECT_FALSE(boxShown(lobby, slot)) << "a main-list machine with the same number is another machine";
    report(vip, 30);
    EXPECT_TRUE(boxShown(lobby, slot));
}
