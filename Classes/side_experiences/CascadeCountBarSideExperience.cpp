/*
 * Counts the cascades of a spin on a column of step sprites and turns the count into a reward.
 * Registration builds the bar and subscribes to the cascading machine's notifications; from then
 * on each collapse event raises m_nLitSteps and the spin-start event clears it. When the host
 * asks, shouldFireNow compares that count with m_nFiringThreshold, and fireExperience takes the
 * free-spins path or the multiplier path by theme. Both paths end in endSideExperience, which
 * calls the host back after a short delay. The step count and threshold are set while the bar is
 * built, so that has to come before counting.
 */
#include "side_experiences/CascadeCountBarSideExperience.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/FeatureThemes.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/CascadingSymbolStageWithSideExperienceEntryPoints.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "stage/OddsType.h"
#include "stage/SymbolRatesService.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kCollapseEvent = "CASCADING_COLLAPSE_SYMBOLS";
// Although the text says spin end, this event is handled by onSpinStart, which clears the bar.
constexpr const char* kSpinStartEvent = "CASCADING_PROCESS_SPIN_END_EVENT";
constexpr const char* kBtnStatesEvent = "BASESTAGE_SET_BTN_STATES";
constexpr const char* kBtnEnabledEvent = "BASESTAGE_SETBTNENABLED";
// Tags the delayed callback to the host so that unregisterSideExperience can find and stop it.
constexpr int kCompletionActionTag = 0x43434231;
constexpr float kCompletionDelay = 0.3f;
constexpr float kWolfpackStartDelay = 0.5f;
// Seconds per free spin in the win screen's count: 5 spins take 0.375 s, 50 take 3.75 s. The
// collect button's delay is derived from the same product.
constexpr float kTickInterval = 0.075f;

// Silent in simulation mode or without a sound helper. The file is looked up under the global
// current theme, not under the m_sTheme stored at registration.
void playSound(const std::string& name, bool simulation) {
    if (simulation) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, g_sCurrentTheme);
}

}  // namespace

bool CascadeCountBarSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    return FeatureThemes::hasCascadeCountBar(tag);
}

// The lowest paying entry has to agree with the free-spins threshold set in
// initBarOnCascadingMachine: with a threshold of 3 the win screen would open with 0 spins. The lit
// count is capped at 8, so in play the default covers counts below 4.
int CascadeCountBarSideExperience::freeSpinsForSteps(int steps) {
    switch (steps) {
        case 4:
            return 5;
        case 5:
            return 7;
        case 6:
            return 10;
        case 7:
            return 20;
        case 8:
            return 50;
        default:
            return 0;
    }
}

// Removes observers without looking at m_bAttached, so it also works when unregisterSideExperience
// was not called first.
CascadeCountBarSideExperience::~CascadeCountBarSideExperience() {
    NotificationCenter::getInstance()->removeAllObservers(this);
}

bool CascadeCountBarSideExperience::init() {
    return SideExperience::init();
}

// Tests the type of the registered target, so the answer turns false once unregisterSideExperience
// has cleared m_pTarget.
bool CascadeCountBarSideExperience::isOnCascadingHost() const {
    return dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(m_pTarget) != nullptr;
}

bool CascadeCountBarSideExperience::isFreeSpinsTheme() const {
    return m_sTheme == "cavemen" || m_sTheme == "jungle_fever";
}

bool CascadeCountBarSideExperience::isMultiplierTheme() const {
    return m_sTheme == "wolfpack";
}

// ---- registration ------------------------------------------------------------------------------------------

void CascadeCountBarSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    // The target is stored first because isOnCascadingHost below examines it. Theme and currency
    // are read once here and kept for as long as the bar is registered.
    storeTarget(target, selector);
    m_sTheme = g_sCurrentTheme;
    m_nBetCurrency = AppSettings::getCurrencyBetForTheme(g_sCurrentTheme);
    if (isOnCascadingHost()) {
        registerOnCascadingMachine();
        return;
    }
    // Another host: the bar is not built and never fires; the layer still keeps itself alive on the host.
    stayOnHost();
}

