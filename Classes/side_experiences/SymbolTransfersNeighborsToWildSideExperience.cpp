/*
 * On a cascading host, lets each trigger symbol point arrows at its direct neighbours and turns
 * the symbols in its reach into wilds. A firing first lists triggers and affected symbols, then
 * starts the triggers' animations and arrows, then the changes, and finally a timer that reports
 * back to the target. Positions are window indices, five to a row, so every neighbour lookup goes
 * through indexOf and symbolAt, which answer -1 or null for anything outside. The arrows and the
 * changes choose their cells separately but share one type filter. Registration must come first,
 * since cascadingHost() depends on the stored target.
 */
#include "side_experiences/SymbolTransfersNeighborsToWildSideExperience.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "actions/Actions.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"
#include "renderer/TextureCache.h"
#include "side_experiences/SymbolEffectTools.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "stage/SymbolSprite.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "SymbolTransfersNeighborsToWildSideExperience";
constexpr int kTriggerType = 0;
// Types 11 to 15, both ends included, are left as they are even when they stand next to a trigger.
constexpr int kFirstSpecialType = 11;
constexpr int kLastSpecialType = 15;
constexpr float kMarkerSide = 90.f;

// The theme test shared by the appearance check and the trigger types; off these themes there are
// no trigger types, so nothing fires.
bool isOurTheme(const std::string& tag) {
    return tag == "tiger_blizzard_2" || tag == "mushroom_story";
}

// The direction marker's frames on the theme; none off the two themes.
int markerFrames(const std::string& theme) {
    if (theme == "tiger_blizzard_2") return SymbolTransfersNeighborsToWildSideExperience::kMarkerFramesTiger;
    if (theme == "mushroom_story") return SymbolTransfersNeighborsToWildSideExperience::kMarkerFramesMushroom;
    return 0;
}

// Stays silent when there is no sound helper. The theme is read at the moment of playing, which
// matters for sounds started from a delayed callback.
void playStageSound(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, g_sCurrentTheme);
}

}  // namespace

bool SymbolTransfersNeighborsToWildSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    return isOurTheme(tag);
}

std::vector<int> SymbolTransfersNeighborsToWildSideExperience::getTriggeringSymbolsTypeForStage(
    const std::string& tag) {
    if (isOurTheme(tag)) return {kTriggerType};
    return {};
}

// Index 14, the last cell, gives row 2. Anything outside 0 to 14 gives -1, which plain division
// would not: -1 / 5 is 0.
int SymbolTransfersNeighborsToWildSideExperience::getRowIndexFromSymbolIndex(int index) {
    return index < 0 || index > 14 ? -1 : index / 5;
}

// Index 14 gives column 4. The neighbour lookups compare this value with 0 and 4 to stop at the
// sides of the window.
int SymbolTransfersNeighborsToWildSideExperience::getColumnIndexFromSymbolIndex(int index) {
    return index < 0 || index > 14 ? -1 : index % 5;
}

// Two groups are spared: the special types and the triggers themselves. With {0} as triggers,
// types 0 and 11 are refused while 1 and 10 are accepted.
bool SymbolTransfersNeighborsToWildSideExperience::isSymbolShouldBeAffectedByTriggers(
    int type, const std::vector<int>& triggerTypes) {
    if (type >= kFirstSpecialType && type <= kLastSpecialType) return false;
    return std::find(triggerTypes.begin(), triggerTypes.end(), type) == triggerTypes.end();
}

// ---- registration ----------------------------------------------------------------------------------------

BaseStage* SymbolTransfersNeighborsToWildSideExperience::cascadingHost() const {
    // Checks the kind of the target but returns the stage from Instance(). Null means that this
    // effect has no host, and callers then do nothing or return an empty answer.
    if (!dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(m_pTarget)) return nullptr;
    return CascadingSymbolStageWithSideExperienceEntryPoints::Instance();
}

bool SymbolTransfersNeighborsToWildSideExperience::isListenerOfCascadingMachineType() const {
    return dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(m_pTarget) != nullptr;
}

void SymbolTransfersNeighborsToWildSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    // The host check in the next line reads the stored target, so this order matters.
    storeTarget(target, selector);
    if (isListenerOfCascadingMachineType()) registerOnCascadingMachine();
}

