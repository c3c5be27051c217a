// The Java ads helper's events: posted from Java threads through the six natives, drained on the game thread
// into AdsManager, which tells its delegate and the listener of the ad on screen. The close flag is the Java
// half's "not successful"; the drain keeps the order and hands out the records without holding the queue's
// lock (a listener that calls into Java, which posts back, must not deadlock: its event waits for the next
// drain). A Java helper or method that is missing answers false and does nothing.

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/jni/JniHelper.h"
#include "social/AdListener.h"
#include "social/AdsManager.h"
#include "social/AdsNativeHelper.h"
#include "social/AdsNativeHelperAdapter.h"
#include "social/IAdsManagerDelegate.h"
#include "support/GameTest.h"

extern "C" {
JNIEXPORT void JNICALL Java_com_util_ads_AdsNativeHelper_jniOnAdOpened(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_util_ads_AdsNativeHelper_jniOnAdOpenFailed(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_util_ads_AdsNativeHelper_jniOnAdClosed(JNIEnv*, jclass, jboolean);
JNIEXPORT void JNICALL Java_com_util_ads_AdsNativeHelper_jniOnOfferWallOpened(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_util_ads_AdsNativeHelper_jniOnOfferWallClosed(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_util_ads_AdsNativeHelper_jniOnOfferWallRewardReceived(JNIEnv*, jclass, jint);
}

namespace {

using Args = std::vector<qx::JniValue>;

// What the ad manager would hear, in order.
class RecordingDelegate : public IAdsManagerDelegate {
public:
    void onAdOpened() override { heard.push_back("opened"); }
    void onAdClosed() override { heard.push_back("closed"); }
    void onOfferWallOpened() override { heard.push_back("wall opened"); }
    void onOfferWallClosed() override { heard.push_back("wall closed"); }
    void onOfferWallRewardReceived(int amount) override { heard.push_back("wall reward " + std::to_string(amount)); }
    std::vector<std::string> heard;
};

void fromJavaThread(void (*post)()) {
    std::thread java(post);
    java.join();
}

class AdsManagerTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        AdsNativeHelperAdapter::getInstance()->clear();
        AdsNativeHelper::init(manager());
        previousDelegate = manager()->getDelegate();
        manager()->setDelegate(&delegate);
        javaHelperAnswers(true, true, true);
    }
    void TearDown() override {
        // No listener of this test stays current for the next one.
        manager()->onAdOpenFailed();
        AdsNativeHelperAdapter::getInstance()->clear();
        manager()->setDelegate(previousDelegate);
        GameTest::TearDown();
    }

    static AdsManager* manager() { return AdsManager::shared(); }
    static void drain() { manager()->update(kFrame); }

    // The Java helper object and its three questions.
    static void javaHelperAnswers(bool video, bool ad, bool wall) {
        qx::JniHelper::registerStandIn(AdsNativeHelper::kClassName, AdsNativeHelper::kInstanceGetter,
                                       AdsNativeHelper::kInstanceSignature,
                                       [](const Args&) { return qx::JniValue(true); });
        const std::pair<const char*, bool> answers[] = {
            {"nativeCanPlayVideoAd", video}, {"nativeCanPlayAd", ad}, {"nativeCanShowOfferWall", wall}};
        for (const auto& a : answers) {
            const bool answer = a.second;
            qx::JniHelper::registerStandIn(AdsNativeHelper::kClassName, a.first, "()Z",
                                           [answer](const Args&) { return qx::JniValue(answer); });
        }
        for (const char* command : {"nativePlayVideoAd", "nativePlayAd", "nativeShowOfferWall"}) {
            qx::JniHelper::registerStandIn(AdsNativeHelper::kClassName, command, "()V",
                                           [](const Args&) { return qx::JniValue(); });
        }
    }

    // A listener that records its callbacks into `seen`.
    static AdListener* recordingListener(std::vector<std::string>& seen) {
        AdListener* listener = AdListener::create();
        listener->setOpenedCallback([&seen] { seen.push_back("opened"); });
        listener->setOpenFailedCallback([&seen] { seen.push_back("open failed"); });
        listener->setClosedCallback([&seen](bool success) { seen.push_back(success ? "success" : "no success"); });
        return listener;
    }

    RecordingDelegate delegate;
    IAdsManagerDelegate* previousDelegate = nullptr;
};

// The Java half passes false when the ad ran to its end: the listener sees success, the log says the same.
TEST_F(AdsManagerTest, TheCloseFlagMeansNotSuccessful) {
    struct Case {
        void (*post)();
        const char* listenerSees;
        const char* logLine;
    };
    const Case cases[] = {
        {[] { Java_com_util_ads_AdsNativeHelper_jniOnAdClosed(nullptr, nullptr, JNI_FALSE); }, "success",
         "[AdsNativeHelper] onAdClosed. Success: true"},
        {[] { Java_com_util_ads_AdsNativeHelper_jniOnAdClosed(nullptr, nullptr, JNI_TRUE); }, "no success",
         "[AdsNativeHelper] onAdClosed. Success: false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listenerSees);
        std::vector<std::string> seen;
        AdListener* listener = recordingListener(seen);
        listener->retain();
        manager()->playVideoAd(listener);
        EXPECT_EQ(manager()->getCurrentListener(), listener);
        EXPECT_EQ(qx::JniHelper::countCalls(AdsNativeHelper::kClassName, "nativePlayVideoAd"), 1u);
        const size_t closes = delegate.heard.size();

        fromJavaThread(c.post);
        EXPECT_TRUE(seen.empty()) << "nothing is delivered before the drain";
        drain();
        EXPECT_EQ(seen, std::vector<std::string>{c.listenerSees});
        EXPECT_TRUE(logged(c.logLine));
        EXPECT_EQ(delegate.heard.size(), closes + 1);
        EXPECT_EQ(delegate.heard.back(), "closed");
        EXPECT_EQ(manager()->getCurrentListener(), nullptr);
        // The test's own and the frame pool's (create): the manager gave its reference back.
        EXPECT_EQ(listener->getReferenceCount(), 2u);
        listener->release();
        qx::JniHelper::clearCallRecord();
    }
}

TEST_F(AdsManagerTest, EventsOfOneDrainKeepTheirOrderAndTheScheduleDrainsThem) {
    std::vector<std::string> seen;
    manager()->playVideoAd(recordingListener(seen));
    std::thread java([] {
        Java_com_util_ads_AdsNativeHelper_jniOnOfferWallOpened(nullptr, nullptr);
        Java_com_util_ads_AdsNativeHelper_jniOnOfferWallRewardReceived(nullptr, nullptr, 25);
        Java_com_util_ads_AdsNativeHelper_jniOnOfferWallClosed(nullptr, nullptr);
        Java_com_util_ads_AdsNativeHelper_jniOnAdOpened(nullptr, nullptr);
        Java_com_util_ads_AdsNativeHelper_jniOnAdClosed(nullptr, nullptr, JNI_FALSE);
    });
    java.join();
    EXPECT_EQ(AdsNativeHelperAdapter::getInstance()->pendingCount(), 5u);

    // The manager's drain runs on the scheduler of the running director, every 1/60 s.
    manager()->unscheduleUpdate();
    manager()->scheduleUpdate();
    EXPECT_TRUE(manager()->isUpdateScheduled());
    runFrames(1);
    EXPECT_EQ(delegate.heard,
              (std::vector<std::string>{"wall opened", "wall reward 25", "wall closed", "opened", "closed"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "success"}));
    EXPECT_TRUE(logged("[AdsNativeHelper] onOfferWallRewardReceived: 25"));
    EXPECT_EQ(AdsNativeHelperAdapter::getInstance()->pendingCount(), 0u);
}

// The Java half's reward goes through the checked step: one below 0 is refused (logged) and never heard.
TEST_F(AdsManagerTest, AnOfferWallRewardBelowZeroIsRefused) {
    fromJavaThread([] {
        Java_com_util_ads_AdsNativeHelper_jniOnOfferWallRewardReceived(nullptr, nullptr, -25);
        Java_com_util_ads_AdsNativeHelper_jniOnOfferWallRewardReceived(nullptr, nullptr, 0);
    });
    drain();
    EXPECT_EQ(delegate.heard, std::vector<std::string>{"wall reward 0"});
    EXPECT_TRUE(logged("jniOnOfferWallRewardReceived - refused amount -25"));
}

// The fault this guards against: a drain that held the queue's lock while calling the listener deadlocked
// when the listener's call into Java made the Java half post back (here from another thread, joined).
TEST_F(AdsManagerTest, AnEventPostedDuringTheDrainWaitsForTheNextDrain) {
    std::vector<std::string> seen;
    AdListener* listener = recordingListener(seen);
    listener->setOpenedCallback([&seen] {
        seen.push_back("opened");
        fromJavaThread([] { Java_com_util_ads_AdsNativeHelper_jniOnAdClosed(nullptr, nullptr, JNI_FALSE); });
    });
    manager()->playVideoAd(listener);
    fromJavaThread([] { Java_com_util_ads_AdsNativeHelper_jniOnAdOpened(nullptr, nullptr); });

    drain();
    EXPECT_EQ(seen, std::vector<std::string>{"opened"});
    EXPECT_EQ(AdsNativeHelperAdapter::getInstance()->pendingCount(), 1u);
    drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "success"}));
    EXPECT_EQ(delegate.heard, (std::vector<std::string>{"opened", "closed"}));
}

TEST_F(AdsManagerTest, ListenersFromStartToCloseOrFailure) {
    std::vector<std::string> seen;
    // An open failure releases the listener without telling the delegate.
    AdListener* failing = recordingListener(seen);
    manager()->playAd(failing);
    EXPECT_EQ(manager()->getCurrentListener(), failing);
    EXPECT_FALSE(manager()->canPlayAd()) << "no plain ad while a listener is current";
    EXPECT_EQ(qx::JniHelper::countCalls(AdsNativeHelper::kClassName, "nativeCanPlayAd"), 0u);
    // A second plain ad is refused while one is current.
    std::vector<std::string> other;
    manager()->playAd(recordingListener(other));
    EXPECT_EQ(manager()->getCurrentListener(), failing);
    EXPECT_EQ(qx::JniHelper::countCalls(AdsNativeHelper::kClassName, "nativePlayAd"), 1u);
    fromJavaThread([] { Java_com_util_ads_AdsNativeHelper_jniOnAdOpenFailed(nullptr, nullptr); });
    drain();
    EXPECT_EQ(seen, std::vector<std::string>{"open failed"});
    EXPECT_TRUE(delegate.heard.empty());
    EXPECT_EQ(manager()->getCurrentListener(), nullptr);
    EXPECT_TRUE(manager()->canPlayAd());

    // A video started while another listener is current makes the new one current.
    seen.clear();
    std::vector<std::string> first;
    manager()->playVideoAd(recordingListener(first));
    manager()->playVideoAd(recordingListener(seen));
    manager()->playVideoAd(nullptr);
    fromJavaThread([] { Java_com_util_ads_AdsNativeHelper_jniOnAdClosed(nullptr, nullptr, JNI_TRUE); });
    drain();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(seen, std::vector<std::string>{"no success"});
    // The autoreleased listeners go with the frame's pool; the manager held one reference each.
    runFrames(1);
}

TEST_F(AdsManagerTest, EventsWaitForADelegateAndUnknownRecordsAreDropped) {
    AdsNativeHelper::init(nullptr);
    fromJavaThread([] { Java_com_util_ads_AdsNativeHelper_jniOnAdOpened(nullptr, nullptr); });
    AdsNativeHelperAdapter::getInstance()->post(9, 4);
    drain();
    EXPECT_EQ(AdsNativeHelperAdapter::getInstance()->pendingCount(), 2u);
    EXPECT_TRUE(delegate.heard.empty());

    AdsNativeHelper::init(manager());
    drain();
    EXPECT_EQ(delegate.heard, std::vector<std::string>{"opened"});
    EXPECT_EQ(AdsNativeHelperAdapter::getInstance()->pendingCount(), 0u);

    // A listener that drops the drain's delegate leaves the rest of the drain waiting, in order.
    AdListener* listener = AdListener::create();
    listener->setOpenedCallback([] { AdsNativeHelper::init(nullptr); });
    manager()->playVideoAd(listener);
    fromJavaThread([] {
        Java_com_util_ads_AdsNativeHelper_jniOnAdOpened(nullptr, nullptr);
        Java_com_util_ads_AdsNativeHelper_jniOnOfferWallOpened(nullptr, nullptr);
        Java_com_util_ads_AdsNativeHelper_jniOnAdClosed(nullptr, nullptr, JNI_FALSE);
    });
    drain();
    EXPECT_EQ(AdsNativeHelperAdapter::getInstance()->pendingCount(), 2u);
    AdsNativeHelper::init(manager());
    drain();
    EXPECT_EQ(delegate.heard, (std::vector<std::string>{"opened", "opened", "wall opened", "closed"}));
}

// A missing Java helper, or a missing method of it, answers false and does nothing.
TEST_F(AdsManagerTest, AMissingJavaHelperOrMethodAnswersFalse) {
    struct Case {
        const char* what;
        bool helper;
        bool methods;
        bool answer;
        size_t notFoundLines;  // for the four calls
    };
    const Case cases[] = {
        {"everything there", true, true, true, 0},
        {"no helper object", false, true, false, 8},  // the helper's getter, then the call on no object
        {"no methods", true, false, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qx::JniHelper::clearStandIns();
        if (c.methods) javaHelperAnswers(true, true, true);
        if (!c.helper) {
            qx::JniHelper::unregisterStandIn(AdsNativeHelper::kClassName, AdsNativeHelper::kInstanceGetter,
                                             AdsNativeHelper::kInstanceSignature);
        } else if (!c.methods) {
            qx::JniHelper::registerStandIn(AdsNativeHelper::kClassName, AdsNativeHelper::kInstanceGetter,
                                           AdsNativeHelper::kInstanceSignature,
                                           [](const Args&) { return qx::JniValue(true); });
        }
        const size_t missing = logCount("---JNI METHOD NOT FOUND---");
        EXPECT_EQ(manager()->canPlayVideoAd(), c.answer);
        EXPECT_EQ(manager()->canPlayAd(), c.answer);
        EXPECT_EQ(manager()->canShowOfferWall(), c.answer);
        manager()->showOfferWall();
        EXPECT_EQ(logCount("---JNI METHOD NOT FOUND---") - missing, c.notFoundLines);
    }
}

}  // namespace
