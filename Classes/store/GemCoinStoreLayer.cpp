/*
 * Shows up to four gem packs in a two by two grid and starts a purchase when a price or its cell
 * is tapped. What can differ between stores built on this code is read from a Look record, so the
 * methods hold no store-specific numbers or pictures. Opening goes from the init step to initLoad,
 * which fetches the packs, places the background and then lays out the offers against it. A tap
 * stores the offer's index, a short timer starts the purchase, and update() later shows the bought
 * amounts and picks up a refreshed background. Leaving by the exit button or by the tab ends in
 * the same close().
 */
#include "store/GemCoinStoreLayer.h"

#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/AppServices.h"
#include "data/Array.h"
#include "data/DailySale.h"
#include "data/GemPackSaleData.h"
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
#include "store/SimpleCoinStoreLayer.h"
#include "tools/AnalyticX.h"
#include "tools/Tools.h"
#include "tools/VelloraShaderShine.h"

using namespace qx;

namespace {

constexpr const char* kFolder = "Others/CoinStoreScreen/";
constexpr const char* kGemIcon = "Others/Gems/gems_button-gem";
constexpr const char* kCellImage = "gemStore_BtnTab_Placeholder";
constexpr const char* kTabImage = "gemStore_Tab_Placeholder";
constexpr const char* kAmountFont = "gem_store_lovelo_yellow_with_shade";
constexpr const char* kPriceFont = "coin-store-numbers-font-bm";

// The store registered last, held without a reference. initLoad sets it and the destructor clears
// it.
GemCoinStoreLayer* s_current = nullptr;

std::string image(const std::string& name) {
    return Tools::imageNameForName(kFolder + name);
}

std::string font(const std::string& name) {
    return Tools::fontNameForName(kFolder + name);
}

LabelBMFont* smoothLabel(const std::string& text, const char* fontName) {
    LabelBMFont* label = LabelBMFont::create(text, font(fontName));
    // The smoothing is set on the texture, not on the label, so it applies to whatever else draws
    // from that texture.
    if (label && label->getTexture()) label->getTexture()->setAntiAliasTexParameters();
    return label;
}

// Starts 20 points to the left of its place and springs into it.
void slideIn(Node* node) {
    if (!node) return;
    // The shift and the move cancel out: a node at x 300 jumps to 280 and springs back to 300. The
    // node has to be at its final place before the call.
    node->setPositionX(node->getPositionX() - 20.f);
    node->runAction(EaseElasticOut::create(MoveBy::create(0.8f, Vec2(20.f, 0.f))));
}

}  // namespace

// Filled by position, so the order here must follow the order of the fields in Look. In the
// coordinate pairs, true means a fraction of the window and false a fraction of the background
// counted from the background's position; place() resolves both.
const GemCoinStoreLayer::Look GemCoinStoreLayer::kLook = {
    "GemCoinStoreLayer",
    "GEM_STORE",
    "GEMCOINSTORE",
    "Opened gem coins store",
    "gem store closed",
    "Please connect to the internet to access the store",
    "bg_coin_gem",
    "bt_exit_coin",
    "bt_exit_coin_pressed",
    "gemStore_btn_price_static",
    "gemStore_btn_price_pressed",
    false,
    true,
    0.4f,
    0.f,
    {{false, -0.147f}, {false, 0.282f}},
    {{false, -0.006f}, {false, -0.39f}},
    true,
    {{false, 0.f}, {false, 0.f}},
    {{true, 0.605f}, {true, 0.23f}},
    // A cell stands over its offer's column: on a window wider than the background a fraction of the window
    // would put it beside the offer.
    {{{false, -0.147f}, {true, 0.6f}},
     {{false, 0.282f}, {true, 0.6f}},
     {{false, -0.147f}, {true, 0.25f}},
     {{false, 0.282f}, {true, 0.25f}}},
};

GemCoinStoreLayer* GemCoinStoreLayer::createWithResponder(Ref* responder, SEL_CallFuncO closed,
                                                          SEL_CallFuncO coinStore) {
    SmartLogger::log("GemCoinStoreLayer::createWithResponder");
    return initialised(new (std::nothrow) GemCoinStoreLayer(), responder, closed, coinStore);
}

