/*
 * Keeps the debt to the player as one stored text and holds no copy of it between calls: load()
 * parses it into a map, a call changes that map, and queue() puts the whole text back.
 * oweCommitted() flushes by itself, while the other owing calls and withdraw() leave the commit to
 * their caller. pay() goes another way and hands the shortened text to the wallet, to be written
 * together with the credit. The marks of earnings live under keys of their own and outlast the
 * payment, so an earning can be turned away after its prize has left the record.
 */
#include "data/OwedPrizes.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <map>

#include "data/AppSettings.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "platform/KeyValueStore.h"

namespace {

using Prizes = std::map<std::string, OwedPrizes::Prize>;

constexpr double kMaxAmount = static_cast<double>(AppSettings::kMaxWalletAmount);

bool isCount(int64_t count) {
    return count >= 0 && count <= AppSettings::kMaxWalletAmount;
}

// Amounts the wallet could hold, and at least one of them above 0.
bool isPayable(const Wallet::Credit& credit) {
    // isfinite has to be asked: NaN compares false with both bounds, so the range test alone would
    // let it through.
    if (!std::isfinite(credit.coins) || credit.coins < 0.0 || credit.coins > kMaxAmount) return false;
    if (!isCount(credit.gems) || !isCount(credit.blackDiamonds)) return false;
    return credit.coins > 0.0 || credit.gems > 0 || credit.blackDiamonds > 0;
}

bool readPrize(const rapidjson::Value& value, Wallet::Credit& credit, std::string& source) {
    if (!value.IsObject()) return false;
    // Whether the amount is one the wallet can pay is the caller's to judge (isPayable).
    if (!ReplyReader::readNumber(value, "coins", -DBL_MAX, DBL_MAX, credit.coins)) return false;
    if (!ReplyReader::readInt64(value, "gems", credit.gems)) return false;
    if (!ReplyReader::readInt64(value, "blackDiamonds", credit.blackDiamonds)) return false;
    ReplyReader::readString(value, "source", source);
    return isPayable(credit);
}

// Builds the map afresh from the store. A prize dropped here is also missing from the text the
// next queue() writes, so one bad member goes while its neighbours stay owed.
Prizes load() {
    Prizes prizes;
    const std::string text = qx::KeyValueStore::getInstance()->getStringForKey(OwedPrizes::kKey, "");
    if (text.empty()) return prizes;
    rapidjson::Document document;
    if (!ReplyReader::parseStored(text, document) || !document.IsObject()) {
        SmartLogger::log("OwedPrizes - the owed prizes do not read: none counted");
        return prizes;
    }
    for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member) {
        OwedPrizes::Prize prize;
        prize.id.assign(member->name.GetString(), member->name.GetStringLength());
        if (!readPrize(member->value, prize.credit, prize.source)) {
            SmartLogger::log("OwedPrizes - the owed prize %s is no usable amount: dropped", prize.id.c_str());
            continue;
        }
        // Should an id occur twice in the text, the later usable one replaces the earlier: they
        // are not added up.
        prizes[prize.id] = prize;
    }
    return prizes;
}

// No prizes give an empty text, not "{}": payAtLaunch() takes a non-empty text with no prize in it
// for a damaged one.
std::string textOf(const Prizes& prizes) {
    if (prizes.empty()) return std::string();
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [id, prize] : prizes) {
        writer.Key(id.c_str(), static_cast<rapidjson::SizeType>(id.size()));
        writer.StartObject();
        writer.Key("coins");
        writer.Double(prize.credit.coins);
        writer.Key("gems");
        writer.Int64(prize.credit.gems);
        writer.Key("blackDiamonds");
        writer.Int64(prize.credit.blackDiamonds);
        writer.Key("source");
        writer.String(prize.source.c_str(), static_cast<rapidjson::SizeType>(prize.source.size()));
        writer.EndObject();
    }
    writer.EndObject();
    return buffer.GetString();
}

void queue(const Prizes& prizes) {
    qx::KeyValueStore::getInstance()->setStringForKey(OwedPrizes::kKey, textOf(prizes));
}

void logCredit(const char* step, const std::string& id, const char* what, const Wallet::Credit& credit,
               const std::string& source, const char* outcome) {
    SmartLogger::log("OwedPrizes::%s - %s %s %.2f coins, %" PRId64 " gems, %" PRId64 " black diamonds (%s)%s", step,
                     id.c_str(), what, credit.coins, credit.gems, credit.blackDiamonds, source.c_str(), outcome);
}

}  // namespace

void OwedPrizes::owe(const std::string& id, const Wallet::Credit& credit, const std::string& source) {
    if (!isPayable(credit)) {
        logCredit("owe", id, "is no usable amount:", credit, source, ": nothing owed");
        return;
    }
    Prizes prizes = load();
    // The amounts of the first owe stand: with 100 coins owed under an id, owing 250 under it
    // leaves 100. oweTotal() is the call that replaces.
    if (prizes.count(id)) {
        SmartLogger::log("OwedPrizes::owe - %s is owed already: kept as it is", id.c_str());
        return;
    }
    prizes[id] = Prize{id, credit, source};
    queue(prizes);
    logCredit("owe", id, "owes", credit, source, "");
}

