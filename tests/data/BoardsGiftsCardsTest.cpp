// Game boards, social-network gifts, server-granted free spins and the super-card state: the board file
// and its reader, gift replies read, rebuilt and removed (names with quotes included), grants, album
// weights, seen flags, copies and the table of machines in super cards.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/AdminFreeSpins.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/FacebookGift.h"
#include "data/Number.h"
#include "data/SuperCardMachineTable.h"
#include "data/Values.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "support/EngineTest.h"
#include "support/GameTest.h"

namespace {

// The two gifts differ on purpose. The first has escaped quotes and "]}" inside a name, so a
// reader that looks for the end of the list as plain text would stop too early. The second puts
// coins first and carries an extra key, so neither key order nor an unknown key may matter.
constexpr const char* kTwoGifts =
    R"({"facebook_gifts":[)"
    R"({"facebook_receiver_id":"r1","facebook_request_id":"q1","facebook_sender_id":"s1","facebook_gift_id":"g1",)"
    R"("first_name":"Ann \"Bee\" ]}","last_name":"L","facebook_picture_url":"http://p/1","collection_item":"",)"
    R"("coins":500},)"
    R"({"coins":700,"facebook_receiver_id":"r2","facebook_request_id":"q2","facebook_sender_id":"s2",)"
    R"("facebook_gift_id":"g2","first_name":"Bob","last_name":"M","facebook_picture_url":"u",)"
    R"("collection_item":"cup_gold","extra":1}]})";

class BoardsGiftsCardsTest : public qxtest::GameTest {
protected:
    qx::KeyValueStore* store() { return qx::KeyValueStore::getInstance(); }
    // Reads in binary mode so that the bytes compare exactly. A file that can't be opened gives an
    // empty string, so a missing file shows up as a failed comparison.
    std::string fileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A null array gives an empty list, so a failed read ends in a failed comparison instead of a
    // crash. The static_cast relies on the array holding nothing but FacebookGift objects.
    std::vector<std::string> requestIds(qx::Array* gifts) {
        std::vector<std::string> ids;
        if (!gifts) return ids;
        for (qx::Ref* element : *gifts) ids.push_back(static_cast<FacebookGift*>(element)->getRequestId());
        return ids;
    }
    // The same full path names the file on disk and the key in the key-value store.
    std::string boardPath(const std::string& tag) {
        return writablePath() + "jsonGameBoards/" + tag + "_gameBoard.json";
    }
};

TEST_F(BoardsGiftsCardsTest, BoardRoundTrip) {
    EXPECT_EQ(AppSettings::getGameBoardForStage("farm"), nullptr) << "never saved";
    // One save writes the same text twice, to the file and to the store under the file's path.
    // Both copies are compared as exact text, so key order and spacing are part of the format.
    AppSettings::setGameBoardForStage("farm", 3, {0, 2, 1});
    EXPECT_EQ(fileText(boardPath("farm")), R"({"pawnPosition":3,"tilesArray":[0,2,1]})");
    EXPECT_EQ(store()->getStringForKey(boardPath("farm"), ""), R"({"pawnPosition":3,"tilesArray":[0,2,1]})");
    qx::Dictionary* board = AppSettings::getGameBoardForStage("farm");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(dynamic_cast<qx::Integer*>(board->objectForKey("pawnPosition"))->getValue(), 3);
    EXPECT_EQ(AppSettings::arrayToVectorInt(dynamic_cast<qx::Array*>(board->objectForKey("tilesArray"))),
              (std::vector<int>{0, 2, 1}));
    // A second save for the same stage replaces the first, and an empty tile list must not stop
    // the board from being read: the pawn is now at 4, not 3.
    AppSettings::setGameBoardForStage("farm", 4, {});
    board = AppSettings::getGameBoardForStage("farm");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(dynamic_cast<qx::Integer*>(board->objectForKey("pawnPosition"))->getValue(), 4);
}

// Two kinds of bad text are kept apart: text that isn't JSON gives null, while JSON with wrong
// types gives a dictionary holding just the fields that could be read.
TEST_F(BoardsGiftsCardsTest, BoardTextsThatCannotBeRead) {
    EXPECT_EQ(AppSettings::convertGameBoardStageJsonFileToDictionary("{oops"), nullptr);
    EXPECT_TRUE(logged("AppSettings::convertGameBoardStageJsonFileToDictionary - Parse Error"));
    // One wrong tile drops the whole tilesArray, not just that element. The pawn position 2 is
    // still kept.
    qx::Dictionary* partial =
        AppSettings::convertGameBoardStageJsonFileToDictionary(R"({"pawnPosition":2,"tilesArray":[1,"x"]})");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->keys(), std::vector<std::string>{"pawnPosition"});
    // 1.5 is not rounded or cut to an integer; the key is left out and the dictionary stays empty.
    qx::Dictionary* empty = AppSettings::convertGameBoardStageJsonFileToDictionary(R"({"pawnPosition":1.5})");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->count(), 0u);
    // A root that is a list is still valid JSON, so the result is an empty dictionary and not
    // null.
    ASSERT_NE(AppSettings::convertGameBoardStageJsonFileToDictionary("[3]"), nullptr);
    EXPECT_EQ(AppSettings::convertGameBoardStageJsonFileToDictionary("[3]")->count(), 0u);
    EXPECT_TRUE(logged("JSON Value Exception in: "));

    writeFile("jsonGameBoards/dogs_gameBoard.json", "garbage");
    EXPECT_EQ(AppSettings::getGameBoardForStage("dogs"), nullptr) << "a damaged file is no board";
}

