/*
 * Puts a wild three symbols high on the fifth reel by chance and, once it is in the window, walks
 * it one reel to the left per spin while awarding free spins for the walk. The spin-built event
 * draws and places a new wild and moves the walkers; a scheduled update then keeps the new one on
 * its symbol while the reel runs. When the host fires before the spin counts as stopped,
 * handleTallWild() settles where the wild ended, attachTallWilds() may add it to the walker list,
 * and the host is called back after a delay. The list and the member pointers hold their own
 * references to the nodes.
 */
#include "side_experiences/MigratingTallWildsSideExperience.h"

#include <algorithm>
#include <new>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "side_experiences/MigratingTallWildsSideExperienceRatesService.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/Sprite.h"
#include "stage/SymbolSprite.h"
#include "tools/AnalyticX.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kFiringActionTag = 13123;
constexpr const char* kWalk = "freespin_walk";
constexpr const char* kAction = "freespin_action";

// Drawn last among the nodes of its depth: reordered one depth up and back.
void bringToFrontOfEquals(Node* node) {
    Node* parent = node ? node->getParent() : nullptr;
    if (!parent) return;
    const int z = node->getZOrder();
    parent->reorderChild(node, z + 1);
    parent->reorderChild(node, z);
}

// The inner picture of entry `entry` of the reel's symbol list.
Sprite* pictureAt(BaseStage* stage, int reel, int entry) {
    // The entry is not checked against the reel's length, so the caller must pass one that exists.
    // A missing stage, reel or symbol gives nullptr, which callers test for.
    SymbolSprite** symbols = stage ? stage->getSymbolsForReel(reel) : nullptr;
    SymbolSprite* symbol = symbols ? symbols[entry] : nullptr;
    return symbol ? symbol->getM_sprite() : nullptr;
}

void play(Node* node, const char* animation, bool queued) {
    auto* skeleton = dynamic_cast<SkeletonAnimation*>(node);
    if (!skeleton || !skeleton->hasAnimation(animation)) return;
    if (queued) {
        skeleton->addAnimation(0, animation, false);
    } else {
        skeleton->setAnimation(0, animation, false);
    }
}

}  // namespace

// ---- themes and lifecycle -----------------------------------------------------------------------------------

MigratingTallWildsSideExperience* MigratingTallWildsSideExperience::create() {
    return qx::createWith(new (std::nothrow) MigratingTallWildsSideExperience());
}

MigratingTallWildsSideExperience::~MigratingTallWildsSideExperience() {
    // The notification centre would otherwise keep calling a freed object.
    if (m_bObserving) NotificationCenter::getInstance()->removeAllObservers(this);
    // A stage freed without leaving the scene frees this one while it walks its children: the references
    // go, the tree is left as it is.
    dropReferences();
}

bool MigratingTallWildsSideExperience::doesSideExperienceAppearsOnTheme(const std::string& theme) {
    return theme == "luxurious_ladies";
}

bool MigratingTallWildsSideExperience::oneChanceIn(int n) {
    // The server's 0 means practically never: only a draw of exactly 0 over the whole range, no modulo.
    if (n <= 0) return RandomSource::next() == 0;
    // With n = 5 a draw hits on 0, 5, 10 and so on, one time in five; with n = 1 it hits on every
    // draw.
    return RandomSource::nextModulo(static_cast<uint32_t>(n)) == 0;
}

bool MigratingTallWildsSideExperience::init() {
    if (!SideExperience::init()) return false;
    m_pTarget = nullptr;
    m_pSelector = nullptr;
    return true;
}

bool MigratingTallWildsSideExperience::isListenerOfSpinMachineType() const {
    return host() != nullptr;
}

bool MigratingTallWildsSideExperience::isFreeSpins() const {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    return stage && stage->isDuringFreeSpins();
}

void MigratingTallWildsSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    storeTarget(target, selector);
    m_sTheme = g_sCurrentTheme;
    m_bFiring = false;
    // The service is made once and kept over a repeated registration; dropReferences() gives it
    // back.
    if (!m_pRatesService) {
        m_pRatesService = MigratingTallWildsSideExperienceRatesService::create();
        if (m_pRatesService) m_pRatesService->retain();
    }
    if (host()) {
        registerOnSpinMachine();
    } else {
        stayOnHost();
    }
    setTallWild(nullptr);
    // Fills the cached odds at once, so that the first spin does not have to wait for the received
    // event.
    updateOdds();
    m_nWildsAdded = 0;
    m_nSpinCount = 0;
}

// May run more than once: the parent check, the observing flag and the container pointers each
// keep their part from being added twice.
void MigratingTallWildsSideExperience::registerOnSpinMachine() {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage) return;
    if (!getParent()) stage->addChild(this, kZOrder);
    if (!m_bObserving) {
        NotificationCenter* centre = NotificationCenter::getInstance();
        centre->addObserver(this, callfuncO_selector(MigratingTallWildsSideExperience::onResultSymbolProcessed),
                            kSpinBuiltEvent);
        centre->addObserver(this, callfuncO_selector(MigratingTallWildsSideExperience::onLastReelStopped),
                            kLastReelStoppedEvent);
        centre->addObserver(this, callfuncO_selector(MigratingTallWildsSideExperience::updateOdds),
                            MigratingTallWildsSideExperienceRatesService::kReceivedEvent);
        m_bObserving = true;
    }
    const Size window = Director::getInstance()->getWinSize();
    // Both containers sit at the stage's origin because positions read from the reels' pictures
    // are set on their children without conversion. Moving a container would shift the wilds off
    // the reels. The extra reference keeps the pointer valid even if the stage drops its children
    // first.
    for (auto [container, depth] : {std::pair<Node**, int>{&m_pWalkerContainer, kWalkerDepth},
                                    std::pair<Node**, int>{&m_pRiderContainer, kRiderDepth}}) {
        if (*container) continue;
        Node* node = Node::create();
        node->setContentSize(window);
        node->setPosition(Vec2::ZERO);
        node->retain();
        stage->addChild(node, depth);
        *container = node;
    }
}

// Runs at registration and again when the service reports new odds. The draws use the cached
// numbers, so a change takes effect from the next spin built.
void MigratingTallWildsSideExperience::updateOdds(Ref*) {
    if (!m_pRatesService) return;
    m_nAppearanceOdds = m_pRatesService->getOddsForTallWildAppearence();
    m_nResultSetOdds = m_pRatesService->getOddsForTallWildAppearenceOnResultSet();
}

// The full teardown for an object still in use: it also takes the containers out of the tree,
// which the destructor must not do, and then drops the references.
void MigratingTallWildsSideExperience::releaseAll() {
    unscheduleTallWildMovement();
    for (Node* container : {m_pWalkerContainer, m_pRiderContainer}) {
        if (container) container->removeFromParentAndCleanup(true);
    }
    dropReferences();
}

void MigratingTallWildsSideExperience::dropReferences() {
    for (Node** container : {&m_pWalkerContainer, &m_pRiderContainer}) {
        if (!*container) continue;
        (*container)->release();
        *container = nullptr;
    }
    // The list is emptied before the nodes are released, so nothing reached through a release can
    // find a dangling walker in it.
    std::vector<Walker> walkers;
    walkers.swap(m_vWalkers);
    for (Walker& walker : walkers) walker.first->release();
    setTallWild(nullptr);
    setAnchor(nullptr);
    if (m_pRatesService) {
        m_pRatesService->release();
        m_pRatesService = nullptr;
    }
}

void MigratingTallWildsSideExperience::unregisterSideExperience() {
    if (m_bObserving) {
        NotificationCenter::getInstance()->removeAllObservers(this);
        m_bObserving = false;
    }
    // Pending steps of a firing capture this object and use the wild and the walkers, so they are
    // stopped before those references go. The host is not called back for a firing cut short here.
    stopAllActions();
    releaseAll();
    m_bFiring = false;
    m_bAwardPending = false;
    // The stage may hold the last reference: this goes last.
    detachFromHost();
}

