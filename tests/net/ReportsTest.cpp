// The app-start, spin and general-event reports as the local game server receives them: their own fields,
// the common fields of every request, and the spins that are not reported.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "app/GameApplication.h"
#include "data/AppSettings.h"
#include "data/LastSpinResultData.h"
#include "data/Wallet.h"
#include "net/NetFixture.h"
#include "net/TaskExecutor.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

using qxtest::LocalGameServer;

namespace {

// Each test sets the globals, wallet or spin data that a report draws on, asks the hub to send it,
// and compares the decoded form fields with the texts expected. waitForRequest ties the steps
// together: it wants exactly one request at the endpoint, so a test that reports there twice
// clears the server in between. The globals outlive a test, and the fixture therefore resets them
// on both sides. The names listed here have to appear once in every report checked by
// expectCommonFields.
const char* const kCommonFields[] = {"platform",   "osversion",      "app_version", "device_id", "device_time",
                                     "fbid",       "level",          "balance",     "gems",      "black_diamonds",
                                     "session_id", "advertising_id", "spin_id"};

}  // namespace

// Starts the server with an "ok" answer for all three report endpoints, so a test only has to send
// its report and look at what arrived.
class ReportsTest : public nettest::NetTest {
protected:
    void SetUp() override {
        nettest::NetTest::SetUp();
        // Saved because the app-start tests overwrite it; TearDown puts it back.
        _sumTotalBet = g_rSumTotalBet;
        g_eBetCurrencyType = 0;
        g_isInTournament = false;
        // A challenge left active by an earlier test could otherwise turn up in the challenge_id
        // of a spin report.
        AdventureModeChallengeManager::sharedManager()->clearActiveChallenge();
        ASSERT_TRUE(startServer());
        for (const char* endpoint : {"reportappstart.php", "reportlastspinresult.php", "reportgeneralevent.php"}) {
            server.on(endpoint, LocalGameServer::Reply::json(R"({"status":"ok"})"));
        }
    }

    void TearDown() override {
        g_rSumTotalBet = _sumTotalBet;
        g_eSpinType = 0;
        g_eBetCurrencyType = 0;
        g_isInTournament = false;
        g_isInChallenge = false;
        AdventureModeChallengeManager::sharedManager()->clearActiveChallenge();
        nettest::NetTest::TearDown();
    }

    // The request the endpoint received, once the hub has delivered the reply and swept its task.
    LocalGameServer::Request waitForRequest(const std::string& endpoint) {
        TaskExecutor* executor = TaskManager::getTaskManager()->getExecutor();
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros only work in functions that
        // return void.
        EXPECT_TRUE(advanceUntil([&] { return server.requestCount(endpoint) == 1 && executor->getTaskCount() == 0; }));
        std::vector<LocalGameServer::Request> requests = server.requestsTo(endpoint);
        // When nothing arrived, an empty request lets the caller's field checks fail in the
        // ordinary way; front() on an empty vector would be undefined.
        return requests.empty() ? LocalGameServer::Request() : requests.front();
    }

    // Exactly one of each, so a common field sent twice fails like one left out.
    static void expectCommonFields(const LocalGameServer::Request& request) {
        for (const char* key : kCommonFields) EXPECT_EQ(request.fieldCount(key), 1u) << key;
    }

    // A spin that is fit to report as long as the win, bet and lines given are. The original total
    // starts equal to the bet, and a test that needs to tell the two apart sets it again.
    static LastSpinResultData* spin(double win, double bet, int lines) {
        LastSpinResultData* data = LastSpinResultData::create();
        data->setWinAmount(win);
        data->setTotalBet(bet);
        data->setOriginalTotal(bet);
        data->setLines(lines);
        data->setMultiplier(2);
        data->setBetIndex(7);
        data->setRelativeBetIndex(3);
        data->setOddsID("odds-9");
        data->setResultSymbols({3, 10, 11, 15, 20});
        return data;
    }

    // Needed before a second report to the same endpoint, since waitForRequest waits for a count
    // of 1.
    void clearServer() { server.clearRequests(); }

private:
    float _sumTotalBet = 0.f;
};