GemCoinStoreLayer* GemCoinStoreLayer::Instance() {
    return s_current;
}

void GemCoinStoreLayer::registerInstance() {
    s_current = this;
}

GemCoinStoreLayer::~GemCoinStoreLayer() {
    // Cleared only if it still points here: a newer store may have registered before this one is
    // destroyed, and its entry must survive.
    if (s_current == this) s_current = nullptr;
    purchaseSource.clear();
    stopObservingPurchases();
    // Balances the retain in initLoad.
    QX_SAFE_RELEASE(packs);
}

bool GemCoinStoreLayer::initWithResponder(Ref* responder, SEL_CallFuncO closed, SEL_CallFuncO coinStore) {
    if (!StoreLayer::init()) return false;
    this->responder = responder;
    closedCallback = closed;
    coinStoreCallback = coinStore;
    // Set before initLoad, which places the exit button by it.
    origin = Vec2(8.f * g_rX + Tools::getLeftMargin(), 2.5f * g_rY);
    initLoad();
    // The other store's pictures are decoded early only when there is a callback that can lead
    // there.
    if (coinStore) decodeTabStoreAhead();
    // A delay of 0 puts the notice on a later scheduler pass, after this method has returned and
    // the caller has had the chance to add the layer.
    scheduleOnce(schedule_selector(StoreLayer::notifyStoreOpened), 0.f);
    return true;
}

std::vector<std::string> GemCoinStoreLayer::pictures() {
    return picturesOf(kLook);
}

// Takes the Look as an argument so that it works without a store instance. Pictures used by the
// layout but absent from Look are added here by hand; a new one has to be added too, or it is not
// decoded ahead.
std::vector<std::string> GemCoinStoreLayer::picturesOf(const Look& own) {
    std::vector<std::string> names;
    for (const char* name : {own.background, own.exitImage, own.exitPressedImage, own.priceImage, own.pricePressedImage,
                             kCellImage, kTabImage})
        names.push_back(image(name));
    names.push_back(Tools::imageNameForName(kGemIcon));
    names.push_back(VelloraShaderShine::kShineTextureFile);
    for (const char* name : {kAmountFont, kPriceFont}) BMFontConfiguration::addPagePicturesOf(names, font(name));
    return names;
}

std::vector<std::string> GemCoinStoreLayer::tabStorePictures() const {
    return SimpleCoinStoreLayer::pictures();
}

// Null stands for an offer that cannot be sold: no list, an index outside the grid or the list, or
// an entry of another type. The layout and the buying code both rely on this one test.
GemPackSaleData* GemCoinStoreLayer::packOf(int offer) const {
    if (!packs || !valid(offer) || static_cast<size_t>(offer) >= packs->count()) return nullptr;
    return dynamic_cast<GemPackSaleData*>(packs->objectAtIndex(static_cast<size_t>(offer)));
}

// Turns a Coord into a layer position. In a window 320 high, {true, 0.605} gives 193.6. For a
// background 480 wide centred at 240, {false, -0.147} gives 240 - 70.56 = 169.44. The bounding box
// is used so that the background's scale counts. Without a background, background fractions give
// 0.
float GemCoinStoreLayer::place(const Coord& coord, bool horizontal) const {
    if (coord.ofWindow) {
        const Size window = Director::getInstance()->getWinSize();
        return coord.fraction * (horizontal ? window.width : window.height);
    }
    if (!background) return 0.f;
    const Size size = background->getBoundingBox().size;
    return horizontal ? background->getPositionX() + coord.fraction * size.width
                      : background->getPositionY() + coord.fraction * size.height;
}

