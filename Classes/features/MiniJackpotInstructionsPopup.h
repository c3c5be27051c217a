#pragma once
// The instructions of the rotating mini-jackpot, a page of the machine's info screen, with or without the
// mini-jackpot's paytable. Its art comes with the rest of the jackpots.

#include "nodes/Layer.h"

class MiniJackpotInstructionsPopup : public qx::Layer {
public:
    // Autoreleased; nullptr when it cannot be built.
    static MiniJackpotInstructionsPopup* createWithPaytable(bool withPaytable);
    bool initWithPaytable(bool withPaytable);
    bool hasPaytable() const { return m_bWithPaytable; }

protected:
    MiniJackpotInstructionsPopup() = default;
    bool m_bWithPaytable = false;
};
