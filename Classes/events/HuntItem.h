#pragma once
// One hidden item of a hunt: the screen it hides on (its placement, and the machine's theme tag when it
// hides in a machine), its picture number (the JSON "type"), the currency and amount it pays and whether the
// player has already collected it. Made from one item dictionary of the hunt's data service ("placement"
// String, "type" Integer, "reward_type" String, "reward_value" Double, "is_claimed" Bool), read with the
// lenient dictionary readers; "direction" is not read. The hunt manager owns the records. Each hunt names
// its record with a subclass that gives the node tag base of its items.

#include <new>
#include <string>

#include "base/Ref.h"
#include "data/CurrencyType.h"

namespace qx {
class Dictionary;
}

enum HUNT_PLACEMENT_TYPE {
    HUNT_PLACEMENT_LOBBY = 0,
    HUNT_PLACEMENT_INBOX = 1,
    HUNT_PLACEMENT_STORE = 2,
    HUNT_PLACEMENT_TRAIL = 3,
    HUNT_PLACEMENT_STAGE = 4,
    HUNT_PLACEMENT_NONE = 5,
};

class HuntItem : public qx::Ref {
public:
    // Never fails: a dictionary without a key gives that field its empty value.
    bool initWithParameters(qx::Dictionary* dictionary);
    void setItemData(qx::Dictionary* dictionary);

    // Exact, case-sensitive: "black_diamonds" 2, "gems" 1, any other text 0 (coins).
    int getRewardCurrencyTypeFromString(const std::string& text) const;
    // "lobby", "inbox", "store", "trail" exactly; else any text holding "stage-" is a machine; else none.
    static HUNT_PLACEMENT_TYPE getPlacementFromString(const std::string& text);
    // The placement less its first six characters when it holds "stage-" and has at least seven; else "".
    static std::string getThemeTagFromPlacement(const std::string& text);
    // "black_diamonds", "gems", or "coins" for any other value.
    std::string getRewardCurrencyAsString() const;
    // The placement's text; a machine gives "stage-" and its theme tag, none gives "".
    std::string getPlacementAsString() const;

    // The node tag of an item of this type under that base; false (tag untouched) when the sum leaves the
    // int range.
    static bool nodeTagForType(int base, int type, int& tag);

    int m_type = 0;
    int m_rewardCurrencyType = CURRENCY_COINS;
    HUNT_PLACEMENT_TYPE m_placement = HUNT_PLACEMENT_NONE;
    double m_rewardValue = 0.0;
    bool m_isClaimed = false;
    std::string m_themeTag;

protected:
    HuntItem() = default;
    // Made and autoreleased, or nullptr.
    template <class Item>
    static Item* createItem(qx::Dictionary* dictionary) {
        Item* item = new (std::nothrow) Item();
        if (!item) return nullptr;
        item->initWithParameters(dictionary);
        item->autorelease();
        return item;
    }
};

// One hunt's record: its name, its placement names and the base of its node tags.
#define QX_HUNT_PLACEMENTS(PREFIX)                                       \
    using PREFIX##_TYPE = HUNT_PLACEMENT_TYPE;                           \
    constexpr HUNT_PLACEMENT_TYPE PREFIX##_LOBBY = HUNT_PLACEMENT_LOBBY; \
    constexpr HUNT_PLACEMENT_TYPE PREFIX##_INBOX = HUNT_PLACEMENT_INBOX; \
    constexpr HUNT_PLACEMENT_TYPE PREFIX##_STORE = HUNT_PLACEMENT_STORE; \
    constexpr HUNT_PLACEMENT_TYPE PREFIX##_TRAIL = HUNT_PLACEMENT_TRAIL; \
    constexpr HUNT_PLACEMENT_TYPE PREFIX##_STAGE = HUNT_PLACEMENT_STAGE; \
    constexpr HUNT_PLACEMENT_TYPE PREFIX##_NONE = HUNT_PLACEMENT_NONE
