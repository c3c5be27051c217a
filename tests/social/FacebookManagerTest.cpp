// The social-network manager's login state (the reported "LOGIN" to "LOGOUT", the Java half's answer before
// any report), the login's connect report and its failure without the Java half, the pending gifts, the
// token and the held user's big picture; the statuses' notifications, the short name, the gifts reply
// merged into the stored list, and the details, gifts and sent-gift requests through the local server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/FacebookGift.h"
#include "data/HttpResponse.h"
#include "data/String.h"
#include "net/TaskManager.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "social/FacebookManager.h"
#include "support/GameTest.h"
#include "support/LocalGameServer.h"
#include "support/WorkerWait.h"

namespace {

void forgetReportedStatus() {
    qx::String* none = qx::String::create("");
    FacebookManager::getInstance()->onConnectStatus(none);
}

// The manager lives for the process: no test inherits another's reported status.
const bool kStatusReset = (qxtest::EngineTest::addStateReset(&forgetReportedStatus), true);

class FacebookManagerTest : public qxtest::GameTest {
protected:
    static FacebookManager* manager() { return FacebookManager::getInstance(); }
    static void javaSays(bool connected) {
        // Registering again replaces the earlier answer, which lets a test change the Java half's
        // mind between two steps.
        qx::JniHelper::registerStandIn(
            FacebookManager::kJavaClass, "isUserConnected", "()Z",
            [connected](const std::vector<qx::JniValue>&) { return qx::JniValue(connected); });
    }
    static void report(const std::string& status) { manager()->onConnectStatus(qx::String::create(status)); }
};

TEST_F(FacebookManagerTest, LoggedInFromAReportedLoginToAReportedLogout) {
    struct Step {
        const char* status;  // nullptr: nothing reported in this step
        int java;            // the Java half's answer: 1, 0, or -1 no such method
        bool connected;
        bool postsDidLogin;
    };
    // One login state walks through all the steps without a reset, so their order matters. After
    // "LOGIN" an answer of 0 is ignored; after "OPENING" the same 0 counts and the player is not
    // connected; after "LOGOUT" even an answer of 1 changes nothing, in that step or the one after
    // it.
    const Step steps[] = {
        {nullptr, -1, false, false},   // no Java half, no report
        {nullptr, 1, true, false},     // before any report the Java half answers
        {"LOGIN", 0, true, true},      // the report wins over the Java half
        {"OPENING", 0, false, false},  // another status leaves it to the Java half
        {"LOGIN", -1, true, true},    {"LOGOUT", 1, false, false},
        {nullptr, 1, false, false},  // still logged out until the next login
        {"LOGIN", 1, true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.status ? s.status : "(none)") + " java " + std::to_string(s.java));
        if (s.java < 0) {
            // Removing the method is not the same as answering false: the call itself cannot be
            // made, and without a report that has to read as not connected.
            qx::JniHelper::unregisterStandIn(FacebookManager::kJavaClass, "isUserConnected", "()Z");
        } else {
            javaSays(s.java == 1);
        }
        // Taken anew in each step because the total grows with every "LOGIN". The comparison comes
        // after the connected state was read, so it also shows that asking for the state posts
        // nothing.
        const size_t logins = postCount("FACEBOOK_DID_LOGIN");
        if (s.status) report(s.status);
        EXPECT_EQ(manager()->isConnectedToFacebook(), s.connected);
        EXPECT_EQ(postCount("FACEBOOK_DID_LOGIN"), logins + (s.postsDidLogin ? 1u : 0u));
    }
}

