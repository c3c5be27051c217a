/*
 * Hides the egg a find-item challenge is looking for among the symbols of a spin and shows it
 * being found. Registering on a stage picks the item and observes the stage's events: the spin's
 * start draws whether an egg appears, the placed result puts its picture on a random symbol, and
 * the reels' stop flies it away and announces it. _armed carries the draw from the first event to
 * the last, and _holdingMachine pairs the machine's wait with its end. The manager records a find
 * in the collection and the challenge through separate methods, which the spin handlers do not
 * call.
 */
#include "adventure/DragonEggsCollectionManager.h"

#include <algorithm>
#include <new>

#include "actions/Actions.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeChallengeOddsService.h"
#include "adventure/AdventureModeFindItemChallenge.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "collections/Collection.h"
#include "collections/Collections.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/SymbolSprite.h"
#include "tools/CShadowLayer.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kSpinStart = "BASESTAGE_PROCESS_SPIN_START_EVENT";
constexpr const char* kEndOfSpin = "BASESTAGE_END_OF_SPIN_EVENT";
constexpr const char* kStopSpinStart = "BASESTAGE_PROCESS_STOP_SPIN_START_EVENT";
constexpr const char* kExited = "BASESTAGE_EXITED_MACHINE";

// Null when no challenge is active or the active one is of another kind; the callers rely on this.
AdventureModeFindItemChallenge* activeFindItemChallenge() {
    return dynamic_cast<AdventureModeFindItemChallenge*>(
        AdventureModeChallengeManager::sharedManager()->getActiveChallenge());
}

// The centre of a node in world coordinates.
Vec2 worldCentreOf(Node* node) {
    // The centre is taken in the node's own space, where (0, 0) is its lower left corner, so the
    // anchor point plays no part: a 100 by 80 node gives (50, 40) before conversion.
    const Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
}

}  // namespace

DragonEggsCollectionManager* DragonEggsCollectionManager::sharedManager() {
    // Built once, on first use. A failed init leaves null for good, as the initialiser is not run
    // again.
    static DragonEggsCollectionManager* instance = [] {
        auto* manager = new (std::nothrow) DragonEggsCollectionManager();
        if (manager && !manager->init()) {
            delete manager;
            manager = nullptr;
        }
        return manager;
    }();
    return instance;
}

DragonEggsCollectionManager::~DragonEggsCollectionManager() {
    NotificationCenter::getInstance()->removeAllObservers(this);
}

bool DragonEggsCollectionManager::init() {
    if (!Node::init()) return false;
    Collections::getCollectionByTag(kCollectionTag);  // its record, made with the manager
    return true;
}

// The tag plays no part: the answer depends on the challenge in progress, so the hunt follows it
// to whichever machine it is played on.
bool DragonEggsCollectionManager::doesStageManagerHandleTheme(std::string tag) {
    (void)tag;
    AdventureModeChallenge* active = AdventureModeChallengeManager::sharedManager()->getActiveChallenge();
    return g_isInChallenge && active && active->getChallengeType() == AdventureModeChallengeTypeFindItem;
}

// The handlers fetch the stage through this method. It compares the remembered stage with the
// present one, so a stage that has been replaced is not touched.
BaseStage* DragonEggsCollectionManager::usedStage() const {
    if (!isRegistered()) return nullptr;
    return BaseStage::Instance() == _stage ? _stage : nullptr;
}

void DragonEggsCollectionManager::registerStageManager() {
    // Attached again without leaving the last machine: that attachment ends first.
    if (isRegistered()) unregisterStageManager();
    StageManager::registerStageManager();
    _stage = BaseStage::Instance();
    attachToStage(_stage, 0);
    // The two event names depend on the stage, so they are settled before observe(true) subscribes
    // to them.
    const SpinEvents events = spinEventsOf(_stage, kStopSpinStart, kEndOfSpin);
    _placedEvent = events.result;
    _foundEvent = events.stop;
    observe(true);
    setCollectionItemForCurrentChallenge();
}

