#pragma once
// A gamble that wins when a symbol of a type stands at a cell (window grid index, 0 to 14).

#include "data/SymbolType.h"
#include "side_experiences/GambleFormAttributeData.h"

class GambleFormSymbolPositionAttributeData : public GambleFormAttributeData {
public:
    static GambleFormSymbolPositionAttributeData* create(int number, int factor, SYMBOL_TYPE symbol, int position);
    // Stores the symbol and the position, then the base values with its own kind.
    bool init(int number, int factor, SYMBOL_TYPE symbol, int position);

    SYMBOL_TYPE getSymbolType() const { return m_eSymbolType; }
    int getPosition() const { return m_nPosition; }

protected:
    GambleFormSymbolPositionAttributeData() : GambleFormAttributeData(GAMBLE_FORM_GAMBLE_TYPE_SYMBOL_POSITION) {}

private:
    SYMBOL_TYPE m_eSymbolType = NORMAL_SYMBOL1;
    int m_nPosition = 0;
};
