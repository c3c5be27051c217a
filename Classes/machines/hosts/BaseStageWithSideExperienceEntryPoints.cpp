/*
 * Lets a theme's side experiences run between the steps of the base stage's spin. processSpin
 * clears two flags; the first processStopSpin and the first dispMatchingInfoEnd after it each set
 * their flag and open a point, and finishPoint makes the held-back base call once the runner is
 * through. The base evaluation made for the first point may itself open the second, so the wait
 * ends through one shared check. The one-piece-background theme replaces the reel motion with a
 * drop that ends in the same processStopSpin. Other overrides adjust odds, jackpots, multipliers
 * and drawing by theme tag.
 */
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"

#include <algorithm>
#include <new>

#include "actions/Actions.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "data/SpinSpeed.h"
#include "nodes/Scene.h"
#include "side_experiences/ChallengeSideExperience.h"
#include "side_experiences/CollectSymbolWithMultipleVisualStatesSideExperience.h"
#include "side_experiences/DxballSideExperience.h"
#include "side_experiences/ExpandingWildsSideExperience.h"
#include "side_experiences/GambleFormSideExperience.h"
#include "side_experiences/MigratingTallWildsSideExperience.h"
#include "side_experiences/MultiStepCentralStickyWildSideExperience.h"
#include "side_experiences/RotatingTimedSymbolCollectionSideExperience.h"
#include "side_experiences/RotatingWheelSideExperience.h"
#include "side_experiences/ScatterReTriggerSideExperience.h"
#include "side_experiences/ScrabbleSideExperience.h"
#include "side_experiences/SymbolBarSideExperience.h"
#include "side_experiences/SymbolExplodesNearbySymbolsSideExperience.h"
#include "side_experiences/TrailSideExperience.h"
#include "sprites/Sprite.h"
#include "stage/DrawLine.h"
#include "stage/OddsType.h"
#include "stage/PositionSetting.h"
#include "stage/StageScene.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

using Registration = SideExperienceRegistration;
// The rows name their makers make<Kind>.
template <typename Kind>
constexpr SideExperience* (*make)() = makeSideExperience<Kind>;

// The order in which the side experiences are asked at every point.
const Registration kRegistrations[] = {
    {ExpandingWildsSideExperience::doesSideExperienceAppearsOnTheme, make<ExpandingWildsSideExperience>},
    {ScatterReTriggerSideExperience::doesSideExperienceAppearsOnTheme, make<ScatterReTriggerSideExperience>},
    {SymbolBarSideExperience::doesSideExperienceAppearsOnTheme, make<SymbolBarSideExperience>},
    {MultiStepCentralStickyWildSideExperience::doesSideExperienceAppearsOnTheme,
     make<MultiStepCentralStickyWildSideExperience>},
    {CollectSymbolWithMultipleVisualStatesSideExperience::doesSideExperienceAppearsOnTheme,
     make<CollectSymbolWithMultipleVisualStatesSideExperience>},
    {RotatingWheelSideExperience::doesSideExperienceAppearsOnTheme, make<RotatingWheelSideExperience>},
    {ChallengeSideExperience::doesSideExperienceAppearsOnTheme, make<ChallengeSideExperience>},
    {ScrabbleSideExperience::doesSideExperienceAppearsOnTheme, make<ScrabbleSideExperience>},
    {GambleFormSideExperience::doesSideExperienceAppearsOnTheme, make<GambleFormSideExperience>},
    {RotatingTimedSymbolCollectionSideExperience::doesSideExperienceAppearsOnTheme,
     make<RotatingTimedSymbolCollectionSideExperience>},
    {DxballSideExperience::doesSideExperienceAppearsOnTheme, make<DxballSideExperience>},
    {SymbolExplodesNearbySymbolsSideExperience::doesSideExperienceAppearsOnTheme,
     make<SymbolExplodesNearbySymbolsSideExperience>},
    {TrailSideExperience::doesSideExperienceAppearsOnTheme, make<TrailSideExperience>},
    {MigratingTallWildsSideExperience::doesSideExperienceAppearsOnTheme, make<MigratingTallWildsSideExperience>},
};

