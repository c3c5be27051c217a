#include "data/ResourceManager.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "base/Log.h"
#include "data/GameConstants.h"
#include "data/String.h"
#include "data/SymbolType.h"
#include "menus/MenuItem.h"
#include "nodes/Node.h"
#include "sprites/Sprite.h"

using namespace qx;

namespace {

ResourceManager* s_sharedResourceManager = nullptr;

// "RANDOM_SYMBOL" is not in the name table: it reads as 17 like any unknown name, while id 10 is named
// "RANDOM_SYMBOL". Machine data depends on both directions staying as they are.
constexpr int kRandomSymbolByName = 17;
const char* const kRandomSymbolName = "RANDOM_SYMBOL";

// Id by name, in the order names are tried.
const std::pair<const char*, int> kSymbolIds[] = {
    {"NORMAL_SYMBOL1", NORMAL_SYMBOL1},   {"NORMAL_SYMBOL2", NORMAL_SYMBOL2},       {"NORMAL_SYMBOL3", NORMAL_SYMBOL3},
    {"NORMAL_SYMBOL4", NORMAL_SYMBOL4},   {"NORMAL_SYMBOL5", NORMAL_SYMBOL5},       {"NORMAL_SYMBOL6", NORMAL_SYMBOL6},
    {"NORMAL_SYMBOL7", NORMAL_SYMBOL7},   {"NORMAL_SYMBOL8", NORMAL_SYMBOL8},       {"NORMAL_SYMBOL9", NORMAL_SYMBOL9},
    {"NORMAL_SYMBOL10", NORMAL_SYMBOL10}, {"BONUS_SYMBOL", BONUS_SYMBOL},           {"JACKPOT_SYMBOL", JACKPOT_SYMBOL},
    {"SCATTER_SYMBOL", SCATTER_SYMBOL},   {"MYSTERYBOX_SYMBOL", MYSTERYBOX_SYMBOL}, {"WILD_SYMBOL", WILD_SYMBOL},
};

// Name by id, NORMAL_SYMBOL1 to WILD_SYMBOL.
const char* const kSymbolNames[] = {
    "NORMAL_SYMBOL1", "NORMAL_SYMBOL2", "NORMAL_SYMBOL3",    "NORMAL_SYMBOL4",  "NORMAL_SYMBOL5",  "NORMAL_SYMBOL6",
    "NORMAL_SYMBOL7", "NORMAL_SYMBOL8", "NORMAL_SYMBOL9",    "NORMAL_SYMBOL10", kRandomSymbolName, "SCATTER_SYMBOL",
    "BONUS_SYMBOL",   "JACKPOT_SYMBOL", "MYSTERYBOX_SYMBOL", "WILD_SYMBOL",
};
static_assert(sizeof(kSymbolNames) / sizeof(kSymbolNames[0]) == WILD_SYMBOL + 1, "one name per symbol id");

// Below this magnitude a float still holds every integer, so its remainder modulo 1 is meaningful; above it
// (and beyond the float range, where the narrowing itself would be undefined) the value counts as whole.
constexpr double kFloatIntegerPrecision = 16777216.0;

// Appends text with ',' between groups of three in its run of integer digits (after any sign; "nan" and
// "inf" have none). Amounts are formatted every frame a counter runs, so no stream or locale is built.
void appendGrouped(std::string& out, const char* text, size_t length) {
    size_t digitsBegin = 0;
    while (digitsBegin < length && (text[digitsBegin] < '0' || text[digitsBegin] > '9')) ++digitsBegin;
    size_t digitsEnd = digitsBegin;
    while (digitsEnd < length && text[digitsEnd] >= '0' && text[digitsEnd] <= '9') ++digitsEnd;
    const size_t digits = digitsEnd - digitsBegin;
    out.reserve(out.size() + length + digits / 3);
    out.append(text, digitsBegin);
    for (size_t i = 0; i < digits; ++i) {
        if (i > 0 && (digits - i) % 3 == 0) out.push_back(',');
        out.push_back(text[digitsBegin + i]);
    }
    out.append(text + digitsEnd, length - digitsEnd);
}

// to_chars writes what printf's "%.*f" does, exactly for every double, with '.' whatever the locale.
std::string fixed(double value, int decimals) {
    const int precision = decimals < 0 ? 0 : decimals;
    std::string out;
    char small[64];
    auto written = std::to_chars(small, small + sizeof small, value, std::chars_format::fixed, precision);
    if (written.ec == std::errc()) {
        appendGrouped(out, small, static_cast<size_t>(written.ptr - small));
        return out;
    }
    // The largest double has 309 integer digits.
    std::string large(320 + static_cast<size_t>(precision), '\0');
    written = std::to_chars(large.data(), large.data() + large.size(), value, std::chars_format::fixed, precision);
    if (written.ec == std::errc()) appendGrouped(out, large.data(), static_cast<size_t>(written.ptr - large.data()));
    return out;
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

int ResourceManager::returnSymbolIdx(const String* name) {
    return name ? returnSymbolIdx(name->getString()) : kRandomSymbolByName;
}

int ResourceManager::returnSymbolIdx(const std::string& name) {
    for (const auto& [symbolName, id] : kSymbolIds) {
        if (name == symbolName) return id;
    }
    return kRandomSymbolByName;
}

std::string ResourceManager::returnSymbolString(int id) {
    if (id < NORMAL_SYMBOL1 || id > WILD_SYMBOL) return kRandomSymbolName;
    return kSymbolNames[id];
}

std::string ResourceManager::returnLongThousandCommaStringBy(int64_t value, int precision) {
    (void)precision;
    // The magnitude in unsigned arithmetic: the most negative value has no positive twin.
    uint64_t magnitude = value < 0 ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char digits[21];
    size_t begin = sizeof digits;
    do {
        digits[--begin] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0) digits[--begin] = '-';
    std::string out;
    appendGrouped(out, digits + begin, sizeof digits - begin);
    return out;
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
    const float fraction = std::fabs(value) < kFloatIntegerPrecision ? std::fmod(static_cast<float>(value), 1.0f) : 0.f;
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

void ResourceManager::removeSprite(Node* sprite) {
    if (sprite) sprite->removeFromParentAndCleanup(true);
}

void ResourceManager::removeLabel(Node* label) {
    if (label) label->removeFromParentAndCleanup(true);
}

void ResourceManager::removeMenuItem(MenuItem* item) {
    if (item) item->removeAllChildrenWithCleanup(true);
}

Sprite* ResourceManager::getTextureWithName(const String* name) {
    if (!name) {
        log("ResourceManager::getTextureWithName - no name");
        return nullptr;
    }
    return Sprite::create(name->getString() + ".png");
}

Sprite* ResourceManager::getTextureWithId(int id) {
    if (id < 0 || id >= TEXTURE_SLOTS) {
        log("ResourceManager::getTextureWithId - no slot %d", id);
        return nullptr;
    }
    return _textures[id];
}
