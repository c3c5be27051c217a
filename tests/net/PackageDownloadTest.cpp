// Package downloads against the local game server: the link request, the archive streamed into place,
// the progress, the unpack through the host's stand-in of the Java half, and what a failure leaves behind
// (a cut transfer, a bad archive, a refused entry, a reply without a link).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MachinePackages.h"
#include "UnzipStandIn.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/Values.h"
#include "features/JackpotWinLayer.h"
#include "features/LotteryDudeManager.h"
#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"
#include "net/NetFixture.h"
#include "net/PackageDownloadTask.h"
#include "net/ThemeDownloadManager.h"
#include "platform/AudioEngine.h"
#include "platform/jni/JniHelper.h"
#include "support/EngineTest.h"
#include "support/ZipBuilder.h"
#include "tools/Tools.h"

namespace {

namespace fs = std::filesystem;
using qxtest::LocalGameServer;
using qxtest::ZipEntry;

constexpr const char* kTools = "com/kestrova/quorvex/utils/Tools";
constexpr const char* kFailed = "THEME_DOWNLOAD_PROGRESS_FAILED";
constexpr const char* kFinished = "THEME_DOWNLOAD_FINISHED_EVENT";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes that do not compress, so the archive is big enough for several progress reports.
std::string noise(size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 2463534242u;
    for (char& c : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        c = static_cast<char>(state & 0xff);
    }
    return bytes;
}

class PackageDownloadTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        ASSERT_TRUE(startServer());
        using Args = std::vector<qx::JniValue>;
        qx::JniHelper::registerStandIn(kTools, "getFreeSpace", "()J",
                                       [this](const Args&) { return qx::JniValue(freeSpace); });
        qx::JniHelper::registerStandIn(kTools, "displayMessage", "(Ljava/lang/String;Ljava/lang/String;)V",
                                       [this](const Args& a) {
                                           messages.push_back(a.size() > 1 ? a[1].asString() : "");
                                           return qx::JniValue();
                                       });
        qx::JniHelper::registerStandIn(kTools, "deleteRecursive", "(Ljava/lang/String;)V", [](const Args& a) {
            std::error_code error;
            if (!a.empty()) fs::remove_all(a[0].asString(), error);
            return qx::JniValue();
        });
        host::registerUnzipStandIn();
        themes = ContentManager::sharedContentManager()->getThemeDownloadManager();
        features = ContentManager::sharedContentManager()->getFeatureDownloadManager();
        qx::NotificationCenter::getInstance()->addObserver(
            &_observer, "THEME_DOWNLOAD_PROGRESS_CHANGED", [this](qx::Ref* object) {
                auto* info = dynamic_cast<qx::Dictionary*>(object);
                auto* percent = info ? dynamic_cast<qx::Integer*>(info->objectForKey("percent")) : nullptr;
                if (percent) percents.push_back(percent->getValue());
            });
    }

    void TearDown() override {
        qx::NotificationCenter::getInstance()->removeAllObservers(&_observer);
        // The downloaders live for the process: leave them idle, with no attempts counted, for the next case
        // (a package given up without a retry is forgotten), requesting nothing.
        freeSpace = 0;
        PackageDownloadTask::setByteCeiling(0);
        for (DownloadManager* manager :
             {static_cast<DownloadManager*>(themes), static_cast<DownloadManager*>(features)}) {
            for (const auto& entry : manager->getCurrentDownloads()) manager->onPackageStepFailed(entry.first, false);
            while (!manager->isQueueEmpty()) manager->downloadNextPackage();
        }
        NetTest::TearDown();
    }

    std::string archiveLink(const std::string& tag) const {
        return "http://127.0.0.1:" + std::to_string(server.port()) + "/files/" + tag + ".zip";
    }

    // The link reply for tag and the archive behind it; other packages get a reply without a link.
    void serve(const std::string& tag, LocalGameServer::Reply archive) {
        const std::string link = R"({"updates":{")" + tag + R"(":")" + archiveLink(tag) + R"("}})";
        server.on("getupdates.php", [tag, link](const LocalGameServer::Request& request) {
            return LocalGameServer::Reply::json(request.fieldCount("themes[" + tag + "]") ? link : R"({"updates":{}})");
        });
        archive.contentType = "application/zip";
        server.on("/files/" + tag + ".zip", archive);
    }

    static LocalGameServer::Reply archiveReply(const std::string& bytes) {
        LocalGameServer::Reply reply;
        reply.body = bytes;
        return reply;
    }

    std::string archivePath(const std::string& tag) const {
        return writablePath() + tag + "_" + AppSettings::getRequiredVersionOfPackageAssets("theme", tag) + "_" +
               Tools::getZipType();
    }

    size_t casinoRequests() const {
        size_t count = 0;
        for (const LocalGameServer::Request& request : server.requestsTo("getupdates.php"))
            count += request.fieldCount("themes[casino]");
        return count;
    }

    // The archive or a part of it is still on the device.
    bool leftovers(const std::string& tag) const {
        const std::string archive = fs::path(archivePath(tag)).filename().string();
        for (const fs::directory_entry& entry : fs::directory_iterator(writablePath())) {
            if (entry.path().filename().string().compare(0, archive.size(), archive) == 0) return true;
        }
        return false;
    }

    int64_t freeSpace = 1'000'000'000;
    std::vector<std::string> messages;
    std::vector<int> percents;
    ThemeDownloadManager* themes = nullptr;
    FeatureDownloadManager* features = nullptr;

