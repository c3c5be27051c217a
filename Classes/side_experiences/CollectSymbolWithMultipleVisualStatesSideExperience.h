#pragma once
// The eight-look bar of "latino" and "christmas2016". In every spin the collectable symbol (type 0) shows one
// of eight looks, drawn anew for the spin; a payline win on type 0 in a look not yet on the bar marks the
// winning type-0 symbols, one flies to the look's slot and the slot fills. When all eight are filled the bar
// pays the total bets made since it was last paid times the server's prize factor (at least 42,250), shown
// in the Christmas 2016 win popup, and starts again empty.
//
// Only on the line host (BaseStageWithSideExperienceEntryPoints), which fires it at its point 6; on any other
// host it stays detached and answers no. A firing ends with exactly one call of the host's completion
// operation: 3.25 s after firing, or 1.0 s after the prize popup closes.
//
// The progress, bet sum and spin count are stored per theme. After a payment the stored progress is emptied,
// so a stored full bar is one whose prize was never collected (the app ended with the popup open): it is
// paid at the next entry, through the same popup, without a host firing.
//
// Everything it schedules runs on itself or on its back node, which unregistering removes; the prize popup
// keeps a reference to it until the popup has gone.

#include <string>
#include <vector>

#include "base/Types.h"
#include "side_experiences/SideExperience.h"

namespace qx {
class Animate;
class Array;
class Node;
class Sprite;
}  // namespace qx

class BaseStageWithSideExperienceEntryPoints;
class Christmas2016WinLayer;
class CollectSymbolWithMultipleVisualStatesSideExperienceRatesService;
class SymbolSprite;
class WinInfo;
class LineSystemInfo;

class CollectSymbolWithMultipleVisualStatesSideExperience : public SideExperience {
public:
    static constexpr int kZOrder = 18;
    static constexpr int kBackNodeZOrder = 4;
    static constexpr int kFrontNodeZOrder = 18;
    static constexpr int kBarBaseTag = 5234324;
    static constexpr int kSilhouetteTag = 5234325;
    static constexpr int kFilledSlotTag = 5376625;
    // The look a dressed symbol's picture carries as a child.
    static constexpr int kLookTag = 5376700;
    static constexpr int kEndActionTag = 5376701;
    static constexpr int kCollectableSymbolType = 0;
    static constexpr double kMinimumPrize = 42250.0;
    static constexpr double kMaximumPrize = 10204999581696.0;
    static constexpr float kEndDelayAfterCollection = 3.25f;
    static constexpr float kEndDelayAfterPrize = 1.0f;
    static constexpr const char* kSymbolCollectedEvent = "COLLECT_SYMBOL_WITH_MULTIPLE_VISUAL_STATES_SYMBOL_COLLECTED";
    static constexpr const char* kBarCompletedEvent = "COLLECT_SYMBOL_WITH_MULTIPLE_VISUAL_STATES_BAR_COMPLETED";

    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
    // The host's way to make it: allocate, init, autorelease; nullptr when init fails.
    static CollectSymbolWithMultipleVisualStatesSideExperience* create();
    ~CollectSymbolWithMultipleVisualStatesSideExperience() override;

    bool init() override;
    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    // Calls the host's completion operation once per firing.
    void endCurrentExperience();
    void endSideExperience(float delay);

    // ---- each spin ----
    void onResultSymbolProcessed(qx::Ref* sender = nullptr);
    int generateRandomReplacementIndex();
    int getVariatingSymbolType() const { return kCollectableSymbolType; }
    std::string getReplacementSpriteNameWithReplacementIndex(int index) const;
    // Distinct type-0 symbols on the type-0 payline wins, in line order; wilds are not collected.
    std::vector<SymbolSprite*> getCollectedSymbolsFromLinesWinInfo(qx::Array* lines);

