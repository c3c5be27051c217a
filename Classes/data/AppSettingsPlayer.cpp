// The general player flags, counters, bets and date texts.

#include <algorithm>
#include <cfloat>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/AppSettings.h"
#include "data/AppSettingsStore.h"
#include "data/Array.h"
#include "data/AssetNames.h"
#include "data/CurrencyType.h"
#include "data/DataTools.h"
#include "data/DeviceBridge.h"
#include "data/OutsideNumber.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "platform/KeyValueStore.h"

using namespace qx;

using namespace appsettings_store;

namespace {

// The friends bonus grows with at most this many friends.
constexpr int kMaxBonusFriends = 20;
// The single-precision value nearest 20/3: 0.15 of bonus per friend, 4.0 at the cap.
constexpr float kFriendsPerBonusUnit = 6.6666665f;

// The list of machines whose about-to-bet-black-diamonds warning was shown. The text is also the prefix
// of the per-machine win-coins prompt's keys; stored data uses both, so neither changes.
constexpr const char* kAboutToBetBlackDiamondsKey = "did_see_bet_with_black_diamonds_win_coins_popup_for_stage";

}  // namespace

// ---- progress and settings --------------------------------------------------------------------------

double AppSettings::getSumTotalBets() {
    // A double, or the float an older version kept; finite and not below 0.
    return readCheckedDouble("sumofTotalBet", 0.0, DBL_MAX, 0.0);
}

void AppSettings::setSumTotalBets(double points) {
    store()->setDoubleForKey("sumofTotalBet", points);
    store()->flush();
}

// Only the lower bound narrows anything here: INT_MAX lets every non-negative int through, and 0
// serves both as the smallest count and as the default.
int AppSettings::getSuperSpinCount() {
    return readCheckedInt(kSuperSpinCountKey, 0, INT_MAX, 0);
}

void AppSettings::setSuperSpinCount(int count) {
    store()->setIntegerForKey(kSuperSpinCountKey, count);
    store()->flush();
}

// Sound counts as on until a choice has been stored, so a new player hears it without any set-up.
// Music follows the same rule under its own key.
bool AppSettings::getSoundState() {
    return store()->getBoolForKey("soundState", true);
}

void AppSettings::setSoundState(bool on) {
    store()->setBoolForKey("soundState", on);
    store()->flush();
}

bool AppSettings::getMusicState() {
    return store()->getBoolForKey("musicState", true);
}

void AppSettings::setMusicState(bool on) {
    store()->setBoolForKey("musicState", on);
    store()->flush();
}

float AppSettings::getSoundVolume() {
    return store()->getFloatForKey("soundVolume", 1.f);
}

// With nothing stored, music starts at 0.9 while sound effects start at 1, which leaves the
// effects slightly louder than the music.
float AppSettings::getMusicVolume() {
    return store()->getFloatForKey("musicVolume", 0.9f);
}

// One part of the date that setDailyDateInfo saves. The default 0 is no calendar year, month or
// day, so it tells a caller that no date has been saved yet.
int AppSettings::getYear() {
    return store()->getIntegerForKey("year", 0);
}

int AppSettings::getMonth() {
    return store()->getIntegerForKey("month", 0);
}

int AppSettings::getDay() {
    return store()->getIntegerForKey("day", 0);
}

std::string AppSettings::getAppVersion() {
    return store()->getStringForKey("appVersion", "");
}

// Gives the version last saved in the store, not the version of the running app. The two differ
// after an update until setAppVersion is called.
std::string AppSettings::loadVersionApp() {
    return getAppVersion();
}

void AppSettings::saveVersionApp(const std::string& version) {
    store()->setStringForKey("appVersion", version);
    store()->flush();
}

// Overwrites the stored version with the one the device reports. Code that wants to notice an
// update has to compare against getAppVersion before this call, because afterwards the old version
// is gone.
void AppSettings::setAppVersion() {
    saveVersionApp(DeviceBridge::getVersionApp());
}

