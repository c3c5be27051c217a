// The match-any machine playing a run of spins by itself, with or without visuals, and its statistics: a column
// of labels over the left of the screen, written before each spin of the run.

#include <cstdio>

#include "base/Director.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/MatchAnyMachine.h"
#include "renderer/Texture2D.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kSimulationLabelZOrder = 8;

// snprintf cuts the result at 63 characters and still ends it with a zero. The pattern must take
// exactly one double, as no other argument is passed.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// A share in percent with one decimal, "-" while nothing divides it.
std::string percent(double part, double whole) {
    // Total bet grows with paid spins alone, so until the first of them the payout reads "-". 950
    // won on 1000 bet gives "95.0".
    return whole > 0.0 ? format("%0.1f", static_cast<float>(part / whole * 100.0)) : "-";
}

// The spins divided by the events, cut to a whole number (1000 spins and 4 events: 250, where the reciprocal of
// a float share would give 249); "-" before the first spin or the first event.
std::string spinsPerEvent(int spins, double events) {
    // The events come as a double so that the whole counters and the float m_fSessionGenies can
    // share this helper.
    if (spins <= 0 || events <= 0.0) return "-";
    return std::to_string(static_cast<long long>(static_cast<double>(spins) / events));
}

}  // namespace

// Refuses, with a log line and no state changed, a count below 1, a second run inside a run, or a
// start in the middle of a spin. Otherwise it clears the statistics, shows them and plays the
// first spin itself.
void MatchAnyMachine::simulateNubmerOfSpins(int count, bool withVisuals) {
    if (count < 1 || m_bSimulationRunning || m_bSpinInProgress) {
        SmartLogger::log("MatchAnyMachine::simulateNubmerOfSpins - no run of %d spins now", count);
        return;
    }
    disableTouch();
    m_bVisualMode = withVisuals;
    // The full count is stored, because simulateSpin takes one off for each spin, the first
    // included.
    m_nSimulatedSpinsLeft = count;
    m_bSimulationRunning = true;
    // updateSimulationProgress below adds the cascades of the spin before to the chain figures.
    // Without this zero, the last spin played before the run would count as its first chain.
    m_nCascadesThisSpin = 0;
    resetSessionCounters();
    addSimulationLabels();
    updateSimulationProgress();
    simulateSpin();
}

void MatchAnyMachine::resetSessionCounters() {
    m_nSessionSpins = 0;
    m_nSessionWinningSpins = 0;
    m_nSessionSpinsWonAtLeastBet = 0;
    m_dSessionTotalWin = 0.0;
    m_dSessionTotalBet = 0.0;
    m_nSessionWildDrops = 0;
    m_dSessionMeanWilds = 0.0;
    m_nSessionJackpots = 0;
    m_nSessionBonuses = 0;
    m_nSessionScatters = 0;
    m_nSessionFlyingObjects = 0;
    m_fSessionGenies = 0.f;
    m_nSessionBigWins = 0;
    m_nSessionMegaWins = 0;
    m_nSessionVelloraWins = 0;
    m_nSessionFreeSpinsWon = 0;
    m_nSessionChainedSpins = 0;
    // A mean of 0 tells updateSimulationProgress that no chain has been seen yet, so it has to be
    // reset together with m_nSessionChainedSpins, the count that weights it.
    m_fSessionMeanChain = 0.f;
    m_nSessionLongestChain = 0;
}

void MatchAnyMachine::addSimulationLabels() {
    // The labels are made once and used again by later runs.
    if (!m_vSimulationLabels.empty()) return;
    const Size window = Director::getInstance()->getWinSize();
    const float scale = (Tools::isHighRes() ? 1.f : 0.5f) * 0.5f;
    std::string font = Tools::fontNameByStageWithStageWithNoCache("font_ui", g_sCurrentTheme);
    for (int i = 0; i < kSimulationLabelCount; ++i) {
        LabelBMFont* label = LabelBMFont::create("0", font);
        if (!label) {
            // The theme's package not there yet: the statistics still show, in the game's own font.
            SmartLogger::log("MatchAnyMachine::addSimulationLabels - no font %s", font.c_str());
            // The fallback replaces the name itself, so the labels after this one ask for the
            // game's font directly.
            font = Tools::fontNameForName("LobbyFont");
            label = LabelBMFont::create("0", font);
        }
        // With neither font the column stays as long as it got. updateSimulationProgress copes
        // with a short one.
        if (!label) return;
        // From 0.95 of the height down to 0.05, a twentieth apart.
        label->setAnchorPoint(Vec2(0.f, 0.5f));
        label->setPosition(
            Vec2(0.05f * window.width, 0.05f * static_cast<float>(kSimulationLabelCount - i) * window.height));
        if (Texture2D* texture = label->getTexture()) texture->setAntiAliasTexParameters();
        label->setScale(scale);
        addChild(label, kSimulationLabelZOrder);
        m_vSimulationLabels.push_back(label);
    }
}

