// The device and platform bridge's dialogs, badges, memory, disk and notification calls through the JNI
// helper's stand-ins: their failure answers when the Java method is missing, the arguments they send, the
// steps they take before calling, and the debug dialogs that only a build with the debug tools has.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/AudioEngine.h"
#include "platform/jni/JniHelper.h"
#include "support/GameTest.h"
#include "tools/DebugDialogs.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

// A process-wide switch with no header included here for it, so it is declared by hand. The
// fixture below saves it before a test changes it and puts it back afterwards.
extern bool g_fLocalNotificationsEnabledState;

namespace {

const char* const kTools = "com/kestrova/quorvex/utils/Tools";
const char* const kAmazonActivity = "com/kestrova/quorvex/QuorvexAmazonActivity";
// Text searched for in the log. The tests compare how often it occurs before and after a call, not
// whether it occurs at all.
const char* const kNotFound = "---JNI METHOD NOT FOUND---";
const char* const kDebugSound = "Sound/AllSound/dialog_debug_open.mp3";

#ifndef QX_DEBUG_TOOLS
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif
// Compares the answer compiled into Tools with the macro as this file sees it. If the two were
// built with different flags, the build stops here, before the expectations below that branch on
// the debug tools could give confusing results.
static_assert(Tools::hasDebugDialogs() == kDebugBuild, "the debug dialogs follow QX_DEBUG_TOOLS");

class DeviceBridgeTest : public qxtest::GameTest {
protected:
    // The base set-up runs first, so the saved values are those in force after it. Sound is then
    // switched on, which keeps the tests that count played effects independent of the value found
    // at the start.
    void SetUp() override {
        GameTest::SetUp();
        _sound = g_fSound;
        _notifications = g_fLocalNotificationsEnabledState;
        g_fSound = true;
    }

    // Undoes SetUp in reverse: the two globals are put back before the base class tears down, so a
    // test that flips the notification switch leaves no trace for the next one.
    void TearDown() override {
        g_fSound = _sound;
        g_fLocalNotificationsEnabledState = _notifications;
        GameTest::TearDown();
    }

    // A stand-in that records its arguments and answers with answer.
    void record(const char* cls, const char* method, const char* signature, qx::JniValue answer = qx::JniValue()) {
        qx::JniHelper::registerStandIn(cls, method, signature, [this, answer](const std::vector<qx::JniValue>& args) {
            _received = args;
            return answer;
        });
    }

    const std::vector<qx::JniValue>& received() const { return _received; }

    // Counts calls on the Tools class alone; a call to the Amazon activity would not show up here.
    // Calls whose Java method is missing are counted too, which notFoundOfTheCall depends on.
    size_t calls(const char* method) const { return qx::JniHelper::countCalls(kTools, method); }

    // Counts over everything the audio record holds, so a second check in the same test sees the
    // earlier effects as well. The path has to match exactly, and other kinds of audio event with
    // the same path are left out.
    size_t soundsPlayed(const std::string& path) const {
        const std::vector<qx::AudioEvent>& events = audioRecord();
        return static_cast<size_t>(std::count_if(events.begin(), events.end(), [&](const qx::AudioEvent& e) {
            return e.kind == qx::AudioEventKind::PLAY_EFFECT && e.path == path;
        }));
    }

    // "Not found" lines, less those of the device-model questions that the sound service asks before each
    // effect (the model is missing here, so it is asked every time).
    size_t notFoundOfTheCall() const {
        return logCount(kNotFound) - qx::JniHelper::countCalls(kTools, "getDeviceModel");
    }

