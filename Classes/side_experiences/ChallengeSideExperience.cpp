/*
 * Runs a timed challenge beside the reels, from drawing it to paying its pot.
 * registerSideExperience builds the bar and draws the first challenge; from then on two flows
 * share the current challenge, the pot and the countdown. The host's flow goes from shouldFireNow,
 * which counts the spin and feeds the pot, through fireExperience and the bar update to
 * endCurrentExperience, with the win screen and onCollect in between once the bar is full. The
 * countdown's flow ends in onTimeEnded. Both meet in resetBarProgress, which empties the pot and
 * draws the next challenge.
 */
#include "side_experiences/ChallengeSideExperience.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "actions/ActionsProgress.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/FeatureThemes.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/TimedEvent.h"
#include "features/LotteryDudeManager.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/BaseStageWithSideExperienceEntryPoints.h"
#include "machines/reels/BarStage.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "side_experiences/SideExperienceChallenge.h"
#include "side_experiences/SideExperienceChallengeCollectSymbol.h"
#include "sprites/Sprite.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/ModalLayer.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "ChallengeSideExperience";
// This event clears the two per-spin flags; without it shouldFireNow would go on answering for the
// spin before.
constexpr const char* kSpinStartEvent = "BASESTAGE_PROCESS_SPIN_START_EVENT";
constexpr const char* kLongEventStarts[] = {
    "BASESTAGE_GENIE_EVENT_START",       "BASESTAGE_BONUS_START",         "BASESTAGE_LEPRECHAUN_EVENT_START",
    "BASESTAGE_HOT_MACHINE_EVENT_START", LotteryDudeManager::kEventStart,
};
constexpr const char* kLongEventEnds[] = {
    "BASESTAGE_GENIE_EVENT_END",
    "BASESTAGE_BONUS_END",
    "BASESTAGE_LEPRECHAUN_EVENT_END",
    "BASESTAGE_HOT_MACHINE_EVENT_END",
    "BASESTAGE_DOUBLE_OR_NOTHING_EVENT_END",
    LotteryDudeManager::kEventEnd,
};
constexpr const char* kSparkParticle = "symbol_collection_side_experience_collection_particle";
constexpr const char* kTransitionParticle = "challenge_transition_particle";

// The sizes (design points) the pictures have in the machine's package: a picture the device does not hold
// yet shows as a stand-in of that size, so the bar keeps its layout and Collect a place a finger finds.
Size standInSize(const std::string& name) {
    if (name == "challenge_progress_bar_bg") return Size(560.f, 64.f);
    if (name == "challenge_progress_bar_fill") return Size(440.f, 36.f);
    if (name == "win_popup") return Size(700.f, 440.f);
    if (name == "fail_tooltip") return Size(320.f, 90.f);
    // The ten characters cover both bt_collect_static and bt_collect_pressed, so the two states of
    // the button stand in at one size and it does not jump when pressed.
    if (name.compare(0, 10, "bt_collect") == 0) return Size(220.f, 80.f);
    return Size(40.f, 40.f);
}

// Answers -1 for a null symbol and for one without info, so shootSparks can pass whatever the
// reels hold without testing it first.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? static_cast<int>(info->getNType()) : -1;
}

}  // namespace

// ---- themes, lifecycle and registration ---------------------------------------------------------------------

bool ChallengeSideExperience::doesSideExperienceAppearsOnTheme(const std::string& tag) {
    return FeatureThemes::hasChallenge(tag);
}

ChallengeSideExperience::~ChallengeSideExperience() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    QX_SAFE_RELEASE(m_pCurrentChallenge);
    QX_SAFE_RELEASE(m_pCountdown);
}

bool ChallengeSideExperience::init() {
    if (!SideExperience::init()) return false;
    m_bCollectPressed = false;
    return true;
}

// Null on a host of another kind and while no target is stored, so one null test in the callers
// covers both cases.
BaseStage* ChallengeSideExperience::stage() const {
    return m_bOnLineHost && m_pTarget ? BaseStageWithSideExperienceEntryPoints::Instance() : nullptr;
}

