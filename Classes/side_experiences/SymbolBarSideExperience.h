#pragma once
// The symbol bar of "mad_scatter": a vertical bar beside the reels counts the jackpot symbols (type 13) of
// the spins' results up to 200, each adding a tenth of the spin's total bet to a prize pool. When the count
// reaches 200 the pool is paid through a win screen with a count-up and a collect button, and both start
// again from 0. Count and pool are stored under the fixed "mad_scatter" keys. A how-to-play popup opens when
// the machine opens and whenever the player taps the bar, unless the stage's buttons are disabled, the VIP
// sliding offer is out or the level-complete popup shows.
//
// Only on the line host (BaseStageWithSideExperienceEntryPoints), which fires it at its point 6 when the
// result holds jackpot symbols; a firing ends with exactly one call of the host's completion operation, after
// the marks have landed or after the win screen has gone. A count of 200 stored without a payment stays
// full; the next spin with a jackpot symbol opens the win screen again with the stored pool.
//
// Everything it schedules runs on itself or its children, which unregistering removes.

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

class BaseStageWithSideExperienceEntryPoints;
class SymbolSprite;

class SymbolBarSideExperience : public SideExperience {
public:
    static constexpr int kZOrder = 16;
    static constexpr int kCapacity = 200;
    static constexpr double kPoolShare = 0.1;
    static constexpr int kPopupTag = 14091650;
    static constexpr int kEndActionTag = 14091651;
    static constexpr int kCountUpSteps = 80;
    static constexpr const char* kStoreTheme = "mad_scatter";
    static constexpr const char* kBarCompleteEvent = "SIDE_EXPERIENCE_SYMBOL_BAR_COMPLETE";

    static SymbolBarSideExperience* create();
    ~SymbolBarSideExperience() override;
    // Exact, case-sensitive match of the whole tag.
    static bool doesSideExperienceAppearsOnTheme(const std::string& tag);
    static std::vector<int> getTriggeringSymbolsTypeForStage(const std::string& tag);
    // Under 10,000,000 with thousands commas, from there the whole millions and "M".
    static std::string prizeText(double pool);

    bool init() override;
    void registerSideExperience(qx::Ref* target, qx::SEL_CallFunc selector) override;
    void unregisterSideExperience() override;
    bool shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) override;
    void endCurrentExperience();
    void endSideExperience(float delay);

    // ---- notifications ----
    void onBtnStateChanged(qx::Ref* dictionary);
    void onSlidingPromoOpened(qx::Ref* sender = nullptr);
    void onSlidingPromoClosed(qx::Ref* sender = nullptr);
    void enableBarPress() { m_bBarPressEnabled = true; }
    void disableBarPress() { m_bBarPressEnabled = false; }

    // ---- the bar ----
    std::vector<SymbolSprite*> getAffectedSymbols();
    void incrementCounter();
    void checkIfBarIsFull();
    void updateSymbolCountAndPrize();
    void updateBarValue();
    void resetBar();
    void saveBarValuesToDefaults();
    void getBarValuesToDefaults();

    // ---- popups ----
    void showInfoScreen(qx::Ref* sender = nullptr);
    void onPlayButtonPressed(qx::Ref* button);
    void displayWinLayer();
    void onCollectButtonPressed(qx::Ref* button);
    void removeWinLayer();

    // ---- state ----
    bool isListenerOfSpinMachineType() const;
    int getSpinSpeedState() const;
    int getCountedSymbols() const { return m_nCountedSymbols; }
    double getPrizePool() const { return m_dPrizePool; }
    bool isCollectDone() const { return m_bCollectDone; }
    bool isInfoShown() const { return m_bInfoShown; }
    bool isPromoOpen() const { return m_bPromoOpen; }
    bool isBarPressEnabled() const { return m_bBarPressEnabled; }
    bool isFiring() const { return m_bFiring; }
    qx::Node* getPopup() const;
    qx::Sprite* getBar() const { return m_pBar; }
    qx::LabelBMFont* getCounterLabel() const { return m_pCounterLabel; }
    qx::LabelBMFont* getPrizeLabel() const { return m_pPrizeLabel; }
    qx::LabelBMFont* getAmountLabel() const { return m_pAmountLabel; }
    qx::MenuItem* getCollectButton() const { return m_pCollectButton; }
    qx::MenuItem* getPlayButton() const { return m_pPlayButton; }

protected:
    SymbolBarSideExperience() = default;

private:
    void loadUI();
    void shootMarkFromSymbolToCounterAndIncreaseCount(SymbolSprite* symbol, bool isLast);
    void onLastMarkLanded();
    void payPool();
    void playSound(const char* name);
    qx::Sprite* picture(const char* name, const qx::Size& standIn) const;

    int m_nCountedSymbols = 0;
    double m_dPrizePool = 0.0;
    bool m_bCollectDone = true;
    bool m_bInfoShown = false;
    bool m_bPromoOpen = false;
    bool m_bBarPressEnabled = true;
    bool m_bFiring = false;
    int m_nCountUpStep = 0;
    qx::Node* m_pContainer = nullptr;
    qx::Sprite* m_pBar = nullptr;
    qx::ProgressTimer* m_pFill = nullptr;
    qx::Sprite* m_pIndicator = nullptr;
    qx::LabelBMFont* m_pCounterLabel = nullptr;
    qx::Sprite* m_pCoin = nullptr;
    qx::LabelBMFont* m_pPrizeLabel = nullptr;
    qx::LabelBMFont* m_pAmountLabel = nullptr;
    qx::MenuItem* m_pCollectButton = nullptr;
    qx::MenuItem* m_pPlayButton = nullptr;
    std::string m_sTheme;
};
