/*
 * Converts label text between UTF-8 and code points and cuts it into lines. Decoded text goes to
 * breakLines, which splits at newlines and hands each paragraph to breakParagraph for wrapping;
 * the caller's measure function alone decides what fits. Code points, not bytes, are the unit, so
 * a cut cannot land inside a character.
 */
#include "labels/TextLayout.h"

#include "base/Utf8.h"

namespace qx {
namespace text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Number of continuation bytes a lead byte announces, -1 for a byte that cannot start a sequence.
int continuationCount(unsigned char lead) {
    if (lead < 0x80) return 0;
    // 0xC0 and 0xC1 could only start overlong two-byte forms, so they are refused here and the
    // later check covers just the longer forms.
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return -1;
}

void breakParagraph(const std::u32string& paragraph, float width, const MeasureLine& measure,
                    std::vector<std::u32string>& lines) {
    if (width <= 0.f) {
        // An empty paragraph gives one empty line here and in the wrapping path alike, so blank
        // lines keep their height.
        lines.push_back(paragraph);
        return;
    }
    std::u32string current;
    size_t i = 0;
    const size_t n = paragraph.size();
    while (i < n) {
        size_t gapEnd = i;
        while (gapEnd < n && paragraph[gapEnd] == U' ') ++gapEnd;
        size_t wordEnd = gapEnd;
        while (wordEnd < n && paragraph[wordEnd] != U' ') ++wordEnd;
        std::u32string gap = paragraph.substr(i, gapEnd - i);
        std::u32string word = paragraph.substr(gapEnd, wordEnd - gapEnd);
        i = wordEnd;

        if (word.empty()) {  // trailing spaces stay on the last line
            current += gap;
            break;
        }
        std::u32string candidate = current + gap + word;
        // The first word is taken unmeasured, with any leading spaces, which is how an overlong
        // word gets its own line. At 10 units a character and width 50, "aa bbb cc" gives "aa",
        // "bbb", "cc", since both joins measure 60.
        if (current.empty() || measure(candidate) <= width) {
            current = std::move(candidate);
        } else {
            lines.push_back(std::move(current));
            current = std::move(word);
        }
    }
    lines.push_back(std::move(current));
}

}  // namespace

std::u32string decodeUtf8(const std::string& utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = continuationCount(lead);
        if (extra == 0) {
            out.push_back(lead);
            ++i;
            continue;
        }
        bool ok = extra > 0 && i + static_cast<size_t>(extra) < n;
        // The mask keeps the lead's payload bits: E2 82 AC has two extra bytes, mask 0x0F, and
        // builds 0x2, 0x82, then 0x20AC.
        char32_t cp = ok ? static_cast<char32_t>(lead & (0x3F >> extra)) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            auto c = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong three/four-byte forms, surrogates and values past U+10FFFF are not characters.
        if (ok && ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                   (cp >= 0xD800 && cp <= 0xDFFF))) {
            ok = false;
        }
        if (!ok) {
            out.push_back(kReplacement);
            // Only the lead is skipped, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string encodeUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
        appendUtf8(out, static_cast<uint32_t>(cp));
    }
    return out;
}

std::vector<std::u32string> breakLines(const std::u32string& text, float width, const MeasureLine& measure) {
    std::vector<std::u32string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find(U'\n', start);
        breakParagraph(text.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start), width,
                       measure, lines);
        // Text ending in a newline yields a final empty line: "a\n" gives "a" and "".
        if (end == std::u32string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace text
}  // namespace qx
