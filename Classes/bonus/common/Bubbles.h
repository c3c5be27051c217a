#pragma once
// Bonus game number 0, the bubbles: a 30-second popping game on Box2D. After the instructions popup's Go,
// ten waves of 15 bubbles (one every 0.5 s) fall into a box open at the top (two walls and a floor,
// the walls reaching 300 points above the window, where bubbles appear); then gravity drops from 10 to 2
// and the clock counts 60 half-seconds, ending on its 61st tick. A tap pops the bubbles under the finger
// and pushes the ones within 1 m aside; every pop drops a replacement in, so the box holds 150 bubbles
// from the end of the filling on.
//
// Small bubbles may carry a special (two taps; the first shows its icon): a bomb lights a 2-second fuse
// and then taps every bubble within 3 m that is not lit (chains go off 2 s apart), a sand clock stops the
// clock and the music for 5 s from its pop, a gem is worth 50. Five exploded bombs, four sand clocks or
// four gems make a combo of 50 more (one combo per pop). Two seconds after the clock ends the score,
// raised to at least 200, closes the game through the capped close of the base; it is owed as the machine's
// win from the clock's end, and again as a bomb lit before it goes off and adds to it.
//
// Touches: one targeted handler at -260 that swallows, so at most one touch begins per frame (a second
// one in the same frame is refused and passes on); the intro's Go menu, registered after it at -260, is
// asked first. Every draw (sizes, specials, numbers, spots) goes through RandomSource.
//
// Units: the world is in metres at BonusPhysics' 32 points a metre; sprites follow their bodies while the
// clock is 0 or more and stand still once it runs out.

#include <memory>
#include <string>
#include <vector>

#include "bonus/common/Bonus.h"

class b2Body;
class b2World;
class BonusPhysics;
class BubbleIntroLayer;

namespace qx {
class LabelTTF;
class Scene;
class Sprite;
}  // namespace qx

// The record on each bubble's body (its b2BodyUserData::pointer), held by the game's physics helper while
// the body lives.
struct bubblesBodyUserData {
    int size = 0;     // 0 big, 1 medium, 2 small
    int lit = 0;      // 1 once a bomb's fuse is lit: no more taps or blasts reach it
    int special = 0;  // 0 bomb, 1 sand clock, 2 gem, 3 none
    qx::Sprite* sprite = nullptr;
    int value = 0;  // points of its pop
    int tapsLeft = 0;
};

class Bubbles : public Bonus {
public:
    enum BubbleSize { kBig = 0, kMedium = 1, kSmall = 2 };
    enum Special { kBomb = 0, kSandClock = 1, kGem = 2, kNone = 3 };

    static constexpr int kStartTimeLeft = 60;  // half seconds
    static constexpr int kFillWaves = 10;
    static constexpr int kBubblesPerWave = 15;
    static constexpr float kTickInterval = 0.5f;
    static constexpr float kFuseTime = 2.f;
    static constexpr float kClockStopTime = 5.f;
    static constexpr float kEndDelay = 2.f;
    static constexpr float kSpawnHeight = 300.f;  // points above the window
    static constexpr float kPushRadius = 1.f;     // metres
    static constexpr float kBlastRadius = 3.f;    // metres
    static constexpr int kGemValue = 50;
    static constexpr int kComboPoints = 50;
    static constexpr int kBombCombo = 5;
    static constexpr int kClockCombo = 4;
    static constexpr int kGemCombo = 4;
    static constexpr int kMinScore = 200;
    static constexpr int kTouchPriority = -260;

    static Bubbles* create();
    // The pictures it and its instructions make sprites of as it opens, for its opener to have decoded first.
    static std::vector<std::string> pictures();
    static qx::Scene* scene();

    bool init() override;
    ~Bubbles() override;

    void update(float dt) override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;

    // ---- set-up and start -------------------------------------------------------------------------------------
    void initVariables();
    void initImages();
    void createWorld();
    void startGame();
    void removeIntro();
    void preLoadTimeCount(float dt);

    // ---- bubbles ------------------------------------------------------------------------------------------------
    void createRandomBubble();
    b2Body* createBubbleBodyWithPosition(const qx::Vec2& point, int size);
    int generateBiasedChoice();
    int getRandomSpecialItem();
    int getRandomBubbleNumber();

    // ---- taps, bombs and pops ------------------------------------------------------------------------------------
    // The tap at a point of the game's space (what ccTouchBegan does once the frame's lock lets it).
    void tapAt(const qx::Vec2& point);
    void bubbleTouched(b2Body* body);
    void pushNearbyBubbles(const qx::Vec2& point);
    void explosionDelay(b2Body* body);
    void popAfterDelay(qx::Node* sender, b2Body* body);
    void popBody(b2Body* body);
    void popNearbyBubbles(const qx::Vec2& point);

    // ---- combos, clock and end -----------------------------------------------------------------------------------
    void processSpecialItemCombo();
    void dispComboWin(const char* name, int points);
    void timeCount(float dt);
    void startClockAfterDelay(float dt);
    void onTimeEnds(float dt);
    // The score the game closes with (raised to kMinScore), owed from the clock's end on.
    void oweEndScore();
    void updateTimeLabel();
    void updateScoreLabel();
    void removeNode(qx::Node* sender, qx::Node* node);
    qx::Color3B getColorForData(const bubblesBodyUserData* data) const;

    // ---- state, for the machine and tests -------------------------------------------------------------------------
    b2World* getWorld() const;
    int getScore() const { return m_nScore; }
    int getTimeLeft() const { return m_nTimeLeft; }
    int getFillWaves() const { return m_nFillWaves; }
    bool isClockRunning() const { return m_bClockRunning; }
    int getBombsPopped() const { return m_nBombsPopped; }
    int getClocksPopped() const { return m_nClocksPopped; }
    int getGemsPopped() const { return m_nGemsPopped; }
    BubbleIntroLayer* getIntro() const { return m_pIntro; }
    qx::LabelTTF* getTimeLabel() const { return m_pTimeLabel; }
    qx::LabelTTF* getScoreLabel() const { return m_pScoreLabel; }
    // The bubbles now in the world (bodies with their record).
    int getBubbleCount() const;
    static bubblesBodyUserData* dataOf(b2Body* body);

protected:
    Bubbles();
    void destroyBubble(b2Body* body);
    static qx::Sprite* bubbleSprite(int size, int number, int special);
    void addFloatingPoints(int points, const qx::Vec2& at);
    void addEmitter(const char* name, const qx::Vec2& at, qx::Node* parent, int zOrder);

    std::unique_ptr<BonusPhysics> m_physics;
    qx::Size m_sizeWindow;
    qx::Sprite* m_pBackground = nullptr;
    qx::Sprite* m_pScorePlate = nullptr;
    qx::Sprite* m_pTimePlate = nullptr;
    BubbleIntroLayer* m_pIntro = nullptr;
    qx::LabelTTF* m_pScoreLabel = nullptr;
    qx::LabelTTF* m_pTimeLabel = nullptr;
    int m_nScore = 0;
    int m_nTimeLeft = kStartTimeLeft;
    int m_nFillWaves = kFillWaves;
    int m_nShownSeconds = kStartTimeLeft / 2;
    int m_nShownScore = 0;
    int m_nBombsPopped = 0;
    int m_nClocksPopped = 0;
    int m_nGemsPopped = 0;
    b2Body* m_pGround = nullptr;
    bool m_bClockRunning = false;
    unsigned int m_nTickTockEffect = 0;
    bool m_bTouchLock = false;
    float m_fLabelScale = 1.f;
    bool m_bStarted = false;
};
