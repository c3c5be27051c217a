/*
 * Runs the haunted-house machine, where a spin may bring a ghost, the ghost is sucked into a
 * lantern, and a full lantern blows out a special ghost before the spin's wins are evaluated. The
 * start of a spin draws the ghost; the stop then either waits for the suck animation, blows out
 * the lantern or goes straight to the end. Timers, animation callbacks and action sequences carry
 * control between these steps, and flags for ghost present, ghost taken, stop reached and
 * experience ended tell a late callback what is still to do. Every branch of the special ghost's
 * action has to lead to onHauntedExperienceEnd, which evaluates the reels and frees the buttons.
 * The lantern's count and an owed balance prize are stored before the special action starts.
 */
#include "machines/hosts/HauntedHouseStage.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <sstream>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/OwedPrizes.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "machines/hosts/HauntedGhost.h"
#include "machines/hosts/HauntedHouseOddsService.h"
#include "machines/hosts/HauntedLantern.h"
#include "menus/Menu.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "platform/KeyValueStore.h"
#include "renderer/ScreenOpening.h"
#include "sprites/Sprite.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/StageScene.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "stage/WinInfo.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/ModalLayer.h"
#include "tools/PictureButton.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Answers -1 for a missing symbol as well as for one without info, so a caller that must tell them
// apart checks the pointer itself.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? info->getNType() : -1;
}

// total bet x (m + r mod (M - m + 1)): m to M total bets, as a double (a float loses coins at large bets).
double drawPrize(double totalBet, int minWin, int maxWin) {
    // Widened to 64 bits before the subtraction so that extreme limits cannot overflow. For 4 to 6
    // the span is 3, the remainder 0 to 2 and the factor 4 to 6: a bet of 1,000 pays 4,000, 5,000
    // or 6,000. A span of 0 or less takes the minimum without a draw.
    const int64_t span = static_cast<int64_t>(maxWin) - minWin + 1;
    const int64_t factor =
        span > 0 ? minWin + static_cast<int64_t>(RandomSource::nextModulo(static_cast<uint32_t>(span))) : minWin;
    return totalBet * static_cast<double>(factor);
}

}  // namespace

Scene* HauntedHouseStage::scene() {
    return sceneHoldingStage<HauntedHouseStage>("HauntedHouseStage");
}

HauntedHouseStage* HauntedHouseStage::create() {
    auto* stage = new (std::nothrow) HauntedHouseStage();
    if (stage && stage->init()) {
        stage->autorelease();
        return stage;
    }
    // Reached with a null pointer when the allocation failed, where delete does nothing.
    delete stage;
    return nullptr;
}

HauntedHouseStage::~HauntedHouseStage() {
    // Gives back the reference that create() handed over; it was never put in the autorelease
    // pool, so this call is what balances it.
    if (m_pOddsService) m_pOddsService->release();
    m_pOddsService = nullptr;
}

bool HauntedHouseStage::init() {
    if (!BaseStage::init()) return false;
    m_pOddsService = HauntedHouseOddsService::create();
    // The answer comes later; until then the service works with its defaults.
    if (m_pOddsService) m_pOddsService->pollServer();
    m_pLantern = HauntedLantern::create();
    if (m_pLantern) {
        const Size window = Director::getInstance()->getWinSize();
        m_pLantern->setPosition(Vec2(0.987f * getGlobalWinLabelPosition().x, 0.29f * window.height));
        addChild(m_pLantern, kLanternZOrder);
        // Picks up the count stored by earlier spins, so the lantern keeps its ghosts when the
        // player leaves the stage and returns.
        m_pLantern->setNumberOfGhosts(AppSettings::getHauntedGhostsCount());
    }
    m_bGhostPresent = m_bBonusGhost = m_bStopReached = m_bGhostTaken = false;
    // With free spins waiting, the info is skipped and the flag stays unset, so it appears at a
    // later entry instead.
    if (!AppSettings::getDidEnterHauntedHouseStage() && !AppSettings::hasFreeSpinsForThemeTag(m_sThemeTag)) {
        // Must run before the flag is set: the info screen reads that flag to choose between its
        // first-visit and its later layout.
        displayHauntedHouseInfo();
        AppSettings::setDidEnterHauntedHouseStage(true);
    }
    return true;
}

bool HauntedHouseStage::hasLoopingSpinMusic() {
    String* value = m_pMachineInfo ? m_pMachineInfo->valueForKey("HasLoopingSpinMusic") : nullptr;
    return value && value->getString() == "true";
}

