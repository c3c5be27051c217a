#pragma once
// Text measurement for the system-font labels.
//
// A font name maps to a TrueType file of the package when the name table knows it (the platform
// names the game asks for, all served by the bundled DejaVu Sans) or when the name is itself a ".ttf"
// file found under "Fonts/" or as given; such text is measured with FreeType from the font's design
// units (no hinting, so widths scale linearly with the size and do not depend on the machine). Other
// names use a fixed rule: 0.6 x size per character and a line height of 1.2 x size.
//
// Game thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace qx {

class FontMetrics {
public:
    static FontMetrics* getInstance();
    ~FontMetrics();
    FontMetrics(const FontMetrics&) = delete;
    FontMetrics& operator=(const FontMetrics&) = delete;

    static constexpr float kFallbackAdvance = 0.6f;
    static constexpr float kFallbackLineHeight = 1.2f;

    // The package-relative or full path of the TrueType file for a name, "" when the fixed rule applies.
    std::string fontFileForName(const std::string& fontName) const;
    // True when text in this font is measured from a font file.
    bool hasOutlines(const std::string& fontName);

    // One line (no "\n" handling), in the same units as fontSize.
    float lineWidth(const std::u32string& line, const std::string& fontName, float fontSize);
    // Baseline-to-baseline distance.
    float lineHeight(const std::string& fontName, float fontSize);

    // Closes the open font files (they are opened again on demand).
    void purge();

private:
    FontMetrics() = default;
    FT_FaceRec_* faceFor(const std::string& fontName);

    struct Face {
        FT_FaceRec_* face = nullptr;  // nullptr remembers a file that could not be opened
        std::vector<uint8_t> bytes;   // FreeType reads the font from here while the face is open
    };

    FT_LibraryRec_* _library = nullptr;
    bool _libraryFailed = false;
    std::map<std::string, Face> _faces;  // by full path
};

}  // namespace qx
