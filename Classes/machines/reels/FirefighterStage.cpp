/*
 * Turns each accepted spin into a fight between a fire and water symbols, and pays a prize when
 * the score reaches its maximum. processSpin() lowers the score and updates the average bet,
 * processStopSpin() adds the water through shootWaterAtFire(), and onFireChangeAnimationEnd() then
 * shows the spin's result or opens the win popup, which ends in FirefighterWinRemove(). Two scores
 * are kept: m_fScore is saved and decides the win, while m_fDisplayedScore drives the particles
 * and the burned picture and catches up at the next spin. Progress lives in AppSettings, where
 * init() reads it back, so a change to a saved member needs its setter as well.
 */
#include "machines/reels/FirefighterStage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/CurrencyType.h"
#include "data/OwedPrizes.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/FirefighterService.h"
#include "machines/reels/FirefighterWinLayer.h"
#include "menus/Menu.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/ScreenOpening.h"
#include "sprites/Sprite.h"
#include "stage/OddsType.h"
#include "stage/PositionSetting.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/StageScene.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "stage/WinInfo.h"
#include "tools/ModalLayer.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

const char* const kFireSound = "fire_sound_firefighter.mp3";

// Gives -1 for a missing symbol or one without info, which matches no type tested here, so callers
// compare the result without a null check.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? info->getNType() : -1;
}

// A missing picture is logged and replaced by an empty sprite, so callers can place the result and
// read its size without a branch of their own.
Sprite* pictureOrEmpty(const char* name) {
    const std::string file = Tools::imageNameByStage(name);
    Sprite* sprite = Sprite::create(file);
    if (!sprite) {
        SmartLogger::log("FirefighterStage - missing picture %s", file.c_str());
        sprite = Sprite::create();
    }
    return sprite;
}

}  // namespace

Scene* FirefighterStage::scene() {
    return sceneHoldingStage<FirefighterStage>("FirefighterStage");
}

// Two-step creation: a stage whose init() fails is deleted here, and one that succeeds is handed
// out autoreleased. After a failed allocation the delete acts on null, which does nothing.
FirefighterStage* FirefighterStage::create() {
    auto* stage = new (std::nothrow) FirefighterStage();
    if (stage && stage->init()) {
        stage->autorelease();
        return stage;
    }
    delete stage;
    return nullptr;
}

FirefighterStage::FirefighterStage() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->preloadStageEffect(kFireSound, g_sCurrentTheme);
}

// Gives back the reference shootWaterAtFire() took on each jet and the one
// FirefighterService::create() handed over. Releasing the service also ends its observing of
// replies. If init() failed early, the list is empty and the service is null.
FirefighterStage::~FirefighterStage() {
    for (ParticleSystemQuad* jet : m_vWaterEmitters) jet->release();
    m_vWaterEmitters.clear();
    if (m_pFireService) m_pFireService->release();
    m_pFireService = nullptr;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->unloadStageEffect(kFireSound, m_sThemeTag);
}

// The emitters and the burned picture must exist before setEffectsForScore(), because it passes
// over any that are null and they would keep their default look until the next score change.
bool FirefighterStage::init() {
    if (!BaseStage::init()) return false;
    loadFire();
    m_bWaterShot = false;
    m_fMaxScore = kMaxScore;
    m_nFireLevel = AppSettings::getFirefighterLevel();
    // The saved score is clamped on the way in, so a stored value out of range cannot start the
    // stage below 0 or above the maximum.
    m_fScore = clampScore(AppSettings::getFirefighterScore());
    m_fDisplayedScore = m_fScore;
    // A negative saved count is held to 0, which keeps the divisor spins + 1 in processSpin() at 1
    // or more.
    m_nLevelSpins = std::max(0, AppSettings::getFirefighterNumOfSpins());
    m_dAverageTotalBet = std::max(0, AppSettings::getFirefighterAverage());

    m_pBurnedReels = pictureOrEmpty("burnedreels");
    // The layout's point is in the content area, as the board's is: both move right by the left margin.
    m_pBurnedReels->setPosition(PositionSetting::returnPosition("burnedReels") + Vec2(Tools::getLeftMargin(), 0.f));
    addChild(m_pBurnedReels, kBurnedReelsZOrder);
    setEffectsForScore();

    // The info opens by itself on the first visit, unless free spins are waiting for this theme.
    // In that case the flag stays unset, so a later entry can still show it.
    if (!AppSettings::getDidEnterFirefighterStage() && !AppSettings::hasFreeSpinsForThemeTag(m_sThemeTag)) {
        displayFirefighterInfo();
    }
    // The service starts with its default tables, so a prize can be worked out before the first
    // reply arrives or if none does.
    m_pFireService = FirefighterService::create();
    if (m_pFireService) m_pFireService->pollServer();
    return true;
}

