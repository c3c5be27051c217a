#pragma once
// Questions about the super-card albums and the player's cards, answered from the catalogue that
// SuperCardsMetaDataService holds (read from the package file "super_cards_info.plist"): a root dictionary
// whose "albums" array holds, per album, "name", "isActive" (exactly "1" for an album the game shows),
// "isVipAlbum" ("1" for a VIP album), "description", "defaultWeightOdds" (decimal) and the "cards" in slot
// order (each with "name", "rarity" and "id", decimal). Every scalar of the property list arrives as text.
//
// "Active albums" below are those of getAlbumsArray; names compare byte for byte; lists keep file order.
// Nothing is cached: each query walks the catalogue, so a changed catalogue shows in the next one. Without a
// catalogue every query answers as for an empty one. The player's cards are the items of the collection
// "SUPER_CARDS_COLLECTION", one quantity per card; the seen flags live in the player data store (a card
// without a flag counts as seen). Game thread only.

#include <string>
#include <vector>

#include "data/Wallet.h"

namespace qx {
class Array;
class Dictionary;
}  // namespace qx

class Collection;
class SuperCard;

// A card's rarity; the file may hold another number, which then has no rarity text.
enum SUPER_CARDS_CARD_TYPE : int {
    SUPER_CARDS_CARD_TYPE_COMMON = 0,
    SUPER_CARDS_CARD_TYPE_RARE = 1,
    SUPER_CARDS_CARD_TYPE_EPIC = 2,
};

class SuperCardsTools {
public:
    SuperCardsTools() = delete;

    static constexpr const char* kCatalogueFile = "super_cards_info.plist";
    static constexpr const char* kCollectedEvent = "SUPER_CARDS_CARD_COLLECTED";

    // The catalogue file read afresh (autoreleased; an empty dictionary when it is missing or unreadable).
    static qx::Dictionary* getPlistDefaultsDictionary();
    // The catalogue in memory (may be nothing).
    static qx::Dictionary* getSuperCardsDictionary();
    // The album entries whose "isActive" is exactly "1", in file order (autoreleased); empty when the
    // catalogue has no "albums", nothing when there is no catalogue.
    static qx::Array* getAlbumsArray();
    static std::vector<std::string> getAlbumList();
    // Every active album of that name, joined in file order.
    static std::vector<std::string> getAllCardsForAlbum(const std::string& album);
    static std::vector<std::string> getAllCardsForAlbum(const std::string& album, SUPER_CARDS_CARD_TYPE type);
    // The cards of all active albums, album after album.
    static std::vector<std::string> getAllCardsList();
    // From the first entry of the card in the active albums; 0 or "" when none. A rarity or id that is not
    // a number reads 0.
    static SUPER_CARDS_CARD_TYPE getRarityForCardName(const std::string& card);
    static int getIdForCardName(const std::string& card);
    static std::string getNameOfAlbumForCardName(const std::string& card);
    static std::string getAlbumsDescription(const std::string& album);
    static bool getIsVipAlbum(const std::string& album);
    // Each active album's name with the integer part of its "defaultWeightOdds" (autoreleased).
    static qx::Dictionary* getDefaultWeightOddsDictionary();
    // "Common", "Rare", "Epic"; "" for any other value.
    static std::string getRarityText(int rarity);

    static Collection* getSuperCardsCollectionCards();
    // The card is among the collected items of the super-cards collection.
    static bool isCardCollected(const std::string& card);
    // A card of an active album.
    static bool isSuperCardsCardNameExist(const std::string& card);
    // The cards of the active albums.
    static int getTotalNumOfSuperCardsCollectionCards();
    // Distinct cards held, those of albums no longer active included.
    static int getTotalNumOfCollectedSuperCardsCollectionCards();
    // Distinct cards held of the active albums only: the count to set against the total of the active albums.
    static int getTotalNumOfCollectedActiveAlbumsCards();
    static std::vector<std::string> getCollectedCardsForAlbum(const std::string& album);
    static std::vector<std::string> getNonCollectedCardsForAlbum(const std::string& album);
    static int getNumOfCollectedCardsForAlbum(const std::string& album);
    // Every card of the album is held; true for an album without cards, an inactive album and an unknown name.
    static bool isAlbumCompleted(const std::string& album);
    // True when there is no active album.
    static bool areAllAlbumsCompleted();
    // The seen flags whose value is false (a card is new to the player until its face has been shown);
    // cards no longer in an active album still count.
    static int getNumberOfUnseenCards();
    // A new card node without its pictures (autoreleased).
    static SuperCard* getSuperCardForCardName(const std::string& card);

    // One copy of a won card: nothing for a card outside the active albums; a first copy is marked unseen
    // (new); the collection counts the copy and backs the player data up; then "SUPER_CARDS_CARD_COLLECTED"
    // is reported with the card, its rarity text, the pack, the open machine, the copies held now
    // ("amountBefore", this one included) and the album. The card that completes its album is stored in one
    // commit with the album's prize owed (OwedPrizes, albumPrizeId) until the album's popup pays it.
    static void addSuperCardsCollectionCard(const std::string& card, const std::string& packId,
                                            const Wallet::Credit& albumPrize = Wallet::Credit());
    // The album prize in the bet currency of the open machine: black diamonds (a whole count) on a
    // black-diamond machine, coins on every other.
    static bool paysAlbumPrizeInBlackDiamonds();
    static Wallet::Credit albumPrizeCredit(double prize);
    static std::string albumPrizeId(const std::string& album);
};
