/*
 * Fetches reward values and challenge changes from the game server and turns the values into coin
 * rewards. After init has loaded the defaults and registered the observer, pollServer only sends
 * the request; the answer arrives later as a notification at responsePollServer. The small readers
 * above the class methods write to their target only when a value has passed its checks, so a bad
 * one ends the reading without damaging what was there. The reward calculation reads the same
 * members at each call, so an accepted reply changes the rewards computed after it.
 */
#include "adventure/AdventureModeChallengeOddsService.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "adventure/AdventureModeChallenge.h"
#include "adventure/AdventureModeChallengeManager.h"
#include "base/NotificationCenter.h"
#include "base/Selectors.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kWhere = "AdventureModeChallengeOddsService::responsePollServer";

// The text after leading blanks and one "+": where a number the server wrote as text starts.
const char* numberStart(const std::string& text) {
    const char* begin = text.c_str();
    while (*begin && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
    // std::from_chars takes neither leading blanks nor a plus sign, so both are stepped over here.
    if (*begin == '+') ++begin;
    return begin;
}

// The number a text starts with, as the server writes integers ("600", "600 coins") and decimals ("0.35"),
// independent of the locale (a device with a comma separator reads "0.35" the same way); false for a text
// that starts with none or a value beyond the type's range.
template <typename Number>
bool leadingNumber(const std::string& text, Number& out) {
    const char* begin = numberStart(text);
    const char* end = text.c_str() + text.size();
    Number value{};
    // Parsing stops at the first character that does not belong to the number: "600 coins" gives
    // 600, and "0.35" read as an int gives 0.
    auto result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || result.ptr == begin) return false;
    out = value;
    return true;
}

// Built with the stored length, so a text containing a zero byte is not cut short.
std::string textOf(const rapidjson::Value& value) {
    return std::string(value.GetString(), value.GetStringLength());
}

// What happened to one member of the reply.
enum class Read { Missing, Stored, Bad };

// Accepts 600 and "600" alike. The target is written only for Stored, so Missing and Bad both
// leave the old base; 0 and kMaxBaseValue itself still pass.
Read readBaseValue(const rapidjson::Value& values, const char* key, int& into) {
    auto member = values.FindMember(key);
    if (member == values.MemberEnd()) return Read::Missing;
    int value = 0;
    bool read = false;
    if (member->value.IsString()) {
        read = leadingNumber(textOf(member->value), value);
    } else {
        read = ReplyReader::readWhole(member->value, INT_MIN, INT_MAX, value);
    }
    // Every reward is a multiple of the base: a negative one would take coins for a completed challenge.
    if (!read || value < 0 || value > AdventureModeChallengeOddsService::kMaxBaseValue) return Read::Bad;
    into = value;
    return Read::Stored;
}

// Same contract as readBaseValue, for a fraction: 0.25 or "0.25" is stored, and both limits, 0 and
// kMaxFactor, are allowed.
Read readFactor(const rapidjson::Value& values, const char* key, float& into) {
    auto member = values.FindMember(key);
    if (member == values.MemberEnd()) return Read::Missing;
    double value = 0.0;
    bool read = false;
    if (member->value.IsString()) {
        read = leadingNumber(textOf(member->value), value);
    } else {
        read = ReplyReader::readFactor(values, key, value);
    }
    // The range is checked on the narrowed value because that is the one stored and multiplied
    // later.
    const float factor = static_cast<float>(value);
    // The finite test is needed for texts too: std::from_chars reads "nan" and "inf" as valid
    // numbers, and a NaN would slip through both comparisons.
    if (!read || !std::isfinite(factor) || factor < 0.f || factor > AdventureModeChallengeOddsService::kMaxFactor) {
        return Read::Bad;
    }
    into = factor;
    return Read::Stored;
}

