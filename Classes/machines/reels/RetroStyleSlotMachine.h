#pragma once
// The classic three-reel machine ("red_yellow_blue"): six symbols, a line pays only for three of a kind,
// four special line patterns pay from their own table, and each reel may stop on a blank (between two
// symbols) with its own percentage from the odds; a blank on a payline breaks every win of the spin's
// lines. Its big-win factor of 0.3 puts the big, mega and Vellora celebrations at 60, 120 and 240 line bets.
//
// Blank stops: each reel's next stop is drawn (RandomSource) when the base has accepted the spin, and the
// reel's last-stop bit takes it as the reel starts moving; the evaluation of the stopped spin reads the
// last-stop bits. The evaluation reads only the first three cells of each payline.
// None of the in-machine surprises is shown on this machine.
//
// The super reels: the base builds the strips of all five columns and schedules its reel steps; the machine
// cancels them, empties columns 4 and 5 and moves the strips of reels 1 to 3 itself, each symbol's picture
// under an action (the symbol is "free in position" meanwhile, so the picture leads and the proxy follows).
// A blank stop moves a strip 0.55 symbol widths further, so the payline falls between two symbols; the next
// stop on a symbol travels that much less. Reel 3's "BASESTAGE_REEL_3_SYMBOL_ANIMATION_ENDED" ends the
// movement and the base stop flow evaluates, shows and pays.
//
// The class is split over files:
//   RetroStyleSlotMachine.cpp            entering, blank stops, lines, patterns and their pay
//   RetroStyleSlotMachineScreen.cpp      the super reels, bet buttons, labels, paytable, sounds, lines
//   RetroStyleSlotMachineSimulation.cpp  the tuning tool's simulated sessions and their statistics

#include <array>
#include <string>
#include <vector>

#include "stage/BaseStage.h"

namespace qx {
class LabelBMFont;
class MenuItem;
}  // namespace qx

class RetroStyleMachineWinInfo;

// The statistics of a session of spins (all zero after a reset). Coin amounts are doubles.
struct RetroSessionCounters {
    static constexpr int kReels = 3;
    static constexpr int kSymbols = 6;
    static constexpr int kPatterns = 4;
    // Every spin the base accepts (also outside a simulation).
    int spins = 0;
    double totalBet = 0.0;
    // Every recorded win, normal or special, of every evaluation.
    int lineWins = 0;
    int symbolWins[kSymbols] = {};
    int patternWins[kPatterns] = {};
    // The end of each simulated spin.
    int winningSpins = 0;
    int spinsAboveTotalBet = 0;
    double totalWon = 0.0;
    // Celebrations counted instead of shown while simulating.
    int bigWins = 0;
    int megaWins = 0;
    int velloraWins = 0;
    // This machine shows no flying surprise: it stays 0.
    int flying = 0;
    // Blank stops of a simulation.
    int blankStops[kReels] = {};
};

// The thirteen lines of the statistics, from the top of the screen down. unitPays: the pays in line bets of
// the patterns 0 to 3, then of three of a kind of symbols 1 to 6. A ratio whose count is 0 shows 0 (the
// first lines are written before any spin, and a reel may never have stopped on a blank).
std::vector<std::string> retroSimulationTexts(const RetroSessionCounters& counters, double lineBet,
                                              const double unitPays[10]);

// One win of a line, as plain values: the symbol of reel 1 (array index), the matches, the 1-based line and
// the special pattern (4 for a normal win).
struct RetroLineWin {
    int symbolIdx = 0;
    int matchNum = 0;
    int lineIdx = 1;
    int pattern = 4;
};

class RetroStyleSlotMachine : public BaseStage {
public:
    static constexpr int kRetroReels = 3;
    static constexpr int kRetroSymbols = 6;
    static constexpr double kRetroBigWinFactor = 0.3;
    static constexpr int kBetMenuTag = 312312;

    static qx::Scene* scene();
    static RetroStyleSlotMachine* create();
    static RetroStyleSlotMachine* Instance();
    bool init() override;
    ~RetroStyleSlotMachine() override;

    void initSymbolRatesService() override;
    // The base loading, then only the first six symbols are kept.
    bool loadLineSystemInfo() override;
    // "1" for every slot: with three reels a symbol pays only for a full run.
    qx::Array* getSymbolsMatchesArray() override;
    void processSpin() override;
    void processMatchingSymbols() override;
    void calcWinScore() override;
    // The base check for a spin whose celebration the special patterns have not already shown.
    void processBigWin() override;
    // The odds' value of the symbol at the win's match level (2 for three of a kind).
    double getScoreFromWinInfo(SymbolInfo* symbol, int level) override;
    // Its own lines and patterns, priced as calcWinScore prices them (the blank stops of the last spin).
    double comingLineWinInLineBets(const int* grid) override;
    bool isWinningSpin() override;
    void onExit() override;

