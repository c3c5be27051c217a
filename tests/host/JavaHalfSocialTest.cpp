// The host's social network: loginFB ends as the session script's `answer loginFB ...` says, reported through
// the native status callback from a thread of its own; the image saver and the rating library answer
// without a gallery or a prompt.

#include <gtest/gtest.h>

#include <string>

#include "HostOptions.h"
#include "JavaHalfStandIns.h"
#include "net/TaskManager.h"
#include "platform/jni/JniHelper.h"
#include "social/Appirater.h"
#include "social/FacebookManager.h"
#include "social/ImageCapturer.h"
#include "support/GameTest.h"
#include "support/WorkerWait.h"

namespace {

class JavaHalfSocialTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        TaskManager::getTaskManager();
        host::HostOptions options;
        options.dataDir = writablePath();
        host::registerJavaHalfStandIns(options);
    }
    void TearDown() override {
        TaskManager::purgeTaskManager();
        GameTest::TearDown();
    }
};

TEST_F(JavaHalfSocialTest, TheLoginEndsAsTheScriptSays) {
    struct Case {
        const char* answer;  // "" for none
        bool connected;
        size_t logins;
        size_t failures;
    };
    const Case cases[] = {
        {"", false, 0, 0},
        {"CANCELED", false, 0, 1},
        {"LOGIN", true, 1, 0},
    };
    FacebookManager* social = FacebookManager::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.answer ? c.answer : "no answer");
        if (*c.answer) {
            ASSERT_TRUE(host::setDialogAnswer("loginFB", c.answer));
        }
        const size_t logins = postCount("FACEBOOK_DID_LOGIN");
        const size_t failures = postCount("FACEBOOK_DID_LOGIN_CANCELLED_NOTIF");
        social->loginFB("Stage_Select");
        EXPECT_EQ(postCount("FACEBOOK_DID_LOGIN"), logins) << "the report waits for the game thread";
        // The report reaches the game thread behind whatever the hub queued before it (one a frame).
        ASSERT_TRUE(qxtest::drainTasks([this] { runFrames(1); }));
        EXPECT_EQ(postCount("FACEBOOK_DID_LOGIN") - logins, c.logins);
        EXPECT_EQ(postCount("FACEBOOK_DID_LOGIN_CANCELLED_NOTIF") - failures, c.failures);
        EXPECT_EQ(social->isConnectedToFacebook(), c.connected);
    }
    EXPECT_TRUE(logged("[java half] loginFB: answered \"LOGIN\""));
    EXPECT_FALSE(host::setDialogAnswer("loginFB", "login")) << "the statuses are the Java half's, in capitals";
    EXPECT_NE(host::answerableDialogs().find("loginFB LOGIN|CANCELED"), std::string::npos);
}

TEST_F(JavaHalfSocialTest, TheSaverAndTheRatingLibraryAnswerWithoutAGalleryOrAPrompt) {
    runScene();
    ImageCapturer* capturer = ImageCapturer::sharedInstance();
    EXPECT_TRUE(capturer->saveImageToDevice(capturer->captureScreen()));
    EXPECT_TRUE(logged("[java half] saveImage: saved"));
    Appirater::userDidSignificantEvent();
    Appirater::userDidSignificantEvent(true);
    EXPECT_TRUE(logged("[java half] significantEvent: 2 moments, no prompt"));
    EXPECT_FALSE(logged("no rating library"));
}

}  // namespace
