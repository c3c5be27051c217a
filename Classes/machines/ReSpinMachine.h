#pragma once
// The reel stage of the four re-spin machines ("wonderland", "street_racer", "double_dragon",
// "christmas_star"). Everything of BaseStage stays; on top of it:
//  - a first reel that stops with one big symbol (type 0 or 1) on all three rows awards a run of re-spins
//    (8 or 5, plus the purchase bar's addition). A re-spin costs nothing, its wins and the triggering spin's
//    win go into the run's total, which is paid once when the run ends;
//  - at every spin start stacks of one symbol are written into the fresh reel strips, with compiled-in odds
//    that "getrespinodds.php" replaces;
//  - the magical chest at the end of a gem machine's spin, never during a run.
//
// Positions: a reel's visible rows are entries 0 to 2 of its symbol list after the stop, and entries
// length - 4 to length - 2 of a strip just built. Instance(): the machine initialised last, while alive.
//
// The class is split over files:
//   ReSpinMachine.cpp        creation, spin start and stop, the trigger, currency during a run, the chest
//   ReSpinMachineStacks.cpp  the stack odds, their server reply and the stacks written at spin start

#include <array>
#include <string>
#include <vector>

#include "stage/BaseStage.h"

class ReSpinMachine : public BaseStage {
public:
    static constexpr int kMagicalChestTag = 348934856;
    static constexpr int kMagicalChestZOrder = 29;
    static constexpr int kStackWeightCount = 11;
    static constexpr int kWildType = 15;
    // Entry 10 of the stack weights is the wild.
    static constexpr int kWildWeightIndex = 10;

    static qx::Scene* scene();
    static ReSpinMachine* create();
    static ReSpinMachine* Instance();
    bool init() override;
    ~ReSpinMachine() override;

    void setReSpinsAddition(int addition) { m_nReSpinsAddition = addition; }
    int getReSpinsAddition() const { return m_nReSpinsAddition; }

    // ==== spin start and stop, the trigger, currency, the chest (ReSpinMachine.cpp) ====
    void initSymbolRatesService() override;
    void loadSymbolRatesFromServer() override;
    void processSpin() override;
    void processStopSpin() override;
    // A re-spin charges nothing, so a run started with the last coins must not be refused.
    bool isValidSpin() override;
    void onSpin(qx::Ref* sender = nullptr) override;
    void onBuy(qx::Ref* sender = nullptr) override;
    void onBuyGems(qx::Ref* sender = nullptr) override;
    void addToBalanceAndSave(double amount, const char* source = "ReSpinMachine::addToBalanceAndSave") override;
    void addToGemsAndSave(int64_t amount, const char* source = "ReSpinMachine::addToGemsAndSave") override;
    void dispWinLabel(double value) override;
    void dispBigWinLayer(double win) override;
    void setCurrentSpinType(int type) override;
    void processFlyingSack() override;
    void processFlyingDiamond() override;
    void stopAutoSpinOnLevelUp() override;
    void playScatterReelBuildupSoundForNumberOfScatterItems(int) override {}
    void processScatter(int) override {}
    bool isScatterSoundPlaying() override;
    // The buttons stay disabled during a run; the gamble is not offered on the win that ends one.
    void setBtnStates(bool enabled) override;
    // A run's last re-spin ends the run here (its total paid), then the player's auto spin goes on or the
    // buttons come back.
    void processAutoSpin() override;
    void removeWinLayer() override;
    void removeMegaWinLayer() override;
    void removeVelloraWinLayer() override;
    void dispLevelComplete() override;
    void processBehindReels() override;
    void processGenie() override;
    void processLeprechaunSurprise() override;
    void processHotMachineSurprise() override;
    void processRotatingSantaSurprise() override;
    void displayAllWinningLinesTogether() override;

