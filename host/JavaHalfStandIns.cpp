#include "JavaHalfStandIns.h"

#include "platform/jni/JniHelper.h"

namespace host {
namespace {

constexpr const char* kTools = "com/kestrova/quorvex/utils/Tools";
constexpr const char* kIdentifiers = "com/kestrova/quorvex/utils/UUIDManager";
constexpr const char* kString = "()Ljava/lang/String;";

void answerText(const char* cls, const char* method, std::string value) {
    qx::JniHelper::registerStandIn(cls, method, kString,
                                   [value](const std::vector<qx::JniValue>&) { return qx::JniValue(value); });
}

}  // namespace

void registerJavaHalfStandIns(const HostOptions& o) {
    const bool connected = o.connected;
    qx::JniHelper::registerStandIn(kTools, "isConnectedToInternet", "()Z",
                                   [connected](const std::vector<qx::JniValue>&) { return qx::JniValue(connected); });
    answerText(kTools, "getVersionName", o.versionName);
    answerText(kTools, "getPlatform", o.platform);
    answerText(kTools, "getOsVersion", o.osVersion);
    answerText(kTools, "getDeviceModel", o.deviceModel);
    answerText(kIdentifiers, "getDeviceIdentifier", o.deviceId);
}

}  // namespace host
