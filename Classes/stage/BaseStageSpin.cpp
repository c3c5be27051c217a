// The spin cycle of the stage: from the press of the spin button to the stopped reels handed to the
// evaluation, the holds on the stop, the early stops and the count-down of free spins.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/NotificationCenter.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/LastSpinResultData.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "menus/MenuItem.h"
#include "net/TaskManager.h"
#include "stage/BaseStage.h"
#include "stage/GameStats.h"
#include "stage/SpecialSpinResultController.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/SpecialTimedEvent.h"
#include "tools/SpecialTimedEventManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Runs a spin in three stages: processSpin checks and charges it, fills the reels and starts a
// timer per reel; stepReel moves a reel through run-up, stop steps and landing; the last reel's
// landing calls processStopSpin, which evaluates the result unless a hold is counted. A reel is an
// array whose last four entries are the result, and the entries before it are the run-up.
// m_bSpinFlag marks the machine busy, and m_spin holds state that lasts for one spin. Free spins
// re-enter processSpin through continueFreeSpinIfNeeded.
const char* const kReelEndedEvents[kReelCount] = {
    "BASESTAGE_REEL_1_SYMBOL_ANIMATION_ENDED", "BASESTAGE_REEL_2_SYMBOL_ANIMATION_ENDED",
    "BASESTAGE_REEL_3_SYMBOL_ANIMATION_ENDED", "BASESTAGE_REEL_4_SYMBOL_ANIMATION_ENDED",
    "BASESTAGE_REEL_5_SYMBOL_ANIMATION_ENDED"};

const char* const kScatterFirst = "Sound/AllSound/scatter_first_symbol.mp3";
const char* const kScatterSecond = "Sound/AllSound/scatter_second_symbol.mp3";
const char* const kScatterThird = "Sound/AllSound/scatter_third_symbol.mp3";

void post(const char* name, Ref* object = nullptr) {
    NotificationCenter::getInstance()->postNotification(name, object);
}

}  // namespace

// ---- spin button and the spin itself ------------------------------------------------------------------

void BaseStage::onSpinPressed(Ref* sender) {
    if (isDuringAutoSpin()) return;
    SmartLogger::log("User clicked btnSpin");
    onSpin(sender);
}

void BaseStage::onSpin(Ref*) {
    post("BASESTAGE_SPIN_PRESSED");
    // A press while auto spin runs is the stop-auto-spin button's: auto spin ends after the running spin, and
    // the busy spin area goes back to the inactive spin button.
    if (isDuringAutoSpin()) {
        stopAutoSpinIfRunning();
        if (m_pStopAutoSpinButton) m_pStopAutoSpinButton->setVisible(false);
        if (m_pSpinButtonInactive) m_pSpinButtonInactive->setVisible(true);
        return;
    }
    if (!isContinueProcess()) return;
    if (m_pSpinOptionsLayer) m_pSpinOptionsLayer->closeSlider();
    // The funds are noted before processSpin takes the bet. Free spins reach processSpin without
    // passing here, so during their run these values still show the funds before the spin that was
    // pressed.
    m_dBalanceAtSpinStart = g_rMyBalance;
    m_nGemsAtSpinStart = g_rMyGems;
    m_nBlackDiamondsAtSpinStart = g_rMyBlackDiamonds;
    processSpin();
    moveSymbolsOnTopIfNeeded();
}

// Has to match what takeSpinBet charges: gem machines pay m_dBet, the other two m_dTotalBet, both
// plus the additional bet. Funds that exactly cover the bet are enough: 100 coins pay 90 plus 10.
// An unknown currency cannot pay for a spin.
bool BaseStage::isValidSpin() {
    switch (m_eBetCurrencyType) {
        case CURRENCY_COINS:
            return g_rMyBalance - (m_dTotalBet + m_dAdditionalTotalBet) >= 0;
        case CURRENCY_GEMS:
            return static_cast<double>(g_rMyGems) - (m_dBet + m_dAdditionalTotalBet) >= 0;
        case CURRENCY_BLACK_DIAMONDS:
            return static_cast<double>(g_rMyBlackDiamonds) - (m_dTotalBet + m_dAdditionalTotalBet) >= 0;
        default:
            return false;
    }
}

// takeSpinBet passes 1 for a free spin and 0 for a paid one. The value is global, and
// processFreeSpin sets it back to 0 when the run ends.
void BaseStage::setCurrentSpinType(int type) {
    g_eSpinType = type;
}

void BaseStage::processSpin() {
    // What the last spin's start left for a later frame comes before anything of this spin.
    runDeferredSpinStartWork();
    Tools::logEvent("Spin Pressed");
    m_sCurrentlyReportedWinSource = "BASESTAGE_WIN_SOURCE";
    // Read once, so the refusal, the bet and the sounds of this spin agree even if the mode
    // changes on the way.
    const bool freeSpin = m_bFreeSpinMode;
    if (refusesSpin(freeSpin)) return;
    post("BASESTAGE_PROCESS_SPIN_START_EVENT");
    // A hold left over from the last spin would make processStopSpin return early, and this spin
    // would not be evaluated.
    m_nDelayStopSpinCount = 0;

    AppServices::get().setSpinId(Tools::generateUUID());

    // clearLastSpin has to run before the reels are filled, because it replaces m_spin and clears
    // the pending prizes. Its return value saves the one number of the last spin that is still
    // needed further down.
    const int lastJackpotSymbolCount = clearLastSpin();
    const double recordedTotalBet = takeSpinBet(freeSpin);
    followNoMoneyChance();
    countSpin();
    recordSpinStart(recordedTotalBet);
    prepareScreenForSpin(freeSpin);
    addSpinToLevelProgress();
    startJackpotCounting(lastJackpotSymbolCount);

    // Needed here for free spins, for which takeSpinBet does not set the flag. manualStopSpin and
    // isContinueProcess rely on it.
    m_bSpinFlag = true;
    fillAndStartReels();

    m_bSpinEndNotified = false;
    post("BASESTAGE_PROCESS_SPIN_END_EVENT");
}

