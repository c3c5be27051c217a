#pragma once
// The evaluation of one result grid, without sprites or animation: special wins counted anywhere on the
// grid (scatter, bonus, mystery box, jackpot) and line wins read left to right along each played payline,
// with wilds leading and substituting. The stage builds one from its symbol table and paylines for every
// evaluation and turns the wins into its WinInfo records; the spin simulation runs it alone.
//
// Grid: 15 cells, cell = row * 5 + reel, row 0 the top row; each cell holds a position in the symbol table
// (not a type: symbols are compared by table position). Paylines name their cells 1 to 15 (cell + 1), the
// way the machine definition writes them.
//
// Wins come out in the stage's order: special wins in symbol-table order, then line wins by line number,
// a wild-run win on a line before the symbol-run win of that line.

#include <array>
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
    // 1-based payline number; 1 for special wins.
    int lineIdx = 1;
    bool wildRun = false;
    // The cells (0 to 14) of the counted symbols of a special win.
    int cellCount = 0;
    std::array<uint8_t, 15> cells{};
};

class PaylineEvaluator {
public:
    static constexpr int kReels = 5;
    static constexpr int kRows = 3;
    static constexpr int kCells = 15;

    struct Counts {
        int scatter = 0;
        int bonus = 0;
        int mystery = 0;
        // Jackpot cells, counted only when the bet can win the jackpot.
        int jackpot = 0;
    };

    void setSymbols(const std::vector<EvaluatedSymbol>& symbols);
    const std::vector<EvaluatedSymbol>& symbols() const { return _symbols; }
    // Cells 1 to 15 per reel. A payline with a cell outside that range is kept but never pays (logged), so
    // line numbers stay those of the machine definition.
    void setPaylines(const std::vector<std::array<int, kReels>>& paylines);
    int paylineCount() const { return static_cast<int>(_paylines.size()); }

    // The wins of the grid on the first `lines` paylines (fewer when the machine has fewer). `wins` is
    // emptied first. A grid cell outside the symbol table counts as no symbol.
    void evaluate(const int* grid, int lines, bool jackpotEligible, std::vector<GridWin>& wins,
                  Counts* counts = nullptr) const;

    // Only the line wins, appended to `wins`.
    void evaluateLines(const int* grid, int lines, std::vector<GridWin>& wins) const;

    // The score index of a match count: 5 - m for m from 2 to 5 (counts above 5 as 5), otherwise 4.
    static int scoreIndex(int matchNum);
    static bool isSpecialType(int type) { return type >= 11 && type <= 14; }
    float scoreOf(const GridWin& win) const;
    bool isLineWin(const GridWin& win) const;
    // Keeps one line win per line: of a wild-run win and a symbol-run win on the same line the one that
    // pays more stays, the earlier one on a tie.
    void removeRepeatedLineWins(std::vector<GridWin>& wins) const;
    // The sum of the scores of the line wins, in line bets.
    double lineWinScore(const std::vector<GridWin>& wins) const;

private:
    // What a cell does on a payline: it starts (or continues) a run, it is a wild, or it ends the line.
    enum LineRole : uint8_t { ROLE_RUN, ROLE_WILD, ROLE_BREAK };

    // The special kind a cell is counted for anywhere on the grid.
    enum SpecialKind : uint8_t { KIND_NONE, KIND_SCATTER, KIND_BONUS, KIND_MYSTERY, KIND_JACKPOT };

    int typeAt(int symbolIdx) const {
        return symbolIdx >= 0 && symbolIdx < static_cast<int>(_symbols.size()) ? _symbols[symbolIdx].type : 10;
    }
    // The grid's entries checked against the table (-1 for none) and their line roles.
    void prepareCells(const int* grid, int* cells, uint8_t* roles) const;
    void walkLines(const int* cells, const uint8_t* roles, int lines, std::vector<GridWin>& wins) const;
    // One payline by the full rule (leading wilds, special symbols).
    void evaluateLine(const int* cells, const uint8_t* roles, int line, std::vector<GridWin>& wins) const;

    std::vector<EvaluatedSymbol> _symbols;
    std::vector<uint8_t> _roles;
    std::vector<uint8_t> _kinds;
    // The table entries of types 11 to 14, in table order: the candidates for the special records.
    std::vector<int> _specialEntries;
    std::vector<std::array<int, kReels>> _paylines;
    // The paylines' cells 0-based; only the valid paylines are walked.
    std::vector<std::array<uint8_t, kReels>> _lineCells;
    std::vector<uint8_t> _paylineValid;
    // 6 - match of each entry: the shortest run that pays.
    std::vector<int> _minimumRuns;
};
