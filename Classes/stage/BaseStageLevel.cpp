// Beside the spin: the level progress bar fed by every bet, the level-up at the end of a spin, and the
// per-frame roll of the balance, gem and black-diamond counters toward the wallet, with the bet labels
// turning red when the wallet cannot pay the next spin.
#include <cmath>
#include <cstdio>
#include <string>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "actions/ActionsProgress.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/BackupManager.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/PromotionsHook.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/AudioEngine.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/ExperienceFactorService.h"
#include "stage/LevelComplete.h"
#include "stage/SpinOptionsLayer.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The counters close a thirtieth of the gap each frame.
constexpr double kCounterSteps = 30.0;
// The bar rises 20 percent a second.
constexpr float kProgressPercentPerSecond = 20.f;

const Color3B kWhite(255, 255, 255);
const Color3B kRed(255, 0, 0);

void colour(LabelBMFont* label, bool red) {
    if (label) label->setColor(red ? kRed : kWhite);
}

int64_t stepTowards(int64_t shown, int64_t wallet) {
    int64_t step = (wallet - shown) / static_cast<int64_t>(kCounterSteps);
    if (wallet > shown && step < 1) step = 1;
    if (wallet < shown && step > -1) step = -1;
    return shown + step;
}

}  // namespace

// ---- level progress ------------------------------------------------------------------------------------------

float BaseStage::calculateLevelProgress() {
    // The threshold is a divisor: a level without one keeps the progress shown.
    if (!(m_fLevelPointTh > 0.f)) {
        SmartLogger::log("BaseStage::calculateLevelProgress - no level threshold (%f): progress kept", m_fLevelPointTh);
        return m_fLevelProgress;
    }
    const int factor = m_pExperienceFactorService ? m_pExperienceFactorService->getExperienceFactor() : 1;
    float progress = static_cast<float>(g_rSumTotalBet * factor / m_fLevelPointTh);
    if (progress >= 1.f) {
        // The level-up popup opens at the spin's end: its pictures are decoded meanwhile, and kept until it
        // shows them, rather than for the whole visit. They are asked for in a later frame, as the spin's
        // start has work enough of its own.
        if (!m_bLevelUpPending) deferSpinStartWork([] { LevelComplete::preloadPictures(); });
        m_bLevelUpPending = true;
        progress = 1.f;
    }
    if (progress < 0.f) progress = 0.f;
    m_fLevelProgress = progress;
    return progress;
}

Vec2 BaseStage::levelProgressTip(float progress) const {
    if (!m_pLevelProgressBar) return Vec2();
    const Size bar = m_pLevelProgressBar->getContentSize();
    const Vec2 at = m_pLevelProgressBar->getPosition();
    return Vec2(at.x + bar.width * progress, at.y - bar.height * 0.5f);
}

void BaseStage::initLevelProgress() {
    const float progress = calculateLevelProgress();
    const std::string image =
        std::string("Others/GenericUI/") +
        (m_bIsVipLoungeTheme ? "generic_ui_score_progressbar_vip" : "generic_ui_score_progressbar");
    Sprite* barImage = Sprite::create(Tools::imageNameForUniAssetSizeName(image));
    ProgressTimer* bar = barImage ? Tools::createProgressBar(Tools::PROGRESS_BAR_HORIZONTAL, barImage) : nullptr;
    if (!bar) {
        SmartLogger::log("BaseStage::initLevelProgress - no progress bar image %s", image.c_str());
        return;
    }
    if (m_pLevelProgressBar) m_pLevelProgressBar->removeFromParentAndCleanup(true);
    if (m_pLevelProgressParticle) m_pLevelProgressParticle->removeFromParentAndCleanup(true);
    m_pLevelProgressBar = bar;
    bar->setAnchorPoint(Vec2(0.f, 1.f));
    bar->setMidpoint(Vec2(0.f, 0.f));
    if (m_pScoreLabel) bar->setPosition(m_pScoreLabel->getPosition());
    bar->setPercentage(progress * 100.f);
    if (m_pUpBar) m_pUpBar->addChild(bar, 10);

    m_pLevelProgressParticle = Tools::emitterForName("levelProgressParticle");
    if (m_pLevelProgressParticle) {
        m_pLevelProgressParticle->stopSystem();
        m_pLevelProgressParticle->setAnchorPoint(Vec2(0.f, 1.f));
        m_pLevelProgressParticle->setPosition(levelProgressTip(progress));
        if (m_pUpBar) m_pUpBar->addChild(m_pLevelProgressParticle, 10);
    }
}

