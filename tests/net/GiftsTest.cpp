// The hub's gift replies read straight from the local game server: the amount forms, the stop on a wrongly
// typed head member, the popup only for a gift with amounts, gifts out of range, and experience that cannot
// be held, and a granted gift owed from its reply so that a stop before the popup pays it at the next launch.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/AppServerFixture.h"
#include "data/GameConstants.h"
#include "data/OwedPrizes.h"
#include "net/PendingGift.h"
#include "platform/KeyValueStore.h"

using apptest::AppServerTest;

namespace {

class GiftsTest : public AppServerTest {
protected:
    void SetUp() override {
        AppServerTest::SetUp();
        g_CoinGiftValue = 0;
        g_GemGiftValue = 0;
        g_BlackDiamondsGiftValue = 0;
        g_fSpecialGift = false;
        g_rSumTotalBet = 10.f;
    }

    void specialGift(const std::string& body) {
        ask("specialgift.php", body, [] {
            TaskManager::getTaskManager()->requestSpecialGift(g_baseApiUrl + "specialgift.php", "a=1",
                                                              "processJSONGiftString");
        });
    }
    void deepLinkGift(const std::string& body, int status = 200) {
        qx::KeyValueStore::getInstance()->setStringForKey("DEEP_LINK_URL", "quorvex://gift/params?gift_id=1");
        ask(
            "deeplinkgift.php", body,
            [] {
                TaskManager* hub = TaskManager::getTaskManager();
                hub->postURL(g_baseApiUrl + "deeplinkgift.php", "a=1", "DEEP_LINK_GIFT", hub,
                             callfuncO_selector(TaskManager::validateDeepLinkGiftResponse));
            },
            status);
    }
};

TEST_F(GiftsTest, AmountFormsAndThePopup) {
    struct Case {
        const char* member;
        int64_t expected;
        bool refused = false;
    };
    // The earlier amount is 7. A member of another kind leaves it; a number or a text that is no whole amount
    // refuses the reply whole, with its line: a text passes the same reader as a number.
    const Case cases[] = {
        {R"("250")", 250},
        {"9007199254740992", 9007199254740992},
        {"true", 7},
        {"null", 7},
        {R"(" 40 coins")", 7, true},
        {R"("coins")", 7, true},
        {R"("1e+308")", 7, true},
        {R"("2.5e3")", 7, true},
        {"18446744073709551615", 7, true},
        {"2.5", 7, true},
        {"1e+308", 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        g_BlackDiamondsGiftValue = 7;
        g_fSpecialGift = false;
        const size_t refusals = logCount("TaskManager::responseSpecialGift - refused blackdiamondsgift");
        specialGift(std::string(R"({"isgift":true,"status":"success","blackdiamondsgift":)") + c.member + "}");
        EXPECT_EQ(g_BlackDiamondsGiftValue, c.expected);
        EXPECT_EQ(g_fSpecialGift, !c.refused);
        EXPECT_EQ(logCount("TaskManager::responseSpecialGift - refused blackdiamondsgift") - refusals,
                  c.refused ? 1u : 0u);
    }
    // "success" is the whole status, not a part of it.
    g_fSpecialGift = true;
    specialGift(R"({"isgift":true,"status":"success!","coinsgift":5})");
    EXPECT_EQ(g_CoinGiftValue, 0);
    EXPECT_FALSE(g_fSpecialGift);
}

// A granting reply with an amount below 0, beyond what a double holds exactly or not a whole number (as a
// number or as a text), levels that are no whole count or negative experience is refused whole: the pending gift, its
// text, the level and the experience stay as they were.
TEST_F(GiftsTest, GiftOutOfRangeIsRefusedWhole) {
    const char* const members[] = {
        R"("coinsgift":-50000)",
        R"("coinsgift":9007199254740993)",
        R"("gemsgift":"-5")",
        R"("blackdiamondsgift":-1)",
        R"("coinsgift":10,"levelsgift":"-3")",
        R"("coinsgift":10,"totalspendinggift":-2.5)",
        R"("coinsgift":1e+308,"gemsgift":"1e+308","blackdiamondsgift":"1e+308")",
        R"("gemsgift":"2.5e3")",
        R"("coinsgift":10,"levelsgift":"1e3")",
    };
    for (const char* member : members) {
        SCOPED_TRACE(member);
        g_CoinGiftValue = 7;
        const size_t refusals = logCount("TaskManager::responseSpecialGift - gift out of range");
        // The member comes first: of two members of one name the first is read.
        specialGift(std::string(R"({"isgift":true,"status":"success",)") + member +
                    R"(,"levelsgift":"2","totalspendinggift":4.5})");
        EXPECT_EQ(g_CoinGiftValue, 7);
        EXPECT_EQ(g_GemGiftValue, 0);
        EXPECT_EQ(g_BlackDiamondsGiftValue, 0);
        EXPECT_FALSE(g_fSpecialGift);
        EXPECT_EQ(g_nLevel, 12);
        EXPECT_FLOAT_EQ(g_rSumTotalBet, 10.f);
        EXPECT_EQ(logCount("TaskManager::responseSpecialGift - gift out of range") - refusals, 1u);
    }
    EXPECT_TRUE(events("SPECIAL_GIFT").empty());

    deepLinkGift(R"({"isgift":true,"status":"success","coinsgift":-50000})");
    EXPECT_EQ(qx::KeyValueStore::getInstance()->getStringForKey("DEEP_LINK_URL", "x"), "");
    EXPECT_EQ(g_CoinGiftValue, 7);
    EXPECT_FALSE(g_fSpecialGift);
    EXPECT_TRUE(events("DEEP_LINK_GIFT").empty());
}

TEST_F(GiftsTest, ExperienceThatAFloatCannotHoldIsNotAdded) {
    specialGift(R"({"isgift":true,"status":"success","coinsgift":1,"totalspendinggift":1e300})");
    EXPECT_TRUE(std::isfinite(g_rSumTotalBet));
    EXPECT_FLOAT_EQ(g_rSumTotalBet, 10.f);
    EXPECT_FLOAT_EQ(AppSettings::getSumTotalBets(), 10.f);
    ASSERT_EQ(events("SPECIAL_GIFT").size(), 1u);
    EXPECT_EQ(events("SPECIAL_GIFT")[0].field("parameters"),
              R"({"level_gift":0,"spending_gift":0,"coins_gift":1,"gems_gift":0,"blackdiamonds_gift":0})");
}

TEST_F(GiftsTest, DeepLinkReplyOfTheWrongShapeOnlyEmptiesTheLink) {
    for (const char* body : {R"({"isgift":1,"status":"success","coinsgift":9})", R"(["isgift"])", "",
                             R"({"isgift":true,"status":"success","coinsgift":9,"gifttext":["x"]})"}) {
        SCOPED_TRACE(body);
        deepLinkGift(body);
        EXPECT_EQ(qx::KeyValueStore::getInstance()->getStringForKey("DEEP_LINK_URL", "x"), "");
        EXPECT_EQ(g_CoinGiftValue, 0);
        EXPECT_FALSE(g_fSpecialGift);
    }
    EXPECT_TRUE(events("DEEP_LINK_GIFT").empty());
}

// A special-gift reply with a member missing, of the wrong type or an array where a value belongs keeps
// what the earlier reply left: the pending amounts, whether a gift waits, its text and the level.
TEST_F(GiftsTest, SpecialGiftReplyOfTheWrongShapeKeepsThePendingGift) {
    struct Case {
        const char* body;
        int64_t coins;
        bool waiting;
        const char* text;
    };
    const Case cases[] = {
        {R"({"isgift":"true","status":"success","coinsgift":5})", 7, true, "earlier"},
        {R"({"isgift":true,"status":["success"],"coinsgift":5})", 7, true, "earlier"},
        {R"({"isgift":true,"status":"success","gifttext":7,"coinsgift":5})", 7, true, "earlier"},
        {R"({"isgift":true,"status":"success","coinsgift":[5],"levelsgift":["2"]})", 7, true, "earlier"},
        {R"({"isgift":true,"status":"success","coinsgift":[]})", 7, true, "earlier"},
        {R"({"isgift":true,"status":"success"})", 7, true, "earlier"},
        {R"([{"isgift":true}])", 7, true, "earlier"},
        {"{", 7, true, "earlier"},
        {R"({"status":"success","coinsgift":5})", 7, false, "earlier"},
        {R"({"isgift":true,"status":"success","coinsgift":5,"gifttext":"Now"})", 5, true, "Now"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        g_CoinGiftValue = 7;
        g_fSpecialGift = true;
        GameConstants::sharedGameConstants()->setSpecialGift("earlier");
        specialGift(c.body);
        EXPECT_EQ(g_CoinGiftValue, c.coins);
        EXPECT_EQ(g_fSpecialGift, c.waiting);
        EXPECT_EQ(GameConstants::sharedGameConstants()->getSpecialGift(), c.text);
        EXPECT_EQ(g_nLevel, 12);
    }
}

// The server has granted the gift once it answers: from that reply's commit it is owed, so a stop before
// the lobby's popup collects it pays it once at the next launch, with the message that says so.
TEST_F(GiftsTest, AGrantedGiftIsOwedFromItsReplyAndPaidOnceAfterAStop) {
    struct Case {
        const char* what;
        bool deepLink;
        const char* body;
        double coins;
        int64_t gems, blackDiamonds;
    };
    const Case cases[] = {
        {"special gift", false,
         R"({"isgift":true,"status":"success","coinsgift":"2500","gemsgift":4,"blackdiamondsgift":0})", 2500, 4, 0},
        {"deep-link gift", true, R"({"isgift":true,"status":"success","coinsgift":900,"blackdiamondsgift":6})", 900, 0,
         6},
        {"no gift", false, R"({"isgift":false,"status":"success","coinsgift":900})", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_CoinGiftValue = 0;
        g_GemGiftValue = 0;
        g_BlackDiamondsGiftValue = 0;
        const double balance = g_rMyBalance;
        const int64_t gems = g_rMyGems;
        const int64_t blackDiamonds = g_rMyBlackDiamonds;
        const size_t toasts = toastsShown().size();
        if (c.deepLink) {
            deepLinkGift(c.body);
        } else {
            specialGift(c.body);
        }
        const bool granted = c.coins > 0 || c.gems > 0 || c.blackDiamonds > 0;
        EXPECT_EQ(OwedPrizes::isOwed(kPendingGiftId), granted);
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance) << "owed, not paid yet";
        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + c.coins);
        EXPECT_EQ(g_rMyGems, gems + c.gems);
        EXPECT_EQ(g_rMyBlackDiamonds, blackDiamonds + c.blackDiamonds);
        EXPECT_EQ(toastsShown().size(), toasts + (granted ? 1u : 0u));
        EXPECT_TRUE(OwedPrizes::owed().empty());
        qxtest::relaunchAfterAStop();
        EXPECT_DOUBLE_EQ(g_rMyBalance, balance + c.coins) << "once";
        qxtest::expectWalletStored();
    }
}

}  // namespace
