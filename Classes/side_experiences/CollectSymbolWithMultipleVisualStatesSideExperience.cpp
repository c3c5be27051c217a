/*
 * Runs a collecting game beside the reels: a spin draws one of eight looks, dresses the
 * collectable symbols in it, and a win on them puts that look on a side bar; a full bar pays a
 * prize in proportion to the bets summed since the last payment. Registration builds the bar and
 * loads its stored progress, then the spin-end notification feeds onResultSymbolProcessed.
 * shouldFireNow must run before fireExperience, because it gathers the symbols the latter
 * animates. A full bar leads through the shards effect and the popup to onPrizeScreenClosed, which
 * pays. Progress is stored per theme before the animations play, so leaving midway loses nothing.
 */
#include "side_experiences/CollectSymbolWithMultipleVisualStatesSideExperience.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <sstream>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "machines/reels/BarStage.h"
#include "particles/ParticleSystemQuad.h"
#include "side_experiences/Christmas2016WinLayer.h"
#include "side_experiences/CollectSymbolWithMultipleVisualStatesSideExperienceRatesService.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/LineSystemInfo.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "stage/WinInfo.h"
#include "tools/AnalyticX.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "CollectSymbolWithMultipleVisualStatesSideExperience";
constexpr const char* kSpinEndEvent = "BASESTAGE_PROCESS_SPIN_END_EVENT";
constexpr const char* kBarBase = "count_symbol_with_multiple_visual_states_side_experience_bar_base";
constexpr const char* kSilhouette = "count_symbol_with_multiple_visual_states_side_experience_bar_symbol_%d_silhouette";
constexpr const char* kFilledSlot = "count_symbol_with_multiple_visual_states_side_experience_bar_symbol_%d";
constexpr const char* kAura = "count_symbol_with_multiple_visual_states_side_experience_bar_symbol_collected_aura_anim";
constexpr const char* kShards =
    "count_symbol_with_multiple_visual_states_side_experience_bar_symbol_collection_complete_shards_anim";
constexpr int kAuraFrames = 15;
constexpr int kShardsFrames = 31;
constexpr const char* kMarkParticle =
    "count_symbol_with_multiple_visual_states_side_experience_bar_symbol_mark_particle";
// Sizes the slot tables and the weights alike. A state is an index from 0 to 7 and doubles as the
// index of its slot on the bar.
constexpr int kLooks = 8;

// Placement of the bar for one theme. w and h are the base picture's own size before scaling, and
// the slots are points inside that picture, so they follow its position and scale. Both z values
// are relative to the base: negative ones draw behind the base picture, and the filled slot stands
// above its silhouette in each theme.
struct Layout {
    const char* tag;
    float scale;
    float xFactor;  // bar base x = W / 2 - xFactor * w
    float yFactor;  // bar base y = H / 2 - yFactor * h
    int silhouetteZ;
    int filledZ;
    Size standIn;
    Vec2 slots[kLooks];
};

// Being listed here is what makes a theme supported. Example for "latino" with a 60 x 600 base in
// a 1136 x 640 window: x = 568 - 8.8 * 60 = 40 and y = 320 - 0.34 * 600 = 116; scaled by 0.865 the
// bar is 519 high and ends at 635, just inside the window.
const Layout kLayouts[] = {
    {"latino",
     0.865f,
     8.8f,
     0.34f,
     0,
     1,
     Size(60.f, 600.f),
     {Vec2(28, 530), Vec2(81, 475), Vec2(24, 423), Vec2(58, 354), Vec2(25, 290), Vec2(87, 234), Vec2(26, 160),
      Vec2(86, 107)}},
    {"christmas2016",
     1.f,
     4.25f,
     0.473f,
     -2,
     -1,
     Size(120.f, 640.f),
     {Vec2(35, 500), Vec2(91, 455), Vec2(34, 403), Vec2(81, 334), Vec2(35, 276), Vec2(87, 224), Vec2(36, 155),
      Vec2(86, 107)}},
};

const Layout* layoutFor(const std::string& tag) {
    for (const Layout& layout : kLayouts) {
        if (tag == layout.tag) return &layout;
    }
    return nullptr;
}

// The format must take exactly one int. A result longer than 159 characters is cut short by
// snprintf rather than overrunning the buffer.
std::string formatted(const char* format, int value) {
    char text[160];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Gives -1 for a null symbol or one without info, so callers can compare the type straight away
// without checking the pointer.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? static_cast<int>(info->getNType()) : -1;
}

// Where the symbol's picture stands in the window.
Vec2 pictureCentre(SymbolSprite* symbol) {
    // The picture's position is relative to its own parent, so that parent does the conversion.
    // Without a picture in the tree the symbol's own position serves, and a symbol without a
    // parent, or a null one, gives the window's origin.
    Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
    Node* parent = picture ? picture->getParent() : nullptr;
    if (!parent)
        return symbol && symbol->getParent() ? symbol->getParent()->convertToWorldSpace(symbol->getPosition())
                                             : Vec2::ZERO;
    return parent->convertToWorldSpace(picture->getPosition());
}

// The node comes back with one reference owned by the caller, who must release it. Origin and
// anchor at zero let window coordinates serve directly as positions of its children;
// animateCollectionFrom and drawParticleSquareAround rely on that, so the node must not be moved
// or scaled.
Node* windowNode() {
    Node* node = Node::create();
    if (!node) return nullptr;
    node->setPosition(Vec2::ZERO);
    node->setAnchorPoint(Vec2::ZERO);
    node->setContentSize(Director::getInstance()->getWinSize());
    node->retain();
    return node;
}

}  // namespace

