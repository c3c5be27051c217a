// The level-250 celebration: the lounge unlocked as the show starts, the camera flashes' cycle, the enter
// button (the lounge at once when its package is there, else its download with a bar that follows the
// lounge's package only and goes away whole when the download fails), a finished lounge download opening
// the lounge by itself, and the close button's one answer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "bonus/FeaturePackage.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ShellGlobals.h"
#include "data/String.h"
#include "data/Values.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "net/ContentManager.h"
#include "net/ThemeDownloadManager.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Scene.h"
#include "platform/jni/JniHelper.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/LevelComplete.h"
#include "support/GameTest.h"
#include "support/ScreenPictures.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"
#include "vip/VIPLevelUp.h"
#include "vip/VipLounge.h"

namespace {

// One tag serves as the package name to install, the tag of the download progress posted and the
// theme expected to be current after entry, so all three stay in step.
constexpr const char* kLounge = "vip_lounge";

// Callback target that counts its calls, so that one answer can be told from two. The test keeps
// it on the stack, where it must stay in scope until the closing fade has called it.
class Responder : public qx::Ref {
public:
    void onClosed() { ++calls; }
    int calls = 0;
};

// Each case puts a celebration on the running scene with start(), moves time on with
// advanceSeconds() or posts download notifications by hand, then reads the outcome from the
// celebration's getters, the audio record and the log. Saved settings, the download manager and
// the random source are shared by all cases, so SetUp and TearDown put back what a case may
// change.
class VIPLevelUpTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        qxtest::GameTest::SetUp();
        // The signature ()J returns a Java long, hence the explicit int64_t around the value.
        qx::JniHelper::registerStandIn(
            "com/kestrova/quorvex/utils/Tools", "getFreeSpace", "()J",
            [](const std::vector<qx::JniValue>&) { return qx::JniValue(int64_t{1000000000}); });
        g_sCurrentTheme = "casino";  // a machine: the lounge is unlocked only by what is saved
        // Saved state would carry over from an earlier case. Starting from false is what lets the
        // later checks show that the show itself did the unlocking.
        AppSettings::setIsVIPUnlocked(false);
        scene = runScene();
    }
    void TearDown() override {
        // The manager outlives the case, so the progress posted for either tag is dropped here,
        // before the base fixture comes down. Leftover scripted random values would likewise be
        // drawn by the next case.
        downloads()->clearCurrentDownload(kLounge);
        downloads()->clearCurrentDownload("kitties");
        RandomSource::clearScriptedSequence();
        qxtest::GameTest::TearDown();
    }

    static ThemeDownloadManager* downloads() {
        return ContentManager::sharedContentManager()->getThemeDownloadManager();
    }
    // Adds the celebration at z 22, as the level-complete popup does, before starting the show. It
    // returns null when creation fails, so callers assert on the result first.
    VIPLevelUp* start() {
        VIPLevelUp* celebration = VIPLevelUp::create();
        if (!celebration) return nullptr;
        scene->addChild(celebration, 22);
        celebration->startUnlockExperience();
        return celebration;
    }
    // Updates the manager's own percentage first and then notifies, so an observer finds the same
    // number whether it reads the manager or the dictionary sent with the event.
    static void postProgress(const std::string& tag, int percent) {
        downloads()->updateProgressBar(tag, percent);
        qx::Dictionary* info = qx::Dictionary::create();
        info->setObject(qx::String::create(tag), "themeTag");
        info->setObject(qx::Integer::create(percent), "percent");
        qx::NotificationCenter::getInstance()->postNotification("THEME_DOWNLOAD_PROGRESS_CHANGED", info);
    }
    // Matches the exact path and the kind. Music is recorded under another kind, so a check on a
    // music track has to pass PLAY_MUSIC or it counts nothing.
    size_t played(const std::string& path, qx::AudioEventKind kind = qx::AudioEventKind::PLAY_EFFECT) const {
        size_t count = 0;
        for (const qx::AudioEvent& e : audioRecord()) count += e.kind == kind && e.path == path;
        return count;
    }
    size_t calls(qx::AudioEventKind kind) const {
        size_t count = 0;
        for (const qx::AudioEvent& e : audioRecord()) count += e.kind == kind;
        return count;
    }
    // Counts direct children only. A result above 1 means that an earlier download display left
    // its bar behind.
    int fillBarsOn(qx::Node* popup) const {
        int count = 0;
        for (qx::Node* child : popup->getChildren()) count += dynamic_cast<qx::ProgressTimer*>(child) != nullptr;
        return count;
    }
    // Entry is read from the log, so it can be checked after the celebration has left the scene.
    bool loungeOpened() const { return logged("user entered VIP Lounge"); }

    qx::Scene* scene = nullptr;
};

