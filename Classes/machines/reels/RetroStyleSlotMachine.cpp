/*
 * Runs a spin of the three-reel machine from the accepted bet to the credited pay. After the base
 * accepts a spin, its reel steps are cancelled and the machine's own movement starts;
 * commitReelStop then fixes which reels count as blank. One line walk, evaluateLineWins, serves
 * both the real evaluation and the pay estimate, so the two agree on what wins. Normal wins go
 * into the base's win array, while pattern wins wait in m_vSpecialWins until calcWinScore prices
 * them. The last-stop bits must be committed before any evaluation, because they decide where a
 * run breaks.
 */
#include "machines/reels/RetroStyleSlotMachine.h"

#include <algorithm>
#include <new>

#include "base/NotificationCenter.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Wallet.h"
#include "machines/reels/RetroStyleMachineWinInfo.h"
#include "nodes/Scene.h"
#include "stage/LineSystemInfo.h"
#include "stage/PaylineEvaluator.h"
#include "stage/StageScene.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

const char* const kRetroTheme = "red_yellow_blue";
const char* const kReel3Ended = "BASESTAGE_REEL_3_SYMBOL_ANIMATION_ENDED";
constexpr int kMatchSlots = 16;
constexpr int kPatternCount = 4;

}  // namespace

// Points to the machine whose init last got past the base; null before that and after that machine
// is destroyed.
RetroStyleSlotMachine* RetroStyleSlotMachine::s_retroInstance = nullptr;

Scene* RetroStyleSlotMachine::scene() {
    return sceneHoldingStage<RetroStyleSlotMachine>("RetroStyleSlotMachine");
}

RetroStyleSlotMachine* RetroStyleSlotMachine::create() {
    return createWith(new (std::nothrow) RetroStyleSlotMachine());
}

RetroStyleSlotMachine* RetroStyleSlotMachine::Instance() {
    return s_retroInstance;
}

bool RetroStyleSlotMachine::init() {
    if (!BaseStage::init()) return false;
    s_retroInstance = this;
    // Only this theme can win by pattern; on another, isLineHasSpecialWinPattern answers 4 for
    // every line.
    m_bRetroTheme = m_sThemeTag == kRetroTheme;
    m_fBigWinFactor = kRetroBigWinFactor;
    m_bSimulating = false;
    m_sizeRetroWindow = m_sizeWindow;
    m_vNextStopOnBlank.assign(kRetroReels, false);
    m_vLastStopOnBlank.assign(kRetroReels, false);
    NotificationCenter::getInstance()->addObserver(
        this, notification_selector(RetroStyleSlotMachine::onSymbolAnimationEnded), kReel3Ended);
    // Remembers the registration so that onExit and the destructor together remove the observer
    // just once.
    m_bObservingReelEnd = true;
    addBetButtons();
    removeForthAndFifthColumn();
    hideIrrelevantNodes();
    resetSessionCounters();
    startAmbientBgTune();
    return true;
}

RetroStyleSlotMachine::~RetroStyleSlotMachine() {
    if (m_bAmbientTunePlaying) {
        if (SoundHelper* sound = getSharedSoundHelper()) sound->stopEffect(m_nAmbientTune);
    }
    if (m_bObservingReelEnd) NotificationCenter::getInstance()->removeObserver(this, kReel3Ended);
    clearSpecialWins();
    // A newer machine may have taken the pointer before this one is destroyed, so it is cleared
    // only when it still points here.
    if (s_retroInstance == this) s_retroInstance = nullptr;
}

void RetroStyleSlotMachine::onExit() {
    if (m_bObservingReelEnd) {
        NotificationCenter::getInstance()->removeObserver(this, kReel3Ended);
        m_bObservingReelEnd = false;
    }
    BaseStage::onExit();
}

// The new service is created before the old one is released, so a failed creation leaves the
// previous service in use.
void RetroStyleSlotMachine::initSymbolRatesService() {
    SymbolRatesService* service = SymbolRatesService::createWithOddsType(ODDS_TYPE_RETRO);
    if (!service) {
        SmartLogger::log("RetroStyleSlotMachine::initSymbolRatesService - no odds service for %s", m_sThemeTag.c_str());
        return;
    }
    if (m_pSymbolRatesService) m_pSymbolRatesService->release();
    m_pSymbolRatesService = service;
}