private:
    struct Observer : qx::Ref {};
    Observer _observer;
};

TEST_F(PackageDownloadTest, APackageArrivesWholeAndSatisfiesTheMachine) {
    const std::string tag = "casino";
    const std::string version = AppSettings::getRequiredVersionOfPackageAssets("theme", tag);
    ASSERT_NE(version, "0");
    // An older version is still on the device: it goes before the new one comes.
    writeFile("themeAssets" + Tools::getDeviceSuffix() + "/" + tag + "/old/Stale.png", "old");
    const std::string picture = noise(400 * 1024);
    serve(tag, archiveReply(qxtest::buildZip({{"Images/", "", ZipEntry::Kind::Folder},
                                              {"Images/ThemeBack.png", picture},
                                              {"Sound/spin.ogg", "ogg"}})));
    ASSERT_TRUE(themes->shouldDownloadPackage(tag));
    // The machine's sound is asked for before its package is there, and remembered as missing.
    qx::AudioEngine* audio = qx::AudioEngine::getInstance();
    const std::string sound = Tools::getSoundPathByStage(tag) + "Sound/spin.ogg";
    ASSERT_EQ(audio->playEffect(sound), qx::AudioEngine::INVALID_EFFECT_ID);

    themes->downloadSinglePackage(tag);
    ASSERT_TRUE(advanceUntil([&] { return postCount(kFinished) > 0 || postCount(kFailed) > 0; }));
    ASSERT_EQ(postCount(kFailed), 0u);
    EXPECT_NE(audio->playEffect(sound), qx::AudioEngine::INVALID_EFFECT_ID) << "the download forgets the miss";

    const std::vector<LocalGameServer::Request> links = server.requestsTo("getupdates.php");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].field("themes[" + tag + "]"), version);
    EXPECT_EQ(links[0].field("version"), Tools::getVersionApp());
    EXPECT_EQ(links[0].field("assettype"), Tools::getAssetType());
    EXPECT_EQ(links[0].fieldCount("balance"), 1u) << "the common parameters come along";

    const fs::path folder = Tools::getAssetsPathByStage(tag);
    EXPECT_EQ(readFile(folder / "Images/ThemeBack.png"), picture);
    EXPECT_EQ(readFile(folder / "Sound/spin.ogg"), "ogg");
    EXPECT_FALSE(fs::exists(writablePath() + "themeAssets" + Tools::getDeviceSuffix() + "/" + tag + "/old"));
    EXPECT_FALSE(themes->shouldDownloadPackage(tag)) << "the machine's required version is on the device";
    EXPECT_FALSE(leftovers(tag));
    EXPECT_TRUE(themes->isQueueEmpty());
    EXPECT_EQ(themes->getPercentForPackage(tag), 0);

    ASSERT_GE(percents.size(), 2u);
    EXPECT_EQ(percents.front(), 1) << "requested";
    for (size_t i = 1; i < percents.size(); ++i) {
        EXPECT_GE(percents[i], percents[i - 1]);
        EXPECT_LE(percents[i], 99);
    }
    EXPECT_GT(percents.back(), 1) << "the archive's arrival was reported";
}

