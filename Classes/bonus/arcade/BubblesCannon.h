#pragma once
// Bonus game number 25, the bubbles cannon: a timed bubble shooter. A cannon at the bottom fires coloured
// bubbles up at a hexagonal board hanging from the top; three or more of a colour burst, bubbles cut off from
// the top row fall, a bomb blasts its neighbours, timer bubbles add 5 s and diamond bubbles 50 points. The
// clock runs 61 s from Go; the points scored are the result (in line bets), topped up to 300 when the game
// ends under 300 by time or by a bubble in the bottom row, and raised by 30 a second left when the board is
// cleared.
//
// How to play it (the host's scripted player, in the 1664x640 window): tap the Go button (tag kGoButtonTag,
// on the info layer kInfoLayerTag) to start; then every touch anywhere outside the switch button fires: a
// touch that travels less than 15 points is a tap that aims the cannon (at (832, 128)) at the touch and
// fires on release, e.g. taps at (600, 560), (832, 560) and (1060, 560); a longer horizontal drag turns the
// cannon (to the right when the finger goes right) and fires from the angle reached on release. The cannon
// turns at most 60 degrees either way. The switch button (tag kSwitchButtonTag, below the cannon) swaps the
// loaded bubble with the waiting one; a touch fires nothing while a ball is in flight (about 0.3 to 1.3 s a
// shot), so taps about a second apart each fire. The game ends when its clock runs out, 61 s after Go (sooner
// when the board is cleared or a ball lands in the bottom row), and closes by itself 2.5 s after the end with
// 300 points or more, 5.3 s after it when topped up, about 5 s plus 0.1 s a second left when cleared. From
// the end on, the score it will close with (the end's top-up or seconds left counted in) is owed as the
// machine's win.
//
// Every draw (colours, specials, shot spin, sounds) goes through RandomSource; every picture, font, particle
// system and sound is the "bubbles_cannon_bonus" feature's. A missing picture is an empty sprite of a
// stand-in size, so the layout and the play survive it; a missing particle file leaves out its effect.
//
// A landed ball always takes a free cell of the grid (the cell the landing rules name when it is free, else
// the free neighbour cell of the hit bubble nearest the ball), so a bubble is never overwritten, every bubble
// on the board is in the grid, and the colour counts are exactly the bubbles on the board.
//
// The class is split over files:
//   BubblesCannon.cpp      creation, the scene and the info screen, the clock, the labels, the cannon and its
//                          bubble stack, the end of the game and the result
//   BubblesCannonGrid.cpp  the hex grid, the bubbles' bodies, new bubbles' draws, matches, the bomb, the drop
//                          of cut-off bubbles and the points and seconds they bring
//   BubblesCannonShot.cpp  a fired bubble's flight: the walls, the launch, the bounce and where it comes to rest

#include <box2d/box2d.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "bonus/arcade/BubblesCannonBubble.h"
#include "bonus/common/Bonus.h"

namespace qx {
class LabelBMFont;
class Menu;
class MenuItem;
class Node;
class Scene;
class Sprite;
}  // namespace qx

class BonusPhysics;
class BubblesCannonWorldListener;

enum BUBBLES_MATCH_BONUS_BUBBLES {
    BUBBLE_BLUE = 0,
    BUBBLE_GREEN = 1,
    BUBBLE_PURPLE = 2,
    BUBBLE_RED = 3,
    BUBBLE_YELLOW = 4,
};

enum BUBBLES_MATCH_BUBBLE_TYPE {
    BUBBLE_TYPE_GRID = 0,
    BUBBLE_TYPE_FLYING = 1,
    BUBBLE_TYPE_LOADED = 2,
};

enum BUBBLES_MATCH_BONUS_BUBBLES_SPECIAL_ATTRIBUTE {
    SPECIAL_ATTRIBUTE_NONE = 0,
    SPECIAL_ATTRIBUTE_BOMB = 1,
    SPECIAL_ATTRIBUTE_TIMED = 2,
    SPECIAL_ATTRIBUTE_REWARD = 3,
};

enum BUBBLES_MATCH_BONUS_END_GAME_STATUS {
    END_GAME_BOARD_CLEARED = 0,
    END_GAME_BOTTOM_REACHED = 1,
    END_GAME_TIME_OVER = 2,
};

// The weights of none, bomb, timed and reward in the draw of a new bubble's attribute.
extern int m_bubblesCannonOddsForSpecialAttributeBubbles[4];

