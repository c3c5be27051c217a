#pragma once
// A gamble that wins when the result holds exactly a count of symbols of a type.

#include "data/SymbolType.h"
#include "side_experiences/GambleFormAttributeData.h"

class GambleFormSymbolCountAttributeData : public GambleFormAttributeData {
public:
    static GambleFormSymbolCountAttributeData* create(int number, int factor, SYMBOL_TYPE symbol, int count);
    // Stores the symbol and the count, then the base values with its own kind.
    bool init(int number, int factor, SYMBOL_TYPE symbol, int count);

    SYMBOL_TYPE getSymbolType() const { return m_eSymbolType; }
    int getCount() const { return m_nCount; }

protected:
    GambleFormSymbolCountAttributeData() : GambleFormAttributeData(GAMBLE_FORM_GAMBLE_TYPE_SYMBOL_COUNT) {}

private:
    SYMBOL_TYPE m_eSymbolType = NORMAL_SYMBOL1;
    int m_nCount = 0;
};
