// The inbox: its message records (reading, countdown, the single-pack offer), the service (intake,
// pictures, the three requests and their replies) and the manager (hand-over, expiry, deletion).

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/AppServerFixture.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/ObjectWrapper.h"
#include "data/ShellGlobals.h"
#include "data/String.h"
#include "renderer/TextureCache.h"
#include "store/inbox/InboxFixture.h"
#include "store/inbox/InboxManager.h"
#include "store/inbox/InboxMessageData.h"
#include "store/inbox/InboxService.h"
#include "store/inbox/SinglePackPromoData.h"
#include "tools/Tools.h"

namespace {

using apptest::LocalGameServer;
using inboxtest::dictionaryOf;
using inboxtest::Fields;
using inboxtest::handOver;

// The first two are notification names, counted through postCount; the third is the script name
// under which the local server answers reports.
constexpr const char* kExpired = "INBOX_MESSAGE_TIME_EXPIRED";
constexpr const char* kHandedOver = "INBOX_SERVICE_GOT_MESSAGES";
constexpr const char* kReport = "reportinboxmessageaction.php";

// Keeps the order of the list and any repeated ids, so a case can hand the service duplicates and
// check which one survives.
ObjectWrapper* wrapperOf(const std::vector<Fields>& list) {
    std::vector<qx::Ref*> objects;
    for (const Fields& fields : list) objects.push_back(dictionaryOf(fields));
    return ObjectWrapper::createWithObjects(objects);
}

// The ids come out in list order, so comparing them with a vector checks order and count as well
// as membership.
std::vector<std::string> idsOf(const std::vector<qx::Dictionary*>& list) {
    std::vector<std::string> ids;
    for (qx::Dictionary* dictionary : list) ids.push_back(InboxMessageData::textOf(dictionary, "promoid"));
    return ids;
}

std::vector<std::string> idsOf(const std::vector<InboxMessageData*>& list) {
    std::vector<std::string> ids;
    for (InboxMessageData* record : list) ids.push_back(record->promoid);
    return ids;
}

// Manager and service are shared objects that outlive a case, so messages left by one would show
// up in the next. The list is therefore cleared on both sides of each case, and counts of posts or
// log lines are compared with a value taken just before the step under test.
class InboxTest : public apptest::AppServerTest {
protected:
    void SetUp() override {
        AppServerTest::SetUp();
        // Deleting or expiring a message sends a report, so the server has an answer ready for it
        // before any case runs.
        server.on(kReport, LocalGameServer::Reply::json(R"({"result":"ok"})"));
        manager()->onMessagesClearedByService();
    }
    void TearDown() override {
        // Cleared before the base fixture is taken down, while the server and the rest of the
        // app's surroundings still stand.
        manager()->onMessagesClearedByService();
        AppServerTest::TearDown();
    }

    static InboxManager* manager() { return InboxManager::sharedManager(); }
    static InboxService* service() { return InboxService::sharedService(); }

