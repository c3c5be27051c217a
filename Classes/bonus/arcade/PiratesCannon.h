#pragma once
// Bonus game number 19, the pirates' cannon, the own game of the machine "pirateslegends": the player slides a
// cannon along the bottom of the screen and fires cannon balls straight up; they rise, fall back and shrink as
// they fly away over a sea where ships sail across (a new one every 0.9 s). A ball that leaves a ship's circle
// while falling, deeper than the ship's depth line, sets it on fire: its points join the score, which starts at
// 10. One shot in 30 loads a fire ball: it scores nothing by contact, and when it ends it sets every ship still
// sailing on fire. The first "ship_3" hit of a game launches a lifeboat (60 points); when it comes near the
// middle of the screen during play the game shows it in a 7 s close-up, at most once, the clock, the ships and
// the physics standing still meanwhile. The clock runs 60 half-second steps and one more from the start button
// (30.5 s); 3 s later, balls still flying and ships still burning scoring until then, the score goes back
// through the bonus base's capped close.
//
// The host plays it by tag: the intro's go button is kStartButtonTag; then a touch moves the cannon (kCannonTag)
// to its x, down or dragged, and lifting it fires from there (not sooner than 0.25 s after the last shot, nor
// while the cannon recoils). The ships carry kShipTag, the lifeboat kLifeBoatTag: a ball falls back through the
// ships' lane 2 to 2.8 s after the shot, so fire ahead of a ship by 2.4 s of its sailing (its speed is in
// shipKinds()). The game ends on its own clock, 33.5 s after the go button (40.5 s with the close-up).
//
// The world (Box2D through BonusPhysics, gravity 10 m/s² down) steps the frame's time at one velocity and one
// position iteration, from init on, also under the intro. Balls are sensors: only the contact listener's rules
// decide a hit. Every picture is the machine's (Tools::imageNameByStageWithStage), stood in by a logged empty
// sprite of its size when missing; every draw (ship kinds, lanes, sides, a ball's spin, the fire ball) goes
// through RandomSource.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "bonus/arcade/BonusGameLayer.h"
#include "bonus/arcade/PiratesCannonContactListener.h"
#include "bonus/common/BonusPhysics.h"

namespace qx {
class LabelTTF;
class ParticleSystemQuad;
class Sprite;
}  // namespace qx

class PiratesCannonIntroLayer;

class PiratesCannon : public BonusGameLayer {
public:
    static constexpr const char* kStage = "pirateslegends";

    static constexpr int kStartScore = 10;
    static constexpr int kStartHalfSeconds = 60;
    static constexpr float kClockInterval = 0.5f;
    static constexpr float kSpawnInterval = 0.9f;
    static constexpr float kEndDelay = 3.f;
    static constexpr float kShotInterval = 0.25f;
    static constexpr float kBallSpeed = 15.f;            // m/s, straight up
    static constexpr float kDepthPerSecond = 290.9091f;  // how fast a ball flies away
    static constexpr float kSplashDepth = 860.f;
    static constexpr int kFireBallOdds = 30;
    static constexpr float kBurnTime = 2.f;
    static constexpr int kLifeBoatKind = 5;
    static constexpr int kLifeBoatPoints = 60;
    static constexpr float kLifeBoatSpeedShare = 0.25f;
    static constexpr float kZoomIn = 1.f;
    static constexpr float kZoomHold = 5.f;
    static constexpr float kZoomOut = 1.f;
    static constexpr float kZoomScale = 4.f;

    static constexpr int kStartButtonTag = 1901;
    static constexpr int kCannonTag = 1902;
    static constexpr int kShipTag = 1903;
    static constexpr int kLifeBoatTag = 1904;

    // One ship kind: drawn when a draw of 0..99 is at least lowestDraw (the rows in falling order of it).
    struct ShipKind {
        int lowestDraw;
        int kind;
        const char* image;
        int points;
        float speed;  // m/s
    };
    static const std::array<ShipKind, 4>& shipKinds();
    // The kind (1 to 4) a draw of 0..99 takes.
    static const ShipKind& kindForDraw(int draw);

    static PiratesCannon* create();
    // The pictures the game and its intro popup make sprites of as it opens, for its opener to have decoded first.
    static std::vector<std::string> pictures();
    ~PiratesCannon() override;

    bool init() override;
    void onExit() override;
    // The close-up's camera.
    void update(float dt) override;
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchMoved(qx::Touch* touch, qx::Event* event) override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;
    void ccTouchCancelled(qx::Touch*, qx::Event*) override {}

