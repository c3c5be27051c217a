#pragma once
// One machine's purchase-dependent bar as the package describes it: the bonus its steps grant and the
// steps themselves (fill level in percent, bonus value). Read from an entry of
// "PurchaseBarDefinitions.plist".

#include <string>
#include <vector>

#include "base/Ref.h"

namespace qx {
class Array;
class Dictionary;
}  // namespace qx

class PurchaseBarBonusInfo : public qx::Ref {
public:
    enum BonusType { WIN_MULTIPLIER = 0, FREE_SPINS_INCREASE = 1, RESPIN_INCREASE = 2, NO_BAR = 3 };

    // One reference owned by the caller; never nullptr (a missing dictionary gives a bar of no kind).
    static PurchaseBarBonusInfo* parsePurchaseBarInfoDictionary(qx::Dictionary* dictionary);
    ~PurchaseBarBonusInfo() override;

    void setBarInfoDefinitionsFromDictionary(qx::Dictionary* dictionary);
    // Exact and case-sensitive; anything else is NO_BAR.
    static int getBonusTypeFromString(const std::string& text);

    int getBonusType() const { return m_nBonusType; }
    const std::string& getStageTag() const { return m_sStageTag; }
    const std::string& getBonusStepSymbol() const { return m_sStepSymbol; }
    int getNumberOfSteps() const;
    // The fill level of each step in array order; a step without a readable "position" is skipped.
    std::vector<float> getStepPositions() const;
    // The step is clamped to the steps there are; 0 for a missing or unreadable bonus.
    float getBonusForStep(int step) const;

private:
    PurchaseBarBonusInfo() = default;

    std::string m_sStageTag;
    int m_nBonusType = NO_BAR;
    qx::Array* m_pSteps = nullptr;
    std::string m_sStepSymbol;
};
