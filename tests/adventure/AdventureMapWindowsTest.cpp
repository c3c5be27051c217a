// A stage's challenge window on the map: PLAY enters the machine through a transition when the machine is on
// the device, or fetches its package with a bar inside the window (the captions of an update and of a first
// download, 0 % turning SKIP on), a finished download entering the machine and a failed one leaving the window
// usable, the close that stops listening to the downloads, SKIP short of gems opening the gem store, and the
// coins of a challenge skipped with gems flying from the stage before the map is built again.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureMapSkipCelebration.h"
#include "adventure/AdventureMapStage.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeCollection.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeChallengeProgressPopup.h"
#include "adventure/AdventureTestMaps.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "collections/DragonEggsFixture.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "net/ContentManager.h"
#include "net/ThemeDownloadManager.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/FileUtils.h"
#include "platform/PackageManifest.h"
#include "platform/jni/JniHelper.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "store/CoinStoreLayer.h"
#include "store/GemCoinStoreLayer.h"
#include "support/PackageRefusals.h"
#include "support/ScreenPictures.h"
#include "support/WorkerWait.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

using Popup = AdventureModeChallengeProgressPopup;
using Map = AdventureMapLayer;

constexpr const char* kBuiltIn = "retro";    // asset version "0"
constexpr const char* kDownload = "casino";  // a package the device does not have
constexpr const char* kToolsClass = "com/kestrova/quorvex/utils/Tools";

class AdventureMapWindowsTest : public eggstest::DragonEggsFixture {
protected:
    void SetUp() override {
        eggstest::DragonEggsFixture::SetUp();
        // The test's map, written into the writable folder, comes before the package's.
        qx::FileUtils::getInstance()->setSearchPaths({writablePath(), "Images/Big", "Fonts/Big"});
        qx::JniHelper::registerStandIn(kToolsClass, "isConnectedToInternet", "()Z",
                                       [this](const std::vector<qx::JniValue>&) { return qx::JniValue(online); });
        qx::JniHelper::registerStandIn(kToolsClass, "getFreeSpace", "()J", [](const std::vector<qx::JniValue>&) {
            return qx::JniValue(int64_t{1000000000});
        });
        // The top bar with its balance and home button, where a skip's coins fly (drawn as placeholders).
        for (const auto& [name, width, height] :
             {std::tuple<const char*, int, int>{"top_bar", 1600, 100}, {"adeventure_map_home_button_static", 90, 90}}) {
            qx::PackageManifest::getInstance()->addImage(
                std::string("Images/Big/Stage/Adventure_world/") + name + "_adventure_world-hd.png", width, height);
        }
        themes = ContentManager::sharedContentManager()->getThemeDownloadManager();
        // A package an earlier case of the process asked for would stand in front of this case's.
        while (!themes->getCurrentDownload().empty()) themes->downloadNextPackage();
        manager()->clearActiveChallenge();
        manager()->setProgressPopUpShown(false);
        // The manager lives for the process: a stage an earlier case unlocked is no news to this case's map.
        manager()->resetAllFlag();
    }
    void TearDown() override {
        manager()->stopActiveChallenge();
        manager()->clearActiveChallenge();
        qx::Director::getInstance()->replaceScene(qx::Scene::create());
        advance();
        // The downloads' requests fail at once; their replies are let in before the next case.
        EXPECT_TRUE(qxtest::drainTasks([this] { advance(); }));
        // The downloader lives for the process: no percentage or queue may leak into the next case.
        for (const char* tag : {kBuiltIn, kDownload, "egytian"}) themes->setProgressBarToZero(tag);
        while (!themes->getCurrentDownload().empty()) themes->downloadNextPackage();
        manager()->loadProgressForCurrentMap(AdventureModeChallengeManager::kDefaultMap);
        eggstest::DragonEggsFixture::TearDown();
    }
    static AdventureModeChallengeManager* manager() { return AdventureModeChallengeManager::sharedManager(); }

