/*
 * Ties a bar and its tooltip to the open machine and turns a fill percentage into a bonus there.
 * Registering takes a new attachment number, polls, builds the nodes and subscribes to
 * notifications. Server replies and connection changes then write m_fProgress, and
 * grantBonusForCurrentProgress derives step and bonus from it, so the fill has to be stored before
 * the grant. The raw bar and tooltip pointers hold for one attachment and are cleared when it
 * ends. The store is a separate path: a request opens the gem store over a backdrop, and the
 * store's callbacks switch, close or clean up.
 */
#include "machines/reels/PurchaseDependantManager.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cfloat>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/StoreHooks.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/PurchaseBarBonusInfo.h"
#include "machines/reels/PurchaseDependantBar.h"
#include "machines/reels/PurchaseDependentTooltip.h"
#include "machines/reels/ReSpinMachine.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/FreeSpinWonLayer.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Each name subscribed to in registerOnBaseStage also stands in the list in stopObserving; a new
// one has to go into both, or it outlives the attachment.
constexpr const char* kSpinStart = "BASESTAGE_PROCESS_SPIN_START_EVENT";
constexpr const char* kExited = "BASESTAGE_EXITED_MACHINE";
constexpr const char* kPurchased = "VALID_PURCHASE_COMPLETED_SUCCESSFULLY_EVENT";
constexpr const char* kStoreOpen = "PURCHASE_DEPENDANT_BAR_REQUEST_STORE_OPEN";
constexpr const char* kOffline = "INTERNET_OFF_EVENT";
constexpr const char* kOnline = "INTERNET_ON_EVENT";
constexpr const char* kFreeSpinsWon = "BASESTAGE_FREE_SPINS_WON_LAYER_ADDED";
constexpr const char* kTooltipRequest = "PURCHASE_DEPENDENT_BAR_REQUEST_DISPLAY_TOOLTIP";

// The target of one poll: it remembers the attachment it was sent for, so a reply that comes after the
// player has moved to another machine with a bar is not applied there.
class ProgressPoll : public Ref {
public:
    explicit ProgressPoll(int attachment) : m_nAttachment(attachment) {}
    // The check also fails when no machine is attached, because isCurrentAttachment wants a live
    // registration as well as an equal number.
    void onReply(Ref* reply) {
        PurchaseDependantManager* manager = PurchaseDependantManager::sharedManager();
        if (!manager->isCurrentAttachment(m_nAttachment)) {
            SmartLogger::log(
                "PurchaseDependantManager::responseServerForPurchaseBarProgress - reply for a machine "
                "left since, ignored");
            return;
        }
        manager->responseServerForPurchaseBarProgress(reply);
    }

private:
    int m_nAttachment;
};

}  // namespace

// The static local runs the lambda once, on the first call; the constructor has read the
// definitions by the time init() runs.
PurchaseDependantManager* PurchaseDependantManager::sharedManager() {
    static PurchaseDependantManager* instance = [] {
        auto* manager = new PurchaseDependantManager();
        manager->init();
        return manager;
    }();
    return instance;
}

PurchaseDependantManager::PurchaseDependantManager() {
    parsePurchaseBarDefinitionsFile();
}

// Gives back the references held in members: the backdrop retained in openCoinStore and one per
// definition in the map. The bar and tooltip are not released here, since the manager takes no
// reference to them.
PurchaseDependantManager::~PurchaseDependantManager() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    if (m_pStoreBackdrop) m_pStoreBackdrop->release();
    for (auto& entry : m_mDefinitions) entry.second->release();
}

bool PurchaseDependantManager::init() {
    m_pTooltip = nullptr;
    return true;
}

