#include "data/AppSettings.h"

#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "app/GameApplication.h"
#include "data/AssetVersionTable.h"
#include "data/Dictionary.h"
#include "data/JsonConverter.h"
#include "net/SmartLogger.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "social/PlatformTools.h"
#include "store/AdminFreeSpins.h"
#include "tools/DateTools.h"
#include "tools/Tools.h"

using namespace qx;

// The server addresses are a build setting (-DQX_PRODUCTION_API_URL=..., -DQX_QA_API_URL=...). The defaults
// point at closed ports of this machine: a build without the setting reaches no server and asks no name
// server, and its requests fail at once like those of an offline device.
#ifndef QX_PRODUCTION_API_URL
#define QX_PRODUCTION_API_URL "https://127.0.0.1:1/mobile/"
#endif
#ifndef QX_QA_API_URL
#define QX_QA_API_URL "http://127.0.0.1:2/mobile/"
#endif

double g_rMyBalance = 10000.0;
int64_t g_rMyGems = 0;
int64_t g_rMyBlackDiamonds = 0;
int g_nLevel = 1;
float g_rSumTotalBet = 0.f;
float g_rJackpot = 0.f;
int g_nSuperSpinCount = 0;

std::string g_baseApiUrl = QX_PRODUCTION_API_URL;

std::map<std::string, std::string> AppSettings::requiredThemeVersions;
std::map<std::string, std::string> AppSettings::requiredFeatureVersions;
std::map<std::string, std::string> AppSettings::folderMap = AppSettings::initFolderMap();

namespace {

// The jackpot counter never shows less than this.
constexpr float kJackpotFloor = 10000000.f;

KeyValueStore* store() {
    return KeyValueStore::getInstance();
}

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (size > 0) {
        out.resize(static_cast<size_t>(size) + 1);
        std::vsnprintf(&out[0], out.size(), fmt, args);
        out.resize(static_cast<size_t>(size));
    }
    va_end(args);
    return out;
}

void fillFrom(std::map<std::string, std::string>& table, const std::vector<std::pair<const char*, const char*>>& list) {
    if (!table.empty()) return;
    for (const auto& entry : list) table.emplace(entry.first, entry.second);
}

std::string lookup(const std::map<std::string, std::string>& table, const std::string& key) {
    auto it = table.find(key);
    return it == table.end() ? std::string() : it->second;
}

}  // namespace

// ---- wallet ---------------------------------------------------------------------------------------

void AppSettings::setBalance(double balance) {
    validateMyBalanceGlobal();
    // NaN compares false both ways; it must not reach the store as a balance.
    const double value = std::isnan(balance) || balance < 0.0 ? 0.0 : balance;
    store()->setDoubleForKey("balance", value);
    store()->flush();
    checkMachinesLockedState(value);
}

double AppSettings::getBalance() {
    double balance = store()->getDoubleForKey("balance", 0.0);
    if (!std::isfinite(balance)) {
        SmartLogger::log("AppSettings::getBalance - unusable stored balance, read as 0");
        balance = 0.0;
    }
    SmartLogger::log("===== Retrieved Balance: %.2f", balance);
    return balance;
}

void AppSettings::setGems(int64_t gems) {
    validateMyGemsGlobal();
    const int64_t value = gems < 0 ? 0 : gems;
    store()->setStringForKey("gems", format("%" PRId64, value));
    store()->flush();
}

int64_t AppSettings::getGems() {
    const std::string text = store()->getStringForKey("gems", "0");
    // strtoll reads like atol (blanks, a sign, the longest run of digits) but saturates instead of
    // overflowing on a text too long for the type.
    return static_cast<int64_t>(std::strtoll(text.c_str(), nullptr, 10));
}

void AppSettings::setBlackDiamonds(int64_t count) {
    validateBlackDiamondsGlobal();
    store()->setLongForKey("black_diamonds", count < 0 ? 0 : count);
    store()->flush();
}

int64_t AppSettings::getBlackDiamonds() {
    return store()->getLongForKey("black_diamonds", 0);
}

void AppSettings::setLevel(int level) {
    store()->setIntegerForKey("level", level);
    store()->flush();
}

int AppSettings::getLevel() {
    return store()->getIntegerForKey("level", 1);
}

void AppSettings::validateMyBalanceGlobal() {
    if (g_rMyBalance < 0.0 || std::isnan(g_rMyBalance)) g_rMyBalance = 0.0;
}

void AppSettings::validateMyGemsGlobal() {
    if (g_rMyGems < 0) g_rMyGems = 0;
}

void AppSettings::validateBlackDiamondsGlobal() {
    if (g_rMyBlackDiamonds < 0) g_rMyBlackDiamonds = 0;
}

bool AppSettings::keyExists(const std::string& key) {
    return store()->keyExists(key);
}

void AppSettings::lock() {}

void AppSettings::unlock() {}

// ---- progress and settings --------------------------------------------------------------------------

