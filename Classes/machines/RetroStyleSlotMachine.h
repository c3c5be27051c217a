#pragma once
// The classic three-reel machine ("red_yellow_blue"): six symbols, a line pays only for three of a kind,
// four special line patterns pay from their own table, and each reel may stop on a blank (between two
// symbols) with its own percentage from the odds; a blank on a payline breaks every win of the spin's
// lines. Its big-win factor of 0.3 puts the big, mega and Vellora celebrations at 60, 120 and 240 line bets.
//
// Blank stops: each reel's next stop is drawn (RandomSource) when the base has accepted the spin, and the
// reel's last-stop bit takes it as the reels start; the evaluation of the stopped spin reads the last-stop
// bits. The evaluation reads only the first three cells of each payline.
// None of the in-machine surprises is shown on this machine.

#include <array>
#include <vector>

#include "stage/BaseStage.h"

class RetroStyleMachineWinInfo;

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
    static constexpr float kRetroBigWinFactor = 0.3f;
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
    bool isWinningSpin() override;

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
    static int getSymbolMatchNumFromSpecialPattern(int pattern) { return pattern >= 0 && pattern < 4 ? 3 : 0; }
    double getScoreFromSpecialWinInfo(RetroStyleMachineWinInfo* win) const;
    // The evaluation of a result grid (cell = row * 5 + reel, array indices, -1 none) on the played lines:
    // the normal wins into the win array, the special ones into the special wins.
    void evaluateResultGrid(const int* grid);
    // The same walk without records: the wins of the grid's played lines by line number (`wins` emptied
    // first; nothing allocated once it has grown).
    void evaluateLineWins(const int* grid, std::vector<RetroLineWin>& wins);
    const std::vector<RetroStyleMachineWinInfo*>& getSpecialWins() const { return m_vSpecialWins; }

    void dispBigWinLayer(double amount) override;
    void resetSessionCounters();
    bool isSimulating() const { return m_bSimulating; }

    // Statistics counters (moved on every spin the base accepts and every recorded win).
    int getSpinsCount() const { return m_nSpins; }
    double getTotalBetSum() const { return m_dTotalBetSum; }
    int getLineWinsCount() const { return m_nLineWins; }
    int getSymbolWinsCount(int symbol) const;
    int getPatternWinsCount(int pattern) const;

protected:
    RetroStyleSlotMachine() = default;

    void clearSpecialWins();
    std::vector<RetroLineWin> m_vLineWins;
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

    int m_nSpins = 0;
    int m_nWinningSpins = 0;
    int m_nLineWins = 0;
    int m_nSpinsAboveTotalBet = 0;
    int m_nBigWins = 0;
    int m_nMegaWins = 0;
    int m_nVelloraWins = 0;
    double m_dTotalWon = 0.0;
    double m_dTotalBetSum = 0.0;
    int m_nSymbolWins[kRetroSymbols] = {};
    int m_nPatternWins[4] = {};
    int m_nBlankStops[kRetroReels] = {};
};
