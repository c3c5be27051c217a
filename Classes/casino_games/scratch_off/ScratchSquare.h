#pragma once
// One covered square of a scratch card: a symbol picture under a cover. A touch on the cover (or the card's
// automatic scratching) reveals the whole square with a short flip-book over the symbol; nothing is rubbed
// away pixel by pixel.
//
// Geometry: the square is a window-sized layer that stays at its parent's origin (the card's board), so
// the position given at creation, where the symbol and the cover are centred, is a position on the board.
//
// Touches: the square registers its own handler with the touch dispatcher at creation, at priority
// kTouchPriority, not swallowing: it sees a touch before the popups' catch-all handlers and their menus
// at -259, which still get it afterwards. setEnable(false) takes the handler off, setEnable(true) puts it
// back; a touch that began while the square was off is never its own, even if it is enabled during that
// touch. The square leaves the dispatcher when it leaves the scene and comes back when it enters again
// while it is enabled. A touch counts when it lands on the cover's rectangle, edges included; every
// movement of a claimed touch inside the cover counts again. On an award card
// (ScratchOffAwardCardLayer) a square refuses touches once another square of its card is scratched.
//
// Timeline of a reveal: the square counts as scratched at once (a touch) or when the reveal begins (the
// automatic scratching); the reveal begins kRevealDelay later, hides the cover, posts kRevealBeganEvent
// (no object: every live card checks itself) and plays the 35 frames "scratch_off_card_anim<v>_<n>" over
// the symbol for the reveal's duration, ending on the last frame. A reveal stops whatever the symbol ran:
// a pending reveal and a pulse. A missing frame picture is logged and left out; the reveal still posts.
//
// Rendering thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "nodes/Layer.h"

namespace qx {
class RenderTexture;
class Sprite;
}  // namespace qx

class ScratchSquare : public qx::Layer {
public:
    static constexpr const char* kRevealBeganEvent = "SCRATCH_SQUARE_TOUCH_ENDED_NOTIFICATION";
    static constexpr const char* kFinishedPulsingEvent = "SCRATCH_CARD_FINISH_PUMPING_WINNING_SQUARES";
    // One above the lowest int: ahead of every other handler of the game.
    static constexpr int kTouchPriority = -2147483647;
    static constexpr float kRevealDelay = 0.2f;
    // A touch's reveal, and the automatic scratching's, last this long.
    static constexpr float kTouchRevealDuration = 1.5f;
    static constexpr int kRevealFrames = 35;
    static constexpr const char* kRevealFrameFormat = "scratch_off_card_anim%d_%d";
    // The frames of the reveals a square draws (variants 1 and 2), for a card's screen to have decoded ahead.
    static std::vector<std::string> revealPictures();
    // One pulse: up to kPulseScale and back, each half eased, kPulseDuration in all.
    static constexpr float kPulseScale = 1.05f;
    static constexpr float kPulseDuration = 1.5f;
    static constexpr float kCoverFadeDuration = 0.3f;
    // The pulse's action on the symbol, so that a new pulse replaces it and a card can tell it runs.
    static constexpr int kPulseActionTag = 1603161540;

    // Symbol name -> 0 for the nine-square card's ten pool symbols: a table the game keeps from its first
    // versions; nothing counts in it any more (a card reads its squares' scratched state instead).
    static std::map<std::string, int32_t> numberOfSquaresScratched_;

    // The square of the symbol picture under the cover picture (full paths), centred on `position`;
    // enabled. nullptr when the layer cannot be initialised. A missing picture is logged and stands as an
    // empty sprite of the cover's (or a square's) size, so the square still takes touches and reveals.
    static ScratchSquare* createScratchableSquareWithSymbol(const std::string& symbolPath, const std::string& coverPath,
                                                            const qx::Vec2& position);

    void setEnable(bool enable);
    bool isEnabled() const { return enabled; }
    bool isScratched() const { return scratched; }
    std::string getSymbolPath() const { return symbolPath; }

    // Reveals the square without a touch, the flip-book lasting `duration`; it asks neither whether the
    // square is enabled nor whether it was scratched before. The variant (1 or 2) is drawn now.
    void startAutoScratchAnimationWithDuration(float duration);
    // The flip-book of the variant (1 to 3, anything else taken as 1) over the target, the square's own
    // symbol: see the timeline above.
    void runAnimationFlashOnSprite(qx::Node* target, int variant, float duration);
    // Pulses the symbol `times` times and then posts kFinishedPulsingEvent once, or pulses until the square
    // goes when `times` is 0 or less; fades a cover still showing. Replaces a pulse that runs.
    void pumpAndFadeoutSymbol(int times);
    bool isPulsing() const;
    // A counted pulse ran to its end (and posted).
    bool hasFinishedPulsing() const { return finishedPulsing; }
    // The card's tear-down before it removes the square: off the dispatcher, symbol and cover removed.
    void removeSceneCache();
    // A card's tear-down of its squares and board: each square torn down, removed and released (the card
    // holds one reference to each), the list emptied, the board (if any) removed.
    static void tearDownCard(std::vector<ScratchSquare*>& squares, qx::Node* board);

    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchMoved(qx::Touch* touch, qx::Event* event) override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;
    void ccTouchCancelled(qx::Touch* touch, qx::Event* event) override;
    // Back on the dispatcher when it enters again while enabled (Layer's exit took it off).
    void onEnter() override;

    qx::Sprite* getSymbolSprite() const { return symbolSprite; }
    qx::RenderTexture* getCoverTexture() const { return coverTexture; }
    // Where the square stands on its board (the centre of its symbol and cover).
    qx::Vec2 getSquarePosition() const { return squarePosition; }

private:
    ScratchSquare() = default;
    bool initWithSymbol(const std::string& symbolPath, const std::string& coverPath, const qx::Vec2& position);
    // The began and moved steps: whether the touch scratches this square.
    bool scratchByTouch(qx::Touch* touch);
    bool isRefusedByAwardCard() const;
    void registerTouch();

    std::string symbolPath;
    qx::Sprite* symbolSprite = nullptr;
    qx::RenderTexture* coverTexture = nullptr;
    qx::Vec2 squarePosition;
    bool enabled = false;
    bool scratched = false;
    bool finishedPulsing = false;
};
