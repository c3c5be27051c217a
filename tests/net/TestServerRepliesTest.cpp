// The test game server's canned replies, read by the game's own handlers: every one is taken without a
// parse error, and the launch is the quiet one (not locked, not killed, the wallet as it was), so the main
// job's session against the test server meets the same road as offline.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "CannedReplies.h"
#include "app/AppServerFixture.h"
#include "app/GameApplication.h"
#include "data/Dictionary.h"
#include "data/Values.h"
#include "net/HttpResponse.h"
#include "net/StoreCatalogueFixture.h"
#include "platform/KeyValueStore.h"
#include "store/CoinStoreService.h"
#include "store/FacebookLoginService.h"

namespace {

std::string cannedBody(const std::string& endpoint) {
    for (const testserver::CannedReply& reply : testserver::cannedReplies()) {
        if (reply.endpoint == endpoint) return reply.body;
    }
    ADD_FAILURE() << "no canned reply for " << endpoint;
    return std::string();
}

using Handler = void (TaskManager::*)(qx::Ref*);

class TestServerRepliesTest : public nettest::StoreCatalogueTest {
protected:
    void deliver(const std::string& endpoint, Handler handler) {
        (TaskManager::getTaskManager()->*handler)(HttpResponse::create(200, cannedBody(endpoint), "TAG"));
    }
};

}  // namespace

TEST_F(TestServerRepliesTest, EndpointsAreNamedOnce) {
    std::set<std::string> seen;
    for (const testserver::CannedReply& reply : testserver::cannedReplies()) {
        EXPECT_TRUE(seen.insert(reply.endpoint).second) << reply.endpoint;
        EXPECT_EQ(reply.endpoint.find('/'), reply.endpoint.rfind('/')) << reply.endpoint;
        EXPECT_NE(reply.endpoint.front(), '/') << reply.endpoint;
    }
}

TEST_F(TestServerRepliesTest, HandlersTakeEveryReplyAndTheLaunchStaysQuiet) {
    const struct {
        const char* endpoint;
        Handler handler;
    } cases[] = {
        {"getvelloragamelocked.php", &TaskManager::responseCheckIsVelloraGameLock},
        {"getplayerinfo.php", &TaskManager::responseCheckIfToRestorePlayerInfoAfterCheat},
        {"shouldkillapp.php", &TaskManager::responseKillSwitch},
        {"specialgift.php", &TaskManager::responseSpecialGift},
        {"getadminfreespins.php", &TaskManager::getAdminFreeSpinsResponse},
        {"getminimumbetdata.php", &TaskManager::MinimumBetService_responsePollServerForData},
        {"getdynamicnomorecoins.php", &TaskManager::responseDynamicNoMoreCoins},
        {"servermachines/getopenmachines.php", &TaskManager::openMachinesResponse},
        {"servermachines/getlockedmachines.php", &TaskManager::responseLockedMachinesRequest},
        {"getcollectionupdate.php", &TaskManager::responseCollectionService},
        {"getcoinstore.php", &TaskManager::responseCoinStore},
        {"getvipcoinstore.php", &TaskManager::responseVipCoinStore},
    };
    for (const auto& c : cases) deliver(c.endpoint, c.handler);
    settle();
    EXPECT_FALSE(logged("Parse Error"));
    EXPECT_FALSE(logged("wrong type"));

    EXPECT_FALSE(qx::KeyValueStore::getInstance()->getBoolForKey("is_game_locked", true));
    EXPECT_FALSE(app->killApp);
    qx::Dictionary* killSwitch = AppSettings::getDictionaryForKey("app_kill_switch");
    ASSERT_NE(killSwitch, nullptr);
    auto* kill = dynamic_cast<qx::Bool*>(killSwitch->objectForKey("should_kill_app"));
    ASSERT_NE(kill, nullptr);
    EXPECT_FALSE(kill->getValue());
    EXPECT_EQ(g_rMyBalance, 2500.0);
    EXPECT_EQ(g_nLevel, 12);
    EXPECT_EQ(postCount("ADMIN_FREE_SPINS_AVAILABLE"), 0u);
    EXPECT_TRUE(service()->isCoinStoreLoaded());
    EXPECT_EQ(service()->getSaleId(), "test-daily-sale");
}

TEST_F(TestServerRepliesTest, TheLoginServiceReplyOffersNoSplash) {
    qx::RefPtr<FacebookLoginService> service(FacebookLoginService::create());
    service->responsePollServer(
        HttpResponse::create(200, cannedBody("facebookloginservice.php"), FacebookLoginService::kReplyTag));
    EXPECT_FALSE(logged("Parse Error"));
    EXPECT_FALSE(service->getDisplayLogin());
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getLongForKey(FacebookLoginService::kPrizeKey, -1), 0);
}