// One challenge's changes as texts; false at the first value that is neither text nor integer.
bool readChanges(const rapidjson::Value& changes, Dictionary* into) {
    for (const auto& member : changes.GetObject()) {
        const std::string key = textOf(member.name);
        if (member.value.IsString()) {
            into->setObject(String::create(textOf(member.value)), key);
        } else if (int64_t number = 0; ReplyReader::readWhole(member.value, INT64_MIN, INT64_MAX, number)) {
            // The integer 40 is stored as the text "40", so readers of the dictionary meet one
            // type whichever way the server wrote it.
            into->setObject(String::create(std::to_string(number)), key);
        } else {
            SmartLogger::log("%s - challenge change \"%s\" is neither text nor integer: the reading ends", kWhere,
                             key.c_str());
            // The entries already put into the dictionary stay there; it is the caller that
            // discards the whole dictionary on false.
            return false;
        }
    }
    return true;
}

}  // namespace

// The observer is removed first, so no notification can reach the object once its dictionary is
// gone.
AdventureModeChallengeOddsService::~AdventureModeChallengeOddsService() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    QX_SAFE_RELEASE_NULL(_challengeUpdates);
}

// Without a dictionary it fails before the observer is added, so a failed instance is never
// registered.
bool AdventureModeChallengeOddsService::init() {
    loadDefaults();
    if (!_challengeUpdates) return false;
    NotificationCenter::getInstance()->addObserver(
        this, notification_selector(AdventureModeChallengeOddsService::responsePollServer), kReplyTag);
    return true;
}

void AdventureModeChallengeOddsService::loadDefaults() {
    Dictionary* updates = Dictionary::create();
    QX_SAFE_RETAIN(updates);
    // The new dictionary is retained before the old one is released. Calling this again later
    // therefore drops the pending changes as well as the tuned values.
    QX_SAFE_RELEASE(_challengeUpdates);
    _challengeUpdates = updates;
    _baseValue = kDefaultBaseValue;
    _bronzeFactor = kDefaultBronzeFactor;
    _silverFactor = kDefaultSilverFactor;
    _goldFactor = kDefaultGoldFactor;
    // responsePollServer never writes this factor, so it keeps its default.
    _chapterCompleteFactor = kDefaultChapterCompleteFactor;
}

// Returns at once. The reply is posted under kReplyTag, the name init observes, so init must have
// run for the answer to be read.
void AdventureModeChallengeOddsService::pollServer() {
    std::map<std::string, std::string> fields;
    AdventureModeChallenge* active = AdventureModeChallengeManager::sharedManager()->getActiveChallenge();
    // An active challenge with an empty UUID is left out, and the field is then not sent at all.
    if (active && !active->getUUID().empty()) fields["challenge_id"] = active->getUUID();
    TaskManager* hub = TaskManager::getTaskManager();
    hub->postURL(g_baseApiUrl + kEndpoint, Tools::mapToPOST(AppSettings::getDefaultServerParamsWith(fields)), kReplyTag,
                 hub, callfuncO_selector(TaskManager::postNotificationResponse));
}