// The bar is built before the observers are added, because the handlers rely on the step count and
// the step sprites. m_bAttached is set last; an early return without a container leaves it false,
// so shouldFireNow keeps refusing.
void CascadeCountBarSideExperience::registerOnCascadingMachine() {
    const Size window = Director::getInstance()->getWinSize();
    m_pBarContainer = Node::create();
    if (!m_pBarContainer) return;
    m_pBarContainer->setContentSize(window);
    setAnchorPoint(Vec2(0.f, 0.f));
    setPosition(Vec2(0.f, 0.f));
    m_pBarContainer->setAnchorPoint(Vec2(0.f, 0.f));
    m_pBarContainer->setPosition(Vec2(0.f, 0.f));
    addChild(m_pBarContainer);

    // Starts from the plain cascading odds; the two bar families replace it with their own type,
    // since their rewards are paid on top of the ordinary wins.
    OddsType odds = ODDS_TYPE_CASCADING;
    if (m_sTheme == "cavemen" || m_sTheme == "jungle_fever") {
        odds = ODDS_TYPE_CASCADE_BAR_FREE_SPINS;
    } else if (m_sTheme == "wolfpack") {
        odds = ODDS_TYPE_CASCADE_BAR_WIN_MULTIPLIER;
    }
    BaseStage* stage = CascadingSymbolStageWithSideExperienceEntryPoints::Instance();
    if (!stage) stage = dynamic_cast<BaseStage*>(m_pTarget);
    if (stage) {
        // The layer may already have a parent, and a node can have just one, so it is added only
        // when it has none.
        if (!getParent()) stage->addChild(this, kLayerZOrder);
        stage->setNewSymbolRatesOdds(odds);
        stage->reloadPayTableValuesAtSymbolInfoArray();
        if (SymbolRatesService* service = stage->getSymbolRatesService()) service->setShouldOverrideServerOdds(true);
    }
    initBarOnCascadingMachine();
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->addObserver(this, callfuncO_selector(CascadeCountBarSideExperience::onCascade), kCollapseEvent);
    centre->addObserver(this, callfuncO_selector(CascadeCountBarSideExperience::onSpinStart), kSpinStartEvent);
    centre->addObserver(this, callfuncO_selector(CascadeCountBarSideExperience::onBtnStateChanged), kBtnStatesEvent);
    centre->addObserver(this, callfuncO_selector(CascadeCountBarSideExperience::onBtnStateChanged), kBtnEnabledEvent);
    m_bAttached = true;
}

// Can be called again without harm: the observers are removed only while attached, and the layer
// is detached only while it has a parent. The pending completion is stopped before target and
// selector are cleared, so it can't call back a host that has let go of the bar.
void CascadeCountBarSideExperience::unregisterSideExperience() {
    if (m_bAttached) {
        NotificationCenter* centre = NotificationCenter::getInstance();
        for (const char* name : {kCollapseEvent, kSpinStartEvent, kBtnStatesEvent, kBtnEnabledEvent}) {
            centre->removeObserver(this, name);
        }
        m_bAttached = false;
    }
    stopActionByTag(kCompletionActionTag);
    m_picturesAhead.letGo();
    m_pTarget = nullptr;
    m_pSelector = nullptr;
    // May free this one: nothing of it is touched afterwards.
    if (getParent()) removeFromParentAndCleanup(true);
}

// ---- the points --------------------------------------------------------------------------------------------

bool CascadeCountBarSideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    return m_bAttached && point == ENTRY_POINT_ALL_CASCADES_END && m_nLitSteps >= m_nFiringThreshold &&
           m_nFiringThreshold > 0;
}

void CascadeCountBarSideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS) {
    SmartLogger::log("%d", getFreeSpinsReward());
    if (!isOnCascadingHost()) return;
    // Re-arms endSideExperience for this firing; without it the flag left by the previous firing
    // would swallow the callback and the host would go on waiting.
    m_bCompletionScheduled = false;
    if (isFreeSpinsTheme()) {
        showWinScreen();
        return;
    }
    if (isMultiplierTheme()) {
        // The host waits until the extra amount is paid (the celebration completes then).
        runAction(Sequence::create(DelayTime::create(kWolfpackStartDelay),
                                   TZFuncHelper::create([this] { fireWolfpackThemeCallBlock(); }), nullptr));
        return;
    }
    // A theme with neither kind of reward still reports completion, so the host can go on.
    endSideExperience(kCompletionDelay);
}

void CascadeCountBarSideExperience::endCurrentExperience() {
    notifyTarget();
}

// The first call of a firing wins and later ones are ignored, so the host is notified once even if
// two paths end the experience. The flag is cleared again by fireExperience.
void CascadeCountBarSideExperience::endSideExperience(float delay) {
    if (m_bCompletionScheduled) return;
    m_bCompletionScheduled = true;
    Action* completion = Sequence::create(DelayTime::create(std::max(delay, 0.f)),
                                          TZFuncHelper::create([this] { endCurrentExperience(); }), nullptr);
    completion->setTag(kCompletionActionTag);
    runAction(completion);
}

// ---- counting ------------------------------------------------------------------------------------------------

void CascadeCountBarSideExperience::onSpinStart(Ref*) {
    resetBar();
}

// Puts the unlit sprite back on each step as well as clearing the count, so the picture and the
// reward start the spin together.
void CascadeCountBarSideExperience::resetBar() {
    m_nLitSteps = 0;
    for (int step = 0; step < m_nStepCount; ++step) setStepState(step, false);
}

// Step indexes start at 0, so the third cascade sets the count to 3 and lights step 2. On a
// five-step bar the sixth cascade gives min(5, 6) = 5: the count stays and step 4 is simply set
// lit again.
void CascadeCountBarSideExperience::onCascade(Ref*) {
    const int lit = m_nLitSteps + 1;
    // Compares the count before this cascade, so the sound numbers run from 1 to 5 on "wolfpack"
    // and a cascade beyond the full bar asks for no sixth file.
    if (isMultiplierTheme() && m_nLitSteps < m_nStepCount) {
        char name[64];
        std::snprintf(name, sizeof name, "cascade_count_bar_multiplier_%d.mp3", lit);
        playSound(name, m_bRunInSimulationMode);
    }
    m_nLitSteps = std::min(m_nStepCount, lit);
    if (m_nLitSteps > 0) setStepState(m_nLitSteps - 1, true);
}

// Serves both button events. A missing dictionary, a missing "state" entry or one of another type
// disables the item, as does a stage that is absent or not continuing its process.
void CascadeCountBarSideExperience::onBtnStateChanged(Ref* info) {
    if (!m_pOpenBarItem) return;
    auto* values = dynamic_cast<Dictionary*>(info);
    auto* state = values ? dynamic_cast<Bool*>(values->objectForKey("state")) : nullptr;
    BaseStage* stage = BaseStage::Instance();
    m_pOpenBarItem->setEnabled(state && state->getValue() && stage && stage->isContinueProcess());
}

void CascadeCountBarSideExperience::openBarPressed(Ref*) {
    if (!isFreeSpinsTheme()) return;
    if (auto* host = dynamic_cast<CascadingSymbolStageWithSideExperienceEntryPoints*>(m_pTarget)) {
        host->dispSymbolLayer();
    }
}

// ---- rewards ---------------------------------------------------------------------------------------------------

int CascadeCountBarSideExperience::getFreeSpinsReward() {
    return isFreeSpinsTheme() ? freeSpinsForSteps(m_nLitSteps) : 0;
}

// 1 is the neutral result: the extra is the win times (multiplier - 1), so it comes to 0.
int CascadeCountBarSideExperience::getWinMultiplierReward() {
    if (!isMultiplierTheme() || m_nLitSteps < 1) return 1;
    return std::min(m_nStepCount, m_nLitSteps);
}

