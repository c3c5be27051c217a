// Small server switches and polls of the hub: admin free spins, the minimum-bet table, the out-of-coins
// offer, the forwarding of a machine's odds reply and the image-ready notifications. All on the game thread.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/NotificationCenter.h"
#include "data/AdminFreeSpins.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/AssetNames.h"
#include "data/CurrencyType.h"
#include "data/DataTools.h"
#include "data/DeviceBridge.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/ImageParameters.h"
#include "data/Number.h"
#include "data/ParseUtils.h"
#include "data/ReplyReader.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "net/NetHooks.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"

namespace {

// The leading decimal number of a text ("250.5", "-3", "12abc" gives 12); "" when there is none. Only
// plain decimals: no hexadecimal, exponent, "inf" or "nan".
std::string leadingDecimal(const std::string& text, bool allowFraction) {
    // Blanks and tabs before the number are passed over but not returned; a line break in front is
    // not, so such a text gives "".
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    // The point is accepted without whole digits before it, so ".5" comes back as ".5" and reads
    // as 0.5.
    if (allowFraction && i < text.size() && text[i] == '.') {
        size_t point = i++;
        size_t fraction = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++fraction;
        // A point with no digit after it is given back: "12." returns "12", and scanning stops
        // before the point.
        if (fraction == 0) i = point;
        digits += fraction;
    }
    // Digits on both sides of the point count together, so a lone sign or a lone point has none
    // and gives "".
    return digits == 0 ? std::string() : text.substr(start, i - start);
}

// A text without a number gives 0.0, which callers cannot tell from a real "0". strtod sees just
// the filtered part, so "1e5" reads as 1.
double decimalNumber(const std::string& text) {
    const std::string number = leadingDecimal(text, true);
    return number.empty() ? 0.0 : std::strtod(number.c_str(), nullptr);
}

// The fraction is cut off, not rounded: "12.9" gives 12. Values outside the int range are held at
// its ends.
int decimalInteger(const std::string& text) {
    const std::string number = leadingDecimal(text, false);
    if (number.empty()) return 0;
    errno = 0;
    long long value = std::strtoll(number.c_str(), nullptr, 10);
    // strtoll itself stops at the ends of long long when the text is longer still, so these two
    // tests cover that case too; "3000000000" becomes 2147483647.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// The admin free-spins record of one reply element, or nullptr when a member is missing or not a text.
qx::Dictionary* adminFreeSpinsDictionary(const rapidjson::Value& element) {
    std::string message, bet, freeSpins, themeTags, isVip;
    if (!ReplyReader::readString(element, "message", message) || !ReplyReader::readString(element, "bet", bet) ||
        !ReplyReader::readString(element, "free_spins", freeSpins) ||
        !ReplyReader::readString(element, "themetags", themeTags) ||
        !ReplyReader::readString(element, "is_vip", isVip)) {
        return nullptr;
    }
    // An empty text refuses the record for these four members; is_vip is left out of the test.
    if (message.empty() || bet.empty() || freeSpins.empty() || themeTags.empty()) return nullptr;
    qx::Dictionary* dictionary = qx::Dictionary::create();
    dictionary->setObject(qx::String::create(message), "message");
    // The bet keeps its fraction while the spins below are whole. Contents are not checked here: a
    // text such as "abc" is stored as 0.
    dictionary->setObject(qx::Number::create(decimalNumber(bet)), "bet");
    dictionary->setObject(qx::Number::createWithInt(decimalInteger(freeSpins)), "free_spins");
    dictionary->setObject(qx::String::create(themeTags), "themetags");
    // Every text other than "0" counts as VIP, the empty one included.
    dictionary->setObject(qx::Bool::create(isVip != "0"), "is_vip");
    return dictionary;
}

}  // namespace

// ---- admin free spins ---------------------------------------------------------------------------------

void TaskManager::getAdminFreeSpins() {
    // The map is a copy, so adding the device id leaves the shared default parameters as they
    // were.
    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    fields["deviceid"] = DeviceBridge::getIMEI();
    postURL(g_baseApiUrl + "getadminfreespins.php", DataTools::mapToPOST(fields), "ADMIN_FREE_SPINS_DATA", this,
            callfuncO_selector(TaskManager::getAdminFreeSpinsResponse), POOL_REQUESTS);
}

void TaskManager::getAdminFreeSpinsResponse(qx::Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "TaskManager::getAdminFreeSpinsResponse", ReplyReader::Root::Array)) return;
    qx::NotificationCenter* center = qx::NotificationCenter::getInstance();
    for (const rapidjson::Value& element : document.GetArray()) {
        // An element that is not an object never reaches the member reads; it takes the same skip
        // path as an incomplete record, and the elements after it are still handled.
        qx::Dictionary* dictionary = element.IsObject() ? adminFreeSpinsDictionary(element) : nullptr;
        if (!dictionary) {
            SmartLogger::log("TaskManager::getAdminFreeSpinsResponse - element skipped");
            continue;
        }
        // A record the catalogue refuses gives nothing, and the stored one stays.
        AppSettings::setAdminFreeSpins(AdminFreeSpins::create(dictionary));
        // Posted after the setting was handed over, so an observer that reads it back does not run
        // too early. A reply with two usable elements posts twice.
        center->postNotification("ADMIN_FREE_SPINS_AVAILABLE");
    }
}