void SymbolTransfersNeighborsToWildSideExperience::registerOnCascadingMachine() {
    BaseStage* stage = cascadingHost();
    // An attached layer is neither added nor preloaded a second time.
    if (!stage || getParent()) return;
    stage->addChild(this);
    // The markers' frames, and those of the triggers' own animation, are decoded while the machine plays, not
    // in the frame the trigger lands.
    std::vector<std::string> pictures =
        SymbolEffectTools::framePictures(kMarkerBase, markerFrames(g_sCurrentTheme), g_sCurrentTheme);
    // The trigger's own animation belongs to the host, which is asked for the picture names so
    // that both sets load in one request.
    for (int type : getTriggeringSymbolsTypeForStage(g_sCurrentTheme)) {
        for (std::string& frame : stage->symbolAnimationPictures(type)) pictures.push_back(std::move(frame));
    }
    TextureCache::getInstance()->preloadImages(pictures);
}

void SymbolTransfersNeighborsToWildSideExperience::unregisterSideExperience() {
    // With the flag down, a late end call returns without notifying the target.
    m_bAwaitingEnd = false;
    // Clearing the host first: the layer's removal may free this one.
    detachFromHost();
}

// Without a host the answer is 0, which the timings below treat as normal speed.
int SymbolTransfersNeighborsToWildSideExperience::getSpinSpeedState() {
    BaseStage* stage = cascadingHost();
    return stage ? stage->getSpinSpeedState() : 0;
}

// ---- the window --------------------------------------------------------------------------------------------

SymbolSprite* SymbolTransfersNeighborsToWildSideExperience::symbolAt(int index) {
    // Fetches the window on each call, so the answer follows the symbols standing there now. Both
    // the grid range and the real window size are checked, because the window may hold fewer than
    // 15 symbols.
    BaseStage* stage = cascadingHost();
    if (!stage || index < 0 || index > 14) return nullptr;
    const std::vector<SymbolSprite*> window = stage->getResultSymbolSprites();
    return static_cast<size_t>(index) < window.size() ? window[static_cast<size_t>(index)] : nullptr;
}

// Compares pointers, not types, so two symbols of one type are told apart. A symbol that has left
// the window gives -1, and callers must test for that before doing arithmetic on it.
int SymbolTransfersNeighborsToWildSideExperience::indexOf(SymbolSprite* symbol) {
    BaseStage* stage = cascadingHost();
    if (!stage || !symbol) return -1;
    const std::vector<SymbolSprite*> window = stage->getResultSymbolSprites();
    const auto at = std::find(window.begin(), window.end(), symbol);
    return at == window.end() ? -1 : static_cast<int>(at - window.begin());
}

std::vector<SymbolSprite*> SymbolTransfersNeighborsToWildSideExperience::getTriggerSymbols() {
    std::vector<SymbolSprite*> triggers;
    BaseStage* stage = cascadingHost();
    if (!stage) return triggers;
    const std::vector<int> types = getTriggeringSymbolsTypeForStage(g_sCurrentTheme);
    for (SymbolSprite* symbol : stage->getResultSymbolSprites()) {
        const int type = SymbolEffectTools::typeOf(symbol);
        if (std::find(types.begin(), types.end(), type) != types.end()) triggers.push_back(symbol);
    }
    return triggers;
}

// Empty cells and spared types drop out here, so the caller receives symbols that can be changed.
std::vector<SymbolSprite*> SymbolTransfersNeighborsToWildSideExperience::gatherAffectedSymbolsAroundTrigger(
    int index, int rowReach, int columnReach) {
    const std::vector<int> cells = SymbolEffectTools::neighbourCells(index, rowReach, columnReach);
    const std::vector<int> triggerTypes = getTriggeringSymbolsTypeForStage(g_sCurrentTheme);
    std::vector<SymbolSprite*> affected;
    for (int cell : cells) {
        SymbolSprite* symbol = symbolAt(cell);
        if (symbol && isSymbolShouldBeAffectedByTriggers(SymbolEffectTools::typeOf(symbol), triggerTypes)) {
            affected.push_back(symbol);
        }
    }
    return affected;
}

// The reach comes from the two getters, not from constants in this method. A symbol reached by
// several triggers is entered once, which keeps it from being changed twice in one firing.
std::vector<SymbolSprite*> SymbolTransfersNeighborsToWildSideExperience::getAffectedSymbols(
    const std::vector<SymbolSprite*>& triggers) {
    std::vector<SymbolSprite*> affected;
    for (SymbolSprite* trigger : triggers) {
        const int index = indexOf(trigger);
        if (index < 0) continue;
        for (SymbolSprite* symbol :
             gatherAffectedSymbolsAroundTrigger(index, getBurstRowReach(), getBurstColumnReach())) {
            if (std::find(affected.begin(), affected.end(), symbol) == affected.end()) affected.push_back(symbol);
        }
    }
    return affected;
}

