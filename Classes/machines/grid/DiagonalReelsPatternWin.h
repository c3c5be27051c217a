#pragma once
// One pattern win of the diagonal reel-square machine: which of its eleven patterns (0 to 10) and the
// symbol nodes that form it, in the order the machine found them. The record neither owns nor retains
// the symbols: the machine's grid does.

#include <vector>

#include "base/Ref.h"

class DiagonalReelSymbol;

// The diagonal machine's win patterns 0 to 10; 12 marks a record whose pattern was never set.
typedef int DIAGONAL_REEL_SQUARE_MACHINE_WIN_PATTERNS;

class DiagonalReelsPatternWin : public qx::Ref {
public:
    static constexpr int kNoPattern = 12;

    DiagonalReelsPatternWin() = default;

    void setWinPattern(DIAGONAL_REEL_SQUARE_MACHINE_WIN_PATTERNS pattern) { m_eWinPattern = pattern; }
    DIAGONAL_REEL_SQUARE_MACHINE_WIN_PATTERNS getWinPattern() const { return m_eWinPattern; }
    void setSymbols(std::vector<DiagonalReelSymbol*> symbols);
    // A copy: changing it leaves the record as it was.
    std::vector<DiagonalReelSymbol*> getSymbols() const { return m_vSymbols; }
    // The symbol the pattern was found from (the first), or none.
    DiagonalReelSymbol* getAnchorSymbol() const { return m_vSymbols.empty() ? nullptr : m_vSymbols.front(); }

private:
    DIAGONAL_REEL_SQUARE_MACHINE_WIN_PATTERNS m_eWinPattern = kNoPattern;
    std::vector<DiagonalReelSymbol*> m_vSymbols;
};
