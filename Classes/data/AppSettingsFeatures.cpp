// Flags, counters and small texts of single features and seasonal events.

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <map>

#include "data/AppSettings.h"
#include "data/AppSettingsStore.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "platform/KeyValueStore.h"

using namespace qx;

using namespace appsettings_store;

namespace {

// The Valentine tank's goal when none is set; a zero goal would make the tank full at once and its
// progress a division by zero.
constexpr int kDefaultHeartsGoal = 1500;

// One row holds the flags of all events as a single JSON object, so changing one flag means
// reading and rewriting the whole text.
constexpr const char* kSpecialEventsSeenKey = "SPECIAL_EVENTS_SEEN";

// The seen prompts by event id. Members that are not booleans read as false; a stored text that is not
// an object reads as none seen.
std::map<std::string, bool> readSeenEvents() {
    std::map<std::string, bool> seen;
    // The "{}" stands in for an absent row: it parses as an empty object, so a player without
    // stored flags gets an empty map and no parse error is logged.
    const std::string text = store()->getStringForKey(kSpecialEventsSeenKey, "{}");
    rapidjson::Document document;
    // IsObject must come after a successful parse. A text such as [1] is valid JSON but has no
    // members, and RapidJSON's GetObject requires an object.
    if (!ReplyReader::parseStored(text, document) || !document.IsObject()) {
        SmartLogger::log("AppSettings::readSeenEvents - %s - Parse Error", kSpecialEventsSeenKey);
        return seen;
    }
    for (const auto& member : document.GetObject()) {
        // A repeated name overwrites the earlier one, so {"a":true,"a":false} gives false for a.
        // Passing the length keeps a name whole even if it contains a zero character.
        seen[std::string(member.name.GetString(), member.name.GetStringLength())] =
            member.value.IsBool() && member.value.GetBool();
    }
    return seen;
}

}  // namespace

// ---- adventure map -------------------------------------------------------------------------------------

bool AppSettings::getDidEnterAdventureMap() {
    return readBool("didEnterAdventureMap", false);
}
void AppSettings::setDidEnterAdventureMap(bool entered) {
    writeBool("didEnterAdventureMap", entered);
}
bool AppSettings::getSeenSkipAdventureMapChaptersPopup() {
    return readBool("seenSkipAdventureMapChaptersPopup", false);
}
// Works one way: the argument is not used, and a call with false stores true as well.
void AppSettings::setSeenSkipAdventureMapChaptersPopup(bool seen) {
    (void)seen;
    writeBool("seenSkipAdventureMapChaptersPopup", true);
}

int AppSettings::getMaxChapterSeenOnMap(const std::string& map) {
    return readInt("maxChapterSeenAtMap_" + map, 0);
}

void AppSettings::setMaxChapterSeenOnMap(int chapter, const std::string& map) {
    const std::string key = "maxChapterSeenAtMap_" + map;
    // The stored chapter only rises: with 7 stored, 5 changes nothing and 9 replaces it. The
    // keyExists test lets a first value of 0 be written, which the comparison with the default 0
    // alone would skip.
    if (!store()->keyExists(key) || store()->getIntegerForKey(key, 0) < chapter)
        store()->setIntegerForKey(key, chapter);
    store()->flush();
}

