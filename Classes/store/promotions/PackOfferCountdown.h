#pragma once
// The countdown of a timed pack offer, drawn on the offer's picture: the label "H:MM:SS" over its background,
// fitted to 0.07 of the picture's width. The popup ticks it once a second with its own node timer, so it only
// runs while the popup is on the running scene. With duration D and post duration P the label reads 0:00:00
// on the D-th tick and the offer ends on tick D + P + 1; a post duration below 0 counts as 0. An offer that is
// not timed draws nothing and never ends by its countdown. Game thread only.

#include <string>

namespace qx {
class LabelBMFont;
class Sprite;
}  // namespace qx
class PackPromoData;
struct PackOfferLayout;

class PackOfferCountdown {
public:
    enum class Tick { Idle, Running, Ended };

    static constexpr const char* kFont = "timer_promotion_clock_font_miso_white";
    static constexpr const char* kBackground = "Others/Promotions/promotion_timer_bg";

    // "%01d:%02d:%02d" of the seconds; a negative count reads 0:00:00.
    static std::string textOf(int seconds);

    // Sets the seconds left to the record's duration and draws the label on the picture; nothing unless the
    // record is timed. False when nothing started.
    bool start(PackPromoData* record, qx::Sprite* picture, const PackOfferLayout& layout);
    // One second less; Ended once the post duration has run out too (and every tick after that).
    Tick tick();
    void refreshTimerText();

    bool isRunning() const { return _timed; }
    int getSecondsLeft() const { return _secondsLeft; }
    qx::LabelBMFont* getLabel() const { return _label; }

private:
    bool _timed = false;
    int _secondsLeft = 0;
    int _postDuration = 0;
    float _maxWidth = 0.f;
    // Children of the picture, which the popup holds.
    qx::LabelBMFont* _label = nullptr;
};
