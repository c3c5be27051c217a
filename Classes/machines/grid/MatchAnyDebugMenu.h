#pragma once
// The testers' odds overlay for the match-any machine: rows of switches that raise the drop weight of an item
// kind (500 for the six regular kinds, 100 for bonus, scatter and jackpot), force more wilds (a wild drop rate
// of 1), force the genie, the flying sack and the flying diamond, and step the share of boards dealt without
// wins by one percent (0 to 100). It keeps the odds it was made with and answers, through its getters, the
// odds a spin should use; a switch counts from the next read. The machine neither makes it nor reads it: a
// tester's host makes it with the machine's defaults (createWithMachineDefaults) and lays it over the machine.
//
// A player must never get it: the switches hand out jackpots and wilds. It exists only in builds with the debug
// tools (QX_DEBUG_TOOLS); elsewhere this header declares nothing. Game thread only.

#ifdef QX_DEBUG_TOOLS

#include <vector>

#include "nodes/Node.h"

namespace qx {
class LabelTTF;
class Menu;
class MenuItem;
class Ref;
}  // namespace qx

class MatchAnyMachine;

class MatchAnyDebugMenu : public qx::Node {
public:
    // The kinds' weights, in kind order: item_1 to item_6, bonus, scatter, jackpot.
    static constexpr int kKindCount = 9;
    static constexpr int kMoreItemWeight = 500;
    static constexpr int kMoreSpecialWeight = 100;
    // The buttons, by tag (every one a child of the main menu but kHideMenuButtonTag, which has its own).
    static constexpr int kMoreItem1ButtonTag = 77100;  // to kMoreItem1ButtonTag + 5 for item 6
    static constexpr int kMoreWildsButtonTag = 77106;
    static constexpr int kGenieButtonTag = 77107;
    static constexpr int kSackButtonTag = 77108;
    static constexpr int kDiamondButtonTag = 77109;
    static constexpr int kScatterButtonTag = 77110;
    static constexpr int kBonusButtonTag = 77111;
    static constexpr int kJackpotButtonTag = 77112;
    static constexpr int kTestingServerButtonTag = 77113;
    static constexpr int kMoreButtonTag = 77114;
    static constexpr int kLessButtonTag = 77115;
    static constexpr int kHideMenuButtonTag = 77116;

    // A default odds list must hold kKindCount weights, or be empty (nine zeros); any other length is logged
    // and taken as empty.
    static MatchAnyDebugMenu* create(const std::vector<int>& defaultOdds, double nonWinDropRate, int wildDropRate);
    // The odds the machine deals with now: the shared drop weights, its non-win drop rate and wild drop rate.
    static MatchAnyDebugMenu* createWithMachineDefaults(const MatchAnyMachine& machine);
    bool initWithDefaultOdds(const std::vector<int>& defaultOdds, double nonWinDropRate, int wildDropRate);
    // No odds: nine zero weights, rates of -1.
    bool init() override;

    // Each flips its switch and shows its button selected while the switch is on.
    void onMoreItem1(qx::Ref* sender);
    void onMoreItem2(qx::Ref* sender);
    void onMoreItem3(qx::Ref* sender);
    void onMoreItem4(qx::Ref* sender);
    void onMoreItem5(qx::Ref* sender);
    void onMoreItem6(qx::Ref* sender);
    void onMoreWilds(qx::Ref* sender);
    void onGenie(qx::Ref* sender);
    void flyingSack(qx::Ref* sender);
    void flyingDiamond(qx::Ref* sender);
    void onScatter(qx::Ref* sender);
    void onBonus(qx::Ref* sender);
    void onJackpot(qx::Ref* sender);
    // Does nothing: the game talks to one server.
    void onUseTestingServerBtn(qx::Ref* sender);
    // One percent more or less, held to 0..100; the value label follows.
    void onMoreNonWinDrops(qx::Ref* sender = nullptr);
    void onLessNonWinDrops(qx::Ref* sender = nullptr);
    // Hides (and shows again) everything but its own button.
    void onHideButtons(qx::Ref* sender);

    bool shouldDisplayGenie() const { return m_bGenie; }
    bool shouldDisplayFlyingSack() const { return m_bFlyingSack; }
    bool shouldDisplayFlyingDiamond() const { return m_bFlyingDiamond; }
    // The default weight of every kind whose switch is off, the raised one where it is on.
    std::vector<int> getDebugDropOdds();
    // The rate truncated towards zero.
    int getDebugNonWinDropRate() const;
    // 1 while "More Wilds" is on, else the default rate.
    int getDebugWildDropRate();

    bool isMenuHidden() const { return m_bMenuHidden; }
    qx::Menu* getMainMenu() const { return m_pMainMenu; }
    qx::LabelTTF* getValueLabel() const { return m_pValueLabel; }
    qx::LabelTTF* getCaptionLabel() const { return m_pCaptionLabel; }
    // The button of a tag (nullptr for none).
    qx::MenuItem* getButton(int tag) const;

protected:
    MatchAnyDebugMenu() = default;

private:
    // The switch's new value; the toggle pressed is shown selected while it is on.
    static bool flip(bool& which, qx::Ref* sender);
    void showRate();

    bool m_bMoreItem[6] = {false, false, false, false, false, false};
    bool m_bMoreWilds = false;
    bool m_bGenie = false;
    bool m_bFlyingSack = false;
    bool m_bFlyingDiamond = false;
    bool m_bScatter = false;
    bool m_bBonus = false;
    bool m_bJackpot = false;
    bool m_bMenuHidden = false;
    qx::LabelTTF* m_pValueLabel = nullptr;
    qx::LabelTTF* m_pCaptionLabel = nullptr;
    qx::Menu* m_pMainMenu = nullptr;
    qx::Menu* m_pHideMenu = nullptr;
    std::vector<int> m_vCurrentOdds;
    std::vector<int> m_vDefaultOdds;
    double m_dNonWinDropRate = 0.0;
    double m_dDefaultNonWinDropRate = 0.0;
    int m_nWildDropRate = 0;
    int m_nDefaultWildDropRate = 0;
};

#endif  // QX_DEBUG_TOOLS
