#pragma once
// The base of the themed arcade bonuses: a Bonus that takes every touch at priority -260, one step ahead of
// the popups' -259, so nothing below it sees a touch while it is on screen. While it plays the shared form
// a touch collects.

#include "bonus/common/Bonus.h"

class BonusGameLayer : public Bonus {
public:
    static constexpr int kGameTouchPriority = -260;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;

protected:
    BonusGameLayer() = default;
};
