// The hub's store catalogues: the coin-store and VIP coin-store replies, their pack readers and the sale
// images, fetched once per file name into the writable folder (only a picture, status 200, is saved).
//
// A reply is read in a fixed order (flags, sale id, images, packs, the catalogue's own sale id and default
// pack); a member of the wrong type ends the reading there and what was stored before it stays.

#include <limits>
#include <stdexcept>
#include <string>

#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/BlackDiamondPackSaleData.h"
#include "data/CoinPackSaleData.h"
#include "data/DailySale.h"
#include "data/DataTools.h"
#include "data/DeviceBridge.h"
#include "data/GemPackSaleData.h"
#include "data/HttpResponse.h"
#include "data/ParseUtils.h"
#include "data/PlatformTools.h"
#include "data/ProductValues.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "net/CoinStoreService.h"
#include "net/DownloadFileTask.h"
#include "net/LoadImageTask.h"
#include "net/TaskExecutor.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"

namespace {

// Turns the two catalogue replies into stored state with three owners: DailySale keeps image names
// and promo flags, the StoreState of AppServices keeps sale ids and the stores' image-ready flags,
// and CoinStoreService keeps packs, default packs and loaded flags. responseCoinStore and
// responseVipCoinStore drive the reading; the helpers throw on a required member they cannot read,
// and those two handlers catch it, with no undoing of earlier steps. Sale images take a second,
// asynchronous path: handleSaleImage records the wanted name and starts a download, and the row's
// handler leads to storeSaleImage. The recorded name must be set before the download starts,
// because it decides whether the arriving file still counts.
constexpr const char* kCurrencyTag = "USD";
// A pool number that names none of the three pools: the executor takes the least-loaded of all queues.
constexpr int kAnyQueue = 11;

// Each value needs a row in rowOf and a case in setReady: a value without a row would silently use
// the coin store's row, and one without a case would raise no flag.
enum class SaleImage { Coin, Gem, BlackDiamond, SalePromo, VipCoin, VipGem, VipSalePromo };

// Ties one sale image to its download handler and its name in DailySale, so that handleSaleImage
// and storeSaleImage serve all the kinds with the same code.
struct SaleImageRow {
    SaleImage image;
    const char* kind;  // the DownloadFileTask's name
    // Must lead to storeSaleImage with this row's own image; another image there would compare the
    // file with the wrong kept name.
    qx::SEL_CallFuncO handler;
    int pool;
    // Whether a failed fetch or write also deletes the path on disk; set for the two promo images
    // only.
    bool deleteOnFailure;
    // The getter and setter are member pointers, called on the DailySale instance. An empty kept
    // name means that no picture is wanted or that the last attempt failed.
    const std::string& (DailySale::*keptName)() const;
    void (DailySale::*keepName)(const std::string&);
};

// Looks the row up by its image value and not by position, so the order of the table is free apart
// from the first row. The table is static, so the returned reference stays valid for the whole
// run.
const SaleImageRow& rowOf(SaleImage image) {
    static const SaleImageRow rows[] = {
        {SaleImage::Coin, "CoinSaleBackgroundImage", callfuncO_selector(TaskManager::responseCoinStoreImage),
         TaskManager::POOL_DOWNLOADS, false, &DailySale::getCoinStoreSaleImageName,
         &DailySale::setCoinStoreSaleImageName},
        {SaleImage::Gem, "GemSaleBackgroundImage", callfuncO_selector(TaskManager::responseGemStoreImage),
         TaskManager::POOL_DOWNLOADS, false, &DailySale::getGemStoreSaleImageName,
         &DailySale::setGemStoreSaleImageName},
        {SaleImage::BlackDiamond, "BlackDiamondSaleBackgroundImage",
         callfuncO_selector(TaskManager::responseBlackDiamondStoreImage), TaskManager::POOL_DOWNLOADS, false,
         &DailySale::getBlackDiamondsStoreSaleImageName, &DailySale::setBlackDiamondsStoreSaleImageName},
        {SaleImage::SalePromo, "SaleBackgroundImage", callfuncO_selector(TaskManager::responseSalePromoImage),
         TaskManager::POOL_DOWNLOADS, true, &DailySale::getSalePromoImageName, &DailySale::setSalePromoImageName},
        {SaleImage::VipCoin, "VipCoinSaleBackgroundImage", callfuncO_selector(TaskManager::responseVipCoinStoreImage),
         TaskManager::POOL_DOWNLOADS, false, &DailySale::getVipCoinStoreSaleImageName,
         &DailySale::setVipCoinStoreSaleImageName},
        {SaleImage::VipGem, "VipGemSaleBackgroundImage", callfuncO_selector(TaskManager::responseVipGemStoreImage),
         kAnyQueue, false, &DailySale::getVipGemStoreSaleImageName, &DailySale::setVipGemStoreSaleImageName},
        {SaleImage::VipSalePromo, "VipSaleBackgroundImage", callfuncO_selector(TaskManager::responseVipSalePromoImage),
         TaskManager::POOL_DOWNLOADS, true, &DailySale::getVipSalePromoImageName, &DailySale::setVipSalePromoImageName},
    };
    for (const SaleImageRow& row : rows) {
        if (row.image == image) return row;
    }
    // Reached only by a value without a row; all seven values have one now.
    return rows[0];
}

// Raises or lowers the flag that tells whether the image's file can be used. The promo flags sit
// behind DailySale setters, the store flags are plain fields of StoreState, hence the two
// switches.
void setReady(SaleImage image, bool ready) {
    DailySale* sale = DailySale::getInstance();
    StoreState& stores = AppServices::get().stores();
    switch (image) {
        case SaleImage::SalePromo:
            sale->setSaleBackgroundImageSaved(ready);
            return;
        case SaleImage::VipSalePromo:
            sale->setVipSaleBackgroundImageSaved(ready);
            return;
        default:
            break;
    }
    // Only the store images get this far, as both promo cases have returned above.
    switch (image) {
        case SaleImage::Coin:
            stores.coinStoreImageReady = ready;
            break;
        case SaleImage::Gem:
            stores.gemStoreImageReady = ready;
            break;
        case SaleImage::BlackDiamond:
            stores.blackDiamondStoreImageReady = ready;
            break;
        case SaleImage::VipCoin:
            stores.vipCoinStoreImageReady = ready;
            break;
        case SaleImage::VipGem:
            stores.vipGemStoreImageReady = ready;
            break;
        default:
            break;
    }
}

std::string writablePath() {
    return qx::FileUtils::getInstance()->getWritablePath();
}

// The member, or a null value when it is missing.
const rapidjson::Value& member(const rapidjson::Value& document, const char* key) {
    // Static because the function returns a reference: a local null value would be gone before the
    // caller could look at it.
    static const rapidjson::Value null;
    // FindMember may only be called on an object, so any other kind of value is answered as if the
    // member were missing.
    if (!document.IsObject()) return null;
    auto found = document.FindMember(key);
    return found == document.MemberEnd() ? null : found->value;
}

// For optional members: a missing one reaches the parser as null with false as the fallback. Use
// the required readers below where a missing member must stop the reading.
bool flag(const rapidjson::Value& document, const char* key) {
    return ParseUtils::parseDocumentBool(member(document, key), false);
}

std::string text(const rapidjson::Value& document, const char* key) {
    return ParseUtils::parseDocumentString(member(document, key), std::string());
}

// The text thrown here ends up in the log line of the catalogue handler that catches it. Call it
// only from code that runs inside such a try block.
[[noreturn]] void wrongType(const char* what) {
    throw std::runtime_error(std::string("wrong type: ") + what);
}

// Throws with the key's name when the member cannot be read, so a caller never goes on with the
// empty initial value.
std::string requiredString(const rapidjson::Value& object, const char* key) {
    std::string out;
    if (!ReplyReader::readString(object, key, out)) wrongType(key);
    return out;
}

int64_t requiredInt64(const rapidjson::Value& object, const char* key) {
    int64_t out = 0;
    if (!ReplyReader::readInt64(object, key, out)) wrongType(key);
    return out;
}

// The int reader serves gem counts, while coins and black diamonds are read in 64 bits.
int requiredInt(const rapidjson::Value& object, const char* key) {
    int out = 0;
    if (!ReplyReader::readInt(object, key, out)) wrongType(key);
    return out;
}

// The elements of a pack list; null when the list is absent or null.
const rapidjson::Value* packList(const rapidjson::Value& document, const char* key) {
    const rapidjson::Value& list = member(document, key);
    if (list.IsNull()) return nullptr;
    // Null was answered above as no list; any other kind of value, such as a text or an object,
    // stops the whole catalogue.
    if (!list.IsArray()) wrongType(key);
    // All elements are checked before the first is used, so the pack readers can look up members
    // in each without testing its kind again.
    for (const rapidjson::Value& element : list.GetArray()) {
        if (!element.IsObject()) wrongType(key);
    }
    return &list;
}

// The text of a catalogue's "defaultpack" (a tag or a product id) as a store product id; "" for null, absent
// or an unknown tag.
std::string defaultPackId(const rapidjson::Value& document) {
    const rapidjson::Value& pack = member(document, "defaultpack");
    if (pack.IsNull()) return std::string();
    if (!pack.IsString()) wrongType("defaultpack");
    // The length is passed along so that the text is copied whole even if it holds a zero
    // character.
    return ProductValues::productIdOfPack(std::string(pack.GetString(), pack.GetStringLength()));
}

// Takes a sale image named by a catalogue: nothing to do when the kept name is the same; a file already
// in the writable folder is ready at once; else it is fetched. The file is named as offer pictures are.
void handleSaleImage(TaskManager* hub, SaleImage image, const std::string& url) {
    // The row is a reference into a static table, so its handler and pool can be handed to the
    // download without a copy.
    const SaleImageRow& row = rowOf(image);
    DailySale* sale = DailySale::getInstance();
    // Only a check on the address: the name used on disk is the one pictureNameForLink gives
    // below.
    const std::string lastPart = TaskManager::getFileNameFromURL(url);
    if (lastPart.empty() || !DataTools::isSafeFileName(lastPart)) {
        // An address without a picture's file name names no picture.
        SmartLogger::log("TaskManager::handleSaleImage - %s without a file name ignored", row.kind);
        return;
    }
    const std::string fileName = DailySale::pictureNameForLink(url);
    // A repeated catalogue stops here, also while the first download is still running, so the same
    // picture is not fetched twice. The ready flag is left as it is.
    if (fileName == (sale->*row.keptName)()) return;
    // The flag is lowered before the name changes, so it does not vouch for the new name while its
    // file has yet to be found or fetched.
    setReady(image, false);
    (sale->*row.keepName)(fileName);
    // storeSaleImage builds its path from the same two parts to recognise the file; change both
    // together.
    const std::string destination = writablePath() + fileName;
    qx::FileUtils* files = qx::FileUtils::getInstance();
    // The folder is cut from the full destination, so a picture name that holds a subfolder gets
    // that folder created before anything is written.
    const std::string folder = destination.substr(0, destination.find_last_of('/'));
    if (!files->isDirectoryExist(folder)) files->createDirectory(folder);
    if (files->isFileExist(destination)) {
        setReady(image, true);
        return;
    }
    // The reply comes back through the row's handler on the hub. Until then the name is kept while
    // the ready flag is down.
    hub->getExecutor()->runTaskOnAuxThread(new DownloadFileTask(url, destination, row.kind, hub, row.handler),
                                           row.pool);
}

// Stores a fetched sale image; a reply for a file the daily sale no longer keeps changes no flag.
void storeSaleImage(qx::Ref* reply, SaleImage image) {
    // Handles success and failure alike, and every change it makes to the flag, the name or the
    // disk depends on the file still being the wanted one.
    const SaleImageRow& row = rowOf(image);
    auto* response = dynamic_cast<HttpResponse*>(reply);
    if (!response) return;
    DailySale* sale = DailySale::getInstance();
    const std::string& path = response->getFilePath();
    const std::string& kept = (sale->*row.keptName)();
    // Worked out before anything changes, since kept may refer to the very string that is cleared
    // below. If the catalogue moved from a.png to b.png during the download, the reply for a.png
    // finds b.png kept and counts as outdated.
    const bool current = !kept.empty() && path == writablePath() + kept;
    qx::FileUtils* files = qx::FileUtils::getInstance();
    // The signature is checked as well as the status, because a server can send an error page with
    // status 200. Once on disk such a page would pass for the picture, as handleSaleImage takes an
    // existing file as ready without looking inside.
    if (response->getStatus() == 200 && LoadImageTask::hasPictureSignature(response->getBody())) {
        if (!current) return;
        // The synced replace is the background writer's: the lobby's checks read the file at once.
        if (files->writeStringToFileInBackground(response->getBody(), path)) {
            setReady(image, true);
            return;
        }
        // A failed write falls through to the same clean-up as a failed fetch.
        SmartLogger::log("TaskManager::storeSaleImage - %s could not be written", row.kind);
    } else {
        SmartLogger::log("TaskManager::storeSaleImage - %s not fetched (status %lld, %zu bytes)", row.kind,
                         static_cast<long long>(response->getStatus()), response->getBody().size());
    }
    // An outdated failure must not clear the name of the newer picture, whose own download may
    // still be running.
    if (!current) return;
    // The next catalogue that names the image fetches it again.
    (sale->*row.keepName)(std::string());
    // Leaves no partial promo file behind for handleSaleImage to find and take as ready.
    if (row.deleteOnFailure) DeviceBridge::deleteRecursive(path);
}

}  // namespace

