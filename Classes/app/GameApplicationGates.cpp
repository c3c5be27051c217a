// The three server gates of the launch: the game lock, the restore after cheating and the kill switch.
// Each is asked once per launch and never waited for; TaskManager's handlers store the answers, and the
// lobby reads what they stored when it is built and observes the notifications they post.

#include <string>

#include "app/GameApplication.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The common parameters and nothing else, to the endpoint, on the request pool.
void askGate(const char* method, const char* endpoint, const char* tag, SEL_CallFuncO handler) {
    SmartLogger::log("GameApplication::%s - asking %s", method, endpoint);
    TaskManager* hub = TaskManager::getTaskManager();
    hub->postURL(g_baseApiUrl + endpoint, Tools::mapToPOST(AppSettings::getDefaultServerParams()), tag, hub, handler,
                 TaskManager::POOL_REQUESTS);
}

}  // namespace

void GameApplication::checkIsVelloraGameLock() {
    askGate("checkIsVelloraGameLock", "getvelloragamelocked.php", "GET_IS_GAME_LOCKED",
            callfuncO_selector(TaskManager::responseCheckIsVelloraGameLock));
}

void GameApplication::checkIfToRestorePlayerInfoAfterCheat() {
    askGate("checkIfToRestorePlayerInfoAfterCheat", "getplayerinfo.php", "GET_PLAYER_INFO",
            callfuncO_selector(TaskManager::responseCheckIfToRestorePlayerInfoAfterCheat));
}

void GameApplication::pollKillSwitch() {
    askGate("pollKillSwitch", "shouldkillapp.php", "POLL_KILL_SWITCH",
            callfuncO_selector(TaskManager::responseKillSwitch));
}

// Without a connection the last answer decides, but only an answer given to this very app version that
// the server marked as holding offline too.
void GameApplication::runKillSwitchOfflineRule() {
    Dictionary* answer = AppSettings::getDictionaryForKey("app_kill_switch");
    if (!answer) {
        SmartLogger::log("GameApplication::runKillSwitchOfflineRule - offline, no stored answer");
        return;
    }
    auto* kill = dynamic_cast<Bool*>(answer->objectForKey("should_kill_app"));
    auto* offline = dynamic_cast<Bool*>(answer->objectForKey("offline_enforcement"));
    auto* version = dynamic_cast<String*>(answer->objectForKey("app_version"));
    const std::string running = Tools::getVersionApp();
    if (!kill || !offline || !version || version->getString() != running) {
        SmartLogger::log("GameApplication::runKillSwitchOfflineRule - offline, the stored answer does not count for %s",
                         running.c_str());
        return;
    }
    if (offline->getValue()) launchFlags.killApp = kill->getValue();
    SmartLogger::log("GameApplication::runKillSwitchOfflineRule - offline, enforced %d: kill %d", offline->getValue(),
                     launchFlags.killApp);
}
