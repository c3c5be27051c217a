#pragma once
// What a winning run pays, by odds type: the compiled-in pay tables of every odds set and the one lookup the
// odds service answers with (and the machines that ask it directly: retro, board, all-ways, cascading).
//
// A table has sixteen rows, one per symbol row, of five values, one per match index:
//   - rows 0-9: the normal symbols by their place in the machine's symbol table; 10: never used;
//     11 scatter, 12 bonus, 13 jackpot, 14 mystery box, 15 wild (special symbols by their type);
//   - match index 0 = five of a kind, 1 = four, 2 = three, 3 = two, 4 = one (always 0).
// The value is in line bets for normal symbols and the wild, a share of the jackpot for the jackpot symbol;
// scatter, bonus and mystery box rows are not paid as line wins.
//
// Odds type 9 pays by the machine's bet currency (a coin and a gem table, nothing on black diamonds), odds
// type 10 by the machine's theme tag; odds types without a table (11, 12, 14, an unlisted type-10 tag, an
// unknown type) pay 0 everywhere. The retro three-reel machine (odds type 8) has three values per position
// 0-5, for three, two and one of a kind.
//
// Anything out of range (a match index outside 0-4, a position outside 0-15, a symbol type that is not 0-9 or
// 11-15) gives 0, so a malformed machine definition pays nothing rather than reading past a table.

#include <string>

class PayValueTable {
public:
    static constexpr int ROW_COUNT = 16;
    static constexpr int MATCH_INDEX_COUNT = 5;
    using Rows = float[ROW_COUNT][MATCH_INDEX_COUNT];

    // The rows the odds type pays by on a machine of that bet currency and tag; nullptr when it has no
    // sixteen-row table (odds type 8 included: it has its own three-value table).
    static const Rows* rowsFor(int oddsType, int betCurrency, const std::string& themeTag);

    // The compiled-in value alone, for a machine of that bet currency and tag.
    static float compiledValue(int oddsType, int betCurrency, const std::string& themeTag, int type, int position,
                               int matchIndex);

    // The value for the open machine (g_sCurrentTheme and its bet currency). On the machine of the rotating
    // mini jackpot, three jackpot symbols win the event's share of the jackpot, whatever the odds type.
    static float matchingValue(int oddsType, int type, int position, int matchIndex);

    // The match index of a winning run of n symbols: 5 - n for runs of 2 to 5, else 4 (which pays 0).
    static int matchIndexForRun(int symbols) { return symbols >= 2 && symbols <= 5 ? 5 - symbols : 4; }

    // How many sixteen-row tables are compiled in (the table test checks it against the pay sheets).
    static int tableCount();
};