    // The world map: one chapter of two stages, the first with its two challenges on the machine.
    Map* openMap(const std::string& machine) {
        qx::Array* stages = qx::Array::create();
        for (float x : {300.f, 700.f}) {
            qx::Dictionary* at = qx::Dictionary::create();
            at->setObject(qx::String::create(std::to_string(x)), "x_position");
            at->setObject(qx::String::create("700"), "y_position");
            stages->addObject(at);
        }
        qx::Dictionary* chapter = qx::Dictionary::create();
        chapter->setObject(stages, "stages");
        qx::Array* chapters = qx::Array::create();
        chapters->addObject(chapter);
        qx::Dictionary* layout = qx::Dictionary::create();
        layout->setObject(chapters, "chapters");
        writeFile(std::string("StageInfo/") + Map::kStage + "_info.plist", qx::Plist::toXml(layout));
        std::string definitions = adventuretest::mapDefinitions(Map::kStage, {{{}, {"ee", "e"}}});
        for (size_t at = definitions.find("retro"); at != std::string::npos; at = definitions.find("retro", at)) {
            definitions.replace(at, 5, machine);
            at += machine.size();
        }
        writeFile(AdventureModeChallengeCollection::definitionsFileForMap(Map::kStage), definitions);
        manager()->loadProgressForCurrentMap(Map::kStage);
        Map* map = Map::createWithTag(Map::kStage);
        if (!map) return nullptr;
        scene->addChild(map);
        advanceSeconds(1.1);
        return map;
    }

    // The first stage's window, as a tap on the stage opens it.
    Popup* openWindow(Map* map) {
        map->moveToChallegeOnStage(map->getStage(0));
        advanceSeconds(AdventureMapStage::kShowChallengeDelay + Popup::kPopSeconds + 0.1);
        return windowOn(map);
    }
    static Popup* windowOn(qx::Node* map) {
        Popup* found = nullptr;
        for (qx::Node* child : map->getChildren()) {
            if (auto* popup = dynamic_cast<Popup*>(child); popup && !popup->isClosing()) found = popup;
        }
        return found;
    }
    static bool observes(Map* map, const char* name) {
        return qx::NotificationCenter::getInstance()->isObserving(map, name);
    }
    static size_t observedDownloads(Map* map) {
        return observes(map, Map::kDownloadProgressEvent) + observes(map, Map::kDownloadFinishedEvent) +
               observes(map, Map::kDownloadFailedEvent);
    }
    size_t messages(const std::string& title) const {
        size_t count = 0;
        for (const qx::JniCall& call : jniCalls()) {
            count += call.methodName == "displayMessage" && !call.args.empty() && call.args[0].asString() == title;
        }
        return count;
    }
    static qx::Sprite* captionOf(qx::Node* box) {
        qx::Sprite* caption = nullptr;
        for (qx::Node* child : box->getChildren()) {
            auto* sprite = dynamic_cast<qx::Sprite*>(child);
            if (sprite && !dynamic_cast<qx::ProgressTimer*>(child)) caption = sprite;  // the last one added
        }
        return caption;
    }
    static bool barShown(Map* map) { return map->getDownloadBarBox() && map->getDownloadBarBox()->isVisible(); }
    static void report(const std::string& tag, qx::Ref* percent) {
        qx::Dictionary* info = qx::Dictionary::create();
        info->setObject(qx::String::create(tag), "themeTag");
        if (percent) info->setObject(percent, "percent");
        qx::NotificationCenter::getInstance()->postNotification(Map::kDownloadProgressEvent, info);
    }
    // The transition cover the map puts over itself before it leaves.
    static qx::Node* transitionOn(Map* map) {
        for (qx::Node* child : map->getChildren()) {
            if (child->getZOrder() == Map::kChallengeTransitionZOrder && !dynamic_cast<Popup*>(child)) return child;
        }
        return nullptr;
    }
    // The downloads' own requests fail at once: their replies are in, the package waits for its next attempt.
    void letRequestsEnd() {
        ASSERT_TRUE(qxtest::drainTasks([this] { advance(); }));
    }

    bool online = true;
    ThemeDownloadManager* themes = nullptr;
};

