/*
 * Moves a wild in the middle of the reels through three steps. At the pre-stop point winning lines
 * are counted; enough of them widen the wild from the centre cell to the centre reel and then to
 * the three middle reels, where it stays for a set number of spins before going back to step 1. A
 * firing settles its lines, symbols and transition at once, then plays them as delayed actions on
 * this node, and those read the state again when they run. Registration has to come first, because
 * host() is null until then.
 */
#include "side_experiences/MultiStepCentralStickyWildSideExperience.h"

#include <algorithm>
#include <memory>
#include <new>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "nodes/Layer.h"
#include "side_experiences/MultiStepCentralStickyWildSideExperienceRatesService.h"
#include "sprites/Sprite.h"
#include "stage/LineSystemInfo.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "stage/WinInfo.h"
#include "tools/AnalyticX.h"
#include "tools/ModalLayer.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kSpinStartEvent = "BASESTAGE_PROCESS_SPIN_START_EVENT";
constexpr const char* kSetButtonStatesEvent = "BASESTAGE_SET_BTN_STATES";
constexpr const char* kButtonEnabledEvent = "BASESTAGE_SETBTNENABLED";
constexpr const char* kEndActionKey = "MultiStepCentralStickyWildSideExperience::end";
constexpr const char* kTierUpSound = "tier_up_symbol_effect.mp3";
constexpr const char* kCollectPressedSound =
    "multi_step_central_wild_side_exceprience_win_screen_sound_collect_btn_pressed.mp3";
// Cells are numbered 1 to 15 row by row, five to a row, so cell 8 is the middle of the second row.
// Reels count from 0, so reel 2 is the third one. The stage's symbol indices also count from 0,
// hence the cell - 1 where a symbol is fetched.
constexpr int kCentreCell = 8;
constexpr int kCentreReel = 2;

// A missing symbol or missing info gives -1, which keeps it apart from type 0, a real type that
// tiers up to the wild.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? static_cast<int>(info->getNType()) : -1;
}

// The firing's symbols stay alive until its last step has run or been dropped with the sequences.
using HeldSymbols = std::shared_ptr<std::vector<SymbolSprite*>>;

// Takes one reference per entry and gives it back in the deleter, which runs when the last copy of
// the pointer goes. The delayed steps capture such copies, so dropping the actions releases the
// symbols as well. Null entries are skipped on both sides, which keeps the counts even.
HeldSymbols hold(const std::vector<SymbolSprite*>& symbols) {
    auto* list = new std::vector<SymbolSprite*>(symbols);
    for (SymbolSprite* symbol : *list) {
        if (symbol) symbol->retain();
    }
    return HeldSymbols(list, [](std::vector<SymbolSprite*>* held) {
        for (SymbolSprite* symbol : *held) {
            if (symbol) symbol->release();
        }
        delete held;
    });
}

// The layer comes back with one reference that belongs to the caller and is given up in
// releaseLayers. Without it an autoreleased layer that has no parent yet would be freed.
Layer* windowLayer() {
    Layer* layer = Layer::create();
    if (!layer) return nullptr;
    layer->setPosition(Vec2::ZERO);
    layer->setAnchorPoint(Vec2::ZERO);
    layer->setContentSize(Director::getInstance()->getWinSize());
    layer->retain();
    return layer;
}

// The cells a state's improvement leaves alone: the wild itself, and in step 3 everything but the outer reels.
bool isExcludedCell(int state, int cell) {
    switch (state) {
        case MULTI_STEP_CENTRAL_STICKY_WILD_STEP_1:
            return cell == kCentreCell;
        case MULTI_STEP_CENTRAL_STICKY_WILD_STEP_2:
            // The three rows of the centre reel, which the wild covers in step 2.
            return cell == 3 || cell == 8 || cell == 13;
        case MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3:
            return !(cell == 1 || cell == 5 || cell == 6 || cell == 10 || cell == 11 || cell == 15);
        default:
            return true;
    }
}

// Seconds from the start of a firing: q is the delay before the hit and spaces the steps after it,
// p is when the end is started, before extra time for a transition is added.
struct Timing {
    float q;
    float p;
};

// Step 3 has no attack and no symbol change to wait for, so its end is started within 1 s, against
// 3 to 3.7 s for the bar steps. A speed other than 1 or 2 gets the slowest set, and so does a
// missing stage, which the callers pass as 0.
Timing firingTiming(int state, int speed) {
    if (state == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3) {
        if (speed == 1) return {0.2f, 0.9f};
        if (speed == 2) return {0.15f, 0.8f};
        return {0.3f, 1.0f};
    }
    if (speed == 1) return {0.2f, 3.3f};
    if (speed == 2) return {0.1f, 3.0f};
    return {0.3f, 3.7f};
}

}  // namespace

