/*
 * On the line host, turns the direct neighbours of each trigger symbol into wilds and bursts an
 * explosion over them before the paylines are evaluated. A firing takes one snapshot of triggers
 * and neighbours, retains the neighbours in affectedSymbols, then splits into three independent
 * clocks: each marker's own action leads to the change to wild, an action of this layer starts the
 * explosions, and a one-shot timer calls the host back. These clocks are tied together by the two
 * duration getters alone, so changing one number shifts the steps against each other. Registration
 * has to come first, because the window, the speed and the effects are reached through lineHost().
 */
#include "side_experiences/SymbolExplodesNearbySymbolsSideExperience.h"

#include <algorithm>

#include "actions/Actions.h"
#include "data/SmartLogger.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "renderer/TextureCache.h"
#include "side_experiences/SymbolEffectTools.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "stage/SymbolSprite.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "SymbolExplodesNearbySymbolsSideExperience";
constexpr const char* kTheme = "medusa";
constexpr int kTriggerType = 0;
constexpr float kFrameSide = 150.f;

// An empty list contains nothing, so off the theme no symbol counts as a trigger.
bool contains(const std::vector<int>& types, int type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

SymbolExplodesNearbySymbolsSideExperience::~SymbolExplodesNearbySymbolsSideExperience() = default;

bool SymbolExplodesNearbySymbolsSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    return tag == kTheme;
}

std::vector<int> SymbolExplodesNearbySymbolsSideExperience::getTriggeringSymbolsTypeForStage(const std::string& tag) {
    if (tag == kTheme) return {kTriggerType};
    return {};
}

// The window is three rows of five, counted row by row: index 7 is row 1, column 2. The range test
// is needed because integer division would turn -1 into row 0, a real row.
int SymbolExplodesNearbySymbolsSideExperience::getRowIndexFromSymbolIndex(int index) {
    return index < 0 || index > 14 ? -1 : index / 5;
}

// Without the range test index 15 would give column 0 and look like a real cell.
int SymbolExplodesNearbySymbolsSideExperience::getColumnIndexFromSymbolIndex(int index) {
    return index < 0 || index > 14 ? -1 : index % 5;
}

bool SymbolExplodesNearbySymbolsSideExperience::shouldSymbolBeAffectedByTriggers(int type,
                                                                                 const std::vector<int>& triggerTypes) {
    return !contains(triggerTypes, type);
}

// ---- registration ----------------------------------------------------------------------------------------

bool SymbolExplodesNearbySymbolsSideExperience::isListenerOfSpinMachineType() const {
    // A null target also gives false, as dynamic_cast of a null pointer is null.
    return dynamic_cast<BaseStageWithSideExperienceEntryPoints*>(m_pTarget) != nullptr;
}

// The cast only decides whether the target is of the right kind; the stage itself comes from
// Instance(). Callers test the result for null before using it.
BaseStage* SymbolExplodesNearbySymbolsSideExperience::lineHost() const {
    if (!isListenerOfSpinMachineType()) return nullptr;
    return BaseStageWithSideExperienceEntryPoints::Instance();
}

void SymbolExplodesNearbySymbolsSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    // Stored before the check below, which reads m_pTarget.
    storeTarget(target, selector);
    if (isListenerOfSpinMachineType()) registerOnSpinMachine();
}

void SymbolExplodesNearbySymbolsSideExperience::registerOnSpinMachine() {
    BaseStage* stage = lineHost();
    if (!stage) return;
    // A second registration while the layer is still attached must not add it again, since a node
    // has one parent. The preload after it runs each time.
    if (!getParent()) stage->addChild(this);
    preloadAnimations();
}

void SymbolExplodesNearbySymbolsSideExperience::unregisterSideExperience() {
    // Cleared first, so an end call that still arrives finds no firing open and does not notify
    // the target. Clearing the list releases the retained symbols.
    m_bAwaitingEnd = false;
    affectedSymbols.clear();
    detachFromHost();
}

int SymbolExplodesNearbySymbolsSideExperience::getSpinSpeedState() {
    BaseStage* stage = lineHost();
    return stage ? stage->getSpinSpeedState() : 0;
}

