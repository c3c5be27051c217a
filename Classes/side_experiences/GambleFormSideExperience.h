#pragma once
// The gamble-form side bets placed beside the reels and paid when their condition holds.
// For now its theme, the ordered list of its gambles (the records the player places bets on) with the
// placing toggle and the win test of each kind of condition, and a side experience that answers no at every
// point, so its machine plays as a plain host; the bets and payments come with its kind.

#include <new>
#include <string>
#include <vector>

#include "side_experiences/GambleFormAttributeData.h"
#include "side_experiences/SideExperience.h"

class GambleFormSideExperience : public SideExperience {
public:
    static GambleFormSideExperience* create() { return qx::createWith(new (std::nothrow) GambleFormSideExperience()); }
    ~GambleFormSideExperience() override;

    // Stays on the host's layer while registered; attaches to any host node.
    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override { attachToHost(target, selector); }
    void unregisterSideExperience() override { detachFromHost(); }

    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);

    // The gambles in their order (retained while listed; null entries are left out).
    void setGambles(const std::vector<GambleFormAttributeData*>& gambles);
    const std::vector<GambleFormAttributeData*>& getGambles() const { return m_vGambles; }
    // The gamble of the number; nullptr when the list has none.
    GambleFormAttributeData* getGamble(int number) const;
    // A tap on the gamble's button places its bet or takes it back; false when the list has no such gamble.
    bool toggleGamble(int number);

    // Whether the gamble's condition holds on a result (its 15 symbol types in window grid order) and the
    // spin's line wins. A symbol count must match exactly; a position outside the window never wins.
    static bool doesGambleWin(const GambleFormAttributeData* gamble, const std::vector<int>& resultSymbols,
                              bool hasLineWins);

protected:
    GambleFormSideExperience() = default;

private:
    void releaseGambles();

    std::vector<GambleFormAttributeData*> m_vGambles;
};
