// The common fields of every request and their formats, the fields that outside input may not replace,
// the base address, the form bodies and JSON texts written from engine dictionaries, and the ads status.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/PlatformTools.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "support/GameTest.h"
#include "tools/Tools.h"

namespace {

// JNI spells class names with slashes. A canned answer is found only under the exact class and
// method name the engine side asks for, so these strings and the ones passed to answerText have to
// follow any rename there.
constexpr const char* kTools = "com/kestrova/quorvex/utils/Tools";
constexpr const char* kIdentifiers = "com/kestrova/quorvex/utils/UUIDManager";

// Registers a canned reply for a static-looking Java call without arguments that returns a string,
// as the signature says. Only the pointer is captured, so the text must outlive the registration;
// the callers pass literals. Registering the same method again replaces the reply, which the
// platform test relies on.
void answerText(const char* className, const char* method, const char* text) {
    qx::JniHelper::registerStandIn(className, method, "()Ljava/lang/String;",
                                   [text](const std::vector<qx::JniValue>&) { return qx::JniValue(text); });
}

// The fields of a form body, in order.
std::vector<std::string> fieldsOf(const std::string& body) {
    // Empty pieces are kept, so a stray separator shows up as an extra field: "a=1&" gives "a=1"
    // and "", and an empty body gives one empty field.
    std::vector<std::string> fields;
    size_t start = 0;
    // The comparison includes body.size() because a trailing '&' leaves start exactly there;
    // substr at that position is legal and yields the last, empty field.
    while (start <= body.size()) {
        const size_t end = body.find('&', start);
        fields.push_back(body.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return fields;
}

// Supplies known Java answers and an open session to tests of the request fields. The tests change
// process-wide state (globals, the key-value store, the cached platform), so each one sets the
// values it checks instead of relying on what an earlier test left.
class ServerParamsTest : public qxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The answers are in place before the session starts, so whatever the start asks of these
        // methods already gets the test's values.
        answerText(kTools, "getPlatform", "GOOGLE");
        answerText(kTools, "getOsVersion", "13");
        answerText(kTools, "getVersionName", "2.40.1");
        answerText(kIdentifiers, "getDeviceIdentifier", "device-1");
        app()->onSessionStart();
    }
    void TearDown() override {
        // Choosing an address writes the store as well as the global, so this runs before the base
        // fixture is taken down.
        AppSettings::setCurrentBaseApiUrl(BASE_API_URL_PRODUCTION);
        GameTest::TearDown();
    }
    qx::KeyValueStore* store() { return qx::KeyValueStore::getInstance(); }
};

// The game's fixture points the server address at a closed port; the address a run starts on is read here.
class ServerAddressTest : public qxtest::EngineTest {
protected:
    // The test below moves the whole process to the QA address; restoring it here also covers a
    // run in which an assertion ends the test early.
    void TearDown() override {
        AppSettings::setCurrentBaseApiUrl(BASE_API_URL_PRODUCTION);
        EngineTest::TearDown();
    }
    qx::KeyValueStore* store() { return qx::KeyValueStore::getInstance(); }
};

// Nine of the thirteen fields are checked here against their sources; the other four, balance,
// level, gems and black_diamonds, have their own test further down.
TEST_F(ServerParamsTest, ThirteenCommonFieldsWithTheirSources) {
    store()->setStringForKey("fbid", "10203");
    // The store key and the request field differ in name: advertiseID in the store goes out as
    // advertising_id.
    store()->setStringForKey("advertiseID", "ad-7");
    app()->setSpinId("spin-42");
    const std::map<std::string, std::string> params = AppSettings::getDefaultServerParams();
    ASSERT_EQ(params.size(), 13u);
    // Ties the map's keys to the list of protected names: a common field added to the map but not
    // to isDefaultServerParam fails here, since outside input could then replace it. The giftid
    // check shows that the function does not simply accept everything.
    for (const auto& entry : params) EXPECT_TRUE(AppSettings::isDefaultServerParam(entry.first)) << entry.first;
    EXPECT_FALSE(AppSettings::isDefaultServerParam("giftid"));

    EXPECT_EQ(params.at("platform"), "GOOGLE");
    // The Java answers are cached by their owners for the life of the process: compare with them.
    EXPECT_EQ(params.at("osversion"), Tools::getOsVersion());
    EXPECT_EQ(params.at("app_version"), Tools::getVersionApp());
    EXPECT_EQ(params.at("device_id"), Tools::getIMEI());
    // Comparing with getIMEI alone would also pass if both sides were empty.
    EXPECT_FALSE(params.at("device_id").empty());
    EXPECT_EQ(params.at("session_id"), app()->getSessionId());
    EXPECT_EQ(params.at("fbid"), "10203");
    EXPECT_EQ(params.at("advertising_id"), "ad-7");
    EXPECT_EQ(params.at("spin_id"), "spin-42");

    // "YYYY-MM-DD hh:mm:ss", local time, no zone.
    const std::string time = params.at("device_time");
    // Ten characters of date, one space and eight of time make 19. The assertion stops the test on
    // any other length, because the loop below judges characters by position.
    ASSERT_EQ(time.size(), 19u) << time;
    for (size_t i = 0; i < time.size(); ++i) {
        // Here '0' stands for any digit. Positions 4 and 7 hold dashes, 10 the space, 13 and 16
        // colons. Only the shape is checked, so a month of 99 would pass.
        const char expected = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '0';
        if (expected == '0') {
            EXPECT_TRUE(time[i] >= '0' && time[i] <= '9') << time;
        } else {
            EXPECT_EQ(time[i], expected) << time;
        }
    }

    // Three empty sources give three different results: the spin id becomes a placeholder word,
    // the advertising id stays empty, and the fbid becomes "0". The fields remain in the map in
    // each case.
    app()->setSpinId("");
    store()->setStringForKey("advertiseID", "");
    store()->setStringForKey("fbid", "");
    const std::map<std::string, std::string> empty = AppSettings::getDefaultServerParams();
    EXPECT_EQ(empty.at("spin_id"), "EMPTY_SPIN_ID");
    EXPECT_EQ(empty.at("advertising_id"), "");
    EXPECT_EQ(empty.at("fbid"), "0");
}

// Every request carries the platform: the Java half is asked once, a failed answer is not kept, and a
// test that switches the platform gets the new one after forgetPlatform.
TEST_F(ServerParamsTest, PlatformAskedOnceUntilForgotten) {
    // Counts recorded calls by method name alone; the comparison adds 1 for a match and 0
    // otherwise.
    const auto platformCalls = [this] {
        size_t n = 0;
        for (const qx::JniCall& call : jniCalls()) n += call.methodName == "getPlatform";
        return n;
    };
    EXPECT_EQ(AppSettings::getDefaultServerParams().at("platform"), "GOOGLE");
    // The count is taken after a first request and then only has to stay the same, so the test
    // does not depend on how many calls came before the answer was cached.
    const size_t asked = platformCalls();
    EXPECT_GE(asked, 1u);
    EXPECT_EQ(AppSettings::getDefaultServerParams().at("platform"), "GOOGLE");
    EXPECT_EQ(platformCalls(), asked);

    answerText(kTools, "getPlatform", "AMAZON");
    EXPECT_EQ(AppSettings::getDefaultServerParams().at("platform"), "GOOGLE") << "kept while the process lives";
    PlatformTools::forgetPlatform();
    EXPECT_EQ(AppSettings::getDefaultServerParams().at("platform"), "AMAZON");

    // An empty string counts as a failed answer: it is returned to the caller but not cached.
    answerText(kTools, "getPlatform", "");
    PlatformTools::forgetPlatform();
    EXPECT_EQ(PlatformTools::getPlatform(), "");
    // There is no forgetPlatform before the next call, so "GOOGLE" can only come from asking Java
    // again.
    answerText(kTools, "getPlatform", "GOOGLE");
    EXPECT_EQ(PlatformTools::getPlatform(), "GOOGLE") << "an empty answer is asked again";
}

TEST_F(ServerParamsTest, WalletFieldsAreFormattedFromTheGlobals) {
    // The first four members are what goes into the store, the last four the exact text expected
    // in the request.
    struct WalletCase {
        double balance;
        int level;
        int64_t gems;
        int64_t blackDiamonds;
        const char* balanceText;
        const char* levelText;
        const char* gemsText;
        const char* blackDiamondsText;
    };
    // The balance is written with one decimal and without an exponent: 734.56 becomes "734.6",
    // 12345.04 becomes "12345.0" and 1e15 is spelled out in full. In the last row 9007199254740993
    // is 2^53 + 1, which a double would round to ...992.
    const std::vector<WalletCase> cases = {
        {734.56, 7, 0, 250, "734.6", "7", "0", "250"},
        {0.0, 1, 10, 0, "0.0", "1", "10", "0"},
        {1e15, 500, 5, 3, "1000000000000000.0", "500", "5", "3"},
        {12345.04, 1000, 0, 0, "12345.0", "1000", "0", "0"},
        // 64-bit counts beyond a double's exact range must not pass through a double.
        {1.0, 2, 9007199254740993LL, std::numeric_limits<int64_t>::max(), "1.0", "2", "9007199254740993",
         "9223372036854775807"},
    };
    // Through the launch's load: counts past the wallet step's limit can only come in from an older store.
    for (const WalletCase& c : cases) {
        store()->setDoubleForKey("balance", c.balance);
        store()->setIntegerForKey("level", c.level);
        // Gems are stored as text, unlike the other three values, so the test has to write them
        // the same way for the load to read them.
        store()->setStringForKey("gems", std::to_string(c.gems));
        store()->setLongForKey("black_diamonds", c.blackDiamonds);
        // The request is built from the globals, so the stored values count only after this load;
        // without it every row would see the previous wallet.
        qxtest::loadWalletAsTheLaunch();
        const std::map<std::string, std::string> params = AppSettings::getDefaultServerParams();
        EXPECT_EQ(params.at("balance"), c.balanceText);
        EXPECT_EQ(params.at("level"), c.levelText);
        EXPECT_EQ(params.at("gems"), c.gemsText);
        EXPECT_EQ(params.at("black_diamonds"), c.blackDiamondsText);
    }
    // The globals, not the store: the stored balance is not what goes out.
    Wallet::putBalance(77.0, "test");
    // Written after putBalance so that store and global surely differ: 5 in the store, 77 in
    // memory.
    store()->setDoubleForKey("balance", 5.0);
    EXPECT_EQ(AppSettings::getDefaultServerParams().at("balance"), "77.0");
}

TEST_F(ServerParamsTest, OutsideFieldsCannotReplaceTheCommonOnes) {
    store()->setStringForKey("fbid", "10203");
    Wallet::putBalance(50.0, "test");
    // The global is set directly. Like the balance of 50, it differs from the value in the link,
    // so a replaced field could not go unnoticed.
    g_nLevel = 3;
    const std::map<std::string, std::string> common = AppSettings::getDefaultServerParams();
    // What a crafted gift link could carry: another player's identity and a richer wallet.
    const std::map<std::string, std::string> link = {
        {"device_id", "someone-else"}, {"fbid", "999"},    {"balance", "1e12"},     {"level", "500"},
        {"session_id", "stolen"},      {"gems", "100000"}, {"black_diamonds", "9"}, {"giftid", "g-1"},
        {"campaign", "x&level=9"},
    };
    const std::map<std::string, std::string> params = AppSettings::getDefaultServerParamsWith(link);
    for (const auto& entry : common) {
        if (entry.first == "device_time") continue;  // the clock may tick between the two calls
        EXPECT_EQ(params.at(entry.first), entry.second) << entry.first;
    }
    EXPECT_EQ(params.at("giftid"), "g-1");
    EXPECT_EQ(params.at("campaign"), "x&level=9");
    // Thirteen common fields plus giftid and campaign. The link's other seven entries name common
    // fields and are dropped.
    EXPECT_EQ(params.size(), 15u);
    EXPECT_TRUE(logged("AppSettings::addRequestFields - the common field level keeps its value"));

    // The body still holds one level field; the link's separators stay inside their value.
    int levelFields = 0;
    // Splitting the finished body shows what a server would parse. Unencoded, the campaign value
    // would break into "campaign=x" and "level=9", making two level fields.
    for (const std::string& field : fieldsOf(Tools::mapToPOST(params))) {
        levelFields += field.compare(0, 6, "level=") == 0;
        if (field.compare(0, 9, "campaign=") == 0) {
            EXPECT_EQ(field, "campaign=x%26level%3D9");
        }
    }
    EXPECT_EQ(levelFields, 1);

    // A request's own key that is not common is added; a caller setting a common field on purpose still can.
    std::map<std::string, std::string> own = AppSettings::getDefaultServerParams();
    // addRequestFields changes the map passed to it and guards the common names. The plain
    // assignment to level below bypasses that guard, which is how a caller overrides a common
    // field on purpose.
    AppSettings::addRequestFields(own, {{"score", "1235"}});
    EXPECT_EQ(own.at("score"), "1235");
    own["level"] = "12";
    EXPECT_EQ(own.at("level"), "12");
}

TEST_F(ServerAddressTest, BaseAddressSwitchesForTheRunningProcess) {
    const std::string production = AppSettings::getBaseApiUrlAsString(BASE_API_URL_PRODUCTION);
    const std::string qa = AppSettings::getBaseApiUrlAsString(BASE_API_URL_QA);
    // With equal addresses the switching checks below would pass without proving anything.
    ASSERT_NE(production, qa);
    EXPECT_EQ(g_baseApiUrl, production);
    // A value outside the enum falls back to production, and so does text that is not a known
    // address. The match must be exact: the QA address without its last character is not taken for
    // QA.
    EXPECT_EQ(AppSettings::getBaseApiUrlAsString(static_cast<BASE_API_URL_TYPE>(-1)), production);
    EXPECT_EQ(AppSettings::getBaseApiUrlAsEnum(""), BASE_API_URL_PRODUCTION);
    EXPECT_EQ(AppSettings::getBaseApiUrlAsEnum(production), BASE_API_URL_PRODUCTION);
    EXPECT_EQ(AppSettings::getBaseApiUrlAsEnum(qa.substr(0, qa.size() - 1)), BASE_API_URL_PRODUCTION);

    AppSettings::setCurrentBaseApiUrl(BASE_API_URL_QA);
    EXPECT_EQ(g_baseApiUrl + "getplayerinfo.php", qa + "getplayerinfo.php");
    // Nothing may be left pending, so the choice survives even if the process ends right after the
    // switch.
    EXPECT_EQ(store()->getPendingCount(), 0u) << "the choice is flushed";
    EXPECT_EQ(store()->getStringForKey("lastBaseApiUrlGlobalValue"), qa);
    // The settings screen may point the process elsewhere without changing the stored choice.
    g_baseApiUrl = "http://10.0.0.5/qx-server-git/mobile/";
    // The enum follows the stored choice, not g_baseApiUrl, so the two can disagree until the next
    // setCurrentBaseApiUrl sets both again.
    EXPECT_EQ(AppSettings::getCurrentBaseApiUrl(), BASE_API_URL_QA);
    AppSettings::setCurrentBaseApiUrl(BASE_API_URL_PRODUCTION);
    EXPECT_EQ(g_baseApiUrl, production);
    EXPECT_EQ(AppSettings::getCurrentBaseApiUrl(), BASE_API_URL_PRODUCTION);
}

// Numbers and strings become encoded fields, while the Bool under "on" is left out of the body
// together with its separator. A null dictionary is treated like an empty one.
TEST_F(ServerParamsTest, FormBodiesOfEngineDictionaries) {
    qx::Dictionary* fields = qx::Dictionary::create();
    fields->setObject(qx::String::create("a b&c=d+%"), "name");
    fields->setObject(qx::Integer::create(-5), "count");
    fields->setObject(qx::Bool::create(true), "on");
    // Doubles keep six significant digits, so 1234567 turns into 1.23457e+06. The plus sign must
    // be encoded, because a raw '+' in a form body reads as a space.
    fields->setObject(qx::Double::create(1234567.0), "x");
    EXPECT_EQ(AppSettings::dictionaryToURLPost(fields), "name=a%20b%26c%3Dd%2B%25&count=-5&x=1.23457e%2B06");
    EXPECT_EQ(AppSettings::dictionaryToURLPost(qx::Dictionary::create()), "");
    EXPECT_EQ(AppSettings::dictionaryToURLPost(nullptr), "");

    struct DoubleCase {
        double value;
        const char* field;
    };
    // The text matches printf's %g: trailing zeros go, so 100.0 is "100", and an exponent appears
    // from a million upwards and below 0.0001.
    for (const DoubleCase& c :
         std::vector<DoubleCase>{{2.5, "v=2.5"}, {100.0, "v=100"}, {1500000.0, "v=1.5e%2B06"}, {0.00001, "v=1e-05"}}) {
        EXPECT_EQ(AppSettings::doubleToPostURL(qx::Double::create(c.value), qx::String::create("v")), c.field);
    }
    EXPECT_EQ(AppSettings::integerToPostURL(qx::Integer::create(7), qx::String::create("n")), "n=7");
    EXPECT_EQ(AppSettings::stringToPostURL(qx::String::create("x=y"), qx::String::create("")), "x%3Dy")
        << "without a key only the value is written, still encoded";
    // Keys are encoded like values, so a key holding '&' or '=' cannot start another field.
    EXPECT_EQ(AppSettings::stringToPostURL(qx::String::create("v"), qx::String::create("k&a=")), "k%26a%3D=v");
}

// The rules differ from the form bodies: a Bool is written here, and a Double gets one decimal, so
// 2.34 becomes 2.3.
TEST_F(ServerParamsTest, JsonTextOfEngineValues) {
    qx::Dictionary* values = qx::Dictionary::create();
    values->setObject(qx::Integer::create(3), "level");
    values->setObject(qx::String::create("x"), "name");
    values->setObject(qx::Bool::create(true), "on");
    values->setObject(qx::Double::create(2.34), "ratio");
    EXPECT_EQ(AppSettings::dictionaryToJSON(values), R"({"level":3,"name":"x","on":true,"ratio":2.3})");
    EXPECT_EQ(AppSettings::dictionaryToJSON(qx::Dictionary::create()), "{}");

    qx::Array* list = qx::Array::create();
    list->addObject(qx::Integer::create(1));
    list->addObject(qx::Float::create(1.5f));
    list->addObject(qx::Integer::create(2));
    EXPECT_EQ(AppSettings::arrayToJSON(list), "[1,2]") << "a float is left out with its separator";
    // With a key the result is a member to be placed inside an object, not a complete JSON text.
    EXPECT_EQ(AppSettings::arrayToJSON(list, qx::String::create("ids")), R"("ids":[1,2])");
    // This is 2^53 + 1 again; going through a double would change its last digit.
    EXPECT_EQ(AppSettings::numberToJSON(qx::Number::createWithLong(9007199254740993LL)), "9007199254740993");
    EXPECT_EQ(AppSettings::stringToJSON(qx::String::create(R"(a"b\c)")), R"("a\"b\\c")")
        << "a quotation mark in a value cannot end the string";
}

TEST_F(ServerParamsTest, AnalyticsEventParameters) {
    // A null name gives the bare JSON, whereas an empty name still writes the equals sign.
    qx::Dictionary* empty = qx::Dictionary::create();
    EXPECT_EQ(AppSettings::dictionaryToJSONQXEvent(empty, qx::String::create("parameters")), "parameters={}");
    EXPECT_EQ(AppSettings::dictionaryToJSONQXEvent(empty, qx::String::create("")), "={}");
    EXPECT_EQ(AppSettings::dictionaryToJSONQXEvent(empty, nullptr), "{}");

    qx::Dictionary* parameters = qx::Dictionary::create();
    parameters->setObject(qx::String::create("casino"), "theme");
    qx::Dictionary* nested = qx::Dictionary::create();
    // A Number holding 12.0 is written as 12, while the Double 0.26 below is rounded to one
    // decimal, 0.3. The type of the object selects the format.
    nested->setObject(qx::Number::create(12.0), "bet");
    parameters->setObject(nested, "spin");
    parameters->setObject(qx::Null::getInstance(), "skipped");
    parameters->setObject(qx::Double::create(0.26), "share");
    EXPECT_EQ(AppSettings::dictionaryToJSONQXEvent(parameters, qx::String::create("parameters")),
              R"(parameters={"theme":"casino","spin":{"bet":12},"share":0.3})");
    // The Null entry is missing from the text but still counted here, so it is skipped while
    // writing and not removed from the dictionary.
    EXPECT_EQ(parameters->count(), 4u) << "the caller's dictionary is left as it was";
}

TEST_F(ServerParamsTest, AdsDisabledStatusIsStoredButNeverSwitchesAdsOff) {
    // The setter updates the global and the flushed store, yet the getter still answers false.
    // Code that asks the getter therefore does not see the stored status.
    AppSettings::setAdsDisabledStatus(true);
    EXPECT_TRUE(g_fAreAdsDisabled);
    // The default is the opposite of the expected value, here and in the last check, so a key that
    // was not written fails the test.
    EXPECT_TRUE(store()->getBoolForKey("areAdsDisabledGlobalValue", false));
    EXPECT_EQ(store()->getPendingCount(), 0u);
    EXPECT_FALSE(AppSettings::getAdsDisabledStatus());
    AppSettings::setAdsDisabledStatus(false);
    EXPECT_FALSE(g_fAreAdsDisabled);
    EXPECT_FALSE(store()->getBoolForKey("areAdsDisabledGlobalValue", true));
}

TEST_F(ServerParamsTest, CollectionAndChallengeFieldsForReports) {
    qx::Dictionary* items = qx::Dictionary::create();
    qx::Dictionary* gems = qx::Dictionary::create();
    qx::Dictionary* entry = qx::Dictionary::create();
    entry->setObject(qx::String::create("ruby&x=1"), "collection_item");
    entry->setObject(qx::Integer::create(3), "quantity");
    // The entry sits under the integer key 0, which becomes the [0] in the field name.
    gems->setObject(entry, 0);
    items->setObject(gems, "gems");
    items->setObject(qx::Dictionary::create(), "empty");
    // Decoded, the first field reads collections[gems][0][quantity]=3; brackets in names and
    // separators in values are both encoded. The call also edits its argument, so a caller must
    // not count on empty collections still being there afterwards.
    EXPECT_EQ(AppSettings::collectionItemsToString(items),
              "collections%5Bgems%5D%5B0%5D%5Bquantity%5D=3&"
              "collections%5Bgems%5D%5B0%5D%5Bcollection_item%5D=ruby%26x%3D1");
    EXPECT_EQ(items->objectForKey("empty"), nullptr) << "collections without items are removed";
    EXPECT_EQ(AppSettings::collectionItemsToString(AppSettings::getAllCollectedItems()), "");

    qx::Dictionary* challenges = qx::Dictionary::create();
    qx::Dictionary* first = qx::Dictionary::create();
    first->setObject(qx::String::create("2"), "progress");
    first->setObject(qx::String::create("a b"), "state");
    challenges->setObject(first, "c1");
    // A challenge without fields adds neither text nor a stray separator.
    challenges->setObject(qx::Dictionary::create(), "c2");
    EXPECT_EQ(AppSettings::challengeItemsToString(challenges),
              "challenges%5Bc1%5D%5Bprogress%5D=2&challenges%5Bc1%5D%5Bstate%5D=a%20b");
    EXPECT_EQ(AppSettings::challengeItemsToString(nullptr), "");
}

}  // namespace
