/*
 * Turns a billing callback from Java into a wallet credit, a ledger entry and a server report. The
 * native entries copy their arguments into a Call, deliver checks the amounts and queues an object
 * holding it, and settlePurchase later runs on that object. There the sale type picks a row of a
 * fixed table, which decides where the amount comes from, the sound and the way of reporting. The
 * order of steps matters: ledger lookup, amount, receipt body, credit, and only then the report
 * and the notice to Amazon.
 */
#include "store/PurchaseResult.h"

#include <jni.h>

#include <cinttypes>
#include <new>

#include "base/Selectors.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/CoinPackSaleData.h"
#include "data/GemPackSaleData.h"
#include "data/OutsideNumber.h"
#include "data/PurchaseLedger.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "net/CoinStoreService.h"
#include "net/TaskManager.h"
#include "platform/jni/JniHelper.h"
#include "social/FacebookManager.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

namespace {

enum class Kind { COINS, GEMS, BLACK_DIAMONDS, RESTORE_ALL, RESTORE_COINS, PROMOTION };

// One sale type and how it is settled. A non-null sound also marks a sale of the stores
// themselves, so giving a restore row a sound would change how it is reported as well as play it.
struct SaleRow {
    const char* saleType;
    Kind kind;
    bool vip;
    bool amazonOnly;
    const char* sound;
};

constexpr const char* kCoinsSound = "Sound/AllSound/buycoins.mp3";
constexpr const char* kGemsSound = "Sound/AllSound/buygems.mp3";

// Compared exactly, letter case included; any other sale type is an offer's.
const SaleRow kRows[] = {
    {"COIN_STORE", Kind::COINS, false, false, kCoinsSound},
    {"VIP_COIN_STORE", Kind::COINS, true, false, kCoinsSound},
    {"GEM_STORE", Kind::GEMS, false, false, kGemsSound},
    {"VIP_GEM_STORE", Kind::GEMS, true, false, kGemsSound},
    {"BLACK_DIAMONDS_STORE", Kind::BLACK_DIAMONDS, false, false, kCoinsSound},
    {"EXIT_GAME_AFTER_PURCHASE", Kind::RESTORE_ALL, false, true, nullptr},
    {"EXIT_GAME_AFTER_PURCHASE_FROM_COIN_STORE", Kind::RESTORE_COINS, false, true, nullptr},
    {"EXIT_GAME_AFTER_PURCHASE_FROM_VIP_COIN_STORE", Kind::RESTORE_COINS, true, true, nullptr},
};
const SaleRow kPromotionRow = {"", Kind::PROMOTION, false, false, nullptr};

// Falls back to the promotion row, so any string gets a valid row. An Amazon-only row is passed
// over for the other store: EXIT_GAME_AFTER_PURCHASE is RESTORE_ALL from Amazon but PROMOTION from
// Google Play.
const SaleRow& rowOf(const std::string& saleType, PurchaseResult::Store store) {
    for (const SaleRow& row : kRows) {
        if (saleType == row.saleType && (!row.amazonOnly || store == PurchaseResult::Store::AMAZON)) return row;
    }
    return kPromotionRow;
}

// The first pack of the list (CoinPackSaleData or GemPackSaleData) whose product id is the item id.
template <typename Pack>
const Pack* findPackByProductId(const qx::Array* packs, const std::string& itemId) {
    if (!packs) return nullptr;
    for (qx::Ref* object : *packs) {
        // The array holds plain Ref pointers; an entry of another type gives null here and is
        // skipped.
        const auto* pack = dynamic_cast<const Pack*>(object);
        if (pack && pack->getProductId() == itemId) return pack;
    }
    return nullptr;
}

}  // namespace

// Writes the balance directly behind the body, so the open balance field must stay the last one
// receiptBody adds; a field after it would take the number instead. A balance of 6200 is written
// as 6200.0.
std::string PurchaseResult::completeReceiptBody(const std::string& body, double balance, int64_t gems,
                                                int64_t blackDiamonds) {
    char value[64];
    std::snprintf(value, sizeof value, "%.1f", balance);
    std::string completed = body + value;
    completed = Tools::addToPOST(completed, "gems", std::to_string(gems));
    return Tools::addToPOST(completed, "black_diamonds", std::to_string(blackDiamonds));
}