bool HauntedHouseStage::isSurpriseShowingOrDue() {
    return m_bFlyingSackDue || m_bFlyingDiamondDue || isFlyingSackDisplayed() || isFlyingDiamondDisplayed();
}

// Compares floats exactly, which holds as long as the bet is written just as the table has it. A
// bet that is not found gives 0, the same answer as the first entry.
int HauntedHouseStage::getBetIndexForBet(float bet) {
    for (int index = 0; index < kCoinBetCount; ++index) {
        if (getBetForIndex(index) == bet) return index;
    }
    return 0;
}

// Gives N for a chance of one in N; 0 means no ghost can come. The odds ease from the maximum at
// bet index 0 to the minimum at the 50,000 bet.
int HauntedHouseStage::getGhostOddsForCurrentSpin() {
    if (!m_pOddsService) return 0;
    const int count = m_pLantern ? m_pLantern->getGhostCount() : 0;
    const int minOdds = m_pOddsService->getMinGhostForXSpins(count);
    const int maxOdds = m_pOddsService->getMaxGhostForXSpins(count);
    const int top = getBetIndexForBet(50000.f);
    // The minimum odds hold from the 50,000 bet upwards, and for every bet when that one is
    // missing from the table or is not below the highest index. The test also keeps a top of 0
    // from being a divisor for index 0.
    if (m_nBetIndex < top && top < m_nMaxBetIndex) {
        // With odds of 20 to 70 and a top index of 4, bet index 1 has a share of 0.75: 0.75 x 50 +
        // 20 = 57.5, cut to one in 57. Index 0 gives 70.
        const double share = 1.0 - static_cast<double>(m_nBetIndex) / top;
        return static_cast<int>(share * (maxOdds - minOdds) + minOdds);
    }
    return minOdds;
}

// ---- the spin -----------------------------------------------------------------------------------------

void HauntedHouseStage::processSpin() {
    // Cancels the bonus ghost's sequences if they still run on the stage; they hold symbol
    // pointers and would otherwise change the new spin's reels or end its experience early.
    stopAllActions();
    BaseStage::processSpin();
    // The flag is still down when the base class did not start a spin, for whatever reason; no
    // ghost is drawn then and the flags of the last spin stay.
    if (!m_bSpinFlag) {
        if (hasLoopingSpinMusic()) {
            if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
        }
        return;
    }
    // Whatever a previous spin left on the stage goes before this spin's ghost.
    removeGhost();
    m_bBonusGhost = m_bStopReached = m_bGhostTaken = false;
    // Reopens onHauntedExperienceEnd, which lets itself run once until this is cleared.
    m_bExperienceEnded = false;
    // Refreshes the odds whenever the spin count is a multiple of 10. The reply arrives later, so
    // this spin's draw normally still uses the old numbers.
    if (g_nSpinCount % 10 == 0 && m_pOddsService) m_pOddsService->pollServer();
    resumeThemeMusic();

    const int odds = getGhostOddsForCurrentSpin();
    const uint32_t draw = RandomSource::next();
    // The odds are tested for being above 0 before the remainder is taken, which would divide by
    // zero otherwise. With odds of 20, a draw of 40 brings a ghost and 41 does not.
    const bool comes = !isSurpriseShowingOrDue() && odds > 0 && draw % static_cast<uint32_t>(odds) == 0;
    if (comes) {
        Tools::logEvent("Haunted Got Ghost");
        spawnGhost();
        // Follows the pointer and not the draw: if the ghost could not be created, the stop must
        // not wait for one.
        m_bGhostPresent = m_pGhost != nullptr;
    } else {
        m_bGhostPresent = false;
    }
}

void HauntedHouseStage::preloadSpinStartPictures() {
    BaseStage::preloadSpinStartPictures();
    HauntedGhost::preloadPictures();
}