// ---- themes and lifecycle -----------------------------------------------------------------------------------

bool CollectSymbolWithMultipleVisualStatesSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    return layoutFor(tag) != nullptr;
}

CollectSymbolWithMultipleVisualStatesSideExperience* CollectSymbolWithMultipleVisualStatesSideExperience::create() {
    return qx::createWith(new (std::nothrow) CollectSymbolWithMultipleVisualStatesSideExperience());
}

// m_pBarBase is not released here: it is a borrowed pointer to a child of the bar node and goes
// with it. The observers go first so that no spin-end notification reaches a destroyed object.
CollectSymbolWithMultipleVisualStatesSideExperience::~CollectSymbolWithMultipleVisualStatesSideExperience() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    QX_SAFE_RELEASE(m_pBarNode);
    QX_SAFE_RELEASE(m_pBackNode);
    QX_SAFE_RELEASE(m_pFrontNode);
    QX_SAFE_RELEASE(m_pRatesService);
}

bool CollectSymbolWithMultipleVisualStatesSideExperience::init() {
    if (!SideExperience::init()) return false;
    setRatesService(CollectSymbolWithMultipleVisualStatesSideExperienceRatesService::instance());
    return true;
}

// The new service is retained before the old one is released, so passing the service already held
// cannot destroy it in between. Null is allowed and makes calculateWinAmount use the default
// factor.
void CollectSymbolWithMultipleVisualStatesSideExperience::setRatesService(
    CollectSymbolWithMultipleVisualStatesSideExperienceRatesService* service) {
    if (service) service->retain();
    QX_SAFE_RELEASE(m_pRatesService);
    m_pRatesService = service;
}

// Non-null only while registered on a suitable stage. Callbacks that run late, such as the popup's
// collect, ask here again instead of keeping a stage pointer, and so notice when the machine has
// gone.
BaseStageWithSideExperienceEntryPoints* CollectSymbolWithMultipleVisualStatesSideExperience::host() const {
    return m_bOnSpinMachine ? dynamic_cast<BaseStageWithSideExperienceEntryPoints*>(m_pTarget) : nullptr;
}

// Looks at the target alone and not at m_bOnSpinMachine, since its answer is what sets that flag
// during registration.
bool CollectSymbolWithMultipleVisualStatesSideExperience::isListenerOfSpinMachineType() const {
    return dynamic_cast<BaseStageWithSideExperienceEntryPoints*>(m_pTarget) != nullptr;
}

// Speed states 1 and 2 count as quick; without a stage the speed is taken as 0, which gives the
// slower aura.
bool CollectSymbolWithMultipleVisualStatesSideExperience::isQuickSpinOn() const {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    const int speed = stage ? stage->getSpinSpeedState() : 0;
    return speed == 1 || speed == 2;
}

// The order matters. The target is stored first because the type check reads it; the theme is
// copied so that later storage and pictures keep to it; both window nodes exist before
// registerOnSpinMachine attaches them; and the flag is set before host() is needed. The bar comes
// last, since loading a full one opens the prize at once, which needs the front node and the
// stage.
void CollectSymbolWithMultipleVisualStatesSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    storeTarget(target, selector);
    m_sTheme = g_sCurrentTheme;
    if (!m_pBackNode) m_pBackNode = windowNode();
    if (!m_pFrontNode) m_pFrontNode = windowNode();
    m_bOnSpinMachine = isListenerOfSpinMachineType();
    if (m_bOnSpinMachine) registerOnSpinMachine();
    initBarComponents();
}

// Each node is attached only when it has no parent, so registering again does not add it twice.
// The bet sum zeroed here is filled from the store later in the same registration, by
// updateBarOnEntry.
void CollectSymbolWithMultipleVisualStatesSideExperience::registerOnSpinMachine() {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!getParent()) stage->addChild(this, kZOrder);
    m_dTotalBetSum = 0.0;
    if (m_pBackNode && !m_pBackNode->getParent()) stage->addChild(m_pBackNode, kBackNodeZOrder);
    if (m_pFrontNode && !m_pFrontNode->getParent()) stage->addChild(m_pFrontNode, kFrontNodeZOrder);
    NotificationCenter::getInstance()->addObserver(
        this, notification_selector(CollectSymbolWithMultipleVisualStatesSideExperience::onResultSymbolProcessed),
        kSpinEndEvent);
}

void CollectSymbolWithMultipleVisualStatesSideExperience::unregisterSideExperience() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    // Ends the delayed steps run on this node, including a pending end of the experience. The
    // steps running on pictures end when the back node is removed with cleanup below; their
    // callbacks hold this object too.
    stopAllActions();
    const bool onSpinMachine = m_bOnSpinMachine;
    // Copied above and then cleared: from here on host() gives null, so a popup that is still open
    // and collected later finds no stage, and its prize stays owed by the stored bar.
    m_bOnSpinMachine = false;
    m_bFiring = false;
    if (m_pBackNode && m_pBackNode->getParent()) m_pBackNode->removeFromParentAndCleanup(true);
    m_pTarget = nullptr;
    m_pSelector = nullptr;
    // The stage may hold the last reference: this goes last. The front node, and a prize popup on it, stay
    // with the stage.
    if (onSpinMachine || getParent()) removeFromParentAndCleanup(true);
}

