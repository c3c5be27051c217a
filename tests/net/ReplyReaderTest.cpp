// Replies read through ReplyReader: the one read call (answered or not, root shapes, cap, the parse-error
// line), stored text of any root, and hostile replies from the local game server to the handlers that
// read them: a body nested 150,000 deep (which runs a recursive parser out of stack) and one past the
// reply cap change nothing and crash nothing.

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/OutsideNumber.h"
#include "data/ReplyReader.h"
#include "data/String.h"
#include "net/NetFixture.h"
#include "net/OneSignalManager.h"
#include "net/TaskExecutor.h"
#include "net/VipStatusService.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "stage/SpecialSpinResultController.h"
#include "tools/PayingUserStatusService.h"

using qxtest::LocalGameServer;
using Root = ReplyReader::Root;

namespace {

// Feeds tables of JSON and number texts straight to ReplyReader and OutsideNumber, then sends
// nested and oversized bodies through eight request handlers that talk to a local server. Out
// values in the number tests start at -7, which none of the expected readings equals, so a refusal
// that still writes shows up. Log lines are mostly counted as a difference from before the call,
// since rows of a table share one log. The handler cases compare a text of the handler's state
// before and after each reply, and read it only once the round trip is over.
constexpr size_t kDepth = 150000;

// Nothing is closed, so a parser has to go down every level before the end of the text tells it
// that the text is broken; openArrays(3) gives "[[[".
std::string openArrays(size_t depth) {
    return std::string(depth, '[');
}

// Each level adds the five characters {"a": and so the reserve is exact, 750,000 bytes at kDepth.
// The text ends after a colon, with the innermost value missing.
std::string openObjects(size_t depth) {
    std::string text;
    text.reserve(depth * 5);
    for (size_t i = 0; i < depth; ++i) text += "{\"a\":";
    return text;
}

// The one valid text of the three builders: closedArrays(2) is "[[]]". It keeps depth apart from
// brokenness, since the tests expect it to be taken at the same depth at which the open texts are
// refused.
std::string closedArrays(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Needs no server: the replies are built in memory with HttpResponse::create or are plain texts.
class ReplyReaderTest : public qxtest::EngineTest {};

}  // namespace

// Tells three outcomes apart: taken, refused quietly, and refused with a parse-error line. Quiet
// refusal is for what is no answer at all (null, another kind of object, status 500, a curl error
// code), while an answered body that is broken, too long or of the wrong root is logged.
TEST_F(ReplyReaderTest, ReadTakesOnlyAnAnsweredReplyOfTheAskedRoot) {
    struct Case {
        const char* name;
        // Held as the base type so that a row can pass null or a qx::String where a response
        // belongs.
        qx::Ref* reply;
        Root root;
        size_t maxBytes;
        bool read;
        // Whether exactly one parse-error line is expected. A row that is read is never logged,
        // but a row that is refused may have either value.
        bool logged;
    };
    // The status slot carries an HTTP status or a curl error code; the failed-transfer row passes
    // CURLE_WRITE_ERROR through it.
    auto answer = [](int64_t status, const std::string& body) { return HttpResponse::create(status, body, "T"); };
    // The cap counts bytes and includes its own value: {"a":1} is 7 bytes long, so a cap of 6
    // refuses it and a cap of 7 takes it. The empty body is an answered reply too, so it is logged
    // and not passed over quietly.
    const Case cases[] = {
        {"object", answer(200, R"({"a":1})"), Root::Object, ReplyReader::kDefaultMaxBytes, true, false},
        {"array", answer(200, "[1,2]"), Root::Array, ReplyReader::kDefaultMaxBytes, true, false},
        {"object or array: array", answer(200, "[]"), Root::ObjectOrArray, ReplyReader::kDefaultMaxBytes, true, false},
        {"no reply object", nullptr, Root::Object, ReplyReader::kDefaultMaxBytes, false, false},
        {"another kind of object", qx::String::create("{}"), Root::Object, ReplyReader::kDefaultMaxBytes, false, false},
        {"server error", answer(500, R"({"a":1})"), Root::Object, ReplyReader::kDefaultMaxBytes, false, false},
        {"failed transfer", answer(CURLE_WRITE_ERROR, "x"), Root::Object, ReplyReader::kDefaultMaxBytes, false, false},
        {"array for an object", answer(200, "[1]"), Root::Object, ReplyReader::kDefaultMaxBytes, false, true},
        {"object for an array", answer(200, "{}"), Root::Array, ReplyReader::kDefaultMaxBytes, false, true},
        {"number for object or array", answer(200, "5"), Root::ObjectOrArray, ReplyReader::kDefaultMaxBytes, false,
         true},
        {"trailing text", answer(200, "{} x"), Root::Object, ReplyReader::kDefaultMaxBytes, false, true},
        {"empty", answer(200, ""), Root::Object, ReplyReader::kDefaultMaxBytes, false, true},
        {"one byte past the cap", answer(200, R"({"a":1})"), Root::Object, 6, false, true},
        {"at the cap", answer(200, R"({"a":1})"), Root::Object, 7, true, false},
        {"open arrays 150,000 deep", answer(200, openArrays(kDepth)), Root::Array, ReplyReader::kDefaultMaxBytes, false,
         true},
        {"open objects 150,000 deep", answer(200, openObjects(kDepth)), Root::Object, ReplyReader::kDefaultMaxBytes,
         false, true},
        {"closed arrays 150,000 deep", answer(200, closedArrays(kDepth)), Root::Array, ReplyReader::kDefaultMaxBytes,
         true, false},
    };
    for (const Case& c : cases) {
        // Taken anew for each row, because all rows log under the same tag and earlier lines still
        // count.
        const size_t before = logCount("ReplyReaderTest::read - Parse Error");
        rapidjson::Document document;
        HttpResponse* response = ReplyReader::read(c.reply, document, "ReplyReaderTest::read", c.root, c.maxBytes);
        EXPECT_EQ(response != nullptr, c.read) << c.name;
        if (c.read) {
            // The result is the very object passed in, seen as a response, and not a new one.
            EXPECT_EQ(response, c.reply) << c.name;
        }
        // An exact difference, so a second line for the same refusal fails as well as a missing
        // one.
        EXPECT_EQ(logCount("ReplyReaderTest::read - Parse Error") - before, c.logged ? 1u : 0u) << c.name;
    }
}

// Unlike read, parseStored is given no root to ask for: a bare number, a text and null are all
// good roots here.
TEST_F(ReplyReaderTest, StoredTextOfAnyRootIsParsedIterativelyAndQuietly) {
    const std::vector<std::string> parsed = {"{}", "[]", "5", R"("text")", "null", closedArrays(kDepth)};
    // Nothing, an object cut short, a second root after a complete one, and the two unclosed
    // nested texts. "[] [" matters because its first two characters alone would parse.
    const std::vector<std::string> refused = {"", "{", "[] [", openArrays(kDepth), openObjects(kDepth)};
    for (const std::string& text : parsed) {
        rapidjson::Document document;
        // Only the first 20 characters go into a failure message; the nested text is 300,000
        // characters long.
        EXPECT_TRUE(ReplyReader::parseStored(text, document)) << text.substr(0, 20);
    }
    for (const std::string& text : refused) {
        rapidjson::Document document;
        EXPECT_FALSE(ReplyReader::parseStored(text, document)) << text.substr(0, 20);
    }
    rapidjson::Document document;
    // "[1]" is 3 bytes, so a cap of 2 refuses it and a cap of 3 takes it. The second call also
    // shows that a document can be parsed into again after a refusal.
    EXPECT_FALSE(ReplyReader::parseStored("[1]", document, 2)) << "past the cap";
    EXPECT_TRUE(ReplyReader::parseStored("[1]", document, 3));
    // Covers every call above, the refused ones included.
    EXPECT_FALSE(logged("Parse Error"));
}

// The range used here is 0 to 100 with both ends taken, so 0 and 100 pass while -1 and 100.5 do
// not.
TEST_F(ReplyReaderTest, ANumberIsTakenOnlyFiniteAndInItsRange) {
    struct Case {
        const char* member;
        bool taken;
        // Read only when the row is taken; a refused row is checked against the -7 that was there
        // before.
        double value;
    };
    // 3e39 and 1e308 are finite doubles that fail on the range alone, 3e39 being also past what a
    // float holds. The text "5", null, true and [5] fail on their type: none of them is converted
    // to a number.
    const Case cases[] = {
        {"5", true, 5.0},    {"2.5", true, 2.5},  {"0", true, 0.0},   {"100", true, 100.0},
        {"-1", false, 0.0},  {"100.5", false, 0}, {"3e39", false, 0}, {"1e308", false, 0},
        {"\"5\"", false, 0}, {"null", false, 0},  {"true", false, 0}, {"[5]", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        rapidjson::Document document;
        // The member is pasted in as raw JSON, so a row that is to hold a text has to bring its
        // own quotes.
        ASSERT_TRUE(ReplyReader::parseObject(std::string("{\"n\":") + c.member + "}", document));
        // Lies outside the range of 0 to 100, so it cannot be mistaken for a number that was read.
        double out = -7.0;
        EXPECT_EQ(ReplyReader::readNumber(document, "n", 0.0, 100.0, out), c.taken);
        EXPECT_EQ(out, c.taken ? c.value : -7.0) << "a refused number leaves the value alone";
    }
    rapidjson::Document document;
    ASSERT_TRUE(ReplyReader::parseObject("{}", document));
    double out = -7.0;
    // A missing member is refused in the same way as one of the wrong type.
    EXPECT_FALSE(ReplyReader::readNumber(document, "n", 0.0, 100.0, out));
}

// Each kind of number a reply carries, at and past the ends of its range. A whole kind takes no fraction.
TEST_F(ReplyReaderTest, EachKindOfNumberIsTakenOnlyInItsRange) {
    using Reader = std::function<bool(const rapidjson::Value&, double&)>;
    // Wraps one of the 64-bit readers so that every kind fits the same table. The value goes out
    // through a double, which loses nothing here: the largest amount taken is 2^53, and a double
    // holds each whole number up to that.
    const auto whole64 = [](bool (*read)(const rapidjson::Value&, const char*, int64_t&, const char*)) {
        return Reader([read](const rapidjson::Value& v, double& out) {
            // Copied to out even after a refusal, so a reader that wrote to its argument before
            // refusing would be caught.
            int64_t n = -7;
            const bool taken = read(v, "n", n, "Handler::reply");
            out = static_cast<double>(n);
            return taken;
        });
    };
    const Reader amount = whole64(&ReplyReader::readAmount);
    const Reader price = whole64(&ReplyReader::readPrice);
    const Reader seconds = whole64(&ReplyReader::readSeconds);
    // Has a wrapper of its own because readCount fills an int. The row with 3000000000 does not
    // fit a 32-bit int and must be refused, not cut down to one.
    const Reader count = [](const rapidjson::Value& v, double& out) {
        int n = -7;
        const bool taken = ReplyReader::readCount(v, "n", n, "Handler::reply");
        out = n;
        return taken;
    };
    // Factors may have a fraction and are read straight into the double, so 0.25 is taken here
    // where an amount of 5.5 is not.
    const Reader factor = [](const rapidjson::Value& v, double& out) {
        out = -7.0;
        return ReplyReader::readFactor(v, "n", out, "Handler::reply");
    };
    struct Case {
        const char* kind;
        // Refers to one of the readers made above, which live until the end of the test.
        const Reader& read;
        const char* member;
        bool taken;
        double value;  // -7 when refused: the value is left alone
    };
    // The whole kinds are tried at their upper end and one past it. 9007199254740993 has to be
    // judged as an integer: turned into a double first, it would round to 9007199254740992 and
    // look in range.
    const Case cases[] = {
        {"amount", amount, "0", true, 0},
        {"amount", amount, "9007199254740992", true, 9007199254740992.0},
        {"amount", amount, "9007199254740993", false, -7},
        {"amount", amount, "-1", false, -7},
        {"amount", amount, "5.5", false, -7},
        {"amount", amount, "1e30", false, -7},
        {"price", price, "1000000000", true, 1e9},
        {"price", price, "1000000001", false, -7},
        {"price", price, "-5", false, -7},
        {"seconds", seconds, "315360000", true, 315360000.0},
        {"seconds", seconds, "315360001", false, -7},
        {"seconds", seconds, "-1", false, -7},
        {"count", count, "1000000", true, 1e6},
        {"count", count, "1000001", false, -7},
        {"count", count, "-1", false, -7},
        {"count", count, "3000000000", false, -7},
        {"factor", factor, "0.25", true, 0.25},
        {"factor", factor, "1000", true, 1000.0},
        {"factor", factor, "1000.5", false, -7},
        {"factor", factor, "3e39", false, -7},
        {"factor", factor, "-0.5", false, -7},
        {"factor", factor, "\"2\"", false, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.member);
        rapidjson::Document document;
        ASSERT_TRUE(ReplyReader::parseObject(std::string("{\"n\":") + c.member + "}", document));
        // A refusal line is made of the caller's tag and the member's name, so a log tells which
        // handler met which bad member.
        const size_t refusals = logCount("Handler::reply - refused n");
        double out = 0.0;
        // Each reader sets out itself, so the 0.0 it starts with never reaches the comparison
        // below.
        EXPECT_EQ(c.read(document, out), c.taken);
        EXPECT_EQ(out, c.value);
        EXPECT_EQ(logCount("Handler::reply - refused n"), refusals + (c.taken ? 0u : 1u)) << "one line per refusal";
    }
    // A missing member is the caller's to judge: refused quietly.
    rapidjson::Document empty;
    ASSERT_TRUE(ReplyReader::parseObject("{}", empty));
    const size_t refusals = logCount("refused");
    double out = 0.0;
    // Any of the readers could tell a missing member from a bad one by its log line; amount stands
    // in for them here.
    EXPECT_FALSE(amount(empty, out));
    EXPECT_EQ(logCount("refused"), refusals);
    // An element of a list is read by its own range.
    ASSERT_TRUE(ReplyReader::parseStored("[3, -1, 2.5]", empty));
    // The document called empty holds the list [3, -1, 2.5] from here on.
    int element = -7;
    EXPECT_TRUE(ReplyReader::readWhole(empty[0], 0, 5, element));
    EXPECT_EQ(element, 3);
    // -1 is below the range and 2.5 has a fraction. Both refusals leave the 3 read before them in
    // place.
    EXPECT_FALSE(ReplyReader::readWhole(empty[1], 0, 5, element));
    EXPECT_FALSE(ReplyReader::readWhole(empty[2], 0, 5, element));
    EXPECT_EQ(element, 3);
}

// A number written as a text is taken only when the text is that number as a whole, where strtoll would read
// "1e+308" as 1 and "2.5e3" as 2, and atoi " 40 coins" as 40.
TEST_F(ReplyReaderTest, ANumberGivenAsTextIsTakenOnlyWhole) {
    struct Case {
        const char* member;
        bool whole;   // an amount given as an integer or a text of one
        bool number;  // OutsideNumber::numberOfText of the text
        // Compared as a double for numberOfText and as an int64_t for the amount.
        double value;
    };
    // "-5" is a whole number but no amount, so only numberOfText takes it, and "9007199254740993"
    // likewise is one past the largest amount. "1e400" overflows a double and is refused rather
    // than read as infinity. A leading blank or plus sign, trailing words, "nan" and "inf" are
    // refused by both.
    const Case cases[] = {
        {R"("250")", true, true, 250},
        {R"("-5")", false, true, -5},
        {"250", true, false, 250},
        {R"("1e+308")", false, true, 1e308},
        {R"("2.5e3")", false, true, 2500},
        {R"("2.5")", false, true, 2.5},
        {R"(" 40")", false, false, 0},
        {R"("40 coins")", false, false, 0},
        {R"("+40")", false, false, 0},
        {R"("")", false, false, 0},
        {R"("nan")", false, false, 0},
        {R"("inf")", false, false, 0},
        {R"("1e400")", false, false, 0},
        {R"("9007199254740993")", false, true, 9007199254740993.0},
        {R"("99999999999999999999")", false, true, 1e20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        rapidjson::Document document;
        ASSERT_TRUE(ReplyReader::parseObject(std::string("{\"n\":") + c.member + "}", document));
        int64_t amount = -7;
        const size_t refusals = logCount("Handler::reply - refused n");
        EXPECT_EQ(ReplyReader::readAmountOrText(document, "n", amount, "Handler::reply"), c.whole);
        EXPECT_EQ(amount, c.whole ? static_cast<int64_t>(c.value) : -7);
        EXPECT_EQ(logCount("Handler::reply - refused n"), refusals + (c.whole ? 0u : 1u));
        // The row with a bare 250 ends here: it has no text to hand to numberOfText.
        if (!document["n"].IsString()) continue;
        double number = -7.0;
        EXPECT_EQ(OutsideNumber::numberOfText(document["n"].GetString(), number), c.number);
        EXPECT_EQ(number, c.number ? c.value : -7.0);
    }
    int64_t whole = -7;
    // The lowest 64-bit value has no positive counterpart, so reading the digits as a positive
    // number and negating it afterwards would overflow on this text.
    EXPECT_TRUE(OutsideNumber::wholeOfText("-9223372036854775808", whole));
    EXPECT_EQ(whole, std::numeric_limits<int64_t>::min());
    // One past the largest int64_t, 9223372036854775807. The call has to refuse it and leave the
    // value from above alone.
    EXPECT_FALSE(OutsideNumber::wholeOfText("9223372036854775808", whole)) << "past 64 bits";
    EXPECT_EQ(whole, std::numeric_limits<int64_t>::min());
}

// Casting a double that is out of range to an integer is undefined in C++, so these conversions
// must compare before they cast.
TEST_F(ReplyReaderTest, WholeCountsSaturateInsteadOfWrapping) {
    const double kInf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(OutsideNumber::toInt64(1e30), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(OutsideNumber::toInt64(-1e30), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(OutsideNumber::toInt64(kInf), std::numeric_limits<int64_t>::max());
    // NaN has no nearer end to go to and becomes 0.
    EXPECT_EQ(OutsideNumber::toInt64(std::nan("")), 0);
    // This literal is 2^63 as a double, one more than the largest int64_t. That largest value
    // itself cannot be held by a double, so a check that lets 2^63 through as equal to it would
    // cast out of range.
    EXPECT_EQ(OutsideNumber::toInt64(9.2233720368547758e18), std::numeric_limits<int64_t>::max());
    // Fractions are cut toward zero, so -2.5 gives -2 and not -3, and 41.9 below gives 41.
    EXPECT_EQ(OutsideNumber::toInt64(-2.5), -2);
    EXPECT_EQ(OutsideNumber::toInt(3e9), std::numeric_limits<int>::max());
    EXPECT_EQ(OutsideNumber::toInt(-3e9), std::numeric_limits<int>::min());
    EXPECT_EQ(OutsideNumber::toInt(41.9), 41);
    // Plain signed addition would overflow here, which is undefined and often shows as a jump to
    // the other end.
    EXPECT_EQ(OutsideNumber::saturatingAdd(1, std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
    EXPECT_EQ(OutsideNumber::saturatingAdd(-5, std::numeric_limits<int>::min()), std::numeric_limits<int>::min());
    // int64_t{1} keeps both arguments 64 bits wide.
    EXPECT_EQ(OutsideNumber::saturatingAdd(std::numeric_limits<int64_t>::max(), int64_t{1}),
              std::numeric_limits<int64_t>::max());
    EXPECT_EQ(OutsideNumber::saturatingAdd(int64_t{40}, int64_t{2}), 42);
    // The upper bound is infinite too, so comparing with the bounds alone would let the value in.
    EXPECT_FALSE(OutsideNumber::inRange(kInf, 0.0, kInf)) << "an infinite value is never in range";
    EXPECT_FALSE(OutsideNumber::inRange(std::nan(""), -kInf, kInf));
}

// ---- hostile replies from the server ------------------------------------------------------------------

namespace {

class HostileRepliesTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        qx::JniHelper::registerStandIn("com/kestrova/quorvex/utils/UUIDManager", "getDeviceIdentifier",
                                       "()Ljava/lang/String;",
                                       [](const std::vector<qx::JniValue>&) { return qx::JniValue("device-7"); });
        // Appends each tag as "name=value;" to pushTags, so a tag sent a second time changes the
        // text even when its value is the same.
        qx::JniHelper::registerStandIn("com/kestrova/quorvex/utils/OneSignalManager", "sendTag",
                                       "(Ljava/lang/String;Ljava/lang/String;)V",
                                       [this](const std::vector<qx::JniValue>& args) {
                                           pushTags += args.at(0).asString() + "=" + args.at(1).asString() + ";";
                                           return qx::JniValue();
                                       });
        // Comes before the controller is made, because making it already sends a request.
        ASSERT_TRUE(startServer());
        // The controller asks for its poll frequencies as it is made: that first (unanswered) round trip
        // is over before a case begins.
        controller = SpecialSpinResultController::create();
        ASSERT_NE(controller, nullptr);
        // Leaves this endpoint with a count of 1, from which the test goes on counting.
        ASSERT_TRUE(roundTripOver(SpecialSpinResultController::kFrequenciesEndpoint, 1));
    }

    void TearDown() override {
        TaskManager::purgeTaskManager();
        VipStatusService::sharedVipStatusService()->reset();
        // GoogleTest runs TearDown even when an assertion in SetUp failed, so the controller may
        // still be null here.
        if (controller) controller->release();
        controller = nullptr;
        NetTest::TearDown();
    }

    // The count alone is reached as soon as the request arrives; the empty executor shows that the
    // reply was dealt with too. The number is the endpoint's total so far, and one request too
    // many makes the wait fail.
    bool roundTripOver(const std::string& endpoint, size_t requests) {
        TaskExecutor* executor = TaskManager::getTaskManager()->getExecutor();
        return advanceUntil([&] { return server.requestCount(endpoint) == requests && executor->getTaskCount() == 0; });
    }

    SpecialSpinResultController* controller = nullptr;
    std::string pushTags;
};

// One handler: where it asks, how it is asked, a reply it takes, and the values a reply could change.
struct HandlerCase {
    const char* endpoint;
    const char* where;
    std::function<void()> ask;
    std::string goodBody;
    // A text, so that flags, counts and stored strings can all be compared by one loop.
    std::function<std::string()> state;
};

}  // namespace

// Each handler meets an oversized reply, a good one and two nested ones, in that order. The good
// reply in the middle shows that the state can change at all.
TEST_F(HostileRepliesTest, DeepAndOversizedRepliesChangeNothing) {
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    // The good reply says true, so the flag has to start as false for that reply to be seen.
    AppSettings::setIsPayingUser(false);
    const std::string adminRecord =
        R"([{"message":"m","bet":"100","free_spins":"3","themetags":"casino","is_vip":"0"}])";
    // The VIP unlock row counts notifications and the push row collects tags, so those two notice
    // a refused reply that is acted on even if it brings the same value again.
    const HandlerCase cases[] = {
        {SpecialSpinResultController::kFrequenciesEndpoint,
         "SpecialSpinResultController::responseFrequenciesOfSpinResultsPoll",
         [this] { controller->pollServerForFrequenciesOfSpinResultsPoll(); }, R"({"enabled":true,"frequency":3})",
         [this] {
             return std::to_string(controller->isServerQueueEnabled()) + "/" +
                    std::to_string(controller->getPollFrequency()) + "/" +
                    std::to_string(controller->getSpinsUntilPoll());
         }},
        {SpecialSpinResultController::kQueueEndpoint, "SpecialSpinResultController::responseSpinResults",
         [this] { controller->pollServerForSpinResults(); },
         R"([{"symbols":[0,1,2,3,4,5,6,7,8,9,11,12,13,14,15],"id":"R1"}])",
         [this] { return std::to_string(controller->getQueuedResultsCount()); }},
        {"getspinspeedsettings.php", "AppSettings::responsePollServerForSpinSpeedVariablesForTheme",
         [] { AppSettings::pollServerForSpinSpeedVariablesForTheme(); }, R"({"casino":{"preset":2}})",
         [] { return std::to_string(AppSettings::getCurrentSpinSpeedPresetForThemeTag("casino")); }},
        {"getonesignalusersegment.php", "OneSignalManager::responseForOneSignalSegment",
         [] { OneSignalManager::getDeviceSegmentFromServerAndSendOneSignalTag(); }, R"({"segment":"whale"})",
         [this] { return pushTags; }},
        {"getispayinguser.php", "PayingUserStatusService::fetchIsPayingUserResponse",
         [] { PayingUserStatusService::sharedPayingUserStatusService()->fetchIsPayingUser(); },
         R"({"ispayinguser":true})", [] { return std::to_string(AppSettings::getIsPayingUser()); }},
        {"getadminfreespins.php", "TaskManager::getAdminFreeSpinsResponse",
         [] { TaskManager::getTaskManager()->getAdminFreeSpins(); }, adminRecord,
         [store] { return store->getStringForKey("admin_free_spins", ""); }},
        {"getisvipunlocked.php", "VipStatusService::responseFetchIsVipUnlockedByServer",
         [] { VipStatusService::sharedVipStatusService()->fetchIsVipUnlockedByServer(); }, R"({"isvipunlocked":true})",
         [this] { return std::to_string(postCount("VIP_UNLOCKED_BY_SERVER")); }},
        {"getvipstatus.php", "VipStatusService::responseFetchVipStatus",
         [] { VipStatusService::sharedVipStatusService()->fetchVipStatus(); }, R"({"isvip":true})",
         [] { return std::to_string(VipStatusService::sharedVipStatusService()->isVip()); }},
    };
    for (const HandlerCase& c : cases) {
        const std::string parseError = std::string(c.where) + " - Parse Error";
        // Not zero for the frequencies endpoint, which the controller asked once in SetUp.
        size_t asked = server.requestCount(c.endpoint);
        // A failed ASSERT in here leaves only the lambda, and the loop goes on to its next check.
        auto answer = [&](const std::string& body) {
            server.on(c.endpoint, LocalGameServer::Reply::json(body));
            c.ask();
            ASSERT_TRUE(roundTripOver(c.endpoint, ++asked)) << c.endpoint;
        };

        // Past the cap by white space alone, which a parser skips: only the size keeps it out.
        const std::string initial = c.state();
        // Still valid JSON, longer than the cap by exactly the length of the good body.
        answer(c.goodBody + std::string(ReplyReader::kDefaultMaxBytes, ' '));
        EXPECT_EQ(c.state(), initial) << c.where << ": an oversized reply";
        // Counted from zero, as each handler logs under its own name and appears in one row only.
        EXPECT_EQ(logCount(parseError), 0u) << c.where << ": refused by the transfer, never read";

        answer(c.goodBody);
        const std::string previous = c.state();
        // Without this, a handler that ignored every reply would pass the checks that nothing
        // changed.
        ASSERT_NE(previous, initial) << c.where << ": the good reply is taken";

        size_t errors = 0;
        // Both bodies go to every handler, whichever root it reads, and each must add exactly one
        // parse-error line.
        for (const std::string& deep : {openArrays(kDepth), openObjects(kDepth)}) {
            answer(deep);
            EXPECT_EQ(c.state(), previous) << c.where << ": " << deep.substr(0, 6);
            EXPECT_EQ(logCount(parseError), ++errors) << c.where << ": " << deep.substr(0, 6);
        }
    }
}
