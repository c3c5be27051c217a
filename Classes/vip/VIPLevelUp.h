#pragma once
// The level-250 celebration that unlocks the VIP lounge, opened by the level-complete popup at exactly level
// 250 (LevelComplete::dispThemeUnlockedLayer). startUnlockExperience marks the lounge unlocked at once, even
// if the player never enters it, and plays the show: a zooming backdrop, confetti, cheering and camera
// flashes every few seconds, then the popup with its two buttons.
//
// Playing it (the host's scripted player too): the enter button (tag kEnterButtonTag) opens the lounge when
// its package is on the device; otherwise it starts the lounge's package download, shown by a fill bar on
// the popup, and the finished download opens the lounge by itself (also one the player did not start here).
// A failed download takes its display down and lets enter be pressed again. The close button (tag
// kCloseButtonTag) fades the celebration out and tells the registered responder, or else the open machine
// (removeLevelComplete, which pays the level-up bonus). Leaving for the lounge tells them too, first: the
// bonus is never lost and the machine's level-up popup never stays. Either way they are told once.
//
// The download display follows the lounge's package only: another machine's download moves nothing here.

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "stage/StageScreens.h"
#include "tools/ModalLayer.h"

namespace qx {
class Menu;
class MenuItem;
class ProgressTimer;
class Sprite;
}  // namespace qx

class VIPLevelUp : public ModalLayer, public VipLevelUpScreen {
public:
    static constexpr int kEnterButtonTag = 25025026;
    static constexpr int kCloseButtonTag = 25025027;
    static constexpr int kCameraFlashesActionTag = 0;
    static constexpr const char* kLounge = "vip_lounge";

    static VIPLevelUp* create();
    // The pictures it shows, its camera flashes' and its download display's too: the level-up popup that
    // opens it holds them decoded from its own opening on.
    static std::vector<std::string> pictures();
    bool init() override;
    ~VIPLevelUp() override;
    void initLoad();

    void registerResponder(qx::Ref* target, qx::SEL_CallFunc selector);
    void startUnlockExperience() override;
    qx::Node* asNode() override { return this; }

    void onEnterVIPLoungePressed(qx::Ref* sender = nullptr);
    void onClose(qx::Ref* sender = nullptr);

    void downloadProgressChanged(qx::Ref* dictionary);
    void themeDownloadFinished(qx::Ref* tag);
    void themeDownloadFailed(qx::Ref* object);

    void addConfettiEffect();
    void startUnlockExperienceCallBack();
    void playCameraFlashes();
    void playSingleCameraFlash();
    qx::Vec2 getRandomFlashPosition();
    void playRandomFlashSound();
    void stopCameraFlashes();
    void loadDownloadProgressBars();
    void onCloseCallBack();
    void exit();

    bool isClosed() const { return m_closing; }
    bool isDownloading() const { return m_downloading; }
    bool isObservingDownloads() const { return m_registered; }
    qx::Sprite* getBackground() const { return m_background; }
    qx::Sprite* getPopup() const { return m_popup; }
    qx::Sprite* getWhiteFlash() const { return m_whiteFlash; }
    qx::Menu* getMenu() const { return m_menu; }
    qx::MenuItem* getEnterButton() const { return m_enterButton; }
    qx::MenuItem* getCloseButton() const { return m_closeButton; }
    qx::Sprite* getDownloadFrame() const { return m_downloadFrame; }
    qx::Sprite* getDownloadBarBackground() const { return m_downloadBarBackground; }
    qx::ProgressTimer* getDownloadFillBar() const { return m_downloadFillBar; }
    qx::Sprite* getDownloadCaption() const { return m_downloadCaption; }

protected:
    VIPLevelUp() = default;

private:
    void observeDownloads();
    void stopObservingDownloads();
    void openLounge();
    void stopSounds();
    void removeDownloadDisplay();
    void showDownloadDisplay(bool shown);

    bool m_downloading = false;
    bool m_closing = false;
    // The level-up it was opened for has been answered (closed, or left for the lounge): once.
    bool m_answered = false;
    qx::Ref* m_pResponderTarget = nullptr;
    qx::SEL_CallFunc m_pfnResponderSelector = nullptr;
    bool m_registered = false;
    qx::Sprite* m_background = nullptr;
    qx::Sprite* m_whiteFlash = nullptr;
    qx::Sprite* m_popup = nullptr;
    qx::Menu* m_menu = nullptr;
    qx::MenuItem* m_enterButton = nullptr;
    qx::MenuItem* m_closeButton = nullptr;
    qx::Sprite* m_downloadFrame = nullptr;
    qx::Sprite* m_downloadBarBackground = nullptr;
    qx::ProgressTimer* m_downloadFillBar = nullptr;
    qx::Sprite* m_downloadCaption = nullptr;
};
