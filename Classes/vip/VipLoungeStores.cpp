/*
 * Puts the lounge's stores on screen, takes them down again, and pays the hourly collect. An
 * opening passes the busy query, turns the lounge's touches off, raises a darkening overlay and
 * adds the store layer with callbacks into this class. The close and failure callbacks remove what
 * was raised and give the touches back, so the next opening can pass the busy query. The coin and
 * gem stores share one path, steered by m_isGemStoreWanted, which has to be set before
 * onBuyFromSource runs. The payout checks first, then credits, restarts the countdown and only
 * then starts the coin shower.
 */
#include "vip/VipLoungeStores.h"

#include <new>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "menus/MenuItemSprite.h"
#include "nodes/Layer.h"
#include "sprites/Animate.h"
#include "sprites/Sprite.h"
#include "store/BlackDiamondStoreLayer.h"
#include "store/CoinStoreLayer.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TimeMonitoredEventsManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr float kOverlayFade = 0.6f;
constexpr float kOverlayOpacity = 180.f;
constexpr int kHighlightFrames = 12;
constexpr float kHighlightDuration = 1.f;
// The highlight loops: one run of the shine, then this pause.
constexpr float kHighlightPause = 5.f;
constexpr const char* kCoinsDropSound = "Sound/StageSelect/coins_drop_multiple.mp3";
constexpr const char* kCoinLandSound = "Sound/StageSelect/coin_collect.mp3";
// The coins the hourly collect shoots at the balance.
constexpr const char* kCoinPicture = "coin_collect";

void playEffect(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(name);
}

// Used for the store-opening sounds. The payout and coin-landing sounds call playEffect directly
// and so do not depend on a connection.
void playEffectWhenOnline(const char* name) {
    if (Tools::isConnectedToInternet()) playEffect(name);
}

// The location may be an empty string when the opening failed before a store existed; the currency
// still tells which store was meant.
void reportFailedStore(const std::string& location, const char* currency) {
    Dictionary* parameters = AnalyticX::locationParameters(location);
    parameters->setObject(String::create(currency), "currency");
    AnalyticX::reportQXEvent("COIN_STORE_FAILED_TO_OPEN", "parameters", parameters);
}

// Null for a missing button, for one that is not a MenuItemSprite and for one whose normal image
// is not a Sprite; highlightBuyButtons skips all three.
Sprite* normalImageOf(MenuItem* button) {
    auto* item = dynamic_cast<MenuItemSprite*>(button);
    return item ? dynamic_cast<Sprite*>(item->getNormalImage()) : nullptr;
}

// The shower's moves: both control points and the end's x in design units; the end's y is the coin's
// resting height.
struct ShowerMove {
    Vec2 control1;
    Vec2 control2;
    float endX;
    float duration;
};
// Six hops to the left, each ending 15 units or more further on, with control points that get
// lower (89, 51, 44, 35, 24, 20) so the coin seems to lose its bounce. At speed 1 the hops take
// 3.5 seconds and the final flight 0.5; if every draw were 5, the whole trip would take 0.8.
constexpr ShowerMove kShowerBounces[] = {
    {{200, 89}, {195, 89}, 190, 1.0f}, {{185, 51}, {180, 50}, 175, 0.5f}, {{170, 44}, {165, 40}, 160, 0.5f},
    {{155, 35}, {150, 35}, 145, 0.5f}, {{140, 24}, {135, 24}, 130, 0.5f}, {{125, 20}, {120, 20}, 115, 0.5f},
};
constexpr float kShowerFlightDuration = 0.5f;

Vec2 scaled(const Vec2& design) {
    return Vec2(design.x * g_rX, design.y * g_rY);
}

// 1 to 5, drawn anew for each move: the coins of one shower travel at different speeds.
float showerSpeed() {
    // The + 1 matters because the result is used as a divisor of the move's duration.
    return static_cast<float>(RandomSource::nextModulo(5) + 1);
}

}  // namespace