// The symbols must be trimmed before prepareRetroLines, which stores one minimum run per kept
// symbol; the evaluation uses that count as its upper bound for symbol indices.
bool RetroStyleSlotMachine::loadLineSystemInfo() {
    if (!BaseStage::loadLineSystemInfo()) return false;
    while (m_pSymbolInfoArray && m_pSymbolInfoArray->count() > static_cast<size_t>(kRetroSymbols)) {
        m_pSymbolInfoArray->removeLastObject();
    }
    prepareRetroLines();
    return true;
}

Array* RetroStyleSlotMachine::getSymbolsMatchesArray() {
    // The base writes the jackpot's count into slot 14; the slots past six are dropped after loading.
    Array* matches = Array::createWithCapacity(kMatchSlots);
    for (int slot = 0; slot < kMatchSlots; ++slot) matches->addObject(String::create("1"));
    return matches;
}

void RetroStyleSlotMachine::processSpin() {
    // The base reports a refused spin only through its session counter, so the count is compared
    // before and after the call.
    const int spinsBefore = getSessionSpins();
    BaseStage::processSpin();
    if (getSessionSpins() == spinsBefore) return;  // refused: no bet, nothing of this machine changes
    m_counters.spins += 1;
    m_counters.totalBet += getTotalBet();
    m_nSimulationSpinsLeft -= 1;
    // Cleared for each accepted spin; otherwise processBigWin would stay quiet after an earlier
    // spin's pattern celebration.
    m_bSpecialCelebrationShown = false;
    // This has to follow the base call, which is what schedules the reel steps cancelled here; the
    // machine's own movement starts last, on the three remaining columns.
    stopSuperReels();
    removeForthAndFifthColumn();
    continueSuperReels();
}

// ---- blank stops ----------------------------------------------------------------------------------------

bool RetroStyleSlotMachine::generateIsReelShouldStopOnNonSymbol(int reel) {
    const int percent =
        m_pSymbolRatesService ? m_pSymbolRatesService->getRetroMachineOddsStopOnNoSymbolForReel(reel) : 0;
    if (percent < 1) return false;
    static const RandomBound kPercent(100);
    return static_cast<int>(RandomSource::nextBelow(kPercent)) < percent;
}

void RetroStyleSlotMachine::setIsReelShouldStopOnNonSymbol(bool flag, int reel) {
    if (reel < 0 || reel >= static_cast<int>(m_vNextStopOnBlank.size())) return;
    m_vNextStopOnBlank[static_cast<size_t>(reel)] = flag;
}

bool RetroStyleSlotMachine::isNextSpinReelNeedsToStopOnNonSymbolPosition(int reel) const {
    if (reel < 0 || reel >= static_cast<int>(m_vNextStopOnBlank.size())) return false;
    return m_vNextStopOnBlank[static_cast<size_t>(reel)];
}

bool RetroStyleSlotMachine::isLastSpinReelStopedOnNonSymbolPosition(int reel) const {
    if (reel < 0 || reel >= static_cast<int>(m_vLastStopOnBlank.size())) return false;
    return m_vLastStopOnBlank[static_cast<size_t>(reel)];
}

bool RetroStyleSlotMachine::isAllReelsStoppedOnSymbol() const {
    return isFirstXReelsStoppedOnSymbol(kRetroReels);
}

// Reads the bits of the last stop, not the drawn next ones. An x of 0 gives true, and a reel past
// the third counts as stopped on a symbol.
bool RetroStyleSlotMachine::isFirstXReelsStoppedOnSymbol(int x) const {
    for (int reel = 0; reel < x; ++reel) {
        if (isLastSpinReelStopedOnNonSymbolPosition(reel)) return false;
    }
    return true;
}

// Copies the drawn stop and leaves the next bit as it is, so the draw of the following spin has to
// overwrite it. Until this runs for a reel, an evaluation still sees that reel's previous stop.
void RetroStyleSlotMachine::commitReelStop(int reel) {
    if (reel < 0 || reel >= static_cast<int>(m_vLastStopOnBlank.size())) return;
    const bool blank = m_vNextStopOnBlank[static_cast<size_t>(reel)];
    m_vLastStopOnBlank[static_cast<size_t>(reel)] = blank;
    if (blank && m_bSimulating) m_counters.blankStops[reel] += 1;
}

// For a distance of 1000 and a width of 100, symbol to blank travels 1055 and blank to symbol 945,
// which takes the extra 55 back. Blank to blank and symbol to symbol both travel 1000, since the
// strip keeps its offset.
float RetroStyleSlotMachine::getReelTravel(float distance, float symbolWidth, bool lastOnBlank, bool nextOnBlank) {
    float offset = 0.f;
    if (lastOnBlank && !nextOnBlank) offset = -0.55f * symbolWidth;
    if (!lastOnBlank && nextOnBlank) offset = 0.55f * symbolWidth;
    return distance + offset;
}