void BaseStage::updateLevelProgress() {
    const float progress = calculateLevelProgress();
    if (!m_pLevelProgressBar) return;
    const float target = progress * 100.f;
    const float rise = target - m_pLevelProgressBar->getPercentage();
    if (rise > 0.f) {
        const float duration = rise / kProgressPercentPerSecond;
        m_pLevelProgressBar->stopAllActions();
        m_pLevelProgressBar->runAction(ProgressTo::create(duration, target));
        if (m_pLevelProgressParticle) {
            m_pLevelProgressParticle->stopAllActions();
            m_pLevelProgressParticle->resetSystem();
            m_pLevelProgressParticle->runAction(Sequence::create(
                MoveTo::create(duration, levelProgressTip(progress)),
                CallFunc::create(this, callfunc_selector(BaseStage::stopLevelProgressSystem)), nullptr));
        }
    } else {
        m_pLevelProgressBar->stopAllActions();
        m_pLevelProgressBar->setPercentage(target);
        if (m_pLevelProgressParticle) {
            m_pLevelProgressParticle->stopAllActions();
            m_pLevelProgressParticle->setPosition(levelProgressTip(progress));
        }
    }
}

void BaseStage::dispScoreLabel() {
    const float progress = calculateLevelProgress();
    if (!m_pScoreLabel) return;
    int percent = static_cast<int>(progress * 100.f);
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    char text[16];
    std::snprintf(text, sizeof text, "%d%s", percent, "%");
    m_pScoreLabel->setString(text);
    if (m_bIsVipLoungeTheme) m_pScoreLabel->setScale(0.88f);
}

void BaseStage::stopLevelProgressSystem() {
    if (m_pLevelProgressParticle) m_pLevelProgressParticle->stopSystem();
}

void BaseStage::stopAutoSpinOnLevelUp() {
    if (m_pSpinOptionsLayer) m_pSpinOptionsLayer->stopAutoSpin();
}

void BaseStage::saveHistoryVariables() {
    AppServices::get().saveHistoryVariables();
}

void BaseStage::processlevelComplete() {
    if (!m_bLevelUpPending) return;
    m_bLevelUpShownMinimized = false;
    SmartLogger::log("level up");
    ++g_nLevel;
    m_nLevelUpFrame = Director::getInstance()->getTotalFrames();
    updateLevelLabel();
    calcMinBetIdx();
    calcMaxBetIdx();
    calcLevelPointTh();
    dispLabelInfo();
    g_rSumTotalBet = 0.0;

    if (m_nPrevMaxBetIndex < m_nMaxBetIndex && shouldCheckForNewBetUnlock()) stopAutoSpinOnLevelUp();

    Tools::logEvent("Passed level");
    if (SoundHelper* sound = getSharedSoundHelper()) {
        if (sound->playStageEffect("levelup.mp3", m_sThemeTag) == AudioEngine::INVALID_EFFECT_ID) {
            sound->playEffect("Sound/AllSound/levelup.mp3");
        }
    }

    m_bLevelCompleteBuildDeferred = true;
    dispLevelComplete();
    m_bLevelCompleteBuildDeferred = false;
    updateLevelProgress();
    m_bLevelUpPending = false;
    calcBet();
    dispLabelInfo();

    const int index = m_nBetIndex;
    switch (m_eBetCurrencyType) {
        case CURRENCY_BLACK_DIAMONDS:
            if (index >= 0 && index < kBlackDiamondBetCount) {
                SmartLogger::log("Black Diamond Bet changed to %.1f", nBlackDiamondBetArray[index]);
            }
            break;
        case CURRENCY_GEMS:
            if (index >= 0 && index < kGemBetCount) SmartLogger::log("Gem Bet changed to %.1f", nGemBetArray[index]);
            break;
        default:
            if (index >= 0 && index < kCoinBetCount) SmartLogger::log("Bet changed to %.1f", nBetArray[index]);
            break;
    }

    NotificationCenter::getInstance()->postNotification("BASESTAGE_LEVEL_UP_EVENT");
    // The level and the wallet are stored in this frame, so nothing is lost if the app dies now; the rest
    // is spread over the two frames after the popup's, since the end of the spin fills this one and the
    // popup the next (the same frame when a tap ended the spin): the "level_up" offers and the report (each a
    // request: common fields, encoding, hand-over to a worker), then the check of the stored defaults with
    // their backup file and the player-data backup.
    saveHistoryVariables();
    scheduleLevelUpFollowUps();
}

