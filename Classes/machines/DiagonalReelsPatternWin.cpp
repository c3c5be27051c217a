/*
 * Replaces the stored symbols, skipping the copy when given its own list.
 */
#include "machines/DiagonalReelsPatternWin.h"

void DiagonalReelsPatternWin::setSymbols(const std::vector<DiagonalReelSymbol*>& symbols) {
    if (&symbols == &m_vSymbols) return;
    m_vSymbols = symbols;
}
