/*
 * Exercises JsonConverter in both directions: text parsed into trees of Ref objects, trees written
 * as text, and round trips that join the two. The shared fixture empties the autorelease pool and
 * captures log lines around each test, so a test can also check what a call left in the pool and
 * whether it logged. Refused input is expected to give a null pointer when parsing and an empty
 * string when writing. Expected texts are written out by hand, except that the formatted layout is
 * also compared with cJSON's own printer.
 */
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/JsonConverter.h"
#include "data/Number.h"
#include "data/String.h"
#include "data/Values.h"

namespace qx {
namespace {

// Isolates the two pieces of global state the tests look at, the autorelease pool and the log
// sink. Both are process-wide, so a test that skipped this setup would see objects and lines from
// earlier ones.
class JsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from an empty pool, so that a later size of 0 speaks for this test's calls alone.
        AutoreleasePool::getInstance()->clear();
        // The sink captures this fixture by pointer, so it must not stay installed after the
        // fixture is gone; the one it replaces is kept for TearDown.
        _previousSink = setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        // The pool is emptied while the capturing sink is still installed, so anything logged
        // during the release still goes to logLines.
        AutoreleasePool::getInstance()->clear();
        setLogSink(_previousSink);
    }

    std::vector<std::string> logLines;

private:
    LogSink _previousSink;
};

// Gives the reference text for formatted output by letting cJSON parse and print the same
// document. The argument must be valid JSON, because neither the parsed root nor the printed text
// is checked for null.
std::string cjsonFormatted(const std::string& compact) {
    cJSON* root = cJSON_Parse(compact.c_str());
    char* printed = cJSON_Print(root);
    // Copied before the free below, since cJSON_Print hands over a buffer the caller must release.
    std::string out(printed);
    cJSON_free(printed);
    cJSON_Delete(root);
    return out;
}

TEST_F(JsonTest, ParsesEveryKindInMemberOrder) {
    Dictionary* d = JsonConverter::parseDictionary(
        R"({"z":"text","t":true,"f":false,"n":null,"i":5,"d":-2.7,"arr":[1,"2",[]],"o":{"y":1,"x":2}})");
    ASSERT_NE(d, nullptr);
    // The names are deliberately not in alphabetical order, so a dictionary that sorted its keys
    // would fail here.
    EXPECT_EQ(d->keys(), (std::vector<std::string>{"z", "t", "f", "n", "i", "d", "arr", "o"}));
    EXPECT_STREQ(d->valueForKey("z")->getCString(), "text");
    ASSERT_NE(dynamic_cast<Bool*>(d->objectForKey("t")), nullptr);
    EXPECT_TRUE(dynamic_cast<Bool*>(d->objectForKey("t"))->getValue());
    EXPECT_FALSE(dynamic_cast<Bool*>(d->objectForKey("f"))->getValue());
    // Null is a single shared object, so comparing the pointer is enough.
    EXPECT_EQ(d->objectForKey("n"), Null::getInstance());
    auto i = dynamic_cast<Number*>(d->objectForKey("i"));
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->getIntValue(), 5);
    auto dd = dynamic_cast<Number*>(d->objectForKey("d"));
    ASSERT_NE(dd, nullptr);
    EXPECT_EQ(dd->getDoubleValue(), -2.7);
    // The integer getters cut the fraction: -2.7 gives -2, where rounding down would give -3.
    EXPECT_EQ(dd->getIntValue(), -2);
    EXPECT_EQ(dd->getLongValue(), -2);
    auto arr = dynamic_cast<Array*>(d->objectForKey("arr"));
    ASSERT_NE(arr, nullptr);
    ASSERT_EQ(arr->count(), 3u);
    EXPECT_NE(dynamic_cast<Number*>(arr->objectAtIndex(0)), nullptr);
    EXPECT_NE(dynamic_cast<String*>(arr->objectAtIndex(1)), nullptr);
    EXPECT_NE(dynamic_cast<Array*>(arr->objectAtIndex(2)), nullptr);
    auto o = dynamic_cast<Dictionary*>(d->objectForKey("o"));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->keys(), (std::vector<std::string>{"y", "x"}));
    // Only the top-level object waits in the pool; the rest belongs to it.
    EXPECT_TRUE(AutoreleasePool::getInstance()->contains(d));
    EXPECT_FALSE(AutoreleasePool::getInstance()->contains(o));
}

