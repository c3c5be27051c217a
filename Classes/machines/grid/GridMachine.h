#pragma once
// What the two grid machines (MatchAnyMachine, DiagonalReelSquareMachine) are alike in: a layer of its own,
// not a BaseStage, with the same screen (bars, one menu of buttons, balance, bet, level and win labels), the
// same bet and wallet state, the same level display, stores and round prize, and the steps both take the same
// way. Each machine derives from it and keeps its board, its odds, its tags and z-orders and whatever it does
// its own way; the building blocks both use are the Grid* helpers (GridMachineScreen, GridMachineBets,
// GridMachineRewards, GridMachineStores, GridLevelDisplay, GridRoundPrize). Game thread only.
//
// Files:
//   GridMachine.cpp        the shared steps: hint, music and save; level progress text and tooltips' switches;
//                          the bet index's range, the bet and the bet buttons; the shown gem and black-diamond
//                          counts and the wallet's steps; the touches; the round's owed win and the win label;
//                          the out-of-coins popup's close, the watch over its pictures and the store's close.
//   GridMachineBonus.cpp   the free spins and bonus popups' closes, the chest selection, the bonus game's end,
//                          the bonus win's start; the win celebration's close.
//   GridMachineLevel.cpp   the level progress bar, the level-up, its tooltip and popup and their closes.

#include <cstdint>
#include <memory>
#include <string>

#include "base/Ref.h"
#include "base/Types.h"
#include "data/StoreHooks.h"
#include "machines/grid/GridLevelDisplay.h"
#include "machines/grid/GridRoundPrize.h"
#include "nodes/Layer.h"
#include "renderer/PicturesAhead.h"
#include "stage/BonusHost.h"

namespace qx {
class Action;
class LabelBMFont;
class Menu;
class MenuItem;
class MenuItemToggle;
class Node;
class ParticleSystemQuad;
class ProgressTimer;
class Sprite;
}  // namespace qx
class SymbolRatesService;

class GridMachine : public qx::Layer, public BonusHost {
public:
    // ---- bets and balances ----------------------------------------------------------------------------------
    // 0 coins, 1 gems, 2 black diamonds.
    int getBetCurrency() const { return m_nBetCurrency; }
    int getBetIndex() const { return m_nBetIndex; }
    void setBetIndex(int index) { m_nBetIndex = index; }
    int getMaxBetIndex() const { return m_nMaxBetIndex; }
    double getDisplayedBalance() const { return m_dDisplayedBalance; }
    int64_t getShownGems() const { return m_lShownGems; }
    int64_t getShownBlackDiamonds() const { return m_lShownBlackDiamonds; }
    // The shown gem and black-diamond counts move a frame's step towards the wallet's (by at least one).
    virtual void updateGemsDisplay();
    virtual void updateBlackDiamondDisplay();
    virtual void dispGemsLabel(long amount);
    virtual void dispBlackDiamondLabel(long amount);
    // The black-diamond label as the shown count stands.
    virtual void dispBlackDiamondLabel() = 0;
    // The wallet's own step, each change saved at once, logged with the machine's name.
    virtual void addToBalanceAndSave(double amount);
    virtual void addToGemsAndSave(double amount);
    virtual void addToBlackDiamondsAndSave(long long amount);
    // The stake: the balance less the amount, never below 0, shown at once.
    virtual void removeFromBalance(double amount);
    virtual void scaleLabelScore();
    virtual void scaleLabelGems() = 0;
    virtual void scaleLabelWin() = 0;
    // The win label shows the round's win, owed from here.
    virtual void refreshWinLabel();
    // The touches of the layer and of the machine's buttons, then the bet buttons' own state.
    virtual void enableTouch();
    virtual void disableTouch();

    // ---- the spin --------------------------------------------------------------------------------------------
    bool isSpinInProgress() const { return m_bSpinInProgress; }
    // With the visual mode off (simulations, tests) nothing is drawn and no popup opens.
    bool isVisualMode() const { return m_bVisualMode; }
    void setVisualMode(bool visual) { m_bVisualMode = visual; }
    SymbolRatesService* getSymbolRatesService() const { return m_pSymbolRatesService; }