SymbolSprite* SymbolTransfersNeighborsToWildSideExperience::getUpperNeighborOfSymbol(SymbolSprite* symbol) {
    const int index = indexOf(symbol);
    // The top row, 0 to 4, has nothing above it; a missing symbol (-1) fails the same test. Index
    // 7 leads to 2.
    return index >= 5 ? symbolAt(index - 5) : nullptr;
}

SymbolSprite* SymbolTransfersNeighborsToWildSideExperience::getLowerNeighborOfSymbol(SymbolSprite* symbol) {
    const int index = indexOf(symbol);
    // The test for -1 is needed here: -1 + 5 is 4, which would pass as a real cell. Index 9 leads
    // to 14, index 10 to nothing.
    return index >= 0 && index + 5 <= 14 ? symbolAt(index + 5) : nullptr;
}

SymbolSprite* SymbolTransfersNeighborsToWildSideExperience::getLeftNeighborOfSymbol(SymbolSprite* symbol) {
    const int index = indexOf(symbol);
    // Without the column test index 5 would lead to 4, the far end of the row above.
    return index >= 0 && getColumnIndexFromSymbolIndex(index) > 0 ? symbolAt(index - 1) : nullptr;
}

SymbolSprite* SymbolTransfersNeighborsToWildSideExperience::getRightNeighborOfSymbol(SymbolSprite* symbol) {
    const int index = indexOf(symbol);
    // Index 4 must not lead to 5, which starts the next row. The column of a missing symbol is -1
    // and would pass the test against 4, so the index is tested as well.
    return index >= 0 && getColumnIndexFromSymbolIndex(index) < 4 ? symbolAt(index + 1) : nullptr;
}

// ---- the firing --------------------------------------------------------------------------------------------

bool SymbolTransfersNeighborsToWildSideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    // Both the first stop and the end of a cascade qualify, so triggers still in the window can
    // fire again after each drop.
    if (point != ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED && point != ENTRY_POINT_CASCADE_END) return false;
    return !getTriggerSymbols().empty();
}

void SymbolTransfersNeighborsToWildSideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS) {
    m_bAwaitingEnd = true;
    const std::vector<SymbolSprite*> triggers = getTriggerSymbols();
    // Settled before any change begins, so a neighbour that becomes wild in this firing cannot
    // alter the choice.
    const std::vector<SymbolSprite*> affected = getAffectedSymbols(triggers);
    SmartLogger::log(
        "SymbolTransfersNeighborsToWildSideExperience::fireExperience - %d triggers turn %d neighbours wild",
        static_cast<int>(triggers.size()), static_cast<int>(affected.size()));
    const std::vector<bool> triggerSounds = SymbolEffectTools::chanceSounds(triggers.size());
    // The triggers go first, because their arrows are chosen by the types the neighbours have at
    // that moment.
    for (size_t k = 0; k < triggers.size(); ++k) runTriggerActionOnTriggerSymbol(triggers[k], triggerSounds[k]);
    // Drawn separately from the triggers' flags; each list is as long as the symbols it serves.
    const std::vector<bool> changeSounds = SymbolEffectTools::chanceSounds(affected.size());
    for (size_t k = 0; k < affected.size(); ++k) changeSymbolToWild(affected[k], changeSounds[k]);
    const int speed = getSpinSpeedState();
    // Leaves time beyond the triggers' animation: 1.5 s against 1.0 s normally, 1.0 s against 0.75
    // s at speeds 1 and 2. It is set even when no neighbour changes, so the target still gets its
    // call.
    scheduleOnce(schedule_selector(SymbolTransfersNeighborsToWildSideExperience::endCurrentExperience),
                 speed == 1 || speed == 2 ? 1.0f : 1.5f);
}

void SymbolTransfersNeighborsToWildSideExperience::endCurrentExperience(float) {
    if (!m_bAwaitingEnd) return;
    // Lowered before notifying, so a firing that begins inside the callback is not marked as
    // finished.
    m_bAwaitingEnd = false;
    notifyTarget();
}