    // Three big symbols of one kind on the first reel: its entries 0 to 2 after the stop (afterStop), or
    // the result rows length - 4 to length - 2 of the strip just built. False on any other theme.
    bool isRespinTriggerMatched(bool afterStop);
    // The type of the first reel's bottom visible row (entry 0 after the stop, length - 2 before); 7 on any
    // other theme.
    int getRespinTrigger(bool afterStop);
    // Scatter, bonus, jackpot and mystery-box symbols of the last four entries of every reel become normal
    // symbols, drawn with the machine's weights.
    void replaceResultSpecialSymbolsWithNormalSymbols();
    void moveSymbolsToZorder(int type, int zOrder);
    void processReSpinStart();
    void continueToSuperProcessStopSpin();
    // The run begins: the award, the flags, the player's auto spin remembered and forced on.
    void startReSpinExperience(int reSpins);
    // The run ends: its total is paid (once, however often this is reached), auto spin restored.
    void processReSpinEnd();
    void dispMagicalChest();
    void onMagicalChestClose();
    void onMagicalChestCollected(qx::Ref* prizes);

    bool isInReSpin() const { return m_bInReSpin; }
    int getReSpinsLeft() const { return m_nReSpinsLeft; }
    double getReSpinTotal() const { return m_dReSpinTotal; }
    bool isReSpinsEnded() const { return m_bReSpinsEnded; }
    bool isChestShown() const { return m_bChestShown; }
    bool isAutoSpinWasOn() const { return m_bAutoSpinWasOn; }

    // ==== stack odds and stacks (ReSpinMachineStacks.cpp) ====
    void loadDefaultReSpinOdds();
    void pollServerForReSpinOdds();
    // Values that are absent, null, not integers, or negative keep what is in force.
    void responsePollServerForReSpinOdds(qx::Ref* reply);
    void handleStackedSymbolAddition();
    void addStackedSymbolsOnReel(int reel);
    int getSymbolTypeForStackOnReel(int reel);
    bool shouldAddStackedSymbolsOnReel(int reel);
    bool shouldStackAppearInTheResultSymbolsForReel(int reel);
    int getRandomStackLengthForReel(int reel);
    int getResultIndexFromWhereTheStackShouldStartOnResultSymbols(int reel);
    // -1 when the strip is too short for a passing stack of that length.
    int getResultIndexFromWhereTheStackShouldStartOnNonResultSymbols(int reel, int length);
    void stopSuperReel(int reel);
    void continueSuperReel(int reel);

    const std::vector<int>& getStackSymbolWeights() const { return m_vStackSymbolWeights; }
    int getStackOnReelOdds(int reel) const { return reel >= 0 && reel < 5 ? m_nStackOnReelOdds[reel] : 0; }
    int getStackInResultOdds(int reel) const { return reel >= 0 && reel < 5 ? m_nStackInResultOdds[reel] : 0; }
    // Pair 5 is the sixth, which the server never sets.
    int getStackMinLength(int pair) const { return pair >= 0 && pair < 6 ? m_nStackLength[pair][0] : 0; }
    int getStackMaxLength(int pair) const { return pair >= 0 && pair < 6 ? m_nStackLength[pair][1] : 0; }

protected:
    ReSpinMachine() = default;
    // The entry of a reel strip becomes a new symbol of the type, where the old one was (anchor, reel point,
    // visibility, z-order, position); the old picture leaves the stage.
    void replaceReelEntry(int reel, int entry, int type);
    bool isGemMachine() const { return m_eBetCurrencyType == 1; }
    // After a big-win layer of the spin that ended a run: the player's auto spin resumes.
    void resumeAutoSpinAfterRun();

    float m_fAssetScale = 1.f;
    bool m_bInReSpin = false;
    int m_nReSpinsLeft = 0;
    int m_nReSpinsAddition = 0;
    double m_dReSpinTotal = 0.0;
    bool m_bFirstReSpinPending = false;
    bool m_bNewStickySymbol = false;
    bool m_bShaken = false;
    bool m_bHoldBigWinLayer = false;
    bool m_bReSpinsEnded = false;
    bool m_bAutoSpinWasOn = false;
    bool m_bChestShown = false;
    // The run's total has been paid; cleared when the next run is awarded.
    bool m_bReSpinTotalPaid = true;

    std::array<int, 5> m_nStackOnReelOdds = {};
    std::array<int, 5> m_nStackInResultOdds = {};
    int m_nStackLength[6][2] = {};
    std::vector<int> m_vStackSymbolWeights;
};