// A machine's own files are looked up once per package state: what was missing before the package came is
// found once it is unpacked, a sound played from it is found, and what the package held is gone once the
// package is deleted.
TEST_F(PackageDownloadTest, AMachinesOwnFilesAreSeenToComeAndGoWithItsPackage) {
    const std::string tag = "casino";
    serve(tag, archiveReply(qxtest::buildZip({{"Images/ThemeBack.png", "picture"}, {"spin_scatter.ogg", "ogg"}})));
    qx::AudioEngine* audio = qx::AudioEngine::getInstance();
    const std::string sound = Tools::getSoundPathByStage(tag) + "spin_scatter.ogg";
    auto ownFiles = [&] {
        return std::vector<bool>{Tools::isStageFolderContainsAsset("Images/ThemeBack.png", tag),
                                 Tools::isStageFolderContainsAsset("spin_scatter.ogg", tag),
                                 audio->playEffect(sound) != qx::AudioEngine::INVALID_EFFECT_ID};
    };
    const std::vector<bool> none(3, false);
    const std::vector<bool> all(3, true);
    EXPECT_EQ(ownFiles(), none);
    EXPECT_EQ(ownFiles(), none) << "asked again before the package comes";

    themes->downloadSinglePackage(tag);
    ASSERT_TRUE(advanceUntil([&] { return postCount(kFinished) > 0 || postCount(kFailed) > 0; }));
    ASSERT_EQ(postCount(kFailed), 0u);
    EXPECT_EQ(ownFiles(), all) << "the unpacked package is seen";
    EXPECT_FALSE(Tools::isStageFolderContainsAsset("Images/Missing.png", tag));

    Tools::deleteRecursive(Tools::getAssetsPathByStage(tag));
    EXPECT_EQ(ownFiles(), none) << "the deleted package is seen gone";
}

// The test game server's machine packages, as the host's sessions download them: the machine's pictures of
// the app package, of the device's resolution only, land in the downloaded folder the game reads them from;
// a machine the app package keeps no pictures for gets no link and its download is given up.
TEST_F(PackageDownloadTest, TheTestServersMachinePackageBringsTheAppPackagesPictures) {
    const std::string package = qxtest::sourceDir() + "/data";
    testserver::serveMachinePackages(server, package);
    const std::string tag = "street_racer";
    ASSERT_NE(AppSettings::getRequiredVersionOfPackageAssets("theme", tag), "0");
    ASSERT_TRUE(themes->shouldDownloadPackage(tag));

    themes->downloadSinglePackage(tag);
    ASSERT_TRUE(advanceUntil([&] { return postCount(kFinished) > 0 || postCount(kFailed) > 0; }));
    ASSERT_EQ(postCount(kFailed), 0u);
    EXPECT_FALSE(themes->shouldDownloadPackage(tag));
    const std::string asked =
        Tools::isHighRes() ? "item_big_01_0_street_racer-hd.png" : "item_big_01_0_street_racer.png";
    const std::string other =
        Tools::isHighRes() ? "item_big_01_0_street_racer.png" : "item_big_01_0_street_racer-hd.png";
    const fs::path folder = Tools::getAssetsPathByStage(tag);
    const std::string picture = readFile(package + "/Images/Big/Stage/Street_racer/" + asked);
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(readFile(folder / asked), picture);
    EXPECT_EQ(Tools::imageNameByStageWithStage("item_big_01_0", tag), (folder / asked).string());
    EXPECT_FALSE(fs::exists(folder / other)) << "only the device's resolution comes";

    // A machine's bonus game keeps its files in folders of their own; they arrive in those folders.
    const size_t finishedBefore = postCount(kFinished);
    themes->downloadSinglePackage("flowers");
    ASSERT_TRUE(advanceUntil([&] { return postCount(kFinished) > finishedBefore || postCount(kFailed) > 0; }));
    ASSERT_EQ(postCount(kFailed), 0u);
    EXPECT_TRUE(fs::exists(Tools::imageNameByStageWithStage("MatchBonus/Match/item_1", "flowers")));
    EXPECT_TRUE(fs::exists(Tools::getAssetsPathByStage("flowers") + "MatchBonus/Fonts/gill-sans-orange_flowers" +
                           (Tools::isHighRes() ? "-hd_0.png" : "_0.png")))
        << "a font's glyph page with its font";

    const size_t failedBefore = postCount(kFailed);
    themes->downloadSinglePackage("casino");
    ASSERT_TRUE(advanceUntil([&] { return postCount(kFailed) > failedBefore; }));
    EXPECT_TRUE(themes->shouldDownloadPackage("casino"));
    EXPECT_TRUE(themes->isQueueEmpty());
}

