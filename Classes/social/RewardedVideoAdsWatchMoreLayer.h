#pragma once
// The popup after a lobby rewarded video: the coins gathered over the videos watched in a row, and either a
// collect button or, when another video can be played, a watch-more button with the next video's reward.
// Collecting, or closing, pays the gathered coins through the ad manager; watching more pays nothing and
// starts the next video. Whichever button is pressed first is the only one that acts: a second press, or a
// touch landing together with it, pays, starts and removes nothing more.

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

namespace qx {
class Sprite;
}  // namespace qx

class RewardedVideoAdsWatchMoreLayer : public ModalLayer {
public:
    static constexpr int kBackgroundTag = 1605311218;
    static constexpr int kMenuTag = 1605311219;
    static constexpr int kAmountLabelTag = 1605311220;
    static constexpr int kCloseButtonTag = 1605311221;
    static constexpr int kMessageLabelTag = 1605311222;
    static constexpr int kBottomButtonTag = 1605311223;
    static constexpr int kNextRewardLabelTag = 1605311224;
    static constexpr int kTouchPriority = -260;

    static RewardedVideoAdsWatchMoreLayer* createWithCoinsReward(int coins);
    // The pictures of both its forms, for its opener to have decoded first.
    static std::vector<std::string> pictures();
    bool initWithCoinsReward(int coins);
    void initViews();
    // The collect form (false) or the watch-more form with the next video's reward.
    void setWatchMoreButton(bool watchMore, int coins);
    void removeWatchMoreOrCollectButtonAndLabels();

    void onInternetOff(qx::Ref* object = nullptr);
    void onInternetOn(qx::Ref* object = nullptr);
    void onToggleStageSelectButton(qx::Ref* text);

    // The close button and the collect form's bottom button: pays and goes.
    void removeWatchVideoForFreeCoinsPopup(qx::Ref* sender);
    // The watch-more form's bottom button: the next video starts, the popup goes.
    void removeWatchVideoForFreeCoinsPopupAndStartVideo(qx::Ref* sender = nullptr);

    void onExit() override;
    ~RewardedVideoAdsWatchMoreLayer() override;

    int getCoinsReward() const { return _coinsReward; }
    bool isWatchMoreForm() const { return _watchMore; }
    bool isDone() const { return _done; }

protected:
    RewardedVideoAdsWatchMoreLayer() = default;

private:
    qx::Sprite* background() const;

    int _coinsReward = 0;
    bool _watchMore = false;
    bool _done = false;
};
