/*
 * Feeds one stored flag in AppSettings from two sources: a purchase event seen while the app runs
 * and a server reply. The shared object is built on first use and registers for the purchase event
 * only then, so the accessor must have been called before a purchase can be noticed. The server
 * query is started separately by fetchIsPayingUser, whose reply comes back to
 * fetchIsPayingUserResponse.
 */
#include "tools/PayingUserStatusService.h"

#include <rapidjson/document.h>

#include <new>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

PayingUserStatusService* s_sharedService = nullptr;

}  // namespace

PayingUserStatusService* PayingUserStatusService::sharedPayingUserStatusService() {
    if (!s_sharedService) {
        s_sharedService = new (std::nothrow) PayingUserStatusService();
        if (s_sharedService) {
            NotificationCenter::getInstance()->addObserver(
                s_sharedService, notification_selector(PayingUserStatusService::onPurchaseSuccessfulDuringAppRunning),
                "PURCHASE_COMPLETED_SUCCESSFULLY_EVENT");
        }
    }
    return s_sharedService;
}

// Observers are removed while the pointer is still valid. The macro then nulls it, so a later
// accessor call builds and registers a new object.
void PayingUserStatusService::releasePayingUserStatusService() {
    if (!s_sharedService) return;
    NotificationCenter::getInstance()->removeAllObservers(s_sharedService);
    QX_SAFE_RELEASE_NULL(s_sharedService);
}

PayingUserStatusService::~PayingUserStatusService() {
    NotificationCenter::getInstance()->removeAllObservers(this);
}

void PayingUserStatusService::onPurchaseSuccessfulDuringAppRunning(Ref* object) {
    (void)object;
    AppSettings::setIsPayingUser(true);
}

void PayingUserStatusService::fetchIsPayingUser() {
    const std::string body = Tools::mapToPOST(AppSettings::getDefaultServerParams());
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + "getispayinguser.php", body, "Paying user status service",
                                           this, callfuncO_selector(PayingUserStatusService::fetchIsPayingUserResponse),
                                           TaskManager::POOL_REQUESTS);
}

void PayingUserStatusService::fetchIsPayingUserResponse(Ref* response) {
    rapidjson::Document document;
    if (!ReplyReader::read(response, document, "PayingUserStatusService::fetchIsPayingUserResponse")) return;
    auto member = document.FindMember("ispayinguser");
    if (member == document.MemberEnd() || member->value.IsNull()) return;
    // The reply overwrites the stored flag: a JSON number 1 is not the value true, so it clears
    // it.
    AppSettings::setIsPayingUser(member->value.IsTrue());
}