void CascadeCountBarSideExperience::addRewardToBalanceAndSave(double amount) {
    BaseStage* stage = BaseStage::getpinstance();
    if (!stage) return;
    // Black diamonds are counted whole, so the amount goes through Wallet::prizeCount first; the
    // other currencies pass it on as a double.
    if (m_nBetCurrency == 2) {
        stage->addToBlackDiamondsAndSave(
            Wallet::prizeCount(amount, "CascadeCountBarSideExperience::addRewardToBalanceAndSave"),
            "CascadeCountBarSideExperience::addRewardToBalanceAndSave");
    } else {
        stage->addToBalanceAndSave(amount, "CascadeCountBarSideExperience::addRewardToBalanceAndSave");
    }
}

// ---- the free-spins win screen -------------------------------------------------------------------------------

void CascadeCountBarSideExperience::showWinScreen() {
    SoundHelper* sound = getSharedSoundHelper();
    if (sound) sound->fadeOutMusic(this);
    // Fixed when the screen opens, so the number granted on closing is the number the player was
    // shown.
    m_nFreeSpinsOnScreen = getFreeSpinsReward();
    const int spins = m_nFreeSpinsOnScreen;
    SmartLogger::log("CascadeCountBarSideExperience - free spins win screen was open user got %d free spins", spins);
    if (!m_pBarContainer) return;
    const Size window = Director::getInstance()->getWinSize();
    Sprite* screen =
        Sprite::create(Tools::imageNameByStageWithStage("cascade_bar_count_free_spins_bar_win_screen_bg", m_sTheme));
    if (!screen) {
        // Without its picture an empty stand-in holds the label and the collect button.
        SmartLogger::log("CascadeCountBarSideExperience::showWinScreen - no win screen picture for %s",
                         m_sTheme.c_str());
        screen = Sprite::create();
        if (!screen) return;
        screen->setContentSize(Size(window.width * 0.5f, window.height * 0.5f));
    }
    // onWinScreenClosed finds the screen by this tag and treats its absence as already closed.
    screen->setTag(kWinScreenTag);
    screen->setPosition(Vec2(window.width * 0.5f, -window.height));
    m_pBarContainer->addChild(screen);
    const Size size = screen->getContentSize();

    MenuItemImage* collect = MenuItemImage::create(
        Tools::imageNameByStageWithStage("cascade_bar_count_free_spins_bar_btn_collect_static", m_sTheme),
        Tools::imageNameByStageWithStage("cascade_bar_count_free_spins_bar_btn_collect_pressed", m_sTheme), this,
        menu_selector(CascadeCountBarSideExperience::onWinScreenClosed));
    if (collect) {
        collect->setTag(kCollectButtonTag);
        collect->setPosition(Vec2(size.width * 0.5f, size.height * 0.2f));
        // Hidden and disabled until the count has finished, so a tap during the animation can't
        // close the screen early.
        collect->setEnabled(false);
        collect->setVisible(false);
        if (Menu* menu = Menu::create(collect, nullptr)) {
            menu->setPosition(Vec2(0.f, 0.f));
            menu->setTouchPriority(kMenuPriority);
            screen->addChild(menu);
        }
    }
    LabelBMFont* label = LabelBMFont::create("", Tools::fontNameByStageWithStageWithNoCache(
                                                     "cascade_bar_count_free_spins_bar_label_win_prize_big", m_sTheme));
    if (label) {
        // Switches the font texture to nearest-pixel sampling, which keeps the glyph edges
        // unsmoothed.
        if (Texture2D* texture = label->getTexture()) texture->setAliasTexParameters();
        label->setPosition(Vec2(size.width * 0.48f, size.height * 0.6f));
        screen->addChild(label);
    }

    playSound("cascade_count_bar_sound_bg_appears.mp3", m_bRunInSimulationMode);
    const float countTime = static_cast<float>(spins) * kTickInterval;
    // The slide overshoots to 0.7 of the height, settles at the middle and rests, so the count
    // starts 0.5 + 0.15 + 0.7 = 1.35 s after the screen is added.
    screen->runAction(Sequence::create(
        MoveTo::create(0.5f, Vec2(window.width * 0.5f, window.height * 0.7f)),
        MoveTo::create(0.15f, Vec2(window.width * 0.5f, window.height * 0.5f)), DelayTime::create(0.7f),
        TZFuncHelper::create([this, label, collect, spins, countTime] {
            if (label) {
                Tools::startWinCoinCountToValue(spins, 0, 1, spins, label, countTime,
                                                "cascade_count_bar_sound_tick.mp3");
            }
            if (!collect) {
                // Nothing to press: the free spins are collected once the count has run.
                runAction(Sequence::create(DelayTime::create(countTime + 0.5f),
                                           TZFuncHelper::create([this] { onWinScreenClosed(); }), nullptr));
                return;
            }
            // The button begins four times too large and transparent. Two sequences with the same
            // delay then run side by side, one shrinking it and one fading it in. For 5 spins that
            // delay is 0.375 + 0.5 = 0.875 s.
            collect->setScale(4.f);
            collect->setOpacity(0);
            collect->runAction(Sequence::create(
                DelayTime::create(countTime + 0.5f), TZFuncHelper::create([this, collect] {
                    collect->setVisible(true);
                    playSound("cascade_count_bar_sound_collect_button_appears.mp3", m_bRunInSimulationMode);
                }),
                ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.1f, 1.f), TZFuncHelper::create([collect] {
                    // Touches are accepted only after the shrink has ended; the endless pulse
                    // starts at the same moment.
                    collect->setEnabled(true);
                    collect->runAction(RepeatForever::create(
                        Sequence::create(ScaleTo::create(1.f, 0.9f), ScaleTo::create(1.f, 1.f), nullptr)));
                }),
                nullptr));
            collect->runAction(Sequence::create(DelayTime::create(countTime + 0.5f), FadeIn::create(0.2f), nullptr));
        }),
        nullptr));
}

