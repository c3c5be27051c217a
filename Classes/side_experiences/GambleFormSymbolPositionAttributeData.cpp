/*
 * Fills a gamble on one cell: init() keeps the symbol and the grid position itself, then hands
 * number, factor and kind to the base class, whose result decides whether the set-up succeeded.
 */
#include "side_experiences/GambleFormSymbolPositionAttributeData.h"

#include <new>

GambleFormSymbolPositionAttributeData* GambleFormSymbolPositionAttributeData::create(int number, int factor,
                                                                                     SYMBOL_TYPE symbol, int position) {
    return qx::createWith(new (std::nothrow) GambleFormSymbolPositionAttributeData(), number, factor, symbol, position);
}

bool GambleFormSymbolPositionAttributeData::init(int number, int factor, SYMBOL_TYPE symbol, int position) {
    m_eSymbolType = symbol;
    m_nPosition = position;
    return GambleFormAttributeData::init(number, factor, GAMBLE_FORM_GAMBLE_TYPE_SYMBOL_POSITION);
}