// Runs before anything is charged, cleared or announced, so a refused spin leaves the last result
// as it was. Free spins skip the checks of funds and popups, since they cost nothing, but still
// need symbols.
bool BaseStage::refusesSpin(bool freeSpin) {
    // The plain stage that stands in without a definition has no symbols to fill its reels: their run-up
    // would never reach a stop, and the machine would stay busy for good with its menu button off. It takes
    // no spin and no bet; auto spin ends.
    if (!m_pSymbolInfoArray || m_pSymbolInfoArray->count() == 0) {
        SmartLogger::log("BaseStage::processSpin - %s has no symbols on its reels: no spin", m_sThemeTag.c_str());
        m_bSpinFlag = false;
        stopAutoSpinIfRunning();
        return true;
    }
    // A paid spin without the funds is refused before anything of the spin is made, its start not announced:
    // listeners count spins, raise prizes and start clocks on it.
    if (!freeSpin && !isValidSpin()) {
        processNonSpin();
        return true;
    }
    // The notice comes before the first bet in a special currency: remembered per machine for
    // black diamonds, once for all machines for gems. The press is used up by it; m_bSpinFlag is
    // cleared so that the next press can start a spin.
    if (!freeSpin && ((m_eBetCurrencyType == CURRENCY_BLACK_DIAMONDS &&
                       !AppSettings::getDidSeeAboutToBetWithBlackDiamondsPopupForStage(m_sThemeTag)) ||
                      (m_eBetCurrencyType == CURRENCY_GEMS && !AppSettings::getDidSeeAboutToBetWithGemsPopup()))) {
        m_bSpinFlag = false;
        if (m_eBetCurrencyType == CURRENCY_BLACK_DIAMONDS) {
            showAboutToBetWithBlackDiamondsPopup();
        } else {
            showAboutToBetWithGemsPopup();
        }
        return true;
    }
    return false;
}

// Returns the jackpot symbol count of the last spin because the member is zeroed here, before
// startJackpotCounting needs the number. Replacing m_spin also drops the scatter anticipation, the
// counters of the stop sounds and the list of free spin sources.
int BaseStage::clearLastSpin() {
    m_bBigWinBalanceHold = false;
    hideJackpotBarAfterSpinOrTimout();
    stopWinLabelPulse();
    m_dLastWin = 0.0;
    setShouldOverrideBalanceDisplay(false);
    m_spin = SpinState();
    // The pending prizes are the stage's: a board's roll clears them too, in the middle of a spin.
    m_bBigWinPending = false;
    m_bJackpotWinPending = false;
    m_bMysteryWinPending = false;
    m_bWillDispFreeSpinsWon = false;
    m_bBonusPending = false;
    // The last spin's jackpot symbols decide below whether the jackpot starts again from its reset value.
    const int lastJackpotSymbolCount = m_nJackpotSymbolCount;
    m_nJackpotSymbolCount = 0;
    return lastJackpotSymbolCount;
}

// Returns the amount to record as bet: 0 for a free spin, otherwise m_dTotalBet without the
// additional bet. Must follow refusesSpin, as the funds are not checked again here.
double BaseStage::takeSpinBet(bool freeSpin) {
    if (freeSpin) {
        setCurrentSpinType(1);
        ++_freeSpinsStarted;
        return 0.0;
    }
    setCurrentSpinType(0);
    m_bSpinFlag = true;
    // The bet is taken in the machine's own currency and saved at once.
    switch (m_eBetCurrencyType) {
        case CURRENCY_COINS:
            addToBalanceAndSave(-(m_dTotalBet + m_dAdditionalTotalBet), "BaseStage::processSpin bet");
            break;
        case CURRENCY_GEMS:
            // Bet and additional bet are added first and then cut to a whole number, so their
            // fractions are not cut one by one.
            addToGemsAndSave(-static_cast<int64_t>(m_dBet + m_dAdditionalTotalBet), "BaseStage::processSpin bet");
            break;
        case CURRENCY_BLACK_DIAMONDS:
            addToBlackDiamondsAndSave(-static_cast<int64_t>(m_dTotalBet + m_dAdditionalTotalBet),
                                      "BaseStage::processSpin bet");
            break;
        default:
            break;
    }
    return m_dTotalBet;
}

// Free spins count too. The global count triggers the server calls at 8, 16, 24 and so on, while
// m_nSessionSpins is the stage's own count.
void BaseStage::countSpin() {
    GameStats::incrementTotalSpinsEver();
    ++g_nSpinCount;
    ++m_nSessionSpins;
    if (g_nSpinCount % 8 == 0) {
        loadSymbolRatesFromServer();
        loadExperienceFactorFromServer();
        logUserActivity();
    }
}

void BaseStage::recordSpinStart(double recordedTotalBet) {
    // Opens the generation of the result before getSpinResultOddsID asks where it comes from.
    // fillAndStartReels closes it once the reels are filled.
    beginServerSpinResult();
    if (m_pLastSpinResultData) m_pLastSpinResultData->release();
    m_pLastSpinResultData = LastSpinResultData::create();
    if (!m_pLastSpinResultData) return;
    // The retain keeps the record beyond this call; the release above gives up that of the spin
    // before.
    m_pLastSpinResultData->retain();
    // For a free spin the total bet recorded is 0, and the original total bet still tells which
    // bet it was played for.
    m_pLastSpinResultData->setTotalBet(recordedTotalBet);
    m_pLastSpinResultData->setOriginalTotalBet(m_dTotalBet);
    m_pLastSpinResultData->setLines(m_nNumberOfBetLines);
    m_pLastSpinResultData->setMinBetIndex(m_nMinBetIndex);
    m_pLastSpinResultData->setBetIndex(m_nBetIndex);
    m_pLastSpinResultData->setOddsID(getSpinResultOddsID());
}