// Places both emitters just outside the left edge, low on the screen: a 1000 by 600 window gives
// (-50, 60). A missing emitter leaves its member null, and setEffectsForScore() tests for that.
void FirefighterStage::loadFire() {
    const Size window = Director::getInstance()->getWinSize();
    const Vec2 place(-0.05f * window.width, 0.1f * window.height);
    m_pSmokeEmitter = Tools::emitterByStage("firefighterSmoke");
    m_pFireEmitter = Tools::emitterByStage("firefighterFire");
    for (ParticleSystemQuad* emitter : {m_pSmokeEmitter, m_pFireEmitter}) {
        if (!emitter) continue;
        emitter->setPosition(place);
        addChild(emitter, kEffectsZOrder);
    }
    if (!m_pFireEmitter || !m_pSmokeEmitter) {
        SmartLogger::log("FirefighterStage::loadFire - the fire's emitters of %s are missing", g_sCurrentTheme.c_str());
    }
}

// The new service is made before the old one is released, so a failed creation leaves the current
// odds in place.
void FirefighterStage::initSymbolRatesService() {
    SymbolRatesService* service = SymbolRatesService::createWithOddsType(ODDS_TYPE_FIREFIGHTER);
    if (!service) {
        SmartLogger::log("FirefighterStage::initSymbolRatesService - no odds service for %s", m_sThemeTag.c_str());
        return;
    }
    if (m_pSymbolRatesService) m_pSymbolRatesService->release();
    m_pSymbolRatesService = service;
}

// ---- the score ----------------------------------------------------------------------------------------

float FirefighterStage::clampScore(float x) {
    // Written as a negated comparison so that NaN, for which every comparison is false, also ends
    // at 0 instead of spreading into the saved score.
    if (!(x > 0.f)) return 0.f;
    return std::min(x, kMaxScore);
}

// Gives 2^(power - 20): 19 gives 0.5, 20 gives 1 and the upper bound 30 gives 1024. A shift by 31
// would not fit a signed int.
float FirefighterStage::getBetFireChangeStrengthModifier(int power) {
    // 2^power as an integer: a power outside the int's shift range is held to it.
    const int bounded = std::clamp(power, 0, 30);
    return static_cast<float>(static_cast<double>(1 << bounded) * std::ldexp(1.0, -20));
}

// Strength of one water symbol, growing with the bet index. Index 0 adds next to nothing to the
// base, 19 gives 3.6444445, and 20 gives 4.6444445, the first index at which a single symbol
// outweighs the 4.6 lost per spin.
float FirefighterStage::getFireChangeStrengthForSymbol() const {
    return kBaseWaterStrength + 2.f * getBetFireChangeStrengthModifier(m_nBetIndex);
}

// A maximum that is not positive counts as complete, which also avoids dividing by zero.
float FirefighterStage::getCompletionPrecentForScore(float x) const {
    if (!(m_fMaxScore > 0.f)) return 1.f;
    return std::clamp(x / m_fMaxScore, 0.f, 1.f);
}

// Works from the displayed score, not the saved one, so the picture can lag behind the real state.
// A displayed 75 gives an intensity of 0.25.
float FirefighterStage::getFireIntensity() const {
    return 1.f - getCompletionPrecentForScore(m_fDisplayedScore);
}