    // ---- free spins and bonus games ---------------------------------------------------------------------------
    qx::Node* getFreeSpinCounter() const { return m_pFreeSpinCounter.get(); }
    int getChosenBonus() const { return m_nChosenBonus; }
    double getBonusWinShown() const { return m_dBonusWinShown; }
    // The free-spins popup's close, the chest selection and its choice, the game's end, its owed score and the
    // bonus win popup's close: each finds its popup by tag and goes on once (a close that finds none does
    // nothing); a popup that cannot open gives the bonus a drawn score.
    virtual void onFreeSpinWonLayerClosed();
    virtual void showScatterRemainingSpinsLayer() = 0;
    virtual void showBonusSelectLayer();
    // The chosen bonus number (an Integer).
    virtual void onBonusBoxesLayerCloses(qx::Ref* chosen);
    // The bonus game's score (a Double).
    virtual void onBonusEnded(qx::Ref* score);
    // The open game's final score owed with the round's win, as the win popup after its close owes it.
    void oweBonusScore(double score) override;
    virtual void dispBonusWinLayer(int score) = 0;
    virtual double getActualBonusWinFromBonusScore(int score) = 0;
    virtual void removeBonusWinLayer();

    // ---- win celebrations -------------------------------------------------------------------------------------
    // The celebration's close: once (a second close finds no layer), then the end-of-spin check.
    virtual void onWinScreenClosed();
    virtual void checkIfPostEndOfSpinEventShouldfire() = 0;

    // ---- level progress and level-up --------------------------------------------------------------------------
    void calculateLevelPointNeededForNextLevel();
    // The experience (times the machine's factor) over the next level's need fills the bar; a full bar makes
    // the level-up due at the end of the spin.
    virtual void updateLevelProgress();
    virtual void updateLevelLabel() = 0;
    // The level-up at the end of a spin: the level, the top bet and the need rise, the machine pays its bonus,
    // then the small tooltip or the full popup (LevelComplete, tag GridMachineRewards::kLevelUpPopupTag) tells
    // it, and the spin goes on (at once, after the tooltip, or at the popup's close).
    virtual void onLevelUp();
    virtual void dispLevelCompleteWithTooltipAndLevelCompleteBonus(double bonus, bool big, int unlockBet);
    // The full popup's close: once (a close with no popup up goes no further), then the spin goes on.
    virtual void onLevelUpScreenClosed();
    virtual void dispThemeUnlockedLayerAsTooltipWithPosition(const qx::Vec2& point);
    // The progress label: the percent of the next level's need the experience reaches.
    virtual void dispScoreLabel();
    virtual void stopLevelProgressSystem();
    // The tooltip's expand button: the player's choice between the tooltip and the full popup switches.
    virtual void toggleIsLevelupShownMinimized(qx::Ref* sender = nullptr);
    virtual void onThemeUnlockedLayerTooltipClosed();
    double getLevelProgressFraction() const { return m_dLevelProgressFraction; }
    double getLevelPointsNeeded() const { return m_dLevelPointsNeeded; }
    bool isLevelUpDue() const { return m_bLevelUpDue; }
    qx::Sprite* getLevelUpTooltip() const { return m_levelDisplay.getTooltip(); }
    qx::Sprite* getLevelUpMaximizedMarker() const { return m_levelDisplay.getMaximizedMarker(); }
    qx::Node* getThemeUnlockedTooltip() const { return m_levelDisplay.getThemeUnlocked(); }
    // The screen's level nodes (the top bar, the level and level progress labels, the bar and its particle).
    void setLevelNodes(qx::Node* topBar, qx::LabelBMFont* levelLabel, qx::LabelBMFont* progressLabel,
                       qx::ProgressTimer* bar, qx::ParticleSystemQuad* particle) {
        m_levelDisplay.setNodes(topBar, levelLabel, progressLabel, bar, particle);
    }

    // ---- bets ---------------------------------------------------------------------------------------------------
    // The top bet index the level allows, and the bet index's range in the bet currency: from the coin floor
    // (for coins) or the machine's stored lowest (gems, black diamonds) to the level's limit within the
    // currency's cap.
    virtual void calculateMaxBetIndex();
    virtual int getMaxBetIndexAllowed() const;
    virtual int getMinBetIndexAllowed() const;
    // The bet and the total bet of the bet index (an index off the table changes nothing).
    virtual void setCurrentBetFromBetIndexArray();
    virtual void updateBetLabel() = 0;
    // The bet buttons on or off by the touches and the range, then the bet-plus lock.
    virtual void updateButtonsBetState();
    virtual void updateBetPlusLockStateDueToLevel();
    // The lock shows on bet plus while a higher bet needs a higher level.
    virtual bool isBetPlusLockShouldAppear();