// Called directly and also as the observer of the exit notification; the exit of another stage
// must not end this attachment.
void DragonEggsCollectionManager::unregisterStageManager(Ref* object) {
    if (isAnotherStagesExit(object)) return;
    observe(false);
    // The machine is being left: the egg and its flight go with it, and so does its wait.
    unscheduleUpdate();
    dropEgg();
    _armed = false;
    // If the end of a flight still arrives after this, endFlight finds the flag cleared and leaves
    // the machine alone.
    _holdingMachine = false;
    _stage = nullptr;
    StageManager::unregisterStageManager(object);
}

void DragonEggsCollectionManager::observe(bool on) {
    NotificationCenter* centre = NotificationCenter::getInstance();
    if (!on) {
        if (!_observing) return;
        // The removal uses the names stored at registration, so they must not change while
        // observing.
        for (const std::string& name : {std::string(kSpinStart), _placedEvent, _foundEvent, std::string(kExited)}) {
            centre->removeObserver(this, name);
        }
        _observing = false;
        return;
    }
    // Subscribing has no guard of its own. registerStageManager ends an earlier attachment first,
    // which keeps a handler from being added twice.
    centre->addObserver(this, notification_selector(DragonEggsCollectionManager::onSpinStart), kSpinStart);
    centre->addObserver(this, notification_selector(DragonEggsCollectionManager::onEggPlaced), _placedEvent);
    centre->addObserver(this, notification_selector(DragonEggsCollectionManager::onEggFound), _foundEvent);
    centre->addObserver(this, notification_selector(DragonEggsCollectionManager::unregisterStageManager), kExited);
    _observing = true;
}

// ---- the egg the challenge looks for ------------------------------------------------------------------------

std::string DragonEggsCollectionManager::firstItemNotFound(const AdventureModeChallenge* challenge) {
    auto* findItem = dynamic_cast<const AdventureModeFindItemChallenge*>(challenge);
    if (!findItem || !findItem->getItemsFound()) return "";
    // The order of keys() decides which missing item comes first.
    for (const std::string& item : findItem->getItemsFound()->keys()) {
        if (!findItem->isItemFound(item)) return item;
    }
    return "";
}

void DragonEggsCollectionManager::setCollectionItemForChallenge(AdventureModeChallenge* challenge) {
    const std::string item = firstItemNotFound(challenge);
    // With no item left to find, the previous one stays; onSpinStart refuses an item that was
    // already collected.
    if (!item.empty()) _currentItem = item;
}

void DragonEggsCollectionManager::setCollectionItemForCurrentChallenge() {
    setCollectionItemForChallenge(AdventureModeChallengeManager::sharedManager()->getActiveChallenge());
}

void DragonEggsCollectionManager::addCurrentItemToCollectionForChallenge(AdventureModeFindItemChallenge* challenge) {
    if (_currentItem.empty()) return;
    addCurrentItemToCollectionForChallenge(challenge, _currentItem);
}

void DragonEggsCollectionManager::addCurrentItemToCollectionForCurrentChallenge() {
    addCurrentItemToCollectionForChallenge(activeFindItemChallenge());
}

void DragonEggsCollectionManager::addCurrentItemToCollectionForChallenge(AdventureModeFindItemChallenge* challenge,
                                                                         const std::string& itemKey) {
    if (!challenge) return;
    if (Collection* collection = Collections::getCollectionByTag(challenge->getCollectionTag())) {
        // An item foreign to the collection is not added to it, yet the challenge below still
        // marks it as found.
        if (collection->isItemPartOfCollection(itemKey)) collection->addItemToCollection(itemKey);
    }
    challenge->setItemFound(itemKey);
}

// ---- the set ------------------------------------------------------------------------------------------------

bool DragonEggsCollectionManager::hasFinishedCollection() const {
    Collection* eggs = Collections::getCollectionByTag(kCollectionTag);
    return eggs && eggs->isComplete();
}

// Negative rewards are skipped and a negative factor counts as 0, so neither can pull the win
// below zero. Rewards of 100, -5 and 50 with a factor of 2 give 150 * 2 = 300, then limited by
// kCompleteWinCap.
double DragonEggsCollectionManager::completeWinFor(const std::vector<double>& challengeRewards,
                                                   double chapterRewardFactor) {
    double sum = 0.0;
    for (double reward : challengeRewards) {
        if (reward > 0.0) sum += reward;
    }
    const double win = sum * std::max(chapterRewardFactor, 0.0);
    return std::min(win, kCompleteWinCap);
}