// Removing the screen is what makes a second call return early, so it comes before the grant. The
// stage gets the free spins before the completion is scheduled, so they are in place when the host
// is called back.
void CascadeCountBarSideExperience::onWinScreenClosed(Ref*) {
    if (!m_pBarContainer) return;
    Node* screen = m_pBarContainer->getChildByTag(kWinScreenTag);
    if (!screen) return;
    playSound("cascade_count_bar_sound_collect.mp3", m_bRunInSimulationMode);
    screen->removeFromParentAndCleanup(true);
    const int spins = m_nFreeSpinsOnScreen;
    if (BaseStage* stage = BaseStage::getpinstance()) stage->simulateFreeSpinsWin(spins);
    endSideExperience(kCompletionDelay);
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(Integer::create(spins), "freespinsreward");
    parameters->setObject(Integer::create(m_nLitSteps), "stepcompleted");
    AnalyticX::reportQXEvent(kFireEvent, parameters);
}

// ---- the win multiplier --------------------------------------------------------------------------------------

void CascadeCountBarSideExperience::fireWolfpackThemeCallBlock() {
    const int multiplier = getWinMultiplierReward();
    playSound("cascade_count_bar_sound_trigger.mp3", m_bRunInSimulationMode);
    BaseStage* stage = BaseStage::getpinstance();
    // Below the threshold or without a stage nothing is paid, but the completion is still
    // scheduled because the host is waiting.
    if (multiplier < m_nFiringThreshold || !stage) {
        endSideExperience(kCompletionDelay);
        return;
    }
    LabelBMFont* winLabel = stage->getWinLabel();
    if (winLabel) {
        // Three rounds of 0.2 + 0.4 + 0.4 s, 3 s in all, each ending in white so the label isn't
        // left tinted.
        winLabel->runAction(Repeat::create(Sequence::create(DelayTime::create(0.2f), TintTo::create(0.4f, 230, 192, 0),
                                                            TintTo::create(0.4f, 255, 255, 255), nullptr),
                                           3));
    }
    const double lastWin = stage->getLastWin();
    // The multiplier is a count and steps are indexed from 0, so multiplier 3 refers to step 2,
    // the topmost lit one.
    const Vec2 step = getCurrentPositionForStep(multiplier - 1);
    const Size stepSize = getCurrentContentSizeForStep(multiplier - 1);
    playEffectByNameWithPosition("purple_multiplier_step_effect", Vec2(step.x + stepSize.width * 0.5f, step.y * 1.015f),
                                 3.f);
    playEffectByNameWithPosition("purple_circle", Vec2(step.x, step.y * 1.015f), 3.f);

    const double amount = lastWin * static_cast<double>(multiplier - 1);
    Vec2 target = Vec2(0.f, 0.f);
    // The win label's position is relative to its own parent, so that parent does the conversion
    // to world space.
    if (winLabel && winLabel->getParent()) target = winLabel->getParent()->convertToWorldSpace(winLabel->getPosition());
    LabelBMFont* label = LabelBMFont::create(
        "+" + ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(amount),
        Tools::fontNameForName("font_bodega_purple"));
    Node* parent = getParent();
    if (!label || !parent) {
        // Nothing to fly: the extra is paid at once.
        payMultiplierExtra(nullptr, amount, target);
        return;
    }
    if (winLabel) label->setAnchorPoint(winLabel->getAnchorPoint());
    label->setPosition(Vec2(step.x + stepSize.width / 2.8f + label->getContentSize().width * 0.5f, step.y * 1.015f));
    label->setScale(0.f);
    parent->addChild(label, kAmountLabelZOrder);
    // Both control points lie up and to the right of the win label, so the amount curves in and
    // lands exactly on the target.
    BezierConfig flight;
    flight.controlPoint_1 = target + Vec2(100.f, 120.f);
    flight.controlPoint_2 = target + Vec2(50.f, 50.f);
    flight.endPosition = target;
    // The amount grows for 0.8 s, waits 0.6 s and flies for 1 s, so it is paid 2.4 s after it
    // appears. Payment removes the label, which cuts the 3 s shrink short at 1.6 s, with the scale
    // near 0.51 rather than 0.3.
    label->runAction(Sequence::create(
        ScaleTo::create(0.2f, 0.7f), ScaleTo::create(0.3f, 0.6f), ScaleTo::create(0.3f, 0.75f),
        Spawn::create(ScaleTo::create(3.f, 0.3f),
                      Sequence::create(DelayTime::create(0.6f), EaseInOut::create(BezierTo::create(1.f, flight), 2.f),
                                       TZFuncHelper::create([this, label, amount, target] {
                                           payMultiplierExtra(label, amount, target);
                                       }),
                                       nullptr),
                      nullptr),
        nullptr));
}

