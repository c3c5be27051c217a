#pragma once
// Batches of spin results away from any machine screen: from a machine's symbol table and its odds service it
// draws whole result sets with the machine's weights, keeping each special kind (scatter, bonus, jackpot,
// mystery box) to one appearance per set as far as a redraw allows. No screen makes one yet.
//
// The table is copied (its SymbolInfos retained) at creation; the odds service is referenced, not retained:
// its owner (the stage) must outlive the generator's draws. A result set holds pointers into the table,
// valid while the generator lives.
//
// Every draw goes through RandomSource. Game thread only.

#include <vector>

#include "base/Ref.h"

namespace qx {
class Array;
}  // namespace qx

class SymbolInfo;
class SymbolRatesService;

class SpinResultGenerator : public qx::Ref {
public:
    using ResultSet = std::vector<SymbolInfo*>;
    // Draws again for a second special of one kind at most this often; then the table's first normal
    // symbol stands in the cell.
    static constexpr int kMaxRedraws = 100;

    // An array of SymbolInfo; autoreleased, nullptr without an array.
    static SpinResultGenerator* createWithSymbolInfoArray(qx::Array* symbols, SymbolRatesService* rates);
    bool initWithSymbolInfoArray(qx::Array* symbols, SymbolRatesService* rates);
    ~SpinResultGenerator() override;

    // count sets of size cells: nothing for a count below 1, count empty sets for a size below 1 or an empty
    // table.
    std::vector<ResultSet> generateResultSet(int count, int size);
    // An index into the table by the weights: the point r mod 100 falls into the symbols' shares of 100 in
    // table order (a point on a boundary goes to the earlier symbol); the last index when no share takes it,
    // -1 for an empty table.
    int generateRandomIdx();
    static bool isSymbolExistsInResults(int type, const std::vector<int>& types);

    size_t getSymbolCount() const { return m_vSymbolTable.size(); }
    SymbolRatesService* getRatesService() const { return m_pRatesService; }

private:
    SpinResultGenerator() = default;
    void releaseTable();
    // The weight of the symbol at that index by its type.
    int weightOf(size_t index) const;
    // The first symbol of a normal type (0 to 9), else the last of the table.
    SymbolInfo* firstNormalSymbol() const;

    SymbolRatesService* m_pRatesService = nullptr;
    std::vector<SymbolInfo*> m_vSymbolTable;
};