float AppSettings::getSumTotalBets() {
    return store()->getFloatForKey("sumofTotalBet", 0.f);
}

void AppSettings::setSumTotalBets(float points) {
    store()->setFloatForKey("sumofTotalBet", points);
    store()->flush();
}

int AppSettings::getSuperSpinCount() {
    return store()->getIntegerForKey("superSpinCount", 0);
}

void AppSettings::setSuperSpinCount(int count) {
    store()->setIntegerForKey("superSpinCount", count);
    store()->flush();
}

float AppSettings::getJackpot() {
    const float jackpot = store()->getFloatForKey("Jackpot", 0.f);
    return jackpot < kJackpotFloor || std::isnan(jackpot) ? kJackpotFloor : jackpot;
}

void AppSettings::setJackpot(float jackpot) {
    store()->setFloatForKey("Jackpot", jackpot);
    store()->flush();
}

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

float AppSettings::getMusicVolume() {
    return store()->getFloatForKey("musicVolume", 0.9f);
}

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

std::string AppSettings::loadVersionApp() {
    return getAppVersion();
}

void AppSettings::saveVersionApp(const std::string& version) {
    store()->setStringForKey("appVersion", version);
    store()->flush();
}

void AppSettings::setAppVersion() {
    saveVersionApp(Tools::getVersionApp());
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
    if (Tools::isThemeInAdminFreeSpins("vip_lounge") || g_sCurrentTheme == "vip_lounge") return true;
    return store()->getBoolForKey("IsVIPUnlocked", false);
}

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

// ---- first-run defaults -----------------------------------------------------------------------------

void AppSettings::defineUserDefaults() {
    KeyValueStore* kv = store();
    const bool notFirstTime = kv->getBoolForKey("notFirstTime", false);
    const bool isFirstTime = kv->getBoolForKey("isFirstTime", true);
    const bool gaveBD = kv->getBoolForKey("gaveBD", false);

    kv->setBoolForKey("didExitThroughBackDialog", false);
    if (!gaveBD) {
        kv->setLongForKey("black_diamonds", 1000);
        kv->setBoolForKey("gaveBD", true);
    }
    if (!notFirstTime && isFirstTime) {
        SmartLogger::log("AppSettings::defineUserDefaults - notFirstTime: false , isFirstTime: true , level: %d",
                         kv->getIntegerForKey("level", 0));
        kv->setBoolForKey("notFirstTime", true);
        kv->setBoolForKey("isFirstTime", false);
        kv->setStringForKey("gems", "0");
        kv->setDoubleForKey("balance", 10000.0);
        kv->setFloatForKey("Jackpot", 0.f);
        kv->setFloatForKey("JackpotInit", 500000.f);
        kv->setFloatForKey("JackpotInterval", 0.1f);
        kv->setIntegerForKey("level", 1);
        kv->setFloatForKey("sumofTotalBet", 0.f);
        kv->setBoolForKey("appLoad", false);
        kv->setFloatForKey("levelPer", 0.f);
        kv->setIntegerForKey("year", 1987);
        kv->setIntegerForKey("month", 5);
        kv->setIntegerForKey("day", 6);
        kv->setStringForKey("fbName", "");
    }
    if (!kv->keyExists("gems")) kv->setStringForKey("gems", "10");
    kv->flush();
}

void AppSettings::verifyUserDefaultsCorrectness() {
    SmartLogger::log("AppSettings::verifyUserDefaultsCorrectness - no defaults backup kept yet");
}

void AppSettings::checkMachinesLockedState(double balance) {
    (void)balance;  // no machine opens by balance until the machine lock table exists
}

// ---- server parameters and base address -------------------------------------------------------------

std::map<std::string, std::string> AppSettings::getDefaultServerParams() {
    GameApplication* app = GameApplication::actionNode;
    std::map<std::string, std::string> params;
    params["platform"] = PlatformTools::getPlatform();
    params["osversion"] = Tools::getOsVersion();
    params["app_version"] = Tools::getVersionApp();
    params["device_id"] = Tools::getIMEI();
    params["device_time"] = DateTools::getDateWithTime();
    params["fbid"] = getFBId();
    params["level"] = format("%d", g_nLevel);
    params["balance"] = format("%.1f", g_rMyBalance);
    params["gems"] = format("%" PRId64, g_rMyGems);
    params["black_diamonds"] = format("%" PRId64, g_rMyBlackDiamonds);
    params["session_id"] = app ? app->getSessionId() : std::string();
    params["advertising_id"] = GameApplication::getAdvertiserIdentifier();
    params["spin_id"] = app ? app->getSpinId() : std::string("EMPTY_SPIN_ID");
    return params;
}

std::string AppSettings::getFBId() {
    const std::string id = store()->getStringForKey("fbid", "");
    return id.empty() ? std::string("0") : id;
}

bool AppSettings::isI9100Model() {
    static bool asked = false;
    static bool answer = false;
    if (!asked) {
        answer = Tools::getDeviceModel() == "GT-I9100";
        asked = true;
    }
    return answer;
}

