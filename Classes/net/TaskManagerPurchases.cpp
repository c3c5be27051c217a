// The hub's purchase report: the hand-over of a settled store purchase and the reading of the server's
// answer. The answer only chooses the analytics event; the purchase stays credited whatever it says.

#include <cctype>
#include <memory>

#include "base/NotificationCenter.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/BackupManager.h"
#include "data/CurrencyType.h"
#include "data/DataTools.h"
#include "data/Dictionary.h"
#include "data/EventReports.h"
#include "data/HttpResponse.h"
#include "data/PurchaseLedger.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/StoreHooks.h"
#include "data/String.h"
#include "data/TZBlock.h"
#include "net/OneSignalManager.h"
#include "net/TaskManager.h"
#include "net/VerifyParams.h"
#include "net/VipStatusService.h"
#include "platform/jni/JniHelper.h"

namespace {

constexpr const char* kValidPurchase = "validpurchase";

struct SaleRow {
    const char* saleType;
    bool vip;
    int currency;  // 0 coins, 1 gems, 2 black diamonds
    const char* eventText;
    const char* currencyWord;
};

const SaleRow kSaleRows[] = {
    {"COIN_STORE", false, 0, "CoinStore - InApp Purchase Completed: ", "coins"},
    {"GEM_STORE", false, 1, "GemStore - InApp Purchase Completed: ", "gems"},
    {"VIP_COIN_STORE", true, 0, "VipCoinStore - InApp Purchase Completed: ", "coins"},
    {"VIP_GEM_STORE", true, 1, "VipGemStore - InApp Purchase Completed: ", "gems"},
    {"BLACK_DIAMONDS_STORE", false, 2, "BlackDiamondStore - InApp Purchase Completed: ", "blackDiamonds"},
};

std::string trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// The purchase source of the store that sold the item: the one recorded with the offer the store started
// the purchase with; without one, what the row's store names (the gem stores always name the same).
std::string purchaseSourceOf(const SaleRow& row, const std::string& itemId) {
    PurchaseOffer offer;
    if (PurchaseLedger::findOffer(itemId, row.saleType, offer) && !offer.purchaseSource.empty()) {
        return offer.purchaseSource;
    }
    if (row.currency == CURRENCY_GEMS) return StoreHooks::kGemStorePurchaseSource;
    if (row.currency == CURRENCY_BLACK_DIAMONDS) return StoreHooks::kBlackDiamondSaleType;
    return StoreHooks::get().coinStorePurchaseSource(row.vip);
}

const SaleRow* saleRowOf(const std::string& saleType) {
    for (const SaleRow& row : kSaleRows) {
        if (saleType == row.saleType) return &row;
    }
    return nullptr;
}

}  // namespace

int TaskManager::getNumberOfPurchaseItem(const std::string& productId) {
    static const char* const kPacks[][2] = {
        {"com.kestrova.quorvex.coinpack2", "com.kestrova.quorvex.gempack2"},
        {"com.kestrova.quorvex.coinpack3", "com.kestrova.quorvex.gempack3"},
        {"com.kestrova.quorvex.coinpack4", "com.kestrova.quorvex.gempack4"},
        {"com.kestrova.quorvex.coinpack5", "com.kestrova.quorvex.gempack5"},
    };
    for (int i = 0; i < 4; ++i) {
        if (productId == kPacks[i][0] || productId == kPacks[i][1]) return i + 1;
    }
    return 0;
}

void TaskManager::sendAppsFlyerPurchaseEvent() {
    if (!_verifyParams) {
        SmartLogger::log("TaskManager::sendAppsFlyerPurchaseEvent - no purchase reported");
        return;
    }
    qx::JniHelper::callStaticVoidMethod("com/kestrova/quorvex/utils/Tools", "sendAppsFlyerPurchaseEvent",
                                        "(Ljava/lang/String;)V", _verifyParams->getItemId());
}

