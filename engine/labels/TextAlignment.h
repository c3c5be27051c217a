#pragma once
// Text alignment of the labels. The horizontal values match the renderer's drawText alignment codes.

namespace qx {

enum class TextHAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class TextVAlignment { TOP = 0, CENTER = 1, BOTTOM = 2 };

}  // namespace qx