// The test game server's feature packages: the jackpot show's files of the app package land in the feature's
// downloaded folder, after which the jackpot screen is the featured one; a feature it does not hand out gets
// no link.
TEST_F(PackageDownloadTest, TheTestServersFeaturePackageBringsTheFeaturedJackpotScreen) {
    const std::string package = qxtest::sourceDir() + "/data";
    // Every feature of the game has a folder in the app package now: the server hands out only the jackpot's.
    testserver::serveFeaturePackages(server, package, {JackpotWinLayer::kFeatureTag});
    const std::string tag = JackpotWinLayer::kFeatureTag;
    ASSERT_TRUE(features->shouldDownloadPackage(tag));
    {
        qx::RefPtr<JackpotWinLayer> before(JackpotWinLayer::create());
        ASSERT_TRUE(before);
        EXPECT_TRUE(before->hasDefaultLayout());
    }

    features->downloadSinglePackage(tag);
    ASSERT_TRUE(advanceUntil([&] {
        return postCount("FEATURE_DOWNLOAD_FINISHED_EVENT") > 0 || postCount("FEATURE_DOWNLOAD_PROGRESS_FAILED") > 0;
    }));
    ASSERT_EQ(postCount("FEATURE_DOWNLOAD_PROGRESS_FAILED"), 0u);
    EXPECT_FALSE(features->shouldDownloadPackage(tag));
    const fs::path folder = Tools::getAssetsPathByFeature(tag);
    const std::string picture =
        readFile(package + "/Images/Big/Feature/Jackpot_win_experience/jackpot_win_experience_bg-hd.png");
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(readFile(folder / "jackpot_win_experience_bg-hd.png"), picture);
    EXPECT_EQ(Tools::imageNameByFeatureTag("jackpot_win_experience_bg", tag),
              (folder / "jackpot_win_experience_bg-hd.png").string());
    EXPECT_TRUE(fs::exists(folder / "jackpot_win_experience_coins_particles-hd.plist"));
    {
        qx::RefPtr<JackpotWinLayer> after(JackpotWinLayer::create());
        ASSERT_TRUE(after);
        EXPECT_FALSE(after->hasDefaultLayout());
        EXPECT_NE(after->getCoinsEmitter(), nullptr);
    }

    EXPECT_TRUE(testserver::featurePackageArchive(package, "../Stage").empty());
    // A feature the server does not hand out gets no link.
    const std::string unserved = "world_cup_2018";
    const size_t failedBefore = postCount("FEATURE_DOWNLOAD_PROGRESS_FAILED");
    features->downloadSinglePackage(unserved);
    ASSERT_TRUE(advanceUntil([&] { return postCount("FEATURE_DOWNLOAD_PROGRESS_FAILED") > failedBefore; }));
    EXPECT_TRUE(features->shouldDownloadPackage(unserved));
    EXPECT_TRUE(features->isQueueEmpty());
}

// The test game server's feature packages: each feature's pictures of the app package land in the feature's
// downloaded folder (high-resolution pictures, whatever the device), where the feature reads them; the request
// names the version the game needs; a feature that keeps its own answer to "is my package here" sees it once
// the download finishes; a feature the app package keeps nothing for, or a tag that would lead out of the
// feature folder, gets no archive.
TEST_F(PackageDownloadTest, TheTestServersFeaturePackagesBringEachFeaturesPictures) {
    struct Case {
        const char* tag;
        const char* folder;
        const char* picture;
        // What the feature itself asks before it shows, where it keeps the answer; may be null.
        bool (*featureSeesPackage)();
    };
    const Case cases[] = {
        {"magical_chest", "Magical_chest", "chest-closed", nullptr},
        // The machines' behind-the-reels feature asks the downloader's kept answer at every losing spin.
        {"money_train", "Money_train", "chestBoth",
         [] { return FeatureDownloadManager::sharedDownloadManager()->isPackageOnDevice("money_train"); }},
        {"lottery_dude", "Lottery_dude", "lottery_dude_phone", &LotteryDudeManager::isLotteryDudeAvailable},
        {"wishing_well", "Wishing_well", "wishing_well_bucket_empty", nullptr},
        {"bonus_vellora_blocks", "Bonus_vellora_blocks", "Block_01", nullptr},
        {"diving_underwater", "Diving_underwater", "bg-diver", nullptr},
    };
    const std::string package = qxtest::sourceDir() + "/data";
    testserver::serveFeaturePackages(server, package);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const std::string picture = readFile(package + "/Images/Big/Feature/" + c.folder + "/" + c.picture + "-hd.png");
        ASSERT_FALSE(picture.empty());
        ASSERT_TRUE(features->shouldDownloadPackage(c.tag));
        if (c.featureSeesPackage) {
            EXPECT_FALSE(c.featureSeesPackage());
        }
        const size_t finished = postCount("FEATURE_DOWNLOAD_FINISHED_EVENT");
        const size_t failed = postCount("FEATURE_DOWNLOAD_PROGRESS_FAILED");
        const size_t asked = server.requestsTo("getfeatureupdates.php").size();
        features->downloadSinglePackage(c.tag);
        ASSERT_TRUE(advanceUntil([&] {
            return postCount("FEATURE_DOWNLOAD_FINISHED_EVENT") > finished ||
                   postCount("FEATURE_DOWNLOAD_PROGRESS_FAILED") > failed;
        }));
        ASSERT_EQ(postCount("FEATURE_DOWNLOAD_PROGRESS_FAILED"), failed);
        EXPECT_FALSE(features->shouldDownloadPackage(c.tag));
        if (c.featureSeesPackage) {
            EXPECT_TRUE(c.featureSeesPackage()) << "the kept answer goes with the download";
        }
        EXPECT_EQ(readFile(Tools::imageNameByFeatureTag(c.picture, c.tag)), picture);
        ASSERT_GT(server.requestsTo("getfeatureupdates.php").size(), asked);
        EXPECT_EQ(server.requestsTo("getfeatureupdates.php").at(asked).field(std::string("features[") + c.tag + "]"),
                  AppSettings::getRequiredVersionOfPackageAssets("feature", c.tag));
    }
    EXPECT_EQ(testserver::featurePackageArchive(package, "no_such_feature"), "");
    EXPECT_EQ(testserver::featurePackageArchive(package, "../Stage"), "") << "a tag names one folder";
}