// The flag lets the target be notified at most once per firing. It is cleared before the call, so
// a new firing started from inside the notification keeps its own flag.
void CollectSymbolWithMultipleVisualStatesSideExperience::endCurrentExperience() {
    if (!m_bFiring) return;
    m_bFiring = false;
    notifyTarget();
}

// Ends the current firing after the delay. An end already waiting is stopped by its tag, so the
// latest call decides the moment, and a negative delay counts as zero. Nothing is notified if the
// firing has been ended or cancelled by then.
void CollectSymbolWithMultipleVisualStatesSideExperience::endSideExperience(float delay) {
    stopActionByTag(kEndActionTag);
    Action* end = Sequence::create(DelayTime::create(std::max(0.f, delay)),
                                   TZFuncHelper::create([this] { endCurrentExperience(); }), nullptr);
    end->setTag(kEndActionTag);
    runAction(end);
}

// ---- pictures and sounds ------------------------------------------------------------------------------------

Sprite* CollectSymbolWithMultipleVisualStatesSideExperience::picture(const std::string& name) const {
    // The sizes (design points) of the package's pictures, for their stand-ins.
    const Layout* layout = layoutFor(m_sTheme);
    Size standIn(60.f, 60.f);
    if (name == kBarBase && layout) {
        standIn = layout->standIn;
    } else if (name.compare(0, 8, "item_01_") == 0) {
        standIn = Size(130.f, 130.f);
    } else if (name.compare(0, std::strlen(kAura), kAura) == 0) {
        standIn = Size(120.f, 120.f);
    } else if (name.compare(0, std::strlen(kShards), kShards) == 0) {
        standIn = Size(300.f, 700.f);
    }
    Sprite* sprite = BarStage::themePicture(Tools::imageNameByStageWithStage(name, m_sTheme), standIn, kOwner);
    // An empty sprite replaces a null one, because callers such as initBarComponents and
    // dressSymbol use the result without checking it.
    return sprite ? sprite : Sprite::create();
}

// Gathers the frames stem_0 to stem_(count - 1) in that order, for example 0 to 14 for the aura,
// skipping any without a frame. Gives nullptr when none is left or the animation cannot be built,
// so callers must be ready for that.
Animate* CollectSymbolWithMultipleVisualStatesSideExperience::frameAnimation(const char* stem, int count,
                                                                             float duration) const {
    Array* frames = Array::create();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int n = 0; n < count; ++n) {
        const std::string name = std::string(stem) + "_" + std::to_string(n);
        SpriteFrame* frame = picture(name)->displayFrame();
        if (!frame) continue;
        cache->addSpriteFrame(frame, name);
        frames->addObject(frame);
    }
    if (frames->count() == 0) return nullptr;
    Animation* animation = Tools::buildAnimationWithSpriteFrames(frames, duration);
    if (!animation) return nullptr;
    // The last frame stays on the sprite when the animation ends, instead of the picture it had
    // before.
    animation->setRestoreOriginalFrame(false);
    return Animate::create(animation);
}

Animate* CollectSymbolWithMultipleVisualStatesSideExperience::getSymbolCollectedAuraAnimation() const {
    return frameAnimation(kAura, kAuraFrames, isQuickSpinOn() ? 0.5f : 0.75f);
}

Animate* CollectSymbolWithMultipleVisualStatesSideExperience::getSymbolCollectionCompleteAnimation() const {
    return frameAnimation(kShards, kShardsFrames, 1.0f);
}

void CollectSymbolWithMultipleVisualStatesSideExperience::playSound(const std::string& name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, m_sTheme);
}

// ---- the bar --------------------------------------------------------------------------------------------------

Vec2 CollectSymbolWithMultipleVisualStatesSideExperience::getPositionForSymbolOnBarRelativeToBarBackground(
    int slot, const std::string& tag) {
    // The result is in the base picture's own unscaled points, fit for its children. An unknown
    // theme or a slot outside 0 to 7 gives (0, 0).
    const Layout* layout = layoutFor(tag);
    if (!layout || slot < 0 || slot >= kLooks) return Vec2::ZERO;
    return layout->slots[slot];
}

// The conversion applies the base's position and scale. With the "latino" base at (40, 116) and
// scale 0.865, slot 0 at (28, 530) lands at (40 + 24.22, 116 + 458.45) = (64.22, 574.45), as long
// as the nodes above it sit at the origin. Without a base the local point is returned unchanged.
Vec2 CollectSymbolWithMultipleVisualStatesSideExperience::getPositionForSymbolOnBarRelativeToWorld(int slot) const {
    const Vec2 local = getPositionForSymbolOnBarRelativeToBarBackground(slot, m_sTheme);
    return m_pBarBase ? m_pBarBase->convertToWorldSpace(local) : local;
}

// Comparing counts is enough because the list holds distinct, valid states: updateBarOnEntry
// filters what it loads and shouldFireNow refuses repeats. The check for zero slots matters: on a
// theme without a bar an empty list would otherwise count as full and open a prize.
bool CollectSymbolWithMultipleVisualStatesSideExperience::areAllSymbolsCollected() const {
    return m_nSlotCount > 0 && static_cast<int>(m_vCollectedStates.size()) == m_nSlotCount;
}

