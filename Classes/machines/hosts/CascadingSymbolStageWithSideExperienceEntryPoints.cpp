/*
 * Pauses the base stage's spin at three points so that the theme's side experiences can act before
 * it goes on. The overrides of spinStopped, onCascadeEnd and onAllCascadeEnd hold back the base
 * step and call beginPoint; the runner asks the registered side experiences in turn, hears of
 * their completion through onNextSideExperienceEnded, and finally calls finishPoint, which
 * performs the held step. Button, popup and bet overrides read the runner's busy state,
 * m_bReelsIdle or both. Cells requested by side experiences wait in m_vRequestedPositions until
 * gatherCascadingSymbols merges them. The last part serves the information screen and limits the
 * flying surprises by theme.
 */
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/LastSpinResultData.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "net/TaskManager.h"
#include "nodes/Scene.h"
#include "renderer/ScreenOpening.h"
#include "side_experiences/CascadeChessSideExperience.h"
#include "side_experiences/CascadeColsRowsCrossSideExperience.h"
#include "side_experiences/CascadeCountBarSideExperience.h"
#include "side_experiences/ConstWildOnReelSideExperience.h"
#include "side_experiences/ElectrifiedSymbolsSideExperience.h"
#include "side_experiences/ExpandingWildsSideExperience.h"
#include "side_experiences/FactionCombatSideExperience.h"
#include "side_experiences/RedemptionGameSideExperience.h"
#include "side_experiences/ScatterReTriggerSideExperience.h"
#include "side_experiences/SymbolCollectionSideExperience.h"
#include "side_experiences/SymbolExplodesAllLowerSymbolsOnReelsSideExperience.h"
#include "side_experiences/SymbolTransfersNeighborsToWildSideExperience.h"
#include "sprites/Sprite.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/StageScene.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/ModalLayer.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

using Registration = SideExperienceRegistration;
// The rows name their makers make<Kind>.
template <typename Kind>
constexpr SideExperience* (*make)() = makeSideExperience<Kind>;

// The order in which the side experiences are asked at every point.
const Registration kRegistrations[] = {
    {SymbolCollectionSideExperience::doesSideExperienceAppearsOnTheme, make<SymbolCollectionSideExperience>},
    {SymbolTransfersNeighborsToWildSideExperience::doesSideExperienceAppearsOnTheme,
     make<SymbolTransfersNeighborsToWildSideExperience>},
    {SymbolExplodesAllLowerSymbolsOnReelsSideExperience::doesSideExperienceAppearsOnTheme,
     make<SymbolExplodesAllLowerSymbolsOnReelsSideExperience>},
    {CascadeCountBarSideExperience::doesSideExperienceAppearsOnTheme, make<CascadeCountBarSideExperience>},
    {RedemptionGameSideExperience::doesSideExperienceAppearsOnTheme, make<RedemptionGameSideExperience>},
    {FactionCombatSideExperience::doesSideExperienceAppearsOnTheme, make<FactionCombatSideExperience>},
    {ConstWildOnReelSideExperience::doesSideExperienceAppearsOnTheme, make<ConstWildOnReelSideExperience>},
    {CascadeColsRowsCrossSideExperience::doesSideExperienceAppearsOnTheme, make<CascadeColsRowsCrossSideExperience>},
    {ElectrifiedSymbolsSideExperience::doesSideExperienceAppearsOnTheme, make<ElectrifiedSymbolsSideExperience>},
    {CascadeChessSideExperience::doesSideExperienceAppearsOnTheme, make<CascadeChessSideExperience>},
    {ScatterReTriggerSideExperience::doesSideExperienceAppearsOnTheme, make<ScatterReTriggerSideExperience>},
    {ExpandingWildsSideExperience::doesSideExperienceAppearsOnTheme, make<ExpandingWildsSideExperience>},
};

// The themes whose information button opens the paytable, and those whose button opens the information picture;
// the others show the base's symbol screen.
const char* const kPaytableThemes[] = {"chess", "elemental", "tesla_coil", "lady_claus", "valor_and_glory"};
const char* const kInfoScreenThemes[] = {"cavemen", "jungle_fever", "mushroom_story", "tiger_blizzard_2"};
// Every host theme but "wolfpack" carries the flying sack and the flying diamond.
const char* const kFlyingSurpriseThemes[] = {
    "tiger_blizzard_2", "mushroom_story", "arcade",  "lady_claus", "valor_and_glory",
    "tesla_coil",       "elemental",      "cavemen", "chess",      "jungle_fever"};