// One JSON number and what each of the three getters must return for it. The integer fields hold
// the clamped value when the literal lies outside their range.
struct NumberLiteral {
    const char* literal;
    double doubleValue;
    int intValue;
    int64_t longValue;
};

// The double and the 64-bit value are read separately: 9007199254740993 is 2^53 + 1, which a
// double rounds to ...992 while getLongValue keeps the last digit. Each integer getter clamps to
// its own range, so 2147483648 gives INT_MAX as int but is exact as 64-bit, and 1e300 clamps in
// both.
TEST_F(JsonTest, NumbersTruncateTowardZeroAndKeepExact64BitIntegers) {
    const NumberLiteral cases[] = {
        {"2.5", 2.5, 2, 2},
        {"-2.7", -2.7, -2, -2},
        {"0", 0.0, 0, 0},
        {"-0.9", -0.9, 0, 0},
        {"1e3", 1000.0, 1000, 1000},
        {"2147483648", 2147483648.0, INT_MAX, 2147483648LL},
        {"-2147483649", -2147483649.0, INT_MIN, -2147483649LL},
        {"9007199254740993", 9007199254740992.0, INT_MAX, 9007199254740993LL},
        {"9223372036854775807", 9223372036854775807.0, INT_MAX, INT64_MAX},
        {"-9223372036854775808", -9223372036854775808.0, INT_MIN, INT64_MIN},
        {"99999999999999999999", 1e20, INT_MAX, INT64_MAX},
        {"-99999999999999999999", -1e20, INT_MIN, INT64_MIN},
        {"1e300", 1e300, INT_MAX, INT64_MAX},
        {"-1.5e300", -1.5e300, INT_MIN, INT64_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.literal);
        // Inside an object with a string holding digits first, so literal positions matter.
        Dictionary* d = JsonConverter::parseDictionary(std::string(R"({"s":"12 -3","v":)") + c.literal + "}");
        ASSERT_NE(d, nullptr);
        auto n = dynamic_cast<Number*>(d->objectForKey("v"));
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->getDoubleValue(), c.doubleValue);
        EXPECT_EQ(n->getIntValue(), c.intValue);
        EXPECT_EQ(n->getLongValue(), c.longValue);
    }
}

TEST_F(JsonTest, RepeatedMemberNameKeepsTheLaterValueAtTheLastPlace) {
    Dictionary* d = JsonConverter::parseDictionary(R"({"a":1,"b":2,"a":"three","c":{"x":1,"x":2}})");
    ASSERT_NE(d, nullptr);
    // The second "a" does not overwrite in place: the name leaves the front and is added again
    // after "b", which gives b, a, c.
    EXPECT_EQ(d->keys(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_STREQ(d->valueForKey("a")->getCString(), "three");
    auto c = dynamic_cast<Dictionary*>(d->objectForKey("c"));
    ASSERT_NE(c, nullptr);
    // The same rule holds in nested objects: two members named x leave one entry, with the later
    // value 2.
    EXPECT_EQ(c->count(), 1u);
    EXPECT_EQ(dynamic_cast<Number*>(c->objectForKey("x"))->getIntValue(), 2);
}

TEST_F(JsonTest, MalformedTextGivesNothingAndLogsNothing) {
    // Balanced and well formed, so only its depth can get it refused: 2000 levels is past the 1000
    // that are accepted.
    std::string deep(2000, '[');
    deep += std::string(2000, ']');
    // The two texts with a NUL byte are built with an explicit length. Without it the string would
    // end at the NUL, and the first would shrink to a valid "{}".
    const std::vector<std::string> cases = {
        "",
        "   ",
        "{",
        "[1,2",
        R"({"a":})",
        R"({"a" 1})",
        "{'a':1}",
        "[1,]",
        R"({"a":1,})",
        "{} extra",
        "[1] [2]",
        R"({"a":1}})",
        R"("unterminated)",
        "tru",
        "nul",
        "NaN",
        "[1e]",
        "[-]",
        "[0x10]",
        R"({"a":"\u12"})",
        std::string("{}\0{}", 5),
        std::string("[\"a\0b\"]", 7),
        deep,
    };
    for (const auto& text : cases) {
        // Cut to 40 characters so that a failure on the deeply nested text does not print
        // thousands of brackets.
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_EQ(JsonConverter::parse(text), nullptr);
        EXPECT_EQ(JsonConverter::parseDictionary(text), nullptr);
        EXPECT_EQ(JsonConverter::parseArray(text), nullptr);
    }
    EXPECT_TRUE(logLines.empty());
    // A refused parse must also leave no half-built object waiting in the pool.
    EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);
}

