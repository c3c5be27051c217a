#pragma once
// A picture of a package that may not be on the device yet (a machine not downloaded): the picture itself
// when its file is there, else a stand-in of the size the package's picture has, so the screen keeps its
// layout and its taps land where they would. One stand-in texture per file name, kept by the texture cache
// under "placeholder:<file>"; the first stand-in of a name is logged under the owner's name.

#include <string>

#include "base/Types.h"

namespace qx {
class Sprite;
}

class StandInPicture {
public:
    StandInPicture() = delete;

    // The picture of the file, or its stand-in of `standIn` points; nullptr only when neither can be made.
    static qx::Sprite* create(const std::string& file, const qx::Size& standIn, const char* owner);
};