VipLoungeStores* VipLoungeStores::createWithLounge(Layer* lounge, const Nodes& nodes, SEL_Query isBusy,
                                                   SEL_CallFunc disableTouches, SEL_CallFunc enableTouches) {
    // Checked before anything is built: later methods call through the lounge and these three
    // pointers without testing them again.
    if (!lounge || !isBusy || !disableTouches || !enableTouches) {
        SmartLogger::log("VipLoungeStores::createWithLounge - no lounge or a lounge step is missing");
        return nullptr;
    }
    auto* stores = new (std::nothrow) VipLoungeStores();
    if (!stores || !stores->init()) {
        delete stores;
        return nullptr;
    }
    stores->autorelease();
    stores->m_lounge = lounge;
    stores->m_nodes = nodes;
    // m_nodes must be assigned first, as heldNodes reads it. The destructor releases the same
    // list, so m_nodes must not change in between or the retains and releases would no longer
    // match.
    for (Node* node : stores->heldNodes()) QX_SAFE_RETAIN(node);
    stores->m_isBusy = isBusy;
    stores->m_disableTouches = disableTouches;
    stores->m_enableTouches = enableTouches;
    // The lounge becomes the lasting owner here; after autorelease, nothing else keeps the block
    // alive.
    lounge->addChild(stores);
    stores->highlightBuyButtons();
    // The hourly collect's coins fly in the frame of its tap: their picture is decoded on the workers now and
    // held while the lounge shows, so that no shower decodes it again after the cache's bound let it go.
    stores->m_coinPicture.decode({Tools::imageNameByStageWithStage(kCoinPicture, kStage)});
    return stores;
}

VipLoungeStores::~VipLoungeStores() {
    for (Node* node : heldNodes()) QX_SAFE_RELEASE(node);
}

// Entries may be null, which is why both callers use the null-skipping macros. A node added to
// Nodes has to be added here too, or it will be neither retained nor released.
std::vector<Node*> VipLoungeStores::heldNodes() const {
    return {m_nodes.coinsButton, m_nodes.gemsButton,        m_nodes.blackDiamondButton,
            m_nodes.storeButton, m_nodes.balanceBackground, m_nodes.collectButton};
}

bool VipLoungeStores::loungeBusy() const {
    return (m_lounge->*m_isBusy)();
}

// Each path that calls this has to end in enableLounge. If one did not, loungeBusy would stay true
// and every later opening and payout would be turned away.
void VipLoungeStores::disableLounge() {
    (m_lounge->*m_disableTouches)();
}

void VipLoungeStores::enableLounge() {
    (m_lounge->*m_enableTouches)();
}

// ---- buttons ---------------------------------------------------------------------------------------

void VipLoungeStores::onBuyMoreCoinsPressed(Ref*) {
    playEffectWhenOnline("Sound/AllSound/store_open_popup.mp3");
    onBuyMoreCoins();
}

void VipLoungeStores::onBuyGemsPressed(Ref*) {
    playEffectWhenOnline("Sound/AllSound/store_open_popup_gems.mp3");
    onBuyGems();
}

void VipLoungeStores::onBuyBlackDiamonds(Ref*) {
    SmartLogger::log("user clicked btn_more_black_diamonds_balance");
    playEffectWhenOnline("Sound/AllSound/store_open_popup_bd.mp3");
    dispBlackDiamondStore();
}

// Separate from the pressed handler because the gem store also calls it to switch to coins, where
// no opening sound is wanted. removeStore must have run by then: until the touches are back, the
// busy check in onBuyFromSource drops the call.
void VipLoungeStores::onBuyMoreCoins(Ref*) {
    SmartLogger::log("user clicked btn_more_coins_balance");
    m_isGemStoreWanted = false;
    onBuyFromSource(kCoinsSource);
}

void VipLoungeStores::onBuyGems(Ref*) {
    SmartLogger::log("user clicked btn_more_gems_balance");
    m_isGemStoreWanted = true;
    onBuyFromSource(kGemsSource);
}

void VipLoungeStores::openGemStore() {
    onBuyGems();
}

void VipLoungeStores::onBuyFromBtnStore(Ref*) {
    SmartLogger::log("user clicked btn_store");
    // onBuyFromSource checks this again, but here it comes before the mark is touched: a press
    // that opens nothing must not use up the "new" mark.
    if (loungeBusy()) return;
    // The setting is stored on the first accepted press, so the mark is faded out once and later
    // presses skip this part.
    if (!AppSettings::getDidEnterVIPStore()) {
        AppSettings::setDidEnterVIPStore(true);
        Node* mark = m_nodes.storeButton ? m_nodes.storeButton->getChildByTag(kNewMarkTag) : nullptr;
        if (mark) {
            // The callback gets the mark from the action itself, so nothing has to be captured or
            // kept for the half second of fading.
            mark->runAction(Sequence::create(FadeOut::create(0.5f), CallFuncN::create([](Node* node) {
                                                 node->stopAllActions();
                                                 node->removeFromParentAndCleanup(true);
                                             }),
                                             nullptr));
        }
    }
    // The store button leads to the coin store, so a flag left over from an earlier gem opening is
    // reset.
    m_isGemStoreWanted = false;
    onBuyFromSource(kStoreButtonSource);
    playEffectWhenOnline("Sound/AllSound/store_open_popup.mp3");
}

