#pragma once
// The reel stage of the four re-spin machines ("wonderland", "street_racer", "double_dragon",
// "christmas_star"). Everything of BaseStage stays; on top of it:
//  - a first reel that stops with one big symbol (type 0 or 1) on all three rows awards a run of re-spins
//    (8 or 5, plus the purchase bar's addition). A re-spin costs nothing, its wins and the triggering spin's
//    win go into the run's total, which is paid once when the run ends. The total is owed from the commit of
//    each win that adds to it (one owed prize per run, under getReSpinPrizeId()), so a stop of the app
//    during the run pays it at the next launch and the run's end pays the owed record, never a second credit;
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
//   ReSpinMachineRun.cpp     the run: its award, the sticky symbols, the loop of re-spins, its end and payment
//   ReSpinMachineEffects.cpp the huge symbol, frames, lightning, sparks, popups, symbol and win-line animations
//   ReSpinMachineAward.cpp   the award screen with its count-up and collect, the darkening, the paytable

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "labels/LabelBMFont.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/PicturesAhead.h"
#include "stage/BaseStage.h"
#include "stage/SymbolSprite.h"

namespace qx {
class Animate;
}  // namespace qx

class ReSpinMachine : public BaseStage {
public:
    static constexpr int kMagicalChestTag = 348934856;
    static constexpr int kMagicalChestZOrder = 29;
    static constexpr int kStackWeightCount = 11;
    static constexpr int kWildType = 15;
    // Entry 10 of the stack weights is the wild.
    static constexpr int kWildWeightIndex = 10;
    static constexpr int kStickyPositions = 15;
    static constexpr int kStuckZOrder = 4;
    static constexpr int kStickyEffectTag = 567894;
    static constexpr int kAwardScreenTag = 567892;
    static constexpr int kAwardScreenZOrder = 29;
    static constexpr int kPopupZOrder = 17;
    static constexpr int kPaytableZOrder = 21;
    // The award screen's children.
    enum AwardPart {
        AWARD_CENTER = 0,
        AWARD_LEFT = 1,
        AWARD_RIGHT = 2,
        AWARD_TOTAL = 3,
        AWARD_COIN = 4,
        AWARD_MENU = 5,
        AWARD_COLLECT_TEXT = 6,
        AWARD_CAPTION = 7,
        AWARD_SECOND_BG = 8,
        AWARD_FRAME = 9,
    };
    static constexpr int kCountUpTicks = 200;
    // The collect button answers from then on (its appearance ends 6.7 s after the screen is built).
    static constexpr float kCollectEnabledAfter = 6.7f;
    enum RespinsPopupType { RESPINS_LEFT = 0, RESPINS_AWARDED = 1, RESPINS_LAST = 2 };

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
    void preloadSpinStartPictures() override;
    void processStopSpin() override;
    // A re-spin charges nothing, so a run started with the last coins must not be refused.
    bool isValidSpin() override;
    void onSpin(qx::Ref* sender = nullptr) override;
    // A store button pressed in a run would end the auto spin that plays the run's re-spins: the run would
    // stop where it is with the machine's buttons off for good. Each does nothing until the run ends.
    bool areStoresHeld() const override { return m_bInReSpin; }
    void addToBalanceAndSave(double amount, const char* source = "ReSpinMachine::addToBalanceAndSave") override;
    void addToGemsAndSave(int64_t amount, const char* source = "ReSpinMachine::addToGemsAndSave") override;
    void dispWinLabel(double value) override;
    void dispBigWinLayer(double win) override;
    // A spin of a run shows no big win (its total does at the end), so none is left pending to hold the run.
    void processBigWin() override;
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
    void playBackgroundMusic() override {}
    void stopBackgroundMusic() override {}
    void stopHighlightSpin() override;
    void playScatterStopEffect(const std::string& path) override;
    void processScatterAni(int) override {}
    void removeScatterAni(int) override {}
    // The paytable, the frame after its picture and close button are decoded on the workers.
    void dispSymbolLayer() override;
    std::vector<std::string> paytablePictures() const;
    void runAnimationForSymbol(SymbolSprite* symbol, float duration) override;
    void animateAllWinningLinesOnWin() override;
    // Leaving the machine during a run pays what the run has won so far (once).
    void stageCleanup() override;
    void onExit() override;

    // Three big symbols of one kind on the first reel: its entries 0 to 2 after the stop (afterStop), or
    // the result rows length - 4 to length - 2 of the strip just built. False on any other theme.
    bool isRespinTriggerMatched(bool afterStop);
    // The type of the first reel's bottom visible row (entry 0 after the stop, length - 2 before); 7 on any
    // other theme.
    int getRespinTrigger(bool afterStop);
    // Scatter, bonus, jackpot and mystery-box symbols of the last four entries of every reel become normal
    // symbols, drawn with the machine's weights; whether there was one.
    bool replaceResultSpecialSymbolsWithNormalSymbols();
    void moveSymbolsToZorder(int type, int zOrder);
    void processReSpinStart();
    void continueToSuperProcessStopSpin();
    // ==== the run (ReSpinMachineRun.cpp) ====
    // The run begins: the award, the flags, the player's auto spin remembered and forced on, the first reel
    // stuck, the huge symbol's presentation (which goes on to evaluate the triggering stop).
    void startReSpinExperience(int reSpins);
    // The run ends: its total is paid (once, however often this is reached), auto spin restored.
    void processReSpinEnd();
    void stickCurrentSymbol(SymbolSprite* symbol);
    void stickAllSymbolsOnReel(int reel, int type);
    void processStickySymbolsOnReSpin();
    // The visible reel symbol under each stuck one takes its symbol, so paylines count it.
    void replaceResultSymbolsWithStickySymbols();
    bool isThereStickySymbolsOnReels() const;
    // 5 x row + reel of a visible reel symbol (row 0 is entry 2); 10 when it is not one of them.
    int getSymbolRealIndexFrom(SymbolSprite* symbol);
    SymbolSprite* getStickySymbol(int position) const;
    // The visible reel symbol at a position index.
    SymbolSprite* getVisibleSymbolAtPosition(int position);
    double getLastReSpinRunPaid() const { return m_dLastReSpinRunPaid; }
    // The owed prize of the run under way (empty before its first win).
    const std::string& getReSpinPrizeId() const { return m_sReSpinPrizeId; }

