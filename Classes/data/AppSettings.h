#pragma once
// The static facade over every persisted player value and setting.
//
// Rules every accessor follows (the rest of the game relies on them):
//  - one key of the engine's key-value store per value, and one value type per key;
//  - a getter reads with its own default; a key stored with another type reads as that default;
//  - every setter writes and then flushes before it returns, so a value that a setter has returned from
//    survives the process being killed at once; an operation that writes several keys flushes once at
//    the end;
//  - nothing is cached here: the wallet globals below are the only in-memory copies, and they belong to
//    the callers (the stored value is the authority).
// Everything runs on the rendering thread; lock() and unlock() are hooks without effect.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qx {
class Array;
class Bool;
class Dictionary;
class Double;
class Integer;
class Number;
class Ref;
class String;
}  // namespace qx

// The wallet while the game runs. Code that changes a currency writes the global, then calls the setter
// with the global's value; the launch loads them from the store and the move to the background saves them.
extern double g_rMyBalance;         // coins; 10000.0 until the launch loads the stored balance
extern int64_t g_rMyGems;           // 0 until loaded
extern int64_t g_rMyBlackDiamonds;  // 0 until loaded
extern int g_nLevel;                // 1 until loaded
extern float g_rSumTotalBet;        // the sum of every bet made: the level's experience
extern float g_rJackpot;
extern int g_nSuperSpinCount;

// The prefix of every request address: a scheme, a host and "/mobile/", so that an endpoint name is
// appended directly. Holds the production address from load on.
extern std::string g_baseApiUrl;

// Mirrors the stored ads-disabled status.
extern bool g_fAreAdsDisabled;

enum BASE_API_URL_TYPE {
    BASE_API_URL_PRODUCTION = 0,
    BASE_API_URL_QA = 1,
};

class AdminFreeSpins;

class AppSettings {
public:
    AppSettings() = delete;

    // ---- wallet -----------------------------------------------------------------------------------
    // Stores max(balance, 0) (a NaN stores 0) and re-checks which machines the balance opens. Zeroes a
    // negative g_rMyBalance first.
    static void setBalance(double balance);
    static double getBalance();
    // Stored as decimal text, so counts beyond a double's exact range survive. Zeroes a negative
    // g_rMyGems first.
    static void setGems(int64_t gems);
    static int64_t getGems();
    static void setBlackDiamonds(int64_t count);
    static int64_t getBlackDiamonds();
    // Not clamped.
    static void setLevel(int level);
    static int getLevel();
    static void validateMyBalanceGlobal();
    static void validateMyGemsGlobal();
    static void validateBlackDiamondsGlobal();

    static bool keyExists(const std::string& key);
    static void lock();
    static void unlock();

    // ---- progress and settings ----------------------------------------------------------------------
    static float getSumTotalBets();
    static void setSumTotalBets(float points);
    static int getSuperSpinCount();
    static void setSuperSpinCount(int count);
    // Never below the jackpot's floor of 10,000,000.
    static float getJackpot();
    static void setJackpot(float jackpot);
    static bool getSoundState();
    static void setSoundState(bool on);
    static bool getMusicState();
    static void setMusicState(bool on);
    static float getSoundVolume();
    static float getMusicVolume();
    static int getYear();
    static int getMonth();
    static int getDay();

    // The app version saved at an earlier run ("" before the first save).
    static std::string getAppVersion();
    static std::string loadVersionApp();
    static void saveVersionApp(const std::string& version);
    // Saves the running app's version.
    static void setAppVersion();
    static std::string getLastUpdateDate();
    static void setLastUpdateDate(const std::string& date);
    static bool getSeenUpdateAvailable();
    static void setSeenUpdateAvailable(bool seen);

    static bool getIsVIPUnlocked();
    static void setIsVIPUnlocked(bool unlocked);
    static bool getIsVIPRegistered();
    static void setIsVIPRegistered(bool registered);
    static bool getIsPayingUser();
    static void setIsPayingUser(bool paying);

    // ---- first-run defaults -------------------------------------------------------------------------
    // Writes the values of a new installation and the one-time grants; flushes once.
    static void defineUserDefaults();
    static void verifyUserDefaultsCorrectness();
    // Opens the machines whose coin threshold the balance has reached.
    static void checkMachinesLockedState(double balance);

