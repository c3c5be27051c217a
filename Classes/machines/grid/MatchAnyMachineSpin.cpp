// The match-any machine's play: the odds and their server tuning, the spin and its boards, the run search, the
// explosions and the gravity that refills the grid, and the end of the spin.

#include <rapidjson/document.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "actions/Actions.h"
#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "features/JackpotWinLayer.h"
#include "machines/grid/GridMachineRewards.h"
#include "machines/grid/GridMachineScreen.h"
#include "machines/grid/MatchAnyMachine.h"
#include "net/TaskManager.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/GameStats.h"
#include "tools/AnalyticX.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/SpecialTimedEventManager.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOddsWhere = "MatchAnyMachine::getGameOddsResponse";
// The factors of kinds 0..5 in the bet in coins; a wild pays kWildFactor.
constexpr std::array<double, 6> kItemFactors = {2.0, 5.0, 8.0, 10.0, 20.0, 30.0};
// Applied to the bet in coins by getCellValue, whatever kind lies under the wild mark.
constexpr double kWildFactor = 40.0;
// Used both in the odds request and in the conversion of the bet to coins, so the two agree.
constexpr int kLines = 36;
// Bounds the redraws for one cell in fillGridWithNewCellsThatDontGenerateWin. After that many the
// candidate is placed even if it completes a run or a feature, so that weights leaving hardly any
// choice of kind cannot hold the loop forever.
constexpr int kRejectedCandidatesBeforeAnyTaken = 100;
// Placed specials allowed of one kind in one spin.
constexpr int kSpecialLimit = 5;

// A decimal from a number or a text; false for another type or a value that is not finite.
bool readDecimal(const rapidjson::Value& value, double& out) {
    double read = 0.0;
    if (value.IsNumber()) {
        if (!ReplyReader::readNumber(value, -DBL_MAX, DBL_MAX, read)) return false;
    } else if (value.IsString()) {
        char* end = nullptr;
        read = std::strtod(value.GetString(), &end);
        // strtod leaves end at the start when it finds no number, as in "abc" or an empty text.
        // Text after a number is ignored: "12.5%" reads as 12.5.
        if (end == value.GetString()) return false;
    } else {
        return false;
    }
    // Texts such as "inf", "nan" or "1e999" get through strtod and are stopped here. Since out is
    // written only after this test, a refused value leaves the caller's odds as they were.
    if (!std::isfinite(read)) return false;
    out = read;
    return true;
}

// A whole number of at least 0 from an integer or a text of digits.
bool readCount(const rapidjson::Value& value, unsigned& out) {
    // Read as signed 64 bits, so that "-5" is seen as negative and refused instead of wrapping to
    // a huge count.
    int64_t read = 0;
    if (value.IsNumber()) {
        if (!ReplyReader::readWhole(value, INT64_MIN, INT64_MAX, read)) return false;
    } else if (value.IsString()) {
        char* end = nullptr;
        read = std::strtoll(value.GetString(), &end, 10);
        if (end == value.GetString()) return false;
    } else {
        return false;
    }
    // A text too long for 64 bits comes out of strtoll as the largest or smallest value, and both
    // fall outside this range.
    if (read < 0 || read > std::numeric_limits<unsigned>::max()) return false;
    out = static_cast<unsigned>(read);
    return true;
}

// Weights of at least 0 whose sum fits a draw's 32 bits.
bool readWeights(const rapidjson::Value& value, std::vector<int>& out) {
    if (!value.IsArray()) return false;
    // The weights are gathered aside and moved to out at the end, so a bad entry in the middle of
    // the array cannot leave half a table in force. An empty array is accepted, and pickWildCount
    // then gives 0 wilds.
    std::vector<int> read;
    uint64_t total = 0;
    for (const rapidjson::Value& entry : value.GetArray()) {
        int weight = 0;
        if (!ReplyReader::readWhole(entry, 0, INT_MAX, weight)) return false;
        total += static_cast<uint64_t>(weight);
        // drawBelowTotal narrows the sum to 32 bits, and a larger one would be cut to a wrong
        // bound.
        if (total > std::numeric_limits<uint32_t>::max()) return false;
        read.push_back(weight);
    }
    out = std::move(read);
    return true;
}

// A JSON null counts as absent, so both bring the default back. FindMember needs the value to be
// an object, and the pointer returned is good only as long as the document lives.
const rapidjson::Value* present(const rapidjson::Value& object, const char* key) {
    auto member = object.FindMember(key);
    if (member == object.MemberEnd() || member->value.IsNull()) return nullptr;
    return &member->value;
}

void logWrongType(const char* key) {
    SmartLogger::log("%s - \"%s\" is of a type it cannot take: the value in force is kept", kOddsWhere, key);
}

// The weighted pick's remainder walk: r less each weight in turn until it falls below 1.
template <typename Weights>
int walkWeights(const Weights& weights, size_t walked, int64_t& remainder) {
    for (size_t k = 0; k < walked; ++k) {
        // With weights 40, 25, 15 and a draw of 50: 50 - 40 = 10, then 10 - 25 = -15, so entry 1
        // is picked. Draws up to 40 end at entry 0, and 41 to 65 at entry 1.
        remainder -= weights[k];
        if (remainder < 1) return static_cast<int>(k);
    }
    // None of the walked entries took the draw. The remainder, passed by reference, now holds what
    // is left of it, which pickDropKind goes on to compare with the jackpot's weight.
    return -1;
}

