// The machine definition of BaseStage: the payline, indicator and symbol tables read from the theme's
// "<tag>_info.plist", the play state prepared from it, the played line count and the pay-value reload.

#include <cctype>
#include <charconv>
#include <cstdio>
#include <string>
#include <typeinfo>

#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/FeatureThemes.h"
#include "data/Plist.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "stage/BaseStage.h"
#include "stage/LineInfo.h"
#include "stage/LineSystemInfo.h"
#include "stage/RotatingEventsService.h"
#include "stage/StageSetting.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "stage/WinInfo.h"
#include "tools/Tools.h"

using namespace qx;

// Turns a theme's property list into the tables a machine plays from. loadLineSystemInfo drops the
// former tables and checks the new definition through a DefinitionReader. It then either fills the
// payline, indicator and symbol tables, or logs the first fault found and leaves the tables empty
// with a line count of zero. The symbol table takes its pay values from the odds service and can
// be refreshed in place later. initInfo starts from the loaded line count and calls the bet-limit
// calculations before it clamps the bet, so it belongs after a successful load.
int g_nMaxLineNum = 0;

namespace {

constexpr int kSymbolCount = 16;
constexpr int kMaxPaylines = 100;
// Five reels with three cells each, numbered from 1 across the reels: cell 7 is the second of reel
// 2's cells 2, 7 and 12.
constexpr int kGridCells = 15;

// The position is the symbol type, so the order here must stay in step with kDefaultMatches and
// with the types cast from the index in fillSymbolInfoTable.
const char* const kSymbolNames[kSymbolCount] = {
    "item_01", "item_02", "item_03",      "item_04", "item_05", "item_06", "item_07",    "item_08",
    "item_09", "item_10", "NOT_A_SYMBOL", "scatter", "bonus",   "jackpot", "mysterybox", "wild",
};
// How many pay values each symbol gets, as text, in the order of kSymbolNames: "item_01" gets 4
// and "NOT_A_SYMBOL" none. Entry 13, the jackpot, is only a placeholder, since fillSymbolInfoTable
// puts the theme's own count there.
const char* const kDefaultMatches[kSymbolCount] = {
    "4", "4", "4", "3", "3", "3", "3", "3", "3", "3", "0", "3", "3", "2", "3", "4",
};

std::string itemKey(int n) {
    // Large enough for any 32-bit int: 4 letters, up to 11 characters of number and the terminator
    // make 16.
    char key[24];
    snprintf(key, sizeof key, "item%d", n);
    return key;
}

// The reasons a definition is refused, for the log line.
struct DefinitionReader {
    std::string path;
    std::string error;

    // Keeps the first reason only, because later failures are often consequences of it. Returning
    // false lets a caller report and leave in one statement.
    bool fail(const std::string& what) {
        if (error.empty()) error = what;
        return false;
    }

    // A missing key and a value of another type both end as null from the cast, so one test covers
    // both. The parent is dereferenced unchecked and must not be null.
    Dictionary* dictionary(const Dictionary* parent, const std::string& key, const std::string& where) {
        auto* value = dynamic_cast<Dictionary*>(parent->objectForKey(key));
        if (!value) fail("\"" + where + key + "\" is missing or not a dictionary");
        return value;
    }

