// The stacks of one symbol written into the reel strips at spin start, their odds and the odds reply.
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "machines/reels/ReSpinMachine.h"
#include "net/TaskManager.h"
#include "stage/SymbolSprite.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kReels = 5;
constexpr int kDefaultBigSymbolWeight = 50;
constexpr int kDefaultMinLength = 2;
constexpr int kDefaultMaxLength = 6;
// Quick and turbo spins run short strips: a longer stack would fill most of them.
constexpr int kFastSpinMaxLength = 4;
// The one-in-N of a reel outside 0 to 4: practically never.
constexpr int kNeverOdds = 2147483647;

// The value of a key of a reply group: an integer of 0 or more replaces `out`; an absent or null key
// keeps it quietly, anything else (a string, a fraction, a negative number) keeps it with a log line.
void readNonNegative(const rapidjson::Value& group, const char* key, int& out) {
    auto member = group.FindMember(key);
    if (member == group.MemberEnd() || member->value.IsNull()) return;
    int value = 0;
    if (!ReplyReader::readInt(group, key, value) || value < 0) {
        SmartLogger::log("ReSpinMachine::responsePollServerForReSpinOdds - bad value for %s, kept %d", key, out);
        return;
    }
    out = value;
}

const rapidjson::Value* group(const rapidjson::Document& document, const char* name) {
    auto member = document.FindMember(name);
    if (member == document.MemberEnd() || !member->value.IsObject()) return nullptr;
    return &member->value;
}

}  // namespace

void ReSpinMachine::loadDefaultReSpinOdds() {
    m_vStackSymbolWeights.assign(kStackWeightCount, 0);
    m_vStackSymbolWeights[0] = kDefaultBigSymbolWeight;
    m_vStackSymbolWeights[1] = kDefaultBigSymbolWeight;
    for (int reel = 0; reel < kReels; ++reel) {
        m_nStackOnReelOdds[reel] = 1;
        m_nStackInResultOdds[reel] = 5;
    }
    // Gem machines trigger more often: their bets are rarer and dearer.
    m_nStackInResultOdds[0] = isGemMachine() ? 3 : 15;
    for (auto& bounds : m_nStackLength) {
        bounds[0] = kDefaultMinLength;
        bounds[1] = kDefaultMaxLength;
    }
}

void ReSpinMachine::pollServerForReSpinOdds() {
    std::map<std::string, std::string> params = AppSettings::getDefaultServerParams();
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", g_rMyBalance);
    params["coins"] = text;
    params["score"] = std::to_string(std::llround(g_rSumTotalBet));
    std::snprintf(text, sizeof text, "%f", m_dBet);
    params["bet"] = text;
    params["lines"] = std::to_string(m_nNumberOfBetLines);
    params["openid"] = Tools::getIMEI();
    params["spinssincelaunch"] = std::to_string(g_nSpinCount);
    params["theme"] = m_sThemeTag;
    params["currency"] = currencyName(m_eBetCurrencyType);
    TaskManager::getTaskManager()->requestServerConstants(
        g_baseApiUrl + "getrespinodds.php", Tools::mapToPOST(params), m_sThemeTag, this,
        callfuncO_selector(ReSpinMachine::responsePollServerForReSpinOdds));
}

void ReSpinMachine::responsePollServerForReSpinOdds(Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "ReSpinMachine::responsePollServerForReSpinOdds")) return;
    if (m_vStackSymbolWeights.size() != static_cast<size_t>(kStackWeightCount)) loadDefaultReSpinOdds();

    if (const rapidjson::Value* weights = group(document, "stacked_symbol_odds_array")) {
        for (int symbol = 1; symbol <= 8; ++symbol) {
            const std::string key = "symbol_" + std::to_string(symbol);
            readNonNegative(*weights, key.c_str(), m_vStackSymbolWeights[symbol - 1]);
        }
        readNonNegative(*weights, "symbol_wild", m_vStackSymbolWeights[kWildWeightIndex]);
    }
    if (const rapidjson::Value* odds = group(document, "stack_appear_on_reel_odds_array")) {
        for (int reel = 0; reel < kReels; ++reel) {
            const std::string key = "add_stack_on_reel_" + std::to_string(reel + 1) + "_odds";
            readNonNegative(*odds, key.c_str(), m_nStackOnReelOdds[reel]);
        }
    }
    if (const rapidjson::Value* odds = group(document, "stack_appear_in_result_symbols_odds_array")) {
        for (int reel = 0; reel < kReels; ++reel) {
            const std::string key = "add_stack_on_result_for_reel_" + std::to_string(reel + 1);
            readNonNegative(*odds, key.c_str(), m_nStackInResultOdds[reel]);
        }
    }
    if (const rapidjson::Value* lengths = group(document, "stack_min_max_length_array")) {
        for (int reel = 0; reel < kReels; ++reel) {
            const std::string suffix = "_reel_" + std::to_string(reel + 1);
            readNonNegative(*lengths, ("stack_min_length" + suffix).c_str(), m_nStackLength[reel][0]);
            readNonNegative(*lengths, ("stack_max_length" + suffix).c_str(), m_nStackLength[reel][1]);
        }
    }
}