// Builds the bar anew, so it may run again on a later registration. An unsupported theme gets an
// empty bar node and zero slots, which keeps onResultSymbolProcessed from doing anything.
void CollectSymbolWithMultipleVisualStatesSideExperience::initBarComponents() {
    m_nSlotCount = 0;
    m_vStateWeights.clear();
    if (m_pBarNode) {
        m_pBarNode->removeFromParentAndCleanup(true);
        QX_SAFE_RELEASE(m_pBarNode);
    }
    // The old base was a child of the bar node just released, so the pointer may no longer be
    // valid and is dropped before anything reads it.
    m_pBarBase = nullptr;
    m_pBarNode = windowNode();
    if (m_pBarNode && m_pBackNode) m_pBackNode->addChild(m_pBarNode);
    const Size window = Director::getInstance()->getWinSize();
    if (const Layout* layout = layoutFor(m_sTheme)) {
        // Equal weights give each look the same chance in a draw by weight: 10 of 80, or one in
        // eight. The length of this list also sets the slot count below.
        m_vStateWeights.assign(kLooks, 10);
        m_pBarBase = picture(kBarBase);
        const Size base = m_pBarBase->getContentSize();
        m_pBarBase->setAnchorPoint(Vec2::ZERO);
        m_pBarBase->setTag(kBarBaseTag);
        m_pBarBase->setScale(layout->scale);
        m_pBarBase->setPosition(Vec2(0.5f * window.width - layout->xFactor * base.width,
                                     0.5f * window.height - layout->yFactor * base.height));
        if (m_pBarNode) m_pBarNode->addChild(m_pBarBase);
        for (int slot = 0; slot < kLooks; ++slot) {
            Sprite* silhouette = picture(formatted(kSilhouette, slot));
            silhouette->setPosition(layout->slots[slot]);
            silhouette->setTag(kSilhouetteTag + slot);
            m_pBarBase->addChild(silhouette, layout->silhouetteZ);
        }
    }
    m_nSlotCount = static_cast<int>(m_vStateWeights.size());
    // Clears only the values in memory, so the stored progress survives and is read right after.
    // Swapping the two calls would wipe what was just loaded.
    resetBar();
    updateBarOnEntry();
}

// Puts the coloured picture of a state on its slot, replacing one already there so that the tag
// finds a single picture. With shown false it is added invisible at scale 0, ready for
// animateCollectionFrom to grow it when the flying look arrives.
void CollectSymbolWithMultipleVisualStatesSideExperience::addFilledSlot(int state, bool shown) {
    const Layout* layout = layoutFor(m_sTheme);
    if (!layout || !m_pBarBase || state < 0 || state >= kLooks) return;
    if (Node* old = m_pBarBase->getChildByTag(kFilledSlotTag + state)) old->removeFromParentAndCleanup(true);
    Sprite* filled = picture(formatted(kFilledSlot, state));
    filled->setPosition(layout->slots[state]);
    filled->setTag(kFilledSlotTag + state);
    filled->setVisible(shown);
    filled->setScale(shown ? 1.f : 0.f);
    m_pBarBase->addChild(filled, layout->filledZ);
}

void CollectSymbolWithMultipleVisualStatesSideExperience::updateBarOnEntry() {
    m_dTotalBetSum = AppSettings::getCollectSymbolWithMultipleVisualStatesSideExperienceTotalBetProgress(m_sTheme);
    m_nTotalSpins = AppSettings::getCollectSymbolWithMultipleVisualStatesSideExperienceTotalSpinsProgress(m_sTheme);
    // A stored list is taken over only as distinct states of the bar; anything else in it is dropped.
    std::vector<int> states;
    for (int state : AppSettings::getCollectSymbolWithMultipleVisualStatesSideExperienceCollectionProgress(m_sTheme)) {
        // For example, a stored list of 3, 3, 9, 0 on an eight-slot bar becomes 3, 0: the second 3
        // repeats and 9 is out of range. Without this filter, areAllSymbolsCollected could take a
        // bar with gaps for a full one.
        if (state < 0 || state >= m_nSlotCount || std::find(states.begin(), states.end(), state) != states.end()) {
            SmartLogger::log(
                "CollectSymbolWithMultipleVisualStatesSideExperience::updateBarOnEntry - dropped the "
                "stored state %d of %s",
                state, m_sTheme.c_str());
            continue;
        }
        states.push_back(state);
    }
    m_vCollectedStates = states;
    for (int state : m_vCollectedStates) addFilledSlot(state, true);
    // A full bar in the store was never paid (a payment empties it): its prize is paid now.
    if (m_bOnSpinMachine && areAllSymbolsCollected()) {
        SmartLogger::log(
            "CollectSymbolWithMultipleVisualStatesSideExperience::updateBarOnEntry - the full bar of %s "
            "was not paid, its prize opens",
            m_sTheme.c_str());
        // No firing led to this prize, so with m_bFiring false onPrizeScreenClosed pays it without
        // scheduling an end or notifying the target.
        showCollectPrizeScreen();
    }
}

void CollectSymbolWithMultipleVisualStatesSideExperience::storeSums() {
    AppSettings::setCollectSymbolWithMultipleVisualStatesSideExperienceTotalBetProgress(m_sTheme, m_dTotalBetSum);
    AppSettings::setCollectSymbolWithMultipleVisualStatesSideExperienceTotalSpinsProgress(m_sTheme, m_nTotalSpins);
}

