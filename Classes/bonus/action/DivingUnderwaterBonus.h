#pragma once
// Bonus game number 27, diving underwater: a diver swims through a sea scene taller than the window, from
// the boat at the surface down to the floor. A tap sends him there (150 points a second, twice as fast
// upwards); the sea container is the camera and follows him up and down, held at the floor once he is
// deep enough. Eight chests on the floor and five bubbles in the water are taken by swimming onto them
// (the diver within 0.8 of the collectible's width and of its height, both open), each for 50 to 76.
//
// Air: 15 s under water, drawn 0.3 s a tick; at the surface line it refills 2 a tick every 0.04 s.
// Running out flashes the screen red twice, sends the diver up by himself, locks the taps and makes the
// 30-second clock run at 2 s a second until the refill is full again (the ninth tick from empty). The game
// ends when the clock reaches 0 or the last collectible is taken; a score below 300 is topped up to 300
// ("EXTRA SCORE AWARDED") before it goes back through the bonus base; the topped-up score is owed as the
// machine's win from the end on.
//
// Lines, in container coordinates (BH the background's height): the surface S = 0.22 BH (a tap above it
// stops the diver just above it, at 1.05 S), the lowest target L = -0.39 BH, the camera-hold line
// D = -0.3014 BH (the container then stands at 0.49 BH, the background's bottom just under the window's).
//
// Touches: the game's own handler at -260, claiming a touch only in play (not before the play button, not
// while out of air, not once the end has begun), so the info popup's play button (its menu at -259) gets
// the taps before the start. Every picture, particle system and sound comes from the feature package
// kFeature. Every draw (bubble offsets, points, the collect sound) goes through RandomSource.
//
// The host plays it by tag: the play button is kPlayButtonTag; then a tap anywhere is a swim (the
// collectibles carry kChestTag and kBubbleTag, the floor's lying below the window until the diver is deep);
// the game ends on its clock.

#include <string>
#include <vector>

#include "base/Ref.h"
#include "bonus/common/Bonus.h"

namespace qx {
class Animation;
class LabelBMFont;
class Node;
class ParticleSystemQuad;
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace qx

class DivingUnderwaterBonus : public Bonus {
public:
    static constexpr const char* kFeature = "diving_underwater";
    static constexpr int kCollectibleCount = 13;
    static constexpr int kStartTime = 30;
    static constexpr int kSpeed = 150;
    static constexpr double kFullAir = 15.0;
    static constexpr double kAirDrain = 0.3;
    static constexpr double kAirRefill = 2.0;
    static constexpr float kAirTickInterval = 0.3f;
    static constexpr float kRefillInterval = 0.04f;
    static constexpr int kBlinkAt = 5;
    static constexpr int kMinPoints = 50;
    static constexpr int kPointsRange = 27;
    static constexpr int kFloorScore = 300;
    static constexpr int kTouchPriorityAhead = -260;

    static constexpr float kSurfaceLine = 0.22f;    // of BH
    static constexpr float kLowestTarget = -0.39f;  // of BH
    static constexpr float kHoldLine = -0.3014f;    // of BH
    static constexpr float kHeldCamera = 0.49f;     // of BH

    static constexpr int kDiverMoveTag = 201611231;
    static constexpr int kCameraMoveTag = 201611232;
    static constexpr int kDiverAnimationTag = 201611234;
    static constexpr int kInfoMenuTag = 201611241;
    static constexpr int kPlayButtonTag = 201611242;
    static constexpr int kChestTag = 2716;
    static constexpr int kBubbleTag = 2717;

    // The pictures it makes sprites of as it opens (the sea, its chests and bubbles, the boat, the diver, the
    // gauges and the info screen), for its opener to have decoded first.
    static std::vector<std::string> pictures();
    static DivingUnderwaterBonus* create();
    static qx::Scene* scene();
    // A picture of the package; an empty sprite, logged, when the package lacks it.
    static qx::Sprite* featureSprite(const std::string& name);

    ~DivingUnderwaterBonus() override;
    bool init() override;
    void update(float dt) override;
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;

