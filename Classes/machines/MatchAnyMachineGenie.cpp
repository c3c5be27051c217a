// The match-any machine's genie: after a losing spin, now and then, 6, 9 or 12 items of the board turn wild and
// the board is searched again, so that the new wilds may make runs and pay. The wilds are placed apart: no two
// chosen cells touch along a side. Every draw goes through RandomSource.

#include <algorithm>

#include "actions/Actions.h"
#include "data/Dictionary.h"
#include "data/Values.h"
#include "machines/MatchAnyMachine.h"
#include "net/SmartLogger.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/SurpriseCounters.h"
#include "stage/SymbolRatesService.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kGenieOverlayZOrder = 2;
constexpr float kGenieOverlayOpacity = 130.f;

}  // namespace

// The cheap refusals come first and the random draw last, so a spin that fails an earlier test
// uses up no number from RandomSource.
bool MatchAnyMachine::shouldDisplayGenie() {
    if (m_bLevelUpDue || m_bFlyingObjectShowing) return false;
    if (getPlacedSpecialItems(MATCH_ITEM_SCATTER) > 2 || m_bScatterWon) return false;
    if (getNumberOfWildsOnBoard() > 0 || m_dCurrentWin > 0.0) return false;
    if (!m_pSymbolRatesService) return false;
    // The comparison lets the gap itself pass without a genie: with a gap of 10 and the last genie
    // at spin 20, spin 30 is refused (10 <= 10) and spin 31 is the first that may draw.
    if (g_nSpinCount - g_nSpinsCountOnGenie <= m_pSymbolRatesService->returnSpinsWithoutGenie()) return false;
    const int chance = m_pSymbolRatesService->returnGenieProbability();
    // A chance of zero or less must not reach nextModulo: there is no remainder by zero, and a
    // negative number would turn into a huge one in the cast.
    if (chance <= 0) return RandomSource::next() == 0;
    // Only a draw of 0 brings the genie, so a larger number makes it rarer: 20 means about one
    // draw in 20.
    return RandomSource::nextModulo(static_cast<uint32_t>(chance)) == 0;
}

int MatchAnyMachine::getNumberOfWildsOnBoard() {
    return static_cast<int>(
        std::count_if(m_vCells.begin(), m_vCells.end(), [](const MatchGridCell& cell) { return cell.getIsWild(); }));
}

// The pointers returned lead into m_vCells and hold only while its cells stay where they are. The
// result may be shorter than the number asked for.
std::vector<MatchGridCell*> MatchAnyMachine::getItemsToBecomeWildWithNumberOfWilds(int number) {
    std::vector<MatchGridCell*> candidates;
    for (MatchGridCell& cell : m_vCells) {
        if (MatchGridCell::isRegularItem(cell.getCellType()) && !cell.getIsWild()) candidates.push_back(&cell);
    }
    std::vector<MatchGridCell*> chosen;
    int wanted = std::min(number, static_cast<int>(candidates.size()));
    // Each pass removes the chosen cell and its side neighbours, so the candidates can run out
    // while some are still wanted; the second condition ends the loop then.
    while (wanted > 0 && !candidates.empty()) {
        const size_t index = RandomSource::nextModulo(static_cast<uint32_t>(candidates.size()));
        MatchGridCell* cell = candidates[index];
        chosen.push_back(cell);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
        // A cell at row 2, column 2 rules out (1,2), (3,2), (2,1) and (2,3), while (1,1) may still
        // be drawn. For a cell on the edge, getCellAtRow is asked for a place outside the board.
        const MatchGridCell* neighbours[] = {
            getCellAtRow(cell->getRow() - 1, cell->getColumn()), getCellAtRow(cell->getRow() + 1, cell->getColumn()),
            getCellAtRow(cell->getRow(), cell->getColumn() - 1), getCellAtRow(cell->getRow(), cell->getColumn() + 1)};
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [&neighbours](const MatchGridCell* candidate) {
                                            return std::find(std::begin(neighbours), std::end(neighbours), candidate) !=
                                                   std::end(neighbours);
                                        }),
                         candidates.end());
        --wanted;
    }
    return chosen;
}

void MatchAnyMachine::displayGenieExperience() {
    // Stored at once, so that shouldDisplayGenie counts the gap to the next genie from this spin.
    g_nSpinsCountOnGenie = g_nSpinCount;
    m_fSessionGenies += 1.f;
    // The draw is 0, 1 or 2, so a draw of 1 gives 6 + 3 = 9.
    const int wilds = 6 + 3 * static_cast<int>(RandomSource::nextModulo(3));
    Dictionary* parameters = Dictionary::create();
    // The event carries the number drawn, not the number of cells turned, which can be lower when
    // the candidates run out.
    parameters->setObject(Integer::create(wilds), "genieWilds");
    parameters->setObject(Double::create(m_dBet), "bet");
    parameters->setObject(Double::create(m_dTotalBet), "total_bet");
    AnalyticX::reportQXEvent("GENIE", getCurrentOddsID(), "parameters", parameters);
    m_vGenieCells = getItemsToBecomeWildWithNumberOfWilds(wilds);
    m_nGenieGroupIndex = 0;
    m_vGenieGroup.clear();
    // No theme has its character yet: the wilds come at once, and so they do while spins are simulated (a run
    // must not stop at its first genie).
    for (MatchGridCell* cell : m_vGenieCells) cell->setIsWild(true);
    // Must follow the loop, so that the search sees the whole set of new wilds at once.
    explodeMatchingCells();
}

void MatchAnyMachine::moveAllCellsToZOrder(int z) {
    for (MatchGridCell& cell : m_vCells) {
        Sprite* sprite = cell.getSprite();
        if (sprite && sprite->getParent()) sprite->getParent()->reorderChild(sprite, z);
    }
}

void MatchAnyMachine::moveWildCellsToZOrder(int z) {
    for (MatchGridCell& cell : m_vCells) {
        Sprite* sprite = cell.getSprite();
        if (cell.getIsWild() && sprite && sprite->getParent()) sprite->getParent()->reorderChild(sprite, z);
    }
}

void MatchAnyMachine::darkenScreen(bool on, float duration) {
    if (on) {
        // An overlay still held is removed first, so darkening twice doesn't lay two shadows over
        // each other.
        if (Node* old = m_pDarkeningOverlay.get()) old->removeFromParentAndCleanup(true);
        m_pDarkeningOverlay = nullptr;
        CShadowLayer* overlay = Tools::initOpaqueBGEffect(this, duration, kGenieOverlayOpacity, true);
        // m_pDarkeningOverlay is already null here, so a later call that lightens the screen finds
        // nothing to do.
        if (!overlay) return;
        overlay->setPositionX(overlay->getPositionX() + Tools::getLeftMargin());
        reorderChild(overlay, kGenieOverlayZOrder);
        m_pDarkeningOverlay = overlay;
        return;
    }
    Node* overlay = m_pDarkeningOverlay.get();
    if (!overlay) return;
    if (duration > 0.f) {
        overlay->runAction(Sequence::create(FadeTo::create(duration, 0), RemoveSelf::create(true), nullptr));
    } else {
        overlay->removeFromParentAndCleanup(true);
    }
    // The pointer is dropped while the fade may still run; the old overlay removes itself at its
    // end, and a new darkening in the meantime gets its own.
    m_pDarkeningOverlay = nullptr;
}
