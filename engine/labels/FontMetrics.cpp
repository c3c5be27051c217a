/*
 * Measures text with FreeType in unscaled design units and converts the result with fontSize /
 * units_per_EM. Each measurement asks faceFor for a face, which turns the font name into a file,
 * the file into a full path and the path into an entry of the face cache. A null face sends the
 * caller to the fixed factors instead. The FreeType library starts with the first face that needs
 * it, and open faces depend on both the library and the bytes in their cache entry, which fixes
 * the order of the clean-up.
 */
#include "labels/FontMetrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cctype>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace qx {
namespace {

constexpr const char* kDefaultFontFile = "Fonts/DejaVuSans.ttf";

// The platform font names the game asks for, all served by the one bundled face.
struct FontAlias {
    const char* name;
    const char* file;
};
constexpr FontAlias kAliases[] = {
    {"Arial", kDefaultFontFile},
    {"Helvetica", kDefaultFontFile},
    {"Helvetica-Bold", kDefaultFontFile},
    {"Arial Rounded MT Bold", kDefaultFontFile},
    {"Arial Rounded MT Bold.ttf", kDefaultFontFile},
};

// The case is folded first, so "Title.TTF" passes as well.
bool endsWithTtf(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".ttf";
}

}  // namespace

FontMetrics* FontMetrics::getInstance() {
    static FontMetrics instance;
    return &instance;
}

FontMetrics::~FontMetrics() {
    purge();
    // Goes after purge(), since closing a face needs a living library.
    if (_library) FT_Done_FreeType(_library);
}

void FontMetrics::purge() {
    for (auto& entry : _faces) {
        // The face must be closed before clear() frees the bytes it reads from.
        if (entry.second.face) FT_Done_Face(entry.second.face);
    }
    _faces.clear();
}

// Aliases match exactly, case included, and their file is not looked up here; if it is absent,
// faceFor finds that out on loading. Other names need the suffix and no "..", and the copy under
// "Fonts/" wins over the name as given.
std::string FontMetrics::fontFileForName(const std::string& fontName) const {
    for (const FontAlias& alias : kAliases) {
        if (fontName == alias.name) return alias.file;
    }
    if (!endsWithTtf(fontName) || fontName.find("..") != std::string::npos) return "";
    FileUtils* files = FileUtils::getInstance();
    if (files->isFileExist("Fonts/" + fontName)) return "Fonts/" + fontName;
    if (files->isFileExist(fontName)) return fontName;
    return "";
}

FT_FaceRec_* FontMetrics::faceFor(const std::string& fontName) {
    std::string file = fontFileForName(fontName);
    if (file.empty()) return nullptr;
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(file);
    auto found = _faces.find(fullPath);
    if (found != _faces.end()) return found->second.face;

    // The entry goes in before loading, so a failure leaves a null face behind and the file is
    // neither read nor logged again until purge(). The reference stays valid because std::map does
    // not move its elements.
    Face& entry = _faces[fullPath];
    if (!_library && !_libraryFailed && FT_Init_FreeType(&_library) != 0) {
        _library = nullptr;
        _libraryFailed = true;
        log("FontMetrics: FreeType cannot start; text is measured by the fixed rule");
    }
    if (!_library) return nullptr;
    entry.bytes = files->getFileData(fullPath);
    FT_Face face = nullptr;
    // units_per_EM is the divisor in lineWidth and lineHeight, so a face with zero is turned away
    // here.
    if (entry.bytes.empty() ||
        FT_New_Memory_Face(_library, entry.bytes.data(), static_cast<FT_Long>(entry.bytes.size()), 0, &face) != 0 ||
        face->units_per_EM == 0) {
        if (face) FT_Done_Face(face);
        entry.bytes.clear();
        log("FontMetrics: cannot read the font %s for \"%s\"; it is measured by the fixed rule", fullPath.c_str(),
            fontName.c_str());
        return nullptr;
    }
    entry.face = face;
    return face;
}

bool FontMetrics::hasOutlines(const std::string& fontName) {
    return faceFor(fontName) != nullptr;
}

float FontMetrics::lineWidth(const std::u32string& line, const std::string& fontName, float fontSize) {
    FT_Face face = faceFor(fontName);
    if (!face) return kFallbackAdvance * fontSize * static_cast<float>(line.size());
    long units = 0;
    FT_UInt previous = 0;
    const bool kerning = FT_HAS_KERNING(face);
    for (char32_t c : line) {
        FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
        FT_Fixed advance = 0;
        // Glyphs the face lacks take the advance of its missing-glyph box, as they would be drawn.
        if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) == 0) units += static_cast<long>(advance);
        // Glyph index 0 means the face lacks the character, so no kerning is looked up on either
        // side of it.
        if (kerning && previous && glyph) {
            FT_Vector delta{0, 0};
            if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_UNSCALED, &delta) == 0) units += delta.x;
        }
        previous = glyph;
    }
    // With 2048 units per em, a sum of 3072 units at size 20 gives 3072 * 20 / 2048 = 30.
    return static_cast<float>(units) * fontSize / static_cast<float>(face->units_per_EM);
}

float FontMetrics::lineHeight(const std::string& fontName, float fontSize) {
    FT_Face face = faceFor(fontName);
    if (!face || face->height <= 0) return kFallbackLineHeight * fontSize;
    return static_cast<float>(face->height) * fontSize / static_cast<float>(face->units_per_EM);
}

}  // namespace qx
