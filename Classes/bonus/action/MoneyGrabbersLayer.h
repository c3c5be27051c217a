#pragma once
// Bonus game number 5, the money grabbers: a hundred bills, fans and clocks float in a Box2D world above a
// bouncy floor, pushed about by the blower under the money well (bottom centre) and two side blowers that
// switch every 2 s; a tap shoots the object under the finger at the well. An object that comes within 100
// points of the well is collected: a bill adds its dollars to the score, a fan starts the big fan at the top
// (every body is blown down for 2 s), a clock adds 2.5 s to the 30-second clock. Each collected object is
// replaced at a random place; one that leaves the area (0, 0, w, 1.4 h) is not. The clock ticks every 0.5 s
// from the start button: 61 ticks (plus 5 per clock), then the next frame hands back the score, at least 200,
// through the bonus base (which caps it at 8000).
//
// The physics, the blowers and the collection run from init on, behind the intro popup; only taps and the
// clock wait for its start button. The world takes one fixed 1/60 s step a frame whatever the frame's time.
// Objects collide with the floor only (filter bits), never with each other.
//
// Taps: the layer's own catch-all handler (ModalLayer's, -259), on only during play. A tap sooner than
// kMinTapInterval after the last accepted one is not claimed; the interval is read on the game's calendar
// (qx::WallClock), so tests and the host decide it. A tapped object becomes a sensor: it passes through the
// floor from then on.
//
// Every draw (object kinds, places, start speeds and spins, the side blowers) goes through RandomSource.
//
// The host plays it by tag: the intro's start button is kStartButtonTag; the objects' sprites carry
// kBillTag, kFanTag and kClockTag (tap-node on one shoots it at the well); the game ends on its own clock.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bonus/common/Bonus.h"
#include "bonus/common/BonusPhysics.h"

namespace qx {
class LabelTTF;
class ParticleSystemQuad;
class Sprite;
}  // namespace qx

// The record on each object's body: its kind (kBill, kFan or kClock), whether it is collected (kCollected),
// its sprite (a child of the layer) and a bill's dollars.
struct GrabObject {
    int type = 0;
    int state = 0;
    qx::Sprite* sprite = nullptr;
    int value = 0;
};

class MoneyGrabbersLayer : public Bonus {
public:
    static constexpr int kBill = 0;
    static constexpr int kFan = 1;
    static constexpr int kClock = 2;
    static constexpr int kCollected = 2;

    static constexpr int kObjectCount = 100;
    static constexpr int kStartTimeLeft = 60;  // half seconds
    static constexpr int kClockBonus = 5;      // half seconds
    static constexpr float kClockInterval = 0.5f;
    static constexpr float kSwitchInterval = 2.f;
    static constexpr float kFanTime = 2.f;
    static constexpr float kStep = 1.f / 60.f;
    static constexpr int kCollectRadius = 100;  // points
    static constexpr float kFanForce = 900.f;
    static constexpr int kMinScore = 200;
    static constexpr double kMinTapInterval = 0.16;  // seconds
    static constexpr float kTapSpeed = 100.f;        // m/s
    static constexpr float kWellPush = 10.f;
    static constexpr float kSideBlowerPush = 5.f;

    static constexpr uint16_t kFloorCategory = 0x0002;
    static constexpr uint16_t kObjectCategory = 0x0004;

    static constexpr int kStartButtonTag = 5501;
    static constexpr int kBillTag = 5510;
    static constexpr int kFanTag = 5511;
    static constexpr int kClockTag = 5512;

    // One row of the spawn table: a draw r = random % kSpawnRange takes the first row whose bound r is below.
    struct SpawnKind {
        int below;
        int type;
        int value;
    };
    static constexpr int kSpawnRange = 218;
    static const std::array<SpawnKind, 6>& spawnTable();
    // The row a draw r in 0..217 takes.
    static const SpawnKind& kindForDraw(int r);

