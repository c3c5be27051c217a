/*
 * Runs a bar stage whose pot grows with the bet, and whose minimum bet climbs with the goal for
 * themes set to auto-raise. Bar symbols in a result add to the pot and fill the tank; when the
 * count reaches the goal, goalAchieved leads to the popup or, failing that, a direct collect.
 * Draining then raises the goal by 50 and empties the pot. Goal and pot live in AppSettings per
 * theme, and the members are copies read back by resetLabels. The zombie theme moves a figure
 * instead of the level marker.
 */
#include "machines/reels/BetDependentBarStage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "actions/Actions.h"
#include "base/Ref.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/OutsideNumber.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/BetDependentBarStageWinLayer.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "stage/OddsType.h"
#include "stage/StageScene.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kFirstGoal = 250;
constexpr int kGoalStep = 50;
constexpr int kMaxCoinBetIndex = 19;
constexpr int kMaxGemBetIndex = 13;
// Multiplies the line bet when the bet currency type is 1, both in the pot and in the amount
// floating over a symbol.
constexpr int kGemPotFactor = 120;
constexpr float kLabelTick = 0.1f;
constexpr float kShotLife = 0.7f;
// Pictures brain0 to brain9, shown one per tick by runNextBrainFrame.
constexpr int kBrainFrames = 10;
const char* const kFallbackFont = "generic-numbers-font-regular";

// floor(sqrt(completed bars)) from the second completion on: the goal after k bars is 250 + 50 k.
int raisedSteps(int goal) {
    // Guards the square root: a goal of 200 would ask for the root of -1, and 300 would already
    // give one step. So 300 gives 0, 350 gives floor(sqrt(2)) = 1 and 450 gives floor(sqrt(4)) =
    // 2.
    if (goal < kFirstGoal + 2 * kGoalStep) return 0;
    return static_cast<int>(std::floor(std::sqrt(static_cast<double>((goal - kFirstGoal) / kGoalStep))));
}

LabelBMFont* themeLabel(const std::string& text, const std::string& font, const std::string& theme) {
    const std::string file = Tools::fontNameByStageWithStageWithNoCache(font, theme);
    LabelBMFont* label = LabelBMFont::create(text, file);
    if (!label) {
        SmartLogger::log("BetDependentBarStage - no font %s, the shared numbers stand in", file.c_str());
        label = LabelBMFont::create(text, Tools::fontNameForName(kFallbackFont));
    }
    if (label) {
        if (Texture2D* texture = label->getTexture()) texture->setAntiAliasTexParameters();
        if (!Tools::isHighRes()) label->setScale(0.5f);
    }
    return label;
}

bool fitsPrizeToHead(const std::string& theme) {
    return theme == "ultras_fantastic" || theme == "football_fever";
}

}  // namespace

Scene* BetDependentBarStage::scene() {
    return sceneHoldingStage<BetDependentBarStage>("BetDependentBarStage");
}

BetDependentBarStage* BetDependentBarStage::create() {
    auto* stage = new (std::nothrow) BetDependentBarStage();
    if (stage && stage->init()) {
        stage->autorelease();
        return stage;
    }
    delete stage;
    return nullptr;
}

BetDependentBarStage* BetDependentBarStage::instance() {
    create();
    return nullptr;
}

BetDependentBarStage::~BetDependentBarStage() = default;

bool BetDependentBarStage::init() {
    if (!BarStage::init()) return false;
    if (!didEnterMachine()) displayBetDependentInfo();
    return true;
}

bool BetDependentBarStage::isGemAutoRaise() const {
    return AppSettings::isAutoRaiseMinimumBetGemBarMachine(m_sThemeTag);
}

bool BetDependentBarStage::isCoinAutoRaise() const {
    return AppSettings::isAutoRaiseMinimumBetCoinBarMachine(m_sThemeTag);
}

// ---- odds and bets ----------------------------------------------------------------------------------------

