/*
 * Collects offer popups until a screen can show them. Each kind has a list, a ready flag raised by
 * its popups' notification and a shown flag that keeps a second one of that kind back. A screen
 * calls dequeuePromotionsUnder, which checks that nothing stands in the way and then serves the
 * first ready kind of a fixed order, through takeOneAtATime, showAllAtOnce or steps of its own.
 * Spin events switch the display on and off in between. Listed popups are held by a reference that
 * whoever takes them out must release.
 */
#include "store/promotions/PromotionsManager.h"

#include <new>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/TouchDispatcher.h"
#include "data/AppSettings.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "nodes/Node.h"
#include "stage/BaseStage.h"
#include "store/inbox/DoublePackPromoLayer.h"
#include "store/inbox/GiftPromoLayer.h"
#include "store/inbox/OpenMachinePromoLayer.h"
#include "store/inbox/RewardedVideoAdPromoLayer.h"
#include "store/promotions/ConversionPromoLayer.h"
#include "store/promotions/EmailPromoLayer.h"
#include "store/promotions/FacebookConnectPromoLayer.h"
#include "store/promotions/InformationalPromoLayer.h"
#include "store/promotions/InteractiveVideoPromoLayer.h"
#include "store/promotions/LobbyFeaturedPromoData.h"
#include "store/promotions/OpenUrlPromoLayer.h"
#include "store/promotions/ScratchOffCardPromoData.h"
#include "store/promotions/SinglePackPromoLayer.h"
#include "store/promotions/VipSlidingPromoLayer.h"
#include "tools/ModalLayer.h"

// Raised by dequeuePromotionsUnderAfterTransition and lowered once a dequeue has run through its
// choice; a dequeue that is turned away early leaves it raised for the next one.
bool g_isAfterTransition = false;

namespace {

// Owns one reference to the shared manager, which releasePromotionsManager gives up.
PromotionsManager* g_sharedManager = nullptr;

// Reels settle between these: no offer comes up meanwhile.
const char* const kDisableEvents[] = {"BASESTAGE_PROCESS_SPIN_END_EVENT",
                                      "NOTIFICATION_MATCH_MACHINE_SIMULATE_SPIN_START"};
// These events set a plain switch, not a counter: one of them turns the display on however many
// disabling events came before.
const char* const kEnableEvents[] = {"BASESTAGE_END_OF_SPIN_EVENT", "CASCADING_END_OF_SPIN_EVENT",
                                     "NOTIFICATION_MATCH_MACHINE_NEXT_SPIN_ACTION_AVAILABLE_START"};

template <typename Layer>
void releaseAll(std::vector<Layer*>& list) {
    // The list is emptied before the first release, so code that runs while a popup is being freed
    // finds no pointer to it there.
    std::vector<Layer*> held;
    held.swap(list);
    for (Layer* popup : held) popup->release();
}

}  // namespace

// Creates the manager on first use. Code that may run during shutdown asks
// existingPromotionsManager instead, which does not bring it back.
PromotionsManager* PromotionsManager::getPromotionsManager() {
    if (!g_sharedManager) {
        SmartLogger::log("PromotionsManager::getPromotionsManager - created");
        g_sharedManager = new (std::nothrow) PromotionsManager();
        g_sharedManager->init();
    }
    return g_sharedManager;
}

// Makes a manager apart from the shared one, with its own lists and flags; it listens to the same
// notifications.
PromotionsManager* PromotionsManager::create() {
    auto* manager = new (std::nothrow) PromotionsManager();
    if (manager && manager->init()) {
        manager->autorelease();
        return manager;
    }
    delete manager;
    return nullptr;
}

void PromotionsManager::releasePromotionsManager() {
    PromotionsManager* manager = g_sharedManager;
    // Cleared before the release: while the destructor frees the waiting popups,
    // existingPromotionsManager already returns null, so they cannot reach a manager that is being
    // destroyed.
    g_sharedManager = nullptr;
    if (manager) manager->release();
}

