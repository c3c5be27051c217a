#pragma once
// The dragon hunt, bonus number 20 and the bonus game of the "dragon" machine: a dragon (Dragon) flies back
// and forth across the upper screen while the player shoots arrows at it from a crossbow at the bottom
// centre, one arrow at a time, for 30 seconds. Each hit makes the dragon flinch and fly on 1.2 times faster,
// and drops a treasure drawn by weight out of 28 (the gold coin, 1 point, 15 in 28; each of the four gems,
// 5 to 20 points, 3 in 28; the ring, 50 points, 1 in 28) that flies to the score board and adds its value.
// At 00:00 a chest opens, the board moves over it, and about 7 s later the score goes back through the
// bonus base as the win. It is owed as the machine's win from 00:00 on, growing with the treasures still
// flying to the board then.
//
// How it is played: tap the intro's go button (InstructionsLayer::kGoButtonTag), then touch the screen
// anywhere (on the DragonHunt layer; the touch point is the aim, at most 55 degrees either side of straight
// up from the crossbow) to shoot. A touch is taken only when the last arrow is done with and the crossbow
// has finished its 0.1 s turn (about 0.5 s between shots); others are declined. Aim a little ahead of the
// Dragon node, which flies at W / 3 points a second or faster. The clock runs 30 s from the go button; the
// game closes about 7 s after it ends.
//
// A hit is an overlap of the arrow's and the dragon's pictures (unrotated) while the arrow's foot is below
// the dragon's. Every draw goes through RandomSource; every picture is the machine's
// (Tools::imageNameByStage) and a missing one stands as an empty sprite of the art's size.

#include <map>
#include <string>
#include <vector>

#include "bonus/arcade/BonusGameLayer.h"
#include "bonus/arcade/DragonReward.h"

namespace qx {
class LabelBMFont;
class Sprite;
}  // namespace qx

class Arrow;
class Crossbow;
class Dragon;
class InstructionsLayer;

class DragonHunt : public BonusGameLayer {
public:
    enum State : int { STATE_INTRO = 0, STATE_PLAYING = 1, STATE_OVER = 2 };

    static constexpr int kGameTime = 30;
    static constexpr int kRewardTypes = 6;
    static constexpr float kRewardFlightTime = 1.5f;

    static DragonHunt* create();
    // The pictures the hunt, its dragon, crossbow and instructions make sprites of as it opens (the fire's
    // particle and the labels' fonts among them), for its opener to have decoded first.
    static std::vector<std::string> pictures();
    bool init() override;
    ~DragonHunt() override;

    void initUI();
    void createItemDictionaries();
    void initGameObjects();
    void openInstructionsLayer();
    void onInstructionsLayerClosed();
    void instantiateArrow();
    void onCrossbowIdle();
    void onArrowMotionCompleted();
    void timeCount(float dt);
    void updateTimeLabel();
    void update(float dt) override;
    static qx::Rect getRectangleFromIntersection(const qx::Rect& a, const qx::Rect& b);
    void dropItem(const qx::Vec2& point);
    void dropItem(int type, const qx::Vec2& point);
    void addScore(qx::Node* node, int value);
    void startGameOverSequence();
    void showOpenTreasureBox();
    void gameOver();

    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;

    // The value and the draw weight of a reward type; 0 for a type the maps lack.
    int rewardValue(int type) const;
    int rewardWeight(int type) const;
    static const char* rewardImage(int type);

    // ---- state, for the machine and tests -----------------------------------------------------------------
    int getState() const { return state; }
    int getScore() const { return score; }
    int getTimeLeft() const { return timeLeft; }
    bool isArrowInFlight() const { return arrowInFlight; }
    bool isArrowReady() const { return arrowReady; }
    bool isCrossbowIdle() const { return crossbowIdle; }
    Dragon* getDragon() const { return dragon; }
    Crossbow* getCrossbow() const { return crossbow; }
    Arrow* getArrow() const { return arrow; }
    InstructionsLayer* getInstructionsLayer() const { return instructionsLayer; }
    qx::LabelBMFont* getScoreLabel() const { return scoreLabel; }
    qx::LabelBMFont* getTimeLabel() const { return timeLabel; }
    qx::Sprite* getScoreBoard() const { return scoreBoard; }
    qx::Sprite* getTimePanel() const { return timePanel; }
    qx::Sprite* getOpenChest() const { return openChest; }
    qx::Sprite* getClosedChest() const { return closedChest; }

protected:
    DragonHunt() = default;
    // The completion of an arrow's flight, for the arrow now in play only.
    void onArrowFlightDone(qx::Ref* flown);
    qx::Rect dragonBox() const;
    qx::Rect arrowBox() const;

    qx::Size winSize;
    qx::Sprite* background = nullptr;
    qx::Sprite* scoreBoard = nullptr;
    qx::Sprite* timePanel = nullptr;
    qx::Sprite* openChest = nullptr;
    qx::Sprite* closedChest = nullptr;
    qx::LabelBMFont* scoreLabel = nullptr;
    qx::LabelBMFont* timeLabel = nullptr;
    std::map<std::string, int> rewardValues;
    std::map<std::string, int> rewardWeights;
    InstructionsLayer* instructionsLayer = nullptr;
    Dragon* dragon = nullptr;
    Crossbow* crossbow = nullptr;
    Arrow* arrow = nullptr;
    int state = STATE_INTRO;
    bool arrowInFlight = false;
    bool arrowReady = true;
    bool crossbowIdle = true;
    int score = 0;
    int timeLeft = kGameTime;
};
