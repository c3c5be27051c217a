// Amounts shown to the player: ',' between thousands and '.' as decimal point whatever the locale.

#include <string>
#include <vector>

#include "data/ResourceManager.h"
#include "support/EngineTest.h"

namespace {

class ResourceManagerTest : public qxtest::EngineTest {
protected:
    ResourceManager* resources() { return ResourceManager::sharedResourceManager(); }
};

TEST_F(ResourceManagerTest, IntegersGetThousandsSeparators) {
    const std::vector<std::pair<int64_t, const char*>> cases = {
        {1234567, "1,234,567"},          {999, "999"}, {1000, "1,000"}, {-1234, "-1,234"}, {0, "0"}, {-999, "-999"},
        {9000000000LL, "9,000,000,000"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(resources()->returnLongThousandCommaStringBy(value, 5), text);
        EXPECT_EQ(resources()->returnLongThousandCommaStringNotCurrency(value), text);
        EXPECT_EQ(resources()->returnIntegerThousandCommaStringNotCurrency(value), text);
    }
}

TEST_F(ResourceManagerTest, DoublesShortenTheirDecimals) {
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
    EXPECT_DOUBLE_EQ(resources()->stringToDouble("12.99"), 12.0);
    EXPECT_DOUBLE_EQ(resources()->stringToDouble("abc"), 0.0);
    EXPECT_DOUBLE_EQ(resources()->stringToDouble("-40 coins"), -40.0);
}

}  // namespace