    void initScene();
    void showInfoScreen();
    void startGame(qx::Ref* sender = nullptr);
    // Swims to the point (container coordinates), within the surface and floor limits.
    void moveDiverToLocation(const qx::Vec2& target);
    void animateDiver();
    void checkForChest();
    void breathAir();
    void fillAirTimerTick(float dt);
    void airTimerTick(float dt);
    void startAirTimer();
    void timerTick(float dt);
    void startTimer();
    void playChestCollectSound();
    void showRedHitFlash();
    void endGame();
    void registerTouchDispatcher();
    void unregisterTouchDispatcher();
    void animateBoat();
    // The frames prefix1..prefixN of the package, each shown for delay seconds; an animation without
    // frames for a count below 1 or frames the package lacks.
    qx::Animation* getAnimationWithItemName(const std::string& prefix, float delay, int count);
    qx::Animation* getAnimationForFishWithFishNumber(int number);
    void startFish1Animation();
    void startFish2Animation();
    void startFish3Animation();
    qx::ParticleSystemQuad* emitterForName(const std::string& name);

    // ---- state, for the host and tests ----------------------------------------------------------------
    bool isRunning() const { return m_bRunning; }
    bool isGameOver() const { return m_bGameOver; }
    bool isCameraHeld() const { return m_bCameraHeld; }
    bool isOutOfAir() const { return m_bOutOfAir; }
    bool isAtSurface() const { return m_bAtSurface; }
    int getScore() const { return m_nScore; }
    int getTimeLeft() const { return m_nTimeLeft; }
    double getAir() const { return m_dAir; }
    const qx::Vec2& getTarget() const { return m_target; }
    qx::Node* getSeaContainer() const { return m_pSeaContainer; }
    qx::Node* getHud() const { return m_pHud; }
    qx::Sprite* getBackground() const { return m_pBackground; }
    qx::Sprite* getDiver() const { return m_pDiver; }
    qx::Sprite* getBoat() const { return m_pBoat; }
    qx::Sprite* getInfoPopup() const { return m_pInfoPopup; }
    qx::Sprite* getScoreBox() const { return m_pScoreBox; }
    qx::LabelBMFont* getTimerLabel() const { return m_pTimerLabel; }
    qx::LabelBMFont* getScoreLabel() const { return m_pScoreLabel; }
    qx::ProgressTimer* getAirFill() const { return m_pAirFill; }
    qx::ParticleSystemQuad* getDiverBubbles() const { return m_pDiverBubbles; }
    // The collectible of layout row 1..13 (none once taken), and those not yet taken, in layout order.
    qx::Sprite* getCollectible(int row) const;
    const std::vector<qx::RefPtr<qx::Sprite>>& getCollectibleList() const { return m_collectibles; }
    // The lines in container coordinates.
    float getSurfaceLine() const;
    float getLowestTarget() const;
    float getHoldLine() const;
    float getHeldCameraHeight() const;

protected:
    DivingUnderwaterBonus() = default;

    void addCollectibles();
    void addHud();
    // A fish of a group at its start, flapping; its swim is run by the group.
    qx::Sprite* addFish(int number, const qx::Vec2& start, float facing);
    void onMoveEnded();
    void leaveSurface();
    void collect(qx::Sprite* collectible);
    void showPoints(const qx::Vec2& at, int points);
    void blinkTimer();
    void onScoreShown();
    void awardExtraScore();
    void closeWithScore();

    qx::Size m_winSize;
    bool m_bRunning = false;
    bool m_bGameOver = false;
    bool m_bCameraHeld = false;
    bool m_bOutOfAir = false;
    bool m_bAtSurface = false;
    qx::Vec2 m_target;
    qx::Node* m_pSeaContainer = nullptr;
    qx::Node* m_pHud = nullptr;
    qx::Sprite* m_pBackground = nullptr;
    qx::Sprite* m_pDiver = nullptr;
    qx::Sprite* m_pBoat = nullptr;
    qx::Sprite* m_pCollectibles[kCollectibleCount] = {};
    qx::Sprite* m_pInfoPopup = nullptr;
    qx::Sprite* m_pTimerPanel = nullptr;
    qx::LabelBMFont* m_pTimerLabel = nullptr;
    qx::Sprite* m_pScoreBox = nullptr;
    qx::LabelBMFont* m_pScoreLabel = nullptr;
    qx::Sprite* m_pAirBar = nullptr;
    qx::ProgressTimer* m_pAirFill = nullptr;
    int m_nScore = 0;
    int m_nTimeLeft = kStartTime;
    int m_nSpeed = kSpeed;
    double m_dAir = kFullAir;
    qx::ParticleSystemQuad* m_pDiverBubbles = nullptr;
    qx::ParticleSystemQuad* m_pSeaBubbles = nullptr;
    unsigned int m_nMusicId = 0;
    unsigned int m_nBubblesId = 0;
    std::vector<qx::RefPtr<qx::Sprite>> m_collectibles;
};
