#pragma once
// The mystery box to open, shown by the stage for a mystery-box win: the closed box ("Bg_openMysteryBox" at
// (240, 160) layout units) with its open button at (245, 77), pictures of "Others/MysteryBoxScreen/". A press
// of the button, or a tap anywhere on the popup, asks the open stage to take it away
// (removeMysteryLayer()), which removes it and shows the prize; only the first counts. The popup removes
// nothing itself.

#include "app/ModalLayer.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class MysteryBoxLayer : public ModalLayer {
public:
    static MysteryBoxLayer* create();
    bool init() override;
    void onExit() override;
    // The open button's handler.
    void onClose(qx::Ref* sender = nullptr);
    // A touch anywhere on the popup: claimed, and it closes the popup like the button.
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void removeSceneCache();
    void sendPopupNotificationForDebug() {}
    void closePopupInDebug() {}

    qx::MenuItem* getOpenButton() const { return m_pOpenButton; }

protected:
    MysteryBoxLayer() = default;
    void initLoad();

    qx::Sprite* m_pBackground = nullptr;
    qx::MenuItem* m_pOpenButton = nullptr;
    bool m_bOpened = false;
};
