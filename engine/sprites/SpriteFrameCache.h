#pragma once
// Sprite frames by name: added one by one (a later add under a name replaces the earlier frame) or read
// from a sprite-sheet property list. The cache retains its frames; sprites retain what they show.
//
// Sprite sheets: the property-list formats 0 to 3 of the common sheet packers. "frames" holds one
// dictionary per frame name, with
//   format 0:    x, y, width, height, offsetX, offsetY, originalWidth, originalHeight;
//   formats 1-2: frame "{{x,y},{w,h}}", offset "{x,y}", sourceSize "{w,h}" (2 adds rotated);
//   format 3:    textureRect, spriteOffset, spriteSourceSize, textureRotated, aliases (other names of
//                the frame).
// "metadata" gives the format and the textureFileName, relative to the sheet's folder; without it the
// picture is the sheet's name with ".png". Sheet values are pixels; frames are in points.
//
// Game-thread only.

#include <string>
#include <unordered_map>

namespace qx {

class Dictionary;
class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    SpriteFrameCache() = default;
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // nullptr (logged) when no frame has that name or alias.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    // The same without the log line, for callers that probe.
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    // Frames nothing but the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return _frames.size(); }

    // False (logged) when the sheet or its picture cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool addSpriteFramesWithDictionary(Dictionary* sheet, Texture2D* texture);
    // Removes the frames the sheet names.
    void removeSpriteFramesFromFile(const std::string& plist);

private:
    std::unordered_map<std::string, SpriteFrame*> _frames;
    std::unordered_map<std::string, std::string> _aliases;
};

}  // namespace qx
