#pragma once
// Bonus game number 13, the crane blocks: a 45-second tower-building game. A crane swings a block near the
// top of the screen; a tap drops it onto the tower (Box2D, 32 points a metre, gravity -9.89). Every block
// that lands on the tower scores by its width (trunc((300 - width) x 0.5); narrow blocks score more), the
// bonus block (the sixth picture, tag kBonusBlockTag) adds 50, and the crane swings wider and faster with
// every new block. The first block, placed at the start, makes the score 300. The game ends when the clock
// runs out, when the tower has ten blocks (that landing's width score is not added), or when the block
// dropped last lies lower than the tower should reach; at the end the score is raised to 300 when below,
// and 4.5 s later it goes back through the bonus base, which caps it at 8000.
//
// A landing is a contact between the block dropped last and another block, counted once per block,
// whichever of the two Box2D reports as A. The tower test measures from the ground's top (0.11 H): the
// game is over when the top of the block dropped last lies more than half its height below the ground's
// top plus the heights of all blocks dropped so far (a block that missed the tower, or a fallen tower).
//
// The view: the game's node camera climbs 1.5 points a frame by the first block's height for every
// landing, and the crane climbs with it; the head-up display (clock, score, block counter, ruler, the
// instructions) lies outside the scrolled game, on the opener's node (the one given to create, else the
// node the game is added to) at z-order 25, from when the game enters until it leaves.
//
// Touches: the game's own handler at -260, claiming a touch only when it drops a block (a block hangs,
// the crane is not beyond 0.75 W, the game is not over). The instructions' play button (tag kPlayButtonTag,
// in the menu kInfoMenuTag at -260) starts the game. Every picture, sound and the dust come from the
// feature package kFeature.

#include <memory>
#include <string>
#include <vector>

#include "bonus/common/Bonus.h"
#include "bonus/common/BonusPhysics.h"

namespace qx {
class Array;
class LabelBMFont;
class Menu;
class Node;
class Sprite;
}  // namespace qx

class BlocksBonusWorldListener;
class CShadowLayer;
class VelloraBlocksCrane;

// The game's record of one block, hung on its body: its sprite (owned by the scene graph) and its id,
// given out from 0 in creation order.
struct TowerBlock {
    qx::Sprite* sprite = nullptr;
    int id = 0;
};

class VelloraBlocksBonus : public Bonus {
public:
    static constexpr const char* kFeature = "bonus_vellora_blocks";
    static constexpr int kStartTime = 45;
    static constexpr int kFlashAt = 5;
    static constexpr int kFloorScore = 300;
    static constexpr int kFullWidth = 300;
    static constexpr int kBonusBlockScore = 50;
    static constexpr int kBonusBlockTag = 6;
    static constexpr int kBlockPictures = 6;
    static constexpr int kEndCount = 11;
    static constexpr int kInfoMenuTag = 24524;
    static constexpr int kPlayButtonTag = 1243;
    static constexpr int kHudZOrder = 25;
    static constexpr int kTouchPriorityAhead = -260;
    static constexpr float kGravity = -9.89f;
    static constexpr float kGroundTop = 0.11f;  // of H
    static constexpr float kDropLimit = 0.75f;  // of W
    static constexpr float kScrollStep = 1.5f;
    static constexpr float kFirstSpawnDelay = 2.f;
    static constexpr float kEndToClose = 4.5f;
    static constexpr int kIterations = 60;

    static VelloraBlocksBonus* create(qx::Node* parentNode);
    // The pictures the game, its crane and its instructions make sprites of as it opens, for its opener to have
    // decoded first.
    static std::vector<std::string> pictures();
    // A picture of the package; an empty sprite, logged, when the package lacks it.
    static qx::Sprite* featureSprite(const std::string& name);

    ~VelloraBlocksBonus() override;
    bool init(qx::Node* parentNode);
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;

    void onCraneOutOfScreen(qx::Ref* sender = nullptr);
    void startGame(qx::Ref* sender = nullptr);
    void onBlockHitTower(b2Body* bodyA, b2Body* bodyB);
    void startTimer();
    void checkTowerCondition();
    void registerTouchDispatcher();
    void unregisterTouchDispatcher();

