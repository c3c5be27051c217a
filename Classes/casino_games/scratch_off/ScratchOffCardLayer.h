#pragma once
// A scratch-off card: a popup of nine squares (ScratchSquare) in three rows. The card holds three squares of
// the jackpot symbol with one chance in the odds rate (every time with rate 1), else no symbol three times.
// After each scratched square it checks for a win: three squares of one symbol uncovered. On the win, once,
// the winning squares pulse and the card posts "SCRATCH_CARD_WON" with itself as the object, so that whoever
// opened it can tell its own card's win from another card's.
//
// Playing: tap a square (ScratchSquare, tags kSquareTagBase + 0..8, left to right from the top row) to
// scratch it while scratching is enabled; startAutoScratchAnimation() scratches the rest one by one.
//
// The squares lie around the card's origin: the one who opens it places the card by its position.
// Rendering thread only.

#include <map>
#include <string>
#include <vector>

#include "app/ModalLayer.h"

class ScratchSquare;

class ScratchOffCardLayer : public ModalLayer {
public:
    static constexpr const char* kWonEvent = "SCRATCH_CARD_WON";
    static constexpr const char* kJackpotSymbol = "scratch_off_card_symbol_7";
    static constexpr int kColumns = 3;
    static constexpr int kRows = 3;
    static constexpr int kSquares = kColumns * kRows;
    static constexpr int kSquareTagBase = 7210;
    // Automatic scratching: one square every this many seconds, the first one after as long.
    static constexpr float kAutoScratchInterval = 1.55f;
    static constexpr float kSquarePitch = 124.f;

    // A rate below 1 is logged and taken as 1. nullptr when the popup cannot be initialised.
    static ScratchOffCardLayer* createWithJackpotOddsRate(int rate);
    bool initWithJackpotOddsRate(int rate);

    // Taps scratch the squares or do nothing; automatic scratching goes on either way.
    void setEnable(bool enabled);
    // Scratches every square still covered, in order, kAutoScratchInterval apart; a second call does nothing.
    void startAutoScratchAnimation();

    bool hasWon() const { return _won; }
    bool isAutoScratching() const { return _autoScratching; }
    const std::vector<ScratchSquare*>& getSquares() const { return _squares; }

private:
    ScratchOffCardLayer() = default;

    // The nine symbols in square order, drawn through RandomSource.
    static std::vector<std::string> drawSymbols(bool jackpot);
    void onSquareScratched(qx::Ref* sender);
    void scratchNextCoveredSquare();

    std::vector<ScratchSquare*> _squares;
    std::map<std::string, int32_t> _scratchedBySymbol;
    bool _won = false;
    bool _autoScratching = false;
};
