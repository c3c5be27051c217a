#pragma once
// The scatter re-trigger of "mad_scatter": during free spins every scatter that lands in the window adds
// one, two or three free spins (weights 10, 5 and 2, one draw per scatter), granted at once at the line
// host's point 6. Each scatter shows a badge of its number, and 1.0 s later a rising "+<total>" label shows
// beside the remaining-free-spins display; the host is called back 1.3 s after the firing, whatever the
// number of scatters. Outside free spins the stage's own scatter rules apply and this does nothing.
//
// Only the line host (BaseStageWithSideExperienceEntryPoints) is served: under any other host it stays on
// the host's layer and never fires. A firing calls the host back exactly once. Everything it schedules
// runs on itself or its children, which unregistering stops.

#include <new>
#include <string>
#include <vector>

#include "side_experiences/SideExperience.h"

class BaseStageWithSideExperienceEntryPoints;
class SymbolSprite;

class ScatterReTriggerSideExperience : public SideExperience {
public:
    static constexpr int kZOrder = 18;
    static constexpr int kScatterType = 11;
    static constexpr int kEndActionTag = 13102;
    static constexpr float kLabelDelay = 1.0f;
    static constexpr float kEnd = 1.3f;
    // The extra free spins of one scatter, 1 to 3, and their weights.
    static constexpr int kBonusWeights[3] = {10, 5, 2};

    static ScatterReTriggerSideExperience* create() {
        return qx::createWith(new (std::nothrow) ScatterReTriggerSideExperience());
    }
    // True while "mad_scatter" is the open machine, whatever the tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
    // [11] on "mad_scatter", empty otherwise.
    static std::vector<int> getTriggeringSymbolsTypeForStage(const std::string& theme);
    // One draw of the bonus table: 1, 2 or 3 extra free spins.
    static int returnNumberOfFreeSpinsBonus();

    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    // The host's callback, once per firing; nothing outside a firing.
    void endCurrentExperience();

    // The scatters of the window in grid order; empty off the line host.
    std::vector<SymbolSprite*> getAffectedSymbols();
    void addBonusFreeSpinsEffectToSymbol(SymbolSprite* symbol, int count);
    void displayTotalFreeSpinsBonus(int total);

    bool isFiring() const { return m_bFiring; }
    // The free spins the last firing added.
    int getLastBonus() const { return m_nLastBonus; }

protected:
    ScatterReTriggerSideExperience() = default;

private:
    BaseStageWithSideExperienceEntryPoints* host() const;
    void endAfter(float delay);

    bool m_bFiring = false;
    int m_nLastBonus = 0;
};
