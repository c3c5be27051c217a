// The Java half's callbacks: every export exists under its JNI name, the work that touches the game runs on
// the game thread in a later frame (never during the call, on the Java thread), the forwarded operations
// receive the converted values, and the testers' entries work only in the debug form.

#include <gtest/gtest.h>
#include <jni.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/NativeCallbacks.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "lobby/SettingLayer.h"
#include "net/ContentManager.h"
#include "net/FeatureDownloadManager.h"
#include "net/TaskManager.h"
#include "net/ThemeDownloadManager.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "social/AdManager.h"
#include "social/ChartboostAdNetwork.h"
#include "social/FBAudienceAdNetwork.h"
#include "social/FacebookManager.h"
#include "store/promotions/EmailPromoLayer.h"
#include "support/GameTest.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"
#include "vip/LoungePackage.h"
#include "vip/VipLounge.h"

extern "C" {
// The exports, as the Java half's classes declare them.
void Java_com_kestrova_quorvex_utils_Tools_emailCallback(JNIEnv*, jclass, jstring, jint);
// These declarations are written by hand, and extern "C" names carry no parameter types. A
// misspelled name fails to link, but a wrong parameter list still links and then misreads its
// arguments, so a changed export must be changed here too.
void Java_com_kestrova_quorvex_utils_Tools_editTextServerIPCallback(JNIEnv*, jclass, jstring);
void Java_com_kestrova_quorvex_utils_Tools_editTextSearchStageCallback(JNIEnv*, jclass, jstring);
void Java_com_kestrova_quorvex_utils_Tools_editTextSearchStageOnDismissCallback(JNIEnv*, jclass);
// The value is a jlong, so balances beyond 32 bits can pass. The editor's test below sends 2^40
// and 9,000,000,000 through the operation behind this entry.
void Java_com_kestrova_quorvex_utils_Tools_editTextSetPlayerDataCallback(JNIEnv*, jclass, jstring, jlong);
void Java_com_kestrova_quorvex_utils_Tools_callUpgradeDownloadProgress(JNIEnv*, jclass, jstring, jint);
void Java_com_kestrova_quorvex_utils_Tools_setDefaultAlphaPixelFormat(JNIEnv*, jclass);
void Java_com_kestrova_quorvex_utils_Tools_saveExitTournamentResult(JNIEnv*, jclass, jboolean);
void Java_com_kestrova_quorvex_utils_Tools_startLoadingProgress(JNIEnv*, jclass, jstring, jint);
void Java_com_kestrova_quorvex_utils_Tools_callStopLoadingProgress(JNIEnv*, jclass);
void Java_com_kestrova_quorvex_utils_Tools_callPostNotification(JNIEnv*, jclass, jstring, jstring);
void Java_com_kestrova_quorvex_utils_Tools_callPlayEffect(JNIEnv*, jclass, jstring);
void Java_com_kestrova_quorvex_utils_Tools_callReportQXEvent(JNIEnv*, jclass, jstring, jstring);
void Java_com_kestrova_quorvex_utils_Tools_onDataRestoreDialogConfirmed(JNIEnv*, jclass);
// This is the one export here that returns a value, so it has to answer during the call and cannot
// wait for a later frame.
jboolean Java_com_kestrova_quorvex_utils_Tools_didFetchCoinStore(JNIEnv*, jclass);
// The second parameter is jobject from here to the ad listeners because Java declares these
// methods on an instance. The static ones of Tools and BackupManager receive a jclass.
void Java_com_kestrova_quorvex_utils_FacebookManager_facebookIdChange(JNIEnv*, jobject, jstring);
void Java_com_kestrova_quorvex_utils_FacebookManager_connectionStatusUpdate(JNIEnv*, jobject, jstring);
void Java_com_kestrova_quorvex_utils_FacebookManager_reportQXEvent(JNIEnv*, jobject, jstring, jstring);
void Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidCacheRewardedVideo(JNIEnv*, jobject, jstring);
void Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidDisplayRewardedVideo(JNIEnv*, jobject, jstring);
// A load failure brings two texts, the placement first and the error second. Both are jstring, so
// swapping them would still compile.
void Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidFailToLoadRewardedVideo(JNIEnv*, jobject, jstring,
                                                                                            jstring);
void Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidCloseRewardedVideo(JNIEnv*, jobject, jstring);
void Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidClickRewardedVideo(JNIEnv*, jobject, jstring);
void Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidCompleteRewardedVideo(JNIEnv*, jobject, jstring,
                                                                                          jint);
void Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidDisplayInterstitial(JNIEnv*, jobject, jstring);
void Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidClickInterstitial(JNIEnv*, jobject, jstring);
void Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidFailToLoadInterstitial(JNIEnv*, jobject, jstring,
                                                                                           jstring);
void Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_reportQXEvent(JNIEnv*, jobject, jstring, jstring);
void Java_com_kestrova_quorvex_utils_FacebookVideoAdListener_FBdidCacheRewardedVideo(JNIEnv*, jobject, jstring);
void Java_com_kestrova_quorvex_utils_FacebookVideoAdListener_FBdidDisplayRewardedVideo(JNIEnv*, jobject, jstring);
void Java_com_kestrova_quorvex_utils_FacebookVideoAdListener_FBdidFailToLoadRewardedVideo(JNIEnv*, jobject, jstring,
                                                                                          jstring);
void Java_com_kestrova_quorvex_utils_FacebookVideoAdListener_FBdidCloseRewardedVideo(JNIEnv*, jobject, jstring);
void Java_com_kestrova_quorvex_utils_FacebookVideoAdListener_FBdidClickRewardedVideo(JNIEnv*, jobject, jstring);
// Unlike the other network's completion entry, this one carries no reward amount.
void Java_com_kestrova_quorvex_utils_FacebookVideoAdListener_FBdidCompleteRewardedVideo(JNIEnv*, jobject, jstring);
void Java_com_kestrova_quorvex_utils_FacebookInterstitialAdListener_FBdidDisplayInterstitial(JNIEnv*, jobject, jstring);
void Java_com_kestrova_quorvex_utils_FacebookInterstitialAdListener_FBdidDismissInterstitial(JNIEnv*, jobject, jstring);
void Java_com_kestrova_quorvex_utils_FacebookInterstitialAdListener_FBdidFailToLoadInterstitial(JNIEnv*, jobject,
                                                                                                jstring, jstring);
void Java_com_kestrova_quorvex_utils_FacebookInterstitialAdListener_FBdidLoadInterstitial(JNIEnv*, jobject, jstring);
void Java_com_kestrova_quorvex_utils_FacebookInterstitialAdListener_FBdidClickInterstitial(JNIEnv*, jobject, jstring);
void Java_com_kestrova_quorvex_utils_FacebookInterstitialAdListener_FBdidLoggingImpressionInterstitial(JNIEnv*, jobject,
                                                                                                       jstring);
void Java_com_kestrova_quorvex_utils_BackupManager_encryptDecryptAndCleanup(JNIEnv*, jclass, jstring);
}

