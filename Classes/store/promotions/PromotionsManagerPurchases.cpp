// Purchases made by offers, settled by their sale type from what the offer kept on the application when it
// started the purchase: credited in the purchase ledger's commit (exactly once), reported for verification
// with the wallet the credit leaves, announced to the screens and backed up.
//
// A kept single-pack or VIP record settles only a result for its own product, and is let go by it; so does
// the out-of-coins offer's pack. A result that finds no such context (a purchase the store delivers again
// after a restart, an out-of-coins index of -1 or past the list, another product) and a result of a sale
// type no offer uses credit what the offer recorded with the ledger when it called "purchaseItem"; with
// nothing recorded nothing is credited. Such a result is reported like any other, and posts nothing. A
// scratch card's result, with or without its offer, makes the card asked for of its product the bought one.

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <limits>

#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/BackupManager.h"
#include "data/Dictionary.h"
#include "data/OutsideNumber.h"
#include "data/ParseUtils.h"
#include "data/PurchaseLedger.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "net/TaskManager.h"
#include "store/PurchaseResult.h"
#include "store/inbox/SinglePackPromoData.h"
#include "store/inbox/VipSlidingPromoData.h"
#include "store/promotions/PromotionsManager.h"
#include "store/promotions/ScratchOffCardPromoData.h"
#include "store/promotions/SinglePackPromoPurchaseTools.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

namespace {

constexpr const char* kBuySound = "Sound/AllSound/buycoins.mp3";
constexpr const char* kCompletedEvent = "PURCHASE_COMPLETED_SUCCESSFULLY_EVENT";
constexpr const char* kShootText = "paramString";

enum class Sale { SinglePack, VipSliding, NoMoreMoney, ScratchCard, DoublePack, Other };

Sale saleOf(const std::string& saleType) {
    if (saleType == PromotionsManager::kSinglePackSale) return Sale::SinglePack;
    if (saleType == PromotionsManager::kVipSlidingSale) return Sale::VipSliding;
    if (saleType == PromotionsManager::kNoMoreMoneySale) return Sale::NoMoreMoney;
    if (saleType == PromotionsManager::kScratchCardSale) return Sale::ScratchCard;
    if (saleType == PromotionsManager::kDoublePackSale) return Sale::DoublePack;
    return Sale::Other;
}

// The coins of the out-of-coins pack being bought; false when the index names no pack of the list, the pack
// is another product's, or its "coins" text is no whole count.
bool noMoneyPackCoins(const qx::Array* packs, int index, const std::string& productId, int64_t& coins) {
    if (!packs || index < 0 || static_cast<size_t>(index) >= packs->count()) return false;
    const auto* pack = dynamic_cast<const qx::Dictionary*>(packs->objectAtIndex(static_cast<size_t>(index)));
    if (!pack) return false;
    const std::string packProduct =
        PromotionsManager::getConsumableIdByPromoTag(ParseUtils::parseString(pack, "packname"));
    if (!packProduct.empty() && packProduct != productId) return false;
    const auto* text = dynamic_cast<const qx::String*>(pack->objectForKey("coins"));
    if (!text) return false;
    const double amount = ResourceManager::sharedResourceManager()->stringToDouble(text->getString());
    return Wallet::wholeCountOf(amount, coins);
}

}  // namespace