// The record on every body of the world: what the body is, its picture (held while the body lives) and its
// cell; the shot's landing, read by the frame step; and whether it is one of the two walls.
struct BubbleBodyData {
    BUBBLES_MATCH_BUBBLE_TYPE kind = BUBBLE_TYPE_GRID;
    BUBBLES_MATCH_BONUS_BUBBLES color = BUBBLE_BLUE;
    BUBBLES_MATCH_BONUS_BUBBLES_SPECIAL_ATTRIBUTE specialAttribute = SPECIAL_ATTRIBUTE_NONE;
    qx::RefPtr<qx::Sprite> sprite;
    int radiusPixels = 0;
    BubblesCannonBubble* bubble = nullptr;
    bool hasLanded = false;
    qx::Vec2 landingPoint;
    bool isWall = false;
};

class BubblesCannon : public Bonus {
public:
    static constexpr const char* kFeature = "bubbles_cannon_bonus";
    static constexpr const char* kSkipEvent = "BASESTAGE_SKIP_BONUS_CLICKED";
    static constexpr int kInfoLayerTag = 442423515;
    static constexpr int kEndLayerTag = 442423516;
    static constexpr int kGoButtonTag = 2525001;
    static constexpr int kSwitchButtonTag = 2525002;
    static constexpr int kLoadedBubbleTag = 0;
    static constexpr int kGameTouchPriority = -259;
    static constexpr int kGameSeconds = 61;
    static constexpr int kTopUpScore = 300;
    static constexpr int kPointsPerSecondLeft = 30;
    static constexpr float kTapDistance = 15.f;
    static constexpr float kGearing = 0.6f;
    static constexpr float kShotLossTime = 0.85f;
    static constexpr float kBounceLossTime = 0.65f;
    static constexpr float kEndBranchDelay = 2.5f;
    static constexpr float kRowStep = 0.88f;
    static constexpr int kPhysicsIterations = 5;

    static BubblesCannon* create();
    // The pictures the game makes sprites of (its screen's, every bubble's colours and marks, the end's titles)
    // and its fonts' pages, for its opener to have decoded first.
    static std::vector<std::string> pictures();
    static qx::Scene* scene();
    ~BubblesCannon() override;

    bool init() override;
    // Leaving the scene gives up the game's touches and its frame step, however the game was closed.
    void onExit() override;
    void update(float dt) override;
    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchMoved(qx::Touch* touch, qx::Event* event) override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;
    void ccTouchCancelled(qx::Touch*, qx::Event*) override {}

    // ---- the screen, the clock and the end ----------------------------------------------------------
    void onInfoClosed(qx::Ref* sender = nullptr);
    void timer(float dt);
    void endGame(BUBBLES_MATCH_BONUS_END_GAME_STATUS status);
    void handleSkipFromBaseStage(qx::Ref* sender);
    void onBubbleChangePressed(qx::Ref* sender = nullptr);
    void moveCannonBy(float distance, bool towardsLeft);
    void rotateCannonBy(float angle, bool towardsLeft);
    void rotateCannonToViewPoint(const qx::Vec2& point);
    // Writes "%d" of the value on the label, `repeats` times a step of `step` every 0.1 s, then the target.
    void startWinCoinCountToValue(int target, int from, qx::LabelBMFont* label, int repeats, int step);

    // ---- the board ----------------------------------------------------------------------------------
    BubblesCannonBubble* createBubble(BUBBLES_MATCH_BONUS_BUBBLES color, const qx::Vec2& position,
                                      BUBBLES_MATCH_BUBBLE_TYPE kind,
                                      BUBBLES_MATCH_BONUS_BUBBLES_SPECIAL_ATTRIBUTE attribute);
    qx::Sprite* createBubbleSprite(BUBBLES_MATCH_BONUS_BUBBLES color,
                                   BUBBLES_MATCH_BONUS_BUBBLES_SPECIAL_ATTRIBUTE attribute);
    BUBBLES_MATCH_BONUS_BUBBLES getStackBiasedRandomBubbleType() const;
    static BUBBLES_MATCH_BONUS_BUBBLES_SPECIAL_ATTRIBUTE decideIfNextBubbleShouldHaveASpecialAttribute();
    static int getValueOfBubble(int color);
    static int getValueOfSpecialBubble(int attribute);
    qx::Vec2 getPositionForbubbleAtRow(int row, int column) const;
    // The cell next to the index in a direction: 0 left, 1 upper-left, 2 upper-right, 3 right, 4 lower-right,
    // 5 lower-left (odd rows are shifted right by half a bubble).
    static qx::Vec2 neighbourIndex(const qx::Vec2& index, int direction);
    BubblesCannonBubble* getBubbleAtIndex(const qx::Vec2& index) const;
    void setBubbleAtIndex(const qx::Vec2& index, BubblesCannonBubble* bubble);
    void updateGridAtIndex(const qx::Vec2& index, BubblesCannonBubble* bubble);
    void removeBubbleFromGrid(BubblesCannonBubble* bubble);
    // Links the bubble and the grid bubbles around the cell both ways; answers how many there are.
    int linkWithNeighbours(BubblesCannonBubble* bubble, const qx::Vec2& index);
    void checkIfToExplodeBubblesAroundBubble(BubblesCannonBubble* landed);
    void checkIfThereAreSeperatedBubblesAndExplodeThem();
    bool isBubbleReachBaseRow(BubblesCannonBubble* bubble);
    int countBubblesWithSameColorFromBubble(BubblesCannonBubble* bubble);
    void removeAllMarkes();
    int getTotalVisibleBubbleCount() const;
    // The record of a bubble's body (none for a placeholder).
    static BubbleBodyData* recordOf(const BubblesCannonBubble* bubble);
    // Logs the board, one line a row.
    void printGrid() const;

