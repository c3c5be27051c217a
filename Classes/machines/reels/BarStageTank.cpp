/*
 * Builds the tank beside the reels and animates it between two levels. The marker is a child of
 * the fill and carries the count label, while the head carries the goal label, so a missing
 * picture also leaves out what hangs on it. Raise and drain expect the count to be changed
 * already: they move fill and marker to the stored level while a scheduled tick counts the label
 * towards the same number. Both directions share one remaining count and one step, so only one of
 * them may run at a time, and resetTank ends whichever is active. A raise that reaches the goal
 * opens the popup when its time is up, and a drain closes with resetTank.
 */
#include <algorithm>
#include <cmath>
#include <new>

#include "actions/Actions.h"
#include "base/Ref.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/BarStage.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Image.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "stage/PositionSetting.h"
#include "stage/StageTank.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

const char* const kFallbackFont = "generic-numbers-font-regular";

}  // namespace

Sprite* BarStage::themePicture(const std::string& file, const Size& standIn, const char* owner) {
    return StandInPicture::create(file, standIn, owner);
}

MenuItem* BarStage::themeButton(const std::string& normal, const std::string& pressed, Ref* target,
                                SEL_MenuHandler selector, const Size& standIn, const char* owner) {
    return PictureButton::createShown(normal, pressed, target, selector, standIn, owner);
}

namespace {

// The stand-in sizes of the tank's pictures (design points): the upright tank fits the column between the
// reels and the window's right edge, under the right line markers (the layout's "tankBar").
Size tankStandIn(const std::string& name) {
    struct Entry {
        const char* name;
        float width;
        float height;
    };
    static const Entry kSizes[] = {
        {"tank_progress", 48.f, 220.f},     {"tank_bar", 60.f, 240.f}, {"tank_head", 90.f, 60.f},
        {"tank_progress_head", 60.f, 44.f}, {"zombie", 90.f, 110.f},   {"zombie_bones", 120.f, 40.f},
    };
    for (const Entry& entry : kSizes) {
        if (name == entry.name) return Size(entry.width, entry.height);
    }
    // The brain pictures of the zombie.
    return Size(80.f, 70.f);
}

}  // namespace

Sprite* BarStage::tankPicture(const std::string& name) {
    return themePicture(Tools::imageNameByStage(name), tankStandIn(name), "BarStage");
}

LabelBMFont* BarStage::tankLabel(const std::string& text, const std::string& font) {
    const std::string file = Tools::fontBonusForName(font);
    // The fallback font may fail to load as well, so the result can still be null and callers have
    // to check it.
    if (LabelBMFont* label = LabelBMFont::create(text, file)) return label;
    SmartLogger::log("BarStage::tankLabel - no font %s, the shared numbers stand in", file.c_str());
    return LabelBMFont::create(text, Tools::fontNameForName(kFallbackFont));
}

void BarStage::loadTankFrame() {
    const float margin = Tools::getLeftMargin();
    // The layout points do not include the screen's left margin, so it is added to x for each part
    // placed here.
    auto place = [margin](Node* node, const char* point) {
        Vec2 p = PositionSetting::returnPosition(point);
        p.x += margin;
        node->setPosition(p);
    };
    if (Sprite* fill = tankPicture("tank_progress")) {
        m_pTankProgress = Tools::createProgressBar(Tools::PROGRESS_BAR_VERTICAL, fill);
    }
    if (m_pTankProgress) {
        // The midpoint is where a bar-type progress grows from; at the lower edge the tank fills
        // from the bottom up.
        m_pTankProgress->setMidpoint(Vec2(0.f, 0.f));
        place(m_pTankProgress, "tankProgress");
        // The fill lies one level above the bar and the head. Those two share level 5, where the
        // one added later, the head, is drawn on top.
        addChild(m_pTankProgress, 6);
    }
    m_pTankBar = tankPicture("tank_bar");
    if (m_pTankBar) {
        place(m_pTankBar, "tankBar");
        addChild(m_pTankBar, 5);
    }
    m_pTankHead = tankPicture("tank_head");
    if (m_pTankHead) {
        place(m_pTankHead, "tankHead");
        addChild(m_pTankHead, 5);
    }
}

int BarStage::tankLabelStep(int n, float ticks) {
    return StageTank::labelStep(n, ticks);
}