// ---- the coin and gem stores -----------------------------------------------------------------------

void VipLoungeStores::onBuyFromSource(const std::string& source) {
    if (loungeBusy()) return;
    disableLounge();
    // Cleared so that a failure before the new store exists is reported with an empty location,
    // not with that of an earlier store.
    m_coinStore = nullptr;

    // A store that closed to switch to the other one left its overlay up: the next store keeps it.
    if (!m_storeOverlay || !m_storeOverlay->getParent()) {
        m_storeOverlay = Tools::initOpaqueBGEffect(m_lounge, kOverlayFade, kOverlayOpacity, true);
        if (m_storeOverlay) {
            m_storeOverlay->setPositionX(m_storeOverlay->getPositionX() + Tools::getLeftMargin());
            // Reordered only when the overlay is a direct child of the lounge, as reorderChild
            // works on a parent's own children. It ends up one step below the store.
            if (m_storeOverlay->getParent() == m_lounge) m_lounge->reorderChild(m_storeOverlay, kStoreOverlayZOrder);
        }
    }
    // Reported before the store is created, so an opening that then fails yields this event and
    // the failure event. A lounge that is not unlocked yet reports no opening.
    if (AppSettings::getIsVIPUnlocked()) {
        AnalyticX::reportQXEvent(m_isGemStoreWanted ? "GEM_STORE_OPEN" : "COIN_STORE_OPEN", "parameters",
                                 AnalyticX::locationParameters(source));
    }

    CoinStoreLayer* store = CoinStoreLayer::create();
    if (!store) {
        SmartLogger::log("VipLoungeStores::onBuyFromSource - no store opener");
        onFailedToOpenStore();
        return;
    }
    // Kept on the store so that onFailedToOpenStore can read the source back later.
    store->setOpenedFromSource(source);
    m_lounge->addChild(store, kStoreZOrder);
    // The store is in the lounge and in m_coinStore before it is told to open. A callback fired
    // during the open call therefore already finds the store to report and remove.
    m_coinStore = store;
    if (m_isGemStoreWanted) {
        // The three callbacks are close, switch to the other currency and failure. Each store gets
        // the other one's buy method as its switch.
        store->openGemsStore(this, callfuncO_selector(VipLoungeStores::removeStore),
                             callfuncO_selector(VipLoungeStores::onBuyMoreCoins),
                             callfuncO_selector(VipLoungeStores::onFailedToOpenStore));
    } else {
        store->openCoinsStore(this, callfuncO_selector(VipLoungeStores::removeStore),
                              callfuncO_selector(VipLoungeStores::onBuyGems),
                              callfuncO_selector(VipLoungeStores::onFailedToOpenStore));
    }
}

void VipLoungeStores::removeCoinStoreOverlay() {
    ResourceManager::sharedResourceManager()->removeSprite(m_storeOverlay);
    m_storeOverlay = nullptr;
}

void VipLoungeStores::removeCoinStoreLayer() {
    ResourceManager::sharedResourceManager()->removeSprite(m_coinStore);
    m_coinStore = nullptr;
}

// On a switch the overlay stays and only the layer goes, so the screen does not flash bright
// between two stores. Touches come back in both cases, which lets the other store's opening pass
// the busy check.
void VipLoungeStores::removeStore(Ref* keepOverlay) {
    if (!CoinStoreLayer::isSwitching(keepOverlay)) removeCoinStoreOverlay();
    removeCoinStoreLayer();
    enableLounge();
}

void VipLoungeStores::onFailedToOpenStore(Ref*) {
    const char* currency = m_isGemStoreWanted ? "gems" : "coins";
    Tools::logEvent(std::string("Failed to open ") + currency + " store");
    // The source is read from the store, so this has to come before removeCoinStoreLayer clears
    // m_coinStore.
    reportFailedStore(m_coinStore ? m_coinStore->getOpenedFromSource() : std::string(), currency);
    removeCoinStoreOverlay();
    removeCoinStoreLayer();
    enableLounge();
}

// ---- the black-diamond store -----------------------------------------------------------------------

