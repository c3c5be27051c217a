// The controls of the machine screen: the idle and busy states of its buttons, whether they react, the
// three store buttons with their highlight, the stores opened from the machine, the prompts of machines
// that bet gems or black diamonds, the info and menu buttons and the back key.
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/StoreHooks.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "menus/MenuItemSprite.h"
#include "renderer/TextureCache.h"
#include "sprites/Animate.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/SymbolSprite.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/ModalLayer.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Moves the machine screen between a state in which the player may act and one in which he may
// not, and carries out what its buttons lead to. setBtnStates swaps buttons for their inactive
// twins, while setBtnEnabled only decides whether they react, and each keeps its own flag. A store
// press is first checked against areStoresHeld, then stops auto spins and posts a notification,
// and opens the store only if isContinueProcess agrees. Opening a store turns touch and buttons
// off; closing it or failing to open it turns them on again. The bet prompts are tagged children
// of the stage, and their close handlers find them by that tag.
constexpr int kCoinHighlightTag = 81239172;
constexpr int kGemHighlightTag = 81239173;
constexpr int kBlackDiamondHighlightTag = 81239174;
// The four prompt tags share the stage as parent. They must differ from each other and from the
// tags of its other children, because removeChildByTag has nothing else to go by.
constexpr int kGemExplanationTag = 89629457;
constexpr int kBlackDiamondExplanationTag = 89629458;
constexpr int kGemConfirmationTag = 89629459;
constexpr int kBlackDiamondConfirmationTag = 89629460;
// The order matters: a store at 23 lies above its dimming overlay at 22, and both cover a prompt
// at 21.
constexpr int kPromptZOrder = 21;
constexpr int kStoreOverlayZOrder = 22;
constexpr int kStoreZOrder = 23;
// The explanations of a machine's bet, shown on its first visit, and their button.
constexpr const char* kGemExplanation = "bet_with_gems_get_coins_pop_up";
constexpr const char* kBlackDiamondExplanation = "bet_with_black_diamonds_get_coins_pop_up";
constexpr const char* kExplanationPlay = "btn_play_static";
constexpr const char* kExplanationPlayPressed = "btn_play_pressed";
// The confirmations of the first paid spin in gems or black diamonds: the alert, "spin it" and "cancel".
constexpr const char* kGemAlert = "about_to_bet_with_gems_alert";
constexpr const char* kGemSpinIt = "bt_spin-it_gems_static";
constexpr const char* kGemSpinItPressed = "bt_spin-it_gems_pressed";
constexpr const char* kGemCancel = "bt_cancel_gems_static";
constexpr const char* kGemCancelPressed = "bt_cancel_gems_pressed";
constexpr const char* kBlackDiamondAlert = "about_to_bet_with_black_diamonds_alert";
constexpr const char* kBlackDiamondSpinIt = "bt_spin-it_black_diamonds_static";
constexpr const char* kBlackDiamondSpinItPressed = "bt_spin-it_black_diamonds_pressed";
constexpr const char* kBlackDiamondCancel = "bt_cancel_black_diamonds_static";
constexpr const char* kBlackDiamondCancelPressed = "bt_cancel_black_diamonds_pressed";

std::string uniPicture(const char* name) {
    return Tools::imageNameForUniAssetSizeName(name);
}

// The prompts are plain counted popups.
class StagePromptLayer : public ModalLayer {
public:
    // A failed allocation reaches createWith as null instead of throwing, and those who call
    // create test its result.
    static StagePromptLayer* create() { return createWith(new (std::nothrow) StagePromptLayer()); }
};

// A null node is accepted, so a machine that lacks one of the buttons needs no test of its own in
// the long lists below; enable does the same.
void show(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

void enable(MenuItem* item, bool enabled) {
    if (item) item->setEnabled(enabled);
}

// Gives null for a missing button as well as for an item that is not a MenuItemSprite, since
// dynamic_cast passes null through.
Node* normalImageOf(MenuItem* button) {
    auto* item = dynamic_cast<MenuItemSprite*>(button);
    return item ? item->getNormalImage() : nullptr;
}

Dictionary* currencyInfo(const char* currency) {
    Dictionary* info = Dictionary::create();
    info->setObject(String::create(currency), "currency");
    return info;
}

std::string machineSource(const std::string& theme) {
    return "machine-" + theme;
}

void playIfOnline(const char* sound) {
    if (!Tools::isConnectedToInternet()) return;
    if (SoundHelper* helper = getSharedSoundHelper()) helper->playEffect(sound);
}

Size windowSize() {
    return Director::getInstance()->getWinSize();
}

}  // namespace

// ---- idle and busy -----------------------------------------------------------------------------------------

