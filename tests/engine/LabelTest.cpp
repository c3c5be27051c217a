/*
 * Checks bitmap-font labels, system-font labels and the font description parser by comparing
 * sizes, quads and log lines with numbers worked out by hand. Many tests go through one fixture
 * that writes a tiny font into the writable folder, builds a label from it and reads back the
 * layout, so changing that font text shifts expected numbers across the tests. A derived fixture
 * opens a render target and turns on recording, which lets drawing tests inspect draw calls
 * instead of pixels. The font cache, file utilities, director and renderer are reached through
 * static accessors and outlive a single label, so the tests take care over what they leave there.
 * The last test drops the hand-made font and loads the packaged ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/Director.h"
#include "labels/BMFontConfiguration.h"
#include "labels/FontMetrics.h"
#include "labels/LabelBMFont.h"
#include "labels/LabelTTF.h"
#include "nodes/NodeRGBA.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "support/EngineTest.h"

namespace {

using qx::LabelBMFont;
using qx::LabelTTF;
using qx::Size;
using qx::TextHAlignment;

// Metrics chosen so every rule shows in the numbers:
//  A: advance 9, ink 0..8          B: advance 8, ink 1..8 (ink ends exactly at the advance)
//  W: advance 11, ink -1..13 (passes its advance by 2)    space: advance 4, no ink
//  kerning A then B: -2 (B then A has none). Line height 12.
const char* kTestFont =
    "info face=\"Test Face\" size=10 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 spacing=1,1\r\n"
    "common lineHeight=12 base=10 scaleW=64 scaleH=32 pages=1 packed=0\r\n"
    "page id=0 file=\"test_0.png\"\r\n"
    "chars count=4\r\n"
    "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=1 xadvance=9 page=0 chnl=15\r\n"
    "char id=66 x=10 y=0 width=7 height=10 xoffset=1 yoffset=1 xadvance=8 page=0 chnl=15\r\n"
    "char id=87 x=20 y=0 width=14 height=10 xoffset=-1 yoffset=1 xadvance=11 page=0 chnl=15\r\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=4 page=0 chnl=15\r\n"
    "kernings count=1\r\n"
    "kerning first=65 second=66 amount=-2\r\n";

// Shared fixture for the label tests. The file helpers write real files because labels are created
// from a path, not from font text; tests of the parser alone skip them and pass text to
// createWithString.
class LabelTest : public qxtest::EngineTest {
protected:
    // Writes the test font (and, when asked, a real page picture) into the writable folder.
    std::string writeTestFont(bool withPage = false, const std::string& name = "test.fnt") {
        writeFile(name, kTestFont);
        if (withPage) {
            // The picture's size and name repeat scaleW=64, scaleH=32 and the page line of the
            // test font, so all three have to change together. Without this file a label still
            // works but has a placeholder texture, which one drawing test relies on.
            qx::Image* page = qx::Image::create();
            // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
            // so cannot be used in a function that returns a string.
            EXPECT_TRUE(page->initWithSize(64, 32));
            EXPECT_TRUE(page->saveToFile(writablePath() + "test_0.png"));
        }
        return writablePath() + name;
    }

    // Rewrites test.fnt with the standard text on each call. A test that needs altered contents
    // under that name has to call LabelBMFont::create itself, or its change is overwritten here. A
    // width of 0 means no wrapping.
    LabelBMFont* makeLabel(const std::string& text, float width = 0.f,
                           TextHAlignment alignment = TextHAlignment::LEFT) {
        LabelBMFont* label = LabelBMFont::create(text, writeTestFont(), width, alignment);
        // Records the failure but still returns the null pointer, so a test that goes on to use
        // the label should assert on it first.
        EXPECT_NE(label, nullptr);
        return label;
    }

    void TearDown() override {
        // Tests reuse the name test.fnt, and the cache is keyed by full path, so configurations
        // are dropped here to keep one test's font from answering for the next.
        qx::BMFontConfiguration::purgeCache();
        qxtest::EngineTest::TearDown();
    }
};

// A font read ahead has its page picture decoded by the texture cache's worker; a missing font is skipped
// without a word.
TEST_F(LabelTest, PreloadedFontHasItsPagePictureCached) {
    const std::string font = writeTestFont(true);
    qx::TextureCache* cache = qx::TextureCache::getInstance();
    LabelBMFont::preloadFont(font);
    LabelBMFont::preloadFont(writablePath() + "none.fnt");
    // The picture is decoded on another thread, so the lookup below makes sense only after this
    // wait and the advance() that follows. Asking the cache right after preloadFont could find
    // nothing yet.
    cache->waitForAsyncLoads();
    advance();
    qx::Texture2D* page = cache->loadedImage(writablePath() + "test_0.png");
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(logged("none.fnt"));
    // makeLabel writes the font text again but leaves test_0.png alone. Getting the same pointer
    // back shows that the label takes the preloaded texture from the cache instead of loading a
    // second one.
    EXPECT_EQ(makeLabel("AB")->getTexture(), page);
}

// ---- metrics ---------------------------------------------------------------------------------------

TEST_F(LabelTest, ContentSizeFollowsAdvancesKerningAndLines) {
    struct Case {
        const char* text;
        float width;
        float height;
    };
    // A line's width is the sum of advances and kernings, except that the last glyph counts as the
    // larger of its advance and its ink's right edge. In the last row the literal is split before
    // B because B is a hex digit and would otherwise be read as part of the \xA9 escape.
    const Case cases[] = {
        {"A", 9, 12},
        {"AB", 15, 12},     // 9 - 2 + max(8, 1 + 7)
        {"BA", 17, 12},     // no kerning in this order
        {"AW", 22, 12},     // the last glyph's ink passes its advance: 9 + max(11, -1 + 14)
        {"WA", 20, 12},     // not last: only the advance counts
        {"A B", 21, 12},    // the space's advance
        {"A ", 13, 12},     // a trailing space still takes its advance
        {"A\nAB", 15, 24},  // widest line, two lines
        {"A\n", 9, 24},     // an empty last line still counts in the height
        {"\n\n", 0, 36},
        {"", 0, 0},
        {"A?A", 18, 12},  // a character the font lacks takes no room
        {"A\xC3\xA9"
         "B",
         15, 12},  // UTF-8: the missing "e acute" is one character, and A-B kerning still applies
    };
    for (const Case& c : cases) {
        LabelBMFont* label = makeLabel(c.text);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), Size(c.width, c.height)) << '"' << c.text << '"';
    }
    EXPECT_EQ(logCount("has no character U+003F"), 1u) << "a missing character is reported once per font";
    EXPECT_TRUE(logged("has no character U+00E9"));
}

// A wrap width limits where lines break, but the content size is still that of the widest
// resulting line, not the width asked for: wrapping at 40 gives a label 34 wide.
TEST_F(LabelTest, WrapsAtWordBoundariesWithinTheWidth) {
    struct Case {
        const char* text;
        float wrapWidth;
        size_t lines;
        Size size;
    };
    // "AB" is 15 and a space 4, so two words take 34 and three take 53. At 40 the third word moves
    // down; at 20 even two words are too wide, giving three lines of 15. "ABABAB" is 3 x 15 = 45,
    // as B then A has no kerning, and it overruns a width of 10 without being cut.
    const Case cases[] = {
        {"AB AB AB", 0, 1, {53, 12}},                                   // 15 + 4 + 15 + 4 + 15
        {"AB AB AB", 40, 2, {34, 24}},                                  // "AB AB" | "AB": the cut's space is dropped
        {"AB AB AB", 20, 3, {15, 36}},  {"AB AB AB", 34, 2, {34, 24}},  // a line exactly as wide as the width fits
        {"ABABAB AB", 10, 2, {45, 24}},  // a word wider than the width keeps a line of its own, unsplit
        {"AB\nAB AB", 40, 2, {34, 24}},  // "\n" still breaks
    };
    for (const Case& c : cases) {
        LabelBMFont* label = makeLabel(c.text, c.wrapWidth);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getLineCount(), c.lines) << c.text << " @" << c.wrapWidth;
        EXPECT_EQ(label->getContentSize(), c.size) << c.text << " @" << c.wrapWidth;
    }

    // The same label is wrapped and unwrapped in place, which shows that setWidth lays the text
    // out again from the original string: going back to 0 restores the single line of 53 with its
    // spaces.
    LabelBMFont* label = makeLabel("AB AB AB");
    label->setWidth(20.f);
    EXPECT_EQ(label->getContentSize(), Size(15, 36));
    label->setWidth(0.f);
    EXPECT_EQ(label->getContentSize(), Size(53, 12));
}

// Alignment works against the widest line, not a wrap width; here the width is 0 and the lines
// still move. The slack is 15 - 9 = 6, taken whole for RIGHT and halved for CENTER.
TEST_F(LabelTest, AlignmentPlacesEachLineWithinTheWidestLine) {
    // Line 1 "AB" is 15 wide, line 2 "A" is 9: the second line's A moves by 0, 3 or 6.
    struct Case {
        TextHAlignment alignment;
        float shift;
    };
    for (const Case& c :
         {Case{TextHAlignment::LEFT, 0.f}, Case{TextHAlignment::CENTER, 3.f}, Case{TextHAlignment::RIGHT, 6.f}}) {
        LabelBMFont* label = makeLabel("AB\nA", 0.f, c.alignment);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), Size(15, 24));
        const auto& quads = label->getQuads();
        // Three glyphs give three quads, since the newline produces none. It is an ASSERT because
        // the lines below index the vector, and a short one would be read past its end.
        ASSERT_EQ(quads.size(), 3u);
        // Top line: A at the pen, B after the kerned advance plus its own offset; y from the top down.
        EXPECT_EQ(quads[0].dest, qx::Rect(0, 24 - 1 - 10, 8, 10));
        // Destination rectangles have their origin at the bottom left, while yoffset counts down
        // from the top of the line. The first line's top is at 24, so y is 24 - 1 - 10 = 13; x is
        // the pen at 9 - 2 = 7 plus the xoffset of 1, giving 8.
        EXPECT_EQ(quads[1].dest, qx::Rect(9 - 2 + 1, 24 - 1 - 10, 7, 10));
        EXPECT_EQ(quads[1].source, qx::Rect(10, 0, 7, 10));
        EXPECT_EQ(quads[2].dest, qx::Rect(c.shift, 12 - 1 - 10, 8, 10)) << static_cast<int>(c.alignment);
    }

    LabelBMFont* label = makeLabel("AB\nA");
    label->setAlignment(TextHAlignment::RIGHT);
    EXPECT_EQ(label->getQuads()[2].dest.origin.x, 6.f);
}

TEST_F(LabelTest, SetStringRecomputesTheSizeAndKeepsTheAnchor) {
    LabelBMFont* label = makeLabel("A");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getAnchorPoint(), qx::Vec2(0.5f, 0.5f));
    // Scaling separates the two sizes checked below: content size stays at the unscaled 15, while
    // the bounding box applies the scale, 15 x 0.5 = 7.5.
    label->setScale(0.5f);

    label->setString("AB\nAB");
    EXPECT_EQ(label->getString(), "AB\nAB");
    EXPECT_EQ(label->getContentSize(), Size(15, 24)) << "content size is unscaled";
    EXPECT_FLOAT_EQ(label->getBoundingBox().size.width, 7.5f);

    // Passing through the empty string checks that old quads are cleared and that layout recovers
    // from nothing. "W" then measures 13, its ink's right edge, since that passes the advance of
    // 11.
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_TRUE(label->getQuads().empty());
    label->setString("W");
    EXPECT_EQ(label->getContentSize(), Size(13, 12));
}

TEST_F(LabelTest, ContentScaleFactorTurnsFontPixelsIntoPoints) {
    // The factor is set before the label is made, so layout uses it from the start. With 2, the 15
    // x 24 pixel block becomes 7.5 x 12 points, and B's box (8, 13, 7, 10) becomes (4, 6.5, 3.5,
    // 5).
    qx::Director::getInstance()->setContentScaleFactor(2.f);
    LabelBMFont* label = makeLabel("AB\nA");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(7.5f, 12));
    EXPECT_EQ(label->getQuads()[1].source, qx::Rect(10, 0, 7, 10)) << "the page is still read in pixels";
    EXPECT_EQ(label->getQuads()[1].dest, qx::Rect(4, 6.5f, 3.5f, 5));
    // The director is shared by everything that lays out text, so the factor goes back to 1 before
    // the test ends.
    qx::Director::getInstance()->setContentScaleFactor(1.f);
}

TEST_F(LabelTest, ImageOffsetShiftsOnlyThePageRegion) {
    // The offset is for a font page that sits inside a larger picture. It is added to the glyph's
    // place on the page, (10, 0) + (100, 50) = (110, 50), while the glyph's place in the label and
    // the content size stay as they would be without it.
    LabelBMFont* label = LabelBMFont::create("B", writeTestFont(), 0.f, TextHAlignment::LEFT, qx::Vec2(100, 50));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getQuads()[0].source, qx::Rect(110, 50, 7, 10));
    EXPECT_EQ(label->getQuads()[0].dest, qx::Rect(1, 1, 7, 10));
    EXPECT_EQ(label->getContentSize(), Size(8, 12));
}

// ---- files -----------------------------------------------------------------------------------------

TEST_F(LabelTest, MissingFontGivesNoLabel) {
    EXPECT_EQ(LabelBMFont::create("123", "NoSuchFont-hd.fnt"), nullptr);
    EXPECT_TRUE(logged("NoSuchFont-hd.fnt"));

    LabelBMFont* label = makeLabel("AB");
    ASSERT_NE(label, nullptr);
    // A failed font change must leave the label as it was: false is returned, and the old path and
    // size are still reported.
    EXPECT_FALSE(label->setFntFile("NoSuchFont.fnt"));
    EXPECT_EQ(label->getFntFile(), writablePath() + "test.fnt") << "the label keeps its font";
    EXPECT_EQ(label->getContentSize(), Size(15, 12));

    std::string taller(kTestFont);
    // 13 is the length of "lineHeight=12". If that text ever leaves the test font, find returns
    // npos and replace throws, so the test cannot quietly carry on with an unaltered font.
    taller.replace(taller.find("lineHeight=12"), 13, "lineHeight=20");
    writeFile("taller.fnt", taller);
    EXPECT_TRUE(label->setFntFile(writablePath() + "taller.fnt"));
    EXPECT_EQ(label->getContentSize(), Size(15, 20));
}

TEST_F(LabelTest, MalformedFontsAreRefusedWithALogLine) {
    // These three lines together form the smallest font accepted here. Each text-format case below
    // drops or alters one part of them, so a new case should also carry a single fault, or it may
    // be refused for a reason other than the one it names.
    const std::string common = "common lineHeight=12 base=10 scaleW=64 scaleH=32 pages=1\n";
    const std::string page = "page id=0 file=\"p.png\"\n";
    const std::string glyph = "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=9 page=0\n";
    struct Case {
        const char* what;
        std::string contents;
    };
    // The binary case passes an explicit length of 8 because its contents hold zero bytes; built
    // from the bare literal, the string would stop at the first of them.
    const Case cases[] = {
        {"empty", ""},
        {"no common line", page + glyph},
        {"zero line height", "common lineHeight=0 pages=1\n" + page + glyph},
        {"line height not a number", "common lineHeight=twelve pages=1\n" + page + glyph},
        {"no glyphs", common + page},
        {"no page line", common + glyph},
        {"page id out of range", common + "page id=1 file=\"p.png\"\n" + glyph},
        {"glyph on an undeclared page", common + page +
                                            "char id=65 x=0 y=0 width=8 height=10 xoffset=0 "
                                            "yoffset=0 xadvance=9 page=1\n"},
        {"glyph value not a number", common + page +
                                         "char id=65 x=1e3 y=0 width=8 height=10 xoffset=0 "
                                         "yoffset=0 xadvance=9\n"},
        {"glyph without an advance", common + page + "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0\n"},
        {"negative glyph size", common + page +
                                    "char id=65 x=0 y=0 width=-8 height=10 xoffset=0 yoffset=0 "
                                    "xadvance=9\n"},
        {"value out of range", common + page +
                                   "char id=65 x=99999999999 y=0 width=8 height=10 xoffset=0 "
                                   "yoffset=0 xadvance=9\n"},
        {"bad kerning", common + page + glyph + "kerning first=65 second=66 amount=-x\n"},
        {"unterminated quote", common + "page id=0 file=\"p.png\n" + glyph},
        {"page file leaves the folder", common + "page id=0 file=\"../../p.png\"\n" + glyph},
        {"absolute page file", common + "page id=0 file=\"/etc/p.png\"\n" + glyph},
        {"binary format", std::string("BMF\x03\x01\x00\x00\x00", 8)},
        {"XML format", "<?xml version=\"1.0\"?><font></font>"},
    };
    for (const Case& c : cases) {
        // Log lines pile up through the loop, so each case compares the count before and after
        // instead of searching for a text, which an earlier case might already have written.
        size_t before = logLines().size();
        EXPECT_EQ(qx::BMFontConfiguration::createWithString(c.contents, "/fonts/bad.fnt"), nullptr) << c.what;
        EXPECT_GT(logLines().size(), before) << c.what << ": refused without a log line";
    }

    // The same lines, well formed, are accepted: the cases above fail for their one fault only.
    auto* good = qx::BMFontConfiguration::createWithString(common + page + glyph, "/fonts/good.fnt");
    ASSERT_NE(good, nullptr);
    // Page names are joined to the folder of the font path given as the second argument. The text
    // comes from memory, so that path serves to resolve the pages here and needs no file behind
    // it.
    EXPECT_EQ(good->getPageFiles(), std::vector<std::string>{"/fonts/p.png"});

    // The same refusal reached through a real file: a font with neither page nor glyph lines
    // yields no label at all, not an empty one.
    writeFile("bad.fnt", "common lineHeight=12 pages=1\n");
    EXPECT_EQ(LabelBMFont::create("A", writablePath() + "bad.fnt"), nullptr);
}

TEST_F(LabelTest, ConfigurationReadsEveryFieldAndSeveralPages) {
    // The text bends the usual layout on purpose: page 1 is declared before page 0, the second
    // char line is padded with extra spaces and leaves out its page, and the font size is
    // negative. All of it has to parse.
    const std::string text =
        "info face=\"Two Pages\" size=-20\n"
        "common lineHeight=25 base=19 scaleW=128 scaleH=64 pages=2\n"
        "page id=1 file=\"sub/second.png\"\n"
        "page id=0 file=\"first.png\"\n"
        "char id=8364 x=3 y=4 width=5 height=6 xoffset=-1 yoffset=2 xadvance=7 page=1\n"
        "char    id=49   x=0     y=0     width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n"
        "kerning first=49 second=8364 amount=-3\n"
        "kerning first=49 second=49 amount=0\n";
    auto* config = qx::BMFontConfiguration::createWithString(text, "/pkg/Fonts/two.fnt");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getFace(), "Two Pages");
    EXPECT_EQ(config->getFontSize(), -20);
    EXPECT_EQ(config->getLineHeight(), 25);
    EXPECT_EQ(config->getBase(), 19);
    EXPECT_EQ(config->getScaleW(), 128);
    EXPECT_EQ(config->getScaleH(), 64);
    // The list is ordered by page id, not by the order of the lines, because a glyph's page number
    // refers to it. A subfolder in a page name is kept under the font's folder.
    EXPECT_EQ(config->getPageFiles(), (std::vector<std::string>{"/pkg/Fonts/first.png", "/pkg/Fonts/sub/second.png"}));
    const auto* euro = config->getGlyph(U'\u20AC');
    ASSERT_NE(euro, nullptr);
    EXPECT_EQ(euro->rect, qx::Rect(3, 4, 5, 6));
    EXPECT_EQ(euro->xOffset, -1);
    EXPECT_EQ(euro->yOffset, 2);
    EXPECT_EQ(euro->xAdvance, 7);
    EXPECT_EQ(euro->page, 1);
    EXPECT_EQ(config->getGlyph(U'2'), nullptr);
    // A kerning pair has a direction: the amount is stored for 49 then 8364, and the reverse
    // order, which has no entry, gives 0.
    EXPECT_EQ(config->getKerning(U'1', U'\u20AC'), -3);
    EXPECT_EQ(config->getKerning(U'\u20AC', U'1'), 0);
    EXPECT_EQ(config->getKerningCount(), 1u) << "zero pairs are not kept";
}

TEST_F(LabelTest, CacheIsKeyedByFullPathAndNoticesARewrittenFile) {
    const std::string path = writeTestFont();
    auto* first = qx::BMFontConfiguration::create(path);
    ASSERT_NE(first, nullptr);
    // Pointer equality is the point here: a second request for an unchanged file must return the
    // cached object, not an equal copy.
    EXPECT_EQ(qx::BMFontConfiguration::create(path), first);

    // With the folder on the search path, the bare name resolves to the same full path and so
    // finds the same cache entry. A cache keyed by the name as given would parse the font twice.
    qx::FileUtils::getInstance()->addSearchPath(writablePath());
    EXPECT_EQ(qx::BMFontConfiguration::create("test.fnt"), first) << "a name resolving to the same file";

    // Made before the rewrite so that it holds the old configuration. The last two checks read it
    // after the file has changed and still expect a line height of 12.
    LabelBMFont* label = LabelBMFont::create("A", path);
    ASSERT_NE(label, nullptr);
    std::string taller(kTestFont);
    taller.replace(taller.find("lineHeight=12"), 13, "lineHeight=130");  // the size changes too
    writeFile("test.fnt", taller);
    auto* second = qx::BMFontConfiguration::create(path);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getLineHeight(), 130);
    EXPECT_EQ(LabelBMFont::create("A", path)->getContentSize(), Size(9, 130));
    EXPECT_EQ(label->getContentSize(), Size(9, 12)) << "a label keeps the configuration it was made with";
    EXPECT_EQ(label->getConfiguration()->getLineHeight(), 12);
}

// ---- colour protocol -------------------------------------------------------------------------------

TEST_F(LabelTest, ColourProtocolWithoutBeingNodeRGBA) {
    LabelBMFont* label = makeLabel("AB");
    ASSERT_NE(label, nullptr);
    // Going through a plain Node pointer makes both casts run-time checks, the way code that
    // handles nodes in general would ask. The label offers the colour interface without belonging
    // to the NodeRGBA class.
    qx::Node* asNode = label;
    EXPECT_EQ(dynamic_cast<qx::NodeRGBA*>(asNode), nullptr);
    EXPECT_NE(dynamic_cast<qx::RGBAProtocol*>(asNode), nullptr);
    EXPECT_FALSE(label->isCascadeOpacityEnabled());
    EXPECT_FALSE(label->isCascadeColorEnabled());

    // The child starts fully opaque and white. With both cascade switches off, the label's own
    // opacity of 0 and red colour must not reach it.
    qx::NodeRGBA* child = qx::NodeRGBA::create();
    label->addChild(child);
    label->setOpacity(0);
    label->setColor(qx::Color3B(255, 0, 0));
    EXPECT_EQ(label->getOpacity(), 0);
    EXPECT_EQ(label->getDisplayedOpacity(), 0);
    EXPECT_EQ(label->getColor(), qx::Color3B(255, 0, 0));
    EXPECT_EQ(child->getDisplayedOpacity(), 255) << "no cascade by default";
    EXPECT_EQ(child->getDisplayedColor(), qx::Color3B::WHITE);

    // With cascading on, the parent's value is multiplied into the child's displayed one: 128 x
    // 255 / 255 = 128. The child's own opacity stays 255, so the effect of the parent is never
    // written into the child's setting.
    label->setCascadeOpacityEnabled(true);
    label->setCascadeColorEnabled(true);
    label->setOpacity(128);
    label->setColor(qx::Color3B(255, 0, 0));
    EXPECT_EQ(child->getOpacity(), 255);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), qx::Color3B(255, 0, 0));

    // Under a cascading parent the label's displayed values combine with the parent's.
    qx::NodeRGBA* parent = qx::NodeRGBA::create();
    parent->setCascadeOpacityEnabled(true);
    parent->addChild(makeLabel("A"));
    auto* inner = static_cast<LabelBMFont*>(parent->getChildren()[0]);
    parent->setOpacity(51);
    EXPECT_EQ(inner->getOpacity(), 255);
    EXPECT_EQ(inner->getDisplayedOpacity(), 51);
}

// ---- drawing ---------------------------------------------------------------------------------------

class LabelDrawTest : public LabelTest {
protected:
    // Recording is turned on and old calls are cleared before the target opens, so a test sees
    // only its own draw calls. The target is 100 x 50 at scale 1, which keeps recorded corners in
    // the same units as the label's layout.
    void SetUp() override {
        LabelTest::SetUp();
        _target = qx::Image::create();
        ASSERT_TRUE(_target->initWithSize(100, 50));
        qx::Renderer::getInstance()->setRecording(true);
        qx::Renderer::getInstance()->clearDrawCalls();
        qx::Renderer::getInstance()->beginTarget(_target, 1.f, Size(100, 50));
    }
    // Undoes the set-up on the shared renderer and then runs the base clean-up. It ends a target
    // unconditionally, so a test that closes the target itself has to open one again.
    void TearDown() override {
        qx::Renderer::getInstance()->endTarget();
        qx::Renderer::getInstance()->setRecording(false);
        qx::Renderer::getInstance()->clearDrawCalls();
        LabelTest::TearDown();
    }
    // Copies the recorded calls of one kind, "image" for glyphs cut from a page or "text" for
    // written lines, in the order they were drawn. The result is a snapshot, so it has to be
    // fetched again after further drawing.
    std::vector<qx::Renderer::DrawCall> calls(const std::string& kind) const {
        std::vector<qx::Renderer::DrawCall> out;
        for (const auto& call : qx::Renderer::getInstance()->getDrawCalls()) {
            if (call.kind == kind) out.push_back(call);
        }
        return out;
    }
    qx::Image* _target = nullptr;
};

TEST_F(LabelDrawTest, GlyphsComeFromThePagePicture) {
    LabelBMFont* label = LabelBMFont::create("AB\nW", writeTestFont(true));
    ASSERT_NE(label, nullptr);
    // Opacity and colour are set apart but arrive together in the draw call: the opacity of 100
    // becomes the alpha of the recorded colour.
    label->setOpacity(100);
    label->setColor(qx::Color3B(10, 20, 30));
    label->draw();
    auto images = calls("image");
    ASSERT_EQ(images.size(), 3u);
    EXPECT_TRUE(calls("text").empty());
    EXPECT_EQ(images[0].name, "test_0.png");
    EXPECT_EQ(images[0].color, qx::Color4B(10, 20, 30, 100));
    const qx::Rect dest = label->getQuads()[2].dest;  // W on the second line
    // draw() is called directly on a label without a parent, so the corners are compared with the
    // label's own coordinates. Corner 0 is the rectangle's origin and corner 2 the one opposite.
    EXPECT_TRUE(images[2].corners[0].fuzzyEquals(dest.origin, 1e-4f));
    EXPECT_TRUE(images[2].corners[2].fuzzyEquals(qx::Vec2(dest.getMaxX(), dest.getMaxY()), 1e-4f));

    ASSERT_NE(label->getTexture(), nullptr);
    EXPECT_FALSE(label->getTexture()->isPlaceholder());
    label->getTexture()->setAliasTexParameters();
    EXPECT_FALSE(label->getTexture()->isAntiAlias());
}

TEST_F(LabelDrawTest, WithoutAPagePictureTheLinesAreWrittenAsText) {
    // The page picture is left unwritten, which selects the text fallback. The empty middle line
    // still takes its 12 of height, making the label 36 tall, but draws nothing.
    LabelBMFont* label = LabelBMFont::create("AB\n\nW", writeTestFont(false), 0.f, TextHAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    label->draw();
    EXPECT_TRUE(calls("image").empty());
    auto texts = calls("text");
    ASSERT_EQ(texts.size(), 2u) << "one per non-empty line";
    EXPECT_EQ(texts[0].name, "AB");
    EXPECT_EQ(texts[1].name, "W");
    // Second drawn line is the third line: the box spans the label's width at its height.
    EXPECT_TRUE(texts[1].corners[0].fuzzyEquals(qx::Vec2(0, 0), 1e-4f));
    EXPECT_TRUE(texts[1].corners[2].fuzzyEquals(qx::Vec2(15, 12), 1e-4f));

    ASSERT_NE(label->getTexture(), nullptr) << "a stand-in texture keeps the anti-alias switches usable";
    EXPECT_TRUE(label->getTexture()->isPlaceholder());
    label->getTexture()->setAntiAliasTexParameters();
}

TEST_F(LabelDrawTest, NothingIsDrawnWithoutATarget) {
    // Closes the target that SetUp opened. Both label kinds are then drawn, the bitmap one with a
    // real page picture, so an empty record comes from the absent target and not from absent
    // glyphs.
    qx::Renderer::getInstance()->endTarget();
    LabelBMFont* label = LabelBMFont::create("AB", writeTestFont(true));
    LabelTTF* ttf = LabelTTF::create("AB", "Arial", 20);
    label->draw();
    ttf->draw();
    EXPECT_TRUE(qx::Renderer::getInstance()->getDrawCalls().empty());
    qx::Renderer::getInstance()->beginTarget(_target, 1.f, Size(100, 50));  // for TearDown
}

// ---- system-font labels ----------------------------------------------------------------------------

TEST_F(LabelTest, TtfLabelUsesTheFixedRuleForUnknownFonts) {
    struct Case {
        const char* text;
        float size;
        Size expected;
    };
    // For a font without outlines, width is 0.6 x size for each character of the longest line and
    // height is 1.2 x size for each line. "ab\nabcd" at 20 gives 4 x 12 = 48 by 2 x 24 = 48. The
    // two symbols show that characters are counted, not bytes.
    const Case cases[] = {
        {"abc", 20, {36, 24}},  // 0.6 x 20 per character, 1.2 x 20 a line
        {"ab\nabcd", 20, {48, 48}},
        {"\xE2\x99\xA5\xE2\x99\xA6", 10, {12, 12}},  // two UTF-8 characters, six bytes
        {"", 20, {0, 0}},
    };
    for (const Case& c : cases) {
        LabelTTF* label = LabelTTF::create(c.text, "Marker Felt", c.size);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), c.expected) << c.text;
    }
    EXPECT_FALSE(qx::FontMetrics::getInstance()->hasOutlines("Marker Felt"));

    LabelTTF* label = LabelTTF::create("abc", "Marker Felt", 20);
    EXPECT_EQ(label->getAnchorPoint(), qx::Vec2(0.5f, 0.5f));
    // Both setters have to measure again: six characters at 20 take 6 x 12 = 72, and at size 10
    // half of that, 36.
    label->setString("abcdef");
    EXPECT_EQ(label->getContentSize(), Size(72, 24));
    label->setFontSize(10);
    EXPECT_EQ(label->getContentSize(), Size(36, 12));
    label->setColor(qx::Color3B(1, 2, 3));
    EXPECT_EQ(label->getDisplayedColor(), qx::Color3B(1, 2, 3));
}

TEST_F(LabelTest, TtfLabelDimensionsWrapAndFixTheBox) {
    // A dimension of 0 leaves that side to the text, while a non-zero one fixes it. The width is
    // therefore 50 although the longest line is 42, and the height is 2 x 12 = 24 until
    // setDimensions fixes it at 100.
    LabelTTF* label = LabelTTF::create("abc abc abc", "Marker Felt", 10, Size(50, 0), TextHAlignment::LEFT);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLineCount(), 2u) << "\"abc abc\" is 42 wide, a third word passes 50";
    EXPECT_EQ(label->getContentSize(), Size(50, 24));
    label->setDimensions(Size(50, 100));
    EXPECT_EQ(label->getContentSize(), Size(50, 100));
}

TEST_F(LabelTest, TtfLabelMeasuresTheBundledFontForThePlatformNames) {
    qx::FontMetrics* metrics = qx::FontMetrics::getInstance();
    // Names with and without a file extension, and with a style suffix, all have to lead to a font
    // with real outlines; an unknown name gives an empty file name instead.
    for (const char* name : {"Arial", "Helvetica-Bold", "Arial Rounded MT Bold.ttf", "DejaVuSans.ttf"}) {
        EXPECT_TRUE(metrics->hasOutlines(name)) << name;
    }
    EXPECT_EQ(metrics->fontFileForName("Missing Face.ttf"), "");
    LabelTTF* narrow = LabelTTF::create("iiii", "Arial", 20);
    LabelTTF* wide = LabelTTF::create("WWWW", "Arial", 20);
    LabelTTF* bigger = LabelTTF::create("WWWW", "Arial", 40);
    ASSERT_NE(narrow, nullptr);
    const float w = wide->getContentSize().width;
    EXPECT_LT(narrow->getContentSize().width * 2.f, w) << "widths come from the glyphs, not a character count";
    // 48 is what the fixed rule would give for four characters at 20, so a different width shows
    // that the glyphs were measured.
    EXPECT_NE(w, 4 * 0.6f * 20);
    EXPECT_FLOAT_EQ(bigger->getContentSize().width, 2.f * w) << "unhinted: widths scale with the size";
    EXPECT_FLOAT_EQ(LabelTTF::create("WWWW", "Helvetica-Bold", 20)->getContentSize().width, w);
    // A line in the bundled face is a little above the size and below the fixed rule's 1.2.
    const float lineHeight = wide->getContentSize().height;
    EXPECT_GT(lineHeight, 20.f);
    EXPECT_LT(lineHeight, 24.f);
    EXPECT_FLOAT_EQ(LabelTTF::create("a\nb", "Arial", 20)->getContentSize().height, 2.f * lineHeight);
}

// ---- the package's fonts ---------------------------------------------------------------------------

TEST_F(LabelTest, PackageFontsLoadInBothResolutions) {
    // Replaces the search paths, so the names below are looked up in the packaged font folder.
    qx::FileUtils::getInstance()->setSearchPaths({"Fonts/Big"});
    const char* names[] = {
        "LobbyFont",
        "LobbyFontBig",
        "win label win digits only",
        "win label plus digits only",
        "hourly-collect-button-font",
        "qx_events_timer_font",
        "Others/LevelCompleteScreen/levelup_popup_font_lovelo_super_big",
        "Others/LevelCompleteScreen/levelup_popup_font_lovelo_big",
        "Others/AllInOnePromo/Miso_Yellow_coins_big",
        "Others/AllInOnePromo/Miso_Yellow_coins_medium",
        "Others/AllInOnePromo/Miso_Yellow_coins_small",
        "Others/AllInOnePromo/Miso_Pink_gems_big",
        "Others/AllInOnePromo/Miso_Pink_gems_medium",
        "Others/AllInOnePromo/Miso_Pink_gems_small",
        "Others/AllInOnePromo/Miso_Blue_BD_big",
        "Others/AllInOnePromo/Miso_Blue_BD_medium",
        "Others/AllInOnePromo/Miso_Blue_BD_small",
    };
    std::string printable;
    // Builds the 95 printable ASCII characters, 32 to 126. Stopping below 127 also keeps the
    // counter inside the range of a signed char, which a bound of 128 would overflow.
    for (char c = 32; c < 127; ++c) printable += c;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        LabelBMFont* hd = LabelBMFont::create("1,234,567", std::string(name) + "-hd.fnt");
        LabelBMFont* sd = LabelBMFont::create("1,234,567", std::string(name) + ".fnt");
        ASSERT_NE(hd, nullptr);
        ASSERT_NE(sd, nullptr);
        const Size hdSize = hd->getContentSize();
        const Size sdSize = sd->getContentSize();
        EXPECT_GT(sdSize.width, 0.f);
        // The normal variant is the high-resolution one at half size (rounding allows a little).
        EXPECT_NEAR(sdSize.width * 2.f, hdSize.width, 0.1f * hdSize.width);
        EXPECT_NEAR(sdSize.height * 2.f, hdSize.height, 2.f);

        // Both variants get the same checks: a glyph for every printable character, a real page
        // picture, and a picture size equal to what the font declares. The last matters because
        // glyph rectangles are given in pixels of that declared size.
        for (LabelBMFont* label : {hd, sd}) {
            qx::BMFontConfiguration* config = label->getConfiguration();
            for (char c : printable) EXPECT_NE(config->getGlyph(static_cast<char32_t>(c)), nullptr) << c;
            qx::Texture2D* page = label->getTexture();
            ASSERT_NE(page, nullptr);
            EXPECT_FALSE(page->isPlaceholder());
            EXPECT_EQ(page->getPixelsWide(), config->getScaleW());
            EXPECT_EQ(page->getPixelsHigh(), config->getScaleH());
            for (char c : printable) {
                // A rectangle passing the page's right or bottom edge would sample outside the
                // picture, so the far edges are compared with the declared size; touching the edge
                // is allowed.
                const qx::Rect& r = config->getGlyph(static_cast<char32_t>(c))->rect;
                EXPECT_LE(r.getMaxX(), config->getScaleW()) << c;
                EXPECT_LE(r.getMaxY(), config->getScaleH()) << c;
            }
            // Proportional: a line of W is far wider than a line of i.
            EXPECT_GT(LabelBMFont::create("WWW", label->getFntFile())->getContentSize().width,
                      2.f * LabelBMFont::create("iii", label->getFntFile())->getContentSize().width);
        }
    }
    // Checked once after the loop, so it covers both variants of all the fonts: a font that loads
    // but leaves a configuration message or a missing-character line in the log still fails.
    EXPECT_FALSE(logged("BMFontConfiguration"));
    EXPECT_FALSE(logged("has no character"));
}

}  // namespace
