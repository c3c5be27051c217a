#include "events/EasterEgg2018.h"

#include <climits>
#include <new>

#include "data/Dictionary.h"
#include "data/ParseUtils.h"

using namespace qx;

namespace {
constexpr const char* kStagePrefix = "stage-";
constexpr size_t kStagePrefixLength = 6;
}  // namespace

EasterEgg2018* EasterEgg2018::createWithParameters(Dictionary* dictionary) {
    EasterEgg2018* egg = new (std::nothrow) EasterEgg2018();
    if (!egg) return nullptr;
    egg->initWithParameters(dictionary);
    egg->autorelease();
    return egg;
}

bool EasterEgg2018::initWithParameters(Dictionary* dictionary) {
    setEggData(dictionary);
    return true;
}

void EasterEgg2018::setEggData(Dictionary* dictionary) {
    if (!dictionary) return;
    m_type = ParseUtils::parseInt(dictionary, "type");
    m_rewardCurrencyType = getRewardCurrencyTypeFromString(ParseUtils::parseString(dictionary, "reward_type"));
    m_rewardValue = ParseUtils::parseDouble(dictionary, "reward_value");
    m_isClaimed = ParseUtils::parseBool(dictionary, "is_claimed");
    const std::string placement = ParseUtils::parseString(dictionary, "placement");
    m_placement = getPlacementFromString(placement);
    if (m_placement == EASTER_EGG_2018_PLACEMENT_STAGE) m_themeTag = getThemeTagFromPlacement(placement);
}

int EasterEgg2018::getRewardCurrencyTypeFromString(const std::string& text) const {
    if (text == "black_diamonds") return CURRENCY_BLACK_DIAMONDS;
    if (text == "gems") return CURRENCY_GEMS;
    return CURRENCY_COINS;
}

EASTER_EGG_2018_PLACEMENT_TYPE EasterEgg2018::getPlacementFromString(const std::string& text) {
    if (text == "lobby") return EASTER_EGG_2018_PLACEMENT_LOBBY;
    if (text == "inbox") return EASTER_EGG_2018_PLACEMENT_INBOX;
    if (text == "store") return EASTER_EGG_2018_PLACEMENT_STORE;
    if (text == "trail") return EASTER_EGG_2018_PLACEMENT_TRAIL;
    if (text.find(kStagePrefix) != std::string::npos) return EASTER_EGG_2018_PLACEMENT_STAGE;
    return EASTER_EGG_2018_PLACEMENT_NONE;
}

std::string EasterEgg2018::getThemeTagFromPlacement(const std::string& text) {
    if (text.size() <= kStagePrefixLength) return "";
    if (text.find(kStagePrefix) == std::string::npos) return "";
    // The tag is what follows the first six characters, wherever the prefix stood.
    return text.substr(kStagePrefixLength);
}

std::string EasterEgg2018::getRewardCurrencyAsString() const {
    if (m_rewardCurrencyType == CURRENCY_BLACK_DIAMONDS) return "black_diamonds";
    if (m_rewardCurrencyType == CURRENCY_GEMS) return "gems";
    return "coins";
}

std::string EasterEgg2018::getPlacementAsString() const {
    switch (m_placement) {
        case EASTER_EGG_2018_PLACEMENT_LOBBY:
            return "lobby";
        case EASTER_EGG_2018_PLACEMENT_INBOX:
            return "inbox";
        case EASTER_EGG_2018_PLACEMENT_STORE:
            return "store";
        case EASTER_EGG_2018_PLACEMENT_TRAIL:
            return "trail";
        case EASTER_EGG_2018_PLACEMENT_STAGE:
            return kStagePrefix + m_themeTag;
        default:
            return "";
    }
}

bool EasterEgg2018::nodeTagForType(int type, int& tag) {
    const long long sum = static_cast<long long>(type) + kNodeTagBase;
    if (sum < INT_MIN || sum > INT_MAX) return false;
    tag = static_cast<int>(sum);
    return true;
}