// ---- themes and lifecycle -----------------------------------------------------------------------------------

bool MultiStepCentralStickyWildSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    return tag == "underwater_mystery";
}

MultiStepCentralStickyWildSideExperience* MultiStepCentralStickyWildSideExperience::create() {
    return qx::createWith(new (std::nothrow) MultiStepCentralStickyWildSideExperience());
}

// Covers an object that is destroyed without having been unregistered. After
// unregisterSideExperience the layer and service pointers are already null, so nothing is released
// twice.
MultiStepCentralStickyWildSideExperience::~MultiStepCentralStickyWildSideExperience() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    // The stage may be going with its children, this among them: the layers are let go, not removed.
    releaseLayers(false);
    QX_SAFE_RELEASE_NULL(m_pRatesService);
}

bool MultiStepCentralStickyWildSideExperience::init() {
    return SideExperience::init();
}

void MultiStepCentralStickyWildSideExperience::setRatesService(
    MultiStepCentralStickyWildSideExperienceRatesService* service) {
    // Retained before the old one is released, so that passing the service already held does not
    // free it in between.
    if (service) service->retain();
    QX_SAFE_RELEASE_NULL(m_pRatesService);
    m_pRatesService = service;
}

// Null before registration, after unregistering and under a host of another type. The delayed
// steps ask again each time they run instead of keeping the pointer from the start of the firing.
BaseStageWithSideExperienceEntryPoints* MultiStepCentralStickyWildSideExperience::host() const {
    return m_bOnSpinMachine ? dynamic_cast<BaseStageWithSideExperienceEntryPoints*>(m_pTarget) : nullptr;
}

bool MultiStepCentralStickyWildSideExperience::isListenerOfSpinMachineType() const {
    // Looks at the target and not at m_bOnSpinMachine, because registration uses this answer to
    // set that flag.
    return dynamic_cast<BaseStageWithSideExperienceEntryPoints*>(m_pTarget) != nullptr;
}

// Without a service the compiled-in default answers, so the value can be asked for before
// registration and after unregistering. The next two getters work the same way.
int MultiStepCentralStickyWildSideExperience::linesRequiredForStateTwo() const {
    return m_pRatesService ? m_pRatesService->getMultiStepStickyWildSideExperienceLinesRequiredForStateTwo()
                           : MultiStepCentralStickyWildSideExperienceRatesService::kDefaultLinesRequiredForStateTwo;
}

int MultiStepCentralStickyWildSideExperience::linesRequiredForStateThree() const {
    return m_pRatesService ? m_pRatesService->getMultiStepStickyWildSideExperienceLinesRequiredForStateThree()
                           : MultiStepCentralStickyWildSideExperienceRatesService::kDefaultLinesRequiredForStateThree;
}

int MultiStepCentralStickyWildSideExperience::spinsInThirdState() const {
    return m_pRatesService ? m_pRatesService->getMultiStepStickyWildSideExperienceSpinsInThirdState()
                           : MultiStepCentralStickyWildSideExperienceRatesService::kDefaultSpinsInThirdState;
}

// Gives up the references taken in windowLayer. With detach the layers also leave the stage;
// without it a layer that still has a parent stays with that parent. Pointers are nulled, so a
// second call does nothing.
void MultiStepCentralStickyWildSideExperience::releaseLayers(bool detach) {
    for (Layer** layer : {&m_pCharacterLayer, &m_pEffectsLayer, &m_pPopupLayer}) {
        if (!*layer) continue;
        if (detach && (*layer)->getParent()) (*layer)->removeFromParentAndCleanup(true);
        (*layer)->release();
        *layer = nullptr;
    }
    // These are cleared without a release, so that nothing reaches a node that may have gone with
    // its layer.
    m_pCharacter = nullptr;
    m_pBarNode = nullptr;
    m_pProgressTimer = nullptr;
    m_pAverageBetBox = nullptr;
    m_pAverageBetLabel = nullptr;
}

void MultiStepCentralStickyWildSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    storeTarget(target, selector);
    m_sTheme = g_sCurrentTheme;
    // A second registration without an unregister in between would otherwise lose the pointers to
    // the old layers and leave them on the stage.
    releaseLayers(true);
    m_pCharacterLayer = windowLayer();
    m_pEffectsLayer = windowLayer();
    m_pPopupLayer = windowLayer();
    m_bHitBusy = m_bAttackBusy = m_bMoveBusy = false;
    m_bBoxOpen = m_bBoxMoving = m_bToggleAllowed = false;
    // Set before registerOnSpinMachine and the visual calls below, since host() stays null while
    // the flag is false. The layers are made earlier still, because registerOnSpinMachine attaches
    // them.
    m_bOnSpinMachine = isListenerOfSpinMachineType();
    if (m_bOnSpinMachine) {
        registerOnSpinMachine();
    } else {
        // Kept alive by the host's node, like every registered kind; nothing of it shows there.
        stayOnHost();
    }
    setRatesService(MultiStepCentralStickyWildSideExperienceRatesService::create());

    // Registration starts the bar from nothing: step 1, with both stored spin counts and both
    // counters reset. The state is set before the visuals are built, as updateCurrentVisualState
    // comes after it.
    m_nState = MULTI_STEP_CENTRAL_STICKY_WILD_STEP_1;
    setSpinCountForBarStep(m_sTheme, 1, 0);
    setSpinCountForBarStep(m_sTheme, 2, 0);
    resetLineCounter();
    resetSpinsInThirdStateCounter();
    m_bTransit = false;
    m_bFiring = false;

    addSpineBaseNode();
    addBarIndication();
    addWildTitleIndication();
    updateCurrentVisualState();

    if (SoundHelper* sound = getSharedSoundHelper()) {
        m_nAmbientLoop = static_cast<int>(sound->playStageEffectLooped(kAmbientLoop, m_sTheme));
    }
}

void MultiStepCentralStickyWildSideExperience::registerOnSpinMachine() {
    Node* stage = dynamic_cast<Node*>(BaseStageWithSideExperienceEntryPoints::Instance());
    if (!stage) stage = dynamic_cast<Node*>(m_pTarget);
    // With no node to stand on, neither the layers nor the observers are set up.
    if (!stage) return;
    // The parent checks here and below keep a node that is already attached from being added a
    // second time.
    if (!getParent()) stage->addChild(this, kZOrder);
    const std::pair<Layer*, int> layers[] = {{m_pCharacterLayer, kCharacterLayerZOrder},
                                             {m_pEffectsLayer, kEffectsLayerZOrder},
                                             {m_pPopupLayer, kPopupLayerZOrder}};
    for (const auto& [layer, z] : layers) {
        if (layer && !layer->getParent()) stage->addChild(layer, z);
    }
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, notification_selector(MultiStepCentralStickyWildSideExperience::onSymbolsAboutToDrop),
                        BaseStageWithSideExperienceEntryPoints::kSymbolsAboutToDropEvent);
    centre->addObserver(this, notification_selector(MultiStepCentralStickyWildSideExperience::onBtnStateChanged),
                        kSetButtonStatesEvent);
    centre->addObserver(this, notification_selector(MultiStepCentralStickyWildSideExperience::onBtnStateChanged),
                        kButtonEnabledEvent);
    centre->addObserver(this, notification_selector(MultiStepCentralStickyWildSideExperience::onSpinStarted),
                        kSpinStartEvent);
    m_picturesAhead.decode(symbolChangePictures());
}

void MultiStepCentralStickyWildSideExperience::unregisterSideExperience() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    // Drops the steps of a firing still under way, and the scheduled end goes with the next line.
    // A host that unregisters in the middle of a firing therefore gets no callback from it.
    stopAllActions();
    unschedule(kEndActionKey);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopLoopedEffect(m_nAmbientLoop);
    m_nAmbientLoop = 0;
    m_picturesAhead.letGo();
    releaseLayers(true);
    m_bOnSpinMachine = false;
    m_bFiring = false;
    m_pTarget = nullptr;
    m_pSelector = nullptr;
    QX_SAFE_RELEASE_NULL(m_pRatesService);
    // The stage may hold the last reference: this goes last.
    if (getParent()) removeFromParentAndCleanup(true);
}

// ---- firing ----------------------------------------------------------------------------------------------------

bool MultiStepCentralStickyWildSideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    // The step 3 test in shouldSideExperienceFireNow comes before that method's own check of the
    // point, so this check is what keeps step 3 from firing at other points.
    if (point != ENTRY_POINT_PRE_SPIN_STOPPED) return false;
    return shouldSideExperienceFireNow(point);
}

bool MultiStepCentralStickyWildSideExperience::shouldSideExperienceFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    // Step 3 fires with or without winning lines, because the firing is also where the end of the
    // step is noticed.
    if (m_nState == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3) return true;
    if (point != ENTRY_POINT_PRE_SPIN_STOPPED) return false;
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage) return false;
    // Has to come before the lines are read: getLinesRelevantForCurrentState takes whatever the
    // stage's list of winning lines holds at that moment.
    stage->processMatchingSymbols();
    return !getLinesRelevantForCurrentState().empty();
}