void BaseStage::prepareScreenForSpin(bool freeSpin) {
    processFlyingDiamond();
    // One flying item per spin at most: the sack gets its chance if no diamond is due.
    if (!m_bFlyingDiamondDue) processFlyingSack();
    SmartLogger::log("BaseStage::processSpin - setBtnStates(false)");
    setBtnStates(false);
    // The display of the last spin's wins runs on a timer; it is stopped before the lines are
    // hidden, or its next tick could show them again over the moving reels.
    unschedule(schedule_selector(BaseStage::onMatchDisp));
    nonVisibleLineSys();
    if (freeSpin) {
        processScatterSpinSound();
    } else {
        playBackgroundMusic();
    }
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playStartSpinEffect();
}

void BaseStage::addSpinToLevelProgress() {
    // Free spins count for the level too: the bet they stand for, not the nothing they cost.
    const double levelFactor =
        SpecialTimedEventManager::sharedManager()->levelProgressMultiplier("BaseStage::processSpin");
    // With a total bet of 100 and a factor of 2, the spin adds 200 towards the level.
    addToSumTotalBetForLevelProgress(m_dTotalBet * levelFactor);
    saveHistoryVariables();
    updateLevelProgress();
}

// Does nothing while the jackpot is already counting, which also skips the reset. Otherwise 4 or
// more jackpot symbols in the last spin put the jackpot back to its reset value before the clock
// starts, so that counting goes on from there.
void BaseStage::startJackpotCounting(int lastJackpotSymbolCount) {
    if (m_bJackpotCounting) return;
    m_bJackpotCounting = true;
    if (lastJackpotSymbolCount >= 4) {
        g_rJackpot = m_fJackpotResetValue;
        AppSettings::setJackpot(g_rJackpot);
    }
    schedule(schedule_selector(BaseStage::onJackPot), 1.0f);
}

void BaseStage::fillAndStartReels() {
    // A flying item crosses the screen during the spin, so the reels then use the values for speed
    // state 0, whatever the player has chosen.
    const int speed = (m_bFlyingSackDue || m_bFlyingDiamondDue) ? 0 : getSpinSpeedState();

    const int addition = getNormalSpinReelSymbolNumberAdditionForMachine(m_sThemeTag, speed);
    // The lengths grow by 3 from reel to reel, which makes them stop from left to right: an
    // addition of 20 gives 24, 27, 30, 33 and 36 symbols. The 4 are the result at the end.
    for (int reel = 0; reel < kReelCount; ++reel) setSymbolsCountOnColumn(reel, addition + 4 + 3 * reel);

    {
        // The reels' symbols, and the longer reels of a scatter's anticipation, look up each record's picture
        // once.
        SymbolSprite::PictureBatch pictures;
        {
            SpecialSpinResultController::LookupBatch results;
            for (int reel = 0; reel < kReelCount; ++reel) fillReel(reel);
        }
        endServerSpinResult();
        m_bScatterIsDisplayed = false;
        // Needs the scatter flags of all five reels, so it waits until the last one is filled; it
        // may then lengthen reels, which has to happen before they start.
        startScatterAnticipation();
    }

    preloadSpinResultPictures();
    for (int reel = 0; reel < kReelCount; ++reel) startReel(reel, speed);
    // The flying item drawn for this spin crosses the screen while the reels run.
    if (m_bFlyingDiamondDue && !m_bFlyingDiamondDisplayed) {
        dispFlyingDiamondLayer();
    } else if (m_bFlyingSackDue && !m_bFlyingSackDisplayed) {
        dispFlyingSackLayer();
    }
}

// The second scatter decides where the tension begins. With scatters on reels 0 and 2, reels 3 and
// 4 are made longer. If the second one lies on reel 4, no reel is left to wait for and there is no
// anticipation. Two scatters end at reel 1 at the earliest, so processScatter gets 2 to 4.
void BaseStage::startScatterAnticipation() {
    int scatterReels = 0;
    int secondScatterReel = -1;
    for (int reel = 0; reel < kReelCount; ++reel) {
        if (!m_bReelHasScatter[reel]) continue;
        ++scatterReels;
        if (scatterReels == 2) secondScatterReel = reel;
    }
    if (scatterReels >= 2 && secondScatterReel < kReelCount - 1) {
        m_spin.scatterAnticipation = true;
        processScatter(secondScatterReel + 1);
    }
    m_nScatterReelCount = scatterReels;
}

void BaseStage::addToSumTotalBetForLevelProgress(double amount) {
    g_rSumTotalBet += amount;
    AppSettings::setSumTotalBets(g_rSumTotalBet);
}

void BaseStage::processNonSpin() {
    SmartLogger::log("processNonSpin was called");
    // Whatever the currency, a spin that cannot be paid ends auto spin: left on, it keeps the machine busy
    // after the offer closes and a top-up, so the spin button, the auto-spin switch and the menu button
    // answer nothing.
    stopAutoSpinIfRunning();
    if (m_pSpinOptionsLayer) m_pSpinOptionsLayer->closeSlider();
    TaskManager* hub = TaskManager::getTaskManager();
    switch (m_eBetCurrencyType) {
        case CURRENCY_COINS:
            dispNoMoneyLayer();
            hub->reportGeneralEvent("Low coin balance");
            break;
        case CURRENCY_GEMS:
            // The spin did not start, so the buttons are switched on before the shop opens.
            setBtnStates(true);
            onBuyGems(nullptr);
            hub->reportGeneralEvent("Low gem balance");
            break;
        case CURRENCY_BLACK_DIAMONDS:
            setBtnStates(true);
            onBuyBlackDiamonds(nullptr);
            hub->reportGeneralEvent("Low black diamond balance");
            break;
        default:
            break;
    }
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(m_sThemeTag), "theme");
    parameters->setObject(String::create(currencyName(m_eBetCurrencyType)), "bet_currency_type");
    parameters->setObject(Double::create(m_dTotalBet), "totalBet");
    parameters->setObject(Double::create(g_rMyBalance), "balance");
    parameters->setObject(String::create(std::to_string(g_rMyGems)), "gems");
    parameters->setObject(String::create(std::to_string(g_rMyBlackDiamonds)), "black_diamonds");
    AnalyticX::reportQXEvent("NOT_ENOUGH_COINS", getCurrentOddsID(), "parameters", parameters);
}

