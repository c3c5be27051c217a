#pragma once
// The brick-breaker game of the ball machine: a full-window layer over the machine holding a wall of bricks
// between the reel board's top and the window's top, a paddle near the bottom and, once a game runs, a ball,
// a clock, a score and three lives. The side experience makes it when the machine opens (the wall masked,
// the paddle pushed about every 3 s), unmasks rows as balls are collected, calls startGame() at the third
// ball, and, after the game has posted kGameCompletedEvent, finishAndResetGame() for the next pattern.
//
// Physics is Box2D 2.4 stepped once a frame with the frame's time (10 velocity and 10 position iterations);
// 32 points make a metre and a body's position is its sprite's position / 32. Every body that shows a
// sprite carries it in its user data; brick fixtures carry kBlockTag and bullet fixtures kBulletTag.
// Contacts are only recorded while the world steps and handled after it (see tick()).
//
// Lifecycle: attract (creation, finishAndResetGame) -> started (startGame: bars, info popup, music) ->
// countdown (start button, or a lost ball with lives left) -> playing (ball launched, clock running) ->
// finished (wall cleared, clock at 0 or third ball lost: kGameCompletedEvent with the score). The wall's
// masks are independent of these states. Notifications posted: kRemoveBallFromStackEvent (no object) for
// each lost ball and kGameCompletedEvent with a dictionary holding the score as a double under kWinAmountKey.
//
// Files: DxballGameLayer.cpp (set-up, the wall, the game's states), DxballGameLayerStep.cpp (the frame step
// and touch steering), DxballGameLayerPowerUps.cpp (the falling power-up, the piercing and explosion balls,
// the guns), DxballBrickPatternTable.cpp (the ten walls).

#include <box2d/box2d.h>

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "nodes/Layer.h"

namespace qx {
class Action;
class LabelBMFont;
class ParticleSystemQuad;
class Sprite;
}  // namespace qx

class DxballGameContactListener;
class DxballSideExperienceRatesService;

class DxballGameLayer : public qx::Layer {
public:
    static constexpr const char* kTheme = "dxball";
    static constexpr const char* kGameCompletedEvent = "DXBALL_GAME_COMPLETED_EVENT";
    static constexpr const char* kRemoveBallFromStackEvent = "DXBALL_GAME_REMOVE_BALL_FROM_STACK_EVENT";
    static constexpr const char* kWinAmountKey = "WIN_AMOUNT_TAG";

    static constexpr int kInfoPopupTag = 1701112358;
    static constexpr int kBallTag = 1701112359;
    static constexpr int kBlockTag = 1701112360;
    static constexpr int kPaddleTag = 1701112361;
    static constexpr int kGunsTag = 1701112361;
    static constexpr int kClockActionTag = 1701112362;
    static constexpr int kSpecialtyTag = 1701112363;
    static constexpr int kBulletTag = 1701112364;
    static constexpr int kGunsActionTag = 1701112366;

    static constexpr float kPointsPerMetre = 32.f;
    static constexpr int kVelocityIterations = 10;
    static constexpr int kPositionIterations = 10;
    static constexpr int kPatternCount = 10;
    static constexpr int kPatternRows = 5;
    static constexpr int kPatternColumns = 12;
    static constexpr int kScoreLabelPoolSize = 25;
    static constexpr int kBallsPerGame = 3;

    // Collision categories and masks: two fixtures collide when each one's mask holds the other's category.
    static constexpr uint16_t kWallCategory = 0x0001, kWallMask = 0x001E;
    static constexpr uint16_t kBallCategory = 0x0002, kBallMask = 0x000D;
    static constexpr uint16_t kPaddleCategory = 0x0004, kPaddleMask = 0x0013, kPaddleSideMask = 0x0002;
    static constexpr uint16_t kBlockCategory = 0x0008, kBlockMask = 0x0012;
    static constexpr uint16_t kSpecialtyCategory = 0x0010, kSpecialtyMask = 0x0005;
    static constexpr uint16_t kBulletCategory = 0x0012, kBulletMask = 0x0009;
    static constexpr uint16_t kPiercingBallMask = 0x0005, kPiercingSensorMask = 0x000D;

    // Power-up kinds, as a cell's "specialty" and the falling sprite's user object hold them.
    enum Specialty { SPECIALTY_NONE = 0, SPECIALTY_PIERCING = 1, SPECIALTY_GUNS = 2, SPECIALTY_EXPLOSION = 3 };

    using PatternRow = std::array<int, kPatternColumns>;
    using Pattern = std::array<PatternRow, kPatternRows>;
    // The ten walls, row 0 the lowest on screen; 0 an empty cell, 1 to 5 a brick of that look
    // (DxballBrickPatternTable.cpp).
    static const std::array<Pattern, kPatternCount>& brickPatterns();
    // The pattern of a stored id: the id modulo 10, and 0 for a negative id (an id kept by an older build or a
    // damaged store), so the wall never reads outside the table.
    static int patternIndexForId(int id);

