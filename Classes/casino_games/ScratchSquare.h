#pragma once
// A square of the scratch-off card. The card counts, per symbol, how many squares of it the player has
// scratched; a fresh card starts with every count at 0.

#include <cstdint>
#include <map>
#include <string>

class ScratchSquare {
public:
    // Symbol name -> squares scratched on the current card, for the card's ten symbols.
    static std::map<std::string, int32_t> numberOfSquaresScratched_;
};