// ---- the window --------------------------------------------------------------------------------------------

std::vector<SymbolSprite*> SymbolExplodesNearbySymbolsSideExperience::getTriggerSymbols() {
    std::vector<SymbolSprite*> triggers;
    BaseStage* stage = lineHost();
    if (!stage) return triggers;
    const std::vector<int> types = getTriggeringSymbolsTypeForStage(g_sCurrentTheme);
    // Walking the window in order fixes which trigger comes first, and with it which one is
    // certain to play its sound.
    for (SymbolSprite* symbol : stage->getResultSymbolSprites()) {
        if (symbol && contains(types, SymbolEffectTools::typeOf(symbol))) triggers.push_back(symbol);
    }
    return triggers;
}

// Cells come from the grid, symbols from the window at the moment of the call. With both reaches
// at 1, a trigger at 7 looks at 2, 6, 8 and 12; a trigger of the same type among them is dropped
// by the type filter.
std::vector<SymbolSprite*> SymbolExplodesNearbySymbolsSideExperience::gatherAffectedSymbolsAroundTrigger(
    int index, int rowReach, int columnReach) {
    BaseStage* stage = lineHost();
    if (!stage) return {};
    const std::vector<int> cells = SymbolEffectTools::neighbourCells(index, rowReach, columnReach);
    const std::vector<SymbolSprite*> window = stage->getResultSymbolSprites();
    const std::vector<int> triggerTypes = getTriggeringSymbolsTypeForStage(g_sCurrentTheme);
    std::vector<SymbolSprite*> affected;
    for (int cell : cells) {
        // The window may hold fewer symbols than the grid has cells; a cell beyond its end counts
        // as empty.
        SymbolSprite* symbol = static_cast<size_t>(cell) < window.size() ? window[static_cast<size_t>(cell)] : nullptr;
        if (symbol && shouldSymbolBeAffectedByTriggers(SymbolEffectTools::typeOf(symbol), triggerTypes)) {
            affected.push_back(symbol);
        }
    }
    return affected;
}

// Each trigger is found in the window by pointer, and one that is no longer there is skipped. The
// search before each push keeps the list free of duplicates: with triggers at 6 and 8, cell 7 is
// gathered twice but entered once, so it gets one marker and one explosion.
std::vector<SymbolSprite*> SymbolExplodesNearbySymbolsSideExperience::getAffectedSymbols(
    const std::vector<SymbolSprite*>& triggers) {
    std::vector<SymbolSprite*> affected;
    BaseStage* stage = lineHost();
    if (!stage) return affected;
    const std::vector<SymbolSprite*> window = stage->getResultSymbolSprites();
    for (SymbolSprite* trigger : triggers) {
        const auto at = std::find(window.begin(), window.end(), trigger);
        if (at == window.end()) continue;
        for (SymbolSprite* symbol : gatherAffectedSymbolsAroundTrigger(static_cast<int>(at - window.begin()), 1, 1)) {
            if (std::find(affected.begin(), affected.end(), symbol) == affected.end()) affected.push_back(symbol);
        }
    }
    return affected;
}

// ---- the firing --------------------------------------------------------------------------------------------

bool SymbolExplodesNearbySymbolsSideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    // The entry point is tested first, so the window is not scanned at other points.
    return point == ENTRY_POINT_PRE_SPIN_STOPPED && !getTriggerSymbols().empty();
}