// The order matters: stage() needs the stored target and the host flag, and pictures, fonts and
// sounds are looked up by m_sTheme, which therefore has to be set before loadUI. The theme is a
// copy, so a later change of g_sCurrentTheme does not reach this object until it registers again.
void ChallengeSideExperience::registerSideExperience(Ref* target, SEL_CallFunc selector) {
    storeTarget(target, selector);
    m_sTheme = g_sCurrentTheme;
    auto* host = dynamic_cast<BaseStageWithSideExperienceEntryPoints*>(target);
    m_bOnLineHost = host != nullptr;
    if (m_bOnLineHost) {
        // loadUI returns at once when the panel exists, so registering a second time reuses the
        // bar and its countdown and only draws a new challenge.
        loadUI();
        resetToRandomChallenge();
        if (!getParent()) host->addChild(this, kZOrder);
        m_dPot = 0.0;
        NotificationCenter::getInstance()->addObserver(
            this, notification_selector(ChallengeSideExperience::onSpinStarted), kSpinStartEvent);
    } else {
        // Nothing is built, but it stays on the host while registered, as every side experience does.
        stayOnHost();
    }
    observeLongEvents(true);
}

// Without a challenge shouldFireNow answers false and handleEndOfLongEvent does not restart the
// clock; with m_bFiring down, an end still scheduled by endAfter no longer reaches the host. Panel
// and countdown are kept for another registration.
void ChallengeSideExperience::unregisterSideExperience() {
    QX_SAFE_RELEASE_NULL(m_pCurrentChallenge);
    m_bFiring = false;
    observeLongEvents(false);
    NotificationCenter::getInstance()->removeObserver(this, kSpinStartEvent);
    if (m_pCountdown && m_pCountdown->getRemainingDuration() > 0.f) m_pCountdown->pauseTimer();
    // Last: leaving the host may free this one.
    detachFromHost();
}

void ChallengeSideExperience::observeLongEvents(bool observe) {
    NotificationCenter* centre = NotificationCenter::getInstance();
    for (const char* name : kLongEventStarts) {
        if (observe) {
            centre->addObserver(this, notification_selector(ChallengeSideExperience::handleStartOfLongEvent), name);
        } else {
            centre->removeObserver(this, name);
        }
    }
    for (const char* name : kLongEventEnds) {
        if (observe) {
            centre->addObserver(this, notification_selector(ChallengeSideExperience::handleEndOfLongEvent), name);
        } else {
            centre->removeObserver(this, name);
        }
    }
}

// ---- pictures, labels, sounds -------------------------------------------------------------------------------

Sprite* ChallengeSideExperience::picture(const char* name) {
    Sprite* sprite =
        BarStage::themePicture(Tools::imageNameByStageWithStage(name, m_sTheme), standInSize(name), kOwner);
    return sprite ? sprite : Sprite::create();
}

// The theme's bitmap font, else the lobby's, so a time and an amount always show.
LabelBMFont* ChallengeSideExperience::label(const char* font, const std::string& text) {
    if (LabelBMFont* made = LabelBMFont::create(text, Tools::fontNameByStageWithStageWithNoCache(font, m_sTheme))) {
        return made;
    }
    SmartLogger::log("ChallengeSideExperience::label - no font %s for %s", font, m_sTheme.c_str());
    return LabelBMFont::create(text, Tools::fontNameForName("LobbyFontBig"));
}

void ChallengeSideExperience::playSound(const char* name) {
    if (m_bRunInSimulationMode) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStageEffect(name, m_sTheme);
}

// ---- the panel ----------------------------------------------------------------------------------------------