// Builds the part of the report that is known before the credit. The same two Call members go out
// as data and signature for Google Play but as userid and purchasetoken for Amazon, whose body
// carries no amounts.
std::string PurchaseResult::receiptBody() const {
    std::string body;
    if (_call.store == Store::GOOGLE_PLAY) {
        body = Tools::addToPOST(body, "data", _call.data);
        body = Tools::addToPOST(body, "signature", _call.signature);
        body = Tools::addToPOST(body, "itemId", _call.itemId);
        body = Tools::addToPOST(body, "coinAmount", std::to_string(_call.coinAmount));
        body = Tools::addToPOST(body, "gemAmount", std::to_string(_call.gemAmount));
        body = Tools::addToPOST(body, "blackDiamondsAmount", std::to_string(_call.blackDiamondsAmount));
    } else {
        body = Tools::addToPOST(body, "userid", _call.data);
        body = Tools::addToPOST(body, "purchasetoken", _call.signature);
        body = Tools::addToPOST(body, "itemId", _call.itemId);
    }
    body = Tools::addToPOST(body, "fbid", FacebookManager::getInstance()->getFBId());
    body = Tools::addToPOST(body, "openid", Tools::getIMEI());
    body = Tools::addToPOST(body, "level", std::to_string(g_nLevel));
    body = Tools::addToPOST(body, "store", _call.store == Store::GOOGLE_PLAY ? "googleplay" : "amazon");
    return Tools::addToPOST(body, "balance", std::string());
}