void BarStage::loadTank() {
    loadTankFrame();
    if (m_pTankHead) {
        m_pBarSymbolsGoalLabel = tankLabel("0", "tank_goal_font");
        if (m_pBarSymbolsGoalLabel) {
            const Size head = m_pTankHead->getContentSize();
            m_pBarSymbolsGoalLabel->setPosition(Vec2(0.55f * head.width, head.height / 1.85f));
            m_pTankHead->addChild(m_pBarSymbolsGoalLabel, 1);
        }
    }
    if (m_pTankProgress) {
        m_pTankProgressHead = tankPicture("tank_progress_head");
        if (m_pTankProgressHead) {
            m_pTankProgressHead->setPosition(Vec2(0.5f * m_pTankProgress->getContentSize().width, 0.f));
            // As a child of the fill, the marker is positioned in the fill's coordinates, which is
            // the space levelPoint answers in. Its label is attached to it and travels along
            // without being moved itself.
            m_pTankProgress->addChild(m_pTankProgressHead, 7);
            m_pBarSymbolsCollectedLabel = tankLabel("0", "tank_fill_font");
            if (m_pBarSymbolsCollectedLabel) {
                const Size head = m_pTankProgressHead->getContentSize();
                m_pBarSymbolsCollectedLabel->setPosition(Vec2(0.5f * head.width, 0.5f * head.height));
                m_pTankProgressHead->addChild(m_pBarSymbolsCollectedLabel, 1);
            }
        }
    }
    // Both labels were created with a placeholder 0; this puts the stored count and goal in and
    // moves the marker to its level.
    resetTank();
}

// The height is the filled part of the progress picture: 750 of 1500 on a picture 220 high gives
// 110. The part is capped at 1, so a count of 1550 leaves the marker at the top edge. Without a
// fill or with a goal of 0 or less the answer is the origin, which avoids dividing by zero.
Vec2 BarStage::levelPoint() {
    if (!m_pTankProgress || m_nBarSymbolsGoal <= 0) return Vec2();
    const Size timer = m_pTankProgress->getContentSize();
    const float fill =
        std::min(static_cast<float>(m_nBarSymbolsCollected) / static_cast<float>(m_nBarSymbolsGoal), 1.f);
    return Vec2(0.5f * timer.width, timer.height * fill);
}

void BarStage::stopTankSound() {
    StageTank::stopSound(m_nTankSoundId);
}

void BarStage::resetTank() {
    if (m_pTankProgress) m_pTankProgress->stopAllActions();
    StageTank::resetHead(m_pTankProgressHead);
    resetTankFill();
    // Placed after the running animations are stopped, otherwise a move still in progress would
    // pull the marker away from the level again.
    if (m_pTankProgressHead) m_pTankProgressHead->setPosition(levelPoint());
    stopTankSound();
}

void BarStage::resetTankFill() {
    // Both ticks go, whichever is running: they share the remaining count, and one left scheduled
    // would keep overwriting the label set below.
    unschedule(schedule_selector(BarStage::updateRaiseBarSymbolsTankLabels));
    unschedule(schedule_selector(BarStage::updateDrainBarSymbolsTankLabels));
    resetLabels();
    if (m_pTankProgress && m_nBarSymbolsGoal > 0) {
        // The progress takes a percentage, so 375 of 1500 becomes 25.
        m_pTankProgress->setPercentage(static_cast<float>(m_nBarSymbolsCollected) / m_nBarSymbolsGoal * 100.f);
    }
}

void BarStage::resetLabels() {
    setBarSymbolsCollectedLabel(m_nBarSymbolsCollected);
    setBarSymbolsGoalLabel(m_nBarSymbolsGoal);
}

void BarStage::resetCollectedLabel() {
    setBarSymbolsCollectedLabel(m_nBarSymbolsCollected);
}

void BarStage::setBarSymbolsCollectedLabel(int n) {
    if (!m_pBarSymbolsCollectedLabel) return;
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    m_pBarSymbolsCollectedLabel->setString(
        resources->returnDoubleThousandCommaStringNoPoint(static_cast<double>(std::min(m_nBarSymbolsGoal, n))));
    // Goals from 1000 up have four digits or more and get a smaller label. On a low resolution
    // screen 0.5 replaces either value.
    float scale = m_nBarSymbolsGoal >= 1000 ? 0.8f : 1.f;
    if (!Tools::isHighRes()) scale = 0.5f;
    m_pBarSymbolsCollectedLabel->setScale(scale);
}

void BarStage::setBarSymbolsGoalLabel(int n) {
    if (!m_pBarSymbolsGoalLabel) {
        SmartLogger::log("barSymbolsGoalLabel is NULL and BarStage::setBarSymbolsGoalLabel is trying to use it");
        return;
    }
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    m_pBarSymbolsGoalLabel->setString(resources->returnDoubleThousandCommaStringNoPoint(static_cast<double>(n)));
    // The size follows the member and not n, so a caller that changes the goal has to update the
    // member first, as drainBarSymbolsTank does.
    m_pBarSymbolsGoalLabel->setScale(m_nBarSymbolsGoal >= 1000 ? 0.8f : 1.f);
}

