/*
 * Shows the server's coin offer as one downloaded picture with untextured tap areas laid over it,
 * and turns taps into a purchase, a visit to the store or a close. init loads the picture first
 * and builds the rest only if that worked; otherwise the layer stays hidden and canPresentYourself
 * is false, which makes createOfferOrPlain and showOnScreen fall back to the plain popup. Packs
 * are not copied: labels and purchases read them from the application's offer by index, so column
 * i stands for pack i. Closing and opening the store go to the registered responder first. Those
 * callbacks may free the popup, so the methods that call them hold a reference to it meanwhile.
 */
#include "store/DynamicNoMoneyLayer.h"

#include <algorithm>
#include <cinttypes>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/ImageParameters.h"
#include "data/ParseUtils.h"
#include "data/PurchaseLedger.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/StoreHooks.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "net/CoinStoreService.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "store/NoMoneyLayer.h"
#include "store/StoreLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kCompletedEvent = "PURCHASE_COMPLETED_SUCCESSFULLY_EVENT";

// The labels over the picture of the pack in each column (the layout is drawn for three packs).
struct DealLabels {
    const char* priceFont;
    // X is a share of the picture's width; Dy is a share of the column's height, measured from the
    // picture's middle. On a 900 by 600 picture a column is 400 high, so the first price sits at x
    // 0.175 * 900 = 157.5 and y 300 - 0.474 * 400 = 110.4.
    float priceX, priceDy;
    const char* coinsFont;
    // fittedWidth is a share of one column's width: with columns of 300 the outer counts get 201
    // and the middle one 315, slightly more than its column.
    float coinsX, coinsDy, fittedWidth;
    const char* coinIcon;
};
// The array is sized by kMaxDeals, so raising that constant needs a new row here; a row left out
// would have null font names.
constexpr DealLabels kDealLabels[DynamicNoMoneyLayer::kMaxDeals] = {
    {"Lovelo_Dark_NMC", 0.175f, -0.474f, "Miso_White_NMC", 0.18f, -0.07f, 0.67f, "NMCCoinIndicatorSmall"},
    {"Lovelo_White_NMC", 0.51f, -0.51f, "Miso_White_NMC_Center", 0.51f, 0.02f, 1.05f, "NMCCoinIndicatorBig"},
    {"Lovelo_Dark_NMC", 0.843f, -0.474f, "Miso_White_NMC", 0.851f, -0.07f, 0.67f, "NMCCoinIndicatorSmall"},
};

// The result is borrowed from the offer's list. Null stands for no offer, an index out of range or
// an entry that is no dictionary.
const Dictionary* packAt(int index) {
    const Array* packs = AppServices::get().noMoreCoins().packs.get();
    if (!packs || index < 0 || static_cast<size_t>(index) >= packs->count()) return nullptr;
    return dynamic_cast<const Dictionary*>(packs->objectAtIndex(static_cast<size_t>(index)));
}

// The pack's "coins" text ("150000.000000") as a whole count; false for none or a text of no whole count.
bool coinsOf(const Dictionary* pack, int64_t& coins) {
    const auto* text = pack ? dynamic_cast<const String*>(pack->objectForKey("coins")) : nullptr;
    if (!text) return false;
    return Wallet::wholeCountOf(ResourceManager::sharedResourceManager()->stringToDouble(text->getString()), coins);
}

// Counts the raw entries, including those packAt refuses. Such an entry still gets a column, but a
// tap on it is turned down in purchaseItemNumber.
int packCount() {
    const Array* packs = AppServices::get().noMoreCoins().packs.get();
    return packs ? static_cast<int>(packs->count()) : 0;
}

// The offer's downloaded picture as the server's offer names it; "" when there is no offer or no download.
std::string offerPicture() {
    // The name in the offer only tells that a picture belongs to it; the path of the file comes
    // from the task manager's image parameters.
    if (AppServices::get().noMoreCoins().backgroundImage.empty()) return std::string();
    TaskManager* hub = TaskManager::getExistingTaskManager();
    auto* image = hub ? dynamic_cast<ImageParameters*>(hub->getDynamicNoMoreCoinsImageParams()) : nullptr;
    return image ? image->getFilePath() : std::string();
}

}  // namespace

