#include "data/AdminFreeSpins.h"

#include <algorithm>

#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/ParseUtils.h"
#include "net/SmartLogger.h"

namespace {

std::vector<std::string> splitTags(const std::string& text) {
    std::vector<std::string> tags;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (comma > start) tags.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return tags;
}

bool contains(const std::vector<std::string>& list, const std::string& tag) {
    return std::find(list.begin(), list.end(), tag) != list.end();
}

}  // namespace

AdminFreeSpins* AdminFreeSpins::create(qx::Dictionary* dictionary) {
    return qx::createWith(new (std::nothrow) AdminFreeSpins(), dictionary);
}

AdminFreeSpins::~AdminFreeSpins() {
    QX_SAFE_RELEASE_NULL(_dictionary);
}

bool AdminFreeSpins::init(qx::Dictionary* dictionary) {
    if (!dictionary) return false;
    _message = ParseUtils::parseString(dictionary, "message");
    _freeSpins = ParseUtils::parseInt(dictionary, "free_spins");
    _bet = ParseUtils::parseDouble(dictionary, "bet");
    _isVip = ParseUtils::parseBool(dictionary, "is_vip");

    const std::vector<std::string> machines = GameConstants::getStageTags();
    for (const std::string& tag : splitTags(ParseUtils::parseString(dictionary, "themetags"))) {
        if (contains(machines, tag) || AppSettings::isVipLoungeTheme(tag)) {
            _themeTags.push_back(tag);
        } else {
            SmartLogger::log("AdminFreeSpins: Invalid themeTag - %s", tag.c_str());
        }
    }
    // A grant for no machine the game knows cannot be played; refusing it keeps the stored grant in place.
    if (_themeTags.empty()) {
        SmartLogger::log("AdminFreeSpins::init - no known machine in the grant");
        return false;
    }
    // Every granted machine must be reachable from the list it is played from.
    for (const std::string& tag : _themeTags) {
        const bool listed = _isVip ? AppSettings::isVipLoungeTheme(tag) : contains(machines, tag);
        if (!listed) return false;
    }
    _dictionary = dictionary;
    _dictionary->retain();
    return true;
}

bool AdminFreeSpins::hasFreeSpinsForThemeTag(const std::string& tag) const {
    return contains(_themeTags, tag);
}
