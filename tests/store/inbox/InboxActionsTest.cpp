// A press of an inbox message's action button against the local game server: the verification, then the
// gift's credit, the single pack's purchase, the sneak peek and the open machine, with the VIP lounge's
// wait; each message is claimed, credited and reported once.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/BackupStandIns.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/ObjectWrapper.h"
#include "data/String.h"
#include "menus/MenuItem.h"
#include "sprites/Sprite.h"
#include "store/ClaimedGifts.h"
#include "store/PurchaseResultFixture.h"
#include "store/StoreFixture.h"
#include "store/inbox/InboxFixture.h"
#include "store/inbox/InboxLayer.h"
#include "store/inbox/InboxManager.h"
#include "store/inbox/InboxMessageData.h"
#include "store/inbox/InboxMessageLayer.h"
#include "store/inbox/InboxService.h"
#include "store/inbox/InboxWindowFixture.h"
#include "support/FileSizeLimit.h"
#include "tools/BalanceTool.h"

namespace {

using apptest::LocalGameServer;
using inboxtest::dictionaryOf;
using inboxtest::handOver;

// The server script whose reply decides a press. `press()` and single tests set that reply anew,
// while the action report below has one fixed reply from `SetUp`.
constexpr const char* kVerify = "verifyinboxmessage.php";
constexpr const char* kActionReport = "reportinboxmessageaction.php";
constexpr const char* kClaimed = "INBOX_MESSAGE_CLAIMED";
constexpr const char* kEntered = "STAGE_ENTERED_VIA_INBOX";
constexpr const char* kLoungeArrived = "THEME_DOWNLOAD_FINISHED_EVENT";
constexpr const char* kPack = "com.kestrova.quorvex.coinpack3";
// A machine of the lobby and one of the VIP lounge.
constexpr const char* kMachine = "casino";
constexpr const char* kLoungeMachine = "peking_opera";

// The argument `onMessageClicked` takes: the promo id as a string entry, plus a screen point. The
// point goes through `ObjectWrapper` because a dictionary entry has to be an object.
qx::Dictionary* click(const std::string& promoid) {
    qx::Dictionary* dictionary = dictionaryOf({{"promoid", promoid}});
    dictionary->setObject(ObjectWrapper::createWithPoint(qx::Vec2(300.f, 200.f)),
                          "INBOX_MESSAGE_KEY_SHOOT_FROM_POSITION");
    return dictionary;
}

// Drives the shared `InboxManager` without a window. Wallet, event and purchase helpers come from
// the purchase fixture. This class adds the press itself, lookups of what it reported, and the
// files that make a machine count as shown or downloaded.
class InboxActionsTest : public storetest::PurchaseResultTest {
protected:
    // The base runs first, since the local server and the writable path used here come from it.
    // `clearCallRecord` stays last: ending a leftover wait may itself call into Java, and such a
    // call would show up in the first `alerts()` of the test.
    void SetUp() override {
        PurchaseResultTest::SetUp();
        server.on(kActionReport, LocalGameServer::Reply::json(R"({"result":"ok"})"));
        backuptest::acceptBackups(writablePath());
        g_nLevel = 12;
        g_nPageState = 3;
        endWaits();
        qx::JniHelper::clearCallRecord();
    }
    void TearDown() override {
        // Waits are ended while the server and managers of the base fixture still exist. The base
        // is torn down last.
        endWaits();
        BackupManager::purgeSharedManager();
        PurchaseResultTest::TearDown();
    }
    // The singleton outlives a test: no message and nothing waiting.
    static void endWaits() {
        // The order matters. The messages go first, so nothing ended afterwards finds one to
        // claim. The failure call is guarded because it is meant for a waiting press.
        // `pendingPromoId` is emptied before the lounge's arrival is played, so that call ends the
        // wait with no promotion left to act on.
        InboxManager* m = manager();
        m->onMessagesClearedByService();
        if (!m->getVerifyingPromoId().empty()) m->onVerificationProcessFailed();
        m->actionSinglePackCancelled();
        m->pendingPromoId.clear();
        m->vipLoungeDownloadFinished(qx::String::create("vip_lounge"));
    }

    static InboxManager* manager() { return InboxManager::sharedManager(); }

    // A null lookup is how the tests see that a message has left the inbox or was not let in.
    bool inInbox(const std::string& promoid) const { return manager()->getMessageData(promoid) != nullptr; }

