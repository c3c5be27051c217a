/*
 * Specialises the coin store for the VIP lounge by supplying its art, pack list, default pack and
 * label layout, while the base class runs the selection and purchase flow. Most overrides log or
 * adjust something and then hand over to the base. initLoad() registers the store in s_loaded, and
 * both close() and the destructor withdraw it. A purchase passes through onBuy() and
 * buyAfterDelay(), then ends in one of the purchase callbacks.
 */
#include "store/VipCoinStoreLayer.h"

#include <cmath>
#include <new>

#include "data/AppServices.h"
#include "data/CoinPackSaleData.h"
#include "data/DailySale.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "net/CoinStoreService.h"
#include "platform/FileUtils.h"
#include "store/VipGemStoreLayer.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kYellowFont = "vip_coin_store_miso_yellow";
constexpr const char* kWhiteBoldFont = "vip_coin_store_miso_white_bold";

}  // namespace

// A plain pointer that owns nothing: it does not keep the store alive, so it has to be cleared
// before the store goes away.
VipCoinStoreLayer* VipCoinStoreLayer::s_loaded = nullptr;

VipCoinStoreLayer* VipCoinStoreLayer::createWithResponder(Ref* responder, SEL_CallFuncO closed,
                                                          SEL_CallFuncO gemStore) {
    VipCoinStoreLayer* layer = new (std::nothrow) VipCoinStoreLayer();
    if (layer && layer->initWithResponder(responder, closed, gemStore)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

VipCoinStoreLayer::~VipCoinStoreLayer() {
    // The comparison matters when a second store has loaded before the first is destroyed: the
    // late destructor must not wipe the newer registration.
    if (s_loaded == this) s_loaded = nullptr;
}

VipCoinStoreLayer* VipCoinStoreLayer::Instance() {
    return s_loaded;
}

const SimpleCoinStoreLayer::Look& VipCoinStoreLayer::vipLook() {
    // Built on the first call and kept for the program's life, so handing out a reference is
    // sound. The values are matched to Look's fields by position, so their order must follow its
    // declaration.
    static const Look kLook = {"bg_coin_vip_vip_lounge",
                               "select_box_vip_vip_lounge",
                               Vec2(20.f, 256.f),
                               1.04f,
                               180,
                               "bt_exit_vip_vip_lounge",
                               "bt_exit_vip_vip_lounge",
                               "bt_buy1_vip",
                               "bt_buy2_vip",
                               37.5f,
                               430.f,
                               true};
    return kLook;
}

const SimpleCoinStoreLayer::Look& VipCoinStoreLayer::look() const {
    return vipLook();
}

std::vector<std::string> VipCoinStoreLayer::pictures() {
    // Uses vipLook() rather than the virtual look(), because this static method has no store to
    // ask. The two fonts are the ones loadLabels() writes with.
    return picturesOf(vipLook(), {kYellowFont, kWhiteBoldFont});
}

std::vector<std::string> VipCoinStoreLayer::tabStorePictures() const {
    return VipGemStoreLayer::pictures();
}

Array* VipCoinStoreLayer::packList() const {
    // Without a catalogue there is no list, and defaultPackId() likewise answers with an empty id.
    return catalogue ? catalogue->getVipCoinPacks() : nullptr;
}

std::string VipCoinStoreLayer::defaultPackId() const {
    return catalogue ? catalogue->getVipDefaultPackId() : std::string();
}

void VipCoinStoreLayer::initLoad() {
    // Registered before the base loads, so anything that load triggers can already find this store
    // through Instance().
    s_loaded = this;
    SimpleCoinStoreLayer::initLoad();
    // Tagged after the base load, and each button is checked because it may be null.
    if (buyButton) buyButton->setTag(kBuyTag);
    if (exitButton) exitButton->setTag(kExitTag);
    if (gemTab) gemTab->setTag(kGemTabTag);
}

void VipCoinStoreLayer::loadBackgroundFromSavedImage() {
    SmartLogger::log("restoreImage");
    const bool ready = AppServices::get().stores().vipCoinStoreImageReady;
    SmartLogger::log("VipCoinStoreLayer::loadBackgroundFromSavedImage - VipCoinStoreBackgroundReady? %d", ready);
    // Without a ready image the background is left as it is.
    if (!ready) return;
    const std::string name = DailySale::getInstance()->getVipCoinStoreSaleImageName();
    SmartLogger::log("VipCoinStoreLayer::loadBackgroundFromSavedImage - final path: %s",
                     (FileUtils::getInstance()->getWritablePath() + name).c_str());
    if (!showSavedPicture(background, name)) SmartLogger::log("result NOT OK");
}

void VipCoinStoreLayer::split(std::vector<std::string>& parts, const std::string& text, char separator) {
    size_t begin = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, begin)) {
        // Each piece excludes its separator and the search resumes just after it. Two separators
        // in a row therefore give an empty piece: "a..b" becomes "a", "" and "b".
        parts.push_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
    // When the text ends with a separator, begin equals the text's length; substr accepts that
    // position and returns an empty piece.
    parts.push_back(text.substr(begin));
}

void VipCoinStoreLayer::loadLabels() {
    const bool highRes = Tools::isHighRes();
    const float margin = Tools::getLeftMargin();
    // Rows step down by 37 design points: with g_rY at 1, rows 0, 1 and 2 have their y at 238, 201
    // and 164.
    const float top = std::floor(238.f * g_rY);
    for (int i = 0; i < kRows; ++i) {
        CoinPackSaleData* pack = packOfRow(i);
        // A row without a pack gets no labels, and the loop goes on to the next one.
        if (!pack) continue;
        const float y = top - 37.f * i * g_rY;
        auto label = [&](const char* font, float x) {
            // Only x gets the margin, after scaling: column 61 with g_rX at 1 and a margin of 10
            // lands at 71.
            LabelBMFont* made = addRowLabel(font, Vec2(std::floor(x * g_rX + margin), y));
            if (made && !highRes) made->setScale(0.5f);
            return made;
        };
        LabelBMFont* coins = label(kYellowFont, 61.f);
        LabelBMFont* extra = label(kYellowFont, 145.f);
        LabelBMFont* total = label(kWhiteBoldFont, 272.f);
        LabelBMFont* price = label(kYellowFont, 395.f);
        writeAmounts(i, *pack, coins, extra, total);
        priceLabels[i] = price;

        const std::string priceText = "$" + CoinStoreService::getPriceForCoinPack(pack->getProductId());
        SmartLogger::log("priceString - %s", priceText.c_str());
        std::vector<std::string> pieces;
        split(pieces, priceText, '.');
        // A price with exactly one point is split: "$4.99" shows "$4" here and "99" in a smaller
        // label beside it. "$5" gives one piece and "$1.234.50" three, so both stay whole in the
        // price label.
        if (price) price->setString(pieces.size() == 2 ? pieces[0] : priceText);
        if (price && pieces.size() == 2) {
            SmartLogger::log("priceVec :: priceVec[0].c_str() - %s :: priceVec[1].c_str() - %s", pieces[0].c_str(),
                             pieces[1].c_str());
            LabelBMFont* cents = LabelBMFont::create(
                pieces[1], Tools::fontNameForName(std::string("Others/CoinStoreScreen/") + kYellowFont));
            if (cents) {
                // Divides the offsets by 2 where the price label is drawn at half scale. For a
                // price 40 wide and cents 20 wide, the cents go 40 + 8 = 48 to the right in high
                // resolution and 20 + 4 = 24 otherwise.
                const float f = highRes ? 1.f : 2.f;
                const Size priceSize = price->getContentSize();
                const Size centsSize = cents->getContentSize();
                cents->setScale(0.7f);
                cents->setPosition(Vec2(price->getPositionX() + priceSize.width / f + centsSize.width / (2.5f * f),
                                        price->getPositionY() - centsSize.height / (2.5f * f)));
                if (!highRes) cents->setScale(0.5f);
                addChild(cents, 3);
                centsLabels[i] = cents;
            }
        }
        // Any label may be null, so each falls back to an empty text before reaching the %s
        // format.
        SmartLogger::log("vipCoinStore - loaded pack: coins %s freeCoins: %s total %s price %s",
                         coins ? coins->getString().c_str() : "", extra ? extra->getString().c_str() : "",
                         total ? total->getString().c_str() : "", price ? price->getString().c_str() : "");
    }
}

std::string VipCoinStoreLayer::getConsumableIdByIndex(int index) {
    const std::string consumableId = SimpleCoinStoreLayer::getConsumableIdByIndex(index);
    SmartLogger::log("consumableId: %s", consumableId.c_str());
    return consumableId;
}

void VipCoinStoreLayer::onCoinPack(Ref* rowItem) {
    // A sender that is not a menu item only skips the log line; the base receives it either way.
    if (MenuItem* item = dynamic_cast<MenuItem*>(rowItem))
        SmartLogger::log("User selected coin pack %d", item->getTag());
    SimpleCoinStoreLayer::onCoinPack(rowItem);
}

void VipCoinStoreLayer::onBuy(Ref* sender) {
    SmartLogger::log("VipCoinStoreLayer::onBuy");
    SimpleCoinStoreLayer::onBuy(sender);
}

void VipCoinStoreLayer::buyAfterDelay(float) {
    CoinPackSaleData* pack = packToBuy();
    // With no pack to buy, no purchase starts.
    if (!pack) return;
    // The amount sent is the pack's coins plus its extra ones: 1000 and 200 make 1200. It is
    // summed in 64 bits, and the cast below matches the %lld format.
    const int64_t coins = pack->getCoins() + pack->getFreeCoins();
    SmartLogger::log(
        "VIP COINSTORE Sending buying info : Amount of coins: %lld, Amount of gems: %d, Amount of black diamonds: %d",
        static_cast<long long>(coins), 0, 0);
    startCoinPurchase(*pack, kVipSaleType, coins);
}

void VipCoinStoreLayer::onPurchaseSuccessful(Ref* object) {
    // Logged before the base handles the result, so the line shows boughtCoins as it stood when
    // the callback arrived.
    SmartLogger::log("VipCoinStoreLayer::onPurchaseSuccessful - purchased coins: %lld",
                     static_cast<long long>(boughtCoins));
    SimpleCoinStoreLayer::onPurchaseSuccessful(object);
}

void VipCoinStoreLayer::onPurchaseCancelled(Ref* object) {
    SmartLogger::log("VipCoinStoreLayer::onPurchaseCancelled");
    SimpleCoinStoreLayer::onPurchaseCancelled(object);
}

void VipCoinStoreLayer::onGem(Ref*) {
    // A null catalogue counts as not loaded; the check comes first, so it is never dereferenced.
    switchToGemStore(catalogue && catalogue->isVipCoinStoreLoaded(),
                     "Please connect to the internet to access the VIP gem store");
}

void VipCoinStoreLayer::askClosePlacement() {
    SmartLogger::log(purchaseCancelled ? "VipCoinStoreLayer::STORE_CLOSE_CANCELLED_BUY"
                                       : "VipCoinStoreLayer::STORE_CLOSE_WITHOUT_BUYING");
    // Names StoreLayer directly, so the call goes to that class's version and not through one
    // SimpleCoinStoreLayer may define.
    StoreLayer::askClosePlacement();
}

void VipCoinStoreLayer::close() {
    SmartLogger::log("vipCoinStore - user closed store");
    // A closed store sells nothing more: it is no longer the one loaded, even before it goes away.
    if (s_loaded == this) s_loaded = nullptr;
    SimpleCoinStoreLayer::close();
}
