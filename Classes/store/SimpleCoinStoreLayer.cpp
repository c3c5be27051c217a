/*
 * Shows a fixed number of coin pack rows and turns a press on the buy button into a purchase. The
 * row number ties it together: it is the menu item's tag, the index into the label arrays and the
 * catalogue, and the value kept in selectedRow. A tap on a row only moves the selection; buying
 * passes from onBuy through a short delay to packToBuy and startCoinPurchase, and update shows the
 * bought amounts once they are pending. packOfRow is the single gate for what is shown and sold.
 * The exit button and the switch to the gem store both end in close.
 */
#include "store/SimpleCoinStoreLayer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/CoinPackSaleData.h"
#include "data/DailySale.h"
#include "data/GameConstants.h"
#include "data/PurchaseLedger.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "menus/MenuItemSprite.h"
#include "net/CoinStoreService.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "store/GemCoinStoreLayer.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"
#include "tools/VelloraShaderShine.h"

using namespace qx;

namespace {

constexpr const char* kFolder = "Others/CoinStoreScreen/";
constexpr const char* kGemTab = "gemStore_Tab_Placeholder";
// The rows' fonts.
constexpr const char* kGreyFont = "coin_store_miso_gray";
constexpr const char* kWhiteBoldFont = "coin_store_miso_white_bold";
constexpr const char* kBlueFont = "coin_store_miso_blue";
constexpr const char* kWhiteFont = "coin_store_miso_white";
constexpr const char* kSelectSound = "Sound/AllSound/coinpack_select.mp3";
// Followed by the row number counted from 1, as getConsumableIdByIndex builds it.
constexpr const char* kProductPrefix = "com.kestrova.quorvex.coinpack";

// Both the list of pictures to decode and the sprites take their names from here, so the two
// agree.
std::string image(const std::string& name) {
    return Tools::imageNameForName(kFolder + name);
}

}  // namespace