    // The press, its verification answered with this body, and the reports it made.
    void press(const std::string& promoid, const std::string& answer, int status = 200) {
        // The reply has to be in place before the click, because the click sends the request.
        // `settle()` then lets the reply and the requests that follow from it finish, so callers
        // can check the results straight away.
        server.on(kVerify, LocalGameServer::Reply::json(answer, status));
        manager()->onMessageClicked(click(promoid));
        settle();
    }
    std::vector<std::string> reportedActions(const std::string& promoid) const {
        return inboxtest::reportedActions(server, promoid);
    }
    // The parameters of every event of that tag for the promotion id.
    std::vector<std::string> eventsFor(const std::string& tag, const std::string& promoid) const {
        // The search includes both quotes around the id, so an id that is the start of another
        // does not match it: looking for `pack-1` finds `"promo_id":"pack-1"` but not
        // `"promo_id":"pack-10"`.
        std::vector<std::string> found;
        for (const auto& request : events(tag)) {
            const std::string parameters = request.field("parameters");
            if (parameters.find("\"promo_id\":\"" + promoid + "\"") != std::string::npos) found.push_back(parameters);
        }
        return found;
    }
    static std::vector<std::string> alerts() {
        // Title and text of each `displayMessage` call, joined by a colon. The list covers the
        // whole record, so a test that expects exactly one alert clears the record before its
        // press.
        std::vector<std::string> messages;
        for (const qx::JniCall& call : storetest::callsOf("displayMessage"))
            messages.push_back(call.args.at(0).asString() + ": " + call.args.at(1).asString());
        return messages;
    }

