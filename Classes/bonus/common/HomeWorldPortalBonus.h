#pragma once
// Bonus game number 28, the home world portal: a spaceship on a field of sixteen portals (four rows of
// four) makes three jumps. Each pick flies the ship into the picked portal and out of the one it leads to,
// for 50 points. One portal, the home-world portal (tag 30), leads to the planet instead and ends the game
// at once with 600 points plus 50 for each jump left (every home-world ending is 750 in all). Otherwise the
// game ends after the third jump with the row bonus of the portal the ship stands at: 450 for the top row
// down to 150 for the bottom one (300 to 600 in all). The score counts line bets, closed through the capped
// form of Bonus::onClose.
//
// The portal table: entry i is the tag of the portal at grid index 4 x row + column, the grid index it
// leads to, or 30. It is a single cycle through all sixteen (no portal leads to itself), one entry then
// overwritten by 30. Every draw goes through RandomSource; the "draw again" of the cycle is bounded.
//
// Touches on portals count only after the start screen's play button and while no jump is under way (the
// portals are disabled items before play and after the end, so a player's first button is always the one
// that moves the game on); a jump takes the flight (0.0025 s a point) plus about 2 s of teleport. Every picture,
// particle file, the score font and the sounds are the "home_world_portal" package's.

#include <string>
#include <vector>

#include "base/Types.h"
#include "bonus/common/Bonus.h"

namespace qx {
class LabelBMFont;
class Layer;
class Menu;
class MenuItem;
class Node;
class ParticleSystemQuad;
class Scene;
class Sprite;
}  // namespace qx

class HomeWorldPortalBonus : public Bonus {
public:
    static constexpr const char* kFeatureTag = "home_world_portal";
    static constexpr int kHomeWorldTag = 30;
    static constexpr int kPortalCount = 16;
    static constexpr int kJumps = 3;
    static constexpr double kPointsPerJump = 50.0;
    static constexpr float kSecondsPerPoint = 0.0025f;
    static constexpr float kTeleportPause = 1.5f;
    // Redraws of a zero step in the table's cycle before the step is taken from 1..left instead.
    static constexpr int kMaxRedraws = 16;
    // The start screen's play button, for a scripted player (tap-node 2815).
    static constexpr int kPlayButtonTag = 2815;

    static HomeWorldPortalBonus* create();
    // The pictures the game makes sprites of, for its opener to have decoded first.
    static std::vector<std::string> pictures();
    static qx::Scene* scene();

    bool init() override;
    ~HomeWorldPortalBonus() override;

    void initPortals();
    void initScene();
    void showInfoScreen();
    void startGame(qx::Ref* sender = nullptr);
    void addPortals();
    void setPlanetSlots();
    void playSpaceshipIdleAnimation();
    void onPortalClicked(qx::Ref* sender);
    int calculateBonusOfFinalDestination(int tag) const;
    void updateScore();
    void endBonus();

    // What a test or a scripted player looks at.
    const std::vector<int>& getDestinations() const { return destinations; }
    // The portal item at a grid index (its tag is the table's entry there); nothing outside 0..15.
    qx::MenuItem* getPortalAt(int gridIndex) const;
    qx::MenuItem* getPlayButton() const { return playButton; }
    qx::Layer* getInfoLayer() const { return infoLayer; }
    qx::Sprite* getSpaceship() const { return spaceship; }
    qx::Sprite* getPlanet() const { return planet; }
    qx::Sprite* getPickIndicator() const { return pickIndicator; }
    qx::LabelBMFont* getScoreLabel() const { return scoreLabel; }
    int getPicksLeft() const { return picksLeft; }
    double getScore() const { return score; }
    bool isStarted() const { return started; }
    bool isMoving() const { return moving; }

protected:
    HomeWorldPortalBonus() = default;

private:
    void onLanded(int tag);
    void writeScore();

    qx::Size winSize;
    qx::Layer* infoLayer = nullptr;
    qx::Sprite* background = nullptr;
    qx::Sprite* spaceship = nullptr;
    qx::Sprite* pickIndicator = nullptr;
    qx::Sprite* planet = nullptr;
    qx::Sprite* scoreBox = nullptr;
    qx::ParticleSystemQuad* jetEmitter = nullptr;
    qx::LabelBMFont* scoreLabel = nullptr;
    qx::Menu* portalMenu = nullptr;
    bool started = false;
    int picksLeft = kJumps;
    double score = 0.0;
    bool moving = false;
    std::vector<int> destinations;

    std::vector<qx::MenuItem*> portalItems;
    qx::MenuItem* playButton = nullptr;
};