TEST_F(FacebookManagerTest, ALoginReportsItsSourceAndFailsAtOnceWithoutTheJavaHalf) {
    manager()->loginFB("christmas_tour");
    EXPECT_EQ(manager()->getLoginSource(), "christmas_tour");
    // The source travels as a small JSON object behind "parameters=", and the whole line is
    // compared, quotes and spacing included.
    EXPECT_TRUE(logged("[eventTag: FACEBOOK_CONNECT]  [parameters: parameters={\"source\":\"christmas_tour\"}]"));
    EXPECT_EQ(postCount("FACEBOOK_DID_NOT_LOGIN_NOTIF"), 1u);

    int started = 0;
    qx::JniHelper::registerStandIn(FacebookManager::kJavaClass, "loginFB", "()V",
                                   [&started](const std::vector<qx::JniValue>&) {
                                       ++started;
                                       return qx::JniValue();
                                   });
    manager()->loginFB("Christmas_2014_connect");
    EXPECT_EQ(started, 1);
    EXPECT_EQ(postCount("FACEBOOK_DID_NOT_LOGIN_NOTIF"), 1u) << "the Java half answers later";
    // Starting a login does not connect the player; only the report that follows does.
    EXPECT_FALSE(manager()->isConnectedToFacebook());
    report("LOGIN");
    EXPECT_TRUE(manager()->isConnectedToFacebook());
    EXPECT_EQ(postCount("FACEBOOK_DID_LOGIN"), 1u);
}

TEST_F(FacebookManagerTest, ThePendingGiftsAreAnArrayEvenWhenNoneCanBeRead) {
    struct Case {
        const char* name;
        const char* stored;  // nullptr: nothing stored
        std::vector<std::string> requests;
    };
    // The first case needs an empty store, so it has to run before any case that writes a list.
    const Case cases[] = {
        {"nothing stored", nullptr, {}},
        {"not JSON", "{facebook", {}},
        {"no list", R"({"facebook_gifts":5})", {}},
        {"two gifts",
         R"({"facebook_gifts":[{"facebook_receiver_id":"r","facebook_request_id":"q1","facebook_sender_id":"s",)"
         R"("facebook_gift_id":"g","first_name":"A","last_name":"B","facebook_picture_url":"","collection_item":"",)"
         R"("coins":5},{"facebook_receiver_id":"r","facebook_request_id":"q2","facebook_sender_id":"s",)"
         R"("facebook_gift_id":"g","first_name":"A","last_name":"B","facebook_picture_url":"","collection_item":"",)"
         R"("coins":6}]})",
         {"q1", "q2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This call replaces the whole stored text rather than adding to it, so each case reads
        // its own list and nothing of the one before.
        if (c.stored) AppSettings::addToFacebookGifts(c.stored);
        qx::Array* gifts = manager()->getFacebookGiftsArray();
        // Callers walk the array without asking first, so an unreadable list has to come back as
        // an empty array and not as null.
        ASSERT_NE(gifts, nullptr);
        std::vector<std::string> requests;
        for (qx::Ref* gift : *gifts) requests.push_back(static_cast<FacebookGift*>(gift)->getRequestId());
        EXPECT_EQ(requests, c.requests);
    }
}

TEST_F(FacebookManagerTest, TheTokenComesFromTheJavaHalfAndTheUserRecordHoldsTheBigPicture) {
    EXPECT_EQ(manager()->getAccessToken(), "") << "no Java method";
    qx::JniHelper::registerStandIn(FacebookManager::kJavaClass, "getAccessToken", "()Ljava/lang/String;",
                                   [](const std::vector<qx::JniValue>&) { return qx::JniValue("tok"); });
    EXPECT_EQ(manager()->getAccessToken(), "tok");

    // A record may be left from earlier, so the test first makes sure there is none. Without one
    // the picture is an empty text.
    manager()->deleteUser();
    EXPECT_FALSE(manager()->userExist());
    EXPECT_EQ(manager()->getPicBig(), "");
    manager()->saveUserData(R"({"uid":"5","pic_big":"https://pictures.example/5_n.jpg"})");
    EXPECT_TRUE(manager()->userExist());
    EXPECT_EQ(manager()->getPicBig(), "https://pictures.example/5_n.jpg");
    // The manager outlives the test, so the record is dropped again.
    manager()->deleteUser();
}

// One gift of the gifts reply, every member of its type.
std::string replyGift(const std::string& request, const std::string& coins = "5", const std::string& first = "Ann") {
    // The coins go in without quotes, so the caller chooses their JSON type: "5" gives the number
    // 5, "\"7\"" gives the text "7". The first name goes between quotes as it is and must already
    // be escaped for JSON.
    return R"({"facebook_receiver_id":"r","facebook_request_id":")" + request +
           R"(","facebook_sender_id":"s","facebook_gift_id":"g","first_name":")" + first +
           R"(","last_name":"B","facebook_picture_url":"","collection_item":"star","coins":)" + coins + "}";
}