void CollectSymbolWithMultipleVisualStatesSideExperience::saveBarProgressToDefaults() {
    AppSettings::setCollectSymbolWithMultipleVisualStatesSideExperienceCollectionProgress(m_sTheme, m_vCollectedStates);
}

// Empties the bar in memory and on screen but writes nothing to the store. That is why
// initBarComponents may call it before loading, and why onPrizeScreenClosed commits the emptied
// records itself beforehand.
void CollectSymbolWithMultipleVisualStatesSideExperience::resetBar() {
    m_dTotalBetSum = 0.0;
    m_nTotalSpins = 0;
    m_nSpinsSinceLastCollection = 0;
    m_dBetsSinceLastCollection = 0.0;
    m_vCollectedStates.clear();
    if (!m_pBarBase) return;
    for (int slot = 0; slot < m_nSlotCount; ++slot) {
        Node* filled = m_pBarBase->getChildByTag(kFilledSlotTag + slot);
        if (!filled) continue;
        // The tag goes at once, so a slot filled again before the shrink ends is not taken for this one.
        filled->setTag(-1);
        // The picture swells for 0.1 s, shrinks for 0.2 s and then removes itself.
        filled->runAction(
            Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.2f, 0.f), RemoveSelf::create(), nullptr));
    }
}

// ---- each spin ------------------------------------------------------------------------------------------------

int CollectSymbolWithMultipleVisualStatesSideExperience::generateRandomReplacementIndex() {
    const int drawn = RandomSource::weightedIndex(m_vStateWeights);
    // A negative draw means no index was chosen; the last slot is taken then, and 0 when there are
    // no slots, so the result is never negative.
    return drawn >= 0 ? drawn : std::max(0, m_nSlotCount - 1);
}

std::string CollectSymbolWithMultipleVisualStatesSideExperience::getReplacementSpriteNameWithReplacementIndex(
    int) const {
    if (!layoutFor(m_sTheme)) return "";
    // Names of the looks count from 1 while states count from 0: state 0 is item_01_1 and state 7
    // is item_01_8. The slot pictures on the bar use the state itself.
    return formatted("item_01_%d", m_nCurrentState + 1);
}

// Lays the current look over the centre of the symbol's picture as a child and makes the picture
// itself transparent. The look stays visible only as long as the picture does not pass its opacity
// on to its children. An earlier look is removed first, so dressing a symbol again does not stack
// looks.
void CollectSymbolWithMultipleVisualStatesSideExperience::dressSymbol(SymbolSprite* symbol) {
    Sprite* face = symbol ? symbol->getM_sprite() : nullptr;
    if (!face) return;
    if (Node* old = face->getChildByTag(kLookTag)) old->removeFromParentAndCleanup(true);
    Sprite* look = picture(getReplacementSpriteNameWithReplacementIndex(m_nCurrentState));
    const Size size = face->getContentSize();
    look->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
    look->setTag(kLookTag);
    face->addChild(look);
    face->setOpacity(0);
}

// Prepares a spin's result. Both symbol lists are emptied before the early return, so
// shouldFireNow cannot act on an earlier spin's symbols. They hold plain pointers without a
// reference and are meant for the current spin only.
void CollectSymbolWithMultipleVisualStatesSideExperience::onResultSymbolProcessed(Ref*) {
    m_vReplacedSymbols.clear();
    m_vCollectedSymbols.clear();
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage || m_nSlotCount == 0) return;
    // One draw covers the whole spin: every symbol dressed below wears the same look, and that
    // look is what a win collects.
    m_nCurrentState = generateRandomReplacementIndex();
    const double totalBet = stage->getTotalBet();
    // Each processed spin adds its bet, whether or not it wins, and the sums are stored at once.
    // Bets of 100, 100 and 300 give a prize base of 500 even if the player leaves in between.
    m_dTotalBetSum += totalBet;
    m_nTotalSpins += 1;
    storeSums();
    m_nSpinsSinceLastCollection += 1;
    m_dBetsSinceLastCollection += totalBet;

    for (SymbolSprite* symbol : stage->getAllNextResultSymbolsArray()) {
        if (typeOf(symbol) != kCollectableSymbolType) continue;
        m_vReplacedSymbols.push_back(symbol);
        dressSymbol(symbol);
    }
    // Dresses the collectable symbols on the reel strips as well, so they match the result.
    // Positions 0 to 2 are left out, and a strip shorter than 4 has nothing beyond them. These
    // symbols are not recorded, since only the result's symbols decide whether a firing is
    // possible.
    for (int reel = 0; reel < 5; ++reel) {
        SymbolSprite** strip = stage->getSymbolsForReel(reel);
        const int length = stage->getReelLength(reel);
        if (!strip || length < 4) continue;
        for (int position = 3; position < length; ++position) {
            SymbolSprite* symbol = strip[position];
            if (typeOf(symbol) != kCollectableSymbolType) continue;
            if (std::find(m_vReplacedSymbols.begin(), m_vReplacedSymbols.end(), symbol) != m_vReplacedSymbols.end()) {
                continue;
            }
            dressSymbol(symbol);
        }
    }
}

