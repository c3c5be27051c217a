#pragma once
// Shared presentation services: amounts formatted with thousands separators for labels. A singleton kept
// for the life of the process. Game thread only.

#include <cstdint>
#include <string>

#include "base/Ref.h"

class ResourceManager : public qx::Ref {
public:
    static ResourceManager* sharedResourceManager();
    // Gives up the singleton's reference; returns the instance it held.
    static ResourceManager* releaseResourceManager();
    static ResourceManager* create();
    bool init();

    void loadData() {}
    void loadLoadingData() {}

    // Integers: "1,234,567", "-1,234"; the precision has no effect on an integer.
    std::string returnLongThousandCommaStringBy(int64_t value, int precision);
    std::string returnLongThousandCommaStringNotCurrency(int64_t value);
    std::string returnIntegerThousandCommaStringNotCurrency(int64_t value);
    // Fixed-point with that many decimals; when two or more are asked, a whole value gets none and a value
    // with one significant decimal gets one ("1,234.5").
    std::string returnDoubleThousandCommaStringBy(double value, int decimals);
    std::string returnDoubleThousandCommaStringNoPoint(double value);
    std::string returnDoubleThousandCommaString(double value);
    // One decimal when the value is not whole, else none.
    std::string returnFormattedDoubleString(double value);
    // The leading decimal integer of the text as a double (the fraction is dropped); 0 without digits.
    double stringToDouble(const std::string& text);

private:
    ResourceManager() = default;
};