// ---- helpers ---------------------------------------------------------------------------------------

std::string TaskManager::getFileNameFromURL(const std::string& url) {
    // Takes what follows the last slash: "sales/june.png" gives "june.png" and "sales/" gives an
    // empty text. A query after the name is kept as part of it.
    const size_t slash = url.rfind('/');
    // Without this test npos + 1 would wrap to 0 and a text without a slash would come back whole
    // as a file name.
    if (slash == std::string::npos) return std::string();
    return url.substr(slash + 1);
}

// ---- pack readers ------------------------------------------------------------------------------------

void TaskManager::loadCoinPacks(const rapidjson::Value& document, bool isVip) {
    // The packs are gathered here first and handed to the service only after the loop, so a member
    // that throws halfway leaves the packs on sale untouched.
    qx::Array* packs = qx::Array::create();
    if (const rapidjson::Value* list = packList(document, "coinpacks")) {
        for (const rapidjson::Value& element : list->GetArray()) {
            const int64_t coins = requiredInt64(element, "coins");
            const int64_t freeCoins = requiredInt64(element, "freecoins");
            const std::string productId = requiredString(element, "coinpack");
            // A pack of no coins, negative free coins or a total past 64 bits would sell nothing or overflow
            // the credit: the whole list is refused and the one on sale stays.
            if (coins < 1 || freeCoins < 0 || freeCoins > std::numeric_limits<int64_t>::max() - coins) {
                // The order of the three tests matters: coins is known to be at least 1 before it
                // is subtracted, so the subtraction cannot overflow. With coins at
                // 9223372036854775800 the room left is 7, so 7 free coins pass and 8 are refused.
                SmartLogger::log("TaskManager::loadCoinPacks - %s with %lld + %lld coins refused, the coin packs stay",
                                 productId.c_str(), static_cast<long long>(coins), static_cast<long long>(freeCoins));
                // Null marks a refused list, as opposed to one that was read to its end.
                packs = nullptr;
                break;
            }
            packs->addObject(CoinPackSaleData::coinPackWithIdentifier(productId, coins, freeCoins, kCurrencyTag));
        }
    }
    CoinStoreService* service = CoinStoreService::sharedCoinStoreService();
    // Only the packs depend on this; the loaded flag is raised for a refused list too, since the
    // store still has its earlier packs.
    const bool replace = packs != nullptr;
    if (isVip) {
        if (replace) service->setVipCoinPacks(packs);
        service->setVipCoinStoreLoaded(true);
    } else {
        if (replace) service->setCoinPacks(packs);
        service->setCoinStoreLoaded(true);
    }
}

