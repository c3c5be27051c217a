/*
 * Keeps purchases as JSON texts in the key-value store: an entry per identity, one list of the
 * identities whose report is unanswered, and one offer per item. creditNew hands the entry and the
 * list to the wallet together with the credit; resendReport reads the report back out of the entry
 * and passes it to AppServices; markReported rewrites the entry and takes the identity off the
 * list. The list, not the entry's "reported" flag, decides what is sent again. Nothing is cached
 * between calls: each one reads the store afresh.
 */
#include "data/PurchaseLedger.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cfloat>
#include <cmath>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/AppServices.h"
#include "data/DataTools.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "platform/KeyValueStore.h"

using qx::KeyValueStore;

namespace {

constexpr const char* kEntryPrefix = "purchase_ledger_";
// Shares the entries' prefix without a clash: an identity made by identityOf is 64 hexadecimal
// digits and so never "unreported".
constexpr const char* kPendingKey = "purchase_ledger_unreported";
constexpr const char* kOfferPrefix = "purchase_offer_";

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

std::string entryKey(const std::string& identity) {
    return kEntryPrefix + identity;
}

// The key's text as a JSON value of the root's kind; false (logged when there was a text) otherwise. Every
// text is written back from the fields read, never from the parsed document: a text edited on the device to
// nest very deep is neither parsed nor written with the stack.
bool readJson(const std::string& key, rapidjson::Document& document, rapidjson::Type root) {
    const std::string text = KeyValueStore::getInstance()->getStringForKey(key);
    if (text.empty()) return false;
    if (!ReplyReader::parseStored(text, document) || document.GetType() != root) {
        SmartLogger::log("PurchaseLedger - %s does not read: taken as empty", key.c_str());
        return false;
    }
    return true;
}

// A list that does not read gives no identities, and an item that is not a string is passed over,
// so one bad item does not cost the others their reports.
std::vector<std::string> pendingIdentities() {
    std::vector<std::string> identities;
    rapidjson::Document list;
    if (!readJson(kPendingKey, list, rapidjson::kArrayType)) return identities;
    for (const rapidjson::Value& item : list.GetArray()) {
        if (item.IsString()) identities.emplace_back(item.GetString(), item.GetStringLength());
    }
    return identities;
}

std::string listText(const std::vector<std::string>& items) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartArray();
    for (const std::string& item : items) writer.String(item.c_str(), static_cast<rapidjson::SizeType>(item.size()));
    writer.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Drops every copy of the identity, so creditNew, which appends it afterwards, leaves it on the
// list exactly once.
std::vector<std::string> pendingWithout(const std::string& identity) {
    std::vector<std::string> list;
    for (const std::string& item : pendingIdentities()) {
        if (item != identity) list.push_back(item);
    }
    return list;
}

void text(Writer& writer, const char* key, const std::string& value) {
    writer.Key(key);
    writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

// The three amounts of a report or an offer, whole numbers each.
void amounts(Writer& writer, int64_t coins, int64_t gems, int64_t blackDiamonds) {
    writer.Key("coins");
    writer.Int64(coins);
    writer.Key("gems");
    writer.Int64(gems);
    writer.Key("black_diamonds");
    writer.Int64(blackDiamonds);
}

void writeReport(Writer& writer, const PurchaseReport& report) {
    writer.StartObject();
    text(writer, "item", report.itemId);
    text(writer, "saleid", report.saleId);
    text(writer, "source", report.purchaseSource);
    amounts(writer, report.coins, report.gems, report.blackDiamonds);
    text(writer, "body", report.body);
    text(writer, "placement", report.placement);
    writer.EndObject();
}

std::string entryText(const Wallet::Credit& credit, const PurchaseReport& report, bool reported) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("coins");
    // RapidJSON's writer refuses NaN and infinity and writes no value for them. The key would then
    // stand without one and the whole entry would no longer parse, so 0 is written instead.
    writer.Double(std::isfinite(credit.coins) ? credit.coins : 0.0);
    writer.Key("gems");
    writer.Int64(credit.gems);
    writer.Key("black_diamonds");
    writer.Int64(credit.blackDiamonds);
    writer.Key("report");
    writeReport(writer, report);
    writer.Key("reported");
    writer.Bool(reported);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// A member of the asked type, else empty or 0 (integers must fit their width).
std::string textOf(const rapidjson::Value& object, const char* key) {
    std::string value;
    ReplyReader::readString(object, key, value);
    return value;
}

template <typename T>
T whole(const rapidjson::Value& object, const char* key) {
    // The readers leave value alone when they refuse a member, so a missing, mistyped or too large
    // one comes out as 0: gems of 3000000000 read as an int give 0, not a wrapped number.
    T value = 0;
    // Chosen at compile time because each reader takes a reference to its own width; with a plain
    // if, the branch not taken would not compile.
    if constexpr (std::is_same_v<T, int>) {
        ReplyReader::readInt(object, key, value);
    } else {
        ReplyReader::readInt64(object, key, value);
    }
    return value;
}

PurchaseReport reportFromJson(const rapidjson::Value& object) {
    PurchaseReport report;
    report.itemId = textOf(object, "item");
    report.saleId = textOf(object, "saleid");
    report.purchaseSource = textOf(object, "source");
    report.coins = whole<int64_t>(object, "coins");
    report.gems = whole<int>(object, "gems");
    report.blackDiamonds = whole<int64_t>(object, "black_diamonds");
    report.body = textOf(object, "body");
    report.placement = textOf(object, "placement");
    return report;
}

// The report kept in an entry; false when the entry keeps none.
bool entryReport(const rapidjson::Value& entry, PurchaseReport& report) {
    auto it = entry.FindMember("report");
    if (it == entry.MemberEnd() || !it->value.IsObject()) return false;
    report = reportFromJson(it->value);
    return true;
}

}  // namespace

std::string PurchaseLedger::identityOf(const std::string& store, const std::string& receipt) {
    if (receipt.empty()) return std::string();
    // The line break keeps the two parts apart. Without it, store "a" with receipt "bc" and store
    // "ab" with receipt "c" would share one identity, and the second purchase would count as
    // known.
    return DataTools::sha256(store + "\n" + receipt);
}

bool PurchaseLedger::isKnown(const std::string& identity) {
    return !identity.empty() && KeyValueStore::getInstance()->keyExists(entryKey(identity));
}

bool PurchaseLedger::isReportPending(const std::string& identity) {
    for (const std::string& item : pendingIdentities()) {
        if (item == identity) return true;
    }
    return false;
}

// Looks neither for an earlier entry nor for an empty identity: the caller must have settled both
// (identityOf, isKnown), for a second call hands the same credit to the wallet again.
bool PurchaseLedger::creditNew(const std::string& identity, const Wallet::Credit& credit, const PurchaseReport& report,
                               const char* source, const Wallet::Records& with) {
    std::vector<std::string> pending = pendingWithout(identity);
    pending.push_back(identity);
    // The entry and the list travel as records of the one commit, so an identity does not become
    // pending without the entry that holds its report.
    Wallet::Records records = {{entryKey(identity), entryText(credit, report, false)},
                               {kPendingKey, listText(pending)}};
    records.insert(records.end(), with.begin(), with.end());
    return Wallet::creditWithRecords(credit, records, source);
}

void PurchaseLedger::resendReport(const std::string& identity) {
    if (!isReportPending(identity)) return;
    rapidjson::Document entry;
    PurchaseReport report;
    // The order matters: readJson has established that the root is an object before entryReport
    // calls FindMember, which RapidJSON allows on objects only.
    if (!readJson(entryKey(identity), entry, rapidjson::kObjectType) || !entryReport(entry, report)) {
        SmartLogger::log("PurchaseLedger::resendReport - purchase %s keeps no report to send", identity.c_str());
        return;
    }
    SmartLogger::log("PurchaseLedger::resendReport - the report of %s (%s) goes again", identity.c_str(),
                     report.itemId.c_str());
    // Sending changes nothing in the store. The identity stays on the list until markReported
    // takes it off, so a report whose answer is lost can go again.
    AppServices::get().reportPurchaseWithItemId(report.itemId, report.saleId, report.purchaseSource, report.coins,
                                                report.gems, report.blackDiamonds, report.body, report.placement,
                                                identity);
}

void PurchaseLedger::resendPendingReports() {
    // The loop walks its own copy of the list, so a markReported during it does no harm;
    // resendReport looks at the stored list again and skips an identity that has left it.
    for (const std::string& identity : pendingIdentities()) resendReport(identity);
}

void PurchaseLedger::markReported(const std::string& identity) {
    // An identity that is not pending must not reach the write below: an entry made here for a
    // purchase never credited would turn isKnown true. It also makes a second answer to the same
    // report harmless.
    if (identity.empty() || !isReportPending(identity)) return;
    rapidjson::Document entry;
    Wallet::Credit credit;
    PurchaseReport report;
    // The entry is read back because the write below replaces its whole text. If it does not read,
    // default amounts and an empty report are written under the same key, and the purchase stays
    // known.
    if (readJson(entryKey(identity), entry, rapidjson::kObjectType)) {
        // The coins were written with Double, so 1500 is stored as 1500.0, which RapidJSON does
        // not count as an Int64; whole would give 0 for it. The bounds let every finite double
        // through.
        ReplyReader::readNumber(entry, "coins", -DBL_MAX, DBL_MAX, credit.coins);
        credit.gems = whole<int64_t>(entry, "gems");
        credit.blackDiamonds = whole<int64_t>(entry, "black_diamonds");
        entryReport(entry, report);
    }
    // The flag and the shortened list go in one atomic write, so they cannot come to disagree if
    // the process dies in between.
    if (!KeyValueStore::getInstance()->setValuesAtomically({{entryKey(identity), entryText(credit, report, true)},
                                                            {kPendingKey, listText(pendingWithout(identity))}})) {
        SmartLogger::log("PurchaseLedger::markReported - not saved: the report of %s may go again", identity.c_str());
    }
}

void PurchaseLedger::recordOffer(const std::string& itemId, const PurchaseOffer& offer) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    text(writer, "sale", offer.saleType);
    amounts(writer, offer.coins, offer.gems, offer.blackDiamonds);
    text(writer, "source", offer.purchaseSource);
    writer.EndObject();
    KeyValueStore* store = KeyValueStore::getInstance();
    store->setStringForKey(kOfferPrefix + itemId, std::string(buffer.GetString(), buffer.GetSize()));
    // Flushed at once, so that the offer can outlive the process while the purchase it belongs to
    // is under way.
    if (!store->flush()) SmartLogger::log("PurchaseLedger::recordOffer - the offer of %s is not saved", itemId.c_str());
}

bool PurchaseLedger::findOffer(const std::string& itemId, const std::string& saleType, PurchaseOffer& offer) {
    const std::string key = kOfferPrefix + itemId;
    if (!KeyValueStore::getInstance()->keyExists(key)) return false;
    rapidjson::Document record;
    // The key names the item alone, so the sale type is compared here: an offer recorded under
    // another type is not found. The caller's offer is untouched until this check has passed.
    if (!readJson(key, record, rapidjson::kObjectType) || textOf(record, "sale") != saleType) return false;
    offer.saleType = saleType;
    // An amount that is missing or of another type reads as 0, and the offer still counts as
    // found.
    offer.coins = whole<int64_t>(record, "coins");
    offer.gems = whole<int>(record, "gems");
    offer.blackDiamonds = whole<int64_t>(record, "black_diamonds");
    offer.purchaseSource = textOf(record, "source");
    return true;
}