std::string AppSettings::getLastUpdateDate() {
    return store()->getStringForKey("lastUpdateDate", "");
}

void AppSettings::setLastUpdateDate(const std::string& date) {
    store()->setStringForKey("lastUpdateDate", date);
    store()->flush();
}

bool AppSettings::getSeenUpdateAvailable() {
    return store()->getBoolForKey("seenUpdateAvailable", false);
}

void AppSettings::setSeenUpdateAvailable(bool seen) {
    store()->setBoolForKey("seenUpdateAvailable", seen);
    store()->flush();
}

bool AppSettings::getIsVIPUnlocked() {
    // Free spins that the server granted in the lounge, or being in it, open it whatever is stored.
    if (DataTools::isThemeInAdminFreeSpins("vip_lounge") || g_sCurrentTheme == "vip_lounge") return true;
    // Reached only when neither condition above holds, so the stored flag decides just the
    // ordinary case.
    return store()->getBoolForKey("IsVIPUnlocked", false);
}

// Changes the stored flag alone. After false is stored, getIsVIPUnlocked still returns true while
// the current theme is the lounge or the lounge has admin free spins.
void AppSettings::setIsVIPUnlocked(bool unlocked) {
    store()->setBoolForKey("IsVIPUnlocked", unlocked);
    store()->flush();
}

bool AppSettings::getIsVIPRegistered() {
    return store()->getBoolForKey("IsVIPRegistered", false);
}

void AppSettings::setIsVIPRegistered(bool registered) {
    store()->setBoolForKey("IsVIPRegistered", registered);
    store()->flush();
}

bool AppSettings::getIsPayingUser() {
    return store()->getBoolForKey("isPayingUser", false);
}

void AppSettings::setIsPayingUser(bool paying) {
    store()->setBoolForKey("isPayingUser", paying);
    store()->flush();
}

// ---- sound and notifications -------------------------------------------------------------------------

void AppSettings::setSoundVolume(float volume) {
    writeFloat("soundVolume", volume);
}
void AppSettings::setMusicVolume(float volume) {
    writeFloat("musicVolume", volume);
}
bool AppSettings::getNotificationsState() {
    return readBool("notificationsState", true);
}
void AppSettings::setNotificationsState(bool on) {
    writeBool("notificationsState", on);
}

// ---- bets --------------------------------------------------------------------------------------------

float AppSettings::getLineBet() {
    // Checked as a double against FLT_MAX before it is narrowed, because converting a double
    // beyond the range of a float is undefined. A missing bet reads as 1, not 0.
    return static_cast<float>(readCheckedDouble("lineBet", 0.0, FLT_MAX, 1.0));
}
void AppSettings::setLineBet(float bet) {
    writeFloat("lineBet", bet);
}

// The default is the text "1", so a player with no stored bet takes the normal path and nothing is
// logged as refused.
int64_t AppSettings::getGemBet() {
    // Kept as a text: only a text that is a whole bet of 64 bits is one ("1e+308" is none).
    const std::string text = store()->getStringForKey("gemBet", "1");
    int64_t bet = 1;
    // Both tests must pass: "25" gives 25 and "0" gives 0, while "-5" is a whole number but falls
    // through to the log and gives 1.
    if (OutsideNumber::wholeOfText(text, bet) && bet >= 0) return bet;
    SmartLogger::log("AppSettings - refused stored gemBet %s, 1 used", text.c_str());
    return 1;
}

// Written as decimal text, which keeps all 64 bits exact and matches what getGemBet parses. The
// longest value, the smallest int64_t, takes 20 characters and the terminator, so 32 bytes are
// enough. The sign is not checked here; a negative bet is turned down when it is read.
void AppSettings::setGemBet(int64_t bet) {
    char text[32];
    std::snprintf(text, sizeof text, "%" PRId64, bet);
    writeText("gemBet", text);
}

