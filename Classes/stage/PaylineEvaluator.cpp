#include "stage/PaylineEvaluator.h"

#include <cstring>

#include "data/SmartLogger.h"
#include "data/SymbolType.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define QX_LINE_BLOCKS 1
#else
#define QX_LINE_BLOCKS 0
#endif

namespace {

// The wins of a block of sixteen paylines, by lane: the symbol run (its entry and length) and the leading
// wild run (the last leading wild's entry and the count of wilds); 0xFF in symbolPays / wildPays where it pays.
struct BlockWins {
    alignas(16) uint8_t symbol[16];
    alignas(16) uint8_t run[16];
    alignas(16) uint8_t symbolPays[16];
    alignas(16) uint8_t wild[16];
    alignas(16) uint8_t wilds[16];
    alignas(16) uint8_t wildPays[16];
};

// The grid as the walk in blocks reads it, a row of sixteen bytes for each of the cells 0 to 14 and the
// empty cell 15: the table entry (0xFF for none), 0xFF for a wild, 0xFF for a cell that ends the line (a
// special symbol, no symbol), the shortest run that pays.
struct BlockGrid {
    alignas(16) uint8_t symbol[16];
    alignas(16) uint8_t wild[16];
    alignas(16) uint8_t ends[16];
    alignas(16) uint8_t minimumRun[16];
};

// The grid's rows, cell by cell, for a table of any size (`rows`: the three rows of the entries' bytes, each
// `stride` long).
void prepareGrid(const int* grid, unsigned count, const uint8_t* rows, size_t stride, BlockGrid& out) {
    for (int cell = 0; cell < PaylineEvaluator::kCells; ++cell) {
        const unsigned idx = static_cast<unsigned>(grid[cell]);
        const bool known = idx < count;
        out.symbol[cell] = known ? static_cast<uint8_t>(idx) : 0xFF;
        out.wild[cell] = known ? rows[idx] : 0;
        out.ends[cell] = known ? rows[stride + idx] : 0xFF;
        out.minimumRun[cell] = known ? rows[2 * stride + idx] : 0;
    }
    out.symbol[15] = 0xFF;
    out.wild[15] = 0;
    out.ends[15] = 0xFF;
    out.minimumRun[15] = 0;
}

#if QX_LINE_BLOCKS

bool processorShufflesBytes() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3");
}

// The grid's rows for a table of at most 16 entries, without a store per cell: the 15 entries packed to
// bytes, checked against the table, their wild, ends and minimum-run bytes looked up in the table's rows
// (`tables`: three rows of 16 bytes) by shuffles.
__attribute__((target("ssse3"))) void prepareSmallTableGrid(const int* grid, int count, const uint8_t* tables,
                                                            BlockGrid& out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi8(-1);
    const __m128i counts = _mm_set1_epi32(count);
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grid));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grid + 4));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grid + 8));
    // Cells 12 to 14 without reading past the grid: cells 11 to 14 moved down one, a 0 in the empty cell.
    const __m128i d = _mm_srli_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(grid + 11)), 4);
    const auto known = [&](__m128i v) {
        return _mm_andnot_si128(_mm_cmpgt_epi32(zero, v), _mm_cmpgt_epi32(counts, v));
    };
    const __m128i entries = _mm_packs_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
    const __m128i emptyCell = _mm_set_epi8(0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i inTable = _mm_and_si128(
        _mm_packs_epi16(_mm_packs_epi32(known(a), known(b)), _mm_packs_epi32(known(c), known(d))), emptyCell);
    const __m128i notInTable = _mm_andnot_si128(inTable, ones);
    // 0xFF, no entry, has the shuffle's high bit: it looks up 0.
    const __m128i symbol = _mm_or_si128(_mm_and_si128(inTable, entries), notInTable);
    const __m128i wild = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(tables)), symbol);
    const __m128i ends = _mm_or_si128(
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(tables + 16)), symbol), notInTable);
    const __m128i minimumRun = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(tables + 32)), symbol);
    _mm_store_si128(reinterpret_cast<__m128i*>(out.symbol), symbol);
    _mm_store_si128(reinterpret_cast<__m128i*>(out.wild), wild);
    _mm_store_si128(reinterpret_cast<__m128i*>(out.ends), ends);
    _mm_store_si128(reinterpret_cast<__m128i*>(out.minimumRun), minimumRun);
}