void BaseStage::setBtnStates(bool idle) {
    // This is the state that areButtonsEnabled reports and onMenu checks; setBtnEnabled does not
    // touch it.
    m_bBtnState = idle;

    show(m_pBuyCoinsButton, idle);
    show(m_pBuyGemsButton, idle);
    show(m_pBuyBlackDiamondsButton, idle);
    show(m_pBalanceTouchArea, idle);
    show(m_pGemsTouchArea, idle);
    show(m_pBlackDiamondsTouchArea, idle);
    show(m_pInfoButton, idle);
    show(m_pSpinButton, idle);
    show(m_pMenuButton, idle);
    show(m_pMaxBetButton, idle);
    // The jackpot header has no inactive twin here, so it stays visible and only stops reacting.
    enable(m_pJackpotHeaderButton, idle);

    toggleBuyBtnAnimation(idle);

    // The gamble button needs an idle screen, a last win, no free spins left or due, and none of
    // the gamble, coin store or info screens open. A last win of 500 with no free spins brings it
    // in; the same win with one free spin left takes it out.
    const bool gambleOffered = idle && m_dLastWin > 0.0 && !m_bWillDispFreeSpinsWon && m_nFreeSpinsLeft == 0 &&
                               !m_bDoubleOrNothingDisplayed && !m_bCoinStoreOpen && !m_bIsInfoScreenDisp;
    if (gambleOffered) {
        scaleInDoubleOrNothingBtn();
    } else {
        scaleOutDoubleOrNothingBtn();
    }

    // The twins get the opposite value, so of each pair one is shown and the other hidden.
    show(m_pBuyCoinsButtonInactive, !idle);
    show(m_pBuyGemsButtonInactive, !idle);
    show(m_pBuyBlackDiamondsButtonInactive, !idle);
    show(m_pInfoButtonInactive, !idle);
    show(m_pMaxBetButtonInactive, !idle);

    // While auto spins run, the busy spin area is the stop button instead of the inactive spin button.
    if (isDuringAutoSpin()) {
        // Both branches write both buttons, so a change between auto spins and single spins leaves
        // neither of them over from the other mode.
        show(m_pSpinButtonInactive, false);
        show(m_pStopAutoSpinButton, !idle);
    } else {
        show(m_pStopAutoSpinButton, false);
        show(m_pSpinButtonInactive, !idle);
    }
    show(m_pMenuButtonInactive, !idle);

    show(m_pBetMinusButton, idle);
    show(m_pBetPlusButton, idle);
    show(m_pBetMinusButtonInactive, !idle);
    show(m_pBetPlusButtonLocked, !idle);
    // Runs after both bet buttons have been shown, so what it decides for them is not overwritten
    // here.
    if (idle) updateButtonsBetState();

    // Applied again after each change of state, idle or busy, because the lines above know nothing
    // of the lock.
    if (m_bLinesLocked) lockLines();

    // Sent last, so observers see the buttons as they will stay. Besides the new state it carries
    // what isContinueProcess answers at this moment.
    Dictionary* info = Dictionary::create();
    info->setObject(Bool::create(idle), "state");
    info->setObject(Bool::create(isContinueProcess()), "canContinueToEndOfSpin");
    info->setObject(Bool::create(m_bDoubleOrNothingDisplayed), "isDisplayingDoubleOrNothing");
    NotificationCenter::getInstance()->postNotification("BASESTAGE_SET_BTN_STATES", info);
}

// Despite its name this returns the idle flag of setBtnStates, not m_bButtonsEnabled. Under an
// open store the buttons may be disabled while this is still true.
bool BaseStage::areButtonsEnabled() const {
    return m_bBtnState;
}

// Visibility is left alone: a button can be in its idle look and still not react, as while a win
// layer or a store is open. Calls do not count up, so a single true undoes any number of false.
void BaseStage::setBtnEnabled(bool on) {
    m_bButtonsEnabled = on;
    enable(m_pBuyCoinsButton, on);
    enable(m_pBuyGemsButton, on);
    enable(m_pBuyBlackDiamondsButton, on);
    enable(m_pBalanceTouchArea, on);
    enable(m_pGemsTouchArea, on);
    enable(m_pBlackDiamondsTouchArea, on);
    enable(m_pInfoButton, on);
    enable(m_pSpinButton, on);
    enable(m_pStopAutoSpinButton, on);
    enable(m_pMenuButton, on);
    // A hidden gamble button keeps whatever state it has; only a visible one follows the switch.
    if (m_pGambleButton && m_pGambleButton->isVisible()) m_pGambleButton->setEnabled(on);
    // The bet buttons are not held as MenuItem, hence the cast; one of another kind gives null,
    // which enable skips.
    enable(dynamic_cast<MenuItem*>(m_pBetPlusButton), on);
    enable(dynamic_cast<MenuItem*>(m_pBetMinusButton), on);
    enable(m_pMaxBetButton, on);
    enable(m_pJackpotHeaderButton, on);
    if (m_pSpinOptionsLayer) m_pSpinOptionsLayer->setBtnEnabled(on);

    Dictionary* info = Dictionary::create();
    info->setObject(Bool::create(on), "state");
    info->setObject(Bool::create(isContinueProcess()), "canContinueToEndOfSpin");
    NotificationCenter::getInstance()->postNotification("BASESTAGE_SETBTNENABLED", info);
}