    // Position of the first call of the method in the call record, -1 when absent.
    long firstCall(const char* method) const {
        // Positions count all recorded calls of any class, so two results can be compared to see
        // which method was called first.
        const std::vector<qx::JniCall> record = jniCalls();
        for (size_t i = 0; i < record.size(); ++i) {
            if (record[i].methodName == method) return static_cast<long>(i);
        }
        // A missing method sorts before every real position. Callers that compare positions must
        // first rule out -1 for the earlier method, or the comparison passes without that call
        // having happened.
        return -1;
    }

private:
    std::vector<qx::JniValue> _received;
    bool _sound = true;
    bool _notifications = false;
};

TEST_F(DeviceBridgeTest, MissingJavaMethodsGiveTheFailureAnswerAndAreLogged) {
    struct Case {
        const char* cls;
        const char* method;
        const char* signature;
        std::function<std::string()> call;  // the answer as text, "-" for void calls
        const char* expected;
    };
    // Turns a void call into one that returns text, so that void and answering methods fit the
    // same table. The dash is a fixed result: for these rows the real checks are the log line and
    // the call record.
    auto run = [](std::function<void()> f) {
        return [f] {
            f();
            return std::string("-");
        };
    };
    const char* const two = "(Ljava/lang/String;Ljava/lang/String;)V";
    // The answers are compared as text. std::to_string turns a bool into an int first, so false
    // from isLowMemory reads "0", just like zero bytes or a zero badge count.
    std::vector<Case> cases = {
        {kTools, "getFreeSpace", "()J", [] { return std::to_string(Tools::freeDiskspace()); }, "0"},
        {kTools, "isLowMemory", "()Z", [] { return std::to_string(Tools::isLowMemory()); }, "0"},
        {kTools, "getBadgeCount", "()I", [] { return std::to_string(Tools::getBadgeCount()); }, "0"},
        {kTools, "showAvailableMemory", "()V", run([] { Tools::showAvailableMemory(); }), "-"},
        {kTools, "showToast", "(Ljava/lang/String;)V", run([] { Tools::showToast("hi"); }), "-"},
        {kTools, "showExitTournamentDialog", "()V", run([] { Tools::showExitTournamentDialog(); }), "-"},
        {kTools, "dismissExitTournamentDialog", "()V", run([] { Tools::dismissExitTournamentDialog(); }), "-"},
        {kTools, "showPrivacyPolicyScreen", "()V", run([] { Tools::showPrivacyPolicyScreen(); }), "-"},
        {kAmazonActivity, "purchaseFulfilled", "(Ljava/lang/String;)V", run([] { Tools::purchaseFulfilled("r"); }),
         "-"},
        {kTools, "showUpdateAvailableDialog", two, run([] { Tools::showUpdateAvailableDialog("t", "m"); }), "-"},
        {kTools, "setBadgeNumber", "(I)V", run([] { Tools::setBadgeNumber(3); }), "-"},
        {kTools, "incrementBadgeNumber", "()V", run([] { Tools::incrementBadgeNumber(); }), "-"},
        {kTools, "decrementBadgeNumber", "()V", run([] { Tools::decrementBadgeNumber(); }), "-"},
        {kTools, "showEmailDialog", "(I)V", run([] { Tools::showEmailDialog(1); }), "-"},
    };
    // These entries reach Java only in a build with the debug tools. In another build they would
    // leave no "not found" line, and the loop below would fail on them.
    if (Tools::hasDebugDialogs()) {
        cases.push_back({kTools, "showEditTextSearchStageDialog", two,
                         run([] { Tools::showEditTextSearchStageDialog("S", ""); }), "-"});
        cases.push_back({kTools, "showEditTextServerIPDialog", two,
                         run([] { Tools::showEditTextServerIPDialog("Server", "10.0.0.1"); }), "-"});
        cases.push_back({kTools, "showEditTextDebugSetPlayerDataDialog", two,
                         run([] { Tools::showEditTextDebugSetPlayerDataDialog("Set Level:", "level"); }), "-"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Taken anew for each row because the log keeps growing through the loop. The difference
        // must be exactly one: zero would mean the call never got to the bridge, two that it
        // looked up something else in vain.
        const size_t before = notFoundOfTheCall();
        EXPECT_EQ(c.call(), c.expected);
        EXPECT_EQ(notFoundOfTheCall(), before + 1);
        const std::vector<qx::JniCall> record = jniCalls();
        // back() on an empty vector is undefined, so the test has to stop here if nothing was
        // recorded.
        ASSERT_FALSE(record.empty());
        // The last entry is the one to check, since a method may ask the platform other things
        // before its own call, such as the device model ahead of a sound.
        EXPECT_EQ(record.back().className, c.cls);
        EXPECT_EQ(record.back().methodName, c.method);
        EXPECT_EQ(record.back().signature, c.signature);
        EXPECT_FALSE(record.back().found);
    }
}

TEST_F(DeviceBridgeTest, AnswersAndArgumentsCrossTheBridge) {
    // The value needs more than 32 bits. Cut down to 32 bits it would become 705,032,704, so the
    // check also shows that the long survives the whole way.
    record(kTools, "getFreeSpace", "()J", qx::JniValue(int64_t{5'000'000'000}));
    EXPECT_EQ(Tools::freeDiskspace(), int64_t{5'000'000'000});
    // Asked again at every call.
    record(kTools, "getFreeSpace", "()J", qx::JniValue(int64_t{49}));
    EXPECT_EQ(Tools::freeDiskspace(), 49);

    record(kTools, "isLowMemory", "()Z", qx::JniValue(true));
    EXPECT_TRUE(Tools::isLowMemory());
    record(kTools, "getBadgeCount", "()I", qx::JniValue(7));
    EXPECT_EQ(Tools::getBadgeCount(), 7);

    // Each row gives the call and the exact argument list that Java should receive; an empty list
    // stands for a method without arguments.
    struct Case {
        const char* cls;
        const char* method;
        const char* signature;
        std::function<void()> call;
        std::vector<qx::JniValue> args;
    };
    const char* const two = "(Ljava/lang/String;Ljava/lang/String;)V";
    std::vector<Case> cases = {
        {kTools, "showToast", "(Ljava/lang/String;)V", [] { Tools::showToast("Saved!"); }, {qx::JniValue("Saved!")}},
        {kTools,
         "showUpdateAvailableDialog",
         two,
         [] { Tools::showUpdateAvailableDialog("New version", "Update?"); },
         {qx::JniValue("New version"), qx::JniValue("Update?")}},
        {kAmazonActivity,
         "purchaseFulfilled",
         "(Ljava/lang/String;)V",
         [] { Tools::purchaseFulfilled("rcpt-1"); },
         {qx::JniValue("rcpt-1")}},
        {kTools, "setBadgeNumber", "(I)V", [] { Tools::setBadgeNumber(12); }, {qx::JniValue(12)}},
        {kTools, "showEmailDialog", "(I)V", [] { Tools::showEmailDialog(2); }, {qx::JniValue(2)}},
        {kTools, "incrementBadgeNumber", "()V", [] { Tools::incrementBadgeNumber(); }, {}},
        {kTools, "decrementBadgeNumber", "()V", [] { Tools::decrementBadgeNumber(); }, {}},
    };
    if (Tools::hasDebugDialogs()) {
        cases.push_back({kTools,
                         "showEditTextSearchStageDialog",
                         two,
                         [] { Tools::showEditTextSearchStageDialog("Search stage", ""); },
                         {qx::JniValue("Search stage"), qx::JniValue("")}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        record(c.cls, c.method, c.signature);
        const size_t before = notFoundOfTheCall();
        c.call();
        EXPECT_EQ(received(), c.args);
        EXPECT_EQ(notFoundOfTheCall(), before);
    }
}

TEST_F(DeviceBridgeTest, StepsBeforeTheJavaCall) {
    // The privacy policy is logged, and the stored player values are checked and backed up before the exit
    // dialog (the check asks the platform first).
    Tools::showPrivacyPolicyScreen();
    EXPECT_TRUE(logged("user clicked on privacy policy"));
    Tools::showBackDialog();
    // The position has to be checked first. With getPlatform absent, firstCall gives -1, which is
    // below any position of showBackDialog, and the order check after it would pass for the wrong
    // reason.
    ASSERT_GE(firstCall("getPlatform"), 0);
    EXPECT_LT(firstCall("getPlatform"), firstCall("showBackDialog"));
}

TEST_F(DeviceBridgeTest, LocalNotificationsOnlyWhileTheSwitchIsOn) {
    record(kTools, "programNotification", "(I)V");
    g_fLocalNotificationsEnabledState = false;
    Tools::setLocalNotification(3600);
    EXPECT_EQ(calls("programNotification"), 0u);

    g_fLocalNotificationsEnabledState = true;
    Tools::setLocalNotification(3600);
    EXPECT_EQ(calls("programNotification"), 1u);
    // The delay reaches Java as the plain int that was passed in.
    EXPECT_EQ(received(), std::vector<qx::JniValue>{qx::JniValue(3600)});
}

// Uses the true form of the template directly instead of going through Tools, so the debug dialogs
// are exercised in either kind of build.
TEST_F(DeviceBridgeTest, DebugDialogsOfADebugBuild) {
    const char* const two = "(Ljava/lang/String;Ljava/lang/String;)V";
    record(kTools, "showEditTextServerIPDialog", two);
    DebugDialogs<true>::showServerAddress("Server address", "10.0.0.2");
    EXPECT_EQ(received(), (std::vector<qx::JniValue>{qx::JniValue("Server address"), qx::JniValue("10.0.0.2")}));

    record(kTools, "showEditTextDebugSetPlayerDataDialog", two);
    DebugDialogs<true>::showSetPlayerData("Set Level:", "level");
    EXPECT_EQ(received(), (std::vector<qx::JniValue>{qx::JniValue("Set Level:"), qx::JniValue("level")}));
    // Counted over both calls above, so just one of the two dialogs plays the sound. The count
    // goes on growing: the search dialog below brings it to 2.
    EXPECT_EQ(soundsPlayed(kDebugSound), 1u);

    // The machine search plays the debug sound before it opens.
    record(kTools, "showEditTextSearchStageDialog", two);
    DebugDialogs<true>::showSearchStage("Search stage", "");
    EXPECT_EQ(received(), (std::vector<qx::JniValue>{qx::JniValue("Search stage"), qx::JniValue("")}));
    EXPECT_EQ(soundsPlayed(kDebugSound), 2u);
}

// The first half calls the false form directly and holds in either build. The second half goes
// through Tools and expects whatever the current build was made with.
TEST_F(DeviceBridgeTest, TheReleaseFormHasNoDebugDialogs) {
    const char* const two = "(Ljava/lang/String;Ljava/lang/String;)V";
    record(kTools, "showEditTextServerIPDialog", two);
    record(kTools, "showEditTextDebugSetPlayerDataDialog", two);
    record(kTools, "showEditTextSearchStageDialog", two);

    DebugDialogs<false>::showServerAddress("Server address", "10.0.0.2");
    DebugDialogs<false>::showSetPlayerData("Set Level:", "level");
    // These zero counts have to be checked before the Tools calls below. In a debug build those
    // calls do reach Java and would raise the same counters.
    EXPECT_EQ(calls("showEditTextServerIPDialog"), 0u);
    EXPECT_EQ(calls("showEditTextDebugSetPlayerDataDialog"), 0u);
    EXPECT_EQ(soundsPlayed(kDebugSound), 0u);
    EXPECT_TRUE(logged("Tools::showEditTextServerIPDialog - debug dialogs are not part of this build"));
    EXPECT_TRUE(logged("Tools::showEditTextDebugSetPlayerDataDialog - debug dialogs are not part of this build"));

    // Tools' entries take the form of this build.
    Tools::showEditTextServerIPDialog("Server address", "10.0.0.3");
    Tools::showEditTextDebugSetPlayerDataDialog("Set Level:", "level");
    Tools::showEditTextSearchStageDialog("Search stage", "");
    // One call per dialog in a debug build and none otherwise.
    const size_t expected = kDebugBuild ? 1u : 0u;
    EXPECT_EQ(calls("showEditTextServerIPDialog"), expected);
    EXPECT_EQ(calls("showEditTextDebugSetPlayerDataDialog"), expected);
    EXPECT_EQ(calls("showEditTextSearchStageDialog"), expected);
    // Two of the three dialogs play the sound, so a debug build ends at 2 and a release build at
    // 0. The false forms called earlier add nothing.
    EXPECT_EQ(soundsPlayed(kDebugSound), 2 * expected);
}

}  // namespace