PromotionsManager* PromotionsManager::existingPromotionsManager() {
    return g_sharedManager;
}

bool PromotionsManager::init() {
    // Display starts switched off, so offers that arrive early wait until an enabling event or a
    // direct call turns it on.
    _displayEnabled = false;
    for (int i = 0; i < kKindCount; ++i) _isReady[i] = _isShown[i] = false;
    observe();
    return true;
}

// Joins each kind's ready notification to the handler that raises its flag. A kind without an
// entry here would be loaded and listed but not become ready through its notification.
void PromotionsManager::observe() {
    qx::NotificationCenter* centre = qx::NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(PromotionsManager::singlePackPromoReady),
                        SinglePackPromoLayer::kReadyEvent);
    centre->addObserver(this, notification_selector(PromotionsManager::giftPromoReady), GiftPromoLayer::kReadyEvent);
    centre->addObserver(this, notification_selector(PromotionsManager::vipSlidingPromoReady),
                        VipSlidingPromoLayer::kReadyEvent);
    centre->addObserver(this, notification_selector(PromotionsManager::emailPromoReady), EmailPromoLayer::kReadyEvent);
    centre->addObserver(this, notification_selector(PromotionsManager::openMachinePromoReady),
                        OpenMachinePromoLayer::kReadyEvent);
    centre->addObserver(this, notification_selector(PromotionsManager::informationalPromoReady),
                        InformationalPromoLayer::kReadyEvent);
    centre->addObserver(this, notification_selector(PromotionsManager::openUrlPromoReady),
                        OpenUrlPromoLayer::kReadyEvent);
    centre->addObserver(this, notification_selector(PromotionsManager::conversionPromoReady),
                        ConversionPromoLayer::kReadyEvent);
    centre->addObserver(this, notification_selector(PromotionsManager::facebookPromoReady),
                        FacebookConnectPromoLayer::kReadyEvent);
    centre->addObserver(this, notification_selector(PromotionsManager::rewardedVideoAdPromoReady),
                        RewardedVideoAdPromoLayer::kReadyEvent);
    centre->addObserver(this, notification_selector(PromotionsManager::interactiveVideoPromoReady),
                        InteractiveVideoPromoLayer::kReadyEvent);
    centre->addObserver(this, notification_selector(PromotionsManager::doublePackPromoReady),
                        DoublePackPromoLayer::kReadyEvent);
    centre->addObserver(this, notification_selector(PromotionsManager::scratchOffCardPromoReady),
                        kScratchOffCardReadyEvent);
    // The lambdas hold a bare this. They are registered under this manager as observer, so the
    // destructor's removeAllObservers takes them away too.
    for (const char* name : kDisableEvents) centre->addObserver(this, name, [this](qx::Ref*) { disableDisplay(); });
    for (const char* name : kEnableEvents) centre->addObserver(this, name, [this](qx::Ref*) { enableDisplay(); });
}

PromotionsManager::~PromotionsManager() {
    // Observers go first, so that no notification reaches the manager while its lists are being
    // emptied.
    qx::NotificationCenter::getInstance()->removeAllObservers(this);
    resetAllPromotions();
}

void PromotionsManager::loadPromoForPlacement(const std::string& placement) {
    // Any other placement is ignored here; those are asked for through getPromoByPlacement
    // directly.
    if (placement == "lobby_featured_promo") getPromoByPlacement(placement);
}

bool PromotionsManager::vectorContainsString(const std::vector<std::string>& list, const std::string& text) {
    for (const std::string& entry : list) {
        if (entry == text) return true;
    }
    return false;
}

void PromotionsManager::vectorEraseString(std::vector<std::string>& list, const std::string& text) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == text) {
            // The erase invalidates the iterator, so the search ends here; of several equal
            // entries just the first goes.
            list.erase(it);
            return;
        }
    }
}

void PromotionsManager::getPromoByPlacement(const std::string& placement) {
    getPromoByPlacement(placement, nullptr);
}