template <typename Weights>
int64_t drawBelowTotal(const Weights& weights) {
    uint64_t total = 0;
    for (int weight : weights) total += static_cast<uint32_t>(weight);
    const auto bound = static_cast<uint32_t>(total);
    // When all weights are 0, or there are none, no range exists to draw from, so a plain random
    // number is taken and the callers' fallbacks decide.
    return bound == 0 ? RandomSource::next() : RandomSource::nextModulo(bound);
}

}  // namespace

// ---- odds ----------------------------------------------------------------------------------------------------

std::array<int, MatchGridCell::kKindCount>& MatchAnyMachine::dropWeights() {
    // Entry k is the weight of kind k, and these add up to 610. The table is a function static
    // handed out by reference: an override applies to all match-any machines and lasts until the
    // program ends.
    static std::array<int, MatchGridCell::kKindCount> s_odds = {150, 130, 110, 90, 70, 40, 7, 9, 4};
    return s_odds;
}

const std::vector<int>& MatchAnyMachine::defaultWildOdds() {
    // Entry i is the weight of i + 1 wilds, so the first entry stands for one wild and the last
    // for six.
    static const std::vector<int> kWildOdds = {40, 25, 15, 10, 7, 3};
    return kWildOdds;
}

// Changes only the kinds named in the dictionary, and the others keep their weight. A bad pair is
// logged and skipped without stopping the rest.
void MatchAnyMachine::overrideSpecificOddsWithOddsDictionary(const std::map<int, int>& odds) {
    for (const auto& [kind, weight] : odds) {
        // The kind is an index into the weight table, and a negative weight would make the
        // remainder grow during the walk instead of shrinking.
        if (kind < 0 || kind >= MatchGridCell::kKindCount || weight < 0) {
            SmartLogger::log("MatchAnyMachine::overrideSpecificOddsWithOddsDictionary - %d: %d is not a kind's weight",
                             kind, weight);
            continue;
        }
        dropWeights()[static_cast<size_t>(kind)] = weight;
    }
}

// Walks the kinds before the jackpot and then tests the jackpot by hand, so that a draw beyond the
// whole table, possible when all weights are 0, falls to the regular MATCH_ITEM_6 and not to the
// rarest kind.
int MatchAnyMachine::pickDropKind(const std::array<int, MatchGridCell::kKindCount>& weights) {
    int64_t remainder = drawBelowTotal(weights);
    const int kind = walkWeights(weights, MATCH_ITEM_JACKPOT, remainder);
    if (kind >= 0) return kind;
    return remainder <= weights[MATCH_ITEM_JACKPOT] ? MATCH_ITEM_JACKPOT : MATCH_ITEM_6;
}

// Gives the picked entry plus one. With the default weights a draw of 70 goes 70 - 40 = 30, 30 -
// 25 = 5, 5 - 15 = -10, which is entry 2 and so three wilds. A draw beyond the table gives the
// largest count.
int MatchAnyMachine::pickWildCount(const std::vector<int>& weights) {
    int64_t remainder = drawBelowTotal(weights);
    const int entry = walkWeights(weights, weights.size(), remainder);
    return entry >= 0 ? entry + 1 : static_cast<int>(weights.size());
}

int MatchAnyMachine::generateItemWithOdds() {
    return pickDropKind(dropWeights());
}

void MatchAnyMachine::getGameOdds() {
    // One request at a time: a call made while a reply is awaited does nothing.
    if (m_bOddsRequestInFlight) return;
    m_bOddsRequestInFlight = true;
    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    // std::to_string of a double writes six fraction digits.
    fields["coins"] = std::to_string(g_rMyBalance);
    fields["score"] = std::to_string(Tools::roundedToLongLong(g_rSumTotalBet));
    fields["bet"] = std::to_string(m_dBet);
    fields["lines"] = std::to_string(kLines);
    fields["openid"] = Tools::getIMEI();
    fields["spinssincelaunch"] = std::to_string(g_nSpinCount);
    fields["theme"] = g_sCurrentTheme;
    fields["isBetWithGems"] = isBetWithGems() ? "YES" : "NO";
    TaskManager* hub = TaskManager::getTaskManager();
    // The reply does not return to this method. The task manager is the request's target and
    // passes it on under the name kOddsNotification.
    hub->postURL(g_baseApiUrl + kOddsEndpoint, Tools::mapToPOST(fields), kOddsNotification, hub,
                 callfuncO_selector(TaskManager::postNotificationResponse));
}