// Reads the list back from the settings instead of asking the manager, so it shows what was really
// saved. The stored order is kept, and the tests compare it too.
std::vector<std::string> storedRequests() {
    std::vector<std::string> requests;
    for (qx::Ref* gift : *AppSettings::getFacebookGifts())
        requests.push_back(static_cast<FacebookGift*>(gift)->getRequestId());
    return requests;
}

TEST_F(FacebookManagerTest, EachStatusPostsItsNotificationsInOrderAndOthersDoNothing) {
    struct Case {
        const char* status;
        std::vector<std::string> posts;
        bool clearsId;
    };
    // The status is matched letter by letter: "CANCELED" with one L ends the login, while
    // "canceled" and "CANCELLED" do nothing. It is also the one status with two posts, the general
    // failure first and the cancelling after it.
    const Case cases[] = {
        {"LOGIN", {"FACEBOOK_DID_LOGIN"}, false},
        {"LOGOUT", {"FACEBOOK_DID_LOGOUT"}, true},
        {"CANCELED", {"FACEBOOK_DID_NOT_LOGIN_NOTIF", "FACEBOOK_DID_LOGIN_CANCELLED_NOTIF"}, false},
        {"canceled", {}, false},
        {"CANCELLED", {}, false},
        {"login", {}, false},
        {"", {}, false},
    };
    const std::vector<std::string> watched = {"FACEBOOK_DID_LOGIN", "FACEBOOK_DID_LOGOUT",
                                              "FACEBOOK_DID_NOT_LOGIN_NOTIF", "FACEBOOK_DID_LOGIN_CANCELLED_NOTIF"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Set again for each case because a logout turns the id into "0", the value for no user.
        AppSettings::setFBId("31337");
        // Posts pile up over the cases, so only those from this index on belong to the current
        // report.
        const size_t before = posted().size();
        report(c.status);
        std::vector<std::string> posts;
        for (size_t i = before; i < posted().size(); ++i) {
            for (const std::string& name : watched) {
                // Whole names are compared. "FACEBOOK_DID_LOGIN" is also the start of the
                // cancelled notification's name, and a search for part of a name would count that
                // one twice.
                if (posted()[i].name == name) posts.push_back(name);
            }
        }
        EXPECT_EQ(posts, c.posts);
        EXPECT_EQ(AppSettings::getFBId(), c.clearsId ? "0" : "31337");
    }
}

TEST_F(FacebookManagerTest, ARelayedEventSendsItsFirstWordsAsNameAndValue) {
    struct Case {
        const char* text;
        const char* sent;  // the analytics line; nullptr: nothing sent
    };
    // The first word is the event's name and the word after the colon its value; "12 more words"
    // sends just 12. A lone word goes out with an empty value. The names differ from case to case,
    // so a line logged for an earlier case cannot satisfy a later one.
    const Case cases[] = {
        {"spin_big : 12", "[eventTag: spin_big]  [parameters: 12]"},
        {"spin_bigger : 12 more words", "[eventTag: spin_bigger]  [parameters: 12]"},
        {"lonely_event", "[eventTag: lonely_event]  [parameters: ]"},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const size_t sent = logCount("[eventTag: ");
        manager()->onReportQXEvent(qx::String::create(c.text));
        if (c.sent) {
            EXPECT_TRUE(logged(std::string("AnalyticX::sendToAnalytic - ") + c.sent));
        } else {
            // An empty text has no name to look for, so the number of analytics lines is compared
            // instead.
            EXPECT_EQ(logCount("[eventTag: "), sent);
        }
    }
}