// The array is taken by reference so that its length N is deduced; a theme added to a table needs
// no count to be updated.
template <size_t N>
bool listed(const char* const (&themes)[N], const std::string& tag) {
    // The elements are C strings but the tag is a std::string, so the comparison is by content and
    // exact: "chess" matches, "Chess" or "chess_2" does not.
    return std::find(std::begin(themes), std::end(themes), tag) != std::end(themes);
}

// A cell of the window's log text: "E" where no symbol stands, a letter for the specials and the wild, the type
// plus one for the others.
std::string spinResultCell(int type) {
    static const char kLetters[] = "SBJMW";
    if (type < 0) return "E";
    // Types 11 to 15 index the letters from zero: 11 gives "S", 13 gives "J", 15 gives "W". The
    // range check is what keeps the index inside the five letters.
    if (type >= 11 && type <= 15) return std::string(1, kLetters[type - 11]);
    // Type 0 prints as "1" and type 10 as "11"; a type above the lettered range, such as 16,
    // prints as "17".
    return std::to_string(type + 1);
}

// Tells the points that finishPoint can carry on from apart from the resting point, at which no
// held step is waiting. A point added to the host needs an entry here, a case in finishPoint and
// an override that begins it.
bool isHostPoint(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    return point == ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED || point == ENTRY_POINT_CASCADE_END ||
           point == ENTRY_POINT_ALL_CASCADES_END;
}

}  // namespace

// ---- creation and registration -----------------------------------------------------------------------------

Scene* CascadingSymbolStageWithSideExperienceEntryPoints::scene() {
    return sceneHoldingStage<CascadingSymbolStageWithSideExperienceEntryPoints>(
        "CascadingSymbolStageWithSideExperienceEntryPoints");
}

// The non-throwing new gives a null pointer when memory runs out, so createWith has to be handed
// the result before anything touches it.
CascadingSymbolStageWithSideExperienceEntryPoints* CascadingSymbolStageWithSideExperienceEntryPoints::create() {
    return createWith(new (std::nothrow) CascadingSymbolStageWithSideExperienceEntryPoints());
}

bool CascadingSymbolStageWithSideExperienceEntryPoints::init() {
    // The base stage comes first: when it fails, no side experience is registered and the flags
    // stay at their initial values.
    if (!CascadingSymbolsStage::init()) return false;
    m_bPreSpinStoppedFired = m_bAllCascadesEnded = m_bSpinInProgress = false;
    m_vRequestedPositions.clear();
    registerSideExperiences();
    m_bReelsIdle = true;
    return true;
}

void CascadingSymbolStageWithSideExperienceEntryPoints::registerSideExperiences() {
    // The theme is taken from the global g_sCurrentTheme, while the theme tables further down are
    // searched with the stage's own m_sThemeTag. The selector is the way back into this host when
    // a side experience has finished.
    m_sideExperienceRunner.registerFrom(
        kRegistrations, g_sCurrentTheme,
        callfunc_selector(CascadingSymbolStageWithSideExperienceEntryPoints::onNextSideExperienceEnded));
}

void CascadingSymbolStageWithSideExperienceEntryPoints::unregisterSideExperiences() {
    m_sideExperienceRunner.unregisterAll();
}

void CascadingSymbolStageWithSideExperienceEntryPoints::onExit() {
    // The side experiences are let go before the base stage's own exit work, the reverse of init,
    // where the base is set up first.
    unregisterSideExperiences();
    CascadingSymbolsStage::onExit();
}

// ---- the runs ------------------------------------------------------------------------------------------------

void CascadingSymbolStageWithSideExperienceEntryPoints::beginPoint(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    // The order matters: start makes the runner busy, which setBtnEnabled relies on to show the
    // locked bet buttons, and ask comes last because a side experience may finish inside it.
    m_sideExperienceRunner.start(point);
    // Busy by now: the buttons go off with their disabled pictures.
    setBtnEnabled(false);
    // The whole run, finishPoint included, can be over when this returns. Code after a beginPoint
    // call must therefore test isBusy again instead of assuming that the run is still going.
    m_sideExperienceRunner.ask();
}

