#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "app/ShellGlobals.h"
#include "base/Director.h"
#include "base/Ref.h"
#include "data/ResourceManager.h"
#include "events/ValentineBaseStage.h"
#include "labels/LabelTTF.h"
#include "machines/BarStage.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "net/SmartLogger.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr float kRaiseRate = 25.f;
constexpr float kLabelTick = 0.1f;
constexpr float kShotLife = 0.7f;
constexpr float kDrainLife = 1.4f;
constexpr double kDegreesPerRadian = 57.29577951308232;
const char* const kLabelFont = "Arial Rounded MT Bold.ttf";

float aimAngle(const Vec2& from, const Vec2& to) {
    return static_cast<float>(90.0 - std::atan2(to.x - from.x, to.y - from.y) * kDegreesPerRadian);
}

// The tank's pictures of the machine's package, with stand-ins of these design sizes while it is missing.
Sprite* tankPicture(const char* name, float width, float height) {
    return BarStage::themePicture(Tools::imageNameByStage(name), Size(width, height), "ValentineBaseStage");
}

int labelStep(int n, float ticks) {
    if (ticks <= 0.f) return std::max(n, 1);
    return std::max(static_cast<int>(std::ceil(static_cast<float>(n) / ticks)), 1);
}

}  // namespace

// ---- building the tank ------------------------------------------------------------------------------------

void ValentineBaseStage::loadHeartTank() {
    const Size window = Director::getInstance()->getWinSize();
    if (Sprite* fill = tankPicture("hearts_tank_progress", 40.f, 220.f)) {
        fill->setAnchorPoint(Vec2(0.f, 0.f));
        m_pTankBar = Tools::createProgressBar(Tools::PROGRESS_BAR_VERTICAL, fill);
    }
    if (!m_pTankBar) {
        SmartLogger::log("ValentineBaseStage::loadHeartTank - no tank bar, the machine plays without its tank");
        return;
    }
    const Size bar = m_pTankBar->getContentSize();
    m_pTankBar->setAnchorPoint(Vec2(0.f, 0.5f));
    m_pTankBar->setTag(kTankBarTag);
    m_pTankBar->setPosition(Vec2(1.8f * bar.width, 0.5f * window.height));
    addChild(m_pTankBar, 6);

    m_pTankFrame = tankPicture("hearts_tank_bar", 60.f, 250.f);
    if (m_pTankFrame) {
        const Size frame = m_pTankFrame->getContentSize();
        m_pTankFrame->setPosition(Vec2(0.5f * bar.width, frame.height / 2.25f));
        m_pTankBar->addChild(m_pTankFrame, -1);
        m_pBrownHeart = tankPicture("hearts_tank_heart-brown", 70.f, 64.f);
        if (m_pBrownHeart) {
            m_pBrownHeart->setPosition(Vec2(0.5f * frame.width, frame.height));
            m_pTankFrame->addChild(m_pBrownHeart);
            m_pGoalLabel = relabel(nullptr, m_pBrownHeart, "0", 12.5f);
        }
    }
    if (m_pBrownHeart) {
        const Size heart = m_pBrownHeart->getContentSize();
        m_pToolTipButton = MenuItem::create(this, menu_selector(ValentineBaseStage::onToolTipPressed));
        if (m_pToolTipButton) {
            m_pToolTipButton->setContentSize(heart);
            m_pToolTipButton->setTag(kToolTipTag);
            m_pToolTipButton->setPosition(
                Vec2(Tools::getCenterScreenX() - 4.9f * heart.width, Tools::getCenterScreenY() + 1.8f * heart.width));
            if (Menu* menu = Menu::create(m_pToolTipButton, nullptr)) {
                menu->setPosition(Vec2::ZERO);
                menu->setTouchPriority(-259);
                addChild(menu, 15);
            }
        }
    }
    m_pRedHeart = tankPicture("hearts_tank_heart-red", 56.f, 50.f);
    if (m_pRedHeart) {
        m_pRedHeart->setAnchorPoint(Vec2(0.5f, 0.8f));
        m_pRedHeart->setPosition(Vec2(0.5f * bar.width, 0.f));
        m_pTankBar->addChild(m_pRedHeart);
        m_pCollectedLabel = relabel(nullptr, m_pRedHeart, "0", 10.5f);
    }
    resetHeartTank();
}

