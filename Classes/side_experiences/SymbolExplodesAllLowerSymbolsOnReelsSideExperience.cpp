/*
 * Marks the lower symbols in the window when a trigger symbol stands there with them, and has the
 * cascading host explode them. shouldFireNow checks the window, and fireExperience then starts the
 * trigger animations, puts the markers on and hands the symbols to the host. The host reports each
 * cell through a notification, and the handler shows an explosion for a symbol still listed in
 * affectedSymbols. That list links the two halves, so it is filled before the host is asked and
 * emptied when the cascade collapses. The end is reported to the target by a timer of its own.
 */
#include "side_experiences/SymbolExplodesAllLowerSymbolsOnReelsSideExperience.h"

#include <algorithm>

#include "actions/Actions.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"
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

constexpr const char* kOwner = "SymbolExplodesAllLowerSymbolsOnReelsSideExperience";
constexpr int kTriggerType = 1;
constexpr float kFrameSide = 150.f;

bool isOurTheme(const std::string& tag) {
    return tag == "tiger_blizzard_2" || tag == "mushroom_story";
}

bool contains(const std::vector<int>& types, int type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

void playStageSound(const std::string& name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, g_sCurrentTheme);
}

}  // namespace

SymbolExplodesAllLowerSymbolsOnReelsSideExperience::~SymbolExplodesAllLowerSymbolsOnReelsSideExperience() {
    // The centre must not call an object that is gone, and destruction can come without
    // unregisterSideExperience.
    NotificationCenter::getInstance()->removeAllObservers(this);
}

bool SymbolExplodesAllLowerSymbolsOnReelsSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    return isOurTheme(tag);
}

std::vector<int> SymbolExplodesAllLowerSymbolsOnReelsSideExperience::getTriggeringSymbolsTypeForStage(
    const std::string& tag) {
    // Other themes get an empty list, which keeps shouldFireNow false for them.
    if (isOurTheme(tag)) return {kTriggerType};
    return {};
}

std::vector<int> SymbolExplodesAllLowerSymbolsOnReelsSideExperience::getSymbolsTypeThatShouldExplodeArray() {
    // The trigger type 1 is not in the list, so the trigger symbols are not among those handed
    // over to explode.
    if (isOurTheme(g_sCurrentTheme)) return {3, 2, 0};
    return {};
}

int SymbolExplodesAllLowerSymbolsOnReelsSideExperience::getMarkFrameCount(const std::string& tag) {
    // The counts have to match the numbered pictures of each theme. The 0 for other themes makes
    // frameAnimation return nullptr, which the callers handle.
    if (tag == "mushroom_story") return 35;
    if (tag == "tiger_blizzard_2") return 34;
    return 0;
}

int SymbolExplodesAllLowerSymbolsOnReelsSideExperience::getExplodeFrameCount(const std::string& tag) {
    if (tag == "mushroom_story") return 11;
    if (tag == "tiger_blizzard_2") return 26;
    return 0;
}

// ---- registration ----------------------------------------------------------------------------------------

BaseStage* SymbolExplodesAllLowerSymbolsOnReelsSideExperience::cascadingHost() const {
    // The stored target only decides whether there is a host; the stage returned is the current
    // Instance(). It can be nullptr at any call, so the methods here ask again each time and do
    // not keep it.
    if (!isListenerOfCascadingMachineType()) return nullptr;
    return CascadingSymbolStageWithSideExperienceEntryPoints::Instance();
}

bool SymbolExplodesAllLowerSymbolsOnReelsSideExperience::isListenerOfCascadingMachineType() const {
    // The cast of a null target gives nullptr, so this is false before a target has been stored.
    return dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(m_pTarget) != nullptr;
}

void SymbolExplodesAllLowerSymbolsOnReelsSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    storeTarget(target, selector);
    if (isListenerOfCascadingMachineType()) registerOnCascadingMachine();
}