// setBtnEnabled does not reach these two buttons, so they have to be switched separately.
void BaseStage::setSpeedButtonState(bool on) {
    enable(m_pQuickSpinButton, on);
    enable(m_pTurboSpinButton, on);
}

bool BaseStage::isDuringAutoSpin() {
    return m_pSpinOptionsLayer && m_pSpinOptionsLayer->areAutoSpinsLeft();
}

void BaseStage::stopAutoSpinIfRunning() {
    // isDuringAutoSpin is true only when the options layer exists, so the pointer needs no second
    // test.
    if (isDuringAutoSpin()) m_pSpinOptionsLayer->stopAutoSpin();
}

// ---- the highlight of the store buttons ----------------------------------------------------------------------

void BaseStage::toggleBuyBtnAnimation(bool on) {
    if (on) {
        highlightBuyButtons();
    } else {
        stopButtonBuyhighlight();
    }
}

// Built once, on the first idle state, and kept: the end of every spin shows it again and restarts its
// flip-book instead of copying the button and looking up every frame of the animation anew. The
// animation stays with its sprite as the sprite's user object.
void BaseStage::highlightBuyButtons() {
    struct Highlight {
        MenuItem* button;
        int tag;
    };
    const Highlight highlights[] = {{m_pBuyCoinsButton, kCoinHighlightTag},
                                    {m_pBuyGemsButton, kGemHighlightTag},
                                    {m_pBuyBlackDiamondsButton, kBlackDiamondHighlightTag}};
    // The theme decides the picture set and its length together: 12 frames for a VIP theme, 34
    // otherwise. A changed set needs its count changed with it. Outside VIP themes coins and gems
    // use the same frames.
    const bool vip = AppSettings::isVipLoungeTheme(m_sThemeTag);
    const std::string coinFrames = vip ? "Others/buyBtnAnimation/vip/generic_ui_btn_more_currency_vip"
                                       : "Others/buyBtnAnimation/generic_ui_btn_more_currency_01";
    const std::string gemFrames = vip ? "Others/buyBtnAnimation/vip/generic_ui_btn_gems_vip"
                                      : "Others/buyBtnAnimation/generic_ui_btn_more_currency_01";
    const int frameCount = vip ? 12 : 34;

    for (const Highlight& h : highlights) {
        auto* image = dynamic_cast<Sprite*>(normalImageOf(h.button));
        // A button that is missing, or whose normal image is not a Sprite, is passed over and the
        // others still get their highlight.
        if (!image) continue;
        Node* highlight = image->getChildByTag(h.tag);
        if (!highlight) {
            // The highlight starts as a copy of the button's texture, centred on the button's
            // image as its child, so it moves and hides with the button.
            Sprite* sprite = Sprite::createWithTexture(image->getTexture());
            if (!sprite) continue;
            const Size size = image->getContentSize();
            sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
            sprite->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
            image->addChild(sprite, 1, h.tag);
            // Only the coin button uses coinFrames; gems and black diamonds share gemFrames.
            Animate* animation = Tools::getAnimationForImage(h.tag == kCoinHighlightTag ? coinFrames : gemFrames, "",
                                                             frameCount, 1.f, true);
            // One pass of the frames and a five-second pause repeat until stopped. Without an
            // animation the sprite stays as a still copy.
            if (animation) {
                sprite->setUserObject(
                    RepeatForever::create(Sequence::create(animation, DelayTime::create(5.f), nullptr)));
            }
            highlight = sprite;
        }
        highlight->setVisible(true);
        auto* animation = dynamic_cast<Action*>(highlight->getUserObject());
        // The idle state can be set twice with no busy state between. Without the count of running
        // actions the second call would start the same action on a sprite that already runs it.
        if (animation && highlight->getNumberOfRunningActions() == 0) highlight->runAction(animation);
    }
}

// The sprite is hidden, not removed: highlightBuyButtons finds it by its tag and restarts the
// animation kept in its user object.
void BaseStage::stopButtonBuyhighlight() {
    const std::pair<MenuItem*, int> highlights[] = {{m_pBuyCoinsButton, kCoinHighlightTag},
                                                    {m_pBuyGemsButton, kGemHighlightTag},
                                                    {m_pBuyBlackDiamondsButton, kBlackDiamondHighlightTag}};
    for (const auto& h : highlights) {
        Node* image = normalImageOf(h.first);
        Node* highlight = image ? image->getChildByTag(h.second) : nullptr;
        if (!highlight) continue;
        highlight->stopAllActions();
        highlight->setVisible(false);
    }
}