// Takes each key by itself, so one bad value does not cost the others. Absent or null restores the
// default, while a number or list that cannot be read is logged and leaves the value in force.
void MatchAnyMachine::getGameOddsResponse(Ref* reply) {
    // Cleared before the reply is read, because an unreadable reply returns early and would
    // otherwise block later requests.
    m_bOddsRequestInFlight = false;
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, kOddsWhere)) return;

    if (const rapidjson::Value* value = present(document, "non_win_drop_rate")) {
        if (!readDecimal(*value, m_dNonWinDropRate)) logWrongType("non_win_drop_rate");
    } else {
        m_dNonWinDropRate = kDefaultNonWinDropRate;
    }
    // Only the boolean true turns the wild drops on: a text "true" is not true.
    if (const rapidjson::Value* value = present(document, "should_generate_wilds")) {
        m_bShouldGenerateWilds = value->IsBool() && value->GetBool();
    } else {
        m_bShouldGenerateWilds = true;
    }
    if (const rapidjson::Value* value = present(document, "wild_drop_rate")) {
        if (!readCount(*value, m_nWildDropRate)) logWrongType("wild_drop_rate");
    } else {
        m_nWildDropRate = kDefaultWildDropRate;
    }
    if (const rapidjson::Value* value = present(document, "wild_amount_drop_odds")) {
        if (!readWeights(*value, m_vWildOdds)) logWrongType("wild_amount_drop_odds");
    } else {
        m_vWildOdds = defaultWildOdds();
    }
    if (const rapidjson::Value* value = present(document, "odds_id")) {
        if (!value->IsString()) {
            // An empty text also keeps the id in force, but without a log line.
            logWrongType("odds_id");
        } else if (value->GetStringLength() > 0) {
            m_sOddsId = value->GetString();
        }
    } else {
        m_sOddsId = kDefaultOddsId;
    }
}

// ---- spin ----------------------------------------------------------------------------------------------------

int MatchAnyMachine::getPlacedSpecialItems(int item) const {
    // The three counters are indexed by the distance from MATCH_ITEM_BONUS, so a regular kind has
    // to be answered with 0 before the index is formed.
    if (!MatchGridCell::isSpecialItem(item)) return 0;
    return m_nCollectedSpecial[static_cast<size_t>(item - MATCH_ITEM_BONUS)];
}

bool MatchAnyMachine::payStake() {
    // A free spin pays nothing; the funds are tested before anything is taken.
    if (m_nScatterSpinsLeft >= 1) return true;
    // 1 stands for gems, 2 for black diamonds and the rest for coins. In spite of the method's
    // name nothing is deducted here: simulateSpin does that once this has returned true.
    switch (m_nBetCurrency) {
        case 1:
            // Gems are tested against m_dBet and not the total bet, matching the amount that
            // simulateSpin takes for this currency.
            if (m_dBet > static_cast<double>(g_rMyGems)) {
                SmartLogger::log("MatchAnyMachine::simulateSpin - the bet is above the gems");
                onOpenGemStore();
                return false;
            }
            return true;
        case 2:
            if (m_dTotalBet > static_cast<double>(g_rMyBlackDiamonds)) {
                SmartLogger::log("MatchAnyMachine::simulateSpin - the total bet is above the black diamonds");
                onOpenBlackDiamondStore();
                return false;
            }
            return true;
        default:
            if (g_rMyBalance < m_dTotalBet) {
                onNoMoreCoins();
                return false;
            }
            return true;
    }
}

void MatchAnyMachine::reportNotEnoughCoins() {
    static const char* const kCurrencies[] = {"coins", "gems", "black_diamonds"};
    // Guards the array index. An unknown currency is reported as coins, the way payStake treats
    // it.
    const char* currency = m_nBetCurrency >= 0 && m_nBetCurrency <= 2 ? kCurrencies[m_nBetCurrency] : "coins";
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(g_sCurrentTheme), "theme");
    parameters->setObject(String::create(currency), "bet_currency_type");
    parameters->setObject(Double::create(m_dTotalBet), "totalBet");
    parameters->setObject(Double::create(g_rMyBalance), "balance");
    parameters->setObject(String::create(std::to_string(g_rMyGems)), "gems");
    parameters->setObject(String::create(std::to_string(g_rMyBlackDiamonds)), "black_diamonds");
    AnalyticX::reportQXEvent("NOT_ENOUGH_COINS", getCurrentOddsID(), "parameters", parameters);
}

