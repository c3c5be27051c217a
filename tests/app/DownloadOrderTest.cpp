// The order of the application's downloads: the popular machines' banners first, every other missing banner
// once in lobby order, and the feature packages ("inbox" first) only once every banner is present.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "data/GameConstants.h"
#include "net/BannerDownloadManager.h"
#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"
#include "net/TaskManager.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

// The tag is read straight after this text, so it has to match the downloader's log line to the
// last space. With any other text requested() would return an empty list, and the checks that
// nothing was requested would pass without testing anything.
constexpr const char* kBannerRequest = "BannerDownloadManager::downloadSingleBanner - ";
constexpr const char* kPackageRequest = "DownloadManager::downloadSinglePackage - ";

class DownloadOrderTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        qx::JniHelper::registerStandIn("com/kestrova/quorvex/utils/Tools", "isConnectedToInternet", "()Z",
                                       [this](const std::vector<qx::JniValue>&) { return qx::JniValue(connected); });
        app = GameTest::app();
        banners = ContentManager::sharedContentManager()->getBannerDownloadManager();
        features = ContentManager::sharedContentManager()->getFeatureDownloadManager();
    }

    void TearDown() override {
        // These tests start downloads without waiting for them, so the task manager is purged
        // while the base fixture is still up.
        TaskManager::purgeTaskManager();
        GameTest::TearDown();
    }

    // Three bytes of text are enough: the tests only need shouldDownloadBanner() to turn false,
    // which the first test asserts before relying on it.
    void giveBanner(const std::string& tag) { writeFile(relative(Tools::getAssetsPathByBanner(tag)), "png"); }

    // Cuts by length alone, so the path must begin with the writable folder; a shorter one makes
    // substr throw.
    std::string relative(const std::string& path) const { return path.substr(writablePath().size()); }

    // The tags requested since the last call, in order, from the downloaders' request lines.
    std::vector<std::string> requested(const char* prefix) {
        std::vector<std::string> tags;
        const std::vector<std::string>& lines = logLines();
        // Reading leaves _seen where it is, so two calls in a row return the same tags; only
        // forgetRequests() moves the mark.
        for (size_t i = _seen; i < lines.size(); ++i) {
            const size_t at = lines[i].find(prefix);
            if (at == std::string::npos) continue;
            // A rest of "super_cards waits for inbox" has its first match at 11 and yields
            // "super_cards". When neither separator occurs both finds give npos, and substr takes
            // the whole rest.
            const std::string rest = lines[i].substr(at + std::string(prefix).size());
            // Packages after the first wait in the downloader's queue: "<tag> waits for <current>".
            tags.push_back(rest.substr(0, std::min(rest.find(':'), rest.find(" waits for "))));
        }
        return tags;
    }
    void forgetRequests() { _seen = logLines().size(); }

    GameApplication* app = nullptr;
    BannerDownloadManager* banners = nullptr;
    FeatureDownloadManager* features = nullptr;
    bool connected = true;

private:
    size_t _seen = 0;
};

