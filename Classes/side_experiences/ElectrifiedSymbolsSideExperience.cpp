/*
 * Collects symbols of one type into a charge kept per bet index and spends that charge by turning
 * normal symbols wild. At two points of a cascade the host asks shouldFireNow and calls
 * fireExperience, which sends a mark from each newly found symbol; the last mark, or a delay when
 * there are none, leads to discharge. That strikes one symbol, or a series when the bar is full,
 * and the final strike schedules endCurrentExperience, which calls the host back. collectedSymbols
 * and electrifiedSymbols keep a symbol from being counted or struck twice. In simulation mode the
 * same path runs without pictures, sounds or waits.
 */
#include "side_experiences/ElectrifiedSymbolsSideExperience.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <new>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"
#include "machines/reels/BarStage.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/ProgressTimer.h"
#include "nodes/RGBANode.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Animate.h"
#include "sprites/Animation.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteFrame.h"
#include "sprites/SpriteFrameCache.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/AnalyticX.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kTheme = "tesla_coil";
constexpr const char* kOwner = "ElectrifiedSymbolsSideExperience";
constexpr const char* kFlash = "white_lightning_mask";
constexpr int kCollectableType = 7;
// 180 divided by pi, for turning the radians of atan2 into the degrees a node's rotation takes.
constexpr double kDegreesPerRadian = 57.29577951308232;

constexpr const char* kSpinStartEvent = "BASESTAGE_PROCESS_SPIN_START_EVENT";
constexpr const char* kBetChangedEvent = "BASESTAGE_CHANGED_BET_EVENT";
constexpr const char* kPrepareToExitEvent = "BASESTAGE_PREPARE_TO_EXIT_MACHINE";

// The stand-in sizes (design points) of the pictures a machine without its package shows, the sizes of the
// package's own: the tank stands left of the reels, its bars side by side half a tank apart, so only the
// current one sits in the tank.
struct StandIn {
    const char* name;
    float width;
    float height;
};
constexpr StandIn kStandIns[] = {
    {"tank_bar", 160.f, 480.f},
    {"tank_bar_empty_background", 56.f, 300.f},
    {"tank_progress", 40.f, 284.f},
    {"charging_tooltip", 300.f, 100.f},
    {"tesla_bolt", 400.f, 60.f},
    {"electrified_symbol", 150.f, 150.f},
    {"white_lightning_mask", 170.f, 170.f},
};

// The first matching entry wins, so the digit test at the end of the name matters:
// "tank_bar_empty_background" also begins with "tank_bar" and an underscore, but ends in "d" and
// so goes on to its own entry. A name that matches nothing gets 64 x 64.
Size standInFor(const std::string& name) {
    for (const StandIn& entry : kStandIns) {
        const std::string base = entry.name;
        // Frame pictures ("tesla_bolt_3") take the size of their sequence.
        if (name == base || (name.compare(0, base.size(), base) == 0 && name.size() > base.size() &&
                             name[base.size()] == '_' && std::isdigit(static_cast<unsigned char>(name.back())))) {
            return Size(entry.width, entry.height);
        }
    }
    return Size(64.f, 64.f);
}

bool isCollectable(int type, const std::vector<int>& types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Gives -1 for a null symbol or one without info, which matches no collectable type, so callers
// need no null check of their own before asking.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? info->getNType() : -1;
}

// Compares pointers, not types: two sprites showing the same symbol count as two different ones.
bool holds(const std::vector<RefPtr<SymbolSprite>>& list, SymbolSprite* symbol) {
    return std::any_of(list.begin(), list.end(), [symbol](const RefPtr<SymbolSprite>& p) { return p.get() == symbol; });
}

}  // namespace

ElectrifiedSymbolsSideExperience* ElectrifiedSymbolsSideExperience::create() {
    return createWith(new (std::nothrow) ElectrifiedSymbolsSideExperience());
}

// Covers an object destroyed without unregisterSideExperience, so that no notification is sent to
// freed memory.
ElectrifiedSymbolsSideExperience::~ElectrifiedSymbolsSideExperience() {
    NotificationCenter::getInstance()->removeAllObservers(this);
}

bool ElectrifiedSymbolsSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    return tag == kTheme;
}

std::vector<int> ElectrifiedSymbolsSideExperience::getCollectableSymbolTypesForStage(const std::string& tag) {
    if (tag == kTheme) return {kCollectableType};
    return {};
}

bool ElectrifiedSymbolsSideExperience::init() {
    if (!SideExperience::init()) return false;
    setQualityForDevice();
    return true;
}

// The flag is read in buildAnimation, where it halves the frames of the lightning animations. It
// has to be set before registration, which builds both of them.
void ElectrifiedSymbolsSideExperience::setQualityForDevice() {
    const std::string device = Tools::getCurrentDeviceName();
    isLowQualityDevice = device == "iPad2,5" || device == "iPad2,1";
}

// Null unless registration found a cascading stage, and null again after unregistering. Other
// methods use it as their test for being hosted, so a late notification or action step finds no
// stage and does nothing to it.
BaseStage* ElectrifiedSymbolsSideExperience::cascadingHost() const {
    if (!m_bOnCascadingHost || !m_pTarget) return nullptr;
    return dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(m_pTarget);
}

// An index without a bar reads as 0. That covers the time before registration and after
// unregistering, when the list is empty.
int ElectrifiedSymbolsSideExperience::getBarCharge(int betIndex) const {
    if (betIndex < 0 || betIndex >= static_cast<int>(barCharges.size())) return 0;
    return barCharges[static_cast<size_t>(betIndex)];
}