void BetDependentBarStage::initSymbolRatesService() {
    const OddsType type = isGemAutoRaise()    ? ODDS_TYPE_GEM_BAR_AUTO_RAISE_BET
                          : isCoinAutoRaise() ? ODDS_TYPE_COIN_BAR_AUTO_RAISE_BET
                                              : ODDS_TYPE_BET_DEPENDENT_BAR;
    SymbolRatesService* service = SymbolRatesService::createWithOddsType(type);
    // On failure the stage keeps the service it had; the old one is released only once a
    // replacement exists.
    if (!service) {
        SmartLogger::log("BetDependentBarStage::initSymbolRatesService - no odds service for %s", m_sThemeTag.c_str());
        return;
    }
    service->setShouldOverrideServerOdds(true);
    if (m_pSymbolRatesService) m_pSymbolRatesService->release();
    m_pSymbolRatesService = service;
}

void BetDependentBarStage::processSpin() {
    BarStage::processSpin();
    // The base class runs the spin first; the flag is read afterwards, and without it the spin is
    // not added to the record reported when the bar completes.
    if (!m_bSpinFlag) return;
    if (isGemAutoRaise()) {
        AppSettings::recordSpinOfCurrentBarFillOfAutoRaiseMinimumBetGemBarMachine(m_sThemeTag, m_dBet);
    } else if (isCoinAutoRaise()) {
        AppSettings::recordSpinOfCurrentBarFillOfAutoRaiseMinimumBetCoinBarMachine(m_sThemeTag, m_dBet);
    }
}

void BetDependentBarStage::calcMaxBetIdx() {
    if (isCoinAutoRaise()) {
        m_nMaxBetIndex = kMaxCoinBetIndex;
    } else if (isGemAutoRaise()) {
        m_nMaxBetIndex = kMaxGemBetIndex;
    } else {
        BaseStage::calcMaxBetIdx();
    }
}

void BetDependentBarStage::calcMinBetIdx() {
    if (isCoinAutoRaise()) {
        // The cap keeps the minimum from passing the top index set in calcMaxBetIdx, however far
        // the goal has climbed. With 13 as the limit for gems, a goal of 10050 gives
        // floor(sqrt(196)) = 14 steps, cut to 13.
        m_nMinBetIndex = std::min(getMinBetIndexForAutoRaiseMinimumBetCoinBarMachine(), kMaxCoinBetIndex);
    } else if (isGemAutoRaise()) {
        m_nMinBetIndex = std::min(getMinBetIndexForAutoRaiseMinimumBetGemBarMachine(), kMaxGemBetIndex);
    } else {
        BaseStage::calcMinBetIdx();
    }
}

int BetDependentBarStage::getMinBetIndexForAutoRaiseMinimumBetCoinBarMachine() {
    int first = 0;
    // A missing or negative definition counts as index 0. With a defined index of 3 and a goal of
    // 450 the result is 3 + 2 = 5, which callers still have to cap.
    if (!getMinBetIndexFromDefinition(first) || first < 0) first = 0;
    return first + raisedSteps(AppSettings::getBarSymbolsGoalAtTheme(m_sThemeTag));
}

int BetDependentBarStage::getMinBetIndexForAutoRaiseMinimumBetGemBarMachine() {
    return raisedSteps(AppSettings::getBarSymbolsGoalAtTheme(m_sThemeTag));
}

// ---- the pot and the goal ---------------------------------------------------------------------------------

void BetDependentBarStage::raiseBarSymbolsTank() {
    updatePrize(numOfBarSymbolsInResult());
    BarStage::raiseBarSymbolsTank();
}

void BetDependentBarStage::updatePrize(int n) {
    const double lineBet = getLineBetInCurrentCurrency();
    // Types 0 and 2 add the line bet per symbol, type 1 adds it times 120; an unlisted type adds
    // nothing in this switch. With a line bet of 2 and 3 symbols that is 6 or 720.
    switch (m_eBetCurrencyType) {
        case 0:
        case 2:
            m_dBarPrize += lineBet * n;
            break;
        case 1:
            m_dBarPrize += lineBet * n * kGemPotFactor;
            break;
        default:
            break;
    }
    m_dBarPrize += m_dBet * n;
    showPrize();
    // Saved on every change, because loadTank and resetLabels take the pot from the settings and
    // would otherwise overwrite the new amount with an old one.
    AppSettings::setBarSymbolsPrize(m_dBarPrize, m_sThemeTag);
}