// A missing picture does not make this fail: init still succeeds with a hidden layer. A caller has
// to ask canPresentYourself before showing the result.
DynamicNoMoneyLayer* DynamicNoMoneyLayer::create() {
    auto* layer = new (std::nothrow) DynamicNoMoneyLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool DynamicNoMoneyLayer::init() {
    if (!ModalLayer::init()) return false;
    m_offset = Vec2(8.f * g_rX, 2.5f * g_rY);
    m_bOfferImageLoaded = false;
    setVisible(initLoad());
    NotificationCenter::getInstance()->addObserver(this, notification_selector(DynamicNoMoneyLayer::onPurchaseComplete),
                                                   kCompletedEvent);
    return true;
}

DynamicNoMoneyLayer::~DynamicNoMoneyLayer() {
    SmartLogger::log("~DynamicNoMoneyLayer");
    // Undoes the registration made in init, so the notification centre is left with no observer
    // that points at a destroyed layer.
    NotificationCenter::getInstance()->removeAllObservers(this);
}

// The sprite is owned by the layer as its child and m_pPicture only points at it. The loaded flag
// is set last, so a failure at an earlier step leaves canPresentYourself as it was.
bool DynamicNoMoneyLayer::loadOfferImage(const std::string& path) {
    if (path.empty() || !FileUtils::getInstance()->isFileExist(path)) return false;
    Texture2D* texture = TextureCache::getInstance()->addImage(path);
    if (!texture) return false;
    // initLoad stretches the picture to another size, and smooth filtering keeps the scaled edges
    // from looking jagged.
    texture->setAntiAliasTexParameters();
    Sprite* picture = Sprite::createWithTexture(texture);
    if (!picture) return false;
    const Size win = Director::getInstance()->getWinSize();
    picture->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    picture->setVisible(true);
    addChild(picture, 1);
    m_pPicture = picture;
    m_bOfferImageLoaded = true;
    return true;
}

bool DynamicNoMoneyLayer::initLoad() {
    SmartLogger::log("No more coins popup opened to user");
    const NoMoreCoinsOffer& offer = AppServices::get().noMoreCoins();
    // This has to come first: everything below, including the labels, uses m_pPicture without
    // checking it.
    if (!loadOfferImage(offerPicture())) return false;

    Tools::initOpaqueBGEffect(this, 0.2f, 200.f, false);

    // The picture covers the reference background of the plain popup, whatever the server's picture size.
    const std::string reference = Tools::imageNameForName("Others/NoMoneyScreen/Bg_06");
    Texture2D* referenceTexture = TextureCache::getInstance()->addImage(reference);
    const Size own = m_pPicture->getContentSize();
    Size shown = referenceTexture ? referenceTexture->getContentSize() : Size(464.f * g_rX, 315.f * g_rY);
    if (!referenceTexture) SmartLogger::log("DynamicNoMoneyLayer::initLoad - missing picture %s", reference.c_str());
    // Each axis is scaled by itself, so the picture fills the reference size even if its
    // proportions differ: 928 by 630 shown at 464 by 315 gives 0.5 on both, 928 by 315 gives 0.5
    // and 1. The check also keeps a size of zero out of the divisions.
    if (own.width > 0.f && own.height > 0.f) {
        m_pPicture->setScaleX(shown.width / own.width);
        m_pPicture->setScaleY(shown.height / own.height);
    } else {
        shown = Size::ZERO;  // a picture of no size gives nothing to tap
    }

    // The areas follow the picture where it is shown (centred on the popup, at its reference size).
    const Vec2 lowerLeft = m_pPicture->getPosition() - Vec2(shown.width * 0.5f, shown.height * 0.5f);
    const std::string exitImage = Tools::imageNameForName("Others/NoMoneyScreen/bt_exit");
    m_pExitButton = MenuItemImage::create(exitImage, exitImage, this, menu_selector(DynamicNoMoneyLayer::onClose));
    if (m_pExitButton) {
        m_pExitButton->setTag(kExitButtonTag);
        m_pExitButton->setAnchorPoint(Vec2(0.5f, 1.f));
        // The button follows the fixed layout, not the picture. With both ratios at 1 and no left
        // margin its top middle is at (456 + 8, 321 - 2.5) = (464, 318.5).
        m_pExitButton->setPosition(Vec2(456.f * g_rX + m_offset.x + Tools::getLeftMargin(), 321.f * g_rY - m_offset.y));
    }

    m_pStoreArea = MenuItem::create(this, menu_selector(DynamicNoMoneyLayer::onGoToStore));
    m_pStoreArea->setTag(kStoreButtonTag);
    // The strip takes the lowest sixth, and the columns below are two thirds high around the
    // middle, so they start where it ends. At a height of 300 the strip covers 0 to 50 and the
    // columns 50 to 250, and no tap belongs to both.
    m_pStoreArea->setContentSize(Size(shown.width, shown.height / 6.f));
    m_pStoreArea->setPosition(lowerLeft + Vec2(shown.width * 0.5f, shown.height / 12.f));

    // The cap protects m_pDealAreas and kDealLabels, which have kMaxDeals entries. Later loops
    // over the columns use this stored count and not the offer's current one.
    m_nDealCount = std::min(packCount(), kMaxDeals);
    std::vector<MenuItem*> items{m_pStoreArea};
    if (m_pExitButton) items.insert(items.begin(), m_pExitButton);
    for (int i = 0; i < m_nDealCount; ++i) {
        MenuItem* deal = MenuItem::create(this, menu_selector(DynamicNoMoneyLayer::onDeal));
        // The columns share the whole width: at 900 wide, three packs get 300 each with centres at
        // 150, 450 and 750, while two packs get 450 each with centres at 225 and 675.
        const float width = shown.width / static_cast<float>(m_nDealCount);
        deal->setTag(kDealButtonTag + i);
        deal->setContentSize(Size(width, shown.height * 2.f / 3.f));
        deal->setPosition(lowerLeft + Vec2(width * (static_cast<float>(i) + 0.5f), shown.height * 0.5f));
        m_pDealAreas[i] = deal;
        items.push_back(deal);
    }
    Menu* menu = Menu::createWithItems(items);
    if (menu) {
        menu->setPosition(Vec2::ZERO);
        menu->setTouchPriority(kTouchPriority);
        addChild(menu, 2);
    }
    // Without dynamicText the picture is shown as it came, with no price or count drawn on it.
    if (offer.dynamicText) addDealLabels();
    return true;
}

void DynamicNoMoneyLayer::addDealLabels() {
    // Drawn in the picture's own space, for the packs that came only: a column without a pack shows nothing.
    const Size own = m_pPicture->getContentSize();
    const float dealY = own.height * 0.5f;
    const float dealHeight = own.height * 2.f / 3.f;
    const float dealWidth = m_nDealCount > 0 ? own.width / static_cast<float>(m_nDealCount) : 0.f;
    for (int i = 0; i < m_nDealCount; ++i) {
        const DealLabels& at = kDealLabels[i];
        const Dictionary* pack = packAt(i);
        // purchaseItemNumber turns the pack's name into a product id the same way, so the price
        // drawn here belongs to the product that a tap asks for.
        const std::string product =
            PromotionsManager::getConsumableIdByPromoTag(ParseUtils::parseString(pack, "packname"));
        if (Node* price = getPriceLabelForPackName(product, Tools::fontNameForName(at.priceFont))) {
            price->setPosition(Vec2(at.priceX * own.width, dealY + at.priceDy * dealHeight));
            m_pPicture->addChild(price);
        }
        int64_t coins = 0;
        // A pack whose coin count cannot be read keeps its price label and loses only the count
        // and its icon.
        if (!coinsOf(pack, coins)) continue;
        LabelBMFont* label = LabelBMFont::create(
            ResourceManager::sharedResourceManager()->returnLongThousandCommaStringNotCurrency(coins),
            Tools::fontNameForName(at.coinsFont));
        if (!label) continue;
        label->setPosition(Vec2(at.coinsX * own.width, dealY + at.coinsDy * dealHeight));
        label->setScale(Tools::getLabelScaleByContainerMaxWidth(at.fittedWidth * dealWidth, label, false));
        m_pPicture->addChild(label);
        if (Sprite* icon = Sprite::create(Tools::imageNameForUniAssetSizeName(at.coinIcon))) {
            const Size iconSize = icon->getContentSize();
            // Places the icon at the left of the count, so it needs the label's final scale and
            // must follow setScale. For a label centred at 200 and 100 wide after scaling, an icon
            // 50 wide is centred at 200 - 50 - 20 = 130 and overlaps the text's box by 5.
            icon->setPosition(Vec2(label->getPositionX() - 0.5f * label->getContentSize().width * label->getScaleX() -
                                       0.4f * iconSize.width,
                                   label->getPositionY() - 0.1f * iconSize.height));
            m_pPicture->addChild(icon);
        }
    }
}

// The holder's origin is the seam between dollars and cents, so placing the holder places that
// seam, however long either part is. If a label cannot be made the holder comes back empty, and
// the caller can still add it.
Node* DynamicNoMoneyLayer::getPriceLabelForPackName(const std::string& productId, const std::string& font) {
    const StoreLayer::PriceTexts texts = StoreLayer::priceTexts(CoinStoreService::getPriceForCoinPack(productId));
    Node* holder = Node::create();
    LabelBMFont* whole = LabelBMFont::create(texts.dollars, font);
    LabelBMFont* cents = LabelBMFont::create(texts.cents, font);
    if (!holder || !whole || !cents) return holder;
    whole->setAnchorPoint(Vec2(1.f, 0.5f));
    whole->setPosition(Vec2::ZERO);
    cents->setScale(0.65f);
    cents->setAnchorPoint(Vec2(0.f, 0.5f));
    // Measured from the dollars' size: for a label 100 wide and 50 high the cents start 2 to the
    // right of the seam and sit 10 higher.
    cents->setPosition(Vec2(0.02f * whole->getContentSize().width, 0.2f * whole->getContentSize().height));
    holder->addChild(whole);
    holder->addChild(cents);
    return holder;
}

// Also null for a valid index whose column was not built because the offer has fewer packs.
MenuItem* DynamicNoMoneyLayer::getDealArea(int index) const {
    return index >= 0 && index < kMaxDeals ? m_pDealAreas[index] : nullptr;
}

// The target is stored without a retain, so it has to outlive the popup. This selector serves a
// completed purchase, and a close when no responder is registered.
void DynamicNoMoneyLayer::setSelectorRemoveNoMoneyLayer(Ref* target, SEL_CallFunc selector) {
    m_pTarget = target;
    m_pfnRemoveSelector = selector;
}

void DynamicNoMoneyLayer::registerResponder(Ref* responder, SEL_CallFunc onClosed, SEL_CallFunc onOpenStore) {
    m_pResponder = responder;
    m_pfnOnClosed = onClosed;
    m_pfnOnOpenStore = onOpenStore;
}

void DynamicNoMoneyLayer::callRemoveSelector() {
    // The receiver removes (and may free) this popup.
    RefPtr<DynamicNoMoneyLayer> keep(this);
    if (m_pTarget && m_pfnRemoveSelector) {
        (m_pTarget->*m_pfnRemoveSelector)();
    } else {
        // With nobody to tell, the popup takes itself off its parent; keep holds it until the
        // method returns.
        removeFromParentAndCleanup(true);
    }
}

void DynamicNoMoneyLayer::onClose(Ref*) {
    close();
}

// Once a responder is registered, it alone decides what happens to the popup. The early return
// matters because showOnScreen registers the same callback as both responder and remove selector,
// and going on would call it twice for one close.
void DynamicNoMoneyLayer::close() {
    RefPtr<DynamicNoMoneyLayer> keep(this);
    PromotionsManager::getPromotionsManager()->getPromoByPlacement("closed_no_more_coins");
    if (m_pResponder) {
        if (m_pfnOnClosed) (m_pResponder->*m_pfnOnClosed)();
        return;
    }
    callRemoveSelector();
}

void DynamicNoMoneyLayer::onGoToStore(Ref* sender) {
    // The pause is scheduled before onBuy, which may take the popup off the screen.
    disableTouchTemporarily(kDealPause);
    SmartLogger::log("User opened store from No more coins popup");
    onBuy(sender);
}

void DynamicNoMoneyLayer::onBuy(Ref*) {
    RefPtr<DynamicNoMoneyLayer> keep(this);
    if (m_pResponder) {
        if (m_pfnOnOpenStore) (m_pResponder->*m_pfnOnOpenStore)();
        return;
    }
    // Without a responder the popup expects to be a direct child of a BaseStage, which then closes
    // it and opens the store. The parent has to be read now, since the removal below ends that
    // link.
    BaseStage* stage = dynamic_cast<BaseStage*>(getParent());
    if (!stage) {
        SmartLogger::log("DynamicNoMoneyLayer::onBuy - not on a machine, the popup removes itself");
        removeFromParentAndCleanup(true);
        return;
    }
    // The stage stays alive through both calls: this popup is its child only until the first.
    RefPtr<BaseStage> machine(stage);
    stage->removeNoMoneyLayer();
    stage->dispCoinStoreLayer();
}

void DynamicNoMoneyLayer::onDeal(Ref* sender) {
    // The columns are blocked before the purchase starts, so a quick second tap cannot start
    // another one during the pause.
    disableTouchTemporarily(kDealPause);
    for (int i = 0; i < m_nDealCount; ++i) {
        if (sender == m_pDealAreas[i]) {
            purchaseItemNumber(i);
            return;
        }
    }
}

// Only the pack columns are blocked; the store strip and the exit button still answer. The timer
// alone ends the block, whatever became of the purchase. Slots without a column are null and
// skipped.
void DynamicNoMoneyLayer::disableTouchTemporarily(float seconds) {
    for (MenuItem* deal : m_pDealAreas) {
        if (deal) deal->setEnabled(false);
    }
    scheduleOnce(schedule_selector(DynamicNoMoneyLayer::enableDeals), seconds);
}

void DynamicNoMoneyLayer::enableDeals(float) {
    for (MenuItem* deal : m_pDealAreas) {
        if (deal) deal->setEnabled(true);
    }
}

// Looks the pack up again at the time of the tap. A true result means only that the request was
// handed to the store; the outcome arrives later as the completion event that onPurchaseComplete
// handles.
bool DynamicNoMoneyLayer::purchaseItemNumber(int index) {
    AppServices& app = AppServices::get();
    const Dictionary* pack = packAt(index);
    int64_t coins = 0;
    const std::string packName = ParseUtils::parseString(pack, "packname");
    const std::string productId = PromotionsManager::getConsumableIdByPromoTag(packName);
    if (!pack || productId.empty() || !coinsOf(pack, coins) || coins <= 0) {
        SmartLogger::log("DynamicNoMoneyLayer::purchaseItemNumber - pack %d (%s) cannot be bought", index,
                         packName.c_str());
        return false;
    }
    // Recorded before the store is called, so the index is already in place if an answer comes
    // back during the call. A failed call puts it back to -1, which leaves no pack marked as being
    // bought.
    app.offerPurchase().noMoneyPackIndex = index;
    SmartLogger::log(
        "No More Coins Offer Buy Pressed (NUM = %i) with pack id: %s consumableId: %s saleId: %s balance:%.2f", index,
        packName.c_str(), productId.c_str(), app.noMoreCoins().saleId.c_str(), g_rMyBalance);
    SmartLogger::log("DYNAMIC NO MONEY PROMO PURCHASE Sending buying info : Amount of coins: %" PRId64
                     ", Amount of gems: %d, Amount of black diamonds: %lld",
                     coins, 0, 0LL);
    // This offer sells coins only, so gems and black diamonds are 0. The coin count and source
    // given here have to agree with the separate arguments of the call below.
    const PurchaseOffer offer{kSaleType, coins, 0, 0, kPurchaseSource};
    if (StoreLayer::callPurchaseItem(productId, offer, kPurchaseSource, coins, 0, 0)) return true;
    SmartLogger::log("JNI Method not found");
    app.offerPurchase().noMoneyPackIndex = -1;
    return false;
}

// The event's object is not looked at, so a completed purchase started elsewhere also ends this
// popup while it exists. Unlike close, this uses the remove selector and not the responder;
// without a selector the popup stays.
void DynamicNoMoneyLayer::onPurchaseComplete(Ref*) {
    SmartLogger::log("DynamicNoMoneyLayer::onPurchaseComplete");
    PromotionsManager::getPromotionsManager()->getPromoByPlacement("purchase_success");
    if (m_pTarget && m_pfnRemoveSelector) {
        RefPtr<DynamicNoMoneyLayer> keep(this);
        (m_pTarget->*m_pfnRemoveSelector)();
    }
}

void DynamicNoMoneyLayer::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    if (m_pPicture) resources->removeSprite(m_pPicture);
    if (m_pExitButton) resources->removeMenuItem(m_pExitButton);
    // Clearing the pointers makes a second call do nothing and keeps the getters from handing out
    // items that were given up.
    m_pPicture = nullptr;
    m_pExitButton = nullptr;
}