TEST_F(ReportsTest, AppStartSendsWalletDeviceAndFragments) {
    // Coins are sent with one decimal, so 1234.56 arrives as "1234.6".
    Wallet::putBalance(1234.56, "test");
    // An exact half: rounding to the nearest even number would send 2 instead of the 3 expected.
    g_rSumTotalBet = 2.5f;
    AppSettings::setIsVIPUnlocked(false);
    AppSettings::setIsVIPRegistered(true);
    TaskManager::getTaskManager()->reportAppStart();
    LocalGameServer::Request request = waitForRequest("reportappstart.php");
    expectCommonFields(request);
    EXPECT_EQ(request.field("coins"), "1234.6");
    EXPECT_EQ(request.field("score"), "3") << "halves away from zero";
    EXPECT_EQ(request.field("openid"), Tools::getIMEI());
    EXPECT_EQ(request.field("installationid"), Tools::getInstallID());
    EXPECT_EQ(request.field("model"), Tools::getDeviceModel());
    EXPECT_EQ(request.field("appversion"), Tools::getVersionApp());
    EXPECT_EQ(request.field("versionCode"), std::to_string(Tools::getVersionCode()));
    EXPECT_EQ(request.field("is_vip_unlocked"), "0");
    EXPECT_EQ(request.field("is_vip_registered"), "1");
    EXPECT_EQ(request.field("resolution"), "hd") << "the launch's hi-res pictures";
    // No collected items: that fragment is empty and still adds its "&"; the unlocked challenges of the map the
    // manager holds (the world map's first on a new player) close the body.
    const std::string challenges = AppSettings::challengeItemsToString(
        AdventureModeChallengeManager::sharedManager()->getAllUnlockedChallengesSerialised());
    const std::string tail = "&&" + challenges;
    // Guards the subtraction below, which is unsigned: a body shorter than the tail would wrap to
    // a huge position and make substr throw.
    ASSERT_GE(request.body.size(), tail.size());
    EXPECT_EQ(request.body.substr(request.body.size() - tail.size()), tail);

    // The same report is sent again with only this launch setting changed, so the different
    // resolution text can come from nothing else.
    app()->launch().highResolutionAssets = false;
    clearServer();
    TaskManager::getTaskManager()->reportAppStart();
    EXPECT_EQ(waitForRequest("reportappstart.php").field("resolution"), "sd");
}

// An experience sum beyond an int and the largest balance the wallet holds (a far larger one is clamped
// by the wallet's step) are sent whole, not wrapped, rounded or cut.
TEST_F(ReportsTest, AppStartLargeValuesAreSentWhole) {
    // A float holds 5.0e9 exactly, so the text expected has no rounding in it. The value is more
    // than twice the largest 32-bit int, 2147483647.
    g_rSumTotalBet = 5.0e9f;
    Wallet::putBalance(1.0e300, "test");
    // Makes sure the clamp took place before the text is checked. The limit is 9007199254740992,
    // sent with the same one decimal as any other balance.
    ASSERT_EQ(g_rMyBalance, static_cast<double>(AppSettings::kMaxWalletAmount));
    TaskManager::getTaskManager()->reportAppStart();
    LocalGameServer::Request request = waitForRequest("reportappstart.php");
    EXPECT_EQ(request.field("score"), "5000000000");
    EXPECT_EQ(request.field("coins"), "9007199254740992.0");
}