// ---- raise and drain --------------------------------------------------------------------------------------

float BarStage::beginTankRaise(int n) {
    const float duration = static_cast<float>(n) / StageTank::kRaiseRate;
    if (m_pTankProgress && m_nBarSymbolsGoal > 0) {
        m_pTankProgress->runAction(
            ProgressTo::create(duration, static_cast<float>(m_nBarSymbolsCollected) / m_nBarSymbolsGoal * 100.f));
    }
    m_nLabelCountRemaining = n;
    m_nLabelStep = tankLabelStep(n, duration / StageTank::kLabelTick);
    schedule(schedule_selector(BarStage::updateRaiseBarSymbolsTankLabels), StageTank::kLabelTick);
    return duration;
}

// Pass the selector of the tick that is calling, since that is the one unscheduled when the count
// has run out.
bool BarStage::countTankLabelsDown(SEL_SCHEDULE tick) {
    if (!StageTank::countDown(m_nLabelCountRemaining, m_nLabelStep)) return false;
    unschedule(tick);
    return true;
}

void BarStage::raiseTankBy(int n) {
    const float duration = beginTankRaise(n);
    if (m_pTankProgressHead) {
        // Uses the duration returned by beginTankRaise so marker and fill move at the same pace.
        // The marker is optional: without it the label count and the popup below still go ahead.
        m_pTankProgressHead->runAction(MoveTo::create(duration, levelPoint()));
        StageTank::startPulse(m_pTankProgressHead, m_pPulseAction);
        StageTank::addSwarm(m_pTankProgressHead, "BarSwarmEffect_" + m_sThemeTag, duration);
    }
    if (m_nBarSymbolsCollected >= m_nBarSymbolsGoal) {
        // The sequence runs on the stage and not on a tank node, so stopping the tank's animations
        // does not cancel the popup. The wait equals the raise, which lets the player see the tank
        // fill up first.
        runAction(Sequence::create(DelayTime::create(duration),
                                   TZFuncHelper::create([this] { dispPersonalGoalWinLayer(); }), nullptr));
    }
}

void BarStage::updateRaiseBarSymbolsTankLabels(float) {
    if (countTankLabelsDown(schedule_selector(BarStage::updateRaiseBarSymbolsTankLabels))) {
        StageTank::settleHead(m_pTankProgressHead, m_pPulseAction);
        stopTankSound();
        resetLabels();
    }
    // The label is the final count minus what is still to come. On the last tick nothing remains,
    // so it lands exactly on the stored count.
    setBarSymbolsCollectedLabel(m_nBarSymbolsCollected - m_nLabelCountRemaining);
}

// The rate grows with the goal, so a full tank takes about 3.3 seconds at any size: 450 a second
// for a goal of 1500, 900 for 3000.
int BarStage::getDrainRate() {
    return static_cast<int>(std::ceil(static_cast<float>(m_nBarSymbolsGoal) / 100.f * 30.f));
}

float BarStage::beginTankDrain(int n) {
    // At least 1 a second, so a goal of 0 cannot turn the division below into one by zero.
    const int rate = std::max(getDrainRate(), 1);
    const float duration = static_cast<float>(n) / static_cast<float>(rate);
    if (m_pTankProgress && m_nBarSymbolsGoal > 0) {
        m_pTankProgress->runAction(
            ProgressFromTo::create(duration, m_pTankProgress->getPercentage(),
                                   static_cast<float>(m_nBarSymbolsCollected) / m_nBarSymbolsGoal * 100.f));
    }
    return duration;
}

void BarStage::drainTankBy(int n) {
    const float duration = beginTankDrain(n);
    // beginTankDrain moves only the fill, unlike beginTankRaise, which also sets up the label. The
    // remaining count, the step and the tick therefore have to be set here.
    m_nLabelCountRemaining = n;
    m_nLabelStep = tankLabelStep(n, duration / StageTank::kLabelTick);
    schedule(schedule_selector(BarStage::updateDrainBarSymbolsTankLabels), StageTank::kLabelTick);
    // Without the marker the label tick is already scheduled and will finish the drain; just the
    // movement and the particle stream are left out.
    if (!m_pTankProgressHead) return;
    m_pTankProgressHead->runAction(MoveTo::create(duration, levelPoint()));
    ParticleSystemQuad* stream =
        StageTank::addDrainStream(m_pTankProgressHead, "shootingBarParticles_" + m_sThemeTag, m_balanceLabelPosition);
    if (!stream) return;
    // The callback keeps its own reference to the emitter, so the particle system stays valid for
    // as long as the action may still call it, even if its parent has dropped it.
    RefPtr<ParticleSystemQuad> aimed(stream);
    StageTank::keepAiming(
        m_pTankProgressHead, [this, aimed] { adjustEmitterAngle(m_pTankProgressHead, aimed.get()); }, m_pDrainAction);
}

