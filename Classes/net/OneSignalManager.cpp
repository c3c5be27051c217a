/*
 * Forwards tags and the subscription switch to static methods of a Java class through JNI, and
 * fills two tags from a server reply. The request goes out through TaskManager with a block as its
 * target; the block passes the reply to responseForOneSignalSegment, which calls sendTag for each
 * usable field.
 */
#include "net/OneSignalManager.h"

#include <rapidjson/document.h>

#include "data/AppSettings.h"
#include "data/DataTools.h"
#include "data/HttpResponse.h"
#include "data/ParseUtils.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/TZBlock.h"
#include "net/TaskManager.h"
#include "platform/jni/JniHelper.h"

using namespace qx;

namespace {

const char* const kOneSignalClass = "com/kestrova/quorvex/utils/OneSignalManager";

}  // namespace

void OneSignalManager::sendTag(const std::string& key, const std::string& value) {
    // The signature stands for two strings in and void out; it has to match both the Java method
    // and the arguments, or JNI finds no method.
    JniHelper::callStaticVoidMethod(kOneSignalClass, "sendTag", "(Ljava/lang/String;Ljava/lang/String;)V", key, value);
}

void OneSignalManager::setSubscription(bool subscribed) {
    JniHelper::callStaticVoidMethod(kOneSignalClass, "setSubscription", "(Z)V", subscribed);
}

void OneSignalManager::getDeviceSegmentFromServerAndSendOneSignalTag() {
    // A static service has no object of its own to receive the reply: a one-shot block stands in.
    using Block = TZBlock<void(Ref*)>;
    Block* block = Block::createRetained([](Ref* response) { responseForOneSignalSegment(response); });
    const std::string body = DataTools::mapToPOST(AppSettings::getDefaultServerParams());
    TaskManager::getTaskManager()->postURL(g_baseApiUrl + "getonesignalusersegment.php", body,
                                           "OneSignalSegmentRequest", block, callfuncO_selector(Block::execute),
                                           TaskManager::POOL_REQUESTS);
    // Gives back the reference from createRetained, only after postURL has been handed the block
    // as its target.
    block->release();
}

void OneSignalManager::responseForOneSignalSegment(Ref* response) {
    rapidjson::Document document;
    if (!ReplyReader::read(response, document, "OneSignalManager::responseForOneSignalSegment")) return;
    auto segment = document.FindMember("segment");
    // A missing or non-text segment is passed over without stopping the ltv step.
    if (segment != document.MemberEnd() && segment->value.IsString()) sendTag("segment", segment->value.GetString());
    auto ltv = document.FindMember("ltv");
    if (ltv != document.MemberEnd() && !ltv->value.IsNull()) {
        sendTag("ltv", std::to_string(ParseUtils::parseDocumentInt(ltv->value, 0)));
    }
}