PromotionsManager::Settlement PromotionsManager::settlementOf(const std::string& productId, const std::string& saleType,
                                                              int64_t coins, int gems, int64_t blackDiamonds) {
    Settlement s;
    s.report.purchaseSource = saleType + "-";
    AppServices& app = AppServices::get();
    const OfferPurchase& purchase = app.offerPurchase();
    const std::string source = "PromotionsManager::settlementOf " + saleType;
    auto settleFrom = [&s, &source](int64_t c, int64_t g, int64_t b) {
        s.credit = {static_cast<double>(OutsideNumber::nonNegative(c, source.c_str())),
                    OutsideNumber::nonNegative(g, source.c_str()), OutsideNumber::nonNegative(b, source.c_str())};
        s.report.coins = static_cast<int64_t>(s.credit.coins);
        s.report.gems = static_cast<int>(std::min<int64_t>(s.credit.gems, std::numeric_limits<int>::max()));
        s.report.blackDiamonds = s.credit.blackDiamonds;
    };
    switch (saleOf(saleType)) {
        case Sale::SinglePack: {
            const SinglePackPromoData* record = purchase.pendingSinglePackPromo;
            if (!record || record->productId != productId) break;
            s.context = Settlement::Context::SinglePack;
            s.report.saleId =
                purchase.pendingSinglePackPromoId.empty() ? record->promoId : purchase.pendingSinglePackPromoId;
            s.report.purchaseSource += s.report.saleId;
            s.completionText = s.report.saleId;
            settleFrom(record->totalCoins, record->totalGems, record->totalBlackDiamonds);
            s.report.blackDiamonds = blackDiamonds;
            return s;
        }
        case Sale::VipSliding: {
            const VipSlidingPromoData* record = purchase.pendingVipSlidingPromo;
            if (!record || record->productId != productId) break;
            s.context = Settlement::Context::VipSliding;
            s.report.saleId = record->promoId;
            s.report.purchaseSource += s.report.saleId;
            s.completionText = s.report.saleId;
            settleFrom(record->totalCoins, record->totalGems, record->totalBlackDiamonds);
            return s;
        }
        case Sale::NoMoreMoney: {
            int64_t packCoins = 0;
            const NoMoreCoinsOffer& offer = app.noMoreCoins();
            if (!noMoneyPackCoins(offer.packs.get(), purchase.noMoneyPackIndex, productId, packCoins)) break;
            s.context = Settlement::Context::NoMoreMoney;
            s.report.saleId = offer.saleId;
            s.report.purchaseSource += s.report.saleId;
            settleFrom(packCoins, 0, 0);
            return s;
        }
        case Sale::ScratchCard: {
            // The purchase buys the right to scratch: the card asked for of this product becomes the bought
            // card in the purchase's commit, also when the store delivers the purchase after a restart (no
            // offer kept then: nothing is shown, the next scratch-off offer reopens the card).
            if (ScratchOffCardPromoData* asked = ScratchOffCardPromoData::readAsked()) {
                if (asked->productId == productId) {
                    s.records = asked->recordsOfPurchase();
                } else {
                    SmartLogger::log("%s - the card asked for is %s's, not %s's: not bought by it", source.c_str(),
                                     asked->productId.c_str(), productId.c_str());
                }
            }
            if (!purchase.currentScratchOffCardPromo || (!purchase.currentScratchOffCardProductId.empty() &&
                                                         purchase.currentScratchOffCardProductId != productId)) {
                break;
            }
            s.context = Settlement::Context::ScratchCard;
            s.report.saleId = purchase.currentScratchOffCardPromoId;
            s.report.purchaseSource += s.report.saleId;
            s.completionText = s.report.saleId;
            return s;
        }
        case Sale::DoublePack:
            s.context = Settlement::Context::DoublePack;
            s.report.saleId = productId;
            s.report.purchaseSource += productId;
            s.completionText = productId;
            settleFrom(coins, gems, blackDiamonds);
            return s;
        case Sale::Other:
            break;
    }
    // No context: what the offer recorded when it started the purchase.
    s.report.purchaseSource += productId;
    PurchaseOffer offer;
    if (PurchaseLedger::findOffer(productId, saleType, offer)) {
        SmartLogger::log(
            "PromotionsManager::resultOfPurchaseOperation - no offer kept for %s (%s): the amounts recorded "
            "at its start are credited",
            productId.c_str(), saleType.c_str());
        settleFrom(offer.coins, offer.gems, offer.blackDiamonds);
    } else {
        SmartLogger::log(
            "PromotionsManager::resultOfPurchaseOperation - no offer kept and none recorded for %s (%s): "
            "nothing credited, the purchase is reported",
            productId.c_str(), saleType.c_str());
    }
    return s;
}