// Unlike the gem bet, this one is stored as a number and defaults to 0, so a caller can get 0
// before any black diamond bet was chosen.
int64_t AppSettings::getBlackDiamondBet() {
    return readCheckedLong("blackDiamondBet", 0, INT64_MAX, 0);
}

void AppSettings::setBlackDiamondBet(int64_t bet) {
    store()->setLongForKey("blackDiamondBet", bet);
    store()->flush();
}

// Routes one bet to the key of its currency and leaves the other two bets untouched. For gems and
// black diamonds the bet must fit in an int64_t, since the conversion from a larger double is
// undefined.
void AppSettings::setBetOfCurrency(int currency, double bet) {
    switch (currency) {
        case CURRENCY_COINS:
            // The coin bet is kept in single precision, so large whole bets can be rounded:
            // 16777217 is stored as 16777216.
            setLineBet(static_cast<float>(bet));
            break;
        case CURRENCY_GEMS:
            // The cast drops the fraction instead of rounding, so a bet of 2.9 gems is stored as 2
            // and one of 0.5 as 0.
            setGemBet(static_cast<int64_t>(bet));
            break;
        case CURRENCY_BLACK_DIAMONDS:
            setBlackDiamondBet(static_cast<int64_t>(bet));
            break;
        // An unknown currency stores nothing and gives no sign of it to the caller.
        default:
            break;
    }
}

// The counterpart of setBetOfCurrency, with one difference to keep in mind: coins have no case of
// their own, so any currency other than gems and black diamonds returns the line bet. Whole bets
// are exact in a double up to 9007199254740992; above that neighbouring values can merge.
double AppSettings::getBetOfCurrency(int currency) {
    switch (currency) {
        case CURRENCY_GEMS:
            return static_cast<double>(getGemBet());
        case CURRENCY_BLACK_DIAMONDS:
            return static_cast<double>(getBlackDiamondBet());
        default:
            return static_cast<double>(getLineBet());
    }
}

int AppSettings::getLineBetIndexForVideoPoker() {
    return readInt("VideoPokerLineBetIndex", 0);
}
void AppSettings::setLineBetIndexForVideoPoker(int index) {
    writeInt("VideoPokerLineBetIndex", index);
}

// ---- progress ----------------------------------------------------------------------------------------

float AppSettings::getLevelPercent() {
    return store()->getFloatForKey("levelPer", 0.f);
}
void AppSettings::setLevelPercent(float percent) {
    writeFloat("levelPer", percent);
}
int AppSettings::getBonusTime() {
    return readInt("bonusTime", 0);
}
void AppSettings::setBonusTime(int time) {
    writeInt("bonusTime", time);
}
bool AppSettings::getAppload() {
    return readBool("appLoad", false);
}
void AppSettings::setAppload(bool loaded) {
    writeBool("appLoad", loaded);
}
bool AppSettings::getIsLevelupPopupAlwaysShownMinimized() {
    return readBool("isLevelupPopupAlwaysShownMinimized", false);
}
void AppSettings::setIsLevelupPopupAlwaysShownMinimized(bool minimized) {
    writeBool("isLevelupPopupAlwaysShownMinimized", minimized);
}

// The three parts belong together and are flushed once, after the last of them is set. Callers
// should pass a complete date, because all three earlier values are replaced.
void AppSettings::setDailyDateInfo(int year, int month, int day) {
    store()->setIntegerForKey("year", year);
    store()->setIntegerForKey("month", month);
    store()->setIntegerForKey("day", day);
    store()->flush();
}

bool AppSettings::getIsLogMonitoringEnabled() {
    return readBool("isLogMonitoringEnabled", false);
}
void AppSettings::setLogMonitoringEnabled(bool enabled) {
    writeBool("isLogMonitoringEnabled", enabled);
}

// ---- social network ----------------------------------------------------------------------------------

