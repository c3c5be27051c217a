#pragma once
// The hourly collect wheel of the lobby: the wheel with five dark segments (one is uncovered per collect
// since the last super spin), the collect button, the countdown label, and while an hourly-collect boost runs
// the boosted look: an "X<multiplier>" badge and the boost's own countdown. The collect button posts
// "HOURLY_COLLECT_BTN_COLLECT_PRESSED"; the lobby decides whether a press pays.
//
// The multiplier is 1 until a boost gives another; only a whole number of at least 1 is taken. When the
// boost's countdown runs out on a boosted wheel, the wheel clears g_fIsHourlyCollectBoosted and posts
// "REFRESH_HOURLY_COLLECT_LAYER" with no object. Game thread only.

#include <cstdint>

#include "nodes/Layer.h"

namespace qx {
class LabelBMFont;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace qx

class HourlyCollectLayer : public qx::Layer {
public:
    static constexpr int kDarkSegmentCount = 5;
    static constexpr const char* kCollectPressedEvent = "HOURLY_COLLECT_BTN_COLLECT_PRESSED";

    static HourlyCollectLayer* create();
    bool init() override;

    qx::MenuItemSprite* getBtnCollection() const { return _collectButton; }
    qx::LabelBMFont* getCollectTimeLabel() const { return _collectTimeLabel; }
    qx::Sprite* getWheel() const { return _wheel; }
    qx::Sprite* getDarkLayerAt(int index) const;
    qx::LabelBMFont* getMultiplierLabel() const { return _multiplierLabel; }
    qx::LabelBMFont* getBoostTimeLabel() const { return _boostTimeLabel; }

    bool getIsBoosted() const { return _boosted; }
    int getMultiplier() const { return _multiplier; }
    // Below 1 is refused (logged) and the multiplier stays.
    void setMultiplier(int multiplier);
    int64_t getRemaining() const { return _remaining; }
    // The boost's seconds left, counted down once a second on the boosted wheel.
    void setRemaining(int64_t seconds);

    // Over 0.5 s: one segment out (an index outside 0..4 is ignored), or all five back in.
    void removeDarkLayerAt(int index);
    void resetDarkLayers();
    // After 2 s the wheel turns grey (125, 125, 125), or back to white.
    void tintWheel();
    void untintWheel();
    // Over 2 s; the glow flashes 0.1 s in and 0.1 s out.
    void btnCollectFadeIn();
    void btnCollectFadeOut();
    void flashCollectButton();
    // The boosted look's badge pop and arrows (nothing on the plain look), and one turn of the wheel.
    void hideMultiplier();
    void addArrowOnce();
    void rotateWheelOnce();

    void onCollectPressed(qx::Ref* sender);

protected:
    HourlyCollectLayer() = default;

private:
    void onBoostTick(float dt);
    void showRemaining();

    qx::Sprite* _wheel = nullptr;
    qx::Sprite* _darkLayers[kDarkSegmentCount] = {};
    qx::Sprite* _glow = nullptr;
    qx::Sprite* _badge = nullptr;
    qx::Sprite* _boostArrow = nullptr;
    qx::MenuItemSprite* _collectButton = nullptr;
    qx::LabelBMFont* _collectTimeLabel = nullptr;
    qx::LabelBMFont* _multiplierLabel = nullptr;
    qx::LabelBMFont* _boostTimeLabel = nullptr;
    bool _boosted = false;
    int _multiplier = 1;
    int64_t _remaining = 0;
};