    // The machine's lobby banner (a message for it is shown) and, when asked, its package.
    void machineOnDevice(const std::string& tag, bool package) {
        // `writeFile` takes a path relative to the writable directory, so that prefix is cut from
        // the absolute banner path. The assert comes first because cutting the same length from a
        // path elsewhere would leave a meaningless remainder. A failed assert leaves this helper
        // only, and the calling test goes on.
        const std::string banner = Tools::getAssetsPathByBanner(tag);
        ASSERT_EQ(banner.compare(0, writablePath().size(), writablePath()), 0);
        writeFile(banner.substr(writablePath().size()), "png");
        if (package) packageOnDevice(tag);
    }
    void packageOnDevice(const std::string& tag) { inboxtest::packageOnDevice(writablePath(), tag); }
};

// ---- the verification ---------------------------------------------------------------------------------

TEST_F(InboxActionsTest, AGiftCreditsItsWholeAmountsOnceAndIsReportedWithThem) {
    // The amounts are strings, as they stand in the message. Next to them are the expected wallet
    // gains and the expected analytics text.
    struct Case {
        const char* coins;
        const char* gems;
        const char* blackDiamonds;
        double coinsGained;
        int64_t gemsGained;
        int64_t blackDiamondsGained;
        const char* reported;  // the amounts of the claim's analytics
    };
    // Fractions are cut off, not rounded: "2500.9" coins credit 2500, and the analytics state the
    // same 2500. A gift worth nothing is still claimed and reported, with zeros.
    const Case cases[] = {
        {"0", "5", "0", 0, 5, 0, R"("coinswon":0,"gemswon":5,"blackdiamondswon":0)"},
        {"2500.9", "", "3", 2500, 0, 3, R"("coinswon":2500,"gemswon":0,"blackdiamondswon":3)"},
        {"0", "0", "", 0, 0, 0, R"("coinswon":0,"gemswon":0,"blackdiamondswon":0)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh id for each case. A claimed gift keeps its mark in the store, so a reused id
        // would count as already collected and credit nothing.
        const std::string id = "gift-" + std::to_string(++n);
        SCOPED_TRACE(id);
        handOver({inboxtest::gift(id, c.coins, c.gems, c.blackDiamonds)});
        const Wallet3 before = wallet();
        // The log runs on through all cases, so the backup lines are counted before the press and
        // one more is expected after it.
        const size_t backups = logCount(backuptest::backupLine("inbox_gift_claim"));
        press(id, R"({"status":true})");
        expectGained(before, c.coinsGained, c.gemsGained, c.blackDiamondsGained);
        EXPECT_FALSE(inInbox(id));
        EXPECT_EQ(reportedActions(id), (std::vector<std::string>{"CLAIMED"}));
        const auto claims = eventsFor(kClaimed, id);
        // An assert, not an expectation, since the next lines index the first element.
        ASSERT_EQ(claims.size(), 1u);
        EXPECT_NE(claims[0].find(c.reported), std::string::npos) << claims[0];
        EXPECT_NE(claims[0].find(R"("offer_type":"GIFT")"), std::string::npos) << claims[0];
        EXPECT_EQ(logCount(backuptest::backupLine("inbox_gift_claim")), backups + 1);
        // The press is over once it has claimed. An id left here would make the manager go on
        // waiting for an answer.
        EXPECT_TRUE(manager()->getVerifyingPromoId().empty());
    }
}

TEST_F(InboxActionsTest, AMessageTheServerNoLongerGrantsIsRemovedAndNothingIsClaimed) {
    struct Case {
        const char* id;
        const char* answer;
    };
    // Anything but a granting status counts as a refusal: a plain false, a reply with no status at
    // all, and the word "false" as a string, which must not pass as true just because it is there.
    const Case cases[] = {
        {"gone-1", R"({"status":false})"}, {"gone-2", R"({"other":1})"}, {"gone-3", R"({"status":"false"})"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        handOver({{{"promoid", c.id}, {"promo_type", "GIFT"}, {"gems", "5"}, {"duration", "100"}}});
        // Each case expects exactly one alert, so the one from the case before is dropped.
        qx::JniHelper::clearCallRecord();
        const Wallet3 before = wallet();
        press(c.id, c.answer);
        EXPECT_EQ(alerts(), (std::vector<std::string>{"Oops!: This message was already claimed or expired."}));
        EXPECT_FALSE(inInbox(c.id));
        expectGained(before, 0, 0, 0);
        EXPECT_TRUE(reportedActions(c.id).empty());
        EXPECT_TRUE(eventsFor(kClaimed, c.id).empty());
        // The server may list the message again before it has caught up. The refused id is
        // remembered, so handing over the same gift does not bring it back.
        handOver({{{"promoid", c.id}, {"promo_type", "GIFT"}, {"gems", "5"}}});
        EXPECT_FALSE(inInbox(c.id)) << "it stays out for the run";
    }
}

TEST_F(InboxActionsTest, AVerificationWithoutAReadableReplyEndsThePressAndKeepsTheMessage) {
    struct Case {
        int status;
        const char* body;
    };
    // Three ways to have no usable answer: an error status, which outweighs even a granting body,
    // a body that does not parse, and valid JSON that is not an object. Unlike a refusal, none of
    // them says anything about the message.
    const Case cases[] = {{500, R"({"status":true})"}, {200, "not json"}, {200, "[true]"}};
    // Handed over once for all three cases. Each failed press must leave the message in place for
    // the next one to press it again.
    handOver({{{"promoid", "fail-1"}, {"promo_type", "GIFT"}, {"gems", "5"}, {"duration", "100"}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        qx::JniHelper::clearCallRecord();
        const Wallet3 before = wallet();
        press("fail-1", c.body, c.status);
        EXPECT_EQ(alerts(), (std::vector<std::string>{"Error in connection!: An error occurred, please try again."}));
        EXPECT_TRUE(manager()->getVerifyingPromoId().empty()) << "no press waits any more";
        EXPECT_TRUE(inInbox("fail-1"));
        expectGained(before, 0, 0, 0);
    }
    // A late answer for the ended press does nothing; a new press is verified and claims.
    const Wallet3 before = wallet();
    // The id matches a message still in the inbox, but no press waits for it any more. That alone
    // has to stop the answer.
    manager()->onVerificationResponse(dictionaryOf({{"promoid", "fail-1"}, {"status", "1"}}));
    expectGained(before, 0, 0, 0);
    press("fail-1", R"({"status":true})");
    // Measured from before the late answer, so 5 gems means that only the new press paid.
    expectGained(before, 0, 5, 0);
    EXPECT_EQ(reportedActions("fail-1"), (std::vector<std::string>{"CLAIMED"}));
}

TEST_F(InboxActionsTest, OnlyTheAnswerForTheWaitingPressActsAndOnlyOnce) {
    // Two gifts in different currencies, so a credit for the wrong one would show as 700 coins and
    // not as extra gems.
    handOver({{{"promoid", "twice-a"}, {"promo_type", "GIFT"}, {"gems", "5"}, {"duration", "100"}},
              {{"promoid", "twice-b"}, {"promo_type", "GIFT"}, {"coins", "700"}, {"duration", "100"}}});
    const Wallet3 before = wallet();
    // The server's reply stays out: the answers come by hand.
    server.on(kVerify, LocalGameServer::Reply::json("", 500));
    // No `settle()` after the click, so the press is still waiting when the answers below are
    // handed in.
    manager()->onMessageClicked(click("twice-a"));
    ASSERT_EQ(manager()->getVerifyingPromoId(), "twice-a");
    auto answer = [](const char* id) { return dictionaryOf({{"promoid", id}, {"status", "true"}}); };

    // Neither an answer nor a failure for another id may touch the wait. Otherwise b would be
    // claimed unasked, or a's press would end early.
    manager()->onVerificationResponse(answer("twice-b"));
    manager()->onVerificationProcessFailed(qx::String::create("twice-b"));
    EXPECT_TRUE(inInbox("twice-b")) << "no press waits for b";
    EXPECT_EQ(manager()->getVerifyingPromoId(), "twice-a");

    // The first answer claims and ends the wait, so the second finds no press. The direct call
    // then looks up a message that has already left, so it passes null, and nothing more may be
    // paid.
    manager()->onVerificationResponse(answer("twice-a"));
    manager()->onVerificationResponse(answer("twice-a"));
    manager()->actionGiveGift(manager()->getMessageData("twice-a"));
    settle();
    // Five gems in all, not 10 or 15, after three attempts to pay the same gift. The single report
    // and the single event below hold to the same count.
    expectGained(before, 0, 5, 0);
    EXPECT_EQ(reportedActions("twice-a"), (std::vector<std::string>{"CLAIMED"}));
    EXPECT_EQ(eventsFor(kClaimed, "twice-a").size(), 1u);
    EXPECT_TRUE(inInbox("twice-b"));
    EXPECT_TRUE(reportedActions("twice-b").empty());
}

TEST_F(InboxActionsTest, AGiftTheStoreCannotSaveIsNotClaimedAndCanBeClaimedLater) {
    // The credit and the claim mark are one commit. If it cannot be written, the wallet, the
    // message and the reports must all stay as they were.
    handOver({inboxtest::gift("full-1", "0", "5", "0")});
    server.on(kVerify, LocalGameServer::Reply::json("", 500));  // the answer comes by hand
    manager()->onMessageClicked(click("full-1"));
    const Wallet3 before = wallet();
    {
        // The limit holds for this block only. The answer is handled inside it, and the disk is
        // usable again before `settle()` runs.
        qxtest::FileSizeLimit full(0);  // a full disk: the store cannot commit
        manager()->onVerificationResponse(dictionaryOf({{"promoid", "full-1"}, {"status", "true"}}));
    }
    settle();
    expectGained(before, 0, 0, 0);
    EXPECT_TRUE(inInbox("full-1"));
    EXPECT_TRUE(reportedActions("full-1").empty());
    EXPECT_TRUE(eventsFor(kClaimed, "full-1").empty());

    // The failed claim must leave no mark behind, or this second press would pay nothing. The
    // wallet is still compared with the state before the first answer, so the total gain is 5
    // gems.
    press("full-1", R"({"status":true})");
    expectGained(before, 0, 5, 0);
    EXPECT_EQ(reportedActions("full-1"), (std::vector<std::string>{"CLAIMED"}));
}

// A gift is marked collected in the commit that credits it, so the server offering it again (it had not
// heard of the collect when the app stopped) never pays it twice: the next run does not list it, tells the
// server again, and a verification of it credits nothing.
TEST_F(InboxActionsTest, AGiftCollectedBeforeAStopIsNeverCollectedAgain) {
    // The flags choose who claimed the gift, and whether the inbox already held it at that moment.
    struct Case {
        const char* id;
        bool collectedHere;  // pressed in this run; otherwise a stopped run left it claimed in the store
        bool listedFirst;    // the inbox listed it before the mark was read
    };
    const Case cases[] = {
        {"stop-pressed", true, false},
        {"stop-left-by-a-run", false, false},
        {"stop-listed-then-claimed", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Wallet3 before = wallet();
        // Handed over before the claim below is committed, so the inbox can hold a gift that the
        // store goes on to mark as collected.
        if (c.listedFirst) handOver({inboxtest::gift(c.id, "500", "2", "0")});
        if (c.collectedHere) {
            handOver({inboxtest::gift(c.id, "500", "2", "0")});
            press(c.id, R"({"status":true})");
        } else {
            // Claims straight through the store, with no press, message or report. That is the
            // state left by a run that credited 500 coins and 2 gems and stopped before telling
            // the server.
            Wallet::Credit credit;
            credit.coins = 500.0;
            credit.gems = 2;
            ASSERT_TRUE(ClaimedGifts::claim(ClaimedGifts::kInboxGift, c.id, credit, "the run that stopped"));
        }
        // After the relaunch the wallet must still show the 500 coins and 2 gems, which proves
        // that the credit was committed and not just held in memory.
        qxtest::relaunchAfterAStop();
        expectGained(before, 500, 2, 0);
        EXPECT_TRUE(ClaimedGifts::isClaimed(ClaimedGifts::kInboxGift, c.id)) << "committed with the credit";
        // Counted after the relaunch, so the check below sees only a report caused by the new
        // offer.
        const size_t reports = reportedActions(c.id).size();
        if (!c.listedFirst) {
            handOver({inboxtest::gift(c.id, "500", "2", "0")});
            settle();
            EXPECT_FALSE(inInbox(c.id)) << "the same gift offered again";
            if (!c.collectedHere) {
                EXPECT_EQ(reportedActions(c.id).size(), reports + 1) << "the server is told again";
            }
        }
        // The two cases above were just shown to be out of the inbox, so this is for a gift listed
        // before its claim. Pressing it removes the message and reports CLAIMED again, but the
        // credit is refused because of the mark.
        if (inInbox(c.id)) {
            press(c.id, R"({"status":true})");
            EXPECT_FALSE(inInbox(c.id));
            const std::vector<std::string> actions = reportedActions(c.id);
            ASSERT_FALSE(actions.empty());
            EXPECT_EQ(actions.back(), "CLAIMED");
        }
        // Still 500 and 2 from the start of the case. A second payment would show as 1000 and 4.
        expectGained(before, 500, 2, 0);
        qxtest::expectWalletStored();
    }
}

// ---- single pack ---------------------------------------------------------------------------------------

TEST_F(InboxActionsTest, ASinglePackIsClaimedOnlyByThePurchaseOfItsOwnOffer) {
    // Has to come before the press: without a Java side that takes purchases, nothing would be
    // left waiting.
    storetest::javaTakesPurchases();
    handOver({{{"promoid", "pack-1"}, {"promo_type", "SINGLE"}, {"coinpack", kPack}, {"coins", "1000"}}});
    press("pack-1", R"({"status":true})");
    // A granted single pack claims nothing yet. It starts one purchase, with the pack's product id
    // first and the placement second, and remembers the promo id until the result comes.
    const auto purchases = storetest::purchaseCalls();
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].args.at(0).asString(), kPack);
    EXPECT_EQ(purchases[0].args.at(1).asString(), "SINGLE_PACK_PROMO");
    EXPECT_EQ(manager()->getPurchasingPromoId(), "pack-1");

    // A store pack bought meanwhile is not the inbox's.
    deliver(call(Store::GOOGLE_PLAY, "receipt-store", "com.kestrova.quorvex.coinpack2", "COIN_STORE"));
    // The success event carries the id of the offer that was bought. With another id, the waiting
    // message stays.
    qx::NotificationCenter::getInstance()->postNotification("PURCHASE_COMPLETED_SUCCESSFULLY_EVENT",
                                                            qx::String::create("other-offer"));
    EXPECT_TRUE(inInbox("pack-1"));
    EXPECT_TRUE(reportedActions("pack-1").empty());
    EXPECT_EQ(manager()->getPurchasingPromoId(), "pack-1");

    // Taken after the store pack's delivery, so its coins are not counted and the gain is the
    // inbox pack's 1000 alone.
    const Wallet3 before = wallet();
    deliver(call(Store::GOOGLE_PLAY, "receipt-pack", kPack, "SINGLE_PACK_PROMO"));
    expectGained(before, 1000, 0, 0);
    EXPECT_FALSE(inInbox("pack-1"));
    EXPECT_TRUE(manager()->getPurchasingPromoId().empty());
    EXPECT_EQ(reportedActions("pack-1"), (std::vector<std::string>{"CLAIMED"}));
    const auto claims = eventsFor(kClaimed, "pack-1");
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_NE(claims[0].find(R"("offer_type":"SINGLE")"), std::string::npos) << claims[0];
    // The purchase credited the 1000 coins, not the inbox, so the claim event reports none won.
    EXPECT_NE(claims[0].find(R"("coinswon":0)"), std::string::npos) << claims[0];
}

TEST_F(InboxActionsTest, ASinglePackThatIsNotBoughtStays) {
    handOver({{{"promoid", "keep-1"}, {"promo_type", "SINGLE"}, {"coinpack", kPack}},
              {{"promoid", "keep-2"}, {"promo_type", "SINGLE"}}});
    storetest::javaTakesPurchases();
    press("keep-1", R"({"status":true})");
    ASSERT_EQ(manager()->getPurchasingPromoId(), "keep-1");
    // The cancel is followed by two frames before the check, so its handling need not finish
    // within the call.
    PurchaseResult::deliverCancel();
    runFrames(2);
    EXPECT_TRUE(manager()->getPurchasingPromoId().empty());

    // No pack to buy, or a Java half that cannot buy: nothing waits.
    press("keep-2", R"({"status":true})");
    EXPECT_TRUE(manager()->getPurchasingPromoId().empty());
    // From here the Java half takes no purchases. The press is granted all the same, but its wait
    // must end at once, or a later purchase could claim the message.
    storetest::forgetPurchases();
    press("keep-1", R"({"status":true})");
    EXPECT_TRUE(manager()->getPurchasingPromoId().empty());

    // The id is right, but no purchase is waiting for it, so the event must not claim the message.
    qx::NotificationCenter::getInstance()->postNotification("PURCHASE_COMPLETED_SUCCESSFULLY_EVENT",
                                                            qx::String::create("keep-1"));
    EXPECT_TRUE(inInbox("keep-1"));
    EXPECT_TRUE(inInbox("keep-2"));
    settle();
    EXPECT_TRUE(reportedActions("keep-1").empty());
}

// ---- machines ------------------------------------------------------------------------------------------

TEST_F(InboxActionsTest, AMachineOnTheDeviceIsClaimedAndOneStillToDownloadStays) {
    // `offerType` also says whether a claim is expected at all. When it is null, the message stays
    // and there is no report, claim event or entry.
    struct Case {
        const char* id;
        const char* type;
        bool package;
        const char* offerType;  // nullptr: not claimed
        const char* placement;
    };
    const Case cases[] = {
        {"peek-on", "SNEAK_PEEK", true, "SNEAK_PEEK", "sneak_peak"},
        {"peek-off", "SNEAK_PEEK", false, nullptr, nullptr},
        {"open-on", "OPEN_MACHINE", true, "OPEN_MACHINE", "open_machine"},
        {"open-off", "OPEN_MACHINE", false, nullptr, nullptr},
    };
    // The cases with no package mean something only if the machine is absent to begin with.
    ASSERT_FALSE(Tools::isThemeDownloaded(kMachine));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The banner is written in every case, since without it the message would not be shown and
        // the assert below would stop the test.
        machineOnDevice(kMachine, false);
        if (c.package) packageOnDevice(kMachine);
        handOver({{{"promoid", c.id}, {"promo_type", c.type}, {"themeTag", kMachine}, {"duration", "100"}}});
        ASSERT_TRUE(inInbox(c.id));
        press(c.id, R"({"status":true})");
        // True on both sides when the machine still has to be downloaded: the message has to
        // outlast the press so that it can be pressed again later.
        EXPECT_EQ(inInbox(c.id), c.offerType == nullptr);
        EXPECT_EQ(reportedActions(c.id),
                  c.offerType ? std::vector<std::string>{"CLAIMED"} : std::vector<std::string>{});
        const auto claims = eventsFor(kClaimed, c.id);
        const auto entries = eventsFor(kEntered, c.id);
        ASSERT_EQ(claims.size(), c.offerType ? 1u : 0u);
        ASSERT_EQ(entries.size(), c.placement ? 1u : 0u);
        if (c.offerType) {
            EXPECT_NE(claims[0].find(std::string(R"("offer_type":")") + c.offerType + "\""), std::string::npos);
            EXPECT_NE(entries[0].find(std::string(R"("placement":")") + c.placement + "\""), std::string::npos);
        }
        EXPECT_FALSE(AppSettings::getSneakPeekUnlockGranted(kMachine)) << "the grant is for the entry only";
        // Takes the package away again, so that the next case starts with a machine still to
        // download.
        std::filesystem::remove_all(Tools::getAssetsPathByStage(kMachine));
    }
}

TEST_F(InboxActionsTest, AnOpenMachineActionWithoutAMachineIsNeverClaimed) {
    // The machine is on the device and the message names it, so nothing here would hold back a
    // normal press. The two actions are called directly, past the verification, and what they are
    // handed must not lead to a claim.
    machineOnDevice(kMachine, true);
    handOver({{{"promoid", "empty-1"}, {"promo_type", "OPEN_MACHINE"}, {"themeTag", kMachine}}});
    manager()->actionOpenMachine(dictionaryOf({{"themeTag", ""}, {"promoid", "empty-1"}}));
    manager()->actionSneakPeek(dictionaryOf({{"themeTag", ""}, {"promoid", "empty-1"}}));
    settle();
    EXPECT_TRUE(inInbox("empty-1"));
    EXPECT_TRUE(reportedActions("empty-1").empty());
    EXPECT_TRUE(eventsFor(kClaimed, "empty-1").empty());
}

TEST_F(InboxActionsTest, ALoungeMachineWaitsForTheLoungeAndIsClaimedOnce) {
    struct Case {
        const char* id;
        const char* type;
        bool machineAtPress;  // the machine's package is on the device at the press
    };
    const Case cases[] = {
        {"vip-peek-1", "SNEAK_PEEK", false},
        {"vip-peek-2", "SNEAK_PEEK", true},
        {"vip-open-1", "OPEN_MACHINE", false},
        {"vip-open-2", "OPEN_MACHINE", true},
    };
    // All three must hold at the start: the machine belongs to the lounge, and neither it nor the
    // lounge is on the device. Otherwise no wait would begin.
    ASSERT_TRUE(AppSettings::isVipLoungeTheme(kLoungeMachine));
    ASSERT_FALSE(Tools::isThemeDownloaded("vip_lounge"));
    ASSERT_FALSE(Tools::isThemeDownloaded(kLoungeMachine));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        machineOnDevice(kLoungeMachine, c.machineAtPress);
        handOver({{{"promoid", c.id}, {"promo_type", c.type}, {"themeTag", kLoungeMachine}, {"duration", "100"}}});
        press(c.id, R"({"status":true})");
        // The tag and the id are kept through the wait even when the machine itself is present,
        // because it cannot be entered before the lounge has arrived.
        EXPECT_EQ(manager()->pendingThemeTag, kLoungeMachine);
        EXPECT_EQ(manager()->pendingPromoId, c.id);
        EXPECT_FALSE(AppSettings::getSneakPeekUnlockGranted("vip_lounge"));
        // The moment of the claim depends on the machine. With its package there, the message is
        // claimed at the press and only the entry waits. Without it, the claim waits as well.
        EXPECT_EQ(inInbox(c.id), !c.machineAtPress);

        auto arrive = [](const char* tag) {
            qx::NotificationCenter::getInstance()->postNotification(kLoungeArrived, qx::String::create(tag));
        };
        arrive(kMachine);
        EXPECT_EQ(manager()->pendingPromoId, c.id) << "another download";
        // Both packages are put in place before the event, as the handler looks at what is on the
        // device when it runs.
        packageOnDevice(kLoungeMachine);
        packageOnDevice("vip_lounge");
        // The arrival is posted twice and both handlers are then called directly. The first call
        // uses up the pending id, so the others find nothing to claim or enter.
        arrive("vip_lounge");
        arrive("vip_lounge");
        manager()->vipLoungeDownloadFinished(qx::String::create("vip_lounge"));
        manager()->vipLoungeDownloadFinishedForOpenMachine(qx::String::create("vip_lounge"));
        settle();
        EXPECT_TRUE(manager()->pendingPromoId.empty());
        EXPECT_FALSE(inInbox(c.id));
        EXPECT_EQ(reportedActions(c.id), (std::vector<std::string>{"CLAIMED"}));
        EXPECT_EQ(eventsFor(kClaimed, c.id).size(), 1u);
        EXPECT_EQ(eventsFor(kEntered, c.id).size(), 1u) << "entered once the lounge is there";
        // Both go, the lounge included. If it stayed, the next case would find it downloaded and
        // would not wait.
        std::filesystem::remove_all(Tools::getAssetsPathByStage(kLoungeMachine));
        std::filesystem::remove_all(Tools::getAssetsPathByStage("vip_lounge"));
    }
}

// ---- with the inbox window open over the lobby ----------------------------------------------------------

class InboxActionsWindowTest : public inboxtest::InboxWindowFixture {
protected:
    // Null if no window has been made. The tests below call it after `openInbox`.
    static InboxLayer* window() { return manager()->getInboxLayer(); }

    // The lobby settled with the messages, the inbox opened and its opening over.
    StageSelectLayer* openInbox(const std::vector<inboxtest::Fields>& list) {
        // The messages are handed over once the lobby has had its second to settle, and the window
        // is opened after them, so its rows are built from this list. Callers check the returned
        // lobby for null.
        StageSelectLayer* lobby = openLobby();
        advanceSeconds(1.0);
        handOver(list);
        qx::NotificationCenter::getInstance()->postNotification("STAGE_SELECT_INBOX_PRESSED");
        advanceSeconds(0.5);
        return lobby;
    }
    static InboxMessageLayer* rowOf(const std::string& promoid) {
        // Looks the row up afresh at each call. Rows are rebuilt when a press ends, so a pointer
        // kept from before may no longer be one of the window's rows.
        for (InboxMessageLayer* row : window()->getMessageLayers())
            if (row->getMessageData()->promoid == promoid) return row;
        return nullptr;
    }
    // The row's own press, then the server's answer (the request itself fails later: no press waits then).
    static void pressAndGrant(const std::string& promoid) {
        InboxMessageLayer* row = rowOf(promoid);
        ASSERT_NE(row, nullptr) << promoid;
        // The row's press sends a real request, but the answer is given by hand in the same frame.
        // The assert between them makes sure the press was taken, since an answer with no press
        // waiting would be dropped.
        row->onMessagePressed();
        ASSERT_EQ(manager()->getVerifyingPromoId(), promoid);
        manager()->onVerificationResponse(dictionaryOf({{"promoid", promoid}, {"status", "true"}}));
    }
    static std::vector<unsigned int> balanceToolOptions() {
        std::vector<unsigned int> options;
        // The balance tools are direct children of the window, so their child order gives the
        // order of the flights. Other children fail the cast and are skipped.
        for (qx::Node* child : window()->getChildren())
            if (auto* tool = dynamic_cast<BalanceTool*>(child)) options.push_back(tool->getOptions());
        return options;
    }
};

TEST_F(InboxActionsWindowTest, AGiftFliesEachOfItsCurrenciesIntoTheWindowWhileItsCloseButtonWaits) {
    struct Case {
        const char* coins;
        const char* gems;
        const char* blackDiamonds;
        std::vector<unsigned int> options;  // of the balance tools, in flight order
    };
    // One tool for each currency with an amount: 10 coins and 2 black diamonds make two, gems
    // alone make one, and a gift worth nothing makes none.
    const Case cases[] = {
        {"0", "5", "0", {1595}},
        {"10", "0", "2", {319, 6203}},
        {"0", "0", "0", {}},
    };
    ASSERT_NE(openInbox({}), nullptr);
    int n = 0;
    for (const Case& c : cases) {
        const std::string id = "fly-" + std::to_string(++n);
        SCOPED_TRACE(id);
        handOver({inboxtest::gift(id, c.coins, c.gems, c.blackDiamonds)});
        // Read before the press and compared right after it with no frame run in between, so the
        // gain cannot come from the end of an animation.
        const int64_t gems = g_rMyGems;
        pressAndGrant(id);
        EXPECT_EQ(balanceToolOptions(), c.options);
        EXPECT_EQ(g_rMyGems - gems, std::stoll(c.gems)) << "credited before anything flies";
        // The button is off just while something flies. With no flight there would be no landing
        // to turn it back on, so it must not be turned off at all.
        EXPECT_EQ(window()->getCloseButton()->isEnabled(), c.options.empty());
        EXPECT_EQ(rowOf(id), nullptr);
        // Long enough for the longest case, two flights, to end. The next gift then starts with no
        // tools left in the window.
        advanceSeconds(6.0);
        EXPECT_TRUE(balanceToolOptions().empty());
        EXPECT_TRUE(window()->getCloseButton()->isEnabled()) << "back once the last flight has landed";
        EXPECT_TRUE(manager()->isInboxOpened());
    }
}

TEST_F(InboxActionsWindowTest, ASneakPeekEntersAMachineOnTheDeviceAndStartsTheDownloadOfAnother) {
    struct Case {
        bool onDevice;
        bool claimed;  // the message left, the window closed and the machine was entered
    };
    // The absent machine has to come first: the package written for the second case is not
    // removed, and an "entering" line already in the log would spoil the check for its absence.
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.onDevice ? "on the device" : "still to download");
        const std::string id = c.onDevice ? "peek-window-on" : "peek-window-off";
        if (c.onDevice) inboxtest::packageOnDevice(writablePath(), kMachine);
        ASSERT_NE(openInbox({{{"promoid", id}, {"promo_type", "SNEAK_PEEK"}, {"themeTag", kMachine}}}), nullptr);
        ASSERT_NE(rowOf(id), nullptr);
        pressAndGrant(id);
        // Both cases log the click, so the action was reached either way. Only the machine on the
        // device goes on to the "entering" line.
        EXPECT_TRUE(logged(std::string("user clicked open theme: ") + kMachine));
        EXPECT_EQ(logged(std::string("entering ") + kMachine), c.claimed);
        EXPECT_EQ(manager()->getMessageData(id) == nullptr, c.claimed);
        EXPECT_EQ(manager()->isInboxOpened(), !c.claimed);
        // The manager still hands out the layer after it has closed, so closing shows as a missing
        // parent and not as a null window.
        EXPECT_EQ(window()->getParent() == nullptr, c.claimed);
        EXPECT_FALSE(AppSettings::getSneakPeekUnlockGranted(kMachine));
        // The case that was not claimed leaves its window open. It is closed here so that the next
        // case can open its own.
        if (!c.claimed) window()->close();
    }
}