TEST_F(DownloadOrderTest, PopularBannersFirstThenTheLobbyOnce) {
    const std::vector<std::string> lobby = GameConstants::getStageTags();
    std::vector<std::string> needing;
    for (const std::string& tag : lobby) {
        if (banners->shouldDownloadBanner(tag)) needing.push_back(tag);
    }
    // Four are needed so that needing[1] and the last one differ and at least two others remain
    // whose lobby order can be checked.
    ASSERT_GE(needing.size(), 4u);
    // Popular: one late in the lobby that needs its banner, one that already has it.
    const std::string late = needing.back();
    const std::string present = needing[1];
    giveBanner(present);
    ASSERT_FALSE(banners->shouldDownloadBanner(present));
    qx::KeyValueStore::getInstance()->setStringForKey("popular_stages_array", nlohmann::json({present, late}).dump());
    ASSERT_EQ(GameConstants::sharedGameConstants()->getPopularStageTags(), (std::vector<std::string>{present, late}));

    // With needing {a, b, c, d}, b is present and d is late, so the requests must be {d, a, c}: d
    // moves to the front and is not asked for again in its lobby place.
    std::vector<std::string> expected = {late};
    for (const std::string& tag : needing) {
        if (tag != late && tag != present) expected.push_back(tag);
    }
    EXPECT_FALSE(app->haveAllBannersBeenDownloaded());
    forgetRequests();
    app->downloadAllBanners();
    EXPECT_EQ(requested(kBannerRequest), expected);
    const std::vector<std::string> order = app->bannerDownloadOrder();
    EXPECT_EQ(order.at(0), present) << "the popular list is kept whole at the head of the pass";
    EXPECT_EQ(order.at(1), late);

    // Machines the banner manager excludes never hold the banners back.
    for (const std::string& tag : needing) giveBanner(tag);
    EXPECT_TRUE(std::find(lobby.begin(), lobby.end(), "vip_lounge") == lobby.end() ||
                !banners->shouldDownloadBanner("vip_lounge"));
    EXPECT_TRUE(app->haveAllBannersBeenDownloaded());
    forgetRequests();
    app->downloadAllBanners();
    EXPECT_TRUE(requested(kBannerRequest).empty());
}

TEST_F(DownloadOrderTest, OfflinePassesRequestNothing) {
    connected = false;
    forgetRequests();
    app->downloadAllBanners();
    app->tryToDownloadFeatures();
    app->tryDownloadHighPriorityFeatures();
    EXPECT_TRUE(requested(kBannerRequest).empty());
    EXPECT_TRUE(requested(kPackageRequest).empty());
    // The three log lines prove that each pass ran and stopped at the connection check; empty
    // request lists alone would also fit a pass that never started.
    EXPECT_TRUE(logged(" failed to download banners - not connected to the internet"));
    EXPECT_TRUE(logged(" failed to download features - not connected to the internet"));
    EXPECT_TRUE(logged(" failed to download high priority features - not connected to the internet"));
}

TEST_F(DownloadOrderTest, FeaturesWaitForEveryBannerThenInboxFirst) {
    // Built from what is really missing, in the order the pass must follow; the assertions after
    // it make sure that the inbox is among the missing ones.
    std::vector<std::string> expected;
    if (features->shouldDownloadPackage("inbox")) expected.push_back("inbox");
    for (const std::string& tag : GameApplication::featurePackageTags()) {
        if (features->shouldDownloadPackage(tag)) expected.push_back(tag);
    }
    ASSERT_GE(expected.size(), 2u);
    EXPECT_EQ(expected[0], "inbox");
    EXPECT_EQ(expected[1], "super_cards");
    ASSERT_EQ(GameApplication::featurePackageTags().size(), 22u);
    EXPECT_EQ(GameApplication::featurePackageTags().front(), "super_cards");
    EXPECT_EQ(GameApplication::featurePackageTags().back(), "easter_2018");

    // The 10-second check does nothing while a banner is missing.
    const qx::SEL_SCHEDULE check = schedule_selector(GameApplication::scheduleDownloadFeatures);
    app->scheduleForever(check, 10.f);
    forgetRequests();
    // Covers the checks at 10 and 20 seconds. The next one falls at 30, inside the 10 seconds
    // advanced once the banners are there.
    advanceSeconds(25.0);
    EXPECT_TRUE(requested(kPackageRequest).empty());
    EXPECT_TRUE(app->isTimerScheduled(check));

    for (const std::string& tag : GameConstants::getStageTags()) {
        if (banners->shouldDownloadBanner(tag)) giveBanner(tag);
    }
    advanceSeconds(10.0);
    EXPECT_EQ(requested(kPackageRequest), expected);
    EXPECT_FALSE(app->isTimerScheduled(check)) << "one pass, then the check stops itself";
}

}  // namespace
