/*
 * Runs a machine with five growing jackpots, won by the number of jackpot and wild symbols in the
 * result rows. Once the base has started a spin, processSpin redraws those rows, counts the
 * symbols into m_nInstantJackpotSymbolCount, then grows and saves the amounts. The prize step
 * later pays by that count alone, so the redraw has to come first. Amounts are stored
 * independently of the bet; m_dPrizeFactor turns them into the prize at the current line bet and
 * has to be refreshed whenever the bet changes.
 */
#include "machines/reels/InstantJackpotStage.h"

#include <new>
#include <string>

#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/SymbolType.h"
#include "nodes/Scene.h"
#include "sprites/Sprite.h"
#include "stage/StageScene.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/SymbolSprite.h"
#include "stage/WinInfo.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// By symbol count 5 to 9: the seed of a fresh install and the share of every total bet the jackpot grows by.
constexpr double kSeeds[InstantJackpotStage::kJackpotCount] = {12610274200.0, 44889377400.0, 228202928000.0,
                                                               659338889000.0, 3523752522000.0};
constexpr double kGrowthShares[InstantJackpotStage::kJackpotCount] = {0.004, 0.008, 0.025, 0.1, 0.5};
constexpr double kCapFactor = 20.0;
// Equal to the factor at the lowest paying line bet, 100 / 50000000 = 0.000002, so the prize does
// not jump at that border. It also keeps the factor above zero, which increaseJackpotAmounts
// divides by.
constexpr double kLowBetPrizeFactor = 0.000002;
constexpr float kPayingLineBet = 100.f;
constexpr float kPrizeFactorDivisor = 50000000.f;

// The symbol table's match values by type 0 to 15 (N: pays from 6 - N symbols); entry 13 is replaced by the
// jackpot's own value when the table is built.
const char* const kMatches[16] = {"4", "4", "3", "3", "3", "3", "3", "3", "3", "3", "0", "3", "3", "2", "3", "4"};

// Valid only for counts that isJackpotCount accepts: 5 maps to slot 0 and 9 to slot 4.
int slotOf(int count) {
    return count - InstantJackpotStage::kFirstJackpotCount;
}

bool isJackpotCount(int count) {
    return count >= InstantJackpotStage::kFirstJackpotCount &&
           count < InstantJackpotStage::kFirstJackpotCount + InstantJackpotStage::kJackpotCount;
}

}  // namespace

Scene* InstantJackpotStage::scene() {
    return sceneHoldingStage<InstantJackpotStage>("InstantJackpotStage");
}

InstantJackpotStage* InstantJackpotStage::create() {
    auto* stage = new (std::nothrow) InstantJackpotStage();
    if (stage && stage->init()) {
        stage->autorelease();
        return stage;
    }
    delete stage;
    return nullptr;
}

InstantJackpotStage::~InstantJackpotStage() = default;

bool InstantJackpotStage::init() {
    if (!BaseStage::init()) return false;
    // Amounts and factor are filled in before the jackpot layer is added, because a prize is the
    // product of the two.
    setJackpotWinAmounts();
    refreshPrizeFactor(static_cast<float>(m_dBet));
    hideNormalJackpot();
    addJackpotLayer();
    setJackpotParticleEffectEnabled(false);
    return true;
}

void InstantJackpotStage::initSymbolRatesService() {
    setNewSymbolRatesOdds(ODDS_TYPE_INSTANT_JACKPOT);
    if (m_pSymbolRatesService) {
        m_pSymbolRatesService->setShouldOverrideServerOdds(true);
    } else {
        SmartLogger::log("InstantJackpotStage::initSymbolRatesService - no odds service for %s", m_sThemeTag.c_str());
    }
}

// The position in the array is the symbol type, so the order of kMatches must not change. A "4"
// means that a symbol pays from 6 - 4 = 2 in a row.
Array* InstantJackpotStage::getSymbolsMatchesArray() {
    Array* matches = Array::createWithCapacity(16);
    for (const char* count : kMatches) matches->addObject(String::create(count));
    return matches;
}