void ChallengeSideExperience::loadUI() {
    if (m_pPanel) return;
    const Size window = Director::getInstance()->getWinSize();
    m_pPanel = Node::create();
    m_pPanel->setContentSize(window);
    m_pPanel->setPosition(Vec2::ZERO);
    addChild(m_pPanel);

    m_pBarBackground = picture("challenge_progress_bar_bg");
    const Size bar = m_pBarBackground->getContentSize();
    m_pBarBackground->setPosition(
        Vec2(0.5f * window.width - 0.03f * bar.width, 0.5f * window.height + 1.75f * bar.height));
    m_pPanel->addChild(m_pBarBackground);

    m_pFill = ProgressTimer::create(picture("challenge_progress_bar_fill"));
    if (m_pFill) {
        m_pFill->setType(ProgressTimer::Type::BAR);
        // Midpoint and change rate together make the fill grow from its left edge along x only, at
        // full height: at 50 percent a fill 440 wide shows its left 220 points.
        m_pFill->setMidpoint(Vec2(0.f, 0.f));
        m_pFill->setBarChangeRate(Vec2(1.f, 0.f));
        m_pFill->setPercentage(0.f);
        m_pFill->setPosition(Vec2(0.55f * bar.width, 0.5f * bar.height));
        m_pBarBackground->addChild(m_pFill);
    }
    m_pCountdownLabel = label("font_lovelo_timer", "00:00");
    if (m_pCountdownLabel) {
        // The time gets 0.13 of the bar's width around 0.075: on a 560 bar about 73 points around
        // x = 42, so it ends near 78. The fill, 440 wide around 308, starts at 88, and the two
        // stay apart.
        fitOnBar(m_pCountdownLabel, 0.13f, 0.9f);
        m_pCountdownLabel->setPosition(Vec2(0.075f * bar.width, 0.5f * bar.height));
        m_pBarBackground->addChild(m_pCountdownLabel, 1);
    }
    m_pGoalLabel = label("font_lovelo_bar", "");
    if (m_pGoalLabel) {
        m_pGoalLabel->setPosition(Vec2(0.55f * bar.width, 0.5f * bar.height));
        m_pBarBackground->addChild(m_pGoalLabel, 1);
    }
    m_pCountdown = TimedEvent::createWithResponder(this, callfunc_selector(ChallengeSideExperience::onClockTick),
                                                   callfunc_selector(ChallengeSideExperience::onTimeEnded));
    // The side experience keeps the reference the countdown is made with, besides the panel's.
    if (m_pCountdown) m_pPanel->addChild(m_pCountdown);
}

// ---- challenges ---------------------------------------------------------------------------------------------

std::string ChallengeSideExperience::returnGoalTitle() const {
    if (!m_pCurrentChallenge) return std::string();
    return m_pCurrentChallenge->getGoalTitle() + " (" + m_pCurrentChallenge->getChallengeProgressAsText() + ")";
}

// Draws again while the kind repeats, at most kMaxKindRedraws times, and then steps to the next
// kind. With four kinds and kind 3 before, a source stuck at 3 ends at (3 + 1) % 4 = 0. With no
// challenge before, previous is -1 and the first draw stands.
void ChallengeSideExperience::resetToRandomChallenge() {
    const int previous = m_pCurrentChallenge ? static_cast<int>(m_pCurrentChallenge->getChallengeType()) : -1;
    int kind = static_cast<int>(RandomSource::nextModulo(SideExperienceChallenge::kKindCount));
    // A source that keeps giving the previous kind (a scripted one) cannot hold the machine up.
    for (int redraw = 0; kind == previous && redraw < kMaxKindRedraws; ++redraw) {
        kind = static_cast<int>(RandomSource::nextModulo(SideExperienceChallenge::kKindCount));
    }
    if (kind == previous) kind = (previous + 1) % SideExperienceChallenge::kKindCount;

    SideExperienceChallenge* next = SideExperienceChallenge::createOfKind(kind);
    if (!next) {
        SmartLogger::log("ChallengeSideExperience::resetToRandomChallenge - no challenge of kind %d", kind);
        return;
    }
    // The member owns one reference to its challenge, given back here on replacement, in
    // unregisterSideExperience or in the destructor.
    next->retain();
    QX_SAFE_RELEASE(m_pCurrentChallenge);
    m_pCurrentChallenge = next;
    m_bCompleted = false;
    showGoal();
    if (m_pCountdown) {
        m_pCountdown->setDurationAndFrequency(m_pCurrentChallenge->getTime(), 1.f);
        m_pCountdown->startTimer();
    }
}

