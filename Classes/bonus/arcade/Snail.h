#pragma once
// One racer of the snail race: a sprite of its colour that crawls a random step when told and runs the
// power-ups it is given as actions of its own. While a power-up is active the snail neither crawls nor picks
// up a mystery box; every power-up ends by clearing it (jetpack 4 s, freeze 5 s, hand 3 s, lightning 8 s).
//
// The speed factor (1 or 2) is drawn once at creation, the crawl step at each crawl, both through
// RandomSource. The power-ups' overlays are the snail's children; their frame runs keep their length when
// a frame picture is missing, so a power-up always lasts its time.

#include <string>
#include <vector>

#include "sprites/Sprite.h"

namespace qx {
class ActionInterval;
}  // namespace qx

enum SNAIL_COLOR {
    SNAIL_COLOR_BLUE = 1,
    SNAIL_COLOR_GRAY = 2,
    SNAIL_COLOR_RED = 3,
    SNAIL_COLOR_YELLOW = 4,
    SNAIL_COLOR_GREEN = 5,
};

enum SNAIL_BOOST_TYPE {
    SNAIL_BOOST_JETPACK = 1,
    SNAIL_BOOST_FREEZE = 2,
    SNAIL_BOOST_HAND = 3,
    SNAIL_BOOST_LIGHTNING = 4,
};

struct SnailCarry;

class Snail : public qx::Sprite {
public:
    static constexpr float kCrawlTime = 0.5f;
    static constexpr int kCrawlStepRange = 13;
    static constexpr int kCrawlStepMin = 4;
    static constexpr float kBoostDistance = 300.f;
    static constexpr float kFreezeTime = 5.f;
    static constexpr float kFrameDelay = 0.1f;
    static constexpr int kCrawlActionTag = 1710310;
    // The picture's size when the package lacks it.
    static const qx::Size kStandInSize;

    static Snail* createWithColor(SNAIL_COLOR color);
    bool initWithColor(SNAIL_COLOR color);
    static std::string getColorString(SNAIL_COLOR color);
    void preloadAnimations();
    // The pictures of the frames a snail of that colour registers as it is made, its power-ups' among them.
    static std::vector<std::string> pictures(SNAIL_COLOR color);

    void crawlForward();
    void activateBoost(SNAIL_BOOST_TYPE type);
    void performBoostBehaviour();
    void startJetpackBoostAction();
    void startFrozenBoostAction();
    void startHandBoostAction();
    void startLightningBoostAction();
    void disableBoost();

    void removeNode(qx::Node* sender, void* overlay);
    // A child of the parent stopped and removed with clean-up; anything else is left alone.
    static void removeChildStopped(qx::Node* parent, qx::Node* child);
    void toggleNodeVisibility(qx::Node* sender, void* node);
    void playSound(qx::Node* sender, void* unused);
    void setSnailGlow(bool) {}
    void showLightningEffect() {}

    SNAIL_COLOR getSnailColor() const { return color; }
    bool getBoostActive() const { return boostActive; }
    SNAIL_BOOST_TYPE getBoostType() const { return boostType; }
    int getSpeedFactor() const { return speedFactor; }
    float getFinishTime() const { return finishTime; }
    void setFinishTime(float time) { finishTime = time; }
    int getRank() const { return rank; }
    void setRank(int value) { rank = value; }

protected:
    Snail() = default;
    // The way forward of the jetpack and the hand: 300 points, less near the window's right edge, never back.
    float boostDistance() const;
    // An overlay picture on the snail.
    qx::Sprite* addOverlay(const std::string& name, const qx::Vec2& at, int zOrder);
    // The frames named by the format (one %d) for the numbers, at kFrameDelay each, played `loops` times;
    // a wait of the same length when a frame is not in the cache.
    static qx::ActionInterval* frameRun(const char* format, const std::vector<int>& numbers, unsigned int loops);
    // The carry's overlay on, the snail moved its three legs, then the overlay removed and the boost over.
    void runCarry(const SnailCarry& carry);

    SNAIL_COLOR color = SNAIL_COLOR_GRAY;
    int speedFactor = 1;
    bool boostActive = false;
    SNAIL_BOOST_TYPE boostType = SNAIL_BOOST_JETPACK;
    float finishTime = 0.f;
    int rank = 0;
};
