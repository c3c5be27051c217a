// The Java half through the JNI helper's stand-ins: what each bridge answers when its Java method is
// missing, what it sends when it is there, and the caching of the device facts.
//
// The device-fact caches live for the whole process, so each one is filled by exactly one test below (its
// lifecycle test); the other tests never register their Java methods.

#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/jni/JniHelper.h"
#include "support/EngineTest.h"
#include "tools/Tools.h"

namespace {

const char* const kTools = "com/kestrova/quorvex/utils/Tools";
const char* const kUUIDManager = "com/kestrova/quorvex/utils/UUIDManager";
const char* const kNotFound = "---JNI METHOD NOT FOUND---";

class JavaBridgeTest : public qxtest::EngineTest {
protected:
    // A stand-in answering whatever *answer holds at the time of the call.
    void answerWith(const char* cls, const char* method, const char* signature, const qx::JniValue* answer) {
        qx::JniHelper::registerStandIn(cls, method, signature,
                                       [answer](const std::vector<qx::JniValue>&) { return *answer; });
    }

    size_t calls(const char* cls, const char* method) const { return qx::JniHelper::countCalls(cls, method); }
};

TEST_F(JavaBridgeTest, MissingJavaMethodsGiveTheNeutralAnswerAndAreLogged) {
    struct BridgeCase {
        const char* method;
        std::function<std::string()> call;  // the answer as text, "-" for void calls
        const char* expected;
    };
    const std::vector<BridgeCase> cases = {
        {"isConnectedToInternet", [] { return std::to_string(Tools::isConnectedToInternet()); }, "1"},
        {"isConnectedToInternet", [] { return std::to_string(Tools::canDownloadThemes()); }, "1"},
        {"copyFile", [] { return std::to_string(Tools::copyFile("/a", "/b")); }, "0"},
        {"getSharedPreferencesFilePath", [] { return Tools::getSharedPreferencesFilePath(); }, ""},
        {"getExtStorageDefaultsBackupFilePath", [] { return Tools::getExtStorageDefaultsBackupFilePath(); }, ""},
        {"deleteRecursive",
         [] {
             Tools::deleteRecursive("/tmp/x");
             return std::string("-");
         },
         "-"},
        {"printFile",
         [] {
             Tools::printFile("/tmp/x");
             return std::string("-");
         },
         "-"},
        {"restartApplication",
         [] {
             Tools::restartApplication();
             return std::string("-");
         },
         "-"},
        {"showUserDataRestoreDialog",
         [] {
             Tools::showUserDataRestoreDialog();
             return std::string("-");
         },
         "-"},
    };
    for (const BridgeCase& c : cases) {
        const size_t before = logCount(kNotFound);
        EXPECT_EQ(c.call(), c.expected) << c.method;
        EXPECT_EQ(logCount(kNotFound), before + 1) << c.method;
        EXPECT_GE(calls(kTools, c.method), 1u) << c.method;
    }
}

TEST_F(JavaBridgeTest, BridgesSendTheirArgumentsAndReturnJavaAnswers) {
    qx::JniValue online(false);
    answerWith(kTools, "isConnectedToInternet", "()Z", &online);
    EXPECT_FALSE(Tools::isConnectedToInternet());
    EXPECT_FALSE(Tools::canDownloadThemes());
    online = qx::JniValue(true);
    EXPECT_TRUE(Tools::canDownloadThemes()) << "connectivity is asked at every call";

    qx::JniValue copied(true);
    answerWith(kTools, "copyFile", "(Ljava/lang/String;Ljava/lang/String;)Z", &copied);
    EXPECT_TRUE(Tools::copyFile("/from", "/to"));
    qx::JniValue path(std::string("/data/prefs.xml"));
    answerWith(kTools, "getSharedPreferencesFilePath", "()Ljava/lang/String;", &path);
    EXPECT_EQ(Tools::getSharedPreferencesFilePath(), "/data/prefs.xml");

    const std::vector<qx::JniCall> record = jniCalls();
    const qx::JniCall* copy = nullptr;
    for (const auto& call : record) {
        if (call.methodName == "copyFile") copy = &call;
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->found);
    EXPECT_EQ(copy->args, (std::vector<qx::JniValue>{std::string("/from"), std::string("/to")}));
    EXPECT_FALSE(logged(kNotFound));
}

TEST_F(JavaBridgeTest, MessageBoxSendsTitleThenMessage) {
    std::vector<std::vector<qx::JniValue>> shown;
    qx::JniHelper::registerStandIn(kTools, "displayMessage", "(Ljava/lang/String;Ljava/lang/String;)V",
                                   [&shown](const std::vector<qx::JniValue>& args) {
                                       shown.push_back(args);
                                       return qx::JniValue();
                                   });
    Tools::displayMessage("Your game progress has been restored!", "Game Progress");
    Tools::displayMessage("no title", nullptr);
    Tools::displayMessage(nullptr, "a title alone shows nothing");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (std::vector<qx::JniValue>{std::string("Game Progress"),
                                                   std::string("Your game progress has been restored!")}));
    EXPECT_EQ(shown[1], (std::vector<qx::JniValue>{std::string(""), std::string("no title")}));