// ---- store buttons -----------------------------------------------------------------------------------------------

void BaseStage::onBuyPressed(Ref* sender) {
    // The sound belongs to the button press and not to onBuy, because the gem store also uses
    // onBuy as its way to the coin store, and that switch stays without it.
    playIfOnline("Sound/AllSound/store_open_popup.mp3");
    onBuy(sender);
}

void BaseStage::onBuy(Ref*) {
    if (areStoresHeld()) return;
    SmartLogger::log("user has clicked btnBuy");
    stopAutoSpinIfRunning();
    NotificationCenter::getInstance()->postNotification("BASESTAGE_ON_OPEN_STORE_PRESSED", currencyInfo("coins"));
    // Tested only after the auto spins are stopped and the notification is out, so a press in the
    // middle of a spin still ends the auto spins although no store opens.
    if (!isContinueProcess()) return;
    // dispCoinStoreLayer opens either store and reads this flag to choose, so it must be set
    // before that call.
    m_bGemStoreRequested = false;
    Tools::logEvent("opened coin store from machine");
    // Written by the JSON writer: {"location":"machine"}.
    AnalyticX::reportQXEvent("COIN_STORE_OPEN", AnalyticX::locationParameters("machine"));
    dispCoinStoreLayer();
}

void BaseStage::onBuyGemsPressed(Ref* sender) {
    playIfOnline("Sound/AllSound/store_open_popup_gems.mp3");
    onBuyGems(sender);
}

void BaseStage::onBuyGems(Ref*) {
    if (areStoresHeld()) return;
    SmartLogger::log("user has clicked btnBuyGems");
    stopAutoSpinIfRunning();
    NotificationCenter::getInstance()->postNotification("BASESTAGE_ON_OPEN_STORE_PRESSED", currencyInfo("gems"));
    // The gem request is not set here but in dispGemStoreLayer, which other paths use too.
    if (isContinueProcess()) dispGemStoreLayer();
}

// The gem store is the coin store's layer opened with the request flag on; there is no separate
// layer pointer or open flag for it.
void BaseStage::dispGemStoreLayer() {
    m_bGemStoreRequested = true;
    dispCoinStoreLayer();
}

void BaseStage::onBuyBlackDiamonds(Ref*) {
    if (areStoresHeld()) return;
    SmartLogger::log("user has clicked btnBuyBlackDiamonds");
    stopAutoSpinIfRunning();
    NotificationCenter::getInstance()->postNotification("BASESTAGE_ON_OPEN_STORE_PRESSED",
                                                        currencyInfo("black_diamonds"));
    if (!isContinueProcess()) return;
    // Here the sound follows the store and is heard only when the process may continue, unlike the
    // coin and gem presses, which sound first.
    dispBlackDiamondStore();
    playIfOnline("Sound/AllSound/store_open_popup_bd.mp3");
}

// Goes straight to the gem store, without the areStoresHeld and isContinueProcess tests of
// onBuyGems, and ends the waiting only afterwards.
void BaseStage::onSkipChallengeWithNoGemsAttempt() {
    dispGemStoreLayer();
    stopWaiting();
}

void BaseStage::onInfo(Ref*) {
    if (!isContinueProcess()) return;
    SmartLogger::log("user opened info page in machine");
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    dispSymbolLayer();
}

// ---- stores opened from the machine -------------------------------------------------------------------------------

void BaseStage::dispCoinStoreLayer() {
    // A switch between coins and gems passes here only once m_bCoinStoreOpen has been cleared, so
    // the store being left must be taken down before the other one is asked for.
    if (m_bCoinStoreOpen || m_bBlackDiamondStoreOpen) return;
    g_nPageState = 3;
    setTouchEnabled(false);
    setBtnEnabled(false);
    // A switch between the coin and the gem store keeps the overlay of the first one.
    if (!m_pCoinStoreOverlay || m_pCoinStoreOverlay->getParent() != this) {
        m_pCoinStoreOverlay = Tools::initOpaqueBGEffect(this, 0.6f, 180.f, true);
        if (m_pCoinStoreOverlay) {
            reorderChild(m_pCoinStoreOverlay.get(), kStoreOverlayZOrder);
        }
    }
    const char* event = m_bGemStoreRequested ? "GEM_STORE_OPEN" : "COIN_STORE_OPEN";
    AnalyticX::reportQXEvent(
        event, AnalyticX::locationParameters(AppSettings::getIsVIPUnlocked() ? "vip_machine" : "machine"));
    SmartLogger::log("opened coin store from machine");

    CoinStoreOpener* store = StoreHooks::get().createCoinStore(machineSource(m_sThemeTag));
    if (!store) {
        SmartLogger::log("BaseStage::dispCoinStoreLayer - the store cannot be built");
        // Controls and overlay have already been changed for a store that will not come, so the
        // failure handler is called by hand to take that back.
        onFailedToOpenStore();
        return;
    }
    // The layer pointer and the open flag are set before open is called. Should open answer at
    // once through a callback, the handler finds the layer to remove, and its clearing of the flag
    // is not overwritten afterwards.
    m_pCoinStoreLayer = store->openerNode();
    addChild(store->openerNode(), kStoreZOrder);
    m_bCoinStoreOpen = true;
    // The gem store's other store is the coin store, answered by onBuy; the coin store's is the gem store.
    store->open(m_bGemStoreRequested, this, callfuncO_selector(BaseStage::onStoreClosed),
                m_bGemStoreRequested ? callfuncO_selector(BaseStage::onBuy) : callfuncO_selector(BaseStage::onBuyGems),
                callfuncO_selector(BaseStage::onFailedToOpenStore));
}

