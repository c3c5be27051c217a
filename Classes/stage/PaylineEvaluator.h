#pragma once
// The evaluation of one result grid, without sprites or animation: the special symbols counted anywhere on
// the grid (scatter, bonus, mystery box, jackpot), the line wins read left to right along each played
// payline, with wilds leading and substituting, and the rule that keeps one line win per line. The stage
// keeps one, filled from its symbol table and paylines, and runs every evaluation through it; the special
// records and their hooks stay the stage's.
//
// Grid: 15 cells, cell = row * 5 + reel, row 0 the top row; each cell holds a position in the symbol table
// (not a type: symbols are compared by table position). Paylines name their cells 1 to 15 (cell + 1), the
// way the machine definition writes them.
//
// Nothing here allocates once the tables are set and the win vector has grown to its size: the stage
// evaluates every spin of a machine with the same evaluator.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct EvaluatedSymbol {
    int type = 10;
    // The symbol's nMatch: it pays from a run of 6 - match.
    int match = 0;
    // Pays for 5, 4, 3 and 2 of a kind, in line bets.
    float score[4] = {0.f, 0.f, 0.f, 0.f};
    // The stage's symbolBehavesLikeJackpot for this symbol.
    bool behavesLikeJackpot = false;

    int minimumRun() const { return 6 - match; }
    // The symbol's returnScoreInfo: 4.0 for an index outside 0..3.
    float scoreAt(int index) const { return index >= 0 && index <= 3 ? score[index] : 4.f; }
};

struct GridWin {
    int symbolIdx = 0;
    int matchNum = 0;
    // 1-based payline number.
    int lineIdx = 1;
    bool wildRun = false;
};

class PaylineEvaluator {
public:
    static constexpr int kReels = 5;
    static constexpr int kRows = 3;
    static constexpr int kCells = 15;

    // The kinds a cell is counted for anywhere on the grid, in the order the stage tests a cell.
    enum SpecialKind { KIND_MYSTERY, KIND_SCATTER, KIND_BONUS, KIND_JACKPOT, KIND_COUNT };
    struct SpecialCells {
        int count[KIND_COUNT] = {0, 0, 0, 0};
        // The cells (0 to 14) of each kind, in cell order.
        uint8_t cells[KIND_COUNT][kCells] = {};
    };

    void setSymbols(const std::vector<EvaluatedSymbol>& symbols);
    const std::vector<EvaluatedSymbol>& symbols() const { return _symbols; }
    // Cells 1 to 15 per reel. A payline with a cell outside that range is kept but never pays (logged), so
    // line numbers stay those of the machine definition.
    void setPaylines(const std::vector<std::array<int, kReels>>& paylines);
    int paylineCount() const { return static_cast<int>(_lineCells.size()); }

    // The special cells of the grid: mystery boxes, scatters and bonus symbols by type, else the symbols
    // that behave like a jackpot, those only when the bet can win the jackpot. A grid cell outside the
    // symbol table counts as no symbol.
    void countSpecials(const int* grid, bool jackpotEligible, SpecialCells& specials) const;

    // The line wins of the grid on the first `lines` paylines (fewer when the machine has fewer), by line
    // number; on one line a wild-run win comes before the symbol-run win. `wins` is emptied first.
    // Where the processor has a byte shuffle (SSSE3) the paylines are walked sixteen at a time, without a
    // branch per cell: each payline's cells are looked up in the grid at once, reel by reel.
    void evaluateLines(const int* grid, int lines, std::vector<GridWin>& wins) const;
    // The same wins, one payline after the other: the walk of a processor without the shuffle, or of a
    // table too large for a byte per entry.
    void evaluateLinesOneByOne(const int* grid, int lines, std::vector<GridWin>& wins) const;
    // evaluateLines walks the paylines sixteen at a time.
    bool walksLinesInBlocks() const { return _blockWalk; }

    // The score index of a match count: 5 - m for m from 2 to 5 (counts above 5 as 5), otherwise 4.
    static int scoreIndex(int matchNum);
    static bool isSpecialType(int type) { return type >= 11 && type <= 14; }

    // Keeps one line win per line of a win list. Each line win i, in list order, is compared with the first
    // later line win j of the same line: j goes when it pays no more than i (a tie keeps the earlier),
    // otherwise i goes; one comparison per i, and the other wins stay where they are. The earlier win is
    // priced by earlierScore (the stage's getScoreFromWinInfo hook), the later by laterScore (its pay table).
    // Wins gives size(), isLineWin(k), line(k), earlierScore(k), laterScore(k) and erase(k).
    template <class Wins>
    static void removeRepeatedLineWins(Wins& wins) {
        size_t i = 0;
        while (i < wins.size()) {
            if (!wins.isLineWin(i)) {
                ++i;
                continue;
            }
            const int line = wins.line(i);
            size_t j = i + 1;
            while (j < wins.size() && !(wins.isLineWin(j) && wins.line(j) == line)) ++j;
            if (j == wins.size()) {
                ++i;
                continue;
            }
            const double earlier = wins.earlierScore(i);
            const double later = wins.laterScore(j);
            if (later <= earlier) {
                wins.erase(j);
                ++i;
            } else {
                wins.erase(i);
            }
        }
    }

private:
    // What a cell does on a payline: it starts (or continues) a run, it is a wild, or it ends the line.
    enum LineRole : uint8_t { ROLE_RUN, ROLE_WILD, ROLE_BREAK };
    static constexpr uint8_t kNoKind = KIND_COUNT;

    // The grid's entries checked against the table (-1 for none) and their line roles.
    void prepareCells(const int* grid, int* cells, uint8_t* roles) const;
    // One payline by the full rule (leading wilds, special symbols).
    void evaluateLine(const int* cells, const uint8_t* roles, int line, std::vector<GridWin>& wins) const;
    void evaluateLinesInBlocks(const int* grid, int lines, std::vector<GridWin>& wins) const;

    std::vector<EvaluatedSymbol> _symbols;
    std::vector<uint8_t> _roles;
    std::vector<uint8_t> _kinds;
    // 6 - match of each entry: the shortest run that pays.
    std::vector<int> _minimumRuns;
    // Some symbol pays from a run of one.
    bool _paysFromOne = false;
    // The paylines' cells 0-based; only the valid paylines are walked.
    std::vector<std::array<uint8_t, kReels>> _lineCells;
    std::vector<uint8_t> _paylineValid;

    // Sixteen paylines, for the walk in blocks: the cell (0 to 14) of each payline on each reel, cell 15 (no
    // symbol) for a payline that never pays or is not there, and the paylines that may pay as bits.
    struct LineBlock {
        alignas(16) uint8_t cells[kReels][16];
        uint32_t valid;
    };
    static constexpr uint8_t kNoCell = 15;
    std::vector<LineBlock> _lineBlocks;
    // Three rows of a byte per table entry (at least 16, for the shuffles), for the walk in blocks: 0xFF for a
    // wild, 0xFF for a symbol that ends the line, and the shortest run that pays held to 0 to 6 (the same
    // answers for runs of 0 to 5).
    std::vector<uint8_t> _entryRows;
    size_t _entryStride = 16;
    bool _blockWalk = false;
};
