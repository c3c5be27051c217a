#pragma once
// Falling Gifts, the Christmas machine's timed bonus game: for 30 s gifts fall from above the top edge in a
// Box2D world (32 points a metre, gravity 5 m/s² downwards, no floor or walls) and each touched gift adds
// its value to the score. Special gifts: a parachute (a sensor that passes through the others) bursts into
// ten purple gifts, a dynamite touches every untouched gift within 10 m (a dynamite in reach blasts in turn,
// a parachute in reach bursts), a gold gift is worth 20.
//
// Flow: the introduction (FallingGiftsIntroLayer) first, with the world already stepping; its start button
// starts the music and the clock, a tick every 0.5 s that spawns 1 to 3 gifts. Tick 61 (30.5 s) stops the
// clock, the frame update and the touches; 2 s later the score goes to the open Christmas machine
// (removeBonusLayer), which takes the game off and shows the bonus win.
//
// Touches: one targeted handler at -260 that claims every touch it is offered; one touch a frame at most
// (the lock clears each frame and at touch end). Draws, all through RandomSource: per spawn the kind
// (% 100), x, y, then the gift's spin (a word for the size, a word for the sign); the spawn count per tick.
//
// Like every bonus game it holds the promotion popups back from its creation until it hands its score over
// (or leaves the screen before), so no offer covers it mid-game.
//
// Bodies are destroyed outside the world step only, and every walk of the body list takes the next body
// before the current one may go. A gift's record belongs to its body and goes with it.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/ModalLayer.h"

class b2Body;
class b2World;
class FallingGiftsIntroLayer;

namespace qx {
class LabelTTF;
class Sprite;
class Texture2D;
}  // namespace qx

class FallingGifts : public ModalLayer {
public:
    enum Special { kPlain = 0, kParachute = 1, kDynamite = 2, kGold = 3 };
    struct GiftKind {
        const char* picture;
        bool kinematic;
        float fallSpeed;
        bool spins;
        int value;
        Special special;
    };
    // The record each gift body carries (its user data).
    struct GiftRecord {
        uint64_t id = 0;
        int special = kPlain;
        int touched = 0;
        qx::Sprite* picture = nullptr;
        int value = 0;
        int kind = 0;
        b2Body* body = nullptr;
    };

    static constexpr int kTouchPriority = -260;
    static constexpr int kIntroZOrder = 20;
    static constexpr int kGiftZOrder = 4;
    static constexpr int kStartCounter = 60;
    static constexpr float kTick = 0.5f;
    static constexpr float kEndDelay = 2.f;
    static constexpr float kPointsPerMetre = 32.f;
    static constexpr float kBlastRadius = 10.f;
    static constexpr int kClusterSize = 10;
    static constexpr int kKindCount = 6;
    static constexpr const char* kStage = "christmas";

    static const GiftKind& giftKind(int kind);
    // The kind of a draw r (0 to 99): 0-3 gold, 4-10 dynamite, 11-18 parachute, 19-30 purple, 31-50 green,
    // 51-99 orange.
    static int kindForDraw(uint32_t r);

    static FallingGifts* create();
    // The pictures the game makes sprites of (its plates, the gifts and its introduction), for its opener to have
    // decoded first.
    static std::vector<std::string> pictures();
    ~FallingGifts() override;
    bool init() override;
    void onExit() override;
    void update(float dt) override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;

    void initVariables();
    void initImages();
    void createWorld();
    void startGame();
    void removeIntro();
    void onStart(qx::Ref* sender = nullptr);
    void timeCount(float dt);
    void onTimeEnds(float dt);
    int generateBiasedChoice();
    void createRandomCoin();
    b2Body* createGiftBodyWithPosition(const qx::Vec2& point, int kind);
    void giftTouched(b2Body* body);
    void giftClusterFromPosition(const qx::Vec2& point);
    void giftBlastFromPosition(const qx::Vec2& point);
    void removeNode(qx::Ref* sender, qx::Node* node);
    void updateTimeLabel();
    void updateScoreLabel();
    // A touch at a point of the layer, as the touch handler takes it: whether a gift was hit.
    bool touchAt(const qx::Vec2& point);

    int getScore() const { return m_nScore; }
    int getTimeCounter() const { return m_nTimeCounter; }
    bool isTouchLocked() const { return m_bTouchLock; }
    bool isClockRunning() const { return m_bClockRunning; }
    bool isEnded() const { return m_bEnded; }
    b2World* getWorld() const { return m_pWorld.get(); }
    // The gift records alive, newest first (the world's order).
    std::vector<GiftRecord*> getGifts() const;
    FallingGiftsIntroLayer* getIntro() const { return m_pIntro; }
    qx::LabelTTF* getScoreLabel() const { return m_pScoreLabel; }
    qx::LabelTTF* getTimeLabel() const { return m_pTimeLabel; }

protected:
    FallingGifts();
    void destroyGift(b2Body* body);
    void makeWorld();

    int m_nScore = 0;
    int m_nTimeCounter = kStartCounter;
    int m_nShownTime = kStartCounter / 2;
    int m_nShownScore = 0;
    bool m_bTouchLock = false;
    bool m_bClockRunning = false;
    bool m_bEnded = false;
    bool m_bScoreHandedOver = false;
    bool m_bPromotionsHeld = false;
    uint64_t m_nNextId = 1;
    std::unique_ptr<b2World> m_pWorld;
    std::unordered_map<uint64_t, GiftRecord*> m_gifts;
    // The gift kinds' pictures, held while the game lasts: a kind comes again after its last gift has gone, and
    // its picture must not be let go and decoded again in the frame it falls from.
    std::vector<qx::Texture2D*> m_heldGiftPictures;
    qx::Size m_size;
    qx::Sprite* m_pBackground = nullptr;
    qx::Sprite* m_pScorePlate = nullptr;
    qx::Sprite* m_pTimePlate = nullptr;
    qx::LabelTTF* m_pScoreLabel = nullptr;
    qx::LabelTTF* m_pTimeLabel = nullptr;
    FallingGiftsIntroLayer* m_pIntro = nullptr;
};