// ---- the spin -----------------------------------------------------------------------------------------------

void ChallengeSideExperience::onSpinStarted(Ref*) {
    m_bSpinCounted = false;
    m_bSpinAdvanced = false;
}

// Not a plain query: the first time in a spin it advances the challenge and adds to the pot.
// Counting at each question would add the same result several times.
bool ChallengeSideExperience::shouldFireNow(SIDE_EXPERIENCE_ENTRY_POINTS point) {
    if (point != ENTRY_POINT_PRE_SPIN_STOPPED) return false;
    BaseStage* running = stage();
    if (!running || !m_pCurrentChallenge) return false;
    if (m_bSpinCounted) return m_bSpinAdvanced;
    // A spin refused for want of funds has no result to count.
    if (!running->getSpinFlag()) return false;
    // Raised only after the refusals above, so a question that came too early does not use up the
    // spin's one count.
    m_bSpinCounted = true;
    // The win list must be this spin's before the challenge reads it.
    running->processMatchingSymbols();
    m_bSpinAdvanced = m_pCurrentChallenge->shouldFireSideExperienceWithResultSet(running->getResultSymbols(),
                                                                                 running->getWinInfoArray());
    if (m_bSpinAdvanced) {
        // Uses the steps of the spin just read, so it has to follow the challenge's answer. With a
        // total bet of 200, 3 steps and a factor of 0.25 the pot grows by 200 x 3 x 0.25 = 150.
        // Fractions are kept until onCollect.
        m_dPot += running->getTotalBet() * m_pCurrentChallenge->getNumberOfStepsAchievedDuringLastSpin() *
                  static_cast<double>(m_pCurrentChallenge->getRewardFactor());
    }
    return m_bSpinAdvanced;
}

void ChallengeSideExperience::fireExperience(SIDE_EXPERIENCE_ENTRY_POINTS) {
    // Raised first, because endCurrentExperience ignores a call that comes while it is down, and
    // the host would then wait for a completion that does not arrive.
    m_bFiring = true;
    if (!m_pCurrentChallenge) {
        endCurrentExperience();
        return;
    }
    // For this kind the bar moves only when the sparks have landed, so shootSparks takes over both
    // closing steps; the other kinds run them here at once.
    if (m_pCurrentChallenge->getChallengeType() == SIDE_EXPERIENCE_CHALLENGE_COLLECT_SYMBOL) {
        shootSparks();
        return;
    }
    updateBarProgress();
    finishShowingProgress();
}

// The firings meet here after the bar update. Progress is a percentage: 3 of 150 spins would be 2
// and ends the firing shortly, 150 of 150 is 100 and opens the win screen, after which the firing
// waits for onCollect.
void ChallengeSideExperience::finishShowingProgress() {
    if (m_pCurrentChallenge && m_pCurrentChallenge->getChallengeProgress() >= 100.f) {
        // The clock must stop here: if it ran out while the win screen is up, onTimeEnded would
        // empty the pot before Collect paid it. m_bCompleted keeps handleEndOfLongEvent from
        // starting it again.
        m_bCompleted = true;
        if (m_pCountdown) m_pCountdown->pauseTimer();
        displayWinScreen();
        return;
    }
    endAfter(0.01f);
}