void BetDependentBarStage::showPrize() {
    if (!m_pPrizeLabel) return;
    m_pPrizeLabel->setString(Tools::convertDoubleToStringWithOrderOfMagnitude(m_dBarPrize));
    if (fitsPrizeToHead(m_sThemeTag) && m_pTankHead) {
        // The scale depends on the width of the text just set, so it is worked out again after
        // each change. The limit is 60% of the head's width.
        m_pPrizeLabel->setScale(
            Tools::getLabelScaleByContainerMaxWidth(0.6f * m_pTankHead->getContentSize().width, m_pPrizeLabel, false));
    }
}

void BetDependentBarStage::drainBarSymbolsTank() {
    if (SoundHelper* sound = getSharedSoundHelper())
        m_nTankSoundId = sound->playStageEffect("tank_filling.mp3", m_sThemeTag);
    removeBarSymbols(m_nBarSymbolsCollected);
    // The next goal saturates: a stored goal near the int's top would wrap to a negative one.
    AppSettings::setBarSymbolsGoal(
        OutsideNumber::saturatingAdd(AppSettings::getBarSymbolsGoalAtTheme(m_sThemeTag), kGoalStep), m_sThemeTag);
    // The minimum index is computed from the stored goal, so the goal has to be saved before the
    // bet is checked. Going from 300 to 350, for example, lifts the minimum by one step. This
    // method leaves m_nBarSymbolsGoal alone; resetLabels reads the new value into it.
    if (isGemAutoRaise() || isCoinAutoRaise()) validateBetIndex();
    m_dBarPrize = 0.0;
    if (m_pPrizeLabel) m_pPrizeLabel->setString("0");
    AppSettings::setBarSymbolsPrize(0.0, m_sThemeTag);
}

// Shows the goal popup after the given whole seconds, or at once for zero or less. The zombie
// theme ignores the delay: it plays ten pictures at half-second ticks and opens the popup on the
// eleventh tick, about 5.5 seconds in.
void BetDependentBarStage::goalAchieved(int seconds) {
    if (m_sThemeTag == "zombie") {
        m_nBrainFrame = 0;
        if (m_pZombieSprite) m_pZombieSprite->runAction(FadeOut::create(1.f));
        schedule(schedule_selector(BetDependentBarStage::runNextBrainFrame), 0.5f);
        return;
    }
    if (seconds <= 0) {
        dispPersonalGoalWinLayer();
        return;
    }
    runAction(Sequence::create(DelayTime::create(static_cast<float>(seconds)),
                               TZFuncHelper::create([this] { dispPersonalGoalWinLayer(); }), nullptr));
}

void BetDependentBarStage::runNextBrainFrame(float) {
    if (m_nBrainFrame > kBrainFrames - 1) {
        unschedule(schedule_selector(BetDependentBarStage::runNextBrainFrame));
        dispPersonalGoalWinLayer();
        return;
    }
    // Sounds go with frames 3, 6 and 9 as win1.mp3, win2.mp3 and win3.mp3; frame 0 is excluded
    // because 0 % 3 is also 0.
    if (m_nBrainFrame > 0 && m_nBrainFrame % 3 == 0) {
        char sound[32];
        std::snprintf(sound, sizeof sound, "win%d.mp3", m_nBrainFrame / 3);
        if (SoundHelper* helper = getSharedSoundHelper()) helper->playStageEffect(sound, m_sThemeTag);
    }
    char picture[32];
    std::snprintf(picture, sizeof picture, "brain%d", m_nBrainFrame);
    // If a picture fails to load, the previous one stays and the count still moves on, so the
    // popup is reached regardless. The position is copied before the old picture is removed.
    if (Sprite* brain = tankPicture(picture)) {
        const Vec2 at = m_pZombieBrainSprite ? m_pZombieBrainSprite->getPosition() : Vec2();
        if (m_pZombieBrainSprite) m_pZombieBrainSprite->removeFromParentAndCleanup(true);
        brain->setPosition(at);
        addChild(brain, 5);
        m_pZombieBrainSprite = brain;
    }
    ++m_nBrainFrame;
}