int AppSettings::getLastSectionLoadedOnMap(const std::string& map) {
    return readInt("lastSectionLoadedOnMap_" + map, 0);
}
// Unlike the highest chapter seen, this is overwritten on each call, so it can go back to an
// earlier section.
void AppSettings::setLastSectionLoadedOnMap(int section, const std::string& map) {
    writeInt("lastSectionLoadedOnMap_" + map, section);
}
bool AppSettings::getDidEnterAdventureEasterMap() {
    return readBool("didEnterAdventureEasterMap", false);
}
void AppSettings::setDidEnterAdventureEasterMap(bool entered) {
    writeBool("didEnterAdventureEasterMap", entered);
}
bool AppSettings::getDidEnterAdventureMapOnEaster() {
    return readBool("didEnterAdventureMapOnEaster", false);
}
void AppSettings::setDidEnterAdventureMapOnEaster(bool entered) {
    writeBool("didEnterAdventureMapOnEaster", entered);
}
bool AppSettings::getDidEnterAdventureMapOnHalloween() {
    return readBool("didEnterAdventureMapOnHalloween", false);
}
void AppSettings::setDidEnterAdventureMapOnHalloween(bool entered) {
    writeBool("didEnterAdventureMapOnHalloween", entered);
}
bool AppSettings::getDidEnterMachineOnChallengeMode() {
    return readBool("didEnterMachineOnChallengeMode", false);
}
void AppSettings::setDidEnterMachineOnChallengeMode(bool entered) {
    writeBool("didEnterMachineOnChallengeMode", entered);
}
bool AppSettings::getDidSeeBronzeChallengesForFirstChapterCompletedPopup() {
    return readBool("didSeeBronzeChallengesForFirstChapterCompletedPopup", false);
}
void AppSettings::setDidSeeBronzeChallengesForFirstChapterCompletedPopup(bool seen) {
    writeBool("didSeeBronzeChallengesForFirstChapterCompletedPopup", seen);
}
// Handle a null result: recordSpin in the jackpot settings makes the same check on what
// getDictionaryForKey returns.
Dictionary* AppSettings::getSideExperienceChallengesInfo() {
    return getDictionaryForKey("sideExperienceChallengesInfo");
}
void AppSettings::setSideExperienceChallengesInfo(Dictionary* goals) {
    setDictionaryForKey("sideExperienceChallengesInfo", goals);
}

// ---- rewarded videos for coins ---------------------------------------------------------------------------

int AppSettings::getWatchVideoForFreeCoinsWinningCoinsAmount() {
    // The arguments after the key are the lowest and highest accepted value and the fallback. The
    // setter does not check the range, so the limit is applied on reading. The other counts read
    // through readCheckedInt follow the same pattern.
    return readCheckedInt("watchVideoForFreeCoinsWinningCoinsAmount", 0, INT_MAX, 0);
}
void AppSettings::setWatchVideoForFreeCoinsWinningCoinsAmount(int coins) {
    writeInt("watchVideoForFreeCoinsWinningCoinsAmount", coins);
}
int AppSettings::getConsecutiveAdsIncrementCoinsAmount() {
    // No range is given here, unlike for the amounts around it, so a caller must not rely on the
    // result being 0 or more.
    return readInt("consecutiveAdsIncrementCoinsAmount", 0);
}
void AppSettings::setConsecutiveAdsIncrementCoinsAmount(int coins) {
    writeInt("consecutiveAdsIncrementCoinsAmount", coins);
}
int AppSettings::getAccumulatedConsecutiveAdsCoinsAmount() {
    return readCheckedInt(kAccumulatedConsecutiveAdsCoinsKey, 0, INT_MAX, 0);
}
void AppSettings::setAccumulatedConsecutiveAdsCoinsAmount(int coins) {
    writeInt(kAccumulatedConsecutiveAdsCoinsKey, coins);
}
int AppSettings::getWatchVideoForFreeCoinsMaxConsecutiveViews() {
    return readCheckedInt("watchVideoForFreeCoinsMaxConsecutiveViews", 0, INT_MAX, 0);
}
void AppSettings::setWatchVideoForFreeCoinsMaxConsecutiveViews(int views) {
    writeInt("watchVideoForFreeCoinsMaxConsecutiveViews", views);
}
int AppSettings::getWatchVideoForFreeCoinsCurrentConsecutiveViews() {
    return readCheckedInt("watchVideoForFreeCoinsCurrentConsecutiveViews", 0, INT_MAX, 0);
}
void AppSettings::setWatchVideoForFreeCoinsCurrentConsecutiveViews(int views) {
    writeInt("watchVideoForFreeCoinsCurrentConsecutiveViews", views);
}
int AppSettings::getWatchVideoForFreeCoinsDelayInSecondsBetweenMaxConsecutiveViews() {
    return readCheckedInt("watchVideoForFreeCoinsDelayInSecondsBetweenMaxConsecutiveViews", 0, INT_MAX, 0);
}
void AppSettings::setWatchVideoForFreeCoinsDelayInSecondsBetweenMaxConsecutiveViews(int seconds) {
    writeInt("watchVideoForFreeCoinsDelayInSecondsBetweenMaxConsecutiveViews", seconds);
}
std::string AppSettings::getWatchVideoForFreeCoinsNextResetDate() {
    // The date is handed back as the stored text and is not parsed here. An absent row gives an
    // empty text, which the caller has to handle before parsing.
    return store()->getStringForKey("watchVideoForFreeCoinsNextResetDate", "");
}
void AppSettings::setWatchVideoForFreeCoinsNextResetDate(const std::string& date) {
    store()->setStringForKey("watchVideoForFreeCoinsNextResetDate", date);
    store()->flush();
}

