/*
 * Runs the gamble as a small state machine: setInitialWin() sets the stake, onGuess() doubles or
 * clears it, and both a wrong guess and onCollect() end in close(), which reports once.
 */
#include "bonus/DoubleOrNothing.h"

#include <new>

#include "net/SmartLogger.h"
#include "stage/BaseStage.h"
#include "tools/RandomSource.h"

DoubleOrNothing* DoubleOrNothing::createWithResponder(qx::Ref* target, qx::SEL_CallFuncO selector,
                                                      SymbolRatesService* ratesService) {
    auto* layer = new (std::nothrow) DoubleOrNothing();
    if (layer && layer->initWithResponder(target, selector, ratesService)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool DoubleOrNothing::initWithResponder(qx::Ref* target, qx::SEL_CallFuncO selector, SymbolRatesService* ratesService) {
    if (!ModalLayer::init()) return false;
    // The target is kept as a plain pointer and not retained here, so it must outlive the gamble.
    m_pTarget = target;
    m_pfnSelector = selector;
    m_pRatesService = ratesService;
    return true;
}

void DoubleOrNothing::setInitialWin(double win) {
    m_dInitialWin = win;
    m_dCurrentWin = win;
}

bool DoubleOrNothing::onGuess(int colour) {
    if (m_bClosed) return false;
    ++m_nRoundsPlayed;
    // The draw is 0 or 1, matching kRed and kBlack. From a stake of 100, two right guesses give
    // 400; a wrong third leaves 0.
    const int drawn = static_cast<int>(RandomSource::nextModulo(2));
    if (drawn == colour) {
        m_dCurrentWin *= 2.0;
        SmartLogger::log("Double or Nothing: right guess, %.2f at stake", m_dCurrentWin);
        return true;
    }
    SmartLogger::log("Double or Nothing: wrong guess, %.2f lost", m_dCurrentWin);
    m_dCurrentWin = 0.0;
    close();
    return false;
}

void DoubleOrNothing::onCollect(qx::Ref*) {
    if (m_bClosed) return;
    close();
}

void DoubleOrNothing::close() {
    // Set before the result goes out, so a guess or collect made from inside the responder is
    // ignored.
    m_bClosed = true;
    // The responder removes the layer: keep it alive until the call returns.
    retain();
    if (m_pTarget && m_pfnSelector) {
        (m_pTarget->*m_pfnSelector)(this);
    } else if (BaseStage* stage = BaseStage::Instance()) {
        stage->removeDoubleOrNothingLayerWithWin(m_dCurrentWin, wasPlayed());
    } else {
        SmartLogger::log("DoubleOrNothing::close - no stage to hand the result to");
    }
    release();
}
