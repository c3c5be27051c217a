// The hub's server-machine replies: the machines the server opens to the player for a while or for good,
// and the machines it locks for a while or whose permanent unlock it takes back. The lists replace the
// stored ones whole; the screens hear of them through "GOT_SERVER_MACHINES_EVENT".

#include <map>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/DataTools.h"
#include "data/DeviceBridge.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/ServerMachineData.h"
#include "data/SmartLogger.h"
#include "net/TaskManager.h"
#include "net/TimedMachinesFetcher.h"

namespace {

constexpr const char* kUnknownDate = "UNKNOWN_DATE";

// One element of a machines list. False (logged) when the element is not an object, its name (and, when
// asked, its end date) is not a text, or "is_permanent" is there and not a bool.
bool readMachine(const rapidjson::Value& element, bool withDate, ServerMachineData& machine, bool& permanent,
                 const char* handler) {
    permanent = false;
    bool readable = element.IsObject() && ReplyReader::readString(element, "machine_name", machine.machineName);
    if (readable && withDate) readable = ReplyReader::readString(element, "endDate", machine.endDate);
    if (readable && ReplyReader::has(element, "is_permanent")) {
        readable = ReplyReader::readBool(element, "is_permanent", permanent);
    }
    if (!readable) {
        SmartLogger::log("TaskManager::%s - Parse Error: a machine of the wrong shape, the reply is dropped", handler);
    }
    return readable;
}

}  // namespace

void TaskManager::openMachines() {
    std::map<std::string, std::string> parameters = AppSettings::getDefaultServerParams();
    parameters["deviceid"] = DeviceBridge::getIMEI();
    postURL(g_baseApiUrl + TimedMachinesFetcher::kOpenMachinesEndpoint, DataTools::mapToPOST(parameters),
            "OpenMachines", this, callfuncO_selector(TaskManager::openMachinesResponse), POOL_REQUESTS);
}

void TaskManager::openMachinesResponse(qx::Ref* reply) {
    // Whatever the reply, the question is answered: the fetcher may ask again.
    TimedMachinesFetcher::setProcessingRequest(false);
    const HttpResponse* response = ReplyReader::answered(reply);
    if (!response || response->getBody() == "null") return;
    rapidjson::Document document;
    if (!ReplyReader::readBody(response->getBody(), document, "TaskManager::openMachinesResponse")) return;
    auto list = document.FindMember("openMachines");
    if (list == document.MemberEnd() || !list->value.IsArray()) {
        SmartLogger::log("TaskManager::openMachinesResponse - Parse Error: no \"openMachines\" array");
        return;
    }
    std::vector<ServerMachineData> opened;
    for (const rapidjson::Value& element : list->value.GetArray()) {
        ServerMachineData machine;
        bool permanent = false;
        if (!readMachine(element, true, machine, permanent, "openMachinesResponse")) return;
        if (permanent) {
            AppSettings::setIsStagePermanentlyUnlocked(machine.machineName, true);
        } else {
            opened.push_back(machine);
        }
    }
    AppSettings::setServerUnlockedMachines(opened);
    qx::NotificationCenter::getInstance()->postNotification(TimedMachinesFetcher::kServerMachinesEvent);
}

void TaskManager::responseLockedMachinesRequest(qx::Ref* reply) {
    TimedMachinesFetcher::setProcessingLockRequest(false);
    const HttpResponse* response = ReplyReader::answered(reply);
    if (!response) {
        qx::NotificationCenter::getInstance()->postNotification(TimedMachinesFetcher::kServerMachinesEvent);
        return;
    }
    if (response->getBody() == "null") return;
    rapidjson::Document document;
    if (!ReplyReader::readBody(response->getBody(), document, "TaskManager::responseLockedMachinesRequest")) return;
    // No list, or an empty one, keeps the stored locks as they are.
    auto list = document.FindMember("lockedMachines");
    if (list == document.MemberEnd() || !list->value.IsArray() || list->value.Empty()) return;
    std::vector<ServerMachineData> locked;
    for (const rapidjson::Value& element : list->value.GetArray()) {
        ServerMachineData machine;
        bool permanent = false;
        if (!readMachine(element, false, machine, permanent, "responseLockedMachinesRequest")) return;
        if (permanent) {
            AppSettings::setIsStagePermanentlyUnlocked(machine.machineName, false);
        } else {
            machine.endDate = kUnknownDate;
            locked.push_back(machine);
        }
    }
    AppSettings::setServerLockedMachines(locked);
    qx::NotificationCenter::getInstance()->postNotification(TimedMachinesFetcher::kServerMachinesEvent);
}
