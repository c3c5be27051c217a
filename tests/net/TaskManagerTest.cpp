// The request hub: the reply path of its handlers with good and bad replies from the local server, the
// analytics queue, form bodies, the generic notification reply, and shutdown with requests in flight.

#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Wallet.h"
#include "net/HttpRequestTask.h"
#include "net/NetFixture.h"
#include "net/TaskExecutor.h"
#include "net/VerifyParams.h"
#include "platform/KeyValueStore.h"
#include "tools/Tools.h"

using nettest::ReplyRecorder;
using qxtest::LocalGameServer;

// Each test scripts the local server's answer for an endpoint, sends a request through the hub
// singleton and then looks at what the reply left behind: stored values, posted notifications, log
// lines or reference counts. Replies are handed over on the game thread as frames run, so steps
// that want a delivery use advanceUntil, while the steps before a close use waitFor and leave the
// queue alone. Log lines and server requests add up over a test, so the looping tests take a log
// count first and clear the requests before each round.
class TaskManagerTest : public nettest::NetTest {
protected:
    // Sends one request whose reply goes to a hub handler, and waits until the hub has handled it
    // (the task that delivered it is swept in the frame after).
    void sendToHandler(const std::string& endpoint, qx::SEL_CallFuncO handler) {
        TaskManager* hub = TaskManager::getTaskManager();
        // The endpoint doubles as the request's tag, and the hub is its own target, so the
        // selector must name a TaskManager method.
        hub->postURL(g_baseApiUrl + endpoint, Tools::mapToPOST(AppSettings::getDefaultServerParams()), endpoint, hub,
                     handler, 0);
        TaskExecutor* executor = hub->getExecutor();
        // Both halves are needed: the server counts a request when it arrives, which is before its
        // reply has been handled, and the empty task list shows that the delivery is over. The
        // count must be exactly 1, so a caller that sends to the same endpoint twice has to call
        // server.clearRequests() in between, or this wait cannot succeed.
        ASSERT_TRUE(advanceUntil([&] { return server.requestCount(endpoint) == 1 && executor->getTaskCount() == 0; }));
    }
};

namespace {

// Balanced brackets, so the text is well-formed however deep it goes: nested(3) gives "[[[]]]".
// Only the depth, or the array where an object is wanted, can get it turned down.
std::string nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

struct BadReply {
    const char* name;
    int status;
    std::string body;
    // True where the handler gets as far as reading the body and rejects it; false where the
    // status or a failed transfer stops it earlier, which must leave no parse error in the log.
    bool logsParseError;
};

std::vector<BadReply> badLockReplies() {
    // 3 << 20 is 3,145,728 characters of message. The reply is otherwise complete and well typed,
    // so its size is the only reason to refuse it.
    std::string huge = R"({"is_game_locked":true,"message_to_display":")" + std::string(3 << 20, 'x') + "\"}";
    // Several rows carry a valid "is_game_locked":true beside a bad or missing message. A handler
    // that stored the flag before checking the message would be caught by them.
    return {
        {"not JSON", 200, "<html>Service Unavailable</html>", true},
        {"truncated", 200, R"({"is_game_locked":true,"message_to_di)", true},
        {"empty", 200, "", true},
        {"wrong type: bool as string", 200, R"({"is_game_locked":"yes","message_to_display":"m"})", true},
        {"wrong type: message as number", 200, R"({"is_game_locked":true,"message_to_display":5})", true},
        {"missing key", 200, R"({"is_game_locked":true})", true},
        {"array instead of object", 200, R"([true,"m"])", true},
        {"trailing garbage", 200, R"({"is_game_locked":true,"message_to_display":"m"} x)", true},
        {"deeply nested", 200, nested(200000), true},
        // Past the reply cap the transfer itself fails: the handler gets a transfer error, no body to read.
        {"huge", 200, huge, false},
        {"non-200 with a good body", 500, R"({"is_game_locked":true,"message_to_display":"m"})", false},
        {"redirect status", 304, "", false},
    };
}

}  // namespace