void CascadingSymbolStageWithSideExperienceEntryPoints::handleSpinButtonState() {
    setBtnStates(false);
    // This asks the runner alone, not the wider isBusy(). While the reels move without a run the
    // buttons stay enabled, and onSpin decides what a press does.
    setBtnEnabled(!m_sideExperienceRunner.isBusy());
}

void CascadingSymbolStageWithSideExperienceEntryPoints::finishPoint(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    // The runner is put back to rest before the base step below, because that step can lead
    // straight to another point. After a cascade, for example, the evaluation may find no further
    // win and begin the last point, which needs a runner that is free.
    m_sideExperienceRunner.clearCurrent();
    m_sideExperienceRunner.resetPoint();
    m_sideExperienceRunner.releaseWait();
    switch (point) {
        case ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED:
            CascadingSymbolsStage::spinStopped();
            break;
        case ENTRY_POINT_CASCADE_END:
            // The qualified call skips this class's override. A plain onCascadeEnd() would begin
            // the same point again, and the spin would never get past it.
            CascadingSymbolsStage::onCascadeEnd();
            break;
        case ENTRY_POINT_ALL_CASCADES_END:
            // Undoes what onAllCascadeEnd did before the run: the spin flag goes down again, and
            // on a winning spin the win display that was unscheduled there is scheduled anew, at
            // 48 calls a second.
            setSpinFlag(false);
            if (isWinningSpin()) schedule(schedule_selector(BaseStage::onMatchDisp), 1.f / 48.f);
            endSpinAfterAllCascades();
            break;
        default:
            break;
    }
}

void CascadingSymbolStageWithSideExperienceEntryPoints::onNextSideExperienceEnded() {
    if (!isHostPoint(m_sideExperienceRunner.point())) return;
    m_sideExperienceRunner.onExperienceEnded();
}

void CascadingSymbolStageWithSideExperienceEntryPoints::endSpinAfterAllCascades() {
    // Both flags change before the calls below. processlevelComplete returns at once while
    // isBusy() is true, so with m_bReelsIdle still false a pending level-up would not be shown
    // here.
    m_bSpinInProgress = false;
    m_bReelsIdle = true;
    BaseStage::notifyIfSpinEnd();
    if (isLevelUpPending()) processlevelComplete();
    CascadingSymbolsStage::onAllCascadeEnd();
}

// ---- the spin ----------------------------------------------------------------------------------------------

void CascadingSymbolStageWithSideExperienceEntryPoints::processSpin() {
    // The state of the previous spin is cleared before the base starts the new one, so whatever
    // the base call reaches already sees fresh flags. A m_bAllCascadesEnded left true would make
    // onAllCascadeEnd return early and the new spin would not end.
    m_sideExperienceRunner.resetPoint();
    m_vRequestedPositions.clear();
    m_bPreSpinStoppedFired = false;
    m_bAllCascadesEnded = false;
    m_bSpinInProgress = true;
    m_bReelsIdle = false;
    CascadingSymbolsStage::processSpin();
    // A refused spin (no funds) built no result and runs no point; the next press must work.
    if (!getSpinFlag()) {
        m_bSpinInProgress = false;
        m_bReelsIdle = true;
    }
}

void CascadingSymbolStageWithSideExperienceEntryPoints::processStopSpin() {
    CascadingSymbolsStage::processStopSpin();
    // Nothing is under way here, so the button state set by the base stands. Otherwise the
    // spinning look is put back over it.
    if (!m_sideExperienceRunner.isBusy() && m_bReelsIdle) return;
    handleSpinButtonState();
}

void CascadingSymbolStageWithSideExperienceEntryPoints::onProcessStopSpinEnd() {
    // The base goes first because it may already have reached onAllCascadeEnd; the flag tested
    // below then shows that the spin has ended.
    CascadingSymbolsStage::onProcessStopSpinEnd();
    // A spin without wins always reaches its last point, also when the evaluation's display did not end it.
    if (!m_bCascadedThisSpin && !isWinningSpin() && !m_bAllCascadesEnded) onAllCascadeEnd();
}

void CascadingSymbolStageWithSideExperienceEntryPoints::onMatchDisp(float dt) {
    // The win display runs: a press may collapse the cascade at once.
    m_bReelsIdle = true;
    CascadingSymbolsStage::onMatchDisp(dt);
}

void CascadingSymbolStageWithSideExperienceEntryPoints::displaySpecialWin() {
    if (!m_pWinInfoArray || m_pWinInfoArray->count() == 0) return;
    CascadingSymbolsStage::displaySpecialWin();
}

