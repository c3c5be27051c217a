/*
 * Plays a run of spins by itself and shows the statistics on thirteen text lines over the machine.
 * beginSimulation saves the player's wallet, level and spin counters and starts the first spin;
 * endOfSpin adds up each result, refreshes the texts and queues the next spin until
 * m_nSimulationSpinsLeft drops below one. onSessionSimulationEnd clears m_bSimulating and has the
 * saved values put back, at once or when the running spin ends. While the flag is set, the
 * overrides at the end hold back reports and the level display.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Log.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/RetroStyleSlotMachine.h"
#include "renderer/Texture2D.h"
#include "stage/GameStats.h"
#include "stage/SymbolRatesService.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr float kNextSimulatedSpinDelay = 0.0001f;
constexpr int kSimulationLabelZOrder = 17;
// The heights of the thirteen lines, in window heights.
const float kLabelHeights[RetroStyleSlotMachine::kSimulationLabels] = {0.95f, 0.9f,  0.85f, 0.8f,  0.75f, 0.7f, 0.65f,
                                                                       0.6f,  0.55f, 0.5f,  0.45f, 0.35f, 0.15f};

// count / of x 100 in single precision, as the statistics have always been shown; 0 for a count of 0.
float percentOf(double part, double whole) {
    return whole != 0.0 ? static_cast<float>(part / whole * 100.0) : 0.f;
}

// Spins per blank stop, truncated; 0 while the reel has not stopped on a blank.
int spinsPerBlankStop(int blanks, int spins) {
    if (blanks <= 0 || spins <= 0) return 0;
    // 400 blank stops in 1000 spins give 1 / 0.4 = 2.5, shown as 2.
    return static_cast<int>(1.f / (static_cast<float>(blanks) / static_cast<float>(spins)));
}

}  // namespace

std::vector<std::string> retroSimulationTexts(const RetroSessionCounters& c, double lineBet,
                                              const double unitPays[10]) {
    const char* pc = "%";
    const double spins = c.spins;
    std::vector<std::string> lines;
    // The order of the lines is the order of the labels and of kLabelHeights: eleven single lines,
    // then the two breakdowns.
    lines.push_back(stringWithFormat("PAYOUT:   %0.1f%s", percentOf(c.totalWon, c.totalBet), pc));
    lines.push_back(stringWithFormat("Total, %0.1f", c.totalWon));
    lines.push_back(stringWithFormat("Total, %0.1f", c.totalBet));
    lines.push_back(stringWithFormat("Spins, %d", c.spins));
    lines.push_back(stringWithFormat("Winning, %d", c.winningSpins));
    // All three shares are taken of the number of spins, the line wins included.
    lines.push_back(stringWithFormat("WINNING, %0.1f%s ABOVE TOTAL, %0.1f%s LINE, %0.1f%s",
                                     percentOf(c.winningSpins, spins), pc, percentOf(c.spinsAboveTotalBet, spins), pc,
                                     percentOf(c.lineWins, spins), pc));
    lines.push_back(stringWithFormat("Total Flying, %d", c.flying));
    lines.push_back(stringWithFormat("Total big, %d", c.bigWins));
    lines.push_back(stringWithFormat("Total mega, %d", c.megaWins));
    lines.push_back(stringWithFormat("Total vellora, %d", c.velloraWins));
    lines.push_back(
        stringWithFormat("Reels stop on non symbols every x spins: 1st reel : %d 2nd reel : %d 3rd reel : %d",
                         spinsPerBlankStop(c.blankStops[0], c.spins), spinsPerBlankStop(c.blankStops[1], c.spins),
                         spinsPerBlankStop(c.blankStops[2], c.spins)));
    // The categories: the four patterns, then symbols 1 to 6.
    int wins[10];
    // Pattern p takes slot p and symbol s slot 4 + s, so symbol 1 sits in slot 4. unitPays must be
    // filled in the same order, and patterns and symbols together must make ten.
    for (int p = 0; p < RetroSessionCounters::kPatterns; ++p) wins[p] = c.patternWins[p];
    for (int s = 0; s < RetroSessionCounters::kSymbols; ++s)
        wins[RetroSessionCounters::kPatterns + s] = c.symbolWins[s];
    float share[10];
    float payout[10];
    for (int k = 0; k < 10; ++k) {
        share[k] = percentOf(wins[k], c.lineWins);
        // Rebuilt from the counts and not from recorded pays: with a line bet of 2, a unit pay of
        // 10 and 5 wins it is 100, which is 25% of a total of 400. It uses the line bet passed in
        // for all the wins, so it fits a session played at one bet.
        payout[k] = percentOf(lineBet * unitPays[k] * wins[k], c.totalWon);
    }
    // Takes the title and then ten pairs of a number and the per cent sign; the argument list
    // below has to keep that count and order.
    const char* const kBreakdown =
        "%s\nIconic 123: %0.1f%s Iconic 456: %0.1f%s Any 123: %0.1f%s Any 456: %0.1f%s \nSymbol 1: %0.1f%s Symbol 2: "
        "%0.1f%s Symbol 3: %0.1f%s \nSymbol 4: %0.1f%s Symbol 5: %0.1f%s Symbol 6: %0.1f%s";
    // make_pair turns the arrays into pointers, which gives both pairs the same type so that one
    // list can hold them.
    for (const auto& [title, values] :
         {std::make_pair("Win breakdown contribution: ", share), std::make_pair("Win payout contribution: ", payout)}) {
        lines.push_back(stringWithFormat(kBreakdown, title, values[0], pc, values[1], pc, values[2], pc, values[3], pc,
                                         values[4], pc, values[5], pc, values[6], pc, values[7], pc, values[8], pc,
                                         values[9], pc));
    }
    return lines;
}

// ---- starting and ending a session ------------------------------------------------------------------------

#ifdef QX_DEBUG_TOOLS
void RetroStyleSlotMachine::startSimulationSpins() {
    // The full run may raise the balance first; the run with a chosen count below plays with the
    // balance as it is.
    beginSimulation(kFullSimulationSpins, true);
}

void RetroStyleSlotMachine::simulateNubmerOfSpins(int count) {
    beginSimulation(count, false);
}
#endif

void RetroStyleSlotMachine::beginSimulation(int spins, bool topUp) {
    // Also protects the saved values: a second start would overwrite them with those of the
    // running simulation.
    if (m_bSimulating) return;
    m_simulationRestore.active = true;
    // Saved before the top-up below, so the added balance goes away again with the restore.
    m_simulationRestore.balance = g_rMyBalance;
    m_simulationRestore.gems = g_rMyGems;
    m_simulationRestore.blackDiamonds = g_rMyBlackDiamonds;
    m_simulationRestore.level = g_nLevel;
    m_simulationRestore.sumTotalBet = g_rSumTotalBet;
    m_simulationRestore.totalSpinsEver = GameStats::getTotalSpinsEver();
    m_simulationRestore.sessionSpins = m_nSessionSpins;
    m_simulationRestore.spinCount = g_nSpinCount;
    SmartLogger::log("RetroStyleSlotMachine::beginSimulation - %d spins", spins);
    // Set before setBtnStates and processSpin, which both have to see the simulation as running.
    m_bSimulating = true;
    if (topUp && g_rMyBalance < kSimulationBalance) {
        Wallet::putBalance(kSimulationBalance, "RetroStyleSlotMachine::startSimulationSpins top-up");
    }
    setBtnStates(false);
    m_nSimulationSpinsLeft = spins;
    // Counters are cleared before the first refresh, so a new session does not open with the last
    // one's figures.
    resetSessionCounters();
    addSimulationLabels();
    updateSimulationProgress();
    processSpin();
}

void RetroStyleSlotMachine::onSessionSimulationEnd() {
    // Cleared first, because setBtnStates below ignores its argument while the flag is set.
    m_bSimulating = false;
    // A spin still under way pays its win when it stops: the wallet is put back after that.
    if (m_bSpinEndNotified) {
        restoreAfterSimulation();
    } else {
        m_bRestoreAtSpinEnd = true;
    }
    setBtnStates(true);
}

void RetroStyleSlotMachine::restoreAfterSimulation() {
    // The saved state is used once; a further call finds it inactive and leaves the wallet alone.
    if (!m_simulationRestore.active) return;
    const SimulationRestore saved = m_simulationRestore;
    m_simulationRestore.active = false;
    const char* source = "RetroStyleSlotMachine::onSessionSimulationEnd restore";
    Wallet::putBalance(saved.balance, source);
    Wallet::putGems(saved.gems, source);
    Wallet::putBlackDiamonds(saved.blackDiamonds, source);
    g_nLevel = saved.level;
    g_rSumTotalBet = saved.sumTotalBet;
    // A level-up still waiting came from the simulated spins, so it is dropped with them.
    m_bLevelUpPending = false;
    const int64_t spinsEver = GameStats::getTotalSpinsEver();
    if (spinsEver != saved.totalSpinsEver) {
        // The stored total is corrected by a difference: with 500 saved and 1500 now, it is
        // increased by -1000.
        GameStats::incrementLongValueInDefaults("totalSpinsEver", saved.totalSpinsEver - spinsEver);
    }
    m_nSessionSpins = saved.sessionSpins;
    g_nSpinCount = saved.spinCount;
    saveHistoryVariables();
    // The bet limits are worked out again from the restored level and balance before the bet index
    // is checked against them.
    calcMinBetIdx();
    calcMaxBetIdx();
    calcLevelPointTh();
    validateBetIndex();
    updateLevelLabel();
    updateLevelProgress();
    dispLabelInfo();
    SmartLogger::log("RetroStyleSlotMachine::onSessionSimulationEnd - wallet %.0f, level %d put back", g_rMyBalance,
                     g_nLevel);
}

// ---- the labels ---------------------------------------------------------------------------------------------

void RetroStyleSlotMachine::addSimulationLabels() {
    const std::string font = Tools::fontNameForName("ChristmasHomeTimerFont");
    for (int i = 0; i < kSimulationLabels; ++i) {
        // Labels still on the machine are used again, so repeated sessions do not pile up texts.
        if (m_pSimulationLabels[i] && m_pSimulationLabels[i]->getParent() == this) continue;
        LabelBMFont* label = LabelBMFont::create("0", font);
        if (!label) {
            SmartLogger::log("RetroStyleSlotMachine::addSimulationLabels - no font %s", font.c_str());
            // Without the font the simulation still runs; updateSimulationProgress skips labels
            // that are not there.
            return;
        }
        // Anchored at the left edge, so lines of any length start at the same x. In a window of
        // 1000 x 600 the first label stands at (50, 570).
        label->setAnchorPoint(Vec2(0.f, 0.5f));
        label->getTexture()->setAntiAliasTexParameters();
        label->setScale(0.5f);
        label->setPosition(Vec2(0.05f * m_sizeRetroWindow.width, kLabelHeights[i] * m_sizeRetroWindow.height));
        addChild(label, kSimulationLabelZOrder);
        m_pSimulationLabels[i] = label;
    }
}

LabelBMFont* RetroStyleSlotMachine::getSimulationLabel(int index) const {
    return index >= 0 && index < kSimulationLabels ? m_pSimulationLabels[index] : nullptr;
}

void RetroStyleSlotMachine::updateSimulationProgress() {
    // Stays at zero without a rates service, and the payout breakdown then shows 0.0 throughout.
    double unitPays[10] = {};
    if (m_pSymbolRatesService) {
        for (int p = 0; p < RetroSessionCounters::kPatterns; ++p) {
            unitPays[p] = m_pSymbolRatesService->getSpecialMachineWinForPattern(p);
        }
        for (int s = 0; s < kRetroSymbols; ++s) {
            unitPays[RetroSessionCounters::kPatterns + s] = m_pSymbolRatesService->returnMatchingValueWithType(s, s, 0);
        }
    }
    const std::vector<std::string> texts = retroSimulationTexts(m_counters, getLineBetInCurrentCurrency(), unitPays);
    for (int i = 0; i < kSimulationLabels && i < static_cast<int>(texts.size()); ++i) {
        if (m_pSimulationLabels[i]) m_pSimulationLabels[i]->setString(texts[static_cast<size_t>(i)]);
    }
}

// ---- the machine while simulating ----------------------------------------------------------------------------

void RetroStyleSlotMachine::endOfSpin() {
    if (m_bSimulating) {
        // Added up before the base's part runs, while m_dLastWin still holds this spin's win.
        m_counters.totalWon += m_dLastWin;
        if (m_dLastWin > 0.0) {
            m_counters.winningSpins += 1;
            // Strictly more than the bet: with a total bet of 30, a win of 30 counts as winning
            // but not as above the total.
            if (m_dLastWin > getTotalBet()) m_counters.spinsAboveTotalBet += 1;
        }
    }
    BaseStage::endOfSpin();
    // Set when a session was ended in the middle of a spin. The base has finished the spin by now,
    // so the restore also takes back what that spin paid.
    if (m_bRestoreAtSpinEnd) {
        m_bRestoreAtSpinEnd = false;
        restoreAfterSimulation();
    }
    if (!m_bSimulating) return;
    if (m_nSimulationSpinsLeft < 1) {
        // The texts keep the statistics as they stood before the last spin.
        onSessionSimulationEnd();
        return;
    }
    updateSimulationProgress();
    // The next spin starts from an action and not from here, so endOfSpin returns first and
    // thousands of spins do not nest. The flag is checked again because the session can end during
    // the delay.
    runAction(Sequence::create(DelayTime::create(kNextSimulatedSpinDelay), TZFuncHelper::create([this]() {
                                   if (m_bSimulating) processSpin();
                               })));
}

void RetroStyleSlotMachine::reportEndOfSpinEvent() {
    if (m_bSimulating) return;
    BaseStage::reportEndOfSpinEvent();
}

// Thousands of tuning spins are not the player's: the server hears none of them.
void RetroStyleSlotMachine::reportLastSpin() {
    if (m_bSimulating) return;
    BaseStage::reportLastSpin();
}

void RetroStyleSlotMachine::dispLevelComplete() {
    if (m_bSimulating) return;
    BaseStage::dispLevelComplete();
}

void RetroStyleSlotMachine::processNonSpin() {
    // Ends the session before the base's part, which then runs with the flag cleared.
    if (m_bSimulating) onSessionSimulationEnd();
    BaseStage::processNonSpin();
}