void PromotionsManager::enableDisplay() {
    SmartLogger::log("PromotionsManager::enableDisplay");
    _displayEnabled = true;
}

void PromotionsManager::disableDisplay() {
    SmartLogger::log("PromotionsManager::disableDisplay");
    _displayEnabled = false;
}

void PromotionsManager::setDisplayEnabled(bool enabled) {
    if (enabled) {
        enableDisplay();
    } else {
        disableDisplay();
    }
}

void PromotionsManager::singlePackPromoReady(qx::Ref*) {
    // The notification carries no object, so the flag says that some popup of the kind has loaded,
    // not which one. takeOneAtATime therefore asks each popup for its picture.
    setPromoReady(PromoKind::SinglePack, true);
}

void PromotionsManager::giftPromoReady(qx::Ref*) {
    setPromoReady(PromoKind::Gift, true);
}

void PromotionsManager::vipSlidingPromoReady(qx::Ref*) {
    setPromoReady(PromoKind::VipSliding, true);
}

void PromotionsManager::appendSinglePackPromo(SinglePackPromoLayer* popup) {
    holdPopup(_singlePackPromoLayers, popup);
}

void PromotionsManager::appendGiftPromo(GiftPromoLayer* popup) {
    holdPopup(_giftPromoLayers, popup);
}

void PromotionsManager::appendVipSlidingPromo(VipSlidingPromoLayer* popup) {
    holdPopup(_vipSlidingPromoLayers, popup);
}

void PromotionsManager::queueReadyPromotion(qx::Node* popup) {
    holdPopup(_ready, popup);
}

// Looks at the flags and the general queue, not at the kinds' lists, so a flag can still be raised
// for a kind whose list is empty.
bool PromotionsManager::isAnyPromoReady() const {
    for (bool ready : _isReady) {
        if (ready) return true;
    }
    return !_ready.empty();
}

// Shows the newest loaded popup of a kind, unless one of the kind is already up. After a popup is
// taken the ready flag stays raised, so the rest of the list can follow at later dequeues. When
// one is already shown, or none has its picture, the flag is lowered and the list is kept.
template <typename Layer, typename Display>
void PromotionsManager::takeOneAtATime(PromoKind kind, std::vector<Layer*>& list, Display display, qx::Node* node,
                                       int z) {
    if (!isPromoShown(kind)) {
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            Layer* popup = *it;
            if (!popup->isImageLoaded()) continue;
            // Set before the display, so that a popup which closes during it can clear the flag
            // without having it raised again afterwards.
            setPromoShown(kind, true);
            // The list's reference goes once the display has placed it (or refused it).
            popup->retain();
            // A reverse iterator's base is one element further on, so the next one's base is this
            // popup: in a list a, b, c with the iterator at c, it points to c. The iterators are
            // invalid after the erase, which is why each path from here leaves the function.
            list.erase(std::next(it).base());
            popup->release();
            // A refused popup never runs its closing path: its shown flag would hold the kind back for good.
            if (!(this->*display)(popup, node, z)) setPromoShown(kind, false);
            popup->release();
            return;
        }
    }
    setPromoReady(kind, false);
}

// Empties a kind's list in one go, without looking at its shown flag, at the popups' pictures or
// at what the display answers. A popup that was refused is released like the others.
template <typename Layer, typename Display>
void PromotionsManager::showAllAtOnce(PromoKind kind, std::vector<Layer*>& list, Display display, qx::Node* node,
                                      int z) {
    std::vector<Layer*> popups;
    // The loop works on its own list, so a popup appended during a display cannot upset it.
    popups.swap(list);
    for (Layer* popup : popups) {
        (this->*display)(popup, node, z);
        popup->release();
    }
    setPromoReady(kind, false);
}

