#pragma once
// The migrating tall wilds of "luxurious_ladies". When a spin is built a tall wild (a character three
// symbols high) may be attached to the strip of reel 5 (chance 1 in the appearance odds) and ride with it,
// followed every frame; with chance 1 in the result-set odds it is placed to end in the window. At the line
// host's point 6:
//  - fully in view (its strip index L-4): reel 5 is wild, the tall wild becomes a walker and wins free spins
//    (5 for the first walker, 4 - the farthest walker's reel for a later one), granted 3.1 s after the point;
//  - partly in view during free spins: pulled fully into view in 2 s, reel 5 turns wild, it joins the
//    walkers (free spins at 3.1 s, the host called back at 5.1 s);
//  - partly in view in the base game: it stays on its symbol for that spin only, its rows wild;
//  - passing by: it goes.
// On every later spin start each walker walks one reel to the left and its reel's three result symbols
// become wilds at point 6; the spin after it stood on reel 1 it rides away with reel 1 and leaves. When the
// last walker leaves, the walk is reported ("SIDE_EXPERIENCE_MIGRATING_TALL_WILDS").
//
// The odds come from MigratingTallWildsSideExperienceRatesService: an odds of 0 is "practically never" (a
// draw of exactly 0 of the whole range), never a modulo by zero. Every draw goes through RandomSource.
//
// Only the line host (BaseStageWithSideExperienceEntryPoints) is served; under any other host it stays on
// the host's layer, draws nothing and never fires. A firing calls the host back exactly once. Everything it
// schedules runs on itself; its containers, walkers and rider are released when it is unregistered.

#include <string>
#include <utility>
#include <vector>

#include "side_experiences/SideExperience.h"

namespace qx {
class Node;
class Sprite;
}  // namespace qx

class BaseStageWithSideExperienceEntryPoints;
class MigratingTallWildsSideExperienceRatesService;
class SymbolSprite;

class MigratingTallWildsSideExperience : public SideExperience {
public:
    static constexpr int kZOrder = 18;
    static constexpr int kWalkerDepth = 4;
    static constexpr int kRiderDepth = 2;
    static constexpr int kWildType = 15;
    static constexpr int kEndActionTag = 13122;
    // The tall wild's node once it stands in the window after a stop (a walker, or partly in view).
    static constexpr int kTallWildTag = 1312200;
    static constexpr int kFirstWalkerFreeSpins = 5;
    static constexpr const char* kSkeletonName = "skeleton_tall_wild";
    static constexpr const char* kReportEvent = "SIDE_EXPERIENCE_MIGRATING_TALL_WILDS";
    static constexpr const char* kSpinBuiltEvent = "BASESTAGE_PROCESS_SPIN_END_EVENT";
    static constexpr const char* kLastReelStoppedEvent = "BASESTAGE_REEL_5_SYMBOL_ANIMATION_ENDED";

    using Walker = std::pair<qx::Node*, int>;

    static MigratingTallWildsSideExperience* create();
    ~MigratingTallWildsSideExperience() override;
    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& theme);
    // A 1-in-n draw: a draw of 0 below n; for n of 0 or less, a whole-range draw of exactly 0.
    static bool oneChanceIn(int n);

    bool init() override;
    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    // The host's callback, once per firing (a pending award is granted first); nothing outside a firing.
    void endCurrentExperience();
    void endSideExperience(float delay);

    void registerOnSpinMachine();
    void updateOdds(qx::Ref* sender = nullptr);
    // Spin start: the draw of a tall wild and the walkers' step.
    void onResultSymbolProcessed(qx::Ref* sender = nullptr);
    void onLastReelStopped(qx::Ref* sender = nullptr);
    void updateTallWildPositionOnReels(float dt = 0.f);
    void scheduleTallWildMovement();
    void unscheduleTallWildMovement();

    int chooseSymbolIndexToAttachTallWildOn();
    bool shouldAddTallSymbol();
    bool shouldAddTallSymbolOnResultSet();
    void handleTallWild();
    void changeCoveredSymbolsToWild();
    void attachTallWilds();
    int calculateAppropriateNumberOfFreeSpinsToAddOnTallWildWin() const;
    void removeFirstTallWilds();
    void reportTallWildsWin();
    bool isListenerOfSpinMachineType() const;

    // ---- state, for the host's tests ----
    bool didAppear() const { return m_bAppeared; }
    bool isFullyLanded() const { return m_bFullyLanded; }
    bool isNearEnd5() const { return m_bNearEnd5; }
    bool isNearEnd7() const { return m_bNearEnd7; }
    bool isFollowing() const { return m_bFollowing; }
    bool isFiring() const { return m_bFiring; }
    int getStripIndex() const { return m_nStripIndex; }
    int getAppearanceOdds() const { return m_nAppearanceOdds; }
    int getResultSetOdds() const { return m_nResultSetOdds; }
    int getSpinCount() const { return m_nSpinCount; }
    int getWildsAdded() const { return m_nWildsAdded; }
    int getFreeSpinsToAdd() const { return m_nFreeSpinsToAdd; }
    const std::vector<Walker>& getWalkers() const { return m_vWalkers; }
    qx::Node* getCurrentTallWild() const { return m_pTallWild; }
    qx::Node* getWalkerContainer() const { return m_pWalkerContainer; }
    qx::Node* getRiderContainer() const { return m_pRiderContainer; }
    MigratingTallWildsSideExperienceRatesService* getRatesService() const { return m_pRatesService; }

protected:
    MigratingTallWildsSideExperience() = default;

private:
    BaseStageWithSideExperienceEntryPoints* host() const;
    bool isFreeSpins() const;
    void setTallWild(qx::Node* node);
    void setAnchor(qx::Sprite* anchor);
    void makeWild(SymbolSprite* symbol);
    void playSound(const char* name);
    // Unregistering: the containers leave the stage, then every reference goes.
    void releaseAll();
    void dropReferences();
    // The tall wild's skeleton, or an empty node of its size when the package has none.
    qx::Node* createTallWild();

    bool m_bAwardPending = false;
    int m_nFreeSpinsToAdd = 0;
    bool m_bFollowing = false;
    bool m_bFiring = false;
    bool m_bObserving = false;
    bool m_bAppeared = false;
    bool m_bNearEnd7 = false;
    bool m_bNearEnd5 = false;
    bool m_bFullyLanded = false;
    int m_nStripIndex = -1;
    // The strip length of reel 5 when the tall wild was attached (the stop shortens the strip).
    int m_nStripLength = 0;
    int m_nAppearanceOdds = 6;
    int m_nResultSetOdds = 3;
    int m_nSpinCount = 0;
    int m_nWildsAdded = 0;
    // Retained while they are this one's: the containers on the stage, the anchor picture, the tall wild of
    // the spin and each walker's skeleton.
    qx::Node* m_pWalkerContainer = nullptr;
    qx::Node* m_pRiderContainer = nullptr;
    qx::Sprite* m_pAnchor = nullptr;
    qx::Node* m_pTallWild = nullptr;
    MigratingTallWildsSideExperienceRatesService* m_pRatesService = nullptr;
    std::vector<Walker> m_vWalkers;
    std::string m_sTheme;
};
