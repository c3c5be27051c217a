// Sessions, the become-active pass, background and foreground, and the small services of the application
// that the screens read: the level curve, the experience, the spin identifier and the wallet saves.

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "adventure/AdventureModeChallengeManager.h"
#include "adventure/AdventureModeChallengeSupportService.h"
#include "app/GameApplication.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "collections/CollectionsService.h"
#include "data/AppSettings.h"
#include "data/BackupManager.h"
#include "data/DailySale.h"
#include "data/Dictionary.h"
#include "data/GameConstants.h"
#include "data/ReplyReader.h"
#include "data/Rewards.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "net/CoinStoreService.h"
#include "net/OneSignalManager.h"
#include "net/TaskManager.h"
#include "net/TimedMachinesFetcher.h"
#include "platform/KeyValueStore.h"
#include "social/FacebookManager.h"
#include "stage/RotatingEventsService.h"
#include "store/BundleBoostsService.h"
#include "store/GiftInStoreService.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/TimeMonitoredEventsManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// setSpinId stores this text in place of an empty identifier, and getSpinId returns it while none
// has been set, so a reader of the spin identifier never gets an empty string.
constexpr const char* kEmptySpinId = "EMPTY_SPIN_ID";
// A session lasts through a stay in the background of up to this many whole minutes.
constexpr int kSessionMinutes = 5;

// Machines that have no lock state yet get these (true: locked), in this order.
struct LockDefault {
    // The pass looks this key up to decide whether the machine has a state yet. It has to be the
    // key that the setter writes; otherwise the key stays absent and the default is applied again
    // on each pass.
    const char* key;
    void (*setter)(bool);
    bool locked;
};

// An entry counts only while its key is absent from the store. Changing a flag here therefore
// affects players who have no state for that machine yet, and leaves a stored state as it is.
const LockDefault kLockDefaults[] = {
    {"richLocked", &AppSettings::setRichLockedState, true},
    {"diamondsLocked", &AppSettings::setDiamondsLockedState, true},
    {"richDogsLocked", &AppSettings::setRichDogsLockedState, true},
    {"tigerLocked", &AppSettings::setTigerLockedState, true},
    {"primalAgeLocked", &AppSettings::setPrimalAgeLockedState, true},
    {"divinebattleLocked", &AppSettings::setDivineBattleLockedState, true},
    {"golfLocked", &AppSettings::setGolfLockedState, true},
    {"auctionLocked", &AppSettings::setAuctionLockedState, true},
    {"catsLocked", &AppSettings::setCatsLockedState, false},
    {"spookyTreatsLocked", &AppSettings::setSpookyTreatsLockedState, false},
    {"footballFeverLocked", &AppSettings::setFootballFeverLockedState, false},
    {"atlantisLocked", &AppSettings::setAtlantisLockedState, true},
    {"fourSeasonsLocked", &AppSettings::setFourSeasonsLockedState, true},
    {"kittiesLocked", &AppSettings::setKittiesLockedState, true},
    {"luxuryCruiseLocked", &AppSettings::setLuxuryCruiseLockedState, true},
    {"classicslotLocked", &AppSettings::setClassicSlotLockedState, true},
    {"gladiatorLocked", &AppSettings::setGladiatorLockedState, true},
    {"doubleDragonLocked", &AppSettings::setDoubleDragonLockedState, true},
    {"electricLocked", &AppSettings::setElectricLockedState, true},
    {"wonderlandLocked", &AppSettings::setWonderlandLockedState, true},
    {"superHeroesLocked", &AppSettings::setSuperHeroesLockedState, true},
};

// Each step of the become-active pass is logged, so an uploaded log shows how far a pass went.
void step(const char* name) {
    SmartLogger::log("GameApplication::applicationDidBecomeActive - %s", name);
}