LabelTTF* ValentineBaseStage::relabel(LabelTTF* label, Node* parent, const std::string& text, float baseSize) {
    if (label && label->getString().size() == text.size()) {
        label->setString(text);
        return label;
    }
    if (!parent) return label;
    // The first label takes the base size; later ones shrink as the text grows.
    const float size = label ? std::max(7.f, baseSize + 1.f - 0.5f * static_cast<float>(text.size())) : baseSize;
    LabelTTF* fresh = LabelTTF::create(text, kLabelFont, size * g_rScale);
    if (!fresh) {
        SmartLogger::log("ValentineBaseStage::relabel - no label for %s", text.c_str());
        if (label) label->setString(text);
        return label;
    }
    fresh->setColor(Color3B::WHITE);
    const Size heart = parent->getContentSize();
    fresh->setPosition(Vec2(0.5f * heart.width, heart.height / 1.7f));
    if (label) label->removeFromParentAndCleanup(true);
    parent->addChild(fresh, 1);
    return fresh;
}

// ---- labels -----------------------------------------------------------------------------------------------

std::string ValentineBaseStage::heartsLabelText(int n, int plainUpTo) {
    char text[32];
    if (n <= plainUpTo) {
        std::snprintf(text, sizeof text, "%d", n);
    } else if (n <= 1000000) {
        const int digit = n / 100 % 10;
        if (digit != 0) {
            std::snprintf(text, sizeof text, "%d.%dK", n / 1000, digit);
        } else {
            std::snprintf(text, sizeof text, "%dK", n / 1000);
        }
    } else {
        const int digit = n / 100000 % 10;
        if (digit != 0) {
            std::snprintf(text, sizeof text, "%d.%dM", n / 1000000, digit);
        } else {
            std::snprintf(text, sizeof text, "%dM", n / 1000000);
        }
    }
    return text;
}

void ValentineBaseStage::setHeartsCollectedLabel(int n) {
    m_pCollectedLabel = relabel(m_pCollectedLabel, m_pRedHeart, heartsLabelText(n, 1000), 10.5f);
}

void ValentineBaseStage::setHeartsGoalLabel(int n) {
    if (m_pGoalLabel) m_pGoalLabel->setString(heartsLabelText(n, 10000));
}

void ValentineBaseStage::resetLabels() {
    setHeartsCollectedLabel(m_nHeartsCollected);
    m_pGoalLabel = relabel(m_pGoalLabel, m_pBrownHeart, heartsLabelText(m_nHeartsGoal, 10000), 12.5f);
}

float ValentineBaseStage::tankPercentage() const {
    if (m_nHeartsGoal <= 0) return 0.f;
    return static_cast<float>(m_nHeartsCollected) / static_cast<float>(m_nHeartsGoal) * 100.f;
}

Vec2 ValentineBaseStage::redHeartPoint() const {
    if (!m_pTankBar || m_nHeartsGoal <= 0) return Vec2();
    const Size bar = m_pTankBar->getContentSize();
    const float fill = std::clamp(static_cast<float>(m_nHeartsCollected) / static_cast<float>(m_nHeartsGoal), 0.f, 1.f);
    return Vec2(0.5f * bar.width, bar.height * fill);
}

void ValentineBaseStage::stopTankSound() {
    if (m_nTankSoundId == 0) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopEffect(m_nTankSoundId);
    m_nTankSoundId = 0;
}

