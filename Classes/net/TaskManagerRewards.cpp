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

// An amount given as an integer or as a text of one, within the wallet's range. A member of another kind (a
// flag, a list) is passed over and leaves the amount alone; a number or a text that is no sound amount (a
// fraction, 1e+308, "2.5e3", "-50") is false, its refusal logged with the handler's name.
bool readGiftAmount(const rapidjson::Value& reply, const char* key, int64_t& amount, const char* where) {
    auto member = reply.FindMember(key);
    if (member == reply.MemberEnd() || !(member->value.IsNumber() || member->value.IsString())) return true;
    return ReplyReader::readAmountOrText(reply, key, amount, where);
}

// Levels only as a text of a whole count; a member of another kind counts as none.
bool readGiftLevels(const rapidjson::Value& reply, int64_t& levels, const char* where) {
    auto member = reply.FindMember("levelsgift");
    if (member == reply.MemberEnd() || !member->value.IsString()) return true;
    if (ReplyReader::readWholeOrText(member->value, 0, ReplyReader::kMaxCount, levels)) return true;
    ReplyReader::refuse(where, "levelsgift");
    return false;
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

// A gift must be something to give: amounts in the wallet's range, given as whole numbers or texts of them,
// and, for the special gift, a whole count of levels and experience of at least 0. A granting reply with
// anything else (a gift of -50000, of 2^53 + 1 coins, which a double cannot hold, or of 1e+308) is refused
// whole: nothing pending changes. On true the amounts, levels and experience are those of the reply.
struct GiftAmounts {
    int64_t coins = 0;
    int64_t gems = 0;
    int64_t blackDiamonds = 0;
    int64_t levels = 0;
    double experience = 0.0;
};

bool readGift(const rapidjson::Value& reply, const char* handler, bool withLevelsAndExperience, GiftAmounts& gift) {
    const std::string where = std::string("TaskManager::") + handler;
    gift.coins = g_CoinGiftValue;
    gift.gems = g_GemGiftValue;
    gift.blackDiamonds = g_BlackDiamondsGiftValue;
    bool sound = readGiftAmount(reply, "coinsgift", gift.coins, where.c_str());
    sound = readGiftAmount(reply, "gemsgift", gift.gems, where.c_str()) && sound;
    sound = readGiftAmount(reply, "blackdiamondsgift", gift.blackDiamonds, where.c_str()) && sound;
    if (withLevelsAndExperience) {
        sound = readGiftLevels(reply, gift.levels, where.c_str()) && sound;
        sound = readGiftExperience(reply, gift.experience) && sound;
    }
    if (sound) return true;
    SmartLogger::log("%s - gift out of range: refused", where.c_str());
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
    GiftAmounts gift;
    if (!readGift(document, "responseSpecialGift", true, gift)) return;
    g_CoinGiftValue = gift.coins;
    g_GemGiftValue = gift.gems;
    g_BlackDiamondsGiftValue = gift.blackDiamonds;
    double experience = gift.experience;
    const long long levels = gift.levels;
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
    EventReports::get().reportQXEvent("SPECIAL_GIFT", std::string("parameters=") + buffer.GetString());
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
    GiftAmounts gift;
    if (granted && !readGift(document, "validateDeepLinkGiftResponse", false, gift)) return;
    if (granted) {
        g_CoinGiftValue = gift.coins;
        g_GemGiftValue = gift.gems;
        g_BlackDiamondsGiftValue = gift.blackDiamonds;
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
        EventReports::get().reportQXEvent("DEEP_LINK_GIFT", std::string("parameters=") + buffer.GetString());
    } else {
        g_fSpecialGift = false;
    }
    clearWhenNothingPending();
}