std::vector<WinInfo*> MultiStepCentralStickyWildSideExperience::getLinesRelevantForCurrentState() {
    std::vector<WinInfo*> lines;
    BaseStageWithSideExperienceEntryPoints* stage = host();
    Array* wins = stage ? stage->getWinningLinesOnly() : nullptr;
    if (!wins) return lines;
    for (Ref* object : *wins) {
        auto* win = dynamic_cast<WinInfo*>(object);
        // Entries of another class and matches of fewer than three symbols do not count towards
        // the bar.
        if (!win || win->getNMatchNum() < 3) continue;
        if (m_nState == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_2 || m_nState == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3) {
            lines.push_back(win);
        } else if (m_nState == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_1) {
            // In step 1 a line counts when it crosses the third reel at cell 8, where the wild
            // stands. From step 2 on the wild fills that whole reel, so the cell is not checked.
            LineSystemInfo* line = stage->getLineInfoFromWinInfo(win);
            if (line && line->getLineSystemInfo(kCentreReel) == kCentreCell) lines.push_back(win);
        }
    }
    return lines;
}

// Collects the symbols on the matched part of each line, from the first reel on, without the cells
// the wild covers. In step 1 a line over cells 6, 7, 8, 9, 10 with four matches gives cells 6, 7
// and 9, which are stage indices 5, 6 and 8; in step 3 the same line leaves cell 6. The result
// depends on m_nState, so it must be taken before a transition.
std::vector<SymbolSprite*> MultiStepCentralStickyWildSideExperience::getAffectedSymbolsFromLinesWinInfo(
    const std::vector<WinInfo*>& lines) {
    std::vector<SymbolSprite*> symbols;
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage) return symbols;
    for (WinInfo* win : lines) {
        LineSystemInfo* line = win ? stage->getLineInfoFromWinInfo(win) : nullptr;
        if (!line) continue;
        const int count = std::min(win->getNMatchNum(), kReelCount);
        for (int reel = 0; reel < count; ++reel) {
            const int cell = line->getLineSystemInfo(reel);
            if (cell < 1 || cell > 15 || isExcludedCell(m_nState, cell)) continue;
            SymbolSprite* symbol = stage->getSymbolAtIndex(cell - 1);
            // Lines often share cells; a symbol is listed once so that it is animated and changed
            // once.
            if (symbol && std::find(symbols.begin(), symbols.end(), symbol) == symbols.end()) symbols.push_back(symbol);
        }
    }
    return symbols;
}

// More than a question: when a bar step is complete it also sends the report. Call it once per
// firing, after the lines have been added and while m_nState is still the step being left.
bool MultiStepCentralStickyWildSideExperience::shouldTransitToNextState() {
    switch (m_nState) {
        case MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3:
            // The counter goes up as symbols are about to drop, so with 5 spins granted the fifth
            // drop brings it to 5 and the firing of that same spin ends the step.
            return m_nSpinsInThirdStateCounter >= spinsInThirdState();
        case MULTI_STEP_CENTRAL_STICKY_WILD_STEP_2:
            if (m_nLineCounter < linesRequiredForStateThree()) return false;
            reportBarStepChange();
            return true;
        case MULTI_STEP_CENTRAL_STICKY_WILD_STEP_1:
            if (m_nLineCounter < linesRequiredForStateTwo()) return false;
            reportBarStepChange();
            return true;
        default:
            return false;
    }
}

void MultiStepCentralStickyWildSideExperience::reportBarStepChange() {
    const int step = m_nState;
    if (step != MULTI_STEP_CENTRAL_STICKY_WILD_STEP_1 && step != MULTI_STEP_CENTRAL_STICKY_WILD_STEP_2) return;
    const int spins = getSpinCountForBarStep(m_sTheme, step + 1);
    int total = spins;
    if (step == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_2) {
        // Finishing step 2 reports both steps together: counts of 12 and 8 give 20. Both counts
        // are read before they are set to 0 below, and the same total goes into the step report
        // that follows.
        total = spins + getSpinCountForBarStep(m_sTheme, 1);
        Dictionary* completed = Dictionary::create();
        completed->setObject(String::create(std::to_string(spinsInThirdState())), "reward");
        completed->setObject(Integer::create(linesRequiredForStateTwo() + linesRequiredForStateThree()), "goal");
        completed->setObject(Integer::create(total), "spins");
        AnalyticX::reportQXEvent("BAR_COMPLETED", "parameters", completed);
        setSpinCountForBarStep(m_sTheme, 2, 0);
        setSpinCountForBarStep(m_sTheme, 1, 0);
    }
    const bool first = step == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_1;
    Dictionary* changed = Dictionary::create();
    changed->setObject(Integer::create(step + 1), "stepCompleted");
    changed->setObject(
        Integer::create(first ? linesRequiredForStateTwo() : linesRequiredForStateThree() - linesRequiredForStateTwo()),
        "linesRequested");
    changed->setObject(Integer::create(first ? 0 : spinsInThirdState()), "freeSpinsReward");
    changed->setObject(Integer::create(total), "spins");
    AnalyticX::reportQXEvent("BAR_STEP_CHANGED", "parameters", changed);
}

void MultiStepCentralStickyWildSideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    (void)point;
    // Stays true until endCurrentExperience, which ignores calls made while it is false.
    m_bFiring = true;
    updateSpinCounters();
    const std::vector<WinInfo*> lines = getLinesRelevantForCurrentState();
    // Added before shouldTransitToNextState, so the lines of this spin can complete the step in
    // this very firing.
    m_nLineCounter += static_cast<int>(lines.size());
    const std::vector<SymbolSprite*> symbols = getAffectedSymbolsFromLinesWinInfo(lines);
    const bool transit = shouldTransitToNextState();
    m_bTransit = transit;
    // Kept aside because m_nState changes during the sequence, while the choice of sequence and
    // its timing belong to the step the firing began in.
    const int state = m_nState;
    SmartLogger::log(
        "MultiStepCentralStickyWildSideExperience::fireExperience - step %d, %d lines counted (%d in all)%s", state + 1,
        static_cast<int>(lines.size()), m_nLineCounter, transit ? ", the wild moves on" : "");
    if (state == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3) {
        runFiringSequenceOfThirdStep(lines, symbols, transit);
    } else {
        runFiringSequenceOfBarSteps(lines, symbols, transit, state);
    }
}

void MultiStepCentralStickyWildSideExperience::drawCountedLines(const std::vector<WinInfo*>& lines) {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage) return;
    for (WinInfo* line : lines) {
        // Turned off while the counted lines blink; endSideExperience turns it on again.
        stage->setDrawLineWithBoxes(false);
        stage->drawSingleLineFromWinInfoWithBlink(line, 2);
    }
}

// Lays out the whole firing at once as independent timers, so the order rests on the times alone.
// At the slowest speed without a transition: hit at 0.3 s, reaction and bar at 0.6, attack at 0.9,
// shake at 1.4, symbols from 1.6, end started at 3.7.
void MultiStepCentralStickyWildSideExperience::runFiringSequenceOfBarSteps(const std::vector<WinInfo*>& lines,
                                                                           const std::vector<SymbolSprite*>& symbols,
                                                                           bool transit, int state) {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    const Timing timing = firingTiming(state, stage ? stage->getSpinSpeedState() : 0);
    const float q = timing.q;
    // Extra time for the transition, which starts at 2q + 0.3 and changes the state 1.4 s later.
    // Leaving step 1 at the slowest speed, the transition starts at 0.9 s, the state changes at
    // 2.3, the attack follows at 2.9 and the symbols at 3.6.
    const float o = !transit ? 0.f : (state == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_1 ? 2.0f : 1.0f);
    const int counted = static_cast<int>(lines.size());
    const HeldSymbols held = hold(symbols);
    auto at = [this](float time, std::function<void()> step) {
        runAction(Sequence::create(DelayTime::create(time), TZFuncHelper::create(std::move(step)), nullptr));
    };

    drawCountedLines(lines);
    at(q, [this] {
        // A hit animation still running is left to finish and not started over.
        if (!m_bHitBusy) playSpineAnimationOnHit();
    });
    at(q + 0.3f, [this, counted] {
        showReactionAnimation(counted);
        updateBar();
    });
    if (transit) at(2.f * q + 0.3f, [this] { transitToNextState(); });
    at(2.f * q + 0.3f + o, [this] {
        if (m_nState != MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3) playSpineAnimationOnAttack();
    });
    at(2.f * q + 0.8f + o, [this] {
        if (getParent()) Tools::shakeNode(getParent(), 0.5f, 0.0025f);
    });
    at(2.f * q + 1.0f + o, [this, held] {
        // The state is read when this runs, not when the firing began. A firing that has just
        // moved from step 1 to step 2 therefore turns its symbols wild instead of tiering them up.
        if (m_nState == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_2) changeSymbolsToWildWithAnimation(*held);
        if (m_nState == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_1) tierUpSymbolsWithAnimation(*held);
    });
    // When the bar is completed the popup takes the place of the end. The firing then stays open,
    // and the host waits, until onWinPopupClosed schedules the end.
    const bool barCompleted = transit && state == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_2;
    at(o + timing.p, [this, barCompleted] {
        if (barCompleted && host()) {
            showFreeSpinsWonPopup();
            return;
        }
        scheduleEnd();
    });
}

