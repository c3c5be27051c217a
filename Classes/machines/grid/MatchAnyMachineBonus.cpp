// The match-any machine's free spins and bonus games: the scatters' free spins and their counter, the chest
// selection, the bonus game, the bonus win popup and the score's worth in coins. Every popup's close goes on
// once: a close finds its popup by tag, and one that finds none (a second call) does nothing.

#include <cstdio>

#include "actions/Actions.h"
#include "bonus/common/Bonus.h"
#include "bonus/common/BonusSelectLayer.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "machines/grid/GridMachineRewards.h"
#include "machines/grid/MatchAnyMachine.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "stage/FreeSpinWonLayer.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr GridMachineRewards::FreeSpinRule kFreeSpins = {5, 10, 3, 5};
constexpr GridMachineRewards::BonusRule kBonusWins = {3, {1.0, 2.0, 3.0}};
constexpr const char* kWinSource = "MATCH_ANY_WIN_SOURCE";

}  // namespace

GridMachine::BonusTags MatchAnyMachine::bonusTags() const {
    return {kFreeSpinWonLayerTag, kBonusSelectLayerTag, kBonusGameTag, kBonusGameZOrder, kBonusWinLayerTag};
}

void MatchAnyMachine::makeItemsNoticible(int kind) {
    for (int row = 0; row < kGridSize; ++row) {
        for (int column = 0; column < kGridSize; ++column) {
            MatchGridCell* cell = getCellAtRow(row, column);
            Sprite* sprite = cell ? cell->getSprite() : nullptr;
            if (!sprite) continue;
            // Smoothing is set for every sprite on the grid, not just the wanted kind, because
            // this comes before the kind is tested.
            if (Texture2D* texture = sprite->getTexture()) texture->setAntiAliasTexParameters();
            if (cell->getCellType() != kind || !isItemHasSpecialAnimation(kind)) continue;
            // The action is fetched anew for each sprite, since one action cannot run on several
            // targets.
            if (Action* animation = getAnimationSpecialForItem(kind)) sprite->runAction(animation);
        }
    }
}

void MatchAnyMachine::noticeSpecialItemsThenShow(int kind) {
    playAnimationOnHugeWin();
    if (SoundHelper* sound = getSharedSoundHelper()) {
        sound->fadeOutMusic(this);
        sound->playStageEffect(kind == MATCH_ITEM_BONUS ? "sound_item_win_bonus.mp3" : "sound_item_win_scatter.mp3",
                               g_sCurrentTheme);
    }
    makeItemsNoticible(kind);
    // The wait runs as an action on the machine, so the popup opens only after the symbols have
    // had kNoticeTime to play. Any kind other than the bonus leads to the free spins.
    runAction(Sequence::create(DelayTime::create(kNoticeTime), TZFuncHelper::create([this, kind] {
                                   if (kind == MATCH_ITEM_BONUS) {
                                       showBonusSelectLayer();
                                   } else {
                                       showScatterWinLayer();
                                   }
                               }),
                               nullptr));
}

int MatchAnyMachine::getActualScatterFreeNumberOfSpins() {
    return GridMachineRewards::freeSpinsForTriggers(getPlacedSpecialItems(MATCH_ITEM_SCATTER), kFreeSpins);
}

// Announces the spins but does not add them; that is left to showScatterRemainingSpinsLayer.
void MatchAnyMachine::showScatterWinLayer() {
    const int spins = getActualScatterFreeNumberOfSpins();
    FreeSpinWonLayer* layer = FreeSpinWonLayer::create();
    if (!layer) {
        SmartLogger::log("MatchAnyMachine::showScatterWinLayer - no free-spins popup: the spins are added at once");
        // With no popup there is no close to carry the round on, so the next step is called
        // directly.
        showScatterRemainingSpinsLayer();
        return;
    }
    layer->setTag(kFreeSpinWonLayerTag);
    layer->registerResponder(this, callfunc_selector(MatchAnyMachine::onFreeSpinWonLayerClosed));
    addChild(layer, kFreeSpinZOrder);
    Dictionary* parameters = GridMachineRewards::numbers({{"bet", m_dBet}, {"total_bet", m_dTotalBet}});
    parameters->setObject(Integer::create(spins), "freeSpins");
    parameters->setObject(String::create(kWinSource), "winSource");
    AnalyticX::reportQXEvent("SCATTER", getCurrentOddsID(), "parameters", parameters);
    layer->setLabel(spins);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playScatterWinEffect();
    layer->show();
}

