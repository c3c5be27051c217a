#pragma once
// The magical chest a gem machine may open at the end of a spin. The popup reports back to its responder
// twice, in this order: the collected callback with an array [coin prize, gem prize] (engine Numbers), then
// the close callback; the responder removes the chest. A chest reports once: the target is then forgotten,
// so a second tap (or a tap after the responder has gone) does nothing.
//
// What it holds today is one tap anywhere that collects a zero prize; the chest's own pick and prizes from
// the odds service's chest factors are grown here.

#include "app/ModalLayer.h"
#include "base/Selectors.h"
#include "base/Types.h"

class SymbolRatesService;

class MagicalChest : public ModalLayer {
public:
    // Autoreleased; nullptr when it cannot be built. `position` is where the prizes fly to (the balance
    // label's parent), `currency` the machine's bet currency (0 coins, 1 gems, 2 black diamonds).
    static MagicalChest* createWithResponder(qx::Ref* responder, qx::SEL_CallFunc closeCallback,
                                             qx::SEL_CallFuncO collectedCallback, const qx::Vec2& position, double bet,
                                             int currency, SymbolRatesService* rates);
    bool initWithResponder(qx::Ref* responder, qx::SEL_CallFunc closeCallback, qx::SEL_CallFuncO collectedCallback,
                           const qx::Vec2& position, double bet, int currency, SymbolRatesService* rates);

    void onTapToClose(qx::Ref* sender) override;

    double getBet() const { return m_dBet; }
    int getCurrency() const { return m_nCurrency; }
    const qx::Vec2& getTargetPosition() const { return m_targetPosition; }

protected:
    MagicalChest() = default;
    // Calls the responder with the prizes, then closes; once.
    void finishWithPrize(double coins, double gems);

    qx::Ref* m_pResponder = nullptr;
    qx::SEL_CallFunc m_pfnClose = nullptr;
    qx::SEL_CallFuncO m_pfnCollected = nullptr;
    qx::Vec2 m_targetPosition;
    double m_dBet = 0.0;
    int m_nCurrency = 0;
    // Not retained: the machine owns its rates service and outlives its chest.
    SymbolRatesService* m_pRates = nullptr;
};