    // ---- server parameters and base address ---------------------------------------------------------
    // The thirteen common fields of every request, as text; a new map owned by the caller.
    static std::map<std::string, std::string> getDefaultServerParams();
    // True for the thirteen keys of the common set.
    static bool isDefaultServerParam(const std::string& key);
    // Adds fields that come from outside input (a deep link, a typed setting, a server list) to a common
    // set: a field whose key names a common field is dropped and logged, so such input can neither act as
    // another player (device id, social id, session) nor misstate the wallet or the level. Callers that set
    // a common field on purpose (the restore request's backup level) write it into the map themselves.
    static void addRequestFields(std::map<std::string, std::string>& params,
                                 const std::map<std::string, std::string>& fields);
    // The common set with such fields added.
    static std::map<std::string, std::string> getDefaultServerParamsWith(
        const std::map<std::string, std::string>& fields);
    // The stored social-network id, "0" when there is none.
    static std::string getFBId();
    static bool isI9100Model();
    static std::string getBaseApiUrlAsString(BASE_API_URL_TYPE type);
    static BASE_API_URL_TYPE getBaseApiUrlAsEnum(const std::string& url);
    static BASE_API_URL_TYPE getCurrentBaseApiUrl();
    static void setCurrentBaseApiUrl(BASE_API_URL_TYPE type);

    // ---- form bodies of engine dictionaries ---------------------------------------------------------
    // Fields in the dictionary's key order, joined by "&"; strings, integers and doubles only, other values
    // skipped. Keys and values are percent-encoded like Tools::mapToPOST's.
    static std::string dictionaryToURLPost(qx::Dictionary* dictionary);
    // "key=value"; just the value for an empty key.
    static std::string stringToPostURL(qx::String* value, qx::String* key);
    static std::string integerToPostURL(qx::Integer* value, qx::String* key);
    // The double as printf's "%g" writes it (2.5, 100, 1.5e+06).
    static std::string doubleToPostURL(qx::Double* value, qx::String* key);
    // An analytics event's parameters: name "={...}" (just "{...}" without a name), members written by the
    // JSON writers below; the empty text when the text cannot be built.
    static std::string dictionaryToJSONQXEvent(qx::Dictionary* dictionary, qx::String* name);

    // ---- JSON text of engine values ----------------------------------------------------------------
    // Compact JSON: strings quoted (escaped where JSON requires it), integers and Numbers (64-bit value) in
    // decimal, doubles with one decimal ("%.1f"), bools as true/false; values of any other kind are left
    // out with their key. With a name, the text is preceded by the quoted name and a colon.
    static std::string dictionaryToJSON(qx::Dictionary* dictionary, qx::String* name = nullptr);
    static std::string arrayToJSON(qx::Array* array, qx::String* name = nullptr);
    static std::string stringToJSON(qx::String* value, qx::String* name = nullptr);
    static std::string integerToJSON(qx::Integer* value, qx::String* name = nullptr);
    static std::string boolToJSON(qx::Bool* value, qx::String* name = nullptr);
    static std::string doubleToJSON(qx::Double* value, qx::String* name = nullptr);
    static std::string numberToJSON(qx::Number* value, qx::String* name = nullptr);

    // ---- ads ----------------------------------------------------------------------------------------
    static void setAdsDisabledStatus(bool disabled);
    // Ads are never switched off by the stored status: always false.
    static bool getAdsDisabledStatus();

    // ---- server-granted free spins --------------------------------------------------------------------
    // The waiting record (autoreleased), nullptr when none is stored or the stored text is unusable.
    static AdminFreeSpins* getAdminFreeSpins();
    // Stores the record's dictionary as JSON text; nothing for no record.
    static void setAdminFreeSpins(AdminFreeSpins* record);
    static void removeAdminFreeSpins();

    // ---- lobby order --------------------------------------------------------------------------------------
    // The tag at that position of the ordered machine list, "StageTagNotAvailable" outside it.
    static std::string getStageTag(int index);
    // The tag's position in the ordered machine list, -1 when absent.
    static int getStageIndex(const std::string& tag);
    static bool isStageFoundInLobby(const std::string& tag);
    // The popular tab's filter: the given order without repeats, keeping only machines of the ordered list
    // and, while the VIP lounge's assets are on the device, machines of the VIP lounge.
    static std::vector<std::string> getRelevantStagesForPopularTabForUserFromStageArray(
        const std::vector<std::string>& tags);
    static bool getSeenFirstExperienceOnStageSelectLobby();
    static void setSeenFirstExperienceOnStageSelectLobby(bool seen);
    static void setLastVIPPageVisited(int page);