void SymbolExplodesAllLowerSymbolsOnReelsSideExperience::registerOnCascadingMachine() {
    BaseStage* stage = cascadingHost();
    if (!stage) return;
    // Registration can happen more than once, and a node that already has a parent must not be
    // added again.
    if (!getParent()) stage->addChild(this);
    NotificationCenter* centre = NotificationCenter::getInstance();
    // The flag keeps a second registration from adding the observers twice, which would run the
    // handlers twice for each event.
    if (!m_bObserving) {
        centre->addObserver(
            this,
            callfuncO_selector(SymbolExplodesAllLowerSymbolsOnReelsSideExperience::onSymbolAboutToExplodeExternally),
            CascadingSymbolsStage::kSymbolPoofEvent);
        centre->addObserver(this,
                            callfuncO_selector(SymbolExplodesAllLowerSymbolsOnReelsSideExperience::onCascadeCollapsed),
                            CascadingSymbolsStage::kCollapseEvent);
        m_bObserving = true;
    }
    preloadAnimations();
}

void SymbolExplodesAllLowerSymbolsOnReelsSideExperience::unregisterSideExperience() {
    if (m_bObserving) {
        NotificationCenter::getInstance()->removeAllObservers(this);
        m_bObserving = false;
    }
    // With the flag cleared, an end that is still scheduled does not notify the target. Clearing
    // the list lets go of the held symbols.
    m_bAwaitingEnd = false;
    affectedSymbols.clear();
    detachFromHost();
}

int SymbolExplodesAllLowerSymbolsOnReelsSideExperience::getSpinSpeedState() {
    BaseStage* stage = cascadingHost();
    // Without a host the speed is 0, which the durations here treat as the normal, slower pace.
    return stage ? stage->getSpinSpeedState() : 0;
}

// ---- the firing --------------------------------------------------------------------------------------------

std::vector<SymbolSprite*> SymbolExplodesAllLowerSymbolsOnReelsSideExperience::getTriggerSymbols() {
    std::vector<SymbolSprite*> triggers;
    BaseStage* stage = cascadingHost();
    if (!stage) return triggers;
    const std::vector<int> types = getTriggeringSymbolsTypeForStage(g_sCurrentTheme);
    for (SymbolSprite* symbol : stage->getResultSymbolSprites()) {
        // typeOf gives -1 for a missing symbol or record, and no type list here contains -1, so
        // such cells drop out.
        if (contains(types, SymbolEffectTools::typeOf(symbol))) triggers.push_back(symbol);
    }
    return triggers;
}

std::vector<SymbolSprite*> SymbolExplodesAllLowerSymbolsOnReelsSideExperience::getAffectedSymbols(
    const std::vector<SymbolSprite*>&) {
    std::vector<SymbolSprite*> affected;
    BaseStage* stage = cascadingHost();
    if (!stage) return affected;
    // The triggers passed in play no part: the choice goes by type over the whole window, so one
    // trigger marks as many symbols as three.
    const std::vector<int> types = getSymbolsTypeThatShouldExplodeArray();
    for (SymbolSprite* symbol : stage->getResultSymbolSprites()) {
        if (contains(types, SymbolEffectTools::typeOf(symbol))) affected.push_back(symbol);
    }
    return affected;
}

bool SymbolExplodesAllLowerSymbolsOnReelsSideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    // Only the stop of the first spin and the end of a cascade can start the effect; other entry
    // points are turned down before the window is read.
    if (point != ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED && point != ENTRY_POINT_CASCADE_END) return false;
    auto* host = dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(m_pTarget);
    if (!host || !cascadingHost()) return false;
    const std::vector<int> types = host->getResultSymbolTypes();
    const std::vector<int> triggers = getTriggeringSymbolsTypeForStage(g_sCurrentTheme);
    const std::vector<int> exploding = getSymbolsTypeThatShouldExplodeArray();
    const bool trigger = std::any_of(types.begin(), types.end(), [&](int t) { return contains(triggers, t); });
    const bool lower = std::any_of(types.begin(), types.end(), [&](int t) { return contains(exploding, t); });
    // Both kinds are needed: types 1, 3 and 7 fire, while 1 and 7 alone leave nothing to explode
    // and 3 and 7 have no trigger.
    return trigger && lower;
}