// The level-complete popup plays the celebration at exactly level 250, inside itself at z 22.
TEST_F(VIPLevelUpTest, TheLevelCompletePopupPlaysItAtLevel250Only) {
    const struct {
        int level;
        bool celebration;
    } cases[] = {{249, false}, {250, true}, {251, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Reset on each pass: the level 250 pass saves true, which would otherwise make the 251
        // pass fail its check of the flag.
        AppSettings::setIsVIPUnlocked(false);
        g_nLevel = c.level;
        LevelComplete* popup = LevelComplete::create();
        ASSERT_NE(popup, nullptr);
        scene->addChild(popup);
        popup->dispThemeUnlockedLayer();
        VIPLevelUp* celebration = nullptr;
        for (qx::Node* child : popup->getChildren()) {
            if (auto* found = dynamic_cast<VIPLevelUp*>(child)) celebration = found;
        }
        EXPECT_EQ(celebration != nullptr, c.celebration);
        if (celebration) {
            EXPECT_EQ(celebration->getZOrder(), 22);
        }
        EXPECT_EQ(AppSettings::getIsVIPUnlocked(), c.celebration);
        popup->removeFromParentAndCleanup(true);
    }
}

// The level-250 popup holds the celebration's pictures from its opening: its close builds the celebration, its
// flashes and the download display without decoding a picture in their frames.
TEST_F(VIPLevelUpTest, TheLevel250PopupHoldsTheCelebrationsPicturesDecodedAhead) {
    g_nLevel = 250;
    LevelComplete* popup = LevelComplete::create();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->hasUnlockedTheme());
    scene->addChild(popup);
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    cache->waitForAsyncLoads();  // as the host does between frames
    advance();
    cache->removeUnusedTextures();  // held through the game's purge as well
    // Taken after the wait and the purge, so decoding done up to here is left out and the
    // difference covers only the celebration, its flashes and the download display.
    const uint64_t before = cache->decodesInPlace();
    popup->dispThemeUnlockedLayer();
    VIPLevelUp* celebration = nullptr;
    for (qx::Node* child : popup->getChildren()) {
        if (auto* found = dynamic_cast<VIPLevelUp*>(child)) celebration = found;
    }
    ASSERT_NE(celebration, nullptr);
    advanceSeconds(3.05);  // the flashes from t = 1 s
    // The package has to be absent for the press below to take the download path. With it present
    // the lounge would open and there would be no caption to check.
    ASSERT_FALSE(Tools::canEnterTheme(kLounge));
    celebration->onEnterVIPLoungePressed();
    // Posted after the press, since progress that arrives before it builds no display.
    postProgress(kLounge, 40);
    ASSERT_NE(celebration->getDownloadCaption(), nullptr);
    advance();
    EXPECT_EQ(cache->decodesInPlace() - before, 0u) << "the last: " << cache->lastDecodedInPlace();
    // Compared with an empty vector instead of testing for emptiness, so a failure prints the
    // entries that were returned.
    EXPECT_EQ(qxtest::undeclaredPictures(celebration, VIPLevelUp::pictures()), std::vector<std::string>());
    popup->removeFromParentAndCleanup(true);
}

TEST_F(VIPLevelUpTest, TheShowUnlocksTheLoungeAtOnceAndBringsThePopupIn) {
    VIPLevelUp* celebration = start();
    ASSERT_NE(celebration, nullptr);
    EXPECT_TRUE(AppSettings::getIsVIPUnlocked()) << "unlocked as soon as the show starts";
    EXPECT_EQ(played("Sound/Valentine/vip_lounge_level_250_reached_sound_bg.mp3", qx::AudioEventKind::PLAY_MUSIC), 1u);
    // Read before any time has passed: the popup starts fully transparent and must be opaque by t
    // = 1.1 + 2.0 = 3.1 s.
    EXPECT_EQ(celebration->getPopup()->getOpacity(), 0);
    advanceSeconds(1.1);
    EXPECT_EQ(played("Sound/Valentine/vip_lounge_level_250_reached_sound_crowd_cheering.mp3"), 1u);
    advanceSeconds(2.0);
    EXPECT_EQ(celebration->getPopup()->getOpacity(), 255);
    EXPECT_EQ(celebration->getMenu()->getOpacity(), 255);
    EXPECT_EQ(celebration->getEnterButton()->getTag(), VIPLevelUp::kEnterButtonTag);
    EXPECT_EQ(celebration->getCloseButton()->getTag(), VIPLevelUp::kCloseButtonTag);
    EXPECT_EQ(celebration->getMenu()->getTouchPriority(), ModalLayer::kTouchPriority);
}