// ---- brick-breaker ball side experience (the tag follows the key's text directly) -----------------------

int AppSettings::getNumberOfCollectedBallInDxballSideExperienceForTheme(const std::string& tag) {
    // With the tag "cats" the key is DXCBnumcats. There is no separator, and the setter must build
    // exactly the same text or the count is not found again.
    return readCheckedInt("DXCBnum" + tag, 0, INT_MAX, 0);
}
void AppSettings::setNumberOfCollectedBallInDxballSideExperienceForTheme(const std::string& tag, int count) {
    writeInt("DXCBnum" + tag, count);
}
int AppSettings::getPatternIdInDxballSideExperienceForTheme(const std::string& tag) {
    return readInt("DXpid" + tag, 0);
}
void AppSettings::setPatternIdInDxballSideExperienceForTheme(const std::string& tag, int id) {
    writeInt("DXpid" + tag, id);
}
int AppSettings::getSpinsSinceLastGameInDxballSideExperienceForTheme(const std::string& tag) {
    return readCheckedInt("DXSpNum" + tag, 0, INT_MAX, 0);
}
void AppSettings::setSpinsSinceLastGameInDxballSideExperienceForTheme(const std::string& tag, int count) {
    writeInt("DXSpNum" + tag, count);
}
double AppSettings::getTotalBetsSinceLastGameInDxballSideExperienceForTheme(const std::string& tag) {
    // DBL_MAX as the upper limit leaves room for any finite total, while infinity lies outside the
    // range and so does a negative sum.
    return readCheckedDouble("DXTB" + tag, 0.0, DBL_MAX, 0.0);
}
void AppSettings::setTotalBetsSinceLastGameInDxballSideExperienceForTheme(const std::string& tag, double amount) {
    store()->setDoubleForKey("DXTB" + tag, amount);
    store()->flush();
}

// ---- scratch cards -------------------------------------------------------------------------------------

int AppSettings::getNumberOfCardsScratched() {
    return readCheckedInt("numberOfCardsScratched", 0, INT_MAX, 0);
}
void AppSettings::setNumberOfCardsScratched(int count) {
    writeInt("numberOfCardsScratched", count);
}
int AppSettings::getNumberOfConsecutiveScratchTooltipShown() {
    return readInt("numberOfConsecutiveScratchTooltipShown", 0);
}
void AppSettings::setNumberOfConsecutiveScratchTooltipShown(int count) {
    writeInt("numberOfConsecutiveScratchTooltipShown", count);
}

// ---- collections, galleries and event progress ---------------------------------------------------------

