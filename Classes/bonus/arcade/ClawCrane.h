#pragma once
// The claw crane, the bonus game of the candy machine (bonus number 21): a fairground claw machine full of
// cupcakes in a Box2D world (32 points a metre). The claw swings left and right along the top; a tap drops it,
// and the first free cupcake it leaves on the way down or up is carried up and scored (2, 5 or 10 points a
// cake, 35 the golden cake; one catch per drop). The vacuum glass scores nothing itself: it calls in the vacuum
// cleaner, which sucks in for 1.5 s every free cupcake that comes within 50 points of its nozzle, then turns to
// the score and blows them into it one after another. The win is the score (0 without a catch).
//
// How it plays: the intro's go button (tag kStartButtonTag) starts the music and the clock; from then on a tap
// anywhere on the layer drops the claw (its sprite has tag kClawTag) when it swings; a tap while it drops, lifts
// or waits does nothing. The clock ticks every 0.5 s from the go button: 30 seconds shown, 61 ticks (30.5 s);
// 2 s after the last the game hands its score to the bonus base. From the last tick on the score is owed as the
// machine's win, growing with the cupcakes still blown towards it. The pile settles and the claw swings behind
// the intro already.
//
// The world steps by fixed 1/30 s steps (8 velocity, 1 position iterations) as the frames' time adds up,
// whatever the frame rate. Every draw (the pile, the glass, spins, the vacuum's side) goes through RandomSource.

#include <memory>
#include <string>
#include <vector>

#include "base/Types.h"
#include "bonus/arcade/BonusGameLayer.h"
#include "bonus/arcade/ClawCraneBodyData.h"
#include "bonus/arcade/ClawCraneContactListener.h"
#include "bonus/common/BonusPhysics.h"

namespace qx {
class LabelTTF;
class Sprite;
}  // namespace qx

class ClawCraneIntroLayer;

class ClawCrane : public BonusGameLayer {
public:
    static constexpr int kStartButtonTag = 2110601;
    static constexpr int kClawTag = 2110602;
    static constexpr int kStartHalfSeconds = 60;
    static constexpr float kClockInterval = 0.5f;
    static constexpr float kEndDelay = 2.f;
    static constexpr float kStep = 1.f / 30.f;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 1;
    // A frame longer than this many steps (a stall) is not caught up on.
    static constexpr int kMaxStepsPerFrame = 8;
    static constexpr float kDesignHeight = 768.f;
    static constexpr float kSwingSpeed = 50.f;
    static constexpr float kDropSpeed = 100.f;
    static constexpr float kCaughtLift = 0.625f;  // metres above the claw's body
    static constexpr float kSpriteDrop = 30.f;    // a free cupcake is drawn this far below its body
    static constexpr float kSuckReach = 8.f;      // metres
    static constexpr float kSuckInDistance = 1.5625f;
    static constexpr float kSuckForce = 50.f;
    // The vacuum's pull takes a cupcake at least this far (metres) from the nozzle: none at the nozzle itself.
    static constexpr float kMinSuckDistance = 1.f / 32.f;
    static constexpr int kPileRows = 40;
    static constexpr int kPileAttemptsPerRow = 35;

    static ClawCrane* create();
    // The pictures it and its start popup make sprites of as it opens (every cupcake it may lay out), for its
    // opener to have decoded first.
    static std::vector<std::string> pictures();
    ~ClawCrane() override;

    bool init() override;
    void update(float dt) override;
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;

    void initImages();
    void createWorld();
    void createCrane();
    void startGame();
    // The intro's button: touches, music and the clock.
    void removeIntro();
    void onStart(qx::Ref*) { removeIntro(); }
    void timeCount(float dt);
    void onTimeEnds(float dt);
    void vacuumStep(float dt);

    // The cupcake of the type (0..4) at the position, or nothing when its picture would overlap another body's.
    b2Body* createCupcakeBodyWithPosition(const qx::Vec2& position, const qx::Vec2& target, int type);
    b2Body* createRandomCupcakeAtHeight(float y);
    // The type a draw r % 100 gives: 0 from 66, 1 from 36, 2 from 11, 3 below.
    static int cupcakeTypeForDraw(int r);

