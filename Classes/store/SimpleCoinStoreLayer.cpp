#include "store/SimpleCoinStoreLayer.h"

#include <cmath>
#include <new>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "app/GameApplication.h"
#include "app/ShellGlobals.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/CoinPackSaleData.h"
#include "data/DailySale.h"
#include "data/GameConstants.h"
#include "data/ResourceManager.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "menus/MenuItemSprite.h"
#include "net/SmartLogger.h"
#include "platform/FileUtils.h"
#include "platform/jni/JniHelper.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "store/CoinStoreService.h"
#include "store/PromotionsManager.h"
#include "store/PurchaseLedger.h"
#include "tools/AnalyticX.h"
#include "tools/BalanceTool.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"
#include "tools/VelloraShaderShine.h"

using namespace qx;

namespace {

constexpr const char* kFolder = "Others/CoinStoreScreen/";
constexpr const char* kSelectSound = "Sound/AllSound/coinpack_select.mp3";
constexpr const char* kProductPrefix = "com.kestrova.quorvex.coinpack";

std::string image(const std::string& name) {
    return Tools::imageNameForName(kFolder + name);
}

void askPlacement(const char* placement) {
    PromotionsManager::getPromotionsManager()->getPromoByPlacement(placement);
}

void clickSound() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
}

LabelBMFont* rowLabel(Node* parent, const char* font, float x, float y) {
    LabelBMFont* label = LabelBMFont::create("1000", Tools::fontNameForName(kFolder + std::string(font)));
    if (!label) return nullptr;
    label->setAnchorPoint(Vec2(0.f, 1.f));
    label->setPosition(Vec2(x + Tools::getLeftMargin(), y));
    if (Texture2D* texture = label->getTexture()) texture->setAntiAliasTexParameters();
    parent->addChild(label, 3);
    return label;
}

Menu* menuOf(Node* parent, MenuItem* item) {
    if (!item) return nullptr;
    Menu* menu = Menu::createWithItem(item);
    if (!menu) return nullptr;
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    parent->addChild(menu, 4);
    return menu;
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
    origin = Vec2(8.f * g_rX + Tools::getLeftMargin(), 2.5f * g_rY);
    initLoad();
    scheduleOnce(schedule_selector(SimpleCoinStoreLayer::notifyStoreOpened), 0.f);
    return true;
}

SimpleCoinStoreLayer::~SimpleCoinStoreLayer() {
    purchaseSource.clear();
    removeSceneCache();
    stopObserving();
}

void SimpleCoinStoreLayer::notifyStoreOpened(float) {
    NotificationCenter::getInstance()->postNotification(kOpenedEvent, this);
}

CoinPackSaleData* SimpleCoinStoreLayer::packOfRow(int row) const {
    Array* packs = catalogue ? catalogue->getCoinPacks() : nullptr;
    if (!packs || row < 0 || row >= kRows || static_cast<size_t>(row) >= packs->count()) return nullptr;
    return dynamic_cast<CoinPackSaleData*>(packs->objectAtIndex(static_cast<size_t>(row)));
}