// Both lists are taken before any animation starts, so the symbols turned wild later cannot
// influence who is affected. With no neighbour to change, the end timer still runs and the host
// gets its call.
void SymbolExplodesNearbySymbolsSideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS) {
    m_bAwaitingEnd = true;
    const std::vector<SymbolSprite*> triggers = getTriggerSymbols();
    const std::vector<SymbolSprite*> affected = getAffectedSymbols(triggers);
    SmartLogger::log("SymbolExplodesNearbySymbolsSideExperience::fireExperience - %d triggers petrify %d neighbours",
                     static_cast<int>(triggers.size()), static_cast<int>(affected.size()));
    // Replaces what the previous firing held. explodeSymbol checks against this list, so it must
    // be filled before the delayed step runs.
    affectedSymbols.assign(affected.begin(), affected.end());
    // One flag per trigger, in the same order, so k indexes both.
    const std::vector<bool> sounds = SymbolEffectTools::chanceSounds(triggers.size());
    for (size_t k = 0; k < triggers.size(); ++k) runTriggerActionOnTriggerSymbol(triggers[k], sounds[k]);
    for (SymbolSprite* symbol : affected) markAffectedSymbol(symbol, false);
    // The delay equals the length of the markers' frames, so the explosions start as the markers
    // hand over to the change into a wild.
    runAction(Sequence::create(DelayTime::create(getMarkAnimationDuration()), TZFuncHelper::create([this]() {
                                   // A copy: exploding never changes the list, but a later firing may.
                                   const std::vector<RefPtr<SymbolSprite>> marked = affectedSymbols;
                                   explodeMarkedSymbols(marked);
                               }),
                               nullptr));
    // Counted from the start of the firing, not from the explosions: these start at 0.9 s and the
    // host is called at 1.2 s, while their frames are still playing.
    scheduleOnce(schedule_selector(SymbolExplodesNearbySymbolsSideExperience::endCurrentExperience),
                 getExplosionAnimationDuration());
}

void SymbolExplodesNearbySymbolsSideExperience::endCurrentExperience(float) {
    if (!m_bAwaitingEnd) return;
    // Reset before the callback, so a new firing started from inside it keeps its own flag. A
    // repeated end call stops at the test above.
    m_bAwaitingEnd = false;
    notifyTarget();
}

void SymbolExplodesNearbySymbolsSideExperience::runTriggerActionOnTriggerSymbol(SymbolSprite* trigger, bool playSound) {
    BaseStage* stage = lineHost();
    if (!stage || !trigger) return;
    if (playSound) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(kShatterSound, g_sCurrentTheme);
    }
    // Speed state 2 alone shortens the animation; state 1 keeps 1.5 s.
    stage->runAnimationForSymbol(trigger, getSpinSpeedState() == 2 ? 1.25f : 1.5f);
}

// The marker is a child of the symbol's picture, centred on it and one level above the picture's
// own order. Its action carries the change to wild, so removing the marker with clean-up cancels
// that change too.
void SymbolExplodesNearbySymbolsSideExperience::markAffectedSymbol(SymbolSprite* symbol, bool) {
    Sprite* image = symbol ? symbol->getM_sprite() : nullptr;
    if (!lineHost() || !image) return;
    Sprite* marker = SymbolEffectTools::picture(std::string(kMarkBase) + "_0", g_sCurrentTheme, kFrameSide, kOwner);
    if (!marker) return;
    // Hidden until its action starts; Show is the first step of the sequence.
    marker->setVisible(false);
    const Size size = image->getContentSize();
    marker->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
    image->addChild(marker, image->getZOrder() + 1);
    Animation* mark = getMarkAnimation();
    // The callback keeps its own reference, so the symbol outlives a clearing of affectedSymbols
    // in the meantime.
    const RefPtr<SymbolSprite> held(symbol);
    // When there is no animation a plain delay of the same 0.9 s takes its place, which keeps the
    // change to wild on time.
    marker->runAction(
        Sequence::create(Show::create(),
                         mark ? static_cast<FiniteTimeAction*>(Animate::create(mark))
                              : static_cast<FiniteTimeAction*>(DelayTime::create(getMarkAnimationDuration())),
                         TZFuncHelper::create([this, held]() { changeSymbolToWild(held.get(), false); }), nullptr));
}