void AppSettings::setFBId(const std::string& id) {
    // The event is logged on each call, also when the id equals the stored one, because nothing is
    // compared first.
    DataTools::logEvent("FB ID changed to: " + id);
    writeText("fbid", id);
}

int AppSettings::getFBFriendsCount() {
    return readInt("FBFriendsCount", 0);
}
void AppSettings::setFBFriendsCount(int count) {
    writeInt("FBFriendsCount", count);
}

// Returns a multiplier, not an amount: 1.0 means no bonus. The count is clamped to 0 through
// kMaxBonusFriends before the division, so 10 friends give 1 + 1.5 = 2.5, 35 friends count as 20,
// and a stored count of -3 counts as 0 and gives 1.0.
float AppSettings::getFBFriendsBonus() {
    const int friends = std::min(std::max(getFBFriendsCount(), 0), kMaxBonusFriends);
    return 1.f + static_cast<float>(friends) / kFriendsPerBonusUnit;
}

// The default is true, the opposite of most flags here: a player with nothing stored counts as
// having collected the gift. It reads as uncollected only once false has been stored.
bool AppSettings::getDidCollectFacebookGift() {
    return readBool(kDidCollectFacebookGiftKey, true);
}
void AppSettings::setDidCollectFacebookGift(bool collected) {
    writeBool(kDidCollectFacebookGiftKey, collected);
}

// A free function in the global namespace, not a member of AppSettings. With no name stored it
// wraps the empty text, so callers should test for empty text to find out whether a name is known.
qx::String* getFirstname() {
    return qx::String::create(store()->getStringForKey("firstname", ""));
}

// A null name is logged and leaves the stored name as it was. To clear the name, pass an empty
// String instead.
void setFirstname(qx::String* name) {
    if (!name) {
        SmartLogger::log("setFirstname - no name");
        return;
    }
    writeText("firstname", name->getString());
}

// ---- timed collects ----------------------------------------------------------------------------------

std::string AppSettings::getLastCollectDate() {
    const std::string date = store()->getStringForKey(kLastCollectDateKey, "");
    SmartLogger::log("currentTime - Retrieved %s", date.c_str());
    return date;
}

// Takes a C string, so null has to be turned away before it reaches the store or the log format.
// In that case the earlier date stays in place.
void AppSettings::setLastCollectDate(const char* date) {
    if (!date) {
        SmartLogger::log("AppSettings::setLastCollectDate - no date, nothing saved");
        return;
    }
    const bool saved = writeText(kLastCollectDateKey, date);
    SmartLogger::log("currentTime -------------");
    SmartLogger::log("currentTime - Saving: %s", date);
    if (saved) {
        // Reads the date back from the store instead of printing the argument, so the log shows
        // what a later getLastCollectDate would return.
        SmartLogger::log("currentTime - Saved: %s", store()->getStringForKey(kLastCollectDateKey, "").c_str());
    } else {
        SmartLogger::log("currentTime - Not saved yet (the store cannot write): %s", date);
    }
}

// Dates are kept as plain text and returned as stored, without parsing. An empty text means that
// none was saved, so callers must handle it before reading a date out of it.
std::string AppSettings::getNextCollectDate() {
    return store()->getStringForKey(kNextCollectDateKey, "");
}
void AppSettings::setNextCollectDate(const std::string& date) {
    writeText(kNextCollectDateKey, date);
}
bool AppSettings::getIsCollectTurbo() {
    return readBool(kIsCollectTurboKey, false);
}
void AppSettings::setIsCollectTurbo(bool turbo) {
    writeBool(kIsCollectTurboKey, turbo);
}
// The lounge keeps its own last and next dates, apart from those of the normal collect, so moving
// one timer does not move the other.
std::string AppSettings::getLastVIPCollectDate() {
    return store()->getStringForKey("lastVIPCollectDate", "");
}
void AppSettings::setLastVIPCollectDate(const std::string& date) {
    writeText("lastVIPCollectDate", date);
}
std::string AppSettings::getNextVIPCollectDate() {
    return store()->getStringForKey("nextVIPCollectDate", "");
}
void AppSettings::setNextVIPCollectDate(const std::string& date) {
    writeText("nextVIPCollectDate", date);
}
std::string AppSettings::getLastVIPRegistrationPromptDate() {
    return store()->getStringForKey("lastVIPRegistrationPromptDate", "");
}
void AppSettings::setLastVIPRegistrationPromptDate(const std::string& date) {
    writeText("lastVIPRegistrationPromptDate", date);
}
std::string AppSettings::getNextVIPRegistrationPromptDate() {
    return store()->getStringForKey("nextVIPRegistrationPromptDate", "");
}
void AppSettings::setNextVIPRegistrationPromptDate(const std::string& date) {
    writeText("nextVIPRegistrationPromptDate", date);
}