// Plays the player's spins as well as those of a run. The order matters: per-spin state is reset,
// the funds are tested, the stake is taken, the round is opened, and only then is the grid filled,
// so no board exists for a spin that was not paid or free.
void MatchAnyMachine::simulateSpin() {
    // A run's next spin is due half a second after the last one ends: once the menu's tap has the machine
    // leaving, it does not start (its stake would be taken, and its win owed, behind the lobby).
    if (m_bLeaving) {
        SmartLogger::log("MatchAnyMachine::simulateSpin - the machine is leaving: no spin");
        return;
    }
    NotificationCenter::getInstance()->postNotification("NOTIFICATION_MATCH_MACHINE_SIMULATE_SPIN_START");
    hideJackpotBarAfterSpinOrTimout();
    setButtonsEnabled(false);
    m_dCurrentWin = 0.0;
    m_dSideExperiencePaid = 0.0;
    // Set this early so that a simulation cannot be started during the spin. The branch for an
    // unpaid stake has to take it back.
    m_bSpinInProgress = true;
    m_bWildsGeneratedThisSpin = false;
    m_bScatterWon = false;
    m_dTotalBetReport = 0.0;
    m_vEndOfSpinSteps.clear();
    m_bFlyingObjectShowing = false;
    m_dFlyingObjectWin = 0.0;
    m_dChristmasGiftWin = 0.0;
    resetChainedProgressionLevels();
    scaleOutDoubleOrNothingBtn();
    // Counted off before the funds are tested, so a spin that cannot be paid still uses up one of
    // the run.
    if (m_bSimulationRunning) --m_nSimulatedSpinsLeft;
    // Also a spin that cannot be paid has its own id.
    GridMachineScreen::startSpinId();
    if (!payStake()) {
        m_bSpinInProgress = false;
        reportNotEnoughCoins();
        stopAutoSpin();
        return;
    }
    // The first spin in gems or black diamonds waits for the player's yes.
    if (holdSpinForBetAlert()) return;
    // Must come before the grid is filled: the limit on special items and the features at the end
    // of the spin both read these counts.
    m_nCollectedSpecial = {{0, 0, 0}};
    if (m_bVisualMode) playBackgroundMusic();
    GameStats::incrementTotalSpinsEver();
    ++g_nSpinCount;
    // Every eighth spin asks for the odds again (a simulation does not).
    if (g_nSpinCount % 8 == 0 && m_bVisualMode) loadSymbolRatesFromServer();
    if (m_nScatterSpinsLeft >= 1) {
        g_eSpinType = 1;
        --m_nScatterSpinsLeft;
        refreshFreeSpinCounter();
    } else {
        g_eSpinType = 0;
        m_nScatterSpinsLeft = 0;
        const char* source = "MatchAnyMachine::simulateSpin";
        if (m_nBetCurrency == 1) {
            // The wallet call adds, so the stake goes in as a negative amount. The cast drops any
            // fraction of a gem.
            Wallet::addToGems(-static_cast<int64_t>(m_dBet), source);
        } else if (m_nBetCurrency == 2) {
            Wallet::addToBlackDiamonds(-static_cast<int64_t>(m_dTotalBet), source);
        } else {
            Wallet::addToBalance(-m_dTotalBet, source);
        }
        // Only paid spins add to the total bet, while wins of free spins do add to the total win.
        // The payout percentage therefore includes what free spins bring.
        m_dSessionTotalBet += m_dTotalBet;
        followNoMoneyChance();
    }
    // The round's win is owed from here on, growing explosion by explosion.
    openRound();
    // This and the level progress below stand outside the branches above, so a free spin counts
    // its total bet here as well although nothing was paid.
    addTotalBetToChristmasCollection(m_dTotalBet);
    g_rSumTotalBet +=
        SpecialTimedEventManager::sharedManager()->levelProgressMultiplier("MatchAnyMachine::simulateSpin") *
        m_dTotalBet;
    updateLevelProgress();
    if (m_bVisualMode) loadExperienceFactorFromServer();
    ++m_nSessionSpins;
    // Zeroed at the start of a spin and not at its end, so that the finished spin's count is still
    // there for updateSimulationProgress.
    m_nCascadesThisSpin = 0;
    // A simulated run leaves the store alone (the wallet's step keeps the wallet stored).
    if (m_bVisualMode) saveHistoryVariables();
    cleanGridAndDropNewItems();
}

// Chooses between two sorts of board. The one built without runs may bring a flying diamond or
// sack, with the diamond asked first, and the freely drawn one may bring wilds. Wilds are never
// added to the first sort, where they could complete a run.
void MatchAnyMachine::cleanGridAndDropNewItems() {
    cleanGridFromCurrentCells();
    const auto r = static_cast<double>(RandomSource::nextModulo(100));
    // The draw is 0 to 99, so the rate is a percentage: 30 is above the draws 0 to 29, that is 30
    // in 100. A rate of 0 never gets here and one of 100 or more always does.
    if (m_dNonWinDropRate > r) {
        fillGridWithNewCellsThatDontGenerateWin();
        if (shouldDisplayFlyingDiamond()) {
            dispFlyingDiamondLayer();
        } else if (shouldDisplayFlyingSack()) {
            dispFlyingSackLayer();
        }
    } else {
        fillGridWithNewCells();
        if (shouldGenerateWildsOnDrop()) {
            m_bWildsGeneratedThisSpin = true;
            // Raised before generateWildsOnDrop, which divides by it and needs this drop included.
            ++m_nSessionWildDrops;
            generateWildsOnDrop();
        }
    }
    dropAllVisualItemsOnGrid();
}

// Removes pictures and marks but leaves each cell's old kind in place until the fill overwrites
// it. The wild marks must go here, or an old wild could join runs on the new board.
void MatchAnyMachine::cleanGridFromCurrentCells() {
    for (MatchGridCell& cell : m_vCells) {
        if (Sprite* sprite = cell.getSprite()) sprite->removeFromParentAndCleanup(true);
        cell.removeSpriteFromCell();
        cell.setIsWild(false);
        cell.setIsCounted(false);
    }
    m_vCellsToExplode.clear();
}

// Draws until the kind is allowed. A regular kind passes at once, while a special one that has
// reached its limit for the spin is drawn again.
MatchGridCell MatchAnyMachine::generateCellAtIndex(const Vec2& coordinate) {
    MatchGridCell candidate;
    do {
        candidate.setCellType(generateItemWithOdds());
    } while (!isValidCellToPlaceOnCurrentBoard(candidate, false));
    // A coordinate carries the row in x and the column in y.
    candidate.setCoordinate(coordinate);
    return candidate;
}

MatchGridCell MatchAnyMachine::generateReplacingCellForCell(const MatchGridCell& cell, int rows) {
    (void)rows;  // the fall's height, for the drop's animation
    MatchGridCell candidate;
    do {
        candidate.setCellType(generateItemWithOdds());
    } while (!isValidCellToPlaceOnCurrentBoard(candidate, true));
    candidate.setCoordinate(cell.getCoordinate());
    // A replacing item is written to its cell by the gravity and does not pass through
    // placeCellOnBoard, so it is counted here.
    if (m_bVisualMode) updateGridInfoAfterCellAddition(candidate);
    return candidate;
}

