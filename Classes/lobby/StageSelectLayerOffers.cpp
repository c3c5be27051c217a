// The lobby's offers and popups that come by themselves: the daily sale, the promotions or the rating
// prompt at entry, the special gift, the Christmas-morning greeting, the social-login gift, and the featured
// promotions of the carousel: their pages, their presses and the coins a purchase flies in.

#include "actions/Actions.h"
#include "bonus/common/SuperSpinLayer.h"
#include "data/AppSettings.h"
#include "data/DailySale.h"
#include "data/Dictionary.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "events/christmas/ChristmasMorningLayer.h"
#include "events/christmas/ChristmasTools.h"
#include "labels/LabelBMFont.h"
#include "lobby/MainLobbyPromoSelectionItem.h"
#include "lobby/SpecialGiftLayer.h"
#include "lobby/StageSelectLayer.h"
#include "net/PendingGift.h"
#include "renderer/ScreenOpening.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "store/FacebookLoginGift.h"
#include "store/SalePromoLayer.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/AnalyticX.h"
#include "tools/PopupEntrance.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

const char* const kLobbyEntryPlacement = "theme_selection_screen";
constexpr int kLobbyPageState = 1;
constexpr int kFeaturedCoinFlights = 20;
constexpr int kFeaturedCoinZOrder = 12;

// A dictionary's boolean, false when it is missing or not a boolean (logged).
bool resultFlag(Dictionary* result, const char* key) {
    Ref* value = result ? result->objectForKey(key) : nullptr;
    if (!value) return false;
    if (auto* flag = dynamic_cast<Bool*>(value)) return flag->getValue();
    SmartLogger::log("StageSelectLayer::shootCoinsFromLobbyFeaturePromo - \"%s\" is not a boolean", key);
    return false;
}

}  // namespace

// ---- the daily sale --------------------------------------------------------------------------------

std::string StageSelectLayer::dueSalePicture() {
    DailySale* sale = DailySale::getInstance();
    // A VIP player is only offered the VIP sale.
    if (AppSettings::getIsVIPUnlocked()) {
        const bool due =
            sale->isVipSaleBackgroundImageSaved() && sale->shouldDisplaySalePromo(sale->getVipSalePromoImageName());
        return due ? sale->getVipSaleImagePath() : std::string();
    }
    const bool due = sale->isSaleBackgroundImageSaved() && sale->shouldDisplaySalePromo(sale->getSalePromoImageName());
    return due ? sale->getSaleImagePath() : std::string();
}

void StageSelectLayer::checkDisplaySalePromo() {
    if (dueSalePicture().empty()) return;
    onSalePromo(String::create(DailySale::getInstance()->getIsSalePromoOpensGemStore() ? "gems" : "coins"));
}

void StageSelectLayer::onSalePromo(Ref* object) {
    if (saleDisplayed || storeOpen || blackDiamondStoreOpen || settingsOpen || g_fSuperSpinDisp || g_fSpecialGiftDisp) {
        return;
    }
    auto* currency = dynamic_cast<String*>(object);
    const bool opensGemStore = currency && currency->getString() == "gems";
    DailySale* sale = DailySale::getInstance();
    if (AppSettings::getIsVIPUnlocked()) {
        g_sLastPromoImage = sale->getVipSalePromoImageName();
        dispSalePromoLayer(sale->getVipSaleImagePath(), opensGemStore);
    } else {
        g_sLastPromoImage = sale->getSalePromoImageName();
        dispSalePromoLayer(sale->getSaleImagePath(), opensGemStore);
    }
}

void StageSelectLayer::dispSalePromoLayer(const std::string& imagePath, bool opensGemStore) {
    DailySale* sale = DailySale::getInstance();
    if (saleDisplayed || saleShownThisSession) return;
    SalePromoLayer* popup = SalePromoLayer::create();
    if (!popup) return;
    setBtnEnable(false);
    setTouchEnabled(false);
    popup->setIsSalePromoOpensGemStore(opensGemStore);
    popup->setPosition(Vec2(-Tools::getLeftMargin(), 0.f));
    addChild(popup, kSalePromoZOrder);
    salePromoLayer = popup;
    saleDisplayed = true;
    sale->setIsSaleDisplayed(true);
    saleShownThisSession = true;
    sale->setLastSaleShownDay(DailySale::getCurrentDayInMonth());
    SmartLogger::log("StageSelectLayer::dispSalePromoLayer - %s store", opensGemStore ? "gem" : "coin");
    popup->loadPromoImage(imagePath);
}