    // ==== the super reels, controls and presentation (RetroStyleSlotMachineScreen.cpp) ====
    static constexpr int kPaytableTag = 9876543;
    static constexpr int kPaytableZOrder = 21;
    static constexpr int kBetMenuZOrder = 9;
    static constexpr int kHiddenGenericNodes = 8;
    // While simulating: every button disabled, the bet buttons hidden. Always: the generic nodes the
    // machine does not use hidden again.
    void setBtnStates(bool enabled) override;
    void updateBetPlusButtonState() override;
    void updateBetMinusButtonState() override;
    // The themed bet buttons in the menu tagged 312312 (replacing the ones a previous call made).
    void addBetButtons();
    void removeForthAndFifthColumn();
    void hideIrrelevantNodes();
    // The eight generic nodes hidden on this machine (null where the screen has none).
    std::vector<qx::Node*> getIrrelevantNodes() const;
    void startAmbientBgTune();
    unsigned int getAmbientTuneId() const { return m_nAmbientTune; }
    void onSymbolAnimationEnded(qx::Ref* sender = nullptr);
    // Draws the blank stops of reels 1 to 3 and starts them 0.01 s, 0.076 s and 0.142 s on.
    void continueSuperReels();
    void startReelMovement(int reel, bool isLast);
    void onReelFinishedMovement(int reel, bool flag);
    // Cancels the base's five reel steps.
    void stopSuperReels();
    void resetWinLabel();
    // The info button opens the machine's paytable the frame after its pictures are decoded on the workers
    // (paytablePictures: the paytable and its close button, the machine's or the app's).
    void onInfo(qx::Ref* sender = nullptr) override;
    static std::vector<std::string> paytablePictures();
    void onInfoClosed(qx::Ref* sender = nullptr);
    // The paytable's close button while the paytable is up, else nullptr.
    qx::MenuItem* getPaytableCloseButton() const;
    void playWinSound() override;
    // The win sound's file for the current line win.
    std::string winSoundName();
    void drawLineMode() override;
    void onMatchDisp(float dt) override;
    qx::LabelBMFont* createLevelLabel() override;
    qx::LabelBMFont* createBalanceLabel() override;
    qx::LabelBMFont* createWinLabel() override;
    qx::LabelBMFont* createScoreLabel() override;
    qx::LabelBMFont* createBetLabel() override;

    // ==== the tuning tool's simulated sessions (RetroStyleSlotMachineSimulation.cpp) ====
    static constexpr int kSimulationLabels = 13;
    static constexpr int kFullSimulationSpins = 20001;
    static constexpr double kSimulationBalance = 100000000.0;
    // The start operations exist only in builds with the debug tools: a simulation plays thousands of spins
    // on the player's wallet.
    static constexpr bool hasSimulationTools() {
#ifdef QX_DEBUG_TOOLS
        return true;
#else
        return false;
#endif
    }
#ifdef QX_DEBUG_TOOLS
    // 20001 spins; a coin balance below 100,000,000 is raised to it for the session.
    void startSimulationSpins();
    void simulateNubmerOfSpins(int count);
#endif
    void addSimulationLabels();
    void updateSimulationProgress();
    // The end of a session: the wallet, level, experience and spin counters it changed are put back.
    void onSessionSimulationEnd();
    void endOfSpin() override;
    void reportEndOfSpinEvent() override;
    using BaseStage::reportLastSpin;
    void reportLastSpin() override;
    void dispLevelComplete() override;
    void processNonSpin() override;
    int getSimulationSpinsLeft() const {
        return m_nSimulationSpinsLeft;
    }
    const RetroSessionCounters& getSessionCounters() const {
        return m_counters;
    }
    qx::LabelBMFont* getSimulationLabel(int index) const;

    void processBehindReels() override {}
    void dispFlyingSackLayer() override {}
    void dispFlyingDiamondLayer() override {}
    void processGenie() override {}
    void processLeprechaunSurprise() override {}
    void processHotMachineSurprise() override {}
    void processRotatingSantaSurprise() override {}

    // ---- blank stops ----
    // p = the odds' blank percentage of the reel: true when p >= 1 and a draw mod 100 is below p.
    bool generateIsReelShouldStopOnNonSymbol(int reel);
    // A reel outside 0 to 2 is ignored.
    void setIsReelShouldStopOnNonSymbol(bool flag, int reel);
    bool isNextSpinReelNeedsToStopOnNonSymbolPosition(int reel) const;
    bool isLastSpinReelStopedOnNonSymbolPosition(int reel) const;
    bool isAllReelsStoppedOnSymbol() const;
    bool isFirstXReelsStoppedOnSymbol(int x) const;
    // The reel starts moving: its next stop becomes its last (counted while simulating).
    void commitReelStop(int reel);
    // How far a reel's strip moves down: the plain distance D, less 0.55 symbol widths when it leaves a
    // blank for a symbol, more when it leaves a symbol for a blank.
    static float getReelTravel(float distance, float symbolWidth, bool lastOnBlank, bool nextOnBlank);