TEST_F(FacebookManagerTest, ALogoutDropsTheRecordOnlyWhenItIsReported) {
    qx::JniHelper::registerStandIn(FacebookManager::kJavaClass, "logoutFB", "()V",
                                   [](const std::vector<qx::JniValue>&) { return qx::JniValue(); });
    manager()->saveUserData(R"({"uid":"5"})");
    report("LOGIN");
    manager()->logoutFB();
    EXPECT_TRUE(manager()->userExist()) << "the Java half has not reported the logout yet";
    EXPECT_EQ(postCount("FACEBOOK_DID_LOGOUT"), 0u);
    report("LOGOUT");
    EXPECT_FALSE(manager()->userExist());
    EXPECT_EQ(AppSettings::getFBId(), "0");
    // The fallback is true, so a key that was never written would fail here: the logout has to
    // store false.
    EXPECT_FALSE(qx::KeyValueStore::getInstance()->getBoolForKey("didUserConnectToFacebook", true));

    // Without a Java half nobody would report it: the logout is taken at once.
    qx::JniHelper::unregisterStandIn(FacebookManager::kJavaClass, "logoutFB", "()V");
    // The reported logout above dropped the record, so a new one is needed to see this logout drop
    // it as well.
    manager()->saveUserData(R"({"uid":"5"})");
    manager()->logoutFB();
    EXPECT_FALSE(manager()->userExist());
    // One post from the reported logout and one from the logout taken at once.
    EXPECT_EQ(postCount("FACEBOOK_DID_LOGOUT"), 2u);
}

TEST_F(FacebookManagerTest, TheShortNameIsTheFirstNameABlankAndTheSurnamesFirstLetter) {
    struct Case {
        const char* details;  // nullptr: no record
        const char* shortName;
        const char* id;
    };
    // The blank stays even when a name is empty: "Ann" with no surname gives "Ann " and "Lee"
    // alone gives " L". No record at all has the id "0", whereas a record without a uid has an
    // empty one.
    const Case cases[] = {
        {nullptr, " ", "0"},
        {R"({"uid":"8","first_name":"Ann","last_name":"Lee"})", "Ann L", "8"},
        {R"({"uid":"9","first_name":"Ann","last_name":""})", "Ann ", "9"},
        {R"({"first_name":"","last_name":"Lee"})", " L", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.details ? c.details : "(no record)");
        // Drops the record of the case before, so that a case without details really runs without
        // one.
        manager()->deleteUser();
        if (c.details) manager()->saveUserData(c.details);
        EXPECT_EQ(manager()->getNameWithFirstLetterOfSurname(), c.shortName);
        EXPECT_EQ(manager()->getFBId(), c.id);
        if (!c.details) {
            EXPECT_EQ(manager()->getFirstName(), "");
            EXPECT_EQ(manager()->getLastName(), "");
            EXPECT_EQ(manager()->getPicBig(), "");
        }
    }
}

TEST_F(FacebookManagerTest, TheDetailsSaveTheIdAndFriendsAndAnnounceThemselves) {
    struct Case {
        const char* details;
        const char* id;
        int friends;
    };
    // The friends count must be a JSON number: 12 is stored as 12, while the text "12" and a
    // missing member both store 0. The id is saved and the details are announced in all three
    // cases.
    const Case cases[] = {
        {R"({"uid":"70","friends_installed":12})", "70", 12},
        {R"({"uid":"71"})", "71", 0},
        {R"({"uid":"72","friends_installed":"12"})", "72", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.details);
        // A starting value that no case expects. Where the result is 0, the 0 has to be written;
        // leaving the old count alone would show as 99.
        AppSettings::setFBFriendsCount(99);
        const size_t announced = postCount("FACEBOOK_GOT_FACEBOOK_DETAILS");
        manager()->saveUserData(c.details);
        EXPECT_EQ(AppSettings::getFBId(), c.id);
        EXPECT_EQ(AppSettings::getFBFriendsCount(), c.friends);
        EXPECT_EQ(postCount("FACEBOOK_GOT_FACEBOOK_DETAILS"), announced + 1);
    }
}