// A stored machine list as the session start reports it: each element's text followed by "#" (a number or
// flag as its JSON text; an array or object is no machine and is left out); anything that is not a JSON
// array counts as empty.
std::string machineListText(const char* key) {
    // With no list stored, the fallback parses as an empty array, so a new player gets an empty
    // text and no log line.
    const std::string stored = KeyValueStore::getInstance()->getStringForKey(key, "[]");
    rapidjson::Document list;
    std::string text;
    if (!ReplyReader::parseStored(stored, list)) {
        SmartLogger::log("GameApplication::onSessionStart - %s is not JSON", key);
        return text;
    }
    // Valid JSON of another type, such as an object, ends here without a log line; just a failed
    // parse is logged above.
    if (!list.IsArray()) return text;
    for (const rapidjson::Value& element : list.GetArray()) {
        // For example ["rich",7,true,null,["x"]] becomes "rich#7#true#null#": the string goes in
        // without its quotes, the nested array is dropped and null counts as a plain value. Taking
        // the length from rapidjson keeps a string whole even if it holds a zero character.
        if (element.IsString()) {
            text += std::string(element.GetString(), element.GetStringLength()) + "#";
        } else if (!element.IsArray() && !element.IsObject()) {
            // The buffer and writer are made anew for each element, because a rapidjson writer
            // produces one root value and the buffer would still hold the text of the element
            // before.
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            element.Accept(writer);
            text += std::string(buffer.GetString(), buffer.GetSize()) + "#";
        }
    }
    return text;
}

// Rounds to one decimal, so 1234.56 gives "1234.6". The largest double has 309 digits before the
// point, which fits the buffer together with a sign, the decimal and the terminator.
std::string balanceText() {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.1f", g_rMyBalance);
    return buffer;
}

}  // namespace

// ---- the become-active pass --------------------------------------------------------------------------

void GameApplication::applicationDidBecomeActive() {
    step("popular machines and lobby polls");
    // The defaults are set before the lobby poll below is started, so they cannot overwrite what
    // that poll brings.
    if (launchFlags.firstRunAfterUpdate || launchFlags.firstRunEver) setPopularStagesToDefaultsOnUpdate();
    pollStagesForLobby();
    validateDeepLinkGift();
    reportRestoreData();

    SmartLogger::log("backing up data on app active");
    if (BackupManager* backup = BackupManager::sharedManager()) {
        // The level decides whether a backup is due: coming back at the level already in the
        // backup makes no new one here, even if the balance has changed since.
        if (backup->levelInBackup != g_nLevel) backup->backupUserData("app_becomes_active", true);
    }

    step("store catalogues");
    periodFetchStores();
    GiftInStoreService::Instance()->startServerPollingSchedule();
    BundleBoostsService::sharedService()->startService();

    step("bonus locks and app start");
    pollLockedBonuses();
    TaskManager::getTaskManager()->reportAppStart();

    step("friends, ads and out-of-coins offer");
    pollFakeFriendsDataFromServer();
    trackShouldDisplayAds();
    getDynamicNoMoreCoins();

    step("logging, collections, gifts and support");
    SmartLogger::sharedLogger()->getSmartLoggingInformation();
    trackCollections();
    FacebookManager::getInstance()->getFacebookGifts();
    trackChallengesFromSupport();

    step("version");
    trackWhatsNew();
    getAdminFreeSpins();
    g_fLocalNotificationsEnabledState = AppSettings::getNotificationsState();
    updateCollectTime();

    step("machine locks");
    for (const LockDefault& entry : kLockDefaults) {
        // A state already stored is kept, so a machine the player has unlocked is not locked again
        // when the application returns.
        if (!AppSettings::keyExists(entry.key)) entry.setter(entry.locked);
    }
    // Comes after the loop, so the machines in the table have had their default state applied
    // before the balance is checked against the locks.
    AppSettings::checkMachinesLockedState(g_rMyBalance);
    TimedMachinesFetcher::getOpenMachinesRequest();
    TimedMachinesFetcher::getLockedMachinesRequest();

    step("rotating events");
    RotatingEventsService* events = RotatingEventsService::sharedRotatingEventsService();
    // Both tags are read before fetchRotatingEventsData is called further down, so they hold what
    // the service knew before this pass asked for new data.
    g_nLeprechaunThemeTag = events->getLeprechaunThemeTag();
    g_nHotMachineThemeTag = events->getHotMachineThemeTag();
    GameConstants::sharedGameConstants()->pollServerForCollectInfo();
    AdventureModeChallengeManager::sharedManager()->pollServerForChanges();
    events->fetchRotatingEventsData();
    OneSignalManager::getDeviceSegmentFromServerAndSendOneSignalTag();

    // Posted at the end, when the notification state, the lock defaults and the theme tags have
    // been set, so a listener can rely on them. Work added to this pass that listeners depend on
    // belongs above this line.
    NotificationCenter::getInstance()->postNotification("APP_BECOME_ACTIVE_EVENT");
}