void BarStage::updateDrainBarSymbolsTankLabels(float) {
    if (countTankLabelsDown(schedule_selector(BarStage::updateDrainBarSymbolsTankLabels))) {
        StageTank::settleHead(m_pTankProgressHead, m_pDrainAction);
        // Brings labels, fill and marker to the stored state. After a goal collect this is an
        // empty tank with the doubled goal.
        resetTank();
    }
    // Mirror of the raise: the stored count is already the lower one, so what remains is added to
    // it. With 0 stored and 600 still to go the label reads 600.
    setBarSymbolsCollectedLabel(m_nLabelCountRemaining + m_nBarSymbolsCollected);
}

void BarStage::adjustEmitterAngle(Node* node, ParticleSystemQuad* emitter) {
    if (!node || !emitter) return;
    // The emitter's position is in its parent's space while the balance point is in world space,
    // so it is converted before the angle is taken. The node passed in has to be that parent.
    emitter->setAngle(StageTank::aimAngle(node->convertToWorldSpace(emitter->getPosition()), m_balanceLabelPosition));
}

// ---- particles and coins ----------------------------------------------------------------------------------

void BarStage::shootBarSymbolsToTank() {
    if (numOfBarSymbolsInResult() <= 0) return;
    if (SoundHelper* sound = getSharedSoundHelper())
        m_nTankSoundId = sound->playStageEffect("particle_fly.mp3", m_sThemeTag);
    // The filling sound waits 0.95 seconds so that it follows the flight sound. Both ids go into
    // the same member, so the later sound is the one stopTankSound refers to from then on.
    runAction(Sequence::create(DelayTime::create(0.95f), TZFuncHelper::create([this] {
                                   if (SoundHelper* sound = getSharedSoundHelper()) {
                                       m_nTankSoundId = sound->playStageEffect("tank_filling.mp3", m_sThemeTag);
                                   }
                               }),
                               nullptr));
    Vec2 target;
    if (m_pTankProgress && m_pTankProgressHead) {
        // The marker's position is relative to the fill, so the fill does the conversion to world
        // space. With either of them missing the target stays at the origin.
        target = m_pTankProgress->convertToWorldSpace(m_pTankProgressHead->getPosition());
    }
    shootEachBarSymbolAt(target);
}

// Walks the same cells with the same test as numOfBarSymbolsInResult, so the symbols that shoot
// are the ones that were counted.
void BarStage::shootEachBarSymbolAt(const Vec2& target) {
    for (int row = 0; row < 3; ++row) {
        for (int reel = 0; reel < kReelCount; ++reel) {
            SymbolSprite* symbol = getSymbolAtRow(row, reel);
            SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
            if (info && info->getNType() == kBarSymbolType) shootBarSymbolsFromSymbol(symbol, target);
        }
    }
}

void BarStage::shootBarSymbolsFromSymbol(SymbolSprite* symbol, const Vec2& target) {
    StageTank::shootFromSymbol(this, symbol, "shootingBarParticles_" + m_sThemeTag, target,
                               getBarSymbolsWonPerBarSymbol());
}

void BarStage::shootCoinsAtBalance(int n) {
    // The head is where the coins start from. Without it nothing is shown, and the payment is not
    // affected.
    if (!m_pTankHead) return;
    StageTank::shootCoinsAtBalance(this, m_pTankHead, n, "goal_coins.mp3", m_sThemeTag, "BarStage");
}

void BarStage::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    resources->removeSprite(m_pTankHead);
    resources->removeSprite(m_pTankBar);
    resources->removeSprite(m_pTankProgressHead);
    // The members are cleared with the sprites so that later calls meet a null check and not a
    // removed node. The two labels are children of the head and the marker and go with them.
    m_pTankHead = nullptr;
    m_pTankBar = nullptr;
    m_pTankProgressHead = nullptr;
    m_pBarSymbolsGoalLabel = nullptr;
    m_pBarSymbolsCollectedLabel = nullptr;
    // The progress is just hidden and its pointer kept, so code that tests m_pTankProgress still
    // finds it after this call.
    if (m_pTankProgress) m_pTankProgress->setVisible(false);
    BaseStage::removeSceneCache();
}