void ValentineBaseStage::resetHeartTank() {
    if (m_pTankBar) m_pTankBar->stopAllActions();
    if (m_pRedHeart) {
        m_pRedHeart->stopAllActions();
        Tools::stopAndRemoveAllSubEmitters(m_pRedHeart);
        m_pRedHeart->setScale(1.f);
    }
    unschedule(schedule_selector(ValentineBaseStage::updateRaiseHeartTankLabels));
    unschedule(schedule_selector(ValentineBaseStage::updateDrainHeartTankLabels));
    m_nLabelRemaining = 0;
    resetLabels();
    if (m_pTankBar) m_pTankBar->setPercentage(tankPercentage());
    if (m_pRedHeart) m_pRedHeart->setPosition(redHeartPoint());
    stopTankSound();
}

void ValentineBaseStage::updateRaiseHeartTankLabels(float) {
    m_nLabelRemaining -= m_nLabelStep;
    if (m_nLabelRemaining < 1) {
        unschedule(schedule_selector(ValentineBaseStage::updateRaiseHeartTankLabels));
        m_nLabelRemaining = 0;
        if (m_pRedHeart) {
            if (m_pPulseAction) m_pRedHeart->stopAction(m_pPulseAction);
            Tools::stopAndRemoveAllSubEmitters(m_pRedHeart);
            m_pRedHeart->setScale(1.f);
        }
        stopTankSound();
        resetLabels();
    }
    setHeartsCollectedLabel(m_nHeartsCollected - m_nLabelRemaining);
}

void ValentineBaseStage::updateDrainHeartTankLabels(float) {
    m_nLabelRemaining -= m_nLabelStep;
    if (m_nLabelRemaining < 1) {
        unschedule(schedule_selector(ValentineBaseStage::updateDrainHeartTankLabels));
        m_nLabelRemaining = 0;
        if (m_pRedHeart) {
            if (m_pDrainAimAction) m_pRedHeart->stopAction(m_pDrainAimAction);
            Tools::stopAndRemoveAllSubEmitters(m_pRedHeart);
            m_pRedHeart->setScale(1.f);
        }
        resetHeartTank();
    }
    setHeartsCollectedLabel(m_nHeartsCollected + m_nLabelRemaining);
}

// ---- fill and drain ---------------------------------------------------------------------------------------

void ValentineBaseStage::raiseHeartTankBy(int n) {
    const float duration = static_cast<float>(n) / kRaiseRate;
    if (m_pTankBar) m_pTankBar->runAction(ProgressTo::create(duration, tankPercentage()));
    m_nLabelRemaining = n;
    m_nLabelStep = labelStep(n, duration / kLabelTick);
    schedule(schedule_selector(ValentineBaseStage::updateRaiseHeartTankLabels), kLabelTick);
    if (m_pRedHeart) {
        m_pRedHeart->runAction(MoveTo::create(duration, redHeartPoint()));
        Action* pulse =
            RepeatForever::create(Sequence::create(ScaleTo::create(0.4f, 1.1f), ScaleTo::create(0.15f, 1.f), nullptr));
        if (m_pPulseAction) m_pPulseAction->release();
        m_pPulseAction = pulse;
        if (pulse) {
            pulse->retain();
            m_pRedHeart->runAction(pulse);
        }
        if (ParticleSystemQuad* swarm = Tools::emitterForName("heartSwarmEffect")) {
            const Size heart = m_pRedHeart->getContentSize();
            swarm->setPosition(Vec2(0.5f * heart.width, 0.75f * heart.height));
            swarm->setPositionType(ParticleSystem::PositionType::GROUPED);
            swarm->setDuration(duration);
            swarm->setPosVar(Vec2(heart.width / 3.f, heart.height / 6.f));
            swarm->setAutoRemoveOnFinish(true);
            m_pRedHeart->addChild(swarm);
        }
    }
    if (m_nHeartsCollected >= m_nHeartsGoal) {
        runAction(Sequence::create(DelayTime::create(duration),
                                   TZFuncHelper::create([this] { dispPersonalGoalWinLayer(); }), nullptr));
    }
}

