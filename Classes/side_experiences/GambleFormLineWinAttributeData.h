#pragma once
// A gamble that wins when the spin has winning lines.

#include "side_experiences/GambleFormAttributeData.h"

class GambleFormLineWinAttributeData : public GambleFormAttributeData {
public:
    static GambleFormLineWinAttributeData* create(int number, int factor);
    bool init(int number, int factor);

protected:
    GambleFormLineWinAttributeData() : GambleFormAttributeData(GAMBLE_FORM_GAMBLE_TYPE_LINE_WIN) {}
};