// Tells whether a press may start a spin: one busy flag, pending prize, open layer or wait is
// enough to say no. Free spin mode is among them because those spins start by themselves in
// continueFreeSpinIfNeeded. A new layer that must block the spin button needs its flag here.
bool BaseStage::isContinueProcess() {
    return !(m_bSpinFlag || m_fBigWin || m_bRemainFreeSpinLayerShown || m_bFreeSpinMode || m_bBonusIsDisplayed ||
             m_bBonusPending || m_bScatterIsDisplayed || m_bJackpotIsDisplayed || m_bJackpotWinPending ||
             m_bMysteryWinPending || m_bMysteryBoxIsDisplayed || m_bNoMoneyLayerShown || isDuringAutoSpin() ||
             m_bFlyingSackDisplayed || m_bFlyingDiamondDisplayed || m_bLevelCompleteDisplayed || m_nWaitCount > 0 ||
             m_bGenieDisplayed || m_bLeprechaunDisplayed || m_bBehindReelsDisplayed);
}

// In these modes the next spin starts without the player, so the buttons stay off between spins.
bool BaseStage::shouldLeaveButtonStateDisabledOnSpinStopped() {
    return m_bFreeSpinMode || isDuringAutoSpin();
}

// ---- reel symbols ----------------------------------------------------------------------------------------

void BaseStage::setSymbolsCountOnColumn(int reel, int count) {
    if (reel < 0 || reel >= kReelCount) return;
    // The limit is the size of the symbol array of a reel, which loops up to the length index
    // directly.
    m_nReelLength[reel] = std::clamp(count, 0, kMaxReelLength);
}

// Puts a symbol of the given table index into a slot of a reel, at the place for that position.
// The new symbol is taken first, so on failure the slot keeps what it had and null is returned.
SymbolSprite* BaseStage::placeReelSymbol(int reel, int position, int tableIndex) {
    if (reel < 0 || reel >= kReelCount || position < 0 || position >= kMaxReelLength) return nullptr;
    SymbolInfo* info = getSymbolInfoAt(tableIndex);
    SymbolSprite* symbol = info ? takeReelSymbol(info) : nullptr;
    if (!symbol) {
        SmartLogger::log("BaseStage::placeReelSymbol - no symbol %d for reel %d", tableIndex, reel + 1);
        return nullptr;
    }
    symbol->setM_anchorPt(Vec2(0.5f, 0.5f));
    symbol->setM_pt(Vec2(getReelColumnX(reel), getReelRowY(position)));
    // Symbols start hidden, since most positions lie above the window. stepReel shows them as they
    // come down.
    symbol->setM_fVisible(false);
    attachReelPicture(symbol->getM_sprite(), this, 2);
    recycleReelSymbol(m_pReelSymbols[reel][position]);
    m_pReelSymbols[reel][position] = symbol;
    return symbol;
}

void BaseStage::initItemsLoad() {
    if (!getSymbolInfoArray()) return;
    m_bSpinFlag = false;
    m_bBonusPending = false;
    m_bScatterIsDisplayed = false;
    m_bJackpotWinPending = false;
    m_bMysteryWinPending = false;
    setSpinFlag(false);
    for (int reel = 0; reel < kReelCount; ++reel) {
        m_nReelLength[reel] = 4;
        m_bReelHasScatter[reel] = m_bReelHasMysteryBox[reel] = m_bReelHasBonus[reel] = m_bReelHasJackpot[reel] = false;
    }
    // At most one scatter, mystery box, bonus and jackpot symbol on a reel: a second one is drawn again until
    // it is of another kind (which is not tested again).
    auto typeOf = [this](int index) {
        SymbolInfo* info = getSymbolInfoAt(index);
        return info ? static_cast<int>(info->getNType()) : -1;
    };
    for (int reel = 0; reel < kReelCount; ++reel) {
        for (int position = 0; position < 4; ++position) {
            int index = generateRandomIdx();
            const int type = typeOf(index);
            bool* flag = nullptr;
            switch (type) {
                case 11:
                    flag = &m_bReelHasScatter[reel];
                    break;
                case 14:
                    flag = &m_bReelHasMysteryBox[reel];
                    break;
                case 12:
                    flag = &m_bReelHasBonus[reel];
                    break;
                case 13:
                    flag = &m_bReelHasJackpot[reel];
                    break;
                default:
                    break;
            }
            if (flag && *flag) {
                // A table whose every entry is of this kind would never end: give up after many draws.
                for (int tries = 0; tries < 1000 && typeOf(index) == type; ++tries) index = generateRandomIdx();
            } else if (flag) {
                *flag = true;
            }
            // These four stand in the window from the start, with no stepReel to show them.
            if (SymbolSprite* symbol = placeReelSymbol(reel, position, index)) symbol->setM_fVisible(true);
        }
    }
}

void BaseStage::draw() {
    for (int reel = 0; reel < kReelCount; ++reel) {
        for (int position = 0; position < m_nReelLength[reel]; ++position) {
            if (SymbolSprite* symbol = m_pReelSymbols[reel][position]) symbol->draw();
        }
    }
}

// ---- reel motion ------------------------------------------------------------------------------------------

SEL_SCHEDULE BaseStage::reelStepSelector(int reel) {
    switch (reel) {
        case 0:
            return schedule_selector(BaseStage::onItemsAni1);
        case 1:
            return schedule_selector(BaseStage::onItemsAni2);
        case 2:
            return schedule_selector(BaseStage::onItemsAni3);
        case 3:
            return schedule_selector(BaseStage::onItemsAni4);
        default:
            return schedule_selector(BaseStage::onItemsAni5);
    }
}

bool BaseStage::isReelScheduled(int reel) const {
    return reel >= 0 && reel < kReelCount && m_bReelScheduled[reel];
}

