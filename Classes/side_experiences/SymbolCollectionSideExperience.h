#pragma once
// Four collection counters of the cascading machines "elemental", "mushroom_story" and "tiger_blizzard_2",
// shown at the left of the screen during free spins. When the drop has landed and after every cascade, each
// normal symbol of a collected kind that has not sent one yet in this spin sends a spark to the counter of
// its kind; a counter that reaches its target pays its prize on a win screen once the player presses
// Collect, and starts again. The prizes are multiples of the total bet and grow every frame while free spins
// run with no celebration, popup or bonus open.
//
// Only on the cascading host (CascadingSymbolStageWithSideExperienceEntryPoints), which fires it at its
// points 2 and 3 during free spins; on any other host it builds nothing and never fires. A firing ends with
// exactly one call of the host's completion operation; a completion keeps the host waiting until Collect.
// Nothing is persisted: the counts and prizes live as long as the machine is open.
//
// Everything it schedules (the end of a firing, sparks, bursts, the win screen's sequence) runs on itself,
// on its panel or on the win screen, and unregistering removes all three, so nothing fires after the host
// has let it go.

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "base/Types.h"
#include "side_experiences/SideExperience.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class Node;
class ProgressTimer;
class Sprite;
}  // namespace qx

class CascadingSymbolStageWithSideExperienceEntryPoints;
class ModalLayer;
class SymbolSprite;

enum SYMBOL_COLLECTION_SIDE_EXPERIENCE_COLLECTED_ITEMS {
    COLLECTED_ITEM_1 = 0,
    COLLECTED_ITEM_2 = 1,
    COLLECTED_ITEM_3 = 2,
    COLLECTED_ITEM_4 = 3,
};

// Sections name the file of each part.
class SymbolCollectionSideExperience : public SideExperience {
public:
    static constexpr int kItemCount = 4;
    static constexpr int kZOrder = 18;
    static constexpr int kWinScreenTag = 776456434;
    static constexpr int kWinScreenZOrder = 21;
    // The delayed end of a firing runs as an action of this tag on the side experience.
    static constexpr int kEndActionTag = 776456435;
    static constexpr const char* kCompletionEvent = "SIDE_EXPERIENCE_SYMBOL_COLLECTIONS_COLLECTION_COMPLETE_WIN";
    // The prefix of the completion's win in the owed prizes.
    static constexpr const char* kCompletionPrizeId = "symbolCollection.completion";
    static constexpr const char* kCollectionParticle = "symbol_collection_side_experience_collection_particle";
    static constexpr const char* kWinBackgroundSound = "symbol_collection_win_bg_sound.mp3";

    // One row per item. The prize columns are multiples of the total bet; growth is whole coins per frame.
    struct Item {
        const char* counterPicture;
        const char* glowPicture;
        int target;
        int startFactor;
        int startFactorOnElemental;
        int payoutFactor;
        int growthPerFrame;
    };
    static const Item& item(int index);

    // ==== tables, registration, entry points, the collection, counters (SymbolCollectionSideExperience.cpp) ====

    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
    // Ascending: 0 to 3 on "mushroom_story" and "tiger_blizzard_2", 0 to 7 on "elemental", none elsewhere.
    static std::vector<int> getTriggeringSymbolsTypeForStage(const std::string& tag);
    // The item a symbol type counts towards on the theme; -1 for none.
    static int itemForSymbolType(int type, const std::string& tag);

    // The host's way to make it: allocate, init, autorelease; nullptr when init fails.
    static SymbolCollectionSideExperience* create();
    ~SymbolCollectionSideExperience() override;

    bool init() override;
    void update(float dt) override;

    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    // Calls the host's completion operation, once per firing.
    void endCurrentExperience();

    // ---- notification handlers ----
    void onFreeSpinsStart(qx::Ref* sender);
    void onFreeSpinsEnd(qx::Ref* sender);
    void onBetChange(qx::Ref* sender);
    void onGameFlowPaused(qx::Ref* sender);
    void onGameFlowContinued(qx::Ref* sender);
    void onSpinStarts(qx::Ref* sender);
    // The object is the grid index (qx::Integer) of the symbol that vanishes.
    void onCascadingSymbolCollapse(qx::Ref* index);

    // ---- the collection ----
    // The window's symbols, in result order, of the theme's collected kinds.
    std::vector<SymbolSprite*> getAffectedSymbols();
    void shootMarkFromSymbolToCounterAndIncreaseCount(SymbolSprite* symbol, bool playSound, bool isLast);
    // The counter sprite of the symbol's item; nullptr when the type has none.
    qx::Sprite* getCounterNodeFromSymbol(SymbolSprite* symbol);
    void incrementCounterWithSyombol(SymbolSprite* symbol);

    // ---- counters and prizes ----
    // The complete counters start again at 0 with their after-payout prizes.
    void resetCollectedItemsCount();
    // At registration and on every bet change: the start prizes of the total bet, grown or not.
    void setInitialPrizeAmounts();
    void updatePrizeLabels();

