#pragma once
// The award card of every fifth scratched card: a board ("scratch_off_card_award_board_bg") with one row of
// three ScratchSquare over the three awards (a free card, coins, gems) in a random order. Only one square
// can be scratched: once one is, the other squares refuse touches (ScratchSquare asks
// isAnySquareScratched). The first reveal decides: that square pulses until the card goes, the award's
// name is kept for getWonSymbolType, and the card posts kWonEvent with itself as the object, once.
//
// The board is centred on the layer's origin; the owner places the layer. The squares take touches from
// creation until the owner calls setEnable(false); they stand left to right, without tags.
//
// Rendering thread only.

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

namespace qx {
class Sprite;
}  // namespace qx
class ScratchSquare;

class ScratchOffAwardCardLayer : public ModalLayer {
public:
    static constexpr const char* kWonEvent = "SCRATCH_CARD_WON";
    static constexpr const char* kBoardImage = "scratch_off_card_award_board_bg";
    static constexpr const char* kCoverImage = "scratch_off_card_award_scratching_layer";
    static constexpr const char* kFreeCardSymbol = "scratch_off_card_award_symbol_card";
    static constexpr const char* kCoinsSymbol = "scratch_off_card_award_symbol_coins";
    static constexpr const char* kGemsSymbol = "scratch_off_card_award_symbol_gems";
    static constexpr int kSquares = 3;
    // The gap between two squares' pictures, in board points.
    static constexpr float kSquareGap = 5.f;

    // The three award names in their order: free card, coins, gems.
    static const std::vector<std::string>& awardSymbols();
    // The pictures the card shows (board, cover, the award symbols), for its opener to have decoded first.
    static std::vector<std::string> pictures();

    // nullptr when the popup cannot be initialised.
    static ScratchOffAwardCardLayer* create();
    bool init() override;
    ~ScratchOffAwardCardLayer() override;

    void setEnable(bool enable);
    bool isAnySquareScratched() const;
    void checkIfCardWon(qx::Ref* object = nullptr);
    // The symbol path of the first scratched square, left to right, or "".
    std::string getWinningSymbol() const;
    // The first award name, in their order, found anywhere in the path; "" when none is.
    std::string getWinningCardType(const std::string& symbolPath) const;
    void pumpWinningSquares(const std::string& symbolPath);
    // The won award's name; "" until a square is revealed.
    std::string getWonSymbolType() const { return wonSymbolType; }

    bool hasWon() const { return won; }
    const std::vector<ScratchSquare*>& getSquares() const { return squares; }
    qx::Sprite* getBoardSprite() const { return boardSprite; }
    // Where square j stands on a board of that size, the cell being as wide as the free card's picture.
    static qx::Vec2 squarePlace(int index, const qx::Size& board, float cellWidth);

private:
    ScratchOffAwardCardLayer() = default;
    void initUiItems();

    qx::Sprite* boardSprite = nullptr;
    std::vector<ScratchSquare*> squares;
    std::vector<std::string> awardSymbolNames;
    std::string wonSymbolType;
    bool won = false;
};