void StageSelectLayer::removeSalePromoLayer() {
    if (!saleDisplayed) return;
    saleDisplayed = false;
    salePromoLayer = nullptr;
    salePicturesAhead.letGo();
    DailySale::getInstance()->setIsSaleDisplayed(false);
    setBtnEnable(true);
    setTouchEnabled(true);
}

// ---- promotions and the rating prompt ---------------------------------------------------------------

void StageSelectLayer::displayPromoOrRateUs() {
    if (!AppSettings::getSeenFirstExperienceOnStageSelectLobby()) return;
    if (!Tools::isRateUsPromptRequested()) {
        PromotionsManager::getPromotionsManager()->getPromoByPlacement(kLobbyEntryPlacement);
    } else if (!saleDisplayed) {
        Tools::promptRateUs(this);
    }
}

void StageSelectLayer::checkPromos() {
    PromotionsManager* promotions = PromotionsManager::getPromotionsManager();
    if (promotions->isAnyPromoReady() && promotions->isDisplayEnabled()) {
        promotions->dequeuePromotionsUnder(this, kPromotionZOrder);
    }
}

// ---- the special gift -------------------------------------------------------------------------------

void StageSelectLayer::checkSpecialGift() {
    SmartLogger::log("StageSelectLayer::checkSpecialGift - waiting %d, shown %d", g_fSpecialGift ? 1 : 0,
                     g_fSpecialGiftDisp ? 1 : 0);
    if (g_fSpecialGift && !g_fSpecialGiftDisp) dispSpecialGiftLayer();
}

void StageSelectLayer::onSpecialGift(Ref* object) {
    (void)object;
    if (!g_fSpecialGiftDisp) dispSpecialGiftLayer();
}

void StageSelectLayer::dispSpecialGiftLayer() {
    // Built the frame after its pictures are decoded. One popup at a time: a second would copy the amounts the
    // first is about to credit (a second call before the first is built finds it up by then).
    openScreenWhenDecoded(this, SpecialGiftLayer::pictures(), [this] {
        if (specialGiftLayer) {
            SmartLogger::log("StageSelectLayer::dispSpecialGiftLayer - a gift popup is already up");
            return;
        }
        SpecialGiftLayer* popup = SpecialGiftLayer::create();
        if (!popup) return;
        setBtnEnable(false);
        setTouchEnabled(false);
        popup->setPosition(Vec2(-Tools::getLeftMargin(), 0.f));
        addChild(popup, kSpecialGiftZOrder);
        PopupEntrance::run(popup);
        specialGiftLayer = popup;
        g_fSpecialGiftDisp = true;
    });
}

void StageSelectLayer::removeSpecialGiftLayer() {
    if (!specialGiftLayer) return;
    Node* popup = specialGiftLayer;
    specialGiftLayer = nullptr;
    popup->removeFromParentAndCleanup(true);
    g_fSpecialGift = false;
    g_fSpecialGiftDisp = false;
    // A lobby that is being left (a screen transition, or the next page already up) keeps its controls off:
    // switched on, they would let the player open a second screen while the first one comes in.
    if (g_nPageState != kLobbyPageState) {
        SmartLogger::log("StageSelectLayer::removeSpecialGiftLayer - page %d up: the lobby's controls stay off",
                         g_nPageState);
        return;
    }
    setBtnEnable(true);
    setTouchEnabled(true);
    // The gift may have raised the level.
    updateLevelLabel();
    if (LabelBMFont* level = getLevelLabel()) {
        if (Texture2D* texture = level->getTexture()) texture->setAntiAliasTexParameters();
    }
    for (int slot = 0; slot < kBannerPassSlots; ++slot) loadStageStateForStageIndex(slot);
    // An event's prompt that came while the gift was up waited for it.
    promptNextSpecialEventInfo();
}

// ---- the Christmas morning and the social-login gift ---------------------------------------------------

void StageSelectLayer::displayChristmasMorningLayer() {
    if (!ChristmasTools::isNowChristmas2014Period() || !ChristmasTools::getDidEnterChristmas2014Home() ||
        ChristmasTools::getHasExperiencedChristmas2014Morning()) {
        return;
    }
    ChristmasTools::setHasExperiencedChristmas2014Morning(true);
    ChristmasMorningLayer* greeting = ChristmasMorningLayer::create();
    if (!greeting) return;
    greeting->setPosition(Vec2(-Tools::getLeftMargin(), 0.f));
    addChild(greeting, kChristmasMorningZOrder);
    PopupEntrance::run(greeting);
}