void GameApplication::periodFetchStores() {
    CoinStoreService* stores = CoinStoreService::sharedCoinStoreService();
    stores->fetchCoinStore();
    stores->fetchVipCoinStore();
    // The flags are raised without looking at how the fetches went. A raised flag says that a
    // refresh is due, not that a new catalogue has arrived.
    storeState.coinStoreRefreshPending = true;
    storeState.vipStoreRefreshPending = true;
    storeState.blackDiamondStoreRefreshPending = true;
}

void GameApplication::trackCollections() {
    CollectionsService::pollServer();
}

void GameApplication::trackChallengesFromSupport() {
    AdventureModeChallengeSupportService::pollServer();
}

void GameApplication::trackWhatsNew() {
    // checkVersionChanged stands first because it does the comparison and may raise versionChanged
    // itself. After an update the first pass finds a difference, clears the flag and records the
    // version; the next pass finds equal versions and a lowered flag, and does nothing.
    if (checkVersionChanged() || versionChanged) {
        versionChanged = false;
        updateCurrentVersion();
    }
}

void GameApplication::getAdminFreeSpins() {
    TaskManager::getTaskManager()->getAdminFreeSpins();
}

// ---- background and foreground -----------------------------------------------------------------------

void GameApplication::applicationDidEnterBackground() {
    AnalyticX::reportQXEvent("APP_ENTER_BACKGROUND");
    AppSettings::verifyUserDefaultsCorrectness();
    inBackground = true;
    // The next ads verdict may show the interstitial of becoming active.
    becameActive = true;
    Director* director = Director::getInstance();
    director->pause();
    director->stopAnimation();
    getSharedSoundHelper()->pauseBackgroundMusic();
    getSharedSoundHelper()->pauseAllEffects();
    // The system may end a process in the background without calling it again, so the wallet and
    // level are written now rather than on exit.
    saveValuesBeforeExit();
    // This is the moment from which shouldStartNewSession measures the stay. It remains set until
    // onSessionStart clears it or the next stay replaces it.
    backgroundDate = Rewards::currentDateStr();
    SmartLogger::log("application entered background");
}

void GameApplication::applicationWillEnterForeground() {
    AnalyticX::reportQXEvent("APP_ENTER_FOREGROUND");
    inBackground = false;
    Director* director = Director::getInstance();
    // Stopped first, so the restart is clean when the animation was still running.
    director->stopAnimation();
    director->resume();
    director->startAnimation();
    getSharedSoundHelper()->resumeBackgroundMusic();
    getSharedSoundHelper()->resumeAllEffects();
    TimeMonitoredEventsManager::sharedManager()->updateTime();
    // The whole pass runs on each return to the foreground, however short the stay was, and before
    // a new session is considered. The session reports therefore describe the state the pass has
    // left.
    applicationDidBecomeActive();
    PromotionsManager::getPromotionsManager()->getPromoByPlacement("will_enter_foreground");
    // onSessionStart clears backgroundDate, so the decision has to be made from the date before
    // that call.
    if (shouldStartNewSession()) onSessionStart();
    SmartLogger::log("application entered foreground");
}