void MatchAnyMachine::showScatterRemainingSpinsLayer() {
    // The award is worked out before the collected scatters are reset on the next line.
    const int spins = getActualScatterFreeNumberOfSpins();
    setCollectedSpecialItems(MATCH_ITEM_SCATTER, 0);
    // Added, not assigned, so spins won during free spins extend the run: 3 left and 10 won make
    // 13.
    m_nScatterSpinsLeft += spins;
    m_nSessionFreeSpins += spins;
    // Simulated spins show no counter.
    if (m_bVisualMode) {
        GridMachineRewards::showFreeSpinCounter(this, m_pFreeSpinCounter, m_nScatterSpinsLeft, kFreeSpinZOrder);
    }
    // Kept last, so that the end-of-spin check sees the new number of spins.
    checkIfPostEndOfSpinEventShouldfire();
}

void MatchAnyMachine::refreshFreeSpinCounter() {
    GridMachineRewards::refreshFreeSpinCounter(m_pFreeSpinCounter, m_nScatterSpinsLeft);
}

void MatchAnyMachine::dispBonusWinLayer(int score) {
    // This has to run before the report and the popup, which both read m_dBonusWinShown.
    startBonusWin(score);
    char win[64];
    std::snprintf(win, sizeof(win), "%.1f", m_dBonusWinShown);
    Dictionary* parameters = GridMachineRewards::numbers({{"bet", m_dBet}, {"total_bet", m_dTotalBet}});
    parameters->setObject(String::create(win), "bonusWin");
    parameters->setObject(Integer::create(getPlacedSpecialItems(MATCH_ITEM_BONUS)), "bonusSymbols");
    parameters->setObject(Integer::create(score), "bonusScore");
    parameters->setObject(String::create(GridMachineRewards::bonusName(m_nChosenBonus)), "bonusName");
    parameters->setObject(String::create(kWinSource), "winSource");
    AnalyticX::reportQXEvent("BONUS_RESULT", getCurrentOddsID(), "parameters", parameters);
    Node* popup = GridMachineRewards::openBonusWinPopup(this, m_nChosenBonus, m_dBonusWinShown,
                                                        callfunc_selector(MatchAnyMachine::removeBonusWinLayer),
                                                        kBonusWinLayerTag, kBonusWinZOrder);
    // With a popup the win waits for removeBonusWinLayer, the callback given above. Without one it
    // is settled below, so that the round cannot stall.
    if (popup) {
        popup->setPositionX(Tools::getLeftMargin());
        return;
    }
    SmartLogger::log("MatchAnyMachine::dispBonusWinLayer - no bonus win popup: the win is added at once");
    settleBonusWin();
}

// Only computes: the win depends on the bet in coins, the score, the number of bonus symbols
// placed and whether free spins remain, and nothing is credited here.
double MatchAnyMachine::getActualBonusWinFromBonusScore(int score) {
    return GridMachineRewards::bonusWinForScore(getBetInCoins(), score, getPlacedSpecialItems(MATCH_ITEM_BONUS),
                                                kBonusWins, m_nScatterSpinsLeft > 0);
}

void MatchAnyMachine::settleBonusWin() {
    // The amount must be added before it is cleared, or the bonus would be lost. A round win of
    // 500 with a bonus of 200 becomes 700 and 0, so the sum that roundWinOwed works from stays the
    // same.
    addWinAmountToRoundwin(m_dBonusWinShown);
    // Out of the popup and into the round's win: owed once, as the round's.
    m_dBonusWinShown = 0.0;
    refreshWinLabel();
    setCollectedSpecialItems(MATCH_ITEM_BONUS, 0);
    // The round goes on only after the win has been moved, the label refreshed and the bonus
    // symbols reset.
    onBonusEventOver();
}

void MatchAnyMachine::onBonusEventOver() {
    // A bonus rejoins the round at the check before the end of the spin, whereas awarded free
    // spins go to the one after it.
    checkIfPreEndOfSpinEventShouldFire();
}