// Shows the wins, and on the last spin of the step takes the wild back to step 1. At the slowest
// speed that goes: hit at 0.3 s, transition at 1.3, state change at 4.0, bar at 4.4, host called
// back at 4.5.
void MultiStepCentralStickyWildSideExperience::runFiringSequenceOfThirdStep(const std::vector<WinInfo*>& lines,
                                                                            const std::vector<SymbolSprite*>& symbols,
                                                                            bool transit) {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    const Timing timing = firingTiming(MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3, stage ? stage->getSpinSpeedState() : 0);
    const float q = timing.q;
    const HeldSymbols held = hold(symbols);
    auto at = [this](float time, std::function<void()> step) {
        runAction(Sequence::create(DelayTime::create(time), TZFuncHelper::create(std::move(step)), nullptr));
    };

    drawCountedLines(lines);
    at(q, [this, held] {
        if (!m_bHitBusy) playSpineAnimationOnHit();
        BaseStageWithSideExperienceEntryPoints* stage = host();
        if (!stage) return;
        for (SymbolSprite* symbol : *held) stage->runAnimationForSymbol(symbol, 1.0f);
    });
    if (transit) {
        at(q + 1.0f, [this] {
            transitToNextState();
            resetLineCounter();
            resetSpinsInThirdStateCounter();
            resetAverageBetParameters();
        });
        // Comes after the state change at q + 3.7, so the bar is redrawn for step 1 with the
        // counters already reset.
        at(q + 4.1f, [this] { updateBar(); });
    }
    at((transit ? 3.3f : 0.f) + timing.p, [this] { scheduleEnd(); });
}

// Starts the presentation and leaves the state as it is until the presentation time u and another
// 0.1 s have passed: 1.4 s for a move up, 2.7 s for the return from step 3. Steps that run in
// between still see the old state.
void MultiStepCentralStickyWildSideExperience::transitToNextState() {
    const int from = m_nState;
    const int next = from == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3 ? MULTI_STEP_CENTRAL_STICKY_WILD_STEP_1 : from + 1;
    const float u = from == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3 ? 2.6f : 1.3f;
    runTransitionPresentation(from, next, u);
    runAction(Sequence::create(DelayTime::create(u + 0.1f),
                               TZFuncHelper::create([this, next] { applyStateChange(next); }), nullptr));
}

void MultiStepCentralStickyWildSideExperience::applyStateChange(int next) {
    m_nState = next;
    updateCurrentLogicalState();
    updateCurrentVisualState();
}

void MultiStepCentralStickyWildSideExperience::scheduleEnd() {
    // The end waits as long again as the timer that started it ran.
    runAction(
        Sequence::create(DelayTime::create(0.1f), TZFuncHelper::create([this] { endSideExperience(0.1f); }), nullptr));
}

void MultiStepCentralStickyWildSideExperience::endSideExperience(float delay) {
    // Undoes what drawCountedLines switched off, so that lines drawn after the firing have their
    // boxes.
    if (BaseStageWithSideExperienceEntryPoints* stage = host()) stage->setDrawLineWithBoxes(true);
    // A second call replaces the wait already running, so one end is pending at a time. A negative
    // delay counts as 0.
    unschedule(kEndActionKey);
    scheduleOnce([this](float) { endCurrentExperience(); }, std::max(0.f, delay), kEndActionKey);
}

void MultiStepCentralStickyWildSideExperience::endCurrentExperience() {
    if (!m_bFiring) return;
    // Cleared before the host is called, so a second end is ignored and a new firing begun inside
    // the callback keeps its own flag.
    m_bFiring = false;
    notifyTarget();
}

// ---- the window's wild cells -------------------------------------------------------------------------------------

