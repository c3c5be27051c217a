#pragma once
// The reel strips of an open constant-reels machine. Such a machine does not draw each cell from weights: each
// of its five reels is a fixed sequence of symbol types, a spin stops every strip at a random position, and
// the window of a reel shows three consecutive symbols of its strip (ConstantReelsStage).
//
// Families, by theme tag:
//  - the variable-reel machines ("mighty_zeus", "four_pandas", "purple_magic", "space_adventures",
//    "romance_of_three_kingdoms") share one set whose variable positions (17) take, per spin and reel, a
//    symbol of a two-stage draw: a table symbol for the spin, then the reel's symbol under that table. During
//    a free-spin run every reel of every spin takes one symbol 0 to 3, drawn on the run's first spin;
//  - "lucky_leprechauns" has its own set; one symbol drawn per spin fills every variable position;
//  - the choice machines ("three_dragons", "phoenix_synergy") share four sets, one per
//    CHOSEN_FREE_SPINS_REEL_CONFIGURATION, and have no variable positions.
// Any other theme gets empty strips and tables. 17 never leaves this class: a spin's strips come with their
// variable positions filled.
//
// Every draw goes through RandomSource. Game thread only.

#include <array>
#include <string>
#include <vector>

#include "base/Ref.h"

enum CHOSEN_FREE_SPINS_REEL_CONFIGURATION {
    REEL_CONFIGURATION_15_FREE_SPINS = 0,
    REEL_CONFIGURATION_10_FREE_SPINS = 1,
    REEL_CONFIGURATION_5_FREE_SPINS = 2,
    REEL_CONFIGURATION_NONE = 3,
};

class ConstantReelsConsts : public qx::Ref {
public:
    static constexpr int kVariableSymbol = 17;
    // Five strips, reel 1 first; empty when the machine has none.
    using ReelStrips = std::vector<std::vector<int>>;
    // One weight per symbol type 0 to 15, or empty.
    using SymbolWeights = std::vector<int>;

    enum class Family { None, VariableReels, Leprechaun, Choice };
    static Family familyOfTheme(const std::string& theme);

    static ConstantReelsConsts* createWithConstantReelStage(const std::string& theme);
    // Loads the strips of the theme (the choice machines' ordinary set); always true.
    bool initWithConstantReelStage(const std::string& theme);
    ~ConstantReelsConsts() override;

    // A choice machine's set of that configuration; empty on other machines and for a value outside 0 to 3.
    // The machine is the one this object was made for (the open machine): the theme argument names it too.
    ReelStrips getConstantReels(const std::string& theme, int configuration) const;
    void setNewConstantReelsForReelConfiguration(int configuration);
    // A copy of the strips with the variable positions filled for this spin; the strips keep their 17s.
    ReelStrips getConstantReelsAndReplaceVariableSymbol(bool isFreeSpin);
    ReelStrips& replaceVariableSymbolsWithWeightedResultsOnConstant(ReelStrips& strips, bool isFreeSpin);

    // The leprechaun machine's replacement; 0 on other machines.
    int chooseRandomSymbolToReplaceVariable();
    // The first-stage draw into the table symbol; unchanged when the machine has no first stage.
    void choosesSymbolTable();
    // The reel's (0 to 4) replacement: the free-spin symbol during free spins, else the second stage.
    int chooseRandomSymbolToReplaceVariableWithReel(int reel, bool isFreeSpin);
    SymbolWeights getOddsForVariableSymbolTable() const;
    SymbolWeights getOddsForSymbolTableArray(int tableSymbol, int reel) const;
    SymbolWeights getOddsForVariableSymbol() const;
    // The symbol 0 to 3 of the current free-spin run, drawn on first use.
    int getSymbolForFreeSpin();
    void setFreeSpin(bool chosen) { m_bFreeSpinSymbolChosen = chosen; }

    // One weighted draw: the weights summed, one value reduced below the sum, the weights walked in order
    // and the first index where the remainder turns negative wins. -1 (no draw made) for weights that sum to
    // nothing.
    static int drawWeightedIndex(const SymbolWeights& weights);

    const ReelStrips& getReels() const { return m_vReels; }
    Family getFamily() const { return m_eFamily; }
    int getChosenSymbolTable() const { return m_nChosenSymbolTable; }
    bool isFreeSpinSymbolChosen() const { return m_bFreeSpinSymbolChosen; }

private:
    ConstantReelsConsts() = default;

    ReelStrips m_vReels;
    int m_nChosenSymbolTable = 0;
    bool m_bFreeSpinSymbolChosen = false;
    int m_nFreeSpinSymbol = 0;
    Family m_eFamily = Family::None;
};