// ---- lines, patterns and pay ----------------------------------------------------------------------------

int RetroStyleSlotMachine::isLineHasSpecialWinPattern(const int* symbols) const {
    if (!m_bRetroTheme || !isAllReelsStoppedOnSymbol()) return RETRO_PATTERN_NONE;
    const int a = symbols[0], b = symbols[1], c = symbols[2];
    if (a == 0 && b == 1 && c == 2) return RETRO_PATTERN_ICONIC_123;
    if (a == 3 && b == 4 && c == 5) return RETRO_PATTERN_ICONIC_456;
    auto low = [](int s) { return s >= 0 && s <= 2; };
    auto high = [](int s) { return s >= 3 && s <= 5; };
    if (low(a) && low(b) && low(c)) return RETRO_PATTERN_ANY_123;
    if (high(a) && high(b) && high(c)) return RETRO_PATTERN_ANY_456;
    return RETRO_PATTERN_NONE;
}

// Gives the pay in line bets; the caller multiplies by the line bet. A missing win or service, or
// a pattern outside 0 to 3, pays 0.
double RetroStyleSlotMachine::getScoreFromSpecialWinInfo(RetroStyleMachineWinInfo* win) const {
    if (!win || !m_pSymbolRatesService) return 0.0;
    const int pattern = win->getSpecialPattern();
    if (pattern < 0 || pattern >= kPatternCount) return 0.0;
    return m_pSymbolRatesService->getSpecialMachineWinForPattern(pattern);
}

SymbolInfo* RetroStyleSlotMachine::symbolAtArrayIndex(int index) const {
    if (!m_pSymbolInfoArray || index < 0 || static_cast<size_t>(index) >= m_pSymbolInfoArray->count()) return nullptr;
    return static_cast<SymbolInfo*>(m_pSymbolInfoArray->objectAtIndex(static_cast<size_t>(index)));
}

// Gives back the reference evaluateResultGrid took on each win before the list forgets it.
void RetroStyleSlotMachine::clearSpecialWins() {
    for (RetroStyleMachineWinInfo* win : m_vSpecialWins) win->release();
    m_vSpecialWins.clear();
}

void RetroStyleSlotMachine::processMatchingSymbols() {
    int grid[PaylineEvaluator::kCells];
    getResultGrid(grid);
    evaluateResultGrid(grid);
}

void RetroStyleSlotMachine::prepareRetroLines() {
    m_vRetroLineCells.clear();
    m_vRetroMinimumRuns.clear();
    if (m_pLineSystemInfoArray) {
        for (Ref* object : *m_pLineSystemInfoArray) {
            auto* line = static_cast<LineSystemInfo*>(object);
            std::array<int, kRetroReels> cells{};
            for (int reel = 0; reel < kRetroReels; ++reel) {
                // The definition counts cells from 1 and the grid from 0: entry 8 becomes cell 7,
                // which is row 1, reel 2 at five cells a row. An entry off the grid is stored as
                // -1, which later reads as no symbol.
                const int cell = line->getLineSystemInfo(reel) - 1;
                cells[static_cast<size_t>(reel)] = cell >= 0 && cell < PaylineEvaluator::kCells ? cell : -1;
            }
            m_vRetroLineCells.push_back(cells);
        }
    }
    if (m_pSymbolInfoArray) {
        for (Ref* object : *m_pSymbolInfoArray) {
            // Turns the symbol's match setting into the shortest paying run: a setting of 1 gives
            // 3 - 1 + 1 = 3, so only a full run pays.
            m_vRetroMinimumRuns.push_back(kRetroReels - static_cast<SymbolInfo*>(object)->getNMatch() + 1);
        }
    }
}