void VipLoungeStores::dispBlackDiamondStore() {
    if (loungeBusy()) return;
    disableLounge();
    if (!m_blackDiamondStoreOverlay || !m_blackDiamondStoreOverlay->getParent()) {
        m_blackDiamondStoreOverlay = Tools::initOpaqueBGEffect(m_lounge, kOverlayFade, kOverlayOpacity, true);
        if (m_blackDiamondStoreOverlay && m_blackDiamondStoreOverlay->getParent() == m_lounge) {
            m_lounge->reorderChild(m_blackDiamondStoreOverlay, kBlackDiamondOverlayZOrder);
            m_blackDiamondStoreOverlay->setPositionX(0.f);
        }
    }
    Tools::logEvent("opened black diamond store from vip lounge");
    AnalyticX::reportQXEvent("BLACK_DIAMOND_STORE_OPEN", "parameters",
                             AnalyticX::locationParameters(kStoreButtonSource));
    m_blackDiamondStore = BlackDiamondStoreLayer::createWithResponder(
        this, callfunc_selector(VipLoungeStores::removeBlackDiamondStore),
        callfunc_selector(VipLoungeStores::onFailedToOpenBlackDiamondStore));
    if (!m_blackDiamondStore) {
        SmartLogger::log("VipLoungeStores::dispBlackDiamondStore - no black diamond store");
        // By now the touches are off and the overlay may be up, so returning alone would leave the
        // lounge dark and busy.
        takeDownBlackDiamondStore();
        return;
    }
    // Set before the layer joins the lounge, so a failure reported from then on carries the
    // source.
    m_blackDiamondStore->setOpenedFromSource(kStoreButtonSource);
    m_lounge->addChild(m_blackDiamondStore, kBlackDiamondStoreZOrder);
}

// The common end of a failed creation, a normal close and a reported failure. Touches come back
// last, once overlay and store are gone.
void VipLoungeStores::takeDownBlackDiamondStore() {
    ResourceManager::sharedResourceManager()->removeSprite(m_blackDiamondStoreOverlay);
    m_blackDiamondStoreOverlay = nullptr;
    ResourceManager::sharedResourceManager()->removeSprite(m_blackDiamondStore);
    m_blackDiamondStore = nullptr;
    enableLounge();
}

void VipLoungeStores::removeBlackDiamondStore() {
    SmartLogger::log("VIP Lounge removed black diamond store");
    takeDownBlackDiamondStore();
}

void VipLoungeStores::onFailedToOpenBlackDiamondStore() {
    // Read before the takedown, which clears m_blackDiamondStore.
    reportFailedStore(m_blackDiamondStore ? m_blackDiamondStore->getOpenedFromSource() : std::string(),
                      "black_diamond");
    takeDownBlackDiamondStore();
}

// ---- the buy buttons' highlight --------------------------------------------------------------------

void VipLoungeStores::highlightBuyButtons() {
    // The black-diamond button shares the gem button's shine frames.
    const struct {
        MenuItem* button;
        const char* frames;
    } buttons[] = {
        {m_nodes.coinsButton, "btn_buy_static"},
        {m_nodes.gemsButton, "btn_buy_gems_static"},
        {m_nodes.blackDiamondButton, "btn_buy_gems_static"},
    };
    // A first pass over all the buttons: one existing highlight ends the call before anything is
    // added, so calling this again never stacks a second highlight.
    for (const auto& entry : buttons) {
        Sprite* image = normalImageOf(entry.button);
        if (image && image->getChildByTag(kHighlightTag)) return;
    }
    for (const auto& entry : buttons) {
        Sprite* image = normalImageOf(entry.button);
        if (!image) continue;
        // Starts out as the button's own picture, centred on it, so it covers the button exactly
        // until the frames play.
        Sprite* highlight = Sprite::createWithTexture(image->getTexture());
        if (!highlight) continue;
        const Size size = image->getContentSize();
        highlight->setAnchorPoint(Vec2(0.5f, 0.5f));
        highlight->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
        highlight->setTag(kHighlightTag);
        Animate* shine = Tools::getAnimationForImage(entry.frames, kStage, kHighlightFrames, kHighlightDuration, true);
        DelayTime* pause = DelayTime::create(kHighlightPause);
        // Without the shine frames only the pause repeats. The highlight is still added with its
        // tag, so the check above keeps working.
        highlight->runAction(RepeatForever::create(
            shine ? static_cast<ActionInterval*>(Sequence::create(shine, pause, nullptr)) : pause));
        image->addChild(highlight, 1);
    }
}

