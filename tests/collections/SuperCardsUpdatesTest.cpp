// The server's super-card album updates: each change member in its valid form and in other types, a negative
// or oversized weight left out, inactive and unknown albums left alone, replies that put the package file's
// catalogue back and replies that change nothing (missing fields, wrong types, empty and short forms, a
// status other than 200); the request itself through a local game server, sent once by a new catalogue.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collections/SuperCardsMetaDataService.h"
#include "collections/SuperCardsTools.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/String.h"
#include "data/Values.h"
#include "net/NetFixture.h"
#include "platform/FileUtils.h"
#include "support/GameTest.h"

namespace {

using Names = std::vector<std::string>;

// Two active albums and an inactive one.
constexpr const char* kCatalogue = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>
<key>albums</key><array>
<dict><key>name</key><string>sport</string><key>isActive</key><string>1</string><key>isVipAlbum</key>
<string>0</string><key>description</key><string>Sport prize</string><key>defaultWeightOdds</key>
<integer>10</integer><key>cards</key><array><dict><key>name</key><string>sport_1</string></dict></array></dict>
<dict><key>name</key><string>music</string><key>isActive</key><string>1</string><key>isVipAlbum</key>
<string>0</string><key>description</key><string>Music prize</string><key>defaultWeightOdds</key>
<integer>7</integer><key>cards</key><array><dict><key>name</key><string>music_1</string></dict></array></dict>
<dict><key>name</key><string>retro</string><key>isActive</key><string>0</string><key>description</key>
<string>Retro prize</string><key>defaultWeightOdds</key><integer>3</integer><key>cards</key><array>
<dict><key>name</key><string>retro_1</string></dict></array></dict>
</array></dict></plist>)";

// Builds a reply body in which the changes are a JSON string holding JSON, not a nested object.
// Quotes and backslashes are escaped so that the inner text survives the outer parse: {"a":1}
// becomes {"super_cards_album_updates":"{\"a\":1}"}. Nothing else is escaped, so the text passed
// in must hold no raw line breaks or other control characters.
std::string updates(const std::string& text) {
    std::string quoted;
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return R"({"super_cards_album_updates":")" + quoted + "\"}";
}

// Gives -1 when the album has no Integer in the weights dictionary, which keeps a missing album
// apart from a weight of 0. Both values occur in the cases below.
int weightOf(const std::string& album) {
    auto* weight = dynamic_cast<qx::Integer*>(SuperCardsTools::getDefaultWeightOddsDictionary()->objectForKey(album));
    return weight ? weight->getValue() : -1;
}

class SuperCardsUpdatesTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        writeFile("super_cards_info.plist", kCatalogue);
        qx::FileUtils::getInstance()->addSearchPath(writablePath());
    }
    static SuperCardsMetaDataService* service() { return SuperCardsMetaDataService::sharedService(); }
    // Hands the response straight to the service with no server involved, so the effect can be
    // checked on the next line.
    static void reply(const std::string& body, int status = 200) {
        service()->responseSuperCardsUpdates(HttpResponse::create(status, body, SuperCardsMetaDataService::kReplyTag));
    }
};