namespace {

using AdEvent = NativeCallbacks::AdEvent;

// The fixture gives each case a running scene, an empty game-thread queue and a thread that counts
// as the game's. A case makes its call through fromJavaThread, checks that nothing has changed
// yet, then runs frames on the test's own thread and checks the result. Globals, the shared ad
// manager and the texture default outlive a case, so SetUp and TearDown put them back between
// them.
class NativeCallbacksTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The sound case waits for a recorded effect, so sound is switched on whatever the earlier
        // value was. TearDown restores that value.
        savedSound = g_fSound;
        g_fSound = true;
        g_didFetchCoinStore = false;
        runScene();
        // The game thread makes the hub, as the launch does; a fresh one, so no reply left by an earlier case
        // stands in the game-thread queue ahead of the callbacks' work.
        TaskManager::purgeTaskManager();
        // A callback does not make the hub itself; it drops its work when there is none. Without
        // this line the cases that wait for a result would time out with nothing done.
        TaskManager::getTaskManager();
        // SetUp, the test body and the frames it runs share one thread, so this id stands for the
        // game thread in later comparisons.
        gameThread = std::this_thread::get_id();
    }
    // The package is installed before the lounge is created. The lounge comes back unattached, and
    // the caller adds it to the running scene.
    static VipLounge* createLounge() {
        viptest::installLoungePackage();
        return VipLounge::create();
    }

    void TearDown() override {
        // The ad manager is shared by all cases, so a null network is registered under each name
        // to replace the one a case may have added. It is done for both names even if the case
        // added none.
        AdManager::sharedManager()->addNetwork(ChartboostAdNetwork::kName, nullptr);
        AdManager::sharedManager()->addNetwork(FBAudienceAdNetwork::kName, nullptr);
        TaskManager::purgeTaskManager();
        GameTest::TearDown();
        g_fSound = savedSound;
        g_didFetchCoinStore = false;
        // The pixel format is a process-wide default that two of the cases change to RGBA4444.
        // Left in place, it would affect textures made by later tests.
        qx::Texture2D::setDefaultAlphaPixelFormat(qx::Texture2D::PixelFormat::DEFAULT);
    }

    // The call as the Java half makes it: on a thread of its own, which has ended when this returns.
    static void fromJavaThread(const std::function<void()>& call) {
        // The join makes two things true: everything the call wrote is visible to the test without
        // a lock, and lambdas may capture the test's locals by reference, since the thread cannot
        // outlive them. It also gives "during the call" a clear end, because no frame runs until
        // this returns.
        std::thread java(call);
        java.join();
    }

    bool savedSound = true;
    std::thread::id gameThread;
};