void ValentineBaseStage::drainHeartTankBy(int n) {
    // The rate of the goal just reached: the goal doubles after the drain starts.
    const int rate = std::max(getHeartDrainRate(), 1);
    const float duration = static_cast<float>(n) / static_cast<float>(rate);
    if (m_pTankBar) {
        m_pTankBar->runAction(ProgressFromTo::create(duration, m_pTankBar->getPercentage(), tankPercentage()));
    }
    m_nLabelRemaining = n;
    m_nLabelStep = labelStep(n, duration / kLabelTick);
    schedule(schedule_selector(ValentineBaseStage::updateDrainHeartTankLabels), kLabelTick);
    if (!m_pRedHeart) return;
    m_pRedHeart->runAction(MoveTo::create(duration, redHeartPoint()));
    ParticleSystemQuad* stream = Tools::emitterForName("shootingHearts");
    if (!stream) return;
    const Size heart = m_pRedHeart->getContentSize();
    stream->setDuration(ParticleSystem::DURATION_INFINITY);
    stream->setPosition(Vec2(0.5f * heart.width, 0.75f * heart.height));
    stream->setPosVar(Vec2(heart.width / 6.f, heart.height / 6.f));
    stream->setLife(kDrainLife);
    stream->setLifeVar(0.f);
    stream->setSpeed(Tools::speedFromSource(m_pRedHeart->getPosition(), m_drainTarget, kDrainLife));
    m_pRedHeart->addChild(stream, 21);
    RefPtr<ParticleSystemQuad> aimed(stream);
    Action* aim = RepeatForever::create(Sequence::create(
        DelayTime::create(kLabelTick),
        TZFuncHelper::create([this, aimed] { adjustEmitterAngle(m_pRedHeart, aimed.get()); }), nullptr));
    if (m_pDrainAimAction) m_pDrainAimAction->release();
    m_pDrainAimAction = aim;
    if (aim) {
        aim->retain();
        m_pRedHeart->runAction(aim);
    }
}

void ValentineBaseStage::adjustEmitterAngle(Node* sender, ParticleSystemQuad* emitter) {
    if (!sender || !emitter) return;
    const Vec2 from = convertToNodeSpace(sender->convertToWorldSpace(emitter->getPosition()));
    emitter->setAngle(aimAngle(from, convertToNodeSpace(m_drainTarget)));
}

// ---- particles and coins ----------------------------------------------------------------------------------

void ValentineBaseStage::shootHeartsToTank() {
    if (numOfHeartSymbols() <= 0) return;
    if (SoundHelper* sound = getSharedSoundHelper())
        m_nTankSoundId = sound->playStageEffect("heart_tank_filling.mp3", g_sCurrentTheme);
    Vec2 target;
    if (m_pTankBar && m_pRedHeart) target = m_pTankBar->convertToWorldSpace(m_pRedHeart->getPosition());
    for (int row = 0; row < 3; ++row) {
        for (int reel = 0; reel < kReelCount; ++reel) {
            SymbolSprite* symbol = getSymbolAtRow(row, reel);
            SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
            if (info && info->getNType() == kHeartSymbolType) shootHeartsFromSymbol(symbol, target);
        }
    }
}

void ValentineBaseStage::shootHeartsFromSymbol(SymbolSprite* symbol, const Vec2& target) {
    Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
    if (!picture) return;
    ParticleSystemQuad* shot = Tools::emitterForName("shootingHearts");
    if (!shot) return;
    const Vec2 to(target.x - Tools::getLeftMargin(), target.y);
    const Vec2 from = picture->getPosition();
    const Size size = picture->getContentSize();
    shot->setPosition(from);
    shot->setPosVar(Vec2(size.width / 6.f, size.height / 6.f));
    shot->setLife(kShotLife);
    shot->setLifeVar(0.f);
    shot->setSpeed(Tools::speedFromSource(from, to, kShotLife));
    shot->setEmissionRate(shot->getEmissionRate() * (static_cast<float>(getHeartsWonPerHeartSymbol()) / 20.f));
    shot->setAngle(aimAngle(from, to));
    shot->setAutoRemoveOnFinish(true);
    addChild(shot, 21);
    RefPtr<ParticleSystemQuad> held(shot);
    runAction(Sequence::create(DelayTime::create(kShotLife),
                               TZFuncHelper::create([this, held] { removeBackgroundEmitter(this, held.get()); }),
                               nullptr));
}

