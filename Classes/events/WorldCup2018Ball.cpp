#include "events/WorldCup2018Ball.h"

#include <climits>
#include <new>

#include "data/Dictionary.h"
#include "data/ParseUtils.h"

using namespace qx;

namespace {
constexpr const char* kStagePrefix = "stage-";
constexpr size_t kStagePrefixLength = 6;
}  // namespace

WorldCup2018Ball* WorldCup2018Ball::createWithParameters(Dictionary* dictionary) {
    WorldCup2018Ball* ball = new (std::nothrow) WorldCup2018Ball();
    if (!ball) return nullptr;
    ball->initWithParameters(dictionary);
    ball->autorelease();
    return ball;
}

bool WorldCup2018Ball::initWithParameters(Dictionary* dictionary) {
    setBallData(dictionary);
    return true;
}

void WorldCup2018Ball::setBallData(Dictionary* dictionary) {
    if (!dictionary) return;
    m_type = ParseUtils::parseInt(dictionary, "type");
    m_rewardCurrencyType = getRewardCurrencyTypeFromString(ParseUtils::parseString(dictionary, "reward_type"));
    m_rewardValue = ParseUtils::parseDouble(dictionary, "reward_value");
    m_isClaimed = ParseUtils::parseBool(dictionary, "is_claimed");
    const std::string placement = ParseUtils::parseString(dictionary, "placement");
    m_placement = getPlacementFromString(placement);
    if (m_placement == WORLD_CUP_BALL_2018_PLACEMENT_STAGE) m_themeTag = getThemeTagFromPlacement(placement);
}

int WorldCup2018Ball::getRewardCurrencyTypeFromString(const std::string& text) const {
    if (text == "black_diamonds") return CURRENCY_BLACK_DIAMONDS;
    if (text == "gems") return CURRENCY_GEMS;
    return CURRENCY_COINS;
}

WORLD_CUP_BALL_2018_PLACEMENT_TYPE WorldCup2018Ball::getPlacementFromString(const std::string& text) {
    if (text == "lobby") return WORLD_CUP_BALL_2018_PLACEMENT_LOBBY;
    if (text == "inbox") return WORLD_CUP_BALL_2018_PLACEMENT_INBOX;
    if (text == "store") return WORLD_CUP_BALL_2018_PLACEMENT_STORE;
    if (text == "trail") return WORLD_CUP_BALL_2018_PLACEMENT_TRAIL;
    if (text.find(kStagePrefix) != std::string::npos) return WORLD_CUP_BALL_2018_PLACEMENT_STAGE;
    return WORLD_CUP_BALL_2018_PLACEMENT_NONE;
}

std::string WorldCup2018Ball::getThemeTagFromPlacement(const std::string& text) {
    if (text.size() <= kStagePrefixLength) return "";
    if (text.find(kStagePrefix) == std::string::npos) return "";
    // The tag is what follows the first six characters, wherever the prefix stood.
    return text.substr(kStagePrefixLength);
}

std::string WorldCup2018Ball::getRewardCurrencyAsString() const {
    if (m_rewardCurrencyType == CURRENCY_BLACK_DIAMONDS) return "black_diamonds";
    if (m_rewardCurrencyType == CURRENCY_GEMS) return "gems";
    return "coins";
}

std::string WorldCup2018Ball::getPlacementAsString() const {
    switch (m_placement) {
        case WORLD_CUP_BALL_2018_PLACEMENT_LOBBY:
            return "lobby";
        case WORLD_CUP_BALL_2018_PLACEMENT_INBOX:
            return "inbox";
        case WORLD_CUP_BALL_2018_PLACEMENT_STORE:
            return "store";
        case WORLD_CUP_BALL_2018_PLACEMENT_TRAIL:
            return "trail";
        case WORLD_CUP_BALL_2018_PLACEMENT_STAGE:
            return kStagePrefix + m_themeTag;
        default:
            return "";
    }
}

bool WorldCup2018Ball::nodeTagForType(int type, int& tag) {
    const long long sum = static_cast<long long>(type) + kNodeTagBase;
    if (sum < INT_MIN || sum > INT_MAX) return false;
    tag = static_cast<int>(sum);
    return true;
}
