// The social-network records: the user record read from the details reply (where the reading stops, what
// the log shows of it, the full name), the gift record's reading and its gift object text (escaping, the
// coins' forms, the round trip, the stored list it sits in), and the empty friend record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/FacebookGift.h"
#include "social/FacebookFriendData.h"
#include "social/FacebookUser.h"
#include "support/GameTest.h"

namespace {

class FacebookRecordsTest : public qxtest::GameTest {
protected:
    // True when a log line holds the text anywhere.
    bool anyLineHolds(const std::string& text) const {
        for (const std::string& line : logLines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(FacebookRecordsTest, TheUserRecordStopsAtTheFirstMemberOfAnotherType) {
    struct Case {
        const char* name;
        const char* reply;
        std::vector<std::string> fields;  // uid, name, first_name, last_name, email, sex, current_location, friends
        bool stops;
    };
    const Case cases[] = {
        {"all members",
         R"({"uid":"77","name":"Ann Lee","first_name":"Ann","last_name":"Lee","email":"ann@mail.example",)"
         R"("sex":"female","current_location":"Lyon","friends_installed":12,"extra":[1]})",
         {"77", "Ann Lee", "Ann", "Lee", "ann@mail.example", "female", "Lyon", "12"},
         false},
        {"no e-mail, null name",
         R"({"uid":"77","name":null,"sex":"male","friends_installed":-3})",
         {"77", "", "", "", "", "male", "", "-3"},
         false},
        {"first name a number",
         R"({"uid":"77","name":"Ann L.","first_name":5,"last_name":"Lee"})",
         {"77", "Ann L.", "", "", "", "", "", ""},
         true},
        {"friends as a text",
         R"({"uid":"77","current_location":"Lyon","friends_installed":"12"})",
         {"77", "", "", "", "", "", "Lyon", ""},
         true},
        {"friends a fraction", R"({"uid":"77","friends_installed":12.5})", {"77", "", "", "", "", "", "", ""}, true},
        {"friends beyond 32 bits",
         R"({"uid":"77","friends_installed":3000000000})",
         {"77", "", "", "", "", "", "", ""},
         true},
        {"first occurrence counts", R"({"uid":"1","uid":"2"})", {"1", "", "", "", "", "", "", ""}, false},
        {"not JSON", "{uid", {"", "", "", "", "", "", "", ""}, true},
        {"an array", R"([{"uid":"77"}])", {"", "", "", "", "", "", "", ""}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t stops = logCount("JSON Value Exception in: ");
        FacebookUser* user = new FacebookUser(c.reply);
        const std::vector<std::string> fields = {
            user->uid,   user->name, user->first_name,       user->last_name,
            user->email, user->sex,  user->current_location, user->friends_installed};
        user->release();
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(logCount("JSON Value Exception in: "), stops + (c.stops ? 1u : 0u));
    }
}

TEST_F(FacebookRecordsTest, TheUserRecordLogsItsMembersNotThePlayersData) {
    FacebookUser* user =
        new FacebookUser(R"({"uid":"5550123","name":"Zelda Quimby","first_name":"Zelda","last_name":"Quimby",)"
                         R"("email":"zq@mail.example","current_location":"Reykjavik","friends_installed":4})");
    EXPECT_EQ(user->email, "zq@mail.example");
    user->release();
    EXPECT_TRUE(logged("FacebookUser: email"));
    EXPECT_TRUE(logged("FacebookUser: friends_installed"));
    for (const char* value : {"5550123", "Zelda", "Quimby", "zq@mail.example", "Reykjavik"}) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(anyLineHolds(value));
    }
}

TEST_F(FacebookRecordsTest, TheFullNameJoinsBothNamesOrFallsBackToTheWholeName) {
    struct Case {
        const char* reply;
        const char* fullName;
    };
    const Case cases[] = {
        {R"({"first_name":"Ann","last_name":"Lee","name":"Annie"})", "Ann Lee"},
        {R"({"first_name":"Ann","last_name":"","name":"Ann L."})", "Ann L."},
        {R"({"first_name":"Ann"})", ""},
        {R"({"last_name":"Lee","name":"A. Lee"})", "A. Lee"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        FacebookUser* user = new FacebookUser(c.reply);
        EXPECT_EQ(user->getFullName(), c.fullName);
        user->release();
    }
}

TEST_F(FacebookRecordsTest, TheGiftTakesItsCoinsAsANumberOrALeadingIntegerOfAText) {
    struct Case {
        const char* name;
        const char* coins;  // the JSON of the "coins" member
        long long expected;
        bool stops;
    };
    const Case cases[] = {
        {"number", "250", 250, false},
        {"text", R"("250")", 250, false},
        {"text with blanks, sign and tail", R"("  -12abc")", -12, false},
        {"text without digits", R"("abc")", 0, false},
        {"text beyond 32 bits", R"("99999999999")", 2147483647, false},
        {"text below 32 bits", R"("-99999999999")", -2147483648LL, false},
        {"true is skipped", "true", 0, false},
        {"an array is skipped", "[1]", 0, false},
        {"null", "null", 0, false},
        {"fraction", "250.5", 0, true},
        {"number beyond 32 bits", "3000000000", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t stops = logCount("JSON Value Exception in: ");
        FacebookGift* gift = FacebookGift::createWithParameters(
            std::string(R"({"facebook_request_id":"q1","first_name":"Ann","coins":)") + c.coins + "}");
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift->getCoins(), c.expected);
        EXPECT_EQ(gift->getRequestId(), "q1") << "the fields before the coins keep what was read";
        EXPECT_EQ(gift->getFirstName(), "Ann");
        EXPECT_EQ(logCount("JSON Value Exception in: "), stops + (c.stops ? 1u : 0u));
    }
}

TEST_F(FacebookRecordsTest, TheGiftKeepsItsDefaultsForWhatIsMissingAndStopsAtAMistypedText) {
    struct Case {
        const char* text;
        const char* requestId;
        const char* lastName;
        const char* item;
        bool stops;
    };
    const Case cases[] = {
        {R"({"facebook_request_id":"q1","collection_item":null})", "q1", "", "", false},
        {R"({"facebook_request_id":"q1","collection_item":"star"})", "q1", "", "star", false},
        {R"({"collection_item":"star","facebook_request_id":"q1","last_name":"Lee"})", "q1", "Lee", "star", false},
        {R"({"facebook_request_id":"q1","first_name":7,"last_name":"Lee","collection_item":"star"})", "q1", "", "",
         true},
        {"not json", "", "", "", true},
        {R"(["q1"])", "", "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const size_t stops = logCount("JSON Value Exception in: ");
        FacebookGift* gift = FacebookGift::createWithParameters(c.text);
        ASSERT_NE(gift, nullptr) << "always a record";
        EXPECT_EQ(gift->getRequestId(), c.requestId);
        EXPECT_EQ(gift->getLastName(), c.lastName);
        EXPECT_EQ(gift->getCollectionItem(), c.item);
        EXPECT_EQ(gift->hasItem(), c.item[0] != '\0');
        EXPECT_EQ(gift->getCoins(), 0);
        EXPECT_EQ(logCount("JSON Value Exception in: "), stops + (c.stops ? 1u : 0u));
    }
}

TEST_F(FacebookRecordsTest, TheGiftTextIsCompactEscapedAndReadsBackUnchanged) {
    struct Case {
        const char* name;
        std::string firstName;
        std::string escaped;  // as the first name appears in the gift object text
        int coins;
    };
    const Case cases[] = {
        {"plain", "Ann", "Ann", 5},
        {"quote and reverse solidus", "A\"n\\n", "A\\\"n\\\\n", -40},
        {"control characters", std::string("A\x01\n\tB", 5), "A\\u0001\\n\\tB", 0},
        {"UTF-8 and slash copied", "Zo\xC3\xAB/\xE2\x9C\x93", "Zo\xC3\xAB/\xE2\x9C\x93", 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text =
            std::string(R"({"facebook_receiver_id":"r","facebook_request_id":"q","facebook_sender_id":"s",)") +
            R"("facebook_gift_id":"g","first_name":")" + c.escaped +
            R"(","last_name":"L","facebook_picture_url":"https://p.example/a.jpg",)" +
            R"("collection_item":"bell","coins":)" + std::to_string(c.coins) + "}";
        FacebookGift* gift = FacebookGift::createWithParameters(text);
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift->getFirstName(), c.firstName);
        EXPECT_EQ(gift->getCoins(), c.coins);
        EXPECT_EQ(gift->convertToJson(), text) << "the members in their fixed order, no blanks";

        FacebookGift* back = FacebookGift::createWithParameters(gift->convertToJson());
        EXPECT_EQ(back->convertToJson(), text);

        // The stored list that holds it stays readable.
        qx::Array* list = qx::Array::create();
        list->addObject(gift);
        const std::string stored = AppSettings::convertGiftArrayTojsonGiftArray(list);
        EXPECT_EQ(stored, "{\"facebook_gifts\":[" + text + "]}");
        AppSettings::addToFacebookGifts(stored);
        qx::Array* read = AppSettings::getFacebookGifts();
        ASSERT_EQ(read->count(), 1u);
        EXPECT_EQ(static_cast<FacebookGift*>(read->objectAtIndex(0))->getFirstName(), c.firstName);
    }
    EXPECT_EQ(AppSettings::convertGiftArrayTojsonGiftArray(qx::Array::create()), R"({"facebook_gifts":[]})");
}

TEST_F(FacebookRecordsTest, TheStoredGiftsAreCountedInTheLogNotListed) {
    AppSettings::addToFacebookGifts(
        R"({"facebook_gifts":[{"facebook_receiver_id":"4401","facebook_request_id":"q1","facebook_sender_id":"9902",)"
        R"("facebook_gift_id":"g","first_name":"Brunhilde","last_name":"Oakes","facebook_picture_url":"",)"
        R"("collection_item":"","coins":5}]})");
    EXPECT_EQ(AppSettings::getFacebookGifts()->count(), 1u);
    EXPECT_TRUE(logged("AppSettings GET = 1 gifts"));
    for (const char* value : {"Brunhilde", "Oakes", "4401", "9902"}) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(anyLineHolds(value));
    }
}

TEST_F(FacebookRecordsTest, ANewFriendRecordIsEmpty) {
    FacebookFriendData* friendData = FacebookFriendData::create();
    ASSERT_NE(friendData, nullptr);
    EXPECT_EQ(friendData->getId(), "");
    EXPECT_EQ(friendData->getFirstName(), "");
    EXPECT_EQ(friendData->getLastName(), "");
    EXPECT_FALSE(friendData->getInstalled());
    EXPECT_EQ(friendData->getPicture(), "");
    EXPECT_EQ(friendData->getStage(), 0);
}

}  // namespace