// A text can be valid JSON and still be refused: parseDictionary and parseArray accept only their
// own kind at the top, while parse takes a bare string too.
TEST_F(JsonTest, WrongTopLevelKindGivesNothing) {
    EXPECT_EQ(JsonConverter::parseDictionary("[1]"), nullptr);
    EXPECT_EQ(JsonConverter::parseDictionary(R"("text")"), nullptr);
    EXPECT_EQ(JsonConverter::parseDictionary("null"), nullptr);
    EXPECT_EQ(JsonConverter::parseArray("{}"), nullptr);
    EXPECT_EQ(JsonConverter::parseArray("5"), nullptr);
    ASSERT_NE(JsonConverter::parseDictionary(" {} "), nullptr);
    EXPECT_EQ(JsonConverter::parseDictionary("{}")->count(), 0u);
    ASSERT_NE(JsonConverter::parseArray("[]"), nullptr);
    EXPECT_NE(dynamic_cast<String*>(JsonConverter::parse(R"("text")")), nullptr);
    // The refused objects were freed, not left in the pool.
    AutoreleasePool::getInstance()->clear();
    // The outer array is parsed as valid JSON but is the wrong kind here, and the pool was emptied
    // just before, so the size below counts only what this call left.
    EXPECT_EQ(JsonConverter::parseDictionary("[[1],[2]]"), nullptr);
    EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);
}

TEST_F(JsonTest, WritesInListingOrderAndReadsBackTheSameText) {
    Dictionary* inner = Dictionary::create();
    inner->setObject(Number::create(2.5), "k");
    Array* list = Array::create();
    list->addObject(Integer::create(1));
    list->addObject(Bool::create(true));
    list->addObject(Null::getInstance());
    list->addObject(Bool::create(false));
    Dictionary* d = Dictionary::create();
    // Covers what must be escaped (quote, backslash, newline, tab) beside what is written as it
    // is: the slash and the UTF-8 bytes of é.
    d->setObject(String::create("q\"\\\n\t/é"), "z");
    d->setObject(list, "a");
    d->setObject(inner, "m");
    d->setObject(Array::create(), "empty");

    const std::string expected = R"({"z":"q\"\\\n\t/é","a":[1,true,null,false],"m":{"k":2.5},"empty":[]})";
    std::string compact = JsonConverter::toJson(d, false);
    EXPECT_EQ(compact, expected);
    Dictionary* back = JsonConverter::parseDictionary(compact);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->valueForKey("z")->getCString(), "q\"\\\n\t/é");
    EXPECT_EQ(JsonConverter::toJson(back, false), expected);

    std::string formatted = JsonConverter::toJson(d, true);
    // Formatted output must match cJSON's layout byte for byte.
    EXPECT_EQ(formatted, cjsonFormatted(expected));
    // Pins the layout itself, independent of the cJSON call: each member on its own line, indented
    // by a tab, with a tab after the colon.
    EXPECT_NE(formatted.find("\n\t\"z\":\t"), std::string::npos);
    // Whitespace carries no data, so reading the formatted text and writing it compactly gives the
    // first text again.
    EXPECT_EQ(JsonConverter::toJson(JsonConverter::parse(formatted), false), expected);
}