void CascadingSymbolStageWithSideExperienceEntryPoints::playWinSound() {
    if (!m_pWinInfoArray || m_pWinInfoArray->count() == 0) return;
    CascadingSymbolsStage::playWinSound();
}

void CascadingSymbolStageWithSideExperienceEntryPoints::onAboutToBetwithGemsAlertClosedWithCancel(Ref* sender) {
    CascadingSymbolsStage::onAboutToBetwithGemsAlertClosedWithCancel(sender);
    // The cancelled spin does not run.
    m_bReelsIdle = true;
}

void CascadingSymbolStageWithSideExperienceEntryPoints::spinStopped() {
    // Without side experiences the stage behaves as the base does. With them, the first landing of
    // a spin starts the run, and a later call in the same spin goes straight to the base.
    if (m_sideExperienceRunner.empty() || m_bPreSpinStoppedFired) {
        CascadingSymbolsStage::spinStopped();
        return;
    }
    // Set before the run starts, since the run may finish and continue the spin within beginPoint.
    m_bPreSpinStoppedFired = true;
    beginPoint(ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED);
}

void CascadingSymbolStageWithSideExperienceEntryPoints::onCascadeEnd() {
    if (m_sideExperienceRunner.empty()) {
        CascadingSymbolsStage::onCascadeEnd();
        return;
    }
    // Unlike the other two points this one has no once-per-spin flag: a spin with three cascades
    // runs it three times.
    beginPoint(ENTRY_POINT_CASCADE_END);
}

void CascadingSymbolStageWithSideExperienceEntryPoints::onAllCascadeEnd() {
    // Once per spin: a second call (a win layer closing, a surprise) must not end the spin again.
    if (m_bAllCascadesEnded) return;
    m_bAllCascadesEnded = true;
    if (m_sideExperienceRunner.empty()) {
        endSpinAfterAllCascades();
        return;
    }
    // While the run lasts the stage counts as spinning and the win display stands still. Both
    // steps must precede beginPoint: if the run ends inside it, finishPoint has already reversed
    // them, and raising the flag afterwards would leave it up on a finished spin.
    setSpinFlag(true);
    unschedule(schedule_selector(BaseStage::onMatchDisp));
    beginPoint(ENTRY_POINT_ALL_CASCADES_END);
    // Skipped when the run has already ended inside beginPoint, as the spinning look would then
    // cover a spin that is over.
    if (m_sideExperienceRunner.isBusy()) handleSpinButtonState();
}

void CascadingSymbolStageWithSideExperienceEntryPoints::collapseSymbols() {
    m_bReelsIdle = false;
    // Requests hold for one cascade. Kept any longer, they would make isWinningSpin report a win
    // for the following window as well, even without a winning line.
    m_vRequestedPositions.clear();
    CascadingSymbolsStage::collapseSymbols();
}

void CascadingSymbolStageWithSideExperienceEntryPoints::gatherCascadingSymbols() {
    CascadingSymbolsStage::gatherCascadingSymbols();
    // Merges the requests into the base's cells without duplicates: 2 and 7 from winning lines
    // with 7 and 12 requested give 2, 7 and 12. The cascade flag is raised even for a cell that
    // was already listed.
    for (int g : m_vRequestedPositions) {
        if (std::find(m_vCascadePositions.begin(), m_vCascadePositions.end(), g) == m_vCascadePositions.end()) {
            m_vCascadePositions.push_back(g);
        }
        m_bShouldCascade = true;
    }
}

bool CascadingSymbolStageWithSideExperienceEntryPoints::isWinningSpin() {
    // One requested cell is enough. This also keeps onProcessStopSpinEnd from ending the spin
    // while a cascade for requested cells is still due.
    return !m_vRequestedPositions.empty() || CascadingSymbolsStage::isWinningSpin();
}

bool CascadingSymbolStageWithSideExperienceEntryPoints::isDuringSpin() {
    return CascadingSymbolsStage::isDuringSpin() || m_bSpinInProgress;
}

bool CascadingSymbolStageWithSideExperienceEntryPoints::isContinueProcess() {
    // Looks at the run alone: moving reels do not hold the process up here, as they do for onSpin
    // and the popups.
    return !m_sideExperienceRunner.isBusy() && CascadingSymbolsStage::isContinueProcess();
}

// ---- held while busy ----------------------------------------------------------------------------------------

