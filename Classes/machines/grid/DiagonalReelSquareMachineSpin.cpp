// The diagonal machine's spin: the funds check and the charge, the strips' slide, and their refill by
// weighted draws (with the rare boost of one symbol type for a whole refill).

#include <cstdio>

#include "actions/Actions.h"
#include "base/NotificationCenter.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/GridMachineScreen.h"
#include "menus/MenuItemToggle.h"
#include "platform/KeyValueStore.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/GameStats.h"
#include "stage/SymbolRatesService.h"
#include "tools/AnalyticX.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

// These tables are indexed by symbol type. The weights sum to 440, so type 0 comes up in 40 of 440
// draws, about 9%, and the zero weight keeps type 5 out of the draw.
const int DiagonalReelSquareMachine::m_nOdds[DiagonalReelSymbol::kTypeCount] = {40, 70, 90, 110, 130, 0};
// The boosted type takes its weight from here while the others keep theirs. With type 0 boosted
// the sum is 440 - 40 + 520 = 920, so it takes 520 of 920 draws, about 57%.
const int DiagonalReelSquareMachine::m_nIncreasedOdds[DiagonalReelSymbol::kTypeCount] = {520, 480, 455, 430, 400, 0};
// A picked type is boosted once in this many tries: 1 in 12 for type 0, 1 in 4 for type 4. Zero
// means no boost for that type.
const int DiagonalReelSquareMachine::m_nOddsForMultiply[DiagonalReelSymbol::kTypeCount] = {12, 10, 8, 6, 4, 0};

namespace {

// Reel i starts i * 0.2 s after the first, so with five reels the last one stops at 0.8 + 1.5 =
// 2.3 s.
constexpr float kReelStagger = 0.2f;
constexpr float kSlideTime = 1.5f;
constexpr float kScaleTime = 0.15f;
// Keep this below kSlideTime. The reset has to run before the strips land, because the landing
// adds the new win to the round.
constexpr float kRoundWinResetDelay = 1.f;

}  // namespace

// The touch flag guards the button only. Auto spin and free spins call simulateSpin directly,
// while touch is still off.
void DiagonalReelSquareMachine::onSpin(Ref*) {
    if (!m_bTouchEnabled) return;
    simulateSpin();
}