void BaseStage::startReel(int reel, int speed) {
    m_fReelSpeed[reel] = 0.f;
    m_fReelMaxSpeed[reel] = getNormalSpinReelSpeedForMachine(m_sThemeTag, speed);
    m_fReelAcceleration[reel] = getNormalSpinReelAccelerationForMachine(m_sThemeTag, speed);
    m_bReelSpinning[reel] = true;
    m_nReelStopStep[reel] = 0;
    float period = getSpinTimeInterval();
    if (m_bFreeSpinMode) {
        period = getFreeSpinTimeInterval();
        // From now on processFreeSpin counts: the run's first spin has really begun.
        m_bFreeSpinReelsStarted = true;
    }
    m_bReelScheduled[reel] = true;
    schedule(reelStepSelector(reel), period);
}

void BaseStage::onItemsAni1(float dt) {
    stepReel(0, dt);
}
void BaseStage::onItemsAni2(float dt) {
    stepReel(1, dt);
}
void BaseStage::onItemsAni3(float dt) {
    stepReel(2, dt);
}
void BaseStage::onItemsAni4(float dt) {
    stepReel(3, dt);
}
void BaseStage::onItemsAni5(float dt) {
    stepReel(4, dt);
}

// One tick of a reel. While the reel spins, distance comes from its speed; afterwards from the
// table of stop steps; then it lands. The time passed is not used: a tick moves by
// getTimeInterval(), so the timer's period decides how fast the reel looks. With an interval of
// 0.02, an acceleration of 3000 and a limit of 1500, speed grows by 60 a tick and reaches the
// limit at the 25th.
void BaseStage::stepReel(int reel, float) {
    m_fReelSpeed[reel] =
        std::min(m_fReelSpeed[reel] + getTimeInterval() * m_fReelAcceleration[reel], m_fReelMaxSpeed[reel]);
    // Tested before any movement, so landing takes one tick more than the last stop step, and the
    // index into m_nStopArray stays below kReelStopSteps.
    if (m_nReelStopStep[reel] >= kReelStopSteps) {
        finishReel(reel, true);
        // The evaluation hangs on the last reel alone. Reels have to be given lengths that bring
        // it in last.
        if (reel == kReelCount - 1) {
            post("BASESTAGE_SYMBOL_ANIMATION_ENDED");
            processStopSpin();
        }
        return;
    }

    float distance = 0.f;
    if (m_bReelSpinning[reel]) {
        distance = getTimeInterval() * m_fReelSpeed[reel];
    } else {
        // The sound starts during the stop steps, ahead of the landing. Reels ended by
        // immediateStopReels do not come past here and stay silent.
        if (m_nReelStopStep[reel] == 6) playStopSoundOfReel(reel);
        distance = m_nStopArray[m_nReelStopStep[reel]] * g_rY;
        ++m_nReelStopStep[reel];
    }

    const float hideBelow = -100.f * g_rY;
    const float showBelow = (100.f + 320.f) * g_rY;
    const int length = m_nReelLength[reel];
    SymbolSprite** symbols = m_pReelSymbols[reel];
    for (int position = 0; position < length; ++position) {
        SymbolSprite* symbol = symbols[position];
        if (!symbol) continue;
        Vec2 pt = symbol->getM_pt();
        pt.y -= distance;
        symbol->setM_pt(pt);
        // With g_rY at 1, a symbol is shown below 420 and hidden again below -100. Above 420 its
        // flag is left alone, so it stays hidden as placeReelSymbol set it.
        if (pt.y < hideBelow) {
            symbol->setM_fVisible(false);
        } else if (pt.y < showBelow) {
            symbol->setM_fVisible(true);
        }
    }

    if (m_bReelSpinning[reel] && length >= 4) {
        SymbolSprite* futureBottom = symbols[length - 4];
        // The symbol at length - 4 is the bottom row of the result. Once it falls below 282 - 37.5
        // = 244.5, the run-up ends and the reel is set to a fixed starting place for its stop
        // steps, so the stop does not depend on where the last tick left it.
        if (futureBottom && futureBottom->getM_pt().y < 282.f - 75.f * 0.5f) {
            m_bReelSpinning[reel] = false;
            switch (reel) {
                case 0:
                    resetStopPosition1();
                    break;
                case 1:
                    resetStopPosition2();
                    break;
                case 2:
                    resetStopPosition3();
                    break;
                case 3:
                    resetStopPosition4();
                    break;
                default:
                    resetStopPosition5();
                    break;
            }
            // The first reel to stop clears the amounts of the last spin and shows m_dLastWin,
            // which clearLastSpin has set to 0.
            if (reel == 0) {
                m_dSpinWin = 0.0;
                m_dLineWin = 0.0;
                dispWinLabel(m_dLastWin);
            }
        }
    }
}

// The reel's last step: its timer ends, the result lands on rows 0 to 3 and the run-up goes.
void BaseStage::finishReel(int reel, bool withStage) {
    unschedule(reelStepSelector(reel));
    m_bReelScheduled[reel] = false;
    m_bReelSpinning[reel] = false;
    landReel(reel);
    // The stage goes along when the reel has run out by itself. On an immediate stop the object is
    // null, so listeners must accept that.
    post(kReelEndedEvents[reel], withStage ? this : nullptr);
}

// First the last four symbols get their exact places on screen, then they move to the front of the
// array and the run-up is given back.
void BaseStage::landReel(int reel) {
    switch (reel) {
        case 0:
            resetPosition1();
            removeBeforeSprites1();
            break;
        case 1:
            resetPosition2();
            removeBeforeSprites2();
            break;
        case 2:
            resetPosition3();
            removeBeforeSprites3();
            break;
        case 3:
            resetPosition4();
            removeBeforeSprites4();
            break;
        default:
            resetPosition5();
            removeBeforeSprites5();
            break;
    }
}

