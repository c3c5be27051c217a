#pragma once
// The haunted house ("haunted"): a five-reel machine in which a ghost sometimes shows up during a spin. The
// player catches it with a touch, or the lantern sucks it in 1.02 to 3.0 s after the reels stop; the lantern
// holds six and its count survives restarts ("hauntedGhostsCount"). The ghost that fills the lantern makes it
// blow one ghost out 2.0 s later in the same spin, and that ghost does one special thing: it carries a money
// sack to catch (HauntedSack), turns normal symbols into bonus symbols until three are on the screen, or flies
// into the balance and pays 4 to 6 total bets (the odds service's range). How rare ghosts are (one in N,
// from the maximum odds at the lowest bet down to the minimum odds from the 50,000-coin bet up) and which
// special ghost comes is the odds service's.
//
// The stop: processStopSpin is the haunted experience; the evaluation and the result display run at its
// end (onHauntedExperienceEnd), which every path reaches once per spin, also a blown-out ghost of no type
// (the odds service's answer when no weight is left). The next spin's start stops every action of the
// stage, so nothing of a spin's sequences survives into the next. Every draw goes through RandomSource.

#include <string>
#include <vector>

#include "stage/BaseStage.h"

class HauntedGhost;
class HauntedHouseOddsService;
class HauntedLantern;

class HauntedHouseStage : public BaseStage {
public:
    static constexpr int kLanternZOrder = 7;
    static constexpr int kGhostZOrder = 15;
    static constexpr int kInfoZOrder = 21;
    // The prefix of the balance ghost's prize in the owed prizes.
    static constexpr const char* kBalanceGhostPrizeId = "hauntedHouse.balanceGhost";
    // The information popup's start or close button, which the host's scripted player taps.
    static constexpr int kInfoCloseButtonTag = 1610310027;
    static constexpr int kBonusSymbolType = 12;
    static constexpr float kBlowOutDelay = 2.f;
    // The bonus ghost's time per symbol it changes, and from its fade to the end.
    static constexpr float kBonusSymbolTime = 5.f;
    static constexpr float kBonusEndTime = 3.f;

    static qx::Scene* scene();
    static HauntedHouseStage* create();
    HauntedHouseStage() = default;
    ~HauntedHouseStage() override;
    bool init() override;

    void removeSceneCache() override;
    void playBackgroundMusic() override {}
    void stopBackgroundMusic() override {}
    void processBehindReels() override {}
    void dispBonusWinLayer(double win) override;
    void stopHighlightSpin() override;
    void processGenie() override {}
    void processSpin() override;
    void preloadSpinStartPictures() override;
    void processStopSpin() override;
    // The info, the frame after its pictures (infoPictures) are decoded on the workers.
    void onInfo(qx::Ref* sender = nullptr) override;
    static std::vector<std::string> infoPictures();
    void onLine(qx::Ref* = nullptr) override {}

    // One in N for a ghost on this spin: by the lantern's count and the bet index.
    int getGhostOddsForCurrentSpin();
    int getBetIndexForBet(float bet);

    // ---- the ghost and the lantern -----------------------------------------------------------------------
    void spawnGhost();
    void onGhostTouch();
    void suckCurrentGhost(float dt = 0.f);
    void onSuckAnimationEnd();
    void processHauntedExperience();
    void blowOutGhost(float dt = 0.f);
    int decideWhichSpecialGhostToBlow();
    void onBlowOutAnimationEnd();
    void activateGhostSpecialAction();
    void onPossessAnimationEnd();
    void onHauntedExperienceEnd();

    // ---- the bonus ghost ---------------------------------------------------------------------------------
    void gatherNormalSymbolsToArray();
    void moveAllSymbols(bool raised);
    void StartBonusExperience(int count);
    void ghostRandomSymbolChange();
    void changeSymbolToBonus(SymbolSprite* symbol);
    void playGhostTouchesSymbolEffect();
    void addHauntedFireOverSymbol(SymbolSprite* symbol);
    int countNumberOfBonuses();

    void reportEvent(const std::string& name, double value);
    // The analytics text of a report: parameters={"Value":V,"Ghost_Type":"N"}.
    static std::string eventParameters(const std::string& name, double value);
    bool hasLoopingSpinMusic();

    // ---- the information popup ---------------------------------------------------------------------------
    void displayHauntedHouseInfo();
    void displayPayTable(qx::Ref* sender = nullptr);
    void onInfoPlayNow(qx::Ref* sender = nullptr);

    HauntedGhost* getGhost() const { return m_pGhost; }
    HauntedLantern* getLantern() const { return m_pLantern; }
    HauntedHouseOddsService* getOddsService() const { return m_pOddsService; }
    qx::Node* getInfoLayer() const { return m_pInfoLayer; }
    bool isGhostPresent() const { return m_bGhostPresent; }
    bool isStopReached() const { return m_bStopReached; }
    bool isGhostTaken() const { return m_bGhostTaken; }
    bool isBonusGhostActive() const { return m_bBonusGhost; }
    size_t getNormalSymbolsLeft() const { return m_vNormalSymbols.size(); }
    // The haunted experiences ended since the stage opened (one per started spin).
    int getHauntedExperienceEnds() const { return m_nExperienceEnds; }

protected:
    // A flying sack or diamond of the stage is showing or due on this spin.
    bool isSurpriseShowingOrDue();
    void removeGhost();
    void endStopSpinDisplay();

    HauntedGhost* m_pGhost = nullptr;
    HauntedLantern* m_pLantern = nullptr;
    qx::Node* m_pInfoLayer = nullptr;
    qx::Node* m_pDarkLayer = nullptr;
    HauntedHouseOddsService* m_pOddsService = nullptr;
    bool m_bGhostPresent = false;
    bool m_bBonusGhost = false;
    bool m_bStopReached = false;
    bool m_bGhostTaken = false;
    // The end of this spin's experience has run.
    bool m_bExperienceEnded = true;
    int m_nExperienceEnds = 0;
    // The balance ghost's prize owed by the blow-out (OwedPrizes), until its payment.
    std::string m_sBalanceGhostPrizeId;
    std::vector<SymbolSprite*> m_vNormalSymbols;
};