    // A new autoreleased layer over a reel board of that size and centre; nullptr when it cannot be set up.
    // The pictures startGame makes sprites of, for its opener to have decoded first.
    static std::vector<std::string> startPictures();
    static DxballGameLayer* createWithBgboardSize(const qx::Size& boardSize, const qx::Vec2& boardPosition);
    bool initWithBgboardSize(const qx::Size& boardSize, const qx::Vec2& boardPosition);
    ~DxballGameLayer() override;

    // ---- what the side experience calls -----------------------------------------------------------------
    // Opens a game: the bars drop in, the paddle's pushes stop, the info popup waits for its start button.
    void startGame();
    // Unmasks the bricks of a row, at once or with a copy of each brick falling onto it; rows outside the
    // wall are ignored.
    void removeMaskFromBlocksInRow(int row, bool instant);
    // Clears a finished game and builds the wall of the next pattern (saved for the next visit).
    void finishAndResetGame();
    int getCurrentPattern() const { return m_patternId; }
    DxballSideExperienceRatesService* getRatesService() const { return m_ratesService; }

    // ---- the game's steps ---------------------------------------------------------------------------------
    // One frame (DxballGameLayerStep.cpp): the world steps, sprites follow their bodies, recorded contacts are
    // handled.
    void tick(float dt);
    void stopBgMusic();
    void updateTimerBarLabel();
    void updateScoreLabel();
    void putPaddleBackToInitPosition();
    void removeInfoPopupAndStartGame(qx::Ref* sender);
    void showBlockHitScoreAnimationWithScore(int points, const qx::Vec2& point, float scale = 0.8f);
    void onBlockHitWithScore(int points, const qx::Vec2& point);
    void resetGame();

    // ---- power-ups (DxballGameLayerPowerUps.cpp) ----------------------------------------------------------
    // Releases a power-up of that kind at a point of the window; nothing while one is already falling.
    void dropSpecialtyTowardsPaddle(int kind, const qx::Vec2& point);
    void onSpecialtyHitPaddle();
    void onSpecialtyHitBottom();
    void removeSpecialty();
    void startShootingFromGunsPaddle();
    void stopShootingFromGunsPaddleAndRemoveGunsPaddle();
    void removeGunsPaddle();
    void onBulletHitBlock(b2Body* block, b2Body* bullet);
    void onBulletHitTopBorder(b2Body* bullet);
    void removeBullet(b2Body* bullet);

    // ---- touch steering (DxballGameLayerStep.cpp) --------------------------------------------------------------
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchMoved(qx::Touch* touch, qx::Event* event) override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;
    void ccTouchCancelled(qx::Touch* touch, qx::Event* event) override;

    // ---- state, for the side experience, the host and tests -------------------------------------------------
    bool isRunning() const { return m_running; }
    bool isTimerPaused() const { return m_timerPaused; }
    bool isExplosionMode() const { return m_explosionMode; }
    int getScore() const { return m_score; }
    int getSecondsLeft() const { return m_secondsLeft; }
    int getBallsLeft() const { return m_ballsLeft; }
    b2World* getWorld() const { return m_world.get(); }
    b2Body* getBallBody() const { return m_ballBody; }
    b2Fixture* getBallFixture() const { return m_ballFixture; }
    b2Fixture* getPiercingSensorFixture() const { return m_piercingSensorFixture; }
    b2Body* getPaddleBody() const { return m_paddleBody; }
    b2Body* getSpecialtyBody() const { return m_specialtyBody; }
    b2Fixture* getBottomWall() const { return m_bottomWall; }
    b2Fixture* getTopWall() const { return m_topWall; }
    qx::Sprite* getPaddleSprite() const { return m_paddleSprite; }
    qx::Sprite* getBallSprite() const { return m_ballSprite; }
    qx::LabelBMFont* getTimerLabel() const { return m_timerLabel; }
    qx::LabelBMFont* getScoreLabel() const { return m_scoreLabel; }
    const std::vector<std::vector<qx::Sprite*>>& getBlockGrid() const { return m_blockGrid; }
    // The brick body of a cell sprite (matched by the cell's "id"), or nullptr once it is gone.
    b2Body* getBodyForSprite(qx::Sprite* cell) const;
    // The integer `key` ("id", "row", "col", "type", "specialty") of a cell sprite's record; -1 without one.
    static int cellValue(qx::Sprite* cell, const char* key);
    // Score labels waiting in the pool (25 unless more popups than that are in flight).
    size_t getScoreLabelPoolSize() const { return m_scoreLabelPool.size(); }

protected:
    DxballGameLayer() = default;

private:
    enum class State { ATTRACT, STARTED, COUNTDOWN, PLAYING, FINISHED };