    // ---- machine kinds ------------------------------------------------------------------------------------
    // Exact, case-sensitive matches of the whole tag.
    static bool isGuaranteedWilds(const std::string& tag);
    // Only the lobby's entry "vip_lounge" (isVipLoungeTheme answers for the lounge's machines).
    static bool isVIPLounge(const std::string& tag);
    static bool isExpandingWilds(const std::string& tag);
    static bool isTallWilds(const std::string& tag);
    static bool isCascadingReels(const std::string& tag);
    static bool isConstantReelsStage(const std::string& tag);
    static bool isCascadingWithSideExperiencesMachine(const std::string& tag);
    static bool isSpinWithSideExperiencesMachine(const std::string& tag);
    // No machine pays all ways at present.
    static bool isAllWaysTheme(const std::string& tag);
    static bool isExplodingReels(const std::string& tag);
    static bool isSuperFastTheme(const std::string& tag);
    static bool isShuffleStage(const std::string& tag);
    static bool isMatchAnyStage(const std::string& tag);
    static bool isDiagonalReelSquareMachine(const std::string& tag);
    static bool isRetroStyleMachineReels(const std::string& tag);
    static bool isReSpinStage(const std::string& tag);
    static bool isInstantJackpotMachine(const std::string& tag);
    static bool isAdventureMap(const std::string& tag);
    static bool isVideoPoker(const std::string& tag);
    static bool isHauntedHouseMachine(const std::string& tag);
    static bool isChristmasMachine(const std::string& tag);
    static bool isBarMachine(const std::string& tag);
    // False for the lobby entries and games that are not slot machines, true for every other tag (unknown
    // tags included).
    static bool isMachine(const std::string& tag);

    // ---- collections and challenges in reports ----------------------------------------------------------
    // The player's collected items by collection (a new autoreleased dictionary; empty until the
    // collections store is built).
    static qx::Dictionary* getAllCollectedItems();
    // Form fields collections[tag][i][quantity]=n&collections[tag][i][collection_item]=item, "" for none.
    // Collections without items are removed from the given dictionary. Keys and values are percent-encoded,
    // since item and collection names come from data.
    static std::string collectionItemsToString(qx::Dictionary* items);
    // Form fields challenges[key][field]=value, "" for none; encoded the same way.
    static std::string challengeItemsToString(qx::Dictionary* challenges);

    // ---- machines ---------------------------------------------------------------------------------------
    // The 13 machines of the VIP lounge.
    static bool isVipLoungeTheme(const std::string& tag);
    // A sneak peek granted for the machine (stored under "SNEAK_PEAK_THEME_UNLOCK_<tag>"); false when never
    // granted.
    static bool getSneakPeekUnlockGranted(const std::string& tag);

    // ---- asset versions -----------------------------------------------------------------------------
    // The package version this build requires: "0" packaged with the app, "" for a tag without entry.
    static std::string getRequiredVersionOfThemeAssets(const std::string& tag);
    static std::string getRequiredVersionOfFeatureAssets(const std::string& feature);
    // Kind "theme" or "feature"; "" for any other kind.
    static std::string getRequiredVersionOfPackageAssets(const std::string& kind, const std::string& name);
    static bool getPackageAssetsAvailable(const std::string& kind, const std::string& name, const std::string& path);
    static bool getStageAssetsAvailable(const std::string& tag);
    static bool getFeatureAssetsAvailable(const std::string& feature);
    static bool getBannerAssetsAvailable(const std::string& banner);
    // The package folder name of the few machines that have one, "" otherwise.
    static std::string getStageDir(const std::string& tag);
    static std::map<std::string, std::string> initFolderMap();

private:
    static std::map<std::string, std::string> requiredThemeVersions;
    static std::map<std::string, std::string> requiredFeatureVersions;
    static std::map<std::string, std::string> folderMap;

public:
    // The dictionary readers and writers of the backup and restore (AppSettingsBackup.cpp).
    // Nothing for an empty text or one that is not a JSON object; otherwise the converter's dictionary
    // (autoreleased).
    static qx::Dictionary* dictionaryFromJSON(const std::string& text);
    // Stores the dictionary as JSON text under the key and flushes; nothing for no dictionary.
    static void setDictionaryForKey(const std::string& key, qx::Dictionary* dictionary);

public:
    // Machine kinds and the bet currency that the odds service and the stage set-up read
    // (AppSettingsOddsKinds.cpp). Exact, case-sensitive tag matches.
    static bool isAutoRaiseMinimumBetGemBarMachine(const std::string& tag);
    static bool isAutoRaiseMinimumBetCoinBarMachine(const std::string& tag);
    static bool isBetDependentBarMachine(const std::string& tag);
    static bool isMegaFreeSpinsMachine(const std::string& tag);
    static bool isCascadingWithPurchaseDependentBarMultiplier(const std::string& tag);
    static bool isCascadingWithPurchaseDependentBarFreeSpins(const std::string& tag);
    // 0 coins, 1 gems, 2 black diamonds; coins for every tag of neither list (the empty tag included).
    static int getCurrencyBetForTheme(const std::string& tag);
};