double InstantJackpotStage::calcPrizeFactor(float lineBet) {
    if (lineBet < kPayingLineBet) return kLowBetPrizeFactor;
    // Worked in float: the labels and the prizes have always been this float's value.
    return static_cast<double>(lineBet / kPrizeFactorDivisor);
}

double InstantJackpotStage::seedForSymbolCount(int count) {
    return isJackpotCount(count) ? kSeeds[slotOf(count)] : 0.0;
}

double InstantJackpotStage::capForSymbolCount(int count) {
    return kCapFactor * seedForSymbolCount(count);
}

double InstantJackpotStage::growthShareForSymbolCount(int count) {
    return isJackpotCount(count) ? kGrowthShares[slotOf(count)] : 0.0;
}

void InstantJackpotStage::refreshPrizeFactor(float lineBet) {
    m_dPrizeFactor = calcPrizeFactor(lineBet);
}

void InstantJackpotStage::setBet(float bet) {
    // The base goes first, the factor follows from the new bet, and the labels come last since
    // they depend on the factor. The three bet handlers below keep the same order but read m_dBet,
    // which the base may have changed.
    BaseStage::setBet(bet);
    refreshPrizeFactor(bet);
    updateJackpotWinAmountLabels();
}

void InstantJackpotStage::onBetPlus(Ref* sender) {
    BaseStage::onBetPlus(sender);
    refreshPrizeFactor(static_cast<float>(m_dBet));
    updateJackpotWinAmountLabels();
}

void InstantJackpotStage::onBetMinus(Ref* sender) {
    BaseStage::onBetMinus(sender);
    refreshPrizeFactor(static_cast<float>(m_dBet));
    updateJackpotWinAmountLabels();
}

void InstantJackpotStage::onBetChanged(Ref* sender) {
    BaseStage::onBetChanged(sender);
    refreshPrizeFactor(static_cast<float>(m_dBet));
    updateJackpotWinAmountLabels();
}

void InstantJackpotStage::setJackpotWinAmounts() {
    for (int i = 0; i < kJackpotCount; ++i) {
        m_dJackpotAmounts[i] = AppSettings::getInstantJackpotWinAmountForSymbolCount(kFirstJackpotCount + i);
    }
}

void InstantJackpotStage::saveJackpotAmounts() {
    for (int i = 0; i < kJackpotCount; ++i) {
        AppSettings::setInstantJackpotWinAmountForSymbolCount(m_dJackpotAmounts[i], kFirstJackpotCount + i);
    }
}

double InstantJackpotStage::getJackpotAmount(int count) const {
    return isJackpotCount(count) ? m_dJackpotAmounts[slotOf(count)] : 0.0;
}

// The prize at the current bet, whereas getJackpotAmount gives the stored figure. At a line bet of
// 500 the factor is 0.00001, so a stored 12610274200 is worth about 126102.74.
double InstantJackpotStage::getCurrentJackpotWinAmountForSymbolCount(int count) const {
    return isJackpotCount(count) ? m_dJackpotAmounts[slotOf(count)] * m_dPrizeFactor : 0.0;
}

void InstantJackpotStage::processSpin() {
    BaseStage::processSpin();
    // A spin that did not start leaves the board, the symbol count and the jackpots as they were.
    if (!m_bSpinFlag) return;
    replaceReelSymbolsWithNewOnes();
    increaseJackpotAmounts();
    updateJackpotWinAmountLabels();
}

bool InstantJackpotStage::symbolBehavesLikeJackpot(SymbolInfo* info) {
    if (!info) return false;
    const int type = info->getNType();
    return type == JACKPOT_SYMBOL || type == WILD_SYMBOL;
}