void PurchaseDependantManager::parsePurchaseBarDefinitionsFile() {
    // A build without the definitions has no bars; a broken file reads as an empty dictionary.
    if (!FileUtils::getInstance()->isFileExist(kDefinitionsFile)) return;
    // The reader hands over a reference, which the release at the end of the method gives back.
    // Entries that are not dictionaries or do not parse are skipped, and the rest still load.
    Dictionary* definitions = Plist::readDictionaryRetained(kDefinitionsFile);
    if (!definitions) return;
    for (const std::string& key : definitions->keys()) {
        auto* entry = dynamic_cast<Dictionary*>(definitions->objectForKey(key));
        if (!entry) {
            SmartLogger::log("PurchaseDependantManager::parsePurchaseBarDefinitionsFile - %s is not a dictionary",
                             key.c_str());
            continue;
        }
        PurchaseBarBonusInfo* info = PurchaseBarBonusInfo::parsePurchaseBarInfoDictionary(entry);
        if (!info) continue;
        // The map owns one reference to each info, so an info already stored under the key is
        // released before its pointer is overwritten.
        auto found = m_mDefinitions.find(key);
        if (found != m_mDefinitions.end()) found->second->release();
        m_mDefinitions[key] = info;
    }
    definitions->release();
}

// Goes through sharedManager(), so merely asking about a theme creates the manager and loads the
// definitions.
bool PurchaseDependantManager::doesStageManagerHandleTheme(std::string tag) {
    return sharedManager()->getBonusTypeForStage(tag) != PurchaseBarBonusInfo::NO_BAR;
}

int PurchaseDependantManager::getBonusTypeForStage(const std::string& tag) const {
    PurchaseBarBonusInfo* info = getBonusInfoByStageTag(tag);
    return info ? info->getBonusType() : PurchaseBarBonusInfo::NO_BAR;
}

// The pointer is borrowed: the map keeps the reference, and callers must not release it.
PurchaseBarBonusInfo* PurchaseDependantManager::getBonusInfoByStageTag(const std::string& tag) const {
    auto found = m_mDefinitions.find(tag);
    return found == m_mDefinitions.end() ? nullptr : found->second;
}

void PurchaseDependantManager::registerStageManager() {
    StageManager::registerStageManager();
    registerOnBaseStage();
}

void PurchaseDependantManager::registerOnBaseStage() {
    // A second registration without an exit between (the factory opening the next machine) starts afresh.
    if (m_nRegistered) unregisterStageManager();
    // Both values are set before anything else: usedLayer() returns null until m_nRegistered is
    // set, and the poll copies the attachment number as it is sent. Raising the number later would
    // make the reply to this first poll look outdated.
    m_nRegistered = 1;
    ++m_nAttachment;
    pollServerForPurchaseBarProgress();

    m_pCurrentInfo = getBonusInfoByStageTag(g_sCurrentTheme);
    BaseStage* stage = usedLayer();
    // For a theme without a definition the manager stays attached but has no nodes or observers; a
    // poll reply then changes just m_fProgress, as there is no bar to move and no info to grant
    // from.
    if (!m_pCurrentInfo || !stage) return;

    NotificationCenter* centre = NotificationCenter::getInstance();
    m_pTooltip = PurchaseDependentTooltip::create();
    if (m_pTooltip) stage->addChild(m_pTooltip, kTooltipZOrder);
    centre->addObserver(this, notification_selector(PurchaseDependantManager::onDisplayTooltipNotification),
                        kTooltipRequest);

    m_pBar = PurchaseDependantBar::createWithBonusInfo(m_pCurrentInfo);
    if (m_pBar) stage->addChild(m_pBar, kBarZOrder);

    centre->addObserver(this, notification_selector(PurchaseDependantManager::onSpinStarted), kSpinStart);
    centre->addObserver(this, notification_selector(PurchaseDependantManager::unregisterStageManager), kExited);
    centre->addObserver(this, notification_selector(PurchaseDependantManager::onPurchase), kPurchased);
    centre->addObserver(this, notification_selector(PurchaseDependantManager::onStoreOpen), kStoreOpen);
    centre->addObserver(this, notification_selector(PurchaseDependantManager::onBecomeOffline), kOffline);
    centre->addObserver(this, notification_selector(PurchaseDependantManager::onBecomeOnline), kOnline);
    centre->addObserver(this, notification_selector(PurchaseDependantManager::onWonFreeSpinsPopup), kFreeSpinsWon);

    // Clears the fill and hands the stage the neutral bonus, so a value left from an earlier
    // attachment does not count while the first reply is awaited.
    onPurchaseDependantRegistered();
    if (!m_pBar) return;
    if (!Tools::isConnectedToInternet()) {
        m_pBar->setBarState(PURCHASE_BAR_STATE_NO_CONNECTION);
    } else if (m_pBar->getBarState() != PURCHASE_BAR_STATE_ACTIVE) {
        m_pBar->showLoadingBar();
        m_pBar->setBarState(PURCHASE_BAR_STATE_LOADING);
    }
}

