#pragma once
// The machine screen of the eight constant-reels machines ("mighty_zeus", "four_pandas", "purple_magic",
// "space_adventures", "romance_of_three_kingdoms", "lucky_leprechauns", "three_dragons", "phoenix_synergy").
// The base spin stays; its window comes from the fixed strips of ConstantReelsConsts instead: every reel
// stops at a uniformly drawn position of its strip. Per family:
//  - the variable-reel machines (the first five) start free spins only with exactly nine scatters, award 7
//    spins and pay the nine scatters as the three-scatter entry;
//  - "lucky_leprechauns" awards 15 free spins;
//  - the choice machines ("three_dragons", "phoenix_synergy") let the player choose 15, 10 or 5 free spins;
//    each choice spins its own strips, with more wilds the fewer the spins. During a chosen series the wilds
//    of reels 2 to 5 scroll in disguised as symbol 0, 1 or 2 and are revealed when the reels stop; the
//    jackpot symbol pays as a line symbol.
// All eight pay scatter wins on top of line wins, hide the jackpot bar, show one paytable picture and show
// none of the base's in-machine surprises.
//
// Server odds: while the server's odds are in force (the odds service does not override them) the
// variable-reel and leprechaun machines, and the choice machines outside a chosen series, spin the base's
// weighted reels.
//
// Positions: a strip just built holds the window at its cells length - 4 (bottom) to length - 2 (top);
// after the stop the visible cells are 0 to 2 of a reel.

#include <string>
#include <vector>

#include "machines/reels/ConstantReelsConsts.h"
#include "stage/BaseStage.h"

class SymbolCollectionBar;

class ConstantReelsStage : public BaseStage {
public:
    static constexpr int kPaytableTag = 34232245;
    static constexpr int kChoicePopupTag = 108251217;
    static constexpr int kChoice15Tag = 108251356;
    static constexpr int kChoice10Tag = 108251357;
    static constexpr int kChoice5Tag = 108251358;
    // Disguise of a wild as symbol 0, 1, 2: kDisguisedWildTag + the symbol.
    static constexpr int kDisguisedWildTag = 142332425;
    static constexpr int kFreeSpinTableTag = 142332428;
    static constexpr int kFreeSpinBoardTag = 142332429;
    static constexpr int kPopupZOrder = 21;
    static constexpr int kSideBarZOrder = 9;
    // The wait between the reveal of the disguised wilds and the evaluation.
    static constexpr float kRevealDelay = 1.0f;
    static constexpr const char* kConstantReelsOddsID = "CONSTANT_REELS_ODDS";

    // A new scene holding the stage; nullptr (logged) when the stage cannot open.
    static qx::Scene* innerScene();
    static ConstantReelsStage* create();

    bool init() override;
    ~ConstantReelsStage() override;
    void onEnter() override;
    void onExit() override;

    // ---- odds and the spin ----
    void initSymbolRatesService() override;
    void processSpin() override;
    void processStopSpin() override;
    void saveServerOddsID(qx::Ref* dictionary);
    // The spin's strips with their variable positions filled, each reel's window laid from a drawn stop
    // (and disguised during a chosen series) into the strips the base just built; false, the base's reels
    // left, for a machine without strips.
    bool layStripsOfSpin();
    void setConstantSymbolsOnReel(int reel);
    std::vector<int> getConstantSymbolsOfReel(int reel);
    // The count symbols of the strip from the start on, wrapping to position 0.
    static std::vector<int> getResultSymbolsFromConstantReel(const std::vector<int>& strip, int start, int count);
    void drawWildsAsNormalItemsOnReel(int reel);
    void continueSpinReel(int reel);
    // The disguise of the configuration in force: 2 for 15 spins, 1 or 2 for 10, 0 to 2 for 5.
    int getSymbolTypeToReplaceWildTo();
    bool shouldForceUsingConstantReelsInCurrentSpin();
    qx::Animate* getWildToNormalSymbolFrameAnimation(const std::string& stem);