void BaseStage::onStoreClosed(Ref* switching) {
    // When the player only changes to the other store, the overlay is kept, so the background does
    // not flash bright between the two.
    removeStore(StoreHooks::isSwitching(switching));
}

// A null overlay argument means that the overlay stays. The callers still have to clear their own
// open flag and turn touch on again, as only the buttons are handled here.
void BaseStage::closeStore(qx::RefPtr<qx::Node>& store, qx::RefPtr<qx::Node>* overlay) {
    if (overlay && *overlay) {
        (*overlay)->removeFromParentAndCleanup(true);
        overlay->reset();
    }
    setBtnEnabled(true);
    // The RefPtr keeps the layer alive while it is taken off the stage; that hold is given up
    // last.
    if (store) store->removeFromParentAndCleanup(true);
    store.reset();
}

void BaseStage::onFailedToOpenStore(Ref*) {
    closeStore(m_pCoinStoreLayer, &m_pCoinStoreOverlay);
    Dictionary* parameters = AnalyticX::locationParameters(machineSource(m_sThemeTag));
    // The currency is read from the request flag, so the report has to be built before the flag is
    // cleared below.
    parameters->setObject(String::create(m_bGemStoreRequested ? "gems" : "coins"), "currency");
    AnalyticX::reportQXEvent("COIN_STORE_FAILED_TO_OPEN", parameters);
    m_bCoinStoreOpen = false;
    m_bGemStoreRequested = false;
    setTouchEnabled(true);
}

void BaseStage::removeStore(bool keepOverlay) {
    closeStore(m_pCoinStoreLayer, keepOverlay ? nullptr : &m_pCoinStoreOverlay);
    SmartLogger::log("BaseStage removed coin store");
    // Clearing both flags prepares a switch: the next store is let in, and its own handler sets
    // the gem request anew.
    m_bCoinStoreOpen = false;
    m_bGemStoreRequested = false;
    setTouchEnabled(true);
}

void BaseStage::dispBlackDiamondStore() {
    if (m_bBlackDiamondStoreOpen) return;
    g_nPageState = 3;
    setTouchEnabled(false);
    setBtnEnabled(false);
    // This store has an overlay of its own, separate from the one that coins and gems share.
    if (!m_pStoreOverlay || m_pStoreOverlay->getParent() != this) {
        m_pStoreOverlay = Tools::initOpaqueBGEffect(this, 0.6f, 180.f, true);
        if (m_pStoreOverlay) {
            reorderChild(m_pStoreOverlay.get(), kStoreOverlayZOrder);
        }
    }
    Tools::logEvent("opened black diamond store from machine");
    AnalyticX::reportQXEvent("BLACK_DIAMOND_STORE_OPEN", "parameters", AnalyticX::locationParameters("machine"));

    // The flag rises before the store is created, because creation already hands over the
    // callbacks; if one of them clears it on the spot, that stays in force.
    m_bBlackDiamondStoreOpen = true;
    Node* store = StoreHooks::get().createBlackDiamondStore(
        this, callfunc_selector(BaseStage::removeBlackDiamondStore),
        callfunc_selector(BaseStage::onFailedToOpenBlackDiamondStore), machineSource(m_sThemeTag));
    if (!store) {
        SmartLogger::log("BaseStage::dispBlackDiamondStore - the store cannot be built");
        onFailedToOpenBlackDiamondStore();
        return;
    }
    m_pBlackDiamondStoreLayer = store;
    addChild(store, kStoreZOrder);
}

void BaseStage::onFailedToOpenBlackDiamondStore() {
    closeStore(m_pBlackDiamondStoreLayer, &m_pStoreOverlay);
    Dictionary* parameters = AnalyticX::locationParameters(machineSource(m_sThemeTag));
    // The event has the same name as for the coin store, and the currency tells them apart. It is
    // the singular "black_diamond" here, while the press notification sends "black_diamonds".
    parameters->setObject(String::create("black_diamond"), "currency");
    AnalyticX::reportQXEvent("COIN_STORE_FAILED_TO_OPEN", parameters);
    m_bBlackDiamondStoreOpen = false;
    setTouchEnabled(true);
}