// Clamping here lets callers add or take 1 without checking. A mark that lands on a full bar adds
// nothing, and a strike on an empty one takes nothing away.
void ElectrifiedSymbolsSideExperience::setCurrentCharge(int charge) {
    if (currentBetIndex < 0 || currentBetIndex >= static_cast<int>(barCharges.size())) {
        SmartLogger::log("ElectrifiedSymbolsSideExperience::setCurrentCharge - bet index %d has no bar",
                         currentBetIndex);
        return;
    }
    barCharges[static_cast<size_t>(currentBetIndex)] = std::max(kEmptyCharge, std::min(kFullCharge, charge));
}

// ---- registration ----------------------------------------------------------------------------------------

void ElectrifiedSymbolsSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    storeTarget(target, selector);
    // cascadingHost needs both the stored target and this flag, so both are set before
    // registerOnCascadingMachine calls it. On any other kind of target nothing is built or
    // observed.
    m_bOnCascadingHost = dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(target) != nullptr;
    if (m_bOnCascadingHost) registerOnCascadingMachine();
}

// Builds the whole view under panelNode. The order matters: the bet index comes first because the
// bar row's position and the current charge depend on it, the tank comes before everything
// measured from it, and the row node before initAllBars, which adds the bars to it.
void ElectrifiedSymbolsSideExperience::registerOnCascadingMachine() {
    BaseStage* stage = cascadingHost();
    if (!stage) return;
    currentBetIndex = stage->getBetIndex();
    isPanelNudging = false;
    isTooltipShown = false;

    // Built once here so that their frames sit in the frame cache before the first strike.
    getLightningStrikeAnimation();
    getSymbolLightningAnimation();
    // The flash is shown in the middle of the timed change to wild. This request is paired with
    // letGo in unregisterSideExperience.
    m_picturesAhead.decode(flashPictures());

    if (!getParent()) stage->addChild(this, kZOrder);
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, callfuncO_selector(ElectrifiedSymbolsSideExperience::hideTeslaTooltip), kSpinStartEvent);
    // onSpinStarts is bound to the cascading stage's process-spin-end event. The spin start event
    // above only hides the tooltip, so the two symbol lists are emptied at this later
    // notification.
    centre->addObserver(this, callfuncO_selector(ElectrifiedSymbolsSideExperience::onSpinStarts),
                        CascadingSymbolsStage::kProcessSpinEndEvent);
    centre->addObserver(this, callfuncO_selector(ElectrifiedSymbolsSideExperience::onCascadingSymbolCollapse),
                        CascadingSymbolsStage::kSymbolPoofEvent);
    centre->addObserver(this, callfuncO_selector(ElectrifiedSymbolsSideExperience::onBetChanged), kBetChangedEvent);
    centre->addObserver(this, callfuncO_selector(ElectrifiedSymbolsSideExperience::onExitingMachine),
                        kPrepareToExitEvent);

    const Size win = Director::getInstance()->getWinSize();
    panelNode = Node::create();
    panelNode->setContentSize(win);
    panelNode->setPosition(Vec2(0.f, 0.f));
    addChild(panelNode);

    tankSprite = picture("tank_bar");
    const Size tank = tankSprite ? tankSprite->getContentSize() : standInFor("tank_bar");
    const Vec2 tankAt(0.5f * win.width - 3.05f * tank.width, 0.5f * win.height - 0.06f * tank.height);
    if (tankSprite) {
        tankSprite->setPosition(tankAt);
        panelNode->addChild(tankSprite);
    }

    MenuItem* tankButton = MenuItem::create(this, menu_selector(ElectrifiedSymbolsSideExperience::showTeslaTooltip));
    if (tankButton) {
        tankButton->setContentSize(tank);
        tankButton->setAnchorPoint(Vec2(0.5f, 0.5f));
        tankButton->setPosition(tankAt);
        tankMenu = Menu::create(tankButton, nullptr);
        if (tankMenu) {
            // With the menu at the panel's origin, the item's position means the same point as the
            // tank's own position.
            tankMenu->setPosition(Vec2(0.f, 0.f));
            panelNode->addChild(tankMenu);
        }
    }

    chargingTooltip = picture("charging_tooltip");
    if (chargingTooltip) {
        chargingTooltip->setAnchorPoint(Vec2(0.f, 0.5f));
        chargingTooltip->setPosition(Vec2(tankAt.x + 0.2f * tank.width, tankAt.y - 0.15f * tank.height));
        // Starts transparent; showTeslaTooltip raises the opacity, so it may be called only once
        // this node exists to have an effect.
        chargingTooltip->setOpacity(0);
        panelNode->addChild(chargingTooltip);
    }
    showTeslaTooltip();

    barRowNode = Node::create();
    barRowNode->setContentSize(win);
    // The negative order draws the row behind the tank, its sibling at order 0.
    panelNode->addChild(barRowNode, -1);
    initAllBars();
    barRowNode->setPosition(barRowPosition());
    // Sets the first look of the bars without locking the host's buttons or nudging the panel. It
    // has to come before updateProgressBars, since it stops the actions of the bars' children, the
    // fill's movement among them.
    switchBar(false, false);

    // A starting point only: the emitters are children of the row, and updateProgressBars moves
    // them to the current bar.
    const Vec2 barFoot(tankAt.x, tankAt.y - 0.5f * tank.height);
    energyStoreEmitter = emitter("tesla_energy_store_particles");
    if (energyStoreEmitter) {
        // Grouped particles travel with their emitter, so they slide along when the row moves to
        // another bet.
        energyStoreEmitter->setPositionType(ParticleSystem::PositionType::GROUPED);
        energyStoreEmitter->setPosition(barFoot);
        energyStoreEmitter->setScaleX(-1.f);
        energyStoreEmitter->setPosVar(Vec2(energyStoreEmitter->getPosition().x, 0.f));
        barRowNode->addChild(energyStoreEmitter);
    }
    barSparkEmitter = emitter("ChallengeBarSpark");
    if (barSparkEmitter) {
        barSparkEmitter->setPosition(barFoot);
        barRowNode->addChild(barSparkEmitter);
    }
    setCurrentCharge(kEmptyCharge);
    updateProgressBars(true);

    const Vec2 coilTop(tankAt.x, tankAt.y + 0.38f * tank.height);
    coilIdleEmitter = emitter("tesla_coil_idle");
    if (coilIdleEmitter) {
        coilIdleEmitter->setPositionType(ParticleSystem::PositionType::GROUPED);
        coilIdleEmitter->setPosition(coilTop);
        panelNode->addChild(coilIdleEmitter);
    }
    superDischargeEmitter = emitter("tesla_coil_super_discharge");
    if (superDischargeEmitter) {
        superDischargeEmitter->setPosition(coilTop);
        // Kept silent until superDischargeTesla resets it for a full bar.
        superDischargeEmitter->stopSystem();
        panelNode->addChild(superDischargeEmitter);
    }

    if (m_bRunInSimulationMode) {
        for (ParticleSystemQuad* e : {energyStoreEmitter, barSparkEmitter, coilIdleEmitter, superDischargeEmitter}) {
            if (e) e->stopSystem();
        }
    }
}