    void tick(float dt);
    void timerTick(float dt);
    void spawnNewBlock();
    void spawnNewBlockLater(float dt);

    // ---- state, for the opener and tests ------------------------------------------------------------------
    qx::Node* getParentNode() const { return parentNode; }
    int getScore() const { return score; }
    int getTimeLeft() const { return timeLeft; }
    int getTowerCount() const { return towerCount; }
    float getTowerHeight() const { return towerHeight; }
    float getStepHeight() const { return stepHeight; }
    float getCameraTargetY() const { return cameraTargetY; }
    bool isGameOver() const { return gameOver; }
    int getLandedBlockId() const { return landedBlockId; }
    const TowerBlock* getHangingBlock() const { return hangingBlock; }
    const TowerBlock* getTopBlock() const { return topBlock; }
    BonusPhysics* getPhysics() const { return m_physics.get(); }
    BlocksBonusWorldListener* getContactListener() const { return contactListener.get(); }
    VelloraBlocksCrane* getCrane() const { return crane; }
    qx::Node* getHud() const { return hud; }
    qx::Sprite* getScoreBar() const { return scoreBar; }
    qx::LabelBMFont* getTimeLabel() const { return timeLabel; }
    qx::LabelBMFont* getScoreLabel() const { return scoreLabel; }
    qx::LabelBMFont* getTowerLabel() const { return towerLabel; }
    qx::Sprite* getInfoScreen() const { return infoScreen; }
    qx::Array* getDroppedBlocks() const { return droppedBlocks; }
    // The ground's top, where the tower stands.
    float getGroundTop() const { return kGroundTop * screenSize.height; }

protected:
    VelloraBlocksBonus() = default;

    void initScene();
    void showInstructions();
    void removeInstructions();
    void placeFirstBlock();
    TowerBlock* newBlock(qx::Sprite* sprite);
    b2Body* makeBlockBody(TowerBlock* block);
    void increaseTowerHeight();
    void calcAndUpdateScoreLabel();
    void showBonusBlockScore(const TowerBlock* block);
    void showDust(const TowerBlock* block);
    void endGame();
    void removeSceneViews();
    void attachHud();
    static const TowerBlock* blockOf(b2Body* body);

    qx::Size screenSize;
    std::unique_ptr<BonusPhysics> m_physics;
    std::unique_ptr<BlocksBonusWorldListener> contactListener;
    std::vector<std::unique_ptr<TowerBlock>> m_blocks;
    qx::Sprite* background = nullptr;
    TowerBlock* hangingBlock = nullptr;
    TowerBlock* topBlock = nullptr;
    qx::Sprite* sky1 = nullptr;
    qx::Sprite* sky2 = nullptr;
    qx::Sprite* sky3 = nullptr;
    b2Body* groundBody = nullptr;
    int nextBlockId = 0;
    bool gameOver = false;
    int landedBlockId = -1;
    float stepHeight = 0.f;
    unsigned int siteSoundId = 0;
    bool infoRemoved = false;
    int score = 0;
    int timeLeft = kStartTime;
    float towerHeight = 0.f;
    qx::Sprite* infoScreen = nullptr;
    qx::Sprite* timeBar = nullptr;
    qx::LabelBMFont* timeLabel = nullptr;
    qx::Sprite* arrow = nullptr;
    qx::Sprite* scoreBar = nullptr;
    qx::LabelBMFont* scoreLabel = nullptr;
    qx::Sprite* towerPlate = nullptr;
    qx::LabelBMFont* towerLabel = nullptr;
    qx::Sprite* ruler = nullptr;
    int towerCount = 1;
    bool firstDrop = true;
    qx::Vec3 cameraCentre;
    qx::Vec3 cameraEye;
    float cameraTargetY = 0.f;
    int lastLandingId = -1;
    qx::Node* hud = nullptr;
    qx::Node* parentNode = nullptr;
    CShadowLayer* overlay = nullptr;
    qx::Menu* infoMenu = nullptr;
    VelloraBlocksCrane* crane = nullptr;
    qx::Array* droppedBlocks = nullptr;
    bool m_bStarted = false;
    bool m_bEnded = false;
};
