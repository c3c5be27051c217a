#pragma once
// One gift of the Christmas 2018 tree: its slot (1 to 10, the JSON "type"), the currency it pays (0 coins,
// 1 gems, 2 black diamonds), the amount and whether the player has opened it. Made from one gift
// dictionary of Christmas2018Service ("type" Integer, "reward_type" String, "reward_value" Double,
// "is_claimed" Bool), read with the lenient dictionary readers. The manager owns the records; the centre's
// gift items point at them.

#include <string>

#include "base/Ref.h"

namespace qx {
class Dictionary;
}

class Christmas2018Gift : public qx::Ref {
public:
    enum RewardCurrency { REWARD_COINS = 0, REWARD_GEMS = 1, REWARD_BLACK_DIAMONDS = 2 };
    static constexpr int kFirstType = 1;
    static constexpr int kLastType = 10;

    // Never fails: a dictionary without a key gives that field its empty value.
    static Christmas2018Gift* createWithParameters(qx::Dictionary* dictionary);
    bool initWithParameters(qx::Dictionary* dictionary);
    void setGiftData(qx::Dictionary* dictionary);

    // Exact, case-sensitive: "black_diamonds" 2, "gems" 1, any other text 0.
    static int getRewardCurrencyTypeFromString(const std::string& text);
    // "black_diamonds", "gems", or "coins" for any other value.
    std::string getRewardCurrencyAsString() const;
    // Types 5 and 10 hang on the tree; the others stand on the floor.
    static bool isHangingType(int type) { return type == 5 || type == 10; }

    int m_type = 0;
    int m_rewardCurrencyType = REWARD_COINS;
    double m_rewardValue = 0.0;
    bool m_isClaimed = false;
};