void GemCoinStoreLayer::initLoad() {
    const Look& own = look();
    registerInstance();
    resetVisit();
    purchaseSource = kPurchaseSource;
    openedFromSource = kSourceText;
    CoinStoreService* catalogue = CoinStoreService::sharedCoinStoreService();
    Array* list = own.vip ? catalogue->getVipGemPacks() : catalogue->getGemPacks();
    // The new list is retained before the old one is released: if both are the same list, the
    // other order could free it in between.
    QX_SAFE_RETAIN(list);
    QX_SAFE_RELEASE(packs);
    packs = list;
    Tools::logEvent(own.openedEvent);

    const Size window = Director::getInstance()->getWinSize();
    background = Sprite::create(image(own.background));
    // The background, with its saved picture if there is one, comes before the labels and buttons,
    // because place() measures it.
    loadBackgroundFromSavedImage();
    if (background) {
        background->setPosition(Vec2(window.width / 2.f, window.height / 2.f));
        addChild(background, 1);
    }
    loadLabelsAndButtons();

    exitButton = MenuItemImage::create(image(own.exitImage), image(own.exitPressedImage), this,
                                       menu_selector(GemCoinStoreLayer::onClose));
    if (exitButton) {
        exitButton->setAnchorPoint(Vec2(0.f, 1.f));
        // The anchor is the button's top left corner. With both ratios at 1 and no left margin,
        // origin is (8, 2.5) and the corner lands at (453, 310.5).
        exitButton->setPosition(Vec2(445.f * g_rX + origin.x, 313.f * g_rY - origin.y));
        exitButton->setTag(kExitButtonTag);
    }
    tabButton =
        MenuItemImage::create(image(kTabImage), image(kTabImage), this, menu_selector(GemCoinStoreLayer::onCoinStore));
    if (tabButton) {
        tabButton->setPosition(Vec2(0.31f * window.width, 0.85f * window.height));
        tabButton->setTag(kCoinTabTag);
    }
    addMenu(this, {exitButton}, 4);
    addMenu(this, {tabButton}, 4);
    if (!exitButton || !tabButton) SmartLogger::log("%s::initLoad - a button is missing", own.name);

    askPlacement("store_open");
    scheduleUpdate();
    observePurchases();
    AppServices::get().stores().storeOpen = true;
}

// Builds each offer's amount, icon, price button and cell, and remembers them by offer index. A
// piece that cannot be created is stored as null and the rest of the offer is still built. An
// index without a pack is skipped before anything is stored for it.
void GemCoinStoreLayer::loadLabelsAndButtons() {
    const Look& own = look();
    Menu* menu = Menu::create();
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    for (int i = 0; i < kOffers; ++i) {
        GemPackSaleData* pack = packOf(i);
        // An offer without a pack is neither shown nor sold.
        if (!pack) continue;
        // Offers fill the grid row by row: 0 and 1 share row 0, 2 and 3 share row 1. Offer 2, for
        // example, gets column 0 and row 1.
        const int column = i % 2;
        const int row = i / 2;

        Sprite* icon = Sprite::create(Tools::imageNameForName(kGemIcon));
        const float iconWidth = icon ? icon->getContentSize().width : 0.f;
        LabelBMFont* amount =
            smoothLabel(resources->returnDoubleThousandCommaStringNoPoint(pack->getGems()), kAmountFont);
        const float priceX = place(own.priceColumns[column], true);
        const float priceY = place(own.priceRows[row], false);
        if (amount) {
            // When the amount stands on the price column it moves right by half an icon, which
            // makes room for the icon at its left.
            const float x = own.labelOnPriceColumn ? priceX + iconWidth / 2.f : place(own.labelColumns[column], true);
            amount->setAnchorPoint(Vec2(0.5f, 0.5f));
            amount->setPosition(Vec2(x, place(own.labelRows[row], false)));
            addChild(amount, 3);
        }
        if (icon && amount) {
            icon->setAnchorPoint(Vec2(1.f, 0.6f));
            // The icon's right edge is set from the amount's centre. With an iconShift of 0.4 and
            // an amount 100 wide centred at 200, the edge is at 160, 10 points inside the text's
            // left end at 150.
            icon->setPosition(
                Vec2(amount->getPositionX() - own.iconShift * amount->getContentSize().width, amount->getPositionY()));
            addChild(icon, 3);
        }
        // Slides start after the icon is placed, since slideIn moves the amount at once and the
        // icon's position is read from it.
        slideIn(amount);
        slideIn(icon);
        amountLabels[i] = amount;
        // An icon that was not added has no parent to keep it alive once the autorelease pool
        // drains, so its pointer is not kept.
        gemIcons[i] = icon && icon->getParent() ? icon : nullptr;

        VelloraShaderShine* shine = VelloraShaderShine::create(image(own.priceImage));
        if (shine) {
            shine->setRepeatDelay(4.f);
            shine->setTimeScaleFactor(1.2f);
        }
        // The pressed picture is created twice because a sprite can have one parent only and each
        // button state needs its own. Without the shining sprite there is no price button, but the
        // offer's cell can still sell it.
        MenuItem* price = shine ? MenuItemSprite::create(shine, Sprite::create(image(own.pricePressedImage)),
                                                         Sprite::create(image(own.pricePressedImage)), this,
                                                         menu_selector(GemCoinStoreLayer::onBuy))
                                : nullptr;
        if (price) {
            price->setPosition(Vec2(priceX, priceY));
            // The tag carries the offer's index: onBuy subtracts the base again. The cell below
            // does the same with its own base.
            price->setTag(kPriceButtonTag + i);
            LabelBMFont* priceLabel =
                smoothLabel("$" + CoinStoreService::getPriceForCoinPack(pack->getProductId()), kPriceFont);
            if (priceLabel) {
                const Size size = price->getContentSize();
                priceLabel->setColor(Color3B(255, 255, 255));
                // The label is a child of the button, so this is the middle of the button in the
                // button's own space.
                priceLabel->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
                price->addChild(priceLabel, 1);
            }
            priceLabels[i] = priceLabel;
        }
        MenuItem* cell =
            MenuItemImage::create(image(kCellImage), image(kCellImage), this, menu_selector(GemCoinStoreLayer::onBuy));
        if (cell) {
            cell->setPosition(Vec2(place(own.cells[i][0], true), place(own.cells[i][1], false)));
            cell->setTag(kCellButtonTag + i);
        }
        priceButtons[i] = price;
        cellButtons[i] = cell;
        // The cells lie under the price buttons, which take a tap on both first.
        if (menu && cell) menu->addChild(cell, 0);
        if (menu && price) menu->addChild(price, 1);
    }
    if (menu) {
        // place() gives layer coordinates; with the menu at zero they are valid for its items too.
        menu->setPosition(Vec2::ZERO);
        menu->setTouchPriority(kTouchPriority);
        addChild(menu, 2);
    }
}

