#pragma once
// The scripted-cascade set-up the tumbling-reels tests share: a machine of any cascading kind whose window a
// test writes as text (grid codes, top row first) and whose refill draws come from a list, with no level-up
// popup between the spins of a case.

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"

namespace cascadetest {

// Grid codes of the symbol types, the window written top row first (grid index order).
constexpr char kCodes[] = "0123456789-SBJMW";

inline int typeOfCode(char code) {
    const char* at = std::strchr(kCodes, code);
    return at ? static_cast<int>(at - kCodes) : 0;
}

inline int typeOf(SymbolSprite* symbol) {
    return symbol && symbol->getSymbolInfo() ? symbol->getSymbolInfo()->getNType() : -1;
}

template <typename Stage>
class ScriptedCascade : public Stage {
public:
    using Stage::m_fBigWinFactor;
    using Stage::m_nSpinSpeed;
    using Stage::m_pReelSymbols;

    // The next draws of the reel fill and the refill, in turn (and round again); the machine's own draws
    // while the list is empty.
    int generateRandomIdx() override {
        if (drawn.empty()) return Stage::generateRandomIdx();
        const int type = drawn[drawIndex % drawn.size()];
        ++drawIndex;
        return type;
    }
    void addToSumTotalBetForLevelProgress(double) override {}

    // Puts the 15 symbols of the text on their cells, resting (the drop's fall is dropped).
    void setWindow(const std::string& text) {
        for (int g = 0; g < 15; ++g) {
            this->addSymbolAt(2 - g / 5, m_pReelSymbols[g % 5], g % 5 + 1, typeOfCode(text[static_cast<size_t>(g)]));
        }
    }
    std::string windowText() {
        std::string text;
        for (int g = 0; g < 15; ++g) {
            const int type = typeOf(m_pReelSymbols[g % 5][2 - g / 5]);
            text += type >= 0 && type < 16 ? kCodes[type] : '?';
        }
        return text;
    }

    std::vector<int> drawn;
    size_t drawIndex = 0;
};

}  // namespace cascadetest
