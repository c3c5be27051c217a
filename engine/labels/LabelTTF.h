#pragma once
// A label in a system font by name and size (FontMetrics measures it). Anchor (0.5, 0.5).
//
// Content size: without dimensions, the widest line by (line height x lines), (0, 0) for an empty
// string. A dimensions width above 0 wraps the text at word boundaries (TextLayout.h) and is the
// content width; a dimensions height above 0 is the content height, the text placed in it by the
// vertical alignment. Drawn with the renderer's text, line by line.

#include <string>
#include <vector>

#include "labels/TextAlignment.h"
#include "nodes/NodeRGBA.h"

namespace qx {

class LabelTTF : public NodeRGBA {
public:
    static LabelTTF* create();
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment = TextVAlignment::TOP);
    bool init() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::CENTER,
                        TextVAlignment vAlignment = TextVAlignment::TOP);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(float fontSize);
    float getFontSize() const { return _fontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return _dimensions; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    size_t getLineCount() const { return _lines.size(); }

    void draw() override;

protected:
    LabelTTF() = default;

private:
    void relayout();

    std::string _text;
    std::string _fontName = "Arial";
    float _fontSize = 12.f;
    Size _dimensions;
    TextHAlignment _hAlignment = TextHAlignment::CENTER;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    std::vector<std::string> _lines;  // UTF-8, as laid out
    float _lineHeight = 0.f;
};

}  // namespace qx
