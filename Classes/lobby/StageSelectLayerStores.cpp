// The lobby's stores: the coin and gem store through the store opener, the black-diamond store, the "+"
// buttons' highlight and the currency flights into the balances.

#include "actions/Actions.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "lobby/StageSelectLayer.h"
#include "menus/MenuItemSprite.h"
#include "sprites/Animate.h"
#include "sprites/Sprite.h"
#include "store/BlackDiamondStoreLayer.h"
#include "store/CoinStoreLayer.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kLobbyPageState = 1;
constexpr int kCurrencyFlightZOrder = 12;
constexpr int kCurrencyFlightCount = 20;
// The "+" buttons' shine: a flip-book of frames numbered from 0.
constexpr const char* kBuyButtonShine = "Others/buyBtnAnimation/generic_ui_btn_more_01";
// Frames run from _0 to _33. buyButtonShinePictures and highlightBuyButtons both take their count
// from here, so the number has to follow the length of the flip-book.
constexpr int kBuyButtonShineFrames = 34;

// Offline, or without a sound helper, nothing is played; the callers go on to open their store
// either way.
void playStoreSound(const char* name) {
    if (!Tools::isConnectedToInternet()) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(name);
}

// A node's position is given in its parent's space, so the parent does the conversion. A label
// that is null or detached yields ZERO, which callers cannot tell from a real position.
Vec2 worldPositionOf(Node* label) {
    if (!label || !label->getParent()) return Vec2::ZERO;
    return label->getParent()->convertToWorldSpace(label->getPosition());
}

// Null for a missing button, for an item that is not a MenuItemSprite and for a normal image that
// is not a Sprite, so callers have to test the result.
Sprite* normalImageOf(MenuItem* button) {
    auto* item = dynamic_cast<MenuItemSprite*>(button);
    return item ? dynamic_cast<Sprite*>(item->getNormalImage()) : nullptr;
}

}  // namespace

void StageSelectLayer::onCoinsBalanceButtonClicked(Ref*) {
    // The source text and the currency flag are set before dispCoinStoreLayer because it reads
    // both while opening.
    playStoreSound("Sound/AllSound/store_open_popup.mp3");
    openedFromText = "stage_select_coins_balance_button";
    gemStoreChosen = false;
    dispCoinStoreLayer();
}

void StageSelectLayer::onGemsBalanceButtonClicked(Ref*) {
    playStoreSound("Sound/AllSound/store_open_popup_gems.mp3");
    openedFromText = "stage_select_gems_balance_button";
    gemStoreChosen = true;
    dispCoinStoreLayer();
}

void StageSelectLayer::onBuyBlackDiamonds(Ref*) {
    playStoreSound("Sound/AllSound/store_open_popup_bd.mp3");
    dispBlackDiamondStore();
}

void StageSelectLayer::onBottomStoreButtonClicked(Ref*) {
    playStoreSound("Sound/AllSound/store_open_popup.mp3");
    openedFromText = "stage_select_bottom_store_button";
    gemStoreChosen = false;
    dispCoinStoreLayer();
}

// Handed to the gem store as its way over to the coin store. openedFromText is left alone, so the
// source recorded by the button that began the visit is kept across the switch.
void StageSelectLayer::onBuy(Ref*) {
    gemStoreChosen = false;
    dispCoinStoreLayer();
}

// The counterpart of onBuy: the coin store gets it as its way over to the gem store.
void StageSelectLayer::onBuyGems(Ref*) {
    gemStoreChosen = true;
    dispCoinStoreLayer();
}

void StageSelectLayer::openGemStore() {
    gemStoreChosen = true;
    dispCoinStoreLayer();
}