void HauntedHouseStage::spawnGhost() {
    HauntedGhost* ghost = HauntedGhost::create();
    if (!ghost) return;
    ghost->subscribeToOnTouch(this, callfunc_selector(HauntedHouseStage::onGhostTouch));
    const Size window = Director::getInstance()->getWinSize();
    const float half = 0.5f * ghost->getGhostSize().width;
    const bool right = (RandomSource::next() & 1u) != 0;
    // Starts half a body outside the left or right edge, so the ghost drifts in from out of sight.
    // In a window 480 wide, a ghost of 100 starts at 530 or -50.
    ghost->showGhostAt(Vec2(right ? window.width + half : -half, 0.5f * window.height));
    addChild(ghost, kGhostZOrder);
    m_pGhost = ghost;
    ghost->startRandomMovement();
    SmartLogger::log("HauntedHouseStage::spawnGhost - a ghost on spin %d, %d in the lantern", g_nSpinCount,
                     m_pLantern ? m_pLantern->getGhostCount() : 0);
}

// Shared by the player's tap and, through suckCurrentGhost, by the timer that takes an untouched
// ghost after the stop.
void HauntedHouseStage::onGhostTouch() {
    m_bGhostTaken = true;
    // A tap beats the timer: left scheduled, the timer would start a second suck animation on the
    // same ghost.
    unschedule(schedule_selector(HauntedHouseStage::suckCurrentGhost));
    if (!m_bGhostPresent || !m_pGhost || !m_pLantern) return;
    // Keeps further taps from restarting the animation while it runs.
    m_pGhost->disableTouch();
    m_pLantern->animateSuck(m_pGhost, this, callfunc_selector(HauntedHouseStage::onSuckAnimationEnd));
}

void HauntedHouseStage::suckCurrentGhost(float) {
    onGhostTouch();
}

void HauntedHouseStage::onSuckAnimationEnd() {
    unschedule(schedule_selector(HauntedHouseStage::suckCurrentGhost));
    if (m_bGhostPresent) {
        m_bGhostPresent = false;
        removeGhost();
    }
    // The reels are still turning. The later stop finds no ghost present and carries on from there
    // itself.
    if (!m_bStopReached) return;
    if (m_pLantern && m_pLantern->isFull()) {
        scheduleOnce(schedule_selector(HauntedHouseStage::blowOutGhost), kBlowOutDelay);
    } else {
        onHauntedExperienceEnd();
    }
}

void HauntedHouseStage::processStopSpin() {
    // A hold released later runs the stop again: the experience of a spin starts once.
    if (m_bStopReached) return;
    m_sCurrentlyReportedWinSource = "BASESTAGE_WIN_SOURCE";
    processHauntedExperience();
}

void HauntedHouseStage::processHauntedExperience() {
    // Set before anything else, because onSuckAnimationEnd reads it to know whether it has to
    // continue the spin.
    m_bStopReached = true;
    if (m_bGhostPresent) {
        // A tapped ghost is already on its way into the lantern, and the end of that animation
        // continues the spin.
        if (m_bGhostTaken) return;
        // The remainder runs from 0 to 99, so the wait lies between 3 s and 1.02 s; 50 gives 2 s.
        // It leaves the player a last moment to tap.
        const float delay = 3.f - 2.f * (static_cast<float>(RandomSource::nextModulo(100)) / 100.f);
        scheduleOnce(schedule_selector(HauntedHouseStage::suckCurrentGhost), delay);
        return;
    }
    if (m_pLantern && m_pLantern->isFull()) {
        scheduleOnce(schedule_selector(HauntedHouseStage::blowOutGhost), kBlowOutDelay);
    } else {
        onHauntedExperienceEnd();
    }
}

void HauntedHouseStage::blowOutGhost(float) {
    // Clears a ghost that may still be on the stage, since m_pGhost is about to point to the new
    // one.
    removeGhost();
    HauntedGhost* ghost = HauntedGhost::create();
    if (!ghost || !m_pLantern) {
        onHauntedExperienceEnd();
        return;
    }
    // Set for the special ghost as well, as onHauntedExperienceEnd removes a ghost and lowers
    // raised symbols under this flag.
    m_bGhostPresent = true;
    m_pGhost = ghost;
    ghost->showGhostAt(ghost->getRandomPositon());
    ghost->hideGhost();
    addChild(ghost, kGhostZOrder);
    // Must be settled before the animation ends, because onBlowOutAnimationEnd and
    // activateGhostSpecialAction both branch on the type.
    ghost->setGhostType(decideWhichSpecialGhostToBlow());
    m_pLantern->animateBlowOut(ghost, this, callfunc_selector(HauntedHouseStage::onBlowOutAnimationEnd));
}

