#pragma once
// One hidden World Cup ball of the hunt: the screen it hides on (its placement, and the machine's theme tag
// when it hides in a machine), its picture number (the JSON "type"), the currency and amount it pays and
// whether the player has already collected it. Made from one item dictionary of WorldCup2018Service
// ("placement" String, "type" Integer, "reward_type" String, "reward_value" Double, "is_claimed" Bool),
// read with the lenient dictionary readers; "direction" is not read. The hunt manager owns the records.

#include <string>

#include "base/Ref.h"
#include "data/CurrencyType.h"

namespace qx {
class Dictionary;
}

enum WORLD_CUP_BALL_2018_PLACEMENT_TYPE {
    WORLD_CUP_BALL_2018_PLACEMENT_LOBBY = 0,
    WORLD_CUP_BALL_2018_PLACEMENT_INBOX = 1,
    WORLD_CUP_BALL_2018_PLACEMENT_STORE = 2,
    WORLD_CUP_BALL_2018_PLACEMENT_TRAIL = 3,
    WORLD_CUP_BALL_2018_PLACEMENT_STAGE = 4,
    WORLD_CUP_BALL_2018_PLACEMENT_NONE = 5,
};

class WorldCup2018Ball : public qx::Ref {
public:
    // The ball's node on a screen is tagged with its type plus this base.
    static constexpr int kNodeTagBase = -60422036;

    // Never fails: a dictionary without a key gives that field its empty value.
    static WorldCup2018Ball* createWithParameters(qx::Dictionary* dictionary);
    bool initWithParameters(qx::Dictionary* dictionary);
    void setBallData(qx::Dictionary* dictionary);

    // Exact, case-sensitive: "black_diamonds" 2, "gems" 1, any other text 0 (coins).
    int getRewardCurrencyTypeFromString(const std::string& text) const;
    // "lobby", "inbox", "store", "trail" exactly; else any text holding "stage-" is a machine; else none.
    static WORLD_CUP_BALL_2018_PLACEMENT_TYPE getPlacementFromString(const std::string& text);
    // The placement less its first six characters when it holds "stage-" and has at least seven; else "".
    static std::string getThemeTagFromPlacement(const std::string& text);
    // "black_diamonds", "gems", or "coins" for any other value.
    std::string getRewardCurrencyAsString() const;
    // The placement's text; a machine gives "stage-" and its theme tag, none gives "".
    std::string getPlacementAsString() const;

    // The node tag of a ball of this type; false (tag untouched) when the sum leaves the int range.
    static bool nodeTagForType(int type, int& tag);

    int m_type = 0;
    int m_rewardCurrencyType = CURRENCY_COINS;
    WORLD_CUP_BALL_2018_PLACEMENT_TYPE m_placement = WORLD_CUP_BALL_2018_PLACEMENT_NONE;
    double m_rewardValue = 0.0;
    bool m_isClaimed = false;
    std::string m_themeTag;
};