void StageSelectLayer::dispCoinStoreLayer() {
    // Clears away a store that is still up, which happens when one store leads to the other. It
    // has to come before the locking below, because removeStore turns the buttons and touches back
    // on.
    removeStore();
    storeOpen = true;
    setBtnEnable(false);
    g_nPageState = kLobbyPageState;
    SmartLogger::log("setTouchEnabled(false)");
    setTouchEnabled(false);
    // The default fills in only an empty text; a source set by one of the buttons is kept.
    if (openedFromText.empty()) openedFromText = "stage_select";

    storeShade = Tools::initOpaqueBGEffect(this, 0.6f, 180.f, true);
    // reorderChild is meant for children of this layer, so the shade's parent is checked first.
    if (storeShade && storeShade->getParent() == this) reorderChild(storeShade, kStoreShadeZOrder);

    const bool vip = AppSettings::getIsVIPUnlocked();
    AnalyticX::reportQXEvent(gemStoreChosen ? "GEM_STORE_OPEN" : "COIN_STORE_OPEN", "parameters",
                             AnalyticX::locationParameters(vip ? "vip_stage_select" : "stage_select"));

    storeOpener = CoinStoreLayer::create();
    if (!storeOpener) {
        SmartLogger::log("StageSelectLayer::dispCoinStoreLayer - no store opener");
        // The shade is up and the input locked by now; removeStore undoes both, so a failed
        // creation does not leave the lobby dead to touches.
        removeStore();
        return;
    }
    storeOpener->setOpenedFromSource(openedFromText);
    addChild(storeOpener, kStoreZOrder);
    storeOpener->setPositionX(-Tools::getLeftMargin());
    // Both calls pass a close, a switch and a failure callback. Only the switch differs: the gem
    // store gets onBuy and the coin store onBuyGems, so each leads to the other.
    if (gemStoreChosen) {
        storeOpener->openGemsStore(this, callfuncO_selector(StageSelectLayer::onStoreClosed),
                                   callfuncO_selector(StageSelectLayer::onBuy),
                                   callfuncO_selector(StageSelectLayer::onFailedToOpenStore));
    } else {
        storeOpener->openCoinsStore(this, callfuncO_selector(StageSelectLayer::onStoreClosed),
                                    callfuncO_selector(StageSelectLayer::onBuyGems),
                                    callfuncO_selector(StageSelectLayer::onFailedToOpenStore));
    }
}

void StageSelectLayer::onStoreClosed(Ref* switching) {
    removeStore(CoinStoreLayer::isSwitching(switching));
}

// Runs on closing, on failure and at the start of each opening, so either pointer may be null.
// Both are reset after removal, and a second call then finds nothing to remove. It ends with
// buttons and touches enabled; a caller that wants them locked must lock them afterwards.
void StageSelectLayer::removeStore(bool) {
    if (storeShade) {
        storeShade->removeFromParentAndCleanup(true);
        storeShade = nullptr;
    }
    storeOpen = false;
    setBtnEnable(true);
    if (storeOpener) {
        storeOpener->removeFromParentAndCleanup(true);
        storeOpener = nullptr;
    }
    SmartLogger::log("StageSelectLayer removed coin store");
    // A purchase may have unlocked machines.
    for (int slot = 0; slot < kBannerPassSlots; ++slot) loadStageStateForStageIndex(slot);
    setTouchEnabled(true);
}

void StageSelectLayer::onFailedToOpenStore(Ref*) {
    // The report is built before removeStore, which drops the opener that holds the source.
    // Without an opener the text kept in the lobby is used.
    Dictionary* parameters =
        AnalyticX::locationParameters(storeOpener ? storeOpener->getOpenedFromSource() : openedFromText);
    parameters->setObject(String::create(gemStoreChosen ? "gems" : "coins"), "currency");
    AnalyticX::reportQXEvent("COIN_STORE_FAILED_TO_OPEN", "parameters", parameters);
    removeStore();
}

void StageSelectLayer::dispBlackDiamondStore() {
    // Unlike the coin store, which is torn down and rebuilt, a second request while this one is
    // open does nothing. The flag is raised only at the end, once the store is in the lobby.
    if (blackDiamondStoreOpen) return;
    g_nPageState = kLobbyPageState;
    setTouchEnabled(false);
    setBtnEnable(false);
    // A shade that still has a parent is used again, so two of them are not stacked and the lobby
    // is not darkened twice.
    if (!blackDiamondShade || !blackDiamondShade->getParent()) {
        blackDiamondShade = Tools::initOpaqueBGEffect(this, 0.6f, 180.f, true);
        if (blackDiamondShade && blackDiamondShade->getParent() == this) {
            reorderChild(blackDiamondShade, kStoreShadeZOrder);
        }
    }
    AnalyticX::reportQXEvent("BLACK_DIAMOND_STORE_OPEN", "parameters", AnalyticX::locationParameters("stage_select"));
    blackDiamondStore = BlackDiamondStoreLayer::createWithResponder(
        this, callfunc_selector(StageSelectLayer::removeBlackDiamondStore),
        callfunc_selector(StageSelectLayer::onFailedToOpenBlackDiamondStore));
    if (!blackDiamondStore) {
        SmartLogger::log("StageSelectLayer::dispBlackDiamondStore - no black diamond store");
        // Takes the shade away and gives back the input locked above. blackDiamondStoreOpen stays
        // false, so the next press can try again.
        removeBlackDiamondStore();
        return;
    }
    blackDiamondStore->setOpenedFromSource("stage_select");
    addChild(blackDiamondStore, kStoreZOrder);
    blackDiamondStoreOpen = true;
}