void SymbolExplodesAllLowerSymbolsOnReelsSideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS) {
    // Set before anything else, since endCurrentExperience notifies the target only while it is
    // set.
    m_bAwaitingEnd = true;
    const std::vector<SymbolSprite*> triggers = getTriggerSymbols();
    const std::vector<SymbolSprite*> affected = getAffectedSymbols(triggers);
    SmartLogger::log(
        "SymbolExplodesAllLowerSymbolsOnReelsSideExperience::fireExperience - %d triggers mark %d lower "
        "symbols",
        static_cast<int>(triggers.size()), static_cast<int>(affected.size()));
    // Filled before explodeMarkedSymbols, because the handler of the host's events finds its
    // symbols here. The references also keep the symbols alive until their explosion or the
    // collapse.
    affectedSymbols.assign(affected.begin(), affected.end());
    // Triggers and marked symbols draw separately, so the first of each group always has its
    // sound.
    const std::vector<bool> triggerSounds = SymbolEffectTools::chanceSounds(triggers.size());
    for (size_t k = 0; k < triggers.size(); ++k) runTriggerActionOnTriggerSymbol(triggers[k], triggerSounds[k]);
    const std::vector<bool> markSounds = SymbolEffectTools::chanceSounds(affected.size());
    for (size_t k = 0; k < affected.size(); ++k) markAffectedSymbol(affected[k], markSounds[k]);
    explodeMarkedSymbols(affected);
    const int speed = getSpinSpeedState();
    // The end comes after a fixed time, 1 s at speeds 1 and 2 and otherwise 1.5 s, and does not
    // wait for explosions. The list is therefore left alone when the end is reported.
    scheduleOnce(schedule_selector(SymbolExplodesAllLowerSymbolsOnReelsSideExperience::endCurrentExperience),
                 speed == 1 || speed == 2 ? 1.0f : 1.5f);
}

void SymbolExplodesAllLowerSymbolsOnReelsSideExperience::endCurrentExperience(float) {
    // One firing gives at most one notification: a later call finds the flag cleared, as does one
    // after unregistering.
    if (!m_bAwaitingEnd) return;
    m_bAwaitingEnd = false;
    notifyTarget();
}

void SymbolExplodesAllLowerSymbolsOnReelsSideExperience::runTriggerActionOnTriggerSymbol(SymbolSprite* trigger,
                                                                                         bool playSound) {
    BaseStage* stage = cascadingHost();
    if (!stage || !trigger) return;
    const int speed = getSpinSpeedState();
    // Shorter than the time to the end at either pace: 0.75 s against 1 s, and 1 s against 1.5 s.
    stage->runAnimationForSymbol(trigger, speed == 1 || speed == 2 ? 0.75f : 1.0f);
    if (playSound) playStageSound(AppSettings::getNameForSymbolAnimationEffect(SymbolEffectTools::typeOf(trigger)));
}

void SymbolExplodesAllLowerSymbolsOnReelsSideExperience::markAffectedSymbol(SymbolSprite* symbol, bool playSound) {
    Sprite* image = symbol ? symbol->getSprite() : nullptr;
    if (!cascadingHost() || !image) return;
    // The first frame serves as the marker's still picture; the animation takes over after the
    // delay.
    Sprite* marker = SymbolEffectTools::picture(std::string(kMarkerBase) + "_0", g_sCurrentTheme, kFrameSide, kOwner);
    if (!marker) return;
    marker->setVisible(false);
    const Size size = image->getContentSize();
    // The marker is a child of the symbol's picture, so its place is in that picture's own space,
    // and it moves and goes away with it.
    marker->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
    image->addChild(marker);
    Animation* mark = getMarkAnimation();
    // The argument list of the Sequence ends at the first nullptr, so a missing animation is
    // replaced by an empty delay and not passed on as null. Marker and sound both start 0.5 s
    // after the firing.
    marker->runAction(Sequence::create(DelayTime::create(0.5f), Show::create(), TZFuncHelper::create([playSound]() {
                                           if (playSound) playStageSound(kMarkSound);
                                       }),
                                       mark ? static_cast<FiniteTimeAction*>(Animate::create(mark))
                                            : static_cast<FiniteTimeAction*>(DelayTime::create(0.f)),
                                       nullptr));
}

void SymbolExplodesAllLowerSymbolsOnReelsSideExperience::explodeMarkedSymbols(
    const std::vector<SymbolSprite*>& symbols) {
    auto* host = dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(m_pTarget);
    if (!host || !cascadingHost()) return;
    // The host does the exploding; this class hears of each cell again through
    // onSymbolAboutToExplodeExternally.
    host->cascadeSpecificSymbols(symbols);
}