TEST_F(JsonTest, IntegerValuesPrintWithoutFractionAnd64BitValuesExactly) {
    struct Printed {
        Ref* value;
        const char* json;
    };
    // Whole values lose their fraction (5.0 prints 5, -0.0 prints 0), and 64-bit integers keep
    // every digit. A Double of 2^63 is one past INT64_MAX and stays in exponent form. A Float
    // prints the short digits of its own precision, 0.1, not the longer expansion it has as a
    // double.
    const Printed cases[] = {
        {Number::createWithInt(5), "[5]"},
        {Number::create(5.0), "[5]"},
        {Number::create(2.5), "[2.5]"},
        {Number::create(-2.7), "[-2.7]"},
        {Number::createWithLong(9007199254740993LL), "[9007199254740993]"},
        {Number::createWithLong(INT64_MIN), "[-9223372036854775808]"},
        {Number::createWithLong(INT64_MAX), "[9223372036854775807]"},
        {Number::create(1e19), "[1e+19]"},
        {Number::create(-1.5e300), "[-1.5e+300]"},
        {Double::create(9223372036854775808.0), "[9.2233720368547758e+18]"},
        {Integer::create(-7), "[-7]"},
        {Int64::create(9007199254740993LL), "[9007199254740993]"},
        {Int64::create(INT64_MAX), "[9223372036854775807]"},
        {Double::create(1e15), "[1000000000000000]"},
        {Double::create(3e9), "[3000000000]"},
        {Double::create(0.1), "[0.1]"},
        {Double::create(-0.0), "[0]"},
        {Float::create(0.1f), "[0.1]"},
        {Float::create(16777216.0f), "[16777216]"},
        {String::create("5"), "[\"5\"]"},
    };
    for (const auto& c : cases) {
        // Each value is written as the only element of an array, hence the brackets in every
        // expected text.
        Array* a = Array::createWithObject(c.value);
        EXPECT_EQ(JsonConverter::toJson(a, false), c.json);
    }
    // Read back, a 64-bit integer beyond what a double holds comes out with the same digits.
    Ref* back = JsonConverter::parse("[9007199254740993,-9223372036854775808]");
    EXPECT_EQ(JsonConverter::toJson(back, false), "[9007199254740993,-9223372036854775808]");
}

TEST_F(JsonTest, IntegerLiteralsComeBackWithTheirDigitsAndLargeDoublesStayDoubles) {
    struct RoundTrip {
        const char* read;
        const char* written;
    };
    // 9.2233720368547758e18 is 2^63 as a double, with its 64-bit value clamped to INT64_MAX. The
    // literal 9223372036854775807 gives that same pair, so both are written with the integer's
    // digits. For 1e19 the double is clearly larger than the clamped integer, so the double is
    // written.
    const RoundTrip cases[] = {
        {"9223372036854775807", "9223372036854775807"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"9223372036854775806", "9223372036854775806"},
        {"-9007199254740993", "-9007199254740993"},
        {"-1", "-1"},
        // Beyond 64 bits the 64-bit field is clamped, so the double is the value.
        {"99999999999999999999", "1e+20"},
        {"-99999999999999999999", "-1e+20"},
        {"1e19", "1e+19"},
        {"1.5e300", "1.5e+300"},
        {"9.2233720368547758e18", "9223372036854775807"},
        {"2.5", "2.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        Ref* back = JsonConverter::parse(std::string("[") + c.read + "]");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(JsonConverter::toJson(back, false), std::string("[") + c.written + "]");
        // Whatever the digits, a reader of doubles sees the same value again.
        Array* again = JsonConverter::parseArray(JsonConverter::toJson(back, false));
        ASSERT_NE(again, nullptr);
        // The cast holds because the text parsed into back starts with a bracket. Elements are
        // compared by value, which also covers rows whose written digits differ from those read.
        EXPECT_TRUE(again->objectAtIndex(0)->isEqual(static_cast<Array*>(back)->objectAtIndex(0)));
    }
}

TEST_F(JsonTest, EscapesJsonDoesNotDefineAreParseErrors) {
    // Covers non-hex and missing digits, escape letters JSON lacks, and surrogates that are alone,
    // reversed or followed by something else. The last two rows put the bad escape in a member
    // name and behind a valid array element, and the whole text is still refused.
    const char* bad[] = {
        R"("\uZZZZ")", R"("ab\u12G4cd")",   R"("\u00")",         R"("\x41")",       R"("\a")",
        R"("\'")",     R"("\u00\u0000")",   R"("\uD800")",       R"("\uD800x")",    R"("\uD800\u0041")",
        R"("\uDC00")", R"("\uDBFF\uE000")", R"("\uDFFF\uD800")", R"({"\uZZZZ":1})", R"(["ok","\q"])",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_EQ(JsonConverter::parse(text), nullptr);
    }
    EXPECT_TRUE(logLines.empty());

    struct Good {
        const char* text;
        const char* value;
    };
    // A surrogate pair becomes one code point: D83D and DE00 combine to U+1F600, four bytes in
    // UTF-8. In the last row the backslash itself is escaped, so the u0000 after it is plain text
    // and not a NUL.
    const Good good[] = {
        {R"("a\u00e9b")", "a\303\251b"},
        {R"("\uD83D\uDE00")", "\xf0\x9f\x98\x80"},
        {R"("\uDBFF\uDFFF")", "\xf4\x8f\xbf\xbf"},
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("\\u0000")", "\\u0000"},
    };
    for (const auto& c : good) {
        SCOPED_TRACE(c.text);
        auto s = dynamic_cast<String*>(JsonConverter::parse(c.text));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getCString(), std::string(c.value));
    }
}