// Removes by name instead of dropping all observers of this object, so a subscription made under
// another name survives the end of an attachment.
void PurchaseDependantManager::stopObserving() {
    NotificationCenter* centre = NotificationCenter::getInstance();
    for (const char* name :
         {kTooltipRequest, kSpinStart, kExited, kPurchased, kStoreOpen, kOffline, kOnline, kFreeSpinsWon}) {
        centre->removeObserver(this, name);
    }
}

// Serves as a direct call and as the handler of the exit notification, hence the object parameter.
// The attachment number stays as it is: clearing m_nRegistered is enough to have late replies
// dropped, and the next registration raises the number.
void PurchaseDependantManager::unregisterStageManager(Ref* object) {
    if (isAnotherStagesExit(object)) return;
    if (m_nRegistered) {
        if (m_pBar) m_pBar->removeFromParentAndCleanup(true);
        stopObserving();
    }
    m_nRegistered = 0;
    m_pBar = nullptr;
    m_pCurrentInfo = nullptr;
    // The tooltip node goes with the stage; the manager must not reach it after.
    m_pTooltip = nullptr;
}

void PurchaseDependantManager::pollServerForPurchaseBarProgress() {
    std::map<std::string, std::string> params = AppSettings::getDefaultServerParams();
    params["theme"] = g_sCurrentTheme;
    auto* poll = new (std::nothrow) ProgressPoll(m_nAttachment);
    if (!poll) return;
    poll->autorelease();
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + kProgressEndpoint, Tools::mapToPOST(params),
                                           kProgressReplyTag, poll, callfuncO_selector(ProgressPoll::onReply));
}

// Carries a reply through to the bar and the bonus. A reply without progress, or with a null one,
// changes nothing, so a loading bar goes on loading until its own time-out. Both progress and
// isEnable must be of their type, even when the bar turns out to be disabled.
void PurchaseDependantManager::responseServerForPurchaseBarProgress(Ref* reply) {
    constexpr const char* kWhere = "PurchaseDependantManager::responseServerForPurchaseBarProgress";
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, kWhere)) return;
    if (!m_nRegistered) return;
    auto progressMember = document.FindMember("progress");
    if (progressMember == document.MemberEnd() || progressMember->value.IsNull()) return;
    bool enabled = false;
    double progress = 0.0;
    if (!ReplyReader::readNumber(progressMember->value, -DBL_MAX, DBL_MAX, progress) ||
        !ReplyReader::readBool(document, "isEnable", enabled)) {
        SmartLogger::log("%s - Parse Error: progress or isEnable missing or not of their type", kWhere);
        return;
    }
    // A disabled bar counts as empty: the fill goes to 0 first, so that the grant which follows
    // withdraws the bonus instead of renewing it.
    if (!enabled) {
        m_fProgress = 0.f;
        if (m_pBar) m_pBar->setPercentageProgress(0.f);
        grantBonusForCurrentProgress();
        if (m_pBar) {
            m_pBar->setBarState(PURCHASE_BAR_STATE_NOT_AVAILABLE);
            m_pBar->removeLoadingBar();
        }
        return;
    }
    // An enabled bar is active whatever it showed before: a bar that timed out loading must not read "not
    // available" while the bonus of its fill applies.
    if (m_pBar && m_pBar->getBarState() != PURCHASE_BAR_STATE_ACTIVE) {
        m_pBar->removeLoadingBar();
        m_pBar->setBarState(PURCHASE_BAR_STATE_ACTIVE);
    }
    // Read before the new fill is set, to compare with afterwards; a poll that leaves the bar on
    // the same step reports no change. The fill is clamped, so 130 becomes 100 and -5 becomes 0.
    const int stepBefore = m_pBar ? m_pBar->getCurrentStep() : 0;
    m_fProgress = static_cast<float>(std::clamp(progress, 0.0, 100.0));
    if (m_pBar) m_pBar->setPercentageProgress(m_fProgress);
    grantBonusForCurrentProgress();
    if (m_pBar && m_pBar->getCurrentStep() != stepBefore) m_pBar->reportStepChanged();
}