// One theme tag, compared whole, and the odds table it plays with. Several tags may share a type,
// as "latino" and "christmas2016" do.
struct ThemeOdds {
    const char* tag;
    OddsType type;
};

const ThemeOdds kThemeOdds[] = {
    {"latino", ODDS_TYPE_LATINO_CHRISTMAS2016},
    {"christmas2016", ODDS_TYPE_LATINO_CHRISTMAS2016},
    {"winner", ODDS_TYPE_WINNER},
    {"dxball", ODDS_TYPE_DXBALL},
    {"medusa", ODDS_TYPE_MEDUSA},
    {"scrabble", ODDS_TYPE_SCRABBLE},
    {"mad_scatter", ODDS_TYPE_MAD_SCATTER},
    {"mermaids_tale", ODDS_TYPE_MERMAIDS_TALE},
    {"sushi_machine", ODDS_TYPE_SUSHI_MACHINE},
    {"spin_of_fortune", ODDS_TYPE_SPIN_OF_FORTUNE},
    {"luxurious_ladies", ODDS_TYPE_LUXURIOUS_LADIES},
    {"underwater_mystery", ODDS_TYPE_UNDERWATER_MYSTERY},
};

// Both ends count: 11 and 14 are special, 10 and 15 are not. The -1 that typeOf gives for a
// missing symbol falls outside.
bool isSpecialType(int type) {
    return type >= 11 && type <= 14;
}

// Gives -1 for a null symbol and for one without info, so callers can pass on whatever
// columnSymbols collected.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? static_cast<int>(info->getNType()) : -1;
}

// Compares whole strings by content, so a tag that merely contains a listed name does not match.
bool themeIn(const std::string& tag, std::initializer_list<const char*> tags) {
    for (const char* t : tags) {
        if (tag == t) return true;
    }
    return false;
}

}  // namespace

// ---- creation and registration -----------------------------------------------------------------------------

Scene* BaseStageWithSideExperienceEntryPoints::scene() {
    return sceneHoldingStage<BaseStageWithSideExperienceEntryPoints>("BaseStageWithSideExperienceEntryPoints");
}

BaseStageWithSideExperienceEntryPoints* BaseStageWithSideExperienceEntryPoints::create() {
    return createWith(new (std::nothrow) BaseStageWithSideExperienceEntryPoints());
}

// The base goes first, so a failed base init returns before any side experience is registered.
bool BaseStageWithSideExperienceEntryPoints::init() {
    if (!BaseStage::init()) return false;
    registerSideExperiences();
    m_bPreSpinStoppedDone = false;
    m_bLineWinDone = false;
    return true;
}

// The table order becomes the firing order. The selector names a virtual method, so a subclass
// that overrides onNextSideExperienceEnded receives the completion calls.
void BaseStageWithSideExperienceEntryPoints::registerSideExperiences() {
    m_sideExperienceRunner.registerFrom(
        kRegistrations, g_sCurrentTheme,
        callfunc_selector(BaseStageWithSideExperienceEntryPoints::onNextSideExperienceEnded));
}

void BaseStageWithSideExperienceEntryPoints::unregisterSideExperiences() {
    m_sideExperienceRunner.unregisterAll();
}

void BaseStageWithSideExperienceEntryPoints::onExit() {
    unregisterSideExperiences();
    // Symbols caught in mid-fall are no longer in any strip, so this list is the way left to reach
    // them. It is swapped out first: a drop callback that still came would not find its symbol in
    // the member list and would not recycle it a second time.
    std::vector<SymbolSprite*> leaving;
    leaving.swap(m_vDropLeaving);
    for (SymbolSprite* symbol : leaving) recycleReelSymbol(symbol);
    m_bWaveDropping = false;
    BaseStage::onExit();
}

// ---- the fire loops ------------------------------------------------------------------------------------------

void BaseStageWithSideExperienceEntryPoints::beginPoint(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    // The point must be set before the asking starts, since a side experience may complete inside
    // the call and onNextSideExperienceEnded reads the point from the runner. The whole point may
    // be over when this returns, so callers do nothing after it.
    m_sideExperienceRunner.start(point);
    m_sideExperienceRunner.ask();
}