    // ---- stores -----------------------------------------------------------------------------------------------
    // The out-of-coins popup's close (once: a second close gives no buttons back under a store opened since) and
    // its buy button (the coin store).
    virtual void onNoMoreCoinsLayerClosed();
    virtual void onNoMoneyOpenStore();
    virtual void onOpenStore(qx::Ref* sender = nullptr) = 0;
    // The store's close: the flag object is true when it closes to open the other store.
    virtual void onStoreClosed(qx::Ref* switching);
    virtual void removeStore(bool keepShading) = 0;
    qx::Node* getNoMoneyLayer() const { return m_pNoMoneyLayer.get(); }
    qx::Node* getCoinStoreShadingLayer() const { return m_pCoinStoreShadingLayer.get(); }
    qx::Node* getBlackDiamondStoreShadingLayer() const { return m_pBlackDiamondStoreShadingLayer.get(); }

    // ---- screen layout, entry and exit ------------------------------------------------------------------------
    qx::Sprite* getTopBar() const { return m_pTopBar; }
    qx::Sprite* getBottomBar() const { return m_pBottomBar; }
    qx::Sprite* getMessageStrip() const { return m_pMessageStrip; }
    qx::LabelBMFont* getLinesMessageLabel() const { return m_pLblLinesMessage; }
    qx::Menu* getMachineMenu() const { return m_pMachineMenu; }
    qx::MenuItem* getSpinButton() const { return m_pSpinButton; }
    qx::MenuItem* getMenuButton() const { return m_pMenuButton; }
    qx::MenuItem* getBetPlusButton() const { return m_pBetPlusButton; }
    qx::Sprite* getBetPlusLock() const { return m_pBetPlusLock; }
    qx::MenuItem* getBetMinusButton() const { return m_pBetMinusButton; }
    qx::MenuItem* getInfoButton() const { return m_pInfoButton; }
    qx::MenuItem* getCoinStoreButton() const { return m_pCoinStoreButton; }
    qx::MenuItem* getGemStoreButton() const { return m_pGemStoreButton; }
    qx::MenuItem* getBlackDiamondStoreButton() const { return m_pBlackDiamondStoreButton; }
    qx::MenuItem* getDoubleOrNothingButton() const { return m_pDoubleOrNothingButton; }
    qx::MenuItemToggle* getAutoSpinToggle() const { return m_pAutoSpinToggle; }
    qx::MenuItem* getCoinHotArea() const { return m_pCoinHotArea; }
    qx::MenuItem* getGemHotArea() const { return m_pGemHotArea; }
    qx::MenuItem* getBlackDiamondHotArea() const { return m_pBlackDiamondHotArea; }
    qx::Sprite* getBlackDiamondButtonSprite() const { return m_pBlackDiamondButtonSprite; }
    qx::LabelBMFont* getBalanceLabel() const { return m_pLblBalance; }
    qx::LabelBMFont* getGemsLabel() const { return m_pLblGems; }
    qx::LabelBMFont* getBlackDiamondLabel() const { return m_pLblBlackDiamonds; }
    qx::LabelBMFont* getLevelLabel() const { return m_pLblLevel; }
    qx::LabelBMFont* getLevelProgressLabel() const { return m_pLblLevelProgress; }
    qx::LabelBMFont* getBetLabel() const { return m_pLblBet; }
    qx::LabelBMFont* getTotalBetLabel() const { return m_pLblTotalBet; }
    qx::LabelBMFont* getWinLabel() const { return m_pWinLabel; }
    qx::ProgressTimer* getLevelProgressBar() const { return m_pLevelProgressBar; }
    qx::ParticleSystemQuad* getLevelProgressParticle() const { return m_pLevelProgressParticle; }
    // The hint over the message strip, once at a time (a press while it runs changes nothing).
    virtual void animateLinesMessage();
    bool isMessageBusy() const { return m_bMessageBusy; }
    virtual void fadeoutBackgroundMusic();
    virtual void stopBackgroundMusic();
    // The wallet, the jackpot, the level and the experience to the store.
    virtual void saveHistoryVariables();
    // Set when the player goes back to the lobby: the machine is left once, and nothing more flies to it.
    bool isLeaving() const { return m_bLeaving; }
    // Showing, the machine starts watching the out-of-coins popup's chance; leaving, it lets the watch go.
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

protected:
    // The name the machine's log lines and wallet sources carry ("MatchAnyMachine", ...), and the lines every
    // bet is multiplied by.
    GridMachine(const char* name, int lineCount) : m_pName(name), m_nLineCount(lineCount) {}

