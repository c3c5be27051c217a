#pragma once
// Bonus game number 2, the ball drop, on the feature package "mega_ball". A cannon under the top bar swings
// between 85 and -85 degrees; a tap fires a ball from its muzzle, which bounces down through 120 pegs (each
// vanishing once the ball has left it) into one of seven boxes on the floor: six worth 40 to 200 points, the
// seventh two more balls. Three balls to start; after each landing, while balls are left, the peg field is
// rebuilt and the cannon swings again. One second after the last ball lands the score goes back through the
// bonus base, which caps it at 8000; the machine owes it as its win from that landing on.
//
// The boxes keep their cyclic order (extra, pink, yellow, cyan, purple, eightoo, blue) from a drawn first
// column. The world steps by 1.25 x the frame's dt, so the game runs a quarter faster than real time.
// A ball still flying kMaxFlightTime seconds after its shot (balanced on a post, or trapped between pegs)
// lands in the box of the column it is over: without that the game would never end.
//
// Touches: one targeted handler at -260 that swallows (ahead of every popup); the tap fires on its end.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bonus/common/Bonus.h"
#include "bonus/common/BonusPhysics.h"

namespace qx {
class LabelTTF;
class ParticleSystemQuad;
class Scene;
class Sprite;
}  // namespace qx

class MyContactListener;

class BonusBallLayer : public Bonus {
public:
    static constexpr const char* kFeature = "mega_ball";
    static constexpr int kKindBall = 0;
    static constexpr int kKindPeg = 1;
    static constexpr int kStartBalls = 3;
    static constexpr int kExtraBalls = 2;
    static constexpr int kBoxCount = 7;
    static constexpr int kPegRows = 8;
    static constexpr int kPegsPerRow = 15;
    static constexpr int kBallTouchPriority = -260;
    static constexpr float kWorldSpeed = 1.25f;
    static constexpr float kMaxFlightTime = 10.f;
    static constexpr float kEndDelay = 1.f;

    // One box of the row: its pictures, its place before the drawn turn, the order in which landings test
    // it, and what a landing gives.
    struct BoxInfo {
        const char* front;
        const char* top;
        int slot;
        int testOrder;
        int points;
        bool extraBalls;
    };
    // Indexed by slot; one table, tested.
    static const std::array<BoxInfo, kBoxCount>& boxTable();

    static BonusBallLayer* create();
    static qx::Scene* scene();
    // The pictures it makes sprites of as it opens and as it fires, for its opener to have decoded first.
    static std::vector<std::string> pictures();
    ~BonusBallLayer() override;

    bool init() override;
    void onExit() override;
    void draw() override;
    void registerWithTouchDispatcher() override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;

    void setupBG();
    void setupBoxs();
    void setupLabels();
    void createWorld();
    void createBoxWalls();
    void startCanonAction();
    void stopCanonAction();
    void createPegArray();
    void createPegBodyWithPosition(const qx::Vec2& point, qx::Sprite* sprite);
    void removePegs();
    void fireBallAction();
    void createBallBodyWithPosition(const qx::Vec2& point, float angle);
    void removeBallBody();
    void tick(float dt);
    void detectBallInBoxWithBodyData(bodyUserData* data);
    void boxParticleActionWithPosition(const qx::Vec2& point);
    void onBonusBallEnd(float dt);
    void removeSceneCache();

    // ---- state, for the machine and tests -----------------------------------------------------------------
    int getScore() const { return score; }
    int getBallsLeft() const { return ballsLeft; }
    bool getCanFire() const { return canFire; }
    bool isGameOver() const { return gameOver; }
    // The column (0 to 6, left to right) the box of that slot stands in.
    int getColumnOfSlot(int slot) const { return m_columnOfSlot[static_cast<size_t>(slot)]; }
    // The ball in flight, or null.
    b2Body* getBall() const { return ball; }
    int getPegCount() const;
    BonusPhysics* getPhysics() const { return m_physics.get(); }
    qx::Sprite* getCannon() const { return cannon; }
    qx::Sprite* getBoxFront(int slot) const { return m_boxFronts[static_cast<size_t>(slot)]; }
    qx::LabelTTF* getScoreLabel() const { return scoreLabel; }
    qx::LabelTTF* getBallsLabel() const { return ballsLabel; }

protected:
    BonusBallLayer() = default;
    // The landing in the box of that slot: what step 12 does once a box is found.
    void landInBox(int slot);
    qx::Sprite* featureSprite(const char* name);

    std::unique_ptr<BonusPhysics> m_physics;
    qx::Size winSize;
    qx::Sprite* background = nullptr;
    // Indexed by slot (extra, pink, yellow, cyan, purple, eightoo, blue).
    std::array<qx::Sprite*, kBoxCount> m_boxFronts{};
    std::array<qx::Sprite*, kBoxCount> m_boxTops{};
    std::array<int, kBoxCount> m_columnOfSlot{};
    qx::LabelTTF* scoreLabel = nullptr;
    qx::LabelTTF* ballsLabel = nullptr;
    int score = 0;
    int ballsLeft = kStartBalls;
    qx::Sprite* cannon = nullptr;
    qx::Sprite* statBar = nullptr;
    std::unique_ptr<MyContactListener> contactListener;
    b2Body* ball = nullptr;
    bool canFire = false;
    qx::ParticleSystemQuad* boxEmitter = nullptr;
    bool gameOver = false;
    // Seconds since the ball in flight was fired.
    float m_fFlightTime = 0.f;
};
