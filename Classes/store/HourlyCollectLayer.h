#pragma once
// The hourly collect wheel at the bottom of the lobby: a wheel of five steps, the collect button under it with
// the time left until the next collect, and while an hourly collect boost runs the boosted look: "X<n>" with
// the multiplier and the boost's own countdown ("h:mm:ss") on a panel that slides out while the collect waits.
//
// The player taps the collect button (getBtnCollection(), tag kCollectButtonTag; the lobby widens it to the
// wheel's size, so a tap anywhere on the wheel counts) once the lobby's countdown has run out: the button posts
// "HOURLY_COLLECT_BTN_COLLECT_PRESSED" with no object and the lobby pays the collect times getMultiplier().
// The layer only draws and animates; the lobby owns the collect timer, the collect and the count of lit steps.
//
// The look is fixed when the layer is built, by g_fIsHourlyCollectBoosted. The boost's countdown runs once a
// second in both looks; when it reaches 0 with g_fIsHourlyCollectBoosted set, the layer clears the flag and
// posts "REFRESH_HOURLY_COLLECT_LAYER" with no object, once, so that the lobby rebuilds it in the normal look.
// That end is only ever reached from the timer, never from setRemaining: the lobby calls setRemaining while it
// builds the wheel, and a rebuild inside that build would leave it holding a removed wheel. Game thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "nodes/Layer.h"

namespace qx {
class Action;
class LabelBMFont;
class MenuItemImage;
class Sprite;
}  // namespace qx

class HourlyCollectLayer : public qx::Layer {
public:
    static constexpr int kDarkSegmentCount = 5;
    static constexpr int kCollectButtonTag = 7401;
    static constexpr const char* kCollectPressedEvent = "HOURLY_COLLECT_BTN_COLLECT_PRESSED";
    static constexpr const char* kRefreshEvent = "REFRESH_HOURLY_COLLECT_LAYER";
    // A boost's remaining time is shown and counted down to at most 999:59:59; a longer one (a bad server
    // value) is cut to it, logged.
    static constexpr int64_t kMaxRemainingSeconds = 1000LL * 3600 - 1;
    // Asked after every open popup's blocker (-259), so that a wheel rebuilt while a popup is open (a boost
    // bought in an offer popup) takes no tap through that popup.
    static constexpr int kMenuTouchPriority = -258;

    static HourlyCollectLayer* create();
    bool init() override;
    ~HourlyCollectLayer() override;

    qx::LabelBMFont* getCollectTimeLabel() const { return _collectTimeLabel; }
    qx::MenuItemImage* getBtnCollection() const { return _collectButton; }
    qx::Sprite* getWheel() const { return _wheel; }
    // The dark overlay of step 0 to 4 (nullptr for another index): dark while opaque, lit once faded out.
    qx::Sprite* getDarkLayerAt(int index) const;
    qx::Sprite* getGlow() const { return _glow; }
    qx::Sprite* getWhiteFlash() const { return _whiteFlash; }
    // Boosted look only (nullptr otherwise).
    qx::LabelBMFont* getMultiplierLabel() const { return _multiplierLabel; }
    qx::Sprite* getRemainingPanel() const { return _remainingPanel; }
    qx::LabelBMFont* getRemainingLabel() const { return _remainingLabel; }
    bool isRemainingShown() const { return _remainingShown; }

    // The look in use; setting it changes no sprite.
    bool getIsBoosted() const { return _isBoosted; }
    void setIsBoosted(bool boosted) { _isBoosted = boosted; }

    // The factor the lobby applies to a collect, 1 at start; below 1 is refused (logged) and the factor stays.
    // The boosted look shows it as "X<n>".
    void setMultiplier(int multiplier);
    void setMultiplierLabel();
    int getMultiplier() const { return _multiplier; }

    // The boost's seconds left: below 0 is 0, above kMaxRemainingSeconds is cut to it (both logged).
    void setRemaining(long long seconds);
    long long getRemaining() const { return _remainingSeconds; }
    // The 1 s countdown step.
    void onTimer(float dt);

    // "Not ready" (grey wheel, glow at 1.0) and "ready" (white wheel, glow at 1.2).
    void tintWheel();
    void untintWheel();
    // Fades the dark overlay of one step out over 0.5 s (another index is ignored), or all five back in.
    void removeDarkLayerAt(int index);
    void resetDarkLayers();

    void onCollection(qx::Ref* sender);
    void flashCollectButton();
    // Over 2 s the button fades out and is disabled, or fades in and is enabled; the boosted look slides its
    // remaining panel out (once) while the button is away, and back in when it returns.
    void btnCollectFadeOut();
    void btnCollectFadeIn();
    // The lobby's idle cycle: the multiplier shrinks away, arrows rise (boosted look), the wheel spins. Each
    // arrow keeps its picture decoded for the next one, seconds later.
    void hideMultiplier();
    void addArrowOnce();
    // What the idle cycle shows later that the wheel's build does not (the boosted look's arrows), for the lobby
    // to have decoded ahead of the first arrow.
    std::vector<std::string> picturesOfItsCycle() const;
    void rotateWheelOnce();

protected:
    HourlyCollectLayer() = default;

private:
    void setRemainingLabel();

    qx::Sprite* _wheel = nullptr;
    qx::Sprite* _wheelFrame = nullptr;
    qx::Sprite* _glow = nullptr;
    qx::Action* _glowTurn = nullptr;
    qx::Sprite* _buttonBackground = nullptr;
    qx::MenuItemImage* _collectButton = nullptr;
    qx::Sprite* _whiteFlash = nullptr;
    qx::LabelBMFont* _collectTimeLabel = nullptr;
    qx::Sprite* _darkSteps[kDarkSegmentCount] = {};
    bool _isBoosted = false;
    int _multiplier = 1;
    qx::LabelBMFont* _multiplierLabel = nullptr;
    qx::Sprite* _remainingPanel = nullptr;
    qx::LabelBMFont* _remainingLabel = nullptr;
    bool _remainingShown = false;
    long long _remainingSeconds = 0;
    // Set once the countdown has ended at 0, so that it ends once; a new positive remaining clears it.
    bool _countdownEnded = false;
};