// Makes barCharges and barSprites parallel lists indexed by bet index, so each bet keeps its own
// charge. Registering again starts all of them empty.
void ElectrifiedSymbolsSideExperience::initAllBars() {
    barCharges.assign(kBarCount, kEmptyCharge);
    barSprites.clear();
    const Size win = Director::getInstance()->getWinSize();
    const Size tank = tankSprite ? tankSprite->getContentSize() : standInFor("tank_bar");
    for (int i = 0; i < kBarCount; ++i) {
        Sprite* bar = picture("tank_bar_empty_background");
        // An empty sprite takes the place of a missing picture, because skipping a bar would shift
        // the later ones away from their bet index. A missing fill is tolerated instead:
        // progressOf then returns null.
        if (!bar) bar = Sprite::create();
        // Bars stand half a tank apart, the same step by which barRowPosition moves the row per
        // bet index. With a tank 160 wide, bar 2 is at 160 in the row and the row is moved 160 to
        // the left, so the current bar always lands in the same place. Change both factors
        // together.
        bar->setPosition(Vec2(0.5f * tank.width * static_cast<float>(i), 0.5f * win.height + 0.02f * tank.height));
        bar->setVisible(false);
        barRowNode->addChild(bar);
        barSprites.push_back(bar);
        Sprite* fill = picture("tank_progress");
        ProgressTimer* progress = fill ? ProgressTimer::create(fill) : nullptr;
        if (!progress) continue;
        // The bar type with its midpoint at the bottom and a change rate only in y makes the fill
        // grow upwards at full width.
        progress->setType(ProgressTimer::Type::BAR);
        progress->setMidpoint(Vec2(0.f, 0.f));
        progress->setBarChangeRate(Vec2(0.f, 1.f));
        const Size size = bar->getContentSize();
        progress->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
        progress->setPercentage(static_cast<float>(kEmptyCharge) / kFullCharge * 100.f);
        bar->addChild(progress, 1, kProgressTag);
    }
}

// Drops the records, stops pending timers and actions, whose callbacks hold this object's address,
// and then takes the view down. Charges of all bets are lost here.
void ElectrifiedSymbolsSideExperience::unregisterSideExperience() {
    collectedSymbols.clear();
    electrifiedSymbols.clear();
    barCharges.clear();
    barSprites.clear();
    unscheduleAllSelectors();
    stopAllActions();
    // panelNode stands last in the list because removing it may free the children, and the earlier
    // entries are plain pointers to nodes below it.
    for (Node* node : std::initializer_list<Node*>{tankSprite, energyStoreEmitter, barSparkEmitter, coilIdleEmitter,
                                                   superDischargeEmitter, panelNode}) {
        if (node && node->getParent()) node->removeFromParentAndCleanup(true);
    }
    tankSprite = nullptr;
    energyStoreEmitter = barSparkEmitter = coilIdleEmitter = superDischargeEmitter = nullptr;
    panelNode = barRowNode = nullptr;
    chargingTooltip = nullptr;
    tankMenu = nullptr;
    // A run that is cut off here ends without calling the host back; a later registration can fire
    // again at once.
    m_bAwaitingEnd = false;
    NotificationCenter::getInstance()->removeAllObservers(this);
    m_bOnCascadingHost = false;
    m_picturesAhead.letGo();
    m_pTarget = nullptr;
    m_pSelector = nullptr;
    // Last: leaving the host's tree may free this one.
    if (getParent()) removeFromParentAndCleanup(true);
}

// ---- the entry points ------------------------------------------------------------------------------------

bool ElectrifiedSymbolsSideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    if (!cascadingHost()) return false;
    if (point != ENTRY_POINT_CASCADING_PRE_SPIN_STOPPED && point != ENTRY_POINT_CASCADE_END) return false;
    // Any charge is enough for a yes, even when fireExperience will then find nothing to do: with
    // a charge of 1 and no new symbol it fires and ends without a strike. Symbols collected
    // earlier also still count here, and are filtered out only on firing.
    if (getCurrentCharge() > 0) return true;
    return !getCollectableSymbols().empty();
}

void ElectrifiedSymbolsSideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS) {
    if (!cascadingHost()) return;
    if (m_bAwaitingEnd) {
        // A second fire before the first called back: the host's loop would be answered twice.
        SmartLogger::log("ElectrifiedSymbolsSideExperience::fireExperience - fired while still running");
        return;
    }
    // From here until endCurrentExperience a run is open, and every path below has to lead there,
    // since the host is called back only from that method.
    m_bAwaitingEnd = true;
    std::vector<SymbolSprite*> fresh;
    for (SymbolSprite* symbol : getCollectableSymbols()) {
        // The window can still hold symbols from an earlier firing of the same spin. Skipping them
        // makes each one give a single charge, however many cascades follow.
        if (holds(collectedSymbols, symbol)) continue;
        collectedSymbols.emplace_back(symbol);
        fresh.push_back(symbol);
    }
    if (fresh.empty()) {
        // Without new symbols a firing spends one charge but never the last one: a charge of 3
        // strikes and leaves 2, the next such firing leaves 1, and the one after that only ends.
        if (getCurrentCharge() < 2) {
            // Going through the scheduler lets fireExperience return to the host before the host
            // is called back.
            scheduleOnce(schedule_selector(ElectrifiedSymbolsSideExperience::endCurrentExperience), 0.f);
        } else {
            scheduleOnce(schedule_selector(ElectrifiedSymbolsSideExperience::discharge),
                         m_bRunInSimulationMode ? 0.f : kDischargeDelay);
        }
        return;
    }
    const size_t n = fresh.size();
    for (size_t i = 0; i < n; ++i) {
        // Up to three marks all sound; with more, each one sounds with an even chance, so a large
        // catch does not play every effect at once.
        const bool playSound = n <= 3 || RandomSource::next() % 2 == 0;
        shootMarkFromSymbolToCounterAndIncreaseCount(fresh[i], playSound, i == n - 1);
    }
}

// Reads the host's current result window on each call, so it returns what is there now, including
// symbols already collected.
std::vector<SymbolSprite*> ElectrifiedSymbolsSideExperience::getCollectableSymbols() {
    std::vector<SymbolSprite*> found;
    BaseStage* stage = cascadingHost();
    if (!stage) return found;
    const std::vector<int> types = getCollectableSymbolTypesForStage(g_sCurrentTheme);
    for (SymbolSprite* symbol : stage->getResultSymbolSprites()) {
        if (symbol && isCollectable(typeOf(symbol), types)) found.push_back(symbol);
    }
    return found;
}

// Candidates for a strike. Leaving out electrifiedSymbols matters because a struck symbol keeps
// its old type until the delayed change to wild.
std::vector<SymbolSprite*> ElectrifiedSymbolsSideExperience::getNormalSymbols() {
    std::vector<SymbolSprite*> found;
    BaseStage* stage = cascadingHost();
    if (!stage) return found;
    for (SymbolSprite* symbol : stage->getResultSymbolSprites()) {
        const int type = typeOf(symbol);
        if (type < kFirstNormalType || type > kLastNormalType) continue;
        if (!holds(electrifiedSymbols, symbol)) found.push_back(symbol);
    }
    return found;
}

void ElectrifiedSymbolsSideExperience::shootMarkFromSymbolToCounterAndIncreaseCount(SymbolSprite* symbol,
                                                                                    bool playSound, bool isLast) {
    // Without a view the charge rises at once and the last symbol discharges directly. Since
    // isLast goes to the final symbol of the loop, all the others have been counted by then.
    if (m_bRunInSimulationMode || !panelNode) {
        setCurrentCharge(getCurrentCharge() + 1);
        if (isLast) discharge();
        return;
    }
    BaseStage* stage = cascadingHost();
    const Size tank = tankSprite ? tankSprite->getContentSize() : standInFor("tank_bar");
    const Vec2 tankAt = tankSprite ? tankSprite->getPosition() : Vec2();
    const Vec2 target(tankAt.x, tankAt.y - 0.2f * tank.height);
    float flight = Tools::randomFloatBetween(0.35f, 0.55f);
    float linger = 0.5f;
    const int speed = stage ? stage->getSpinSpeedState() : 0;
    // These two speed states shorten the flight by 15 percent, so 0.5 s becomes 0.425 s, and also
    // the wait after it.
    if (speed == 1 || speed == 2) {
        flight *= 0.85f;
        linger = 0.4f;
    }
    if (playSound) {
        if (SoundHelper* sound = getSharedSoundHelper())
            sound->playStageEffect("collect_symbol_effect.mp3", g_sCurrentTheme);
    }
    // The spark carries the charge: without its particle list a bare node flies instead, so the charge and
    // the discharge never depend on the package.
    ParticleSystemQuad* spark =
        Tools::emitterByStageWithStage("symbol_collection_side_experience_collection_particle", g_sCurrentTheme);
    Node* carrier = spark;
    if (spark) {
        // The spark must not remove itself when its particles run out: its running sequence would
        // go with it, and the last mark's sequence is what starts the discharge. The final step
        // removes the node instead.
        spark->setAutoRemoveOnFinish(false);
        // Free particles stay where they were emitted, which leaves a trail behind the moving
        // spark.
        spark->setPositionType(ParticleSystem::PositionType::FREE);
    } else {
        carrier = Node::create();
    }
    Sprite* image = symbol ? symbol->getM_sprite() : nullptr;
    carrier->setPosition(image ? image->getPosition() : (symbol ? symbol->getM_pt() : Vec2()));
    panelNode->addChild(carrier);
    // Flights differ in length, so the last mark need not land last. Its second wait makes up for
    // that: at the shortest flight it discharges after 0.35 + 0.35 + 0.5 = 1.2 s, while the
    // slowest mark lands at 0.55 s. Shortening this wait could discharge before all charges are
    // counted.
    carrier->runAction(Sequence::create(MoveTo::create(flight, target), TZFuncHelper::create([this, spark]() {
                                            setCurrentCharge(getCurrentCharge() + 1);
                                            updateProgressBars(true);
                                            if (spark) spark->stopSystem();
                                        }),
                                        DelayTime::create(flight + linger),
                                        TZFuncHelper::create([this, isLast](Node* node) {
                                            node->removeFromParentAndCleanup(true);
                                            if (isLast) discharge();
                                        }),
                                        nullptr));
}

// Reached from the last mark or from the scheduler. A bar below full gives one strike that also
// ends the run; a full one gives the series, and reports the completed bar.
void ElectrifiedSymbolsSideExperience::discharge(float) {
    if (getCurrentCharge() >= kFullCharge) {
        superDischargeTesla();
        AnalyticX::reportQXEvent(kBarCompletedEvent);
    } else {
        electrocuteSymbol(true);
    }
}