// ---- one-time instructions and surprises ---------------------------------------------------------------

bool AppSettings::getSeenRotatingJackpotInstructions() {
    // The flags in this group default to false, so a player who has nothing stored counts as not
    // having seen the screen. Renaming a key would have the same effect for existing players,
    // since their stored value would no longer be found.
    return readBool("seenRotatingJackpot", false);
}
void AppSettings::setSeenRotatingJackpotInstructions(bool seen) {
    writeBool("seenRotatingJackpot", seen);
}
bool AppSettings::getSeenRotatingSantaInstructions() {
    return readBool("seenRotatingSanta", false);
}
void AppSettings::setSeenRotatingSantaInstructions(bool seen) {
    writeBool("seenRotatingSanta", seen);
}
bool AppSettings::getSeenRotatingSantaSurprise() {
    // Separate from the instructions flag above: having seen the Santa instructions does not mark
    // the surprise as seen, and each must be set on its own.
    return readBool("seenSantaSurprise", false);
}
void AppSettings::setSeenRotatingSantaSurprise(bool seen) {
    writeBool("seenSantaSurprise", seen);
}
bool AppSettings::getSeenFlyingSack() {
    return readBool("seenFlyingSack", false);
}
void AppSettings::setSeenFlyingSack(bool seen) {
    writeBool("seenFlyingSack", seen);
}
bool AppSettings::getSeenFlyingDiamond() {
    return readBool("seenFlyingDiamond", false);
}
void AppSettings::setSeenFlyingDiamond(bool seen) {
    writeBool("seenFlyingDiamond", seen);
}
bool AppSettings::getSeenDailyLeprechaunPopup() {
    return readBool("seenDailyLepPop", false);
}
void AppSettings::setSeenDailyLeprechaunPopup(bool seen) {
    writeBool("seenDailyLepPop", seen);
}
bool AppSettings::getSeenDailyHotMachinePopup() {
    return readBool("seenDailyHotMachinePop", false);
}
void AppSettings::setSeenDailyHotMachinePopup(bool seen) {
    writeBool("seenDailyHotMachinePop", seen);
}
bool AppSettings::getSeenLeprechaunSurprise() {
    return readBool("seenLepSurprise", false);
}
void AppSettings::setSeenLeprechaunSurprise(bool seen) {
    writeBool("seenLepSurprise", seen);
}
bool AppSettings::getSeenHotMachineSurprise() {
    return readBool("seenHotMachineSurprise", false);
}
void AppSettings::setSeenHotMachineSurprise(bool seen) {
    writeBool("seenHotMachineSurprise", seen);
}
bool AppSettings::getSeenPuzzleFirstExperience() {
    // The key does not start with "seen" as its neighbours do. The getter and the setter must keep
    // spelling it the same way.
    return readBool("puzzleFirstExperience", false);
}
void AppSettings::setSeenPuzzleFirstExperience(bool seen) {
    writeBool("puzzleFirstExperience", seen);
}
bool AppSettings::getDidUserSawRoyalJackpotBonusInfoPopup() {
    return readBool("didUserSawRoyalJackpotBonusInfoPopup", false);
}
void AppSettings::setDidUserSawRoyalJackpotBonusInfoPopup(bool seen) {
    writeBool("didUserSawRoyalJackpotBonusInfoPopup", seen);
}