void BetDependentBarStage::dispPersonalGoalWinLayer() {
    BetDependentBarStageWinLayer* popup = BetDependentBarStageWinLayer::create();
    if (!popup) {
        SmartLogger::log("BetDependentBarStage::dispPersonalGoalWinLayer - no goal popup, the pot is collected");
        // Without a popup there is no button to press, so the pot is paid at once instead of being
        // stuck behind the goal.
        onPersonalGoalCollect(m_dBarPrize);
        return;
    }
    popup->setWin(m_dBarPrize);
    showGoalPopup(popup);
}

void BetDependentBarStage::reportBarCompletedEvent(double prize) {
    const bool coin = isCoinAutoRaise();
    const bool gem = isGemAutoRaise();
    // processSpin keeps a fill record only for auto-raise themes, so the others use the base
    // class's report.
    if (!coin && !gem) {
        BarStage::reportBarCompletedEvent(prize);
        return;
    }
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(Integer::create(m_nBarSymbolsGoal), "goal");
    if (coin) {
        // This is the tally processSpin has been adding to; it has to be read before the reset at
        // the end of the branch.
        const AppSettings::BarFillRecord record = AppSettings::readBarFillRecord(
            AppSettings::getSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetCoinBarMachine(m_sThemeTag), m_sThemeTag,
            true);
        // The coin branch sends the reward as text with six decimals, the gem branch as a number.
        // snprintf cuts anything beyond 63 characters rather than overrun the buffer.
        char reward[64];
        std::snprintf(reward, sizeof reward, "%f", prize);
        const int index = std::min(getMinBetIndexForAutoRaiseMinimumBetCoinBarMachine(), kMaxCoinBetIndex);
        parameters->setObject(qx::String::create(reward), "reward");
        parameters->setObject(Integer::create(record.spins), "spins");
        parameters->setObject(Double::create(record.totalBets), "totalBets");
        parameters->setObject(Double::create(getBetForIndex(index)), "minCoinBet");
        AnalyticX::reportQXEvent("BAR_COMPLETED", "parameters", parameters);
        AppSettings::resetSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetCoinBarMachine(m_sThemeTag);
        return;
    }
    const AppSettings::BarFillRecord record = AppSettings::readBarFillRecord(
        AppSettings::getSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetGemBarMachine(m_sThemeTag), m_sThemeTag, true);
    const int index = std::min(getMinBetIndexForAutoRaiseMinimumBetGemBarMachine(), kMaxGemBetIndex);
    parameters->setObject(Double::create(prize), "reward");
    parameters->setObject(Integer::create(record.spins), "spins");
    parameters->setObject(Double::create(record.totalBets), "totalBets");
    parameters->setObject(Integer::create(static_cast<int>(getGemBetForIndex(index))), "minGemBet");
    AnalyticX::reportQXEvent("BAR_COMPLETED", "parameters", parameters);
    AppSettings::resetSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetGemBarMachine(m_sThemeTag);
}

// ---- the tank ---------------------------------------------------------------------------------------------

