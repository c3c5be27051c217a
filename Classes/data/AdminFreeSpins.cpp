/*
 * Turns a dictionary holding a free-spin grant into a checked object and back again. init reads
 * the members, drops the tags that name no machine, then tests the numbers and the list each
 * remaining tag belongs to; a failure at any of these points makes it return false.
 * convertToDictonary writes the same keys that init demands, so its result can be read by init
 * again.
 */
#include "data/AdminFreeSpins.h"

#include <algorithm>

#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/ParseUtils.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"

namespace {

// init asks for each of these before it reads any value. convertToDictonary has to write every key
// named here, or a grant read back from its output would be refused.
const char* const kKeys[] = {"message", "themetags", "free_spins", "bet", "is_vip"};

// Cuts at each comma and skips empty pieces: "a,,b" gives "a" and "b", and "" gives no tag. Spaces
// are kept, so "a, b" yields " b", which is a different tag from "b".
std::vector<std::string> splitTags(const std::string& text) {
    std::vector<std::string> tags;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        // The end of the text counts as a last comma, so the final piece takes the same path as
        // the others; start then becomes size + 1 and the loop ends.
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

// The key check comes first, so a missing key leaves the object untouched. A later refusal can
// leave the message and tags already filled in, so an object whose init returned false must not be
// used.
bool AdminFreeSpins::init(qx::Dictionary* dictionary) {
    if (!dictionary) return false;
    for (const char* key : kKeys) {
        if (!dictionary->objectForKey(key)) {
            SmartLogger::log("AdminFreeSpins::init - no %s", key);
            return false;
        }
    }
    _message = ParseUtils::parseString(dictionary, "message");
    _themeTags = splitTags(ParseUtils::parseString(dictionary, "themetags"));
    // Has to run before the empty check and the list check below: an unknown tag costs only
    // itself, while a known machine of the wrong list refuses the whole grant.
    removeNonMachineThemeTags();
    // The spins granted and the bet they are played at reach the wallet: a grant with either out of range is
    // refused whole.
    double bet = 0.0;
    if (!ParseUtils::readCount(dictionary, "free_spins", _freeSpins, "AdminFreeSpins::init") ||
        !ParseUtils::readNumber(dictionary, "bet", 0.0, static_cast<double>(ReplyReader::kMaxAmount), bet,
                                "AdminFreeSpins::init")) {
        return false;
    }
    // Narrowed only after the range check was made on the double; the stored bet is the nearest
    // float, so 0.1 is kept approximately.
    _bet = static_cast<float>(bet);
    _isVip = ParseUtils::parseBool(dictionary, "is_vip");

    // A grant with no machine left could never be played nor offered; refusing it keeps the stored one.
    if (_themeTags.empty()) {
        SmartLogger::log("AdminFreeSpins::init - no machine in the grant");
        return false;
    }
    for (const std::string& tag : _themeTags) {
        // is_vip picks one list for the whole grant. With is_vip set and tags "a,b", where only
        // "a" is a lounge machine, the grant is refused rather than cut down to "a".
        const bool listed = _isVip ? AppSettings::isVipLoungeTheme(tag) : AppSettings::getStageIndex(tag) != -1;
        if (!listed) {
            SmartLogger::log("AdminFreeSpins::init - %s is not in the grant's machine list", tag.c_str());
            return false;
        }
    }
    return true;
}

// Collects the survivors in a second list and swaps it in at the end, so the list is not changed
// while the loop walks it.
void AdminFreeSpins::removeNonMachineThemeTags() {
    std::vector<std::string> kept;
    for (const std::string& tag : _themeTags) {
        if (AppSettings::isMachine(tag)) {
            kept.push_back(tag);
        } else {
            SmartLogger::log("AdminFreeSpins: Invalid themeTag - %s", tag.c_str());
        }
    }
    _themeTags.swap(kept);
}

qx::Dictionary* AdminFreeSpins::convertToDictonary() const {
    std::string tags;
    for (const std::string& tag : _themeTags) {
        // The joined text itself tells whether a comma is due: "a" is added bare, then ",b". This
        // relies on no tag being empty, which splitTags ensures.
        if (!tags.empty()) tags += ",";
        tags += tag;
    }
    qx::Dictionary* dictionary = qx::Dictionary::create();
    dictionary->setObject(qx::String::create(_message), "message");
    dictionary->setObject(qx::String::create(tags), "themetags");
    dictionary->setObject(qx::Number::createWithInt(_freeSpins), "free_spins");
    dictionary->setObject(qx::Number::create(_bet), "bet");
    dictionary->setObject(qx::Bool::create(_isVip), "is_vip");
    return dictionary;
}

// Compares whole tags exactly, case included.
bool AdminFreeSpins::hasFreeSpinsForThemeTag(const std::string& tag) const {
    return contains(_themeTags, tag);
}
