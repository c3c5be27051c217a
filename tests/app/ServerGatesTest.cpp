// The launch gates against the local game server: the game lock, the restore after cheating and the
// kill switch (online, and the rule of an offline launch), with the reply kinds each one takes and the
// missing, wrongly typed or out-of-range fields that change nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/LoadingLayer.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "data/Values.h"
#include "net/NetFixture.h"
#include "net/TaskExecutor.h"
#include "platform/EngineEntries.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "support/GameTest.h"

using qxtest::LocalGameServer;

namespace {

// Runs the launch gates against the local server and checks what each reply leaves behind in the
// key-value store, the globals, the log and the notifications. Most tests call one gate through
// ask, which scripts the reply and returns after the handler has run; the last two start the
// application through the engine entries, where the launch itself decides what to send. Replies
// must be delivered before the app and the hub go away, which fixes the order of the cleanup
// steps.
constexpr const char* kTools = "com/kestrova/quorvex/utils/Tools";
constexpr const char* kVersion = "2.20";

class ServerGatesTest : public nettest::NetTestWithoutApp {
protected:
    void SetUp() override {
        NetTestWithoutApp::SetUp();
        auto text = [](const std::string& value) {
            return [value](const std::vector<qx::JniValue>&) { return qx::JniValue(value); };
        };
        qx::JniHelper::registerStandIn(kTools, "getVersionName", "()Ljava/lang/String;", text(kVersion));
        qx::JniHelper::registerStandIn("com/kestrova/quorvex/utils/UUIDManager", "getDeviceIdentifier",
                                       "()Ljava/lang/String;", text("device-1"));
        // Reads connected at every call through this, so a test can go offline after SetUp has
        // run.
        qx::JniHelper::registerStandIn(kTools, "isConnectedToInternet", "()Z",
                                       [this](const std::vector<qx::JniValue>&) { return qx::JniValue(connected); });
        ASSERT_TRUE(startServer());
        // A start state that no restoring reply repeats: 2 gems, 3 black diamonds and level 4
        // against 42, 7 and 88, so both a change and its absence can be seen.
        qxtest::putWallet(100.0, 2, 3);
        g_nLevel = 4;
        LoadingLayer::didLaunchFirstExperience = false;
    }

    void TearDown() override {
        // Open replies are waited for first, while the app their handlers may use still exists;
        // the base class then tears down the rest. delete accepts null, which covers tests that
        // never launched.
        drain();
        delete launched;
        launched = nullptr;
        NetTestWithoutApp::TearDown();
    }

    // Sends the gate with the endpoint's reply registered, and waits until its handler has run.
    void ask(const std::string& endpoint, const std::string& body, const std::function<void()>& send,
             int status = 200) {
        server.clearRequests();
        // The reply has to be registered before send, or the request could be met without it;
        // clearing first makes the count of 1 below mean this request alone.
        server.on(endpoint, LocalGameServer::Reply::json(body, status));
        send();
        TaskExecutor* executor = TaskManager::getTaskManager()->getExecutor();
        // The count alone is reached as soon as the server has the request, while the reply is
        // still under way; an empty executor shows that it was handled too. A failed ASSERT leaves
        // only this function, not the calling test.
        ASSERT_TRUE(advanceUntil([&] { return server.requestCount(endpoint) == 1 && executor->getTaskCount() == 0; }));
    }

    // Every reply delivered before the hub goes: a callback waiting for its reply would outlive the test.
    void drain() {
        TaskExecutor* executor = TaskManager::getTaskManager()->getExecutor();
        EXPECT_TRUE(advanceUntil([&] { return executor->getTaskCount() == 0; }, 20.0));
    }

    void launch() {
        // The engine creates the application by calling this factory, so the pointer is kept here
        // for the test to look at and for the fixture to delete.
        qx::engine::setApplicationFactory([this] {
            launched = new GameApplication();
            return launched;
        });
        qx::engine::rendererStart(1920, 1080);
        ASSERT_NE(launched, nullptr);
    }

    // Writes an answer under the key the online handler uses, as if an earlier launch had stored
    // it. With withOffline false the mark is left out altogether, which is a different case from
    // storing false.
    static void storeKillSwitchAnswer(const char* version, bool kill, bool offline, bool withOffline = true) {
        qx::Dictionary* answer = qx::Dictionary::create();
        answer->setObject(qx::Bool::create(kill), "should_kill_app");
        if (withOffline) answer->setObject(qx::Bool::create(offline), "offline_enforcement");
        answer->setObject(qx::String::create(version), "app_version");
        AppSettings::setDictionaryForKey("app_kill_switch", answer);
    }