void BetDependentBarStage::loadTank() {
    m_dBarPrize = AppSettings::getBarSymbolsPrizeAtTheme(m_sThemeTag);
    loadTankFrame();
    if (m_pTankHead) {
        m_pPrizeLabel = themeLabel("0", "tank_Prize_font", m_sThemeTag);
        if (m_pPrizeLabel) {
            const Size head = m_pTankHead->getContentSize();
            m_pPrizeLabel->setPosition(Vec2(0.5f * head.width, 0.5f * head.height));
            m_pTankHead->addChild(m_pPrizeLabel, 1);
        }
    }
    const bool zombie = m_sThemeTag == "zombie";
    if (zombie && m_pTankProgress) {
        m_pZombieSprite = tankPicture("zombie");
        if (m_pZombieSprite) m_pTankProgress->addChild(m_pZombieSprite, 1);
        if (Sprite* bones = tankPicture("zombie_bones")) {
            const Size timer = m_pTankProgress->getContentSize();
            bones->setPosition(Vec2(0.5f * timer.width, 0.f));
            m_pTankProgress->addChild(bones, 1);
        }
    }
    if (zombie && m_pTankHead) {
        m_pZombieBrainSprite = tankPicture("zombie_brain");
        if (m_pZombieBrainSprite) {
            // The brain is a child of the stage, not of the head, so its place is built from the
            // head's own position. runNextBrainFrame and resetTank swap the picture and carry this
            // position over.
            m_pZombieBrainSprite->setPosition(m_pTankHead->getPosition() +
                                              Vec2(0.5f * m_pTankHead->getContentSize().width, 0.f));
            addChild(m_pZombieBrainSprite, 5);
        }
    }
    if (m_pTankProgress) {
        m_pTankLevelNode = Node::create();
        const Size timer = m_pTankProgress->getContentSize();
        // Height 0.1 is the lowest level getTankProgressHeaderPosition gives for a valid goal, so
        // the marker starts where an empty tank would put it.
        m_pTankLevelNode->setPosition(Vec2(0.48f * timer.width, 0.1f * timer.height));
        m_pTankProgress->addChild(m_pTankLevelNode, 2);
        m_pBarSymbolsCollectedLabel = themeLabel("0", "tank_fill_collected_font", m_sThemeTag);
        LabelBMFont* slash = themeLabel("/", "tank_fill_needed_font", m_sThemeTag);
        m_pBarSymbolsNeededLabel = themeLabel("0", "tank_fill_needed_font", m_sThemeTag);
        // collected / needed around the node's origin.
        if (slash) m_pTankLevelNode->addChild(slash, 1);
        if (m_pBarSymbolsCollectedLabel) {
            m_pBarSymbolsCollectedLabel->setAnchorPoint(Vec2(1.f, 0.5f));
            // The bounding box includes the label's scale, unlike the content size: a slash 20
            // wide at half scale gives 10, so the numbers begin 5 to each side. Without a slash
            // both meet at the origin.
            m_pBarSymbolsCollectedLabel->setPosition(
                Vec2(slash ? -0.5f * slash->getBoundingBox().size.width : 0.f, 0.f));
            m_pTankLevelNode->addChild(m_pBarSymbolsCollectedLabel, 1);
        }
        if (m_pBarSymbolsNeededLabel) {
            m_pBarSymbolsNeededLabel->setAnchorPoint(Vec2(0.f, 0.5f));
            m_pBarSymbolsNeededLabel->setPosition(Vec2(slash ? 0.5f * slash->getBoundingBox().size.width : 0.f, 0.f));
            m_pTankLevelNode->addChild(m_pBarSymbolsNeededLabel, 1);
        }
    }
    // Comes last, because it positions and animates the nodes created above.
    resetTank();
}

Vec2 BetDependentBarStage::getTankProgressHeaderPosition() {
    if (!m_pTankProgress || m_nBarSymbolsGoal <= 0) return Vec2();
    const Size timer = m_pTankProgress->getContentSize();
    // Held between 0.1 and 0.9 so that the marker stays off the tank's ends. For a goal of 250, 5
    // symbols give 0.02 and are lifted to 0.1, 125 give 0.5, and 250 give 1.0 and are cut to 0.9.
    // The check above keeps a zero goal out of this division.
    const float fill =
        std::clamp(static_cast<float>(m_nBarSymbolsCollected) / static_cast<float>(m_nBarSymbolsGoal), 0.1f, 0.9f);
    return Vec2(0.48f * timer.width, fill * timer.height);
}

void BetDependentBarStage::resetTank() {
    // Moves still running from a raise or drain are stopped first; they would otherwise carry the
    // nodes away from the positions set below.
    if (m_pTankProgress) m_pTankProgress->stopAllActions();
    if (m_pTankLevelNode) {
        m_pTankLevelNode->stopAllActions();
        Tools::stopAndRemoveAllSubEmitters(m_pTankLevelNode);
    }
    resetTankFill();
    if (m_sThemeTag == "zombie") {
        if (m_pZombieSprite) {
            m_pZombieSprite->stopAllActions();
            m_pZombieSprite->setPosition(getTankProgressHeaderPosition());
            // goalAchieved fades the figure out; without this it would stay invisible for the next
            // bar.
            m_pZombieSprite->setOpacity(255);
        }
        if (m_pZombieBrainSprite) {
            const Vec2 at = m_pZombieBrainSprite->getPosition();
            // The last celebration picture is swapped for the starting one only once that has
            // loaded, so a failed load leaves something on screen.
            if (Sprite* brain = tankPicture("zombie_brain")) {
                m_pZombieBrainSprite->removeFromParentAndCleanup(true);
                brain->setPosition(at);
                addChild(brain, 5);
                m_pZombieBrainSprite = brain;
            }
        }
    } else if (m_pTankLevelNode) {
        m_pTankLevelNode->setPosition(getTankProgressHeaderPosition());
    }
    if (m_pTankLevelNode) {
        // stopAllActions above ended the wobble too. Clearing skew, rotation and scale before
        // adding it again keeps a half-finished swing from carrying over.
        removeEffectFromNode(m_pTankLevelNode);
        addEffectToNode(m_pTankLevelNode);
    }
    stopTankSound();
}