TEST_F(SuperCardsUpdatesTest, EachChangeTakesOnlyItsOwnType) {
    // One row gives the changes sent and the state expected after them. The music columns fall
    // back to an empty description and a weight of -1 once that album is switched off, as in the
    // last row.
    struct Case {
        std::string changes;
        Names albums;
        Names cards;
        bool musicVip;
        std::string musicDescription;
        int musicWeight;
        const char* logLine;  // nullptr: nothing of note
    };
    // The retro album is missing here because the catalogue marks it inactive, and the row that
    // sends it isActive true expects it to stay out.
    const Names all = {"sport", "music"};
    const Names allCards = {"sport_1", "music_1"};
    // The weight rows trace the accepted range from the package's 7: 12.9 is cut to 12 and 0 is
    // taken, while -3, 1e12 (beyond a 32-bit integer) and the text "12" all leave 7 in place.
    // Where a row breaks several members at once, the log line named is that of one of them, and
    // the other columns show that the rest had no effect either.
    const Case cases[] = {
        {R"({"sport":{"isActive":false}})", {"music"}, {"music_1"}, false, "Music prize", 7, nullptr},
        {R"({"retro":{"isActive":true}})", all, allCards, false, "Music prize", 7, nullptr},
        {R"({"jazz":{"isActive":false},"":{"isActive":false}})", all, allCards, false, "Music prize", 7, nullptr},
        {R"({"music":{"isVipAlbum":true,"description":"Double prize"}})", all, allCards, true, "Double prize", 7,
         nullptr},
        {R"({"music":{"defaultWeightOdds":12.9}})", all, allCards, false, "Music prize", 12, nullptr},
        {R"({"music":{"defaultWeightOdds":0}})", all, allCards, false, "Music prize", 0, nullptr},
        {R"({"music":{"defaultWeightOdds":-3}})", all, allCards, false, "Music prize", 7,
         "the defaultWeightOdds of music is not a number from 0, left out"},
        {R"({"music":{"defaultWeightOdds":1e12}})", all, allCards, false, "Music prize", 7,
         "the defaultWeightOdds of music is not a number from 0, left out"},
        {R"({"music":{"defaultWeightOdds":"12"}})", all, allCards, false, "Music prize", 7,
         "the defaultWeightOdds of music is not a number from 0, left out"},
        {R"({"music":{"isActive":"0","isVipAlbum":1}})", all, allCards, false, "Music prize", 7,
         "isActive of music is not a boolean, left out"},
        {R"({"music":{"description":5,"cards":[],"name":"other"}})", all, allCards, false, "Music prize", 7,
         "the description of music is not a text, left out"},
        {R"({"music":[],"sport":{},"retro":5})", all, allCards, false, "Music prize", 7, nullptr},
        {R"({"sport":{"isActive":false},"music":{"isActive":false}})", {}, {}, false, "", -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changes);
        // Each row must start from the package's catalogue. Without the release, sport switched
        // off by the first row would still be missing in the second, which expects both albums.
        SuperCardsMetaDataService::releaseSharedService();
        reply(updates(c.changes));
        EXPECT_EQ(SuperCardsTools::getAlbumList(), c.albums);
        EXPECT_EQ(SuperCardsTools::getAllCardsList(), c.cards);
        EXPECT_EQ(SuperCardsTools::getIsVipAlbum("music"), c.musicVip);
        EXPECT_EQ(SuperCardsTools::getAlbumsDescription("music"), c.musicDescription);
        EXPECT_EQ(weightOf("music"), c.musicWeight);
        // Compares two truths: sport has its weight of 10 exactly when it is still listed. In the
        // first row only music is left, weightOf gives -1, and both sides are false.
        EXPECT_EQ(weightOf("sport") == 10, c.albums.size() == 2 || c.albums == Names{"sport"});
        if (c.logLine) {
            EXPECT_TRUE(logged(c.logLine));
        }
    }
}

