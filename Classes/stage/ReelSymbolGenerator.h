#pragma once
// The symbols of a reel fill: the weighted draw of a symbol-table entry with the weights of one spin, and
// the rule of the result rows: each reel's three visible rows hold at most one random scatter, mystery
// box, bonus and jackpot symbol. A row forced by the server result queue or a first-run result set takes
// the first entry of the forced type and marks its kind on the reel, but a random one of that kind may
// still join it (the forced symbol is not on the reel's list; the list is what a redraw avoids).
//
// The stage keeps one for its fills and hands it the table and weights at the start of every fill (read
// once from the odds service; an unchanged set keeps its draw table); the headless spin uses the same one.
// Every value comes from RandomSource.

#include <cstdint>
#include <vector>

#include "tools/RandomSource.h"

class ReelSymbolGenerator {
public:
    enum Special { SPECIAL_SCATTER, SPECIAL_MYSTERYBOX, SPECIAL_BONUS, SPECIAL_JACKPOT, SPECIAL_COUNT };
    static constexpr int kNoForcedSymbol = 17;
    // The type of an entry outside the table: no symbol.
    static constexpr int kNoSymbolType = 10;
    // A fill that keeps drawing kinds already on the reel (odds that give almost all weight to one special
    // kind) takes the last draw after this many redraws rather than spinning for ever.
    static constexpr int kMaxRedraws = 1000;

    // The symbol table by its types, and which entries are jackpot symbols (the stage's isJackpotSymbol).
    void setEntries(const std::vector<int>& types, const std::vector<bool>& jackpotSymbols);
    void setWeights(const std::vector<int>& weights, int total, bool networkOdds);
    int entryCount() const { return static_cast<int>(_types.size()); }
    int typeOf(int entry) const {
        return entry >= 0 && entry < static_cast<int>(_types.size()) ? _types[entry] : kNoSymbolType;
    }
    // The first entry of that type; 0 when there is none (returnIdxBySymbolIdx).
    int entryForType(int type) const;
    // The special kind of an entry, SPECIAL_COUNT for none.
    Special specialOf(int entry) const {
        return entry >= 0 && entry < static_cast<int>(_specials.size()) ? _specials[entry] : SPECIAL_COUNT;
    }

    // One weighted draw (network or classic mode, WeightedSymbolDraw), one random value below the table's
    // size: exactly the weighted distribution.
    int draw() const {
        if (_entryByValue.empty()) return drawByWalk();
        return _entryByValue[RandomSource::nextBelow(_bound)];
    }

    // Three weighted draws at once from the live source (the draws of a reel's rows; any redraws come
    // after them); false, drawing nothing, when the draws must come one by one (scripted or seeded values,
    // a total too large for a table or for one value to hold three draws).
    bool drawThree(int* entries) const {
        uint32_t values[3];
        if (_entryByValue.empty() || !RandomSource::nextThreeBelow(_bound, values)) return false;
        for (int i = 0; i < 3; ++i) entries[i] = _entryByValue[values[i]];
        return true;
    }
    // The same as table entries marked kSpecialMark when they are special symbols, so that a row can be
    // settled without a second look-up.
    static constexpr int kSpecialMark = 0x8000;
    bool drawThreeMarked(int* marked) const {
        uint32_t values[3];
        if (_markedByValue.empty() || !RandomSource::nextThreeBelow(_bound, values)) return false;
        for (int i = 0; i < 3; ++i) marked[i] = _markedByValue[values[i]];
        return true;
    }

    void beginReel() {
        for (bool& has : _has) has = false;
        _listedCount = 0;
    }
    bool hasSpecial(Special kind) const { return _has[kind]; }
    bool isListed(int type) const {
        for (int i = 0; i < _listedCount; ++i) {
            if (_listed[i] == type) return true;
        }
        return false;
    }