// Only the build-up: the charge is not touched here, as each strike takes its own. The emitter
// stops after the same time that starts the strikes.
void ElectrifiedSymbolsSideExperience::superDischargeTesla() {
    if (!m_bRunInSimulationMode) {
        if (SoundHelper* sound = getSharedSoundHelper()) {
            sound->playStageEffect("electrical_charge_build_up.mp3", g_sCurrentTheme);
        }
        if (superDischargeEmitter) {
            superDischargeEmitter->resetSystem();
            superDischargeEmitter->runAction(Sequence::create(
                DelayTime::create(kSuperDischargeBuildUp),
                TZFuncHelper::create([](Node* node) { static_cast<ParticleSystem*>(node)->stopSystem(); }), nullptr));
        }
    }
    scheduleOnce(schedule_selector(ElectrifiedSymbolsSideExperience::electrocuteAllSymbols),
                 m_bRunInSimulationMode ? 0.f : kSuperDischargeBuildUp);
}

// Plans one strike for each normal symbol up to the limit, a step apart. With three symbols and a
// limit that allows them, strikes come after 0, 1 and 2 steps, and only the third ends the run.
// Targets are chosen when each strike happens, not here.
void ElectrifiedSymbolsSideExperience::electrocuteAllSymbols(float) {
    const int n = static_cast<int>(getNormalSymbols().size());
    const int k = std::min(n, kMaxSuperDischargeStrikes);
    if (k == 0) {
        // With nothing to strike, this call only schedules the end of the run. It returns before
        // taking a charge, so the bar stays full.
        electrocuteSymbol(true);
        return;
    }
    for (int i = 0; i < k; ++i) {
        const bool last = i == k - 1;
        if (m_bRunInSimulationMode || i == 0) {
            electrocuteSymbol(last);
            continue;
        }
        runAction(Sequence::create(DelayTime::create(kSuperDischargeStep * static_cast<float>(i)),
                                   TZFuncHelper::create([this, last]() { electrocuteSymbol(last); }), nullptr));
    }
}

// Strikes one random normal symbol and returns whether there was one. With none it schedules the
// end whatever endAfter says, so the host is not left waiting.
bool ElectrifiedSymbolsSideExperience::electrocuteSymbol(bool endAfter) {
    const std::vector<SymbolSprite*> normal = getNormalSymbols();
    if (normal.empty()) {
        scheduleOnce(schedule_selector(ElectrifiedSymbolsSideExperience::endCurrentExperience),
                     m_bRunInSimulationMode ? 0.f : kNothingToStrikeDelay);
        return false;
    }
    SymbolSprite* chosen = normal[RandomSource::nextModulo(static_cast<uint32_t>(normal.size()))];
    // Recorded before the effects start, so that the next strike of a series cannot pick the same
    // symbol while it is still waiting to turn wild.
    electrifiedSymbols.emplace_back(chosen);
    setCurrentCharge(getCurrentCharge() - 1);
    BaseStage* stage = cascadingHost();
    const int speed = stage ? stage->getSpinSpeedState() : 0;
    // The change to wild takes place 0.45 s after the strike and the symbol's bounce is over at
    // 0.7 s, so even the short delay of 1 s hands back a finished symbol. Keep this above the
    // times in changeSymbolToWild.
    float endDelay = speed == 1 || speed == 2 ? 1.0f : 1.5f;
    if (m_bRunInSimulationMode) endDelay = 0.f;
    updateProgressBars(true);
    fireLightningAtSymbol(chosen);
    playChargedSymbolEffect(chosen);
    changeSymbolToWild(chosen);
    if (endAfter) {
        scheduleOnce(schedule_selector(ElectrifiedSymbolsSideExperience::endCurrentExperience), endDelay);
    }
    return true;
}

void ElectrifiedSymbolsSideExperience::fireLightningAtSymbol(SymbolSprite* symbol) {
    if (m_bRunInSimulationMode || !panelNode || !symbol) return;
    Sprite* bolt = picture("tesla_bolt_0");
    if (!bolt) return;
    const Size tank = tankSprite ? tankSprite->getContentSize() : standInFor("tank_bar");
    const Vec2 tankAt = tankSprite ? tankSprite->getPosition() : Vec2();
    // Anchored at its left end, the bolt turns and stretches from the top of the coil towards the
    // symbol.
    bolt->setAnchorPoint(Vec2(0.f, 0.5f));
    bolt->setPosition(Vec2(tankAt.x, tankAt.y + 0.45f * tank.height));
    panelNode->addChild(bolt);
    const Vec2 from = panelNode->convertToWorldSpace(bolt->getPosition());
    const Vec2 to = symbol->getM_pt();
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // A zero distance would divide by zero, so the bolt then keeps its rotation.
    if (distance > 0.f) {
        const float nx = dx / distance;
        const float ny = dy / distance;
        // Gives 0 for a target straight to the right, where atan2(1, 0) is 90 degrees, and -90 for
        // one straight above, where atan2(0, -1) is 180. Positive rotation is clockwise, so -90
        // points up.
        bolt->setRotation(static_cast<float>(90.0 - kDegreesPerRadian * std::atan2(nx, -ny)));
    }
    const float width = bolt->getContentSize().width;
    // The bolt reaches a tenth past the target: a picture 400 wide over a distance of 800 is
    // scaled by 2.2.
    bolt->setScaleX(width > 0.f ? 1.1f * distance / width : 1.f);
    bolt->setScaleY(1.2f);
    Animation* strike = getLightningStrikeAnimation();
    // The bolt removes itself after one pass of the animation; without one, the still picture is
    // shown for the same constant's time.
    if (strike) {
        bolt->runAction(Sequence::create(
            Animate::create(strike), TZFuncHelper::create([](Node* node) { node->removeFromParentAndCleanup(true); }),
            nullptr));
    } else {
        bolt->runAction(Sequence::create(
            DelayTime::create(kLightningDuration),
            TZFuncHelper::create([](Node* node) { node->removeFromParentAndCleanup(true); }), nullptr));
    }
}