// Swaps the held reference, taking the new one before giving up the old. Setting the same node
// again changes nothing, and nullptr just lets go.
void MigratingTallWildsSideExperience::setTallWild(Node* node) {
    if (node == m_pTallWild) return;
    if (node) node->retain();
    if (m_pTallWild) m_pTallWild->release();
    m_pTallWild = node;
}

void MigratingTallWildsSideExperience::setAnchor(Sprite* anchor) {
    if (anchor == m_pAnchor) return;
    if (anchor) anchor->retain();
    if (m_pAnchor) m_pAnchor->release();
    m_pAnchor = anchor;
}

void MigratingTallWildsSideExperience::playSound(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, m_sTheme);
}

Node* MigratingTallWildsSideExperience::createTallWild() {
    if (SkeletonAnimation* skeleton = Tools::createSkeletonWithName(kSkeletonName, m_sTheme, 1.0f)) {
        skeleton->setTimeScale(1.25f);
        return skeleton;
    }
    // Without the package's skeleton the walk still plays out, unseen, on an empty node.
    Node* standIn = Node::create();
    const float symbol = Tools::getSymbolSize();
    standIn->setContentSize(Size(symbol, 3.f * symbol));
    return standIn;
}

// ---- the draws ----------------------------------------------------------------------------------------------------

bool MigratingTallWildsSideExperience::shouldAddTallSymbol() {
    return oneChanceIn(m_nAppearanceOdds);
}

bool MigratingTallWildsSideExperience::shouldAddTallSymbolOnResultSet() {
    return oneChanceIn(m_nResultSetOdds);
}

// Picks the strip entry of the wild's lowest symbol. With a reel of 30 entries, a hit on the
// result-set odds gives 26, 27 or 28, at the end where the reel stops; otherwise the index is 3 to
// 22, which only passes by. A reel of 10 entries or fewer gives 0 in the second case, as the
// modulo needs a range of at least 1.
int MigratingTallWildsSideExperience::chooseSymbolIndexToAttachTallWildOn() {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    const int length = stage ? stage->getReelLength(4) : 0;
    if (shouldAddTallSymbolOnResultSet()) {
        return std::max(0, length - 4 + static_cast<int>(RandomSource::nextModulo(3)));
    }
    if (length - 10 < 1) return 0;
    return 3 + static_cast<int>(RandomSource::nextModulo(static_cast<uint32_t>(length - 10)));
}

// ---- the spin -------------------------------------------------------------------------------------------------------

