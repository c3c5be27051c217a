#include "features/MagicalChest.h"

#include <new>

#include "data/Array.h"
#include "data/Number.h"
#include "net/SmartLogger.h"

using namespace qx;

MagicalChest* MagicalChest::createWithResponder(Ref* responder, SEL_CallFunc closeCallback,
                                                SEL_CallFuncO collectedCallback, const Vec2& position, double bet,
                                                int currency, SymbolRatesService* rates) {
    auto* chest = new (std::nothrow) MagicalChest();
    if (chest &&
        chest->initWithResponder(responder, closeCallback, collectedCallback, position, bet, currency, rates)) {
        chest->autorelease();
        return chest;
    }
    delete chest;
    return nullptr;
}

bool MagicalChest::initWithResponder(Ref* responder, SEL_CallFunc closeCallback, SEL_CallFuncO collectedCallback,
                                     const Vec2& position, double bet, int currency, SymbolRatesService* rates) {
    if (!ModalLayer::init()) return false;
    m_pResponder = responder;
    m_pfnClose = closeCallback;
    m_pfnCollected = collectedCallback;
    m_targetPosition = position;
    m_dBet = bet;
    m_nCurrency = currency;
    m_pRates = rates;
    closeOnAnyTap();
    return true;
}

void MagicalChest::onTapToClose(Ref*) {
    finishWithPrize(0.0, 0.0);
}

void MagicalChest::finishWithPrize(double coins, double gems) {
    Ref* responder = m_pResponder;
    if (!responder) return;
    // Forgotten first: the responder removes the chest from its close callback, and a tap that comes again
    // while the callbacks run must not pay a second time.
    m_pResponder = nullptr;
    SmartLogger::log("MagicalChest::finishWithPrize - coins %.2f gems %.0f", coins, gems);
    retain();
    responder->retain();
    if (m_pfnCollected) {
        Array* prizes = Array::create();
        prizes->addObject(Number::create(coins));
        prizes->addObject(Number::create(gems));
        (responder->*m_pfnCollected)(prizes);
    }
    if (m_pfnClose) (responder->*m_pfnClose)();
    responder->release();
    release();
}
