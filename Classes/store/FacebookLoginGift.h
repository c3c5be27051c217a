#pragma once
// The reward for the first social-network login: a gift box on the lobby that, fired, opens and flies its
// coins to the balance. The coins are credited at the firing, once per pending gift: the lobby marks the
// gift uncollected when it is owed (AppSettings::setDidCollectFacebookGift(false)), and the firing that
// finds it so credits it and marks it collected, so a second firing or a second lobby pays nothing.
// The node removes itself once its coins have flown. Rendering thread only.

#include <cstdint>

#include "nodes/Node.h"

namespace qx {
class Sprite;
}  // namespace qx

class FacebookLoginGift : public qx::Node {
public:
    static constexpr int kCoinFlights = 20;
    static constexpr float kLifeSeconds = 3.f;
    static constexpr const char* kGiftImage = "Others/FacebookLoginGift/facebook_login_gift_box";

    static FacebookLoginGift* createWithGift(int64_t coins);
    bool initWithGift(int64_t coins);

    // Credits the pending gift (if still pending) and plays it; false when nothing was credited.
    bool fireFacebookLoginGift();

    int64_t getCoins() const { return coins; }
    bool isFired() const { return fired; }

protected:
    FacebookLoginGift() = default;

private:
    int64_t coins = 0;
    bool fired = false;
    qx::Sprite* box = nullptr;
};