// Every row uses the same spin and varies only the globals, the theme and the challenge, so a
// difference between reports comes from those.
TEST_F(ReportsTest, SpinReportFields) {
    struct Case {
        const char* name;
        // 0, 1 and 2 give normal_spin, free_spin and re_spin; the row with 7 expects an empty
        // text.
        int spinType;
        // 0, 1 and 2 give coins, gems and black_diamonds; the row with -1 expects an empty text.
        int currency;
        bool tournament;
        bool challenge;
        const char* theme;
        // Free spins and re-spins report a bet of 0.000000 although the data holds 500, while
        // their original_bet stays at 450.
        const char* bet;
        const char* spinTypeText;
        const char* currencyText;
        // The theme gets "-tournament" or "-challenge" added, the tournament going first when both
        // flags are set. An empty theme stays empty, even in a tournament.
        const char* reportedTheme;
        // Does not follow the theme's suffix: the row with both flags reports the tournament theme
        // and still names the challenge, uuid-42.
        const char* challengeId;
    };
    const Case cases[] = {
        {"paid coin spin", 0, 0, false, false, "casino", "500.000000", "normal_spin", "coins", "casino",
         "NO-CHALLENGE"},
        {"free spin", 1, 1, false, false, "casino", "0.000000", "free_spin", "gems", "casino", "NO-CHALLENGE"},
        {"re-spin", 2, 2, false, false, "casino", "0.000000", "re_spin", "black_diamonds", "casino", "NO-CHALLENGE"},
        {"unknown kinds", 7, -1, false, false, "casino", "500.000000", "", "", "casino", "NO-CHALLENGE"},
        {"challenge", 0, 0, false, true, "casino", "500.000000", "normal_spin", "coins", "casino-challenge", "uuid-42"},
        {"tournament wins over challenge", 0, 0, true, true, "casino", "500.000000", "normal_spin", "coins",
         "casino-tournament", "uuid-42"},
        {"empty theme", 0, 0, true, false, "", "500.000000", "normal_spin", "coins", "", "NO-CHALLENGE"},
    };
    runScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearServer();
        // The last row has no challenge but follows two that open one, and would report uuid-42
        // without this.
        AdventureModeChallengeManager::sharedManager()->clearActiveChallenge();
        if (c.challenge) {
            ASSERT_TRUE(Tools::openChallenge(AdventureModeChallenge::create("uuid-42", "casino")));
        }
        // Set after the challenge is opened, so the row's own values hold whatever opening it may
        // have changed.
        g_eSpinType = c.spinType;
        g_eBetCurrencyType = c.currency;
        g_isInTournament = c.tournament;
        g_isInChallenge = c.challenge;
        LastSpinResultData* data = spin(250.0, 500.0, 20);
        // Differs from the bet of 500, so that sending one value in the other's field would show.
        data->setOriginalTotal(450.0);
        TaskManager::getTaskManager()->reportLastSpinResult(c.theme, data);
        LocalGameServer::Request request = waitForRequest("reportlastspinresult.php");
        expectCommonFields(request);
        EXPECT_EQ(request.field("winamount"), "250.000000");
        EXPECT_EQ(request.field("bet"), c.bet);
        EXPECT_EQ(request.field("original_bet"), "450.000000");
        EXPECT_EQ(request.field("bet_currency_type"), c.currencyText);
        // The row of unknown kinds expects an empty text, and the field must be there all the
        // same.
        EXPECT_EQ(request.fieldCount("bet_currency_type"), 1u);
        EXPECT_EQ(request.field("lines"), "20");
        EXPECT_EQ(request.field("current_spin_type"), c.spinTypeText);
        EXPECT_EQ(request.field("theme"), c.reportedTheme);
        EXPECT_EQ(request.field("odds_id"), "odds-9");
        EXPECT_EQ(request.field("resultsymbols"), "310SW");
        EXPECT_EQ(request.field("challenge_id"), c.challengeId);
        EXPECT_EQ(request.field("multiplier"), "2");
        EXPECT_EQ(request.field("bet_index"), "7");
        EXPECT_EQ(request.field("relative_bet_index"), "3");
        EXPECT_EQ(request.field("session_id"), AppSettings::getDefaultServerParams()["session_id"]);
    }
}

// Symbols up to 10 are written as their number and 11 to 15 as the letters S, B, J, M and W.
// Others, such as -1, 16 and 20, add nothing. So {3, 10, 11, 15, 20} gives "3", "10", "S" and "W"
// without separators.
TEST_F(ReportsTest, ResultSymbolText) {
    EXPECT_EQ(TaskManager::resultSymbolsText({3, 10, 11, 15, 20}), "310SW");
    EXPECT_EQ(TaskManager::resultSymbolsText({0, 12, 13, 14, -1, 16}), "0BJM");
    EXPECT_EQ(TaskManager::resultSymbolsText({}), "");
}

