// The super-card catalogue: the package's own file (four albums of eight cards, one of them VIP), the
// active-album filter, the queries on unknown names, the player's collected, duplicate and unseen cards, and
// a catalogue changed in memory showing in the next query.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "collections/Collection.h"
#include "collections/Collections.h"
#include "collections/SuperCardsMetaDataService.h"
#include "collections/SuperCardsTools.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/String.h"
#include "data/Values.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

using Names = std::vector<std::string>;

// The first card of the first album. A new player holds this card from the start, so the queries
// on the package and the player's cases both use it.
constexpr const char* kFirstCard = "supercards_1_sport_common";

class SuperCardsCatalogueTest : public qxtest::GameTest {
protected:
    // A catalogue of the given albums, each {name, isActive, isVipAlbum, cards}; every card common but the
    // last, which is epic.
    struct Album {
        std::string name;
        // Held as text, not as a bool, so that a case can pass values such as "11" or " 1" and see
        // how the filter reads them.
        std::string isActive;
        std::string isVip;
        Names cards;
    };
    // Builds the tree the queries walk, root to "albums" to "cards", with every value as text,
    // numbers included. The result replaces the whole catalogue of the shared service, so no album
    // of the earlier one remains.
    static void useCatalogue(const std::vector<Album>& albums) {
        qx::Dictionary* root = qx::Dictionary::create();
        qx::Array* list = qx::Array::create();
        for (const Album& album : albums) {
            qx::Dictionary* entry = qx::Dictionary::create();
            entry->setObject(qx::String::create(album.name), "name");
            entry->setObject(qx::String::create(album.isActive), "isActive");
            entry->setObject(qx::String::create(album.isVip), "isVipAlbum");
            entry->setObject(qx::String::create("about " + album.name), "description");
            entry->setObject(qx::String::create("7"), "defaultWeightOdds");
            qx::Array* cards = qx::Array::create();
            for (size_t i = 0; i < album.cards.size(); ++i) {
                qx::Dictionary* card = qx::Dictionary::create();
                card->setObject(qx::String::create(album.cards[i]), "name");
                // With {"s1", "s2"}, s1 gets "0" and s2 gets "2". In an album of one card that
                // card is also the last, so it is epic.
                card->setObject(qx::String::create(i + 1 == album.cards.size() ? "2" : "0"), "rarity");
                // Ids start again at 10 in each album: s1 and o1 are both 10, s2 and o2 both 11.
                // Look cards up by name, since an id does not single one out here.
                card->setObject(qx::String::create(std::to_string(10 + i)), "id");
                cards->addObject(card);
            }
            entry->setObject(cards, "cards");
            list->addObject(entry);
        }
        root->setObject(list, "albums");
        SuperCardsMetaDataService::sharedService()->setSuperCardsMetaData(root);
    }

    static int copiesOf(const std::string& card) {
        return AppSettings::getCollectionItemQuantity("SUPER_CARDS_COLLECTION", card);
    }
    // Returns whether a flag is stored at all and writes value only then. A missing flag leaves
    // the caller's variable as it was, so assert on the result before reading value.
    static bool seenFlag(const std::string& card, bool& value) {
        auto* flag = dynamic_cast<qx::Bool*>(AppSettings::getIsSeenSuperCardsDictionary()->objectForKey(card));
        if (flag) value = flag->getValue();
        return flag != nullptr;
    }
};

TEST_F(SuperCardsCatalogueTest, ThePackageHoldsFourAlbumsOfEightCardsOneOfThemVip) {
    EXPECT_EQ(SuperCardsTools::getAlbumList(), (Names{"sport", "music", "space", "vip_luxury"}));
    // One set serves all the albums, so a card listed in two of them is caught as well as one
    // listed twice in the same album.
    std::set<std::string> unique;
    for (const std::string& album : SuperCardsTools::getAlbumList()) {
        const Names cards = SuperCardsTools::getAllCardsForAlbum(album);
        EXPECT_EQ(cards.size(), 8u) << album;
        EXPECT_EQ(SuperCardsTools::getIsVipAlbum(album), album == "vip_luxury") << album;
        EXPECT_FALSE(SuperCardsTools::getAlbumsDescription(album).empty()) << album;
        EXPECT_EQ(SuperCardsTools::getAllCardsForAlbum(album, SUPER_CARDS_CARD_TYPE_EPIC).size(), 1u) << album;
        for (const std::string& card : cards) {
            EXPECT_TRUE(unique.insert(card).second) << card << " twice";
            EXPECT_EQ(SuperCardsTools::getNameOfAlbumForCardName(card), album);
        }
    }
    EXPECT_EQ(SuperCardsTools::getAllCardsForAlbum("sport").front(), kFirstCard);
    EXPECT_EQ(SuperCardsTools::getIdForCardName(kFirstCard), 101);
    EXPECT_EQ(SuperCardsTools::getRarityForCardName("supercards_8_space_epic"), SUPER_CARDS_CARD_TYPE_EPIC);
    EXPECT_EQ(SuperCardsTools::getRarityForCardName("supercards_5_music_rare"), SUPER_CARDS_CARD_TYPE_RARE);
    EXPECT_EQ(SuperCardsTools::getTotalNumOfSuperCardsCollectionCards(), 32);
    qx::Dictionary* weights = SuperCardsTools::getDefaultWeightOddsDictionary();
    // Compares order as well as content: the weights must have one entry for each active album,
    // the VIP one included, in the order of the album list.
    EXPECT_EQ(weights->keys(), SuperCardsTools::getAlbumList());
    EXPECT_EQ(dynamic_cast<qx::Integer*>(weights->objectForKey("vip_luxury"))->getValue(), 5);
}