// Lowers the picture by one level, lets the host swap the symbol, and bounces the result. The
// steps run on this layer and look the host up again when they are due, so a host that is gone by
// then is skipped.
void SymbolExplodesNearbySymbolsSideExperience::changeSymbolToWild(SymbolSprite* symbol, bool) {
    BaseStage* stage = lineHost();
    Sprite* image = symbol ? symbol->getM_sprite() : nullptr;
    if (!stage || !image) return;
    if (Node* parent = image->getParent()) parent->reorderChild(image, image->getZOrder() - 1);
    const RefPtr<SymbolSprite> held(symbol);
    runAction(Sequence::create(TZFuncHelper::create([this, held]() {
                                   if (BaseStage* host = lineHost()) host->changeSymbolToWild(this, held.get());
                               }),
                               DelayTime::create(0.05f), TZFuncHelper::create([held]() {
                                   // Read again after the change instead of reusing the earlier
                                   // pointer, as the symbol may show another picture by now. The
                                   // bounce takes 0.1 + 0.07 + 0.05 + 0.03 = 0.25 s; started at
                                   // 0.9 + 0.05 s, it settles at about 1.2 s, when the host is
                                   // called back.
                                   Sprite* wild = held->getM_sprite();
                                   if (!wild) return;
                                   wild->runAction(Sequence::create(
                                       ScaleTo::create(0.1f, 0.95f), ScaleTo::create(0.07f, 1.f),
                                       ScaleTo::create(0.05f, 0.97f), ScaleTo::create(0.03f, 1.f), nullptr));
                               }),
                               nullptr));
}

void SymbolExplodesNearbySymbolsSideExperience::explodeMarkedSymbols(const std::vector<RefPtr<SymbolSprite>>& symbols) {
    for (const RefPtr<SymbolSprite>& symbol : symbols) explodeSymbol(symbol.get());
}

// Ignores a symbol that is not in affectedSymbols, so a call from outside a firing has no effect
// on unmarked symbols.
void SymbolExplodesNearbySymbolsSideExperience::explodeSymbol(SymbolSprite* symbol) {
    BaseStage* stage = lineHost();
    if (!stage || !symbol) return;
    const bool marked = std::any_of(affectedSymbols.begin(), affectedSymbols.end(),
                                    [symbol](const RefPtr<SymbolSprite>& held) { return held.get() == symbol; });
    Sprite* image = symbol->getM_sprite();
    if (!marked || !image) return;
    Sprite* explosion =
        SymbolEffectTools::picture(std::string(kExplosionBase) + "_0", g_sCurrentTheme, kFrameSide, kOwner);
    if (!explosion) return;
    explosion->setPosition(image->getPosition());
    // Added to the stage, not to the symbol's picture, so the change of the picture to a wild does
    // not touch it. It therefore has to remove itself at the end of its action.
    stage->addChild(explosion, image->getZOrder() + 2);
    Animation* burst = getExplosionAnimation();
    // The hold after the last frame is 1.1 times this value: with 1.2 s of frames it adds 1.32 s,
    // and the sprite goes 2.52 s after it appeared.
    const float duration = burst ? burst->getDuration() : getExplosionAnimationDuration();
    explosion->runAction(Sequence::create(burst ? static_cast<FiniteTimeAction*>(Animate::create(burst))
                                                : static_cast<FiniteTimeAction*>(DelayTime::create(duration)),
                                          DelayTime::create(1.1f * duration), RemoveSelf::create(true), nullptr));
}

// ---- animations ----------------------------------------------------------------------------------------------

Animation* SymbolExplodesNearbySymbolsSideExperience::getMarkAnimation() {
    // Callers have to expect null here and fall back to a delay of the same length.
    if (g_sCurrentTheme != kTheme) return nullptr;
    return SymbolEffectTools::frameAnimation(kMarkBase, kFrames, getMarkAnimationDuration(), false, g_sCurrentTheme,
                                             kFrameSide, kOwner);
}

Animation* SymbolExplodesNearbySymbolsSideExperience::getExplosionAnimation() {
    if (g_sCurrentTheme != kTheme) return nullptr;
    return SymbolEffectTools::frameAnimation(kExplosionBase, kFrames, getExplosionAnimationDuration(), false,
                                             g_sCurrentTheme, kFrameSide, kOwner);
}

void SymbolExplodesNearbySymbolsSideExperience::preloadAnimations() {
    // The result is dropped on purpose; the call is made to have the marker's frames built before
    // the first firing.
    getMarkAnimation();
    // The explosion's frames are decoded on the workers while the machine plays, not in the frame it goes off.
    if (g_sCurrentTheme == kTheme) {
        TextureCache::getInstance()->preloadImages(
            SymbolEffectTools::framePictures(kExplosionBase, kFrames, g_sCurrentTheme));
    }
}
