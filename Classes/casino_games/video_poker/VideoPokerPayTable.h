#pragma once
// The pay table of video poker as data: the texts of each result (the banner and the pay-table row, and the
// payout "<n>X"), the order of the nine rows of the pay-table panel (three to a line, royal flush first) and
// the example hand each row shows with how many of its cards make the hand. The panel itself is the screen's.

#include <string>

#include "casino_games/video_poker/VideoPokerHandEvaluation.h"

class VideoPokerPayTable {
public:
    static constexpr int kRowCount = 9;

    struct ExampleHand {
        VP_CARD cards[VideoPokerHandEvaluation::kHandSize];
        // The first `shown` cards are drawn at full opacity, the others dimmed.
        int shown;
    };

    VideoPokerPayTable() = delete;

    // The banner text of a result ("TAP DEAL TO PLAY AGAIN" for none); empty for a value that is no result.
    static std::string GetWinResultName(int result);
    // "250X" for the royal flush and so on; empty for none and for a value that is no result.
    static std::string getPayoutText(int result);
    // The result of pay-table row 0 to 8 (250, 9, 3, 50, 6, 2, 25, 4, 1); none outside the rows.
    static POKER_WIN_RESULT resultAtRow(int row);
    // The row of a paying result; -1 for none and any other value.
    static int rowOfResult(int result);
    // The example hand of a result; the royal flush's for none and any value not in the table.
    static const ExampleHand& exampleHand(int result);
};