void BaseStage::removeBlackDiamondStore() {
    // There is no switch from this store to another one, so its overlay always goes with it.
    closeStore(m_pBlackDiamondStoreLayer, &m_pStoreOverlay);
    SmartLogger::log("BaseStage removed black diamond store");
    m_bBlackDiamondStoreOpen = false;
    setTouchEnabled(true);
}

// ---- explanations of gem and black-diamond machines -------------------------------------------------------------

std::vector<std::string> BaseStage::betPromptPictures(int currency, bool confirmation) {
    // An explanation gives three pictures and a confirmation five. They must be the same names,
    // resolved in the same way, as those the prompts below create, or the preloading would fetch
    // pictures that are not shown.
    if (currency == CURRENCY_GEMS) {
        if (!confirmation)
            return {Tools::imageNameForName(kGemExplanation), uniPicture(kExplanationPlay),
                    uniPicture(kExplanationPlayPressed)};
        return {uniPicture(kGemAlert), uniPicture(kGemSpinIt), uniPicture(kGemSpinItPressed), uniPicture(kGemCancel),
                uniPicture(kGemCancelPressed)};
    }
    if (currency == CURRENCY_BLACK_DIAMONDS) {
        if (!confirmation)
            return {Tools::imageNameForName(kBlackDiamondExplanation), uniPicture(kExplanationPlay),
                    uniPicture(kExplanationPlayPressed)};
        return {uniPicture(kBlackDiamondAlert), uniPicture(kBlackDiamondSpinIt), uniPicture(kBlackDiamondSpinItPressed),
                uniPicture(kBlackDiamondCancel), uniPicture(kBlackDiamondCancelPressed)};
    }
    // Coins and any other currency have no prompt, so there is nothing to load.
    return {};
}

void BaseStage::preloadFirstPaidSpinConfirmation() {
    if (m_eBetCurrencyType == CURRENCY_COINS) return;
    // Gems have one flag for all machines, black diamonds one for each theme. A player who has
    // seen the gem alert needs no pictures on the next gem machine, but a new black-diamond
    // machine loads its own again.
    const bool seen = m_eBetCurrencyType == CURRENCY_BLACK_DIAMONDS
                          ? AppSettings::getDidSeeAboutToBetWithBlackDiamondsPopupForStage(m_sThemeTag)
                          : AppSettings::getDidSeeAboutToBetWithGemsPopup();
    if (!seen) TextureCache::getInstance()->preloadImages(betPromptPictures(m_eBetCurrencyType, true));
}

void BaseStage::showBetPrompt(int tag, const char* image, float buttonY, SEL_MenuHandler onClose) {
    const Size w = windowSize();
    StagePromptLayer* layer = StagePromptLayer::create();
    // onClose is called directly because the callers have already set the busy state, and only
    // their close handler ends it.
    if (!layer) {
        SmartLogger::log("BaseStage::showBetPrompt - the prompt cannot be built");
        (this->*onClose)(nullptr);
        return;
    }
    layer->setPosition(Vec2(0.f, 0.f));
    // Attached under its tag before its contents are built, so that onClose can find and remove it
    // even when the play button fails.
    addChild(layer, kPromptZOrder, tag);
    // A missing picture is tolerated, as the prompt can still be closed by its button.
    if (Sprite* picture = Sprite::create(Tools::imageNameForName(image))) {
        picture->setPosition(Vec2(w.width * 0.5f, w.height * 0.5f));
        layer->addChild(picture, 1);
    }
    MenuItemImage* play =
        MenuItemImage::create(uniPicture(kExplanationPlay), uniPicture(kExplanationPlayPressed), this, onClose);
    // Without its button the explanation could never close: it closes at once instead.
    if (!play) {
        SmartLogger::log("BaseStage::showBetPrompt - no play button for %s", image);
        (this->*onClose)(nullptr);
        return;
    }
    // buttonY is a share of the window height: 0.07 in a window 1000 high puts the button at 70,
    // and 0.05 puts it at 50.
    play->setPosition(Vec2(w.width * 0.5f, w.height * buttonY));
    Menu* menu = Menu::createWithItem(play);
    menu->setPosition(Vec2(0.f, 0.f));
    // The menu gets the modal layer's own touch priority, so the button does not rank behind the
    // layer it sits on.
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    layer->addChild(menu, 2);
}