// The bonus ghost needs fewer than three bonus symbols on the reels, or it would have nothing to
// add; the sack stays out while another surprise is showing or due, or two or more free spins are
// left. When both are withheld, the default weights leave the balance ghost as the sole result.
int HauntedHouseStage::decideWhichSpecialGhostToBlow() {
    if (!m_pOddsService) return NO_GHOST;
    const bool allowBonusGhost = countNumberOfBonuses() < 3;
    const bool allowSackGhost = !isSurpriseShowingOrDue() && m_nFreeSpinsLeft < 2;
    return m_pOddsService->getRandomGhost(allowBonusGhost, false, allowSackGhost);
}

void HauntedHouseStage::onBlowOutAnimationEnd() {
    // Drops the id of an earlier prize, so a blow-out without a balance ghost leaves nothing to
    // pay by.
    m_sBalanceGhostPrizeId.clear();
    if (m_pGhost && m_pGhost->getGhostType() == BALANCE_GHOST) {
        // The balance ghost's prize is earned by the blow-out: owed in the commit of the emptied lantern,
        // paid when the ghost reaches the balance.
        const int minWin = m_pOddsService ? m_pOddsService->getMinBalanceGhostWin() : 4;
        const int maxWin = m_pOddsService ? m_pOddsService->getMaxBalanceGhostWin() : 6;
        const double prize = drawPrize(m_dTotalBet, minWin, maxWin);
        Wallet::Credit credit;
        // The prize is owed in the currency of the bet. Diamonds are counted in whole numbers, and
        // a prize that cannot be turned into such a count is owed as 0.
        if (m_eBetCurrencyType != CURRENCY_BLACK_DIAMONDS) {
            credit.coins = prize;
        } else if (!Wallet::wholeCountOf(prize, credit.blackDiamonds)) {
            credit.blackDiamonds = 0;
        }
        m_sBalanceGhostPrizeId = OwedPrizes::freshId(kBalanceGhostPrizeId);
        OwedPrizes::owe(m_sBalanceGhostPrizeId, credit, "HauntedHouseStage::onBlowOutAnimationEnd");
    }
    if (m_pLantern) {
        m_pLantern->resetGhostCount();
        // Stored now, not at the special ghost's end 3 to 18 s later: the sack's prize is paid and saved at its
        // catch, and a relaunch in between must not find a full lantern that blows out a second special ghost.
        // The commit carries the balance ghost's prize owed just before.
        AppSettings::setHauntedGhostsCount(m_pLantern->getGhostCount());
    }
    // One flush after both writes puts the owed prize and the emptied lantern into storage before
    // the special action begins.
    KeyValueStore::getInstance()->flush();
    activateGhostSpecialAction();
}

void HauntedHouseStage::activateGhostSpecialAction() {
    // A missing ghost is treated as type 0, so the cases below can use m_pGhost without testing it
    // again.
    const int type = m_pGhost ? m_pGhost->getGhostType() : NO_GHOST;
    SmartLogger::log("HauntedHouseStage::activateGhostSpecialAction - the blown-out ghost is of type %d", type);
    switch (type) {
        case FLYING_SACK_GHOST: {
            SymbolRatesService* rates = m_pSymbolRatesService;
            // Without the rates service both limits are 0, the span is 1 and the prize comes out
            // as 0.
            const int minWin = rates ? rates->returnFlyingSackMinWin() : 0;
            const int maxWin = rates ? rates->returnFlyingSackMaxWin() : 0;
            const double win = drawPrize(m_dTotalBet, minWin, maxWin);
            m_pGhost->StartFlyingSackExperience(this, callfunc_selector(HauntedHouseStage::onHauntedExperienceEnd),
                                                win);
            reportEvent("Flying_Sack_Ghost", win);
            break;
        }
        case BONUS_GHOST:
            // Collected before any symbol is changed, so the list holds the reels as they stopped.
            gatherNormalSymbolsToArray();
            moveAllSymbols(true);
            // Stays set until the next spin, so a bonus win shown after the experience has ended
            // is still reported as this ghost's.
            m_bBonusGhost = true;
            // Fills the reels up to three bonus symbols: with one already there, two more are
            // changed.
            StartBonusExperience(3 - countNumberOfBonuses());
            break;
        case BALANCE_GHOST:
            m_pGhost->runPossessAnimation(getGlobalBalancePosition(), this,
                                          callfunc_selector(HauntedHouseStage::onPossessAnimationEnd));
            break;
        default:
            // The plain ghost simply leaves; a ghost of no type (no weight left to draw from) has nothing to do
            // either, and the spin must still come to its end.
            onHauntedExperienceEnd();
            break;
    }
}