// PLAY on a machine the device has (built in, or downloaded before) takes the window away at once and enters
// the machine 0.3 s later through the transition; nothing is downloaded.
TEST_F(AdventureMapWindowsTest, PlayWithTheMachineOnTheDeviceEntersItThroughATransition) {
    const struct {
        const char* name;
        const char* machine;
        bool downloaded;
    } cases[] = {{"built in", kBuiltIn, false}, {"downloaded before", kDownload, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.downloaded) std::filesystem::create_directories(Tools::getAssetsPathByStage(c.machine));
        Map* map = openMap(c.machine);
        ASSERT_NE(map, nullptr);
        map->retain();  // read after the machine replaced it
        Popup* window = openWindow(map);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(map->isChallengeWindowPending());
        tapItem(window->getPlayButton());
        EXPECT_EQ(windowOn(map), nullptr) << "the map took the window away";
        EXPECT_EQ(map->getPopUpWindow(), nullptr);
        EXPECT_FALSE(map->isChallengeWindowPending());
        EXPECT_NE(transitionOn(map), nullptr);
        EXPECT_EQ(map->getDownloadBarBox(), nullptr);
        EXPECT_FALSE(themes->isCurrentlyDownloadingPackage(c.machine)) << "nothing is fetched";
        EXPECT_FALSE(manager()->isChallengeRunning());
        advanceSeconds(0.4);
        EXPECT_TRUE(manager()->isChallengeRunning());
        EXPECT_EQ(manager()->getActiveChallenge()->getThemeTag(), c.machine);
        ASSERT_NE(BaseStage::Instance(), nullptr) << "the machine is open";
        EXPECT_EQ(observedDownloads(map), 0u) << "the map left";
        map->release();
        manager()->stopActiveChallenge();
        manager()->clearActiveChallenge();
        scene = runScene();
    }
}

// A challenge whose machine cannot be opened (a definition without one) leaves the map in use after the
// transition, its touches on, rather than a map that left for nothing.
TEST_F(AdventureMapWindowsTest, PlayThatOpensNothingLeavesTheMapInUse) {
    Map* map = openMap("");
    ASSERT_NE(map, nullptr);
    Popup* window = openWindow(map);
    ASSERT_NE(window, nullptr);
    tapItem(window->getPlayButton());
    advanceSeconds(0.4);
    EXPECT_FALSE(manager()->isChallengeRunning());
    EXPECT_TRUE(logged("AdventureMapLayer::startChallengeCallBlock - no challenge opened: the map stays"));
    EXPECT_TRUE(map->isMapTouchEnabled());
    EXPECT_EQ(Map::instance(), map);
    EXPECT_EQ(transitionOn(map), nullptr) << "the cover went";
    EXPECT_TRUE(map->isTouchEnabled()) << "it did not leave";
}

// PLAY on a machine the device lacks fetches its package and shows the bar in the window: the caption says
// whether an older package is updated ("text1") or the machine comes for the first time ("text2"); the bar
// follows the downloader's table each frame, and at 0 % it hides (once the downloader stopped) and SKIP is on.
// A stage's tap asks for its window's own pictures (its machine's banner, the halo, the stage) in the tap's delay,
// and the download bar's when the machine is not on the device; the map holds a skip's coins. After the cache
// let go of every picture no node holds, neither the window, its Play's bar nor the skip's coins decode a
// picture in their frames.
TEST_F(AdventureMapWindowsTest, TheWindowItsDownloadBarAndASkipDecodeNothingInTheirFrames) {
    const struct {
        const char* machine;
        bool skip;  // else Play, which fetches a machine not on the device
    } cases[] = {{kBuiltIn, true}, {kDownload, false}};
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine);
        Map* map = openMap(c.machine);
        ASSERT_NE(map, nullptr);
        cache->removeUnusedTextures();
        const uint64_t decodes = cache->decodesInPlace();
        map->moveToChallegeOnStage(map->getStage(0));
        cache->waitForAsyncLoads();  // the workers finish between frames on the host
        advanceSeconds(AdventureMapStage::kShowChallengeDelay + Popup::kPopSeconds + 0.1);
        Popup* window = windowOn(map);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(qxtest::undeclaredPictures(
                      window, Popup::pictures(manager()->getActiveChallenge(), Popup::kOptionsOnMap, Map::kStage)),
                  std::vector<std::string>());
        if (c.skip) {
            tapItem(window->getSkipButton());
            EXPECT_TRUE(map->isShowingChallengeSkippedExperience());
            advanceSeconds(1.5);
        } else {
            tapItem(window->getPlayButton());
            EXPECT_NE(map->getDownloadBarBox(), nullptr);
            advance();
        }
        EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
        map->removeFromParentAndCleanup(true);
        advance();
    }
}

