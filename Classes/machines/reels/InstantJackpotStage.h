#pragma once
// The reel stage of the instant-jackpot machine ("neon_stars"). Jackpot symbols and wilds count together
// anywhere on the board: three pay 1.5 x the total bet, four pay 4 x, five to nine win one of five instant
// jackpots, one per count. Nothing is paid at a line bet below 100.
//
// The five jackpots are bases kept by the player data store (AppSettings, one key per count, seeds for a
// fresh install). The coins a base stands for at the current bet are base x prizeFactor: 0.000002 below a
// line bet of 100, else line bet / 50,000,000 (in float, as the labels have always shown). Every accepted
// spin grows each base by its share of the total bet divided by the factor, so the coins shown grow by
// share x total bet whatever the bet; a base never passes 20 x its seed.
//
// The stage draws the result rows itself after the base built the strips: no reel shows a second scatter,
// bonus or mystery symbol, and the board never holds more than nine jackpot symbols and wilds (a redraw is
// tried at most 99 times, then the draw stands).
//
// The class is split over files:
//   InstantJackpotStage.cpp         creation, odds, the drawing of the rows, growth, the prize and its report
//   InstantJackpotStageScreens.cpp  the jackpot labels, the mask over the base jackpot, info and paytable

#include <array>
#include <string>
#include <vector>

#include "stage/BaseStage.h"

class InstantJackpotStage : public BaseStage {
public:
    static constexpr int kJackpotCount = 5;
    static constexpr int kFirstJackpotCount = 5;
    static constexpr int kMaxJackpotSymbols = 9;
    static constexpr int kMaxRedraws = 99;
    static constexpr const char* kJackpotType = "instant_jackpot";
    static constexpr int kJackpotLayerZOrder = 3;
    static constexpr int kInfoZOrder = 21;

    static qx::Scene* scene();
    static InstantJackpotStage* create();
    bool init() override;
    ~InstantJackpotStage() override;

    // ==== odds, spin, growth, prize (InstantJackpotStage.cpp) ====
    void initSymbolRatesService() override;
    qx::Array* getSymbolsMatchesArray() override;
    std::string getMatchingJackpotAsString() override { return "3"; }
    void setBet(float bet) override;
    void onBetPlus(qx::Ref* sender = nullptr) override;
    void onBetMinus(qx::Ref* sender = nullptr) override;
    // Every bet change (the max-bet button and a bet index set from outside too) shows the jackpots at the new
    // bet at once, not only from the next spin on.
    void onBetChanged(qx::Ref* sender = nullptr) override;
    void processSpin() override;
    int getResetReelStopPositionMultiplier() override { return 5; }
    float getTimeInterval() override { return 0.025f; }
    int getHDReelStopStep() const { return 10; }
    bool symbolBehavesLikeJackpot(SymbolInfo* info) override;
    bool isEligibleToWinJackpot() override { return true; }
    void jackpotCalculation(int count, SymbolInfo* symbol, const std::vector<int>& cells) override;
    void calculateJackpotPrize(SymbolInfo* symbol, int index) override;
    void playScatterStopEffect(const std::string& path) override;
    // No surprises, anticipation or scatter fire on this machine.
    void processBehindReels() override {}
    void playScatterReelBuildupSoundForNumberOfScatterItems(int) override {}
    void processGenie() override {}
    void processScatter(int) override {}
    void processScatterAni(int) override {}
    void removeScatterAni(int) override {}
    void processLeprechaunSurprise() override {}
    void processHotMachineSurprise() override {}
    void exit() override;

    // The factor rule for a line bet.
    static double calcPrizeFactor(float lineBet);
    // The seed, the cap and the growth share of the jackpot of 5 to 9 symbols (0 for other counts).
    static double seedForSymbolCount(int count);
    static double capForSymbolCount(int count);
    static double growthShareForSymbolCount(int count);

    void setJackpotWinAmounts();
    void saveJackpotAmounts();
    // Base x factor for 5 to 9, else 0.
    double getCurrentJackpotWinAmountForSymbolCount(int count) const;
    double getJackpotAmount(int count) const;
    double getPrizeFactor() const { return m_dPrizeFactor; }
    int getJackpotSymbolCountOfSpin() const { return m_nInstantJackpotSymbolCount; }
    // The result rows (cells length - 4 to length - 2 of every strip) drawn again under the machine's rules.
    void replaceReelSymbolsWithNewOnes();
    void increaseJackpotAmounts();
    void setNewJackpotPrizeAmount();
    void reportSpecialJackpotWinWithWinAmount(double amount);
    void resetJackpotPrizeForJackpotCount(int count);
    SymbolSprite* generateRandomSymbol();

    // ==== labels, mask, info and paytable (InstantJackpotStageScreens.cpp) ====
    void dispSymbolLayer() override;
    void drawLineMode() override;
    void manageSpecialEvents() override;
    void addJackpotLayer();
    void updateJackpotWinAmountLabels();
    void hideNormalJackpot();
    // The info screen (dispSymbolLayer) and the paytable open the frame after their pictures are decoded on the
    // workers; the paytable takes the info screen's place as it is built.
    void onPaytablePressed(qx::Ref* sender = nullptr);
    static std::vector<std::string> infoPictures();
    static std::vector<std::string> paytablePictures();
    void onInfoClosed(qx::Ref* sender = nullptr);
    void onPaytableClosed(qx::Ref* sender = nullptr);
    qx::Node* getJackpotLayer() const { return m_pJackpotLayer; }
    qx::LabelBMFont* getJackpotLabel(int count) const;
    qx::Node* getInfoLayer() const { return m_pInfoLayer; }
    qx::Node* getPaytableLayer() const { return m_pSpecialPaytableLayer; }

protected:
    InstantJackpotStage() = default;
    void showInfo();
    void showPaytable();
    void refreshPrizeFactor(float lineBet);

    std::array<double, kJackpotCount> m_dJackpotAmounts = {};
    double m_dPrizeFactor = 0.000002;
    int m_nInstantJackpotSymbolCount = 0;
    qx::Node* m_pJackpotLayer = nullptr;
    std::array<qx::LabelBMFont*, kJackpotCount> m_pJackpotLabels = {};
    qx::Node* m_pInfoLayer = nullptr;
};
