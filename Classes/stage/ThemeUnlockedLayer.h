#pragma once
// The announcement of the machine a level-up unlocked, in two forms: the popup inside the level-complete
// screen, and the tooltip card that hangs from a point of the machine screen while the player keeps
// playing (touches pass through it). Both show the machine's lobby banner and, with the open machine
// option, a button that downloads or opens the machine, with the download's progress bar.
//
// Closing calls the registered responder, or without one the open stage's removeLevelComplete(). The
// close runs once per layer, whichever of its triggers comes first (OK, close, a tap outside, the tooltip's
// 8 s, a spin start, the next level-up tooltip): the level-up bonus behind removeLevelComplete must not be
// paid again by a second trigger. The layer never removes itself; the responder does.
//
// Life: create(), one load in either form, then added by the caller. onExit detaches the layer from the
// notifications it observes.

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "tools/ModalLayer.h"

namespace qx {
class Dictionary;
class LabelBMFont;
class MenuItem;
class ProgressTimer;
class Sprite;
}  // namespace qx

class ThemeUnlockedLayer : public ModalLayer {
public:
    static constexpr int kReadyToDownloadMarkerTag = 14355477;

    static ThemeUnlockedLayer* create();
    bool init() override;
    ~ThemeUnlockedLayer() override;
    void onExit() override;

    void registerResponder(qx::Ref* target, qx::SEL_CallFunc selector);
    void loadWithOpenMachineOption(bool openMachine);
    void loadAsTooltipWithOpenMachineOption(bool openMachine, const qx::Vec2& point);
    // The machine the current level unlocks: "video_poker" at level 15, the first machine of the list
    // without a match.
    static std::string getUnlockedTheme();
    // Has the texture cache's worker decode the popup form's pictures (and the unlocked machine's banner) ahead:
    // the level-up popup that leads to it asks, so the tap that opens it decodes nothing.
    static void preloadPictures();
    // The tooltip form's, which the level-up's tooltip asks for as it shows, the unlocked machine's card coming
    // when it goes.
    static void preloadTooltipPictures();
    // The pictures of either form (its machine's banner and badges with it; the download's progress of the popup
    // form in both its texts). None for the VIP lounge, which shows nothing.
    static std::vector<std::string> pictures(bool tooltip);

    void setProgressBarPercentage(int percent);
    void setPleaseWait(bool on);
    void loadDownloadProgressBars();
    void addTooltipPlayNowButton();
    void onPlayNow(qx::Ref* sender = nullptr);
    void onClose(qx::Ref* sender = nullptr);
    void downloadProgressChanged(qx::Ref* dictionary);
    void themeDownloadFinished(qx::Ref* object);
    // The unlocked machine's download gave up (the object names the machine).
    void themeDownloadFailed(qx::Ref* object);
    void removeTooltipBgSprite();
    void removeSceneCache();

    const std::string& getTheme() const { return m_sTheme; }
    bool isTooltip() const { return m_bIsTooltip; }
    bool isObservingDownloads() const { return m_bObservingDownloads; }
    bool isPlayNowPressed() const { return m_bPlayNowPressed; }
    bool isClosed() const { return m_bClosed; }
    qx::Sprite* getTooltipBg() const { return m_pTooltipBg; }
    qx::MenuItem* getPlayNowButton() const { return m_pPlayNowButton; }
    qx::MenuItem* getOkButton() const { return m_pOkButton; }
    qx::MenuItem* getCloseButton() const { return m_pCloseButton; }
    qx::ProgressTimer* getProgressBar() const { return m_pProgressBar; }
    qx::Sprite* getProgressBarFrame() const { return m_pProgressBarFrame; }
    qx::LabelBMFont* getPleaseWaitLabel() const { return m_pPleaseWaitLabel; }

protected:
    ThemeUnlockedLayer() = default;
    // Play now on a machine whose package is not on the device: starts its download (when there is a
    // connection and it is not under way already).
    void handOverToDownload();
    // The tooltip's automatic closing after its 8 s.
    void closeTooltipByTimer();
    void removeTooltipObservers();
    void addDownloadObservers();
    void removeDownloadObservers();
    // The spin-start notification of the responder's kind of machine ("" when none is known).
    std::string spinStartEventOfResponder() const;

    qx::Sprite* m_pTooltipBg = nullptr;
    qx::Sprite* m_pTooltipText = nullptr;
    qx::Sprite* m_pBanner = nullptr;
    std::string m_sTheme;
    qx::MenuItem* m_pBannerPlayItem = nullptr;
    qx::MenuItem* m_pBackgroundItem = nullptr;
    qx::MenuItem* m_pOkButton = nullptr;
    qx::MenuItem* m_pPlayNowButton = nullptr;
    qx::MenuItem* m_pCloseButton = nullptr;
    qx::ProgressTimer* m_pProgressBar = nullptr;
    qx::Sprite* m_pProgressBarFrame = nullptr;
    qx::Sprite* m_pProgressBox = nullptr;
    qx::Sprite* m_pProgressText = nullptr;
    qx::LabelBMFont* m_pPleaseWaitLabel = nullptr;
    qx::Node* m_pScreenNode = nullptr;
    bool m_bObservingDownloads = false;
    bool m_bThemeDownloadFinished = false;
    bool m_bIsTooltip = false;
    bool m_bPlayNowPressed = false;
    bool m_bAnyDownloadFinished = false;
    bool m_bTooltipObserving = false;
    bool m_bTouchDelegateAdded = false;
    bool m_bPlayNowScheduled = false;
    bool m_bClosed = false;
    std::string m_sObservedSpinStartEvent;
    qx::Ref* m_pResponderTarget = nullptr;
    qx::SEL_CallFunc m_pfnResponderSelector = nullptr;
};
