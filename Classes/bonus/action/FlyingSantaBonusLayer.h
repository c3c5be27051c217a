#pragma once
// The flying-Santa bonus of the Christmas machine: a 30-second catch game. Gifts fly in from the right along
// seven lanes; the player drags Santa onto them; each caught item adds its value to the score; a gingerbread
// power-up speeds everything up for 2 s and sends a stream of gifts in a zigzag over the lanes. 4 s after the
// time is up the score goes to the Christmas machine (ChristmasBaseStage::removeBonusLayer), which removes
// the layer and shows the bonus win; the machine owes it as its bonus win from the time's end already.
//
// It is a plain layer, not a Bonus: no responder, no popup count. Like every bonus it holds the promotion
// popups back from its creation until it hands its score over (or leaves the screen without doing so), so no
// offer covers it mid-game.
//
// Touches: one targeted handler at -259 that swallows every touch; a touch that begins or moves sends Santa
// towards it, clamped to the playing area (the layer less the time panel's height at the top). The help
// screen (FlyingSantaIntro), a popup over it, keeps touches from it until its go button (kStartButtonTag)
// starts the clock; Santa bobs and the sky scrolls already, but nothing spawns before.
//
// Draws, each through RandomSource, in this order per spawn: the kind (% 100: a power-up below 10, outside
// bonus speed only), the lane (% 100 for the zigzag's step during bonus speed, else % 7), whether a special
// gift comes too (% 100 below 20), and for it the lane offset (% 7) and, from a middle lane, its side (% 100).
// A lane index outside 0..6 flies on lane 6, the top one.

#include <string>
#include <vector>

#include "base/Types.h"
#include "nodes/Layer.h"
#include "renderer/PicturesAhead.h"

namespace qx {
class Array;
class LabelTTF;
class Sprite;
}  // namespace qx

class BaseStage;
class Collectable;
class FlyingSantaIntro;
class ParallaxBackground;
class Santa;

class FlyingSantaBonusLayer : public qx::Layer {
public:
    static constexpr int kStartButtonTag = 2203001;
    static constexpr int kSantaTag = 2203002;
    static constexpr int kIntroTag = 2203003;
    // The priority of the popups: the machine's menus below take no touch while the game is on.
    static constexpr int kTouchPriority = -259;
    static constexpr int kLaneCount = 7;
    static constexpr float kGameTime = 30.f;
    static constexpr float kStartSpeed = 320.f;
    static constexpr float kSpawnInterval = 0.5f;
    static constexpr float kSantaAcceleration = 800.f;
    static constexpr float kBonusSpeed = 480.f;
    static constexpr float kBonusSpawnShift = 0.48f;
    static constexpr float kMinSpawnInterval = 0.15f;
    static constexpr float kMaxSpawnInterval = 0.5f;
    static constexpr float kBonusSpeedTime = 2.f;
    static constexpr int kBonusSpawns = 15;
    static constexpr float kEndDelay = 4.f;
    static constexpr float kTimeLabelInterval = 0.5f;
    static constexpr int kPowerUpChance = 10;
    static constexpr int kSpecialGiftChance = 20;
    static constexpr const char* kHoHoHoSound = "flying_santa_hohoho.mp3";
    static constexpr const char* kPickupSound = "flying_santa_pickup.mp3";
    static constexpr const char* kMusic = "flying_santa_background_music.mp3";

    static FlyingSantaBonusLayer* create();
    // The pictures the game makes sprites of (its sky, Santa, what he collects, its panels and its help screen),
    // for its opener to have decoded first.
    static std::vector<std::string> pictures();
    ~FlyingSantaBonusLayer() override;
    bool init() override;
    void onExit() override;
    void update(float dt) override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchMoved(qx::Touch* touch, qx::Event* event) override;

    // The intro's go button: the music, the time label's refresh and the per-frame game start.
    void notifyIntroRemoval();
    void updateTimeLabel(float dt = 0.f);
    void spawnCollectable();
    void spawnSpecialGift(int lane, float speed);
    void pickupCollectable(Collectable* item);
    void startBonusSpeed();
    void stopBonusSpeed(float dt = 0.f);
    void endGame();
    void removeAndDisplayBonusWin(float dt = 0.f);
    // Santa towards a point in layer space, clamped to the playing area.
    void moveSanta(const qx::Vec2& point);

    // The open machine's bonus picture of that name; a bare sprite of the fallback size (logged) when the
    // picture is missing, so the game still plays without its art.
    static qx::Sprite* createPicture(const std::string& name, const qx::Size& fallbackSize);

    // The lane's point; an index outside 0..6 gives lane 6.
    const qx::Vec2& getLane(int index) const;
    // The layer's size less the time panel's height.
    const qx::Size& getPlayingArea() const { return m_playArea; }
    bool isPlaying() const { return m_bPlaying; }
    bool isEnded() const { return m_bEnded; }
    bool isBonusSpeed() const { return m_bBonusSpeed; }
    int getScore() const { return m_nScore; }
    float getTimeLeft() const { return m_fTimeLeft; }
    float getCurrentSpeed() const { return m_fCurrentSpeed; }
    float getTargetSpeed() const { return m_fTargetSpeed; }
    float getSpawnCountdown() const { return m_fSpawnCountdown; }
    float getSpawnInterval() const { return m_fSpawnInterval; }
    int getBonusLane() const { return m_nBonusLane; }
    int getBonusSpawnsLeft() const { return m_nBonusSpawnsLeft; }
    qx::Array* getCollectables() const { return m_pCollectables; }
    Santa* getSanta() const { return m_pSanta; }
    ParallaxBackground* getBackground() const { return m_pBackground; }
    FlyingSantaIntro* getIntro() const;
    qx::LabelTTF* getScoreLabel() const { return m_pScoreLabel; }
    qx::LabelTTF* getTimeLabel() const { return m_pTimeLabel; }

protected:
    FlyingSantaBonusLayer() = default;
    // Places a spawned item just past the right edge on its lane with that speed, in the layer and the array.
    void launch(Collectable* item, int lane, float speed);
    void removeCollectable(Collectable* item);
    // The Christmas machine the score goes to: the parent, else the open one; null without either.
    BaseStage* getMachine() const;
    // The rule of the spawn interval: strictly between the bounds it stays, below the lower one it becomes
    // the lower one, anything else the upper one.
    static float limitSpawnInterval(float interval);

    Santa* m_pSanta = nullptr;
    ParallaxBackground* m_pBackground = nullptr;
    qx::Sprite* m_pScorePanel = nullptr;
    qx::Sprite* m_pTimePanel = nullptr;
    qx::LabelTTF* m_pScoreLabel = nullptr;
    qx::LabelTTF* m_pTimeLabel = nullptr;
    qx::Array* m_pCollectables = nullptr;
    // The pictures of the items that fly in, held while the game lasts: a kind spawned again after its last
    // item has gone decodes nothing in that frame.
    qx::PicturesAhead m_itemPictures;
    std::vector<qx::Vec2> m_lanes;
    qx::Size m_playArea;
    int m_nScore = 0;
    float m_fTimeLeft = kGameTime;
    float m_fCurrentSpeed = kStartSpeed;
    float m_fTargetSpeed = kStartSpeed;
    float m_fSpawnCountdown = kSpawnInterval;
    float m_fSpawnInterval = kSpawnInterval;
    bool m_bBonusSpeed = false;
    int m_nBonusLane = 0;
    int m_nBonusSpawnsLeft = 0;
    bool m_bPlaying = false;
    bool m_bEnded = false;
    bool m_bScoreHandedOver = false;
    bool m_bPromotionsHeld = false;
};
