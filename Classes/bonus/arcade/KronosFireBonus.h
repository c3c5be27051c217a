#pragma once
// The bonus game of "kronos_mystery" (bonus 23 of the factory), Kronos fire: a 35-second shooting game. A
// coin sits inside two rings of twelve plates, the bronze ring outside turning clockwise, the silver ring
// inside turning the other way at half its speed. A fireball forms left of the coin, level with it; a tap
// shoots it straight at the coin in 0.72 s, and it breaks the first plate it reaches (bronze 10, silver 25)
// or, through a gap, hits the coin (70). It always ends at the coin's centre, so every shot scores. Every
// hit turns the rings 10 degrees a second faster and forms the next fireball. When the clock runs out a
// fireball still flying vanishes unscored; the score, raised to at least 300, goes back through the bonus
// base (which caps it at 8000) 2.95 s later.
//
// How it is played: press the splash's OK button (the item tagged kOkButtonTag, 2910101), then tap the
// full-window item tagged kTapTargetTag (2910102) anywhere once each fireball has formed: forming takes
// 0.525 s and a flight 0.72 s, so a tap every 1.3 s scores every time; taps while a fireball forms or flies
// are ignored. The clock runs 35 s from OK; the close comes about 38 s after OK.
//
// Touches: the layer's own handler at -260 swallows every touch; the game's menus, at the same priority and
// registered after it, are asked first. The pictures, fonts and sounds are the machine's own
// ("kronos_mystery"), also when another machine opens the game through the factory; a missing picture
// stands as an empty sprite of the art's size, so the layout, the hit tests and the timeline stay.

#include <string>
#include <vector>

#include "bonus/arcade/BonusGameLayer.h"

namespace qx {
class Action;
class Animation;
class LabelBMFont;
class MenuItem;
class Node;
class Scene;
class Sprite;
}  // namespace qx

class KronosFireBonus : public BonusGameLayer {
public:
    static constexpr const char* kStageTag = "kronos_mystery";
    static constexpr float kGameTime = 35.f;
    static constexpr float kStartRingSpeed = 35.f;  // degrees a second
    static constexpr float kRingSpeedStep = 10.f;
    static constexpr int kPlatesPerRing = 12;
    static constexpr int kBronzePoints = 10;
    static constexpr int kSilverPoints = 25;
    static constexpr int kCoinPoints = 70;
    static constexpr int kMinWin = 300;
    static constexpr float kFlightTime = 0.72f;
    static constexpr int kFormingFrames = 15;
    static constexpr float kFormingFrameTime = 0.035f;
    static constexpr int kIdleFrames = 24;
    static constexpr int kBreakFrames = 16;
    static constexpr float kFrameTime = 0.04f;
    static constexpr float kWinStepDelay = 0.95f;
    static constexpr float kCloseDelay = 2.f;  // after the win step
    static constexpr int kOkButtonTag = 2910101;
    static constexpr int kTapTargetTag = 2910102;

    static KronosFireBonus* create();
    // The pictures it makes sprites of as it opens (its board, rings, splash and the fireball's idle frames), for
    // its opener to have decoded first.
    static std::vector<std::string> pictures();
    static qx::Scene* scene();
    // The clock's text: the whole seconds, or minutes and seconds ("1:5") from a minute up; 0 below zero.
    static std::string clockText(float timeLeft);

    bool init() override;
    ~KronosFireBonus() override;
    void onExit() override;
    void update(float dt) override;

    void initScene();
    void startGame(qx::Ref* sender = nullptr);
    void shootFireBall(qx::Ref* sender = nullptr);
    void startFireBallAppearenceAnimation();
    qx::Animation* getFireBallIdleAnimation();
    qx::Animation* getBreakAnimationForBronzeBrick();
    qx::Animation* getBreakAnimationForSilverBrick();
    void updateTimer();
    void cachAnimationFrames();
    void endGame();

    // ---- state, for the machine and tests ----------------------------------------------------------------
    int getScore() const { return score; }
    float getRingSpeed() const { return ringSpeed; }
    float getTimeLeft() const { return timeLeft; }
    bool canShootNow() const { return canShoot; }
    bool isInFlight() const { return inFlight; }
    bool isStarted() const { return started; }
    bool isGameOver() const { return gameOver; }
    qx::Sprite* getBackground() const { return background; }
    qx::Sprite* getScoreBox() const { return scoreBox; }
    qx::Sprite* getCoin() const { return coin; }
    qx::Sprite* getFireBall() const { return fireBall; }
    qx::Sprite* getSplash() const { return splash; }
    qx::Node* getBronzeRing() const { return bronzeRing; }
    qx::Node* getSilverRing() const { return silverRing; }
    qx::MenuItem* getOkButton() const { return okButton; }
    qx::MenuItem* getTapTarget() const { return tapTarget; }
    qx::LabelBMFont* getScoreLabel() const { return scoreLabel; }
    qx::LabelBMFont* getClockLabel() const { return clockLabel; }
    const std::vector<qx::Node*>& getBronzeTargets() const { return bronzeTargets; }
    const std::vector<qx::Node*>& getSilverTargets() const { return silverTargets; }
    const qx::Vec2& getFireBallStart() const { return fireBallStart; }

protected:
    KronosFireBonus() = default;

    struct Target {
        std::vector<qx::Node*>* markers;
        int points;
        float hitRadius;  // in plate widths
        const char* plate;
        const char* sound;
        qx::Animation* (KronosFireBonus::*breaking)();
    };
    void buildRing(qx::Node* ring, const char* plate, const qx::Size& standIn, float anchorY,
                   std::vector<qx::Node*>& markers);
    // The first marker of the list within its hit radius of the point, or nothing.
    qx::Node* markerHit(const std::vector<qx::Node*>& markers, const qx::Vec2& world, float radius) const;
    void breakPlate(qx::Node* marker, const Target& target);
    void hitCoin(const qx::Vec2& world);
    void showPoints(int points, const qx::Vec2& world);
    void setScore(int value);
    void timeUp();
    void winStep();
    void stopFlame();
    void removeFireBall();
    qx::Animation* frameAnimation(const char* format, int frames, float frameTime);

    qx::Size windowSize;
    qx::Sprite* background = nullptr;
    qx::Sprite* scoreBox = nullptr;
    qx::Sprite* coin = nullptr;
    qx::Node* silverRing = nullptr;
    qx::Node* bronzeRing = nullptr;
    qx::Sprite* fireBall = nullptr;
    qx::Vec2 fireBallStart;
    bool canShoot = false;
    bool inFlight = false;
    bool gameOver = false;
    bool started = false;
    qx::LabelBMFont* scoreLabel = nullptr;
    qx::LabelBMFont* clockLabel = nullptr;
    int score = 0;
    float ringSpeed = kStartRingSpeed;
    float timeLeft = kGameTime;
    unsigned int flameEffect = 0;
    qx::Sprite* splash = nullptr;
    qx::MenuItem* okButton = nullptr;
    qx::MenuItem* tapTarget = nullptr;
    // One marker per plate still standing, in ring order; the plates own them.
    std::vector<qx::Node*> silverTargets;
    std::vector<qx::Node*> bronzeTargets;
    // Built once, run on each fireball in turn.
    qx::Action* idleAnimation = nullptr;
};