TEST_F(NativeCallbacksTest, APostedNotificationArrivesInALaterFrameOnTheGameThreadWithItsValue) {
    struct Observer : qx::Ref {};
    qx::RefPtr<Observer> observer(new Observer());
    // The new object starts with one reference and the RefPtr adds its own. Releasing the first
    // leaves the RefPtr as sole owner, so the observer goes away with it at the end of the test.
    observer->release();
    std::vector<std::string> values;
    bool onGameThread = false;
    qx::NotificationCenter::getInstance()->addObserver(observer.get(), "JAVA_HALF_SAID", [&](qx::Ref* object) {
        auto* text = dynamic_cast<qx::String*>(object);
        // A payload of another type, or none, is recorded as a marker text. The comparison below
        // then fails with a readable message and no null pointer is followed.
        values.push_back(text ? text->getString() : "<no string>");
        // The thread is noted inside the handler, since that is the code whose thread matters.
        // Checking it in the test body would prove nothing.
        onGameThread = std::this_thread::get_id() == gameThread;
    });
    // The text mixes one-, two- and four-byte UTF-8 characters: "caf", an accented e (C3 A9), a
    // space and a slot machine sign (F0 9F 8E B0), ten bytes in all. Each byte must arrive
    // unchanged. The call goes to NativeCallbacks directly, so the conversion from a jstring is
    // not covered here.
    const std::string value = "caf\xC3\xA9 \xF0\x9F\x8E\xB0";
    fromJavaThread([&] { NativeCallbacks::callPostNotification("JAVA_HALF_SAID", value); });
    EXPECT_TRUE(values.empty()) << "nothing is posted during the call";
    // The game thread runs one handed-over task a frame, so it may come a few frames later.
    for (int frame = 0; frame < 10 && values.empty(); ++frame) advance();
    // The whole list is compared, so a second delivery in the same frame fails as well as a wrong
    // value.
    ASSERT_EQ(values, std::vector<std::string>{value});
    EXPECT_TRUE(onGameThread);
    // The handler holds references to this function's locals, so it is taken off before they go
    // out of scope.
    qx::NotificationCenter::getInstance()->removeAllObservers(observer.get());
}