void MigratingTallWildsSideExperience::onResultSymbolProcessed(Ref*) {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage) return;
    // The flags describe one spin's wild and are read again at the firing, so they are cleared
    // even when no new wild is drawn.
    m_bAppeared = false;
    m_bNearEnd7 = false;
    m_bNearEnd5 = false;
    m_bFullyLanded = false;
    m_nStripIndex = -1;
    const bool base = !stage->isDuringFreeSpins();
    // A tall wild the spin before kept just below the window was for that spin only.
    unscheduleTallWildMovement();
    // Wilds that became walkers were moved to the other container and have their own reference in
    // the list, so this sweep and the reset of the pointer below do not touch them.
    if (m_pRiderContainer) m_pRiderContainer->removeAllChildrenWithCleanup(true);
    setTallWild(nullptr);
    setAnchor(nullptr);

    if (shouldAddTallSymbol()) {
        m_bAppeared = true;
        setTallWild(createTallWild());
        const int length = stage->getReelLength(4);
        m_nStripLength = length;
        const int index = chooseSymbolIndexToAttachTallWildOn();
        m_nStripIndex = index;
        SymbolSprite** strip = stage->getSymbolsForReel(4);
        // The last entry of the strip is left alone. With a length of 30, index 26 changes entries
        // 26 to 28, index 27 changes 27 and 28, and index 28 just itself.
        for (int k = index; strip && k < index + 3 && k < length - 1; ++k) {
            SymbolSprite* symbol = strip[k];
            if (!symbol) continue;
            stage->changeSymbol(symbol, kWildType);
            symbol->setM_fVisible(false);
            symbol->setIsVisibilityFree(true);
            if (Sprite* picture = symbol->getM_sprite()) picture->setVisible(false);
        }
        // With a length of 30, index 26 is fully landed, 25 and above counts as partly in view,
        // and 23 and above is near enough to be pulled in during free spins.
        m_bFullyLanded = index == length - 4;
        m_bNearEnd5 = index >= length - 5;
        m_bNearEnd7 = index >= length - 7;
        setAnchor(strip && index >= 0 && index < length && strip[index] ? strip[index]->getM_sprite() : nullptr);
        if (m_pRiderContainer) {
            // The container is raised again for each new wild, so that it draws over siblings of
            // the same depth.
            bringToFrontOfEquals(m_pRiderContainer);
            m_pRiderContainer->addChild(m_pTallWild);
        }
        scheduleTallWildMovement();
        // Placed at once as well, since the scheduled update comes later and the wild would first
        // show at the container's origin. It must follow the scheduling, which raises the flag the
        // update checks.
        updateTallWildPositionOnReels();
    }

    if (m_vWalkers.empty()) return;
    // Counts the spins on which walkers exist, including the one on which the last of them leaves.
    ++m_nSpinCount;
    bool oneLeaves = false;
    for (Walker& walker : m_vWalkers) {
        Node* skeleton = walker.first;
        // The walker's number is its zero-based reel, not yet lowered here, so the target is the
        // middle symbol of the reel to its left.
        if (walker.second > 0) {
            Sprite* next = pictureAt(stage, walker.second - 1, 1);
            if (next) skeleton->runAction(MoveTo::create(1.0f, next->getPosition()));
            play(skeleton, kWalk, false);
            // When this spin will add a new walker, attachTallWilds() starts the action animation
            // on the whole list together, so it is not queued here.
            if (!(m_bFullyLanded || (m_bNearEnd7 && !base))) play(skeleton, kAction, true);
            continue;
        }
        // Off reel 1: it rides away on the symbol it stands on.
        oneLeaves = true;
        Sprite* standing = pictureAt(stage, 0, 1);
        skeleton->retain();
        skeleton->removeFromParentAndCleanup(false);
        if (standing) {
            const Size size = standing->getContentSize();
            standing->addChild(skeleton);
            skeleton->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
            bringToFrontOfEquals(standing);
            standing->setVisible(true);
        }
        skeleton->release();
    }
    // Lowered in a second pass because the loop above reads the old reels. A walker on 1 becomes 0
    // now and leaves on the next spin; the one leaving stays at 0.
    for (Walker& walker : m_vWalkers) {
        if (walker.second > 0) --walker.second;
    }
    // Erased after the loops, as erasing inside them would invalidate the iteration.
    if (oneLeaves) removeFirstTallWilds();
}

void MigratingTallWildsSideExperience::onLastReelStopped(Ref*) {
    // A wild that just passes by needs no more following once the reels stand; one near the window
    // is followed until handleTallWild() takes over.
    if (m_bAppeared && !m_bNearEnd5) unscheduleTallWildMovement();
}

void MigratingTallWildsSideExperience::scheduleTallWildMovement() {
    m_bFollowing = true;
    if (!isScheduled(schedule_selector(MigratingTallWildsSideExperience::updateTallWildPositionOnReels))) {
        schedule(schedule_selector(MigratingTallWildsSideExperience::updateTallWildPositionOnReels));
    }
}

void MigratingTallWildsSideExperience::unscheduleTallWildMovement() {
    m_bFollowing = false;
    unschedule(schedule_selector(MigratingTallWildsSideExperience::updateTallWildPositionOnReels));
}