TEST_F(BoardsGiftsCardsTest, GiftsReadRebuiltAndRemoved) {
    // With nothing stored the getter gives an empty array, not null, so its count can be taken
    // directly.
    EXPECT_EQ(AppSettings::getFacebookGifts()->count(), 0u);
    // The reply is stored word for word, including its key order and the extra key. The text
    // changes form when a gift is removed.
    AppSettings::addToFacebookGifts(kTwoGifts);
    EXPECT_EQ(store()->getStringForKey("facebook_gifts", ""), kTwoGifts);
    qx::Array* gifts = AppSettings::getFacebookGifts();
    EXPECT_TRUE(logged("AppSettings GET = "));
    EXPECT_EQ(requestIds(gifts), (std::vector<std::string>{"q1", "q2"}));
    auto* first = static_cast<FacebookGift*>(gifts->objectAtIndex(0));
    EXPECT_EQ(first->getFirstName(), R"(Ann "Bee" ]})");
    EXPECT_EQ(first->getCoins(), 500);
    EXPECT_EQ(static_cast<FacebookGift*>(gifts->objectAtIndex(1))->getCollectionItem(), "cup_gold");

    // Removal rewrites the stored text and leaves the array read earlier as it was: gifts still
    // holds both entries and is used again below.
    AppSettings::removeFacebookGift(first);
    const std::string rest = store()->getStringForKey("facebook_gifts", "");
    // The remaining gift is written in the game's own format. Compared with the reply, coins moves
    // from first to last place and the extra key is gone.
    EXPECT_EQ(rest,
              R"({"facebook_gifts":[{"facebook_receiver_id":"r2","facebook_request_id":"q2","facebook_sender_id":"s2",)"
              R"("facebook_gift_id":"g2","first_name":"Bob","last_name":"M","facebook_picture_url":"u",)"
              R"("collection_item":"cup_gold","coins":700}]})");

    // A name with a quote and "]}" survives the game's own format.
    qx::Array* again =
        AppSettings::convertJsonGiftArrayToGiftArray(AppSettings::convertGiftArrayTojsonGiftArray(gifts));
    EXPECT_EQ(static_cast<FacebookGift*>(again->objectAtIndex(0))->getFirstName(), R"(Ann "Bee" ]})");
    // An empty array still produces the outer object with its key, the same text that removal from
    // an empty store leaves behind.
    EXPECT_EQ(AppSettings::convertGiftArrayTojsonGiftArray(qx::Array::create()), R"({"facebook_gifts":[]})");
}