void BaseStage::showBetWithGemPrompt() {
    // The busy state must come before the prompt: a prompt that cannot be built calls the close
    // handler at once, and the idle state set there has to be the last word.
    setBtnStates(false);
    AppSettings::setDidSeeBetWithGemWinCoinsPopupForStage(g_sCurrentTheme, true);
    showBetPrompt(kGemExplanationTag, kGemExplanation, 0.07f, menu_selector(BaseStage::onShowBetWithGemsPromptClose));
}

void BaseStage::onShowBetWithGemsPromptClose(Ref*) {
    removeChildByTag(kGemExplanationTag, true);
    setBtnStates(true);
}

void BaseStage::showBetWithBlackDiamondsPrompt() {
    setBtnStates(false);
    // Recorded when the prompt is asked for, not when it is closed, so a prompt that fails to
    // build counts as seen too.
    AppSettings::setDidSeeBetWithBlackDiamondsWinCoinsPopupForStage(g_sCurrentTheme, true);
    showBetPrompt(kBlackDiamondExplanationTag, kBlackDiamondExplanation, 0.05f,
                  menu_selector(BaseStage::onShowBetWithBlackDiamondsPromptClose));
}

void BaseStage::onShowBetWithBlackDiamondsPromptClose(Ref*) {
    removeChildByTag(kBlackDiamondExplanationTag, true);
    setBtnStates(true);
}

// ---- confirmations before the first paid spin in gems or black diamonds ------------------------------------------

Node* BaseStage::showAboutToBetPopup(int tag) {
    StagePromptLayer* layer = StagePromptLayer::create();
    if (!layer) return nullptr;
    // The dimming is a child of the prompt itself, so removing the prompt by its tag removes both.
    Tools::initOpaqueBGEffect(layer, 0.25f, 180.f, true);
    layer->setPosition(Vec2(0.f, 0.f));
    addChild(layer, kPromptZOrder, tag);
    return layer;
}

void BaseStage::showAboutToBetWithGemsPopup() {
    // Marked as seen up front; the cancel handler takes it back, so only "spin it" leaves the mark
    // in place.
    AppSettings::setDidSeeAboutToBetWithGemsPopup(true);
    const Size w = windowSize();
    Node* layer = showAboutToBetPopup(kGemConfirmationTag);
    MenuItemImage* spinIt = MenuItemImage::create(uniPicture(kGemSpinIt), uniPicture(kGemSpinItPressed), this,
                                                  menu_selector(BaseStage::onAboutToBetwithGemsAlertClosedWithSpinIt));
    MenuItemImage* cancel = MenuItemImage::create(uniPicture(kGemCancel), uniPicture(kGemCancelPressed), this,
                                                  menu_selector(BaseStage::onAboutToBetwithGemsAlertClosedWithCancel));
    // A confirmation that cannot be answered would leave the spin refused for good: it counts as cancelled.
    if (!layer || !spinIt || !cancel) {
        SmartLogger::log("BaseStage::showAboutToBetWithGemsPopup - the confirmation cannot be built");
        // The cancel handler also removes the layer by tag, which covers the case where the layer
        // was built but one of its buttons was not.
        onAboutToBetwithGemsAlertClosedWithCancel(nullptr);
        return;
    }
    // The alert picture may be missing here, because the buttons hang on the layer and still work
    // without it.
    if (Sprite* alert = Sprite::create(uniPicture(kGemAlert))) {
        alert->setPosition(Vec2(w.width * 0.5f, w.height * 0.5f));
        layer->addChild(alert, 1);
    }
    const Size spinSize = spinIt->getContentSize();
    // Both buttons sit half a spin-button width from the middle. In a window of 1000 by 600 with
    // buttons of 200 by 50, their x is 400 and 600 and their y is 300 - 100 = 200.
    spinIt->setPosition(Vec2((w.width - spinSize.width) * 0.5f, w.height * 0.5f - 2.f * spinSize.height));
    cancel->setPosition(
        Vec2((w.width + spinSize.width) * 0.5f, w.height * 0.5f - 2.f * cancel->getContentSize().height));
    Menu* menu = Menu::create(spinIt, cancel, nullptr);
    menu->setPosition(Vec2(0.f, 0.f));
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    layer->addChild(menu, 2);
}

void BaseStage::onAboutToBetwithGemsAlertClosedWithSpinIt(Ref*) {
    removeChildByTag(kGemConfirmationTag, true);
    // The prompt is gone and the spin flag is up before processSpin runs, so the spin starts from
    // a stage without the alert.
    setSpinFlag(true);
    processSpin();
}

void BaseStage::onAboutToBetwithGemsAlertClosedWithCancel(Ref*) {
    // Undoes the mark set when the alert was shown. The auto spins are stopped as well, so a
    // series does not go on after the player has declined its bet.
    AppSettings::setDidSeeAboutToBetWithGemsPopup(false);
    setSpinFlag(false);
    if (m_pSpinOptionsLayer) m_pSpinOptionsLayer->stopAutoSpin();
    removeChildByTag(kGemConfirmationTag, true);
}