void ValentineBaseStage::shootCoinsAtBalance(int count) {
    if (!m_pBrownHeart) return;
    const Vec2 target = getGlobalBalancePosition();
    const Vec2 start = getGlobalPositionForNode(m_pBrownHeart);
    const std::string file = Tools::imageNameForName("Others/SelectThemeScreen/collectCoin");
    for (int i = 0; i < count; ++i) {
        Sprite* coin = Sprite::create(file);
        if (!coin) {
            SmartLogger::log("ValentineBaseStage::shootCoinsAtBalance - no picture %s", file.c_str());
            return;
        }
        coin->setPosition(start);
        coin->setVisible(false);
        coin->setScale(0.6f);
        if (coin->getTexture()) coin->getTexture()->setAntiAliasTexParameters();
        addChild(coin, 9);
        BezierConfig flight;
        flight.controlPoint_1 = Vec2(target.x + 60.f, target.y);
        flight.controlPoint_2 = Vec2(target.x + 20.f, target.y);
        flight.endPosition = target;
        const float seconds = 1.f / static_cast<float>(RandomSource::next() % 5 + 1);
        coin->runAction(Sequence::create(DelayTime::create(0.1f * static_cast<float>(i)), Show::create(),
                                         BezierTo::create(seconds, flight), TZFuncHelper::create([this] {
                                             if (SoundHelper* sound = getSharedSoundHelper()) {
                                                 sound->playStageEffect("valentine_personal_goal_coins.mp3",
                                                                        g_sCurrentTheme);
                                             }
                                         }),
                                         RemoveSelf::create(), nullptr));
    }
}

void ValentineBaseStage::removeCoinSprite(Node*, Node* sprite) {
    if (sprite && sprite->getParent() == this) removeChild(sprite, true);
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->playStageEffect("valentine_personal_goal_coins.mp3", g_sCurrentTheme);
}

// ---- the tooltip ------------------------------------------------------------------------------------------

void ValentineBaseStage::onToolTipPressed(Ref*) {
    if (!m_pToolTipButton) return;
    if (m_pToolTipButton->getChildrenCount() > 0) {
        m_pToolTipButton->removeAllChildrenWithCleanup(true);
        return;
    }
    Sprite* tip = tankPicture("tool_tip", 260.f, 90.f);
    if (!tip) return;
    const float height = m_pRedHeart ? m_pRedHeart->getContentSize().height : 0.f;
    tip->setPosition(Vec2(m_pToolTipButton->getContentSize().width, 0.75f * height));
    tip->setAnchorPoint(Vec2(0.f, 0.5f));
    tip->setOpacity(0);
    m_pToolTipButton->addChild(tip, 15);
    tip->runAction(Sequence::create(FadeIn::create(0.5f), DelayTime::create(6.f), FadeOut::create(1.f),
                                    RemoveSelf::create(), nullptr));
}

void ValentineBaseStage::removeToolTip(Node* sender, Node* sprite) {
    if (sender && sprite && sprite->getParent() == sender) sender->removeChild(sprite, true);
}

void ValentineBaseStage::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    resources->removeSprite(m_pBrownHeart);
    resources->removeSprite(m_pTankFrame);
    resources->removeSprite(m_pRedHeart);
    m_pBrownHeart = nullptr;
    m_pTankFrame = nullptr;
    m_pRedHeart = nullptr;
    m_pCollectedLabel = nullptr;
    m_pGoalLabel = nullptr;
    if (m_pTankBar) m_pTankBar->setVisible(false);
    BaseStage::removeSceneCache();
}
