/*
 * Decides by chance what a spin and a completed set of suits are worth, from tables that start
 * with built-in numbers and can be replaced by a server reply. Creation records the player's spin
 * count, loads the built-in tables and only then sends the request, so draws have numbers to work
 * with before an answer arrives. A reply is parsed into local lists first, and the dictionaries
 * and the win factor change together once the whole of it has been accepted. The draws read these
 * tables afresh on each call, so a new reply takes effect from the next draw.
 */
#include "vip/VIPSuitsStageManagerService.h"

#include <rapidjson/document.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "net/TaskManager.h"
#include "platform/KeyValueStore.h"
#include "stage/BaseStage.h"
#include "stage/GameStats.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kWhere = "VIPSuitsStageManagerService::responseServer";
// The position of a key is its enumeration value: indexOf turns a name into the dictionary key and
// the ToString methods go back the same way. Reordering an array or the enumeration alone would
// attach odds to the wrong suit.
constexpr const char* kSuitKeys[] = {"VIPSuitsHeart", "VIPSuitsSpade", "VIPSuitsDiamond", "VIPSuitsClub"};
constexpr const char* kPrizeKeys[] = {"VIPSuitsPrizeFreeCoins", "VIPSuitsPrizeFreeSpins", "VIPSuitsPrizeBonus",
                                      "VIPSuitsPrizeMysteryBox"};
constexpr const char* kPrizeNames[] = {"FREE COINS", "FREE SPINS", "BONUS", "MYSTERY BOX"};
constexpr int kKeyCount = 4;

// The built-in odds (one in N) and weights, in their order.
constexpr std::pair<int, int> kDefaultSuitOdds[] = {
    {VIP_SUIT_HEART, 10}, {VIP_SUIT_SPADE, 10}, {VIP_SUIT_DIAMOND, 10}, {VIP_SUIT_CLUB, 100}};
// The order matters as well as the weights, because getRandomPrize walks the entries as they were
// inserted.
constexpr std::pair<int, int> kDefaultPrizeWeights[] = {{VIP_SUIT_PRIZE_FREE_COINS, 30},
                                                        {VIP_SUIT_PRIZE_FREE_SPINS, 54},
                                                        {VIP_SUIT_PRIZE_BONUS, 10},
                                                        {VIP_SUIT_PRIZE_MYSTERY_BOX, 6}};

int indexOf(const char* const (&keys)[kKeyCount], const std::string& key) {
    for (int i = 0; i < kKeyCount; ++i) {
        if (key == keys[i]) return i;
    }
    return -1;
}

// A 32-bit integer, or a string that is exactly one (an optional minus and digits): the two forms the
// server sends. False for anything else.
bool readWhole(const rapidjson::Value& value, int& out) {
    // JSON numbers go through the reader's own range check; the code below handles strings alone.
    if (value.IsNumber()) return ReplyReader::readWhole(value, INT_MIN, INT_MAX, out);
    if (!value.IsString()) return false;
    const char* text = value.GetString();
    const char* end = text + value.GetStringLength();
    if (text == end) return false;
    auto [stop, error] = std::from_chars(text, end, out);
    // Both tests are needed: "12a" parses without an error but stops before the end, while a
    // number beyond 32 bits reaches the end with a range error.
    return error == std::errc() && stop == end;
}

// The entries of one reply dictionary, in member order, a name given twice moved last; false (logged) when
// it is not an object or a value is not a whole number of at least 0.
bool readEntries(const rapidjson::Value& object, const char* member, const char* const (&keys)[kKeyCount],
                 std::vector<std::pair<int, int>>& out) {
    if (!object.IsObject()) {
        SmartLogger::log("%s - Parse Error: %s is not an object, the odds in force stay", kWhere, member);
        return false;
    }
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        int value = 0;
        // The value is checked before its name is looked up, so a bad value under an unknown key
        // also refuses the whole reply.
        if (!readWhole(it->value, value) || value < 0) {
            SmartLogger::log(
                "%s - Parse Error: %s has a value that is no whole number of at least 0, the odds in "
                "force stay",
                kWhere, member);
            return false;
        }
        const int key = indexOf(keys, std::string(it->name.GetString(), it->name.GetStringLength()));
        if (key < 0) continue;
        // Erasing the earlier entry and appending the new one gives a repeated key its last value
        // and the last place. Heart 5, spade 7, heart 9 becomes spade 7, heart 9.
        for (auto entry = out.begin(); entry != out.end(); ++entry) {
            if (entry->first == key) {
                out.erase(entry);
                break;
            }
        }
        out.emplace_back(key, value);
    }
    return true;
}

void fill(Dictionary* dictionary, const std::pair<int, int>* entries, size_t count) {
    for (size_t i = 0; i < count; ++i) dictionary->setObject(Integer::create(entries[i].second), entries[i].first);
}

