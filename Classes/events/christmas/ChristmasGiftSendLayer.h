#pragma once
// The gift popup of the Christmas workshop: the finished gift with its prize (whole coins) and the
// ornament it brings for the Christmas home. Its collect button opens the gift; the ornament and the coin
// pile ("%s Free Coins!") fly from the start point towards the end point (the balance); when the pile
// arrives the prize goes into the balance through the wallet's one step; when the popup has faded out it
// sets "DidSendChristmasGiftFromstage" and calls the creator's selector, once.
//
// The creator adds the popup to its own node tree and reads the prize and the ornament back from it; the
// popup is removed with its creator, so a callback never reaches a creator that is gone.

#include <cstdint>
#include <string>

#include "app/ModalLayer.h"
#include "base/Selectors.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class Sprite;
}  // namespace qx

class ChristmasGiftSendLayer : public ModalLayer {
public:
    static constexpr const char* kFolder = "Others/ChristmasHome/";
    static constexpr float kOpeningSeconds = 0.5f;
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr float kFadeSeconds = 0.3f;

    static ChristmasGiftSendLayer* create(int64_t prize, const std::string& ornament, const qx::Vec2& start,
                                          const qx::Vec2& end, qx::Ref* target, qx::SEL_CallFunc selector);
    using ModalLayer::init;
    bool init(int64_t prize, const std::string& ornament, const qx::Vec2& start, const qx::Vec2& end, qx::Ref* target,
              qx::SEL_CallFunc selector);

    // The collect button: the opening, the flight, the payment and the close, once.
    void onCollect(qx::Ref* sender = nullptr);

    int64_t getPrize() const { return prize; }
    const std::string& getOrnament() const { return ornament; }
    qx::MenuItem* getCollectButton() const { return collectButton; }
    bool isPrizePaid() const { return prizePaid; }

protected:
    ChristmasGiftSendLayer() = default;

private:
    void onCoinsArrived();
    void onFadedOut();

    int64_t prize = 0;
    std::string ornament;
    qx::Vec2 start;
    qx::Vec2 end;
    qx::Ref* target = nullptr;
    qx::SEL_CallFunc selector = nullptr;
    qx::Node* panel = nullptr;
    qx::Sprite* gift = nullptr;
    qx::Sprite* ornamentPicture = nullptr;
    qx::Node* coinPile = nullptr;
    qx::MenuItem* collectButton = nullptr;
    bool collected = false;
    bool prizePaid = false;
    bool closed = false;
};
