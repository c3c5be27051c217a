// The general utilities of Tools: clock and number texts, colours, the e-mail check, digests, the random
// draws and weighted picks (with a scripted random source), rounding, engine containers, label fitting, the
// coin-pack lookup, the Java-half file calls and the switches.

#include <cairo.h>

#include <climits>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/CoinPackSaleData.h"
#include "data/Dictionary.h"
#include "data/String.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "platform/FileUtils.h"
#include "platform/jni/JniHelper.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "support/EngineTest.h"
#include "support/GameTest.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

namespace {

const char* const kTools = "com/kestrova/quorvex/utils/Tools";

// The base fixture supplies the writable folder and the log that the tests search. The two helpers
// here keep picture files and scripted draws out of the test bodies.
class UtilitiesTest : public qxtest::GameTest {
protected:
    // A one-colour PNG in the writable folder.
    std::string png(const std::string& name, int width, int height) {
        const std::string path = writablePath() + name;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgba(cr, 0.2, 0.4, 0.6, 1.0);
        cairo_paint(cr);
        // The context holds its own reference to the surface, so it is dropped first; the surface
        // itself has to live until the file is written.
        cairo_destroy(cr);
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and does not
        // compile in a function returning a string. The surface is also still freed after a
        // failure.
        EXPECT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);
        return path;
    }

    // The picks of the scripted draws, one per value.
    static std::vector<int> picks(const std::vector<int>& weights, const std::vector<uint32_t>& draws) {
        // Each call installs a fresh script. A pick consumes one draw, so result i belongs to
        // draws[i], and a pick that drew twice would shift the later results.
        RandomSource::setScriptedSequence(draws);
        std::vector<int> result;
        for (size_t i = 0; i < draws.size(); ++i) result.push_back(Tools::generateItemIndexWithOdds(weights));
        return result;
    }
};