// Makes the base call that processStopSpin or dispMatchingInfoEnd held back when it opened the
// point. The base version is named outright, which passes by this class's overrides.
void BaseStageWithSideExperienceEntryPoints::finishPoint(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    if (point == ENTRY_POINT_PRE_SPIN_STOPPED) {
        // The base evaluates the result; it may open point 7 or close the no-win spin before it returns.
        BaseStage::processStopSpin();
    } else {
        BaseStage::dispMatchingInfoEnd();
    }
    // When the evaluation above has opened point 7 and a side experience is still running there,
    // the runner is busy and the wait stays; the later finishPoint for point 7 comes through here
    // again and ends it.
    endWaitIfNothingPending();
}

// A completion that arrives while the runner stands at some other point, such as the spin-started
// one it is built with, is ignored, so it cannot push a loop on.
void BaseStageWithSideExperienceEntryPoints::onNextSideExperienceEnded() {
    const SIDE_EXPERIENCE_ENTRY_POINTS point = m_sideExperienceRunner.point();
    if (point != ENTRY_POINT_PRE_SPIN_STOPPED && point != ENTRY_POINT_PRE_LINE_WIN_CALCULATED) return;
    m_sideExperienceRunner.onExperienceEnded();
}

// The flags mean "opened", not "finished": a point whose loop is still running is no longer
// pending here, which is why endWaitIfNothingPending asks the runner for isBusy as well. Point 7
// counts only while the spin flag is set.
bool BaseStageWithSideExperienceEntryPoints::isEntryPointPending() {
    if (!m_bPreSpinStoppedDone && m_sideExperienceRunner.anyAnswersYes(ENTRY_POINT_PRE_SPIN_STOPPED)) return true;
    return !m_bLineWinDone && getSpinFlag() &&
           m_sideExperienceRunner.anyAnswersYes(ENTRY_POINT_PRE_LINE_WIN_CALCULATED);
}

void BaseStageWithSideExperienceEntryPoints::endWaitIfNothingPending() {
    if (m_sideExperienceRunner.isBusy() || isEntryPointPending()) return;
    // Only the host's own wait, and only once: a second release would free the wait of another feature and let
    // free spins run on under its popup.
    m_sideExperienceRunner.releaseWait();
    updateButtonsBetState();
}

// ---- the spin ------------------------------------------------------------------------------------------------

void BaseStageWithSideExperienceEntryPoints::processSpin() {
    BaseStage::processSpin();
    // Both flags must be cleared for every spin. A flag left set would send the next stop or win
    // display straight to the base and skip the side experiences.
    m_bPreSpinStoppedDone = false;
    m_bLineWinDone = false;
    m_sideExperienceRunner.forgetWait();
    // Without the spin flag and outside free spins the music fades out and nothing drops. In free
    // spins the music is left alone, but the drop below still needs the flag.
    if (!getSpinFlag() && !isFreeSpinMode()) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
        return;
    }
    // Only a spin whose reels the base has filled drops.
    if (getSpinFlag() && AppSettings::isOnePieceBackgroundMachine(m_sThemeTag)) runWaveDrop();
}

// Comes through twice at most by design: the first call of a spin opens point 6, any later one
// goes to the base. With no side experiences the base is called at once and the flag stays clear.
void BaseStageWithSideExperienceEntryPoints::processStopSpin() {
    if (m_sideExperienceRunner.empty() || m_bPreSpinStoppedDone) {
        BaseStage::processStopSpin();
        return;
    }
    // Set before the point opens, because the loop may run to its end inside beginPoint and the
    // base evaluation with it; code called from there must already see point 6 as opened.
    m_bPreSpinStoppedDone = true;
    beginPoint(ENTRY_POINT_PRE_SPIN_STOPPED);
}

// The same gate as processStopSpin, for point 7: the first call holds the display of the win back
// until the side experiences are through.
void BaseStageWithSideExperienceEntryPoints::dispMatchingInfoEnd() {
    if (m_sideExperienceRunner.empty() || m_bLineWinDone) {
        BaseStage::dispMatchingInfoEnd();
        return;
    }
    m_bLineWinDone = true;
    beginPoint(ENTRY_POINT_PRE_LINE_WIN_CALCULATED);
}

