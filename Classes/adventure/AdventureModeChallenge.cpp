/*
 * Keeps the state, texts and limits shared by the challenge kinds, and builds the matching
 * subclass from a definition dictionary. A challenge starts locked, is unlocked, then started;
 * subclasses count events and decide whether it is completed or failed. Notification names are
 * translated into event types through one table, and the names used in definitions through
 * another. Progress travels as a dictionary of UUID and state, to which subclasses add their own
 * count. The read helpers change their output only on success, and both the defaults and the
 * partial updates depend on that.
 */
#include "adventure/AdventureModeChallenge.h"

#include <new>

#include "adventure/AdventureModeBonusScoreChallenge.h"
#include "adventure/AdventureModeEventCountChallenge.h"
#include "adventure/AdventureModeFindItemChallenge.h"
#include "adventure/AdventureModeSymbolCountChallenge.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"

using namespace qx;

namespace {

struct EventName {
    const char* name;
    AdventureModeChallengeEventType type;
};

// The notifications the machine (and the manager, for a bonus) posts, by the event type they count as.
constexpr EventName kNotificationNames[] = {
    {"BASESTAGE_BIG_WIN_EVENT", AdventureModeChallengeEventTypeBigWin},
    {"BASESTAGE_MEGA_WIN_EVENT", AdventureModeChallengeEventTypeMegaWin},
    {"BASESTAGE_VELLORA_WIN_EVENT", AdventureModeChallengeEventTypeVelloraWin},
    {"BONUS_COMPLETED_EVENT", AdventureModeChallengeEventTypeBonusCompleted},
    {"BASESTAGE_END_OF_SPIN_EVENT", AdventureModeChallengeEventTypeSpinEnded},
    {"CASCADE_INITIAL_SYMBOL_RESULT_EVENT", AdventureModeChallengeEventTypeSpinEnded},
    {"CASCADE_ADDITIONAL_SYMBOL_RESULT_EVENT", AdventureModeChallengeEventTypeSpinEnded},
    {"BASESTAGE_GENIE_EVENT", AdventureModeChallengeEventTypeGenie},
    {"BASESTAGE_FLYING_SACK_COLLECT_EVENT", AdventureModeChallengeEventTypeFlyingSackCollect},
    {"BASESTAGE_FLYING_DIAMOND_COLLECT_EVENT", AdventureModeChallengeEventTypeFlyingDiamondCollect},
    {"BASESTAGE_COLLECTION_ITEM_FOUND", AdventureModeChallengeEventTypeCollectionItem},
};

// The names the definitions file gives the event types.
constexpr EventName kDefinitionNames[] = {
    {"BigWinChallengeEventType", AdventureModeChallengeEventTypeBigWin},
    {"MegaWinChallengeEventType", AdventureModeChallengeEventTypeMegaWin},
    {"VelloraWinChallengeEventType", AdventureModeChallengeEventTypeVelloraWin},
    {"BonusCompletedChallengeEventType", AdventureModeChallengeEventTypeBonusCompleted},
    {"SpinEndedChallengeEventType", AdventureModeChallengeEventTypeSpinEnded},
    {"GenieChallengeEventType", AdventureModeChallengeEventTypeGenie},
    {"FlyingSackCollectChallengeEventType", AdventureModeChallengeEventTypeFlyingSackCollect},
    {"FlyingDiamondCollectChallengeEventType", AdventureModeChallengeEventTypeFlyingDiamondCollect},
    {"CollectionItemChallengeEventType", AdventureModeChallengeEventTypeCollectionItem},
};

// Exact, case-sensitive search that returns the first match, or the None type for an unknown name.
// Several rows may share a type, as the three spin-ended notifications do, so a type does not lead
// back to a single name.
template <size_t N>
AdventureModeChallengeEventType lookUp(const EventName (&table)[N], const std::string& name) {
    for (const EventName& entry : table) {
        if (name == entry.name) return entry.type;
    }
    return AdventureModeChallengeEventTypeNone;
}

// Indexed by mark number, and getMarkFromMarkName indexes it with the enum constants, so the order
// here must follow the enum's values.
constexpr const char* kMarkNames[] = {"Bronze", "Silver", "Gold"};
// Same order and length as kMarkNames; the 0 to 2 range checks rely on three entries in each
// array.
constexpr const char* kMarkImageNames[] = {"bronze", "silver", "gold"};

}  // namespace