// First the conditions that make all offers wait, then one kind from the chain below, whose order
// is the priority. The chosen kind ends the chain even if it shows nothing: with SinglePack ready
// but no picture loaded, this call just lowers its flag, and the next call goes on to a later
// kind.
void PromotionsManager::dequeuePromotionsUnder(qx::Node* node, int z) {
    if (!node || !_displayEnabled) return;
    if (!AppSettings::getSeenFirstExperienceOnStageSelectLobby()) return;
    // The stage's own conditions apply only while the page state is 3; elsewhere the pointer is
    // null and they are skipped.
    BaseStage* stage = g_nPageState == 3 ? BaseStage::Instance() : nullptr;
    if (stage && stage->isBehindReelsDisplayed()) return;
    // A screen on its way (a level-up popup built in the next frame, a screen whose pictures are being decoded,
    // which holds the touches meanwhile) comes after an offer shown now, and would take the taps of the offer
    // drawn over it: the offers wait for it, and then for it to close.
    if (stage && stage->isLevelCompletePopupDue()) return;
    if (qx::Director::getInstance()->getTouchDispatcher()->isHoldingTouches()) return;
    // A machine's run of free spins or automatic spins goes on under an offer, and what its spins open (a money
    // train behind the reels, a level-up popup) would come over it or take its taps: the offers wait for the
    // run's end, all but the VIP tab, which is no popup.
    if (stage && (stage->isFreeSpinMode() || stage->isDuringAutoSpin())) {
        if (isPromoReady(PromoKind::VipSliding) && !_vipSlidingPromoLayers.empty()) {
            showAllAtOnce(PromoKind::VipSliding, _vipSlidingPromoLayers, &PromotionsManager::displayVipSlidingPromo,
                          node, z);
            // Lowered here because this branch returns before the end of the function; when no VIP
            // tab was shown the mark stays.
            g_isAfterTransition = false;
        }
        return;
    }
    // The offers wait until the popup above them closes.
    if (ModalLayer::isShownAbove(node, z)) return;

    if (isPromoReady(PromoKind::SinglePack) && !_singlePackPromoLayers.empty()) {
        takeOneAtATime(PromoKind::SinglePack, _singlePackPromoLayers, &PromotionsManager::displaySinglePackPromo, node,
                       z);
    } else if (isPromoReady(PromoKind::FacebookConnect) && !_facebookConnectPromoLayers.empty()) {
        takeOneAtATime(PromoKind::FacebookConnect, _facebookConnectPromoLayers,
                       &PromotionsManager::displayFacebookConnectPromo, node, z);
    } else if (isPromoReady(PromoKind::Informational) && !_informationalPromoLayers.empty()) {
        takeOneAtATime(PromoKind::Informational, _informationalPromoLayers,
                       &PromotionsManager::displayInformationalPromo, node, z);
    } else if (isPromoReady(PromoKind::Gift) && !_giftPromoLayers.empty()) {
        takeOneAtATime(PromoKind::Gift, _giftPromoLayers, &PromotionsManager::displayGiftPromo, node, z);
    } else if (isPromoReady(PromoKind::VipSliding) && !_vipSlidingPromoLayers.empty()) {
        showAllAtOnce(PromoKind::VipSliding, _vipSlidingPromoLayers, &PromotionsManager::displayVipSlidingPromo, node,
                      z);
    } else if (isPromoReady(PromoKind::OpenMachine) && !_openMachinePromoLayers.empty()) {
        takeOneAtATime(PromoKind::OpenMachine, _openMachinePromoLayers, &PromotionsManager::displayOpenMachinePromo,
                       node, z);
    } else if (isPromoReady(PromoKind::OpenUrl) && !_openUrlPromoLayers.empty()) {
        takeOneAtATime(PromoKind::OpenUrl, _openUrlPromoLayers, &PromotionsManager::displayOpenUrlPromo, node, z);
    } else if (isPromoReady(PromoKind::Email) && !_emailPromoLayers.empty() && canShowEmailPromoNow()) {
        // An email that is already shown, or not ready yet, still takes this turn, and the kinds
        // below wait. When canShowEmailPromoNow refuses, the chain goes on to them instead.
        if (!isEmailPromoShown()) {
            if (EmailPromoLayer* email = getReadyEmailPromo()) displayEmailPromo(email, node, z);
        }
    } else if (isPromoReady(PromoKind::ScratchOffCard) && !_scratchOffCardPromos.empty()) {
        if (isPromoShown(PromoKind::ScratchOffCard) || scratchOffFlowOpen()) {
            // The records stay in the list; lowering the flag lets the kinds below have their turn
            // at the next dequeue.
            setPromoReady(PromoKind::ScratchOffCard, false);
        } else {
            // The newest record is taken, and its list reference passes to this branch, which
            // releases it after the display.
            ScratchOffCardPromoData* record = _scratchOffCardPromos.back();
            _scratchOffCardPromos.pop_back();
            setPromoShown(PromoKind::ScratchOffCard, true);
            // A refused card opens nothing that could clear the flag later, so it is lowered at
            // once.
            if (!displayScratchOffCardPromoLayer(record, node)) setPromoShown(PromoKind::ScratchOffCard, false);
            record->release();
            // The transition mark stays for the screen's next dequeue.
            return;
        }
    } else if (isPromoReady(PromoKind::Conversion) && !_conversionPromoLayers.empty()) {
        takeConversion(node, z);
    } else if (isPromoReady(PromoKind::RewardedVideo) && !_rewardedVideoAdPromoLayers.empty()) {
        // One refused (no video to play) is not offered again.
        showAllAtOnce(PromoKind::RewardedVideo, _rewardedVideoAdPromoLayers,
                      &PromotionsManager::displayRewardedVideoAdPromo, node, z);
    } else if (isPromoReady(PromoKind::InteractiveVideo) && !_interactiveVideoPromoLayers.empty()) {
        showAllAtOnce(PromoKind::InteractiveVideo, _interactiveVideoPromoLayers,
                      &PromotionsManager::displayInteractiveVideoPromo, node, z);
    } else if (isPromoReady(PromoKind::DoublePack) && !_doublePackPromoLayers.empty()) {
        takeOneAtATime(PromoKind::DoublePack, _doublePackPromoLayers, &PromotionsManager::displayDoublePackPromo, node,
                       z);
    } else if (!_ready.empty()) {
        // This queue runs oldest first, unlike the lists above. The popup is added to its parent
        // before the queue's reference is released, or the release could free it.
        qx::Node* popup = _ready.front();
        _ready.pop_front();
        node->addChild(popup, z);
        popup->release();
    }
    g_isAfterTransition = false;
}

