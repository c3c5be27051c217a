// The lounge's welcome pages and e-mail registration against a local game server: which page an entry
// shows (first entry online or offline, a later one and its 86400 s reminder, a registered or connected
// player), the pages' buttons, the native dialog's answers ("cancel-pressed", an invalid address, a valid
// one), the server's verdict (only a "status" that is "success" or begins with it registers), the offline
// and repeated submits, and the whole e-mail path from the welcome page to the bonus's claim; neither the
// address nor the reply ever reaches the log.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/NativeCallbacks.h"
#include "base/Director.h"
#include "data/HttpResponse.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "net/AccountSyncGlobals.h"
#include "net/LoadingManager.h"
#include "net/NetFixture.h"
#include "nodes/Scene.h"
#include "platform/jni/JniHelper.h"
#include "renderer/TextureCache.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "support/ScreenPictures.h"
#include "tools/TimeMonitoredEventsManager.h"
#include "vip/ComponentFBLogin.h"
#include "vip/LoungeFixture.h"
#include "vip/VipLoungeHints.h"
#include "vip/VipRegistrationBonus.h"
#include "vip/VipWelcomePages.h"

using qxtest::LocalGameServer;
using Prompt = VipWelcomePages::Prompt;

namespace {

constexpr const char* kAddress = "NAME@example.com";
constexpr const char* kFailed = "There was a problem processing your email, please try again";

class VipWelcomePagesTest : public nettest::NetTestOn<viptest::OnlineLoungeFixture> {
protected:
    void SetUp() override {
        NetTestOn::SetUp();
        ASSERT_TRUE(startServer());
    }