void BetDependentBarStage::resetLabels() {
    // Both values are read from the settings before the base class refreshes its labels, so a goal
    // just stored by a drain is already in place.
    m_nBarSymbolsGoal = AppSettings::getBarSymbolsGoalAtTheme(m_sThemeTag);
    m_dBarPrize = AppSettings::getBarSymbolsPrizeAtTheme(m_sThemeTag);
    BarStage::resetLabels();
    if (m_pBarSymbolsNeededLabel) {
        m_pBarSymbolsNeededLabel->setString(
            ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(m_nBarSymbolsGoal));
        m_pBarSymbolsNeededLabel->setScale(m_nBarSymbolsGoal >= 1000 ? 0.8f : (Tools::isHighRes() ? 1.f : 0.5f));
    }
    showPrize();
}

void BetDependentBarStage::setBarSymbolsGoalLabel(int n) {
    if (!m_pBarSymbolsNeededLabel) return;
    m_pBarSymbolsNeededLabel->setString(Tools::convertDoubleToStringWithOrderOfMagnitude(static_cast<double>(n)));
}

void BetDependentBarStage::addEffectToNode(Node* node) {
    if (!node) return;
    // Each loop is four half-second eased steps, 2 seconds in all, and the three run side by side
    // in step. Skew and rotation swing to 3, 0, -3 and 0; the scale pulses twice per round between
    // 1 and 1.05.
    auto loop = [](ActionInterval* a, ActionInterval* b, ActionInterval* c, ActionInterval* d) {
        return RepeatForever::create(Sequence::create(EaseInOut::create(a, 2.f), EaseInOut::create(b, 2.f),
                                                      EaseInOut::create(c, 2.f), EaseInOut::create(d, 2.f), nullptr));
    };
    node->runAction(loop(SkewTo::create(0.5f, 3.f, 0.f), SkewTo::create(0.5f, 0.f, 0.f),
                         SkewTo::create(0.5f, -3.f, 0.f), SkewTo::create(0.5f, 0.f, 0.f)));
    node->runAction(loop(ScaleTo::create(0.5f, 1.05f), ScaleTo::create(0.5f, 1.f), ScaleTo::create(0.5f, 1.05f),
                         ScaleTo::create(0.5f, 1.f)));
    node->runAction(loop(RotateTo::create(0.5f, 3.f), RotateTo::create(0.5f, 0.f), RotateTo::create(0.5f, -3.f),
                         RotateTo::create(0.5f, 0.f)));
}

void BetDependentBarStage::removeEffectFromNode(Node* node) {
    if (!node) return;
    // Ends all the node's actions, moves included, and not just the three loops, so a move has to
    // be started after this call.
    node->stopAllActions();
    node->setSkewX(0.f);
    node->setSkewY(0.f);
    node->setRotation(0.f);
    node->setScale(1.f);
}

void BetDependentBarStage::raiseTankBy(int n) {
    const float duration = beginTankRaise(n);
    if (m_sThemeTag == "zombie") {
        if (m_pZombieSprite)
            m_pZombieSprite->runAction(MoveTo::create(10.f * duration, getTankProgressHeaderPosition()));
    } else if (m_pTankLevelNode) {
        m_pTankLevelNode->runAction(MoveTo::create(duration, getTankProgressHeaderPosition()));
    }
    if (m_pTankLevelNode) {
        if (ParticleSystemQuad* swarm = Tools::emitterByStage("BarSwarmEffect")) {
            const Size size = m_pTankLevelNode->getContentSize();
            swarm->setPosition(Vec2(0.5f * size.width, 0.75f * size.height));
            // Grouped particles travel with the emitter, so the swarm stays around the marker as
            // it moves. It emits for the length of the raise and removes itself afterwards.
            swarm->setPositionType(ParticleSystem::PositionType::GROUPED);
            swarm->setDuration(duration);
            swarm->setAutoRemoveOnFinish(true);
            m_pTankLevelNode->addChild(swarm);
        }
    }
    // The cast drops the fraction: a raise of 2.7 seconds waits 2, and one under a second opens
    // the popup at once, except in the zombie theme, which does not use the value.
    if (m_nBarSymbolsCollected >= m_nBarSymbolsGoal) goalAchieved(static_cast<int>(duration));
}