bool ReSpinMachine::handleStackedSymbolAddition() {
    // A stack is a run of one record's symbols: its picture is looked up once.
    SymbolSprite::PictureBatch pictures;
    bool onResult = false;
    for (int reel = 0; reel < kReels; ++reel) {
        if (!shouldAddStackedSymbolsOnReel(reel)) continue;
        stopSuperReel(reel);
        onResult = addStackedSymbolsOnReel(reel) || onResult;
        continueSuperReel(reel);
    }
    return onResult;
}

bool ReSpinMachine::shouldAddStackedSymbolsOnReel(int reel) {
    return RandomSource::oneChanceIn(reel >= 0 && reel < kReels ? m_nStackOnReelOdds[reel] : kNeverOdds);
}

int ReSpinMachine::getSymbolTypeForStackOnReel(int) {
    uint64_t sum = 0;
    for (int weight : m_vStackSymbolWeights) sum += static_cast<uint64_t>(std::max(weight, 0));
    if (sum == 0) return 0;
    // Eleven weights of up to 2^31 may add past 32 bits: such a sum is drawn from two values.
    const uint64_t r = sum <= UINT32_MAX
                           ? RandomSource::nextModulo(static_cast<uint32_t>(sum))
                           : ((static_cast<uint64_t>(RandomSource::next()) << 32) | RandomSource::next()) % sum;
    uint64_t running = 0;
    for (size_t position = 0; position < m_vStackSymbolWeights.size(); ++position) {
        running += static_cast<uint64_t>(std::max(m_vStackSymbolWeights[position], 0));
        if (running > r)
            return position == static_cast<size_t>(kWildWeightIndex) ? kWildType : static_cast<int>(position);
    }
    return 0;
}

bool ReSpinMachine::shouldStackAppearInTheResultSymbolsForReel(int reel) {
    const int odds = reel >= 0 && reel < kReels ? m_nStackInResultOdds[reel] : kNeverOdds;
    const bool hit = RandomSource::oneChanceIn(odds);
    // Free spins keep their own trigger rate: no result stack on the first reel then.
    if (reel == 0 && m_bFreeSpinMode) return false;
    return hit;
}

int ReSpinMachine::getRandomStackLengthForReel(int reel) {
    int64_t minimum = kDefaultMinLength;
    int64_t maximum = kDefaultMaxLength;
    if (reel >= 0 && reel < kReels) {
        minimum = m_nStackLength[reel][0];
        maximum = m_nStackLength[reel][1];
    }
    const int64_t span = std::max<int64_t>(maximum - minimum, 0) + 1;
    int64_t length =
        minimum +
        static_cast<int64_t>(RandomSource::nextModulo(static_cast<uint32_t>(std::min<int64_t>(span, UINT32_MAX))));
    const int speed = getSpinSpeedState();
    if (speed == 1 || speed == 2) length = std::min<int64_t>(length, kFastSpinMaxLength);
    return static_cast<int>(std::min<int64_t>(length, kMaxReelLength));
}

int ReSpinMachine::getResultIndexFromWhereTheStackShouldStartOnResultSymbols(int reel) {
    const int length = getReelLength(reel);
    // The first reel's stack starts at the bottom or middle result row, so it covers the bottom row the
    // trigger reads.
    if (reel == 0) return length - 2 - static_cast<int>(RandomSource::next() & 1u);
    return length - 2 - static_cast<int>(RandomSource::nextModulo(3));
}

int ReSpinMachine::getResultIndexFromWhereTheStackShouldStartOnNonResultSymbols(int reel, int length) {
    const int reelLength = getReelLength(reel);
    // Entries 0 to 4 are on screen at spin start or just above it, R - 4 to R - 2 the result.
    if (length + 4 > reelLength - 5) return -1;
    return length + 4 + static_cast<int>(RandomSource::nextModulo(static_cast<uint32_t>(reelLength - length - 8)));
}

bool ReSpinMachine::addStackedSymbolsOnReel(int reel) {
    if (reel < 0 || reel >= kReels) return false;
    const int type = getSymbolTypeForStackOnReel(reel);
    const bool onResult = shouldStackAppearInTheResultSymbolsForReel(reel);
    const int length = getRandomStackLengthForReel(reel);
    const int start = onResult ? getResultIndexFromWhereTheStackShouldStartOnResultSymbols(reel)
                               : getResultIndexFromWhereTheStackShouldStartOnNonResultSymbols(reel, length);
    const int reelLength = getReelLength(reel);
    if (start < 0 || start >= reelLength || length < 1) return false;
    // A long stack on a short strip stops at its first entry instead of writing below it.
    const int last = std::max(start - length + 1, 0);
    for (int entry = start; entry >= last; --entry) replaceReelSymbol(reel, entry, type);
    return onResult;
}

void ReSpinMachine::stopSuperReel(int reel) {
    if (reel < 0 || reel >= kReels) return;
    unschedule(reelStepSelector(reel));
}

void ReSpinMachine::continueSuperReel(int reel) {
    if (reel < 0 || reel >= kReels) return;
    float period = getSpinTimeInterval();
    if (m_bFreeSpinMode) {
        period = getFreeSpinTimeInterval();
    } else if (m_bFlyingSackDue || m_bFlyingDiamondDue) {
        // A surprise holds the spin at normal speed.
        period = 1.f / 48.f;
    }
    schedule(reelStepSelector(reel), period);
}