// Puts the downloaded sale picture on the background if the shared state says it is ready. Called
// while opening and again from update() when a refresh is pending. Without a ready picture or a
// background sprite it leaves everything as it is, and the pending flag is cleared here only after
// the picture was shown.
void GemCoinStoreLayer::loadBackgroundFromSavedImage() {
    const Look& own = look();
    StoreState& stores = AppServices::get().stores();
    const bool ready = own.vip ? stores.vipGemStoreImageReady : stores.gemStoreImageReady;
    SmartLogger::log("restoreImage");
    SmartLogger::log("%s::loadBackgroundFromSavedImage - %sBackgroundReady? %d", own.name,
                     own.vip ? "VipGemStore" : "GemCoinStore", ready ? 1 : 0);
    if (!ready || !background) return;
    DailySale* sale = DailySale::getInstance();
    const std::string name = own.vip ? sale->getVipGemStoreSaleImageName() : sale->getGemStoreSaleImageName();
    const std::string path = FileUtils::getInstance()->getWritablePath() + name;
    SmartLogger::log("%s::loadBackgroundFromSavedImage - final path: %s", own.name, path.c_str());
    if (!showSavedPicture(background, name)) {
        SmartLogger::log("result NOT OK");
        return;
    }
    (own.vip ? stores.vipStoreRefreshPending : stores.coinStoreRefreshPending) = false;
}

// An empty or unknown product id gives 0, the same answer as for the first offer, so the result
// does not tell whether the id was found.
int GemCoinStoreLayer::getIndexByConsumableId(const std::string& productId) {
    if (productId.empty()) return 0;
    for (int i = 0; i < kOffers; ++i) {
        GemPackSaleData* pack = packOf(i);
        if (pack && pack->getProductId() == productId) return i;
    }
    return 0;
}

