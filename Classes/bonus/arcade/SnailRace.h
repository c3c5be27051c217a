#pragma once
// The snail race, the bonus of the "ladybug" machine. Four snails (blue, yellow, green, red, in lane order)
// crawl toward the finish line a random step each second; each lane holds one mystery box that its snail
// picks up for a random power-up (jetpack, freeze, hand, lightning). The other snails' power-ups fire at
// once; the player's waits on the power-up button. Freeze and lightning stop every other snail that runs no
// power-up of its own. At the first crossing the camera zooms on the leader for 6 s (the race holds); when
// the third snail is over the line the ranking board shows each snail's place and prize. The four prizes
// (601..700, 501..600, 401..500, 301..400 line bets for places 1 to 4) are drawn at the opening; the
// prize of the player's place goes back through the bonus base.
//
// How a player plays it: tap one of the four snail buttons of the IntroPickSnailLayer (its buttons in the
// order blue, yellow, green, red; tags 1, 4, 5, 3, the colours; menu at -259) to back that snail and start
// the race. While the item box at the top left shows a power-up, the power-up button (tag kPowerUpButtonTag
// = 1710301, menu at -260) fires it; not pressing it is fine. The race needs no input: a tick a second plus
// the 6 s zoom, some 70 to 145 s on the 1664 x 640 window (45 to 100 s on a 1136-point one). Then the
// ranking board (SnailRaceRankingsLayer) waits for its continue button (tag
// SnailRaceRankingsLayer::kContinueButtonTag = 1710302), which closes the game with the win. The board is a
// child of the race: when the race ends within the zoom it is shown magnified until the zoom is over (at
// most 6 s after the first crossing), so press continue after that.
//
// Every draw goes through RandomSource, in this order: at the opening the prizes (places 4, 3, 2, 1), each
// snail's speed factor (lane order) and each spectator's pause; at the start each box's offset (lane order);
// at each tick, per snail in lane order, the power-up of a box picked up, then its crawl step. The
// player's colour changes no draw.

#include <string>
#include <vector>

#include "bonus/arcade/BonusGameLayer.h"
#include "bonus/arcade/Snail.h"

namespace qx {
class Array;
class LabelBMFont;
class Menu;
class MenuItem;
class Sprite;
}  // namespace qx

class IntroPickSnailLayer;
class SnailRaceRankingsLayer;

class SnailRace : public BonusGameLayer {
public:
    static constexpr int kPowerUpButtonTag = 1710301;
    static constexpr float kTickInterval = 1.f;
    static constexpr float kZoomInTime = 2.f;
    static constexpr float kZoomHoldTime = 4.f;
    static constexpr float kZoomBackTime = 0.f;
    static constexpr float kZoomScale = 3.5f;
    static constexpr float kFadeTime = 1.f;
    static constexpr int kPrizeRange = 100;
    // The lowest prize of places 1 to 4.
    static constexpr int kPrizeBase[4] = {601, 501, 401, 301};
    // The win when no snail has the chosen colour.
    static constexpr double kNoSnailWin = 200.0;
    static constexpr int kPlaces = 4;

    static SnailRace* create();
    // The machine's picture of that full name (its folder and resolution ending added), and the same as a
    // sprite: an empty one of the stand-in size, logged, when the package lacks it.
    static std::string imagePath(const std::string& name);
    static qx::Sprite* picture(const std::string& name, const qx::Size& standIn);
    // The pictures the race, its snails and its first screen make sprites of as it opens, for its opener to have
    // decoded first.
    static std::vector<std::string> pictures();
    // What the race shows after its start (the boxes, boosts and their overlays, the rankings, its font), decoded as
    // the game opens.
    static std::vector<std::string> laterPictures();
    // A label in the machine's race font, or the app's own when the package lacks it.
    static qx::LabelBMFont* label(const std::string& text);

    bool init() override;
    void update(float dt) override;
    ~SnailRace() override;

    void showIntro();
    void removeIntroWithColor(SNAIL_COLOR color);
    void startRace();
    void raceTick(float dt);
    bool checkSnail(Snail* snail, qx::Sprite* box) const;
    void boostPickedUp(SNAIL_BOOST_TYPE boost, Snail* snail);
    bool checkSnailCrossedFinishLine(Snail* snail) const;
    void activateMySnailBoost(qx::Ref* sender = nullptr);
    void activateBoost(SNAIL_BOOST_TYPE boost, Snail* snail);
    void dispBoostIndicator(SNAIL_BOOST_TYPE boost);
    static std::string getBoostIndicatorImageString(SNAIL_BOOST_TYPE boost);
    void zoomInOnPosition(const qx::Vec2& point, float inTime, float holdTime, float backTime, float scale,
                          qx::Node* node);
    void showRaceRankings();
    void endGame();
    void loadCrowdLadyBugs();
    void loadLadyBugAtPosition(const qx::Vec2& position, int number);

    void playSound(qx::Node* sender, void* name);
    void playDelayedSoundEffect(const std::string& name, float delay);
    void removeNode(qx::Node* sender, void* node);
    void removeBackgroundEmitter(qx::Node* sender, void* emitter);

    // ---- state, for the machine and tests ----------------------------------------------------------------
    qx::Array* getSnails() const { return snails; }
    Snail* getSnail(int lane) const;
    Snail* getSnailWithColor(SNAIL_COLOR color) const;
    qx::Array* getMysteryBoxes() const { return mysteryBoxes; }
    qx::Sprite* getMysteryBox(int lane) const;
    qx::Sprite* getFinishLine() const { return finishLine; }
    qx::Sprite* getItemBox() const { return itemBox; }
    qx::Sprite* getBoostIndicator() const { return boostIndicator; }
    qx::MenuItem* getPowerUpButton() const { return powerUpButton; }
    IntroPickSnailLayer* getIntro() const { return intro; }
    SnailRaceRankingsLayer* getRankings() const { return rankings; }
    SNAIL_COLOR getChosenColor() const { return chosenColor; }
    bool isBoostAvailable() const { return boostAvailable; }
    SNAIL_BOOST_TYPE getPendingBoost() const { return pendingBoost; }
    bool isFirstFinishSeen() const { return firstFinishSeen; }
    bool isZooming() const { return zooming; }
    bool isRaceStarted() const { return raceStarted; }
    bool isRaceEnded() const { return raceEnded; }
    int getNextRank() const { return nextRank; }
    float getRaceTime() const { return raceTime; }
    const std::vector<int>& getPrizes() const { return prizes; }
    // The prize of the player's place (kNoSnailWin when no snail has the chosen colour or it has no place).
    double getPlayerWin() const;

protected:
    SnailRace();

    qx::Size winSize;
    qx::Array* snails = nullptr;
    qx::Array* mysteryBoxes = nullptr;
    qx::Sprite* finishLine = nullptr;
    qx::Sprite* itemBox = nullptr;
    qx::Sprite* boostIndicator = nullptr;
    qx::MenuItem* powerUpButton = nullptr;
    IntroPickSnailLayer* intro = nullptr;
    SnailRaceRankingsLayer* rankings = nullptr;
    SNAIL_COLOR chosenColor = SNAIL_COLOR_GRAY;
    bool boostAvailable = false;
    SNAIL_BOOST_TYPE pendingBoost = SNAIL_BOOST_JETPACK;
    bool firstFinishSeen = false;
    bool raceStarted = false;
    bool raceEnded = false;
    int nextRank = 1;
    float raceTime = 0.f;
    std::vector<int> prizes;
    bool zooming = false;
    qx::Vec2 zoomPoint;
    float zoomScale = kZoomScale;
    qx::Node* zoomNode = nullptr;
};