void GameApplication::saveValuesBeforeExit() {
    AppSettings::setBalance(g_rMyBalance);
    AppSettings::setGems(g_rMyGems);
    AppSettings::setBlackDiamonds(g_rMyBlackDiamonds);
    AppSettings::setJackpot(g_rJackpot);
    AppSettings::setLevel(g_nLevel);
}

// ---- sessions ------------------------------------------------------------------------------------------

bool GameApplication::shouldStartNewSession() {
    // Empty means that no stay in the background has been recorded since the last session start,
    // so there is nothing to measure and the current session goes on.
    if (backgroundDate.empty()) return false;
    const int64_t seconds = Rewards::differenceBetweenDates(backgroundDate, Rewards::currentDateStr());
    // The division drops the rest of a minute: 359 seconds give 5 and keep the session, 360 give 6
    // and start a new one. A zero or negative difference, as after the clock was set back, keeps
    // the session too.
    return seconds / 60 > kSessionMinutes;
}

void GameApplication::onSessionStart() {
    sessionId = Tools::getIMEI();
    // Clearing the date makes one stay count for one session at most; a later check finds it empty
    // until the application goes into the background again.
    backgroundDate.clear();
    SmartLogger::log("GameApplication::onSessionStart - session %s", sessionId.c_str());
    const std::string popular = machineListText("StagesOnPopularTab");
    const std::string favorites = machineListText("StagesOnFavoriteTab");
    const std::string recent = machineListText("StagesOnRecentTab");
    DailySale::getInstance()->setSaleShownThisSession(false);

    // Formatted once, so both SESSION_START reports below carry the same balance text.
    const std::string balance = balanceText();
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(balance), "balance");
    parameters->setObject(Integer::create(g_nPageState), "open_into_page_state");
    parameters->setObject(String::create(popular), "stages_on_popular_tab");
    parameters->setObject(String::create(favorites), "stages_on_favorites_tab");
    parameters->setObject(String::create(recent), "stages_on_recent_tab");
    parameters->setObject(String::create(sessionId), "session_id");
    AnalyticX::reportQXEvent("SESSION_START", parameters);

    nlohmann::json social = nlohmann::json::object();
    // The balance goes in as text with one decimal, while gems, black diamonds and the page state
    // go in as JSON numbers. Whoever reads the event has to expect that difference.
    social["balance"] = balance;
    social["gems"] = g_rMyGems;
    social["black_diamonds"] = g_rMyBlackDiamonds;
    social["open_into_page_state"] = g_nPageState;
    AnalyticX::reportEventFB("SESSION_START", social.dump());

    Dictionary* notifications = Dictionary::create();
    notifications->setObject(Integer::create(AppSettings::getNotificationsState() ? 1 : 0), "button_status");
    AnalyticX::reportQXEvent("NOTIFICATIONS_ENABLED", notifications);
}

void GameApplication::setSpinId(const std::string& id) {
    spinId = id.empty() ? std::string(kEmptySpinId) : id;
}

// The test is repeated here because spinId may still be empty when setSpinId has not been called
// yet.
std::string GameApplication::getSpinId() const {
    return spinId.empty() ? std::string(kEmptySpinId) : spinId;
}

// ---- versions ------------------------------------------------------------------------------------------

bool GameApplication::checkVersionChanged() {
    const std::string saved = AppSettings::loadVersionApp();
    const std::string running = Tools::getVersionApp();
    // No saved version counts as a change, so a first run takes the path below as well. Equal
    // versions return the flag rather than false, so a change found by an earlier call is still
    // reported until trackWhatsNew lowers the flag.
    if (!saved.empty() && saved == running) return versionChanged;
    // From here on the saved and running versions match, and versionChanged is what carries the
    // news to later calls.
    AppSettings::saveVersionApp(running);
    AppSettings::setLastUpdateDate(Rewards::currentDateWithoutTime());
    AppSettings::setSeenUpdateAvailable(false);
    versionChanged = true;
    return true;
}

