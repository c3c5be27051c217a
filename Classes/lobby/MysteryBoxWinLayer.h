#pragma once
// The mystery-box prize popup: the opened box ("Bg_wonMysteryBox" at (240, 160) layout units), the amount
// (at (250, 110), fitted to 43 percent of the box's width, never enlarged) and the open button at (245, 77),
// pictures of "Others/MysteryBoxScreen/". A press of the button, or a tap anywhere, asks the open stage to
// take it away (removeMysteryWinLayer()), which removes it and pays the prize; a second close is ignored, so
// the prize is paid once.

#include "app/ModalLayer.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class Sprite;
}  // namespace qx

class MysteryBoxWinLayer : public ModalLayer {
public:
    static MysteryBoxWinLayer* create();
    bool init() override;
    ~MysteryBoxWinLayer() override;
    // Shows the amount with thousands separators and keeps it.
    void setLabel(float prize);
    float getLabel() const { return m_fPrize; }
    void onClose(qx::Ref* sender = nullptr);
    // A touch anywhere on the popup: claimed, and it closes the popup like the button.
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void removeSceneCache();
    void sendPopupNotificationForDebug() {}
    void closePopupInDebug() {}

    qx::MenuItem* getOpenButton() const { return m_pOpenButton; }
    qx::LabelBMFont* getAmountLabel() const { return m_pAmountLabel; }

protected:
    MysteryBoxWinLayer() = default;
    void initLoad();

    qx::Sprite* m_pBackground = nullptr;
    qx::MenuItem* m_pOpenButton = nullptr;
    qx::LabelBMFont* m_pAmountLabel = nullptr;
    float m_fPrize = 0.f;
    bool m_bClosed = false;
};