// Builds the whole list before storing it. Unlike the coin reader it touches no loaded flag, and
// any early return keeps the stored gem packs.
void TaskManager::loadGemPacks(const rapidjson::Value& document, bool isVip) {
    qx::Array* packs = qx::Array::create();
    if (const rapidjson::Value* list = packList(document, "gempacks")) {
        for (const rapidjson::Value& element : list->GetArray()) {
            const int gems = requiredInt(element, "gems");
            const std::string productId = requiredString(element, "gempack");
            // One pack without a product id drops the whole new list, including the packs already
            // gathered, and the caller carries on with the rest of the catalogue.
            if (productId.empty()) return;
            // A pack of no gems (or fewer) would sell nothing: the list on sale stays.
            if (gems < 1) {
                SmartLogger::log("TaskManager::loadGemPacks - %s with %d gems refused, the gem packs stay",
                                 productId.c_str(), gems);
                return;
            }
            packs->addObject(GemPackSaleData::gemPackWithIdentifier(productId, gems, kCurrencyTag));
        }
    }
    // An absent, null or empty list arrives here with no packs and must not wipe those on sale.
    if (packs->count() == 0) return;
    CoinStoreService* service = CoinStoreService::sharedCoinStoreService();
    if (isVip) {
        service->setVipGemPacks(packs);
    } else {
        service->setGemPacks(packs);
    }
}