void HauntedHouseStage::onPossessAnimationEnd() {
    const Vec2 balance = getGlobalBalancePosition();
    if (ParticleSystemQuad* stars = Tools::emitterByStage("starsBalanceRaise")) {
        stars->setAutoRemoveOnFinish(true);
        // The balance position is in world coordinates, while a child is placed in the stage's
        // own.
        stars->setPosition(convertToNodeSpace(balance));
        addChild(stars, 100);
    }
    // What the blow-out owed; nothing when a launch paid it already.
    const double prize = payOwedWin(m_sBalanceGhostPrizeId, "HauntedHouseStage::onPossessAnimationEnd");
    m_sBalanceGhostPrizeId.clear();
    SmartLogger::log("user completed Haunted House challenge and won prize of %f coins", prize);
    // Adds the amount that was paid, not a new draw, so the win shown agrees with the payment.
    addToCurrentWin(prize);
    reportEvent("Balance_Ghost", prize);
    onHauntedExperienceEnd();
}

// Can be called repeatedly. Clearing the pointer matters as much as the removal: the delayed
// callbacks test it before they touch the ghost.
void HauntedHouseStage::removeGhost() {
    if (!m_pGhost) return;
    m_pGhost->removeFromParentAndCleanup(true);
    m_pGhost = nullptr;
}

// The single way out of a spin's haunted part. Several callbacks may arrive here, and the guard
// keeps the wins from being evaluated twice.
void HauntedHouseStage::onHauntedExperienceEnd() {
    if (m_bExperienceEnded) {
        SmartLogger::log("HauntedHouseStage::onHauntedExperienceEnd - the spin's experience has ended already");
        return;
    }
    m_bExperienceEnded = true;
    ++m_nExperienceEnds;
    // These are plain references to the spin's symbols, of no use once the reels may turn again.
    m_vNormalSymbols.clear();
    if (m_bGhostPresent) {
        if (m_bBonusGhost) moveAllSymbols(false);
        m_bGhostPresent = false;
        // The sack's end may call here from inside the ghost: the ghost goes at the end of the frame.
        if (m_pGhost) {
            // The pair leaves the reference count balanced: one more now, one less when the pool
            // empties, which outlasts the removal below.
            m_pGhost->retain();
            m_pGhost->autorelease();
        }
        removeGhost();
    }
    // This is where a ghost sucked in during the spin gets into the stored count.
    if (m_pLantern) AppSettings::setHauntedGhostsCount(m_pLantern->getGhostCount());

    // Evaluation waits until here so that symbols changed by the bonus ghost count towards the
    // wins.
    processMatchingSymbols();
    BaseStage::dispMatchingInfo();
    continueStopSpin();
    endStopSpinDisplay();

    if (!hasLoopingSpinMusic()) {
        stopBackgroundMusic();
        return;
    }
    const bool autoSpinsLeft = m_pSpinOptionsLayer && m_pSpinOptionsLayer->areAutoSpinsLeft();
    // The music fades after a last spin. While automatic or free spins follow it plays on, unless
    // a special symbol won, the win was big or a level-up is pending.
    bool fade = true;
    if (autoSpinsLeft || m_nFreeSpinsLeft >= 2) {
        bool special = false;
        if (m_pWinInfoArray) {
            for (size_t i = 0; i < m_pWinInfoArray->count(); ++i) {
                auto* win = dynamic_cast<WinInfo*>(m_pWinInfoArray->objectAtIndex(i));
                const int type = win && win->getSymInfo() ? win->getSymInfo()->getNType() : -1;
                special = special || (type >= 11 && type <= 14);
            }
        }
        const double lineBet = getLineBetInCurrentCurrency();
        // The first test keeps a line bet of 0 from being a divisor. With a line bet of 100, a
        // last win of 20,000 is exactly 200 times and counts as big.
        const bool bigWin = lineBet > 0.0 && m_dLastWin / lineBet >= 200.0;
        fade = special || bigWin || m_bLevelUpPending;
    }
    if (fade) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    }
}