// ---- bet-currency prompts ------------------------------------------------------------------------------

bool AppSettings::getDidSeeBetWithBlackDiamondsWinCoinsPopupForStage(const std::string& tag) {
    // The underscore keeps this flag apart from the list stored under the bare key. Even an empty
    // tag gives a key that ends in "_" and so cannot overwrite the list.
    return readBool(std::string(kAboutToBetBlackDiamondsKey) + "_" + tag, false);
}
void AppSettings::setDidSeeBetWithBlackDiamondsWinCoinsPopupForStage(const std::string& tag, bool seen) {
    writeBool(std::string(kAboutToBetBlackDiamondsKey) + "_" + tag, seen);
}
bool AppSettings::getDidSeeBetWithGemWinCoinsPopupForStage(const std::string& tag) {
    // The literal already ends in an underscore, so the tag is appended directly; the black
    // diamond version adds its underscore separately.
    return readBool("did_see_bet_with_gems_win_coins_popup_for_stage_" + tag, false);
}
void AppSettings::setDidSeeBetWithGemWinCoinsPopupForStage(const std::string& tag, bool seen) {
    writeBool("did_see_bet_with_gems_win_coins_popup_for_stage_" + tag, seen);
}
// One flag covers all machines for gems, whereas the black diamond warning below is remembered
// machine by machine.
bool AppSettings::getDidSeeAboutToBetWithGemsPopup() {
    return readBool("did_see_about_to_bet_with_gems_popup", false);
}
void AppSettings::setDidSeeAboutToBetWithGemsPopup(bool seen) {
    writeBool("did_see_about_to_bet_with_gems_popup", seen);
}