TEST_F(InboxActionsWindowTest, TheRowsComeBackAfterEveryEndOfAPress) {
    ASSERT_NE(openInbox({{{"promoid", "back-fail"}, {"promo_type", "GIFT"}, {"gems", "5"}, {"duration", "100"}},
                         {{"promoid", "back-nopack"}, {"promo_type", "SINGLE"}, {"duration", "100"}}}),
              nullptr);
    // Free means that the button can be pressed and the loading circle is there but hidden. Both
    // rows are checked, since a press on one also blocks the other. The asserts leave this lambda
    // only, not the test.
    auto expectRowsFree = [] {
        ASSERT_EQ(window()->getMessageLayers().size(), 2u);
        for (InboxMessageLayer* row : window()->getMessageLayers()) {
            EXPECT_TRUE(row->getCtaButton()->isEnabled()) << row->getMessageData()->promoid;
            ASSERT_NE(row->getLoadingCircle(), nullptr);
            EXPECT_FALSE(row->getLoadingCircle()->isVisible()) << row->getMessageData()->promoid;
        }
    };

    // No reply at all: the request fails, the press ends with its alert and the rows are built anew.
    rowOf("back-fail")->onMessagePressed();
    // One press turns off the buttons of all rows, so a second cannot start while the first waits
    // for its answer.
    for (InboxMessageLayer* row : window()->getMessageLayers()) EXPECT_FALSE(row->getCtaButton()->isEnabled());
    EXPECT_TRUE(rowOf("back-fail")->getLoadingCircle()->isVisible());
    // The wait ends by itself once the request has failed. `runUntil` runs until then, so the test
    // depends on no fixed delay.
    ASSERT_TRUE(runUntil([] { return manager()->getVerifyingPromoId().empty(); }));
    EXPECT_TRUE(logged("Error getting promoid verification"));
    expectRowsFree();
    EXPECT_NE(manager()->getMessageData("back-fail"), nullptr);

    // Granted, but nothing to buy: the message stays and its row turns no more.
    pressAndGrant("back-nopack");
    // This press ended without a failure or a claim, the path on which the rows could most easily
    // be left blocked.
    expectRowsFree();
    EXPECT_NE(manager()->getMessageData("back-nopack"), nullptr);
}

}  // namespace