TEST_F(FacebookManagerTest, TheGiftsReplyJoinsTheStoredListOnceEach) {
    // Every case starts from this one gift, so a result of just "old" means that the reply added
    // nothing.
    const std::string stored = "{\"facebook_gifts\":[" + replyGift("old") + "]}";
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::vector<std::string> requests;  // the stored list afterwards
        // True only when the whole reply could be read. Gifts taken before a malformed one stay in
        // the list although nothing is announced: with a good q1 and a q2 whose coins are a text,
        // q1 is stored and the event stays out.
        bool announced;
    };
    // A reply without gifts (no member, null or an empty array) is a good reply and is announced;
    // one of another shape or with status 500 is not. A negative amount drops only its own gift:
    // q1 with -5 goes, q2 with 0 is kept. A malformed gift stops the reading instead, so the q3
    // after it is never reached. 3000000000 counts as malformed because a signed 32-bit number
    // ends at 2147483647.
    const Case cases[] = {
        {"two gifts after the stored one",
         200,
         R"({"fbgifts":[)" + replyGift("q1") + "," + replyGift("q2") + "]}",
         {"old", "q1", "q2"},
         true},
        {"no fbgifts", 200, "{}", {"old"}, true},
        {"null fbgifts", 200, R"({"fbgifts":null})", {"old"}, true},
        {"empty fbgifts", 200, R"({"fbgifts":[]})", {"old"}, true},
        {"fbgifts not an array", 200, R"({"fbgifts":{"a":1}})", {"old"}, false},
        {"not an object", 200, R"([1,2])", {"old"}, false},
        {"not JSON", 200, "<html>", {"old"}, false},
        {"server error", 500, R"({"fbgifts":[)" + replyGift("q1") + "]}", {"old"}, false},
        {"a repeated gift is not paid twice",
         200,
         R"({"fbgifts":[)" + replyGift("old") + "," + replyGift("q1") + "," + replyGift("q1") + "]}",
         {"old", "q1"},
         true},
        {"negative coins are dropped",
         200,
         R"({"fbgifts":[)" + replyGift("q1", "-5") + "," + replyGift("q2", "0") + "]}",
         {"old", "q2"},
         true},
        {"coins as a text end the taking",
         200,
         R"({"fbgifts":[)" + replyGift("q1") + "," + replyGift("q2", "\"7\"") + "," + replyGift("q3") + "]}",
         {"old", "q1"},
         false},
        {"coins beyond 32 bits end the taking",
         200,
         R"({"fbgifts":[)" + replyGift("q1", "3000000000") + "]}",
         {"old"},
         false},
        {"a short gift ends the taking",
         200,
         R"({"fbgifts":[{"facebook_request_id":"q1","coins":5}]})",
         {"old"},
         false},
        {"an element not an object", 200, R"({"fbgifts":["q1"]})", {"old"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the list back to the single old gift, since the case before may have added to it.
        AppSettings::addToFacebookGifts(stored);
        const size_t announced = postCount("FACEBOOK_GIFTS_AVAILABLE_EVENT");
        // The reply is handed straight to the handler, so no request is made and the result can be
        // checked on the next line.
        manager()->responseFacebookGifts(HttpResponse::create(c.status, c.body, FacebookManager::kGiftsTag));
        EXPECT_EQ(storedRequests(), c.requests);
        EXPECT_EQ(postCount("FACEBOOK_GIFTS_AVAILABLE_EVENT"), announced + (c.announced ? 1u : 0u));
    }

    // Into an empty or unreadable stored list the gifts come alone, and the list is readable again.
    for (const char* before : {"", "{broken"}) {
        SCOPED_TRACE(before);
        AppSettings::addToFacebookGifts(before);
        manager()->responseFacebookGifts(HttpResponse::create(
            200, R"({"fbgifts":[)" + replyGift("q1", "5", R"(A\\\"b)") + "]}", FacebookManager::kGiftsTag));
        EXPECT_EQ(storedRequests(), std::vector<std::string>{"q1"});
        // In the reply the name is written A\\\"b, which JSON reads as A, a backslash, a quote and
        // b. Getting the same four characters back shows that they are escaped again when the
        // merged list is stored; a bare quote would end the name early and make the list
        // unreadable.
        EXPECT_EQ(static_cast<FacebookGift*>(AppSettings::getFacebookGifts()->objectAtIndex(0))->getFirstName(),
                  R"(A\"b)");
    }
}

// Adds a local server to the same helpers, for the tests in which the manager sends real requests.
class FacebookManagerServerTest : public FacebookManagerTest {
protected:
    void SetUp() override {
        FacebookManagerTest::SetUp();
        // A fatal failure here skips the test's body, so no test runs against a server that did
        // not start.
        ASSERT_TRUE(server.start());
        // The manager's requests go to the address in this global, so it has to be set before a
        // test sets off the first one.
        g_baseApiUrl = server.baseUrl();
    }
    void TearDown() override {
        server.stop();
        // The task manager is shared, and purging it keeps a request left open by this test from
        // running on into the next. The base fixture was set up first and so is taken down last.
        TaskManager::purgeTaskManager();
        FacebookManagerTest::TearDown();
    }
    bool untilAnswered(const char* endpoint, size_t replies) {
        // Replies are counted from the server's start, so a test that waits more than once passes
        // a running total. The condition looks only at the server's side; what the manager does
        // with a reply needs a wait of its own, as for the gifts event below.
        return qxtest::advanceUntilHandedOver([&] { return server.replyCount(endpoint) >= replies; },
                                              [this] { advance(); });
    }
    // A new server for each test, so its counts start at zero.
    qxtest::LocalGameServer server;
};

TEST_F(FacebookManagerServerTest, ALoginFetchesTheDetailsAndThenTheGifts) {
    // Both replies must be in place before the login is reported, because that report sets off the
    // whole chain: the details are asked for first, and their arrival leads to the gifts request.
    server.on(FacebookManager::kDetailsEndpoint,
              qxtest::LocalGameServer::Reply::json(
                  R"({"uid":"4242","first_name":"Ann","last_name":"Lee","pic_big":"https://p.example/x_n.jpg",)"
                  R"("friends_installed":3})"));
    server.on(FacebookManager::kGiftsEndpoint,
              qxtest::LocalGameServer::Reply::json(R"({"fbgifts":[)" + replyGift("q1") + "]}"));
    qx::JniHelper::registerStandIn(FacebookManager::kJavaClass, "getAccessToken", "()Ljava/lang/String;",
                                   [](const std::vector<qx::JniValue>&) { return qx::JniValue("secret-token-77"); });

    report("LOGIN");
    ASSERT_TRUE(untilAnswered(FacebookManager::kDetailsEndpoint, 1));
    // The gifts event is the last link of the chain. Once it is posted, the details are saved and
    // the gifts merged, so the checks below do not race the replies.
    ASSERT_TRUE(qxtest::advanceUntilHandedOver([&] { return postCount("FACEBOOK_GIFTS_AVAILABLE_EVENT") == 1u; },
                                               [this] { advance(); }));
    EXPECT_TRUE(qx::KeyValueStore::getInstance()->getBoolForKey("didUserConnectToFacebook", false));
    const auto details = server.requestsTo(FacebookManager::kDetailsEndpoint);
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0].field("fbtoken"), "secret-token-77");
    EXPECT_EQ(details[0].fieldCount("deviceid"), 1u);
    EXPECT_EQ(details[0].fieldCount("appVersion"), 1u);
    EXPECT_EQ(manager()->getFBId(), "4242");
    EXPECT_EQ(AppSettings::getFBFriendsCount(), 3);
    EXPECT_EQ(postCount("FACEBOOK_GOT_FACEBOOK_DETAILS"), 1u);

    const auto gifts = server.requestsTo(FacebookManager::kGiftsEndpoint);
    ASSERT_EQ(gifts.size(), 1u);
    // rfind with position 0 tests only the start of the text. The body begins directly with
    // "parameters", without an opening brace before it.
    EXPECT_EQ(gifts[0].body.rfind("\"parameters\":{", 0), 0u) << gifts[0].body;
    // The id 4242 is known only from the details reply, so finding it here shows that the gifts
    // request was built after that reply was saved.
    EXPECT_NE(gifts[0].body.find("\"facebook_id\":\"4242\""), std::string::npos);
    EXPECT_NE(gifts[0].body.find(std::string("\"facebook_gift_id\":\"") + FacebookManager::kApplicationId + "\""),
              std::string::npos);
    EXPECT_EQ(storedRequests(), std::vector<std::string>{"q1"});

    // Neither the token nor the user's id may appear in any log line. Both values are unusual
    // enough that a hit can hardly come from something else.
    for (const std::string& line : logLines()) {
        EXPECT_EQ(line.find("secret-token-77"), std::string::npos) << line;
        EXPECT_EQ(line.find("4242"), std::string::npos) << line;
    }
}