TEST_F(SuperCardsUpdatesTest, AnUnreadableReplyPutsThePackageBackAndAnEmptyOneChangesNothing) {
    struct Case {
        std::string body;
        int status;
        bool reset;
    };
    // The split is by where the reply fails. A body that does not parse, is not an object, or
    // carries a filled value of a type other than text resets the catalogue. A missing, null or
    // empty value changes nothing, nor does a text whose content is no object. The last two rows
    // hold a valid change, so a description of "x" would show that the status had been ignored.
    const Case cases[] = {
        // The package's catalogue again.
        {R"({"super_cards_album_updates":{"music":{"description":"x"}}})", 200, true},
        {R"({"super_cards_album_updates":5})", 200, true},
        {R"({"super_cards_album_updates":true})", 200, true},
        {R"({"super_cards_album_updates":["x"]})", 200, true},
        {"[]", 200, true},
        {"[{\"super_cards_album_updates\":\"{}\"}]", 200, true},
        {"not json", 200, true},
        {R"({"super_cards_album_updates":"{}")", 200, true},
        {"", 200, true},
        // Nothing changes.
        {"{}", 200, false},
        {"null", 200, false},
        {R"({"other":1})", 200, false},
        {R"({"super_cards_album_updates":null})", 200, false},
        {R"({"super_cards_album_updates":{}})", 200, false},
        {R"({"super_cards_album_updates":[]})", 200, false},
        {R"({"super_cards_album_updates":""})", 200, false},
        {R"({"super_cards_album_updates":"not json"})", 200, false},
        {R"({"super_cards_album_updates":"[1,2]"})", 200, false},
        {R"({"super_cards_album_updates":"{\"music\":"})", 200, false},
        {updates(R"({"music":{"description":"x"}})"), 500, false},
        {updates(R"({"music":{"description":"x"}})"), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body + " " + std::to_string(c.status));
        SuperCardsMetaDataService::releaseSharedService();
        // Moves the catalogue away from the package first, so that the two outcomes differ: a
        // reset brings back sport and "Music prize", while an ignored reply leaves music alone
        // with "Changed".
        reply(updates(R"({"sport":{"isActive":false},"music":{"description":"Changed"}})"));
        ASSERT_EQ(SuperCardsTools::getAlbumList(), Names{"music"});
        reply(c.body, c.status);
        // The two-name list needs its parentheses, because the preprocessor splits macro arguments
        // at commas inside braces.
        EXPECT_EQ(SuperCardsTools::getAlbumList(), c.reset ? (Names{"sport", "music"}) : Names{"music"});
        EXPECT_EQ(SuperCardsTools::getAlbumsDescription("music"), c.reset ? "Music prize" : "Changed");
    }
    // A null response has nothing to compare afterwards; the call only has to return.
    service()->responseSuperCardsUpdates(nullptr);
}

TEST_F(SuperCardsUpdatesTest, AnAlbumListWithAnEntryThatIsNotAnAlbumIsLeftAlone) {
    SuperCardsMetaDataService* catalogue = service();
    qx::Dictionary* metadata = catalogue->getSuperCardsMetaData();
    ASSERT_NE(metadata, nullptr);
    auto* albums = dynamic_cast<qx::Array*>(metadata->objectForKey("albums"));
    ASSERT_NE(albums, nullptr);
    // The music entry itself stays well formed, so it is the foreign entry elsewhere in the list
    // that makes the change be refused.
    albums->addObject(qx::String::create("not an album"));
    qx::Dictionary* changes = qx::Dictionary::create();
    changes->setObject(qx::String::create("Changed"), "description");
    // Called directly, past the parsing of a reply, with a description of the type that is
    // accepted in the other tests.
    catalogue->applyChangesToAlbum("music", changes);
    EXPECT_EQ(SuperCardsTools::getAlbumsDescription("music"), "Music prize");
}

// Prepares the same catalogue over the network fixture. SetUp must not query the albums, since the
// first query creates the catalogue and sends its request before a server is there.
class SuperCardsUpdatesPollTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        writeFile("super_cards_info.plist", kCatalogue);
        qx::FileUtils::getInstance()->addSearchPath(writablePath());
    }
};

TEST_F(SuperCardsUpdatesPollTest, ANewCatalogueAsksOnceAndTheAnswerAppliesToTheNextQuery) {
    ASSERT_TRUE(startServer());
    // The answer has to be in place before the first query below, which sets off the single
    // request.
    server.on(SuperCardsMetaDataService::kEndpoint,
              qxtest::LocalGameServer::Reply::json(updates(R"({"sport":{"isActive":false}})")));
    EXPECT_EQ(SuperCardsTools::getAlbumList(), (Names{"sport", "music"})) << "the package's albums until the answer";
    EXPECT_TRUE(advanceUntil([] { return SuperCardsTools::getAlbumList() == Names{"music"}; }));
    // Leaves time after the answer for a second request to turn up, so that the count below means
    // something.
    advanceSeconds(0.5);
    const auto requests = server.requestsTo(SuperCardsMetaDataService::kEndpoint);
    // An assertion rather than an expectation, because the next line indexes the first request.
    ASSERT_EQ(requests.size(), 1u) << "one request per catalogue";
    EXPECT_EQ(requests[0].field("level"), "10") << "the common fields";
}

}  // namespace