TEST_F(JsonTest, NulEscapesAreKeptWholeInStringsAndMemberNames) {
    using namespace std::string_literals;
    struct Case {
        const char* text;
        // A std::string rather than a C string, because the expected bytes go on after a NUL; the
        // s suffix on the literals keeps their full length.
        std::string value;
    };
    const Case cases[] = {
        {R"("\u0000")", "\0"s},
        {R"("a\u0000b\u0000")", "a\0b\0"s},
        {R"("\\\u0000\u00e9")", "\\\0\303\251"s},
        {R"("\uD83D\uDE00\u0000\n")", "\xf0\x9f\x98\x80\0\n"s},
        {R"("\\u0000")", "\\u0000"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto s = dynamic_cast<String*>(JsonConverter::parse(c.text));
        ASSERT_NE(s, nullptr);
        // Read with getString, since a comparison through a C string would stop at the first NUL.
        EXPECT_EQ(s->getString(), c.value);
        // The way back matters too: the writer has to turn the NUL into an escape again, or the
        // text would be cut there.
        auto back = dynamic_cast<String*>(JsonConverter::parse(JsonConverter::toJson(s, false)));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getString(), c.value);
    }

    // The strings around one holding a NUL keep their own values and places.
    Array* list = JsonConverter::parseArray(R"(["\u0000"])");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(static_cast<String*>(list->objectAtIndex(0))->getString(), "\0"s);
    Dictionary* dict = JsonConverter::parseDictionary(R"({"a":"x","foo\u0000bar":42,"b":["\u0000y","z"]})");
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->count(), 3u);
    EXPECT_EQ(static_cast<String*>(dict->objectForKey("a"))->getString(), "x");
    auto nulKey = dynamic_cast<Number*>(dict->objectForKey("foo\0bar"s));
    ASSERT_NE(nulKey, nullptr);
    EXPECT_EQ(nulKey->getIntValue(), 42);
    // Shows the name was stored whole: a lookup of the part before the NUL finds nothing.
    EXPECT_EQ(dict->objectForKey("foo"), nullptr);
    auto b = dynamic_cast<Array*>(dict->objectForKey("b"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(static_cast<String*>(b->objectAtIndex(0))->getString(), "\0y"s);
    EXPECT_EQ(static_cast<String*>(b->objectAtIndex(1))->getString(), "z");
    EXPECT_TRUE(logLines.empty());

    // cJSON writes names as C strings: such a member is left out, by name, rather than cut short.
    EXPECT_EQ(JsonConverter::toJson(dict, false), R"({"a":"x","b":["\u0000y","z"]})");
    // One line for the one member left out. The assertion stops the test here if there is none,
    // because the next line reads the first entry.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("foo\\u0000bar"), std::string::npos) << logLines[0];
}

TEST_F(JsonTest, NestingUpTo1000LevelsIsReadAndDeeperIsRefused) {
    // Wraps a single number in the given number of openings and closings. The number adds no level
    // of its own, so 1000 means exactly 1000 nested containers.
    auto nested = [](int levels, const char* open, const char* close) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += open;
        text += "1";
        for (int i = 0; i < levels; ++i) text += close;
        return text;
    };
    Ref* arrays = JsonConverter::parse(nested(1000, "[", "]"));
    ASSERT_NE(arrays, nullptr);
    // The writer must reach the same depth as the reader, or a document that was accepted could
    // not be saved again.
    EXPECT_EQ(JsonConverter::toJson(arrays, false), nested(1000, "[", "]"));
    EXPECT_NE(JsonConverter::parse(nested(1000, "{\"k\":", "}")), nullptr);
    // One level more is refused, for arrays and objects alike, which fixes the limit at exactly
    // 1000.
    EXPECT_EQ(JsonConverter::parse(nested(1001, "[", "]")), nullptr);
    EXPECT_EQ(JsonConverter::parse(nested(1001, "{\"k\":", "}")), nullptr);
    // A megabyte of openings is refused without running out of stack.
    EXPECT_EQ(JsonConverter::parse(std::string(1 << 20, '[')), nullptr);
    // 524288 openings with as many closings: a balanced text, so the refusal comes from depth and
    // not from a missing bracket.
    EXPECT_EQ(JsonConverter::parse(nested(1 << 19, "[", "]")), nullptr);
}