TEST_F(FacebookManagerServerTest, WithoutATokenOrARecordNothingIsAsked) {
    manager()->getFacebookDetails();
    EXPECT_TRUE(qx::KeyValueStore::getInstance()->getBoolForKey("didUserConnectToFacebook", false));
    manager()->getFacebookGifts();
    // A sent-gift report goes out and comes back; anything asked before it would have been answered first.
    manager()->reportFacebookSendGift(R"({"to":"f","request":"r","collection_item":"c"})");
    ASSERT_TRUE(untilAnswered(FacebookManager::kSendGiftEndpoint, 1));
    EXPECT_EQ(server.requestCount(FacebookManager::kDetailsEndpoint), 0u);
    EXPECT_EQ(server.requestCount(FacebookManager::kGiftsEndpoint), 0u);
}

TEST_F(FacebookManagerServerTest, ASentGiftIsReportedWithTheSendersDetails) {
    struct Case {
        const char* name;
        const char* details;  // nullptr: no record
        const char* text;
        std::vector<std::string> members;  // in the body; empty: nothing sent
    };
    // Without a record the sender's members are still sent, as empty texts rather than left out.
    // An empty collection item is accepted too, as r2 shows.
    const Case cases[] = {
        {"with a record",
         R"({"uid":"11","first_name":"Ann","last_name":"Lee","pic_big":"https://p.example/a"})",
         R"({"to":"f9","request":"r1","collection_item":"bell"})",
         {R"("facebook_receiver_id":"f9")", R"("facebook_request_id":"r1")", R"("collection_item":"bell")",
          R"("first_name":"Ann")", R"("last_name":"Lee")", R"("facebook_picture_url":"https://p.example/a")"}},
        {"without a record",
         nullptr,
         R"({"to":"f9","request":"r2","collection_item":""})",
         {R"("facebook_request_id":"r2")", R"("first_name":"")", R"("last_name":"")", R"("facebook_picture_url":"")"}},
        {"missing request", nullptr, R"({"to":"f9","collection_item":"bell"})", {}},
        {"a number for to", nullptr, R"({"to":9,"request":"r3","collection_item":"bell"})", {}},
        {"not an object", nullptr, R"(["f9"])", {}},
        {"not JSON", nullptr, "to=f9", {}},
    };
    // A running total, because the server's count goes on over the cases. It tells the wait which
    // report to expect, and the last report received is then the one of the current case.
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the record of the first case would carry over, and the second would send
        // Ann Lee's name where empty texts are expected.
        manager()->deleteUser();
        if (c.details) manager()->saveUserData(c.details);
        manager()->reportFacebookSendGift(c.text);
        if (c.members.empty()) continue;
        ++sent;
        ASSERT_TRUE(untilAnswered(FacebookManager::kSendGiftEndpoint, sent));
        const auto reports = server.requestsTo(FacebookManager::kSendGiftEndpoint);
        ASSERT_EQ(reports.size(), sent) << "a malformed text sends nothing";
        for (const std::string& member : c.members) {
            // Each member is looked for on its own, so the order of the members in the body does
            // not matter.
            EXPECT_NE(reports.back().body.find(member), std::string::npos) << member << " in " << reports.back().body;
        }
    }
}

}  // namespace