void BaseStage::resetStopPosition1() {
    resetStopPositionOfReel(0);
}
void BaseStage::resetStopPosition2() {
    resetStopPositionOfReel(1);
}
void BaseStage::resetStopPosition3() {
    resetStopPositionOfReel(2);
}
void BaseStage::resetStopPosition4() {
    resetStopPositionOfReel(3);
}
void BaseStage::resetStopPosition5() {
    resetStopPositionOfReel(4);
}
void BaseStage::resetPosition1() {
    resetPositionOfReel(0);
}
void BaseStage::resetPosition2() {
    resetPositionOfReel(1);
}
void BaseStage::resetPosition3() {
    resetPositionOfReel(2);
}
void BaseStage::resetPosition4() {
    resetPositionOfReel(3);
}
void BaseStage::resetPosition5() {
    resetPositionOfReel(4);
}
void BaseStage::removeBeforeSprites1() {
    removeBeforeSpritesOfReel(0);
}
void BaseStage::removeBeforeSprites2() {
    removeBeforeSpritesOfReel(1);
}
void BaseStage::removeBeforeSprites3() {
    removeBeforeSpritesOfReel(2);
}
void BaseStage::removeBeforeSprites4() {
    removeBeforeSpritesOfReel(3);
}
void BaseStage::removeBeforeSprites5() {
    removeBeforeSpritesOfReel(4);
}

// Lines the reel up just above its final rows, counted from the end of the array. At length 24 and
// k 4, symbol 23 goes to row 4 and symbol 20 to row 1, one row above where they land, plus the
// height of a stop step. With k 5 it is two rows. The stop steps then carry them down.
void BaseStage::resetStopPositionOfReel(int reel) {
    const int k = getResetReelStopPositionMultiplier();
    const int length = m_nReelLength[reel];
    const float x = getReelColumnX(reel);
    for (int j = 0; j < length; ++j) {
        SymbolSprite* symbol = m_pReelSymbols[reel][length - 1 - j];
        if (symbol) symbol->setM_pt(Vec2(x, getReelRowY(k - j) + getReelStopStep()));
    }
}

void BaseStage::resetPositionOfReel(int reel) {
    const int length = m_nReelLength[reel];
    const float x = getReelColumnX(reel);
    // Sets exact rows, which removes whatever offset the stop steps left. With fewer than four
    // symbols the first index is negative and the loop ends at once.
    for (int row = 0; row < 4 && length - 4 + row >= 0; ++row) {
        SymbolSprite* symbol = m_pReelSymbols[reel][length - 4 + row];
        if (symbol) symbol->setM_pt(Vec2(x, getReelRowY(row)));
    }
}

void BaseStage::removeBeforeSpritesOfReel(int reel) {
    const int length = m_nReelLength[reel];
    // At length 4 source and target would be the same slots, and clearing the source would erase
    // the result.
    if (length <= 4) return;
    SymbolSprite** symbols = m_pReelSymbols[reel];
    for (int position = 0; position < length - 4; ++position) {
        recycleReelSymbol(symbols[position]);
        symbols[position] = nullptr;
    }
    // At length 24, symbols 20 to 23 move to 0 to 3. For lengths 5 to 7 the two ranges overlap;
    // going upwards reads each slot before it is overwritten.
    for (int row = 0; row < 4; ++row) {
        symbols[row] = symbols[length - 4 + row];
        symbols[length - 4 + row] = nullptr;
    }
    m_nReelLength[reel] = 4;
}

// ---- stop sounds and scatter anticipation -------------------------------------------------------------------

void BaseStage::playWheelStopSound() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playReelStopEffect();
}

void BaseStage::playScatterStopEffect(const std::string& path) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(path);
}

void BaseStage::playScatterReelBuildupSoundForNumberOfScatterItems(int count) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playScatterSound(count);
}

// Chooses the sound for a reel that is about to land, and moves the scatter anticipation on.
// m_spin counts the reels with a scatter as they stop, so this must run once per reel and from
// left to right. Without anticipation a reel makes the plain stop sound.
void BaseStage::playStopSoundOfReel(int reel) {
    const bool anticipation = m_spin.scatterAnticipation;
    const bool scatter = m_bReelHasScatter[reel];
    auto scatterSound = [this]() {
        if (!m_spin.firstScatterSoundPlayed) {
            playScatterStopEffect(kScatterFirst);
            m_spin.firstScatterSoundPlayed = true;
        } else if (m_spin.scatterReelsStopped == 2) {
            playScatterStopEffect(kScatterSecond);
        } else {
            playScatterStopEffect(kScatterThird);
        }
    };
    if (reel == 0) {
        if (!anticipation || !scatter) {
            playWheelStopSound();
            return;
        }
        ++m_spin.scatterReelsStopped;
        if (!m_spin.firstScatterSoundPlayed) {
            playScatterStopEffect(kScatterFirst);
            m_spin.firstScatterSoundPlayed = true;
        } else {
            playWheelStopSound();
        }
        return;
    }
    if (reel < kReelCount - 1) {
        if (!anticipation) {
            // The animation methods count reels from 1, so reel + 1 is this reel. The earliest
            // second scatter is on reel 1 and puts the animation on the next one, so reels 2 and 3
            // are the middle ones that can have it.
            if (reel == 2 || reel == 3) removeScatterAni(reel + 1);
            playWheelStopSound();
            return;
        }
        if (scatter) ++m_spin.scatterReelsStopped;
        // With two scatters down, the tension moves on to the next reel. If they are on reels 0
        // and 1, the stop of reel 1 animates number 3; the stop of reel 2 animates number 4 and
        // removes number 3.
        if (m_spin.scatterReelsStopped >= 2) {
            playScatterReelBuildupSoundForNumberOfScatterItems(m_spin.scatterReelsStopped);
            processScatterAni(reel + 2);
        }
        scatterSound();
        if (reel == 2 || reel == 3) removeScatterAni(reel + 1);
        return;
    }
    if (anticipation) {
        if (scatter) ++m_spin.scatterReelsStopped;
        scatterSound();
        if (SoundHelper* sound = getSharedSoundHelper()) sound->stopScatterSound();
        // The last reel ends the anticipation, with the build-up sound and the animation on number
        // 5.
        m_spin.scatterAnticipation = false;
        removeScatterAni(5);
    } else {
        removeScatterAni(5);
        playWheelStopSound();
    }
}