// Redraws the fire from the displayed score. At 50 the intensity is 0.5: size variance 400, upward
// gravity 20, speed 200, life 3.5 and an opacity of 127 after truncation. The smoke runs the other
// way and grows as the fire shrinks. The fire's horizontal gravity is kept as loaded.
void FirefighterStage::setEffectsForScore() {
    const float c = getFireIntensity();
    if (m_pFireEmitter) {
        m_pFireEmitter->setStartSizeVar(800.f * c);
        m_pFireEmitter->setGravity(Vec2(m_pFireEmitter->getGravity().x, 40.f * c));
        m_pFireEmitter->setSpeed(400.f * c);
        m_pFireEmitter->setLife(7.f * c);
    }
    if (m_pSmokeEmitter) m_pSmokeEmitter->setStartSizeVar(800.f * (1.f - c));
    if (m_pBurnedReels) m_pBurnedReels->setOpacity(static_cast<GLubyte>(255.f * c));
}

// Changes and saves the real score alone. The displayed score and the effects stay as they are
// until processSpin() copies the new value over.
void FirefighterStage::addToScore(float x) {
    m_fScore = clampScore(m_fScore + x);
    AppSettings::setFirefighterScore(m_fScore);
}

// Lowers both scores by the same step and saves at once, so leaving in the middle of a spin does
// not undo the drop. 50 becomes 45.4, and 3 stops at 0.
void FirefighterStage::enemyFireChange() {
    m_fScore = clampScore(m_fScore - kFireChangePerSpin);
    AppSettings::setFirefighterScore(m_fScore);
    m_fDisplayedScore = clampScore(m_fDisplayedScore - kFireChangePerSpin);
    setEffectsForScore();
}

// The displayed half of enemyFireChange(): it redraws but neither touches nor saves the real
// score.
void FirefighterStage::onEnemyFireChange() {
    m_fDisplayedScore = clampScore(m_fDisplayedScore - kFireChangePerSpin);
    setEffectsForScore();
}

void FirefighterStage::changeDisplayedScore(float x) {
    m_fDisplayedScore = clampScore(m_fDisplayedScore + x);
    setEffectsForScore();
}

// Unlike changeDisplayedScore() this does not redraw, so the new value shows after the next call
// of setEffectsForScore().
void FirefighterStage::addToDisplayedScore(float x) {
    m_fDisplayedScore = clampScore(m_fDisplayedScore + x);
}

// Moves the displayed fire by the worth of one water symbol and leaves the real score alone.
void FirefighterStage::onFirehange() {
    changeDisplayedScore(getFireChangeStrengthForSymbol());
}

// Sets both scores to the start value, so the next level begins with the picture and the saved
// score in step.
void FirefighterStage::resetFirePosition() {
    m_fMaxScore = kMaxScore;
    m_fScore = kStartScore;
    m_fDisplayedScore = kStartScore;
    AppSettings::setFirefighterScore(m_fScore);
    setEffectsForScore();
}

// The current total bet as a share of the largest one, the highest bet on all lines. A largest bet
// of 0 gives 0 instead of a division by zero.
double FirefighterStage::getTotalBetRatio() {
    const double most = static_cast<double>(getBetForIndex(m_nMaxBetIndex)) * m_nMaxLines;
    return most > 0.0 ? m_dTotalBet / most : 0.0;
}

// Looks for a win on a symbol of type 11 to 14. Entries that are not a WinInfo, or have no symbol
// info, count as -1 and are passed over. onFireChangeAnimationEnd() uses the answer to decide
// about the music.
bool FirefighterStage::checkForSpecialWins() {
    if (!m_pWinInfoArray) return false;
    for (size_t i = 0; i < m_pWinInfoArray->count(); ++i) {
        auto* win = dynamic_cast<WinInfo*>(m_pWinInfoArray->objectAtIndex(i));
        const int type = win && win->getSymInfo() ? win->getSymInfo()->getNType() : -1;
        if (type >= 11 && type <= 14) return true;
    }
    return false;
}

// ---- the spin -----------------------------------------------------------------------------------------

void FirefighterStage::clearWaterJets() {
    // A jet with particles still in the air stops emitting and removes itself once they are gone,
    // so they don't vanish at once; an empty jet is removed now. The release comes last because
    // the list's reference keeps the jet alive during these calls.
    for (ParticleSystemQuad* jet : m_vWaterEmitters) {
        if (jet->getParticleCount() > 0) {
            jet->setAutoRemoveOnFinish(true);
            jet->stopSystem();
        } else {
            jet->removeFromParentAndCleanup(true);
        }
        jet->release();
    }
    m_vWaterEmitters.clear();
}