void SymbolExplodesAllLowerSymbolsOnReelsSideExperience::onSymbolAboutToExplodeExternally(Ref* object) {
    BaseStage* stage = cascadingHost();
    if (!stage) return;
    auto* index = dynamic_cast<Integer*>(object);
    if (!index) {
        SmartLogger::log(
            "SymbolExplodesAllLowerSymbolsOnReelsSideExperience::onSymbolAboutToExplodeExternally - no "
            "cell index");
        return;
    }
    const std::vector<SymbolSprite*> window = stage->getResultSymbolSprites();
    const int cell = index->getValue();
    // The index comes from outside and is checked against the window as it is now.
    if (cell < 0 || cell >= static_cast<int>(window.size())) return;
    SymbolSprite* symbol = window[static_cast<size_t>(cell)];
    const auto at = std::find_if(affectedSymbols.begin(), affectedSymbols.end(),
                                 [symbol](const RefPtr<SymbolSprite>& held) { return held.get() == symbol; });
    // The event can name a cell whose symbol was not marked; that one gets no explosion from here.
    if (!symbol || at == affectedSymbols.end()) return;
    // Held until the explosion is placed: erasing may let the symbol go.
    const RefPtr<SymbolSprite> exploding(symbol);
    // Taken off the list before anything is shown, so a second event for the same symbol does
    // nothing.
    affectedSymbols.erase(at);

    playStageSound(kExplodeSound);
    Sprite* image = symbol->getSprite();
    Sprite* explosion =
        SymbolEffectTools::picture(std::string(kExplodeBase) + "_0", g_sCurrentTheme, kFrameSide, kOwner);
    if (!image || !explosion) return;
    explosion->setPosition(image->getPosition());
    // The explosion belongs to the stage and not to the symbol's picture, so it can play on after
    // the symbol is gone. It takes the depth the picture had.
    stage->addChild(explosion, image->getZOrder());
    Animation* explode = getExplodeAnimation();
    // The explosion stays for 2.1 times this duration, once for the frames and 1.1 times for the
    // delay after them: 0.5 s gives 1.05 s in all. Without an animation it is 0 and the picture is
    // removed almost at once.
    const float duration = explode ? explode->getDuration() : 0.f;
    explosion->runAction(Sequence::create(explode ? static_cast<FiniteTimeAction*>(Animate::create(explode))
                                                  : static_cast<FiniteTimeAction*>(DelayTime::create(0.f)),
                                          DelayTime::create(1.1f * duration), RemoveSelf::create(true), nullptr));
}

void SymbolExplodesAllLowerSymbolsOnReelsSideExperience::onCascadeCollapsed(Ref*) {
    // Symbols that had no event are let go here, so they cannot match a cell in a later cascade.
    affectedSymbols.clear();
}

// ---- animations ----------------------------------------------------------------------------------------------

Animation* SymbolExplodesAllLowerSymbolsOnReelsSideExperience::getMarkAnimation() {
    const int speed = getSpinSpeedState();
    // The speed is read at each call, so an animation fits the pace at the time it is made and is
    // not kept for later.
    const bool fast = speed == 1 || speed == 2;
    float duration = 0.f;
    if (g_sCurrentTheme == "mushroom_story") duration = fast ? 0.8f : 1.2f;
    if (g_sCurrentTheme == "tiger_blizzard_2") duration = fast ? 1.0f : 1.5f;
    return SymbolEffectTools::frameAnimation(kMarkerBase, getMarkFrameCount(g_sCurrentTheme), duration, false,
                                             g_sCurrentTheme, kFrameSide, kOwner);
}

Animation* SymbolExplodesAllLowerSymbolsOnReelsSideExperience::getExplodeAnimation() {
    const int speed = getSpinSpeedState();
    float duration = 0.f;
    // For mushroom_story speeds 1 and 2 have durations of their own, while tiger_blizzard_2 treats
    // them alike, as getMarkAnimation does for both themes.
    if (g_sCurrentTheme == "mushroom_story") duration = speed == 1 ? 0.25f : speed == 2 ? 0.55f : 0.5f;
    if (g_sCurrentTheme == "tiger_blizzard_2") duration = speed == 1 || speed == 2 ? 0.75f : 1.0f;
    return SymbolEffectTools::frameAnimation(kExplodeBase, getExplodeFrameCount(g_sCurrentTheme), duration, false,
                                             g_sCurrentTheme, kFrameSide, kOwner);
}

void SymbolExplodesAllLowerSymbolsOnReelsSideExperience::preloadAnimations() {
    // The returned animations are not used. Building them puts the frames into the sprite frame
    // cache, so that work has been done once before the first firing.
    getExplodeAnimation();
    getMarkAnimation();
}