    void startCraneMovement();
    void startCraneEndlessMovement();
    void toggleCraneMovementDirection() { headingLeft = !headingLeft; }
    void launchCrane();
    void closeCrane();
    void openCrane();
    void lurchCrane();
    void pickUpCaughtCupcake();
    void stopCraneMovement();

    void pickUpCupcake(b2Body* body);
    void startVacuumCleaner();
    void suckNearbyBallons(const b2Vec2& nozzle);
    void storeCakeInVacuum(b2Body* body);
    void directVacuumAtScore();
    void unleashCakesFromVacuum();
    void releaseCakeFromVacuum(b2Body* body);
    void stopVacuumCleaner();
    void clearVacuumCleaner();
    // The time every claw and vacuum move takes: (distance / 10) / (speedScale x speed).
    float timeFromSource(const qx::Vec2& from, const qx::Vec2& to, float speed) const;

    // ---- state, for the host and tests ------------------------------------------------------------------
    bool isRunning() const { return running; }
    bool isIntroDismissed() const { return introDismissed; }
    bool isVacuumActive() const { return vacuumActive; }
    bool isVacuumFromLeft() const { return vacuumFromLeft; }
    bool isHeadingLeft() const { return headingLeft; }
    int getScore() const { return score; }
    int getHalfSecondsLeft() const { return halfSecondsLeft; }
    float getSpeedScale() const { return speedScale; }
    BonusPhysics* getPhysics() const { return m_physics.get(); }
    b2Body* getCrane() const { return crane; }
    b2Body* getWalls() const { return walls; }
    b2Body* getCaughtCupcake() const { return caughtCupcake; }
    qx::Sprite* getClaw() const;
    qx::Sprite* getVacuum() const { return vacuum; }
    qx::Vec2 getVacuumNozzle() const { return vacuumNozzle; }
    const std::vector<b2Body*>& getVacuumContents() const { return vacuumContents; }
    ClawCraneIntroLayer* getIntroLayer() const { return introLayer; }
    qx::LabelTTF* getScoreLabel() const { return scoreLabel; }
    qx::LabelTTF* getTimeLabel() const { return timeLabel; }
    static ClawCraneBodyData* dataOf(b2Body* body) { return BonusPhysics::userDataOf<ClawCraneBodyData>(body); }

protected:
    ClawCrane() = default;
    // The world's fixed steps for the frame's time; how many it took.
    int stepWorld(float dt);
    // Every body's record acted on, the sprites following their bodies, the labels brought up to date.
    void syncBodies();
    void syncClaw(b2Body* body, ClawCraneBodyData* data);
    void removeCupcake(b2Body* body, ClawCraneBodyData* data);
    qx::Vec2 swingEnd(bool left) const;
    void setClawPicture(const char* name);
    void popUpPoints(int points, const qx::Vec2& at);

    bool running = false;
    qx::Sprite* background = nullptr;
    qx::Sprite* machineFrame = nullptr;
    qx::Sprite* scoreBox = nullptr;
    qx::Sprite* timeBox = nullptr;
    qx::Sprite* chain = nullptr;
    std::unique_ptr<BonusPhysics> m_physics;
    qx::Size winSize;
    qx::LabelTTF* scoreLabel = nullptr;
    qx::LabelTTF* timeLabel = nullptr;
    int score = 0;
    int halfSecondsLeft = kStartHalfSeconds;
    int shownSeconds = kStartHalfSeconds / 2;
    int shownScore = 0;
    b2Body* walls = nullptr;
    b2Body* crane = nullptr;
    b2Body* caughtCupcake = nullptr;
    std::unique_ptr<ClawCraneContactListener> contactListener;
    bool introDismissed = false;
    float speedScale = 1.f;
    bool headingLeft = true;
    bool vacuumActive = false;
    bool vacuumFromLeft = false;
    qx::Sprite* vacuum = nullptr;
    ClawCraneIntroLayer* introLayer = nullptr;
    std::vector<b2Body*> vacuumContents;
    qx::Vec2 vacuumNozzle;
    float stepTime = 0.f;
};
