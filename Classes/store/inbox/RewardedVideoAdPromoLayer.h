#pragma once
// The rewarded-video offer popup: one reward (the first of coins, gems and black diamonds that is at least
// 1) for watching a video ad. The player taps the watch area (the invisible button over the bottom third of
// the picture, tag kWatchButtonTag) to play a video ("WatchVideoForFreeCoinsFromPromo"), or the close
// button (tag kCloseButtonTag) to let the offer go. When the video closes, the reward is credited, the popup
// hides 2.5 s later and the balance display shows the new balance; the popup goes when that display closes.
// The host's scripted player taps the watch area; the ad network's reports then decide.
//
// Only the popup whose own tap played the video is paid, once, and only for a video the ad network reports
// watched to the end (AdManager::takeCompletedVideo): a video closed early, one another popup or the lobby
// played, or a second close report pays nothing. Game thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "store/promotions/FramedPromoPopupLayer.h"

class RewardedVideoAdPromoData;

class RewardedVideoAdPromoLayer : public FramedPromoPopupLayer {
public:
    static constexpr const char* kArtFolder = "Others/RewardedVideoAdPromo/";
    static constexpr const char* kReadyEvent = "REWARDED_VIDEO_AD_PROMO_READY";
    static constexpr const char* kRewardEvent = "REWARD_VIDEO_ENDED_USER_WON_FREE_COINS";
    static constexpr int kCloseButtonTag = 8141;
    static constexpr int kWatchButtonTag = 8142;

    // The reward of a record: the first amount of at least 1, in the order coins, gems, black diamonds.
    struct Reward {
        // "coins", "gems", "black diamonds"; "" for none.
        const char* currency;
        int64_t amount;
        // The balance display's flags.
        unsigned int balanceFlags;
        const char* font;
        const char* indicator;
    };
    static Reward rewardOf(const RewardedVideoAdPromoData* record);

    // The popup of an offer (null is refused); it holds the record for its whole life.
    static RewardedVideoAdPromoLayer* createWithPromoData(RewardedVideoAdPromoData* record);
    RewardedVideoAdPromoData* getPromoData() const { return promoData; }

    // The reward's amount and currency over the picture, when the record asks for it.
    void initDynamicText();
    void onWatchVideo(qx::Ref* sender = nullptr);
    // The watch area.
    void onAction(qx::Ref* sender) override { onWatchVideo(sender); }
    void onClose(qx::Ref* sender = nullptr) override;
    // "CHARTBOOST_WATCH_VIDEO_FOR_FREE_COINS_PROMO_SHOOT_COINS": a promo video closed.
    void onVideoAdClose(qx::Ref* object = nullptr);
    void removePromo() override;

    // The number of the video this popup's tap played (0: none).
    int getPlayedVideo() const { return playedVideo; }
    bool isRewardGiven() const { return rewardGiven; }
    qx::MenuItem* getWatchButton() const { return actionButton; }
    qx::Node* getAmountLabel() const { return amountLabel; }
    qx::Sprite* getIndicator() const { return indicator; }

    PromoKind promoKind() const override { return PromoKind::RewardedVideo; }
    const char* readyEvent() const override { return kReadyEvent; }

protected:
    RewardedVideoAdPromoLayer() = default;
    ~RewardedVideoAdPromoLayer() override;
    bool initWithPromoData(RewardedVideoAdPromoData* record);
    // The picture covers the back image exactly, in the container; then the reward's text.
    bool placePromoPicture(qx::Sprite* picture) override;
    // The reward's indicator and amount font, when the amount is drawn.
    std::vector<std::string> picturesWithPicture() const override;
    // The kind has no shown flag.
    void clearShownFlag() override {}

private:
    RewardedVideoAdPromoData* promoData = nullptr;
    qx::Node* amountLabel = nullptr;
    qx::Sprite* indicator = nullptr;
    int playedVideo = 0;
    bool rewardGiven = false;
};
