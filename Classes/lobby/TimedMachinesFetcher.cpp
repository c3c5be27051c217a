/*
 * Asks the server which machines are open and which are locked, and stores the answers in
 * AppSettings. The two requests run independently, each with its own flag that drops a repeated
 * call while a reply is awaited. TaskManager hands a reply to the shared responder, which passes
 * it to the matching static handler. The handler reads the JSON, sets permanent machines one by
 * one, stores the rest as a list, posts kServerMachinesEvent and clears its flag.
 */
#include "lobby/TimedMachinesFetcher.h"

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/ServerMachineData.h"
#include "net/HttpResponse.h"
#include "net/SmartLogger.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

namespace {

// Raised when a request is sent and lowered at the end of its response handler.
bool s_processingRequest = false;
bool s_processingLockRequest = false;

// The target the hub hands the replies to; lives for the process.
class ServerMachinesResponder : public qx::Ref {
public:
    static ServerMachinesResponder* shared() {
        // Never deleted: the request is given this object as its target, so it has to be there
        // whenever the reply arrives.
        static ServerMachinesResponder* responder = new ServerMachinesResponder();
        return responder;
    }
    // The selector needs a member function of a Ref, so these two only forward to the static
    // handlers.
    void onOpenMachines(qx::Ref* reply) { TimedMachinesFetcher::openMachinesResponse(reply); }
    void onLockedMachines(qx::Ref* reply) { TimedMachinesFetcher::responseLockedMachinesRequest(reply); }
};

std::string requestBody() {
    std::map<std::string, std::string> parameters = AppSettings::getDefaultServerParams();
    // Set after the defaults are copied, so it replaces a "deviceid" they may already hold.
    parameters["deviceid"] = Tools::getIMEI();
    return Tools::mapToPOST(parameters);
}

// The reply's array under key; null when the body is "null", does not parse or holds no array there.
nlohmann::json machinesOf(const HttpResponse* response, const char* key, const char* who) {
    const std::string& body = response->getBody();
    if (body == "null") return nullptr;
    // With exceptions turned off, broken text comes back as a discarded value, which the next line
    // tests.
    nlohmann::json root = nlohmann::json::parse(body, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        SmartLogger::log("TimedMachinesFetcher::%s - Parse Error", who);
        return nullptr;
    }
    auto found = root.find(key);
    if (found == root.end() || !found->is_array()) {
        SmartLogger::log("TimedMachinesFetcher::%s - no %s array in the reply", who, key);
        return nullptr;
    }
    return *found;
}

// The element's text under key; false when the element is not an object or the field is not a text.
bool textOf(const nlohmann::json& element, const char* key, std::string& text) {
    if (!element.is_object()) return false;
    auto found = element.find(key);
    if (found == element.end() || !found->is_string()) return false;
    text = found->get<std::string>();
    return true;
}

// A missing field, or one that is not a boolean, such as 1 or "true", counts as not permanent. The
// type is tested first because get<bool> throws on another type.
bool isPermanent(const nlohmann::json& element) {
    auto found = element.find("is_permanent");
    return found != element.end() && found->is_boolean() && found->get<bool>();
}

}  // namespace

void TimedMachinesFetcher::getOpenMachinesRequest() {
    if (s_processingRequest) return;
    s_processingRequest = true;
    SmartLogger::log("TimedMachinesFetcher:: call TaskManager");
    ServerMachinesResponder* responder = ServerMachinesResponder::shared();
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + kOpenMachinesEndpoint, requestBody(), "OpenMachines",
                                           responder, callfuncO_selector(ServerMachinesResponder::onOpenMachines));
}

void TimedMachinesFetcher::getLockedMachinesRequest() {
    if (s_processingLockRequest) return;
    s_processingLockRequest = true;
    ServerMachinesResponder* responder = ServerMachinesResponder::shared();
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + kLockedMachinesEndpoint, requestBody(),
                                           "LOCKED_MACHINES_REQUEST", responder,
                                           callfuncO_selector(ServerMachinesResponder::onLockedMachines));
}

// A failed or unreadable reply changes no setting and posts no event. An empty array does count:
// it stores an empty list, so machines opened earlier by the server drop out of it.
void TimedMachinesFetcher::openMachinesResponse(qx::Ref* reply) {
    auto* response = dynamic_cast<HttpResponse*>(reply);
    if (response && response->getStatus() == 200) {
        nlohmann::json machines = machinesOf(response, "openMachines", "openMachinesResponse");
        if (machines.is_array()) {
            std::vector<ServerMachineData> opened;
            for (const nlohmann::json& element : machines) {
                std::string name;
                std::string endDate;
                // One bad element is skipped and the rest are still used. The end date must be
                // present as text even for a permanent machine, though it is then not used.
                if (!textOf(element, "machine_name", name) || name.empty() || !textOf(element, "endDate", endDate)) {
                    SmartLogger::log("TimedMachinesFetcher::openMachinesResponse - skipped an element: %s",
                                     element.dump().c_str());
                    continue;
                }
                if (isPermanent(element)) {
                    AppSettings::setIsStagePermanentlyUnlocked(name, true);
                } else {
                    opened.emplace_back(name, endDate);
                }
            }
            // Stored before the event goes out, so its observers find the new list.
            AppSettings::setServerUnlockedMachines(opened);
            qx::NotificationCenter::getInstance()->postNotification(kServerMachinesEvent);
        }
    }
    // Failed replies come through here too; with the flag left up, getOpenMachinesRequest would
    // return at once from then on.
    setProcessingRequest(false);
}

void TimedMachinesFetcher::responseLockedMachinesRequest(qx::Ref* reply) {
    auto* response = dynamic_cast<HttpResponse*>(reply);
    if (!response || response->getStatus() != 200) {
        // Here a failed request still posts the event, unlike in openMachinesResponse, so
        // observers waiting on this reply hear that it is over.
        qx::NotificationCenter::getInstance()->postNotification(kServerMachinesEvent);
    } else {
        nlohmann::json machines = machinesOf(response, "lockedMachines", "responseLockedMachinesRequest");
        // An empty array leaves the stored list as it was and posts nothing, where the open
        // machines' handler would store the empty list.
        if (machines.is_array() && !machines.empty()) {
            std::vector<ServerMachineData> locked;
            for (const nlohmann::json& element : machines) {
                std::string name;
                if (!textOf(element, "machine_name", name) || name.empty()) {
                    SmartLogger::log("TimedMachinesFetcher::responseLockedMachinesRequest - skipped an element: %s",
                                     element.dump().c_str());
                    continue;
                }
                if (isPermanent(element)) {
                    // Takes back the same per-machine setting that openMachinesResponse turns on.
                    AppSettings::setIsStagePermanentlyUnlocked(name, false);
                } else {
                    // No end date is read from a locked element, so a fixed text fills that place.
                    locked.emplace_back(name, "UNKNOWN_DATE");
                }
            }
            AppSettings::setServerLockedMachines(locked);
            qx::NotificationCenter::getInstance()->postNotification(kServerMachinesEvent);
        }
    }
    setProcessingLockRequest(false);
}

// Moves only the flag. A request already sent goes on, so lowering it early lets a second one run
// beside the first.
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