// Each callback changes nothing during the call; a few frames later the forwarded operation has run.
TEST_F(NativeCallbacksTest, EachCallbackDoesItsWorkOnlyInALaterFrame) {
    VipLounge* lounge = createLounge();
    EmailPromoLayer* offer = EmailPromoLayer::create();
    SettingLayer* settings = SettingLayer::create();
    ASSERT_TRUE(lounge && offer && settings);
    qx::Scene* scene = qx::Director::getInstance()->getRunningScene();
    // The callbacks are given values and no pointer to a screen. The screens therefore stand in
    // the running scene, where the e-mail and server address cases expect them to take the value.
    scene->addChild(lounge);
    scene->addChild(offer);
    scene->addChild(settings);
    // This pointer is kept because one case reads the network's interstitial mark. The audience
    // network is judged by its log lines, so no pointer to it is needed.
    ChartboostAdNetwork* chartboost = ChartboostAdNetwork::create();
    AdManager::sharedManager()->addNetwork(ChartboostAdNetwork::kName, chartboost);
    AdManager::sharedManager()->addNetwork(FBAudienceAdNetwork::kName, FBAudienceAdNetwork::create());
    ContentManager* content = ContentManager::sharedContentManager();
    const std::string feature = "money_train";
    // The progress case relies on this name counting as a feature. If it stopped doing so, the
    // case would test the theme route twice, so the test ends here with a clear cause.
    ASSERT_TRUE(Tools::isDownloadableFeature(feature));

    // The call runs on the Java thread, and done is asked on the game thread, once before any
    // frame and once after. It must therefore be false until its own call has taken effect, and
    // asking it must change nothing.
    struct Case {
        const char* what;
        std::function<void()> call;
        std::function<bool()> done;
    };
    // The cases run in order on one set of screens and managers, and nothing is reset between
    // them. A new case needs a value that no earlier one has produced, as with the 40 and 30
    // percent of the two progress cases. The testers' entries name the debug form explicitly, so
    // they are exercised in every build.
    const std::vector<Case> cases = {
        {"e-mail for the VIP lounge", [] { NativeCallbacks::emailCallback("vip@example.com", 2); },
         [&] { return lounge->getEnteredEmail() == "vip@example.com"; }},
        {"e-mail for the e-mail offer", [] { NativeCallbacks::emailCallback("promo@example.com", 1); },
         [&] { return offer->getEnteredEmail() == "promo@example.com"; }},
        {"server address", [] { NativeDebugCallbacks<true>::editTextServerIPCallback("10.0.0.7:8080"); },
         [] { return g_baseApiUrl == "http://10.0.0.7:8080/qx-server-git/mobile/"; }},
        {"player data: coins", [] { NativeDebugCallbacks<true>::editTextSetPlayerDataCallback("coins", 5000); },
         [] { return g_rMyBalance == 5000.0 && AppSettings::getBalance() == 5000.0; }},
        {"social-network id", [] { NativeCallbacks::facebookIdChange("fb-77"); },
         [] { return AppSettings::getFBId() == "fb-77"; }},
        {"connection status", [] { NativeCallbacks::connectionStatusUpdate("OPENED"); },
         [] { return FacebookManager::getInstance()->getConnectStatus() == "OPENED"; }},
        {"event report", [] { NativeCallbacks::reportQXEvent("a", "b"); },
         [this] { return logged("FacebookManager::onReportQXEvent - a : b"); }},
        {"theme package progress", [] { NativeCallbacks::callUpgradeDownloadProgress("casino", 40); },
         [content] { return content->getThemeDownloadManager()->getPercentForPackage("casino") == 40; }},
        {"feature package progress", [feature] { NativeCallbacks::callUpgradeDownloadProgress(feature, 30); },
         [content, feature] {
             // Both managers are asked: the feature manager must hold 30 and the theme manager
             // must still say 0 for the same name. Looking at the first alone would miss progress
             // that was sent to both.
             return content->getFeatureDownloadManager()->getPercentForPackage(feature) == 30 &&
                    content->getThemeDownloadManager()->getPercentForPackage(feature) == 0;
         }},
        {"loading bar", [] { NativeCallbacks::startLoadingProgress("Loading", 5); },
         [this] { return postCount("START_LOADING_PROGRESS") == 1; }},
        {"sound effect", [] { NativeCallbacks::callPlayEffect("Sound/AllSound/button.mp3"); },
         [this] {
             // The record may hold other sounds too, so it is searched for a played effect with
             // this exact path and not compared as a whole.
             for (const qx::AudioEvent& event : audioRecord()) {
                 if (event.kind == qx::AudioEventKind::PLAY_EFFECT && event.path == "Sound/AllSound/button.mp3") {
                     return true;
                 }
             }
             return false;
         }},
        {"first network's interstitial",
         [] { NativeCallbacks::chartboostEvent(AdEvent::DISPLAY_INTERSTITIAL, "Home"); },
         [chartboost] { return chartboost->getInterstitialMark(); }},
        {"first network's video load failure",
         [] { NativeCallbacks::chartboostEvent(AdEvent::FAIL_TO_LOAD_REWARDED_VIDEO, "Store", "NO_AD_FOUND"); },
         [this] { return logged("Failed to load Chartboost Rewarded Video ad. error: NO_AD_FOUND"); }},
        {"audience network's load failure",
         [] { NativeCallbacks::audienceEvent(AdEvent::FAIL_TO_LOAD_INTERSTITIAL, "Lobby", "no fill"); },
         [this] { return logged("FBAudienceAdNetwork::didFailToLoadInterstitial - FBInterstitial, Error no fill"); }},
    };
    for (const Case& c : cases) {
        // The checks in this loop share the same lines for all cases, so the trace is what tells
        // which case failed. The checks are EXPECTs, which lets the remaining cases run after a
        // failure.
        SCOPED_TRACE(c.what);
        fromJavaThread(c.call);
        EXPECT_FALSE(c.done()) << "changed during the call";
        // The sound service plays its effect 0.01 s after the hand-over.
        runFrames(4);
        EXPECT_TRUE(c.done());
    }
    // Both e-mail cases have run completely by now, so the search covers the call, the hand-over
    // and the screens' own handling.
    EXPECT_FALSE(logged("vip@example.com")) << "the player's address is never logged";
    EXPECT_FALSE(logged("promo@example.com"));
}