TEST_F(PackageDownloadTest, AFeaturePackageIsFollowedByItsOwnDownloaderAndFinishesOnce) {
    const std::string tag = "inbox";
    ASSERT_TRUE(Tools::isDownloadableFeature(tag));
    const std::string link = R"({"updates":{"inbox":")" + archiveLink(tag) + R"("}})";
    server.on("getfeatureupdates.php", LocalGameServer::Reply::json(link));
    LocalGameServer::Reply archive = archiveReply(qxtest::buildZip({{"Inbox.png", noise(300 * 1024)}}));
    archive.contentType = "application/zip";
    server.on("/files/inbox.zip", archive);
    // Its reports while the archive arrives keep a second request from fetching it twice.
    int highest = 0;
    features->downloadSinglePackage(tag);
    ASSERT_TRUE(advanceUntil([&] {
        highest = std::max(highest, features->getPercentForPackage(tag));
        return postCount("FEATURE_DOWNLOAD_FINISHED_EVENT") > 0 || postCount("FEATURE_DOWNLOAD_PROGRESS_FAILED") > 0;
    }));
    runFrames(5);
    EXPECT_EQ(postCount("FEATURE_DOWNLOAD_FINISHED_EVENT"), 1u);
    EXPECT_EQ(server.requestsTo("getfeatureupdates.php").at(0).field("features[inbox]"),
              AppSettings::getRequiredVersionOfPackageAssets("feature", tag));
    EXPECT_GT(highest, 1);
    EXPECT_EQ(themes->getCurrentDownloads().count(tag), 0u) << "not the theme downloader's package";
    EXPECT_EQ(postCount("FEATURE_DOWNLOAD_PROGRESS_CHANGED"), 0u) << "features are not announced";
    EXPECT_TRUE(fs::exists(fs::path(Tools::getAssetsPathByFeature(tag)) / "Inbox.png"));
    EXPECT_FALSE(features->shouldDownloadPackage(tag));
    EXPECT_EQ(features->getPercentForPackage(tag), 0);
    EXPECT_TRUE(features->isQueueEmpty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(PackageDownloadTest, ACutTransferLeavesNothingAndIsRetriedWithAGrowingDelayThenGivenUp) {
    const std::string tag = "arcade";
    serve(tag, LocalGameServer::Reply::dropped());
    themes->downloadSinglePackage(tag);

    // Each failure waits twice as long as the one before; after the last attempt the package is given up.
    const float delays[] = {DownloadManager::kRetryBaseDelay, DownloadManager::kRetryBaseDelay * 2,
                            DownloadManager::kRetryBaseDelay * 4};
    for (size_t attempt = 0; attempt <= 3; ++attempt) {
        ASSERT_TRUE(advanceUntil([&] { return postCount(kFailed) > attempt; })) << attempt;
        EXPECT_FALSE(leftovers(tag));
        EXPECT_FALSE(fs::exists(Tools::getAssetsPathByStage(tag)));
        EXPECT_EQ(themes->getPercentForPackage(tag), 0);
        EXPECT_TRUE(themes->isQueueEmpty());
        if (attempt == 3) break;
        EXPECT_EQ(themes->getRetryCount(tag), static_cast<int>(attempt + 1));
        advanceSeconds(delays[attempt] - 0.5f);
        EXPECT_EQ(server.requestCount("getupdates.php"), attempt + 1) << "not before the delay";
        ASSERT_TRUE(advanceUntil([&] { return server.requestCount("getupdates.php") > attempt + 1; }));
    }
    EXPECT_TRUE(logged("DownloadManager::scheduleRetry - arcade: given up after 3 attempts"));
    advanceSeconds(60.0);
    EXPECT_EQ(server.requestCount("getupdates.php"), 4u);
    EXPECT_EQ(messages.front(), "There was an error while downloading, please try again.");
}

// A server that sends more than a package may be: a length declared past the ceiling is refused before a
// byte is written, a body that declares no length is cut at the ceiling, and neither leaves a part behind;
// a package within the ceiling arrives with or without a declared length.
TEST_F(PackageDownloadTest, AnArchivePastItsByteLimitIsRefusedAndLeavesNothing) {
    PackageDownloadTask::setByteCeiling(256 * 1024);
    const std::string within = qxtest::buildZip({{"Images/a.png", noise(100 * 1024)}});
    const std::string past = noise(1024 * 1024);
    struct Case {
        const char* what;
        const char* tag;
        LocalGameServer::Reply reply;
        bool arrives;
    };
    const std::vector<Case> cases = {
        {"a length declared past the ceiling", "irish", LocalGameServer::Reply::declaring(1LL << 40, past), false},
        {"no declared length, past the ceiling", "dragon", LocalGameServer::Reply::inChunks(past), false},
        {"no declared length, within the ceiling", "tiger", LocalGameServer::Reply::inChunks(within), true},
        {"a declared length within the ceiling", "kitties", archiveReply(within), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(AppSettings::getRequiredVersionOfPackageAssets("theme", c.tag), "0");
        serve(c.tag, c.reply);
        const size_t finished = postCount(kFinished), failed = postCount(kFailed);
        themes->downloadSinglePackage(c.tag);
        ASSERT_TRUE(advanceUntil([&] { return postCount(kFinished) > finished || postCount(kFailed) > failed; }));
        EXPECT_EQ(postCount(kFinished) > finished, c.arrives);
        EXPECT_EQ(fs::exists(Tools::getAssetsPathByStage(c.tag)), c.arrives);
        EXPECT_FALSE(leftovers(c.tag)) << "no archive and no part of one";
        EXPECT_EQ(logged(std::string("PackageDownloadTask::onExecute - ") + c.tag + ": longer than"), !c.arrives);
        themes->onPackageStepFailed(c.tag, false);
    }
}

TEST_F(PackageDownloadTest, AnArchiveThatCannotBeUnpackedSafelyLeavesNoFolderAndFreesTheQueue) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"not a zip", "<html>502 Bad Gateway</html>"},
        {"an entry climbing out", qxtest::buildZip({{"Images/a.png", "a"}, {"../../escaped.txt", "x"}})},
        {"an absolute entry", qxtest::buildZip({{"/tmp/qx-absolute-entry.txt", "x"}})},
        {"a symbolic link", qxtest::buildZip({{"Images/a.png", "a"}, {"link", "/etc", ZipEntry::Kind::SymbolicLink}})},
    };
    const std::vector<std::string> tags = {"christmas_nights", "christmas_star", "adventure_space",
                                           "adventure_halloween"};
    size_t unzipFailures = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        ASSERT_FALSE(cases[i].bytes.empty());
        const std::string& tag = tags[i];
        serve(tag, archiveReply(cases[i].bytes));
        // Another package waits behind (the server has nothing for it): a failed unpack must not hold it.
        themes->downloadSinglePackage(tag);
        themes->downloadSinglePackage("casino");
        const size_t behind = casinoRequests();
        ASSERT_TRUE(advanceUntil([&] { return postCount("ASYNC_UNZIP_FAILED") > unzipFailures; }));
        ++unzipFailures;
        ASSERT_TRUE(advanceUntil([&] { return casinoRequests() > behind; })) << "the next package was started";
        ASSERT_TRUE(advanceUntil([&] { return themes->isQueueEmpty(); }));
        EXPECT_FALSE(fs::exists(Tools::getAssetsPathByStage(tag)));
        EXPECT_FALSE(fs::exists(fs::path(Tools::getAssetsPathByStage(tag)).parent_path().string() + ".unpacking"));
        EXPECT_FALSE(fs::exists(writablePath() + "escaped.txt"));
        EXPECT_FALSE(fs::exists(fs::path(writablePath()).parent_path().parent_path() / "escaped.txt"));
        EXPECT_FALSE(fs::exists("/tmp/qx-absolute-entry.txt"));
        EXPECT_EQ(themes->getPercentForPackage(tag), 0);
        EXPECT_EQ(themes->getRetryCount(tag), 1) << "asked for again later";
    }
}