// Sends one spark from each collected symbol to the bar and lets the last one to land finish the
// firing. Without a stage, matching symbols or a bar nothing could land, so the closing steps run
// at once and the host is still told.
void ChallengeSideExperience::shootSparks() {
    BaseStage* running = stage();
    auto* collect = dynamic_cast<SideExperienceChallengeCollectSymbol*>(m_pCurrentChallenge);
    std::vector<SymbolSprite*> symbols;
    if (running && collect) {
        for (SymbolSprite* symbol : running->getResultSymbolSprites()) {
            if (typeOf(symbol) == collect->getCollectibleSymbolType()) symbols.push_back(symbol);
        }
    }
    if (symbols.empty() || !m_pPanel || !m_pBarBackground) {
        updateBarProgress();
        finishShowingProgress();
        return;
    }
    const float linger = running->getSpinSpeedState() == 1 ? 0.24f : 0.3f;
    const Vec2 target = m_pBarBackground->getPosition();
    // Set to the full number before any spark starts, since each landing takes one off. With three
    // symbols it goes 3, 2, 1, 0 and only the last landing passes the test.
    m_nSparksInFlight = static_cast<int>(symbols.size());
    for (SymbolSprite* symbol : symbols) {
        // With many wilds only about half the sparks sound, so the sounds do not pile up.
        const bool sound = symbols.size() <= 3 || RandomSource::nextModulo(2) == 1;
        if (sound) playSound("collect_symbol_effect.mp3");
        ParticleSystemQuad* particle = Tools::emitterByStageWithStage(kSparkParticle, m_sTheme);
        // With no emitter on this theme a plain node flies instead: it shows nothing, but its
        // landing is counted, and the count has to reach zero for the firing to end.
        Node* spark = particle ? static_cast<Node*>(particle) : Node::create();
        Node* picture = symbol->getM_sprite();
        const Vec2 world =
            picture ? picture->convertToWorldSpaceAR(Vec2::ZERO) : symbol->convertToWorldSpaceAR(Vec2::ZERO);
        spark->setPosition(m_pPanel->convertToNodeSpace(world));
        m_pPanel->addChild(spark, 2);
        // The action runs on the spark itself, which is the particle when there is one, so the
        // captured pointer is alive whenever the callback runs.
        spark->runAction(Sequence::create(MoveTo::create(0.45f, target), TZFuncHelper::create([this, particle] {
                                              if (particle) particle->stopSystem();
                                              if (--m_nSparksInFlight > 0) return;
                                              updateBarProgress();
                                              finishShowingProgress();
                                          }),
                                          DelayTime::create(linger), RemoveSelf::create(), nullptr));
    }
}

void ChallengeSideExperience::updateBarProgress() {
    showGoal();
    if (!m_pFill || !m_pCurrentChallenge) return;
    m_pFill->stopAllActions();
    m_pFill->runAction(ProgressTo::create(0.5f, m_pCurrentChallenge->getChallengeProgress()));
}

void ChallengeSideExperience::endAfter(float delay) {
    stopActionByTag(kEndActionTag);
    Action* end =
        Sequence::create(DelayTime::create(delay), TZFuncHelper::create([this] { endCurrentExperience(); }), nullptr);
    end->setTag(kEndActionTag);
    runAction(end);
}

void ChallengeSideExperience::endCurrentExperience() {
    if (!m_bFiring) return;
    // Lowered before the host is told: if the host starts a new firing from inside notifyTarget,
    // the flag which that one raises is not wiped out afterwards.
    m_bFiring = false;
    notifyTarget();
}

// ---- the win screen -----------------------------------------------------------------------------------------

float ChallengeSideExperience::winLabelScaleForPot(double pot) {
    if (pot > 999999999.0) return 0.65f;
    if (pot > 9999999.0) return 0.75f;
    return 1.f;
}

ModalLayer* ChallengeSideExperience::getWinScreen() const {
    return m_pPanel ? dynamic_cast<ModalLayer*>(m_pPanel->getChildByTag(kWinScreenTag)) : nullptr;
}

