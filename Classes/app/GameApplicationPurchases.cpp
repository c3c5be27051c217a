// The purchase report and the fixed product values (members of GameApplication).
//
// The server's answer to a report only chooses the analytics event that describes the purchase; the
// report never credits or takes back anything (see TaskManager's purchase handlers).

#include <set>

#include "app/GameApplication.h"
#include "app/NativeCallbacks.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/ProductValues.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/TaskManager.h"
#include "net/VerifyParams.h"
#include "platform/jni/JniHelper.h"
#include "store/inbox/SinglePackPromoData.h"
#include "store/inbox/VipSlidingPromoData.h"
#include "store/promotions/ScratchOffCardPromoData.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kAmazonActivity = "com/kestrova/quorvex/QuorvexAmazonActivity";
// Both names belong together: onPurchaseUpdatesResponseAfterFinishLaunching takes the application
// off both of them at once.
constexpr const char* kFetchedCoinStore = "FETCHED_COIN_STORE";
constexpr const char* kFetchedVipCoinStore = "FETCHED_VIP_COIN_STORE";

// Gives 0 to 15 for a digit of either case and -1 for anything else, which formDecode uses as its
// test for a valid "%XX".
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Form decoding: "+" is a space, "%XX" a byte; a "%" without two hex digits stays as it is.
std::string formDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the byte of "A".
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            // Moves to the second hex digit; the loop's own step then goes past it.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// The fields the report writes behind the receipt; the receipt may not bring its own.
const std::set<std::string>& reportOwnFields() {
    // Has to list each field that reportPurchaseWithItemId adds by name. One added there but not
    // here could also come in through the receipt and stand in the body twice.
    static const std::set<std::string> fields = {"saleid", "coins_purchased", "gems_purchased",
                                                 "black_diamonds_purchased", "placement"};
    return fields;
}

}  // namespace

String* GameApplication::getProductValue(const std::string& productId) {
    return String::create(ProductValues::priceText(productId));
}

// Splits the receipt at "&", decodes each piece and encodes it again through addToPOST, so that it
// comes out as exactly one field. From "a=1&=2&b&saleid=9&c=x%3Dy" only a with the value "1" and c
// with the value "x=y" are kept.
std::string GameApplication::sanitizedReceiptFields(const std::string& receiptText) {
    std::string body;
    size_t start = 0;
    // After the last piece start is size + 1, which ends the loop. The "<=" admits start == size,
    // still a valid position for substr: an empty receipt makes one pass with an empty piece and
    // gives an empty body.
    while (start <= receiptText.size()) {
        size_t end = receiptText.find('&', start);
        if (end == std::string::npos) end = receiptText.size();
        const std::string piece = receiptText.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        const size_t equals = piece.find('=');
        // A field needs a name and exactly one raw "="; an equals sign inside a value has to
        // arrive as "%3D". The log line gives the length of the piece and not its content.
        if (equals == 0 || equals == std::string::npos || piece.find('=', equals + 1) != std::string::npos) {
            SmartLogger::log(
                "GameApplication::reportPurchaseWithItemId - receipt piece of %zu bytes is not one "
                "encoded field: left out",
                piece.size());
            continue;
        }
        const std::string key = formDecode(piece.substr(0, equals));
        // Tested on the decoded name, since "sale%69d" is "saleid" too once it is decoded.
        if (reportOwnFields().count(key)) {
            SmartLogger::log(
                "GameApplication::reportPurchaseWithItemId - receipt field \"%s\" is written by the "
                "report itself: left out",
                key.c_str());
            continue;
        }
        body = Tools::addToPOST(body, key, formDecode(piece.substr(equals + 1)));
    }
    return body;
}

void GameApplication::setPendingSinglePackPromo(SinglePackPromoData* record) {
    if (record == purchase.pendingSinglePackPromo) return;
    // The new record is retained before the old one is released, so it stays alive even if the old
    // one held its only reference. Passing null just drops the pending record.
    QX_SAFE_RETAIN(record);
    QX_SAFE_RELEASE(purchase.pendingSinglePackPromo);
    purchase.pendingSinglePackPromo = record;
}

void GameApplication::setPendingVipSlidingPromo(VipSlidingPromoData* record) {
    if (record == purchase.pendingVipSlidingPromo) return;
    // Same order as in setPendingSinglePackPromo: retain first, then release, with the member
    // holding one reference to its record.
    QX_SAFE_RETAIN(record);
    QX_SAFE_RELEASE(purchase.pendingVipSlidingPromo);
    purchase.pendingVipSlidingPromo = record;
}