bool MatchAnyMachine::isValidCellToPlaceOnCurrentBoard(const MatchGridCell& cell, bool onCascade) const {
    const int item = cell.getCellType();
    if (!MatchGridCell::isSpecialItem(item)) return true;
    // While this flag is off, refills bring regular items only, and the special items of a spin
    // all come from its first board.
    if (onCascade && !m_bSpecialSymbolsAllowedOnCascade) return false;
    return getPlacedSpecialItems(item) < kSpecialLimit;
}

// Copies a drawn candidate into the grid's own cell. The kind is set before refreshSprite, which
// picks the picture by it, and a place off the grid is ignored without being counted.
void MatchAnyMachine::placeCellOnBoard(const MatchGridCell& cell) {
    MatchGridCell* place = getCell(cell.getRow(), cell.getColumn());
    if (!place) return;
    place->setCellType(cell.getCellType());
    place->setIsWild(cell.getIsWild());
    refreshSprite(*place);
    updateGridInfoAfterCellAddition(cell);
}

void MatchAnyMachine::updateGridInfoAfterCellAddition(const MatchGridCell& cell) {
    const int item = cell.getCellType();
    if (MatchGridCell::isSpecialItem(item)) ++m_nCollectedSpecial[static_cast<size_t>(item - MATCH_ITEM_BONUS)];
}

void MatchAnyMachine::refreshSprite(MatchGridCell& cell) {
    if (Sprite* old = cell.getSprite()) old->removeFromParentAndCleanup(true);
    cell.removeSpriteFromCell();
    // Without pictures a cell ends up with no sprite at all, which is why the sprite is tested
    // before use elsewhere.
    if (m_bVisualMode) showItem(cell, cell.getCellType());
}

void MatchAnyMachine::fillGridWithNewCells() {
    for (int row = 0; row < kGridSize; ++row) {
        for (int column = 0; column < kGridSize; ++column) {
            placeCellOnBoard(generateCellAtIndex(Vec2(static_cast<float>(row), static_cast<float>(column))));
        }
    }
}

// Fills in reading order, so the neighbours to the left and above are final when a cell is drawn.
// Refusing to extend an equal pair in those two directions is enough to prevent a run of three.
void MatchAnyMachine::fillGridWithNewCellsThatDontGenerateWin() {
    // The kind a pair of like items two places before asks to avoid, or -1.
    const auto pairKind = [this](int row1, int column1, int row2, int column2) {
        MatchGridCell* first = getCell(row1, column1);
        MatchGridCell* second = getCell(row2, column2);
        if (!first || !second || first->getCellType() != second->getCellType()) return -1;
        return first->getCellType();
    };
    for (int row = 0; row < kGridSize; ++row) {
        for (int column = 0; column < kGridSize; ++column) {
            const Vec2 place(static_cast<float>(row), static_cast<float>(column));
            // With kind 4 in columns 0 and 1 of a row, column 2 avoids kind 4. The first two
            // columns have no pair before them.
            const int left = column >= 2 ? pairKind(row, column - 1, row, column - 2) : -1;
            const int up = row >= 2 ? pairKind(row - 1, column, row - 2, column) : -1;
            MatchGridCell candidate = generateCellAtIndex(place);
            for (int rejected = 0; rejected < kRejectedCandidatesBeforeAnyTaken && !(row == 0 && column == 0);
                 ++rejected) {
                const int item = candidate.getCellType();
                // Stops one short of what the end of the spin looks for: a third bonus, a third
                // scatter or a fourth jackpot is drawn again.
                const bool featureReached = (item == MATCH_ITEM_BONUS && getPlacedSpecialItems(item) == 2) ||
                                            (item == MATCH_ITEM_SCATTER && getPlacedSpecialItems(item) == 2) ||
                                            (item == MATCH_ITEM_JACKPOT && getPlacedSpecialItems(item) == 3);
                if (!featureReached && item != left && item != up) break;
                candidate = generateCellAtIndex(place);
            }
            placeCellOnBoard(candidate);
        }
    }
}

bool MatchAnyMachine::shouldGenerateWildsOnDrop() {
    if (!m_bShouldGenerateWilds) return false;
    // One spin in m_nWildDropRate has wilds: a rate of 20 draws 0 to 19 and only 0 counts. A rate
    // of 0 does not switch them off but draws from the generator's full range, which makes them
    // extremely rare. m_bShouldGenerateWilds is the switch.
    const uint32_t draw = m_nWildDropRate == 0 ? RandomSource::next() : RandomSource::nextModulo(m_nWildDropRate);
    return draw == 0;
}

void MatchAnyMachine::generateWildsOnDrop() {
    const std::vector<MatchGridCell*> cells = getItemsToBecomeWildWithNumberOfWilds(getNumberOfWildsToGenerate());
    const double drops = std::max(1, m_nSessionWildDrops);
    // The mean is weighted by the drops before this one: a mean of 2 over 3 drops and 6 wilds now
    // give (2 * 3 + 6) / 4 = 3. It uses the number of cells really found, not the number asked
    // for.
    m_dSessionMeanWilds = (m_dSessionMeanWilds * (drops - 1) + static_cast<double>(cells.size())) / drops;
    for (MatchGridCell* cell : cells) cell->setIsWild(true);
}

// ---- matching ------------------------------------------------------------------------------------------------

double MatchAnyMachine::getBetInCoins() const {
    return GridMachineRewards::betInCoins(m_dBet, m_nBetCurrency, kLines);
}