// Loads the whole stored list and looks for an exact, case-sensitive match of the tag.
bool AppSettings::getDidSeeAboutToBetWithBlackDiamondsPopupForStage(const std::string& tag) {
    const std::vector<std::string> tags = arrayToVectorString(getArrayForKey(kAboutToBetBlackDiamondsKey));
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Reads the list, changes it in memory and stores it whole again. Starting from {a, b}, marking c
// as seen stores {a, b, c}, and marking b as not seen stores {a}. Marking a tag that is already
// listed stores the same list again without a duplicate.
void AppSettings::setDidSeeAboutToBetWithBlackDiamondsPopupForStage(const std::string& tag, bool seen) {
    std::vector<std::string> tags = arrayToVectorString(getArrayForKey(kAboutToBetBlackDiamondsKey));
    const auto found = std::find(tags.begin(), tags.end(), tag);
    // The iterator must not be used after this line, because push_back can move the elements and
    // invalidate it.
    if (seen && found == tags.end()) tags.push_back(tag);
    // Removes each copy of the tag, not just the first, so a list that holds duplicates also ends
    // up without it. A tag that is not listed changes nothing.
    if (!seen) tags.erase(std::remove(tags.begin(), tags.end(), tag), tags.end());
    Array* array = vectorStringToArray(tags);
    // Without an array there is nothing to store, and the list saved earlier stays as it was.
    if (!array) return;
    setArrayForKey(kAboutToBetBlackDiamondsKey, array);
    // Gives up this function's reference only after the array has been handed to setArrayForKey.
    // Releasing it earlier could free the array while it is still needed.
    array->release();
}

// ---- first entries into machines ---------------------------------------------------------------------

bool AppSettings::getDidEnterStageForThemeTag(const std::string& tag) {
    // One flag per machine, told apart by the tag at the end of the key. The getters below with a
    // fixed key each serve a single named machine instead.
    return readBool("didEnterStage_" + tag, false);
}
void AppSettings::setDidEnterStageForThemeTag(const std::string& tag, bool entered) {
    writeBool("didEnterStage_" + tag, entered);
}
bool AppSettings::getDidEnterEasterStage() {
    return readBool("didEnterEasterStage", false);
}
void AppSettings::setDidEnterEasterStage(bool entered) {
    writeBool("didEnterEasterStage", entered);
}
bool AppSettings::getDidEnterHauntedHouseStage() {
    return readBool("didEnterHauntedHouse", false);
}
void AppSettings::setDidEnterHauntedHouseStage(bool entered) {
    writeBool("didEnterHauntedHouse", entered);
}
bool AppSettings::getDidEnterChristmas_2014Stage() {
    // The stored key leaves out the 2014 that the method name carries, so searching for the full
    // name will not find it.
    return readBool("didEnterChristmas", false);
}
void AppSettings::setDidEnterChristmas_2014Stage(bool entered) {
    writeBool("didEnterChristmas", entered);
}
bool AppSettings::getDidEnterFirefighterStage() {
    return readBool("didEnterFirefighter", false);
}
void AppSettings::setDidEnterFirefighterStage(bool entered) {
    writeBool("didEnterFirefighter", entered);
}
bool AppSettings::getDidEnterZombieHalloweenStage() {
    return readBool("didEnterZombieHalloween", false);
}
void AppSettings::setDidEnterZombieHalloweenStage(bool entered) {
    writeBool("didEnterZombieHalloween", entered);
}
bool AppSettings::getDidEnterJollyEasterStage() {
    // The lower-case spelling with an underscore is part of the key, and stored flags are found
    // only under exactly this text.
    return readBool("didEnterjolly_easter", false);
}
void AppSettings::setDidEnterJollyEasterStage(bool entered) {
    writeBool("didEnterjolly_easter", entered);
}
// Takes no tag: the key is built from g_sCurrentTheme at the moment of the call. The current theme
// must therefore already be the machine in question, and it must be the same for the getter and
// the setter, or they use different flags.
bool AppSettings::getDidEnterBetDependentStage() {
    return readBool("didEnter" + g_sCurrentTheme, false);
}
void AppSettings::setDidEnterBetDependentStage(bool entered) {
    writeBool("didEnter" + g_sCurrentTheme, entered);
}
bool AppSettings::getDidEnterShuffleStage() {
    return readBool("didEnterShuffle", false);
}
void AppSettings::setDidEnterShuffleStage(bool entered) {
    writeBool("didEnterShuffle", entered);
}
bool AppSettings::getDidEnterSpecialMatchAnyStage(const std::string& tag) {
    // The space before the tag belongs to the key and must match the one in the setter.
    return readBool("didEnterSpecialMatchAnyStage " + tag, false);
}
// The flag comes first and the tag second here, the reverse of setDidEnterStageForThemeTag.
void AppSettings::setDidEnterSpecialMatchAnyStage(bool entered, const std::string& tag) {
    writeBool("didEnterSpecialMatchAnyStage " + tag, entered);
}
bool AppSettings::getDidSeeBombExperienceFirstExperienceOnStage(const std::string& tag) {
    // The tag follows the prefix with no separator, unlike the other keys that are built from a
    // tag here.
    return readBool("didSeeBombExperienceOnStage" + tag, false);
}
void AppSettings::setDidSeeBombExperienceFirstExperienceOnStage(const std::string& tag, bool seen) {
    writeBool("didSeeBombExperienceOnStage" + tag, seen);
}

// ---- VIP lounge and collection -----------------------------------------------------------------------

bool AppSettings::getDidEnterVIPLounge() {
    return readBool("didEnterVIPLounge", false);
}
void AppSettings::setDidEnterVIPLounge(bool entered) {
    writeBool("didEnterVIPLounge", entered);
}
bool AppSettings::getShouldDisplayBackToLobbyPopupVIPLounge() {
    // The key is shorter than the method name and does not mention the lounge, so another
    // back-to-lobby prompt must not reuse it.
    return readBool("shouldDisplayBackToLobbyPopup", false);
}
void AppSettings::setShouldDisplayBackToLobbyPopupVIPLounge(bool display) {
    writeBool("shouldDisplayBackToLobbyPopup", display);
}
// The key's "set" prefix is a slip kept for the stored data.
bool AppSettings::getHasEnteredAVIPLoungeMachine() {
    return readBool("setHasEnteredAVIPMachine", false);
}
void AppSettings::setHasEnteredAVIPLoungeMachine(bool entered) {
    writeBool("setHasEnteredAVIPMachine", entered);
}
bool AppSettings::getDidEnterVIPStore() {
    return readBool("didEnterVIPStore", false);
}
void AppSettings::setDidEnterVIPStore(bool entered) {
    writeBool("didEnterVIPStore", entered);
}
bool AppSettings::getDidEnterVIPGifts() {
    return readBool("didEnterVIPGifts", false);
}
void AppSettings::setDidEnterVIPGifts(bool entered) {
    writeBool("didEnterVIPGifts", entered);
}
int AppSettings::getLastVIPPageVisited() {
    return readInt("LastVIPPageVisited", 0);
}

bool AppSettings::getDidEnterVIPCollectionHall() {
    return readBool("didEnterVIPCollectionHall", false);
}
void AppSettings::setDidEnterVIPCollectionHall(bool entered) {
    writeBool("didEnterVIPCollectionHall", entered);
}
bool AppSettings::getDidEnterAnyMachineAfterVIPCollectionVersion() {
    return readBool("didEnterAnyMachineAfterVIPCollectionVersion", false);
}
void AppSettings::setDidEnterAnyMachineAfterVIPCollectionVersion(bool entered) {
    writeBool("didEnterAnyMachineAfterVIPCollectionVersion", entered);
}
bool AppSettings::getDidSeeVIPCollectionNewFeatureAvailablePopup() {
    return readBool("didSeeVIPCollectionNewFeatureAvailablePopup", false);
}
void AppSettings::setDidSeeVIPCollectionNewFeatureAvailablePopup(bool seen) {
    writeBool("didSeeVIPCollectionNewFeatureAvailablePopup", seen);
}
bool AppSettings::getDidUserCelebrateVipCollectionCompletion() {
    return readBool("didUserCelebrateVipCollectionCompletion", false);
}
void AppSettings::setDidUserCelebrateVipCollectionCompletion(bool celebrated) {
    writeBool("didUserCelebrateVipCollectionCompletion", celebrated);
}
// Tells whether the celebration is still due, while the flag above tells whether it has taken
// place. Neither setter touches the other flag, so a caller that finishes the celebration has to
// update both.
bool AppSettings::getDoesNeedToShowVipCollectionCompletionCelebration() {
    return readBool("doesNeedToShowVipCollectionCompletionCelebration", false);
}
void AppSettings::setDoesNeedToShowVipCollectionCompletionCelebration(bool due) {
    writeBool("doesNeedToShowVipCollectionCompletionCelebration", due);
}
// The lower bound is -1 and not 0 so that the marker for no amount passes the range check itself.
// A result of 0 is thus a kept amount, and callers should test for a negative value.
double AppSettings::getVipCollectionCompletedWinningCoinsAmount() {
    // -1 while no amount is kept.
    return readCheckedDouble("VipCollectionCompletedWinningCoinsAmount", -1.0, static_cast<double>(kMaxWalletAmount),
                             -1.0);
}
// Stores the amount unchecked, with the range applied by the getter. Passing -1 puts the value
// back to the state in which no amount is kept.
void AppSettings::setVipCollectionCompletedWinningCoinsAmount(double amount) {
    store()->setDoubleForKey("VipCollectionCompletedWinningCoinsAmount", amount);
    store()->flush();
}