void BaseStage::scheduleLevelUpFollowUps() {
    char reward[64];
    std::snprintf(reward, sizeof reward, "%.0f", Tools::getLevelUpBonusAmount());
    const int level = g_nLevel;
    const std::string rewardText = reward;
    const std::string oddsId = getCurrentOddsID();
    // Owned by the scheduler, not the stage: a player who leaves the machine at once still gets the backup.
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    const std::string key = std::to_string(level);
    runInFrameAfter(scheduler, "BaseStage::levelUpReport" + key, [scheduler, key, level, rewardText, oddsId] {
        PromotionsHook::get().getPromoByPlacement("level_up");
        Dictionary* parameters = Dictionary::create();
        parameters->setObject(Integer::create(level), "level");
        parameters->setObject(String::create(rewardText), "reward_amount");
        AnalyticX::reportQXEvent("LEVEL_UP", oddsId, "parameters", parameters);
        scheduler->schedule(
            [](float) {
                AppSettings::verifyUserDefaultsCorrectness();
                SmartLogger::log("backing up data after level up");
                if (BackupManager* backup = BackupManager::sharedManager()) {
                    backup->backupUserData("user_level_up", true);
                }
            },
            scheduler, 0.f, 0, 0.f, false, "BaseStage::levelUpBackup" + key);
    });
}

// ---- the counters, every frame --------------------------------------------------------------------------------

void BaseStage::update(float) {
    updateBalanceDisplay();
    updateGemsDisplay();
    updateButtonsBetState();
    updateBlackDiamondDisplay();
    updateBetLabelsColor();
    checkPromos();
}

bool BaseStage::mayRollCounters() const {
    return !m_bBigWinBalanceHold || m_bShouldOverrideBalanceDisplay;
}

void BaseStage::updateBalanceDisplay() {
    if (g_rMyBalance == m_dDisplayedBalance || !mayRollCounters()) return;
    const double step = (g_rMyBalance - m_dDisplayedBalance) / kCounterSteps;
    m_dDisplayedBalance += step;
    if ((step > 0.0 && step < 0.1) || (step < 0.0 && step > -0.1)) m_dDisplayedBalance = g_rMyBalance;
    dispBalanceLabel(m_dDisplayedBalance);
}

void BaseStage::updateGemsDisplay() {
    if (g_rMyGems == m_nDisplayedGems || !mayRollCounters()) return;
    m_nDisplayedGems = stepTowards(m_nDisplayedGems, g_rMyGems);
    dispGemsLabel(m_nDisplayedGems);
}

void BaseStage::updateBlackDiamondDisplay() {
    if (g_rMyBlackDiamonds == m_nDisplayedBlackDiamonds || !mayRollCounters()) return;
    m_nDisplayedBlackDiamonds = stepTowards(m_nDisplayedBlackDiamonds, g_rMyBlackDiamonds);
    dispBlackDiamondLabel();
}

void BaseStage::updateBetLabelsColor() {
    const double side = getAdditionalTotalBet();
    switch (m_eBetCurrencyType) {
        case CURRENCY_COINS: {
            const bool red = m_dTotalBet + side > g_rMyBalance;
            colour(m_pBetLabel, red);
            colour(m_pTotalBetLabel, red);
            colour(m_pSideBetIndicationLabel, red);
            break;
        }
        case CURRENCY_GEMS:
            colour(m_pBetLabel, m_dBet + side > static_cast<double>(g_rMyGems));
            break;
        case CURRENCY_BLACK_DIAMONDS: {
            const bool red = m_dTotalBet + side > static_cast<double>(g_rMyBlackDiamonds);
            colour(m_pBetLabel, red);
            colour(m_pTotalBetLabel, red);
            break;
        }
        default:
            break;
    }
}

void BaseStage::checkPromos() {
    PromotionsHook& promotions = PromotionsHook::get();
    if (promotions.isAnyPromoReady()) promotions.dequeuePromotionsUnder(this, 19);
}

void BaseStage::setShouldOverrideBalanceDisplay(bool on) {
    m_bShouldOverrideBalanceDisplay = on;
}