// A machine's own symbol text is sent as given, as one field whatever characters it holds.
TEST_F(ReportsTest, SpinReportWithOwnSymbolText) {
    // The spin still carries its symbol list, but the text given wins over it. Sent without
    // escaping, this text would end at "AH" and start a new field called KD.
    TaskManager::getTaskManager()->reportLastSpinResult("video_poker", spin(0.0, 100.0, 1), "AH&KD=x");
    LocalGameServer::Request request = waitForRequest("reportlastspinresult.php");
    EXPECT_EQ(request.field("resultsymbols"), "AH&KD=x");
    EXPECT_EQ(request.fieldCount("KD"), 0u);
    EXPECT_EQ(request.field("winamount"), "0.000000");
}

TEST_F(ReportsTest, SpinsThatAreNotReported) {
    // NaN compares false with everything, so a check for values below zero does not stop it;
    // infinity passes such a check as well.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double win;
        double bet;
        int lines;
    };
    // Each row spoils one value and leaves the other two good, so no refusal can be put down to a
    // different value.
    const Case cases[] = {
        {"no lines", 10.0, 100.0, 0},       {"negative lines", 10.0, 100.0, -3},  {"negative win", -1.0, 100.0, 20},
        {"negative bet", 10.0, -100.0, 20}, {"win not a number", nan, 100.0, 20}, {"bet not a number", 10.0, nan, 20},
        {"infinite win", inf, 100.0, 20},
    };
    TaskManager* hub = TaskManager::getTaskManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hub->reportLastSpinResult("casino", spin(c.win, c.bet, c.lines));
        // Checked right after the call and before time is advanced, so a task that was queued
        // would still be there.
        EXPECT_EQ(hub->getExecutor()->getTaskCount(), 0u) << "nothing queued";
    }
    hub->reportLastSpinResult("casino", nullptr);
    // The form that takes a symbol text has to cope with missing spin data too.
    hub->reportLastSpinResult("casino", nullptr, "1");
    EXPECT_EQ(hub->getExecutor()->getTaskCount(), 0u);
    // The server heard nothing, as a report sent after them shows.
    hub->reportGeneralEvent("Got Bonus");
    // Only the wait matters here. A spin report queued earlier would have had its chance to reach
    // the server by the time this one is finished.
    waitForRequest("reportgeneralevent.php");
    EXPECT_EQ(server.requestCount("reportlastspinresult.php"), 0u);
}

TEST_F(ReportsTest, GeneralEvent) {
    TaskManager::getTaskManager()->reportGeneralEvent("Low coin balance");
    LocalGameServer::Request request = waitForRequest("reportgeneralevent.php");
    expectCommonFields(request);
    EXPECT_EQ(request.field("eventname"), "Low coin balance");
    EXPECT_EQ(request.field("openid"), Tools::getIMEI());
    // Position 0 means that the type starts with this text, so a charset added after it would be
    // accepted.
    EXPECT_EQ(request.contentType.find("application/x-www-form-urlencoded"), 0u) << request.contentType;
}

// An event name is one value: it cannot add or replace a field.
TEST_F(ReportsTest, GeneralEventNameCannotAddFields) {
    // Pasted in unescaped, this name would end at "x" and bring a second level and a second
    // device_id.
    TaskManager::getTaskManager()->reportGeneralEvent("x&level=999&device_id=other");
    LocalGameServer::Request request = waitForRequest("reportgeneralevent.php");
    EXPECT_EQ(request.field("eventname"), "x&level=999&device_id=other");
    EXPECT_EQ(request.fieldCount("level"), 1u);
    // The real level is still the one sent, and not the 999 from the name.
    EXPECT_EQ(request.field("level"), AppSettings::getDefaultServerParams()["level"]);
    EXPECT_EQ(request.fieldCount("device_id"), 1u);
}
