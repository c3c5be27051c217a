#pragma once
// Bonus game number 8, the diamond cutter: a 30-second slicing game. After the Go button of its info
// screen, diamonds of three colours are thrown up from the bottom on curved paths (two in three clock
// ticks, every 0.5 s, while 2 s or more are left); a swipe across one scores (7 - kind) - size level points
// and splits it into two smaller halves down to its quarters; a sack thrown once, 17.5 s after Go, scores 4
// and bursts into 25 diamonds. The clock ticks 61 times: the time-up sound on the 57th, the end on the 61st
// (30.5 s after Go); 3 s later the score is handed back through the bonus base, which caps it at 8000. It is
// owed as the machine's win from the end on.
//
// Touches: until Go the layer takes none of its own (the Go button's menu does); from Go to the end it is a
// targeted handler at priority -259 that does not swallow, so the popup's own menus still get the touch.
// It leaves the dispatcher at the end and whenever it leaves the scene.
//
// Every draw (the spawn chance, colours, throw places, paths, flight times and turns) goes through
// RandomSource. The pictures, the score font, the cut effect and the sounds are the "vip_lounge"
// machine's; a diamond whose picture is missing is not thrown.

#include <string>
#include <vector>

#include "bonus/common/Bonus.h"
#include "bonus/common/Diamond.h"

namespace qx {
class ActionInterval;
class LabelTTF;
class MenuItem;
class ParticleSystemQuad;
class Scene;
class Sprite;
struct BezierConfig;
}  // namespace qx

class DiamondCutter : public Bonus {
public:
    static constexpr const char* kStageTag = "vip_lounge";
    static constexpr int kStartTimeLeft = 60;  // half seconds
    static constexpr float kClockInterval = 0.5f;
    static constexpr int kSackTimeLeft = 26;
    static constexpr int kTimeUpSoundTimeLeft = 4;
    static constexpr int kLowestThrowTimeLeft = 4;
    static constexpr int kSackPieces = 25;

    static DiamondCutter* create();
    // The pictures it makes sprites of as it opens (its frame and info screen), for its opener to have decoded
    // first; and those it throws later (every diamond's colour and cut, the sack, the points' font).
    static std::vector<std::string> pictures();
    static std::vector<std::string> laterPictures();
    static qx::Scene* scene();

    bool init() override;
    ~DiamondCutter() override;
    void draw() override {}
    void onExit() override;

    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void ccTouchMoved(qx::Touch* touch, qx::Event* event) override;
    void ccTouchEnded(qx::Touch* touch, qx::Event* event) override;

    void onGoButtonPressed(qx::Ref* sender);
    void timeCount(float dt);
    void runStep(float dt);
    void onTimeEnds(float dt);
    void endGame();
    // The cut of a swipe at a point of the scene.
    void checkForCollision(const qx::Vec2& point);

    void throwSack();
    void popNewDiamond(Diamond* diamond);
    void runDiamondAnimation(Diamond* diamond, qx::ActionInterval* move, qx::ActionInterval* turn);
    void splitDiamond(Diamond* piece, Diamond* parent, bool right);
    void showHitScore(int points, const qx::Vec2& position);
    void coolDownEffect(float dt);
    Diamond* createDiamondSprite(int kind, int sizeLevel);

    // ---- the helpers of the game, as their names say ---------------------------------------------------------
    void startGame();
    void removeAllNodes();
    void initVariables();
    void createRandomColorDiamond();
    void updateTimeLabel();
    void updateScoreLabel();
    int calcScore(Diamond* diamond) const;
    int getRandomColor();
    int randomXpos();
    float randomFloatBetween(float a, float b);
    qx::BezierConfig buildBezierWithEndPoint(const qx::Vec2& end, const qx::Vec2& first, const qx::Vec2& second);
    Diamond* createDiamond(int kind, int sizeLevel) { return createDiamondSprite(kind, sizeLevel); }

    // ---- state, for the machine and tests -----------------------------------------------------------------------
    int getTimeLeft() const { return m_nTimeLeft; }
    int getScore() const { return m_nScore; }
    bool isPlaying() const { return m_bRunning; }
    const std::vector<Diamond*>& getLiveDiamonds() const { return m_liveDiamonds; }
    qx::Sprite* getBackground() const { return m_pBackground; }
    qx::LabelTTF* getScoreLabel() const { return m_pScoreLabel; }
    qx::LabelTTF* getTimeLabel() const { return m_pTimeLabel; }
    qx::MenuItem* getGoButton() const { return m_pGoButton; }

protected:
    DiamondCutter() = default;
    void initScene();
    // A uniform value in [0, 1): a fresh draw with its top bit cleared, times 2^-31.
    static float r01();
    static std::string diamondPicture(int kind, int sizeLevel);
    void leaveLiveList(Diamond* diamond);
    void removeTouchHandler();

    qx::Size m_sizeWindow;
    qx::Sprite* m_pBackground = nullptr;
    qx::Sprite* m_pScoreBar = nullptr;
    qx::Sprite* m_pTimeBar = nullptr;
    qx::Sprite* m_pInfoScreen = nullptr;
    qx::MenuItem* m_pGoButton = nullptr;
    qx::LabelTTF* m_pScoreLabel = nullptr;
    qx::LabelTTF* m_pTimeLabel = nullptr;
    int m_nTimeLeft = kStartTimeLeft;
    int m_nShownSeconds = kStartTimeLeft / 2;
    int m_nScore = 0;
    qx::Size m_sizePlayArea;
    bool m_bSliceCoolDown = false;
    // Retained while they are in the list.
    std::vector<Diamond*> m_liveDiamonds;
    bool m_bRunning = false;
    qx::ParticleSystemQuad* m_pCutEffect = nullptr;
    bool m_bTouchHandlerRegistered = false;
};