void GameApplication::updateCurrentVersion() {
    AppSettings::setAppVersion();
    AppSettings::setLastUpdateDate(Rewards::currentDateWithoutTime());
    AppSettings::setSeenUpdateAvailable(false);
}

// ---- level, experience and the wallet ------------------------------------------------------------------

float GameApplication::getNeededScoreForNextLevel() const {
    // The result is the width of one level, not a running total: level 1 needs (1 - 0) * 200 =
    // 200, level 2 needs (8 - 1) * 200 = 1400 and level 3 needs (27 - 8) * 200 = 3800. The widths
    // up to level n add up to 200 * n cubed, so the first two make 1600.
    const double level = g_nLevel;
    return static_cast<float>((std::pow(level, 3.0) - std::pow(level - 1.0, 3.0)) * 200.0);
}

// Experience is the sum of the bets itself; this class derives it on demand from the same global
// that saveHistoryVariables stores.
double GameApplication::getCurrentExperience() const {
    return g_rSumTotalBet;
}

// Writes the five values of saveValuesBeforeExit and also the sum of bets, on which the experience
// rests.
void GameApplication::saveHistoryVariables() {
    AppSettings::setJackpot(g_rJackpot);
    AppSettings::setBalance(g_rMyBalance);
    AppSettings::setGems(g_rMyGems);
    AppSettings::setBlackDiamonds(g_rMyBlackDiamonds);
    AppSettings::setLevel(g_nLevel);
    AppSettings::setSumTotalBets(g_rSumTotalBet);
}

void GameApplication::restoreAfterStoreDamage() {
    qx::KeyValueStoreRecovery recovery;
    // Without a recorded recovery the method ends here, with no log line and no message, so it can
    // be called on a normal start.
    if (!KeyValueStore::getInstance()->takeRecovery(recovery)) return;
    // Newest first: the store kept its rows and the snapshot's keys; the full backup gives what they lack (when
    // no commit came after it), and the defaults backup what is still missing of its six values.
    BackupManager* backup = BackupManager::sharedManager();
    // A missing backup manager counts as zero values filled, and the defaults backup below still
    // gets its turn.
    const size_t fromBackup = backup ? backup->fillDamagedStore() : 0;
    const std::vector<std::string> restored = AppSettings::restoreLostDefaults();
    SmartLogger::log(
        "GameApplication::restoreAfterStoreDamage - the saved game was damaged (%s): %zu values kept (%zu of them "
        "from the snapshot), %zu from the backup, %zu put back from the defaults backup; the damaged file is kept "
        "as %s",
        recovery.reason.c_str(), recovery.keptRows, recovery.fromSnapshot, fromBackup, restored.size(),
        recovery.movedTo.empty() ? "(left in place)" : recovery.movedTo.c_str());
    // Shown for each recovery taken, whatever the counts in the log line above say.
    Tools::displayMessage("Part of your saved game was damaged. We restored what we could.", "Saved game repaired");
}

void GameApplication::loadHistoryVariables() {
    // Comes first, so the defaults are defined before the wallet and the getters below read from
    // the settings.
    AppSettings::defineUserDefaults();
    Wallet::loadStored();
    g_nLevel = AppSettings::getLevel();
    g_rJackpot = AppSettings::getJackpot();
    g_rSumTotalBet = AppSettings::getSumTotalBets();
    g_nSuperSpinCount = AppSettings::getSuperSpinCount();
}

void GameApplication::reportAppClose() {}

void GameApplication::onClose() {
    SmartLogger::log("____ EXIT METHOD CALLED!! ____");
    // The report goes out before the task manager is purged, so one that is sent through
    // TaskManager still finds it. With no actionNode the report is skipped and the purge still
    // happens.
    if (actionNode) actionNode->reportAppClose();
    TaskManager::purgeTaskManager();
}