TEST_F(AdventureMapWindowsTest, PlayWithoutTheMachineFetchesItWithABarInTheWindow) {
    const struct {
        const char* name;
        bool olderPackage;
        const char* caption;
    } cases[] = {{"a first download", false, "Others/SelectThemeScreen/text2"},
                 {"an update of an older package", true, "Others/SelectThemeScreen/text1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string older = writablePath() + "themeAssets" + Tools::getDeviceSuffix() + "/" + kDownload;
        if (c.olderPackage) std::filesystem::create_directories(older + "/1");
        Map* map = openMap(kDownload);
        ASSERT_NE(map, nullptr);
        Popup* window = openWindow(map);
        ASSERT_NE(window, nullptr);
        tapItem(window->getPlayButton());
        EXPECT_TRUE(logged("AdventureMapLayer::onChallengeWindowClosedWithPlayButton - casino is not on the device"));
        EXPECT_EQ(map->getPopUpWindow(), window) << "the window stays while the package comes";
        EXPECT_EQ(windowOn(map), window);
        EXPECT_EQ(transitionOn(map), nullptr);
        EXPECT_EQ(map->getDownloadingThemeTag(), kDownload);
        EXPECT_TRUE(themes->isCurrentlyDownloadingPackage(kDownload));
        EXPECT_FALSE(window->getSkipButton()->isEnabled());
        EXPECT_TRUE(observes(map, Map::kDownloadFinishedEvent));
        EXPECT_TRUE(observes(map, Map::kDownloadFailedEvent));
        qx::Node* box = map->getDownloadBarBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getParent(), window);
        EXPECT_EQ(box->getTag(), Map::kDownloadBarBoxTag);
        EXPECT_FLOAT_EQ(box->getPositionX(), window->getContentSize().width * 0.5f);
        EXPECT_FLOAT_EQ(box->getPositionY(), window->getContentSize().height * 0.1f);
        qx::Sprite* caption = captionOf(box);
        ASSERT_NE(caption, nullptr);
        qx::Sprite* expected = qx::Sprite::create(Tools::imageNameForName(c.caption));
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(caption->getTexture(), expected->getTexture());
        ASSERT_NE(map->getDownloadProgressBar(), nullptr);
        EXPECT_EQ(map->getDownloadProgressBar()->getParent(), box);

        // The request failed at once: the package waits for its next attempt at 0 %.
        letRequestsEnd();
        EXPECT_EQ(themes->getPercentForPackage(kDownload), 0);
        EXPECT_FALSE(barShown(map));
        EXPECT_TRUE(window->getSkipButton()->isEnabled()) << "0 % lets the challenge be skipped";
        themes->updateProgressBar(kDownload, 40);
        advance();
        EXPECT_TRUE(barShown(map));
        EXPECT_FLOAT_EQ(map->getDownloadProgressBar()->getPercentage(), 40.f);
        map->removeFromParentAndCleanup(true);
        advance();
        themes->setProgressBarToZero(kDownload);
        std::filesystem::remove_all(older);
    }
}

