#pragma once
// The World Cup machine ("goaltime"): a plain five-reel stage with a soccer duel on a court at the left.
//
// The court holds one ball whose height shows a score from 0 (the player's own end) to 100 (the goal); a new
// player starts at 50. Every started spin the opponent kicks the ball back (5 - 100 / n, n the server's
// number of spins of the cup level); when the reels stop, every visible shoe (symbol type 5) flies to the
// ball and raises the score by min(100 / n / 1.8907564 * 10, 2) * 0.05 + 2.6444445. A score of 100 is a
// goal: 2 s later it pays the average total bet of the goal's spins / 200 x the level's win and, on levels 1
// to 10, awards the level's cup of "worldCupCollection" through the win popup (WorldCupWinLayer). The first
// cup points the player at the trophy button, the tenth (the championship) opens the gallery; after the
// tenth cup (level 11) goals pay the prize straight to the balance.
//
// The stop: it announces "BASESTAGE_PROCESS_STOP_SPIN_START_EVENT" like the base's and waits while a feature
// holds it; then the result is evaluated, the shoes fly, and the spin's result display runs once the kicks
// (and, after a goal, the popup and the gallery) are over. Until then the spin flag stays set, so the bet,
// information and trophy buttons refuse input.
//
// Persisted: "worldCupLevel" and "worldCupScore" (a whole number) through AppSettings, and the goal's bet
// totals under "aggregatedTotalBetsDuringSoccerGame_goaltime" and "numberOfSpinsDuringSoccerGame_goaltime"
// (written together). A stored value out of its range is logged and brought back into it. A difficulty of 0
// or less never reaches a division: the compiled-in spins of the level stand in.
//
// The class is split over files:
//   WorldCupStage.cpp         entering, the stored totals, the spin and its kicks, the goal, its cup and its prize
//   WorldCupStageScreens.cpp  the court, the introduction, the info popup, the cup gallery, bet effects, controls

#include <string>

#include "stage/BaseStage.h"

class WorldCupService;
class WorldCupWinLayer;

namespace qx {
class Menu;
class MenuItem;
class Sprite;
}  // namespace qx

class WorldCupStage : public BaseStage {
public:
    static constexpr const char* kThemeTag = "goaltime";
    static constexpr const char* kCollectionTag = "worldCupCollection";
    static constexpr const char* kTotalBetsKeyPrefix = "aggregatedTotalBetsDuringSoccerGame_";
    static constexpr const char* kSpinsKeyPrefix = "numberOfSpinsDuringSoccerGame_";
    static constexpr float kMaxScore = 100.f;
    static constexpr float kStartScore = 50.f;
    static constexpr int kShoeSymbolType = 5;
    static constexpr int kFirstCupLevel = 1;
    static constexpr int kChampionshipLevel = 10;
    static constexpr int kLastCupLevel = 11;
    static constexpr int kBallFrames = 18;
    static constexpr float kGoalDelay = 2.0f;
    static constexpr int kCourtZOrder = 6;
    static constexpr int kToolTipZOrder = 15;
    static constexpr int kPopupZOrder = 21;
    static constexpr int kWinLayerZOrder = 24;
    static constexpr int kNoCupCoins = 10;
    // Tags a script or a test finds the machine's buttons by.
    static constexpr int kTrophyButtonTag = 231811;
    static constexpr int kIntroGoTag = 231812;
    static constexpr int kInfoPlayTag = 231814;
    static constexpr int kInfoPaytableTag = 231815;
    static constexpr int kInfoCloseTag = 231816;

    static qx::Scene* scene();
    static WorldCupStage* create();
    ~WorldCupStage() override;
    bool init() override;

    // ---- replaced operations of the base -------------------------------------------------------------
    void stageCleanup() override;
    void removeSceneCache() override;
    void onBet(qx::Ref* sender = nullptr) override;
    void setBtnStates(bool enabled) override;
    void initSymbolRatesService() override;
    bool dispDoubleOrNothingLayer() override;
    bool removeDoubleOrNothingLayerWithWin(double win, bool played) override;
    void processSpin() override;
    // And the enemy's shoe, which every spin's start kicks at the ball.
    void preloadSpinStartPictures() override;
    void processStopSpin() override;
    void continueStopSpin() override;
    void setBtnEnabled(bool enabled) override;
    void onInfo(qx::Ref* sender = nullptr) override;
    void onLine(qx::Ref* sender = nullptr) override;

    // ---- score and ball ------------------------------------------------------------------------------
    qx::Vec2 getPositionOfBallAtScore(float score) const;
    float getKickStrengthForSymbol() const;
    float getEnemyKickStrengthForLevel(int level) const;
    void addToScore(float delta);
    void addToDisplayedScore(float delta);
    void changeDisplayedScore(float delta);
    void resetBallPosition();
    // The difficulty of the level, never below 1 (the compiled-in spins stand in for a value of 0 or less).
    int spinsForLevel(int level) const;