namespace AdventureModeChallengeText {

// Returns false and leaves the output untouched when the dictionary is null, the key is absent or
// the value is not a String, so a default set beforehand survives.
bool readText(Dictionary* dictionary, const char* key, std::string& into) {
    auto* text = dictionary ? dynamic_cast<String*>(dictionary->objectForKey(key)) : nullptr;
    if (!text) return false;
    into = text->getString();
    return true;
}

// Accepts text as well as an Integer, because saved progress writes its numbers as text. Any other
// value leaves the output as it was.
bool readInt(Dictionary* dictionary, const char* key, int& into) {
    Ref* value = dictionary ? dictionary->objectForKey(key) : nullptr;
    if (auto* text = dynamic_cast<String*>(value)) {
        into = text->intValue();
        return true;
    }
    if (auto* number = dynamic_cast<Integer*>(value)) {
        into = number->getValue();
        return true;
    }
    return false;
}

// Follows the same contract as readInt, with Bool in place of Integer.
bool readFlag(Dictionary* dictionary, const char* key, bool& into) {
    Ref* value = dictionary ? dictionary->objectForKey(key) : nullptr;
    if (auto* text = dynamic_cast<String*>(value)) {
        into = text->boolValue();
        return true;
    }
    if (auto* flag = dynamic_cast<Bool*>(value)) {
        into = flag->getValue();
        return true;
    }
    return false;
}

}  // namespace AdventureModeChallengeText

using namespace AdventureModeChallengeText;

// Mark 1 gives "silver"; a number outside 0 to 2 gives an empty string instead of reading past the
// array.
std::string getMarkImageNameForMark(int mark) {
    return mark >= 0 && mark <= 2 ? kMarkImageNames[mark] : "";
}

AdventureModeChallenge* AdventureModeChallenge::create(const std::string& uuid, const std::string& themeTag) {
    AdventureModeChallenge* challenge = createWith(new (std::nothrow) AdventureModeChallenge());
    if (!challenge) return nullptr;
    // Assigned after creation because init() clears both fields.
    challenge->_uuid = uuid;
    challenge->_themeTag = themeTag;
    return challenge;
}

// Chooses the subclass from the type text and returns null, with a log line, when no kind matches.
// The result carries an extra retain, which the caller has to balance with a release.
AdventureModeChallenge* AdventureModeChallenge::parseChallengeInfoDictionary(Dictionary* definition) {
    std::string type;
    readText(definition, "challengeType", type);
    AdventureModeChallenge* challenge = nullptr;
    // These are substring tests tried in order, so a longer type text that contains "eventCount"
    // also matches, and the first hit wins.
    if (type.find("eventCount") != std::string::npos) {
        challenge = AdventureModeEventCountChallenge::create();
    } else if (type.find("bonusScore") != std::string::npos) {
        challenge = AdventureModeBonusScoreChallenge::create();
    } else if (type.find("symbolCount") != std::string::npos) {
        challenge = AdventureModeSymbolCountChallenge::create();
    } else if (type.find("findItem") != std::string::npos) {
        challenge = AdventureModeFindItemChallenge::create();
    } else {
        SmartLogger::log("Challenge type %s is not supported!", type.c_str());
        return nullptr;
    }
    if (!challenge) return nullptr;
    // A virtual call, so the subclass reads its own keys, such as a score to beat, along with the
    // common ones.
    challenge->setChallengeDefinitionsFromDictionary(definition);
    challenge->retain();
    return challenge;
}

std::string AdventureModeChallenge::getMarkNameForMark(int mark) {
    return mark >= 0 && mark <= 2 ? kMarkNames[mark] : "";
}

AdventureModeChallengeEventType AdventureModeChallenge::getChallengeEventTypeFromNotificationName(
    const std::string& name) {
    return lookUp(kNotificationNames, name);
}

