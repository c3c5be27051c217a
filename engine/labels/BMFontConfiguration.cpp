/*
 * Turns the text form of a bitmap font description into glyph, kerning and page tables, and caches
 * the result by full path. create stats the file on every call and reuses the cached configuration
 * only while the stamp matches; otherwise it parses again through initWithString. Parsing goes
 * line by line: splitLine yields a tag and its fields, and the tag picks the values to read.
 * Checks that need the whole file, such as glyph pages against the page count, run after the last
 * line. A failed parse is logged and never cached.
 */
#include "labels/BMFontConfiguration.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <sstream>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace qx {
namespace {

// An atomic replace (a new file renamed over the old one) shows in the inode even when size and time match.
struct FileStamp {
    long long size = -1;
    long long mtimeNs = -1;
    unsigned long long inode = 0;
    bool operator==(const FileStamp& o) const { return size == o.size && mtimeNs == o.mtimeNs && inode == o.inode; }
};

struct CacheEntry {
    RefPtr<BMFontConfiguration> config;
    FileStamp stamp;
};

// The map is built on first use, so it does not depend on the initialisation order of other
// statics.
std::map<std::string, CacheEntry>& cache() {
    static std::map<std::string, CacheEntry> entries;
    return entries;
}

// A folder counts as missing, and stamp is left untouched when the result is false.
bool statFile(const std::string& path, FileStamp& stamp) {
    if (path.empty()) return false;
    const FileUtils::FileInfo info = FileUtils::getInstance()->fileInfo(path);
    if (!info.exists || info.folder) return false;
    stamp.size = static_cast<long long>(info.size);
    stamp.mtimeNs = static_cast<long long>(info.mtimeNs);
    stamp.inode = static_cast<unsigned long long>(info.inode);
    return true;
}

using Fields = std::map<std::string, std::string>;

// "tag key=value key="quoted value" ..."; false when a quote is left open.
bool splitLine(const std::string& line, std::string& tag, Fields& fields) {
    size_t i = 0;
    const size_t n = line.size();
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < n && isSpace(line[i])) ++i;
    size_t tagStart = i;
    while (i < n && !isSpace(line[i])) ++i;
    tag = line.substr(tagStart, i - tagStart);
    while (i < n) {
        while (i < n && isSpace(line[i])) ++i;
        size_t keyStart = i;
        while (i < n && !isSpace(line[i]) && line[i] != '=') ++i;
        std::string key = line.substr(keyStart, i - keyStart);
        // In "a b=1" the word a is skipped and b is still read.
        if (i >= n || line[i] != '=') continue;  // a bare word carries nothing we read
        ++i;
        std::string value;
        if (i < n && line[i] == '"') {
            // Quoted values may contain spaces, as in face="My Font"; there is no escape for a
            // quote inside them.
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return false;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t valueStart = i;
            while (i < n && !isSpace(line[i])) ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        // A repeated key keeps its last value.
        if (!key.empty()) fields[key] = value;
    }
    return true;
}

// Accepts a whole decimal number only: "12" and "-3" pass, "12px" and "" fail. out is written only
// on success.
bool toInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise be taken for this one.
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

// A page file must stay inside the font's folder: a downloaded font cannot point the loader elsewhere.
bool isSafePageName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/')) {
        // Only a whole part counts: "img/../a.png" is refused, "img/a..b.png" passes.
        if (part == "..") return false;
    }
    return true;
}

// The first character fills the upper 32 bits, so the pairs (A, V) and (V, A) get different keys.
uint64_t kerningKey(char32_t first, char32_t second) {
    return (static_cast<uint64_t>(first) << 32) | static_cast<uint64_t>(second);
}

}  // namespace

// A missing file gives an empty list without the log line that create would write.
std::vector<std::string> BMFontConfiguration::pagePicturesOf(const std::string& fntFile) {
    if (fntFile.empty() || !FileUtils::getInstance()->isFileExist(fntFile)) return {};
    BMFontConfiguration* config = create(fntFile);
    return config ? config->getPageFiles() : std::vector<std::string>();
}