// Leaves early when the receipt is already in the ledger, when the sale is a promotion's, or when
// the credit could not be saved. Amazon's notice is sent only where the credit is saved, now or
// earlier; the failing paths skip it so that the purchase stays open for another delivery.
void PurchaseResult::settlePurchase(qx::Ref*) {
    const bool amazon = _call.store == Store::AMAZON;
    const std::string main = amazon ? "" : "[main] ";
    const SaleRow& row = rowOf(_call.saleType, _call.store);
    const std::string& itemId = _call.itemId;
    if (row.kind == Kind::PROMOTION) {
        SmartLogger::log("%s", amazon ? "Verifying a PROMO purchase (verifyAmazonPurchase)"
                                      : "[main] Verifying a PROMO purchase (verifyPurchase)");
    } else if (row.sound) {
        SmartLogger::log("%sVerifying a %s purchase", main.c_str(), row.saleType);
    }

    // Google's receipt is its data, Amazon's its purchase token.
    const std::string& receipt = amazon ? _call.signature : _call.data;
    const std::string identity = PurchaseLedger::identityOf(amazon ? "amazon" : "googleplay", receipt);
    if (identity.empty()) {
        SmartLogger::log(
            "PurchaseResult::settlePurchase - %s (%s) came without a receipt: settled without a "
            "ledger entry, so a delivery of it again would be credited again",
            itemId.c_str(), _call.saleType.c_str());
    } else if (PurchaseLedger::isKnown(identity)) {
        SmartLogger::log("PurchaseResult::settlePurchase - %s (%s) was credited before: nothing credited again",
                         itemId.c_str(), _call.saleType.c_str());
        // The player has the credit already, but the server may not have answered the report and
        // Amazon may have missed its notice, so both are repeated.
        PurchaseLedger::resendReport(identity);
        if (amazon) Tools::purchaseFulfilled(_call.signature);
        return;
    }

    if (row.kind == Kind::PROMOTION) {
        // An offer's sale is credited, in the same commit as its ledger entry, by the promotions.
        const bool credited = PromotionsManager::getPromotionsManager()->resultOfPurchaseOperation(
            itemId, receiptBody(), _call.saleType, _call.coinAmount, _call.gemAmount, _call.blackDiamondsAmount,
            identity);
        if (!credited) {
            SmartLogger::log("PurchaseResult::settlePurchase - %s (%s) not credited%s", itemId.c_str(),
                             _call.saleType.c_str(), amazon ? "; Amazon is not told it was delivered" : "");
            return;
        }
        if (amazon) Tools::purchaseFulfilled(_call.signature);
        return;
    }

    // What the purchase credits.
    const std::string source = "PurchaseResult::settlePurchase " + _call.saleType;
    CoinStoreService* catalogue = CoinStoreService::sharedCoinStoreService();
    Wallet::Credit credit;
    int64_t amount = 0;
    PurchaseOffer offer;
    switch (row.kind) {
        case Kind::COINS: {
            // The catalogue pack comes first, the recorded offer second, and the coin amount
            // passed from Java is not used. A pack of 1000 coins with 200 free credits 1200; with
            // neither source the amount stays 0.
            if (const CoinPackSaleData* pack = findPackByProductId<CoinPackSaleData>(
                    row.vip ? catalogue->getVipCoinPacks() : catalogue->getCoinPacks(), itemId)) {
                amount = OutsideNumber::saturatingAdd(pack->getCoins(), pack->getFreeCoins());
                const std::string prefix = amazon && !row.vip ? "[main] Amazon's " : main;
                SmartLogger::log("%s%s::getting %" PRId64 " + %" PRId64 " = %" PRId64 " coins", prefix.c_str(),
                                 row.saleType, pack->getCoins(), pack->getFreeCoins(), amount);
            } else if (PurchaseLedger::findOffer(itemId, _call.saleType, offer)) {
                amount = offer.coins;
            }
            credit.coins = static_cast<double>(amount);
            break;
        }
        case Kind::GEMS: {
            if (const GemPackSaleData* pack = findPackByProductId<GemPackSaleData>(
                    row.vip ? catalogue->getVipGemPacks() : catalogue->getGemPacks(), itemId)) {
                amount = pack->getGems();
                if (row.vip) SmartLogger::log("%sVIP_GEM_STORE::getting %" PRId64 " gems", main.c_str(), amount);
            } else if (PurchaseLedger::findOffer(itemId, _call.saleType, offer)) {
                amount = offer.gems;
            }
            credit.gems = amount;
            break;
        }
        case Kind::BLACK_DIAMONDS:
            // No catalogue list is asked here: the recorded offer decides, and without one the
            // amount from Java, which deliver has already set to 0 if it was out of range.
            amount = OutsideNumber::nonNegative(PurchaseLedger::findOffer(itemId, _call.saleType, offer)
                                                    ? offer.blackDiamonds
                                                    : _call.blackDiamondsAmount,
                                                source.c_str());
            credit.blackDiamonds = amount;
            break;
        case Kind::RESTORE_ALL:
            // The Java half's amounts, as it passes them: one below 0 takes nothing away.
            credit = {static_cast<double>(OutsideNumber::nonNegative(_call.coinAmount, source.c_str())),
                      OutsideNumber::nonNegative(_call.gemAmount, source.c_str()),
                      OutsideNumber::nonNegative(_call.blackDiamondsAmount, source.c_str())};
            break;
        case Kind::RESTORE_COINS:
            // The amounts from Java are ignored for this kind; the item id is looked up in the
            // coin list that the row's vip flag selects.
            amount = Tools::getRewardAmountForItemID(row.vip ? catalogue->getVipCoinPacks() : catalogue->getCoinPacks(),
                                                     itemId);
            SmartLogger::log("%s::getting %" PRId64 " coins", row.saleType, amount);
            credit.coins = static_cast<double>(amount);
            break;
        case Kind::PROMOTION:
            break;
    }
    const bool storeSale = row.sound != nullptr;
    // This only logs; the flow goes on to the credit and the report.
    if (storeSale && amount <= 0) {
        SmartLogger::log(
            "PurchaseResult::settlePurchase - no pack and no recorded offer for %s (%s): nothing "
            "credited, the purchase is reported",
            itemId.c_str(), _call.saleType.c_str());
    }

    // The body as the server gets it, with the wallet as the credit leaves it.
    const std::string started = receiptBody();
    // Computed before the wallet changes, by adding the credit to the present balances; after the
    // credit the same sum would count it twice. With 5000 coins held and 1200 bought, the body
    // says 6200.0.
    const std::string body =
        completeReceiptBody(started, g_rMyBalance + credit.coins, OutsideNumber::saturatingAdd(g_rMyGems, credit.gems),
                            OutsideNumber::saturatingAdd(g_rMyBlackDiamonds, credit.blackDiamonds));
    PurchaseReport report;
    // A restore, or a store sale for which purchaseReportOf gives no report, gets one filled in
    // from the credit, with an empty sale id. The report must exist before the credit because
    // creditNew takes it along, and resendReport is later given nothing but the identity.
    if (!storeSale || !TaskManager::purchaseReportOf(itemId, amount, _call.saleType, body, _call.placement, report)) {
        report = {itemId,
                  "",
                  _call.saleType,
                  static_cast<int64_t>(credit.coins),
                  static_cast<int>(credit.gems),
                  credit.blackDiamonds,
                  body,
                  _call.placement};
    }
    // With an identity, the credit, ledger entry and report go in through one call; splitting it
    // would open a gap in which the coins are saved and the receipt is still unknown. Without an
    // identity there is no key for an entry, so only the wallet is credited.
    const bool credited = identity.empty() ? Wallet::creditWithRecords(credit, {}, source.c_str())
                                           : PurchaseLedger::creditNew(identity, credit, report, source.c_str());
    if (!credited) {
        SmartLogger::log("PurchaseResult::settlePurchase - %s (%s) not credited: the store could not save it%s",
                         itemId.c_str(), _call.saleType.c_str(), amazon ? "; Amazon is not told it was delivered" : "");
        return;
    }

    if (storeSale) {
        getSharedSoundHelper()->threadPlayEffect(row.sound);
        TaskManager::getTaskManager()->resultOfPurchaseOperation(itemId, amount, _call.saleType, body, _call.placement,
                                                                 identity);
    } else {
        // A restored purchase is reported too, without sound or completion notice.
        AppServices::get().reportPurchaseWithItemId(report.itemId, report.saleId, report.purchaseSource, report.coins,
                                                    report.gems, report.blackDiamonds, report.body, report.placement,
                                                    identity);
    }
    // Comes after the credit is saved: told earlier, Amazon would count as delivered a purchase
    // that a failed save had not credited.
    if (amazon) Tools::purchaseFulfilled(_call.signature);
}