void RetroStyleSlotMachine::evaluateLineWins(const int* grid, std::vector<RetroLineWin>& wins) {
    wins.clear();
    // Every run starts on reel 1 and every pattern needs all three reels on symbols, so a blank
    // there leaves nothing to win.
    if (isLastSpinReelStopedOnNonSymbolPosition(0)) return;
    const int symbolCount = static_cast<int>(m_vRetroMinimumRuns.size());
    // The played line count may exceed the lines loaded, so the smaller of the two bounds the
    // walk.
    const int lines = std::min(m_nNumberOfBetLines, static_cast<int>(m_vRetroLineCells.size()));
    for (int i = 0; i < lines; ++i) {
        const std::array<int, kRetroReels>& cells = m_vRetroLineCells[static_cast<size_t>(i)];
        int symbols[kRetroReels];
        for (int reel = 0; reel < kRetroReels; ++reel) {
            const int cell = cells[static_cast<size_t>(reel)];
            symbols[reel] = cell >= 0 ? grid[cell] : -1;
        }
        // Skips an empty or off-grid first cell and a symbol that was trimmed away; past this
        // point the index fits the minimum runs.
        if (symbols[0] < 0 || symbols[0] >= symbolCount) continue;
        // Counts equal symbols from reel 1 until one differs or its reel stopped on a blank, even
        // if the grid holds a matching symbol there.
        int run = 1;
        while (run < kRetroReels && symbols[run] == symbols[0] && !isLastSpinReelStopedOnNonSymbolPosition(run)) ++run;
        const bool qualifies = run >= m_vRetroMinimumRuns[static_cast<size_t>(symbols[0])];
        if (qualifies) {
            // A special kind pays once per spin; this machine's six symbols are all ordinary.
            const int type = symbolAtArrayIndex(symbols[0])->getNType();
            if (PaylineEvaluator::isSpecialType(type) && isValidSymbol(type)) continue;
        }
        RetroLineWin win;
        win.symbolIdx = symbols[0];
        win.lineIdx = i + 1;
        // A full qualifying run skips the pattern test, because 0, 0, 0 would otherwise match
        // pattern 2 and lose its three-of-a-kind pay. Other lines may win by pattern: 0, 0, 1 has
        // a run of 2, fails the minimum of 3 and is still recorded as pattern 2.
        if (!(qualifies && run == kRetroReels)) {
            const int pattern = isLineHasSpecialWinPattern(symbols);
            if (pattern == RETRO_PATTERN_NONE && !qualifies) continue;
            win.pattern = pattern;
        }
        win.matchNum = win.pattern == RETRO_PATTERN_NONE ? run : getSymbolMatchNumFromSpecialPattern(win.pattern);
        wins.push_back(win);
    }
}

// Starts from empty lists, so evaluating again replaces the earlier wins. The session counters are
// not reset here and grow with every evaluation.
void RetroStyleSlotMachine::evaluateResultGrid(const int* grid) {
    if (!m_pWinInfoArray) {
        m_pWinInfoArray = Array::create();
        // The array is reused from spin to spin, so it needs a reference that outlives the
        // autorelease pool.
        m_pWinInfoArray->retain();
    }
    m_pWinInfoArray->removeAllObjects();
    clearSpecialWins();
    evaluateLineWins(grid, m_vLineWins);
    for (const RetroLineWin& found : m_vLineWins) {
        SymbolInfo* symbol = symbolAtArrayIndex(found.symbolIdx);
        auto* line =
            static_cast<LineSystemInfo*>(m_pLineSystemInfoArray->objectAtIndex(static_cast<size_t>(found.lineIdx - 1)));
        RetroStyleMachineWinInfo* win = RetroStyleMachineWinInfo::create();
        if (!win || !symbol || !line) continue;
        win->setSymInfo(symbol);
        win->setNMatchNum(found.matchNum);
        win->setNLineIdx(found.lineIdx);
        for (int reel = 0; reel < kRetroReels; ++reel) win->setSlotIdx(reel, line->getLineSystemInfo(reel));
        m_counters.lineWins += 1;
        if (found.pattern != RETRO_PATTERN_NONE) {
            win->setIsSpecial(true);
            win->setSpecialPattern(found.pattern);
            m_counters.patternWins[found.pattern] += 1;
            // The win is not in the win array yet, so this reference keeps it alive until
            // clearSpecialWins releases it.
            win->retain();
            m_vSpecialWins.push_back(win);
        } else {
            if (found.symbolIdx >= 0 && found.symbolIdx < kRetroSymbols) m_counters.symbolWins[found.symbolIdx] += 1;
            m_pWinInfoArray->addObject(win);
        }
    }
}

double RetroStyleSlotMachine::getScoreFromWinInfo(SymbolInfo* symbol, int level) {
    // This machine's pay table keeps three of a kind at the match level of three (2), where the base's
    // scores of a symbol that pays from one match hold only level 0 (nothing here): read the odds at the
    // win's own level, so the live odds (server ones included) pay the line.
    if (!symbol || !m_pSymbolRatesService) return 0.0;
    return m_pSymbolRatesService->returnMatchingValueWithType(symbol->getNType(), symbol->getNArrayIdx(), level);
}