    // The entry of one result row: the forced type (kNoForcedSymbol: none) or the drawn entry, guarded;
    // `redraw` gives a new drawn entry. Most rows have nothing forced and no special drawn: that test stays
    // inline in the fill, the rule apart.
    template <class Redraw>
    [[gnu::always_inline]] int resultRowEntry(int forcedType, int drawn, Redraw redraw) {
        if (forcedType == kNoForcedSymbol && specialOf(drawn) == SPECIAL_COUNT) return drawn;
        return guardedRowEntry(forcedType, drawn, redraw);
    }
    template <class Redraw>
    [[gnu::noinline]] int guardedRowEntry(int forcedType, int drawn, Redraw redraw) {
        if (forcedType != kNoForcedSymbol) {
            const int entry = entryForType(forcedType);
            const Special kind = specialOfType(forcedType);
            if (kind != SPECIAL_COUNT) _has[kind] = true;
            return entry;
        }
        const Special kind = specialOf(drawn);
        if (kind == SPECIAL_COUNT) return drawn;
        if (!_has[kind]) {
            _has[kind] = true;
            _listed[_listedCount++] = kind == SPECIAL_JACKPOT ? 13 : typeOf(drawn);
            return drawn;
        }
        // Drawn again while the kind is on the reel's list: a kind flagged by a forced row only is not
        // listed, so a random one may join it.
        int tries = 0;
        while (isListed(typeOf(drawn))) {
            if (tries++ == kMaxRedraws) {
                logRedrawLimit();
                break;
            }
            drawn = redraw();
        }
        return drawn;
    }

    // The three result rows of one reel into a result grid (cell = row * 5 + reel, row 0 the top), drawn
    // from the bottom row up as the stage's fill places them; forced(row, reel) gives each row's forced type
    // (kNoForcedSymbol for none). The reel's special flags are those of these rows afterwards.
    template <class Forced>
    void fillReelRows(int reel, int* grid, Forced forced) {
        beginReel();
        auto redraw = [this] { return draw(); };
        int marked[3];
        if (drawThreeMarked(marked)) {
            auto row = [&](int forcedType, int drawn) {
                if (forcedType == kNoForcedSymbol && !(drawn & kSpecialMark)) return drawn;
                return guardedRowEntry(forcedType, drawn & ~kSpecialMark, redraw);
            };
            grid[10 + reel] = row(forced(2, reel), marked[0]);
            grid[5 + reel] = row(forced(1, reel), marked[1]);
            grid[reel] = row(forced(0, reel), marked[2]);
            return;
        }
        grid[10 + reel] = resultRowEntry(forced(2, reel), draw(), redraw);
        grid[5 + reel] = resultRowEntry(forced(1, reel), draw(), redraw);
        grid[reel] = resultRowEntry(forced(0, reel), draw(), redraw);
    }
    // Headless fill of one spin's result grid, reel by reel; no forced rows.
    void fillGrid(int* grid);

private:
    static Special specialOfType(int type);
    int drawByWalk() const;
    static void logRedrawLimit();

    std::vector<int> _types;
    std::vector<bool> _jackpotSymbols;
    std::vector<Special> _specials;
    std::vector<int> _weights;
    int _total = 0;
    bool _network = false;
    bool _weightsSet = false;
    // The entry each value below the table's size draws (network: 0 to total - 1; classic: the percentages
    // 0 to 99), worked out once per weight set: network odds by the integer running sum of the weights,
    // classic odds by WeightedSymbolDraw's float bounds in the same order, so a draw is one unbiased value
    // and one look-up. Empty when the total is too large for a table: the draw then walks the weights.
    std::vector<uint16_t> _entryByValue;
    // _entryByValue with kSpecialMark on the special symbols' entries; kept with the entries and the weights.
    std::vector<uint16_t> _markedByValue;
    void markSpecials();
    RandomBound _bound;
    bool _has[SPECIAL_COUNT] = {false, false, false, false};
    int _listed[SPECIAL_COUNT] = {0, 0, 0, 0};
    int _listedCount = 0;
};