TEST_F(SuperCardsCatalogueTest, OnlyAnAlbumMarkedExactlyOneIsActive) {
    struct Case {
        const char* isActive;
        bool active;
    };
    // Only the exact text "1" may pass. "11" would get through a test of the first character, and
    // " 1" through a conversion to a number that skips spaces.
    const Case cases[] = {{"1", true}, {"0", false}, {"true", false}, {"11", false}, {"", false}, {" 1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("isActive \"") + c.isActive + "\"");
        // Each round must start with no cards held. The first round leaves the player with o1 and
        // o2, and without the reset the later count of one collected card would fail.
        AppSettings::resetCollection("SUPER_CARDS_COLLECTION");
        // The player held a card of the album before it was switched off.
        useCatalogue({{"sport", "1", "0", {"s1", "s2"}}, {"other", "1", "1", {"o1", "o2"}}});
        // This has to come while "other" is active, because adding a card of an inactive album
        // does nothing, as the end of the round checks.
        SuperCardsTools::addSuperCardsCollectionCard("o1", "pack-1");
        useCatalogue({{"sport", "1", "0", {"s1", "s2"}}, {"other", c.isActive, "1", {"o1", "o2"}}});

        // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
        // comma inside the braces. Names{"sport"} has no comma and needs none.
        EXPECT_EQ(SuperCardsTools::getAlbumList(), c.active ? (Names{"sport", "other"}) : Names{"sport"});
        EXPECT_EQ(SuperCardsTools::getAllCardsList(), c.active ? (Names{"s1", "s2", "o1", "o2"}) : (Names{"s1", "s2"}));
        EXPECT_EQ(SuperCardsTools::getIsVipAlbum("other"), c.active);
        EXPECT_EQ(SuperCardsTools::getAlbumsDescription("other"), c.active ? "about other" : "");
        EXPECT_EQ(SuperCardsTools::isAlbumCompleted("other"), !c.active) << "an inactive album counts as complete";
        EXPECT_EQ(SuperCardsTools::getDefaultWeightOddsDictionary()->count(), c.active ? 2u : 1u);
        EXPECT_EQ(SuperCardsTools::isSuperCardsCardNameExist("o2"), c.active);
        EXPECT_EQ(SuperCardsTools::getTotalNumOfSuperCardsCollectionCards(), c.active ? 4 : 2);
        // The collected count does not follow the filter: with "other" off, o1 is still counted
        // although the total above covers only s1 and s2. Collected cards are therefore not always
        // a part of the total.
        EXPECT_EQ(SuperCardsTools::getTotalNumOfCollectedSuperCardsCollectionCards(), 1) << "held cards still count";

        const int before = copiesOf("o2");
        SuperCardsTools::addSuperCardsCollectionCard("o2", "pack-2");
        EXPECT_EQ(copiesOf("o2") - before, c.active ? 1 : 0);
    }
}

TEST_F(SuperCardsCatalogueTest, UnknownNamesAnswerAsAnEmptyCatalogue) {
    useCatalogue({{"sport", "1", "0", {"s1", "s2"}}});
    // An unknown card gives the same answer as a real common one, so rarity cannot show whether a
    // card exists; isSuperCardsCardNameExist does that.
    EXPECT_EQ(SuperCardsTools::getRarityForCardName("nope"), SUPER_CARDS_CARD_TYPE_COMMON);
    EXPECT_EQ(SuperCardsTools::getIdForCardName("nope"), 0);
    EXPECT_EQ(SuperCardsTools::getNameOfAlbumForCardName("nope"), "");
    EXPECT_EQ(SuperCardsTools::getIdForCardName("s2"), 11);
    EXPECT_TRUE(SuperCardsTools::getAllCardsForAlbum("sport", SUPER_CARDS_CARD_TYPE_RARE).empty());
    EXPECT_EQ(SuperCardsTools::getAllCardsForAlbum("sport", SUPER_CARDS_CARD_TYPE_EPIC), Names{"s2"});
    EXPECT_TRUE(SuperCardsTools::isAlbumCompleted(""));
    EXPECT_TRUE(SuperCardsTools::isAlbumCompleted("nope"));
    EXPECT_FALSE(SuperCardsTools::areAllAlbumsCompleted());

    // No catalogue at all: every query answers as for an empty one, and nothing can be added.
    SuperCardsMetaDataService::sharedService()->setSuperCardsMetaData(nullptr);
    EXPECT_EQ(SuperCardsTools::getAlbumsArray(), nullptr);
    EXPECT_TRUE(logged("SuperCardsTools::getAlbumsArray - getSuperCardsDictionary returned nullptr"));
    EXPECT_TRUE(SuperCardsTools::getAlbumList().empty());
    EXPECT_TRUE(SuperCardsTools::getAllCardsList().empty());
    // With no albums there is nothing left to complete, so the answer is true, while the one
    // incomplete album above made it false. True alone does not mean that the player holds any
    // card.
    EXPECT_TRUE(SuperCardsTools::areAllAlbumsCompleted());
    EXPECT_EQ(SuperCardsTools::getDefaultWeightOddsDictionary()->count(), 0u);
    // s1 was a valid card until the catalogue was taken away, so this shows that an add checks the
    // catalogue of the moment.
    SuperCardsTools::addSuperCardsCollectionCard("s1", "pack");
    EXPECT_EQ(copiesOf("s1"), 0);
}