void SimpleCoinStoreLayer::initLoad() {
    balanceToolPending = false;
    boughtCoins = boughtGems = boughtBlackDiamonds = 0;
    selectedRow = 0;
    buying = purchased = awaitingResult = switching = purchaseCancelled = false;
    purchaseSource = kSaleType;
    openedFromSource = "NO_SOURCE";
    catalogue = CoinStoreService::sharedCoinStoreService();

    const Size window = Director::getInstance()->getWinSize();
    background = Sprite::create(image("bg_coin"));
    if (background) {
        background->setPosition(Vec2(window.width / 2.f, window.height / 2.f));
        addChild(background, 1);
    }
    loadBackgroundFromSavedImage();
    loadLabels();

    selectBox = Sprite::create(image("select box"));
    if (selectBox) {
        selectBox->setAnchorPoint(Vec2(0.f, 1.f));
        selectBox->setPosition(Vec2(10.f + origin.x, 232.f - origin.y));
        selectBox->setScale(1.01f);
        selectBox->runAction(Sequence::create(TintTo::create(0.1f, 128, 128, 128), TintTo::create(0.1f, 255, 255, 255),
                                              TintTo::create(0.1f, 128, 128, 128),
                                              TintTo::create(0.1f, 255, 255, 255)));
        addChild(selectBox, 2);
        selectBoxHome = selectBox->getPosition();
    } else {
        selectBoxHome = Vec2(10.f + origin.x, 232.f - origin.y);
    }

    exitButton = MenuItemImage::create(image("bt_exit_coin"), image("bt_exit_coin_pressed"), this,
                                       menu_selector(SimpleCoinStoreLayer::onClose));
    if (exitButton) {
        exitButton->setAnchorPoint(Vec2(0.f, 1.f));
        exitButton->setPosition(Vec2(445.f + origin.x, 313.f - origin.y));
    }
    VelloraShaderShine* shine = VelloraShaderShine::create(image("bt_buy1"));
    if (shine) {
        shine->setRepeatDelay(4.f);
        shine->setTimeScaleFactor(1.2f);
    }
    Sprite* buySelected = Sprite::create(image("bt_buy2"));
    Sprite* buyDisabled = Sprite::create(image("bt_buy2"));
    buyButton = shine ? MenuItemSprite::create(shine, buySelected, buyDisabled, this,
                                               menu_selector(SimpleCoinStoreLayer::onBuy))
                      : nullptr;
    if (buyButton) {
        buyButton->setAnchorPoint(Vec2(0.f, 1.f));
        buyButton->setPosition(Vec2(window.width / 2.f - buyButton->getContentSize().width / 2.f, 55.f - origin.y));
    }
    gemTab = MenuItemImage::create(image("gemStore_Tab_Placeholder"), image("gemStore_Tab_Placeholder"), this,
                                   menu_selector(SimpleCoinStoreLayer::onGem));
    if (gemTab) gemTab->setPosition(Vec2(0.7f * window.width, 0.85f * window.height));
    menuOf(this, exitButton);
    menuOf(this, buyButton);
    menuOf(this, gemTab);
    if (!exitButton || !buyButton || !gemTab) SmartLogger::log("SimpleCoinStoreLayer::initLoad - a button is missing");

    rowPitch = std::floor(32.f * g_rY);
    Menu* rowMenu = Menu::create();
    for (int i = 0; i < kRows; ++i) {
        MenuItem* row = MenuItem::create(this, menu_selector(SimpleCoinStoreLayer::onCoinPack));
        if (!row) continue;
        row->setAnchorPoint(Vec2::ZERO);
        row->setPosition(Vec2(selectBoxHome.x, selectBoxHome.y - rowPitch - i * rowPitch));
        row->setContentSize(Size(std::floor(440.f * g_rX), rowPitch));
        row->setTag(i);
        // A row the catalogue holds no pack for is neither shown nor sold.
        if (!packOfRow(i)) {
            row->setVisible(false);
            row->setEnabled(false);
        }
        rows[i] = row;
        if (rowMenu) rowMenu->addChild(row);
    }
    if (rowMenu) {
        rowMenu->setPosition(Vec2::ZERO);
        rowMenu->setTouchPriority(kTouchPriority);
        addChild(rowMenu, 4);
    }

    const int preselected = getIndexByConsumableId(catalogue->getDefaultPackId());
    if (rows[preselected]) onCoinPack(rows[preselected]);

    askPlacement("store_open");
    scheduleUpdate();
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, notification_selector(SimpleCoinStoreLayer::onPurchaseSuccessful), kCompletedEvent);
    center->addObserver(this, notification_selector(SimpleCoinStoreLayer::onPurchaseCancelled), kCancelledEvent);
    if (GameApplication* app = GameApplication::actionNode) app->storeOpen = true;
}

