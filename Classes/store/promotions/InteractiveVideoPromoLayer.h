#pragma once
// The interactive-video offer: a prize wheel over the screen. The player (or the host's scripted player)
// taps the wheel's hub (tag kWatchButtonTag) to play a rewarded video, or the close button (tag
// kCloseButtonTag) to let the offer go. When the played video closes, watched to the end, the wheel draws
// one prize of the offer (weighted by its odds), spins until the prize stops under the pointer at twelve
// o'clock, fills with gold and the prize's currency while the screen shakes, and shows the win screen with
// the prize's amount; its collect button (tag kCollectButtonTag) credits the prize, counts it up on the
// balance panel and closes the popup. The prize is owed (OwedPrizes) from its draw, the moment the watched
// video earns it, and the collect pays what is owed: a stop anywhere on the way pays it once at the next
// launch, and a collect after that pays nothing. A video closed early, a prize list with nothing to draw, or a video
// that never reports its close within 30 s of game time, pays nothing and gives the close button back.
//
// Every picture, font and particle list comes from the feature package "interactive_watch_video_promo";
// a picture the package lacks leaves an empty node of its size, so the popup still plays. Each sound
// plays once; the bulbs blink only until the wheel stops (or the close comes back) and on the win screen
// until the popup closes. Game thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "store/promotions/PromoPopupLayer.h"

class InteractiveVideoPromoData;

namespace qx {
class LabelBMFont;
class LayerColor;
class MenuItem;
class Node;
class ParticleSystemQuad;
class Scene;
class Sprite;
}  // namespace qx

class InteractiveVideoPromoLayer : public PromoPopupLayer {
public:
    static constexpr const char* kReadyEvent = "INTERACTIVE_VIDEO_AD_PROMO_READY";
    static constexpr const char* kFeature = "interactive_watch_video_promo";
    static constexpr const char* kRewardEvent = "REWARD_VIDEO_ENDED_USER_WON_FREE_COINS";
    static constexpr int kCloseButtonTag = 110001;
    static constexpr int kWatchButtonTag = 110002;
    static constexpr int kCollectButtonTag = 110003;
    // The wheel's bulbs and the win screen's bulbs blinking, actions of the popup.
    static constexpr int kBlinkingTag = 1237;
    static constexpr int kWinBlinkingTag = 1239;
    static constexpr float kVideoWaitSeconds = 30.f;
    // From the wheel's stop to the win screen: the reveal plays meanwhile.
    static constexpr float kRevealSeconds = 6.5f;

    struct Prize {
        int index = -1;  // among the dictionary entries of the prize list; -1: none drawn
        std::string currency;
        double amount = 0.0;
    };

    // The popup of an offer (null is refused); it holds the record for its whole life.
    static InteractiveVideoPromoLayer* createWithPromoData(InteractiveVideoPromoData* record);
    // The pictures the popup makes as it is built (the wheel with each currency's icon and its amounts' font
    // pages, the win screen and the close button), for its maker to have decoded first.
    static std::vector<std::string> pictures();
    // A scene holding a new popup of the offer; nothing when the popup cannot be made.
    static qx::Scene* scene(InteractiveVideoPromoData* record);
    // The popup is never a singleton.
    static InteractiveVideoPromoLayer* Instance() { return nullptr; }

    // A prize's weight: its odds in hundredths, cut to a whole number; 0 for odds that are not a finite
    // number from 0 to 21474836.
    static int prizeWeight(double odds);
    // The wheel's rest angle (degrees, clockwise) that brings entry k under the pointer.
    static float stopAngleFor(int index) { return 90.f - 45.f * static_cast<float>(index); }
    // The amount a prize credits: cut towards zero; 0 for one that is not a finite number from 0 on.
    static int64_t creditedAmount(double amount);

    // Lays the prizes on the disc, entry 0 at nine o'clock and the others clockwise, 45 degrees apart, at
    // most eight: each a label of its amount in its currency's font (shrunk to labelWidth of the disc's
    // width) with its currency's icon outward of it; before its turn a label stands on the disc's middle
    // line, radius x the disc's width from its left edge.
    void initWheelPrize(qx::Node* disc, float radius, float labelWidth);

