// The adventure map's gates, unlocks and chapter completion (a part of AdventureMapLayer; its header lists the other
// files): the gate popup and the gem-locked chapter, the opening of a new chapter's gate and of a new stage, the
// chapter-complete experience with its reward, and the stage-complete tooltip.

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "adventure/AdventureMapGatePopup.h"
#include "adventure/AdventureMapLayer.h"
#include "adventure/AdventureMapStage.h"
#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeFindItemChallenge.h"
#include "adventure/DragonEggsCollectionManager.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/BackupManager.h"
#include "data/Dictionary.h"
#include "data/ReplyReader.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/ScreenOpening.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/ModalLayer.h"
#include "tools/Tools.h"

// ---- gates, unlocks and chapter completion -----------------------------------------------------------

namespace {
// Each base name is completed with "_" and a frame number. registerMapFrames stores the lock and
// door pictures under those names and framesOver looks them up again, so both have to use the same
// base and the same range.
constexpr const char* kLockFrames = "adventure_map_chapter_gate_lock";
constexpr const char* kDoorFrames = "adventure_map_chapter_gate";
constexpr const char* kShatterFrames = "adventure_map_lock_shatter";
// The three arrays run in parallel: place 0 is gold (tag 3), place 1 silver (tag 2), place 2
// bronze (tag 1). A change of order in one has to be made in the others.
constexpr int kCounterTags[] = {3, 2, 1};
constexpr const char* kCounterKeys[] = {"challengeIndicatorGold", "challengeIndicatorSilver",
                                        "challengeIndicatorBronze"};
constexpr const char* kLabelKeys[] = {"labelGold", "labelSilver", "labelBronze"};
// Only a starting value for the Animation: framesOver sets the whole length afterwards, so this
// number does not decide how fast a gate opens.
constexpr float kFrameDelay = 0.01f;
constexpr int kFindItemChallengeType = 3;
constexpr int kDragonEggsChapter = 7;
constexpr const char* kStageCompleteToolTip = "bubble-stage-clear-tooltip";
constexpr const char* kStageCompleteToolTipClose = "button-X-tooltip_unpressed";
constexpr const char* kStageCompleteToolTipClosePressed = "button-X-tooltip_pressed";

// A sequence of steps at their moments (seconds from its start, in order) on the node.
void runTimeline(qx::Node* node, std::initializer_list<std::pair<float, std::function<void()>>> steps) {
    std::vector<qx::FiniteTimeAction*> actions;
    float at = 0.f;
    for (const auto& step : steps) {
        // Delays are the gaps between moments: steps at 0, 1 and 1.5 give no delay, then 1 s, then
        // 0.5 s. Two steps at the same moment run one after the other with no delay between them.
        if (step.first > at) actions.push_back(qx::DelayTime::create(step.first - at));
        // With max, a step listed with an earlier moment than the one before it runs straight
        // after that one and does not shift the steps that follow.
        at = std::max(at, step.first);
        actions.push_back(qx::CallFunc::create(step.second));
    }
    // The whole timeline is one action of the node, so it lasts only as long as the node keeps its
    // actions: stopping them drops the steps still to come.
    node->runAction(qx::Sequence::create(actions));
}

// Builds an animation from frames base_first to base_last, both included, and stretches it to the
// given seconds: 20 lock frames over 1 s show for 0.05 s each. The frames must already be in the
// cache. One that is not found is left out, and the others share the time.
qx::Animate* framesOver(const char* base, int first, int last, float seconds) {
    qx::SpriteFrameCache* cache = qx::SpriteFrameCache::getInstance();
    std::vector<qx::SpriteFrame*> frames;
    for (int i = first; i <= last; ++i) {
        if (qx::SpriteFrame* frame = cache->findSpriteFrame(std::string(base) + "_" + std::to_string(i)))
            frames.push_back(frame);
    }
    qx::Animate* animate = qx::Animate::create(qx::Animation::createWithSpriteFrames(frames, kFrameDelay));
    if (animate) animate->setDuration(seconds);
    return animate;
}
}  // namespace

// Loads each numbered picture as a sprite and puts its whole area into the shared frame cache
// under the picture's own name, which is where framesOver finds it. Has to run before the
// animation is built.
void AdventureMapLayer::registerMapFrames(const char* base, int first, int last) {
    qx::SpriteFrameCache* cache = qx::SpriteFrameCache::getInstance();
    for (int i = first; i <= last; ++i) {
        const std::string name = std::string(base) + "_" + std::to_string(i);
        qx::Sprite* sprite = createMapSpriteWithName(name);
        // A picture that cannot be loaded is passed over, so the animation later has one frame
        // fewer and does not fail.
        if (!sprite || !sprite->getTexture()) continue;
        const qx::Size size = sprite->getContentSize();
        cache->addSpriteFrame(
            qx::SpriteFrame::createWithTexture(sprite->getTexture(), qx::Rect(0.f, 0.f, size.width, size.height)),
            name);
    }
}

