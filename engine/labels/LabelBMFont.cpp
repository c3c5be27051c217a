/*
 * Lays out text with the glyph metrics of a BMFontConfiguration and draws it from the font's page
 * pictures. Setters that change the text, width, alignment or font end in relayout, which rebuilds
 * the lines, the quads and the content size together. Widths and the pen are kept in font pixels
 * and divided by the content scale only when they become node coordinates. Page textures stay out
 * of the layout: loadTextures fetches them once on demand, and draw chooses between the quads and
 * plain text by their state.
 */
#include "labels/LabelBMFont.h"

#include <algorithm>
#include <cstdlib>

#include "base/Director.h"
#include "base/Log.h"
#include "labels/BMFontConfiguration.h"
#include "labels/TextLayout.h"
#include "platform/FileUtils.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace qx {
namespace {

// The result is used as a divisor, so a zero or negative factor becomes 1.
float contentScale() {
    float scale = Director::getInstance()->getContentScaleFactor();
    return scale > 0.f ? scale : 1.f;
}

std::string shortName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment, const Vec2& imageOffset) {
    auto* label = new (std::nothrow) LabelBMFont();
    if (label && label->initWithString(text, fntFile, width, alignment, imageOffset)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextHAlignment alignment, const Vec2& imageOffset) {
    // A set _config marks an initialised label; going on would overwrite a pointer that still
    // holds a reference.
    if (_config) {
        log("LabelBMFont: initialised twice");
        return false;
    }
    if (!Node::init()) return false;
    BMFontConfiguration* config = BMFontConfiguration::create(fntFile);
    if (!config) {
        log("LabelBMFont: cannot make a label with the font \"%s\"", fntFile.c_str());
        return false;
    }
    // The cache owns the configuration, so the label takes its own reference, given back in the
    // destructor or when the font changes.
    config->retain();
    _config = config;
    _fntFile = fntFile;
    _text = text;
    _width = width;
    _alignment = alignment;
    _imageOffset = imageOffset;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    relayout();
    return true;
}

LabelBMFont::~LabelBMFont() {
    for (Texture2D* texture : _textures) QX_SAFE_RELEASE(texture);
    QX_SAFE_RELEASE(_config);
}

void LabelBMFont::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    relayout();
}

void LabelBMFont::setWidth(float width) {
    if (width == _width) return;
    _width = width;
    relayout();
}

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    relayout();
}

// The new configuration is obtained before anything is touched, so a failure leaves the label as
// it was. On a real change the old textures are released and the loaded flag cleared, because they
// belong to the old font's pages; the next draw or getTexture loads the new ones.
bool LabelBMFont::setFntFile(const std::string& fntFile) {
    BMFontConfiguration* config = BMFontConfiguration::create(fntFile);
    if (!config) {
        log("LabelBMFont: keeps the font \"%s\": \"%s\" cannot be used", _fntFile.c_str(), fntFile.c_str());
        return false;
    }
    _fntFile = fntFile;
    // Another name can lead to the same configuration; the metrics are then unchanged and the
    // layout stands.
    if (config == _config) return true;
    config->retain();
    QX_SAFE_RELEASE(_config);
    _config = config;
    for (Texture2D* texture : _textures) QX_SAFE_RELEASE(texture);
    _textures.clear();
    _texturesLoaded = false;
    relayout();
    return true;
}

// The pen sums advances and kerning, while end is overwritten at each glyph, so only the last one
// counts with its ink. With the pen at 20, a last glyph of advance 10, offset 2 and width 12 gives
// 20 + max(10, 14) = 34. A missing character is skipped without clearing previous, so the glyphs
// on both sides of it are kerned as neighbours.
float LabelBMFont::measureLine(const std::u32string& line) const {
    float pen = 0.f;
    float end = 0.f;
    const BMFontConfiguration::Glyph* previous = nullptr;
    for (char32_t c : line) {
        const BMFontConfiguration::Glyph* glyph = _config->getGlyph(c);
        if (!glyph) continue;
        if (previous) pen += static_cast<float>(_config->getKerning(previous->id, c));
        end = pen +
              static_cast<float>(std::max(glyph->xAdvance, glyph->xOffset + static_cast<int>(glyph->rect.size.width)));
        pen += static_cast<float>(glyph->xAdvance);
        previous = glyph;
    }
    return end;
}