// Plays the trigger's animation, places four arrows under its picture and animates those that
// point at a neighbour which will accept the change.
void SymbolTransfersNeighborsToWildSideExperience::runTriggerActionOnTriggerSymbol(SymbolSprite* trigger,
                                                                                   bool playSound) {
    BaseStage* stage = cascadingHost();
    Sprite* image = trigger ? trigger->getM_sprite() : nullptr;
    if (!stage || !image) return;
    // Up one and back: the same depth, drawn last among its equals (over the neighbours' arrows).
    Node* parent = image->getParent();
    const int depth = image->getZOrder();
    if (parent) parent->reorderChild(image, depth + 1);

    const int speed = getSpinSpeedState();
    stage->runAnimationForSymbol(trigger, speed == 1 || speed == 2 ? 0.75f : 1.0f);

    const Size size = image->getContentSize();
    // One row per direction. The neighbour is null at the edge of the window; the offsets count
    // from the centre of the trigger's picture.
    struct Arrow {
        SymbolSprite* neighbour;
        bool bottomAnchor;
        float dx;  // in marker heights
        float dy;
        float rotation;
    };
    // Offsets scale with the marker: at a height of 100 the right arrow is centred 35 to the right
    // of the middle. The upper one has its foot 15 below the middle and reaches 85 above it; the
    // lower one mirrors this by a half turn about its foot.
    const Arrow arrows[] = {
        {getUpperNeighborOfSymbol(trigger), true, 0.f, -0.15f, 0.f},
        {getLowerNeighborOfSymbol(trigger), true, 0.f, 0.15f, -180.f},
        {getLeftNeighborOfSymbol(trigger), false, -0.35f, 0.f, -90.f},
        {getRightNeighborOfSymbol(trigger), false, 0.35f, 0.f, 90.f},
    };
    std::vector<Sprite*> markers;
    for (const Arrow& arrow : arrows) {
        Sprite* marker =
            SymbolEffectTools::picture(std::string(kMarkerBase) + "_0", g_sCurrentTheme, kMarkerSide, kOwner);
        // Null is stored too, so that markers and arrows keep the same index in the loop further
        // down.
        markers.push_back(marker);
        if (!marker) continue;
        const float h = marker->getContentSize().height;
        if (arrow.bottomAnchor) marker->setAnchorPoint(Vec2(0.5f, 0.f));
        marker->setPosition(Vec2(0.5f * size.width + arrow.dx * h, 0.5f * size.height + arrow.dy * h));
        marker->setRotation(arrow.rotation);
        // The negative order draws the arrow behind the trigger's picture.
        image->addChild(marker, -1);
    }
    if (playSound)
        playStageSound(AppSettings::getNameForSymbolAnimationEffect(SymbolEffectTools::typeOf(trigger)).c_str());

    const std::vector<int> triggerTypes = getTriggeringSymbolsTypeForStage(g_sCurrentTheme);
    // Counts neighbours that qualify, including one whose marker picture is missing, since the
    // number decides the sounds.
    int marked = 0;
    for (size_t k = 0; k < markers.size(); ++k) {
        SymbolSprite* neighbour = arrows[k].neighbour;
        if (!neighbour || !isSymbolShouldBeAffectedByTriggers(SymbolEffectTools::typeOf(neighbour), triggerTypes)) {
            continue;
        }
        ++marked;
        if (!markers[k]) continue;
        // Arrows towards an edge or a spared neighbour are skipped above and keep their first
        // frame.
        if (Animation* mark = getMarkAnimation()) markers[k]->runAction(Animate::create(mark));
    }
    if (marked > 0) playStageSound(kMarkSound);
    // Three or four marked neighbours play the sound a second time on top of the first; one or two
    // play it once.
    if (marked > 2) playStageSound(kMarkSound);

    // The parent is compared again in case the picture was moved while the animation was being
    // started.
    if (parent && image->getParent() == parent) parent->reorderChild(image, depth);
}

void SymbolTransfersNeighborsToWildSideExperience::changeSymbolToWild(SymbolSprite* symbol, bool playSound) {
    if (!cascadingHost() || !symbol) return;
    // The host is handed over as a function, so it can be looked up when a step needs it instead
    // of being held across the delay. The sound callback captures just the flag and does not
    // depend on the symbol.
    SymbolEffectTools::shrinkAndPopToWild(
        this, [this]() { return cascadingHost(); }, symbol,
        [playSound]() {
            if (playSound) playStageSound(kTransformSound);
        });
}

Animation* SymbolTransfersNeighborsToWildSideExperience::getMarkAnimation() {
    // The same durations as the trigger's own animation, so arrows and trigger finish together. A
    // change to one belongs in the other.
    const int speed = getSpinSpeedState();
    return SymbolEffectTools::frameAnimation(kMarkerBase, markerFrames(g_sCurrentTheme),
                                             speed == 1 || speed == 2 ? 0.75f : 1.0f, true, g_sCurrentTheme,
                                             kMarkerSide, kOwner);
}