    // Without the Java dialog the engine's own message box stands in.
    qx::JniHelper::clearStandIns();
    Tools::displayMessage("offline", "Title");
    EXPECT_TRUE(logged("MessageBox: Title - offline"));
}

size_t countCalls(const char* cls, const char* method) {
    return qx::JniHelper::countCalls(cls, method);
}

// The caches live as long as the process: true when an earlier run of the test in this process
// (--gtest_repeat) already filled one, which leaves nothing to check. The probe's own call is forgotten.
bool alreadyKept(const std::function<std::string()>& ask) {
    const bool kept = !ask().empty();
    qx::JniHelper::clearCallRecord();
    return kept;
}

// One cached text fact through its whole life: missing, empty, then the first non-empty answer is kept.
void checkTextCache(const char* cls, const char* method, const std::function<std::string()>& ask) {
    const auto count = countCalls;
    EXPECT_EQ(ask(), "") << method << " missing";
    EXPECT_EQ(ask(), "") << method << " missing, asked again";
    EXPECT_EQ(count(cls, method), 2u) << method << ": a missing method is asked at every call";

    qx::JniValue answer(std::string(""));
    qx::JniHelper::registerStandIn(cls, method, "()Ljava/lang/String;",
                                   [&answer](const std::vector<qx::JniValue>&) { return answer; });
    EXPECT_EQ(ask(), "") << method << " empty answer";
    answer = qx::JniValue(std::string("first"));
    EXPECT_EQ(ask(), "first") << method << ": an empty answer is not kept";
    answer = qx::JniValue(std::string("second"));
    EXPECT_EQ(ask(), "first") << method << ": the first non-empty answer is kept";
    EXPECT_EQ(count(cls, method), 4u) << method << ": a kept answer is not asked for again";
    qx::JniHelper::unregisterStandIn(cls, method, "()Ljava/lang/String;");
}

TEST_F(JavaBridgeTest, VersionNameIsKeptAfterTheFirstNonEmptyAnswer) {
    const auto ask = [] { return Tools::getVersionApp(); };
    if (alreadyKept(ask)) GTEST_SKIP() << "getVersionName was kept by an earlier run in this process";
    checkTextCache(kTools, "getVersionName", ask);
    EXPECT_TRUE(logged(kNotFound));
}

TEST_F(JavaBridgeTest, OsVersionIsKeptAfterTheFirstNonEmptyAnswer) {
    const auto ask = [] { return Tools::getOsVersion(); };
    if (alreadyKept(ask)) GTEST_SKIP() << "getOsVersion was kept by an earlier run in this process";
    checkTextCache(kTools, "getOsVersion", ask);
}

TEST_F(JavaBridgeTest, DeviceModelIsKeptAfterTheFirstNonEmptyAnswer) {
    const auto ask = [] { return Tools::getDeviceModel(); };
    if (alreadyKept(ask)) GTEST_SKIP() << "getDeviceModel was kept by an earlier run in this process";
    checkTextCache(kTools, "getDeviceModel", ask);
}

TEST_F(JavaBridgeTest, DeviceIdentifierComesFromTheIdentifierManagerAndIsKept) {
    const auto ask = [] { return Tools::getIMEI(); };
    if (alreadyKept(ask)) GTEST_SKIP() << "getDeviceIdentifier was kept by an earlier run in this process";
    checkTextCache(kUUIDManager, "getDeviceIdentifier", ask);
    EXPECT_EQ(countCalls(kTools, "getDeviceIdentifier"), 0u);
}

TEST_F(JavaBridgeTest, InstallIdentifierIsKept) {
    const auto ask = [] { return Tools::getInstallID(); };
    if (alreadyKept(ask)) GTEST_SKIP() << "getInstallIdentifier was kept by an earlier run in this process";
    checkTextCache(kUUIDManager, "getInstallIdentifier", ask);
}

TEST_F(JavaBridgeTest, VersionCodeIsMinusOneUntilACallSucceeds) {
    if (Tools::getVersionCode() != -1) GTEST_SKIP() << "the version code was kept by an earlier run in this process";
    qx::JniHelper::clearCallRecord();
    EXPECT_EQ(Tools::getVersionCode(), -1);
    EXPECT_EQ(Tools::getVersionCode(), -1);
    qx::JniValue code(0);
    answerWith(kTools, "getVersionCode", "()I", &code);
    EXPECT_EQ(Tools::getVersionCode(), 0) << "0 is a real answer";
    code = qx::JniValue(215);
    EXPECT_EQ(Tools::getVersionCode(), 0);
    EXPECT_EQ(calls(kTools, "getVersionCode"), 3u);
}

TEST_F(JavaBridgeTest, GeneratedIdentifiersAreFreshVersionFourUuids) {
    std::set<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        const std::string id = Tools::generateUUID();
        ASSERT_EQ(id.size(), 36u) << id;
        EXPECT_EQ(id[14], '4') << id;
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id << ": RFC 4122 variant";
        for (char ch : id) {
            EXPECT_TRUE(ch == '-' || (std::isxdigit(static_cast<unsigned char>(ch)) && !std::isupper(ch))) << id;
        }
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
