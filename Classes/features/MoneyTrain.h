#pragma once
// The money train, the behind-reels overlay of the machines: its chest odds, factors and coin cap come
// from the machine's odds service. Its train and chests are built with the in-machine features; what the
// stage relies on is here: the overlay credits its own rewards when the player collects them (coins to the
// balance, or whole black diamonds on a black-diamond machine, and gems), and 6 s later stops the
// background music and calls the stage back (closed, then collected with [coins, gems]).

#include <cstdint>

#include "stage/BehindReels.h"

class SymbolRatesService;

class MoneyTrain : public BehindReels {
public:
    static constexpr float kCallbackDelay = 6.f;

    // Autoreleased; nullptr when it cannot be initialised.
    static MoneyTrain* createWithResponder(qx::Ref* target, qx::SEL_CallFuncO closedSelector,
                                           qx::SEL_CallFuncO collectedSelector, double totalBet, int currency,
                                           SymbolRatesService* ratesService);
    bool initWithResponder(qx::Ref* target, qx::SEL_CallFuncO closedSelector, qx::SEL_CallFuncO collectedSelector,
                           double totalBet, int currency, SymbolRatesService* ratesService);
    using BehindReels::initWithResponder;

    // The player collects: the rewards are credited at once (negative amounts count as 0, coins are
    // capped by the odds service's cap when it has one), the stage is called back after kCallbackDelay.
    // A second collect does nothing.
    virtual void collectRewards(double coins, int64_t gems);

    double getTotalBet() const { return m_dTotalBet; }
    int getCurrency() const { return m_eCurrency; }

protected:
    MoneyTrain() = default;
    void onCollectDelayEnded();

    double m_dTotalBet = 0.0;
    int m_eCurrency = 0;
    SymbolRatesService* m_pRatesService = nullptr;
    bool m_bCollected = false;
    double m_dCoinReward = 0.0;
    int64_t m_nGemReward = 0;
};
