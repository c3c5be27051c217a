#include "events/Halloween2018Pumpkin.h"

#include <climits>
#include <new>

#include "data/Dictionary.h"
#include "data/ParseUtils.h"

using namespace qx;

namespace {
constexpr const char* kStagePrefix = "stage-";
constexpr size_t kStagePrefixLength = 6;
}  // namespace

Halloween2018Pumpkin* Halloween2018Pumpkin::createWithParameters(Dictionary* dictionary) {
    Halloween2018Pumpkin* pumpkin = new (std::nothrow) Halloween2018Pumpkin();
    if (!pumpkin) return nullptr;
    pumpkin->initWithParameters(dictionary);
    pumpkin->autorelease();
    return pumpkin;
}

bool Halloween2018Pumpkin::initWithParameters(Dictionary* dictionary) {
    setPumpkinData(dictionary);
    return true;
}

void Halloween2018Pumpkin::setPumpkinData(Dictionary* dictionary) {
    if (!dictionary) return;
    m_type = ParseUtils::parseInt(dictionary, "type");
    m_rewardCurrencyType = getRewardCurrencyTypeFromString(ParseUtils::parseString(dictionary, "reward_type"));
    m_rewardValue = ParseUtils::parseDouble(dictionary, "reward_value");
    m_isClaimed = ParseUtils::parseBool(dictionary, "is_claimed");
    const std::string placement = ParseUtils::parseString(dictionary, "placement");
    m_placement = getPlacementFromString(placement);
    if (m_placement == HALLOWEEN_PUMPKIN_2018_PLACEMENT_STAGE) m_themeTag = getThemeTagFromPlacement(placement);
}

int Halloween2018Pumpkin::getRewardCurrencyTypeFromString(const std::string& text) const {
    if (text == "black_diamonds") return CURRENCY_BLACK_DIAMONDS;
    if (text == "gems") return CURRENCY_GEMS;
    return CURRENCY_COINS;
}

HALLOWEEN_PUMPKIN_2018_PLACEMENT_TYPE Halloween2018Pumpkin::getPlacementFromString(const std::string& text) {
    if (text == "lobby") return HALLOWEEN_PUMPKIN_2018_PLACEMENT_LOBBY;
    if (text == "inbox") return HALLOWEEN_PUMPKIN_2018_PLACEMENT_INBOX;
    if (text == "store") return HALLOWEEN_PUMPKIN_2018_PLACEMENT_STORE;
    if (text == "trail") return HALLOWEEN_PUMPKIN_2018_PLACEMENT_TRAIL;
    if (text.find(kStagePrefix) != std::string::npos) return HALLOWEEN_PUMPKIN_2018_PLACEMENT_STAGE;
    return HALLOWEEN_PUMPKIN_2018_PLACEMENT_NONE;
}

std::string Halloween2018Pumpkin::getThemeTagFromPlacement(const std::string& text) {
    if (text.size() <= kStagePrefixLength) return "";
    if (text.find(kStagePrefix) == std::string::npos) return "";
    // The tag is what follows the first six characters, wherever the prefix stood.
    return text.substr(kStagePrefixLength);
}

std::string Halloween2018Pumpkin::getRewardCurrencyAsString() const {
    if (m_rewardCurrencyType == CURRENCY_BLACK_DIAMONDS) return "black_diamonds";
    if (m_rewardCurrencyType == CURRENCY_GEMS) return "gems";
    return "coins";
}

std::string Halloween2018Pumpkin::getPlacementAsString() const {
    switch (m_placement) {
        case HALLOWEEN_PUMPKIN_2018_PLACEMENT_LOBBY:
            return "lobby";
        case HALLOWEEN_PUMPKIN_2018_PLACEMENT_INBOX:
            return "inbox";
        case HALLOWEEN_PUMPKIN_2018_PLACEMENT_STORE:
            return "store";
        case HALLOWEEN_PUMPKIN_2018_PLACEMENT_TRAIL:
            return "trail";
        case HALLOWEEN_PUMPKIN_2018_PLACEMENT_STAGE:
            return kStagePrefix + m_themeTag;
        default:
            return "";
    }
}

bool Halloween2018Pumpkin::nodeTagForType(int type, int& tag) {
    const long long sum = static_cast<long long>(type) + kNodeTagBase;
    if (sum < INT_MIN || sum > INT_MAX) return false;
    tag = static_cast<int>(sum);
    return true;
}