    static MoneyGrabbersLayer* create();
    // The pictures the game and its start popup make sprites of, for its opener to have decoded first.
    static std::vector<std::string> pictures();
    ~MoneyGrabbersLayer() override;

    bool init() override;
    // One fixed step of the world, then moveObjects.
    void update(float dt) override;
    // The frame's work after the step: every object's sprite follows its body, the soft boundary, the blowers,
    // the well, the big fan and the removals.
    void moveObjects(float dt);
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchMoved(qx::Touch*, qx::Event*) override {}
    void ccTouchEnded(qx::Touch*, qx::Event*) override {}
    void ccTouchCancelled(qx::Touch*, qx::Event*) override {}

    void initImages();
    void preloadAnimations();
    void createWorld();
    void createDollars();
    void createDollar();
    // One object of a drawn kind at the point; its body (newest in the world's list).
    b2Body* spawnObject(const qx::Vec2& point);
    const SpawnKind& makeRandomObject();
    qx::Sprite* createFanSprite();
    qx::Sprite* createClockSprite();
    void CreateWell();
    void CreateFan();
    void addIntroLayer();
    // The intro's start button: play begins.
    void removeIntro();
    void startGame();
    void switchWell(float dt);
    void timeCount(float dt);
    void updateTimeLabel();
    void addToScore(int points);
    void onTimeEnds(float dt);
    void onRestart(float) {}
    void applyForceFromWell(const qx::Vec2& from, b2Body* body, float strength);
    void animateDollarSucktion(qx::Sprite* sprite, int value);
    void showFlyingLabel(const std::string& text, const qx::Vec2& point, float delay);
    void startFanAnimation();
    void goIntoRepatAnimation();
    void stopFanAnimation();
    void hideFan();
    void destroyBody(b2Body* body);
    void removeNode(qx::Node* node);
    void showNode(qx::Node* node);

    // ---- state, for the machine, the host and tests ---------------------------------------------------------
    int getScore() const { return score; }
    int getTimeLeft() const { return timeLeft; }
    bool isFanActive() const { return fanActive; }
    float getFanTimer() const { return fanTimer; }
    bool isLeftBlowerOn() const { return leftBlowerOn; }
    bool isRightBlowerOn() const { return rightBlowerOn; }
    bool isPlaying() const { return m_bPlaying; }
    // The object bodies in the world (the floor not counted).
    int getObjectCount() const;
    qx::Vec2 getWellPosition() const { return wellPosition; }
    BonusPhysics* getPhysics() const { return m_physics.get(); }
    b2Body* getFloor() const { return floor; }
    qx::Sprite* getBigFan() const { return bigFan; }
    qx::LabelTTF* getScoreLabel() const { return scoreLabel; }
    qx::LabelTTF* getTimeLabel() const { return timeLabel; }

protected:
    MoneyGrabbersLayer() = default;
    // The calendar now, split as the tap interval is counted (whole seconds and microseconds).
    static void readClock(long long& seconds, long long& microseconds);

    float labelScale = 1.f;
    long long lastTapSeconds = 0;
    long long lastTapMicroseconds = 0;
    std::unique_ptr<BonusPhysics> m_physics;
    b2Body* floor = nullptr;
    qx::LabelTTF* scoreLabel = nullptr;
    qx::LabelTTF* timeLabel = nullptr;
    int score = 0;
    int timeLeft = kStartTimeLeft;
    int shownSeconds = kStartTimeLeft;
    qx::ParticleSystemQuad* well = nullptr;
    // Where the well is, kept apart from its emitter: the game plays on when the emitter's file is missing.
    qx::Vec2 wellPosition;
    float fanTimer = 0.f;
    bool fanActive = false;
    qx::Sprite* bigFan = nullptr;
    bool rightBlowerOn = false;
    bool leftBlowerOn = false;
    int collectRadius = kCollectRadius;
    float fanForce = kFanForce;
    bool m_bPlaying = false;
    qx::Size winSize;
};