TEST_F(UtilitiesTest, ClockTexts) {
    struct Case {
        float seconds;
        const char* minutes;
        const char* hours;
    };
    // For 3725.9 the minute form rounds to 3726 seconds, which is 62 minutes and 6 seconds, and
    // wraps to 02:06. The hour form cuts to 3725 and gives 01:02:05. Negative times show as zero
    // in both forms.
    const Case cases[] = {
        {0.f, "00:00", "00:00:00"},
        {59.5f, "01:00", "00:00:59"},  // the minute form rounds halves up, the hour form cuts
        {59.49f, "00:59", "00:00:59"},
        {3599.6f, "00:00", "00:59:59"},  // rounded to 3600, whose minutes wrap at 60; cut to 3599
        {3725.9f, "02:06", "01:02:05"},
        {360000.f, "00:00", "100:00:00"},  // hours are not wrapped
        {-5.f, "00:00", "00:00:00"},
        {-0.4f, "00:00", "00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tools::parseMinuteTimeAsFloatToString(c.seconds), c.minutes) << c.seconds;
        EXPECT_EQ(Tools::parseHourlyTimeAsFloatToString(c.seconds), c.hours) << c.seconds;
    }
}

TEST_F(UtilitiesTest, NumberAbbreviationsCutTheirDigitAndKeepTheBoundsExclusive) {
    struct Case {
        double value;
        const char* text;
    };
    // A unit starts only above its bound: 1000 stays whole, 1000.5 becomes 1K, and exactly one
    // million is still 1000K. The single decimal is cut, so 1999 gives 1.9K and not 2K, and a zero
    // decimal is dropped. Billions are the last unit here, so larger values grow in front of the B
    // with commas. Negative values are not abbreviated.
    const Case cases[] = {
        {0.0, "0"},          {999.99, "999"},         {1000.0, "1000"},       {1000.5, "1K"},
        {1550.0, "1.5K"},    {1999.0, "1.9K"},        {999999.0, "999.9K"},   {1000000.0, "1000K"},
        {1500000.0, "1.5M"}, {1000000000.0, "1000M"}, {2500000000.0, "2.5B"}, {1234000000000.0, "1,234B"},
        {-1500.0, "-1500"},
    };
    for (const Case& c : cases) EXPECT_EQ(Tools::convertDoubleToStringWithOrderOfMagnitude(c.value), c.text) << c.value;
}

TEST_F(UtilitiesTest, DigitCountsAndPathsAndPieces) {
    // Zero and negative numbers count as having no digits, so a caller cannot rely on at least
    // one.
    EXPECT_EQ(Tools::getNumberOfDigitsInNumber(0), 0);
    EXPECT_EQ(Tools::getNumberOfDigitsInNumber(-42), 0);
    EXPECT_EQ(Tools::getNumberOfDigitsInNumber(9), 1);
    EXPECT_EQ(Tools::getNumberOfDigitsInNumber(10), 2);
    EXPECT_EQ(Tools::getNumberOfDigitsInNumber(INT64_MAX), 19);
    EXPECT_EQ(Tools::getNumberOfDigitsInNumberWithComas(123), 3);
    EXPECT_EQ(Tools::getNumberOfDigitsInNumberWithComas(1234), 5);
    // Seven digits plus two commas make nine.
    EXPECT_EQ(Tools::getNumberOfDigitsInNumberWithComas(1234567), 9);

    // The result is the index just past the last slash: 6 for "Stage/" plus 7 for "Casino/" is 13.
    // Without a slash it is 0, and with a trailing slash it equals the length of the text.
    EXPECT_EQ(Tools::getImageFirstLetterPosition("Stage/Casino/reel.png"), 13);
    EXPECT_EQ(Tools::getImageFirstLetterPosition("reel.png"), 0);
    EXPECT_EQ(Tools::getImageFirstLetterPosition("Stage/"), 6);
    // Any character of the second argument separates, and empty pieces at the start, middle and
    // end are dropped.
    EXPECT_EQ(Tools::componentsSeparatedByChars(",a,,b;c;", ",;"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(Tools::componentsSeparatedByChars("", ",").empty());
}

TEST_F(UtilitiesTest, ColoursFromHexText) {
    struct Case {
        const char* text;
        qx::Color3B colour;
    };
    // Both letter cases are accepted. Text that is not a full hex colour falls back to black,
    // including the one with a space after the hash, which strtol would have skipped and parsed.
    const Case cases[] = {
        {"#FF8000", qx::Color3B(255, 128, 0)},
        {"#0a0B0c", qx::Color3B(10, 11, 12)},
        {"#", qx::Color3B::BLACK},
        {"", qx::Color3B::BLACK},
        {"#zz0000", qx::Color3B::BLACK},
        {"# 12345", qx::Color3B::BLACK},
    };
    for (const Case& c : cases) EXPECT_EQ(Tools::colorWithHexString(c.text), c.colour) << c.text;
    EXPECT_EQ(Tools::colorWithHex(0x102030), qx::Color3B(0x10, 0x20, 0x30));
    EXPECT_EQ(Tools::colorWithHex(0xFF102030), qx::Color3B(0x10, 0x20, 0x30)) << "only the low 24 bits";
}

TEST_F(UtilitiesTest, EmailCheck) {
    struct Case {
        const char* address;
        bool valid;
    };
    // The ending after the last dot must be letters only and of limited length: the six of
    // "museum" pass, while one or eight fail. Dots may split the local part and the domain, but
    // not leave an empty word.
    const Case cases[] = {
        {"first.last@example.com", true}, {"a+b_c&d*e-f@mail.example.museum", true},
        {"x@sub.example.co", true},       {"x@example.c", false},     // ending of one letter
        {"x@example.abcdefgh", false},                                // ending of eight letters
        {"x@example.c0m", false},                                     // a digit in the ending
        {"x@localhost", false},                                       // a domain without a dot
        {"x..y@example.com", false},                                  // an empty local word
        {".x@example.com", false},        {"x@example.com ", false},  // the whole text must match
        {"x@@example.com", false},        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Tools::IsValidEmail(c.address), c.valid) << c.address;
}

TEST_F(UtilitiesTest, Md5DigestsTheTextUpToItsFirstZeroByte) {
    EXPECT_EQ(Tools::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Tools::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Tools::md5("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    // The explicit length keeps the zero byte and the three letters after it in the string. Built
    // from the bare literal, the string would already end at "abc" and the comparison would prove
    // nothing.
    EXPECT_EQ(Tools::md5(std::string("abc\0def", 7)), Tools::md5("abc"));
}

TEST_F(UtilitiesTest, RandomBetweenUsesTheDocumentedRanges) {
    // One step of the float draw, 1 / 2^31.
    const float floatStep = 1.f / 2147483648.f;
    // The float draws repeat after 2147483647 values: 0 gives the first step, 2147483646 the top,
    // and 2147483647 the first step again.
    RandomSource::setScriptedSequence({0u, 2147483646u, 0x7FFFFFFFu, 0xFFFFFFFFu});
    EXPECT_FLOAT_EQ(Tools::randomFloatBetween(0.f, 1.f), floatStep) << "t is never 0";
    EXPECT_FLOAT_EQ(Tools::randomFloatBetween(0.f, 1.f), 1.f) << "t reaches 1";
    EXPECT_FLOAT_EQ(Tools::randomFloatBetween(0.f, 1.f), floatStep);
    EXPECT_FLOAT_EQ(Tools::randomFloatBetween(10.f, 20.f), 10.f + 10.f * 2.f * floatStep);

    // Clearing the top bit makes 0xFFFFFFFF the largest draw, 0x7FFFFFFF, and turns 0x80000000
    // into 0. Unlike the float form, this one can return the lower bound itself.
    RandomSource::setScriptedSequence({0u, 0xFFFFFFFFu, 0x80000000u, 0x3FFFFFFFu});
    EXPECT_DOUBLE_EQ(Tools::randomDoubleBetween(-1.0, 3.0), -1.0);
    EXPECT_DOUBLE_EQ(Tools::randomDoubleBetween(-1.0, 3.0), 3.0) << "the top bit is cleared: t reaches 1";
    EXPECT_DOUBLE_EQ(Tools::randomDoubleBetween(-1.0, 3.0), -1.0);
    // 0x3FFFFFFF is a hair under half of the range, so the result is near 1 but not equal to it,
    // hence the tolerance.
    EXPECT_NEAR(Tools::randomDoubleBetween(0.0, 2.0), 1.0, 1e-9);
}

// A draw is reduced modulo the sum of the weights and then compared with the running sums. With a
// total of 10, draw 14 becomes 4 and picks index 1, while 15 becomes 5 and picks index 3. For the
// two INT_MAX weights the total is 4294967294, so draw 0xFFFFFFFF becomes 1 and lands on index 0.
TEST_F(UtilitiesTest, WeightedPickWalksThePartialSums) {
    // Weights (0, 5, 0, 5): draws below 5 give index 1, the rest index 3, never a zero weight.
    EXPECT_EQ(picks({0, 5, 0, 5}, {0, 4, 5, 9, 10, 14, 15, 19}), (std::vector<int>{1, 1, 3, 3, 1, 1, 3, 3}));
    // A draw equal to a partial sum picks the next index.
    EXPECT_EQ(picks({3, 2}, {2, 3, 4, 5}), (std::vector<int>{0, 1, 1, 0}));
    // 123456 modulo 7 is 4, which is still below the only weight.
    EXPECT_EQ(picks({7}, {0, 123456}), (std::vector<int>{0, 0}));
    // Weights near the int limit do not wrap the sum.
    EXPECT_EQ(picks({INT_MAX, INT_MAX}, {2147483646u, 2147483647u, 0xFFFFFFFFu}), (std::vector<int>{0, 1, 0}));
    // A negative weight is never picked.
    EXPECT_EQ(picks({-1, 3}, {0, 1}), (std::vector<int>{1, 1}));
}

TEST_F(UtilitiesTest, WeightedPickWithNothingToPickGivesNoIndex) {
    RandomSource::setScriptedSequence({0u, 7u, 0xFFFFFFFFu});
    // Negative weights count in the sum, so -5 with 5 totals 0 and -5 with 2 totals -3. A total of
    // zero or less leaves nothing to pick, even though one weight is positive.
    for (const std::vector<int>& weights :
         {std::vector<int>{}, std::vector<int>{0, 0, 0}, std::vector<int>{-5, 5}, std::vector<int>{-5, 2}}) {
        EXPECT_EQ(Tools::generateItemIndexWithOdds(weights), Tools::NO_ITEM_INDEX) << weights.size();
    }
    // The keyed form reports the same situation with an empty string, so an empty key in the
    // weights could not be told apart from no pick.
    EXPECT_EQ(Tools::generateItemByOdds({}), "");
    EXPECT_EQ(Tools::generateItemByOdds({{"a", 0}, {"b", 0}}), "");
}

TEST_F(UtilitiesTest, WeightedPickByKeyGoesInKeyOrder) {
    // The map iterates apple, banana, cherry, whatever the order written here. The running sums
    // are 0, 2 and 4, so draws 0 and 1 give banana and draws 2 and 3 give cherry.
    const std::map<std::string, int> weights = {{"cherry", 2}, {"apple", 0}, {"banana", 2}};
    RandomSource::setScriptedSequence({0, 1, 2, 3});
    EXPECT_EQ(Tools::generateItemByOdds(weights), "banana");
    EXPECT_EQ(Tools::generateItemByOdds(weights), "banana");
    EXPECT_EQ(Tools::generateItemByOdds(weights), "cherry");
    EXPECT_EQ(Tools::generateItemByOdds(weights), "cherry");
}

TEST_F(UtilitiesTest, Rounding) {
    struct DownCase {
        int64_t value;
        int digits;
        int64_t result;
    };
    // The digit count says how many trailing digits become zero, not how many are kept: 12345 with
    // 2 gives 12300, and 123456 with 3 gives 123000. Short values are left whole, so 999 with 2
    // does not drop to 900. A count of zero or less changes nothing.
    const DownCase downs[] = {
        {999, 2, 999},     {1000, 2, 1000},   {1001, 2, 1000},    {12345, 2, 12300},          {12399, 2, 12300},
        {-5000, 2, -5000}, {12345, 0, 12345}, {12345, -3, 12345}, {INT64_MAX, 18, INT64_MAX}, {123456, 3, 123000},
    };
    for (const DownCase& c : downs) {
        EXPECT_EQ(Tools::getRoundDownWithNumberOfDigits(c.value, c.digits), c.result) << c.value << " " << c.digits;
    }

    struct SignificantCase {
        double value;
        int digits;
        double result;
    };
    // Halves round away from zero: 125 to two digits is 12.5 tens, which becomes 130, and -125
    // mirrors it. Rounding 9.96 carries into a new leading digit. Zero has no leading digit to
    // scale by and has to come back as zero.
    const SignificantCase significant[] = {
        {123456.0, 2, 120000.0}, {0.004567, 2, 0.0046}, {0.0, 3, 0.0},   {-123456.0, 2, -120000.0},
        {125.0, 2, 130.0},       {-125.0, 2, -130.0},   {9.96, 2, 10.0}, {1.0, 1, 1.0},
    };
    for (const SignificantCase& c : significant) {
        EXPECT_DOUBLE_EQ(Tools::getRoundToMostSignificantDigits(c.value, c.digits), c.result) << c.value;
    }

    // The result is on a scale of 0 to 100, not a fraction: 25 / 200 * 100 = 12.5.
    EXPECT_FLOAT_EQ(Tools::calculatePercentage(25.f, 200.f), 12.5f);
    EXPECT_FLOAT_EQ(Tools::distanceBetweenPoint({1.f, 2.f}, {4.f, 6.f}), 5.f);
}

TEST_F(UtilitiesTest, MapsBecomeDictionariesOwnedAsDocumented) {
    qx::Dictionary* strings = Tools::stringMapToDictionary({{"b", "2"}, {"a", "1"}});
    ASSERT_NE(strings, nullptr);
    // Not being in the pool means that nothing else will drop this reference, so the release at
    // the end of this block is needed.
    EXPECT_FALSE(qx::AutoreleasePool::getInstance()->contains(strings)) << "the caller owns one reference";
    EXPECT_EQ(strings->getReferenceCount(), 1u);
    ASSERT_EQ(strings->count(), 2u);
    auto* a = dynamic_cast<qx::String*>(strings->objectForKey("a"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getString(), "1");
    strings->release();

    // This form hands back an autoreleased dictionary, so the test must not release it; the pool
    // does that.
    qx::Dictionary* autoreleased = Tools::dictionaryFromMap(std::map<std::string, std::string>{{"k", "v"}});
    EXPECT_TRUE(qx::AutoreleasePool::getInstance()->contains(autoreleased));
    EXPECT_EQ(dynamic_cast<qx::String*>(autoreleased->objectForKey("k"))->getString(), "v");

    qx::Integer* seven = qx::Integer::create(7);
    qx::Dictionary* objects = Tools::dictionaryFromMap(std::map<std::string, qx::Ref*>{{"seven", seven}});
    EXPECT_TRUE(qx::AutoreleasePool::getInstance()->contains(objects));
    // The object overload stores the very object it was given, not a copy, so the pointers are
    // equal.
    EXPECT_EQ(objects->objectForKey("seven"), seven);
}

TEST_F(UtilitiesTest, ArraysCompareByPresenceCountAndElements) {
    qx::Array* empty = qx::Array::create();
    qx::Array* first = qx::Array::create();
    first->addObject(qx::Integer::create(1));
    first->addObject(qx::String::create("a"));
    qx::Array* same = qx::Array::create();
    same->addObject(qx::Integer::create(1));
    same->addObject(qx::String::create("a"));
    qx::Array* reversed = qx::Array::create();
    reversed->addObject(qx::String::create("a"));
    reversed->addObject(qx::Integer::create(1));

    EXPECT_TRUE(Tools::areArraysEqual(nullptr, nullptr));
    // A missing array differs from an empty one, although two missing arrays are equal.
    EXPECT_FALSE(Tools::areArraysEqual(nullptr, empty));
    EXPECT_FALSE(Tools::areArraysEqual(empty, nullptr));
    EXPECT_TRUE(Tools::areArraysEqual(empty, qx::Array::create()));
    // The elements are separate objects with equal contents, so this holds only if they are
    // compared by value and not by pointer. The reversed array below shows that order counts too.
    EXPECT_TRUE(Tools::areArraysEqual(first, same));
    EXPECT_FALSE(Tools::areArraysEqual(first, reversed));
    EXPECT_FALSE(Tools::areArraysEqual(first, empty));
}

TEST_F(UtilitiesTest, RewardOfAProductIsItsFirstPacksCoinsAndAnUnknownIdCreditsNothing) {
    // The list is built to trip a careless search. The first identifier appears twice, one element
    // is not a pack at all, and "coinpack2" is a prefix of "coinpack26", so only a whole match
    // finds the last pack.
    qx::Array* packs = qx::Array::create();
    packs->addObject(CoinPackSaleData::coinPackWithIdentifier("com.kestrova.quorvex.coinpack1", 1000, 250, "USD"));
    packs->addObject(CoinPackSaleData::coinPackWithIdentifier("com.kestrova.quorvex.coinpack2", 5000, 0, "USD"));
    packs->addObject(CoinPackSaleData::coinPackWithIdentifier("com.kestrova.quorvex.coinpack1", 9, 9, "USD"));
    packs->addObject(qx::String::create("not a pack"));
    packs->addObject(CoinPackSaleData::coinPackWithIdentifier("com.kestrova.quorvex.coinpack26", 70000000, 7, "USD"));

    // The first pack with the identifier wins and its two amounts are added: 1000 + 250 = 1250,
    // not the 18 of the later duplicate.
    EXPECT_EQ(Tools::getRewardAmountForItemID(packs, "com.kestrova.quorvex.coinpack1"), 1250);
    EXPECT_EQ(Tools::getRewardAmountForItemID(packs, "com.kestrova.quorvex.coinpack2"), 5000);
    EXPECT_EQ(Tools::getRewardAmountForItemID(packs, "com.kestrova.quorvex.coinpack26"), 70000007);

    // Not the last pack's amount: nothing was bought that the catalogue knows.
    EXPECT_EQ(Tools::getRewardAmountForItemID(packs, "com.kestrova.quorvex.gempack3"), 0);
    EXPECT_TRUE(logged("Tools::getRewardAmountForItemID - no coin pack for product id com.kestrova.quorvex.gempack3"));
    // An empty list and a null list both give 0, like an unknown identifier.
    EXPECT_EQ(Tools::getRewardAmountForItemID(qx::Array::create(), "com.kestrova.quorvex.coinpack1"), 0);
    EXPECT_EQ(Tools::getRewardAmountForItemID(nullptr, "com.kestrova.quorvex.coinpack1"), 0);
}

TEST_F(UtilitiesTest, LabelScaleFitsTheContainer) {
    qx::LabelBMFont* label = qx::LabelBMFont::create("1,000", qxtest::packageDir() + "/Fonts/Big/LobbyFont.fnt");
    ASSERT_NE(label, nullptr);
    struct Case {
        float width, height;  // the label's
        float maxWidth, maxHeight;
        bool upscale;
        float scale;
    };
    const float noHeight = -1.f;  // the one-dimension form
    // With two limits the smaller ratio wins: 200 by 50 in 100 by 10 gives min(0.5, 0.2) = 0.2.
    // Ratios above 1 are used only when upscaling is asked for. A label of zero width keeps scale
    // 1 instead of dividing by zero, and a negative limit ends at the floor of 0.01.
    const Case cases[] = {
        {200, 50, 100, noHeight, false, 0.5f}, {50, 50, 100, noHeight, false, 1.f},
        {50, 50, 100, noHeight, true, 2.f},    {200, 50, 400, 25, false, 0.5f},
        {200, 50, 100, 10, true, 0.2f},        {0, 50, 100, noHeight, true, 1.f},
        {0, 0, 100, 100, true, 1.f},           {200, 50, -10, noHeight, false, 0.01f},
    };
    for (const Case& c : cases) {
        // Overrides the size measured from the text, so the expected scales do not depend on the
        // font's glyphs.
        label->setContentSize(qx::Size(c.width, c.height));
        const float scale = c.maxHeight == noHeight
                                ? Tools::getLabelScaleByContainerMaxWidth(c.maxWidth, label, c.upscale)
                                : Tools::getLabelScaleByContainerMaxWidth(c.maxWidth, c.maxHeight, label, c.upscale);
        EXPECT_FLOAT_EQ(scale, c.scale) << c.width << "x" << c.height << " in " << c.maxWidth << "x" << c.maxHeight;
    }
    // Without a label there is nothing to fit, and both forms give the neutral scale.
    EXPECT_FLOAT_EQ(Tools::getLabelScaleByContainerMaxWidth(100.f, nullptr, true), 1.f);
    EXPECT_FLOAT_EQ(Tools::getLabelScaleByContainerMaxWidth(100.f, 100.f, nullptr, false), 1.f);
}

TEST_F(UtilitiesTest, PictureFileTakesThePlaceOfTheSpritesPicture) {
    qx::Sprite* sprite = qx::Sprite::create(png("old.png", 40, 20));
    ASSERT_NE(sprite, nullptr);
    sprite->setScale(2.f);  // on screen 80 by 40

    EXPECT_FALSE(Tools::loadImageFileIntoSprite(sprite, writablePath() + "missing.png"));
    EXPECT_EQ(sprite->getContentSize(), qx::Size(40, 20)) << "a missing file leaves the sprite alone";
    EXPECT_FALSE(Tools::loadImageFileIntoSprite(sprite, ""));

    // The new picture is scaled to cover the old area of 80 by 40: 80 / 160 = 0.5 across and 40 /
    // 10 = 4 down. The two scales are independent, so the picture's proportions are not kept.
    ASSERT_TRUE(Tools::loadImageFileIntoSprite(sprite, png("picture.png", 160, 10)));
    EXPECT_EQ(sprite->getContentSize(), qx::Size(160, 10));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 4.f);
    EXPECT_FLOAT_EQ(sprite->getBoundingBox().size.width, 80.f);
    EXPECT_FLOAT_EQ(sprite->getBoundingBox().size.height, 40.f);

    // The result tells whether the file loaded, not whether a sprite was changed. This relies on
    // the picture written a few lines above.
    EXPECT_TRUE(Tools::loadImageFileIntoSprite(nullptr, writablePath() + "picture.png")) << "the file loaded";
}

TEST_F(UtilitiesTest, SocialPictureComesFromTheFileTheManagerNames) {
    FacebookManager* manager = FacebookManager::getInstance();
    // The manager is a singleton that outlives this test, so its path is kept here and restored on
    // the last line.
    const std::string saved = manager->getFacebookImagePath();
    qx::Sprite* sprite = qx::Sprite::create(png("avatar.png", 20, 20));
    ASSERT_NE(sprite, nullptr);

    manager->setFacebookImagePath("");
    EXPECT_FALSE(Tools::loadFacebookImageFromFile(sprite)) << "no picture downloaded yet";
    manager->setFacebookImagePath(png("facebook.png", 40, 80));
    EXPECT_TRUE(Tools::loadFacebookImageFromFile(sprite));
    EXPECT_EQ(sprite->getContentSize(), qx::Size(40, 80));
    // The avatar was 20 by 20 at scale 1, so the 40 by 80 picture gets 20 / 40 = 0.5 and 20 / 80 =
    // 0.25.
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.25f);
    manager->setFacebookImagePath(saved);
}

TEST_F(UtilitiesTest, FixedLookupsAndSwitches) {
    const char* withoutBackground[] = {"mighty_zeus",
                                       "four_pandas",
                                       "mad_scatter",
                                       "purple_magic",
                                       "three_dragons",
                                       "phoenix_synergy",
                                       "leopards_secret",
                                       "space_adventures",
                                       "luxurious_ladies",
                                       "frozen_christmas",
                                       "romance_of_three_kingdoms"};
    for (const char* tag : withoutBackground) EXPECT_EQ(Tools::getFreeSpinMultiply(tag), 0) << tag;
    // Tags are compared exactly, so a capital letter or a trailing space already gives the default
    // of 1.
    for (const char* tag : {"casino", "", "Mighty_zeus", "mighty_zeus "}) EXPECT_EQ(Tools::getFreeSpinMultiply(tag), 1);
    EXPECT_FLOAT_EQ(Tools::getSymbolSize(), 150.f);
    EXPECT_FALSE(Tools::areAdsDisabled());
    EXPECT_EQ(Tools::numOfFilesInFolder(writablePath()), 0);
    Tools::clearAppData();

    // The address is a global read by other code as well, so it is saved here and put back after
    // the three checks.
    const std::string saved = g_baseApiUrl;
    g_baseApiUrl = AppSettings::getBaseApiUrlAsString(BASE_API_URL_QA);
    EXPECT_FALSE(Tools::isCurrentBaseApiUrlGlobalValueSetToProductionServer());
    g_baseApiUrl = AppSettings::getBaseApiUrlAsString(BASE_API_URL_PRODUCTION);
    EXPECT_TRUE(Tools::isCurrentBaseApiUrlGlobalValueSetToProductionServer());
    g_baseApiUrl = "https://elsewhere.invalid/mobile/";
    EXPECT_TRUE(Tools::isCurrentBaseApiUrlGlobalValueSetToProductionServer()) << "anything but the test server";
    g_baseApiUrl = saved;
}

TEST_F(UtilitiesTest, FileCallsReachTheJavaHalf) {
    // Missing methods: the neutral answer, logged.
    EXPECT_EQ(Tools::getExtStorageDefaultsBackupFolderPath(), "");
    EXPECT_TRUE(logged("---JNI METHOD NOT FOUND---"));
    Tools::createFullDirectory("/sdcard/a/b");

    std::vector<qx::JniValue> created;
    qx::JniHelper::registerStandIn(kTools, "createFullDirectory", "(Ljava/lang/String;)V",
                                   [&created](const std::vector<qx::JniValue>& args) {
                                       created = args;
                                       return qx::JniValue();
                                   });
    qx::JniHelper::registerStandIn(kTools, "getExtStorageDefaultsBackupFolderPath", "()Ljava/lang/String;",
                                   [](const std::vector<qx::JniValue>&) { return qx::JniValue("/sdcard/backup/"); });
    Tools::createFullDirectory("/sdcard/a/b");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].asString(), "/sdcard/a/b");
    EXPECT_EQ(Tools::getExtStorageDefaultsBackupFolderPath(), "/sdcard/backup/");

    std::vector<qx::JniValue> unzipped;
    qx::JniHelper::registerStandIn(kTools, "unzip",
                                   "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                                   "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                                   [&unzipped](const std::vector<qx::JniValue>& args) {
                                       unzipped = args;
                                       return qx::JniValue();
                                   });
    // Five arguments go in and seven reach Java. The writable path, the device suffix and the
    // required version are inserted after the name, which pushes the event name from fifth to last
    // place. The feature type is not passed on; it only serves to look up the version.
    Tools::unZipFile("/w/archives/inbox.zip", "/w/featureAssets/", "inbox", "feature", "FEATURE_DONE");
    // Fatal, because the loop below indexes the received arguments by the expected count.
    ASSERT_EQ(unzipped.size(), 7u);
    const std::vector<std::string> expected = {"/w/archives/inbox.zip",
                                               "/w/featureAssets/",
                                               "inbox",
                                               qx::FileUtils::getInstance()->getWritablePath(),
                                               Tools::getDeviceSuffix(),
                                               AppSettings::getRequiredVersionOfPackageAssets("feature", "inbox"),
                                               "FEATURE_DONE"};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(unzipped[i].asString(), expected[i]) << i;
    // The loop would also pass if the version were empty on both sides, so this makes sure that a
    // real one was sent.
    EXPECT_FALSE(expected[5].empty()) << "the feature's required version goes along";
}

}  // namespace
