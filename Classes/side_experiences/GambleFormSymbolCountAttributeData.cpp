/*
 * Fills a gamble on a symbol count: init() keeps the symbol and the count itself, then hands
 * number, factor and kind to the base class, whose result decides whether the set-up succeeded.
 */
#include "side_experiences/GambleFormSymbolCountAttributeData.h"

#include <new>

GambleFormSymbolCountAttributeData* GambleFormSymbolCountAttributeData::create(int number, int factor,
                                                                               SYMBOL_TYPE symbol, int count) {
    return qx::createWith(new (std::nothrow) GambleFormSymbolCountAttributeData(), number, factor, symbol, count);
}

bool GambleFormSymbolCountAttributeData::init(int number, int factor, SYMBOL_TYPE symbol, int count) {
    m_eSymbolType = symbol;
    m_nCount = count;
    return GambleFormAttributeData::init(number, factor, GAMBLE_FORM_GAMBLE_TYPE_SYMBOL_COUNT);
}