// Entry i is written to label i, counted from the top of the screen. A new entry needs
// kSimulationLabelCount raised with it, or the last text has no label to go to.
std::vector<std::string> MatchAnyMachine::simulationLabelTexts() const {
    const auto count = [](const char* prefix, long long value) { return prefix + std::to_string(value); };
    return {
        "PAYOUT(   " + percent(m_dSessionTotalWin, m_dSessionTotalBet) + "%",
        format("Total,  %0.1f", m_dSessionTotalWin),
        format("Total,  %0.1f", m_dSessionTotalBet),
        count("Spins,  ", m_nSessionSpins),
        count("Winning,  ", m_nSessionWinningSpins),
        "WINNING SPINS, " + percent(m_nSessionWinningSpins, m_nSessionSpins) + "% ABOVE TOTAL BET, " +
            percent(m_nSessionSpinsWonAtLeastBet, m_nSessionSpins) + "%",
        "Bonus once every " + spinsPerEvent(m_nSessionSpins, m_nSessionBonuses) + " spins",
        "Scatter once every " + spinsPerEvent(m_nSessionSpins, m_nSessionScatters) + " spins",
        count("Total Free Spins,    ", m_nSessionFreeSpinsWon),
        count("Total Jackpot,    ", m_nSessionJackpots),
        count("Total Flying,    ", m_nSessionFlyingObjects),
        "Wilds drop every " + spinsPerEvent(m_nSessionSpins, m_nSessionWildDrops) +
            " spins, with average wilds per drop " + format("%0.1f", m_dSessionMeanWilds),
        "Genie appears every " + spinsPerEvent(m_nSessionSpins, m_fSessionGenies) + " spins",
        count("Total big,    ", m_nSessionBigWins),
        count("Total mega,   ", m_nSessionMegaWins),
        count("Total vellora,    ", m_nSessionVelloraWins),
        count("Total Chained,    ", m_nSessionChainedSpins),
        format("Average Chained Win,    %0.1f", m_fSessionMeanChain),
        count("Longest Chained,    ", m_nSessionLongestChain),
    };
}

// Closes the chain of the spin just played, then rewrites the labels. It must run once per spin
// and before simulateSpin sets m_nCascadesThisSpin back to 0: a second call would count the same
// chain twice.
void MatchAnyMachine::updateSimulationProgress() {
    const int steps = m_nCascadesThisSpin;
    // A single explosion is not a chain, so spins with 0 or 1 leave the chain figures alone.
    if (steps > 1) {
        // A running mean weighted by the chains before this one: a mean of 3 over 2 chained spins
        // and a new chain of 6 give (3 * 2 + 6) / 3 = 4. The count is therefore raised only
        // afterwards.
        m_fSessionMeanChain =
            m_fSessionMeanChain == 0.f
                ? static_cast<float>(steps)
                : (m_fSessionMeanChain * static_cast<float>(m_nSessionChainedSpins) + static_cast<float>(steps)) /
                      static_cast<float>(m_nSessionChainedSpins + 1);
        if (steps > m_nSessionLongestChain) m_nSessionLongestChain = steps;
        ++m_nSessionChainedSpins;
    }
    const std::vector<std::string> texts = simulationLabelTexts();
    for (size_t i = 0; i < m_vSimulationLabels.size() && i < texts.size(); ++i) {
        m_vSimulationLabels[i]->setString(texts[i]);
    }
}

// Pictures come back on even after a run without them. Both flags are set before
// onNextSpinActionAvailable, so that it finds the machine out of the run.
void MatchAnyMachine::onSessionSimulationEnd() {
    m_bVisualMode = true;
    m_bSimulationRunning = false;
    onNextSpinActionAvailable();
}