void BaseStageWithSideExperienceEntryPoints::onNoWin() {
    // Without a win the lines are not shown, so point 7 will not open. Left unmarked, a side
    // experience that answers yes for it would keep the point pending and the wait held.
    m_bLineWinDone = true;
    if (!m_bPreSpinStoppedDone && m_sideExperienceRunner.anyAnswersYes(ENTRY_POINT_PRE_SPIN_STOPPED)) return;
    endWaitIfNothingPending();
}

// A running side experience still counts as part of the spin, even after the base regards its own
// spin as over.
bool BaseStageWithSideExperienceEntryPoints::isDuringSpin() {
    return BaseStage::isDuringSpin() || m_sideExperienceRunner.isBusy();
}

void BaseStageWithSideExperienceEntryPoints::immediateStopReels() {
    // A stop during the drop would evaluate the spin before its last symbol lands and evaluates it again.
    if (m_bWaveDropping) return;
    BaseStage::immediateStopReels();
}

bool BaseStageWithSideExperienceEntryPoints::isContinueProcess() {
    return !m_sideExperienceRunner.isBusy() && BaseStage::isContinueProcess();
}

bool BaseStageWithSideExperienceEntryPoints::shouldLeaveButtonStateDisabledOnSpinStopped() {
    return BaseStage::shouldLeaveButtonStateDisabledOnSpinStopped() || isEntryPointPending();
}

// Starts from 1, so a stage where no side experience applies a factor pays the plain win. Factors
// multiply rather than add: 2 and 3 give 6, and a single 0 gives 0.
float BaseStageWithSideExperienceEntryPoints::getLineWinFactor() {
    float factor = 1.f;
    for (SideExperience* experience : m_sideExperienceRunner.experiences()) {
        if (experience->shouldApplyLineWinFactor()) factor *= experience->getLineWinFactor();
    }
    return factor;
}

// ---- symbols before the spin ---------------------------------------------------------------------------------

std::vector<SymbolSprite*> BaseStageWithSideExperienceEntryPoints::columnSymbols(int column, bool useNextResult) {
    // A column out of range or without a strip gives an empty list. Entries may be null, so users
    // of the list check each one. From a strip of six cells it takes positions 0 to 4 and leaves
    // the last out.
    std::vector<SymbolSprite*> symbols;
    if (column < 0 || column >= kReelCount) return symbols;
    if (useNextResult) {
        for (int row = 0; row < 3; ++row) symbols.push_back(getNextResultSymbolAtRow(row, column));
        return symbols;
    }
    SymbolSprite** strip = getSymbolsForReel(column);
    const int length = getReelLength(column);
    for (int position = 0; strip && position < length - 1; ++position) symbols.push_back(strip[position]);
    return symbols;
}

int BaseStageWithSideExperienceEntryPoints::numOfSpecialSymbolsInColumnBeforeSpin(int column, bool useNextResult) {
    int count = 0;
    for (SymbolSprite* symbol : columnSymbols(column, useNextResult)) {
        if (isSpecialType(typeOf(symbol))) ++count;
    }
    return count;
}

void BaseStageWithSideExperienceEntryPoints::replaceSymbolWithNormalSymbol(int type, int column, bool useNextResult) {
    for (SymbolSprite* symbol : columnSymbols(column, useNextResult)) {
        if (!symbol || typeOf(symbol) != type) continue;
        // Each matching symbol gets its own draw, so two of them in a column may turn into
        // different symbols. A negative entry means there is no normal symbol to be had, so the
        // loop ends rather than trying the next cell.
        const int entry = drawNormalSymbol();
        if (entry < 0) {
            SmartLogger::log(
                "BaseStageWithSideExperienceEntryPoints::replaceSymbolWithNormalSymbol - no normal "
                "symbol on %s",
                m_sThemeTag.c_str());
            return;
        }
        changeSymbol(symbol, entry);
    }
}

// ---- rules of the hosted themes ------------------------------------------------------------------------------

