/*
 * Breaks a string into lines measured by FontMetrics and has the renderer write them as text.
 * Changes to the text, font, size or dimensions run relayout, which stores UTF-8 lines, the line
 * height and the content size. draw only places those stored lines, so it depends on relayout
 * having run after the last such change.
 */
#include "labels/LabelTTF.h"

#include <algorithm>

#include "base/Log.h"
#include "labels/FontMetrics.h"
#include "labels/TextLayout.h"
#include "renderer/Renderer.h"

namespace qx {

LabelTTF* LabelTTF::create() {
    auto* label = new (std::nothrow) LabelTTF();
    return createWith(label);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::TOP);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                           TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new (std::nothrow) LabelTTF();
    if (label && label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool LabelTTF::init() {
    return initWithString("", "Arial", 12.f);
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!NodeRGBA::init()) return false;
    // A negative size would make widths and line heights negative, so it is raised to 0 before the
    // layout.
    if (fontSize < 0.f) {
        log("LabelTTF: negative font size %g for \"%s\" taken as 0", static_cast<double>(fontSize), fontName.c_str());
        fontSize = 0.f;
    }
    _text = text;
    _fontName = fontName;
    _fontSize = fontSize;
    _dimensions = dimensions;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    relayout();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    relayout();
}

void LabelTTF::setFontName(const std::string& fontName) {
    if (fontName == _fontName) return;
    _fontName = fontName;
    relayout();
}

void LabelTTF::setFontSize(float fontSize) {
    // Clamped before the comparison, so a negative size given to a label already at 0 causes no
    // new layout.
    fontSize = std::max(0.f, fontSize);
    if (fontSize == _fontSize) return;
    _fontSize = fontSize;
    relayout();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions == _dimensions) return;
    _dimensions = dimensions;
    relayout();
}

// Alignment is read only in draw and affects neither line breaks nor content size, so no relayout
// is needed.
void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    _hAlignment = alignment;
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment) {
    _vAlignment = alignment;
}

// Line breaking and the width of the widest line use the same measure function, so both agree on
// how long a line is. Empty text leaves no lines, yet the line height is still updated and
// positive dimensions still set the content size.
void LabelTTF::relayout() {
    _lines.clear();
    FontMetrics* metrics = FontMetrics::getInstance();
    _lineHeight = metrics->lineHeight(_fontName, _fontSize);
    std::u32string text = text::decodeUtf8(_text);
    float width = 0.f;
    if (!text.empty()) {
        auto measure = [&](const std::u32string& line) { return metrics->lineWidth(line, _fontName, _fontSize); };
        for (const std::u32string& line : text::breakLines(text, _dimensions.width, measure)) {
            width = std::max(width, measure(line));
            _lines.push_back(text::encodeUtf8(line));
        }
    }
    Size size(width, _lineHeight * static_cast<float>(_lines.size()));
    // Each positive dimension replaces the measured one on its own axis. With dimensions (200, 0)
    // and three lines of height 15, the content size is (200, 45).
    if (_dimensions.width > 0.f) size.width = _dimensions.width;
    if (_dimensions.height > 0.f) size.height = _dimensions.height;
    setContentSize(size);
}

void LabelTTF::draw() {
    Renderer* renderer = Renderer::getInstance();
    if (!renderer->isActive() || _lines.empty()) return;
    const Color4B color(_rgba.displayedColor.r, _rgba.displayedColor.g, _rgba.displayedColor.b, _rgba.displayedOpacity);
    const Size& size = getContentSize();
    // Can exceed the content height when a fixed height is smaller than the text; draw does not
    // drop the surplus lines.
    const float textHeight = _lineHeight * static_cast<float>(_lines.size());
    // top is the upper edge of the first line, with y growing upwards. For a height of 100 and two
    // lines of 20, it is 100 for TOP, (100 + 40) / 2 = 70 for CENTER and 40 for BOTTOM, where the
    // last line ends at 0.
    float top = size.height;  // TOP
    if (_vAlignment == TextVAlignment::CENTER) top = (size.height + textHeight) / 2.f;
    if (_vAlignment == TextVAlignment::BOTTOM) top = textHeight;
    for (size_t i = 0; i < _lines.size(); ++i) {
        // An empty line is not drawn but keeps its room, since each box is placed from the index
        // i.
        if (_lines[i].empty()) continue;
        Rect box(0.f, top - _lineHeight * static_cast<float>(i + 1), size.width, _lineHeight);
        renderer->drawText(_lines[i], box, _fontSize, color, static_cast<int>(_hAlignment));
    }
}

}  // namespace qx