double DragonEggsCollectionManager::getCollectionCompleteWin() const {
    // The manager's service carries the server's reward values; a fresh one the compiled-in ones.
    AdventureModeChallengeOddsService* odds = AdventureModeChallengeManager::sharedManager()->getOddsService();
    if (!odds) odds = AdventureModeChallengeOddsService::create();
    if (!odds) {
        SmartLogger::log("DragonEggsCollectionManager::getCollectionCompleteWin - no reward values");
        return 0.0;
    }
    std::vector<double> rewards;
    // Both end stages are included, with three challenges each. The chapter factor is applied once
    // to the sum, not to each reward.
    for (int stage = kFirstEggStage; stage <= kLastEggStage; ++stage) {
        for (int index = 0; index < 3; ++index)
            rewards.push_back(odds->calculateRewardForStageAndChallengeIndex(stage, index));
    }
    return completeWinFor(rewards, odds->getRewardValueForChapterComplete());
}

void DragonEggsCollectionManager::notifyEggFound() {
    Dictionary* info = Dictionary::create();
    info->setObject(String::create(kCollectionTag), "collectionType");
    // Read when the flight ends, not when the egg was drawn, so _currentItem has to stay the same
    // until then.
    info->setObject(String::create(_currentItem), "collectionItem");
    info->setObject(String::create(kItemFoundEvent), "notificationName");
    NotificationCenter::getInstance()->postNotification(kItemFoundEvent, info);
}

// ---- the spin -------------------------------------------------------------------------------------------------

void DragonEggsCollectionManager::onSpinStart(Ref*) {
    // Cleared before any check, so a draw left from an earlier spin cannot carry over when this
    // one returns early.
    _armed = false;
    AdventureModeFindItemChallenge* challenge = activeFindItemChallenge();
    if (!usedStage() || !challenge || _currentItem.empty()) return;
    Collection* eggs = Collections::getCollectionByTag(kCollectionTag);
    if (!eggs || eggs->wasItemCollected(_currentItem)) return;
    // The spin's one draw for whether an egg appears; the later handlers only look at _armed.
    _armed = RandomSource::oneChanceIn(challenge->getCollectionItemAppearanceOdds());
}

void DragonEggsCollectionManager::onEggPlaced(Ref*) {
    BaseStage* stage = usedStage();
    if (!_armed || !stage) return;
    std::vector<Sprite*> pictures;
    for (SymbolSprite* symbol : stage->getAllNextResultSymbolsArray()) {
        if (!symbol) continue;
        // The symbol's inner sprite is followed when it has one, otherwise the symbol itself.
        pictures.push_back(symbol->getM_sprite() ? symbol->getM_sprite() : symbol);
    }
    // A picture left from an earlier placing goes first, so at most one egg rides at a time.
    dropEgg();
    _egg = Sprite::create(Tools::imageNameByStageWithStage(_currentItem, kStage));
    if (!_egg || pictures.empty()) {
        // Found all the same when the reels stop, without a picture riding on them.
        SmartLogger::log("DragonEggsCollectionManager - the egg %s cannot ride on the reels", _currentItem.c_str());
        // Cleared also when the picture exists but there is no symbol to carry it. _armed stays
        // set, and flyEgg takes its path without a picture.
        _egg = nullptr;
        return;
    }
    // The list is not empty here, so the modulus is at least 1.
    _carrier = pictures[RandomSource::nextModulo(static_cast<uint32_t>(pictures.size()))];
    stage->addChild(_egg.get(), _carrier->getZOrder());
    // Positions the egg at once; otherwise it could be drawn at the stage's origin until the first
    // scheduled update.
    update(0.f);
    scheduleUpdate();
}

void DragonEggsCollectionManager::update(float) {
    BaseStage* stage = usedStage();
    if (!stage || !_egg || !_carrier) return;
    // The egg is a child of the stage, not of the symbol, so each frame carries the symbol's
    // centre through world space into the stage's space.
    _egg->setPosition(stage->convertToNodeSpace(worldCentreOf(_carrier.get())));
    // Follows the symbol when it changes layer during the spin, and touches the order only on a
    // change.
    if (_egg->getZOrder() != _carrier->getZOrder()) _egg->setZOrder(_carrier->getZOrder());
}