TEST_F(BoardsGiftsCardsTest, MalformedGiftRepliesAndRemovalFromAnUnreadableText) {
    EXPECT_EQ(AppSettings::convertJsonGiftArrayToGiftArray(""), nullptr);
    EXPECT_EQ(AppSettings::convertJsonGiftArrayToGiftArray("{nope"), nullptr);
    EXPECT_TRUE(logged("AppSettings::convertJsonGiftArrayToGiftArray - Parse Error"));
    // Readable JSON with a wrong type under the key gives an empty array, unlike the null for
    // empty or broken text above.
    EXPECT_EQ(AppSettings::convertJsonGiftArrayToGiftArray(R"({"facebook_gifts":5})")->count(), 0u);
    // The 11 characters replaced are exactly "coins":700 with its quotes. The first gift has 500,
    // so the search lands in the second one and turns its number into a string.
    const std::string oneBad =
        std::string(kTwoGifts).replace(std::string(kTwoGifts).find("\"coins\":700"), 11, "\"coins\":\"700\"");
    EXPECT_EQ(requestIds(AppSettings::convertJsonGiftArrayToGiftArray(oneBad)), std::vector<std::string>{"q1"})
        << "a malformed gift ends the list";

    EXPECT_EQ(AppSettings::convertJsonGiftArrayToGiftArray("[1]")->count(), 0u);

    qx::Array* gifts = AppSettings::convertJsonGiftArrayToGiftArray(kTwoGifts);
    // A malformed gift before the last one: removing the first keeps the last.
    auto giftJson = [gifts](size_t i) { return static_cast<FacebookGift*>(gifts->objectAtIndex(i))->convertToJson(); };
    // A good gift now follows the bad one. Reading gives only q1, which shows that the reader
    // stops at a malformed gift and doesn't skip it.
    const std::string badMiddle = R"({"facebook_gifts":[)" + giftJson(0) + R"(,{"coins":"x"},)" + giftJson(1) + "]}";
    ASSERT_EQ(requestIds(AppSettings::convertJsonGiftArrayToGiftArray(badMiddle)), std::vector<std::string>{"q1"});
    AppSettings::addToFacebookGifts(badMiddle);
    // The gift passed in was parsed from another text, so it is matched by content and not by
    // pointer. Removal can't work from the reader's list, which ends before q2 and would lose it.
    // The malformed entry must go too, or the next read would stop there and return nothing.
    AppSettings::removeFacebookGift(static_cast<FacebookGift*>(gifts->objectAtIndex(0)));
    EXPECT_EQ(requestIds(AppSettings::getFacebookGifts()), std::vector<std::string>{"q2"});

    // Text that can't be parsed is left untouched by a removal, while the getter turns the same
    // text into an empty array.
    store()->setStringForKey("facebook_gifts", "{damaged");
    AppSettings::removeFacebookGift(static_cast<FacebookGift*>(gifts->objectAtIndex(0)));
    EXPECT_EQ(store()->getStringForKey("facebook_gifts", ""), "{damaged") << "nothing is thrown away";
    EXPECT_EQ(AppSettings::getFacebookGifts()->count(), 0u);

    // Empty text is treated differently from damaged text: removal replaces it with a valid empty
    // list.
    store()->setStringForKey("facebook_gifts", "");
    AppSettings::removeFacebookGift(static_cast<FacebookGift*>(gifts->objectAtIndex(0)));
    EXPECT_EQ(store()->getStringForKey("facebook_gifts", ""), R"({"facebook_gifts":[]})");
}

TEST_F(BoardsGiftsCardsTest, GrantedFreeSpinsPerMachine) {
    EXPECT_FALSE(AppSettings::hasFreeSpinsForThemeTag("casino"));
    // The grant is written straight into the store. With free_spins at 0 the grant object still
    // exists, so a non-null grant alone doesn't mean that a machine has spins.
    store()->setStringForKey("admin_free_spins",
                             R"({"message":"m","themetags":"casino,witch","free_spins":0,"bet":10,"is_vip":false})");
    EXPECT_NE(AppSettings::getAdminFreeSpins(), nullptr);
    EXPECT_FALSE(AppSettings::hasFreeSpinsForThemeTag("casino")) << "no spins left";
    // Only the count changes, from 0 to 3, and the next query already sees it. The tag asked for
    // is the second in the comma-separated list, so each name has to be matched on its own.
    store()->setStringForKey("admin_free_spins",
                             R"({"message":"m","themetags":"casino,witch","free_spins":3,"bet":10,"is_vip":false})");
    EXPECT_TRUE(AppSettings::hasFreeSpinsForThemeTag("witch"));
    EXPECT_FALSE(AppSettings::hasFreeSpinsForThemeTag("farm"));
    AppSettings::removeAdminFreeSpins();
    EXPECT_EQ(AppSettings::getAdminFreeSpins(), nullptr);
    EXPECT_FALSE(AppSettings::hasFreeSpinsForThemeTag("witch"));
}

