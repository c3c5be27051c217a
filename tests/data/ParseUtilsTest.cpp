// The lenient readers of server data: every representation the server sends for a value, and the
// fallbacks for absent and unusable ones.

#include <rapidjson/document.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "data/Dictionary.h"
#include "data/JsonConverter.h"
#include "data/Number.h"
#include "data/ParseUtils.h"
#include "data/ReplyReader.h"
#include "data/String.h"
#include "data/Values.h"
#include "support/EngineTest.h"

namespace {

// Feeds the lenient readers in ParseUtils with JSON values, converted dictionaries and hand-made
// engine objects, and pins down what comes back. Three families are covered. The
// get...FromCCObject and parseInt-style readers answer -999, false or an empty string when nothing
// usable is there. The parseDocument... readers answer a default the caller passes. The typed
// read... functions return a bool and leave the output variable alone on refusal. The larger tests
// are tables in which one input runs through several readers, so a changed rule shows up next to
// the readers that still agree. JSON inputs go through one shared document, so a value has to be
// used up before the next one is parsed.
class ParseUtilsTest : public qxtest::EngineTest {
protected:
    // The member "v" of a one-member JSON object.
    const rapidjson::Value& json(const std::string& value) {
        // Parsing again replaces the document's whole tree, so the reference returned by an
        // earlier call no longer refers to a live value. Keep no result across two calls; the
        // table test below finishes with each row's value before it asks for the next.
        _document.Parse(("{\"v\":" + value + "}").c_str());
        EXPECT_FALSE(_document.HasParseError()) << value;
        return _document["v"];
    }

