// Progress reports of the package downloaders (from any thread, announced on the game thread) and the
// banner rule.

#include <gtest/gtest.h>

#include <thread>

#include "net/BannerDownloadManager.h"
#include "net/ContentManager.h"
#include "net/NetFixture.h"
#include "net/ThemeDownloadManager.h"
#include "tools/Tools.h"

// Drives the theme and banner managers obtained from ContentManager. One test reports percentages
// from a worker thread and counts the posts before and after frames run; the other asks the banner
// rule before and after a file exists on disk. The fixture adds nothing to nettest::NetTest but a
// suite name.
class DownloadManagerTest : public nettest::NetTest {};

TEST_F(DownloadManagerTest, ProgressFromAWorkerIsAnnouncedOnTheGameThreadOncePerChange) {
    TaskManager::getTaskManager();
    ThemeDownloadManager* themes = ContentManager::sharedContentManager()->getThemeDownloadManager();
    std::thread worker([themes] {
        for (int percent : {5, 5, 40, 0, 100}) themes->updateProgressBar("progress_test_machine", percent);
    });
    // Joining first means all five reports are made while no frame has run yet, so the count of 0
    // below does not depend on thread timing.
    worker.join();
    EXPECT_EQ(postCount("THEME_DOWNLOAD_PROGRESS_CHANGED"), 0u) << "never on the reporting thread";
    runFrames(5);
    EXPECT_EQ(postCount("THEME_DOWNLOAD_PROGRESS_CHANGED"), 2u) << "5 and 40; the repeated 5 and the 0 say nothing";
    EXPECT_EQ(postCount("THEME_DOWNLOAD_FINISHED_EVENT"), 1u);
    EXPECT_EQ(themes->getPercentForPackage("progress_test_machine"), 0) << "finished packages are idle again";
    EXPECT_EQ(themes->getLastPercent(), 100);
}

TEST_F(DownloadManagerTest, BannerIsWantedOnlyWhenMissingAndNotExempt) {
    BannerDownloadManager* banners = ContentManager::sharedContentManager()->getBannerDownloadManager();
    for (const char* exempt : {"adventure_world", "vip_lounge", "retro", "kitties"}) {
        EXPECT_FALSE(banners->shouldDownloadBanner(exempt)) << exempt;
    }
    EXPECT_TRUE(banners->shouldDownloadBanner("casino"));
    std::string banner = Tools::getAssetsPathByBanner("casino");
    // writeFile takes a path relative to writablePath(), so the prefix must be there before it is
    // cut off.
    ASSERT_EQ(banner.compare(0, writablePath().size(), writablePath()), 0) << banner;
    writeFile(banner.substr(writablePath().size()), "png");
    EXPECT_FALSE(banners->shouldDownloadBanner("casino")) << "already on the device";
}
