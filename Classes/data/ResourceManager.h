#pragma once
// Shared presentation services: the names and ids of reel symbol kinds, amounts formatted with thousands
// separators for labels, and null-safe removal of nodes. A singleton kept for the life of the process.
// Game thread only.

#include <cstdint>
#include <string>

#include "base/Ref.h"

namespace qx {
class MenuItem;
class Node;
class Sprite;
class String;
}  // namespace qx

class ResourceManager : public qx::Ref {
public:
    static constexpr int TEXTURE_SLOTS = 3;

    static ResourceManager* sharedResourceManager();
    // Gives up the singleton's reference; returns the instance it held.
    static ResourceManager* releaseResourceManager();
    static ResourceManager* create();
    bool init();

    void loadData() {}
    void loadLoadingData() {}

    // ---- symbols ---------------------------------------------------------------------------------
    // Exact, case-sensitive names. Not inverse for the random symbol: "RANDOM_SYMBOL" (like every unknown
    // name, and nothing) reads as 17, while ids 10, 16 and up and negatives are all named "RANDOM_SYMBOL".
    int returnSymbolIdx(const qx::String* name);
    int returnSymbolIdx(const std::string& name);
    std::string returnSymbolString(int id);

    // ---- amounts ---------------------------------------------------------------------------------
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

    // ---- nodes -----------------------------------------------------------------------------------
    // Each does nothing for nothing. Sprites and labels leave their parent with clean-up; a menu item
    // stays in its parent and loses its children instead.
    void removeSprite(qx::Node* sprite);
    void removeLabel(qx::Node* label);
    void removeMenuItem(qx::MenuItem* item);
    // A new autoreleased sprite of the image "<name>.png"; nothing when the name is nothing or the image
    // does not load.
    qx::Sprite* getTextureWithName(const qx::String* name);
    // The texture slots are never filled, so this is always nothing (also for an id outside the slots).
    qx::Sprite* getTextureWithId(int id);

private:
    ResourceManager() = default;

    qx::Sprite* _textures[TEXTURE_SLOTS] = {};
};
