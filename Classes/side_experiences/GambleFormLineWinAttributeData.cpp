/*
 * Creates the line-win kind of gamble by passing number and factor to the base init with the type
 * fixed, so callers cannot choose another.
 */
#include "side_experiences/GambleFormLineWinAttributeData.h"

#include <new>

GambleFormLineWinAttributeData* GambleFormLineWinAttributeData::create(int number, int factor) {
    return qx::createWith(new (std::nothrow) GambleFormLineWinAttributeData(), number, factor);
}

bool GambleFormLineWinAttributeData::init(int number, int factor) {
    return GambleFormAttributeData::init(number, factor, GAMBLE_FORM_GAMBLE_TYPE_LINE_WIN);
}