    // ---- totals --------------------------------------------------------------------------------------
    void getTotalBetsAndSpins();
    void saveTotalBetsAndSpins();
    void resetTotalBetsAndSpins();

    // ---- cups ----------------------------------------------------------------------------------------
    static std::string getCupForLevel(int level);
    static bool isCupExistsForLevel(int level);
    void updateCupLevel();
    // The cup level a goal scored now would be at: the first from the current one whose cup is still to win.
    int comingCupLevel() const;
    static bool didPlayInWorldCup();

    // ---- kicks ---------------------------------------------------------------------------------------
    void enemyKickBall();
    void onEnemyBallKick();
    void shootBallsAtCourt();
    void onBallKick();
    void onBallKickAnimationEnd();
    void playBallKickSound();
    void removeSprite(qx::Node* sender, qx::Node* sprite) override;

    // ---- after a goal --------------------------------------------------------------------------------
    void WorldCupWinRemove();
    void onTapToOpenCollectionRemove();
    void openGalleryDuringyCycle();
    void onWorldCupExperienceEnd();

    // ---- screens -------------------------------------------------------------------------------------
    void loadCourt();
    void displayIntro();
    void removeWorldCupIntro(qx::Ref* sender = nullptr);
    void displayWorldCupInfo();
    void removeWorldCupInfo();
    void onInfoPlayNow(qx::Ref* sender = nullptr);
    void displayPayTable(qx::Ref* sender = nullptr);
    void onOpenTrophyCollection(qx::Ref* sender = nullptr);

    // ---- bet effects ---------------------------------------------------------------------------------
    void sparkShoesAndBet();
    void showToolTip();
    void removeToolTip();
    void animateBetChange();
    // (bet index - lowest bet index) / (20 - lowest bet index), 0 when the lowest index leaves no range.
    float sparkRate() const;

    // ---- what the machine shows ----------------------------------------------------------------------
    float getScore() const { return score; }
    float getDisplayedScore() const { return displayedScore; }
    float getMaxScore() const { return maxScore; }
    int getCupLevel() const { return cupLevel; }
    double getTotalBets() const { return totalBets; }
    double getNumberOfSpins() const { return numberOfSpins; }
    bool getBallsShotThisSpin() const { return ballsShotThisSpin; }
    bool isToolTipShown() const { return toolTipShown; }
    int getKicksFiredThisSpin() const { return kicksFiredThisSpin; }
    qx::Sprite* getCourtSprite() const { return courtSprite; }
    qx::Sprite* getBallSprite() const { return ballSprite; }
    qx::MenuItem* getTrophyButton() const { return trophyButton; }
    qx::Sprite* getToolTipSprite() const { return toolTipSprite; }
    qx::Node* getIntroLayer() const { return introLayer; }
    qx::Node* getInfoLayer() const { return infoLayer; }
    WorldCupWinLayer* getWinLayer() const { return winLayer; }
    qx::Node* getGallery() const { return gallery; }
    qx::Node* getTutorial() const { return tutorial; }
    WorldCupService* getWorldCupService() const { return worldCupService; }

protected:
    WorldCupStage() = default;

    static std::string totalBetsKey();
    static std::string spinsKey();
    // The frames ball_1 .. ball_18 in the frame cache under those names.
    void registerBallFrames();
    void onGoalDelayEnded(float dt);
    // A goal without a cup (every cup held): the prize straight to the machine's currency.
    void payGoalWithoutCup(double prize);
    // The prize in the machine's bet currency: black diamonds cut toward zero, else coins.
    void payPrize(double prize, const char* source);
    // The spin's result display, then the controls back unless a surprise runs or free or auto spins go on.
    void finishSpinDisplay();
    void resetAfterGoal();
    double goalPrize() const;
    qx::Vec2 ballWorldPosition() const;
    // The bet label's position in the stage's space (the origin when the stage has none).
    qx::Vec2 betLabelPosition() const;

    qx::Sprite* courtSprite = nullptr;
    qx::Sprite* ballSprite = nullptr;
    qx::MenuItem* trophyButton = nullptr;
    qx::Menu* trophyMenu = nullptr;
    qx::Sprite* toolTipSprite = nullptr;
    qx::Node* introLayer = nullptr;
    qx::Node* infoLayer = nullptr;
    float maxScore = kMaxScore;
    float score = kStartScore;
    float displayedScore = kStartScore;
    int cupLevel = kFirstCupLevel;
    bool ballsShotThisSpin = false;
    bool toolTipShown = false;
    double totalBets = 0.0;
    double numberOfSpins = 0.0;
    WorldCupService* worldCupService = nullptr;

    // The popup, the gallery and the tutorial of the goal while they are open, each cleared when it calls
    // back. The popup is held (one reference) until then; the scene holds the other two.
    WorldCupWinLayer* winLayer = nullptr;
    qx::Node* gallery = nullptr;
    qx::Node* tutorial = nullptr;
    int kicksFiredThisSpin = 0;
    // The goal's result display is due exactly once, whatever calls back.
    bool goalPending = false;
};