void LabelBMFont::relayout() {
    _quads.clear();
    _lines.clear();
    if (!_config) return;
    std::u32string text = text::decodeUtf8(_text);
    if (text.empty()) {
        setContentSize(Size::ZERO);
        return;
    }
    for (char32_t c : text) {
        // noteMissingGlyph records what it is asked about, so it comes last and sees only
        // characters that are really missing.
        if (c != U'\n' && !_config->getGlyph(c) && _config->noteMissingGlyph(c)) {
            log("LabelBMFont: the font %s has no character U+%04X", _fntFile.c_str(), static_cast<unsigned>(c));
        }
    }

    const float scale = contentScale();
    std::vector<std::u32string> lines =
        text::breakLines(text, _width * scale, [this](const std::u32string& line) { return measureLine(line); });
    const float lineHeight = static_cast<float>(_config->getLineHeight()) / scale;
    std::vector<float> widths;
    widths.reserve(lines.size());
    float contentWidth = 0.f;
    for (const auto& line : lines) {
        widths.push_back(measureLine(line) / scale);
        contentWidth = std::max(contentWidth, widths.back());
    }
    const float contentHeight = lineHeight * static_cast<float>(lines.size());
    setContentSize(Size(contentWidth, contentHeight));

    for (size_t i = 0; i < lines.size(); ++i) {
        float shift = 0.f;
        if (_alignment == TextHAlignment::CENTER) shift = (contentWidth - widths[i]) / 2.f;
        if (_alignment == TextHAlignment::RIGHT) shift = contentWidth - widths[i];
        // Node y grows upwards, so the first line has the highest top: three lines of height 20
        // have tops at 60, 40 and 20.
        const float lineTop = contentHeight - lineHeight * static_cast<float>(i);
        _lines.push_back({lines[i], Rect(shift, lineTop - lineHeight, widths[i], lineHeight)});

        // This walk must advance exactly as measureLine does, or the quads drift from the widths
        // used for wrapping and alignment.
        float pen = 0.f;
        const BMFontConfiguration::Glyph* previous = nullptr;
        for (char32_t c : lines[i]) {
            const BMFontConfiguration::Glyph* glyph = _config->getGlyph(c);
            if (!glyph) continue;
            if (previous) pen += static_cast<float>(_config->getKerning(previous->id, c));
            const Size size = glyph->rect.size;
            // A glyph without area, such as a typical space, makes no quad but still moves the pen
            // below.
            if (size.width > 0.f && size.height > 0.f) {
                Quad quad;
                quad.page = glyph->page;
                // The image offset moves only the area read from the page picture; position and
                // size on screen stay the same.
                quad.source = Rect(glyph->rect.origin + _imageOffset, size);
                // yOffset runs down from the line's top, while the rectangle starts at its bottom
                // edge. With lineTop 40, yOffset 4, height 12 and scale 2, the bottom is 40 - 16 /
                // 2 = 32 and the top 38.
                quad.dest = Rect(shift + (pen + static_cast<float>(glyph->xOffset)) / scale,
                                 lineTop - (static_cast<float>(glyph->yOffset) + size.height) / scale,
                                 size.width / scale, size.height / scale);
                _quads.push_back(quad);
            }
            pen += static_cast<float>(glyph->xAdvance);
            previous = glyph;
        }
    }
}

void LabelBMFont::preloadFont(const std::string& fntFile) {
    const std::vector<std::string> pages = BMFontConfiguration::pagePicturesOf(fntFile);
    if (!pages.empty()) TextureCache::getInstance()->preloadImages(pages);
}

void LabelBMFont::loadTextures() const {
    if (_texturesLoaded || !_config) return;
    // Set before the loop, so a page that fails is not tried and logged again on every draw.
    _texturesLoaded = true;
    for (const std::string& page : _config->getPageFiles()) {
        Texture2D* texture = TextureCache::getInstance()->addImage(page);
        if (!texture) {
            // Sizes never depend on the picture, so a label without one still lays out and draws as text.
            log("LabelBMFont: the page picture %s of %s cannot be loaded", page.c_str(), _fntFile.c_str());
            auto* image = new (std::nothrow) Image();
            if (image &&
                image->initPlaceholder(std::max(1, _config->getScaleW()), std::max(1, _config->getScaleH()), page)) {
                texture = Texture2D::createWithImage(image);
            }
            QX_SAFE_RELEASE(image);
        }
        // A null texture is pushed too, which keeps the index in _textures equal to the page id
        // used by the quads.
        QX_SAFE_RETAIN(texture);
        _textures.push_back(texture);
    }
}

Texture2D* LabelBMFont::getTexture() const {
    return getTexture(0);
}

Texture2D* LabelBMFont::getTexture(size_t page) const {
    loadTextures();
    return page < _textures.size() ? _textures[page] : nullptr;
}

// The font's own size is used when its absolute value lies above 0 and within the line height,
// otherwise 0.8 of the line height. At line height 50 and scale 2, a size of -32 gives 16, and a
// size of 60 gives 40 / 2 = 20.
float LabelBMFont::fallbackFontSize() const {
    const float lineHeight = static_cast<float>(_config->getLineHeight());
    const float size = static_cast<float>(std::abs(_config->getFontSize()));
    return (size > 0.f && size <= lineHeight ? size : lineHeight * 0.8f) / contentScale();
}

void LabelBMFont::draw() {
    Renderer* renderer = Renderer::getInstance();
    if (!renderer->isActive() || !_config || _lines.empty()) return;
    loadTextures();
    const Color4B color(_rgba.displayedColor.r, _rgba.displayedColor.g, _rgba.displayedColor.b, _rgba.displayedOpacity);
    // One page that is not ready switches the whole label to text, so bitmap glyphs and plain text
    // are never mixed in one label.
    bool picturesReady = true;
    for (Texture2D* texture : _textures) {
        Image* image = texture ? texture->getImage() : nullptr;
        if (!image || image->isPlaceholder() || !image->getSurface()) picturesReady = false;
    }
    if (picturesReady) {
        for (const Quad& quad : _quads) {
            if (quad.page < 0 || static_cast<size_t>(quad.page) >= _textures.size()) continue;
            Texture2D* texture = _textures[static_cast<size_t>(quad.page)];
            renderer->drawImage(texture->getImage(), quad.source, false, quad.dest, false, false, color, _blend,
                                shortName(_config->getPageFiles()[static_cast<size_t>(quad.page)]));
        }
        return;
    }
    const float fontSize = fallbackFontSize();
    const float contentWidth = getContentSize().width;
    for (const Line& line : _lines) {
        if (line.text.empty()) continue;
        // The box spans the full content width rather than the line's own shifted box, because the
        // alignment is handed to the renderer, whose text need not be as wide as the bitmap line.
        Rect box(0.f, line.box.origin.y, contentWidth, line.box.size.height);
        renderer->drawText(text::encodeUtf8(line.text), box, fontSize, color, static_cast<int>(_alignment));
    }
}

}  // namespace qx