void BetDependentBarStage::updateRaiseBarSymbolsTankLabels(float) {
    if (countTankLabelsDown(schedule_selector(BarStage::updateRaiseBarSymbolsTankLabels))) {
        if (m_pTankLevelNode) {
            Tools::stopAndRemoveAllSubEmitters(m_pTankLevelNode);
            m_pTankLevelNode->setScale(1.f);
        }
        stopTankSound();
        resetLabels();
    }
    // Counts up to the new total as the remainder shrinks: with 30 collected and 5 still to count,
    // the label reads 25.
    setBarSymbolsCollectedLabel(m_nBarSymbolsCollected - m_nLabelCountRemaining);
}

void BetDependentBarStage::drainTankBy(int n) {
    const float duration = beginTankDrain(n);
    if (m_pTankLevelNode) m_pTankLevelNode->runAction(MoveTo::create(duration, getTankProgressHeaderPosition()));
    // One count per tick over the drain's length.
    const float tick = n > 0 && duration > 0.f ? duration / static_cast<float>(n) : kLabelTick;
    m_nLabelCountRemaining = n;
    m_nLabelStep = n > 0 ? tankLabelStep(n, duration / tick) : 1;
    schedule(schedule_selector(BarStage::updateDrainBarSymbolsTankLabels), tick);
}

void BetDependentBarStage::updateDrainBarSymbolsTankLabels(float) {
    // The selector has to be the same one that drainTankBy scheduled.
    if (countTankLabelsDown(schedule_selector(BarStage::updateDrainBarSymbolsTankLabels))) {
        if (m_pTankLevelNode) {
            Tools::stopAndRemoveAllSubEmitters(m_pTankLevelNode);
            m_pTankLevelNode->setScale(1.f);
        }
        if (m_sThemeTag != "zombie") resetTank();
    }
    // Counts down: the amount still to drain plus what the tank keeps. With nothing kept, a
    // remainder of 100 shows 100.
    setBarSymbolsCollectedLabel(m_nLabelCountRemaining + m_nBarSymbolsCollected);
}

// ---- particles and prize labels ---------------------------------------------------------------------------

void BetDependentBarStage::shootBarSymbolsToTank() {
    if (numOfBarSymbolsInResult() <= 0) return;
    if (SoundHelper* sound = getSharedSoundHelper())
        m_nTankSoundId = sound->playStageEffect("particle_fly.mp3", m_sThemeTag);
    runAction(Sequence::create(DelayTime::create(0.95f), TZFuncHelper::create([this] {
                                   if (SoundHelper* sound = getSharedSoundHelper()) {
                                       sound->playStageEffect("particle_fly.mp3", m_sThemeTag);
                                   }
                               }),
                               nullptr));
    shootEachBarSymbolAt(m_pTankHead ? getGlobalPositionForNode(m_pTankHead) : Vec2());
}