// Shared end of both multiplier routes, with or without a flying label. The extra is added to the
// spin's current win and to the balance separately, since these are two different totals.
void CascadeCountBarSideExperience::payMultiplierExtra(Node* label, double amount, const Vec2& target) {
    playSound("cascade_count_bar_sound_multiplier_reward.mp3", m_bRunInSimulationMode);
    playEffectByNameWithPosition("flames", target, 3.f);
    if (BaseStage* stage = BaseStage::getpinstance()) stage->addToCurrentWin(amount);
    addRewardToBalanceAndSave(amount);
    m_dLastPayment = amount;
    // The label goes after its last use here. The completion runs on this layer, not on the label,
    // so removing the label doesn't stop it.
    if (label) label->removeFromParentAndCleanup(true);
    // The spin ends only now, so the extra is part of its win.
    endSideExperience(kCompletionDelay);
}

void CascadeCountBarSideExperience::playEffectByNameWithPosition(const std::string& name, const Vec2& point,
                                                                 float duration) {
    if (m_bRunInSimulationMode) return;
    Node* parent = getParent();
    if (!parent) return;
    ParticleSystemQuad* effect = Tools::emitterByStageWithStage(name, kEmitterTheme);
    if (!effect) return;
    // After the duration stopSystem only ends the emission; the remaining particles die out and
    // the emitter then removes itself.
    effect->setAutoRemoveOnFinish(true);
    effect->setPositionType(ParticleSystem::PositionType::FREE);
    effect->setPosition(point);
    parent->addChild(effect, kEffectZOrder);
    effect->runAction(Sequence::create(DelayTime::create(duration),
                                       TZFuncHelper::create([effect] { effect->stopSystem(); }), nullptr));
}

