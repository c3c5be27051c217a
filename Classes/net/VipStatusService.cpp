#include "net/VipStatusService.h"

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "net/HttpResponse.h"
#include "net/ReplyReader.h"
#include "net/SmartLogger.h"
#include "net/TaskManager.h"
#include "tools/Tools.h"

VipStatusService* VipStatusService::sharedVipStatusService() {
    static VipStatusService* instance = new VipStatusService();
    return instance;
}

void VipStatusService::fetchIsVipUnlockedByServer() {
    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    fields["deviceid"] = Tools::getIMEI();
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + "getisvipunlocked.php", Tools::mapToPOST(fields),
                                           "isVipUnlocked", this,
                                           callfuncO_selector(VipStatusService::responseIsVipUnlockedByServer));
}

void VipStatusService::responseIsVipUnlockedByServer(qx::Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "VipStatusService::responseIsVipUnlockedByServer")) return;
    bool unlocked = false;
    if (!ReplyReader::readBool(document, "isvipunlocked", unlocked)) {
        SmartLogger::log("VipStatusService::responseIsVipUnlockedByServer - Parse Error");
        return;
    }
    if (unlocked) qx::NotificationCenter::getInstance()->postNotification("VIP_UNLOCKED_BY_SERVER");
}

void VipStatusService::fetchVipStatus() {
    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    fields["deviceid"] = Tools::getIMEI();
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + "getvipstatus.php", Tools::mapToPOST(fields), kStatusReplyTag,
                                           this, callfuncO_selector(VipStatusService::responseVipStatus));
}

void VipStatusService::responseVipStatus(qx::Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "VipStatusService::responseVipStatus")) return;
    bool isVip = false;
    if (ReplyReader::readBool(document, "isvip", isVip)) {
        m_isVip = isVip;
    } else {
        SmartLogger::log("VipStatusService::responseVipStatus - no bool \"isvip\": the VIP flag stays %s",
                         m_isVip ? "on" : "off");
    }
    qx::NotificationCenter::getInstance()->postNotification(kReceivedStatusEvent);
}