// Serves as the store's close callback and as the cleanup after a failure, hence the null checks.
// It does not reload the banner slots as removeStore does; onFailedToOpenBlackDiamondStore does
// that itself.
void StageSelectLayer::removeBlackDiamondStore() {
    if (blackDiamondShade) {
        blackDiamondShade->removeFromParentAndCleanup(true);
        blackDiamondShade = nullptr;
    }
    if (blackDiamondStore) {
        blackDiamondStore->removeFromParentAndCleanup(true);
        blackDiamondStore = nullptr;
    }
    setBtnEnable(true);
    SmartLogger::log("StageSelectLayer removed black diamond store");
    blackDiamondStoreOpen = false;
    setTouchEnabled(true);
}

void StageSelectLayer::onFailedToOpenBlackDiamondStore() {
    // The source is read while the store still exists, since the removal below clears the pointer.
    // The event name is the one the coin and gem stores use; the currency "black_diamond" tells
    // them apart.
    Dictionary* parameters =
        AnalyticX::locationParameters(blackDiamondStore ? blackDiamondStore->getOpenedFromSource() : "");
    parameters->setObject(String::create("black_diamond"), "currency");
    AnalyticX::reportQXEvent("COIN_STORE_FAILED_TO_OPEN", "parameters", parameters);
    removeBlackDiamondStore();
    for (int slot = 0; slot < kBannerPassSlots; ++slot) loadStageStateForStageIndex(slot);
}

// The daily sale popup (lobby child kDailySaleTag) hands its buy and close buttons here.
void StageSelectLayer::onDailyBuy(Ref*) {
    SmartLogger::log("onDailyBuy");
    removeChildByTag(kDailySaleTag, true);
    SmartLogger::log("onDailyBuy2");
    dispCoinStoreLayer();
}

// No store follows here, so the input is handed back at once. After onDailyBuy that is left to
// removeStore, when the store goes.
void StageSelectLayer::onDailyClose(Ref*) {
    SmartLogger::log("onDailyClose 1");
    removeChildByTag(kDailySaleTag, true);
    setBtnEnable(true);
    setTouchEnabled(true);
    SmartLogger::log("onDailyClose 3");
}

// Lists the shine's pictures in frame order, 34 names: the first is built from kBuyButtonShine
// plus "_0", the last from it plus "_33".
std::vector<std::string> StageSelectLayer::buyButtonShinePictures() {
    std::vector<std::string> pictures;
    for (int frame = 0; frame < kBuyButtonShineFrames; ++frame)
        pictures.push_back(Tools::imageNameForName(kBuyButtonShine + std::string("_") + std::to_string(frame)));
    return pictures;
}

void StageSelectLayer::highlightBuyButtons() {
    Sprite* images[3] = {normalImageOf(coinPlusButton), normalImageOf(gemPlusButton),
                         normalImageOf(blackDiamondPlusButton)};
    // One highlighted button is enough to leave all three alone, so repeated calls do not stack
    // highlights or restart the shine.
    for (Sprite* image : images) {
        if (image && image->getChildByTag(kBuyButtonHighlightTag)) return;
    }
    for (Sprite* image : images) {
        if (!image) continue;
        Sprite* highlight = Sprite::createWithTexture(image->getTexture());
        // The empty sprite stands in when none can be made from the texture, so that the animation
        // still has a node to run on.
        if (!highlight) highlight = Sprite::create();
        if (!highlight) continue;
        const Size size = image->getContentSize();
        highlight->setAnchorPoint(Vec2(0.5f, 0.5f));
        // A child's position counts from its parent's lower left corner, so half the size is the
        // middle: an 80 by 60 image puts the highlight at (40, 30).
        highlight->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
        highlight->setTag(kBuyButtonHighlightTag);
        Animate* shine = Tools::getAnimationForImage(kBuyButtonShine, "", kBuyButtonShineFrames, 1.f, true);
        // The shine plays through, rests five seconds and starts over. If the frames give no
        // animation, only the wait repeats and the highlight stays still.
        highlight->runAction(shine ? RepeatForever::create(Sequence::create(shine, DelayTime::create(5.f), nullptr))
                                   : RepeatForever::create(DelayTime::create(5.f)));
        image->addChild(highlight, 1);
    }
}