    void registerTouchDispatcher();
    void unregisterTouchDispatcher();
    void destroyTouchJoint();
    void fireVolley();
    qx::Sprite* picture(const std::string& name) const;
    qx::LabelBMFont* label(const std::string& text, const std::string& font) const;
    qx::LabelBMFont* makeScoreLabel() const;
    void initWorld();
    void initPaddle();
    void startPaddleAutoMovement();
    void pushPaddle();
    void initBlocksWithPatternId(int id);
    void removeMask(qx::Node* copy, qx::Sprite* cell);
    void initBars();
    void showInfoPopup();
    void startBgMusic();
    void initCountDownAndInitBall();
    void initBall();
    void removeBall();
    void startOrResumeTimer();
    void onClockTick();
    void onLostBall();
    void finishGame();
    void stopGame();
    void removeRemainingBullets();
    void removeSceneViews();
    void resetStateAndBuildWall();
    void scheduleStep();
    void unscheduleStep();
    // The brick hit of the step: counts and marks the hit brick (and, in explosion mode, its neighbours of
    // the same type), releases the power-up of any visited cell, scores the count.
    void hitBlock(qx::Sprite* block, std::vector<b2Body*>& marked);
    // Destroys a body with everything of this layer that points at it.
    void destroyBody(b2Body* body);
    b2Body* createBody(b2BodyType type, const b2Vec2& position, qx::Sprite* sprite);
    // The collision filter of a fixture: its category and the categories it meets.
    static b2Filter collisionFilter(uint16_t category, uint16_t mask);
    // A box fixture of the given size in points, centred on its body, filtered by category and mask, with the
    // tag in its user data.
    static b2Fixture* addBoxFixture(b2Body* body, const qx::Size& size, float density, float friction,
                                    float restitution, uint16_t category, uint16_t mask, uintptr_t tag = 0,
                                    bool sensor = false);
    static qx::Sprite* spriteOf(b2Body* body);

    b2Body* m_groundBody = nullptr;

    std::vector<qx::Sprite*> m_emptyCells;
    std::deque<qx::LabelBMFont*> m_scoreLabelPool;  // retained
    std::vector<qx::Sprite*> m_blockList;           // retained
    qx::Size m_windowSize;
    qx::Size m_boardSize;
    qx::Vec2 m_boardPosition;
    float m_launchImpulse = 15.f;
    float m_maxBallSpeed = 20.f;
    float m_minBallSpeed = 12.f;
    float m_blockGap = 5.f;
    qx::Sprite* m_timerBar = nullptr;
    qx::Sprite* m_scoreBar = nullptr;
    qx::LabelBMFont* m_timerLabel = nullptr;
    qx::LabelBMFont* m_scoreLabel = nullptr;
    std::unique_ptr<b2World> m_world;
    b2Fixture* m_topWall = nullptr;
    b2Fixture* m_bottomWall = nullptr;
    qx::Sprite* m_paddleSprite = nullptr;
    b2Body* m_paddleBody = nullptr;
    b2Fixture* m_paddleFixture = nullptr;
    b2Fixture* m_paddleSideFixtures[2] = {nullptr, nullptr};
    qx::Sprite* m_ballSprite = nullptr;
    b2Body* m_ballBody = nullptr;
    b2Fixture* m_ballFixture = nullptr;
    qx::Sprite* m_specialtySprite = nullptr;
    b2Body* m_specialtyBody = nullptr;
    b2Fixture* m_specialtyFixture = nullptr;
    b2Fixture* m_piercingSensorFixture = nullptr;
    qx::Sprite* m_gunsSprite = nullptr;
    qx::ParticleSystemQuad* m_ballEffectEmitter = nullptr;
    b2MouseJoint* m_touchJoint = nullptr;
    std::unique_ptr<DxballGameContactListener> m_contactListener;
    float m_lastBallHeight = 0.f;
    int m_piercingSoundHandle = 0;
    int m_score = 0;
    int m_secondsLeft = 0;
    bool m_running = false;
    bool m_timerPaused = true;
    int m_ballsLeft = 0;
    int m_patternId = 0;
    bool m_pushDirection = false;
    qx::Action* m_gunsAction = nullptr;
    bool m_explosionMode = false;
    std::vector<std::vector<qx::Sprite*>> m_blockGrid;
    DxballSideExperienceRatesService* m_ratesService = nullptr;  // retained
    bool m_stepScheduled = false;
    State m_state = State::ATTRACT;
};