TaskManager::PurchaseVerdict TaskManager::readPurchaseVerdict(const std::string& body) {
    rapidjson::Document document;
    if (ReplyReader::parseObject(body, document)) {
        std::string status;
        if (!ReplyReader::readString(document, "status", status)) return PurchaseVerdict::Unreadable;
        return status == kValidPurchase ? PurchaseVerdict::Valid : PurchaseVerdict::Invalid;
    }
    // A plain-text answer is the status itself: "invalidpurchase" merely contains the valid word.
    return trimmed(body) == kValidPurchase ? PurchaseVerdict::Valid : PurchaseVerdict::Invalid;
}

void TaskManager::verifyPurchase(const std::string& body, const std::string& tag) {
    postURL(g_baseApiUrl + "reportpurchase.php", body, tag, this, callfuncO_selector(TaskManager::responseVerify),
            POOL_REQUESTS);
}

void TaskManager::verifyPurchase(const std::string& body, const std::string& tag, VerifyParams* record) {
    if (!record) {
        verifyPurchase(body, tag);
        return;
    }
    // The block keeps the record as long as it lives, and the request (then its delivery) is all that
    // keeps the block: it goes with them, answered or not, on the game thread. A reference of our own,
    // given up only by an answer, would outlive a request that the close ends before the server answers.
    record->retain();
    std::shared_ptr<VerifyParams> held(record, [](VerifyParams* kept) { kept->release(); });
    using ReplyBlock = TZBlock<void(qx::Ref*)>;
    ReplyBlock* block = ReplyBlock::createRetained([this, held](qx::Ref* reply) { responseVerify(reply, held.get()); });
    if (!block) return;
    postURL(g_baseApiUrl + "reportpurchase.php", body, tag, block, callfuncO_selector(ReplyBlock::execute),
            POOL_REQUESTS);
    block->release();
}

void TaskManager::responseVerify(qx::Ref* reply) {
    responseVerify(reply, _verifyParams);
}

void TaskManager::responseVerify(qx::Ref* reply, VerifyParams* record) {
    const HttpResponse* response = ReplyReader::answered(reply);
    if (!response) return;
    // Answered: the report has reached the server, whatever it says of the purchase. A purchase whose report
    // was answered before (a receipt delivered twice sends its report again while the first is on its way)
    // is not counted again.
    bool answeredBefore = false;
    if (record) {
        const std::string& identity = record->getPurchaseIdentity();
        answeredBefore =
            !identity.empty() && PurchaseLedger::isKnown(identity) && !PurchaseLedger::isReportPending(identity);
        PurchaseLedger::markReported(identity);
    }
    const PurchaseVerdict verdict = readPurchaseVerdict(response->getBody());
    if (verdict == PurchaseVerdict::Unreadable) {
        SmartLogger::log("TaskManager::responseVerify - Parse Error");
        return;
    }
    if (answeredBefore) {
        SmartLogger::log("TaskManager::responseVerify - %s was reported before: not counted again",
                         record->getItemId().c_str());
        return;
    }
    qx::Dictionary* parameters = DataTools::stringMapToDictionary(AppSettings::getDefaultServerParams());
    if (!parameters) return;
    if (record) {
        parameters->setObject(qx::String::create(std::to_string(record->getCoins())), "coins_purchased");
        parameters->setObject(qx::String::create(std::to_string(record->getGems())), "gems_purchased");
        parameters->setObject(qx::String::create(std::to_string(record->getBlackDiamonds())),
                              "black_diamonds_purchased");
        parameters->setObject(qx::String::create(record->getPurchaseSource()), "purchase_source");
        parameters->setObject(qx::String::create(record->getItemId()), "item_id");
        parameters->setObject(qx::String::create(record->getPurchaseValue()), "purchase_value");
        parameters->setObject(qx::String::create(record->getSaleId()), "saleid");
        parameters->setObject(qx::String::create(record->getPlacement()), "placement");
    }
    if (verdict == PurchaseVerdict::Valid) {
        SmartLogger::log("TaskManager::responseVerify - valid purchase %s", record ? record->getItemId().c_str() : "");
        DataTools::logEvent("Valid Purchase");
        EventReports::get().reportQXEvent("PURCHASE", "parameters", parameters);
        qx::NotificationCenter::getInstance()->postNotification("VALID_PURCHASE_COMPLETED_SUCCESSFULLY_EVENT");
        OneSignalManager::getDeviceSegmentFromServerAndSendOneSignalTag();
    } else {
        SmartLogger::log("TaskManager::responseVerify - not a valid purchase %s",
                         record ? record->getItemId().c_str() : "");
        DataTools::logEvent("Not a valid purchase");
        EventReports::get().reportQXEvent("INVALID_PURCHASE", "parameters", parameters);
        if (!AppSettings::getIsVIPUnlocked()) {
            VipStatusService::sharedVipStatusService()->fetchIsVipUnlockedByServer();
        }
    }
    parameters->release();
}