void MigratingTallWildsSideExperience::updateTallWildPositionOnReels(float) {
    if (!m_bFollowing || !m_pTallWild || !m_pAnchor) return;
    // One symbol above the anchor, the lowest of its three: the middle of the three.
    const Vec2 anchor = m_pAnchor->getPosition();
    m_pTallWild->setPosition(Vec2(anchor.x, anchor.y + Tools::getSymbolSize()));
}

bool MigratingTallWildsSideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    if (point != ENTRY_POINT_PRE_SPIN_STOPPED || !host()) return false;
    // Walkers alone are reason enough to fire, since their reels have to be made wild at each
    // stop, with or without a new wild.
    return m_bAppeared || !m_vWalkers.empty();
}

// Counted from the firing, handleTallWild() runs at 0.1 s and the award at 3.1 s. A landed wild is
// attached right after the first step and a pulled-in one at about 2.1 s, so the number of free
// spins is known before it is awarded.
void MigratingTallWildsSideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS) {
    m_bFiring = true;
    m_bAwardPending = false;
    m_nFreeSpinsToAdd = 0;
    // A step of an earlier firing still waiting would act on this one.
    stopActionByTag(kFiringActionTag);
    Action* firing = Sequence::create(DelayTime::create(0.1f), TZFuncHelper::create([this] { handleTallWild(); }),
                                      DelayTime::create(3.0f), TZFuncHelper::create([this] {
                                          BaseStageWithSideExperienceEntryPoints* stage = host();
                                          // The pending flag lets either this step or
                                          // endCurrentExperience() give the award, whichever comes
                                          // first, but not both.
                                          if (!m_bAwardPending || !stage) return;
                                          if (m_nFreeSpinsToAdd > 0) stage->simulateFreeSpinsWin(m_nFreeSpinsToAdd);
                                          m_bAwardPending = false;
                                          m_nFreeSpinsToAdd = 0;
                                      }),
                                      nullptr);
    firing->setTag(kFiringActionTag);
    runAction(firing);
}

void MigratingTallWildsSideExperience::endCurrentExperience() {
    if (!m_bFiring) return;
    // The free spins are the spin's: they come before the host goes on, even when both fall in one frame.
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (m_bAwardPending && stage) {
        if (m_nFreeSpinsToAdd > 0) stage->simulateFreeSpinsWin(m_nFreeSpinsToAdd);
        m_bAwardPending = false;
        m_nFreeSpinsToAdd = 0;
    }
    // Lowered before the callback, so that a second call ends at the check above and the host
    // hears of one firing once.
    m_bFiring = false;
    notifyTarget();
}

// Replaces an end still waiting, which leaves a single callback pending. A negative delay counts
// as 0.
void MigratingTallWildsSideExperience::endSideExperience(float delay) {
    stopActionByTag(kEndActionTag);
    Action* end = Sequence::create(DelayTime::create(std::max(0.f, delay)),
                                   TZFuncHelper::create([this] { endCurrentExperience(); }), nullptr);
    end->setTag(kEndActionTag);
    runAction(end);
}

void MigratingTallWildsSideExperience::makeWild(SymbolSprite* symbol) {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage || !symbol) return;
    stage->changeSymbol(symbol, kWildType);
    // The tall wild stands over the reel: its own pictures stay hidden.
    symbol->setIsVisibilityFree(true);
    if (Sprite* picture = symbol->getM_sprite()) picture->setVisible(false);
}