// ---- the bar --------------------------------------------------------------------------------------------------

void CascadeCountBarSideExperience::initBarOnCascadingMachine() {
    m_nLitSteps = 0;
    m_nFiringThreshold = 0;
    if (!m_pBarContainer) return;
    m_pBarBackground =
        Sprite::create(Tools::imageNameByStageWithStage("cascade_bar_count_free_spins_bar_bg", m_sTheme));
    if (!m_pBarBackground) {
        SmartLogger::log("CascadeCountBarSideExperience::initBarOnCascadingMachine - no bar picture for %s",
                         m_sTheme.c_str());
        m_pBarBackground = Sprite::create();
        if (!m_pBarBackground) return;
    }
    m_pBarBackground->setPosition(getBarBgPositionForTheme(m_sTheme));
    m_pBarContainer->addChild(m_pBarBackground);
    if (isFreeSpinsTheme()) {
        m_nStepCount = 8;
        m_nFiringThreshold = 4;
    } else if (isMultiplierTheme()) {
        m_nStepCount = 5;
        m_nFiringThreshold = 2;
    } else {
        m_nStepCount = 0;
    }
    for (int step = 0; step < m_nStepCount; ++step) {
        Sprite* sprite = getStepSpriteForStep(step, false);
        // A step without a picture is left out. setStepState then finds no child for it and
        // changes nothing, but the cascade still counts toward the reward.
        if (!sprite) continue;
        sprite->setPosition(getPositionOnBarForStep(step));
        // The step index serves as the tag by which setStepState and the position getters find the
        // sprite. The draw order falls as the index rises (8 for step 0, 1 for step 7), so a lower
        // step covers the edge of the one above it.
        m_pBarBackground->addChild(sprite, m_nStepCount - step, step);
    }
    m_picturesAhead.decode(litStepPictures());
    Sprite* first = getStepSpriteForStep(0, false);
    // Without a first step the touch area gets zero width.
    const float width = first ? first->getContentSize().width : 0.f;
    m_pOpenBarItem = MenuItem::create(this, menu_selector(CascadeCountBarSideExperience::openBarPressed));
    if (!m_pOpenBarItem) return;
    m_pOpenBarItem->setContentSize(Size(width, m_pBarBackground->getContentSize().height));
    m_pOpenBarItem->setPosition(m_pBarBackground->getPosition());
    if (Menu* menu = Menu::create(m_pOpenBarItem, nullptr)) {
        menu->setPosition(Vec2(0.f, 0.f));
        menu->setTouchPriority(kMenuPriority);
        m_pBarContainer->addChild(menu);
    }
}

Sprite* CascadeCountBarSideExperience::getStepSpriteForStep(int step, bool enabled) {
    if (step < 0 || step >= m_nStepCount) return nullptr;
    return Sprite::create(stepPictureName(step, enabled));
}

// Builds the name for both the sprites and the pictures decoded ahead, so the two can't drift
// apart. Step 2 lit gives "cascade_bar_count_free_spins_bar_step_2_enabled", which is then
// resolved for the theme.
std::string CascadeCountBarSideExperience::stepPictureName(int step, bool enabled) const {
    char name[96];
    std::snprintf(name, sizeof name, "cascade_bar_count_free_spins_bar_step_%d_%s", step,
                  enabled ? "enabled" : "disabled");
    return Tools::imageNameByStageWithStage(name, m_sTheme);
}

