/*
 * Converts between the server's texts and a hunt item's fields: setItemData fills the record from
 * a dictionary, and the AsString methods turn it back into text for reports and the collected
 * record. The two directions have to stay in step, because stored records are compared as text.
 */
#include "events/HuntItem.h"

#include <climits>

#include "data/Dictionary.h"
#include "data/ParseUtils.h"

using namespace qx;

namespace {
constexpr const char* kStagePrefix = "stage-";
// Has to equal the number of characters in kStagePrefix.
constexpr size_t kStagePrefixLength = 6;
}  // namespace

bool HuntItem::initWithParameters(Dictionary* dictionary) {
    setItemData(dictionary);
    return true;
}

void HuntItem::setItemData(Dictionary* dictionary) {
    // Without a dictionary the fields keep their values, which on a new item are the defaults.
    if (!dictionary) return;
    m_type = ParseUtils::parseInt(dictionary, "type");
    m_rewardCurrencyType = getRewardCurrencyTypeFromString(ParseUtils::parseString(dictionary, "reward_type"));
    m_rewardValue = ParseUtils::parseDouble(dictionary, "reward_value");
    m_isClaimed = ParseUtils::parseBool(dictionary, "is_claimed");
    const std::string placement = ParseUtils::parseString(dictionary, "placement");
    m_placement = getPlacementFromString(placement);
    // Other placements leave the theme tag alone. On a new item it is then empty, which matches
    // the "" the manager passes when it looks up the lobby, inbox, store or trail.
    if (m_placement == HUNT_PLACEMENT_STAGE) m_themeTag = getThemeTagFromPlacement(placement);
}

int HuntItem::getRewardCurrencyTypeFromString(const std::string& text) const {
    if (text == "black_diamonds") return CURRENCY_BLACK_DIAMONDS;
    if (text == "gems") return CURRENCY_GEMS;
    return CURRENCY_COINS;
}

HUNT_PLACEMENT_TYPE HuntItem::getPlacementFromString(const std::string& text) {
    if (text == "lobby") return HUNT_PLACEMENT_LOBBY;
    if (text == "inbox") return HUNT_PLACEMENT_INBOX;
    if (text == "store") return HUNT_PLACEMENT_STORE;
    if (text == "trail") return HUNT_PLACEMENT_TRAIL;
    // The prefix may stand anywhere in the text, so this looser test comes after the exact names.
    if (text.find(kStagePrefix) != std::string::npos) return HUNT_PLACEMENT_STAGE;
    return HUNT_PLACEMENT_NONE;
}

std::string HuntItem::getThemeTagFromPlacement(const std::string& text) {
    // "stage-" alone has no tag and gives ""; "stage-pirates" gives "pirates".
    if (text.size() <= kStagePrefixLength) return "";
    if (text.find(kStagePrefix) == std::string::npos) return "";
    // The tag is what follows the first six characters, wherever the prefix stood.
    return text.substr(kStagePrefixLength);
}

std::string HuntItem::getRewardCurrencyAsString() const {
    if (m_rewardCurrencyType == CURRENCY_BLACK_DIAMONDS) return "black_diamonds";
    if (m_rewardCurrencyType == CURRENCY_GEMS) return "gems";
    return "coins";
}

std::string HuntItem::getPlacementAsString() const {
    switch (m_placement) {
        case HUNT_PLACEMENT_LOBBY:
            return "lobby";
        case HUNT_PLACEMENT_INBOX:
            return "inbox";
        case HUNT_PLACEMENT_STORE:
            return "store";
        case HUNT_PLACEMENT_TRAIL:
            return "trail";
        case HUNT_PLACEMENT_STAGE:
            return kStagePrefix + m_themeTag;
        default:
            return "";
    }
}

bool HuntItem::nodeTagForType(int base, int type, int& tag) {
    // The sum is made in 64 bits so it cannot overflow before the check. With base 201808220, type
    // 3 gives 201808223, while type 2000000000 gives 2201808220, above the int limit of
    // 2147483647, and is refused.
    const long long sum = static_cast<long long>(type) + base;
    if (sum < INT_MIN || sum > INT_MAX) return false;
    tag = static_cast<int>(sum);
    return true;
}