void DiagonalReelSquareMachine::simulateSpin() {
    // One spin at a time: auto spin switched on while the strips slide, say, would slide them twice over.
    if (m_bSpinInProgress) {
        SmartLogger::log("DiagonalReelSquareMachine::simulateSpin - a spin is running: no second one");
        return;
    }
    // A run's next spin is due half a second after the last one ends: once the menu's tap has the machine
    // leaving, it does not start (its charge and its board would be owed behind the lobby).
    if (m_bLeaving) {
        SmartLogger::log("DiagonalReelSquareMachine::simulateSpin - the machine is leaving: no spin");
        return;
    }
    // This goes out before the funds check, so listeners also hear of an attempt that stops there
    // for lack of currency.
    NotificationCenter::getInstance()->postNotification(kSimulateSpinStartEvent);
    // The outcome is already on the strips, placed there by the previous refill. It must be
    // collected before landingRoundWin values it below.
    setResultSymbolsFromReels();
    stopWinCoroutineIfRunning();
    switchTouch(false);
    GridMachineScreen::startSpinId();

    if (m_nFreeSpinsRemaining < 1) {
        bool short_ = false;
        // Gems and black diamonds are checked against m_dBet, coins against m_dTotalBet. The
        // charge further down uses the same amounts, so the two switches must change together.
        switch (m_nBetCurrency) {
            case 1:
                short_ = m_dBet > static_cast<double>(g_rMyGems);
                if (short_) onOpenGemStore(nullptr);
                break;
            case 2:
                short_ = m_dBet > static_cast<double>(g_rMyBlackDiamonds);
                if (short_) onOpenBlackDiamondStore(nullptr);
                break;
            default:
                short_ = g_rMyBalance < m_dTotalBet;
                if (short_) onNoMoreCoins();
                break;
        }
        // Nothing has been charged yet and m_bSpinInProgress is still false, so a later try is not
        // refused as a second spin.
        if (short_) {
            // The popup or the store gives the buttons back when it closes.
            reportNotEnoughCurrency();
            return;
        }
    }

    // The last spin's win stays on the label for a second of the new spin.
    if (m_bVisualMode) {
        m_bLastWinOnLabel = true;
        runAction(Sequence::create(DelayTime::create(kRoundWinResetDelay),
                                   TZFuncHelper::create([this] { resetRoundWinAmount(); }), nullptr));
    } else {
        resetRoundWinAmount();
    }
    // addMatchingSymbolsToWin only raises these flags and counts, so a bonus left from the last
    // spin would be played again without this.
    m_bFreeSpinsWon = m_bBonusWon = m_bSpecialPatternWon = false;
    m_nFreeSpinPatternCount = m_nBonusPatternCount = 0;
    // From here a second call is turned away, until onNextSpinActionAvailable clears the flag.
    m_bSpinInProgress = true;
    if (m_bVisualMode) playSpecialEffectIfAny();
    playBackgroundMusic();
    GameStats::incrementTotalSpinsEver();
    ++g_nSpinCount;
    // Every eighth spin asks for the odds again (a simulation does not).
    if (g_nSpinCount % 8 == 0 && m_bVisualMode && m_pSymbolRatesService) {
        m_pSymbolRatesService->tryLoadingOddsFromServer(m_dBet, m_nBetCurrency, 35);
    }

    // The result symbols are the board the slide will stop on: the round owes what they pay in the commit that
    // charges the bet (or, for a free spin, a commit of its own), before they land.
    openRound();
    bool owing = false;
    if (m_bVisualMode) {
        m_dRoundLandingWin = landingRoundWin();
        owing = queueRoundWin();
    }
    if (m_nFreeSpinsRemaining < 1) {
        // The test above is for less than 1, so this also brings a negative count back to zero.
        m_nFreeSpinsRemaining = 0;
        switch (m_nBetCurrency) {
            case 1:
                Wallet::addToGems(-static_cast<int64_t>(m_dBet), "DiagonalReelSquareMachine::simulateSpin bet");
                break;
            case 2:
                Wallet::addToBlackDiamonds(-static_cast<int64_t>(m_dBet),
                                           "DiagonalReelSquareMachine::simulateSpin bet");
                break;
            default:
                Wallet::addToBalance(-m_dTotalBet, "DiagonalReelSquareMachine::simulateSpin bet");
                break;
        }
        followNoMoneyChance();
    } else {
        --m_nFreeSpinsRemaining;
        refreshFreeSpinCounter();
        if (owing) KeyValueStore::getInstance()->flush();
    }
    // Free spins are added here too, although they charge nothing.
    g_rSumTotalBet += m_dTotalBet;
    AppServices::get().saveHistoryVariables();
    updateLevelProgress();
    // This stays last. Headless, the landing and the win processing run inside this call, so the
    // round, the charge and the counters must be settled before it.
    startReelMovement();
}

// Takes the bottom rows of each strip: with 9 rows and 3 result symbols, rows 6, 7 and 8. A row
// without a symbol is skipped, so a list can be shorter than the reel's result count.
void DiagonalReelSquareMachine::setResultSymbolsFromReels() {
    for (auto& list : m_vResultSymbols) list.clear();
    m_vResultSymbols.resize(m_vReels.size());
    for (size_t i = 0; i < m_vReels.size(); ++i) {
        const int reel = static_cast<int>(i);
        const int length = getReelLength(reel);
        for (int row = length - getNumberOfResultSymbolsOnReel(reel); row < length; ++row) {
            if (DiagonalReelSymbol* symbol = getSymbolOnReel(reel, row)) m_vResultSymbols[i].push_back(symbol);
        }
    }
}

// Half the rows above the result, rounded up. With 9 rows and 3 results the span is 6, giving 3
// steps; with 10 rows it is 7, raised to 8, giving 4.
int DiagonalReelSquareMachine::getSlideStepsForReel(int reel) {
    const int span = getReelLength(reel) - getNumberOfResultSymbolsOnReel(reel);
    return (span + (span % 2)) / 2;
}