// Sends one shot from a symbol to the target and floats the amount above it. Two themes move the
// emitter itself; the others leave it at the symbol and let the particles fly the distance.
void BetDependentBarStage::shootBarSymbolsFromSymbol(SymbolSprite* symbol, const Vec2& target) {
    if (!symbol) return;
    const Rect r = symbol->getRect();
    Sprite* picture = symbol->getM_sprite();
    const bool flying = m_sThemeTag == "zombie" || m_sThemeTag == "jolly_easter";
    if (ParticleSystemQuad* shot = Tools::emitterByStage("shootingBarParticles")) {
        shot->setAutoRemoveOnFinish(true);
        // The emitter may remove itself when it finishes, before the delayed removal below runs.
        // This reference, copied into the callback, keeps the pointer valid until then.
        RefPtr<ParticleSystemQuad> held(shot);
        if (flying) {
            shot->setPosition(Vec2(r.getMinX(), r.getMinY() + r.size.height));
            addChild(shot, 16);
            const Vec2 to = m_sThemeTag == "zombie" ? target - Vec2(40.f, 0.f) : target;
            shot->runAction(EaseInOut::create(MoveTo::create(kShotLife, to), 2.f));
            runAction(Sequence::create(
                DelayTime::create(kShotLife + 0.25f),
                TZFuncHelper::create([this, held] { removeBackgroundEmitter(this, held.get()); }), nullptr));
        } else if (picture) {
            const Vec2 from = picture->getPosition();
            const Size size = picture->getContentSize();
            shot->setPosition(from);
            shot->setPosVar(Vec2(size.width / 6.f, size.height / 6.f));
            shot->setLife(kShotLife);
            shot->setDuration(kShotLife);
            shot->setLifeVar(0.f);
            // Speed and life belong together: each particle lives 0.7 seconds with no variance, so
            // the speed is worked out for that same time to end the flight at the target.
            shot->setSpeed(Tools::speedFromSource(from, target, kShotLife));
            // A symbol worth 20 keeps the emitter's own rate; one worth 40 doubles it.
            shot->setEmissionRate(shot->getEmissionRate() *
                                  (static_cast<float>(BarStage::getBarSymbolsWonPerBarSymbol()) / 20.f));
            // atan2 with x first measures clockwise from straight up; the negation and the 90 turn
            // that into degrees anticlockwise from the right. A target straight above gives 90,
            // one to the right gives 0.
            shot->setAngle(
                static_cast<float>(std::atan2(target.x - from.x, target.y - from.y) * -57.29577951308232 + 90.0));
            addChild(shot, 16);
            runAction(Sequence::create(
                DelayTime::create(kShotLife),
                TZFuncHelper::create([this, held] { removeBackgroundEmitter(this, held.get()); }), nullptr));
        }
    }
    const double lineBet = getLineBetInCurrentCurrency();
    // Below one no amount is floated, though the shot has already been sent.
    if (lineBet < 1.0) return;
    double amount = 0.0;
    if (m_eBetCurrencyType == 0 || m_eBetCurrencyType == 2) amount = lineBet;
    if (m_eBetCurrencyType == 1) amount = lineBet * kGemPotFactor;
    m_pSymbolPrizeNode = Node::create();
    if (m_sThemeTag == "jolly_easter") {
        m_pSymbolPrizeNode->setPosition(Vec2(r.getMinX(), r.getMinY() + r.size.height));
    } else {
        m_pSymbolPrizeNode->setPosition(Vec2(r.getMinX() - 0.35f * r.size.width, r.getMinY() + 1.3f * r.size.height));
    }
    addChild(m_pSymbolPrizeNode, 8);
    m_pSymbolPrizeLabel =
        themeLabel("+" + Tools::convertDoubleToStringWithOrderOfMagnitude(amount), "symbols_prize_font", m_sThemeTag);
    if (m_pSymbolPrizeLabel) {
        m_pSymbolPrizeNode->addChild(m_pSymbolPrizeLabel);
        // The node goes with its label, so a later label does not leave an empty node behind.
        Node* node = m_pSymbolPrizeNode;
        m_pSymbolPrizeLabel->runAction(Sequence::create(DelayTime::create(kShotLife), FadeOut::create(1.f),
                                                        TZFuncHelper::create([this, node] {
                                                            // Another symbol may have put its own node in the
                                                            // members during the 1.7 seconds, and those must not
                                                            // be cleared. The captured pointer is only compared,
                                                            // never followed.
                                                            if (m_pSymbolPrizeNode == node) {
                                                                m_pSymbolPrizeNode = nullptr;
                                                                m_pSymbolPrizeLabel = nullptr;
                                                            }
                                                        }),
                                                        nullptr));
        // The wait equals the label's 0.7 second delay plus its 1 second fade, so the node goes
        // once the text has faded.
        m_pSymbolPrizeNode->runAction(
            Sequence::create(DelayTime::create(kShotLife + 1.f), RemoveSelf::create(), nullptr));
    }
    addEffectToNode(m_pSymbolPrizeNode);
}