// Follows the gem reader's all-or-nothing rule with 64-bit amounts. There is no VIP variant: only
// responseCoinStore calls it.
void TaskManager::loadBlackDiamondPacks(const rapidjson::Value& document) {
    qx::Array* packs = qx::Array::create();
    if (const rapidjson::Value* list = packList(document, "blackdiamondpacks")) {
        for (const rapidjson::Value& element : list->GetArray()) {
            const int64_t amount = requiredInt64(element, "blackdiamonds");
            const std::string tag = requiredString(element, "blackdiamondpack");
            if (tag.empty()) return;
            // A pack gives at least one black diamond; one that does not keeps the packs on sale.
            if (amount < 1) {
                SmartLogger::log("TaskManager::loadBlackDiamondPacks - pack %s gives %lld: the list stays", tag.c_str(),
                                 static_cast<long long>(amount));
                return;
            }
            packs->addObject(BlackDiamondPackSaleData::blackDiamondPackWithIdentifier(tag, amount, kCurrencyTag));
        }
    }
    if (packs->count() == 0) return;
    CoinStoreService::sharedCoinStoreService()->setBlackDiamondPacks(packs);
}

// ---- catalogues ------------------------------------------------------------------------------------

void TaskManager::requestCoinStore(const std::string& url, const std::string& body, const std::string& tag) {
    // The answer goes to responseCoinStore, which relies on nothing kept from the request.
    postURL(url, body, tag, this, callfuncO_selector(TaskManager::responseCoinStore), POOL_REQUESTS);
}

