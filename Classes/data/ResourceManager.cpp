#include "data/ResourceManager.h"

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <locale>
#include <sstream>

#include "data/CommaSeparatedThousandsFacet.h"
#include "data/GameConstants.h"

using namespace qx;

namespace {

ResourceManager* s_sharedResourceManager = nullptr;

std::ostringstream groupedStream() {
    std::ostringstream stream;
    // The locale owns the facet.
    stream.imbue(std::locale(std::locale(), new CommaSeparatedThousandsFacet()));
    return stream;
}

std::string fixed(double value, int decimals) {
    std::ostringstream stream = groupedStream();
    stream << std::fixed << std::setprecision(decimals < 0 ? 0 : decimals) << value;
    return stream.str();
}

}  // namespace

ResourceManager* ResourceManager::sharedResourceManager() {
    if (!s_sharedResourceManager) {
        s_sharedResourceManager = create();
        QX_SAFE_RETAIN(s_sharedResourceManager);
    }
    return s_sharedResourceManager;
}

ResourceManager* ResourceManager::releaseResourceManager() {
    ResourceManager* instance = s_sharedResourceManager;
    QX_SAFE_RELEASE(s_sharedResourceManager);
    s_sharedResourceManager = nullptr;
    return instance;
}

ResourceManager* ResourceManager::create() {
    return createWith(new (std::nothrow) ResourceManager());
}

bool ResourceManager::init() {
    GameConstants::sharedGameConstants();
    return true;
}

std::string ResourceManager::returnLongThousandCommaStringBy(int64_t value, int precision) {
    (void)precision;
    std::ostringstream stream = groupedStream();
    stream << value;
    return stream.str();
}

std::string ResourceManager::returnLongThousandCommaStringNotCurrency(int64_t value) {
    return returnLongThousandCommaStringBy(value, 0);
}

std::string ResourceManager::returnIntegerThousandCommaStringNotCurrency(int64_t value) {
    return returnLongThousandCommaStringBy(value, 0);
}

std::string ResourceManager::returnDoubleThousandCommaStringBy(double value, int decimals) {
    if (decimals < 2) return fixed(value, decimals);
    // Decided in single precision: values beyond a float's integer precision count as whole.
    const float fraction = std::fmod(static_cast<float>(value), 1.0f);
    if (fraction == 0.f) return fixed(value, 0);
    if (std::fmod(fraction * 10.f, 1.0f) == 0.f) return fixed(value, 1);
    return fixed(value, decimals);
}

std::string ResourceManager::returnDoubleThousandCommaStringNoPoint(double value) {
    return returnDoubleThousandCommaStringBy(value, 0);
}

std::string ResourceManager::returnDoubleThousandCommaString(double value) {
    return returnDoubleThousandCommaStringBy(value, 2);
}

std::string ResourceManager::returnFormattedDoubleString(double value) {
    const bool fractional = value / 10.0 * 10.0 != value || std::fmod(value, 1.0) != 0.0;
    return returnDoubleThousandCommaStringBy(value, fractional ? 1 : 0);
}

double ResourceManager::stringToDouble(const std::string& text) {
    return static_cast<double>(std::atoll(text.c_str()));
}