// The window opened while its machine downloads (from the lobby) shows the bar at once; the reports move it
// only for the window's machine and with a whole percent; 0 % turns SKIP on and hides the bar once the
// downloader is idle. PLAY again meanwhile changes nothing.
TEST_F(AdventureMapWindowsTest, ProgressReportsMoveTheBarOfTheWindowsMachineOnly) {
    Map* map = openMap(kDownload);
    ASSERT_NE(map, nullptr);
    themes->updateProgressBar(kDownload, 30);
    Popup* window = openWindow(map);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(map->getPopUpWindow(), window);
    EXPECT_EQ(observedDownloads(map), 3u);
    EXPECT_TRUE(barShown(map));
    ASSERT_NE(map->getDownloadProgressBar(), nullptr);
    EXPECT_FLOAT_EQ(map->getDownloadProgressBar()->getPercentage(), 30.f);
    EXPECT_FALSE(window->getSkipButton()->isEnabled());

    const struct {
        const char* name;
        const char* tag;
        qx::Ref* percent;
        float shown;
        bool skip;
    } reports[] = {
        {"another machine", "egytian", qx::Integer::create(70), 30.f, false},
        {"its machine", kDownload, qx::Integer::create(55), 55.f, false},
        {"no percent", kDownload, nullptr, 55.f, false},
        {"a percent in text", kDownload, qx::String::create("80"), 55.f, false},
        {"below 0", kDownload, qx::Integer::create(-1), 55.f, false},
        {"0 % while the package still comes", kDownload, qx::Integer::create(0), 0.f, true},
    };
    for (const auto& r : reports) {
        SCOPED_TRACE(r.name);
        report(r.tag, r.percent);
        EXPECT_TRUE(logged(std::string("Download progress changed for: ") + r.tag));
        EXPECT_TRUE(barShown(map)) << "the downloader is still on it";
        EXPECT_FLOAT_EQ(map->getDownloadProgressBar()->getPercentage(), r.shown);
        EXPECT_EQ(window->getSkipButton()->isEnabled(), r.skip);
    }
    qx::NotificationCenter::getInstance()->postNotification(Map::kDownloadProgressEvent, qx::String::create("x"));

    qx::Node* box = map->getDownloadBarBox();
    tapItem(window->getPlayButton());
    EXPECT_EQ(map->getDownloadBarBox(), box) << "PLAY again builds no second bar";
    EXPECT_EQ(messages("Download in progress"), 0u);
    EXPECT_TRUE(themes->getCurrentDownload().empty()) << "and asks for nothing";

    themes->updateProgressBar(kDownload, 65);
    advance();
    EXPECT_FLOAT_EQ(map->getDownloadProgressBar()->getPercentage(), 65.f) << "the frame reads the table";
    themes->setProgressBarToZero(kDownload);
    advance();
    EXPECT_FALSE(barShown(map)) << "0 % with the downloader idle";

    // The lobby's download failed: PLAY fetches the machine from the map.
    qx::NotificationCenter::getInstance()->postNotification(Map::kDownloadFailedEvent, qx::String::create(kDownload));
    tapItem(window->getPlayButton());
    EXPECT_EQ(themes->getCurrentDownload(), kDownload);
}

// The window's machine downloading from the lobby, turned down by the server at its link or at its archive:
// the bar drops to 0 % and SKIP turns on at once, not a frame later.
TEST_F(AdventureMapWindowsTest, ADownloadTheServerTurnsDownEmptiesTheBarAtOnce) {
    Map* map = openMap(kDownload);
    ASSERT_NE(map, nullptr);
    themes->updateProgressBar(kDownload, 30);
    Popup* window = openWindow(map);
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->getSkipButton()->isEnabled());
    for (const qxtest::PackageRefusal& refusal : qxtest::kPackageRefusals) {
        SCOPED_TRACE(refusal.step);
        themes->updateProgressBar(kDownload, 30);
        advance();
        ASSERT_NE(map->getDownloadProgressBar(), nullptr);
        ASSERT_FLOAT_EQ(map->getDownloadProgressBar()->getPercentage(), 30.f);
        qxtest::refusePackage(refusal, kDownload);
        EXPECT_FLOAT_EQ(map->getDownloadProgressBar()->getPercentage(), 0.f);
        EXPECT_TRUE(window->getSkipButton()->isEnabled());
        // No retry of the refused package may reach the next step.
        themes->onPackageStepFailed(kDownload, false);
    }
}

// The finished notice of the window's machine closes the window and enters the machine as PLAY does; one of
// another machine, or without a tag, changes nothing.
TEST_F(AdventureMapWindowsTest, TheFinishedDownloadEntersTheMachine) {
    Map* map = openMap(kDownload);
    ASSERT_NE(map, nullptr);
    map->retain();
    themes->updateProgressBar(kDownload, 30);
    Popup* window = openWindow(map);
    ASSERT_NE(window, nullptr);
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->postNotification(Map::kDownloadFinishedEvent, qx::String::create("egytian"));
    centre->postNotification(Map::kDownloadFinishedEvent, nullptr);
    EXPECT_EQ(map->getPopUpWindow(), window);
    EXPECT_EQ(transitionOn(map), nullptr);
    EXPECT_EQ(logCount("finished downloading theme from map"), 2u);

    std::filesystem::create_directories(Tools::getAssetsPathByStage(kDownload));
    centre->postNotification(Map::kDownloadFinishedEvent, qx::String::create(kDownload));
    EXPECT_EQ(map->getPopUpWindow(), nullptr);
    EXPECT_EQ(windowOn(map), nullptr);
    EXPECT_FALSE(map->isChallengeWindowPending());
    EXPECT_FALSE(observes(map, Map::kDownloadFailedEvent));
    EXPECT_TRUE(map->getDownloadingThemeTag().empty());
    EXPECT_NE(transitionOn(map), nullptr);
    advanceSeconds(0.4);
    EXPECT_TRUE(manager()->isChallengeRunning());
    EXPECT_EQ(observedDownloads(map), 0u);
    map->release();
}