void TaskManager::requestVipCoinStore(const std::string& url, const std::string& body, const std::string& tag) {
    postURL(url, body, tag, this, callfuncO_selector(TaskManager::responseVipCoinStore), POOL_REQUESTS);
}

// Without "issale" the reply changes no stored sale state: the sale id, images and packs of an
// earlier catalogue stay.
void TaskManager::responseCoinStore(qx::Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "TaskManager::responseCoinStore")) return;
    try {
        const bool isSale = flag(document, "issale");
        const bool displaySalePromo = flag(document, "should_display_sale_promo");
        const bool opensGemStore = flag(document, "isSalePromoOpensGemStore");
        if (isSale) {
            DailySale::getInstance()->setIsSalePromoOpensGemStore(opensGemStore);
            // This copy of the sale id goes into the purchase report made by purchaseReportOf, and
            // resultOfPurchaseOperation clears it after a purchase. The service gets its own copy
            // further down.
            AppServices::get().stores().saleId = text(document, "saleid");
            if (document.HasMember("coinsStoreSaleImage"))
                handleSaleImage(this, SaleImage::Coin, text(document, "coinsStoreSaleImage"));
            if (document.HasMember("gemStoreSaleImage"))
                handleSaleImage(this, SaleImage::Gem, text(document, "gemStoreSaleImage"));
            // Tested by its text and not by its presence, so an empty address is passed over
            // without the log line handleSaleImage would write.
            const std::string blackDiamondImage = text(document, "blackDiamondStoreSaleImage");
            if (!blackDiamondImage.empty()) handleSaleImage(this, SaleImage::BlackDiamond, blackDiamondImage);
            // The promo picture is fetched only when the server also asks for the promo to be
            // shown.
            if (displaySalePromo && document.HasMember("saleImage1136"))
                handleSaleImage(this, SaleImage::SalePromo, text(document, "saleImage1136"));
            loadCoinPacks(document, false);
            loadGemPacks(document, false);
            loadBlackDiamondPacks(document);
            SmartLogger::log("responseCoinStore - loaded coins, gems and black diamonds pack");
            CoinStoreService* service = CoinStoreService::sharedCoinStoreService();
            service->setCoinStoreLoaded(true);
            // Read strictly this time: an unreadable id throws, so the default pack and the
            // notification below are skipped, while the images and packs handled above stay.
            service->setSaleId(requiredString(document, "saleid"));
            service->setDefaultPackId(defaultPackId(document));
        }
        // Posted on Amazon whether or not there is a sale, but not after a throw, which jumps
        // straight to the catch.
        if (PlatformTools::getPlatform() == "AMAZON") postOnUIThreadNotification("FETCHED_COIN_STORE", "CoinStore");
        SmartLogger::log("responseCoinStore - ended");
    } catch (const std::exception& error) {
        SmartLogger::log("TaskManager::responseCoinStore - Parse Error (%s)", error.what());
    }
}

