#pragma once
// A screen that opens bonus games and pays their wins (the reel machines' stage, the grid machines). A game
// owes its score through it once the score is final (its last pick), before its close: the host owes the win
// that score makes from that moment, and the close takes the same prize over.

class BonusHost {
public:
    // The game's score as the close would hand it back, owed from this call as the host's win for it.
    virtual void oweBonusScore(double score) = 0;

protected:
    ~BonusHost() = default;
};