void SimpleCoinStoreLayer::loadLabels() {
    for (int i = 0; i < kRows; ++i) {
        CoinPackSaleData* pack = packOfRow(i);
        if (!pack) continue;
        const float y = 222.f - 32.f * i;
        LabelBMFont* coins = rowLabel(this, "coin_store_miso_white", 53.f, y);
        LabelBMFont* extra = rowLabel(this, "coin_store_miso_blue", 162.f, y);
        LabelBMFont* total = rowLabel(this, "coin_store_miso_white_bold", 273.f, y);
        LabelBMFont* price = rowLabel(this, "coin_store_miso_gray", 387.f, y);
        ResourceManager* resources = ResourceManager::sharedResourceManager();
        if (coins) coins->setString(resources->returnLongThousandCommaStringNotCurrency(pack->getCoins()));
        if (extra) extra->setString(resources->returnLongThousandCommaStringNotCurrency(pack->getFreeCoins()));
        if (total) {
            total->setString(
                resources->returnLongThousandCommaStringNotCurrency(pack->getCoins() + pack->getFreeCoins()));
        }
        priceLabels[i] = price;
        if (!price) continue;
        const PriceTexts texts = priceTexts(CoinStoreService::getPriceForCoinPack(pack->getProductId()));
        price->setString(texts.dollars);
        LabelBMFont* cents =
            LabelBMFont::create("", Tools::fontNameForName(kFolder + std::string("coin_store_miso_gray")));
        if (!cents) continue;
        cents->setString(texts.cents);
        cents->setScale(0.7f);
        cents->setAnchorPoint(Vec2(0.f, 0.5f));
        const Size size = price->getContentSize();
        cents->setPosition(Vec2(price->getPositionX() + size.width, price->getPositionY() - 0.4f * size.height));
        addChild(cents, 3);
        centsLabels[i] = cents;
    }
}

void SimpleCoinStoreLayer::loadBackgroundFromSavedImage() {
    GameApplication* app = GameApplication::actionNode;
    if (!app || !app->coinStoreImageReady || !background) return;
    const std::string name = DailySale::getInstance()->getCoinStoreSaleImageName();
    if (name.empty()) return;
    Sprite* saved = Sprite::create(FileUtils::getInstance()->getWritablePath() + name);
    if (saved && saved->displayFrame()) background->setDisplayFrame(saved->displayFrame());
}

std::string SimpleCoinStoreLayer::getConsumableIdByIndex(int index) {
    if (index < 0 || index >= kRows) return std::string();
    return kProductPrefix + std::to_string(index + 1);
}

int SimpleCoinStoreLayer::getIndexByConsumableId(const std::string& productId) {
    if (productId.empty()) return 0;
    for (int i = 0; i < kRows; ++i) {
        CoinPackSaleData* pack = packOfRow(i);
        if (pack && pack->getProductId() == productId) return i;
    }
    return 0;
}

void SimpleCoinStoreLayer::onCoinPack(Ref* rowItem) {
    MenuItem* item = dynamic_cast<MenuItem*>(rowItem);
    if (!item) return;
    GameApplication* app = GameApplication::actionNode;
    if (app && app->storeOpen) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(kSelectSound);
    }
    if (selectBox) {
        selectBox->runAction(EaseSineInOut::create(
            MoveTo::create(0.1f, Vec2(selectBoxHome.x, selectBoxHome.y - item->getTag() * rowPitch))));
    }
    selectedRow = item->getTag();
}

void SimpleCoinStoreLayer::onBuy(Ref*) {
    if (buying) return;
    clickSound();
    buying = true;
    awaitingResult = true;
    scheduleOnce(schedule_selector(SimpleCoinStoreLayer::buyAfterDelay), 0.1f);
}