// Mirrors responseCoinStore for the VIP store, but without black diamonds, and checks the status
// itself so that a refusal is logged with the server's text.
void TaskManager::responseVipCoinStore(qx::Ref* reply) {
    auto* response = dynamic_cast<HttpResponse*>(reply);
    // The cast gives null for a null reply or for one that is not an HttpResponse, and both end
    // here without a log line.
    if (!response) return;
    if (response->getStatus() != 200) {
        SmartLogger::log("TaskManager::responseVipCoinStore error - %s: %li", response->getBody().c_str(),
                         static_cast<long>(response->getStatus()));
        return;
    }
    rapidjson::Document document;
    if (!ReplyReader::readBody(response->getBody(), document, "TaskManager::responseVipCoinStore")) return;
    try {
        const bool isSale = flag(document, "issale");
        const bool displaySalePromo = flag(document, "should_display_sale_promo");
        const bool opensGemStore = flag(document, "isSalePromoOpensGemStore");
        if (isSale) {
            DailySale::getInstance()->setIsSalePromoOpensGemStore(opensGemStore);
            // Kept apart from the ordinary sale id, because purchaseReportOf picks one or the
            // other by whether the sale row is a VIP one.
            AppServices::get().stores().vipSaleId = text(document, "saleid");
            if (document.HasMember("coinsStoreSaleImage"))
                handleSaleImage(this, SaleImage::VipCoin, text(document, "coinsStoreSaleImage"));
            if (document.HasMember("gemStoreSaleImage"))
                handleSaleImage(this, SaleImage::VipGem, text(document, "gemStoreSaleImage"));
            if (displaySalePromo && document.HasMember("saleImage1136"))
                handleSaleImage(this, SaleImage::VipSalePromo, text(document, "saleImage1136"));
            loadCoinPacks(document, true);
            loadGemPacks(document, true);
            SmartLogger::log("responseVipCoinStore - loaded coins and gems packs for vip");
            CoinStoreService* service = CoinStoreService::sharedCoinStoreService();
            // As in the ordinary catalogue, the strict reading comes last, so a throw here leaves
            // the new VIP packs in place with the earlier default pack.
            service->setVipSaleId(requiredString(document, "saleid"));
            service->setVipDefaultPackId(defaultPackId(document));
        }
        if (PlatformTools::getPlatform() == "AMAZON")
            postOnUIThreadNotification("FETCHED_VIP_COIN_STORE", "VipCoinStore");
        SmartLogger::log("responseVipCoinStore - end");
    } catch (const std::exception& error) {
        SmartLogger::log("TaskManager::responseVipCoinStore - Parse Error (%s)", error.what());
    }
}

// ---- sale images -----------------------------------------------------------------------------------

void TaskManager::responseCoinStoreImage(qx::Ref* reply) {
    // This handler and those below only name their image; each must match the row in rowOf that
    // carries its selector.
    storeSaleImage(reply, SaleImage::Coin);
}

void TaskManager::responseGemStoreImage(qx::Ref* reply) {
    storeSaleImage(reply, SaleImage::Gem);
}

void TaskManager::responseBlackDiamondStoreImage(qx::Ref* reply) {
    storeSaleImage(reply, SaleImage::BlackDiamond);
}

// A failure here also deletes the file, and success raises a flag in DailySale instead of one in
// StoreState.
void TaskManager::responseSalePromoImage(qx::Ref* reply) {
    storeSaleImage(reply, SaleImage::SalePromo);
}

void TaskManager::responseVipCoinStoreImage(qx::Ref* reply) {
    storeSaleImage(reply, SaleImage::VipCoin);
}

// The only one of these whose download is queued with kAnyQueue; the answer is handled like the
// others.
void TaskManager::responseVipGemStoreImage(qx::Ref* reply) {
    storeSaleImage(reply, SaleImage::VipGem);
}

void TaskManager::responseVipSalePromoImage(qx::Ref* reply) {
    storeSaleImage(reply, SaleImage::VipSalePromo);
}