void InstantJackpotStage::jackpotCalculation(int count, SymbolInfo* symbol, const std::vector<int>& cells) {
    if (!symbol || !m_pWinInfoArray) return;
    if (count < 3 || isValidSymbol(JACKPOT_SYMBOL)) return;
    WinInfo* win = WinInfo::create();
    if (!win) return;
    win->setSymInfo(symbol);
    win->setNMatchNum(count);
    win->setNLineIdx(1);
    // Stops at the slots a WinInfo has; further cells are dropped, while the match number still
    // holds the full count.
    for (size_t k = 0; k < cells.size() && k < static_cast<size_t>(WinInfo::kSlots); ++k) {
        win->setSlotIdx(static_cast<int>(k), cells[k]);
    }
    m_pWinInfoArray->addObject(win);
}

// Both arguments are ignored: the prize follows from the count taken when the rows were laid.
void InstantJackpotStage::calculateJackpotPrize(SymbolInfo*, int) {
    setNewJackpotPrizeAmount();
}

void InstantJackpotStage::playScatterStopEffect(const std::string&) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playReelStopEffect();
}

void InstantJackpotStage::exit() {
    if (m_pJackpotLayer) {
        m_pJackpotLayer->removeFromParentAndCleanup(true);
        m_pJackpotLayer = nullptr;
        // The label pointers are cleared together with the layer, so that nothing reaches for them
        // after its removal.
        m_pJackpotLabels.fill(nullptr);
    }
    BaseStage::exit();
}

// ---- the result rows ---------------------------------------------------------------------------------------

SymbolSprite* InstantJackpotStage::generateRandomSymbol() {
    SymbolInfo* info = getSymbolInfoAt(generateRandomIdx());
    return info ? SymbolSprite::create(info) : nullptr;
}

void InstantJackpotStage::replaceReelSymbolsWithNewOnes() {
    m_nInstantJackpotSymbolCount = 0;
    for (int reel = 0; reel < kReelCount; ++reel) {
        const int length = getReelLength(reel);
        // The result rows start at length - 4, which would be a negative index on a shorter strip.
        // A strip of 20 cells has them at 16 to 18.
        if (length < 4) continue;
        // Declared inside the reel loop, so scatter, bonus and mystery box are limited per reel,
        // while the jackpot and wild limit counts over the whole board.
        bool scatterLaid = false;
        bool bonusLaid = false;
        bool mysteryLaid = false;
        for (int position = length - 4; position <= length - 2; ++position) {
            int entry = generateRandomIdx();
            const auto refused = [&](int candidate) {
                SymbolInfo* info = getSymbolInfoAt(candidate);
                const int type = info ? info->getNType() : RANDOM_SYMBOL;
                return (type == SCATTER_SYMBOL && scatterLaid) || (type == BONUS_SYMBOL && bonusLaid) ||
                       (type == MYSTERYBOX_SYMBOL && mysteryLaid) ||
                       ((type == JACKPOT_SYMBOL || type == WILD_SYMBOL) &&
                        m_nInstantJackpotSymbolCount >= kMaxJackpotSymbols);
            };
            // The bound ends the search even if the odds keep giving refused symbols; the last
            // draw is then laid as it is.
            for (int redraw = 0; redraw < kMaxRedraws && refused(entry); ++redraw) entry = generateRandomIdx();
            SymbolInfo* info = getSymbolInfoAt(entry);
            if (!info) {
                SmartLogger::log("InstantJackpotStage::replaceReelSymbolsWithNewOnes - no symbol %d", entry);
                continue;
            }
            const int type = info->getNType();
            scatterLaid = scatterLaid || type == SCATTER_SYMBOL;
            bonusLaid = bonusLaid || type == BONUS_SYMBOL;
            mysteryLaid = mysteryLaid || type == MYSTERYBOX_SYMBOL;
            // Counted from what is really laid, after the redraws, so that the prize agrees with
            // the board.
            if (type == JACKPOT_SYMBOL || type == WILD_SYMBOL) ++m_nInstantJackpotSymbolCount;
            replaceReelSymbol(reel, position, entry);
        }
    }
}