TEST_F(BoardsGiftsCardsTest, AlbumWeightsMustCoverTheCatalogue) {
    // Two active albums with default weights 10 and 20 form the catalogue that stored weights are
    // checked against. These defaults are what the getter falls back to.
    writeFile("super_cards_info.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>albums</key><array>
<dict><key>name</key><string>sport</string><key>isActive</key><string>1</string>
<key>defaultWeightOdds</key><string>10</string><key>cards</key><array/></dict>
<dict><key>name</key><string>space</string><key>isActive</key><string>1</string>
<key>defaultWeightOdds</key><string>20</string><key>cards</key><array/></dict>
</array></dict></plist>)");
    qx::FileUtils::getInstance()->addSearchPath(writablePath());
    // A weight may arrive as a Number or as an Integer, so both are tried. A missing album or
    // another type gives -1, which no expectation here uses.
    auto weightOf = [](qx::Dictionary* weights, const char* album) {
        qx::Ref* value = weights->objectForKey(album);
        if (auto* number = dynamic_cast<qx::Number*>(value)) return number->getIntValue();
        if (auto* integer = dynamic_cast<qx::Integer*>(value)) return integer->getValue();
        return -1;
    };
    EXPECT_EQ(weightOf(AppSettings::getSuperCardsAlbumAppearanceWeight(), "space"), 20);
    EXPECT_TRUE(logged("AppSettings::getSuperCardsAlbumAppearanceWeight"));

    // This dictionary covers one of the two albums. The getter then ignores it as a whole: sport
    // reads its default 10, not the 99 just set.
    qx::Dictionary* fewer = qx::Dictionary::create();
    fewer->setObject(qx::Integer::create(99), "sport");
    AppSettings::setSuperCardsAlbumAppearanceWeight(fewer);
    EXPECT_EQ(weightOf(AppSettings::getSuperCardsAlbumAppearanceWeight(), "sport"), 10) << "one album short";

    // Adding space to the same dictionary completes it, and 99 now takes effect.
    fewer->setObject(qx::Integer::create(5), "space");
    AppSettings::setSuperCardsAlbumAppearanceWeight(fewer);
    EXPECT_EQ(weightOf(AppSettings::getSuperCardsAlbumAppearanceWeight(), "sport"), 99);

    // The bad sets are all zeros, a negative weight although the sum is still 5, and a weight that
    // isn't a number.
    for (const char* bad : {R"({"sport":0,"space":0})", R"({"sport":-4,"space":9})", R"({"sport":"x","space":9})"}) {
        AppSettings::setSuperCardsAlbumAppearanceWeight(AppSettings::dictionaryFromJSON(bad));
        // The setter refuses the set and keeps the earlier one, so sport is still 99.
        EXPECT_EQ(weightOf(AppSettings::getSuperCardsAlbumAppearanceWeight(), "sport"), 99) << bad << " refused";
        // Writing to the store goes around the setter. The getter checks for itself and falls back
        // to the default 10.
        store()->setStringForKey("superCardsAlbumAppearanceWeight", bad);
        EXPECT_EQ(weightOf(AppSettings::getSuperCardsAlbumAppearanceWeight(), "sport"), 10) << bad << " stored";
        // Puts the good weights back. Without this the next pass would start from the bad stored
        // text and read 10 where it expects 99.
        AppSettings::setSuperCardsAlbumAppearanceWeight(fewer);
    }
    EXPECT_TRUE(logged("setSuperCardsAlbumAppearanceWeight - refused weights"));

    store()->setStringForKey("superCardsAlbumAppearanceWeight", "{bad");
    EXPECT_EQ(weightOf(AppSettings::getSuperCardsAlbumAppearanceWeight(), "sport"), 10);
}

TEST_F(BoardsGiftsCardsTest, SeenFlagsAndCopiesOfSuperCards) {
    EXPECT_EQ(AppSettings::getIsSeenSuperCardsDictionary()->count(), 0u);
    EXPECT_EQ(AppSettings::getNumberOfCopiesForSuperCard("card_a"), 0);
    // Three calls leave two entries, because the second call for card_a overwrites its false with
    // true.
    AppSettings::setIsSeenSuperCard("card_a", false);
    AppSettings::setIsSeenSuperCard("card_b", true);
    AppSettings::setIsSeenSuperCard("card_a", true);
    qx::Dictionary* seen = AppSettings::getIsSeenSuperCardsDictionary();
    EXPECT_EQ(seen->count(), 2u);
    EXPECT_TRUE(dynamic_cast<qx::Bool*>(seen->objectForKey("card_a"))->getValue());

    AppSettings::setNumberOfCopiesForSuperCard("card_a", 3);
    // A quote in a card name has to survive being stored and read back as a key, without
    // disturbing card_a.
    AppSettings::setNumberOfCopiesForSuperCard("card \"b\"", 2);
    EXPECT_EQ(AppSettings::getNumberOfCopiesForSuperCard("card_a"), 3);
    EXPECT_EQ(AppSettings::getNumberOfCopiesForSuperCard("card \"b\""), 2);
    EXPECT_EQ(AppSettings::getNumberOfCopiesForSuperCard("card_c"), 0);
}

TEST_F(BoardsGiftsCardsTest, MachinesInSuperCards) {
    // Adding or removing a machine changes this count, so the number has to be updated together
    // with the table.
    EXPECT_EQ(SuperCardMachineTable::machines().size(), 130u);
    // The spellings are matched as they stand, capitals and odd forms included. Correcting one,
    // such as egytian, would break the lookup for that tag.
    for (const char* tag : {"casino", "spy", "Africa", "American", "egytian", "tiger_blizzard_2",
                            "romance_of_three_kingdoms", "underwater_mystery", "bluestreef"}) {
        EXPECT_TRUE(AppSettings::isStageSupportedInSuperCards(tag)) << tag;
    }
    // There is no case folding and no trimming: Casino, africa and a trailing blank all miss, and
    // so does the empty tag.
    for (const char* tag : {"Casino", "africa", "vegas", "", "casino "}) {
        EXPECT_FALSE(AppSettings::isStageSupportedInSuperCards(tag)) << tag;
    }
}

}  // namespace