void BaseStageWithSideExperienceEntryPoints::initSymbolRatesService() {
    // The first row with the theme's tag decides and the method ends there, whether or not the
    // service could be created. On failure the previous service stays in place and the base is not
    // asked.
    for (const ThemeOdds& row : kThemeOdds) {
        if (m_sThemeTag != row.tag) continue;
        SymbolRatesService* service = SymbolRatesService::createWithOddsType(row.type);
        if (!service) {
            SmartLogger::log("BaseStageWithSideExperienceEntryPoints::initSymbolRatesService - no odds service for %s",
                             m_sThemeTag.c_str());
            return;
        }
        service->setShouldOverrideServerOdds(true);
        // createWithOddsType hands over one reference; the previous service goes once the new one is in place.
        SymbolRatesService* previous = m_pSymbolRatesService;
        m_pSymbolRatesService = service;
        if (previous) previous->release();
        return;
    }
    // Reached only by a theme that has no row in the table.
    BaseStage::initSymbolRatesService();
}

bool BaseStageWithSideExperienceEntryPoints::isEligibleToWinJackpot() {
    if (themeIn(m_sThemeTag, {"latino", "mad_scatter", "christmas2016", "luxurious_ladies"})) return false;
    return BaseStage::isEligibleToWinJackpot();
}

// Narrower than isEligibleToWinJackpot: "luxurious_ladies" cannot win the jackpot, yet its symbols
// are still judged by the base here.
bool BaseStageWithSideExperienceEntryPoints::symbolBehavesLikeJackpot(SymbolInfo* symbol) {
    if (themeIn(m_sThemeTag, {"latino", "christmas2016", "mad_scatter"})) return false;
    return BaseStage::symbolBehavesLikeJackpot(symbol);
}

// For these two themes the factor is 1, so free spins add no multiplier of their own.
float BaseStageWithSideExperienceEntryPoints::freeSpinWinMultiplier() {
    if (themeIn(m_sThemeTag, {"luxurious_ladies", "mad_scatter"})) return 1.f;
    return BaseStage::freeSpinWinMultiplier();
}

void BaseStageWithSideExperienceEntryPoints::processFlyingSack() {
    if (m_sThemeTag == "mad_scatter") BaseStage::processFlyingSack();
}

void BaseStageWithSideExperienceEntryPoints::processFlyingDiamond() {
    if (m_sThemeTag == "mad_scatter") BaseStage::processFlyingDiamond();
}

// The sizes are set after the base has run, so they are the last values written to each line.
// Slots without a line are skipped.
void BaseStageWithSideExperienceEntryPoints::drawLineMode() {
    BaseStage::drawLineMode();
    if (!themeIn(m_sThemeTag, {"spin_of_fortune", "dxball", "medusa"})) return;
    for (int i = 0; i < kMaxDrawLines; ++i) {
        DrawLine* line = getDrawLine(i);
        if (!line) continue;
        line->setRectangleHeight(88.f);
        line->setSquareYOffset(30.f);
    }
}

void BaseStageWithSideExperienceEntryPoints::loadTableSprite() {
    BaseStage::loadTableSprite();
    if (AppSettings::isOnePieceBackgroundMachine(m_sThemeTag) && m_pTableSprite) m_pTableSprite->setZOrder(1);
}

void BaseStageWithSideExperienceEntryPoints::loadBoardSprite() {
    // The one-piece background already holds the board.
    if (AppSettings::isOnePieceBackgroundMachine(m_sThemeTag)) return;
    BaseStage::loadBoardSprite();
}

void BaseStageWithSideExperienceEntryPoints::showBetWithBlackDiamondsPrompt() {
    // A frame later, so the prompt comes over the side experiences' layers that init has just added.
    runAction(Sequence::create(DelayTime::create(0.01f),
                               TZFuncHelper::create([this] { BaseStage::showBetWithBlackDiamondsPrompt(); }), nullptr));
}

// ---- the wave drop -------------------------------------------------------------------------------------------