    std::vector<std::string> reportedActions(const std::string& promoid) const {
        return inboxtest::reportedActions(server, promoid);
    }
};

// ---- the record -------------------------------------------------------------------------------------

TEST_F(InboxTest, RecordReadsFlagsAndCountsDownToOneExpiry) {
    struct Case {
        const char* showTimer;
        bool showDuration;
        const char* duration;  // nullptr: no "duration"
        // Ticks come once a second and a record expires on the tick that finds nothing left to
        // take away, so a whole number n expires at tick n + 1.
        int expiryTick;        // the second at whose tick the expiry is posted
    };
    // "3" counts 2, 1, 0 and expires at the fourth tick; "2.5" does so at the third. A duration
    // that is missing, zero, negative or no number expires at the first tick. The timer flag only
    // decides whether the time is shown: records without it expire just the same.
    const Case cases[] = {
        {"1", true, nullptr, 1},   {"yes", true, "0", 1}, {"0", false, "2.5", 3},
        {"false", false, "-4", 1}, {"", false, "ten", 1}, {"true", true, "3", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("show_timer '") + c.showTimer + "', duration " + (c.duration ? c.duration : "none"));
        Fields fields{{"promoid", "r1"}, {"show_timer", c.showTimer}, {"promo_type", "GIFT"}};
        if (c.duration) fields["duration"] = c.duration;
        qx::RefPtr<InboxMessageData> record(InboxMessageData::createWithParameters(dictionaryOf(fields)));
        EXPECT_EQ(record->showDuration, c.showDuration);
        const size_t before = postCount(kExpired);
        // Stops half a second short of the tick, and the next step ends half a second past it. For
        // tick 3 the checks fall at 2.5 s and 3.5 s, clear of the boundary itself.
        advanceSeconds(c.expiryTick - 0.5);
        EXPECT_EQ(postCount(kExpired), before) << "not yet";
        EXPECT_FALSE(record->expired);
        advanceSeconds(1.0);
        EXPECT_EQ(postCount(kExpired), before + 1);
        EXPECT_TRUE(record->expired);
        EXPECT_EQ(record->duration, 0.0);
        // Three more ticks take the duration from 0 to below zero; neither that nor the running
        // tick may post the expiry again.
        advanceSeconds(3.0);
        EXPECT_EQ(postCount(kExpired), before + 1) << "announced once though the tick goes on";
        EXPECT_LT(record->duration, 0.0);
        // Expiry does not end the tick, so it is stopped here before the next record starts
        // counting.
        record->stopTick();
    }
}

TEST_F(InboxTest, TheCountdownStandsStillWhileTheGameIsInTheBackground) {
    qx::RefPtr<InboxMessageData> record(
        InboxMessageData::createWithParameters(dictionaryOf({{"promoid", "bg"}, {"duration", "3"}})));
    // Two ticks fit into 2.5 s: 3 becomes 2, then 1.
    advanceSeconds(2.5);
    EXPECT_EQ(record->duration, 1.0);
    qx::Director::getInstance()->pause();
    // Far longer than the second left on the record, so a countdown that ran on during the pause
    // would show up as an expiry.
    advanceSeconds(60.0);
    qx::Director::getInstance()->resume();
    EXPECT_EQ(record->duration, 1.0) << "paused";
    EXPECT_FALSE(record->expired);
    // Reaches 4.5 s of running time. The third tick brings the duration to 0 and the fourth
    // expires the record; the paused minute counts for nothing.
    advanceSeconds(2.0);
    EXPECT_TRUE(record->expired) << "resumed where it was";
    record->stopTick();
}

TEST_F(InboxTest, OnlyASingleMessageWithACoinpackTextHoldsAnOffer) {
    struct Case {
        const char* type;
        const char* coinpack;  // nullptr: no "coinpack"
        bool hasOffer;
    };
    // Both conditions are needed: the kind SINGLE and a "coinpack" entry. A coinpack on another
    // kind is ignored, and a SINGLE without one is still a valid record, only with a null offer.
    const Case cases[] = {{"SINGLE", "", true},
                          {"SINGLE", "qx_coins_4", true},
                          {"SINGLE", nullptr, false},
                          {"GIFT", "qx_coins_4", false},
                          {"SNEAK_PEEK", "qx_coins_4", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " with coinpack " + (c.coinpack ? c.coinpack : "none"));
        Fields fields{
            {"promoid", "s1"}, {"promo_type", c.type}, {"coins", "2500.9"}, {"gems", "7.6"}, {"black_diamonds", "3"}};
        if (c.coinpack) fields["coinpack"] = c.coinpack;
        qx::RefPtr<InboxMessageData> record(InboxMessageData::createWithParameters(dictionaryOf(fields)));
        // No duration is given, so the record would expire at its first tick; only what it read at
        // creation matters here.
        record->stopTick();
        ASSERT_EQ(record->singlePackOffer != nullptr, c.hasOffer);
        if (!record->singlePackOffer) continue;
        const SinglePackPromoData* offer = record->singlePackOffer;
        EXPECT_EQ(offer->productId, c.coinpack);
        EXPECT_EQ(offer->promoId, "s1");
        EXPECT_EQ(offer->placement, "inbox");
        // Amounts are cut to whole numbers, not rounded: "2500.9" gives 2500 and "7.6" gives 7.
        EXPECT_EQ(offer->coins, 2500);
        EXPECT_EQ(offer->gems, 7);
        EXPECT_EQ(offer->blackDiamonds, 3);
        EXPECT_EQ(offer->offerType, 3);
        EXPECT_EQ(offer->packBeforeDiscountProductId, "coinpack");
    }
}

// ---- the service: intake and pictures -------------------------------------------------------------

TEST_F(InboxTest, IntakeKeepsTheFirstOfEachIdAndLeavesOutBadMessages) {
    const std::string picture = server.baseUrl() + "pictures/m.png";
    // The status is 200 although the body is an error page, so only the content can tell that no
    // picture arrived.
    server.on("pictures/m.png", LocalGameServer::Reply::json("<html>error</html>", 200));
    // Dropped are the second "a", a negative amount, an amount that is no number and a machine tag
    // with path parts in it. Each of the bad messages has an otherwise usable id and link, so the
    // one faulty field is what keeps it out.
    service()->onGotMessagesEvent(wrapperOf({
        {{"promoid", "a"}, {"promo_type", "GIFT"}, {"coins", "10"}, {"image_url", picture}, {"cta", "Collect"}},
        {{"promoid", "a"}, {"promo_type", "SINGLE"}, {"image_url", picture}},
        {{"promoid", "neg"}, {"promo_type", "GIFT"}, {"gems", "-5"}, {"image_url", picture}},
        {{"promoid", "nan"}, {"promo_type", "GIFT"}, {"coins", "lots"}, {"image_url", picture}},
        {{"promoid", "nomachine"}, {"promo_type", "SNEAK_PEEK"}, {"machinetag", "../../data"}, {"image_url", picture}},
        {{"promoid", "b"}, {"promo_type", "OPEN_MACHINE"}, {"machinetag", "casino"}, {"image_url", ""}},
    }));
    const auto& list = service()->getMessageDictionaries();
    EXPECT_EQ(idsOf(list), (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(InboxMessageData::textOf(list[0], "promo_type"), "GIFT") << "the first of two equal ids wins";
    // Intake also renames fields: "cta" is stored as "textOnButton" and "machinetag" as
    // "themeTag", the keys that records are later built from.
    EXPECT_EQ(InboxMessageData::textOf(list[0], "textOnButton"), "Collect");
    EXPECT_EQ(InboxMessageData::textOf(list[1], "themeTag"), "casino");
    settle();
    // A link that delivers no whole picture (an error page) and a message without link never reach the
    // manager.
    EXPECT_TRUE(manager()->getMessages().empty());

    // A file that is no picture: the kind's default picture stands in.
    writeFile("inboxPromos/broken.png", "<html>error</html>");
    // Position 0 is "a", which stays in the service's list although its download failed. The false
    // return says that the file could not be used and leaves the choice of a substitute to the
    // caller.
    EXPECT_FALSE(service()->processMessageImageFile(writablePath() + "inboxPromos/broken.png", 0));
    service()->processMessageDefaultImageFile(0);
    ASSERT_EQ(idsOf(manager()->getMessages()), (std::vector<std::string>{"a"}));
    EXPECT_EQ(manager()->getMessages()[0]->couponSprite, "Others/Inbox/inbox_message_default_gift_image.png");
}

TEST_F(InboxTest, APictureThatArrivesNamesTheMessagesFileAndALatePictureIsIgnored) {
    server.on("pictures/p.png", LocalGameServer::Reply::json(pngBytes(), 200));
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    // A running total for the whole process, so only its difference across the hand-over says
    // anything.
    const uint64_t decoded = cache->decodesInPlace();
    service()->onGotMessagesEvent(
        wrapperOf({{{"promoid", "p"}, {"promo_type", "SINGLE"}, {"image_url", server.baseUrl() + "pictures/p.png"}}}));
    settle();
    // The picture is decoded on the workers, and the message comes once it is in: none on the game thread.
    cache->waitForAsyncLoads();
    // One more step after the wait lets the game thread take in the finished load and hand the
    // message over.
    advance();
    EXPECT_EQ(cache->decodesInPlace(), decoded) << "the last: " << cache->lastDecodedInPlace();
    ASSERT_EQ(manager()->getMessages().size(), 1u);
    // The file is named by the SHA-256 of its link, so the name needs no characters from the link
    // and the same link leads to the same file.
    const std::string file =
        writablePath() + "inboxPromos/" + Tools::sha256(server.baseUrl() + "pictures/p.png") + ".png";
    EXPECT_EQ(manager()->getMessages()[0]->couponSprite, file);

    // The list holds one message, so 1 lies just past its end and -1 before its start. Both calls
    // must leave the manager alone, with no second hand-over.
    const size_t handOvers = postCount(kHandedOver);
    EXPECT_FALSE(service()->processMessageImageFile(file, 1)) << "no such position";
    service()->processMessageDefaultImageFile(-1);
    EXPECT_EQ(postCount(kHandedOver), handOvers);
}

TEST_F(InboxTest, DefaultPicturesFollowTheKind) {
    // The paths carry no extension; the record's couponSprite has ".png" added. OPEN_MACHINE has
    // no picture of its own kind and gets the general one.
    EXPECT_EQ(InboxService::getDefaultInboxImagePathByPromoType("SINGLE"),
              "Others/Inbox/inbox_message_default_single_pack_image");
    EXPECT_EQ(InboxService::getDefaultInboxImagePathByPromoType("GIFT"),
              "Others/Inbox/inbox_message_default_gift_image");
    EXPECT_EQ(InboxService::getDefaultInboxImagePathByPromoType("OPEN_MACHINE"),
              "Others/Inbox/inbox_message_default_image");
}

// ---- the service: replies -----------------------------------------------------------------------------

TEST_F(InboxTest, VerificationRepliesPostTheAnswerOrTheFailure) {
    struct Case {
        int status;
        const char* body;
        bool answered;
    };
    // With status 200, any JSON object counts as an answer, even one saying false: that is a valid
    // "no". An error status fails even with a readable body, and so does JSON that is not an
    // object.
    const Case cases[] = {
        {200, R"({"status":false})", true},
        {200, R"({"status":true,"x":[1,2]})", true},
        {500, R"({"status":true})", false},
        {200, "not json", false},
        {200, "[1,2]", false},
        {200, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        const size_t answers = postCount("INBOX_MESSAGE_VERIFICATION_RESPONSE");
        const size_t failures = postCount("INBOX_MESSAGE_VERIFICATION_PROCESS_FAILED");
        // The third argument is the request's tag. It carries the message id, which the body does
        // not repeat, and the posted answer takes its "promoid" from there.
        service()->responseVerifyInboxMessage(HttpResponse::create(c.status, c.body, "promo-7"));
        EXPECT_EQ(postCount("INBOX_MESSAGE_VERIFICATION_RESPONSE"), answers + (c.answered ? 1 : 0));
        EXPECT_EQ(postCount("INBOX_MESSAGE_VERIFICATION_PROCESS_FAILED"), failures + (c.answered ? 0 : 1))
            << "a press never waits for an answer that cannot come";
        if (c.answered) {
            // The answer is the last thing posted by the call above, so it is read from the back
            // of the list.
            auto* answer = dynamic_cast<qx::Dictionary*>(posted().back().object);
            ASSERT_NE(answer, nullptr);
            EXPECT_EQ(InboxMessageData::textOf(answer, "promoid"), "promo-7");
        }
    }
    EXPECT_TRUE(logged("Error getting promoid verification"));
}

TEST_F(InboxTest, OpenMachineRepliesReplaceTheListOnlyWhenReadable) {
    struct Case {
        int status;
        const char* body;
        bool replaced;
        std::vector<std::string> tags;  // the list afterwards
    };
    const std::vector<std::string> before{"casino"};
    // Bad entries are dropped one by one: a repeat, a bare number, a tag with path parts, a tag
    // that is no text, an empty object. A missing, non-array or cut-off "messages", or an error
    // status, rejects the whole reply and keeps the old list. An empty array is readable and so
    // clears it.
    const Case cases[] = {
        {200, R"({"messages":[{"machine":"casino"},{"machine":"casino"},5]})", true, {"casino"}},
        {200, R"({"messages":[]})", true, {}},
        {200, R"({"messages":[{"machine":"../x"},{"machine":7},{},{"machine":"casino"}]})", true, {"casino"}},
        {200, R"({"messages":{"machine":"casino"}})", false, before},
        {200, R"({"other":[]})", false, before},
        {200, "{\"messages\":[", false, before},
        {503, R"({"messages":[]})", false, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        // Puts the list back to "casino" for each case, since an earlier one may have emptied it.
        service()->responsePollCurrentOpenMachines(
            HttpResponse::create(200, R"({"messages":[{"machine":"casino"}]})", "INBOX_POLL_OPEN_MACHNIES"));
        // Counted after the reset above, because that reply posts the same notification.
        const size_t posts = postCount("INBOX_RECEIVED_LIST_OF_OPEN_MACHINES");
        service()->responsePollCurrentOpenMachines(HttpResponse::create(c.status, c.body, "INBOX_POLL_OPEN_MACHNIES"));
        EXPECT_EQ(service()->getOpenMachineTags(), c.tags);
        EXPECT_EQ(postCount("INBOX_RECEIVED_LIST_OF_OPEN_MACHINES"), posts + (c.replaced ? 1 : 0));
    }
}

TEST_F(InboxTest, RequestsCarryTheirFields) {
    service()->verifyInboxMessage("v-1");
    service()->reportInboxMessageAction("v-1", "CLAIMED");
    service()->pollCurrentOpenMachines();
    // The three calls only start their requests; the server's record is complete once these have
    // run through.
    settle();
    ASSERT_EQ(server.requestsTo("verifyinboxmessage.php").size(), 1u);
    EXPECT_EQ(server.requestsTo("verifyinboxmessage.php")[0].field("promoid"), "v-1");
    EXPECT_EQ(reportedActions("v-1"), (std::vector<std::string>{"CLAIMED"}));
    const auto polls = server.requestsTo("getactivetimedmessages.php");
    ASSERT_EQ(polls.size(), 1u);
    EXPECT_EQ(polls[0].field("promo_type"), "OPEN_MACHINE");
    EXPECT_EQ(polls[0].field("placement"), "inbox");
    EXPECT_EQ(polls[0].field("skip_claim_check"), "1");
}

// ---- the manager --------------------------------------------------------------------------------------

TEST_F(InboxTest, DeletedMessagesStayOutForTheRunExceptSinglePacks) {
    // Hands over a repeated id and a sneak peek whose banner does not exist, both of which the
    // manager has to filter out itself.
    handOver({{{"promoid", "del-gift"}, {"promo_type", "GIFT"}, {"duration", "100"}},
              {{"promoid", "del-single"}, {"promo_type", "SINGLE"}, {"duration", "100"}},
              {{"promoid", "del-gift"}, {"promo_type", "GIFT"}, {"duration", "100"}},
              {{"promoid", "peek"}, {"promo_type", "SNEAK_PEEK"}, {"themeTag", "no_such_banner"}}});
    EXPECT_EQ(idsOf(manager()->getMessages()), (std::vector<std::string>{"del-gift", "del-single"}))
        << "one record per id; a sneak peek without its machine's banner is not shown";
    EXPECT_TRUE(manager()->getMessages()[0]->isWithThemeDownloadProgressBar == false);

    // Loops over a copy, because each removal changes the manager's own list.
    for (InboxMessageData* record : std::vector<InboxMessageData*>(manager()->getMessages()))
        manager()->onMessageRemove(record);
    EXPECT_TRUE(manager()->getMessages().empty());

    handOver({{{"promoid", "del-gift"}, {"promo_type", "GIFT"}, {"duration", "100"}},
              {{"promoid", "del-single"}, {"promo_type", "SINGLE"}, {"duration", "100"}}});
    // The deleted gift is refused when it is handed over again, while the single pack is let back
    // in.
    EXPECT_EQ(idsOf(manager()->getMessages()), (std::vector<std::string>{"del-single"}));
    settle();
    // One report, although the id was handed over three times in all.
    EXPECT_EQ(reportedActions("del-gift"), (std::vector<std::string>{"DELETED"}));
    EXPECT_EQ(events("INBOX_MESSAGE_DELETED").size(), 2u);
}

TEST_F(InboxTest, AnExpiredMessageLeavesReportedOnceAndMayComeBack) {
    // A duration of 1 reaches 0 at the first tick and expires at the second, inside the 2.5 s
    // below; "exp-2" is far from its end.
    handOver({{{"promoid", "exp-1"}, {"promo_type", "GIFT"}, {"duration", "1"}},
              {{"promoid", "exp-2"}, {"promo_type", "GIFT"}, {"duration", "50"}}});
    InboxMessageData* expiring = manager()->getMessageData("exp-1");
    ASSERT_NE(expiring, nullptr);
    // The manager drops the record on expiry. This reference keeps it alive, so that the pointer
    // can be passed in a second time.
    qx::RefPtr<InboxMessageData> kept(expiring);
    advanceSeconds(2.5);
    manager()->onMessageExpired(expiring);  // a second announcement of the same record does nothing
    EXPECT_EQ(idsOf(manager()->getMessages()), (std::vector<std::string>{"exp-2"}));
    settle();
    EXPECT_EQ(reportedActions("exp-1"), (std::vector<std::string>{"EXPIRED"}));
    EXPECT_EQ(events("INBOX_MESSAGE_EXPIRED").size(), 1u);

    handOver({{{"promoid", "exp-1"}, {"promo_type", "GIFT"}, {"duration", "10"}}});
    // "exp-2" is gone too: a hand-over replaces the manager's list and does not add to it.
    EXPECT_EQ(idsOf(manager()->getMessages()), (std::vector<std::string>{"exp-1"})) << "expiry bars nothing";
}

TEST_F(InboxTest, OpeningTheInboxReportsGiftsAndIds) {
    g_nPageState = 3;
    handOver({{{"promoid", "o-1"}, {"promo_type", "GIFT"}}, {{"promoid", "o-2"}, {"promo_type", "SINGLE"}}});
    manager()->reportInboxOpened();
    settle();
    const auto opened = events("INBOX_OPENED");
    ASSERT_EQ(opened.size(), 1u);
    // The event's parameters are JSON text, searched here for its parts. Only GIFT messages count
    // as gifts, so one of two, while the ids of both kinds are joined by commas in list order.
    EXPECT_NE(opened[0].field("parameters").find(R"("gift_count":1)"), std::string::npos)
        << opened[0].field("parameters");
    EXPECT_NE(opened[0].field("parameters").find("o-1,o-2"), std::string::npos);
}

TEST_F(InboxTest, ThePollsAskOnlyWhileTheLobbyIsTheCurrentPage) {
    struct Case {
        int page;
        size_t polls;
    };
    // Page 1 is the lobby. On the other two the timer still runs out, but neither poll is sent.
    const Case cases[] = {{1, 1}, {3, 0}, {2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        g_nPageState = c.page;
        manager()->startInboxPollingTimer();
        // Read after the timer has started, so that anything logged by the start itself does not
        // count.
        const size_t placements = logCount("InboxManager::pollInboxMessages");
        const size_t machines = logCount("InboxManager::pollOpenMachines");
        advanceSeconds(299.0);
        EXPECT_EQ(logCount("InboxManager::pollInboxMessages"), placements) << "the first poll comes after 300 s";
        // Brings the time to 300.5 s, just past the first poll; both polls hang on the same timer.
        advanceSeconds(1.5);
        EXPECT_EQ(logCount("InboxManager::pollInboxMessages"), placements + c.polls);
        EXPECT_EQ(logCount("InboxManager::pollOpenMachines"), machines + c.polls);
    }
    // Timer and page state outlive the case, so the timer is stopped and the page moved off the
    // lobby, or later cases could see polls they did not ask for.
    manager()->stopInboxPollingTimer();
    g_nPageState = 3;
}

TEST_F(InboxTest, TheOpenMachinesOfTheInboxBecomeThePromotionsUnlockedMachines) {
    g_nPageState = 3;
    service()->responsePollCurrentOpenMachines(
        HttpResponse::create(200, R"({"messages":[{"machine":"casino"}]})", "INBOX_POLL_OPEN_MACHNIES"));
    // The service only keeps the list; this call makes the manager read it and pass it on, so the
    // reply has to be processed first.
    manager()->onOpenMachineListReceived();
    EXPECT_TRUE(AppSettings::getIsPromoUnlockedMachine("casino"));
    service()->responsePollCurrentOpenMachines(
        HttpResponse::create(200, R"({"messages":[]})", "INBOX_POLL_OPEN_MACHNIES"));
    // The new list replaces the old unlocks: "casino" is missing from it and is locked again.
    manager()->onOpenMachineListReceived();
    EXPECT_FALSE(AppSettings::getIsPromoUnlockedMachine("casino"));
}

}  // namespace