TEST_F(PackageDownloadTest, TheUnpackerReplacesAFolderOnlyWithAWholePackage) {
    const fs::path folder = writablePath() + "themeAssets/casino/3/";
    writeFile("themeAssets/casino/3/Keep.png", "previous");
    const fs::path archive = writablePath() + "package.zip";
    auto unpack = [&](const std::string& bytes, std::string& reason) {
        std::ofstream(archive, std::ios::binary) << bytes;
        return host::unpackArchive(archive.string(), folder.string(), reason);
    };
    std::string reason;
    ASSERT_FALSE(unpack(qxtest::buildZip({{"New.png", "new"}, {"sub/../../Out.png", "x"}}), reason));
    EXPECT_NE(reason.find("sub/../../Out.png"), std::string::npos) << reason;
    EXPECT_EQ(readFile(folder / "Keep.png"), "previous") << "a refused archive changes nothing";
    EXPECT_FALSE(fs::exists(folder / "New.png"));
    EXPECT_FALSE(fs::exists(writablePath() + "themeAssets/Out.png"));

    ASSERT_TRUE(unpack(qxtest::buildZip({{"New.png", "new"}, {"Deep/Er/Frame.plist", "<plist/>"}}), reason)) << reason;
    EXPECT_EQ(readFile(folder / "New.png"), "new");
    EXPECT_EQ(readFile(folder / "Deep/Er/Frame.plist"), "<plist/>");
    EXPECT_FALSE(fs::exists(folder / "Keep.png")) << "the package replaces the folder whole";
    EXPECT_FALSE(fs::exists(writablePath() + "themeAssets/casino/3.unpacking"));
}