    // Owns the tree that json() returns references into. As a member of the fixture it outlives
    // the call, which a local document would not.
    rapidjson::Document _document;
};

TEST_F(ParseUtilsTest, EngineObjectReaders) {
    qx::Ref* null = qx::Null::getInstance();
    EXPECT_FALSE(ParseUtils::isObjectNotNull(nullptr));
    EXPECT_FALSE(ParseUtils::isObjectNotNull(null));
    EXPECT_TRUE(ParseUtils::isObjectNotNull(qx::String::create(std::string(""))));

    // Fractions are cut toward zero, not rounded: 3.9 gives 3 and -2.7 gives -2. An empty text
    // counts as missing and gives -999, not 0, and a Bool is not taken for a number, so true gives
    // -999 instead of 1.
    EXPECT_EQ(ParseUtils::getIntegerFromCCObject(qx::String::create(std::string("42"))), 42);
    EXPECT_EQ(ParseUtils::getIntegerFromCCObject(qx::String::create(std::string(""))), -999);
    EXPECT_EQ(ParseUtils::getIntegerFromCCObject(qx::Double::create(3.9)), 3);
    EXPECT_EQ(ParseUtils::getIntegerFromCCObject(qx::Number::create(-2.7)), -2);
    EXPECT_EQ(ParseUtils::getIntegerFromCCObject(nullptr), -999);
    EXPECT_EQ(ParseUtils::getIntegerFromCCObject(null), -999);
    EXPECT_EQ(ParseUtils::getIntegerFromCCObject(qx::Bool::create(true)), -999);

    // Any text here other than "false" and the empty one reads as true, "yes" included. A numeric
    // object is judged by its number: 0 is false, 2.0 is true.
    EXPECT_FALSE(ParseUtils::getBoolFromCCObject(qx::String::create(std::string("false"))));
    EXPECT_TRUE(ParseUtils::getBoolFromCCObject(qx::String::create(std::string("1"))));
    EXPECT_TRUE(ParseUtils::getBoolFromCCObject(qx::String::create(std::string("yes"))));
    EXPECT_FALSE(ParseUtils::getBoolFromCCObject(qx::String::create(std::string(""))));
    EXPECT_FALSE(ParseUtils::getBoolFromCCObject(qx::Integer::create(0)));
    EXPECT_TRUE(ParseUtils::getBoolFromCCObject(qx::Number::create(2.0)));
    EXPECT_TRUE(ParseUtils::getBoolFromCCObject(qx::Bool::create(true)));

    // 9000000000 needs more than 32 bits, so it shows that the value does not pass through an int
    // on its way. The text "12x" yields its leading digits and the rest is ignored.
    EXPECT_EQ(ParseUtils::getLongLongFromCCObject(qx::Number::createWithLong(9000000000LL)), 9000000000LL);
    EXPECT_EQ(ParseUtils::getLongLongFromCCObject(qx::String::create(std::string("12x"))), 12);
    EXPECT_EQ(ParseUtils::getLongLongFromCCObject(qx::Double::create(-5.5)), -5);
    EXPECT_EQ(ParseUtils::getLongLongFromCCObject(null), -999);

    EXPECT_DOUBLE_EQ(ParseUtils::getDoubleFromCCObject(qx::String::create(std::string("2.5"))), 2.5);
    EXPECT_DOUBLE_EQ(ParseUtils::getDoubleFromCCObject(qx::Integer::create(3)), 3.0);
    EXPECT_DOUBLE_EQ(ParseUtils::getDoubleFromCCObject(nullptr), -999.0);
}

TEST_F(ParseUtilsTest, DictionaryShortcutsReadConvertedReplies) {
    qx::Dictionary* reply = qx::JsonConverter::parseDictionary(
        R"({"level":"12","bet_index":3,"flag":"0","big":9000000000,"name":"casino","n":null,"empty":""})");
    // Stops the test here if the conversion failed; the checks below would otherwise report a row
    // of misleading -999 results.
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(ParseUtils::parseInt(reply, "level"), 12);
    EXPECT_EQ(ParseUtils::parseInt(reply, "bet_index"), 3);
    EXPECT_EQ(ParseUtils::parseInt(reply, "missing"), -999);
    EXPECT_FALSE(ParseUtils::parseBool(reply, "flag"));
    EXPECT_FALSE(ParseUtils::parseBool(reply, "n"));
    EXPECT_EQ(ParseUtils::parseLongLong(reply, "big"), 9000000000LL);
    // An empty text under a key counts as absent, like null, and gives -999. The document readers
    // differ: there an empty JSON string reads as the number 0.
    EXPECT_EQ(ParseUtils::parseLongLong(reply, "empty"), -999);
    EXPECT_EQ(ParseUtils::parseLongLong(reply, "n"), -999);
    EXPECT_EQ(ParseUtils::parseString(reply, "name"), "casino");
    EXPECT_EQ(ParseUtils::parseString(reply, "bet_index"), "") << "not an engine string";
    EXPECT_EQ(ParseUtils::parseString(reply, "missing"), "");
}

TEST_F(ParseUtilsTest, DocumentReaders) {
    // The default passed is mostly the opposite of the expected answer, so a reader that merely
    // returned its default would fail. The comparison is case-sensitive: "False" is neither of the
    // two false texts and therefore reads as true.
    EXPECT_TRUE(ParseUtils::parseDocumentBool(json("\"False\""), false)) << "only \"0\" and \"false\" are false";
    EXPECT_FALSE(ParseUtils::parseDocumentBool(json("\"false\""), true));
    EXPECT_FALSE(ParseUtils::parseDocumentBool(json("\"0\""), true));
    EXPECT_TRUE(ParseUtils::parseDocumentBool(json("2.0"), true)) << "a double gives the default";
    EXPECT_FALSE(ParseUtils::parseDocumentBool(json("0"), true));
    EXPECT_TRUE(ParseUtils::parseDocumentBool(json("null"), true));

    EXPECT_EQ(ParseUtils::parseDocumentInt(json("3000000000"), 0), 2147483647) << "saturates, never wraps";
    // A JSON double is refused by the integer reader and gives the default, whereas an engine
    // Double of 3.9 is cut to 3. Text is still read by its leading digits, so "12x" gives 12.
    EXPECT_EQ(ParseUtils::parseDocumentInt(json("2.5"), -1), -1);
    EXPECT_EQ(ParseUtils::parseDocumentInt(json("\"12x\""), -1), 12);
    EXPECT_EQ(ParseUtils::parseDocumentInt(json("[]"), -1), -1);

    EXPECT_EQ(ParseUtils::parseDocumentLongLong(json("9000000000"), 0), 9000000000LL);
    EXPECT_EQ(ParseUtils::parseDocumentLongLong(json("1.5"), -1), -1);
    EXPECT_DOUBLE_EQ(ParseUtils::parseDocumentDouble(json("7"), 0), 7.0);
    EXPECT_DOUBLE_EQ(ParseUtils::parseDocumentDouble(json("\"1.25\""), 0), 1.25);
    EXPECT_DOUBLE_EQ(ParseUtils::parseDocumentDouble(json("true"), -1), -1.0);

    // Numbers are turned into text, doubles with six decimals, so 1.5 becomes "1.500000". A bool
    // or null gives the default, but an array or object gives an empty string: callers cannot rely
    // on the default for every wrong kind.
    EXPECT_EQ(ParseUtils::parseDocumentString(json("7"), "d"), "7");
    EXPECT_EQ(ParseUtils::parseDocumentString(json("-9000000000"), "d"), "-9000000000");
    EXPECT_EQ(ParseUtils::parseDocumentString(json("1.5"), "d"), "1.500000");
    EXPECT_EQ(ParseUtils::parseDocumentString(json("true"), "d"), "d");
    EXPECT_EQ(ParseUtils::parseDocumentString(json("null"), "d"), "d");
    EXPECT_EQ(ParseUtils::parseDocumentString(json("[]"), "d"), "");
    EXPECT_EQ(ParseUtils::parseDocumentString(json("{}"), "d"), "");
    EXPECT_EQ(ParseUtils::parseDocumentString(json("18446744073709551615"), "d"), "d") << "beyond int64";
    // Only the start is compared: the text is in plain notation without an exponent, and its later
    // digits are those of the nearest double, not a run of zeros.
    EXPECT_EQ(ParseUtils::parseDocumentString(json("1e300"), "d").substr(0, 4), "1000");

    // Of the empty values only null and the empty array count. An empty object and an empty string
    // do not, so a caller that cares about those must test for them itself.
    EXPECT_TRUE(ParseUtils::isNullOrEmpty(json("null")));
    EXPECT_TRUE(ParseUtils::isNullOrEmpty(json("[]")));
    EXPECT_FALSE(ParseUtils::isNullOrEmpty(json("{}")));
    EXPECT_FALSE(ParseUtils::isNullOrEmpty(json("\"\"")));
}

// Every reader over the same JSON values, so a change in the order of the type tests shows up as a row.
TEST_F(ParseUtilsTest, DocumentReadersOverEveryKindOfValue) {
    // None of the rows expects these numbers or this text as a value it has read, so a result
    // equal to one of them can only be the default. The double default has a fraction, which also
    // sets it apart from the two whole ones.
    constexpr int kDefaultInt = -7;
    constexpr long long kDefaultLong = -7;
    constexpr double kDefaultDouble = -7.5;
    const std::string kDefaultText = "d";
    // DEFAULT means the reader has no opinion and must hand back whatever it was given.
    enum BoolResult { FALSE_VALUE, TRUE_VALUE, DEFAULT };
    struct Row {
        const char* json;
        BoolResult flag;
        int integer;
        long long longValue;
        double real;
        const char* text;
    };
    const int D = kDefaultInt;
    const long long DL = kDefaultLong;
    const double DD = kDefaultDouble;
    // How to read a row: 2147483648 is one past the largest int, so the bool reader gives its
    // default, the int reader stops at 2147483647, and the wider readers return the number itself.
    // 1e2 is whole, but its exponent makes it a JSON double, so both integer readers give the
    // default while the double reader gives 100.0. The lowest int is written as -2147483647 - 1
    // because 2147483648 alone does not fit an int.
    const Row rows[] = {
        {"true", TRUE_VALUE, D, DL, DD, "d"},
        {"false", FALSE_VALUE, D, DL, DD, "d"},
        {"0", FALSE_VALUE, 0, 0, 0.0, "0"},
        {"-5", TRUE_VALUE, -5, -5, -5.0, "-5"},
        {"2147483648", DEFAULT, 2147483647, 2147483648LL, 2147483648.0, "2147483648"},
        {"-9000000000", DEFAULT, -2147483647 - 1, -9000000000LL, -9e9, "-9000000000"},
        {"18446744073709551615", DEFAULT, D, DL, DD, "d"},
        {"1.5", DEFAULT, D, DL, 1.5, "1.500000"},
        {"1e2", DEFAULT, D, DL, 100.0, "100.000000"},
        {"\"12.7abc\"", TRUE_VALUE, 12, 12, 12.7, "12.7abc"},
        {"\"false\"", FALSE_VALUE, 0, 0, 0.0, "false"},
        {"\"0\"", FALSE_VALUE, 0, 0, 0.0, "0"},
        {"\"\"", TRUE_VALUE, 0, 0, 0.0, ""},
        {"\"a\\u0000b\"", TRUE_VALUE, 0, 0, 0.0, nullptr},  // an embedded NUL survives the copy
        {"null", DEFAULT, D, DL, DD, "d"},
        {"[]", DEFAULT, D, DL, DD, ""},
        {"[1]", DEFAULT, D, DL, DD, ""},
        {"{\"a\":1}", DEFAULT, D, DL, DD, ""},
    };
    for (const Row& row : rows) {
        const rapidjson::Value& value = json(row.json);
        // Both defaults are tried. With one alone, a reader that always answered true or always
        // false could pass for one that returns its default.
        if (row.flag == DEFAULT) {
            EXPECT_TRUE(ParseUtils::parseDocumentBool(value, true)) << row.json;
            EXPECT_FALSE(ParseUtils::parseDocumentBool(value, false)) << row.json;
        } else {
            const bool expected = row.flag == TRUE_VALUE;
            EXPECT_EQ(ParseUtils::parseDocumentBool(value, true), expected) << row.json;
            EXPECT_EQ(ParseUtils::parseDocumentBool(value, false), expected) << row.json;
        }
        EXPECT_EQ(ParseUtils::parseDocumentInt(value, kDefaultInt), row.integer) << row.json;
        EXPECT_EQ(ParseUtils::parseDocumentLongLong(value, kDefaultLong), row.longValue) << row.json;
        EXPECT_DOUBLE_EQ(ParseUtils::parseDocumentDouble(value, kDefaultDouble), row.real) << row.json;
        const std::string text = ParseUtils::parseDocumentString(value, kDefaultText);
        // A null text marks the row with the embedded NUL. Comparing against a const char* would
        // end at that NUL, so the expected string is built separately with its length.
        if (row.text) {
            EXPECT_EQ(text, row.text) << row.json;
        } else {
            // The explicit length 3 keeps the NUL and the "b"; without it the constructor would
            // stop after "a".
            EXPECT_EQ(text, std::string("a\0b", 3)) << row.json;
        }
    }
}

// The engine-object readers over the kinds the JSON-to-dictionary converter and the game hand them.
TEST_F(ParseUtilsTest, EngineObjectReadersOverEveryKind) {
    struct Row {
        const char* what;
        qx::Ref* object;
        bool flag;
        int integer;
        long long longValue;
        double real;
    };
    // The flag is not a plain test for non-zero: -2.5 and 0.5 both read as false, while 7 and 9e9
    // read as true. The JSON reader treats -5 as true, so the two families disagree on negative
    // numbers. 9e9 also shows saturation: the int column holds 2147483647 and the others the full
    // value.
    const Row rows[] = {
        {"nothing", nullptr, false, -999, -999, -999.0},
        {"null marker", qx::Null::getInstance(), false, -999, -999, -999.0},
        {"true", qx::Bool::create(true), true, -999, -999, -999.0},
        {"false", qx::Bool::create(false), false, -999, -999, -999.0},
        {"integer 7", qx::Integer::create(7), true, 7, 7, 7.0},
        {"integer 0", qx::Integer::create(0), false, 0, 0, 0.0},
        {"double -2.5", qx::Double::create(-2.5), false, -2, -2, -2.5},
        {"number 9e9", qx::Number::createWithLong(9000000000LL), true, 2147483647, 9000000000LL, 9e9},
        {"number 0.5", qx::Number::create(0.5), false, 0, 0, 0.5},
        {"text 12.5", qx::String::create(std::string("12.5")), true, 12, 12, 12.5},
        {"text false", qx::String::create(std::string("false")), false, 0, 0, 0.0},
        {"text 0", qx::String::create(std::string("0")), false, 0, 0, 0.0},
        {"empty text", qx::String::create(std::string("")), false, -999, -999, -999.0},
        {"dictionary", qx::Dictionary::create(), false, -999, -999, -999.0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ParseUtils::getBoolFromCCObject(row.object), row.flag) << row.what;
        EXPECT_EQ(ParseUtils::getIntegerFromCCObject(row.object), row.integer) << row.what;
        EXPECT_EQ(ParseUtils::getLongLongFromCCObject(row.object), row.longValue) << row.what;
        EXPECT_DOUBLE_EQ(ParseUtils::getDoubleFromCCObject(row.object), row.real) << row.what;
    }
}

// What no reader may hand on as it stands: a value that is not finite, one beyond an integer's range (a plain
// cast of it is undefined or wraps), a negative or far too large amount, a value of the wrong kind.
TEST_F(ParseUtilsTest, NumbersFromOutsideGoThroughTheCheckedStep) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 2^53 + 1 is the first whole number a double cannot hold; converted, it becomes 2^53. The
    // rows use both: 2^53 is accepted as an amount and this one is refused, which a comparison
    // made in double would get wrong.
    const int64_t past53 = (int64_t{1} << 53) + 1;
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // One marker, -999, serves all three getters. It is widened to long long here so it can stand
    // in both integer columns and be compared with the double result without loss.
    constexpr long long M = ParseUtils::MISSING;
    struct Row {
        const char* what;
        qx::Ref* object;
        int integer;          // getIntegerFromCCObject
        long long longValue;  // getLongLongFromCCObject
        bool realRead;        // getDoubleFromCCObject answers the value itself, not MISSING
        bool amount;          // readAmount takes it
        bool count;           // readCount takes it
        bool factor;          // readFactor takes it
    };
    // The getters salvage what they can, the typed readers do not. "12x" gives 12 from the getters
    // but is refused as amount, count and factor. "1e400" as text gives the integer 1, because
    // integer reading ends at the "e", while the double reader finds it not finite and answers
    // -999. 3000000000 is a valid amount but no count, since a count has to fit an int. 1000.5
    // passes as amount and count but is too large for a factor, where 12 is still accepted.
    const Row rows[] = {
        {"converted 1e400", qx::JsonConverter::parseDictionary(R"({"v":1e400})")->objectForKey("v"), M, M, false, false,
         false, false},
        {"converted -1e400", qx::JsonConverter::parseDictionary(R"({"v":-1e400})")->objectForKey("v"), M, M, false,
         false, false, false},
        {"number inf", qx::Number::create(inf), M, M, false, false, false, false},
        {"number nan", qx::Number::create(nan), M, M, false, false, false, false},
        {"double inf", qx::Double::create(inf), M, M, false, false, false, false},
        {"double nan", qx::Double::create(nan), M, M, false, false, false, false},
        {"text nan", qx::String::create(std::string("nan")), 0, 0, false, false, false, false},
        {"text inf", qx::String::create(std::string("inf")), 0, 0, false, false, false, false},
        {"text 1e400", qx::String::create(std::string("1e400")), 1, 1, false, false, false, false},
        {"number 1e30", qx::Number::create(1e30), kMax, std::numeric_limits<long long>::max(), true, false, false,
         false},
        {"double 1e30", qx::Double::create(1e30), kMax, std::numeric_limits<long long>::max(), true, false, false,
         false},
        {"double -1e30", qx::Double::create(-1e30), kMin, std::numeric_limits<long long>::min(), true, false, false,
         false},
        {"number -1", qx::Number::create(-1), -1, -1, true, false, false, false},
        {"number 2^53", qx::Number::createWithLong(int64_t{1} << 53), kMax, int64_t{1} << 53, true, true, false, false},
        {"number 2^53+1", qx::Number::createWithLong(past53), kMax, past53, true, false, false, false},
        {"number past int", qx::Number::createWithLong(3000000000LL), kMax, 3000000000LL, true, true, false, false},
        {"text past int", qx::String::create(std::string("3000000000")), kMax, 3000000000LL, true, true, false, false},
        {"text past int64", qx::String::create(std::string("99999999999999999999")), kMax,
         std::numeric_limits<long long>::max(), true, false, false, false},
        {"double past int", qx::Double::create(-3e9), kMin, -3000000000LL, true, false, false, false},
        {"number 1000.5", qx::Number::create(1000.5), 1000, 1000, true, true, true, false},
        {"number 2.5", qx::Number::create(2.5), 2, 2, true, true, true, true},
        {"text 12", qx::String::create(std::string("12")), 12, 12, true, true, true, true},
        {"text 12x", qx::String::create(std::string("12x")), 12, 12, true, false, false, false},
        {"integer 7", qx::Integer::create(7), 7, 7, true, true, true, true},
        {"bool true", qx::Bool::create(true), M, M, false, false, false, false},
        {"dictionary", qx::Dictionary::create(), M, M, false, false, false, false},
        {"null marker", qx::Null::getInstance(), M, M, false, false, false, false},
    };
    for (const Row& row : rows) {
        // The getters answer -999 for a null pointer too, so a row whose object failed to be made
        // would match the M columns unnoticed. This check rules that out.
        ASSERT_NE(row.object, nullptr) << row.what;
        EXPECT_EQ(ParseUtils::getIntegerFromCCObject(row.object), row.integer) << row.what;
        EXPECT_EQ(ParseUtils::getLongLongFromCCObject(row.object), row.longValue) << row.what;
        const double real = ParseUtils::getDoubleFromCCObject(row.object);
        EXPECT_TRUE(std::isfinite(real)) << row.what;
        // A missing double can be told only by its value, so this works because none of the rows
        // holds a real -999.
        EXPECT_EQ(real != M, row.realRead) << row.what;

        // A fresh dictionary for each row, so nothing from the row before can be found under "v".
        qx::Dictionary* record = qx::Dictionary::create();
        record->setObject(row.object, "v");
        // Starts at a negative number, which the readers refuse as an amount, so a later -5 proves
        // that nothing was written. The count and the factor below start the same way.
        int64_t amount = -5;
        EXPECT_EQ(ParseUtils::readAmount(record, "v", amount, "Test::amount"), row.amount) << row.what;
        if (!row.amount) {
            EXPECT_EQ(amount, -5) << row.what << ": a refused value leaves the previous one";
        }
        int count = -5;
        EXPECT_EQ(ParseUtils::readCount(record, "v", count), row.count) << row.what;
        // The overload that takes the object directly must decide exactly as the one that looks it
        // up by key.
        EXPECT_EQ(ParseUtils::readCount(row.object, count), row.count) << row.what;
        if (!row.count) {
            EXPECT_EQ(count, -5) << row.what;
        }
        double factor = -5.0;
        EXPECT_EQ(ParseUtils::readFactor(record, "v", factor), row.factor) << row.what;
        if (!row.factor) {
            EXPECT_EQ(factor, -5.0) << row.what;
        }
        if (row.amount) {
            EXPECT_TRUE(amount >= 0 && amount <= ReplyReader::kMaxAmount) << row.what;
        }
    }
}