// Six flashes in a 9 s cycle from t = 1 s, each at one of six places with one of three sounds.
TEST_F(VIPLevelUpTest, TheCameraFlashesKeepTheirCycleUntilClosing) {
    // Values are drawn in pairs, place then sound: (0,0), (1,1), (2,2), (3,0), (4,1), (5,2). One
    // cycle therefore uses each of the six places once and each of the three sounds twice.
    RandomSource::setScriptedSequence({0, 0, 1, 1, 2, 2, 3, 0, 4, 1, 5, 2});
    VIPLevelUp* celebration = start();
    ASSERT_NE(celebration, nullptr);
    const std::string sounds[] = {
        "Sound/Valentine/vip_lounge_level_250_reached_sound_camera_flash_1.mp3",
        "Sound/Valentine/vip_lounge_level_250_reached_sound_camera_flash_2.mp3",
        "Sound/Valentine/vip_lounge_level_250_reached_sound_camera_flash_3.mp3",
    };
    advanceSeconds(1.05);
    // Asserted, not just expected, because back() on an empty list below would be undefined.
    ASSERT_FALSE(celebration->getBackground()->getChildren().empty()) << "the first flash at t = 1 s";
    const qx::Size back = celebration->getBackground()->getContentSize();
    // The newest child is the flash just fired at place 0, which is 10% across and 55% up. On a
    // 1000 by 600 background that would be (100, 330).
    EXPECT_EQ(celebration->getBackground()->getChildren().back()->getPosition(),
              qx::Vec2(back.width * 0.1f, back.height * 0.55f));
    advanceSeconds(8.8);  // t = 9.85: the cycle's six flashes
    for (const std::string& sound : sounds) EXPECT_EQ(played(sound), 2u) << sound;
    advanceSeconds(0.3);  // t = 10.15: the next cycle's first
    EXPECT_EQ(played(sounds[0]), 3u);

    celebration->onClose();
    // Nine seconds is a whole cycle, long enough for the five flashes still due in this one to
    // have shown up. The celebration is not touched again, as closing takes it off the scene after
    // its fade.
    advanceSeconds(9.0);
    size_t flashes = 0;
    for (const std::string& sound : sounds) flashes += played(sound);
    // Six from the first cycle plus the one at t = 10 s.
    EXPECT_EQ(flashes, 7u) << "no flash once closing has started";
}

TEST_F(VIPLevelUpTest, EnterOpensTheLoungeWhenItsPackageIsThere) {
    // Installed before the press, which chooses between opening the lounge and downloading it by
    // whether the package is there.
    bonustest::installMachinePackage(kLounge);
    VIPLevelUp* celebration = start();
    ASSERT_NE(celebration, nullptr);
    advanceSeconds(3.0);
    // Entering takes the celebration off its parent, which gives up the parent's reference. This
    // extra one keeps the object alive for the checks that follow, until the release below.
    celebration->retain();
    celebration->onEnterVIPLoungePressed();
    EXPECT_EQ(celebration->getParent(), nullptr);
    EXPECT_FALSE(celebration->isObservingDownloads());
    EXPECT_GT(calls(qx::AudioEventKind::STOP_ALL_EFFECTS), 0u) << "the celebration's sounds stop";
    EXPECT_GT(calls(qx::AudioEventKind::STOP_MUSIC), 0u);
    celebration->release();
    advanceSeconds(1.0);
    EXPECT_TRUE(loungeOpened());
    // SetUp left "casino" here, so this value can only come from the stage change.
    EXPECT_EQ(g_sCurrentTheme, kLounge);
}

