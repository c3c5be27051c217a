#pragma once
// Bonus game number 12, catch the dwarf. How it is played: press the play button (tag kPlayButtonTag, on the
// intro panel), then tap the walking dwarves (nodes of class Dwarf; the tap area is the dwarf's picture, a
// menu item inside it). The game has a number of picks drawn at the start (10, 13, 18, 20 or 25 by 5, 8, 3,
// 2, 1 in 19) and a 30-second clock; each tap on a dwarf spends a pick and adds a tap value (30, 40, 50, 70
// or 110 by 4, 8, 3, 2, 1 in 18). When the picks or the clock run out every dwarf freezes, the score bar
// celebrates for 6 s and the score, raised to at least 300, goes back through the bonus base (capped at
// 8000), owed as the machine's win from the end on. A dwarf is tappable except during the second after a tap
// and on its way out; at most six walk at once and a new one comes every 0.3 to 2 s. A dwarf enters from off
// the screen at 0.35 H and is drawn at scale 0 above y = 200, so the one to tap is a Dwarf whose centre is in
// the window and below y = 200.
//
// Every picture, font, particle file and sound comes from the feature package "bonus_catch_the_dwarf"; a
// missing picture is logged and stands as an empty sprite of the art's size, a missing emitter or font is
// skipped. Every draw goes through RandomSource; the game ends once.

#include <string>
#include <vector>

#include "bonus/common/Bonus.h"

namespace qx {
class Action;
class LabelBMFont;
class Menu;
class MenuItem;
class Sprite;
}  // namespace qx

class BonusOddsManager;
class CShadowLayer;
class Dwarf;

class CatchTheDwarfBonus : public Bonus {
public:
    static constexpr const char* kFeature = "bonus_catch_the_dwarf";
    static constexpr int kGameTime = 30;
    static constexpr int kBlinkTimeLeft = 5;
    static constexpr int kMaxDwarves = 6;
    static constexpr int kMinWin = 300;
    static constexpr int kPlayButtonTag = 1207001;
    static constexpr int kInfoMenuTag = 0;

    static CatchTheDwarfBonus* create();
    // The pictures the game makes sprites of (its screen's and every look's dwarf), for its opener to have
    // decoded first.
    static std::vector<std::string> pictures();
    // A picture of the package; an empty sprite of the given size, logged, when the package lacks it.
    static qx::Sprite* featurePicture(const std::string& name, const qx::Size& standIn);

    bool init() override;
    ~CatchTheDwarfBonus() override;
    void update(float dt) override;

    void showInfoScreen();
    void removeInfoScreen();
    void initScene();
    void startGame(qx::Ref* sender = nullptr);
    void startTimer();
    void spawnLoop();
    void spawnDwarf();
    void timerTick(float dt);
    void onDwarfTapEvent(qx::Ref* object);
    void onDwarfLeftScene(qx::Ref* object);
    void disableDwarves();
    void endGame();

    // ---- state, for the machine and tests ----------------------------------------------------------------
    int getTimeLeft() const { return timeLeft; }
    int getPicksLeft() const { return picksLeft; }
    int getScore() const { return score; }
    bool isSpawning() const { return spawning; }
    bool isGameOver() const { return gameOver; }
    bool isInfoScreenRemoved() const { return infoScreenRemoved; }
    const std::vector<Dwarf*>& getDwarves() const { return dwarves; }
    BonusOddsManager* getOddsManager() const { return oddsManager; }
    qx::MenuItem* getPlayButton() const { return playButton; }
    qx::LabelBMFont* getTimeLabel() const { return timeLabel; }
    qx::LabelBMFont* getPicksLabel() const { return picksLabel; }
    qx::LabelBMFont* getScoreLabel() const { return scoreLabel; }
    qx::Sprite* getScoreBar() const { return scoreBar; }

protected:
    CatchTheDwarfBonus() = default;
    // One of this game's dwarves, or nothing (a post of another game's dwarf).
    Dwarf* ownDwarf(qx::Ref* object) const;
    qx::LabelBMFont* makeLabel(const char* font, const std::string& text);
    qx::Sprite* addBar(const char* name, const qx::Vec2& at, int zOrder, const std::string& text,
                       qx::LabelBMFont*& label);
    void close();

    qx::Size winSize;
    bool infoScreenRemoved = false;
    qx::Sprite* infoScreen = nullptr;
    CShadowLayer* shadowLayer = nullptr;
    qx::Menu* infoMenu = nullptr;
    qx::MenuItem* playButton = nullptr;
    qx::Sprite* background = nullptr;
    qx::Sprite* timeBar = nullptr;
    qx::LabelBMFont* timeLabel = nullptr;
    qx::Sprite* picksBar = nullptr;
    qx::LabelBMFont* picksLabel = nullptr;
    qx::Sprite* scoreBar = nullptr;
    qx::LabelBMFont* scoreLabel = nullptr;
    qx::Menu* dwarfMenu = nullptr;
    int timeLeft = kGameTime;
    int picksLeft = 0;
    int score = 0;
    bool spawning = false;
    bool started = false;
    bool gameOver = false;
    qx::Action* spawnLoopAction = nullptr;
    // The dwarves on the field; the layer owns them.
    std::vector<Dwarf*> dwarves;
    BonusOddsManager* oddsManager = nullptr;
};
