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

enum BASE_API_URL_TYPE {
    BASE_API_URL_PRODUCTION = 0,
    BASE_API_URL_QA = 1,
};

namespace qx {
class Dictionary;
}  // namespace qx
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
    // The stored social-network id, "0" when there is none.
    static std::string getFBId();
    static bool isI9100Model();
    static std::string getBaseApiUrlAsString(BASE_API_URL_TYPE type);
    static BASE_API_URL_TYPE getBaseApiUrlAsEnum(const std::string& url);
    static BASE_API_URL_TYPE getCurrentBaseApiUrl();
    static void setCurrentBaseApiUrl(BASE_API_URL_TYPE type);

    // ---- server-granted free spins --------------------------------------------------------------------
    // The waiting record (autoreleased), nullptr when none is stored or the stored text is unusable.
    static AdminFreeSpins* getAdminFreeSpins();
    // Stores the record's dictionary as JSON text; nothing for no record.
    static void setAdminFreeSpins(AdminFreeSpins* record);
    static void removeAdminFreeSpins();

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
    // Part 2.116 (backup and restore): the dictionary readers and writers it needs (AppSettingsBackup.cpp).
    // Nothing for an empty text or one that is not a JSON object; otherwise the converter's dictionary
    // (autoreleased).
    static qx::Dictionary* dictionaryFromJSON(const std::string& text);
    // Stores the dictionary as JSON text under the key and flushes; nothing for no dictionary.
    static void setDictionaryForKey(const std::string& key, qx::Dictionary* dictionary);
};
