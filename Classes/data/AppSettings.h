#pragma once
// The static facade over every persisted player value and setting.
//
// Rules every accessor follows (the rest of the game relies on them):
//  - one key of the engine's key-value store per value, and one value type per key;
//  - a getter reads with its own default; a key stored with another type reads as that default;
//  - every setter writes and then flushes before it returns, so a value that a setter has returned from
//    survives the process being killed at once; an operation that writes several keys flushes once at
//    the end. A flush that fails (disk full, a read-only folder) leaves the value queued in the store,
//    which writes it with the next flush and logs the failure once; the wallet setters answer whether
//    the value is on disk, and nothing reports a value as saved that is not;
//  - nothing is cached here: the wallet globals below are the only in-memory copies, and they belong to
//    the callers (the stored value is the authority).
// Everything runs on the rendering thread; lock() and unlock() are hooks without effect.
//
// The class is split over files, each named at its heading below; AppSettings.cpp holds the wallet, the
// level, the server parameters and address, the post and JSON text of values, the asset versions and folders.

#include <cstdint>
#include <map>
#include <string>
#include <variant>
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

// The wallet while the game runs, read-only: only Wallet's put steps (data/Wallet.h) change it, storing
// first, and Wallet::loadStored reads it from the store at the launch; the move to the background saves it.
extern const double& g_rMyBalance;         // coins; 10000.0 until the launch loads the stored balance
extern const int64_t& g_rMyGems;           // 0 until loaded
extern const int64_t& g_rMyBlackDiamonds;  // 0 until loaded
extern int g_nLevel;                       // 1 until loaded
extern double g_rSumTotalBet;              // the sum of every bet made: the level's experience (a float stops
                                           // counting small bets past 2^24)
// The progressive jackpot in coins. Counted in a double, where every whole coin of the counter's steps
// stays; the store keeps it as the float of its key "Jackpot".
extern double g_rJackpot;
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
class FacebookGift;
namespace qx {
struct Vec2;
}  // namespace qx

// The two bet classes of the progressive jackpots.
enum PROGRESSIVE_JACKPOT_TYPE {
    PROGRESSIVE_JACKPOT_HIGH_ROLLER = 0,
    PROGRESSIVE_JACKPOT_LOW_ROLLER = 1,
};

class AppSettings {
    // The wallet's put steps store through the writes below, which leave the globals to them.
    friend class Wallet;

public:
    AppSettings() = delete;

    // ---- wallet -----------------------------------------------------------------------------------
    // Stores max(balance, 0) (a NaN stores 0) and re-checks which machines the balance opens. Zeroes a
    // negative g_rMyBalance first. The four wallet setters answer whether the value reached the disk.
    static bool setBalance(double balance);
    static double getBalance();
    // Stored as decimal text, so counts beyond a double's exact range survive. Zeroes a negative
    // g_rMyGems first.
    static bool setGems(int64_t gems);
    static int64_t getGems();
    static bool setBlackDiamonds(int64_t count);
    static int64_t getBlackDiamonds();
    // Not clamped.
    static bool setLevel(int level);
    static int getLevel();
    // Whole amounts a double holds exactly, none below 0: the range a wallet amount from outside (the
    // server's restore, a gift) must be in to be applied.
    static constexpr int64_t kMaxWalletAmount = int64_t{1} << 53;
    static bool isSoundWalletAmount(int64_t amount) { return amount >= 0 && amount <= kMaxWalletAmount; }
    static void validateMyBalanceGlobal();
    static void validateMyGemsGlobal();
    static void validateBlackDiamondsGlobal();

    static bool keyExists(const std::string& key);
    static void lock();
    static void unlock();

    // ---- progress and settings (AppSettingsPlayer.cpp) --------------------------------------------
    // Stored as a double under "sumofTotalBet"; a float an older version stored there still loads.
    static double getSumTotalBets();
    static void setSumTotalBets(double points);
    static constexpr const char* kSuperSpinCountKey = "superSpinCount";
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
    // (AppSettingsDefaults.cpp) Run at every launch before the wallet globals are loaded: the values of a
    // new installation (a store whose first-run flags are unset; when a defaults backup of an initialised
    // store is beside it, its six values are put back over them), the one-time black diamonds, the first
    // super card and the repair of a missing gem count. Flushes once.
    static void defineUserDefaults();
    // Saves the defaults backup while the store holds a balance and a level; otherwise restores the six values
    // and the wallet globals from it, or, without a usable backup, reports the loss and asks the player to
    // contact support. Nothing on the Amazon store build.
    static void verifyUserDefaultsCorrectness();
    // After the store rebuilt a damaged file: writes each of the defaults backup's six values whose key the
    // store no longer holds (the values that survived are newer than the backup and stay), then flushes.
    // Run before defineUserDefaults, which would take lost first-run flags for a new installation. Returns
    // the keys put back; none without a usable backup.
    static std::vector<std::string> restoreLostDefaults();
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
    // skipped. Keys and values are percent-encoded like DataTools::mapToPOST's.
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

    // ---- machine kinds (AppSettingsMachineKinds.cpp, tag sets in MachineKindTable) ------------------------
    // Exact, case-sensitive matches of the whole tag; the empty tag is of no kind.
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
    // The player's collected items by collection (AppSettingsCollections.cpp): a new autoreleased
    // dictionary from every catalogue tag to {0: {"collection_item", "quantity"}, 1: ...}, held items only,
    // in catalogue order.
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
    // The setters' writes without the clamp of the global: the stored value only.
    static bool storeBalance(double balance);
    static bool storeGems(int64_t gems);
    static bool storeBlackDiamonds(int64_t count);
    // The three wallet values and the caller's records (text, bool, int or double) in one store commit: all land or
    // none does (the store then keeps every previous value).
    static bool storeWalletWithRecords(
        double balance, int64_t gems, int64_t blackDiamonds,
        const std::vector<std::pair<std::string, std::variant<std::string, bool, int32_t, double>>>& records);