// Sets the fill without a server reply. Unlike the reply path it leaves the bar's state alone and
// reports no step change; without a bar it stores the value and grants nothing.
void PurchaseDependantManager::updateBarProgressPercentage(float progress) {
    m_fProgress = std::clamp(progress, 0.f, 100.f);
    if (!m_pBar) return;
    m_pBar->setPercentageProgress(m_fProgress);
    grantBonusForCurrentProgress();
}

// Returns a count, not an index: 0 means no step reached. The scan runs from the last position
// down, which relies on ascending positions to find the highest step. With positions 25, 50 and
// 75, a progress of 60 fails at 75, passes at 50 (index 1) and gives 2; exactly 50 gives 2 as
// well.
int PurchaseDependantManager::stepsReached(const PurchaseBarBonusInfo* info, float progress) {
    if (!info) return 0;
    const std::vector<float> positions = info->getStepPositions();
    for (int i = static_cast<int>(positions.size()) - 1; i >= 0; --i) {
        if (progress >= positions[i]) return i + 1;
    }
    return 0;
}

// Works from the manager's own fill, not the bar's, so it does not depend on how far the filler
// has moved on screen.
int PurchaseDependantManager::getCurrentStepReached() const {
    return stepsReached(m_pCurrentInfo, m_fProgress);
}

// Passes on the whole bonus of the step reached, not the difference from the last one, and the
// neutral value (1 for the multiplier, 0 for the additions) when no step is reached. That is how a
// bonus is withdrawn, so call this after each drop of the fill too.
void PurchaseDependantManager::grantBonusForCurrentProgress() {
    if (!m_pCurrentInfo) return;
    const int type = m_pCurrentInfo->getBonusType();
    const int n = getCurrentStepReached();
    // Steps are counted from 1 and bonuses indexed from 0: the second step reads bonus 1. The two
    // additions later cut the value to a whole number, so 3.7 adds 3.
    const float bonus = n > 0 ? m_pCurrentInfo->getBonusForStep(n - 1) : 0.f;
    if (!m_nRegistered || !doesStageManagerHandleTheme(g_sCurrentTheme)) return;
    BaseStage* stage = usedLayer();
    switch (type) {
        case PurchaseBarBonusInfo::WIN_MULTIPLIER:
            if (stage) stage->setExternalWinMultiplier(n > 0 ? bonus : 1.f);
            break;
        case PurchaseBarBonusInfo::FREE_SPINS_INCREASE:
            if (stage) stage->setExternalFreeSpinsAddition(n > 0 ? static_cast<int>(bonus) : 0);
            break;
        case PurchaseBarBonusInfo::RESPIN_INCREASE:
            if (ReSpinMachine* machine = ReSpinMachine::Instance())
                machine->setReSpinsAddition(n > 0 ? static_cast<int>(bonus) : 0);
            break;
        default:
            break;
    }
}

// The counter is tested before it is raised, so polls fall on counts 0, 10, 20. It is not reset
// between machines: after 7 spins on one, the next machine's fourth spin start is the one that
// polls.
void PurchaseDependantManager::onSpinStarted(Ref*) {
    if (m_nSpinCounter % kPollEverySpins == 0) pollServerForPurchaseBarProgress();
    ++m_nSpinCounter;
}