// ---- minimum bets -------------------------------------------------------------------------------------

void TaskManager::MinimumBetService_responsePollServerForData(qx::Ref* reply) {
    // There are three outcomes: a switched-off service clears the saved table, a reply that cannot
    // be used leaves it alone, and a good one replaces it whole.
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "TaskManager::MinimumBetService_responsePollServerForData")) return;
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    // A missing "is_enabled" counts as off and therefore clears the table. HasMember comes first
    // because rapidjson's operator[] must not be used for an absent member.
    const bool enabled =
        document.HasMember("is_enabled") && ParseUtils::parseDocumentBool(document["is_enabled"], false);
    if (!enabled) {
        store->setStringForKey("minimumBetsJson", "");
        store->flush();
        return;
    }
    if (!document.HasMember("minimum_bets") || !document["minimum_bets"].IsArray()) {
        SmartLogger::log("TaskManager::MinimumBetService_responsePollServerForData - no minimum_bets, table kept");
        return;
    }
    // The new table is built apart from the store, which is written once at the end; a return from
    // inside the loop therefore cannot leave half a table saved.
    qx::Dictionary* table = qx::Dictionary::create();
    // Records are keyed by their position as text, "0", "1", "2" and so on, without gaps.
    int position = 0;
    for (const rapidjson::Value& element : document["minimum_bets"].GetArray()) {
        if (!element.IsObject()) {
            SmartLogger::log("TaskManager::MinimumBetService_responsePollServerForData - Parse Error");
            return;
        }
        // An element lacking either member ends the list instead of refusing it: if the second of
        // three has no "bet_index", the table is saved with record "0" alone.
        if (!element.HasMember("starting_level") || !element.HasMember("bet_index")) break;
        const int startingLevel = ParseUtils::parseDocumentInt(element["starting_level"], 0);
        const int betIndex = ParseUtils::parseDocumentInt(element["bet_index"], 0);
        // The index picks a coin bet: one outside the bet table spoils the whole table.
        if (betIndex < 0 || betIndex >= kCoinBetCount) {
            SmartLogger::log(
                "TaskManager::MinimumBetService_responsePollServerForData - bet_index %d refused, "
                "table kept",
                betIndex);
            return;
        }
        qx::Dictionary* record = qx::Dictionary::create();
        record->setObject(qx::Number::createWithInt(startingLevel), "starting_level");
        record->setObject(qx::Number::createWithInt(betIndex), "bet_index");
        table->setObject(record, std::to_string(position++));
    }
    store->setStringForKey("minimumBetsJson", AppSettings::dictionaryToJSON(table));
    store->flush();
}

// ---- out-of-coins offer -------------------------------------------------------------------------------