void ElectrifiedSymbolsSideExperience::playChargedSymbolEffect(SymbolSprite* symbol) {
    if (m_bRunInSimulationMode || !symbol) return;
    Sprite* image = symbol->getM_sprite();
    if (image) {
        if (Sprite* charged = picture("electrified_symbol_0")) {
            const Size size = image->getContentSize();
            // Half the sprite's size is its centre, as a child's position is counted from the
            // lower left corner of its parent.
            charged->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
            image->addChild(charged);
            if (Animation* crackle = getSymbolLightningAnimation()) {
                charged->runAction(RepeatForever::create(Animate::create(crackle)));
            }
        }
    }
    char name[64];
    // The random number is 0 to 2, so the names end in 1 to 3.
    std::snprintf(name, sizeof name, "electrical_discharge_%u.mp3", RandomSource::nextModulo(3) + 1);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, g_sCurrentTheme);
}

void ElectrifiedSymbolsSideExperience::changeSymbolToWild(SymbolSprite* symbol) {
    BaseStage* stage = cascadingHost();
    if (!stage || !symbol) return;
    if (m_bRunInSimulationMode) {
        stage->changeSymbolToWild(this, symbol);
        return;
    }
    if (Sprite* image = symbol->getM_sprite()) {
        // One order lower puts the struck symbol behind siblings that shared its order.
        if (Node* parent = image->getParent()) parent->reorderChild(image, image->getZOrder() - 1);
    }
    // The steps run up to half a second later, when the window may have dropped this symbol. The
    // reference captured by each step keeps it alive until the sequence is finished.
    const RefPtr<SymbolSprite> held(symbol);
    runAction(Sequence::create(
        DelayTime::create(0.25f), TZFuncHelper::create([this, held]() {
            Sprite* image = held->getM_sprite();
            Sprite* flash = picture(kFlash);
            if (!image || !flash) return;
            // The flash is a child of this node and the image belongs to another parent, so the
            // position goes through world space.
            flash->setPosition(image->getParent()
                                   ? convertToNodeSpace(image->getParent()->convertToWorldSpace(image->getPosition()))
                                   : image->getPosition());
            flash->setOpacity(0);
            addChild(flash);
            // The fade in takes 0.25 s and the symbol changes 0.2 s into it, when the flash has
            // reached about 80 percent of its opacity and covers the switch.
            flash->runAction(Sequence::create(
                FadeTo::create(0.25f, 255), FadeTo::create(0.25f, 0),
                TZFuncHelper::create([](Node* node) { node->removeFromParentAndCleanup(true); }), nullptr));
        }),
        DelayTime::create(0.2f), TZFuncHelper::create([this, held]() {
            // The host is looked up when the step runs, not when it was planned.
            if (BaseStage* host = cascadingHost()) host->changeSymbolToWild(this, held.get());
        }),
        DelayTime::create(0.05f), TZFuncHelper::create([held]() {
            if (Sprite* image = held->getM_sprite()) {
                image->runAction(Sequence::create(ScaleTo::create(0.15f, 1.05f), ScaleTo::create(0.05f, 1.f), nullptr));
            }
        }),
        nullptr));
}

void ElectrifiedSymbolsSideExperience::endCurrentExperience(float) {
    // An end that arrives when no run is open is dropped, so one firing gives the host at most one
    // call even if two ends were scheduled. Clearing the flag has to come before notifyTarget, or
    // a firing from inside that call would be refused as still running.
    if (!m_bAwaitingEnd) return;
    m_bAwaitingEnd = false;
    // The selector may run the host's next point, and that may fire this one again at once.
    notifyTarget();
}

// ---- notifications ---------------------------------------------------------------------------------------

void ElectrifiedSymbolsSideExperience::onSpinStarts(Ref*) {
    // Lets go of the old window's symbols so that the new ones can be collected and struck. The
    // charges are left alone and carry over from spin to spin.
    collectedSymbols.clear();
    electrifiedSymbols.clear();
}

void ElectrifiedSymbolsSideExperience::onCascadingSymbolCollapse(Ref* object) {
    BaseStage* stage = cascadingHost();
    if (!stage) return;
    auto* index = dynamic_cast<Integer*>(object);
    if (!index) {
        SmartLogger::log("ElectrifiedSymbolsSideExperience::onCascadingSymbolCollapse - no cell index");
        return;
    }
    const std::vector<SymbolSprite*> window = stage->getResultSymbolSprites();
    const int cell = index->getValue();
    if (cell >= 0 && cell < static_cast<int>(window.size()) && window[static_cast<size_t>(cell)]) {
        SymbolSprite* poofed = window[static_cast<size_t>(cell)];
        // Taking the vanished cell's symbol off the list lets the same sprite object be collected
        // again if it comes back as a collectable symbol. An index outside the window skips this
        // step only.
        collectedSymbols.erase(std::remove_if(collectedSymbols.begin(), collectedSymbols.end(),
                                              [poofed](const RefPtr<SymbolSprite>& p) { return p.get() == poofed; }),
                               collectedSymbols.end());
    }
    // Cleared as a whole, whichever cell vanished.
    electrifiedSymbols.clear();
}

void ElectrifiedSymbolsSideExperience::onBetChanged(Ref*) {
    BaseStage* stage = cascadingHost();
    if (!stage) return;
    // The old index has to be read before it is replaced, as it gives the direction for switchBar.
    // The charge of the old bet stays in its own slot and is there again when the player returns
    // to it.
    const int old = currentBetIndex;
    currentBetIndex = stage->getBetIndex();
    switchBar(true, old < currentBetIndex);
    // Follows switchBar, which stops the fill's actions and would cut this movement short. No
    // sparks here, as the charge itself has not changed.
    updateProgressBars(false);
}

