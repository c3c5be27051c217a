#include "data/PlatformTools.h"

#include "platform/jni/JniHelper.h"

std::string PlatformTools::getPlatform() {
    return qx::JniHelper::callStaticStringMethod("com/kestrova/quorvex/utils/Tools", "getPlatform",
                                                 "()Ljava/lang/String;");
}