    void onWatchAdClicked(qx::Ref* sender = nullptr);
    void onWatchVideo();
    // "CHARTBOOST_WATCH_VIDEO_FOR_FREE_COINS_PROMO_VIDEO_AD_CLOSED".
    void onVideoAdClose(qx::Ref* object = nullptr);
    // Draws the prize (false: nothing to draw).
    bool selectPrizeForWheel();
    void spinWheel();
    // The wheel fills with gold and the prize's currency, waves and a burst of its currency, the shake.
    void runShadersAndParticles();
    void showWinScreen();
    void collectPromoPrize(qx::Ref* sender = nullptr);
    void onClose(qx::Ref* sender = nullptr);
    // Takes the close button's pictures out of its menu item.
    void removeSceneCache();

    InteractiveVideoPromoData* getPromoData() const { return promoData; }
    const Prize& getChosenPrize() const { return chosen; }
    qx::Node* getWheel() const { return wheel; }
    qx::Node* getContentNode() const { return contentNode; }
    qx::Node* getContainer() const;
    qx::Node* getWheelLights(int which) const { return which == 1 ? wheelLightsOne : wheelLightsTwo; }
    qx::Node* getWinLights(int which) const { return which == 1 ? winLightsOne : winLightsTwo; }
    qx::Node* getWinBackground() const { return winBackground; }
    qx::Node* getWinPicture() const { return winPicture; }
    qx::LabelBMFont* getWinAmountLabel() const { return winAmount; }
    qx::Node* getCurrencyReveal() const { return currencyReveal; }
    qx::MenuItem* getWatchButton() const { return watchButton; }
    qx::MenuItem* getCloseButton() const { return closeButton; }
    qx::MenuItem* getCollectButton() const { return collectButton; }
    bool isPrizeCollected() const { return prizeCollected; }
    static constexpr const char* kPrizeIdPrefix = "interactiveVideo";
    // The owed prize of the draw; "" before it.
    const std::string& getPrizeId() const { return prizeId; }

    PromoKind promoKind() const override { return PromoKind::InteractiveVideo; }
    const char* readyEvent() const override { return kReadyEvent; }

protected:
    InteractiveVideoPromoLayer() = default;
    ~InteractiveVideoPromoLayer() override;
    bool initWithPromoData(InteractiveVideoPromoData* record);
    void clearShownFlag() override {}
    // No entrance: the wheel is simply there.
    void runEntrance() override {}
    // Every button off, the dark background gone, the blinking and the wait for the video stopped; the
    // popup slides down by its height.
    float runClosing() override;

private:
    void buildWheel(const qx::Vec2& centre);
    void buildWinGroup();
    void stopWheelBlinking();
    // The way out when no prize comes: the close button is shown and enabled again.
    void giveCloseBack(const char* why);
    void showBalanceDisplay(int64_t amount);

    InteractiveVideoPromoData* promoData = nullptr;
    qx::LayerColor* container = nullptr;
    qx::Node* contentNode = nullptr;
    qx::Node* darkBackground = nullptr;
    qx::MenuItem* closeButton = nullptr;
    qx::MenuItem* watchButton = nullptr;
    qx::MenuItem* collectButton = nullptr;
    qx::Node* goldenFill = nullptr;
    qx::Node* currencyReveal = nullptr;
    qx::Node* wheelBackground = nullptr;
    qx::Node* backgroundLights = nullptr;
    qx::Node* wheel = nullptr;
    qx::Node* pointer = nullptr;
    qx::Node* wheelFrame = nullptr;
    qx::Node* textFrame = nullptr;
    qx::Node* wheelLightsOne = nullptr;
    qx::Node* wheelLightsTwo = nullptr;
    qx::Node* winBackground = nullptr;
    qx::Node* winPicture = nullptr;
    qx::Node* winFrame = nullptr;
    qx::Node* winLightsOne = nullptr;
    qx::Node* winLightsTwo = nullptr;
    qx::LabelBMFont* winAmount = nullptr;
    Prize chosen;
    int playedVideo = 0;
    bool waitingForVideo = false;
    bool spun = false;
    bool prizeCollected = false;
    std::string prizeId;
};
