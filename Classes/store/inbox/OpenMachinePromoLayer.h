#pragma once
// The open-machine offer popup: a picture advertising one machine of the lobby or the VIP lounge, shown over
// the lobby only. The promotions manager builds it for the offer's record, fetches its picture (its own)
// and shows it once the picture is in ("OPEN_MACHINE_PROMO_READY").
//
// The player (and the host's scripted player) taps the invisible open area over the picture's bottom third
// (tag kOpenButtonTag, 8052; enabled once the picture is in) to go into the machine the lobby's way: an
// enterable machine opens behind the lobby's transition and the popup closes; a machine not on the device
// starts downloading and the popup stays, showing the download's progress on the picture (both buttons off
// meanwhile), and opens the machine by itself 0.1 s after the download finishes; a locked machine gets the
// lobby's lock answer and the popup stays. The close button (tag kCloseButtonTag, 8051, "sale_close" at the
// picture's top-right corner) closes the offer. Every removal reports "PROMOTION_ACTION_PERFORMED" (text
// form). A lost connection after an open press closes the popup.
//
// Counted as an open popup from its display; the kind's shown flag is given back when the popup leaves its
// screen, closed or not. Game thread only.

#include <string>

#include "store/promotions/FramedPromoPopupLayer.h"

namespace qx {
class Dictionary;
class ProgressTimer;
class Sprite;
}  // namespace qx

class OpenMachinePromoData;

class OpenMachinePromoLayer : public FramedPromoPopupLayer {
public:
    static constexpr const char* kReadyEvent = "OPEN_MACHINE_PROMO_READY";
    static constexpr const char* kProgressEvent = "THEME_DOWNLOAD_PROGRESS_CHANGED";
    static constexpr const char* kFinishedEvent = "THEME_DOWNLOAD_FINISHED_EVENT";
    static constexpr const char* kFailedEvent = "THEME_DOWNLOAD_PROGRESS_FAILED";
    static constexpr const char* kInternetOffEvent = "INTERNET_OFF_EVENT";
    static constexpr int kCloseButtonTag = 8051;
    static constexpr int kOpenButtonTag = 8052;
    // The cover of the machine's opening, when it is put on the popup's own parent.
    static constexpr int kTransitionZOrder = 29;

    // The popup of an offer (null is refused); autoreleased.
    static OpenMachinePromoLayer* create(OpenMachinePromoData* record);
    bool init() override;

    OpenMachinePromoData* getPromoData() const { return promoData; }
    bool areProgressBarsLoaded() const { return progressBarsLoaded; }
    qx::ProgressTimer* getProgressBar() const { return progressBar; }
    qx::Sprite* getProgressBox() const { return progressBox; }
    qx::Sprite* getProgressCaption() const { return progressCaption; }

    void closePromo() override;
    void removePromo() override;
    void onClose(qx::Ref* sender = nullptr) override;
    // The open area.
    void openMachineFromPromo(qx::Ref* sender = nullptr);
    void onAction(qx::Ref* sender) override { openMachineFromPromo(sender); }
    // Opens the machine the lobby's way; closes the popup when the machine can be entered now.
    void openMachine();
    void downloadProgressChanged(qx::Ref* dictionary);
    void themeDownloadFinished(qx::Ref* tag);
    void themeDownloadFailed(qx::Ref* tag);
    void loadDownloadProgressBars();
    // The bar at the percentage; the downloading look (close faded and off, open off, the progress pieces
    // shown) while a percentage shows or the machine downloads, else the idle look.
    void setProgressBarPercentage(int percent);

    PromoKind promoKind() const override { return PromoKind::OpenMachine; }
    const char* readyEvent() const override { return kReadyEvent; }

protected:
    OpenMachinePromoLayer() = default;
    ~OpenMachinePromoLayer() override;

    bool placePromoPicture(qx::Sprite* picture) override;
    // The picture pops in; the buttons wake once the close button has faded in.
    void runEntrance() override;
    // Buttons off, the backdrop gone, then the popup shrinks away (0.3 s).
    float runClosing() override;

private:
    void openMachineLater(float dt);

    OpenMachinePromoData* promoData = nullptr;
    qx::ProgressTimer* progressBar = nullptr;
    qx::Sprite* progressBarFrame = nullptr;
    qx::Sprite* progressBox = nullptr;
    qx::Sprite* progressCaption = nullptr;
    bool progressBarsLoaded = false;
};
