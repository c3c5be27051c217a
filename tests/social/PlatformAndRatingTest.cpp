// The two small bridges to the Java half: the store platform's answer and the rating library's significant
// events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AppSettings.h"
#include "data/PlatformTools.h"
#include "platform/jni/JniHelper.h"
#include "social/Appirater.h"
#include "support/GameTest.h"

namespace {

constexpr const char* kTools = "com/kestrova/quorvex/utils/Tools";
constexpr const char* kGetPlatform = "getPlatform";
constexpr const char* kString = "()Ljava/lang/String;";

class PlatformAndRatingTest : public qxtest::GameTest {};

TEST_F(PlatformAndRatingTest, ThePlatformIsTheJavaHalfsAnswerAndEmptyWithoutIt) {
    struct Case {
        const char* what;
        bool standIn;
        qx::JniValue answer;
        std::string platform;
    };
    const Case cases[] = {
        {"the Amazon build", true, qx::JniValue(std::string("AMAZON")), "AMAZON"},
        {"the Google Play build", true, qx::JniValue(std::string("GOOGLE")), "GOOGLE"},
        {"a null string", true, qx::JniValue(), ""},
        {"no such method", false, qx::JniValue(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlatformTools::forgetPlatform();
        qx::JniHelper::unregisterStandIn(kTools, kGetPlatform, kString);
        if (c.standIn) {
            const qx::JniValue answer = c.answer;
            qx::JniHelper::registerStandIn(kTools, kGetPlatform, kString,
                                           [answer](const std::vector<qx::JniValue>&) { return answer; });
        }
        EXPECT_EQ(PlatformTools::getPlatform(), c.platform);
        EXPECT_EQ(AppSettings::getDefaultServerParams()["platform"], c.platform) << "the requests carry it";
        if (!c.standIn) {
            EXPECT_TRUE(logged("---JNI METHOD NOT FOUND---"));
        }
    }
}

TEST_F(PlatformAndRatingTest, EachSignificantMomentReachesTheRatingLibraryWhenThereIsOne) {
    Appirater::resetSignificantEventCount();
    Appirater::userDidSignificantEvent();
    EXPECT_EQ(Appirater::getSignificantEventCount(), 1) << "without the library only the count moves";
    EXPECT_TRUE(logged("no rating library"));

    int moments = 0;
    qx::JniHelper::registerStandIn(Appirater::kJavaClass, Appirater::kJavaMethod, Appirater::kJavaSignature,
                                   [&moments](const std::vector<qx::JniValue>&) {
                                       ++moments;
                                       return qx::JniValue();
                                   });
    Appirater::userDidSignificantEvent(true);
    Appirater::userDidSignificantEvent();
    EXPECT_EQ(moments, 2);
    EXPECT_EQ(Appirater::getSignificantEventCount(), 3);
}

}  // namespace