    static std::map<std::string, std::string> requiredThemeVersions;
    static std::map<std::string, std::string> requiredFeatureVersions;
    static std::map<std::string, std::string> folderMap;

public:
    // ---- JSON list files and JSON text under a key (AppSettingsJson.cpp) ------------------------------
    // A list file is one JSON object under the writable path, e.g. {"gemUnlockedThemes":["casino","rich"]};
    // the same text is kept in the store under the file's full path and that copy wins when both exist.
    // Paths outside the writable path, or with a ".." segment, are refused and logged.
    //
    // Writes "{" + members joined by "," + "}" to the store copy (flushed) and then to the file (replaced
    // whole, never left half-written). Text that is not a JSON object is logged and writes nothing.
    static void createJsonFileWithParams(const std::string& path, const std::vector<std::string>& members);
    // The store copy, or the file's first JSON object; "{}" (logged) when there is no file, or when the file
    // and its store copy are empty or not JSON. The file is parsed, not cut at a marker, so a text holding
    // "]}" survives; bytes after the object's end are ignored.
    static std::string readJsonFile(const std::string& path);
    // The member's strings in order; empty when the file has no such member (unlogged) or does not parse
    // (logged "AppSettings::getJsonArrayToStringVector - Parse Error").
    static std::vector<std::string> getJsonArrayToStringVector(const std::string& path, const std::string& member);
    // Member texts for createJsonFileWithParams: the quoted name, a colon, then the value. Names and strings
    // are escaped as JSON requires, so any text reads back unchanged.
    static std::string convertStringVectorToArrayJsonString(const std::vector<std::string>& texts,
                                                            const std::string& name);
    static std::string convertIntVectorToArrayJsonString(const std::vector<int>& values, const std::string& name);
    static std::string convertIntValueToJsonValueString(int value, const std::string& name);
    // The value is JSON text already and is written as it is.
    static std::string convertStringValueToJsonValueString(const std::string& value, const std::string& name);

    // Nothing for an empty text or one that is not a JSON object (logged); otherwise the converter's
    // dictionary (autoreleased; JSON numbers come back as Number).
    static qx::Dictionary* dictionaryFromJSON(const std::string& text);
    // Nothing (logged) for text that is not a JSON array; otherwise the converter's array (autoreleased).
    static qx::Array* arrayFromJSON(const std::string& text);
    // Store the value as JSON text under the key and flush; nothing for no value.
    static void setDictionaryForKey(const std::string& key, qx::Dictionary* dictionary);
    static void setDictionaryForKey(qx::String* key, qx::Dictionary* dictionary);
    static void setArrayForKey(const std::string& key, qx::Array* array);
    static void setArrayForKey(qx::String* key, qx::Array* array);
    // Nothing for an absent key, an empty text or a text that does not parse.
    static qx::Dictionary* getDictionaryForKey(const std::string& key);
    static qx::Dictionary* getDictionaryForKey(qx::String* key);
    static qx::Array* getArrayForKey(const std::string& key);
    static qx::Array* getArrayForKey(qx::String* key);

    // Elements of another kind are skipped. Accept nullptr (an empty list).
    static std::vector<int> arrayToVectorInt(qx::Array* array);
    static std::vector<std::string> arrayToVectorString(qx::Array* array);
    // The dictionaries are not retained.
    static std::vector<qx::Dictionary*> arrayToVectorDictionary(qx::Array* array);
    // A new array carrying one reference for the caller, who releases it.
    static qx::Array* vectorIntToArray(const std::vector<int>& values);
    static qx::Array* vectorStringToArray(const std::vector<std::string>& texts);
    // Pieces between any of the delimiter characters; never an empty piece.
    static std::vector<std::string> split(const std::string& text, const std::string& delimiters);
    // The first 50 texts joined by ",".
    static std::string stringVectorToStringWithComma(const std::vector<std::string>& texts);
    // A debug hook without effect.
    static void printDictionary(qx::Dictionary* dictionary);

    // ---- player flags, counters and dates (AppSettingsPlayer.cpp) ------------------------------------
    static void setSoundVolume(float volume);
    static void setMusicVolume(float volume);
    static bool getNotificationsState();
    static void setNotificationsState(bool on);

    static float getLineBet();
    static void setLineBet(float bet);
    // Stored as decimal text ("1" when absent); read like atol.
    static int64_t getGemBet();
    static void setGemBet(int64_t bet);
    static int64_t getBlackDiamondBet();
    static void setBlackDiamondBet(int64_t bet);
    // The stored bet of a currency (CURRENCY_TYPE): the coin bet as a float, gem and black-diamond bets cut
    // to whole ones. A value that is no currency stores nothing and reads the coin bet.
    static void setBetOfCurrency(int currency, double bet);
    static double getBetOfCurrency(int currency);
    static int getLineBetIndexForVideoPoker();
    static void setLineBetIndexForVideoPoker(int index);

    static float getLevelPercent();
    static void setLevelPercent(float percent);
    static int getBonusTime();
    static void setBonusTime(int time);
    static bool getAppload();
    static void setAppload(bool loaded);
    static bool getIsLevelupPopupAlwaysShownMinimized();
    static void setIsLevelupPopupAlwaysShownMinimized(bool minimized);
    // Writes the three values and flushes once.
    static void setDailyDateInfo(int year, int month, int day);

    static bool getIsLogMonitoringEnabled();
    static void setLogMonitoringEnabled(bool enabled);

    // Reports the change as an event, then stores the id.
    static void setFBId(const std::string& id);
    static int getFBFriendsCount();
    static void setFBFriendsCount(int count);
    // 1.0 plus 0.15 per friend, the count clamped to 0..20: 1.0 to 4.0.
    static float getFBFriendsBonus();
    // The key of the flag, for a credit that stores it in its own commit.
    static constexpr const char* kDidCollectFacebookGiftKey = "didCollectFacebookGift";
    static bool getDidCollectFacebookGift();
    static void setDidCollectFacebookGift(bool collected);

    // Date texts of the Rewards date strings. The hourly collect's date is logged when saved and read. The
    // keys are for the collect's one commit, which stores them with its coins.
    static constexpr const char* kLastCollectDateKey = "currentTime";
    static constexpr const char* kNextCollectDateKey = "nextCollectDate";
    static constexpr const char* kIsCollectTurboKey = "isTurboCollect";
    static std::string getLastCollectDate();
    static void setLastCollectDate(const char* date);
    static std::string getNextCollectDate();
    static void setNextCollectDate(const std::string& date);
    static bool getIsCollectTurbo();
    static void setIsCollectTurbo(bool turbo);
    static std::string getLastVIPCollectDate();
    static void setLastVIPCollectDate(const std::string& date);
    static std::string getNextVIPCollectDate();
    static void setNextVIPCollectDate(const std::string& date);
    static std::string getLastVIPRegistrationPromptDate();
    static void setLastVIPRegistrationPromptDate(const std::string& date);
    static std::string getNextVIPRegistrationPromptDate();
    static void setNextVIPRegistrationPromptDate(const std::string& date);

