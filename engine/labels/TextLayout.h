#pragma once
// Text helpers shared by the labels: UTF-8 decoding and line breaking.
//
// Breaking rule (both label kinds): "\n" always starts a new line. With a positive width, a line is cut
// at the last space before the text passes the width; the spaces at the cut are dropped. A word wider
// than the width is never split: it gets a line of its own. A width of 0 or less breaks only at "\n".

#include <functional>
#include <string>
#include <vector>

namespace qx {
namespace text {

// Invalid or truncated sequences decode as U+FFFD, one per bad byte.
std::u32string decodeUtf8(const std::string& utf8);
std::string encodeUtf8(const std::u32string& text);

using MeasureLine = std::function<float(const std::u32string& line)>;
std::vector<std::u32string> breakLines(const std::u32string& text, float width, const MeasureLine& measure);

}  // namespace text
}  // namespace qx
