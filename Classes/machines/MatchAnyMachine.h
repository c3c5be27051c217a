#pragma once
// The match-any machine: a 6 by 6 grid played beside BaseStage, not on its reels. What is here is what the
// flying sack needs of it: the open machine, its bets, and the sack it opens with itself as responder.
//
// Instance(): the machine built last, while it is alive. Game thread only.

#include "nodes/Layer.h"
#include "stage/FlyingObjectResponder.h"

class FlyingSack;

class MatchAnyMachine : public qx::Layer, public FlyingObjectResponder {
public:
    static constexpr int kFlyingSackTag = 6546444;
    static constexpr int kFlyingSackZOrder = 15;

    static MatchAnyMachine* create();
    static MatchAnyMachine* Instance();
    bool init() override;
    ~MatchAnyMachine() override;

    double getBet() override { return m_dBet; }
    double getTotalBet() override { return m_dTotalBet; }
    void setBets(double bet, double totalBet);
    // The odds' bounds of the sack's prize factor, both included.
    void setFlyingSackWinRange(int minWin, int maxWin);
    // The balance label, whose world position is where the sack's coins fly (nullptr: the top left).
    void setBalanceLabel(qx::Node* label) { m_pBalanceLabel = label; }

    // Opens the sack over the grid (at x = the left margin, as the stage places it): prize = total bet x a
    // whole factor drawn from the odds' range.
    virtual void dispFlyingSackLayer();
    // The sack has finished: it goes.
    virtual void onFlyingObjectClose();
    // At once on a catch: the data is the prize as a qx::String ("%f"), paid to the balance.
    virtual void onFlyingObjectCollected(qx::Node* node, void* data);
    FlyingSack* getFlyingSack() const { return m_pFlyingSack; }

protected:
    MatchAnyMachine() = default;

    double m_dBet = 0.0;
    double m_dTotalBet = 0.0;
    int m_nFlyingSackMinWin = 1;
    int m_nFlyingSackMaxWin = 1;
    qx::Node* m_pBalanceLabel = nullptr;
    // A child of the machine while it flies.
    FlyingSack* m_pFlyingSack = nullptr;
};