void ElectrifiedSymbolsSideExperience::onExitingMachine(Ref*) {
    // Hides the view only; the nodes, observers and charges remain until unregisterSideExperience.
    if (panelNode) panelNode->setVisible(false);
}

// ---- display ---------------------------------------------------------------------------------------------

ProgressTimer* ElectrifiedSymbolsSideExperience::progressOf(int bar) const {
    // Null for an index without a bar and for a bar whose fill could not be made, so callers have
    // to check.
    if (bar < 0 || bar >= static_cast<int>(barSprites.size())) return nullptr;
    return dynamic_cast<ProgressTimer*>(barSprites[static_cast<size_t>(bar)]->getChildByTag(kProgressTag));
}

// The term with the bet index cancels the bar's own offset in the row. In a 1024 x 768 window with
// a tank 160 wide, bar n is at 512 - 492.8 - 80n + 80n = 19.2, close to the tank's centre at 24,
// for every n.
Vec2 ElectrifiedSymbolsSideExperience::barRowPosition() const {
    const Size win = Director::getInstance()->getWinSize();
    const Size tank = tankSprite ? tankSprite->getContentSize() : standInFor("tank_bar");
    return Vec2(0.5f * win.width - 3.08f * tank.width - 0.5f * tank.width * static_cast<float>(currentBetIndex),
                0.5f * win.height - 0.735f * tank.height);
}

void ElectrifiedSymbolsSideExperience::updateProgressBars(bool withSparks) {
    if (m_bRunInSimulationMode) return;
    if (currentBetIndex < 0 || currentBetIndex >= static_cast<int>(barSprites.size())) return;
    Sprite* bar = barSprites[static_cast<size_t>(currentBetIndex)];
    ProgressTimer* progress = progressOf(currentBetIndex);
    // The charge as a percentage of full; the geometry below is derived from it.
    const float p = static_cast<float>(getCurrentCharge()) / kFullCharge * 100.f;
    const Size size = progress ? progress->getContentSize() : bar->getContentSize();
    if (progress) {
        // Stops a movement still under way, so that two of them do not pull the fill to different
        // levels.
        progress->stopAllActions();
        progress->runAction(ProgressTo::create(0.5f, p));
    }
    if (withSparks) {
        if (barSparkEmitter) barSparkEmitter->resetSystem();
        if (energyStoreEmitter) energyStoreEmitter->resetSystem();
    }
    const Vec2 at = bar->getPosition();
    if (barSparkEmitter) {
        barSparkEmitter->stopAllActions();
        // The spark rides to the fill's upper edge in the same 0.5 s and then stops. At 0 percent
        // the target is the bar's lower edge, at 50 its middle, at 100 its upper edge.
        barSparkEmitter->runAction(Sequence::create(
            MoveTo::create(0.5f, Vec2(at.x, at.y + (p / 100.f - 0.5f) * size.height)),
            TZFuncHelper::create([](Node* node) { static_cast<ParticleSystem*>(node)->stopSystem(); }), nullptr));
    }
    if (energyStoreEmitter) {
        // Centres the particles on the filled part: at 50 percent the offset is (0.25 - 0.5) x
        // height, a quarter below the middle. Their vertical spread is then 0.25 - 0.05 = 0.2 of
        // the height to each side, and 50 particles are allowed.
        energyStoreEmitter->setPosition(Vec2(at.x, at.y + (p / 200.f - 0.5f) * size.height));
        energyStoreEmitter->setPosVar(Vec2(p / 200.f * size.width, p / 200.f * size.height - 0.05f * size.height));
        energyStoreEmitter->setTotalParticles(static_cast<unsigned int>(p));
    }
}