void MultiStepCentralStickyWildSideExperience::updateCurrentLogicalState() {
    static const char* const kStepNames[] = {"MULTI_STEP_CENTRAL_STICKY_WILD_STEP_1",
                                             "MULTI_STEP_CENTRAL_STICKY_WILD_STEP_2",
                                             "MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3"};
    if (m_nState >= 0 && m_nState <= 2) {
        SmartLogger::log("MultiStepCentralStickyWildSideExperience::updateCurrentLogicalState - %s",
                         kStepNames[m_nState]);
    }
    BaseStageWithSideExperienceEntryPoints* stage = host();
    if (!stage) return;
    // Makes the cells the wild covers count as wilds in the stage's own matching. It runs at the
    // step change and again at each drop, because a new spin brings other symbols into these
    // cells.
    for (SymbolSprite* symbol : getSymbolsBehindFrameForStep(m_nState)) {
        if (!symbol) continue;
        // The index is looked up for the log; -1 means the symbol is not among the 15 in the
        // window. The log comes before changeSymbol so that it names the old type.
        int index = -1;
        for (int i = 0; i < 15 && index < 0; ++i) {
            if (stage->getSymbolAtIndex(i) == symbol) index = i;
        }
        SmartLogger::log(
            "MultiStepCentralStickyWildSideExperience::updateCurrentLogicalState() - Replacing symbol [index: %d, "
            "symbol name: %s] to wild, and hiding it!",
            index, stage->getItemNameForSymbolType(typeOf(symbol)).c_str());
        stage->changeSymbol(symbol, kWildType);
        // The picture is hidden after the change.
        if (Sprite* picture = symbol->getM_sprite()) picture->setVisible(false);
        symbol->setM_fVisible(false);
    }
}

// ---- improving symbols ---------------------------------------------------------------------------------------

void MultiStepCentralStickyWildSideExperience::changeSymbolsToWildWithAnimation(
    const std::vector<SymbolSprite*>& symbols) {
    changeSymbolsWithAnimation(symbols, true);
}

void MultiStepCentralStickyWildSideExperience::tierUpSymbolsWithAnimation(const std::vector<SymbolSprite*>& symbols) {
    changeSymbolsWithAnimation(symbols, false);
}

void MultiStepCentralStickyWildSideExperience::changeSymbolsWithAnimation(const std::vector<SymbolSprite*>& symbols,
                                                                          bool toWild) {
    int soundCounter = 0;
    for (SymbolSprite* symbol : symbols) {
        const int type = typeOf(symbol);
        // Symbols without info and those that are already wild are left out, with neither
        // animation nor sound.
        if (type < 0 || type == kWildType) continue;
        // Tiering up goes one type down: type 4 becomes 3, and type 0, which has nothing below it,
        // becomes the wild, 15. When turning to wild each type goes straight to 15.
        const int next = toWild || type == 0 ? kWildType : type - 1;
        // Only the first symbol of a call plays the sound.
        const bool playsSound = soundCounter % 3 == 0;
        if (playsSound) ++soundCounter;
        runSymbolChangePresentation(symbol, playsSound);
        // Held for the 0.3 s until the change, where the delayed step gives the reference back.
        symbol->retain();
        runAction(Sequence::create(DelayTime::create(0.3f), TZFuncHelper::create([this, symbol, next] {
                                       if (BaseStageWithSideExperienceEntryPoints* stage = host()) {
                                           stage->changeSymbol(symbol, next);
                                           runSymbolGrowIn(symbol);
                                       }
                                       symbol->release();
                                   }),
                                   nullptr));
    }
}

// ---- spin notifications, counters and the average bet -------------------------------------------------------

void MultiStepCentralStickyWildSideExperience::onSpinStarted(Ref*) {
    // The three-column factor of the spin that ended step 3 belongs to that spin alone.
    m_bTransit = false;
    updateSpinCounters();
}

void MultiStepCentralStickyWildSideExperience::restartAmbientLoop() {
    SoundHelper* sound = getSharedSoundHelper();
    if (!sound) return;
    // The old loop is stopped before its handle is overwritten, as the handle is what
    // stopLoopedEffect needs.
    sound->stopLoopedEffect(m_nAmbientLoop);
    m_nAmbientLoop = static_cast<int>(sound->playStageEffectLooped(kAmbientLoop, m_sTheme));
}

void MultiStepCentralStickyWildSideExperience::onSymbolsAboutToDrop(Ref*) {
    restartAmbientLoop();
    // Counted before the firing of this spin, which compares the counter with the spins granted.
    if (m_nState == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3) ++m_nSpinsInThirdStateCounter;
    updateAverageBet();
    updateCurrentLogicalState();
    updateSpinCounters();
}