void MigratingTallWildsSideExperience::handleTallWild() {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    const bool free = isFreeSpins();
    if (m_bAppeared) {
        SmartLogger::log("MigratingTallWildsSideExperience::handleTallWild - tall wild at strip index %d of %d: %s",
                         m_nStripIndex, m_nStripLength,
                         m_bFullyLanded ? "landed"
                         : m_bNearEnd5  ? "partly in view"
                                        : "passing by");
    }
    // Must be worked out before the landed flag is raised below. A pulled-in wild needs 2 s to
    // reach its place; computed later, the delay would be 0 and the wild would be attached while
    // still on its way.
    const float attachDelay = m_bAppeared && free && !m_bFullyLanded && m_bNearEnd7 ? 2.0f : 0.f;
    // The per-frame update would otherwise set the position back to the anchor and fight the move
    // started below.
    unscheduleTallWildMovement();
    float endDelay = 0.1f;
    if (m_bAppeared && !m_bFullyLanded && m_pTallWild) {
        if (free && m_bNearEnd7) {
            // Partly in view during free spins: pulled into the window, it joins the walkers.
            m_bFullyLanded = true;
            // From here on the wild is treated as landed, so the block further down also books the
            // award and the attachment.
            ++m_nWildsAdded;
            const size_t walkers = m_vWalkers.size();
            playSound(walkers <= 1 ? "wild_reveal_1.mp3" : walkers == 2 ? "wild_reveal_2.mp3" : "wild_reveal_3.mp3");
            Sprite* middle = pictureAt(stage, 4, 1);
            const Vec2 target = middle ? middle->getPosition() : m_pTallWild->getPosition();
            m_pTallWild->runAction(Sequence::create(
                MoveTo::create(2.0f, target), TZFuncHelper::create([this] { changeCoveredSymbolsToWild(); }), nullptr));
            // Leaves room for the 2 s move, the attachment after it and the award at 3.1 s before
            // the host goes on.
            endDelay = 5.0f;
        } else if (m_bNearEnd5) {
            // Partly in view in the base game: it stays on its symbol for this spin.
            m_pTallWild->setTag(kTallWildTag);
            if (m_pAnchor) {
                bringToFrontOfEquals(m_pAnchor);
                // The picture was hidden when its symbol turned wild, and a hidden parent would
                // hide the tall wild hung on it.
                m_pAnchor->setVisible(true);
                Node* parent = m_pTallWild->getParent();
                // The position goes through world space, because the new parent has other
                // coordinates and the wild would jump without it.
                const Vec2 world =
                    parent ? parent->convertToWorldSpace(m_pTallWild->getPosition()) : m_pTallWild->getPosition();
                m_pTallWild->retain();
                m_pTallWild->removeFromParentAndCleanup(false);
                m_pAnchor->addChild(m_pTallWild);
                m_pTallWild->setPosition(m_pAnchor->convertToNodeSpace(world));
                m_pTallWild->release();
            }
            endDelay = 0.f;
        } else {
            // It passed by without reaching the window, so its node leaves the screen; the pointer
            // is let go when the next spin is built.
            if (!m_bNearEnd7) m_pTallWild->removeFromParentAndCleanup(true);
            endDelay = 0.1f;
        }
    }
    if (m_bFullyLanded) {
        // A wild that landed by itself waits 3 s and a pulled-in one keeps its longer 5 s.
        endDelay = std::max(endDelay, 3.0f);
        m_bAwardPending = true;
        runAction(Sequence::create(DelayTime::create(attachDelay), TZFuncHelper::create([this] { attachTallWilds(); }),
                                   nullptr));
    }
    // Walkers were already moved on when the spin was built, so the number is the reel they cover
    // now. The fifth reel, index 4, is left to the landing wild.
    for (const Walker& walker : m_vWalkers) {
        if (walker.second > 3) continue;
        SymbolSprite** symbols = stage ? stage->getSymbolsForReel(walker.second) : nullptr;
        for (int entry = 0; symbols && entry < 3; ++entry) makeWild(symbols[entry]);
    }
    endSideExperience(endDelay);
}

// Last step of the pull-in: the strip entries changed earlier lay partly outside the window, so
// the three symbols now under the wild are turned as well.
void MigratingTallWildsSideExperience::changeCoveredSymbolsToWild() {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    SymbolSprite** symbols = stage ? stage->getSymbolsForReel(4) : nullptr;
    for (int entry = 0; symbols && entry < 3; ++entry) makeWild(symbols[entry]);
}