    static bool getSeenRotatingJackpotInstructions();
    static void setSeenRotatingJackpotInstructions(bool seen);
    static bool getSeenRotatingSantaInstructions();
    static void setSeenRotatingSantaInstructions(bool seen);
    static bool getSeenRotatingSantaSurprise();
    static void setSeenRotatingSantaSurprise(bool seen);
    static bool getSeenFlyingSack();
    static void setSeenFlyingSack(bool seen);
    static bool getSeenFlyingDiamond();
    static void setSeenFlyingDiamond(bool seen);
    static bool getSeenDailyLeprechaunPopup();
    static void setSeenDailyLeprechaunPopup(bool seen);
    static bool getSeenDailyHotMachinePopup();
    static void setSeenDailyHotMachinePopup(bool seen);
    static bool getSeenLeprechaunSurprise();
    static void setSeenLeprechaunSurprise(bool seen);
    static bool getSeenHotMachineSurprise();
    static void setSeenHotMachineSurprise(bool seen);
    static bool getSeenPuzzleFirstExperience();
    static void setSeenPuzzleFirstExperience(bool seen);
    static bool getDidUserSawRoyalJackpotBonusInfoPopup();
    static void setDidUserSawRoyalJackpotBonusInfoPopup(bool seen);

    static bool getDidSeeBetWithBlackDiamondsWinCoinsPopupForStage(const std::string& tag);
    static void setDidSeeBetWithBlackDiamondsWinCoinsPopupForStage(const std::string& tag, bool seen);
    static bool getDidSeeBetWithGemWinCoinsPopupForStage(const std::string& tag);
    static void setDidSeeBetWithGemWinCoinsPopupForStage(const std::string& tag, bool seen);
    static bool getDidSeeAboutToBetWithGemsPopup();
    static void setDidSeeAboutToBetWithGemsPopup(bool seen);
    // One stored list of tags; setting true adds the tag once, false removes it.
    static bool getDidSeeAboutToBetWithBlackDiamondsPopupForStage(const std::string& tag);
    static void setDidSeeAboutToBetWithBlackDiamondsPopupForStage(const std::string& tag, bool seen);

    static bool getDidEnterStageForThemeTag(const std::string& tag);
    static void setDidEnterStageForThemeTag(const std::string& tag, bool entered);
    static bool getDidEnterEasterStage();
    static void setDidEnterEasterStage(bool entered);
    static bool getDidEnterHauntedHouseStage();
    static void setDidEnterHauntedHouseStage(bool entered);
    static bool getDidEnterChristmas_2014Stage();
    static void setDidEnterChristmas_2014Stage(bool entered);
    static bool getDidEnterFirefighterStage();
    static void setDidEnterFirefighterStage(bool entered);
    static bool getDidEnterZombieHalloweenStage();
    static void setDidEnterZombieHalloweenStage(bool entered);
    static bool getDidEnterJollyEasterStage();
    static void setDidEnterJollyEasterStage(bool entered);
    // Keyed by the open machine, g_sCurrentTheme.
    static bool getDidEnterBetDependentStage();
    static void setDidEnterBetDependentStage(bool entered);
    static bool getDidEnterShuffleStage();
    static void setDidEnterShuffleStage(bool entered);
    static bool getDidEnterSpecialMatchAnyStage(const std::string& tag);
    static void setDidEnterSpecialMatchAnyStage(bool entered, const std::string& tag);
    static bool getDidSeeBombExperienceFirstExperienceOnStage(const std::string& tag);
    static void setDidSeeBombExperienceFirstExperienceOnStage(const std::string& tag, bool seen);

    static bool getDidEnterVIPLounge();
    static void setDidEnterVIPLounge(bool entered);
    static bool getShouldDisplayBackToLobbyPopupVIPLounge();
    static void setShouldDisplayBackToLobbyPopupVIPLounge(bool display);
    static bool getHasEnteredAVIPLoungeMachine();
    static void setHasEnteredAVIPLoungeMachine(bool entered);
    static bool getDidEnterVIPStore();
    static void setDidEnterVIPStore(bool entered);
    static bool getDidEnterVIPGifts();
    static void setDidEnterVIPGifts(bool entered);
    static int getLastVIPPageVisited();

    static bool getDidEnterVIPCollectionHall();
    static void setDidEnterVIPCollectionHall(bool entered);
    static bool getDidEnterAnyMachineAfterVIPCollectionVersion();
    static void setDidEnterAnyMachineAfterVIPCollectionVersion(bool entered);
    static bool getDidSeeVIPCollectionNewFeatureAvailablePopup();
    static void setDidSeeVIPCollectionNewFeatureAvailablePopup(bool seen);
    static bool getDidUserCelebrateVipCollectionCompletion();
    static void setDidUserCelebrateVipCollectionCompletion(bool celebrated);
    static bool getDoesNeedToShowVipCollectionCompletionCelebration();
    static void setDoesNeedToShowVipCollectionCompletionCelebration(bool due);
    // -1.0 until the server first sends the amount.
    static double getVipCollectionCompletedWinningCoinsAmount();
    static void setVipCollectionCompletedWinningCoinsAmount(double amount);

    // ---- feature and event flags and counters (AppSettingsFeatures.cpp) -------------------------------
    static bool getDidEnterAdventureMap();
    static void setDidEnterAdventureMap(bool entered);
    static bool getSeenSkipAdventureMapChaptersPopup();
    // Always stores true: the introduction is never shown again.
    static void setSeenSkipAdventureMapChaptersPopup(bool seen);
    static int getMaxChapterSeenOnMap(const std::string& map);
    // Only raises the stored chapter.
    static void setMaxChapterSeenOnMap(int chapter, const std::string& map);
    static int getLastSectionLoadedOnMap(const std::string& map);
    static void setLastSectionLoadedOnMap(int section, const std::string& map);
    static bool getDidEnterAdventureEasterMap();
    static void setDidEnterAdventureEasterMap(bool entered);
    static bool getDidEnterAdventureMapOnEaster();
    static void setDidEnterAdventureMapOnEaster(bool entered);
    static bool getDidEnterAdventureMapOnHalloween();
    static void setDidEnterAdventureMapOnHalloween(bool entered);
    static bool getDidEnterMachineOnChallengeMode();
    static void setDidEnterMachineOnChallengeMode(bool entered);
    static bool getDidSeeBronzeChallengesForFirstChapterCompletedPopup();
    static void setDidSeeBronzeChallengesForFirstChapterCompletedPopup(bool seen);
    // The goals of the challenge side experience's kinds ("sideExperienceChallengesInfo"); nullptr when none
    // are stored or the stored text does not parse. Autoreleased.
    static qx::Dictionary* getSideExperienceChallengesInfo();
    static void setSideExperienceChallengesInfo(qx::Dictionary* goals);

