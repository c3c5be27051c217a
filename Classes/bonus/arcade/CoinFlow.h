#pragma once
// Bonus game number 7, the coin flow (on the VIP machines). A tube at the top centre pours a steady stream
// of coins; glasses drift across in two lanes (the lower one from the left, all three shapes, the upper one
// from the right, the wide glass only) and the player tilts the tube, up to 25 degrees either way, to steer
// the stream into them. A coin that leaves the screen at a side edge inside a glass scores the glass's
// multiplier (1, 2 on an x2 glass, 3 on an x3 glass; the sum when it overlaps two); one that falls off the
// bottom scores nothing. Once a game at most, a bell shows up near the bottom in three places a second
// apart; a coin through it rings it and starts two seconds of coin rain over the whole width. The clock
// runs 30 s (61 ticks of 0.5 s) from the start button; six seconds later, the coins in the air drained, the
// game hands the score (in line bets) to the bonus base, which caps it at 8000. The score is owed as the
// machine's win from the clock's end on, growing as the coins in the air drain.
//
// The host plays it by tag: the intro's start button is kStartButtonTag; then a touch anywhere (down, drag,
// up: each aims) tilts the tube towards the touch (the tube's sprite carries kTubeTag, the glasses
// kGlassTag; a touch below and beside a glass steers the stream into it). The game closes on its own, 36.5 s
// after the start button (30.5 s of stream, 6 s of draining).
//
// The world takes fixed steps of 1/30 s out of the frames' time (a 60 fps frame steps every other frame),
// so the coins fall as fast whatever the frame rate. Everything random (coin kinds, places, spins, glass
// kinds and multipliers, lane times, the bell) is drawn through RandomSource.

#include <memory>
#include <string>
#include <vector>

#include "bonus/arcade/BonusGameLayer.h"
#include "bonus/arcade/CoinFlowContactListener.h"
#include "bonus/common/BonusPhysics.h"

namespace qx {
class LabelTTF;
class Sprite;
class SpriteBatchNode;
class Node;
}  // namespace qx

class CoinFlowIntroLayer;

class CoinFlow : public BonusGameLayer {
public:
    static constexpr int kStartButtonTag = 7201;
    static constexpr int kTubeTag = 7202;
    static constexpr int kGlassTag = 7203;
    static constexpr int kBellSequenceTag = 7204;

    static constexpr float kStep = 1.f / 30.f;
    // A frame longer than this many steps catches up no further (a stall does not run the world for
    // seconds in one frame).
    static constexpr int kMaxStepsPerFrame = 4;
    static constexpr int kStartHalfSeconds = 60;
    static constexpr float kClockInterval = 0.5f;
    static constexpr float kDrainTime = 6.f;
    static constexpr float kMaxTilt = 25.f;  // degrees
    static constexpr float kGravity = -15.f;
    static constexpr float kCoinScale = 0.6f;
    static constexpr float kCoinSpread = 9.375f;  // m/s sideways for an aim straight to the side
    static constexpr float kCoinFallSpeed = 6.f;  // m/s
    static constexpr float kLowerLaneSpeed = 3.5f;
    static constexpr float kUpperLaneSpeed = 5.5f;
    static constexpr float kFirstPlatformTime = 1.f;
    static constexpr float kRainTime = 2.f;
    static constexpr float kRainSpacing = 35.f;
    static constexpr int kBellChance = 10;  // in 100, each second until the one bell of the game
    static constexpr int kCoinKindChance = 31;
    static constexpr const char* kBellSound = "Sound/BonusCoinFlow/coinflow_bell_ding.mp3";

    static CoinFlow* create();
    // The pictures it and its start popup make sprites of as it opens, for its opener to have decoded first.
    static std::vector<std::string> pictures();
    ~CoinFlow() override;

    bool init() override;
    void initVariables();
    void initImages();
    void createWorld();
    void createCannon();
    // Shows the intro.
    void startGame();
    // The intro's go button: play begins.
    void removeIntro();
    void onStart(qx::Ref* sender);