void FirefighterStage::playThemeMusicThroughSpin(bool unlessScatterMusic) {
    SoundHelper* sound = getSharedSoundHelper();
    if (!sound) return;
    // Another track is replaced by the theme's, started and paused at once so that the resume
    // below is the single point where it becomes audible. With unlessScatterMusic set, running
    // scatter music is not replaced but resumed.
    if (!sound->isCurrentBackgroundMusicForTheme(m_sThemeTag) && !(unlessScatterMusic && isScatterSoundPlaying())) {
        sound->playBackgroundMusic(m_sThemeTag);
        sound->pauseBackgroundMusic();
    }
    sound->resumeBackgroundMusic(this);
}

void FirefighterStage::processSpin() {
    // The base goes first because m_bSpinFlag, tested below, tells whether it accepted the spin.
    // Old jets are cleared and the music faded in either case.
    BaseStage::processSpin();
    clearWaterJets();
    if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    // A refused spin (no funds) leaves the score and the level's statistics alone.
    if (!m_bSpinFlag) return;
    playThemeMusicThroughSpin(false);
    // Last stop's water reaches the picture here. This must come before enemyFireChange(), so that
    // both scores drop from the same value.
    m_fDisplayedScore = m_fScore;
    // Lets shootWaterAtFire() count water again, once for this spin.
    m_bWaterShot = false;
    // Refreshes the prize tables whenever the spin count is a multiple of 10. The reply comes
    // later, so this spin goes on with the tables in force.
    if (g_nSpinCount % 10 == 0 && m_pFireService) m_pFireService->pollServer();
    enemyFireChange();
    const int spins = m_nLevelSpins;
    // Running mean over the level's spins: after 3 spins averaging 100, a bet of 200 gives (200 +
    // 300) / 4 = 125. With no spins yet the old average is multiplied by 0 and the bet itself
    // becomes the mean.
    m_dAverageTotalBet = (m_dTotalBet + m_dAverageTotalBet * spins) / (spins + 1);
    m_nLevelSpins = spins + 1;
    playThemeMusicThroughSpin(true);
}

void FirefighterStage::processStopSpin() {
    SmartLogger::log("Stop Spin Process");
    // As the base's stop: the features that act at the stop are told, and a hold makes the stop wait until
    // its release runs it again.
    NotificationCenter::getInstance()->postNotification("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT");
    // Nothing of this stage has changed at this point, so the repeated stop starts from the same
    // state.
    if (m_nDelayStopSpinCount > 0) return;
    m_sCurrentlyReportedWinSource = "BASESTAGE_WIN_SOURCE";
    shootWaterAtFire();
    // Saved after the shot, from the members as they then are: if the fire went out within the
    // call they already hold the next level's start. With the 0.2 second delay the old level's
    // values are written here, and showFirefighterWinLayer() overwrites them. The average loses
    // its fraction: 125.7 is stored as 125.
    AppSettings::setFirefighterScore(m_fScore);
    AppSettings::setFirefighterAverage(static_cast<int>(m_dAverageTotalBet));
    AppSettings::setFirefighterNumOfSpins(m_nLevelSpins);
}

void FirefighterStage::shootWaterAtFire() {
    int count = 0;
    // Guards against counting the same water twice. A second call within one spin finds the flag
    // set, keeps a count of 0 and adds nothing to the score.
    if (!m_bWaterShot) {
        for (int row = 0; row < 3; ++row) {
            for (int reel = 0; reel < kReelCount; ++reel) {
                SymbolSprite* symbol = getSymbolAtRow(row, reel);
                if (typeOf(symbol) != kWaterSymbolType) continue;
                // Counted before the jet is made, so a symbol still scores when its emitter cannot
                // be loaded.
                ++count;
                ParticleSystemQuad* jet = Tools::emitterByStage("firefighterWater");
                if (!jet) continue;
                jet->setStartSize(2.f * jet->getStartSize());
                jet->setGravity(jet->getGravity() / 2.5f);
                jet->setLife(2.5f * jet->getLife());
                // The jet has to outlive its last particle, since it stays in m_vWaterEmitters
                // until clearWaterJets() decides how to remove it at the next spin.
                jet->setAutoRemoveOnFinish(false);
                const Rect box = symbol->getRect();
                // Starts a little left of and above the symbol: a box at (100, 200) sized 50 by 40
                // gives (90, 248).
                jet->setPosition(Vec2(box.origin.x - 0.2f * box.size.width, box.origin.y + 1.2f * box.size.height));
                addChild(jet, kEffectsZOrder);
                jet->retain();
                m_vWaterEmitters.push_back(jet);
            }
        }
    }
    m_bWaterShot = true;
    // Three water symbols at bet index 19 add 3 x 3.6444445, about 10.93. A count of 0 leaves the
    // score as it was.
    addToScore(getFireChangeStrengthForSymbol() * static_cast<float>(count));
    // Without water there is no splash to wait for, so the end step runs in the same call;
    // otherwise it follows 0.2 seconds later.
    if (count == 0) {
        processMatchingSymbols();
        onFireChangeAnimationEnd();
        return;
    }
    if (SoundHelper* sound = getSharedSoundHelper())
        sound->playStageEffect("water_splash_firefighter.mp3", m_sThemeTag);
    processMatchingSymbols();
    scheduleOnce(schedule_selector(FirefighterStage::onFireChangeAnimationEndDelayed), 0.2f);
}