void DiagonalReelSquareMachine::startReelMovement() {
    // Headless the strips are where the slide would leave them at once.
    if (!m_bVisualMode) {
        onReelMovementEnded();
        return;
    }
    playBackgroundMusic();
    if (SoundHelper* sound = getSharedSoundHelper()) {
        // The loop plays until onReelMovementEnded stops it by this id.
        m_nReelSoundId = sound->playStageEffectLooped("reel_spin_sound.mp3", g_sCurrentTheme);
    }
    const int count = static_cast<int>(m_vReels.size());
    for (int i = 0; i < count; ++i) {
        Node* node = m_vReels[i];
        for (DiagonalReelSymbol* symbol : stripSymbols(i)) setSymbolSeperatorState(true, symbol);
        const float steps = static_cast<float>(getSlideStepsForReel(i));
        // Neighbouring reels slide in opposite directions along the diagonal. With 3 steps and a
        // symbol size of 100 by 100, even reels move by (300, -300) and odd ones by (-300, 300).
        const float sign = i % 2 == 0 ? 1.f : -1.f;
        const Vec2 slide(sign * m_symbolSize.width * steps, -sign * m_symbolSize.height * steps);
        const bool last = i == count - 1;
        // The target is worked out from where the node stands now, which relies on
        // resetReelPosition having put it back after the previous slide.
        node->runAction(
            Sequence::create(DelayTime::create(i * kReelStagger),
                             TZFuncHelper::create([this, i] { setScaleOfSymbolsOnReel(i, 1.f, kScaleTime); }),
                             EaseInOut::create(MoveTo::create(kSlideTime, node->getPosition() + slide), 2.f),
                             TZFuncHelper::create([this, i, last] {
                                 setScaleOfSymbolsOnReel(i, 1.f, kScaleTime);
                                 // The last reel starts last and all slides take equally long, so
                                 // the others have stopped by now and the landing is handled once.
                                 if (last) onReelMovementEnded();
                             }),
                             nullptr));
    }
}

// Walks the weights until the drawn number falls inside one. With no boost, 200 goes to 160, 90, 0
// and then -110, which gives type 3.
int DiagonalReelSquareMachine::generateItemWithOdds() {
    int weights[DiagonalReelSymbol::kTypeCount];
    uint32_t total = 0;
    for (int k = 0; k < DiagonalReelSymbol::kTypeCount; ++k) {
        weights[k] = k == m_nBoostedSymbolType ? m_nIncreasedOdds[k] : m_nOdds[k];
        total += static_cast<uint32_t>(weights[k]);
    }
    const uint32_t r = RandomSource::next();
    // The remainder is signed because the loop detects a hit by its going below zero; an unsigned
    // value would wrap round instead.
    int64_t remainder = total == 0 ? r : r % total;
    for (int k = 0; k < 4; ++k) {
        remainder -= weights[k];
        if (remainder < 0) return k;
    }
    return remainder < weights[4] ? 4 : 5;
}

// A non-null table must hold kTypeCount entries, as that many are copied without a further check.
std::vector<int> DiagonalReelSquareMachine::getOddsAsVector(const int* table) {
    if (!table) return {};
    return std::vector<int>(table, table + DiagonalReelSymbol::kTypeCount);
}

// Two draws decide the boost: the first picks a type evenly, the second lets it through at that
// type's own rate. If the second fails, the refill has no boost.
void DiagonalReelSquareMachine::increaseOddsForSpecificSymbol() {
    m_nBoostedSymbolType = kNoBoost;
    const int k = static_cast<int>(RandomSource::next() % DiagonalReelSymbol::kTypeCount);
    const int n = m_nOddsForMultiply[k];
    // The n > 0 test comes first because type 5 has 0 here, and a modulo by zero is undefined.
    if (n > 0 && RandomSource::next() % static_cast<uint32_t>(n) == 0) m_nBoostedSymbolType = k;
}