std::vector<std::string> CascadeCountBarSideExperience::litStepPictures() const {
    std::vector<std::string> names;
    for (int step = 0; step < m_nStepCount; ++step) names.push_back(stepPictureName(step, true));
    return names;
}

// Swaps the sprite instead of changing its texture. The new one is created before the old one is
// removed, so a missing picture leaves the old step in place. Position and draw order are copied
// first, because removal may free the old sprite, and the tag is set again so the next swap can
// find it.
void CascadeCountBarSideExperience::setStepState(int step, bool enabled) {
    if (!m_pBarBackground) return;
    Node* old = m_pBarBackground->getChildByTag(step);
    if (!old) return;
    Sprite* sprite = getStepSpriteForStep(step, enabled);
    if (!sprite) return;
    const Vec2 position = old->getPosition();
    const int z = old->getZOrder();
    old->removeFromParentAndCleanup(true);
    sprite->setPosition(position);
    m_pBarBackground->addChild(sprite, z, step);
}

// Depends on the height of the background, which must therefore exist already. With a 1000 by 600
// window and a bar 400 high, "cavemen" gives (200, 390) and "wolfpack" gives (208, 414).
Vec2 CascadeCountBarSideExperience::getBarBgPositionForTheme(const std::string& tag) {
    const Size window = Director::getInstance()->getWinSize();
    const float hb = m_pBarBackground ? m_pBarBackground->getContentSize().height : 0.f;
    if (tag == "cavemen" || tag == "jungle_fever") return Vec2(window.width * 0.5f - hb * 0.75f, window.height * 0.65f);
    // The second coordinate comes from the window's width, as the machine's layout has it.
    if (tag == "wolfpack") return Vec2(window.width * 0.5f - hb * 0.73f, window.width * 0.5f - hb * 0.215f);
    return Vec2(0.f, 0.f);
}

// Steps are stacked upward from a tenth of the bar's height, at less than a full sprite height
// apart, so neighbours overlap. With a bar 500 high and sprites 50 high, step 3 of a free-spins
// bar sits at 50 + 3 * 50 * 0.8 = 170. The sprite created here only supplies that height and isn't
// added to the bar.
Vec2 CascadeCountBarSideExperience::getPositionOnBarForStep(int step) {
    if (!m_pBarBackground) return Vec2(0.f, 0.f);
    const Size bar = m_pBarBackground->getContentSize();
    Sprite* first = getStepSpriteForStep(0, false);
    const float hs = first ? first->getContentSize().height : 0.f;
    const float s = static_cast<float>(step);
    if (isFreeSpinsTheme()) return Vec2(bar.width * 0.5f, bar.height * 0.1f + s * hs * 0.8f);
    if (isMultiplierTheme()) return Vec2(bar.width * 0.5f, bar.height * 0.1f + s * hs * 0.935f);
    return Vec2(0.f, 0.f);
}

// The sprite's position is relative to the background, so the background converts it to world
// space for the effects and the flying amount.
Vec2 CascadeCountBarSideExperience::getCurrentPositionForStep(int step) {
    if (step < 0 || step >= m_nStepCount || !m_pBarBackground) return Vec2(0.f, 0.f);
    Node* sprite = m_pBarBackground->getChildByTag(step);
    return sprite ? m_pBarBackground->convertToWorldSpace(sprite->getPosition()) : Vec2(0.f, 0.f);
}

Size CascadeCountBarSideExperience::getCurrentContentSizeForStep(int step) {
    if (step < 0 || step >= m_nStepCount || !m_pBarBackground) return Size(0.f, 0.f);
    Node* sprite = m_pBarBackground->getChildByTag(step);
    return sprite ? sprite->getContentSize() : Size(0.f, 0.f);
}
