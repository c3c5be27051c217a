#include "bonus/Bonus.h"

#include <algorithm>
#include <cmath>

#include "data/Values.h"
#include "net/SmartLogger.h"

bool Bonus::init() {
    if (!qx::LayerColor::init()) return false;
    m_pResponderTarget = nullptr;
    m_pfnResponderSelector = nullptr;
    m_bClosed = false;
    return true;
}

void Bonus::registerResponder(qx::Ref* target, qx::SEL_CallFuncO selector) {
    m_pResponderTarget = target;
    m_pfnResponderSelector = selector;
}

void Bonus::onClose(double win) {
    onClose(win, false);
}

void Bonus::onClose(double win, bool uncapped) {
    if (m_bClosed) return;
    m_bClosed = true;
    if (!std::isfinite(win) || win < 0.0) win = 0.0;
    if (!uncapped) win = std::min(win, kMaxWin);
    if (!hasResponder()) {
        SmartLogger::log("bonus opened without registering a close method at the opening node");
        return;
    }
    (m_pResponderTarget->*m_pfnResponderSelector)(qx::Double::create(win));
}