// Makes the reels from startReel on longer, by 16 symbols more for each, so they stop one after
// another with a pause. From reel 3, lengths of 33 and 36 become 49 and 68, if the limit allows.
// The result is kept; the run-up is drawn anew.
void BaseStage::processScatter(int startReel) {
    if (startReel < 2 || startReel > 4) return;
    for (int reel = startReel; reel < kReelCount; ++reel) {
        const int oldLength = m_nReelLength[reel];
        const int newLength = std::min(oldLength + 16 * (reel - startReel + 1), kMaxReelLength);
        // A reel already at the limit cannot grow, and one shorter than 4 has no full result to
        // move.
        if (newLength <= oldLength || oldLength < 4) continue;
        SymbolSprite** symbols = m_pReelSymbols[reel];
        // The run-up goes; the result moves up to the new end; new random symbols run up to it.
        for (int position = 4; position < oldLength - 4; ++position) {
            recycleReelSymbol(symbols[position]);
            symbols[position] = nullptr;
        }
        // The result goes through this array because, if the limit leaves room for fewer than four
        // more symbols, old and new slots overlap.
        SymbolSprite* result[4];
        for (int i = 0; i < 4; ++i) {
            result[i] = symbols[oldLength - 4 + i];
            // The slot must be emptied: placeReelSymbol below gives back whatever it finds in a
            // slot, and would recycle a result symbol that is in use at the new end.
            symbols[oldLength - 4 + i] = nullptr;
        }
        for (int i = 0; i < 4; ++i) {
            symbols[newLength - 4 + i] = result[i];
            if (result[i]) {
                result[i]->setM_pt(Vec2(result[i]->getM_pt().x, getReelRowY(newLength - 4 + i)));
            }
        }
        m_nReelLength[reel] = newLength;
        for (int position = 4; position < newLength - 4; ++position) {
            placeReelSymbol(reel, position, generateRandomIdx());
        }
    }
}

// ---- the stop and its holds -----------------------------------------------------------------------------------

void BaseStage::processStopSpin() {
    // The popups the spin's end opens want the pictures its start asked for.
    runDeferredSpinStartWork();
    SmartLogger::log("Stop Spin Process");
    post("BASESTAGE_PROCESS_STOP_SPIN_START_EVENT");
    // With a hold counted, the stop waits here. continueStopSpin later calls the whole method
    // again, so the start event above is posted once more and its listeners must be ready for a
    // repeat.
    if (m_nDelayStopSpinCount > 0) return;
    m_sCurrentlyReportedWinSource = "BASESTAGE_WIN_SOURCE";
    if (!m_bFreeSpinMode) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    }
    processMatchingSymbols();
    dispMatchingInfo();
    // While one of these displays is up, the spin does not count as finished: m_bSpinFlag stays
    // set, so a press starts nothing, and the buttons are not switched on here.
    if (m_bGenieDisplayed || m_bLeprechaunDisplayed || m_bRotatingSantaDisplayed || m_bHotMachineDisplayed ||
        m_bBehindReelsDisplayed) {
        return;
    }
    m_bSpinFlag = false;
    setBtnStates(!shouldLeaveButtonStateDisabledOnSpinStopped());
    updateButtonsBetState();
    // This is just a log entry. The refusal itself comes from refusesSpin when the next spin is
    // tried.
    if (!isValidSpin()) Tools::logEvent("not enough money for next spin");
    onProcessStopSpinEnd();
}

// Holds are counted: two callers need two calls of continueStopSpin before the result is
// evaluated.
void BaseStage::delayStopSpin() {
    ++m_nDelayStopSpinCount;
}

void BaseStage::continueStopSpin() {
    // A release without a hold is ignored; otherwise the same spin could be evaluated and paid
    // twice. The release that reaches 0 runs processStopSpin at once, so it belongs after the last
    // reel's landing.
    if (m_nDelayStopSpinCount <= 0) return;
    --m_nDelayStopSpinCount;
    if (m_nDelayStopSpinCount == 0) processStopSpin();
}

// Skips the run-up and the stop steps: running reels land in one go, without stop sounds. The
// evaluation follows in the same call, as it does after a normal landing.
void BaseStage::immediateStopReels() {
    runDeferredSpinStartWork();
    for (int reel = 0; reel < kReelCount; ++reel) {
        if (!m_bReelScheduled[reel]) continue;
        finishReel(reel, false);
        if (reel == 0) dispWinLabel(m_dLastWin);
    }
    post("BASESTAGE_SYMBOL_ANIMATION_ENDED");
    processStopSpin();
}

// Shortens the run-up instead of ending it, so the reels still stop with their usual steps and
// sounds. Free spins cannot be cut short this way.
void BaseStage::manualStopSpin() {
    if (!m_bSpinFlag || m_bFreeSpinMode) return;
    runDeferredSpinStartWork();
    int first = -1;
    for (int reel = 0; reel < kReelCount; ++reel) {
        if (m_bReelScheduled[reel] && isReelSpinning(m_pReelSymbols[reel], m_nReelLength[reel])) {
            first = reel;
            break;
        }
    }
    if (first < 0) return;
    const int top = getTopVisibleSymbol(m_pReelSymbols[first], m_nReelLength[first]);
    if (m_spin.scatterAnticipation) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->stopScatterSound();
    }
    for (int reel = first; reel < kReelCount; ++reel) {
        const int length = m_nReelLength[reel];
        // With top at 10, a reel of 30 symbols has its result moved by 16 and becomes 14 long, the
        // result on positions 10 to 13. Reels of that length or shorter are near their end and
        // stay as they are. The others all get the same length and so lose their stagger.
        if (length <= top + 4) continue;
        offSetResultSymbols(m_pReelSymbols[reel], length, length - top - 4);
        m_nReelLength[reel] = top + 4;
    }
}

// ---- free spins -----------------------------------------------------------------------------------------------