void SimpleCoinStoreLayer::buyAfterDelay(float) {
    CoinPackSaleData* pack = packOfRow(selectedRow);
    if (!pack) {
        SmartLogger::log("SimpleCoinStoreLayer::buyAfterDelay - row %d holds no pack, nothing bought", selectedRow);
        buying = awaitingResult = false;
        return;
    }
    const std::string productId = pack->getProductId();
    AnalyticX::reportQXEvent("COINPACK_BUY_PRESS");
    // The credit comes from what the store sells now, even when the catalogue changes during the billing.
    PurchaseOffer offer;
    offer.saleType = kSaleType;
    offer.coins = pack->getCoins() + pack->getFreeCoins();
    offer.purchaseSource = purchaseSource;
    PurchaseLedger::recordOffer(productId, offer);
    const int64_t coins = GameConstants::sharedGameConstants()->returnStoreCoins(selectedRow);
    JniHelper::callStaticVoidMethod(kToolsClass, kPurchaseMethod, kPurchaseSignature, productId, std::string(kSaleType),
                                    openedFromSource, coins, static_cast<int32_t>(0), static_cast<int64_t>(0));
    if (JniHelper::lastCallFailed()) {
        // No billing was started: nothing will answer, so the buy button is free again.
        SmartLogger::log("SimpleCoinStoreLayer::buyAfterDelay - purchaseItem for %s could not be called",
                         productId.c_str());
        buying = awaitingResult = false;
    }
}

void SimpleCoinStoreLayer::onPurchaseSuccessful(Ref* object) {
    readAnnouncement(object, boughtCoins, boughtGems, boughtBlackDiamonds);
    awaitingResult = buying = false;
    purchased = true;
    balanceToolPending = true;
    askPlacement("purchase_success");
}

void SimpleCoinStoreLayer::onPurchaseCancelled(Ref*) {
    awaitingResult = buying = false;
    purchaseCancelled = true;
}

void SimpleCoinStoreLayer::update(float) {
    if (!balanceToolPending) return;
    balanceToolPending = false;
    showBalanceTool();
}

void SimpleCoinStoreLayer::showBalanceTool() {
    const Size window = Director::getInstance()->getWinSize();
    Vec2 from;
    if (MenuItem* row = getRow(selectedRow)) {
        from = Vec2(row->getPositionX() + 0.625f * row->getContentSize().width, row->getPositionY());
    }
    unsigned int options = boughtCoins > 0 ? 0x1FF : 0xFB;
    if (boughtGems > 0) options |= 0x600;
    if (boughtBlackDiamonds > 0) options |= 0x1800;
    BalanceTool::showAsChildOfCurrentSceneWithPosition(
        Vec2(0.2f * window.width, 0.9f * window.height), from, 1.5f, g_rMyBalance - static_cast<double>(boughtCoins),
        g_rMyBalance, g_rMyGems - boughtGems, g_rMyGems, g_rMyBlackDiamonds - boughtBlackDiamonds, g_rMyBlackDiamonds,
        options, nullptr, nullptr);
    boughtCoins = boughtGems = boughtBlackDiamonds = 0;
}

void SimpleCoinStoreLayer::onGem(Ref*) {
    if (!catalogue->isCoinStoreLoaded() || !Tools::isConnectedToInternet()) {
        Tools::dispAlertViewMessage("Please connect to the internet to access the gem store", "Not Connected", "");
        return;
    }
    clickSound();
    switching = true;
    Ref* target = responder;
    SEL_CallFuncO gemStore = gemStoreCallback;
    if (target) target->retain();
    close();
    if (target && gemStore) (target->*gemStore)(nullptr);
    if (target) target->release();
}

void SimpleCoinStoreLayer::onClose(Ref*) {
    clickSound();
    switching = false;
    close();
}

void SimpleCoinStoreLayer::close() {
    if (!purchased && !awaitingResult && !switching) {
        askPlacement(purchaseCancelled ? "store_close_cancelled_buy" : "store_close_without_buying");
    }
    // The responder's callback removes the store; it stays alive until this close is done.
    retain();
    Ref* target = responder;
    SEL_CallFuncO closed = closedCallback;
    if (target && closed) {
        (target->*closed)(Bool::create(switching));
    } else {
        removeFromParentAndCleanup(true);
    }
    NotificationCenter::getInstance()->postNotification(kClosedEvent);
    stopObserving();
    unscheduleUpdate();
    if (GameApplication* app = GameApplication::actionNode) app->storeOpen = false;
    release();
}

void SimpleCoinStoreLayer::stopObserving() {
    NotificationCenter* center = NotificationCenter::getInstance();
    center->removeObserver(this, kCompletedEvent);
    center->removeObserver(this, kCancelledEvent);
}