TEST_F(TaskManagerTest, GoodLockReplyIsStoredAndAnnounced) {
    ASSERT_TRUE(startServer());
    server.on("getvelloragamelocked.php",
              LocalGameServer::Reply::json(R"({"is_game_locked":true,"message_to_display":"Back soon"})"));
    sendToHandler("getvelloragamelocked.php", callfuncO_selector(TaskManager::responseCheckIsVelloraGameLock));
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // here too.
    EXPECT_TRUE(store->getBoolForKey("is_game_locked", false));
    EXPECT_EQ(store->getStringForKey("game_locked_message_to_display"), "Back soon");
    EXPECT_EQ(store->getPendingCount(), 0u) << "flushed";
    EXPECT_EQ(postCount("GOT_VELLORA_GAME_LOCK_EVENT"), 1u);
    EXPECT_FALSE(logged("Parse Error"));
}

TEST_F(TaskManagerTest, BadLockRepliesChangeNothing) {
    ASSERT_TRUE(startServer());
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    // The seeds differ from what the bodies carry (true, "m"), so even a half-applied reply shows.
    store->setBoolForKey("is_game_locked", false);
    store->setStringForKey("game_locked_message_to_display", "previous");
    store->flush();
    for (const BadReply& bad : badLockReplies()) {
        server.clearRequests();
        // The log keeps the lines of earlier rows, so each row is judged by the difference from
        // this count.
        size_t logsBefore = logCount("TaskManager::responseCheckIsVelloraGameLock - Parse Error");
        server.on("getvelloragamelocked.php", LocalGameServer::Reply::json(bad.body, bad.status));
        sendToHandler("getvelloragamelocked.php", callfuncO_selector(TaskManager::responseCheckIsVelloraGameLock));
        EXPECT_FALSE(store->getBoolForKey("is_game_locked", true)) << bad.name;
        EXPECT_EQ(store->getStringForKey("game_locked_message_to_display"), "previous") << bad.name;
        // No count is taken beforehand: the total has to stay 0 over all the rows.
        EXPECT_EQ(postCount("GOT_VELLORA_GAME_LOCK_EVENT"), 0u) << bad.name;
        EXPECT_EQ(logCount("TaskManager::responseCheckIsVelloraGameLock - Parse Error") - logsBefore,
                  bad.logsParseError ? 1u : 0u)
            << bad.name;
    }
}

TEST_F(TaskManagerTest, FailedTransfersReachTheHandlerAndChangeNothing) {
    ASSERT_TRUE(startServer());
    server.on("getvelloragamelocked.php", LocalGameServer::Reply::dropped());
    sendToHandler("getvelloragamelocked.php", callfuncO_selector(TaskManager::responseCheckIsVelloraGameLock));
    // Nothing is seeded in this test, so the key's mere presence, even with the value false, would
    // show that the handler wrote something.
    EXPECT_FALSE(qx::KeyValueStore::getInstance()->keyExists("is_game_locked"));
    EXPECT_EQ(postCount("GOT_VELLORA_GAME_LOCK_EVENT"), 0u);
    EXPECT_FALSE(logged("Parse Error"));
}

