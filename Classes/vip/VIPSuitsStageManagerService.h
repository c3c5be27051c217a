#pragma once
// The numbers of the VIP suits and their draws: the one-in-N chance of each of the four card suits on a
// spin, the weights of the four prizes of a completed set, and the win factor that sizes a coin prize.
// Built-in values until the game server answers "getvipsuitsoddsandwinfactor.php"; the VIP suits manager
// owns one service (made by its init, which sends the first request) and asks it again on every entry into
// a suits machine and on the machine's odds refresh.
//
// A reply is taken whole or not at all: it needs "winFactor", "suitOddsDictionary" and
// "prizeOddsDictionary", each an integer or a string holding exactly one (the two dictionaries: objects of
// such values). The win factor must be at least 2 (a coin prize is lo + r mod (f - lo) times the bet, lo =
// f / 10), no odds or weight may be negative and the weights must total at most 2^31 - 1; members of the
// dictionaries outside the four keys are ignored. Anything else is logged and every value in force stays.
// A member named twice keeps its last value and takes the last place of the order (the prize draw walks the
// weights in that order).
//
// Two facts about the player live in the key-value store: "firstVIPSuitsSpinKey", the total spin count when
// the feature was first met (written once per device), and "didEverWinVIPSuitsKey". A player who never
// completed the set gets all four suits on the first valid spin more than 9 spins after that count.
// Every draw goes through RandomSource. Game thread only.

#include <cstdint>
#include <string>

#include "base/Ref.h"

namespace qx {
class Dictionary;
}

enum VIPSuitType { VIP_SUIT_HEART = 0, VIP_SUIT_SPADE = 1, VIP_SUIT_DIAMOND = 2, VIP_SUIT_CLUB = 3 };

enum VIPSuitPrizeType {
    VIP_SUIT_PRIZE_FREE_COINS = 0,
    VIP_SUIT_PRIZE_FREE_SPINS = 1,
    VIP_SUIT_PRIZE_BONUS = 2,
    VIP_SUIT_PRIZE_MYSTERY_BOX = 3
};

class VIPSuitsStageManagerService : public qx::Ref {
public:
    static constexpr const char* kEndpoint = "getvipsuitsoddsandwinfactor.php";
    static constexpr const char* kReplyTag = "VIPSuits Service";
    static constexpr const char* kFirstSpinKey = "firstVIPSuitsSpinKey";
    static constexpr const char* kDidEverWinKey = "didEverWinVIPSuitsKey";
    static constexpr int kDefaultWinFactor = 20;
    static constexpr int kLowestWinFactor = 2;
    // The guaranteed first set comes once the spins since the first meeting exceed this.
    static constexpr int64_t kSpinsBeforeFirstSet = 9;

    // Autoreleased, initialised (its first request sent); nullptr when it cannot be made.
    static VIPSuitsStageManagerService* create();
    ~VIPSuitsStageManagerService() override;
    virtual bool init();

    void loadDefaults();
    void pollServer();
    void responseServer(qx::Ref* reply);

    // One draw for the suit: the first-set guarantee, else one chance in its odds (never without odds or
    // with odds 0).
    bool shouldWinSuit(VIPSuitType suit);
    // The coins of a coin prize: the open stage's total bet of the spin times lo + r mod (f - lo); 0 without
    // a stage.
    int64_t getWin();
    // 10, 15 or 20 free spins, weighted 70, 20, 10.
    unsigned int getFreeSpins();
    // A prize by the weights, walked in their order (a total of 0 draws below 100); free coins when the walk
    // runs out.
    VIPSuitPrizeType getRandomPrize();

    void setFirstSuitsSpin();
    bool didEverWinVIPSuits() const;
    void raiseDidEverWinVIPSuits();

    // The key's value; spade for a key outside the four, free coins for a prize key outside the four.
    static VIPSuitType VIPSuitTypeStringToEnum(const std::string& key);
    static VIPSuitPrizeType VIPSuitPrizeTypeStringToEnum(const std::string& key);
    // The key of a value 0 to 3; "" for any other value.
    static std::string VIPSuitTypeEnumToString(int value);
    static std::string VIPSuitPrizeTypeEnumToString(int value);
    // "FREE COINS", "FREE SPINS", "BONUS", "MYSTERY BOX"; "FREE SPINS" for a value outside 0, 2 and 3.
    static std::string VIPSuitPrizeTypeEnumToName(int value);

    int getWinFactor() const { return winFactor; }
    // Keyed by the enumeration values, in the order of the draw; the service keeps them.
    qx::Dictionary* getSuitOdds() const { return suitOdds; }
    qx::Dictionary* getPrizeWeights() const { return prizeWeights; }

protected:
    VIPSuitsStageManagerService() = default;

private:
    // Replaces the dictionary (held) by a new empty one.
    static void renew(qx::Dictionary*& dictionary);

    int winFactor = kDefaultWinFactor;
    qx::Dictionary* suitOdds = nullptr;
    qx::Dictionary* prizeWeights = nullptr;
};
