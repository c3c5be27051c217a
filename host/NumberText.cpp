#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace host {

bool readWholeNumber(const std::string& text, long long min, long long max, long long& out) {
    const char* end = text.data() + text.size();
    long long value = 0;
    const std::from_chars_result read = std::from_chars(text.data(), end, value);
    if (read.ec != std::errc() || read.ptr != end || value < min || value > max) return false;
    out = value;
    return true;
}

bool readRealNumber(const std::string& text, double min, double max, double& out) {
    const char* end = text.data() + text.size();
    double value = 0.0;
    // from_chars reads "inf" and "nan" too; a value beyond a double's range is an error of its own.
    const std::from_chars_result read = std::from_chars(text.data(), end, value);
    if (read.ec != std::errc() || read.ptr != end || !std::isfinite(value) || value < min || value > max) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace host
