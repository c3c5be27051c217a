// Amounts shown to the player: ',' between thousands and '.' as decimal point whatever the locale.

#include <cstdint>
#include <string>
#include <vector>

#include "data/ResourceManager.h"
#include "data/String.h"
#include "menus/MenuItem.h"
#include "nodes/Node.h"
#include "sprites/Sprite.h"
#include "support/EngineTest.h"

namespace {

// Checks how ResourceManager turns numbers into grouped text, maps slot symbol names to ids and
// back, detaches nodes from their parent and finds images by name. The tests work on the shared
// instance, reached through one accessor. Formatting is tested in two parts: whole numbers up to
// the ends of the 64-bit range, then doubles, where the number of decimals shown depends on the
// value as well as on the requested limit.
class ResourceManagerTest : public qxtest::EngineTest {
protected:
    ResourceManager* resources() { return ResourceManager::sharedResourceManager(); }
};

TEST_F(ResourceManagerTest, IntegersGetThousandsSeparators) {
    // The risky places are the sign and the ends of the range. -999 and -100000 must not get a
    // comma right after the minus. INT64_MIN has no positive counterpart in 64 bits, so code that
    // negates first and groups afterwards would overflow on it.
    const std::vector<std::pair<int64_t, const char*>> cases = {
        {1234567, "1,234,567"},
        {999, "999"},
        {1000, "1,000"},
        {-1234, "-1,234"},
        {0, "0"},
        {-999, "-999"},
        {9000000000LL, "9,000,000,000"},
        {100000, "100,000"},
        {-100000, "-100,000"},
        {12, "12"},
        {INT64_MAX, "9,223,372,036,854,775,807"},
        {INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& [value, text] : cases) {
        // The second argument makes no difference for whole numbers: no decimals are added, and
        // the three functions agree on each case.
        EXPECT_EQ(resources()->returnLongThousandCommaStringBy(value, 5), text);
        EXPECT_EQ(resources()->returnLongThousandCommaStringNotCurrency(value), text);
        EXPECT_EQ(resources()->returnIntegerThousandCommaStringNotCurrency(value), text);
    }
}

TEST_F(ResourceManagerTest, DoublesShortenTheirDecimals) {
    // Decimals are dropped when they are not needed: 1234.56 keeps two, 1234.5 one and 250 none.
    // The NoPoint form rounds to a whole number, 1234.56 to 1,235, and the Formatted form to one
    // decimal, 1,234.6.
    EXPECT_EQ(resources()->returnDoubleThousandCommaString(1234.56), "1,234.56");
    EXPECT_EQ(resources()->returnDoubleThousandCommaString(1234.5), "1,234.5");
    EXPECT_EQ(resources()->returnDoubleThousandCommaString(250), "250");
    EXPECT_EQ(resources()->returnDoubleThousandCommaStringBy(0.25, 2), "0.25");
    EXPECT_EQ(resources()->returnDoubleThousandCommaStringBy(1500000.0, 0), "1,500,000");
    EXPECT_EQ(resources()->returnDoubleThousandCommaStringBy(2.5, 1), "2.5");
    EXPECT_EQ(resources()->returnDoubleThousandCommaStringNoPoint(1234.56), "1,235");
    EXPECT_EQ(resources()->returnFormattedDoubleString(1234.56), "1,234.6");
    EXPECT_EQ(resources()->returnFormattedDoubleString(1234), "1,234");
    EXPECT_EQ(resources()->returnDoubleThousandCommaStringNoPoint(-1234567.0), "-1,234,567");
}

TEST_F(ResourceManagerTest, LeadingIntegerOfAText) {
    // Despite the double result only the leading whole number is read, so "12.99" gives 12 and the
    // fraction is lost. Text without leading digits gives 0, which cannot be told from a real
    // zero.
    EXPECT_DOUBLE_EQ(resources()->stringToDouble("12.99"), 12.0);
    EXPECT_DOUBLE_EQ(resources()->stringToDouble("abc"), 0.0);
    EXPECT_DOUBLE_EQ(resources()->stringToDouble("-40 coins"), -40.0);
}

TEST_F(ResourceManagerTest, SymbolNamesAndIds) {
    struct Case {
        const char* name;
        int id;
    };
    // NORMAL_SYMBOL1 to 10 take the ids 0 to 9, one less than their number. Names must match
    // exactly: other case, a trailing space or an unknown number such as NORMAL_SYMBOL11 falls
    // back to 17, the id of the random symbol.
    const Case named[] = {
        {"NORMAL_SYMBOL1", 0},   {"NORMAL_SYMBOL2", 1},     {"NORMAL_SYMBOL9", 8},
        {"NORMAL_SYMBOL10", 9},  {"SCATTER_SYMBOL", 11},    {"BONUS_SYMBOL", 12},
        {"JACKPOT_SYMBOL", 13},  {"MYSTERYBOX_SYMBOL", 14}, {"WILD_SYMBOL", 15},
        {"RANDOM_SYMBOL", 17},   {"wild_symbol", 17},       {"WILD_SYMBOL ", 17},
        {"NORMAL_SYMBOL11", 17}, {"NORMAL_SYMBOL", 17},     {"", 17},
    };
    for (const Case& c : named) {
        EXPECT_EQ(resources()->returnSymbolIdx(std::string(c.name)), c.id) << c.name;
        EXPECT_EQ(resources()->returnSymbolIdx(qx::String::create(std::string(c.name))), c.id) << c.name;
    }
    EXPECT_EQ(resources()->returnSymbolIdx(static_cast<const qx::String*>(nullptr)), 17);

    // Every real id names itself back; the random symbol's two ids and everything outside 0..15 read as it.
    for (int id = 0; id <= 15; ++id) {
        const std::string name = resources()->returnSymbolString(id);
        // Id 10 is named RANDOM_SYMBOL, and that name reads back as 17, so the round trip cannot
        // hold for it.
        if (id == 10) {
            EXPECT_EQ(name, "RANDOM_SYMBOL");
        } else {
            EXPECT_EQ(resources()->returnSymbolIdx(name), id) << name;
        }
    }
    for (int id : {-1, 16, 17, 1000, -1000}) EXPECT_EQ(resources()->returnSymbolString(id), "RANDOM_SYMBOL") << id;
}

TEST_F(ResourceManagerTest, DoubleDecimalsAreDecidedInSinglePrecision) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // How many decimals to show is decided on the value as a float, but the digits come from the
    // double. 123456789.75 becomes 123456792 as a float, which is whole, so no decimals are shown
    // and the double is rounded to 123,456,790. The count is settled before rounding: 1.005 with
    // one decimal stays "1.0" and 999.999 becomes "1,000.00", with zeros that are not shortened
    // away.
    const Case cases[] = {
        {1234567.891, 2, "1,234,567.89"},
        {0.1, 3, "0.1"},  // one significant decimal is shortened to one
        {-1234.5, 2, "-1,234.5"},
        {-0.25, 2, "-0.25"},
        {2.345, 0, "2"},
        {2.5, 0, "2"},  // to the nearest, ties to even as the stream writes them
        {1.005, 1, "1.0"},
        {123456789.75, 2, "123,456,790"},  // beyond a float's integer precision: whole, rounded by the stream
        {1e20, 2, "100,000,000,000,000,000,000"},
        {1e300, 2, nullptr},  // beyond the float range: no undefined narrowing, and a grouped whole number
        {9007199254740992.0, 2, "9,007,199,254,740,992"},  // 2^53, every digit exact
        {-9007199254740991.0, 0, "-9,007,199,254,740,991"},
        {999.999, 2, "1,000.00"},  // the rounding carries into a new group
        {-999999.5, 1, "-999,999.5"},
        {0.0, 2, "0"},
    };
    for (const Case& c : cases) {
        const std::string text = resources()->returnDoubleThousandCommaStringBy(c.value, c.decimals);
        if (c.text) {
            EXPECT_EQ(text, c.text) << c.value;
        } else {
            // 1e300 has 301 digits, so the first group is a single 1. Only that start and the
            // absence of a decimal point are checked.
            EXPECT_EQ(text.find('.'), std::string::npos);
            EXPECT_EQ(text.substr(0, 4), "1,00");
        }
    }
    EXPECT_EQ(resources()->returnFormattedDoubleString(0.5), "0.5");
    EXPECT_EQ(resources()->returnFormattedDoubleString(-3.0), "-3");
}

TEST_F(ResourceManagerTest, NodeRemovalIsNullSafe) {
    resources()->removeSprite(nullptr);
    resources()->removeLabel(nullptr);
    resources()->removeMenuItem(nullptr);

    qx::Node* parent = qx::Node::create();
    qx::Node* sprite = qx::Node::create();
    qx::Node* label = qx::Node::create();
    qx::MenuItem* item = qx::MenuItem::create();
    ASSERT_NE(item, nullptr);
    // Two children, so that removing just the first one would be noticed.
    item->addChild(qx::Node::create());
    item->addChild(qx::Node::create());
    parent->addChild(sprite);
    parent->addChild(label);
    parent->addChild(item);
    // The sprite and the label leave their parent. The menu item is treated differently: it stays
    // attached and loses its own children instead, so the parent goes from three children to one.
    resources()->removeSprite(sprite);
    resources()->removeLabel(label);
    resources()->removeMenuItem(item);
    EXPECT_EQ(parent->getChildrenCount(), 1u) << "the menu item stays";
    EXPECT_EQ(item->getParent(), parent);
    EXPECT_EQ(item->getChildrenCount(), 0u);

    for (int id : {-1, 0, 1, 2, 3}) EXPECT_EQ(resources()->getTextureWithId(id), nullptr) << id;
    EXPECT_EQ(resources()->getTextureWithName(nullptr), nullptr);
    EXPECT_EQ(resources()->getTextureWithName(qx::String::create(std::string("no_such_image"))), nullptr);
    // The name is passed without its extension. The width check makes sure an image was really
    // loaded, not just an empty sprite returned.
    qx::Sprite* picture = resources()->getTextureWithName(qx::String::create(std::string("Fonts/Big/LobbyFontBig_0")));
    ASSERT_NE(picture, nullptr) << "the name gets \".png\" appended";
    EXPECT_GT(picture->getContentSize().width, 0.f);
}

TEST_F(ResourceManagerTest, SingletonIsKeptUntilReleased) {
    ResourceManager* shared = resources();
    EXPECT_EQ(resources(), shared);
    // create() gives an object of its own, separate from the shared one.
    ResourceManager* other = ResourceManager::create();
    EXPECT_NE(other, shared);
}

}  // namespace