void PromotionsManager::dequeuePromotionsUnderAfterTransition(qx::Node* node, int z) {
    // Raised before the dequeue, so the displays it runs can already read it.
    g_isAfterTransition = true;
    dequeuePromotionsUnder(node, z);
}

// Empties the general queue and the emails; the other kinds' lists and all flags outside the email
// reset are left alone here.
void PromotionsManager::resetReceivedPromotionsQueue() {
    std::deque<qx::Node*> ready;
    ready.swap(_ready);
    for (qx::Node* popup : ready) popup->release();
    resetEmailPromos();
}

void PromotionsManager::resetAllPromotions() {
    resetReceivedPromotionsQueue();
    releaseAll(_singlePackPromoLayers);
    releaseAll(_giftPromoLayers);
    releaseAll(_vipSlidingPromoLayers);
    releaseAll(_openMachinePromoLayers);
    releaseAll(_informationalPromoLayers);
    releaseAll(_openUrlPromoLayers);
    releaseAll(_conversionPromoLayers);
    releaseAll(_facebookConnectPromoLayers);
    releaseAll(_rewardedVideoAdPromoLayers);
    releaseAll(_interactiveVideoPromoLayers);
    releaseAll(_doublePackPromoLayers);
    releaseAll(_lobbyFeaturedPromos);
    releaseAll(_scratchOffCardPromos);
    // A popup that takeOneAtATime put on screen has left its list and stays there, though its
    // kind's shown flag is lowered with the rest.
    for (int i = 0; i < kKindCount; ++i) _isReady[i] = _isShown[i] = false;
}