    void initVariables();
    void initImages();
    void createWorld();
    void createCannon();
    void startGame();
    // The intro's go button.
    void removeIntro();
    void onStart(qx::Ref* sender);

    void tick(float dt);
    void timeCount(float dt);
    void shipGenerator(float dt);
    void onTimeEnds(float dt);

    const ShipKind& generateBiasedChoice();
    void createRandomShip();
    // A ship of kind index type (0 to 3) entering at the point, sailing along direction.x (+1 right, -1 left);
    // none when a ball's picture lies where its picture would.
    b2Body* createShipBodyWithPosition(const qx::Vec2& position, const qx::Vec2& direction, int type);
    b2Body* createLifeBoat(b2Body* ship);
    b2Body* shootCannonBall();
    b2Body* shootFireBall();
    void processFireBall();
    void torchShip(b2Body* ship);
    void torchAllShips();
    void drownShip(b2Body* ship);

    void zoomInOnPosition(const qx::Vec2& focus, float zoomIn, float hold, float zoomOut, float scale,
                          qx::Node* subject);
    void onZoomAction(qx::Node* subject);
    void reset(qx::Node* subject);
    void scopeReset();

    void updateTimeLabel();
    void updateScoreLabel();
    void updateCannonPositionWithLocation(const qx::Vec2& location);

    // ---- state, for the machine, the host and tests ---------------------------------------------------------
    int getScore() const { return score; }
    int getHalfSecondsLeft() const { return halfSecondsLeft; }
    bool isRunning() const { return running; }
    bool isZooming() const { return zooming; }
    bool isZoomShown() const { return zoomShown; }
    bool isLifeBoatLaunched() const { return lifeBoatLaunched; }
    bool isFireBallLoaded() const { return fireBallLoaded; }
    float getTimeSinceShot() const { return timeSinceShot; }
    BonusPhysics* getPhysics() const { return m_physics.get(); }
    qx::Sprite* getCannon() const { return cannon; }
    qx::Sprite* getScope() const { return scope.get(); }
    qx::LabelTTF* getScoreLabel() const { return scoreLabel; }
    qx::LabelTTF* getTimeLabel() const { return timeLabel; }
    PiratesCannonIntroLayer* getIntroLayer() const { return introLayer; }
    static PiratesCannonBodyData* recordOf(b2Body* body) {
        return BonusPhysics::userDataOf<PiratesCannonBodyData>(body);
    }

protected:
    PiratesCannon() = default;

    void moveBall(b2Body* body, PiratesCannonBodyData& ball, float dt);
    void moveShip(b2Body* body, PiratesCannonBodyData& ship);
    // The body's picture leaves the scene and the body the world.
    void removeBody(b2Body* body, PiratesCannonBodyData& record);
    void splashAt(const qx::Sprite* ball);
    void showPoints(const qx::Vec2& at, int points);
    b2Body* addShipBody(const qx::Vec2& at, const b2Vec2& velocity, qx::Sprite* picture);
    bool isInWorld(const b2Body* body) const;

    qx::Sprite* background = nullptr;
    qx::Sprite* scoreBox = nullptr;
    qx::Sprite* timeBox = nullptr;
    // Owned by the game, its listener owned alongside: the world goes first (the destructor).
    std::unique_ptr<BonusPhysics> m_physics;
    qx::Size winSize;
    qx::LabelTTF* scoreLabel = nullptr;
    qx::LabelTTF* timeLabel = nullptr;
    qx::Sprite* cannonBallTemplate = nullptr;
    int startScore = kStartScore;
    int halfSecondsLeft = kStartHalfSeconds;
    int shownSeconds = kStartHalfSeconds / 2;
    int shownScore = kStartScore;
    int score = kStartScore;
    qx::Sprite* cannon = nullptr;
    PiratesCannonContactListener contactListener;
    PiratesCannonIntroLayer* introLayer = nullptr;
    bool fireBallLoaded = false;
    float timeSinceShot = kShotInterval;
    bool zooming = false;
    float zoomScale = kZoomScale;
    bool zoomShown = false;
    qx::Vec2 zoomFocus;
    // On the game's parent while the close-up shows; held so that a game leaving mid close-up takes it along.
    qx::RefPtr<qx::Sprite> scope;
    bool lifeBoatLaunched = false;
    bool running = false;
    bool started = false;
};