void StageSelectLayer::manageFacebookLoginGift(float dt) {
    (void)dt;
    SmartLogger::log("StageSelectLayer::manageFacebookLoginGift - prize %lld",
                     static_cast<long long>(_facebookLoginPrize));
    FacebookLoginGift* gift = FacebookLoginGift::createWithGift(_facebookLoginPrize);
    if (!gift) return;
    const Size size = _background ? _background->getContentSize() : _winSize;
    gift->setPosition(Vec2(0.12f * size.width, 0.62f * size.height));
    addChild(gift, kFacebookLoginGiftZOrder);
    gift->fireFacebookLoginGift();
}

// ---- featured promotions -----------------------------------------------------------------------------

void StageSelectLayer::shootCoinsFromLobbyFeaturePromo(Ref* result) {
    auto* dictionary = dynamic_cast<Dictionary*>(result);
    if (!resultFlag(dictionary, "success")) {
        unlockFeaturedLobbyMovement();
        return;
    }
    if (!promoCarousel) return;
    const bool gems = resultFlag(dictionary, "shootGems");
    const Vec2 target = convertToNodeSpace(gems ? getGlobalGemBalancePosition() : getGlobalBalancePosition());
    const std::string picture =
        Tools::imageNameForName(gems ? "Others/CurrencySymbols/gem" : "Others/SelectThemeScreen/collectCoin");
    Tools::shootCoins(promoCarousel->getPosition(), target, kFeaturedCoinFlights, this, kFeaturedCoinZOrder, picture,
                      callfunc_selector(StageSelectLayer::unlockFeaturedLobbyMovement));
}

void StageSelectLayer::loadFeaturedPromo(LobbyFeaturedPromoData* record) {
    if (!record) return;
    if (!promoCarousel) {
        SmartLogger::log("StageSelectLayer::loadFeaturedPromo - no carousel for %s", record->getPromoId().c_str());
        return;
    }
    promoCarousel->addThemePromo(record);
    featuredPromos.emplace_back(record);
    // A lone page stays still and unmarked, as the carousel keeps it; a second page starts both.
    if (promoCarousel->getPromoCount() >= 2) {
        promoCarousel->setScrollIndicatorsVisible(true);
        promoCarousel->unlockMovement();
    }
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(record->getPromoId()), "promo_id");
    AnalyticX::reportQXEvent("PROMOTION_DISPLAYED", "parameters", parameters);
}

void StageSelectLayer::onPromoItemPress(Ref* item) {
    auto* carousel = dynamic_cast<MainLobbyPromoSelectionItem*>(item);
    LobbyFeaturedPromoData* record = carousel ? carousel->getCurrentPromoItem() : nullptr;
    if (!record || record->getIsDefault()) return;
    switch (static_cast<int>(record->getPromoType())) {
        case LOBBY_FEATURED_PROMO_COIN_PACK:
            // The pack is granted once; pressing it again would lock the carousel with no coins to free it.
            if (record->isPackGranted()) {
                SmartLogger::log("StageSelectLayer::onPromoItemPress - %s already granted",
                                 record->getPromoId().c_str());
                return;
            }
            carousel->lockMovement();
            record->registerOnBuyCallback(this, callfuncO_selector(StageSelectLayer::shootCoinsFromLobbyFeaturePromo));
            record->onBuy();
            // The result came during the buy; holding the lobby longer would tie it to its own list.
            record->registerOnBuyCallback(nullptr, nullptr);
            break;
        case LOBBY_FEATURED_PROMO_OPEN_MACHINE:
            if (openingStage) return;
            carousel->lockMovement();
            carousel->onOpenMachine();
            break;
        case LOBBY_FEATURED_PROMO_COIN_STORE:
        case LOBBY_FEATURED_PROMO_GEM_STORE:
            // A second press would take down the store the first opened and open it again.
            if (storeOpen || blackDiamondStoreOpen) return;
            gemStoreChosen = record->getPromoType() == LOBBY_FEATURED_PROMO_GEM_STORE;
            dispCoinStoreLayer();
            break;
        case LOBBY_FEATURED_PROMO_OPEN_LINK:
            record->OpenUrlFromPromo();
            break;
        default:
            SmartLogger::log("StageSelectLayer::onPromoItemPress - %s: unknown kind %d", record->getPromoId().c_str(),
                             static_cast<int>(record->getPromoType()));
            break;
    }
}

void StageSelectLayer::unlockFeaturedLobbyMovement() {
    if (promoCarousel) promoCarousel->unlockMovement();
}

void StageSelectLayer::setPromoCarousel(MainLobbyPromoSelectionItem* carousel) {
    promoCarousel = carousel;
}
