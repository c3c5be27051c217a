#pragma once
// Bonus game number 11, the sack hunt: a 35-second shooting gallery. After the Go button of its splash,
// waves of winged sacks (SackForBonus) rise from behind the grass every 5 s, wave n bringing n / 2 + 4 of
// them (4, 5, 5, 6, 6, 7, 7 in a game), none in the last 2 s. Drawn 69 in 99 a coin sack (12..32), 5 a gem
// sack (50..164), 10 a shotgun sack (five shells) and 15 a bomb sack (every sack on screen explodes). While
// shells last, shots are shotgun blasts that take every sack under the big sight; rewards count up on the
// win label at 50 a second. At 0 the win, raised to at least 200, goes back through the bonus base, which
// caps it at 8000.
//
// A sack gives its shells or sets off its bomb once, however many hits reach it; a caught sack pays its
// reward once, when it is removed. The win handed back is everything earned: what the label shows, what
// is still counting up and the rewards of the sacks caught and not yet removed when the clock ends.
//
// Touches: the screen keeps the popup's catch-all handler (priority -259, swallowing) and switches off its
// blocker's item, so a touch no sack takes reaches ccTouchBegan; the sack menu, also at -259, registers
// after the screen and is asked first, so a touch that begins on a sack is the menu's. Shots land at the
// touch in the screen's own space. After the end neither the screen nor the sacks take touches.
//
// Every picture, particle file, sound and the font come from the feature package "sack_hunt_bonus"; a
// missing picture is logged and stands as an empty sprite of the art's size, a missing emitter is skipped.
// Every draw goes through RandomSource.

#include <string>
#include <vector>

#include "bonus/action/SackForBonus.h"
#include "bonus/common/Bonus.h"

namespace qx {
class Action;
class LabelBMFont;
class Menu;
class MenuItem;
class Scene;
class Sprite;
}  // namespace qx

class SackHuntBonus : public Bonus {
public:
    static constexpr const char* kFeature = "sack_hunt_bonus";
    static constexpr int kGameTime = 35;
    static constexpr int kBlinkTimeLeft = 5;
    static constexpr int kLastSpawnTimeLeft = 2;
    static constexpr float kWaveInterval = 5.f;
    static constexpr int kMaxWaves = 10;
    static constexpr int kShellsPerSack = 5;
    static constexpr int kMinWin = 200;
    static constexpr float kCountUpInterval = 0.02f;
    static constexpr int kGoButtonTag = 2;

    static SackHuntBonus* create();
    // The pictures the game makes sprites of (its screen's and every sack's), for its opener to have decoded
    // first.
    static std::vector<std::string> pictures();
    static qx::Scene* scene();
    // A picture of the package; an empty sprite of the given size, logged, when the package lacks it.
    static qx::Sprite* featurePicture(const std::string& name, const qx::Size& fallback);

    bool init() override;
    ~SackHuntBonus() override;

    void showInfoScreen();
    void initScene();
    void animateClouds();

    void startGame(qx::Ref* sender = nullptr);
    void removeSplash();
    void spawnLoop();
    void spawnWave();
    void spawnSackWithType(SACK_FOR_BONUS_TYPES kind);

    bool ccTouchBegan(qx::Touch* touch, qx::Event* event) override;
    void sackClickFromScene(qx::Ref* sender);
    void handleSackClicked(qx::Ref* sack);
    void shootScreenAtLocation(const qx::Vec2& point);
    void handleShutgunBlastRadius();

    // The handlers of the sacks' notifications (the sack is the object).
    void addShells(qx::Ref* sack);
    void bombSackHit(qx::Ref* sack);
    void removeSackFromSacks(qx::Ref* sack);

    void displaySackBlastEffect(SackForBonus* sack);
    void displayCoinReward(SackForBonus* sack);
    void displayGemReward(SackForBonus* sack);
    void displayBombSackBlastEffect(SackForBonus* sack);
    void displayShutgunSackBlastEffect(SackForBonus* sack);
    int getRandCoinReward();
    int getRandGemReward();
    void updateWinLabel(float dt);
    void checkInternalCounter();
    void updateShellsLabel();

    void timerTick(float dt);
    void endGame();

    // ---- state, for the machine and tests ----------------------------------------------------------------
    int getWaveCount() const { return waveCount; }
    int getShells() const { return shells; }
    int getPendingWin() const { return pendingWin; }
    int getShownWin() const { return shownWin; }
    int getTimeLeft() const { return timeLeft; }
    bool isStarted() const { return started; }
    bool isSpawning() const { return spawning; }
    bool isGameOver() const { return gameOver; }
    bool isFreeShot() const { return freeShot; }
    const std::vector<SackForBonus*>& getSacks() const { return sacks; }
    qx::Menu* getSackMenu() const { return sackMenu; }
    qx::MenuItem* getGoButton() const { return goButton; }
    qx::LabelBMFont* getWinLabel() const { return winLabel; }
    qx::LabelBMFont* getTimeLabel() const { return timeLabel; }
    qx::LabelBMFont* getShellsLabel() const { return shellsLabel; }
    qx::Sprite* getShellsIcon() const { return shellsIcon; }
    qx::Sprite* getSight() const { return sight; }
    qx::Sprite* getBigSight() const { return bigSight; }
    const qx::Vec2& getLastTouch() const { return lastTouch; }

protected:
    SackHuntBonus() = default;
    // One of this screen's sacks, or nothing (a post of another screen's sack).
    SackForBonus* ownSack(qx::Ref* object) const;
    void addEmitterAt(const char* name, SackForBonus* sack);
    void showReward(SackForBonus* sack, int value, const qx::Color3B& colour);
    qx::LabelBMFont* makeLabel(const std::string& text);
    void setTimeLabel();

    qx::Size winSize;
    int waveCount = 0;
    qx::Sprite* splash = nullptr;
    qx::MenuItem* goButton = nullptr;
    qx::Menu* goMenu = nullptr;
    qx::Sprite* background = nullptr;
    qx::Sprite* grass = nullptr;
    qx::Sprite* sight = nullptr;
    qx::Sprite* bigSight = nullptr;
    qx::Sprite* clouds[5] = {};
    qx::Sprite* winBar = nullptr;
    qx::Sprite* shellsIcon = nullptr;
    qx::Sprite* timeBar = nullptr;
    qx::LabelBMFont* shellsLabel = nullptr;
    qx::LabelBMFont* timeLabel = nullptr;
    qx::LabelBMFont* winLabel = nullptr;
    qx::Menu* sackMenu = nullptr;
    int shells = 0;
    int pendingWin = 0;
    int shownWin = 0;
    qx::Vec2 lastTouch;
    int timeLeft = kGameTime;
    bool started = false;
    bool freeShot = true;
    bool counting = false;
    bool spawning = false;
    bool gameOver = false;
    qx::Action* spawnLoopAction = nullptr;
    // Every sack spawned, in order; the sack menu owns them.
    std::vector<SackForBonus*> sacks;
};
