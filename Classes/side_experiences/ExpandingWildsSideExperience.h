#pragma once
// The expanding wilds of "latino", "mad_scatter" and "christmas2016": every wild that lands in the window
// grows over its whole reel before the paylines are read. At the line host's point 6 the reel's three
// symbols become real wilds (type 15) 0.9 s after the transition starts, a tall wild picture covers the
// reel, and the host is called back at a fixed time (1.5 s; 2.5 s on "mad_scatter", which first plays a
// shine on each wild and expands only during free spins). The paylines evaluated after the callback count
// the wilds; the experience changes no win factor.
//
// When a spin is built ("BASESTAGE_PROCESS_SPIN_END_EVENT") it keeps wilds off every reel whose coming
// result holds a scatter, bonus, jackpot or mystery symbol (on "mad_scatter" only while free spins remain),
// and on "latino" and "christmas2016" off the strips of the first and last reels altogether.
//
// Only the line host (BaseStageWithSideExperienceEntryPoints) is served: under any other host it stays on
// the host's layer, never fires and changes no symbol. A firing calls the host back exactly once.
// Everything it schedules runs on itself or its children, which unregistering stops.

#include <string>
#include <vector>

#include "side_experiences/SideExperience.h"

namespace qx {
class FiniteTimeAction;
}

class BaseStageWithSideExperienceEntryPoints;
class SymbolSprite;

class ExpandingWildsSideExperience : public SideExperience {
public:
    static constexpr int kZOrder = 16;
    static constexpr int kWildType = 15;
    static constexpr int kEndActionTag = 13101;
    // The tall wild picture over an expanded reel.
    static constexpr int kHugeItemTag = 1310100;
    static constexpr float kWildChangeDelay = 0.9f;
    static constexpr float kShortEnd = 1.5f;
    static constexpr float kLongEnd = 2.5f;
    static constexpr float kGrowDelay = 0.8f;
    static constexpr int kActivationFrames = 16;
    static constexpr const char* kSpinBuiltEvent = "BASESTAGE_PROCESS_SPIN_END_EVENT";

    static ExpandingWildsSideExperience* create();
    ~ExpandingWildsSideExperience() override;
    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
    // [15] on the three themes, empty otherwise.
    static std::vector<int> getTriggeringSymbolsTypeForStage(const std::string& theme);
    // The frames of the reel's transition: 29 "latino", 33 "christmas2016", 37 "mad_scatter", else 0.
    static int transitionFrameCount(const std::string& theme);

    bool init() override;
    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    // The host's callback, once per firing; nothing outside a firing.
    void endCurrentExperience();

    // The wild removal of a built spin.
    void onProcessSpinEnd(qx::Ref* sender = nullptr);
    // The wilds of the window in grid order; sets the flag of each reel holding one.
    std::vector<SymbolSprite*> getAffectedSymbols();
    // The middle symbol of reel 0 to 4 (grid cell 5 + reel); nullptr otherwise or off the line host.
    SymbolSprite* getCenterSymbolForColumn(int column);

    void playActivationAnimationOnSymbols(const std::vector<SymbolSprite*>& symbols);
    void playMorphingAnimationOnColumns();
    void playTransitionAnimationOnSymbol(SymbolSprite* symbol);
    void addHugeSymbolToSymbol(SymbolSprite* symbol);
    // The machine's frames "<name>_0" to "<name>_<count - 1>" over `duration`, kept on the last one; an
    // animate of tag 0, or nullptr when no frame is there (the package has not come).
    qx::FiniteTimeAction* getFrameAnimation(const std::string& name, int count, float duration);
    void preloadAnimation();

    bool isColumnExpanding(int column) const { return column >= 0 && column < 5 && m_bColumns[column]; }
    bool isFiring() const { return m_bFiring; }

protected:
    ExpandingWildsSideExperience() = default;

private:
    BaseStageWithSideExperienceEntryPoints* host() const;
    void clearColumns();
    void endAfter(float delay);
    void playSound(const char* name);
    void cacheFrames(const std::string& name, int count);

    bool m_bColumns[5] = {false, false, false, false, false};
    bool m_bFiring = false;
    bool m_bObserving = false;
    std::string m_sTheme;
};
