#pragma once
// The data of the constant-reels machines, one accessor per table: the strip sets and the weight tables
// of their variable positions. A weight table has one weight per symbol type 0 to 15; an empty one means
// the combination has no table.

#include <array>
#include <vector>

class ConstantReelsTable {
public:
    ConstantReelsTable() = delete;

    static constexpr int kReels = 5;
    static constexpr int kSymbolTypes = 16;
    using StripSet = std::array<std::vector<int>, kReels>;
    using Weights = std::vector<int>;

    // The set shared by the five variable-reel machines, with 17 at their variable positions.
    static const StripSet& variableReelStrips();
    static const StripSet& leprechaunStrips();
    // The choice machines' set of a free-spin configuration (0 15 spins, 1 10, 2 5, 3 ordinary spins);
    // nullptr for any other value.
    static const StripSet* choiceStrips(int configuration);
    // The variable-reel machines' first stage: the table symbol.
    static Weights variableSymbolTableWeights();
    // Their second stage: the reel's (0 to 4) replacement under a table symbol.
    static Weights secondStageWeights(int tableSymbol, int reel);
    static Weights leprechaunWeights();
};