// The bar keeps its present fill and state until the reply arrives; the purchase itself adds
// nothing locally.
void PurchaseDependantManager::onPurchase(Ref*) {
    pollServerForPurchaseBarProgress();
}

// Going offline costs the player the bonus until a later reply restores the fill. The order
// matters: the grant reads m_fProgress, so it must already be 0.
void PurchaseDependantManager::onBecomeOffline(Ref*) {
    m_fProgress = 0.f;
    if (m_pBar) m_pBar->setPercentageProgress(0.f);
    grantBonusForCurrentProgress();
    if (m_pBar) m_pBar->setBarState(PURCHASE_BAR_STATE_NO_CONNECTION);
}

// Shows loading even on a bar that was active; the reply to this poll brings back both the fill
// and the bonus.
void PurchaseDependantManager::onBecomeOnline(Ref*) {
    if (m_pBar) {
        m_pBar->showLoadingBar();
        m_pBar->setBarState(PURCHASE_BAR_STATE_LOADING);
    }
    pollServerForPurchaseBarProgress();
}

// Shows the bar's share of the award apart from the rest: for a bonus of 5 the popup is given -5
// and a badge reading "+5" is added to it. A bonus that cuts to less than 1 leaves the popup as it
// was.
void PurchaseDependantManager::onWonFreeSpinsPopup(Ref*) {
    if (!m_pCurrentInfo || m_pCurrentInfo->getBonusType() != PurchaseBarBonusInfo::FREE_SPINS_INCREASE) return;
    const int n = getCurrentStepReached();
    if (n < 1 || !m_nRegistered) return;
    const int extra = static_cast<int>(m_pCurrentInfo->getBonusForStep(n - 1));
    if (extra < 1) return;
    BaseStage* stage = usedLayer();
    auto* popup = stage ? dynamic_cast<FreeSpinWonLayer*>(stage->returnFreeSpinWonLayer()) : nullptr;
    if (!popup) return;
    popup->addFreeSpins(-extra);
    Sprite* badge = Sprite::create(Tools::imageNameByStage("extra_free_spins_won"));
    if (!badge) return;
    const Size size = popup->getContentSize();
    const Size own = badge->getContentSize();
    // Set off to the right of the popup's middle and slightly above it: for a popup of 400 by 300
    // and a badge of 80 by 60 this gives (240, 159).
    badge->setPosition(Vec2(size.width * 0.5f + own.width * 0.5f, size.height * 0.5f + own.height * 0.15f));
    badge->setRotation(10.f);
    const std::string text = "+" + std::to_string(extra);
    if (LabelBMFont* label = LabelBMFont::create(text, Tools::fontNameForName("LobbyFontBig"))) {
        label->setPosition(Vec2(own.width * 0.5f, own.height * 0.5f));
        badge->addChild(label);
    }
    popup->addChild(badge);
}

// A null object or one that is not an Integer fails the cast and the request is dropped, as it is
// when the tooltip could not be created.
void PurchaseDependantManager::onDisplayTooltipNotification(Ref* state) {
    auto* value = dynamic_cast<Integer*>(state);
    if (!value || !m_pTooltip) return;
    m_pTooltip->displayTooltip(static_cast<PURCHASE_BAR_STATE>(value->getValue()));
}

void PurchaseDependantManager::onStoreOpen(Ref*) {
    if (m_pTooltip) m_pTooltip->closeTooltip();
    openCoinStore(true);
}