// No frame runs between a call and its check here. That is the point of the test: these entries
// must have finished, with their effect in place, when the Java thread ends.
TEST_F(NativeCallbacksTest, TheDirectEntriesAnswerOnTheCallingThread) {
    fromJavaThread([] { NativeCallbacks::setDefaultAlphaPixelFormat(); });
    EXPECT_EQ(qx::Texture2D::getDefaultAlphaPixelFormat(), qx::Texture2D::PixelFormat::RGBA4444);
    fromJavaThread([] { NativeCallbacks::saveExitTournamentResult(true); });
    fromJavaThread([] { NativeCallbacks::saveExitTournamentResult(false); });
    EXPECT_TRUE(logged("RESULT- YEAH"));
    EXPECT_TRUE(logged("RESULT- NEAH"));
    // The export is called with a null environment and class, so it must answer from the flag
    // alone. SetUp cleared the flag, which makes the first answer false whatever an earlier case
    // left.
    EXPECT_EQ(Java_com_kestrova_quorvex_utils_Tools_didFetchCoinStore(nullptr, nullptr), JNI_FALSE);
    g_didFetchCoinStore = true;
    EXPECT_EQ(Java_com_kestrova_quorvex_utils_Tools_didFetchCoinStore(nullptr, nullptr), JNI_TRUE);
}

// Each input here sits just outside what is accepted: kinds 0 and 3 around the offer's 1 and the
// lounge's 2, near misses of field names, and an unknown placement. The test shows that such input
// is ignored, with no fallback to a default target.
TEST_F(NativeCallbacksTest, KindsFieldsAndNetworksNotListedChangeNothing) {
    VipLounge* lounge = createLounge();
    EmailPromoLayer* offer = EmailPromoLayer::create();
    // Both screens are present so that an address given to the wrong one would be seen. With no
    // screen in the scene the test would pass for the wrong reason.
    qx::Director::getInstance()->getRunningScene()->addChild(lounge);
    qx::Director::getInstance()->getRunningScene()->addChild(offer);
    // The starting values differ from the 5000 sent below, so an entry that took effect would show
    // up in the checks.
    Wallet::putBalance(100.0, "test");
    Wallet::putGems(7, "test");
    g_nLevel = 3;
    fromJavaThread([] {
        NativeCallbacks::emailCallback("other@example.com", 3);
        NativeCallbacks::emailCallback("zero@example.com", 0);
        // Only the exact field names count.
        NativeDebugCallbacks<true>::editTextSetPlayerDataCallback("Coins", 5000);
        // The space at the end is deliberate: names are matched as they are, without trimming,
        // just as "Coins" shows that case counts.
        NativeDebugCallbacks<true>::editTextSetPlayerDataCallback("gems ", 5000);
        NativeDebugCallbacks<true>::editTextSetPlayerDataCallback("", 5000);
        // "Lobby" is no placement of either network: the events pay and show nothing.
        NativeCallbacks::audienceEvent(AdEvent::CACHE_REWARDED_VIDEO, "Lobby");
        NativeCallbacks::chartboostEvent(AdEvent::CLOSE_REWARDED_VIDEO, "Lobby");
    });
    // The queue gives one task a frame, and the calls above number seven. Ten frames get through
    // all of them, so unchanged values mean that the work ran and did nothing, not that it is
    // still waiting.
    runFrames(10);
    EXPECT_EQ(lounge->getEnteredEmail(), "");
    EXPECT_EQ(offer->getEnteredEmail(), "");
    EXPECT_EQ(g_rMyBalance, 100.0);
    EXPECT_EQ(g_rMyGems, 7);
    EXPECT_EQ(g_nLevel, 3);
    EXPECT_FALSE(logged("RewardedVideo - Lobby"));
}