// Offline, PLAY says so and leaves the window as it was; a failed download hides the bar (not one of another
// machine), and PLAY may fetch the machine again.
TEST_F(AdventureMapWindowsTest, AFailedDownloadHidesTheBarAndPlayTriesAgain) {
    Map* map = openMap(kDownload);
    ASSERT_NE(map, nullptr);
    Popup* window = openWindow(map);
    ASSERT_NE(window, nullptr);

    online = false;
    tapItem(window->getPlayButton());
    EXPECT_EQ(messages("Not Connected"), 1u);
    EXPECT_FALSE(themes->isCurrentlyDownloadingPackage(kDownload));
    EXPECT_EQ(map->getDownloadBarBox(), nullptr);
    EXPECT_TRUE(window->getSkipButton()->isEnabled());

    online = true;
    tapItem(window->getPlayButton());
    EXPECT_EQ(messages("Not Connected"), 1u);
    ASSERT_NE(map->getDownloadBarBox(), nullptr);
    letRequestsEnd();
    themes->updateProgressBar(kDownload, 40);
    advance();
    ASSERT_TRUE(barShown(map));
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->postNotification(Map::kDownloadFailedEvent, qx::String::create("egytian"));
    EXPECT_TRUE(barShown(map)) << "another machine's failure";
    centre->postNotification(Map::kDownloadFailedEvent, qx::String::create(kDownload));
    ASSERT_NE(map->getDownloadBarBox(), nullptr);
    EXPECT_FALSE(map->getDownloadBarBox()->isVisible());
    EXPECT_EQ(map->getPopUpWindow(), window) << "the window stays";
    EXPECT_TRUE(window->getSkipButton()->isEnabled());

    themes->setProgressBarToZero(kDownload);
    const size_t asked = logCount("casino is not on the device");
    tapItem(window->getPlayButton());
    EXPECT_EQ(logCount("casino is not on the device"), asked + 1);
    EXPECT_TRUE(themes->isCurrentlyDownloadingPackage(kDownload)) << "fetched again";
    size_t boxes = 0;
    for (qx::Node* child : window->getChildren()) boxes += child->getTag() == Map::kDownloadBarBoxTag;
    EXPECT_EQ(boxes, 1u) << "one bar";
}

