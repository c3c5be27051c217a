#pragma once
// The persistent state of the Christmas 2014 home and its calendar: the number of unopened gifts, the tree
// ornaments the player owns (the item collection "christmasHomeOrnamentCollection"), where each hung
// ornament sits on the tree (a property-list file in the writable folder), the two one-time flags the
// lobby and the home read, the Christmas 2014 dates and the coin value of the gifts.
// Static only; rendering thread.

#include <cstdint>
#include <string>

#include "base/Types.h"

class Collection;

class ChristmasTools {
public:
    ChristmasTools() = delete;

    static constexpr const char* kDidEnterHomeKey = "DID_ENTER_CHRISTMAS_2014_HOME";
    static constexpr const char* kHasExperiencedMorningKey = "HAS_EXPERIENCED_CHRISTMAS_2014_MORNING";
    static constexpr const char* kOrnamentCollectionTag = "christmasHomeOrnamentCollection";
    // The ornament file's name, right after the writable path (no separator of its own, no extension).
    static constexpr const char* kOrnamentFileName = "ORNAMENT_LOCATION_DICTIONARY_TAG";
    static constexpr const char* kOrnamentXKey = "xval";
    static constexpr const char* kOrnamentYKey = "yval";

    // ---- owned ornaments --------------------------------------------------------------------------
    // Marks the ornament owned when it is one of the collection's items (exact letters) and not yet owned.
    static void addChristmasItem(const std::string& itemTag);
    // The shared record of the ornament collection.
    static Collection* getChristmasItems();

    // ---- gifts ------------------------------------------------------------------------------------
    static void addChristmasGiftCount(int n);
    static void removeChristmasGiftCount(int n);
    static int getChristmasGiftCount();
    // The saved wins plus every gift at the prize of one gift.
    static int64_t getGiftsValue();
    // n gifts at 20 x level + 480 coins each, at the player's level now.
    static int64_t getPrizeByGiftsNumber(int n);

    // ---- where the hung ornaments sit -------------------------------------------------------------
    // Each call reads the file afresh; a missing file is an empty one.
    static bool getOrnamentSavedState(const std::string& itemTag);
    // The saved position, or (0, 0) when there is none.
    static qx::Vec2 getPositionOfOrnament(const std::string& itemTag);
    // Writes or replaces the ornament's entry and rewrites the file.
    static void saveOrnament(const std::string& itemTag, const qx::Vec2& position);
    // Removes the ornament's entry when there is one and rewrites the file.
    static void removeOrnament(const std::string& itemTag);
    static std::string getOrnamentFilePath();

    // ---- one-time flags ---------------------------------------------------------------------------
    static bool getHasExperiencedChristmas2014Morning();
    static std::string getHasExperiencedChristmas2014MorningUserDefaultsKey();
    static void setHasExperiencedChristmas2014Morning(bool experienced);
    static bool getDidEnterChristmas2014Home();
    static std::string getDidEnterChristmas2014HomeUserDefaultsKey();
    static void setDidEnterChristmas2014Home(bool entered);

    // ---- dates (the device's local calendar day, by the game's clock) ------------------------------
    // Before Christmas day, 25 December 2014.
    static bool isNowBeforeChristmas2014();
    // Christmas day or later.
    static bool isNowAfterChristmas2014();
    // 25 to 29 December 2014: from Christmas day up to, not including, the end day.
    static bool isNowChristmas2014Period();
    // "dd:hh:mm:ss" until Christmas day's midnight.
    static std::string getTimeUntilChristmasString();
};