SimpleCoinStoreLayer* SimpleCoinStoreLayer::createWithResponder(Ref* responder, SEL_CallFuncO closed,
                                                                SEL_CallFuncO gemStore) {
    SimpleCoinStoreLayer* layer = new (std::nothrow) SimpleCoinStoreLayer();
    if (layer && layer->initWithResponder(responder, closed, gemStore)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool SimpleCoinStoreLayer::initWithResponder(Ref* responder, SEL_CallFuncO closed, SEL_CallFuncO gemStore) {
    if (!StoreLayer::init()) return false;
    this->responder = responder;
    closedCallback = closed;
    gemStoreCallback = gemStore;
    // Needed before initLoad, which places the select box, the rows and the buttons from it.
    origin = Vec2(8.f * g_rX + Tools::getLeftMargin(), 2.5f * g_rY);
    initLoad();
    // The other store's pictures are prepared only when the caller gave a way to switch to it.
    if (gemStore) decodeTabStoreAhead();
    // Scheduled rather than called, so the notice goes out after the caller has received the
    // finished layer.
    scheduleOnce(schedule_selector(StoreLayer::notifyStoreOpened), 0.f);
    return true;
}

SimpleCoinStoreLayer::~SimpleCoinStoreLayer() {
    purchaseSource.clear();
    removeSceneCache();
    stopObservingPurchases();
}

// Filled by position, so the values must keep the order of Look's fields. After the background
// come the select box with its place, scale and flash grey, then the exit and buy pictures, then
// the row pitch 32 and the row width 440. Places and sizes are in design units, which initLoad
// multiplies by g_rX and g_rY.
const SimpleCoinStoreLayer::Look& SimpleCoinStoreLayer::plainLook() {
    static const Look kLook = {"bg_coin",
                               "select box",
                               Vec2(10.f, 232.f),
                               1.01f,
                               128,
                               "bt_exit_coin",
                               "bt_exit_coin_pressed",
                               "bt_buy1",
                               "bt_buy2",
                               32.f,
                               440.f,
                               false};
    return kLook;
}

// initLoad takes its art from here, while the static pictures() goes straight to plainLook(); the
// two must describe the same art, or the pictures decoded ahead are not the ones shown.
const SimpleCoinStoreLayer::Look& SimpleCoinStoreLayer::look() const {
    return plainLook();
}

std::vector<std::string> SimpleCoinStoreLayer::pictures() {
    return picturesOf(plainLook(), {kGreyFont, kWhiteBoldFont, kBlueFont, kWhiteFont});
}

// Adds to the look's own art what the screen needs whatever the look: the gem tab, the shine
// texture of the buy button and the page pictures of the fonts. A row font left out of the list is
// not decoded ahead.
std::vector<std::string> SimpleCoinStoreLayer::picturesOf(const Look& art, std::initializer_list<const char*> fonts) {
    std::vector<std::string> names;
    for (const char* name :
         {art.background, art.selectBox, art.exit, art.exitPressed, art.buy, art.buyPressed, kGemTab})
        names.push_back(image(name));
    names.push_back(VelloraShaderShine::kShineTextureFile);
    for (const char* font : fonts)
        BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameForName(kFolder + std::string(font)));
    return names;
}

std::vector<std::string> SimpleCoinStoreLayer::tabStorePictures() const {
    return GemCoinStoreLayer::pictures();
}

// Null until initLoad has set the catalogue, so callers have to check it.
Array* SimpleCoinStoreLayer::packList() const {
    return catalogue ? catalogue->getCoinPacks() : nullptr;
}

std::string SimpleCoinStoreLayer::defaultPackId() const {
    return catalogue ? catalogue->getDefaultPackId() : std::string();
}

// Returns null for a row outside the screen, a row past the end of the list (row 4 of 4 packs), an
// entry of another type and a pack that cannot be sold. The overflow test subtracts instead of
// adding, so it cannot overflow itself: the coins are already known to be at least 1 when it runs.
// Other methods rely on this when they add the two amounts.
CoinPackSaleData* SimpleCoinStoreLayer::packOfRow(int row) const {
    Array* packs = packList();
    if (!packs || row < 0 || row >= kRows || static_cast<size_t>(row) >= packs->count()) return nullptr;
    CoinPackSaleData* pack = dynamic_cast<CoinPackSaleData*>(packs->objectAtIndex(static_cast<size_t>(row)));
    // A pack of no coins, of negative extra coins, or whose total does not fit in 64 bits is not for sale.
    if (pack && (pack->getCoins() < 1 || pack->getFreeCoins() < 0 ||
                 pack->getFreeCoins() > std::numeric_limits<int64_t>::max() - pack->getCoins())) {
        return nullptr;
    }
    return pack;
}

// The order matters: the catalogue must be set before the labels and rows ask packOfRow, and the
// select box's home and the row pitch before the rows are placed and one is preselected.
void SimpleCoinStoreLayer::initLoad() {
    resetVisit();
    selectedRow = 0;
    purchaseSource = kSaleType;
    openedFromSource = "NO_SOURCE";
    catalogue = CoinStoreService::sharedCoinStoreService();
    const Look& art = look();

    const Size window = Director::getInstance()->getWinSize();
    background = Sprite::create(image(art.background));
    if (background) {
        background->setPosition(Vec2(window.width / 2.f, window.height / 2.f));
        addChild(background, 1);
    }
    loadBackgroundFromSavedImage();
    loadLabels();

    // The top left corner of row 0, and the base for each row's place. With g_rX and g_rY at 1 and
    // no left margin, origin is (8, 2.5), so this is (18, 229.5); origin.y is subtracted, not
    // added.
    selectBoxHome = Vec2(art.selectBoxAt.x * g_rX + origin.x, art.selectBoxAt.y * g_rY - origin.y);
    selectBox = Sprite::create(image(art.selectBox));
    if (selectBox) {
        const unsigned char grey = art.selectBoxFlash;
        selectBox->setAnchorPoint(Vec2(0.f, 1.f));
        selectBox->setPosition(selectBoxHome);
        selectBox->setScale(art.selectBoxScale);
        // Dips to grey and back twice in 0.4 s; it has to end at 255, the untinted colour.
        selectBox->runAction(
            Sequence::create(TintTo::create(0.1f, grey, grey, grey), TintTo::create(0.1f, 255, 255, 255),
                             TintTo::create(0.1f, grey, grey, grey), TintTo::create(0.1f, 255, 255, 255)));
        addChild(selectBox, 2);
    }

    exitButton = MenuItemImage::create(image(art.exit), image(art.exitPressed), this,
                                       menu_selector(SimpleCoinStoreLayer::onClose));
    if (exitButton) {
        exitButton->setAnchorPoint(Vec2(0.f, 1.f));
        exitButton->setPosition(Vec2(445.f * g_rX + origin.x, 313.f * g_rY - origin.y));
    }
    VelloraShaderShine* shine = VelloraShaderShine::create(image(art.buy));
    if (shine) {
        shine->setRepeatDelay(4.f);
        shine->setTimeScaleFactor(1.2f);
    }
    Sprite* buySelected = Sprite::create(image(art.buyPressed));
    Sprite* buyDisabled = Sprite::create(image(art.buyPressed));
    // The shine is the button's normal face, so without it there is no buy button, and the check
    // below logs it as missing. The disabled face uses the pressed picture.
    buyButton = shine ? MenuItemSprite::create(shine, buySelected, buyDisabled, this,
                                               menu_selector(SimpleCoinStoreLayer::onBuy))
                      : nullptr;
    if (buyButton) {
        buyButton->setAnchorPoint(Vec2(0.f, 1.f));
        // The anchor is on the left, so half the button's width is taken off: in a window 480
        // wide, a button of 120 starts at 180 and ends at 300.
        buyButton->setPosition(
            Vec2(window.width / 2.f - buyButton->getContentSize().width / 2.f, 55.f * g_rY - origin.y));
    }
    gemTab = MenuItemImage::create(image(kGemTab), image(kGemTab), this, menu_selector(SimpleCoinStoreLayer::onGem));
    if (gemTab) gemTab->setPosition(Vec2(0.7f * window.width, 0.85f * window.height));
    if (art.buttonsInOneMenu) {
        addMenu(this, {exitButton, buyButton, gemTab}, 4);
    } else {
        addMenu(this, {exitButton}, 4);
        addMenu(this, {buyButton}, 4);
        addMenu(this, {gemTab}, 4);
    }
    if (!exitButton || !buyButton || !gemTab) SmartLogger::log("SimpleCoinStoreLayer::initLoad - a button is missing");
    if (exitButton) exitButton->setTag(kExitButtonTag);
    if (buyButton) buyButton->setTag(kBuyButtonTag);
    if (gemTab) gemTab->setTag(kGemTabButtonTag);

    // Rounded down once and then shared by the rows and the select box's moves, so the two stay
    // aligned: at g_rY 1.3, 41.6 becomes 41 for both.
    rowPitch = std::floor(art.rowPitch * g_rY);
    Menu* rowMenu = Menu::create();
    for (int i = 0; i < kRows; ++i) {
        MenuItem* row = MenuItem::create(this, menu_selector(SimpleCoinStoreLayer::onCoinPack));
        if (!row) continue;
        row->setAnchorPoint(Vec2::ZERO);
        // Anchored at the bottom left, so row i's lower edge lies i + 1 pitches below the home.
        // With home y 229.5 and pitch 32, row 1 covers 165.5 to 197.5, and onCoinPack moves the
        // box's top to the same 197.5.
        row->setPosition(Vec2(selectBoxHome.x, selectBoxHome.y - rowPitch - i * rowPitch));
        row->setContentSize(Size(std::floor(art.rowWidth * g_rX), rowPitch));
        // onCoinPack reads the row number back from this tag.
        row->setTag(i);
        // A row the catalogue holds no pack for is neither shown nor sold.
        if (!packOfRow(i)) {
            Array* packs = packList();
            // Only an entry that exists but was refused is logged; a catalogue shorter than the
            // screen hides its spare rows silently.
            if (packs && static_cast<size_t>(i) < packs->count()) {
                SmartLogger::log("SimpleCoinStoreLayer::initLoad - row %d: the catalogue's pack cannot be sold, hidden",
                                 i);
            }
            row->setVisible(false);
            row->setEnabled(false);
        }
        // Hidden rows are stored too, so a lookup by row number can return an item the player does
        // not see.
        rows[i] = row;
        if (rowMenu) rowMenu->addChild(row);
    }
    if (rowMenu) {
        rowMenu->setPosition(Vec2::ZERO);
        rowMenu->setTouchPriority(kTouchPriority);
        addChild(rowMenu, 4);
    }

    // Falls back to row 0 when the default id matches no pack. Should that row hold none,
    // packToBuy still stops the purchase.
    const int preselected = getIndexByConsumableId(defaultPackId());
    if (preselected >= 0 && preselected < kRows && rows[preselected]) onCoinPack(rows[preselected]);

    askPlacement("store_open");
    scheduleUpdate();
    observePurchases();
    // Set after the preselection above: onCoinPack plays its sound only while a store is marked
    // open, so this store's own marking does not make its first selection sound.
    AppServices::get().stores().storeOpen = true;
}

// "1000" is only a starting text that the callers overwrite. The anchor is the top left corner, so
// a longer text grows to the right and the column's left edge stays put. Null means the label
// could not be made, and callers go on without it.
LabelBMFont* SimpleCoinStoreLayer::addRowLabel(const char* font, const Vec2& position) {
    LabelBMFont* label = LabelBMFont::create("1000", Tools::fontNameForName(kFolder + std::string(font)));
    if (!label) return nullptr;
    label->setAnchorPoint(Vec2(0.f, 1.f));
    label->setPosition(position);
    if (Texture2D* texture = label->getTexture()) texture->setAntiAliasTexParameters();
    addChild(label, 3);
    return label;
}

// Expects a pack that came through packOfRow, which guarantees that the sum fits: 1000 coins with
// 250 extra write 1000, 250 and 1250. Any label may be null. For a row out of range the texts are
// still written, and only the storing is skipped.
void SimpleCoinStoreLayer::writeAmounts(int row, const CoinPackSaleData& pack, LabelBMFont* coins, LabelBMFont* extra,
                                        LabelBMFont* total) {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    if (coins) coins->setString(resources->returnLongThousandCommaStringNotCurrency(pack.getCoins()));
    if (extra) extra->setString(resources->returnLongThousandCommaStringNotCurrency(pack.getFreeCoins()));
    if (total)
        total->setString(resources->returnLongThousandCommaStringNotCurrency(pack.getCoins() + pack.getFreeCoins()));
    if (row < 0 || row >= kRows) return;
    amountLabels[row][0] = coins;
    amountLabels[row][1] = extra;
    amountLabels[row][2] = total;
}

void SimpleCoinStoreLayer::loadLabels() {
    const float margin = Tools::getLeftMargin();
    for (int i = 0; i < kRows; ++i) {
        CoinPackSaleData* pack = packOfRow(i);
        if (!pack) continue;
        // Row 0 is at 222, row 1 at 190 and row 2 at 158 before scaling, the same step of 32 as
        // the look's row pitch.
        const float y = (222.f - 32.f * i) * g_rY;
        LabelBMFont* price = addRowLabel(kGreyFont, Vec2(387.f * g_rX + margin, y));
        writeAmounts(i, *pack, addRowLabel(kWhiteFont, Vec2(53.f * g_rX + margin, y)),
                     addRowLabel(kBlueFont, Vec2(162.f * g_rX + margin, y)),
                     addRowLabel(kWhiteBoldFont, Vec2(273.f * g_rX + margin, y)));
        priceLabels[i] = price;
        if (!price) continue;
        const PriceTexts texts = priceTexts(CoinStoreService::getPriceForCoinPack(pack->getProductId()));
        price->setString(texts.dollars);
        LabelBMFont* cents = LabelBMFont::create("", Tools::fontNameForName(kFolder + std::string(kGreyFont)));
        if (!cents) continue;
        cents->setString(texts.cents);
        cents->setScale(0.7f);
        cents->setAnchorPoint(Vec2(0.f, 0.5f));
        // Measured after the dollars are written, because the cents start at that text's right
        // edge: a price at x 387 that is 20 wide puts them at 407. Measuring earlier would give
        // the width of the starting text.
        const Size size = price->getContentSize();
        cents->setPosition(Vec2(price->getPositionX() + size.width, price->getPositionY() - 0.4f * size.height));
        addChild(cents, 3);
        centsLabels[i] = cents;
    }
}

// Needs the background sprite, so it runs after that is created; while the flag is not set, the
// look's own picture stays.
void SimpleCoinStoreLayer::loadBackgroundFromSavedImage() {
    if (AppServices::get().stores().coinStoreImageReady)
        showSavedPicture(background, DailySale::getInstance()->getCoinStoreSaleImageName());
}

std::string SimpleCoinStoreLayer::getConsumableIdByIndex(int index) {
    if (index < 0 || index >= kRows) return std::string();
    return kProductPrefix + std::to_string(index + 1);
}

// Compares with the catalogue's product ids, among packs that can be sold only: the id of the
// third row's pack gives 2. An unknown id also gives 0, so a caller cannot tell a miss from the
// first row.
int SimpleCoinStoreLayer::getIndexByConsumableId(const std::string& productId) {
    if (productId.empty()) return 0;
    for (int i = 0; i < kRows; ++i) {
        CoinPackSaleData* pack = packOfRow(i);
        if (pack && pack->getProductId() == productId) return i;
    }
    return 0;
}

// Called by the row menu and by initLoad for the preselection. It only records the row; nothing is
// bought here.
void SimpleCoinStoreLayer::onCoinPack(Ref* rowItem) {
    MenuItem* item = dynamic_cast<MenuItem*>(rowItem);
    if (!item) return;
    if (AppServices::get().stores().storeOpen) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(kSelectSound);
    }
    if (selectBox) {
        selectBox->runAction(EaseSineInOut::create(
            MoveTo::create(0.1f, Vec2(selectBoxHome.x, selectBoxHome.y - item->getTag() * rowPitch))));
    }
    selectedRow = item->getTag();
}