    // ==== the completion and its win screen (SymbolCollectionSideExperienceCompletion.cpp) ====
    void markCompletedCollectionBars();
    void markCompleteCollectionItemBar(int item);
    void showCompletionWinExperience();
    void startWinCoinCountToValue(int64_t amount, qx::LabelBMFont* label, float duration);
    // The Collect button; acts once per win screen.
    void onCompletionWinExperienceOver(qx::Ref* sender = nullptr);

    // ---- state ----
    bool isOnCascadingHost() const { return m_bOnCascadingHost; }
    bool isFreeSpins() const { return m_bFreeSpins; }
    int getPauseDepth() const { return m_nPauseDepth; }
    int getCount(int item) const { return valid(item) ? m_nCounts[item] : 0; }
    int getTargetCount(int item) const { return valid(item) ? m_nTargets[item] : 0; }
    int64_t getPrize(int item) const { return valid(item) ? m_nPrizes[item] : 0; }
    int64_t getPendingWin() const { return m_nPendingWin; }
    bool isFiring() const { return m_bFiring; }
    qx::Node* getCountersPanel() const { return m_pCountersPanel; }
    qx::Sprite* getCounter(int item) const { return valid(item) ? m_pCounters[item] : nullptr; }
    qx::ProgressTimer* getProgressBar(int item) const { return valid(item) ? m_pProgressBars[item] : nullptr; }
    qx::LabelBMFont* getPrizeLabel(int item) const { return valid(item) ? m_pPrizeLabels[item] : nullptr; }
    // The open win screen; nullptr when none is open.
    ModalLayer* getWinScreen() const;
    qx::MenuItem* getCollectButton() const { return m_pCollectButton; }
    qx::LabelBMFont* getWinLabel() const { return m_pWinLabel; }
    const std::vector<SymbolSprite*>& getCollectedThisSpin() const { return m_vCollectedThisSpin; }

protected:
    SymbolCollectionSideExperience() = default;

private:
    static bool valid(int item) { return item >= 0 && item < kItemCount; }
    static bool isElemental(const std::string& tag);
    // The size (design points) of a picture of the side experience, for its stand-in.
    static qx::Size standInSize(const std::string& name);
    // A picture of the theme, or its stand-in when the machine's package is not on the device.
    static qx::Sprite* themedPicture(const char* name, const std::string& tag);
    // A label in the theme's bitmap font, or the lobby's.
    static qx::LabelBMFont* themedLabel(const char* font, const std::string& tag, const std::string& text);
    static std::string commaText(int64_t value);
    CascadingSymbolStageWithSideExperienceEntryPoints* host() const;
    void registerOnCascadingMachine();
    void buildPanel();
    void resetCounter(int item);
    // One more for the item, never past its target; the glow and the bars follow.
    void incrementItem(int item);
    void updateProgressBars();
    // The end of a batch of sparks: a completion, or the end of the firing after the delay.
    void endOfBatch();
    // The firing ends after the delay (at once in simulation mode or for no delay).
    void endAfter(float delay);
    // Pays the win into the machine's currency and the spin's win.
    void payWin(int64_t win);
    // The completion's win owed from the moment the counters complete (a commit of its own: the counters
    // live in memory) and paid by the win screen's Collect or the machine's leaving; the payment pays nothing
    // when a launch paid it already.
    void oweCompletionWin(int64_t win);
    bool payOwedCompletionWin(const char* source);
    void removeWinScreen();
    void playSound(const char* name);
    // The sum of the prizes of the complete counters.
    int64_t completeWin() const;
    bool isComplete(int item) const { return m_nCounts[item] >= m_nTargets[item]; }

    qx::Node* m_pCountersPanel = nullptr;
    qx::Sprite* m_pCounters[kItemCount] = {};
    int64_t m_nPrizes[kItemCount] = {};
    int m_nTargets[kItemCount] = {};
    int m_nCounts[kItemCount] = {};
    qx::LabelBMFont* m_pPrizeLabels[kItemCount] = {};
    qx::Sprite* m_pPrizeBackgrounds[kItemCount] = {};
    qx::ProgressTimer* m_pProgressBars[kItemCount] = {};
    bool m_bFreeSpins = false;
    int m_nPauseDepth = 0;
    int64_t m_nPendingWin = 0;
    std::string m_sOwedWinId;
    bool m_bCollectPressed = false;
    bool m_bOnCascadingHost = false;
    // Set from fireExperience to its one endCurrentExperience.
    bool m_bFiring = false;
    // Not owned: compared by address only, never read through.
    std::vector<SymbolSprite*> m_vCollectedThisSpin;
    float m_fCountUpAccumulator = 0.f;
    int m_nCountUpSteps = 0;
    qx::MenuItem* m_pCollectButton = nullptr;
    qx::LabelBMFont* m_pWinLabel = nullptr;
    std::string m_sTheme;
};
