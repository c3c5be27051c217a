// A login the Java half never answers, started from the lobby's settings: its wait ends on its own after its
// time, or at the back key, as a cancelled login (the loading overlay goes, the settings take touches again,
// the connect press is forgotten); an answer that comes later logs in without a second ending.

#include <gtest/gtest.h>

#include <vector>

#include "data/String.h"
#include "lobby/LobbyFixture.h"
#include "lobby/SettingLayer.h"
#include "lobby/StageSelectLayer.h"
#include "menus/MenuItem.h"
#include "net/AccountSyncGlobals.h"
#include "net/LoadingManager.h"
#include "platform/jni/JniHelper.h"
#include "social/FacebookManager.h"
#include "support/LocalGameServer.h"
#include "support/WorkerWait.h"

namespace {

class FacebookLoginWaitTest : public lobbytest::LobbyFixture {
protected:
    static FacebookManager* manager() { return FacebookManager::getInstance(); }
};

TEST_F(FacebookLoginWaitTest, AnUnansweredLoginFromTheSettingsEndsAsCancelled) {
    qxtest::LocalGameServer server;
    ASSERT_TRUE(server.start());
    g_baseApiUrl = server.baseUrl();
    // The social network's screen opens and the player never finishes it: no answer comes.
    int started = 0;
    qx::JniHelper::registerStandIn(FacebookManager::kJavaClass, "loginFB", "()V",
                                   [&started](const std::vector<qx::JniValue>&) {
                                       ++started;
                                       return qx::JniValue();
                                   });
    struct Case {
        const char* name;
        bool backKey;  // else the wait runs out
    };
    for (const Case& c : {Case{"the wait runs out", false}, Case{"the back key", true}}) {
        SCOPED_TRACE(c.name);
        StageSelectLayer* lobby = openLobby(startDictionary(false, false, 0));
        ASSERT_NE(lobby, nullptr);
        advanceSeconds(0.5);
        tap(centreOf(lobby->getSettingsButton()));
        advanceSeconds(0.3);
        auto* settings = dynamic_cast<SettingLayer*>(lobby->getSettingLayer());
        ASSERT_NE(settings, nullptr);
        ASSERT_NE(settings->getConnectButton(), nullptr);

        const int before = started;
        tap(centreOf(settings->getConnectButton()));
        ASSERT_TRUE(qxtest::advanceUntilHandedOver([&] { return started > before; }, [this] { advance(); }));
        advance();
        EXPECT_TRUE(manager()->isLoginUnderWay());
        EXPECT_TRUE(LoadingManager::sharedLoadingManager()->isLoading());
        EXPECT_TRUE(g_fHasUserClickedFacebookConnect);

        const size_t failures = postCount("FACEBOOK_DID_NOT_LOGIN_NOTIF");
        const size_t questions = jniCalls().size();
        if (c.backKey) {
            pressBack();
        } else {
            advanceSeconds(FacebookManager::kLoginWaitSeconds - 1.0);
            EXPECT_TRUE(manager()->isLoginUnderWay()) << "the wait lasts its whole time";
            advanceSeconds(1.1);
        }
        advance();
        EXPECT_FALSE(manager()->isLoginUnderWay());
        EXPECT_EQ(postCount("FACEBOOK_DID_NOT_LOGIN_NOTIF"), failures + 1);
        EXPECT_FALSE(LoadingManager::sharedLoadingManager()->isLoading());
        EXPECT_FALSE(g_fHasUserClickedFacebookConnect) << "a later login is not taken as this press";
        EXPECT_FALSE(manager()->isConnectedToFacebook());
        if (c.backKey) {
            bool askedToLeave = false;
            const std::vector<qx::JniCall> calls = jniCalls();
            for (size_t i = questions; i < calls.size(); ++i) askedToLeave |= calls[i].methodName == "showBackDialog";
            EXPECT_FALSE(askedToLeave) << "the back key only cancels the login";
        }

        // The settings take touches again: their close button closes them.
        ASSERT_NE(settings->getCloseButton(), nullptr);
        tap(centreOf(settings->getCloseButton()));
        advanceSeconds(1.0);
        EXPECT_EQ(lobby->getSettingLayer(), nullptr);

        // The late answer logs in as one with no login under way, and the wait does not end twice.
        const size_t logins = postCount("FACEBOOK_DID_LOGIN");
        manager()->onConnectStatus(qx::String::create("LOGIN"));
        EXPECT_TRUE(manager()->isConnectedToFacebook());
        EXPECT_EQ(postCount("FACEBOOK_DID_LOGIN"), logins + 1);
        advanceSeconds(FacebookManager::kLoginWaitSeconds + 1.0);
        EXPECT_EQ(postCount("FACEBOOK_DID_NOT_LOGIN_NOTIF"), failures + 1);
        manager()->onConnectStatus(qx::String::create("LOGOUT"));
        closeLobby();
    }
    g_fHasUserClickedFacebookConnect = false;
}

}  // namespace