void FirefighterStage::onFireChangeAnimationEndDelayed(float) {
    onFireChangeAnimationEnd();
}

void FirefighterStage::onFireChangeAnimationEnd() {
    // While the fire burns, the result is shown and the controls come back here. Once it is out,
    // both are left to FirefighterWinRemove(), so they wait for the popup.
    if (m_fScore < m_fMaxScore) {
        BaseStage::dispMatchingInfo();
        endStopSpinDisplay();
    } else {
        showFirefighterWinLayer();
    }
    const bool autoSpinsLeft = m_pSpinOptionsLayer && m_pSpinOptionsLayer->areAutoSpinsLeft();
    bool fade = true;
    // With more spins to come the music plays on, except after a special win, a pending level-up
    // or a win of at least 200 line bets. A line bet of 50 reaches that at 10000. A line bet of 0
    // never counts as a big win, which avoids the division. Without further spins the music fades.
    if (autoSpinsLeft || m_nFreeSpinsLeft >= 2) {
        const double lineBet = getLineBetInCurrentCurrency();
        const bool bigWin = lineBet > 0.0 && m_dLastWin / lineBet >= 200.0;
        fade = checkForSpecialWins() || bigWin || m_bLevelUpPending;
    }
    if (fade) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    }
}

void FirefighterStage::showFirefighterWinLayer() {
    m_pWinLayer = FirefighterWinLayer::create();
    const float factor = m_pFireService ? m_pFireService->getWinForFireLevel(m_nFireLevel) : 100.f;
    // Must be worked out before the average and the level's count are reset below. An average bet
    // of 1600 with factor 100 pays 1600 x 0.0625 x 100 = 10000. Without a service the factor is
    // 100, the same as the default table's.
    double prize = m_dAverageTotalBet * 0.0625 * static_cast<double>(factor);
    // A negative factor from the server must not take coins from the player.
    if (!(prize > 0.0)) prize = 0.0;
    // Drops the fraction and holds the value below the int64 limit of about 9.22e18, since
    // converting a larger double is undefined.
    const int64_t amount = static_cast<int64_t>(std::min(prize, 9.0e18));

    // The prize the popup shows is owed from here, queued into the commit that starts the next level's count: a
    // stop before the collect pays it at the next launch, once (the fire to put out again is a new prize).
    std::string prizeId;
    // Owed only when a popup exists to pay it. Without one the amount is paid directly further
    // down, and a debt on top would pay it twice.
    if (m_pWinLayer && amount > 0) {
        Wallet::Credit credit;
        // The debt is booked in the currency this theme bets in, black diamonds or coins.
        if (AppSettings::getCurrencyBetForTheme(g_sCurrentTheme) == CURRENCY_BLACK_DIAMONDS) {
            credit.blackDiamonds = amount;
        } else {
            credit.coins = static_cast<double>(amount);
        }
        prizeId = OwedPrizes::freshId("firefighter." + m_sThemeTag);
        OwedPrizes::owe(prizeId, credit, "FirefighterStage::showFirefighterWinLayer");
    }
    // The next level's count starts now; the level itself is saved when the popup has closed.
    m_nLevelSpins = 0;
    m_dAverageTotalBet = 0.0;
    AppSettings::setFirefighterAverage(0);
    AppSettings::setFirefighterNumOfSpins(0);
    resetFirePosition();

    if (!m_pWinLayer) {
        SmartLogger::log("FirefighterStage::showFirefighterWinLayer - no popup, the prize of %lld is paid at once",
                         static_cast<long long>(amount));
        // Pays without the popup, then calls its closing step directly, so the level still
        // advances and the controls come back.
        addToBalanceAndSave(static_cast<double>(amount), "FirefighterStage::showFirefighterWinLayer");
        addToCurrentWin(static_cast<double>(amount));
        FirefighterWinRemove();
        return;
    }
    m_pWinLayer->setPosition(Vec2(-Tools::getLeftMargin(), 0.f));
    addChild(m_pWinLayer, kWinLayerZOrder);
    m_pWinLayer->Display(amount, this, callfunc_selector(FirefighterStage::FirefighterWinRemove));
    m_pWinLayer->setOwedPrizeId(prizeId);
    Vec2 balance = Vec2::ZERO;
    if (m_pBalanceLabel && m_pBalanceLabel->getParent()) {
        // The label's position is relative to its parent, so the parent converts it to world
        // coordinates. Without a label or parent the popup gets the zero point.
        balance = m_pBalanceLabel->getParent()->convertToWorldSpace(m_pBalanceLabel->getPosition());
    }
    m_pWinLayer->setBalancePosition(balance);
}