TEST_F(ParseUtilsTest, TypedReadersLogARefusalButNotAnAbsence) {
    // The first four members are wrong in sign, fine, or too large; "none" is present but null,
    // and "spins" is a number sent as text.
    qx::Dictionary* reply = qx::JsonConverter::parseDictionary(
        R"({"prize":-1000,"price":5,"hours":1e12,"factor":3.0e39,"none":null,"spins":"7"})");
    ASSERT_NE(reply, nullptr);
    int64_t value = 0;
    // The log line is made of the caller's tag, the word refused and the key. Each call here uses
    // a tag of its own, so the checks can tell which call wrote a line.
    EXPECT_FALSE(ParseUtils::readAmount(reply, "prize", value, "Shop::onPrize"));
    EXPECT_TRUE(logged("Shop::onPrize - refused prize"));
    EXPECT_TRUE(ParseUtils::readPrice(reply, "price", value, "Shop::onPrice"));
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(ParseUtils::readSeconds(reply, "hours", value, "Shop::onHours"));
    EXPECT_TRUE(logged("Shop::onHours - refused hours"));
    double factor = 1.0;
    EXPECT_FALSE(ParseUtils::readFactor(reply, "factor", factor, "Shop::onFactor"));
    EXPECT_TRUE(logged("Shop::onFactor - refused factor"));
    // The refused 3.0e39 has not replaced the earlier value.
    EXPECT_EQ(factor, 1.0);
    // Three kinds of absence: a null member, a key that is not there and no dictionary at all.
    // Each returns false just as a refusal does, so the log is the only thing that tells the two
    // apart.
    EXPECT_FALSE(ParseUtils::readAmount(reply, "none", value, "Shop::onNone"));
    EXPECT_FALSE(ParseUtils::readAmount(reply, "missing", value, "Shop::onMissing"));
    EXPECT_FALSE(ParseUtils::readAmount(nullptr, "prize", value, "Shop::onNothing"));
    EXPECT_FALSE(logged("Shop::onNone")) << "null is absent, not unsound";
    EXPECT_FALSE(logged("Shop::onMissing"));
    EXPECT_FALSE(logged("Shop::onNothing"));
    int spins = 0;
    EXPECT_TRUE(ParseUtils::readCount(reply, "spins", spins));
    EXPECT_EQ(spins, 7);
}

