/*
 * Sends the two machine questions through the task manager and drops a repeat call while the same
 * question is pending. The open question is built by the hub, the locked one here. The flags are
 * file statics, so they hold for the whole process, and a question stays blocked until its setter
 * is called with false.
 */
#include "net/TimedMachinesFetcher.h"

#include <map>
#include <string>

#include "data/AppSettings.h"
#include "data/DataTools.h"
#include "data/DeviceBridge.h"
#include "data/SmartLogger.h"
#include "net/TaskManager.h"

namespace {

bool s_processingRequest = false;
bool s_processingLockRequest = false;

}  // namespace

void TimedMachinesFetcher::getOpenMachinesRequest() {
    if (s_processingRequest) return;
    // Raised before the hub is called: a reply handled within that call could then still clear it,
    // whereas raising it afterwards would leave it up.
    s_processingRequest = true;
    SmartLogger::log("TimedMachinesFetcher:: call TaskManager");
    TaskManager::getTaskManager()->openMachines();
}

void TimedMachinesFetcher::getLockedMachinesRequest() {
    if (s_processingLockRequest) return;
    s_processingLockRequest = true;
    std::map<std::string, std::string> parameters = AppSettings::getDefaultServerParams();
    parameters["deviceid"] = DeviceBridge::getIMEI();
    TaskManager* hub = TaskManager::getTaskManager();
    // The hub is both sender and callback target, since this class has no instances to receive a
    // reply.
    hub->postURL(g_baseApiUrl + kLockedMachinesEndpoint, DataTools::mapToPOST(parameters), "LOCKED_MACHINES_REQUEST",
                 hub, callfuncO_selector(TaskManager::responseLockedMachinesRequest), TaskManager::POOL_REQUESTS);
}

void TimedMachinesFetcher::setProcessingRequest(bool processing) {
    s_processingRequest = processing;
}

void TimedMachinesFetcher::setProcessingLockRequest(bool processing) {
    s_processingLockRequest = processing;
}

bool TimedMachinesFetcher::isProcessingRequest() {
    return s_processingRequest;
}

bool TimedMachinesFetcher::isProcessingLockRequest() {
    return s_processingLockRequest;
}