void BMFontConfiguration::addPagePicturesOf(std::vector<std::string>& pictures, const std::string& fntFile) {
    const std::vector<std::string> pages = pagePicturesOf(fntFile);
    pictures.insert(pictures.end(), pages.begin(), pages.end());
}

// The returned pointer is borrowed from the cache, not autoreleased. A caller that keeps it needs
// its own reference, because a changed file, removeFromCache or purgeCache drops the cache's one.
BMFontConfiguration* BMFontConfiguration::create(const std::string& fntFile) {
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(fntFile);
    FileStamp stamp;
    if (!statFile(fullPath, stamp)) {
        log("BMFontConfiguration: font file \"%s\" not found", fntFile.c_str());
        // Forgets the parsed form of a file that has since disappeared.
        cache().erase(fullPath);
        return nullptr;
    }
    auto found = cache().find(fullPath);
    if (found != cache().end()) {
        if (found->second.stamp == stamp) return found->second.config.get();
        cache().erase(found);
    }
    // Read after the stamp was taken: if the file is replaced in between, the stored stamp is the
    // old one and the next create parses again.
    std::string contents = files->getStringFromFile(fullPath);
    auto* config = new (std::nothrow) BMFontConfiguration();
    if (!config || !config->initWithString(contents, fullPath)) {
        delete config;
        return nullptr;
    }
    CacheEntry entry;
    entry.config = config;
    // Must follow the assignment above, or the last reference would go and the object with it.
    config->release();  // the cache holds the only reference
    entry.stamp = stamp;
    cache()[fullPath] = entry;
    return config;
}

// Bypasses the cache and returns an autoreleased object; fullPath serves for messages and as the
// base folder of the pages.
BMFontConfiguration* BMFontConfiguration::createWithString(const std::string& contents, const std::string& fullPath) {
    auto* config = new (std::nothrow) BMFontConfiguration();
    if (!config || !config->initWithString(contents, fullPath)) {
        delete config;
        return nullptr;
    }
    config->autorelease();
    return config;
}

void BMFontConfiguration::removeFromCache(const std::string& fntFile) {
    // Resolved in the same way as in create, so that both use the same key.
    cache().erase(FileUtils::getInstance()->fullPathForFilename(fntFile));
}

void BMFontConfiguration::purgeCache() {
    cache().clear();
}

