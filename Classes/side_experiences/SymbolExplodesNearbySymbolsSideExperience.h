#pragma once
// The petrifying trigger of the line machine "medusa" (type 0): when the reels stop (point 6, before the
// evaluation) with a trigger in the window, its four direct neighbours are marked, turn into wilds and explode,
// and the host evaluates the paylines with the new wilds. Neighbours never wrap to another row or reel; a
// neighbour that is itself a trigger is left alone, any other (special symbols and wilds included) changes; a
// neighbour of two triggers changes once.
//
// Timeline of a firing: at 0 the triggers play their animation (1.5 s, 1.25 s at turbo) and the markers their
// frames; at 0.9 s every marked symbol becomes a wild with a small bounce and an explosion starts over it
// (1.2 s of frames, gone 1.32 s later); at 1.2 s the host is called back, once. The first trigger always plays
// the shatter sound, later ones each on one chance in three (RandomSource).
//
// Only on the line host (BaseStageWithSideExperienceEntryPoints); on any other target it finds no trigger, so
// it never fires, and its operations change nothing. The marked symbols are held (retained) from one firing to
// the next. Every delay is an action or a one-shot timer of this layer or of the markers, which sit on the
// symbols' pictures, so unregistering (which removes the layer with clean-up) cancels the firing's own steps.

#include <new>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "side_experiences/SideExperience.h"
#include "stage/SymbolSprite.h"

namespace qx {
class Animation;
}  // namespace qx

class BaseStage;

class SymbolExplodesNearbySymbolsSideExperience : public SideExperience {
public:
    static constexpr int kFrames = 30;
    static constexpr const char* kMarkBase = "symbol_to_explode_marker_anim";
    static constexpr const char* kExplosionBase = "symbol_explosion_anim";
    static constexpr const char* kShatterSound = "medusa_petrify_shatter_sound.mp3";

    static SymbolExplodesNearbySymbolsSideExperience* create() {
        return qx::createWith(new (std::nothrow) SymbolExplodesNearbySymbolsSideExperience());
    }
    ~SymbolExplodesNearbySymbolsSideExperience() override;
    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
    // {0} on "medusa", none elsewhere.
    static std::vector<int> getTriggeringSymbolsTypeForStage(const std::string& tag);
    static float getMarkAnimationDuration() { return 0.9f; }
    static float getExplosionAnimationDuration() { return 1.2f; }
    static int getRowIndexFromSymbolIndex(int index);
    static int getColumnIndexFromSymbolIndex(int index);
    // A neighbour changes unless it is a trigger.
    static bool shouldSymbolBeAffectedByTriggers(int type, const std::vector<int>& triggerTypes);

    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void endCurrentExperience(float dt = 0.f);

    // The window's trigger symbols in grid order; none without the line host.
    std::vector<SymbolSprite*> getTriggerSymbols();
    // The neighbours of every trigger that change, in grid order of their triggers, each once.
    std::vector<SymbolSprite*> getAffectedSymbols(const std::vector<SymbolSprite*>& triggers);
    std::vector<SymbolSprite*> gatherAffectedSymbolsAroundTrigger(int index, int rowReach, int columnReach);
    void runTriggerActionOnTriggerSymbol(SymbolSprite* trigger, bool playSound);
    void markAffectedSymbol(SymbolSprite* symbol, bool flag);
    void explodeMarkedSymbols(const std::vector<qx::RefPtr<SymbolSprite>>& symbols);
    void explodeSymbol(SymbolSprite* symbol);
    void changeSymbolToWild(SymbolSprite* symbol, bool flag);
    // New animations of the 30 frames on "medusa"; nullptr elsewhere.
    qx::Animation* getMarkAnimation();
    qx::Animation* getExplosionAnimation();
    void preloadAnimations();
    int getSpinSpeedState();
    bool isListenerOfSpinMachineType() const;

    const std::vector<qx::RefPtr<SymbolSprite>>& getAffectedList() const { return affectedSymbols; }
    bool isRunning() const { return m_bAwaitingEnd; }

protected:
    SymbolExplodesNearbySymbolsSideExperience() = default;
    void registerOnSpinMachine();
    BaseStage* lineHost() const;

    std::vector<qx::RefPtr<SymbolSprite>> affectedSymbols;
    bool m_bAwaitingEnd = false;
};