void ChallengeSideExperience::displayWinScreen() {
    playSound("completed_challenge.mp3");
    ModalLayer* screen = m_pPanel ? ModalLayer::create() : nullptr;
    if (!screen) {
        // No screen to press Collect on: the pot is paid as if it had been pressed, so the host goes on.
        SmartLogger::log("ChallengeSideExperience::displayWinScreen - no win screen, %.0f paid", m_dPot);
        m_bCollectPressed = false;
        onCollect(nullptr);
        return;
    }
    const Size window = Director::getInstance()->getWinSize();
    const Vec2 centre(0.5f * window.width, 0.5f * window.height);
    Tools::initOpaqueBGEffect(screen, 0.3f, 150.f, false);

    Sprite* popup = picture("win_popup");
    popup->setPosition(centre);
    popup->setScale(0.f);
    screen->addChild(popup);

    const std::string normal = Tools::imageNameByStageWithStage("bt_collect_static", m_sTheme);
    const std::string pressed = Tools::imageNameByStageWithStage("bt_collect_pressed", m_sTheme);
    const Size buttonStandIn = standInSize("bt_collect_static");
    m_pCollectButton = BarStage::themeButton(normal, pressed, this, menu_selector(ChallengeSideExperience::onCollect),
                                             buttonStandIn, kOwner);
    Size button = buttonStandIn;
    if (m_pCollectButton) {
        button = m_pCollectButton->getContentSize();
        m_pCollectButton->setPosition(Vec2(centre.x, centre.y - 3.2f * button.height));
        m_pCollectButton->setScale(0.f);
        Menu* menu = Menu::create(m_pCollectButton, nullptr);
        menu->setTouchPriority(ModalLayer::kTouchPriority);
        menu->setPosition(Vec2::ZERO);
        screen->addChild(menu, kWinScreenMenuZOrder);
    }

    // Rounded the same way as in onCollect, so the amount shown is the amount paid; the scale is
    // chosen from the rounded number because that is what has to fit.
    const double shown = std::round(m_dPot);
    m_pWinLabel =
        label("font_win", ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(shown));
    const float scale = winLabelScaleForPot(shown);
    if (m_pWinLabel) {
        m_pWinLabel->setPosition(Vec2(centre.x + 0.15f * button.width, centre.y - 1.9f * button.height));
        m_pWinLabel->setScale(0.f);
        screen->addChild(m_pWinLabel, 1);
        m_pWinLabel->runAction(
            Sequence::create(ScaleTo::create(0.3f, 1.05f * scale), ScaleTo::create(0.2f, scale), nullptr));
    }
    popup->runAction(Sequence::create(ScaleTo::create(0.3f, 1.05f), ScaleTo::create(0.2f, 1.f), nullptr));
    if (m_pCollectButton) {
        m_pCollectButton->runAction(
            Sequence::create(ScaleTo::create(0.3f, 1.05f), ScaleTo::create(0.2f, 1.f), nullptr));
    }

    m_bCollectPressed = false;
    screen->setTag(kWinScreenTag);
    m_pPanel->addChild(screen, kWinScreenMenuZOrder);
}

void ChallengeSideExperience::onCollect(Ref*) {
    // The guard stays up until removeWinLayer has let the screen shrink away, so a second tap on
    // the leaving button neither pays nor draws another challenge.
    if (m_bCollectPressed) return;
    m_bCollectPressed = true;
    // Coins are whole: the pot's sum of fractions of the bet is paid rounded.
    const double win = std::round(m_dPot);
    m_dPot = 0.0;
    if (BaseStage* running = stage()) {
        if (win > 0.0) {
            running->addToBalanceAndSave(win, "ChallengeSideExperience::onCollect");
            running->addToCurrentWin(win);
        }
    }
    removeWinLayer();
    resetBarProgress();
    // The host goes on after 0.5 s, a little before the screen has finished its 0.6 s of leaving.
    endAfter(0.5f);
}

void ChallengeSideExperience::removeWinLayer() {
    ModalLayer* screen = getWinScreen();
    m_pCollectButton = nullptr;
    m_pWinLabel = nullptr;
    if (!screen) {
        // With no screen there is no leaving animation to lower the guard, so it is lowered here.
        m_bCollectPressed = false;
        return;
    }
    // The tag goes at once, so a screen leaving is not taken for an open one.
    screen->setTag(-1);
    screen->runAction(Sequence::create(ScaleTo::create(0.3f, 1.05f), ScaleTo::create(0.3f, 0.f),
                                       TZFuncHelper::create([this] { m_bCollectPressed = false; }),
                                       RemoveSelf::create(), nullptr));
}

