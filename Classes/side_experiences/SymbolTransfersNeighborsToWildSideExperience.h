#pragma once
// The trigger symbol (type 0) of "tiger_blizzard_2" and "mushroom_story": whenever it stands in the window when
// the reels stop (point 2) or a cascade has dropped (point 3), arrows grow out of it towards its four direct
// neighbours and every neighbour that may change becomes a wild, which then counts in the host's following
// evaluation like any wild. Neighbours never wrap to another row or reel. Wilds, the special symbols (scatter,
// bonus, jackpot, mystery) and other triggers never change; a neighbour of two triggers changes once.
//
// Only on the cascading host (CascadingSymbolStageWithSideExperienceEntryPoints); on any other target it
// answers no and changes nothing. A firing calls the host back once, 1.5 s after it started (1.0 s at the
// quick and turbo speeds); the wilds are in place 0.45 s after the firing and settled at 0.7 s.
//
// The first trigger and the first changed symbol always play their sounds, later ones each on one chance in
// three (RandomSource), so the sounds of a crowded window do not pile up.
//
// Every delay is an action or a one-shot timer of this layer, so unregistering (which removes the layer with
// clean-up) cancels them; the host's symbols are not owned (a changing one is held for its sequence).

#include <new>
#include <string>
#include <vector>

#include "side_experiences/SideExperience.h"

namespace qx {
class Animation;
class Node;
}  // namespace qx

class BaseStage;
class SymbolSprite;

class SymbolTransfersNeighborsToWildSideExperience : public SideExperience {
public:
    static constexpr int kMarkerFramesTiger = 32;
    static constexpr int kMarkerFramesMushroom = 28;
    static constexpr const char* kMarkerBase = "symbol_transfers_neighbors_to_wild_direction_marker";
    static constexpr const char* kMarkSound = "symbol_transfers_neighbors_to_wild_direction_sound_mark.mp3";
    static constexpr const char* kTransformSound = "symbol_transfers_neighbors_to_wild_direction_sound_transform.mp3";

    static SymbolTransfersNeighborsToWildSideExperience* create() {
        return qx::createWith(new (std::nothrow) SymbolTransfersNeighborsToWildSideExperience());
    }
    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
    // {0} on the two machines, none elsewhere.
    static std::vector<int> getTriggeringSymbolsTypeForStage(const std::string& tag);
    static int getBurstRowReach() { return 1; }
    static int getBurstColumnReach() { return 1; }
    // Row (0 top .. 2) and reel of a grid index; -1 outside 0..14.
    static int getRowIndexFromSymbolIndex(int index);
    static int getColumnIndexFromSymbolIndex(int index);
    // A symbol may change when it is neither special nor wild (11-15) nor a trigger.
    static bool isSymbolShouldBeAffectedByTriggers(int type, const std::vector<int>& triggerTypes);

    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void endCurrentExperience(float dt = 0.f);

    // The window's symbols of a trigger type, in grid order (none without the cascading host).
    std::vector<SymbolSprite*> getTriggerSymbols();
    // The neighbours of every trigger that may change, in grid order of their triggers, each once.
    std::vector<SymbolSprite*> getAffectedSymbols(const std::vector<SymbolSprite*>& triggers);
    // Left, right, up and down of the index, at most the reaches far, the ones that may change.
    std::vector<SymbolSprite*> gatherAffectedSymbolsAroundTrigger(int index, int rowReach, int columnReach);
    // The direct neighbours of a window symbol; nullptr past the window's edge or for a symbol not in it.
    SymbolSprite* getUpperNeighborOfSymbol(SymbolSprite* symbol);
    SymbolSprite* getLowerNeighborOfSymbol(SymbolSprite* symbol);
    SymbolSprite* getLeftNeighborOfSymbol(SymbolSprite* symbol);
    SymbolSprite* getRightNeighborOfSymbol(SymbolSprite* symbol);
    void runTriggerActionOnTriggerSymbol(SymbolSprite* trigger, bool playSound);
    void changeSymbolToWild(SymbolSprite* symbol, bool playSound);
    // A new animation of the arrow's frames; nullptr on a theme without them.
    qx::Animation* getMarkAnimation();
    int getSpinSpeedState();
    bool isListenerOfCascadingMachineType() const;
    bool isRunning() const { return m_bAwaitingEnd; }

protected:
    SymbolTransfersNeighborsToWildSideExperience() = default;
    void registerOnCascadingMachine();
    // The open cascading host this one is registered with; nullptr on any other target.
    BaseStage* cascadingHost() const;
    int indexOf(SymbolSprite* symbol);
    SymbolSprite* symbolAt(int index);

    bool m_bAwaitingEnd = false;
};
