#pragma once
// The interactive-video offer: a prize wheel over the screen. The player (or the host's scripted player)
// taps the wheel's hub (tag kWatchButtonTag) to play a rewarded video, or the close button (tag
// kCloseButtonTag) to let the offer go. When the played video closes, watched to the end, the wheel draws
// one prize of the offer (weighted by its odds), spins until the prize stops under the pointer at twelve
// o'clock and shows the win screen; its collect button (tag kCollectButtonTag) credits the prize and
// closes the popup. A video closed early, a prize list with nothing to draw, or a video that never reports
// its close within 30 s of game time, pays nothing and gives the close button back. Game thread only.

#include <cstdint>
#include <string>

#include "store/promotions/PromoPopupLayer.h"

class InteractiveVideoPromoData;

namespace qx {
class MenuItem;
class Node;
}  // namespace qx

class InteractiveVideoPromoLayer : public PromoPopupLayer {
public:
    static constexpr const char* kReadyEvent = "INTERACTIVE_VIDEO_AD_PROMO_READY";
    static constexpr const char* kFeature = "interactive_watch_video_promo";
    static constexpr const char* kRewardEvent = "REWARD_VIDEO_ENDED_USER_WON_FREE_COINS";
    static constexpr int kCloseButtonTag = 110001;
    static constexpr int kWatchButtonTag = 110002;
    static constexpr int kCollectButtonTag = 110003;
    static constexpr int kBlinkingTag = 1237;
    static constexpr float kVideoWaitSeconds = 30.f;

    struct Prize {
        int index = -1;  // among the dictionary entries of the prize list; -1: none drawn
        std::string currency;
        double amount = 0.0;
    };

    // The popup of an offer (null is refused); it holds the record for its whole life.
    static InteractiveVideoPromoLayer* createWithPromoData(InteractiveVideoPromoData* record);

    // A prize's weight: its odds in hundredths, cut to a whole number; 0 for odds that are not a finite
    // number from 0 to 21474836.
    static int prizeWeight(double odds);
    // The wheel's rest angle (degrees, clockwise) that brings entry k under the pointer.
    static float stopAngleFor(int index) { return 90.f - 45.f * static_cast<float>(index); }
    // The amount a prize credits: cut towards zero; 0 for one that is not a finite number from 0 on.
    static int64_t creditedAmount(double amount);

    void onWatchAdClicked(qx::Ref* sender = nullptr);
    void onWatchVideo();
    // "CHARTBOOST_WATCH_VIDEO_FOR_FREE_COINS_PROMO_VIDEO_AD_CLOSED".
    void onVideoAdClose(qx::Ref* object = nullptr);
    // Draws the prize (false: nothing to draw).
    bool selectPrizeForWheel();
    void spinWheel();
    void showWinScreen();
    void collectPromoPrize(qx::Ref* sender = nullptr);
    void onClose(qx::Ref* sender = nullptr);

    InteractiveVideoPromoData* getPromoData() const { return promoData; }
    const Prize& getChosenPrize() const { return chosen; }
    qx::Node* getWheel() const { return wheel; }
    qx::MenuItem* getWatchButton() const { return watchButton; }
    qx::MenuItem* getCloseButton() const { return closeButton; }
    qx::MenuItem* getCollectButton() const { return collectButton; }
    bool isPrizeCollected() const { return prizeCollected; }

    PromoKind promoKind() const override { return PromoKind::InteractiveVideo; }
    const char* readyEvent() const override { return kReadyEvent; }

protected:
    InteractiveVideoPromoLayer() = default;
    ~InteractiveVideoPromoLayer() override;
    bool initWithPromoData(InteractiveVideoPromoData* record);
    void clearShownFlag() override {}

private:
    // The way out when no prize comes: the close button is shown and enabled again.
    void giveCloseBack(const char* why);
    void layWheelPrizes();

    InteractiveVideoPromoData* promoData = nullptr;
    qx::Node* wheel = nullptr;
    qx::MenuItem* closeButton = nullptr;
    qx::MenuItem* watchButton = nullptr;
    qx::MenuItem* collectButton = nullptr;
    Prize chosen;
    int playedVideo = 0;
    bool waitingForVideo = false;
    bool spun = false;
    bool prizeCollected = false;
};