    virtual void switchTouch(bool enabled) = 0;
    // The lowest coin bet index.
    virtual int coinMinBetIndex() const = 0;
    // A new bet has been set from the bet index.
    virtual void onBetSet() {}

    // Tells the out-of-coins popup's watch the coin balance and the next spin's coin bet, once a spin's bet is
    // taken and as the bet changes: the popup's pictures are decoded ahead once it is likely.
    void followNoMoneyChance();

    // The round: open from the bet's charge to its payment, what it owes kept in the owed-prizes record.
    virtual void openRound();
    // What the round owes as it stands, committed; nothing in a simulated round.
    void oweRoundWin();
    // The same, queued for the caller's next commit: true when the record changed.
    bool queueRoundWin();
    // The round's owed win paid with its record's removal (a simulated round's win as it stands).
    void payRoundWin(const char* source);
    // The win the label shows.
    virtual double shownRoundWin() const = 0;
    // What the round owes while it runs, and what a simulated round pays at its end.
    virtual double roundWinOwed() const = 0;
    virtual double roundWinAsItStands() const = 0;
    // The round's win is paid in black diamonds (else in coins).
    virtual bool roundPaysBlackDiamonds() const = 0;
    // The round's owed win is committed in full, just before its payment.
    virtual void beforeRoundPaid() {}

    // The tags and z-order the free spins and bonus popups take on the machine.
    struct BonusTags {
        int freeSpinWon = 0;
        int selection = 0;
        int game = 0;
        int gameZOrder = 0;
        int winLayer = 0;
    };
    virtual BonusTags bonusTags() const = 0;
    // The popup of the tag taken away with its timed steps stopped: false when none is up.
    bool closePopupByTag(int tag);
    // The bonus game on the machine, or nullptr; where the chest selection shares its tag, only a Bonus counts.
    qx::Node* bonusGame() const;
    // The score's win is shown: the game goes, the win's sound plays and the win is owed with the round's.
    void startBonusWin(int score);
    // The bonus win shown joins the round's win, and the bonus event is over.
    virtual void settleBonusWin() = 0;
    virtual int winCelebrationTag() const = 0;
    // The celebration is being taken away by its close.
    virtual void onWinScreenClosing() {}

    // What the level-up shows the same way each visit: the tooltip's fixed look (its z-order among it), the full
    // popup's z-order, the level-up sound in the theme's folder and an event logged as the level is passed.
    struct LevelUpStyle {
        GridLevelDisplay::TooltipLook tooltip;
        int popupZOrder = 0;
        const char* sound = "";
        const char* passedEvent = nullptr;
        // The popup moves by the left margin, as the machine's own pictures do.
        bool popupAtLeftMargin = false;
    };
    virtual LevelUpStyle levelUpStyle() const = 0;
    // The factor the experience counts with on the bar.
    virtual float levelExperienceFactor() const { return 1.f; }
    // The bar has filled.
    virtual void onLevelUpBecameDue() {}
    // The machine's bonus for the new level, paid, reported and logged: its amount.
    virtual double creditLevelUpBonus() = 0;
    // The tooltip's top bet: whether it shows the big tooltip, and the bet it names.
    virtual void levelUpTooltipBet(bool& big, int& unlockBet) const = 0;
    // The full popup's text for a new top bet (an index of the coin bet table).
    virtual std::string levelUpPopupBetText(int betIndex) const = 0;
    // The full popup may show (the tooltip is shown whenever the level-up asks for it).
    virtual bool levelUpPopupAllowed() const { return true; }
    // Where the spin goes on after the level-up.
    virtual void continueAfterLevelUp() = 0;

    const char* m_pName;
    qx::Size m_windowSize;