    // ==== effects (ReSpinMachineEffects.cpp) ====
    qx::Animate* getHugeSymbolAnimationOnSymbol(int type);
    qx::Animate* getHugeSymbolAnimationWinOnSymbol(int type);
    qx::Animate* getHugeSymbolLightningAnimation();
    qx::Animate* getHugeSymbolFrameAnimation();
    qx::Animate* getSymbolLightningAnimation();
    qx::Animate* getSmallSymbolFrameAnimation();
    qx::Animate* getLightningStrikeAnimation();
    qx::Animate* getSparkAnimation();
    void preloadReSpinAnimations();
    // The award's sounds, frame container, huge symbol and frame effect; its end evaluates the trigger stop.
    void playReSpinAwardPresentation();
    void popRespinsAwardPopupWithName(int kind);
    void playOnStickyEventForSymbol(SymbolSprite* symbol);
    void fireLightningAtSymbol(SymbolSprite* target);
    void createSparkAnimationOn(qx::Node* node, const qx::Vec2& point);
    float randomFloatBetween(float low, float high);
    // The stage's child tagged with the machine's huge-symbol tag; -1 on other themes.
    int getHugeSymbolTag() const;
    qx::Node* getHugeSymbol() { return getHugeSymbolTag() < 0 ? nullptr : getChildByTag(getHugeSymbolTag()); }
    qx::Node* getFrameContainer() const { return m_pFrameContainer.get(); }
    bool usesLightning() const;

    // ==== the award screen and the paytable (ReSpinMachineAward.cpp) ====
    void showReSpinAwardWonExperience();
    // The award screen's pictures and its total's font on the theme: decoded on the workers as a run is awarded
    // and kept until it ends, so the screen that closes the run does not decode them in the frame it opens.
    static std::vector<std::string> awardScreenPictures(const std::string& theme);
    void preloadAwardScreen();
    void releaseAwardScreenPreloads();
    void onReSpinBonusCollectPressed(qx::Ref* sender = nullptr);
    void startWinCoinCountToValue(double value, qx::LabelBMFont* label, float duration);
    void darkenScreen(bool darken, float duration);
    void showPaytable();
    void onPaytableClosed(qx::Ref* sender = nullptr);
    qx::Node* getAwardScreen() { return getChildByTag(kAwardScreenTag); }
    qx::Node* getDarkeningLayer() const { return m_pDarkeningLayer.get(); }
    qx::Node* getPaytableLayer() const { return m_pPaytableLayer.get(); }
    double getCountUpValue() const { return m_dCountUpValue; }
    int getCountUpTicks() const { return m_nCountUpTicks; }
    bool isCollectPressed() const { return m_bCollectPressed; }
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
    // Whether a stack was written into the result rows of a reel.
    bool handleStackedSymbolAddition();
    bool addStackedSymbolsOnReel(int reel);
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
    bool isGemMachine() const { return m_eBetCurrencyType == 1; }
    // After a big-win layer of the spin that ended a run: the player's auto spin resumes.
    void resumeAutoSpinAfterRun();
    // A re-spin's stop presentation is done: the next re-spin, or the run's end.
    void continueReSpinRun(float dt = 0.f);
    void onCountUpTick();
    // The unpaid total of a run the player leaves goes to the wallet.
    void payReSpinTotalOnLeave();
    // A win of the run: the total grows and is owed with it, committed at once.
    void addToReSpinTotal(double amount);
    // What the run owes is paid (nothing when a launch paid it already); answers the amount paid.
    double payReSpinTotal(const char* source);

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
    double m_dLastReSpinRunPaid = 0.0;
    // The award screen's pictures, kept decoded while a run lasts.
    qx::PicturesAhead m_awardPictures;
    std::string m_sReSpinPrizeId;
    // The stop of the running re-spin has had its sticking pass; cleared at every spin start.
    bool m_bReSpinStopHandled = false;
    bool m_bCollectPressed = false;
    // Counted in double precision: coin amounts are doubles.
    double m_dCountUpValue = 0.0;
    int m_nCountUpTicks = 0;
    double m_dCountUpTarget = 0.0;
    qx::RefPtr<qx::LabelBMFont> m_pCountUpLabel;
    qx::RefPtr<qx::Node> m_pFrameContainer;
    qx::RefPtr<qx::Node> m_pDarkeningLayer;
    qx::RefPtr<qx::Node> m_pPaytableLayer;
    qx::RefPtr<qx::ParticleSystemQuad> m_pCoinRainLeft;
    qx::RefPtr<qx::ParticleSystemQuad> m_pCoinRainRight;
    std::vector<qx::RefPtr<SymbolSprite>> m_vStickySymbols;

    std::array<int, 5> m_nStackOnReelOdds = {};
    std::array<int, 5> m_nStackInResultOdds = {};
    int m_nStackLength[6][2] = {};
    std::vector<int> m_vStackSymbolWeights;
};