// Prices a grid without touching the win records, the counters or the balance, and uses its own
// scratch list so the last evaluation's list stays intact. A normal win is priced at its match
// level, a pattern from the pattern table, and the sum is in line bets.
double RetroStyleSlotMachine::comingLineWinInLineBets(const int* grid) {
    evaluateLineWins(grid, m_vComingLineWins);
    double pay = 0.0;
    for (const RetroLineWin& win : m_vComingLineWins) {
        if (win.pattern == RETRO_PATTERN_NONE) {
            pay += getScoreFromWinInfo(symbolAtArrayIndex(win.symbolIdx), PaylineEvaluator::scoreIndex(win.matchNum));
        } else if (m_pSymbolRatesService && win.pattern >= 0 && win.pattern < kPatternCount) {
            pay += m_pSymbolRatesService->getSpecialMachineWinForPattern(win.pattern);
        }
    }
    return pay;
}

// Pattern wins stay out of the win array until calcWinScore moves them, so their own list has to
// be asked as well.
bool RetroStyleSlotMachine::isWinningSpin() {
    return BaseStage::isWinningSpin() || !m_vSpecialWins.empty();
}

void RetroStyleSlotMachine::calcWinScore() {
    // The base prices the normal wins first; the pattern wins join the array only afterwards, so
    // its pass does not pay them as symbol wins.
    BaseStage::calcWinScore();
    const double lineBet = getLineBetInCurrentCurrency();
    double sum = 0.0;
    for (RetroStyleMachineWinInfo* win : m_vSpecialWins) {
        sum += getScoreFromSpecialWinInfo(win) * lineBet;
        m_pWinInfoArray->addObject(win);
    }
    // The array now holds the wins, so the list's references can go.
    clearSpecialWins();
    // Written as a negation so that a sum that is not a number also ends here, before anything is
    // credited.
    if (!(sum > 0.0)) return;
    // The celebration counts pattern and line wins together, while only the pattern sum is
    // credited below. At a line bet of 10, 400 from patterns and 250 from lines make 65 line bets,
    // past the threshold of 200 * 0.3 = 60.
    const double celebrated = sum + m_dLineWin;
    if (lineBet > 0.0 && celebrated / lineBet >= 200.0 * m_fBigWinFactor) {
        m_bBigWinBalanceHold = true;
        // With a scatter on display the layer is not opened, yet the spin is still marked as
        // celebrated.
        if (!m_bScatterIsDisplayed) {
            nonVisibleLineSys();
            dispBigWinLayer(celebrated);
        }
        m_bBigWinPending = true;
        m_bSpecialCelebrationShown = true;
    }
    if (m_eBetCurrencyType == 2) {
        addToBlackDiamondsAndSave(Wallet::prizeCount(sum, "RetroStyleSlotMachine::calcWinScore special win"),
                                  "RetroStyleSlotMachine::calcWinScore special win");
    } else {
        addToBalanceAndSave(sum, "RetroStyleSlotMachine::calcWinScore special win");
    }
    addToCurrentWin(sum);
}

void RetroStyleSlotMachine::processBigWin() {
    // calcWinScore has already celebrated the combined amount, so the base check would show the
    // same spin twice.
    if (m_bSpecialCelebrationShown) return;
    BaseStage::processBigWin();
}

// A simulation counts celebrations instead of showing them. The highest tier is tested first: at a
// factor of 0.3, 250 line bets count as Vellora (from 240), 150 as mega (from 120) and anything
// lower as big, including the ratio of 0 used when there is no line bet.
void RetroStyleSlotMachine::dispBigWinLayer(double amount) {
    if (!m_bSimulating) {
        BaseStage::dispBigWinLayer(amount);
        return;
    }
    const double lineBet = getLineBetInCurrentCurrency();
    const double ratio = lineBet > 0.0 ? amount / lineBet : 0.0;
    const double factor = m_fBigWinFactor;
    if (ratio >= 800.0 * factor) {
        m_counters.velloraWins += 1;
    } else if (ratio >= 400.0 * factor) {
        m_counters.megaWins += 1;
    } else {
        m_counters.bigWins += 1;
    }
}

void RetroStyleSlotMachine::resetSessionCounters() {
    m_counters = RetroSessionCounters();
}

// A symbol outside 0 to 5 reads as 0, and pattern wins are not included, since they are counted by
// pattern.
int RetroStyleSlotMachine::getSymbolWinsCount(int symbol) const {
    return symbol >= 0 && symbol < kRetroSymbols ? m_counters.symbolWins[symbol] : 0;
}

int RetroStyleSlotMachine::getPatternWinsCount(int pattern) const {
    return pattern >= 0 && pattern < kPatternCount ? m_counters.patternWins[pattern] : 0;
}