void BaseStageWithSideExperienceEntryPoints::removeBufferingSymbolsCountBetweenTheCurrentAndNextResultSetForReel(
    int reel, int count) {
    if (reel < 0 || reel >= kReelCount || count < 0) return;
    SymbolSprite** strip = getSymbolsForReel(reel);
    const int length = getReelLength(reel);
    // With count 0 and a filled strip of 30 cells, the result stands at 26 to 28 and goes to 3 to
    // 5; cells 6 to 29 are then recycled and the length becomes 6.
    const int first = 3 + count;
    // A length under 4 would put the result's first index below 0, and a target past
    // kMaxReelLength would write beyond the strip.
    if (!strip || length < 4 || first + 3 > kMaxReelLength) return;
    // The result stands at length - 4 to length - 2 of the filled strip.
    SymbolSprite* result[3] = {};
    for (int k = 0; k < 3; ++k) {
        const int from = length - 4 + k;
        result[k] = from >= 0 ? strip[from] : nullptr;
        // Held through the copying, since a source cell may itself be changed or recycled below;
        // the release at the end pairs with this.
        if (result[k]) result[k]->retain();
    }
    // Ascending order matters when source and target overlap on the way down. With length 8 and
    // count 0, cells 4 to 6 go to 3 to 5: cell 4 is read for cell 3 before it takes the type of
    // cell 5.
    for (int k = 0; k < 3; ++k) {
        const int position = first + k;
        SymbolSprite* source = result[k];
        SymbolSprite* target = position < length ? strip[position] : nullptr;
        if (source && target && target != source) {
            changeSymbol(target, source->getSymbolInfo() ? source->getSymbolInfo()->getNType() : 0);
        } else if (source && !target) {
            // The copy comes with the reference the strip keeps.
            target = source->duplicateSymbol();
            if (target) {
                Sprite* picture = target->getM_sprite();
                Sprite* sourcePicture = source->getM_sprite();
                // The copy's picture joins the same parent at the same depth as its source, so
                // both are drawn in one layer; without a source picture it goes on the stage at
                // depth 2.
                Node* parent = sourcePicture && sourcePicture->getParent() ? sourcePicture->getParent() : this;
                if (picture) parent->addChild(picture, sourcePicture ? sourcePicture->getZOrder() : 2);
                strip[position] = target;
            }
        }
        if (target) {
            // Both the symbol's stored point and its picture are moved, so the two agree whichever
            // of them leads when it is drawn. A result cell that already stood in its place is set
            // here too.
            const Vec2 home = getSymbolGlobalPositionFromSymbolIndexOnReel(reel, position);
            target->setM_pt(home);
            if (Sprite* picture = target->getM_sprite()) picture->setPosition(home);
            target->setM_fVisible(true);
        }
    }
    for (SymbolSprite* symbol : result) {
        if (symbol) symbol->release();
    }
    for (int position = first + 3; position < length; ++position) {
        recycleReelSymbol(strip[position]);
        strip[position] = nullptr;
    }
    m_nReelLength[reel] = first + 3;
}

void BaseStageWithSideExperienceEntryPoints::getWaveDropTiming(float& moveTime, float& step) {
    // While a flying sack or diamond is shown the drop runs at normal speed, whatever speed the
    // player has chosen. In each case the step is a tenth of the move time.
    const int speed = (isFlyingSackDisplayed() || isFlyingDiamondDisplayed()) ? SPIN_SPEED_NORMAL : getSpinSpeedState();
    switch (speed) {
        case SPIN_SPEED_QUICK:
            moveTime = 0.66f;
            step = 0.066f;
            break;
        case SPIN_SPEED_TURBO:
            moveTime = 0.46f;
            step = 0.046f;
            break;
        default:
            moveTime = 1.0f;
            step = 0.1f;
            break;
    }
}

