#include "stage/PaylineEvaluator.h"

#include "data/SmartLogger.h"
#include "data/SymbolType.h"

void PaylineEvaluator::setPaylines(const std::vector<std::array<int, kReels>>& paylines) {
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
    // Assignments keep the vectors' storage: a table of the same size costs no allocation.
    _symbols = symbols;
    _roles.assign(symbols.size(), ROLE_RUN);
    _kinds.assign(symbols.size(), kNoKind);
    _minimumRuns.resize(symbols.size());
    _paysFromOne = false;
    for (size_t i = 0; i < symbols.size(); ++i) {
        _minimumRuns[i] = symbols[i].minimumRun();
        if (_minimumRuns[i] <= 1) _paysFromOne = true;
        const int type = symbols[i].type;
        if (type == WILD_SYMBOL) {
            _roles[i] = ROLE_WILD;
        } else if (isSpecialType(type)) {
            _roles[i] = ROLE_BREAK;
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

inline void PaylineEvaluator::prepareCells(const int* grid, int* cells, uint8_t* roles) const {
    const int count = static_cast<int>(_symbols.size());
    const uint8_t* tableRoles = _roles.data();
    for (int cell = 0; cell < kCells; ++cell) {
        const int idx = grid[cell];
        const bool known = static_cast<unsigned>(idx) < static_cast<unsigned>(count);
        // A cell outside the table is no symbol: it starts a run that never pays.
        cells[cell] = known ? idx : -1;
        roles[cell] = known ? tableRoles[idx] : static_cast<uint8_t>(ROLE_RUN);
    }
}

int PaylineEvaluator::scoreIndex(int matchNum) {
    if (matchNum > 5) matchNum = 5;
    return matchNum >= 2 ? 5 - matchNum : 4;
}

void PaylineEvaluator::countSpecials(const int* grid, bool jackpotEligible, SpecialCells& specials) const {
    const int count = static_cast<int>(_symbols.size());
    for (int& n : specials.count) n = 0;
    for (int cell = 0; cell < kCells; ++cell) {
        const int idx = grid[cell];
        if (idx < 0 || idx >= count) continue;
        const uint8_t kind = _kinds[idx];
        if (kind == kNoKind || (kind == KIND_JACKPOT && !jackpotEligible)) continue;
        specials.cells[kind][specials.count[kind]++] = static_cast<uint8_t>(cell);
    }
}

void PaylineEvaluator::evaluateLines(const int* grid, int lines, std::vector<GridWin>& wins) const {
    wins.clear();
    int cells[kCells];
    uint8_t roles[kCells];
    prepareCells(grid, cells, roles);
    if (lines > paylineCount()) lines = paylineCount();
    const std::array<uint8_t, kReels>* lineCells = _lineCells.data();
    const uint8_t* valid = _paylineValid.data();
    const int* minimumRuns = _minimumRuns.data();
    for (int line = 0; line < lines; ++line) {
        if (!valid[line]) continue;
        const std::array<uint8_t, kReels>& payline = lineCells[line];
        const int first = cells[payline[0]];
        if (roles[payline[0]] != ROLE_RUN || first < 0) {
            evaluateLine(cells, roles, line, wins);
            continue;
        }
        // The common line: no leading wild, a symbol run from the first reel. Most runs end at the second
        // reel, and pay nothing then unless some symbol pays from one; the rest is counted without a branch
        // per cell (a wild or the first symbol continues the run): where a run ends is the data.
        const auto continues = [&](int reel) -> unsigned {
            return static_cast<unsigned>(roles[payline[reel]] == ROLE_WILD) |
                   static_cast<unsigned>(cells[payline[reel]] == first);
        };
        const unsigned on1 = continues(1);
        if (!on1 && !_paysFromOne) continue;
        const unsigned on2 = on1 & continues(2);
        const unsigned on3 = on2 & continues(3);
        const unsigned on4 = on3 & continues(4);
        const int end = static_cast<int>(1 + on1 + on2 + on3 + on4);
        if (end == kReels || end >= minimumRuns[first]) {
            wins.emplace_back();
            GridWin& win = wins.back();
            win.symbolIdx = first;
            win.matchNum = end;
            win.lineIdx = line + 1;
        }
    }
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
        wins.emplace_back();
        GridWin& win = wins.back();
        win.symbolIdx = symbolIdx;
        win.matchNum = count;
        win.lineIdx = line + 1;
        win.wildRun = wildRun;
    };
    if (run < 0) return;
    if (end == kReels) {
        add(run, kReels, false);
        return;
    }
    if (leadingWilds >= 1 && leadingWilds >= _minimumRuns[wild]) add(wild, leadingWilds, true);
    if (end >= _minimumRuns[run]) add(run, end, false);
}
