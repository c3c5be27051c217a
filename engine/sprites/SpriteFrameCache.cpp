/*
 * Keeps retained sprite frames by name and fills itself from sprite-sheet property lists. The file
 * loaders find the sheet and its picture, then hand both to addSpriteFramesWithDictionary, which
 * reads each entry according to the sheet's format number, converts pixels to points and stores it
 * with addSpriteFrame. A second map leads from alias names to frame names; lookups and removals
 * try the frame map first and then the aliases. Frames are returned without an extra reference, so
 * a caller that keeps one must retain it.
 */
#include "sprites/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "base/Director.h"
#include "base/Log.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/Plist.h"
#include "data/String.h"
#include "platform/FileUtils.h"
#include "renderer/MissingPictureLog.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/SpriteFrame.h"

namespace qx {
namespace {

// The numbers of a packer's "{{x,y},{w,h}}", "{x,y}" or "{w,h}" text, in order.
std::vector<float> numbersIn(const std::string& text) {
    // Punctuation is skipped, not checked: "{{2,3},{40,50}}" gives 2, 3, 40, 50, and so would "2 3
    // 40 50". The callers judge a text by how many numbers come out.
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone sign or dot parses as no number; the scan then moves on by one character, so
            // the loop cannot stall. A value too large for a float comes back infinite and is
            // stored as 0, which keeps the count right.
            if (end != p) {
                out.push_back(std::isfinite(v) ? v : 0.f);
                p = end;
                continue;
            }
        }
        ++p;
    }
    return out;
}