TEST_F(TaskManagerTest, RestoreAfterCheatTakesOnlyACompleteWellTypedReply) {
    ASSERT_TRUE(startServer());
    struct Case {
        const char* name;
        std::string body;
        bool restores;
        bool logsParseError;
    };
    // The balance of 5000000000 is above 4294967295, the largest unsigned 32-bit number, so a
    // reader that squeezed it through 32 bits would not give it back.
    const std::string good =
        R"({"should_override_player_info":true,"user_did_restore_cheat":true,"balance":5000000000,"gems":42,"black_diamonds":7,"level":88})";
    // Refusals come in two sorts. Well-typed replies that do not ask for a restore, or that carry
    // -999, are passed over silently; missing, mistyped, out-of-range or cut-off ones also log a
    // parse error. The level 99999999999 belongs to the second sort because it does not fit a
    // 32-bit int (at most 2147483647).
    const Case cases[] = {
        {"complete", good, true, false},
        {"not both flags",
         R"({"should_override_player_info":true,"user_did_restore_cheat":false,"balance":1,"gems":1,"black_diamonds":1,"level":1})",
         false, false},
        {"a number missing",
         R"({"should_override_player_info":true,"user_did_restore_cheat":true,"balance":1,"gems":1,"level":1})", false,
         true},
        {"a number -999",
         R"({"should_override_player_info":true,"user_did_restore_cheat":true,"balance":-999,"gems":1,"black_diamonds":1,"level":1})",
         false, false},
        {"balance as text",
         R"({"should_override_player_info":true,"user_did_restore_cheat":true,"balance":"1","gems":1,"black_diamonds":1,"level":1})",
         false, true},
        {"level too big",
         R"({"should_override_player_info":true,"user_did_restore_cheat":true,"balance":1,"gems":1,"black_diamonds":1,"level":99999999999})",
         false, true},
        {"flag as number",
         R"({"should_override_player_info":1,"user_did_restore_cheat":true,"balance":1,"gems":1,"black_diamonds":1,"level":1})",
         false, true},
        {"truncated", good.substr(0, good.size() / 2), false, true},
    };
    for (const auto& c : cases) {
        // The state is put back for each case, since the first one succeeds and leaves level 88
        // and the large balance behind. The global g_nLevel is set beside the stored level because
        // both are expected to follow a restore.
        AppSettings::setLevel(4);
        Wallet::putBalance(100.0, "test");
        Wallet::putGems(2, "test");
        Wallet::putBlackDiamonds(3, "test");
        g_nLevel = 4;
        server.clearRequests();
        size_t logsBefore = logCount("TaskManager::responseCheckIfToRestorePlayerInfoAfterCheat - Parse Error");
        server.on("getplayerinfo.php", LocalGameServer::Reply::json(c.body));
        sendToHandler("getplayerinfo.php",
                      callfuncO_selector(TaskManager::responseCheckIfToRestorePlayerInfoAfterCheat));
        if (c.restores) {
            EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 5000000000.0) << c.name;
            EXPECT_EQ(AppSettings::getGems(), 42) << c.name;
            EXPECT_EQ(AppSettings::getBlackDiamonds(), 7) << c.name;
            EXPECT_EQ(AppSettings::getLevel(), 88) << c.name;
            EXPECT_EQ(g_nLevel, 88) << c.name;
        } else {
            // All the values are checked, not just the faulty one: with "a number missing" the
            // balance of 1 is valid by itself and still must not be taken.
            EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 100.0) << c.name;
            EXPECT_EQ(AppSettings::getGems(), 2) << c.name;
            EXPECT_EQ(AppSettings::getBlackDiamonds(), 3) << c.name;
            EXPECT_EQ(AppSettings::getLevel(), 4) << c.name;
            EXPECT_DOUBLE_EQ(g_rMyBalance, 100.0) << c.name;
        }
        EXPECT_EQ(logCount("TaskManager::responseCheckIfToRestorePlayerInfoAfterCheat - Parse Error") - logsBefore,
                  c.logsParseError ? 1u : 0u)
            << c.name;
    }
}

