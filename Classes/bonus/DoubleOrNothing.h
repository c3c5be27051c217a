#pragma once
// The double-or-nothing gamble on the last win. The player guesses one of two colours for each round: a
// right guess doubles the amount at stake, a wrong one loses it and ends the gamble; collecting ends it with
// the amount reached. When the gamble closes it hands the result to its responder (a number pair is not an
// engine object, so the responder's selector receives the layer and reads getResultWin / wasPlayed), or,
// without one, to the open stage's removeDoubleOrNothingLayerWithWin(win, played). The stage removes the
// layer. The draws go through the game's RandomSource, one value modulo 2 per guess.

#include "app/ModalLayer.h"
#include "base/Selectors.h"

class SymbolRatesService;

class DoubleOrNothing : public ModalLayer {
public:
    static constexpr int kRed = 0;
    static constexpr int kBlack = 1;

    static DoubleOrNothing* createWithResponder(qx::Ref* target, qx::SEL_CallFuncO selector,
                                                SymbolRatesService* ratesService);
    bool initWithResponder(qx::Ref* target, qx::SEL_CallFuncO selector, SymbolRatesService* ratesService);

    // The amount at stake before the first guess.
    void setInitialWin(double win);
    double getInitialWin() const { return m_dInitialWin; }
    double getCurrentWin() const { return m_dCurrentWin; }
    int getRoundsPlayed() const { return m_nRoundsPlayed; }

    // One round: true when the guess was right. A wrong guess closes the gamble with nothing won. Ignored
    // once the gamble is closed.
    bool onGuess(int colour);
    // Ends the gamble with the amount reached (played when at least one round was played).
    void onCollect(qx::Ref* sender = nullptr);

    double getResultWin() const { return m_dCurrentWin; }
    bool wasPlayed() const { return m_nRoundsPlayed > 0; }
    bool isClosed() const { return m_bClosed; }

protected:
    DoubleOrNothing() = default;
    void close();

    qx::Ref* m_pTarget = nullptr;
    qx::SEL_CallFuncO m_pfnSelector = nullptr;
    SymbolRatesService* m_pRatesService = nullptr;
    double m_dInitialWin = 0.0;
    double m_dCurrentWin = 0.0;
    int m_nRoundsPlayed = 0;
    bool m_bClosed = false;
};