// ---- the hourly collect's payout -------------------------------------------------------------------

bool VipLoungeStores::payHourlyCollect() {
    // Both refusals come before the wallet or the timer is touched, so a false result means that
    // nothing has changed.
    if (loungeBusy()) {
        SmartLogger::log("VipLoungeStores::payHourlyCollect - the lounge is busy: nothing paid");
        return false;
    }
    TimeMonitoredEventsManager* timer = TimeMonitoredEventsManager::sharedManager();
    // Less than one second left already counts as due: 0 pays, 1 does not.
    if (timer->getRemainingTimeFor(TIMER_MONITORED_VIP_COLLECT) >= 1) {
        SmartLogger::log("VipLoungeStores::payHourlyCollect - the collect is not due: nothing paid");
        return false;
    }
    // Read once, so the credit and the analytics event carry the same amount.
    const int amount = GameConstants::sharedGameConstants()->returnBonusCollectionVIPValue();
    Wallet::addToBalance(amount, "VipLounge::onCollect");
    // Paid and restarted in one step: the countdown is the record that this collect was taken.
    timer->onEventPerformedFor(TIMER_MONITORED_VIP_COLLECT);
    playEffect(kCoinsDropSound);
    shootCoinsAtBalance(kShowerCoins);
    AnalyticX::reportQXEvent("VIP_HOURLY_COLLECT", "NO_ODDS",
                             String::createWithFormat("parameters={\"collect_amount\":%d}", amount)->getString());
    SmartLogger::log("Hourly Bonus collected in VIP Lounge");
    return true;
}

void VipLoungeStores::shootCoinsAtBalance(int count) {
    const Size window = Director::getInstance()->getWinSize();
    Node* collect = m_nodes.collectButton;
    Node* balance = m_nodes.balanceBackground;
    // The button and the lounge have different coordinate spaces, so the position goes through
    // world space. Only its height is used: coins start at the middle of the window's width, at
    // height 0 when there is no button.
    const float startY =
        collect && collect->getParent()
            ? m_lounge->convertToNodeSpace(collect->getParent()->convertToWorldSpace(collect->getPosition())).y
            : 0.f;
    // Without a balance node the coins fly to the middle of the window's top edge.
    const Vec2 target =
        balance && balance->getParent()
            ? m_lounge->convertToNodeSpace(balance->getParent()->convertToWorldSpace(balance->getPosition()))
            : Vec2(window.width * 0.5f, window.height);
    const std::string picture = Tools::imageNameByStageWithStage(kCoinPicture, kStage);
    for (int i = 0; i < count; ++i) {
        Sprite* coin = Sprite::create(picture);
        if (!coin) continue;
        coin->setPosition(Vec2(window.width * 0.5f, startY));
        m_lounge->addChild(coin, kShowerCoinZOrder);
        // Half the coin's height, so each hop ends with its lower edge at y 0: a coin 40 high
        // rests at 20.
        const float rest = coin->getContentSize().height * 0.5f;
        std::vector<FiniteTimeAction*> steps;
        for (const ShowerMove& move : kShowerBounces) {
            // Drawn inside the loop, so one coin also changes pace between hops. A draw of 4 cuts
            // the first hop from 1 second to 0.25.
            const float k = showerSpeed();
            steps.push_back(BezierTo::create(
                move.duration / k, Tools::buildBezierWithEndPoint(Vec2(move.endX * g_rX, rest), scaled(move.control1),
                                                                  scaled(move.control2))));
        }
        const float k = showerSpeed();
        // The control points lie to the left of the target, so the coin swings in from that side.
        // At scale 1 and a target x of 300 they are at x 150 and 200.
        steps.push_back(
            BezierTo::create(kShowerFlightDuration / k,
                             Tools::buildBezierWithEndPoint(target, Vec2(target.x - 150.f * g_rX, 141.f * g_rY),
                                                            Vec2(target.x - 100.f * g_rX, 201.f * g_rY))));
        steps.push_back(CallFuncN::create(this, callfuncN_selector(VipLoungeStores::removeSprite)));
        coin->runAction(Sequence::create(steps));
    }
}

// The last step of each coin's sequence. About one landing in three makes a sound, roughly 17 for
// a shower of 50, so the sounds do not pile up.
void VipLoungeStores::removeSprite(Node* coin) {
    ResourceManager::sharedResourceManager()->removeSprite(coin);
    if (RandomSource::nextModulo(3) == 0) playEffect(kCoinLandSound);
}
