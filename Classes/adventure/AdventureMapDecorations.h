#pragma once
// The catalogue of the adventure maps' living decorations: for each set (the world map's chapters 0 to 10,
// chapter 0 of the Halloween map, chapter 0 of the space map) the names a chapter layout's "effects" may use,
// and what each name builds on the chapter's picture: pictures, frame loops, particle systems and their
// endless motions. The motions' random values are drawn once, when the decoration is built, through the
// map's randomFloatBetween. Decorations take no touches and change nothing the game keeps.
//
// The map (AdventureMapLayer::addSpecialEffectForChapter) asks build() for each entry of a chapter it loads;
// scripts/adventure_decoration_names.json lists the same names for the layouts' check.

#include <string>
#include <vector>

namespace qx {
class Sprite;
struct Vec2;
}  // namespace qx

class AdventureMapLayer;

class AdventureMapDecorations {
public:
    AdventureMapDecorations() = delete;

    // The set a chapter of a map draws from ("world", "halloween", "space"), or "" when it has none.
    static std::string setFor(const std::string& mapTag, int chapter);
    // The names a set knows for a chapter (the world set's chapter; 0 for the others), in catalogue order.
    static std::vector<std::string> namesOf(const std::string& set, int chapter);
    // Builds the named decoration of the map's set at the point of the chapter's picture: false (nothing
    // built) when the set has no such name for the chapter.
    static bool build(AdventureMapLayer* map, int chapter, qx::Sprite* chapterBg, const std::string& name,
                      const qx::Vec2& point);
};
