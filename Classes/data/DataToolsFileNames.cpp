// File names made from links and server texts: whatever the text holds, the file stays inside the folder
// it is meant for.

#include <algorithm>
#include <string>

#include "data/DataTools.h"
#include "data/SmartLogger.h"

namespace {

constexpr size_t kMaxFileNameBytes = 255;

// The text as it may stand in a log line: cut short and before a query (it may carry a signature),
// control characters shown as '?'.
std::string printable(const std::string& text) {
    std::string shown = text.substr(0, std::min(text.find('?'), size_t{120}));
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) c = '?';
    }
    return shown;
}

}  // namespace

bool DataTools::isSafeFileName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > kMaxFileNameBytes) return false;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f) return false;
    }
    return true;
}

std::string DataTools::safeFileName(const std::string& nameOrUrl) {
    const size_t separator = nameOrUrl.find_last_of("/\\");
    std::string name = separator == std::string::npos ? nameOrUrl : nameOrUrl.substr(separator + 1);
    if (!isSafeFileName(name)) {
        SmartLogger::log("Tools::safeFileName - no safe file name in '%s': refused", printable(nameOrUrl).c_str());
        return std::string();
    }
    return name;
}