    // ---- lines and patterns ----
    // The pattern of a line's symbols of reels 1 to 3 (array indices); 4 on another theme or when any reel
    // stopped on a blank.
    int isLineHasSpecialWinPattern(const int* symbols) const;
    static int getSymbolMatchNumFromSpecialPattern(int pattern) {
        return pattern >= 0 && pattern < 4 ? 3 : 0;
    }
    double getScoreFromSpecialWinInfo(RetroStyleMachineWinInfo* win) const;
    // The evaluation of a result grid (cell = row * 5 + reel, array indices, -1 none) on the played lines:
    // the normal wins into the win array, the special ones into the special wins.
    void evaluateResultGrid(const int* grid);
    // The same walk without records: the wins of the grid's played lines by line number (`wins` emptied
    // first; nothing allocated once it has grown).
    void evaluateLineWins(const int* grid, std::vector<RetroLineWin>& wins);
    const std::vector<RetroStyleMachineWinInfo*>& getSpecialWins() const {
        return m_vSpecialWins;
    }

    void dispBigWinLayer(double amount) override;
    void resetSessionCounters();
    bool isSimulating() const {
        return m_bSimulating;
    }

    // Statistics counters (moved on every spin the base accepts and every recorded win).
    int getSpinsCount() const {
        return m_counters.spins;
    }
    double getTotalBetSum() const {
        return m_counters.totalBet;
    }
    int getLineWinsCount() const {
        return m_counters.lineWins;
    }
    int getSymbolWinsCount(int symbol) const;
    int getPatternWinsCount(int pattern) const;

protected:
    // The paytable and its close button, built once its pictures are in (onInfo).
    void showPaytable();
    RetroStyleSlotMachine() = default;

    void clearSpecialWins();
    std::vector<RetroLineWin> m_vLineWins;
    std::vector<RetroLineWin> m_vComingLineWins;
    // The definition's lines as grid cells of reels 1 to 3 (-1 off the grid) and the shortest paying run of
    // each kept symbol, read when the definition loads: the evaluation of every spin reads these.
    void prepareRetroLines();
    std::vector<std::array<int, 3>> m_vRetroLineCells;
    std::vector<int> m_vRetroMinimumRuns;
    bool m_bRetroTheme = false;
    SymbolInfo* symbolAtArrayIndex(int index) const;

    static RetroStyleSlotMachine* s_retroInstance;

    bool m_bSimulating = false;
    // Bit r: reel r stops on a blank in the spin now running / stopped on one in the last spin.
    std::vector<bool> m_vNextStopOnBlank;
    std::vector<bool> m_vLastStopOnBlank;
    // Retained until the next evaluation.
    std::vector<RetroStyleMachineWinInfo*> m_vSpecialWins;
    // The spin's special-pattern celebration has been shown (the base's line-win check then stays quiet).
    bool m_bSpecialCelebrationShown = false;

    RetroSessionCounters m_counters;
    int m_nSimulationSpinsLeft = 0;
    qx::LabelBMFont* m_pSimulationLabels[kSimulationLabels] = {};
    // What a simulation changes and puts back at its end.
    struct SimulationRestore {
        bool active = false;
        double balance = 0.0;
        int64_t gems = 0;
        int64_t blackDiamonds = 0;
        int level = 1;
        double sumTotalBet = 0.0;
        int64_t totalSpinsEver = 0;
        int sessionSpins = 0;
        int spinCount = 0;
    };
    SimulationRestore m_simulationRestore;
    bool m_bRestoreAtSpinEnd = false;
    void beginSimulation(int spins, bool topUp);
    void restoreAfterSimulation();

    // The screen.
    unsigned int m_nAmbientTune = 0;
    bool m_bAmbientTunePlaying = false;
    qx::Size m_sizeRetroWindow;
    // The generic twins of the bet buttons, hidden with the other unused nodes.
    qx::Node* m_pGenericBetPlusLocked = nullptr;
    qx::Node* m_pGenericBetMinusDisabled = nullptr;
    qx::MenuItem* m_pRetroBetPlus = nullptr;
    qx::MenuItem* m_pRetroBetMinus = nullptr;
    qx::MenuItem* m_pPaytableClose = nullptr;
    bool m_bObservingReelEnd = false;
    // A label "0" in the machine's stage font; nullptr while its package is not on the device (the base's
    // generic label shows then).
    qx::LabelBMFont* createRetroLabel(const char* font);
};