// The popup's closing step, also called directly when no popup could be made. Levels 1 to 9 go up
// by one, 10 goes to 11, and 11 stays there. It then runs the result display that the win branch
// of onFireChangeAnimationEnd() had put off.
void FirefighterStage::FirefighterWinRemove() {
    m_pWinLayer = nullptr;
    m_nFireLevel = m_nFireLevel <= 9 ? m_nFireLevel + 1 : kLastFireLevel;
    AppSettings::setFirefighterLevel(m_nFireLevel);
    BaseStage::dispMatchingInfo();
    endStopSpinDisplay();
}

// Ends the stop as FirefighterWinRemove() does, but without touching the level or the popup.
void FirefighterStage::onFirefighterExperienceEnd() {
    BaseStage::dispMatchingInfo();
    endStopSpinDisplay();
}

void FirefighterStage::endStopSpinDisplay() {
    // While one of these surprises is on screen the spin flag stays set and the buttons are left
    // alone, so a later call has to finish the stop.
    if (m_bGenieDisplayed || m_bLeprechaunDisplayed || m_bHotMachineDisplayed) return;
    setSpinFlag(false);
    const bool autoSpinsLeft = m_pSpinOptionsLayer && m_pSpinOptionsLayer->areAutoSpinsLeft();
    // The buttons come back only when neither free spins nor auto spins will start the next spin.
    setBtnStates(!(m_bFreeSpinMode || autoSpinsLeft));
}

// ---- controls, music, surprises -----------------------------------------------------------------------

void FirefighterStage::onBet(Ref* sender) {
    BaseStage::onBet(sender);
    if (isContinueProcess()) animateBetChange();
}

bool FirefighterStage::isScatterSoundPlaying() {
    // The music state counts only during free spins; outside them a leftover value is ignored.
    return m_bFreeSpinMode && m_nScatterMusicState != 0;
}

void FirefighterStage::stopHighlightSpin() {
    BaseStage::stopHighlightSpin();
    // The limit of one free spin is the counterpart of the test for 2 or more in
    // onFireChangeAnimationEnd(): with at least 2 left, the music carries on between spins.
    if (!m_bSpinFlag && m_nFreeSpinsLeft <= 1) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    }
}

void FirefighterStage::preloadSpinStartPictures() {
    BaseStage::preloadSpinStartPictures();
    FirefighterWinLayer::preloadPictures();
}

void FirefighterStage::dispGenie() {
    BaseStage::dispGenie();
    if (SoundHelper* sound = getSharedSoundHelper()) sound->resumeBackgroundMusic(this);
}

// Without a sound helper the answer is true, as if no theme track were current.
bool FirefighterStage::isNeedToPlayBackgroundMusicFromStart() {
    SoundHelper* sound = getSharedSoundHelper();
    return !sound || !sound->isCurrentBackgroundMusicForTheme(m_sThemeTag);
}

