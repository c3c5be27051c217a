#pragma once
// The lobby's reward for the first social-network login: a panel whose gift box pops open, with a Collect
// button below it (tag kCollectButtonTag). The scripted player taps Collect: the gift's coins are credited
// at once (a lobby left before the coins land keeps them), four coins fly to the coin-hit mark, the panel
// and button fade away upwards and the node removes itself 2.7 s after the press. Without a press the panel
// stays and nothing is paid.
//
// One pending gift is paid once: the lobby marks it uncollected when it is owed
// (AppSettings::setDidCollectFacebookGift(false)); the Collect press that finds it so marks it collected
// and credits it, so a second press, a second panel or a second lobby pays nothing. An amount above
// kMaxAmount or below 0 pays kFallbackAmount. Rendering thread only.

#include <array>
#include <cstdint>

#include "nodes/Node.h"

namespace qx {
class Animate;
class Menu;
class MenuItem;
class Sprite;
}  // namespace qx

class FacebookLoginGift : public qx::Node {
public:
    static constexpr int kCollectButtonTag = 8743;
    static constexpr int64_t kMaxAmount = 30000;
    static constexpr int64_t kFallbackAmount = 10000;
    static constexpr float kLifeAfterCollect = 2.7f;
    static constexpr int kCoins = 4;

    static FacebookLoginGift* createWithGift(int64_t amount);
    bool initWithGift(int64_t amount);

    // What an announced amount pays.
    static int64_t payableAmount(int64_t amount);

    // The entrance: the panel drops in, the gift box pops open.
    void fireFacebookLoginGift();
    // The Collect button: credits the pending gift and flies its coins; a later press does nothing.
    void onCollectClicked(qx::Ref* sender = nullptr);
    void performCoinMovement(qx::Sprite* coin);
    void removeAndClean();

    qx::Animate* getGiftPopAnimation() const;
    qx::Animate* getCoinHitAnimation() const;
    qx::Animate* getSpinningCoinAnimation() const;

    int64_t getCoins() const { return amount; }
    bool isCollected() const { return collected; }
    qx::Sprite* getPanel() const { return panel; }
    qx::Sprite* getCoinHit() const { return coinHit; }
    qx::Sprite* getCoin(int index) const { return coins.at(index); }
    qx::Menu* getCollectMenu() const { return collectMenu; }
    qx::MenuItem* getCollectButton() const { return collectButton; }

protected:
    FacebookLoginGift() = default;

private:
    qx::Sprite* panel = nullptr;
    qx::Sprite* giftUp = nullptr;
    qx::Sprite* giftDown = nullptr;
    qx::Sprite* title = nullptr;
    qx::Sprite* caption = nullptr;
    std::array<qx::Sprite*, kCoins> coins{};
    qx::Sprite* giftPop = nullptr;
    qx::Sprite* coinHit = nullptr;
    qx::Menu* collectMenu = nullptr;
    qx::MenuItem* collectButton = nullptr;
    int64_t amount = 0;
    bool collected = false;
};
