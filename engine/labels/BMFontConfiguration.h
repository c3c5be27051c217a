#pragma once
// The metrics of a bitmap font in the BMFont text format (.fnt): line height, baseline, page pictures,
// the glyphs and the kerning pairs. Values are in the font's pixels, as written in the file.
//
// Lines read (others, such as "chars count=", are skipped):
//   info    face="..." size=N
//   common  lineHeight=N base=N scaleW=N scaleH=N pages=N
//   page    id=N file="name.png"         (relative to the .fnt's folder)
//   char    id=N x y width height xoffset yoffset xadvance [page=N]
//   kerning first=N second=N amount=N
// A file that lacks the common line, a page or any glyph, that has a value that is not a number, a
// negative glyph size, a glyph on an undeclared page, or a page file that leaves the font's folder is
// malformed: it gives nothing and a log line. Binary and XML BMFont files are not read.
//
// Configurations are cached by full path; a lookup re-checks the file's size and modification time
// and reads it again when it changed. Game thread only.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"

namespace qx {

class BMFontConfiguration : public Ref {
public:
    struct Glyph {
        char32_t id = 0;
        Rect rect;  // in the page picture, pixels, origin top-left
        int xOffset = 0;
        int yOffset = 0;
        int xAdvance = 0;
        int page = 0;
    };

    // Resolved through FileUtils; the cached configuration (owned by the cache, retain to keep it) or
    // nullptr, logged, when the file is missing or malformed.
    static BMFontConfiguration* create(const std::string& fntFile);
    // Parses text; relative page files are taken from the folder of fullPath. Autoreleased, or nullptr.
    static BMFontConfiguration* createWithString(const std::string& contents, const std::string& fullPath);

    // The page pictures of a font file (full paths), for a screen's list of the pictures to decode ahead; none,
    // and nothing logged, when the file is not there or cannot be read.
    static std::vector<std::string> pagePicturesOf(const std::string& fntFile);
    // The same added to the end of a screen's list of pictures.
    static void addPagePicturesOf(std::vector<std::string>& pictures, const std::string& fntFile);

    static void removeFromCache(const std::string& fntFile);
    static void purgeCache();

    const std::string& getFullPath() const { return _fullPath; }
    const std::string& getFace() const { return _face; }
    // The "info size" as written (negative in files that match the cell height).
    int getFontSize() const { return _fontSize; }
    int getLineHeight() const { return _lineHeight; }
    int getBase() const { return _base; }
    int getScaleW() const { return _scaleW; }
    int getScaleH() const { return _scaleH; }
    // Full paths, by page id.
    const std::vector<std::string>& getPageFiles() const { return _pages; }

    // nullptr when the font has no such character.
    const Glyph* getGlyph(char32_t id) const;
    size_t getGlyphCount() const { return _glyphs.size(); }
    // Added to the pen between the two characters; 0 when the pair has none.
    int getKerning(char32_t first, char32_t second) const;
    size_t getKerningCount() const { return _kerning.size(); }

    // True the first time a missing character is reported for this font (so labels log it once).
    bool noteMissingGlyph(char32_t id);

private:
    BMFontConfiguration() = default;
    bool initWithString(const std::string& contents, const std::string& fullPath);

    std::string _fullPath;
    std::string _face;
    int _fontSize = 0;
    int _lineHeight = 0;
    int _base = 0;
    int _scaleW = 0;
    int _scaleH = 0;
    std::vector<std::string> _pages;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::unordered_map<uint64_t, int> _kerning;
    std::unordered_set<char32_t> _reportedMissing;
};

}  // namespace qx