// The RapidJSON readers saturate and refuse as the engine-object readers do.
TEST_F(ParseUtilsTest, DocumentReadersNeitherWrapNorPassInfinity) {
    // A number sent as text gets the same limits as a bare one: 3000000000 stops at the largest
    // int and -3000000000 at the lowest.
    EXPECT_EQ(ParseUtils::parseDocumentInt(json("\"3000000000\""), 0), std::numeric_limits<int>::max());
    EXPECT_EQ(ParseUtils::parseDocumentInt(json("\"-3000000000\""), 0), std::numeric_limits<int>::min());
    EXPECT_EQ(ParseUtils::parseDocumentInt(json("4294967301"), 0), std::numeric_limits<int>::max()) << "2^32+5 is no 5";
    EXPECT_EQ(ParseUtils::parseDocumentLongLong(json("\"99999999999999999999\""), 0),
              std::numeric_limits<long long>::max());
    // For a double there is no saturation: text that would read as infinite or as not a number
    // gives the default, so callers always get a finite result here.
    EXPECT_EQ(ParseUtils::parseDocumentDouble(json("\"1e400\""), -1.0), -1.0);
    EXPECT_EQ(ParseUtils::parseDocumentDouble(json("\"nan\""), -1.0), -1.0);
    EXPECT_EQ(ParseUtils::parseDocumentDouble(json("\"-inf\""), -1.0), -1.0);
    double out = 4.0;
    EXPECT_FALSE(ParseUtils::tryDocumentDouble(json("\"inf\""), out));
    EXPECT_EQ(out, 4.0);
    int whole = 4;
    // A saturated number counts as read: the function returns true and stores the lowest int. Only
    // an unusable value, such as "inf" above, returns false and leaves the variable as it was.
    EXPECT_TRUE(ParseUtils::tryDocumentInt(json("-9000000000"), whole));
    EXPECT_EQ(whole, std::numeric_limits<int>::min());
}

}  // namespace