void CascadingSymbolStageWithSideExperienceEntryPoints::onSpin(Ref* sender) {
    if (!isBusy()) {
        CascadingSymbolsStage::onSpin(sender);
        return;
    }
    // No spin and no collapse while a side experience runs: the press only ends auto spin.
    SpinOptionsLayer* options = getSpinOptionsLayer();
    if (options && options->areAutoSpinsLeft()) {
        options->setAutoSpin(false);
        if (MenuItem* stop = getStopAutoSpinButton()) stop->setVisible(false);
        if (MenuItem* spin = getSpinButton()) spin->setVisible(true);
    }
}

void CascadingSymbolStageWithSideExperienceEntryPoints::onDelayNonMatch(float dt) {
    // While busy the scheduler calls it again on its next tick.
    if (isBusy()) return;
    CascadingSymbolsStage::onDelayNonMatch(dt);
}

void CascadingSymbolStageWithSideExperienceEntryPoints::dispBigWinLayer(double win) {
    // The end of the spin shows it once the side experiences are done.
    if (isBusy()) return;
    CascadingSymbolsStage::dispBigWinLayer(win);
}

void CascadingSymbolStageWithSideExperienceEntryPoints::processlevelComplete() {
    // The call is dropped, not queued. The level-up is not lost, because endSpinAfterAllCascades
    // asks isLevelUpPending and calls again once the host is free.
    if (isBusy()) return;
    CascadingSymbolsStage::processlevelComplete();
}

void CascadingSymbolStageWithSideExperienceEntryPoints::updateBetPlusButtonState() {
    // The base first chooses the picture by its own rules; the busy state then overrides it. In
    // the opposite order the base could show the active button again during a run.
    CascadingSymbolsStage::updateBetPlusButtonState();
    if (!isBusy()) return;
    if (m_pBetPlusButton) m_pBetPlusButton->setVisible(false);
    if (m_pBetPlusButtonLocked) m_pBetPlusButtonLocked->setVisible(true);
}

void CascadingSymbolStageWithSideExperienceEntryPoints::updateBetMinusButtonState() {
    CascadingSymbolsStage::updateBetMinusButtonState();
    if (!isBusy()) return;
    if (m_pBetMinusButton) m_pBetMinusButton->setVisible(false);
    if (m_pBetMinusButtonInactive) m_pBetMinusButtonInactive->setVisible(true);
}

void CascadingSymbolStageWithSideExperienceEntryPoints::setBtnEnabled(bool enabled) {
    // A request to enable is turned into a disable during a run, so base code that switches the
    // buttons on cannot open them early. The bet buttons are then refreshed to keep their locked
    // pictures.
    CascadingSymbolsStage::setBtnEnabled(enabled && !m_sideExperienceRunner.isBusy());
    if (m_sideExperienceRunner.isBusy()) {
        updateBetPlusButtonState();
        updateBetMinusButtonState();
    }
}

// ---- services of the side experiences -------------------------------------------------------------------------

void CascadingSymbolStageWithSideExperienceEntryPoints::fadeBackgroundMusic(bool resume) {
    SoundHelper* sound = getSharedSoundHelper();
    if (!sound) return;
    if (resume) {
        sound->resumeBackgroundMusic(this);
    } else {
        sound->stopBackgroundMusic();
    }
}

float CascadingSymbolStageWithSideExperienceEntryPoints::getScoreValueForSymbol(int type, int matches) {
    SymbolRatesService* service = getSymbolRatesService();
    return service ? service->returnMatchingValueWithType(type, type, matches) : 0.f;
}

// Only records the cells; nothing falls until the base stage next gathers its cascade. Requests
// from several side experiences add up, and null entries are skipped.
void CascadingSymbolStageWithSideExperienceEntryPoints::cascadeSpecificSymbols(
    const std::vector<SymbolSprite*>& symbols) {
    for (SymbolSprite* symbol : symbols) {
        if (!symbol) continue;
        int index = -1;
        for (int g = 0; g < 15 && index < 0; ++g) {
            // Grid index g counts along the reels, five to a row: g % 5 is the reel and 2 - g / 5
            // the place on it. Index 0 is place 2 of reel 0, index 7 is place 1 of reel 2, and
            // index 14 is place 0 of reel 4. The loop stops at the first match.
            if (m_pReelSymbols[g % 5][2 - g / 5] == symbol) index = g;
        }
        if (index < 0) {
            SmartLogger::log(
                "CascadingSymbolStageWithSideExperienceEntryPoints::cascadeSpecificSymbols - a symbol not in the "
                "window");
            continue;
        }
        if (std::find(m_vRequestedPositions.begin(), m_vRequestedPositions.end(), index) ==
            m_vRequestedPositions.end()) {
            m_vRequestedPositions.push_back(index);
        }
    }
}