// Opens the gem store for true and the coin store for false. Touches on the stage stay off from
// here until removeStore turns them on again, so each way out of an open store has to end there.
void PurchaseDependantManager::openCoinStore(bool gems) {
    BaseStage* stage = usedLayer();
    if (!m_nRegistered || !stage) return;
    stage->setTouchEnabled(false);
    // A backdrop still on a stage is reused, which spares a second one when the player switches
    // stores. One without a parent is a leftover kept alive by the retain below; its reference is
    // given back before a new one is made.
    if (!m_pStoreBackdrop || !m_pStoreBackdrop->getParent()) {
        if (m_pStoreBackdrop) m_pStoreBackdrop->release();
        m_pStoreBackdrop = Tools::initOpaqueBGEffect(stage, 0.6f, 180.f, false);
        if (m_pStoreBackdrop) {
            m_pStoreBackdrop->retain();
            m_pStoreBackdrop->setZOrder(kStoreBackdropZOrder);
        }
    }
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(kStoreSource), "location");
    AnalyticX::reportQXEvent(gems ? "GEM_STORE_OPEN" : "COIN_STORE_OPEN", parameters);

    CoinStoreOpener* store = StoreHooks::get().createCoinStore(kStoreSource);
    if (!store) {
        // No store means no callback will come, so the failure handler is called directly; it
        // removes the backdrop and turns touches back on.
        gems ? onFailedToOpenStoreGems() : onFailedToOpenStore();
        return;
    }
    // The tag is how removeStore finds the store again, as no pointer to it is kept. Its z-order
    // is one above the backdrop's.
    stage->addChild(store->openerNode(), kStoreZOrder, kStoreLayerTag);
    // The second callback leads to the opposite store: the gem store gets onOpenStore, which opens
    // coins, and the coin store gets onOpenGemStore.
    if (gems) {
        store->open(true, this, callfuncO_selector(PurchaseDependantManager::onStoreClosed),
                    callfuncO_selector(PurchaseDependantManager::onOpenStore),
                    callfuncO_selector(PurchaseDependantManager::onFailedToOpenStoreGems));
    } else {
        store->open(false, this, callfuncO_selector(PurchaseDependantManager::onStoreClosed),
                    callfuncO_selector(PurchaseDependantManager::onOpenGemStore),
                    callfuncO_selector(PurchaseDependantManager::onFailedToOpenStore));
    }
}

void PurchaseDependantManager::onStoreClosed(Ref* switching) {
    removeStore(StoreHooks::isSwitching(switching));
}

void PurchaseDependantManager::onOpenStore(Ref*) {
    openCoinStore(false);
}

void PurchaseDependantManager::onOpenGemStore(Ref*) {
    openCoinStore(true);
}

// The backdrop goes before the stage is looked up, so its reference is given back even when no
// machine is attached. When switching it stays, and the next openCoinStore finds it still on the
// stage.
void PurchaseDependantManager::removeStore(bool keepBackdrop) {
    if (!keepBackdrop && m_pStoreBackdrop) {
        m_pStoreBackdrop->removeFromParentAndCleanup(true);
        m_pStoreBackdrop->release();
        m_pStoreBackdrop = nullptr;
    }
    BaseStage* stage = usedLayer();
    if (!stage) return;
    stage->setTouchEnabled(true);
    if (Node* store = stage->getChildByTag(kStoreLayerTag)) store->removeFromParentAndCleanup(true);
}

// Passes false so that a backdrop kept from a switch goes too when the second store fails to open.
void PurchaseDependantManager::failedToOpenStore(const char* currency) {
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(kStoreSource), "location");
    parameters->setObject(String::create(currency), "currency");
    AnalyticX::reportQXEvent("COIN_STORE_FAILED_TO_OPEN", parameters);
    removeStore(false);
}

void PurchaseDependantManager::onFailedToOpenStore(Ref*) {
    failedToOpenStore("coins");
}

void PurchaseDependantManager::onFailedToOpenStoreGems(Ref*) {
    failedToOpenStore("gems");
}

void PurchaseDependantManager::onPurchaseDependantRegistered() {
    m_fProgress = 0.f;
    if (m_pBar) m_pBar->setPercentageProgress(0.f);
    grantBonusForCurrentProgress();
}

// Null while unattached, even if a stage exists; callers test the result, which keeps late store
// callbacks from touching a stage the manager has left.
BaseStage* PurchaseDependantManager::usedLayer() const {
    return m_nRegistered ? BaseStage::Instance() : nullptr;
}

void PurchaseDependantManager::setTouchEnabled(bool enabled) {
    if (BaseStage* stage = usedLayer()) stage->setTouchEnabled(enabled);
}
