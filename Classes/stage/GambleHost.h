#pragma once
// A screen that opens the double-or-nothing gamble on its last win (the reel machines' stage, the grid machines).
// The stake is in the wallet when the gamble opens. Each guess is settled by the host as it is drawn, in a store
// commit of its own: a right colour owes the gain so far (the win then less the stake), a wrong one withdraws what
// was owed and charges the stake. The gamble's close then only pays what is owed, so a stop at any moment keeps
// exactly what the game has shown.

class GambleHost {
public:
    // A guess drawn: win is the gamble's win after it (twice the win before for a right colour, 0 for a wrong one).
    virtual void settleGambleGuess(double win) = 0;

protected:
    ~GambleHost() = default;
};