std::vector<SymbolSprite*> CollectSymbolWithMultipleVisualStatesSideExperience::getCollectedSymbolsFromLinesWinInfo(
    Array* lines) {
    // Collects in the order of the lines, so the last entry, from which the look later flies,
    // belongs to the last line that contributes a new symbol.
    std::vector<SymbolSprite*> collected;
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage || !lines) return collected;
    for (Ref* object : *lines) {
        auto* win = dynamic_cast<WinInfo*>(object);
        SymbolInfo* symbol = win ? win->getSymInfo() : nullptr;
        if (!symbol || symbol->getNType() != kCollectableSymbolType) continue;
        LineSystemInfo* line = stage->getLineInfoFromWinInfo(win);
        if (!line) continue;
        for (int j = 0; j < win->getNMatchNum() && j < 5; ++j) {
            const int cell = line->getLineSystemInfo(j);
            // Cells count from 1 to 15 while the stage's index counts from 0, so cell 7 is asked
            // for as index 6. Anything outside the range is skipped.
            if (cell < 1 || cell > 15) continue;
            SymbolSprite* sprite = stage->getSymbolAtIndex(cell - 1);
            // A matched cell may show another symbol type that helped the win; only the
            // collectable ones are kept. A symbol shared by two winning lines is added once, or it
            // would be marked twice.
            if (typeOf(sprite) != kCollectableSymbolType) continue;
            if (std::find(collected.begin(), collected.end(), sprite) == collected.end()) collected.push_back(sprite);
        }
    }
    return collected;
}

// More than a question: it has the stage work out its matches and fills m_vCollectedSymbols, which
// fireExperience needs. It says yes only before the spin has stopped, when a line wins on the
// collectable symbol and the current look is not on the bar yet. A win with a look already
// collected changes nothing on the bar.
bool CollectSymbolWithMultipleVisualStatesSideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    if (point != ENTRY_POINT_PRE_SPIN_STOPPED) return false;
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage || m_vReplacedSymbols.empty()) return false;
    // The matches are processed before the winning lines are read, so that the lines belong to the
    // result now on the reels.
    stage->processMatchingSymbols();
    Array* lines = stage->getWinningLinesOnly();
    bool winOnCollectable = false;
    if (lines) {
        for (Ref* object : *lines) {
            auto* win = dynamic_cast<WinInfo*>(object);
            if (win && win->getSymInfo() && win->getSymInfo()->getNType() == kCollectableSymbolType) {
                winOnCollectable = true;
            }
        }
    }
    if (!winOnCollectable) return false;
    m_vCollectedSymbols = getCollectedSymbolsFromLinesWinInfo(lines);
    const bool alreadyCollected =
        std::find(m_vCollectedStates.begin(), m_vCollectedStates.end(), m_nCurrentState) != m_vCollectedStates.end();
    // A win whose matched cells hold no collectable symbol leaves nothing to fly from.
    return !alreadyCollected && !m_vCollectedSymbols.empty() && m_nCurrentState >= 0 && m_nCurrentState < m_nSlotCount;
}

void CollectSymbolWithMultipleVisualStatesSideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS) {
    m_bFiring = true;
    if (m_vCollectedSymbols.empty() || !host()) {
        // Even with nothing to show the firing has to end, or the target would never be notified.
        endSideExperience(0.f);
        return;
    }
    const int state = m_nCurrentState;
    // The look is added and stored before any animation. If the player leaves during the flight it
    // is still on the bar next time, and if it was the eighth, updateBarOnEntry opens the prize
    // then.
    m_vCollectedStates.push_back(state);
    saveBarProgressToDefaults();

    Dictionary* parameters = Dictionary::create();
    parameters->setObject(Integer::create(state), "collected_item");
    parameters->setObject(Integer::create(m_nSpinsSinceLastCollection), "spins_since_last_symbol_collected");
    parameters->setObject(Double::create(m_dBetsSinceLastCollection), "total_bets_since_last_symbol_collected");
    AnalyticX::reportQXEvent(kSymbolCollectedEvent, parameters);
    m_nSpinsSinceLastCollection = 0;
    m_dBetsSinceLastCollection = 0.0;

    // The positions now: the sequence below outlives this frame's symbols' places.
    std::vector<Vec2> marks;
    for (SymbolSprite* symbol : m_vCollectedSymbols) marks.push_back(pictureCentre(symbol));
    // One look flies, from the last marked symbol, however many symbols were won. The list cannot
    // be empty here because of the check at the top.
    const Vec2 start = marks.back();
    const bool full = areAllSymbolsCollected();
    // Timeline from the firing: marks at 0.25 s, flight at 1.25 s, and at 2.75 s the completion
    // effect if the bar is full. The flight lasts 1 s, so the look lands at 2.25 s and its slot
    // has finished growing before the completion starts.
    runAction(Sequence::create(DelayTime::create(0.25f), TZFuncHelper::create([this, marks] {
                                   playSound("item_mark_for_collection_sound.mp3");
                                   for (const Vec2& centre : marks) drawParticleSquareAround(centre);
                               }),
                               DelayTime::create(1.0f),
                               TZFuncHelper::create([this, start] { animateCollectionFrom(start); }),
                               DelayTime::create(1.5f), TZFuncHelper::create([this, full] {
                                   if (full) runCollectionCompleteExperience();
                               }),
                               nullptr));
    // A full bar schedules no end here: the firing stays open until the prize is collected and
    // onPrizeScreenClosed ends it.
    if (!full) endSideExperience(kEndDelayAfterCollection);
}

// ---- effects --------------------------------------------------------------------------------------------------