bool AppSettings::getHasEnteredToCollectionZone() {
    // The stored name differs from the method's name. Changing it to match would lose the flag of
    // players who already have one.
    return readBool("enteredCollectionZoneForTheFirstTime", false);
}
void AppSettings::setHasEnteredToCollectionZone(bool entered) {
    writeBool("enteredCollectionZoneForTheFirstTime", entered);
}
bool AppSettings::getDidGetDragonEggsReward() {
    return readBool("didGetDragonEggsReward", false);
}
void AppSettings::setDidGetDragonEggsReward(bool got) {
    writeBool("didGetDragonEggsReward", got);
}
bool AppSettings::getDidSeenSuperCardsFirstTimeExperience() {
    return readBool("didSeenSuperCardsFirstTimeExperience", false);
}
void AppSettings::setDidSeenSuperCardsFirstTimeExperience(bool seen) {
    writeBool("didSeenSuperCardsFirstTimeExperience", seen);
}
bool AppSettings::getEasterEggHuntingCompleted() {
    return readBool("eggHuntingCompleted", false);
}
void AppSettings::setEasterEggHuntingCompleted(bool completed) {
    writeBool("eggHuntingCompleted", completed);
}
bool AppSettings::getDidGetValentineReward() {
    return readBool("didGetValentineReward", false);
}
void AppSettings::setDidGetValentineReward(bool got) {
    writeBool("didGetValentineReward", got);
}
bool AppSettings::getDidEnterValentineGallery() {
    return readBool("didEnterValentineGallery", false);
}
void AppSettings::setDidEnterValentineGallery(bool entered) {
    writeBool("didEnterValentineGallery", entered);
}
// Each item has its own row, because its name is appended to the key. An item without a row reads
// as not tried.
bool AppSettings::getDidTryToCollectValentineItem(const std::string& item) {
    return readBool("didTryToCollectValentineItem" + item, false);
}
void AppSettings::setDidTryToCollectValentineItem(const std::string& item, bool tried) {
    writeBool("didTryToCollectValentineItem" + item, tried);
}
int AppSettings::getHeartsCollected() {
    return readCheckedInt("heartsCollected", 0, INT_MAX, 0);
}
void AppSettings::setHeartsCollected(int hearts) {
    writeInt("heartsCollected", hearts);
}

int AppSettings::getHeartsGoal() {
    const int goal = readCheckedInt("heartsGoal", 0, INT_MAX, 0);
    // An absent goal and a stored 0 both end up here as 0 and become 1500, while a stored 800 is
    // returned as it is. Code dividing by the goal can therefore count on a positive number.
    return goal <= 0 ? kDefaultHeartsGoal : goal;
}

void AppSettings::setHeartsGoal(int hearts) {
    writeInt("heartsGoal", hearts);
}
int AppSettings::getHauntedGhostsCount() {
    return readCheckedInt("hauntedGhostsCount", 0, INT_MAX, 0);
}
void AppSettings::setHauntedGhostsCount(int ghosts) {
    writeInt("hauntedGhostsCount", ghosts);
}

// ---- seasonal machines ---------------------------------------------------------------------------------

int AppSettings::getWorldCupLevel() {
    return readInt("worldCupLevel", 1);
}
void AppSettings::setWorldCupLevel(int level) {
    writeInt("worldCupLevel", level);
}
float AppSettings::getWorldCupScore() {
    // The row holds an int, so the result has no fraction; a player without a stored score starts
    // at 50. Above 16777216 a float can no longer represent every whole number, so large scores
    // may be rounded.
    return static_cast<float>(readInt("worldCupScore", 50));
}

// The limit is 2 to the power of 31, which a float holds exactly, whereas INT_MAX would be rounded
// up to it. Testing with >= therefore refuses the first value too large for the cast; exactly
// -2147483648 is refused as well. Converting an out-of-range float to int is undefined behaviour.
void AppSettings::setWorldCupScore(float score) {
    // The score is kept as a whole number; a value the int cannot hold is logged and changes nothing.
    if (!std::isfinite(score) || std::fabs(score) >= 2147483648.f) {
        SmartLogger::log("AppSettings::setWorldCupScore - unusable score, not stored");
        return;
    }
    // The cast drops the fraction towards zero: 49.9 is stored as 49 and -0.5 as 0.
    writeInt("worldCupScore", static_cast<int>(score));
}