    static int getWatchVideoForFreeCoinsWinningCoinsAmount();
    static void setWatchVideoForFreeCoinsWinningCoinsAmount(int coins);
    static int getConsecutiveAdsIncrementCoinsAmount();
    static void setConsecutiveAdsIncrementCoinsAmount(int coins);
    // The key of the amount, for the award that empties it in the commit that pays it.
    static constexpr const char* kAccumulatedConsecutiveAdsCoinsKey = "accumulatedConsecutiveAdsCoinsAmount";
    static int getAccumulatedConsecutiveAdsCoinsAmount();
    static void setAccumulatedConsecutiveAdsCoinsAmount(int coins);
    static int getWatchVideoForFreeCoinsMaxConsecutiveViews();
    static void setWatchVideoForFreeCoinsMaxConsecutiveViews(int views);
    static int getWatchVideoForFreeCoinsCurrentConsecutiveViews();
    static void setWatchVideoForFreeCoinsCurrentConsecutiveViews(int views);
    static int getWatchVideoForFreeCoinsDelayInSecondsBetweenMaxConsecutiveViews();
    static void setWatchVideoForFreeCoinsDelayInSecondsBetweenMaxConsecutiveViews(int seconds);
    static std::string getWatchVideoForFreeCoinsNextResetDate();
    static void setWatchVideoForFreeCoinsNextResetDate(const std::string& date);

    static int getNumberOfCollectedBallInDxballSideExperienceForTheme(const std::string& tag);
    static void setNumberOfCollectedBallInDxballSideExperienceForTheme(const std::string& tag, int count);
    static int getPatternIdInDxballSideExperienceForTheme(const std::string& tag);
    static void setPatternIdInDxballSideExperienceForTheme(const std::string& tag, int id);
    static int getSpinsSinceLastGameInDxballSideExperienceForTheme(const std::string& tag);
    static void setSpinsSinceLastGameInDxballSideExperienceForTheme(const std::string& tag, int count);
    static double getTotalBetsSinceLastGameInDxballSideExperienceForTheme(const std::string& tag);
    static void setTotalBetsSinceLastGameInDxballSideExperienceForTheme(const std::string& tag, double amount);

    static int getNumberOfCardsScratched();
    static void setNumberOfCardsScratched(int count);
    static int getNumberOfConsecutiveScratchTooltipShown();
    static void setNumberOfConsecutiveScratchTooltipShown(int count);

    static bool getHasEnteredToCollectionZone();
    static void setHasEnteredToCollectionZone(bool entered);
    static bool getDidGetDragonEggsReward();
    static void setDidGetDragonEggsReward(bool got);
    static bool getDidSeenSuperCardsFirstTimeExperience();
    static void setDidSeenSuperCardsFirstTimeExperience(bool seen);
    static bool getEasterEggHuntingCompleted();
    static void setEasterEggHuntingCompleted(bool completed);
    static bool getDidGetValentineReward();
    static void setDidGetValentineReward(bool got);
    static bool getDidEnterValentineGallery();
    static void setDidEnterValentineGallery(bool entered);
    static bool getDidTryToCollectValentineItem(const std::string& item);
    static void setDidTryToCollectValentineItem(const std::string& item, bool tried);
    static int getHeartsCollected();
    static void setHeartsCollected(int hearts);
    // 1500 when absent or 0, so the tank never has a zero goal.
    static int getHeartsGoal();
    static void setHeartsGoal(int hearts);
    static int getHauntedGhostsCount();
    static void setHauntedGhostsCount(int ghosts);

    static int getWorldCupLevel();
    static void setWorldCupLevel(int level);
    // Stored as an int, truncated toward zero.
    static float getWorldCupScore();
    static void setWorldCupScore(float score);
    static int getFirefighterLevel();
    static void setFirefighterLevel(int level);
    static int getFirefighterNumOfSpins();
    static void setFirefighterNumOfSpins(int spins);
    static int getFirefighterAverage();
    static void setFirefighterAverage(int average);
    static float getFirefighterScore();
    static void setFirefighterScore(float score);
    static int getChristmasProductionCurrentStage();
    static void setChristmasProductionCurrentStage(int stage);
    static int getChristmasProductionCurrentGift();
    static void setChristmasProductionCurrentGift(int gift);
    // -1 when none is set.
    static int getChristmasProductionNumberOfSpinsNeededForNextStage();
    static void setChristmasProductionNumberOfSpinsNeededForNextStage(int spins);
    static int getNumberOfChristmasGifts();
    static void setNumberOfChristmasGifts(int gifts);
    static bool getDidSendChristmasGiftFromstage();
    static void setDidSendChristmasGiftFromstage(bool sent);

    // One JSON object of event id to bool; a stored text that is not an object reads as "{}" (logged).
    static bool getIsSeenSpecialTimedEventPrompt(const std::string& event);
    static void setIsSeenSpecialTimedEventPrompt(const std::string& event, bool seen);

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

public:
    // ==== machine-kind predicates, feature machine lists, symbol animations and spin speed ====
    // (AppSettingsMachineKinds.cpp, AppSettingsMachineLists.cpp, AppSettingsAnimations.cpp)
    //
    // Machine kinds answer from compiled-in tag lists by exact, case-sensitive match of the whole tag; they
    // keep no state and read nothing stored. The other kinds of the facade are declared above.
    static bool isTournament(const std::string& tag);
    // Only the simulator asks.
    static bool isDefaultSpinReels(const std::string& tag);
    static bool isRotatingJackpotDisable(const std::string& tag);
    static bool isOnePieceBackgroundMachine(const std::string& tag);
    // The lobby's VIP machines (isVipLoungeTheme answers for the lounge's).
    static bool isVipTheme(const std::string& tag);
    static bool is100LinesMachine(const std::string& tag);
    // A list of its own: "gears_of_fortune" bets black diamonds yet is here, and several gem machines are not.
    static bool isBetWithGemsTheme(const std::string& tag);
    static bool isUsingSlotNetworkOddsSystem(const std::string& tag);
    static bool shouldAddExtraFreeSpinForRegularSpinOnly(const std::string& tag);
    // The same answer for every tag: false, true and 1.
    static bool isParticleDrawLineModeMachine(const std::string& tag);
    static bool isDynamicLineDrawingEnabledOnTheme(const std::string& tag);
    static int getSpecialAreaForThemeTag(const std::string& tag);