bool BaseStage::shouldCancelFreeSpinProcessing() {
    // A big win that is still marked pending has had its layer shown and closed by the time free spins
    // continue (the layer blocks the continuation while it is up): it must not stop the count-down, or the
    // next free spin would run without being counted and the player would get one free spin more.
    return !m_bFreeSpinMode || m_bJackpotWinPending || m_bBonusPending || m_bMysteryWinPending;
}

void BaseStage::processFreeSpin() {
    if (shouldCancelFreeSpinProcessing()) return;
    // The count holds the spins still to play, the one in progress included: the first spin of a run is
    // not counted off before it has started.
    if (!m_bFreeSpinReelsStarted) return;
    // For a run of 10, the count stays 10 during the first spin and becomes 9 before the second.
    // After the tenth it drops from 1 to 0 and the code below closes the run.
    --m_nFreeSpinsLeft;
    if (m_nFreeSpinsLeft > 0) return;
    m_nFreeSpinsLeft = 0;
    if (m_nScatterMusicState != 0) {
        m_nScatterMusicState = 1;
        if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    }
    m_bFreeSpinMode = false;
    m_bFreeSpinReelsStarted = false;
    g_eSpinType = 0;
    removeRemainFreeSpinLayer();
    m_bRemainFreeSpinLayerShown = false;
    // The wins and the bets of the meantime may have changed what the player can bet, so the index
    // is fitted to the limits again before paid spins go on.
    validateBetIndex();
    // Free spin mode is off by now, so it is auto spin that decides whether the buttons stay
    // disabled.
    if (!shouldLeaveButtonStateDisabledOnSpinStopped()) {
        setBtnStates(true);
        setBtnEnabled(true);
    }
}

bool BaseStage::isFreeSpinContinuationHeld() const {
    return m_bFreeSpinWonDisplayed || m_bBonusIsDisplayed || m_bBonusPending || m_bLevelCompleteDisplayed ||
           m_fBigWin || m_bJackpotIsDisplayed || m_bWillDispFreeSpinsWon || m_bMysteryBoxIsDisplayed ||
           m_nWaitCount > 0;
}

// Called between spins to start what comes next. It counts off the finished free spin and starts
// another; if that was the last one, the mode is off and control falls through to auto spin. An
// open layer or pending prize holds both back, so this has to be called again once that is gone.
void BaseStage::continueFreeSpinIfNeeded(float) {
    const bool blocked = isFreeSpinContinuationHeld();
    if (m_bFreeSpinMode) {
        if (blocked) return;
        processFreeSpin();
        if (m_bFreeSpinMode) {
            SmartLogger::log("BaseStage::continueFreeSpinIfNeeded - free spin on %s, %d left", m_sThemeTag.c_str(),
                             m_nFreeSpinsLeft);
            if (m_pSpinOptionsLayer) m_pSpinOptionsLayer->closeSlider();
            processSpin();
            if (m_bFreeSpinMode) return;
        }
    }
    if (blocked) return;
    processAutoSpin();
}

void BaseStage::validateBetIndex() {
    const int before = m_nBetIndex;
    calcMinBetIdx();
    calcMaxBetIdx();
    // std::clamp needs a lower limit no greater than the upper one. If the minimum is 4 and the
    // maximum 3, the maximum is raised and the index becomes 4.
    if (m_nMaxBetIndex < m_nMinBetIndex) m_nMaxBetIndex = m_nMinBetIndex;
    m_nBetIndex = std::clamp(m_nBetIndex, m_nMinBetIndex, m_nMaxBetIndex);
    calcBet();
    dispLabelInfo();
    if (m_nBetIndex != before) post("BASESTAGE_CHANGED_BET_EVENT");
}

// ---- music -----------------------------------------------------------------------------------------------------

void BaseStage::playBackgroundMusic() {
    if (isScatterSoundPlaying()) return;
    resumeThemeMusic();
}

void BaseStage::resumeThemeMusic() {
    SoundHelper* sound = getSharedSoundHelper();
    if (!sound) return;
    // Coming from the lobby or a feature's own music, the machine's music is started paused so that the
    // resume below fades it in like a paused one.
    if (!sound->isCurrentBackgroundMusicForTheme(m_sThemeTag)) {
        sound->playBackgroundMusic(m_sThemeTag);
        sound->pauseBackgroundMusic();
    }
    sound->resumeBackgroundMusic(this);
}

void BaseStage::stopBackgroundMusic() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopBackgroundMusic();
}

bool BaseStage::isScatterSoundPlaying() {
    return m_bFreeSpinMode && m_nScatterMusicState != 0;
}

// ---- timing -------------------------------------------------------------------------------------------------------

float BaseStage::getSpinTimeInterval() {
    switch (getSpinSpeedState()) {
        case 2:
            return 1.f / 70.f;
        case 1:
            return 1.f / 60.f;
        default:
            return 1.f / 48.f;
    }
}

float BaseStage::getReelStopStep() {
    return 15.f * g_rY;
}

float BaseStage::getNormalSpinReelSpeedForMachine(const std::string& theme, int speed) {
    return AppSettings::getNormalSpinReelSpeedForMachine(theme, speed);
}

float BaseStage::getNormalSpinReelAccelerationForMachine(const std::string& theme, int speed) {
    return AppSettings::getNormalSpinReelAccelerationForMachine(theme, speed);
}

int BaseStage::getNormalSpinReelSymbolNumberAdditionForMachine(const std::string& theme, int speed) {
    // The fraction is cut off, not rounded: 20.7 gives 20 symbols.
    return static_cast<int>(AppSettings::getNormalSpinReelSymbolNumberAdditionForMachine(theme, speed));
}

// The row of a reel's last symbol when its stop begins. The result's top row lands on 3, so 4
// starts one row higher and 5, for these themes, two. The stop steps have to cover that distance.
int BaseStage::getResetReelStopPositionMultiplier() {
    const std::string& t = m_sThemeTag;
    return (t == "winner" || t == "dxball" || t == "medusa" || t == "spin_of_fortune") ? 5 : 4;
}
