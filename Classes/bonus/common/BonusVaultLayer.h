#pragma once
// Bonus game number 3, the vault: a 30-second coin catch. After the start button, 1 to 3 coins or coin
// bags fall from above the screen every 0.5 s for 60 ticks; the player drags a coin box left and right
// along the bottom, and every coin that leaves the box after touching it (bounced off its top, slid off a
// side) is caught and adds its value (1, 2, 5, 10 or 25) to the box's total. The clock ticks 61 times; at
// the 61st the world and the clock stop and touches go off, and 2 s later the total goes back through the
// bonus base, which caps it at 8000; the machine owes it as its win from the 61st tick on.
//
// The world has no ground: coins that miss the box fall on for the rest of the game (up to 180 of them);
// caught coins are removed right after the step that caught them.
//
// Touches: ModalLayer's catch-all handler at -259, on only while the clock runs; it drags the box. Before
// that the start button's menu (tag kStartButtonTag on the item) takes the touch.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bonus/common/Bonus.h"
#include "bonus/common/BonusPhysics.h"

namespace qx {
class LabelTTF;
class LayerColor;
class MenuItem;
class ParticleSystemQuad;
class Scene;
class Sprite;
}  // namespace qx

class VelloraContactListener;

class BonusVaultLayer : public Bonus {
public:
    static constexpr int kKindCoin = 0;
    static constexpr int kKindBox = 1;
    static constexpr int kStartTimeLeft = 60;  // half seconds
    static constexpr float kClockInterval = 0.5f;
    static constexpr float kEndDelay = 2.f;
    static constexpr int kStartButtonTag = 3301;

    // One kind of coin: the draw (r = random % 100) at or above which it falls, checked from the first
    // entry on, its picture, value and start speed factor (times g_rY, m/s, downwards negative), and
    // whether it starts turned and spinning.
    struct CoinKind {
        int lowestDraw;
        const char* picture;
        int value;
        float speedFactor;
        bool spins;
    };
    // Indexed by kind; one table, tested.
    static const std::array<CoinKind, 5>& coinTable();

    static BonusVaultLayer* create();
    static qx::Scene* scene();
    // The pictures it makes sprites of as it opens and as coins fall, for its opener to have decoded first.
    static std::vector<std::string> pictures();
    ~BonusVaultLayer() override;

    bool init() override;
    void initVariables();
    void initLabels() {}
    void onExit() override;
    void draw() override;
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchMoved(qx::Touch* touch, qx::Event* event) override;

    void initImages();
    void initButtons();
    void createWorld();
    void createBoxWallBodys();
    void onStart(qx::Ref* sender);
    void timeCount(float dt);
    void createRandomCoin();
    int generateBiasedChoice();
    void createCoinBodyWithPosition(const qx::Vec2& point, int kind);
    void updateBoxWallBodysPosition();
    void tick(float dt);
    void updateTimeLabel();
    void updateScoreLabel();
    void onTimeEnds(float dt);
    void boxParticleActionWithPosition(const qx::Vec2& point);
    void dealloc();

    // The kind of a draw r in 0..99.
    static int kindForDraw(int r);

    // ---- state, for the machine and tests -----------------------------------------------------------------
    int getTimeLeft() const { return timeLeft; }
    // The box's total: the score.
    int getBoxValue() const;
    b2Body* getBox() const { return box; }
    BonusPhysics* getPhysics() const { return m_physics.get(); }
    VelloraContactListener* getContactListener() const { return contactListener.get(); }
    qx::Sprite* getBoxBottom() const { return boxBottom; }
    qx::Sprite* getBoxTop() const { return boxTop; }
    qx::MenuItem* getStartItem() const { return startItem; }
    qx::LabelTTF* getScoreLabel() const { return scoreLabel; }
    qx::LabelTTF* getTimeLabel() const { return timeLabel; }
    int getCoinCount() const;

protected:
    BonusVaultLayer() = default;
    void moveBoxTo(float x);

    std::unique_ptr<BonusPhysics> m_physics;
    qx::Size winSize;
    qx::Sprite* title = nullptr;
    qx::LayerColor* dimmer = nullptr;
    qx::MenuItem* startItem = nullptr;
    qx::LabelTTF* scoreLabel = nullptr;
    qx::LabelTTF* timeLabel = nullptr;
    int timeLeft = kStartTimeLeft;
    int shownSeconds = kStartTimeLeft / 2;
    int shownScore = 0;
    qx::Vec2 boxStart;
    b2Body* box = nullptr;
    qx::Sprite* boxTop = nullptr;
    qx::Sprite* boxBottom = nullptr;
    std::unique_ptr<VelloraContactListener> contactListener;
    qx::ParticleSystemQuad* boxEmitter = nullptr;
};