    // Rules over the kinds above and the theme lists of the jackpot managers and side experiences.
    static bool isConstantOddsStage(const std::string& tag);
    static bool isConstantOddsStageWithClassicEvents(const std::string& tag);
    // The in-machine surprises: never on a black-diamond machine, and on a constant-odds machine only when it
    // keeps the classic events.
    static bool isClassicEventsSupported(const std::string& tag);
    static bool isThemeSupportedInSimulator(const std::string& tag);
    static bool isNormalJackpotDisabledForTheme(const std::string& tag);
    // The listed machines, then whatever the purchase-bar definitions say.
    static bool shouldMoveJackpotHeader(const std::string& tag);
    // The catalogue gives the machine the promotional button type (2).
    static bool isPromotionalTheme(const std::string& tag);

    // ---- feature machine lists (AppSettingsMachineLists.cpp) ----------------------------------------------
    // Candidates for the rotating events, from the machine kinds alone (no lock, level or download state):
    // the first two in lobby order, the others in VIP lounge order. Computed anew at each call.
    static std::vector<std::string> getStagesAvailableForLeprechaun();
    static std::vector<std::string> getStagesAvailableForHotMachine();
    static std::vector<std::string> getStagesAvailableForRotatingJackpot();
    static std::vector<std::string> getStagesAvailableForRotatingSanta();
    static std::vector<std::string> getDefaultThemesWithFlyingGem();
    static std::vector<std::string> getDefaultThemesWithFlyingGemSack();
    // The lists live in "flying_gem_machine_list.json" and "flying_gem_sack_machine_list.json" of the
    // writable folder. A missing file is written with the default list; a file without a readable list reads
    // as the default (logged) and is rewritten with it. A list the server sent empty stays empty.
    static bool doesMachineHaveFlyingGem(const std::string& tag);
    static bool doesMachineHaveFlyingGemSack(const std::string& tag);
    // The machine's coin flying sack is the teleporting sack (FeatureMachineListTable).
    static bool doesMachineHaveTeleportingSack(const std::string& tag);
    // Writes the server's list as "<name>.json" with the member <name>, without the tags that name no
    // machine of the lobby list or whose lobby banner is not on the device yet (each logged once).
    static void setFlyingGemMachines(const std::vector<std::string>& tags, const std::string& name);
    static bool hasThemeSpecificBonus(const std::string& tag);
    // The name under which a finished machine-specific bonus is reported; "" for a machine without one
    // ("christmas" and "kronos_mystery" have bonus kinds of their own).
    static std::string getThemeSpecificBonusTag(const std::string& tag);
    static std::vector<std::string> getAllChallengeMapTags();
    // The tournament machine of that tag, "" when none.
    static std::string getTournamentStageTagByName(const std::string& name);

    // ---- symbol animations and spin speed (AppSettingsAnimations.cpp) ---------------------------------------
    // Symbol indices as in ResourceManager's symbol table (11 scatter, 12 bonus, 13 jackpot, 15 wild).
    static bool isAnimatedTheme(const std::string& tag);
    // 0 for a symbol or machine without an animation.
    static int getNumberOfFramesForSymbolAnimation(int symbol, const std::string& tag);
    static std::vector<int> getAnimatedSymbolsForTheme(const std::string& tag);
    // The same for every machine; "" for a symbol without a sound.
    static std::string getNameForSymbolAnimationEffect(int symbol);
    static int getExpansionAnimationFrames(const std::string& tag);
    static int getExpandingWildsSmallAnimationFrames(const std::string& tag);
    static int getExpandingWildsBigAnimationFrames(const std::string& tag);
    static bool doesStageHasMoreThan9NormalSymbols(const std::string& tag);
    // Seconds; 0 for a machine that is not super fast.
    static float getSuperFastSpinDuration(const std::string& tag);

    // The player's choice, a SpinSpeed (data/SpinSpeed.h): 0 normal, 1 quick, 2 turbo. A stored value outside
    // that range reads as normal.
    static int getSpinSpeedConfiguration();
    static void setSpinSpeedConfiguration(int speed);
    // Asks "getspinspeedsettings.php" for the machines' presets; the reply stores {"<tag>":{"preset":n}} for
    // the tags of the lobby list and keeps what it does not mention.
    static void pollServerForSpinSpeedVariablesForTheme();
    static void responsePollServerForSpinSpeedVariablesForTheme(qx::Ref* reply);
    // The stored preset, 0 when none. Presets other than 1 and 2 move the reels like 0.
    static int getCurrentSpinSpeedPresetForThemeTag(const std::string& tag);
    // By preset and spin speed; 0 for a spin speed outside 0 to 2.
    static float getNormalSpinReelSpeedForMachine(const std::string& tag, int speed);
    static float getNormalSpinReelAccelerationForMachine(const std::string& tag, int speed);
    // Whole numbers: the extra symbols a reel runs through before it stops.
    static float getNormalSpinReelSymbolNumberAdditionForMachine(const std::string& tag, int speed);
    // ==== end of machine-kind predicates ====

public:
    // ==== machine lock and unlock state, lobby order and paging ====
    // (AppSettingsUnlock.cpp, AppSettingsLobbyOrder.cpp)
    //
    // Whether the player may enter the machine. The sources, in this order, first decision wins: the empty
    // tag (locked); a sneak peek, admin free spins, "vip_lounge" with the VIP lounge open (open); a server
    // lock (locked: it overrides every source below, gems included); a gem unlock (open); a gem-only price
    // (locked); a server, inbox-promotion or permanent unlock (open); otherwise the progress unlock.
    static bool getIsStageUnlocked(const std::string& tag);
    // Open by progress: a promotional machine; a machine with its own lock flag when that flag is false;
    // any other machine from its unlock level on.
    static bool getIsStageProgressUnlocked(const std::string& tag);
    // The coin balance at which the balance check opens the machine, 0 for a machine without one.
    static int getStageBalanceUnlockByStage(const std::string& tag);