    // ---- the bar ----
    void initBarComponents();
    void updateBarOnEntry();
    void resetBar();
    void saveBarProgressToDefaults();
    static qx::Vec2 getPositionForSymbolOnBarRelativeToBarBackground(int slot, const std::string& tag);
    qx::Vec2 getPositionForSymbolOnBarRelativeToWorld(int slot) const;
    bool areAllSymbolsCollected() const;

    // ---- the prize ----
    // ceil(bet sum x factor), held between 42,250 and 10,204,999,581,696 (out of range logged and reported).
    double calculateWinAmount() const;
    void showCollectPrizeScreen();
    void onPrizeScreenClosed();

    // ---- state ----
    bool isListenerOfSpinMachineType() const;
    bool isQuickSpinOn() const;
    int getCurrentState() const { return m_nCurrentState; }
    void setCurrentState(int state) { m_nCurrentState = state; }
    int getSlotCount() const { return m_nSlotCount; }
    const std::vector<int>& getCollectedStates() const { return m_vCollectedStates; }
    const std::vector<SymbolSprite*>& getReplacedSymbols() const { return m_vReplacedSymbols; }
    const std::vector<SymbolSprite*>& getCollectedSymbols() const { return m_vCollectedSymbols; }
    double getTotalBetSum() const { return m_dTotalBetSum; }
    int getTotalSpins() const { return m_nTotalSpins; }
    bool isFiring() const { return m_bFiring; }
    qx::Node* getBackNode() const { return m_pBackNode; }
    qx::Node* getFrontNode() const { return m_pFrontNode; }
    qx::Sprite* getBarBase() const { return m_pBarBase; }
    // The open prize popup; nullptr when none is open.
    Christmas2016WinLayer* getPrizeScreen() const;
    CollectSymbolWithMultipleVisualStatesSideExperienceRatesService* getRatesService() const { return m_pRatesService; }
    // A test's or the fuzz target's own service in place of the shared one.
    void setRatesService(CollectSymbolWithMultipleVisualStatesSideExperienceRatesService* service);

protected:
    CollectSymbolWithMultipleVisualStatesSideExperience() = default;

private:
    BaseStageWithSideExperienceEntryPoints* host() const;
    void registerOnSpinMachine();
    void dressSymbol(SymbolSprite* symbol);
    void addFilledSlot(int state, bool shown);
    void drawParticleSquareAround(const qx::Vec2& centre);
    void animateCollectionFrom(const qx::Vec2& start);
    void runCollectionCompleteExperience();
    // The arrival aura's 15 frames once (0.5 s under quick spin, else 0.75 s) and the completion shards' 31
    // frames in 1.0 s; each frame kept in the frame cache under its name. Nothing when no frame loads.
    qx::Animate* getSymbolCollectedAuraAnimation() const;
    qx::Animate* getSymbolCollectionCompleteAnimation() const;
    qx::Animate* frameAnimation(const char* stem, int count, float duration) const;
    void playSound(const std::string& name);
    qx::Sprite* picture(const std::string& name) const;
    void storeSums();

    CollectSymbolWithMultipleVisualStatesSideExperienceRatesService* m_pRatesService = nullptr;
    qx::Node* m_pBackNode = nullptr;
    qx::Node* m_pFrontNode = nullptr;
    qx::Node* m_pBarNode = nullptr;
    qx::Sprite* m_pBarBase = nullptr;
    std::vector<int> m_vStateWeights;
    int m_nSlotCount = 0;
    int m_nCurrentState = 0;
    // Not owned: the window's symbols of this spin, compared and read only while the reels hold them.
    std::vector<SymbolSprite*> m_vReplacedSymbols;
    std::vector<SymbolSprite*> m_vCollectedSymbols;
    std::vector<int> m_vCollectedStates;
    double m_dTotalBetSum = 0.0;
    int m_nTotalSpins = 0;
    int m_nSpinsSinceLastCollection = 0;
    double m_dBetsSinceLastCollection = 0.0;
    bool m_bOnSpinMachine = false;
    // Set from fireExperience until its one endCurrentExperience.
    bool m_bFiring = false;
    std::string m_sTheme;
};
