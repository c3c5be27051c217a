/*
 * Runs the JniHelper bridge with no Java VM, where calls are answered by handlers registered under
 * a class, a method name and a JNI signature. A typical test registers a handler, calls through a
 * typed wrapper, then checks the answer, the failure mark, the call record and the captured log.
 * The registry and the record are static and outlive a test, so the fixture clears them on both
 * sides and also holds the log sink. The closing test checks JniValue's conversions alone, without
 * the fixture.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "platform/jni/AndroidLog.h"
#include "platform/jni/JniHelper.h"

using qx::JniHelper;
using qx::JniValue;

namespace {

// Slash-separated class name as JNI writes it. The call record and the log are expected to show
// the same form.
constexpr const char* kTools = "com/kestrova/quorvex/utils/Tools";

// Without a Java VM every call goes to the stand-ins.
class JniHelperTest : public ::testing::Test {
protected:
    // The fatal assertion comes first: if a VM is present, gtest skips the test body, so no call
    // meant for a handler goes to real Java. TearDown still runs in that case.
    void SetUp() override {
        ASSERT_EQ(JniHelper::getJavaVM(), nullptr);
        JniHelper::clearStandIns();
        JniHelper::clearCallRecord();
        // The sink captures this fixture and may be called from several threads at once, hence the
        // lock around the append.
        qx::setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(_logMutex);
            _log.push_back(line);
        });
    }
    void TearDown() override {
        // The sink must go before the fixture does, since it writes to _log and _logMutex, which
        // are destroyed after the test.
        qx::setLogSink(nullptr);
        JniHelper::clearStandIns();
        JniHelper::clearCallRecord();
    }
    // Compares whole lines, so a line that carries the class and method name beside this text is
    // not counted. Each missed call is expected to add exactly one such line.
    size_t notFoundLines() {
        std::lock_guard<std::mutex> lock(_logMutex);
        size_t n = 0;
        for (const std::string& line : _log) n += line == "---JNI METHOD NOT FOUND---";
        return n;
    }
    // Matches any part of a line, unlike the exact comparison in notFoundLines.
    bool logged(const std::string& text) {
        std::lock_guard<std::mutex> lock(_logMutex);
        for (const std::string& line : _log) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::mutex _logMutex;
    std::vector<std::string> _log;
};

TEST_F(JniHelperTest, StandInSeesArgumentsAsTheSignatureTypesThem) {
    std::vector<JniValue> seen;
    // The parameters are String, int, long, boolean, float, double, boolean. The handler copies
    // what it receives, so the check can run after the call returns.
    JniHelper::registerStandIn(kTools, "f", "(Ljava/lang/String;IJZFDZ)I", [&seen](const std::vector<JniValue>& a) {
        seen = a;
        return JniValue(41);
    });
    // Ends in a two-byte UTF-8 sequence, so the comparison also covers text outside ASCII.
    const std::string text = "caf\xC3\xA9";
    int32_t answer =
        JniHelper::callStaticIntMethod(kTools, "f", "(Ljava/lang/String;IJZFDZ)I", text, 5, 7, true, 1.5, 2, 3);
    EXPECT_EQ(answer, 41);
    EXPECT_FALSE(JniHelper::lastCallFailed());
    // The signature decides the types, not the C++ arguments: the int 7 arrives as a long, the
    // double 1.5 as a float, the int 2 as 2.0 and the non-zero 3 as true.
    const std::vector<JniValue> expected = {JniValue(text), JniValue(5),   JniValue(int64_t{7}), JniValue(true),
                                            JniValue(1.5f), JniValue(2.0), JniValue(true)};
    EXPECT_EQ(seen, expected);

    // The record keeps the arguments after conversion, so it equals what the handler saw. The
    // fatal size check protects the indexing below it.
    const std::vector<qx::JniCall> record = JniHelper::getCallRecord();
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(record[0].className, kTools);
    EXPECT_EQ(record[0].methodName, "f");
    EXPECT_EQ(record[0].args, expected);
    EXPECT_TRUE(record[0].found);
    EXPECT_EQ(notFoundLines(), 0u);
}

TEST_F(JniHelperTest, AnswersConvertToTheTypeAsked) {
    JniHelper::registerStandIn(kTools, "b", "()Z", [](const std::vector<JniValue>&) { return JniValue(true); });
    JniHelper::registerStandIn(kTools, "j", "()J",
                               [](const std::vector<JniValue>&) { return JniValue(int64_t{0x100000005}); });
    // A stand-in may answer with a narrower type; the signature's type is what the caller gets.
    JniHelper::registerStandIn(kTools, "jFromInt", "()J", [](const std::vector<JniValue>&) { return JniValue(-3); });
    // The handler answers a double here, and the F in the signature makes it a float.
    JniHelper::registerStandIn(kTools, "f", "()F", [](const std::vector<JniValue>&) { return JniValue(2.5); });
    JniHelper::registerStandIn(kTools, "s", "(Ljava/lang/String;)Ljava/lang/String;",
                               [](const std::vector<JniValue>& a) { return JniValue("echo:" + a[0].asString()); });
    int voidCalls = 0;
    JniHelper::registerStandIn(kTools, "v", "(I)V", [&voidCalls](const std::vector<JniValue>&) {
        ++voidCalls;
        return JniValue(99);  // ignored for a void method
    });

    EXPECT_TRUE(JniHelper::callStaticBooleanMethod(kTools, "b", "()Z"));
    EXPECT_EQ(JniHelper::callStaticIntMethod(kTools, "b", "()Z"), 1);  // Java booleans read as 32-bit
    EXPECT_EQ(JniHelper::callStaticLongMethod(kTools, "j", "()J"), int64_t{0x100000005});
    // 0x100000005 is 2^32 + 5; keeping the low 32 bits leaves 5.
    EXPECT_EQ(JniHelper::callStaticIntMethod(kTools, "j", "()J"), 5);  // narrowed like Java's (int)
    EXPECT_EQ(JniHelper::callStaticLongMethod(kTools, "jFromInt", "()J"), -3);
    EXPECT_FLOAT_EQ(JniHelper::callStaticFloatMethod(kTools, "f", "()F"), 2.5f);
    EXPECT_EQ(JniHelper::callStaticStringMethod(kTools, "s", "(Ljava/lang/String;)Ljava/lang/String;", "x"), "echo:x");
    // The generic call takes its arguments as a vector and returns a JniValue. The 99 is dropped
    // because the signature ends in V.
    EXPECT_TRUE(JniHelper::callStaticMethod(kTools, "v", "(I)V", {JniValue(1)}).isVoid());
    JniHelper::callStaticVoidMethod(kTools, "v", "(I)V", 2);
    EXPECT_EQ(voidCalls, 2);
    EXPECT_FALSE(JniHelper::lastCallFailed());
    // The generic and the typed call are counted together under one name.
    EXPECT_EQ(JniHelper::countCalls(kTools, "v"), 2u);
}

TEST_F(JniHelperTest, MissingMethodLogsTheLineAndGivesNeutralAnswers) {
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod(kTools, "isConnectedToInternet", "()Z"));
    EXPECT_TRUE(JniHelper::lastCallFailed());
    EXPECT_EQ(JniHelper::callStaticIntMethod(kTools, "getLevelFromBackup", "()I"), 0);
    EXPECT_EQ(JniHelper::callStaticLongMethod(kTools, "l", "()J"), 0);
    EXPECT_EQ(JniHelper::callStaticFloatMethod(kTools, "f", "()F"), 0.f);
    EXPECT_EQ(JniHelper::callStaticDoubleMethod(kTools, "d", "()D"), 0.0);
    EXPECT_EQ(JniHelper::callStaticStringMethod(kTools, "getPlatform", "()Ljava/lang/String;"), "");
    JniHelper::callStaticVoidMethod(kTools, "openPlayStore", "()V");
    EXPECT_TRUE(JniHelper::lastCallFailed());
    // One line for each of the seven calls above, the void one included.
    EXPECT_EQ(notFoundLines(), 7u);
    EXPECT_TRUE(logged("com/kestrova/quorvex/utils/Tools.getPlatform"));

    // A stand-in for another signature of the same name does not answer.
    JniHelper::registerStandIn(kTools, "getPlatform", "()I", [](const std::vector<JniValue>&) { return 1; });
    EXPECT_EQ(JniHelper::callStaticStringMethod(kTools, "getPlatform", "()Ljava/lang/String;"), "");
    EXPECT_EQ(notFoundLines(), 8u);
    const std::vector<qx::JniCall> record = JniHelper::getCallRecord();
    ASSERT_EQ(record.size(), 8u);
    EXPECT_FALSE(record.back().found);

    // Success on the thread clears the mark.
    EXPECT_EQ(JniHelper::callStaticIntMethod(kTools, "getPlatform", "()I"), 1);
    EXPECT_FALSE(JniHelper::lastCallFailed());
}

TEST_F(JniHelperTest, MisusedCallsFailWithoutReachingTheStandIn) {
    int calls = 0;
    auto handler = [&calls](const std::vector<JniValue>&) {
        ++calls;
        return JniValue(1);
    };
    JniHelper::registerStandIn(kTools, "m", "(I)I", handler);
    // Registered under the malformed signature as well, so the fourth case below cannot be put
    // down to nobody having offered a handler for it.
    JniHelper::registerStandIn(kTools, "m", "(I", handler);
    const struct {
        const char* what;
        std::vector<JniValue> args;
        const char* sig;
    } cases[] = {
        {"too few arguments", {}, "(I)I"},
        {"too many arguments", {JniValue(1), JniValue(2)}, "(I)I"},
        {"text for an int", {JniValue("1")}, "(I)I"},
        {"malformed signature", {JniValue(1)}, "(I"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A failed generic call still returns a value that can be read, and it reads as 0.
        EXPECT_EQ(JniHelper::callStaticMethod(kTools, "m", c.sig, c.args).asInt(), 0);
        EXPECT_TRUE(JniHelper::lastCallFailed());
    }
    EXPECT_EQ(calls, 0);
    JniHelper::registerStandIn(kTools, "n", "(Ljava/lang/String;)V", handler);
    // The reverse of the text-for-an-int case: a number is not turned into text for a String
    // parameter.
    JniHelper::callStaticVoidMethod(kTools, "n", "(Ljava/lang/String;)V", 5);
    EXPECT_TRUE(JniHelper::lastCallFailed());
    EXPECT_EQ(calls, 0);
}

// Both handlers are found and run, yet the call counts as failed and gives the neutral answer. The
// exception stays inside the bridge, and its message reaches the log.
TEST_F(JniHelperTest, BadStandInsFailTheCallInsteadOfTheGame) {
    JniHelper::registerStandIn(kTools, "wrongType", "()I", [](const std::vector<JniValue>&) { return JniValue("7"); });
    // The explicit return type is needed: a lambda that only throws would be deduced as returning
    // void.
    JniHelper::registerStandIn(kTools, "throws", "()Ljava/lang/String;",
                               [](const std::vector<JniValue>&) -> JniValue { throw std::runtime_error("boom"); });
    EXPECT_EQ(JniHelper::callStaticIntMethod(kTools, "wrongType", "()I"), 0);
    EXPECT_TRUE(JniHelper::lastCallFailed());
    EXPECT_EQ(JniHelper::callStaticStringMethod(kTools, "throws", "()Ljava/lang/String;"), "");
    EXPECT_TRUE(JniHelper::lastCallFailed());
    EXPECT_TRUE(logged("boom"));
}

// Handlers re-enter the bridge on the same thread, so a non-recursive lock held on the registry
// while one runs would deadlock here. The inner call gives 2 and the outer answers 2 * 10 = 20.
TEST_F(JniHelperTest, StandInsMayCallTheBridgeAndChangeTheRegistry) {
    JniHelper::registerStandIn(kTools, "inner", "()I", [](const std::vector<JniValue>&) { return JniValue(2); });
    JniHelper::registerStandIn(kTools, "outer", "()I", [](const std::vector<JniValue>&) {
        int inner = JniHelper::callStaticIntMethod(kTools, "inner", "()I");
        JniHelper::unregisterStandIn(kTools, "inner", "()I");
        return JniValue(inner * 10);
    });
    EXPECT_EQ(JniHelper::callStaticIntMethod(kTools, "outer", "()I"), 20);
    EXPECT_FALSE(JniHelper::hasStandIn(kTools, "inner", "()I"));
    EXPECT_EQ(JniHelper::callStaticIntMethod(kTools, "inner", "()I"), 0);
}

TEST_F(JniHelperTest, CallsFromSeveralThreads) {
    JniHelper::registerStandIn(kTools, "twice", "(I)I",
                               [](const std::vector<JniValue>& a) { return JniValue(a[0].asInt() * 2); });
    // Threads only count mismatches here; the main thread asserts once all have joined.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The index is captured by value because the loop changes it while the threads run.
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 500; ++i) {
                if (t == 3) {
                    // This thread only misses; the others must never see its failure mark.
                    JniHelper::callStaticVoidMethod(kTools, "absent", "()V");
                    if (!JniHelper::lastCallFailed()) ++wrong;
                    // Cycles through five names, so the registry keeps changing while the other
                    // threads look up their handler.
                    JniHelper::registerStandIn(kTools, "spare" + std::to_string(i % 5), "()V",
                                               [](const std::vector<JniValue>&) { return JniValue(); });
                } else {
                    if (JniHelper::callStaticIntMethod(kTools, "twice", "(I)I", i) != 2 * i) ++wrong;
                    if (JniHelper::lastCallFailed()) ++wrong;
                }
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
    // Four threads with 500 calls each give 2000 records, and the 500 misses of the last thread
    // give the line count below.
    EXPECT_EQ(JniHelper::getCallRecord().size(), 2000u);
    EXPECT_EQ(notFoundLines(), 500u);
}

// An object a static getter answers takes instance calls, answered by the stand-ins of its class.
TEST_F(JniHelperTest, ObjectsFromAStaticGetterTakeInstanceCalls) {
    // Must match the class inside the getter's signature, since the returned object takes its
    // class name from there and instance calls are looked up under it.
    constexpr const char* kHelper = "com/util/ads/AdsNativeHelper";
    constexpr const char* kGetter = "()Lcom/util/ads/AdsNativeHelper;";
    // No getter: the null object, on which every call is a method not found.
    qx::JniObject none = JniHelper::callStaticObjectMethod(kHelper, "getInstance", kGetter, {});
    EXPECT_TRUE(none.isNull());
    EXPECT_FALSE(JniHelper::callBooleanMethod(none, "nativeCanPlayVideoAd", "()Z"));
    EXPECT_TRUE(JniHelper::lastCallFailed());
    // One for the absent getter and one for the call on the null object.
    EXPECT_EQ(notFoundLines(), 2u);

    // A getter answering "no object" is the null object too.
    JniHelper::registerStandIn(kHelper, "getInstance", kGetter, [](const std::vector<JniValue>&) { return false; });
    EXPECT_TRUE(JniHelper::callStaticObjectMethod(kHelper, "getInstance", kGetter, {}).isNull());

    // Registering the same key again replaces the earlier answer. With no VM, a boolean from the
    // handler says whether there is an object.
    JniHelper::registerStandIn(kHelper, "getInstance", kGetter, [](const std::vector<JniValue>&) { return true; });
    qx::JniObject helper = JniHelper::callStaticObjectMethod(kHelper, "getInstance", kGetter, {});
    ASSERT_FALSE(helper.isNull());
    EXPECT_EQ(helper.getClassName(), kHelper) << "the class the getter's signature names";
    EXPECT_EQ(helper.get(), nullptr) << "no Java VM: no reference";

    std::vector<int> seen;
    JniHelper::registerStandIn(kHelper, "setVolume", "(I)Z", [&seen](const std::vector<JniValue>& args) {
        seen.push_back(args.at(0).asInt());
        return true;
    });
    EXPECT_TRUE(JniHelper::callBooleanMethod(helper, "setVolume", "(I)Z", 7));
    EXPECT_FALSE(JniHelper::lastCallFailed());
    EXPECT_EQ(seen, std::vector<int>{7});
    const qx::JniObject copy = helper;
    EXPECT_EQ(JniHelper::callStringMethod(copy, "missing", "()Ljava/lang/String;"), "");
    EXPECT_TRUE(JniHelper::lastCallFailed());
    EXPECT_EQ(JniHelper::countCalls(kHelper, "setVolume"), 1u) << "recorded under the object's class";

    // A getter that answers no object, or text, is refused as a getter.
    EXPECT_TRUE(JniHelper::callStaticObjectMethod(kHelper, "getName", "()Ljava/lang/String;", {}).isNull());
    EXPECT_TRUE(JniHelper::callStaticObjectMethod(kHelper, "count", "()I", {}).isNull());
    EXPECT_TRUE(logged("does not answer an object"));
}

// The arguments are formatted printf-style, and the tag is put before the message with one space.
TEST_F(JniHelperTest, TheAndroidLogGoesToTheEngineLogOnTheDesktop) {
    qx::androidLogInfo("[AdsNativeHelper]", "onAdClosed. Success: %s", "true");
    qx::androidLogInfo("[Tag]", "reward %d", 25);
    EXPECT_TRUE(logged("[AdsNativeHelper] onAdClosed. Success: true"));
    EXPECT_TRUE(logged("[Tag] reward 25"));
}

TEST(JniValueTest, CppValuesTakeTheNearestJavaType) {
    EXPECT_EQ(JniValue(5).type(), JniValue::Type::INT);
    EXPECT_EQ(JniValue(static_cast<short>(5)).type(), JniValue::Type::INT);
    EXPECT_EQ(JniValue('a').type(), JniValue::Type::INT);
    // Java has no unsigned int, so an unsigned value goes to the wider type. 4000000000, checked
    // below, exceeds the int limit of 2147483647.
    EXPECT_EQ(JniValue(5u).type(), JniValue::Type::LONG);
    EXPECT_EQ(JniValue(int64_t{5}).type(), JniValue::Type::LONG);
    EXPECT_EQ(JniValue(5LL).type(), JniValue::Type::LONG);
    EXPECT_EQ(JniValue(true).type(), JniValue::Type::BOOL);
    EXPECT_EQ(JniValue(1.f).type(), JniValue::Type::FLOAT);
    EXPECT_EQ(JniValue(1.0).type(), JniValue::Type::DOUBLE);
    // C++ prefers converting a pointer to bool over building a std::string, so without a const
    // char* overload a literal could end up as BOOL.
    EXPECT_EQ(JniValue("x").type(), JniValue::Type::STRING);
    // A null pointer becomes empty text instead of being read.
    EXPECT_EQ(JniValue(static_cast<const char*>(nullptr)).asString(), "");
    EXPECT_EQ(JniValue(4000000000u).asLong(), 4000000000LL);
    // Truncates toward zero and does not round.
    EXPECT_EQ(JniValue(2.9).asInt(), 2);
    EXPECT_EQ(JniValue("12").asInt(), 0);  // text is never parsed as a number
    EXPECT_EQ(JniValue().asString(), "");
    EXPECT_EQ(JniValue(int64_t{3}).describe(), "3L");
}

}  // namespace