// JSON text has one kind of number, so the boxed types are not restored: Integer, Double and Int64
// all come back as Number. The value 1 << 40 does not fit in 32 bits and is therefore read with
// getLongValue.
TEST_F(JsonTest, DictionaryOfBoxedNumbersComesBackAsIntegerValuedNumbers) {
    Dictionary* d = Dictionary::create();
    d->setObject(Integer::create(3), "int");
    d->setObject(Double::create(4.0), "double");
    d->setObject(Int64::create(1LL << 40), "long");
    Dictionary* back = JsonConverter::parseDictionary(JsonConverter::toJson(d, false));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(dynamic_cast<Number*>(back->objectForKey("int"))->getIntValue(), 3);
    EXPECT_EQ(dynamic_cast<Number*>(back->objectForKey("double"))->getIntValue(), 4);
    EXPECT_EQ(dynamic_cast<Number*>(back->objectForKey("long"))->getLongValue(), 1LL << 40);
}

TEST_F(JsonTest, IntegerKeysPrintAsDecimalTextInOrder) {
    Dictionary* d = Dictionary::create();
    d->setObject(String::create("b"), 10);
    d->setObject(String::create("a"), -1);
    // Integer keys become quoted names, and 10 stays ahead of -1 because entries keep the order
    // they were added in, not numeric order.
    EXPECT_EQ(JsonConverter::toJson(d, false), R"({"10":"b","-1":"a"})");
}

TEST_F(JsonTest, ObjectsJsonCannotHoldAreLoggedNotCrashed) {
    // Derives straight from Ref, so it is none of the kinds the converter can write.
    class Opaque : public Ref {};
    Opaque* opaque = new Opaque();
    Array* a = Array::createWithObject(opaque);
    // Inside a container the unknown object becomes null and the rest is still written, with one
    // log line. At the top level, as below, the result is an empty string.
    EXPECT_EQ(JsonConverter::toJson(a, false), "[null]");
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_EQ(JsonConverter::toJson(opaque, false), "");
    EXPECT_EQ(JsonConverter::toJson(nullptr, true), "");
    // One line from the array, one from the bare object and one from the null pointer.
    EXPECT_EQ(logLines.size(), 3u);
    // Gives back the reference that new created; this object was never put in the pool by the
    // test.
    opaque->release();

    // A container that ends up inside itself: refused with a log line, no endless recursion.
    Array* outer = Array::create();
    Dictionary* middle = Dictionary::create();
    outer->addObject(middle);
    middle->setObject(outer, "loop");
    // The whole result is dropped, not just the looping member, and a single line is logged for
    // it.
    EXPECT_EQ(JsonConverter::toJson(outer, false), "");
    EXPECT_EQ(logLines.size(), 4u);
    // Breaks the cycle by hand. The array and the dictionary hold each other, so emptying the pool
    // alone would never free them.
    middle->removeAllObjects();
}

}  // namespace
}  // namespace qx