// An entry that is not an Integer counts as weight 0, so it adds nothing to the total and can't be
// drawn.
int valueOf(const DictElement& element) {
    auto* number = dynamic_cast<Integer*>(element.getObject());
    return number ? number->getValue() : 0;
}

}  // namespace

VIPSuitsStageManagerService* VIPSuitsStageManagerService::create() {
    return createWith(new (std::nothrow) VIPSuitsStageManagerService());
}

VIPSuitsStageManagerService::~VIPSuitsStageManagerService() {
    if (suitOdds) suitOdds->release();
    if (prizeWeights) prizeWeights->release();
}

// The tables are loaded before the request goes out, and a missing one fails the creation; without
// them there would be nothing to draw from until a reply came.
bool VIPSuitsStageManagerService::init() {
    setFirstSuitsSpin();
    loadDefaults();
    if (!suitOdds || !prizeWeights) return false;
    pollServer();
    return true;
}

// The new dictionary is made and retained before the old one is released, so a failed creation
// leaves the old table in force. It also works on a pointer that is still null, as on the first
// load.
void VIPSuitsStageManagerService::renew(Dictionary*& dictionary) {
    Dictionary* fresh = Dictionary::create();
    if (!fresh) return;
    fresh->retain();
    if (dictionary) dictionary->release();
    dictionary = fresh;
}

void VIPSuitsStageManagerService::loadDefaults() {
    renew(suitOdds);
    renew(prizeWeights);
    if (suitOdds) fill(suitOdds, kDefaultSuitOdds, kKeyCount);
    if (prizeWeights) fill(prizeWeights, kDefaultPrizeWeights, kKeyCount);
    winFactor = kDefaultWinFactor;
}

void VIPSuitsStageManagerService::pollServer() {
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + kEndpoint,
                                           Tools::mapToPOST(AppSettings::getDefaultServerParams()), kReplyTag, this,
                                           callfuncO_selector(VIPSuitsStageManagerService::responseServer), 0);
}

void VIPSuitsStageManagerService::responseServer(Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, kWhere)) return;
    static constexpr const char* kMembers[] = {"winFactor", "suitOddsDictionary", "prizeOddsDictionary"};
    // Presence is checked for the three members up front because rapidjson's operator[] used below
    // requires the member to exist.
    for (const char* member : kMembers) {
        auto found = document.FindMember(member);
        if (found == document.MemberEnd() || found->value.IsNull()) {
            SmartLogger::log("%s - Parse Error: %s is missing, the odds in force stay", kWhere, member);
            return;
        }
    }
    int factor = 0;
    if (!readWhole(document["winFactor"], factor) || factor < kLowestWinFactor) {
        SmartLogger::log("%s - Parse Error: winFactor is no whole number of at least %d, the odds in force stay",
                         kWhere, kLowestWinFactor);
        return;
    }
    std::vector<std::pair<int, int>> odds;
    std::vector<std::pair<int, int>> weights;
    if (!readEntries(document["suitOddsDictionary"], "suitOddsDictionary", kSuitKeys, odds)) return;
    if (!readEntries(document["prizeOddsDictionary"], "prizeOddsDictionary", kPrizeKeys, weights)) return;
    // Summed in 64 bits, since four weights near 2^31 would overflow an int. The limit keeps the
    // total within what getRandomPrize passes on as a 32-bit modulus.
    int64_t total = 0;
    for (const auto& weight : weights) total += weight.second;
    if (total > std::numeric_limits<int32_t>::max()) {
        SmartLogger::log("%s - Parse Error: the prize weights total %lld, beyond 2^31 - 1, the odds in force stay",
                         kWhere, static_cast<long long>(total));
        return;
    }
    // From here on nothing can refuse the reply; the returns above leave the tables untouched.
    renew(suitOdds);
    renew(prizeWeights);
    if (suitOdds) fill(suitOdds, odds.data(), odds.size());
    if (prizeWeights) fill(prizeWeights, weights.data(), weights.size());
    winFactor = factor;
}

// Called once per suit. With a first count of 120 the guarantee is still off at 129 spins (129 -
// 120 = 9) and on at 130, and it answers true for each suit until raiseDidEverWinVIPSuits is
// called. After that, only the odds decide.
bool VIPSuitsStageManagerService::shouldWinSuit(VIPSuitType suit) {
    if (!didEverWinVIPSuits()) {
        const int64_t first = KeyValueStore::getInstance()->getLongForKey(kFirstSpinKey, 0);
        if (GameStats::getTotalSpinsEver() - first > kSpinsBeforeFirstSet) return true;
    }
    auto* odds = suitOdds ? dynamic_cast<Integer*>(suitOdds->objectForKey(static_cast<int>(suit))) : nullptr;
    return odds && RandomSource::oneChanceIn(odds->getValue());
}