void HauntedHouseStage::endStopSpinDisplay() {
    // While one of these displays is up, the spin is not closed here: the spin flag stays as it is
    // and the buttons are not touched.
    if (m_bGenieDisplayed || m_bLeprechaunDisplayed || m_bRotatingSantaDisplayed || m_bHotMachineDisplayed ||
        m_bBehindReelsDisplayed) {
        return;
    }
    m_bSpinFlag = false;
    setBtnStates(!shouldLeaveButtonStateDisabledOnSpinStopped());
    updateButtonsBetState();
    onProcessStopSpinEnd();
}

// ---- the bonus ghost ----------------------------------------------------------------------------------

int HauntedHouseStage::countNumberOfBonuses() {
    const std::vector<int> types = getResultSymbols();
    return static_cast<int>(std::count(types.begin(), types.end(), kBonusSymbolType));
}

void HauntedHouseStage::gatherNormalSymbolsToArray() {
    m_vNormalSymbols.clear();
    for (int row = 0; row < 3; ++row) {
        for (int reel = 0; reel < kReelCount; ++reel) {
            SymbolSprite* symbol = getSymbolAtRow(row, reel);
            const int type = typeOf(symbol);
            // Types 11 to 15 are left out, so the bonus ghost does not overwrite them. A symbol
            // without info has type -1 and is taken as normal.
            if (symbol && (type < 11 || type > 15)) m_vNormalSymbols.push_back(symbol);
        }
    }
}

void HauntedHouseStage::moveAllSymbols(bool raised) {
    // 99 lies just above the dark layer at 98 and below the fire at 100 and the ghost at 101; 2
    // puts the symbols back.
    setVisibleSymbolsZOrder(raised ? 99 : 2);
}

void HauntedHouseStage::StartBonusExperience(int count) {
    count = std::max(count, 0);
    if (m_pGhost) {
        Node* parent = m_pGhost->getParent();
        // The shift to the left is worked out in world coordinates and turned back into the
        // parent's, so it holds wherever the parent stands.
        const Vec2 world = parent ? parent->convertToWorldSpace(m_pGhost->getPosition()) : m_pGhost->getPosition();
        const Vec2 target(world.x - 1.f - Tools::getLeftMargin(), world.y);
        m_pGhost->moveGhostTo(parent ? parent->convertToNodeSpace(target) : target, nullptr, nullptr, 1000.f);
        reorderChild(m_pGhost, 101);
    }
    Node* dark = Tools::initOpaqueBGEffect(this, 1.f, 150.f, true);
    m_pDarkLayer = dark;
    // Reordering is valid for the stage's own children only, so a layer attached elsewhere keeps
    // its place.
    if (dark && dark->getParent() == this) {
        reorderChild(dark, 98);
    }
    // Builds one timeline. For two symbols: change, wait, change, wait, fade the ghost, wait, end.
    // For none, the ghost fades at once and the experience still ends. A symbol's picture changes
    // 2 s after its step starts, so kBonusSymbolTime and kBonusEndTime together must cover that
    // for the last one.
    std::vector<FiniteTimeAction*> steps;
    for (int i = 0; i < count; ++i) {
        steps.push_back(DelayTime::create(i == 0 ? 0.f : kBonusSymbolTime));
        steps.push_back(CallFunc::create([this] { ghostRandomSymbolChange(); }));
    }
    steps.push_back(DelayTime::create(count > 0 ? kBonusSymbolTime : 0.f));
    steps.push_back(CallFunc::create([this] {
        if (m_pGhost) m_pGhost->fadeOutSpecialGhost();
    }));
    steps.push_back(DelayTime::create(kBonusEndTime));
    steps.push_back(CallFunc::create([this] {
        // The dark layer goes before the experience ends, so the wins are not shown beneath it.
        if (m_pDarkLayer) {
            m_pDarkLayer->removeFromParentAndCleanup(true);
            m_pDarkLayer = nullptr;
        }
        onHauntedExperienceEnd();
    }));
    runAction(Sequence::create(steps));
}

