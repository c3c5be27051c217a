#pragma once
// The popup that shows the win of a bonus game and closes every bonus on a machine. It shows one amount and
// reports the OK press: to its responder when one is registered (the grid machines), else to the machine
// it stands on (BaseStage::removeBonusWinLayer). It pays nothing and removes nothing itself. A second press
// reports nothing: the win behind it must not be paid twice.
//
// Two looks: the royal jackpot one for the royal jackpot bonus (kind 24) when that feature's package is on
// the device, the default one otherwise (coins or black diamonds by the machine's bet currency).

#include "base/Selectors.h"
#include "stage/StageScreens.h"
#include "tools/ModalLayer.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class Sprite;
}  // namespace qx

class BonusWinLayer : public ModalLayer, public BonusWinScreen {
public:
    static constexpr int kRoyalJackpotBonusKind = 24;
    // The OK button's node tag, for a scripted player (tap-node TAG).
    static constexpr int kOkTag = 7010;

    // Decodes its pictures and font on the texture cache's worker, so that the frame that opens it finds them
    // (a machine calls it when it loads).
    static void preloadPictures();
    static BonusWinLayer* createWithBonusType(int kind);
    bool initWithBonusType(int kind);
    ~BonusWinLayer() override;

    void initLoad();
    void initWithRoyalJackpotBonusWinPopup();
    void initWithDefaultBonusWinPopup();
    qx::Node* asNode() override { return this; }
    void setLabel(double win) override;
    void registerResponder(qx::Ref* target, qx::SEL_CallFunc selector);
    virtual void onClose(qx::Ref* sender = nullptr);
    void removeSceneCache();
    void sendPopupNotificationForDebug() {}
    void closePopupInDebug() {}

    double getShownWin() const { return m_dWin; }
    int getBonusType() const { return m_nBonusType; }
    bool isClosed() const { return m_bClosed; }
    bool isRoyalLook() const { return m_bRoyalLook; }
    qx::MenuItem* getOkItem() const { return m_pOkItem; }
    qx::Sprite* getBackground() const { return m_pBackground; }
    qx::LabelBMFont* getWinLabel() const { return m_pWinLabel; }

protected:
    BonusWinLayer() = default;

    qx::Sprite* m_pBackground = nullptr;
    qx::MenuItem* m_pOkItem = nullptr;
    qx::LabelBMFont* m_pWinLabel = nullptr;
    double m_dWin = 0.0;
    int m_nBonusType = 0;
    qx::Ref* m_pResponderTarget = nullptr;
    qx::SEL_CallFunc m_pfnResponderSelector = nullptr;
    bool m_bClosed = false;
    bool m_bRoyalLook = false;
};