int64_t VIPSuitsStageManagerService::getWin() {
    // A factor below 2 never passes a reply; the built-in one stands in should one ever be set.
    const int factor = winFactor >= kLowestWinFactor ? winFactor : kDefaultWinFactor;
    // With factor 20, lo is 2 and the multiplier runs from 2 to 2 + 17 = 19, so a total bet of 500
    // pays 1,000 to 9,500 coins. Below factor 10, lo is 0 and the multiplier can be 0 too.
    const int lo = factor / 10;
    const int multiplier = lo + static_cast<int>(RandomSource::nextModulo(static_cast<uint32_t>(factor - lo)));
    BaseStage* stage = BaseStage::Instance();
    const double coins = stage ? stage->getCurrentSpinTotalBet() * multiplier : 0.0;
    // Written as a negated comparison so that a NaN is caught along with zero and negative
    // amounts.
    if (!(coins > 0.0)) return 0;
    // Beyond any real bet; kept in range so the truncation is defined.
    if (coins >= 9.0e18) return static_cast<int64_t>(9.0e18);
    return static_cast<int64_t>(coins);
}

unsigned int VIPSuitsStageManagerService::getFreeSpins() {
    const uint32_t r = RandomSource::nextModulo(100);
    // r runs from 0 to 99: 0 to 69 gives 10 spins, 70 to 89 gives 15, and 90 to 99 gives 20.
    if (r < 70) return 10;
    if (r < 90) return 15;
    return 20;
}

VIPSuitPrizeType VIPSuitsStageManagerService::getRandomPrize() {
    int64_t total = 0;
    if (prizeWeights) {
        for (const DictElement& element : *prizeWeights) total += valueOf(element);
    }
    if (total <= 0) total = 100;
    int64_t r = RandomSource::nextModulo(static_cast<uint32_t>(total));
    if (prizeWeights) {
        // Each weight owns a stretch of the range, and r is reduced by the stretches already
        // passed. With the built-in weights r = 29 gives free coins, 30 gives free spins, 84 gives
        // a bonus (84 - 30 - 54 = 0), and 94 gives a mystery box.
        for (const DictElement& element : *prizeWeights) {
            const int weight = valueOf(element);
            if (r < weight) return static_cast<VIPSuitPrizeType>(element.getIntKey());
            r -= weight;
        }
    }
    return VIP_SUIT_PRIZE_FREE_COINS;
}

void VIPSuitsStageManagerService::setFirstSuitsSpin() {
    KeyValueStore* store = KeyValueStore::getInstance();
    // A stored count is left alone: writing it again at each start would move the guaranteed first
    // set further away each time.
    if (store->keyExists(kFirstSpinKey)) return;
    store->setLongForKey(kFirstSpinKey, GameStats::getTotalSpinsEver());
    store->flush();
}

bool VIPSuitsStageManagerService::didEverWinVIPSuits() const {
    return KeyValueStore::getInstance()->getBoolForKey(kDidEverWinKey, false);
}

// Ends the guarantee in shouldWinSuit for good, and flushes at once so the fact doesn't wait for a
// later write.
void VIPSuitsStageManagerService::raiseDidEverWinVIPSuits() {
    KeyValueStore* store = KeyValueStore::getInstance();
    store->setBoolForKey(kDidEverWinKey, true);
    store->flush();
}

VIPSuitType VIPSuitsStageManagerService::VIPSuitTypeStringToEnum(const std::string& key) {
    const int index = indexOf(kSuitKeys, key);
    return index < 0 ? VIP_SUIT_SPADE : static_cast<VIPSuitType>(index);
}

VIPSuitPrizeType VIPSuitsStageManagerService::VIPSuitPrizeTypeStringToEnum(const std::string& key) {
    const int index = indexOf(kPrizeKeys, key);
    return index < 0 ? VIP_SUIT_PRIZE_FREE_COINS : static_cast<VIPSuitPrizeType>(index);
}

std::string VIPSuitsStageManagerService::VIPSuitTypeEnumToString(int value) {
    return value >= 0 && value < kKeyCount ? kSuitKeys[value] : "";
}

std::string VIPSuitsStageManagerService::VIPSuitPrizeTypeEnumToString(int value) {
    return value >= 0 && value < kKeyCount ? kPrizeKeys[value] : "";
}

std::string VIPSuitsStageManagerService::VIPSuitPrizeTypeEnumToName(int value) {
    // The value is matched against the enumeration before it becomes an index, so a number outside
    // the table can't be used to read it.
    if (value == VIP_SUIT_PRIZE_FREE_COINS || value == VIP_SUIT_PRIZE_BONUS || value == VIP_SUIT_PRIZE_MYSTERY_BOX)
        return kPrizeNames[value];
    return kPrizeNames[VIP_SUIT_PRIZE_FREE_SPINS];
}
