#pragma once
// The popup that shows the win of a bonus game. Closing it (once) calls the machine's removeBonusWinLayer().

#include "app/ModalLayer.h"

namespace qx {
class LabelBMFont;
}

class BonusWinLayer : public ModalLayer {
public:
    static BonusWinLayer* createWithBonusType(int kind);
    bool initWithBonusType(int kind);
    virtual void setLabel(double win);
    double getShownWin() const { return m_dWin; }
    int getBonusType() const { return m_nBonusType; }
    virtual void onClose(qx::Ref* sender = nullptr);
    bool isClosed() const { return m_bClosed; }

protected:
    BonusWinLayer() = default;

    int m_nBonusType = 0;
    double m_dWin = 0.0;
    bool m_bClosed = false;
    qx::LabelBMFont* m_pWinLabel = nullptr;
};
