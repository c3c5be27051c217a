// The social-network manager's login state (the reported "LOGIN" to "LOGOUT", the Java half's answer before
// any report), the login's connect report and its failure without the Java half, the pending gifts, the
// token and the held user's big picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/String.h"
#include "platform/jni/JniHelper.h"
#include "social/FacebookGift.h"
#include "social/FacebookManager.h"
#include "support/GameTest.h"

namespace {

void forgetReportedStatus() {
    qx::String* none = qx::String::create("");
    FacebookManager::getInstance()->onConnectStatus(none);
}

// The manager lives for the process: no test inherits another's reported status.
const bool kStatusReset = (qxtest::EngineTest::addStateReset(&forgetReportedStatus), true);

class FacebookManagerTest : public qxtest::GameTest {
protected:
    static FacebookManager* manager() { return FacebookManager::getInstance(); }
    static void javaSays(bool connected) {
        qx::JniHelper::registerStandIn(FacebookManager::kJavaClass, "isUserConnected", "()Z",
                                       [connected](const std::vector<qx::JniValue>&) { return qx::JniValue(connected); });
    }
    static void report(const std::string& status) { manager()->onConnectStatus(qx::String::create(status)); }
};

TEST_F(FacebookManagerTest, LoggedInFromAReportedLoginToAReportedLogout) {
    struct Step {
        const char* status;  // nullptr: nothing reported in this step
        int java;            // the Java half's answer: 1, 0, or -1 no such method
        bool connected;
        bool postsDidLogin;
    };
    const Step steps[] = {
        {nullptr, -1, false, false},       // no Java half, no report
        {nullptr, 1, true, false},         // before any report the Java half answers
        {"LOGIN", 0, true, true},          // the report wins over the Java half
        {"OPENING", 0, false, false},      // another status leaves it to the Java half
        {"LOGIN", -1, true, true},
        {"LOGOUT", 1, false, false},
        {nullptr, 1, false, false},        // still logged out until the next login
        {"LOGIN", 1, true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.status ? s.status : "(none)") + " java " + std::to_string(s.java));
        if (s.java < 0) {
            qx::JniHelper::unregisterStandIn(FacebookManager::kJavaClass, "isUserConnected", "()Z");
        } else {
            javaSays(s.java == 1);
        }
        const size_t logins = postCount("FACEBOOK_DID_LOGIN");
        if (s.status) report(s.status);
        EXPECT_EQ(manager()->isConnectedToFacebook(), s.connected);
        EXPECT_EQ(postCount("FACEBOOK_DID_LOGIN"), logins + (s.postsDidLogin ? 1u : 0u));
    }
}

TEST_F(FacebookManagerTest, ALoginReportsItsSourceAndFailsAtOnceWithoutTheJavaHalf) {
    manager()->loginFB("christmas_tour");
    EXPECT_EQ(manager()->getLoginSource(), "christmas_tour");
    EXPECT_TRUE(logged("[eventTag: FACEBOOK_CONNECT]  [parameters: parameters={\"source\":\"christmas_tour\"}]"));
    EXPECT_EQ(postCount("FACEBOOK_DID_NOT_LOGIN_NOTIF"), 1u);

    int started = 0;
    qx::JniHelper::registerStandIn(FacebookManager::kJavaClass, "loginFB", "()V",
                                   [&started](const std::vector<qx::JniValue>&) {
                                       ++started;
                                       return qx::JniValue();
                                   });
    manager()->loginFB("Christmas_2014_connect");
    EXPECT_EQ(started, 1);
    EXPECT_EQ(postCount("FACEBOOK_DID_NOT_LOGIN_NOTIF"), 1u) << "the Java half answers later";
    EXPECT_FALSE(manager()->isConnectedToFacebook());
    report("LOGIN");
    EXPECT_TRUE(manager()->isConnectedToFacebook());
    EXPECT_EQ(postCount("FACEBOOK_DID_LOGIN"), 1u);
}

TEST_F(FacebookManagerTest, ThePendingGiftsAreAnArrayEvenWhenNoneCanBeRead) {
    struct Case {
        const char* name;
        const char* stored;  // nullptr: nothing stored
        std::vector<std::string> requests;
    };
    const Case cases[] = {
        {"nothing stored", nullptr, {}},
        {"not JSON", "{facebook", {}},
        {"no list", R"({"facebook_gifts":5})", {}},
        {"two gifts",
         R"({"facebook_gifts":[{"facebook_receiver_id":"r","facebook_request_id":"q1","facebook_sender_id":"s",)"
         R"("facebook_gift_id":"g","first_name":"A","last_name":"B","facebook_picture_url":"","collection_item":"",)"
         R"("coins":5},{"facebook_receiver_id":"r","facebook_request_id":"q2","facebook_sender_id":"s",)"
         R"("facebook_gift_id":"g","first_name":"A","last_name":"B","facebook_picture_url":"","collection_item":"",)"
         R"("coins":6}]})",
         {"q1", "q2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored) AppSettings::addToFacebookGifts(c.stored);
        qx::Array* gifts = manager()->getFacebookGiftsArray();
        ASSERT_NE(gifts, nullptr);
        std::vector<std::string> requests;
        for (qx::Ref* gift : *gifts) requests.push_back(static_cast<FacebookGift*>(gift)->getRequestId());
        EXPECT_EQ(requests, c.requests);
    }
}

TEST_F(FacebookManagerTest, TheTokenComesFromTheJavaHalfAndTheUserRecordHoldsTheBigPicture) {
    EXPECT_EQ(manager()->getAccessToken(), "") << "no Java method";
    qx::JniHelper::registerStandIn(FacebookManager::kJavaClass, "getAccessToken", "()Ljava/lang/String;",
                                   [](const std::vector<qx::JniValue>&) { return qx::JniValue("tok"); });
    EXPECT_EQ(manager()->getAccessToken(), "tok");

    manager()->deleteUser();
    EXPECT_FALSE(manager()->userExist());
    EXPECT_EQ(manager()->getPicBig(), "");
    manager()->saveUserData(R"({"uid":"5","pic_big":"https://pictures.example/5_n.jpg"})");
    EXPECT_TRUE(manager()->userExist());
    EXPECT_EQ(manager()->getPicBig(), "https://pictures.example/5_n.jpg");
    manager()->deleteUser();
}

}  // namespace