// ---- growth and prize -------------------------------------------------------------------------------------------

void InstantJackpotStage::increaseJackpotAmounts() {
    refreshPrizeFactor(static_cast<float>(m_dBet));
    const double totalBet = m_dTotalBet;
    for (int i = 0; i < kJackpotCount; ++i) {
        const int count = kFirstJackpotCount + i;
        // Dividing by the factor makes the prize at this bet grow by exactly the share of the
        // total bet. For 5 symbols, a line bet of 500 and a total bet of 10000, the share is 0.004
        // * 10000 = 40; the stored amount grows by 40 / 0.00001 = 4000000, which is worth 40
        // again.
        const double grown = m_dJackpotAmounts[i] + growthShareForSymbolCount(count) * totalBet / m_dPrizeFactor;
        // Growth stops at 20 times the seed, which for 5 symbols is 252205484000.
        m_dJackpotAmounts[i] = grown > capForSymbolCount(count) ? capForSymbolCount(count) : grown;
    }
    saveJackpotAmounts();
}

void InstantJackpotStage::resetJackpotPrizeForJackpotCount(int count) {
    if (!isJackpotCount(count)) return;
    AppSettings::resetInstantJackpotWinAmountForSymbolCount(count);
    // Read back after the reset, so that the save below writes the restarted amount and not the
    // one just won.
    m_dJackpotAmounts[slotOf(count)] = AppSettings::getInstantJackpotWinAmountForSymbolCount(count);
    saveJackpotAmounts();
    updateJackpotWinAmountLabels();
}

void InstantJackpotStage::setNewJackpotPrizeAmount() {
    if (static_cast<float>(m_dBet) < kPayingLineBet) {
        setDidWinJackpot(false, 0.0);
        return;
    }
    setJackpotType(kJackpotType);
    const int count = m_nInstantJackpotSymbolCount;
    // Three or four symbols win a multiple of the total bet and leave the stored jackpots alone:
    // at a total bet of 10000 they give 15000 and 40000. The flag stays false, as these are not
    // one of the five jackpots.
    if (count == 3 || count == 4) {
        const double amount = (count == 3 ? 1.5 : 4.0) * m_dTotalBet;
        setDidWinJackpot(false, amount);
        reportSpecialJackpotWinWithWinAmount(amount);
    } else if (isJackpotCount(count)) {
        // The prize is taken before the reset; the other way round the player would get the
        // restarted amount.
        setDidWinJackpot(true, getCurrentJackpotWinAmountForSymbolCount(count));
        resetJackpotPrizeForJackpotCount(count);
    } else {
        setDidWinJackpot(false, 0.0);
    }
}

void InstantJackpotStage::reportSpecialJackpotWinWithWinAmount(double amount) {
    // Changes only this method's copy, so the multiplier goes into the report and not into the
    // amount already passed to setDidWinJackpot.
    if (m_bFreeSpinMode) amount *= freeSpinWinMultiplier();
    Tools::logEvent(std::string("Got ") + kJackpotType);
    Dictionary* parameters = Dictionary::create();
    // std::to_string writes a double with six decimals, so 15000 is reported as "15000.000000".
    parameters->setObject(String::create(std::to_string(amount)), "winAmount");
    parameters->setObject(String::create(std::to_string(m_nInstantJackpotSymbolCount)), "jackpotSymbols");
    parameters->setObject(String::create(kJackpotType), "jackpotType");
    parameters->setObject(String::create(std::to_string(m_dBet)), "betAmount");
    parameters->setObject(String::create(std::to_string(m_dTotalBet)), "totalBet");
    AnalyticX::reportQXEvent("JACKPOT_WIN", getCurrentOddsID(), "parameters", parameters);
}