    // The per-machine lock flags: read with default true (locked), written and flushed.
    static bool getRichLockedState();
    static void setRichLockedState(bool locked);
    static bool getDiamondsLockedState();
    static void setDiamondsLockedState(bool locked);
    static bool getRichDogsLockedState();
    static void setRichDogsLockedState(bool locked);
    static bool getTigerLockedState();
    static void setTigerLockedState(bool locked);
    static bool getPrimalAgeLockedState();
    static void setPrimalAgeLockedState(bool locked);
    static bool getDivineBattleLockedState();
    static void setDivineBattleLockedState(bool locked);
    static bool getGolfLockedState();
    static void setGolfLockedState(bool locked);
    static bool getLuxuryCruiseLockedState();
    static void setLuxuryCruiseLockedState(bool locked);
    static bool getClassicSlotLockedState();
    static void setClassicSlotLockedState(bool locked);
    static bool getAuctionLockedState();
    static void setAuctionLockedState(bool locked);
    static bool getGladiatorLockedState();
    static void setGladiatorLockedState(bool locked);
    static bool getAtlantisLockedState();
    static void setAtlantisLockedState(bool locked);
    static bool getFourSeasonsLockedState();
    static void setFourSeasonsLockedState(bool locked);
    static bool getKittiesLockedState();
    static void setKittiesLockedState(bool locked);
    static bool getElectricLockedState();
    static void setElectricLockedState(bool locked);
    static bool getDoubleDragonLockedState();
    static void setDoubleDragonLockedState(bool locked);
    static bool getSuperHeroesLockedState();
    static void setSuperHeroesLockedState(bool locked);
    static bool getCatsLockedState();
    static void setCatsLockedState(bool locked);
    static bool getSpookyTreatsLockedState();
    static void setSpookyTreatsLockedState(bool locked);
    static bool getFootballFeverLockedState();
    static void setFootballFeverLockedState(bool locked);
    static bool getWonderlandLockedState();
    static void setWonderlandLockedState(bool locked);
    static bool getRedemptionLockedState();
    static void setRedemptionLockedState(bool locked);
    // The generic flag "<tag>_Locked", default true.
    static bool getStageLockedStateByStage(const std::string& tag);
    static void setStageLockedStateByStage(const std::string& tag, bool locked);

    // The server's and the inbox's lists, held for the running process only (every launch starts without
    // them). Each set replaces the whole list. ServerMachineData is in data/ServerMachineData.h.
    static void setServerUnlockedMachines(const std::vector<struct ServerMachineData>& machines);
    static bool getIsStageServerUnlocked(const std::string& tag);
    static void setServerLockedMachines(const std::vector<struct ServerMachineData>& machines);
    static bool isServerLocked(const std::string& tag);
    static void setPromoUnlockedMachines(const std::vector<std::string>& tags);
    static bool getIsPromoUnlockedMachine(const std::string& tag);
    // Promotional machines that count as opened by progress; a tag is kept once.
    static void addToPromoMachines(const std::string& tag);
    static void resetPromoMachines();
    static std::vector<struct ServerMachineData> initServerMachinesVector();
    static std::vector<std::string> initPromoMachines();

    // Tag lists in list files: "gemUnlockedThemes.json", "permanentUnlockedThemesListKey.json" and
    // "gemUnlockedChapters.json" under the writable path. A setter adds the tag once or removes every copy
    // of it, and rewrites the file; a getter answers false while the file does not exist.
    static void setIsStageGemUnlocked(const std::string& tag, bool unlocked);
    static bool getIsStageGemUnlocked(const std::string& tag);
    static void setIsStagePermanentlyUnlocked(const std::string& tag, bool unlocked);
    static bool getIsStagePermanentlyUnlocked(const std::string& tag);
    static void setIsMapChapterUnlockedByGems(const std::string& chapter, bool unlocked);
    static bool isMapChapterUnlockedByGems(const std::string& chapter);

    static void setSneakPeekUnlockGranted(const std::string& tag, bool granted);

    // The server's lock list of bonus games: one map per bonus ("bonus_tag", "locked", ...), stored as a
    // compact JSON array of objects under "BONUSES_LOCKED_STATE_KEY".
    static void setLockedBonusesState(const std::vector<std::map<std::string, std::string>>& bonuses);
    // Locked unless the list names the bonus with a "locked" of false: true or false, or the texts
    // "true"/"1" and "false"/"0" that the reply handler keeps; any other value leaves it locked (logged).
    static bool getIsBonusLocked(const std::string& bonusTag);

    // The VIP lounge's own list (selector 0; any other selector answers "" and 0). A tag outside the list
    // answers 0, like the lounge's first machine: test the tag first where the two must be told apart.
    static std::string getStageTag(int vipIndex, int list);
    static int getStageIndex(const std::string& tag, int list);
    static int getStageTagsVipCount();
    // Lobby pages: three columns, each one tall tile or up to two small ones (tile size 1) one above the
    // other; a small tile followed by a tall one fills its column alone. Positions past the end of the
    // list count as small tiles. -1 for a negative page.
    static int getLastIndexOnPage(int page);
    static int getFirstIndexOnPage(int page);
    // The same division over given tile sizes (index i has tileSizes[i], 1 past the end).
    static int getLastIndexOnPage(int page, const std::vector<int>& tileSizes);
    // The page showing the machine; 0 for a tag outside the ordered list or beyond page 211.
    static int getPageIndex(const std::string& tag);
    // The minimum coin bet index of a balance-gated machine, 0 for other tags; logged.
    static int getMinBetIdxByStage(const std::string& tag);

