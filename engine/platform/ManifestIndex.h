#pragma once
// The package manifest's pictures in a form read without a parse: <package>/manifest.index, which
// scripts/make_art.py writes from manifest.json (and its --check compares with it). A text file, one picture
// a line, sorted by the bytes of the name, a tab before each side:
//   qx-manifest-index 1 <bytes of manifest.json> <pictures>
//   Images/Big/lobby_bg-hd.png<TAB>1664<TAB>640
// The file is mapped (or, from a package archive, read whole), and a lookup is a binary search over its
// lines: the launch pays for the lines it looks at, not for the 18,000 pictures of the package. An index whose
// first line does not name the manifest's present size belongs to an older manifest and is refused; the
// caller then parses the manifest.
// Read-only once open, so threads may look up at once.

#include <cstddef>
#include <string>
#include <vector>

namespace qx {

class ManifestIndex {
public:
    ManifestIndex() = default;
    ~ManifestIndex();
    ManifestIndex(const ManifestIndex&) = delete;
    ManifestIndex& operator=(const ManifestIndex&) = delete;

    // Maps the index at the path when it is one of the manifest of that many bytes; false (logged when
    // the file is there but not such an index) otherwise.
    bool open(const std::string& path, long long manifestBytes);
    // The same for an index read whole already (from a package archive); path names it in the log.
    bool openText(std::string text, const std::string& path, long long manifestBytes);

    // The listed size of a package-relative name; false for a name not listed or a line of a bad shape
    // (logged).
    bool find(const std::string& name, int* width, int* height) const;
    // Every listed name, in the index's order.
    std::vector<std::string> names() const;

private:
    // Checks the header and takes the bytes as the index; false (logged) for another file.
    bool take(const char* data, size_t size, const std::string& path, long long manifestBytes);

    const char* _map = nullptr;
    bool _mapped = false;  // _map is the file's mapping; otherwise it points into _text
    std::string _text;
    size_t _mapSize = 0;
    // The lines of pictures, from the one after the header to the end of the file.
    const char* _body = nullptr;
    const char* _end = nullptr;
    std::string _path;
};

}  // namespace qx
