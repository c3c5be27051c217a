#pragma once
// A label drawn with a bitmap font (.fnt, see BMFontConfiguration). It implements the colour protocol
// without being a NodeRGBA, so walks that only touch NodeRGBA nodes pass it by. Anchor (0.5, 0.5).
//
// Layout, in points (font pixels / the director's content scale factor):
//  - Lines: "\n" starts a line; with a positive width, lines break at word boundaries (TextLayout.h).
//  - Line width: the sum of the xadvance of its glyphs plus the kerning between neighbours, except that
//    the last glyph counts max(xadvance, xoffset + width), so a glyph whose ink passes its advance is
//    not cut off. Characters the font lacks take no room (logged once per font).
//  - Content size: the widest line by lineHeight x the number of lines; (0, 0) for an empty string.
//    The wrap width only decides where lines break, it is not the content width.
//  - Centre and right alignment place each line within the content width.
// The size depends only on the metrics, never on the page pictures, so it is the same headless.
//
// Drawing: each glyph from its page picture. When a page picture is a placeholder or cannot be
// loaded, the label writes its lines with the renderer's text instead. Page pictures are loaded on the
// first draw or getTexture().

#include <string>
#include <vector>

#include "base/Ref.h"
#include "labels/TextAlignment.h"
#include "nodes/Node.h"
#include "nodes/RGBANode.h"

namespace qx {

class BMFontConfiguration;
class Texture2D;

class LabelBMFont : public RGBANode<Node> {
public:
    // Reads the font file now and has the texture cache's worker decode its page pictures (see
    // TextureCache::preloadImages), so that a label made later in play costs neither. A missing font is
    // skipped without a log line.
    static void preloadFont(const std::string& fntFile);
    // nullptr (logged) when the font file is missing or malformed.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0.f,
                               TextHAlignment alignment = TextHAlignment::LEFT, const Vec2& imageOffset = Vec2::ZERO);
    bool initWithString(const std::string& text, const std::string& fntFile, float width = 0.f,
                        TextHAlignment alignment = TextHAlignment::LEFT, const Vec2& imageOffset = Vec2::ZERO);
    ~LabelBMFont() override;

    virtual void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // 0 or less: no wrapping.
    void setWidth(float width);
    float getWidth() const { return _width; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return _alignment; }
    // Switches the font; a missing or malformed file is logged and the current font stays. False then.
    bool setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return _fntFile; }
    BMFontConfiguration* getConfiguration() const { return _config; }
    size_t getLineCount() const { return _lines.size(); }

    // The first page's picture (a placeholder texture when the file cannot be loaded), never nullptr;
    // its anti-alias switches are how callers pick smooth or sharp sampling.
    Texture2D* getTexture() const;
    Texture2D* getTexture(size_t page) const;
    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    // ---- colour protocol ----------------------------------------------------------------------------

    void draw() override;

    // A placed glyph, in the label's node space (points) and its page picture (pixels).
    struct Quad {
        int page = 0;
        Rect source;
        Rect dest;
    };
    const std::vector<Quad>& getQuads() const { return _quads; }

protected:
    LabelBMFont() = default;

private:
    struct Line {
        std::u32string text;
        Rect box;
    };

    void relayout();
    // Width in font pixels (see the header comment).
    float measureLine(const std::u32string& line) const;
    void loadTextures() const;
    float fallbackFontSize() const;

    std::string _text;
    std::string _fntFile;
    float _width = 0.f;
    TextHAlignment _alignment = TextHAlignment::LEFT;
    Vec2 _imageOffset;
    BMFontConfiguration* _config = nullptr;
    BlendFunc _blend = kBlendFuncAlphaPremultiplied;
    std::vector<Quad> _quads;
    std::vector<Line> _lines;
    mutable std::vector<Texture2D*> _textures;
    mutable bool _texturesLoaded = false;
};

}  // namespace qx