    // ---- the shot -----------------------------------------------------------------------------------
    void shootTheCannon();
    void onWallHit(b2Body* wall, b2Body* ball);
    void onBubbleHit(b2Body* other);
    // The cell and point a ball that touched the grid bubble comes to rest at: the landing rules' cell
    // when it is in the grid and free, else the free neighbour cell of the hit bubble nearest the ball; a
    // row of m_rows means the bottom was reached. False when the hit bubble has no free cell around it.
    bool chooseLanding(const BubblesCannonBubble* hit, const qx::Vec2& ball, qx::Vec2& cell, qx::Vec2& point) const;

    // ---- state, for the machine and tests -----------------------------------------------------------
    int getScore() const { return m_score; }
    void setScore(int score) { m_score = score; }
    int getTimeLeft() const { return m_timeLeft; }
    void setTimeLeft(int seconds) { m_timeLeft = seconds; }
    bool isGameOver() const { return m_isGameOver; }
    // The score the game will close with once it has ended: the points so far with the end's points (the
    // seconds left of a cleared board, the top-up to kTopUpScore) that are still to come.
    int getClosingScore() const;
    bool isBallInFlight() const { return m_isBallInFlight; }
    bool isHitHandled() const { return m_isHitHandled; }
    int getRows() const { return m_rows; }
    int getColumns() const { return m_columns; }
    const qx::Size& getBubbleSize() const { return m_bubbleSize; }
    int getColorCount(int color) const { return color >= 0 && color < 5 ? m_colorCounts[color] : 0; }
    int getCannonCircumference() const { return m_cannonCircumference; }
    qx::Node* getCannon() const { return m_cannon; }
    qx::Sprite* getScoreBar() const { return m_scoreBar; }
    qx::MenuItem* getSwitchButton() const { return m_switchButton; }
    qx::MenuItem* getGoButton() const { return m_goButton; }
    qx::LabelBMFont* getScoreLabel() const { return m_scoreLabel; }
    qx::LabelBMFont* getTimeLabel() const { return m_timeLabel; }
    b2Body* getCannonBall() const { return m_cannonBall; }
    b2World* getWorld() const;
    const std::vector<qx::RefPtr<BubblesCannonBubble>>& getBubbleStack() const { return m_bubbleStack; }
    size_t getPendingRemovalCount() const { return m_pendingRemoval.size(); }

protected:
    BubblesCannon();

    void initScene();
    void showInfoScreen();
    void startGame();
    void registerTouchDispatcher();
    void unregisterTouchDispatcher();
    void playExtraTimeRemainingEndExperience();
    void playExtraCoinRewardedExperience();
    void gameOver();
    // From the end on, the closing score is owed as the machine's win (again whenever it changes: a shot
    // still landing, a reward still flying to the score).
    void oweClosingScore();
    void updateTimeLabel();
    void updateScoreLabel();
    void chargeBall();
    // A title of the end layer popping in at that point.
    void popInTitle(const std::string& name, const qx::Vec2& at);

    void loadBubbleStack();
    void loadNewBubbleToStack();
    void loadBubbleFromStack();
    void loadTheCannon(BubblesCannonBubble* bubble);
    void fixBubblesOnStackPositions();
    void switchBubbleInCannonWithABubbleFromStack();
    qx::Vec2 getStackBubblePosition() const;
    BubblesCannonBubble* createStackBubbleAtPosition(const qx::Vec2& position);