// Built once, on the first call, from the same table the lookup uses, so a new row is listed here
// and recognised there together. The returned reference stays valid for later calls.
const std::vector<std::string>& AdventureModeChallenge::getEventNotificationNames() {
    static const std::vector<std::string> kNames = [] {
        std::vector<std::string> names;
        for (const EventName& entry : kNotificationNames) names.emplace_back(entry.name);
        return names;
    }();
    return kNames;
}

// Takes the definition vocabulary only; a notification name such as "BASESTAGE_GENIE_EVENT" gives
// the None type here.
AdventureModeChallengeEventType AdventureModeChallenge::getChallengeEventTypeFromString(const std::string& name) {
    return lookUp(kDefinitionNames, name);
}

// Bronze is the fallback for whatever matches neither name. The comparison is case-sensitive, so
// "gold" in lower case also becomes Bronze.
AdventureModeChallengeMark AdventureModeChallenge::getMarkFromMarkName(const std::string& name) const {
    if (name == kMarkNames[AdventureModeChallengeMarkSilver]) return AdventureModeChallengeMarkSilver;
    if (name == kMarkNames[AdventureModeChallengeMarkGold]) return AdventureModeChallengeMarkGold;
    return AdventureModeChallengeMarkBronze;
}

Dictionary* AdventureModeChallenge::serializeProgressToDictionary() const {
    Dictionary* progress = Dictionary::create();
    progress->setObject(String::create(_uuid), "UUID");
    // The state is saved as its number, so changing the enum's values would change the meaning of
    // progress already stored.
    progress->setObject(String::createWithFormat("%d", _state), "state");
    return progress;
}

// A key missing from the saved dictionary leaves the present UUID or state in place.
void AdventureModeChallenge::deserializeProgressFromDictionary(Dictionary* progress) {
    readText(progress, "UUID", _uuid);
    readInt(progress, "state", _state);
}

// The base counts nothing; subclasses override this to react to events.
void AdventureModeChallenge::handleEvent(AdventureModeChallengeEventType type, Dictionary* event) {
    (void)type;
    (void)event;
}

void AdventureModeChallenge::start() {
    // Tested before the state is overwritten below. Only a failed attempt loses its count;
    // starting from another state keeps the count, though the clock restarts either way.
    if (_state == AdventureModeChallengeStateFailed) resetProgress();
    _timeInSecondsSinceChallengeStart = 0;
    _state = AdventureModeChallengeStateInProgress;
}

// Empty because the base has no counter; start() reaches the subclass's version through the
// virtual call.
void AdventureModeChallenge::resetProgress() {}

// Applies a partial change: only the keys present are taken over. The UUID and the state are not
// read, so progress already made stays with the challenge.
void AdventureModeChallenge::updateChallengeTarget(Dictionary* changes) {
    readText(changes, "themeTag", _themeTag);
    readText(changes, "stageTitle", _stageTitle);
    readText(changes, "chapterTitle", _chapterTitle);
    readText(changes, "objectiveDescription", _objectiveDescription);
    readText(changes, "rewardDescription", _rewardDescription);
    readFlag(changes, "timeLimited", _timeLimited);
    readInt(changes, "timeLimitInSeconds", _timeLimitInSeconds);
    readInt(changes, "MinBetIndex", _minBetIndex);
    std::string mark;
    // Guarded so that an absent mark keeps the old one; passing an empty text on would turn it
    // into Bronze.
    if (readText(changes, "mark", mark)) _mark = getMarkFromMarkName(mark);
}

// Absent keys keep the values left by init(), for example a Bronze mark and no time limit on a new
// challenge. The state is not part of a definition, so a new challenge remains locked.
void AdventureModeChallenge::setChallengeDefinitionsFromDictionary(Dictionary* definition) {
    readText(definition, "UUID", _uuid);
    readText(definition, "themeTag", _themeTag);
    readText(definition, "stageTitle", _stageTitle);
    readText(definition, "chapterTitle", _chapterTitle);
    readText(definition, "objectiveDescription", _objectiveDescription);
    readText(definition, "rewardDescription", _rewardDescription);
    readFlag(definition, "timeLimited", _timeLimited);
    readInt(definition, "timeLimitInSeconds", _timeLimitInSeconds);
    std::string mark;
    if (readText(definition, "mark", mark)) _mark = getMarkFromMarkName(mark);
    readInt(definition, "MinBetIndex", _minBetIndex);
}