void SimpleCoinStoreLayer::onBuy(Ref*) {
    // startBuying is the gate: when it refuses, the press has no further effect. The row is not
    // captured here but read from selectedRow when the delay ends.
    if (!startBuying()) return;
    scheduleOnce(schedule_selector(SimpleCoinStoreLayer::buyAfterDelay), 0.1f);
}

CoinPackSaleData* SimpleCoinStoreLayer::packToBuy() {
    CoinPackSaleData* pack = packOfRow(selectedRow);
    if (!pack) {
        SmartLogger::log("SimpleCoinStoreLayer::buyAfterDelay - row %d holds no pack, nothing bought", selectedRow);
        // No billing was started, so no result will arrive to clear these flags; they are reset
        // here to end the attempt.
        buying = awaitingResult = false;
    }
    return pack;
}

// Two amounts travel side by side. The offer carries the catalogue's sum, so 1000 coins with 250
// extra make 1250, while the coins argument is handed on to startPurchase as the caller gave it.
void SimpleCoinStoreLayer::startCoinPurchase(const CoinPackSaleData& pack, const char* saleType, int64_t coins) {
    const std::string productId = pack.getProductId();
    AnalyticX::reportQXEvent("COINPACK_BUY_PRESS");
    // The credit comes from what the store sells now, even when the catalogue changes during the billing.
    PurchaseOffer offer;
    offer.saleType = saleType;
    offer.coins = pack.getCoins() + pack.getFreeCoins();
    offer.purchaseSource = purchaseSource;
    startPurchase(productId, offer, openedFromSource, coins, 0, 0);
}