void CascadingSymbolStageWithSideExperienceEntryPoints::specialBalanceAdditionSpinReport(Dictionary* values) {
    double win = 0.0;
    std::string symbols;
    if (values) {
        // The cast gives null both for a missing key and for a value that is not a String, so in
        // either case the win stays 0 and nothing is logged.
        if (auto* text = dynamic_cast<String*>(values->objectForKey("additional_win"))) {
            const char* begin = text->getCString();
            char* end = nullptr;
            const double parsed = std::strtod(begin, &end);
            // strtod leaves end at begin when it finds no number, as in "abc". It also accepts
            // "inf" and "nan", which isfinite turns away, and negative amounts are refused. "12.5"
            // passes as 12.5. After a refusal the report still goes out, with a win of 0.
            if (end != begin && std::isfinite(parsed) && parsed >= 0.0) {
                win = parsed;
            } else {
                SmartLogger::log(
                    "CascadingSymbolStageWithSideExperienceEntryPoints::specialBalanceAdditionSpinReport - "
                    "additional_win \"%s\" is not an amount",
                    begin);
            }
        }
        if (auto* text = dynamic_cast<String*>(values->objectForKey("result_symbol"))) symbols = text->getCString();
    }
    LastSpinResultData* report = LastSpinResultData::create();
    if (!report) return;
    report->setTotalBet(0.0);
    report->setOriginalTotalBet(getTotalBet());
    report->setLines(m_nNumberOfBetLines);
    report->setOddsID(getSpinResultOddsID());
    report->setMinBetIndex(m_nMinBetIndex);
    report->setBetIndex(m_nBetIndex);
    report->setWinAmount(win);
    TaskManager::getTaskManager()->reportLastSpinResult(m_sThemeTag, report, symbols);
}

std::string CascadingSymbolStageWithSideExperienceEntryPoints::getSpinResuls() {
    std::string text = "\n-------------------------\n";
    for (int row = 0; row < 3; ++row) {
        for (int reel = 0; reel < kReelCount; ++reel) {
            SymbolSprite* symbol = getSymbolAtRow(row, reel);
            // A missing symbol and a symbol without info both become -1, which prints as "E". A
            // row of types 0, 11, 15, none and 4 reads "1 S W E 5", with two spaces before each
            // cell.
            const int type = symbol && symbol->getSymbolInfo() ? symbol->getSymbolInfo()->getNType() : -1;
            text += "  " + spinResultCell(type);
        }
        text += "\n";
    }
    return text + "=======================\n";
}

// ---- the information button and the flying surprises ----------------------------------------------------------

void CascadingSymbolStageWithSideExperienceEntryPoints::dispSymbolLayer() {
    if (listed(kPaytableThemes, m_sThemeTag)) {
        onPaytablePressed();
        return;
    }
    if (!listed(kInfoScreenThemes, m_sThemeTag)) {
        CascadingSymbolsStage::dispSymbolLayer();
        return;
    }
    // Stops a second screen while one is open. The decoding takes time, so a second press can
    // still get past this test before the first screen is built; showInfoLayer therefore tests
    // again.
    if (m_pInfoLayer) return;
    openScreenWhenDecoded(this, infoPictures(), [this] { showInfoLayer(); });
}

std::vector<std::string> CascadingSymbolStageWithSideExperienceEntryPoints::infoPictures() {
    // These are the same names that showInfoLayer builds from. A picture added there needs an
    // entry here, or it will not be decoded before the screen opens.
    return {Tools::imageNameByStageWithStage("info_screen", g_sCurrentTheme),
            Tools::imageNameByStage("paytable_button_static"), Tools::imageNameByStage("paytable_button_pressed"),
            Tools::imageNameByStage("close_button_static"), Tools::imageNameByStage("close_button_pressed")};
}

