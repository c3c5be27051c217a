#pragma once
// The Christmas 2014 season and the two player flags of its home: whether the player has entered the
// Christmas home, and whether the Christmas-morning greeting has been shown (once per player).

class ChristmasTools {
public:
    ChristmasTools() = delete;

    static constexpr const char* kDidEnterHomeKey = "DID_ENTER_CHRISTMAS_2014_HOME";
    static constexpr const char* kHasExperiencedMorningKey = "HAS_EXPERIENCED_CHRISTMAS_2014_MORNING";

    // From Christmas Eve 2014 to the end of Epiphany, 6 January 2015, in the player's local time, by the
    // game's clock.
    static bool isNowChristmas2014Period();
    static bool getDidEnterChristmas2014Home();
    static void setDidEnterChristmas2014Home(bool entered);
    static bool getHasExperiencedChristmas2014Morning();
    static void setHasExperiencedChristmas2014Morning(bool experienced);
    // Adds n to the player's stored number of Christmas gifts (the gifts the home can send to friends).
    static void addChristmasGiftCount(int n);
};
