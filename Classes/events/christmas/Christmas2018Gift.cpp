/*
 * Turns one server-style dictionary into a gift record, mapping the reward's currency name to a
 * constant on the way in and back to a name on request.
 */
#include "events/christmas/Christmas2018Gift.h"

#include <new>

#include "data/Dictionary.h"
#include "data/ParseUtils.h"

using namespace qx;

// The gift comes back autoreleased, so a holder must retain it; a null dictionary still yields a
// gift.
Christmas2018Gift* Christmas2018Gift::createWithParameters(Dictionary* dictionary) {
    Christmas2018Gift* gift = new (std::nothrow) Christmas2018Gift();
    if (!gift) return nullptr;
    gift->initWithParameters(dictionary);
    gift->autorelease();
    return gift;
}

bool Christmas2018Gift::initWithParameters(Dictionary* dictionary) {
    setGiftData(dictionary);
    return true;
}

// Null leaves the fields as they were.
void Christmas2018Gift::setGiftData(Dictionary* dictionary) {
    if (!dictionary) return;
    m_type = ParseUtils::parseInt(dictionary, "type");
    m_rewardCurrencyType = getRewardCurrencyTypeFromString(ParseUtils::parseString(dictionary, "reward_type"));
    m_rewardValue = ParseUtils::parseDouble(dictionary, "reward_value");
    m_isClaimed = ParseUtils::parseBool(dictionary, "is_claimed");
}

// The match is exact and anything unknown counts as coins, so "Gems" becomes REWARD_COINS and
// reads back as "coins".
int Christmas2018Gift::getRewardCurrencyTypeFromString(const std::string& text) {
    if (text == "black_diamonds") return REWARD_BLACK_DIAMONDS;
    if (text == "gems") return REWARD_GEMS;
    return REWARD_COINS;
}

std::string Christmas2018Gift::getRewardCurrencyAsString() const {
    if (m_rewardCurrencyType == REWARD_BLACK_DIAMONDS) return "black_diamonds";
    if (m_rewardCurrencyType == REWARD_GEMS) return "gems";
    return "coins";
}
