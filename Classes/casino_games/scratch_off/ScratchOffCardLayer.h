#pragma once
// The nine-square scratch card: a board ("scratch_off_card_board_bg") with nine ScratchSquare in three
// columns of three. The card holds three different symbols, each on exactly three squares; with one
// chance in the jackpot odds rate one of them is the jackpot diamond. So every card is won, after three to
// seven revealed squares: the player's order decides which symbol wins, and whether the diamond does.
//
// Squares: index = tag = place; 0, 1, 2 are the left column from the bottom up, 3 to 5 the middle, 6 to 8
// the right. The board is centred on the card layer's origin: the owner places (and scales) the layer,
// and the position it gives is where the board's centre lies. The squares take touches from creation
// until the owner calls setEnable(false).
//
// Win: on every square's reveal (ScratchSquare::kRevealBeganEvent, from any card's square) the card looks
// for a symbol on three scratched squares, the lower-indexed square's symbol first. The first one found is
// the win, once: those squares pulse three times (each then posts kFinishedPulsingEvent) and the card
// posts kWonEvent with itself as the object, so an owner can tell its own card's win from another's.
// Later reveals post nothing; they only give a winning square back the pulse its own late reveal stopped.
//
// Automatic scratching: one action (tag kAutoScratchActionTag) reveals a random square still in its list
// at once and then every kAutoScratchInterval seconds, and stops at its first step after the win. It
// neither disables the squares nor skips squares scratched by touch: the owner disables the card first.
//
// Rendering thread only.

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

namespace qx {
class Sprite;
}  // namespace qx
class ScratchSquare;

class ScratchOffCardLayer : public ModalLayer {
public:
    static constexpr const char* kWonEvent = "SCRATCH_CARD_WON";
    static constexpr const char* kJackpotSymbol = "scratch_off_card_symbol_jackpot_diamond";
    static constexpr const char* kBoardImage = "scratch_off_card_board_bg";
    static constexpr const char* kCoverImage = "scratch_off_card_scratching_layer";
    static constexpr int kColumns = 3;
    static constexpr int kRows = 3;
    static constexpr int kSquares = kColumns * kRows;
    static constexpr int kSymbolsOnACard = 3;
    static constexpr float kAutoScratchInterval = 1.55f;
    static constexpr int kAutoScratchActionTag = 1603161532;
    static constexpr int kWinningPulses = 3;
    // The gap between two squares' pictures, in board points.
    static constexpr float kSquareGap = 10.f;

    // The ten symbols a card draws from, in their order (the first one gives the cell's size).
    static const std::vector<std::string>& symbolPool();
    // The full picture path of a symbol (or any) name of the package.
    // One entry taken uniformly (through RandomSource) from those left, and removed; "" from none.
    static std::string takeFrom(std::vector<std::string>& entries);
    static std::string imagePath(const std::string& name);
    // The pictures a card may show (board, cover, every symbol it draws from and the jackpot's), for the
    // screen that shows it to have decoded first.
    static std::vector<std::string> pictures();
    // The frames its squares' reveals play (ScratchSquare::revealPictures), for the screen to have decoded
    // before the first scratch.
    static std::vector<std::string> revealPictures();

    // nullptr when the popup cannot be initialised. A rate below 1 is logged; it is taken as the unsigned
    // number it is (0: a jackpot only when the draw itself is 0).
    static ScratchOffCardLayer* createWithJackpotOddsRate(int jackpotOddsRate);
    bool initWithJackpotOddsRate(int jackpotOddsRate);
    ~ScratchOffCardLayer() override;

    // One draw: a jackpot card with one chance in the rate.
    bool shouldAddDiamondJackpotSymbolToCard();
    void setEnable(bool enable);
    // A second start while the first runs changes nothing.
    void startAutoScratchAnimation();
    void checkIfCardWon(qx::Ref* object = nullptr);
    // The winning symbol's picture path, or "" while no symbol lies on three scratched squares.
    std::string getWinningSymbol() const;
    void pumpWinningSquares(const std::string& symbolPath);
    bool isWinningSymbolJackpot() const { return winningSymbolJackpot; }
    // The tear-down the destructor runs: observing ends, squares and board go.
    void removeSceneCache();

    bool hasWon() const { return won; }
    bool hasJackpotSymbol() const { return jackpotSymbol; }
    int getJackpotOddsRate() const { return jackpotOddsRate; }
    bool isAutoScratching() const { return autoScratchStarted; }
    const std::vector<ScratchSquare*>& getSquares() const { return squares; }
    qx::Sprite* getBoardSprite() const { return boardSprite; }
    // Where square j stands on a board of that size, the cell being the first pool symbol's size.
    static qx::Vec2 squarePlace(int index, const qx::Size& board, const qx::Size& cell);

private:
    ScratchOffCardLayer() = default;
    void initUiItems();
    void autoScratchStep();

    int jackpotOddsRate = 1;
    bool jackpotSymbol = false;
    bool winningSymbolJackpot = false;
    bool won = false;
    bool autoScratchStarted = false;
    std::string winningSymbol;
    qx::Sprite* boardSprite = nullptr;
    std::vector<ScratchSquare*> squares;
    std::vector<std::string> symbolNames;
    // The automatic scratching's squares not yet taken.
    std::vector<int> autoScratchLeft;
};