// ---- the next challenge and the countdown -------------------------------------------------------------------

void ChallengeSideExperience::resetBarProgress() {
    m_dPot = 0.0;
    if (m_pFill) {
        // The running movement is stopped first, or it would fill the emptied bar again.
        m_pFill->stopAllActions();
        m_pFill->setPercentage(0.f);
    }
    resetToRandomChallenge();
    if (!m_pFill || m_bRunInSimulationMode) return;
    ParticleSystemQuad* particle = Tools::emitterByStageWithStage(kTransitionParticle, m_sTheme);
    if (!particle) return;
    const Size fill = m_pFill->getContentSize();
    particle->setPosition(Vec2(0.5f * fill.width, 0.5f * fill.height));
    m_pFill->addChild(particle, 1);
    particle->runAction(Sequence::create(DelayTime::create(1.f),
                                         TZFuncHelper::create([particle] { particle->stopSystem(); }),
                                         DelayTime::create(1.f), RemoveSelf::create(), nullptr));
}

void ChallengeSideExperience::updateCountdownLabel() {
    if (!m_pCountdownLabel || !m_pCountdown) return;
    const float remaining = m_pCountdown->getRemainingDuration();
    m_pCountdownLabel->setString(Tools::parseMinuteTimeAsFloatToString(remaining > 0.f ? remaining : 0.f));
    fitOnBar(m_pCountdownLabel, 0.13f, 0.9f);
}

// A label never reaches past its part of the bar, whatever font stands in for the theme's.
void ChallengeSideExperience::fitOnBar(LabelBMFont* text, float widthShare, float scale) {
    if (!text || !m_pBarBackground) return;
    const Size bar = m_pBarBackground->getContentSize();
    // The scale passed in is an upper limit: the text shrinks when its share of the bar is too
    // narrow but is not enlarged past that limit. On a 560 x 64 bar the goal gets 392 x 51.2
    // points.
    text->setScale(std::min(
        scale, Tools::getLabelScaleByContainerMaxWidth(widthShare * bar.width, 0.8f * bar.height, text, true)));
}

void ChallengeSideExperience::showGoal() {
    if (!m_pGoalLabel) return;
    m_pGoalLabel->setString(returnGoalTitle());
    fitOnBar(m_pGoalLabel, 0.7f, 1.f);
}

void ChallengeSideExperience::onClockTick() {
    updateCountdownLabel();
}

void ChallengeSideExperience::onTimeEnded() {
    // The time that ran out is written before resetBarProgress gives the countdown a new duration.
    // No completion goes to the host from here.
    updateCountdownLabel();
    playSound("failed_challenge.mp3");
    showFailTooltip();
    resetBarProgress();
}

void ChallengeSideExperience::showFailTooltip() {
    // At z-order 3 the tooltip covers the fill, the time and the goal. It removes itself after 3
    // s, while the next challenge is already running beneath it.
    if (!m_pBarBackground) return;
    Sprite* tooltip = picture("fail_tooltip");
    const Size bar = m_pBarBackground->getContentSize();
    tooltip->setPosition(Vec2(0.5f * bar.width, 0.5f * bar.height));
    m_pBarBackground->addChild(tooltip, 3);
    tooltip->runAction(Sequence::create(DelayTime::create(2.f), FadeOut::create(1.f), RemoveSelf::create(), nullptr));
}

void ChallengeSideExperience::handleStartOfLongEvent(Ref*) {
    if (m_pCountdown && m_pCountdown->getRemainingDuration() > 0.f) m_pCountdown->pauseTimer();
}

void ChallengeSideExperience::handleEndOfLongEvent(Ref*) {
    // A completed challenge waits for Collect with its clock stopped, whatever ends meanwhile.
    if (m_bCompleted || !m_pCurrentChallenge) return;
    if (m_pCountdown && m_pCountdown->getRemainingDuration() > 0.f) m_pCountdown->continueTimer();
}
