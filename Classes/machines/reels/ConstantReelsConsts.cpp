/*
 * Holds the reel strips of one machine and turns them into the strips of a single spin. The
 * family, fixed at initialisation, decides which table is loaded and how variable positions are
 * filled. Each spin works on a copy, and the symbols come from weighted draws whose odds are empty
 * for families that do not use them. Two results outlive a spin: the table symbol of the first
 * stage and the symbol of a free-spin run.
 */
#include "machines/reels/ConstantReelsConsts.h"

#include <cstdint>
#include <new>

#include "machines/reels/ConstantReelsTable.h"
#include "tools/RandomSource.h"

namespace {

// Copies the strips, so later changes to them leave the shared table as it was.
ConstantReelsConsts::ReelStrips stripsOf(const ConstantReelsTable::StripSet& set) {
    return ConstantReelsConsts::ReelStrips(set.begin(), set.end());
}

// One symbol goes into every variable position of the strip: 3, 17, 5, 17 filled with 2 becomes 3,
// 2, 5, 2.
void fillVariablePositions(std::vector<int>& strip, int symbol) {
    for (int& cell : strip) {
        if (cell == ConstantReelsConsts::kVariableSymbol) cell = symbol;
    }
}

}  // namespace

ConstantReelsConsts::Family ConstantReelsConsts::familyOfTheme(const std::string& theme) {
    if (theme == "mighty_zeus" || theme == "four_pandas" || theme == "purple_magic" || theme == "space_adventures" ||
        theme == "romance_of_three_kingdoms") {
        return Family::VariableReels;
    }
    if (theme == "lucky_leprechauns") return Family::Leprechaun;
    if (theme == "three_dragons" || theme == "phoenix_synergy") return Family::Choice;
    return Family::None;
}

// An unknown theme still yields an object, with empty strips, because the initialisation does not
// fail; null means the allocation failed.
ConstantReelsConsts* ConstantReelsConsts::createWithConstantReelStage(const std::string& theme) {
    auto* consts = new (std::nothrow) ConstantReelsConsts();
    if (consts && consts->initWithConstantReelStage(theme)) {
        consts->autorelease();
        return consts;
    }
    delete consts;
    return nullptr;
}

bool ConstantReelsConsts::initWithConstantReelStage(const std::string& theme) {
    m_eFamily = familyOfTheme(theme);
    switch (m_eFamily) {
        case Family::VariableReels:
            m_vReels = stripsOf(ConstantReelsTable::variableReelStrips());
            break;
        case Family::Leprechaun:
            m_vReels = stripsOf(ConstantReelsTable::leprechaunStrips());
            break;
        case Family::Choice:
            // Dereferenced at once, so the table must have a set for REEL_CONFIGURATION_NONE.
            m_vReels = stripsOf(*ConstantReelsTable::choiceStrips(REEL_CONFIGURATION_NONE));
            break;
        case Family::None:
            m_vReels.clear();
            break;
    }
    return true;
}

ConstantReelsConsts::~ConstantReelsConsts() = default;

ConstantReelsConsts::ReelStrips ConstantReelsConsts::getConstantReels(const std::string&, int configuration) const {
    if (m_eFamily != Family::Choice) return {};
    const ConstantReelsTable::StripSet* set = ConstantReelsTable::choiceStrips(configuration);
    return set ? stripsOf(*set) : ReelStrips();
}

// Replaces the loaded strips for the following spins. Where getConstantReels has no set to give,
// the strips end up empty rather than unchanged.
void ConstantReelsConsts::setNewConstantReelsForReelConfiguration(int configuration) {
    m_vReels = getConstantReels("", configuration);
}

ConstantReelsConsts::ReelStrips ConstantReelsConsts::getConstantReelsAndReplaceVariableSymbol(bool isFreeSpin) {
    // Filling m_vReels itself would overwrite its 17s, and every later spin would repeat the first
    // spin's symbols.
    ReelStrips strips = m_vReels;
    replaceVariableSymbolsWithWeightedResultsOnConstant(strips, isFreeSpin);
    return strips;
}