// Judges by the file alone, without building anything. loadOfferImage must also get a texture from
// that file, so a damaged picture can pass here and still lead to the plain popup.
bool DynamicNoMoneyLayer::hasOfferPicture() {
    const std::string picture = offerPicture();
    return !picture.empty() && FileUtils::getInstance()->isFileExist(picture);
}

// This list has to follow initLoad and addDealLabels: a picture added there belongs here as well.
// The reference background is included although it is never drawn, because initLoad loads it to
// measure it. Names can repeat, as the first and third columns use the same icon and fonts.
std::vector<std::string> DynamicNoMoneyLayer::pictures() {
    if (!hasOfferPicture()) return NoMoneyLayer::pictures();
    std::vector<std::string> names = {offerPicture(), Tools::imageNameForName("Others/NoMoneyScreen/Bg_06"),
                                      Tools::imageNameForName("Others/NoMoneyScreen/bt_exit")};
    if (!AppServices::get().noMoreCoins().dynamicText) return names;
    for (int i = 0; i < std::min(packCount(), kMaxDeals); ++i) {
        const DealLabels& at = kDealLabels[i];
        names.push_back(Tools::imageNameForUniAssetSizeName(at.coinIcon));
        for (const char* font : {at.priceFont, at.coinsFont}) {
            BMFontConfiguration::addPagePicturesOf(names, Tools::fontNameForName(font));
        }
    }
    return names;
}

