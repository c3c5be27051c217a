#pragma once
// The bar stage of the nine bet-dependent bar machines ("cats", "auction", "zombie", "jolly_easter",
// "golden_totem", "spooky_treats", "football_fever", "floating_islands", "ultras_fantastic"). The spin cycle
// and the collect are BarStage's; what changes:
//  - every bar symbol on screen adds one to the tank and its share of the bet to a prize pot (the line bet
//    in the bet currency, x 120 on gem machines, plus the line bet), and the pot is the goal's prize;
//  - the goal starts at 250 and grows by 50 per completed bar;
//  - on the six auto-raise machines the minimum bet index rises with the completed bars (floor of the
//    square root of the completions), and the spins of the current fill are recorded for the report;
//  - the stage plays its own odds, shows an info popup on the first visit, and four machines have a pay
//    table of their own.
// The tank's marker (a wobbling node with the collected / needed labels) stays between 10 % and 90 % of the
// tank's height; "zombie" shows a zombie on it and a brain animation before its popup.
//
// The class is split over files:
//   BetDependentBarStage.cpp      creation, odds, bets, the pot, the tank, the goal and the report
//   BetDependentBarStageInfo.cpp  the info popup, the pay table and the other screen overrides

#include <string>

#include "machines/reels/BarStage.h"

class BetDependentBarStage : public BarStage {
public:
    static constexpr int kPaytableTag = 27101222;
    static constexpr int kInfoZOrder = 21;

    static qx::Scene* scene();
    static BetDependentBarStage* create();
    ~BetDependentBarStage() override;
    bool init() override;
    // Creates a further stage and hands back nothing; nothing calls it.
    static BetDependentBarStage* instance();

    // ==== odds, bets, the pot, the tank and the goal (BetDependentBarStage.cpp) ====
    void initSymbolRatesService() override;
    void processSpin() override;
    void calcMinBetIdx() override;
    void calcMaxBetIdx() override;
    // The machine's "MinBetIndex" (0 without one) plus floor(sqrt((goal - 250) / 50)) from the goal 350 on.
    int getMinBetIndexForAutoRaiseMinimumBetCoinBarMachine();
    int getMinBetIndexForAutoRaiseMinimumBetGemBarMachine();

    int getBarSymbolsWonPerBarSymbol() override { return 1; }
    void raiseBarSymbolsTank() override;
    void updatePrize(int n);
    void drainBarSymbolsTank() override;
    void goalAchieved(int seconds);
    void runNextBrainFrame(float dt);
    void dispPersonalGoalWinLayer() override;
    void reportBarCompletedEvent(double prize) override;

    void loadTank() override;
    void resetTank() override;
    void resetLabels() override;
    void setBarSymbolsGoalLabel(int n) override;
    void raiseTankBy(int n) override;
    void drainTankBy(int n) override;
    void updateRaiseBarSymbolsTankLabels(float dt) override;
    void updateDrainBarSymbolsTankLabels(float dt) override;
    void shootBarSymbolsToTank() override;
    void shootBarSymbolsFromSymbol(SymbolSprite* symbol, const qx::Vec2& target) override;
    // The marker's rest point: (0.48 x tank width, count / goal clamped to 0.1 .. 0.9 x tank height).
    qx::Vec2 getTankProgressHeaderPosition();
    void addEffectToNode(qx::Node* node);
    void removeEffectFromNode(qx::Node* node);

    // ==== info popup, pay table and screen overrides (BetDependentBarStageInfo.cpp) ====
    void displayBetDependentInfo();
    void onInfo(qx::Ref* sender = nullptr) override;
    void onInfoPlayNow(qx::Ref* sender = nullptr);
    void displayPayTable(qx::Ref* sender = nullptr);
    void removeBetDependentInfo();
    void dispSymbolLayer() override;
    void onPaytablePressed();
    void onPaytableClosed(qx::Ref* sender = nullptr);
    void processFlyingSack() override;
    void dispGenie() override;
    void playScatterStopEffect(const std::string& path) override;
    void removeSceneCache() override;
    // The theme's first-visit flag.
    bool didEnterMachine();
    void setDidEnterMachine();

    double getBarPrize() const { return m_dBarPrize; }
    qx::Node* getTankLevelNode() const { return m_pTankLevelNode; }
    qx::LabelBMFont* getBarSymbolsNeededLabel() const { return m_pBarSymbolsNeededLabel; }
    qx::LabelBMFont* getPrizeLabel() const { return m_pPrizeLabel; }
    qx::Node* getBetDependentInfoLayer() const { return m_pBetDependentInfoLayer; }
    bool isGemAutoRaise() const;
    bool isCoinAutoRaise() const;

protected:
    BetDependentBarStage() = default;

    qx::Vec2 levelPoint() override { return getTankProgressHeaderPosition(); }
    void showPrize();

    qx::Node* m_pTankLevelNode = nullptr;
    qx::LabelBMFont* m_pBarSymbolsNeededLabel = nullptr;
    qx::LabelBMFont* m_pPrizeLabel = nullptr;
    qx::LabelBMFont* m_pSymbolPrizeLabel = nullptr;
    qx::Node* m_pSymbolPrizeNode = nullptr;
    qx::Node* m_pBetDependentInfoLayer = nullptr;
    qx::Sprite* m_pZombieSprite = nullptr;
    qx::Sprite* m_pZombieBrainSprite = nullptr;
    double m_dBarPrize = 0.0;
    int m_nBrainFrame = 0;
};
