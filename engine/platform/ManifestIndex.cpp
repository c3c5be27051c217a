/*
 * Answers the pixel size of a picture from a sorted text index, searching its bytes in place
 * instead of building a table. A mapped file and a string already read both go through one header
 * check, which ties the index to the manifest's size in bytes and only then sets the range of
 * lines. Lookups do a binary search over that range, and listing the names walks it from start to
 * end. Until an index has been accepted the range is null, so a lookup finds nothing and the list
 * is empty.
 */
#include "platform/ManifestIndex.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/Log.h"

namespace qx {
namespace {

// The trailing space is part of the match, so the numbers of the header start right after it.
constexpr const char* kMagic = "qx-manifest-index 1 ";
// The same bound as the manifest's: a side beyond it is a typo.
constexpr long kMaxSide = 16384;

// A side written as plain decimal digits between 1 and the bound, ending at the end.
bool readSide(const char* begin, const char* end, int* out) {
    // Five digits are enough for 16384 and keep the value below 100000, so the sum cannot overflow
    // before the range is checked.
    if (begin == end || end - begin > 5) return false;
    long value = 0;
    for (const char* p = begin; p != end; ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + (*p - '0');
    }
    if (value < 1 || value > kMaxSide) return false;
    *out = static_cast<int>(value);
    return true;
}

// Compares the name at the start of a line (up to its first tab, or the line's end) with the key.
int compareName(const char* line, const char* lineEnd, const std::string& key, const char** nameEnd) {
    const char* tab = static_cast<const char*>(std::memchr(line, '\t', static_cast<size_t>(lineEnd - line)));
    *nameEnd = tab ? tab : lineEnd;
    const size_t length = static_cast<size_t>(*nameEnd - line);
    // memcmp orders by unsigned bytes, which is the order the index is sorted in; another order
    // would send the search the wrong way.
    const int c = std::memcmp(line, key.data(), std::min(length, key.size()));
    if (c != 0) return c;
    // With equal common bytes the shorter name comes first: a line "a.png" sorts before the key
    // "a.png2", so the result is -1.
    return length < key.size() ? -1 : (length > key.size() ? 1 : 0);
}

}  // namespace

ManifestIndex::~ManifestIndex() {
    if (_mapped) ::munmap(const_cast<char*>(_map), _mapSize);
}

bool ManifestIndex::open(const std::string& path, long long manifestBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;  // a package without an index: the manifest is parsed
    struct stat st;
    void* map = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        // A mapping outlives its descriptor, which is why the file can be closed right below.
        map = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    }
    ::close(fd);
    if (map == MAP_FAILED) {
        log("ManifestIndex: %s cannot be read", path.c_str());
        return false;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    if (!take(static_cast<const char*>(map), size, path, manifestBytes)) {
        ::munmap(map, size);
        return false;
    }
    // Set only for an accepted mapping, since a refused one is unmapped above; the destructor then
    // releases it exactly once.
    _mapped = true;
    return true;
}

bool ManifestIndex::openText(std::string text, const std::string& path, long long manifestBytes) {
    // The text moves into the member before it is checked, because take keeps pointers into these
    // very bytes. _text must not change while the index is in use.
    _text = std::move(text);
    if (_text.empty() || !take(_text.data(), _text.size(), path, manifestBytes)) {
        _text.clear();
        return false;
    }
    return true;
}

bool ManifestIndex::take(const char* data, size_t size, const std::string& path, long long manifestBytes) {
    const char* headerEnd = static_cast<const char*>(std::memchr(data, '\n', size));
    const size_t magicLength = std::strlen(kMagic);
    long long bytes = -1;
    long long pictures = -1;
    // The last byte must be a newline: the line searches in find and names rely on it to get an
    // end for each line and never a null.
    bool ok = headerEnd && data[size - 1] == '\n' && static_cast<size_t>(headerEnd - data) > magicLength &&
              std::memcmp(data, kMagic, magicLength) == 0;
    if (ok) {
        // The bytes are not zero-terminated, so sscanf gets a copy of the rest of the header.
        const std::string rest(data + magicLength, headerEnd);
        char extra = 0;
        // The %c catches anything after the second number: "5120 3" converts two values and
        // passes, "5120 3x" converts three and is refused.
        ok = std::sscanf(rest.c_str(), "%lld %lld%c", &bytes, &pictures, &extra) == 2 && bytes >= 0 && pictures >= 0;
    }
    if (!ok) {
        log("ManifestIndex: %s is not a manifest index", path.c_str());
        return false;
    }
    if (bytes != manifestBytes) {
        log("ManifestIndex: %s is of a manifest of %lld bytes, not of the present one (%lld): not used", path.c_str(),
            bytes, manifestBytes);
        return false;
    }
    // Members are set only after all checks, so a refused index leaves them as they were; find
    // takes a non-null _map as the sign of an open index.
    _map = data;
    _mapSize = size;
    _body = headerEnd + 1;
    _end = data + size;
    _path = path;
    return true;
}

bool ManifestIndex::find(const std::string& name, int* width, int* height) const {
    if (!_map || name.empty()) return false;
    // Every bound is the start of a line; each step leaves out at least the line it looked at.
    const char* lo = _body;
    const char* hi = _end;
    while (lo < hi) {
        // The middle is a byte, not a line, so the code steps back to the line's start, but not
        // past lo. With the 12 bytes of "a<tab>1<tab>1" and "b<tab>2<tab>2", each ended by a
        // newline, mid is 6, the start of "b". Looking for "a" sets hi to 6; then mid is 3, which
        // steps back to 0 and matches.
        const char* mid = lo + (hi - lo) / 2;
        const char* line = mid;
        while (line > lo && line[-1] != '\n') --line;
        const char* lineEnd = static_cast<const char*>(std::memchr(mid, '\n', static_cast<size_t>(_end - mid)));
        const char* nameEnd = nullptr;
        const int c = compareName(line, lineEnd, name, &nameEnd);
        if (c < 0) {
            lo = lineEnd + 1;
        } else if (c > 0) {
            hi = line;
        } else {
            // A line without a tab leaves an empty range here, so no second tab is found and the
            // line is reported as bad.
            const char* sides = nameEnd < lineEnd ? nameEnd + 1 : lineEnd;
            const auto* secondTab =
                static_cast<const char*>(std::memchr(sides, '\t', static_cast<size_t>(lineEnd - sides)));
            int w = 0, h = 0;
            if (!secondTab || !readSide(sides, secondTab, &w) || !readSide(secondTab + 1, lineEnd, &h)) {
                log("ManifestIndex: %s - the line of \"%s\" is not name, width and height", _path.c_str(),
                    name.c_str());
                return false;
            }
            // Written only once both sides have been read, so a failed lookup leaves the caller's
            // values alone.
            if (width) *width = w;
            if (height) *height = h;
            return true;
        }
    }
    return false;
}

std::vector<std::string> ManifestIndex::names() const {
    std::vector<std::string> out;
    for (const char* line = _body; line && line < _end;) {
        const char* lineEnd = static_cast<const char*>(std::memchr(line, '\n', static_cast<size_t>(_end - line)));
        const char* tab = static_cast<const char*>(std::memchr(line, '\t', static_cast<size_t>(lineEnd - line)));
        // Lines without a tab or with an empty name are passed over; the sides are not checked
        // here, as find does that.
        if (tab && tab > line) out.emplace_back(line, tab);
        line = lineEnd + 1;
    }
    return out;
}

}  // namespace qx
