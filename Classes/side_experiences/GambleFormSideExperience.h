#pragma once
// The side bets of "winner": a panel of three boxes beside the reels, each a gamble on the coming spin's
// result (exactly two wilds on the grid, symbol 7 on cell 14, at least one winning payline), and one stake per
// gamble set with plus and minus (1 to 100 black diamonds in eleven steps). Placed boxes stay placed from spin
// to spin. Every stop with boxes placed costs the stake of each placed box in black diamonds and pays stake x
// multiplier for each box whose gamble came true (the multipliers from the machine's odds, once, at
// registration: GambleFormSideExperienceRateService). During free spins the boxes and the stake are locked,
// nothing is charged and wins pay double; at the stop where the stage's free-spin count is exactly 1 the lock
// is lifted before settling, and that stop is charged and paid single.
//
// Affordability: a box or a higher stake is taken only while the bet-currency wallet covers the stage's total
// bet plus the placed stakes; a bet change or a higher stake that the wallet no longer covers takes boxes off
// from the last one backward until it does. At settlement the same walk runs against the black diamonds alone
// (the spin's bet is paid by then), so the charge never takes more than the wallet holds; a box taken off there
// is neither charged nor paid.
//
// Only the line host (BaseStageWithSideExperienceEntryPoints) builds the panel and fires it, at its point 6
// (the reels stopped, before the evaluation and payment); a firing calls the host back exactly once, after
// 1.0 s when it paid, at once (in the next frame) otherwise. Registered elsewhere it stays on the host's layer
// and is inert. Nothing is stored. The win label, the win animation and the stars run on itself or on the
// boxes, which unregistering leaves on the stage; its actions stop when the stage goes.
//
// Nodes a session finds by tag: the box toggles kBoxTag + i (i = 0, 1, 2 in panel order), the plus and minus
// buttons kPlusTag and kMinusTag, the panel kPanelTag, the stake label kStakeLabelTag.

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "side_experiences/GambleFormAttributeData.h"
#include "side_experiences/SideExperience.h"

namespace qx {
class LabelBMFont;
class MenuItem;
class MenuItemToggle;
class Node;
class Sprite;
}  // namespace qx

class BaseStageWithSideExperienceEntryPoints;
class GambleFormSideExperienceRateService;

class GambleFormSideExperience : public SideExperience {
public:
    static constexpr int kZOrder = 16;
    static constexpr int kStakeCount = 11;
    static constexpr int kMaxBetIndex = kStakeCount - 1;
    static constexpr int kBoxTag = 14120600;
    static constexpr int kPlusTag = 14120610;
    static constexpr int kMinusTag = 14120611;
    static constexpr int kPanelTag = 14120612;
    static constexpr int kStakeLabelTag = 14120613;
    static constexpr int kWinLabelTag = 14120614;
    static constexpr int kEndActionTag = 14120615;
    static constexpr float kPaidEndDelay = 1.0f;
    static constexpr const char* kSpinStartEvent = "BASESTAGE_PROCESS_SPIN_START_EVENT";
    static constexpr const char* kBetChangedEvent = "BASESTAGE_CHANGED_BET_EVENT";

    static GambleFormSideExperience* create() { return qx::createWith(new (std::nothrow) GambleFormSideExperience()); }
    ~GambleFormSideExperience() override;

    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
    // The stake of a bet index (1, 3, 5, 10, 15, 20, 30, 40, 50, 75, 100); 0 outside 0 to 10.
    static float getStakeForIndex(int index);
    // The mini symbol picture of a symbol type: "item_01-bet" to "item_08-bet" for 0 to 7, "scatter-bet",
    // "bonus-bet", "wild-bet"; "" for any other type.
    static std::string getSpriteNameForItem(int symbol);
    // The frames a won box plays, which the experience has decoded on the workers and kept while on its machine.
    static std::vector<std::string> winFramePictures(const std::string& theme);

    bool init() override;
    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    // Calls the host back once per firing.
    void endCurrentExperience();

    // Joins the running stage, observes its spin start and bet changes, takes the gambles from the odds and
    // builds the panel.
    void registerOnSpinMachine();
    void initUI();

    // ---- the player's buttons ----
    void onBetPlus(qx::Ref* sender = nullptr);
    void onBetMinus(qx::Ref* sender = nullptr);
    // A box toggle's press; its user object (a Number) holds the box's index in the list.
    void placeGamble(qx::Ref* toggle);

    // ---- notifications ----
    void onSpinPressed(qx::Ref* sender = nullptr);
    // Also on every bet change: placed boxes the wallet no longer covers go, from the last box backward.
    void onMachineBetChanged(qx::Ref* sender = nullptr);