// Reads the rewards first and the updates second. Each early return keeps what was stored up to
// that point, so an error in the rewards also leaves the updates unread.
void AdventureModeChallengeOddsService::responsePollServer(Ref* reply) {
    if (!ReplyReader::answered(reply)) {
        // A server that could not be reached says nothing about the values: the last good ones stay.
        SmartLogger::log("%s - no answer: the reward values and the pending changes are kept", kWhere);
        return;
    }
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, kWhere)) return;

    auto rewards = document.FindMember("rewardValues");
    // A missing or null member only skips the rewards; the updates below are still read.
    if (rewards != document.MemberEnd() && !rewards->value.IsNull()) {
        if (!rewards->value.IsObject()) {
            SmartLogger::log("%s - \"rewardValues\" is not an object: the reading ends", kWhere);
            return;
        }
        const rapidjson::Value& values = rewards->value;
        // The member itself is passed as the target, which is fine because the reader leaves it
        // alone unless the value is good. Missing is no error.
        if (readBaseValue(values, "adventureModeBaseValue", _baseValue) == Read::Bad) {
            SmartLogger::log("%s - \"adventureModeBaseValue\" is no usable integer: the reading ends", kWhere);
            return;
        }
        static constexpr const char* kFactorKeys[] = {"adventureModeBronzePercent", "adventureModeSilverPercent",
                                                      "adventureModeGoldPercent"};
        // Runs parallel to kFactorKeys, so both lists must keep the same order. With a bad silver
        // value, bronze is already new while silver and gold stay as they were. The keys say
        // percent, but the values are used as plain factors.
        float* factors[] = {&_bronzeFactor, &_silverFactor, &_goldFactor};
        for (size_t i = 0; i < 3; ++i) {
            if (readFactor(values, kFactorKeys[i], *factors[i]) == Read::Bad) {
                SmartLogger::log("%s - \"%s\" is no usable number: the reading ends", kWhere, kFactorKeys[i]);
                return;
            }
        }
    }

    auto updates = document.FindMember("challengeUpdates");
    // No member or a null keeps the pending changes, whereas an empty object goes on and replaces
    // them with an empty dictionary.
    if (updates == document.MemberEnd() || updates->value.IsNull()) return;
    if (!updates->value.IsObject()) {
        SmartLogger::log("%s - \"challengeUpdates\" is not an object: the pending changes are kept", kWhere);
        return;
    }
    Dictionary* received = Dictionary::create();
    received->retain();
    QX_SAFE_RELEASE(_challengeUpdates);
    // From here the old changes are gone, even if an entry below ends the reading: of three
    // entries with a bad second one, only the first remains.
    _challengeUpdates = received;
    for (const auto& entry : updates->value.GetObject()) {
        // A null entry is skipped and the reading goes on, unlike an entry of a wrong type.
        if (entry.value.IsNull()) continue;
        const std::string uuid = textOf(entry.name);
        if (!entry.value.IsObject()) {
            SmartLogger::log("%s - the changes of \"%s\" are not an object: the reading ends", kWhere, uuid.c_str());
            return;
        }
        // An entry is stored whole or not at all: half of a challenge's changes could pair a new target
        // with an old time limit.
        Dictionary* changes = Dictionary::create();
        if (!readChanges(entry.value, changes)) return;
        _challengeUpdates->setObject(changes, uuid);
    }
}

float AdventureModeChallengeOddsService::getFactorForPosition(int position) const {
    switch (position) {
        case 0:
            return _bronzeFactor;
        case 1:
            return _silverFactor;
        case 2:
            return _goldFactor;
        default:
            return 0.f;
    }
}

// Example at level 0 with base 500, stage 0 and gold 0.5: 1 x 500 x 15 x 0.5 / 100 = 37.5, cut to
// 37, so 3700 coins. A position outside 0 to 2 has factor 0 and gives 0.
double AdventureModeChallengeOddsService::calculateRewardForStageAndChallengeIndex(int stageIndex, int position) const {
    // A negative level counts as 0, which keeps the logarithm's argument at 1 or more and this
    // factor at 1 or more. Level 50 gives (1 + ln 2)^3, about 4.85.
    const double levelFactor = std::pow(1.0 + std::log(1.0 + 0.02 * std::max(g_nLevel, 0)), 3.0);
    const double hundreds = levelFactor * _baseValue * (9.0 * stageIndex + 15.0) *
                            static_cast<double>(getFactorForPosition(position)) / 100.0;
    return std::trunc(hundreds) * 100.0;
}

double AdventureModeChallengeOddsService::calculateRewardForChallenge(const AdventureModeChallenge* challenge) const {
    if (!challenge) return 0.0;
    return calculateRewardForStageAndChallengeIndex(challenge->getStageIndex(), challenge->getIndexInStage());
}