    void createWorld();
    void createGrid();
    void createWorldWalls();
    void processPendingRemovals();
    void explodeBubble(BubblesCannonBubble* bubble);
    void dropBubbleAndExplodeIt(BubblesCannonBubble* bubble);
    void explodeMarkBubbles();
    std::vector<BubblesCannonBubble*> getMarkedBubbles() const;
    static std::vector<BubblesCannonBubble*> checkForSpecialBubblesAmongMarkedBubbles(
        const std::vector<BubblesCannonBubble*>& marked);
    void handleSpecialBubblesWithAttributes(const std::vector<BubblesCannonBubble*>& bubbles, float delay);
    void addWinLabelOnBubble(BubblesCannonBubble* bubble, int points, float delay);
    void handleTimedBubbleAddition(BubblesCannonBubble* bubble, int count, float delay);
    void handleRewardBubbleAddition(BubblesCannonBubble* bubble, int count, float delay);
    // A flying label of the score font from the bubble towards the target label; `arrive` runs on arrival.
    void flyLabel(const std::string& text, BubblesCannonBubble* bubble, float lowered, float delay, float flightWait,
                  float hold, float scaleHold, qx::LabelBMFont* target, std::function<void()> arrive);
    void decreaseGridBubbleCountWithBubble(BubblesCannonBubble* bubble, int n);
    void playRandomPopEffect();
    void playRandomBubbleHitSound();
    void playRandomCannonShotEffect();
    void onCannonBallShotOver();
    void bubbleHit(b2Body* other);
    void settleLandedBall(b2Body* ball, BubbleBodyData* record);
    // The loaded bubble's sprite, the cannon's child with tag 0.
    qx::Sprite* loadedSprite() const;
    // A particle system of the feature, removed when finished, on the parent at that point; none when the
    // package lacks it.
    void addEmitter(const std::string& name, qx::Node* parent, const qx::Vec2& at, int zOrder);
    void playEffect(const std::string& name);
    static std::string picture(const std::string& name);
    std::string font(const std::string& name) const;

    // ---- the screen -----------------------------------------------------------------------------------
    qx::Size m_winSize;
    qx::Node* m_cannon = nullptr;
    int m_minCannonAngle = -60;
    int m_maxCannonAngle = 60;
    int m_cannonCircumference = 1;
    qx::Sprite* m_ballContainer = nullptr;
    qx::Sprite* m_scoreBar = nullptr;
    qx::Sprite* m_timeBar = nullptr;
    qx::MenuItem* m_switchButton = nullptr;
    qx::MenuItem* m_goButton = nullptr;
    qx::LabelBMFont* m_timeLabel = nullptr;
    qx::LabelBMFont* m_scoreLabel = nullptr;
    int m_timeLeft = 0;
    int m_score = 0;
    bool m_isGameOver = false;
    BUBBLES_MATCH_BONUS_END_GAME_STATUS m_endStatus = END_GAME_TIME_OVER;
    // The top-up the end has decided on and not added yet; whether the end's points are in m_score.
    int m_pendingTopUp = 0;
    bool m_endPointsAdded = false;
    int m_owedScore = -1;
    bool m_isPlaying = false;
    int m_lastTouchX = 0;
    float m_dragDistance = 0.f;
    qx::Vec2 m_touchBeganPoint;
    qx::Vec2 m_touchEndedPoint;

    // ---- the board ------------------------------------------------------------------------------------
    int m_rows = 8;
    int m_columns = 25;
    int m_firstColumn = 5;
    std::vector<std::vector<qx::RefPtr<BubblesCannonBubble>>> m_grid;
    qx::Size m_bubbleSize;
    int m_colorCounts[5] = {0, 0, 0, 0, 0};
    std::vector<qx::RefPtr<BubblesCannonBubble>> m_bubbleStack;
    std::vector<qx::RefPtr<BubblesCannonBubble>> m_pendingRemoval;
    // Balls that came to rest below the bottom row (the game has ended): on screen, not in the grid.
    std::vector<qx::RefPtr<BubblesCannonBubble>> m_outsideBubbles;
    std::unique_ptr<BonusPhysics> m_physics;
    std::unique_ptr<BubblesCannonWorldListener> m_contactListener;

    // ---- the shot -------------------------------------------------------------------------------------
    b2Body* m_cannonBall = nullptr;
    // The cell of the loaded or flying ball (the grid holds it once it has landed in a cell).
    qx::RefPtr<BubblesCannonBubble> m_cannonBubble;
    b2Body* m_leftWall = nullptr;
    b2Body* m_rightWall = nullptr;
    b2Vec2 m_shotVelocity{0.f, 0.f};
    bool m_isBallInFlight = false;
    bool m_isCannonCharged = false;
    bool m_removeBallOnShotOver = false;
    bool m_isHitHandled = false;
};