void ElectrifiedSymbolsSideExperience::switchBar(bool animate, bool toHigher) {
    if (m_bRunInSimulationMode || !barRowNode) return;
    BaseStage* stage = cascadingHost();
    if (animate && stage) {
        // The buttons stay locked for as long as the row slides, so a further bet change from them
        // waits until the slide is over.
        stage->setBtnEnabled(false);
        runAction(Sequence::create(DelayTime::create(kBetSwitchTime), TZFuncHelper::create([this]() {
                                       if (BaseStage* host = cascadingHost()) host->setBtnEnabled(true);
                                   }),
                                   nullptr));
    }
    auto eachChild = [](Node* node, const std::function<void(Node*)>& step) {
        for (Node* child : node->getChildren()) step(child);
    };
    // Every bar starts from the same state. Without stopping the old actions, a fade left from the
    // previous switch could go on and hide the bar that has just become current.
    for (Sprite* bar : barSprites) {
        bar->stopAllActions();
        eachChild(bar, [](Node* child) { child->stopAllActions(); });
        bar->setOpacity(192);
        eachChild(bar, [](Node* child) {
            if (auto* rgba = dynamic_cast<RGBAProtocol*>(child)) rgba->setOpacity(192);
        });
    }
    const int n = currentBetIndex;
    // Going up to bet 2, bar 2 is shown in full, bars 1 and 3 shrink to 0.8 and fade after a
    // second, and bar 0, a neighbour until now, shrinks to 0.6 and fades at once. The rest are
    // hidden at 0.6, ready to grow. Going down, the bar two above takes the part of bar 0.
    for (int i = 0; i < static_cast<int>(barSprites.size()); ++i) {
        Sprite* bar = barSprites[static_cast<size_t>(i)];
        // The fill is faded by its own action, with the same wait and length as its bar, so that
        // the two disappear together.
        auto fadeChildren = [&](float wait) {
            eachChild(bar, [wait](Node* child) {
                child->runAction(Sequence::create(DelayTime::create(wait), FadeTo::create(0.2f, 0), nullptr));
            });
        };
        if (i == n) {
            bar->setOpacity(255);
            eachChild(bar, [](Node* child) {
                if (auto* rgba = dynamic_cast<RGBAProtocol*>(child)) rgba->setOpacity(255);
            });
            bar->setVisible(true);
            bar->runAction(ScaleTo::create(0.2f, 1.f));
        } else if (i == n - 1 || i == n + 1) {
            bar->setVisible(true);
            bar->runAction(Spawn::create(ScaleTo::create(0.2f, 0.8f),
                                         Sequence::create(DelayTime::create(1.f), FadeTo::create(0.2f, 0), nullptr),
                                         nullptr));
            fadeChildren(1.f);
        } else if ((toHigher && i == n - 2) || (!toHigher && i == n + 2)) {
            bar->setVisible(true);
            bar->runAction(Spawn::create(ScaleTo::create(0.2f, 0.6f), FadeTo::create(0.2f, 0), nullptr));
            fadeChildren(0.f);
        } else {
            bar->setVisible(false);
            bar->setScale(0.6f);
        }
    }
    barRowNode->stopAllActions();
    barRowNode->runAction(MoveTo::create(kBetSwitchTime, barRowPosition()));
    // The panel moves right by 0.3 of a tank, 48 for a width of 160, and back. The flag covers
    // only the way out: a bet change in those 0.2 s leaves the nudge running, while one during the
    // pause or the return starts it anew.
    if (animate && !isPanelNudging && panelNode) {
        const Size tank = tankSprite ? tankSprite->getContentSize() : standInFor("tank_bar");
        isPanelNudging = true;
        panelNode->stopAllActions();
        panelNode->runAction(
            Sequence::create(EaseInOut::create(MoveTo::create(0.2f, Vec2(0.3f * tank.width, 0.f)), 2.f),
                             TZFuncHelper::create([this]() { isPanelNudging = false; }), DelayTime::create(0.5f),
                             EaseInOut::create(MoveTo::create(0.5f, Vec2(0.f, 0.f)), 2.f), nullptr));
    }
}

void ElectrifiedSymbolsSideExperience::showTeslaTooltip(Ref*) {
    // While the tooltip is up, or still fading, another tap does not restart its time.
    if (m_bRunInSimulationMode || isTooltipShown || !chargingTooltip) return;
    isTooltipShown = true;
    chargingTooltip->stopAllActions();
    chargingTooltip->setOpacity(255);
    chargingTooltip->runAction(Sequence::create(DelayTime::create(kTooltipShowTime),
                                                FadeTo::create(kTooltipFadeTime, 0),
                                                TZFuncHelper::create([this]() { isTooltipShown = false; }), nullptr));
}

void ElectrifiedSymbolsSideExperience::hideTeslaTooltip(Ref*) {
    if (m_bRunInSimulationMode || !isTooltipShown || !chargingTooltip) return;
    // This also cancels the showing sequence together with the step that clears isTooltipShown, so
    // the new sequence has to clear the flag itself; otherwise the tooltip could not be shown
    // again.
    chargingTooltip->stopAllActions();
    chargingTooltip->runAction(Sequence::create(FadeTo::create(kTooltipFadeTime, 0),
                                                TZFuncHelper::create([this]() { isTooltipShown = false; }), nullptr));
}

// ---- pictures, emitters and frame animations ---------------------------------------------------------------

std::vector<std::string> ElectrifiedSymbolsSideExperience::flashPictures() {
    // Has to name the same picture that changeSymbolToWild shows, or decoding it ahead gains
    // nothing.
    return {Tools::imageNameByStageWithStage(kFlash, g_sCurrentTheme)};
}

Sprite* ElectrifiedSymbolsSideExperience::picture(const std::string& name) {
    return BarStage::themePicture(Tools::imageNameByStageWithStage(name, g_sCurrentTheme), standInFor(name), kOwner);
}

ParticleSystemQuad* ElectrifiedSymbolsSideExperience::emitter(const std::string& name) {
    // Looks under the fixed theme tag, whereas pictures follow the current theme.
    return Tools::emitterByStageWithStage(name, kTheme);
}

// Makes a new animation on each call from pictures named with a running number from 0. Null means
// that no frame was found, and callers then do without the animation.
Animation* ElectrifiedSymbolsSideExperience::buildAnimation(const char* baseName, int frames, float duration) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    Array* list = Array::create();
    for (int i = 0; i < frames; ++i) {
        // Keeps only the odd frames on the slower devices: of six, these are 1, 3 and 5.
        if (isLowQualityDevice && i % 2 == 0) continue;
        char name[64];
        std::snprintf(name, sizeof name, "%s_%d", baseName, i);
        if (Sprite* sprite = picture(name)) {
            if (SpriteFrame* frame = sprite->displayFrame()) cache->addSpriteFrame(frame, name);
        }
        // Looked up by name rather than taken from the sprite, so a frame cached by an earlier
        // call still serves when its picture cannot be made now. A frame found in neither place is
        // left out and the rest still play.
        if (SpriteFrame* frame = cache->findSpriteFrame(name)) list->addObject(frame);
    }
    if (list->count() == 0) return nullptr;
    Animation* animation = Tools::buildAnimationWithSpriteFrames(list, duration);
    // The sprite stays on the last frame after a pass instead of jumping back to the picture it
    // started with.
    if (animation) animation->setRestoreOriginalFrame(false);
    return animation;
}

Animation* ElectrifiedSymbolsSideExperience::getLightningStrikeAnimation() {
    return buildAnimation("tesla_bolt", kLightningFrames, kLightningDuration);
}

Animation* ElectrifiedSymbolsSideExperience::getSymbolLightningAnimation() {
    return buildAnimation("electrified_symbol", kSymbolLightningFrames, kSymbolLightningDuration);
}