    // ---- free spins and the choice ----
    void dispFreeSpinWonLayer(int scatterCount) override;
    int getNumberOfFreeSpinsFromMatchNumber(int matchNum) override;
    bool isScattersReceivedAreEnoughToTriggerFreeSpins(int count) override;
    bool shouldCancelFreeSpinProcessing() override;
    void dispChooseYour3DragonsFreeGamesPopup();
    // The pressed button's choice; a press after the choice was made (a second tap in the same frame) does
    // nothing.
    void on3DragonsFreeGamesChosen(qx::Ref* button);
    void onFreeSpinsEnd(qx::Ref* sender = nullptr);
    void addNewBackground();
    void removeNewBackground();

    // ---- evaluation ----
    void scatterCalculation(int count, SymbolInfo* symbol, const std::vector<int>& cells) override;
    void jackpotCalculation(int count, SymbolInfo* symbol, const std::vector<int>& cells) override;
    double getAdditionalWinsFromExternalSources() override;
    float freeSpinWinMultiplier() override;
    bool isNormalSymbol(int type) override;
    bool symbolBehavesLikeJackpot(SymbolInfo* symbol) override;
    void handleJackpotWinInfo(SymbolInfo* symbol, int index) override;
    bool isValidSymbol(int type) override;
    void drawLineMode() override;
    std::string getMatchingJackpotAsString() override;
    qx::Array* getSymbolsMatchesArray() override;

    // ---- screens ----
    void dispSymbolLayer() override;
    void onInfoPopupClosed(qx::Ref* sender = nullptr);

    // ---- what these machines never show ----
    void processScatter(int) override {}
    void processScatterAni(int) override {}
    void removeScatterAni(int) override {}
    void playScatterReelBuildupSoundForNumberOfScatterItems(int) override {}
    void processGenie() override {}
    void processLeprechaunSurprise() override {}
    void processHotMachineSurprise() override {}
    void processRotatingSantaSurprise() override {}
    void processFlyingSack() override {}
    void processFlyingDiamond() override {}
    void processBehindReels() override {}

    ConstantReelsConsts* getConstantReels() const { return m_pConstantReels; }
    ConstantReelsConsts::Family getFamily() const { return m_eFamily; }
    const ConstantReelsConsts::ReelStrips& getSpinStrips() const { return m_vSpinStrips; }
    const std::string& getServerOddsID() const { return m_sServerOddsID; }
    SymbolCollectionBar* getSideBar() const { return m_pSideBar; }
    int getFreeSpinsToAward() const { return m_nFreeSpinsToAward; }
    bool isChoicePopupShowing() const { return m_bChoicePopupShowing; }
    int getReelConfiguration() const { return m_eReelConfiguration; }
    // The stop positions the last strip spin drew, by reel.
    const std::vector<int>& getStopPositions() const { return m_vStopPositions; }

protected:
    ConstantReelsStage() = default;
    bool isChoiceMachine() const { return m_eFamily == ConstantReelsConsts::Family::Choice; }
    bool isVariableReelMachine() const { return m_eFamily == ConstantReelsConsts::Family::VariableReels; }
    bool isChosenSeries() const { return isChoiceMachine() && m_eReelConfiguration != REEL_CONFIGURATION_NONE; }
    // The disguised wilds of the window turn back into wilds; how many did.
    int revealDisguisedWilds();
    void registerWildFrames(const std::string& stem);

    ConstantReelsConsts* m_pConstantReels = nullptr;
    ConstantReelsConsts::ReelStrips m_vSpinStrips;
    std::vector<int> m_vStopPositions;
    std::string m_sServerOddsID;
    SymbolCollectionBar* m_pSideBar = nullptr;
    int m_nFreeSpinsToAward = 0;
    bool m_bChoicePopupShowing = false;
    int m_eReelConfiguration = REEL_CONFIGURATION_NONE;
    ConstantReelsConsts::Family m_eFamily = ConstantReelsConsts::Family::None;
    // The stop of this spin has had its disguised wilds revealed (a released hold evaluates without a
    // second reveal).
    bool m_bWildsRevealed = false;
    bool m_bObserving = false;
};