    // Bets and balances.
    int m_nBetCurrency = 0;
    double m_dBet = 0.0;
    double m_dTotalBet = 0.0;
    int m_nBetIndex = 0;
    int m_nMaxBetIndex = 0;
    int m_nLineCount;
    double m_dDisplayedBalance = 0.0;
    int64_t m_lShownGems = 0;
    int64_t m_lShownBlackDiamonds = 0;
    bool m_bTouchEnabled = true;

    // The spin: the round's win as the owed-prizes record holds it, from the bet's charge to the round's payment
    // (what a stop leaves owed is paid at the next launch).
    bool m_bSpinInProgress = false;
    bool m_bAutoSpin = false;
    bool m_bVisualMode = true;
    GridRoundPrize m_round;
    // One reference kept from start-up until the machine goes.
    SymbolRatesService* m_pSymbolRatesService = nullptr;

    // Free spins and bonus games.
    qx::RefPtr<qx::Node> m_pFreeSpinCounter;
    int m_nChosenBonus = 0;
    double m_dBonusWinShown = 0.0;

    // Level progress and level-up; the top bar's level nodes, the tooltip and the machine-unlocked tooltip.
    double m_dLevelPointsNeeded = 200.0;
    double m_dLevelProgressFraction = 0.0;
    bool m_bLevelUpDue = false;
    GridLevelDisplay m_levelDisplay;

    // Stores.
    qx::RefPtr<qx::Node> m_pNoMoneyLayer;
    qx::RefPtr<qx::Node> m_pCoinStoreShadingLayer;
    qx::RefPtr<qx::Node> m_pBlackDiamondStoreShadingLayer;
    // The out-of-coins popup's pictures, held while the balance is within a few bets of running out; from the
    // machine's showing to its leaving.
    std::unique_ptr<NoMoneyPicturesWatch> m_noMoneyPictures;

    // Screen layout: the nodes, each a descendant of the machine.
    qx::Sprite* m_pTopBar = nullptr;
    qx::Sprite* m_pBottomBar = nullptr;
    qx::Sprite* m_pMessageStrip = nullptr;
    qx::LabelBMFont* m_pLblLinesMessage = nullptr;
    qx::Menu* m_pMachineMenu = nullptr;
    qx::MenuItem* m_pSpinButton = nullptr;
    qx::MenuItem* m_pMenuButton = nullptr;
    qx::MenuItem* m_pBetPlusButton = nullptr;
    qx::Sprite* m_pBetPlusLock = nullptr;
    qx::MenuItem* m_pBetMinusButton = nullptr;
    qx::MenuItem* m_pInfoButton = nullptr;
    qx::MenuItem* m_pCoinStoreButton = nullptr;
    qx::MenuItem* m_pGemStoreButton = nullptr;
    qx::MenuItem* m_pBlackDiamondStoreButton = nullptr;
    qx::MenuItem* m_pDoubleOrNothingButton = nullptr;
    qx::MenuItemToggle* m_pAutoSpinToggle = nullptr;
    qx::MenuItem* m_pCoinHotArea = nullptr;
    qx::MenuItem* m_pGemHotArea = nullptr;
    qx::MenuItem* m_pBlackDiamondHotArea = nullptr;
    qx::Sprite* m_pBlackDiamondButtonSprite = nullptr;
    // Runs on the black-diamond button sprite for the whole visit.
    qx::Action* m_pBlackDiamondButtonAnimation = nullptr;
    qx::LabelBMFont* m_pLblBalance = nullptr;
    qx::LabelBMFont* m_pLblGems = nullptr;
    qx::LabelBMFont* m_pLblBlackDiamonds = nullptr;
    qx::LabelBMFont* m_pLblLevel = nullptr;
    qx::LabelBMFont* m_pLblLevelProgress = nullptr;
    qx::LabelBMFont* m_pLblBet = nullptr;
    qx::LabelBMFont* m_pLblTotalBet = nullptr;
    qx::LabelBMFont* m_pWinLabel = nullptr;
    qx::ProgressTimer* m_pLevelProgressBar = nullptr;
    qx::ParticleSystemQuad* m_pLevelProgressParticle = nullptr;

    // Entry, exit and hint message.
    bool m_bMessageBusy = false;
    bool m_bLeaving = false;
    // The celebrations' pictures (GridMachineRewards::celebrationPictures) and what else the machine keeps
    // decoded ahead while it is open.
    qx::PicturesAhead m_celebrationPictures;
};