void HauntedHouseStage::ghostRandomSymbolChange() {
    // Fewer normal symbols than steps is allowed; the spare steps do nothing, and a draw from zero
    // entries is avoided.
    if (m_vNormalSymbols.empty()) return;
    const size_t index = RandomSource::nextModulo(static_cast<uint32_t>(m_vNormalSymbols.size()));
    SymbolSprite* symbol = m_vNormalSymbols[index];
    // Taken off the list so that a later step cannot pick the same symbol and leave the reels one
    // bonus short.
    m_vNormalSymbols.erase(m_vNormalSymbols.begin() + static_cast<std::ptrdiff_t>(index));
    // The coming evaluation counts it as a bonus symbol at once; its picture changes under the fire.
    const int entry = returnIdxBySymbolIdx(kBonusSymbolType);
    if (SymbolInfo* info = getSymbolInfoForSymbolType(entry)) symbol->setSymbolInfo(info);
    Sprite* picture = symbol->getM_sprite();
    if (m_pGhost && picture) {
        // Half the body's width, added to the right of the symbol's centre, puts the ghost beside
        // the symbol and not over it.
        const float reach = 0.5f * m_pGhost->getGhostBodySprite()->getBoundingBox().size.width;
        m_pGhost->moveGhostTo(picture->getPosition() + Vec2(reach, 0.f), nullptr, nullptr,
                              std::max(1.f, m_pGhost->getPosition().distance(picture->getPosition())));
        Sprite* hands = m_pGhost->getGhostHandsSprite();
        // The hands wait 1.3 s, move 20 to the left, touch the symbol at 1.5 s and move 20 back,
        // so they end where they began. The other callbacks test m_pGhost because the ghost may
        // have been removed meanwhile.
        hands->runAction(Sequence::create(
            DelayTime::create(1.3f), CallFunc::create([this] {
                if (m_pGhost) m_pGhost->changeHandsToPointAtBonus(true);
            }),
            MoveBy::create(0.2f, Vec2(-20.f, 0.f)), CallFunc::create([this] { playGhostTouchesSymbolEffect(); }),
            MoveBy::create(0.2f, Vec2(20.f, 0.f)), DelayTime::create(0.3f), CallFunc::create([this] {
                if (m_pGhost) m_pGhost->changeHandsToPointAtBonus(false);
            }),
            nullptr));
    }
    // Timed to the hands: the fire starts at 1.5 s, with the touch, and the picture changes at 2
    // s. It runs on the stage, so the symbol changes even without a ghost, and the next spin's
    // stopAllActions cancels it.
    runAction(Sequence::create(
        DelayTime::create(1.5f), CallFunc::create([this, symbol] { addHauntedFireOverSymbol(symbol); }),
        DelayTime::create(0.5f), CallFunc::create([this, symbol] { changeSymbolToBonus(symbol); }), nullptr));
}

void HauntedHouseStage::playGhostTouchesSymbolEffect() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("Sound/Genie/genie_turns_wild.mp3");
}

void HauntedHouseStage::addHauntedFireOverSymbol(SymbolSprite* symbol) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect("Sound/BonusBubbles/fuse_burn.mp3");
    Sprite* picture = symbol ? symbol->getM_sprite() : nullptr;
    ParticleSystemQuad* fire = Tools::emitterForName("liveFire");
    if (!fire || !picture) return;
    fire->setAutoRemoveOnFinish(true);
    // Sits near the lower edge of the picture: for a height of 100 the offset is -50 + 20, so 30
    // below the picture's position and 10 to its right.
    fire->setPosition(picture->getPosition() + Vec2(10.f, -0.5f * picture->getContentSize().height + 20.f));
    addChild(fire, 100);
}

void HauntedHouseStage::changeSymbolToBonus(SymbolSprite* symbol) {
    // Brings the picture in line with the info that ghostRandomSymbolChange has already set.
    changeSymbol(symbol, returnIdxBySymbolIdx(kBonusSymbolType));
}

// ---- reports, music, screens --------------------------------------------------------------------------

std::string HauntedHouseStage::eventParameters(const std::string& name, double value) {
    std::ostringstream text;
    text << "parameters={\"Value\":" << static_cast<float>(value) << ",\"Ghost_Type\":\"" << name << "\"}";
    return text.str();
}

void HauntedHouseStage::reportEvent(const std::string& name, double value) {
    const std::string oddsId = m_pSymbolRatesService ? m_pSymbolRatesService->getOddsID() : std::string();
    AnalyticX::reportQXEvent("HALLOWEEN_HAUNTED_RESULT", oddsId, eventParameters(name, value));
}

void HauntedHouseStage::dispBonusWinLayer(double win) {
    BaseStage::dispBonusWinLayer(win);
    // Reports m_dLastWin as it stands after the base call, not the argument.
    if (m_bBonusGhost) reportEvent("Bonus_Ghost", m_dLastWin);
}