bool BMFontConfiguration::initWithString(const std::string& contents, const std::string& fullPath) {
    _fullPath = fullPath;
    const char* path = fullPath.c_str();
    // Empty contents pass these tests and fail later for lack of a common line.
    if (contents.compare(0, 3, "BMF") == 0 || contents.compare(0, 1, "<") == 0 ||
        contents.compare(0, 5, "\xEF\xBB\xBF<") == 0) {
        log("BMFontConfiguration: %s is not a text-format font (binary and XML fonts are not read)", path);
        return false;
    }
    std::string folder;
    size_t slash = fullPath.find_last_of('/');
    // Keeps the slash: "fonts/a.fnt" gives "fonts/", so page "a.png" becomes "fonts/a.png".
    // Without a slash the folder stays empty.
    if (slash != std::string::npos) folder = fullPath.substr(0, slash + 1);

    bool haveCommon = false;
    int pageCount = 0;
    std::vector<std::string> pages;
    std::istringstream in(contents);
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const char* what) {
        log("BMFontConfiguration: %s line %d: %s", path, lineNumber, what);
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        std::string tag;
        Fields fields;
        if (!splitLine(line, tag, fields)) return fail("unterminated quote");
        // An absent optional key leaves out at its default, but a key that is present must be a
        // valid number even when optional.
        auto number = [&](const char* key, int& out, bool required) {
            auto it = fields.find(key);
            if (it == fields.end()) return !required;
            return toInt(it->second, out);
        };
        // Tags without a branch here are ignored, so a line such as "chars count=95" is not
        // checked against the glyphs read.
        if (tag == "info") {
            auto face = fields.find("face");
            if (face != fields.end()) _face = face->second;
            if (!number("size", _fontSize, false)) return fail("bad info size");
        } else if (tag == "common") {
            if (!number("lineHeight", _lineHeight, true) || !number("base", _base, false) ||
                !number("scaleW", _scaleW, false) || !number("scaleH", _scaleH, false) ||
                !number("pages", pageCount, false)) {
                return fail("bad common values");
            }
            if (_lineHeight <= 0) return fail("line height must be positive");
            if (pageCount < 0 || pageCount > 256) return fail("bad page count");
            // A missing or zero count means one page.
            if (pageCount == 0) pageCount = 1;
            // Empty names mark pages still without a file; the check after the loop looks for
            // them.
            pages.assign(static_cast<size_t>(pageCount), std::string());
            haveCommon = true;
        } else if (tag == "page") {
            if (!haveCommon) return fail("page before common");
            int id = 0;
            if (!number("id", id, true) || id < 0 || id >= pageCount) return fail("bad page id");
            auto file = fields.find("file");
            if (file == fields.end() || !isSafePageName(file->second)) return fail("bad page file");
            pages[static_cast<size_t>(id)] = folder + file->second;
        } else if (tag == "char") {
            int id = 0, x = 0, y = 0, w = 0, h = 0;
            Glyph glyph;
            if (!number("id", id, true) || !number("x", x, true) || !number("y", y, true) ||
                !number("width", w, true) || !number("height", h, true) || !number("xoffset", glyph.xOffset, true) ||
                !number("yoffset", glyph.yOffset, true) || !number("xadvance", glyph.xAdvance, true) ||
                !number("page", glyph.page, false)) {
                return fail("bad char values");
            }
            // Offsets and advance are left out of this test because they may be negative.
            if (id < 0 || x < 0 || y < 0 || w < 0 || h < 0) return fail("negative char value");
            glyph.id = static_cast<char32_t>(id);
            glyph.rect =
                Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
            // A repeated id replaces the earlier glyph.
            _glyphs[glyph.id] = glyph;
        } else if (tag == "kerning") {
            int first = 0, second = 0, amount = 0;
            if (!number("first", first, true) || !number("second", second, true) || !number("amount", amount, true) ||
                first < 0 || second < 0) {
                return fail("bad kerning values");
            }
            // Zero amounts need no entry, since getKerning returns 0 for an unknown pair.
            if (amount != 0) _kerning[kerningKey(static_cast<char32_t>(first), static_cast<char32_t>(second))] = amount;
        }
    }
    auto failFile = [&](const char* what) {
        log("BMFontConfiguration: %s: %s", path, what);
        return false;
    };
    if (!haveCommon) return failFile("no common line");
    if (_glyphs.empty()) return failFile("no glyphs");
    for (const std::string& page : pages) {
        if (page.empty()) return failFile("a declared page has no file");
    }
    // Left until the end because char lines are accepted even before the common line sets the page
    // count.
    for (const auto& entry : _glyphs) {
        if (entry.second.page < 0 || entry.second.page >= pageCount)
            return failFile("a glyph is on an undeclared page");
    }
    // Pages are stored only on success, while the other members are filled during parsing, so an
    // object that failed must be discarded, as both create functions do.
    _pages = std::move(pages);
    return true;
}

// The glyph belongs to this configuration, so the pointer must not outlive it; nullptr means the
// font lacks the character.
const BMFontConfiguration::Glyph* BMFontConfiguration::getGlyph(char32_t id) const {
    auto it = _glyphs.find(id);
    return it == _glyphs.end() ? nullptr : &it->second;
}

int BMFontConfiguration::getKerning(char32_t first, char32_t second) const {
    if (_kerning.empty()) return 0;
    auto it = _kerning.find(kerningKey(first, second));
    return it == _kerning.end() ? 0 : it->second;
}

// True only the first time an id is noted, which lets a caller report each missing character once.
bool BMFontConfiguration::noteMissingGlyph(char32_t id) {
    return _reportedMissing.insert(id).second;
}

}  // namespace qx