void GemCoinStoreLayer::onBuy(Ref* sender) {
    const MenuItem* item = dynamic_cast<MenuItem*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    // Price and cell buttons share this handler. The larger base has to be kCellButtonTag, and the
    // price tags must end below it: kCellButtonTag + 2 and kPriceButtonTag + 2 both give offer 2.
    const int offer = tag >= kCellButtonTag ? tag - kCellButtonTag : tag - kPriceButtonTag;
    // The pack is tested first, so a tap on something that cannot be sold does not reach
    // startBuying().
    if (!packOf(offer) || !startBuying()) return;
    // Kept in a member because the timer passes no offer; showBalanceTool uses it again to find
    // the cell.
    selectedOffer = offer;
    SmartLogger::log("%s::onBuy", look().name);
    Tools::logEvent("BuyPressed");
    scheduleOnce(schedule_selector(GemCoinStoreLayer::buyAfterDelay), 0.1f);
}

void GemCoinStoreLayer::buyAfterDelay(float) {
    const Look& own = look();
    AnalyticX::reportQXEvent("GEMPACK_BUY_PRESS");
    // Looked up again, as the tap's result was not kept. If the pack is gone, both flags are reset
    // so that the store does not go on waiting for a purchase that was never started.
    GemPackSaleData* pack = packOf(selectedOffer);
    if (!pack) {
        buying = awaitingResult = false;
        return;
    }
    const int gems = pack->getGems();
    SmartLogger::log("%s Sending buying info : Amount of coins: %d, Amount of gems: %d, Amount of black diamonds: %d",
                     own.buyingInfo, 0, gems, 0);
    // The credit and the report's source follow what the store sells now, whatever the catalogue becomes.
    PurchaseOffer offer;
    offer.saleType = own.saleType;
    offer.gems = gems;
    offer.purchaseSource = purchaseSource;
    startPurchase(pack->getProductId(), offer, kSourceText, 0, gems, 0);
}

void GemCoinStoreLayer::onPurchaseSuccessful(Ref* object) {
    notePurchaseCompleted(object);
}

void GemCoinStoreLayer::onPurchaseCancelled(Ref*) {
    SmartLogger::log("%s::onPurchaseCancelled", look().name);
    notePurchaseCancelled();
}

void GemCoinStoreLayer::update(float) {
    StoreState& stores = AppServices::get().stores();
    // A reference into the shared state, so the reset below reaches the flag itself.
    bool& refreshed = look().vip ? stores.vipStoreRefreshPending : stores.coinStoreRefreshPending;
    if (refreshed) {
        loadBackgroundFromSavedImage();
        // Cleared even if the picture could not be shown; otherwise the load would be repeated on
        // every frame.
        refreshed = false;
    }
    if (!balanceToolPending) return;
    // Cleared before the call, so one request shows the amounts once.
    balanceToolPending = false;
    showBalanceTool();
}

// Starts the display from the bought offer's cell, left of and below its centre. A cell at (200,
// 150) with a box of 100 by 80 and a shift of 0.25 gives (175, 134). Without a cell the default
// point is passed.
void GemCoinStoreLayer::showBalanceTool() {
    Vec2 from;
    if (MenuItem* cell = getCellButton(selectedOffer)) {
        const Size box = cell->getBoundingBox().size;
        from = Vec2(cell->getPositionX() - look().balanceSourceShift * box.width,
                    cell->getPositionY() - 0.2f * box.height);
    }
    showBoughtAmounts(from);
}

void GemCoinStoreLayer::onCoinStore(Ref*) {
    const Look& own = look();
    CoinStoreService* catalogue = CoinStoreService::sharedCoinStoreService();
    const bool loaded = own.vip ? catalogue->isVipCoinStoreLoaded() : catalogue->isCoinStoreLoaded();
    // Both are needed: a loaded catalogue for the other store and a connection now. Otherwise the
    // player gets an alert and this store stays open.
    if (!loaded || !Tools::isConnectedToInternet()) {
        Tools::dispAlertViewMessage(own.tabAlert, "Not Connected", "");
        return;
    }
    switchAway(coinStoreCallback, [this] { close(); });
}

void GemCoinStoreLayer::onClose(Ref*) {
    playClickSound();
    // close() also serves the change to the coin store; resetting this first marks the closing as
    // a plain exit.
    switching = false;
    close();
}

void GemCoinStoreLayer::close() {
    const Look& own = look();
    Tools::logEvent(own.closedEvent);
    finishClose(own.postsClosed);
}