TEST_F(PackageDownloadTest, ALinkReplyWithoutALinkOrAFailedOneMovesTheQueueOn) {
    struct Case {
        const char* what;
        LocalGameServer::Reply reply;
        const char* message;
        int retries;
    };
    const std::vector<Case> cases = {
        {"no member for the tag", LocalGameServer::Reply::json(R"({"updates":{"other":"http://x/y.zip"}})"),
         "There was an error while downloading, please try again.", 0},
        {"a link of the wrong type", LocalGameServer::Reply::json(R"({"updates":{"desert_night":7}})"),
         "There was an error while downloading, please try again.", 0},
        {"not JSON", LocalGameServer::Reply::json("<html>oops</html>"),
         "There was an error while downloading, please try again.", 0},
        {"status 500", LocalGameServer::Reply::json(R"({"updates":{"fishbowl":"http://x/y.zip"}})", 500),
         "Please reconnect to the internet and try again later", 1},
    };
    // Tags of their own: the downloaders and their retries live for the process.
    const std::vector<std::string> tags = {"classic_slot", "desert_night", "electric", "fishbowl"};
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const std::string& tag = tags[i];
        server.clearRequests();
        messages.clear();
        server.on("getupdates.php", [&, i, tag](const LocalGameServer::Request& request) {
            // The package behind it gets nothing either, so the queue ends empty.
            if (!request.field("themes[" + tag + "]").empty()) return cases[i].reply;
            return LocalGameServer::Reply::json(R"({"updates":{}})");
        });
        const size_t failed = postCount(kFailed);
        themes->downloadSinglePackage(tag);
        themes->downloadSinglePackage("casino");
        themes->downloadSinglePackage("casino");
        EXPECT_EQ(themes->getQueuedDownloads(), std::vector<std::string>{"casino"}) << "waits once";
        ASSERT_TRUE(advanceUntil([&] { return server.requestCount("getupdates.php") >= 2; }))
            << "the package behind was requested";
        ASSERT_TRUE(advanceUntil([&] { return postCount(kFailed) >= failed + 2; }));
        EXPECT_EQ(themes->getPercentForPackage(tag), 0);
        EXPECT_EQ(themes->getRetryCount(tag), cases[i].retries);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.front(), cases[i].message);
        EXPECT_TRUE(themes->isQueueEmpty());
    }
}

