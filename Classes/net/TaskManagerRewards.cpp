// The hub's gift replies: the special gift asked for at every launch and the deep-link gift asked for while
// a gift link is stored. A granted gift becomes the pending gift the lobby's popup shows and credits, owed
// from the reply's commit; the special gift may add levels and experience at once. Both are reported to
// analytics.

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/DataTools.h"
#include "data/EventReports.h"
#include "data/GameConstants.h"
#include "data/HttpResponse.h"
#include "data/OwedPrizes.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "net/PendingGift.h"
#include "net/TaskManager.h"
#include "platform/KeyValueStore.h"

int64_t g_CoinGiftValue = 0;
int64_t g_GemGiftValue = 0;
int64_t g_BlackDiamondsGiftValue = 0;
bool g_fSpecialGift = false;

namespace {

constexpr int kVipUnlockLevel = 250;

// The leading decimal number of a text (after blanks, with a sign), 0 without one; held within 64 bits.
long long leadingNumber(const char* text) {
    return std::strtoll(text, nullptr, 10);
}

// An integer that fits 64 bits, or a text's leading number; any other type leaves the amount alone.
void readGiftAmount(const rapidjson::Value& reply, const char* key, int64_t& amount) {
    auto member = reply.FindMember(key);
    if (member == reply.MemberEnd()) return;
    if (ReplyReader::readInt64(reply, key, amount)) {
        return;
    } else if (member->value.IsString()) {
        amount = leadingNumber(member->value.GetString());
    }
}

// Experience only as a number written with a fraction or exponent; false for one that is not finite or is
// below 0 (the experience is then left alone).
bool readGiftExperience(const rapidjson::Value& reply, double& experience) {
    auto spending = reply.FindMember("totalspendinggift");
    if (spending == reply.MemberEnd() || !spending->value.IsDouble()) return true;
    return ReplyReader::readNumber(spending->value, 0.0, std::numeric_limits<double>::max(), experience);
}

// The members every gift reply is read by. False (logged) when one has a type that cannot be read: the
// reply then changes nothing at all.
struct GiftHead {
    bool isGift = false;
    std::string status;
    bool hasText = false;
    std::string text;
};

bool readGiftHead(const rapidjson::Value& reply, const char* handler, GiftHead& head) {
    static const char* const kKeys[] = {"isgift", "status", "gifttext"};
    for (const char* key : kKeys) {
        auto member = reply.FindMember(key);
        if (member == reply.MemberEnd()) continue;
        const bool readable = key == kKeys[0] ? member->value.IsBool() : member->value.IsString();
        if (!readable) {
            SmartLogger::log("TaskManager::%s - Parse Error: \"%s\" of the wrong type, nothing changed", handler, key);
            return false;
        }
    }
    ReplyReader::readBool(reply, "isgift", head.isGift);
    ReplyReader::readString(reply, "status", head.status);
    head.hasText = ReplyReader::readString(reply, "gifttext", head.text);
    return true;
}

void writeAmounts(rapidjson::Writer<rapidjson::StringBuffer>& writer) {
    writer.Key("coins_gift");
    writer.Int64(g_CoinGiftValue);
    writer.Key("gems_gift");
    writer.Int64(g_GemGiftValue);
    writer.Key("blackdiamonds_gift");
    writer.Int64(g_BlackDiamondsGiftValue);
}

}  // namespace

void owePendingGift() {
    Wallet::Credit credit;
    credit.coins = static_cast<double>(std::max<int64_t>(g_CoinGiftValue, 0));
    credit.gems = std::max<int64_t>(g_GemGiftValue, 0);
    credit.blackDiamonds = std::max<int64_t>(g_BlackDiamondsGiftValue, 0);
    OwedPrizes::oweTotal(kPendingGiftId, credit, "TaskManager special gift");
}

namespace {

void clearWhenNothingPending() {
    if (g_CoinGiftValue == 0 && g_GemGiftValue == 0 && g_BlackDiamondsGiftValue == 0) g_fSpecialGift = false;
}

// A gift must be something to give: amounts in the wallet's range and, for the special gift, no negative
// levels and experience of at least 0. A granting reply with anything else (a gift of -50000, or of
// 2^53 + 1 coins, which a double cannot hold) is refused whole: nothing pending changes.
bool giftInRange(const rapidjson::Value& reply, const char* handler, bool withLevelsAndExperience) {
    int64_t coins = 0, gems = 0, blackDiamonds = 0;
    readGiftAmount(reply, "coinsgift", coins);
    readGiftAmount(reply, "gemsgift", gems);
    readGiftAmount(reply, "blackdiamondsgift", blackDiamonds);
    long long levels = 0;
    double experience = 0.0;
    bool experienceSound = true;
    if (withLevelsAndExperience) {
        auto levelsMember = reply.FindMember("levelsgift");
        if (levelsMember != reply.MemberEnd() && levelsMember->value.IsString()) {
            levels = leadingNumber(levelsMember->value.GetString());
        }
        experienceSound = readGiftExperience(reply, experience);
    }
    if (AppSettings::isSoundWalletAmount(coins) && AppSettings::isSoundWalletAmount(gems) &&
        AppSettings::isSoundWalletAmount(blackDiamonds) && levels >= 0 && experienceSound) {
        return true;
    }
    SmartLogger::log(
        "TaskManager::%s - gift out of range (coins %lld, gems %lld, black diamonds %lld, levels %lld, experience "
        "%g): refused",
        handler, static_cast<long long>(coins), static_cast<long long>(gems), static_cast<long long>(blackDiamonds),
        levels, experience);
    return false;
}

}  // namespace