// Special items are worth nothing in a run, and turning them away also keeps the index within the
// six factors. Kind 2 at a bet of 10 coins is worth 8 * 10 = 80, doubled to 160 while free spins
// are left.
double MatchAnyMachine::getSingleItemValue(int item) const {
    if (!MatchGridCell::isRegularItem(item)) return 0.0;
    const double doubled = m_nScatterSpinsLeft > 0 ? 2.0 : 1.0;
    return kItemFactors[static_cast<size_t>(item)] * getBetInCoins() * doubled;
}

double MatchAnyMachine::getCellValue(const MatchGridCell& cell) const {
    // Tested first because a wild is only a mark on a cell that keeps its kind, and would
    // otherwise be paid as that kind.
    if (cell.getIsWild()) return kWildFactor * getBetInCoins();
    return getSingleItemValue(cell.getCellType());
}

// Follows a run in one direction, where count is the length up to and including this cell. In a
// run of three the last cell is reached with 3, and that value travels back through the returns so
// that the first two pass the test as well.
int MatchAnyMachine::processMatchesAroundCell(MatchGridCell* cell, int item, int count, bool rightward) {
    const auto matches = [item](const MatchGridCell* other) {
        return other && (other->getCellType() == item || other->getIsWild());
    };
    if (!matches(cell)) return count;
    cell->setIsCounted(true);
    const auto next = [this, rightward](const MatchGridCell* from) {
        return rightward ? getCell(from->getRow(), from->getColumn() + 1)
                         : getCell(from->getRow() + 1, from->getColumn());
    };
    // The loop visits later cells of the run again, so the returned count can exceed the run's
    // real length. It is fit for the test against 2 below, not for use as a length.
    for (MatchGridCell* other = next(cell); matches(other); other = next(other)) {
        count = processMatchesAroundCell(other, item, count + 1, rightward);
    }
    // The search in the list keeps a cell from being entered twice, and so from being paid twice,
    // when a horizontal and a vertical run cross in it.
    if (count > 2 && std::find(m_vCellsToExplode.begin(), m_vCellsToExplode.end(), cell) == m_vCellsToExplode.end()) {
        m_vCellsToExplode.push_back(cell);
    }
    return count;
}

// Looks only to the right and downward. That suffices because processBoardMatches starts from
// every cell, so each run is met from its leftmost or topmost one.
void MatchAnyMachine::processMatchesAroundCell(MatchGridCell* cell) {
    if (!cell || cell->holdsSpecialItem()) return;
    MatchGridCell* right = getCell(cell->getRow(), cell->getColumn() + 1);
    MatchGridCell* below = getCell(cell->getRow() + 1, cell->getColumn());
    const auto kindFor = [cell](const MatchGridCell* neighbour) {
        if (!cell->getIsWild()) return cell->getCellType();
        // A wild at the start is searched as the kind of the neighbour in that direction. With no
        // neighbour there, or a special one, -1 skips the direction.
        return neighbour && MatchGridCell::isRegularItem(neighbour->getCellType()) ? neighbour->getCellType() : -1;
    };
    const int rightKind = kindFor(right);
    if (rightKind >= 0) processMatchesAroundCell(cell, rightKind, 1, true);
    cell->setIsCounted(false);
    const int belowKind = kindFor(below);
    if (belowKind >= 0) processMatchesAroundCell(cell, belowKind, 1, false);
    removeMarksFromAllCells();
}

void MatchAnyMachine::processBoardMatches() {
    m_vCellsToExplode.clear();
    for (MatchGridCell& cell : m_vCells) processMatchesAroundCell(&cell);
    removeMarksFromAllCells();
    // Only the outline before an explosion reads the runs: a simulated spin does not look for them.
    if (m_bVisualMode) {
        collectRunsFound();
    } else {
        m_vRunsFound.clear();
    }
}

void MatchAnyMachine::removeMarksFromAllCells() {
    for (MatchGridCell& cell : m_vCells) cell.setIsCounted(false);
}

// One turn of the cascade: search, explode, refill, and back here through
// onLastExplodingItemWasReplaced. The loop ends on the first search that finds nothing.
void MatchAnyMachine::explodeMatchingCells() {
    processBoardMatches();
    if (m_vCellsToExplode.empty()) {
        onNoMoreExplosionsThisSpin();
        return;
    }
    explodeCellsInCellsToExplodeArray(true);
}

void MatchAnyMachine::explodeCellsInCellsToExplodeArray(bool highlight) {
    // Every explosion started here is a step of the chain, whether it came from a search or from
    // explodeSpecificCells.
    ++m_nCascadesThisSpin;
    if (m_bVisualMode && highlight) {
        highlightExplodingCellsBeforeExploding();
        return;
    }
    explodeCells();
}

void MatchAnyMachine::explodeSpecificCells(const std::vector<MatchGridCell*>& cells) {
    std::vector<MatchGridCell*> added;
    for (MatchGridCell* cell : cells) {
        if (!cell || std::find(m_vCellsToExplode.begin(), m_vCellsToExplode.end(), cell) != m_vCellsToExplode.end())
            continue;
        m_vCellsToExplode.push_back(cell);
        // Keeps only the cells not listed before. Those already exploding were paid by
        // addExplodingCellsToScore, and summing the whole list again would pay them twice.
        added.push_back(cell);
    }
    if (m_bExploding) {
        // The explosion under way takes them along: they are paid with it.
        double value = 0.0;
        for (MatchGridCell* cell : added) value += getCellValue(*cell);
        addWinAmountToRoundwin(value);
        oweRoundWin();
        return;
    }
    if (m_vCellsToExplode.empty()) {
        onNoMoreExplosionsThisSpin();
        return;
    }
    explodeCellsInCellsToExplodeArray(false);
}

