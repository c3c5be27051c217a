/*
 * Records a credited purchase under a key derived from its receipt, beside a list of the
 * identities whose report is still owed, so that a receipt seen again is recognised and a lost
 * report can go again. creditNew hands the entry and the list to the wallet along with the credit,
 * resendReport rebuilds the report from the entry, and markReported takes the identity off the
 * list. creditNew does not ask isKnown itself, so the caller has to do so first. Offers are stored
 * apart, one per item id.
 */
#include "store/PurchaseLedger.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "app/GameApplication.h"
#include "net/SmartLogger.h"
#include "platform/KeyValueStore.h"
#include "tools/Tools.h"

using nlohmann::json;
using qx::KeyValueStore;

namespace {

// These strings are part of the saved data: with another prefix, purchases already recorded would
// look unknown.
constexpr const char* kEntryPrefix = "purchase_ledger_";
// Starts with the entry prefix too, so no identity may be the word "unreported"; those from
// identityOf are SHA-256 digests.
constexpr const char* kPendingKey = "purchase_ledger_unreported";
constexpr const char* kOfferPrefix = "purchase_offer_";

std::string entryKey(const std::string& identity) {
    return kEntryPrefix + identity;
}

// The fallback also sets the type wanted: with an array as fallback, a stored object is refused
// and the empty array returned.
json readJson(const std::string& key, const json& fallback) {
    const std::string text = KeyValueStore::getInstance()->getStringForKey(key);
    if (text.empty()) return fallback;
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception.
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded() || value.type() != fallback.type()) {
        SmartLogger::log("PurchaseLedger - %s does not read: taken as empty", key.c_str());
        return fallback;
    }
    return value;
}

std::vector<std::string> pendingIdentities() {
    std::vector<std::string> identities;
    for (const json& item : readJson(kPendingKey, json::array())) {
        if (item.is_string()) identities.push_back(item.get<std::string>());
    }
    return identities;
}

json pendingWithout(const std::string& identity) {
    json list = json::array();
    for (const std::string& item : pendingIdentities()) {
        if (item != identity) list.push_back(item);
    }
    return list;
}

json reportToJson(const PurchaseReport& report) {
    return {{"item", report.itemId}, {"saleid", report.saleId},      {"source", report.purchaseSource},
            {"coins", report.coins}, {"gems", report.gems},          {"black_diamonds", report.blackDiamonds},
            {"body", report.body},   {"placement", report.placement}};
}

// Reads a member strictly by type: a missing one, a number kept as text, or 5.0 where an integer
// is wanted gives the fallback.
template <typename T>
T member(const json& object, const char* key, const T& fallback) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if constexpr (std::is_same_v<T, std::string>) {
        return it->is_string() ? it->template get<std::string>() : fallback;
    } else {
        return it->is_number_integer() ? it->template get<T>() : fallback;
    }
}

PurchaseReport reportFromJson(const json& object) {
    PurchaseReport report;
    report.itemId = member<std::string>(object, "item", "");
    report.saleId = member<std::string>(object, "saleid", "");
    report.purchaseSource = member<std::string>(object, "source", "");
    report.coins = member<int64_t>(object, "coins", 0);
    report.gems = member<int>(object, "gems", 0);
    report.blackDiamonds = member<int64_t>(object, "black_diamonds", 0);
    report.body = member<std::string>(object, "body", "");
    report.placement = member<std::string>(object, "placement", "");
    return report;
}

}  // namespace

std::string PurchaseLedger::identityOf(const std::string& store, const std::string& receipt) {
    if (receipt.empty()) return std::string();
    // The line break keeps the two parts distinct: "ab" with "c" and "a" with "bc" would otherwise
    // hash alike. An empty receipt gets an empty identity, which isKnown never reports as known.
    return Tools::sha256(store + "\n" + receipt);
}

// The key's existence is enough: an entry counts as known whether or not it was reported, and even
// if its text no longer parses.
bool PurchaseLedger::isKnown(const std::string& identity) {
    return !identity.empty() && KeyValueStore::getInstance()->keyExists(entryKey(identity));
}

// The pending list decides, not the entry's "reported" member.
bool PurchaseLedger::isReportPending(const std::string& identity) {
    for (const std::string& item : pendingIdentities()) {
        if (item == identity) return true;
    }
    return false;
}

