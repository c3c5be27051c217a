/*
 * Builds the heart tank beside the reels and animates it. Callers change m_nHeartsCollected first
 * and then start a fill or drain, so the methods here treat the member as the end value and run
 * the picture and label towards it. Fill and drain share one countdown, m_nLabelRemaining and
 * m_nLabelStep, which a scheduled tick works off while actions move the bar and the red heart.
 * resetHeartTank ends either animation and snaps the display to the stored values. A fill that
 * reaches the goal also opens the prize popup once its time has run.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/Ref.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "events/ValentineBaseStage.h"
#include "labels/LabelTTF.h"
#include "machines/reels/BarStage.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "stage/StageTank.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolSprite.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

const char* const kLabelFont = "Arial Rounded MT Bold.ttf";

// The tank's pictures of the machine's package, with stand-ins of these design sizes while it is missing.
Sprite* tankPicture(const char* name, float width, float height) {
    return BarStage::themePicture(Tools::imageNameByStage(name), Size(width, height), "ValentineBaseStage");
}

}  // namespace

// ---- building the tank ------------------------------------------------------------------------------------

void ValentineBaseStage::loadHeartTank() {
    // init sets the collected hearts and the goal before calling this, because the closing reset
    // displays them. The red heart and the frame are children of the bar, the brown heart is a
    // child of the frame, and each label is a child of its heart.
    const Size window = Director::getInstance()->getWinSize();
    if (Sprite* fill = tankPicture("hearts_tank_progress", 40.f, 220.f)) {
        fill->setAnchorPoint(Vec2(0.f, 0.f));
        m_pTankBar = Tools::createProgressBar(Tools::PROGRESS_BAR_VERTICAL, fill);
    }
    // Without the bar the other tank pointers stay null too, and the methods below check for that.
    // Hearts are still counted and the popup still opens, since raiseHeartTankBy schedules it
    // without needing a node.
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
        // The negative order draws the frame behind the bar's fill.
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
            // A plain item has no picture to take a size from, so the brown heart's size becomes
            // its touch area.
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
        // Anchored at 80% of its height, the heart hangs mostly below the fill level that its
        // position marks.
        m_pRedHeart->setAnchorPoint(Vec2(0.5f, 0.8f));
        m_pRedHeart->setPosition(Vec2(0.5f * bar.width, 0.f));
        m_pTankBar->addChild(m_pRedHeart);
        m_pCollectedLabel = relabel(nullptr, m_pRedHeart, "0", 10.5f);
    }
    resetHeartTank();
}

// Returns the label that now shows the text, which may be a new node. The caller must store the
// result, because the old label is removed once its replacement exists.
LabelTTF* ValentineBaseStage::relabel(LabelTTF* label, Node* parent, const std::string& text, float baseSize) {
    // With an equal length the font size would not change, so the node is reused. This keeps the
    // frequent countdown ticks cheap.
    if (label && label->getString().size() == text.size()) {
        label->setString(text);
        return label;
    }
    if (!parent) return label;
    // The first label takes the base size; later ones shrink as the text grows.
    const float size = label ? std::max(7.f, baseSize + 1.f - 0.5f * static_cast<float>(text.size())) : baseSize;
    // With base size 10.5, a replacement of four characters gets 10.5 + 1 - 2 = 9.5, and from nine
    // characters on the floor of 7 applies.
    LabelTTF* fresh = LabelTTF::create(text, kLabelFont, size * g_rScale);
    if (!fresh) {
        SmartLogger::log("ValentineBaseStage::relabel - no label for %s", text.c_str());
        // The old label stays in use with its old font size, so the number shown is still right.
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
        // Digits are cut, not rounded: 1290 gives digit 2 and "1.2K", while 1050 gives digit 0 and
        // "1K". Exactly 1000000 still falls in this branch and reads "1000K".
        const int digit = n / 100 % 10;
        if (digit != 0) {
            std::snprintf(text, sizeof text, "%d.%dK", n / 1000, digit);
        } else {
            std::snprintf(text, sizeof text, "%dK", n / 1000);
        }
    } else {
        // For 1500000 the digit is 15 % 10 = 5, giving "1.5M".
        const int digit = n / 100000 % 10;
        if (digit != 0) {
            std::snprintf(text, sizeof text, "%d.%dM", n / 1000000, digit);
        } else {
            std::snprintf(text, sizeof text, "%dM", n / 1000000);
        }
    }
    return text;
}

// Plain digits end at 1000 here but at 10000 for the goal, so 1500 reads "1.5K" as a collected
// count and "1500" as a goal.
void ValentineBaseStage::setHeartsCollectedLabel(int n) {
    m_pCollectedLabel = relabel(m_pCollectedLabel, m_pRedHeart, heartsLabelText(n, 1000), 10.5f);
}

void ValentineBaseStage::setHeartsGoalLabel(int n) {
    // Only the text changes here; the font size follows at the next resetLabels. A goal going from
    // 6000 to 12000 changes from "6000" to "12K" and is resized when the drain ends.
    if (m_pGoalLabel) m_pGoalLabel->setString(heartsLabelText(n, 10000));
}

void ValentineBaseStage::resetLabels() {
    setHeartsCollectedLabel(m_nHeartsCollected);
    m_pGoalLabel = relabel(m_pGoalLabel, m_pBrownHeart, heartsLabelText(m_nHeartsGoal, 10000), 12.5f);
}

float ValentineBaseStage::tankPercentage() const {
    if (m_nHeartsGoal <= 0) return 0.f;
    // Not limited to 100: 1540 hearts of 1500 give about 102.7. redHeartPoint does clamp its
    // share, so the heart stops at the bar's top.
    return static_cast<float>(m_nHeartsCollected) / static_cast<float>(m_nHeartsGoal) * 100.f;
}

Vec2 ValentineBaseStage::redHeartPoint() const {
    if (!m_pTankBar || m_nHeartsGoal <= 0) return Vec2();
    const Size bar = m_pTankBar->getContentSize();
    const float fill = std::clamp(static_cast<float>(m_nHeartsCollected) / static_cast<float>(m_nHeartsGoal), 0.f, 1.f);
    return Vec2(0.5f * bar.width, bar.height * fill);
}

void ValentineBaseStage::stopTankSound() {
    StageTank::stopSound(m_nTankSoundId);
}

void ValentineBaseStage::resetHeartTank() {
    // Running actions are stopped before the values are set, otherwise a fill still in progress
    // would overwrite the percentage on its next step.
    if (m_pTankBar) m_pTankBar->stopAllActions();
    StageTank::resetHead(m_pRedHeart);
    // Both ticks are removed because they share the countdown; two running together would each
    // take hearts off it.
    unschedule(schedule_selector(ValentineBaseStage::updateRaiseHeartTankLabels));
    unschedule(schedule_selector(ValentineBaseStage::updateDrainHeartTankLabels));
    m_nLabelRemaining = 0;
    resetLabels();
    if (m_pTankBar) m_pTankBar->setPercentage(tankPercentage());
    if (m_pRedHeart) m_pRedHeart->setPosition(redHeartPoint());
    // The sound stops here as well, so dispMatchingInfo must reset the tank before
    // shootHeartsToTank starts the next one.
    stopTankSound();
}

void ValentineBaseStage::updateRaiseHeartTankLabels(float) {
    if (StageTank::countDown(m_nLabelRemaining, m_nLabelStep)) {
        unschedule(schedule_selector(ValentineBaseStage::updateRaiseHeartTankLabels));
        StageTank::settleHead(m_pRedHeart, m_pPulseAction);
        stopTankSound();
        resetLabels();
    }
    // The stored count already includes the new hearts, so those still to come are subtracted:
    // with 50 stored and 10 remaining the label shows 40.
    setHeartsCollectedLabel(m_nHeartsCollected - m_nLabelRemaining);
}

void ValentineBaseStage::updateDrainHeartTankLabels(float) {
    if (StageTank::countDown(m_nLabelRemaining, m_nLabelStep)) {
        unschedule(schedule_selector(ValentineBaseStage::updateDrainHeartTankLabels));
        StageTank::settleHead(m_pRedHeart, m_pDrainAimAction);
        // The drain was drawn against the old goal, and the goal has doubled since. The reset
        // moves the bar to its share of the new one: 40 hearts left go from 40 of 1500 to 40 of
        // 3000.
        resetHeartTank();
    }
    // The stored count is already reduced, so the hearts still to leave are added. After the reset
    // the remainder is 0 and the label ends on the stored count.
    setHeartsCollectedLabel(m_nHeartsCollected + m_nLabelRemaining);
}

// ---- fill and drain ---------------------------------------------------------------------------------------

void ValentineBaseStage::raiseHeartTankBy(int n) {
    // Expects m_nHeartsCollected to include the n hearts already, since tankPercentage and
    // redHeartPoint supply the end positions.
    const float duration = static_cast<float>(n) / StageTank::kRaiseRate;
    if (m_pTankBar) m_pTankBar->runAction(ProgressTo::create(duration, tankPercentage()));
    m_nLabelRemaining = n;
    m_nLabelStep = StageTank::labelStep(n, duration / StageTank::kLabelTick);
    schedule(schedule_selector(ValentineBaseStage::updateRaiseHeartTankLabels), StageTank::kLabelTick);
    if (m_pRedHeart) {
        m_pRedHeart->runAction(MoveTo::create(duration, redHeartPoint()));
        StageTank::startPulse(m_pRedHeart, m_pPulseAction);
        StageTank::addSwarm(m_pRedHeart, "heartSwarmEffect", duration);
    }
    if (m_nHeartsCollected >= m_nHeartsGoal) {
        // The wait lasts as long as the fill, so the popup opens on a full tank. It runs on the
        // stage, where stopping the bar's actions does not cancel it.
        runAction(Sequence::create(DelayTime::create(duration),
                                   TZFuncHelper::create([this] { dispPersonalGoalWinLayer(); }), nullptr));
    }
}

void ValentineBaseStage::drainHeartTankBy(int n) {
    // The rate of the goal just reached: the goal doubles after the drain starts.
    const int rate = std::max(getHeartDrainRate(), 1);
    // The rate grows with the goal, so the time hardly changes: 1500 hearts at 450 a second take
    // about 3.3 s, as do 3000 at 900.
    const float duration = static_cast<float>(n) / static_cast<float>(rate);
    if (m_pTankBar) {
        m_pTankBar->runAction(ProgressFromTo::create(duration, m_pTankBar->getPercentage(), tankPercentage()));
    }
    m_nLabelRemaining = n;
    m_nLabelStep = StageTank::labelStep(n, duration / StageTank::kLabelTick);
    schedule(schedule_selector(ValentineBaseStage::updateDrainHeartTankLabels), StageTank::kLabelTick);
    if (!m_pRedHeart) return;
    m_pRedHeart->runAction(MoveTo::create(duration, redHeartPoint()));
    ParticleSystemQuad* stream = StageTank::addDrainStream(m_pRedHeart, "shootingHearts", m_drainTarget);
    if (!stream) return;
    // The callback holds its own reference, so the emitter stays valid for as long as the aim
    // action can still call it.
    RefPtr<ParticleSystemQuad> aimed(stream);
    StageTank::keepAiming(
        m_pRedHeart, [this, aimed] { adjustEmitterAngle(m_pRedHeart, aimed.get()); }, m_pDrainAimAction);
}

void ValentineBaseStage::adjustEmitterAngle(Node* sender, ParticleSystemQuad* emitter) {
    if (!sender || !emitter) return;
    // The heart sinks during the drain, so the angle is worked out afresh on each call. Both
    // points are brought into the stage's space before they are compared.
    const Vec2 from = convertToNodeSpace(sender->convertToWorldSpace(emitter->getPosition()));
    emitter->setAngle(StageTank::aimAngle(from, convertToNodeSpace(m_drainTarget)));
}

// ---- particles and coins ----------------------------------------------------------------------------------

void ValentineBaseStage::shootHeartsToTank() {
    // Leaves before the sound starts: without hearts no fill follows, and it is the end of the
    // fill that stops the sound.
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
    // The hearts fly in the reels' space: the tank's point less the left margin.
    const Vec2 to(target.x - Tools::getLeftMargin(), target.y);
    // The same count per symbol that dispMatchingInfo multiplies into the spin's total.
    StageTank::shootFromSymbol(this, symbol, "shootingHearts", to, getHeartsWonPerHeartSymbol());
}

void ValentineBaseStage::shootCoinsAtBalance(int count) {
    if (!m_pBrownHeart) return;
    StageTank::shootCoinsAtBalance(this, m_pBrownHeart, count, "valentine_personal_goal_coins.mp3", g_sCurrentTheme,
                                   "ValentineBaseStage");
}

void ValentineBaseStage::removeCoinSprite(Node*, Node* sprite) {
    // The parent check skips a sprite that has already left the stage.
    if (sprite && sprite->getParent() == this) removeChild(sprite, true);
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->playStageEffect("valentine_personal_goal_coins.mp3", g_sCurrentTheme);
}

// ---- the tooltip ------------------------------------------------------------------------------------------

void ValentineBaseStage::onToolTipPressed(Ref*) {
    if (!m_pToolTipButton) return;
    // The button's children are the only record of an open tooltip, so a second press closes it.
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
    // The tip removes itself after 0.5 + 6 + 1 = 7.5 s, which leaves the button without children
    // and ready to open it again.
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
    // Cleared so that later calls skip these nodes: relabel returns without a parent, and
    // shootCoinsAtBalance leaves early. The labels were children of the hearts, so their pointers
    // go too.
    m_pBrownHeart = nullptr;
    m_pTankFrame = nullptr;
    m_pRedHeart = nullptr;
    m_pCollectedLabel = nullptr;
    m_pGoalLabel = nullptr;
    // The bar is only hidden and its pointer stays set, so a later reset still updates it.
    if (m_pTankBar) m_pTankBar->setVisible(false);
    BaseStage::removeSceneCache();
}
