#include "stage/PaylineEvaluator.h"

#include "data/SymbolType.h"
#include "net/SmartLogger.h"

void PaylineEvaluator::setPaylines(const std::vector<std::array<int, kReels>>& paylines) {
    _paylines = paylines;
    _paylineValid.assign(paylines.size(), 1);
    _lineCells.assign(paylines.size(), std::array<uint8_t, kReels>{});
    for (size_t l = 0; l < paylines.size(); ++l) {
        for (int reel = 0; reel < kReels; ++reel) {
            const int cell = paylines[l][reel];
            _lineCells[l][reel] = static_cast<uint8_t>(cell >= 1 && cell <= kCells ? cell - 1 : 0);
        }
        for (int cell : paylines[l]) {
            if (cell < 1 || cell > kCells) {
                SmartLogger::log("PaylineEvaluator::setPaylines - payline %d crosses cell %d: it never pays",
                                 static_cast<int>(l) + 1, cell);
                _paylineValid[l] = 0;
                break;
            }
        }
    }
}

void PaylineEvaluator::setSymbols(const std::vector<EvaluatedSymbol>& symbols) {
    _symbols = symbols;
    _roles.assign(symbols.size(), ROLE_RUN);
    _kinds.assign(symbols.size(), KIND_NONE);
    _minimumRuns.resize(symbols.size());
    for (size_t i = 0; i < symbols.size(); ++i) _minimumRuns[i] = symbols[i].minimumRun();
    _specialEntries.clear();
    for (size_t i = 0; i < symbols.size(); ++i) {
        const int type = symbols[i].type;
        if (type == WILD_SYMBOL) {
            _roles[i] = ROLE_WILD;
        } else if (isSpecialType(type)) {
            _roles[i] = ROLE_BREAK;
            _specialEntries.push_back(static_cast<int>(i));
        }
        if (type == MYSTERYBOX_SYMBOL) {
            _kinds[i] = KIND_MYSTERY;
        } else if (type == SCATTER_SYMBOL) {
            _kinds[i] = KIND_SCATTER;
        } else if (type == BONUS_SYMBOL) {
            _kinds[i] = KIND_BONUS;
        } else if (symbols[i].behavesLikeJackpot) {
            _kinds[i] = KIND_JACKPOT;
        }
    }
}

void PaylineEvaluator::prepareCells(const int* grid, int* cells, uint8_t* roles) const {
    const int count = static_cast<int>(_symbols.size());
    for (int cell = 0; cell < kCells; ++cell) {
        const int idx = grid[cell];
        const bool known = idx >= 0 && idx < count;
        // A cell outside the table is no symbol: it starts a run that never pays.
        cells[cell] = known ? idx : -1;
        roles[cell] = known ? _roles[idx] : static_cast<uint8_t>(ROLE_RUN);
    }
}

int PaylineEvaluator::scoreIndex(int matchNum) {
    if (matchNum > 5) matchNum = 5;
    return matchNum >= 2 ? 5 - matchNum : 4;
}

float PaylineEvaluator::scoreOf(const GridWin& win) const {
    if (win.symbolIdx < 0 || win.symbolIdx >= static_cast<int>(_symbols.size())) return 0.f;
    return _symbols[win.symbolIdx].scoreAt(scoreIndex(win.matchNum));
}

bool PaylineEvaluator::isLineWin(const GridWin& win) const {
    return !isSpecialType(typeAt(win.symbolIdx));
}

void PaylineEvaluator::evaluate(const int* grid, int lines, bool jackpotEligible, std::vector<GridWin>& wins,
                                Counts* counts) const {
    wins.clear();
    int cells[kCells];
    uint8_t roles[kCells];
    prepareCells(grid, cells, roles);
    // Special symbols anywhere, listed per kind in cell order (jackpot symbols only at an eligible bet).
    uint8_t kindCells[5][kCells];
    int kindCount[5] = {0, 0, 0, 0, 0};
    for (int cell = 0; cell < kCells; ++cell) {
        if (cells[cell] < 0) continue;
        const uint8_t kind = _kinds[cells[cell]];
        if (kind == KIND_NONE || (kind == KIND_JACKPOT && !jackpotEligible)) continue;
        kindCells[kind][kindCount[kind]++] = static_cast<uint8_t>(cell);
    }
    if (counts) {
        counts->scatter = kindCount[KIND_SCATTER];
        counts->bonus = kindCount[KIND_BONUS];
        counts->mystery = kindCount[KIND_MYSTERY];
        counts->jackpot = kindCount[KIND_JACKPOT];
    }
    // One record per special type, for the first table entry of that type that the count reaches.
    bool recorded[4] = {false, false, false, false};
    for (int i : _specialEntries) {
        const EvaluatedSymbol& symbol = _symbols[i];
        int kind = KIND_NONE;
        switch (symbol.type) {
            case SCATTER_SYMBOL:
                kind = KIND_SCATTER;
                break;
            case BONUS_SYMBOL:
                kind = KIND_BONUS;
                break;
            case MYSTERYBOX_SYMBOL:
                kind = KIND_MYSTERY;
                break;
            default:
                if (jackpotEligible) kind = KIND_JACKPOT;
                break;
        }
        bool& done = recorded[symbol.type - SCATTER_SYMBOL];
        if (kind == KIND_NONE || done || kindCount[kind] < symbol.minimumRun()) continue;
        done = true;
        wins.emplace_back();
        GridWin& win = wins.back();
        win.symbolIdx = i;
        win.matchNum = kindCount[kind];
        win.cellCount = kindCount[kind];
        for (int k = 0; k < kindCount[kind]; ++k) win.cells[k] = kindCells[kind][k];
    }
    walkLines(cells, roles, lines, wins);
}