// The rule of evaluateLine for sixteen paylines at once, each lane a payline (`cells`: the cell of each
// lane on each reel, five rows of 16 bytes): the leading wilds counted, the cell of the first symbol after
// them (of the last wild when all five are), the run of that symbol or wilds from the first reel, and
// whether the symbol run and the wild run pay. Returns the lanes with a win as bits; their wins are in `out`.
__attribute__((target("ssse3"))) unsigned walkBlock(const BlockGrid& grid, const uint8_t* cells, BlockWins& out) {
    constexpr int kReels = PaylineEvaluator::kReels;
    const __m128i symbols = _mm_load_si128(reinterpret_cast<const __m128i*>(grid.symbol));
    const __m128i wildCells = _mm_load_si128(reinterpret_cast<const __m128i*>(grid.wild));
    __m128i at[kReels];
    __m128i symbol[kReels];
    __m128i wild[kReels];
#pragma GCC unroll 5
    for (int reel = 0; reel < kReels; ++reel) {
        at[reel] = _mm_load_si128(reinterpret_cast<const __m128i*>(cells + 16 * reel));
        symbol[reel] = _mm_shuffle_epi8(symbols, at[reel]);
        wild[reel] = _mm_shuffle_epi8(wildCells, at[reel]);
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi8(-1);
    // mask ? a : b, lane by lane.
    const auto select = [](__m128i mask, __m128i a, __m128i b) {
        return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
    };

    // Leading wilds: `lead` is all ones while every reel so far is wild; each such reel adds -1. The last
    // leading wild's cell is kept (the empty cell's 15 where there is none: it pays nothing then).
    __m128i lead = wild[0];
    __m128i negativeWilds = lead;
    __m128i lastWildCell = select(lead, at[0], _mm_set1_epi8(15));
#pragma GCC unroll 4
    for (int reel = 1; reel < kReels; ++reel) {
        lead = _mm_and_si128(lead, wild[reel]);
        negativeWilds = _mm_add_epi8(negativeWilds, lead);
        lastWildCell = select(lead, at[reel], lastWildCell);
    }
    const __m128i wilds = _mm_sub_epi8(zero, negativeWilds);

    // The first cell that is no wild, from the last reel back (the last reel's when all five are wild).
    __m128i firstCell = at[kReels - 1];
#pragma GCC unroll 4
    for (int reel = kReels - 2; reel >= 0; --reel) firstCell = select(wild[reel], firstCell, at[reel]);
    const __m128i first = _mm_shuffle_epi8(symbols, firstCell);

    // The run from the first reel: a wild or the first symbol continues it.
    __m128i going = ones;
    __m128i negativeRun = zero;
#pragma GCC unroll 4
    for (int reel = 1; reel < kReels; ++reel) {
        going = _mm_and_si128(going, _mm_or_si128(wild[reel], _mm_cmpeq_epi8(symbol[reel], first)));
        negativeRun = _mm_add_epi8(negativeRun, going);
    }
    const __m128i run = _mm_sub_epi8(_mm_set1_epi8(1), negativeRun);

    // A first symbol that ends the line (a special symbol, no symbol) leaves the line without a win; five
    // pay as five whatever the symbol's minimum, and then the leading wilds do not pay on their own.
    const __m128i minimumRuns = _mm_load_si128(reinterpret_cast<const __m128i*>(grid.minimumRun));
    const __m128i firstRun = _mm_shuffle_epi8(minimumRuns, firstCell);
    const __m128i lastWildRun = _mm_shuffle_epi8(minimumRuns, lastWildCell);
    const __m128i open = _mm_andnot_si128(
        _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(grid.ends)), firstCell), ones);
    const __m128i five = _mm_cmpeq_epi8(run, _mm_set1_epi8(kReels));
    const __m128i runLongEnough = _mm_andnot_si128(_mm_cmpgt_epi8(firstRun, run), ones);
    const __m128i symbolPays = _mm_and_si128(open, _mm_or_si128(five, runLongEnough));
    const __m128i wildsLongEnough = _mm_andnot_si128(_mm_cmpgt_epi8(lastWildRun, wilds), _mm_cmpgt_epi8(wilds, zero));
    const __m128i wildPays = _mm_and_si128(_mm_andnot_si128(five, open), wildsLongEnough);
    const unsigned lanes = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(symbolPays, wildPays)));
    if (lanes != 0) {
        _mm_store_si128(reinterpret_cast<__m128i*>(out.symbol), first);
        _mm_store_si128(reinterpret_cast<__m128i*>(out.run), run);
        _mm_store_si128(reinterpret_cast<__m128i*>(out.symbolPays), symbolPays);
        _mm_store_si128(reinterpret_cast<__m128i*>(out.wild), _mm_shuffle_epi8(symbols, lastWildCell));
        _mm_store_si128(reinterpret_cast<__m128i*>(out.wilds), wilds);
        _mm_store_si128(reinterpret_cast<__m128i*>(out.wildPays), wildPays);
    }
    return lanes;
}