void SimpleCoinStoreLayer::buyAfterDelay(float) {
    CoinPackSaleData* pack = packToBuy();
    if (!pack) return;
    // This amount comes from the game constants by row number, not from the pack found above.
    const int64_t coins = GameConstants::sharedGameConstants()->returnStoreCoins(selectedRow);
    startCoinPurchase(*pack, kSaleType, coins);
}

void SimpleCoinStoreLayer::onPurchaseSuccessful(Ref* object) {
    notePurchaseCompleted(object);
}

void SimpleCoinStoreLayer::onPurchaseCancelled(Ref*) {
    notePurchaseCancelled();
}

void SimpleCoinStoreLayer::update(float) {
    if (!balanceToolPending) return;
    // Cleared before showing, so one pending purchase shows its amounts once and not on each
    // frame.
    balanceToolPending = false;
    showBalanceTool();
}

void SimpleCoinStoreLayer::showBalanceTool() {
    Vec2 from;
    if (MenuItem* row = getRow(selectedRow)) {
        // Starts five eighths of the way across the bought row, on its lower edge: a row at x 18
        // and 440 wide gives 18 + 275 = 293. Without a row the point stays at zero.
        from = Vec2(row->getPositionX() + 0.625f * row->getContentSize().width, row->getPositionY());
    }
    showBoughtAmounts(from);
}

void SimpleCoinStoreLayer::onGem(Ref*) {
    switchToGemStore(catalogue->isCoinStoreLoaded(), "Please connect to the internet to access the gem store");
}

void SimpleCoinStoreLayer::switchToGemStore(bool catalogueLoaded, const char* offlineMessage) {
    // Either a catalogue that is not loaded or a missing connection refuses the switch; the
    // message is shown and this store stays open.
    if (!catalogueLoaded || !Tools::isConnectedToInternet()) {
        Tools::dispAlertViewMessage(offlineMessage, "Not Connected", "");
        return;
    }
    // Closing is handed over as a function rather than done here, so switchAway decides when it
    // runs.
    switchAway(gemStoreCallback, [this] { close(); });
}

void SimpleCoinStoreLayer::onClose(Ref*) {
    playClickSound();
    // Marks the exit press as no switch before closing; the route to the gem store reaches close()
    // without passing here.
    switching = false;
    close();
}

void SimpleCoinStoreLayer::close() {
    finishClose(announcesClose());
}