// Runs on the calling Java thread, so it leaves wallet and ledger alone: it checks the amounts,
// wraps the call in an object and queues that for the game thread.
void PurchaseResult::deliver(const Call& passed) {
    // The Java half's amounts, each within what a wallet holds: one outside is refused (logged) and counts 0,
    // so the settlement credits the purchase from its pack or recorded offer alone.
    Call call = passed;
    const auto amount = [](int64_t value, const char* key) {
        return OutsideNumber::accepts(value, 0, AppSettings::kMaxWalletAmount, "PurchaseResult::deliver", key)
                   ? value
                   : int64_t{0};
    };
    call.coinAmount = amount(call.coinAmount, "coinAmount");
    // The value came from an int and is either kept or set to 0, so the cast back loses nothing.
    call.gemAmount = static_cast<int>(amount(call.gemAmount, "gemAmount"));
    call.blackDiamondsAmount = amount(call.blackDiamondsAmount, "blackDiamondsAmount");
    TaskManager* hub = TaskManager::getExistingTaskManager();
    // Without a hub there is no queue for the purchase; returning before it is credited or Amazon
    // is told leaves it open for another delivery.
    if (!hub) {
        SmartLogger::log(
            "PurchaseResult::deliver - the game has not started: %s is left to the billing to deliver "
            "again",
            call.itemId.c_str());
        return;
    }
    auto* result = new (std::nothrow) PurchaseResult(call);
    if (!result) return;
    hub->exceCallBackTask(result, callfuncO_selector(PurchaseResult::settlePurchase), nullptr);
    // Gives up the reference that new created; the queued task has to hold its own until
    // settlePurchase has run.
    result->release();
}

void PurchaseResult::deliverCancel() {
    // Any thread may call this: the hub hands the notification to the game thread.
    TaskManager* hub = TaskManager::getExistingTaskManager();
    if (!hub) {
        SmartLogger::log("PurchaseResult::deliverCancel - the game has not started: the cancel is dropped");
        return;
    }
    hub->postOnUIThreadNotification("PURCHASE_CANCELLED_EVENT", "PURCHASE_CANCELLED_EVENT");
}

namespace {

// Copies the Java strings while the native call is still running: the jstring references are valid
// only on this thread and until the entry returns, whereas the settlement reads the Call later on
// another thread.
PurchaseResult::Call callOf(JNIEnv* env, PurchaseResult::Store store, jstring first, jstring second, jstring itemId,
                            jstring saleType, jstring placement, jlong coins, jint gems, jlong blackDiamonds) {
    using qx::JniHelper;
    PurchaseResult::Call call;
    call.store = store;
    call.data = JniHelper::jstringToString(env, first);
    call.signature = JniHelper::jstringToString(env, second);
    call.itemId = JniHelper::jstringToString(env, itemId);
    call.saleType = JniHelper::jstringToString(env, saleType);
    call.placement = JniHelper::jstringToString(env, placement);
    call.coinAmount = static_cast<int64_t>(coins);
    call.gemAmount = static_cast<int>(gems);
    call.blackDiamondsAmount = static_cast<int64_t>(blackDiamonds);
    return call;
}

}  // namespace

extern "C" {

// The exported name is built from the Java package, class and method, and the parameters must
// match the Java declaration in order and type, so both sides change together. The unnamed object
// between itemId and saleType is received but not used.
JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_Tools_callVerifyPurchase(JNIEnv* env, jclass, jstring data,
                                                                                jstring signature, jstring itemId,
                                                                                jobject, jstring saleType,
                                                                                jstring placement, jlong coins,
                                                                                jint gems, jlong blackDiamonds) {
    PurchaseResult::deliver(callOf(env, PurchaseResult::Store::GOOGLE_PLAY, data, signature, itemId, saleType,
                                   placement, coins, gems, blackDiamonds));
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_Tools_verifyAmazonPurchase(JNIEnv* env, jclass, jstring userId,
                                                                                  jstring token, jstring itemId,
                                                                                  jobject, jstring saleType,
                                                                                  jstring placement, jlong coins,
                                                                                  jint gems, jlong blackDiamonds) {
    PurchaseResult::deliver(callOf(env, PurchaseResult::Store::AMAZON, userId, token, itemId, saleType, placement,
                                   coins, gems, blackDiamonds));
}

JNIEXPORT void JNICALL Java_com_kestrova_quorvex_utils_Tools_callCancelledPurchase(JNIEnv*, jclass) {
    PurchaseResult::deliverCancel();
}

}  // extern "C"