void BaseStageWithSideExperienceEntryPoints::runWaveDrop() {
    const SEL_SCHEDULE steps[kReelCount] = {
        schedule_selector(BaseStage::onItemsAni1), schedule_selector(BaseStage::onItemsAni2),
        schedule_selector(BaseStage::onItemsAni3), schedule_selector(BaseStage::onItemsAni4),
        schedule_selector(BaseStage::onItemsAni5)};
    for (int reel = 0; reel < kReelCount; ++reel) {
        // The base's reel steps are taken off the schedule and their flags cleared, so they do not
        // turn the strips while the wave moves the pictures.
        unschedule(steps[reel]);
        m_bReelScheduled[reel] = false;
        m_bReelSpinning[reel] = false;
    }
    // With count 0 each strip holds the old window in cells 0 to 2 and the result in 3 to 5, the
    // layout the loop below counts on.
    for (int reel = 0; reel < kReelCount; ++reel)
        removeBufferingSymbolsCountBetweenTheCurrentAndNextResultSetForReel(reel, 0);

    m_bWaveDropping = true;
    float moveTime = 1.f;
    float step = 0.1f;
    getWaveDropTiming(moveTime, step);
    // Four symbol steps are more than the window's three rows, so every leaving symbol clears it.
    const float fall = 4.f * PositionSetting::returnStep("symbolStep").y;
    for (int reel = 0; reel < kReelCount; ++reel) {
        SymbolSprite** strip = getSymbolsForReel(reel);
        if (!strip) continue;
        // Every cell is read before the result moves down over the old cells.
        SymbolSprite* cells[6] = {};
        for (int j = 0; j < 6 && j < getReelLength(reel); ++j) cells[j] = strip[j];
        for (int j = 0; j < 6; ++j) {
            SymbolSprite* symbol = cells[j];
            Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
            if (!picture) continue;
            // The move action must lead the picture. A draw that pins the picture to a stored
            // point, as CascadingSymbolSprite does when the position is not free, would undo the
            // move.
            symbol->setIsSymbolPositionFree(true);
            const bool leaving = j <= 2;
            const Vec2 target = leaving ? picture->getPosition() - Vec2(0.f, fall)
                                        : getSymbolGlobalPositionFromSymbolIndexOnReel(reel, j - 3);
            const bool lastOfFirstReel = reel == 0 && j == 5;
            const bool lastOfLastReel = reel == kReelCount - 1 && j == 5;
            // Delays grow along reel and cell, with one extra step between old symbols and result.
            // At a step of 0.1, cell 2 of reel 0 starts at 0.2 and cell 3 at 0.4. The last symbol,
            // cell 5 of reel 4, starts at 1.0, lands at 2.0 and stops the spin 0.05 later.
            const float delay = step * static_cast<float>(reel + j) + (j >= 3 ? step : 0.f);
            // Listed before its action is started, because the strip lets go of the symbol below
            // and onExit needs another way to find it.
            if (leaving) m_vDropLeaving.push_back(symbol);
            picture->runAction(Sequence::create(
                DelayTime::create(delay), TZFuncHelper::create([this, lastOfFirstReel] {
                    // The win label is refreshed once per drop, when the last symbol of reel 0
                    // begins to fall.
                    if (lastOfFirstReel) dispWinLabel(getLastWin());
                }),
                EaseInOut::create(MoveTo::create(moveTime, target), 2.f), TZFuncHelper::create([this, symbol, leaving] {
                    if (!leaving) return;
                    auto it = std::find(m_vDropLeaving.begin(), m_vDropLeaving.end(), symbol);
                    if (it == m_vDropLeaving.end()) return;
                    m_vDropLeaving.erase(it);
                    recycleReelSymbol(symbol);
                }),
                DelayTime::create(0.05f), TZFuncHelper::create([this, lastOfLastReel] {
                    if (!lastOfLastReel) return;
                    // Cleared before the stop, so code run from processStopSpin no longer sees a
                    // drop in progress.
                    m_bWaveDropping = false;
                    processStopSpin();
                }),
                nullptr));
        }
        // The result takes the window's cells at once; the cells above are empty until the next spin.
        for (int j = 0; j < 3; ++j) {
            // Only the array changes here; the pictures are still at their old places. The
            // callbacks hold the symbol itself and not its cell number, so the shift does not
            // mislead them.
            strip[j] = cells[j + 3];
            strip[j + 3] = nullptr;
        }
    }
    // Posted after every strip has been shifted, so a listener already finds the result in cells 0
    // to 2 while the pictures have yet to fall.
    NotificationCenter::getInstance()->postNotification(kSymbolsAboutToDropEvent);
}