void TaskManager::setVerifyReportParams(VerifyParams* record) {
    if (record == _verifyParams) return;
    QX_SAFE_RETAIN(record);
    QX_SAFE_RELEASE(_verifyParams);
    _verifyParams = record;
}

bool TaskManager::purchaseReportOf(const std::string& itemId, int64_t amount, const std::string& saleType,
                                   const std::string& receiptText, const std::string& placement,
                                   PurchaseReport& report) {
    const SaleRow* row = saleRowOf(saleType);
    if (!row) return false;
    const StoreState& stores = AppServices::get().stores();
    report.itemId = itemId;
    report.saleId = row->vip ? stores.vipSaleId : stores.saleId;
    report.purchaseSource = (row->vip ? "VIP_" : "") + purchaseSourceOf(*row, itemId);
    report.coins = row->currency == CURRENCY_COINS ? amount : 0;
    report.gems = row->currency == CURRENCY_GEMS ? static_cast<int>(amount) : 0;
    report.blackDiamonds = row->currency == CURRENCY_BLACK_DIAMONDS ? amount : 0;
    report.body = receiptText;
    report.placement = placement;
    return true;
}

void TaskManager::resultOfPurchaseOperation(const std::string& itemId, int64_t amount, const std::string& saleType,
                                            const std::string& receiptText, const std::string& placement,
                                            const std::string& purchaseIdentity) {
    PurchaseReport report;
    AppServices& app = AppServices::get();
    if (purchaseReportOf(itemId, amount, saleType, receiptText, placement, report)) {
        const SaleRow* row = saleRowOf(saleType);
        app.reportPurchaseWithItemId(report.itemId, report.saleId, report.purchaseSource, report.coins, report.gems,
                                     report.blackDiamonds, report.body, report.placement, purchaseIdentity);
        DataTools::logEvent(std::string(row->eventText) + itemId);
        // The amount as it was credited, in 64 bits whatever the currency. A sale that credited nothing (an
        // item the catalogue does not know) is reported but not announced: an open store would count it.
        if (amount > 0) {
            postOnUIThreadNotification("PURCHASE_COMPLETED_SUCCESSFULLY_EVENT",
                                       std::string(row->currencyWord) + "," + std::to_string(amount));
        }
    } else {
        DataTools::logEvent("TaskManager::resultOfPurchaseOperation: INVALID SALE TYPE");
        SmartLogger::log("TaskManager::resultOfPurchaseOperation - sale type \"%s\" of %s not reported",
                         saleType.c_str(), itemId.c_str());
    }
    app.stores().saleId.clear();
    app.stores().vipSaleId.clear();
    SmartLogger::log("backing up data after purchase from store");
    if (BackupManager* backup = BackupManager::sharedManager()) backup->backupUserData("purchase_from_store", true);
}