void PaylineEvaluator::walkLines(const int* cells, const uint8_t* roles, int lines, std::vector<GridWin>& wins) const {
    if (lines > paylineCount()) lines = paylineCount();
    for (int line = 0; line < lines; ++line) {
        if (!_paylineValid[line]) continue;
        const std::array<uint8_t, kReels>& payline = _lineCells[line];
        const int first = cells[payline[0]];
        if (roles[payline[0]] != ROLE_RUN || first < 0) {
            evaluateLine(cells, roles, line, wins);
            continue;
        }
        // The common line: no leading wild, a symbol run from the first reel.
        int end = 1;
        while (end < kReels && (roles[payline[end]] == ROLE_WILD || cells[payline[end]] == first)) ++end;
        if (end == kReels || end >= _minimumRuns[first]) {
            wins.emplace_back();
            GridWin& win = wins.back();
            win.symbolIdx = first;
            win.matchNum = end;
            win.lineIdx = line + 1;
        }
    }
}

void PaylineEvaluator::evaluateLines(const int* grid, int lines, std::vector<GridWin>& wins) const {
    int cells[kCells];
    uint8_t roles[kCells];
    prepareCells(grid, cells, roles);
    walkLines(cells, roles, lines, wins);
}

void PaylineEvaluator::evaluateLine(const int* cells, const uint8_t* roles, int line,
                                    std::vector<GridWin>& wins) const {
    const std::array<uint8_t, kReels>& payline = _lineCells[line];
    int run = -1;
    bool started = false;
    int leadingWilds = 0;
    int wild = -1;
    int end = kReels;
    for (int p = 0; p < kReels; ++p) {
        const int cell = payline[p];
        const int idx = cells[cell];
        const uint8_t role = roles[cell];
        if (!started) {
            if (role == ROLE_WILD) {
                ++leadingWilds;
                wild = idx;
                run = idx;
            } else if (role == ROLE_BREAK) {
                return;
            } else {
                started = true;
                run = idx;
            }
        } else if (role != ROLE_WILD && idx != run) {
            end = p;
            break;
        }
    }
    auto add = [&](int symbolIdx, int count, bool wildRun) {
        GridWin win;
        win.symbolIdx = symbolIdx;
        win.matchNum = count;
        win.lineIdx = line + 1;
        win.wildRun = wildRun;
        wins.push_back(win);
    };
    if (run < 0) return;
    if (end == kReels) {
        add(run, kReels, false);
        return;
    }
    if (leadingWilds >= 1 && leadingWilds >= _symbols[wild].minimumRun()) add(wild, leadingWilds, true);
    if (end >= _symbols[run].minimumRun()) add(run, end, false);
}

void PaylineEvaluator::removeRepeatedLineWins(std::vector<GridWin>& wins) const {
    size_t i = 0;
    while (i < wins.size()) {
        if (!isLineWin(wins[i])) {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < wins.size() && !(isLineWin(wins[j]) && wins[j].lineIdx == wins[i].lineIdx)) ++j;
        if (j == wins.size()) {
            ++i;
        } else if (scoreOf(wins[j]) <= scoreOf(wins[i])) {
            wins.erase(wins.begin() + static_cast<long>(j));
            ++i;
        } else {
            wins.erase(wins.begin() + static_cast<long>(i));
        }
    }
}

double PaylineEvaluator::lineWinScore(const std::vector<GridWin>& wins) const {
    double score = 0.0;
    for (const GridWin& win : wins) {
        if (isLineWin(win)) score += scoreOf(win);
    }
    return score;
}