void MultiStepCentralStickyWildSideExperience::updateSpinCounters() {
    // Step 3 belongs to no bar step, so its spins are not counted. For the others the stored key
    // is the state plus 1.
    if (m_nState == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3) return;
    const int step = m_nState + 1;
    setSpinCountForBarStep(m_sTheme, step, getSpinCountForBarStep(m_sTheme, step) + 1);
}

int MultiStepCentralStickyWildSideExperience::getSpinCountForBarStep(const std::string& tag, int step) {
    return AppSettings::getMultiStepStickyWildSpinCountForBarStep(tag, step);
}

void MultiStepCentralStickyWildSideExperience::setSpinCountForBarStep(const std::string& tag, int step, int count) {
    AppSettings::setMultiStepStickyWildSpinCountForBarStep(tag, step, count);
}

// The average itself stays as it was; the next paid spin works it out from a fresh sum.
void MultiStepCentralStickyWildSideExperience::resetAverageBetParameters() {
    m_dAverageBetSum = 0.0;
    m_nAverageBetCount = 0;
}

void MultiStepCentralStickyWildSideExperience::updateAverageBet() {
    BaseStageWithSideExperienceEntryPoints* stage = host();
    // Free spins are left out, so that the average rests on paid bets.
    if (!stage || stage->isDuringFreeSpins()) return;
    m_dAverageBetSum += stage->getTotalBet();
    m_nAverageBetCount += 1;
    const float lines = static_cast<float>(stage->getNumberOfBetLines());
    const std::vector<float> bets = stage->getBetArray();
    if (bets.empty()) return;
    const float average = static_cast<float>(m_dAverageBetSum / m_nAverageBetCount);
    // Picks the highest bet on offer whose total does not exceed the average, so the result is a
    // bet the stage really has. With bets 1, 2, 5 on 20 lines the totals are 20, 40, 100; paid
    // totals of 40 and 100 average 70, which gives 40. The loop stops at the first total above the
    // average, so the bets must be in rising order. An average below the lowest total still gives
    // the lowest.
    float chosen = bets[0] * lines;
    for (size_t k = 1; k < bets.size(); ++k) {
        const float total = bets[k] * lines;
        if (total > average) break;
        chosen = total;
    }
    m_dAverageBet = static_cast<double>(chosen);
    if (m_pAverageBetLabel) {
        m_pAverageBetLabel->setString(
            ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(m_dAverageBet));
    }
}

// ---- the line-win factor -------------------------------------------------------------------------------------------

bool MultiStepCentralStickyWildSideExperience::shouldApplyLineWinFactor() {
    // Step 1 normally has no factor of its own; the exception is a spin whose firing has set
    // m_bTransit, which onSpinStarted clears.
    return m_nState == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_2 || m_nState == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3 ||
           (m_nState == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_1 && m_bTransit);
}

// The service counts its steps from 0, so 2 asks for the factor of step 3. In step 1 with
// m_bTransit set that factor is used as well: the wild has gone back, but the wins of the spin
// were made with the three reels covered. Otherwise, and without a service, the base class
// answers.
float MultiStepCentralStickyWildSideExperience::getLineWinFactor() {
    if (!m_pRatesService) return SideExperience::getLineWinFactor();
    if (m_nState == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_3) return m_pRatesService->getLineWinFactorForStep(2);
    if (m_nState == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_2) return m_pRatesService->getLineWinFactorForStep(1);
    if (m_nState == MULTI_STEP_CENTRAL_STICKY_WILD_STEP_1 && m_bTransit)
        return m_pRatesService->getLineWinFactorForStep(2);
    return SideExperience::getLineWinFactor();
}

// ---- the free spins ------------------------------------------------------------------------------------------------

void MultiStepCentralStickyWildSideExperience::onWinPopupClosed(Ref*) {
    ModalLayer* popup = getFreeSpinsPopup();
    // Without a popup nothing is granted, and the firing is not ended from here.
    if (!popup) return;
    playSound(kCollectPressedSound);
    if (m_pPopupLayer) m_pPopupLayer->removeChildByTag(kPopupTag, true);
    if (BaseStageWithSideExperienceEntryPoints* stage = host()) {
        const int lines = stage->getNumberOfBetLines();
        // Turns the total back into a bet per line: 40 on 20 lines sets 2. It is set before the
        // free spins are granted, so that they start at the average bet. The check on lines keeps
        // out a division by zero.
        if (lines > 0) stage->setBet(static_cast<float>(m_dAverageBet / lines));
        stage->simulateFreeSpinsWin(spinsInThirdState());
    }
    // Closes the firing that the bar sequence left open for the popup, whether or not there was a
    // host to grant the spins.
    scheduleEnd();
}