int AppSettings::getFirefighterLevel() {
    return readInt("firefighterLevel", 1);
}
void AppSettings::setFirefighterLevel(int level) {
    writeInt("firefighterLevel", level);
}
int AppSettings::getFirefighterNumOfSpins() {
    return readCheckedInt("firefighterNumofspins", 0, INT_MAX, 0);
}
void AppSettings::setFirefighterNumOfSpins(int spins) {
    writeInt("firefighterNumofspins", spins);
}
int AppSettings::getFirefighterAverage() {
    return readInt("firefighterAverage", 0);
}
void AppSettings::setFirefighterAverage(int average) {
    writeInt("firefighterAverage", average);
}
float AppSettings::getFirefighterScore() {
    // This score is stored as a float and keeps its fraction, unlike the World Cup score, which
    // goes through an int. Both start at 50.
    return store()->getFloatForKey("firefighterScore", 50.f);
}
void AppSettings::setFirefighterScore(float score) {
    store()->setFloatForKey("firefighterScore", score);
    store()->flush();
}
int AppSettings::getChristmasProductionCurrentStage() {
    // The key says Workshop where the method says Production; the stored name has to stay for
    // saved progress to be found. Stages count from 0 when nothing is stored.
    return readInt("ChristmasWorkshopCurrentStage", 0);
}
void AppSettings::setChristmasProductionCurrentStage(int stage) {
    writeInt("ChristmasWorkshopCurrentStage", stage);
}
int AppSettings::getChristmasProductionCurrentGift() {
    return readInt("ChristmasWorkshopCurrentGift", 0);
}
void AppSettings::setChristmasProductionCurrentGift(int gift) {
    writeInt("ChristmasWorkshopCurrentGift", gift);
}
int AppSettings::getChristmasProductionNumberOfSpinsNeededForNextStage() {
    // Here -1 is both the lowest accepted value and the fallback, so a caller can tell "not set
    // yet" (-1) from "no more spins needed" (0).
    return readCheckedInt("ChristmasWorkshopSpinsNeededForNextStage", -1, INT_MAX, -1);
}
void AppSettings::setChristmasProductionNumberOfSpinsNeededForNextStage(int spins) {
    writeInt("ChristmasWorkshopSpinsNeededForNextStage", spins);
}
int AppSettings::getNumberOfChristmasGifts() {
    // 5 for a player who never had any; a damaged count (below 0) is none, never the first five again.
    if (!store()->keyExists("christmasGiftCount")) return 5;
    // The row exists at this point, so the fallback 0 covers a damaged value only. A player who
    // used up the gifts has a stored 0 and stays at 0.
    return readCheckedInt("christmasGiftCount", 0, INT_MAX, 0);
}
void AppSettings::setNumberOfChristmasGifts(int gifts) {
    writeInt("christmasGiftCount", gifts);
}
bool AppSettings::getDidSendChristmasGiftFromstage() {
    return readBool("DidSendChristmasGiftFromstage", false);
}
void AppSettings::setDidSendChristmasGiftFromstage(bool sent) {
    writeBool("DidSendChristmasGiftFromstage", sent);
}

// ---- special timed events ------------------------------------------------------------------------------

bool AppSettings::getIsSeenSpecialTimedEventPrompt(const std::string& event) {
    // The text is parsed again on each call, with no copy kept in memory, so the answer follows
    // the latest write. An event that is not in the map counts as not seen.
    const std::map<std::string, bool> seen = readSeenEvents();
    const auto found = seen.find(event);
    return found != seen.end() && found->second;
}

// Reads all flags, changes one and writes all of them back. With {"b":true} stored, setting a to
// true gives {"a":true,"b":true}. If the old text was unreadable, the new one holds this event
// alone; members that were not booleans are written back as false.
void AppSettings::setIsSeenSpecialTimedEventPrompt(const std::string& event, bool seen) {
    std::map<std::string, bool> events = readSeenEvents();
    events[event] = seen;
    // std::map keeps the names in ascending byte order, which is the order the text is written in.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& entry : events) {
        // The length is passed so that the whole name is written. The writer escapes quotes and
        // control characters, so event names need no preparation.
        writer.Key(entry.first.c_str(), static_cast<rapidjson::SizeType>(entry.first.size()));
        writer.Bool(entry.second);
    }
    writer.EndObject();
    // The text can be handed over as a C string because the writer turns a zero character inside a
    // name into an escape sequence.
    store()->setStringForKey(kSpecialEventsSeenKey, buffer.GetString());
    store()->flush();
}