void TaskManager::requestSpecialGift(const std::string& url, const std::string& body, const std::string& tag) {
    postURL(url, body, tag, this, callfuncO_selector(TaskManager::responseSpecialGift), POOL_REQUESTS);
}

void TaskManager::responseSpecialGift(qx::Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "TaskManager::responseSpecialGift")) return;
    GiftHead head;
    if (!readGiftHead(document, "responseSpecialGift", head)) return;
    if (!head.isGift || head.status != "success") {
        g_fSpecialGift = false;
        return;
    }
    if (!giftInRange(document, "responseSpecialGift", true)) return;
    readGiftAmount(document, "coinsgift", g_CoinGiftValue);
    readGiftAmount(document, "gemsgift", g_GemGiftValue);
    readGiftAmount(document, "blackdiamondsgift", g_BlackDiamondsGiftValue);
    // Levels only as a text.
    double experience = 0.0;
    readGiftExperience(document, experience);
    long long levels = 0;
    auto levelsMember = document.FindMember("levelsgift");
    if (levelsMember != document.MemberEnd() && levelsMember->value.IsString()) {
        levels = leadingNumber(levelsMember->value.GetString());
    }
    if (head.hasText) {
        if (GameConstants* constants = GameConstants::sharedGameConstants())
            constants->setSpecialGift(head.text.c_str());
    }
    g_fSpecialGift = true;
    // A sum past the float range the experience was ever kept in is refused.
    const double sum = g_rSumTotalBet + experience;
    if (std::isfinite(sum) && std::fabs(sum) <= FLT_MAX) {
        g_rSumTotalBet = sum;
    } else {
        SmartLogger::log("TaskManager::responseSpecialGift - experience %g out of range: not added", experience);
        experience = 0.0;
    }
    if (levels > 0) {
        const long long level = static_cast<long long>(g_nLevel) + levels;
        g_nLevel = level > INT_MAX ? INT_MAX : static_cast<int>(level);
        AppSettings::setLevel(g_nLevel);
        if (g_nLevel >= kVipUnlockLevel)
            qx::NotificationCenter::getInstance()->postNotification("VIP_UNLOCKED_BY_SERVER");
    }
    // The gift is owed from the reply that grants it: this commit carries it.
    owePendingGift();
    AppSettings::setSumTotalBets(g_rSumTotalBet);
    SmartLogger::log(
        "TaskManager::responseSpecialGift - gift of %lld levels, %g experience; pending %lld coins, "
        "%lld gems, %lld black diamonds",
        levels > 0 ? levels : 0LL, experience, static_cast<long long>(g_CoinGiftValue),
        static_cast<long long>(g_GemGiftValue), static_cast<long long>(g_BlackDiamondsGiftValue));
    DataTools::logEvent("Got Special Gift");

    std::ostringstream spendingText;
    spendingText << experience;
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("level_gift");
    writer.Int64(levels > 0 ? levels : 0);
    writer.Key("spending_gift");
    const std::string spendingValue = spendingText.str();
    writer.RawValue(spendingValue.c_str(), spendingValue.size(), rapidjson::kNumberType);
    writeAmounts(writer);
    writer.EndObject();
    EventReports::reportQXEvent("SPECIAL_GIFT", std::string("parameters=") + buffer.GetString());
    clearWhenNothingPending();
}

void TaskManager::validateDeepLinkGiftResponse(qx::Ref* reply) {
    // A gift link is offered to the server once, whatever the answer.
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    store->setStringForKey("DEEP_LINK_URL", "");
    store->flush();

    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "TaskManager::validateDeepLinkGiftResponse")) return;
    GiftHead head;
    if (!readGiftHead(document, "validateDeepLinkGiftResponse", head)) return;
    const bool granted = head.isGift && head.status == "success";
    if (granted && !giftInRange(document, "validateDeepLinkGiftResponse", false)) return;
    if (granted) {
        readGiftAmount(document, "coinsgift", g_CoinGiftValue);
        readGiftAmount(document, "gemsgift", g_GemGiftValue);
        readGiftAmount(document, "blackdiamondsgift", g_BlackDiamondsGiftValue);
        if (head.hasText) {
            if (GameConstants* constants = GameConstants::sharedGameConstants()) {
                constants->setSpecialGift(head.text.c_str());
            }
        }
        g_fSpecialGift = true;
        owePendingGift();
        store->flush();
        DataTools::logEvent("Got Special Gift");
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        writer.StartObject();
        writeAmounts(writer);
        writer.EndObject();
        EventReports::reportQXEvent("DEEP_LINK_GIFT", std::string("parameters=") + buffer.GetString());
    } else {
        g_fSpecialGift = false;
    }
    clearWhenNothingPending();
}