    static void firstEntry() {
        AppSettings::setDidEnterVIPLounge(false);
        AppSettings::setDidSeeVIPCollectionNewFeatureAvailablePopup(false);
    }
    // The reminder's countdown as after that many seconds away from the game.
    void awayFor(double seconds) {
        moveCalendar(seconds);
        TimeMonitoredEventsManager::sharedManager()->updateTime();
    }
    static VipWelcomePages* pages(VipLounge* lounge) { return lounge ? lounge->getWelcomePages() : nullptr; }
    // The button of that tag on the lounge's page or screen of that tag.
    static qx::MenuItem* pageButton(VipLounge* lounge, int page, int tag) {
        qx::Node* shown = lounge ? lounge->getChildByTag(page) : nullptr;
        if (!shown) return nullptr;
        for (qx::Node* child : shown->getChildren()) {
            for (qx::Node* menu : child->getChildren()) {
                if (auto* item = dynamic_cast<qx::MenuItem*>(menu->getChildByTag(tag))) return item;
            }
        }
        return nullptr;
    }
    // What the lounge shows: the page's tag, with the welcome and offline pages told apart by a button.
    static Prompt shown(VipLounge* lounge) {
        if (pageButton(lounge, VipWelcomePages::kWelcomePageTag, VipWelcomePages::kWelcomeEmailTag))
            return Prompt::Welcome;
        if (pageButton(lounge, VipWelcomePages::kWelcomePageTag, VipWelcomePages::kOfflineOkTag))
            return Prompt::Offline;
        if (lounge->getChildByTag(VipWelcomePages::kPersistentPageTag)) return Prompt::Persistent;
        if (lounge->getChildByTag(VipRegistrationBonus::kScreenTag)) return Prompt::Bonus;
        return Prompt::None;
    }
    size_t jniCount(const std::string& method, const std::string& firstArg = "") const {
        size_t count = 0;
        for (const qx::JniCall& call : jniCalls()) {
            count += call.methodName == method &&
                     (firstArg.empty() || (!call.args.empty() && call.args[0].describe() == firstArg));
        }
        return count;
    }
    // The e-mail screen up, its dialog answered by the Java half with the text.
    void answerDialog(const std::string& text) {
        NativeCallbacks::emailCallback(text, VipWelcomePages::kEmailDialogKind);
        runFrames(3);
    }
    // A valid address typed on the lounge's e-mail screen, until the server's verdict is handled.
    void registerWith(VipLounge* lounge, const LocalGameServer::Reply& reply) {
        server.on(VipWelcomePages::kEndpoint, reply);
        const size_t before = server.requestCount(VipWelcomePages::kEndpoint);
        pages(lounge)->presentLoginMailScreen();
        answerDialog(kAddress);
        ASSERT_TRUE(advanceUntil([&] { return server.requestCount(VipWelcomePages::kEndpoint) == before + 1; }));
        ASSERT_TRUE(advanceUntil([&] { return !pages(lounge)->isEmailSubmitInProgress(); }));
    }
    // Neither the address nor a reply's text.
    void expectNothingPrivateLogged() const {
        for (const std::string& line : logLines()) {
            for (const char* text : {kAddress, "success_verified", "email_taken", "unsuccessful"}) {
                EXPECT_EQ(line.find(text), std::string::npos) << line;
            }
        }
    }
};

TEST_F(VipWelcomePagesTest, WhatAnEntryShowsFollowsConnectionEntryRegistrationAndTheReminder) {
    const struct {
        bool online, entered, registered, connected, due;
        Prompt prompt;
    } cases[] = {
        {false, false, false, false, true, Prompt::Offline}, {false, true, false, false, true, Prompt::None},
        {false, false, true, true, true, Prompt::Offline},   {true, false, false, false, true, Prompt::Welcome},
        {true, false, false, true, true, Prompt::Bonus},     {true, false, true, false, true, Prompt::None},
        {true, true, false, true, false, Prompt::Bonus},     {true, true, false, false, true, Prompt::Persistent},
        {true, true, false, false, false, Prompt::None},     {true, true, true, false, true, Prompt::None},
        {true, true, true, true, true, Prompt::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "online " << c.online << " entered " << c.entered << " registered "
                                        << c.registered << " connected " << c.connected << " due " << c.due);
        EXPECT_EQ(VipWelcomePages::promptFor(c.online, c.entered, c.registered, c.connected, c.due), c.prompt);
    }
}

TEST_F(VipWelcomePagesTest, EachEntryShowsItsPageAndEveryEntryCountsAsEntered) {
    const struct {
        const char* what;
        bool online, entered, registered;
        double away;
        Prompt prompt;
    } cases[] = {
        {"first entry offline", false, false, false, 0, Prompt::Offline},
        {"first entry online", true, false, false, 0, Prompt::Welcome},
        {"later entry, reminded a moment ago", true, true, false, 0, Prompt::None},
        {"later entry, a day after the reminder", true, true, false, 86400, Prompt::Persistent},
        {"registered", true, false, true, 86400, Prompt::None},
        {"registered, later entry", true, true, true, 86400, Prompt::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        online = c.online;
        AppSettings::setDidEnterVIPLounge(c.entered);
        AppSettings::setIsVIPRegistered(c.registered);
        TimeMonitoredEventsManager::sharedManager()->onEventPerformedFor(TIMER_MONITORED_VIP_REGISTRATION_PROMPT);
        awayFor(c.away);
        VipLounge* lounge = openLounge();
        ASSERT_NE(lounge, nullptr);
        EXPECT_EQ(shown(lounge), c.prompt);
        EXPECT_EQ(lounge->isBusy(), c.prompt != Prompt::None) << "a page holds the grid";
        EXPECT_TRUE(AppSettings::getDidEnterVIPLounge());
    }
}

// The offline page is the first entry's welcome: the next online entry goes by the reminder, not the
// welcome page, and the reminder shows at most once in 86400 s of its countdown.
TEST_F(VipWelcomePagesTest, AfterAnOfflineFirstEntryTheReminderShowsOnceADay) {
    online = false;
    firstEntry();
    AppSettings::setNextVIPRegistrationPromptDate("");
    AppSettings::setLastVIPRegistrationPromptDate("");
    TimeMonitoredEventsManager::sharedManager()->updateTime();
    ASSERT_EQ(shown(openLounge()), Prompt::Offline);
    EXPECT_EQ(TimeMonitoredEventsManager::sharedManager()->getRemainingTimeFor(TIMER_MONITORED_VIP_REGISTRATION_PROMPT),
              0)
        << "the offline page starts no countdown";
    online = true;
    const struct {
        double away;
        Prompt prompt;
    } entries[] = {{0, Prompt::Persistent},
                   {0, Prompt::None},
                   {86000, Prompt::None},
                   {400, Prompt::Persistent},
                   {3600, Prompt::None}};
    for (const auto& e : entries) {
        SCOPED_TRACE(e.away);
        awayFor(e.away);
        VipLounge* lounge = openLounge();
        ASSERT_NE(lounge, nullptr);
        EXPECT_EQ(shown(lounge), e.prompt);
    }
    EXPECT_TRUE(logged("time till next prompt 0"));
}

TEST_F(VipWelcomePagesTest, EachButtonClosesItsPageAndGoesOnToItsOwnStep) {
    const struct {
        const char* what;
        bool firstEntry;
        bool online;
        int page;
        int button;
        bool intro;
        bool emailScreen;
        bool login;
    } cases[] = {
        {"welcome close", true, true, VipWelcomePages::kWelcomePageTag, VipWelcomePages::kWelcomeCloseTag, true, false,
         false},
        {"welcome e-mail", true, true, VipWelcomePages::kWelcomePageTag, VipWelcomePages::kWelcomeEmailTag, false, true,
         false},
        {"welcome social network", true, true, VipWelcomePages::kWelcomePageTag, VipWelcomePages::kWelcomeFBTag, false,
         false, true},
        {"offline close", true, false, VipWelcomePages::kWelcomePageTag, VipWelcomePages::kOfflineCloseTag, false,
         false, false},
        {"offline OK", true, false, VipWelcomePages::kWelcomePageTag, VipWelcomePages::kOfflineOkTag, false, false,
         false},
        {"reminder close", false, true, VipWelcomePages::kPersistentPageTag, VipWelcomePages::kPersistentCloseTag, true,
         false, false},
        {"reminder e-mail", false, true, VipWelcomePages::kPersistentPageTag, VipWelcomePages::kPersistentEmailTag,
         false, true, false},
        {"reminder social network", false, true, VipWelcomePages::kPersistentPageTag, VipWelcomePages::kPersistentFBTag,
         false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        online = c.online;
        AppSettings::setDidEnterVIPLounge(!c.firstEntry);
        AppSettings::setDidSeeVIPCollectionNewFeatureAvailablePopup(false);
        awayFor(86400);
        g_fHasUserClickedFacebookConnect = false;
        const size_t dialogs = jniCount("showEmailDialog");
        VipLounge* lounge = openLounge();
        ASSERT_NE(lounge, nullptr);
        ASSERT_EQ(lounge->getHints()->getIntro(), nullptr) << "the introduction waits for the page";
        // Its pictures are held decoded from the lounge's opening on, through the game's purge too.
        qx::TextureCache* cache = qx::TextureCache::getInstance();
        cache->waitForAsyncLoads();
        advance();
        cache->removeUnusedTextures();
        const uint64_t decodes = cache->decodesInPlace();
        tapItem(pageButton(lounge, c.page, c.button));
        if (c.intro) EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
        advanceSeconds(0.5);
        EXPECT_EQ(lounge->getChildByTag(VipWelcomePages::kWelcomePageTag), nullptr);
        EXPECT_EQ(lounge->getChildByTag(VipWelcomePages::kPersistentPageTag), nullptr);
        EXPECT_EQ(lounge->getHints()->getIntro() != nullptr, c.intro);
        EXPECT_EQ(lounge->getChildByTag(VipWelcomePages::kEmailScreenTag) != nullptr, c.emailScreen);
        EXPECT_EQ(jniCount("showEmailDialog") - dialogs, c.emailScreen ? 1u : 0u);
        EXPECT_EQ(g_fHasUserClickedFacebookConnect, c.login);
        EXPECT_EQ(lounge->isBusy(), c.intro || c.emailScreen) << "the grid is given back otherwise";
        LoadingManager::sharedLoadingManager()->stopLoading();
    }
    EXPECT_EQ(jniCount("showEmailDialog", "2"), jniCount("showEmailDialog")) << "the VIP registration's kind";
}

TEST_F(VipWelcomePagesTest, TheDialogsAnswersCancelRetryOrSubmitAfterAFifthOfASecond) {
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    server.on(VipWelcomePages::kEndpoint, LocalGameServer::Reply::delayed(R"({"status":"failure"})", 200));
    // An answer without the e-mail screen was not asked for: it is kept, nothing is sent.
    answerDialog(kAddress);
    advanceSeconds(0.5);
    EXPECT_EQ(lounge->getEnteredEmail(), kAddress);
    EXPECT_FALSE(pages(lounge)->isEmailSubmitInProgress());

    pages(lounge)->presentLoginMailScreen();
    ASSERT_TRUE(lounge->isBusy());

    answerDialog(VipWelcomePages::kCancelAnswer);
    EXPECT_EQ(lounge->getChildByTag(VipWelcomePages::kEmailScreenTag), nullptr);
    EXPECT_FALSE(lounge->isBusy());
    runFrames(30);
    EXPECT_EQ(server.requestCount(VipWelcomePages::kEndpoint), 0u) << "a cancel sends nothing";

    for (const char* invalid : {"not-an-address", "", "cancel-pressed "}) {
        SCOPED_TRACE(invalid);
        pages(lounge)->presentLoginMailScreen();
        const size_t dialogs = jniCount("showEmailDialog");
        const size_t messages = alerts("Email registration");
        answerDialog(invalid);
        EXPECT_EQ(alerts("Email registration") - messages, 1u);
        EXPECT_EQ(jniCount("showEmailDialog") - dialogs, 1u) << "the dialog opens again";
        EXPECT_NE(lounge->getChildByTag(VipWelcomePages::kEmailScreenTag), nullptr);
        EXPECT_TRUE(lounge->isBusy());
    }

    answerDialog(kAddress);
    EXPECT_EQ(lounge->getChildByTag(VipWelcomePages::kEmailScreenTag), nullptr);
    EXPECT_FALSE(lounge->isBusy());
    EXPECT_EQ(lounge->getEnteredEmail(), kAddress);
    EXPECT_FALSE(pages(lounge)->isEmailSubmitInProgress()) << "the submit waits 0.2 s";
    advanceSeconds(VipWelcomePages::kSubmitDelay + 0.05);
    EXPECT_TRUE(pages(lounge)->isEmailSubmitInProgress());
    EXPECT_TRUE(overlayUp());
    ASSERT_TRUE(advanceUntil([&] { return server.requestCount(VipWelcomePages::kEndpoint) == 1; }));
    const LocalGameServer::Request request = server.requestsTo(VipWelcomePages::kEndpoint).at(0);
    EXPECT_EQ(request.field("email"), kAddress);
    EXPECT_EQ(request.field("openid"), Tools::getIMEI());
    EXPECT_EQ(request.fieldCount("email"), 1u);

    // A second submit while the first is in flight sends nothing.
    pages(lounge)->onSubmitEmailPressed();
    ASSERT_TRUE(advanceUntil([&] { return !pages(lounge)->isEmailSubmitInProgress(); }));
    runFrames(10);
    EXPECT_EQ(server.requestCount(VipWelcomePages::kEndpoint), 1u);
    expectNothingPrivateLogged();
}

// Only a "status" that is "success" or begins with it registers: "unsuccessful" holds "success" but is a
// refusal, and a refusal must not pay the registration bonus.
TEST_F(VipWelcomePagesTest, OnlyAStatusThatBeginsWithSuccessRegisters) {
    const struct {
        const char* what;
        LocalGameServer::Reply reply;
        bool registered;
    } cases[] = {
        {"success", LocalGameServer::Reply::json(R"({"status":"success"})"), true},
        {"success with more", LocalGameServer::Reply::json(R"({"status":"success_verified","id":3})"), true},
        {"unsuccessful", LocalGameServer::Reply::json(R"({"status":"unsuccessful"})"), false},
        {"not_success", LocalGameServer::Reply::json(R"({"status":"not_success"})"), false},
        {"another status", LocalGameServer::Reply::json(R"({"status":"email_taken"})"), false},
        {"status 500", LocalGameServer::Reply::json(R"({"status":"success"})", 500), false},
        {"a transfer cut short", LocalGameServer::Reply::dropped(), false},
        {"not JSON", LocalGameServer::Reply::json("success"), false},
        {"no status", LocalGameServer::Reply::json(R"({"result":"success"})"), false},
        {"a status of the wrong type", LocalGameServer::Reply::json(R"({"status":true})"), false},
        {"a status in an array", LocalGameServer::Reply::json(R"({"status":["success"]})"), false},
        {"an array for a reply", LocalGameServer::Reply::json(R"(["success"])"), false},
        {"an empty array", LocalGameServer::Reply::json("[]"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VipLounge* lounge = openLounge();
        ASSERT_NE(lounge, nullptr);
        const size_t finished = postCount(VipWelcomePages::kRegisteredEvent);
        const size_t failures = alerts("Error");
        registerWith(lounge, c.reply);
        advance();
        EXPECT_EQ(postCount(VipWelcomePages::kRegisteredEvent) - finished, c.registered ? 1u : 0u);
        EXPECT_EQ(alerts("Error") - failures, c.registered ? 0u : 1u);
        EXPECT_EQ(lounge->getChildByTag(VipRegistrationBonus::kScreenTag) != nullptr, c.registered);
        EXPECT_FALSE(overlayUp());
        EXPECT_FALSE(AppSettings::getIsVIPRegistered()) << "only the bonus's claim registers";
        EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance);
    }
    for (const qx::JniCall& call : jniCalls()) {
        if (call.methodName == "displayMessage" && call.args.size() == 2 && call.args[0].asString() == "Error") {
            EXPECT_EQ(call.args[1].asString(), kFailed);
        }
    }
    expectNothingPrivateLogged();
}

TEST_F(VipWelcomePagesTest, OfflineAtTheSubmitAlertsKeepsTheAddressAndLetsThePlayerTryAgain) {
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    pages(lounge)->presentLoginMailScreen();
    answerDialog(kAddress);
    online = false;
    advanceSeconds(VipWelcomePages::kSubmitDelay + 0.05);
    EXPECT_EQ(alerts("No Internet Connection"), 1u);
    EXPECT_FALSE(pages(lounge)->isEmailSubmitInProgress());
    EXPECT_EQ(lounge->getEnteredEmail(), kAddress);
    EXPECT_FALSE(overlayUp());

    online = true;
    server.on(VipWelcomePages::kEndpoint, LocalGameServer::Reply::json(R"({"status":"success"})"));
    pages(lounge)->onSubmitEmailPressed();
    ASSERT_TRUE(advanceUntil([&] { return postCount(VipWelcomePages::kRegisteredEvent) == 1; }));
    EXPECT_EQ(server.requestsTo(VipWelcomePages::kEndpoint).at(0).field("email"), kAddress);
}

// A reply that comes when the lounge has gone reaches only the pages' block, which the request kept.
TEST_F(VipWelcomePagesTest, AReplyAfterTheLoungeHasGoneReachesNoLounge) {
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    server.on(VipWelcomePages::kEndpoint, LocalGameServer::Reply::delayed(R"({"status":"success"})", 300));
    pages(lounge)->presentLoginMailScreen();
    answerDialog(kAddress);
    advanceSeconds(VipWelcomePages::kSubmitDelay + 0.05);
    ASSERT_TRUE(advanceUntil([&] { return server.requestCount(VipWelcomePages::kEndpoint) == 1; }));
    lounge->onHome(nullptr);
    advanceSeconds(3.0);
    ASSERT_EQ(VipLounge::Instance(), nullptr);
    ASSERT_TRUE(advanceUntil([&] { return postCount(VipWelcomePages::kRegisteredEvent) == 1; }));
    EXPECT_FALSE(AppSettings::getIsVIPRegistered());
}

// The path the host's scripted player walks: the welcome page's e-mail button, the dialog answered with an
// address, the server's "success", the bonus screen and its claim. The e-mail screen and the bonus screen open
// in the middle of play with their pictures decoded on the workers: none in the frames they open in.
TEST_F(VipWelcomePagesTest, TheWelcomePagesEmailPathEndsInTheBonusShow) {
    firstEntry();
    g_nLevel = 120;
    server.on(VipWelcomePages::kEndpoint, LocalGameServer::Reply::json(R"({"status":"success"})"));
    VipLounge* lounge = openLounge();
    ASSERT_NE(lounge, nullptr);
    ASSERT_EQ(shown(lounge), Prompt::Welcome);
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    uint64_t decodes = cache->decodesInPlace();
    tapItem(pageButton(lounge, VipWelcomePages::kWelcomePageTag, VipWelcomePages::kWelcomeEmailTag));
    ASSERT_NE(lounge->getChildByTag(VipWelcomePages::kEmailScreenTag), nullptr);
    EXPECT_EQ(lounge->getChildByTag(VipWelcomePages::kWelcomePageTag), nullptr);
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    answerDialog(kAddress);
    // The decodes before the frame the bonus screen opens in.
    ASSERT_TRUE(advanceUntil([&] {
        if (lounge->getChildByTag(VipRegistrationBonus::kScreenTag)) return true;
        decodes = cache->decodesInPlace();
        return false;
    }));
    EXPECT_EQ(cache->decodesInPlace(), decodes) << "the last: " << cache->lastDecodedInPlace();
    EXPECT_EQ(qxtest::undeclaredPictures(lounge->getChildByTag(VipRegistrationBonus::kScreenTag),
                                         VipRegistrationBonus::pictures(true)),
              std::vector<std::string>());
    EXPECT_TRUE(lounge->isBusy());
    qx::Node* menu = lounge->getRegistrationBonus()->getBoard()->getChildByTag(VipRegistrationBonus::kMenuTag);
    ASSERT_NE(menu, nullptr);
    tapItem(dynamic_cast<qx::MenuItem*>(menu->getChildByTag(VipRegistrationBonus::kClaimTag)));
    EXPECT_TRUE(AppSettings::getIsVIPRegistered());
    EXPECT_DOUBLE_EQ(g_rMyBalance, kBalance + 500000);
    advanceSeconds(VipRegistrationBonus::kShowSeconds + 0.1);
    EXPECT_EQ(lounge->getChildByTag(VipRegistrationBonus::kScreenTag), nullptr);
    EXPECT_FALSE(lounge->isBusy());
    expectNothingPrivateLogged();
}

}  // namespace
