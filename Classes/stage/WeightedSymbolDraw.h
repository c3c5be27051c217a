#pragma once
// The weighted draw of a reel symbol: the index of an entry of the machine's symbol table, drawn with the
// weights of the machine's odds service. One unbiased random value below the total (network) or 100 (classic)
// per draw, from RandomSource.
//
// Two modes, chosen per machine (r the unbiased value, a scripted r its remainder):
//  - network odds: v = r below total; the first entry whose running sum of weights exceeds v; entry 0 when
//    none does (the weights add up to less than the total).
//  - classic odds: p = r below 100, a whole percentage; entry i covers [b, b + 100 / total * weight] (a
//    float, both ends inclusive, so a boundary goes to the earlier entry); the last entry when none covers p.
// A total of 0 or less (a machine whose weights are all 0) has no draw: entry 0, logged, no value drawn.

#include <vector>

class SymbolRatesService;

class WeightedSymbolDraw {
public:
    WeightedSymbolDraw() = delete;

    static int drawNetwork(const std::vector<int>& weights, int total);
    static int drawClassic(const std::vector<int>& weights, int total);

    // The weight of each entry of a symbol table given by its symbol types: a normal type (0-9) by its
    // position in the table, a special type (11-15) by its type, any other type 0.
    static std::vector<int> weightsForSymbolTypes(const SymbolRatesService* rates, const std::vector<int>& types);
    // The same into `weights`, which keeps its storage (the reel fill asks at every spin).
    static void weightsForSymbolTypes(const SymbolRatesService* rates, const std::vector<int>& types,
                                      std::vector<int>& weights);
    // weightsForSymbolTypes, then the draw of the mode, with the service's total.
    static int drawForSymbolTypes(const SymbolRatesService* rates, const std::vector<int>& types, bool networkOdds);
};