    // The ordered machine list and the VIP lounge's list, fixed when the library loads.
    static const std::vector<std::string> tagsVector;
    static const std::vector<std::string> stageTagsVip;

private:
    static std::vector<struct ServerMachineData> s_temporaryUnlockedServerMachines;
    static std::vector<struct ServerMachineData> s_temporaryLockedMachines;
    static std::vector<std::string> s_temporaryUnlockedPromoMachines;
    static std::vector<std::string> s_promoMachines;
    // ==== end of machine lock and unlock state ====

public:
    // ==== jackpot and bar amounts, collections, seasonal progress, boards, gifts, free spins and super cards ====
    // (AppSettingsJackpots.cpp, AppSettingsCollections.cpp, AppSettingsEvents.cpp, AppSettingsBoards.cpp)
    // Jackpot counter and running amounts (AppSettingsJackpots.cpp). Dictionaries handed back by this
    // section are autoreleased, like every reader of the facade; a caller that keeps one retains it.
    static float getJackpotInit();
    static float getJackpotInterval();
    // The progressive jackpots of the two bet classes, stored together as one JSON object. A type other
    // than the two reads as 0 and resets nothing; an unreadable stored text reads as the defaults (logged).
    static void setProgressiveJackpotSavedWinAmounts(double lowMinor, double lowMega, double lowVellora,
                                                     double highMinor, double highMega, double highVellora);
    static double getProgressiveJackpotMinorOfType(PROGRESSIVE_JACKPOT_TYPE type);
    static double getProgressiveJackpotMegaOfType(PROGRESSIVE_JACKPOT_TYPE type);
    static double getProgressiveJackpotVelloraOfType(PROGRESSIVE_JACKPOT_TYPE type);
    // The three amounts of a kind as the getters above read them, except that an amount the stored text holds
    // but cannot give back leaves its variable as it was (logged), and the answer is false. Another kind
    // changes nothing (false).
    static bool readProgressiveJackpotAmountsOfType(PROGRESSIVE_JACKPOT_TYPE type, double& minor, double& mega,
                                                    double& vellora);
    static void resetProgressiveJackpotMinorOfType(PROGRESSIVE_JACKPOT_TYPE type);
    static void resetProgressiveJackpotMegaOfType(PROGRESSIVE_JACKPOT_TYPE type);
    static void resetProgressiveJackpotVelloraOfType(PROGRESSIVE_JACKPOT_TYPE type);
    static void setRainbowJackpotSavedWinAmounts(double medium, double major, double grand);
    static double getMediumRainbowJackpotSavedWinAmount();
    static double getMajorRainbowJackpotSavedWinAmount();
    static double getGrandRainbowJackpotSavedWinAmount();
    static void resetMediumRainbowJackpot();
    static void resetMajorRainbowJackpot();
    static void resetGrandRainbowJackpot();
    // One stored rainbow amount ("medium", "major" or "grand") for a reader that keeps its own on a bad one:
    // false, logged, when the stored object cannot be read, lacks the member or holds a negative amount; the
    // tier's default while nothing is stored.
    static bool readRainbowJackpotSavedWinAmount(const std::string& member, double& amount);
    // Counts 5 to 9 have a seed; any other count reads 0 while unset and has nothing to reset to.
    static void setInstantJackpotWinAmountForSymbolCount(double amount, int count);
    static double getInstantJackpotWinAmountForSymbolCount(int count);
    static void resetInstantJackpotWinAmountForSymbolCount(int count);
    static void setJackpotTooltipShown(int times);
    static int getJackpotTooltipShown();
    static void setBarSybolsCollected(int count, const std::string& tag);
    static int getBarSymbolsCollectedAtTheme(const std::string& tag);
    static void setBarSymbolsPrize(double prize, const std::string& tag);
    // Writes 0.0 on the first read.
    // The pot, an amount the wallet could hold: a stored value that is none (-20000, 1e300, NaN) reads as 0.
    static double getBarSymbolsPrizeAtTheme(const std::string& tag);
    // 0 stands for the machine's default goal (250 or 1500). The goal divides the bar's fill, so a
    // negative goal is refused (logged, the previous goal kept).
    static void setBarSymbolsGoal(int goal, const std::string& tag);
    // Writes 0 on the first read; a stored 0 (or a negative value from an older store) answers the default.
    static int getBarSymbolsGoalAtTheme(const std::string& tag);
    // One spin and its bet added to the bar fill's record {"spins":n,"totalBets":"<decimal text>"}; the gem
    // machine writes the total with one decimal, the coin machine with six.
    static void recordSpinOfCurrentBarFillOfAutoRaiseMinimumBetGemBarMachine(const std::string& tag, double bet);
    static void recordSpinOfCurrentBarFillOfAutoRaiseMinimumBetCoinBarMachine(const std::string& tag, double bet);
    static void resetSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetGemBarMachine(const std::string& tag);
    static void resetSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetCoinBarMachine(const std::string& tag);
    // nullptr when the machine has no record yet.
    static qx::Dictionary* getSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetGemBarMachine(const std::string& tag);
    static qx::Dictionary* getSpinDataOfCurrentBarFillOfAutoRaiseMinimumBetCoinBarMachine(const std::string& tag);
    // The numbers of such a record: a whole count of spins and a finite total of at least 0 (a text of the
    // record, a number of an earlier one); a member that is neither counts as 0, logged with `key`.
    struct BarFillRecord {
        int spins = 0;
        double totalBets = 0.0;
    };
    static BarFillRecord readBarFillRecord(const qx::Dictionary* record, const std::string& key, bool totalAsText);
    // A 64-bit count of coins. Earlier versions kept it as a 32-bit float under the same key (which loses
    // coins past 2^24): such a value is read once, as the whole coins it holds, and stored again as a count.
    static void setChristmasSavedWins(int64_t wins);
    static int64_t getChristmasSavedWins();

    // Collections store (AppSettingsCollections.cpp). A collection's items live in the list file
    // <writable path><collection tag>.json, {"<tag>":[items in order of first collection]}, and its
    // quantities as JSON text under "<tag>_QUANTITIES".
    // The collected items; empty when the file is missing or unreadable (logged).
    static std::vector<std::string> getCollection(const std::string& tag);
    // The item tag "Array" is ignored. report sends "COLLECTION_ITEM_COLLECTED"; setQuantity replaces the
    // quantity instead of adding to it. An item outside the catalogue is refused when the file exists.
    // Backs the player data up after the change.
    static void addItemToCollection(const std::string& tag, const std::string& item, int quantity, bool report,
                                    bool setQuantity);
    static void addItemToCollection(const std::string& tag, const std::string& item);
    static void addItemToCollection(const std::string& tag, const std::string& item, bool report);
    static void addItemToCollection(const std::string& tag, const std::string& item, int quantity, bool setQuantity);
    // Without a quantities dictionary a collected item counts 1, any other 0.
    static int getCollectionItemQuantity(const std::string& tag, const std::string& item);
    static void setCollectionItemQuantity(const std::string& tag, const std::string& item, int quantity);
    // Leaves an empty list in the file; quantities stay.
    static void resetCollection(const std::string& tag);
    // Has the Java half delete the list file; quantities and the stored copy stay.
    static void removeAllItemsFromCollection(const std::string& tag);