// ---- the machine-info popup ---------------------------------------------------------------------------

void FirefighterStage::displayFirefighterInfo() {
    // One info popup at a time: a second request while it is open does nothing.
    if (m_pInfoLayer) return;
    ModalLayer* layer = ModalLayer::create();
    if (!layer) return;
    const Size window = Director::getInstance()->getWinSize();
    const float margin = Tools::getLeftMargin();
    layer->setPosition(Vec2(-margin, 0.f));
    layer->setAnchorPoint(Vec2::ZERO);
    addChild(layer, kInfoZOrder);
    m_pInfoLayer = layer;

    Sprite* picture = pictureOrEmpty("info_bg");
    // The layer sits at minus the margin and the picture adds the margin back, so in the stage's
    // coordinates it stands at half the window's width.
    picture->setPosition(Vec2(0.5f * window.width + margin, 0.5f * window.height));
    layer->addChild(picture);
    const Vec2 below(picture->getPositionX(), picture->getPositionY() - 0.4f * picture->getContentSize().height);

    std::vector<MenuItem*> items;
    // The first visit offers a single play button; later ones get a close button and the way to
    // the pay table.
    if (AppSettings::getDidEnterFirefighterStage()) {
        MenuItem* close = PictureButton::create(
            Tools::imageNameByStage("info_x_static"), Tools::imageNameByStage("info_x_pressed"), this,
            menu_selector(FirefighterStage::onInfoPlayNow), PictureButton::fingerSize(), "FirefighterStage");
        const Size size = close->getContentSize();
        close->setPosition(Vec2(window.width - 0.6f * size.width, window.height - 0.6f * size.height));
        items.push_back(close);
        MenuItem* paytable = PictureButton::create(
            Tools::imageNameByStage("pay_table_button_1"), Tools::imageNameByStage("pay_table_button_2"), this,
            menu_selector(FirefighterStage::displayPayTable), PictureButton::fingerSize(), "FirefighterStage");
        paytable->setPosition(below);
        items.push_back(paytable);
    } else {
        MenuItem* play = PictureButton::create(
            Tools::imageNameByStage("info_play_btn"), Tools::imageNameByStage("info_play_btn_on"), this,
            menu_selector(FirefighterStage::onInfoPlayNow), PictureButton::fingerSize(), "FirefighterStage");
        play->setPosition(below);
        items.push_back(play);
    }
    if (Menu* menu = Menu::createWithItems(items)) {
        menu->setTouchPriority(ModalLayer::kTouchPriority);
        menu->setAnchorPoint(Vec2::ZERO);
        menu->setPosition(Vec2::ZERO);
        layer->addChild(menu);
    }
    // Set last, since the choice of buttons above reads it: set earlier, the first visit would get
    // the buttons of a returning player.
    AppSettings::setDidEnterFirefighterStage(true);
}

void FirefighterStage::onInfo(Ref*) {
    // The popup opens after the pictures are decoded, so two quick taps may both get this far; the
    // check at the start of displayFirefighterInfo() keeps the second from stacking another popup.
    if (isContinueProcess()) openScreenWhenDecoded(this, infoPictures(), [this] { displayFirefighterInfo(); });
}

// Holds the pictures of both button sets, because which set is needed is decided when the popup
// opens. A picture added to displayFirefighterInfo() belongs here too.
std::vector<std::string> FirefighterStage::infoPictures() {
    return stagePictures({"info_bg", "info_x_static", "info_x_pressed", "pay_table_button_1", "pay_table_button_2",
                          "info_play_btn", "info_play_btn_on"});
}

void FirefighterStage::onInfoPlayNow(Ref*) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    removeFirefighterInfo();
}

void FirefighterStage::displayPayTable(Ref*) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    // The info is taken down first, so the symbol layer does not open with it still on the stage.
    removeFirefighterInfo();
    dispSymbolLayer();
}

void FirefighterStage::removeFirefighterInfo() {
    if (!m_pInfoLayer) return;
    m_pInfoLayer->removeFromParentAndCleanup(true);
    // Cleared so that the popup can be opened again, as displayFirefighterInfo() returns at once
    // while this is set.
    m_pInfoLayer = nullptr;
}
