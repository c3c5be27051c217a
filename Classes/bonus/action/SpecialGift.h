#pragma once
// The orange gift of the flying-Santa bonus, worth 5, bobbing with a period of 3 s; it may come beside a
// spawned item on a lane of its own.

#include "bonus/action/Collectable.h"

class SpecialGift : public Collectable {
public:
    static constexpr int kValue = 5;
    static constexpr float kBobPeriod = 3.f;

    static constexpr const char* kPicture = "christmas_bonus_2_gift_orange";
    static SpecialGift* create();
    bool init() override;
    void setSpeed(float speed) override { m_fSpeed = speed; }

protected:
    SpecialGift() = default;
};