    bool connected = true;
    GameApplication* launched = nullptr;
};

TEST_F(ServerGatesTest, EachGateSendsTheCommonParametersOnly) {
    GameApplication app;
    // Counted at run time, so the test stays valid when a common parameter is added; an equal size
    // then means that the gate added no field of its own.
    const size_t common = AppSettings::getDefaultServerParams().size();
    struct Gate {
        const char* endpoint;
        void (*send)();
    };
    const Gate gates[] = {{"getvelloragamelocked.php", &GameApplication::checkIsVelloraGameLock},
                          {"getplayerinfo.php", &GameApplication::checkIfToRestorePlayerInfoAfterCheat},
                          {"shouldkillapp.php", &GameApplication::pollKillSwitch}};
    for (const Gate& gate : gates) {
        SCOPED_TRACE(gate.endpoint);
        // An empty object lacks the fields each gate requires, so no reply alters the state the
        // next gate sends, and level stays at the 4 from SetUp.
        ask(gate.endpoint, "{}", gate.send);
        const LocalGameServer::Request request = server.requestsTo(gate.endpoint).at(0);
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.fields.size(), common);
        EXPECT_EQ(request.field("level"), "4");
    }
}

TEST_F(ServerGatesTest, GameLockReplyKinds) {
    GameApplication app;
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    struct Case {
        const char* name;
        std::string body;
        int status;
        bool applied, locked;
        const char* message;
        bool logsParseError;
    };
    // A reply is applied whole or not at all: true without a message leaves the stored flag false.
    // An empty message is valid, so the flag and the notification go through while the text stays
    // old. The 500 reply has a well-formed body, yet it is neither applied nor logged as a parse
    // error.
    const Case cases[] = {
        {"locked with a message", R"({"is_game_locked":true,"message_to_display":"Back soon"})", 200, true, true,
         "Back soon", false},
        {"open, empty message keeps the old one", R"({"is_game_locked":false,"message_to_display":""})", 200, true,
         false, "old", false},
        {"no message", R"({"is_game_locked":true})", 200, false, false, "old", true},
        {"flag as text", R"({"is_game_locked":"true","message_to_display":"m"})", 200, false, false, "old", true},
        {"message as number", R"({"is_game_locked":true,"message_to_display":3})", 200, false, false, "old", true},
        {"not JSON", "Service Unavailable", 200, false, false, "old", true},
        {"status 500", R"({"is_game_locked":true,"message_to_display":"m"})", 500, false, false, "old", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->setBoolForKey("is_game_locked", false);
        store->setStringForKey("game_locked_message_to_display", "old");
        store->flush();
        const size_t posts = postCount("GOT_VELLORA_GAME_LOCK_EVENT");
        const size_t errors = logCount("TaskManager::responseCheckIsVelloraGameLock - Parse Error");
        ask("getvelloragamelocked.php", c.body, &GameApplication::checkIsVelloraGameLock, c.status);
        // The default is true, so a false result means the key is really stored as false and not
        // merely absent.
        EXPECT_EQ(store->getBoolForKey("is_game_locked", true), c.locked);
        EXPECT_EQ(store->getStringForKey("game_locked_message_to_display"), c.message);
        EXPECT_EQ(postCount("GOT_VELLORA_GAME_LOCK_EVENT") - posts, c.applied ? 1u : 0u);
        EXPECT_EQ(logCount("TaskManager::responseCheckIsVelloraGameLock - Parse Error") - errors,
                  c.logsParseError ? 1u : 0u);
    }
}

TEST_F(ServerGatesTest, RestoreAfterCheatReplyKinds) {
    GameApplication app;
    // Values are pasted in as raw JSON text, which lets a case choose the type: 250000 is a
    // number, the same digits inside escaped quotes a string, 4.5 a fraction. A null pointer
    // leaves the field out.
    auto reply = [](const char* override, const char* restored, const char* balance, const char* gems,
                    const char* blackDiamonds, const char* level) {
        std::string body = "{";
        auto add = [&](const char* key, const char* value) {
            if (!value) return;
            if (body.size() > 1) body += ",";
            body += std::string("\"") + key + "\":" + value;
        };
        add("should_override_player_info", override);
        add("user_did_restore_cheat", restored);
        add("balance", balance);
        add("gems", gems);
        add("black_diamonds", blackDiamonds);
        add("level", level);
        return body + "}";
    };
    struct Case {
        const char* name;
        std::string body;
        bool restores;
        double balance;
        bool logsParseError;
        bool outOfRange = false;
    };
    // Balances are accepted up to 9007199254740992, which is 2^53; one more is a number that a
    // double rounds back to 2^53, so it is refused as out of range. Level 4294967296 is 2^32 and
    // does not fit 32 bits, which counts as a parse error instead. A false flag ends the matter
    // without a log line, and so does -999 gems, while -1 gems is logged as out of range.
    const Case cases[] = {
        {"both flags, every value", reply("true", "true", "250000", "42", "7", "88"), true, 250000.0, false},
        {"a zero balance is taken as sent", reply("true", "true", "0", "42", "7", "88"), true, 0.0, false},
        {"the largest exact balance", reply("true", "true", "9007199254740992", "42", "7", "88"), true,
         9007199254740992.0, false},
        {"level -50000, balance 0", reply("true", "true", "0", "42", "7", "-50000"), false, 0, false, true},
        {"level 0", reply("true", "true", "250000", "42", "7", "0"), false, 0, false, true},
        {"negative balance", reply("true", "true", "-50000", "42", "7", "88"), false, 0, false, true},
        {"balance a double cannot hold", reply("true", "true", "9007199254740993", "42", "7", "88"), false, 0, false,
         true},
        {"negative gems", reply("true", "true", "250000", "-1", "7", "88"), false, 0, false, true},
        {"black diamonds a double cannot hold", reply("true", "true", "250000", "42", "9223372036854775807", "88"),
         false, 0, false, true},
        {"gems -999", reply("true", "true", "250000", "-999", "7", "88"), false, 0, false},
        {"override false", reply("false", "true", "250000", "42", "7", "88"), false, 0, false},
        {"restored false", reply("true", "false", "250000", "42", "7", "88"), false, 0, false},
        {"level missing", reply("true", "true", "250000", "42", "7", nullptr), false, 0, true},
        {"flag missing", reply("true", nullptr, "250000", "42", "7", "88"), false, 0, true},
        {"balance as text", reply("true", "true", "\"250000\"", "42", "7", "88"), false, 0, true},
        {"level beyond 32 bits", reply("true", "true", "250000", "42", "7", "4294967296"), false, 0, true},
        {"gems as a fraction", reply("true", "true", "250000", "4.5", "7", "88"), false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A restoring case changes wallet and level, both in the settings and in the globals, so
        // each case sets all of them back.
        qxtest::putWallet(100.0, 2, 3);
        AppSettings::setLevel(4);
        g_nLevel = 4;
        const size_t errors = logCount("TaskManager::responseCheckIfToRestorePlayerInfoAfterCheat - Parse Error");
        const size_t refusals = logCount("TaskManager::responseCheckIfToRestorePlayerInfoAfterCheat - out of range");
        const size_t posts = posted().size();
        ask("getplayerinfo.php", c.body, &GameApplication::checkIfToRestorePlayerInfoAfterCheat);
        if (c.restores) {
            EXPECT_DOUBLE_EQ(g_rMyBalance, c.balance);
            EXPECT_EQ(g_rMyGems, 42);
            EXPECT_EQ(g_rMyBlackDiamonds, 7);
            EXPECT_EQ(g_nLevel, 88);
            EXPECT_DOUBLE_EQ(AppSettings::getBalance(), c.balance);
            EXPECT_EQ(AppSettings::getGems(), 42);
            EXPECT_EQ(AppSettings::getBlackDiamonds(), 7);
            EXPECT_EQ(AppSettings::getLevel(), 88);
        } else {
            // One bad field blocks the whole restore: with -1 gems the valid balance of 250000 is
            // not taken either and 100 stays.
            EXPECT_DOUBLE_EQ(g_rMyBalance, 100.0);
            EXPECT_EQ(g_rMyGems, 2);
            EXPECT_EQ(g_rMyBlackDiamonds, 3);
            EXPECT_EQ(g_nLevel, 4);
            EXPECT_DOUBLE_EQ(AppSettings::getBalance(), 100.0);
            EXPECT_EQ(AppSettings::getGems(), 2);
            EXPECT_EQ(AppSettings::getBlackDiamonds(), 3);
            EXPECT_EQ(AppSettings::getLevel(), 4);
        }
        EXPECT_EQ(posted().size(), posts) << "the restore announces nothing";
        EXPECT_EQ(logCount("TaskManager::responseCheckIfToRestorePlayerInfoAfterCheat - Parse Error") - errors,
                  c.logsParseError ? 1u : 0u);
        EXPECT_EQ(logCount("TaskManager::responseCheckIfToRestorePlayerInfoAfterCheat - out of range") - refusals,
                  c.outOfRange ? 1u : 0u);
    }
}

TEST_F(ServerGatesTest, KillSwitchOnlineStoresTheAnswerAndAnnouncesAKill) {
    GameApplication app;
    // The reply names no version; the handler adds the running one, which is why app_version is
    // expected as 2.20 below.
    const std::string kill =
        R"({"should_kill_app":true,"offline_enforcement":true,"should_display_btn":true,"should_redirect_to_app_store":false,)"
        R"("should_redirect_to_contact_us_page":true,"message":"Please update","btn_text":"Update"})";
    ask("shouldkillapp.php", kill, &GameApplication::pollKillSwitch);
    EXPECT_TRUE(app.launch().killApp);
    EXPECT_EQ(postCount("kill_switch_response_ready"), 1u);
    qx::Dictionary* stored = AppSettings::getDictionaryForKey("app_kill_switch");
    ASSERT_NE(stored, nullptr);
    // Three results keep apart true, false and a key that is missing or of another type, so
    // expecting 0 cannot pass on an absent field. stored is captured by reference, so after it is
    // reassigned below the same lambda reads the new answer.
    auto flag = [&](const char* key) {
        auto* value = dynamic_cast<qx::Bool*>(stored->objectForKey(key));
        return value ? (value->getValue() ? 1 : 0) : -1;
    };
    auto text = [&](const char* key) {
        auto* value = dynamic_cast<qx::String*>(stored->objectForKey(key));
        return value ? value->getString() : std::string("<none>");
    };
    EXPECT_EQ(flag("should_kill_app"), 1);
    EXPECT_EQ(flag("offline_enforcement"), 1);
    EXPECT_EQ(flag("should_display_btn"), 1);
    EXPECT_EQ(flag("should_redirect_to_app_store"), 0);
    EXPECT_EQ(flag("should_redirect_to_contact_us_page"), 1);
    EXPECT_EQ(text("app_version"), kVersion);
    EXPECT_EQ(text("message"), "Please update");
    EXPECT_EQ(text("btn_text"), "Update");

    // A later answer without the kill replaces the stored one and clears the flag, quietly.
    const std::string open =
        R"({"should_kill_app":false,"offline_enforcement":false,"should_display_btn":false,"should_redirect_to_app_store":false,)"
        R"("should_redirect_to_contact_us_page":false,"message":"","btn_text":""})";
    ask("shouldkillapp.php", open, &GameApplication::pollKillSwitch);
    EXPECT_FALSE(app.launch().killApp);
    EXPECT_EQ(postCount("kill_switch_response_ready"), 1u);
    stored = AppSettings::getDictionaryForKey("app_kill_switch");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(flag("should_kill_app"), 0);
    // Here an empty message replaces the old one, unlike the game lock, which keeps its text.
    EXPECT_EQ(text("message"), "");
}

TEST_F(ServerGatesTest, KillSwitchRepliesWithMissingOrWronglyTypedFieldsChangeNothing) {
    GameApplication app;
    // Each body is wrong in one place: btn_text missing, the kill flag as text, message as an
    // array, and valid JSON that is no object. The first and third carry a proper kill flag, so
    // applying fields before all of them are checked would show.
    const std::vector<std::string> bodies = {
        R"({"should_kill_app":true,"offline_enforcement":true,"should_display_btn":true,"should_redirect_to_app_store":true,)"
        R"("should_redirect_to_contact_us_page":true,"message":"m"})",
        R"({"should_kill_app":"yes","offline_enforcement":true,"should_display_btn":true,"should_redirect_to_app_store":true,)"
        R"("should_redirect_to_contact_us_page":true,"message":"m","btn_text":"b"})",
        R"({"should_kill_app":true,"offline_enforcement":true,"should_display_btn":true,"should_redirect_to_app_store":true,)"
        R"("should_redirect_to_contact_us_page":true,"message":["m"],"btn_text":"b"})",
        "[true]",
    };
    storeKillSwitchAnswer("1.0", false, false);
    // The stored answer gives a bad reply something to overwrite; comparing its text as a whole
    // catches a change in any field.
    const std::string before = qx::KeyValueStore::getInstance()->getStringForKey("app_kill_switch");
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        app.launch().killApp = false;
        const size_t errors = logCount("TaskManager::responseKillSwitch - Parse Error");
        ask("shouldkillapp.php", body, &GameApplication::pollKillSwitch);
        EXPECT_FALSE(app.launch().killApp);
        EXPECT_EQ(qx::KeyValueStore::getInstance()->getStringForKey("app_kill_switch"), before);
        EXPECT_EQ(logCount("TaskManager::responseKillSwitch - Parse Error") - errors, 1u);
    }
    EXPECT_EQ(postCount("kill_switch_response_ready"), 0u);
}

TEST_F(ServerGatesTest, OfflineLaunchReusesOnlyAnEnforcedAnswerOfThisVersion) {
    // Set before launch, because the launch decides by the connection whether to ask the server or
    // use the stored answer.
    connected = false;
    struct Case {
        const char* name;
        bool stored;
        const char* version;
        bool kill, offline, withOffline;
        bool killApp;
    };
    // A stored kill counts only when three things hold together: the version text is equal, the
    // offline mark is stored as true and the kill flag is true. Each refused case with a stored
    // answer breaks exactly one of them; 2.20.1 shows that the whole text is compared, not its
    // beginning.
    const Case cases[] = {
        {"no stored answer", false, kVersion, true, true, true, false},
        {"this version, enforced offline", true, kVersion, true, true, true, true},
        {"this version, not enforced offline", true, kVersion, true, false, true, false},
        {"an older version", true, "2.19", true, true, true, false},
        {"a version that only starts alike", true, "2.20.1", true, true, true, false},
        {"no offline mark", true, kVersion, true, true, false, false},
        {"enforced, no kill", true, kVersion, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qx::KeyValueStore::getInstance()->removeKey("app_kill_switch");
        if (c.stored) storeKillSwitchAnswer(c.version, c.kill, c.offline, c.withOffline);
        server.clearRequests();
        launch();
        EXPECT_EQ(launched->launch().killApp, c.killApp);
        EXPECT_EQ(server.requestCount("shouldkillapp.php"), 0u) << "offline, the kill switch is not asked";
        // The next case needs a fresh start, so this launch is undone in order: open replies, the
        // app, the hub, the director and then the engine entries. launched goes back to null, or
        // TearDown would delete the last app again.
        drain();
        delete launched;
        launched = nullptr;
        TaskManager::purgeTaskManager();
        qx::Director::getInstance()->reset();
        qx::engine::resetEntries();
    }
}

TEST_F(ServerGatesTest, OnlineLaunchAsksEveryGateOnce) {
    // Registered before launch, which sends the gates by itself. offline_enforcement is false here
    // and the kill still takes effect, since that mark matters only when a stored answer is
    // reused.
    server.on(
        "shouldkillapp.php",
        LocalGameServer::Reply::json(
            R"({"should_kill_app":true,"offline_enforcement":false,"should_display_btn":false,"should_redirect_to_app_store":false,)"
            R"("should_redirect_to_contact_us_page":false,"message":"Closed","btn_text":""})"));
    launch();
    EXPECT_FALSE(launched->launch().killApp) << "cleared at launch, before any answer";
    ASSERT_TRUE(advanceUntil([&] { return launched->launch().killApp; }));
    EXPECT_EQ(postCount("kill_switch_response_ready"), 1u);
    for (const char* endpoint : {"getvelloragamelocked.php", "getplayerinfo.php", "shouldkillapp.php"}) {
        // Waiting for at least 1 gives slower gates time to arrive; the exact count after it then
        // fails if a gate was sent twice by that point.
        EXPECT_TRUE(advanceUntil([&] { return server.requestCount(endpoint) >= 1; }, 10.0)) << endpoint;
        EXPECT_EQ(server.requestCount(endpoint), 1u) << endpoint;
    }
}

}  // namespace
