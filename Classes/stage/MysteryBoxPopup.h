#pragma once
// What the two mystery-box popups share: a picture of "Others/MysteryBoxScreen/" at (240, 160) layout units
// with the open button at (245, 77), and a close by the button or by a tap anywhere on the popup (its own
// handler is asked ahead of its blocker and its button). Only the first close counts: it asks the open stage
// to take the popup away (takeAway), which removes it and may free it. The popup removes nothing itself.

#include <string>

#include "tools/ModalLayer.h"

namespace qx {
class MenuItem;
class Sprite;
}  // namespace qx

class BaseStage;

class MysteryBoxPopup : public ModalLayer {
public:
    bool init() override;
    // The open button's handler.
    void onClose(qx::Ref* sender = nullptr);
    // A touch anywhere on the popup: claimed, and it closes the popup like the button.
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void removeSceneCache();
    void sendPopupNotificationForDebug() {}
    void closePopupInDebug() {}

    qx::MenuItem* getOpenButton() const { return m_pOpenButton; }

    static std::string image(const char* name);
    static constexpr const char* kBoxBackground = "Bg_openMysteryBox";
    static constexpr const char* kPrizeBackground = "Bg_wonMysteryBox";
    static constexpr const char* kPrizeFont = "generic-numbers-font-regular";
    // Both popups' pictures and the prize's font, decoded on the workers as a spin's result brings a mystery-box
    // win: the box opens a phase of the win display later and its prize at the tap that opens it.
    static void preloadPictures();

protected:
    MysteryBoxPopup(const char* className, const char* background)
        : m_pClassName(className), m_pBackgroundName(background) {}
    // Called once the background and the open button are in place.
    virtual void initLoad() {}
    virtual void takeAway(BaseStage* stage) = 0;

    qx::Sprite* m_pBackground = nullptr;
    qx::MenuItem* m_pOpenButton = nullptr;
    bool m_bClosed = false;

private:
    void addBackgroundAndButton();

    const char* m_pClassName;
    const char* m_pBackgroundName;
};