bool readRect(const Dictionary* d, const char* key, Rect* out) {
    std::vector<float> n = numbersIn(d->valueForKey(key)->getString());
    // The output is left untouched on failure, so the caller's default stays.
    if (n.size() != 4) return false;
    *out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool readPair(const Dictionary* d, const char* key, float* a, float* b) {
    std::vector<float> n = numbersIn(d->valueForKey(key)->getString());
    if (n.size() != 2) return false;
    *a = n[0];
    *b = n[1];
    return true;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // Keeps the slash, so a file name can be appended directly: "ui/a.plist" gives "ui/", and a
    // bare name gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

Dictionary* readSheet(const std::string& plist) {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    if (!FileUtils::getInstance()->isFileExist(full)) {
        log("SpriteFrameCache: no sprite sheet \"%s\"", plist.c_str());
        return nullptr;
    }
    Dictionary* sheet = Plist::readDictionary(full);
    // Checking "frames" here lets callers rely on that dictionary being present in any sheet they
    // get back.
    if (!sheet || !dynamic_cast<Dictionary*>(sheet->objectForKey("frames"))) {
        log("SpriteFrameCache: %s is not a sprite sheet", full.c_str());
        return nullptr;
    }
    return sheet;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return instance;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) {
        log("SpriteFrameCache::addSpriteFrame - refused %s", frame ? "an empty name" : "a null frame");
        return;
    }
    // Retained before the old frame is released, so adding the same frame again under its name is
    // harmless.
    frame->retain();
    auto it = _frames.find(name);
    if (it != _frames.end()) {
        it->second->release();
        it->second = frame;
    } else {
        _frames.emplace(name, frame);
    }
    // A real frame under a name wins over an alias of it.
    _aliases.erase(name);
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = _frames.find(name);
    if (it != _frames.end()) return it->second;
    auto alias = _aliases.find(name);
    if (alias == _aliases.end()) return nullptr;
    // Aliases are followed one step, to a frame name and not to another alias. The frame may have
    // been removed while its alias stayed behind, hence the second check.
    it = _frames.find(alias->second);
    return it == _frames.end() ? nullptr : it->second;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = findSpriteFrame(name);
    // A missing name that is asked for again and again, say on each screen update, is logged only
    // when firstReport answers true. findSpriteFrame is the silent form of this lookup.
    if (!frame && MissingPictureLog::firstReport("SpriteFrameCache", name)) {
        log("SpriteFrameCache: no sprite frame \"%s\"", name.c_str());
    }
    return frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = _frames.find(name);
    if (it == _frames.end()) {
        auto alias = _aliases.find(name);
        if (alias == _aliases.end()) return;
        // Removing by an alias removes the frame it stands for, so the frame's own name stops
        // resolving as well. The target is looked up before the alias entry, which holds its name,
        // is erased.
        it = _frames.find(alias->second);
        _aliases.erase(alias);
        if (it == _frames.end()) return;
    }
    SpriteFrame* frame = it->second;
    _frames.erase(it);
    frame->release();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = _frames.begin(); it != _frames.end();) {
        // A count of 1 means the cache holds the last reference. A frame still held by a sprite or
        // by other code has a higher count and stays.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _frames.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    std::unordered_map<std::string, SpriteFrame*> frames;
    // The frames are moved out first, so the cache is already empty while the releases run
    // destructors.
    frames.swap(_frames);
    _aliases.clear();
    for (auto& f : frames) f.second->release();
    // Clears the record of reported names along with the frames, so that a name missing after a
    // reload can be logged afresh.
    MissingPictureLog::forget();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    Dictionary* sheet = readSheet(plist);
    if (!sheet) return false;
    std::string textureName;
    if (auto* metadata = dynamic_cast<Dictionary*>(sheet->objectForKey("metadata"))) {
        textureName = metadata->valueForKey("textureFileName")->getString();
    }
    const std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    std::string texturePath;
    if (!textureName.empty()) {
        // A relative picture name is taken from the folder of the sheet, not from the working
        // folder: "a.png" named in "ui/a.plist" becomes "ui/a.png".
        texturePath = FileUtils::isAbsolutePath(textureName) ? textureName : folderOf(full) + textureName;
    } else {
        size_t dot = full.find_last_of('.');
        size_t slash = full.find_last_of('/');
        // Without a picture name, the sheet's extension is swapped for .png: "ui/a.plist" gives
        // "ui/a.png". A dot counts as an extension only after the last slash, so "v1.2/sheet"
        // becomes "v1.2/sheet.png" and not "v1.png".
        texturePath =
            (dot != std::string::npos && (slash == std::string::npos || dot > slash) ? full.substr(0, dot) : full) +
            ".png";
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) {
        log("SpriteFrameCache: no picture %s for the sheet %s", texturePath.c_str(), plist.c_str());
        return false;
    }
    return addSpriteFramesWithDictionary(sheet, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFileName);
    if (!texture) {
        log("SpriteFrameCache: no picture %s for the sheet %s", textureFileName.c_str(), plist.c_str());
        return false;
    }
    return addSpriteFramesWithFile(plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (!texture) {
        log("SpriteFrameCache: no texture for the sheet %s", plist.c_str());
        return false;
    }
    Dictionary* sheet = readSheet(plist);
    return sheet && addSpriteFramesWithDictionary(sheet, texture);
}

bool SpriteFrameCache::addSpriteFramesWithDictionary(Dictionary* sheet, Texture2D* texture) {
    auto* frames = sheet ? dynamic_cast<Dictionary*>(sheet->objectForKey("frames")) : nullptr;
    if (!frames || !texture) {
        log("SpriteFrameCache::addSpriteFramesWithDictionary - %s", frames ? "no texture" : "no \"frames\"");
        return false;
    }
    // A sheet without metadata is read as format 0.
    int format = 0;
    if (auto* metadata = dynamic_cast<Dictionary*>(sheet->objectForKey("metadata"))) {
        format = metadata->valueForKey("format")->intValue();
    }
    if (format < 0 || format > 3) {
        log("SpriteFrameCache: sprite-sheet format %d is not supported", format);
        return false;
    }
    float scale = Director::getInstance()->getContentScaleFactor();
    // The scale is a divisor below, so zero or a negative value is replaced by 1.
    if (scale <= 0.f) scale = 1.f;

    // A bad entry is logged and skipped while the rest still load, so a true result means that the
    // sheet was processed, not that each frame in it was added.
    for (const DictElement& element : *frames) {
        const std::string& name = element.getStrKey();
        auto* d = dynamic_cast<Dictionary*>(element.getObject());
        if (!d) {
            log("SpriteFrameCache: frame \"%s\" is not a dictionary, skipped", name.c_str());
            continue;
        }
        Rect rect;
        Vec2 offset;
        Size original;
        bool rotated = false;
        bool ok = true;
        if (format == 0) {
            rect = Rect(d->valueForKey("x")->floatValue(), d->valueForKey("y")->floatValue(),
                        d->valueForKey("width")->floatValue(), d->valueForKey("height")->floatValue());
            offset = Vec2(d->valueForKey("offsetX")->floatValue(), d->valueForKey("offsetY")->floatValue());
            original = Size(std::fabs(d->valueForKey("originalWidth")->floatValue()),
                            std::fabs(d->valueForKey("originalHeight")->floatValue()));
            // A sheet that gives no usable original size is treated as untrimmed.
            if (original.width <= 0.f || original.height <= 0.f) original = rect.size;
        } else if (format <= 2) {
            // Formats 1 and 2 share these keys, and all three must parse. The rotation flag is
            // read for format 2 alone; format 1 frames stay unrotated.
            ok = readRect(d, "frame", &rect) && readPair(d, "offset", &offset.x, &offset.y) &&
                 readPair(d, "sourceSize", &original.width, &original.height);
            if (format == 2) rotated = d->valueForKey("rotated")->boolValue();
        } else {
            Size spriteSize;
            ok = readRect(d, "textureRect", &rect) && readPair(d, "spriteOffset", &offset.x, &offset.y) &&
                 readPair(d, "spriteSourceSize", &original.width, &original.height);
            // The sprite size is optional. When present it replaces the size from the texture
            // rectangle, while the position is kept: {{4,6},{20,30}} with a sprite size of {18,28}
            // gives an 18x28 region at (4, 6).
            if (ok && readPair(d, "spriteSize", &spriteSize.width, &spriteSize.height)) rect.size = spriteSize;
            rotated = d->valueForKey("textureRotated")->boolValue();
            // Aliases are registered for well-formed entries only, so a skipped frame leaves none
            // behind.
            if (ok) {
                if (auto* aliases = dynamic_cast<Array*>(d->objectForKey("aliases"))) {
                    for (Ref* a : *aliases) {
                        if (auto* alias = dynamic_cast<String*>(a)) {
                            if (_aliases.count(alias->getString())) {
                                log("SpriteFrameCache: alias \"%s\" already used, now for \"%s\"", alias->getCString(),
                                    name.c_str());
                            }
                            // The last sheet to claim an alias wins. If a real frame has the same
                            // name, lookups still find the frame first.
                            _aliases[alias->getString()] = name;
                        }
                    }
                }
            }
        }
        if (!ok) {
            log("SpriteFrameCache: frame \"%s\" has missing or malformed values, skipped", name.c_str());
            continue;
        }
        // Sheets are in pixels and frames in points: at a scale factor of 2, a 64x32 region is
        // stored as 32x16. Sprite::draw multiplies by the same factor to get back to pixels.
        SpriteFrame* frame = SpriteFrame::createWithTexture(
            texture,
            Rect(rect.origin.x / scale, rect.origin.y / scale, rect.size.width / scale, rect.size.height / scale),
            rotated, Vec2(offset.x / scale, offset.y / scale), Size(original.width / scale, original.height / scale));
        addSpriteFrame(frame, name);
    }
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    Dictionary* sheet = readSheet(plist);
    if (!sheet) return;
    auto* frames = dynamic_cast<Dictionary*>(sheet->objectForKey("frames"));
    // Works by name, reading the sheet again: a frame that has since been stored under one of
    // these names from elsewhere is removed too. The cast above cannot give null, because
    // readSheet has checked it.
    for (const std::string& name : frames->keys()) removeSpriteFrameByName(name);
}

}  // namespace qx