TEST_F(PackageDownloadTest, TheFeatureDownloaderIsOneInstanceConfiguredForFeatures) {
    EXPECT_EQ(FeatureDownloadManager::sharedDownloadManager(), FeatureDownloadManager::sharedDownloadManager());
    EXPECT_EQ(features, FeatureDownloadManager::sharedDownloadManager());
    EXPECT_EQ(features->getPackageKind(), "feature");
    EXPECT_EQ(features->getRequestKey(), "features");
    EXPECT_EQ(features->getUpdatesEndpoint(), "getfeatureupdates.php");
    EXPECT_EQ(features->getProgressChangedEvent(), "FEATURE_DOWNLOAD_PROGRESS_CHANGED");
    EXPECT_EQ(features->getFinishedEvent(), "FEATURE_DOWNLOAD_FINISHED_EVENT");
    EXPECT_EQ(features->getFailedEvent(), "FEATURE_DOWNLOAD_PROGRESS_FAILED");
    EXPECT_EQ(features->getPackageMainFolder("inbox").find(writablePath() + "featureAssets"), 0u);
}

// The feature-update reply: whatever is missing or of the wrong shape, the package is given up quietly (features
// tell the player nothing), the failure is announced and the queue moves on; only a failed transfer retries.
TEST_F(PackageDownloadTest, AFeatureLinkReplyOfTheWrongShapeGivesThePackageUpQuietly) {
    struct Case {
        const char* what;
        LocalGameServer::Reply reply;
        int retries;
    };
    const std::vector<Case> cases = {
        {"no updates", LocalGameServer::Reply::json(R"({"status":"ok"})"), 0},
        {"updates of the wrong type", LocalGameServer::Reply::json(R"({"updates":"http://x/y.zip"})"), 0},
        {"updates an empty array", LocalGameServer::Reply::json(R"({"updates":[]})"), 0},
        {"updates an array of links", LocalGameServer::Reply::json(R"({"updates":["http://x/y.zip"]})"), 0},
        {"a null link", LocalGameServer::Reply::json(R"({"updates":{"mega_ball":null}})"), 0},
        {"an empty link", LocalGameServer::Reply::json(R"({"updates":{"wishing_well":""}})"), 0},
        {"a link in an array", LocalGameServer::Reply::json(R"({"updates":{"sack_hunt_bonus":["http://x/y.zip"]}})"),
         0},
        {"an array for a reply", LocalGameServer::Reply::json(R"([{"updates":{}}])"), 0},
        {"not JSON", LocalGameServer::Reply::json("{\"updates\":"), 0},
        {"status 500", LocalGameServer::Reply::json(R"({"updates":{"magical_chest":"http://x/y.zip"}})", 500), 1},
    };
    // Tags of their own: the downloaders and their retries live for the process.
    const std::vector<std::string> tags = {
        "bonus_tnt",    "hilogame",        "bonus_vellora_blocks",  "royal_jackpot_bonus", "mega_ball",
        "wishing_well", "sack_hunt_bonus", "bonus_catch_the_dwarf", "puzzle_experience",   "magical_chest"};
    ASSERT_EQ(tags.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const std::string& tag = tags[i];
        ASSERT_TRUE(Tools::isDownloadableFeature(tag));
        server.clearRequests();
        messages.clear();
        server.on("getfeatureupdates.php", cases[i].reply);
        const size_t failed = postCount("FEATURE_DOWNLOAD_PROGRESS_FAILED");
        features->downloadSinglePackage(tag);
        ASSERT_TRUE(advanceUntil([&] { return postCount("FEATURE_DOWNLOAD_PROGRESS_FAILED") > failed; }));
        runFrames(3);
        EXPECT_EQ(server.requestCount("getfeatureupdates.php"), 1u);
        EXPECT_EQ(features->getPercentForPackage(tag), 0);
        EXPECT_EQ(features->getRetryCount(tag), cases[i].retries);
        EXPECT_TRUE(messages.empty()) << "a feature's failure is not the player's business";
        EXPECT_TRUE(features->isQueueEmpty());
        EXPECT_EQ(postCount("FEATURE_DOWNLOAD_FINISHED_EVENT"), 0u);
    }
}

TEST_F(PackageDownloadTest, FreeSpaceOfFortyNineRefusesAndOnlyThemesSayWhy) {
    freeSpace = 49;
    themes->downloadSinglePackage("casino");
    features->downloadSinglePackage("inbox");
    EXPECT_TRUE(themes->isQueueEmpty());
    EXPECT_TRUE(features->isQueueEmpty());
    EXPECT_EQ(messages, std::vector<std::string>{"Free some space on your device to download"});
    freeSpace = 50;
    themes->downloadSinglePackage("casino");
    EXPECT_EQ(themes->getCurrentDownload(), "casino");
    EXPECT_EQ(themes->getPercentForPackage("casino"), 1);
}

}  // namespace