void GameApplication::setCurrentScratchOffCardPromo(ScratchOffCardPromoData* record, const std::string& promoId,
                                                    const std::string& productId) {
    // Unlike the two setters above, the same record does not end the method here, because it may
    // come with a new promo or product id.
    if (record != purchase.currentScratchOffCardPromo) {
        QX_SAFE_RETAIN(record);
        QX_SAFE_RELEASE(purchase.currentScratchOffCardPromo);
        purchase.currentScratchOffCardPromo = record;
    }
    // Without a record both ids are cleared, whatever was passed, so they do not outlive the promo
    // they describe.
    purchase.currentScratchOffCardPromoId = record ? promoId : std::string();
    purchase.currentScratchOffCardProductId = record ? productId : std::string();
}

void GameApplication::reportPurchaseWithItemId(const std::string& itemId, const std::string& saleIdText,
                                               const std::string& purchaseSource, int64_t coins, int gems,
                                               int64_t blackDiamonds, const std::string& receiptText,
                                               const std::string& placement, const std::string& purchaseIdentity) {
    // Every piece is one encoded field: nothing in the receipt, the sale id or the placement can add or
    // replace a field of the report.
    std::string body = sanitizedReceiptFields(receiptText);
    // The common parameters are already a finished POST text of several fields, so they are passed
    // without a name of their own.
    body = Tools::addToPOST(body, std::string(), Tools::mapToPOST(AppSettings::getDefaultServerParams()));
    body = Tools::addToPOST(body, "saleid", saleIdText);
    body = Tools::addToPOST(body, "coins_purchased", std::to_string(coins));
    body = Tools::addToPOST(body, "gems_purchased", std::to_string(gems));
    body = Tools::addToPOST(body, "black_diamonds_purchased", std::to_string(blackDiamonds));
    body = Tools::addToPOST(body, "placement", placement);

    VerifyParams* record = VerifyParams::create();
    // No record, no report: the answer would have nothing to be read against.
    if (!record) return;
    record->setCoins(coins);
    record->setGems(gems);
    record->setBlackDiamonds(blackDiamonds);
    record->setPurchaseSource(purchaseSource);
    record->setItemId(itemId);
    // The price text is looked up by the item id and not taken from the receipt.
    record->setPurchaseValue(getProductValue(itemId)->getString());
    record->setSaleId(saleIdText);
    record->setPlacement(placement);
    record->setPurchaseIdentity(purchaseIdentity);

    TaskManager* hub = TaskManager::getTaskManager();
    hub->setVerifyReportParams(record);
    // The answer is read against this report's own record, whatever was reported in the meantime.
    hub->verifyPurchase(body, "Purchase Verification", record);
}

// Waits for the catalogue that matches the player's VIP state. Any other name is ignored with the
// observers left in place, so the right one can still arrive later. An object that is not a String
// gives an empty name, which matches neither.
void GameApplication::onPurchaseUpdatesResponseAfterFinishLaunching(Ref* object) {
    auto* catalogue = dynamic_cast<String*>(object);
    const std::string name = catalogue ? catalogue->getString() : std::string();
    const std::string expected = AppSettings::getIsVIPUnlocked() ? "VipCoinStore" : "CoinStore";
    if (name != expected) {
        SmartLogger::log(
            "GameApplication::onPurchaseUpdatesResponseAfterFinishLaunching - \"%s\" ignored, waiting "
            "for \"%s\"",
            name.c_str(), expected.c_str());
        return;
    }
    NotificationCenter* center = NotificationCenter::getInstance();
    // Both registrations go, whichever catalogue came, so a later catalogue does not start the
    // delivery through them again.
    center->removeObserver(this, kFetchedCoinStore);
    center->removeObserver(this, kFetchedVipCoinStore);
    // Set before the call into Java, so code run by that call already sees the store as fetched.
    g_didFetchCoinStore = true;
    SmartLogger::log(
        "GameApplication::onPurchaseUpdatesResponseAfterFinishLaunching - %s arrived: pending "
        "purchases may be delivered",
        name.c_str());
    JniHelper::callStaticVoidMethod(kAmazonActivity, "onPurchaseUpdatesResponseAfterFinishLaunching", "()V");
}
