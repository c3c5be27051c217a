#pragma once
// Bonus game number 4, the gem miner: a 30-second laser game in space. After the Go button of its
// instructions popup, two mirrored belts carry gems, asteroids and power-ups in from both sides (one item
// each every 0.8 s, kinds drawn 2/2/5/5/11/30/45 in 100 for clock/potion/small gem/big gem/big asteroid/
// medium gem/small asteroid), and once a game, while 10 s or more are left, a one-in-25 chance sends a flying
// saucer across. A tap fires a beam from the cannon towards the point (refused beyond 65 degrees from
// straight down); while one beam is out a second, the extra beam, can be fired. The first item, in order of
// creation, under a beam's tip on its way out is caught and pulled back at pullStrength - weight (clamped to
// 1..150) and its points are added when it arrives. A potion adds 50 to the pull for 6 s (they stack), a clock
// stops the game clock for 10 ticks (a second clock restarts the 10).
//
// The clock counts half-seconds from 60: 61 ticks without clocks, then everything on screen freezes where it
// is (catches under way are never collected), and 2 s later the score, raised to at least 200, goes back
// through the bonus base, which caps it at 8000.
//
// Touches: the screen's own handler at -260, one ahead of the popups', swallowing, and on only from Go to the
// end; before Go the popup's Go button takes the touch. Every draw goes through RandomSource: per item the
// kind (% 100) and, for gems and asteroids, the picture's number; per spawn tick, after the two items, the
// saucer's % 25.

#include <string>
#include <vector>

#include "bonus/common/Bonus.h"

namespace qx {
class LabelTTF;
class Node;
class ParticleSystemQuad;
class Scene;
class Sprite;
}  // namespace qx

class BeamSprite;
class Gem;
class GemMinerIntroLayer;

class GemMinerLayer : public Bonus {
public:
    static constexpr int kStartTimeLeft = 60;  // half seconds
    static constexpr float kClockInterval = 0.5f;
    static constexpr float kSpawnInterval = 0.8f;
    static constexpr float kStartPullStrength = 50.f;
    static constexpr float kPotionStrength = 50.f;
    static constexpr float kPotionSeconds = 6.f;
    static constexpr int kFreezeTicks = 10;
    static constexpr float kMaxBeamAngle = 65.f;
    static constexpr int kSaucerChance = 25;
    static constexpr int kSaucerLowestTimeLeft = 20;
    static constexpr int kMinScore = 200;
    static constexpr float kEndDelay = 2.f;
    static constexpr float kBeamSpeed = 150.f;  // tenths of a point per second, times heightScale

    static GemMinerLayer* create();
    // The pictures it and its instructions make sprites of as it opens, for its opener to have decoded first.
    static std::vector<std::string> pictures();
    static qx::Scene* scene();
    bool init() override;
    ~GemMinerLayer() override;

    void registerWithTouchDispatcher() override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;

    void initImages();
    void startGame();
    void removeIntro();
    void initConveyers();
    qx::Sprite* addWheelWithDir(bool anticlockwise);

    void gemGenerator(float dt);
    void createRandomGemWithDir(bool fromRight);
    int returnRandomGemType();
    void tryCreateFlyingSaucer();
    // The kind of a kind's name ("SMALL_GEM" ...); any other name gives 0.
    static int returnGemType(const std::string& name);
    // The kind of a draw r in 0..99.
    static int gemTypeForDraw(int r);

    // A shot at a point of the screen, as a tap's end fires it.
    void shootAt(const qx::Vec2& target);
    void fireBeam(BeamSprite* beam, const qx::Vec2& target, qx::Sprite* cannon);
    void monitorNormalBeam(float dt);
    void monitorExtraBeam(float dt);
    void handleCollisionsForBeam(BeamSprite* beam);
    float pullSpeedForWeight(float weight) const;
    float timeFromSource(const qx::Vec2& from, const qx::Vec2& to, float speed) const;
    void stopMonitoringBeam(qx::Node* sender, BeamSprite* beam);
    void removeBeam(qx::Node* sender, BeamSprite* beam);
    void removeGem(qx::Node* sender, Gem* gem);

    void processGemCollect(Gem* gem);
    void addScore(int points);
    void updateScoreLabel();
    void performSpecialAbility(Gem* gem);
    void resetPullStrength();

    void timeCount(float dt);
    void updateTimeLabel();
    void onTimeEnds(float dt);

    void removeNode(qx::Node* sender, qx::Node* node);
    void removeEmitter(qx::Node* sender, qx::ParticleSystemQuad* emitter);
    void removeSceneCache();

    // ---- state, for the machine and tests -----------------------------------------------------------------
    int getScore() const { return score; }
    int getTimeLeft() const { return timeLeft; }
    int getFreezeTicks() const { return freezeTicks; }
    float getPullStrength() const { return pullStrength; }
    int getPotionsActive() const { return potionsActive; }
    bool isNormalBeamOut() const { return normalBeamOut; }
    bool isExtraBeamOut() const { return extraBeamOut; }
    bool isSaucerLaunched() const { return saucerLaunched; }
    bool isPlaying() const { return playing; }
    BeamSprite* getNormalBeam() const { return normalBeam; }
    BeamSprite* getExtraBeam() const { return extraBeam; }
    const std::string& getNormalBeamImage() const { return normalBeamImage; }
    const std::string& getExtraBeamImage() const { return extraBeamImage; }
    const std::vector<Gem*>& getItems() const { return items; }
    GemMinerIntroLayer* getIntro() const { return intro; }
    qx::Sprite* getCannon() const { return cannon; }
    qx::Sprite* getBelt() const { return belt; }
    qx::LabelTTF* getScoreLabel() const { return scoreLabel; }
    qx::LabelTTF* getTimeLabel() const { return timeLabel; }
    float getHeightScale() const { return heightScale; }

protected:
    GemMinerLayer() = default;
    qx::Sprite* sprite(const std::string& baseName);
    void runItemPath(Gem* gem, bool fromRight);
    void stopGame();

    qx::Sprite* background = nullptr;
    qx::Sprite* scorePlate = nullptr;
    qx::Sprite* timePlate = nullptr;
    qx::LabelTTF* scoreLabel = nullptr;
    qx::LabelTTF* timeLabel = nullptr;
    qx::Sprite* spaceship = nullptr;
    qx::Sprite* cannon = nullptr;
    qx::Sprite* extraCannon = nullptr;
    BeamSprite* normalBeam = nullptr;
    BeamSprite* extraBeam = nullptr;
    qx::Sprite* belt = nullptr;
    qx::Sprite* mirroredBelt = nullptr;
    qx::ParticleSystemQuad* trailEmitter = nullptr;
    qx::ParticleSystemQuad* trailEmitter2 = nullptr;
    GemMinerIntroLayer* intro = nullptr;
    std::string normalLaserImage = "Others/SpaceGems/normalLaser";
    std::string extraLaserImage = "Others/SpaceGems/extraLaser";
    std::string strengthLaserImage = "Others/SpaceGems/strengthLaser";
    std::string normalBeamImage;
    std::string extraBeamImage;
    unsigned tickTockEffect = 0;
    float pullStrength = kStartPullStrength;
    int score = 0;
    int timeLeft = kStartTimeLeft;
    int freezeTicks = 0;
    bool normalBeamOut = false;
    bool extraBeamOut = false;
    bool saucerLaunched = false;
    int potionsActive = 0;
    float heightScale = 1.f;
    // Retained while they are in the list, in the order of creation.
    std::vector<Gem*> items;
    qx::Size winSize;
    float labelScale = 1.f;
    bool playing = false;
};