void TaskManager::responseDynamicNoMoreCoins(qx::Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "TaskManager::responseDynamicNoMoreCoins")) return;
    // This is a reference to the shared offer, so each member takes effect as soon as it is read.
    // The order matters: a malformed member ends the handling with the earlier ones already
    // applied.
    NoMoreCoinsOffer& offer = AppServices::get().noMoreCoins();
    // The lambda returns nothing, which lets the callers log and leave in one statement with
    // "return malformed(...)".
    auto malformed = [](const char* member) {
        SmartLogger::log("TaskManager::responseDynamicNoMoreCoins - Parse Error (%s)", member);
    };

    // A missing or null picture address is allowed and keeps the one the offer had.
    if (document.HasMember("backgroundImage") && !document["backgroundImage"].IsNull()) {
        std::string address;
        if (!ReplyReader::readString(document, "backgroundImage", address)) return malformed("backgroundImage");
        offer.backgroundImage = address;
        // The download is requested before the rest of the reply is checked, so it goes ahead even
        // if a later member is malformed.
        loadPromoImageFromUrl(address, "", this, callfuncO_selector(TaskManager::saveDynamicNoMoreCoinsImageParams));
    }

    if (document.HasMember("coinpacks") && !document["coinpacks"].IsNull()) {
        const rapidjson::Value& packs = document["coinpacks"];
        if (!packs.IsArray()) return malformed("coinpacks");
        // An empty list keeps the packs of the earlier offer; a filled one starts a new array, so
        // old and new packs are never mixed.
        if (!packs.Empty()) {
            offer.packs = qx::Array::create();
            for (const rapidjson::Value& pack : packs.GetArray()) {
                if (!pack.IsObject()) return malformed("coinpacks");
                qx::Dictionary* entry = qx::Dictionary::create();
                // "coins" may be absent or null, and the entry then has no such key; "packname"
                // below is required.
                if (pack.HasMember("coins") && !pack["coins"].IsNull()) {
                    std::string coins;
                    if (!ReplyReader::readString(pack, "coins", coins)) return malformed("coins");
                    char text[512];
                    // "%f" writes six decimals, so "1500" is stored as "1500.000000". The largest
                    // double needs about 317 characters in this form, which fits the buffer.
                    std::snprintf(text, sizeof text, "%f", decimalNumber(coins));
                    entry->setObject(qx::String::create(text), "coins");
                }
                std::string name;
                if (!ReplyReader::readString(pack, "packname", name)) return malformed("packname");
                entry->setObject(qx::String::create(name), "packname");
                offer.packs->addObject(entry);
            }
        }
    }

    std::string saleId;
    // The sale id is required: without it the handling stops here and "dynamic_text" is not looked
    // at.
    if (!ReplyReader::readString(document, "saleid", saleId)) return malformed("saleid");
    offer.saleId = saleId;

    if (document.HasMember("dynamic_text") && !document["dynamic_text"].IsNull()) {
        const rapidjson::Value& flag = document["dynamic_text"];
        if (flag.IsBool()) {
            offer.dynamicText = flag.GetBool();
        } else if (flag.IsNumber()) {
            double number = 0.0;
            // The range runs from 1 to 1, so the number 1 means yes and any other number no. The
            // value read out is not used.
            offer.dynamicText = ReplyReader::readNumber(flag, 1.0, 1.0, number);
        } else {
            return malformed("dynamic_text");
        }
    }
}

void TaskManager::saveDynamicNoMoreCoinsImageParams(qx::Ref* imageParameters) {
    // The cast gives null both for a null argument and for an object of another type, and either
    // way the picture held before stays.
    auto* image = dynamic_cast<ImageParameters*>(imageParameters);
    if (!image) {
        SmartLogger::log("TaskManager::saveDynamicNoMoreCoinsImageParams - no picture");
        return;
    }
    // The picture's bytes go to its file, where the out-of-coins popup loads it from (the synced replace is the
    // background writer's; the popup's read sees the bytes at once).
    if (!image->getData().empty() && !image->getFilePath().empty() &&
        !qx::FileUtils::getInstance()->writeStringToFileInBackground(image->getData(), image->getFilePath())) {
        SmartLogger::log("TaskManager::saveDynamicNoMoreCoinsImageParams - cannot save the picture");
        return;
    }
    // Reached after the write was accepted, and also when the data or the path is empty and
    // nothing was written.
    _noMoreCoinsImage = image;
}

// ---- odds and images ----------------------------------------------------------------------------------

void TaskManager::responseTryLoadingOddsFromServer(qx::Ref* reply) {
    auto* response = dynamic_cast<HttpResponse*>(reply);
    // The tag must still equal the current theme, so a late reply to a request made under another
    // theme is dropped.
    if (!response || g_nPageState != 3 || response->getTag() != g_sCurrentTheme) return;
    const int64_t status = response->getStatus();
    // A plain cast could turn an oversized status into a believable one, 4294967496 into 200 for
    // instance; -1 cannot be mistaken for a success.
    const int narrowed = status > INT_MAX || status < INT_MIN ? -1 : static_cast<int>(status);
    // The status is not judged here: failures are handed on as well, together with their body.
    NetHooks::get().oddsAnswered(narrowed, response->getBody());
}

void TaskManager::facebookConnectPromoImageResponse(qx::Ref* imageObject) {
    // The object is passed on as it came, without a type or null check, so observers have to test
    // it themselves.
    qx::NotificationCenter::getInstance()->postNotification("FACEBOOK_CONNECT_PROMO_IMAGE_READY", imageObject);
}

void TaskManager::giftPromoImageResponse(qx::Ref* imageObject) {
    qx::NotificationCenter::getInstance()->postNotification("giftPromoImage", imageObject);
}