void BaseStage::showAboutToBetWithBlackDiamondsPopup() {
    // The mark is kept for the current theme, unlike the single one for gems, and cancelling
    // clears it for that theme only.
    AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage(g_sCurrentTheme, true);
    const Size w = windowSize();
    Node* layer = showAboutToBetPopup(kBlackDiamondConfirmationTag);
    Sprite* alert = Sprite::create(uniPicture(kBlackDiamondAlert));
    MenuItemImage* spinIt =
        MenuItemImage::create(uniPicture(kBlackDiamondSpinIt), uniPicture(kBlackDiamondSpinItPressed), this,
                              menu_selector(BaseStage::onAboutToBetwithBlackDiamondsAlertClosedWithSpinIt));
    MenuItemImage* cancel =
        MenuItemImage::create(uniPicture(kBlackDiamondCancel), uniPicture(kBlackDiamondCancelPressed), this,
                              menu_selector(BaseStage::onAboutToBetwithBlackDiamondsAlertClosedWithCancel));
    // The alert picture is required here, unlike in the gem version, because the menu is attached
    // to it and has no other parent.
    if (!layer || !alert || !spinIt || !cancel) {
        SmartLogger::log("BaseStage::showAboutToBetWithBlackDiamondsPopup - the confirmation cannot be built");
        onAboutToBetwithBlackDiamondsAlertClosedWithCancel(nullptr);
        return;
    }
    alert->setPosition(Vec2(w.width * 0.5f, w.height * 0.5f));
    layer->addChild(alert, 1);
    // The menu is the alert's child: these positions are in the alert's own space.
    const Size alertSize = alert->getContentSize();
    const float spinWidth = spinIt->getContentSize().width;
    // The pair is centred at 51 percent of the alert's width. With an alert of 1000 by 500 and a
    // spin button 200 wide, x is 510 - 100 = 410 for "spin it" and 510 + 100 = 610 for cancel, and
    // y is 10 for both.
    spinIt->setPosition(Vec2(0.51f * alertSize.width - 0.5f * spinWidth, 0.02f * alertSize.height));
    cancel->setPosition(Vec2(0.51f * alertSize.width + 0.5f * spinWidth, 0.02f * alertSize.height));
    Menu* menu = Menu::create(spinIt, cancel, nullptr);
    menu->setPosition(Vec2(0.f, 0.f));
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    alert->addChild(menu, 2);
}

void BaseStage::onAboutToBetwithBlackDiamondsAlertClosedWithSpinIt(Ref*) {
    removeChildByTag(kBlackDiamondConfirmationTag, true);
    setSpinFlag(true);
    processSpin();
}

void BaseStage::onAboutToBetwithBlackDiamondsAlertClosedWithCancel(Ref*) {
    AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage(g_sCurrentTheme, false);
    setSpinFlag(false);
    if (m_pSpinOptionsLayer) m_pSpinOptionsLayer->stopAutoSpin();
    removeChildByTag(kBlackDiamondConfirmationTag, true);
}

// ---- leaving ----------------------------------------------------------------------------------------------------

void BaseStage::onMenu(Ref*) {
    // Both tests are needed: the first refuses a press in the busy look, the second one while the
    // process may not continue.
    if (!m_bBtnState || !isContinueProcess()) return;
    m_bIsExiting = true;
    // Stops the per-frame update before the scene is left, so it does not run on a stage that is
    // on its way out.
    unscheduleUpdate();
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    if (m_pWinLabel) m_pWinLabel->stopAllActions();
    setBtnEnabled(false);
    // Set before exitScene, so that the exit can already tell that it was started from the menu
    // button.
    m_bExitFromMenu = true;
    exitScene();
    Tools::logEvent("Menu button pressed");
    NotificationCenter::getInstance()->postNotification("BASESTAGE_ON_MENU_PRESSED");
}

void BaseStage::setHiddenReplaceScene() {
    Node* labels[] = {m_pBetLabel, m_pBalanceLabel, m_pGemsLabel, m_pTotalBetLabel,
                      m_pWinLabel, m_pJackpotLabel, m_pLevelLabel};
    // Labels that a machine does not have are null, and show passes over them.
    for (Node* label : labels) show(label, false);
    for (int reel = 0; reel < kReelCount; ++reel) {
        // Walks the full capacity of each reel, not its current length; slots without a symbol are
        // null and skipped.
        for (int position = 0; position < kMaxReelLength; ++position) {
            if (SymbolSprite* symbol = m_pReelSymbols[reel][position]) symbol->setM_fVisible(false);
        }
    }
}

// The key only brings up the dialog; unlike onMenu it changes no state of the stage.
void BaseStage::keyBackClicked() {
    Tools::showBackDialog();
}