TEST_F(TaskManagerTest, FormBodyValuesCannotAddFields) {
    ASSERT_TRUE(startServer());
    server.on("reportgeneralevent.php", LocalGameServer::Reply::json("{}"));
    std::map<std::string, std::string> parameters = AppSettings::getDefaultServerParams();
    parameters["level"] = "7";
    // Sent unescaped, this value would split at each "&" into three fields: the event name, a
    // second level and a balance.
    parameters["eventname"] = "Got Bonus&level=999&balance=1e9";
    // Each character is one that form encoding can spoil: "%26" must arrive as those three
    // characters and not as "&", "+" must not turn into a space, and the two bytes of the accented
    // letter and the newline must survive.
    parameters["openid"] = "=%26+\xc3\xa9\n";
    auto* recorder = new ReplyRecorder();
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + "reportgeneralevent.php", Tools::mapToPOST(parameters),
                                           "reportGeneralEventToServer", recorder,
                                           callfuncO_selector(ReplyRecorder::onReply), 0);
    // Waiting for the delivery, not just for the request, means the recorder is no longer awaited
    // as a target when it is released below.
    ASSERT_TRUE(advanceUntil([&] { return !recorder->deliveries.empty(); }));
    auto requests = server.requestsTo("reportgeneralevent.php");
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests[0];
    // An equal number of fields rules out additions, and the loop further down then compares every
    // value, the common parameters included.
    EXPECT_EQ(request.fields.size(), parameters.size());
    EXPECT_EQ(request.fieldCount("level"), 1u);
    EXPECT_EQ(request.field("level"), "7") << "a caller key replaces the common value";
    EXPECT_EQ(request.field("eventname"), "Got Bonus&level=999&balance=1e9");
    EXPECT_EQ(request.field("openid"), "=%26+\xc3\xa9\n");
    for (const auto& entry : parameters) EXPECT_EQ(request.field(entry.first), entry.second) << entry.first;
    recorder->release();
}

TEST_F(TaskManagerTest, AnalyticsGoToTheirOwnQueueAndFailuresAreLogged) {
    ASSERT_TRUE(startServer());
    server.on("reportquorvexevent.php", LocalGameServer::Reply::json("{}", 503));
    TaskManager* hub = TaskManager::getTaskManager();
    hub->sendAnalytic(g_baseApiUrl + "reportquorvexevent.php", "eventTag=SPIN");
    // sendAnalytic takes no target or selector, so the log line is the only sign here that the 503
    // reached the hub's handler.
    ASSERT_TRUE(advanceUntil([&] { return logged("TaskManager::responseSendAnalytic - Analytic event error"); }));

    size_t before = logCount("Analytic event error");
    // The handler is called directly with hand-made replies, which needs no server or frames: a
    // failed transfer adds one line, and the 200 after it adds none.
    hub->responseSendAnalytic(HttpResponse::create(28, HttpRequestTask::kTransferError, "SEND_ANALYTICS"));
    EXPECT_EQ(logCount("TaskManager::responseSendAnalytic - Analytic event error"), before + 1);
    hub->responseSendAnalytic(HttpResponse::create(200, "{}", "SEND_ANALYTICS"));
    EXPECT_EQ(logCount("Analytic event error"), before + 1);
}

TEST_F(TaskManagerTest, NotificationReplyIsPostedUnderItsTag) {
    ASSERT_TRUE(startServer());
    server.on("getgameodds.php", LocalGameServer::Reply::json(R"({"odds":[1,2]})"));
    std::string body;
    // Zero doubles as "nothing received yet" for the wait below.
    int64_t status = 0;
    // The recorder serves only as the key under which the observer is registered and removed; its
    // onReply is not used.
    auto* observer = new ReplyRecorder();
    qx::NotificationCenter::getInstance()->addObserver(observer, "GET_GAME_ODDS", [&](qx::Ref* object) {
        auto* response = dynamic_cast<HttpResponse*>(object);
        ASSERT_NE(response, nullptr);
        body = response->getBody();
        status = response->getStatus();
    });
    TaskManager* hub = TaskManager::getTaskManager();
    // The tag given here is the name the notification is posted under, so it must match the one
    // observed above.
    hub->postURL(g_baseApiUrl + "getgameodds.php", "", "GET_GAME_ODDS", hub,
                 callfuncO_selector(TaskManager::postNotificationResponse), 0);
    ASSERT_TRUE(advanceUntil([&] { return status != 0; }));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body, R"({"odds":[1,2]})");
    EXPECT_EQ(postCount("GET_GAME_ODDS"), 1u);
    // The callback holds references to this test's local variables, so it has to be gone before
    // they are.
    qx::NotificationCenter::getInstance()->removeAllObservers(observer);
    observer->release();
}