void MatchAnyMachine::explodeCells() {
    NotificationCenter::getInstance()->postNotification("NOTIFICATION_MATCH_MACHINE_CASCADE");
    if (m_vCellsToExplode.empty()) return;
    m_bExploding = true;
    // The score is taken while the cells still hold their items, since the refill overwrites both
    // kind and wild mark. The exploding flag is already up, so cells added from now on are paid
    // separately by explodeSpecificCells.
    addExplodingCellsToScore();
    playWinSound();
    scheduleChainedProgressionCheck();
    explodeVisibleMatchingCells();
}

void MatchAnyMachine::addExplodingCellsToScore() {
    double value = 0.0;
    for (MatchGridCell* cell : m_vCellsToExplode) {
        value += getCellValue(*cell);
        if (isChristmasCollectionTheme()) addExplodingCellToCollectedScore(cell);
    }
    addWinAmountToRoundwin(value);
    // Comes after the win has been raised, so that what is recorded as owed includes this
    // explosion.
    oweRoundWin();
    showWinAmountOnGrid(value);
}

MatchGridCell* MatchAnyMachine::getLowestCellToExplodeOnColumn(const std::vector<MatchGridCell*>& cells) {
    MatchGridCell* lowest = nullptr;
    for (MatchGridCell* cell : cells) {
        // Rows are numbered from the top, so the lowest cell is the one with the largest row.
        if (!lowest || cell->getRow() > lowest->getRow()) lowest = cell;
    }
    return lowest;
}

// Goes up from the hole to the nearest item that neither explodes nor has already been moved in
// this pass. A null result means that nothing is left above and a new item has to be drawn.
MatchGridCell* MatchAnyMachine::getReplacingCellForExplodingCellFromExistingGrid(
    const MatchGridCell* cell, const std::vector<MatchGridCell*>& used) {
    const auto listed = [](const std::vector<MatchGridCell*>& list, const MatchGridCell* other) {
        return std::find(list.begin(), list.end(), other) != list.end();
    };
    for (int row = cell->getRow() - 1; row >= 0; --row) {
        MatchGridCell* above = getCell(row, cell->getColumn());
        if (above && !listed(m_vCellsToExplode, above) && !listed(used, above)) return above;
    }
    return nullptr;
}

// Settles each column from the bottom up. Say rows 2 and 3 explode under items in rows 0 and 1:
// row 3 takes the item of row 1, row 2 that of row 0, each falling 2 rows. Rows 1 and 0, now holes
// themselves, get new items that also fall 2.
void MatchAnyMachine::generateReplacingItemsOverExplodingOnes() {
    std::array<std::vector<MatchGridCell*>, kGridSize> columns;
    for (MatchGridCell* cell : m_vCellsToExplode) columns[static_cast<size_t>(cell->getColumn())].push_back(cell);
    size_t highestColumn = 0;
    for (size_t column = 0; column < columns.size(); ++column) {
        if (!columns[column].empty()) highestColumn = column;
    }
    bool lastMoveRuns = false;
    m_bHitSoundPlayedThisPass = false;
    for (size_t column = 0; column < columns.size(); ++column) {
        std::vector<MatchGridCell*>& holes = columns[column];
        // Taken before the loop, because the list of holes shrinks and grows while it runs. New
        // items fall by the number of cells that exploded in the column.
        const int fall = static_cast<int>(holes.size());
        std::vector<MatchGridCell*> used;
        while (!holes.empty()) {
            MatchGridCell* target = getLowestCellToExplodeOnColumn(holes);
            MatchGridCell* source = getReplacingCellForExplodingCellFromExistingGrid(target, used);
            holes.erase(std::find(holes.begin(), holes.end(), target));
            const int rows = source ? target->getRow() - source->getRow() : fall;
            if (source) {
                holes.push_back(source);
                // The source still shows its old kind after the move, so without this list a
                // higher hole could take the same item again.
                used.push_back(source);
                if (Sprite* old = target->getSprite()) old->removeFromParentAndCleanup(true);
                target->setItem(source->getCellType(), source->getSprite());
                // The sprite now belongs to the target. The source only forgets it and must not
                // remove it from the scene.
                source->removeSpriteFromCell();
                target->setIsWild(source->getIsWild());
                source->setIsWild(false);
            } else {
                const MatchGridCell drawn = generateReplacingCellForCell(*target, fall);
                target->setCellType(drawn.getCellType());
                target->setIsWild(false);
                refreshSprite(*target);
                // A new item starts as many rows above its cell as it falls.
                if (Sprite* sprite = target->getSprite()) {
                    sprite->setPosition(sprite->getPosition() + Vec2(0.f, kCellWidth * static_cast<float>(fall)));
                }
            }
            // True for one item of the pass: the final one in the last column that has holes. Its
            // landing continues the cascade, so a second true would start two searches.
            const bool last = column == highestColumn && holes.empty();
            if (m_bVisualMode) {
                dropReplacingItem(target, rows, last);
                lastMoveRuns = lastMoveRuns || last;
            } else if (Sprite* sprite = target->getSprite()) {
                sprite->setPosition(getItemPositionAtGridwithIndex(target->getCoordinate()));
            }
        }
    }
    // Both are reset before the hand-over below, because without pictures it goes straight into
    // the next search and explosion.
    m_vCellsToExplode.clear();
    m_bExploding = false;
    // With pictures the last item's landing hands over.
    if (!lastMoveRuns) onLastExplodingItemWasReplaced();
}

