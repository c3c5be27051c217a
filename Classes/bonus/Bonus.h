#pragma once
// The base of every bonus game the machine opens. A game reports its win once, when it closes, to the
// responder its opener registered: the selector receives the win as an autoreleased qx::Double.
//
// onClose clamps the win to 0..8000 (kMaxWin) unless the game closes uncapped; a game closed without a
// responder logs it and reports nothing. A game reports at most once: later closes are ignored.

#include "base/Selectors.h"
#include "nodes/LayerColor.h"

class Bonus : public qx::LayerColor {
public:
    static constexpr double kMaxWin = 8000.0;

    bool init() override;
    virtual void registerResponder(qx::Ref* target, qx::SEL_CallFuncO selector);
    virtual void onClose(double win);
    virtual void onClose(double win, bool uncapped);
    bool isClosed() const { return m_bClosed; }
    bool hasResponder() const { return m_pResponderTarget && m_pfnResponderSelector; }

protected:
    Bonus() = default;

    qx::Ref* m_pResponderTarget = nullptr;
    qx::SEL_CallFuncO m_pfnResponderSelector = nullptr;
    bool m_bClosed = false;
};
