/*
 * Takes the symbol list by value and moves it into the record.
 */
#include "machines/grid/DiagonalReelsPatternWin.h"

#include <utility>

void DiagonalReelsPatternWin::setSymbols(std::vector<DiagonalReelSymbol*> symbols) {
    m_vSymbols = std::move(symbols);
}