// Without pictures the next search is a direct call, so all cascades of a simulated spin run
// nested within one another. With them it waits kSearchDelay, in an action tagged so that it can
// be found again.
void MatchAnyMachine::onLastExplodingItemWasReplaced() {
    if (!m_bVisualMode) {
        explodeMatchingCells();
        return;
    }
    Action* sequence = Sequence::create(DelayTime::create(kSearchDelay),
                                        TZFuncHelper::create([this] { explodeMatchingCells(); }), nullptr);
    sequence->setTag(kSearchActionTag);
    runAction(sequence);
}

// ---- the end of the spin -------------------------------------------------------------------------------------

void MatchAnyMachine::checkIfPreEndOfSpinEventShouldFire() {
    // Each settled jackpot or bonus clears its count, so the loop ends.
    while (true) {
        // A jackpot takes four items where a bonus takes three. It is settled first, and if the
        // player is not eligible the check goes on to the bonus.
        if (getPlacedSpecialItems(MATCH_ITEM_JACKPOT) > 3 && isEligibleToWinJackpot()) {
            SmartLogger::log("Got jackpot");
            m_vEndOfSpinSteps.emplace_back("jackpot");
            ++m_nSessionJackpots;
            if (m_bVisualMode) {
                // The screen's close runs this check again.
                playAnimationOnHugeWin();
                // The screen's pictures are decoded while the jackpot items are shown.
                JackpotWinLayer::preloadPictures();
                runAction(Sequence::create(
                    TZFuncHelper::create([this] {
                        fadeoutBackgroundMusic();
                        getSharedSoundHelper()->playStageEffect("sound_item_win_jackpot.mp3", g_sCurrentTheme);
                        makeItemsNoticible(MATCH_ITEM_JACKPOT);
                    }),
                    DelayTime::create(2.f), TZFuncHelper::create([this] { showJackpotWinLayer(); }), nullptr));
                // The spin is not over here: the pass ends and onSpinEnded waits for a later check
                // that finds neither feature left.
                return;
            }
            addWinAmountToRoundwin(calculateJackpotWinAmount());
            setCollectedSpecialItems(MATCH_ITEM_JACKPOT, 0);
            onJackpotWon();
            continue;
        }
        if (getPlacedSpecialItems(MATCH_ITEM_BONUS) < 3) break;
        SmartLogger::log("Got Bonus");
        m_vEndOfSpinSteps.emplace_back("bonus");
        ++m_nSessionBonuses;
        if (m_bVisualMode) {
            noticeSpecialItemsThenShow(MATCH_ITEM_BONUS);
            return;
        }
        // No bonus game is played without pictures, so a simulated score stands in for its result
        // and is converted to a win in the same spin.
        const int score = GridMachineRewards::simulatedBonusScore();
        addWinAmountToRoundwin(getActualBonusWinFromBonusScore(score));
        refreshWinLabel();
        setCollectedSpecialItems(MATCH_ITEM_BONUS, 0);
    }
    onSpinEnded();
}

void MatchAnyMachine::onSpinEnded() {
    if (m_bVisualMode) fadeoutBackgroundMusic();
    // Asked before anything is paid or counted, so a spin held here leaves both the payment and
    // the statistics still to be done.
    if (holdSpinEndForChristmasGift()) return;
    m_vEndOfSpinSteps.emplace_back("pay");
    // The win less what side experiences paid, with the removal of the record that owed it.
    payRoundWin("MatchAnyMachine::onSpinEnded");
    // The statistics take the whole win, including what side experiences have already paid out,
    // unlike the payment above.
    m_dSessionTotalWin += m_dCurrentWin;
    if (m_dCurrentWin > 0.0) {
        ++m_nSessionWinningSpins;
        // A win equal to the bet counts too: 100 won on a total bet of 100 is included.
        if (m_dCurrentWin >= m_dTotalBet) ++m_nSessionSpinsWonAtLeastBet;
    }
    showWinCelebrationOrGoOn();
}

// Starts at most one event per call, in the order genie, level-up, scatter. Each branch returns,
// so whatever else is due waits for the next call, and the next spin is offered only when none is
// left.
void MatchAnyMachine::checkIfPostEndOfSpinEventShouldfire() {
    if (shouldDisplayGenie()) {
        m_vEndOfSpinSteps.emplace_back("genie");
        displayGenieExperience();
        return;
    }
    if (m_bLevelUpDue) {
        onLevelUp();
        return;
    }
    if (getPlacedSpecialItems(MATCH_ITEM_SCATTER) < 3) {
        onNextSpinActionAvailable();
        return;
    }
    SmartLogger::log("Got Scatter");
    m_vEndOfSpinSteps.emplace_back("scatter");
    m_bScatterWon = true;
    ++m_nSessionScatters;
    if (m_bVisualMode) {
        noticeSpecialItemsThenShow(MATCH_ITEM_SCATTER);
        return;
    }
    showScatterRemainingSpinsLayer();
}
