/*
 * Cuts a link down to its last part and lets into the path nothing of the link's own text but an
 * extension from a fixed list; the file name comes from a hash.
 */
#include "data/LinkedFileNames.h"

#include <algorithm>
#include <cctype>

#include "data/DataTools.h"
#include "platform/FileUtils.h"

namespace {

// The link's last part, without its query or fragment.
std::string lastPartOf(const std::string& url) {
    // The cut comes before the search for "/", as a query may hold one: "a/b.png?u=x/y" gives
    // "b.png", not "y".
    const std::string path = url.substr(0, url.find_first_of("?#"));
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

}  // namespace

std::string LinkedFileNames::pictureExtension(const std::string& url) {
    const std::string last = lastPartOf(url);
    const size_t dot = last.find_last_of('.');
    if (dot == std::string::npos) return std::string();
    std::string extension = last.substr(dot);
    // The unsigned char parameter matters: std::tolower is undefined for a negative char, which a
    // non-ASCII byte can be.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* known : {".png", ".jpg", ".jpeg", ".tif", ".tiff"}) {
        if (extension == known) return extension;
    }
    return std::string();
}

std::string LinkedFileNames::pathForLink(const char* folder, const std::string& url,
                                         const std::string& fallbackExtension) {
    const std::string last = lastPartOf(url);
    if (last.empty() || last == "." || last == "..") return std::string();
    const std::string extension = pictureExtension(url);
    // The hash includes the query, so "x/a.png?v=1" and "x/a.png?v=2" get two files.
    return qx::FileUtils::getInstance()->getWritablePath() + folder + "/" + DataTools::sha256(url) +
           (extension.empty() ? fallbackExtension : extension);
}

bool LinkedFileNames::makeFolder(const char* folder) {
    qx::FileUtils* files = qx::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + folder;
    // The outcome is read from the second check below, not from this call.
    if (!files->isDirectoryExist(path)) files->createDirectory(path);
    return files->isDirectoryExist(path);
}