// Tops the free spins up to the new walker's way from reel index 4 to 0. If the rightmost earlier
// walker stands on index 1, 4 - 1 = 3 are added; on index 3, one is added.
int MigratingTallWildsSideExperience::calculateAppropriateNumberOfFreeSpinsToAddOnTallWildWin() const {
    if (m_vWalkers.empty()) return kFirstWalkerFreeSpins;
    int farthest = -1;
    for (const Walker& walker : m_vWalkers) farthest = std::max(farthest, walker.second);
    return farthest < 0 ? kFirstWalkerFreeSpins : 4 - farthest;
}

void MigratingTallWildsSideExperience::attachTallWilds() {
    playSound("tall_wild_won.mp3");
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!m_pTallWild || !m_pWalkerContainer || !stage) return;
    Node* skeleton = m_pTallWild;
    // The walker list's own reference.
    skeleton->retain();
    // Removed without cleanup, since the move that ends in changeCoveredSymbolsToWild() runs on
    // this node and may finish in the same frame.
    skeleton->removeFromParentAndCleanup(false);
    m_pWalkerContainer->addChild(skeleton);
    skeleton->setTag(kTallWildTag);
    if (Sprite* middle = pictureAt(stage, 4, 1)) skeleton->setPosition(middle->getPosition());
    // Calculated before the new walker joins the list: with it on index 4 already counted, the
    // result would be 4 - 4 = 0.
    m_nFreeSpinsToAdd = calculateAppropriateNumberOfFreeSpinsToAddOnTallWildWin();
    if (m_vWalkers.empty()) {
        // The first walker of a run starts the stage's sum of free-spin wins, which
        // reportTallWildsWin() reads when the last one has left.
        stage->setShouldCalcFreeSpinsWinSum(true);
        ++m_nWildsAdded;
    }
    m_vWalkers.emplace_back(skeleton, 4);
    SmartLogger::log("MigratingTallWildsSideExperience::attachTallWilds - walker %d on reel 5 wins %d free spins",
                     static_cast<int>(m_vWalkers.size()), m_nFreeSpinsToAdd);
    for (const Walker& walker : m_vWalkers) play(walker.first, kAction, false);
}

// The front is the walker furthest left, because new ones are appended on the fifth reel and the
// whole list moves on together. Releasing gives up the list's reference; the node lives on under
// the symbol picture it was hung on.
void MigratingTallWildsSideExperience::removeFirstTallWilds() {
    if (m_vWalkers.empty()) return;
    Node* skeleton = m_vWalkers.front().first;
    m_vWalkers.erase(m_vWalkers.begin());
    skeleton->release();
    if (m_vWalkers.empty()) reportTallWildsWin();
}

void MigratingTallWildsSideExperience::reportTallWildsWin() {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    // The flag raised with the first walker guards the report, and lowering it keeps the same run
    // from being reported twice.
    if (stage && stage->shouldCalcFreeSpinsWinSum()) {
        const double bet = stage->getBet();
        const double reward = stage->getFreeSpinsWinSum();
        stage->setShouldCalcFreeSpinsWinSum(false);
        Dictionary* parameters = Dictionary::create();
        // Less one for the spin on which the last walker leaves: a single walker makes four steps
        // and leaves on the fifth spin, so 5 - 1 = 4 is reported.
        parameters->setObject(Integer::create(m_nSpinCount - 1), "free_spins");
        parameters->setObject(Double::create(reward), "reward");
        parameters->setObject(Integer::create(m_nWildsAdded), "wildsadded");
        parameters->setObject(Double::create(bet), "original_bet");
        AnalyticX::reportQXEvent(kReportEvent, "parameters", parameters);
    }
    // Cleared even when nothing was reported, so the next run of walkers starts from zero.
    m_nWildsAdded = 0;
    m_nSpinCount = 0;
}