TEST_F(SuperCardsCatalogueTest, AFreshPlayerHoldsTheFirstCardUnseenAndCopiesAreCounted) {
    qxtest::startAsNewPlayer();
    AppSettings::defineUserDefaults();
    Collection* cards = SuperCardsTools::getSuperCardsCollectionCards();
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->getCollectedItemsArray(), Names{kFirstCard});
    EXPECT_EQ(SuperCardsTools::getNumberOfUnseenCards(), 1);
    EXPECT_EQ(SuperCardsTools::getCollectedCardsForAlbum("sport"), Names{kFirstCard});
    EXPECT_EQ(SuperCardsTools::getNonCollectedCardsForAlbum("sport").size(), 7u);

    // A second copy: the flag is left as it was, the event counts both copies.
    AppSettings::setIsSeenSuperCard(kFirstCard, true);
    // The event takes its "stage" value from this global, so it must be set before the card is
    // added.
    g_sCurrentTheme = "farm";
    SuperCardsTools::addSuperCardsCollectionCard(kFirstCard, "pack-A");
    bool seen = false;
    ASSERT_TRUE(seenFlag(kFirstCard, seen));
    EXPECT_TRUE(seen);
    EXPECT_EQ(copiesOf(kFirstCard), 2);
    // Despite its name, "amountBefore" holds the count after the add: one copy held plus this one
    // gives 2, and the first copy of the rare card below gives 1.
    EXPECT_TRUE(logged(R"([eventTag: SUPER_CARDS_CARD_COLLECTED]  [parameters: parameters={"card_name":")"
                       R"(supercards_1_sport_common","card_type":"Common","pack_id":"pack-A","stage":"farm",)"
                       R"("amountBefore":2,"album_name":"sport"}])"));

    // A first copy is new to the player.
    SuperCardsTools::addSuperCardsCollectionCard("supercards_5_sport_rare", "pack-B");
    ASSERT_TRUE(seenFlag("supercards_5_sport_rare", seen));
    EXPECT_FALSE(seen);
    EXPECT_TRUE(logged(R"("card_type":"Rare","pack_id":"pack-B","stage":"farm","amountBefore":1)"));
    EXPECT_EQ(SuperCardsTools::getNumOfCollectedCardsForAlbum("sport"), 2);
    EXPECT_FALSE(SuperCardsTools::isAlbumCompleted("sport"));
    // Adds all eight cards, the two already held among them. The player then has 11 copies, three
    // of the first card, two of the rare one and one of each other, but the collected total stays
    // 8 because it counts different cards.
    for (const std::string& card : SuperCardsTools::getAllCardsForAlbum("sport")) {
        SuperCardsTools::addSuperCardsCollectionCard(card, "pack-C");
    }
    EXPECT_TRUE(SuperCardsTools::isAlbumCompleted("sport"));
    EXPECT_FALSE(SuperCardsTools::areAllAlbumsCompleted());
    EXPECT_EQ(SuperCardsTools::getTotalNumOfCollectedSuperCardsCollectionCards(), 8);
    EXPECT_EQ(copiesOf(kFirstCard), 3);
}

TEST_F(SuperCardsCatalogueTest, AChangedCatalogueShowsInTheNextQueryAndTheServiceRereadsTheFile) {
    EXPECT_TRUE(SuperCardsTools::isSuperCardsCardNameExist(kFirstCard));
    useCatalogue({{"retro", "1", "0", {"r1"}}});
    EXPECT_FALSE(SuperCardsTools::isSuperCardsCardNameExist(kFirstCard));
    // The general collection found by its tag must follow the new catalogue too, so a list of
    // items kept from an earlier query would fail here.
    EXPECT_EQ(Collections::getCollectionByTag("SUPER_CARDS_COLLECTION")->getCollectionItemsArray(), Names{"r1"});

    SuperCardsMetaDataService::sharedService()->loadDefaults();
    EXPECT_TRUE(SuperCardsTools::isSuperCardsCardNameExist(kFirstCard));
    // Nothing loads the catalogue by hand after this: the next query has to bring up a new service
    // that fills itself.
    SuperCardsMetaDataService::releaseSharedService();
    EXPECT_EQ(SuperCardsTools::getAlbumList().size(), 4u) << "a new service reads the package file";
}

}  // namespace