void HauntedHouseStage::stopHighlightSpin() {
    BaseStage::stopHighlightSpin();
    // Leaves the music alone while a spin is running or more than one free spin remains.
    if (!m_bSpinFlag && m_nFreeSpinsLeft <= 1) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    }
}

void HauntedHouseStage::removeSceneCache() {
    if (m_pLantern) m_pLantern->setVisible(false);
    BaseStage::removeSceneCache();
}

void HauntedHouseStage::onInfo(Ref*) {
    // Opens the screen once its pictures are decoded. A new picture in displayHauntedHouseInfo
    // belongs in infoPictures too, or it is not part of that wait.
    if (isContinueProcess()) openScreenWhenDecoded(this, infoPictures(), [this] { displayHauntedHouseInfo(); });
}

std::vector<std::string> HauntedHouseStage::infoPictures() {
    // Lists the buttons of both layouts, since which one is shown is decided when the screen
    // opens.
    return stagePictures({"hauntedhouse_info", "pay_table_button", "pay_table_button_1", "exit", "exit_1",
                          "play_machine", "play_machine_1"});
}

void HauntedHouseStage::displayHauntedHouseInfo() {
    // A set pointer means the info is already open, so the methods that close it must clear the
    // pointer or it could not open again.
    if (m_pInfoLayer) return;
    ModalLayer* layer = ModalLayer::create();
    if (!layer) return;
    const Size window = Director::getInstance()->getWinSize();
    const float margin = Tools::getLeftMargin();
    layer->setAnchorPoint(Vec2::ZERO);
    // The layer is moved left by the margin, and the positions inside add it back: with a margin
    // of 40 the picture sits at half the window plus 40 in the layer, which is the window's middle
    // on the stage.
    layer->setPosition(Vec2(-margin, 0.f));
    addChild(layer, kInfoZOrder);
    m_pInfoLayer = layer;
    if (Sprite* picture = StandInPicture::create(Tools::imageNameByStage("hauntedhouse_info"), Size(560.f, 300.f),
                                                 "HauntedHouseStage")) {
        picture->setPosition(Vec2(0.5f * window.width + margin, 0.5f * window.height));
        layer->addChild(picture);
    }
    auto button = [this](const char* name, const char* pressed, SEL_MenuHandler handler, const Vec2& at) {
        MenuItem* item = PictureButton::create(Tools::imageNameByStage(name), Tools::imageNameByStage(pressed), this,
                                               handler, PictureButton::fingerSize(), "HauntedHouseStage");
        if (item) item->setPosition(at);
        return item;
    };
    // A player who has been in before closes the info at the top right; a first one starts the machine from a
    // play button beside the pay table's.
    const bool entered = AppSettings::getDidEnterHauntedHouseStage();
    std::vector<MenuItem*> items;
    items.push_back(button("pay_table_button", "pay_table_button_1", menu_selector(HauntedHouseStage::displayPayTable),
                           Vec2((entered ? 0.5f : 0.32f) * window.width + margin, 0.08f * window.height)));
    MenuItem* close = entered
                          ? button("exit", "exit_1", menu_selector(HauntedHouseStage::onInfoPlayNow),
                                   Vec2(0.9f * window.width + margin, 0.9f * window.height))
                          : button("play_machine", "play_machine_1", menu_selector(HauntedHouseStage::onInfoPlayNow),
                                   Vec2(0.67f * window.width + margin, 0.08f * window.height));
    if (close) close->setTag(kInfoCloseButtonTag);
    items.push_back(close);
    // A button that could not be created is null and must not reach the menu; the others keep
    // their places, as each has its own position.
    items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
    if (Menu* menu = Menu::createWithItems(items)) {
        menu->setTouchPriority(ModalLayer::kTouchPriority);
        menu->setAnchorPoint(Vec2::ZERO);
        menu->setPosition(Vec2::ZERO);
        layer->addChild(menu);
    }
}

void HauntedHouseStage::displayPayTable(Ref*) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    if (m_pInfoLayer) m_pInfoLayer->removeFromParentAndCleanup(true);
    // Cleared before the pay table opens, so the info can be opened again afterwards.
    m_pInfoLayer = nullptr;
    dispSymbolLayer();
}

// Serves the exit and the play button alike: it closes the info and leaves starting a spin to the
// player.
void HauntedHouseStage::onInfoPlayNow(Ref*) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    if (m_pInfoLayer) m_pInfoLayer->removeFromParentAndCleanup(true);
    m_pInfoLayer = nullptr;
}