// Changes the caller's strips in place and returns the same reference.
ConstantReelsConsts::ReelStrips& ConstantReelsConsts::replaceVariableSymbolsWithWeightedResultsOnConstant(
    ReelStrips& strips, bool isFreeSpin) {
    switch (m_eFamily) {
        case Family::VariableReels:
            // Has to come before the loop, since each reel's odds depend on the table symbol. With
            // table symbol 4, reel 0 draws from the weights for (4, 0), reel 1 from those for (4,
            // 1). Free spins skip this draw and keep the old table symbol.
            if (!isFreeSpin) choosesSymbolTable();
            for (size_t reel = 0; reel < strips.size(); ++reel) {
                fillVariablePositions(strips[reel],
                                      chooseRandomSymbolToReplaceVariableWithReel(static_cast<int>(reel), isFreeSpin));
            }
            // An ordinary spin ends the run's symbol, so the next run draws its own.
            m_bFreeSpinSymbolChosen = isFreeSpin;
            break;
        case Family::Leprechaun: {
            // Drawn once, outside the loop, so that all reels show the same replacement.
            const int symbol = chooseRandomSymbolToReplaceVariable();
            for (std::vector<int>& strip : strips) fillVariablePositions(strip, symbol);
            break;
        }
        default:
            break;
    }
    return strips;
}

int ConstantReelsConsts::drawWeightedIndex(const SymbolWeights& weights) {
    return RandomSource::weightedIndex(weights);
}

// The index drawn is the symbol type itself. Empty odds give -1, which becomes 0 so that no
// negative symbol reaches a strip.
int ConstantReelsConsts::chooseRandomSymbolToReplaceVariable() {
    const int index = drawWeightedIndex(getOddsForVariableSymbol());
    return index < 0 ? 0 : index;
}

// A failed draw keeps the previous table symbol, which is 0 at the start.
void ConstantReelsConsts::choosesSymbolTable() {
    const int index = drawWeightedIndex(getOddsForVariableSymbolTable());
    if (index >= 0) m_nChosenSymbolTable = index;
}

int ConstantReelsConsts::chooseRandomSymbolToReplaceVariableWithReel(int reel, bool isFreeSpin) {
    if (isFreeSpin) return getSymbolForFreeSpin();
    const int index = drawWeightedIndex(getOddsForSymbolTableArray(m_nChosenSymbolTable, reel));
    return index < 0 ? 0 : index;
}

// The family check here and in the next two getters returns empty weights for other machines,
// which drawWeightedIndex answers with -1.
ConstantReelsConsts::SymbolWeights ConstantReelsConsts::getOddsForVariableSymbolTable() const {
    return m_eFamily == Family::VariableReels ? ConstantReelsTable::variableSymbolTableWeights() : SymbolWeights();
}

ConstantReelsConsts::SymbolWeights ConstantReelsConsts::getOddsForSymbolTableArray(int tableSymbol, int reel) const {
    return m_eFamily == Family::VariableReels ? ConstantReelsTable::secondStageWeights(tableSymbol, reel)
                                              : SymbolWeights();
}

ConstantReelsConsts::SymbolWeights ConstantReelsConsts::getOddsForVariableSymbol() const {
    return m_eFamily == Family::Leprechaun ? ConstantReelsTable::leprechaunWeights() : SymbolWeights();
}

// Keeps the lowest two bits of the random value, so 14 gives 2. The flag holds that symbol until
// an ordinary spin or setFreeSpin(false) clears it: in the order free, free, ordinary, free, the
// first and the last spin draw.
int ConstantReelsConsts::getSymbolForFreeSpin() {
    if (m_bFreeSpinSymbolChosen) return m_nFreeSpinSymbol;
    m_bFreeSpinSymbolChosen = true;
    m_nFreeSpinSymbol = static_cast<int>(RandomSource::next() & 3u);
    return m_nFreeSpinSymbol;
}
