/*
 * Checks the strings, boxed values, arrays and dictionaries that hold reference-counted objects:
 * how they convert, compare, copy, keep order and release what they hold. The create functions and
 * copies hand out autoreleased objects, so a test that needs an exact moment of death uses new and
 * release instead, with probe objects that count destructions. The fixture empties the shared pool
 * around each test and collects log lines, which is how misuse is observed: a refused call leaves
 * the container as it was and adds a line. Expected values sit in tables where many inputs share
 * one check.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "data/Array.h"
#include "data/DeferredValue.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/String.h"
#include "data/Values.h"

namespace qx {
namespace {

// Drains the pool after each test and captures the engine log.
class ContainersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Objects left in the pool by earlier code go now, so that their destruction can't log
        // into this test or disturb its counts.
        AutoreleasePool::getInstance()->clear();
        _previousSink = setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        // The pool is emptied while the capturing sink is still in place. The old sink must then
        // be put back, because the lambda holds a pointer to this fixture, which is about to go.
        AutoreleasePool::getInstance()->clear();
        setLogSink(_previousSink);
    }

    std::vector<std::string> logLines;

private:
    LogSink _previousSink;
};

// An object without a copy that tells when it dies and can look at its container while dying.
class Probe : public Ref {
public:
    // The counter may be null for a probe whose death is of no interest; otherwise it has to
    // outlive the probe.
    explicit Probe(int* deaths = nullptr) : _deaths(deaths) {}
    ~Probe() override {
        // Counted before the callback runs, so a callback that looks at the counter finds this
        // death included.
        if (_deaths) ++*_deaths;
        if (onDestroy) onDestroy(this);
    }
    std::function<void(Probe*)> onDestroy;

private:
    int* _deaths;
};

// ---- String -------------------------------------------------------------------------------

struct StringReading {
    const char* text;
    int intValue;
    double doubleValue;
    bool boolValue;
};

TEST_F(ContainersTest, StringReadsLeadingNumbersAndTruthLikeTheCLibrary) {
    // Only the empty text, "0" and the exact lower-case "false" read as false; "00", "0.0" and
    // "FALSE" are true. The integer reading stops at the first character that can't belong to an
    // integer, so "1e3" gives 1 while the double reading gives 1000, and integers out of range
    // stop at INT_MAX or INT_MIN.
    const StringReading cases[] = {
        {"42abc", 42, 42.0, true},
        {"", 0, 0.0, false},
        {"0", 0, 0.0, false},
        {"false", 0, 0.0, false},
        {"FALSE", 0, 0.0, true},
        {"true", 0, 0.0, true},
        {" 7", 7, 7.0, true},
        {"-3.9", -3, -3.9, true},
        {"1e3", 1, 1000.0, true},
        {"abc", 0, 0.0, true},
        {"00", 0, 0.0, true},
        {"0.0", 0, 0.0, true},
        {"99999999999", INT_MAX, 99999999999.0, true},
        {"-99999999999", INT_MIN, -99999999999.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        String* s = String::create(c.text);
        EXPECT_EQ(s->intValue(), c.intValue);
        EXPECT_DOUBLE_EQ(s->doubleValue(), c.doubleValue);
        EXPECT_FLOAT_EQ(s->floatValue(), static_cast<float>(c.doubleValue));
        EXPECT_EQ(s->boolValue(), c.boolValue);
    }
    // Beyond the float range: infinity, not undefined narrowing.
    EXPECT_TRUE(std::isinf(String::create("1e300")->floatValue()));
}

TEST_F(ContainersTest, StringFormatsWith64BitIntegers) {
    // This number is 2^53 + 1, which a double can't hold, so the text comes out right only if the
    // value stays an integer all the way.
    String* s = String::createWithFormat("coins,%lld %s %d", 9007199254740993LL, "x", -1);
    EXPECT_STREQ(s->getCString(), "coins,9007199254740993 x -1");
    EXPECT_EQ(s->length(), std::string("coins,9007199254740993 x -1").size());
    EXPECT_EQ(String::createWithFormat("%s", "")->length(), 0u);
}

// Texts around the formatter's short buffer (256 bytes with its terminator) come out whole.
TEST_F(ContainersTest, FormattedTextsOfEveryLengthComeOutWhole) {
    // 255 characters and the terminator fill the short buffer exactly, and 256 is the first length
    // that no longer fits. With the appended 7 in the second check, the same border lies between
    // 254 and 255.
    for (size_t length : {0u, 1u, 254u, 255u, 256u, 257u, 5000u}) {
        SCOPED_TRACE(length);
        const std::string text(length, 'a');
        EXPECT_EQ(qx::stringWithFormat("%s", text.c_str()), text);
        EXPECT_EQ(String::createWithFormat("%s%d", text.c_str(), 7)->getString(), text + "7");
    }
    // A float passed through variable arguments arrives as a double, so %f suits it.
    EXPECT_EQ(qx::stringWithFormat("%f", 12.5f), "12.500000");
}

TEST_F(ContainersTest, StringEqualityIsByTextAndOnlyAgainstStrings) {
    String* a = String::create("7");
    EXPECT_TRUE(a->isEqual(String::create("7")));
    EXPECT_FALSE(a->isEqual(String::create("7 ")));
    EXPECT_FALSE(a->isEqual(Integer::create(7)));
    EXPECT_FALSE(a->isEqual(nullptr));
    // Only the sign of a comparison with a different text is checked; its size is not part of the
    // contract.
    EXPECT_LT(a->compare("8"), 0);
    EXPECT_EQ(a->compare(String::create("7")), 0);

    String* c = a->copy();
    EXPECT_NE(c, a);
    EXPECT_TRUE(c->isEqual(a));
    // The copy belongs to the pool, so the caller must not release it and has to retain it to keep
    // it past the next drain.
    EXPECT_TRUE(AutoreleasePool::getInstance()->contains(c));
}

// ---- Boxed values and Number ----------------------------------------------------------------

TEST_F(ContainersTest, BoxedValuesAreEqualByKindAndValue) {
    struct Pair {
        Ref* a;
        Ref* b;
        bool equal;
    };
    // Equal numbers in boxes of different kinds are unequal: Integer 1 matches neither Bool true,
    // Double 1.0 nor Int64 1. The 0.5 and 0.25 used here are exact in float and in double, so
    // rounding can't be what decides a case.
    const Pair cases[] = {
        {Integer::create(1), Integer::create(1), true},    {Integer::create(1), Integer::create(2), false},
        {Integer::create(1), Bool::create(true), false},   {Integer::create(1), Double::create(1.0), false},
        {Integer::create(1), Int64::create(1), false},     {Int64::create(1LL << 40), Int64::create(1LL << 40), true},
        {Float::create(0.5f), Double::create(0.5), false}, {Double::create(0.5), Double::create(0.5), true},
        {Bool::create(false), Bool::create(false), true},  {Float::create(0.25f), Float::create(0.25f), true},
        {Integer::create(1), String::create("1"), false},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].a->isEqual(cases[i].b), cases[i].equal);
        // Asked from the other side too, as each class has its own comparison and the two must
        // agree.
        EXPECT_EQ(cases[i].b->isEqual(cases[i].a), cases[i].equal);
    }
}

TEST_F(ContainersTest, BoxedValueCopiesAreNewAutoreleasedObjectsOfTheSameKind) {
    // The lowest 64-bit value would be damaged by a detour through int or double, so an exact copy
    // shows that neither is taken.
    Int64* big = Int64::create(INT64_MIN);
    Int64* bigCopy = big->copy();
    EXPECT_NE(bigCopy, big);
    EXPECT_EQ(bigCopy->getValue(), INT64_MIN);
    EXPECT_TRUE(AutoreleasePool::getInstance()->contains(bigCopy));
    EXPECT_EQ(Bool::create(true)->copy()->getValue(), true);
    EXPECT_EQ(Float::create(1.5f)->copy()->getValue(), 1.5f);
    EXPECT_EQ(Double::create(-0.1)->copy()->getValue(), -0.1);
    EXPECT_EQ(Integer::create(-9)->copy()->getValue(), -9);
}

TEST_F(ContainersTest, NullMarkerIsOneSharedObjectThatOutlivesItsContainers) {
    Null* null = Null::getInstance();
    EXPECT_EQ(null, Null::getInstance());
    // The marker is shared by the whole process, so its count is compared with this starting value
    // and not with a fixed number.
    unsigned int before = null->getReferenceCount();
    {
        Array* a = new Array();
        a->addObject(null);
        Array* copied = a->copy();  // no copy of its own: the same marker
        EXPECT_EQ(copied->objectAtIndex(0), null);
        a->release();
    }
    // The copied array still retains the marker and lives in the pool until this drain; without it
    // the count below would be too high.
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(null->getReferenceCount(), before);
    EXPECT_FALSE(null->isEqual(Integer::create(0)));
}

struct NumberCase {
    double value;
    int intValue;
    int64_t longValue;
};

TEST_F(ContainersTest, NumberTruncatesTowardZeroAndClamps) {
    // Fractions are cut towards zero, so -2.7 gives -2 and -0.5 gives 0. The two widths clamp
    // separately: 1e10 is too big for int but fits 64 bits. 9223372036854775808.0 is 2^63, one
    // above INT64_MAX, where a plain cast would be undefined. NaN reads as 0.
    const NumberCase cases[] = {
        {2.5, 2, 2},
        {-2.7, -2, -2},
        {0.999, 0, 0},
        {-0.5, 0, 0},
        {1e10, INT_MAX, 10000000000LL},
        {-1e10, INT_MIN, -10000000000LL},
        {1e300, INT_MAX, INT64_MAX},
        {-1e300, INT_MIN, INT64_MIN},
        {9223372036854775808.0, INT_MAX, INT64_MAX},
        {std::numeric_limits<double>::infinity(), INT_MAX, INT64_MAX},
        {std::nan(""), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Number* n = Number::create(c.value);
        EXPECT_EQ(n->getIntValue(), c.intValue);
        EXPECT_EQ(n->getLongValue(), c.longValue);
        // NaN is unequal even to itself, so the comparison would fail for a correct result.
        if (!std::isnan(c.value)) {
            EXPECT_EQ(n->getDoubleValue(), c.value);
        }
    }
    // 2^60 + 1 has no exact double, so getting it back whole proves that a long is kept as an
    // integer.
    Number* l = Number::createWithLong((1LL << 60) + 1);
    EXPECT_EQ(l->getLongValue(), (1LL << 60) + 1);
    EXPECT_EQ(l->getIntValue(), INT_MAX);
    Number* i = Number::createWithInt(-5);
    EXPECT_EQ(i->getLongValue(), -5);
    EXPECT_EQ(i->getDoubleValue(), -5.0);
}

TEST_F(ContainersTest, NumberCopyIsMadeFromTheIntValueAlone) {
    struct CopyCase {
        Number* original;
        int intValue;
    };
    // The copy starts from the clamped int, so it loses the fraction and the range: 2.5 becomes 2,
    // and 2^40 becomes INT_MAX. Its double and long readings then give that int as well.
    const CopyCase cases[] = {
        {Number::create(2.5), 2},
        {Number::create(-2.7), -2},
        {Number::createWithLong(1LL << 40), INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.original->getDoubleValue());
        Number* copy = c.original->copy();
        EXPECT_NE(copy, c.original);
        EXPECT_TRUE(AutoreleasePool::getInstance()->contains(copy));
        EXPECT_EQ(copy->getIntValue(), c.intValue);
        EXPECT_EQ(copy->getDoubleValue(), static_cast<double>(c.intValue));
        EXPECT_EQ(copy->getLongValue(), c.intValue);
    }
    EXPECT_TRUE(Number::create(2.5)->isEqual(Number::create(2.5)));
    EXPECT_FALSE(Number::create(2.5)->isEqual(Number::create(2.0)));
    EXPECT_FALSE(Number::create(2.0)->isEqual(Double::create(2.0)));
}

// ---- Array --------------------------------------------------------------------------------

TEST_F(ContainersTest, ArrayInsertsRemovesAndFindsByPointer) {
    Array* a = Array::create();
    String* x = String::create("x");
    String* y = String::create("y");
    String* xText = String::create("x");
    a->addObject(x);
    a->addObject(y);
    // The same object may be stored more than once; each place counts as an element of its own.
    a->addObject(x);
    a->insertObject(xText, 1);
    // An index equal to the count is valid and appends; the misuse test below shows that one
    // beyond it is refused.
    a->insertObject(y, a->count());  // at the end
    // x, "x", y, x, y
    ASSERT_EQ(a->count(), 5u);
    EXPECT_EQ(a->objectAtIndex(1), xText);
    EXPECT_EQ(a->indexOfObject(xText), 1u);  // by pointer, not by text
    EXPECT_EQ(a->indexOfObject(String::create("x")), Array::kNotFound);
    EXPECT_FALSE(a->containsObject(String::create("y")));

    // This leaves "x", y, x, y, so the remaining x is found at index 2. Removing index 0 and then
    // the last element leaves y, x.
    a->removeObject(x);  // only the first
    EXPECT_EQ(a->count(), 4u);
    EXPECT_EQ(a->objectAtIndex(0), xText);
    EXPECT_EQ(a->indexOfObject(x), 2u);
    a->removeObjectAtIndex(0);
    a->removeLastObject();
    ASSERT_EQ(a->count(), 2u);
    EXPECT_EQ(a->objectAtIndex(0), y);
    EXPECT_EQ(a->lastObject(), x);

    std::vector<Ref*> seen(a->begin(), a->end());
    EXPECT_EQ(seen, (std::vector<Ref*>{y, x}));
    a->removeAllObjects();
    EXPECT_EQ(a->count(), 0u);
    EXPECT_EQ(a->lastObject(), nullptr);
}

// Each of the five bad calls logs one line: an insert far past the end, a null, the array itself,
// a removal past the end and a read past the end.
TEST_F(ContainersTest, ArrayMisuseIsLoggedAndChangesNothing) {
    Array* a = Array::createWithObject(String::create("only"));
    a->insertObject(String::create("far"), 5);
    a->addObject(nullptr);
    // An array that retained itself could never reach a count of zero, so it would never be freed.
    a->addObject(a);
    a->removeObjectAtIndex(3);
    EXPECT_EQ(a->objectAtIndex(1), nullptr);
    EXPECT_EQ(a->count(), 1u);
    EXPECT_EQ(logLines.size(), 5u);
    // The first call takes the only element and is silent. The second meets an empty array and
    // logs the sixth line.
    a->removeLastObject();
    a->removeLastObject();
    EXPECT_EQ(logLines.size(), 6u);
}

TEST_F(ContainersTest, ArrayRetainsItsElementsAndReleasesThemWhenDone) {
    int deaths = 0;
    Array* a = new Array();
    Probe* p = new Probe(&deaths);
    a->addObject(p);
    a->addObject(p);
    p->release();
    // One reference for each place in the array. The creator's own was given up just before, so
    // the array alone now keeps the probe alive.
    EXPECT_EQ(p->getReferenceCount(), 2u);
    a->removeObjectAtIndex(0);
    EXPECT_EQ(deaths, 0);
    // The element dies during its removal; its destructor already sees an array without it.
    bool sawItself = true;
    // Starts out true so that a callback that never ran would fail the test too.
    p->onDestroy = [&](Probe* dying) { sawItself = a->containsObject(dying) || a->count() != 0; };
    a->removeObject(p);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(sawItself);

    Probe* q = new Probe(&deaths);
    a->addObject(q);
    q->release();
    // The array was made with new, so this is its last reference, and its destruction takes q
    // along.
    a->release();
    EXPECT_EQ(deaths, 2);
}

TEST_F(ContainersTest, ArrayDeepCopyIsIndependentAndEqual) {
    Array* inner = Array::create();
    inner->addObject(Integer::create(1));
    // A probe has no copy of its own, which makes it the case where a deep copy has to share the
    // element.
    Probe* probe = new Probe();
    Array* a = Array::create();
    a->addObject(String::create("s"));
    a->addObject(inner);
    a->addObject(probe);
    probe->release();

    Array* c = a->copy();
    ASSERT_EQ(c->count(), 3u);
    EXPECT_NE(c->objectAtIndex(0), a->objectAtIndex(0));
    EXPECT_TRUE(c->objectAtIndex(0)->isEqual(a->objectAtIndex(0)));
    Array* innerCopy = dynamic_cast<Array*>(c->objectAtIndex(1));
    ASSERT_NE(innerCopy, nullptr);
    EXPECT_NE(innerCopy, inner);
    EXPECT_EQ(c->objectAtIndex(2), probe);  // nothing to copy: the same object
    // Containers compare by identity, so a copy holding a copied array is not element-wise equal...
    EXPECT_FALSE(c->isEqualToArray(a));
    // ...while the copied values are.
    EXPECT_TRUE(innerCopy->isEqualToArray(inner));

    // Adding to the copied inner array must not show in the original, which would happen if only
    // the outer array had been copied.
    innerCopy->addObject(Integer::create(2));
    EXPECT_EQ(inner->count(), 1u);
    EXPECT_FALSE(innerCopy->isEqualToArray(inner));
}

TEST_F(ContainersTest, ArrayEqualityIsElementWise) {
    auto make = [](std::vector<int> values) {
        Array* a = Array::create();
        for (int v : values) a->addObject(Integer::create(v));
        return a;
    };
    EXPECT_TRUE(make({1, 2})->isEqualToArray(make({1, 2})));
    EXPECT_FALSE(make({1, 2})->isEqualToArray(make({2, 1})));
    // The shorter list is a prefix of the longer one, so a comparison that stopped at the end of
    // the shorter would wrongly call them equal.
    EXPECT_FALSE(make({1, 2})->isEqualToArray(make({1, 2, 3})));
    EXPECT_TRUE(make({})->isEqualToArray(make({})));
    EXPECT_FALSE(make({})->isEqualToArray(nullptr));
    Array* mixed = Array::create();
    mixed->addObject(Double::create(1.0));
    EXPECT_FALSE(make({1})->isEqualToArray(mixed));
}

// ---- Dictionary ---------------------------------------------------------------------------

std::vector<std::string> keyTexts(const Array* keys) {
    std::vector<std::string> out;
    for (Ref* k : *keys) {
        auto s = dynamic_cast<String*>(k);
        // A key of the wrong kind becomes a marker text, so the comparison fails with a readable
        // message instead of a null access.
        out.push_back(s ? s->getString() : "<not a String>");
    }
    return out;
}

TEST_F(ContainersTest, DictionaryKeepsInsertionOrderAndResetMovesToTheEnd) {
    Dictionary* d = Dictionary::create();
    for (const char* k : {"m", "b", "z", "a"}) d->setObject(String::create(k), k);
    EXPECT_EQ(d->keys(), (std::vector<std::string>{"m", "b", "z", "a"}));

    String* replacement = String::create("B");
    // Setting an existing key replaces its value and moves the key: m, b, z, a becomes m, z, a, b,
    // with the count still 4.
    d->setObject(replacement, "b");
    EXPECT_EQ(d->count(), 4u);
    EXPECT_EQ(d->objectForKey("b"), replacement);
    EXPECT_EQ(d->keys(), (std::vector<std::string>{"m", "z", "a", "b"}));
    EXPECT_EQ(keyTexts(d->allKeys()), (std::vector<std::string>{"m", "z", "a", "b"}));

    d->removeObjectForKey("z");
    d->setObject(String::create("z2"), "z");  // back, at the end
    std::vector<std::string> iterated;
    for (const DictElement& e : *d) iterated.push_back(e.getStrKey());
    EXPECT_EQ(iterated, (std::vector<std::string>{"m", "a", "b", "z"}));
    EXPECT_EQ(d->objectForKey("missing"), nullptr);
}

TEST_F(ContainersTest, DictionaryReplacingReleasesTheOldValueAfterStoringTheNewOne) {
    int deaths = 0;
    Dictionary* d = Dictionary::create();
    Probe* old = new Probe(&deaths);
    d->setObject(old, "k");
    // The dictionary now has the only reference, so replacing the value destroys the probe within
    // the setObject call.
    old->release();
    String* fresh = String::create("new");
    Ref* seenWhileDying = nullptr;
    old->onDestroy = [&](Probe*) { seenWhileDying = d->objectForKey("k"); };
    d->setObject(fresh, "k");
    EXPECT_EQ(deaths, 1);
    // The dying value looks up its own key and already finds its successor. Releasing before
    // storing would let it meet itself half destroyed.
    EXPECT_EQ(seenWhileDying, fresh);

    // Setting the object already stored must not free it on the way.
    d->setObject(fresh, "k");
    EXPECT_EQ(d->valueForKey("k"), fresh);
}

TEST_F(ContainersTest, DictionaryValueForKeyGivesEmptyTextForMissingAndNonStringValues) {
    Dictionary* d = Dictionary::create();
    d->setObject(String::create("12"), "text");
    d->setObject(Integer::create(5), "int");
    d->setObject(Number::create(3.0), "number");
    EXPECT_EQ(d->valueForKey("text")->intValue(), 12);
    // For a text the stored object itself comes back, not a copy.
    EXPECT_EQ(d->valueForKey("text"), d->objectForKey("text"));
    for (const char* key : {"int", "number", "missing"}) {
        SCOPED_TRACE(key);
        // The result is never null, not even for a missing key, so callers may chain a conversion
        // straight onto it.
        ASSERT_NE(d->valueForKey(key), nullptr);
        EXPECT_EQ(d->valueForKey(key)->length(), 0u);
        EXPECT_EQ(d->valueForKey(key)->intValue(), 0);
    }
    EXPECT_EQ(d->count(), 3u);  // reading created nothing
    EXPECT_TRUE(logLines.empty());
}

TEST_F(ContainersTest, DictionaryHoldsOneKindOfKeyAtATime) {
    Dictionary* d = Dictionary::create();
    d->setObject(String::create("two"), 2);
    d->setObject(String::create("zero"), 0);
    d->setObject(String::create("one"), 1);
    d->setObject(String::create("TWO"), 2);
    // Setting 2 again moved it behind 0 and 1. The list only looks sorted; the copy test further
    // down has keys 9, 3 that stay in that order.
    EXPECT_EQ(d->intKeys(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(d->keys().empty());
    Array* keys = d->allKeys();
    ASSERT_EQ(keys->count(), 3u);
    ASSERT_NE(dynamic_cast<Integer*>(keys->objectAtIndex(0)), nullptr);
    EXPECT_EQ(dynamic_cast<Integer*>(keys->objectAtIndex(2))->getValue(), 2);
    EXPECT_STREQ(d->valueForKey(2)->getCString(), "TWO");

    d->setObject(String::create("text"), "0");
    EXPECT_EQ(d->count(), 3u);
    // The text key "0" was refused and is not taken for the integer key 0, which does exist here.
    EXPECT_EQ(d->objectForKey("0"), nullptr);
    EXPECT_EQ(logLines.size(), 2u);

    d->removeAllObjects();
    d->setObject(String::create("text"), "0");  // free again once empty
    EXPECT_EQ(d->getKeyType(), Dictionary::KeyType::String);
    EXPECT_EQ(d->count(), 1u);
    d->removeObjectForKey("0");
    d->setObject(String::create("int"), 7);  // also after the last single removal
    EXPECT_EQ(d->count(), 1u);
    // Still two lines: neither of the two changes of key kind on an emptied dictionary was logged.
    EXPECT_EQ(logLines.size(), 2u);
}

TEST_F(ContainersTest, DictionaryRefusesNullAndItself) {
    Dictionary* d = Dictionary::create();
    d->setObject(nullptr, "a");
    d->setObject(d, "self");
    EXPECT_EQ(d->count(), 0u);
    EXPECT_EQ(logLines.size(), 2u);
}

TEST_F(ContainersTest, DictionaryDeepCopyKeepsOrderAndIsIndependent) {
    // The entries cover the ways an element can be copied: a nested container, a plain text, a
    // probe that can only be shared, and a Number whose copy loses its fraction.
    Dictionary* inner = Dictionary::create();
    inner->setObject(String::create("v"), "k");
    Probe* probe = new Probe();
    Dictionary* d = Dictionary::create();
    d->setObject(inner, "inner");
    d->setObject(String::create("s"), "s");
    d->setObject(probe, "probe");
    d->setObject(Number::create(2.5), "n");
    probe->release();

    Dictionary* c = d->copy();
    EXPECT_TRUE(AutoreleasePool::getInstance()->contains(c));
    EXPECT_EQ(c->keys(), d->keys());
    auto innerCopy = dynamic_cast<Dictionary*>(c->objectForKey("inner"));
    ASSERT_NE(innerCopy, nullptr);
    EXPECT_NE(innerCopy, inner);
    EXPECT_EQ(c->objectForKey("probe"), probe);
    EXPECT_NE(c->objectForKey("s"), d->objectForKey("s"));
    // Through Number's own copy: the int value only.
    EXPECT_EQ(dynamic_cast<Number*>(c->objectForKey("n"))->getDoubleValue(), 2.0);

    // One key is changed and one added in the inner copy, and one is removed from the outer copy,
    // so sharing at either level would show in the originals.
    innerCopy->setObject(String::create("changed"), "k");
    innerCopy->setObject(String::create("added"), "k2");
    c->removeObjectForKey("s");
    EXPECT_STREQ(inner->valueForKey("k")->getCString(), "v");
    EXPECT_EQ(inner->count(), 1u);
    EXPECT_EQ(d->count(), 4u);

    Dictionary* intKeyed = Dictionary::create();
    intKeyed->setObject(String::create("b"), 9);
    intKeyed->setObject(String::create("a"), 3);
    // Integer keys keep their insertion order in the copy; sorting would give 3, 9.
    EXPECT_EQ(intKeyed->copy()->intKeys(), (std::vector<int>{9, 3}));
}

// A maker that counts its calls and dies observed; it fails while `fails` is set.
class CountingMaker : public DeferredValue {
public:
    // Neither pointer is checked, so both counters are required and must outlive the maker.
    CountingMaker(int* makes, int* deaths) : _makes(makes), _deaths(deaths) {}
    ~CountingMaker() override { ++*_deaths; }
    Ref* make() override {
        // Counted before the outcome is known, so failed attempts are included in the totals
        // below.
        ++*_makes;
        return fails ? nullptr : String::create("made");
    }
    bool fails = false;

private:
    int* _makes;
    int* _deaths;
};

// Every way a reader reaches a value makes a deferred one, once, and then sees an ordinary value; one that
// nobody reads is never made; a failing maker reads as absent and is asked again.
TEST_F(ContainersTest, DictionaryDeferredValueIsMadeOnceByItsFirstReader) {
    using Read = std::function<Ref*(Dictionary*)>;
    // Each reader fetches "later" by a different route and returns what it got, so that one body
    // of checks serves them all.
    const std::pair<const char*, Read> readers[] = {
        {"lookup", [](Dictionary* d) { return d->objectForKey("later"); }},
        {"valueForKey", [](Dictionary* d) { return static_cast<Ref*>(d->valueForKey("later")); }},
        {"iteration",
         [](Dictionary* d) {
             Ref* seen = nullptr;
             for (const DictElement& e : *d)
                 if (e.getStrKey() == "later") seen = e.getObject();
             return seen;
         }},
        {"copy", [](Dictionary* d) { return d->copy()->objectForKey("later"); }},
    };
    for (const auto& [name, read] : readers) {
        SCOPED_TRACE(name);
        int makes = 0;
        int deaths = 0;
        // Kept across the drain below, which shows that what was made belongs to the dictionary.
        auto* d = new Dictionary();
        d->setObject(String::create("first"), "first");
        auto* maker = new CountingMaker(&makes, &deaths);
        d->setDeferredObject(maker, "later");
        // From here the dictionary has the only reference to the maker, so the death counter shows
        // just when the dictionary lets it go.
        maker->release();
        EXPECT_EQ(d->count(), 2u);
        EXPECT_EQ(d->keys(), (std::vector<std::string>{"first", "later"}));
        EXPECT_EQ(makes, 0) << "listing the keys makes nothing";
        auto* made = dynamic_cast<String*>(read(d));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getString(), "made");
        // The name is a plain character pointer, and making one side a std::string compares the
        // text and not the addresses. The copy route is left out because copying a String gives a
        // new object, which can't be the one the dictionary holds.
        if (name != std::string("copy")) {
            EXPECT_EQ(d->objectForKey("later"), made);
        }
        // The lookup just above was a second read on the other routes, and it didn't run the maker
        // again.
        EXPECT_EQ(makes, 1);
        EXPECT_EQ(deaths, 1) << "the maker goes once its value is in place";
        // This frees what only the pool was holding, which may include the object behind "made",
        // so the next line looks the value up afresh.
        AutoreleasePool::getInstance()->clear();
        EXPECT_EQ(d->valueForKey("later")->getString(), "made") << "the dictionary keeps what was made";
        d->release();
    }

    // These counters are shared by the rest of the test, so the totals below build up from one
    // part to the next.
    int makes = 0;
    int deaths = 0;
    {
        Dictionary* d = new Dictionary();
        auto* maker = new CountingMaker(&makes, &deaths);
        d->setDeferredObject(maker, "never read");
        maker->release();
        d->release();
    }
    EXPECT_EQ(makes, 0);
    // Destroying the dictionary releases a maker that was never asked.
    EXPECT_EQ(deaths, 1);

    Dictionary* d = Dictionary::create();
    auto* failing = new CountingMaker(&makes, &deaths);
    failing->fails = true;
    d->setDeferredObject(failing, "k");
    failing->release();
    EXPECT_EQ(d->objectForKey("k"), nullptr);
    // Copying asks the maker a second time. It fails again, so the entry is left out and the copy
    // is empty.
    EXPECT_EQ(d->copy()->count(), 0u) << "a value that cannot be made is not copied";
    failing->fails = false;
    ASSERT_NE(d->objectForKey("k"), nullptr);
    // Two failed attempts, by the lookup and by the copy, and then the one that succeeded. A
    // failure isn't remembered as the final answer.
    EXPECT_EQ(makes, 3);

    // Replaced before any read: the maker goes unmade, and the replacement reads as itself.
    makes = 0;
    auto* replaced = new CountingMaker(&makes, &deaths);
    d->setDeferredObject(replaced, "r");
    replaced->release();
    String* plain = String::create("plain");
    d->setObject(plain, "r");
    EXPECT_EQ(d->objectForKey("r"), plain);
    // Neither storing over the deferred entry nor reading the replacement ran the maker.
    EXPECT_EQ(makes, 0);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(ContainersTest, DictionaryStaysConsistentAcrossThousandsOfEntries) {
    const int n = 5000;
    Dictionary* d = Dictionary::create();
    for (int i = 0; i < n; ++i) d->setObject(Integer::create(i), "key" + std::to_string(i));
    // Re-set every even key from the top down: evens move to the end in reverse order.
    for (int i = n - 2; i >= 0; i -= 2) d->setObject(Integer::create(-i), "key" + std::to_string(i));
    // Takes out 1, 5, 9 and so on, which leaves the odd keys 3, 7, 11 in their first order.
    for (int i = 1; i < n; i += 4) d->removeObjectForKey("key" + std::to_string(i));

    // The odd keys left over were never set again and so stay in front, followed by the evens from
    // 4998 down to 0: 1250 + 2500 = 3750 entries.
    std::vector<std::string> expected;
    for (int i = 3; i < n; i += 4) expected.push_back("key" + std::to_string(i));
    for (int i = n - 2; i >= 0; i -= 2) expected.push_back("key" + std::to_string(i));
    EXPECT_EQ(d->keys(), expected);
    EXPECT_EQ(d->count(), expected.size());
    // The negative value proves that the second write is the one found, after thousands of moves
    // and removals around it.
    EXPECT_EQ(dynamic_cast<Integer*>(d->objectForKey("key4998"))->getValue(), -4998);
    EXPECT_EQ(dynamic_cast<Integer*>(d->objectForKey("key3"))->getValue(), 3);
    EXPECT_EQ(d->objectForKey("key1"), nullptr);
}

}  // namespace
}  // namespace qx