std::string AppSettings::getBaseApiUrlAsString(BASE_API_URL_TYPE type) {
    return type == BASE_API_URL_QA ? std::string(QX_QA_API_URL) : std::string(QX_PRODUCTION_API_URL);
}

BASE_API_URL_TYPE AppSettings::getBaseApiUrlAsEnum(const std::string& url) {
    return url == QX_QA_API_URL ? BASE_API_URL_QA : BASE_API_URL_PRODUCTION;
}

BASE_API_URL_TYPE AppSettings::getCurrentBaseApiUrl() {
    return getBaseApiUrlAsEnum(store()->getStringForKey("lastBaseApiUrlGlobalValue", ""));
}

void AppSettings::setCurrentBaseApiUrl(BASE_API_URL_TYPE type) {
    g_baseApiUrl = getBaseApiUrlAsString(type);
    store()->setStringForKey("lastBaseApiUrlGlobalValue", g_baseApiUrl);
    store()->flush();
}

// ---- server-granted free spins ------------------------------------------------------------------------

AdminFreeSpins* AppSettings::getAdminFreeSpins() {
    const std::string text = store()->getStringForKey("admin_free_spins", "");
    if (text.empty()) return nullptr;
    Dictionary* dictionary = JsonConverter::parseDictionary(text);
    if (!dictionary) {
        SmartLogger::log("AppSettings::getAdminFreeSpins - Parse Error");
        return nullptr;
    }
    return AdminFreeSpins::create(dictionary);
}

void AppSettings::setAdminFreeSpins(AdminFreeSpins* record) {
    if (!record || !record->getDictionary()) return;
    store()->setStringForKey("admin_free_spins", JsonConverter::toJson(record->getDictionary(), false));
    store()->flush();
}

void AppSettings::removeAdminFreeSpins() {
    store()->setStringForKey("admin_free_spins", "");
    store()->flush();
}

// ---- machines -----------------------------------------------------------------------------------------

bool AppSettings::isVipLoungeTheme(const std::string& tag) {
    static const std::set<std::string> lounge = {
        "enchanted_india", "epic_zeus",        "glamorous_70",     "kitties",
        "peking_opera",    "pyramid_princess", "richaliens",       "romance_of_three_kingdoms",
        "royal_garden",    "ski_style",        "tiger_blizzard_2", "tsars_wealth",
        "vegas_victory"};
    return lounge.count(tag) != 0;
}

bool AppSettings::getSneakPeekUnlockGranted(const std::string& tag) {
    return store()->getBoolForKey("SNEAK_PEAK_THEME_UNLOCK_" + tag, false);
}

// ---- asset versions ---------------------------------------------------------------------------------

std::string AppSettings::getRequiredVersionOfThemeAssets(const std::string& tag) {
    fillFrom(requiredThemeVersions, AssetVersionTable::themeVersions());
    return lookup(requiredThemeVersions, tag);
}

std::string AppSettings::getRequiredVersionOfFeatureAssets(const std::string& feature) {
    fillFrom(requiredFeatureVersions, AssetVersionTable::featureVersions());
    return lookup(requiredFeatureVersions, feature);
}

std::string AppSettings::getRequiredVersionOfPackageAssets(const std::string& kind, const std::string& name) {
    if (kind == "theme") return getRequiredVersionOfThemeAssets(name);
    if (kind == "feature") return getRequiredVersionOfFeatureAssets(name);
    return std::string();
}

bool AppSettings::getPackageAssetsAvailable(const std::string& kind, const std::string& name, const std::string& path) {
    if (getRequiredVersionOfPackageAssets(kind, name) == "0") return true;
    return FileUtils::getInstance()->isFileExist(path);
}

bool AppSettings::getStageAssetsAvailable(const std::string& tag) {
    if (getRequiredVersionOfThemeAssets(tag) == "0") return true;
    return FileUtils::getInstance()->isFileExist(Tools::getAssetsPathByStage(tag));
}

bool AppSettings::getFeatureAssetsAvailable(const std::string& feature) {
    const bool available = getRequiredVersionOfFeatureAssets(feature) == "0" ||
                           FileUtils::getInstance()->isFileExist(Tools::getAssetsPathByFeature(feature));
    SmartLogger::log(available ? "AppSettings::getFeatureAssetsAvailable TRUE"
                               : "AppSettings::getFeatureAssetsAvailable FALSE");
    return available;
}

bool AppSettings::getBannerAssetsAvailable(const std::string& banner) {
    return FileUtils::getInstance()->isFileExist(Tools::getAssetsPathByBanner(banner));
}

std::string AppSettings::getStageDir(const std::string& tag) {
    return lookup(folderMap, tag);
}

std::map<std::string, std::string> AppSettings::initFolderMap() {
    return {{"casino", "Casino"}, {"egytian", "Egytian"}, {"jungle", "Jungle"},
            {"custom", "Custom"}, {"rich", "Rich"},       {"castle", "Castle"}};
}