    void timeCount(float dt);
    void coinStream(float dt);
    void generateBell(float dt);
    void bellPulse();
    void removeBell();
    void generatePlatform1(float dt);
    void generatePlatform3(float dt);
    b2Body* createMovingPlatformAtHeight(float height, bool fromRight, float speed, int type);
    // A coin of the kind (0 or 1) at the point, sent towards the aim; none (null) when its picture would
    // overlap the picture of a body in the world other than the tube.
    b2Body* createCoinBodyWithPosition(const qx::Vec2& position, const qx::Vec2& aim, int kind);
    void coinRainTick(float dt);
    void startCoinRain();
    void updateTimeLabel();
    void updateScoreLabel();
    // The fixed steps the frame's time makes, then the walk over the bodies and the labels.
    void update(float dt) override;
    // The walk after the steps: pictures follow their bodies, what left the screen goes, a rung bell
    // starts the rain.
    void moveBodies();
    void onTimeEnds(float dt);
    // True with chance 31 in 100: the second coin picture.
    static bool generateBiasedChoice();
    void updateCannonAngleWithLocation(const qx::Vec2& point);

    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchMoved(qx::Touch* touch, qx::Event* event) override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;
    void ccTouchCancelled(qx::Touch*, qx::Event*) override {}

    // ---- state, for the machine, the host and tests ---------------------------------------------------------
    int getScore() const { return shownScore; }
    int getHalfSecondsLeft() const { return halfSecondsLeft; }
    bool isPlaying() const { return playing; }
    bool isBellUsed() const { return bellUsed; }
    bool isRaining() const { return raining; }
    BonusPhysics* getPhysics() const { return m_physics.get(); }
    b2Body* getEdgesBody() const { return edgesBody; }
    b2Body* getTubeBody() const { return tubeBody; }
    b2Body* getBellBody() const { return bellBody; }
    qx::Sprite* getTubeSprite() const { return tubeSprite; }
    qx::Sprite* getBellSprite() const { return bellSprite; }
    qx::LabelTTF* getScoreLabel() const { return scoreLabel; }
    qx::LabelTTF* getTimeLabel() const { return timeLabel; }
    qx::SpriteBatchNode* getCoinBatch(int kind) const { return kind == 1 ? coinBatch2 : coinBatch1; }
    CoinFlowIntroLayer* getIntroLayer() const { return introLayer; }
    qx::Vec2 getAimPoint() const { return aimPoint; }
    float getLowerLaneHeight() const { return lowerLaneHeight; }
    float getUpperLaneHeight() const { return upperLaneHeight; }
    // The bodies of that kind in the world.
    int countBodies(int kind) const;

    // The body's picture leaves the scene, then the body (and its record) goes.
    void removeBody(b2Body* body);

protected:
    CoinFlow() = default;
    qx::Sprite* picture(const std::string& name, const qx::Size& standIn) const;
    // The picture of a new coin of the kind, at the point; its parent is its batch (the layer without one).
    qx::Sprite* coinSprite(int kind) const;
    qx::Node* coinParent(int kind);

    qx::Size winSize;
    qx::Sprite* background = nullptr;
    qx::Sprite* scoreBackground = nullptr;
    qx::Sprite* timeBackground = nullptr;
    CoinFlowContactListener contactListener;
    std::unique_ptr<BonusPhysics> m_physics;
    qx::LabelTTF* scoreLabel = nullptr;
    qx::LabelTTF* timeLabel = nullptr;
    int halfSecondsLeft = kStartHalfSeconds;
    int shownSeconds = kStartHalfSeconds / 2;
    int shownScore = 0;
    b2Body* edgesBody = nullptr;
    b2Body* tubeBody = nullptr;
    qx::Sprite* tubeSprite = nullptr;
    qx::Vec2 aimPoint;
    float lowerLaneHeight = 0.f;
    float upperLaneHeight = 0.f;
    float lowerLaneTimer = kFirstPlatformTime;
    float upperLaneTimer = kFirstPlatformTime;
    float rainTime = 0.f;
    bool raining = false;
    bool bellUsed = false;
    bool playing = false;
    qx::Sprite* bellSprite = nullptr;
    b2Body* bellBody = nullptr;
    CoinFlowIntroLayer* introLayer = nullptr;
    qx::SpriteBatchNode* coinBatch1 = nullptr;
    qx::SpriteBatchNode* coinBatch2 = nullptr;
    float stepTime = 0.f;
};