    // The bet-currency wallet covers the stage's total bet plus `extra`; false off the line host.
    bool checkBetEligibility(int64_t extra);
    // Places or takes off the box at a list index (nothing outside the list) and recomputes the total.
    void setGambleActive(bool placed, int index);
    int countSymbolsOfType(int symbol);
    bool isSymbolInIndex(int symbol, int index);
    // A gamble win into the bet currency's wallet through the stage, and onto the spin's shown win.
    void addToWin(int64_t amount);
    void showWinExpererienceAtIndex(int index);
    void disableButtonsOnSpin(bool disable);
    void disableTouchOnGamblesOnFreeSpins(bool disable);
    void updatePotentialWinsLabels();
    qx::Sprite* getMiniSymbol(int symbol);
    qx::Sprite* getMiniBoardForPosition(int position);

    // The gambles in their order (retained while listed; null entries are left out).
    void setGambles(const std::vector<GambleFormAttributeData*>& gambles);
    const std::vector<GambleFormAttributeData*>& getGambles() const { return m_vGambles; }
    // The gamble of the number; nullptr when the list has none.
    GambleFormAttributeData* getGamble(int number) const;
    // Places the gamble's bet or takes it back (no wallet check, no screen); false when the list has none.
    bool toggleGamble(int number);

    // Whether the gamble's condition holds on a result (its 15 symbol types in window grid order) and the
    // spin's line wins. A symbol count must match exactly; a position outside the window never wins.
    static bool doesGambleWin(const GambleFormAttributeData* gamble, const std::vector<int>& resultSymbols,
                              bool hasLineWins);

    // ---- state ----
    int getBetIndex() const { return m_nBetIndex; }
    float getStake() const { return getStakeForIndex(m_nBetIndex); }
    int64_t getTotalGambleBet() const { return m_lTotalGambleBet; }
    // stake x multiplier in single precision, truncated.
    int64_t getPotentialWin(int index) const;
    bool isFreeSpinMode() const { return m_bFreeSpinMode; }
    bool isFiring() const { return m_bFiring; }
    int64_t getLastWinSum() const { return m_lLastWinSum; }
    qx::Node* getBoard() const { return m_pBoard; }
    qx::Sprite* getPanel() const { return m_pPanel; }
    qx::MenuItem* getPlusButton() const { return m_pPlusButton; }
    qx::MenuItem* getMinusButton() const { return m_pMinusButton; }
    qx::LabelBMFont* getBetLabel() const { return m_pBetLabel; }
    const std::vector<qx::MenuItemToggle*>& getBoxToggles() const { return m_vBoxToggles; }
    const std::vector<qx::LabelBMFont*>& getPotentialWinLabels() const { return m_vPotentialWinLabels; }
    GambleFormSideExperienceRateService* getRateService() const { return m_pRateService; }

protected:
    GambleFormSideExperience() = default;

private:
    void releaseGambles();
    void releaseScreen();
    void recomputeTotalGambleBet();
    void updateBetLabel();
    void setBoxLook(int index, bool locked);
    // From the last placed box backward, boxes go (each with the fail sound) until the rest is covered.
    template <typename Covered>
    void takeOffGamblesUntil(Covered covered);
    bool doesGambleWinOnStage(const GambleFormAttributeData* gamble);
    void showWinLabel(int64_t sum);
    void playSound(const char* name);
    qx::Sprite* picture(const std::string& name, float width, float height) const;
    qx::MenuItem* button(const char* normal, const char* pressed, const char* disabled, qx::SEL_MenuHandler selector);

    // The stake table, indexed by the bet index.
    float m_fBetPerGamble[kStakeCount] = {};
    int m_nBetIndex = 0;
    int64_t m_lTotalGambleBet = 0;
    qx::Node* m_pBoard = nullptr;
    qx::Sprite* m_pPanel = nullptr;
    qx::MenuItem* m_pPlusButton = nullptr;
    qx::MenuItem* m_pMinusButton = nullptr;
    qx::LabelBMFont* m_pBetLabel = nullptr;
    GambleFormSideExperienceRateService* m_pRateService = nullptr;
    bool m_bFreeSpinMode = false;
    bool m_bFiring = false;
    int64_t m_lLastWinSum = 0;
    std::string m_sTheme;
    std::vector<GambleFormAttributeData*> m_vGambles;
    // The labels and toggles are children of the board; the lists retain them until unregistering.
    std::vector<qx::LabelBMFont*> m_vPotentialWinLabels;
    std::vector<qx::MenuItemToggle*> m_vBoxToggles;
};