// Can be called with no egg present; it also lets go of the carrier.
void DragonEggsCollectionManager::dropEgg() {
    if (_egg) _egg->removeFromParentAndCleanup(true);
    _egg = nullptr;
    _carrier = nullptr;
}

void DragonEggsCollectionManager::onEggFound(Ref*) {
    BaseStage* stage = usedStage();
    if (!_armed || !stage) return;
    // The egg stops following its symbol, so flyEgg starts from where it came to rest.
    unscheduleUpdate();
    // A second stop event in the same spin finds nothing armed and is ignored.
    _armed = false;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(kFoundSound, kStage);
    stage->startWaiting();
    // Set together with startWaiting, so that endFlight knows a stopWaiting is owed.
    _holdingMachine = true;
    flyEgg(stage);
}

// Each way out leads to endFlight, at once when the overlay or the copy cannot be made, else from
// the last action. Without that the machine would be left waiting.
void DragonEggsCollectionManager::flyEgg(BaseStage* stage) {
    ModalLayer* overlay = _egg ? ModalLayer::create() : nullptr;
    if (!overlay) {
        dropEgg();
        endFlight();
        return;
    }
    stage->addChild(overlay, kOverlayZOrder, kOverlayTag);
    CShadowLayer* cover = Tools::initOpaqueBGEffect(overlay, 0.5f, 200.f, true);
    Sprite* copy = Sprite::createWithTexture(_egg->getTexture());
    // The world position is read before dropEgg takes the egg from its parent; the copy needs it
    // to start at the same spot on the overlay.
    const Vec2 world = _egg->getParent() ? _egg->getParent()->convertToWorldSpace(_egg->getPosition()) : Vec2::ZERO;
    dropEgg();
    if (!copy) {
        overlay->removeFromParentAndCleanup(true);
        endFlight();
        return;
    }
    copy->setPosition(overlay->convertToNodeSpace(world));
    overlay->addChild(copy, kOverlayZOrder);
    const Size window = Director::getInstance()->getWinSize();
    const Size egg = copy->getContentSize();
    // The resting place scales with the egg: in a window 800 high, an egg of 100 by 120 goes to
    // (82, 640), from 0.82 * 100 and 400 + 2 * 120.
    const Vec2 nest(egg.width * 0.82f, window.height * 0.5f + 2.f * egg.height);
    RefPtr<ModalLayer> flight = overlay;
    RefPtr<CShadowLayer> shade = cover;
    // The egg moves for 1.5 s, rests for 1 s and fades for 0.5 s; the cover then fades for another
    // 0.5 s, so the find is announced about 3.5 s after the stop. Ease-in at rate 2 starts slowly:
    // halfway through the move, a quarter of the path is covered.
    copy->runAction(Sequence::create(EaseIn::create(MoveTo::create(1.5f, nest), 2.f), DelayTime::create(1.f),
                                     FadeOut::create(0.5f), TZFuncHelper::create([this, flight, shade](Node* flown) {
                                         flown->removeFromParentAndCleanup(true);
                                         // The overlay goes before endFlight, so the machine does
                                         // not resume underneath a modal layer.
                                         auto removeOverlay = [this, flight] {
                                             flight->removeFromParentAndCleanup(true);
                                             endFlight();
                                         };
                                         if (!shade) {
                                             removeOverlay();
                                             return;
                                         }
                                         // The cover goes with the overlay.
                                         shade->runAction(Sequence::create(
                                             FadeOut::create(0.5f), TZFuncHelper::create(removeOverlay), nullptr));
                                     }),
                                     nullptr));
}

void DragonEggsCollectionManager::endFlight() {
    // Posted first because observers run during the call, and the completed state checked below
    // may be their doing.
    notifyEggFound();
    // False once the machine has been left: the find is still announced, but there is no wait to
    // end.
    if (!_holdingMachine) return;
    _holdingMachine = false;
    // A find that completed the challenge leaves the machine to the completion popup and the way to the map.
    AdventureModeChallenge* active = AdventureModeChallengeManager::sharedManager()->getActiveChallenge();
    if (active && active->getState() == AdventureModeChallengeStateCompleted) return;
    if (BaseStage* stage = usedStage()) stage->stopWaiting();
}