#else

bool processorShufflesBytes() {
    return false;
}

void prepareSmallTableGrid(const int*, int, const uint8_t*, BlockGrid&) {}

unsigned walkBlock(const BlockGrid&, const uint8_t*, BlockWins&) {
    return 0;
}

#endif

}  // namespace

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
    _lineBlocks.assign((paylines.size() + 15) / 16, LineBlock{});
    for (LineBlock& block : _lineBlocks) std::memset(block.cells, kNoCell, sizeof block.cells);
    for (size_t l = 0; l < paylines.size(); ++l) {
        if (!_paylineValid[l]) continue;
        LineBlock& block = _lineBlocks[l / 16];
        for (int reel = 0; reel < kReels; ++reel) block.cells[reel][l % 16] = _lineCells[l][reel];
        block.valid |= 1u << (l % 16);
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
    _entryStride = symbols.size() > 16 ? symbols.size() : 16;
    _entryRows.assign(3 * _entryStride, 0);
    for (size_t i = 0; i < symbols.size(); ++i) {
        const int match = symbols[i].match;
        _entryRows[i] = _roles[i] == ROLE_WILD ? 0xFF : 0;
        _entryRows[_entryStride + i] = _roles[i] == ROLE_BREAK ? 0xFF : 0;
        _entryRows[2 * _entryStride + i] = static_cast<uint8_t>(match >= kReels + 1 ? 0
                                                                : match <= 0        ? kReels + 1
                                                                                    : kReels + 1 - match);
    }
    // A table entry must fit a byte below 0xFF, the mark of no symbol.
    _blockWalk = symbols.size() < 0xFF && processorShufflesBytes();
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
    if (_blockWalk) {
        evaluateLinesInBlocks(grid, lines, wins);
    } else {
        evaluateLinesOneByOne(grid, lines, wins);
    }
}

void PaylineEvaluator::evaluateLinesInBlocks(const int* grid, int lines, std::vector<GridWin>& wins) const {
    wins.clear();
    if (lines > paylineCount()) lines = paylineCount();
    if (lines <= 0) return;
    BlockGrid cells;
    const unsigned count = static_cast<unsigned>(_symbols.size());
    if (count <= 16) {
        prepareSmallTableGrid(grid, static_cast<int>(count), _entryRows.data(), cells);
    } else {
        prepareGrid(grid, count, _entryRows.data(), _entryStride, cells);
    }

    BlockWins found;
    const int blocks = (lines + 15) / 16;
    for (int b = 0; b < blocks; ++b) {
        const LineBlock& block = _lineBlocks[static_cast<size_t>(b)];
        const int played = lines - b * 16;
        unsigned lanes = walkBlock(cells, block.cells[0], found) & block.valid;
        if (played < 16) lanes &= (1u << played) - 1;
        while (lanes != 0) {
            const int lane = __builtin_ctz(lanes);
            lanes &= lanes - 1;
            const int line = b * 16 + lane + 1;
            if (found.wildPays[lane]) {
                wins.emplace_back();
                GridWin& win = wins.back();
                win.symbolIdx = found.wild[lane];
                win.matchNum = found.wilds[lane];
                win.lineIdx = line;
                win.wildRun = true;
            }
            if (found.symbolPays[lane]) {
                wins.emplace_back();
                GridWin& win = wins.back();
                win.symbolIdx = found.symbol[lane];
                win.matchNum = found.run[lane];
                win.lineIdx = line;
            }
        }
    }
}

void PaylineEvaluator::evaluateLinesOneByOne(const int* grid, int lines, std::vector<GridWin>& wins) const {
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