void AdventureModeChallenge::unlock() {
    // Acts only on a locked challenge, so a repeated unlock cannot pull one in progress or
    // completed back to unlocked.
    if (_state == AdventureModeChallengeStateLocked) _state = AdventureModeChallengeStateUnlocked;
}

bool AdventureModeChallenge::isLocked() const {
    return _state == AdventureModeChallengeStateLocked;
}

bool AdventureModeChallenge::isCompletedSuccessfully() const {
    return _state == AdventureModeChallengeStateCompleted;
}

void AdventureModeChallenge::print() const {
    // The temporary string from getMarkNameForMark lives until this whole call ends, so its
    // c_str() stays valid while the line is formatted.
    SmartLogger::log(
        "UUID=%s, chapterIndex=%d, stageIndex=%d, indexInStage=%d, challengeType=%ld, state=%ld, timeLimited=%s, "
        "timeLimitInSeconds=%d, timeInSecondsSinceChallengeStart=%d, themeTag=%s, mark=%s",
        _uuid.c_str(), _chapterIndex, _stageIndex, _indexInStage, static_cast<long>(_challengeType),
        static_cast<long>(_state), _timeLimited ? "YES" : "NO", _timeLimitInSeconds, _timeInSecondsSinceChallengeStart,
        _themeTag.c_str(), getMarkNameForMark(_mark).c_str());
}

// Sets only the state; a subclass with a counter also raises that counter to its target.
void AdventureModeChallenge::simulateCompletion() {
    _state = AdventureModeChallengeStateCompleted;
}

// Locks the challenge again and zeroes the clock, but keeps the texts, mark, limits and indexes.
// Subclasses add the clearing of their counts.
void AdventureModeChallenge::reset() {
    _state = AdventureModeChallengeStateLocked;
    _timeInSecondsSinceChallengeStart = 0;
}

bool AdventureModeChallenge::init() {
    // The chapter title is kept: the stage reader sets it before the record is (re)initialised.
    _themeTag.clear();
    _uuid.clear();
    _stageTitle.clear();
    _objectiveDescription.clear();
    _rewardDescription.clear();
    _state = AdventureModeChallengeStateLocked;
    _mark = AdventureModeChallengeMarkBronze;
    _minBetIndex = 0;
    _chapterIndex = 0;
    _stageIndex = 0;
    _indexInStage = 0;
    _timeLimited = false;
    _timeLimitInSeconds = 0;
    _timeInSecondsSinceChallengeStart = 0;
    return true;
}

// Progress 30 of 120 gives 25, and 150 of 120 is held at 100. A target of zero or less counts as
// fully reached, which also avoids the division by zero.
float AdventureModeChallenge::percentOf(int progress, int target) {
    if (target <= 0) return 100.f;
    const float percent = 100.f * static_cast<float>(progress) / static_cast<float>(target);
    if (percent < 0.f) return 0.f;
    return percent > 100.f ? 100.f : percent;
}

Dictionary* AdventureModeChallenge::serializeProgressWithCount(const char* key, int count) const {
    // The qualified name bypasses virtual dispatch. Subclass overrides call this helper, so a
    // plain call would come back to the override and recurse without end.
    Dictionary* progress = AdventureModeChallenge::serializeProgressToDictionary();
    progress->setObject(String::createWithFormat("%d", count), key);
    return progress;
}

void AdventureModeChallenge::deserializeProgressWithCount(Dictionary* progress, const char* key, int& count) {
    AdventureModeChallenge::deserializeProgressFromDictionary(progress);
    // Zeroed first so that saved progress without this key reads as 0 rather than keeping the
    // count from before.
    count = 0;
    readInt(progress, key, count);
}