std::string OwedPrizes::oweCommitted(const std::string& prefix, const Wallet::Credit& credit,
                                     const std::string& source) {
    const std::string id = freshId(prefix);
    owe(id, credit, source);
    qx::KeyValueStore::getInstance()->flush();
    return id;
}

bool OwedPrizes::oweTotal(const std::string& id, const Wallet::Credit& credit, const std::string& source) {
    // A credit of nothing is tested before isPayable(), which refuses it too: in the other order a
    // total that fell to 0 would keep the old prize owed.
    if (credit.coins == 0.0 && credit.gems == 0 && credit.blackDiamonds == 0) return withdraw(id);
    if (!isPayable(credit)) {
        logCredit("oweTotal", id, "is no usable amount:", credit, source, ": what was owed stays");
        return false;
    }
    Prizes prizes = load();
    const auto found = prizes.find(id);
    // The credit is a total, not an addition: with 500 coins owed and a call with 750, the record
    // says 750. The source is not compared, so a new source with the same amounts is not written.
    if (found != prizes.end() && found->second.credit.coins == credit.coins &&
        found->second.credit.gems == credit.gems && found->second.credit.blackDiamonds == credit.blackDiamonds)
        return false;
    prizes[id] = Prize{id, credit, source};
    queue(prizes);
    logCredit("oweTotal", id, "owes", credit, source, "");
    return true;
}

bool OwedPrizes::withdraw(const std::string& id) {
    Prizes prizes = load();
    if (prizes.erase(id) == 0) return false;
    queue(prizes);
    SmartLogger::log("OwedPrizes::withdraw - %s is no longer owed", id.c_str());
    return true;
}

bool OwedPrizes::oweEarning(const std::string& earningId, const Wallet::Credit& credit, const std::string& source) {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    // For a marked earning the answer depends on the record: true while the prize waits, false
    // once it was paid.
    if (isEarned(earningId)) {
        SmartLogger::log("OwedPrizes::oweEarning - %s was earned before: nothing owed again (%s)", earningId.c_str(),
                         source.c_str());
        return isOwed(earningId);
    }
    // Owed without a mark: an older version's owe of it, marked now.
    if (!isOwed(earningId)) owe(earningId, credit, source);
    // owe() returns nothing, so the record is read again to see whether it took the credit. The
    // mark comes last: set before, it would close an earning whose credit was refused, and a later
    // sound one would owe nothing.
    if (!isOwed(earningId)) return false;
    store->setBoolForKey(earnedKey(earningId), true);
    return true;
}

bool OwedPrizes::isEarned(const std::string& earningId) {
    return qx::KeyValueStore::getInstance()->getBoolForKey(earnedKey(earningId), false);
}

std::string OwedPrizes::earnedKey(const std::string& earningId) {
    return "earnedPrize." + earningId;
}

// A serial becomes free again when its prize is paid: with .1 and .3 owed the answer is .2.
// Nothing is reserved, so two calls without an owe between them give the same id.
std::string OwedPrizes::freshId(const std::string& prefix) {
    const Prizes prizes = load();
    for (size_t serial = 1;; ++serial) {
        std::string id = prefix + "." + std::to_string(serial);
        if (!prizes.count(id)) return id;
    }
}

bool OwedPrizes::isOwed(const std::string& id) {
    return load().count(id) > 0;
}

Wallet::Credit OwedPrizes::owedCredit(const std::string& id) {
    const Prizes prizes = load();
    auto found = prizes.find(id);
    return found == prizes.end() ? Wallet::Credit() : found->second.credit;
}

std::vector<OwedPrizes::Prize> OwedPrizes::owed() {
    std::vector<Prize> list;
    for (const auto& [id, prize] : load()) list.push_back(prize);
    return list;
}

// Queues nothing in the store itself: the text without the prize goes to the wallet as one more
// record, so a failed commit leaves the stored text, and with it the debt, as it was.
bool OwedPrizes::pay(const std::string& id, const char* source, const Wallet::Records& with) {
    Prizes prizes = load();
    auto found = prizes.find(id);
    if (found == prizes.end()) return false;
    const Prize prize = found->second;
    prizes.erase(found);
    Wallet::Records records = with;
    records.emplace_back(kKey, textOf(prizes));
    if (!Wallet::creditWithRecords(prize.credit, records, source)) {
        SmartLogger::log("OwedPrizes::pay - %s could not be paid: still owed", id.c_str());
        return false;
    }
    SmartLogger::log("OwedPrizes::pay - %s paid (%s)", id.c_str(), prize.source.c_str());
    return true;
}

std::vector<OwedPrizes::Prize> OwedPrizes::payAtLaunch(RecordsFor recordsFor) {
    std::vector<Prize> paid;
    // owed() answers a list of its own, so pay() may rewrite the record during the loop. A prize
    // that fails stays owed and does not stop the ones after it.
    for (const Prize& prize : owed()) {
        SmartLogger::log("OwedPrizes::payAtLaunch - %s was earned in the last run and not paid yet", prize.id.c_str());
        if (pay(prize.id, "OwedPrizes::payAtLaunch", recordsFor ? recordsFor(prize.id) : Wallet::Records())) {
            paid.push_back(prize);
        }
    }
    // A damaged record left nothing to pay: it is cleared so that it is not read at every launch.
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    if (owed().empty() && !store->getStringForKey(kKey, "").empty()) {
        store->setStringForKey(kKey, "");
        store->flush();
    }
    return paid;
}