    // Numbers are stored as text; a missing key, a dictionary in its place or text that is not a whole
    // decimal integer is refused instead of being read as 0.
    bool integer(const Dictionary* parent, const std::string& key, const std::string& where, int* out) {
        auto* text = dynamic_cast<String*>(parent->objectForKey(key));
        if (!text) return fail("\"" + where + key + "\" is missing or not a number");
        std::string s = text->getString();
        size_t begin = 0;
        size_t end = s.size();
        while (begin < end && std::isspace(static_cast<unsigned char>(s[begin]))) ++begin;
        while (end > begin && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
        // from_chars accepts a minus sign but not a plus, so "+5" has its sign skipped here and
        // reads as 5.
        if (begin < end && s[begin] == '+') ++begin;
        int value = 0;
        const char* first = s.data() + begin;
        const char* last = s.data() + end;
        auto result = std::from_chars(first, last, value);
        // Three refusals in one: nothing left after trimming, a value too large for an int, and
        // trailing text. "12a" stops at the "a" and "3.0" at the point, so neither reaches the
        // end. The output is left untouched in these cases.
        if (first == last || result.ec != std::errc() || result.ptr != last) {
            return fail("\"" + where + key + "\" is not a whole number: \"" + s + "\"");
        }
        *out = value;
        return true;
    }

    bool integerIn(const Dictionary* parent, const std::string& key, const std::string& where, int low, int high,
                   int* out) {
        // The value is stored before its range is checked, so after a false return the output may
        // hold the refused number. Callers must go by the result.
        if (!integer(parent, key, where, out)) return false;
        if (*out < low || *out > high) {
            return fail("\"" + where + key + "\" is " + std::to_string(*out) + ", outside " + std::to_string(low) +
                        "-" + std::to_string(high));
        }
        return true;
    }
};

Array* retainedArray() {
    // The retain is the stage's own reference, which releaseArray gives back.
    Array* array = Array::create();
    array->retain();
    return array;
}

// Takes the pointer by reference so that the member itself becomes null, which makes a repeated
// call harmless. The array is emptied first, so its entries go even if something else still holds
// the array.
void releaseArray(Array*& array) {
    if (!array) return;
    array->removeAllObjects();
    array->release();
    array = nullptr;
}

// One side's payline indicators: their pictures and the paylines they name. Indicators name paylines by number:
// one outside 1..maxLines would index past the paylines.
struct IndicatorSide {
    Dictionary* images;
    Dictionary* idxs;
    // Both dictionaries must hold item1 up to this number; further items are not read.
    int count;
    const char* name;
    // The two output arrays belong to the stage; this struct only borrows them.
    Array* infos;
    Array* numbers;
};

// Entries are added as they are read, so a failure halfway leaves the arrays partly filled; the
// caller's refuse step empties them. A side with a count of 0 passes without any item being looked
// up.
bool readIndicatorSide(DefinitionReader& reader, const IndicatorSide& side, int maxLines) {
    const std::string imageWhere = std::string("ImageInfo/") + side.name + "ImgInfo/";
    for (int n = 1; n <= side.count; ++n) {
        Dictionary* item = reader.dictionary(side.images, itemKey(n), imageWhere);
        if (!item) return false;
        auto* name = dynamic_cast<String*>(item->objectForKey("ImageName"));
        if (!name) {
            reader.fail("\"" + imageWhere + itemKey(n) + "/ImageName\" is missing or not a string");
            return false;
        }
        int lineIdx = 0;
        if (!reader.integerIn(item, "LineIdx", imageWhere + itemKey(n) + "/", 1, maxLines, &lineIdx)) return false;
        LineInfo* lineInfo = LineInfo::create();
        lineInfo->setSzImgName(name);
        lineInfo->setNLineIdx(lineIdx);
        side.infos->addObject(lineInfo);
    }
    const std::string idxWhere = std::string(side.name) + "LineIdxs/";
    for (int n = 1; n <= side.count; ++n) {
        int lineIdx = 0;
        if (!reader.integerIn(side.idxs, itemKey(n), idxWhere, 1, maxLines, &lineIdx)) return false;
        side.numbers->addObject(Integer::create(lineIdx));
    }
    return true;
}

// Payline n of "LineSystemInfo": its colour and its cell on each reel.
LineSystemInfo* readPayline(DefinitionReader& reader, Dictionary* lines, int n) {
    const std::string where = "LineSystemInfo/" + itemKey(n) + "/";
    Dictionary* line = reader.dictionary(lines, itemKey(n), "LineSystemInfo/");
    Dictionary* color = line ? reader.dictionary(line, "color", where) : nullptr;
    Dictionary* pixels = line ? reader.dictionary(line, "pixels", where) : nullptr;
    // The lookups above are skipped when the payline itself is missing, so no null parent is
    // searched; the reason is already recorded by then.
    if (!color || !pixels) return nullptr;
    int r = 0;
    int g = 0;
    int b = 0;
    // Some definitions name the green component "q".
    const char* greenKey = color->objectForKey("g") ? "g" : "q";
    if (!reader.integerIn(color, "r", where + "color/", 0, 255, &r) ||
        !reader.integerIn(color, greenKey, where + "color/", 0, 255, &g) ||
        !reader.integerIn(color, "b", where + "color/", 0, 255, &b)) {
        return nullptr;
    }
    LineSystemInfo* payline = LineSystemInfo::create();
    // The casts lose nothing, since each component was limited to 0-255 above.
    payline->setColor(Color3B(static_cast<GLubyte>(r), static_cast<GLubyte>(g), static_cast<GLubyte>(b)));
    for (int reel = 1; reel <= LineSystemInfo::kReels; ++reel) {
        int cell = 0;
        const std::string key = "pixel" + std::to_string(reel);
        // The range alone is not enough, so the remainder test follows. On reel 2, cell 12 gives
        // 10 and passes, while cell 13 gives 11 and is refused. Cell 1 on reel 3 gives -2, whose
        // remainder is -2, also refused.
        if (!reader.integerIn(pixels, key, where + "pixels/", 1, kGridCells, &cell)) return nullptr;
        // Reel r offers the cells r, r + 5 and r + 10; another cell would be read from the wrong reel.
        if ((cell - reel) % 5 != 0) {
            reader.fail("\"" + where + "pixels/" + key + "\" is cell " + std::to_string(cell) + ", not on reel " +
                        std::to_string(reel));
            return nullptr;
        }
        // The call carries no reel number, so the order of this loop is what ties a cell to its
        // reel.
        payline->setLineSystemInfo(cell);
    }
    int lineValue = 0;
    if (!reader.integer(line, "lines", where, &lineValue)) return nullptr;
    payline->setLines(lineValue);
    return payline;
}

}  // namespace

// Null members are skipped, so this can run again after a release. It leaves the arrays null and
// the line count at 0, with which callLineSystem ignores every request.
void BaseStage::releaseMachineInfo() {
    // The evaluator's paylines are those of the table released here.
    m_bEvaluatorPaylinesStale = true;
    if (m_pMachineInfo) {
        m_pMachineInfo->release();
        m_pMachineInfo = nullptr;
    }
    releaseArray(m_pLeftLineInfos);
    releaseArray(m_pRightLineInfos);
    releaseArray(m_pLeftLineIdxs);
    releaseArray(m_pRightLineIdxs);
    releaseArray(m_pLineSystemInfoArray);
    releaseArray(m_pSymbolInfoArray);
    releaseArray(m_pWinInfoArray);
    releaseArray(m_pSurpriseSymbols);
    m_nMaxLines = 0;
    m_nSideLeftLineCount = 0;
    m_nSideRightLineCount = 0;
}

// Returns true once the whole definition has been accepted. After a refusal the arrays exist but
// are empty and m_pMachineInfo stays null, because the definition and its counts are stored only
// after the last payline has passed.
bool BaseStage::loadLineSystemInfo() {
    releaseMachineInfo();
    // Created before anything is read, so that the refuse step can empty the arrays without
    // testing for null.
    m_pLeftLineInfos = retainedArray();
    m_pRightLineInfos = retainedArray();
    m_pLeftLineIdxs = retainedArray();
    m_pRightLineIdxs = retainedArray();
    m_pLineSystemInfoArray = retainedArray();
    m_pSymbolInfoArray = retainedArray();
    m_pWinInfoArray = retainedArray();
    m_pSurpriseSymbols = retainedArray();

    DefinitionReader reader;
    reader.path = Tools::getMachineInfoPlistByStage(m_sThemeTag);
    Dictionary* info = Plist::readDictionary(reader.path);
    // Captures the reader by reference, so the log shows the reason recorded by the time of the
    // call. Indicators and paylines already added are dropped, so no half-read table remains.
    auto refuse = [this, &reader]() {
        SmartLogger::log("BaseStage::loadLineSystemInfo - machine definition %s of '%s' refused: %s",
                         reader.path.c_str(), m_sThemeTag.c_str(), reader.error.c_str());
        m_pLeftLineInfos->removeAllObjects();
        m_pRightLineInfos->removeAllObjects();
        m_pLeftLineIdxs->removeAllObjects();
        m_pRightLineIdxs->removeAllObjects();
        m_pLineSystemInfoArray->removeAllObjects();
        m_nMaxLines = 0;
        m_nSideLeftLineCount = 0;
        m_nSideRightLineCount = 0;
        return false;
    };
    // No reader call has failed yet, so the reason has to be set by hand here.
    if (!info || info->count() == 0) {
        reader.fail("the file is missing, unreadable or empty");
        return refuse();
    }

    int maxLines = 0;
    int leftCount = 0;
    int rightCount = 0;
    // The payline count comes first because it bounds the line numbers of both sides. It must be
    // at least 1, while either side may have no indicators.
    if (!reader.integerIn(info, "MaxLineSystemNum", "", 1, kMaxPaylines, &maxLines) ||
        !reader.integerIn(info, "SideLeftLineSystemNum", "", 0, kMaxPaylines, &leftCount) ||
        !reader.integerIn(info, "SideRightLineSystemNum", "", 0, kMaxPaylines, &rightCount)) {
        return refuse();
    }
    Dictionary* images = reader.dictionary(info, "ImageInfo", "");
    Dictionary* leftImages = images ? reader.dictionary(images, "LeftImgInfo", "ImageInfo/") : nullptr;
    Dictionary* rightImages = images ? reader.dictionary(images, "RightImgInfo", "ImageInfo/") : nullptr;
    Dictionary* leftIdxs = reader.dictionary(info, "LeftLineIdxs", "");
    Dictionary* rightIdxs = reader.dictionary(info, "RightLineIdxs", "");
    Dictionary* lines = reader.dictionary(info, "LineSystemInfo", "");
    // The lookups above continue after a miss, and the log still names the first one because the
    // reader keeps its first reason.
    if (!leftImages || !rightImages || !leftIdxs || !rightIdxs || !lines) return refuse();

    const IndicatorSide sides[] = {
        {leftImages, leftIdxs, leftCount, "Left", m_pLeftLineInfos, m_pLeftLineIdxs},
        {rightImages, rightIdxs, rightCount, "Right", m_pRightLineInfos, m_pRightLineIdxs},
    };
    for (const IndicatorSide& side : sides) {
        if (!readIndicatorSide(reader, side, maxLines)) return refuse();
    }
    for (int n = 1; n <= maxLines; ++n) {
        LineSystemInfo* payline = readPayline(reader, lines, n);
        if (!payline) return refuse();
        m_pLineSystemInfoArray->addObject(payline);
    }

    // The stage takes its reference only now that nothing can be refused any more;
    // releaseMachineInfo gives it back.
    info->retain();
    m_pMachineInfo = info;
    m_nMaxLines = maxLines;
    g_nMaxLineNum = maxLines;
    m_nSideLeftLineCount = leftCount;
    m_nSideRightLineCount = rightCount;

    // This appends to the symbol array, so it relies on the fresh empty one made at the start of
    // the load.
    fillSymbolInfoTable();
    // A missing odds service is logged but does not refuse the machine, and the load still returns
    // true.
    if (!m_pSymbolRatesService) {
        SmartLogger::log("BaseStage::loadLineSystemInfo - no odds service: the symbols of '%s' pay nothing",
                         m_sThemeTag.c_str());
    }
    return true;
}

// Adds one record per symbol type, in type order. The match count decides how many pay values a
// record gets, so the jackpot's count must be settled before the loop.
void BaseStage::fillSymbolInfoTable() {
    m_nJackpotSymbolCount = 0;
    Array* matches = getSymbolsMatchesArray();
    if (matches && matches->count() > 13) {
        // The change is made on a copy, so the array handed out by getSymbolsMatchesArray stays as
        // it was.
        Array* copy = Array::create();
        for (Ref* entry : *matches) copy->addObject(entry);
        // Removing before inserting keeps the later entries in place: 16 entries become 15, then
        // 16 again, with "mysterybox" still at 14 and "wild" at 15.
        copy->removeObjectAtIndex(13);
        copy->insertObject(String::create(getMatchingJackpotAsString()), 13);
        matches = copy;
    }
    for (int i = 0; i < kSymbolCount; ++i) {
        SymbolInfo* symbol = SymbolInfo::create();
        // An entry that is not a string counts as 0 matches, which leaves the symbol without pay
        // values.
        auto* match = matches ? dynamic_cast<String*>(matches->objectAtIndex(i)) : nullptr;
        const int count = match ? match->intValue() : 0;
        symbol->setNAnimationNum(i <= RANDOM_SYMBOL ? 0 : 6);
        symbol->setSzName(getSymbolName(i));
        symbol->setNMatch(count);
        symbol->setNReplaceCoin(-1);
        symbol->setNType(static_cast<SYMBOL_TYPE>(i));
        // The lookup is asked with numbers from 1, so symbol 0 asks for 1.
        if (i < RANDOM_SYMBOL) symbol->setNReplaceIdx(StageSetting::getReplaceIdx(i + 1));
        if (i != RANDOM_SYMBOL && m_pSymbolRatesService) {
            // The values are handed over without an index, so they must come in ascending order:
            // reloadPayTableValuesAtSymbolInfoArray later overwrites them by the same j. With the
            // default count of 4, "wild" gets j from 0 to 3.
            for (int j = 0; j < count; ++j)
                symbol->setScoreInfo(m_pSymbolRatesService->returnMatchingValueWithType(i, i, j));
        }
        symbol->setNArrayIdx(i);
        // The position in the array equals the type, which getSymbolInfoAt depends on.
        m_pSymbolInfoArray->addObject(symbol);
    }
}

Array* BaseStage::getSymbolsMatchesArray() {
    Array* matches = Array::createWithCapacity(kSymbolCount);
    for (const char* count : kDefaultMatches) matches->addObject(String::create(count));
    return matches;
}

// Gives the jackpot symbol's match count. The current mini-jackpot theme gets "3" unless its
// rotating jackpot is disabled; a disabled one can still get "3" through the rainbow jackpot test.
// Other themes get "2".
std::string BaseStage::getMatchingJackpotAsString() {
    const std::string miniJackpotTheme = RotatingEventsService::sharedRotatingEventsService()->getMiniJackpotThemeTag();
    const std::string theme = m_sThemeTag;
    if (!miniJackpotTheme.empty() && miniJackpotTheme == theme && !AppSettings::isRotatingJackpotDisable(theme))
        return "3";
    if (FeatureThemes::hasRainbowJackpot(theme)) return "3";
    return "2";
}

// An index outside the table gets the placeholder name instead of reading past the array.
std::string BaseStage::getSymbolName(int index) {
    if (index < 0 || index >= kSymbolCount) return kSymbolNames[RANDOM_SYMBOL];
    return kSymbolNames[index];
}

std::vector<int> BaseStage::getSymbolTypes() {
    std::vector<int> types;
    for (int type = 0; type < kSymbolCount; ++type) types.push_back(type);
    return types;
}

SymbolInfo* BaseStage::getSymbolInfoAt(int type) const {
    // The negative test must come before the cast, since -1 as a size_t would be a huge index.
    // Before a load, or after a refused one, the answer is null.
    if (!m_pSymbolInfoArray || type < 0 || static_cast<size_t>(type) >= m_pSymbolInfoArray->count()) return nullptr;
    Ref* entry = m_pSymbolInfoArray->objectAtIndex(static_cast<size_t>(type));
    // Asked for every symbol placed: a record of the class itself (every table's) needs no walk of the classes.
    if (entry && typeid(*entry) == typeid(SymbolInfo)) return static_cast<SymbolInfo*>(entry);
    // Reached by an object of a class derived from SymbolInfo, which fails the exact type test; an
    // unrelated object gives null.
    return dynamic_cast<SymbolInfo*>(entry);
}

// Overwrites the values in place and keeps each symbol's match count, so records already handed
// out show the new odds. Without a table or an odds service nothing changes.
void BaseStage::reloadPayTableValuesAtSymbolInfoArray() {
    if (!m_pSymbolInfoArray || !m_pSymbolRatesService) return;
    for (size_t i = 0; i < m_pSymbolInfoArray->count(); ++i) {
        auto* symbol = dynamic_cast<SymbolInfo*>(m_pSymbolInfoArray->objectAtIndex(i));
        if (!symbol) continue;
        for (int j = 0; j < symbol->getNMatch(); ++j) {
            symbol->setScoreInfoAtIndex(
                j, m_pSymbolRatesService->returnMatchingValueWithType(symbol->getNType(), static_cast<int>(i), j));
        }
    }
}

void BaseStage::setNewSymbolRatesOdds(OddsType type) {
    SymbolRatesService* previous = m_pSymbolRatesService;
    // The new service is in place before the old one is released, so the member never points to a
    // released object.
    m_pSymbolRatesService = SymbolRatesService::createWithOddsType(type);
    if (previous) previous->release();
    loadSymbolRatesFromServer();
}

void BaseStage::callLineSystem(int lines) {
    // Requests outside the loaded paylines are ignored rather than clamped: with 20 paylines, 0
    // and 21 both leave the current count as it is.
    if (lines < 1 || lines > m_nMaxLines || !isContinueProcess()) return;
    m_nNumberOfBetLines = lines;
    // A match display still scheduled for the former line count would otherwise run over the lines
    // drawn below.
    unschedule(schedule_selector(BaseStage::onMatchDisp));
    playButtonSound(lines != 1);
    nonVisibleLineSys();
    dispLineSysInfo(lines);
    dispLabelInfo();
}

void BaseStage::initInfo() {
    s_instance = this;
    for (int i = 0; i < kReelStopSteps; ++i) m_nStopArray[i] = nStopArray[i];

    // Play starts on all paylines of the definition, which is why the load has to come first.
    m_nNumberOfBetLines = m_nMaxLines;
    m_nBetIndex = 0;

    // A stored bet of 0 counts as no bet yet and becomes the currency's starting value: 0.1 for
    // coins, 1 for gems or black diamonds.
    double stored = 0.0;
    switch (m_eBetCurrencyType) {
        case CURRENCY_COINS:
            stored = AppSettings::getLineBet();
            if (stored == 0.0) stored = 0.1;
            break;
        case CURRENCY_GEMS:
            stored = static_cast<double>(AppSettings::getGemBet());
            if (stored == 0.0) stored = 1.0;
            break;
        case CURRENCY_BLACK_DIAMONDS:
            stored = static_cast<double>(AppSettings::getBlackDiamondBet());
            if (stored == 0.0) stored = 1.0;
            break;
        default:
            break;
    }
    m_dBet = stored;
    const std::vector<float> table = getBetArray();
    for (size_t i = 0; i < table.size(); ++i) {
        // Only an exact match selects an index. A stored bet that is not in the table leaves the
        // index at 0, and the limits below then decide.
        if (static_cast<double>(table[i]) == stored) {
            m_nBetIndex = static_cast<int>(i);
            break;
        }
    }

    m_dSpinWin = 0.0;
    m_nFreeSpinsLeft = 0;
    g_rSumTotalBet = AppSettings::getSumTotalBets();

    m_bLevelUpPending = false;
    m_fBigWin = false;
    m_bFreeSpinWonDisplayed = false;
    m_bRemainFreeSpinLayerShown = false;
    m_bFreeSpinMode = false;
    m_bFreeSpinReelsStarted = false;
    m_bBonusIsDisplayed = false;
    m_bLevelUpShownMinimized = false;
    m_bGenieDisplayed = false;
    m_bBehindReelsDisplayed = false;
    m_bLeprechaunDisplayed = false;
    setJackpotIsDisplayed(false);
    setMysteryBoxIsDisplayed(false);
    setFlyingSackIsDisplayed(false);
    setFlyingDiamondIsDisplayed(false);
    m_bFlyingSackDue = false;
    m_bFlyingDiamondDue = false;

    calcMinBetIdx();
    calcMaxBetIdx();
    // Taken before the maximum may be raised to the minimum below. dispLevelComplete compares
    // against it, so that bets already open on entry are not announced as newly unlocked.
    m_nPrevMaxBetIndex = m_nMaxBetIndex;
    calcLevelPointTh();

    // The order matters: the maximum is first raised to the minimum, then the bet is lowered to
    // the maximum and raised to the minimum. With minimum 3, maximum 2 and bet 5, the maximum
    // becomes 3 and the bet ends at 3.
    if (m_nMaxBetIndex < m_nMinBetIndex) m_nMaxBetIndex = m_nMinBetIndex;
    if (m_nBetIndex > m_nMaxBetIndex) m_nBetIndex = m_nMaxBetIndex;
    if (m_nBetIndex <= m_nMinBetIndex) m_nBetIndex = m_nMinBetIndex;
    // The clamping may have moved the index, so the bet is read again from the table to agree with
    // it. If the index lies outside the table, the stored bet stays.
    if (m_nBetIndex >= 0 && static_cast<size_t>(m_nBetIndex) < table.size()) m_dBet = table[m_nBetIndex];

    // Has to follow the final bet and line count; the displayed total then starts equal to the
    // real one.
    calculateTotalBet();
    m_dDisplayedTotalBet = m_dTotalBet;

    m_fJackpotResetValue = AppSettings::getJackpotInit();
    m_fJackpotIncrement = AppSettings::getJackpotInterval();
    m_dJackpotFactor = getJackpotFactor();
    m_fGeniePitch = 1.f;
    m_nSessionSpins = 0;
    m_sExitTo = "stage_select_layer";
}