void CascadingSymbolStageWithSideExperienceEntryPoints::showInfoLayer() {
    if (m_pInfoLayer) return;
    ModalLayer* layer = ModalLayer::create();
    if (!layer) {
        SmartLogger::log(
            "CascadingSymbolStageWithSideExperienceEntryPoints::dispSymbolLayer - the information "
            "screen cannot be built");
        return;
    }
    m_pInfoLayer = layer;
    layer->setAnchorPoint(Vec2(0.f, 0.f));
    layer->setPosition(Vec2(0.f, 0.f));
    addChild(layer, kInfoLayerZOrder);
    Tools::initOpaqueBGEffect(layer, 0.2f, 200.f, true);
    const Size window = Director::getInstance()->getWinSize();
    Vec2 pictureAt(window.width / 2.f, window.height / 2.f);
    // A picture that cannot be loaded is left out and the screen still opens, so its buttons
    // remain usable.
    if (Sprite* picture = Sprite::create(Tools::imageNameByStageWithStage("info_screen", g_sCurrentTheme))) {
        picture->setPosition(pictureAt);
        layer->addChild(picture);
    }
    MenuItemImage* paytable = MenuItemImage::create(
        Tools::imageNameByStage("paytable_button_static"), Tools::imageNameByStage("paytable_button_pressed"), this,
        menu_selector(CascadingSymbolStageWithSideExperienceEntryPoints::onPaytableButton));
    // The close button stays (a stand-in) while the machine's package is not on the device: the window's
    // only way out.
    MenuItem* close = PictureButton::create(
        Tools::imageNameByStage("close_button_static"), Tools::imageNameByStage("close_button_pressed"), this,
        menu_selector(CascadingSymbolStageWithSideExperienceEntryPoints::onInfoClosed), PictureButton::fingerSize(),
        "CascadingSymbolStageWithSideExperienceEntryPoints");
    std::vector<MenuItem*> buttons;
    if (paytable) {
        // Placed 4.75 button heights below the window's centre: with a window 640 high and a
        // button 50 high, y is 320 - 237.5 = 82.5.
        paytable->setPosition(Vec2(pictureAt.x, pictureAt.y - 4.75f * paytable->getContentSize().height));
        buttons.push_back(paytable);
    }
    if (close) {
        const Size size = close->getContentSize();
        // Set in from the top right corner by 0.8 of the button's own size: a 50 by 50 button in a
        // 960 by 640 window stands at (920, 600).
        close->setPosition(Vec2(window.width - 0.8f * size.width, window.height - 0.8f * size.height));
        buttons.push_back(close);
    }
    if (Menu* menu = Menu::createWithItems(buttons)) {
        menu->setAnchorPoint(Vec2(0.f, 0.f));
        menu->setPosition(Vec2(0.f, 0.f));
        menu->setTouchPriority(-259);
        layer->addChild(menu);
    }
    // Posted last, when the layer is in the stage's tree and m_pInfoLayer is set, so an observer
    // finds the finished screen through getInfoLayer. A screen that could not be created posts
    // nothing.
    NotificationCenter::getInstance()->postNotification(kInfoPressedEvent);
}

void CascadingSymbolStageWithSideExperienceEntryPoints::onPaytableButton(Ref*) {
    onPaytablePressed();
}

void CascadingSymbolStageWithSideExperienceEntryPoints::onInfoClosed(Ref*) {
    // With no screen open this does nothing, which lets dispSpecialPaytableScreen call it however
    // the paytable was reached.
    if (!m_pInfoLayer) return;
    m_pInfoLayer->removeFromParentAndCleanup(true);
    // The removal may free the layer, so the pointer must not outlive it. While it is set,
    // dispSymbolLayer and showInfoLayer also refuse to open a new screen.
    m_pInfoLayer = nullptr;
}

void CascadingSymbolStageWithSideExperienceEntryPoints::dispSpecialPaytableScreen() {
    // The paytable opened from the information screen takes its place.
    onInfoClosed();
    CascadingSymbolsStage::dispSpecialPaytableScreen();
}

void CascadingSymbolStageWithSideExperienceEntryPoints::processFlyingSack() {
    // On a theme outside the table the call ends here and the spin goes on without the surprise.
    if (listed(kFlyingSurpriseThemes, m_sThemeTag)) CascadingSymbolsStage::processFlyingSack();
}

void CascadingSymbolStageWithSideExperienceEntryPoints::processFlyingDiamond() {
    if (listed(kFlyingSurpriseThemes, m_sThemeTag)) CascadingSymbolsStage::processFlyingDiamond();
}