// The display follows the lounge's package only, and a failed download takes all of it away, fill bar
// included, so a retry shows one bar.
TEST_F(VIPLevelUpTest, TheDownloadBarFollowsTheLoungeOnlyAndAFailureTakesItAway) {
    VIPLevelUp* celebration = start();
    ASSERT_NE(celebration, nullptr);
    postProgress(kLounge, 30);
    EXPECT_EQ(celebration->getDownloadFillBar(), nullptr) << "no display before enter";

    celebration->onEnterVIPLoungePressed();
    EXPECT_TRUE(celebration->isDownloading());
    EXPECT_GE(downloads()->getPercentForPackage(kLounge), 1) << "the package is asked for";
    qx::ProgressTimer* bar = celebration->getDownloadFillBar();
    ASSERT_NE(bar, nullptr);
    celebration->onEnterVIPLoungePressed();  // pressed again while downloading
    EXPECT_EQ(fillBarsOn(celebration->getPopup()), 1);

    const struct {
        const char* tag;
        int percent;
        float bar;
    } progress[] = {{kLounge, 40, 40.f}, {"kitties", 75, 40.f}, {kLounge, 60, 60.f}};
    for (const auto& p : progress) {
        SCOPED_TRACE(p.tag);
        postProgress(p.tag, p.percent);
        EXPECT_FLOAT_EQ(bar->getPercentage(), p.bar);
        EXPECT_TRUE(celebration->getDownloadFrame()->isVisible());
        EXPECT_TRUE(celebration->getDownloadCaption()->isVisible());
    }

    // This event carries no tag. After it the bar pointer held above must not be used, since the
    // display it belonged to has been taken down.
    qx::NotificationCenter::getInstance()->postNotification("THEME_DOWNLOAD_PROGRESS_FAILED");
    EXPECT_FALSE(celebration->isDownloading());
    EXPECT_FALSE(celebration->isObservingDownloads());
    EXPECT_EQ(celebration->getDownloadFillBar(), nullptr);
    EXPECT_EQ(celebration->getDownloadFrame(), nullptr);
    EXPECT_EQ(fillBarsOn(celebration->getPopup()), 0) << "the fill bar goes with the rest of the display";

    celebration->onEnterVIPLoungePressed();
    EXPECT_TRUE(celebration->isDownloading());
    // The failure ended the observing, so a retry has to register again or its progress would
    // never reach the new bar.
    EXPECT_TRUE(celebration->isObservingDownloads());
    EXPECT_EQ(fillBarsOn(celebration->getPopup()), 1);
}

TEST_F(VIPLevelUpTest, AFinishedLoungeDownloadOpensTheLounge) {
    VIPLevelUp* celebration = start();
    ASSERT_NE(celebration, nullptr);
    qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
    // The finished event carries the tag itself as a string, unlike the progress event, which
    // carries a dictionary.
    center->postNotification("THEME_DOWNLOAD_FINISHED_EVENT", qx::String::create("kitties"));
    EXPECT_NE(celebration->getParent(), nullptr) << "another machine's download opens nothing";

    bonustest::installMachinePackage(kLounge);  // the download has unpacked it
    // Keeps the celebration readable after the event has taken it off the scene.
    celebration->retain();
    center->postNotification("THEME_DOWNLOAD_FINISHED_EVENT", qx::String::create(kLounge));
    EXPECT_EQ(celebration->getParent(), nullptr);
    celebration->release();
    advanceSeconds(1.0);
    EXPECT_TRUE(loungeOpened()) << "without a press of enter";
}

TEST_F(VIPLevelUpTest, CloseFadesOutAndAnswersOnce) {
    Responder responder;
    VIPLevelUp* celebration = start();
    ASSERT_NE(celebration, nullptr);
    celebration->registerResponder(&responder, callfunc_selector(Responder::onClosed));
    advanceSeconds(3.0);
    celebration->retain();
    celebration->onClose();
    // The second call comes while the first one's fade is still running and must not add a second
    // answer.
    celebration->onClose();
    // True from the call itself, well before the fade ends and the responder hears of it.
    EXPECT_TRUE(celebration->isClosed());
    advanceSeconds(0.5);
    EXPECT_EQ(responder.calls, 0) << "after the 1 s fade";
    // 0.5 + 0.6 = 1.1 s, just past the end of the fade. The retain above keeps the celebration
    // valid for the checks after its removal.
    advanceSeconds(0.6);
    EXPECT_EQ(responder.calls, 1);
    EXPECT_EQ(celebration->getParent(), nullptr);
    EXPECT_FALSE(celebration->isObservingDownloads());
    EXPECT_TRUE(AppSettings::getIsVIPUnlocked()) << "closed without entering: still unlocked";
    celebration->release();
}

}  // namespace