void CollectSymbolWithMultipleVisualStatesSideExperience::drawParticleSquareAround(const Vec2& c) {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    // Half the side of the square. A symbol size of 160 gives 80, so around (300, 200) the corners
    // lie at x 220 and 380, y 120 and 280. Without a stage 80 is used.
    const float a = stage ? 0.5f * static_cast<float>(stage->getHDSymbolSize()) : 80.f;
    const Vec2 topLeft(c.x - a, c.y + a), topRight(c.x + a, c.y + a), bottomRight(c.x + a, c.y - a),
        bottomLeft(c.x - a, c.y - a);
    // Two emitters start at opposite corners and run the same way round, three sides each. Between
    // them they cover all four sides in 0.75 s, the top and bottom twice.
    const Vec2 routes[2][4] = {{topLeft, topRight, bottomRight, bottomLeft},
                               {bottomRight, bottomLeft, topLeft, topRight}};
    for (const auto& route : routes) {
        ParticleSystemQuad* mark = Tools::emitterByStageWithStage(kMarkParticle, m_sTheme);
        if (!mark || !m_pBackNode) continue;
        mark->setAutoRemoveOnFinish(true);
        // Particles already emitted stay where they are while the emitter moves on, which draws
        // the trail along the sides.
        mark->setPositionType(ParticleSystem::PositionType::FREE);
        mark->setPosition(route[0]);
        m_pBackNode->addChild(mark);
        // The callback may use the plain pointer because the action runs on the emitter itself.
        // Stopping it ends the emission; the emitter then removes itself once its last particles
        // have died.
        mark->runAction(Sequence::create(MoveTo::create(0.25f, route[1]), MoveTo::create(0.25f, route[2]),
                                         MoveTo::create(0.25f, route[3]),
                                         TZFuncHelper::create([mark] { mark->stopSystem(); }), nullptr));
    }
}

void CollectSymbolWithMultipleVisualStatesSideExperience::animateCollectionFrom(const Vec2& start) {
    if (!m_pBackNode) return;
    // Copied so that the callbacks below keep to this look and slot even if another state is drawn
    // before they run.
    const int state = m_nCurrentState;
    const Vec2 target = getPositionForSymbolOnBarRelativeToWorld(state);
    Sprite* flying = picture(formatted("item_01_%d", state + 1));
    flying->setPosition(start);
    m_pBackNode->addChild(flying);
    Sprite* aura = picture(std::string(kAura) + "_0");
    aura->setPosition(target);
    aura->setVisible(false);
    m_pBackNode->addChild(aura, 1);
    // Added hidden before the flight so the landing only has to show and grow it. The landing
    // callback keeps plain pointers to this picture and to the aura, so neither may be removed
    // while the flight is running.
    addFilledSlot(state, false);
    Node* filled = m_pBarBase ? m_pBarBase->getChildByTag(kFilledSlotTag + state) : nullptr;
    playSound("item_collection_movement_sound.mp3");
    // Moving and shrinking both take 1 s, so the look vanishes exactly on its slot. Then the aura
    // plays and the slot's picture grows to 1.1 in 0.2 s and settles at 1.0 in 0.1 s, with its
    // sound at the peak.
    flying->runAction(Sequence::create(
        Spawn::create(EaseInOut::create(MoveTo::create(1.0f, target), 2.f), ScaleTo::create(1.0f, 0.f), nullptr),
        TZFuncHelper::create([this, state, aura, filled] {
            aura->setVisible(true);
            playSound(formatted("item_%d_collected_reached_target.mp3", state + 1));
            Animate* arrival = getSymbolCollectedAuraAnimation();
            FiniteTimeAction* play =
                arrival ? static_cast<FiniteTimeAction*>(arrival) : DelayTime::create(isQuickSpinOn() ? 0.5f : 0.75f);
            // The aura removes itself after its animation; when there is none, a delay of equal
            // length stands in so that it still disappears.
            aura->runAction(Sequence::create(play, RemoveSelf::create(), nullptr));
            if (filled) {
                filled->setVisible(true);
                filled->runAction(
                    Sequence::create(ScaleTo::create(0.2f, 1.1f), TZFuncHelper::create([this, state] {
                                         playSound(formatted("item_%d_collected_appeared_target.mp3", state + 1));
                                     }),
                                     ScaleTo::create(0.1f, 1.0f), nullptr));
            }
        }),
        RemoveSelf::create(), nullptr));
}

void CollectSymbolWithMultipleVisualStatesSideExperience::runCollectionCompleteExperience() {
    // Without the pieces for the effect the prize opens directly, so a full bar is not held up by
    // a missing picture.
    if (!layoutFor(m_sTheme) || !m_pBackNode || !m_pBarBase) {
        showCollectPrizeScreen();
        return;
    }
    Sprite* shards = picture(std::string(kShards) + "_0");
    const Size size = shards->getContentSize();
    // The bar's position can be used as it is because its parent node sits at the origin of the
    // back node. A 300 x 700 picture is centred 45 to the right of and 420 above the bar's lower
    // left corner.
    shards->setPosition(m_pBarBase->getPosition() + Vec2(0.15f * size.width, 0.6f * size.height));
    shards->setVisible(false);
    m_pBackNode->addChild(shards);
    // Timeline: sound and burst at 0.5 s, the prize popup at 2.5 s, fading from 6.5 s and removal
    // at 7.5 s. The burst repeats until that removal, so it plays on while the popup is opening.
    shards->runAction(Sequence::create(DelayTime::create(0.5f), TZFuncHelper::create([this, shards] {
                                           playSound("item_collection_bar_complete_sound.mp3");
                                           shards->setVisible(true);
                                           if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
                                           if (Animate* burst = getSymbolCollectionCompleteAnimation()) {
                                               shards->runAction(RepeatForever::create(burst));
                                           }
                                       }),
                                       DelayTime::create(2.0f),
                                       TZFuncHelper::create([this] { showCollectPrizeScreen(); }),
                                       DelayTime::create(4.0f), FadeOut::create(1.0f), RemoveSelf::create(), nullptr));
}

