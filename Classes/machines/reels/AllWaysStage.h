#pragma once
// A machine that pays all ways instead of paylines: every chain of matching symbols from reel 1 through
// adjacent reels, one cell per reel and any row, is a win of its own. The base's reels, spin and payment stay;
// the evaluation of line wins and their display are replaced. AppSettings::isAllWaysTheme names the machines
// (none yet).
//
// A way is an engine array of the SymbolSprites of consecutive reels, reel 1 first, one to five long. Way
// symbols are the types 0 to 7 and the wild (15); a way's type is that of its first symbol that is not a
// wild, 15 when all are wilds. Window positions: 0 to 4 the top row, 5 to 9 the middle, 10 to 14 the bottom.
//
// Payline drawings: a way win k (line index k, from 1) is drawn with the payline drawing at index
// (k - 1) mod max(maxLines - 1, 1), so a machine with one payline still has one to draw with.

#include "stage/BaseStage.h"

namespace qx {
class Array;
}  // namespace qx

class AllWaysStage : public BaseStage {
public:
    static constexpr int kWildType = 15;

    // A new scene holding the stage; nullptr (logged) when the stage cannot open.
    static qx::Scene* scene();
    static AllWaysStage* create();

    // The ways of the window (steps 1 and 2 below), their wins, then the base's display and payment.
    void dispMatchingInfo() override;
    void stopSymbolAni(int index) override;
    void onMatchDisp(float dt) override;
    using BaseStage::dispSymbolAni;
    void dispSymbolAni(int winIndex);

    // Every way of the window: started on reel 1 (rows top to bottom), extended reel by reel; a way that can
    // go no further stays with its length. Autoreleased array of ways.
    qx::Array* collectWays();
    // The cells of the reel (0 to 4), top row first, that are way symbols matching the sprite: the same type,
    // or either of the two a wild.
    qx::Array* findMatchesForSymbol(SymbolSprite* symbol, int reel);
    // The base's normal line wins out, a win for every way that its length pays.
    void processWaysIntoWins(qx::Array* ways);
    void cleanAllNormalLineWins();
    int getMatchSymbolType(qx::Array* way);
    SymbolInfo* getMatchSymbolInfo(qx::Array* way);
    // The window position of the sprite; 0 when it is not in the window.
    int getSymbolIndex(SymbolSprite* symbol);
    bool isSymbolAlreadyMatched(SymbolSprite* symbol, qx::Array* ways);
    // The last sprite of each way, each once, in the order of the ways.
    qx::Array* getAllMatchingSymbolTips(qx::Array* ways);
    static bool isWaySymbol(int type) { return (type >= 0 && type < 8) || type == kWildType; }
    // The payline drawing index of a way win's line index.
    int drawLineIndexForWin(int lineIndex) const;

protected:
    AllWaysStage() = default;
};