// Removing with cleanup also ends the endless action. Each button is checked by itself, so a
// missing one does not keep the others lit.
void StageSelectLayer::stopHighlightingBuyButtons() {
    for (MenuItem* button : {coinPlusButton, gemPlusButton, blackDiamondPlusButton}) {
        Sprite* image = normalImageOf(button);
        if (image && image->getChildByTag(kBuyButtonHighlightTag))
            image->removeChildByTag(kBuyButtonHighlightTag, true);
    }
}

void StageSelectLayer::toggleBuyBtnAnimation(bool on) {
    if (on) {
        highlightBuyButtons();
    } else {
        stopHighlightingBuyButtons();
    }
}

// Any currency other than gems and black diamonds gets the coin button. The position is in the
// space of the button's parent, unlike the world positions of the getGlobal methods below.
Vec2 StageSelectLayer::getBuyBtnPositionForCurrency(int currency) {
    MenuItem* button = currency == CURRENCY_GEMS
                           ? gemPlusButton
                           : (currency == CURRENCY_BLACK_DIAMONDS ? blackDiamondPlusButton : coinPlusButton);
    return button ? button->getPosition() : Vec2::ZERO;
}

Vec2 StageSelectLayer::getGlobalBalancePosition() {
    return worldPositionOf(coinBalanceLabel);
}

Vec2 StageSelectLayer::getGlobalGemBalancePosition() {
    return worldPositionOf(gemBalanceLabel);
}

Vec2 StageSelectLayer::getGlobalBlackDiamondBalancePosition() {
    return worldPositionOf(blackDiamondBalanceLabel);
}

// The three flags are independent. With coins and gems both set, two flights of 20 start from the
// same point, each to its own balance, and the selector is handed to both; a caller that wants it
// passed once sets a single flag.
void StageSelectLayer::shootCurrencyToBalanceFromPosition(const Vec2& point, SEL_CallFunc selector, bool coins,
                                                          bool gems, bool blackDiamonds) {
    if (coins) {
        Tools::shootCoins(point, getGlobalBalancePosition(), kCurrencyFlightCount, this, kCurrencyFlightZOrder,
                          Tools::imageNameForUniAssetSizeName("Coin"), selector);
    }
    if (gems) {
        Tools::shootCoins(point, getGlobalGemBalancePosition(), kCurrencyFlightCount, this, kCurrencyFlightZOrder,
                          Tools::imageNameForName("Others/CurrencySymbols/gem"), selector);
    }
    if (blackDiamonds) {
        Tools::shootCoins(point, getGlobalBlackDiamondBalancePosition(), kCurrencyFlightCount, this,
                          kCurrencyFlightZOrder, Tools::imageNameForName("Others/CurrencySymbols/black_diamonds"),
                          selector);
    }
}

// Gives back buttons and touches along with removing the message, so it should not be called while
// a store is meant to keep them locked.
void StageSelectLayer::removeVIPLockedLayer() {
    removeChildByTag(kVIPLockedMessageTag, true);
    setBtnEnable(true);
    setTouchEnabled(true);
}

void StageSelectLayer::openVIPLounge(Ref*) {
    // The setting is stored first so that the slot's update below can already find the lounge
    // unlocked. A vipLoungeSlot of -1 means there is no slot to update.
    AppSettings::setIsVIPUnlocked(true);
    SmartLogger::log("StageSelectLayer::openVIPLounge - the VIP lounge is unlocked");
    if (vipLoungeSlot != -1) updateVIPLoungeThemeState(vipLoungeSlot);
}