// The close stops listening to the three download notices, even when no download ran, and gives the map its
// touches back.
TEST_F(AdventureMapWindowsTest, TheCloseStopsListeningToTheDownloads) {
    const struct {
        const char* name;
        const char* machine;
        bool downloading;
    } cases[] = {{"no download", kBuiltIn, false}, {"during a download", kDownload, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Map* map = openMap(c.machine);
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(observes(map, Map::kDownloadFinishedEvent)) << "from its making";
        if (c.downloading) themes->updateProgressBar(c.machine, 30);
        Popup* window = openWindow(map);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(observedDownloads(map), c.downloading ? 3u : 1u);
        EXPECT_FALSE(map->isMapTouchEnabled());
        tapItem(window->getCloseButton());
        advanceSeconds(Popup::kPopSeconds + 0.1);
        EXPECT_EQ(observedDownloads(map), 0u);
        EXPECT_FALSE(map->isChallengeWindowPending());
        EXPECT_EQ(map->getPopUpWindow(), nullptr);
        EXPECT_TRUE(map->isMapTouchEnabled());
        map->removeFromParentAndCleanup(true);
        advance();
        themes->setProgressBarToZero(c.machine);
    }
}

// SKIP short of gems opens the map's store on its gem page with the UI sound; nothing is charged.
TEST_F(AdventureMapWindowsTest, SkipShortOfGemsOpensTheGemStore) {
    qxtest::putWallet(kBalance, 0, kBlackDiamonds);
    Map* map = openMap(kBuiltIn);
    ASSERT_NE(map, nullptr);
    Popup* window = openWindow(map);
    ASSERT_NE(window, nullptr);
    ASSERT_GT(window->getSkipPrice(), 0);
    const size_t sounds = played(qx::AudioEventKind::PLAY_EFFECT, "adventure_map_sound_touch_UI.mp3");
    tapItem(window->getSkipButton());
    EXPECT_EQ(played(qx::AudioEventKind::PLAY_EFFECT, "adventure_map_sound_touch_UI.mp3"), sounds + 1);
    EXPECT_TRUE(map->isCoinStoreOpen());
    ASSERT_NE(map->getCoinStore(), nullptr);
    EXPECT_NE(dynamic_cast<GemCoinStoreLayer*>(map->getCoinStore()->getStore()), nullptr) << "on its gem page";
    EXPECT_EQ(g_rMyGems, 0);
    EXPECT_FALSE(manager()->getActiveChallenge()->isCompletedSuccessfully());
}

// A skip with gems on the map: 50 coins from a box around the stage's coin icon (each from two draws) fly to
// the left of the balance one after another, the reward rises with the icon, and at 3.5 s the manager ends
// the skip and builds the map again through a fade; the touches stay off until then.
TEST_F(AdventureMapWindowsTest, ASkippedChallengesCoinsFlyThenTheMapIsBuiltAgain) {
    Map* map = openMap(kBuiltIn);
    ASSERT_NE(map, nullptr);
    AdventureMapStage* stage = map->getStage(0);
    qx::Sprite* chapter = map->getChapterBg(0);
    ASSERT_NE(chapter, nullptr);
    ASSERT_EQ(stage->getParent(), chapter);
    Popup* window = openWindow(map);
    ASSERT_NE(window, nullptr);
    const size_t children = chapter->getChildrenCount();
    const int paid = static_cast<int>(manager()->calculateRewardForChallenge(manager()->getActiveChallenge()));
    const double balance = g_rMyBalance;
    // Coin i draws 2i and 2i + 1: the first coin at the box's low corner, the second at its far one.
    std::vector<uint32_t> draws = {0, 0, 1000001, 1000001};
    RandomSource::setScriptedSequence(draws);
    tapItem(window->getSkipButton());
    EXPECT_DOUBLE_EQ(g_rMyBalance, balance + paid) << "paid before the coins fly";
    EXPECT_TRUE(map->isShowingChallengeSkippedExperience());
    EXPECT_FALSE(map->isMapTouchEnabled());
    EXPECT_EQ(RandomSource::scriptedDrawCount(), 2u * AdventureMapSkipCelebration::kCoins);
    RandomSource::clearScriptedSequence();

    std::vector<qx::Sprite*> coins;
    qx::Sprite* icon = nullptr;
    qx::LabelBMFont* reward = nullptr;
    for (size_t i = children; i < chapter->getChildrenCount(); ++i) {
        qx::Node* child = chapter->getChildren()[i];
        if (auto* label = dynamic_cast<qx::LabelBMFont*>(child)) {
            reward = label;
        } else if (child->getZOrder() == 2) {
            coins.push_back(static_cast<qx::Sprite*>(child));
        } else if (child->getZOrder() == 3) {
            icon = static_cast<qx::Sprite*>(child);
        }
    }
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(reward, nullptr);
    ASSERT_EQ(coins.size(), static_cast<size_t>(AdventureMapSkipCelebration::kCoins));
    const qx::Size iconSize = icon->getContentSize();
    const float w = static_cast<float>(static_cast<int>(iconSize.width));
    const float h = static_cast<float>(static_cast<int>(iconSize.height));
    const qx::Vec2 at = stage->getPosition();
    EXPECT_FLOAT_EQ(icon->getPositionY(), at.y + iconSize.height * 0.52f);
    EXPECT_FLOAT_EQ(coins[0]->getPositionX(), at.x - w);
    EXPECT_FLOAT_EQ(coins[0]->getPositionY(), at.y + iconSize.height * 0.52f - h * 0.5f);
    const int r = 1000001;
    EXPECT_FLOAT_EQ(coins[1]->getPositionX(), at.x + 2.f * static_cast<float>(r % static_cast<int>(w)) - w);
    EXPECT_FLOAT_EQ(coins[1]->getPositionY(),
                    at.y + iconSize.height * 0.52f + static_cast<float>(r % static_cast<int>(h)) - h * 0.5f);
    for (qx::Sprite* coin : coins) {
        EXPECT_GE(coin->getPositionX(), at.x - w);
        EXPECT_LT(coin->getPositionX(), at.x + w);
        EXPECT_FLOAT_EQ(coin->getScale(), 0.f);
    }
    EXPECT_FLOAT_EQ(reward->getScale(), 0.6f);
    EXPECT_EQ(reward->getString(), std::to_string(paid));

    // Where the coins go, and the twinkle grows: left of the top bar's balance by 2.1 home buttons.
    qx::Node* home = nullptr;
    for (qx::Ref* element : *map->getUIElements()) {
        auto* node = static_cast<qx::Node*>(element);
        if (node->getTag() == Map::kHomeButtonTag) home = node;
    }
    ASSERT_NE(home, nullptr);
    qx::Node* bar = home->getParent();
    qx::LabelBMFont* balanceLabel = nullptr;
    for (qx::Node* child : bar->getChildren()) {
        auto* label = dynamic_cast<qx::LabelBMFont*>(child);
        if (label && label->getPositionX() == bar->getContentSize().width * 0.32f) balanceLabel = label;
    }
    ASSERT_NE(balanceLabel, nullptr);
    const qx::Vec2 landing = bar->convertToWorldSpace(
        qx::Vec2(balanceLabel->getPositionX() - 2.1f * home->getContentSize().width, balanceLabel->getPositionY()));
    qx::ParticleSystemQuad* glow = nullptr;
    for (qx::Node* child : map->getChildren()) {
        if (child->getZOrder() == AdventureMapSkipCelebration::kParticleZOrder)
            glow = dynamic_cast<qx::ParticleSystemQuad*>(child);
    }
    ASSERT_NE(glow, nullptr);
    EXPECT_FLOAT_EQ(glow->getPositionX(), map->convertToNodeSpace(landing).x);
    EXPECT_FLOAT_EQ(glow->getPositionY(), map->convertToNodeSpace(landing).y);

    // The first coin leaves at 0.5 s and lands 0.75 s later with its sound; the last one by 2.965 s (the tap
    // ended a frame ago).
    const size_t sounds = played(qx::AudioEventKind::PLAY_EFFECT, "coin_collect_adventure_world.mp3");
    advanceSeconds(0.55);
    EXPECT_FLOAT_EQ(coins[0]->getScale(), 0.35f);
    EXPECT_FLOAT_EQ(coins[49]->getScale(), 0.f);
    advanceSeconds(0.63);
    EXPECT_EQ(played(qx::AudioEventKind::PLAY_EFFECT, "coin_collect_adventure_world.mp3"), sounds);
    advanceSeconds(1.8);
    EXPECT_EQ(played(qx::AudioEventKind::PLAY_EFFECT, "coin_collect_adventure_world.mp3"), sounds + 50);
    EXPECT_FALSE(map->isMapTouchEnabled()) << "still off while the icon rises";
    const size_t entries = logCount("AdventureMapLayer::handleSpecialEventsOnEnter");
    advanceSeconds(0.45);
    EXPECT_EQ(logCount("AdventureMapLayer::handleSpecialEventsOnEnter"), entries);
    advanceSeconds(0.2);
    EXPECT_EQ(logCount("AdventureMapLayer::handleSpecialEventsOnEnter"), entries + 1) << "built again";
    // The map on show now is the one the restart built.
    advanceSeconds(0.5);
    Map* again = Map::instance();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isShowingChallengeSkippedExperience());
}

// A coin icon drawn without a size gives the coins a box of one point (no division by its size), and the skip
// ends at its moment all the same.
TEST_F(AdventureMapWindowsTest, ACoinIconWithoutASizeStillEndsTheSkip) {
    qx::PackageManifest::getInstance()->addImage(
        "Images/Big/Stage/Adventure_world/buy_challenge_coin_icon_adventure_world-hd.png", 0, 0);
    Map* map = openMap(kBuiltIn);
    ASSERT_NE(map, nullptr);
    Popup* window = openWindow(map);
    ASSERT_NE(window, nullptr);
    tapItem(window->getSkipButton());
    EXPECT_TRUE(map->isShowingChallengeSkippedExperience());
    EXPECT_FALSE(logged("the stage is not built: no coins")) << "the coins fly from the icon";
    const size_t entries = logCount("AdventureMapLayer::handleSpecialEventsOnEnter");
    advanceSeconds(Map::kSkippedExperienceSeconds + 0.1);
    EXPECT_EQ(logCount("AdventureMapLayer::handleSpecialEventsOnEnter"), entries + 1) << "built again";
}

}  // namespace
