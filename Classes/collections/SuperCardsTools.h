#pragma once
// Questions about the super-card albums, answered from the catalogue file "super_cards_info.plist":
// a root dictionary whose "albums" array holds, per album, "name", "isActive" ("1" for an album the game
// shows), "isVipAlbum", "description", "defaultWeightOdds" and the "cards" (each with "name", "rarity",
// "id"). Every scalar of the property list arrives as text. Without the file there are no albums.

#include <string>
#include <vector>

namespace qx {
class Array;
class Dictionary;
}  // namespace qx

class SuperCardsTools {
public:
    SuperCardsTools() = delete;

    static constexpr const char* kCatalogueFile = "super_cards_info.plist";

    // The catalogue file read afresh (autoreleased; an empty dictionary when it is missing or unreadable).
    static qx::Dictionary* getPlistDefaultsDictionary();
    // The album entries whose "isActive" is exactly "1", in file order (autoreleased).
    static qx::Array* getAlbumsArray();
    // The cards of all active albums, album after album.
    static std::vector<std::string> getAllCardsList();
    // Each active album's name with the integer part of its "defaultWeightOdds" (autoreleased).
    static qx::Dictionary* getDefaultWeightOddsDictionary();
    // The card is among the collected items of the super-cards collection.
    static bool isCardCollected(const std::string& card);
    // The seen flags whose value is false (a card is new to the player until its face has been shown);
    // cards no longer in an active album still count.
    static int getNumberOfUnseenCards();
};