// The responder and its selector are given to the offer only; the plain popup is returned without
// them. An offer that cannot present itself needs no delete, since create has already autoreleased
// it.
ModalLayer* DynamicNoMoneyLayer::createOfferOrPlain(Ref* responder, SEL_CallFunc remove) {
    DynamicNoMoneyLayer* offer = create();
    if (offer) offer->setSelectorRemoveNoMoneyLayer(responder, remove);
    if (offer && offer->canPresentYourself()) return offer;
    return NoMoneyLayer::create();
}

void DynamicNoMoneyLayer::showOnScreen(Node* screen, RefPtr<Node>& slot, int zOrder, SEL_CallFunc closed,
                                       SEL_CallFunc openStore) {
    // Comes before the check of the screen, so a call with a null screen still clears an old popup
    // out of the slot.
    removeFromScreen(slot);
    if (!screen) return;
    ModalLayer* popup = nullptr;
    DynamicNoMoneyLayer* offer = create();
    if (offer && offer->canPresentYourself()) {
        // Both registrations are needed: the selector removes the popup after a purchase, while
        // the responder handles the close button and the way to the store.
        offer->setSelectorRemoveNoMoneyLayer(screen, closed);
        offer->registerResponder(screen, closed, openStore);
        popup = offer;
    } else if (NoMoneyLayer* plain = NoMoneyLayer::create()) {
        plain->registerResponder(screen, closed, openStore);
        plain->setTag(kPlainPopupTag);
        popup = plain;
    }
    if (!popup) {
        SmartLogger::log("DynamicNoMoneyLayer::showOnScreen - the no-money popup cannot be built");
        return;
    }
    slot = popup;
    popup->setScale(0.7f);
    popup->runAction(ScaleTo::create(0.15f, 1.0f));
    screen->addChild(popup, zOrder);
    // Asked for only once the popup has been added, so a popup that could not be built triggers no
    // promotion.
    PromotionsManager::getPromotionsManager()->getPromoByPlacement("not_enough_coins");
}

// showOnScreen relies on this to leave the slot empty, because it fills the slot again only when a
// new popup was built.
void DynamicNoMoneyLayer::removeFromScreen(RefPtr<Node>& slot) {
    StoreHooks::removeFromScreen(slot);
}