bool PurchaseLedger::creditNew(const std::string& identity, const Wallet::Credit& credit, const PurchaseReport& report,
                               const char* source) {
    const json entry = {{"coins", credit.coins},
                        {"gems", credit.gems},
                        {"black_diamonds", credit.blackDiamonds},
                        {"report", reportToJson(report)},
                        {"reported", false}};
    // Removed before being appended, so the identity stands in the list once: adding A to A, B
    // gives B, A.
    json pending = pendingWithout(identity);
    pending.push_back(identity);
    // The records go in the same call as the credit, so that saving them is not a separate step
    // that could be missed after the coins are paid.
    return Wallet::creditWithRecords(credit, {{entryKey(identity), entry.dump()}, {kPendingKey, pending.dump()}},
                                     source);
}

void PurchaseLedger::resendReport(const std::string& identity) {
    if (!isReportPending(identity)) return;
    GameApplication* app = GameApplication::actionNode;
    // Without the application node nothing is sent; the identity stays pending for a later call.
    if (!app) return;
    const json entry = readJson(entryKey(identity), json::object());
    auto it = entry.find("report");
    if (it == entry.end() || !it->is_object()) {
        SmartLogger::log("PurchaseLedger::resendReport - purchase %s keeps no report to send", identity.c_str());
        return;
    }
    const PurchaseReport report = reportFromJson(*it);
    SmartLogger::log("PurchaseLedger::resendReport - the report of %s (%s) goes again", identity.c_str(),
                     report.itemId.c_str());
    // Sending does not end the pending state, only markReported does; the identity goes along to
    // name the entry.
    app->reportPurchaseWithItemId(report.itemId, report.saleId, report.purchaseSource, report.coins, report.gems,
                                  report.blackDiamonds, report.body, report.placement, identity);
}

void PurchaseLedger::resendPendingReports() {
    // Walks a copy of the list, so markReported may shorten the stored one during the loop.
    for (const std::string& identity : pendingIdentities()) resendReport(identity);
}

void PurchaseLedger::markReported(const std::string& identity) {
    // A second confirmation of the same purchase stops here and writes nothing.
    if (identity.empty() || !isReportPending(identity)) return;
    json entry = readJson(entryKey(identity), json::object());
    entry["reported"] = true;
    // Entry and list change in one write, so the flag and the list cannot disagree; if it fails,
    // the identity is still pending.
    if (!KeyValueStore::getInstance()->setValuesAtomically(
            {{entryKey(identity), entry.dump()}, {kPendingKey, pendingWithout(identity).dump()}})) {
        SmartLogger::log("PurchaseLedger::markReported - not saved: the report of %s may go again", identity.c_str());
    }
}

void PurchaseLedger::recordOffer(const std::string& itemId, const PurchaseOffer& offer) {
    const json record = {{"sale", offer.saleType},
                         {"coins", offer.coins},
                         {"gems", offer.gems},
                         {"black_diamonds", offer.blackDiamonds},
                         {"source", offer.purchaseSource}};
    KeyValueStore* store = KeyValueStore::getInstance();
    // One record per item id: a newer offer for the same item replaces the older one.
    store->setStringForKey(kOfferPrefix + itemId, record.dump());
    if (!store->flush()) SmartLogger::log("PurchaseLedger::recordOffer - the offer of %s is not saved", itemId.c_str());
}

bool PurchaseLedger::findOffer(const std::string& itemId, const std::string& saleType, PurchaseOffer& offer) {
    const std::string key = kOfferPrefix + itemId;
    if (!KeyValueStore::getInstance()->keyExists(key)) return false;
    const json record = readJson(key, json::object());
    // The item may have been recorded under another sale since; then the caller's offer is left
    // untouched.
    if (member<std::string>(record, "sale", "") != saleType) return false;
    offer.saleType = saleType;
    offer.coins = member<int64_t>(record, "coins", 0);
    offer.gems = member<int>(record, "gems", 0);
    offer.blackDiamonds = member<int64_t>(record, "black_diamonds", 0);
    offer.purchaseSource = member<std::string>(record, "source", "");
    return true;
}
