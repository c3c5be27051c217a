// The lobby's connect button: the host check first, then the login with the lobby's own source, also when
// the lobby has gone before the check answered.

#include <gtest/gtest.h>

#include "data/AppSettings.h"
#include "lobby/LobbyFixture.h"
#include "lobby/StageSelectLayer.h"
#include "menus/MenuItem.h"
#include "net/AccountSyncGlobals.h"
#include "support/LocalGameServer.h"
#include "support/WorkerWait.h"

namespace {

class LobbySocialTest : public lobbytest::LobbyFixture {};

TEST_F(LobbySocialTest, TheConnectButtonLogsInWithTheLobbysSource) {
    qxtest::LocalGameServer server;
    ASSERT_TRUE(server.start());
    g_baseApiUrl = server.baseUrl();
    for (bool lobbyStays : {true, false}) {
        SCOPED_TRACE(lobbyStays ? "the lobby waits" : "the lobby went first");
        StageSelectLayer* lobby = openLobby();
        ASSERT_NE(lobby, nullptr);
        ASSERT_NE(lobby->getFacebookConnectButton(), nullptr);
        g_fHasUserClickedFacebookConnect = false;
        const size_t logins = logCount("FacebookManager::loginFB - source Stage_Select");
        lobby->getFacebookConnectButton()->activate();
        EXPECT_TRUE(g_fHasUserClickedFacebookConnect);
        if (!lobbyStays) closeLobby();
        ASSERT_TRUE(qxtest::advanceUntilHandedOver(
            [&] { return logCount("FacebookManager::loginFB - source Stage_Select") > logins; },
            [this] { advance(); }));
        EXPECT_FALSE(logged("FacebookManager::loginFB - source settings_connect"));
        if (lobbyStays) {
            EXPECT_TRUE(lobby->getChangeAvatar());
            closeLobby();
        }
    }
    g_fHasUserClickedFacebookConnect = false;
}

}  // namespace