// ---- the prize ------------------------------------------------------------------------------------------------

double CollectSymbolWithMultipleVisualStatesSideExperience::calculateWinAmount() const {
    // The prize is the bet sum times the factor, rounded up: bets of 12345 at a factor of 0.05
    // give 617.25 and so 618, if that lies within the limits. It is worked out once for the popup
    // and again at payment, so the two agree only while neither the sum nor the factor changes
    // between them.
    const double factor =
        m_pRatesService
            ? m_pRatesService->getPrizeFactor()
            : static_cast<double>(CollectSymbolWithMultipleVisualStatesSideExperienceRatesService::kDefaultPrizeFactor);
    const double x = m_dTotalBetSum * factor;
    // Written as a negated test so that NaN, which fails every comparison, is reported too. The
    // same form below turns NaN into the minimum prize.
    if (!(x >= kMinimumPrize && x <= kMaximumPrize)) {
        std::ostringstream text;
        text << "CollectSymbolWithMultipleVisualStatesSideExperience::showCollectPrizeScreen - winAmount is out of "
                "range: "
             << x;
        SmartLogger::log("%s", text.str().c_str());
        AnalyticX::reportError(text.str());
    }
    if (!(x >= kMinimumPrize)) return kMinimumPrize;
    if (x > kMaximumPrize) return kMaximumPrize;
    // Rounding up could pass a maximum that is not whole, hence the second limit.
    return std::min(kMaximumPrize, std::ceil(x));
}

Christmas2016WinLayer* CollectSymbolWithMultipleVisualStatesSideExperience::getPrizeScreen() const {
    if (!m_pFrontNode) return nullptr;
    for (Node* child : m_pFrontNode->getChildren()) {
        if (auto* popup = dynamic_cast<Christmas2016WinLayer*>(child)) return popup;
    }
    return nullptr;
}

void CollectSymbolWithMultipleVisualStatesSideExperience::showCollectPrizeScreen() {
    // At most one popup is open at a time; a second request while one is showing is ignored, so
    // the same bar is not offered twice.
    if (!m_pFrontNode || getPrizeScreen()) return;
    Christmas2016WinLayer* popup = Christmas2016WinLayer::createWithPrize(
        calculateWinAmount(), this,
        callfunc_selector(CollectSymbolWithMultipleVisualStatesSideExperience::onPrizeScreenClosed));
    if (!popup) {
        SmartLogger::log(
            "CollectSymbolWithMultipleVisualStatesSideExperience::showCollectPrizeScreen - no popup, "
            "the prize is paid at once");
        // Paying directly keeps the full bar from staying unpaid, and lets a running firing reach
        // its end.
        onPrizeScreenClosed();
        return;
    }
    popup->setPosition(Vec2::ZERO);
    m_pFrontNode->addChild(popup);
}

void CollectSymbolWithMultipleVisualStatesSideExperience::onPrizeScreenClosed() {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage) {
        // The machine has gone: the bar stays stored full and is paid at the next entry.
        SmartLogger::log(
            "CollectSymbolWithMultipleVisualStatesSideExperience::onPrizeScreenClosed - no machine, the "
            "prize waits for the next entry");
        return;
    }
    // Must be worked out before resetBar, which sets the bet sum to zero.
    const double win = calculateWinAmount();
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(Double::create(win), "reward");
    parameters->setObject(Integer::create(m_nTotalSpins), "spins");
    parameters->setObject(Double::create(m_dTotalBetSum), "total_bets");
    AnalyticX::reportQXEvent(kBarCompletedEvent, "parameters", parameters);

    Wallet::Credit credit;
    if (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == 2) {
        if (!Wallet::wholeCountOf(win, credit.blackDiamonds)) credit.blackDiamonds = 0;
    } else {
        credit.coins = win;
    }
    // The full bar in the store is what the prize is owed by: the prize and the emptied bar (under the keys
    // the settings keep it) land in one commit, so the bar is paid once, never twice and never lost.
    const Wallet::Records emptiedBar = {{"collectSymbolSideExperienceProgress_" + m_sTheme, std::string("[]")},
                                        {"currentTotalBetSum_" + m_sTheme, 0.0},
                                        {"currentTotalSpinsSum_" + m_sTheme, int32_t{0}}};
    // On failure the bar in memory is left full as well, matching the store. A running firing is
    // still ended, so the machine can go on.
    if (!Wallet::creditWithRecords(credit, emptiedBar, kOwner)) {
        SmartLogger::log(
            "CollectSymbolWithMultipleVisualStatesSideExperience::onPrizeScreenClosed - the prize could "
            "not be stored; the full bar waits for the next entry");
        if (m_bFiring) endSideExperience(kEndDelayAfterPrize);
        return;
    }
    // Added only after the commit has succeeded, so the stage does not show a win that was not
    // stored. The reset then brings memory and pictures in line with the emptied store.
    stage->addToCurrentWin(win);

    resetBar();
    if (m_bFiring) endSideExperience(kEndDelayAfterPrize);
}
