#pragma once
// The trigger symbol (type 1) of "tiger_blizzard_2" and "mushroom_story": whenever it stands in the window when
// the reels stop (point 2) or a cascade has dropped (point 3) and at least one lower symbol (types 3, 2, 0) is in
// the window too, the trigger plays its animation, every lower symbol anywhere in the window is marked, and the
// host removes all of them in its next cascade, each with an explosion as it goes. The trigger stays, so it
// fires again at the next cascade end while lower symbols drop in. It pays nothing itself.
//
// Only on the cascading host (CascadingSymbolStageWithSideExperienceEntryPoints); on any other target it
// answers no and does nothing. A firing calls the host back once, 1.5 s after it started (1.0 s at the quick and
// turbo speeds). The first trigger and the first marked symbol always play their sounds, later ones each on one
// chance in three (RandomSource).
//
// The marked symbols are held (retained) until they explode or the cascade that should have taken them has
// fallen: the reels reuse their symbols, so a symbol kept past its cascade could be mistaken for a new one in
// its place. Every delay is an action or a one-shot timer of this layer or of the symbols' pictures.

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

class SymbolExplodesAllLowerSymbolsOnReelsSideExperience : public SideExperience {
public:
    static constexpr const char* kMarkerBase = "symbol_explodes_lower_symbols_marker";
    static constexpr const char* kExplodeBase = "symbol_explodes_lower_symbols_explode";
    static constexpr const char* kMarkSound = "symbol_explodes_lower_symbols_sound_mark.mp3";
    static constexpr const char* kExplodeSound = "symbol_explodes_lower_symbols_explode_sound_effect.mp3";

    static SymbolExplodesAllLowerSymbolsOnReelsSideExperience* create() {
        return qx::createWith(new (std::nothrow) SymbolExplodesAllLowerSymbolsOnReelsSideExperience());
    }
    ~SymbolExplodesAllLowerSymbolsOnReelsSideExperience() override;

    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
    // {1} on the two machines, none elsewhere.
    static std::vector<int> getTriggeringSymbolsTypeForStage(const std::string& tag);
    // {3, 2, 0} on the two machines (by the current theme), none elsewhere.
    static std::vector<int> getSymbolsTypeThatShouldExplodeArray();
    // The frame counts of the two animations by theme (0 elsewhere).
    static int getMarkFrameCount(const std::string& tag);
    static int getExplodeFrameCount(const std::string& tag);

    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void endCurrentExperience(float dt = 0.f);
    // "CASCADING_ON_SYMBOL_POOF": the payload is a qx::Integer, the grid index about to vanish.
    void onSymbolAboutToExplodeExternally(qx::Ref* object);
    // "CASCADING_COLLAPSE_SYMBOLS": what was marked and did not go with the cascade is forgotten.
    void onCascadeCollapsed(qx::Ref* object = nullptr);

    std::vector<SymbolSprite*> getTriggerSymbols();
    // Every window symbol of a type that explodes, in grid order; the triggers do not change it.
    std::vector<SymbolSprite*> getAffectedSymbols(const std::vector<SymbolSprite*>& triggers);
    void runTriggerActionOnTriggerSymbol(SymbolSprite* trigger, bool playSound);
    void markAffectedSymbol(SymbolSprite* symbol, bool playSound);
    void explodeMarkedSymbols(const std::vector<SymbolSprite*>& symbols);
    // New animations over the theme's frames, by the spin speed; nullptr on a theme without them.
    qx::Animation* getMarkAnimation();
    qx::Animation* getExplodeAnimation();
    void preloadAnimations();
    int getSpinSpeedState();
    bool isListenerOfCascadingMachineType() const;

    const std::vector<qx::RefPtr<SymbolSprite>>& getAffectedList() const { return affectedSymbols; }
    bool isRunning() const { return m_bAwaitingEnd; }

protected:
    SymbolExplodesAllLowerSymbolsOnReelsSideExperience() = default;
    void registerOnCascadingMachine();
    BaseStage* cascadingHost() const;

    std::vector<qx::RefPtr<SymbolSprite>> affectedSymbols;
    bool m_bAwaitingEnd = false;
    bool m_bObserving = false;
};
