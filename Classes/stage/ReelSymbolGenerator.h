#pragma once
// The symbols of a reel fill: the weighted draw of a symbol-table entry with the weights of one spin, and
// the rule of the result rows: each reel's three visible rows hold at most one random scatter, mystery
// box, bonus and jackpot symbol. A row forced by the server result queue or a first-run result set takes
// the first entry of the forced type and marks its kind on the reel, but a random one of that kind may
// still join it (the forced symbol is not on the reel's list; the list is what a redraw avoids).
//
// The stage loads it at the start of every fill (weights read once from the odds service); the spin
// simulation uses it alone. Every value comes from RandomSource.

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

    // One weighted draw (network or classic mode, WeightedSymbolDraw), one random value.
    int draw() const {
        if (_entryByValue.empty()) return drawByWalk();
        // r mod _modulus, exactly, without a division.
        const uint32_t r = RandomSource::next();
        const uint64_t low = _modulusMagic * r;
        return _entryByValue[static_cast<uint32_t>((static_cast<unsigned __int128>(low) * _modulus) >> 64)];
    }

    void beginReel();
    bool hasSpecial(Special kind) const { return _has[kind]; }
    bool isListed(int type) const {
        for (int i = 0; i < _listedCount; ++i) {
            if (_listed[i] == type) return true;
        }
        return false;
    }

    // The entry of one result row: the forced type (kNoForcedSymbol: none) or the drawn entry, guarded;
    // `redraw` gives a new drawn entry.
    template <class Redraw>
    int resultRowEntry(int forcedType, int drawn, Redraw redraw) {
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

    // Headless fill of one spin's result grid (cell = row * 5 + reel, row 0 the top), reel by reel from
    // the bottom row up, as the stage's fill places them; no forced rows.
    void fillGrid(int* grid);

private:
    static Special specialOfType(int type);
    int drawByWalk() const;
    static void logRedrawLimit();

    std::vector<int> _types;
    std::vector<Special> _specials;
    std::vector<int> _weights;
    int _total = 0;
    bool _network = false;
    // The entry each reduced value draws (network: 0 to total - 1; classic: the percentages 0 to 99),
    // worked out once per weight set by WeightedSymbolDraw's walk with its float arithmetic in the same
    // order, so a draw is one random value, one remainder and one look-up. Empty when the total is too large
    // for a table: the draw then walks the weights.
    std::vector<uint16_t> _entryByValue;
    uint32_t _modulus = 0;
    // Multiplier of the exact remainder by multiplication (Lemire's fastmod) for _modulus.
    uint64_t _modulusMagic = 0;
    bool _has[SPECIAL_COUNT] = {false, false, false, false};
    int _listed[SPECIAL_COUNT] = {0, 0, 0, 0};
    int _listedCount = 0;
};
