#pragma once
// The cascade bar of the match machine ("casino_match"): a vertical bar beside the grid fills one slot per
// explosion wave of the spin, up to kMaxCascades. When the spin's explosions are over the machine fires it at
// ENTRY_POINT_MATCH_POST_EXPLOSIONS: a bar of 5 to 9 slots pays the first prize, 10 to 14 the first two, 15 all
// three, as coins that fly from the bar into the balance; then it empties. Below 5 slots the machine goes on at
// once, otherwise 0.5 s after the last coin has landed.
//
// The prizes follow the machine's total bet (kept by its bet notifications) and are shown as short amounts.
// The coins pay the whole reward: every coin but the last pays reward / coins, the last the remainder.
// Payment is by the theme's bet currency: coins and gems to the coin balance, black diamonds to their count.
// A bar unregistered with coins still in the air (the machine is left) pays what has not landed at once.
//
// It serves only MatchAnyMachine: on another host it stays an empty layer and answers no everywhere.
// Nothing is persisted; the count lives for one spin.

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "side_experiences/SideExperience.h"

namespace qx {
class LabelBMFont;
class Sprite;
}  // namespace qx

class CascadeBarExperience : public SideExperience {
public:
    static constexpr int kMaxCascades = 15;
    static constexpr int kLayerZOrder = 4;
    static constexpr const char* kCascadeEvent = "NOTIFICATION_MATCH_MACHINE_CASCADE";
    static constexpr const char* kBetMinusEvent = "NOTIFICATION_MATCH_MACHINE_BET_MINUS";
    static constexpr const char* kBetPlusEvent = "NOTIFICATION_MATCH_MACHINE_BET_PLUS";
    static constexpr const char* kSpinStartEvent = "NOTIFICATION_MATCH_MACHINE_SIMULATE_SPIN_START";
    // Seconds between two coins leaving the bar, and each coin's time on each of its three curves.
    static constexpr float kCoinInterval = 0.13f;
    static constexpr float kCoinSegmentTime = 0.6f;
    static constexpr float kCompletionDelay = 0.5f;

    static CascadeBarExperience* create() { return qx::createWith(new (std::nothrow) CascadeBarExperience()); }
    // Exact, case-sensitive match of the whole tag: "casino_match" only.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
    // The three prizes for a total bet (truncated to a whole number), by bet kind: minimum, then cut to a
    // multiple of a thousand, a million or a billion.
    static void prizesForTotalBet(double totalBet, bool betWithGems, int64_t prizes[3]);
    // "%dK", "%dM" or "%dB" of a prize.
    static std::string shortPrizeText(int64_t prize);
    // A stage that is dropped without leaving the scene takes the bar with it: no observer may outlive it.
    ~CascadeBarExperience() override;

    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;

    void registerOnMatchMachine();

    // ---- notification handlers ----
    void onCascade(qx::Ref* sender = nullptr);
    // A dictionary with the boolean "is_bet_with_gems" and the double "total_bet"; a value missing or of
    // another type keeps the one held.
    void onBetChangedOnListener(qx::Ref* info);
    void onSpinStart(qx::Ref* sender = nullptr);

    void updatePrizeAmount(double totalBet);
    void updatePrizeLabels();
    void fillBarOnCascade();
    // The slots a cascade fills, which come in its frame: decoded on the workers as the bar is built and held
    // while it is on the machine.
    static std::vector<std::string> fillPictures();
    // The slot's place in the bar (slot 1 to 15); (0, 0) off "casino_match" or outside the slots.
    qx::Vec2 getPositionOfFillSprite(int slot);
    void emptyBar();
    void shootCoinsFromBarToBalance(int coins, int64_t amount);
    void updateCascadesLabel();
    void resetCascadeCount() { m_nCascadeCount = 0; }
    void addToBalanceAndSave(double amount);
    void addToBlackDiamondsAndSave(int64_t amount);
    void addToListenersVisualWinDisplay(double amount);
    void onLastCoinReachedBalance();
    void endCurrentExperience();

    int getCascadeCount() const { return m_nCascadeCount; }
    int64_t getPrize(int index) const { return index >= 0 && index < 3 ? m_nPrizes[index] : 0; }
    int64_t getPendingReward() const { return m_nPendingReward; }
    bool isBetWithGems() const { return m_bBetWithGems; }
    bool isAttached() const { return m_bAttached; }
    qx::Sprite* getBarBackground() const { return m_pBarBackground; }
    qx::LabelBMFont* getCountLabel() const { return m_pCountLabel; }
    qx::LabelBMFont* getPrizeLabel(int index) const {
        return index >= 0 && index < 3 ? m_pPrizeLabels[index] : nullptr;
    }
    const std::vector<qx::Sprite*>& getFillSlots() const { return m_vFillSlots; }
    bool hasTooltips() const { return m_pTooltips[0] != nullptr; }

protected:
    CascadeBarExperience() = default;
    // The amount coin `index` (0-based) of `coins` pays out of `amount`: the last carries the remainder.
    static int64_t coinShare(int64_t amount, int coins, int index);
    void onCoinArrived(int64_t share);
    // Pays an amount by the theme's bet currency.
    void payShare(int64_t share);

    bool m_bAttached = false;
    bool m_bBetWithGems = false;
    int m_nCascadeCount = 0;
    int64_t m_nPrizes[3] = {0, 0, 0};
    int64_t m_nPendingReward = 0;
    int m_nCoins = 0;
    int m_nCoinsArrived = 0;
    // The part of the payout whose coins have not landed yet.
    int64_t m_nUnpaidReward = 0;
    bool m_bCompleting = false;
    // Children of this layer; not owned.
    qx::Sprite* m_pBarBackground = nullptr;
    qx::LabelBMFont* m_pCountLabel = nullptr;
    qx::LabelBMFont* m_pPrizeLabels[3] = {nullptr, nullptr, nullptr};
    qx::Sprite* m_pTooltips[3] = {nullptr, nullptr, nullptr};
    // Children of the bar, in filling order; not owned.
    std::vector<qx::Sprite*> m_vFillSlots;
};