// A node's position is given in its parent's space, so the parent does the conversion. A node
// without a parent has its position returned unchanged.
qx::Vec2 AdventureMapLayer::worldPosition(const qx::Node* node) const {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// Takes a zero-based stage index, unlike getStageNumber(), which counts from 1. The division picks
// the chapter, the tag picks the stage within it. Gives null for a negative index and for a
// chapter whose background is not built, so callers have to check.
AdventureMapStage* AdventureMapLayer::stageNodeForIndex(int index) const {
    if (index < 0) return nullptr;
    qx::Sprite* bg = getChapterBg(index / kStagesPerChapter);
    return bg ? dynamic_cast<AdventureMapStage*>(bg->getChildByTag(getStageForChapter(index))) : nullptr;
}

// -- gates

void AdventureMapLayer::openGemStoreShortOfGems(const char* message) {
    // Both gem purchases here, the gate's and the gem-locked chapter's, turn to this when the
    // balance is too small. Nothing is charged on this path.
    SmartLogger::log("%s", message);
    b_OpenGemsTab = true;
    playSoundUIMenuItemTouched();
    dispCoinStoreLayer();
}

// The popup is found through its container's parent, so clearing p_GatePopupContainer is enough to
// make the map count as having no gate popup.
AdventureMapGatePopup* AdventureMapLayer::getGatePopup() const {
    return p_GatePopupContainer ? dynamic_cast<AdventureMapGatePopup*>(p_GatePopupContainer->getParent()) : nullptr;
}

void AdventureMapLayer::onGatePressed(qx::Sprite* gate, int chapter) {
    // A latch against a second tap while the popup is being prepared or shown. It is released when
    // the popup closes and gives touches back, when the popup cannot be created, and at the start
    // of completeChapterWithGems.
    if (b_GateTouched) return;
    b_GateTouched = true;
    // The gate stands in the chapter before the one it guards: the gate of chapter 2 asks whether
    // chapter 3 is locked.
    if (!AdventureModeChallengeManager::sharedManager()->isChapterLocked(chapter + 1)) return;
    playSoundUIMenuItemTouched();
    showGatePopup(gate, chapter);
}

void AdventureMapLayer::showGatePopup(qx::Sprite* gate, int chapter) {
    SmartLogger::log("AdventureMapLayer::showGatePopup - chapter %d", chapter);
    if (getGatePopup()) return;
    // Built the frame after its pictures are decoded (a second call meanwhile finds it up by then).
    const qx::RefPtr<qx::Sprite> held(gate);
    // The callback runs later, so it holds the gate by RefPtr: the sprite stays valid even if its
    // chapter is freed while the pictures are decoded.
    openScreenWhenDecoded(this, AdventureMapGatePopup::pictures(this, chapter), [this, held, chapter] {
        if (getGatePopup()) return;
        AdventureMapGatePopup* popup = AdventureMapGatePopup::create(this, held.get(), chapter);
        if (!popup) {
            // With no popup there will be no closing call to release the latch, so it is released
            // here; otherwise the gate would ignore further taps.
            b_GateTouched = false;
            return;
        }
        // The tap that opened it has ended: the wheel is not held while the popup is up.
        b_IsTouchEnabled = false;
        b_IsTouching = false;
        // From here on getGatePopup() can find the popup, and showGatePopup refuses a second one.
        p_GatePopupGate = held.get();
        p_GatePopupContainer = popup->getContainer();
        addChild(popup, AdventureMapGatePopup::kZOrder);
    });
}

// Called with giveTouchesBack false, it removes the popup but leaves the gate latch and the map's
// touches as they are, for a caller that has more to do before the player may touch the map again.
void AdventureMapLayer::onGatePopupClosed(AdventureMapGatePopup* popup, bool giveTouchesBack) {
    // The pointers are cleared only if they belong to this popup, so closing another one does not
    // lose track of the one on show. The comparison comes before the removal, which may free the
    // popup.
    if (popup && popup->getContainer() == p_GatePopupContainer) {
        p_GatePopupContainer = nullptr;
        p_GatePopupGate = nullptr;
    }
    if (popup) popup->removeFromParentAndCleanup(true);
    if (!giveTouchesBack) return;
    b_GateTouched = false;
    b_IsTouchEnabled = true;
}

// Buys the completion of a chapter: charges the gems, marks the chapter's challenges, completes
// the chapter, unlocks the next if possible, stores the progress and restarts the map. Returns
// false only when the purchase is refused, and then progress and gems are unchanged.
bool AdventureMapLayer::completeChapterWithGems(int chapter, int price) {
    b_GateTouched = false;
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    // Completed (won or bought) before a stop that lost the map's file: completed again, nothing charged and
    // nothing owed again.
    const bool completedBefore = manager->isChapterRewardEarned(chapter);
    // A negative price is refused, since subtracting it would add gems. With 30 gems a price of 50
    // opens the store, while a price of 30 goes through and leaves 0. A chapter completed before
    // skips this test, as it costs nothing.
    if (!completedBefore && (price < 0 || g_rMyGems < price)) {
        openGemStoreShortOfGems("user doesnt have enough gems to complete chapter, opening gem store");
        return false;
    }
    if (completedBefore) {
        SmartLogger::log(
            "AdventureMapLayer::completeChapterWithGems - chapter %d was completed before: nothing charged", chapter);
    } else {
        // The reward (with the skipped challenges' rewards) is owed in the commit that takes the gems.
        manager->setExtraRewardsForSkippedChallenges(chapter);
        manager->oweChapterReward(chapter, false);
        // The price is widened to 64 bits before the sign is turned, and the wallet receives a
        // negative amount: a price of 50 is booked as -50.
        Wallet::addToGems(-static_cast<int64_t>(price), "AdventureMapLayer::completeChapterWithGems");
        qx::Dictionary* parameters = qx::Dictionary::create();
        parameters->setObject(qx::Integer::create(chapter), "chapterIndex");
        parameters->setObject(qx::Integer::create(price), "gemPrice");
        AnalyticX::reportQXEvent("CHAPTER_BOUGHT_WITH_GEMS", "parameters", parameters);
    }
    // Runs for a chapter completed before as well, because the states of its challenges may be
    // gone along with the map's file. A stage without a challenge list is passed over.
    for (qx::Ref* index : *manager->getStageIndicesForChapter(chapter)) {
        qx::Array* challenges = manager->getChallengesForStage(static_cast<qx::Integer*>(index)->getValue());
        if (!challenges) continue;
        for (qx::Ref* object : *challenges) {
            auto* challenge = dynamic_cast<AdventureModeChallenge*>(object);
            if (!challenge) continue;
            challenge->setState(3);
            auto* find = dynamic_cast<AdventureModeFindItemChallenge*>(challenge);
            // Eggs are collected only when all three hold: the object is a find-item challenge,
            // its type is 3 and it belongs to chapter 7. This way a bought chapter gives the same
            // collection items without the challenges being played.
            if (find && challenge->getChallengeType() == kFindItemChallengeType &&
                challenge->getChapterIndex() == kDragonEggsChapter) {
                DragonEggsCollectionManager* eggs = DragonEggsCollectionManager::sharedManager();
                eggs->setCollectionItemForChallenge(challenge);
                eggs->addCurrentItemToCollectionForChallenge(find);
            }
        }
    }
    manager->setChapterCompleted(chapter, true);
    manager->unlockNextChapterIfPossible(chapter);
    // Saved before it is loaded again, so that what is read back already holds the challenge
    // states, the completion and the unlock made above. The backup comes after both and the
    // restart last, when the progress is stored.
    manager->saveProgressData();
    manager->loadProgressData();
    if (BackupManager* backup = BackupManager::sharedManager()) {
        backup->backupUserData("vellora_trail_update_progress", true);
    }
    restart();
    return true;
}

// Shows the offer to open a map chapter for gems. Picture, buttons, icon and price are each
// optional: one that cannot be created is left out and the rest of the popup is still shown.
void AdventureMapLayer::dispChapterGemLockedPopup(const std::string& mapChapterTag, int gemPrice) {
    ModalLayer* popup = ModalLayer::create();
    if (!popup) return;
    const qx::Vec2 centre(sz_WinSize.width * 0.5f, sz_WinSize.height * 0.5f);
    qx::Sprite* picture = createMapSpriteWithName("unlock_chapter_by_gems_popup");
    // Without the picture the height counts as 0, and both buttons then sit at the middle of the
    // screen and not below it.
    const float pictureHeight = picture ? picture->getContentSize().height : 0.f;
    if (picture) {
        picture->setPosition(centre);
        popup->addChild(picture, 1);
    }
    // The popup is removed by an action and not directly, because close() is called from a button
    // that is itself a child of the popup: removing it at once could free the button while its
    // callback is still running.
    const auto close = [popup] {
        popup->runAction(qx::Sequence::create(qx::DelayTime::create(0.f), qx::RemoveSelf::create(true), nullptr));
    };
    qx::MenuItemImage* buy = qx::MenuItemImage::create(
        getMapImageFullPathWithName("unlock_chapter_by_gems_btn_buy_static"),
        getMapImageFullPathWithName("unlock_chapter_by_gems_btn_buy_pressed"),
        [this, mapChapterTag, gemPrice, close](qx::Ref*) {
            // The balance is read when the button is pressed, not when the popup is built, so gems
            // gained or spent in between count.
            if (g_rMyGems < gemPrice || gemPrice < 0) {
                openGemStoreShortOfGems("user doesnt have enough gems, opening gem store");
            } else {
                Wallet::addToGems(-static_cast<int64_t>(gemPrice), "AdventureMapLayer::dispChapterGemLockedPopup");
                // The unlock is recorded under the chapter's tag right after the charge and before
                // the chapter is opened, so the purchase does not depend on the opening.
                AppSettings::setIsMapChapterUnlockedByGems(mapChapterTag, true);
                SmartLogger::log("user unlocked %s map chatper with %d Gems", mapChapterTag.c_str(), gemPrice);
                openMapChapter(mapChapterTag);
                qx::Dictionary* parameters = qx::Dictionary::create();
                parameters->setObject(qx::String::create(mapChapterTag), "chapterTag");
                parameters->setObject(qx::Integer::create(gemPrice), "gemPrice");
                AnalyticX::reportQXEvent("UNLOCKED_MAP_CHAPTER_WITH_GEMS", "parameters", parameters);
            }
            // Closes in both cases: after a purchase, and after the gem store was opened for a
            // player who is short of gems.
            close();
        });
    qx::MenuItemImage* no = qx::MenuItemImage::create(
        getMapImageFullPathWithName("unlock_chapter_by_gems_btn_no_static"),
        getMapImageFullPathWithName("unlock_chapter_by_gems_btn_no_pressed"), [close](qx::Ref*) { close(); });
    qx::Menu* menu = qx::Menu::create();
    menu->setPosition(qx::Vec2::ZERO);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    if (buy) {
        buy->setTag(kGemLockBuyTag);
        const qx::Size b = buy->getContentSize();
        // The buttons meet at the middle: with a width of 200 the buy button is centred 100 to the
        // left and the other 100 to the right. A picture 600 high puts both 270 below the centre.
        buy->setPosition(qx::Vec2(centre.x - b.width * 0.5f, centre.y - pictureHeight * 0.45f));
        if (qx::Sprite* gem = createMapSpriteWithName("unlock_chapter_by_gems_gem_icon")) {
            // Icon and price are children of the button, so they are placed as shares of its size
            // and move with it when it is pressed or shifted.
            gem->setPosition(qx::Vec2(b.width * 0.68f, b.height * 0.5f));
            buy->addChild(gem);
        }
        if (qx::LabelBMFont* price = createMapFontWithName("adventure_map_stage_font_big", std::to_string(gemPrice))) {
            price->setScale(0.9f);
            price->setPosition(qx::Vec2(b.width * 0.42f, b.height * 0.47f));
            buy->addChild(price);
        }
        menu->addChild(buy);
    }
    if (no) {
        no->setTag(kGemLockNoTag);
        // Without a buy button the width is 0 and the remaining button stands in the middle.
        const float buyWidth = buy ? buy->getContentSize().width : 0.f;
        no->setPosition(qx::Vec2(centre.x + buyWidth * 0.5f, centre.y - pictureHeight * 0.45f));
        menu->addChild(no);
    }
    popup->addChild(menu, 2);
    if (qx::Node* dimmer = Tools::initOpaqueBGEffect(popup, 0.2f, 200.f, true))
        dimmer->setPositionX(dimmer->getPositionX() + Tools::getLeftMargin());
    addChild(popup, kGemLockPopupZOrder);
}

// -- unlocks

void AdventureMapLayer::unlockNewChapter() {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    b_IsTouchEnabled = false;
    b_IsBusy = false;
    // Lock and door frames are registered before onNewChapterUnlocked starts its timeline, which
    // builds both animations from the cache.
    registerMapFrames(kLockFrames, 1, 20);
    registerMapFrames(kDoorFrames, 1, 78);
    const int s = manager->getUnlockedStageIndex();
    if (AdventureMapStage* stage = getStage(s)) stage->changeStageState(false);
    // Player and counter are set back to the moment before the unlock, so that the move can be
    // shown. With an unlocked index of 7 and a counter of 8, the player goes to index 6 and the
    // counter to 7; when the stage opens, onNewStageUnlocked brings them to 7 and 8.
    n_PlayerCurrentStage = s - 1;
    setPlayerMarker();
    n_LastUnlockedStageNumber -= 1;
    onNewChapterUnlocked();
}

// Plays the opening of the gate in the chapter before the unlocked one, then passes control to
// onNewStageUnlocked for the first stage behind it. It expects the frames to be registered and the
// player to be set back, as unlockNewChapter does.
void AdventureMapLayer::onNewChapterUnlocked() {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    b_IsTouchEnabled = false;
    // The parts of an earlier unlock are released first. create() gives an autoreleased
    // dictionary, so the retain below keeps the new one beyond this call.
    QX_SAFE_RELEASE_NULL(p_GateParts);
    p_GateParts = qx::Dictionary::create();
    p_GateParts->retain();
    const int k = manager->getUnlockedChapterIndex();
    // The opening gate belongs to the chapter before: for an unlocked chapter 3 it is looked for
    // in the background of chapter 2.
    qx::Sprite* bg = getChapterBg(k - 1);
    qx::Node* lastStage = bg ? bg->getChildByTag(6) : nullptr;
    // The parts are nested: the gate in the background, the doors in the gate, the lock in the
    // doors, the counters beside the doors, and a label in each counter. A part that is not found
    // makes everything inside it null too.
    auto* gate = bg ? dynamic_cast<qx::Sprite*>(bg->getChildByTag(kGateTag)) : nullptr;
    auto* doors = gate ? dynamic_cast<qx::Sprite*>(gate->getChildByTag(0)) : nullptr;
    auto* lock = doors ? dynamic_cast<qx::Sprite*>(doors->getChildByTag(0)) : nullptr;
    if (lastStage) p_GateParts->setObject(lastStage, "lastStage");
    if (gate) p_GateParts->setObject(gate, "gate");
    for (qx::Node* part : {static_cast<qx::Node*>(doors), static_cast<qx::Node*>(lock)}) {
        if (part) part->setVisible(true);
    }
    if (doors) p_GateParts->setObject(doors, "doors");
    if (lock) p_GateParts->setObject(lock, "lock");
    qx::Node* counters[3] = {};
    qx::Node* labels[3] = {};
    for (int i = 0; i < 3; ++i) {
        counters[i] = gate ? gate->getChildByTag(kCounterTags[i]) : nullptr;
        labels[i] = counters[i] ? counters[i]->getChildByTag(0) : nullptr;
        // A counter that is not there has no label either, so both places stay null and the steps
        // below pass them over.
        if (!counters[i]) continue;
        counters[i]->setVisible(true);
        p_GateParts->setObject(counters[i], kCounterKeys[i]);
        if (labels[i]) p_GateParts->setObject(labels[i], kLabelKeys[i]);
    }
    if (!gate) SmartLogger::log("AdventureMapLayer::onNewChapterUnlocked - no gate of chapter %d is built", k - 1);

    // The steps that move gate, lock and doors check their parts first, so with no gate built the
    // sounds still play and the stage unlock at the end still comes.
    runTimeline(
        this,
        {
            {0.f, [this, lastStage] { rotateWorldViewToStage(dynamic_cast<AdventureMapStage*>(lastStage), 1.f); }},
            {1.f, [this] { playSoundGateOpeningBackground(); }},
            {1.5f,
             [gate, lock, counters, labels] {
                 if (!gate) return;
                 // The counters move in the gate's space but the lock's position is in the doors'
                 // space, so it goes through world space to the gate's.
                 const qx::Vec2 target =
                     lock ? gate->convertToNodeSpace(lock->getParent()->convertToWorldSpace(lock->getPosition()))
                          : qx::Vec2::ZERO;
                 for (int i = 0; i < 3; ++i) {
                     if (counters[i]) {
                         counters[i]->runAction(
                             qx::Spawn::create(qx::EaseInOut::create(qx::MoveTo::create(1.f, target), 2.f),
                                               qx::FadeOut::create(1.f), qx::ScaleTo::create(1.f, 0.2f), nullptr));
                     }
                     // The label gets a fade of its own and does not depend on the counter's
                     // opacity being passed down to it.
                     if (labels[i]) labels[i]->runAction(qx::FadeOut::create(1.f));
                 }
             }},
            {2.5f,
             [this, lock] {
                 // The counters set off at 1.5 s and take 1 s, so they reach the lock at 2.5 s,
                 // just as it starts to open. A change to one time needs the other changed too.
                 if (lock) playAnimationLockOpens(lock);
                 playSoundGateOpeningLock();
             }},
            {4.5f,
             [this, doors] {
                 // The lock's animation runs from 2.5 to 3.5 s, which leaves a pause of 1 s before
                 // the doors move.
                 if (doors) playAnimationDoorOpens(doors);
                 playSoundGateOpeningDoors();
             }},
            {6.f, [this] { playSoundGateOpeningDoorsSparkles(); }},
            {kChapterUnlockSeconds,
             [this] {
                 // The chapter flag is reset only now, after the gate has opened: if the layer
                 // goes away earlier, the unlock still counts as not shown.
                 onNewStageUnlocked();
                 AdventureModeChallengeManager::sharedManager()->resetNewChapterUnlockedFlag();
             }},
        });
}

void AdventureMapLayer::playAnimationLockOpens(qx::Sprite* lock) {
    if (qx::Animate* open = framesOver(kLockFrames, 1, 20, 1.f)) lock->runAction(open);
}

void AdventureMapLayer::playAnimationDoorOpens(qx::Sprite* doors) {
    // The doors play their frames for 5 s and fade only after the last one, for 2 s more. Without
    // the animation the fade is dropped too and the doors stay visible.
    if (qx::Animate* open = framesOver(kDoorFrames, 1, 78, 5.f))
        doors->runAction(qx::Sequence::create(open, qx::FadeOut::create(2.f), nullptr));
}

void AdventureMapLayer::unlockNewStage() {
    const int s = AdventureModeChallengeManager::sharedManager()->getUnlockedStageIndex();
    // The same setting back as in unlockNewChapter: the marker starts on the stage before the new
    // one, and onNewStageUnlocked moves it on.
    n_PlayerCurrentStage = s - 1;
    setPlayerMarker();
    n_LastUnlockedStageNumber -= 1;
    onNewStageUnlocked();
}

// Shows the marker going from the player's stage to the newly opened one. Both unlockNewStage and
// the end of the gate's timeline lead here, after they have lowered the stage counter by one, so
// here it serves as the zero-based index of the stage to open.
void AdventureMapLayer::onNewStageUnlocked() {
    b_IsTouchEnabled = false;
    b_IsBusy = false;
    registerMapFrames(kShatterFrames, 0, 19);
    AdventureMapStage* from = nullptr;
    AdventureMapStage* to = nullptr;
    // The stage after the player's must still have a slot: with 10 slots a player at index 8 can
    // go on to 9, but from index 9 there is nowhere to go and both pointers stay null.
    if (n_PlayerCurrentStage + 1 < getStageSlotCount()) {
        from = stageNodeForIndex(n_PlayerCurrentStage);
        to = stageNodeForIndex(n_LastUnlockedStageNumber);
    }
    if (!from || !to) {
        // The stage to open lies past the map's slots (or its chapter is not built): nothing moves, and the
        // map is given back as at the end of an unlock.
        SmartLogger::log("AdventureMapLayer::onNewStageUnlocked - no stage %d to open on the map",
                         n_PlayerCurrentStage + 2);
        // Touches were switched off above and no timeline will run on this path, so the stage flag
        // is reset and the touches are given back here, along with the music.
        finishStageUnlock();
        b_IsMusicEnabled = true;
        playBackgroundTuneForChapter(n_CurrentChapter);
        return;
    }
    // Held through the sequence: a chapter freed while the wheel turns takes its stages along.
    setUnlockStages(from, to);
    // The starting picture: the player's stage looks pressed and the new one is still closed,
    // although the progress already counts it as unlocked.
    from->changeToPressedState(true);
    to->changeStageState(false);
    // The steps use the two member pointers and not the local ones, because setUnlockStages holds
    // a reference to those until 3.8 s. The view turns to the old stage first, then from 1.4 to
    // 2.4 s to the new one.
    runTimeline(this, {
                          {0.f, [this] { rotateWorldViewToStage(p_UnlockFromStage, 0.5f); }},
                          {1.1f, [this] { p_UnlockFromStage->hidePlayerMarker(); }},
                          {1.4f, [this] { rotateWorldViewToStage(p_UnlockToStage, 1.f); }},
                          {2.f, [this] { p_UnlockToStage->playBuildUpParticle(); }},
                          {2.8f,
                           [this] {
                               // The marker gets its picture before it is shown on the new stage.
                               p_UnlockToStage->setPlayerMarkerImage(p_PlayerMarkerImage);
                               p_UnlockToStage->showPlayerMarker(false);
                               p_UnlockToStage->playUnlockAnimation();
                           }},
                          {3.3f,
                           [this] {
                               p_UnlockToStage->changeStageState(true);
                               // The order matters: the player takes the counter while it is still
                               // an index, and only then does it become a stage number again. From
                               // a counter of 7 the player ends at 7 and the counter at 8.
                               n_PlayerCurrentStage = n_LastUnlockedStageNumber;
                               n_LastUnlockedStageNumber += 1;
                               finishStageUnlock();
                               // Reaching stage 2 on a map other than kStage starts the first-time
                               // experience. finishStageUnlock has just given the touches back, so
                               // they have to be taken away again before it begins.
                               if (p_UnlockToStage->getStageNumber() == 2 && s_MapTag != kStage) {
                                   b_IsTouchEnabled = false;
                                   startChallengeCompleteFirstTimeExperience();
                               }
                           }},
                          {3.8f,
                           [this] {
                               // The pressed look passes to the new stage, then both stages are
                               // released. No later step may use the two pointers, as they are
                               // null from here on.
                               p_UnlockFromStage->changeToPressedState(false);
                               p_UnlockToStage->changeToPressedState(true);
                               setUnlockStages(nullptr, nullptr);
                           }},
                          {kStageUnlockSeconds,
                           [this] {
                               b_IsMusicEnabled = true;
                               playBackgroundTuneForChapter(n_CurrentChapter);
                           }},
                      });
}

// Replaces the pair of held stages, and with two nulls lets them go. The new ones are retained
// before the old ones are released, so a stage that is in both pairs is not freed in between.
void AdventureMapLayer::setUnlockStages(AdventureMapStage* from, AdventureMapStage* to) {
    QX_SAFE_RETAIN(from);
    QX_SAFE_RETAIN(to);
    QX_SAFE_RELEASE(p_UnlockFromStage);
    QX_SAFE_RELEASE(p_UnlockToStage);
    p_UnlockFromStage = from;
    p_UnlockToStage = to;
}

// The common end of a stage unlock, used both after the animation and when there is no stage to
// open.
void AdventureMapLayer::finishStageUnlock() {
    AdventureModeChallengeManager::sharedManager()->resetNewStageUnlockedFlag();
    b_IsTouchEnabled = true;
}

// -- chapter completion

void AdventureMapLayer::completeChapter() {
    b_IsBusy = false;
    const int c = AdventureModeChallengeManager::sharedManager()->getCompletedChapterIndex();
    // The counter is a stage number and the player's place an index: with stage 12 as the last one
    // unlocked, the player stands at index 11.
    n_PlayerCurrentStage = n_LastUnlockedStageNumber - 1;
    setPlayerMarker();
    performChapterCompleteExperience(c);
}

void AdventureMapLayer::performChapterCompleteExperience(int chapter) {
    AdventureModeChallengeManager* manager = AdventureModeChallengeManager::sharedManager();
    b_IsTouchEnabled = false;
    // The completion flag is cleared at the start, so the experience is not started a second time.
    // The reward does not hang on this flag, as it stays owed until it is paid.
    manager->resetChapterCompletionFlag();
    // Owed since the completion; a completion that did not owe it (a tool's) owes it now.
    const int reward = static_cast<int>(manager->oweChapterReward(chapter));
    // Pending flag and chapter are what creditChapterReward() works from, so both are set before
    // the timeline starts. The amount passed on to onChapterComplete is only for display.
    b_ChapterRewardPending = true;
    n_ChapterRewardChapter = chapter;
    qx::Array* indices = manager->getStageIndicesForChapter(chapter);
    const int n = static_cast<int>(indices->count());
    AdventureMapStage* focus = nullptr;
    if (n > 0) {
        const int first = static_cast<qx::Integer*>(indices->objectAtIndex(0))->getValue();
        // Picks the middle stage of the chapter; the last +1 turns the index into a stage number.
        // With a first index of 12 and 6 stages, 12 + 2 + 1 gives stage 15, the third of the six.
        // A chapter without stages leaves the focus null.
        focus = getStage(first + (n - 1) / 2 + 1);
    }
    AnalyticX::reportQXEvent("CHAPTER_COMPLETE", "parameters={\"chapter\":" + std::to_string(chapter) +
                                                     ",\"reward\":" + std::to_string(reward) + "}");
    rotateWorldViewToStage(focus, kChapterCompleteTurnSeconds);
    // The banner waits until the turn of the map is over and a short pause has passed, so that the
    // two do not overlap.
    runTimeline(this, {{kChapterCompleteTurnSeconds + kChapterCompleteWaitSeconds,
                        [this, reward] { onChapterComplete(reward); }}});
}

void AdventureMapLayer::creditChapterReward() {
    // Pays once for each experience: the flag is cleared before the payment, so whichever caller
    // comes second, the label's arrival or the banner's end, finds nothing left to pay.
    if (!b_ChapterRewardPending) return;
    b_ChapterRewardPending = false;
    AdventureModeChallengeManager::sharedManager()->payChapterReward(n_ChapterRewardChapter,
                                                                     "AdventureMapLayer::onChapterComplete");
}

void AdventureMapLayer::onChapterComplete(int reward) {
    qx::Node* banner = Tools::createSkeletonWithName("adventure_map_chapter_complete", kStage, 1.f);
    if (auto* skeleton = dynamic_cast<qx::SkeletonAnimation*>(banner)) {
        skeleton->setAnimation(0, "anim_chapter_complete", false);
    } else {
        SmartLogger::log("AdventureMapLayer::onChapterComplete - no banner skeleton; the reward is paid all the same");
        // A plain node takes the banner's place, because the timeline below, with the payment in
        // it, needs a node to run on. Its content size is 0, so the label then sits at the node's
        // own position.
        banner = qx::Node::create();
    }
    banner->setPosition(qx::Vec2(sz_WinSize.width * 0.5f, sz_WinSize.height * 0.5f));
    addChild(banner, kChapterCompleteBannerZOrder);
    const qx::Size content = banner->getContentSize();
    const qx::Vec2 middle(content.width * 0.5f, content.height * 0.5f);

    qx::LabelBMFont* label = createMapFontWithName(
        "adventure_map_stage_font_big",
        ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(static_cast<double>(reward)));
    qx::Sprite* coin = createMapSpriteWithName("adventure_map_gold_coin");
    // The label flies to the balance display. Without one it heads for a point near the top left,
    // at 20 percent of the width and 95 percent of the height.
    qx::Vec2 target(sz_WinSize.width * 0.2f, sz_WinSize.height * 0.95f);
    if (p_BalanceLabel) target = worldPosition(p_BalanceLabel);
    // Label and coin are children of the banner, so the target is converted to its space. This has
    // to come after the banner has been positioned and added.
    target = banner->convertToNodeSpace(target);
    if (label) {
        label->setPosition(middle);
        label->setColor(qx::Color3B(255, 255, 0));
        // Added at scale 0, so the label stays unseen until its first scaling at 6.6 s; the coin
        // is treated the same way.
        label->setScale(0.f);
        banner->addChild(label, 1);
    }
    // The coin is placed by the label's size and so needs the label. With a label 100 wide and a
    // coin 40 wide, its centre lies 80 + 20 = 100 to the left of the middle.
    if (coin && label) {
        const qx::Size l = label->getContentSize();
        const qx::Size c = coin->getContentSize();
        coin->setPosition(qx::Vec2(middle.x - l.width * 0.8f - c.width * 0.5f, middle.y + l.height * 0.25f));
        coin->setScale(0.f);
        banner->addChild(coin, 1);
    }
    // Both made when they are added, at the banner's middle and at the label's place.
    const auto addParticles = [this, banner, middle](const char* name, int zOrder) {
        qx::ParticleSystemQuad* particles = createMapParticleSystem(name);
        if (!particles) return;
        particles->setAutoRemoveOnFinish(true);
        particles->setPositionType(qx::ParticleSystem::PositionType::GROUPED);
        particles->setPosition(middle);
        banner->addChild(particles, zOrder);
    };

    // Runs on the banner and not on the layer, so the steps end together with the banner.
    runTimeline(
        banner,
        {
            {0.3f, [this] { playSoundChapterCompleteBackground(); }},
            {0.6f,
             [this, addParticles] {
                 addParticles("adventure_map_chapter_complete_stars", -1);
                 playSoundChapterCompleteFireworks();
                 playSoundChapterCompleteLetterFlash();
             }},
            {6.6f,
             [this, banner, label, coin, addParticles, target] {
                 // Counted from the banner's start, it fades from 9.6 to 12.6 s, while the label
                 // is already on its way to the balance.
                 banner->runAction(qx::Sequence::create(qx::DelayTime::create(3.f), qx::FadeOut::create(3.f), nullptr));
                 // The sound and the payment belong together, whether the label brings the reward
                 // or the fallback below does.
                 const auto credit = [this] {
                     playSoundChapterCompleteBalanceCollect();
                     creditChapterReward();
                 };
                 if (label) {
                     // The label's steps before the credit add up to 0.2 + 0.1 + 0.1 + 2 + 1.3 =
                     // 3.7 s, so the reward arrives 10.3 s after the banner's start. The fallback
                     // uses kChapterRewardCreditSeconds for the same moment, so a change of these
                     // times concerns both.
                     label->runAction(qx::Sequence::create(
                         {qx::ScaleTo::create(0.2f, 1.3f), qx::CallFunc::create([this, addParticles] {
                              addParticles("adventure_map_chapter_complete_balace_sparks", 1);
                              playSoundChapterCompleteBalanceAppearance();
                          }),
                          qx::ScaleTo::create(0.1f, 0.9f), qx::ScaleTo::create(0.1f, 1.1f), qx::DelayTime::create(2.f),
                          qx::CallFunc::create([this, label] {
                              shootCurrencyToBalanceFromPosition(worldPosition(label), nullptr, true, false, false);
                          }),
                          qx::EaseInOut::create(qx::MoveTo::create(1.3f, target), 2.f), qx::CallFunc::create(credit),
                          qx::RemoveSelf::create(true)}));
                 } else {
                     // Without its label the reward still arrives on time.
                     banner->runAction(qx::Sequence::create(qx::DelayTime::create(kChapterRewardCreditSeconds - 6.6f),
                                                            qx::CallFunc::create(credit), nullptr));
                 }
                 if (coin) {
                     // Same timing as the label, 3.7 s in all, so the two travel together. The
                     // coin aims 1.5 of its widths to the left of the target and so does not land
                     // on the label.
                     coin->runAction(qx::Sequence::create(
                         {qx::ScaleTo::create(0.2f, 1.2f), qx::ScaleTo::create(0.1f, 0.8f),
                          qx::ScaleTo::create(0.1f, 1.f), qx::DelayTime::create(2.f),
                          qx::EaseInOut::create(
                              qx::MoveTo::create(1.3f, target - qx::Vec2(coin->getContentSize().width * 1.5f, 0.f)),
                              2.f),
                          qx::RemoveSelf::create(true)}));
                 }
             }},
            {kChapterBannerSeconds,
             [this, banner] {
                 b_IsMusicEnabled = true;
                 playBackgroundTuneForChapter(n_CurrentChapter);
                 b_IsTouchEnabled = true;
                 // A second chance for the reward: if the label's flight did not get as far as the
                 // credit, it is paid here, otherwise the call does nothing. The banner goes last,
                 // since it is the node running this timeline.
                 creditChapterReward();
                 banner->removeFromParentAndCleanup(true);
             }},
        });
}

// -- the stage-complete tooltip and the server's completions

std::vector<std::string> AdventureMapLayer::stageCompleteToolTipPictures() {
    // These are the pictures showStageCompleteToolTip builds from; a picture added there belongs
    // in this list too.
    return mapPicturePaths({kStageCompleteToolTip, kStageCompleteToolTipClose, kStageCompleteToolTipClosePressed});
}

// Shows one tooltip at a time over a stage. It goes away by itself after 4.5 s or earlier by its
// close button, and both ways end in removeStageCompleteToolTip.
void AdventureMapLayer::showStageCompleteToolTip(AdventureMapStage* stage) {
    if (!stage) return;
    // A tooltip whose chapter went with the wheel's turn is done with.
    if (p_StageCompleteToolTip && !p_StageCompleteToolTip->getParent()) removeStageCompleteToolTip();
    // While one tooltip is up, a touch on another stage is ignored and does not move it.
    if (b_IsStageCompleteToolTipShown) return;
    playSoundUIStageTouched();
    // Stage numbers start at 1, so one is taken off before the division; otherwise the last stage
    // of a chapter would be looked for in the next one.
    qx::Sprite* bg = getChapterBg((stage->getStageNumber() - 1) / kStagesPerChapter);
    qx::Sprite* tooltip = createMapSpriteWithName(kStageCompleteToolTip);
    if (!bg || !tooltip) return;
    // Held while shown: its chapter may be freed under it.
    p_StageCompleteToolTip = tooltip;
    // This reference is given back in removeStageCompleteToolTip and lets the tooltip be asked for
    // its parent even after its chapter is gone.
    tooltip->retain();
    tooltip->setPosition(stage->getPosition());
    // The negative anchor lies below the picture's lower edge, so the tooltip floats over the
    // stage: a picture 200 high leaves a gap of 20. Sideways, the stage is at 36 percent of its
    // width.
    tooltip->setAnchorPoint(qx::Vec2(0.36f, -0.1f));
    tooltip->setOpacity(0);
    // Stages are turned to fit the round map, and the tooltip takes the same rotation so that it
    // stands upright on its stage.
    tooltip->setRotation(stage->getRotation());
    bg->addChild(tooltip, 3);
    qx::MenuItemImage* close =
        qx::MenuItemImage::create(getMapImageFullPathWithName(kStageCompleteToolTipClose),
                                  getMapImageFullPathWithName(kStageCompleteToolTipClosePressed), this,
                                  menu_selector(AdventureMapLayer::buttonXOnStageCompleteTooltipClicked));
    if (close) {
        const qx::Size t = tooltip->getContentSize();
        close->setTag(kStageCompleteToolTipCloseTag);
        close->setOpacity(0);
        close->setPosition(qx::Vec2(t.width * 0.93f, t.height * 0.93f));
        qx::Menu* menu = qx::Menu::createWithItem(close);
        menu->setPosition(qx::Vec2::ZERO);
        tooltip->addChild(menu);
        // The button fades with the same times as the tooltip, because its opacity is set
        // separately. The two sequences have to be changed together.
        close->runAction(qx::Sequence::create(qx::FadeTo::create(0.5f, 255), qx::DelayTime::create(3.f),
                                              qx::FadeOut::create(1.f), nullptr));
    }
    b_IsStageCompleteToolTipShown = true;
    tooltip->stopAllActions();
    // 0.5 s in, 3 s shown and 1 s out, then the removal. If the close button comes first, the
    // removal with cleanup stops this sequence, so its last step does not run later on another
    // tooltip.
    tooltip->runAction(qx::Sequence::create(qx::FadeTo::create(0.5f, 255), qx::DelayTime::create(3.f),
                                            qx::FadeOut::create(1.f),
                                            qx::CallFunc::create([this] { removeStageCompleteToolTip(); }), nullptr));
}

void AdventureMapLayer::buttonXOnStageCompleteTooltipClicked(qx::Ref*) {
    playSoundUIStageTouched();
    removeStageCompleteToolTip();
}

// May be called again when nothing is shown: pointer and flag are reset by the first call, and the
// second finds nothing to do.
void AdventureMapLayer::removeStageCompleteToolTip() {
    if (b_IsStageCompleteToolTipShown && p_StageCompleteToolTip)
        p_StageCompleteToolTip->removeFromParentAndCleanup(true);
    // Released only after the removal, since this may be the last reference; the pointer becomes
    // null with it, so the next tooltip starts afresh.
    QX_SAFE_RELEASE_NULL(p_StageCompleteToolTip);
    b_IsStageCompleteToolTipShown = false;
}

void AdventureMapLayer::onChallengeManagerCompleteChallenges(qx::Ref*) {
    // Index 1 is the second stage, as indices start at 0.
    qx::Array* second = AdventureModeChallengeManager::sharedManager()->getChallengesForStage(1);
    auto* first =
        second && second->count() > 0 ? dynamic_cast<AdventureModeChallenge*>(second->objectAtIndex(0)) : nullptr;
    // The map is restarted only if the second stage has a first challenge and it is no longer
    // locked. Completions that have not opened that stage leave the map as it is.
    if (!first || first->isLocked()) return;
    restart();
}