    // Seasonal and event progress (AppSettingsEvents.cpp).
    // The ten machines of the Easter egg hunt, in hunt order.
    static std::vector<std::string> getEasterEggThemesAll();
    static bool isEasterEggTheme(const std::string& tag);
    // 1-based position in the hunt; 1 for a machine outside it.
    static int getEasterStageIndex(const std::string& tag);
    // N of the egg's one-in-N chance; 0 (no egg, not a modulus) for a machine outside the hunt.
    static int getProbabilityForEasterEgg(const std::string& tag);
    // Appends the machine to "easterThemesWon.json" (repeats kept) and backs the player data up.
    static void setWonEggOnTheme(const std::string& tag);
    static bool getWonEggOnTheme(const std::string& tag);
    static std::vector<std::string> getEasterEggThemesWon();
    static void setEnteredEasterTheme(const std::string& tag);
    static bool getEnteredEasterTheme(const std::string& tag);
    static std::vector<std::string> getEasterEggThemesEntered();
    // {"PROGRESS_COLLECTED_ITEMS": six integers, "PROGRESS_AGGREGATED_TOTAL_BET": double}. A dictionary
    // without six numbers writes nothing (logged).
    static void setChristmas2015MatchCollectionProgress(qx::Dictionary* progress);
    // nullptr as soon as one of the six item counts was never stored.
    static qx::Dictionary* getChristmas2015MatchCollectionProgress();
    static void setChristmasProductionCurrentGiftPosition(const qx::Vec2& position);
    // (0, 0) when unset or unreadable (logged).
    static qx::Vec2 getChristmasProductionCurrentGiftPosition();
    static void setWasChristmas2018DisplayedTodayWithScheduleId(const std::string& scheduleId, bool displayed);
    static bool getWasChristmas2018DisplayedTodayWithScheduleId(const std::string& scheduleId);
    // Nothing is stored for an empty tag; an empty list is stored (a paid bar), so a full one reads as unpaid.
    static void setCollectSymbolWithMultipleVisualStatesSideExperienceCollectionProgress(
        const std::string& tag, const std::vector<int>& progress);
    static std::vector<int> getCollectSymbolWithMultipleVisualStatesSideExperienceCollectionProgress(
        const std::string& tag);
    static void setCollectSymbolWithMultipleVisualStatesSideExperienceTotalBetProgress(const std::string& tag,
                                                                                       double total);
    static double getCollectSymbolWithMultipleVisualStatesSideExperienceTotalBetProgress(const std::string& tag);
    static void setCollectSymbolWithMultipleVisualStatesSideExperienceTotalSpinsProgress(const std::string& tag,
                                                                                         int spins);
    static int getCollectSymbolWithMultipleVisualStatesSideExperienceTotalSpinsProgress(const std::string& tag);
    // The spins played in a step (1 or 2) of the central sticky wild's bar, under
    // "spinCountForStep<step>forTheme_<tag>"; a missing key reads 0 and is written as 0.
    static int getMultiStepStickyWildSpinCountForBarStep(const std::string& tag, int step);
    static void setMultiStepStickyWildSpinCountForBarStep(const std::string& tag, int step, int count);

    // Game boards, social gifts, granted free spins and super cards (AppSettingsBoards.cpp).
    // The board file "jsonGameBoards/<tag>_gameBoard.json": {"pawnPosition":n,"tilesArray":[...]}.
    static void setGameBoardForStage(const std::string& tag, int pawnPosition, const std::vector<int>& tiles);
    // nullptr when the machine never saved a board or its file cannot be read (logged).
    static qx::Dictionary* getGameBoardForStage(const std::string& tag);
    // {"pawnPosition": Integer, "tilesArray": Array of Integer}; nullptr for text that does not parse, and
    // only the members read before a missing or mistyped one (logged).
    static qx::Dictionary* convertGameBoardStageJsonFileToDictionary(const std::string& text);
    // The gift reply as the server sent it, {"facebook_gifts":[...]}.
    static void addToFacebookGifts(const std::string& reply);
    // Array of FacebookGift; empty when none are stored or the text cannot be read.
    static qx::Array* getFacebookGifts();
    // nullptr for an empty or unreadable text; a malformed gift ends the list with the gifts before it.
    static qx::Array* convertJsonGiftArrayToGiftArray(const std::string& reply);
    static std::string convertGiftArrayTojsonGiftArray(qx::Array* gifts);
    // Removes the first gift of the same request id and stores the rest in the game's own format; a
    // malformed gift in the stored text is left out alone (logged). An unreadable stored text is left as it
    // is (logged), so no gift is lost.
    static void removeFacebookGift(FacebookGift* gift);
    // A grant exists, names the machine and has free spins left.
    static bool hasFreeSpinsForThemeTag(const std::string& tag);
    // The stored album weights when they cover as many albums as the catalogue's (and can be drawn from),
    // else the catalogue's.
    static qx::Dictionary* getSuperCardsAlbumAppearanceWeight();
    // The draw divides by the weights' sum: weights that are not numbers, are negative or add up to 0 are
    // refused (logged) and the previous ones stay.
    static void setSuperCardsAlbumAppearanceWeight(qx::Dictionary* weights);
    // Card id to bool; a new empty dictionary when none is stored.
    static qx::Dictionary* getIsSeenSuperCardsDictionary();
    static void setIsSeenSuperCard(const std::string& card, bool seen);
    static int getNumberOfCopiesForSuperCard(const std::string& card);
    static void setNumberOfCopiesForSuperCard(const std::string& card, int copies);
    // The machines that take part in super cards (whole, case-sensitive tags).
    static bool isStageSupportedInSuperCards(const std::string& tag);
    // ==== end of jackpot and bar amounts ====

public:
    // ==== first-run defaults and the defaults backup ====
    // (AppSettingsDefaults.cpp)
    // The defaults backup: the writable path followed by "defaultsBackup.json". Despite its name an XML
    // property list of six texts (balance, gems, level and the three first-run flags), rewritten whole by
    // verifyUserDefaultsCorrectness while the store holds a balance and a level, read back when it lost one.
    static std::string getDefaultsBackupFilePath();
    // ==== end of first-run defaults and the defaults backup ====
};

// The player's first name from the social network: an autoreleased string object ("" when none).
qx::String* getFirstname();
// Nothing is stored for no object.
void setFirstname(qx::String* name);