TEST_F(TaskManagerTest, ShutdownWithRequestsInFlightDeliversNothingAndLetsGoOfTargets) {
    ASSERT_TRUE(startServer());
    server.on("slow.php", LocalGameServer::Reply::delayed("{}", 60000));
    server.on("fast.php", LocalGameServer::Reply::json("{}"));
    // Recorders are counted against this starting number, so the test does not depend on none
    // being alive beforehand.
    int before = ReplyRecorder::alive();
    auto* screen = new ReplyRecorder();
    TaskManager* hub = TaskManager::getTaskManager();
    for (int i = 0; i < 3; ++i) {
        hub->postURL(g_baseApiUrl + "slow.php", "", "SLOW", screen, callfuncO_selector(ReplyRecorder::onReply), 0);
    }
    hub->postURL(g_baseApiUrl + "fast.php", "", "FAST", screen, callfuncO_selector(ReplyRecorder::onReply), 0);
    // The fast reply reaches the game-thread queue but is never stepped.
    ASSERT_TRUE(waitFor([&] {
        // No frame may run during this wait: it would deliver the fast reply and take it off the
        // main queue, and the close would then have no queued delivery to free.
        return server.requestCount("slow.php") == 3 &&
               hub->getExecutor()->getQueueLength(TaskExecutor::kMainQueueIndex) == 1;
    }));
    // From here only the requests and the queued delivery keep the target alive, so its end shows
    // that they were let go.
    screen->release();

    // The close: the workers give up their transfers instead of waiting a minute for the replies.
    TaskManager::purgeTaskManager();
    EXPECT_EQ(server.replyCount("slow.php"), 0u) << "no worker waited for its reply";
    EXPECT_EQ(ReplyRecorder::alive(), before) << "queued deliveries were freed, and with them the target";
    // Further frames give a delivery left behind by the close its chance to run.
    runFrames(3);
    EXPECT_EQ(ReplyRecorder::alive(), before);
}

TEST_F(TaskManagerTest, APurchaseReportHoldsItsRecordUntilItIsAnsweredOrTheCloseEndsIt) {
    ASSERT_TRUE(startServer());
    // A reply the report's reader turns down: read, logged, and nothing else asked of the server.
    server.on("reportpurchase.php", LocalGameServer::Reply::json(R"({"result":1})"));
    TaskManager* hub = TaskManager::getTaskManager();
    VerifyParams* record = VerifyParams::create();
    ASSERT_NE(record, nullptr);
    record->retain();
    // The frame drops the reference that create() left to the frame's end, so only the one
    // retained above remains and later counts can be compared with 1.
    runFrames(1);
    ASSERT_EQ(record->getReferenceCount(), 1u);

    hub->verifyPurchase("item_id=pack1", "REPORT", record);
    // How many references the report takes is left open; only that it holds at least one matters.
    EXPECT_GT(record->getReferenceCount(), 1u) << "held while the report is out";
    ASSERT_TRUE(advanceUntil([&] { return logged("TaskManager::responseVerify - Parse Error"); }));
    // The finished request is let go of once its worker has swept it.
    EXPECT_TRUE(advanceUntil([&] { return record->getReferenceCount() == 1u; })) << "let go once answered";

    // The close comes before the server answers: the request goes, and the record with it.
    server.on("reportpurchase.php", LocalGameServer::Reply::delayed("validpurchase", 60000));
    hub->verifyPurchase("item_id=pack2", "REPORT", record);
    // The requests are not cleared between the two reports, so the second one brings the count to
    // 2. Likewise the single reply expected after the close is the first report's.
    ASSERT_TRUE(waitFor([&] { return server.requestCount("reportpurchase.php") == 2; }));
    TaskManager::purgeTaskManager();
    EXPECT_EQ(server.replyCount("reportpurchase.php"), 1u);
    // The 1 is the test's own reference, given up on the next line.
    EXPECT_EQ(record->getReferenceCount(), 1u) << "nothing of the unanswered report is left";
    record->release();
}