void DiagonalReelSquareMachine::onReelMovementEnded() {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->stopEffect(m_nReelSoundId);
    m_nReelSoundId = kNoSound;
    // Drawn once before the loop so that all reels share the same boost. The rows filled below
    // supply the next spin's result, so the boost shows there and not in the win about to be
    // counted.
    increaseOddsForSpecificSymbol();
    for (int i = 0; i < static_cast<int>(m_vReels.size()); ++i) {
        setVirtualReelSeperatorOnReelState(false, i);
        cleanReelFromAllSymbolsButResult(i);
        resetReelPosition(i);
    }
    // Cleared after the last reel, so that draws outside this refill use the plain weights.
    m_nBoostedSymbolType = kNoBoost;
    processMatchingSymbols();
}

// Moves the node back to its start and seats the landed symbols in the first rows, then fills the
// rest. With 9 rows and 3 kept symbols, these become rows 0 to 2 and new ones fill 3 to 8. The
// strip must already be cleaned of other symbols, or old and new would share rows.
void DiagonalReelSquareMachine::resetReelPosition(int reel) {
    const std::vector<DiagonalReelSymbol*> kept = getResultSymbolsForReel(reel);
    Node* node = getReelNode(reel);
    if (!node) return;
    node->setPosition(getPositionForReel(reel));
    int row = 0;
    for (DiagonalReelSymbol* symbol : kept) {
        symbol->setPosition(getInitialPositionForSymbolOnReel(reel, row));
        // Tag and row index change together, so both name the symbol's new row.
        symbol->setTag(row);
        symbol->setRowIndex(row);
        ++row;
    }
    for (; row < getReelLength(reel); ++row) makeStripSymbol(reel, row);
}

void DiagonalReelSquareMachine::playSpecialEffectIfAny() {
    // Each cog makes four full turns (1440 / 360) in opposite directions, the left one finishing
    // half a second earlier.
    if (m_pLeftCog) m_pLeftCog->runAction(RotateBy::create(1.8f, 1440.f));
    if (m_pRightCog) m_pRightCog->runAction(RotateBy::create(2.3f, -1440.f));
}

void DiagonalReelSquareMachine::onAutoSpin(Ref*) {
    m_bAutoSpin = !m_bAutoSpin;
    GridMachineScreen::switchAutoSpin(this, m_bAutoSpin, kAutoSpinStopMenuTag, kAutoSpinStopMenuZOrder, m_pSpinButton,
                                      m_pAutoSpinToggle, [this](Ref* sender) { stopAutoSpin(sender); });
    // If a spin is already running this call is refused, and the run continues from
    // onNextSpinActionAvailable, which reads m_bAutoSpin.
    if (m_bAutoSpin) simulateSpin();
}

void DiagonalReelSquareMachine::stopAutoSpin(Ref*) {
    // onAutoSpin is a toggle, so without this test a stop request with no run active would start
    // one.
    if (m_bAutoSpin) onAutoSpin(nullptr);
}

// The event name is the same for all three currencies; the "currency" parameter tells which one
// ran short.
void DiagonalReelSquareMachine::reportNotEnoughCurrency() {
    static const char* const kCurrencies[] = {"coins", "gem", "black_diamonds"};
    // The range check protects the array index, and any other value counts as coins, as in
    // simulateSpin's default case.
    const char* currency = m_nBetCurrency >= 0 && m_nBetCurrency <= 2 ? kCurrencies[m_nBetCurrency] : "coins";
    char balance[64];
    std::snprintf(balance, sizeof balance, "%.1f", g_rMyBalance);
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(g_sCurrentTheme), "theme");
    parameters->setObject(String::create(currency), "currency");
    parameters->setObject(Integer::create(static_cast<int>(m_dTotalBet)), "totalBet");
    parameters->setObject(String::create(balance), "balance");
    parameters->setObject(String::create(std::to_string(g_rMyGems)), "gems");
    parameters->setObject(String::create(std::to_string(g_rMyBlackDiamonds)), "black_diamonds");
    AnalyticX::reportQXEvent("NOT_ENOUGH_COINS", "VIDEO_POKER_STAGE", "parameters", parameters);
}