bool PromotionsManager::resultOfPurchaseOperation(const std::string& productId, const std::string& receiptBody,
                                                  const std::string& saleType, int64_t coins, int gems,
                                                  int64_t blackDiamonds, const std::string& purchaseIdentity) {
    SmartLogger::log("PromotionsManager::resultOfPurchaseOperation - %s bought from the offer %s", productId.c_str(),
                     saleType.c_str());
    if (PurchaseLedger::isKnown(purchaseIdentity)) {
        SmartLogger::log("PromotionsManager::resultOfPurchaseOperation - %s was credited before: nothing again",
                         productId.c_str());
        PurchaseLedger::resendReport(purchaseIdentity);
        return true;
    }
    const Settlement s = settlementOf(productId, saleType, coins, gems, blackDiamonds);

    // The body and the report as the server gets them, with the wallet as the credit leaves it.
    PurchaseReport report = s.report;
    report.itemId = productId;
    report.body = PurchaseResult::completeReceiptBody(
        receiptBody, std::min(g_rMyBalance + s.credit.coins, static_cast<double>(AppSettings::kMaxWalletAmount)),
        OutsideNumber::saturatingAdd(g_rMyGems, s.credit.gems),
        OutsideNumber::saturatingAdd(g_rMyBlackDiamonds, s.credit.blackDiamonds));
    report.placement = _currentPlacement;

    const std::string source = "PromotionsManager::resultOfPurchaseOperation " + saleType;
    const bool credited = purchaseIdentity.empty() ? Wallet::creditWithRecords(s.credit, s.records, source.c_str())
                                                   : PurchaseLedger::creditNew(purchaseIdentity, s.credit, report,
                                                                               source.c_str(), s.records);
    if (!credited) {
        // Nothing changed: the kept offer stays for the purchase's next delivery.
        SmartLogger::log(
            "PromotionsManager::resultOfPurchaseOperation - %s (%s) not credited: the store could not "
            "save it",
            productId.c_str(), saleType.c_str());
        return false;
    }

    AppServices& app = AppServices::get();
    // The kept offer is let go by its own result.
    if (s.context == Settlement::Context::SinglePack) {
        app.offerPurchase().pendingSinglePackPromoId.clear();
        app.setPendingSinglePackPromo(nullptr);
    } else if (s.context == Settlement::Context::VipSliding) {
        app.setPendingVipSlidingPromo(nullptr);
    } else if (s.context == Settlement::Context::NoMoreMoney) {
        app.offerPurchase().noMoneyPackIndex = -1;
    }
    app.reportPurchaseWithItemId(report.itemId, report.saleId, report.purchaseSource, report.coins, report.gems,
                                 report.blackDiamonds, report.body, report.placement, purchaseIdentity);
    announce(s, productId);

    SmartLogger::log("backing up data after purchase from promo");
    if (BackupManager* backup = BackupManager::sharedManager()) backup->backupUserData("purchase_from_promo", true);
    return true;
}

void PromotionsManager::announce(const Settlement& s, const std::string& productId) {
    TaskManager* hub = TaskManager::getTaskManager();
    SoundHelper* sound = getSharedSoundHelper();
    auto shoot = [hub](bool bought, const char* name) {
        if (bought) hub->postOnUIThreadNotification(name, kShootText);
    };
    switch (s.context) {
        case Settlement::Context::SinglePack:
            if (sound) sound->threadPlayEffect(kBuySound);
            hub->postOnUIThreadNotification(kCompletedEvent, s.completionText);
            shoot(s.credit.coins >= 1, "SINGLE_PACK_SHOOT_COINS");
            shoot(s.credit.gems >= 1, "SINGLE_PACK_SHOOT_GEMS");
            shoot(s.credit.blackDiamonds >= 1, "SINGLE_PACK_SHOOT_BLACK_DIAMONDS");
            break;
        case Settlement::Context::VipSliding:
            if (sound) sound->threadPlayEffect(kBuySound);
            Tools::logEvent("vip sliding promo In App Completed-" + productId);
            hub->postOnUIThreadNotification(kCompletedEvent, s.completionText);
            if (s.credit.coins >= 1) {
                SmartLogger::log("PromotionsManager::resultOfPurchaseOperation - purchased %" PRId64 " coins",
                                 s.report.coins);
                hub->postOnUIThreadNotification("VIP_SLIDER_SHOOT_COINS", kShootText);
            }
            if (s.credit.gems >= 1) {
                SmartLogger::log("PromotionsManager::resultOfPurchaseOperation - purchased %" PRId64 " gems",
                                 s.credit.gems);
                hub->postOnUIThreadNotification("VIP_SLIDER_SHOOT_GEMS", kShootText);
            }
            shoot(s.credit.blackDiamonds >= 1, "VIP_SLIDER_SHOOT_BLACK_DIAMONDS");
            break;
        case Settlement::Context::NoMoreMoney:
            if (sound) sound->threadPlayEffect(kBuySound);
            hub->postOnUIThreadNotification(kCompletedEvent, std::string());
            break;
        case Settlement::Context::ScratchCard:
            Tools::logEvent("Scratch off card In App Completed");
            hub->postOnUIThreadNotification(kCompletedEvent, s.completionText);
            break;
        case Settlement::Context::DoublePack:
            if (sound) sound->threadPlayEffect(kBuySound);
            hub->postOnUIThreadNotification(kCompletedEvent, s.completionText);
            break;
        case Settlement::Context::None:
            break;
    }
}