TEST_F(NativeCallbacksTest, ThePlayerDataEditorSetsTheGlobalAndTheStoreOfEachField) {
    fromJavaThread([] {
        NativeDebugCallbacks<true>::editTextSetPlayerDataCallback("gems", 120);
        // 2^40 is 1,099,511,627,776. A cut to 32 bits anywhere on the way would leave 0, which the
        // checks of the global and the stored value would both catch.
        NativeDebugCallbacks<true>::editTextSetPlayerDataCallback("black_diamonds", int64_t{1} << 40);
        NativeDebugCallbacks<true>::editTextSetPlayerDataCallback("level", 42);
        // Nine billion is above the 4,294,967,295 that 32 unsigned bits can hold. It is far below
        // 2^53, so a double holds it exactly and the balance can be compared with plain equality.
        NativeDebugCallbacks<true>::editTextSetPlayerDataCallback("coins", int64_t{9'000'000'000});
    });
    // Four calls at one task a frame need these four frames. A fifth field added above needs a
    // fifth frame here.
    runFrames(4);
    // Each field is checked twice, in the global the running game reads and in the stored
    // settings. Setting one without the other would leave them to disagree after the next load.
    EXPECT_EQ(g_rMyGems, 120);
    EXPECT_EQ(AppSettings::getGems(), 120);
    EXPECT_EQ(g_rMyBlackDiamonds, int64_t{1} << 40);
    EXPECT_EQ(AppSettings::getBlackDiamonds(), int64_t{1} << 40);
    EXPECT_EQ(g_nLevel, 42);
    EXPECT_EQ(AppSettings::getLevel(), 42);
    EXPECT_EQ(g_rMyBalance, 9e9);
    EXPECT_EQ(AppSettings::getBalance(), 9e9);
}

// The template argument picks the form at compile time, so the release form can be tested in a
// debug build too. The settings screen is in the scene, so an address that got through would have
// a receiver.
TEST_F(NativeCallbacksTest, TheReleaseFormRefusesTheTestersEntries) {
    SettingLayer* settings = SettingLayer::create();
    qx::Director::getInstance()->getRunningScene()->addChild(settings);
    Wallet::putBalance(100.0, "test");
    g_nLevel = 3;
    // This is a copy, not a reference, so it keeps the old address if the global is changed.
    const std::string address = g_baseApiUrl;
    fromJavaThread([] {
        NativeDebugCallbacks<false>::editTextSetPlayerDataCallback("coins", 5000);
        NativeDebugCallbacks<false>::editTextSetPlayerDataCallback("level", 99);
        NativeDebugCallbacks<false>::editTextServerIPCallback("10.0.0.7");
    });
    // The count is taken before any frame, so the refusal happens within the call itself, with one
    // line for each of the three calls. The frames that follow show that nothing was queued
    // besides.
    EXPECT_EQ(logCount("the testers' entries are not part of this build"), 3u);
    runFrames(5);
    EXPECT_EQ(g_rMyBalance, 100.0);
    EXPECT_NE(AppSettings::getBalance(), 5000.0);
    EXPECT_EQ(g_nLevel, 3);
    EXPECT_EQ(g_baseApiUrl, address);
    EXPECT_FALSE(logged("SettingLayer::editBoxServerIPCallbackFunc"));

    // The Java half's entries take the form of the build.
    fromJavaThread([] { NativeCallbacks::editTextSetPlayerDataCallback("level", 99); });
    runFrames(2);
    // In a build with debug dialogs the level becomes 99 and the refusals stay at 3. Without them
    // the level stays 3 and this fourth call adds a fourth refusal.
    EXPECT_EQ(g_nLevel, Tools::hasDebugDialogs() ? 99 : 3);
    EXPECT_EQ(logCount("the testers' entries are not part of this build"), Tools::hasDebugDialogs() ? 3u : 4u);
}

TEST_F(NativeCallbacksTest, TheBackupScramblerChangesTheFileOnTheGameThread) {
    const std::string path = writablePath() + "backup.xml";
    const std::string plain = "<map><int name=\"level\" value=\"12\"/></map>";
    writeFile("backup.xml", plain);
    // The file is opened anew at each call, so the contents at that moment are read. Binary mode
    // keeps the bytes as they are, and a file that cannot be opened reads as empty, which the size
    // check would catch.
    auto read = [&path] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    fromJavaThread([&path] { NativeCallbacks::encryptDecryptAndCleanup(path); });
    EXPECT_EQ(read(), plain);
    // One frame is enough because SetUp left an empty queue and this is the only task in it.
    advance();
    const std::string scrambled = read();
    // Equal length and different bytes together rule out a file that was emptied, cut short or
    // left alone.
    EXPECT_EQ(scrambled.size(), plain.size());
    EXPECT_NE(scrambled, plain);
    // The same operation unscrambles it again.
    fromJavaThread([&path] { NativeCallbacks::encryptDecryptAndCleanup(path); });
    advance();
    // The operation is its own inverse, and it takes no direction. Whoever calls it must know
    // which state the file is in, since one call too many turns it back.
    EXPECT_EQ(read(), plain);
}

TEST_F(NativeCallbacksTest, ACallbackBeforeTheGameHasStartedIsDroppedAndMakesNoHub) {
    // This takes away the hub that SetUp made and so brings back the state before the launch.
    TaskManager::purgeTaskManager();
    fromJavaThread([] {
        NativeCallbacks::callPostNotification("JAVA_HALF_SAID", "x");
        NativeCallbacks::facebookIdChange("fb-1");
        NativeCallbacks::reportQXEvent("a", "b");
        NativeCallbacks::startLoadingProgress("Loading", 3);
        NativeCallbacks::callPlayEffect("Sound/AllSound/button.mp3");
    });
    // The question goes through getExistingTaskManager, which reports the hub without making one.
    // Asking getTaskManager would create it and defeat the check.
    EXPECT_EQ(TaskManager::getExistingTaskManager(), nullptr) << "a Java thread made the hub";
    // Each of the five calls above leaves one line, so a call that vanished silently would be
    // noticed.
    EXPECT_EQ(logCount("the game has not started"), 5u);
    // Frames run after the drop to show that the notification is lost for good and not held back
    // until later.
    runFrames(5);
    EXPECT_EQ(postCount("JAVA_HALF_SAID"), 0u);
}

// Every export exists under its JNI name and takes a null Java text as the empty text.
TEST_F(NativeCallbacksTest, EveryExportTakesItsCallWithNullTexts) {
    // With both networks registered, the ad exports below reach real receivers, so the empty
    // placement is tested through to the network and not just at the entry.
    ChartboostAdNetwork* chartboost = ChartboostAdNetwork::create();
    AdManager::sharedManager()->addNetwork(ChartboostAdNetwork::kName, chartboost);
    AdManager::sharedManager()->addNetwork(FBAudienceAdNetwork::kName, FBAudienceAdNetwork::create());
    // The first null is the JNI environment, the second the class or object, and the rest are
    // arguments. An export must therefore not touch the environment before it knows that the text
    // is there. The coin store question takes no text and is called in the direct entries' test.
    fromJavaThread([] {
        Java_com_kestrova_quorvex_utils_Tools_emailCallback(nullptr, nullptr, nullptr, 1);
        Java_com_kestrova_quorvex_utils_Tools_editTextServerIPCallback(nullptr, nullptr, nullptr);
        Java_com_kestrova_quorvex_utils_Tools_editTextSearchStageCallback(nullptr, nullptr, nullptr);
        Java_com_kestrova_quorvex_utils_Tools_editTextSearchStageOnDismissCallback(nullptr, nullptr);
        Java_com_kestrova_quorvex_utils_Tools_editTextSetPlayerDataCallback(nullptr, nullptr, nullptr, 1);
        Java_com_kestrova_quorvex_utils_Tools_callUpgradeDownloadProgress(nullptr, nullptr, nullptr, 50);
        Java_com_kestrova_quorvex_utils_Tools_setDefaultAlphaPixelFormat(nullptr, nullptr);
        // A jboolean is an unsigned byte, so 2 can be passed. Code that compares it with JNI_TRUE
        // would read it as false, while the check below expects the line for true.
        Java_com_kestrova_quorvex_utils_Tools_saveExitTournamentResult(nullptr, nullptr, 2);
        Java_com_kestrova_quorvex_utils_Tools_startLoadingProgress(nullptr, nullptr, nullptr, 1);
        Java_com_kestrova_quorvex_utils_Tools_callStopLoadingProgress(nullptr, nullptr);
        Java_com_kestrova_quorvex_utils_Tools_callPostNotification(nullptr, nullptr, nullptr, nullptr);
        Java_com_kestrova_quorvex_utils_Tools_callPlayEffect(nullptr, nullptr, nullptr);
        Java_com_kestrova_quorvex_utils_Tools_callReportQXEvent(nullptr, nullptr, nullptr, nullptr);
        Java_com_kestrova_quorvex_utils_Tools_onDataRestoreDialogConfirmed(nullptr, nullptr);
        Java_com_kestrova_quorvex_utils_FacebookManager_facebookIdChange(nullptr, nullptr, nullptr);
        Java_com_kestrova_quorvex_utils_FacebookManager_connectionStatusUpdate(nullptr, nullptr, nullptr);
        Java_com_kestrova_quorvex_utils_FacebookManager_reportQXEvent(nullptr, nullptr, nullptr, nullptr);
        Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidCacheRewardedVideo(nullptr, nullptr, nullptr);
        Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidDisplayRewardedVideo(nullptr, nullptr, nullptr);
        Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidFailToLoadRewardedVideo(nullptr, nullptr,
                                                                                               nullptr, nullptr);
        Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidCloseRewardedVideo(nullptr, nullptr, nullptr);
        Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidClickRewardedVideo(nullptr, nullptr, nullptr);
        Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidCompleteRewardedVideo(nullptr, nullptr, nullptr,
                                                                                             10);
        Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidDisplayInterstitial(nullptr, nullptr, nullptr);
        Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidClickInterstitial(nullptr, nullptr, nullptr);
        Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_QXdidFailToLoadInterstitial(nullptr, nullptr, nullptr,
                                                                                              nullptr);
        Java_com_kestrova_quorvex_chartboost_QXChartboostDelegate_reportQXEvent(nullptr, nullptr, nullptr, nullptr);
        Java_com_kestrova_quorvex_utils_FacebookVideoAdListener_FBdidCacheRewardedVideo(nullptr, nullptr, nullptr);
        Java_com_kestrova_quorvex_utils_FacebookVideoAdListener_FBdidDisplayRewardedVideo(nullptr, nullptr, nullptr);
        Java_com_kestrova_quorvex_utils_FacebookVideoAdListener_FBdidFailToLoadRewardedVideo(nullptr, nullptr, nullptr,
                                                                                             nullptr);
        Java_com_kestrova_quorvex_utils_FacebookVideoAdListener_FBdidCloseRewardedVideo(nullptr, nullptr, nullptr);
        Java_com_kestrova_quorvex_utils_FacebookVideoAdListener_FBdidClickRewardedVideo(nullptr, nullptr, nullptr);
        Java_com_kestrova_quorvex_utils_FacebookVideoAdListener_FBdidCompleteRewardedVideo(nullptr, nullptr, nullptr);
        Java_com_kestrova_quorvex_utils_FacebookInterstitialAdListener_FBdidDisplayInterstitial(nullptr, nullptr,
                                                                                                nullptr);
        Java_com_kestrova_quorvex_utils_FacebookInterstitialAdListener_FBdidDismissInterstitial(nullptr, nullptr,
                                                                                                nullptr);
        Java_com_kestrova_quorvex_utils_FacebookInterstitialAdListener_FBdidFailToLoadInterstitial(nullptr, nullptr,
                                                                                                   nullptr, nullptr);
        Java_com_kestrova_quorvex_utils_FacebookInterstitialAdListener_FBdidLoadInterstitial(nullptr, nullptr, nullptr);
        Java_com_kestrova_quorvex_utils_FacebookInterstitialAdListener_FBdidClickInterstitial(nullptr, nullptr,
                                                                                              nullptr);
        Java_com_kestrova_quorvex_utils_FacebookInterstitialAdListener_FBdidLoggingImpressionInterstitial(
            nullptr, nullptr, nullptr);
        // The text here is a file path, so the queued work meets an empty path on the game thread
        // and has to come through it without a crash.
        Java_com_kestrova_quorvex_utils_BackupManager_encryptDecryptAndCleanup(nullptr, nullptr, nullptr);
    });
    // There are forty calls above, and two of them, the pixel format and the tournament result, do
    // their work directly. At one task a frame, forty frames get through the other 38. With more
    // exports added, this number has to grow.
    runFrames(40);
    // With both texts empty, nothing stands on either side of the colon but its spaces. The line
    // shows that null became an empty text on its way through the queue.
    EXPECT_TRUE(logged("FacebookManager::onReportQXEvent -  : "));
    EXPECT_TRUE(logged("RESULT- YEAH")) << "a Java boolean other than 1 is still true";
    EXPECT_TRUE(chartboost->getInterstitialMark());
    EXPECT_TRUE(logged("Chartboost Rewarded Video ad cached for location: ''"));
    EXPECT_TRUE(logged("FBAudienceAdNetwork::didLoggingImpressionInterstitial - FBInterstitial, The user sees the ad"));
    // The display export was called above like the others, yet no line of this name may appear,
    // while the impression call must leave its own.
    EXPECT_FALSE(logged("FBAudienceAdNetwork::didDisplayInterstitial"));
}

}  // namespace
